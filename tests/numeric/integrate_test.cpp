#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "NmFunc.h"
#include "support/NumericHelpers.h"

using zutest::Fn;
using zutest::kInf;
using zutest::kNaN;
using zutest::kPi;
using zutest::value;

namespace {

const double kE = 2.718281828459045;
// Length of one arch of the sine curve: the integral of sqrt(1 + cos^2 t) over [0, pi].
const double kSineArch = 3.820197789027712;

struct Integral {
    const char* name;
    std::function<double(double)> f;
    double a, b, exact;
};

// Integrands with closed forms.
const Integral kClosedForms[] = {
    {"t^7", [](double t) { return std::pow(t, 7); }, 0, 1, 0.125},
    {"3t^2 - 2t + 5", [](double t) { return 3 * t * t - 2 * t + 5; }, -1, 2, 9 - 3 + 15},
    {"e^t", [](double t) { return std::exp(t); }, 0, 1, kE - 1},
    {"1/(1+t^2)", [](double t) { return 1 / (1 + t * t); }, 0, 1, kPi / 4},
    {"1/(1+100t^2)", [](double t) { return 1 / (1 + 100 * t * t); }, -1, 1, 0.2 * std::atan(10.0)},
    {"sine arch", [](double t) { return std::sqrt(1 + std::cos(t) * std::cos(t)); }, 0, kPi,
     kSineArch},
    {"reversed e^t", [](double t) { return std::exp(t); }, 1, 0, 1 - kE},
};

// Integrands whose integral is zero: they cancel exactly.
const Integral kZeroIntegrals[] = {
    {"sin on a period", [](double t) { return std::sin(t); }, 0, 2 * kPi, 0},
    {"odd cubic", [](double t) { return t * t * t - t; }, -1, 1, 0},
    {"cos 3t on a period", [](double t) { return std::cos(3 * t); }, 0, 2 * kPi, 0},
    {"zero", [](double) { return 0.0; }, 0, 1, 0},
};

} // namespace

TEST(NmFuncIntegrateTest, AdaptiveGaussMeetsClosedForms) {
    // The tolerance is relative to the integral.
    for (const Integral& c : kClosedForms)
        for (double tol : {1e-6, 1e-10, 1e-12}) {
            Fn fn{c.f};
            NmFunc f(&fn, value, c.a, c.b);
            double result = kNaN, error = kNaN, failX = kNaN;
            ASSERT_EQ(f.quadra(c.a, c.b, result, tol, error, failX), 1) << c.name << " " << tol;
            EXPECT_NEAR(result, c.exact, tol * std::fabs(c.exact) + 1e-15) << c.name << " " << tol;
            EXPECT_GE(error, std::fabs(result) * 2.220446049250313e-16) << c.name;
            EXPECT_EQ(failX, c.a) << c.name;
        }
    // The 4-point rule is exact up to degree 7: the first node subdivides once and both halves
    // are accepted at once.
    Fn p7{[](double t) { return std::pow(t, 7); }};
    NmFunc f(&p7, value);
    double result, error, failX;
    ASSERT_EQ(f.quadra(0, 1, result, 1e-6, error, failX), 1);
    EXPECT_NEAR(result, 0.125, 1e-15);
    EXPECT_EQ(p7.calls, 24);
    // No width, no integral.
    ASSERT_EQ(f.quadra(2, 2, result, 1e-6, error, failX), 1);
    EXPECT_EQ(result, 0.0);
}

