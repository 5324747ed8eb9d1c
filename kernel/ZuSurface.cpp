// The public surface classes: forwarding members of ZuSurface over ZuImpSurface, the evaluation
// with derivatives and normal through a scratch record, and ZuPointOnSurface over
// ZuImpPointOnSurface. The default point on a surface, which binds the constant XY plane, is in
// its own source.

#include "ZuSurface.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnSurface.h"
#include "ZuImpSurface.h"
#include "ZuInterval.h"
#include "ZuPointOnSurface.h"
#include "ZuPointOnSurfaceData.h"
#include "kernel/ZuPointBinding.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Surface = ZuWrapperImp<ZuImpSurface>;
using Point = ZuWrapperImp<ZuImpPointOnSurface>;

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuSurface

ZuPoint2d ZuSurface::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.paramOf(p, tol); });
}

// uv is written only by the implementation's query. An empty surface returns 0 and leaves uv as
// the caller had it, so read uv only after a nonzero result.
int ZuSurface::isOn(const ZuPoint3d& p, ZuPoint2d& uv, const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.isOn(p, uv, tol); });
}

ZuPoint3d ZuSurface::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.closestPointTo(p, tol); });
}

// The answer goes into the implementation that pnt already holds, so both wrappers need one. If
// either is empty, nothing runs and pnt keeps its former state.
void ZuSurface::getClosestPointTo(const ZuPoint3d& p, ZuPointOnSurface& pnt,
                                  const ZuTol& tol) const {
    if (ZuImpPointOnSurface* onSurface = Point::of(pnt))
        Surface::ask(*this, [&](auto& s) { s.getClosestPointTo(p, *onSurface, tol); });
}

// An empty surface also answers 0, so a zero distance alone does not prove that p was measured
// against anything.
double ZuSurface::distanceTo(const ZuPoint3d& p, const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.distanceTo(p, tol); });
}

int ZuSurface::isNormalReversed() const {
    return Surface::ask(*this, [](auto& s) { return s.isNormalReversed(); });
}

// Changes the implementation in place and returns this wrapper for chaining; an empty surface
// comes back unchanged.
ZuSurface& ZuSurface::reverseNormal() {
    return Surface::apply(*this, [](auto& s) { s.reverseNormal(); });
}

// Both intervals are resolved before the query, so they are filled together or not at all: one
// interval without an implementation leaves the other untouched too.
void ZuSurface::getEnvelope(ZuInterval& u, ZuInterval& v) const {
    ZuImpInterval* ui = ZuImpInterval::impInterval(u);
    ZuImpInterval* vi = ZuImpInterval::impInterval(v);
    if (ui && vi)
        Surface::ask(*this, [&](auto& s) { s.getEnvelope(*ui, *vi); });
}

int ZuSurface::isClosedInU(const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.isClosedInU(tol); });
}

int ZuSurface::isClosedInV(const ZuTol& tol) const {
    return Surface::ask(*this, [&](auto& s) { return s.isClosedInV(tol); });
}

ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv) const {
    return Surface::ask(*this, [&](auto& s) { return s.evalPoint(uv.x, uv.y); });
}

// The normal is computed here as well and then dropped, so this form costs as much as the one that
// returns it.
ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv, int numDeriv,
                               WyArray<ZuVector3d>& derivatives) const {
    ZuVector3d normal;
    return evalPoint(uv, numDeriv, derivatives, normal);
}

ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv, int numDeriv, WyArray<ZuVector3d>& derivatives,
                               ZuVector3d& normal) const {
    // Emptied before the implementation is tested, so an empty surface hands back no elements
    // rather than those of an earlier call. The normal is not reset on that path.
    derivatives.setLogicalLength(0);
    // Taken through of() rather than ask() because two calls, evaluate and evalNormal, work on the
    // same record.
    const ZuImpSurface* imp = Surface::of(*this);
    if (!imp)
        return ZuPoint3d();
    // The record holds derivatives of orders 1 and 2 only.
    const int order = numDeriv < 0 ? 0 : numDeriv > 2 ? 2 : numDeriv;
    ZuPointOnSurfaceData record;
    // The parameter has to be in the record before evaluate, which receives no other copy of uv.
    record.parameter = uv;
    imp->evaluate(order, record, 1);
    // The array takes its length at once; one that cannot grow is left empty.
    const int count = 2 * order + (order == 2 ? 1 : 0);
    // Order 0 gives no elements, order 1 gives 2 (one in u, one in v), and order 2 gives 5, the
    // mixed partial included. A request for 7 is cut to order 2 and also gives 5.
    derivatives.setLogicalLength(count);
    if (derivatives.logicalLength() == count) {
        // The u derivatives come first, then the v derivatives. For order 2, k = 1 fills slots 0
        // and 2, and k = 2 fills slots 1 and 3.
        for (int k = 1; k <= order; ++k) {
            derivatives[k - 1] = record.uDeriv(k);
            derivatives[order + k - 1] = record.vDeriv(k);
        }
        // Slot 4 follows the two u and two v derivatives, and exists only at order 2.
        if (order == 2)
            derivatives[4] = record.mixedPartial();
    }
    // Runs after evaluate on the same record, whatever the order and even if the array could not
    // grow, so the point and the normal do not depend on the array.
    imp->evalNormal(record);
    normal = record.normal();
    // The evaluator data attached to the record is released here, after the last call that
    // receives the record. A return added between evaluate and this line would skip the release.
    delete record.evaluatorData;
    return record.point();
}

