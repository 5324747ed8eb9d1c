// Intersections of arcs with planes and with straight curves, in closed form: every one is a
// cut of the ellipse by a plane.

#include "ZuImpEllipArc3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"

namespace {

// Below this the arc's plane counts as parallel to the cutting plane.
const double kParallelCut = 1e-15;
// Beyond this fraction of the way to tangency the nearest point of the ellipse is tried as a
// double point.
const double kNearTangent = 0.99;
// The least point tolerance of the test on the line in the XY plane.
const double kLeastXYPoint = 1e-9;

// The accepted points of a cut, the first two and then up to two more.
struct CutPoints {
    int& count;
    ZuPoint3d& p1;
    ZuPoint3d& p2;
    int& extraCount;
    ZuPoint3d& e1;
    ZuPoint3d& e2;

    // Where the point went: 0 the first pair, 1 the extra pair, -1 nowhere.
    int take(const ZuPoint3d& p) {
        if (count < 2) {
            (count == 0 ? p1 : p2) = p;
            ++count;
            return 0;
        }
        if (extraCount < 2) {
            (extraCount == 0 ? e1 : e2) = p;
            ++extraCount;
            return 1;
        }
        return -1;
    }
};

} // namespace

int ZuImpEllipArc3d::intersectWithPlane(const ZuImpPlanarEnt& plane, int& count, ZuPoint3d& p1,
                                        ZuPoint3d& p2, int& extraCount, ZuPoint3d& e1,
                                        ZuPoint3d& e2, int& tangent, const ZuTol& tol) const {
    count = 0;
    extraCount = 0;
    tangent = 0;
    if (!zuiUsableTol(tol))
        return 0;
    const ZuVector3d n = plane.normal();
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    // The point at angle f lies on the plane where d + ca cos f + cb sin f = 0.
    const double ca = n.dotProduct(a), cb = n.dotProduct(b);
    const double d = (mCenter - plane.pointOnPlane()).dotProduct(n);
    double rho = std::sqrt(ca * ca + cb * cb);
    // Parallel planes have no cut, even when the arc lies in the plane (and NaN data none).
    if (!(rho >= kParallelCut))
        return 0;
    if (d < 0.0)
        rho = -rho;
    const double a1 = ca / rho, b1 = cb / rho, d1 = d / rho;
    ZuPoint3d candidates[4];
    int n0 = 0;
    bool doublePoint = false;
    if (d1 > kNearTangent) {
        // The point of the ellipse nearest the plane, on its side; within tolerance of its foot
        // it is a touching point, entered twice.
        const ZuPoint3d e0 = mCenter - a1 * a - b1 * b;
        const ZuPoint3d f0 = e0 - (e0 - plane.pointOnPlane()).dotProduct(n) * n;
        if (e0.isEqualTo(f0, tol)) {
            candidates[n0++] = e0;
            candidates[n0++] = e0;
            doublePoint = true;
        }
    }
    if (!(doublePoint && d1 >= 1.0)) {
        const double h = d1 > 1.0 ? 0.0 : std::sqrt(1.0 - d1 * d1);
        const double g = d1 < 1.0 ? d1 : 1.0;
        candidates[n0++] = mCenter + (h * b1 - g * a1) * a + (-h * a1 - g * b1) * b;
        candidates[n0++] = mCenter + (-h * b1 - g * a1) * a + (h * a1 - g * b1) * b;
    }
    tangent = candidates[0].isEqualTo(candidates[1], tol) ? 1 : 0;
    CutPoints taken{count, p1, p2, extraCount, e1, e2};
    for (int i = 0; i < n0; ++i) {
        const ZuPoint3d& c = candidates[i];
        if (!isWithinBounds(c, tol))
            continue;
        // A touching point that is not a crossing must lie on the plane itself.
        if (!(d1 <= 1.0 ? plane.isWithinBounds(c, tol) : plane.isOn(c, tol)))
            continue;
        // A crossing behind the double point in the first pair means no touch there.
        if (taken.take(c) == 0 && i >= 2)
            tangent = 0;
    }
    if (tangent && count == 2)
        count = 1;
    // No point, no touch: the candidates may coincide at a point the plane misses.
    if (count == 0)
        tangent = 0;
    return count > 0 ? 1 : 0;
}

