// Closed-form queries of lines, rays and segments: the closest pair of two straight curves
// against a brute-force search, feet of normals, bounds, direction tests, lengths, blocks,
// farthest points and the planes they give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"

using zutest::near;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const ZuTol kTol;

// Opens the end-pair search that the analytic kinds share.
struct EndPairProbe : ZuImpLinearEnt3d {
    using ZuImpLinearEnt3d::boundaryClosestPoints;
    using ZuImpLinearEnt3d::ZuImpLinearEnt3d;
};

// A straight curve given by its kind: a segment [0, 1], a ray [0, inf) or a line.
enum Kind { kSeg, kRay, kLine };

ZuImpLinearEnt3d makeLinear(Kind k, const ZuPoint3d& p, const ZuVector3d& d) {
    return ZuImpLinearEnt3d(p, d, k != kLine, k == kSeg);
}

// The parameter range of a kind, with a large stand-in for the open sides: every point that
// matters in these tests lies well within it.
void rangeOf(Kind k, double& lo, double& hi) {
    lo = k == kLine ? -1e7 : 0.0;
    hi = k == kSeg ? 1.0 : 1e7;
}

// Golden-section minimum of a convex function on [lo, hi].
template <class F> double goldenMin(F f, double lo, double hi, double& arg) {
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < 200 && b - a > 1e-13 * (1.0 + std::fabs(a) + std::fabs(b)); ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    arg = 0.5 * (a + b);
    return f(arg);
}

// The distance of two straight curves by nested golden sections over their parameter boxes:
// the squared distance is convex in each parameter and its minimum over the inner one is
// convex in the outer one.
double bruteDistance(Kind k1, const ZuPoint3d& p1, const ZuVector3d& d1, Kind k2,
                     const ZuPoint3d& p2, const ZuVector3d& d2) {
    double lo1, hi1, lo2, hi2;
    rangeOf(k1, lo1, hi1);
    rangeOf(k2, lo2, hi2);
    auto inner = [&](double s) {
        const ZuPoint3d a = p1 + s * d1;
        double t;
        return goldenMin([&](double u) { return (a - (p2 + u * d2)).lengthSqrd(); }, lo2, hi2, t);
    };
    double s;
    return std::sqrt(goldenMin(inner, lo1, hi1, s));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Closest pair of two straight curves

TEST(LinearQueriesTest, ClosestPairsOfNamedCases) {
    const struct {
        const char* name;
        ZuImpLinearEnt3d a, b;
        ZuPoint3d onA, onB;
    } cases[] = {
        {"skew lines", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0),
         ZuImpLinearEnt3d(ZuPoint3d(0, 1, 1), ZuVector3d(0, 0, 1), 0, 0), ZuPoint3d(0, 0, 0),
         ZuPoint3d(0, 1, 0)},
        // Parallel carriers: the first base point, and where it drops onto the second.
        {"parallel lines", ZuImpLinearEnt3d(ZuPoint3d(2, 0, 0), ZuVector3d(1, 0, 0), 0, 0),
         ZuImpLinearEnt3d(ZuPoint3d(-7, 3, 0), ZuVector3d(-2, 0, 0), 0, 0), ZuPoint3d(2, 0, 0),
         ZuPoint3d(2, 3, 0)},
        // The common perpendicular meets the carrier of b at y = 0, below its start: the pair
        // comes from b's start point.
        {"perpendicular outside a segment",
         ZuImpLinearEnt3d(ZuPoint3d(-1, 0, 0), ZuPoint3d(1, 0, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(0.5, 2, 1), ZuPoint3d(0.5, 4, 1), 1, 1), ZuPoint3d(0.5, 0, 0),
         ZuPoint3d(0.5, 2, 1)},
        {"crossing segments", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 2, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(0, 2, 0), ZuPoint3d(2, 0, 0), 1, 1), ZuPoint3d(1, 1, 0),
         ZuPoint3d(1, 1, 0)},
        // A zero direction is its base point.
        {"this one a point", ZuImpLinearEnt3d(ZuPoint3d(3, 4, 5), ZuVector3d(0, 0, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0), ZuPoint3d(3, 4, 5),
         ZuPoint3d(3, 0, 0)},
        {"the other a point", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), 0, 1),
         ZuImpLinearEnt3d(ZuPoint3d(1, 7, 0), ZuVector3d(0, 0, 0), 1, 1), ZuPoint3d(0, 1, 0),
         ZuPoint3d(1, 7, 0)},
        // Collinear, apart: the ends that face each other.
        {"collinear apart", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1),
         ZuImpLinearEnt3d(ZuPoint3d(3, 0, 0), ZuPoint3d(5, 0, 0), 1, 1), ZuPoint3d(1, 0, 0),
         ZuPoint3d(3, 0, 0)},
    };
    for (const auto& c : cases) {
        ZuPoint3d onB;
        const ZuPoint3d onA = c.a.closestPointToLine(c.b, onB, kTol);
        EXPECT_TRUE(near(onA, c.onA, 1e-12)) << c.name;
        EXPECT_TRUE(near(onB, c.onB, 1e-12)) << c.name;
    }
}

