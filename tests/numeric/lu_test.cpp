#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "NmMatrix.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRows;
using zutest::kNaN;
using zutest::maxAbs;
using zutest::randomVector;
using zutest::sameOrBothNaN;
using zutest::vec;

namespace {

double normInf(const NmMatrix& a) {
    double m = 0;
    for (int i = 0; i < a.rowDim(); ++i) {
        double s = 0;
        for (int j = 0; j < a.colDim(); ++j)
            s += std::fabs(a(i, j));
        m = std::fmax(m, s);
    }
    return m;
}

// ||A x - b|| / (||A|| ||x|| + ||b||), the backward error of a computed solution.
double relativeResidual(const NmMatrix& a, const NmVector& x, const NmVector& b) {
    NmVector r = a * x;
    r -= b;
    return maxAbs(r) / (normInf(a) * maxAbs(x) + maxAbs(b));
}

// Largest deviation of a * inv from the identity.
double identityError(const NmMatrix& a, const NmMatrix& inv) {
    NmMatrix p = a * inv;
    double err = 0;
    for (int i = 0; i < p.rowDim(); ++i)
        for (int j = 0; j < p.colDim(); ++j)
            err = std::fmax(err, std::fabs(p(i, j) - (i == j ? 1.0 : 0.0)));
    return err;
}

// A well-conditioned matrix whose large entries are off the diagonal, so that every
// decomposition must exchange rows: a dominant diagonal with its rows shuffled.
NmMatrix randomSystem(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    NmMatrix d(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            d(i, j) = u(rng) + (i == j ? 2.0 * n : 0.0);
    NmMatrix a(n, n);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a(i, j) = d(order[i], j);
    return a;
}

NmMatrix bordered(const NmMatrix& m3) {
    NmMatrix m(4, 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i, j) = m3(i, j);
    m(3, 3) = 1;
    return m;
}

} // namespace

// Every solver on random systems of sizes 1 to 50: the residual of the computed solution and
// its distance from the known solution are at rounding level.
TEST(NmMatrixLUTest, RandomSystemsSolveToRoundingLevel) {
    std::mt19937 rng(20240611u);
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const NmMatrix a = randomSystem(n, rng);
        const NmVector xTrue = randomVector(n, rng, 10.0);
        const NmVector b = a * xTrue;
        auto check = [&](const NmVector& x, const char* what) {
            SCOPED_TRACE(what);
            ASSERT_EQ(x.dim(), n);
            EXPECT_LT(relativeResidual(a, x, b), 1e-10);
            NmVector diff = x - xTrue;
            EXPECT_LT(maxAbs(diff), 1e-10 * maxAbs(xTrue));
        };
        {
            NmMatrix m(a);
            NmVector x(b);
            ASSERT_EQ(m.solve(x, 1e-12), 1);
            check(x, "solve");
        }
        {
            NmMatrix m(a);
            NmIntVec perm(n);
            ASSERT_EQ(m.decomposeLU(perm, 1e-12), 1);
            NmVector x(b);
            m.solveLU(perm, x);
            check(x, "decomposeLU");
        }
        {
            NmMatrix m(a);
            NmIntVec perm(n);
            ASSERT_EQ(m.LUdecompose(perm), 1);
            NmVector x(b);
            m.solveAfterLUdecompose(x, perm);
            check(x, "LUdecompose");
        }
        {
            NmMatrix m(a);
            NmIntVec perm(n);
            double sign = 0;
            ASSERT_EQ(m.decomposeLUScaling(perm, sign, 1e-12), 1);
            EXPECT_EQ(std::fabs(sign), 1.0);
            NmVector x(b);
            m.solveLUs(perm, x);
            check(x, "decomposeLUScaling");
        }
        {
            NmMatrix m(a);
            m.invert(1e-12);
            EXPECT_LT(identityError(a, m), 1e-10);
            NmMatrix s(a);
            bool ok = false;
            s.invertLUs(1e-12, ok);
            EXPECT_TRUE(ok);
            EXPECT_LT(identityError(a, s), 1e-10);
        }
        {
            // The symmetric positive definite A^T A + I through the Cholesky solve.
            NmMatrix spd = transpose(a) * a;
            for (int i = 0; i < n; ++i)
                spd(i, i) += 1.0;
            const NmVector c = spd * xTrue;
            NmMatrix m(spd);
            NmVector x(c);
            ASSERT_EQ(m.symmetricLU(x, 1e-12), 0);
            EXPECT_LT(relativeResidual(spd, x, c), 1e-10);
        }
    }
}

