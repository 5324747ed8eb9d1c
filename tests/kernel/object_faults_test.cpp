// Paths of the object machinery that would use released memory or release it twice if the
// machinery followed its links and pending bits naively. Each case fails under AddressSanitizer
// without its guard.

#include <gtest/gtest.h>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuLinkTypeTable.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::HeardEvent;
using zutest::TestCache;
using zutest::TestObject;

namespace {

class ZuObjectFaults : public testing::Test {
protected:
    void SetUp() override { TestObject::clearLogs(); }
};

} // namespace

TEST_F(ZuObjectFaults, RemoveAllLinksOfAnObjectThatIsDeletedByOneOfTheRemovals) {
    // x waits on the point's link, which sits in the middle of its chain. Removing that link
    // deletes x; the rest of the walk must not run on the released chain.
    TestObject point(1), older(2), newer(3);
    TestObject* x = new TestObject(4);
    ASSERT_EQ(x->createLink(older, kLinkG1Junction), 1);
    ASSERT_EQ(point.createLink(*x, kLinkPointOnCurve), 1);
    ASSERT_EQ(x->createLink(newer, kLinkG1Junction), 1);
    ASSERT_EQ(x->deleteIfNotUsed(), 0);

    EXPECT_EQ(x->removeAllLinks(), 1);
    EXPECT_EQ(TestObject::alive(4), 0);
    EXPECT_EQ(point.firstLink(), nullptr);
    EXPECT_EQ(older.firstLink(), nullptr);
    EXPECT_EQ(newer.firstLink(), nullptr);
}

TEST_F(ZuObjectFaults, RemoveAllLinksWhoseNextLinkIsReleasedByACascade) {
    // Removing the cache link deletes the waiting owner, whose destructor removes the next
    // link of x's chain before the walk reaches it.
    for (int named = 0; named < 2; ++named) {
        TestObject x(1);
        TestObject* owner = new TestObject(2);
        ASSERT_EQ(owner->createLink(x, kLinkG1Junction), 1);
        ASSERT_EQ(owner->createLink(x, kLinkSampleCache), 1);
        ASSERT_EQ(owner->deleteIfNotUsed(), 0); // x depends on it through the cache link
        if (named) {
            // Both links carry names the walk removes.
            EXPECT_EQ(x.removeAllLinks(kLinkSampleCache), 1);
        } else {
            EXPECT_EQ(x.removeAllLinks(), 1);
        }
        EXPECT_EQ(TestObject::alive(2), 0);
        EXPECT_EQ(x.firstLink(), nullptr);
    }
}

TEST_F(ZuObjectFaults, ANotifierWhoseWaitEndsInAHandlerLivesUntilTheDispatchEnds) {
    // The curve waits on the point's link; the point lets go of the curve while it hears the
    // curve's event. The cache, later in the same dispatch, must still hear it.
    TestObject point(1);
    TestObject* curve = new TestObject(2);
    TestCache* cache = new TestCache(3);
    ASSERT_EQ(curve->createLink(*cache, kLinkSampleCache), 1);
    ASSERT_EQ(cache->deleteIfNotUsed(), 0);
    ASSERT_EQ(point.createLink(*curve, kLinkPointOnCurve), 1);
    ASSERT_EQ(curve->deleteIfNotUsed(), 0);
    point.setHandler([&](TestObject& self, const ZuLink&, char) {
        EXPECT_EQ(self.removeLink(*curve, kLinkPointOnCurve), 1);
        EXPECT_EQ(TestObject::alive(2), 1);
    });

    EXPECT_EQ(curve->notifyModified(), 1);
    EXPECT_EQ(TestObject::heard(),
              (std::vector<HeardEvent>{{1, 'm', 2}, {3, 'm', 2}, {2, 'd', 0}}));
    EXPECT_EQ(TestObject::destroyed(), (std::vector<int>{3, 2}));
}

TEST_F(ZuObjectFaults, ANotifierDestroyedOutrightByItsOwnHandler) {
    TestObject first(1), second(2);
    TestObject* sender = new TestObject(3);
    ASSERT_EQ(sender->createLink(second, kLinkSampleCache), 1);
    ASSERT_EQ(sender->createLink(first, kLinkSampleCache), 1);
    first.setHandler([&](TestObject&, const ZuLink&, char event) {
        if (event == 'm')
            delete sender;
    });
    EXPECT_EQ(sender->notifyModified(), 1);
    // Both heard the deleted event of the destructor; the rest of the modified dispatch was
    // dropped with the sender.
    EXPECT_EQ(TestObject::heard(),
              (std::vector<HeardEvent>{{1, 'm', 3}, {1, 'd', 0}, {2, 'd', 0}}));
    EXPECT_EQ(first.firstLink(), nullptr);
    EXPECT_EQ(second.firstLink(), nullptr);
}

