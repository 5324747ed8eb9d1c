// A point on a curve: binding to the curve, lazy evaluation through the record, curvature,
// equality, transformation and the curve's events. The binding to the library's constant x
// axis is made by the default constructor, in its own source.

#include "ZuImpPointOnCurve3d.h"

#include <new>

#include "ZuContext.h"
#include "ZuEvaluatorDataCurve.h"
#include "ZuImpCurve3d.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "kernel/ZuStatics.h"

namespace {

// A block of the library holding a copy of m; null when the block is refused.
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

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(ScratchTag, const ZuImpCurve3d* c) noexcept
    : mCurve(c), mBinding(c ? kScratch : kUnbound) {
    setEntityType(*this, Zu::kPointOnCurve3d, Zu::kPointOnCurve3d);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpCurve3d& curve)
    : mCurve(nullptr), mBinding(kUnbound) {
    setEntityType(*this, Zu::kPointOnCurve3d, Zu::kPointOnCurve3d);
    setCurve(curve);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpCurve3d& curve, double t)
    : ZuImpPointOnCurve3d(curve) {
    setParameter(t);
}

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d(const ZuImpPointOnCurve3d& src)
    : ZuImpPointEnt3d(src), mCurve(nullptr), mBinding(kUnbound) {
    takeFrom(src);
}

ZuImpPointOnCurve3d::~ZuImpPointOnCurve3d() {
    deleteTransform();
    deleteEvalData();
    unbind();
}

ZuImpPointOnCurve3d& ZuImpPointOnCurve3d::operator=(const ZuImpPointOnCurve3d& src) {
    if (&src == this)
        return *this;
    // The new state is built aside first: when a block is refused the point stays as it was.
    ZuMatrix3d* matrix = nullptr;
    if (src.mData.pendingMatrix) {
        matrix = newMatrix(*src.mData.pendingMatrix);
        if (!matrix)
            return *this;
    }
    const bool link = src.mCurve && src.mBinding != kConstant;
    if (link && !(src.mCurve == mCurve && mBinding == kLinked) &&
        !createLink(*src.mCurve, kLinkPointOnCurve)) {
        freeMatrix(matrix);
        return *this;
    }
    if (!(link && src.mCurve == mCurve && mBinding == kLinked)) {
        // The new link, when there is one, is the newest: removing the old one leaves it.
        if (mBinding == kLinked && mCurve)
            removeLink(*mCurve, kLinkPointOnCurve);
        mCurve = src.mCurve;
        mBinding = !src.mCurve ? kUnbound : link ? kLinked : kConstant;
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

void ZuImpPointOnCurve3d::takeFrom(const ZuImpPointOnCurve3d& src) {
    ZuMatrix3d* matrix = nullptr;
    if (src.mData.pendingMatrix) {
        matrix = newMatrix(*src.mData.pendingMatrix);
        if (!matrix)
            return; // unbound, with an empty record
    }
    if (src.mBinding == kConstant) {
        mCurve = src.mCurve;
        mBinding = kConstant;
    } else if (src.mCurve) {
        // A scratch point's copy may outlive the query that made the scratch: it links.
        if (!createLink(*src.mCurve, kLinkPointOnCurve)) {
            freeMatrix(matrix);
            return;
        }
        mCurve = src.mCurve;
        mBinding = kLinked;
    }
    mData = src.mData;
    mData.evaluatorData = nullptr;
    mData.pendingMatrix = matrix;
}

void ZuImpPointOnCurve3d::referToConstant(const ZuImpCurve3d& c) {
    unbind();
    mCurve = &c;
    mBinding = kConstant;
}

void ZuImpPointOnCurve3d::unbind() {
    const ZuImpCurve3d* old = mCurve;
    const bool linked = mBinding == kLinked;
    mCurve = nullptr;
    mBinding = kUnbound;
    if (linked && old)
        removeLink(*old, kLinkPointOnCurve);
}

ZuImpPointOnCurve3d& ZuImpPointOnCurve3d::setCurve(const ZuImpCurve3d& c) {
    if (&c == mCurve)
        return *this;
    if (zuiIsLibraryConstant(c)) {
        // A constant is shared by every thread: referred to, never linked.
        referToConstant(c);
    } else {
        // The new link first: when it cannot be made the point keeps its curve.
        if (!createLink(c, kLinkPointOnCurve))
            return *this;
        if (mBinding == kLinked && mCurve)
            removeLink(*mCurve, kLinkPointOnCurve);
        mCurve = &c;
        mBinding = kLinked;
    }
    deleteTransform();
    deleteEvalData();
    notifyModified();
    return *this;
}

ZuImpPointOnCurve3d& ZuImpPointOnCurve3d::setParameter(double t) {
    resetComputedData();
    mData.parameter = t;
    notifyModified();
    return *this;
}

void ZuImpPointOnCurve3d::setPoint(double t, const ZuPoint3d& p) {
    setParameter(t);
    mData.setPoint(p);
}

void ZuImpPointOnCurve3d::deleteTransform() {
    if (!mData.pendingMatrix)
        return;
    freeMatrix(mData.pendingMatrix);
    mData.pendingMatrix = nullptr;
    deleteEvalData();
}

void ZuImpPointOnCurve3d::deleteEvalData() {
    ZuEvaluatorDataCurve* data = mData.evaluatorData;
    mData.evaluatorData = nullptr;
    mData.computedMask = 0;
    delete data;
}

void ZuImpPointOnCurve3d::resetComputedData() {
    mData.computedMask = 0;
    if (mData.evaluatorData)
        mData.evaluatorData->flags = 0;
}

// ---------------------------------------------------------------------------------------------
// Kind, copy, events

int ZuImpPointOnCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kPointOnCurve3d))
        return 1;
    return ZuImpPointEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPointOnCurve3d::type(int flag) const {
    if (!flag)
        return Zu::kPointOnCurve3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpPointOnCurve3d::copy() const {
    ZuImpPointOnCurve3d* c = new ZuImpPointOnCurve3d(*this);
    // A refused link or matrix leaves the copy unbound and empty: that is no copy.
    if (c && (c->mCurve != mCurve || (mData.pendingMatrix && !c->mData.pendingMatrix))) {
        delete c;
        return nullptr;
    }
    return c;
}

void ZuImpPointOnCurve3d::eventModified(const ZuLink&) {
    deleteEvalData();
}

void ZuImpPointOnCurve3d::eventDeleted(const ZuLink& link) {
    // Only the curve's going unbinds the point; its destructor then removes the link.
    if (!mCurve || (link.member() != mCurve && link.owner() != mCurve))
        return;
    mCurve = nullptr;
    mBinding = kUnbound;
    resetComputedData();
}

// ---------------------------------------------------------------------------------------------
// Queries

void ZuImpPointOnCurve3d::ensurePoint() const {
    if (!mData.pointIsComputed() && mCurve)
        mCurve->evaluate(0, mData, 0);
}

void ZuImpPointOnCurve3d::ensureDeriv(int k) const {
    if (k >= 1 && k <= 3 && !mData.derivIsComputed(k) && mCurve)
        mCurve->evaluate(k, mData, 0);
}

ZuPoint3d ZuImpPointOnCurve3d::point() const {
    ensurePoint();
    return mData.point();
}

ZuPoint3d ZuImpPointOnCurve3d::point(double t) {
    setParameter(t);
    return point();
}

ZuPoint3d ZuImpPointOnCurve3d::point(const ZuImpCurve3d& c, double t) {
    setCurve(c);
    return point(t);
}

ZuVector3d ZuImpPointOnCurve3d::deriv(int k) const {
    ensureDeriv(k);
    return mData.deriv(k);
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
    if (d1.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        return 0;
    const ZuVector3d d2 = deriv(2);
    const double speed2 = d1.lengthSqrd();
    const double speed = d1.length();
    k = d1.crossProduct(d2).length() / (speed2 * speed);
    v = d2 - d1 * (d1.dotProduct(d2) / speed2);
    return 1;
}

int ZuImpPointOnCurve3d::curvature(double t, double& k, ZuVector3d& v) {
    setParameter(t);
    return curvature(k, v);
}

int ZuImpPointOnCurve3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (other.type(1) != type(1) || other.type(0) != Zu::kPointOnCurve3d)
        return 0;
    const ZuImpPointOnCurve3d& o = static_cast<const ZuImpPointOnCurve3d&>(other);
    if (mCurve != o.mCurve && !(mCurve && o.mCurve && mCurve->isEqualTo(*o.mCurve, tol)))
        return 0;
    const ZuMatrix3d* m = mData.pendingMatrix;
    const ZuMatrix3d* om = o.mData.pendingMatrix;
    if (m != om && !(m && om && m->isEqualTo(*om, ZuContext::gTol)))
        return 0;
    return point().isEqualTo(o.point(), tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation

ZuImpEntity3d& ZuImpPointOnCurve3d::transformBy(const ZuMatrix3d& m) {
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