// Determinants and inverses known in closed form; the sign of the determinant follows the row
// exchanges of the decomposition.
TEST(NmMatrixLUTest, DeterminantAndInverseOfKnownMatrices) {
    const NmMatrix a = fromRows(3, 3, {1, 2, 3, 0, 1, 4, 5, 6, 0});
    const NmMatrix inverse = fromRows(3, 3, {-24, 18, 5, 20, -15, -4, -5, 4, 1});
    NmMatrix d(a);
    EXPECT_NEAR(d.determinant(1e-12), 1.0, 1e-13);
    NmMatrix inv(a);
    inv.invert(1e-12);
    NmMatrix inv4 = bordered(a);
    bool ok = false;
    inv4.invertLUs(1e-12, ok);
    EXPECT_TRUE(ok);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(inv(i, j), inverse(i, j), 1e-12);
            EXPECT_NEAR(inv4(i, j), inverse(i, j), 1e-12);
        }
    EXPECT_NEAR(inv4(3, 3), 1.0, 1e-15);
    EXPECT_EQ(inv4(0, 3), 0.0);

    struct Case {
        int n;
        std::initializer_list<double> rows;
        double det;
    };
    const Case cases[] = {
        {2, {0, 1, 1, 0}, -1.0},
        {2, {1, 2, 2, 4}, 0.0},
        {2, {3, 1, 4, 2}, 2.0},
        {3, {0, 0, 2, 0, 3, 0, 5, 0, 0}, -30.0},                     // anti-diagonal: one exchange
        {4, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0}, -1.0}, // 4-cycle: odd
        {4, {2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2}, 5.0},  // tridiagonal (2, 1)
        {1, {-7.5}, -7.5},
    };
    for (const Case& c : cases) {
        NmMatrix m = fromRows(c.n, c.n, c.rows);
        EXPECT_NEAR(m.determinant(1e-12), c.det, 1e-12) << c.n << " " << c.det;
    }
    // Non-square: 0.
    NmMatrix wide(2, 3);
    wide(0, 0) = wide(1, 1) = 1;
    EXPECT_EQ(wide.determinant(1e-12), 0.0);
}

