#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "NmFunc.h"
#include "NmVector.h"
#include "numeric/NmFuncC1.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::Fn;
using zutest::kInf;
using zutest::kNaN;
using zutest::kPi;
using zutest::slope;
using zutest::value;

namespace {

std::vector<double> allRoots(Fn& fn, double lo, double hi, int n, double scale = 1.0,
                             int* ok = nullptr) {
    NmFuncC1 c1(&fn, value, slope, lo, hi);
    NmVector roots;
    const int r = c1.allRoots(n, roots, scale);
    if (ok)
        *ok = r;
    std::vector<double> out;
    for (int i = 0; i < roots.dim(); ++i)
        out.push_back(roots[i]);
    return out;
}

void expectRoots(const std::vector<double>& found, const std::vector<double>& expected, double tol,
                 const char* what) {
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], tol) << what << " root " << i;
}

// A polynomial with the given roots, and its derivative by the product rule.
Fn withRoots(std::vector<double> r) {
    Fn fn;
    fn.f = [r](double t) {
        double p = 1;
        for (double x : r)
            p *= t - x;
        return p;
    };
    fn.df = [r](double t) {
        double s = 0;
        for (size_t k = 0; k < r.size(); ++k) {
            double p = 1;
            for (size_t j = 0; j < r.size(); ++j)
                if (j != k)
                    p *= t - r[j];
            s += p;
        }
        return s;
    };
    return fn;
}

} // namespace

TEST(NmFuncRootTest, WeightedBisectionFindsBracketedRoots) {
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double a, b, root;
    };
    const Case cases[] = {
        {"t^2 - 2", [](double t) { return t * t - 2; }, 0, 2, std::sqrt(2.0)},
        {"cos", [](double t) { return std::cos(t); }, 0, 3, kPi / 2},
        {"e^t - 2", [](double t) { return std::exp(t) - 2; }, 0, 1, std::log(2.0)},
        {"reversed bracket", [](double t) { return t * t - 2; }, 2, 0, std::sqrt(2.0)},
        {"steep", [](double t) { return std::atan(1e6 * (t - 0.7)); }, 0, 1, 0.7},
    };
    for (const Case& c : cases) {
        Fn fn{c.f, nullptr};
        NmFunc f(&fn, value);
        double x = kNaN;
        ASSERT_EQ(f.root(x, c.a, c.b, 1e-13), 1) << c.name;
        EXPECT_NEAR(x, c.root, 1e-12) << c.name;
    }
}

TEST(NmFuncRootTest, BracketEndsThatAreRootsAreReturned) {
    // The trial points would walk away from an exact root at an end and report a point where f is
    // far from zero; the end itself is the answer.
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double root;
    };
    const Case cases[] = {
        {"root at b", [](double t) { return 1 - t; }, 1.0},
        {"root at a", [](double t) { return t; }, 0.0},
        {"root at a, f flat beyond", [](double t) { return t * t * t; }, 0.0},
    };
    for (const Case& c : cases) {
        Fn fn{c.f, nullptr};
        NmFunc f(&fn, value);
        double x = kNaN;
        ASSERT_EQ(f.root(x, 0.0, 1.0, 1e-12), 1) << c.name;
        EXPECT_EQ(x, c.root) << c.name;
    }
}

TEST(NmFuncRootTest, RefusesWithoutASignChangeOrUsableValues) {
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double a, b;
    };
    const Case cases[] = {
        {"same sign", [](double t) { return t * t + 1; }, -1, 2},
        {"not a number", [](double) { return kNaN; }, 0, 1},
        {"not a number inside", [](double t) { return t < 0.5 ? -1 : (t > 0.9 ? 1 : kNaN); }, 0, 1},
        {"unbounded", [](double t) { return t; }, -kInf, kInf},
        {"unbounded above", [](double t) { return t - 1; }, 0, kInf},
        {"bracket not a number", [](double t) { return t; }, kNaN, 1},
    };
    for (const Case& c : cases) {
        Fn fn{c.f, nullptr};
        NmFunc f(&fn, value);
        double x = 42.0;
        EXPECT_EQ(f.root(x, c.a, c.b, 1e-12), 0) << c.name;
        if (std::string(c.name) != "not a number inside") {
            EXPECT_EQ(x, 42.0) << c.name;
        }
        EXPECT_LT(fn.calls, 10000) << c.name;
    }
}

