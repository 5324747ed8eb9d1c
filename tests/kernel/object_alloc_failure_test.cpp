// The object machinery when the allocation hook refuses a block: every operation either does
// its whole work or reports failure and leaves the objects as they were.

#include <gtest/gtest.h>

#include <vector>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::forEachAllocationFailure;
using zutest::TestCache;
using zutest::TestObject;

namespace {

// Sets up linked objects, makes allocations fail, then checks return codes, link chains and which
// objects are still alive. Two tests rerun one operation through forEachAllocationFailure, which
// counts the refused runs, so each run must leave the setup as it found it. The others build their
// objects first and only then call failFrom(1), since the setup needs blocks too. The logs of
// TestObject are static and shared, hence cleared before each test.
class ZuObjectAllocFailure : public testing::Test {
protected:
    void SetUp() override { TestObject::clearLogs(); }
};

} // namespace

TEST_F(ZuObjectAllocFailure, CreateLinkEitherLinksOrChangesNothing) {
    // Ends with and without link blocks of their own: one to three blocks per link.
    for (int ownerLinked = 0; ownerLinked < 2; ++ownerLinked) {
        for (int memberLinked = 0; memberLinked < 2; ++memberLinked) {
            TestObject owner(1), member(2), other(3);
            if (ownerLinked) {
                ASSERT_EQ(owner.createLink(other, kLinkG1Junction), 1);
            }
            if (memberLinked) {
                ASSERT_EQ(other.createLink(member, kLinkG1Junction), 1);
            }
            ZuLink* ownerHead = owner.firstLink();
            ZuLink* memberHead = member.firstLink();
            const long refused = forEachAllocationFailure([&] {
                const int r = owner.createLink(member, kLinkSampleCache);
                if (r) {
                    EXPECT_EQ(owner.linked(member, kLinkSampleCache), 1);
                    EXPECT_EQ(member.numOwners(kLinkSampleCache), 1);
                    // Undoing the link lets the next run start from the same chains, and lets the
                    // head checks below hold for both outcomes.
                    EXPECT_EQ(owner.removeLink(member, kLinkSampleCache), 1);
                } else {
                    EXPECT_EQ(owner.numMembers(kLinkSampleCache), 0);
                    EXPECT_EQ(member.numOwners(kLinkSampleCache), 0);
                }
                EXPECT_EQ(owner.firstLink(), ownerHead);
                EXPECT_EQ(member.firstLink(), memberHead);
            });
            // The link takes one block, and each end that has no links yet takes another: 3 for
            // two bare ends, 2 when one was linked to other beforehand, 1 when both were.
            EXPECT_EQ(refused, 3 - ownerLinked - memberLinked);
            owner.removeAllLinks();
            member.removeAllLinks();
        }
    }
}

TEST_F(ZuObjectAllocFailure, ANotificationIsSentWholeOrNotAtAll) {
    TestObject sender(1);
    std::vector<TestObject> listeners;
    // Links refer to their ends by address, so the vector must not move its elements while it
    // grows.
    listeners.reserve(12);
    for (int i = 0; i < 12; ++i) {
        listeners.emplace_back(10 + i);
        ASSERT_EQ(sender.createLink(listeners.back(), kLinkSampleCache), 1);
    }
    const long refused = forEachAllocationFailure([&] {
        TestObject::heard().clear();
        const int r = sender.notifySetInterval();
        EXPECT_EQ(TestObject::heard().size(), r ? 12u : 0u);
    });
    // One block serves the whole dispatch to 12 listeners, so a refusal comes before the first of
    // them hears anything.
    EXPECT_EQ(refused, 1);
    sender.removeAllLinks();
}

TEST_F(ZuObjectAllocFailure, DeferredDeletionNeedsNoBlock) {
    TestObject point(1);
    TestObject* curve = new TestObject(2);
    ASSERT_EQ(point.createLink(*curve, kLinkPointOnCurve), 1);
    CountingHooks hooks;
    hooks.failFrom(1);
    EXPECT_EQ(curve->deleteIfNotUsed(), 0);
    curve->undoDelete();
    // undoDelete withdrew the first request, so the curve must wait again for the removal below to
    // delete it.
    EXPECT_EQ(curve->deleteIfNotUsed(), 0);
    EXPECT_EQ(point.removeLink(*curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(TestObject::alive(2), 0);
    EXPECT_EQ(hooks.failures(), 0); // nothing was even asked for
}

TEST_F(ZuObjectAllocFailure, RemoveAllLinksWithoutRoomForItsListStillRemovesEveryLink) {
    for (int named = 0; named < 2; ++named) {
        TestObject x(1);
        std::vector<TestCache*> caches;
        std::vector<TestObject*> points;
        for (int i = 0; i < 6; ++i) {
            caches.push_back(new TestCache(700 + i));
            ASSERT_EQ(x.createLink(*caches.back(), kLinkSampleCache), 1);
            ASSERT_EQ(caches.back()->deleteIfNotUsed(), 0);
            points.push_back(new TestObject(200 + i));
            ASSERT_EQ(points.back()->createLink(x, kLinkSampleCache), 1);
        }
        CountingHooks hooks;
        hooks.failFrom(1);
        EXPECT_EQ(named ? x.removeAllLinks(kLinkSampleCache) : x.removeAllLinks(), 1);
        // The refused list is asked for once, not again for each of the 12 links.
        EXPECT_EQ(hooks.failures(), 1);
        EXPECT_EQ(x.firstLink(), nullptr);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(TestObject::alive(700 + i), 0); // the waiting caches went with their links
            EXPECT_EQ(points[i]->firstLink(), nullptr);
            // The points never asked for deletion, so unlike the caches they outlive their links
            // and are released here.
            delete points[i];
        }
    }
}

TEST_F(ZuObjectAllocFailure, AnObjectWaitingOnItsOwnWalkIsDeletedAfterItEvenWithoutTheList) {
    TestObject* x = new TestObject(1);
    std::vector<TestObject> points(10);
    for (TestObject& p : points)
        ASSERT_EQ(p.createLink(*x, kLinkPointOnCurve), 1);
    ASSERT_EQ(x->deleteIfNotUsed(), 0);
    CountingHooks hooks;
    hooks.failFrom(1);
    // Removing the tenth link ends the wait of x inside its own call. Once that returns x is gone,
    // so only its id may be used.
    EXPECT_EQ(x->removeAllLinks(), 1);
    EXPECT_EQ(TestObject::alive(1), 0);
    for (TestObject& p : points)
        EXPECT_EQ(p.firstLink(), nullptr);
}
