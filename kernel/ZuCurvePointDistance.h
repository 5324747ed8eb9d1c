#ifndef ZU_KERNEL_CURVEPOINTDISTANCE_H
#define ZU_KERNEL_CURVEPOINTDISTANCE_H

#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"

// The handle of the distance callbacks: the point whose distance is measured and a point on the
// curve of its own (a copy of the caller's, with its own link and record) that the callbacks
// move along the curve.
struct ZuCurvePointDistance {
    ZuCurvePointDistance(const ZuPoint3d& p, const ZuImpPointOnCurve3d& pointOnCurve)
        : target(p), onCurve(pointOnCurve) {}

    ZuPoint3d target;
    ZuImpPointOnCurve3d onCurve;
};

// Moves the point on the curve to t. The record already holds what was evaluated at t when t is
// its parameter: the curve does not change during a query, so those entries stay valid.
inline void zuiMoveTo(ZuImpPointOnCurve3d& onCurve, double t) {
    if (!(onCurve.parameter() == t))
        onCurve.setParameter(t);
}

// |K(t) - target|^2, its slope 2 (K(t) - target) . K'(t) and its second derivative
// 2 (|K'(t)|^2 + (K(t) - target) . K''(t)); the handle is a ZuCurvePointDistance.
double zuiSquaredDistanceToPoint(void* handle, double t);
double zuiSquaredDistanceSlope(void* handle, double t);
double zuiSquaredDistanceCurvature(void* handle, double t);

#endif
