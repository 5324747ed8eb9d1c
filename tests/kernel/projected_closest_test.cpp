// Closest points seen along a view direction: the minimiser on one interval and the search over
// the curve, against closed forms and brute force, and the intervals that hung or strayed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "support/TestCurves.h"

using zutest::TestCurve;
using zutest::TestShape;

namespace {

const double kPi = 3.14159265358979323846;

// The part of w across the unit direction u.
ZuVector3d across(const ZuVector3d& w, const ZuVector3d& u) {
    return w - u * w.dotProduct(u);
}

// The least distance across u from p to the curve over [a, b]: dense samples, each sampled
// well polished by golden-section search between its neighbours.
double bruteProjected(const TestCurve& c, const ZuPoint3d& p, const ZuVector3d& u, double a,
                      double b) {
    const auto dist = [&](double t) { return across(c.exactPoint(t) - p, u).length(); };
    const int n = 4000;
    std::vector<double> d(n + 1);
    for (int i = 0; i <= n; ++i)
        d[i] = dist(a + (b - a) * i / n);
    double best = std::fmin(d[0], d[n]);
    for (int i = 1; i < n; ++i) {
        if (!(d[i] <= d[i - 1] && d[i] <= d[i + 1]))
            continue;
        double lo = a + (b - a) * (i - 1) / n, hi = a + (b - a) * (i + 1) / n;
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        for (int k = 0; k < 80; ++k) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (dist(x1) < dist(x2))
                hi = x2;
            else
                lo = x1;
        }
        best = std::fmin(best, std::fmin(d[i], dist(0.5 * (lo + hi))));
    }
    return best;
}

} // namespace

TEST(ProjectedClosest, AlongTheViewTheNearestPointOfAParabola) {
    // The parabola (t, 0, t^2) seen along z is the x axis: the point nearest to p across z is
    // at t = p.x (clamped to [-1, 2]), whatever p.z, and its projected distance |p.y| there.
    TestCurve parabola(TestShape{"parabola in xz", [](double t) { return ZuPoint3d(t, 0, t * t); },
                                 [](double t, int k) {
                                     return k == 1 ? ZuVector3d(1, 0, 2 * t)
                                                   : (k == 2 ? ZuVector3d(0, 0, 2) : ZuVector3d());
                                 }},
                       ZuImpInterval(-1.0, 2.0));
    const ZuVector3d dirs[] = {ZuVector3d(0, 0, 1), ZuVector3d(0, 0, -7.5)};
    struct Case {
        ZuPoint3d p;
        double t;
    };
    const Case cases[] = {{ZuPoint3d(0.3, 0.5, -4.0), 0.3},
                          {ZuPoint3d(1.7, -2.0, 9.0), 1.7},
                          {ZuPoint3d(-0.95, 0.0, 3.0), -0.95},
                          {ZuPoint3d(5.0, 1.0, 0.0), 2.0},
                          {ZuPoint3d(-3.0, 0.1, 1.0), -1.0}};
    for (const ZuVector3d& dir : dirs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.p.x) + " " + std::to_string(dir.z));
            ZuImpPointOnCurve3d on;
            parabola.getProjClosestPointTo(c.p, dir, on, ZuContext::gTol);
            EXPECT_EQ(on.curve(), &parabola);
            EXPECT_NEAR(on.parameter(), c.t, 1e-9);
            const ZuPoint3d q = parabola.projClosestPointTo(c.p, dir, ZuContext::gTol);
            EXPECT_LT(q.distanceTo(ZuPoint3d(c.t, 0, c.t * c.t)), 1e-8);
        }
    }
}

TEST(ProjectedClosest, APointOnTheViewLineThroughTheCurveIsAtDistanceZero) {
    // Less than a turn of a helix: a point moved off the curve along the view direction is seen
    // on it, at the parameter it came from.
    TestCurve helix(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 5.0));
    const ZuVector3d dirs[] = {ZuVector3d(0, 0, 1), ZuVector3d(1, 1, 1), ZuVector3d(0.2, -1, 0.4)};
    for (const ZuVector3d& dir : dirs) {
        for (double t : {0.0, 0.4, 2.5, 4.99, 5.0}) {
            const ZuPoint3d p = helix.exactPoint(t) + dir * 3.7;
            ZuImpPointOnCurve3d on;
            helix.getProjClosestPointTo(p, dir, on, ZuContext::gTol);
            const ZuVector3d u = dir / dir.length();
            EXPECT_LT(across(on.point() - p, u).length(), 1e-9) << t;
            EXPECT_NEAR(on.parameter(), t, 1e-6) << t;
        }
    }
}

