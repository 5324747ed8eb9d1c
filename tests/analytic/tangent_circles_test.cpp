#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"
#include "analytic/ZuTangentCircles.h"
#include "support/CountingHooks.h"

namespace {

const double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Line {
    ZuPoint2d a, b;
};

// The distance of p from the line through a and b, from the definition.
double lineDistance(const ZuPoint2d& p, const Line& l) {
    const ZuVector2d d = l.b - l.a;
    const ZuVector2d w = p - l.a;
    return std::fabs(d.x * w.y - d.y * w.x) / d.length();
}

ZuTangentCircles empty() {
    ZuTangentCircles c{};
    return c;
}

// Every candidate touches every line and passes through every point: the centre's distance
// from each equals the radius.
void expectTouches(const ZuTangentCircles& c, const std::vector<Line>& lines,
                   const std::vector<ZuPoint2d>& points, double tol) {
    for (int k = 0; k < c.count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(c.radius[k], 0.0);
        for (const Line& l : lines)
            EXPECT_NEAR(lineDistance(c.center[k], l), c.radius[k], tol * (1 + c.radius[k]));
        for (const ZuPoint2d& p : points)
            EXPECT_NEAR(c.center[k].distanceTo(p), c.radius[k], tol * (1 + c.radius[k]));
    }
}

void expectCircle(const ZuTangentCircles& c, int k, const ZuPoint2d& center, double radius,
                  double tol = 1e-12) {
    ASSERT_LT(k, c.count);
    EXPECT_NEAR(c.center[k].x, center.x, tol) << "candidate " << k;
    EXPECT_NEAR(c.center[k].y, center.y, tol) << "candidate " << k;
    EXPECT_NEAR(c.radius[k], radius, tol) << "candidate " << k;
}

} // namespace

TEST(ZuTangentCircles, QuadraticRoots) {
    struct Row {
        double a, b, c;
        int result;
        double lower, upper;
    };
    const Row rows[] = {
        {1, -3, 2, 1, 1, 2},         {0, 2, -4, 1, 2, 2},   {0, 1e-14, 5, 0, 0, 0},
        {1, 0, 1, 0, 0, 0},          {1, 0, 0, 1, 0, 0},    {2, 0, -8, 1, -2, 2},
        {1, -2, 1, 1, 1, 1},         {-1, 0, 9, 1, -3, 3},  {4, 4, -3, 1, -1.5, 0.5},
        {1e-14, 1, -2, 1, 2, 2},     {kNaN, 1, 1, 0, 0, 0}, {1, kNaN, 1, 0, 0, 0},
        {1, 1e8, 1, 1, -1e8, -1e-8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b << " " << r.c);
        double lo = -99, hi = -99;
        ASSERT_EQ(zuiSolveQuadratic(r.a, r.b, r.c, lo, hi), r.result);
        if (!r.result)
            continue;
        EXPECT_NEAR(lo, r.lower, 1e-15 * (1 + std::fabs(r.lower)));
        EXPECT_NEAR(hi, r.upper, 1e-15 * (1 + std::fabs(r.upper)));
    }
}

TEST(ZuTangentCircles, PickByScoreEarliestOnTies) {
    ZuTangentCircles c = empty();
    EXPECT_EQ(zuiPickTangentCircle(c, ZuPoint2d(0, 0), nullptr, nullptr), -1);
    // Two unit circles about (1, 0) and (-1, 0): the origin lies on both.
    c.count = 2;
    c.center[0] = ZuPoint2d(1, 0);
    c.center[1] = ZuPoint2d(-1, 0);
    c.radius[0] = c.radius[1] = 1;
    EXPECT_EQ(zuiPickTangentCircle(c, ZuPoint2d(0, 0), nullptr, nullptr), 0);
    const ZuPoint2d p2(-2, 0), p3(-1, 1);
    EXPECT_EQ(zuiPickTangentCircle(c, ZuPoint2d(0, 0), &p2, nullptr), 1);
    EXPECT_EQ(zuiPickTangentCircle(c, ZuPoint2d(0, 0), nullptr, &p3), 1);
    const ZuPoint2d q(2, 0);
    EXPECT_EQ(zuiPickTangentCircle(c, ZuPoint2d(1, 1), &q, &p3), 0);
}

