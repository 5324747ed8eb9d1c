/*
 * Checks 2D and 3D position objects at two levels: the public wrappers, and the ZuImpPosition3d
 * object that holds the data for both. The tests change or build a position through its wrapper,
 * then reach behind it with impOf to see the stored point and the signed entity code. A 2D
 * position is expected to be stored as a 3D point with z = 0 and to carry a negative code. Event
 * and allocation checks rely on helpers that keep logs or counts, so the order of set-up and
 * release inside those tests matters.
 */
#include <gtest/gtest.h>

#include "ZuContext.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuPosition2d.h"
#include "ZuPosition3d.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::HeardEvent;
using zutest::TestObject;

namespace {

// The cast is unchecked, so e must be a position. The reference points into e's own implementation
// and must not outlive it.
const ZuImpPosition3d& impOf(const ZuEntity3d& e) {
    return *static_cast<const ZuImpPosition3d*>(ZuImpEntity3d::impEntity3d(e));
}
// The 2D overload casts to the same 3D class, because one implementation type serves both
// dimensions.
const ZuImpPosition3d& impOf(const ZuEntity2d& e) {
    return *static_cast<const ZuImpPosition3d*>(ZuImpEntity3d::impEntity3d(e));
}

} // namespace

TEST(ZuPositions, ConstructorsStoreThePointAndTheCode) {
    ZuPosition2d p2(3, 4);
    EXPECT_TRUE(impOf(p2).point().isEqualTo(ZuPoint3d(3, 4, 0), ZuTol()));
    // The sign of the code carries the dimension: -4 here for the 2D position, 5 for the 3D ones
    // below.
    EXPECT_EQ(impOf(p2).entityType(), -4);
    EXPECT_EQ(p2.type(), Zu::kPosition2d);
    EXPECT_TRUE(p2.point2d().isEqualTo(ZuPoint2d(3, 4), ZuTol()));
    const ZuPoint2d asPoint = p2;
    EXPECT_EQ(asPoint.y, 4.0);

    const ZuPosition3d defaults[] = {ZuPosition3d(), ZuPosition3d(ZuPoint3d(1, 2, 3)),
                                     ZuPosition3d(1, 2, 3)};
    EXPECT_TRUE(defaults[0].point3d().isEqualTo(ZuPoint3d::kOrigin, ZuTol()));
    // Starts at 1 because element 0 is the default position at the origin, checked just above.
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(defaults[i].point3d().isEqualTo(ZuPoint3d(1, 2, 3), ZuTol()));
        EXPECT_EQ(defaults[i].type(), Zu::kPosition3d);
        EXPECT_EQ(impOf(defaults[i]).entityType(), 5);
        // The implementation's back pointer must name the array element itself, not some temporary
        // it was built from.
        EXPECT_EQ(impOf(defaults[i]).entity3d(0), &defaults[i]);
    }
    EXPECT_TRUE(ZuPosition2d().point2d().isEqualTo(ZuPoint2d(), ZuTol()));
    EXPECT_TRUE(ZuPosition2d(ZuPoint2d(5, 6)).point2d().isEqualTo(ZuPoint2d(5, 6), ZuTol()));
    const ZuPoint3d asPoint3 = defaults[2];
    EXPECT_EQ(asPoint3.z, 3.0);
}