TEST(LinearQueriesTest, ClosestPairsTakeNoBlocks) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 1, 0), 1, 1);
    const ZuImpLinearEnt3d skew(ZuPoint3d(1, -3, 2), ZuVector3d(0.2, 1, 0.3), 1, 1);
    const ZuImpLinearEnt3d far(ZuPoint3d(9, 9, 9), ZuVector3d(0.2, 1, 0.3), 1, 1);
    zutest::CountingHooks hooks;
    ZuPoint3d q;
    a.closestPointToLine(skew, q, kTol);
    a.closestPointToLine(far, q, kTol);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(LinearQueriesTest, ClosestPairsAgreeWithABruteForceSearch) {
    std::mt19937 rng(1802);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    const Kind kinds[] = {kSeg, kRay, kLine};
    int n = 0;
    for (int i = 0; i < 400; ++i) {
        const Kind k1 = kinds[i % 3], k2 = kinds[(i / 3) % 3];
        const ZuPoint3d p1(u(rng), u(rng), u(rng)), p2(u(rng), u(rng), u(rng));
        ZuVector3d d1(u(rng), u(rng), u(rng)), d2(u(rng), u(rng), u(rng));
        // Every fifth pair in a plane; every seventh nearly parallel, with its common
        // perpendicular a few thousand units out.
        const bool flat = i % 5 == 0;
        if (flat) {
            d1.z = d2.z = 0.0;
        }
        if (i % 7 == 0)
            d2 = 1.5 * d1 + ZuVector3d(1e-3, -2e-3, 0.0);
        const ZuImpLinearEnt3d a = makeLinear(k1, p1, d1), b = makeLinear(k2, p2, d2);
        ZuPoint3d onB;
        const ZuPoint3d onA = a.closestPointToLine(b, onB, kTol);
        const double expected = bruteDistance(k1, p1, d1, k2, p2, d2);
        EXPECT_NEAR(onA.distanceTo(onB), expected, 1e-9) << "pair " << i;
        ZuTol loose;
        loose.setEqualPoint(1e-9);
        EXPECT_TRUE(a.isOn(onA, loose)) << "pair " << i;
        EXPECT_TRUE(b.isOn(onB, loose)) << "pair " << i;
        ++n;
    }
    EXPECT_EQ(n, 400);
}

