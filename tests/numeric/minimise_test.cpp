#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "NmFunc.h"
#include "numeric/NmFuncC1.h"
#include "support/NumericHelpers.h"

using zutest::Fn;
using zutest::kInf;
using zutest::kNaN;
using zutest::kPi;
using zutest::slope;
using zutest::value;

namespace {

// The protected searches, reached as the many-variable line searches reach them.
struct ValueSearch : NmFunc {
    ValueSearch(Fn* fn) : NmFunc(fn, value) {}
    using NmFunc::minInBracket;
};

struct SlopeSearch : NmFuncC1 {
    SlopeSearch(Fn* fn) : NmFuncC1(fn, value, ::slope, 0, 0) {}
    using NmFuncC1::minInBracket;
};

Fn square(double c) {
    return Fn{[c](double t) { return (t - c) * (t - c); }, [c](double t) { return 2 * (t - c); }};
}

Fn doubleWell() {
    return Fn{[](double t) { return (t * t - 1) * (t * t - 1); },
              [](double t) { return 4 * t * (t * t - 1); }};
}

struct Case {
    const char* name;
    Fn fn;
    double a, b, start; // start outside [a, b]: the minimiser chooses
    double xMin, fMin;
};

} // namespace

TEST(NmFuncMinimumTest, MinimaWithKnownPositions) {
    // Interior minima, minima at either end, and minima so near an end that the golden start
    // point is not below both ends (the end must not be taken for the minimum then).
    Case cases[] = {
        {"(t-0.3)^2", square(0.3), 0, 1, -1, 0.3, 0},
        {"cos",
         {[](double t) { return std::cos(t); }, [](double t) { return -std::sin(t); }},
         2,
         4,
         -1,
         kPi,
         -1},
        {"rising: minimum at a",
         {[](double t) { return t; }, [](double) { return 1.0; }},
         0,
         1,
         -1,
         0,
         0},
        {"falling: minimum at b",
         {[](double t) { return -t; }, [](double) { return -1.0; }},
         0,
         1,
         -1,
         1,
         -1},
        {"minimum left of a", square(-0.5), 0, 1, -1, 0, 0.25},
        {"e^t",
         {[](double t) { return std::exp(t); }, [](double t) { return std::exp(t); }},
         -1,
         2,
         -1,
         -1,
         std::exp(-1.0)},
        {"(t-0.9)^2", square(0.9), 0, 1, -1, 0.9, 0},
        {"(t-0.02)^2", square(0.02), 0, 1, -1, 0.02, 0},
        {"double well from the right", doubleWell(), -1.5, 1.5, 0.8, 1, 0},
        {"double well from the left", doubleWell(), -1.5, 1.5, -0.8, -1, 0},
        {"t^4 - t",
         {[](double t) { return t * t * t * t - t; }, [](double t) { return 4 * t * t * t - 1; }},
         -1,
         1.5,
         -5,
         std::pow(0.25, 1.0 / 3),
         std::pow(0.25, 4.0 / 3) - std::pow(0.25, 1.0 / 3)},
    };
    for (Case& c : cases) {
        for (int form = 0; form < 2; ++form) {
            SCOPED_TRACE(std::string(c.name) + (form ? ", with slopes" : ", values only"));
            NmFuncC1 c1(&c.fn, value, slope, c.a, c.b);
            NmFunc plain(&c.fn, value, c.a, c.b);
            const NmFunc& f = form ? static_cast<const NmFunc&>(c1) : plain;
            double a = c.a, b = c.b, x = c.start, fx = kNaN;
            ASSERT_EQ(f.minimum(a, x, b, fx, 1e-14), 1);
            // Values resolve a minimum to about the square root of their precision.
            EXPECT_NEAR(x, c.xMin, form ? 1e-9 : 1e-6);
            EXPECT_NEAR(fx, c.fMin, 1e-12);
            EXPECT_EQ(fx, c.fn.f(x));
        }
    }
}

