#ifndef ZU_ANALYTIC_ZUELLIPEVALDATA_H
#define ZU_ANALYTIC_ZUELLIPEVALDATA_H

#include <limits>

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpEllipArc3d.h"

// What an arc keeps in a point-on-curve record between evaluations: a copy of the arc as the
// record's pending matrix transforms it, with its axes multiplied by its radii, and the cosine
// and sine of the angle evaluated last, which the derivatives reuse.
//
// The angle that cosine and sine belong to is kept as well: a point can be stored in the record
// without the arc's evaluation (a caller that already knows it), and the derivatives must not
// then take the trigonometric values of an earlier parameter.
class ZuEllipEvalData : public ZuEvaluatorDataCurve {
public:
    ZuEllipEvalData() noexcept
        : cosine(1.0), sine(0.0), angle(std::numeric_limits<double>::quiet_NaN()) {}
    ~ZuEllipEvalData() override;

    ZuImpEllipArc3d arc;
    double cosine;
    double sine;
    double angle; // offset plus parameter of cosine and sine; NaN before the first
};

#endif
