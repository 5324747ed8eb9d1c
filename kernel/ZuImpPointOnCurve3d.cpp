// A point on a curve: binding to the curve, lazy evaluation through the record, curvature,
// equality, transformation and the curve's events. The binding to the library's constant x
// axis is made by the default constructor, in its own source.

#include "ZuImpPointOnCurve3d.h"

#include "ZuContext.h"
#include "ZuEvaluatorDataCurve.h"
#include "ZuImpCurve3d.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "kernel/ZuPointBinding.h"

namespace {

using Binding = ZuPointBinding<ZuImpPointOnCurve3d, ZuImpCurve3d, kLinkPointOnCurve>;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and binding

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(ScratchTag, const ZuImpCurve3d* c) noexcept
    : mCurve(c), mBinding(c ? ZuTargetBinding::kScratch : ZuTargetBinding::kUnbound) {
    // A null curve leaves the point unbound. With a curve, only the pointer and the kScratch state
    // are stored: nothing here goes through Binding, so this constructor makes no link.
    setEntityType(*this, Zu::kPointOnCurve3d, Zu::kPointOnCurve3d);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpCurve3d& curve)
    : mCurve(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    setEntityType(*this, Zu::kPointOnCurve3d, Zu::kPointOnCurve3d);
    // mCurve is null and mBinding is kUnbound by now, so the bind starts from a defined state with
    // no earlier curve to let go of.
    setCurve(curve);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpCurve3d& curve, double t)
    : ZuImpPointOnCurve3d(curve) {
    // The delegated constructor has finished here, so if this call threw, the destructor would
    // still run and release the binding.
    setParameter(t);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpPointOnCurve3d& src)
    : ZuImpPointEnt3d(src), mCurve(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    // The base part is copied, but curve and binding start out empty: the copy must get its own
    // binding through takeFrom, not share the source's state by a plain copy of members.
    Binding(*this, mCurve).takeFrom(src, src.mCurve);
}

ZuImpPointOnCurve3d::~ZuImpPointOnCurve3d() {
    Binding(*this, mCurve).release();
}

ZuImpPointOnCurve3d& ZuImpPointOnCurve3d::operator=(const ZuImpPointOnCurve3d& src) {
    // Assigning a point to itself must not reach the binding, which would be working on one object
    // as both source and target.
    if (&src != this)
        Binding(*this, mCurve).assign(src, src.mCurve);
    return *this;
}

void ZuImpPointOnCurve3d::referToConstant(const ZuImpCurve3d& c) {
    Binding(*this, mCurve).referToConstant(c);
}

ZuImpPointOnCurve3d& ZuImpPointOnCurve3d::setCurve(const ZuImpCurve3d& c) {
    Binding(*this, mCurve).bind(c);
    return *this;
}

void ZuImpPointOnCurve3d::setPoint(double t, const ZuPoint3d& p) {
    // p is stored as given, with no check that the curve passes through it at t. The parameter
    // goes first, so that the point is recorded for the new t.
    setParameter(t);
    mData.setPoint(p);
}

// ---------------------------------------------------------------------------------------------
// Kind, copy, events

int ZuImpPointOnCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    // With flag set, the id must match the object's stored kind, which may differ from
    // kPointOnCurve3d when the implementation serves a 2d wrapper.
    if (id == (flag ? type(1) : Zu::kPointOnCurve3d))
        return 1;
    return ZuImpPointEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPointOnCurve3d::type(int flag) const {
    if (!flag)
        return Zu::kPointOnCurve3d;
    // A negative stored code marks a 2d entity, the sign that ZuImpPointEnt3d::isKindOf tests.
    // Dropping it gives the id itself: a stored -n answers n.
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpPointOnCurve3d::copy() const {
    return Binding::copy(*this, mCurve);
}

void ZuImpPointOnCurve3d::eventModified(const ZuLink&) {
    // The curve stays bound; only what was evaluated from its former shape is dropped.
    Binding(*this, mCurve).deleteEvalData();
}

void ZuImpPointOnCurve3d::eventDeleted(const ZuLink& link) {
    Binding(*this, mCurve).eventDeleted(link);
}

// ---------------------------------------------------------------------------------------------
// Queries

ZuPoint3d ZuImpPointOnCurve3d::point(double t) {
    // The overloads that take a parameter or a curve are not plain queries: the point stays at t,
    // or on the new curve, after the call.
    setParameter(t);
    return point();
}

ZuPoint3d ZuImpPointOnCurve3d::point(const ZuImpCurve3d& c, double t) {
    setCurve(c);
    return point(t);
}

ZuVector3d ZuImpPointOnCurve3d::deriv(int k, double t) {
    setParameter(t);
    return deriv(k);
}

ZuVector3d ZuImpPointOnCurve3d::deriv(int k, const ZuImpCurve3d& c, double t) {
    setCurve(c);
    return deriv(k, t);
}

int ZuImpPointOnCurve3d::isSingular(const ZuTol& tol) const {
    return deriv(1).isEqualTo(ZuVector3d::kIdentity, tol) ? 1 : 0;
}

int ZuImpPointOnCurve3d::curvature(double& k) {
    ZuVector3d v;
    return curvature(k, v);
}

int ZuImpPointOnCurve3d::curvature(double t, double& k) {
    setParameter(t);
    return curvature(k);
}

int ZuImpPointOnCurve3d::curvature(double& k, ZuVector3d& v) {
    const ZuVector3d d1 = deriv(1);
    // A vanishing tangent has no curvature, and the divisions below would be by zero. On this
    // return k and v keep the caller's values, so the result must be tested first.
    if (d1.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        return 0;
    const ZuVector3d d2 = deriv(2);
    const double speed2 = d1.lengthSqrd();
    const double speed = d1.length();
    // k is |d1 x d2| / |d1|^3, which does not depend on how fast the parameter runs. A circle of
    // radius 2 with d1 = (0, 2, 0) and d2 = (-2, 0, 0) gives 4 / 8 = 0.5.
    k = d1.crossProduct(d2).length() / (speed2 * speed);
    // v is the part of d2 at right angles to d1, neither normalised nor scaled to k: (-2, 0, 0) in
    // the circle above. On a straight stretch both k and v are zero, and the result is still 1.
    v = d2 - d1 * (d1.dotProduct(d2) / speed2);
    return 1;
}

int ZuImpPointOnCurve3d::curvature(double t, double& k, ZuVector3d& v) {
    setParameter(t);
    return curvature(k, v);
}

int ZuImpPointOnCurve3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // Both ids have to agree before the cast below: type(1) keeps 2d and 3d points apart, and
    // type(0) establishes the implementation class.
    if (other.type(1) != type(1) || other.type(0) != Zu::kPointOnCurve3d)
        return 0;
    const ZuImpPointOnCurve3d& o = static_cast<const ZuImpPointOnCurve3d&>(other);
    // The same curve, or none on both sides, passes at once. One missing curve fails, and two
    // different objects are compared by geometry.
    if (mCurve != o.mCurve && !(mCurve && o.mCurve && mCurve->isEqualTo(*o.mCurve, tol)))
        return 0;
    if (!Binding::samePendingMatrix(*this, o))
        return 0;
    // Positions decide, not parameters: on a full circle the points at 0 and at 2 pi are equal.
    return point().isEqualTo(o.point(), tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation

ZuImpEntity3d& ZuImpPointOnCurve3d::transformBy(const ZuMatrix3d& m) {
    Binding(*this, mCurve).transformBy(m);
    return *this;
}
