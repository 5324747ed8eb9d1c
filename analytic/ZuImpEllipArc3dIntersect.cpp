// Intersections of arcs with planes, straight curves and circles, in closed form: every one is
// a cut of the ellipse by a plane. Also the crossings of an ellipse's offset with itself and
// the crossings of an arc and a line as seen along a direction.

#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <initializer_list>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuUsableTol.h"

namespace {

// Below this the arc's plane counts as parallel to the cutting plane.
const double kParallelCut = 1e-15;
// Beyond this fraction of the way to tangency the nearest point of the ellipse is tried as a
// double point.
const double kNearTangent = 0.99;
// The least point tolerance of the test on the line in the XY plane.
const double kLeastXYPoint = 1e-9;

bool flatXY(const ZuPoint3d& o, const ZuVector3d& u, const ZuVector3d& v) {
    return o.z == 0.0 && u.z == 0.0 && v.z == 0.0;
}

// Appends a point to the pair that two out-parameters and a count make.
void keep(const ZuPoint3d& p, int& count, ZuPoint3d& p1, ZuPoint3d& p2) {
    if (count < 2)
        (count++ == 0 ? p1 : p2) = p;
}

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
        // The other's scaled axes, each taken in the sense of this arc's axis. The radii need
        // not be ordered, so the other may describe the ellipse with its axes exchanged.
        const ZuPoint3d minor = mCenter + mMinorAxis * mMinorRadius;
        auto sameAxes = [&](ZuVector3d a, ZuVector3d b) {
            if (a.dotProduct(mMajorAxis) < 0.0)
                a = -a;
            if (b.dotProduct(mMinorAxis) < 0.0)
                b = -b;
            return (arc.mCenter + a).isEqualTo(major, tol) &&
                   (arc.mCenter + b).isEqualTo(minor, tol);
        };
        const ZuVector3d a2 = arc.mMajorAxis * arc.mMajorRadius;
        const ZuVector3d b2 = arc.mMinorAxis * arc.mMinorRadius;
        if (!sameAxes(a2, b2) && !sameAxes(b2, a2))
            return 0;
    }
    sameDirection = normal().dotProduct(arc.normal()) > 0.0 ? 1 : 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Two circles

