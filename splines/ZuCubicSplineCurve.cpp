// The public cubic splines over ZuImpNurbCurve3d; the 2D class shares the implementation at
// z = 0 and converts on the way.

#include "ZuContext.h"
#include "ZuCubicSplineCurve2d.h"
#include "ZuCubicSplineCurve3d.h"
#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuTol.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"
#include "splines/ZuNurbFromCurve.h"
#include "splines/ZuSplineLift.h"

namespace {

using Nurb = ZuWrapperImp<ZuImpNurbCurve3d>;

// Every cubic spline is evaluated through the power basis.
ZuImpNurbCurve3d* inMode1(ZuImpNurbCurve3d* imp) {
    // A null pointer passes through untouched. Returning the argument lets the call stand inside a
    // constructor's initializer, so the mode is set before the base class receives the object.
    if (imp)
        imp->setEvalMode(1);
    return imp;
}

// Fits through points with given end derivatives. The 3D and 2D constructors share it, the latter
// after lifting its arguments, so both fit with the same knot choice, Zu::kKnotsByChord.
ZuImpNurbCurve3d* fitted(const WyArray<ZuPoint3d>& points, const ZuVector3d& startDeriv,
                         const ZuVector3d& endDeriv, const ZuTol& tol) {
    return inMode1(
        new ZuImpNurbCurve3d(points, startDeriv, endDeriv, 1, 1, Zu::kKnotsByChord, tol));
}

// The caller supplies knots and a derivative array but no tolerance, so the library-wide
// ZuContext::gTol is used.
ZuImpNurbCurve3d* fitted(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                         const WyArray<ZuVector3d>& derivs, int periodic) {
    return inMode1(new ZuImpNurbCurve3d(knots, points, derivs, ZuContext::gTol, periodic));
}

ZuPoint3d fitPointOf(const ZuImpNurbCurve3d& c, int index) {
    // The getter answers through its reference argument. The start value is what the caller sees
    // if the getter leaves the point unwritten, so the result is never uninitialised.
    ZuPoint3d p = ZuPoint3d::kOrigin;
    c.getFitPointAt(index, p);
    return p;
}

ZuVector3d firstDerivOf(const ZuImpNurbCurve3d& c, int index) {
    // Prefilled for the same reason as the point in fitPointOf.
    ZuVector3d v = ZuVector3d::kIdentity;
    c.getFitTangentAt(index, v);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuCubicSplineCurve3d

namespace {

// Enters the public object and its type code in the implementation. Each 3D constructor calls it
// last, because apply needs the base class to hold the implementation already. A new constructor
// has to do the same.
void serve3d(ZuCubicSplineCurve3d& w) {
    Nurb::apply(w, [&w](auto& c) { c.setEntity3d(&w, Zu::kCubicSplineCurve3d); });
}

} // namespace

// Even an empty spline gets an implementation in mode 1, so later setters have an object to work
// on.
ZuCubicSplineCurve3d::ZuCubicSplineCurve3d() : ZuSplineEnt3d(inMode1(new ZuImpNurbCurve3d)) {
    serve3d(*this);
}

ZuCubicSplineCurve3d::ZuCubicSplineCurve3d(const WyArray<ZuPoint3d>& fitPoints,
                                           const ZuTol& fitTolerance)
    : ZuSplineEnt3d(inMode1(new ZuImpNurbCurve3d(fitPoints, fitTolerance))) {
    serve3d(*this);
}

ZuCubicSplineCurve3d::ZuCubicSplineCurve3d(const WyArray<ZuPoint3d>& fitPoints,
                                           const ZuVector3d& startDeriv, const ZuVector3d& endDeriv,
                                           const ZuTol& fitTolerance)
    : ZuSplineEnt3d(fitted(fitPoints, startDeriv, endDeriv, fitTolerance)) {
    serve3d(*this);
}

ZuCubicSplineCurve3d::ZuCubicSplineCurve3d(const ZuKnotVector& fitKnots,
                                           const WyArray<ZuPoint3d>& fitPoints,
                                           const WyArray<ZuVector3d>& firstDerivs, int isPeriodic)
    : ZuSplineEnt3d(fitted(fitKnots, fitPoints, firstDerivs, isPeriodic)) {
    serve3d(*this);
}

// The implementation comes ready from zuiNurbFromCurve, so this constructor uses neither fitted
// nor inMode1. serve3d still has to enter the object as a cubic spline.
ZuCubicSplineCurve3d::ZuCubicSplineCurve3d(const ZuCurve3d& curve, double epsilon)
    : ZuSplineEnt3d(zuiNurbFromCurve(curve, epsilon)) {
    serve3d(*this);
}

int ZuCubicSplineCurve3d::numFitPoints() const {
    return Nurb::ask(*this, [](auto& c) { return c.numFitPoints(); });
}

// fitPointOf turns the getter's reference argument into a return value, which is the form ask
// passes on.
ZuPoint3d ZuCubicSplineCurve3d::fitPointAt(int index) const {
    return Nurb::ask(*this, [&](auto& c) { return fitPointOf(c, index); });
}

ZuCubicSplineCurve3d& ZuCubicSplineCurve3d::setFitPointAt(int index, const ZuPoint3d& point) {
    return Nurb::apply(*this, [&](auto& c) { c.setFitPointAt(index, point); });
}

ZuVector3d ZuCubicSplineCurve3d::firstDerivAt(int index) const {
    return Nurb::ask(*this, [&](auto& c) { return firstDerivOf(c, index); });
}

// Writes the same fit tangent that firstDerivAt reads back, under the same index.
ZuCubicSplineCurve3d& ZuCubicSplineCurve3d::setFirstDerivAt(int index, const ZuVector3d& deriv) {
    return Nurb::apply(*this, [&](auto& c) { c.setFitTangentAt(index, deriv); });
}

// ---------------------------------------------------------------------------------------------
// ZuCubicSplineCurve2d

namespace {

// Counterpart of serve3d. It fills the 2D entity instead, because one implementation class stands
// behind both public classes and the type code tells them apart.
void serve2d(ZuCubicSplineCurve2d& w) {
    Nurb::apply(w, [&w](auto& c) { c.setEntity2d(&w, Zu::kCubicSplineCurve2d); });
}

} // namespace

ZuCubicSplineCurve2d::ZuCubicSplineCurve2d() : ZuSplineEnt2d(inMode1(new ZuImpNurbCurve3d)) {
    serve2d(*this);
}

// The lifted array is a temporary that lives until the base class initializer is complete, which
// covers the whole fit.
ZuCubicSplineCurve2d::ZuCubicSplineCurve2d(const WyArray<ZuPoint2d>& fitPoints,
                                           const ZuTol& fitTolerance)
    : ZuSplineEnt2d(inMode1(new ZuImpNurbCurve3d(zuiLifted(fitPoints), fitTolerance))) {
    serve2d(*this);
}

// Points and both end derivatives are lifted together, so the fit runs entirely in z = 0 and its
// result can be read back as 2D without loss.
ZuCubicSplineCurve2d::ZuCubicSplineCurve2d(const WyArray<ZuPoint2d>& fitPoints,
                                           const ZuVector2d& startDeriv, const ZuVector2d& endDeriv,
                                           const ZuTol& fitTolerance)
    : ZuSplineEnt2d(
          fitted(zuiLifted(fitPoints), zuiTo3d(startDeriv), zuiTo3d(endDeriv), fitTolerance)) {
    serve2d(*this);
}

ZuCubicSplineCurve2d::ZuCubicSplineCurve2d(const ZuKnotVector& fitKnots,
                                           const WyArray<ZuPoint2d>& fitPoints,
                                           const WyArray<ZuVector2d>& firstDerivs, int isPeriodic)
    : ZuSplineEnt2d(fitted(fitKnots, zuiLifted(fitPoints), zuiLifted(firstDerivs), isPeriodic)) {
    serve2d(*this);
}

// The overload of zuiNurbFromCurve for a 2D curve is used, so no lifting is needed here.
ZuCubicSplineCurve2d::ZuCubicSplineCurve2d(const ZuCurve2d& curve, double epsilon)
    : ZuSplineEnt2d(zuiNurbFromCurve(curve, epsilon)) {
    serve2d(*this);
}

int ZuCubicSplineCurve2d::numFitPoints() const {
    return Nurb::ask(*this, [](auto& c) { return c.numFitPoints(); });
}

// The conversion to 2D is applied to the result of ask, outside the lambda, so fitPointOf serves
// both classes unchanged.
ZuPoint2d ZuCubicSplineCurve2d::fitPointAt(int index) const {
    return zuiTo2d(Nurb::ask(*this, [&](auto& c) { return fitPointOf(c, index); }));
}

ZuCubicSplineCurve2d& ZuCubicSplineCurve2d::setFitPointAt(int index, const ZuPoint2d& point) {
    return Nurb::apply(*this, [&](auto& c) { c.setFitPointAt(index, zuiTo3d(point)); });
}

ZuVector2d ZuCubicSplineCurve2d::firstDerivAt(int index) const {
    return zuiTo2d(Nurb::ask(*this, [&](auto& c) { return firstDerivOf(c, index); }));
}

// The derivative is lifted as a vector, not as a point, to match the fit tangents held by the
// shared implementation.
ZuCubicSplineCurve2d& ZuCubicSplineCurve2d::setFirstDerivAt(int index, const ZuVector2d& deriv) {
    return Nurb::apply(*this, [&](auto& c) { c.setFitTangentAt(index, zuiTo3d(deriv)); });
}