TEST(NmFuncIntegrateTest, RombergAndSimpsonMeetClosedForms) {
    for (const Integral& c : kClosedForms) {
        Fn fn{c.f};
        NmFunc f(&fn, value);
        double out = kNaN;
        ASSERT_EQ(f.romberg(c.a, c.b, 1e-10, out), 1) << c.name;
        // The test is on the last extrapolation step, an estimate of the error only.
        EXPECT_NEAR(out, c.exact, 1e-8) << c.name;
        double S = kNaN;
        ASSERT_EQ(f.simpson(c.a, c.b, S, 1e-12), 1) << c.name;
        EXPECT_NEAR(S, c.exact, 1e-9) << c.name;
    }
    Fn e{[](double t) { return std::exp(t); }};
    NmFunc f(&e, value);
    double out;
    ASSERT_EQ(f.romberg(0, 1, 1e-10, out), 1);
    EXPECT_NEAR(out, kE - 1, 1e-12);
    // The result has the magnitude of the extrapolation and the sign of the orientation.
    Fn one{[](double) { return 1.0; }};
    NmFunc constant(&one, value);
    ASSERT_EQ(constant.romberg(2, 0, 1e-10, out), 1);
    EXPECT_EQ(out, -2.0);
}

TEST(NmFuncIntegrateTest, SimpsonLevels) {
    Fn cubic{[](double t) { return t * t * t; }};
    NmFunc f(&cubic, value, 0, 2);
    double S = kNaN;
    EXPECT_EQ(f.simpson(0, 2, S, 21, 1e-12), 5); // exact for cubics
    EXPECT_NEAR(S, 4.0, 1e-14);
    // The stored bracket is used as it stands: reversed, the sign turns.
    f.setBracket(2, 0);
    ASSERT_EQ(f.simpson(S, 1e-12), 1);
    EXPECT_NEAR(S, -4.0, 1e-14);
    // No width: the refinements add no points, and the estimate settles on 0 at level 5.
    cubic.calls = 0;
    EXPECT_EQ(f.simpson(1, 1, S, 21, 1e-12), 5);
    EXPECT_EQ(S, 0.0);
    EXPECT_EQ(cubic.calls, 2);
    // Without convergence: nmax + 1 (1 for nmax < 1) and S untouched.
    Fn root{[](double t) { return std::sqrt(t); }};
    NmFunc g(&root, value);
    S = 42;
    EXPECT_EQ(g.simpson(0, 1, S, 6, 1e-15), 7);
    EXPECT_EQ(g.simpson(0, 1, S, 0, 1e-15), 1);
    EXPECT_EQ(g.simpson(0, 1, S, 1e-17), 0);
    EXPECT_EQ(S, 42.0);
}

TEST(NmFuncIntegrateTest, RombergWithoutConvergenceGivesTheLastTrapezoid) {
    // A tolerance no correction can meet: the answer is the level-20 trapezoid value, the
    // composite rule with 2^19 intervals.
    Fn e{[](double t) { return std::exp(t); }};
    NmFunc f(&e, value);
    double out;
    ASSERT_EQ(f.romberg(0, 1, 0.0, out), 0);
    const int intervals = 1 << 19;
    const double h = 1.0 / intervals;
    double sum = 0.5 * (std::exp(0.0) + std::exp(1.0));
    for (int i = 1; i < intervals; ++i)
        sum += std::exp(i * h);
    EXPECT_NEAR(out, sum * h, 1e-13);
    EXPECT_GT(std::fabs(out - (kE - 1)), 1e-13); // not extrapolated
}

TEST(NmFuncIntegrateTest, MarchingSimpsonFromEitherEnd) {
    Fn arch{[](double t) { return std::sqrt(1 + std::cos(t) * std::cos(t)); }};
    NmFunc f(&arch, value);
    for (int fromEnd : {0, 1})
        for (double h : {0.5, 4.0, 1e-3, 0.0, -1.0}) {
            double sum = kNaN;
            ASSERT_EQ(f.simpsonAdapt(0, kPi, h, fromEnd, sum, 12, 1e-10), 1) << h;
            EXPECT_NEAR(sum, kSineArch, 1e-8) << fromEnd << " " << h;
        }
    // Steps fail at 4 levels on a sharp peak, so the march halves and doubles its step.
    Fn peak{[](double t) { return 1 / (1 + 100 * t * t); }};
    NmFunc g(&peak, value);
    double sum;
    ASSERT_EQ(g.simpsonAdapt(-1, 1, 1.0, 0, sum, 6, 1e-10), 1);
    EXPECT_NEAR(sum, 0.2 * std::atan(10.0), 1e-8);
}

