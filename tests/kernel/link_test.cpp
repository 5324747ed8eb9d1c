/*
 * Exercises the links that join pairs of objects, each link having an owner end and a member end
 * and sitting in the chains of both objects at once. The tests create links by name through the
 * owner, walk the chains from either end, and remove links one at a time, by name, all together or
 * by destroying an object. They check that new links go to the front of both chains, that queries
 * respect the direction of ownership, and that both ends stay consistent after a removal. Where
 * memory matters, a counting hook set up after the objects shows what the links allocate and give
 * back.
 */
#include <gtest/gtest.h>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuLinkTypeTable.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::TestObject;

namespace {

// The ids of the other ends of an object's chain, newest first, with the role this object
// plays ('o' owner, 'm' member).
std::string chainOf(const TestObject& x) {
    std::string s;
    for (ZuLink* l = x.firstLink(); l; l = x.nextLink(l)) {
        // Comparing the owner's address with x settles the role. Since self-links are refused,
        // exactly one end is x and the other end is the one to print.
        s += l->owner() == &x ? 'o' : 'm';
        // Each entry ends in a space, the last one too, so expected strings need the trailing
        // space: "o3 " and not "o3".
        s += std::to_string(zutest::idOf(l->owner() == &x ? l->member() : l->owner()));
        s += ' ';
    }
    return s;
}

} // namespace

TEST(ZuImpObjectLinks, RefusedNamesAndSelfLinksChangeNothingAndAllocateNothing) {
    TestObject a(1), b(2);
    CountingHooks hooks;
    // 0 and 15 lie just outside the names 1 to 14, which the next test shows to be valid.
    for (int name : {0, 15, -1, 100}) {
        EXPECT_EQ(a.createLink(b, static_cast<ZuLinkName>(name)), 0) << name;
        EXPECT_EQ(ZuLinkTypeTable::kLinkTypeTable.linkType(static_cast<ZuLinkName>(name)), nullptr);
    }
    // An object is never linked to itself: both ends would sit twice in one chain.
    EXPECT_EQ(a.createLink(a, kLinkG1Junction), 0);
    EXPECT_EQ(a.createLink(a, kLinkSampleCache), 0);
    EXPECT_EQ(a.firstLink(), nullptr);
    EXPECT_EQ(b.firstLink(), nullptr);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(ZuImpObjectLinks, EveryKindOfTheTableLinksAndUnlinks) {
    TestObject a(1), b(2);
    for (int name = 1; name <= 14; ++name) {
        const ZuLinkName n = static_cast<ZuLinkName>(name);
        ASSERT_EQ(a.createLink(b, n), 1) << name;
        ZuLink* l = a.firstLink();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->owner(), &a);
        EXPECT_EQ(l->member(), &b);
        EXPECT_EQ(l->linkType(), ZuLinkTypeTable::kLinkTypeTable.linkType(n));
        // Both chains hold the very same link object, not one copy per end.
        EXPECT_EQ(b.firstLink(), l);
        EXPECT_EQ(a.linked(b, n), 1);
        EXPECT_EQ(b.linked(a, n), 0); // the member does not own the link
        // Unlinking in each pass leaves both chains empty, so firstLink in the next pass can only
        // be that pass's link.
        EXPECT_EQ(a.removeLink(b, n), 1);
        EXPECT_EQ(a.firstLink(), nullptr);
        EXPECT_EQ(b.firstLink(), nullptr);
    }
}

