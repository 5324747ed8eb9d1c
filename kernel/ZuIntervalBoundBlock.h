#ifndef ZU_KERNEL_INTERVALBOUNDBLOCK_H
#define ZU_KERNEL_INTERVALBOUNDBLOCK_H

#include "Zu.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpObject.h"

class ZuLink;
class ZuMatrix3d;

// A curve's bound block over one parameter interval in one dimension (3 in space, 2 in the XY
// plane), cached as the member of a kLinkBoundBlockCache link that the curve owns, and alive
// exactly as long as that link: a change of the curve deletes it, a transformation carries the
// block along, and the curve's deletion drops the link and so the cache.
class ZuIntervalBoundBlock : public ZuImpObject {
public:
    ZuIntervalBoundBlock(const ZuImpBoundBlock3d& block, const ZuImpInterval& interval,
                         int dimension = 3);
    ZuIntervalBoundBlock(const ZuIntervalBoundBlock& src);
    ~ZuIntervalBoundBlock() override;

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // Null when the object cannot be allocated.
    ZuImpObject* copy() const override;
    void eventModified(const ZuLink& link) override;
    void eventDeleted(const ZuLink& link) override;
    // A matrix that the block cannot follow (projective or degenerate) deletes the cache, as a
    // modification does, rather than leaving a block that no longer bounds the curve.
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    void eventSetInterval(const ZuLink& link) override;

    const ZuImpBoundBlock3d& block() const { return mBlock; }
    const ZuImpInterval& interval() const { return mInterval; }
    int dimension() const { return mDimension; }

private:
    ZuIntervalBoundBlock& operator=(const ZuIntervalBoundBlock&) = delete;

    ZuImpBoundBlock3d mBlock;
    ZuImpInterval mInterval;
    int mDimension;
};

// A new block implementation, a copy of the cache's block, handed out by value.
ZuImpBoundBlock3d zuiCopyLinkedBoundBlock(const ZuIntervalBoundBlock& cache);

#endif
