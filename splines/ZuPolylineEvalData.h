#ifndef ZU_SPLINES_POLYLINEEVALDATA_H
#define ZU_SPLINES_POLYLINEEVALDATA_H

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpInterval.h"
#include "ZuImpPolyline3d.h"
#include "ZuInterval.h"

class ZuMatrix3d;

// The evaluation cache that a polyline keeps in a point-on-curve record: the polyline whose
// vertices are read (the curve itself, or the embedded copy transformed by the record's pending
// matrix) and the knot span of the last evaluation. The holder drops it whenever the curve, the
// matrix or the polyline changes, so the transformed copy is made once per cache.
class ZuPolylineEvalData : public ZuEvaluatorDataCurve {
public:
    ZuPolylineEvalData() noexcept;
    ~ZuPolylineEvalData() override;
    ZuPolylineEvalData(const ZuPolylineEvalData&) = delete;
    ZuPolylineEvalData& operator=(const ZuPolylineEvalData&) = delete;

    // The polyline to read for curve under the matrix m (null for none): curve itself, or the
    // transformed copy, made on first use. Null when the copy cannot be made; the caller then
    // transforms the results of curve itself.
    const ZuImpPolyline3d* targetFor(const ZuImpPolyline3d& curve, const ZuMatrix3d* m);

    const ZuImpPolyline3d* target;
    ZuImpPolyline3d transformedCopy;
    ZuImpInterval spanRecord; // the span's storage: the evaluation allocates nothing
    ZuInterval span;

private:
    const ZuImpPolyline3d* copiedFrom; // the curve the transformed copy was made of
};

#endif
