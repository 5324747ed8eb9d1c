// Crossings of lines, rays and segments with one another, with planes and with other curves,
// against points built to lie on both; the stretches collinear pieces share; crossings seen
// along a direction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using zutest::near;

namespace {

// Fed into base points, directions, the view direction and the tolerance. Comparisons with it are
// false, so a rejection written as "distance > tolerance" would let it through; the tests expect
// such input to meet nothing.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Default tolerance shared by the tests. The cases below rely on points 5e-11 apart counting as
// equal, and on points 1e-9 apart counting as distinct.
const ZuTol kTol;

// A 2D-backed entity: the negated code of its 2D twin.
ZuImpLinearEnt3d as2d(ZuImpLinearEnt3d e) {
    // The argument came in by value, so the recoding touches a copy and the caller's entity keeps
    // its 3D code. The geometry is not changed here, so callers pass entities already lying at z =
    // 0 when they mean a plane figure.
    e.setEntity2d(nullptr, static_cast<Zu::EntityId>(e.type(1) - 1));
    return e;
}

} // namespace

TEST(LinearIntersectTest, CarriersThroughAKnownPointMeetThere) {
    // Pairs of lines through X at angles from a right angle down to a micro-radian, in the XY
    // plane and turned into space; the base points sit away from X.
    const ZuPoint3d xs[] = {{0, 0, 0}, {1.5, -2.25, 0}, {300, 400, 0}};
    // The smallest angle sets the accuracy that can be asked for. Rounding of about 1e-16 in the
    // data moves the crossing along the lines by that amount over the sine of the angle, so at
    // 1e-6 about 1e-10 is lost, still below the 1e-9 allowed.
    const double angles[] = {zutest::kPi / 2, zutest::kPi / 6, zutest::kPi / 180, 1e-6};
    // The axis is oblique and passes through (1, 0, -1), not through the origin, so the turn moves
    // base points as well as directions and leaves no coordinate conveniently zero.
    const ZuMatrix3d tilt = ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 3), ZuPoint3d(1, 0, -1));
    for (const ZuPoint3d& x : xs) {
        for (double a : angles) {
            for (int spatial = 0; spatial < 2; ++spatial) {
                const ZuVector3d d1(std::cos(0.3), std::sin(0.3), 0);
                const ZuVector3d d2(std::cos(0.3 + a), std::sin(0.3 + a), 0);
                // Neither direction has unit length, and the two meet X at quite different
                // parameters: e1 at 2/3, since 2 = 3 * 2/3, and e2 at 10, since its direction runs
                // back towards X with length 0.5. A method that took the direction for a unit
                // vector would miss X.
                ZuImpLinearEnt3d e1(x - 2.0 * d1, 3.0 * d1, 0, 0);
                ZuImpLinearEnt3d e2(x + 5.0 * d2, -0.5 * d2, 0, 0);
                ZuPoint3d expected = x;
                if (spatial) {
                    // Both carriers and the expected point must go through the same transform, or
                    // the comparison would be between two different places.
                    e1.transformBy(tilt);
                    e2.transformBy(tilt);
                    expected.transformBy(tilt);
                }
                // Allowed error grows with the distance from the origin, as rounding does. For X =
                // (300, 400, 0) the length is 500, so the scale is 501 and the tolerance about
                // 5e-7.
                const double scale = 1.0 + x.asVector().length();
                ZuTol tol;
                tol.setEqualPoint(1e-9 * scale);
                ZuPoint3d p;
                ASSERT_EQ(e1.intersectNonParallel(e2, p, tol), 1) << a << " " << spatial;
                EXPECT_TRUE(near(p, expected, 1e-9 * scale)) << a << " " << spatial;
                // Asked the other way round, the roles of the receiver and the argument change,
                // but the crossing must be the same one.
                ASSERT_EQ(e2.intersectNonParallel(e1, p, tol), 1) << a << " " << spatial;
                EXPECT_TRUE(near(p, expected, 1e-9 * scale)) << a << " " << spatial;
            }
        }
    }
}

TEST(LinearIntersectTest, BoundsAndSkewCarriersDecide) {
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    // Each case gives the count and the point that is written whether or not the count is 1. For
    // the skew pair the closest points are (1, 0, 0) on the x axis and (1, 0, 1) on the other
    // line, and the one expected is that of the argument.
    const struct {
        const char* name;
        ZuImpLinearEnt3d other;
        int found;
        ZuPoint3d point;
    } cases[] = {
        {"crossing line",
         ZuImpLinearEnt3d(ZuPoint3d(1, -1, 0), ZuVector3d(0, 1, 0), 0, 0),
         1,
         {1, 0, 0}},
        // The candidate is still written when it lies outside the bounds.
        {"segment short of it",
         ZuImpLinearEnt3d(ZuPoint3d(1, 1, 0), ZuPoint3d(1, 2, 0), 1, 1),
         0,
         {1, 0, 0}},
        {"ray towards it",
         ZuImpLinearEnt3d(ZuPoint3d(1, 1, 0), ZuVector3d(0, -3, 0), 1, 0),
         1,
         {1, 0, 0}},
        {"ray away from it",
         ZuImpLinearEnt3d(ZuPoint3d(1, 1, 0), ZuVector3d(0, 3, 0), 1, 0),
         0,
         {1, 0, 0}},
        // A segment ending just short of the line, within tolerance, still meets it.
        {"end within tolerance",
         ZuImpLinearEnt3d(ZuPoint3d(1, 1, 0), ZuPoint3d(1, 0.5 * kTol.equalPoint(), 0), 1, 1),
         1,
         {1, 0, 0}},
        {"skew at distance 1",
         ZuImpLinearEnt3d(ZuPoint3d(1, -1, 1), ZuVector3d(0, 1, 0), 0, 0),
         0,
         {1, 0, 1}},
    };
    for (const auto& c : cases) {
        // Starting far from the expected points shows that the call writes the point even when it
        // returns 0; a point left alone would fail the next check.
        ZuPoint3d p(9, 9, 9);
        EXPECT_EQ(x.intersectNonParallel(c.other, p, kTol), c.found) << c.name;
        // The bound of 1e-12 is tighter than the point tolerance on purpose: for the segment
        // ending just short of the line it tells the crossing of the carriers, at y = 0, from the
        // segment's own end a little above it.
        EXPECT_TRUE(near(p, c.point, 1e-12)) << c.name;
    }
}

