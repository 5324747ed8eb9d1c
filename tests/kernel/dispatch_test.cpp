#include <gtest/gtest.h>

#include <vector>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::HeardEvent;
using zutest::TestCache;
using zutest::TestObject;

namespace {

class ZuDispatch : public testing::Test {
protected:
    void SetUp() override { TestObject::clearLogs(); }
    std::vector<HeardEvent>& heard() { return TestObject::heard(); }
};

} // namespace

TEST_F(ZuDispatch, OnlyEndsThatDependOnTheSenderHearItNewestLinkFirst) {
    TestObject curve(1), point(2), cache(3), junction(4), composite(5);
    ASSERT_EQ(point.createLink(curve, kLinkPointOnCurve), 1);  // point hears the curve
    ASSERT_EQ(curve.createLink(cache, kLinkSampleCache), 1);   // both directions
    ASSERT_EQ(curve.createLink(junction, kLinkG1Junction), 1); // nobody hears anybody
    ASSERT_EQ(composite.createLink(curve, kLinkCompositeMember), 1);

    EXPECT_EQ(curve.notifyModified(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{5, 'm', 1}, {3, 'm', 1}, {2, 'm', 1}}));
    heard().clear();
    EXPECT_EQ(curve.notifySetInterval(), 1);
    EXPECT_EQ(curve.notifyDeleted(), 1);
    EXPECT_EQ(heard(),
              (std::vector<HeardEvent>{
                  {5, 'i', 1}, {3, 'i', 1}, {2, 'i', 1}, {5, 'd', 1}, {3, 'd', 1}, {2, 'd', 1}}));
    heard().clear();

    // The owner of a one-way kind does not send to its member.
    EXPECT_EQ(point.notifyModified(), 1);
    EXPECT_EQ(junction.notifyModified(), 1);
    EXPECT_TRUE(heard().empty());
    // A cache link works both ways: the curve hears its cache.
    EXPECT_EQ(cache.notifyModified(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{1, 'm', 3}}));

    curve.removeAllLinks();
}

TEST_F(ZuDispatch, CachesDieOnTheirOwnersModificationAndLaterEntriesStayValid) {
    TestObject curve(1), point(4);
    TestCache* first = new TestCache(2);
    TestCache* second = new TestCache(3);
    ASSERT_EQ(curve.createLink(*first, kLinkSampleCache), 1);
    ASSERT_EQ(first->deleteIfNotUsed(), 0);
    ASSERT_EQ(curve.createLink(*second, kLinkBoundBlockCache), 1);
    ASSERT_EQ(second->deleteIfNotUsed(), 0);
    ASSERT_EQ(point.createLink(curve, kLinkPointOnCurve), 1); // the newest: heard first
    EXPECT_EQ(TestObject::alive(2), 1);
    EXPECT_EQ(TestObject::alive(3), 1);

    EXPECT_EQ(curve.notifyModified(), 1);
    // A dying cache tells its curve (the cache kinds work both ways); by then only its root
    // class is left, so it carries no test id.
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{
                           {4, 'm', 1}, {3, 'm', 1}, {1, 'd', 0}, {2, 'm', 1}, {1, 'd', 0}}));
    EXPECT_EQ(TestObject::alive(2), 0);
    EXPECT_EQ(TestObject::alive(3), 0);
    EXPECT_EQ(curve.firstLink(kLinkSampleCache), nullptr);
    EXPECT_EQ(curve.firstLink(kLinkBoundBlockCache), nullptr);
    point.removeAllLinks();
    EXPECT_EQ(curve.firstLink(), nullptr);
}

