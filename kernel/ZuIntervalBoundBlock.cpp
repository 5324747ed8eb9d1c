// The interval bound-block cache of a curve.

#include "kernel/ZuIntervalBoundBlock.h"

#include <cmath>

#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuMatrix3d.h"

namespace {

inline bool overCacheLink(const ZuLink& link) {
    // A link without a type counts as no cache link, so the event handlers below ignore it.
    return link.linkType() && link.linkType()->linkName() == kLinkBoundBlockCache;
}

// The matrices that the block's transformation ignores.
inline bool blockCannotFollow(const ZuMatrix3d& m) {
    // Each test is a negated comparison so that a NaN entry, which fails every comparison, also
    // counts as not followable. A bottom row of (0, 0, 0, 1) passes; (0.5, 0, 0, 1) does not.
    return !(std::fabs(m(3, 3)) >= 1e-12) || !(std::fabs(m(3, 0)) <= 1e-12) ||
           !(std::fabs(m(3, 1)) <= 1e-12) || !(std::fabs(m(3, 2)) <= 1e-12);
}

} // namespace

ZuIntervalBoundBlock::ZuIntervalBoundBlock(const ZuImpBoundBlock3d& block,
                                           const ZuImpInterval& interval, int dimension)
    : mInterval(interval), mDimension(dimension) {
    mBlock = block;
    mInterval.setInterval(nullptr);
}

// Delegating gives the copy the same setInterval(nullptr) step; the base starts out
// default-constructed, so nothing of src's ZuImpObject part is carried over.
ZuIntervalBoundBlock::ZuIntervalBoundBlock(const ZuIntervalBoundBlock& src)
    : ZuIntervalBoundBlock(src.mBlock, src.mInterval, src.mDimension) {}

ZuIntervalBoundBlock::~ZuIntervalBoundBlock() {}

int ZuIntervalBoundBlock::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kImpObject)
        return 1;
    // With a nonzero flag the id is compared with the virtual type(), so a derived class that
    // overrides it answers with its own id.
    return id == (flag ? type(flag) : Zu::kIntervalBoundBlock) ? 1 : 0;
}

Zu::EntityId ZuIntervalBoundBlock::type(int) const {
    return Zu::kIntervalBoundBlock;
}

ZuImpObject* ZuIntervalBoundBlock::copy() const {
    return new ZuIntervalBoundBlock(*this);
}

void ZuIntervalBoundBlock::eventModified(const ZuLink& link) {
    if (overCacheLink(link))
        delete this;
}

void ZuIntervalBoundBlock::eventDeleted(const ZuLink&) {}

void ZuIntervalBoundBlock::eventTransformed(const ZuLink& link, const ZuMatrix3d& m) {
    if (!overCacheLink(link))
        return;
    if (blockCannotFollow(m)) {
        // The object is gone after this, so the return must come before mBlock is touched.
        delete this;
        return;
    }
    mBlock.transformBy(m);
}

void ZuIntervalBoundBlock::eventSetInterval(const ZuLink&) {}

ZuImpBoundBlock3d zuiCopyLinkedBoundBlock(const ZuIntervalBoundBlock& cache) {
    return ZuImpBoundBlock3d(cache.block());
}
