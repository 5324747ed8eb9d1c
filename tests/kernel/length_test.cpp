// Arc length and the parameter at an arc length, against closed forms and a series, and each
// against the other along the curve.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::makeConstant;
using zutest::makeEllipse;
using zutest::makeNaNCurve;
using zutest::makeParabola;
using zutest::makeRootCurve;
using zutest::TestCurve;
using zutest::TestShape;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The perimeter of the ellipse with half axes a and b by its binomial series in
// h = ((a - b) / (a + b))^2.
double ellipsePerimeter(double a, double b) {
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    double c = 1.0, hn = 1.0, sum = 1.0;
    for (int n = 1; n < 200; ++n) {
        c *= (0.5 - (n - 1)) / n;
        hn *= h;
        sum += c * c * hn;
    }
    return kPi * (a + b) * sum;
}

// The angle of the wobbly circle, whose arc length from 0 is r s(t).
double wobble(double t) {
    return t + 0.3 * std::sin(t);
}

// t with wobble(t) = s.
double unwobble(double s) {
    double t = s;
    for (int i = 0; i < 60; ++i)
        t -= (wobble(t) - s) / (1.0 + 0.3 * std::cos(t));
    return t;
}

} // namespace

TEST(CurveLength, MatchesClosedFormsAndTheSeries) {
    struct Case {
        const char* name;
        TestShape shape;
        double from, to, expected;
    };
    const double helixLength = std::sqrt(1.5 * 1.5 + 0.4 * 0.4) * 5.0;
    const Case cases[] = {
        {"wobbly circle", zutest::makeWobblyCircle(2.0), 0.0, 2 * kPi, 4 * kPi},
        {"wobbly arc", zutest::makeWobblyCircle(2.0), 0.4, 2.9, 2.0 * (wobble(2.9) - wobble(0.4))},
        {"ellipse", makeEllipse(3.0, 1.0), 0.0, 2 * kPi, ellipsePerimeter(3.0, 1.0)},
        {"flat ellipse", makeEllipse(5.0, 0.2), 0.0, 2 * kPi, ellipsePerimeter(5.0, 0.2)},
        {"parabola", makeParabola(), 0.0, 1.0, std::sqrt(5.0) / 2 + std::asinh(2.0) / 4},
        {"helix", zutest::makeHelix(1.5, 0.4), -1.0, 4.0, helixLength},
        {"backwards", zutest::makeHelix(1.5, 0.4), 4.0, -1.0, -helixLength},
        {"no length", zutest::makeHelix(1.5, 0.4), 2.0, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, ZuImpInterval(-10.0, 10.0));
        const double L = curve.length(c.from, c.to, 1e-12);
        EXPECT_NEAR(L, c.expected, 1e-10 * std::fabs(c.expected));
    }
}

TEST(CurveLength, AnIntegralThatFailsStillAnswersItsPartialSum) {
    // The speed of the root curve grows without bound at 0: the integration cannot meet a tight
    // tolerance there and fails, and the length is the sum it reached, close to the closed-form
    // length 1 and below it (the part next to 0 is cut short).
    TestCurve root(makeRootCurve(), ZuImpInterval(0.0, 1.0));
    const double partial = root.length(0.0, 1.0, 1e-12);
    EXPECT_TRUE(std::isfinite(partial));
    EXPECT_NEAR(partial, 1.0, 1e-4);
    EXPECT_LT(partial, 1.0);
    // Backwards a negative sum of the same size.
    EXPECT_NEAR(root.length(1.0, 0.0, 1e-12), -1.0, 1e-4);
    // Away from the end the same curve integrates.
    EXPECT_NEAR(root.length(0.25, 1.0, 1e-12), 0.5, 1e-12);
    // A curve without numbers and bounds without numbers end, whatever they answer.
    TestCurve none(makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    none.length(0.0, 1.0, 1e-10);
    TestCurve helix(zutest::makeHelix(), ZuImpInterval(0.0, 1.0));
    helix.length(kNaN, 1.0, 1e-10);
}

TEST(CurveParamAtLength, InvertsTheLengthAlongTheCurve) {
    struct Case {
        const char* name;
        TestShape shape;
        ZuImpInterval interval;
    };
    const Case cases[] = {
        {"wobbly circle", zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi)},
        {"ellipse", makeEllipse(3.0, 1.0), ZuImpInterval(0.0, 2 * kPi)},
        {"parabola", makeParabola(), ZuImpInterval(-1.0, 2.0)},
        {"helix", zutest::makeHelix(1.5, 0.4), ZuImpInterval(-1.0, 4.0)},
        {"cusp", zutest::makeCusp(), ZuImpInterval(0.0, 1.0)},
    };
    // The arc lengths to 1e-12 relative: tighter than that, the integration across the cusp's
    // corner of the speed cannot resolve it everywhere.
    const double tol = 1e-11, lengthTol = 1e-12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, c.interval);
        const double a = c.interval.lowerBound(), b = c.interval.upperBound();
        for (int i = 0; i <= 4; ++i) {
            const double datum = a + (b - a) * i / 4;
            for (int j = 0; j <= 6; ++j) {
                const double t = a + (b - a) * j / 6;
                // Forward to a later parameter, backward to an earlier one.
                const int forward = t >= datum;
                const double L =
                    forward ? curve.length(datum, t, lengthTol) : curve.length(t, datum, lengthTol);
                const double found = curve.paramAtLength(datum, L, forward, tol);
                const double back = forward ? curve.length(datum, found, lengthTol)
                                            : curve.length(found, datum, lengthTol);
                EXPECT_NEAR(back, L, 10 * tol) << datum << " -> " << t;
                // Where the curve moves, a length within tol is a parameter within tol / speed.
                const double speed = curve.exactDeriv(t, 1).length();
                if (speed > 0.1) {
                    EXPECT_NEAR(found, t, 10 * tol / speed) << datum << " -> " << t;
                }
            }
        }
    }
}

