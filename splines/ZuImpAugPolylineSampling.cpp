// Augmented polylines sampled from a curve through the curve's own sampling.

#include "ZuAugPolyline3d.h"
#include "ZuCurve3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPointOnCurve3d.h"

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

ZuAugPolyline3d::ZuAugPolyline3d(const ZuCurve3d& curve, double fromParam, double toParam,
                                 double approxEps)
    : ZuPolyline3d(new ZuImpAugPolyline3d(
          *static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(curve)), fromParam, toParam,
          approxEps, 2)) {
    if (!impObj)
        return;
    ZuImpAugPolyline3d* imp = static_cast<ZuImpAugPolyline3d*>(impObj);
    imp->setEntityType(*imp, Zu::kAugPolyline3d, Zu::kAugPolyline3d);
    imp->setInterval(ZuImpInterval(fromParam, toParam), 1);
}
