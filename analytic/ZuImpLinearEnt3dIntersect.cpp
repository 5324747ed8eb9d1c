// Intersections of lines, rays and segments with one another and with planes, in closed form.

#include "ZuImpLinearEnt3d.h"

#include <cmath>

#include "ZuImpPlanarEnt.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"

namespace {

bool isFinite(const ZuPoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool inXYPlane(const ZuPoint3d& p, const ZuVector3d& d) {
    return p.z == 0.0 && d.z == 0.0;
}

} // namespace

int ZuImpLinearEnt3d::intersectNonParallel(const ZuImpLinearEnt3d& other, ZuPoint3d& point,
                                           const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return 0;
    // A zero direction is a point, which meets the other entity where it lies on it; the
    // closed form below would divide 0 by 0 for it.
    if (mDirection.isEqualTo(ZuVector3d::kIdentity, tol)) {
        point = mPoint;
        return other.isOn(mPoint, tol) ? 1 : 0;
    }
    if (other.mDirection.isEqualTo(ZuVector3d::kIdentity, tol)) {
        point = other.mPoint;
        return isOn(other.mPoint, tol) ? 1 : 0;
    }
    const ZuVector3d& d1 = mDirection;
    const ZuVector3d& d2 = other.mDirection;
    // Solved in the two coordinates beside the largest component of d1 x d2, where the
    // carriers cross at the widest angle.
    const ZuVector3d c = d1.crossProduct(d2);
    unsigned int k = 0;
    if (std::fabs(c.y) > std::fabs(c.x))
        k = 1;
    if (std::fabs(c.z) > std::fabs(c[k]))
        k = 2;
    const unsigned int u = (k + 1) % 3, v = (k + 2) % 3;
    const double den = d2[u] * d1[v] - d2[v] * d1[u];
    // Exactly parallel carriers have no single crossing.
    if (den == 0.0)
        return 0;
    const ZuVector3d w = mPoint - other.mPoint;
    const double s = (w[u] * d1[v] - w[v] * d1[u]) / den;
    point = other.mPoint + s * d2;
    // Coordinates that are no numbers meet nothing, though every bound test lets them pass.
    if (!isFinite(point))
        return 0;
    if (!other.isWithinBounds(point, tol))
        return 0;
    // In the XY plane the point lies on both carriers; in space skew carriers are told apart
    // by the point's distance from this one.
    const bool flat = inXYPlane(mPoint, d1) && inXYPlane(other.mPoint, d2);
    return (flat ? isWithinBounds(point, tol) : isOn(point, tol)) ? 1 : 0;
}

int ZuImpLinearEnt3d::intersectWithPlane(const ZuImpPlanarEnt& plane, ZuPoint3d& point,
                                         const ZuTol& tol) const {
    return plane.intersectWith(*this, point, tol);
}

int ZuImpLinearEnt3d::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                       const ZuTol& tol) const {
    if (!other.isKindOf(Zu::kLinearEnt3d, 0))
        return 0;
    const ZuImpLinearEnt3d& line = static_cast<const ZuImpLinearEnt3d&>(other);
    if (!mDirection.isParallelTo(line.mDirection, tol))
        return 0;
    ZuImpLinearEnt3d carrier;
    getLine(carrier);
    if (!carrier.isOn(line.mPoint, tol))
        return 0;
    sameDirection = mDirection.dotProduct(line.mDirection) > 0.0 ? 1 : 0;
    return 1;
}
