// The public points on curves, forwarding to ZuImpPointOnCurve3d; the 2D class shares that
// implementation at z = 0. The default constructors, which bind the constant x axes, have a
// source of their own.

#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuPointBinding.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Curve = ZuWrapperImp<ZuImpCurve3d>;
using Point = ZuWrapperImp<ZuImpPointOnCurve3d>;

// Shared by the 3D and 2D setters, since both wrappers hold the same kind of implementation. A
// wrapper c without a curve implementation changes nothing: the point keeps the curve it had.
template <class W> void setCurveOf(W& w, const ZuEntityWrapper& c) {
    if (const ZuImpCurve3d* imp = Curve::of(c))
        Point::apply(w, [&](auto& p) { p.setCurve(*imp); });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuPointOnCurve3d

ZuPointOnCurve3d::ZuPointOnCurve3d(const ZuCurve3d& c)
    : ZuPointEnt3d(Curve::of(c)
                       ? new ZuImpPointOnCurve3d(*Curve::of(c))
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {}

// When c has no curve implementation, the point is built in the scratch form with a null curve and
// t is dropped, so the wrapper still gets an implementation to forward to.
ZuPointOnCurve3d::ZuPointOnCurve3d(const ZuCurve3d& c, double t)
    : ZuPointEnt3d(Curve::of(c)
                       ? new ZuImpPointOnCurve3d(*Curve::of(c), t)
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {}

ZuEntity3d* ZuPointOnCurve3d::curve() const {
    // A constant curve is shared by every thread: it is never given a public object here.
    return Point::ask(*this, [](auto& p) {
        const int create = p.mBinding == ZuTargetBinding::kConstant ? 0 : 1;
        // A point without a curve gives null, and so may a constant curve, for which create is 0.
        return p.curve() ? p.curve()->entity3d(create) : nullptr;
    });
}

double ZuPointOnCurve3d::parameter() const {
    return Point::ask(*this, [](auto& p) { return p.parameter(); });
}

ZuPoint3d ZuPointOnCurve3d::point() const {
    return Point::ask(*this, [](auto& p) { return p.point(); });
}

ZuPoint3d ZuPointOnCurve3d::point(double t) {
    return Point::ask(*this, [&](auto& p) { return p.point(t); });
}

// The rebinding outlasts the call: c stays the point's curve afterwards. If c has no curve
// implementation, setCurve does nothing and the value comes from the previous curve at t.
ZuPoint3d ZuPointOnCurve3d::point(const ZuCurve3d& c, double t) {
    setCurve(c);
    return point(t);
}

ZuVector3d ZuPointOnCurve3d::deriv(int k) const {
    return Point::ask(*this, [&](auto& p) { return p.deriv(k); });
}

ZuVector3d ZuPointOnCurve3d::deriv(int k, double t) {
    return Point::ask(*this, [&](auto& p) { return p.deriv(k, t); });
}

ZuVector3d ZuPointOnCurve3d::deriv(int k, const ZuCurve3d& c, double t) {
    // The curve must be set before the evaluation, because deriv(k, t) works on whatever curve the
    // point holds at that moment.
    setCurve(c);
    return deriv(k, t);
}

int ZuPointOnCurve3d::isSingular(const ZuTol& tol) const {
    return Point::ask(*this, [&](auto& p) { return p.isSingular(tol); });
}

int ZuPointOnCurve3d::curvature(double& k) {
    return Point::ask(*this, [&](auto& p) { return p.curvature(k); });
}

int ZuPointOnCurve3d::curvature(double t, double& k) {
    return Point::ask(*this, [&](auto& p) { return p.curvature(t, k); });
}

ZuPointOnCurve3d& ZuPointOnCurve3d::setCurve(const ZuCurve3d& c) {
    setCurveOf(*this, c);
    return *this;
}

// Changes go through apply, whose result is returned as the reference for chaining, while the
// queries above go through ask, even those that are not const.
ZuPointOnCurve3d& ZuPointOnCurve3d::setParameter(double t) {
    return Point::apply(*this, [&](auto& p) { p.setParameter(t); });
}

// ---------------------------------------------------------------------------------------------
// ZuPointOnCurve2d

ZuPointOnCurve2d::ZuPointOnCurve2d(const ZuCurve2d& c)
    : ZuPointEnt2d(Curve::of(c)
                       ? new ZuImpPointOnCurve3d(*Curve::of(c))
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    // The shared implementation is built without knowing about a 2D wrapper, so it is told here
    // which public object it belongs to and that its type is kPointOnCurve2d. This has to wait for
    // the constructor body, as the base must hold the implementation first.
    Point::apply(*this, [this](auto& p) { p.setEntity2d(this, Zu::kPointOnCurve2d); });
}

ZuPointOnCurve2d::ZuPointOnCurve2d(const ZuCurve2d& c, double t)
    : ZuPointEnt2d(Curve::of(c)
                       ? new ZuImpPointOnCurve3d(*Curve::of(c), t)
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    // Needed in each 2D constructor, since neither delegates to the other.
    Point::apply(*this, [this](auto& p) { p.setEntity2d(this, Zu::kPointOnCurve2d); });
}

ZuEntity2d* ZuPointOnCurve2d::curve() const {
    return Point::ask(*this, [](auto& p) {
        // The same rule as for the 3D point: a constant curve is asked with create 0, so that no
        // public object is made for a curve that all threads share.
        const int create = p.mBinding == ZuTargetBinding::kConstant ? 0 : 1;
        return p.curve() ? p.curve()->entity2d(create) : nullptr;
    });
}

double ZuPointOnCurve2d::parameter() const {
    return Point::ask(*this, [](auto& p) { return p.parameter(); });
}

ZuPoint2d ZuPointOnCurve2d::point() const {
    // The implementation answers in 3D, and only the result is converted to 2D; the other 2D
    // evaluations do likewise.
    return zuiTo2d(Point::ask(*this, [](auto& p) { return p.point(); }));
}

ZuPoint2d ZuPointOnCurve2d::point(double t) {
    return zuiTo2d(Point::ask(*this, [&](auto& p) { return p.point(t); }));
}

ZuPoint2d ZuPointOnCurve2d::point(const ZuCurve2d& c, double t) {
    // As in 3D, c remains the point's curve after the call, and a c without an implementation
    // leaves the earlier curve to be evaluated.
    setCurve(c);
    return point(t);
}

ZuVector2d ZuPointOnCurve2d::deriv(int k) const {
    return zuiTo2d(Point::ask(*this, [&](auto& p) { return p.deriv(k); }));
}

ZuVector2d ZuPointOnCurve2d::deriv(int k, double t) {
    return zuiTo2d(Point::ask(*this, [&](auto& p) { return p.deriv(k, t); }));
}

ZuVector2d ZuPointOnCurve2d::deriv(int k, const ZuCurve2d& c, double t) {
    setCurve(c);
    return deriv(k, t);
}

ZuPointOnCurve2d& ZuPointOnCurve2d::setCurve(const ZuCurve2d& c) {
    setCurveOf(*this, c);
    return *this;
}

ZuPointOnCurve2d& ZuPointOnCurve2d::setParameter(double t) {
    return Point::apply(*this, [&](auto& p) { p.setParameter(t); });
}