TEST(ProjectedClosest, RandomPointsAndDirectionsAgainstBruteForce) {
    // A wave in space and random view directions: the projected distance found is the least
    // one within 1e-9.
    std::mt19937 gen(117);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    TestCurve wave(TestShape{"spatial wave",
                             [](double t) {
                                 return ZuPoint3d(t, 0.6 * std::sin(2 * t), 0.3 * std::cos(3 * t));
                             },
                             [](double t, int k) {
                                 const double s2 = std::sin(2 * t), c2 = std::cos(2 * t);
                                 const double s3 = std::sin(3 * t), c3 = std::cos(3 * t);
                                 switch (k) {
                                 case 1:
                                     return ZuVector3d(1, 1.2 * c2, -0.9 * s3);
                                 case 2:
                                     return ZuVector3d(0, -2.4 * s2, -2.7 * c3);
                                 case 3:
                                     return ZuVector3d(0, -4.8 * c2, 8.1 * s3);
                                 default:
                                     return ZuVector3d();
                                 }
                             }},
                   ZuImpInterval(-2.0, 3.0));
    for (int i = 0; i < 300; ++i) {
        const ZuPoint3d p(3 * u(gen), 2 * u(gen), 2 * u(gen));
        ZuVector3d dir(u(gen), u(gen), u(gen));
        if (i % 5 == 0)
            dir = ZuVector3d(); // the ordinary distance
        ZuImpPointOnCurve3d on;
        wave.getProjClosestPointTo(p, dir, on, ZuContext::gTol);
        const ZuVector3d unit = dir.length() > 0 ? dir / dir.length() : dir;
        const double found = across(on.point() - p, unit).length();
        const double brute = bruteProjected(wave, p, unit, -2.0, 3.0);
        EXPECT_LE(found, brute + 1e-9) << i;
        EXPECT_GE(on.parameter(), -2.0);
        EXPECT_LE(on.parameter(), 3.0);
    }
}

TEST(ProjectedClosest, TheMinimiserOnOneInterval) {
    // A circle of radius 1 about the origin, seen along z, and p = (3, 0, 5): across z the
    // distance falls towards t = 0 from either side.
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    const ZuPoint3d p(3, 0, 5);
    const ZuVector3d z(0, 0, 1);
    const double tol = 1e-10;
    // A well inside: [-1, 0.5] holds t = 0.
    EXPECT_NEAR(circle.minimalPoint(p, -1.0, 0.5, z, tol), 0.0, 1e-8);
    // The distance only grows over [0.5, 2]: its lower end; only falls over [4, 6]: its upper
    // end, strictly nearer.
    EXPECT_EQ(circle.minimalPoint(p, 0.5, 2.0, z, tol), 0.5);
    EXPECT_EQ(circle.minimalPoint(p, 4.0, 6.0, z, tol), 6.0);
    // With the zero vector the ordinary distance counts: p = (2, 0, 0.5) is nearest to t = 0
    // over [-1, 1] either way; p = (0, 0, 1) on the axis sees every point alike, so an end
    // answers.
    EXPECT_NEAR(circle.minimalPoint(ZuPoint3d(2, 0, 0.5), -1.0, 1.0, ZuVector3d(), tol), 0.0, 1e-8);
    const double t = circle.minimalPoint(ZuPoint3d(0, 0, 1), -1.0, 1.0, ZuVector3d(), tol);
    EXPECT_TRUE(t == -1.0 || t == 1.0) << t;
    // Always within [a, b], for random p, directions and intervals on a wobbly circle.
    TestCurve wobbly(zutest::makeWobblyCircle(1.5), ZuImpInterval(0.0, 2 * kPi));
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        const double a = 3 * u(gen), b = a + 2 * std::fabs(u(gen));
        const ZuPoint3d q(3 * u(gen), 3 * u(gen), u(gen));
        const double t = wobbly.minimalPoint(q, a, b, ZuVector3d(u(gen), u(gen), u(gen)), tol);
        EXPECT_GE(t, a);
        EXPECT_LE(t, b);
    }
}

