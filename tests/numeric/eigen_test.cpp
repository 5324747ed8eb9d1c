/*
 * Exercises `eigensystem`, which decomposes a symmetric matrix in place: on success it returns 1,
 * leaves the eigenvectors in the columns of the matrix and puts the eigenvalues in the vector
 * argument. Most inputs are built backwards from a chosen spectrum, by conjugating a diagonal with
 * an orthogonal matrix, so the right answer is known beforehand. Because the call overwrites its
 * matrix, a test that checks residuals keeps an untouched copy of the input. Eigenvalues come back
 * unsorted, so spectra are sorted before they are compared, while vectors are checked against
 * their own value by index.
 */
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
using zutest::sorted;

namespace {

// An orthogonal matrix: a product of plane rotations through every pair of coordinates.
NmMatrix rotation(int n, double seedAngle) {
    // The floating-point second argument selects the scaled identity; two integers, as for r
    // below, give rows and columns instead. Order 1 has no pairs, so the identity itself is
    // returned.
    NmMatrix q(n, 1.0);
    double angle = seedAngle;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            NmMatrix r(n, n);
            r.reset(i, j, std::cos(angle), std::sin(angle));
            q = q * r;
            // Each pair gets its own angle, so a seed of 0 still mixes coordinates from order 3
            // on: the angles are then 0, 0.37 and 0.74.
            angle += 0.37;
        }
    return q;
}

// Q diag(values) Q^T.
NmMatrix withSpectrum(const NmMatrix& q, const std::vector<double>& values) {
    // The values need at least as many entries as q has rows, since the sum below indexes them by
    // column.
    const int n = q.rowDim();
    NmMatrix a(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            for (int k = 0; k < n; ++k)
                s += q(i, k) * values[k] * q(j, k);
            // The entries (i, j) and (j, i) multiply the same factors in a different order, so the
            // result is symmetric only up to rounding.
            a(i, j) = s;
        }
    return a;
}

// Checks A v_k = lambda_k v_k and V^T V = I for the decomposition of a (vectors in the columns
// of v), relative to the size of a.
void expectEigenpairs(const NmMatrix& a, const NmMatrix& v, const NmVector& values, double tol) {
    const int n = a.rowDim();
    // Starting at 1 keeps the tolerance from shrinking to nothing for a zero or very small matrix.
    double scale = 1.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            scale = std::fmax(scale, std::fabs(a(i, j)));
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
            double av = 0;
            for (int j = 0; j < n; ++j)
                av += a(i, j) * v(j, k);
            // The residual grows with the entries of a, so its bound is scaled; the dot products
            // below belong to unit vectors and use the plain tolerance.
            EXPECT_NEAR(av, values[k] * v(i, k), tol * scale) << "pair " << k << " row " << i;
        }
        for (int l = 0; l < n; ++l) {
            double dot = 0;
            for (int i = 0; i < n; ++i)
                dot += v(i, k) * v(i, l);
            EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, tol) << k << " . " << l;
        }
    }
}

} // namespace