TEST(ZuTangentCircles, ThroughTwoPoints) {
    struct Row {
        ZuPoint2d q1, q2;
        double r;
        std::vector<ZuPoint2d> centers;
    };
    const double s3 = std::sqrt(3.0);
    const std::vector<Row> rows = {
        {{0, 0}, {2, 0}, 1, {{1, 0}}},
        {{0, 0}, {2, 0}, 2, {{1, s3}, {1, -s3}}},
        {{0, 0}, {2, 0}, 0.9, {}},
        {{0, 0}, {0, 0}, 1, {}},
        {{0, 0}, {2, 0}, 0, {}},
        {{0, 0}, {2, 0}, kNaN, {}},
        {{3, 1}, {3, 5}, 2.5, {{1.5, 3}, {4.5, 3}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.r);
        ZuTangentCircles c = empty();
        zuiCirclesThroughTwoPoints(c, r.q1, r.q2, r.r);
        ASSERT_EQ(c.count, static_cast<int>(r.centers.size()));
        for (int k = 0; k < c.count; ++k)
            expectCircle(c, k, r.centers[k], r.r, 1e-14);
        expectTouches(c, {}, {r.q1, r.q2}, 1e-14);
    }
}

TEST(ZuTangentCircles, TangentToLineThroughPoint) {
    struct Row {
        ZuPoint2d p;
        double r;
        std::vector<ZuPoint2d> centers;
    };
    const std::vector<Row> rows = {
        {{0, 1}, 1, {{1, 1}, {-1, 1}}},
        {{0, 2}, 1, {{0, 1}}},
        {{0, 0}, 1, {{0, 1}, {0, -1}}},
        {{0, 3}, 1, {}},
        {{0, 1}, 0, {}},
    };
    const Line x{{0, 0}, {1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.p.y);
        ZuTangentCircles c = empty();
        zuiCirclesTangentToLineThroughPoint(c, x.a, x.b, r.p, r.r);
        ASSERT_EQ(c.count, static_cast<int>(r.centers.size()));
        for (int k = 0; k < c.count; ++k)
            expectCircle(c, k, r.centers[k], r.r, 1e-15);
        expectTouches(c, {x}, {r.p}, 1e-14);
    }
    // A tilted line and a point off it: both circles of radius 2.
    const Line l{{1, -1}, {4, 3}};
    const ZuPoint2d p(0, 2);
    ZuTangentCircles c = empty();
    zuiCirclesTangentToLineThroughPoint(c, l.a, l.b, p, 2.0);
    ASSERT_EQ(c.count, 2);
    expectTouches(c, {l}, {p}, 1e-14);
    // A degenerate line is its point.
    zuiCirclesTangentToLineThroughPoint(c, ZuPoint2d(2, 0), ZuPoint2d(2, 0), ZuPoint2d(0, 0), 1);
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(1, 0), 1);
}

TEST(ZuTangentCircles, FilletsOfTwoLines) {
    ZuTangentCircles c = empty();
    // The first line runs from p2 towards p1: the x axis; the second is the y axis.
    zuiCirclesTangentToTwoLines(c, ZuPoint2d(1, 0), ZuPoint2d(0, 0), ZuPoint2d(0, 0),
                                ZuPoint2d(0, 1), 1.0);
    ASSERT_EQ(c.count, 4);
    const ZuPoint2d want[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k)
        expectCircle(c, k, want[k], 1, 1e-15);

    // Parallel lines: none, near or far.
    for (double gap : {2.0, 0.5, 100.0}) {
        zuiCirclesTangentToTwoLines(c, ZuPoint2d(1, 0), ZuPoint2d(0, 0), ZuPoint2d(0, gap),
                                    ZuPoint2d(1, gap), 1.0);
        EXPECT_EQ(c.count, 0);
    }
    zuiCirclesTangentToTwoLines(c, ZuPoint2d(1, 0), ZuPoint2d(0, 0), ZuPoint2d(0, 0),
                                ZuPoint2d(0, 1), 0.0);
    EXPECT_EQ(c.count, 0);

    // Lines at an angle phi through a corner: the centres lie on the two bisectors at r /
    // sin(phi / 2) or r / cos(phi / 2) from the corner.
    const ZuPoint2d corner(2, -1);
    for (double phi : {0.3, 1.0, kPi / 2, 2.5}) {
        for (double r : {0.25, 3.0}) {
            SCOPED_TRACE(testing::Message() << phi << " " << r);
            const ZuVector2d d1(std::cos(0.7), std::sin(0.7));
            const ZuVector2d d2(std::cos(0.7 + phi), std::sin(0.7 + phi));
            const Line l1{corner, corner + d1}, l2{corner, corner + d2};
            zuiCirclesTangentToTwoLines(c, corner + 3.0 * d1, corner, corner, corner + d2, r);
            ASSERT_EQ(c.count, 4);
            expectTouches(c, {l1, l2}, {}, 1e-13);
            std::vector<double> distances;
            for (int k = 0; k < 4; ++k)
                distances.push_back(c.center[k].distanceTo(corner));
            std::sort(distances.begin(), distances.end());
            const double inner = r / std::max(std::sin(phi / 2), std::cos(phi / 2));
            const double outer = r / std::min(std::sin(phi / 2), std::cos(phi / 2));
            EXPECT_NEAR(distances[0], inner, 1e-12 * outer);
            EXPECT_NEAR(distances[1], inner, 1e-12 * outer);
            EXPECT_NEAR(distances[2], outer, 1e-12 * outer);
            EXPECT_NEAR(distances[3], outer, 1e-12 * outer);
        }
    }

    // A degenerate first line is its point p2: circles of the second line through it.
    zuiCirclesTangentToTwoLines(c, ZuPoint2d(0, 2), ZuPoint2d(0, 2), ZuPoint2d(0, 0),
                                ZuPoint2d(1, 0), 1.0);
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(0, 1), 1);
}

