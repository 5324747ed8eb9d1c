#include <cfloat>
#include <cmath>

#include "NmMatrix.h"
#include "numeric/NmMatrixLU.h"

// The decompositions and substitutions work on the matrix's row-major array. Every sum keeps the
// order of a single accumulator (the entry first, then each product subtracted in ascending
// index), so the factors and solutions are the same to the last bit as one row at a time would
// give; the kernels only run several independent sums side by side, over contiguous copies of
// the column being eliminated.

namespace {

// A pivot is divided by: zero, infinity and NaN must fail even when the caller's tolerance is
// zero or negative (a zero pivot would also leave the pivot row undefined).
inline bool usablePivot(double magnitude) {
    return magnitude > 0.0 && magnitude <= DBL_MAX;
}

// The row-test magnitude of a row; NaN entries are passed over, so a row of NaNs counts as zero.
double largestInRow(const double* row, int n) {
    double big = 0.0;
    for (int k = 0; k < n; ++k) {
        const double v = std::fabs(row[k]);
        if (v > big)
            big = v;
    }
    return big;
}

void swapRows(double* a, int n, int p, int j) {
    double* rp = a + p * n;
    double* rj = a + j * n;
    for (int k = 0; k < n; ++k) {
        const double t = rp[k];
        rp[k] = rj[k];
        rj[k] = t;
    }
}

// Rows of the column elimination up to the pivot: for i < j, c[i] = c[i] - sum over k < i of
// (i, k) c[k], divided by (i, i) when kDivide (the Crout form's unit upper factor). c is column j
// (stride cs); a row's sum needs the rows above it, so four rows share the products below their
// block and then finish the triangle within it.
template <bool kDivide> void eliminateAbove(const double* a, int n, int j, double* c, int cs) {
    int i = 0;
    for (; i + 4 <= j; i += 4) {
        const double* r0 = a + i * n;
        const double* r1 = r0 + n;
        const double* r2 = r1 + n;
        const double* r3 = r2 + n;
        double s0 = c[i * cs], s1 = c[(i + 1) * cs], s2 = c[(i + 2) * cs], s3 = c[(i + 3) * cs];
        for (int k = 0; k < i; ++k) {
            const double ck = c[k * cs];
            s0 -= r0[k] * ck;
            s1 -= r1[k] * ck;
            s2 -= r2[k] * ck;
            s3 -= r3[k] * ck;
        }
        if (kDivide)
            s0 = s0 / r0[i];
        s1 -= r1[i] * s0;
        s2 -= r2[i] * s0;
        s3 -= r3[i] * s0;
        if (kDivide)
            s1 = s1 / r1[i + 1];
        s2 -= r2[i + 1] * s1;
        s3 -= r3[i + 1] * s1;
        if (kDivide)
            s2 = s2 / r2[i + 2];
        s3 -= r3[i + 2] * s2;
        if (kDivide)
            s3 = s3 / r3[i + 3];
        c[i * cs] = s0;
        c[(i + 1) * cs] = s1;
        c[(i + 2) * cs] = s2;
        c[(i + 3) * cs] = s3;
    }
    for (; i < j; ++i) {
        const double* r = a + i * n;
        double s = c[i * cs];
        for (int k = 0; k < i; ++k)
            s -= r[k] * c[k * cs];
        c[i * cs] = kDivide ? s / r[i] : s;
    }
}

// Rows from the pivot down: c[i] = c[i] - sum over k < j of (i, k) c[k]; the rows are
// independent, four at a time.
void eliminateBelow(const double* a, int n, int j, double* c, int cs) {
    int i = j;
    for (; i + 4 <= n; i += 4) {
        const double* r0 = a + i * n;
        const double* r1 = r0 + n;
        const double* r2 = r1 + n;
        const double* r3 = r2 + n;
        double s0 = c[i * cs], s1 = c[(i + 1) * cs], s2 = c[(i + 2) * cs], s3 = c[(i + 3) * cs];
        for (int k = 0; k < j; ++k) {
            const double ck = c[k * cs];
            s0 -= r0[k] * ck;
            s1 -= r1[k] * ck;
            s2 -= r2[k] * ck;
            s3 -= r3[k] * ck;
        }
        c[i * cs] = s0;
        c[(i + 1) * cs] = s1;
        c[(i + 2) * cs] = s2;
        c[(i + 3) * cs] = s3;
    }
    for (; i < n; ++i) {
        const double* r = a + i * n;
        double s = c[i * cs];
        for (int k = 0; k < j; ++k)
            s -= r[k] * c[k * cs];
        c[i * cs] = s;
    }
}

// Columns up to this order are eliminated through a contiguous copy on the stack; larger ones
// in place, without a work array.
const int kStackColumn = 256;

// Two doubles that the arithmetic treats lane by lane, each lane rounded as a lone double is: the
// sums of two columns advance together in one instruction.
typedef double ZuiPair __attribute__((vector_size(16), may_alias));

// Columns eliminated together by croutGroup.
const int kGroup = 4;

// Crout elimination of the columns j0 .. j0 + 3 together (n at most kStackColumn). Their sums
// over the rows and columns that the earlier columns finished are formed side by side, in w
// (row k of the four columns at w[4 k .. 4 k + 3]); the rest of each column then runs alone, in
// order, exactly as croutColumns does: every sum subtracts its products in ascending index, an
// interchange of rows also exchanges the partial sums of the columns still to come, and a column
// is written back only when its turn is done, so a failure leaves the same state.
bool croutGroup(double* a, int n, int j0, int* perm, double tol) {
    alignas(16) double w[kGroup * kStackColumn];
    for (int k = 0; k < n; ++k)
        for (int g = 0; g < kGroup; ++g)
            w[kGroup * k + g] = a[k * n + j0 + g];
    ZuiPair* v = reinterpret_cast<ZuiPair*>(w);
    // Rows above the group: their upper entries, divided by the row's pivot.
    for (int i = 0; i < j0; ++i) {
        const double* r = a + i * n;
        ZuiPair s0 = v[2 * i], s1 = v[2 * i + 1];
        for (int k = 0; k < i; ++k) {
            const ZuiPair rk = {r[k], r[k]};
            s0 -= rk * v[2 * k];
            s1 -= rk * v[2 * k + 1];
        }
        const ZuiPair d = {r[i], r[i]};
        v[2 * i] = s0 / d;
        v[2 * i + 1] = s1 / d;
    }
    // Rows from the group down: their sums over the finished columns.
    if (j0 > 0) {
        for (int i = j0; i < n; ++i) {
            const double* r = a + i * n;
            ZuiPair s0 = v[2 * i], s1 = v[2 * i + 1];
            for (int k = 0; k < j0; ++k) {
                const ZuiPair rk = {r[k], r[k]};
                s0 -= rk * v[2 * k];
                s1 -= rk * v[2 * k + 1];
            }
            v[2 * i] = s0;
            v[2 * i + 1] = s1;
        }
    }
    for (int g = 0; g < kGroup; ++g) {
        const int j = j0 + g;
        double* c = w + g;
        // The products with the group's own finished columns, for the rows of the group above
        // j and then for the rows from j down.
        for (int i = j0; i < j; ++i) {
            const double* r = a + i * n;
            double s = c[kGroup * i];
            for (int k = j0; k < i; ++k)
                s -= r[k] * c[kGroup * k];
            c[kGroup * i] = s / r[i];
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            const double* r = a + i * n;
            double s = c[kGroup * i];
            for (int k = j0; k < j; ++k)
                s -= r[k] * c[kGroup * k];
            c[kGroup * i] = s;
            if (std::fabs(s) > best) {
                best = std::fabs(s);
                p = i;
            }
        }
        for (int k = 0; k < n; ++k)
            a[k * n + j] = c[kGroup * k];
        if (tol > best || !usablePivot(best))
            return false;
        perm[j] = p;
        if (p > j) {
            swapRows(a, n, p, j);
            for (int h = g + 1; h < kGroup; ++h) {
                const double t = w[kGroup * p + h];
                w[kGroup * p + h] = w[kGroup * j + h];
                w[kGroup * j + h] = t;
            }
        }
    }
    return true;
}

// Crout elimination of every column with partial pivoting: the pivot of column j is the first
// row with the strictly largest magnitude, perm[j] receives it. A column whose largest candidate
// is below tol, or not usable at all, stops it (that column written, perm from j on untouched).
bool croutColumns(double* a, int n, int* perm, double tol) {
    double work[kStackColumn];
    const bool copy = n <= kStackColumn;
    const int cs = copy ? 1 : n;
    int j = 0;
    // Whole groups of columns first, while the matrix fits the group's buffer.
    if (copy)
        for (; j + kGroup <= n; j += kGroup)
            if (!croutGroup(a, n, j, perm, tol))
                return false;
    for (; j < n; ++j) {
        double* c = copy ? work : a + j;
        if (copy)
            for (int k = 0; k < n; ++k)
                c[k] = a[k * n + j];
        if (copy) {
            eliminateAbove<true>(a, n, j, c, 1);
            eliminateBelow(a, n, j, c, 1);
        } else {
            eliminateAbove<true>(a, n, j, c, cs);
            eliminateBelow(a, n, j, c, cs);
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            const double v = std::fabs(c[i * cs]);
            if (v > best) {
                best = v;
                p = i;
            }
        }
        if (copy)
            for (int k = 0; k < n; ++k)
                a[k * n + j] = c[k];
        if (tol > best || !usablePivot(best))
            return false;
        perm[j] = p;
        if (p > j)
            swapRows(a, n, p, j);
    }
    return true;
}

// Doolittle elimination with implicit row scaling (scale[i] = 1 / the largest magnitude of row
// i, already set): the pivot of column j is the last row with the largest scaled magnitude; the
// entries below it are multiplied by its reciprocal. false when a pivot is below tol or not
// usable; sign is negated at each interchange.
bool doolittleColumns(double* a, int n, int* perm, double* scale, double& sign, double tol) {
    double work[kStackColumn];
    const bool copy = n <= kStackColumn;
    const int cs = copy ? 1 : n;
    for (int j = 0; j < n; ++j) {
        double* c = copy ? work : a + j;
        if (copy)
            for (int k = 0; k < n; ++k)
                c[k] = a[k * n + j];
        if (copy) {
            eliminateAbove<false>(a, n, j, c, 1);
            eliminateBelow(a, n, j, c, 1);
        } else {
            eliminateAbove<false>(a, n, j, c, cs);
            eliminateBelow(a, n, j, c, cs);
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            const double v = scale[i] * std::fabs(c[i * cs]);
            if (v >= best) {
                best = v;
                p = i;
            }
        }
        if (copy)
            for (int k = 0; k < n; ++k)
                a[k * n + j] = c[k];
        if (p != j) {
            swapRows(a, n, p, j);
            sign = -sign;
            scale[p] = scale[j];
        }
        perm[j] = p;
        const double pivot = std::fabs(a[j * n + j]);
        if (tol > pivot || !usablePivot(pivot))
            return false;
        if (j != n - 1) {
            const double inv = 1.0 / a[j * n + j];
            for (int i = j + 1; i < n; ++i)
                a[i * n + j] *= inv;
        }
    }
    return true;
}

// The row scales of the Doolittle form; false when a row's largest magnitude is below tol or not
// usable (nothing written to the matrix).
bool rowScales(const double* a, int n, double* scale, double tol) {
    for (int i = 0; i < n; ++i) {
        const double big = largestInRow(a + i * n, n);
        if (tol > big || !usablePivot(big))
            return false;
        scale[i] = 1.0 / big;
    }
    return true;
}

// Applies the interchanges to b in their order while substituting forward. With skipZeros the
// sums start at the first row with a non-zero right-hand side: the solution is zero above it.
// unitLower: the lower factor has a unit diagonal that is not stored. Once the first row is
// known, four rows whose interchanges stay at or below them share the products left of their
// block (their interchanges then touch nothing the block reads or writes before its turn).
void forward(const double* a, int n, const int* perm, double* b, bool skipZeros, bool unitLower) {
    int first = skipZeros ? -1 : 0;
    int i = 0;
    for (; first < 0 && i < n; ++i) {
        const double s = b[perm[i]];
        b[perm[i]] = b[i];
        if (s != 0.0)
            first = i;
        b[i] = unitLower ? s : s / a[i * n + i];
    }
    for (; i + 4 <= n && perm[i] >= i && perm[i + 1] >= i + 1 && perm[i + 2] >= i + 2 &&
           perm[i + 3] >= i + 3;
         i += 4) {
        const double* r0 = a + i * n;
        const double* r1 = r0 + n;
        const double* r2 = r1 + n;
        const double* r3 = r2 + n;
        double s[4];
        for (int r = 0; r < 4; ++r) {
            s[r] = b[perm[i + r]];
            b[perm[i + r]] = b[i + r];
        }
        double s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
        for (int k = first; k < i; ++k) {
            const double bk = b[k];
            s0 -= r0[k] * bk;
            s1 -= r1[k] * bk;
            s2 -= r2[k] * bk;
            s3 -= r3[k] * bk;
        }
        if (!unitLower)
            s0 = s0 / r0[i];
        s1 -= r1[i] * s0;
        s2 -= r2[i] * s0;
        s3 -= r3[i] * s0;
        if (!unitLower)
            s1 = s1 / r1[i + 1];
        s2 -= r2[i + 1] * s1;
        s3 -= r3[i + 1] * s1;
        if (!unitLower)
            s2 = s2 / r2[i + 2];
        s3 -= r3[i + 2] * s2;
        if (!unitLower)
            s3 = s3 / r3[i + 3];
        b[i] = s0;
        b[i + 1] = s1;
        b[i + 2] = s2;
        b[i + 3] = s3;
    }
    for (; i < n; ++i) {
        const double* r = a + i * n;
        double s = b[perm[i]];
        b[perm[i]] = b[i];
        for (int k = first; k < i; ++k)
            s -= r[k] * b[k];
        b[i] = unitLower ? s : s / r[i];
    }
}

void backward(const double* a, int n, double* b, bool unitUpper) {
    for (int i = n - 1; i >= 0; --i) {
        const double* r = a + i * n;
        double s = b[i];
        for (int k = i + 1; k < n; ++k)
            s -= r[k] * b[k];
        b[i] = unitUpper ? s : s / r[i];
    }
}

// The inverse from factors: column c of out (n x n, row-major, not the factors) solves for the
// unit vector e_c, through the same steps as forward and backward on that column alone. The
// columns are independent, so a group of them advances together, row by row: their sums and
// divisions overlap instead of waiting on one another. first[c] is the first row of column c
// with a non-zero right-hand side (when skipZeros).
void inverseFromFactors(const double* factors, int n, const int* perm, bool skipZeros,
                        bool doolittle, double* out) {
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            out[r * n + c] = r == c ? 1.0 : 0.0;
    const int kGroup = 64;
    int first[kGroup];
    for (int c0 = 0; c0 < n; c0 += kGroup) {
        const int c1 = c0 + kGroup < n ? c0 + kGroup : n;
        for (int c = c0; c < c1; ++c)
            first[c - c0] = skipZeros ? -1 : 0;
        for (int i = 0; i < n; ++i) {
            const double* r = factors + i * n;
            double* bi = out + i * n;
            double* bp = out + perm[i] * n;
            for (int c = c0; c < c1; ++c) {
                double s = bp[c];
                bp[c] = bi[c];
                int& f = first[c - c0];
                if (f >= 0) {
                    for (int k = f; k < i; ++k)
                        s -= r[k] * out[k * n + c];
                } else if (s != 0.0) {
                    f = i;
                }
                bi[c] = doolittle ? s : s / r[i];
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            const double* r = factors + i * n;
            double* bi = out + i * n;
            for (int c = c0; c < c1; ++c) {
                double s = bi[c];
                for (int k = i + 1; k < n; ++k)
                    s -= r[k] * out[k * n + c];
                bi[c] = doolittle ? s / r[i] : s;
            }
        }
    }
}

// Whether an upper triangular matrix passes as its own Doolittle factors: its diagonal passes the
// pivot test the decomposition would apply (diag(1, 1, 0, 1) must fail) and the rows it
// substitutes through are numbers.
bool upperTriangularFactors(const double* a, int n, int* perm, double tol) {
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        const double pivot = std::fabs(a[i * n + i]);
        if (tol > pivot || !usablePivot(pivot))
            return false;
        for (int k = i + 1; k < n; ++k)
            if (!std::isfinite(a[i * n + k]))
                return false;
    }
    return true;
}

bool isUpperTriangularArray(const double* a, int rows, int cols) {
    for (int i = 1; i < rows; ++i)
        for (int j = 0; j < i && j < cols; ++j)
            if (a[i * cols + j] != 0.0)
                return false;
    return true;
}

// The scaled inverse of the n x n matrix a into out: factors (a copy of a on entry) and perm are
// the decomposition's work arrays. false, out untouched, when a cannot be decomposed.
bool invertScaled(const double* a, int n, double* factors, int* perm, double* scale, double tol,
                  double* out) {
    if (isUpperTriangularArray(a, n, n)) {
        if (!upperTriangularFactors(a, n, perm, tol))
            return false;
    } else {
        for (int i = 0; i < n; ++i)
            perm[i] = -1;
        double sign = 1.0;
        if (!rowScales(factors, n, scale, tol) ||
            !doolittleColumns(factors, n, perm, scale, sign, tol))
            return false;
    }
    inverseFromFactors(factors, n, perm, true, true, out);
    return true;
}

bool isSquare(const NmMatrix& a) {
    return a.rowDim() == a.colDim() && a.rowDim() > 0;
}

// Whether a substitution may run: the sizes agree and perm names rows of the matrix (a perm
// left by a failed decomposition holds -1).
bool canSubstitute(const NmMatrix& a, const NmIntVec& perm, const NmVector& b) {
    const int n = a.rowDim();
    if (!isSquare(a) || b.dim() != n || perm.n != n || !perm.entries)
        return false;
    for (int i = 0; i < n; ++i)
        if (perm.entries[i] < 0 || perm.entries[i] >= n)
            return false;
    return true;
}

} // namespace

