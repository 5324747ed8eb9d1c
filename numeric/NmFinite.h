#ifndef NM_FINITE_H
#define NM_FINITE_H

#include <cmath>

#include "NmVector.h"

// Small element tests shared by the numerical classes that refuse non-finite data.
namespace nmi {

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