TEST(LinearQueriesTest, APlaneThatCallsTheLinesParallelLeavesTheEndsToDecide) {
    // With a loose default tolerance the two tests of parallelism disagree in a narrow band of
    // angles: about 0.1001 rad apart the vector test says crossing and the plane test parallel.
    // The pair then comes from the fallback (the base point and its foot), never from feet
    // that were not computed.
    zutest::ContextGuard guard;
    ZuContext::gTol.setEqualVector(0.1);
    const double a = 0.1001;
    const ZuImpLinearEnt3d x(ZuPoint3d(-3, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d slant(ZuPoint3d(5, 0, 1), ZuVector3d(std::cos(a), std::sin(a), 0), 0, 0);
    ZuPoint3d onSlant;
    const ZuPoint3d onX = x.closestPointToLine(slant, onSlant, kTol);
    EXPECT_TRUE(near(onX, ZuPoint3d(-3, 0, 0)));
    EXPECT_TRUE(slant.isOn(onSlant, kTol));
    EXPECT_TRUE(near(onSlant, slant.closestPointTo(onX, kTol)));
    EXPECT_GE(onX.distanceTo(onSlant), 1.0);
}

TEST(LinearQueriesTest, EndPairsComeFromBothCurvesEnds) {
    // The segment's end (1, 0, 0) faces the circle about (3, 0, 0) at (2, 0, 0); the circle's
    // end (4, 0, 0) is farther from the segment.
    const EndPairProbe seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    const ZuImpEllipArc3d circle(ZuPoint3d(3, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    ZuPoint3d onThis, onOther;
    double t1 = -1, t2 = -1;
    ASSERT_EQ(seg.boundaryClosestPoints(circle, onThis, onOther, t1, t2, kTol), 1);
    EXPECT_TRUE(near(onThis, ZuPoint3d(1, 0, 0), 1e-12));
    EXPECT_TRUE(near(onOther, ZuPoint3d(2, 0, 0), 1e-9));
    EXPECT_DOUBLE_EQ(t1, 1.0);
    EXPECT_NEAR(std::cos(t2), -1.0, 1e-12);

    // The ray's end and a segment's: the segment's start (5, 1, 0) is nearest the ray.
    const EndPairProbe ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0);
    const ZuImpLinearEnt3d other(ZuPoint3d(5, 1, 0), ZuPoint3d(6, 9, 0), 1, 1);
    ASSERT_EQ(ray.boundaryClosestPoints(other, onThis, onOther, t1, t2, kTol), 1);
    EXPECT_TRUE(near(onThis, ZuPoint3d(5, 0, 0)));
    EXPECT_TRUE(near(onOther, ZuPoint3d(5, 1, 0)));
    EXPECT_DOUBLE_EQ(t1, 5.0);
    EXPECT_DOUBLE_EQ(t2, 0.0);

    // Two unbounded lines have no ends: nothing is written.
    const EndPairProbe line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d line2(ZuPoint3d(0, 1, 0), ZuVector3d(0, 0, 1), 0, 0);
    onThis = onOther = ZuPoint3d(7, 7, 7);
    t1 = t2 = 7;
    EXPECT_EQ(line.boundaryClosestPoints(line2, onThis, onOther, t1, t2, kTol), 0);
    EXPECT_TRUE(near(onThis, ZuPoint3d(7, 7, 7), 0.0));
    EXPECT_EQ(t1, 7.0);
}

TEST(LinearQueriesTest, TheConstantAxesAnswerWithoutLinks) {
    ZuPoint3d onY;
    const ZuPoint3d onX =
        ZuImpLinearEnt3d::kXAxis.closestPointToLine(ZuImpLinearEnt3d::kYAxis, onY, kTol);
    EXPECT_TRUE(near(onX, ZuPoint3d(0, 0, 0)));
    EXPECT_TRUE(near(onY, ZuPoint3d(0, 0, 0)));
    ZuImpPlanarEnt plane;
    EXPECT_EQ(ZuImpLinearEnt3d::kZAxis.isPlanar(plane, kTol), 1);
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.boundBlock(3, ZuImpInterval(0.0, 2.0), 0).isBox(), 1);
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.firstLink(), nullptr);
    EXPECT_EQ(ZuImpLinearEnt3d::kYAxis.firstLink(), nullptr);
    EXPECT_EQ(ZuImpLinearEnt3d::kZAxis.firstLink(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Feet of normals and bounds

TEST(LinearQueriesTest, NormalPointsExistOnlyWhereTheFootIsInside) {
    const ZuPoint3d q(5, 3, 0);
    const struct {
        ZuImpLinearEnt3d e;
        int found;
        ZuPoint3d foot;
        double t;
    } cases[] = {
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1), 0, {}, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0), 0, 0), 1, {5, 0, 0}, 2.5},
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0), 1, {5, 0, 0}, 5},
        // The ray runs away from the point's foot: clamped, no normal.
        {ZuImpLinearEnt3d(ZuPoint3d(6, 0, 0), ZuVector3d(1, 0, 0), 1, 0), 0, {}, 0},
        // A point on the entity is its own foot.
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(0, 1, 0), 1, 1), 0, {}, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(0, 4, 0), 1, 1), 1, {5, 3, 0}, 0.75},
    };
    for (const auto& c : cases) {
        ZuImpPointOnCurve3d onThis(c.e);
        onThis.setParameter(-9.0);
        EXPECT_EQ(c.e.getNormalPoint(q, onThis, kTol), c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(onThis.parameter(), c.t);
            EXPECT_TRUE(near(onThis.point(), c.foot));
        } else {
            EXPECT_EQ(onThis.parameter(), -9.0);
        }
    }
}

