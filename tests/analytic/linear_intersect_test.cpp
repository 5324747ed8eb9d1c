// Crossings of lines, rays and segments with one another and with planes, against points
// built to lie on both.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"

using zutest::near;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const ZuTol kTol;

// A 2D-backed entity: the negated code of its 2D twin.
ZuImpLinearEnt3d as2d(ZuImpLinearEnt3d e) {
    e.setEntity2d(nullptr, static_cast<Zu::EntityId>(e.type(1) - 1));
    return e;
}

} // namespace

TEST(LinearIntersectTest, CarriersThroughAKnownPointMeetThere) {
    // Pairs of lines through X at angles from a right angle down to a micro-radian, in the XY
    // plane and turned into space; the base points sit away from X.
    const ZuPoint3d xs[] = {{0, 0, 0}, {1.5, -2.25, 0}, {300, 400, 0}};
    const double angles[] = {zutest::kPi / 2, zutest::kPi / 6, zutest::kPi / 180, 1e-6};
    const ZuMatrix3d tilt = ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 3), ZuPoint3d(1, 0, -1));
    for (const ZuPoint3d& x : xs) {
        for (double a : angles) {
            for (int spatial = 0; spatial < 2; ++spatial) {
                const ZuVector3d d1(std::cos(0.3), std::sin(0.3), 0);
                const ZuVector3d d2(std::cos(0.3 + a), std::sin(0.3 + a), 0);
                ZuImpLinearEnt3d e1(x - 2.0 * d1, 3.0 * d1, 0, 0);
                ZuImpLinearEnt3d e2(x + 5.0 * d2, -0.5 * d2, 0, 0);
                ZuPoint3d expected = x;
                if (spatial) {
                    e1.transformBy(tilt);
                    e2.transformBy(tilt);
                    expected.transformBy(tilt);
                }
                const double scale = 1.0 + x.asVector().length();
                ZuTol tol;
                tol.setEqualPoint(1e-9 * scale);
                ZuPoint3d p;
                ASSERT_EQ(e1.intersectNonParallel(e2, p, tol), 1) << a << " " << spatial;
                EXPECT_TRUE(near(p, expected, 1e-9 * scale)) << a << " " << spatial;
                ASSERT_EQ(e2.intersectNonParallel(e1, p, tol), 1) << a << " " << spatial;
                EXPECT_TRUE(near(p, expected, 1e-9 * scale)) << a << " " << spatial;
            }
        }
    }
}

TEST(LinearIntersectTest, BoundsAndSkewCarriersDecide) {
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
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
        ZuPoint3d p(9, 9, 9);
        EXPECT_EQ(x.intersectNonParallel(c.other, p, kTol), c.found) << c.name;
        EXPECT_TRUE(near(p, c.point, 1e-12)) << c.name;
    }
}

TEST(LinearIntersectTest, RandomSegmentsCrossWhereBothParametersAreInside) {
    // Two segments built through one point X at known parameters: they cross exactly when
    // both parameters lie in [0, 1].
    std::mt19937 rng(103);
    std::uniform_real_distribution<double> u(-4.0, 4.0), t(-0.5, 1.5);
    for (int i = 0; i < 500; ++i) {
        const bool flat = i % 2 == 0;
        auto vec = [&]() { return ZuVector3d(u(rng), u(rng), flat ? 0.0 : u(rng)); };
        const ZuPoint3d x = ZuPoint3d::kOrigin + vec();
        const ZuVector3d d1 = vec(), d2 = vec();
        if (d1.crossProduct(d2).length() < 1e-3 * d1.length() * d2.length())
            continue;
        const double t1 = t(rng), t2 = t(rng);
        const ZuImpLinearEnt3d s1(x - t1 * d1, d1, 1, 1), s2(x - t2 * d2, d2, 1, 1);
        const int inside = t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1;
        ZuPoint3d p;
        EXPECT_EQ(s1.intersectNonParallel(s2, p, kTol), inside) << i;
        EXPECT_TRUE(near(p, x, 1e-11)) << i;
        // Lifted off the crossing by 1e-6 the spatial pairs are skew and never meet.
        if (!flat) {
            const ZuImpLinearEnt3d lifted(x - t2 * d2 + 1e-6 * d1.crossProduct(d2), d2, 1, 1);
            EXPECT_EQ(s1.intersectNonParallel(lifted, p, kTol), 0) << i;
        }
    }
}

TEST(LinearIntersectTest, AZeroDirectionMeetsWhereItsPointLies) {
    const ZuImpLinearEnt3d xAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0));
    const ZuImpLinearEnt3d onAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 0), 1, 1));
    const ZuImpLinearEnt3d offAxis =
        as2d(ZuImpLinearEnt3d(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 0), 1, 1));
    ZuPoint3d p;
    EXPECT_EQ(onAxis.intersectNonParallel(xAxis, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0), 0.0));
    EXPECT_EQ(xAxis.intersectNonParallel(onAxis, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0), 0.0));
    // Off the axis: no crossing, and never a point that is no number.
    EXPECT_EQ(offAxis.intersectNonParallel(xAxis, p, kTol), 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(xAxis.intersectNonParallel(offAxis, p, kTol), 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Two points meet when they coincide.
    EXPECT_EQ(onAxis.intersectNonParallel(onAxis, p, kTol), 1);
    EXPECT_EQ(onAxis.intersectNonParallel(offAxis, p, kTol), 0);
}

TEST(LinearIntersectTest, ExactlyParallelAndNaNCarriersMeetNothing) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d b(ZuPoint3d(0, 1, 0), ZuVector3d(-2, 0, 0), 0, 0);
    const ZuImpLinearEnt3d nan(ZuPoint3d(kNaN, 0, 0), ZuVector3d(0, 1, 0), 0, 0);
    const ZuImpLinearEnt3d nanDir(ZuPoint3d(1, 0, 0), ZuVector3d(kNaN, 1, 0), 0, 0);
    ZuPoint3d p(3, 3, 3);
    EXPECT_EQ(a.intersectNonParallel(b, p, kTol), 0);
    EXPECT_TRUE(near(p, ZuPoint3d(3, 3, 3), 0.0));
    EXPECT_EQ(a.intersectNonParallel(nan, p, kTol), 0);
    EXPECT_EQ(nan.intersectNonParallel(a, p, kTol), 0);
    EXPECT_EQ(a.intersectNonParallel(nanDir, p, kTol), 0);
    EXPECT_EQ(nanDir.intersectNonParallel(a, p, kTol), 0);
}

TEST(LinearIntersectTest, CrossingsTakeNoBlocks) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 1, 2), 1, 1);
    const ZuImpLinearEnt3d b(ZuPoint3d(4, 0, 0), ZuPoint3d(0, 1, 2), 1, 1);
    zutest::CountingHooks hooks;
    ZuPoint3d p;
    EXPECT_EQ(a.intersectNonParallel(b, p, kTol), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(2, 0.5, 1)));
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(LinearIntersectTest, PlanesThroughTheEntity) {
    const ZuImpPlanarEnt xy;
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
