// The farthest point of a curve along a direction, and the planarity, linearity and coplanarity
// tests, against closed forms and dense sampling.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::TestCurve;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The largest dir . K(t) over [a, b] by dense samples polished by golden-section search.
double bruteFarthest(const TestCurve& c, const ZuVector3d& dir, double a, double b) {
    // A strict comparison keeps the first of several equal samples. It also means a NaN value
    // never replaces the current best.
    const int n = 4000;
    const auto f = [&](double t) { return dir.dotProduct(c.exactPoint(t).asVector()); };
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (f(a + (b - a) * i / n) > f(a + (b - a) * best / n))
            best = i;
    // The bracket is one sample wide on either side of the best one, clamped to the range: with
    // best = 0 it starts at a, and with best = n it ends at b.
    double lo = a + (b - a) * std::fmax(0, best - 1) / n;
    double hi = a + (b - a) * std::fmin(n, best + 1) / n;
    // Each round drops a third of the bracket. After 100 rounds its width has shrunk by about
    // 2.5e-18, which is beyond what a double can resolve.
    for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) < f(m2))
            lo = m1;
        else
            hi = m2;
    }
    // The ends are compared separately because the midpoint of the bracket only approaches a or b
    // when the maximum sits there.
    return std::fmax(f(0.5 * (lo + hi)), std::fmax(f(a), f(b)));
}

// The projection is a distance only if the plane's normal has unit length. The absolute value
// makes both sides of the plane count alike.
double distanceToPlane(const ZuImpPlanarEnt& plane, const ZuPoint3d& p) {
    return std::fabs((p - plane.pointOnPlane()).dotProduct(plane.normal()));
}

// The range is [0, 1], which the coplanarity test relies on when it samples both curves of a pair
// at the same parameters.
TestCurve segment(const ZuPoint3d& p, const ZuVector3d& d) {
    return TestCurve(zutest::makeLine(p, d), ZuImpInterval(0.0, 1.0));
}

} // namespace

