// A point on a surface: binding to the surface, lazy evaluation through the record, tangent
// vectors, equality, transformation and the surface's events. The binding to the library's
// constant XY plane is made by the default constructor, in its own source.

#include "ZuImpPointOnSurface.h"

#include <cmath>
#include <new>

#include "ZuContext.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpSurface.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "kernel/ZuStatics.h"

namespace {

ZuMatrix3d* newMatrix(const ZuMatrix3d& m) {
    void* block = ZuContext::gAllocMem(sizeof(ZuMatrix3d));
    return block ? new (block) ZuMatrix3d(m) : nullptr;
}

void freeMatrix(ZuMatrix3d* m) {
    if (m) {
        m->~ZuMatrix3d();
        ZuContext::gFreeMem(m);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and binding

ZuImpPointOnSurface::ZuImpPointOnSurface(ScratchTag, const ZuImpSurface* s) noexcept
    : mSurface(s), mBinding(s ? kScratch : kUnbound) {
    setEntityType(*this, Zu::kPointOnSurface, Zu::kPointOnSurface);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpSurface& surface)
    : mSurface(nullptr), mBinding(kUnbound) {
    setEntityType(*this, Zu::kPointOnSurface, Zu::kPointOnSurface);
    setSurface(surface);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpSurface& surface, const ZuPoint2d& uv)
    : ZuImpPointOnSurface(surface) {
    setParameter(uv);
}

ZuImpPointOnSurface::ZuImpPointOnSurface(const ZuImpPointOnSurface& src)
    : ZuImpPointEnt3d(src), mSurface(nullptr), mBinding(kUnbound) {
    takeFrom(src);
}

ZuImpPointOnSurface::~ZuImpPointOnSurface() {
    deleteTransform();
    deleteEvalData();
    unbind();
}

ZuImpPointOnSurface& ZuImpPointOnSurface::operator=(const ZuImpPointOnSurface& src) {
    if (&src == this)
        return *this;
    // The new state is built aside first: when a block is refused the point stays as it was.
    ZuMatrix3d* matrix = nullptr;
    if (src.mData.pendingMatrix) {
        matrix = newMatrix(*src.mData.pendingMatrix);
        if (!matrix)
            return *this;
    }
    const bool link = src.mSurface && src.mBinding != kConstant;
    const bool keep = link && src.mSurface == mSurface && mBinding == kLinked;
    if (link && !keep && !createLink(*src.mSurface, kLinkPointOnSurface)) {
        freeMatrix(matrix);
        return *this;
    }
    if (!keep) {
        if (mBinding == kLinked && mSurface)
            removeLink(*mSurface, kLinkPointOnSurface);
        mSurface = src.mSurface;
        mBinding = !src.mSurface ? kUnbound : link ? kLinked : kConstant;
    }
    ZuImpPointEnt3d::operator=(src);
    deleteTransform();
    deleteEvalData();
    mData = src.mData;
    mData.evaluatorData = nullptr;
    mData.pendingMatrix = matrix;
    notifyModified();
    return *this;
}

void ZuImpPointOnSurface::takeFrom(const ZuImpPointOnSurface& src) {
    ZuMatrix3d* matrix = nullptr;
    if (src.mData.pendingMatrix) {
        matrix = newMatrix(*src.mData.pendingMatrix);
        if (!matrix)
            return; // unbound, with an empty record
    }
    if (src.mBinding == kConstant) {
        mSurface = src.mSurface;
        mBinding = kConstant;
    } else if (src.mSurface) {
        // A scratch point's copy may outlive the query that made the scratch: it links.
        if (!createLink(*src.mSurface, kLinkPointOnSurface)) {
            freeMatrix(matrix);
            return;
        }
        mSurface = src.mSurface;
        mBinding = kLinked;
    }
    mData = src.mData;
    mData.evaluatorData = nullptr;
    mData.pendingMatrix = matrix;
}

void ZuImpPointOnSurface::referToConstant(const ZuImpSurface& s) {
    unbind();
    mSurface = &s;
    mBinding = kConstant;
}

void ZuImpPointOnSurface::unbind() {
    const ZuImpSurface* old = mSurface;
    const bool linked = mBinding == kLinked;
    mSurface = nullptr;
    mBinding = kUnbound;
    if (linked && old)
        removeLink(*old, kLinkPointOnSurface);
}

ZuImpPointOnSurface& ZuImpPointOnSurface::setSurface(const ZuImpSurface& s) {
    if (&s == mSurface)
        return *this;
    if (zuiIsLibraryConstant(s)) {
        // A constant is shared by every thread: referred to, never linked.
        referToConstant(s);
    } else {
        // The new link first: when it cannot be made the point keeps its surface.
        if (!createLink(s, kLinkPointOnSurface))
            return *this;
        if (mBinding == kLinked && mSurface)
            removeLink(*mSurface, kLinkPointOnSurface);
        mSurface = &s;
        mBinding = kLinked;
    }
    deleteEvalData();
    deleteTransform();
    notifyModified();
    return *this;
}

ZuImpPointOnSurface& ZuImpPointOnSurface::setParameter(const ZuPoint2d& uv) {
    mData.parameter = uv;
    resetComputedData();
    notifyModified();
    return *this;
}

void ZuImpPointOnSurface::setPoint(const ZuPoint2d& uv, const ZuPoint3d& p) {
    setParameter(uv);
    mData.setPoint(p);
}

void ZuImpPointOnSurface::deleteTransform() {
    if (!mData.pendingMatrix)
        return;
    freeMatrix(mData.pendingMatrix);
    mData.pendingMatrix = nullptr;
    deleteEvalData();
}

void ZuImpPointOnSurface::deleteEvalData() {
    ZuEvaluatorDataSurface* data = mData.evaluatorData;
    mData.evaluatorData = nullptr;
    mData.computedMask = 0;
    delete data;
}

void ZuImpPointOnSurface::resetComputedData() {
    mData.computedMask = 0;
    if (mData.evaluatorData)
        mData.evaluatorData->flags = 0;
}

// ---------------------------------------------------------------------------------------------
// Kind, copy, events

int ZuImpPointOnSurface::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kPointOnSurface)
        return 1;
    return ZuImpPointEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPointOnSurface::type(int) const {
    return Zu::kPointOnSurface;
}

ZuImpObject* ZuImpPointOnSurface::copy() const {
    ZuImpPointOnSurface* c = new ZuImpPointOnSurface(*this);
    // A refused link or matrix leaves the copy unbound and empty: that is no copy.
    if (c && (c->mSurface != mSurface || (mData.pendingMatrix && !c->mData.pendingMatrix))) {
        delete c;
        return nullptr;
    }
    return c;
}

void ZuImpPointOnSurface::eventModified(const ZuLink&) {
    deleteEvalData();
}

void ZuImpPointOnSurface::eventDeleted(const ZuLink& link) {
    // Only the surface's going unbinds the point; its destructor then removes the link.
    if (!mSurface || (link.member() != mSurface && link.owner() != mSurface))
        return;
    mSurface = nullptr;
    mBinding = kUnbound;
    resetComputedData();
}

// ---------------------------------------------------------------------------------------------
// Queries

void ZuImpPointOnSurface::ensurePoint() const {
    if (!mData.pointIsComputed() && mSurface)
        mSurface->evaluate(0, mData, 0);
}

void ZuImpPointOnSurface::ensureNormal() const {
    if (!mData.normalIsComputed() && mSurface)
        mSurface->evalNormal(mData);
}

void ZuImpPointOnSurface::ensureUDeriv(int k) const {
    if ((k == 1 || k == 2) && !mData.uDerivIsComputed(k) && mSurface)
        mSurface->evaluate(k, mData, 0);
}

void ZuImpPointOnSurface::ensureVDeriv(int k) const {
    if ((k == 1 || k == 2) && !mData.vDerivIsComputed(k) && mSurface)
        mSurface->evaluate(k, mData, 0);
}

void ZuImpPointOnSurface::ensureMixedPartial() const {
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
    ensureVDeriv(1);
    ensureUDeriv(1);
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
    const double det = a * c - b * b;
    // Parallel or vanishing partials span no plane: no direction answers, and (0, 0) is given
    // instead of a division by zero. The test is relative to the partials' own size.
    if (!(std::fabs(det) > 1e-24 * a * c))
        return ZuVector2d(0.0, 0.0);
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
    if (other.type(1) != Zu::kPointOnSurface)
        return 0;
    const ZuImpPointOnSurface& o = static_cast<const ZuImpPointOnSurface&>(other);
    if (mSurface != o.mSurface &&
        !(mSurface && o.mSurface && mSurface->isEqualTo(*o.mSurface, tol)))
        return 0;
    const ZuMatrix3d* m = mData.pendingMatrix;
    const ZuMatrix3d* om = o.mData.pendingMatrix;
    if (m != om && !(m && om && m->isEqualTo(*om, ZuContext::gTol)))
        return 0;
    return point().isEqualTo(o.point(), tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation

ZuImpEntity3d& ZuImpPointOnSurface::transformBy(const ZuMatrix3d& m) {
    if (mData.pendingMatrix) {
        mData.pendingMatrix->preMultBy(m);
    } else {
        mData.pendingMatrix = newMatrix(m);
        if (!mData.pendingMatrix)
            return *this; // the block was refused: the point stays as it was
    }
    deleteEvalData();
    notifyTransformed(m);
    return *this;
}
