#ifndef ZU_KERNEL_CURVEPOINTDISTANCE_H
#define ZU_KERNEL_CURVEPOINTDISTANCE_H

#include <cmath>

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"

// The handle of the distance callbacks: the point whose distance is measured and a point on the
// curve of its own (a copy of the caller's, with its own link and record) that the callbacks
// move along the curve.
//
// The copy evaluates the same curve under the same pending matrix as the caller's point, so it
// borrows the caller's evaluator data for the search instead of building its own, and hands it
// back, its flags matching the caller's record again, when the search ends.
struct ZuCurvePointDistance {
    ZuCurvePointDistance(const ZuPoint3d& p, ZuImpPointOnCurve3d& pointOnCurve)
        : target(p), onCurve(pointOnCurve), lender(nullptr) {
        if (onCurve.mCurve && onCurve.mCurve == pointOnCurve.mCurve &&
            !onCurve.mData.evaluatorData) {
            lender = &pointOnCurve;
            onCurve.mData.evaluatorData = lender->mData.evaluatorData;
            lender->mData.evaluatorData = nullptr;
        }
    }
    ~ZuCurvePointDistance() {
        if (!lender)
            return;
        ZuEvaluatorDataCurve* data = onCurve.mData.evaluatorData;
        onCurve.mData.evaluatorData = nullptr;
        onCurve.mData.computedMask = 0;
        if (data && !lender->mData.evaluatorData && lender->mCurve == onCurve.mCurve) {
            data->flags = lender->mData.computedMask;
            lender->mData.evaluatorData = data;
        } else {
            delete data;
        }
    }
    ZuCurvePointDistance(const ZuCurvePointDistance&) = delete;
    ZuCurvePointDistance& operator=(const ZuCurvePointDistance&) = delete;

    ZuPoint3d target;
    ZuImpPointOnCurve3d onCurve;

private:
    ZuImpPointOnCurve3d* lender; // the caller's point while its evaluator data is lent
};

// Moves the point on the curve to t. The record already holds what was evaluated at t when t is
// its parameter: the curve does not change during a query, so those entries stay valid.
inline void zuiMoveTo(ZuImpPointOnCurve3d& onCurve, double t) {
    if (!(onCurve.parameter() == t))
        onCurve.setParameter(t);
}

// Whether the point a, at squared distance da from p, is nearer to p than b, at db (both as
// computed). Squares that differ by more than their rounding decide at once, as on every
// ordinary query, and a number is nearer than no number. Squares that rounding cannot tell
// apart, or that overflowed (p beyond about 1e154), are compared through
// |a - p|^2 - |b - p|^2 = 2 (a - b) . (m - p), m the midpoint of a and b, whose second factor
// is scaled by its largest component so that nothing overflows; an infinite coordinate of p
// counts as a point far away in its direction. A difference within its own rounding is a tie,
// and a tie is never nearer.
inline bool zuiIsNearer(const ZuPoint3d& a, double da, const ZuPoint3d& b, double db,
                        const ZuPoint3d& p) {
    const double kRounding = 8.0 * 2.220446049250313e-16;
    // Both tests fail when a square is infinite or not a number.
    const double margin = kRounding * (da > db ? da : db);
    if (da < db - margin)
        return true;
    if (da > db + margin)
        return false;
    if (std::isnan(da) || std::isnan(db))
        return std::isnan(db) && !std::isnan(da);
    if (std::isfinite(da) != std::isfinite(db))
        return std::isfinite(da); // only the other square overflowed
    double w[3], big = 0.0;
    bool infinite = false;
    for (unsigned i = 0; i < 3; ++i) {
        w[i] = (0.5 * a[i] + 0.5 * b[i]) - p[i];
        infinite = infinite || std::isinf(w[i]);
        big = std::fmax(big, std::fabs(w[i]));
    }
    if (!(big > 0.0))
        return false;
    double s = 0.0, noise = 0.0;
    for (unsigned i = 0; i < 3; ++i) {
        const double wi =
            infinite ? (std::isinf(w[i]) ? std::copysign(1.0, w[i]) : 0.0) : w[i] / big;
        const double term = (a[i] - b[i]) * wi;
        s += term;
        noise += std::fabs(term);
    }
    return s < -kRounding * noise;
}

// |K(t) - target|^2, its slope 2 (K(t) - target) . K'(t) and its second derivative
// 2 (|K'(t)|^2 + (K(t) - target) . K''(t)); the handle is a ZuCurvePointDistance.
double zuiSquaredDistanceToPoint(void* handle, double t);
double zuiSquaredDistanceSlope(void* handle, double t);
double zuiSquaredDistanceCurvature(void* handle, double t);

#endif