bool zuiInvertLUs4(double* a, double* factors, int* perm, double tol) {
    for (int k = 0; k < 16; ++k)
        factors[k] = a[k];
    double scale[4];
    return invertScaled(a, 4, factors, perm, scale, tol, a);
}

// ---------------------------------------------------------------------------------------------
// The operations

int NmMatrix::LUdecompose(NmIntVec& perm) {
    const int n = mRows;
    if (!isSquare(*this) || perm.n != n || !perm.entries)
        return 0;
    for (int i = 0; i < n; ++i)
        if (!(largestInRow(mEntries + i * n, n) > 1e-12))
            return 0;
    // No tolerance on the pivots, but a zero one is singular and is reported as such.
    return croutColumns(mEntries, n, perm.entries, 0.0) ? 1 : 0;
}

void NmMatrix::solveAfterLUdecompose(NmVector& b, const NmIntVec& perm) const {
    if (!canSubstitute(*this, perm, b))
        return;
    double* x = &b[0];
    forward(mEntries, mRows, perm.entries, x, true, false);
    backward(mEntries, mRows, x, true);
}

int NmMatrix::decomposeLU(NmIntVec& perm, double tol) {
    const int n = mRows;
    if (!isSquare(*this))
        return 0;
    perm.reset(n);
    if (perm.n != n)
        return 0;
    for (int i = 0; i < n; ++i)
        perm.entries[i] = -1;
    return croutColumns(mEntries, n, perm.entries, tol) ? 1 : 0;
}

