#ifndef ZU_ANALYTIC_PLANEEVALDATA_H
#define ZU_ANALYTIC_PLANEEVALDATA_H

#include "ZuEvaluatorDataSurface.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// What a point on a plane keeps between evaluations: the origin and the two axes as the
// point's pending matrix transforms them.
class ZuPlaneEvalData : public ZuEvaluatorDataSurface {
public:
    ZuPlaneEvalData() noexcept {}
    ~ZuPlaneEvalData() override;

    ZuPoint3d origin;
    ZuVector3d uAxis;
    ZuVector3d vAxis;
};

#endif
