// The sampling of the spline base: a degree-1 spline at its vertices, any other by the generic
// sampler.

#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSplineEnt3d.h"
#include "splines/ZuSplineSampling.h"

void ZuImpSplineEnt3d::getSamplePoints(double from, double to, double approxEps,
                                       ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                                       WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                       WyArray<ZuVector3d>* secondDerivs) const {
    // The vertex walk pairs vertex i with knot i; other knot counts take the generic path.
    if (degree() != 1 || mKnots.length() != mControlPoints.length()) {
        ZuImpCurve3d::getSamplePoints(from, to, approxEps, onThis, points, params, firstDerivs,
                                      secondDerivs);
        return;
    }
    zuiSampleSplineVertices(*this, from, to, onThis, points, params, firstDerivs, secondDerivs);
}