void NmMatrix::solveLU(const NmIntVec& perm, NmVector& b) const {
    if (!canSubstitute(*this, perm, b))
        return;
    double* x = &b[0];
    forward(mEntries, mRows, perm.entries, x, false, false);
    backward(mEntries, mRows, x, true);
}

int NmMatrix::decomposeLUScaling(NmIntVec& perm, double& sign, double tol) {
    const int n = mRows;
    if (!isSquare(*this))
        return 0;
    NmVector scale(n);
    if (scale.dim() != n)
        return 0;
    perm.reset(n);
    if (perm.n != n)
        return 0;
    for (int i = 0; i < n; ++i)
        perm.entries[i] = -1;
    sign = 1.0;
    if (!rowScales(mEntries, n, &scale[0], tol))
        return 0;
    return doolittleColumns(mEntries, n, perm.entries, &scale[0], sign, tol) ? 1 : 0;
}

void NmMatrix::solveLUs(const NmIntVec& perm, NmVector& b) const {
    if (!canSubstitute(*this, perm, b))
        return;
    double* x = &b[0];
    forward(mEntries, mRows, perm.entries, x, true, true);
    backward(mEntries, mRows, x, false);
}

double NmMatrix::determinant(double tol) {
    if (!isSquare(*this))
        return 0.0;
    NmIntVec perm(mRows);
    if (!decomposeLU(perm, tol))
        return 0.0;
    double det = 1.0;
    for (int i = 0; i < mRows; ++i) {
        det *= (*this)(i, i);
        if (perm.entries[i] > i)
            det = -det;
    }
    return det;
}

