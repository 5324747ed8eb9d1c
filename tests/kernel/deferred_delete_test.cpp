#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <thread>

#include "ZuContext.h"
#include "ZuImpObject.h"
#include "ZuLink.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::TestCache;
using zutest::TestObject;

namespace {

class ZuDeferredDelete : public testing::Test {
protected:
    void SetUp() override { TestObject::clearLogs(); }
};

} // namespace

TEST_F(ZuDeferredDelete, ACacheWaitsOnItsLinkAndGoesWithItsCurve) {
    TestObject* curve = new TestObject(1);
    TestCache* cache = new TestCache(2);
    ASSERT_EQ(curve->createLink(*cache, kLinkSampleCache), 1);
    EXPECT_EQ(cache->deleteIfNotUsed(), 0);
    EXPECT_EQ(cache->deleteIfNotUsed(), 0); // asking again changes nothing
    EXPECT_EQ(TestObject::alive(2), 1);
    // The curve's own deletion is not held by a cache that is waiting to go.
    EXPECT_EQ(curve->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(1), 0);
    EXPECT_EQ(TestObject::alive(2), 0);
}

TEST_F(ZuDeferredDelete, DeletingTheCurveOutrightTakesItsPendingCaches) {
    TestObject* curve = new TestObject(1);
    for (int id = 2; id <= 4; ++id) {
        TestCache* cache = new TestCache(id);
        ASSERT_EQ(curve->createLink(*cache, id == 3 ? kLinkBoundBlockCache : kLinkSampleCache), 1);
        ASSERT_EQ(cache->deleteIfNotUsed(), 0);
    }
    delete curve;
    EXPECT_EQ(TestObject::destroyed(), (std::vector<int>{1, 4, 3, 2}));
}

TEST_F(ZuDeferredDelete, AJunctionNeverHoldsEitherEnd) {
    for (int asker = 0; asker < 2; ++asker) {
        TestObject* a = new TestObject(1);
        TestObject* b = new TestObject(2);
        ASSERT_EQ(a->createLink(*b, kLinkG1Junction), 1);
        TestObject* going = asker == 0 ? a : b;
        TestObject* staying = asker == 0 ? b : a;
        EXPECT_EQ(going->deleteIfNotUsed(), 1);
        EXPECT_EQ(staying->firstLink(), nullptr);
        EXPECT_EQ(staying->deleteIfNotUsed(), 1);
        EXPECT_EQ(TestObject::alive(1) + TestObject::alive(2), 0);
    }
}