TEST(LinearQueriesTest, ProjectedClosestPointsSeeAlongTheDirection) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    const struct {
        ZuPoint3d p;
        ZuVector3d dir;
        ZuPoint3d foot;
        double t;
    } cases[] = {
        // The sight line through the point meets the segment at (1, 0, 0).
        {{1, 5, 3}, {0, 5, 3}, {1, 0, 0}, 0.25},
        // A skew sight line passes the x axis nearest at the origin, 2 above it.
        {{3, 3, 2}, {1, 1, 0}, {0, 0, 0}, 0.0},
        // Seen along the segment's own direction every point looks the same: the pair of
        // parallel lines gives this entity's base point.
        {{7, 1, 1}, {1, 0, 0}, {0, 0, 0}, 0.0},
        // A sight that would meet the carrier beyond the end: the end.
        {{9, 5, 0}, {0, 1, 0}, {4, 0, 0}, 1.0},
    };
    for (const auto& c : cases) {
        ZuImpPointOnCurve3d onThis;
        seg.getProjClosestPointTo(c.p, c.dir, onThis, kTol);
        EXPECT_EQ(onThis.curve(), &seg);
        EXPECT_TRUE(near(onThis.point(), c.foot, 1e-12)) << c.p.x;
        EXPECT_NEAR(onThis.parameter(), c.t, 1e-15) << c.p.x;
    }
}

TEST(LinearQueriesTest, BoundsAreJudgedByParameterAlone) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d rayUp(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 1); // (-inf, 1]
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const double e = kTol.equalPoint();
    const struct {
        const ZuImpLinearEnt3d& ent;
        ZuPoint3d p;
        int within;
    } cases[] = {
        {seg, {1, 100, -50}, 1}, // far off the line, parameter inside
        {seg, {2 + 0.5 * e, 0, 0}, 1}, {seg, {-0.5 * e, 0, 0}, 1}, {seg, {2 + 3 * e, 0, 0}, 0},
        {seg, {2 + 0.5 * e, 1, 0}, 0}, // beyond the end and off it
        {rayUp, {-1e9, 3, 0}, 1},      {rayUp, {1.5, 0, 0}, 0},    {line, {1e300, -1e300, 0}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ent.isWithinBounds(c.p, kTol), c.within) << c.p.x << " " << c.p.y;
}

// ---------------------------------------------------------------------------------------------
// Direction tests

TEST(LinearQueriesTest, ParallelPerpendicularAndColinear) {
    const double ev = kTol.equalVector();
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const struct {
        ZuImpLinearEnt3d other;
        int parallel, perpendicular, colinear;
    } cases[] = {
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(-3, 0, 0), 1, 1), 1, 0, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 1, 0), ZuVector3d(7, 0, 0), 0, 0), 1, 0, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(1, 0.5 * ev, 0), 0, 0), 1, 0, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(1, 3 * ev, 0), 0, 0), 0, 0, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(0, 0, 2), 0, 0), 0, 1, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(1, 1, 0), 0, 0), 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x.isParallelTo(c.other, kTol), c.parallel);
        EXPECT_EQ(x.isPerpendicularTo(c.other, kTol), c.perpendicular);
        EXPECT_EQ(x.isColinearTo(c.other, kTol), c.colinear);
    }
    // Against planes: along the normal (either sense) and along the plane.
    ZuImpPlanarEnt xy, reversed;
    reversed.reverseNormal();
    const ZuImpLinearEnt3d up(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, -4), 1, 1);
    EXPECT_EQ(up.isPerpendicularTo(xy, kTol), 1);
    EXPECT_EQ(up.isPerpendicularTo(reversed, kTol), 1);
    EXPECT_EQ(up.isParallelTo(xy, kTol), 0);
    EXPECT_EQ(x.isPerpendicularTo(xy, kTol), 0);
    EXPECT_EQ(x.isParallelTo(xy, kTol), 1);
}

// ---------------------------------------------------------------------------------------------
// Constant answers, lengths and planes

TEST(LinearQueriesTest, LengthsAndParametersAtLengths) {
    const ZuImpLinearEnt3d e(ZuPoint3d(1, 1, 1), ZuVector3d(3, 0, 4), 1, 1);
    EXPECT_DOUBLE_EQ(e.length(0.2, 0.8, 1e-9), 3.0);
    EXPECT_DOUBLE_EQ(e.length(0.8, 0.2, 1e-9), 3.0);
    EXPECT_DOUBLE_EQ(e.length(-3, 5, kInf), 40.0); // bounds and tolerance play no part
    EXPECT_DOUBLE_EQ(e.paramAtLength(0.2, 3, 1, 1e-9), 0.8);
    EXPECT_DOUBLE_EQ(e.paramAtLength(0.8, 3, 0, 1e-9), 0.2);
    EXPECT_DOUBLE_EQ(e.paramAtLength(0.0, 50, 1, 1e-9), 10.0);
    // A zero direction has no parameter at a distance: the datum, never a number divided by 0.
    const ZuImpLinearEnt3d point(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 0), 1, 1);
    EXPECT_EQ(point.paramAtLength(0.25, 3, 1, 1e-9), 0.25);
    EXPECT_EQ(point.paramAtLength(0.25, 0, 0, 1e-9), 0.25);
    EXPECT_EQ(point.length(0, 1, 1e-9), 0.0);
}

