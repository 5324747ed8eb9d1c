// Arcs against circles and other curves through the curve-curve protocol, the crossings of an
// ellipse's offset with itself, and arcs against lines seen along a direction: named closed
// forms, circles built through known points, and brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using zutest::kNaN;
using zutest::kPi;
using zutest::near;

namespace {

const ZuTol kTol;
const ZuVector3d kUp(0, 0, 1);

ZuImpEllipArc3d circle(const ZuPoint3d& c, double r, const ZuVector3d& n = kUp) {
    return ZuImpEllipArc3d(c, n, r);
}

ZuImpEllipArc3d circleArc(const ZuPoint3d& c, double r, double s, double e) {
    ZuImpEllipArc3d a(c, kUp, r);
    a.setAngles(s, e);
    return a;
}

bool found(const ZuPoint3d& q, int count, const ZuPoint3d& p1, const ZuPoint3d& p2, double eps) {
    return (count > 0 && near(p1, q, eps)) || (count > 1 && near(p2, q, eps));
}

ZuVector3d randomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g;
    ZuVector3d v(g(rng), g(rng), g(rng));
    return v / v.length();
}

struct Found {
    ZuPoint3d point;
    double t1, t2;
    Zu::ZuXConfig c1, c2;
};

Found readPoint(const ZuCurveIntData& r, int i) {
    Found f;
    f.point = r.intPnt(i);
    r.getIntParams(i, f.t1, f.t2);
    r.getIntConfigs(i, f.c1, f.c2);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Two circles

TEST(ArcCurvesIntersectTest, NamedPairsOfCircles) {
    // A circle in the plane y = 0 about (0, 0, 1) through (1, 0, 0) and (-1, 0, 0).
    const ZuImpEllipArc3d upright = circle(ZuPoint3d(0, 0, 1), std::sqrt(2.0), ZuVector3d(0, 1, 0));
    // The unit circle turned by 60 degrees about the x axis.
    const ZuImpEllipArc3d turned =
        circle(ZuPoint3d(0, 0, 0), 1.0, ZuVector3d(0, -std::sin(kPi / 3), std::cos(kPi / 3)));
    const ZuImpEllipArc3d unit = circle(ZuPoint3d(0, 0, 0), 1.0);
    ZuImpEllipArc3d halfTurned = turned;
    halfTurned.setAngles(-kPi / 2, kPi / 2); // holds (1, 0, 0) but not (-1, 0, 0)
    // Far from the origin, at coordinates whose squares are not whole numbers.
    const double fx = 1e6 + 0.3, fy = 2e6 + 0.7;
    const struct {
        const char* name;
        ZuImpEllipArc3d a, b;
        int count, tangent;
        ZuPoint3d p, q;
        double eps;
    } cases[] = {
        {"crossing",
         circle({0, 0, 0}, 5),
         circle({6, 0, 0}, 5),
         2,
         0,
         {3, 4, 0},
         {3, -4, 0},
         1e-14},
        {"touching outside",
         circle({0, 0, 0}, 5),
         circle({10, 0, 0}, 5),
         1,
         1,
         {5, 0, 0},
         {},
         1e-14},
        {"touching inside", circle({0, 0, 0}, 5), circle({2, 0, 0}, 3), 1, 1, {5, 0, 0}, {}, 1e-14},
        {"apart", circle({0, 0, 0}, 1), circle({5, 0, 0}, 1), 0, 0, {}, {}, 0},
        {"nested", circle({0, 0, 0}, 5), circle({1, 0, 0}, 1), 0, 0, {}, {}, 0},
        {"concentric", circle({0, 0, 0}, 5), circle({0, 0, 0}, 4), 0, 0, {}, {}, 0},
        {"arcs missing the crossings",
         circleArc({0, 0, 0}, 5, 2.0, 4.0),
         circle({6, 0, 0}, 5),
         0,
         0,
         {},
         {},
         0},
        {"one crossing on the arc",
         circleArc({0, 0, 0}, 5, 0.0, 2.0),
         circle({6, 0, 0}, 5),
         1,
         0,
         {3, 4, 0},
         {},
         1e-14},
        // Far from the origin the squares of the centres would swallow the digits.
        {"far out",
         circle({fx, fy, 0}, 5),
         circle({fx + 6, fy, 0}, 5),
         2,
         0,
         {fx + 3, fy + 4, 0},
         {fx + 3, fy - 4, 0},
         1e-9},
        {"in two planes", unit, upright, 2, 0, {1, 0, 0}, {-1, 0, 0}, 1e-14},
        // One circle in two planes: the two points where the planes cross.
        {"equal and concentric at 60 degrees", unit, turned, 2, 0, {1, 0, 0}, {-1, 0, 0}, 1e-14},
        {"one of them an arc", unit, halfTurned, 1, 0, {1, 0, 0}, {}, 1e-14},
        // Arcs of one circle meet at the ends of what they share.
        {"end to end",
         circleArc({0, 0, 0}, 5, 0.0, kPi / 2),
         circleArc({0, 0, 0}, 5, kPi / 2, kPi),
         1,
         0,
         {0, 5, 0},
         {},
         1e-14},
        {"sharing a stretch",
         circleArc({0, 0, 0}, 5, 0.0, kPi / 2),
         circleArc({0, 0, 0}, 5, kPi / 4, kPi),
         2,
         0,
         {5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4), 0},
         {0, 5, 0},
         1e-12},
        {"apart on one circle",
         circleArc({0, 0, 0}, 5, 0.0, 1.0),
         circleArc({0, 0, 0}, 5, 2.0, 3.0),
         0,
         0,
         {},
         {},
         0},
    };
    for (const auto& c : cases) {
        for (int swap = 0; swap < 2; ++swap) {
            const ZuImpEllipArc3d& a = swap ? c.b : c.a;
            const ZuImpEllipArc3d& b = swap ? c.a : c.b;
            int count = -1, tangent = -1;
            ZuPoint3d p1, p2;
            EXPECT_EQ(a.intersectWithArc(b, count, p1, p2, tangent, kTol), c.count > 0)
                << c.name << swap;
            ASSERT_EQ(count, c.count) << c.name << swap;
            EXPECT_EQ(tangent, c.tangent) << c.name << swap;
            if (c.count > 0) {
                EXPECT_TRUE(found(c.p, count, p1, p2, c.eps)) << c.name << swap;
            }
            if (c.count > 1) {
                EXPECT_TRUE(found(c.q, count, p1, p2, c.eps)) << c.name << swap;
            }
        }
    }
}