TEST(ZuImpObjectLinks, TwoLinksOfOneKindBetweenOnePairAreBothMadeAndTheNewerGoesFirst) {
    TestObject a(1), b(2);
    ASSERT_EQ(a.createLink(b, kLinkOffsetBase), 1);
    ZuLink* older = a.firstLink();
    ASSERT_EQ(a.createLink(b, kLinkOffsetBase), 1);
    ZuLink* newer = a.firstLink();
    EXPECT_NE(older, newer);
    EXPECT_EQ(a.nextLink(newer), older);
    EXPECT_EQ(b.nextLink(newer), older);
    EXPECT_EQ(a.numMembers(kLinkOffsetBase), 2);

    // With two equal candidates, the one nearer the front goes, so the older link stays in both
    // chains.
    EXPECT_EQ(a.removeLink(b, kLinkOffsetBase), 1);
    EXPECT_EQ(a.firstLink(), older);
    EXPECT_EQ(b.firstLink(), older);
    // The member side cannot remove it: removeLink looks for links this object owns.
    EXPECT_EQ(b.removeLink(a, kLinkOffsetBase), 0);
    EXPECT_EQ(a.removeLink(b, kLinkOffsetBase), 1);
    EXPECT_EQ(a.removeLink(b, kLinkOffsetBase), 0);
}

TEST(ZuImpObjectLinks, ChainsHoldBothRolesNewestFirstAndCountsSeeOneRoleEach) {
    TestObject x(1), p(2), q(3), k(4), j(5);
    ASSERT_EQ(p.createLink(x, kLinkPointOnCurve), 1); // x member
    ASSERT_EQ(x.createLink(k, kLinkSampleCache), 1);  // x owner
    ASSERT_EQ(q.createLink(x, kLinkPointOnCurve), 1); // x member
    ASSERT_EQ(x.createLink(j, kLinkG1Junction), 1);   // x owner
    ASSERT_EQ(j.createLink(x, kLinkG1Junction), 1);   // x member, same pair the other way

    // Creation order for x was m2, o4, m3, o5, m5, and the chain reads it backwards.
    EXPECT_EQ(chainOf(x), "m5 o5 m3 o4 m2 ");
    EXPECT_EQ(chainOf(j), "o1 m1 ");
    // numOwners counts the links in which x is the member, here those from p and q, while
    // numMembers counts those x owns.
    EXPECT_EQ(x.numOwners(kLinkPointOnCurve), 2);
    EXPECT_EQ(x.numMembers(kLinkPointOnCurve), 0);
    EXPECT_EQ(x.numMembers(kLinkSampleCache), 1);
    EXPECT_EQ(x.numOwners(kLinkSampleCache), 0);
    EXPECT_EQ(x.numOwners(kLinkG1Junction), 1);
    EXPECT_EQ(x.numMembers(kLinkG1Junction), 1);
    EXPECT_EQ(x.numOwners(kLinkCompositeMember), 0);

    // Named walks skip the other names and follow the chain rule across roles.
    ZuLink* l = x.firstLink(kLinkPointOnCurve);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->owner(), &q);
    // The walk starts at q's link and passes over the sample cache link to k before it reaches
    // p's.
    l = x.nextLink(l, kLinkPointOnCurve);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->owner(), &p);
    EXPECT_EQ(x.nextLink(l, kLinkPointOnCurve), nullptr);
    EXPECT_EQ(x.firstLink(kLinkDroppedArc), nullptr);
    EXPECT_EQ(x.nextLink(nullptr), nullptr);

    EXPECT_EQ(x.linked(j, kLinkG1Junction), 1);
    EXPECT_EQ(j.linked(x, kLinkG1Junction), 1);
    EXPECT_EQ(x.linked(p, kLinkPointOnCurve), 0);
    EXPECT_EQ(p.linked(x, kLinkPointOnCurve), 1);
    x.traverseLinks();

    // Removing from the middle keeps both neighbours' chains intact.
    EXPECT_EQ(q.removeLink(x, kLinkPointOnCurve), 1);
    EXPECT_EQ(chainOf(x), "m5 o5 o4 m2 ");
    // One call removes both junction links with j, the owned one and the one x is a member of, yet
    // answers 1: the result says whether something was removed, not how many.
    EXPECT_EQ(x.removeAllLinks(kLinkG1Junction), 1);
    EXPECT_EQ(chainOf(x), "o4 m2 ");
    EXPECT_EQ(j.firstLink(), nullptr);
    EXPECT_EQ(x.removeAllLinks(kLinkG1Junction), 0);
    EXPECT_EQ(x.removeAllLinks(), 1);
    EXPECT_EQ(x.firstLink(), nullptr);
    EXPECT_EQ(p.firstLink(), nullptr);
    EXPECT_EQ(k.firstLink(), nullptr);
}