int ZuImpEllipArc3d::intersectWithPlane(const ZuImpPlanarEnt& plane, int& count, ZuPoint3d& p1,
                                        ZuPoint3d& p2, int& tangent, const ZuTol& tol) const {
    int extraCount = 0;
    ZuPoint3d e1, e2;
    return intersectWithPlane(plane, count, p1, p2, extraCount, e1, e2, tangent, tol);
}

int ZuImpEllipArc3d::intersectWithLine(const ZuImpLinearEnt3d& line, int& count, ZuPoint3d& p1,
                                       ZuPoint3d& p2, int& tangent, const ZuTol& tol) const {
    count = 0;
    tangent = 0;
    if (!zuiUsableTol(tol))
        return 0;
    const ZuVector3d d = line.direction();
    const ZuPoint3d l0 = line.pointOnLine();
    const bool xy =
        l0.z == 0.0 && d.z == 0.0 && mCenter.z == 0.0 && mMajorAxis.z == 0.0 && mMinorAxis.z == 0.0;
    // A plane through the line that cuts the arc where the line may meet it.
    ZuVector3d cutNormal;
    if (xy) {
        cutNormal = ZuVector3d(-d.y, d.x, 0.0);
    } else {
        const ZuVector3d n = normal().normal(ZuContext::gTol);
        const ZuVector3d dn = d.dotProduct(n) < 0.0 ? -d : d;
        if ((n - dn).length() <= tol.equalVector()) {
            // Along the normal: the plane through the line and the centre, unless the line
            // passes through the centre.
            const ZuImpLinearEnt3d carrier(l0, d, 0, 0);
            if (mCenter.isEqualTo(carrier.closestPointTo(mCenter, tol), tol))
                return 0;
            cutNormal = d.crossProduct(l0 - mCenter);
        } else {
            cutNormal = d.crossProduct(n);
        }
    }
    const ZuImpPlanarEnt cut(l0, cutNormal);
    int cutCount = 0, extraCount = 0;
    ZuPoint3d q[2], x[2];
    intersectWithPlane(cut, cutCount, q[0], q[1], extraCount, x[0], x[1], tangent, tol);
    ZuTol xyTol = tol;
    if (xy && !(xyTol.equalPoint() >= kLeastXYPoint))
        xyTol.setEqualPoint(kLeastXYPoint);
    auto onLine = [&](const ZuPoint3d& p, const ZuTol& t) {
        return xy ? line.isWithinBounds(p, t) : line.isOn(p, t);
    };
    auto accept = [&](const ZuPoint3d& p) { (count++ == 0 ? p1 : p2) = p; };
    for (int i = 0; i < cutCount; ++i)
        if (onLine(q[i], xyTol))
            accept(q[i]);
    if (count == 0) {
        tangent = 0;
        for (int i = 0; i < extraCount; ++i)
            if (onLine(x[i], tol))
                accept(x[i]);
    }
    return count > 0 ? 1 : 0;
}

int ZuImpEllipArc3d::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                      const ZuTol& tol) const {
    if (!other.isKindOf(Zu::kEllipArc3d, 0))
        return 0;
    const ZuImpEllipArc3d& arc = static_cast<const ZuImpEllipArc3d&>(other);
    if (!mCenter.isEqualTo(arc.mCenter, tol))
        return 0;
    const ZuPoint3d major = mCenter + mMajorAxis * mMajorRadius;
    if (isCircular(tol)) {
        if (!arc.isCircular(tol) ||
            !(mCenter + mMajorAxis * arc.mMajorRadius).isEqualTo(major, tol) ||
            !normal().isParallelTo(arc.normal(), tol))
            return 0;
    } else {
        // The other's scaled axes, each taken in the sense of this arc's axis.
        ZuVector3d a = arc.mMajorAxis * arc.mMajorRadius, b = arc.mMinorAxis * arc.mMinorRadius;
        if (a.dotProduct(mMajorAxis) < 0.0)
            a = -a;
        if (b.dotProduct(mMinorAxis) < 0.0)
            b = -b;
        if (!(arc.mCenter + a).isEqualTo(major, tol) ||
            !(arc.mCenter + b).isEqualTo(mCenter + mMinorAxis * mMinorRadius, tol))
            return 0;
    }
    sameDirection = normal().dotProduct(arc.normal()) > 0.0 ? 1 : 0;
    return 1;
}
