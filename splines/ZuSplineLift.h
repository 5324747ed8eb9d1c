#ifndef ZU_SPLINES_ZUSPLINELIFT_H
#define ZU_SPLINES_ZUSPLINELIFT_H

#include "WyArray.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

// The 2D arrays that the spline wrappers take, lifted to z = 0 through the spline base's
// conversions. A copy that cannot be made whole comes back empty, so that no curve is ever
// built from part of its points.
inline WyArray<ZuPoint3d> zuiLifted(const WyArray<ZuPoint2d>& points) {
    WyArray<ZuPoint3d> out;
    ZuImpSplineEnt3d::convertPntArr(points, out);
    if (out.length() != points.length())
        out.setLogicalLength(0);
    return out;
}

inline WyArray<ZuVector3d> zuiLifted(const WyArray<ZuVector2d>& vectors) {
    WyArray<ZuVector3d> out;
    ZuImpSplineEnt3d::convertVecArr(vectors, out);
    if (out.length() != vectors.length())
        out.setLogicalLength(0);
    return out;
}

#endif
