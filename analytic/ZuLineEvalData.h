#ifndef ZU_ANALYTIC_LINEEVALDATA_H
#define ZU_ANALYTIC_LINEEVALDATA_H

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpLinearEnt3d.h"

// What a point on a line keeps between evaluations: a copy of the line as the point's pending
// matrix transforms it, so that each later evaluation is one multiply-add.
class ZuLineEvalData : public ZuEvaluatorDataCurve {
public:
    ZuLineEvalData() noexcept {}
    ~ZuLineEvalData() override;

    ZuImpLinearEnt3d line;
};

#endif
