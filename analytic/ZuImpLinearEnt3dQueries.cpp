// Queries of lines, rays and segments answered in closed form: the closest pair of two straight
// curves, the bounds and direction tests, lengths, blocks and the constant answers.

#include "ZuImpLinearEnt3d.h"

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"

namespace {

// Plane normals shorter than this are used as they come: dividing would only amplify noise.
const double kTinyNormal = 1e-60;
// The stand-ins for the open sides of a block.
const double kOpenSide = 1e12;
const double kBlockSwell = 1e-8;

ZuVector3d unitUnlessTiny(const ZuVector3d& v) {
    const double len = v.length();
    return len > kTinyNormal ? v / len : v;
}

bool isFinite(const ZuPoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isFinite(const ZuVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const ZuPoint3d kNaNPoint(kNaN, kNaN, kNaN);
const ZuVector3d kNaNVector(kNaN, kNaN, kNaN);

} // namespace

// ---------------------------------------------------------------------------------------------
// Closest pair of two straight curves

ZuPoint3d ZuImpLinearEnt3d::closestPointToLine(const ZuImpLinearEnt3d& other, ZuPoint3d& otherPoint,
                                               const ZuTol& tol) const {
    const ZuPoint3d& p1 = mPoint;
    const ZuPoint3d& p2 = other.mPoint;
    const ZuVector3d& d1 = mDirection;
    const ZuVector3d& d2 = other.mDirection;
    // Of entities that are not all finite numbers no pair is the closest.
    if (!isFinite(p1) || !isFinite(d1) || !isFinite(p2) || !isFinite(d2)) {
        otherPoint = kNaNPoint;
        return kNaNPoint;
    }
    if (d1.isEqualTo(ZuVector3d::kIdentity, tol)) {
        otherPoint = other.closestPointTo(p1, tol);
        return p1;
    }
    if (d2.isEqualTo(ZuVector3d::kIdentity, tol)) {
        otherPoint = p2;
        return closestPointTo(p2, tol);
    }
    if (!d1.isParallelTo(d2, ZuContext::gTol)) {
        // Each foot is where one carrier meets the plane that holds the other carrier and the
        // common perpendicular N.
        const ZuVector3d n = d1.crossProduct(d2);
        const ZuImpPlanarEnt through2(p2, unitUnlessTiny(d2.crossProduct(n)));
        const ZuImpPlanarEnt through1(p1, unitUnlessTiny(d1.crossProduct(n)));
        const ZuImpLinearEnt3d carrier1(p1, d1, 0, 0), carrier2(p2, d2, 0, 0);
        ZuPoint3d foot1, foot2;
        // The plane test can call the lines parallel where the vector test did not; such a
        // pair has no feet to offer and is settled by the ends.
        if (through2.intersectWith(carrier1, foot1, ZuContext::gTol) &&
            through1.intersectWith(carrier2, foot2, ZuContext::gTol) &&
            isWithinBounds(foot1, ZuContext::gTol) &&
            other.isWithinBounds(foot2, ZuContext::gTol)) {
            otherPoint = foot2;
            return foot1;
        }
    }
    ZuPoint3d onThis, onOther;
    double t1 = 0.0, t2 = 0.0;
    if (boundaryClosestPoints(other, onThis, onOther, t1, t2, tol)) {
        otherPoint = onOther;
        return onThis;
    }
    otherPoint = other.closestPointTo(p1, ZuContext::gTol);
    return p1;
}

void ZuImpLinearEnt3d::getClosestPointToLine(const ZuImpLinearEnt3d& other,
                                             ZuImpPointOnCurve3d& onThis,
                                             ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const {
    onThis.setCurve(*this);
    onOther.setCurve(other);
    ZuPoint3d q;
    const ZuPoint3d p = closestPointToLine(other, q, tol);
    // Each point is stored with its parameter, so that reading it costs no evaluation.
    setPoint(onThis, paramOf(p, tol), p);
    other.setPoint(onOther, other.paramOf(q, tol), q);
}

ZuPoint3d ZuImpLinearEnt3d::closestPointTo(const ZuImpCurve3d& other, ZuPoint3d& otherPoint,
                                           const ZuTol& tol) const {
    if (other.isKindOf(Zu::kLinearEnt3d, 0))
        return closestPointToLine(static_cast<const ZuImpLinearEnt3d&>(other), otherPoint, tol);
    // The other kind knows its own shape: it answers with the roles exchanged.
    ZuPoint3d onThis;
    otherPoint = other.closestPointTo(*this, onThis, tol);
    return onThis;
}

void ZuImpLinearEnt3d::getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                                         ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const {
    if (other.isKindOf(Zu::kLinearEnt3d, 0)) {
        getClosestPointToLine(static_cast<const ZuImpLinearEnt3d&>(other), onThis, onOther, tol);
        return;
    }
    onThis.setCurve(*this);
    onOther.setCurve(other);
    other.getClosestPointTo(*this, onOther, onThis, tol);
}

void ZuImpLinearEnt3d::getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                             ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const {
    // The nearest point as seen along dir is the nearest to the line through p along dir.
    const ZuImpLinearEnt3d sight(p, dir, 0, 0);
    ZuImpPointOnCurve3d onSight(sight);
    getClosestPointToLine(sight, onThis, onSight, tol);
}

// ---------------------------------------------------------------------------------------------
// Feet and bounds

int ZuImpLinearEnt3d::getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                     const ZuTol& tol) const {
    ZuPoint3d foot;
    const double t = closestParamTo(p, foot, tol);
    const ZuVector3d v = p - foot;
    // A foot moved onto a bound is no foot of a normal.
    if (!v.isEqualTo(ZuVector3d::kIdentity, tol) && !v.isPerpendicularTo(mDirection, tol))
        return 0;
    setPoint(onThis, t, foot);
    return 1;
}

int ZuImpLinearEnt3d::isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const {
    const int below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    if (!below && !above)
        return 1;
    const double t = paramOf(p, tol);
    if (below && t < mInterval.lowerBound())
        return p.isEqualTo(evalPoint(mInterval.lowerBound()), tol) ? 1 : 0;
    if (above && t > mInterval.upperBound())
        return p.isEqualTo(evalPoint(mInterval.upperBound()), tol) ? 1 : 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Direction tests

int ZuImpLinearEnt3d::isPerpendicularTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const {
    return mDirection.isPerpendicularTo(other.mDirection, tol);
}

int ZuImpLinearEnt3d::isPerpendicularTo(const ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    const ZuVector3d u = direction();
    ZuVector3d n = plane.normal();
    if (u.dotProduct(n) < 0.0)
        n.negate();
    return (u - n).length() <= tol.equalVector() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Constant answers, lengths and planes

int ZuImpLinearEnt3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol&) const {
    ZuVector3d w;
    ZuContext::gOrthoVector(mDirection, w);
    const double len = w.length();
    if (len > 1e-12)
        w /= len;
    plane.set(mPoint, w);
    return 1;
}

double ZuImpLinearEnt3d::paramAtLength(double datum, double length, int positiveDirection,
                                       double tol) const {
    // A tolerance that cannot serve gets the failure result, though no tolerance is needed.
    if (!nmi::usableTol(tol))
        return datum;
    const double speed = mDirection.length();
    // Every parameter of a direction zero within the default tolerance lies at distance 0 (or
    // so near it that the quotient means nothing): none is at a positive length, and the datum
    // is the answer the generic curve gives when none can be found.
    if (!(speed > 0.0) || mDirection.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        return datum;
    return positiveDirection ? datum + length / speed : datum - length / speed;
}

int ZuImpLinearEnt3d::area(double, double, double& value, const ZuTol&) const {
    value = 0.0;
    return 1;
}

int ZuImpLinearEnt3d::getFarthestPoint(const ZuVector3d& dir, double& param) {
    if (!mInterval.isBounded())
        return 0;
    const double a = mInterval.lowerBound(), b = mInterval.upperBound();
    param =
        evalPoint(a).asVector().dotProduct(dir) > evalPoint(b).asVector().dotProduct(dir) ? a : b;
    return 1;
}

void ZuImpLinearEnt3d::reverseProject(const ZuImpPointOnCurve3d& onProjection,
                                      const ZuImpPlanarEnt&, const ZuVector3d&,
                                      ZuImpPointOnCurve3d& onThis, const ZuTol&) const {
    // Projecting a straight curve along a direction keeps its parameters.
    onThis.setCurve(*this);
    onThis.setParameter(onProjection.parameter());
}

void ZuImpLinearEnt3d::getPerpPlane(const ZuPoint3d& p, ZuImpPlanarEnt& plane) const {
    plane.set(p, mDirection);
}

void ZuImpLinearEnt3d::getBisector(ZuImpPlanarEnt& plane) const {
    plane.set(evalPoint(0.5 * (mInterval.lowerBound() + mInterval.upperBound())), mDirection);
}

// ---------------------------------------------------------------------------------------------
// Bound block

ZuImpBoundBlock3d ZuImpLinearEnt3d::boundBlock(int, const ZuImpInterval& interval,
                                               int oriented) const {
    // A bound at infinity is an open side, and takes its stand-in.
    const auto side = [](double t) { return std::isinf(t) ? std::copysign(kOpenSide, t) : t; };
    const double s = interval.isBoundedBelow() ? side(interval.lowerBound()) : -kOpenSide;
    const double e = interval.isBoundedAbove() ? side(interval.upperBound()) : kOpenSide;
    const ZuPoint3d a = evalPoint(s), b = evalPoint(e);
    ZuImpBoundBlock3d block;
    // Ends that are no finite numbers bound nothing: a block of NaN, which holds no point.
    if (!isFinite(a) || !isFinite(b)) {
        if (oriented)
            block.set(kNaNPoint, kNaNVector, kNaNVector, kNaNVector);
        else
            block.set(kNaNPoint, kNaNPoint);
        return block;
    }
    if (oriented)
        block.set(a, b - a, ZuVector3d::kIdentity, ZuVector3d::kIdentity);
    else
        block.set(a, b);
    block.swell(kBlockSwell);
    return block;
}