TEST(LinearQueriesTest, TheLinesPlaneHoldsIt) {
    const struct {
        ZuPoint3d p;
        ZuVector3d d;
    } cases[] = {{{1, 2, 3}, {0, 0, 1}}, {{-1, 0, 4}, {1e-3, 1, 0}}, {{0, 0, 0}, {3, -4, 12}}};
    for (const auto& c : cases) {
        const ZuImpLinearEnt3d e(c.p, c.d, 1, 1);
        ZuImpPlanarEnt plane;
        ASSERT_EQ(e.isPlanar(plane, kTol), 1);
        EXPECT_NEAR(plane.signedDistanceTo(c.p), 0.0, 1e-12);
        EXPECT_NEAR(plane.signedDistanceTo(c.p + 7.0 * c.d), 0.0, 1e-11);
        EXPECT_NEAR(plane.normal().length(), 1.0, 1e-12);
        ZuImpLinearEnt3d line(ZuPoint3d(9, 9, 9), ZuVector3d(1, 0, 0), 1, 1);
        ASSERT_EQ(e.isLinear(line, kTol), 1);
        EXPECT_EQ(line.type(1), Zu::kLine3d);
        EXPECT_TRUE(near(line.evalPoint(2.0), c.p + 2.0 * c.d));
        ZuImpInterval iv;
        line.getInterval(iv, 0, 0);
        EXPECT_TRUE(iv.isUnBounded());
    }
    // A zero direction still answers 1.
    const ZuImpLinearEnt3d point(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 0), 1, 1);
    ZuImpPlanarEnt plane;
    EXPECT_EQ(point.isPlanar(plane, kTol), 1);
}

TEST(LinearQueriesTest, PerpendicularPlanesAndTheBisector) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 0, 0), ZuPoint3d(5, 4, 2), 1, 1);
    ZuImpPlanarEnt perp, bisector;
    seg.getPerpPlane(ZuPoint3d(0, 7, 0), perp);
    seg.getBisector(bisector);
    const ZuVector3d u = ZuVector3d(4, 4, 2) / 6.0;
    EXPECT_TRUE(near(perp.normal(), u));
    EXPECT_NEAR(perp.signedDistanceTo(ZuPoint3d(0, 7, 0)), 0.0, 1e-12);
    EXPECT_TRUE(near(bisector.normal(), u));
    // The middle of the segment, (3, 2, 1), on the bisector; its ends equally far on either
    // side.
    EXPECT_NEAR(bisector.signedDistanceTo(ZuPoint3d(3, 2, 1)), 0.0, 1e-12);
    EXPECT_NEAR(bisector.signedDistanceTo(ZuPoint3d(5, 4, 2)), 3.0, 1e-12);
    EXPECT_NEAR(bisector.signedDistanceTo(ZuPoint3d(1, 0, 0)), -3.0, 1e-12);
}

TEST(LinearQueriesTest, FarthestPointsOfSegmentsOnly) {
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 1, 0), 1, 1);
    ZuImpLinearEnt3d ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0);
    double t = -5;
    EXPECT_EQ(ray.getFarthestPoint(ZuVector3d(1, 0, 0), t), 0);
    EXPECT_EQ(t, -5.0);
    EXPECT_EQ(seg.getFarthestPoint(ZuVector3d(1, 0, 0), t), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(seg.getFarthestPoint(ZuVector3d(-1, 0, 0), t), 1);
    EXPECT_EQ(t, 0.0);
    // Across the segment both ends tie: the upper bound.
    t = -5;
    EXPECT_EQ(seg.getFarthestPoint(ZuVector3d(-1, 2, 0), t), 1);
    EXPECT_EQ(t, 1.0);
}