TEST(NmMatrixEigenTest, SmallCasesInTheirOrder) {
    const double r = 1.0 / std::sqrt(2.0);
    // The eigenvectors are (r, -r) for 1 and (r, r) for 3. The checks pin the order of the values
    // and also the signs of the vectors, which the eigenvalue equation alone leaves open.
    NmMatrix a = fromRows(2, {2, 1, 1, 2});
    NmVector values;
    ASSERT_EQ(a.eigensystem(values), 1);
    ASSERT_EQ(values.dim(), 2);
    EXPECT_NEAR(values[0], 1.0, 1e-14);
    EXPECT_NEAR(values[1], 3.0, 1e-14);
    EXPECT_NEAR(a(0, 0), r, 1e-14);
    EXPECT_NEAR(a(1, 0), -r, 1e-14);
    EXPECT_NEAR(a(0, 1), r, 1e-14);
    EXPECT_NEAR(a(1, 1), r, 1e-14);

    NmMatrix d = fromRows(3, {3, 0, 0, 0, 1, 0, 0, 0, 2});
    NmVector dv(7); // a vector of another size is reset
    ASSERT_EQ(d.eigensystem(dv), 1);
    ASSERT_EQ(dv.dim(), 3);
    // A diagonal input must come back exactly, with its values in diagonal order 3, 1, 2 rather
    // than ascending, and with the identity as its vectors.
    EXPECT_EQ(dv[0], 3.0);
    EXPECT_EQ(dv[1], 1.0);
    EXPECT_EQ(dv[2], 2.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(d(i, j), i == j ? 1.0 : 0.0);

    NmMatrix one = fromRows(1, {5});
    NmVector ov;
    ASSERT_EQ(one.eigensystem(ov), 1);
    EXPECT_EQ(ov[0], 5.0);
    EXPECT_EQ(one(0, 0), 1.0);

    // The tridiagonal ((4, 1, 0), (1, 3, 1), (0, 1, 2)) has the spectrum 3 - sqrt 3, 3, 3 + sqrt 3.
    const NmMatrix t = fromRows(3, {4, 1, 0, 1, 3, 1, 0, 1, 2});
    // The decomposition destroys tv, while t stays intact for the residual check.
    NmMatrix tv(t);
    NmVector tval;
    ASSERT_EQ(tv.eigensystem(tval), 1);
    std::vector<double> s = sorted(tval);
    EXPECT_NEAR(s[0], 3.0 - std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(s[1], 3.0, 1e-14);
    EXPECT_NEAR(s[2], 3.0 + std::sqrt(3.0), 1e-14);
    expectEigenpairs(t, tv, tval, 1e-14);
}

// Rotated diagonals with distinct and with repeated eigenvalues, at several orders and scales:
// the spectrum comes back within 1e-10 and the vectors are orthonormal eigenvectors.
TEST(NmMatrixEigenTest, KnownSpectra) {
    struct Case {
        const char* name;
        std::vector<double> spectrum;
    };
    const Case cases[] = {
        {"distinct 3", {-2.0, 0.5, 7.0}},
        {"distinct 4", {1.0, 2.0, 3.0, 4.0}},
        {"double", {2.0, 2.0, 5.0}},
        {"triple of 4", {-1.0, 3.0, 3.0, 3.0}},
        {"all equal", {4.0, 4.0, 4.0, 4.0, 4.0}},
        {"with zeros", {0.0, 0.0, 1.0, -1.0, 6.0, 2.5}},
        {"wide range", {1e-6, 1.0, 1e3, 1e6, -1e4, 0.25, 8.0}},
        {"zero matrix", {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.spectrum.size());
        // The same spectrum is hidden behind three different bases, so a result cannot depend on
        // one lucky orientation.
        for (double angle : {0.0, 0.3, 1.1}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(angle);
            const NmMatrix a = withSpectrum(rotation(n, angle), c.spectrum);
            NmMatrix v(a);
            NmVector values;
            ASSERT_EQ(v.eigensystem(values), 1);
            std::vector<double> got = sorted(values), want = c.spectrum;
            std::sort(want.begin(), want.end());
            // Errors are measured against the largest eigenvalue. In the wide range case that is
            // 1e6, so each value, even the one of 1e-6, is held to an absolute error of 1e-4.
            double scale = 1.0;
            for (double x : want)
                scale = std::fmax(scale, std::fabs(x));
            for (int k = 0; k < n; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-10 * scale);
            expectEigenpairs(a, v, values, 1e-10);
        }
    }
}

// Random symmetric matrices of orders 1 to 20: eigenpairs, orthonormality and the trace.
TEST(NmMatrixEigenTest, RandomSymmetricMatrices) {
    // The fixed seed makes every run see the same matrices.
    std::mt19937 rng(31u);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        NmMatrix a(n, n);
        // Each draw is stored on both sides of the diagonal, which makes the matrix exactly
        // symmetric.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                a(i, j) = a(j, i) = u(rng);
        NmMatrix v(a);
        NmVector values;
        ASSERT_EQ(v.eigensystem(values), 1);
        expectEigenpairs(a, v, values, 1e-12);
        double trace = 0, sum = 0;
        for (int i = 0; i < n; ++i) {
            trace += a(i, i);
            sum += values[i];
        }
        // The eigenvalues must add up to the trace. Entries are at most 5 in size, so the trace is
        // at most 5n and the bound is relative to that; at n = 20 it is 1e-10.
        EXPECT_NEAR(sum, trace, 1e-12 * n * 5.0);
    }
}

TEST(NmMatrixEigenTest, OnlyTheLowerTriangleIsRead) {
    const NmMatrix a = withSpectrum(rotation(4, 0.2), {1.0, -2.0, 3.0, 9.0});
    NmMatrix clean(a), dirty(a);
    // The planted values run from 2000 at (0, 1) to 8000 at (2, 3), far above the spectrum, so
    // reading even one of them would show in the result.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            dirty(i, j) = 1e3 * (i + 2 * j);
    NmVector cv, dv;
    ASSERT_EQ(clean.eigensystem(cv), 1);
    ASSERT_EQ(dirty.eigensystem(dv), 1);
    for (int k = 0; k < 4; ++k) {
        // Equality is exact because both runs must do the same arithmetic on the same lower
        // triangle.
        EXPECT_EQ(cv[k], dv[k]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(clean(i, k), dirty(i, k));
    }
}

// NaN or infinite entries end within the iteration cap and report failure; empty and
// non-square matrices have defined answers.
TEST(NmMatrixEigenTest, BadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf}) {
        for (int n = 1; n <= 5; ++n)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j <= i; ++j) {
                    // The trace number packs the order and the position: 321 means order 3, row 2,
                    // column 1.
                    SCOPED_TRACE(n * 100 + i * 10 + j);
                    // With all eigenvalues equal to 2 the matrix is twice the identity up to
                    // rounding, so the planted entry is the only cause of failure.
                    NmMatrix a = withSpectrum(rotation(n, 0.4), std::vector<double>(n, 2.0));
                    a(i, j) = a(j, i) = bad;
                    NmVector values;
                    EXPECT_EQ(a.eigensystem(values), 0);
                }
    }
    // The empty matrix counts as a success and shrinks the vector to no entries; the non-square
    // one fails and leaves the vector as it was.
    NmMatrix empty;
    NmVector values(3);
    EXPECT_EQ(empty.eigensystem(values), 1);
    EXPECT_EQ(values.dim(), 0);
    NmMatrix wide(2, 3);
    NmVector w(2, 7.0);
    EXPECT_EQ(wide.eigensystem(w), 0);
    EXPECT_EQ(w[0], 7.0);
}

