#include <cmath>

#include "NmMatrix.h"

namespace {

inline bool isFree(int kind) {
    return kind == 1 || kind == 3;
}

bool sized(const NmIntVec& v, int n) {
    return v.n == n && (n == 0 || v.entries);
}

bool allNumbers(const NmVector& v) {
    for (int i = 0; i < v.dim(); ++i)
        if (std::isnan(v[i]))
            return false;
    return true;
}

// The exchanges the first phase and the optimisation may make.
const int kExchangeCap = 66;

} // namespace

// The exchange of row r with column s. The tableau entries follow the solved form of row r
// for the column variable; tol is part of the interface but not needed.
void NmMatrix::pivot(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, int r, int s,
                     double /*tol*/) {
    NmMatrix& a = *this;
    const int kind = rowKinds.entries[r];
    rowKinds.entries[r] = colKinds.entries[s];
    colKinds.entries[s] = kind;
    const double p = a(r, s);
    a(r, s) = 1.0 / p;
    for (int i = 0; i < mRows; ++i) {
        if (i == r)
            continue;
        const double f = a(i, s) / p;
        for (int j = 0; j < mCols; ++j)
            if (j != s)
                a(i, j) -= a(r, j) * f;
    }
    for (int i = 0; i < mRows; ++i) {
        if (i == r)
            continue;
        a(i, s) = a(i, s) / (-p);
        b[i] += b[r] * a(i, s);
    }
    b[r] /= p;
    for (int j = 0; j < mCols; ++j)
        if (j != s)
            a(r, j) /= p;
}

void NmMatrix::pivot(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                     NmIntVec& colKinds, NmIntVec& colLabels, double& z, int r, int s, double tol) {
    const double p = (*this)(r, s);
    const int label = rowLabels.entries[r];
    rowLabels.entries[r] = colLabels.entries[s];
    colLabels.entries[s] = label;
    pivot(b, rowKinds, colKinds, r, s, tol);
    const double cs = c[s];
    for (int j = 0; j < mCols; ++j)
        if (j != s)
            c[j] -= (*this)(r, j) * cs;
    z -= b[r] * cs;
    c[s] = -cs / p;
}

namespace {

// The checks every public entry makes before it exchanges: the sizes agree with the tableau and
// nothing it compares is NaN (a NaN would make every comparison false and the answer
// arbitrary).
bool tableauUsable(const NmMatrix& a, const NmVector& b, const NmIntVec& rowKinds,
                   const NmIntVec& colKinds, double tol) {
    const int m = a.rowDim(), n = a.colDim();
    if (b.dim() != m || !sized(rowKinds, m) || !sized(colKinds, n) || std::isnan(tol) ||
        !allNumbers(b))
        return false;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            if (std::isnan(a(i, j)))
                return false;
    return true;
}

bool objectiveUsable(const NmMatrix& a, const NmIntVec& rowLabels, const NmVector& c,
                     const NmIntVec& colLabels, double z) {
    return sized(rowLabels, a.rowDim()) && c.dim() == a.colDim() && sized(colLabels, a.colDim()) &&
           allNumbers(c) && !std::isnan(z);
}

// The row of an equation's exchange: the free column with the largest magnitude in row i; -1
// when every such entry is zero.
int equationColumn(const NmMatrix& a, const NmIntVec& colKinds, int i, double& best) {
    int s = -1;
    best = 0.0;
    for (int j = 0; j < a.colDim(); ++j) {
        if (!isFree(colKinds.entries[j]))
            continue;
        const double v = std::fabs(a(i, j));
        if (v > best) {
            best = v;
            s = j;
        }
    }
    return s;
}

// The entering column of the first phase for row r: the free column with the smallest entry
// below 1; -1 when there is none.
int enteringColumn(const NmMatrix& a, const NmIntVec& colKinds, int r) {
    int s = -1;
    double best = 1.0;
    for (int j = 0; j < a.colDim(); ++j) {
        if (!isFree(colKinds.entries[j]))
            continue;
        if (a(r, j) < best) {
            best = a(r, j);
            s = j;
        }
    }
    return s;
}

// An exchange needs a negative entry: with a tolerance of zero or less a zero entry would pass
// the test and be divided by.
inline bool canEnter(double entry, double tol) {
    return entry <= -tol && entry < 0.0;
}

} // namespace

