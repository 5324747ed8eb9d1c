#include <cmath>

#include "NmMatrix.h"
#include "numeric/NmFinite.h"

// Householder tridiagonalisation of the symmetric matrix: d gets the diagonal, e the
// sub-diagonal with e[i] between rows i - 1 and i, and the matrix is overwritten by the
// orthogonal transformation.
void NmMatrix::band(NmVector& d, NmVector& e) {
    NmMatrix& a = *this;
    const int n = mRows;
    for (int i = n - 1; i >= 1; --i) {
        const int l = i - 1;
        double h = 0.0;
        double scale = 0.0;
        if (l > 0) {
            for (int k = 0; k <= l; ++k)
                scale += std::fabs(a(i, k));
        }
        if (l == 0 || scale < 1e-12) {
            e[i] = a(i, l);
        } else {
            for (int k = 0; k <= l; ++k) {
                a(i, k) /= scale;
                h += a(i, k) * a(i, k);
            }
            double f = a(i, l);
            double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
            e[i] = scale * g;
            h -= f * g;
            a(i, l) = f - g;
            f = 0.0;
            for (int j = 0; j <= l; ++j) {
                a(j, i) = a(i, j) / h;
                g = 0.0;
                for (int k = 0; k <= j; ++k)
                    g += a(j, k) * a(i, k);
                for (int k = j + 1; k <= l; ++k)
                    g += a(k, j) * a(i, k);
                e[j] = g / h;
                f += e[j] * a(i, j);
            }
            const double hh = f / (h + h);
            for (int j = 0; j <= l; ++j) {
                f = a(i, j);
                g = e[j] - hh * f;
                e[j] = g;
                for (int k = 0; k <= j; ++k)
                    a(j, k) -= f * e[k] + g * a(i, k);
            }
        }
        d[i] = h;
    }
    d[0] = 0.0;
    e[0] = 0.0;
    for (int i = 0; i < n; ++i) {
        const int l = i - 1;
        if (d[i] != 0.0) {
            for (int j = 0; j <= l; ++j) {
                double g = 0.0;
                for (int k = 0; k <= l; ++k)
                    g += a(i, k) * a(k, j);
                for (int k = 0; k <= l; ++k)
                    a(k, j) -= g * a(k, i);
            }
        }
        d[i] = a(i, i);
        a(i, i) = 1.0;
        for (int j = 0; j <= l; ++j)
            a(j, i) = a(i, j) = 0.0;
    }
}

// QL iteration with implicit shifts on the tridiagonal form, accumulating the eigenvectors in
// the matrix. The deflation test compares in floating point on purpose: it stops at the
// precision of the machine, not at a tolerance.
int NmMatrix::eigen(NmVector& d, NmVector& e) {
    NmMatrix& z = *this;
    const int n = mRows;
    for (int i = 1; i < n; ++i)
        e[i - 1] = e[i];
    if (n > 0)
        e[n - 1] = 0.0;
    for (int l = 0; l < n; ++l) {
        int iterations = 0;
        for (;;) {
            int m = l;
            for (; m < n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) + dd == dd)
                    break;
            }
            if (m == l)
                break;
            if (iterations == 66)
                return 0;
            ++iterations;
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = std::sqrt(g * g + 1.0);
            g = d[m] - d[l] + e[l] / (g >= 0.0 ? g + r : g - r);
            double s = 1.0, c = 1.0, p = 0.0;
            bool sweepEnded = false;
            for (int i = m - 1; i >= l; --i) {
                double f = s * e[i];
                const double bb = c * e[i];
                r = std::sqrt(f * f + g * g);
                e[i + 1] = r;
                if (r == 0.0) {
                    d[i + 1] -= p;
                    e[m] = 0.0;
                    sweepEnded = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0 * c * bb;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - bb;
                for (int k = 0; k < n; ++k) {
                    f = z(k, i + 1);
                    z(k, i + 1) = s * z(k, i) + c * f;
                    z(k, i) = c * z(k, i) - s * f;
                }
            }
            if (sweepEnded)
                continue;
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        }
    }
    // A NaN or an infinity can pass the deflation tests (always for a 1 x 1 block); neither is
    // an eigenvalue of a real matrix.
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(d[k]))
            return 0;
    return 1;
}

int NmMatrix::eigensystem(NmVector& values) {
    const int n = mRows;
    if (mRows != mCols)
        return 0;
    // Both vectors are taken before anything is written.
    NmVector e(n);
    if (e.dim() != n)
        return 0;
    if (values.dim() != n) {
        values.reset(n);
        if (values.dim() != n)
            return 0;
    }
    if (n == 0)
        return 1;
    band(values, e);
    return eigen(values, e);
}

