#include <cfloat>
#include <cmath>

#include "NmMatrix.h"

namespace {

// A pivot is divided by: zero, infinity and NaN must fail even when the caller's tolerance is
// zero or negative (a zero pivot would also leave the pivot row undefined).
inline bool usablePivot(double magnitude) {
    return magnitude > 0.0 && magnitude <= DBL_MAX;
}

// The row-test magnitude of a row; NaN entries are passed over, so a row of NaNs counts as zero.
double largestInRow(const NmMatrix& a, int i) {
    double big = 0.0;
    for (int k = 0; k < a.colDim(); ++k) {
        const double v = std::fabs(a(i, k));
        if (v > big)
            big = v;
    }
    return big;
}

void swapRows(NmMatrix& a, int p, int j) {
    for (int k = 0; k < a.colDim(); ++k) {
        const double t = a(p, k);
        a(p, k) = a(j, k);
        a(j, k) = t;
    }
}

// Crout elimination of every column with partial pivoting; perm[j] receives the pivot row of
// column j. A column whose largest candidate is below tol, or not usable at all, stops it.
bool croutColumns(NmMatrix& a, int* perm, double tol) {
    const int n = a.rowDim();
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double s = a(i, j);
            for (int k = 0; k < i; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s / a(i, i);
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            double s = a(i, j);
            for (int k = 0; k < j; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
            if (std::fabs(s) > best) {
                best = std::fabs(s);
                p = i;
            }
        }
        if (tol > best || !usablePivot(best))
            return false;
        perm[j] = p;
        if (p > j)
            swapRows(a, p, j);
    }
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

// Applies the interchanges to b in their order while substituting forward. With skipZeros the
// sums start at the first row with a non-zero right-hand side: the solution is zero above it.
// unitLower: the lower factor has a unit diagonal that is not stored.
void forward(const NmMatrix& a, const int* perm, NmVector& b, bool skipZeros, bool unitLower) {
    const int n = a.rowDim();
    int first = skipZeros ? -1 : 0;
    for (int i = 0; i < n; ++i) {
        double s = b[perm[i]];
        b[perm[i]] = b[i];
        if (first >= 0) {
            for (int k = first; k < i; ++k)
                s -= a(i, k) * b[k];
        } else if (s != 0.0) {
            first = i;
        }
        b[i] = unitLower ? s : s / a(i, i);
    }
}

void backward(const NmMatrix& a, NmVector& b, bool unitUpper) {
    const int n = a.rowDim();
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < n; ++k)
            s -= a(i, k) * b[k];
        b[i] = unitUpper ? s : s / a(i, i);
    }
}

// The inverse from factors: column i solves for the unit vector e_i. rhs has the order of the
// matrix and is reused for every column, so nothing is allocated here.
void inverseFromFactors(const NmMatrix& factors, const NmIntVec& perm, NmVector& rhs,
                        bool doolittle, NmMatrix& out) {
    const int n = factors.rowDim();
    for (int i = 0; i < n; ++i) {
        rhs = 0.0;
        rhs[i] = 1.0;
        if (doolittle)
            factors.solveLUs(perm, rhs);
        else
            factors.solveLU(perm, rhs);
        for (int r = 0; r < n; ++r)
            out(r, i) = rhs[r];
    }
}

} // namespace

int NmMatrix::LUdecompose(NmIntVec& perm) {
    const int n = mRows;
    if (!isSquare(*this) || perm.n != n || !perm.entries)
        return 0;
    for (int i = 0; i < n; ++i)
        if (!(largestInRow(*this, i) > 1e-12))
            return 0;
    // No tolerance on the pivots, but a zero one is singular and is reported as such.
    return croutColumns(*this, perm.entries, 0.0) ? 1 : 0;
}

void NmMatrix::solveAfterLUdecompose(NmVector& b, const NmIntVec& perm) const {
    if (!canSubstitute(*this, perm, b))
        return;
    forward(*this, perm.entries, b, true, false);
    backward(*this, b, true);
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
    return croutColumns(*this, perm.entries, tol) ? 1 : 0;
}

void NmMatrix::solveLU(const NmIntVec& perm, NmVector& b) const {
    if (!canSubstitute(*this, perm, b))
        return;
    forward(*this, perm.entries, b, false, false);
    backward(*this, b, true);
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
    for (int i = 0; i < n; ++i) {
        const double big = largestInRow(*this, i);
        if (tol > big || !usablePivot(big))
            return 0;
        scale[i] = 1.0 / big;
    }
    NmMatrix& a = *this;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double s = a(i, j);
            for (int k = 0; k < i; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
        }
        int p = j;
        double best = 0.0;
        for (int i = j; i < n; ++i) {
            double s = a(i, j);
            for (int k = 0; k < j; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
            const double v = scale[i] * std::fabs(s);
            if (v >= best) {
                best = v;
                p = i;
            }
        }
        if (p != j) {
            swapRows(a, p, j);
            sign = -sign;
            scale[p] = scale[j];
        }
        perm.entries[j] = p;
        const double pivot = std::fabs(a(j, j));
        if (tol > pivot || !usablePivot(pivot))
            return 0;
        if (j != n - 1) {
            const double inv = 1.0 / a(j, j);
            for (int i = j + 1; i < n; ++i)
                a(i, j) *= inv;
        }
    }
    return 1;
}

void NmMatrix::solveLUs(const NmIntVec& perm, NmVector& b) const {
    if (!canSubstitute(*this, perm, b))
        return;
    forward(*this, perm.entries, b, true, true);
    backward(*this, b, false);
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
    NmVector rhs(mCols);
    if (factors.mRows != mRows || perm.n != mRows || rhs.dim() != mCols)
        return *this;
    if (!factors.decomposeLU(perm, tol))
        return *this;
    inverseFromFactors(factors, perm, rhs, false, *this);
    return *this;
}

NmMatrix& NmMatrix::invertLUs(double tol, bool& ok) {
    ok = false;
    if (!isSquare(*this))
        return *this;
    const int n = mRows;
    NmMatrix factors(*this);
    NmIntVec perm(n);
    NmVector rhs(n);
    if (factors.mRows != n || perm.n != n || rhs.dim() != n)
        return *this;
    if (isUpperTriangular()) {
        // An upper triangular matrix is its own Doolittle decomposition, but only when its
        // diagonal passes the pivot test the decomposition would apply (diag(1, 1, 0, 1) must
        // fail), and the rows it substitutes through are numbers.
        for (int i = 0; i < n; ++i) {
            perm.entries[i] = i;
            const double pivot = std::fabs((*this)(i, i));
            if (tol > pivot || !usablePivot(pivot))
                return *this;
            for (int k = i + 1; k < n; ++k)
                if (!std::isfinite((*this)(i, k)))
                    return *this;
        }
    } else {
        double sign = 1.0;
        if (!factors.decomposeLUScaling(perm, sign, tol))
            return *this;
    }
    ok = true;
    inverseFromFactors(factors, perm, rhs, true, *this);
    return *this;
}

int NmMatrix::isUpperTriangular() const {
    for (int i = 1; i < mRows; ++i)
        for (int j = 0; j < i && j < mCols; ++j)
            if ((*this)(i, j) != 0.0)
                return 0;
    return 1;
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