namespace {

// The elimination of the equation rows, shared by both forms; exchange(i, s) is the form's own
// exchange.
template <class Exchange>
int eliminateEquations(const NmMatrix& a, NmVector& b, NmIntVec& rowKinds, const NmIntVec& colKinds,
                       double tol, Exchange exchange) {
    for (int i = 0; i < a.rowDim(); ++i) {
        if (rowKinds.entries[i] != 0)
            continue;
        double best;
        const int s = equationColumn(a, colKinds, i, best);
        if (s < 0 || best < tol) {
            if (!(std::fabs(b[i]) < tol))
                return NmMatrix::kSimplexInfeasible;
            rowKinds.entries[i] = 2;
            continue;
        }
        exchange(i, s);
    }
    return NmMatrix::kSimplexFeasible;
}

// The first phase, shared by both forms: the most negative row (of kind 1 or 3 below the bound
// 1 when freeRowsOnly, of any kind below 0 otherwise) is made nonnegative by the free column
// with the smallest entry, at most budget times. The state after the last allowed exchange is
// still tested: running out is no proof of infeasibility.
template <class Exchange>
int firstPhase(const NmMatrix& a, const NmVector& b, const NmIntVec& rowKinds,
               const NmIntVec& colKinds, double tol, bool freeRowsOnly, long long budget,
               Exchange exchange) {
    for (long long exchanges = 0;; ++exchanges) {
        int r = -1;
        double least = freeRowsOnly ? 1.0 : 0.0;
        for (int i = 0; i < a.rowDim(); ++i)
            if ((!freeRowsOnly || isFree(rowKinds.entries[i])) && b[i] < least) {
                least = b[i];
                r = i;
            }
        if (r < 0 || b[r] > -tol)
            return NmMatrix::kSimplexFeasible;
        const int s = enteringColumn(a, colKinds, r);
        if (s < 0 || !canEnter(a(r, s), tol))
            return NmMatrix::kSimplexInfeasible;
        if (exchanges == budget)
            return NmMatrix::kSimplexUndecided;
        exchange(r, s);
    }
}

} // namespace

int NmMatrix::exequal(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, double tol) {
    return eliminateEquations(*this, b, rowKinds, colKinds, tol,
                              [&](int r, int s) { pivot(b, rowKinds, colKinds, r, s, tol); });
}

int NmMatrix::exequal(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                      NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol) {
    if (!tableauUsable(*this, b, rowKinds, colKinds, tol) ||
        !objectiveUsable(*this, rowLabels, c, colLabels, z))
        return kSimplexUndecided;
    return eliminateEquations(*this, b, rowKinds, colKinds, tol, [&](int r, int s) {
        pivot(b, rowKinds, rowLabels, c, colKinds, colLabels, z, r, s, tol);
    });
}

int NmMatrix::feasible(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, double tol) {
    if (!tableauUsable(*this, b, rowKinds, colKinds, tol))
        return kSimplexUndecided;
    if (exequal(b, rowKinds, colKinds, tol) != kSimplexFeasible)
        return kSimplexInfeasible;
    return firstPhase(*this, b, rowKinds, colKinds, tol, true, 2LL * mRows * mCols,
                      [&](int r, int s) { pivot(b, rowKinds, colKinds, r, s, tol); });
}

int NmMatrix::feasible(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                       NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol) {
    if (!tableauUsable(*this, b, rowKinds, colKinds, tol) ||
        !objectiveUsable(*this, rowLabels, c, colLabels, z))
        return kSimplexUndecided;
    return firstPhase(*this, b, rowKinds, colKinds, tol, false, kExchangeCap, [&](int r, int s) {
        pivot(b, rowKinds, rowLabels, c, colKinds, colLabels, z, r, s, tol);
    });
}

int NmMatrix::optimal(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                      NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol) {
    for (int exchanges = 0;; ++exchanges) {
        const int phase = feasible(b, rowKinds, rowLabels, c, colKinds, colLabels, z, tol);
        if (phase != kSimplexFeasible)
            return phase;
        // The entering column: the free column whose increase raises w the most per unit.
        int s = -1;
        double least = 0.0;
        for (int j = 0; j < mCols; ++j)
            if (isFree(colKinds.entries[j]) && c[j] < least) {
                least = c[j];
                s = j;
            }
        if (s < 0 || c[s] > -tol)
            return kSimplexFeasible;
        // No ratio test: the largest entry of the column leaves, and the first phase of the next
        // round restores the signs. No positive entry: w grows without bound.
        int r = -1;
        double largest = 0.0;
        for (int i = 0; i < mRows; ++i)
            if ((*this)(i, s) > largest) {
                largest = (*this)(i, s);
                r = i;
            }
        if (r < 0 || largest < tol)
            return kSimplexInfeasible;
        if (exchanges == kExchangeCap)
            return kSimplexUndecided;
        pivot(b, rowKinds, rowLabels, c, colKinds, colLabels, z, r, s, tol);
    }
}