TEST(NmFuncRootTest, EndsWhereTheBracketCannotShrink) {
    // Near 1e6 neighbouring doubles are 1.2e-10 apart, far above the stopping width, so only the
    // stagnation rule ends the search; a zero and a negative tolerance rely on it as well.
    Fn fn{[](double t) { return t - (1e6 + 0.3); }, nullptr};
    NmFunc f(&fn, value);
    for (double tol : {1e-12, 0.0, -1.0}) {
        double x = 0;
        fn.calls = 0;
        ASSERT_EQ(f.root(x, 1e6, 1e6 + 1, tol), 1) << tol;
        EXPECT_NEAR(x, 1e6 + 0.3, 1e-9) << tol;
        EXPECT_LT(fn.calls, 500) << tol;
    }
}

TEST(NmFuncRootTest, NewtonWithFallbackAndConfirmation) {
    struct Case {
        const char* name;
        Fn fn;
        double a, b, root;
    };
    Case cases[] = {
        // f'(0) = 0: the first Newton step would leave the bracket.
        {"cos",
         {[](double t) { return std::cos(t); }, [](double t) { return -std::sin(t); }},
         0,
         3,
         kPi / 2},
        {"t^2 - 2",
         {[](double t) { return t * t - 2; }, [](double t) { return 2 * t; }},
         1,
         2,
         std::sqrt(2.0)},
        {"reversed",
         {[](double t) { return t * t - 2; }, [](double t) { return 2 * t; }},
         2,
         1,
         std::sqrt(2.0)},
        {"cubic",
         {[](double t) { return t * t * t - t - 1; }, [](double t) { return 3 * t * t - 1; }},
         1,
         2,
         1.324717957244746},
    };
    for (Case& c : cases) {
        NmFuncC1 f(&c.fn, value, slope, c.a, c.b);
        double x = kNaN;
        ASSERT_EQ(f.root(x, c.a, c.b, 1e-13), 1) << c.name;
        EXPECT_NEAR(x, c.root, 1e-12) << c.name;
    }
}

TEST(NmFuncRootTest, NewtonAtADoubleRootFindsNoSignChange) {
    Fn fn{[](double t) { return t * t; }, [](double t) { return 2 * t; }};
    NmFuncC1 f(&fn, value, slope, -1.0, 2.0);
    double x = kNaN;
    EXPECT_EQ(f.root(x, -1.0, 2.0, 1e-12), 0);
    EXPECT_LT(x * x, 1e-12); // the Newton point
    // A stored bracket that is not a pair of numbers never covers the window: it still ends.
    f.setBracket(kNaN, kNaN);
    EXPECT_EQ(f.root(x, -1.0, 2.0, 1e-12), 0);
    // Non-numbers from both callbacks end in the fallback's refusal.
    Fn bad{[](double) { return kNaN; }, [](double) { return kNaN; }};
    NmFuncC1 g(&bad, value, slope, 0.0, 1.0);
    EXPECT_EQ(g.root(x, 0.0, 1.0, 1e-12), 0);
    EXPECT_EQ(g.root(x, 0.0, kInf, 1e-12), 0);
}