TEST(CurveFarthestPoint, ReachesTheLargestExtentAlongTheDirection) {
    // Directions whose farthest point lies inside the curve (or anywhere on a periodic one): an
    // end of an open curve that wins among the samples is taken as it is.
    std::mt19937 rng(31);
    // The lambdas below share this generator by reference and draw from it in table order. Adding
    // a case, or changing the number of rounds, therefore changes the directions that later cases
    // get.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Case {
        const char* name;
        zutest::TestShape shape;
        double a, b, period;
        std::function<ZuVector3d()> dir;
    };
    const Case cases[] = {
        {"periodic wobbly circle", zutest::makeWobblyCircle(2.0), 0.0, 2 * kPi, 2 * kPi,
         [&] { return ZuVector3d(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5); }},
        {"wobbly arc", zutest::makeWobblyCircle(1.0), 0.3, 4.0, 0.0,
         [&] {
             // phi stays in [0.9, 3.3), well inside the arc's range of 0.3 to 4.0, so that no end
             // of the arc is the farthest point. The last factor varies the length of the
             // direction from 0.5 to 1.5, so unit length is not assumed.
             const double phi = 0.9 + 2.4 * u(rng);
             return ZuVector3d(std::cos(phi), std::sin(phi), u(rng) - 0.5) * (0.5 + u(rng));
         }},
        // One turn clearly farther than the other: the samples tell the turns apart.
        {"helix", zutest::makeHelix(1.0, 0.3), 0.0, 4 * kPi, 0.0,
         [&] {
             // phi keeps 0.5 away from 0 and 2 pi, the angle at which both ends of the helix lie.
             const double phi = 0.5 + (2 * kPi - 1.0) * u(rng);
             // The size of up is at least 0.1, with either sign. With up = 0 both turns would
             // reach equally far, and there would be no single farthest turn.
             const double up = (u(rng) < 0.5 ? -1 : 1) * (0.1 + 0.4 * u(rng));
             return ZuVector3d(std::cos(phi), std::sin(phi), up);
         }},
        {"sinusoid", zutest::makeSinusoid(0.5, 1.3), -2.0, 5.0, 0.0,
         [&] { return ZuVector3d(0.2 * (u(rng) - 0.5), 1.0, u(rng)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, ZuImpInterval(c.a, c.b));
        curve.setPeriod(c.period);
        for (int i = 0; i < 60; ++i) {
            const ZuVector3d dir = c.dir();
            double param = kNaN; // no start inside the span: the minimiser chooses its own
            // An assertion is used because param is evaluated next. A failure ends the whole test,
            // including the cases still to come.
            ASSERT_EQ(curve.getFarthestPoint(dir, param), 1);
            EXPECT_GE(param, c.a);
            EXPECT_LE(param, c.b);
            const double reached = dir.dotProduct(curve.exactPoint(param).asVector());
            // The reach is compared instead of the parameter, since distinct parameters can reach
            // equally far. The allowance grows with the length of dir because the dot product
            // does.
            EXPECT_GE(reached, bruteFarthest(curve, dir, c.a, c.b) - 1e-9 * dir.length());
        }
    }
}

TEST(CurveFarthestPoint, SearchesAcrossTheClosureOfAPeriodicCurve) {
    // Along -0.1 rad the first of the 19 samples of the circle wins, but the farthest point lies
    // between the last sample and the closure, at 2 pi - 0.1.
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    circle.setPeriod(2 * kPi);
    for (double angle : {-0.1, 0.1, -0.2, 0.0}) {
        // The call overwrites param, so it is set anew for each angle to give them all the same
        // start.
        double param = 0.0;
        ASSERT_EQ(circle.getFarthestPoint(ZuVector3d(std::cos(angle), std::sin(angle), 0), param),
                  1);
        const double expected = angle < 0 ? 2 * kPi + angle : angle;
        // Either end of the period stands for the angle 0.
        const double found = angle == 0.0 && param > kPi ? param - 2 * kPi : param;
        // The extent is flat around its maximum: a parameter off by 1e-4 loses only about 5e-9 of
        // reach on the unit circle. The parameter is therefore checked far more loosely than the
        // reach is elsewhere.
        EXPECT_NEAR(found, expected, 1e-4) << angle;
    }
}

TEST(CurveFarthestPoint, EndsOfAnOpenCurveAreTakenAsTheyAre) {
    TestCurve arc(zutest::makeCircle(1.0), ZuImpInterval(0.0, 1.0));
    double param = 0.5;
    EXPECT_EQ(arc.getFarthestPoint(ZuVector3d(0, 1, 0), param), 1);
    EXPECT_NEAR(param, 1.0, 1e-15); // the last of 20 samples by repeated steps
    // param still holds about 1.0 from the call before, so the search has to leave that end and
    // come back with the other one.
    EXPECT_EQ(arc.getFarthestPoint(ZuVector3d(1, 0, 0), param), 1);
    EXPECT_EQ(param, 0.0);
}

TEST(CurveFarthestPoint, ADirectionWithoutNumbersFails) {
    TestCurve arc(zutest::makeCircle(1.0), ZuImpInterval(0.0, 1.0));
    double param = 0.5;
    EXPECT_EQ(arc.getFarthestPoint(ZuVector3d(kNaN, 0, 0), param), 0);
    // A failed call still writes param: the 0.5 passed in comes back as 0.
    EXPECT_EQ(param, 0.0);
}

TEST(CurveShape, PlanarCurvesGiveTheirPlane) {
    // A circle turned out of the XY plane lies in the turned plane.
    TestCurve circle(zutest::makeWobblyCircle(2.0, ZuPoint3d(1, 2, 3)), ZuImpInterval(0, 2 * kPi));
    const ZuVector3d axis = ZuVector3d(1, 1, 0.3).normal(ZuContext::gTol);
    const ZuMatrix3d turn = ZuMatrix3d::rotation(0.7, axis, ZuPoint3d(0, 1, 0));
    circle.transformBy(turn);
    ZuImpPlanarEnt plane;
    EXPECT_EQ(circle.isPlanar(plane, ZuContext::gTol), 1);
    ZuVector3d normal = ZuVector3d(0, 0, 1);
    normal.transformBy(turn);
    // The cross product vanishes for opposite vectors too, so either orientation of the normal is
    // accepted.
    EXPECT_LT(plane.normal().crossProduct(normal).length(), 1e-9);
    for (double t = 0.0; t < 6.3; t += 0.37)
        EXPECT_LT(distanceToPlane(plane, circle.exactPoint(t)), 1e-9);

    TestCurve helix(zutest::makeHelix(1.0, 0.01), ZuImpInterval(0.0, 3.0));
    EXPECT_EQ(helix.isPlanar(plane, ZuContext::gTol), 0);
    // The same helix counts as planar once the point tolerance is wide enough, so the answer
    // depends on the tolerance passed in and not on the shape alone.
    ZuTol loose;
    loose.setEqualPoint(0.1);
    EXPECT_EQ(helix.isPlanar(plane, loose), 1);
}

TEST(CurveShape, StraightCurvesGiveTheirLine) {
    const ZuVector3d d(1, -2, 0.5);
    const ZuPoint3d p(3, 1, -1);
    for (const ZuImpInterval& iv : {ZuImpInterval(-2.0, 5.0), ZuImpInterval()}) {
        TestCurve line(zutest::makeLine(p, d), iv);
        ZuImpLinearEnt3d fitted;
        EXPECT_EQ(line.isLinear(fitted, ZuContext::gTol), 1);
        EXPECT_LT(fitted.direction().crossProduct(d.normal(ZuContext::gTol)).length(), 1e-9);
        // Matching directions would also accept a parallel line. The closest point to p must be p
        // itself, which pins the fitted line to the right carrier.
        ZuPoint3d foot;
        fitted.closestParamTo(p, foot, ZuContext::gTol);
        EXPECT_LT(foot.distanceTo(p), 1e-9);
    }
    // Over 0.1 rad the unit circle bulges only about 0.00125 from its chord, and it must still not
    // pass for a line.
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 0.1));
    ZuImpLinearEnt3d fitted;
    EXPECT_EQ(circle.isLinear(fitted, ZuContext::gTol), 0);
}