TEST(LinearIntersectTest, RandomSegmentsCrossWhereBothParametersAreInside) {
    // Two segments built through one point X at known parameters: they cross exactly when
    // both parameters lie in [0, 1].
    std::mt19937 rng(103);
    // Half of the range of t lies in [0, 1], so about a quarter of the pairs cross and the rest
    // miss by the bounds of one segment or both. The fixed seed makes a failing index repeatable.
    std::uniform_real_distribution<double> u(-4.0, 4.0), t(-0.5, 1.5);
    for (int i = 0; i < 500; ++i) {
        const bool flat = i % 2 == 0;
        // Even turns keep z at 0 and give plane pairs, odd turns give pairs in space, so both
        // kinds go through the same checks.
        auto vec = [&]() { return ZuVector3d(u(rng), u(rng), flat ? 0.0 : u(rng)); };
        const ZuPoint3d x = ZuPoint3d::kOrigin + vec();
        const ZuVector3d d1 = vec(), d2 = vec();
        // The length of the cross product is |d1| |d2| times the sine of the angle. Pairs with a
        // sine below 1e-3 are dropped, because the error of the crossing grows with the inverse of
        // the sine and the 1e-11 asked for below could not be held.
        if (d1.crossProduct(d2).length() < 1e-3 * d1.length() * d2.length())
            continue;
        const double t1 = t(rng), t2 = t(rng);
        // Stepping back by t1 * d1 puts X at parameter t1 of the segment. With t1 = 0.25 the base
        // lies a quarter of d1 before X and X is inside; with t1 = 1.2 the segment ends before
        // reaching X.
        const ZuImpLinearEnt3d s1(x - t1 * d1, d1, 1, 1), s2(x - t2 * d2, d2, 1, 1);
        const int inside = t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1;
        ZuPoint3d p;
        EXPECT_EQ(s1.intersectNonParallel(s2, p, kTol), inside) << i;
        // Checked for the misses too: the crossing of the carriers is written even when the bounds
        // of a segment reject it.
        EXPECT_TRUE(near(p, x, 1e-11)) << i;
        // Lifted off the crossing by 1e-6 the spatial pairs are skew and never meet.
        if (!flat) {
            // The shift is perpendicular to both directions, so it becomes the whole distance
            // between the two carriers: 1e-6 * |d1 x d2|. Moving along either direction would only
            // slide the crossing.
            const ZuImpLinearEnt3d lifted(x - t2 * d2 + 1e-6 * d1.crossProduct(d2), d2, 1, 1);
            EXPECT_EQ(s1.intersectNonParallel(lifted, p, kTol), 0) << i;
        }
    }
}

TEST(LinearIntersectTest, AZeroDirectionMeetsWhereItsPointLies) {
    const ZuImpLinearEnt3d xAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0));
    // With both bounds set and a zero direction the entity is the single point (1, 0, 0), and its
    // parameter says nothing about position. The method has to decide by distance, since no cross
    // product can be formed with it.
    const ZuImpLinearEnt3d onAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 0), 1, 1));
    const ZuImpLinearEnt3d offAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 0), 1, 1));
    ZuPoint3d p;
    EXPECT_EQ(onAxis.intersectNonParallel(xAxis, p, kTol), 1);
    // The zero allowance asks for the point itself, with no rounding from a quotient or a
    // projection.
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0), 0.0));
    EXPECT_EQ(xAxis.intersectNonParallel(onAxis, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0), 0.0));
    // Off the axis: no crossing, and never a point that is no number.
    EXPECT_EQ(offAxis.intersectNonParallel(xAxis, p, kTol), 0);
    // The value of the point is left open when nothing is found. What is required is that no
    // division by the zero length has leaked into it, as 0/0 would give a NaN and 1/0 an infinity.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(xAxis.intersectNonParallel(offAxis, p, kTol), 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Two points meet when they coincide.
    EXPECT_EQ(onAxis.intersectNonParallel(onAxis, p, kTol), 1);
    EXPECT_EQ(onAxis.intersectNonParallel(offAxis, p, kTol), 0);

    // Directions zero only within the tolerance (|D| <= 1e-12) are points as well: every
    // parameter of theirs is 0, and no quotient by |D| or D.D reaches a result. The 2D-backed
    // and the 3D forms alike.
    const ZuVector3d tiny[] = {
        {0, 0, 0}, {1e-12, 0, 0}, {0, -6e-13, 8e-13}, {3e-13, 4e-13, 0}, {-7e-13, 0, 7e-13}};
    for (const ZuVector3d& d : tiny) {
        for (int flat = 0; flat < 2; ++flat) {
            const auto form = [&](ZuImpLinearEnt3d e) { return flat ? as2d(e) : e; };
            const ZuImpLinearEnt3d axis =
                form(ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0));
            const ZuImpLinearEnt3d a = form(ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), d, 1, 1));
            // 5e-11 away along x: within the point tolerance of a.
            const ZuImpLinearEnt3d b = form(ZuImpLinearEnt3d(ZuPoint3d(5e-11, 0, 0), d, 1, 1));
            // Together with b this brackets the point tolerance: 5e-11 from a must meet it and
            // 1e-9 must not.
            const ZuImpLinearEnt3d far = form(ZuImpLinearEnt3d(ZuPoint3d(1e-9, 0, 0), d, 1, 1));
            const ZuImpLinearEnt3d at1 = form(ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), d, 1, 1));
            // Level with at1 along the axis but 1e-6 to the side, so its projection on the axis is
            // good and only the distance can reject it.
            const ZuImpLinearEnt3d off = form(ZuImpLinearEnt3d(ZuPoint3d(1, 1e-6, 0), d, 1, 1));
            std::ostringstream name;
            name << "D (" << d.x << ", " << d.y << ", " << d.z << ")" << (flat ? " 2D" : "");
            EXPECT_EQ(a.paramOf(ZuPoint3d(1, 0, 0), kTol), 0.0) << name.str();
            EXPECT_EQ(a.paramOf(ZuPoint3d(-3, 2, 1), kTol), 0.0) << name.str();
            // No step in the parameter can cover a length of 1 here, so the starting parameter
            // comes back: 0 from 0, and 0.25 from 0.25 below, whichever value the third argument
            // has.
            EXPECT_EQ(a.paramAtLength(0.0, 1.0, 1, 1e-9), 0.0) << name.str();
            EXPECT_EQ(a.paramAtLength(0.25, 1.0, 0, 1e-9), 0.25) << name.str();
            // A starting value other than 0 shows that isOn writes the parameter itself.
            double t = 7;
            EXPECT_EQ(b.isOn(ZuPoint3d(0, 0, 0), t, kTol), 1) << name.str();
            EXPECT_EQ(t, 0.0) << name.str();
            // Points within the point tolerance meet, each at its parameter 0 (inside [0, 1]).
            for (const ZuImpLinearEnt3d* other : {&b, &at1}) {
                const ZuImpLinearEnt3d& first = other == &b ? a : axis;
                // The first curve's parameter differs between the pairings: 0 on the point a, but
                // 1 on the axis, whose direction has unit length and which passes (1, 0, 0) at 1.
                const double expect1 = other == &b ? 0.0 : 1.0;
                ZuCurveIntData r;
                ASSERT_EQ(first.intersectWith(*other, ZuVector3d(0, 0, 1), r, kTol), 1)
                    << name.str();
                ASSERT_EQ(r.numIntPoints(), 1) << name.str();
                double t1 = 9, t2 = 9;
                r.getIntParams(0, t1, t2);
                EXPECT_EQ(t1, expect1) << name.str();
                EXPECT_EQ(t2, 0.0) << name.str();
                ZuCurveIntData back;
                // With the curves exchanged the parameters must change places too: the first value
                // now belongs to the point-like piece and is 0.
                ASSERT_EQ(other->intersectWith(first, ZuVector3d(0, 0, 1), back, kTol), 1)
                    << name.str();
                ASSERT_EQ(back.numIntPoints(), 1) << name.str();
                back.getIntParams(0, t1, t2);
                EXPECT_EQ(t1, 0.0) << name.str();
                EXPECT_EQ(t2, expect1) << name.str();
            }
            // Apart by more than the tolerance, or off the axis: nothing.
            ZuCurveIntData r;
            // No count and no recorded point: a caller that reads the result object without
            // looking at the return value must find nothing either.
            EXPECT_EQ(a.intersectWith(far, ZuVector3d(0, 0, 1), r, kTol), 0) << name.str();
            EXPECT_EQ(r.numIntPoints(), 0) << name.str();
            EXPECT_EQ(off.intersectWith(axis, ZuVector3d(0, 0, 1), r, kTol), 0) << name.str();
            EXPECT_EQ(axis.intersectWith(off, ZuVector3d(0, 0, 1), r, kTol), 0) << name.str();
            // The closest pair records each point at a parameter of its own range.
            ZuImpPointOnCurve3d onA(a), onAxis1(axis);
            // The point-like piece gives its parameter 0 and the axis gives 1, where it passes (1,
            // 0, 0). Had the tiny direction been divided by, the first would lie far outside [0,
            // 1].
            at1.getClosestPointTo(axis, onA, onAxis1, kTol);
            EXPECT_EQ(onA.parameter(), 0.0) << name.str();
            EXPECT_NEAR(onAxis1.parameter(), 1.0, 1e-15) << name.str();
        }
    }

    // A point whose range leaves 0 out is met at the parameter of its range nearest 0.
    for (const ZuVector3d& d : tiny) {
        ZuImpLinearEnt3d late(ZuPoint3d(1, 0, 0), d, 1, 1);
        // The range [2, 5] leaves out the usual answer 0, so the value moves to the nearest bound,
        // 2. The entity is still one place, (1, 0, 0), over the whole range.
        late.setInterval(ZuImpInterval(2.0, 5.0), 0);
        const ZuImpLinearEnt3d axis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
        // The distant point makes no difference, because on a point-like piece the parameter does
        // not depend on what is asked for.
        EXPECT_EQ(late.paramOf(ZuPoint3d(4, 4, 4), kTol), 2.0);
        ZuCurveIntData r;
        ASSERT_EQ(axis.intersectWith(late, ZuVector3d(0, 0, 1), r, kTol), 1);
        double t1 = 9, t2 = 9;
        r.getIntParams(0, t1, t2);
        EXPECT_EQ(t1, 1.0);
        EXPECT_EQ(t2, 2.0);
    }

    // Beyond the tolerance a short direction is a direction: the quotients stand.
    const ZuImpLinearEnt3d shortSeg(ZuPoint3d(0, 0, 0), ZuVector3d(1e-11, 0, 0), 1, 1);
    EXPECT_DOUBLE_EQ(shortSeg.paramOf(ZuPoint3d(1, 0, 0), kTol), 1e11);
    EXPECT_DOUBLE_EQ(shortSeg.paramAtLength(0.0, 1.0, 1, 1e-9), 1e11);
}

