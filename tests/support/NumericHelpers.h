#ifndef ZU_TEST_NUMERICHELPERS_H
#define ZU_TEST_NUMERICHELPERS_H

// Builders, comparisons and callback handles shared by the numeric tests: vectors, matrices and
// polynomials written out as lists, exact polynomials from rational roots, and a function of
// one variable that counts how often the library calls it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "NmMatrix.h"
#include "NmPolynom.h"
#include "NmVector.h"
#include "support/TestConstants.h"

namespace zutest {

// The rows x cols matrix whose entries are vals, row after row.
inline NmMatrix fromRows(int rows, int cols, std::initializer_list<double> vals) {
    NmMatrix m(rows, cols);
    int k = 0;
    for (double v : vals) {
        m(k / cols, k % cols) = v;
        ++k;
    }
    return m;
}

// The square n x n matrix whose entries are vals, row after row.
inline NmMatrix fromRows(int n, std::initializer_list<double> vals) {
    return fromRows(n, n, vals);
}

inline NmVector vec(std::initializer_list<double> vals) {
    const std::vector<double> v(vals);
    return NmVector(static_cast<int>(v.size()), v.data());
}

inline NmVector vec(const std::vector<double>& v) {
    return NmVector(static_cast<int>(v.size()), v.data());
}

// A vector of n entries drawn uniformly from [-bound, bound].
inline NmVector randomVector(int n, std::mt19937& rng, double bound) {
    std::uniform_real_distribution<double> u(-bound, bound);
    NmVector v(n);
    for (int i = 0; i < n; ++i)
        v[i] = u(rng);
    return v;
}

inline double maxAbs(const NmVector& v) {
    double m = 0;
    for (int i = 0; i < v.dim(); ++i)
        m = std::fmax(m, std::fabs(v[i]));
    return m;
}

// The same size and bit-for-bit equal entries; a NaN equals nothing.
inline bool same(const NmVector& a, const NmVector& b) {
    if (a.dim() != b.dim())
        return false;
    for (int i = 0; i < a.dim(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool same(const NmMatrix& a, const NmMatrix& b) {
    if (a.rowDim() != b.rowDim() || a.colDim() != b.colDim())
        return false;
    for (int i = 0; i < a.rowDim(); ++i)
        for (int j = 0; j < a.colDim(); ++j)
            if (a(i, j) != b(i, j))
                return false;
    return true;
}

// As same, except that a NaN matches a NaN: for results that must be left exactly as they were.
inline bool sameOrBothNaN(const NmVector& a, const NmVector& b) {
    if (a.dim() != b.dim())
        return false;
    for (int i = 0; i < a.dim(); ++i)
        if (!(a[i] == b[i] || (a[i] != a[i] && b[i] != b[i])))
            return false;
    return true;
}

inline bool sameOrBothNaN(const NmMatrix& a, const NmMatrix& b) {
    if (a.rowDim() != b.rowDim() || a.colDim() != b.colDim())
        return false;
    for (int i = 0; i < a.rowDim(); ++i)
        for (int j = 0; j < a.colDim(); ++j) {
            const double x = a(i, j), y = b(i, j);
            if (!(x == y || (x != x && y != y)))
                return false;
        }
    return true;
}

inline std::vector<double> sorted(const NmVector& v) {
    std::vector<double> s;
    for (int i = 0; i < v.dim(); ++i)
        s.push_back(v[i]);
    std::sort(s.begin(), s.end());
    return s;
}

// The polynomial with coefficients c, constant term first.
inline NmPolynom poly(std::initializer_list<double> c) {
    NmPolynom p(static_cast<int>(c.size()) - 1);
    int k = 0;
    for (double x : c)
        p[k++] = x;
    return p;
}

// The integer polynomial prod (q t - n_i): its roots are exactly the n_i / q (with their
// multiplicities), and its coefficients are exact in doubles while they stay below 2^53. Made
// monic (exactly, for q a power of 2) it has unit scale, where an absolute tolerance tells a
// vanished remainder from rounding noise.
inline NmPolynom fromRoots(const std::vector<int>& n, int q, bool monic = false) {
    std::vector<int64_t> c{1};
    for (int r : n) {
        std::vector<int64_t> next(c.size() + 1, 0);
        for (size_t k = 0; k < c.size(); ++k) {
            next[k + 1] += q * c[k];
            next[k] -= r * c[k];
        }
        c = next;
    }
    NmPolynom p(static_cast<int>(c.size()) - 1);
    const double lead = static_cast<double>(c.back());
    for (size_t k = 0; k < c.size(); ++k)
        p[static_cast<int>(k)] = static_cast<double>(c[k]) / (monic ? lead : 1.0);
    return p;
}

// The integer polynomial prod (q t - n_i) times prod ((q t - m_j)^2 + k_j^2) for the pairs
// (m_j, k_j): real roots n_i / q and complex pairs (m_j +- i k_j) / q. False, p untouched, when
// a coefficient is not exact in a double.
inline bool fromRootsAndPairs(const std::vector<int>& n,
                              const std::vector<std::pair<int, int>>& pairs, int q, NmPolynom& p) {
    std::vector<__int128> c{1};
    const auto times = [&c](const std::vector<__int128>& f) {
        std::vector<__int128> next(c.size() + f.size() - 1, 0);
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = 0; j < f.size(); ++j)
                next[i + j] += c[i] * f[j];
        c = next;
    };
    for (int r : n)
        times({-r, q});
    for (const auto& mk : pairs) {
        const __int128 m = mk.first, k = mk.second;
        times({m * m + k * k, -2 * q * m, static_cast<__int128>(q) * q});
    }
    NmPolynom r(static_cast<int>(c.size()) - 1);
    for (size_t k = 0; k < c.size(); ++k) {
        const double x = static_cast<double>(c[k]);
        if (static_cast<__int128>(x) != c[k])
            return false;
        r[static_cast<int>(k)] = x;
    }
    p = r;
    return true;
}

// A function and its derivative as the handle of the callbacks below, counting evaluations.
struct Fn {
    std::function<double(double)> f;
    std::function<double(double)> df = nullptr;
    long calls = 0;
};

inline double value(void* h, double t) {
    Fn& fn = *static_cast<Fn*>(h);
    ++fn.calls;
    return fn.f(t);
}

inline double slope(void* h, double t) {
    Fn& fn = *static_cast<Fn*>(h);
    ++fn.calls;
    return fn.df(t);
}

} // namespace zutest

#endif
