// The public planar entities: forwarding members over ZuImpPlanarEnt.

#include <utility>

#include "ZuBoundedPlane.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine3d.h"
#include "ZuLineSeg3d.h"
#include "ZuLinearEnt3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Plane = ZuWrapperImp<ZuImpPlanarEnt>;
using Line = ZuWrapperImp<ZuImpLinearEnt3d>;

// op(this implementation, the argument's) when both wrappers hold one, else the empty
// answer.
template <class Imp, class A, class Op> auto withArg(const ZuPlanarEnt& w, const A& arg, Op&& op) {
    // of gives null when the argument's wrapper holds no implementation. The decltype below may
    // still name *other, because its operand is never evaluated.
    const Imp* other = ZuWrapperImp<Imp>::of(arg);
    using Result = decltype(op(std::declval<const ZuImpPlanarEnt&>(), *other));
    // With other null, op never runs: the caller gets a value-initialised Result, 0 for the int
    // queries, and its output arguments keep what they held.
    return other ? Plane::ask(w, [&](auto& p) { return op(p, *other); }) : Result();
}

// The crossing of the two planar entities written into the line wrapper's implementation;
// 0, nothing changed, when either wrapper of the three holds none.
template <class L>
int crossingInto(const ZuPlanarEnt& w, const ZuPlanarEnt& other, L& line, const ZuTol& tol) {
    // The target is fetched first because op writes the crossing straight into it. The line
    // wrapper keeps its own implementation object and only the contents change.
    ZuImpLinearEnt3d* target = Line::of(line);
    // The lambda captures by reference, which holds because withArg runs it before returning.
    return target
               ? withArg<ZuImpPlanarEnt>(
                     w, other, [&](auto& pl, auto& o) { return pl.intersectWith(o, *target, tol); })
               : 0;
}