TEST(LinearIntersectTest, ExactlyParallelAndNaNCarriersMeetNothing) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    // Opposite sense and another length, so parallelism has to be found from the cross product and
    // not by comparing directions.
    const ZuImpLinearEnt3d b(ZuPoint3d(0, 1, 0), ZuVector3d(-2, 0, 0), 0, 0);
    const ZuImpLinearEnt3d nan(ZuPoint3d(kNaN, 0, 0), ZuVector3d(0, 1, 0), 0, 0);
    const ZuImpLinearEnt3d nanDir(ZuPoint3d(1, 0, 0), ZuVector3d(kNaN, 1, 0), 0, 0);
    ZuPoint3d p(3, 3, 3);
    EXPECT_EQ(a.intersectNonParallel(b, p, kTol), 0);
    // Parallel carriers have no candidate point, so the caller's value stays as it was. This
    // differs from a miss by bounds or by skewness, which also returns 0 but does write the point.
    EXPECT_TRUE(near(p, ZuPoint3d(3, 3, 3), 0.0));
    // The bad entity is tried as receiver and as argument, with the NaN in the base point and then
    // in the direction, since these enter the calculation by different ways. The point is not
    // checked after these calls.
    EXPECT_EQ(a.intersectNonParallel(nan, p, kTol), 0);
    EXPECT_EQ(nan.intersectNonParallel(a, p, kTol), 0);
    EXPECT_EQ(a.intersectNonParallel(nanDir, p, kTol), 0);
    EXPECT_EQ(nanDir.intersectNonParallel(a, p, kTol), 0);
}

TEST(LinearIntersectTest, CrossingsTakeNoBlocks) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 1, 2), 1, 1);
    const ZuImpLinearEnt3d b(ZuPoint3d(4, 0, 0), ZuPoint3d(0, 1, 2), 1, 1);
    // Created after the entities, so the count covers the intersection and not the building of its
    // operands.
    zutest::CountingHooks hooks;
    ZuPoint3d p;
    EXPECT_EQ(a.intersectNonParallel(b, p, kTol), 1);
    // Both segments pass (2, 0.5, 1) at their middle, so the call takes the full path through a
    // crossing in space and both bounds tests before the count of blocks is read.
    EXPECT_TRUE(near(p, ZuPoint3d(2, 0.5, 1)));
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(LinearIntersectTest, PlanesThroughTheEntity) {
    // The default plane serves as z = 0, as the expected points show.
    const ZuImpPlanarEnt xy;
    // The second segment runs from z = 1 to z = 3 and its carrier reaches the plane at parameter
    // -0.5: the count is 0 but the point is still written. In the third z falls from 3 to -1, so
    // the parameter is 3/4 and the point (1 + 1.5, 2 + 1.5, 0).
    const struct {
        ZuImpLinearEnt3d e;
        int found;
        ZuPoint3d p;
    } cases[] = {
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 2), 0, 0), 1, {0, 0, 0}},
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 1), ZuPoint3d(0, 0, 3), 1, 1), 0, {0, 0, 0}},
        {ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuPoint3d(3, 4, -1), 1, 1), 1, {2.5, 3.5, 0}},
    };
    for (const auto& c : cases) {
        ZuPoint3d p(9, 9, 9);
        EXPECT_EQ(c.e.intersectWithPlane(xy, p, kTol), c.found);
        EXPECT_TRUE(near(p, c.p));
    }
    // Parallel to the plane: nothing, and the point is left alone.
    const ZuImpLinearEnt3d along(ZuPoint3d(0, 0, 1), ZuVector3d(1, 1, 0), 0, 0);
    ZuPoint3d p(9, 9, 9);
    EXPECT_EQ(along.intersectWithPlane(xy, p, kTol), 0);
    EXPECT_TRUE(near(p, ZuPoint3d(9, 9, 9), 0.0));
}