TEST_F(ZuDispatch, TheOnlyCacheDyingTakesTheCurvesLinkBlockWithIt) {
    TestObject curve(1);
    ASSERT_EQ(curve.createLink(*new TestCache(2), kLinkSampleCache), 1);
    ASSERT_EQ(curve.firstLink()->member()->deleteIfNotUsed(), 0);
    CountingHooks hooks;
    EXPECT_EQ(curve.notifyModified(), 1);
    EXPECT_EQ(TestObject::alive(2), 0);
    EXPECT_EQ(curve.firstLink(), nullptr);
    // The cache, its link and both link blocks are gone.
    EXPECT_EQ(hooks.frees(), 4);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST_F(ZuDispatch, LinksRemovedByAHandlerAreNeverPassedOn) {
    TestObject sender(1), a(2), b(3), c(4), d(5);
    ASSERT_EQ(sender.createLink(d, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(c, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(b, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(a, kLinkSampleCache), 1);
    // The first to hear cuts the links of c and d.
    a.setHandler([&](TestObject&, const ZuLink&, char) {
        sender.removeLink(c, kLinkSampleCache);
        sender.removeLink(d, kLinkSampleCache);
    });
    EXPECT_EQ(sender.notifySetInterval(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{2, 'i', 1}, {3, 'i', 1}}));
    sender.removeAllLinks();
}

TEST_F(ZuDispatch, ANestedNotificationOfTheSameObjectKeepsBothListsClean) {
    TestObject sender(1), a(2), b(3), c(4), d(5);
    ASSERT_EQ(sender.createLink(d, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(c, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(b, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(a, kLinkSampleCache), 1);
    // a starts a second notification of the sender; during it, b cuts c, and after it a cuts
    // d. The outer dispatch must skip both.
    a.setHandler([&](TestObject& self, const ZuLink&, char event) {
        if (event != 'm')
            return;
        self.setHandler(nullptr);
        sender.notifySetInterval();
        sender.removeLink(d, kLinkSampleCache);
    });
    b.setHandler([&](TestObject&, const ZuLink&, char event) {
        if (event == 'i')
            sender.removeLink(c, kLinkSampleCache);
    });
    // A link made during the dispatch is not part of it.
    TestObject late(6);
    c.setHandler(
        [&](TestObject&, const ZuLink&, char) { sender.createLink(late, kLinkSampleCache); });

    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{2, 'm', 1}, // outer: a starts the inner one
                                                {2, 'i', 1}, // inner
                                                {3, 'i', 1}, // inner: b cuts c
                                                {5, 'i', 1}, // inner: d still there
                                                {3, 'm', 1}}));
    EXPECT_EQ(late.firstLink(), nullptr);
    sender.removeAllLinks();
}

TEST_F(ZuDispatch, TheMatrixReachesTransformedHandlersWhoseDefaultIsModified) {
    // The base slot forwards a transformation to eventModified.
    struct Plain : ZuImpObject {
        int isKindOf(Zu::EntityId id, int f) const override { return ZuImpObject::isKindOf(id, f); }
        Zu::EntityId type(int) const override { return Zu::kImpObject; }
        ZuImpObject* copy() const override { return nullptr; }
        void eventModified(const ZuLink&) override { ++modified; }
        int modified = 0;
    } plain;
    TestObject sender(1), spy(2);
    ASSERT_EQ(sender.createLink(plain, kLinkSampleCache), 1);
    ASSERT_EQ(sender.createLink(spy, kLinkSampleCache), 1);
    alignas(8) unsigned char storage[16 * sizeof(double)] = {};
    const ZuMatrix3d& m = *reinterpret_cast<const ZuMatrix3d*>(storage); // only passed through
    EXPECT_EQ(sender.notifyTransformed(m), 1);
    EXPECT_EQ(plain.modified, 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{2, 't', 1}}));
    sender.removeAllLinks();
}

TEST_F(ZuDispatch, ANotificationAllocatesNothingUpToEightListenersAndOneBlockAbove) {
    TestObject sender(1);
    std::vector<TestObject*> listeners;
    CountingHooks hooks;
    EXPECT_EQ(sender.notifyModified(), 1); // no links: nothing at all
    EXPECT_EQ(hooks.allocations(), 0);
    for (int i = 0; i < 9; ++i)
        listeners.push_back(new TestObject(10 + i));
    TestObject quiet(30);
    ASSERT_EQ(sender.createLink(quiet, kLinkG1Junction), 1);
    long before = hooks.allocations();
    EXPECT_EQ(sender.notifyModified(), 1); // a link, but nobody listens
    EXPECT_EQ(hooks.allocations(), before);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(sender.createLink(*listeners[i], kLinkSampleCache), 1);
    before = hooks.allocations();
    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(hooks.allocations(), before);
    ASSERT_EQ(sender.createLink(*listeners[8], kLinkSampleCache), 1);
    before = hooks.allocations();
    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(hooks.allocations(), before + 1);
    EXPECT_EQ(heard().size(), 17u);
    sender.removeAllLinks();
    for (TestObject* t : listeners)
        delete t;
}

TEST_F(ZuDispatch, WhenTheDispatchListCannotBeAllocatedNobodyHearsAndTheResultSaysSo) {
    TestObject sender(1);
    std::vector<TestObject> listeners(9);
    for (TestObject& t : listeners)
        ASSERT_EQ(sender.createLink(t, kLinkSampleCache), 1);
    CountingHooks hooks;
    hooks.failAt(1);
    EXPECT_EQ(sender.notifyModified(), 0);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(sender.numMembers(kLinkSampleCache), 9);
    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(heard().size(), 9u);
    sender.removeAllLinks();
}

TEST_F(ZuDispatch, RemoveNotifyListSkipsALinkWithoutRemovingIt) {
    TestObject sender(1), a(2), b(3);
    ASSERT_EQ(sender.createLink(b, kLinkSampleCache), 1);
    ZuLink* toB = sender.firstLink();
    ASSERT_EQ(sender.createLink(a, kLinkSampleCache), 1);
    a.setHandler([&](TestObject&, const ZuLink&, char) { sender.removeNotifyList(toB); });
    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{2, 'm', 1}}));
    EXPECT_EQ(sender.linked(b, kLinkSampleCache), 1);
    // Outside a dispatch it does nothing.
    sender.removeNotifyList(toB);
    heard().clear();
    a.setHandler(nullptr);
    EXPECT_EQ(sender.notifyModified(), 1);
    EXPECT_EQ(heard().size(), 2u);
    sender.removeAllLinks();
}