TEST_F(ZuDeferredDelete, APointOnACurveHoldsTheCurveUntilItLetsGo) {
    TestObject point(1);
    TestObject* curve = new TestObject(2);
    ASSERT_EQ(point.createLink(*curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(curve->deleteIfNotUsed(), 0);
    EXPECT_EQ(TestObject::alive(2), 1);
    // Only the owner depends on a point-on-curve link: the point may go at any time.
    TestObject* other = new TestObject(3);
    ASSERT_EQ(other->createLink(*curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(other->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(2), 1); // the curve waits on point's link
    EXPECT_EQ(point.removeLink(*curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(TestObject::alive(2), 0);
}

TEST_F(ZuDeferredDelete, ACurveHeldTwiceMovesItsWaitToTheNextLink) {
    TestObject p(1), q(2);
    TestObject* curve = new TestObject(3);
    ASSERT_EQ(p.createLink(*curve, kLinkPointOnCurve), 1);
    ASSERT_EQ(q.createLink(*curve, kLinkIntersectedCurve), 1);
    EXPECT_EQ(curve->deleteIfNotUsed(), 0); // waits on q's link, the newest
    EXPECT_EQ(q.removeLink(*curve, kLinkIntersectedCurve), 1);
    EXPECT_EQ(TestObject::alive(3), 1); // now it waits on p's
    EXPECT_EQ(p.removeAllLinks(), 1);
    EXPECT_EQ(TestObject::alive(3), 0);
}

TEST_F(ZuDeferredDelete, UndoDeleteWithdrawsTheRequest) {
    TestObject point(1);
    TestObject* curve = new TestObject(2);
    ASSERT_EQ(point.createLink(*curve, kLinkPointOnCurve), 1);
    ASSERT_EQ(curve->deleteIfNotUsed(), 0);
    curve->undoDelete();
    EXPECT_EQ(point.removeLink(*curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(TestObject::alive(2), 1);
    delete curve;
}

TEST_F(ZuDeferredDelete, TheDeletingEndOfADestroyedOwnerGoesWithIt) {
    TestObject* point = new TestObject(1);
    TestObject* curve = new TestObject(2);
    ASSERT_EQ(point->createLink(*curve, kLinkPointOnCurve), 1);
    ASSERT_EQ(curve->deleteIfNotUsed(), 0);
    delete point;
    EXPECT_EQ(TestObject::destroyed(), (std::vector<int>{1, 2}));
}

TEST_F(ZuDeferredDelete, StackAndStaticObjectsAreNeverReleased) {
    static TestObject staticObject(-101); // an id no other test uses
    TestObject stackObject(2);
    CountingHooks hooks;
    EXPECT_EQ(staticObject.deleteIfNotUsed(), 0);
    EXPECT_EQ(stackObject.deleteIfNotUsed(), 0);
    // Also not when the link that would release them goes.
    TestObject holder(3);
    ASSERT_EQ(holder.createLink(stackObject, kLinkPointOnCurve), 1);
    EXPECT_EQ(stackObject.deleteIfNotUsed(), 0);
    EXPECT_EQ(holder.removeLink(stackObject, kLinkPointOnCurve), 1);
    EXPECT_EQ(TestObject::alive(2), 1);
    // An object constructed in a block of its own (not the library's new) is not released
    // either.
    alignas(TestObject) unsigned char storage[sizeof(TestObject)];
    TestObject* placed = new (storage) TestObject(4);
    EXPECT_EQ(placed->deleteIfNotUsed(), 0);
    placed->~TestObject();
    EXPECT_EQ(TestObject::alive(-101) + TestObject::alive(2), 2);
    EXPECT_EQ(hooks.frees(), 3);
    // Heap objects made by the library's new, directly or through copy(), are released.
    TestObject* heap = new TestObject(5);
    ZuImpObject* copied = heap->copy();
    EXPECT_EQ(heap->deleteIfNotUsed(), 1);
    EXPECT_EQ(copied->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(5), 0);
}

TEST_F(ZuDeferredDelete, TheNotedBlockOfANewExpressionSurvivesNestedNews) {
    // The constructor arguments make further objects of the library before the outer object's
    // constructor runs; each one still finds its own block.
    struct Holder : TestObject {
        Holder(int id, TestObject* a, TestObject* b) : TestObject(id), first(a), second(b) {}
        ~Holder() override {
            delete first;
            delete second;
        }
        TestObject* first;
        TestObject* second;
    };
    Holder* h = new Holder(1, new TestObject(2), new TestObject(3));
    EXPECT_EQ(h->first->deleteIfNotUsed(), 1);
    h->first = nullptr;
    EXPECT_EQ(h->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(1) + TestObject::alive(2) + TestObject::alive(3), 0);
}

TEST_F(ZuDeferredDelete, AnOwnerWaitsWhileAMemberDependsOnIt) {
    // Cache kinds work both ways: a curve whose live cache still depends on it waits on the
    // cache's link, and goes when the cache lets go.
    TestObject* curve = new TestObject(1);
    TestObject cache(2);
    ASSERT_EQ(curve->createLink(cache, kLinkSampleDataCache), 1);
    EXPECT_EQ(curve->deleteIfNotUsed(), 0);
    EXPECT_EQ(TestObject::alive(1), 1);
    EXPECT_EQ(cache.removeAllLinks(), 1);
    EXPECT_EQ(TestObject::alive(1), 0);
    EXPECT_EQ(cache.firstLink(), nullptr);
}

namespace {

// An object whose class takes its block from the allocation hook itself, not through the
// library's operator new.
class HookBlockObject : public TestObject {
public:
    explicit HookBlockObject(int id) : TestObject(id) {}
    static void* operator new(std::size_t bytes) noexcept { return ZuContext::gAllocMem(bytes); }
    static void operator delete(void* block) noexcept { ZuContext::gFreeMem(block); }
};

} // namespace

TEST_F(ZuDeferredDelete, ABlockTakenFromTheHookDirectlyIsReleased) {
    CountingHooks hooks;
    // Alone, it goes at once.
    HookBlockObject* alone = new HookBlockObject(1);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(zutest::isTracked(alone));
    EXPECT_EQ(alone->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(1), 0);
    // As a cache it waits on its link, and goes with the link.
    TestObject* curve = new TestObject(2);
    HookBlockObject* cache = new HookBlockObject(3);
    ASSERT_EQ(curve->createLink(*cache, kLinkSampleCache), 1);
    EXPECT_EQ(cache->deleteIfNotUsed(), 0);
    EXPECT_EQ(TestObject::alive(3), 1);
    // Its wait is recorded on the link: the link's removal releases it.
    EXPECT_EQ(curve->removeLink(*cache, kLinkSampleCache), 1);
    EXPECT_EQ(TestObject::alive(3), 0);
    delete curve;
    // An object constructed in a block that the caller took from the hook.
    void* block = ZuContext::gAllocMem(sizeof(TestObject));
    ASSERT_NE(block, nullptr);
    TestObject* placed = new (block) TestObject(4);
    EXPECT_EQ(placed->deleteIfNotUsed(), 1);
    EXPECT_EQ(TestObject::alive(4), 0);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuDeferredDelete, StackObjectsOfEveryThreadAreRefused) {
    // Whichever thread the object's stack belongs to, the thread that asks sees it there.
    std::thread worker([] {
        TestObject onWorker(5);
        TestObject holder(6);
        EXPECT_EQ(onWorker.deleteIfNotUsed(), 0);
        ASSERT_EQ(holder.createLink(onWorker, kLinkPointOnCurve), 1);
        EXPECT_EQ(onWorker.deleteIfNotUsed(), 0);
        EXPECT_EQ(holder.removeLink(onWorker, kLinkPointOnCurve), 1);
        EXPECT_EQ(TestObject::alive(5), 1);
        // A heap object asked to go on this thread goes.
        TestObject* heap = new TestObject(7);
        EXPECT_EQ(heap->deleteIfNotUsed(), 1);
    });
    worker.join();
    EXPECT_EQ(TestObject::alive(5) + TestObject::alive(7), 0);
    static HookBlockObject staticObject(-102); // an id no other test uses
    EXPECT_EQ(staticObject.deleteIfNotUsed(), 0);
    EXPECT_EQ(TestObject::alive(-102), 1);
}
