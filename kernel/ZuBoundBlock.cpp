// The public bound blocks: forwarding members over ZuImpBoundBlock3d. A wrapper whose
// implementation could not be allocated answers every query with its neutral result and
// ignores every change.

#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "kernel/ZuEntityLift.h"

namespace {

inline ZuImpBoundBlock3d* blockOf(const ZuEntity3d& w) {
    return static_cast<ZuImpBoundBlock3d*>(ZuImpEntity3d::impEntity3d(w));
}

inline ZuImpBoundBlock3d* blockOf(const ZuEntity2d& w) {
    return static_cast<ZuImpBoundBlock3d*>(ZuImpEntity3d::impEntity3d(w));
}

inline ZuImpBoundBlock3d* copyOf(const ZuImpBoundBlock3d* src) {
    return src ? new ZuImpBoundBlock3d(*src) : nullptr;
}

inline double pointTol() {
    return ZuContext::gTol.equalPoint();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuBoundBlock3d

ZuBoundBlock3d::ZuBoundBlock3d() : ZuEntity3d(new ZuImpBoundBlock3d) {}

ZuBoundBlock3d::ZuBoundBlock3d(const ZuPoint3d& base, const ZuVector3d& dir1,
                               const ZuVector3d& dir2, const ZuVector3d& dir3)
    : ZuEntity3d(new ZuImpBoundBlock3d(base, dir1, dir2, dir3)) {}

ZuBoundBlock3d::ZuBoundBlock3d(const ZuBoundBlock3d& src) : ZuEntity3d(copyOf(blockOf(src))) {}

ZuBoundBlock3d& ZuBoundBlock3d::operator=(const ZuBoundBlock3d& src) {
    ZuImpBoundBlock3d* imp = blockOf(*this);
    const ZuImpBoundBlock3d* other = blockOf(src);
    if (this != &src && imp && other)
        *imp = *other;
    return *this;
}

void ZuBoundBlock3d::getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const {
    if (const ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->getMinMaxPoints(min, max);
}

void ZuBoundBlock3d::get(ZuPoint3d& base, ZuVector3d& dir1, ZuVector3d& dir2,
                         ZuVector3d& dir3) const {
    if (const ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->get(base, dir1, dir2, dir3);
}

ZuBoundBlock3d& ZuBoundBlock3d::set(const ZuPoint3d& p1, const ZuPoint3d& p2) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->set(p1, p2);
    return *this;
}

ZuBoundBlock3d& ZuBoundBlock3d::set(const ZuPoint3d& base, const ZuVector3d& dir1,
                                    const ZuVector3d& dir2, const ZuVector3d& dir3) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->set(base, dir1, dir2, dir3);
    return *this;
}

ZuBoundBlock3d& ZuBoundBlock3d::extend(const ZuPoint3d& p) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->extend(p);
    return *this;
}

ZuBoundBlock3d& ZuBoundBlock3d::swell(double d) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->swell(d);
    return *this;
}

int ZuBoundBlock3d::contains(const ZuPoint3d& p) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    return imp ? imp->contains(p, pointTol()) : 0;
}

int ZuBoundBlock3d::isDisjoint(const ZuBoundBlock3d& other) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    const ZuImpBoundBlock3d* o = blockOf(other);
    return imp && o ? imp->isDisjoint(*o, pointTol()) : 0;
}

ZuBoundBlock3d& ZuBoundBlock3d::setToBox(int flag) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->setToBox(flag);
    return *this;
}

int ZuBoundBlock3d::isBox() const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    return imp ? imp->isBox() : 0;
}

// ---------------------------------------------------------------------------------------------
// ZuBoundBlock2d

namespace {

// The implementation of a 2D block keeps the 2D code.
inline void mark2d(ZuImpEntity3d* imp, ZuEntity2d* api) {
    if (imp)
        imp->setEntity2d(api, Zu::kBoundBlock2d);
}

} // namespace

ZuBoundBlock2d::ZuBoundBlock2d() : ZuEntity2d(new ZuImpBoundBlock3d) {
    mark2d(impObj, this);
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuPoint2d& p1, const ZuPoint2d& p2)
    : ZuEntity2d(new ZuImpBoundBlock3d(zuiTo3d(p1), zuiTo3d(p2))) {
    mark2d(impObj, this);
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuPoint2d& base, const ZuVector2d& dir1,
                               const ZuVector2d& dir2)
    : ZuEntity2d(new ZuImpBoundBlock3d(zuiTo3d(base), zuiTo3d(dir1), zuiTo3d(dir2),
                                       ZuVector3d::kIdentity)) {
    mark2d(impObj, this);
}

ZuBoundBlock2d::ZuBoundBlock2d(const ZuBoundBlock2d& src) : ZuEntity2d(copyOf(blockOf(src))) {}

ZuBoundBlock2d& ZuBoundBlock2d::operator=(const ZuBoundBlock2d& src) {
    ZuImpBoundBlock3d* imp = blockOf(*this);
    const ZuImpBoundBlock3d* other = blockOf(src);
    if (this != &src && imp && other)
        *imp = *other;
    return *this;
}

void ZuBoundBlock2d::getMinMaxPoints(ZuPoint2d& min, ZuPoint2d& max) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    if (!imp)
        return;
    ZuPoint3d lo, hi;
    imp->getMinMaxPoints(lo, hi);
    min = zuiTo2d(lo);
    max = zuiTo2d(hi);
}

void ZuBoundBlock2d::get(ZuPoint2d& base, ZuVector2d& dir1, ZuVector2d& dir2) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    if (!imp)
        return;
    ZuPoint3d b;
    ZuVector3d d1, d2, d3;
    imp->get(b, d1, d2, d3);
    base = zuiTo2d(b);
    dir1 = zuiTo2d(d1);
    dir2 = zuiTo2d(d2);
}

ZuBoundBlock2d& ZuBoundBlock2d::set(const ZuPoint2d& p1, const ZuPoint2d& p2) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->set(zuiTo3d(p1), zuiTo3d(p2));
    return *this;
}

ZuBoundBlock2d& ZuBoundBlock2d::set(const ZuPoint2d& base, const ZuVector2d& dir1,
                                    const ZuVector2d& dir2) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->set(zuiTo3d(base), zuiTo3d(dir1), zuiTo3d(dir2), ZuVector3d::kIdentity);
    return *this;
}

ZuBoundBlock2d& ZuBoundBlock2d::extend(const ZuPoint2d& p) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->extend(zuiTo3d(p));
    return *this;
}

ZuBoundBlock2d& ZuBoundBlock2d::swell(double d) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->swell(d);
    return *this;
}

int ZuBoundBlock2d::contains(const ZuPoint2d& p) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    return imp ? imp->contains(zuiTo3d(p), pointTol()) : 0;
}

int ZuBoundBlock2d::isDisjoint(const ZuBoundBlock2d& other) const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    const ZuImpBoundBlock3d* o = blockOf(other);
    return imp && o ? imp->isDisjoint(*o, pointTol()) : 0;
}

ZuBoundBlock2d& ZuBoundBlock2d::setToBox(int flag) {
    if (ZuImpBoundBlock3d* imp = blockOf(*this))
        imp->setToBox(flag);
    return *this;
}

int ZuBoundBlock2d::isBox() const {
    const ZuImpBoundBlock3d* imp = blockOf(*this);
    return imp ? imp->isBox() : 0;
}