TEST(NmMatrixLUTest, EdgeCasesOfTheDecompositions) {
    NmMatrix swap = fromRows(2, 2, {0, 1, 1, 0});
    NmIntVec perm(2);
    ASSERT_EQ(swap.LUdecompose(perm), 1);
    EXPECT_EQ(perm.entries[0], 1);
    EXPECT_EQ(perm.entries[1], 1);
    NmVector b = vec({2, 3});
    swap.solveAfterLUdecompose(b, perm);
    EXPECT_EQ(b[0], 3.0);
    EXPECT_EQ(b[1], 2.0);

    // A row at most 1e-12 in magnitude is refused before anything is touched.
    const NmMatrix lowRow = fromRows(2, 2, {1e-12, -1e-12, 1, 2});
    NmMatrix m(lowRow);
    EXPECT_EQ(m.LUdecompose(perm), 0);
    EXPECT_TRUE(sameOrBothNaN(m, lowRow));
    NmMatrix wide = fromRows(2, 3, {1, 0, 0, 0, 1, 0});
    EXPECT_EQ(wide.LUdecompose(perm), 0);
    // A permutation vector of the wrong size is not written through.
    NmIntVec shortPerm(1);
    NmMatrix ok2 = fromRows(2, 2, {1, 0, 0, 1});
    EXPECT_EQ(ok2.LUdecompose(shortPerm), 0);

    // A failed decomposeLU leaves -1 from the failing column on.
    NmMatrix sing = fromRows(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 1});
    NmIntVec p3(3);
    EXPECT_EQ(sing.decomposeLU(p3, 1e-12), 0);
    EXPECT_EQ(p3.entries[0], 0);
    EXPECT_EQ(p3.entries[1], -1);
    EXPECT_EQ(p3.entries[2], -1);
    // ... and a solve with it does nothing rather than read b[-1].
    NmVector b3 = vec({1, 2, 3});
    sing.solveLU(p3, b3);
    EXPECT_TRUE(sameOrBothNaN(b3, vec({1, 2, 3})));

    // Cholesky.
    NmMatrix spd = fromRows(2, 2, {4, 2, 2, 3});
    NmVector c = vec({2, 1});
    EXPECT_EQ(spd.symmetricLU(c, 1e-12), 0);
    EXPECT_NEAR(c[0], 0.5, 1e-15);
    EXPECT_NEAR(c[1], 0.0, 1e-15);
    NmMatrix indefinite = fromRows(2, 2, {1, 2, 2, 1});
    NmVector c2 = vec({1, 1});
    EXPECT_EQ(indefinite.symmetricLU(c2, 1e-12), 2);
    EXPECT_TRUE(sameOrBothNaN(c2, vec({1, 1})));
    NmMatrix negative = fromRows(2, 2, {-1, 0, 0, 1});
    EXPECT_EQ(negative.symmetricLU(c2, 1e-12), 1);
    // Size mismatch: refused, b unchanged.
    NmMatrix three(3, 1.0);
    EXPECT_NE(three.symmetricLU(c2, 1e-12), 0);
    EXPECT_TRUE(sameOrBothNaN(c2, vec({1, 1})));

    // invertLUs: the identity takes the upper triangular shortcut.
    NmMatrix id(4, 1.0);
    bool ok = false;
    id.invertLUs(1e-12, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sameOrBothNaN(id, NmMatrix(4, 1.0)));
    // An upper triangular matrix with a usable diagonal inverts through the shortcut.
    const NmMatrix upper = fromRows(4, 4, {2, 1, 0, 3, 0, 4, 1, 0, 0, 0, 1, 5, 0, 0, 0, 8});
    NmMatrix up(upper);
    up.invertLUs(1e-12, ok);
    EXPECT_TRUE(ok);
    EXPECT_LT(identityError(upper, up), 1e-15);
}

TEST(NmMatrixLUTest, SolveNonSquareSystems) {
    NmMatrix row = fromRows(1, 2, {1, 1});
    NmVector b = vec({2});
    EXPECT_EQ(row.solve(b, 1e-12), 1);
    ASSERT_EQ(b.dim(), 2);
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_NEAR(b[1], 1.0, 1e-15);
    EXPECT_TRUE(sameOrBothNaN(row, fromRows(1, 2, {1, 1})));

    NmMatrix col = fromRows(2, 1, {1, 1});
    NmVector b2 = vec({1, 3});
    EXPECT_EQ(col.solve(b2, 1e-12), 1);
    ASSERT_EQ(b2.dim(), 1);
    EXPECT_NEAR(b2[0], 2.0, 1e-15);

    // Wrong size of b: 0 and b unchanged.
    NmMatrix sq(2, 1.0);
    NmVector b3 = vec({1, 2, 3});
    EXPECT_EQ(sq.solve(b3, 1e-12), 0);
    EXPECT_TRUE(sameOrBothNaN(b3, vec({1, 2, 3})));

    // Least squares of the line fit y = c0 + c1 t through (0, 1), (1, 3), (2, 4), (3, 4):
    // the normal equations give c1 = 1, c0 = 1.5 (hand computed).
    NmMatrix fit = fromRows(4, 2, {1, 0, 1, 1, 1, 2, 1, 3});
    NmVector y = vec({1, 3, 4, 4});
    EXPECT_EQ(fit.solve(y, 1e-12), 1);
    ASSERT_EQ(y.dim(), 2);
    EXPECT_NEAR(y[0], 1.5, 1e-14);
    EXPECT_NEAR(y[1], 1.0, 1e-14);

    // Minimum norm: x + 2y + 2z = 9 is solved by (1, 2, 2), the multiple of the row.
    NmMatrix plane = fromRows(1, 3, {1, 2, 2});
    NmVector r = vec({9});
    EXPECT_EQ(plane.solve(r, 1e-12), 1);
    ASSERT_EQ(r.dim(), 3);
    EXPECT_NEAR(r[0], 1.0, 1e-14);
    EXPECT_NEAR(r[1], 2.0, 1e-14);
    EXPECT_NEAR(r[2], 2.0, 1e-14);

    // Rank-deficient tall and wide systems fail, b unchanged.
    NmMatrix tallSingular = fromRows(3, 2, {1, 2, 2, 4, 3, 6});
    NmVector t = vec({1, 2, 3});
    EXPECT_EQ(tallSingular.solve(t, 1e-12), 0);
    EXPECT_TRUE(sameOrBothNaN(t, vec({1, 2, 3})));
    NmMatrix wideSingular = fromRows(2, 3, {1, 2, 3, 2, 4, 6});
    NmVector w = vec({1, 2});
    EXPECT_EQ(wideSingular.solve(w, 1e-12), 0);
    EXPECT_TRUE(sameOrBothNaN(w, vec({1, 2})));
}

