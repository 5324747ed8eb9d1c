#ifndef ZU_ANALYTIC_ZUUSABLETOL_H
#define ZU_ANALYTIC_ZUUSABLETOL_H

#include "ZuTol.h"
#include "numeric/NmFinite.h"

// Whether both values of a tolerance pair can serve, by the library's one test of a tolerance:
// operations with a failure result give it for a pair that cannot.
inline bool zuiUsableTol(const ZuTol& tol) {
    return nmi::usableTol(tol.equalPoint()) && nmi::usableTol(tol.equalVector());
}

#endif
