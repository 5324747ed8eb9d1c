// The arc length of NURBS curves against Gauss-Legendre quadrature of the test's own evaluator
// span by span, closed forms for circles and straight curves, and the parameter at a length as
// its inverse, periodic curves included.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsBruteForce.h"
#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuUtil.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;

struct LengthCase {
    std::string name;
    RefNurbs ref;
    ZuImpNurbCurve3d* curve;
};

RefNurbs straightUneven() {
    // Collinear but unevenly spaced points: the speed varies, the length is the chord.
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    r.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(0.1, 0.2, 0.2), ZuPoint3d(1, 2, 2),
                ZuPoint3d(1.2, 2.4, 2.4), ZuPoint3d(3, 6, 6)};
    return r;
}

std::vector<LengthCase> lengthCases() {
    std::mt19937 rng(99);
    std::vector<LengthCase> cases;
    const auto add = [&](const std::string& name, const RefNurbs& r) {
        cases.push_back({name, r, makeCurve(r)});
    };
    add("random cubic", randomClamped(rng, 3, 30, false));
    add("random rational cubic", randomClamped(rng, 3, 20, true));
    add("quintic", randomClamped(rng, 5, 12, false, false));
    add("circle", unitCircle());
    add("kinked", randomClamped(rng, 2, 15, false));
    {
        // Small end weights: the end spans marched from the ends.
        RefNurbs r = randomClamped(rng, 3, 10, true, false);
        r.weights.front() = 0.01 * r.weights[1];
        r.weights.back() = 0.03 * r.weights[r.weights.size() - 2];
        add("small end weights", r);
    }
    PeriodicData d = periodicCubic();
    cases.push_back({"periodic cubic", refOf(d), makePeriodic(d)});
    d.weights = {1, 2, 0.5, 1.5, 1, 0.7, 3};
    cases.push_back({"periodic rational", refOf(d), makePeriodic(d)});
    return cases;
}

TEST(NurbsLength, AgainstGaussLegendrePerSpan) {
    for (LengthCase& c : lengthCases()) {
        SCOPED_TRACE(c.name);
        const DeBoor ref(c.ref);
        const double a = ref.lo(), b = ref.hi();
        const double whole = ref.length(a, b, 64);
        EXPECT_NEAR(c.curve->length(a, b, 1e-12), whole, 1e-12 * whole);
        // Pieces that start and end inside spans, in both directions.
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> u(a, b);
        for (int i = 0; i < 10; ++i) {
            double s = u(rng), e = u(rng);
            if (s > e)
                std::swap(s, e);
            const double expected = ref.length(s, e, 64);
            EXPECT_NEAR(c.curve->length(s, e, 1e-12), expected, 1e-12 * whole);
            EXPECT_EQ(c.curve->length(e, s, 1e-12), -c.curve->length(s, e, 1e-12));
        }
        delete c.curve;
    }
}

TEST(NurbsLength, ClosedForms) {
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    EXPECT_NEAR(circle->length(0, 4, 1e-12), 2 * kPi, 1e-12);
    EXPECT_NEAR(circle->length(0, 1, 1e-12), kPi / 2, 1e-13);
    delete circle;
    ZuImpNurbCurve3d* straight = makeCurve(straightUneven());
    EXPECT_NEAR(straight->length(0, 2, 1e-12), 9.0, 1e-11);
    // A polynomial straight line of uniform speed: the middle at half the length.
    RefNurbs even;
    even.degree = 3;
    even.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    even.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(3, 0, 0)};
    ZuImpNurbCurve3d* line = makeCurve(even);
    EXPECT_NEAR(line->length(0, 1, 1e-12), 3.0, 1e-13);
    EXPECT_NEAR(line->paramAtLength(0, 1.5, 1, 1e-12), 0.5, 1e-12);
    delete line;
    delete straight;
}

