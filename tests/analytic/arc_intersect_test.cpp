// Cuts of arcs by planes and straight curves, and of planes by arcs: named closed forms,
// touching points, and random cuts against roots found by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"

using zutest::kPi;
using zutest::near;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Every test shares this default tolerance. The touching rows for the circle scale with its
// equalPoint(), but the near-touch test uses a fixed gap of 5e-11, which has to stay below that
// value for the line to count as touching.
const ZuTol kTol;

// The plane where x = c.
ZuImpPlanarEnt planeX(double c) {
    ZuImpPlanarEnt p;
    p.set(ZuPoint3d(c, 0, 0), ZuVector3d(1, 0, 0));
    return p;
}

// Whether q is one of the found points (count of them in p1, p2).
bool found(const ZuPoint3d& q, int count, const ZuPoint3d& p1, const ZuPoint3d& p2, double eps) {
    // The order of the two points is not part of what the tests demand, so either place will do.
    // The count is tested first because a slot beyond it may still hold a point from an earlier
    // call that reused p1 and p2.
    return (count > 0 && near(p1, q, eps)) || (count > 1 && near(p2, q, eps));
}

// The parameters in [s, e] where f changes sign, by dense sampling and bisection.
template <class F> std::vector<double> signChanges(F f, double s, double e) {
    // A root is seen only where f passes through zero between two neighbouring samples. A touch
    // without a sign change is missed, and so are two roots inside one step, so callers must
    // supply functions with well separated, simple roots. Over a full turn one step is 2 pi /
    // 4000, about 0.0016.
    std::vector<double> roots;
    const int n = 4000;
    double t0 = s, f0 = f(s);
    for (int i = 1; i <= n; ++i) {
        const double t1 = s + (e - s) * i / n, f1 = f(t1);
        // Zero counts as not negative on both sides, so a root falling exactly on a sample is
        // reported once and not for both of its neighbouring steps.
        if ((f0 < 0) != (f1 < 0)) {
            double a = t0, b = t1, fa = f0;
            // Eighty halvings shrink the step far below the spacing of doubles, so the bracket
            // ends as tight as the arithmetic allows and no stopping test is needed.
            for (int k = 0; k < 80; ++k) {
                const double m = 0.5 * (a + b), fm = f(m);
                // The end a keeps the sign of fa and the end b the opposite one, so the root stays
                // between them and the value at b need not be stored.
                if ((fm < 0) == (fa < 0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            roots.push_back(0.5 * (a + b));
        }
        t0 = t1;
        f0 = f1;
    }
    return roots;
}

ZuVector3d randomUnit(std::mt19937& rng) {
    // Three independent normal deviates have no preferred direction, so the scaled vector is
    // spread evenly over the sphere. Uniform coordinates would crowd towards the corners of a
    // cube.
    std::normal_distribution<double> g;
    ZuVector3d v(g(rng), g(rng), g(rng));
    return v / v.length();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Planes

TEST(ArcIntersectTest, PlaneCutsOfTheUnitCircle) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    // Half a tolerance either side of x = 1 must still be one touch. On the inside the exact
    // answer would be two crossings at y of about plus and minus sqrt(e), which are expected to
    // merge into the single point (1, 0, 0).
    const double e = kTol.equalPoint();
    // Only 0.001 inside the edge the half chord is already sqrt(0.001999), about 0.0447, so this
    // row must stay two separate crossings and not be taken for a touch.
    const double s999 = std::sqrt(1 - 0.999 * 0.999);
    const struct {
        const char* name;
        double x;
        int count, tangent;
        ZuPoint3d a, b;
    } cases[] = {
        {"crossing", 0.6, 2, 0, {0.6, 0.8, 0}, {0.6, -0.8, 0}},
        {"through the centre", 0.0, 2, 0, {0, 1, 0}, {0, -1, 0}},
        {"touching", 1.0, 1, 1, {1, 0, 0}, {}},
        {"touching within tolerance", 1.0 + 0.5 * e, 1, 1, {1, 0, 0}, {}},
        {"touching from inside within tolerance", 1.0 - 0.5 * e, 1, 1, {1, 0, 0}, {}},
        {"nearly touching", 0.999, 2, 0, {0.999, s999, 0}, {0.999, -s999, 0}},
        {"beside it", 1.5, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        // Starting from -1, which is no valid answer, shows up a call that returns without writing
        // its outputs.
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        const int r = circle.intersectWithPlane(planeX(c.x), count, p1, p2, tangent, kTol);
        // The bool is promoted to int here, so the return value must be exactly 1 or 0 and not
        // merely nonzero.
        EXPECT_EQ(r, c.count > 0) << c.name;
        ASSERT_EQ(count, c.count) << c.name;
        EXPECT_EQ(tangent, c.tangent) << c.name;
        if (c.count > 0) {
            // The first point has the wider bound because it also serves the tolerance rows, where
            // the plane and the edge of the circle lie half a tolerance apart. The second point
            // occurs only in true crossings.
            EXPECT_TRUE(found(c.a, count, p1, p2, 1e-9)) << c.name;
        }
        if (c.count > 1) {
            EXPECT_TRUE(found(c.b, count, p1, p2, 1e-12)) << c.name;
        }
    }
    // The arc's own plane and a parallel one cut nothing.
    for (double z : {0.0, 1.0}) {
        ZuImpPlanarEnt flat;
        flat.set(ZuPoint3d(0, 0, z), ZuVector3d(0, 0, 1));
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        EXPECT_EQ(circle.intersectWithPlane(flat, count, p1, p2, tangent, kTol), 0);
        EXPECT_EQ(count, 0);
    }
}

TEST(ArcIntersectTest, RandomPlaneCutsAgainstBruteForce) {
    std::mt19937 rng(113);
    std::uniform_real_distribution<double> u(-1.5, 1.5), r(0.3, 2.5), ang(-3.0, 3.0);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const ZuVector3d uAxis = randomUnit(rng);
        // The cross product with an unrelated direction is perpendicular to uAxis, and normal()
        // brings it to unit length, which gives a random orthonormal pair.
        const ZuVector3d vAxis = uAxis.crossProduct(randomUnit(rng)).normal(kTol);
        // Every third arc is a full ellipse. The others span from 0.3 + 4 * 0.3 / 2.5 = 0.78 up to
        // 4.3, always less than a turn, so some cuts of the ellipse fall off the arc.
        const double s = ang(rng), span = i % 3 == 0 ? 2 * kPi : 0.3 + 4.0 * r(rng) / 2.5;
        ZuImpEllipArc3d arc(ZuPoint3d(u(rng), u(rng), u(rng)), uAxis, vAxis, r(rng), r(rng), s,
                            s + span);
        arc.setParamOffset(ang(rng));
        ZuImpPlanarEnt plane;
        plane.set(ZuPoint3d(u(rng), u(rng), u(rng)), randomUnit(rng));
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        arc.intersectWithPlane(plane, count, p1, p2, tangent, kTol);
        ZuImpInterval range;
        // The range is read back after the offset has been set, because evalPoint is sampled in
        // the arc's own parameter and s alone no longer describes where that starts.
        arc.getInterval(range, 0, 0);
        // Along the ellipse the signed distance has the form A + B cos t + C sin t, which has at
        // most two roots in a turn. That is why two result points are enough and why sampling
        // finds the roots reliably.
        const std::vector<double> roots =
            signChanges([&](double t) { return plane.signedDistanceTo(arc.evalPoint(t)); },
                        range.lowerBound(), range.upperBound());
        // Random planes never touch the ellipse within tolerance, nor cut it at its ends.
        ASSERT_EQ(tangent, 0) << i;
        // Equal counts together with a match for each root rule out both a missed cut and an
        // invented one.
        ASSERT_EQ(count, static_cast<int>(roots.size())) << i;
        for (double t : roots)
            EXPECT_TRUE(found(arc.evalPoint(t), count, p1, p2, 1e-9)) << i;
        checked += count;
    }
    // Planes that miss their arc contribute nothing, so this floor keeps the test from passing on
    // draws that hardly ever cut.
    EXPECT_GT(checked, 100);
}

TEST(ArcIntersectTest, ABoundedPlaneKeepsTheCutsInsideItsEnvelope) {
    // The circle of radius 1 in the XZ plane against the XY plane and the unit square.
    const ZuImpEllipArc3d upright(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1), 1,
                                  1);
    // The default entity is the whole XY plane, while square covers x and y from 0 to 1. The cut
    // at (1, 0, 0) sits on a corner of the square, so the border has to count as inside; the cut
    // at (-1, 0, 0) is outside.
    const ZuImpPlanarEnt xy, square(1);
    int count = -1, tangent = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(upright.intersectWithPlane(xy, count, p1, p2, tangent, kTol), 1);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(found(ZuPoint3d(1, 0, 0), count, p1, p2, 1e-12));
    EXPECT_TRUE(found(ZuPoint3d(-1, 0, 0), count, p1, p2, 1e-12));
    EXPECT_EQ(upright.intersectWithPlane(square, count, p1, p2, tangent, kTol), 1);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(near(p1, ZuPoint3d(1, 0, 0)));

    // The planar entity's own form gives the same points.
    EXPECT_EQ(xy.intersectWith(upright, count, p1, p2, kTol), 1);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(found(ZuPoint3d(1, 0, 0), count, p1, p2, 1e-12));
    EXPECT_TRUE(found(ZuPoint3d(-1, 0, 0), count, p1, p2, 1e-12));
    EXPECT_EQ(square.intersectWith(upright, count, p1, p2, kTol), 1);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(near(p1, ZuPoint3d(1, 0, 0)));
    // Shifted so that only the second point lies on the square: it moves to the front.
    ZuImpPlanarEnt left(1);
    // The square now covers x from -1.5 to -0.5 and y from -0.5 to 0.5, with (-1, 0, 0) at its
    // middle and (1, 0, 0) well outside.
    left.translateBy(ZuVector3d(-1.5, -0.5, 0));
    EXPECT_EQ(left.intersectWith(upright, count, p1, p2, kTol), 1);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(near(p1, ZuPoint3d(-1, 0, 0)));
    // An arc lying in the plane, or parallel to it, reports nothing.
    const ZuImpEllipArc3d flat(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    count = -1;
    EXPECT_EQ(xy.intersectWith(flat, count, p1, p2, kTol), 0);
    EXPECT_EQ(count, 0);
    ZuImpEllipArc3d lifted(flat);
    lifted.translateBy(ZuVector3d(0, 0, 2));
    count = -1;
    EXPECT_EQ(square.intersectWith(lifted, count, p1, p2, kTol), 0);
    EXPECT_EQ(count, 0);
    // Beside the square: none.
    ZuImpPlanarEnt far(1);
    // The unbounded plane is still cut at (1, 0, 0) and (-1, 0, 0), but the square now spans 5 to
    // 6 in x and y, so the envelope has to reject both.
    far.translateBy(ZuVector3d(5, 5, 0));
    count = -1;
    EXPECT_EQ(far.intersectWith(upright, count, p1, p2, kTol), 0);
    EXPECT_EQ(count, 0);
}

// ---------------------------------------------------------------------------------------------
// Straight curves

TEST(ArcIntersectTest, LinesAndTheEllipseInItsPlane) {
    // x^2/4 + y^2 = 1, as it is (an XY problem) and moved into space.
    const ZuMatrix3d motions[] = {
        ZuMatrix3d::kIdentity,
        ZuMatrix3d::rotation(0.9, ZuVector3d(1, 1, 0.3), ZuPoint3d(0, 1, 0)) *
            ZuMatrix3d::translation(ZuVector3d(0.5, -2, 3))};
    // At y = 0.5 the ellipse gives x = 2 * sqrt(1 - 0.25), which is sqrt(3).
    const double r3 = std::sqrt(3.0);
    // The arc runs over angles s to e. The line goes through p along d, and a lower or upper of 1
    // ends it at p or at p + d. From (0, 0.5) with d = (3, 0, 0) the segment ends at x = 3 and
    // passes sqrt(3), about 1.73; with d = (1, 0, 0) it stops short. The piercing line reaches z =
    // 0 after one d, at (sqrt(3), 0.5), where 3/4 + 1/4 = 1 puts it on the ellipse.
    const struct {
        const char* name;
        double s, e;
        ZuPoint3d p;
        ZuVector3d d;
        int lower, upper;
        int count, tangent;
        ZuPoint3d a, b;
    } cases[] = {
        {"across", 0, 2 * kPi, {-5, 0.5, 0}, {1, 0, 0}, 0, 0, 2, 0, {r3, 0.5, 0}, {-r3, 0.5, 0}},
        // The full ellipse is crossed at angles pi/6 and 5 pi/6; the arc holds the second.
        {"across the arc once",
         0.6,
         kPi + 0.2,
         {-5, 0.5, 0},
         {1, 0, 0},
         0,
         0,
         1,
         0,
         {-r3, 0.5, 0},
         {}},
        {"touching", 0, 2 * kPi, {-5, 1, 0}, {2, 0, 0}, 0, 0, 1, 1, {0, 1, 0}, {}},
        {"segment reaching one crossing",
         0,
         2 * kPi,
         {0, 0.5, 0},
         {3, 0, 0},
         1,
         1,
         1,
         0,
         {r3, 0.5, 0},
         {}},
        {"segment short of it", 0, 2 * kPi, {0, 0.5, 0}, {1, 0, 0}, 1, 1, 0, 0, {}, {}},
        {"beside it", 0, 2 * kPi, {-5, 1.5, 0}, {1, 0, 0}, 0, 0, 0, 0, {}, {}},
        {"along the normal through a point",
         0,
         2 * kPi,
         {0, 1, 3},
         {0, 0, -1},
         0,
         0,
         1,
         0,
         {0, 1, 0},
         {}},
        {"along the normal through the centre",
         0,
         2 * kPi,
         {0, 0, 3},
         {0, 0, 1},
         0,
         0,
         0,
         0,
         {},
         {}},
        {"piercing the plane at a point",
         0,
         2 * kPi,
         {r3, -0.5, -1},
         {0, 1, 1},
         0,
         0,
         1,
         0,
         {r3, 0.5, 0},
         {}},
        {"piercing beside it", 0, 2 * kPi, {2.5, -1, -1}, {0, 1, 1}, 0, 0, 0, 0, {}, {}},
    };
    for (const ZuMatrix3d& m : motions) {
        for (const auto& c : cases) {
            ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1,
                                c.s, c.e);
            ZuImpLinearEnt3d line(c.p, c.d, c.lower, c.upper);
            // Both shapes are moved in place, which is why they are built afresh for each case.
            // The motion is rigid, so lengths and tolerances keep their meaning and the expected
            // points only need the same m.
            arc.transformBy(m);
            line.transformBy(m);
            int count = -1, tangent = -1;
            ZuPoint3d p1, p2;
            const int r = arc.intersectWithLine(line, count, p1, p2, tangent, kTol);
            EXPECT_EQ(r, c.count > 0) << c.name;
            ASSERT_EQ(count, c.count) << c.name;
            EXPECT_EQ(tangent, c.tangent) << c.name;
            if (c.count > 0) {
                EXPECT_TRUE(found(m * c.a, count, p1, p2, 1e-9)) << c.name;
            }
            if (c.count > 1) {
                EXPECT_TRUE(found(m * c.b, count, p1, p2, 1e-9)) << c.name;
            }
        }
    }
}

TEST(ArcIntersectTest, ANearTouchFallsBackOnTheCrossingsItStandsFor) {
    // The line y = 1 - 5e-11 passes within tolerance of the top of x^2/4 + y^2 = 1: as a line
    // it touches there; as a segment that starts just right of the top it misses the touching
    // point and meets the crossing at x = 2e-5 instead.
    const ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
    const double y = 1 - 5e-11, x = 2 * std::sqrt(1 - y * y);
    const ZuImpLinearEnt3d line(ZuPoint3d(-5, y, 0), ZuVector3d(1, 0, 0), 0, 0);
    // The start at x = 1e-5 lies between the touching point at x = 0 and the crossing at x = 2e-5,
    // and the mirrored crossing at x = -2e-5 is cut off as well, so exactly one candidate remains.
    const ZuImpLinearEnt3d seg(ZuPoint3d(1e-5, y, 0), ZuPoint3d(5, y, 0), 1, 1);
    int count = -1, tangent = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(arc.intersectWithLine(line, count, p1, p2, tangent, kTol), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tangent, 1);
    // The line and the top of the ellipse are 5e-11 apart, so this bound accepts a point on either
    // of them. The check on the segment is much tighter, to tell the crossing from the touch 2e-5
    // away.
    EXPECT_TRUE(near(p1, ZuPoint3d(0, 1, 0), 1e-10));
    EXPECT_EQ(arc.intersectWithLine(seg, count, p1, p2, tangent, kTol), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tangent, 0);
    EXPECT_TRUE(near(p1, ZuPoint3d(x, y, 0), 1e-12));
}

TEST(ArcIntersectTest, ChordsOfRandomArcsFindTheirEnds) {
    // A line through two points of the ellipse meets the full ellipse at exactly those.
    std::mt19937 rng(1131);
    std::uniform_real_distribution<double> u(-2.0, 2.0), r(0.3, 2.5), t(0.0, 2 * kPi);
    for (int i = 0; i < 200; ++i) {
        const bool flat = i % 2 == 0;
        // Even rounds keep the ellipse in the XY plane at z = 0, and odd rounds tilt it freely, so
        // planar and spatial input are both covered.
        ZuVector3d uAxis(1, 0, 0), vAxis(0, 1, 0);
        if (!flat) {
            uAxis = randomUnit(rng);
            vAxis = uAxis.crossProduct(randomUnit(rng)).normal(kTol);
        }
        const ZuPoint3d centre(u(rng), u(rng), flat ? 0.0 : u(rng));
        ZuImpEllipArc3d arc(centre, uAxis, vAxis, r(rng), r(rng));
        const double t1 = t(rng), t2 = t(rng);
        // The remainder measures the angle the short way round: 0.01 and 6.27 differ by 6.26 but
        // lie only about 0.023 apart on the ellipse. Such close points give a nearly tangent
        // chord, whose two ends could be taken for one touch.
        if (std::fabs(std::remainder(t1 - t2, 2 * kPi)) < 0.05)
            continue;
        const ZuPoint3d a = arc.evalPoint(t1), b = arc.evalPoint(t2);
        // The line starts outside the ellipse and reaches a at parameter 3 and b at parameter 4,
        // so neither end coincides with the line's own base point.
        const ZuImpLinearEnt3d line(a + 3.0 * (a - b), b - a, 0, 0);
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        arc.intersectWithLine(line, count, p1, p2, tangent, kTol);
        ASSERT_EQ(count, 2) << i;
        EXPECT_EQ(tangent, 0) << i;
        EXPECT_TRUE(found(a, count, p1, p2, 1e-9)) << i;
        EXPECT_TRUE(found(b, count, p1, p2, 1e-9)) << i;
    }
}

TEST(ArcIntersectTest, BadLinesAndArcsGiveNothing) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    // This point lies on the circle, yet without a direction it is no line, and the expected
    // answer is nothing.
    const ZuImpLinearEnt3d point(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 0), 1, 1);
    const ZuImpLinearEnt3d nanLine(ZuPoint3d(kNaN, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d xAxis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpEllipArc3d nanArc(ZuPoint3d(kNaN, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    int count = -1, tangent = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(circle.intersectWithLine(point, count, p1, p2, tangent, kTol), 0);
    EXPECT_EQ(count, 0);
    // Ordered comparisons with NaN are false, so a check that only rejects distances above a limit
    // would let such input through. The x axis and the plane x = 0.5 used below would each cut a
    // sound unit circle twice, so a zero there comes from the NaN centre alone.
    EXPECT_EQ(circle.intersectWithLine(nanLine, count, p1, p2, tangent, kTol), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(nanArc.intersectWithLine(xAxis, count, p1, p2, tangent, kTol), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(nanArc.intersectWithPlane(planeX(0.5), count, p1, p2, tangent, kTol), 0);
    EXPECT_EQ(count, 0);
}

TEST(ArcIntersectTest, CutsTakeNoBlocks) {
    const ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
    const ZuImpLinearEnt3d line(ZuPoint3d(-5, 0.5, 1), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpPlanarEnt square(1);
    const ZuImpEllipArc3d upright(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1), 1,
                                  1);
    // The hooks come after the shapes, so that only the cuts are counted and not the building of
    // their input.
    zutest::CountingHooks hooks;
    int count = 0, tangent = 0;
    ZuPoint3d p1, p2;
    // Requiring a hit makes sure the count covers a complete cut and not an early return.
    EXPECT_EQ(arc.intersectWithLine(line, count, p1, p2, tangent, kTol), 1);
    EXPECT_EQ(square.intersectWith(upright, count, p1, p2, kTol), 1);
    EXPECT_EQ(hooks.allocations(), 0);
}