TEST(ZuPositions, KindsAnswerForEachLevel) {
    const ZuImpPosition3d p3(1, 1, 1);
    ZuPosition2d p2;
    const ZuImpPosition3d& i2 = impOf(p2);
    struct Row {
        const ZuImpPosition3d* imp;
        Zu::EntityId id;
        int flag;
        int expected;
    };
    // Flag 0 asks about the implementation, which is 3D for both objects; flag 1 asks about the
    // public kind. So i2 answers 1 to kPosition3d with flag 0, but 0 with flag 1.
    const Row rows[] = {
        {&p3, Zu::kPosition3d, 0, 1}, {&p3, Zu::kPointEnt3d, 0, 1}, {&p3, Zu::kEntity3d, 0, 1},
        {&p3, Zu::kImpObject, 0, 1},  {&p3, Zu::kPosition3d, 1, 1}, {&p3, Zu::kPointEnt3d, 1, 1},
        {&p3, Zu::kPosition2d, 1, 0}, {&p3, Zu::kCurve3d, 0, 0},    {&i2, Zu::kPosition2d, 1, 1},
        {&i2, Zu::kPointEnt2d, 1, 1}, {&i2, Zu::kEntity2d, 1, 1},   {&i2, Zu::kPosition3d, 1, 0},
        {&i2, Zu::kPointEnt3d, 1, 0}, {&i2, Zu::kPosition3d, 0, 1}, {&i2, Zu::kPointEnt3d, 0, 1},
        {&i2, Zu::kImpObject, 1, 1},
    };
    // Both sides are reduced to true or false, so any nonzero answer counts as yes.
    for (const Row& r : rows)
        EXPECT_EQ(r.imp->isKindOf(r.id, r.flag) != 0, r.expected != 0)
            << (r.imp == &p3 ? "3d " : "2d ") << r.id << " " << r.flag;
    EXPECT_EQ(p3.type(0), Zu::kPosition3d);
    EXPECT_EQ(i2.type(0), Zu::kPosition3d);
    EXPECT_EQ(i2.type(1), Zu::kPosition2d);
    EXPECT_EQ(p2.isKindOf(Zu::kPosition2d), 1);
    EXPECT_EQ(p2.isKindOf(Zu::kPosition3d), 0);
}

TEST(ZuPositions, EqualityNeedsTheSameKindAndPoint) {
    // b lies 1e-11 from a and must still compare equal; c lies 0.1 away and must not.
    const ZuPosition3d a(1, 2, 3), b(1, 2, 3 + 1e-11), c(1, 2, 3.1);
    const ZuPosition2d a2(1, 2), b2(1, 2);
    ZuPosition3d flat(1, 2, 0);
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(a != c, 1);
    EXPECT_EQ(a2 == b2, 1);
    // Positions at one point, one 2D and one 3D, are not equal: their kinds differ.
    EXPECT_EQ(impOf(a2).isEqualTo(impOf(flat), ZuContext::gTol), 0);
    // Asked in both directions, since each side runs the test from its own kind.
    EXPECT_EQ(impOf(flat).isEqualTo(impOf(a2), ZuContext::gTol), 0);
    // Another kind with the same public code is not a position.
    zutest::TestEntity other(ZuPoint3d(1, 2, 3), Zu::kPosition3d);
    EXPECT_EQ(impOf(a).isEqualTo(other, ZuContext::gTol), 0);
    // isOn agrees with equality of the point.
    for (const ZuPoint3d& q : {ZuPoint3d(1, 2, 3 + 5e-11), ZuPoint3d(1, 2, 3 + 2e-10)})
        EXPECT_EQ(a.isOn(q, ZuContext::gTol), q.isEqualTo(a.point3d(), ZuContext::gTol) ? 1 : 0);
    // The qualified name calls the base class's isOn directly, bypassing any override in the
    // position class.
    EXPECT_EQ(impOf(a).ZuImpPointEnt3d::isOn(ZuPoint3d(1, 2, 3), ZuTol()), 1);
}

TEST(ZuPositions, ChangesSendTheirEventsToLinkedObjects) {
    // The log is shared by all TestObject instances, so entries from earlier tests would spoil the
    // exact comparison at the end.
    TestObject::clearLogs();
    ZuPosition3d p(1, 1, 1);
    ZuImpPosition3d& imp = const_cast<ZuImpPosition3d&>(impOf(p));
    TestObject spy(9);
    ASSERT_EQ(spy.createLink(imp, kLinkOffsetBase), 1);

    p.set(2, 2, 2);
    p.set(ZuPoint3d(3, 3, 3));
    imp.translateBy(ZuVector3d(1, 2, 3));
    EXPECT_TRUE(p.point3d().isEqualTo(ZuPoint3d(4, 5, 6), ZuTol()));
    imp.transformBy(ZuMatrix3d::scaling(2.0, ZuPoint3d()));
    EXPECT_TRUE(p.point3d().isEqualTo(ZuPoint3d(8, 10, 12), ZuTol()));
    ZuImpPosition3d other(7, 7, 7);
    // Assignment takes over the point and notifies the linked spy, but must keep imp's back
    // pointer to p.
    imp = other;
    EXPECT_TRUE(p.point3d().isEqualTo(ZuPoint3d(7, 7, 7), ZuTol()));
    EXPECT_EQ(imp.entity3d(0), &p); // assignment leaves the public object alone
    // One event per change, in call order: two sets give 'm', the translation and the scaling give
    // 't', the assignment gives 'm'.
    EXPECT_EQ(
        TestObject::heard(),
        (std::vector<HeardEvent>{{9, 'm', 0}, {9, 'm', 0}, {9, 't', 0}, {9, 't', 0}, {9, 'm', 0}}));
    // Unlinks while both spy and p are still alive.
    spy.removeAllLinks();
}