TEST(NmFuncRootTest, AllRootsOfFunctionsWithManyRoots) {
    // A piece whose ends differ in sign is solved once, so the piece counts are those at which no
    // piece holds three roots with a sign change at its ends; within that, one piece may hold
    // several.
    struct Case {
        const char* name;
        Fn fn;
        double lo, hi;
        std::vector<double> roots;
        std::vector<int> pieces;
    };
    std::vector<double> sin20;
    for (int k = 0; k <= 6; ++k)
        sin20.push_back(k * kPi / 20);
    Case cases[] = {
        {"sin 20t",
         {[](double t) { return std::sin(20 * t); },
          [](double t) { return 20 * std::cos(20 * t); }},
         0,
         1,
         sin20,
         {18, 7, 5, 3, 1}},
        {"sin",
         {[](double t) { return std::sin(t); }, [](double t) { return std::cos(t); }},
         -1,
         7,
         {0, kPi, 2 * kPi},
         {18, 7, 3}},
        {"quintic",
         withRoots({0.1, 0.35, 0.5, 0.8, 0.95}),
         0,
         1,
         {0.1, 0.35, 0.5, 0.8, 0.95},
         {18, 7, 5, 4, 3, 2, 1}},
        {"roots at both ends", withRoots({0, 0.45, 1}), 0, 1, {0, 0.45, 1}, {18, 7, 3, 2, 1}},
        {"cos 2 pi t",
         {[](double t) { return std::cos(2 * kPi * t); },
          [](double t) { return -2 * kPi * std::sin(2 * kPi * t); }},
         0,
         1,
         {0.25, 0.75},
         {18, 7, 3, 1}},
        {"close pair", withRoots({0.3, 0.3001}), 0, 1, {0.3, 0.3001}, {18, 7, 3, 1}},
    };
    for (Case& c : cases)
        for (int n : c.pieces) {
            SCOPED_TRACE(std::string(c.name) + ", pieces " + std::to_string(n));
            int ok = -1;
            const std::vector<double> found = allRoots(c.fn, c.lo, c.hi, n, 1.0, &ok);
            EXPECT_EQ(ok, 1);
            expectRoots(found, c.roots, 1e-11, c.name);
            // The tolerance of the geometry (scale = equalPoint) finds the same roots.
            expectRoots(allRoots(c.fn, c.lo, c.hi, n, 1e-10), c.roots, 1e-11, c.name);
        }
}

TEST(NmFuncRootTest, AllRootsKeepsRootsTheSingleStepsWouldLose) {
    // One piece each: the ends are roots, or the end slopes vanish, or the early tests would look
    // only at the ends although the midpoint already shows a sign change.
    struct Case {
        const char* name;
        Fn fn;
        std::vector<double> roots;
    };
    Case cases[] = {
        {"both ends roots", withRoots({0, 0.4, 1}), {0, 0.4, 1}},
        // 2t^3 - 3t^2 + 0.6 = 0 at t = s + 1/2 with s^3 - 0.75 s + 0.05 = 0 (trigonometric form).
        {"flat ends, opposite signs",
         {[](double t) { return 2 * t * t * t - 3 * t * t + 0.6; },
          [](double t) { return 6 * t * t - 6 * t; }},
         {std::cos(std::acos(-0.2) / 3.0 - 2 * kPi / 3) + 0.5}},
        {"end root, slopes agree", withRoots({0, 0.3, 0.6}), {0, 0.3, 0.6}},
        {"tangents agree, midpoint does not",
         {[](double t) { return std::cos(2 * kPi * t); },
          [](double t) { return -2 * kPi * std::sin(2 * kPi * t); }},
         {0.25, 0.75}},
        {"root at the midpoint", withRoots({0.5}), {0.5}},
        {"both ends and the midpoint", withRoots({0, 0.5, 1}), {0, 0.5, 1}},
    };
    for (Case& c : cases) {
        const std::vector<double> found = allRoots(c.fn, 0, 1, 1);
        expectRoots(found, c.roots, 1e-11, c.name);
    }
}

TEST(NmFuncRootTest, RootsOnPieceBoundariesAreListedOnce) {
    Fn line = withRoots({1.0});
    expectRoots(allRoots(line, 0, 2, 2), {1.0}, 0, "boundary");
    Fn ends = withRoots({0.0, 0.25, 0.5, 0.75, 1.0});
    expectRoots(allRoots(ends, 0, 1, 4), {0, 0.25, 0.5, 0.75, 1}, 1e-15, "every boundary");
    // A double root at a piece's left end: f is flat there, so the piece is searched from its
    // midpoint on, and the end root is listed all the same.
    Fn flat = withRoots({0.0, 0.0, 0.7});
    expectRoots(allRoots(flat, 0, 1, 1), {0.0, 0.7}, 1e-11, "flat zero end");
    // f identically 0: each piece lists its ends, and the search stops there.
    Fn zero{[](double) { return 0.0; }, [](double) { return 0.0; }};
    expectRoots(allRoots(zero, 0, 1, 3), {0, 1.0 / 3, 2.0 / 3, 1}, 1e-15, "zero function");
}

