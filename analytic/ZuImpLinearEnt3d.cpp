// Lines, rays and segments: construction, evaluation, intervals, transformation, equality,
// and the point and plane queries that the value types and the kernel need of them.

#include "ZuImpLinearEnt3d.h"

#include <cmath>
#include <cstdlib>

#include "ZuContext.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "analytic/ZuLineEvalData.h"
#include "kernel/ZuExternalBridge.h"

namespace {

// The code of a kind: both sides bounded make a segment, one side a ray, none a line.
Zu::EntityId kindCode(int lowerBounded, int upperBounded) {
    // Two set flags have to be caught here, because the next test accepts either flag alone and
    // would call a segment a ray.
    if (lowerBounded && upperBounded)
        return Zu::kLineSeg3d;
    if (lowerBounded || upperBounded)
        return Zu::kRay3d;
    return Zu::kLine3d;
}

// The 2D twin of a 3D linear code.
Zu::EntityId code2d(Zu::EntityId code3d) {
    // This relies on every 2D linear code standing directly below its 3D twin in Zu::EntityId.
    // Reordering those enumerators would break the comparison in set().
    return static_cast<Zu::EntityId>(code3d - 1);
}

// The interval of the point-and-vector forms: a lower flag bounds at 0, an upper flag at 1.
void flagInterval(ZuImpInterval& iv, int lowerBounded, int upperBounded) {
    // Old bounds go first, since set() passes an interval already in use. Without this a segment
    // turned into a line would stay bounded. Flags 1, 0 give [0, +inf), flags 1, 1 give [0, 1].
    iv.set();
    iv.setTolerance(1e-12);
    if (lowerBounded)
        iv.setLower(0.0);
    if (upperBounded)
        iv.setUpper(1.0);
}

// A parameter moved onto a bound on each side whose bit is set.
double clampToBounds(const ZuImpInterval& iv, double t) {
    // The bits are asked before the values, because an open side may still store a number that
    // means nothing. On [0, 1] a t of 1.7 becomes 1; on [0, +inf) it stays 1.7.
    if (iv.isBoundedBelow() && t < iv.lowerBound())
        t = iv.lowerBound();
    if (iv.isBoundedAbove() && t > iv.upperBound())
        t = iv.upperBound();
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

ZuImpLinearEnt3d::ZuImpLinearEnt3d() noexcept : mPoint(), mDirection(1.0, 0.0, 0.0), mInterval() {
    storeCode(Zu::kLine3d);
}

// A ray bounded only above ends at 0 here, at the base point, while the point-and-vector forms end
// it at 1.
ZuImpLinearEnt3d::ZuImpLinearEnt3d(int lowerBounded, int upperBounded) noexcept
    : mPoint(), mDirection(1.0, 0.0, 0.0), mInterval() {
    if (lowerBounded && upperBounded)
        mInterval.set(0.0, 1.0);
    else if (lowerBounded)
        mInterval.setLower(0.0);
    else if (upperBounded)
        mInterval.setUpper(0.0);
    storeCode(kindCode(lowerBounded, upperBounded));
}

ZuImpLinearEnt3d::ZuImpLinearEnt3d(const ZuPoint3d& p, const ZuVector3d& d, int lowerBounded,
                                   int upperBounded) noexcept
    : mPoint(p), mDirection(d), mInterval() {
    flagInterval(mInterval, lowerBounded, upperBounded);
    storeCode(kindCode(lowerBounded, upperBounded));
}

// With q - p as direction, parameter 0 gives p and parameter 1 gives q, so the bounds of
// flagInterval fall on the two points. Coincident points leave a zero direction, which
// isDegenerate() reports.
ZuImpLinearEnt3d::ZuImpLinearEnt3d(const ZuPoint3d& p, const ZuPoint3d& q, int lowerBounded,
                                   int upperBounded) noexcept
    : ZuImpLinearEnt3d(p, q - p, lowerBounded, upperBounded) {}

ZuImpLinearEnt3d::ZuImpLinearEnt3d(const ZuImpLinearEnt3d& src) noexcept
    : ZuImpCurve3d(src), mPoint(src.mPoint), mDirection(src.mDirection), mInterval(src.mInterval) {}

ZuImpLinearEnt3d::~ZuImpLinearEnt3d() {}

ZuImpLinearEnt3d& ZuImpLinearEnt3d::operator=(const ZuImpLinearEnt3d& src) {
    if (&src != this) {
        ZuImpCurve3d::operator=(src);
        mPoint = src.mPoint;
        mDirection = src.mDirection;
        mInterval = src.mInterval;
    }
    // Runs on self-assignment too, and only after all fields are in place, so whoever is notified
    // sees the finished entity.
    notifyModified();
    return *this;
}

ZuImpLinearEnt3d& ZuImpLinearEnt3d::set(const ZuPoint3d& p, const ZuVector3d& d, int lowerBounded,
                                        int upperBounded) {
    mPoint = p;
    mDirection = d;
    flagInterval(mInterval, lowerBounded, upperBounded);
    // A code of the new kind, 2D or 3D, stays; any other becomes the 3D code of the kind.
    const Zu::EntityId kind = kindCode(lowerBounded, upperBounded);
    // 2D entities store their code negated, so the sign is dropped before the comparison.
    const int current = std::abs(static_cast<int>(entityType()));
    if (current != kind && current != code2d(kind))
        storeCode(kind);
    notifyModified();
    return *this;
}

ZuImpLinearEnt3d& ZuImpLinearEnt3d::set(const ZuPoint3d& p, const ZuPoint3d& q, int lowerBounded,
                                        int upperBounded) {
    // The difference is a temporary computed before the other overload writes mPoint, so p or q
    // may refer to this entity's own base point.
    return set(p, q - p, lowerBounded, upperBounded);
}

// Gives the unbounded carrier with the same parameterization: a t means the same point on both. A
// target that is already a 2D or 3D line keeps its code, any other becomes a 3D line.
void ZuImpLinearEnt3d::getLine(ZuImpLinearEnt3d& target) const {
    target.mPoint = mPoint;
    target.mDirection = mDirection;
    target.mInterval.set();
    const int current = std::abs(static_cast<int>(target.entityType()));
    if (current != Zu::kLine3d && current != Zu::kLine2d)
        target.storeCode(Zu::kLine3d);
    target.notifyModified();
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpLinearEnt3d::isKindOf(Zu::EntityId id, int flag) const {
    // Without the flag the question is about the implementation class, with it about the stored
    // kind. A 3D segment answers yes to kLineSeg3d only when the flag is set.
    if (!flag) {
        if (id == Zu::kLinearEnt3d)
            return 1;
    } else {
        const int stored = static_cast<int>(entityType());
        if (id == std::abs(stored))
            return 1;
        // A negative stored code marks a 2D entity, which belongs to the 2D family although this
        // class holds it.
        if (id == (stored < 0 ? Zu::kLinearEnt2d : Zu::kLinearEnt3d))
            return 1;
    }
    return ZuImpCurve3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpLinearEnt3d::type(int flag) const {
    if (!flag)
        return Zu::kLinearEnt3d;
    return static_cast<Zu::EntityId>(std::abs(static_cast<int>(entityType())));
}

ZuImpObject* ZuImpLinearEnt3d::copy() const {
    return new ZuImpLinearEnt3d(*this);
}

// The bridge receives the entity itself together with the code that tells it to build a linear
// curve.
void* ZuImpLinearEnt3d::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurveLinear, *this);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

ZuPoint3d ZuImpLinearEnt3d::evalPoint(double t) const {
    // The parameter is not held to the interval. Callers use this to extrapolate, as isOn(double)
    // does for a parameter outside the bounds.
    return mPoint + t * mDirection;
}

ZuPoint3d ZuImpLinearEnt3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    derivs.setLogicalLength(numDeriv);
    // Only the entries that the array could make room for are written.
    const int n = derivs.logicalLength();
    // Entry 0 is the first derivative, the constant direction; the higher ones are the zero
    // vector.
    if (n > 0)
        derivs[0] = mDirection;
    if (n > 1)
        derivs[1] = ZuVector3d::kIdentity;
    if (n > 2)
        derivs[2] = ZuVector3d::kIdentity;
    return evalPoint(t);
}

// The first call for a record stores a copy of the line, already transformed by any pending
// matrix, in evaluatorData. Later calls read that copy and not this entity's fields, so the matrix
// is applied once and not at each evaluation.
void ZuImpLinearEnt3d::evaluate(int, ZuPointOnCurve3dData& data, int) const {
    ZuPoint3d p = mPoint;
    ZuVector3d d = mDirection;
    ZuLineEvalData* cache = static_cast<ZuLineEvalData*>(data.evaluatorData);
    if (!cache) {
        cache = new ZuLineEvalData;
        if (cache) {
            cache->line = *this;
            if (data.pendingMatrix)
                cache->line.transformBy(*data.pendingMatrix);
            data.evaluatorData = cache;
        } else if (data.pendingMatrix) {
            // Without a cache the record is still filled, from the line transformed here.
            p.setToProduct(*data.pendingMatrix, p);
            d.setToProduct(*data.pendingMatrix, d);
        }
    }
    if (cache) {
        p = cache->line.mPoint;
        d = cache->line.mDirection;
    }
    // Orders count from 1 here, unlike the array form of evalPoint, where the first derivative has
    // index 0.
    data.setPoint(p + data.parameter * d);
    data.setDeriv(1, d);
    data.setDeriv(2, ZuVector3d::kIdentity);
    data.setDeriv(3, ZuVector3d::kIdentity);
}

ZuLineEvalData::~ZuLineEvalData() {}

// ---------------------------------------------------------------------------------------------
// Intervals

void ZuImpLinearEnt3d::getInterval(ZuImpInterval& iv, int releaseLower, int releaseUpper) const {
    // A released side is reported as open. For [2, 5], releasing the upper side gives [2, +inf),
    // releasing the lower gives (-inf, 5], and releasing both gives the whole line.
    if (!releaseLower && !releaseUpper) {
        iv = mInterval;
        return;
    }
    // Reaching this point with the lower side kept means that the upper one is released, so a
    // lower bound alone describes the result.
    if (!releaseLower && mInterval.isBoundedBelow()) {
        iv.set(1, mInterval.lowerBound());
        return;
    }
    if (!releaseUpper && mInterval.isBoundedAbove()) {
        // Only the upper value and the bits: the lower value stays as the caller had it.
        iv.set(0, mInterval.upperBound());
        return;
    }
    // Also reached when the side that is kept had no bound, as for a ray whose only bound is
    // released.
    iv.set();
}

// A point is written only for a bounded side. On an open side the caller's start or end keeps its
// old value, so the bits of iv must be checked before using it.
void ZuImpLinearEnt3d::getInterval(ZuImpInterval& iv, ZuPoint3d& start, ZuPoint3d& end) const {
    iv = mInterval;
    if (mInterval.isBoundedBelow())
        start = mPoint + mInterval.lowerBound() * mDirection;
    if (mInterval.isBoundedAbove())
        end = mPoint + mInterval.upperBound() * mDirection;
}

ZuImpCurve3d& ZuImpLinearEnt3d::setInterval(const ZuImpInterval& iv, int notify) {
    // Only the interval changes; unlike set(), this does not recompute the stored kind code.
    mInterval = iv;
    // The record belongs to no public interval here, whatever the source's did.
    mInterval.setInterval(nullptr);
    if (notify)
        notifySetInterval();
    return *this;
}

// Puts the bounds back to standard values and keeps which sides are bounded. Point and direction
// stay, so a segment on [2, 5] becomes the stretch over [0, 1], which is a different piece of the
// line.
ZuImpCurve3d& ZuImpLinearEnt3d::setInterval() {
    const int below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    if (below && above)
        mInterval.set(0.0, 1.0);
    else if (below)
        mInterval.set(1, 0.0);
    else if (above)
        mInterval.set(0, 0.0);
    else
        mInterval.set();
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpLinearEnt3d::reverseParam() {
    const int below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    // Both values are read before the interval is rewritten below.
    const double a = mInterval.lowerBound(), b = mInterval.upperBound();
    if (below && above) {
        // The interval stays and the base point moves instead, since P + (a + b - s) * D runs
        // through the same points backwards. On [2, 5] the base becomes the point at 7, and
        // parameter 2 then gives the old point at 5. This must happen before the direction is
        // negated.
        mPoint = evalPoint(a + b);
    } else if (below) {
        // [a, +inf) becomes (-inf, -a]; the lower value stays stored.
        mInterval.set(0, -a);
    } else if (above) {
        mInterval.set(1, -b);
    }
    mDirection.negate();
    notifyModified();
    return *this;
}

// Reads the stored lower value without asking whether that side is bounded, so the result is an
// end of the entity only if it is. The same holds for the upper value in endPoint(), and for both
// in midPoint() and baryComb().
ZuPoint3d ZuImpLinearEnt3d::startPoint() const {
    return evalPoint(mInterval.lowerBound());
}

ZuPoint3d ZuImpLinearEnt3d::endPoint() const {
    return evalPoint(mInterval.upperBound());
}

ZuPoint3d ZuImpLinearEnt3d::midPoint() const {
    return evalPoint(0.5 * (mInterval.lowerBound() + mInterval.upperBound()));
}

ZuPoint3d ZuImpLinearEnt3d::baryComb(double x) const {
    // x runs from 0 at the start to 1 at the end and is not clamped. On [2, 6] an x of 0.25 gives
    // parameter 3.
    return evalPoint((1.0 - x) * mInterval.lowerBound() + x * mInterval.upperBound());
}

ZuVector3d ZuImpLinearEnt3d::direction() const {
    return mDirection.normal(ZuContext::gTol);
}

ZuImpLinearEnt3d& ZuImpLinearEnt3d::normalizeDirection() {
    // Taken before the division, because the bounds need the old length. Direction (2, 0, 0) on
    // [0, 1] becomes (1, 0, 0) on [0, 2], which covers the same points.
    const double len = mDirection.length();
    if (len > ZuContext::gTol.equalVector())
        mDirection /= len;
    // The bounds scale whatever the length was, so that a direction too short to be divided
    // keeps the stated rule.
    if (mInterval.isBoundedBelow())
        mInterval.setLower(mInterval.lowerBound() * len);
    if (mInterval.isBoundedAbove())
        mInterval.setUpper(mInterval.upperBound() * len);
    return *this;
}

int ZuImpLinearEnt3d::isClosed(const ZuTol&) const {
    return 0;
}

int ZuImpLinearEnt3d::isLinear(ZuImpLinearEnt3d& line, const ZuTol&) const {
    getLine(line);
    return 1;
}

double ZuImpLinearEnt3d::length(double from, double to, double) const {
    // On a straight line arc length is the distance between the two points, so the order of from
    // and to does not matter. The interval is not consulted.
    return (evalPoint(from) - evalPoint(to)).length();
}

int ZuImpLinearEnt3d::isPeriodic(double&, int) const {
    return 0;
}

int ZuImpLinearEnt3d::isSelfIntersecting(const ZuTol&) const {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation and equality

ZuImpEntity3d& ZuImpLinearEnt3d::transformBy(const ZuMatrix3d& m) {
    // The bounds need no change: an affine map takes P + t * D to the point with the same t on the
    // image, and any scale goes into the direction's length.
    mPoint.setToProduct(m, mPoint);
    mDirection.setToProduct(m, mDirection);
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpLinearEnt3d::translateBy(const ZuVector3d& v) {
    // A translation leaves direction and bounds as they are.
    mPoint += v;
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

int ZuImpLinearEnt3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // The codes must match before the cast below. This also makes a ray differ from a line, and a
    // 2D entity from its 3D twin.
    if (type(1) != other.type(1))
        return 0;
    const ZuImpLinearEnt3d& o = static_cast<const ZuImpLinearEnt3d&>(other);
    // The representation is compared, not just the point set: a reversed segment, or one with a
    // direction of another length, is unequal here.
    if (!mPoint.isEqualTo(o.mPoint, tol) || !mDirection.isEqualTo(o.mDirection, tol))
        return 0;
    ZuPoint3d s1, s2, e1, e2;
    const int hasS1 = hasStartPoint(s1), hasS2 = o.hasStartPoint(s2);
    const int hasE1 = hasEndPoint(e1), hasE2 = o.hasEndPoint(e2);
    // The negations reduce both answers to 0 or 1, so any nonzero value counts as the same yes.
    if (!hasS1 != !hasS2 || !hasE1 != !hasE2)
        return 0;
    if (hasS1 && !s1.isEqualTo(s2, tol))
        return 0;
    if (hasE1 && !e1.isEqualTo(e2, tol))
        return 0;
    return 1;
}

int ZuImpLinearEnt3d::isGeometricallyEqual(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (type(1) != other.type(1))
        return 0;
    // Working copies on the stack: nothing to allocate, nobody linked to hear them.
    ZuImpLinearEnt3d a(*this), b(static_cast<const ZuImpLinearEnt3d&>(other));
    // Takes out differences in direction length, so (2, 0, 0) on [0, 1] matches (1, 0, 0) on [0,
    // 2]. The base points must still agree, and so must the sense of the directions.
    a.normalizeDirection();
    b.normalizeDirection();
    return a.isEqualTo(b, tol);
}

// ---------------------------------------------------------------------------------------------
// Point and plane queries

double ZuImpLinearEnt3d::closestParamTo(const ZuPoint3d& p, ZuPoint3d& foot,
                                        const ZuTol& tol) const {
    // Stays 0 for a direction that is zero within tol, where the quotient would mean nothing.
    double t = 0.0;
    if (!mDirection.isEqualTo(ZuVector3d::kIdentity, tol))
        t = mDirection.dotProduct(p - mPoint) / mDirection.dotProduct(mDirection);
    // Clamping before the foot is computed keeps the returned parameter and the foot in step. With
    // base at the origin, direction (2, 0, 0), bounds [0, 1] and p = (3, 1, 0), t is 6 / 4 = 1.5,
    // then 1, and the foot is (2, 0, 0).
    t = clampToBounds(mInterval, t);
    foot = mPoint + t * mDirection;
    return t;
}

double ZuImpLinearEnt3d::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    const double dd = mDirection.dotProduct(mDirection);
    // A direction zero within tol is a point, which every parameter reaches: the quotient would
    // be 0 / 0, or a huge number that means nothing. Its answer is the foot's parameter, 0 moved
    // into the bounds, so that a point recorded at it lies on the entity's range.
    if (dd == 0.0 || mDirection.isEqualTo(ZuVector3d::kIdentity, tol))
        return clampToBounds(mInterval, 0.0);
    // Not clamped, unlike closestParamTo(): the projection may lie outside the bounds. It also
    // says nothing of how far p is from the line, which callers test separately.
    return mDirection.dotProduct(p - mPoint) / dd;
}

ZuPoint3d ZuImpLinearEnt3d::closestPointTo(const ZuPoint3d& p, double& param,
                                           const ZuTol& tol) const {
    ZuPoint3d foot;
    param = closestParamTo(p, foot, tol);
    return foot;
}

ZuPoint3d ZuImpLinearEnt3d::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    ZuPoint3d foot;
    closestParamTo(p, foot, tol);
    return foot;
}

int ZuImpLinearEnt3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    // The closest point respects the bounds, so a point on the carrier but past a segment's end by
    // more than tol is not on the entity.
    return p.isEqualTo(closestPointTo(p, tol), tol) ? 1 : 0;
}

void ZuImpLinearEnt3d::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                         const ZuTol& tol) const {
    ZuPoint3d foot;
    const double t = closestParamTo(p, foot, tol);
    onThis.setCurve(*this);
    setPoint(onThis, t, foot);
}

int ZuImpLinearEnt3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    // On a miss param keeps the caller's value. On a hit it may lie slightly outside the bounds,
    // because a point within tol of an end still counts as on.
    if (!isOn(p, tol))
        return 0;
    param = paramOf(p, ZuContext::gTol);
    return 1;
}