// Singular matrices whose elimination meets an exactly zero pivot: every routine with a
// failure result reports it, with the tolerance 1e-12 and with the tolerance 0.
TEST(NmMatrixLUTest, SingularMatricesAreReportedByEveryRoutine) {
    struct Case {
        const char* name;
        int n;
        std::initializer_list<double> rows;
    };
    const Case cases[] = {
        {"dependent rows", 2, {1, 2, 2, 4}},
        {"zero column", 3, {1, 0, 2, 3, 0, 1, 4, 0, 5}},
        {"zero matrix", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"rank one", 3, {1, 2, 4, 2, 4, 8, 4, 8, 16}},
        {"diag(1, 1, 0, 1)", 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"upper, zero pivot", 4, {1, 2, 3, 4, 0, 1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"repeated row", 4, {1, 2, 0, 1, 3, 1, 2, 0, 1, 2, 0, 1, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (double tol : {1e-12, 0.0}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(tol);
            const NmMatrix a = fromRows(c.n, c.n, c.rows);
            NmIntVec perm(c.n);
            {
                NmMatrix m(a);
                EXPECT_EQ(m.LUdecompose(perm), 0);
            }
            {
                NmMatrix m(a);
                EXPECT_EQ(m.decomposeLU(perm, tol), 0);
            }
            {
                NmMatrix m(a);
                double sign = 0;
                EXPECT_EQ(m.decomposeLUScaling(perm, sign, tol), 0);
            }
            {
                NmMatrix m(a);
                EXPECT_EQ(m.determinant(tol), 0.0);
            }
            {
                NmMatrix m(a);
                bool ok = true;
                m.invertLUs(tol, ok);
                EXPECT_FALSE(ok);
                EXPECT_TRUE(sameOrBothNaN(m, a));
            }
            {
                NmMatrix m(a);
                m.invert(tol);
                EXPECT_TRUE(sameOrBothNaN(m, a));
            }
            {
                NmMatrix m(a);
                NmVector b(c.n, 1.0);
                EXPECT_EQ(m.solve(b, tol), 0);
                EXPECT_TRUE(sameOrBothNaN(b, NmVector(c.n, 1.0)));
            }
            // The symmetric cases are refused by the Cholesky solve as well.
            if (sameOrBothNaN(a, transpose(a))) {
                NmMatrix m(a);
                NmVector b(c.n, 1.0);
                EXPECT_NE(m.symmetricLU(b, tol), 0);
                EXPECT_TRUE(sameOrBothNaN(b, NmVector(c.n, 1.0)));
            }
        }
    }
}

// A NaN anywhere in a matrix makes every decomposition fail: the pivot search passes NaNs over
// and they spread until no usable pivot is left.
TEST(NmMatrixLUTest, NaNEntriesFailEveryRoutine) {
    std::mt19937 rng(7u);
    for (int n = 1; n <= 5; ++n) {
        const NmMatrix base = randomSystem(n, rng);
        for (int at = 0; at < n * n; ++at) {
            SCOPED_TRACE(n * 100 + at);
            NmMatrix a(base);
            a(at / n, at % n) = kNaN;
            NmIntVec perm(n);
            NmMatrix m1(a), m2(a), m3(a), m4(a), m5(a), m6(a);
            EXPECT_EQ(m1.LUdecompose(perm), 0);
            EXPECT_EQ(m2.decomposeLU(perm, 1e-12), 0);
            double sign;
            EXPECT_EQ(m3.decomposeLUScaling(perm, sign, 0.0), 0);
            EXPECT_EQ(m4.determinant(1e-12), 0.0);
            bool ok = true;
            m5.invertLUs(1e-12, ok);
            EXPECT_FALSE(ok);
            EXPECT_TRUE(sameOrBothNaN(m5, a));
            NmVector b(n, 1.0);
            EXPECT_EQ(m6.solve(b, 1e-12), 0);
            EXPECT_TRUE(sameOrBothNaN(b, NmVector(n, 1.0)));
            // A NaN made symmetric is refused by the Cholesky solve.
            NmMatrix s = transpose(a) + a;
            for (int i = 0; i < n; ++i)
                s(i, i) += 4.0 * n;
            NmVector bs(n, 1.0);
            EXPECT_NE(s.symmetricLU(bs, 1e-12), 0);
            EXPECT_TRUE(sameOrBothNaN(bs, NmVector(n, 1.0)));
        }
    }
    // An all-NaN matrix and a NaN tolerance.
    NmMatrix allNaN(3, 3);
    allNaN = kNaN;
    NmVector b(3, 1.0);
    EXPECT_EQ(allNaN.solve(b, 1e-12), 0);
    NmMatrix good = fromRows(2, 2, {2, 1, 1, 3});
    NmVector g = vec({3, 4});
    EXPECT_EQ(good.solve(g, kNaN), 1);
    EXPECT_NEAR(g[0], 1.0, 1e-15);
    EXPECT_NEAR(g[1], 1.0, 1e-15);
}

TEST(NmMatrixLUTest, EmptyAndNegativeSizes) {
    NmMatrix empty;
    NmMatrix negative(-2, 3);
    EXPECT_EQ(negative.rowDim(), 0);
    for (NmMatrix* m : {&empty, &negative}) {
        NmIntVec perm(0);
        EXPECT_EQ(m->LUdecompose(perm), 0);
        EXPECT_EQ(m->decomposeLU(perm, 1e-12), 0);
        double sign = 0;
        EXPECT_EQ(m->decomposeLUScaling(perm, sign, 1e-12), 0);
        EXPECT_EQ(m->determinant(1e-12), 0.0);
        bool ok = true;
        m->invertLUs(1e-12, ok);
        EXPECT_FALSE(ok);
        m->invert(1e-12);
        NmVector b;
        EXPECT_EQ(m->solve(b, 1e-12), 0);
        m->solveLU(perm, b);
        m->solveLUs(perm, b);
        m->solveAfterLUdecompose(b, perm);
        EXPECT_EQ(b.dim(), 0);
    }
    // An empty system is trivially solved by the Cholesky routine.
    NmVector none;
    EXPECT_EQ(empty.symmetricLU(none, 1e-12), 0);
    // Substitution with a mismatched b or perm does nothing.
    NmMatrix m = fromRows(2, 2, {2, 0, 0, 2});
    NmIntVec perm(2);
    ASSERT_EQ(m.decomposeLU(perm, 1e-12), 1);
    NmVector b3 = vec({1, 2, 3});
    m.solveLU(perm, b3);
    EXPECT_TRUE(sameOrBothNaN(b3, vec({1, 2, 3})));
    NmIntVec perm3(3);
    NmVector b2 = vec({2, 4});
    m.solveLU(perm3, b2);
    m.solveLUs(perm3, b2);
    m.solveAfterLUdecompose(b2, perm3);
    EXPECT_TRUE(sameOrBothNaN(b2, vec({2, 4})));
}

// Small systems allocate nothing once the permutation has its size; the 4 x 4 inverse takes
// exactly its copy and its permutation.
TEST(NmMatrixLUTest, SmallSystemsAllocateOnlyWhatTheyNeed) {
    const NmMatrix a = fromRows(4, 4, {0, 2, 1, 0, 3, 0, 0, 1, 1, 1, 4, 0, 0, 1, 0, 5});
    NmIntVec perm(4);
    NmMatrix m1(a), m2(a), m3(a), spd(4, 4.0);
    NmVector b = vec({1, 2, 3, 4});
    zutest::CountingHooks hooks;
    double sign;
    EXPECT_EQ(m1.decomposeLU(perm, 1e-12), 1);
    m1.solveLU(perm, b);
    EXPECT_EQ(m2.decomposeLUScaling(perm, sign, 1e-12), 1);
    m2.solveLUs(perm, b);
    EXPECT_EQ(m3.LUdecompose(perm), 1);
    m3.solveAfterLUdecompose(b, perm);
    EXPECT_EQ(spd.symmetricLU(b, 1e-12), 0);
    EXPECT_EQ(hooks.allocations(), 0);
    NmMatrix inv(a);
    long before = hooks.allocations();
    bool ok = false;
    inv.invertLUs(1e-12, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(hooks.allocations() - before, 2);
    EXPECT_LT(identityError(a, inv), 1e-15);
}

// Refusing each allocation in turn: the operation either completes with the right answer or
// reports failure and leaves its objects as they were; every block comes back.
TEST(NmMatrixLUTest, RefusedAllocationsAreReportedAndLeakNothing) {
    std::mt19937 rng(99u);
    struct Shape {
        int rows, cols;
    };
    for (Shape s : {Shape{6, 6}, Shape{2, 6}, Shape{6, 2}, Shape{7, 5}, Shape{5, 7}, Shape{3, 3}}) {
        SCOPED_TRACE(s.rows * 100 + s.cols);
        NmMatrix a0(s.rows, s.cols);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int i = 0; i < s.rows; ++i)
            for (int j = 0; j < s.cols; ++j)
                a0(i, j) = u(rng) + (i == j ? 3.0 : 0.0);
        const NmVector b0 = randomVector(s.rows, rng, 10.0);
        NmMatrix ref(a0);
        NmVector xRef(b0);
        ASSERT_EQ(ref.solve(xRef, 1e-12), 1);
        long refused = zutest::forEachAllocationFailure([&] {
            NmMatrix a(a0);
            NmVector b(b0);
            if (a.rowDim() != s.rows || b.dim() != s.rows)
                return;
            if (a.solve(b, 1e-12)) {
                EXPECT_TRUE(sameOrBothNaN(b, xRef));
            } else {
                EXPECT_TRUE(sameOrBothNaN(b, b0));
                EXPECT_TRUE(sameOrBothNaN(a, a0));
            }
        });
        EXPECT_GT(refused, 0);
    }
    // The inverses and the determinant.
    const NmMatrix a6 = randomSystem(6, rng);
    NmMatrix inv6(a6);
    inv6.invert(1e-12);
    NmMatrix a4 = randomSystem(4, rng);
    NmMatrix inv4(a4);
    bool ok = false;
    inv4.invertLUs(1e-12, ok);
    ASSERT_TRUE(ok);
    NmMatrix d6(a6);
    const double det6 = d6.determinant(1e-12);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmMatrix m(a6);
                  if (m.rowDim() != 6)
                      return;
                  m.invert(1e-12);
                  EXPECT_TRUE(sameOrBothNaN(m, inv6) || sameOrBothNaN(m, a6));
              }),
              0);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmMatrix m(a4);
                  if (m.rowDim() != 4)
                      return;
                  bool done = false;
                  m.invertLUs(1e-12, done);
                  EXPECT_TRUE(done ? sameOrBothNaN(m, inv4) : sameOrBothNaN(m, a4));
              }),
              0);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmMatrix m(a6);
                  if (m.rowDim() != 6)
                      return;
                  const double det = m.determinant(1e-12);
                  EXPECT_TRUE(det == det6 || (det == 0.0 && sameOrBothNaN(m, a6)));
              }),
              0);
    // The scaled decomposition of a larger matrix takes its row scales from the hooks.
    NmMatrix a7 = randomSystem(7, rng);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmMatrix m(a7);
                  NmIntVec perm(7);
                  if (m.rowDim() != 7 || perm.n != 7)
                      return;
                  double sign;
                  if (!m.decomposeLUScaling(perm, sign, 1e-12)) {
                      EXPECT_TRUE(sameOrBothNaN(m, a7));
                  }
              }),
              0);
}