TEST(ZuTangentCircles, IncircleAndExcirclesInTheirOrder) {
    ZuTangentCircles c = empty();
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 0),
                                  ZuPoint2d(0, 1), ZuPoint2d(2, 0), ZuPoint2d(0, 2));
    ASSERT_EQ(c.count, 4);
    const double s2 = std::sqrt(2.0);
    expectCircle(c, 0, ZuPoint2d(2 - s2, 2 - s2), 2 - s2);
    expectCircle(c, 1, ZuPoint2d(s2, -s2), s2);
    expectCircle(c, 2, ZuPoint2d(-s2, s2), s2);
    expectCircle(c, 3, ZuPoint2d(2 + s2, 2 + s2), 2 + s2);
    expectTouches(c, {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{2, 0}, {0, 2}}}, {}, 1e-14);
}

// Random triangles, either way round, their sides as lines given by points anywhere on them:
// the incircle and excircles against the triangle formulas.
TEST(ZuTangentCircles, ThreeLinesAgainstTriangleFormulas) {
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> coord(-10, 10), along(-3, 3);
    int checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const ZuPoint2d A(coord(rng), coord(rng)), B(coord(rng), coord(rng)),
            C(coord(rng), coord(rng));
        const double area2 = (B - A).x * (C - A).y - (B - A).y * (C - A).x;
        if (std::fabs(area2) < 1.0)
            continue;
        // Line 1 through A and B, line 2 through B and C, line 3 through C and A: the vertices
        // are P12 = B, P23 = C and P31 = A.
        auto on = [&](const ZuPoint2d& p, const ZuPoint2d& q) {
            const double t = along(rng);
            return p + t * (q - p);
        };
        ZuPoint2d a1 = on(A, B), b1 = on(A, B), a2 = on(B, C), b2 = on(B, C), a3 = on(C, A),
                  b3 = on(C, A);
        if (a1.distanceTo(b1) < 0.5 || a2.distanceTo(b2) < 0.5 || a3.distanceTo(b3) < 0.5)
            continue;
        ZuTangentCircles c = empty();
        zuiCirclesTangentToThreeLines(c, a1, b1, a2, b2, a3, b3);
        ASSERT_EQ(c.count, 4);
        // Sides opposite the vertices B, C and A.
        const double b = C.distanceTo(A), cc = A.distanceTo(B), a = B.distanceTo(C);
        const double s = (a + b + cc) / 2, area = std::fabs(area2) / 2;
        auto weighted = [](double wa, const ZuPoint2d& pa, double wb, const ZuPoint2d& pb,
                           double wc, const ZuPoint2d& pc) {
            const double w = wa + wb + wc;
            return ZuPoint2d((wa * pa.x + wb * pb.x + wc * pc.x) / w,
                             (wa * pa.y + wb * pb.y + wc * pc.y) / w);
        };
        // Long thin triangles have large excircles, known only to a relative precision.
        auto check = [&](int k, const ZuPoint2d& centre, double radius) {
            expectCircle(c, k, centre, radius, 1e-11 * (1 + s + radius));
        };
        check(0, weighted(a, A, b, B, cc, C), area / s);
        // Opposite P23 = C, P31 = A and P12 = B.
        check(1, weighted(a, A, b, B, -cc, C), area / (s - cc));
        check(2, weighted(-a, A, b, B, cc, C), area / (s - a));
        check(3, weighted(a, A, -b, B, cc, C), area / (s - b));
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(ZuTangentCircles, ThreeLinesWithParallelsOrOnePoint) {
    ZuTangentCircles c = empty();
    const double s2 = std::sqrt(2.0);
    // The first and third lines parallel: two circles of the strip.
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 0),
                                  ZuPoint2d(1, 1), ZuPoint2d(0, 2), ZuPoint2d(1, 2));
    ASSERT_EQ(c.count, 2);
    expectCircle(c, 0, ZuPoint2d(1 + s2, 1), 1);
    expectCircle(c, 1, ZuPoint2d(1 - s2, 1), 1);
    // Each pair of lines as the parallel one.
    const Line strip1{{0, 0}, {1, 0}}, strip2{{5, 3}, {-1, 3}}, cross{{2, -1}, {3, 1}};
    const Line orders[3][3] = {
        {strip1, strip2, cross}, {cross, strip1, strip2}, {strip2, cross, strip1}};
    for (const auto& o : orders) {
        zuiCirclesTangentToThreeLines(c, o[0].a, o[0].b, o[1].a, o[1].b, o[2].a, o[2].b);
        ASSERT_EQ(c.count, 2);
        expectTouches(c, {strip1, strip2, cross}, {}, 1e-13);
        EXPECT_NEAR(c.radius[0], 1.5, 1e-14);
    }
    // Three parallels, collinear lines among them, and three lines through one point: none.
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1),
                                  ZuPoint2d(1, 1), ZuPoint2d(0, 5), ZuPoint2d(-1, 5));
    EXPECT_EQ(c.count, 0);
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(3, 0),
                                  ZuPoint2d(4, 0), ZuPoint2d(0, 0), ZuPoint2d(0, 1));
    EXPECT_EQ(c.count, 0);
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(-1, 0), ZuPoint2d(1, 0), ZuPoint2d(0, -1),
                                  ZuPoint2d(0, 1), ZuPoint2d(-1, -1), ZuPoint2d(2, 2));
    EXPECT_EQ(c.count, 0);
    // A line given by one point twice: the circles through it tangent to the other two.
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0.5), ZuPoint2d(0, 0.5), ZuPoint2d(0, 0),
                                  ZuPoint2d(1, 0), ZuPoint2d(0, 2), ZuPoint2d(1, 2));
    ASSERT_EQ(c.count, 2);
    expectTouches(c, {{{0, 0}, {1, 0}}, {{0, 2}, {1, 2}}}, {{0, 0.5}}, 1e-14);
    // Coordinates that are not numbers give nothing rather than circles at the origin.
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, kNaN), ZuPoint2d(0, 0),
                                  ZuPoint2d(0, 1), ZuPoint2d(2, 0), ZuPoint2d(0, 2));
    EXPECT_EQ(c.count, 0);
}