NmMatrix& NmMatrix::invert(double tol) {
    if (!isSquare(*this))
        return *this;
    // Everything is taken before the first entry is written, so a refused allocation leaves the
    // matrix as it was.
    NmMatrix factors(*this);
    NmIntVec perm(mRows);
    if (factors.mRows != mRows || perm.n != mRows)
        return *this;
    if (!factors.decomposeLU(perm, tol))
        return *this;
    inverseFromFactors(factors.mEntries, mRows, perm.entries, false, false, mEntries);
    return *this;
}

NmMatrix& NmMatrix::invertLUs(double tol, bool& ok) {
    ok = false;
    if (!isSquare(*this))
        return *this;
    const int n = mRows;
    NmMatrix factors(*this);
    NmIntVec perm(n);
    NmVector scale(n);
    if (factors.mRows != n || perm.n != n || scale.dim() != n)
        return *this;
    ok = invertScaled(mEntries, n, factors.mEntries, perm.entries, &scale[0], tol, mEntries);
    return *this;
}

int NmMatrix::isUpperTriangular() const {
    return isUpperTriangularArray(mEntries, mRows, mCols) ? 1 : 0;
}

int NmMatrix::symmetricLU(NmVector& b, double tol) {
    const int n = b.dim();
    if (mRows != n || mCols != n)
        return 1;
    NmMatrix& a = *this;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            // (j, i) lies on or above the diagonal, which still holds the caller's values.
            double s = a(j, i);
            for (int k = 0; k < j; ++k)
                s -= a(j, k) * a(i, k);
            if (i == j) {
                // sqrt needs s > 0 even when tol is negative; NaN is not above tol either.
                if (!(s > tol) || !(s > 0.0))
                    return j + 1;
                a(j, j) = std::sqrt(s);
            } else {
                a(i, j) = s / a(j, j);
            }
        }
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= a(i, k) * b[k];
        b[i] = s / a(i, i);
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < n; ++k)
            s -= a(k, i) * b[k];
        b[i] = s / a(i, i);
    }
    return 0;
}