// ---------------------------------------------------------------------------------------------
// The point where two straight curves meet

namespace {

// Both bounds are set, so the piece runs from a at parameter 0 to b at parameter 1 and its speed
// is the distance between them. The parameters expected below rest on this.
ZuImpLinearEnt3d seg(const ZuPoint3d& a, const ZuPoint3d& b) {
    return ZuImpLinearEnt3d(a, b, 1, 1);
}

// No bound is set, and d keeps its length, so one unit of parameter covers |d|.
ZuImpLinearEnt3d line(const ZuPoint3d& p, const ZuVector3d& d) {
    return ZuImpLinearEnt3d(p, d, 0, 0);
}

} // namespace

// Unlike intersectNonParallel, the call tested here also answers for parallel and collinear
// carriers. Of these only a contact at ends counts, since a shared stretch has no single point to
// return.
TEST(LinearIntersectTest, StraightCurvesMeetAtOnePointOrNone) {
    const ZuImpLinearEnt3d x = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    // Where the count is 0 the point is empty and is not compared. In the collinear cases the
    // answer depends on the bounds alone: [0, 1] and [1, 3] touch at 1, [0, 2] and [1, 3] share a
    // stretch, [0, 1] and [2, 3] are apart.
    const struct {
        const char* name;
        ZuImpLinearEnt3d a, b;
        int found;
        ZuPoint3d point;
    } cases[] = {
        {"crossing lines", x, line(ZuPoint3d(1, -1, 0), ZuVector3d(0, 1, 0)), 1, {1, 0, 0}},
        {"segment short of the line", x, seg(ZuPoint3d(1, 1, 0), ZuPoint3d(1, 2, 0)), 0, {}},
        {"skew at distance 1", x, line(ZuPoint3d(1, -1, 1), ZuVector3d(0, 1, 0)), 0, {}},
        {"parallel lines", x, line(ZuPoint3d(0, 1, 0), ZuVector3d(-2, 0, 0)), 0, {}},
        {"parallel in space",
         line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 3)),
         line(ZuPoint3d(1, 0, 0), ZuVector3d(2, 4, 6)),
         0,
         {}},
        // Collinear pieces: only an end-to-end contact is a point of their meeting.
        {"end to end",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0)),
         1,
         {1, 0, 0}},
        {"end to end, opposite senses",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(3, 0, 0), ZuPoint3d(1, 0, 0)),
         1,
         {1, 0, 0}},
        {"start to start in space",
         seg(ZuPoint3d(1, 1, 1), ZuPoint3d(2, 3, 4)),
         seg(ZuPoint3d(1, 1, 1), ZuPoint3d(0, -1, -2)),
         1,
         {1, 1, 1}},
        {"sharing a stretch",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0)),
         0,
         {}},
        {"one inside the other",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0)),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)),
         0,
         {}},
        {"collinear and apart",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(2, 0, 0), ZuPoint3d(3, 0, 0)),
         0,
         {}},
        {"a ray ending on a segment's start",
         ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(-1, 0, 0), 1, 0),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(5, 0, 0)),
         1,
         {1, 0, 0}},
        // Points: a zero direction meets the other where it lies on it, also another point.
        {"point on a segment",
         ZuImpLinearEnt3d(ZuPoint3d(0.5, 0, 0), ZuVector3d(0, 0, 0), 1, 1),
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         1,
         {0.5, 0, 0}},
        {"point off a segment",
         ZuImpLinearEnt3d(ZuPoint3d(0.5, 1, 0), ZuVector3d(0, 0, 0), 1, 1),
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         0,
         {}},
        {"two equal points",
         ZuImpLinearEnt3d(ZuPoint3d(2, 2, 2), ZuVector3d(0, 0, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(2, 2, 2), ZuVector3d(0, 0, 0), 0, 0),
         1,
         {2, 2, 2}},
        {"two points apart",
         ZuImpLinearEnt3d(ZuPoint3d(2, 2, 2), ZuVector3d(0, 0, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(2, 2, 3), ZuVector3d(0, 0, 0), 1, 1),
         0,
         {}},
    };
    for (const auto& c : cases) {
        // The second turn exchanges the operands: neither the count nor the point may depend on
        // which curve is asked, also when one of them is a point.
        for (int swap = 0; swap < 2; ++swap) {
            const ZuImpLinearEnt3d& a = swap ? c.b : c.a;
            const ZuImpLinearEnt3d& b = swap ? c.a : c.b;
            ZuPoint3d p(9, 9, 9);
            EXPECT_EQ(a.intersectWithLine(b, p, kTol), c.found) << c.name << " " << swap;
            if (c.found) {
                EXPECT_TRUE(near(p, c.point)) << c.name << " " << swap;
            }
        }
    }
}

TEST(LinearIntersectTest, BadStraightCurvesMeetNothing) {
    const ZuImpLinearEnt3d x = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    // The NaN sits in the base point, in the whole direction, in one coordinate of the direction
    // that would otherwise be along the x axis, and in an end point from which the direction is
    // derived.
    const ZuImpLinearEnt3d bad[] = {
        line(ZuPoint3d(kNaN, 0, 0), ZuVector3d(0, 1, 0)),
        line(ZuPoint3d(0, 0, 0), ZuVector3d(kNaN, kNaN, kNaN)),
        line(ZuPoint3d(0, 0, 0), ZuVector3d(kNaN, 0, 0)),
        seg(ZuPoint3d(kNaN, 0, 0), ZuPoint3d(1, 0, 0)),
    };
    for (const auto& b : bad) {
        ZuPoint3d p;
        EXPECT_EQ(x.intersectWithLine(b, p, kTol), 0);
        EXPECT_EQ(b.intersectWithLine(x, p, kTol), 0);
        ZuCurveIntData r;
        EXPECT_EQ(x.intersectWith(b, ZuVector3d(0, 0, 1), r, kTol), 0);
        // Neither count can be negative, so a zero sum says that both points and overlaps are
        // missing.
        EXPECT_EQ(r.numIntPoints() + r.numOverlap(), 0);
    }
    // A tolerance that cannot serve finds nothing.
    ZuTol loose;
    // The lines x and y do cross at the origin, so it is the tolerance alone that makes both calls
    // find nothing.
    loose.setEqualPoint(kNaN);
    const ZuImpLinearEnt3d y = line(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0));
    ZuPoint3d p;
    EXPECT_EQ(x.intersectWithLine(y, p, loose), 0);
    ZuCurveIntData r;
    EXPECT_EQ(x.intersectWith(y, ZuVector3d(0, 0, 1), r, loose), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
}