TEST(CurveShape, CoplanarityOfTwoCurves) {
    const ZuMatrix3d turn = ZuMatrix3d::rotation(0.9, ZuVector3d(1, 0.5, 0).normal(ZuContext::gTol),
                                                 ZuPoint3d(1, 1, 1));
    ZuVector3d turnedNormal(0, 0, 1);
    turnedNormal.transformBy(turn);

    struct Case {
        const char* name;
        TestCurve a, b;
        int expected;
    };
    // The cases below hold their curves by value, so every transform has to be applied before the
    // table is built.
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0, 2 * kPi));
    circle.transformBy(turn);
    TestCurve smaller(zutest::makeWobblyCircle(0.5, ZuPoint3d(1, -1, 0)), ZuImpInterval(0, 2));
    smaller.transformBy(turn);
    TestCurve lifted(zutest::makeCircle(1.0, ZuPoint3d(0, 0, 0.5)), ZuImpInterval(0, 2 * kPi));
    lifted.transformBy(turn);
    TestCurve crossing(zutest::makeCircle(1.0), ZuImpInterval(0, 2 * kPi));
    // The tilt comes before the common turn, which leaves this plane exactly 0.3 rad from the
    // circle's. Rotations do not commute, so swapping the two calls would change that angle.
    crossing.transformBy(ZuMatrix3d::rotation(0.3, ZuVector3d(0, 1, 0), ZuPoint3d()));
    crossing.transformBy(turn);
    ZuPoint3d inPlane(0.3, 0.2, 0), inPlane2(-1, 2, 0);
    inPlane.transformBy(turn);
    inPlane2.transformBy(turn);
    TestCurve lineInPlane = segment(inPlane, inPlane2 - inPlane);
    // Adding the normal to the direction makes the segment start in the plane and leave it; the
    // next one stays parallel to the plane, 0.01 above it.
    TestCurve lineAcross = segment(inPlane, turnedNormal + (inPlane2 - inPlane));
    TestCurve lineAbove = segment(inPlane + turnedNormal * 0.01, inPlane2 - inPlane);

    const Case cases[] = {
        {"two skew lines", segment(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)),
         segment(ZuPoint3d(0, 1, 1), ZuVector3d(0, 1, 0)), 0},
        {"meeting lines", segment(ZuPoint3d(0, 0, 0), ZuVector3d(1, 1, 0)),
         segment(ZuPoint3d(1, 1, 0), ZuVector3d(0, 0, 3)), 1},
        {"parallel lines", segment(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 3)),
         segment(ZuPoint3d(5, -1, 2), ZuVector3d(2, 4, 6)), 1},
        {"one carrier line", segment(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 3)),
         segment(ZuPoint3d(2, 4, 6), ZuVector3d(1, 2, 3)), 1},
        // Nearly parallel skew lines: an angle of 1e-6 and a distance of 1e-5 between the
        // carriers, far above the tolerance.
        {"nearly parallel skew lines", segment(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)),
         segment(ZuPoint3d(0, 0, 1e-5), ZuVector3d(1, 1e-6, 0)), 0},
        {"two circles in one plane", circle, smaller, 1},
        {"circles in parallel planes", circle, lifted, 0},
        {"circles in crossing planes", circle, crossing, 0},
        {"a line in the plane of a circle", lineInPlane, circle, 1},
        {"a circle and a line in its plane", circle, lineInPlane, 1},
        {"a line across the plane", lineAcross, circle, 0},
        {"a line above the plane", circle, lineAbove, 0},
        {"a helix", circle, TestCurve(zutest::makeHelix(), ZuImpInterval(0.0, 4.0)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        {
            // The inner block ends the plane's lifetime before the live count is read, so whatever
            // it holds is released by then.
            ZuImpPlanarEnt plane;
            const int coplanar = c.a.isCoplanarWith(c.b, plane, ZuContext::gTol);
            EXPECT_EQ(coplanar, c.expected);
            if (coplanar) {
                // Both curves lie in the plane found.
                for (int i = 0; i <= 8; ++i) {
                    // t runs over [0, 1], which lies within the interval of every curve in the
                    // table.
                    const double t = i / 8.0;
                    EXPECT_LT(distanceToPlane(plane, c.a.exactPoint(t)), 1e-9);
                    EXPECT_LT(distanceToPlane(plane, c.b.exactPoint(t)), 1e-9);
                }
            }
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveShape, TwoPlaneCurvesAreCoplanarInTheXYPlane) {
    TestCurve a(zutest::makeCircle(1.0), ZuImpInterval(0, 2 * kPi));
    TestCurve b(zutest::makeLine(ZuPoint3d(5, 5, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0, 1));
    a.as2d();
    b.as2d();
    ZuImpPlanarEnt plane;
    // The plane starts out wrong in both point and normal, so the checks below pass only if the
    // call overwrites it.
    plane.set(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0));
    EXPECT_EQ(a.isCoplanarWith(b, plane, ZuContext::gTol), 1);
    EXPECT_LT(plane.pointOnPlane().distanceTo(ZuPoint3d::kOrigin), 1e-15);
    EXPECT_LT(plane.normal().crossProduct(ZuVector3d::kZAxis).length(), 1e-15);
    // The cross product above cannot tell +z from -z, so the sign is checked on its own.
    EXPECT_GT(plane.normal().z, 0.0);
}