TEST_F(ZuObjectFaults, APendingObjectDestroyedOutrightIsNotDeletedAgain) {
    // The cache waits on its link. Destroyed directly, its deleted event makes the curve drop
    // that link, which would ask the dying cache for its deletion once more.
    TestObject curve(1);
    TestCache* cache = new TestCache(2);
    ASSERT_EQ(curve.createLink(*cache, kLinkSampleCache), 1);
    ASSERT_EQ(cache->deleteIfNotUsed(), 0);
    curve.setHandler([&](TestObject& self, const ZuLink& link, char event) {
        if (event == 'd')
            self.removeLink(*link.member(), kLinkSampleCache);
    });
    delete cache;
    EXPECT_EQ(TestObject::destroyed(), (std::vector<int>{2}));
    EXPECT_EQ(curve.firstLink(), nullptr);

    // The same through removeAllLinks of the dying object's neighbour.
    TestCache* again = new TestCache(3);
    ASSERT_EQ(curve.createLink(*again, kLinkSampleCache), 1);
    ASSERT_EQ(again->deleteIfNotUsed(), 0);
    curve.setHandler([&](TestObject& self, const ZuLink&, char event) {
        if (event == 'd')
            self.removeAllLinks();
    });
    delete again;
    EXPECT_EQ(TestObject::alive(3), 0);
    EXPECT_EQ(curve.firstLink(), nullptr);
}

TEST_F(ZuObjectFaults, AnObjectBeingDestroyedTakesNoNewLinks) {
    TestObject listener(1);
    TestObject* dying = new TestObject(2);
    ASSERT_EQ(dying->createLink(listener, kLinkSampleCache), 1);
    int result = -1;
    listener.setHandler([&](TestObject& self, const ZuLink& link, char event) {
        if (event == 'd')
            result = self.createLink(*link.owner(), kLinkOffsetBase);
    });
    delete dying;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(listener.firstLink(), nullptr);
}

TEST_F(ZuObjectFaults, TablesNeverShareTheirNodes) {
    ZuLinkTypeTable a;
    ASSERT_EQ(
        a.addLinkType(ZuLinkType(kLinkOffsetBase, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 1, 0)),
        1);
    ASSERT_EQ(
        a.addLinkType(ZuLinkType(kLinkG1Junction, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 0, 0)),
        1);
    {
        ZuLinkTypeTable b;
        ASSERT_EQ(b.addLinkType(ZuLinkType(kLinkSampleCache, Zu::kCurve3d, Zu::kAugPolyline3d, 0, 1,
                                           0, -1, 1, 1)),
                  1);
        b = a;
        EXPECT_EQ(b.linkType(kLinkSampleCache), nullptr);
        ASSERT_NE(b.linkType(kLinkOffsetBase), nullptr);
        EXPECT_NE(b.linkType(kLinkOffsetBase), a.linkType(kLinkOffsetBase));
        EXPECT_EQ(b.linkType(kLinkOffsetBase)->ownerDependsOnMember(), 1);
        EXPECT_EQ(b.linkType(kLinkG1Junction)->ownerDependsOnMember(), 0);
        b = b;
        EXPECT_NE(b.linkType(kLinkG1Junction), nullptr);
    } // b releases its own copies only
    EXPECT_EQ(a.linkType(kLinkOffsetBase)->linkName(), kLinkOffsetBase);

    // When the copies cannot be made, the target keeps what it had.
    long runs = zutest::forEachAllocationFailure([&] {
        ZuLinkTypeTable c;
        if (!c.addLinkType(
                ZuLinkType(kLinkSampleCache, Zu::kCurve3d, Zu::kAugPolyline3d, 0, 1, 0, -1, 1, 1)))
            return;
        c = a;
        const bool copied = c.linkType(kLinkOffsetBase) != nullptr;
        EXPECT_EQ(c.linkType(kLinkG1Junction) != nullptr, copied);
        EXPECT_EQ(c.linkType(kLinkSampleCache) != nullptr, !copied);
    });
    EXPECT_EQ(runs, 3); // the target's own node, then each of the two copies
}