// Stores the public class's code over whatever the implementation's constructor wrote.
template <class W> void bindCode(W& w, Zu::EntityId code) {
    // The implementation receives the wrapper's address along with the code, so this can run only
    // once the base constructor has taken the implementation, that is, from a constructor body.
    Plane::apply(w, [&](auto& p) { p.setEntity3d(&w, code); });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuPlanarEnt

int ZuPlanarEnt::intersectWith(const ZuLinearEnt3d& line, ZuPoint3d& p, const ZuTol& tol) const {
    // A result of 0 may also mean that a wrapper holds no implementation; p is not written in that
    // case.
    return withArg<ZuImpLinearEnt3d>(
        *this, line, [&](auto& pl, auto& l) { return pl.intersectWith(l, p, tol); });
}

ZuPoint3d ZuPlanarEnt::closestPointToLinearEnt(const ZuLinearEnt3d& line, ZuPoint3d& pointOnLine,
                                               const ZuTol& tol) const {
    return withArg<ZuImpLinearEnt3d>(*this, line, [&](auto& pl, auto& l) {
        // The cast to the curve base selects the closestPointTo overload that takes a curve and
        // reports the point on it through pointOnLine.
        return pl.closestPointTo(static_cast<const ZuImpCurve3d&>(l), pointOnLine, tol);
    });
}

ZuPoint3d ZuPlanarEnt::closestPointToPlanarEnt(const ZuPlanarEnt& other, ZuPoint3d& pointOnOther,
                                               const ZuTol& tol) const {
    // When other holds no implementation, the returned point is a default one and pointOnOther is
    // left alone, so the result alone does not tell a caller that nothing was computed.
    return withArg<ZuImpPlanarEnt>(*this, other, [&](auto& pl, auto& o) {
        return pl.closestPntPlanarEnt(o, pointOnOther, tol);
    });
}

// The answer 0 covers both "not parallel" and "no implementation to compare", so it is no proof
// that the two directions differ.
int ZuPlanarEnt::isParallelTo(const ZuLinearEnt3d& line, const ZuTol& tol) const {
    return withArg<ZuImpLinearEnt3d>(*this, line,
                                     [&](auto& pl, auto& l) { return pl.isParallelTo(l, tol); });
}

int ZuPlanarEnt::isParallelTo(const ZuPlanarEnt& other, const ZuTol& tol) const {
    return withArg<ZuImpPlanarEnt>(*this, other,
                                   [&](auto& pl, auto& o) { return pl.isParallelTo(o, tol); });
}

// The line's implementation type is named explicitly because withArg cannot deduce Imp from its
// arguments; A and Op are deduced.
int ZuPlanarEnt::isPerpendicularTo(const ZuLinearEnt3d& line, const ZuTol& tol) const {
    return withArg<ZuImpLinearEnt3d>(
        *this, line, [&](auto& pl, auto& l) { return pl.isPerpendicularTo(l, tol); });
}

int ZuPlanarEnt::isPerpendicularTo(const ZuPlanarEnt& other, const ZuTol& tol) const {
    return withArg<ZuImpPlanarEnt>(*this, other,
                                   [&](auto& pl, auto& o) { return pl.isPerpendicularTo(o, tol); });
}

// As in the other relations between two planar entities, this one is asked of the receiver's
// implementation, with the argument's passed in and tol forwarded unchanged.
int ZuPlanarEnt::isCoplanarTo(const ZuPlanarEnt& other, const ZuTol& tol) const {
    return withArg<ZuImpPlanarEnt>(*this, other,
                                   [&](auto& pl, auto& o) { return pl.isCoplanarTo(o, tol); });
}

ZuPoint3d ZuPlanarEnt::pointOnPlane() const {
    return Plane::ask(*this, [](auto& p) { return p.pointOnPlane(); });
}

ZuVector3d ZuPlanarEnt::normal() const {
    return Plane::ask(*this, [](auto& p) { return p.normal(); });
}

// The lambda returns nothing: the four results travel through the captured references.
void ZuPlanarEnt::getCoefficients(double& a, double& b, double& c, double& d) const {
    Plane::ask(*this, [&](auto& p) { p.getCoefficients(a, b, c, d); });
}

void ZuPlanarEnt::getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const {
    Plane::ask(*this, [&](auto& p) { p.getCoordSystem(origin, axis1, axis2); });
}

// The three values fit the constructor taking an origin and two axes, and zuiProjectionOnto relies
// on that to rebuild a library constant as a plane of its own.
void ZuPlanarEnt::get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const {
    Plane::ask(*this, [&](auto& p) { p.get(origin, uAxis, vAxis); });
}

// Overload resolution separates this from the form above by the last two arguments: points here,
// vectors there.
void ZuPlanarEnt::get(ZuPoint3d& p1, ZuPoint3d& p2, ZuPoint3d& p3) const {
    Plane::ask(*this, [&](auto& p) { p.get(p1, p2, p3); });
}

// ---------------------------------------------------------------------------------------------
// ZuPlane

ZuPlane::ZuPlane() : ZuPlanarEnt(new ZuImpPlanarEnt()) {
    // Both public plane classes share one implementation class, so the code has to be stored here
    // to mark this object as a ZuPlane.
    bindCode(*this, Zu::kPlane);
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& normal)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, normal)) {
    bindCode(*this, Zu::kPlane);
}

// The trailing 0 is the flag that separates a plane from a bounded plane, whose constructor passes
// 1 with the same three points.
ZuPlane::ZuPlane(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3)
    : ZuPlanarEnt(new ZuImpPlanarEnt(p1, p2, p3, 0)) {
    bindCode(*this, Zu::kPlane);
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, uAxis, vAxis, 0)) {
    bindCode(*this, Zu::kPlane);
}

ZuPlane::ZuPlane(double a, double b, double c, double d)
    : ZuPlanarEnt(new ZuImpPlanarEnt(a, b, c, d)) {
    bindCode(*this, Zu::kPlane);
}