int ZuImpEllipArc3d::intersectWithArc(const ZuImpEllipArc3d& other, int& count, ZuPoint3d& p1,
                                      ZuPoint3d& p2, int& tangent, const ZuTol& tol) const {
    count = 0;
    tangent = 0;
    if (!zuiUsableTol(tol))
        return 0;
    const bool xy = flatXY(mCenter, mMajorAxis, mMinorAxis) &&
                    flatXY(other.mCenter, other.mMajorAxis, other.mMinorAxis);
    if (mCenter.isEqualTo(other.mCenter, tol)) {
        // Concentric circles meet only when their radii agree.
        if (!(mCenter + mMajorAxis * other.mMajorRadius)
                 .isEqualTo(mCenter + mMajorAxis * mMajorRadius, tol))
            return 0;
        ZuCurveIntData shared;
        if (overlap(other, shared, tol)) {
            // The points where the arcs only touch come first, then the ends of the stretches
            // they share.
            for (int i = 0; i < shared.numIntPoints(); ++i)
                keep(shared.intPnt(i), count, p1, p2);
            for (int j = 0; j < shared.numOverlap(); ++j) {
                ZuImpInterval mine, theirs;
                ZuPoint3d start, end;
                int sameDirection = 0;
                shared.getOverlap(j, mine, theirs, start, end, sameDirection);
                keep(start, count, p1, p2);
                keep(end, count, p1, p2);
            }
            return count > 0 ? 1 : 0;
        }
        ZuImpPlanarEnt common;
        if (xy || isCoplanarWith(other, common, tol))
            return 0;
        // Equal circles in two planes through one centre: the two points of either circle on
        // the line where the planes cross.
        ZuImpPlanarEnt mine, theirs;
        getPlane(mine);
        other.getPlane(theirs);
        ZuImpLinearEnt3d crossing;
        if (!mine.intersectWith(theirs, crossing, tol))
            return 0;
        const ZuVector3d d = crossing.velocity().normal(ZuContext::gTol) * mMajorRadius;
        for (const ZuPoint3d& x : {mCenter + d, mCenter - d})
            if (isWithinBounds(x, tol) && other.isOn(x, tol))
                keep(x, count, p1, p2);
        return count > 0 ? 1 : 0;
    }
    // The points of both circles lie on the plane where the spheres of the two circles cut:
    // at right angles to the centres' join, at the distance from this centre that the radii
    // give. Set from a point rather than from the equation's coefficients, whose constant
    // loses its digits to the squares of far centres.
    const ZuVector3d join = other.mCenter - mCenter;
    const double r1 = mMajorRadius, r2 = other.mMajorRadius;
    const double along = 0.5 * (join.lengthSqrd() + r1 * r1 - r2 * r2) / join.lengthSqrd();
    ZuImpPlanarEnt cut(mCenter + along * join, join);
    // That plane is this circle's own where this circle lies on the other's sphere (the other
    // centre on this one's axis), and nearly so close by. The other circle's plane holds the
    // common points as well; it serves where it meets this circle's plane at a wider angle.
    const ZuVector3d n1 = normal().normal(ZuContext::gTol);
    const ZuVector3d n2 = other.normal().normal(ZuContext::gTol);
    if (n1.crossProduct(n2).length() > n1.crossProduct(cut.normal()).length())
        other.getPlane(cut);
    int cutCount = 0, extraCount = 0;
    ZuPoint3d q[2], x[2];
    intersectWithPlane(cut, cutCount, q[0], q[1], extraCount, x[0], x[1], tangent, tol);
    auto onOther = [&](const ZuPoint3d& p) {
        return xy ? other.isWithinBounds(p, tol) : other.isOn(p, tol);
    };
    for (int i = 0; i < cutCount; ++i)
        if (onOther(q[i]))
            keep(q[i], count, p1, p2);
    if (count == 0) {
        tangent = 0;
        for (int i = 0; i < extraCount; ++i)
            if (onOther(x[i]))
                keep(x[i], count, p1, p2);
    }
    return count > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// The curve-curve protocol

int ZuImpEllipArc3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                   ZuCurveIntData& result, const ZuTol& tol) const {
    result.reset();
    const bool straight = other.isKindOf(Zu::kLinearEnt3d, 0) != 0;
    const bool circles = !straight && other.isKindOf(Zu::kEllipArc3d, 0) && isCircular(tol) &&
                         static_cast<const ZuImpEllipArc3d&>(other).isCircular(tol);
    if (!straight && !circles)
        // Asked first, the other curve answers for both; asked second, the abstract search.
        return ZuImpCurve3d::intersectWith(other, planeNormal, result, tol);
    if (!zuiUsableTol(tol))
        return 0;
    const ZuVector3d n = normal().normal(ZuContext::gTol);
    const bool ccw = planeNormal.dotProduct(n) > 0.0;
    auto tangentAt = [this](double t) {
        const double f = adjustParam(t + mParamOffset);
        return std::cos(f) * mMinorRadius * mMinorAxis - std::sin(f) * mMajorRadius * mMajorAxis;
    };
    int count = 0, tangent = 0;
    ZuPoint3d q[2];
    if (straight) {
        const ZuImpLinearEnt3d& line = static_cast<const ZuImpLinearEnt3d&>(other);
        const int found = intersectWithLine(line, count, q[0], q[1], tangent, tol);
        const ZuVector3d dl = line.direction();
        for (int i = 0; i < count; ++i) {
            const double t1 = paramOf(q[i], ZuContext::gTol);
            const double t2 = line.paramOf(q[i], ZuContext::gTol);
            const ZuVector3d t = tangentAt(t1);
            Zu::ZuXConfig c1, c2;
            if (tangent) {
                c1 = (dl.dotProduct(t) > 0.0) == ccw ? Zu::kXTouchLeft : Zu::kXTouchRight;
                c2 = ccw ? Zu::kXTouchRight : Zu::kXTouchLeft;
            } else {
                const bool ltr = planeNormal.dotProduct(t.crossProduct(dl)) > 0.0;
                c1 = ltr ? Zu::kXLeftToRight : Zu::kXRightToLeft;
                c2 = ltr ? Zu::kXRightToLeft : Zu::kXLeftToRight;
            }
            result.addIntPoint(q[i], t1, t2, c1, c2, tol.equalPoint());
        }
        return found;
    }
    const ZuImpEllipArc3d& arc = static_cast<const ZuImpEllipArc3d&>(other);
    // Arcs of one circle share stretches; equal concentric circles in two planes still cross
    // at two points, which the closed form of two circles finds.
    if (mCenter.isEqualTo(arc.mCenter, tol)) {
        const int shared = overlap(other, result, tol);
        if (shared)
            return shared;
    }
    const int found = intersectWithArc(arc, count, q[0], q[1], tangent, tol);
    const ZuVector3d n2 = arc.normal().normal(ZuContext::gTol);
    const bool ccw2 = planeNormal.dotProduct(n2) > 0.0;
    // A touching circle lies inside the other where it is the smaller one round a centre on
    // the same side: its centre inside the other is not enough, as a larger circle round a
    // smaller one shows.
    const bool thisInside = arc.isInside(mCenter, tol) && mMajorRadius < arc.mMajorRadius;
    const bool otherInside = isInside(arc.mCenter, tol) && arc.mMajorRadius < mMajorRadius;
    for (int i = 0; i < count; ++i) {
        const double t1 = paramOf(q[i], ZuContext::gTol);
        const double t2 = arc.paramOf(q[i], ZuContext::gTol);
        Zu::ZuXConfig c1, c2;
        if (tangent) {
            c1 = thisInside == ccw2 ? Zu::kXTouchLeft : Zu::kXTouchRight;
            c2 = otherInside == ccw ? Zu::kXTouchLeft : Zu::kXTouchRight;
        } else {
            const ZuVector3d a = tangentAt(t1);
            const double g = adjustParam(t2 + arc.mParamOffset);
            const ZuVector3d b = std::cos(g) * arc.mMinorRadius * arc.mMinorAxis -
                                 std::sin(g) * arc.mMajorRadius * arc.mMajorAxis;
            const bool ltr = planeNormal.dotProduct(a.crossProduct(b)) > 0.0;
            c1 = ltr ? Zu::kXLeftToRight : Zu::kXRightToLeft;
            c2 = ltr ? Zu::kXRightToLeft : Zu::kXLeftToRight;
        }
        result.addIntPoint(q[i], t1, t2, c1, c2, tol.equalPoint());
    }
    return found;
}

