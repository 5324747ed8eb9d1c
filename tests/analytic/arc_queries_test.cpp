// Closed-form queries of arcs: their plane, lengths against closed forms and series, the
// parameter at a length, the inside of the ellipse, and bound blocks against dense samples.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/TestConstants.h"
#include "support/TestObjects.h"

using zutest::HeardEvent;
using zutest::kPi;
using zutest::near;
using zutest::TestObject;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const ZuTol kTol;

// The perimeter of the ellipse with semi-axes a and b by the Gauss-Kummer series
// pi (a + b) sum_n C(1/2, n)^2 h^n, h = ((a - b) / (a + b))^2.
double gaussKummer(double a, double b) {
    const double h = ((a - b) / (a + b)) * ((a - b) / (a + b));
    double sum = 0.0, c = 1.0, hn = 1.0;
    for (int n = 0; n < 200; ++n) {
        sum += c * c * hn;
        // C(1/2, n + 1) = C(1/2, n) (1/2 - n) / (n + 1)
        c *= (0.5 - n) / (n + 1.0);
        hn *= h;
    }
    return kPi * (a + b) * sum;
}

// The arc length of the ellipse a cos t, b sin t from t0 to t1 by composite Gauss-Legendre
// quadrature of order 5 on 2000 panels: far beyond 1e-12 for this smooth speed.
double ellipseArcLength(double a, double b, double t0, double t1) {
    const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                         0.9061798459386640};
    const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                         0.2369268850561891, 0.2369268850561891};
    const int panels = 2000;
    const double h = (t1 - t0) / panels;
    double sum = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = t0 + (p + 0.5) * h;
        for (int k = 0; k < 5; ++k) {
            const double t = mid + 0.5 * h * x[k];
            sum += w[k] * std::hypot(a * std::sin(t), b * std::cos(t));
        }
    }
    return 0.5 * h * sum;
}