TEST(ArcCurvesIntersectTest, CirclesThroughTwoKnownPointsMeetThere) {
    // Two circles through P and Q: centres on the plane that bisects PQ, each circle in the
    // plane of its centre, P and Q (coplanar pairs: both centres on one bisecting line).
    std::mt19937 rng(1113);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int i = 0; i < 300; ++i) {
        const bool coplanar = i % 2 == 0;
        const ZuPoint3d p(u(rng), u(rng), u(rng)), q(u(rng), u(rng), u(rng));
        const ZuPoint3d m(0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z));
        const ZuVector3d pq = q - p;
        if (pq.length() < 0.1)
            continue;
        const ZuVector3d w1 = pq.crossProduct(randomUnit(rng)).normal(kTol);
        const ZuVector3d w2 = coplanar ? w1 : pq.crossProduct(randomUnit(rng)).normal(kTol);
        const ZuPoint3d o1 = m + u(rng) * w1, o2 = m + u(rng) * w2;
        if (o1.distanceTo(o2) < 0.1)
            continue;
        auto through = [&](const ZuPoint3d& o) {
            const ZuVector3d n = (p - o).crossProduct(q - o);
            return ZuImpEllipArc3d(o, n, o.distanceTo(p));
        };
        const ZuImpEllipArc3d a = through(o1), b = through(o2);
        if (!coplanar && a.normal().crossProduct(b.normal()).length() < 0.05)
            continue;
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        ASSERT_EQ(a.intersectWithArc(b, count, p1, p2, tangent, kTol), 1) << i;
        ASSERT_EQ(count, 2) << i;
        EXPECT_EQ(tangent, 0) << i;
        EXPECT_TRUE(found(p, count, p1, p2, 1e-10)) << i;
        EXPECT_TRUE(found(q, count, p1, p2, 1e-10)) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The curve-curve protocol

