#ifndef ZU_REGIONS_OFFSETCURVE3DEVALDATA_H
#define ZU_REGIONS_OFFSETCURVE3DEVALDATA_H

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuVector3d.h"

// What a point on an offset curve keeps from its first evaluation on: the chain flattened once,
// and a point of its own on the innermost base, which holds the base's entries at the current
// base parameter. The offset is formed on the untransformed base and then mapped by the matrix,
// so that a reflection keeps it on its side.
class ZuOffsetCurve3dEvalData : public ZuEvaluatorDataCurve {
public:
    ZuOffsetCurve3dEvalData() noexcept
        : distance(0.0), direction(1), hasMatrix(false), bounded(false), lower(0.0), upper(0.0) {}
    ~ZuOffsetCurve3dEvalData() override;

    ZuImpPointOnCurve3d baseEvaluator; // bound to the innermost base, no pending matrix
    ZuMatrix3d matrix;                 // the record's pending matrix times the chain's
    ZuVector3d scaledNormal;           // distance times the chain's normal, not mapped
    double distance;
    int direction;
    bool hasMatrix;
    bool bounded; // the base's interval is bounded on both sides: lower and upper hold it
    double lower;
    double upper;

private:
    ZuOffsetCurve3dEvalData(const ZuOffsetCurve3dEvalData&) = delete;
    ZuOffsetCurve3dEvalData& operator=(const ZuOffsetCurve3dEvalData&) = delete;
};

#endif
