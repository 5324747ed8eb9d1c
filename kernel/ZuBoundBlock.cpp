// The public bound blocks: forwarding members over ZuImpBoundBlock3d.

#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Block = ZuWrapperImp<ZuImpBoundBlock3d>;

inline ZuImpBoundBlock3d* copyOf(const ZuEntityWrapper& src) {
    const ZuImpBoundBlock3d* imp = Block::of(src);
    return imp ? new ZuImpBoundBlock3d(*imp) : nullptr;
}

// Assignment copies the block into the implementation the wrapper already has.
template <class W> W& assignBlock(W& w, const W& src) {
    const ZuImpBoundBlock3d* other = Block::of(src);
    if (&w != &src && other)
        Block::apply(w, [&](auto& b) { b = *other; });
    return w;
}

inline int disjoint(const ZuEntityWrapper& a, const ZuEntityWrapper& b) {
    const ZuImpBoundBlock3d* other = Block::of(b);
    return other ? Block::ask(a,
                              [&](auto& blk) {
                                  return blk.isDisjoint(*other, ZuContext::gTol.equalPoint());
                              })
                 : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuBoundBlock3d

ZuBoundBlock3d::ZuBoundBlock3d() : ZuEntity3d(new ZuImpBoundBlock3d) {}

ZuBoundBlock3d::ZuBoundBlock3d(const ZuPoint3d& base, const ZuVector3d& dir1,
                               const ZuVector3d& dir2, const ZuVector3d& dir3)
    : ZuEntity3d(new ZuImpBoundBlock3d(base, dir1, dir2, dir3)) {}

ZuBoundBlock3d::ZuBoundBlock3d(const ZuBoundBlock3d& src) : ZuEntity3d(copyOf(src)) {}

ZuBoundBlock3d& ZuBoundBlock3d::operator=(const ZuBoundBlock3d& src) {
    return assignBlock(*this, src);
}

void ZuBoundBlock3d::getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const {
    Block::ask(*this, [&](auto& b) { b.getMinMaxPoints(min, max); });
}

void ZuBoundBlock3d::get(ZuPoint3d& base, ZuVector3d& dir1, ZuVector3d& dir2,
                         ZuVector3d& dir3) const {
    Block::ask(*this, [&](auto& b) { b.get(base, dir1, dir2, dir3); });
}

ZuBoundBlock3d& ZuBoundBlock3d::set(const ZuPoint3d& p1, const ZuPoint3d& p2) {
    return Block::apply(*this, [&](auto& b) { b.set(p1, p2); });
}

ZuBoundBlock3d& ZuBoundBlock3d::set(const ZuPoint3d& base, const ZuVector3d& dir1,
                                    const ZuVector3d& dir2, const ZuVector3d& dir3) {
    return Block::apply(*this, [&](auto& b) { b.set(base, dir1, dir2, dir3); });
}

ZuBoundBlock3d& ZuBoundBlock3d::extend(const ZuPoint3d& p) {
    return Block::apply(*this, [&](auto& b) { b.extend(p); });
}

ZuBoundBlock3d& ZuBoundBlock3d::swell(double d) {
    return Block::apply(*this, [&](auto& b) { b.swell(d); });
}

int ZuBoundBlock3d::contains(const ZuPoint3d& p) const {
    return Block::ask(*this, [&](auto& b) { return b.contains(p, ZuContext::gTol.equalPoint()); });
}

int ZuBoundBlock3d::isDisjoint(const ZuBoundBlock3d& other) const {
    return disjoint(*this, other);
}

ZuBoundBlock3d& ZuBoundBlock3d::setToBox(int flag) {
    return Block::apply(*this, [&](auto& b) { b.setToBox(flag); });
}

int ZuBoundBlock3d::isBox() const {
    return Block::ask(*this, [](auto& b) { return b.isBox(); });
}

// ---------------------------------------------------------------------------------------------
// ZuBoundBlock2d: the 3D block with z = 0 and no third edge; its implementation keeps the 2D
// code.

ZuBoundBlock2d::ZuBoundBlock2d() : ZuEntity2d(new ZuImpBoundBlock3d) {
    Block::apply(*this, [this](auto& b) { b.setEntity2d(this, Zu::kBoundBlock2d); });
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuPoint2d& p1, const ZuPoint2d& p2)
    : ZuEntity2d(new ZuImpBoundBlock3d(zuiTo3d(p1), zuiTo3d(p2))) {
    Block::apply(*this, [this](auto& b) { b.setEntity2d(this, Zu::kBoundBlock2d); });
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuPoint2d& base, const ZuVector2d& dir1,
                               const ZuVector2d& dir2)
    : ZuEntity2d(new ZuImpBoundBlock3d(zuiTo3d(base), zuiTo3d(dir1), zuiTo3d(dir2),
                                       ZuVector3d::kIdentity)) {
    Block::apply(*this, [this](auto& b) { b.setEntity2d(this, Zu::kBoundBlock2d); });
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuBoundBlock2d& src) : ZuEntity2d(copyOf(src)) {}

ZuBoundBlock2d& ZuBoundBlock2d::operator=(const ZuBoundBlock2d& src) {
    return assignBlock(*this, src);
}

void ZuBoundBlock2d::getMinMaxPoints(ZuPoint2d& min, ZuPoint2d& max) const {
    Block::ask(*this, [&](auto& b) {
        ZuPoint3d lo, hi;
        b.getMinMaxPoints(lo, hi);
        min = zuiTo2d(lo);
        max = zuiTo2d(hi);
    });
}

void ZuBoundBlock2d::get(ZuPoint2d& base, ZuVector2d& dir1, ZuVector2d& dir2) const {
    Block::ask(*this, [&](auto& b) {
        ZuPoint3d b3;
        ZuVector3d d1, d2, d3;
        b.get(b3, d1, d2, d3);
        base = zuiTo2d(b3);
        dir1 = zuiTo2d(d1);
        dir2 = zuiTo2d(d2);
    });
}

ZuBoundBlock2d& ZuBoundBlock2d::set(const ZuPoint2d& p1, const ZuPoint2d& p2) {
    return Block::apply(*this, [&](auto& b) { b.set(zuiTo3d(p1), zuiTo3d(p2)); });
}

ZuBoundBlock2d& ZuBoundBlock2d::set(const ZuPoint2d& base, const ZuVector2d& dir1,
                                    const ZuVector2d& dir2) {
    return Block::apply(*this, [&](auto& b) {
        b.set(zuiTo3d(base), zuiTo3d(dir1), zuiTo3d(dir2), ZuVector3d::kIdentity);
    });
}

ZuBoundBlock2d& ZuBoundBlock2d::extend(const ZuPoint2d& p) {
    return Block::apply(*this, [&](auto& b) { b.extend(zuiTo3d(p)); });
}

ZuBoundBlock2d& ZuBoundBlock2d::swell(double d) {
    return Block::apply(*this, [&](auto& b) { b.swell(d); });
}

int ZuBoundBlock2d::contains(const ZuPoint2d& p) const {
    return Block::ask(
        *this, [&](auto& b) { return b.contains(zuiTo3d(p), ZuContext::gTol.equalPoint()); });
}

int ZuBoundBlock2d::isDisjoint(const ZuBoundBlock2d& other) const {
    return disjoint(*this, other);
}

ZuBoundBlock2d& ZuBoundBlock2d::setToBox(int flag) {
    return Block::apply(*this, [&](auto& b) { b.setToBox(flag); });
}

int ZuBoundBlock2d::isBox() const {
    return Block::ask(*this, [](auto& b) { return b.isBox(); });
}
