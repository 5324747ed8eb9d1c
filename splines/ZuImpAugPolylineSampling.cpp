// Augmented polylines sampled from a curve through the curve's own sampling.

#include "ZuAugPolyline3d.h"
#include "ZuCurve3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "kernel/ZuWrapperImp.h"

ZuImpAugPolyline3d::ZuImpAugPolyline3d(const ZuImpCurve3d& curve, double from, double to,
                                       double approxEps, int derivatives)
    : mSource(&curve), mApproxTol(approxEps) {
    mFlags = 0;
    // The point that the sampler moves along the curve, and the parameters, go with the
    // constructor.
    ZuImpPointOnCurve3d onCurve(curve);
    WyArray<double> params;
    curve.getSamplePoints(from, to, approxEps, onCurve, mControlPoints, params,
                          derivatives >= 1 ? &mD1 : nullptr, derivatives >= 2 ? &mD2 : nullptr);
    mKnots = params;
    // Samples without their parameters, or derivative arrays of another length, are not kept:
    // the arrays are filled again from the source on demand.
    if (mKnots.length() != params.length())
        mKnots.setLogicalLength(0);
    if (mControlPoints.length() > mKnots.length())
        mControlPoints.setLogicalLength(mKnots.length());
    if (mD1.length() != mKnots.length())
        mD1.setLogicalLength(0);
    if (mD2.length() != mKnots.length())
        mD2.setLogicalLength(0);
}

namespace {

// The augmented polyline through the curve's samples; without a curve implementation, one with
// no points.
ZuImpAugPolyline3d* sampled(const ZuCurve3d& curve, double from, double to, double approxEps) {
    const ZuImpCurve3d* imp = ZuWrapperImp<ZuImpCurve3d>::of(curve);
    return imp ? new ZuImpAugPolyline3d(*imp, from, to, approxEps, 2) : new ZuImpAugPolyline3d;
}

} // namespace

ZuAugPolyline3d::ZuAugPolyline3d(const ZuCurve3d& curve, double fromParam, double toParam,
                                 double approxEps)
    : ZuPolyline3d(sampled(curve, fromParam, toParam, approxEps)) {
    ZuWrapperImp<ZuImpAugPolyline3d>::apply(*this, [&](auto& a) {
        a.setEntityType(a, Zu::kAugPolyline3d, Zu::kAugPolyline3d);
        a.setInterval(ZuImpInterval(fromParam, toParam), 1);
    });
}