// ---------------------------------------------------------------------------------------------
// ZuPointOnSurface

ZuPointOnSurface::ZuPointOnSurface(const ZuSurface& s)
    : ZuPointEnt3d(Surface::of(s)
                       ? new ZuImpPointOnSurface(*Surface::of(s))
                       : new ZuImpPointOnSurface(ZuImpPointOnSurface::kScratchPoint, nullptr)) {}

// If s has no implementation, the point starts on the scratch binding with no surface, and uv is
// not used.
ZuPointOnSurface::ZuPointOnSurface(const ZuSurface& s, const ZuPoint2d& uv)
    : ZuPointEnt3d(Surface::of(s)
                       ? new ZuImpPointOnSurface(*Surface::of(s), uv)
                       : new ZuImpPointOnSurface(ZuImpPointOnSurface::kScratchPoint, nullptr)) {}

// Null if the point has no implementation or no surface. Otherwise the result is whatever public
// object entity3d gives for the surface's implementation.
ZuEntity3d* ZuPointOnSurface::surface() const {
    // A constant surface is shared by every thread: it is never given a public object here.
    return Point::ask(*this, [](auto& p) {
        const int create = p.mBinding == ZuTargetBinding::kConstant ? 0 : 1;
        return p.surface() ? p.surface()->entity3d(create) : nullptr;
    });
}

ZuPoint2d ZuPointOnSurface::parameter() const {
    return Point::ask(*this, [](auto& p) { return p.parameter(); });
}

ZuPoint3d ZuPointOnSurface::point() const {
    return Point::ask(*this, [](auto& p) { return p.point(); });
}

// Uses ask although the member is not const: the caller wants the value, not the wrapper, and a
// non-const wrapper still hands the operation a non-const implementation.
ZuPoint3d ZuPointOnSurface::point(const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.point(uv); });
}

// The surface is bound first because uv is a parameter pair on s. The binding outlasts the call:
// later queries without a surface argument refer to s. The other overloads that take a surface
// follow the same two steps.
ZuPoint3d ZuPointOnSurface::point(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return point(uv);
}

ZuVector3d ZuPointOnSurface::normal() const {
    return Point::ask(*this, [](auto& p) { return p.normal(); });
}

ZuVector3d ZuPointOnSurface::normal(const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.normal(uv); });
}

ZuVector3d ZuPointOnSurface::normal(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return normal(uv);
}

// k is the derivative's order and is passed on unchecked, so its accepted range is the
// implementation's to decide.
ZuVector3d ZuPointOnSurface::uDeriv(int k) const {
    return Point::ask(*this, [&](auto& p) { return p.uDeriv(k); });
}

ZuVector3d ZuPointOnSurface::uDeriv(int k, const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.uDeriv(k, uv); });
}

ZuVector3d ZuPointOnSurface::uDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return uDeriv(k, uv);
}

ZuVector3d ZuPointOnSurface::vDeriv(int k) const {
    return Point::ask(*this, [&](auto& p) { return p.vDeriv(k); });
}

ZuVector3d ZuPointOnSurface::vDeriv(int k, const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.vDeriv(k, uv); });
}

ZuVector3d ZuPointOnSurface::vDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return vDeriv(k, uv);
}

ZuVector3d ZuPointOnSurface::mixedPartial() const {
    return Point::ask(*this, [](auto& p) { return p.mixedPartial(); });
}

ZuVector3d ZuPointOnSurface::mixedPartial(const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.mixedPartial(uv); });
}

ZuVector3d ZuPointOnSurface::mixedPartial(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return mixedPartial(uv);
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d) const {
    return Point::ask(*this, [&](auto& p) { return p.tangentVector(d); });
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d, const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.tangentVector(d, uv); });
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d, const ZuSurface& s,
                                           const ZuPoint2d& uv) {
    setSurface(s);
    return tangentVector(d, uv);
}

// The 3D vector goes in and a 2D parameter-space vector comes out, the opposite direction to
// tangentVector. An empty point answers the zero vector.
ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t) const {
    return Point::ask(*this, [&](auto& p) { return p.inverseTangentVector(t); });
}

ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuPoint2d& uv) {
    return Point::ask(*this, [&](auto& p) { return p.inverseTangentVector(t, uv); });
}

ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuSurface& s,
                                                  const ZuPoint2d& uv) {
    setSurface(s);
    return inverseTangentVector(t, uv);
}

// Every overload that takes a surface and a parameter binds through here. An s without an
// implementation leaves the present binding as it was.
ZuPointOnSurface& ZuPointOnSurface::setSurface(const ZuSurface& s) {
    if (const ZuImpSurface* imp = Surface::of(s))
        Point::apply(*this, [&](auto& p) { p.setSurface(*imp); });
    // Returned on both paths, so chaining works whether or not the binding changed.
    return *this;
}

// Moves the point on its present surface. When both change, call setSurface first, the order the
// overloads above use.
ZuPointOnSurface& ZuPointOnSurface::setParameter(const ZuPoint2d& uv) {
    return Point::apply(*this, [&](auto& p) { p.setParameter(uv); });
}