TEST(LinearIntersectTest, ParallelCurvesMeetThroughTheirSharedEndsWithoutBlocksLeft) {
    const ZuImpLinearEnt3d a = seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
    const ZuImpLinearEnt3d b = seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0));
    // Set up after both segments, so the blocks counted from here belong to the calls being
    // tested.
    zutest::CountingHooks hooks;
    ZuPoint3d p;
    EXPECT_EQ(a.intersectWithLine(b, p, kTol), 1);
    // The way through collinear pieces may take blocks while it works, but they must be given back
    // before the call returns. The check is on what is still held, not on how many were taken.
    EXPECT_EQ(hooks.live(), 0);
    // Crossings take none at all.
    const long before = hooks.allocations();
    EXPECT_EQ(a.intersectWithLine(seg(ZuPoint3d(0.5, -1, 0), ZuPoint3d(0.5, 1, 0)), p, kTol), 1);
    EXPECT_EQ(hooks.allocations(), before);
}

// ---------------------------------------------------------------------------------------------
// The curve-curve protocol

namespace {

// What the result object holds for one intersection point, gathered by value: t1 and c1 belong to
// the first curve, t2 and c2 to the second.
struct Found {
    ZuPoint3d point;
    double t1, t2;
    Zu::ZuXConfig c1, c2;
};

// The result hands these out through separate calls with output arguments. The index must be below
// numIntPoints(), which the tests assert beforehand.
Found readPoint(const ZuCurveIntData& r, int i) {
    Found f;
    f.point = r.intPnt(i);
    r.getIntParams(i, f.t1, f.t2);
    r.getIntConfigs(i, f.c1, f.c2);
    return f;
}

} // namespace

TEST(LinearIntersectTest, CrossingsAreConfiguredAboutTheNormal) {
    const ZuImpLinearEnt3d x = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    const ZuImpLinearEnt3d y = line(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0));
    // The sign of (d1 x d2) . normal picks the codes. Here d1 x d2 is (0, 0, 1), so the three
    // normals give 1, -1 and 0. Seen from above, the x axis comes from the left of the upward y
    // axis and leaves on its right, hence left to right for the first case.
    const struct {
        ZuVector3d normal;
        Zu::ZuXConfig c1, c2, back1;
    } cases[] = {
        {{0, 0, 1}, Zu::kXLeftToRight, Zu::kXRightToLeft, Zu::kXRightToLeft},
        {{0, 0, -1}, Zu::kXRightToLeft, Zu::kXLeftToRight, Zu::kXLeftToRight},
        // No normal: the sign test fails and the second pair of codes stands either way.
        {{0, 0, 0}, Zu::kXRightToLeft, Zu::kXLeftToRight, Zu::kXRightToLeft},
    };
    for (const auto& c : cases) {
        ZuCurveIntData r;
        ASSERT_EQ(x.intersectWith(y, c.normal, r, kTol), 1);
        ASSERT_EQ(r.numIntPoints(), 1);
        EXPECT_EQ(r.numOverlap(), 0);
        const Found f = readPoint(r, 0);
        EXPECT_TRUE(near(f.point, ZuPoint3d(0, 0, 0)));
        // Both base points are the origin, so the parameters come out as exact zeros and need no
        // allowance.
        EXPECT_EQ(f.t1, 0.0);
        EXPECT_EQ(f.t2, 0.0);
        EXPECT_EQ(f.c1, c.c1);
        EXPECT_EQ(f.c2, c.c2);
        // The tolerance of the call is recorded with the point, for later readers of the result.
        EXPECT_EQ(r.intTol(0), kTol.equalPoint());
        // The other way round the codes change places.
        ZuCurveIntData back;
        ASSERT_EQ(y.intersectWith(x, c.normal, back, kTol), 1);
        // Exchanging the curves turns the sign of the cross product, so the code of the first
        // curve flips. With a zero normal the product stays 0 and the code is the same as before.
        EXPECT_EQ(readPoint(back, 0).c1, c.back1);
    }
}

TEST(LinearIntersectTest, CrossingParametersArePointsOfBothCurves) {
    // Random segments, rays and lines through a known point, with the parameters read back.
    std::mt19937 rng(311);
    std::uniform_real_distribution<double> u(-3.0, 3.0), t(-0.5, 1.5);
    for (int i = 0; i < 300; ++i) {
        const ZuPoint3d x(u(rng), u(rng), i % 3 == 0 ? 0.0 : u(rng));
        const ZuVector3d d1(u(rng), u(rng), i % 3 == 0 ? 0.0 : u(rng));
        const ZuVector3d d2(u(rng), u(rng), i % 3 == 0 ? 0.0 : u(rng));
        // A stricter limit than for the crossing point alone, as the parameters are compared to
        // 1e-11 as well.
        if (d1.crossProduct(d2).length() < 1e-2 * d1.length() * d2.length())
            continue;
        const double t1 = t(rng), t2 = t(rng);
        // Sixteen turns in a row run through the sixteen pairs of bounds. The plane cases come
        // every third turn, so within 48 turns each pair is drawn both flat and in space, apart
        // from those skipped as nearly parallel.
        const int k1 = i % 4, k2 = (i / 4) % 4; // both bounds, lower, upper, none
        const ZuImpLinearEnt3d a(x - t1 * d1, d1, k1 == 0 || k1 == 1, k1 == 0 || k1 == 2);
        const ZuImpLinearEnt3d b(x - t2 * d2, d2, k2 == 0 || k2 == 1, k2 == 0 || k2 == 2);
        // A missing bound waives its side of the test. For v = 1.3 the kinds 1 and 3 accept,
        // having no upper bound, while 0 and 2 refuse; for v = -0.2 it is 2 and 3 that accept.
        auto inside = [](double v, int k) {
            return (k == 3 || k == 2 || v >= 0) && (k == 3 || k == 1 || v <= 1);
        };
        const int expected = inside(t1, k1) && inside(t2, k2);
        ZuCurveIntData r;
        // With this normal the sign test gives |d1 x d2| squared, which is positive, so one pair
        // of codes is expected for every pair of curves drawn.
        ASSERT_EQ(a.intersectWith(b, d1.crossProduct(d2), r, kTol), expected) << i;
        ASSERT_EQ(r.numIntPoints(), expected) << i;
        if (!expected)
            continue;
        const Found f = readPoint(r, 0);
        EXPECT_TRUE(near(f.point, x, 1e-11)) << i;
        EXPECT_NEAR(f.t1, t1, 1e-11) << i;
        EXPECT_NEAR(f.t2, t2, 1e-11) << i;
        // The normal along d1 x d2 makes this curve cross from left to right.
        EXPECT_EQ(f.c1, Zu::kXLeftToRight) << i;
        EXPECT_EQ(f.c2, Zu::kXRightToLeft) << i;
    }
}