TEST(ProjectedClosest, ShortAndEmptyIntervalsEndAndStayInside) {
    // A singleton interval stepped in zero steps, and an interval shorter than the absolute
    // slack of the loop: the search ends, inside the interval.
    const ZuImpInterval intervals[] = {ZuImpInterval(1.0, 1.0), ZuImpInterval(0.0, 1e-6),
                                       ZuImpInterval(5.0, 5.0 + 1e-9), ZuImpInterval()};
    for (const ZuImpInterval& iv : intervals) {
        TestCurve c(zutest::makeParabola(), iv);
        ZuImpPointOnCurve3d on;
        c.getProjClosestPointTo(ZuPoint3d(10, 3, 0), ZuVector3d(0, 0, 1), on, ZuContext::gTol);
        EXPECT_GE(on.parameter(), iv.lowerBound());
        EXPECT_LE(on.parameter(), iv.upperBound());
    }
    // A curve of no numbers: a defined answer.
    TestCurve nan(zutest::makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    ZuImpPointOnCurve3d on;
    nan.getProjClosestPointTo(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), on, ZuContext::gTol);
    EXPECT_EQ(on.curve(), &nan);
}

// ---------------------------------------------------------------------------------------------
// Pairs of curves seen along a direction, and points carried back onto a curve

TEST(ProjectedClosest, APointOfAProjectionCarriedBackOntoItsCurve) {
    // Less than a turn of a helix: the foot in the XY plane of K(t) is carried back along z onto
    // K(t); a point whose line along z misses the curve gives the upper bound.
    TestCurve helix(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 5.0));
    ZuImpPlanarEnt xy;
    for (double t : {0.3, 1.7, 4.2}) {
        const ZuPoint3d foot(std::cos(t), std::sin(t), 0.0);
        TestCurve dot(zutest::makeConstant(foot), ZuImpInterval(0.0, 1.0));
        ZuImpPointOnCurve3d onProjection(dot, 0.5);
        ZuImpPointOnCurve3d back;
        helix.reverseProject(onProjection, xy, ZuVector3d(0, 0, 1), back, ZuContext::gTol);
        EXPECT_EQ(back.curve(), &helix);
        EXPECT_NEAR(back.parameter(), t, 1e-9);
        EXPECT_LT(back.point().distanceTo(helix.exactPoint(t)), 1e-9);
        // The same through the form that names the curve.
        ZuImpPointOnCurve3d again;
        dot.reverseProject(helix, onProjection, xy, ZuVector3d(0, 0, -2), again, ZuContext::gTol);
        EXPECT_NEAR(again.parameter(), t, 1e-9);
    }
    TestCurve far(zutest::makeConstant(ZuPoint3d(5, 5, 0)), ZuImpInterval(0.0, 1.0));
    ZuImpPointOnCurve3d onProjection(far, 0.5), back;
    helix.reverseProject(onProjection, xy, ZuVector3d(0, 0, 1), back, ZuContext::gTol);
    EXPECT_EQ(back.parameter(), 5.0);
}

