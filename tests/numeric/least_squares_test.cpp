#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>

#include "NmMatrix.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRows;
using zutest::maxAbs;
using zutest::randomVector;
using zutest::same;
using zutest::vec;

namespace {

NmMatrix randomMatrix(int r, int c, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    NmMatrix m(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            m(i, j) = u(rng);
    return m;
}

void expectNear(const NmVector& got, std::initializer_list<double> want, double tol) {
    ASSERT_EQ(got.dim(), static_cast<int>(want.size()));
    int i = 0;
    for (double w : want) {
        EXPECT_NEAR(got[i], w, tol) << "element " << i;
        ++i;
    }
}

} // namespace

TEST(NmMatrixForceTest, SmallCases) {
    struct Case {
        const char* name;
        int rows, cols;
        std::initializer_list<double> a;
        std::initializer_list<double> b;
        std::initializer_list<double> x;
    };
    const Case cases[] = {
        // The singular square case falls back to the normal matrix: minimum norm (1, 1).
        {"singular square", 2, 2, {1, 1, 1, 1}, {2, 2}, {1, 1}},
        // Least squares of inconsistent equations x1 + x2 = 1 and = 3: (1, 1).
        {"singular inconsistent", 2, 2, {1, 1, 1, 1}, {1, 3}, {1, 1}},
        {"diag(1, 0)", 2, 2, {1, 0, 0, 0}, {3, 5}, {3, 0}},
        {"zero matrix", 2, 2, {0, 0, 0, 0}, {3, 5}, {0, 0}},
        {"regular square", 2, 2, {2, 1, 1, 3}, {3, 4}, {1, 1}},
        {"tall", 2, 1, {1, 1}, {1, 3}, {2}},
        {"wide", 1, 2, {1, 1}, {2}, {1, 1}},
        {"tall rank-deficient", 3, 2, {1, 1, 1, 1, 1, 1}, {1, 2, 3}, {1, 1}},
        {"wide rank-deficient", 2, 3, {1, 2, 2, 2, 4, 4}, {9, 18}, {1, 2, 2}},
        // Line fit y = c0 + c1 t through (0, 1), (1, 3), (2, 4), (3, 4): c0 = 1.5, c1 = 1.
        {"line fit", 4, 2, {1, 0, 1, 1, 1, 2, 1, 3}, {1, 3, 4, 4}, {1.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NmMatrix a = fromRows(c.rows, c.cols, c.a);
        NmVector b = vec(c.b);
        a.force(b, 1e-12);
        expectNear(b, c.x, 1e-12);
        if (c.rows != c.cols) {
            EXPECT_TRUE(same(a, fromRows(c.rows, c.cols, c.a)));
        }
    }
}

// Over-determined random systems: the solution is that of the normal equations A^T A x = A^T b
// (solved here by Cholesky), and the residual is orthogonal to every column.
TEST(NmMatrixForceTest, OverdeterminedMatchesNormalEquations) {
    std::mt19937 rng(4242u);
    for (int cols = 1; cols <= 8; ++cols)
        for (int extra : {1, 3, 10}) {
            const int rows = cols + extra;
            SCOPED_TRACE(rows * 100 + cols);
            const NmMatrix a = randomMatrix(rows, cols, rng);
            const NmVector b = randomVector(rows, rng, 5.0);
            NmMatrix normal = transpose(a) * a;
            NmVector xn = a.transposeTimes(b);
            ASSERT_EQ(normal.symmetricLU(xn, 1e-14), 0);
            NmMatrix m(a);
            NmVector x(b);
            m.force(x, 1e-12);
            ASSERT_EQ(x.dim(), cols);
            for (int j = 0; j < cols; ++j)
                EXPECT_NEAR(x[j], xn[j], 1e-10 * (1.0 + maxAbs(xn)));
            NmVector r = a * x;
            r -= b;
            const NmVector atr = a.transposeTimes(r);
            EXPECT_LT(maxAbs(atr), 1e-10 * (1.0 + maxAbs(b)) * rows);
        }
}

// Under-determined systems: A x = b holds and x lies in the row space (the minimum-norm
// solution). Square regular systems agree with the LU solve.
TEST(NmMatrixForceTest, UnderdeterminedAndSquare) {
    std::mt19937 rng(99u);
    for (int rows = 1; rows <= 6; ++rows) {
        const int cols = rows + 2;
        const NmMatrix a = randomMatrix(rows, cols, rng);
        const NmVector b = randomVector(rows, rng, 5.0);
        NmMatrix m(a);
        NmVector x(b);
        m.force(x, 1e-12);
        ASSERT_EQ(x.dim(), cols);
        NmVector r = a * x;
        r -= b;
        EXPECT_LT(maxAbs(r), 1e-10 * (1.0 + maxAbs(b)));
        // x = A^T y for the y that solves A A^T y = b.
        NmMatrix g = a * transpose(a);
        NmVector y(b);
        ASSERT_EQ(g.solve(y, 1e-14), 1);
        const NmVector ref = a.transposeTimes(y);
        for (int j = 0; j < cols; ++j)
            EXPECT_NEAR(x[j], ref[j], 1e-10 * (1.0 + maxAbs(ref)));
    }
    for (int n = 1; n <= 10; ++n) {
        NmMatrix a = randomMatrix(n, n, rng);
        for (int i = 0; i < n; ++i)
            a(i, i) += 4.0;
        const NmVector b = randomVector(n, rng, 5.0);
        NmMatrix m1(a), m2(a);
        NmVector x1(b), x2(b);
        m1.force(x1, 1e-12);
        ASSERT_EQ(m2.solve(x2, 1e-12), 1);
        EXPECT_TRUE(same(x1, x2));
    }
    // A singular square system of order 5 (rank 3): the fallback gives the minimum-norm least
    // squares solution, orthogonal to the null space and with A^T (A x - b) = 0.
    NmMatrix u = randomMatrix(5, 3, rng), v = randomMatrix(3, 5, rng);
    const NmMatrix s = u * v;
    const NmVector b = randomVector(5, rng, 5.0);
    NmMatrix m(s);
    NmVector x(b);
    m.force(x, 1e-12);
    ASSERT_EQ(x.dim(), 5);
    NmVector r = s * x;
    r -= b;
    EXPECT_LT(maxAbs(s.transposeTimes(r)), 1e-9);
    // x is in the row space of s, that of v: x = v^T w for the least-squares w.
    NmMatrix vt = transpose(v);
    NmVector w(x);
    ASSERT_EQ(vt.solve(w, 1e-14), 1);
    NmVector back = vt * w;
    back -= x;
    EXPECT_LT(maxAbs(back), 1e-9);
}

TEST(NmMatrixForceTest, BadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // b of the wrong size, empty matrices: nothing changes.
    NmMatrix a = fromRows(2, 2, {2, 1, 1, 3});
    NmVector b = vec({1, 2, 3});
    a.force(b, 1e-12);
    EXPECT_TRUE(same(b, vec({1, 2, 3})));
    EXPECT_TRUE(same(a, fromRows(2, 2, {2, 1, 1, 3})));
    NmMatrix empty;
    NmVector none;
    empty.force(none, 1e-12);
    EXPECT_EQ(none.dim(), 0);
    NmMatrix negative(-1, 2);
    negative.force(none, 1e-12);
    EXPECT_EQ(none.dim(), 0);
    // NaN entries end (the LU fails, the eigen iteration is capped) with a vector of the
    // solution's size.
    for (int at = 0; at < 4; ++at) {
        NmMatrix m = fromRows(2, 2, {2, 1, 1, 3});
        m(at / 2, at % 2) = nan;
        NmVector x = vec({1, 1});
        m.force(x, 1e-12);
        EXPECT_EQ(x.dim(), 2);
        NmMatrix t = fromRows(3, 2, {1, 0, 0, 1, 1, 1});
        t(at % 3, at / 3) = nan;
        NmVector y = vec({1, 2, 3});
        t.force(y, 1e-12);
        EXPECT_EQ(y.dim(), 2);
    }
    // A zero tolerance does not divide by a zero eigenvalue.
    NmMatrix z = fromRows(2, 2, {1, 0, 0, 0});
    NmVector bz = vec({3, 5});
    z.force(bz, 0.0);
    EXPECT_EQ(bz[0], 3.0);
    EXPECT_EQ(bz[1], 0.0);
    // A tolerance that is negative or not a number would drop every eigenvalue or none: the
    // solve is refused, and b and the matrix stay as they were, in every shape.
    for (double tol : {-1.0, -1e-12, nan}) {
        const NmMatrix shapes[] = {fromRows(2, 2, {1, 0, 0, 0}), fromRows(2, 2, {2, 1, 1, 3}),
                                   fromRows(3, 2, {1, 0, 0, 1, 1, 1}),
                                   fromRows(2, 3, {1, 0, 1, 0, 1, 1})};
        for (const NmMatrix& shape : shapes) {
            NmMatrix m(shape);
            NmVector x = shape.rowDim() == 2 ? vec({3, 5}) : vec({3, 5, 7});
            const NmVector before(x);
            m.force(x, tol);
            EXPECT_TRUE(same(x, before)) << tol;
            EXPECT_TRUE(same(m, shape)) << tol;
        }
    }
}

// Entries near either end of the double range: the normal matrices and the eigenvalues the
// fallback judges would overflow (or underflow to zero), giving a zero solution, unless the
// products are formed of the matrix scaled by a power of two. The answers are the closed forms
// of the minimum-norm least-squares solutions, each scaled with the matrix.
TEST(NmMatrixForceTest, EntriesAnywhereInTheDoubleRange) {
    struct Case {
        const char* name;
        int rows, cols;
        double entry; // every entry is entry times the pattern
        std::initializer_list<double> pattern, b, x;
        double tol;
    };
    // The all-ones 4 x 4 matrix J has the pseudo-inverse J / 16, so J x = (1, 2, 3, 4) gives
    // x = (10 / 16) (1, 1, 1, 1) divided by the entry. A 2 x 1 column of ones with b = (1, 3)
    // has x = 2; a 1 x 2 row of ones with b = 4 has x = (2, 2). The 3 x 2 system
    // ((1, 0), (0, 1), (1, 1)) x = (1, 2, 3) has the normal equations ((2, 1), (1, 2)) x =
    // (4, 5), so x = (1, 2).
    const Case cases[] = {
        {"singular 4 x 4, huge",
         4,
         4,
         1e300,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1, 2, 3, 4},
         {0.625, 0.625, 0.625, 0.625},
         1e-12},
        {"column, huge", 2, 1, 1e300, {1, 1}, {1, 3}, {2}, 1e-12},
        {"row, huge", 1, 2, 1e300, {1, 1}, {4}, {2, 2}, 1e-12},
        {"tall, huge", 3, 2, 1e200, {1, 0, 0, 1, 1, 1}, {1, 2, 3}, {1, 2}, 1e-12},
        {"tall, tiny", 3, 2, 1e-200, {1, 0, 0, 1, 1, 1}, {1, 2, 3}, {1, 2}, 0.0},
        {"wide, huge", 2, 3, 1e250, {1, 0, 1, 0, 1, 1}, {2, 3}, {1.0 / 3, 4.0 / 3, 5.0 / 3}, 1e-12},
    };
    for (const Case& c : cases) {
        NmMatrix m(c.rows, c.cols);
        int k = 0;
        for (double v : c.pattern) {
            m(k / c.cols, k % c.cols) = v * c.entry;
            ++k;
        }
        NmVector x = vec(c.b);
        m.force(x, c.tol);
        ASSERT_EQ(x.dim(), static_cast<int>(c.x.size())) << c.name;
        int i = 0;
        for (double want : c.x) {
            EXPECT_NEAR(x[i] * c.entry, want, 1e-12 * want) << c.name << ", element " << i;
            ++i;
        }
    }
    // A tolerance still drops what it drops: the eigenvalue 16e-600 of the tiny matrix's
    // normal matrix is below 1e-12, so the minimum-norm solution is zero.
    NmMatrix tiny(4, 4);
    for (int k = 0; k < 16; ++k)
        tiny(k / 4, k % 4) = 1e-300;
    NmVector x = vec({1, 2, 3, 4});
    tiny.force(x, 1e-12);
    EXPECT_TRUE(same(x, vec({0, 0, 0, 0})));
}

// Every block comes back, and a refused allocation leaves b (and the matrix) as they were.
TEST(NmMatrixForceTest, RefusedAllocations) {
    std::mt19937 rng(5u);
    struct Shape {
        int rows, cols;
        bool singular;
    };
    for (Shape sh : {Shape{6, 6, true}, Shape{6, 6, false}, Shape{7, 5, false}, Shape{3, 6, false},
                     Shape{2, 2, true}, Shape{6, 2, true}}) {
        SCOPED_TRACE(sh.rows * 100 + sh.cols);
        NmMatrix a0 = randomMatrix(sh.rows, sh.cols, rng);
        if (sh.singular)
            for (int i = 0; i < sh.rows; ++i)
                a0(i, sh.cols - 1) = a0(i, 0); // two equal columns
        const NmVector b0 = randomVector(sh.rows, rng, 5.0);
        NmMatrix ref(a0);
        NmVector xRef(b0);
        ref.force(xRef, 1e-12);
        ASSERT_EQ(xRef.dim(), sh.cols);
        EXPECT_GT(zutest::forEachAllocationFailure([&] {
                      NmMatrix a(a0);
                      NmVector b(b0);
                      if (a.rowDim() != sh.rows || b.dim() != sh.rows)
                          return;
                      a.force(b, 1e-12);
                      if (same(b, b0)) {
                          EXPECT_TRUE(same(a, a0));
                      } else {
                          EXPECT_TRUE(same(b, xRef));
                      }
                  }),
                  0);
    }
}
