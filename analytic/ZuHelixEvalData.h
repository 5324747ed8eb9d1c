#ifndef ZU_ANALYTIC_ZUHELIXEVALDATA_H
#define ZU_ANALYTIC_ZUHELIXEVALDATA_H

#include <limits>

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpHelix.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// What a helix keeps in a point-on-curve record between evaluations: a copy of the helix as the
// record's pending matrix transforms it, the values that do not depend on the parameter (Theta,
// the radius slope, the frame and the axial velocity A = (H / Theta) Z), and those of the
// parameter evaluated last (radius, cosine, sine, the radial direction E and the tangential
// direction N), which the derivatives reuse.
//
// The parameter those belong to is kept too: a point can be stored in the record without the
// helix's evaluation, and its derivatives must not take the values of an earlier parameter.
class ZuHelixEvalData : public ZuEvaluatorDataCurve {
public:
    ZuHelixEvalData() noexcept
        : theta(0.0), slope(0.0), spare(0.0), radius(0.0), cosine(1.0), sine(0.0),
          param(std::numeric_limits<double>::quiet_NaN()) {}
    ~ZuHelixEvalData() override;

    ZuImpHelix helix;
    double theta;
    double slope;
    double spare;
    double radius;
    double cosine;
    double sine;
    ZuPoint3d origin;
    ZuVector3d x, y, z;
    ZuVector3d radial;
    ZuVector3d tangential;
    ZuVector3d axial;
    double param; // the parameter of radius to tangential; NaN before the first
};

#endif