TEST(NmFuncIntegrateTest, ZeroIntegralsConverge) {
    // The convergence tests are relative to the integral of |f| as well as to the integral, so an
    // integral that cancels to zero is resolved instead of refined until the budget is gone.
    for (const Integral& c : kZeroIntegrals) {
        Fn fn{c.f};
        NmFunc f(&fn, value);
        double result = kNaN, error, failX;
        ASSERT_EQ(f.quadra(c.a, c.b, result, 1e-10, error, failX), 1) << c.name;
        EXPECT_NEAR(result, 0.0, 1e-12) << c.name;
        EXPECT_LT(fn.calls, 20000) << c.name;
        fn.calls = 0;
        double S = kNaN;
        ASSERT_EQ(f.simpson(c.a, c.b, S, 1e-10), 1) << c.name;
        EXPECT_NEAR(S, 0.0, 1e-12) << c.name;
        EXPECT_LT(fn.calls, 20000) << c.name;
        double sum = kNaN;
        ASSERT_EQ(f.simpsonAdapt(c.a, c.b, 1.0, 0, sum, 12, 1e-10), 1) << c.name;
        EXPECT_NEAR(sum, 0.0, 1e-9) << c.name; // each step to tol times the integral of |f|
        double out = kNaN;
        ASSERT_EQ(f.romberg(c.a, c.b, 1e-10, out), 1) << c.name;
        EXPECT_NEAR(out, 0.0, 1e-10) << c.name;
    }
    // A sign-changing integrand with a non-zero integral keeps its accuracy.
    Fn shifted{[](double t) { return std::sin(t) + 1e-3; }};
    NmFunc f(&shifted, value);
    double result, error, failX;
    ASSERT_EQ(f.quadra(0, 2 * kPi, result, 1e-10, error, failX), 1);
    EXPECT_NEAR(result, 2e-3 * kPi, 1e-12);
}

TEST(NmFuncIntegrateTest, AdaptiveGaussRefusesWhatItCannotResolve) {
    // A jump at 1/3 is never resolved: the node holding it reaches the depth limit.
    Fn step{[](double t) { return t < 1.0 / 3 ? 0.0 : 1.0; }};
    NmFunc f(&step, value);
    double result = kNaN, error = -5, failX = kNaN;
    ASSERT_EQ(f.quadra(0, 1, result, 1e-10, error, failX), 0);
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_NEAR(result, 2.0 / 3, 1e-8);
    EXPECT_LE(failX, 1.0 / 3);
    EXPECT_GT(failX, 1.0 / 3 - 1e-9); // the left end of a node 2^-30 wide
    EXPECT_EQ(error, -5.0);           // not written on failure

    // Fast oscillation spends the evaluation budget; the depth limit then tightens to 7 and the
    // integral fails, within a bounded number of evaluations.
    Fn wave{[](double t) { return 2 + std::sin(1e5 * t); }};
    NmFunc g(&wave, value);
    ASSERT_EQ(g.quadra(0, 1, result, 1e-10, error, failX), 0);
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_GE(failX, 0.0);
    EXPECT_LE(failX, 1.0);
    EXPECT_GE(wave.calls, 500000);
    EXPECT_LT(wave.calls, 1100000);
}