TEST(LinearIntersectTest, CollinearPiecesShareStretchesAndEnds) {
    const ZuVector3d n(0, 0, 1);
    {
        // The stretch [1, 2] in space, as parameters of each piece.
        ZuCurveIntData r;
        // Both pieces have speed 2. The shared stretch from x = 1 to x = 2 is therefore [0.5, 1]
        // on a and [0, 0.5] on b, while its end points are given in space.
        const ZuImpLinearEnt3d a = seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0));
        const ZuImpLinearEnt3d b = seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0));
        ASSERT_EQ(a.intersectWith(b, n, r, kTol), 1);
        EXPECT_EQ(r.numIntPoints(), 0);
        ASSERT_EQ(r.numOverlap(), 1);
        ZuImpInterval r1, r2;
        ZuPoint3d s, e;
        // A value that is neither 0 nor 1 shows that getOverlap writes the flag; 1 is expected as
        // both pieces run the same way.
        int same = -1;
        r.getOverlap(0, r1, r2, s, e, same);
        EXPECT_NEAR(r1.lowerBound(), 0.5, 1e-15);
        EXPECT_NEAR(r1.upperBound(), 1.0, 1e-15);
        EXPECT_NEAR(r2.lowerBound(), 0.0, 1e-15);
        EXPECT_NEAR(r2.upperBound(), 0.5, 1e-15);
        EXPECT_EQ(same, 1);
        EXPECT_TRUE(near(s, ZuPoint3d(1, 0, 0)));
        EXPECT_TRUE(near(e, ZuPoint3d(2, 0, 0)));
    }
    {
        // End to end: one point, in the shared carrier's code for both curves.
        ZuCurveIntData r;
        const ZuImpLinearEnt3d a = seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
        const ZuImpLinearEnt3d b = seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0));
        ASSERT_EQ(a.intersectWith(b, n, r, kTol), 1);
        // The return value is 1 for a stretch and for a contact alike, so a caller has to read the
        // two counts to learn which was found.
        ASSERT_EQ(r.numIntPoints(), 1);
        EXPECT_EQ(r.numOverlap(), 0);
        const Found f = readPoint(r, 0);
        EXPECT_TRUE(near(f.point, ZuPoint3d(1, 0, 0)));
        EXPECT_EQ(f.t1, 1.0);
        EXPECT_EQ(f.t2, 0.0);
        // The directions are parallel, so no side can be told from the normal and both curves take
        // the overlap code instead of a left or right one.
        EXPECT_EQ(f.c1, Zu::kXInOverlap);
        EXPECT_EQ(f.c2, Zu::kXInOverlap);
    }
    {
        // Parallel apart: nothing.
        ZuCurveIntData r;
        EXPECT_EQ(seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0))
                      .intersectWith(seg(ZuPoint3d(0, 1, 0), ZuPoint3d(1, 1, 0)), n, r, kTol),
                  0);
        EXPECT_EQ(r.numIntPoints() + r.numOverlap(), 0);
    }
}

TEST(LinearIntersectTest, TheTwoDimensionalFormsMeetInThePlane) {
    // Behind the 2D classes the entities lie at z = 0 and carry negated codes.
    const ZuImpLinearEnt3d a = as2d(seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 2, 0)));
    const ZuImpLinearEnt3d b = as2d(seg(ZuPoint3d(0, 2, 0), ZuPoint3d(2, 0, 0)));
    const ZuImpLinearEnt3d c = as2d(line(ZuPoint3d(0, 5, 0), ZuVector3d(1, 1, 0)));
    // A single point at a quarter of b: (0, 2) + 0.25 * (2, -2) = (0.5, 1.5).
    const ZuImpLinearEnt3d onB =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(0.5, 1.5, 0), ZuVector3d(0, 0, 0), 1, 1));
    ZuPoint3d p;
    EXPECT_EQ(a.intersectWithLine(b, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 1, 0)));
    EXPECT_EQ(a.intersectWithLine(c, p, kTol), 0);
    EXPECT_EQ(onB.intersectWithLine(b, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(0.5, 1.5, 0)));
    ZuCurveIntData r;
    ASSERT_EQ(a.intersectWith(b, ZuVector3d(0, 0, 1), r, kTol), 1);
    const Found f = readPoint(r, 0);
    EXPECT_NEAR(f.t1, 0.5, 1e-15);
    EXPECT_NEAR(f.t2, 0.5, 1e-15);
    // The directions (2, 2) and (2, -2) have the cross product 2 * -2 - 2 * 2 = -8 along z,
    // against the normal, so a crosses from right to left.
    EXPECT_EQ(f.c1, Zu::kXRightToLeft);
    // A zero-direction piece meets at its point, with parameters that are numbers.
    ZuCurveIntData q;
    ASSERT_EQ(onB.intersectWith(b, ZuVector3d(0, 0, 1), q, kTol), 1);
    const Found g = readPoint(q, 0);
    EXPECT_EQ(g.t1, 0.0);
    EXPECT_NEAR(g.t2, 0.25, 1e-15);
}

