#ifndef NM_FINITE_H
#define NM_FINITE_H

#include <cmath>

#include "NmVector.h"

// Small element tests shared by the numerical classes that refuse non-finite data, and the
// library's one test of a tolerance that a caller hands in.
namespace nmi {

// Whether tol can serve as a tolerance: zero or more (infinity included). A NaN would pass every
// test of the form x > tol as if it were infinitely loose, and a negative one means nothing;
// operations refuse both with their failure result and edit nothing.
inline bool usableTol(double tol) {
    return tol >= 0.0;
}

inline double absVal(double x) {
    return x < 0 ? -x : x;
}

inline bool allFinite(const double* x, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i]))
            return false;
    return true;
}

inline bool allFinite(const NmVector& v) {
    for (int i = 0; i < v.dim(); ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The largest absolute element; 0 for an empty vector.
inline double largestAbs(const NmVector& v) {
    double big = 0.0;
    for (int i = 0; i < v.dim(); ++i)
        if (absVal(v[i]) > big)
            big = absVal(v[i]);
    return big;
}

} // namespace nmi

#endif