bool NmMatrix::gramOf(const NmMatrix& a, bool ofRows, NmMatrix& g) {
    const int n = ofRows ? a.mRows : a.mCols;
    const int len = ofRows ? a.mCols : a.mRows;
    g.reset(n, n);
    if (g.mRows != n || g.mCols != n)
        return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0.0;
            for (int k = 0; k < len; ++k)
                s += ofRows ? a(i, k) * a(j, k) : a(k, i) * a(k, j);
            g(i, j) = s;
            g(j, i) = s;
        }
    return true;
}

int NmMatrix::solve(NmVector& b, double tol) {
    if (mRows == 0 || mCols == 0 || b.dim() != mRows)
        return 0;
    if (mRows == mCols) {
        NmIntVec perm(mRows, -1);
        if (!decomposeLU(perm, tol))
            return 0;
        solveLU(perm, b);
        return 1;
    }
    // The non-square systems solve on a copy and assign b last, so that b is either the
    // solution or untouched.
    NmMatrix g;
    if (mRows < mCols) {
        NmVector y(b);
        if (y.dim() != mRows || !gramOf(*this, true, g) || !g.solve(y, tol))
            return 0;
        NmVector x = transposeTimes(y);
        if (x.dim() != mCols)
            return 0;
        b = x;
    } else {
        NmVector c = transposeTimes(b);
        if (c.dim() != mCols || !gramOf(*this, false, g) || !g.solve(c, tol))
            return 0;
        b = c;
    }
    return b.dim() == mCols ? 1 : 0;
}