TEST(LinearIntersectTest, OtherCurvesAnswerForTheLineInItsOrder) {
    const ZuImpLinearEnt3d x = line(ZuPoint3d(-3, 0.5, 0), ZuVector3d(2, 0, 0));
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    // At height 0.5 the unit circle has x = sqrt(1 - 0.25), about 0.866 on either side. The line
    // passes there at about 1.07 and 1.93, as it starts at x = -3 with speed 2.
    const double c = std::sqrt(0.75);
    for (int flag = 0; flag < 2; ++flag) {
        // The order flag is set on an empty result before the call, as a caller does when it is
        // itself answering for another curve.
        ZuCurveIntData r;
        if (flag)
            r.reverseOrder();
        ASSERT_EQ(x.intersectWith(circle, ZuVector3d(0, 0, 1), r, kTol), 1) << flag;
        // The flag is as the caller left it, and the pairs read in the line's order either
        // way: with the flag set the line was the second curve asked and searched itself.
        EXPECT_EQ(r.orderReversed(), flag);
        ASSERT_EQ(r.numIntPoints(), 2);
        // The closed form is exact; the search meets the tolerance.
        const double eps = flag ? 1e-10 : 1e-12;
        for (int i = 0; i < 2; ++i) {
            const Found f = readPoint(r, i);
            // The line's parameter first, then the circle's.
            EXPECT_TRUE(near(x.evalPoint(f.t1), f.point, eps)) << flag;
            EXPECT_TRUE(near(circle.evalPoint(f.t2), f.point, eps)) << flag;
            // The absolute value leaves open which of the two crossings is recorded first.
            EXPECT_NEAR(std::fabs(f.point.x), c, eps);
            EXPECT_NEAR(f.point.y, 0.5, eps);
        }
    }
    // A kind without a closed form is searched by the abstract curve, in the line's order.
    const zutest::TestCurve wave(zutest::makeSinusoid(1.0, 1.0), ZuImpInterval(-1.0, 7.0));
    const ZuImpLinearEnt3d axis = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    ZuCurveIntData r;
    ASSERT_EQ(axis.intersectWith(wave, ZuVector3d(0, 0, 1), r, kTol), 1);
    ASSERT_EQ(r.numIntPoints(), 3);
    EXPECT_EQ(r.orderReversed(), 0);
    for (int i = 0; i < 3; ++i) {
        const Found f = readPoint(r, i);
        // The axis and the wave both advance along x at the rate of their parameter, so at a
        // crossing the two parameters agree.
        EXPECT_NEAR(f.t1, f.t2, 1e-10);
        // The remainder is the signed distance to the nearest multiple of pi. A plain modulo would
        // give nearly pi for a root found slightly below a multiple.
        EXPECT_NEAR(std::remainder(f.t1, zutest::kPi), 0.0, 1e-10);
    }
}

TEST(LinearIntersectTest, NoStraightCurveCrossesItself) {
    const ZuImpLinearEnt3d a = seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0));
    const ZuImpLinearEnt3d b = seg(ZuPoint3d(0, 1, 0), ZuPoint3d(1, 0, 0));
    ZuCurveIntData r;
    // The result is filled with a true crossing first, because an empty one could not show that
    // the next call clears it.
    ASSERT_EQ(a.intersectWith(b, ZuVector3d(0, 0, 1), r, kTol), 1);
    // Both forms empty what the result held.
    EXPECT_EQ(a.intersectWith(ZuImpInterval(0.0, 0.5), ZuImpInterval(0.5, 1.0), ZuVector3d(0, 0, 1),
                              r, kTol),
              0);
    EXPECT_EQ(r.numIntPoints(), 0);
    // Filled again, since the call above has emptied it and the clearing by intersectSelf is to be
    // seen by itself.
    ASSERT_EQ(a.intersectWith(b, ZuVector3d(0, 0, 1), r, kTol), 1);
    EXPECT_EQ(a.intersectSelf(r, ZuVector3d(0, 0, 1), 0.5, kTol), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
}

// ---------------------------------------------------------------------------------------------
// Shared stretches as new entities

TEST(LinearIntersectTest, TheSharedStretchIsACopyOverItsParameters) {
    // The bounds are parameters of a, whatever the sense of b. For the line of speed 2 holding a
    // ray from x = 1 the stretch starts at 0.5 and has no end, so its upper value is unused. A
    // contact at ends is no stretch and gives 0.
    const struct {
        const char* name;
        ZuImpLinearEnt3d a, b;
        int found;
        double lo, hi;
        bool boundedBelow, boundedAbove;
    } cases[] = {
        {"overlapping segments", seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0)), 1, 0.5, 1.0, true, true},
        {"opposite senses", seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(3, 0, 0), ZuPoint3d(1, 0, 0)), 1, 0.5, 1.0, true, true},
        {"a ray over a segment", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0),
         seg(ZuPoint3d(-1, 0, 0), ZuPoint3d(5, 0, 0)), 1, 0.0, 5.0, true, true},
        {"a line holding a ray", line(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0)),
         ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0), 1, 0), 1, 0.5, 0.0, true, false},
        {"end to end only", seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)), 0, 0, 0, false, false},
        {"parallel apart", seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(0, 1, 0), ZuPoint3d(1, 1, 0)), 0, 0, 0, false, false},
        {"crossing", seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(0.5, -1, 0), ZuPoint3d(0.5, 1, 0)), 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        // The pointer starts as its own address, a value that is not null, so the check for null
        // below proves that overlap wrote it. It must not be followed or deleted before the call
        // has replaced it.
        ZuImpLinearEnt3d* piece = reinterpret_cast<ZuImpLinearEnt3d*>(&piece);
        EXPECT_EQ(c.a.overlap(c.b, piece, kTol), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(piece, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(piece, nullptr) << c.name;
        // The piece keeps this entity's point, direction and code.
        EXPECT_TRUE(near(piece->pointOnLine(), c.a.pointOnLine(), 0.0)) << c.name;
        EXPECT_TRUE(near(piece->velocity(), c.a.velocity(), 0.0)) << c.name;
        EXPECT_EQ(piece->entityType(), c.a.entityType()) << c.name;
        ZuImpInterval iv;
        piece->getInterval(iv, 0, 0);
        EXPECT_EQ(iv.isBoundedBelow() != 0, c.boundedBelow) << c.name;
        EXPECT_EQ(iv.isBoundedAbove() != 0, c.boundedAbove) << c.name;
        // A bound is read only where the interval has one, as a value for an open side would mean
        // nothing.
        if (c.boundedBelow) {
            EXPECT_NEAR(iv.lowerBound(), c.lo, 1e-15) << c.name;
        }
        if (c.boundedAbove) {
            EXPECT_NEAR(iv.upperBound(), c.hi, 1e-15) << c.name;
        }
        // The piece belongs to the caller once it is handed out.
        delete piece;
    }
}

TEST(LinearIntersectTest, ARefusedPieceIsNoPieceAndLeavesNoBlock) {
    const ZuImpLinearEnt3d a = as2d(seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)));
    const ZuImpLinearEnt3d b = as2d(seg(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0)));
    // The body keeps its state local and starts again from null, so it can be run repeatedly with
    // allocations refused.
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpLinearEnt3d* piece = nullptr;
        const int found = a.overlap(b, piece, kTol);
        // The return value and the pointer must agree on every run: a refused block gives 0 and
        // null, not a count of 1 without a piece.
        EXPECT_EQ(found != 0, piece != nullptr);
        if (piece) {
            EXPECT_EQ(piece->entityType(), a.entityType());
            delete piece;
        }
    });
    // Had nothing been refused, the body would have shown only the successful path.
    EXPECT_GT(refused, 0);
}

// ---------------------------------------------------------------------------------------------
// Crossings seen along a direction