TEST(ArcCurvesIntersectTest, CrossingsWithLinesAndCirclesAreConfiguredAboutTheNormal) {
    // Each crossing's codes follow the sign of normal . (T1 x T2), the tangents taken here
    // from the geometry of counter-clockwise circles: T = N x (X - O).
    const ZuImpEllipArc3d c1 = circle({0, 0, 0}, 5);
    const ZuImpEllipArc3d c2 = circle({6, 0, 0}, 5);
    ZuImpEllipArc3d reversed = c2;
    reversed.reverseParam();
    const ZuImpEllipArc3d& c2cw = reversed;
    const ZuImpLinearEnt3d line(ZuPoint3d(-9, 1, 0), ZuVector3d(2, 0.5, 0), 0, 0);
    for (const ZuVector3d& n : {kUp, ZuVector3d(0, 0, -1)}) {
        for (const ZuImpEllipArc3d* other : {&c2, &c2cw}) {
            ZuCurveIntData r;
            ASSERT_EQ(c1.intersectWith(*other, n, r, kTol), 1);
            ASSERT_EQ(r.numIntPoints(), 2);
            for (int i = 0; i < 2; ++i) {
                const Found f = readPoint(r, i);
                EXPECT_TRUE(near(c1.evalPoint(f.t1), f.point, 1e-12));
                EXPECT_TRUE(near(other->evalPoint(f.t2), f.point, 1e-12));
                const ZuVector3d t1 = kUp.crossProduct(f.point - c1.center());
                ZuVector3d t2 = kUp.crossProduct(f.point - other->center());
                if (other == &c2cw)
                    t2.negate();
                const bool ltr = n.dotProduct(t1.crossProduct(t2)) > 0;
                EXPECT_EQ(f.c1, ltr ? Zu::kXLeftToRight : Zu::kXRightToLeft);
                EXPECT_EQ(f.c2, ltr ? Zu::kXRightToLeft : Zu::kXLeftToRight);
            }
        }
        ZuCurveIntData r;
        ASSERT_EQ(c1.intersectWith(line, n, r, kTol), 1);
        ASSERT_EQ(r.numIntPoints(), 2);
        for (int i = 0; i < 2; ++i) {
            const Found f = readPoint(r, i);
            EXPECT_TRUE(near(c1.evalPoint(f.t1), f.point, 1e-12));
            EXPECT_TRUE(near(line.evalPoint(f.t2), f.point, 1e-12));
            const ZuVector3d t1 = kUp.crossProduct(f.point - c1.center());
            const bool ltr = n.dotProduct(t1.crossProduct(line.velocity())) > 0;
            EXPECT_EQ(f.c1, ltr ? Zu::kXLeftToRight : Zu::kXRightToLeft);
            EXPECT_EQ(f.c2, ltr ? Zu::kXRightToLeft : Zu::kXLeftToRight);
        }
    }
}

TEST(ArcCurvesIntersectTest, TouchesTellOnWhichSideTheOtherCurveLies) {
    // Counter-clockwise circles about the normal: the inside of a circle is its left. A
    // curve's code says on which side of the other curve it lies.
    const struct {
        const char* name;
        ZuImpEllipArc3d a, b;
        Zu::ZuXConfig c1, c2;
    } circles[] = {
        {"outside each other", circle({0, 0, 0}, 5), circle({10, 0, 0}, 5), Zu::kXTouchRight,
         Zu::kXTouchRight},
        {"the first inside", circle({2, 0, 0}, 3), circle({0, 0, 0}, 5), Zu::kXTouchLeft,
         Zu::kXTouchRight},
        // The larger circle holds the other's centre inside it, and still lies outside it.
        {"the second inside, round the first's centre", circle({0, 0, 0}, 5), circle({1, 0, 0}, 4),
         Zu::kXTouchRight, Zu::kXTouchLeft},
        {"the second inside, beside the first's centre", circle({0, 0, 0}, 5), circle({3, 0, 0}, 2),
         Zu::kXTouchRight, Zu::kXTouchLeft},
    };
    for (const auto& c : circles) {
        ZuCurveIntData r;
        ASSERT_EQ(c.a.intersectWith(c.b, kUp, r, kTol), 1) << c.name;
        ASSERT_EQ(r.numIntPoints(), 1) << c.name;
        const Found f = readPoint(r, 0);
        EXPECT_TRUE(near(f.point, ZuPoint3d(5, 0, 0), 1e-14)) << c.name;
        EXPECT_EQ(f.c1, c.c1) << c.name;
        EXPECT_EQ(f.c2, c.c2) << c.name;
        // Seen from the other side both circles run clockwise: the sides change places.
        ZuCurveIntData down;
        ASSERT_EQ(c.a.intersectWith(c.b, ZuVector3d(0, 0, -1), down, kTol), 1) << c.name;
        const Found g = readPoint(down, 0);
        EXPECT_EQ(g.c1, c.c1 == Zu::kXTouchLeft ? Zu::kXTouchRight : Zu::kXTouchLeft) << c.name;
    }
    // The line y = 1 touches the unit circle from outside; the circle lies on the right of the
    // line running along +x and on its left running along -x.
    const ZuImpEllipArc3d unit = circle({0, 0, 0}, 1);
    const struct {
        ZuVector3d d;
        Zu::ZuXConfig c1, c2;
    } lines[] = {{{1, 0, 0}, Zu::kXTouchRight, Zu::kXTouchRight},
                 {{-3, 0, 0}, Zu::kXTouchLeft, Zu::kXTouchRight}};
    for (const auto& l : lines) {
        const ZuImpLinearEnt3d line(ZuPoint3d(0, 1, 0), l.d, 0, 0);
        ZuCurveIntData r;
        ASSERT_EQ(unit.intersectWith(line, kUp, r, kTol), 1);
        ASSERT_EQ(r.numIntPoints(), 1);
        const Found f = readPoint(r, 0);
        EXPECT_TRUE(near(f.point, ZuPoint3d(0, 1, 0), 1e-14));
        EXPECT_EQ(f.c1, l.c1);
        EXPECT_EQ(f.c2, l.c2);
    }
}