TEST(CurveParamAtLength, MatchesClosedForms) {
    TestCurve circle(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    for (double s : {0.1, 1.0, 3.0, 6.0})
        EXPECT_NEAR(circle.paramAtLength(0.0, 2.0 * s, 1, 1e-12), unwobble(s), 1e-10);
    TestCurve helix(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 10.0));
    const double speed = std::sqrt(1.25);
    EXPECT_NEAR(helix.paramAtLength(2.0, 3.0 * speed, 1, 1e-12), 5.0, 1e-10);
    EXPECT_NEAR(helix.paramAtLength(8.0, 3.0 * speed, 0, 1e-12), 5.0, 1e-10);
    // Length 0 is the datum itself.
    EXPECT_EQ(helix.paramAtLength(2.5, 0.0, 1, 1e-12), 2.5);
}

TEST(CurveParamAtLength, WrapsAroundAPeriodicCurve) {
    TestCurve circle(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    circle.setPeriod(2 * kPi);
    const double L = 4 * kPi;
    // Two and a half turns from 0 end half way round.
    EXPECT_NEAR(circle.paramAtLength(0.0, 2.5 * L, 1, 1e-12), kPi, 1e-9);
    // Exactly one turn reaches the end of the period.
    EXPECT_NEAR(circle.paramAtLength(0.0, L, 1, 1e-12), 2 * kPi, 1e-9);
    // A quarter of the arc back from pi.
    EXPECT_NEAR(circle.paramAtLength(kPi, 0.25 * L, 0, 1e-12), unwobble(kPi - kPi / 2), 1e-9);
    // So many turns that adding a turn no longer changes the length: still an answer within the
    // period.
    const double far = circle.paramAtLength(0.0, 1e30, 1, 1e-9);
    EXPECT_GE(far, 0.0);
    EXPECT_LE(far, 2 * kPi);
}

TEST(CurveParamAtLength, MovesOnFromAStationaryDatum) {
    // The cusp stands still at 0, so Newton has no step there; the arc length from 0 to t is
    // ((4 + 9 t^2)^1.5 - 8) / 27.
    TestCurve cusp(zutest::makeCusp(), ZuImpInterval(0.0, 1.0));
    for (double t : {0.05, 0.3, 0.8}) {
        const double L = (std::pow(4 + 9 * t * t, 1.5) - 8) / 27;
        EXPECT_NEAR(cusp.paramAtLength(0.0, L, 1, 1e-12), t, 1e-9);
    }
}

TEST(CurveParamAtLength, WhatCannotBeReachedAnswersTheDatum) {
    struct Case {
        const char* name;
        TestShape shape;
        ZuImpInterval interval;
        double period;
        double datum, length, tol;
    };
    const Case cases[] = {
        {"beyond the end", zutest::makeHelix(), ZuImpInterval(0.0, 2.0), 0.0, 1.0, 100.0, 1e-10},
        {"no length", makeConstant(ZuPoint3d(1, 2, 3)), ZuImpInterval(0.0, 2.0), 0.0, 1.0, 1.0,
         1e-10},
        // A period of no length cannot bring the target into one period.
        {"periodic without length", makeConstant(ZuPoint3d(1, 2, 3)), ZuImpInterval(0.0, 2.0), 2.0,
         1.0, 5.0, 1e-10},
        {"zero tolerance", zutest::makeWobblyCircle(), ZuImpInterval(0.0, 2.0), 0.0, 0.5, 0.7, 0.0},
        {"NaN tolerance", zutest::makeWobblyCircle(), ZuImpInterval(0.0, 2.0), 0.0, 0.5, 0.7, kNaN},
        {"NaN length", zutest::makeWobblyCircle(), ZuImpInterval(0.0, 2.0), 0.0, 0.5, kNaN, 1e-10},
        {"no numbers", makeNaNCurve(), ZuImpInterval(0.0, 2.0), 0.0, 0.5, 0.7, 1e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        {
            TestCurve curve(c.shape, c.interval);
            curve.setPeriod(c.period);
            EXPECT_EQ(curve.paramAtLength(c.datum, c.length, 1, c.tol), c.datum);
            EXPECT_EQ(curve.paramAtLength(c.datum, c.length, 0, c.tol), c.datum);
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveParamAtLength, SidesWithoutBoundsReachFar) {
    // A ray along x with speed 2, bounded below at 1: 1e6 of length is 5e5 of parameter.
    TestCurve ray(zutest::makeLine(ZuPoint3d(), ZuVector3d(2, 0, 0)), ZuImpInterval(1, 1.0));
    EXPECT_NEAR(ray.paramAtLength(3.0, 1e6, 1, 1e-9), 3.0 + 5e5, 1e-6);
    TestCurve line(zutest::makeLine(ZuPoint3d(), ZuVector3d(0, 0, 4)), ZuImpInterval());
    EXPECT_NEAR(line.paramAtLength(0.0, 40.0, 0, 1e-9), -10.0, 1e-9);
}

TEST(CurveLength, EllipticalArcAgainstTheSeries) {
    // The generic length on the elliptical arc kind, and its parameter at half the perimeter.
    const ZuImpEllipArc3d ellipse(ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1), 4.0,
                                  1.5);
    const double P = ellipsePerimeter(4.0, 1.5);
    EXPECT_NEAR(ellipse.ZuImpCurve3d::length(0.0, 2 * kPi, 1e-12), P, 1e-10 * P);
    // By symmetry half the perimeter is reached at pi.
    EXPECT_NEAR(ellipse.ZuImpCurve3d::paramAtLength(0.0, P / 2, 1, 1e-11), kPi, 1e-10);
}

// A tolerance that is negative or not a number would end the quadrature at its first estimate
// as if it were met (2.0078 for the unit of arc of a circle of radius 2, before circles had
// their closed form): a length integrated to such a tolerance is not a number, and the
// parameter at a length answers the datum, its failure result. The circle's closed form needs
// no tolerance and stays exact.
TEST(CurveLength, AnUnusableToleranceGivesTheFailureResult) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const ZuImpEllipArc3d ellipse(ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1), 4.0,
                                  1.5);
    const TestCurve wobbly(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    for (double tol : {kNaN, -1e-10, -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(std::isnan(ellipse.length(0.0, 1.0, tol))) << tol;
        EXPECT_TRUE(std::isnan(wobbly.length(0.0, 1.0, tol))) << tol;
        EXPECT_EQ(circle.length(0.0, 1.0, tol), 2.0) << tol;
        for (const ZuImpCurve3d* c :
             {static_cast<const ZuImpCurve3d*>(&circle), static_cast<const ZuImpCurve3d*>(&ellipse),
              static_cast<const ZuImpCurve3d*>(&wobbly)}) {
            EXPECT_EQ(c->paramAtLength(0.25, 2.0, 1, tol), 0.25) << tol;
            EXPECT_EQ(c->paramAtLength(0.25, 2.0, 0, tol), 0.25) << tol;
        }
    }
    // With a usable tolerance the arc of one radian has length 2 and is reached at 1.
    EXPECT_NEAR(circle.length(0.0, 1.0, 1e-10), 2.0, 1e-10);
    EXPECT_NEAR(circle.paramAtLength(0.25, 2.0, 1, 1e-11), 1.25, 1e-9);
    // Backwards past the start of [0, 2 pi]: the circle's closed form brings the parameter
    // into the range by a whole turn.
    EXPECT_NEAR(circle.paramAtLength(0.25, 2.0, 0, 1e-11), 2 * kPi - 0.75, 1e-9);
    EXPECT_NEAR(ellipse.length(0.0, 2 * kPi, 1e-12), ellipsePerimeter(4.0, 1.5), 1e-9);
}