TEST(NmFuncRootTest, AllRootsOfDegenerateRequestsIsEmpty) {
    Fn fn = withRoots({0.5});
    int ok = -1;
    EXPECT_TRUE(allRoots(fn, 0, 1, 0, 1.0, &ok).empty());
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(allRoots(fn, 0.5, 0.5, 4, 1.0, &ok).empty());
    EXPECT_EQ(ok, 1);
    fn.calls = 0;
    EXPECT_TRUE(allRoots(fn, 0, 1, -3, 1.0, &ok).empty()); // would never end as written
    EXPECT_EQ(fn.calls, 0);
    EXPECT_TRUE(allRoots(fn, 0, kInf, 4, 1.0, &ok).empty());
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(allRoots(fn, kNaN, 1, 4, 1.0, &ok).empty());
}

TEST(NmFuncRootTest, AllRootsEndsOnFunctionsWithoutUsableValues) {
    // Non-numbers on part of the bracket: the pieces with values are still searched.
    Fn partly{[](double t) { return std::sqrt(t - 0.5) - 0.2; },
              [](double t) { return 0.5 / std::sqrt(t - 0.5); }};
    int ok = -1;
    std::vector<double> found = allRoots(partly, 0, 1, 18, 1.0, &ok);
    EXPECT_EQ(ok, 0);
    expectRoots(found, {0.54}, 1e-11, "partly defined");

    Fn none{[](double) { return kNaN; }, [](double) { return kNaN; }};
    EXPECT_TRUE(allRoots(none, 0, 1, 18, 1.0, &ok).empty());
    EXPECT_EQ(ok, 0);

    // Values that never settle below the resolution of doubles: the search ends within its
    // budget and says it is incomplete.
    Fn wild{[](double t) { return 2 + std::sin(1e20 * t); },
            [](double t) { return 1e20 * std::cos(1e20 * t); }};
    const auto start = std::chrono::steady_clock::now();
    found = allRoots(wild, 0, 1, 2, 1.0, &ok);
    EXPECT_TRUE(found.empty());
    EXPECT_LT(wild.calls, 2000000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A function that hovers at zero within a rounding-sized wiggle over a span, as the slope of a
// distance does near a centre of curvature: a pair of roots at 0.3 -+ 1e-7 under a wiggle of
// 1e-14 that changes sign every 6e-13, thousands of times where the pair keeps f below it; a
// second pair at 0.319 and 0.321 in the same piece, and a simple root at 0.8. Each piece's
// search is budgeted (the search said so and stops), and the part of a piece to the right of
// the span keeps room of its own: the roots beyond the span are all found, for a small multiple
// of the evaluations an ordinary search takes (the unbudgeted search took over 300 times as
// many).
TEST(NmFuncRootTest, AllRootsOfAFunctionHoveringAtZeroStaysBudgeted) {
    const double w = 1e13, width = 1e-5, k = 5000.0, d2 = 1e-14;
    const auto bump = [=](double t) {
        return std::exp(-((t - 0.3) / width) * ((t - 0.3) / width));
    };
    Fn hovering{[=](double t) {
                    const double a = t - 0.3, b = t - 0.32;
                    return k * (a * a - d2) * (b * b - 1e-6) * (t - 0.8) +
                           1e-14 * std::sin(w * t) * bump(t);
                },
                [=](double t) {
                    const double a = t - 0.3, b = t - 0.32, c = t - 0.8;
                    const double A = a * a - d2, B = b * b - 1e-6;
                    const double poly = k * (2 * a * B * c + A * 2 * b * c + A * B);
                    const double g = bump(t), dg = -2 * a / (width * width) * g;
                    return poly + 1e-14 * (w * std::cos(w * t) * g + std::sin(w * t) * dg);
                }};
    Fn ordinary = withRoots({0.1, 0.319, 0.321, 0.8});
    allRoots(ordinary, 0, 1, 18, 1.0);
    int ok = -1;
    const std::vector<double> found = allRoots(hovering, 0, 1, 18, 1.0, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_LT(hovering.calls, 20 * ordinary.calls) << "an ordinary search took " << ordinary.calls;
    for (double root : {0.319, 0.321, 0.8}) {
        bool listed = false;
        for (double r : found)
            listed = listed || std::fabs(r - root) < 1e-12;
        EXPECT_TRUE(listed) << root;
    }
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LE(found[i - 1], found[i]);
}

// Newton's iterates can swing between two points about a root for good: here f jumps by a
// rounding-sized 2e-15 across its sign change at c, so every step lands c -+ 1e-15 on the other
// side. Such a root is settled as soon as the steps stop shrinking: at one of the two points, far
// closer than the width the bracketed fallback settles for (2.2e-13), and in a few calls where the
// swing to the iteration cap and the fallback after it took about two hundred.
TEST(NmFuncRootTest, AllRootsSettlesANewtonSwingAtOnce) {
    const double c = 0.3, jump = 1e-15;
    Fn swing{[=](double t) { return (t - c) + (t < c ? -jump : (t > c ? jump : 0.0)); },
             [](double) { return 1.0; }};
    Fn line = withRoots({c});
    allRoots(line, 0, 1, 18, 1.0);
    int ok = -1;
    const std::vector<double> found = allRoots(swing, 0, 1, 18, 1.0, &ok);
    EXPECT_EQ(ok, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LE(std::fabs(found[0] - c), 2 * jump);
    EXPECT_LT(swing.calls, line.calls + 12) << "the plain root took " << line.calls;
}

TEST(NmFuncRootTest, CollectRootsAppendsAndGrowsByTen) {
    Fn fn = withRoots({0.1, 0.2, 0.3});
    NmFuncC1 f(&fn, value, slope, 0, 1);
    NmVector roots(2);
    int count = 1, leftDone = 0, rightDone = 0;
    roots[0] = -5;
    ASSERT_EQ(f.collectRoots(roots, count, leftDone, rightDone, 0.05, 0.25, 1e-14), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(roots.dim(), 12); // grown from 2 to count + 10 when full
    EXPECT_EQ(roots[0], -5.0);  // earlier entries kept
    const double a = std::fmin(roots[1], roots[2]), b = std::fmax(roots[1], roots[2]);
    EXPECT_NEAR(a, 0.1, 1e-12);
    EXPECT_NEAR(b, 0.2, 1e-12);
    EXPECT_EQ(rightDone, 0);
    // rightDone reports the root found at b; handed on as leftDone for the next piece, it keeps
    // that root from being listed again.
    ASSERT_EQ(f.collectRoots(roots, count, leftDone, rightDone, 0.25, 0.3, 1e-14), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(rightDone, 1);
    leftDone = rightDone;
    rightDone = 0;
    ASSERT_EQ(f.collectRoots(roots, count, leftDone, rightDone, 0.3, 0.4, 1e-14), 1);
    EXPECT_EQ(count, 4);
    int bad = -1;
    EXPECT_EQ(f.collectRoots(roots, bad, leftDone, rightDone, 0, 1, 1e-14), 0);
}

TEST(NmFuncRootTest, AllRootsSurvivesRefusedAllocations) {
    // Twenty roots: more than the eighteen entries of room the list starts with.
    Fn fn{[](double t) { return std::sin(20 * kPi * t + 0.5); },
          [](double t) { return 20 * kPi * std::cos(20 * kPi * t + 0.5); }};
    NmFuncC1 f(&fn, value, slope, 0, 1);
    const long runs = zutest::forEachAllocationFailure([&] {
        NmVector roots(3, 7.0);
        const int ok = f.allRoots(18, roots, 1.0);
        if (ok) {
            ASSERT_EQ(roots.dim(), 20);
            for (int k = 0; k < 20; ++k)
                EXPECT_NEAR(roots[k], (k * kPi + kPi - 0.5) / (20 * kPi), 1e-12);
        } else if (roots.dim() == 3) {
            EXPECT_EQ(roots[1], 7.0); // left as it was
        }
    });
    EXPECT_GE(runs, 3);
}