int ZuImpLinearEnt3d::isOn(double param, const ZuTol& tol) const {
    const int below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    if ((!below || mInterval.lowerBound() <= param) && (!above || param <= mInterval.upperBound()))
        return 1;
    // Outside the bounds, tol is applied to the distance between points and not to parameters.
    // With direction (100, 0, 0) on [0, 1], parameter 1.001 is already 0.1 away from the end.
    const ZuPoint3d q = evalPoint(param);
    if (below && q.isEqualTo(evalPoint(mInterval.lowerBound()), tol))
        return 1;
    if (above && q.isEqualTo(evalPoint(mInterval.upperBound()), tol))
        return 1;
    return 0;
}

int ZuImpLinearEnt3d::isParallelTo(const ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    const ZuVector3d u = direction();
    // For a unit normal the product is the sine of the angle between line and plane, which is 0
    // when they are parallel.
    return std::fabs(u.dotProduct(plane.normal())) <= tol.equalVector() ? 1 : 0;
}

int ZuImpLinearEnt3d::isParallelTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const {
    const ZuVector3d u1 = direction();
    ZuVector3d u2 = other.direction();
    // Opposite directions count as parallel, so one is turned to the side of the other first. For
    // small angles the length of the difference of two unit vectors is close to the angle in
    // radians.
    if (u1.dotProduct(u2) < 0.0)
        u2.negate();
    return (u1 - u2).length() <= tol.equalVector() ? 1 : 0;
}

