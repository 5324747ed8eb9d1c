#ifndef ZU_KERNEL_ZUPOINTBINDING_H
#define ZU_KERNEL_ZUPOINTBINDING_H

#include "ZuContext.h"
#include "ZuImpPointEnt3d.h"
#include "ZuLink.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "kernel/ZuPendingMatrix.h"
#include "kernel/ZuStatics.h"

// How a curve point or surface point holds its target. The exported point classes declare the
// type; its states are the library's own.
enum class ZuTargetBinding : unsigned char {
    kUnbound,  // no target (it has gone); queries answer what the record holds
    kLinked,   // a link of the point's kind ties the point to the target
    kConstant, // one of the library's constant curves or surfaces, which never changes nor goes
    kScratch   // a scratch point of a const query of its target, gone before it returns
};

// The binding of one point to its curve or surface, with the pending matrix and the evaluator
// data of the point's record, which follow the binding: one path for the point on a curve and
// the point on a surface. Point befriends the template and has the members mData (the record)
// and mBinding; target is the member of the point that holds its target, and kLink the kind of
// link that ties the point to it. The target is null exactly when the point is unbound.
template <class Point, class Target, ZuLinkName kLink> class ZuPointBinding {
public:
    ZuPointBinding(Point& point, const Target*& target) noexcept : mPoint(point), mTarget(target) {}

    // The destructor's part: the matrix, the evaluator data and the link go.
    void release() {
        deleteTransform();
        deleteEvalData();
        unbind();
    }

    // The copy constructor's part, over an unbound point with an empty record: src's target as
    // src holds it (a scratch binding becomes a link), then src's record with a matrix of its
    // own and no evaluator data. The point stays unbound and empty when a block is refused.
    void takeFrom(const Point& src, const Target* srcTarget) {
        ZuMatrix3d* matrix;
        if (!copyMatrixOf(src, matrix))
            return;
        if (src.mBinding == ZuTargetBinding::kConstant) {
            mTarget = srcTarget;
            mPoint.mBinding = ZuTargetBinding::kConstant;
        } else if (srcTarget) {
            // A scratch point's copy may outlive the query that made the scratch: it links.
            if (!mPoint.createLink(*srcTarget, kLink)) {
                zuiFreeMatrix(matrix);
                return;
            }
            mTarget = srcTarget;
            mPoint.mBinding = ZuTargetBinding::kLinked;
        }
        adoptRecord(src, matrix);
    }

    // The assignment from src, another point: as the copy constructor over this point, then the
    // modified event. The new state is built aside first: when a block is refused the point
    // stays as it was.
    void assign(const Point& src, const Target* srcTarget) {
        ZuMatrix3d* matrix;
        if (!copyMatrixOf(src, matrix))
            return;
        const bool link = srcTarget && src.mBinding != ZuTargetBinding::kConstant;
        const bool keep =
            link && srcTarget == mTarget && mPoint.mBinding == ZuTargetBinding::kLinked;
        if (link && !keep && !mPoint.createLink(*srcTarget, kLink)) {
            zuiFreeMatrix(matrix);
            return;
        }
        if (!keep) {
            // The new link, when there is one, is the newest: removing the old one leaves it.
            removeOwnLink();
            mTarget = srcTarget;
            mPoint.mBinding = !srcTarget ? ZuTargetBinding::kUnbound
                              : link     ? ZuTargetBinding::kLinked
                                         : ZuTargetBinding::kConstant;
        }
        mPoint.ZuImpPointEnt3d::operator=(src);
        deleteTransform();
        deleteEvalData();
        adoptRecord(src, matrix);
        mPoint.notifyModified();
    }

    // Binds one of the library's constant targets without a link.
    void referToConstant(const Target& t) {
        unbind();
        mTarget = &t;
        mPoint.mBinding = ZuTargetBinding::kConstant;
    }

    void unbind() {
        const Target* old = mTarget;
        const bool linked = mPoint.mBinding == ZuTargetBinding::kLinked;
        mTarget = nullptr;
        mPoint.mBinding = ZuTargetBinding::kUnbound;
        if (linked && old)
            mPoint.removeLink(*old, kLink);
    }

    // Binds t: no pending matrix, no evaluator data, then the modified event. Nothing at all
    // when t already is the target.
    void bind(const Target& t) {
        if (&t == mTarget)
            return;
        if (zuiIsLibraryConstant(t)) {
            // A constant is shared by every thread: referred to, never linked.
            referToConstant(t);
        } else {
            // The new link first: when it cannot be made the point keeps its target.
            if (!mPoint.createLink(t, kLink))
                return;
            removeOwnLink();
            mTarget = &t;
            mPoint.mBinding = ZuTargetBinding::kLinked;
        }
        deleteTransform();
        deleteEvalData();
        mPoint.notifyModified();
    }

    // The deleted event along link: only the target's going unbinds the point, which forgets
    // its cached entries; its destructor then removes the link.
    void eventDeleted(const ZuLink& link) {
        if (!mTarget || (link.member() != mTarget && link.owner() != mTarget))
            return;
        mTarget = nullptr;
        mPoint.mBinding = ZuTargetBinding::kUnbound;
        resetComputedData();
    }

    // pending := m x pending; the evaluator data goes; the dependants hear the transformation.
    // When the block of a first matrix is refused the point stays as it was.
    void transformBy(const ZuMatrix3d& m) {
        if (mPoint.mData.pendingMatrix) {
            mPoint.mData.pendingMatrix->preMultBy(m);
        } else {
            mPoint.mData.pendingMatrix = zuiNewMatrix(m);
            if (!mPoint.mData.pendingMatrix)
                return;
        }
        deleteEvalData();
        mPoint.notifyTransformed(m);
    }

    void deleteTransform() {
        if (!mPoint.mData.pendingMatrix)
            return;
        zuiFreeMatrix(mPoint.mData.pendingMatrix);
        mPoint.mData.pendingMatrix = nullptr;
        deleteEvalData();
    }

    void deleteEvalData() {
        auto* data = mPoint.mData.evaluatorData;
        mPoint.mData.evaluatorData = nullptr;
        mPoint.mData.computedMask = 0;
        delete data;
    }

    // Drops the cached entries, keeps the evaluator data.
    void resetComputedData() { mPoint.mData.clearComputed(); }

    // A new copy of src; null when it cannot be allocated. A refused link or matrix leaves the
    // copy unbound and empty: that is no copy either.
    static Point* copy(const Point& src, const Target* srcTarget) {
        Point* c = new Point(src);
        if (c && ((srcTarget && c->mBinding == ZuTargetBinding::kUnbound) ||
                  (src.mData.pendingMatrix && !c->mData.pendingMatrix))) {
            delete c;
            return nullptr;
        }
        return c;
    }

    // Whether a and b hold the same pending matrix: the same pointer (none included), or two
    // equal matrices.
    static bool samePendingMatrix(const Point& a, const Point& b) {
        const ZuMatrix3d* m = a.mData.pendingMatrix;
        const ZuMatrix3d* om = b.mData.pendingMatrix;
        return m == om || (m && om && m->isEqualTo(*om, ZuContext::gTol));
    }

private:
    // A block with a copy of src's pending matrix in matrix, null when src has none; false when
    // the block is refused.
    static bool copyMatrixOf(const Point& src, ZuMatrix3d*& matrix) {
        matrix = nullptr;
        if (!src.mData.pendingMatrix)
            return true;
        matrix = zuiNewMatrix(*src.mData.pendingMatrix);
        return matrix != nullptr;
    }

    void removeOwnLink() {
        if (mPoint.mBinding == ZuTargetBinding::kLinked && mTarget)
            mPoint.removeLink(*mTarget, kLink);
    }

    void adoptRecord(const Point& src, ZuMatrix3d* matrix) {
        mPoint.mData = src.mData;
        mPoint.mData.evaluatorData = nullptr;
        mPoint.mData.pendingMatrix = matrix;
    }

    Point& mPoint;
    const Target*& mTarget;
};

#endif