TEST(ZuPositions, TransformationsThroughTheWrappers) {
    ZuPosition3d origin;
    origin.translateBy(ZuVector3d(1, 2, 3));
    EXPECT_TRUE(origin.point3d().isEqualTo(ZuPoint3d(1, 2, 3), ZuTol()));
    ZuPosition3d one(1, 1, 1);
    one.transformBy(ZuMatrix3d::scaling(2.0, ZuPoint3d()));
    EXPECT_TRUE(one.point3d().isEqualTo(ZuPoint3d(2, 2, 2), ZuTol()));
    // A quarter turn about z sends (x, y) to (-y, x), so (2, 2, 2) becomes (-2, 2, 2).
    one.rotateBy(M_PI / 2, ZuVector3d(0, 0, 1), ZuPoint3d());
    EXPECT_TRUE(one.point3d().isEqualTo(ZuPoint3d(-2, 2, 2), ZuTol()));
    // Scaling about (0, 0, 2) halves x and y, while z already equals the centre's and stays 2.
    one.scaleBy(0.5, ZuPoint3d(0, 0, 2));
    EXPECT_TRUE(one.point3d().isEqualTo(ZuPoint3d(-1, 1, 2), ZuTol()));

    ZuPosition2d p(1, 0);
    p.rotateBy(M_PI / 2, ZuPoint2d());
    EXPECT_TRUE(p.point2d().isEqualTo(ZuPoint2d(0, 1), ZuTol()));
    // Compared exactly: a 2D operation must not lift the stored point off the plane.
    EXPECT_EQ(impOf(p).point().z, 0.0);
    p.translateBy(ZuVector2d(1, 1));
    // The move gives (1, 2); doubling its offset (0, 1) from (1, 1) gives (1, 3).
    p.scaleBy(2, ZuPoint2d(1, 1));
    EXPECT_TRUE(p.point2d().isEqualTo(ZuPoint2d(1, 3), ZuTol()));
    ZuMatrix2d m = ZuMatrix2d::translation(ZuVector2d(-1, -3));
    p.transformBy(m);
    EXPECT_TRUE(p.point2d().isEqualTo(ZuPoint2d(), ZuTol()));
    p.set(5, 6);
    EXPECT_TRUE(p.point2d().isEqualTo(ZuPoint2d(5, 6), ZuTol()));
    p.set(ZuPoint2d(7, 8));
    EXPECT_EQ(impOf(p).point().z, 0.0);
    EXPECT_EQ(p.isOn(ZuPoint2d(7, 8), ZuTol()), 1);
}

TEST(ZuPositions, CopiesAndAssignmentOwnTheirOwnImplementations) {
    // Declared outside the inner block, so that every object made there is gone before live() is
    // read.
    CountingHooks hooks;
    {
        ZuPosition2d a(1, 2);
        ZuPosition2d b(a);
        EXPECT_NE(&impOf(a), &impOf(b));
        EXPECT_EQ(impOf(b).entityType(), -4);
        ZuPosition2d c;
        c = a;
        EXPECT_EQ(impOf(c).entityType(), -4);
        EXPECT_TRUE(c.point2d().isEqualTo(ZuPoint2d(1, 2), ZuTol()));
        ZuEntity2d* d = a.copy();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type(), Zu::kPosition2d);
        delete d;
        // Copying the implementation alone keeps the 2D code but has no public owner, so the test
        // must release it itself.
        ZuImpObject* raw = impOf(a).copy();
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(static_cast<ZuImpPosition3d*>(raw)->entityType(), -4);
        EXPECT_EQ(static_cast<ZuImpPosition3d*>(raw)->entity2d(0), nullptr);
        EXPECT_EQ(raw->deleteIfNotUsed(), 1);
    }
    EXPECT_EQ(hooks.live(), 0);
    // copy() of the implementation reports a refused block with null.
    const ZuImpPosition3d imp(1, 2, 3);
    // Armed only after imp is built, so the refusal falls on the allocation made by copy().
    hooks.failAt(1);
    EXPECT_EQ(imp.copy(), nullptr);
}