TEST(NurbsLength, PeriodicRoundThePeriod) {
    PeriodicData d = periodicCubic();
    ZuImpNurbCurve3d* curve = makePeriodic(d);
    const DeBoor ref(refOf(d));
    const double a = d.knots.front(), T = d.knots.back() - a;
    const double whole = ref.length(a, a + T, 64);
    // Across the seam, over several periods, and from outside the stored period.
    const double from = a + 0.3 * T;
    const double expected = ref.length(from, a + T, 64) + ref.length(a, from, 64);
    EXPECT_NEAR(curve->length(from, from + T, 1e-12), whole, 1e-12 * whole);
    EXPECT_NEAR(curve->length(from, from + T, 1e-12), expected, 1e-12 * whole);
    EXPECT_NEAR(curve->length(a, a + 3 * T, 1e-12), 3 * whole, 3e-12 * whole);
    EXPECT_NEAR(curve->length(from - 2 * T, from - T + 0.1, 1e-12),
                whole + ref.length(from, from + 0.1, 64), 1e-12 * whole);
    delete curve;
}

// A periodic curve whose knots start elsewhere than 0 measures the same as the one that starts
// at 0, inside its period, across its seam and over whole periods; and the parameter at a length
// is its inverse across the seam in both directions.
TEST(NurbsLength, PeriodicShiftedKnots) {
    for (bool rational : {false, true}) {
        PeriodicData base = periodicCubic();
        if (rational)
            base.weights = {1, 2, 0.5, 1.5, 1, 0.7, 3};
        ZuImpNurbCurve3d* plain = makePeriodic(base);
        for (double shift : {10.0, -3.7, 1e3}) {
            SCOPED_TRACE(std::string(rational ? "rational " : "") + std::to_string(shift));
            PeriodicData d = base;
            for (double& k : d.knots)
                k += shift;
            ZuImpNurbCurve3d* curve = makePeriodic(d);
            const DeBoor ref(refOf(d));
            const double a = d.knots.front(), T = d.knots.back() - a;
            const double whole = ref.length(a, a + T, 64);
            const double eps = 1e-12 * whole;
            EXPECT_NEAR(curve->length(a, a + T, 1e-12), whole, eps);
            EXPECT_NEAR(plain->length(0, T, 1e-12), whole, eps);
            EXPECT_NEAR(curve->length(a, a + 3 * T, 1e-12), 3 * whole, 3 * eps);
            std::mt19937 rng(5);
            std::uniform_real_distribution<double> u(0.0, T);
            for (int i = 0; i < 6; ++i) {
                double s = u(rng), e = u(rng);
                if (s > e)
                    std::swap(s, e);
                // Inside the period, against the reference and the curve that starts at 0.
                const double inside = ref.length(a + s, a + e, 64);
                EXPECT_NEAR(curve->length(a + s, a + e, 1e-12), inside, eps);
                EXPECT_NEAR(plain->length(s, e, 1e-12), inside, eps);
                // From e across the seam to s in the next period, and a period before.
                const double across = ref.length(a + e, a + T, 64) + ref.length(a, a + s, 64);
                EXPECT_NEAR(curve->length(a + e, a + T + s, 1e-12), across, eps);
                EXPECT_NEAR(curve->length(a + e - T, a + s, 1e-12), across, eps);
                EXPECT_NEAR(curve->length(a + T + s, a + e, 1e-12), -across, eps);
                EXPECT_NEAR(curve->length(a + s, a + T + e, 1e-12), whole + inside, 2 * eps);
                EXPECT_NEAR(curve->length(a + e, a + 2 * T + s, 1e-12), whole + across, 2 * eps);

                // The parameter at that length, forward over the seam and back over it.
                const double tol = 1e-11;
                EXPECT_NEAR(curve->paramAtLength(a + e, across, 1, tol), a + T + s, 1e-8);
                EXPECT_NEAR(curve->paramAtLength(a + T + s, across, 0, tol), a + e, 1e-8);
                EXPECT_NEAR(curve->paramAtLength(a + s, across, 0, tol), a + e - T, 1e-8);
                EXPECT_NEAR(curve->paramAtLength(a + s, inside, 1, tol), a + e, 1e-8);
                EXPECT_NEAR(curve->paramAtLength(a + e, inside, 0, tol), a + s, 1e-8);
            }
            delete curve;
        }
        delete plain;
    }
}