namespace {

// The Crout elimination written plainly, one entry at a time in the order of the algorithm: the
// entry less its products in ascending index, the upper ones divided by the pivot of their
// row, the first strictly largest candidate as pivot. perm from the failing column on stays -1.
bool plainCrout(std::vector<double>& a, int n, std::vector<int>& perm, double tol) {
    perm.assign(n, -1);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < i; ++k)
                s -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = s / a[i * n + i];
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k)
                s -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = s;
            if (std::fabs(s) > best) {
                best = std::fabs(s);
                p = i;
            }
        }
        if (tol > best || !(best > 0.0))
            return false;
        perm[j] = p;
        if (p > j)
            for (int k = 0; k < n; ++k)
                std::swap(a[p * n + k], a[j * n + k]);
    }
    return true;
}

// Forward with the interchanges, then backward with the unit upper factor.
void plainSolve(const std::vector<double>& a, int n, const std::vector<int>& perm,
                std::vector<double>& b) {
    for (int i = 0; i < n; ++i) {
        double s = b[perm[i]];
        b[perm[i]] = b[i];
        for (int k = 0; k < i; ++k)
            s -= a[i * n + k] * b[k];
        b[i] = s / a[i * n + i];
    }
    for (int i = n - 2; i >= 0; --i)
        for (int k = i + 1; k < n; ++k)
            b[i] -= a[i * n + k] * b[k];
}

} // namespace

