// Principal-axis blocks of point sets; a line clipped to a block.

#include <cmath>
#include <cstdlib>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuUtil.h"
#include "foundation/ZuUtilInternal.h"
#include "numeric/NmFinite.h"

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
    // No block holds a point that is not finite, no points have no centroid, and edges cannot be
    // judged short against a tolerance that is negative or not a number.
    if (points.length() == 0 || !allFinite(points) || !nmi::usableTol(tol))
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

int ZuImpBoundBlock3d::trimLine(const ZuImpLinearEnt3d& line, ZuImpLinearEnt3d& result,
                                double tol) const {
    if (!nmi::usableTol(tol) || !nmi::usableTol(ZuContext::gTol.equalPoint()))
        return 0;
    // At most the two ends and the six face crossings: a fixed list that cannot fail to grow.
    double params[8];
    int count = 0;
    ZuImpInterval iv;
    line.getInterval(iv, 0, 0);
    if (iv.isBoundedBelow() && contains(line.evalPoint(iv.lowerBound()), tol))
        params[count++] = iv.lowerBound();
    if (iv.isBoundedAbove() && contains(line.evalPoint(iv.upperBound()), tol))
        params[count++] = iv.upperBound();

    ZuVector3d u[3];
    double len[3];
    getDirections(u, len);
    ZuImpPlanarEnt face;
    for (int k = 0; k < 3; ++k) {
        // The faces of edge k span the other two edges. Their normal is u[k] itself only when
        // the edges are perpendicular (boxes, principal-axis and swelled blocks); a skewed
        // block needs the cross product, or its faces would be missed.
        ZuVector3d normal = u[(k + 1) % 3].crossProduct(u[(k + 2) % 3]);
        const double nlen = normal.length();
        normal = nlen > 1e-12 ? normal / nlen : u[k];
        for (int side = 0; side < 2; ++side) {
            face.set(side ? mBase + u[k] * len[k] : mBase, normal);
            ZuPoint3d p;
            if (face.intersectWith(line, p, ZuContext::gTol) && contains(p, tol))
                params[count++] = line.paramOf(p, ZuContext::gTol);
        }
    }
    if (count < 2)
        return 0;
    double tmin = params[0], tmax = params[0];
    for (int i = 1; i < count; ++i) {
        if (params[i] < tmin)
            tmin = params[i];
        else if (params[i] > tmax)
            tmax = params[i];
    }
    const ZuPoint3d a = line.evalPoint(tmin), b = line.evalPoint(tmax);
    if (a.isEqualTo(b, ZuContext::gTol))
        return 0;

    // The segment from a to b over [0, 1], with the result's own interval tolerance, written in
    // one assignment so that the result is heard once, complete. The result becomes a segment of
    // its own dimension: a line behind a 2D class stays 2D (-22), so its wrapper keeps working.
    ZuImpInterval unit;
    result.getInterval(unit, 0, 0);
    unit.set(0.0, 1.0);
    ZuImpLinearEnt3d segment(a, b - a, 1, 1);
    segment.setInterval(unit, 0);
    result.setEntityType(segment, Zu::kLineSeg3d, Zu::kLineSeg2d);
    result = segment;
    return 1;
}
