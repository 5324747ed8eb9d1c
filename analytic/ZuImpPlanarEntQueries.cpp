// Closest points of planes and bounded planes to points, straight curves and other planes, the
// points on the surface that bind them, and the perpendicular tests.

#include "ZuImpPlanarEnt.h"

#include <cmath>
#include <initializer_list>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuTol.h"
#include "analytic/ZuPlaneBoundary.h"

// ---------------------------------------------------------------------------------------------
// Points and the boundary

ZuPoint3d ZuImpPlanarEnt::closestPointToBoundary(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuPlaneBoundary sides(*this);
    return ZuImpSurface::closestPointToBoundary(p, sides.curves, tol);
}

ZuPoint3d ZuImpPlanarEnt::pointWithinEnvelope() const {
    auto pick = [](bool below, double lower, bool above, double upper) {
        return below ? lower : (above ? upper : 0.0);
    };
    return evalPoint(pick((mEnvelope & kUBoundedBelow) != 0, mULower,
                          (mEnvelope & kUBoundedAbove) != 0, mUUpper),
                     pick((mEnvelope & kVBoundedBelow) != 0, mVLower,
                          (mEnvelope & kVBoundedAbove) != 0, mVUpper));
}

// ---------------------------------------------------------------------------------------------
// Straight curves

ZuPoint3d ZuImpPlanarEnt::closestLineToBoundary(const ZuImpLinearEnt3d& line, ZuPoint3d& linePoint,
                                                const ZuTol& tol) const {
    const ZuPlaneBoundary sides(*this);
    ZuPoint3d result;
    double best = 0.0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        if (!sides[i])
            continue;
        ZuPoint3d onSide;
        const ZuPoint3d onLine = line.closestPointToLine(*sides[i], onSide, tol);
        const double d = onLine.distanceTo(onSide);
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        result = onSide;
        linePoint = onLine;
        // A side that the line touches cannot be beaten.
        if (onLine.isEqualTo(onSide, tol))
            break;
    }
    return result;
}

ZuPoint3d ZuImpPlanarEnt::closestPointToLinearEnt(const ZuImpLinearEnt3d& line,
                                                  ZuPoint3d& linePoint, const ZuTol& tol) const {
    ZuPoint3d hit;
    if (intersectWith(line, hit, tol)) {
        linePoint = hit;
        return hit;
    }
    const bool bounded = isBounded() != 0;
    ZuImpInterval range;
    line.getInterval(range, 0, 0);
    if (range.isUnBounded() && !bounded) {
        // Parallel to the plane: the base point and its foot.
        linePoint = line.pointOnLine();
        return closestPointTo(linePoint, tol);
    }
    // On a bounded entity the pair through the boundary is the one to beat; the end of the
    // line whose foot lies inside the envelope may come nearer.
    ZuPoint3d result;
    double best = 0.0;
    bool taken = false;
    if (bounded) {
        result = closestLineToBoundary(line, linePoint, tol);
        best = result.distanceTo(linePoint);
        taken = true;
    }
    const ZuVector3d n = normal();
    const struct {
        bool present;
        double t;
    } ends[2] = {{range.isBoundedBelow() != 0, range.lowerBound()},
                 {range.isBoundedAbove() != 0, range.upperBound()}};
    for (const auto& e : ends) {
        if (!e.present)
            continue;
        const ZuPoint3d end = line.evalPoint(e.t);
        const ZuPoint3d foot = end - signedDistanceTo(end) * n;
        const double d = foot.distanceTo(end);
        if ((!taken || d < best) && isWithinBounds(foot, tol)) {
            result = foot;
            linePoint = end;
            best = d;
            taken = true;
        }
    }
    return result;
}

ZuPoint3d ZuImpPlanarEnt::closestPointToArc(const ZuImpEllipArc3d& arc, ZuPoint3d& arcPoint,
                                            const ZuTol& tol) const {
    ZuImpPlanarEnt arcPlane;
    arc.getPlane(arcPlane);
    ZuImpInterval range;
    arc.getInterval(range, 0, 0);
    if (isParallelTo(arcPlane, tol)) {
        // Every point of the arc stands as far off: its end, and the end's foot.
        arcPoint = arc.evalPoint(range.element());
        return closestPointTo(arcPoint, tol);
    }
    int count = 0;
    ZuPoint3d p1, p2;
    if (intersectWith(arc, count, p1, p2, tol)) {
        arcPoint = p1;
        return p1;
    }
    // Off the plane all along: the distance n . (X - O) keeps its sign, and its least size lies
    // where it is stationary (the ellipse's points farthest along and against n) or at an end.
    const ZuVector3d n = normal();
    const ZuVector3d a = arc.majorRadius() * arc.majorAxis(),
                     b = arc.minorRadius() * arc.minorAxis();
    const double ca = n.dotProduct(a), cb = n.dotProduct(b);
    const double rho = std::sqrt(ca * ca + cb * cb);
    ZuPoint3d candidates[4] = {arc.evalPoint(range.lowerBound()),
                               arc.evalPoint(range.upperBound())};
    int k = 2;
    if (rho > 0.0) {
        const ZuVector3d w = (ca / rho) * a + (cb / rho) * b;
        for (const ZuPoint3d& x : {arc.center() + w, arc.center() - w})
            if (arc.isOn(x, tol))
                candidates[k++] = x;
    }
    arcPoint = candidates[0];
    for (int i = 1; i < k; ++i)
        if (std::fabs(signedDistanceTo(candidates[i])) < std::fabs(signedDistanceTo(arcPoint)))
            arcPoint = candidates[i];
    return closestPointTo(arcPoint, tol);
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                                         const ZuTol& tol) const {
    if (curve.isKindOf(Zu::kLinearEnt3d, 0))
        return closestPointToLinearEnt(static_cast<const ZuImpLinearEnt3d&>(curve), curvePoint,
                                       tol);
    // An arc against an unbounded plane in closed form; against a bounded one the pair through
    // the boundary needs the closest points of two curves.
    if (curve.isKindOf(Zu::kEllipArc3d, 0) && !isBounded())
        return closestPointToArc(static_cast<const ZuImpEllipArc3d&>(curve), curvePoint, tol);
    return ZuImpSurface::closestPointTo(curve, curvePoint, tol);
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                                       ZuImpPointOnSurface& onThis, const ZuTol& tol) const {
    // Only straight curves and arcs against unbounded planes have a closed form here; the
    // others keep the surface's answer, which does not come back to this entity.
    if (!curve.isKindOf(Zu::kLinearEnt3d, 0) &&
        !(curve.isKindOf(Zu::kEllipArc3d, 0) && !isBounded())) {
        ZuImpSurface::getClosestPointTo(curve, onCurve, onThis, tol);
        return;
    }
    ZuPoint3d c;
    const ZuPoint3d q = closestPointTo(curve, c, tol);
    setPoint(onThis, paramOf(q, tol), q);
    onCurve.setCurve(curve);
    onCurve.setParameter(curve.paramOf(c, ZuContext::gTol));
}

