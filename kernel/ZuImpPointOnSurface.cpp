// A point on a surface: binding to the surface, lazy evaluation through the record, tangent
// vectors, equality, transformation and the surface's events. The binding to the library's
// constant XY plane is made by the default constructor, in its own source.

#include "ZuImpPointOnSurface.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpSurface.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "kernel/ZuPointBinding.h"

namespace {

using Binding = ZuPointBinding<ZuImpPointOnSurface, ZuImpSurface, kLinkPointOnSurface>;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and binding

ZuImpPointOnSurface::ZuImpPointOnSurface(ScratchTag, const ZuImpSurface* s) noexcept
    : mSurface(s), mBinding(s ? ZuTargetBinding::kScratch : ZuTargetBinding::kUnbound) {
    // As the initialisers show, a null surface means unbound and any other is held as kScratch,
    // without a call to Binding.
    setEntityType(*this, Zu::kPointOnSurface, Zu::kPointOnSurface);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpSurface& surface)
    : mSurface(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    setEntityType(*this, Zu::kPointOnSurface, Zu::kPointOnSurface);
    // Runs last, since the bind replaces the empty pointer and the unbound state set above.
    setSurface(surface);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpSurface& surface, const ZuPoint2d& uv)
    : ZuImpPointOnSurface(surface) {
    setParameter(uv);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpPointOnSurface& src)
    : ZuImpPointEnt3d(src), mSurface(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    // takeFrom gives the copy a binding of its own; until then it refers to no surface.
    Binding(*this, mSurface).takeFrom(src, src.mSurface);
}

ZuImpPointOnSurface::~ZuImpPointOnSurface() {
    Binding(*this, mSurface).release();
}

ZuImpPointOnSurface& ZuImpPointOnSurface::operator=(const ZuImpPointOnSurface& src) {
    // Skips self-assignment, where the source's surface would also be the one being replaced.
    if (&src != this)
        Binding(*this, mSurface).assign(src, src.mSurface);
    return *this;
}

void ZuImpPointOnSurface::referToConstant(const ZuImpSurface& s) {
    Binding(*this, mSurface).referToConstant(s);
}

ZuImpPointOnSurface& ZuImpPointOnSurface::setSurface(const ZuImpSurface& s) {
    Binding(*this, mSurface).bind(s);
    return *this;
}

ZuImpPointOnSurface& ZuImpPointOnSurface::setParameter(const ZuPoint2d& uv) {
    // The new parameter is stored first, then the results for the old one are reset, and only then
    // are dependents told: one that reads the point on notice must not get an old position at a
    // new uv. uv is not checked against the surface's envelope, and an unchanged uv resets and
    // notifies as well.
    mData.parameter = uv;
    Binding(*this, mSurface).resetComputedData();
    notifyModified();
    return *this;
}

void ZuImpPointOnSurface::setPoint(const ZuPoint2d& uv, const ZuPoint3d& p) {
    // This order is required: setParameter resets computed data, so a point stored before it would
    // be lost. p is not checked against the surface at uv.
    setParameter(uv);
    mData.setPoint(p);
}

// ---------------------------------------------------------------------------------------------
// Kind, copy, events

int ZuImpPointOnSurface::isKindOf(Zu::EntityId id, int flag) const {
    // flag matters only to the base class, because type gives this kind the same id for either
    // value.
    if (id == Zu::kPointOnSurface)
        return 1;
    return ZuImpPointEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPointOnSurface::type(int) const {
    return Zu::kPointOnSurface;
}

ZuImpObject* ZuImpPointOnSurface::copy() const {
    return Binding::copy(*this, mSurface);
}

void ZuImpPointOnSurface::eventModified(const ZuLink&) {
    // Results taken from the surface's earlier shape are dropped, while the binding and the
    // parameter's surface remain.
    Binding(*this, mSurface).deleteEvalData();
}

void ZuImpPointOnSurface::eventDeleted(const ZuLink& link) {
    Binding(*this, mSurface).eventDeleted(link);
}

// ---------------------------------------------------------------------------------------------
// Queries

void ZuImpPointOnSurface::ensurePoint() const {
    // The const queries fill mData on first need and reuse it until a reset. Without a surface
    // nothing is evaluated, and the caller reads the record as it stands.
    if (!mData.pointIsComputed() && mSurface)
        mSurface->evaluate(0, mData, 0);
}

void ZuImpPointOnSurface::ensureNormal() const {
    // The normal has its own evaluation call and its own computed flag, so having the point or the
    // partials does not count as having the normal.
    if (!mData.normalIsComputed() && mSurface)
        mSurface->evalNormal(mData);
}

void ZuImpPointOnSurface::ensureUDeriv(int k) const {
    // Only first and second derivatives are evaluated. Another k evaluates nothing and is passed
    // on to the record's own accessor by uDeriv.
    if ((k == 1 || k == 2) && !mData.uDerivIsComputed(k) && mSurface)
        mSurface->evaluate(k, mData, 0);
}

void ZuImpPointOnSurface::ensureVDeriv(int k) const {
    if ((k == 1 || k == 2) && !mData.vDerivIsComputed(k) && mSurface)
        mSurface->evaluate(k, mData, 0);
}

void ZuImpPointOnSurface::ensureMixedPartial() const {
    // The mixed partial is a second-order derivative, hence the evaluation to order 2.
    if (!mData.mixedPartialIsComputed() && mSurface)
        mSurface->evaluate(2, mData, 0);
}

ZuPoint3d ZuImpPointOnSurface::point() const {
    ensurePoint();
    return mData.point();
}

ZuPoint3d ZuImpPointOnSurface::point(const ZuPoint2d& uv) {
    setParameter(uv);
    return point();
}

ZuPoint3d ZuImpPointOnSurface::point(const ZuImpSurface& s, const ZuPoint2d& uv) {
    // The surface is set before the parameter, so uv is applied to s, and the point remains on s
    // at uv after the call.
    setSurface(s);
    return point(uv);
}

ZuVector3d ZuImpPointOnSurface::normal() const {
    ensureNormal();
    return mData.normal();
}

ZuVector3d ZuImpPointOnSurface::normal(const ZuPoint2d& uv) {
    setParameter(uv);
    return normal();
}

ZuVector3d ZuImpPointOnSurface::normal(const ZuImpSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return normal(uv);
}

ZuVector3d ZuImpPointOnSurface::uDeriv(int k) const {
    ensureUDeriv(k);
    return mData.uDeriv(k);
}

ZuVector3d ZuImpPointOnSurface::uDeriv(int k, const ZuPoint2d& uv) {
    setParameter(uv);
    return uDeriv(k);
}

ZuVector3d ZuImpPointOnSurface::uDeriv(int k, const ZuImpSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return uDeriv(k, uv);
}

ZuVector3d ZuImpPointOnSurface::vDeriv(int k) const {
    ensureVDeriv(k);
    return mData.vDeriv(k);
}

ZuVector3d ZuImpPointOnSurface::vDeriv(int k, const ZuPoint2d& uv) {
    setParameter(uv);
    return vDeriv(k);
}

ZuVector3d ZuImpPointOnSurface::vDeriv(int k, const ZuImpSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return vDeriv(k, uv);
}

ZuVector3d ZuImpPointOnSurface::mixedPartial() const {
    ensureMixedPartial();
    return mData.mixedPartial();
}

ZuVector3d ZuImpPointOnSurface::mixedPartial(const ZuPoint2d& uv) {
    setParameter(uv);
    return mixedPartial();
}

ZuVector3d ZuImpPointOnSurface::mixedPartial(const ZuImpSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return mixedPartial(uv);
}

ZuVector3d ZuImpPointOnSurface::tangentVector(const ZuVector2d& d) const {
    // Both first partials must be in the record before the sum below reads them directly.
    ensureVDeriv(1);
    ensureUDeriv(1);
    // d holds the components along the two partials. With su = (2, 0, 0) and sv = (0, 3, 0), d =
    // (1, 2) gives (2, 6, 0).
    return mData.uDeriv(1) * d.x + mData.vDeriv(1) * d.y;
}

ZuVector3d ZuImpPointOnSurface::tangentVector(const ZuVector2d& d, const ZuPoint2d& uv) {
    setParameter(uv);
    return tangentVector(d);
}

ZuVector3d ZuImpPointOnSurface::tangentVector(const ZuVector2d& d, const ZuImpSurface& s,
                                              const ZuPoint2d& uv) {
    setSurface(s);
    return tangentVector(d, uv);
}

// Reverses tangentVector: finds the (x, y) whose x * su + y * sv comes nearest to t in the
// least-squares sense. A part of t along the normal has zero dot product with both partials and
// drops out, so with the partials above (2, 6, 0) and (2, 6, 5) both give (1, 2).
ZuVector2d ZuImpPointOnSurface::inverseTangentVector(const ZuVector3d& t) const {
    ensureUDeriv(1);
    ensureVDeriv(1);
    const ZuVector3d su = mData.uDeriv(1);
    const ZuVector3d sv = mData.vDeriv(1);
    const double a = su.dotProduct(su);
    const double b = su.dotProduct(sv);
    const double c = sv.dotProduct(sv);
    const double m = t.dotProduct(su);
    const double l = t.dotProduct(sv);
    // Equals a * c * sin^2 of the angle between the partials, so the limit of 1e-24 below
    // corresponds to a sine of about 1e-12. The negated comparison also sends a NaN determinant to
    // (0, 0), and a zero partial, where both sides are 0.
    const double det = a * c - b * b;
    // Parallel or vanishing partials span no plane: no direction answers, and (0, 0) is given
    // instead of a division by zero. The test is relative to the partials' own size.
    if (!(std::fabs(det) > 1e-24 * a * c))
        return ZuVector2d(0.0, 0.0);
    // Cramer's rule for a * x + b * y = m and b * x + c * y = l. For t = (2, 6, 0) above: a = 4, b
    // = 0, c = 9, m = 4, l = 18, det = 36, hence x = 36 / 36 = 1 and y = 72 / 36 = 2.
    return ZuVector2d((m * c - l * b) / det, (l * a - m * b) / det);
}

ZuVector2d ZuImpPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuPoint2d& uv) {
    setParameter(uv);
    return inverseTangentVector(t);
}

ZuVector2d ZuImpPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuImpSurface& s,
                                                     const ZuPoint2d& uv) {
    setSurface(s);
    return inverseTangentVector(t, uv);
}

int ZuImpPointOnSurface::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // Guards the cast below.
    if (other.type(1) != Zu::kPointOnSurface)
        return 0;
    const ZuImpPointOnSurface& o = static_cast<const ZuImpPointOnSurface&>(other);
    // Two points without a surface pass this test, one without fails, and separate surface objects
    // may still match by their own isEqualTo.
    if (mSurface != o.mSurface &&
        !(mSurface && o.mSurface && mSurface->isEqualTo(*o.mSurface, tol)))
        return 0;
    if (!Binding::samePendingMatrix(*this, o))
        return 0;
    // uv is not compared, so points on either side of a closed surface's seam are equal if they
    // coincide in space.
    return point().isEqualTo(o.point(), tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation

ZuImpEntity3d& ZuImpPointOnSurface::transformBy(const ZuMatrix3d& m) {
    // The surface is held through a pointer to const, so the transformation is left to the binding
    // and is not applied to the surface here.
    Binding(*this, mSurface).transformBy(m);
    return *this;
}