namespace {

// Entries whose magnitude lies within [2^-kSafeExponent, 2^kSafeExponent] can be multiplied and
// summed in any small matrix without overflow or underflow.
const int kSafeExponent = 400;

// The binary exponent by which a's entries are divided before their products are formed: 0 for
// every matrix whose largest entry is safe (or zero, or not finite, which no scale mends), else
// that entry's own exponent, which brings the entries into [0, 1). A power of two scales exactly.
int scaleExponentOf(const NmMatrix& a) {
    double big = 0.0;
    for (int i = 0; i < a.rowDim(); ++i)
        for (int j = 0; j < a.colDim(); ++j)
            big = std::fmax(big, std::fabs(a(i, j)));
    if (!std::isfinite(big) || big == 0.0 ||
        (big >= std::ldexp(1.0, -kSafeExponent) && big <= std::ldexp(1.0, kSafeExponent)))
        return 0;
    int e;
    std::frexp(big, &e);
    return e;
}

// a's entries times 2^-e: a(i, j) scaled.
inline double scaled(const NmMatrix& a, int i, int j, int e) {
    return e == 0 ? a(i, j) : std::ldexp(a(i, j), -e);
}

// The symmetric matrix of the scalar products of the rows (ofRows) or columns of a times 2^-e;
// false when g cannot be allocated.
bool scaledGramOf(const NmMatrix& a, bool ofRows, int e, NmMatrix& g) {
    const int n = ofRows ? a.rowDim() : a.colDim();
    const int len = ofRows ? a.colDim() : a.rowDim();
    g.reset(n, n);
    if (g.rowDim() != n || g.colDim() != n)
        return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0.0;
            for (int k = 0; k < len; ++k)
                s += ofRows ? scaled(a, i, k, e) * scaled(a, j, k, e)
                            : scaled(a, k, i, e) * scaled(a, k, j, e);
            g(i, j) = s;
            g(j, i) = s;
        }
    return true;
}

// (a times 2^-e) transposed, times v.
NmVector scaledTransposeTimes(const NmMatrix& a, int e, const NmVector& v) {
    NmVector r(a.colDim());
    if (r.dim() != a.colDim())
        return r;
    for (int j = 0; j < a.colDim(); ++j) {
        double sum = 0.0;
        for (int i = 0; i < a.rowDim(); ++i)
            sum += scaled(a, i, j, e) * v[i];
        r[j] = sum;
    }
    return r;
}

// v times 2^e, entry by entry.
void scaleBy(NmVector& v, int e) {
    if (e == 0)
        return;
    for (int i = 0; i < v.dim(); ++i)
        v[i] = std::ldexp(v[i], e);
}

} // namespace

// The system's matrix is 2^exponent times this one; on return b holds y with the solution
// 2^exponent' y, exponent' written back. Scales stay in the exponent until the caller applies
// them once, so that no intermediate vector overflows or underflows.
bool NmMatrix::forceSquare(NmVector& b, double tol, int& exponent) {
    const int n = mRows;
    NmMatrix k(*this);
    NmIntVec perm(n);
    if (k.mRows != n || perm.n != n)
        return false;
    // The pivots of 2^E M are 2^E times those of M.
    if (decomposeLU(perm, std::ldexp(tol, -exponent))) {
        solveLU(perm, b);
        exponent = -exponent;
        return true;
    }
    // Singular: the minimum-norm least-squares solution from the eigen-decomposition of the
    // normal matrix, dropping eigenvalues at most tol. Its vectors are taken first; when one is
    // refused the matrix gets its entries back from k. The normal matrix is formed of k times
    // 2^-e, so that matrices near either end of the double range square without overflow; the
    // eigenvalues of the true normal matrix are 4^(E + e) times its own.
    const int e = scaleExponentOf(k);
    NmVector g = scaledTransposeTimes(k, e, b);
    NmVector d(n), ev(n);
    if (g.dim() != n || d.dim() != n || ev.dim() != n || !scaledGramOf(k, false, e, *this)) {
        *this = k;
        return false;
    }
    band(d, ev);
    // There is no result to report a failed iteration through; a partial basis still yields a
    // vector in b.
    eigen(d, ev);
    const double dropAt = std::ldexp(tol, -2 * (exponent + e));
    b = 0.0;
    for (int q = 0; q < n; ++q) {
        const double lambda = d[q];
        if (!(lambda > dropAt) || !(lambda > 0.0))
            continue;
        double gq = 0.0;
        for (int i = 0; i < n; ++i)
            gq += g[i] * (*this)(i, q);
        const double coef = gq / lambda;
        for (int i = 0; i < n; ++i)
            b[i] += coef * (*this)(i, q);
    }
    exponent = -(exponent + e);
    return true;
}

void NmMatrix::force(NmVector& b, double tol) {
    if (mRows == 0 || mCols == 0 || b.dim() != mRows || !nmi::usableTol(tol))
        return;
    if (mRows == mCols) {
        // forceSquare writes b only once every block it needs is there.
        int exponent = 0;
        if (forceSquare(b, tol, exponent))
            scaleBy(b, exponent);
        return;
    }
    // The non-square cases work on copies and assign b last, so that a refused allocation
    // leaves b as it was; the matrix itself is not changed. With A = 2^e B, the Gram matrix is
    // 4^e times that of B, which is what is formed.
    const int e = scaleExponentOf(*this);
    NmMatrix g;
    int exponent = 2 * e;
    if (mRows < mCols) {
        // x = A^T y = 2^e B^T y for the solution y of (A A^T) y = b.
        NmVector y(b);
        if (y.dim() != mRows || !scaledGramOf(*this, true, e, g) ||
            !g.forceSquare(y, tol, exponent))
            return;
        NmVector x = scaledTransposeTimes(*this, e, y);
        if (x.dim() != mCols)
            return;
        scaleBy(x, exponent + e);
        b = x;
    } else {
        // (A^T A) x = A^T b reads (4^e B^T B) x = 2^e B^T b.
        NmVector c = scaledTransposeTimes(*this, e, b);
        if (c.dim() != mCols || !scaledGramOf(*this, false, e, g) ||
            !g.forceSquare(c, tol, exponent))
            return;
        scaleBy(c, exponent + e);
        b = c;
    }
}
