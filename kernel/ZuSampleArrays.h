#ifndef ZU_KERNEL_SAMPLEARRAYS_H
#define ZU_KERNEL_SAMPLEARRAYS_H

// The arrays a sampler fills: points, their parameters and, when asked for, the derivatives.

#include "WyArray.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// Empties every array a sampler was handed; the derivative arrays only where given.
inline void zuiClearSamples(WyArray<ZuPoint3d>& points, WyArray<double>& params,
                            WyArray<ZuVector3d>* firstDerivs, WyArray<ZuVector3d>* secondDerivs) {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    if (firstDerivs)
        firstDerivs->setLogicalLength(0);
    if (secondDerivs)
        secondDerivs->setLogicalLength(0);
}

#endif