int ZuImpEllipArc3d::intersectWith(const ZuImpInterval&, const ZuImpInterval&, const ZuVector3d&,
                                   ZuCurveIntData& result, const ZuTol&) const {
    result.reset();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The offset's crossings with itself

int ZuImpEllipArc3d::intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
                                   double offsetDistance, const ZuTol& tol) const {
    result.reset();
    if (!zuiUsableTol(tol) || isCircular(tol))
        return 0;
    const ZuVector3d n = normal().normal(ZuContext::gTol);
    // Only an offset towards the centre (along n x tangent) folds over itself.
    if (!(planeNormal.dotProduct(n) * offsetDistance > 0.0))
        return 0;
    const double a = std::fabs(offsetDistance);
    const double big = mMajorRadius, small = mMinorRadius;
    const double spread = big * big - small * small;
    // Angles in the ellipse's frame of pairs whose offsets meet: points mirrored across U meet
    // on U, those mirrored across V on V.
    double pairs[4][2];
    int numPairs = 0;
    if ((mCenter + (a - small) * mMinorAxis).isEqualTo(mCenter - (a - small) * mMinorAxis, tol)) {
        pairs[numPairs][0] = kZuPi / 2;
        pairs[numPairs++][1] = 4.71238898038469;
    } else {
        const double x = (small * small - a * a) / spread;
        const double c = std::sqrt(x) * big / small;
        if (x > 0.0 && c < 1.0) {
            const double alpha = std::acos(c);
            pairs[numPairs][0] = kZuTwoPi - alpha;
            pairs[numPairs++][1] = alpha;
            pairs[numPairs][0] = kZuPi - alpha;
            pairs[numPairs++][1] = kZuPi + alpha;
        }
    }
    if ((mCenter + (a - big) * mMajorAxis).isEqualTo(mCenter - (a - big) * mMajorAxis, tol)) {
        pairs[numPairs][0] = 0.0;
        pairs[numPairs++][1] = kZuPi;
    } else {
        const double x = (a * a - big * big) / spread;
        const double sigma = std::sqrt(x) * small / big;
        if (x > 0.0 && sigma < 1.0) {
            const double beta = std::asin(sigma);
            pairs[numPairs][0] = beta;
            pairs[numPairs++][1] = kZuPi - beta;
            pairs[numPairs][0] = kZuPi + beta;
            pairs[numPairs++][1] = kZuTwoPi - beta;
        }
    }
    const ZuVector3d axisA = big * mMajorAxis, axisB = small * mMinorAxis;
    for (int k = 0; k < numPairs; ++k) {
        // The frame angles as parameters of this arc, whatever its offset.
        double t1 = pairs[k][0] - mParamOffset, t2 = pairs[k][1] - mParamOffset;
        const double f = adjustParam(pairs[k][0]);
        const ZuPoint3d p1 = mCenter + std::cos(f) * axisA + std::sin(f) * axisB;
        const ZuPoint3d p2 = evalPoint(t2);
        if (!isWithinBounds(p1, tol) || !isWithinBounds(p2, tol) || p1.isEqualTo(p2, tol))
            continue;
        const ZuVector3d side =
            n.crossProduct(std::cos(f) * axisB - std::sin(f) * axisA).normal(ZuContext::gTol);
        normalizeParam(t1);
        normalizeParam(t2);
        const bool touch = numPairs < 2;
        result.addIntPoint(p1 + a * side, t1, t2, touch ? Zu::kXTouchRight : Zu::kXLeftToRight,
                           touch ? Zu::kXTouchRight : Zu::kXRightToLeft, tol.equalPoint());
    }
    return result.numIntPoints() > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Crossings with a line seen along a direction

int ZuImpEllipArc3d::projIntersectWith(const ZuImpLinearEnt3d& line, const ZuVector3d& dir,
                                       int& count, ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2,
                                       ZuPoint3d& linePoint1, ZuPoint3d& linePoint2,
                                       const ZuTol& tol) const {
    count = 0;
    if (!zuiUsableTol(tol) || dir.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        return 0;
    const ZuVector3d d = line.direction();
    ZuVector3d w = dir.normal(ZuContext::gTol);
    if (w.dotProduct(d) < 0.0)
        w.negate();
    const ZuPoint3d l0 = line.pointOnLine();
    int tangent = 0;
    if (line.velocity().isEqualTo(ZuVector3d::kIdentity, tol) ||
        (d - w).length() <= ZuContext::gTol.equalVector()) {
        // The line images to a point: the arc meets it where the arc crosses its line of
        // sight. Every point of the line has that image; the nearest one to the arc's point
        // lies on it whatever its bounds.
        ZuImpLinearEnt3d sight;
        if (line.velocity().isEqualTo(ZuVector3d::kIdentity, tol))
            sight.set(l0, w, 0, 0);
        else
            line.getLine(sight);
        intersectWithLine(sight, count, arcPoint1, arcPoint2, tangent, tol);
        if (count > 0)
            linePoint1 = line.closestPointTo(arcPoint1, tol);
        if (count > 1)
            linePoint2 = line.closestPointTo(arcPoint2, tol);
        return count > 0 ? 1 : 0;
    }
    // The plane swept by the line along the view cuts the arc's plane in the line of arc
    // points whose images lie on the line's image.
    const ZuImpPlanarEnt swept(l0, d.crossProduct(dir));
    ZuImpPlanarEnt own;
    getPlane(own);
    ZuImpLinearEnt3d crossing;
    if (!swept.intersectWith(own, crossing, tol))
        return 0;
    int n = 0;
    ZuPoint3d a[2];
    if (!intersectWithLine(crossing, n, a[0], a[1], tangent, tol))
        return 0;
    ZuPoint3d l[2];
    bool hit[2] = {false, false};
    for (int i = n - 1; i >= 0; --i) {
        const ZuImpLinearEnt3d sight(a[i], dir, 0, 0);
        hit[i] = sight.intersectWithLine(line, l[i], tol) != 0;
    }
    for (int i = 0; i < n; ++i) {
        if (!hit[i])
            continue;
        (count == 0 ? arcPoint1 : arcPoint2) = a[i];
        (count == 0 ? linePoint1 : linePoint2) = l[i];
        ++count;
    }
    return count > 0 ? 1 : 0;
}