// Three lines that meet two by two in points closer together than the point tolerance pass
// through one point and touch no circle, whichever two vertices are the close ones and in every
// order of the lines. Lines 1 and 2 meet at the origin and line 3 crosses line 1 a shift s
// along it, meeting line 2 at about (s / 2e-6, s / 4e-6): the side of the triangle on line 1 is
// s long, the others about 0.56 s / 1e-6. With s above the tolerance the triangle is real and
// its four circles touch all three lines.
TEST(ZuTangentCircles, ThreeLinesNearlyThroughOnePoint) {
    struct Row {
        double shift;
        int count;
    };
    const Row rows[] = {{5e-13, 0}, {3e-11, 0}, {8e-11, 0}, {1e-8, 4}, {1e-6, 4}};
    const int orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    for (const Row& row : rows) {
        const double s = row.shift;
        const Line lines[3] = {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0.5}}, {{s, 0}, {1 + s, 0.5 + 1e-6}}};
        for (const auto& o : orders) {
            SCOPED_TRACE(testing::Message() << "shift " << s << " order " << o[0] << o[1] << o[2]);
            ZuTangentCircles c = empty();
            const Line &l1 = lines[o[0]], &l2 = lines[o[1]], &l3 = lines[o[2]];
            zuiCirclesTangentToThreeLines(c, l1.a, l1.b, l2.a, l2.b, l3.a, l3.b);
            EXPECT_EQ(c.count, row.count);
            expectTouches(c, {lines[0], lines[1], lines[2]}, {}, 1e-13);
        }
    }
}