TEST(NurbsParamAtLength, InverseOfTheLength) {
    for (LengthCase& c : lengthCases()) {
        SCOPED_TRACE(c.name);
        const DeBoor ref(c.ref);
        const double a = ref.lo(), b = ref.hi();
        const double whole = c.curve->length(a, b, 1e-12);
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> u(a, b);
        double period = 0.0;
        const bool periodic = c.curve->isPeriodic(period, 0) != 0;
        for (int i = 0; i < 8; ++i) {
            const double s = u(rng), e = u(rng);
            const double L = std::fabs(c.curve->length(s, e, 1e-12));
            const int forward = e >= s ? 1 : 0;
            const double t = c.curve->paramAtLength(s, L, forward, 1e-11);
            // The length from s to the answer is the one asked for, and for a curve that
            // moves everywhere that pins the parameter.
            EXPECT_NEAR(std::fabs(c.curve->length(s, t, 1e-12)), L, 1e-10 * (1 + whole));
            EXPECT_NEAR(t, e, 1e-8);
            if (periodic) {
                // Up to a whole period onward from a mid-period datum, past the stored knots.
                const double far = c.curve->paramAtLength(s, 0.9 * whole, 1, 1e-11);
                EXPECT_GT(far, s);
                EXPECT_NEAR(c.curve->length(s, far, 1e-12), 0.9 * whole, 1e-10 * whole);
                const double back = c.curve->paramAtLength(s, 0.9 * whole, 0, 1e-11);
                EXPECT_LT(back, s);
                EXPECT_NEAR(c.curve->length(back, s, 1e-12), 0.9 * whole, 1e-10 * whole);
            }
        }
        if (!periodic) {
            // Exactly the whole length reaches the end; more is not there.
            EXPECT_NEAR(c.curve->paramAtLength(a, whole, 1, 1e-10), b, 1e-12);
            EXPECT_EQ(c.curve->paramAtLength(a, whole + 1.0, 1, 1e-10), 0.0);
        }
        delete c.curve;
    }
}

int breakAlways() {
    return 1;
}

TEST(NurbsLength, BadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    EXPECT_TRUE(std::isnan(circle->length(0, 1, nan)));
    EXPECT_TRUE(std::isnan(circle->length(0, 1, -1e-10)));
    EXPECT_TRUE(std::isnan(circle->length(nan, 1, 1e-10)));
    EXPECT_EQ(circle->paramAtLength(0, nan, 1, 1e-10), 0.0);
    EXPECT_EQ(circle->paramAtLength(0, 1, 1, nan), 0.0);
    // A user break ends the search with 0.
    ZuUtil::BreakFunc saved = ZuUtil::gBreakFunc;
    ZuUtil::gBreakFunc = &breakAlways;
    EXPECT_EQ(circle->paramAtLength(0.2, 1.0, 1, 1e-12), 0.0);
    ZuUtil::gBreakFunc = saved;
    delete circle;

    // A tolerance far below what doubles resolve still ends, at the best the sum allows.
    ZuImpNurbCurve3d* fine = makeCurve(unitCircle());
    EXPECT_NEAR(fine->length(0, 4, 1e-300), 2 * kPi, 1e-13);
    delete fine;

    // A curve that stands still for a whole span: no Newton step there, and no hang.
    RefNurbs still;
    still.degree = 3;
    still.knots = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    still.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 0),
                    ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(3, 0, 0)};
    ZuImpNurbCurve3d* stop = makeCurve(still);
    EXPECT_NEAR(stop->length(0, 2, 1e-12), 3.0, 1e-12);
    const double t = stop->paramAtLength(0, 1.5, 1, 0.0);
    EXPECT_NEAR(stop->length(0, t, 1e-12), 1.5, 1e-9);
    delete stop;

    // Control points that are not numbers have no length; the search ends.
    RefNurbs broken = straightUneven();
    broken.points[2] = ZuPoint3d(nan, 0, 0);
    ZuImpNurbCurve3d* bad = makeCurve(broken);
    const double l = bad->length(0, 2, 1e-10);
    EXPECT_TRUE(std::isnan(l) || l == 0.0);
    bad->paramAtLength(0, 1, 1, 1e-10);
    delete bad;
}

} // namespace