TEST(LinearIntersectTest, ImagesAlongADirectionMeet) {
    const ZuImpLinearEnt3d x = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    const ZuVector3d up(0, 0, 1);
    // Here p lies on a, q lies on b, and q - p runs along the view. In the oblique case p is the
    // origin and q is (1, 1, 1), one view vector apart, though the lines themselves do not touch.
    // The points are not compared where the count is 0.
    const struct {
        const char* name;
        ZuImpLinearEnt3d a, b;
        ZuVector3d dir;
        int found;
        ZuPoint3d p, q;
    } cases[] = {
        {"skew lines seen from above",
         x,
         line(ZuPoint3d(0, 1, 5), ZuVector3d(0, 1, 0)),
         up,
         1,
         {0, 0, 0},
         {0, 0, 5}},
        {"seen obliquely",
         x,
         line(ZuPoint3d(1, 1, 1), ZuVector3d(0, 1, 0)),
         ZuVector3d(1, 1, 1),
         1,
         {0, 0, 0},
         {1, 1, 1}},
        {"images apart",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         seg(ZuPoint3d(2, -1, 3), ZuPoint3d(2, 1, 3)),
         up,
         0,
         {},
         {}},
        // An entity along the view images to a point; the point of it given lies on it.
        {"a segment along the view",
         seg(ZuPoint3d(1, 0, 2), ZuPoint3d(1, 0, 3)),
         x,
         up,
         1,
         {1, 0, 2},
         {1, 0, 0}},
        {"the other along the view",
         x,
         seg(ZuPoint3d(1, 0, 2), ZuPoint3d(1, 0, 3)),
         up,
         1,
         {1, 0, 0},
         {1, 0, 2}},
        {"a point",
         ZuImpLinearEnt3d(ZuPoint3d(4, 0, 7), ZuVector3d(0, 0, 0), 1, 1),
         x,
         up,
         1,
         {4, 0, 7},
         {4, 0, 0}},
        {"a point off the image",
         ZuImpLinearEnt3d(ZuPoint3d(4, 1, 7), ZuVector3d(0, 0, 0), 1, 1),
         x,
         up,
         0,
         {},
         {}},
        // Collinear images meet only end to end: the start of one at the end of the other
        // running the same way, or two starts running opposite ways.
        {"images end to end",
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(0, 0, 3), ZuPoint3d(1, 0, 3)),
         up,
         1,
         {1, 0, 0},
         {1, 0, 3}},
        {"images start to start",
         seg(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(1, 0, 3), ZuPoint3d(0, 0, 3)),
         up,
         1,
         {1, 0, 0},
         {1, 0, 3}},
        {"images sharing a stretch",
         seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
         seg(ZuPoint3d(1, 0, 3), ZuPoint3d(3, 0, 3)),
         up,
         0,
         {},
         {}},
        {"no view",
         x,
         line(ZuPoint3d(0, 1, 5), ZuVector3d(0, 1, 0)),
         ZuVector3d(0, 0, 0),
         0,
         {},
         {}},
        {"no number",
         x,
         line(ZuPoint3d(0, 1, 5), ZuVector3d(0, 1, 0)),
         ZuVector3d(kNaN, 0, 1),
         0,
         {},
         {}},
    };
    for (const auto& c : cases) {
        ZuPoint3d p(9, 9, 9), q(9, 9, 9);
        // The points are checked further down against the entities themselves, not just against
        // the table, because a point on the image plane would have the right image and still lie
        // on neither curve.
        EXPECT_EQ(c.a.projIntersectWith(c.b, c.dir, p, q, kTol), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_TRUE(near(p, c.p)) << c.name;
        EXPECT_TRUE(near(q, c.q)) << c.name;
        EXPECT_TRUE(c.a.isOn(p, kTol)) << c.name;
        EXPECT_TRUE(c.b.isOn(q, kTol)) << c.name;
    }
    // A piece along the view whose base point lies off it: the point given is its own.
    ZuImpLinearEnt3d high(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 1), 1, 1);
    // The piece now runs from z = 2 to z = 3, and its base point (1, 0, 0) is outside it. The
    // expected point is at the lower bound, (1, 0, 2), where a method that answered with the base
    // point would give z = 0.
    high.setInterval(ZuImpInterval(2.0, 3.0), 1);
    ZuPoint3d p, q;
    ASSERT_EQ(high.projIntersectWith(x, up, p, q, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 2)));
    EXPECT_TRUE(near(q, ZuPoint3d(1, 0, 0)));
    // Exchanging the operands exchanges p and q, so the piece along the view is tried in both
    // roles.
    ASSERT_EQ(x.projIntersectWith(high, up, p, q, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0)));
    EXPECT_TRUE(near(q, ZuPoint3d(1, 0, 2)));
}

TEST(LinearIntersectTest, RandomImagesMeetAtPointsOneBehindTheOther) {
    // Two segments through points X + a w and X + b w, so that their images along w meet at
    // the image of X exactly when both parameters lie inside.
    std::mt19937 rng(977);
    // A parameter falls inside with chance 1/1.8, and both do in about 31 of 100 turns, so some 90
    // of the 300 would meet before the skipped ones are taken off.
    std::uniform_real_distribution<double> u(-2.0, 2.0), t(-0.4, 1.4);
    int met = 0;
    for (int i = 0; i < 300; ++i) {
        const ZuPoint3d x(u(rng), u(rng), u(rng));
        const ZuVector3d w(u(rng), u(rng), u(rng)), d1(u(rng), u(rng), u(rng)),
            d2(u(rng), u(rng), u(rng));
        // Well apart: neither along the view, the images not parallel.
        const ZuVector3d n = w / w.length();
        // Taking off the part along w leaves the image of each direction as seen along the view.
        const ZuVector3d i1 = d1 - d1.dotProduct(n) * n, i2 = d2 - d2.dotProduct(n) * n;
        // The images are measured against the full lengths, so this drops two kinds at once:
        // images nearly parallel to one another, and directions nearly along w, whose image is
        // short.
        if (i1.crossProduct(i2).length() < 0.05 * d1.length() * d2.length())
            continue;
        const double a = u(rng), b = u(rng), t1 = t(rng), t2 = t(rng);
        // Parameter t1 of the first segment is X + a w and t2 of the second is X + b w. Both have
        // the image of X, but the segments pass each other in space at a distance of |a - b| |w|
        // along the view.
        const ZuImpLinearEnt3d s1(x + a * w - t1 * d1, d1, 1, 1), s2(x + b * w - t2 * d2, d2, 1, 1);
        const int inside = t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1;
        ZuPoint3d p, q;
        ASSERT_EQ(s1.projIntersectWith(s2, w, p, q, kTol), inside) << i;
        if (!inside)
            continue;
        ++met;
        // The pair must be the two points on the segments, not X, which in general lies on
        // neither.
        EXPECT_TRUE(near(p, x + a * w, 1e-10)) << i;
        EXPECT_TRUE(near(q, x + b * w, 1e-10)) << i;
    }
    // Guards against a run in which nearly every turn was skipped or missed, where the checks on
    // the points would have passed without being tried.
    EXPECT_GT(met, 50);
}