TEST(NmFuncMinimumTest, DerivativeAidedMinimumOfADoubleWellFromItsMaximum) {
    // The start (the midpoint, the ends being level) is the maximum between the two wells; the
    // lower end must not be reported, nor the stationary maximum.
    Fn fn = doubleWell();
    NmFuncC1 f(&fn, value, slope, -1.2, 1.2);
    double a = -1.2, b = 1.2, x = 5, fx = kNaN;
    ASSERT_EQ(f.minimum(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(std::fabs(x), 1.0, 1e-9);
    EXPECT_NEAR(fx, 0.0, 1e-15);
    Fn plainFn = doubleWell();
    NmFunc plain(&plainFn, value);
    a = -1.2, b = 1.2, x = 5;
    ASSERT_EQ(plain.minimum(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(std::fabs(x), 1.0, 1e-6);
}

TEST(NmFuncMinimumTest, DerivativeAidedMinimumWhenTheEndSlopesDoNotEncloseIt) {
    // -cos(2 pi (t - 0.3)) on [0, 1]: least -1 at 0.3, greatest at 0.8, falling at both ends,
    // which are level. The start (the midpoint) is below both ends, the end slopes do not change
    // sign; the minimum is at 0.3, not at an end.
    Fn fn{[](double t) { return -std::cos(2 * kPi * (t - 0.3)); },
          [](double t) { return 2 * kPi * std::sin(2 * kPi * (t - 0.3)); }};
    NmFuncC1 f(&fn, value, slope, 0, 1);
    double a = 0, b = 1, x = -1, fx = kNaN;
    ASSERT_EQ(f.minimum(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(x, 0.3, 1e-6);
    EXPECT_NEAR(fx, -1.0, 1e-12);
    // The slope bisection on its own, from an inner point below both ends.
    SlopeSearch search(&fn);
    a = 0, x = 0.5, b = 1;
    ASSERT_EQ(search.minInBracket(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(x, 0.3, 1e-6);
    EXPECT_NEAR(fx, -1.0, 1e-12);
}

TEST(NmFuncMinimumTest, DerivativeAidedMinimumNotTakenAtAnEndWhereFFallsInward) {
    // f' = (t - 0.3)(t - 0.63)(t - 0.97) on [0, 1]: wells at 0.3 and 0.97, and f rises at 1,
    // so f(1) is above the well at 0.97 and below the one at 0.3, which the start 0.618 (on the
    // rising slope) leads to first. The end 1 is no minimum.
    const double c2 = -(0.3 + 0.63 + 0.97), c1 = 0.3 * 0.63 + 0.3 * 0.97 + 0.63 * 0.97,
                 c0 = -0.3 * 0.63 * 0.97;
    Fn fn{
        [=](double t) { return t * t * t * t / 4 + c2 * t * t * t / 3 + c1 * t * t / 2 + c0 * t; },
        [](double t) { return (t - 0.3) * (t - 0.63) * (t - 0.97); }};
    NmFuncC1 f(&fn, value, slope, 0, 1);
    double a = 0, b = 1, x = -1, fx = kNaN;
    ASSERT_EQ(f.minimum(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(x, 0.97, 1e-7);
    EXPECT_LT(fx, fn.f(1.0) - 1e-4);
    EXPECT_EQ(fx, fn.f(x));
}

TEST(NmFuncMinimumTest, SlopeBisectionNotEndedAtAnEndWhereFFallsInward) {
    // f' = (t - 0.2)(t - 0.9): rising at both ends, a maximum at 0.2 and the minimum at 0.9, below
    // f(1). The end slopes do not enclose the minimum and the inner point 0.5 lies above f(1).
    Fn fn{[](double t) { return t * t * t / 3 - 0.55 * t * t + 0.18 * t; },
          [](double t) { return (t - 0.2) * (t - 0.9); }};
    SlopeSearch search(&fn);
    double a = 0, x = 0.5, b = 1, fx = kNaN;
    ASSERT_EQ(search.minInBracket(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(x, 0.9, 1e-7);
    EXPECT_EQ(fx, fn.f(x));
    // Without an inner point nothing tells the end from a minimum: the lower end, as before.
    a = 0, x = -1, b = 1;
    ASSERT_EQ(search.minInBracket(a, x, b, fx, 1e-14), 1);
    EXPECT_EQ(x, 1.0);
}

TEST(NmFuncMinimumTest, ParabolaThroughSymmetricPointsIsNoProofOfAMinimum) {
    // (t^2 - 1/4)^2 on [-1, 1]: level ends, and the midpoint 0 below them is the maximum between
    // the minima at -1/2 and 1/2. The parabola through the three points has its vertex at 0.
    Fn well{[](double t) { return (t * t - 0.25) * (t * t - 0.25); },
            [](double t) { return 4 * t * (t * t - 0.25); }};
    NmFuncC1 c1(&well, value, slope, -1, 1);
    double a = -1, b = 1, x = 5, fx = kNaN;
    ASSERT_EQ(c1.minimum(a, x, b, fx, 1e-14), 1);
    EXPECT_NEAR(std::fabs(x), 0.5, 1e-6);
    EXPECT_NEAR(fx, 0.0, 1e-12);
    // From values alone the steps toward a well with the far end fixed at the other end of the
    // bracket converge slowly and may spend all 44 iterations; either way the search leaves the
    // maximum for a well and reports no minimum where there is none.
    NmFunc plain(&well, value, -1, 1);
    for (double start : {5.0, 0.0}) {
        SCOPED_TRACE(start);
        a = -1, b = 1, x = start, fx = kNaN;
        const int r = start == 0.0 ? ValueSearch(&well).minInBracket(a, x, b, fx, 1e-14)
                                   : plain.minimum(a, x, b, fx, 1e-14);
        EXPECT_LT(fx, 1e-8);
        EXPECT_NEAR(std::fabs(x), 0.5, 1e-4);
        EXPECT_EQ(fx, well.f(x));
        if (r == 1) {
            EXPECT_NEAR(std::fabs(x), 0.5, 1e-6);
        }
    }
}

TEST(NmFuncMinimumTest, StartChoiceAndStoredBracket) {
    // Level ends and a start outside: the midpoint, which here is the minimum itself.
    Fn fn = square(0.5);
    NmFunc f(&fn, value, 0, 1);
    double x = -3, fx;
    ASSERT_EQ(f.minimum(x, fx, 1e-12), 1);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(fx, 0.0);
    double lo, hi;
    f.bracket(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
    Fn fn1 = square(0.5);
    NmFuncC1 c1(&fn1, value, slope, 0, 1);
    x = 2;
    ASSERT_EQ(c1.minimum(x, fx, 1e-12), 1);
    EXPECT_NEAR(x, 0.5, 1e-9);
    c1.bracket(lo, hi);
    EXPECT_EQ(hi, 1.0);
}

TEST(NmFuncMinimumTest, DerivativeAidedEndChoice) {
    // f(x) within tol of f(a), f(b) clearly above, f' >= 0 at x and at a: a with its own value.
    Fn fn = square(0.0);
    NmFuncC1 f(&fn, value, slope, 0, 1);
    double a = 0, b = 1, x = -1, fx;
    ASSERT_EQ(f.minimum(a, x, b, fx, 0.2), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(fx, 0.0);
}

TEST(NmFuncMinimumTest, ProtectedSearchesKeepTheirPreconditions) {
    // Parabolic steps: an inner point not lower than both ends gives the lower end at once.
    Fn rising{[](double t) { return t; }, nullptr};
    ValueSearch values(&rising);
    double a = 0, x = 0.5, b = 1, fx;
    ASSERT_EQ(values.minInBracket(a, x, b, fx, 1e-12), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(fx, 0.0);
    EXPECT_EQ(rising.calls, 3);
    // The vertex reproducing x counts as convergence, also with a zero tolerance.
    Fn sq = square(0.3);
    ValueSearch parabola(&sq);
    a = 0, x = 0.4, b = 1;
    ASSERT_EQ(parabola.minInBracket(a, x, b, fx, 0.0), 1);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_LT(sq.calls, 20);

    // Slope bisection: slopes that do not bracket and an end value above tol give the lower end.
    Fn up{[](double t) { return t + 1; }, [](double) { return 1.0; }};
    SlopeSearch slopes(&up);
    a = 0, x = 0.5, b = 1;
    ASSERT_EQ(slopes.minInBracket(a, x, b, fx, 1e-12), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(fx, 1.0);
    // With both end values within tol it bisects all the same.
    Fn flat{[](double t) { return 1e-14 * t; }, [](double) { return 1e-14; }};
    SlopeSearch flatSlopes(&flat);
    a = 0, x = 0.5, b = 1;
    ASSERT_EQ(flatSlopes.minInBracket(a, x, b, fx, 1e-12), 1);
    EXPECT_GT(flat.calls, 44);
    // A trial point on the maximum between two wells is not handed back when the caller's inner
    // point is lower.
    Fn well = doubleWell();
    SlopeSearch wells(&well);
    a = -1.2, x = 0.9, b = 1.2;
    ASSERT_EQ(wells.minInBracket(a, x, b, fx, 1e-12), 1);
    EXPECT_LE(fx, well.f(0.9));
}

TEST(NmFuncMinimumTest, EndsOnBadInput) {
    Fn nan{[](double) { return kNaN; }, [](double) { return kNaN; }};
    Fn sq = square(0.3);
    struct Input {
        Fn* fn;
        double a, b, tol;
    };
    const Input inputs[] = {
        {&nan, 0, 1, 1e-12},   {&sq, 0, 1, 0.0},          {&sq, 0, 1, -1.0},
        {&sq, 0, kInf, 1e-12}, {&sq, -kInf, kInf, 1e-12}, {&sq, kNaN, 1, 1e-12},
    };
    for (const Input& in : inputs) {
        for (int form = 0; form < 2; ++form) {
            in.fn->calls = 0;
            NmFuncC1 c1(in.fn, value, slope, in.a, in.b);
            NmFunc plain(in.fn, value, in.a, in.b);
            const NmFunc& f = form ? static_cast<const NmFunc&>(c1) : plain;
            double a = in.a, b = in.b, x = -7, fx;
            f.minimum(a, x, b, fx, in.tol);
            EXPECT_LT(in.fn->calls, 1000);
        }
    }
    // A zero tolerance still finds the minimum.
    NmFunc f(&sq, value);
    double a = 0, b = 1, x = -1, fx;
    f.minimum(a, x, b, fx, 0.0);
    EXPECT_NEAR(x, 0.3, 1e-6);
}

// Inputs that hold no minimum: a tolerance that is negative or not a number (which would pass
// every "x > tol" test as infinitely loose), a bracket that is not a pair of numbers, or a
// function without a value anywhere. Each form reports failure; the refused inputs leave the
// caller's variables as they were and evaluate nothing.
TEST(NmFuncMinimumTest, ReportsFailureWhereNoMinimumCanBeFound) {
    Fn sq = square(0.3);
    Fn nan{[](double) { return kNaN; }, [](double) { return kNaN; }};
    struct Input {
        const char* name;
        Fn* fn;
        double a, b, tol;
        bool refused; // refused before any evaluation
    };
    const Input inputs[] = {
        {"NaN tolerance", &sq, 0, 1, kNaN, true},
        {"negative tolerance", &sq, 0, 1, -1e-12, true},
        {"NaN lower end", &sq, kNaN, 1, 1e-12, true},
        {"NaN upper end", &sq, 0, kNaN, 1e-12, true},
        {"unbounded", &sq, 0, kInf, 1e-12, true},
        {"NaN everywhere", &nan, 0, 1, 1e-12, false},
    };
    for (const Input& in : inputs) {
        for (int form = 0; form < 2; ++form) {
            in.fn->calls = 0;
            NmFuncC1 c1(in.fn, value, slope, in.a, in.b);
            NmFunc plain(in.fn, value, in.a, in.b);
            const NmFunc& f = form ? static_cast<const NmFunc&>(c1) : plain;
            const char* formName = form ? "with slopes" : "values only";
            double a = in.a, b = in.b, x = 0.5, fx = 42;
            EXPECT_EQ(f.minimum(a, x, b, fx, in.tol), 0) << in.name << ", " << formName;
            double x3 = 0.5, fx3 = 42;
            EXPECT_EQ(f.minimum(x3, fx3, in.tol), 0) << in.name << ", " << formName;
            if (in.refused) {
                EXPECT_EQ(x, 0.5) << in.name << ", " << formName;
                EXPECT_EQ(fx, 42.0) << in.name << ", " << formName;
                EXPECT_EQ(x3, 0.5) << in.name << ", " << formName;
                EXPECT_EQ(in.fn->calls, 0) << in.name << ", " << formName;
            }
        }
    }
    // The same function and bracket with a usable tolerance, zero included, find the minimum.
    for (double tol : {1e-12, 0.0}) {
        NmFuncC1 c1(&sq, value, slope, 0, 1);
        NmFunc plain(&sq, value, 0, 1);
        const NmFunc* forms[] = {&c1, &plain};
        for (const NmFunc* f : forms) {
            double x = -1, fx;
            EXPECT_EQ(f->minimum(x, fx, tol), 1) << tol;
            EXPECT_NEAR(x, 0.3, 1e-5) << tol;
        }
    }
}
