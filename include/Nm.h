#ifndef NM_NM_H
#define NM_NM_H

#include "ZuExport.h"

// The enumerations of the numerical library.
struct ZU_EXPORT Nm {
    // Result of a line search of a many-variable function object.
    enum Code {
        kLineSearchFailed = 4, // the minimiser along the ray did not converge; x unchanged
        kLineMinimum = 5,      // x moved to a minimum inside the admissible step
        kNoDescent = 6,        // no admissible step lowers f; x unchanged, fx = f(x)
        kNullDirection = 7,    // every direction component blocked or negligible; x unchanged
        kStepLimit = 8         // f still falls at the largest admissible step; x moved there
    };
};

#endif