// Orders up to 4 decompose without a single allocation; larger ones give every block back and,
// when one is refused, report failure with the matrix and the values untouched.
TEST(NmMatrixEigenTest, Allocations) {
    NmMatrix a = withSpectrum(rotation(3, 0.5), {1.0, 2.0, 4.0});
    // The vector already has the right size and is created before the hooks, so only allocations
    // of the decomposition could be counted.
    NmVector values(3);
    {
        zutest::CountingHooks hooks;
        EXPECT_EQ(a.eigensystem(values), 1);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    const NmMatrix a6 = withSpectrum(rotation(6, 0.5), {1, 2, 3, 4, 5, 6});
    NmMatrix ref(a6);
    NmVector refValues;
    // The reference is computed with no allocation refused; a run that succeeds must match it bit
    // for bit.
    ASSERT_EQ(ref.eigensystem(refValues), 1);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmMatrix m(a6);
                  NmVector v(2, 9.0);
                  // The copy of a6 may itself be the refused allocation. The matrix then lacks its
                  // six rows and there is nothing to decompose.
                  if (m.rowDim() != 6)
                      return;
                  if (m.eigensystem(v) == 1) {
                      ASSERT_EQ(v.dim(), 6);
                      for (int k = 0; k < 6; ++k)
                          EXPECT_EQ(v[k], refValues[k]);
                  } else {
                      // Size 2 and the value 9 differ from anything a successful call would leave,
                      // so a partly written result would be noticed.
                      EXPECT_EQ(v.dim(), 2);
                      EXPECT_EQ(v[1], 9.0);
                      for (int i = 0; i < 6; ++i)
                          for (int j = 0; j < 6; ++j)
                              EXPECT_EQ(m(i, j), a6(i, j));
                  }
              }),
              0);
}