TEST(NmFuncIntegrateTest, EveryIntegratorEndsOnBadInput) {
    struct Input {
        const char* name;
        std::function<double(double)> f;
        double a, b;
    };
    const Input inputs[] = {
        {"not a number", [](double) { return kNaN; }, 0, 1},
        {"infinite", [](double) { return kInf; }, 0, 1},
        {"not a number inside", [](double t) { return t > 0.6 && t < 0.7 ? kNaN : std::exp(t); }, 0,
         1},
        {"unbounded", [](double t) { return std::exp(-t); }, 0, kInf},
        {"unbounded both", [](double t) { return std::exp(-t * t); }, -kInf, kInf},
    };
    for (const Input& in : inputs) {
        Fn fn{in.f};
        NmFunc f(&fn, value);
        double result = kNaN, error, failX, S = 42, sum = kNaN, out;
        EXPECT_EQ(f.quadra(in.a, in.b, result, 1e-10, error, failX), 0) << in.name;
        EXPECT_FALSE(std::isnan(result)) << in.name;
        EXPECT_EQ(f.simpson(in.a, in.b, S, 21, 1e-10), 22) << in.name;
        EXPECT_EQ(S, 42.0) << in.name;
        EXPECT_EQ(f.simpsonAdapt(in.a, in.b, 0.5, 0, sum, 12, 1e-10), 0) << in.name;
        EXPECT_EQ(f.simpsonAdapt(in.a, in.b, 0.5, 1, sum, 12, 1e-10), 0) << in.name;
        EXPECT_EQ(f.romberg(in.a, in.b, 1e-10, out), 0) << in.name;
        EXPECT_LT(fn.calls, 4000000) << in.name;
    }
    // Zero and negative tolerances end as well; on a smooth integrand the refinements stop
    // changing, which meets a zero tolerance.
    Fn sine{[](double t) { return std::sin(t); }};
    NmFunc f(&sine, value);
    const double exact = 1 - std::cos(3.0);
    for (double tol : {0.0, -1.0}) {
        double result = kNaN, error, failX, sum = kNaN, out;
        if (f.quadra(0, 3, result, tol, error, failX)) {
            EXPECT_NEAR(result, exact, 1e-14);
        }
        if (f.simpsonAdapt(0, 3, 0.5, 0, sum, 12, tol)) {
            EXPECT_NEAR(sum, exact, 1e-12);
        }
        EXPECT_EQ(f.romberg(0, 3, tol, out), 0);
    }
    EXPECT_LT(sine.calls, 4000000);
    // The marching integrator also refuses levels it cannot run.
    double sum;
    EXPECT_EQ(f.simpsonAdapt(0, 1, 0.5, 0, sum, 0, 1e-10), 0);
}

// A tolerance that is negative or not a number would pass the convergence tests as if it were
// infinitely loose (or never let them pass): every integrator refuses it before evaluating
// anything.
TEST(NmFuncIntegrateTest, IntegratorsRefuseAnUnusableTolerance) {
    for (double tol : {kNaN, -1e-10, -kInf}) {
        Fn cosine{[](double t) { return std::cos(t); }};
        NmFunc f(&cosine, value);
        double result = 42, error = 42, failX = 42;
        EXPECT_EQ(f.quadra(0.25, 1, result, tol, error, failX), 0) << tol;
        EXPECT_EQ(result, 0.0) << tol;
        EXPECT_EQ(failX, 0.25) << tol;
        double S = 42, sum = 42, out = 42;
        EXPECT_EQ(f.simpson(0.25, 1, S, 21, tol), 22) << tol;
        EXPECT_EQ(f.simpson(0.25, 1, S, tol), 0) << tol;
        EXPECT_EQ(S, 42.0) << tol;
        EXPECT_EQ(f.simpsonAdapt(0.25, 1, 0.1, 0, sum, 12, tol), 0) << tol;
        EXPECT_EQ(sum, 0.0) << tol;
        EXPECT_EQ(f.romberg(0.25, 1, tol, out), 0) << tol;
        EXPECT_EQ(out, 42.0) << tol;
        EXPECT_EQ(cosine.calls, 0) << tol;
    }
    // Zero and infinite tolerances are tolerances: the first asks for all the rule can give,
    // the second takes the first estimate.
    Fn cosine{[](double t) { return std::cos(t); }};
    NmFunc f(&cosine, value);
    const double exact = std::sin(1.0) - std::sin(0.25);
    double result, error, failX, sum;
    f.quadra(0.25, 1, result, 0.0, error, failX);
    EXPECT_NEAR(result, exact, 1e-14);
    EXPECT_EQ(f.quadra(0.25, 1, result, kInf, error, failX), 1);
    EXPECT_NEAR(result, exact, 1e-2);
    EXPECT_EQ(f.simpsonAdapt(0.25, 1, 0.1, 0, sum, 12, kInf), 1);
    EXPECT_NEAR(sum, exact, 1e-2);
}