TEST(ArcCurvesIntersectTest, ArcsOfOneCircleShareStretchesAndConcentricOnesInTwoPlanesCross) {
    {
        ZuCurveIntData r;
        const ZuImpEllipArc3d a = circleArc({0, 0, 0}, 5, 0.0, kPi / 2);
        const ZuImpEllipArc3d b = circleArc({0, 0, 0}, 5, kPi / 4, kPi);
        ASSERT_EQ(a.intersectWith(b, kUp, r, kTol), 1);
        EXPECT_EQ(r.numIntPoints(), 0);
        ASSERT_EQ(r.numOverlap(), 1);
        ZuImpInterval r1, r2;
        ZuPoint3d s, e;
        int same = -1;
        r.getOverlap(0, r1, r2, s, e, same);
        EXPECT_NEAR(r1.lowerBound(), kPi / 4, 1e-12);
        EXPECT_NEAR(r1.upperBound(), kPi / 2, 1e-12);
        EXPECT_EQ(same, 1);
    }
    {
        // Equal circles about one centre in planes at 60 degrees.
        const ZuImpEllipArc3d a = circle({1, 2, 3}, 2);
        const ZuImpEllipArc3d b =
            circle({1, 2, 3}, 2, ZuVector3d(0, -std::sin(kPi / 3), std::cos(kPi / 3)));
        ZuCurveIntData r;
        ASSERT_EQ(a.intersectWith(b, kUp, r, kTol), 1);
        ASSERT_EQ(r.numIntPoints(), 2);
        for (int i = 0; i < 2; ++i) {
            const Found f = readPoint(r, i);
            EXPECT_NEAR(std::fabs(f.point.x - 1), 2.0, 1e-14);
            EXPECT_NEAR(f.point.y, 2.0, 1e-14);
            EXPECT_NEAR(f.point.z, 3.0, 1e-14);
            EXPECT_TRUE(near(a.evalPoint(f.t1), f.point, 1e-14));
            EXPECT_TRUE(near(b.evalPoint(f.t2), f.point, 1e-14));
        }
    }
}

TEST(ArcCurvesIntersectTest, AnEllipseWithItsAxesExchangedIsOneCarrier) {
    // x^2/4 + y^2 = 1 described with the major radius along U, and with radius 1 along U' = V
    // and 2 along V' = U: its point at t is the first one's at pi/2 - t, and it runs the
    // other way about the first one's normal.
    const ZuPoint3d o(1, -1, 2);
    const ZuVector3d u(1, 0, 0), v(0, 1, 0);
    const ZuImpEllipArc3d e(o, u, v, 2.0, 1.0, 0.5, 1.5);
    const ZuImpEllipArc3d swapped(o, v, u, 1.0, 2.0, kPi / 2 - 1.5, kPi / 2 - 0.5);
    for (double t : {0.0, 0.3, 1.0}) {
        EXPECT_TRUE(near(swapped.evalPoint(t), e.evalPoint(kPi / 2 - t), 1e-14));
    }
    int same = -1;
    EXPECT_EQ(e.unboundedOverlap(swapped, same, kTol), 1);
    EXPECT_EQ(same, 0);
    same = -1;
    EXPECT_EQ(swapped.unboundedOverlap(e, same, kTol), 1);
    EXPECT_EQ(same, 0);
    // The same arcs through the curve protocol: one shared stretch, all of both.
    ZuCurveIntData r;
    ASSERT_EQ(e.intersectWith(swapped, kUp, r, kTol), 1);
    EXPECT_EQ(r.numIntPoints(), 0);
    ASSERT_EQ(r.numOverlap(), 1);
    ZuImpInterval r1, r2;
    ZuPoint3d s, f;
    int direction = -1;
    r.getOverlap(0, r1, r2, s, f, direction);
    EXPECT_NEAR(r1.lowerBound(), 0.5, 1e-9);
    EXPECT_NEAR(r1.upperBound(), 1.5, 1e-9);
    EXPECT_NEAR(r2.lowerBound(), kPi / 2 - 1.5, 1e-9);
    EXPECT_NEAR(r2.upperBound(), kPi / 2 - 0.5, 1e-9);
    // Exchanged axes of another ellipse, or of this one turned, are no carrier of it.
    const ZuImpEllipArc3d other(o, v, u, 1.0, 2.5, 0, 1);
    const ZuImpEllipArc3d turned(o, u, v, 1.0, 2.0, 0, 1);
    EXPECT_EQ(e.unboundedOverlap(other, same, kTol), 0);
    EXPECT_EQ(e.unboundedOverlap(turned, same, kTol), 0);
}

