// Intersections of lines, rays and segments with one another, with planes and with any curve,
// in closed form; the stretches collinear pieces share; crossings as seen along a direction.

#include "ZuImpLinearEnt3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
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

bool isZero(const ZuVector3d& v, const ZuTol& tol) {
    return v.isEqualTo(ZuVector3d::kIdentity, tol) != 0;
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

// ---------------------------------------------------------------------------------------------
// Two straight curves

int ZuImpLinearEnt3d::intersectWithLine(const ZuImpLinearEnt3d& other, ZuPoint3d& point,
                                        const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return 0;
    // A zero direction counts as parallel to everything of its own kind; as a point it meets
    // the other where it lies on it, which the crossing answers.
    if (isZero(mDirection, tol) || isZero(other.mDirection, tol) || !isParallelTo(other, tol))
        return intersectNonParallel(other, point, tol);
    ZuCurveIntData shared;
    if (!overlap(other, shared, tol) || shared.numIntPoints() < 1)
        return 0;
    point = shared.intPnt(0);
    return 1;
}

int ZuImpLinearEnt3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                    ZuCurveIntData& result, const ZuTol& tol) const {
    result.reset();
    if (!other.isKindOf(Zu::kLinearEnt3d, 0))
        // Asked first, the other curve answers for both; asked second, the abstract search.
        return ZuImpCurve3d::intersectWith(other, planeNormal, result, tol);
    if (!zuiUsableTol(tol))
        return 0;
    const ZuImpLinearEnt3d& line = static_cast<const ZuImpLinearEnt3d&>(other);
    if (!isZero(mDirection, tol) && !isZero(line.mDirection, tol) && isParallelTo(line, tol))
        return overlap(line, result, tol);
    ZuPoint3d p;
    if (!intersectNonParallel(line, p, tol))
        return 0;
    const double turn = planeNormal.dotProduct(mDirection.crossProduct(line.mDirection));
    const Zu::ZuXConfig mine = turn > 0.0 ? Zu::kXLeftToRight : Zu::kXRightToLeft;
    const Zu::ZuXConfig theirs = turn > 0.0 ? Zu::kXRightToLeft : Zu::kXLeftToRight;
    result.addIntPoint(p, paramOf(p, tol), line.paramOf(p, tol), mine, theirs, tol.equalPoint());
    return 1;
}

int ZuImpLinearEnt3d::intersectWith(const ZuImpInterval&, const ZuImpInterval&, const ZuVector3d&,
                                    ZuCurveIntData& result, const ZuTol&) const {
    result.reset();
    return 0;
}

int ZuImpLinearEnt3d::intersectSelf(ZuCurveIntData& result, const ZuVector3d&, double,
                                    const ZuTol&) const {
    result.reset();
    return 0;
}

int ZuImpLinearEnt3d::overlap(const ZuImpLinearEnt3d& other, ZuImpLinearEnt3d*& piece,
                              const ZuTol& tol) const {
    piece = nullptr;
    ZuCurveIntData shared;
    if (!overlap(other, shared, tol) || shared.numOverlap() < 1)
        return 0;
    ZuImpInterval mine, theirs;
    ZuPoint3d start, end;
    int sameDirection = 0;
    shared.getOverlap(0, mine, theirs, start, end, sameDirection);
    ZuImpLinearEnt3d* copy = new ZuImpLinearEnt3d(*this);
    if (!copy)
        return 0;
    copy->setInterval(mine, 1);
    piece = copy;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Crossings seen along a direction

namespace {

// The pair (x, y) of ends meets along the view when y lies on the line of sight through x.
bool endsMeet(const ZuPoint3d& x, const ZuPoint3d& y, const ZuVector3d& view, ZuPoint3d& point,
              ZuPoint3d& otherPoint, const ZuTol& tol) {
    const ZuImpLinearEnt3d sight(x, view, 0, 0);
    if (!y.isEqualTo(sight.closestPointTo(y, tol), tol))
        return false;
    point = x;
    otherPoint = y;
    return true;
}

} // namespace

int ZuImpLinearEnt3d::projIntersectWith(const ZuImpLinearEnt3d& other, const ZuVector3d& dir,
                                        ZuPoint3d& point, ZuPoint3d& otherPoint,
                                        const ZuTol& tol) const {
    if (!zuiUsableTol(tol) || isZero(dir, ZuContext::gTol) || !isFinite(ZuPoint3d::kOrigin + dir))
        return 0;
    const ZuVector3d w = dir.normal(ZuContext::gTol);
    // An entity that images to a point (it runs along the view, or is a point) meets the other
    // where the other crosses its line of sight; any of its points has that image, and the one
    // nearest the crossing lies on it whatever its bounds.
    // A point images to itself: its line of sight stands in for its carrier.
    auto sightOf = [&](const ZuImpLinearEnt3d& e, ZuImpLinearEnt3d& sight) {
        if (isZero(e.mDirection, tol))
            sight.set(e.mPoint, w, 0, 0);
        else
            e.getLine(sight);
    };
    ZuImpLinearEnt3d sight;
    if (isZero(mDirection, tol) || mDirection.isParallelTo(w, ZuContext::gTol)) {
        sightOf(*this, sight);
        if (!sight.intersectWithLine(other, otherPoint, tol))
            return 0;
        point = closestPointTo(otherPoint, tol);
        return 1;
    }
    if (isZero(other.mDirection, tol) || other.mDirection.isParallelTo(w, ZuContext::gTol)) {
        sightOf(other, sight);
        if (!intersectWithLine(sight, point, tol))
            return 0;
        otherPoint = other.closestPointTo(point, tol);
        return 1;
    }
    // The plane swept by the other entity along the view.
    const ZuVector3d n = other.mDirection.crossProduct(dir);
    const ZuImpPlanarEnt swept(other.mPoint, n);
    if (swept.intersectWith(*this, point, tol)) {
        sight.set(point, dir, 0, 0);
        return other.intersectWithLine(sight, otherPoint, tol);
    }
    if (!isOn(swept, tol))
        return 0;
    // Collinear images meet only end to end.
    ZuImpInterval mine, theirs;
    ZuPoint3d s1 = mPoint, e1 = mPoint, s2 = other.mPoint, e2 = other.mPoint;
    getInterval(mine, s1, e1);
    other.getInterval(theirs, s2, e2);
    const bool hasS1 = mine.isBoundedBelow() != 0, hasE1 = mine.isBoundedAbove() != 0;
    const bool hasS2 = theirs.isBoundedBelow() != 0, hasE2 = theirs.isBoundedAbove() != 0;
    if (n.dotProduct(mDirection.crossProduct(dir)) > 0.0) {
        if (hasS1 && hasE2)
            return endsMeet(s1, e2, dir, point, otherPoint, tol) ? 1 : 0;
        if (hasE1 && hasS2)
            return endsMeet(e1, s2, dir, point, otherPoint, tol) ? 1 : 0;
        return 0;
    }
    if (hasS1 && hasS2)
        return endsMeet(s1, s2, dir, point, otherPoint, tol) ? 1 : 0;
    if (hasE1 && hasE2)
        return endsMeet(e1, e2, dir, point, otherPoint, tol) ? 1 : 0;
    return 0;
}