TEST(LinearQueriesTest, BlocksHoldThePieceAndSwellBy1e8) {
    // The ray [0, inf) along x as a box: its open side stands in at 1e12.
    const ZuImpLinearEnt3d ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0);
    ZuImpInterval iv;
    ray.getInterval(iv, 0, 0);
    ZuPoint3d lo, hi;
    ray.boundBlock(3, iv, 0).getMinMaxPoints(lo, hi);
    EXPECT_NEAR(lo.x, -1e-8, 1e-20);
    EXPECT_NEAR(hi.x, 1e12 + 1e-8, 1e-3);
    EXPECT_NEAR(lo.y, -1e-8, 1e-20);
    EXPECT_NEAR(hi.y, 1e-8, 1e-20);
    EXPECT_NEAR(lo.z, -1e-8, 1e-20);
    EXPECT_NEAR(hi.z, 1e-8, 1e-20);

    // A slanted segment over a range of its own: the box from its ends, and the flat oriented
    // block along it; both hold every point of the range.
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuVector3d(2, -1, 0.5), 1, 1);
    const ZuImpInterval range(-0.5, 2.0);
    const ZuImpBoundBlock3d box = seg.boundBlock(3, range, 0);
    const ZuImpBoundBlock3d flat = seg.boundBlock(2, range, 1);
    EXPECT_EQ(box.isBox(), 1);
    EXPECT_EQ(flat.isBox(), 0);
    box.getMinMaxPoints(lo, hi);
    EXPECT_TRUE(near(lo, ZuPoint3d(0 - 1e-8, 0 - 1e-8, 2.75 - 1e-8), 1e-14));
    EXPECT_TRUE(near(hi, ZuPoint3d(5 + 1e-8, 2.5 + 1e-8, 4 + 1e-8), 1e-14));
    for (int i = 0; i <= 20; ++i) {
        const ZuPoint3d p = seg.evalPoint(-0.5 + 2.5 * i / 20.0);
        EXPECT_TRUE(box.contains(p, 0.0));
        EXPECT_TRUE(flat.contains(p, 0.0));
    }
    EXPECT_FALSE(flat.contains(seg.evalPoint(2.0) + ZuVector3d(0, 0, 1e-6), 0.0));
    EXPECT_FALSE(flat.contains(seg.evalPoint(2.0 + 1e-6), 0.0));
}