TEST(ProjectedClosest, TwoArcsInParallelPlanesSeenAlongTheirNormal) {
    // Circles of radii 1 and 0.5 about (0, 0, 0) and (3, 1, 2), seen along z: their images are
    // nearest on the line of their centres, sqrt 10 - 1.5 apart; the points are carried back to
    // their own planes.
    const ZuImpEllipArc3d a(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    const ZuImpEllipArc3d b(ZuPoint3d(3, 1, 2), ZuVector3d(0, 0, 1), 0.5);
    const ZuVector3d u = ZuVector3d(3, 1, 0) / std::sqrt(10.0);
    for (const ZuVector3d& dir : {ZuVector3d(0, 0, 1), ZuVector3d(0, 0, -4)}) {
        ZuImpPointOnCurve3d onA, onB;
        a.getProjClosestPointTo(b, dir, onA, onB, ZuContext::gTol);
        EXPECT_EQ(onA.curve(), &a);
        EXPECT_EQ(onB.curve(), &b);
        EXPECT_LT(onA.point().distanceTo(ZuPoint3d() + u), 1e-9);
        EXPECT_LT(onB.point().distanceTo(ZuPoint3d(3, 1, 2) - u * 0.5), 1e-9);
        ZuPoint3d q;
        const ZuPoint3d p = b.projClosestPointTo(a, dir, q, ZuContext::gTol);
        EXPECT_NEAR(across(p - q, ZuVector3d(0, 0, 1)).length(), std::sqrt(10.0) - 1.5, 1e-9);
    }
}

TEST(ProjectedClosest, PairsSeenAlongATiltedDirectionAgainstBruteForce) {
    // A cubic Bezier curve in space and an arc in a tilted plane, seen along slanted
    // directions: the distance across the direction of the pair found is the least one over
    // dense samples.
    WyArray<ZuPoint3d> corners;
    corners.append(ZuPoint3d(-2, -1, 0));
    corners.append(ZuPoint3d(-0.5, 2.5, 1));
    corners.append(ZuPoint3d(0.5, 1.5, 0.5));
    corners.append(ZuPoint3d(2, -0.5, -1));
    const ZuImpNurbCurve3d pline(corners);
    const ZuImpEllipArc3d arc(ZuPoint3d(0.5, 3, 2), ZuVector3d(1, 0, 0), ZuVector3d(0, 0.6, 0.8),
                              1.0, 1.0, 0.5, 4.0);
    const ZuVector3d dirs[] = {ZuVector3d(0.3, -0.2, 1), ZuVector3d(1, 1, 0.2),
                               ZuVector3d(0, 0, 1)};
    for (const ZuVector3d& dir : dirs) {
        const ZuVector3d unit = dir / dir.length();
        ZuImpPointOnCurve3d onP, onA;
        pline.getProjClosestPointTo(arc, dir, onP, onA, ZuContext::gTol);
        const double found = across(onP.point() - onA.point(), unit).length();
        ZuImpInterval ip, ia;
        pline.getInterval(ip, 0, 0);
        arc.getInterval(ia, 0, 0);
        double brute = 1e300;
        const int n = 600;
        for (int i = 0; i <= n; ++i) {
            const ZuPoint3d p =
                pline.evalPoint(ip.lowerBound() + (ip.upperBound() - ip.lowerBound()) * i / n);
            for (int j = 0; j <= n; ++j) {
                const ZuPoint3d q =
                    arc.evalPoint(ia.lowerBound() + (ia.upperBound() - ia.lowerBound()) * j / n);
                brute = std::fmin(brute, across(p - q, unit).length());
            }
        }
        EXPECT_LE(found, brute + 1e-9);
        // Each point lies on its own curve.
        EXPECT_LT(pline.evalPoint(onP.parameter()).distanceTo(onP.point()), 1e-9);
        EXPECT_LT(arc.evalPoint(onA.parameter()).distanceTo(onA.point()), 1e-9);
    }
}

TEST(ProjectedClosest, ACurveSeenAsOnePoint) {
    // An arc collapsed onto one point stands at its upper bound; the other curve's point is its
    // nearest to the line through that point along the direction.
    const ZuImpEllipArc3d dot(ZuPoint3d(1, 1, 5), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0.0,
                              0.0, 0.0, 1.0);
    TestCurve parabola(zutest::makeParabola(), ZuImpInterval(-2.0, 2.0));
    ZuImpPointOnCurve3d onDot, onP;
    dot.getProjClosestPointTo(parabola, ZuVector3d(0, 0, 1), onDot, onP, ZuContext::gTol);
    EXPECT_EQ(onDot.parameter(), 1.0);
    // The parabola's point nearest to the vertical line through (1, 1): (1, 1) itself.
    EXPECT_NEAR(onP.parameter(), 1.0, 1e-9);
    // Curves without a projection of their own: the nearest pair of the curves themselves.
    TestCurve wave(zutest::makeSinusoid(0.3, 2.0), ZuImpInterval(0.0, 3.0));
    ZuImpPointOnCurve3d a, b;
    wave.getProjClosestPointTo(parabola, ZuVector3d(0, 0, 1), a, b, ZuContext::gTol);
    EXPECT_EQ(a.curve(), &wave);
    EXPECT_EQ(b.curve(), &parabola);
}