// An object answers an event at once while no link ties a dependant to it; a dependant linked
// later, also after an event that found none, hears the next one, in both roles of the link.
TEST_F(ZuDispatch, DependantsLinkedAfterAQuietEventHearTheNextOne) {
    TestObject curve(1), point(2), cache(3), other(4);
    EXPECT_EQ(curve.notifyModified(), 1);
    ASSERT_EQ(curve.createLink(other, kLinkG1Junction), 1); // nobody hears anybody
    EXPECT_EQ(curve.notifyModified(), 1);
    EXPECT_TRUE(heard().empty());

    ASSERT_EQ(point.createLink(curve, kLinkPointOnCurve), 1); // the owner hears its member
    EXPECT_EQ(curve.notifyTransformed(ZuMatrix3d::kIdentity), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{2, 't', 1}}));
    heard().clear();

    // The dependant goes: the next event finds nobody, and one linked after it hears again.
    ASSERT_EQ(point.removeLink(curve, kLinkPointOnCurve), 1);
    EXPECT_EQ(curve.notifyModified(), 1);
    EXPECT_TRUE(heard().empty());
    ASSERT_EQ(curve.createLink(cache, kLinkSampleCache), 1); // the member hears its owner
    EXPECT_EQ(curve.notifySetInterval(), 1);
    EXPECT_EQ(heard(), (std::vector<HeardEvent>{{3, 'i', 1}}));
    heard().clear();
    // The point never had a dependant: its events reach nobody.
    EXPECT_EQ(point.notifyModified(), 1);
    EXPECT_TRUE(heard().empty());
    curve.removeAllLinks();
}