TEST(LinearQueriesTest, NonFiniteInputGivesDefinedAnswers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto allNaN = [](const ZuPoint3d& p) {
        return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z);
    };
    const auto finite = [](const ZuPoint3d& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    const ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 1);
    const ZuImpLinearEnt3d ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0);
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);

    // Feet: a point that is no number has none; a point at infinity has its foot at a bound
    // that lies its way, or at an infinite parameter on an open side.
    const ZuImpLinearEnt3d diagonal(ZuPoint3d(0, 0, 0), ZuVector3d(1, -1, 0), 1, 1);
    const ZuImpLinearEnt3d point(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 0), 1, 1);
    const ZuImpLinearEnt3d nanBase(ZuPoint3d(nan, 0, 0), ZuVector3d(1, 0, 0), 1, 1);
    const ZuImpLinearEnt3d nanDir(ZuPoint3d(0, 0, 0), ZuVector3d(1, nan, 0), 1, 1);
    enum { kNaNFoot, kAtBound, kOpen };
    const struct {
        const char* name;
        const ZuImpLinearEnt3d& e;
        ZuPoint3d q;
        int answer;
        double t;
    } feet[] = {
        {"segment, NaN point", seg, {nan, 0, 0}, kNaNFoot, 0},
        {"line, NaN point", line, {0, 0, nan}, kNaNFoot, 0},
        {"segment, +inf", seg, {kInf, 5, 0}, kAtBound, 1},
        {"segment, -inf", seg, {-kInf, 3, 0}, kAtBound, 0},
        {"ray, -inf", ray, {-kInf, 0, 0}, kAtBound, 0},
        {"ray, +inf", ray, {kInf, 0, 0}, kOpen, kInf},
        {"line, -inf", line, {-kInf, 1, 1}, kOpen, -kInf},
        {"a point, +inf", point, {kInf, 0, 0}, kAtBound, 0},
        {"inf - inf along the segment", diagonal, {kInf, kInf, 0}, kNaNFoot, 0},
        {"NaN base point", nanBase, {1, 2, 3}, kNaNFoot, 0},
        {"NaN direction", nanDir, {1, 2, 3}, kNaNFoot, 0},
    };
    for (const auto& f : feet) {
        ZuPoint3d foot;
        const double t = f.e.closestParamTo(f.q, foot, kTol);
        double t2 = 9;
        const ZuPoint3d foot2 = f.e.closestPointTo(f.q, t2, kTol);
        if (f.answer == kNaNFoot) {
            EXPECT_TRUE(std::isnan(t)) << f.name;
            EXPECT_TRUE(allNaN(foot)) << f.name;
            EXPECT_TRUE(std::isnan(t2)) << f.name;
            EXPECT_TRUE(allNaN(foot2)) << f.name;
        } else {
            EXPECT_EQ(t, f.t) << f.name;
            EXPECT_EQ(t2, f.t) << f.name;
            EXPECT_EQ(finite(foot), f.answer == kAtBound) << f.name;
            if (f.answer == kAtBound) {
                EXPECT_TRUE(near(foot, f.e.evalPoint(f.t), 0.0)) << f.name;
                EXPECT_TRUE(near(foot2, foot, 0.0)) << f.name;
            }
        }
    }

    // Closest pairs: with a base point or a direction that is not finite, on either side, both
    // points are NaN.
    const ZuImpLinearEnt3d bad[] = {
        ZuImpLinearEnt3d(ZuPoint3d(nan, 1, 1), ZuVector3d(0, 1, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(0, 1, 1), ZuVector3d(nan, 1, 0), 0, 0),
        ZuImpLinearEnt3d(ZuPoint3d(kInf, 1, 1), ZuVector3d(0, 1, 0), 1, 0),
        ZuImpLinearEnt3d(ZuPoint3d(0, 1, 1), ZuVector3d(-kInf, 1, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(kInf, 1, 1), ZuVector3d(1, 0, 0), 0, 0), // parallel
        ZuImpLinearEnt3d(ZuPoint3d(nan, 1, 1), ZuVector3d(0, 0, 0), 1, 1),  // a point
    };
    for (const ZuImpLinearEnt3d* good : {&seg, &ray, &line, &point}) {
        for (const ZuImpLinearEnt3d& b : bad) {
            ZuPoint3d q;
            EXPECT_TRUE(allNaN(good->closestPointToLine(b, q, kTol)));
            EXPECT_TRUE(allNaN(q));
            EXPECT_TRUE(allNaN(b.closestPointToLine(*good, q, kTol)));
            EXPECT_TRUE(allNaN(q));
            EXPECT_TRUE(allNaN(good->closestPointTo(b, q, kTol)));
            EXPECT_TRUE(allNaN(q));
        }
    }

    // Blocks: ends that are no finite numbers give a block of NaN that holds nothing; a bound
    // at infinity is an open side.
    const ZuPoint3d probes[] = {{0, 0, 0}, {0.5, 0, 0}, {0.5, 1, 1}, {nan, 0, 0}};
    const struct {
        const char* name;
        ZuImpLinearEnt3d e;
        ZuImpInterval range;
    } nanBlocks[] = {
        {"NaN base point", ZuImpLinearEnt3d(ZuPoint3d(nan, 1, 1), ZuVector3d(0, 1, 0), 1, 1),
         ZuImpInterval(0.0, 1.0)},
        {"NaN direction", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(nan, 0, 0), 1, 1),
         ZuImpInterval(0.0, 1.0)},
        {"infinite base point", ZuImpLinearEnt3d(ZuPoint3d(0, kInf, 0), ZuVector3d(1, 0, 0), 1, 1),
         ZuImpInterval(0.0, 1.0)},
        {"infinite direction", ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(kInf, 0, 0), 1, 1),
         ZuImpInterval(0.0, 1.0)},
        {"NaN lower bound", seg, ZuImpInterval(nan, 1.0)},
        {"NaN upper bound", seg, ZuImpInterval(0.0, nan)},
    };
    for (const auto& c : nanBlocks) {
        for (int oriented = 0; oriented < 2; ++oriented) {
            const ZuImpBoundBlock3d block = c.e.boundBlock(3, c.range, oriented);
            ZuPoint3d base, lo, hi;
            ZuVector3d d1, d2, d3;
            block.get(base, d1, d2, d3);
            EXPECT_TRUE(allNaN(base)) << c.name << " " << oriented;
            block.getMinMaxPoints(lo, hi);
            EXPECT_FALSE(finite(lo) && finite(hi)) << c.name << " " << oriented;
            for (const ZuPoint3d& p : probes)
                EXPECT_EQ(block.contains(p, 1.0), 0) << c.name << " " << oriented;
        }
    }
    const struct {
        const char* name;
        ZuImpInterval infinite, open;
    } openSides[] = {
        {"[0, inf)", ZuImpInterval(0.0, kInf), ZuImpInterval(1, 0.0)},
        {"(-inf, 2]", ZuImpInterval(-kInf, 2.0), ZuImpInterval(0, 2.0)},
        {"(-inf, inf)", ZuImpInterval(-kInf, kInf), ZuImpInterval()},
    };
    const ZuImpLinearEnt3d slanted(ZuPoint3d(1, 2, 3), ZuVector3d(2, -1, 0.5), 1, 1);
    for (const auto& c : openSides) {
        for (int oriented = 0; oriented < 2; ++oriented) {
            const ZuImpBoundBlock3d a = slanted.boundBlock(3, c.infinite, oriented);
            const ZuImpBoundBlock3d b = slanted.boundBlock(3, c.open, oriented);
            ZuPoint3d ba, bb;
            ZuVector3d a1, a2, a3, b1, b2, b3;
            a.get(ba, a1, a2, a3);
            b.get(bb, b1, b2, b3);
            EXPECT_TRUE(near(ba, bb, 0.0)) << c.name << " " << oriented;
            EXPECT_TRUE(near(a1, b1, 0.0) && near(a2, b2, 0.0) && near(a3, b3, 0.0))
                << c.name << " " << oriented;
            // The box holds the far points of an open side (the flat block, 1e12 long and
            // 2e-8 thick, cannot resolve them).
            if (!oriented) {
                EXPECT_EQ(a.contains(slanted.evalPoint(1e6), 0.0),
                          c.infinite.upperBound() == kInf ? 1 : 0)
                    << c.name;
                EXPECT_EQ(a.contains(slanted.evalPoint(-1e6), 0.0),
                          c.infinite.lowerBound() == -kInf ? 1 : 0)
                    << c.name;
            }
        }
    }
}