TEST(ZuImpObjectLinks, TheLinkBlockLivesFromTheFirstLinkToTheLast) {
    TestObject a(1), b(2), c(3);
    CountingHooks hooks;
    ASSERT_EQ(a.createLink(b, kLinkOffsetBase), 1);
    EXPECT_EQ(hooks.live(), 3); // the link and two blocks
    // a already has its block, so this adds two allocations to the three, where the first link
    // needed three.
    ASSERT_EQ(a.createLink(c, kLinkOffsetBase), 1);
    EXPECT_EQ(hooks.live(), 5); // one more link and c's block
    EXPECT_EQ(a.removeLink(b, kLinkOffsetBase), 1);
    // b's only link is gone, so its block goes with it: 5 - 2 = 3.
    EXPECT_EQ(hooks.live(), 3);
    EXPECT_EQ(a.removeLink(c, kLinkOffsetBase), 1);
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuImpObjectLinks, ObjectsWithoutLinksAnswerZeroOrNull) {
    const TestObject a(1), b(2);
    EXPECT_EQ(a.firstLink(), nullptr);
    EXPECT_EQ(a.firstLink(kLinkPointOnCurve), nullptr);
    EXPECT_EQ(a.removeLink(b, kLinkPointOnCurve), 0);
    EXPECT_EQ(a.removeAllLinks(), 0);
    EXPECT_EQ(a.removeAllLinks(kLinkSampleCache), 0);
    EXPECT_EQ(a.numOwners(kLinkPointOnCurve), 0);
    EXPECT_EQ(a.numMembers(kLinkPointOnCurve), 0);
    EXPECT_EQ(a.linked(b, kLinkPointOnCurve), 0);
    // These two calls have no result to check; they must simply return for an object that has no
    // links.
    a.removeNotifyList(nullptr);
    a.undoDelete();
}

TEST(ZuImpObjectLinks, CopiesAndAssignmentLeaveLinksAlone) {
    TestObject a(1), b(2);
    ASSERT_EQ(a.createLink(b, kLinkOffsetBase), 1);
    // The copy starts with an empty chain. A link has just two ends, and a's link still names a as
    // its owner.
    TestObject c(a);
    EXPECT_EQ(c.firstLink(), nullptr);
    TestObject d(4), e(5);
    ASSERT_EQ(d.createLink(e, kLinkOffsetBase), 1);
    ZuLink* l = d.firstLink();
    // The target keeps the link it had before the assignment and takes over none of a's.
    d = a;
    EXPECT_EQ(d.firstLink(), l);
    EXPECT_EQ(a.numMembers(kLinkOffsetBase), 1);
    a.removeAllLinks();
    d.removeAllLinks();
}

TEST(ZuImpObjectLinks, DestroyingAnObjectRemovesItsLinksFromEveryOtherChain) {
    TestObject a(1), c(3);
    TestObject* b = new TestObject(2);
    ASSERT_EQ(a.createLink(*b, kLinkG1Junction), 1);
    ASSERT_EQ(b->createLink(c, kLinkOffsetBase), 1);
    ASSERT_EQ(a.createLink(c, kLinkG1Junction), 1);
    // b is the member of one link and the owner of another, so its destruction must unhook both
    // roles. Before it, a's chain reads "o3 o2 " and c's "m1 m2 "; only the link between a and c
    // remains.
    delete b;
    EXPECT_EQ(chainOf(a), "o3 ");
    EXPECT_EQ(chainOf(c), "m1 ");
    a.removeAllLinks();
}