// The kernels run several sums side by side (and eliminate orders above 256 in place); every
// sum keeps its order, so factors, permutation and solution are the plain algorithm's to the last
// bit, and a failing column leaves the same partial state.
TEST(NmMatrixLUTest, FactorsAndSolutionsAreThePlainAlgorithmsBitForBit) {
    std::mt19937 rng(31337u);
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 50, 64, 257, 260}) {
        SCOPED_TRACE(n);
        const NmMatrix a0 = randomSystem(n, rng);
        const NmVector b0 = randomVector(n, rng, 10.0);
        std::vector<double> ref(n * n), rb(n);
        for (int i = 0; i < n; ++i) {
            rb[i] = b0[i];
            for (int j = 0; j < n; ++j)
                ref[i * n + j] = a0(i, j);
        }
        std::vector<int> rperm;
        ASSERT_TRUE(plainCrout(ref, n, rperm, 1e-12));
        plainSolve(ref, n, rperm, rb);

        NmMatrix m(a0);
        NmIntVec perm(n);
        ASSERT_EQ(m.decomposeLU(perm, 1e-12), 1);
        NmVector b(b0);
        m.solveLU(perm, b);
        int differ = 0;
        for (int i = 0; i < n; ++i) {
            differ += perm.entries[i] != rperm[i] || b[i] != rb[i];
            for (int j = 0; j < n; ++j)
                differ += m(i, j) != ref[i * n + j];
        }
        EXPECT_EQ(differ, 0);
    }
    // A column that fails the pivot test stops both at the same place with the same entries.
    const int n = 12;
    NmMatrix a0 = randomSystem(n, rng);
    for (int i = 0; i < n; ++i)
        a0(i, 7) = a0(i, 2) * 3.0; // column 7 depends on column 2
    std::vector<double> ref(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            ref[i * n + j] = a0(i, j);
    std::vector<int> rperm;
    EXPECT_FALSE(plainCrout(ref, n, rperm, 1e-9));
    NmMatrix m(a0);
    NmIntVec perm(n);
    EXPECT_EQ(m.decomposeLU(perm, 1e-9), 0);
    int differ = 0;
    for (int i = 0; i < n; ++i) {
        differ += perm.entries[i] != rperm[i];
        for (int j = 0; j < n; ++j)
            differ += m(i, j) != ref[i * n + j];
    }
    EXPECT_EQ(differ, 0);
}