TEST(ArcCurvesIntersectTest, OtherCurvesAreAskedAndTheFlagIsLeftAsItWas) {
    const ZuImpEllipArc3d unit = circle({0, 0, 0}, 1);
    const ZuImpEllipArc3d ellipse(ZuPoint3d(0.5, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2,
                                  0.5);
    const zutest::TestCurve wave(zutest::makeSinusoid(0.5, 2.0), ZuImpInterval(-2.0, 2.0));
    const ZuImpCurve3d* others[] = {&ellipse, &wave};
    for (const ZuImpCurve3d* other : others) {
        ZuCurveIntData r;
        ASSERT_EQ(unit.intersectWith(*other, kUp, r, kTol), 1);
        EXPECT_EQ(r.orderReversed(), 0);
        ASSERT_GE(r.numIntPoints(), 2);
        for (int i = 0; i < r.numIntPoints(); ++i) {
            const Found f = readPoint(r, i);
            // The circle's parameter first.
            EXPECT_TRUE(near(unit.evalPoint(f.t1), f.point, 1e-9));
            EXPECT_TRUE(near(other->evalPoint(f.t2), f.point, 1e-9));
        }
    }
    // Two ranges of one arc never cross.
    ZuCurveIntData r;
    ASSERT_EQ(unit.intersectWith(circle({1, 0, 0}, 1), kUp, r, kTol), 1);
    EXPECT_EQ(unit.intersectWith(ZuImpInterval(0.0, 3.0), ZuImpInterval(3.0, 6.0), kUp, r, kTol),
              0);
    EXPECT_EQ(r.numIntPoints(), 0);
}

TEST(ArcCurvesIntersectTest, BadArcsAndTolerancesGiveNothing) {
    const ZuImpEllipArc3d unit = circle({0, 0, 0}, 1);
    const ZuImpEllipArc3d bad[] = {
        circle({kNaN, 0, 0}, 1),
        circle({0, 0, 0}, kNaN),
        circle({0.5, 0, 0}, 0.0),
        circle({0, 0, 0}, 1, ZuVector3d(kNaN, 0, 1)),
    };
    for (const auto& b : bad) {
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        unit.intersectWithArc(b, count, p1, p2, tangent, kTol);
        EXPECT_GE(count, 0);
        for (int i = 0; i < count; ++i) {
            const ZuPoint3d& p = i == 0 ? p1 : p2;
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        ZuCurveIntData r;
        unit.intersectWith(b, kUp, r, kTol);
        for (int i = 0; i < r.numIntPoints(); ++i) {
            const ZuPoint3d p = r.intPnt(i);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
    ZuTol unusable;
    unusable.setEqualPoint(-1.0);
    int count = -1, tangent = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(unit.intersectWithArc(circle({1, 0, 0}, 1), count, p1, p2, tangent, unusable), 0);
    EXPECT_EQ(count, 0);
    ZuCurveIntData r;
    EXPECT_EQ(unit.intersectWith(circle({1, 0, 0}, 1), kUp, r, unusable), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
}

TEST(ArcCurvesIntersectTest, CircleCrossingsTakeNoBlocks) {
    const ZuImpEllipArc3d a = circle({0, 0, 0}, 5), b = circle({6, 0, 0}, 5);
    const ZuImpEllipArc3d tilted = circle({1, 1, 1}, 2, ZuVector3d(0, 1, 1));
    zutest::CountingHooks hooks;
    int count = 0, tangent = 0;
    ZuPoint3d p1, p2;
    EXPECT_EQ(a.intersectWithArc(b, count, p1, p2, tangent, kTol), 1);
    a.intersectWithArc(tilted, count, p1, p2, tangent, kTol);
    EXPECT_EQ(hooks.allocations(), 0);
}

// ---------------------------------------------------------------------------------------------
// The offset's crossings with itself

namespace {

// The crossings of the closed polyline through the offset's samples with itself, in the arc's
// frame (coordinates along U and V about the centre).
std::vector<ZuPoint2d> bruteOffsetCrossings(double big, double small, double a) {
    const int n = 1200;
    std::vector<ZuPoint2d> q(n);
    for (int i = 0; i < n; ++i) {
        const double f = 2 * kPi * i / (n - 1);
        // The point and the inward unit normal of x = R cos f, y = r sin f.
        const double nx = -small * std::cos(f), ny = -big * std::sin(f);
        const double len = std::sqrt(nx * nx + ny * ny);
        q[i] = ZuPoint2d(big * std::cos(f) + a * nx / len, small * std::sin(f) + a * ny / len);
    }
    std::vector<ZuPoint2d> out;
    for (int i = 0; i + 1 < n; ++i) {
        const ZuPoint2d &a0 = q[i], &a1 = q[i + 1];
        for (int j = i + 2; j + 1 < n; ++j) {
            if (i == 0 && j == n - 2)
                continue; // neighbours across the closure
            const ZuPoint2d &b0 = q[j], &b1 = q[j + 1];
            if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) ||
                std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
                std::max(a0.y, a1.y) < std::min(b0.y, b1.y) ||
                std::max(b0.y, b1.y) < std::min(a0.y, a1.y))
                continue;
            const double den = (a1.x - a0.x) * (b1.y - b0.y) - (a1.y - a0.y) * (b1.x - b0.x);
            if (den == 0)
                continue;
            const double s = ((b0.x - a0.x) * (b1.y - b0.y) - (b0.y - a0.y) * (b1.x - b0.x)) / den;
            const double t = ((b0.x - a0.x) * (a1.y - a0.y) - (b0.y - a0.y) * (a1.x - a0.x)) / den;
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1)
                out.push_back(ZuPoint2d(a0.x + s * (a1.x - a0.x), a0.y + s * (a1.y - a0.y)));
        }
    }
    return out;
}

} // namespace

TEST(ArcCurvesIntersectTest, AnEllipsesOffsetCrossesItselfOnItsAxes) {
    // R = 2, r = 1: inwards by a in (r^2 / R, r) the offset folds over the ends of the major
    // axis and crosses itself on U; by a in (R, R^2 / r) it crosses on V; in between never.
    const struct {
        double a;
        int count;
        bool onU;
    } cases[] = {{0.9, 2, true},  {0.7, 2, true},  {3.0, 2, false}, {3.5, 2, false},
                 {1.5, 0, false}, {0.3, 0, false}, {4.5, 0, false}};
    for (const auto& c : cases) {
        const std::vector<ZuPoint2d> brute = bruteOffsetCrossings(2, 1, c.a);
        EXPECT_EQ(static_cast<int>(brute.size()), c.count) << c.a;
        for (double off : {0.0, 0.7}) {
            ZuImpEllipArc3d e(ZuPoint3d(1, -1, 2), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
            e.setParamOffset(off);
            ZuCurveIntData r;
            EXPECT_EQ(e.intersectSelf(r, kUp, c.a, kTol), c.count > 0) << c.a << " " << off;
            ASSERT_EQ(r.numIntPoints(), c.count) << c.a << " " << off;
            for (int i = 0; i < c.count; ++i) {
                const Found f = readPoint(r, i);
                EXPECT_EQ(f.c1, Zu::kXLeftToRight);
                EXPECT_EQ(f.c2, Zu::kXRightToLeft);
                const ZuVector3d rel = f.point - e.center();
                EXPECT_NEAR(c.onU ? rel.y : rel.x, 0.0, 1e-14) << c.a << " " << off;
                EXPECT_NEAR(rel.z, 0.0, 1e-14);
                const ZuPoint2d inFrame(rel.x, rel.y);
                EXPECT_TRUE(std::any_of(brute.begin(), brute.end(),
                                        [&](const ZuPoint2d& b) { return near(b, inFrame, 1e-5); }))
                    << c.a << " " << off;
                // Both parameters offset onto the point, whatever the arc's offset.
                WyArray<ZuVector3d> d;
                for (double t : {f.t1, f.t2}) {
                    const ZuPoint3d p = e.evalPoint(t, 1, d);
                    const ZuPoint3d q = p + c.a * kUp.crossProduct(d[0]).normal(kTol);
                    EXPECT_TRUE(near(q, f.point, 1e-12)) << c.a << " " << off << " " << t;
                    EXPECT_TRUE(e.isOn(t, kTol));
                }
            }
        }
    }
}

TEST(ArcCurvesIntersectTest, WhatTheOffsetDoesNotCrossAndTheTouchAtTheCentre) {
    const ZuImpEllipArc3d e(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
    ZuCurveIntData r;
    // No offset, an offset away from the centre, and a circle's offset never cross.
    EXPECT_EQ(e.intersectSelf(r, kUp, 0.0, kTol), 0);
    EXPECT_EQ(e.intersectSelf(r, kUp, -0.9, kTol), 0);
    EXPECT_EQ(e.intersectSelf(r, ZuVector3d(0, 0, -1), 0.9, kTol), 0);
    EXPECT_EQ(circle({0, 0, 0}, 2).intersectSelf(r, kUp, 3.0, kTol), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
    // Turned over, the same offset the other way round.
    ASSERT_EQ(e.intersectSelf(r, ZuVector3d(0, 0, -1), -0.9, kTol), 1);
    EXPECT_EQ(r.numIntPoints(), 2);
    // By r exactly the ends of the minor axis both move onto the centre: a single touch.
    ASSERT_EQ(e.intersectSelf(r, kUp, 1.0, kTol), 1);
    ASSERT_EQ(r.numIntPoints(), 1);
    const Found f = readPoint(r, 0);
    EXPECT_TRUE(near(f.point, ZuPoint3d(0, 0, 0), 1e-15));
    EXPECT_EQ(f.c1, Zu::kXTouchRight);
    EXPECT_EQ(f.c2, Zu::kXTouchRight);
    // An arc that holds only one point of a pair keeps only the other pair's crossing.
    ZuImpEllipArc3d upper = e;
    upper.setAngles(-0.5, kPi - 0.1);
    ASSERT_EQ(upper.intersectSelf(r, kUp, 0.9, kTol), 0);
    ZuImpEllipArc3d most = e;
    most.setAngles(-1.5, kPi - 0.1); // holds -alpha and alpha, not pi +- alpha
    ASSERT_EQ(most.intersectSelf(r, kUp, 0.9, kTol), 1);
    ASSERT_EQ(r.numIntPoints(), 1);
    EXPECT_GT(r.intPnt(0).x, 0.0);
    // Bad input answers nothing.
    EXPECT_EQ(e.intersectSelf(r, kUp, kNaN, kTol), 0);
    EXPECT_EQ(e.intersectSelf(r, ZuVector3d(kNaN, 0, 1), 0.9, kTol), 0);
}

// ---------------------------------------------------------------------------------------------
// Crossings with a line seen along a direction

TEST(ArcCurvesIntersectTest, ArcsAndLinesMeetAlongTheView) {
    const ZuImpEllipArc3d unit = circle({0, 0, 0}, 1);
    {
        // A line above the circle, seen from above.
        const ZuImpLinearEnt3d line(ZuPoint3d(-2, 0, 5), ZuVector3d(1, 0, 0), 0, 0);
        int count = -1;
        ZuPoint3d a1, a2, l1, l2;
        ASSERT_EQ(unit.projIntersectWith(line, kUp, count, a1, a2, l1, l2, kTol), 1);
        ASSERT_EQ(count, 2);
        EXPECT_TRUE(near(l1 - a1, ZuVector3d(0, 0, 5), 1e-14));
        EXPECT_TRUE(near(l2 - a2, ZuVector3d(0, 0, 5), 1e-14));
        EXPECT_TRUE(found(ZuPoint3d(1, 0, 0), count, a1, a2, 1e-14));
        EXPECT_TRUE(found(ZuPoint3d(-1, 0, 0), count, a1, a2, 1e-14));
        // A segment holding only one of them keeps that pair in the first places.
        const ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 5), ZuPoint3d(3, 0, 5), 1, 1);
        ASSERT_EQ(unit.projIntersectWith(seg, kUp, count, a1, a2, l1, l2, kTol), 1);
        ASSERT_EQ(count, 1);
        EXPECT_TRUE(near(a1, ZuPoint3d(1, 0, 0), 1e-14));
        EXPECT_TRUE(near(l1, ZuPoint3d(1, 0, 5), 1e-14));
    }
    {
        // A line along the view images to a point: a piece of it over [2, 3] above (1, 0).
        ZuImpLinearEnt3d upright(ZuPoint3d(1, 0, 1), ZuVector3d(0, 0, 1), 1, 1);
        upright.setInterval(ZuImpInterval(2.0, 3.0), 1);
        int count = -1;
        ZuPoint3d a1, a2, l1, l2;
        ASSERT_EQ(unit.projIntersectWith(upright, kUp, count, a1, a2, l1, l2, kTol), 1);
        ASSERT_EQ(count, 1);
        EXPECT_TRUE(near(a1, ZuPoint3d(1, 0, 0), 1e-14));
        EXPECT_TRUE(near(l1, ZuPoint3d(1, 0, 3), 1e-14));
        // So does a point.
        const ZuImpLinearEnt3d point(ZuPoint3d(0, 1, 7), ZuVector3d(0, 0, 0), 1, 1);
        ASSERT_EQ(unit.projIntersectWith(point, ZuVector3d(0, 0, -2), count, a1, a2, l1, l2, kTol),
                  1);
        ASSERT_EQ(count, 1);
        EXPECT_TRUE(near(a1, ZuPoint3d(0, 1, 0), 1e-14));
        EXPECT_TRUE(near(l1, ZuPoint3d(0, 1, 7), 1e-14));
    }
    {
        // Nothing: no view, a view along the arc's plane with the line in that plane too (the
        // swept plane is the arc's own), a line whose image misses the circle.
        int count = -1;
        ZuPoint3d a1, a2, l1, l2;
        const ZuImpLinearEnt3d inPlane(ZuPoint3d(-2, 0.5, 0), ZuVector3d(1, 0, 0), 0, 0);
        EXPECT_EQ(unit.projIntersectWith(inPlane, ZuVector3d(0, 0, 0), count, a1, a2, l1, l2, kTol),
                  0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(unit.projIntersectWith(inPlane, ZuVector3d(0, 1, 0), count, a1, a2, l1, l2, kTol),
                  0);
        const ZuImpLinearEnt3d beside(ZuPoint3d(-2, 3, 4), ZuVector3d(1, 0, 0), 0, 0);
        EXPECT_EQ(unit.projIntersectWith(beside, kUp, count, a1, a2, l1, l2, kTol), 0);
        EXPECT_EQ(
            unit.projIntersectWith(beside, ZuVector3d(kNaN, 0, 1), count, a1, a2, l1, l2, kTol), 0);
    }
}

TEST(ArcCurvesIntersectTest, RandomArcsAndLinesMeetAtPointsOneBehindTheOther) {
    // The line through Y1 = X1 + a w and Y2 = X2 + b w, X1 and X2 points of the ellipse: its
    // image meets the ellipse's image exactly at the images of X1 and X2.
    std::mt19937 rng(1114);
    std::uniform_real_distribution<double> u(-2.0, 2.0), r(0.5, 2.0), t(0.0, 2 * kPi);
    for (int i = 0; i < 200; ++i) {
        const ZuVector3d uAxis = randomUnit(rng);
        const ZuVector3d vAxis = uAxis.crossProduct(randomUnit(rng)).normal(kTol);
        const ZuImpEllipArc3d e(ZuPoint3d(u(rng), u(rng), u(rng)), uAxis, vAxis, r(rng), r(rng));
        const ZuVector3d w = randomUnit(rng);
        // Seen well away from edge-on.
        if (std::fabs(w.dotProduct(uAxis.crossProduct(vAxis))) < 0.2)
            continue;
        const double t1 = t(rng), t2 = t(rng);
        if (std::fabs(std::remainder(t1 - t2, 2 * kPi)) < 0.1)
            continue;
        const ZuPoint3d x1 = e.evalPoint(t1), x2 = e.evalPoint(t2);
        const ZuPoint3d y1 = x1 + u(rng) * w, y2 = x2 + u(rng) * w;
        const ZuImpLinearEnt3d line(y1 + 2.0 * (y1 - y2), y2 - y1, 0, 0);
        int count = -1;
        ZuPoint3d a1, a2, l1, l2;
        ASSERT_EQ(e.projIntersectWith(line, w, count, a1, a2, l1, l2, kTol), 1) << i;
        ASSERT_EQ(count, 2) << i;
        const bool direct = near(a1, x1, 1e-9);
        EXPECT_TRUE(near(direct ? a1 : a2, x1, 1e-9)) << i;
        EXPECT_TRUE(near(direct ? a2 : a1, x2, 1e-9)) << i;
        EXPECT_TRUE(near(direct ? l1 : l2, y1, 1e-9)) << i;
        EXPECT_TRUE(near(direct ? l2 : l1, y2, 1e-9)) << i;
    }
}