TEST(ZuTangentCircles, ParallelsWithATransversalTooFlat) {
    ZuTangentCircles c = empty();
    zuiCirclesTangentToParallelLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 2),
                                     ZuPoint2d(1, 2), ZuPoint2d(0, 1), ZuPoint2d(1, 1 + 2e-13));
    EXPECT_EQ(c.count, 0);
    // Lines closer than twice the point tolerance hold no circle.
    zuiCirclesTangentToParallelLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1e-10),
                                     ZuPoint2d(1, 1e-10), ZuPoint2d(0, 0), ZuPoint2d(1, 1));
    EXPECT_EQ(c.count, 0);
    // A transversal at 30 degrees: the centres lie 1 / sin 30 to either side of the midpoint.
    zuiCirclesTangentToParallelLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 2),
                                     ZuPoint2d(1, 2), ZuPoint2d(0, 0),
                                     ZuPoint2d(std::cos(kPi / 6), std::sin(kPi / 6)));
    ASSERT_EQ(c.count, 2);
    const double mid = std::sqrt(3.0);
    expectCircle(c, 0, ZuPoint2d(mid + 2, 1), 1, 1e-14);
    expectCircle(c, 1, ZuPoint2d(mid - 2, 1), 1, 1e-14);
    // Nearly flat transversals through (0, 1) of slope s = 2^-k: the circles of radius 1 touch it
    // where |X| s / sqrt(1 + s^2) = 1, about (+-sqrt(1 + s^2) / s, 1), however flat it is.
    for (const int k : {10, 20, 30}) {
        SCOPED_TRACE(k);
        const double s = std::ldexp(1.0, -k), X = std::sqrt(1.0 + s * s) / s;
        zuiCirclesTangentToParallelLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 2),
                                         ZuPoint2d(1, 2), ZuPoint2d(0, 1), ZuPoint2d(1, 1 + s));
        ASSERT_EQ(c.count, 2);
        EXPECT_NEAR(c.center[0].x, X, 1e-12 * X);
        EXPECT_NEAR(c.center[1].x, -X, 1e-12 * X);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(c.center[i].y, 1.0, 1e-12);
            EXPECT_NEAR(c.radius[i], 1.0, 1e-15);
        }
    }
}

TEST(ZuTangentCircles, ThroughPointTangentToTwoLines) {
    ZuTangentCircles c = empty();
    // Between parallels.
    zuiCirclesThroughPointTangentToTwoLines(c, ZuPoint2d(0, 0.5), ZuPoint2d(0, 0), ZuPoint2d(1, 0),
                                            ZuPoint2d(0, 2), ZuPoint2d(1, 2));
    ASSERT_EQ(c.count, 2);
    expectCircle(c, 0, ZuPoint2d(std::sqrt(0.75), 1), 1, 1e-15);
    expectCircle(c, 1, ZuPoint2d(-std::sqrt(0.75), 1), 1, 1e-15);
    // Outside the strip: none.
    zuiCirclesThroughPointTangentToTwoLines(c, ZuPoint2d(0, 3), ZuPoint2d(0, 0), ZuPoint2d(1, 0),
                                            ZuPoint2d(0, 2), ZuPoint2d(1, 2));
    EXPECT_EQ(c.count, 0);

    // Crossing lines and points in each of the four sectors.
    const Line l1{{1, 1}, {3, 2}}, l2{{0, 4}, {2, -1}};
    for (const ZuPoint2d& p : {ZuPoint2d(3, 3), ZuPoint2d(-2, 1), ZuPoint2d(0, 0), ZuPoint2d(4, -1),
                               ZuPoint2d(1.5, 1.6)}) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y);
        zuiCirclesThroughPointTangentToTwoLines(c, p, l1.a, l1.b, l2.a, l2.b);
        ASSERT_EQ(c.count, 2);
        expectTouches(c, {l1, l2}, {p}, 1e-12);
        EXPECT_GT(std::fabs(c.radius[0] - c.radius[1]), 1e-6);
    }
    // A point on the first line: circles touching it there.
    zuiCirclesThroughPointTangentToTwoLines(c, ZuPoint2d(2, 0), ZuPoint2d(0, 0), ZuPoint2d(1, 0),
                                            ZuPoint2d(0, 0), ZuPoint2d(1, 1));
    ASSERT_EQ(c.count, 2);
    expectTouches(c, {{{0, 0}, {1, 0}}, {{0, 0}, {1, 1}}}, {{2, 0}}, 1e-14);
    // A degenerate line is its point.
    zuiCirclesThroughPointTangentToTwoLines(c, ZuPoint2d(-1, 1), ZuPoint2d(1, 1), ZuPoint2d(1, 1),
                                            ZuPoint2d(0, 0), ZuPoint2d(1, 0));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(0, 1), 1, 1e-15);
}