// Runs op and says whether it came back within a second: a loop over single turns of a huge
// or infinite angle would not.
template <class Op> bool returnsPromptly(Op op) {
    const auto t0 = std::chrono::steady_clock::now();
    op();
    return std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Plane

TEST(ArcQueriesTest, TheArcsPlaneIsItsCentreAndAxes) {
    const ZuVector3d u = ZuVector3d(1, 2, 2) / 3.0, v = ZuVector3d(2, 1, -2) / 3.0;
    const ZuImpEllipArc3d arc(ZuPoint3d(1, -1, 4), u, v, 3, 1, 0.5, 2.0);
    ZuImpPlanarEnt plane(1);
    ASSERT_EQ(arc.isPlanar(plane, kTol), 1);
    EXPECT_EQ(arc.isPlanar(kTol), 1);
    ZuPoint3d o;
    ZuVector3d pu, pv;
    plane.get(o, pu, pv);
    EXPECT_TRUE(near(o, ZuPoint3d(1, -1, 4)));
    EXPECT_TRUE(near(pu, u));
    EXPECT_TRUE(near(pv, v));
    EXPECT_EQ(plane.type(1), Zu::kPlane);
    ZuImpInterval eu, ev;
    plane.getEnvelope(eu, ev);
    EXPECT_TRUE(eu.isUnBounded() && ev.isUnBounded());
    for (double t = 0.5; t <= 2.0; t += 0.25)
        EXPECT_NEAR(plane.signedDistanceTo(arc.evalPoint(t)), 0.0, 1e-14);
}

// ---------------------------------------------------------------------------------------------
// Lengths

TEST(ArcQueriesTest, CircleLengthsRunForwardsAtMostATurn) {
    const ZuImpEllipArc3d c(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const struct {
        double from, to, length;
    } cases[] = {
        {0, 2 * kPi, 4 * kPi},
        {3, 1, (2 * kPi - 3 + 1) * 2},
        {0, 4 * kPi, 4 * kPi},
        {1, 1, 0},
        {0.5, 2.5, 4},
        {-1, 1, 4},
        {2 * kPi + 0.5, 1.5, 2},
        {-7, -6, 2},
        {1, 1 + 2 * kPi, 4 * kPi},
        {1, 1 + 2 * kPi - 1e-4, 2 * (2 * kPi - 1e-4)},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(c.length(k.from, k.to, 1e-9), k.length, 1e-12) << k.from << " " << k.to;
    // A negative radius (scaleBy with a negative factor) keeps its sign in the length.
    ZuImpEllipArc3d flipped(c);
    flipped.scaleBy(-1.0, ZuPoint3d());
    EXPECT_NEAR(flipped.length(0.5, 2.5, 1e-9), -4.0, 1e-12);
}

TEST(ArcQueriesTest, EllipseLengthsAgreeWithSeriesAndQuadrature) {
    const ZuImpEllipArc3d e(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
    EXPECT_NEAR(gaussKummer(2, 1), 9.6884482205476, 1e-12);
    EXPECT_NEAR(e.length(0, 2 * kPi, 1e-12), gaussKummer(2, 1), 1e-10);
    const struct {
        double r1, r2, from, to;
    } cases[] = {{2, 1, 0.3, 2.1}, {2, 1, -1, 0.5}, {5, 0.2, 0, 1}, {0.7, 3, 1, 4}, {3, 2.9, 0, 6}};
    for (const auto& k : cases) {
        const ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1),
                                  k.r1, k.r2);
        const double expected = ellipseArcLength(k.r1, k.r2, k.from, k.to);
        EXPECT_NEAR(arc.length(k.from, k.to, 1e-12), expected, 1e-10 * expected);
    }
}

TEST(ArcQueriesTest, ParametersAtLengths) {
    ZuImpEllipArc3d half(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0,
                         kPi);
    EXPECT_NEAR(half.paramAtLength(0, kPi, 0, 1e-9), kPi, 1e-12);
    EXPECT_NEAR(half.paramAtLength(0, kPi / 2, 1, 1e-9), kPi / 2, 1e-12);
    // A circle of radius 3: the parameter moves by length / 3, brought to the range.
    const ZuImpEllipArc3d c(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 3.0);
    EXPECT_NEAR(c.paramAtLength(1, 3, 1, 1e-9), 2, 1e-12);
    EXPECT_NEAR(c.paramAtLength(1, 6, 0, 1e-9), 2 * kPi - 1, 1e-12);
    // An ellipse: the length up to the parameter found is the length asked for.
    const ZuImpEllipArc3d e(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0,
                            5);
    for (double len : {0.5, 2.0, 5.5}) {
        const double t = e.paramAtLength(0.25, len, 1, 1e-12);
        EXPECT_NEAR(e.length(0.25, t, 1e-12), len, 1e-9) << len;
    }
}

TEST(ArcQueriesTest, DegenerateAndHugeAnglesAnswerPromptly) {
    // A circle of radius 0 has every parameter at distance 0: the datum in range.
    ZuImpEllipArc3d point(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 1), 0.0);
    EXPECT_NEAR(point.paramAtLength(1.5, 2.0, 1, 1e-9), 1.5, 0.0);
    EXPECT_TRUE(std::isfinite(point.paramAtLength(-20.0, 2.0, 0, 1e-9)));
    // Huge, infinite and NaN angles end at once with a defined answer.
    const ZuImpEllipArc3d c(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const double huge[] = {1e300, -1e300, 1e17, kInf, -kInf, kNaN};
    for (double x : huge) {
        EXPECT_TRUE(returnsPromptly([&] { c.length(0.0, x, 1e-9); })) << x;
        EXPECT_TRUE(returnsPromptly([&] { c.length(x, 1.0, 1e-9); })) << x;
        EXPECT_TRUE(returnsPromptly([&] { c.paramAtLength(x, 1.0, 1, 1e-9); })) << x;
        EXPECT_TRUE(returnsPromptly([&] { c.paramAtLength(0.0, x, 1, 1e-9); })) << x;
        EXPECT_TRUE(returnsPromptly([&] { point.paramAtLength(x, 1.0, 0, 1e-9); })) << x;
    }
    // 1e12 lies a whole number of turns plus 1e12 mod 2 pi from 0: one turn at most.
    const double len = c.length(0.0, 1e12, 1e-9);
    EXPECT_GE(len, 0.0);
    EXPECT_LE(len, 4 * kPi);
    EXPECT_NEAR(len, 2.0 * std::fmod(1e12, 2 * kPi), 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Inside

TEST(ArcQueriesTest, InsideTheFullEllipseInItsPlane) {
    // A quarter of the ellipse x^2/4 + y^2 = 1: the range plays no part.
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 1, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0,
                              kPi / 2);
    const double e = kTol.equalPoint();
    const struct {
        ZuPoint3d p;
        int inside;
    } cases[] = {
        {{1, 1, 0}, 1},           {{-0.5, 1.2, 0}, 1}, // inside, beside the quarter
        {{3, 1, 0}, 0},                                // on the ellipse
        {{3 - 0.5 * e, 1, 0}, 0},                      // within tol of it
        {{3 - 1e-6, 1, 0}, 1},    {{1, 1, 1e-3}, 0},   // over the inside, off the plane
        {{1, 1, 0.5 * e}, 1},                          // within tol of the plane
        {{2.9, 1.5, 0}, 0},                            // outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(arc.isInside(c.p, kTol), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    // A zero radius has no inside.
    const ZuImpEllipArc3d flat(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 0);
    EXPECT_EQ(flat.isInside(ZuPoint3d(0, 0, 0), kTol), 0);
    EXPECT_EQ(flat.isInside(ZuPoint3d(1, 0, 0), kTol), 0);
}

// ---------------------------------------------------------------------------------------------
// Bound blocks

TEST(ArcQueriesTest, NamedBlocksOfTheUnitQuarterCircle) {
    const ZuImpEllipArc3d quarter(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1,
                                  1, 0, kPi / 2);
    const ZuImpInterval range(0.0, kPi / 2);
    ZuPoint3d lo, hi;
    quarter.boundBlock(3, range, 0).getMinMaxPoints(lo, hi);
    EXPECT_TRUE(near(lo, ZuPoint3d(-1e-8, -1e-8, -1e-8), 1e-15));
    EXPECT_TRUE(near(hi, ZuPoint3d(1 + 1e-8, 1 + 1e-8, 1e-8), 1e-15));
    // The half circle reaches y = 1 through its inside extreme at pi / 2.
    quarter.boundBlock(3, ZuImpInterval(0.0, kPi), 0).getMinMaxPoints(lo, hi);
    EXPECT_NEAR(hi.y, 1 + 1e-8, 1e-15);
    EXPECT_NEAR(lo.x, -1 - 1e-8, 1e-15);
    EXPECT_NEAR(lo.y, -1e-8, 1e-15);
    // Oriented: along the chord from (1, 0, 0), across it up to the point at pi / 4.
    const ZuImpBoundBlock3d flat = quarter.boundBlock(3, range, 1);
    ZuPoint3d base;
    ZuVector3d d1, d2, d3;
    flat.get(base, d1, d2, d3);
    const double across = 1 - std::sqrt(0.5);
    const ZuVector3d u1 = ZuVector3d(-1, 1, 0) / std::sqrt(2.0),
                     u2 = ZuVector3d(1, 1, 0) / std::sqrt(2.0);
    EXPECT_TRUE(near(d1, (std::sqrt(2.0) + 2e-8) * u1, 1e-14));
    EXPECT_TRUE(near(d2, (across + 2e-8) * u2, 1e-14));
    EXPECT_TRUE(near(base, ZuPoint3d(1, 0, 0) - 1e-8 * (u1 + u2) - 1e-8 * d3 / d3.length(), 1e-14));
    EXPECT_NEAR(d3.length(), 2e-8, 1e-15);
    // A full circle: the square round it; a degenerate arc as a box: its two ends.
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    circle.boundBlock(3, ZuImpInterval(0.0, 2 * kPi), 1).getMinMaxPoints(lo, hi);
    EXPECT_TRUE(near(lo, ZuPoint3d(-1 - 1e-8, -1 - 1e-8, -1e-8), 1e-14));
    EXPECT_TRUE(near(hi, ZuPoint3d(1 + 1e-8, 1 + 1e-8, 1e-8), 1e-14));
    const ZuImpEllipArc3d needle(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 0,
                                 0, 1);
    needle.boundBlock(3, ZuImpInterval(0.0, 1.0), 0).getMinMaxPoints(lo, hi);
    EXPECT_TRUE(near(lo, ZuPoint3d(2 * std::cos(1.0) - 1e-8, -1e-8, -1e-8), 1e-14));
    EXPECT_TRUE(near(hi, ZuPoint3d(2 + 1e-8, 1e-8, 1e-8), 1e-14));
}

TEST(ArcQueriesTest, BlocksHoldDenseSamplesAndBoxesAreTight) {
    const ZuVector3d tu = ZuVector3d(1, 2, 2) / 3.0, tv = ZuVector3d(2, 1, -2) / 3.0;
    const struct {
        const char* name;
        ZuVector3d u, v;
        double r1, r2, off, s, e;
    } cases[] = {
        {"quarter", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, kPi / 2},
        {"half", {1, 0, 0}, {0, 1, 0}, 2, 1, 0, 0, kPi},
        {"three quarters", {1, 0, 0}, {0, 1, 0}, 2, 1, 0, 0, 1.5 * kPi},
        {"nearly full", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, 2 * kPi - 1e-9},
        {"nearly full ellipse", {1, 0, 0}, {0, 1, 0}, 3, 1, 0, 0.3, 0.3 + 2 * kPi - 1e-9},
        {"more than a turn", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, 10},
        {"minor larger", {1, 0, 0}, {0, 1, 0}, 1, 3, 0, 0.2, 2.0},
        {"with an offset", {1, 0, 0}, {0, 1, 0}, 2, 1, 0.7, -0.4, 1.9},
        {"tilted", tu, tv, 3, 1.5, 0.2, 1.0, 4.0},
        {"tilted small", tu, tv, 3, 1.5, 0, 5.5, 6.0},
        {"upright", {0, 0, 1}, {0, 1, 0}, 2, 1, 0, 2.0, 5.0},
    };
    for (const auto& c : cases) {
        ZuImpEllipArc3d arc(ZuPoint3d(1, -2, 0.5), c.u, c.v, c.r1, c.r2);
        arc.setParamOffset(c.off);
        const ZuImpInterval range(c.s, c.e);
        const ZuImpBoundBlock3d box = arc.boundBlock(3, range, 0);
        const ZuImpBoundBlock3d block = arc.boundBlock(3, range, 1);
        ZuPoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        const int n = 10000;
        bool allInBox = true, allInBlock = true;
        for (int i = 0; i <= n; ++i) {
            const ZuPoint3d p = arc.evalPoint(c.s + (c.e - c.s) * i / n);
            for (unsigned int k = 0; k < 3; ++k) {
                lo[k] = std::fmin(lo[k], p[k]);
                hi[k] = std::fmax(hi[k], p[k]);
            }
            allInBox = allInBox && box.contains(p, 0.0);
            allInBlock = allInBlock && block.contains(p, 0.0);
        }
        EXPECT_TRUE(allInBox) << c.name;
        EXPECT_TRUE(allInBlock) << c.name;
        ZuPoint3d blo, bhi;
        box.getMinMaxPoints(blo, bhi);
        EXPECT_TRUE(near(blo, lo - ZuVector3d(1e-8, 1e-8, 1e-8), 1e-6)) << c.name;
        EXPECT_TRUE(near(bhi, hi + ZuVector3d(1e-8, 1e-8, 1e-8), 1e-6)) << c.name;
    }
}

TEST(ArcQueriesTest, OrientedBlocksAreTightAlongTheirEdges) {
    // The oriented block is a rectangle in the arc's plane: along each of its edges it reaches
    // exactly as far as the arc does. The arc's extent along a direction comes from dense
    // samples and, where the arc covers them, the exact extremes of the full ellipse along that
    // direction (O.u +- sqrt((A.u)^2 + (B.u)^2)).
    const ZuVector3d tu = ZuVector3d(1, 2, 2) / 3.0, tv = ZuVector3d(2, 1, -2) / 3.0;
    const struct {
        const char* name;
        ZuVector3d u, v;
        double r1, r2, off, s, e;
    } cases[] = {
        {"quarter", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, kPi / 2},
        {"half", {1, 0, 0}, {0, 1, 0}, 2, 1, 0, 0, kPi},
        {"three quarters", {1, 0, 0}, {0, 1, 0}, 2, 1, 0, 0, 1.5 * kPi},
        {"nearly full", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, 2 * kPi - 1e-9},
        {"nearly full ellipse", {1, 0, 0}, {0, 1, 0}, 3, 1, 0, 0.3, 0.3 + 2 * kPi - 1e-9},
        {"nearly full tilted", tu, tv, 3, 1.5, 0.2, 1.0, 1.0 + 2 * kPi - 1e-9},
        {"full", {1, 0, 0}, {0, 1, 0}, 2, 1, 0, 0, 2 * kPi},
        {"more than a turn", {1, 0, 0}, {0, 1, 0}, 1, 1, 0, 0, 10},
        {"more than a turn, ellipse", tu, tv, 3, 1.5, 0.4, -2, 8},
        {"minor larger", {1, 0, 0}, {0, 1, 0}, 1, 3, 0, 0.2, 2.0},
        {"with an offset", {1, 0, 0}, {0, 1, 0}, 2, 1, 0.7, -0.4, 1.9},
        {"tilted", tu, tv, 3, 1.5, 0.2, 1.0, 4.0},
        {"tilted small", tu, tv, 3, 1.5, 0, 5.5, 6.0},
        {"upright", {0, 0, 1}, {0, 1, 0}, 2, 1, 0, 2.0, 5.0},
    };
    const double swell = 1e-8;
    for (const auto& c : cases) {
        const ZuPoint3d centre(1, -2, 0.5);
        ZuImpEllipArc3d arc(centre, c.u, c.v, c.r1, c.r2);
        arc.setParamOffset(c.off);
        const ZuImpBoundBlock3d block = arc.boundBlock(3, ZuImpInterval(c.s, c.e), 1);
        ZuPoint3d base;
        ZuVector3d edges[3];
        block.get(base, edges[0], edges[1], edges[2]);
        ASSERT_EQ(block.isBox(), 0) << c.name;
        ZuVector3d dirs[3];
        for (int k = 0; k < 3; ++k) {
            ASSERT_GT(edges[k].length(), 0.0) << c.name;
            dirs[k] = edges[k] / edges[k].length();
        }
        // A rectangle in the plane, grown by the swell across it.
        EXPECT_NEAR(dirs[0].dotProduct(dirs[1]), 0.0, 1e-9) << c.name;
        EXPECT_NEAR(std::fabs(dirs[2].dotProduct(c.u.crossProduct(c.v))), 1.0, 1e-9) << c.name;
        EXPECT_NEAR(edges[2].length(), 2 * swell, 1e-15) << c.name;
        const ZuVector3d a = c.r1 * c.u, b = c.r2 * c.v;
        for (int k = 0; k < 3; ++k) {
            std::vector<ZuPoint3d> pts;
            const int n = 20000;
            for (int i = 0; i <= n; ++i)
                pts.push_back(arc.evalPoint(c.s + (c.e - c.s) * i / n));
            // The two extremes of the full ellipse along dirs[k], where the arc covers them.
            const double top = std::atan2(b.dotProduct(dirs[k]), a.dotProduct(dirs[k])) - c.off;
            for (double t0 : {top, top + kPi}) {
                double t = t0;
                while (t < c.s)
                    t += 2 * kPi;
                while (t - 2 * kPi >= c.s)
                    t -= 2 * kPi;
                if (t <= c.e)
                    pts.push_back(arc.evalPoint(t));
            }
            double lo = 1e300, hi = -1e300;
            for (const ZuPoint3d& p : pts) {
                lo = std::fmin(lo, (p - base).dotProduct(dirs[k]));
                hi = std::fmax(hi, (p - base).dotProduct(dirs[k]));
            }
            EXPECT_NEAR(lo, swell, 1e-9) << c.name << " edge " << k;
            EXPECT_NEAR(hi, edges[k].length() - swell, 1e-9) << c.name << " edge " << k;
        }
    }
}

TEST(ArcQueriesTest, ABlockIsTakenOverTheRangeAndTheArcHearsIt) {
    TestObject::clearLogs();
    ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0.1,
                        0.1 + 1.0 / 3.0);
    arc.setParamOffset(0.3);
    TestObject spy(4);
    ASSERT_EQ(spy.createLink(arc, kLinkOffsetBase), 1);
    ZuImpInterval before;
    arc.getInterval(before, 0, 0);
    arc.boundBlock(3, ZuImpInterval(1.0, 2.0), 0);
    arc.boundBlock(3, ZuImpInterval(1.0, 2.0), 1);
    ZuImpInterval after;
    arc.getInterval(after, 0, 0);
    EXPECT_EQ(after.lowerBound(), before.lowerBound());
    EXPECT_EQ(after.upperBound(), before.upperBound());
    const std::vector<HeardEvent> want = {{4, 'i', 0}, {4, 'i', 0}, {4, 'i', 0}, {4, 'i', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();
}

TEST(ArcQueriesTest, AngleLoopsEndOnHugeAndInfiniteAngles) {
    // Every query that brings an angle into a range by whole turns, fed angles where a turn no
    // longer changes the value (1e17 and beyond), infinities and NaN: each comes back at once.
    const double angles[] = {1e12, -1e12, 1e17, 1e300, -1e300, kInf, -kInf, kNaN};
    const ZuImpPlanarEnt xy;
    for (double x : angles) {
        ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0,
                            1);
        EXPECT_TRUE(returnsPromptly([&] {
            arc.isOn(x, kTol);
            double t = 0;
            arc.isOn(ZuPoint3d(2, 0, 0), t, kTol);
            arc.paramOf(ZuPoint3d(0, 1, 0), kTol);
            arc.paramAtLength(x, 1.0, 1, 1e-9);
            ZuImpCurve3d *a = nullptr, *b = nullptr;
            arc.getSplitCurves(x, a, b);
            delete a;
            delete b;
            arc.boundBlock(3, ZuImpInterval(0.0, x), 0);
            arc.boundBlock(3, ZuImpInterval(x, x), 1);
            arc.boundBlock(3, ZuImpInterval(-x, x), 1);
            double far = 0;
            arc.getFarthestPoint(ZuVector3d(1, 1, 0), far);
            int count = 0, tangent = 0;
            ZuPoint3d p1, p2;
            arc.intersectWithPlane(xy, count, p1, p2, tangent, kTol);
            delete arc.project(xy, ZuVector3d(0, 0, 1), kTol);
        })) << x;
        // The same with the offset and the range made huge.
        EXPECT_TRUE(returnsPromptly([&] {
            arc.setParamOffset(x);
            arc.paramOf(ZuPoint3d(0, 1, 0), kTol);
            double t = 0;
            arc.isOn(ZuPoint3d(0, 1, 0), t, kTol);
            double far = 0;
            arc.getFarthestPoint(ZuVector3d(1, 1, 0), far);
            arc.setAngles(x, 2.0 * x);
            arc.isInside(ZuPoint3d(0.1, 0.1, 0), kTol);
            arc.getFarthestPoint(ZuVector3d(1, 0, 0), far);
            ZuImpInterval range;
            arc.getInterval(range, 0, 0);
            arc.boundBlock(3, range, 1);
            ZuImpPointOnCurve3d onArc;
            WyArray<ZuPoint3d> points;
            WyArray<double> params;
            arc.getSamplePoints(range.lowerBound(), range.upperBound(), 0.1, onArc, points, params,
                                nullptr, nullptr);
            EXPECT_LE(points.length(), 1501);
            delete arc.project(xy, ZuVector3d(0, 0.5, 1), kTol);
        })) << x;
    }
}
