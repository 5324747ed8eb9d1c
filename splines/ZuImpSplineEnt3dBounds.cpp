// The bound block of the spline base, over the curve base's generic one.

#include "ZuImpSplineEnt3d.h"

#include "ZuImpBoundBlock3d.h"

ZuImpBoundBlock3d ZuImpSplineEnt3d::boundBlock(int dimension, const ZuImpInterval& range,
                                               int oriented) const {
    ZuImpBoundBlock3d result = ZuImpCurve3d::boundBlock(dimension, range, oriented);
    const int n = mControlPoints.length();
    if (oriented || n == 0)
        return result;
    // The curve lies in the hull of its Cartesian control points: their box cuts the curve's.
    ZuPoint3d lo = controlPointAt(0);
    ZuPoint3d hi = lo;
    for (int i = 1; i < n; ++i) {
        const ZuPoint3d q = controlPointAt(i);
        for (unsigned c = 0; c < 3; ++c) {
            const double x = q[c];
            if (x < lo[c])
                lo[c] = x;
            if (x > hi[c])
                hi[c] = x;
        }
    }
    result.swell(1e-8);
    ZuPoint3d curveLo;
    ZuPoint3d curveHi;
    result.getMinMaxPoints(curveLo, curveHi);
    for (unsigned c = 0; c < 3; ++c) {
        lo[c] = curveLo[c] > lo[c] ? curveLo[c] : lo[c];
        hi[c] = curveHi[c] < hi[c] ? curveHi[c] : hi[c];
        // Boxes that do not meet (a kind whose control points do not hull it) keep the curve's.
        if (lo[c] > hi[c]) {
            lo[c] = curveLo[c];
            hi[c] = curveHi[c];
        }
    }
    result.set(lo, hi);
    return result;
}