int ZuImpLinearEnt3d::isColinearTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const {
    ZuImpLinearEnt3d carrier;
    // The bounds are dropped, so two segments lying apart on the same line are colinear. One point
    // of the other entity on the carrier plus parallel directions is enough.
    getLine(carrier);
    double param;
    return carrier.isOn(other.mPoint, param, tol) && isParallelTo(other, tol) ? 1 : 0;
}

int ZuImpLinearEnt3d::isOn(const ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    // Bounds are removed from a copy, so the caller's plane stays as it was and a line beyond its
    // edges can still lie in it.
    ZuImpPlanarEnt carrier(plane);
    carrier.unbound();
    ZuPoint3d onLine;
    const ZuPoint3d onPlane = carrier.closestPointToLinearEnt(*this, onLine, ZuContext::gTol);
    // Touching is not enough, since a line that crosses the plane also has a common point with it;
    // the parallel test rules that out.
    return onPlane.isEqualTo(onLine, tol) && isParallelTo(plane, tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Degeneracy

int ZuImpLinearEnt3d::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    if (!mDirection.isEqualTo(ZuVector3d::kIdentity, tol))
        return 0;
    // Written only when the direction vanishes; otherwise kind keeps the caller's value.
    kind = entityType() < 0 ? Zu::kPosition2d : Zu::kPosition3d;
    return 1;
}

int ZuImpLinearEnt3d::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    // Cleared first, so that a caller gets null when the entity is not degenerate.
    result = nullptr;
    if (!mDirection.isEqualTo(ZuVector3d::kIdentity, tol))
        return 0;
    ZuImpPosition3d* pos = new ZuImpPosition3d(mPoint);
    // The new position starts with the 3D code and is recoded when this entity is a 2D one, to
    // match the kind that the other overload reports.
    if (pos && entityType() < 0)
        setEntityType(*pos, Zu::kPosition3d, Zu::kPosition2d);
    result = pos;
    return 1;
}
