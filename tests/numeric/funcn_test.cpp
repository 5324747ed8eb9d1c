/*
 * Tests the minimisation of functions of several variables inside a box, both the conjugate
 * gradient search and the search along a single ray that comes in a values-only and a gradient
 * form. Most cases use a weighted quadratic passed through the handle, whose constrained minimum
 * can be worked out by hand. The point argument is the start on entry and the result on return;
 * the direction may be changed too, so both are set again before each search. Further cases cover
 * mismatched sizes, unusable tolerances, values that are not numbers and refused allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Nm.h"
#include "NmFuncN.h"
#include "NmVector.h"
#include "numeric/NmFuncNC1.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::kNaN;
using zutest::vec;

namespace {

// A separable quadratic sum w_i (x_i - c_i)^2, with evaluation counts.
struct Quadratic {
    // c is the unconstrained minimum and w the weight of each coordinate. The length of c sets the
    // number of terms, so w and the point must be at least as long.
    std::vector<double> c, w;
    long values = 0, gradients = 0;
    // Makes the gradient callback return a single component whatever the dimension.
    bool shortGradient = false;
};

double quadValue(void* h, const NmVector& x) {
    Quadratic& q = *static_cast<Quadratic*>(h);
    ++q.values;
    double s = 0;
    for (size_t i = 0; i < q.c.size(); ++i)
        s += q.w[i] * (x[i] - q.c[i]) * (x[i] - q.c[i]);
    return s;
}

NmVector quadGradient(void* h, const NmVector& x) {
    Quadratic& q = *static_cast<Quadratic*>(h);
    ++q.gradients;
    if (q.shortGradient)
        return NmVector(1, 0.0);
    NmVector g(static_cast<int>(q.c.size()));
    if (g.dim() != static_cast<int>(q.c.size()))
        return g; // its block was refused: the minimiser sees a short gradient
    for (size_t i = 0; i < q.c.size(); ++i)
        g[static_cast<int>(i)] = 2 * q.w[i] * (x[i] - q.c[i]);
    return g;
}

// The squared distance between the lines (t, 0, 0) and (0, s, 1), coupled through no term:
// t^2 + s^2 + 1, least 1 at (0, 0).
double lineDistance(void*, const NmVector& x) {
    // The components of (x0, 0, 0) - (0, x1, 1); the constant last one is why the least value is 1
    // and not 0.
    const double dx = x[0], dy = -x[1], dz = -1;
    return dx * dx + dy * dy + dz * dz;
}

NmVector lineDistanceGradient(void*, const NmVector& x) {
    const double g[] = {2 * x[0], 2 * x[1]};
    return NmVector(2, g);
}

// A coupled quadratic with its minimum at (0.3, -0.2): the level sets are tilted ellipses.
double tilted(void*, const NmVector& x) {
    const double u = x[0] - 0.3, v = x[1] + 0.2;
    // Equals 2u^2 + (u + v)^2, so it is zero only at u = v = 0. The mixed term means that
    // minimising one coordinate after the other does not finish in one pass.
    return 3 * u * u + 2 * u * v + v * v;
}

NmVector tiltedGradient(void*, const NmVector& x) {
    const double u = x[0] - 0.3, v = x[1] + 0.2;
    const double g[] = {6 * u + 2 * v, 2 * u + 2 * v};
    return NmVector(2, g);
}

} // namespace

TEST(NmFuncNTest, ConjugateGradientsReachKnownMinima) {
    struct Case {
        const char* name;
        // Since the terms are separate, xMin is c clamped to the box coordinate by coordinate: on
        // a face, (1, -0.5) with lower corner (0, 0) becomes (1, 0).
        std::vector<double> c, w, lo, hi, start, xMin;
    };
    const Case cases[] = {
        {"inside", {1, -0.5}, {1, 10}, {-2, -2}, {2, 2}, {0, 0}, {1, -0.5}},
        {"on a face", {1, -0.5}, {1, 10}, {0, 0}, {2, 2}, {0.5, 1}, {1, 0}},
        {"in a corner", {3, 3}, {1, 1}, {-1, -1}, {1, 2}, {0, 0}, {1, 2}},
        {"five variables",
         {0.1, -0.2, 0.3, -0.4, 0.5},
         {1, 2, 3, 4, 5},
         {-1, -1, -1, -1, -1},
         {1, 1, 1, 1, 1},
         {0.9, 0.9, -0.9, 0.9, -0.9},
         {0.1, -0.2, 0.3, -0.4, 0.5}},
    };
    for (const Case& c : cases) {
        // Only the first two members are given; the counters and the flag take their defaults, so
        // each case starts fresh.
        Quadratic q{c.c, c.w};
        const int n = static_cast<int>(c.c.size());
        NmFuncNC1 f(&q, n, quadValue, NmVector(n, c.lo.data()), NmVector(n, c.hi.data()),
                    quadGradient);
        NmVector x(n, c.start.data());
        double fx = kNaN;
        ASSERT_EQ(f.minimum(x, fx, 1e-10), 1) << c.name;
        // The expected value is the quadratic at the clamped point: 10 * 0.5^2 = 2.5 on the face,
        // and 4 + 1 = 5 in the corner.
        double expected = 0;
        for (int i = 0; i < n; ++i) {
            // The point has a wider tolerance than the value because the function is flat at an
            // inner minimum: an error of 1e-6 in a coordinate changes the value by only w * 1e-12.
            EXPECT_NEAR(x[i], c.xMin[i], 1e-6) << c.name << " " << i;
            expected += c.w[i] * (c.xMin[i] - c.c[i]) * (c.xMin[i] - c.c[i]);
        }
        EXPECT_NEAR(fx, expected, 1e-10) << c.name;
    }

    // The null handle is fine here, as these callbacks do not use it.
    NmFuncNC1 lines(nullptr, 2, lineDistance, vec({-1, -1}), vec({1, 1}), lineDistanceGradient);
    NmVector x = vec({0.7, -0.4});
    double fx;
    ASSERT_EQ(lines.minimum(x, fx, 1e-10), 1);
    EXPECT_NEAR(x[0], 0, 1e-6);
    EXPECT_NEAR(x[1], 0, 1e-6);
    EXPECT_NEAR(fx, 1, 1e-10);

    NmFuncNC1 coupled(nullptr, 2, tilted, vec({-1, -1}), vec({1, 1}), tiltedGradient);
    x = vec({-0.9, 0.8});
    ASSERT_EQ(coupled.minimum(x, fx, 1e-10), 1);
    EXPECT_NEAR(x[0], 0.3, 1e-6);
    EXPECT_NEAR(x[1], -0.2, 1e-6);
    EXPECT_NEAR(fx, 0, 1e-10);
}

TEST(NmFuncNTest, StartAtTheMinimumEndsAtOnce) {
    Quadratic q{{0.25, 0.5}, {1, 1}};
    NmFuncNC1 f(&q, 2, quadValue, vec({0, 0}), vec({1, 1}), quadGradient);
    // Both coordinates are exact in binary, so the gradient is exactly zero and the results can be
    // compared without a tolerance.
    NmVector x = vec({0.25, 0.5});
    double fx = kNaN;
    ASSERT_EQ(f.minimum(x, fx, 1e-10), 1);
    EXPECT_EQ(x[0], 0.25);
    EXPECT_EQ(x[1], 0.5);
    EXPECT_EQ(fx, 0.0);
    EXPECT_EQ(q.gradients, 1); // the zero gradient blocks every component
}

TEST(NmFuncNTest, LineSearchResults) {
    Quadratic q{{1, 0}, {1, 1}};
    NmFuncN valueOnly(&q, 2, quadValue, vec({-2, -2}), vec({2, 2}));
    NmFuncNC1 withSlopes(&q, 2, quadValue, vec({-2, -2}), vec({2, 2}), quadGradient);
    const double tol = 1e-8;
    // Both forms run through the same base reference and must return the same result codes; only
    // the accuracy of the point differs.
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form ? "with slopes" : "values only");
        const NmFuncN& f = form ? static_cast<const NmFuncN&>(withSlopes) : valueOnly;
        // Every component points out of a face the point touches.
        NmVector x = vec({-2, 2}), dir = vec({-1, 1});
        double fx = kNaN;
        EXPECT_EQ(f.minOnRay(x, dir, fx, tol), Nm::kNullDirection);
        EXPECT_EQ(x[0], -2.0);
        EXPECT_EQ(x[1], 2.0);
        EXPECT_EQ(dir[0], 0.0); // blocked components are cleared in place
        // Even with no step taken the value at the start is reported: (-2 - 1)^2 + 2^2 = 13.
        EXPECT_EQ(fx, 9.0 + 4.0);
        // f rises along the whole ray.
        x = vec({1, 0});
        dir = vec({0, 1});
        // The start already has the least value on this ray, f being s^2 after a step s, so the
        // point must stay where it is.
        EXPECT_EQ(f.minOnRay(x, dir, fx, tol), Nm::kNoDescent);
        EXPECT_EQ(x[1], 0.0);
        EXPECT_EQ(fx, 0.0);
        // f falls up to the face: the largest admissible step.
        Quadratic beyond{{5, 0}, {1, 1}};
        // The centre at 5 lies outside the box, so along the first axis the function keeps falling
        // until the face at 2.
        NmFuncN farValue(&beyond, 2, quadValue, vec({-2, -2}), vec({2, 2}));
        NmFuncNC1 farSlopes(&beyond, 2, quadValue, vec({-2, -2}), vec({2, 2}), quadGradient);
        const NmFuncN& g = form ? static_cast<const NmFuncN&>(farSlopes) : farValue;
        x = vec({-1.5, 0});
        dir = vec({1, 0});
        EXPECT_EQ(g.minOnRay(x, dir, fx, tol), Nm::kStepLimit);
        if (form) {
            EXPECT_EQ(x[0], 2.0); // exactly on the face
        } else {
            EXPECT_GE(x[0], 2.0); // within the box widened by 10 tol
            EXPECT_LE(x[0], 2.0 + 10 * tol);
        }
        // Compares with the function at the returned point, not at the face, so it holds for both
        // forms: the value and the point must belong together.
        EXPECT_NEAR(fx, (x[0] - 5) * (x[0] - 5), 1e-12);
        // A minimum inside the admissible step: the full step is higher than the start.
        x = vec({0.5, 0});
        dir = vec({1, 0});
        // The full step ends at 2 with value 1, above the 0.25 at the start, so the minimum at 1
        // has to be found in between.
        EXPECT_EQ(f.minOnRay(x, dir, fx, tol), Nm::kLineMinimum);
        // Values alone locate a minimum less sharply: an offset of 1e-3 raises the function by
        // just 1e-6, which is the bound on the value below.
        EXPECT_NEAR(x[0], 1.0, form ? 1e-7 : 1e-3);
        EXPECT_NEAR(fx, 0.0, 1e-6);
    }
}

TEST(NmFuncNTest, LineSearchRefusesArgumentsThatDoNotFit) {
    Quadratic q{{1, 0}, {1, 1}};
    NmFuncN valueOnly(&q, 2, quadValue, vec({-2, -2}), vec({2, 2}));
    NmFuncNC1 withSlopes(&q, 2, quadValue, vec({-2, -2}), vec({2, 2}), quadGradient);
    // Declares two dimensions but has corners of one component, so every search on it must fail
    // even when the point and the direction fit.
    const NmFuncN shortBox(&q, 2, quadValue, vec({-2}), vec({2}));
    for (const NmFuncN* f : {static_cast<const NmFuncN*>(&valueOnly),
                             static_cast<const NmFuncN*>(&withSlopes), &shortBox}) {
        double fx;
        NmVector x = vec({0.5}), dir = vec({1, 1});
        EXPECT_EQ(f->minOnRay(x, dir, fx, 1e-8), Nm::kLineSearchFailed);
        EXPECT_EQ(x.dim(), 1);
        NmVector y = vec({0.5, 0.5});
        dir = vec({1, 0});
        // NaN is included because it fails every ordered comparison, so a test for tol <= 0 alone
        // would let it through.
        for (double tol : {0.0, -1e-8, kNaN}) {
            const NmVector before(y);
            EXPECT_EQ(f->minOnRay(y, dir, fx, tol), Nm::kLineSearchFailed) << tol;
            EXPECT_TRUE(y == before);
        }
    }
    NmVector x = vec({0.5, 0.5});
    double fx;
    EXPECT_EQ(withSlopes.minimum(x, fx, 0.0), 0); // a zero tolerance has no line search
    NmVector small = vec({0.5});
    EXPECT_EQ(withSlopes.minimum(small, fx, 1e-8), 0);
    // A gradient that comes back short is not read past its end.
    Quadratic bad{{1, 0}, {1, 1}};
    bad.shortGradient = true;
    NmFuncNC1 badSlopes(&bad, 2, quadValue, vec({-2, -2}), vec({2, 2}), quadGradient);
    x = vec({0.5, 0.5});
    // The point and the box fit here, so the failure comes from the one-component gradient.
    EXPECT_EQ(badSlopes.minimum(x, fx, 1e-8), 0);
    // No dimensions: nothing to move.
    NmFuncN none;
    NmVector empty, noDir;
    EXPECT_EQ(none.minOnRay(empty, noDir, fx, 1e-8), Nm::kNullDirection);
}

TEST(NmFuncNTest, NonNumbersAreNoMinimum) {
    NmFuncNC1 f(
        nullptr, 2, [](void*, const NmVector&) { return kNaN; }, vec({-1, -1}), vec({1, 1}),
        [](void*, const NmVector&) { return NmVector(2, kNaN); });
    NmVector x = vec({0.5, 0.5});
    double fx;
    EXPECT_EQ(f.minimum(x, fx, 1e-8), 0);
    EXPECT_EQ(x[0], 0.5);
    NmVector dir = vec({1, 1});
    const NmFuncN& base = f;
    // The qualified name bypasses virtual dispatch and runs the values-only search on an object
    // that has a gradient; the next call runs the object's own form.
    EXPECT_EQ(base.NmFuncN::minOnRay(x, dir, fx, 1e-8), Nm::kLineSearchFailed);
    EXPECT_EQ(f.minOnRay(x, dir, fx, 1e-8), Nm::kLineSearchFailed);
    EXPECT_EQ(x[1], 0.5);
}

TEST(NmFuncNTest, RefusedAllocationsLeaveNothingBehind) {
    // Five variables: every work vector lives on the heap.
    Quadratic q{{0.1, -0.2, 0.3, -0.4, 0.5}, {1, 2, 3, 4, 5}};
    const NmVector lo(5, -1.0), hi(5, 1.0);
    NmFuncNC1 f(&q, 5, quadValue, lo, hi, quadGradient);
    NmFuncN g(&q, 5, quadValue, lo, hi);
    const long runs = zutest::forEachAllocationFailure([&] {
        NmVector x(5, 0.9);
        // The start vector may be the refused allocation; without its five components there is
        // nothing to minimise.
        if (x.dim() != 5)
            return;
        double fx;
        // Failure is an accepted outcome when a work vector is refused, but a reported success
        // must still be the true minimum.
        if (f.minimum(x, fx, 1e-10)) {
            EXPECT_NEAR(x[4], 0.5, 1e-6);
        }
        NmVector y(5, 0.9), dir(5, -1.0);
        // The result code is ignored, since a refusal may end the search at different points; the
        // run is there to exercise its allocations.
        if (y.dim() == 5 && dir.dim() == 5)
            g.minOnRay(y, dir, fx, 1e-8);
    });
    // The count must exceed 5, which shows that the refusals reached well into the searches and
    // not just the vectors created first.
    EXPECT_GT(runs, 5);
}