// ---------------------------------------------------------------------------------------------
// Other planes

ZuPoint3d ZuImpPlanarEnt::closestPntPlanarEnt(const ZuImpPlanarEnt& other, ZuPoint3d& otherPoint,
                                              const ZuTol& tol) const {
    const bool b1 = isBounded() != 0, b2 = other.isBounded() != 0;
    bool parallel = isParallelTo(other, tol) != 0;
    if (!b1 && !b2 && !parallel) {
        ZuImpLinearEnt3d common;
        if (intersectUnbounded(other, common, tol)) {
            otherPoint = common.pointOnLine();
            return otherPoint;
        }
        // Planes too close to parallel for a crossing line are treated as parallel.
        parallel = true;
    }
    if (b1 && (b2 || !parallel)) {
        // The nearest pair through the sides of either entity; the first on equal distances.
        ZuPoint3d result;
        double best = 0.0;
        bool found = false;
        auto offer = [&](const ZuPoint3d& onThis, const ZuPoint3d& onOther) {
            const double d = onThis.distanceTo(onOther);
            if (found && !(d < best))
                return;
            found = true;
            best = d;
            result = onThis;
            otherPoint = onOther;
        };
        {
            const ZuPlaneBoundary sides(*this);
            for (int i = 0; i < 4; ++i) {
                if (!sides[i])
                    continue;
                ZuPoint3d onSide;
                const ZuPoint3d q = other.closestPointTo(*sides[i], onSide, tol);
                offer(onSide, q);
            }
        }
        if (b2) {
            const ZuPlaneBoundary sides(other);
            for (int i = 0; i < 4; ++i) {
                if (!sides[i])
                    continue;
                ZuPoint3d onSide;
                const ZuPoint3d q = closestPointTo(*sides[i], onSide, tol);
                offer(q, onSide);
            }
        }
        return result;
    }
    // Parallel planes: any point of one with its nearest point on the other. The point is
    // taken inside the envelope, which need not hold the origin.
    if (b1) {
        const ZuPoint3d p = pointWithinEnvelope();
        otherPoint = other.closestPointTo(p, tol);
        return p;
    }
    if (parallel) {
        otherPoint = other.pointWithinEnvelope();
        return closestPointTo(otherPoint, tol);
    }
    // This one unbounded, the other bounded and crossing it: asked the other way round.
    ZuPoint3d onThis;
    otherPoint = other.closestPntPlanarEnt(*this, onThis, tol);
    return onThis;
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuImpSurface& other, ZuPoint3d& otherPoint,
                                         const ZuTol& tol) const {
    if (other.isKindOf(Zu::kPlanarEnt, 1))
        return closestPntPlanarEnt(static_cast<const ZuImpPlanarEnt&>(other), otherPoint, tol);
    return ZuImpSurface::closestPointTo(other, otherPoint, tol);
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuImpSurface& other, ZuImpPointOnSurface& onThis,
                                       ZuImpPointOnSurface& onOther, const ZuTol& tol) const {
    // Other kinds of surface keep the surface's answer, which does not come back here.
    if (!other.isKindOf(Zu::kPlanarEnt, 1)) {
        ZuImpSurface::getClosestPointTo(other, onThis, onOther, tol);
        return;
    }
    const ZuImpPlanarEnt& plane = static_cast<const ZuImpPlanarEnt&>(other);
    ZuPoint3d s;
    const ZuPoint3d q = closestPntPlanarEnt(plane, s, tol);
    setPoint(onThis, paramOf(q, tol), q);
    plane.setPoint(onOther, plane.paramOf(s, tol), s);
}

// ---------------------------------------------------------------------------------------------
// Perpendicular tests

int ZuImpPlanarEnt::isPerpendicularTo(const ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    ZuVector3d d = line.direction();
    const ZuVector3d n = normal();
    if (d.dotProduct(n) < 0.0)
        d.negate();
    return (n - d).length() <= tol.equalVector() ? 1 : 0;
}

int ZuImpPlanarEnt::isPerpendicularTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const {
    return std::fabs(normal().dotProduct(other.normal())) <= tol.equalVector() ? 1 : 0;
}
