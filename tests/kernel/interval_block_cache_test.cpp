/*
 * Checks how a bound block cached on a curve for one interval follows what happens to that curve.
 * A link of kind kLinkBoundBlockCache carries the curve's events to the cache: a modification
 * deletes it, a transformation moves its block in place or deletes it if the block cannot follow,
 * and deleting the curve takes it along. The CachedCurve fixture sets up that state for most of
 * the tests. Where CountingHooks is created matters: after the fixture it counts one event's
 * allocations and frees, before it the whole lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZuEntity3d.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "kernel/ZuIntervalBoundBlock.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::TestCurve;

namespace {

const double kPi = 3.14159265358979323846;

// A unit circle about (2, 1, 0) with its bound block over [0, 2 pi] cached on it, the way the
// curve links its caches: the curve the owner, the cache left delete-pending.
struct CachedCurve {
    CachedCurve()
        : curve(new TestCurve(zutest::makeCircle(1.0, ZuPoint3d(2, 1, 0)),
                              ZuImpInterval(0.0, 2 * kPi, 1e-9))) {
        // The tight box of the circle: centre (2, 1) plus and minus radius 1 gives x in [1, 3] and
        // y in [0, 2], flat at z = 0.
        const ZuImpBoundBlock3d block(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 2, 0));
        cache = new ZuIntervalBoundBlock(block, ZuImpInterval(0.0, 2 * kPi, 1e-9));
        // The link has to come first: it is what keeps the cache in use, so that deleteIfNotUsed()
        // answers 0 and leaves it alive. From then on the cache goes when its last link does.
        EXPECT_EQ(curve->createLink(*cache, kLinkBoundBlockCache), 1);
        EXPECT_EQ(cache->deleteIfNotUsed(), 0);
    }
    // The cache is not deleted here, because it goes with the curve's link; a second delete would
    // free it twice.
    ~CachedCurve() { delete curve; }

    // Goes through the curve's link rather than the stored pointer, so it can be asked after an
    // event that may have deleted the cache. Null means the link is gone.
    const ZuIntervalBoundBlock* linked() const {
        const ZuLink* link = curve->firstLink(kLinkBoundBlockCache);
        return link ? static_cast<const ZuIntervalBoundBlock*>(link->member()) : nullptr;
    }

    TestCurve* curve;
    // Not owned, and dangling once an event has deleted the cache; read it only while linked()
    // still returns it.
    ZuIntervalBoundBlock* cache;
};

} // namespace

TEST(ZuIntervalBoundBlock, HoldsACopyOfTheBlockAndTheInterval) {
    const ZuImpBoundBlock3d block(ZuPoint3d(0, 0, 0), ZuVector3d(1, 1, 0), ZuVector3d(0, 0, 2),
                                  ZuVector3d());
    ZuImpInterval iv(0.5, 1.5, 1e-6);
    ZuIntervalBoundBlock cache(block, iv);
    EXPECT_EQ(cache.type(0), Zu::kIntervalBoundBlock);
    EXPECT_EQ(cache.type(1), Zu::kIntervalBoundBlock);
    EXPECT_EQ(cache.isKindOf(Zu::kIntervalBoundBlock, 0), 1);
    EXPECT_EQ(cache.isKindOf(Zu::kIntervalBoundBlock, 1), 1);
    EXPECT_EQ(cache.isKindOf(Zu::kImpObject, 0), 1);
    // The cache contains a block but is not itself of the block's kind.
    EXPECT_EQ(cache.isKindOf(Zu::kBoundBlock3d, 0), 0);
    EXPECT_EQ(cache.block().isEqualTo(block, ZuContext::gTol), 1);
    EXPECT_EQ(cache.interval().lowerBound(), 0.5);
    EXPECT_EQ(cache.interval().upperBound(), 1.5);
    EXPECT_EQ(cache.interval().tolerance(), 1e-6);
    EXPECT_TRUE(cache.interval().isBounded());

    ZuImpObject* copy = cache.copy();
    ASSERT_NE(copy, nullptr);
    const ZuIntervalBoundBlock* c = static_cast<ZuIntervalBoundBlock*>(copy);
    EXPECT_EQ(c->block().isEqualTo(block, ZuContext::gTol), 1);
    EXPECT_EQ(c->interval().tolerance(), 1e-6);
    delete copy;
    {
        CountingHooks hooks;
        // With its first allocation refused, copy() has to answer null.
        hooks.failAt(1);
        EXPECT_EQ(cache.copy(), nullptr);
    }

    // The block is handed out by value, with the code of the class it serves.
    const ZuImpBoundBlock3d out = zuiCopyLinkedBoundBlock(cache);
    EXPECT_EQ(out.isEqualTo(block, ZuContext::gTol), 1);
    EXPECT_EQ(out.type(1), Zu::kBoundBlock3d);
}

TEST(ZuIntervalBoundBlock, AModificationOfTheCurveDeletesIt) {
    CachedCurve c;
    CountingHooks hooks;
    EXPECT_EQ(c.curve->notifyModified(), 1);
    EXPECT_EQ(c.linked(), nullptr);
    // The cache, its link and both link blocks.
    EXPECT_EQ(hooks.frees(), 4);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(ZuIntervalBoundBlock, ATransformationOfTheCurveTransformsTheBlockInPlace) {
    CachedCurve c;
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.6, ZuVector3d(1, 2, 2), ZuPoint3d(0, 1, 0)) *
                         ZuMatrix3d::scaling(1.5, ZuPoint3d(1, 1, 1));
    c.curve->resetCounts();
    CountingHooks hooks;
    c.curve->transformBy(m);
    ASSERT_EQ(c.linked(), c.cache);
    EXPECT_EQ(hooks.frees(), 0);
    // No resampling: the curve was not evaluated, and the block still bounds it.
    EXPECT_EQ(c.curve->evaluateCalls(), 0);
    const ZuImpBoundBlock3d out = zuiCopyLinkedBoundBlock(*c.linked());
    // The rotation axis (1, 2, 2) is oblique, so the moved block can no longer be aligned with the
    // axes.
    EXPECT_EQ(out.isBox(), 0);
    for (int i = 0; i <= 200; ++i)
        EXPECT_EQ(out.contains(c.curve->exactPoint(2 * kPi * i / 200), 1e-9), 1) << i;
    // The transformation moves points, not parameters, so the interval stays as it was.
    EXPECT_EQ(c.linked()->interval().upperBound(), 2 * kPi);

    // An axis-preserving transformation keeps the box a box.
    CachedCurve d;
    d.curve->transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 3)));
    ASSERT_NE(d.linked(), nullptr);
    EXPECT_EQ(d.linked()->block().isBox(), 1);
    // Zero tolerance holds: the point is about (2.54, 1.84, 3), well inside in x and y, and the
    // flat block has moved to exactly z = 3.
    EXPECT_EQ(d.linked()->block().contains(d.curve->exactPoint(1.0), 0.0), 1);
}

TEST(ZuIntervalBoundBlock, AMatrixTheBlockCannotFollowDeletesIt) {
    for (int which = 0; which < 2; ++which) {
        CachedCurve c;
        ZuMatrix3d m;
        if (which)
            m(3, 0) = 0.5; // projective
        else
            m(3, 3) = 0.0; // degenerate
        CountingHooks hooks;
        c.curve->transformBy(m);
        EXPECT_EQ(c.linked(), nullptr);
        // The same four frees as for a modification.
        EXPECT_EQ(hooks.frees(), 4);
    }
}

TEST(ZuIntervalBoundBlock, EventsOverOtherLinksChangeNothing) {
    CachedCurve c;
    zutest::TestObject other(3);
    // The cache as a member that hears its owner, over a link of another kind.
    ASSERT_EQ(other.createLink(*c.cache, kLinkSampleCache), 1);
    EXPECT_EQ(other.notifyModified(), 1);
    EXPECT_EQ(other.notifyTransformed(ZuMatrix3d::translation(ZuVector3d(5, 0, 0))), 1);
    EXPECT_EQ(other.notifySetInterval(), 1);
    EXPECT_EQ(other.notifyDeleted(), 1);
    ASSERT_EQ(c.linked(), c.cache);
    // Had the cache followed the translation by 5, its x range would be [6, 8] instead of [1, 3]:
    // the first point would be outside and the second inside.
    EXPECT_EQ(c.cache->block().contains(ZuPoint3d(2, 1, 0), 0.0), 1);
    EXPECT_EQ(c.cache->block().contains(ZuPoint3d(7, 1, 0), 0.0), 0);
    // Interval and deleted events from the curve leave it too.
    EXPECT_EQ(c.curve->notifySetInterval(), 1);
    EXPECT_EQ(c.linked(), c.cache);
    // The curve's link still holds the pending cache, so losing this one does not delete it.
    other.removeAllLinks();
    EXPECT_EQ(c.linked(), c.cache);
}

TEST(ZuIntervalBoundBlock, DeletingTheCurveDeletesThePendingCaches) {
    // Created before the curve, so that live() must return to 0 once the scope has ended.
    CountingHooks hooks;
    {
        CachedCurve c;
        // A second cache for another interval on the same curve.
        const ZuImpBoundBlock3d half(ZuPoint3d(1, 1, 0), ZuPoint3d(3, 2, 0));
        ZuIntervalBoundBlock* second = new ZuIntervalBoundBlock(half, ZuImpInterval(0.0, kPi));
        ASSERT_EQ(c.curve->createLink(*second, kLinkBoundBlockCache), 1);
        EXPECT_EQ(second->deleteIfNotUsed(), 0);
        EXPECT_GT(hooks.live(), 0);
        // The embedded block may own a public face of its own; it goes with the cache.
        ASSERT_NE(second->block().entity3d(1), nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);

    // Whichever allocation is refused, nothing is left behind.
    zutest::forEachAllocationFailure([] {
        TestCurve* curve = new TestCurve(zutest::makeCircle(), ZuImpInterval(0.0, 1.0));
        if (!curve)
            return;
        ZuIntervalBoundBlock* cache = new ZuIntervalBoundBlock(
            ZuImpBoundBlock3d(ZuPoint3d(-1, -1, 0), ZuPoint3d(1, 1, 0)), ZuImpInterval(0.0, 1.0));
        // Once linked, the cache is the curve's to delete. If the link was refused it still
        // belongs to this function, and deleting a null cache does nothing.
        if (cache && curve->createLink(*cache, kLinkBoundBlockCache))
            cache->deleteIfNotUsed();
        else
            delete cache;
        // Both events run with or without a linked cache; the cache pointer must not be used after
        // them, since the modification deletes it.
        curve->transformBy(ZuMatrix3d::translation(ZuVector3d(1, 0, 0)));
        curve->notifyModified();
        delete curve;
    });
}

TEST(ZuIntervalBoundBlock, TheBlockOfA2dCurveKeepsIts2dCode) {
    TestCurve* curve = new TestCurve(zutest::makeCircle(), ZuImpInterval(0.0, 2 * kPi));
    curve->as2d();
    ZuImpBoundBlock3d block(ZuPoint3d(-1, -1, 0), ZuPoint3d(1, 1, 0));
    // The code has to be set before the cache is built, because the cache takes a copy of the
    // block.
    curve->setEntityType(block, Zu::kBoundBlock3d, Zu::kBoundBlock2d);
    ASSERT_EQ(block.entityType(), -Zu::kBoundBlock2d);
    ZuIntervalBoundBlock* cache = new ZuIntervalBoundBlock(block, ZuImpInterval(0.0, 2 * kPi));
    ASSERT_EQ(curve->createLink(*cache, kLinkBoundBlockCache), 1);
    EXPECT_EQ(cache->deleteIfNotUsed(), 0);
    curve->transformBy(ZuMatrix3d::rotation(1.0, ZuVector3d::kZAxis, ZuPoint3d::kOrigin));
    const ZuImpBoundBlock3d out = zuiCopyLinkedBoundBlock(*cache);
    // The 2d code must survive both the transformation and the copy out: entityType() gives it
    // negated, type(1) positive.
    EXPECT_EQ(out.entityType(), -Zu::kBoundBlock2d);
    EXPECT_EQ(out.type(1), Zu::kBoundBlock2d);
    EXPECT_EQ(out.contains(curve->exactPoint(0.3), 1e-9), 1);
    delete curve;
}
