// Polylines sampled from a curve through its cached sampling.

#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "kernel/ZuWrapperImp.h"

namespace {

// A polyline made from a curve is evaluated over the parameters it was given: its interval is
// their range (an interval of [0, 0] would make it a point to every query).
void takeKnotRange(const ZuKnotVector& knots, ZuImpInterval& interval) {
    const int n = knots.length();
    if (n > 0)
        interval.set(knots[0], knots[n - 1]);
}

// The polyline through the curve's samples; without a curve implementation, one with no
// points.
ZuImpPolyline3d* sampled(const ZuEntityWrapper& curve, double approxEps) {
    const ZuImpCurve3d* imp = ZuWrapperImp<ZuImpCurve3d>::of(curve);
    return imp ? new ZuImpPolyline3d(*imp, approxEps) : new ZuImpPolyline3d;
}

} // namespace

ZuImpPolyline3d::ZuImpPolyline3d(const ZuImpCurve3d& curve, double tol) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    ZuImpInterval range;
    curve.getInterval(range, 0, 0);
    set(curve, range, tol);
    takeKnotRange(mKnots, mInterval);
}

ZuImpPolyline3d::ZuImpPolyline3d(const ZuImpCurve3d& curve, ZuImpInterval range, double tol) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    set(curve, range, tol);
    takeKnotRange(mKnots, mInterval);
}

ZuImpPolyline3d& ZuImpPolyline3d::set(const ZuImpCurve3d& curve, ZuImpInterval range, double tol) {
    WyArray<double> params;
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), tol, mControlPoints, params,
                          nullptr, nullptr, false);
    // The knots are the curve's own parameters; a vertex without its knot is not kept.
    mKnots = params;
    if (mKnots.length() != params.length())
        mKnots.setLogicalLength(0);
    if (mControlPoints.length() > mKnots.length())
        mControlPoints.setLogicalLength(mKnots.length());
    mFlags = 0;
    notifyModified();
    return *this;
}

ZuPolyline3d::ZuPolyline3d(const ZuCurve3d& curve, double approxEps)
    : ZuSplineEnt3d(sampled(curve, approxEps)) {}

ZuPolyline2d::ZuPolyline2d(const ZuCurve2d& curve, double approxEps)
    : ZuSplineEnt2d(sampled(curve, approxEps)) {
    ZuWrapperImp<ZuImpPolyline3d>::apply(*this,
                                         [this](auto& p) { p.setEntity2d(this, Zu::kPolyline2d); });
}