TEST(ZuTangentCircles, ThroughTwoPointsTangentToLine) {
    ZuTangentCircles c = empty();
    // A chord parallel to the line: one circle.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(-1, 1),
                                            ZuPoint2d(1, 1));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(0, 1), 1, 1e-15);
    // Two points above a tilted line.
    const Line l{{0, -1}, {5, 1}};
    const ZuPoint2d q1(0.5, 2), q2(3, 4);
    zuiCirclesThroughTwoPointsTangentToLine(c, l.a, l.b, q1, q2);
    ASSERT_EQ(c.count, 2);
    expectTouches(c, {l}, {q1, q2}, 1e-12);
    // The same points below the line: the same count.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(0, 5), ZuPoint2d(1, 5), q1, q2);
    ASSERT_EQ(c.count, 2);
    expectTouches(c, {{{0, 5}, {1, 5}}}, {q1, q2}, 1e-12);
    // Points on either side, or coinciding: none.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1),
                                            ZuPoint2d(1, -1));
    EXPECT_EQ(c.count, 0);
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1),
                                            ZuPoint2d(0, 1));
    EXPECT_EQ(c.count, 0);
    // A point on the line: the circle touching the line there.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(3, 0),
                                            ZuPoint2d(3, 2));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(3, 1), 1, 1e-15);
    // A degenerate line: the circle through the three points.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(1, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1),
                                            ZuPoint2d(-1, 0));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(0, 0), 1, 1e-15);
    // Three points on one line have no circle; the flat arc through them is none.
    zuiCirclesThroughTwoPointsTangentToLine(c, ZuPoint2d(1, 0), ZuPoint2d(1, 0), ZuPoint2d(2, 0),
                                            ZuPoint2d(5, 0));
    EXPECT_EQ(c.count, 0);
}

