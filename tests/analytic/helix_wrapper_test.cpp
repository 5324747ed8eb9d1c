/*
 * Checks the public helix through its getters and, where those show too little, through the
 * implementation object beneath it. The tests build a helix, change it with chained setters and
 * compare the answers with numbers worked out by hand or with points the implementation evaluates.
 * The sampling tests ask for points, change the helix and ask again, because samples kept from the
 * first call must not outlive the change. The last test runs the same interface on a helix whose
 * allocation was made to fail.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WyArray.h"
#include "ZuHelix.h"
#include "ZuImpHelix.h"
#include "ZuImpInterval.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

// The cast is unchecked: h must hold an implementation, and it must be a helix. The result is
// mutable even for a const wrapper, which lets a test trim the interval behind the public
// interface.
ZuImpHelix& imp(const ZuHelix& h) {
    return *static_cast<ZuImpHelix*>(ZuImpEntity3d::impEntity3d(h));
}

} // namespace

TEST(ZuHelixWrapper, DefaultHelix) {
    const ZuHelix h;
    EXPECT_EQ(h.type(), Zu::kHelix);
    EXPECT_EQ(h.turns(), 1.0);
    EXPECT_EQ(h.height(), 1.0);
    EXPECT_EQ(h.startRadius(), 1.0);
    EXPECT_EQ(h.endRadius(), 1.0);
    EXPECT_TRUE(h.isCounterClockwise());
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
    EXPECT_TRUE(h.startVec().isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_TRUE(h.axisPoint().isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    EXPECT_EQ(h.turnHeight(), 1.0);
}

TEST(ZuHelixWrapper, ConstructionAndSetters) {
    ZuHelix h(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 2), ZuVector3d(0, 5, 1), 2, 3, 4, 2, false);
    EXPECT_FALSE(h.isCounterClockwise());
    // The given start vector (0, 5, 1) leans along the axis. Its axial part is dropped and the
    // rest scaled to unit length: (0, 5, 0) becomes (0, 1, 0).
    EXPECT_TRUE(h.startVec().isEqualTo(ZuVector3d(0, 1, 0), ZuTol()));
    EXPECT_EQ(h.turnHeight(), 2.0);
    h.setIsCounterClockwise(true).setStartRadius(-1).setEndRadius(5).setHeight(6);
    EXPECT_TRUE(h.isCounterClockwise());
    // The radius was set to -1 and is kept by magnitude.
    EXPECT_EQ(h.startRadius(), 1.0);
    EXPECT_EQ(h.endRadius(), 5.0);
    EXPECT_EQ(h.height(), 6.0);
    h.setAxisPoint(ZuPoint3d(0, 0, 1)).setAxisVec(ZuVector3d(0, 0, 3));
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(0, 0, 3), ZuTol()));
    h.setStartVec(ZuVector3d(2, 0, 0));
    EXPECT_TRUE(h.startVec().isEqualTo(ZuVector3d(2, 0, 0), ZuTol()));
    h.set(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1), 1, 1, 1, 1, true);
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_TRUE(h.startVec().isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
}

TEST(ZuHelixWrapper, TurnsOfATrimmedHelix) {
    ZuHelix h;
    // On the untrimmed helix the number is stored as given; the interval stays one turn long.
    h.setTurns(3);
    EXPECT_NEAR(h.turnHeight(), 1.0 / 3.0, 1e-15);
    // turns() measures the interval, not the stored number: pi out of 2 pi is 0.5, although 3 was
    // set before.
    imp(h).setInterval(ZuImpInterval(0, kPi), 1);
    EXPECT_NEAR(h.turns(), 0.5, 1e-15);
    h.setTurns(1);
    // The stored turns doubled: the stored height over them.
    EXPECT_NEAR(h.turnHeight(), 1.0 / 6.0, 1e-15);
    // setTurns leaves the interval alone, so the visible count is still a half even though 1 was
    // asked for.
    EXPECT_NEAR(h.turns(), 0.5, 1e-15);
    // normalize makes the visible half turn the whole helix.
    h.normalize();
    ZuImpInterval iv;
    imp(h).getInterval(iv, 0, 0);
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_NEAR(iv.upperBound(), kPi, 1e-15);
    EXPECT_NEAR(h.turns(), 0.5, 1e-15);
}

TEST(ZuHelixWrapper, ThreeWaysToSample) {
    const ZuHelix h;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    // Five samples include both ends, so they lie 2 pi / 4 = pi / 2 apart.
    h.getSamplePoints(5, points);
    ASSERT_EQ(points.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(points[i].isEqualTo(imp(h).evalPoint(i * kPi / 2), ZuTol())) << i;
    // The 0.5 is not a parameter step: the nine samples lie pi / 4, about 0.785, apart.
    h.getSamplePoints(0.0, kTwoPi, 0.5, points, params);
    ASSERT_EQ(points.length(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(params[i], i * kPi / 4, 1e-14) << i;
    h.getSamplePoints(0.0, kTwoPi, points, params, 4.0);
    // The arrays held nine entries from the call before, so a length of 5 also shows that they are
    // refilled and not appended to.
    ASSERT_EQ(params.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(params[i], i * kPi / 2, 1e-15) << i;
    // The curve root's count form, with its parameters, is still there.
    h.getSamplePoints(5, points, params);
    ASSERT_EQ(params.length(), 5);
    EXPECT_NEAR(params[4], kTwoPi, 1e-15);
}

// The samples kept for the curve follow a change of its radii.
TEST(ZuHelixWrapper, CachedSamplesFollowTheSetters) {
    ZuHelix h;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    h.getSamplePoints(0.0, kTwoPi, 0.01, points, params);
    ASSERT_GT(points.length(), 8);
    h.setStartRadius(2).setEndRadius(2);
    h.getSamplePoints(0.0, kTwoPi, 0.01, points, params);
    // Stops the test on too few samples, since the loop below would pass on an empty array without
    // checking anything.
    ASSERT_GT(points.length(), 8);
    for (int i = 0; i < points.length(); ++i)
        EXPECT_NEAR(std::hypot(points[i].x, points[i].y), 2.0, 1e-12) << i;
}

// Every setter of the helix: the samples the curve keeps are those of the changed helix, each
// on the curve as the formula places it.
TEST(ZuHelixWrapper, CachedSamplesFollowEverySetter) {
    struct Case {
        const char* name;
        void (*change)(ZuHelix&);
    };
    const Case cases[] = {
        {"axis point", [](ZuHelix& h) { h.setAxisPoint(ZuPoint3d(3, -1, 2)); }},
        {"axis", [](ZuHelix& h) { h.setAxisVec(ZuVector3d(0, 0, -1)); }},
        {"start", [](ZuHelix& h) { h.setStartVec(ZuVector3d(0, 1, 0)); }},
        {"sense", [](ZuHelix& h) { h.setIsCounterClockwise(false); }},
        {"height", [](ZuHelix& h) { h.setHeight(5); }},
        {"turns", [](ZuHelix& h) { h.setTurns(2); }},
        {"end radius", [](ZuHelix& h) { h.setEndRadius(3); }},
        {"set",
         [](ZuHelix& h) {
             h.set(ZuPoint3d(1, 1, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1), 2, 1, 3, 1, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuHelix h;
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        // This first call must come before the change; without it there would be no older samples
        // that could wrongly come back.
        h.getSamplePoints(0.0, kTwoPi, 0.01, points, params);
        ASSERT_GT(points.length(), 8);
        // Copied by value because the next call refills the array. A point inside the curve is
        // taken since the start point stays put under some changes, such as a new height.
        const ZuPoint3d before = points[points.length() / 3];
        c.change(h);
        h.getSamplePoints(0.0, kTwoPi, 0.01, points, params);
        ASSERT_GT(points.length(), 8);
        ASSERT_EQ(points.length(), params.length());
        for (int i = 0; i < points.length(); ++i)
            EXPECT_LT(points[i].distanceTo(imp(h).evalPoint(params[i])), 1e-12) << i;
        // Shows that the change really moved the curve, so the comparison above is not met by an
        // unchanged helix.
        EXPECT_GT(points[points.length() / 3].distanceTo(before), 1e-6);
    }
}

TEST(ZuHelixWrapper, EmptyHelix) {
    zutest::CountingHooks hooks;
    hooks.failAt(1);
    ZuHelix h;
    // A default helix has one turn; 0.0 is the answer without an implementation.
    EXPECT_EQ(h.turns(), 0.0);
    h.setTurns(2).setHeight(3).normalize();
    WyArray<ZuPoint3d> points;
    // The array starts with one point so that the length of 0 below proves it was cleared.
    points.append(ZuPoint3d(1, 1, 1));
    h.getSamplePoints(5, points);
    EXPECT_EQ(points.length(), 0);
}