TEST(LinearQueriesTest, EveryStraightFormIsLinearAsItPresentsItself) {
    // The closest pairs take the closed form for a curve that is a linear entity; whether asked
    // by the class code or as the curve presents itself (kLinearEnt3d, or kLinearEnt2d for a
    // 2D-backed one) the answer is the same for every kind and sign of code.
    std::vector<ZuImpLinearEnt3d> forms;
    for (int twoD = 0; twoD < 2; ++twoD) {
        for (Kind k : {kSeg, kRay, kLine}) {
            ZuImpLinearEnt3d e = makeLinear(k, ZuPoint3d(0, 0, 0), ZuVector3d(2, 2, 0));
            if (twoD)
                e.setEntity2d(nullptr, static_cast<Zu::EntityId>(e.type(1) - 1));
            forms.push_back(e);
        }
    }
    for (const ZuImpLinearEnt3d& e : forms) {
        const int twoD = e.entityType() < 0;
        EXPECT_EQ(e.isKindOf(Zu::kLinearEnt3d, 0), 1);
        EXPECT_EQ(e.isKindOf(Zu::kLinearEnt3d, 1), twoD ? 0 : 1);
        EXPECT_EQ(e.isKindOf(Zu::kLinearEnt2d, 1), twoD ? 1 : 0);
        // Crossing the other diagonal at (1, 1, 0), parameter 0.5 on each.
        ZuImpLinearEnt3d other(ZuPoint3d(0, 2, 0), ZuPoint3d(2, 0, 0), 1, 1);
        other.setEntity2d(nullptr, Zu::kLineSeg2d);
        ZuPoint3d q;
        EXPECT_TRUE(near(e.closestPointTo(other, q, kTol), ZuPoint3d(1, 1, 0), 1e-15));
        EXPECT_TRUE(near(q, ZuPoint3d(1, 1, 0), 1e-15));
        EXPECT_TRUE(near(other.closestPointTo(e, q, kTol), ZuPoint3d(1, 1, 0), 1e-15));
        EXPECT_TRUE(near(q, ZuPoint3d(1, 1, 0), 1e-15));
        ZuImpPointOnCurve3d onE(e), onOther(other);
        e.getClosestPointTo(other, onE, onOther, kTol);
        EXPECT_NEAR(onE.parameter(), 0.5, 1e-15);
        EXPECT_NEAR(onOther.parameter(), 0.5, 1e-15);
    }
    // An arc is linear in neither form, 2D-backed or not.
    ZuImpEllipArc3d arc;
    for (int twoD = 0; twoD < 2; ++twoD) {
        if (twoD)
            arc.setEntity2d(nullptr, Zu::kCircArc2d);
        EXPECT_EQ(arc.isKindOf(Zu::kLinearEnt3d, 0), 0);
        EXPECT_EQ(arc.isKindOf(Zu::kLinearEnt3d, 1), 0);
        EXPECT_EQ(arc.isKindOf(Zu::kLinearEnt2d, 1), 0);
    }
}