TEST(ZuTangentCircles, TangentAtAPoint) {
    ZuTangentCircles c = empty();
    // Tangent to the x axis at the origin, and to the line of slope 30 degrees through (2, 0).
    const double c30 = std::cos(kPi / 6);
    const Line rising{{2, 0}, {2 + c30, 0.5}};
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), rising.a, rising.b);
    ASSERT_EQ(c.count, 2);
    expectCircle(c, 0, ZuPoint2d(0, -1 / (1 + c30)), 1 / (1 + c30), 1e-14);
    expectCircle(c, 1, ZuPoint2d(0, 1 / (1 - c30)), 1 / (1 - c30), 1e-12);
    expectTouches(c, {{{0, 0}, {1, 0}}, rising}, {{0, 0}}, 1e-12);
    // Perpendicular lines.
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(1, 0), ZuPoint2d(2, 0), ZuPoint2d(4, -1),
                                   ZuPoint2d(4, 3));
    ASSERT_EQ(c.count, 2);
    expectCircle(c, 0, ZuPoint2d(1, 3), 3, 1e-14);
    expectCircle(c, 1, ZuPoint2d(1, -3), 3, 1e-14);
    // Parallel lines: the one circle between them; collinear ones: none.
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(1, 0), ZuPoint2d(2, 0), ZuPoint2d(0, -4),
                                   ZuPoint2d(1, -4));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(1, -2), 2, 1e-15);
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(1, 0), ZuPoint2d(2, 0), ZuPoint2d(5, 0),
                                   ZuPoint2d(7, 0));
    EXPECT_EQ(c.count, 0);
    // The touching point on the other line: none.
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 0),
                                   ZuPoint2d(1, 1));
    EXPECT_EQ(c.count, 0);
    // Lines of nearly one direction: the second through (0, 1) with slope s. Touching the x axis
    // at the origin and the second line, the circles about (0, r0) and (0, -r1) solve
    // (1 - r0) = r0 sqrt(1 + s^2) and (1 + r1) = r1 sqrt(1 + s^2); the far radius grows as 2 / s^2
    // and must keep its digits however small s is.
    for (const double slope : {1e-3, 1e-5, 1e-7, 1e-9, 1e-11}) {
        SCOPED_TRACE(slope);
        // The slope the second line's points give exactly.
        const double s = (1.0 + slope) - 1.0;
        const double root = std::sqrt(1.0 + s * s);
        const double r0 = 1.0 / (1.0 + root), r1 = (root + 1.0) / (s * s);
        const Line almost{{0, 1}, {1, 1 + slope}};
        zuiCirclesTangentAtPointToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), almost.a, almost.b);
        ASSERT_EQ(c.count, 2);
        expectCircle(c, 0, ZuPoint2d(0, r0), r0, 1e-15);
        EXPECT_NEAR(c.center[1].x, 0.0, 1e-12 * r1);
        EXPECT_NEAR(c.center[1].y, -r1, 1e-12 * r1);
        EXPECT_NEAR(c.radius[1], r1, 1e-12 * r1);
    }
    // Directions equal within the tolerance leave out the far circle, which lies at infinity.
    const Line level{{0, 1}, {1, 1 + 1e-14}};
    zuiCirclesTangentAtPointToLine(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), level.a, level.b);
    for (int k = 0; k < c.count; ++k)
        EXPECT_TRUE(std::isfinite(c.radius[k])) << k;

    // Touching a line at t and through q.
    zuiCircleTangentAtPointThroughPoint(c, ZuPoint2d(0, 0), ZuPoint2d(1, 1), ZuPoint2d(-2, 2));
    ASSERT_EQ(c.count, 1);
    expectCircle(c, 0, ZuPoint2d(-1, 1), std::sqrt(2.0), 1e-15);
    for (const ZuPoint2d& q : {ZuPoint2d(0, 0), ZuPoint2d(3, 3)}) {
        zuiCircleTangentAtPointThroughPoint(c, ZuPoint2d(0, 0), ZuPoint2d(1, 1), q);
        EXPECT_EQ(c.count, 0);
    }
}

TEST(ZuTangentCircles, LineAngle) {
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0), 0, 0);
    struct Row {
        ZuVector3d d;
        double angle;
    };
    const Row rows[] = {{{1, 1, 0}, kPi / 4},
                        {{-1, 1, 0}, kPi / 4},
                        {{0, -3, 0}, kPi / 2},
                        {{-5, 0, 0}, 0},
                        {{1, std::sqrt(3.0), 0}, kPi / 3}};
    for (const Row& r : rows) {
        const ZuImpLinearEnt3d l(ZuPoint3d(1, 1, 0), r.d, 0, 0);
        EXPECT_NEAR(zuiLineAngle(x, l), r.angle, 1e-15);
        EXPECT_NEAR(zuiLineAngle(l, x), r.angle, 1e-15);
    }
}

// The solvers work on the stack: no block is taken from the allocation hook.
TEST(ZuTangentCircles, NoAllocations) {
    zutest::CountingHooks hooks;
    ZuTangentCircles c = empty();
    zuiCirclesTangentToThreeLines(c, ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 0),
                                  ZuPoint2d(0, 1), ZuPoint2d(2, 0), ZuPoint2d(0, 2));
    zuiCirclesTangentToTwoLines(c, ZuPoint2d(1, 0), ZuPoint2d(0, 0), ZuPoint2d(0, 0),
                                ZuPoint2d(0, 1), 1.0);
    zuiCirclesThroughPointTangentToTwoLines(c, ZuPoint2d(3, 3), ZuPoint2d(1, 1), ZuPoint2d(3, 2),
                                            ZuPoint2d(0, 4), ZuPoint2d(2, -1));
    EXPECT_EQ(hooks.allocations(), 0);
}