// This wraps an implementation that already exists, so nothing is allocated and the constructor
// can be noexcept. The code is set directly on the object passed in, without going through
// Plane::apply.
ZuPlane::ZuPlane(ZuImpPlanarEnt& constant) noexcept : ZuPlanarEnt(&constant) {
    constant.setEntity3d(this, Zu::kPlane);
}

double ZuPlane::signedDistanceTo(const ZuPoint3d& p) const {
    return Plane::ask(*this, [&](auto& pl) { return pl.signedDistanceTo(p); });
}

// Two unbounded planes cross in a whole line, hence the ZuLine3d; line is untouched when it, or
// either plane, holds no implementation.
int ZuPlane::intersectWith(const ZuPlane& other, ZuLine3d& line, const ZuTol& tol) const {
    return crossingInto(*this, other, line, tol);
}

// The bounded side cuts the crossing to a finite length, so the result goes into a segment instead
// of a line.
int ZuPlane::intersectWith(const ZuBoundedPlane& other, ZuLineSeg3d& line, const ZuTol& tol) const {
    return crossingInto(*this, other, line, tol);
}

// The geometry is replaced inside the implementation and the wrapper is returned, so calls can be
// chained. The entity code stored at construction is not written again here.
ZuPlane& ZuPlane::set(const ZuPoint3d& origin, const ZuVector3d& normal) {
    return Plane::apply(*this, [&](auto& p) { p.set(origin, normal); });
}

ZuPlane& ZuPlane::set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3) {
    return Plane::apply(*this, [&](auto& p) { p.set(p1, p2, p3, 0); });
}

ZuPlane& ZuPlane::set(double a, double b, double c, double d) {
    return Plane::apply(*this, [&](auto& p) { p.set(a, b, c, d); });
}

// The flag is passed anew with every set that takes points or axes: 0 here, 1 in the
// ZuBoundedPlane member with the same parameters. Swapping them would change the kind of geometry
// under an unchanged entity code.
ZuPlane& ZuPlane::set(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis) {
    return Plane::apply(*this, [&](auto& p) { p.set(origin, uAxis, vAxis, 0); });
}

// ---------------------------------------------------------------------------------------------
// ZuBoundedPlane

ZuBoundedPlane::ZuBoundedPlane() : ZuPlanarEnt(new ZuImpPlanarEnt(1)) {
    // The argument 1 in the initialiser above picks the bounded form; the default ZuPlane passes
    // no argument.
    bindCode(*this, Zu::kBoundedPlane);
}

ZuBoundedPlane::ZuBoundedPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis,
                               const ZuVector3d& vAxis)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, uAxis, vAxis, 1)) {
    bindCode(*this, Zu::kBoundedPlane);
}

ZuBoundedPlane::ZuBoundedPlane(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3)
    : ZuPlanarEnt(new ZuImpPlanarEnt(p1, p2, p3, 1)) {
    bindCode(*this, Zu::kBoundedPlane);
}

// The axes matter for their lengths as well as their directions, since they span the bounded
// piece.
ZuBoundedPlane& ZuBoundedPlane::set(const ZuPoint3d& origin, const ZuVector3d& uAxis,
                                    const ZuVector3d& vAxis) {
    return Plane::apply(*this, [&](auto& p) { p.set(origin, uAxis, vAxis, 1); });
}

ZuBoundedPlane& ZuBoundedPlane::set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3) {
    return Plane::apply(*this, [&](auto& p) { p.set(p1, p2, p3, 1); });
}

// This is the mirror of ZuPlane::intersectWith for a bounded argument. Here the bounded plane is
// the receiver, so the implementations meet in the opposite order.
int ZuBoundedPlane::intersectWith(const ZuPlane& other, ZuLineSeg3d& line, const ZuTol& tol) const {
    return crossingInto(*this, other, line, tol);
}

// The static type of other chooses between this overload and the one above; both end in
// crossingInto and fill a segment.
int ZuBoundedPlane::intersectWith(const ZuBoundedPlane& other, ZuLineSeg3d& line,
                                  const ZuTol& tol) const {
    return crossingInto(*this, other, line, tol);
}
