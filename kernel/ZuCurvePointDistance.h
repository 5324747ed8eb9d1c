#ifndef ZU_KERNEL_CURVEPOINTDISTANCE_H
#define ZU_KERNEL_CURVEPOINTDISTANCE_H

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

// |K(t) - target|^2, its slope 2 (K(t) - target) . K'(t) and its second derivative
// 2 (|K'(t)|^2 + (K(t) - target) . K''(t)); the handle is a ZuCurvePointDistance.
double zuiSquaredDistanceToPoint(void* handle, double t);
double zuiSquaredDistanceSlope(void* handle, double t);
double zuiSquaredDistanceCurvature(void* handle, double t);

#endif
