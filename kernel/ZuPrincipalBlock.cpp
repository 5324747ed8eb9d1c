// Principal-axis blocks of point sets.

#include <cmath>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuUtil.h"
#include "foundation/ZuUtilInternal.h"

namespace {

bool allFinite(const WyArray<ZuPoint3d>& points) {
    for (int i = 0; i < points.length(); ++i) {
        const ZuPoint3d& p = points[i];
        if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
            return false;
    }
    return true;
}

} // namespace

ZuImpBoundBlock3d& ZuImpBoundBlock3d::set(const WyArray<ZuPoint3d>& points, double tol) {
    // No block holds a point that is not finite, and no points have no centroid.
    if (points.length() == 0 || !allFinite(points))
        return *this;
    ZuPoint3d c;
    NmMatrix decomposed;
    NmVector values;
    ZuVector3d u[3] = {ZuVector3d::kXAxis, ZuVector3d::kYAxis, ZuVector3d::kZAxis};
    if (zuiPrincipalAxesOf(points, c, decomposed, values)) {
        for (int k = 0; k < 3; ++k)
            u[k].set(decomposed(0, k), decomposed(1, k), decomposed(2, k));
    } else {
        // Without the decomposition the coordinate axes still give a block that holds every
        // point.
        c = ZuUtil::centroidOf(points);
    }
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < points.length(); ++i) {
        const ZuVector3d d = points[i] - c;
        for (int k = 0; k < 3; ++k) {
            const double s = u[k].dotProduct(d);
            if (s < lo[k])
                lo[k] = s;
            if (s > hi[k])
                hi[k] = s;
        }
    }
    mBase = c;
    mIsBox = 0;
    ZuVector3d* edges[3] = {&mD1, &mD2, &mD3};
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const double e = hi[k] - lo[k];
        if (e > tol) {
            mBase += u[k] * lo[k];
            *edges[n++] = u[k] * e;
        }
    }
    for (; n < 3; ++n)
        *edges[n] = ZuVector3d::kIdentity;
    return *this;
}

ZuBoundBlock3d createBoundBlock3d(const WyArray<ZuPoint3d>& points) {
    ZuImpBoundBlock3d block;
    block.set(points, ZuContext::gTol.equalPoint());
    ZuPoint3d base;
    ZuVector3d d1, d2, d3;
    block.get(base, d1, d2, d3);
    return ZuBoundBlock3d(base, d1, d2, d3);
}
