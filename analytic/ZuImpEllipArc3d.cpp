#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <initializer_list>

#include "NmTrigPoly.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuEllipEvalData.h"
#include "kernel/ZuExternalBridge.h"

namespace {

// Whether a radius is zero within tol: the centre equals the end of its scaled axis.
bool zeroRadius(const ZuPoint3d& centre, const ZuVector3d& axis, double radius, const ZuTol& tol) {
    return centre.isEqualTo(centre + radius * axis, tol) != 0;
}

// A full turn less a tenth: the reduced angle stays in [-0.1, 2 pi - 0.1).
const double kReducedUpper = 6.183185307179587;
// Beyond this magnitude the remainder is cheaper than single turns.
const double kRemainderFrom = 176.0;
// Angles this close to 0, pi or 2 pi snap to them when the point agrees.
const double kSnapAngle = 1e-6;

// Axes are unit when longer than the equalVector of the default tolerance, else kept as given.
ZuVector3d unitAxis(const ZuVector3d& v) {
    return v.normal(ZuContext::gTol);
}

} // namespace

ZuEllipEvalData::~ZuEllipEvalData() {}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpEllipArc3d::ZuImpEllipArc3d() noexcept
    : mCenter(ZuPoint3d::kOrigin), mMajorAxis(ZuVector3d::kXAxis), mMinorAxis(ZuVector3d::kYAxis),
      mMinorRadius(1.0), mMajorRadius(1.0), mStartParam(0.0), mEndParam(kZuTwoPi),
      mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuImpEllipArc3d& src) noexcept
    : ZuImpCurve3d(src), mCenter(src.mCenter), mMajorAxis(src.mMajorAxis),
      mMinorAxis(src.mMinorAxis), mMinorRadius(src.mMinorRadius), mMajorRadius(src.mMajorRadius),
      mStartParam(src.mStartParam), mEndParam(src.mEndParam), mParamOffset(src.mParamOffset) {}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& normal, double radius)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(center, normal, radius);
}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                 const ZuVector3d& minorAxis, double majorRadius,
                                 double minorRadius)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                 const ZuVector3d& minorAxis, double majorRadius,
                                 double minorRadius, double startAngle, double endAngle)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

ZuImpEllipArc3d::~ZuImpEllipArc3d() {}

ZuImpEllipArc3d& ZuImpEllipArc3d::operator=(const ZuImpEllipArc3d& src) {
    ZuImpCurve3d::operator=(src);
    mCenter = src.mCenter;
    mMajorAxis = src.mMajorAxis;
    mMinorAxis = src.mMinorAxis;
    mMinorRadius = src.mMinorRadius;
    mMajorRadius = src.mMajorRadius;
    mStartParam = src.mStartParam;
    mEndParam = src.mEndParam;
    mParamOffset = src.mParamOffset;
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpEllipArc3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kEllipArc3d))
        return 1;
    return ZuImpCurve3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpEllipArc3d::type(int flag) const {
    if (!flag)
        return Zu::kEllipArc3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpEllipArc3d::copy() const {
    return new ZuImpEllipArc3d(*this);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

double ZuImpEllipArc3d::adjustParam(double x) {
    double a = x;
    if (std::fabs(a) > kRemainderFrom)
        a = std::fmod(a, kZuTwoPi);
    while (a >= kReducedUpper)
        a -= kZuTwoPi;
    while (a < -0.1)
        a += kZuTwoPi;
    return a;
}

ZuPoint3d ZuImpEllipArc3d::evalPoint(double t) const {
    const double a = adjustParam(mParamOffset + t);
    return mCenter + (mMajorRadius * std::cos(a)) * mMajorAxis +
           (mMinorRadius * std::sin(a)) * mMinorAxis;
}

ZuPoint3d ZuImpEllipArc3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    const double a = adjustParam(mParamOffset + t);
    const double c = std::cos(a), s = std::sin(a);
    const ZuPoint3d p = mCenter + (mMajorRadius * c) * mMajorAxis + (mMinorRadius * s) * mMinorAxis;
    const int n = numDeriv < 0 ? 0 : numDeriv;
    derivs.setLogicalLength(n);
    // An array that could not grow keeps its former length, shorter than asked: nothing is
    // written into it then.
    if (derivs.logicalLength() != n || n == 0)
        return p;
    const ZuVector3d d1 = (mMinorRadius * c) * mMinorAxis - (mMajorRadius * s) * mMajorAxis;
    derivs[0] = d1;
    if (n > 1)
        derivs[1] = mCenter - p;
    if (n > 2)
        derivs[2] = -d1;
    return p;
}

void ZuImpEllipArc3d::prepareScaled(ZuImpEllipArc3d& out, const ZuMatrix3d* m) const {
    out = *this;
    if (m)
        out.transformBy(*m);
    out.mMajorAxis *= out.mMajorRadius;
    out.mMinorAxis *= out.mMinorRadius;
}

// Fills what the order asks of the record and is not there yet, reusing the cosine and sine of
// the point's angle for the derivatives. Inline in evaluate: a point moved along the arc asks for
// the point and each derivative in turn, one call apiece.
__attribute__((always_inline)) inline void
ZuImpEllipArc3d::fillRecord(ZuEllipEvalData& cache, int order, ZuPointOnCurve3dData& data) const {
    const ZuImpEllipArc3d& e = cache.arc;
    const double angle = mParamOffset + data.parameter;
    const unsigned mask = data.computedMask;
    if (!(mask & ZuPointOnCurve3dData::kCurveDataPoint)) {
        const double a = adjustParam(angle);
        cache.cosine = std::cos(a);
        cache.sine = std::sin(a);
        cache.angle = angle;
        data.setPoint(e.mCenter + cache.cosine * e.mMajorAxis + cache.sine * e.mMinorAxis);
        if (order <= 0)
            return;
    } else {
        if (order <= 0)
            return;
        // A point stored without this evaluation leaves the cached values of another angle.
        if (!(cache.angle == angle)) {
            const double a = adjustParam(angle);
            cache.cosine = std::cos(a);
            cache.sine = std::sin(a);
            cache.angle = angle;
        }
    }
    if (!(mask & ZuPointOnCurve3dData::kCurveDataDeriv1))
        data.setDeriv(1, cache.cosine * e.mMinorAxis - cache.sine * e.mMajorAxis);
    if (order > 1 && !(mask & ZuPointOnCurve3dData::kCurveDataDeriv2))
        data.setDeriv(2, e.mCenter - data.pointValue);
    if (order > 2 && !(mask & ZuPointOnCurve3dData::kCurveDataDeriv3))
        data.setDeriv(3, -data.derivValues[1]);
}

void ZuImpEllipArc3d::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    ZuEllipEvalData* cache = static_cast<ZuEllipEvalData*>(data.evaluatorData);
    if (cache)
        fillRecord(*cache, order, data);
    else
        evaluateFirst(order, data);
}

// Out of line: the frame of the local cache stays off the path of every later evaluation.
__attribute__((noinline)) void ZuImpEllipArc3d::evaluateFirst(int order,
                                                              ZuPointOnCurve3dData& data) const {
    ZuEllipEvalData* cache = new ZuEllipEvalData;
    if (!cache) {
        // Without room for the cache the record is filled from a copy made for this call only.
        ZuEllipEvalData local;
        prepareScaled(local.arc, data.pendingMatrix);
        fillRecord(local, order, data);
        return;
    }
    prepareScaled(cache->arc, data.pendingMatrix);
    data.evaluatorData = cache;
    fillRecord(*cache, order, data);
}

// ---------------------------------------------------------------------------------------------
// Parameter of a point

double ZuImpEllipArc3d::angleParam(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuVector3d d = p - mCenter;
    const double x = d.dotProduct(mMajorAxis), y = d.dotProduct(mMinorAxis);
    const bool majorZero = zeroRadius(mCenter, mMajorAxis, mMajorRadius, tol);
    const bool minorZero = zeroRadius(mCenter, mMinorAxis, mMinorRadius, tol);
    // atan2(y / r, x / R) scaled by R r, which keeps the angle for radii of one sign.
    if (!majorZero && !minorZero)
        return std::atan2(mMajorRadius * y, mMinorRadius * x) - mParamOffset;
    // A point: every parameter reaches it.
    if (majorZero && minorZero)
        return mStartParam;
    // A flat ellipse runs to and fro along one axis: the coordinate there gives the angle up to
    // its mirror image, and the other coordinate, where it says anything, the side. The image
    // on the range whose point is p wins, so that a point of the arc is found on it.
    const auto clamp = [](double c) { return c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c); };
    double first, second;
    if (minorZero) {
        const double a = std::acos(clamp(x / mMajorRadius));
        first = y * mMinorRadius < 0.0 ? -a : a;
        second = -first;
    } else {
        const double a = std::asin(clamp(y / mMinorRadius));
        first = x * mMajorRadius < 0.0 ? kZuPi - a : a;
        second = kZuPi - first;
    }
    first -= mParamOffset;
    second -= mParamOffset;
    for (double t : {first, second}) {
        double onRange = t;
        if (zuiWrapAngleToRange(mStartParam, 0.0, mEndParam, onRange) &&
            p.isEqualTo(evalPoint(onRange), tol))
            return t;
    }
    return first;
}

void ZuImpEllipArc3d::normalizeParam(double& t) const {
    double up = t;
    zuiTurnsUp(up, mStartParam);
    double down = up;
    zuiTurnsDown(down, mEndParam);
    t = (down < mStartParam && up > mEndParam && mStartParam - down > up - mEndParam) ? up : down;
}

double ZuImpEllipArc3d::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    // The axis through the centre has no angle, unless the arc is flat: it then runs through
    // its centre, which angleParam finds on the range.
    const bool flat = zeroRadius(mCenter, mMajorAxis, mMajorRadius, tol) ||
                      zeroRadius(mCenter, mMinorAxis, mMinorRadius, tol);
    const ZuVector3d n = normal();
    if (!flat && p.isEqualTo(mCenter + (p - mCenter).dotProduct(n) * n, tol))
        return 0.0;
    double t = angleParam(p, tol);
    normalizeParam(t);
    return t;
}

int ZuImpEllipArc3d::isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const {
    double t = paramOf(p, ZuContext::gTol);
    zuiTurnsUp(t, mStartParam);
    zuiTurnsDown(t, mEndParam);
    if (t >= mStartParam)
        return 1;
    return p.isEqualTo(evalPoint(mStartParam), tol) || p.isEqualTo(evalPoint(mEndParam), tol) ? 1
                                                                                              : 0;
}

// ---------------------------------------------------------------------------------------------
// Intervals

void ZuImpEllipArc3d::getInterval(ZuImpInterval& interval, int first, int second) const {
    if (first)
        interval.set(mEndParam - kZuTwoPi, mEndParam);
    else if (second)
        interval.set(mStartParam, mStartParam + kZuTwoPi);
    else
        interval.set(mStartParam, mEndParam);
}

void ZuImpEllipArc3d::getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const {
    start = evalPoint(mStartParam);
    end = evalPoint(mEndParam);
    getInterval(interval, 0, 0);
}

ZuImpCurve3d& ZuImpEllipArc3d::setInterval(const ZuImpInterval& interval, int notify) {
    setAngles(interval.lowerBound() + mParamOffset, interval.upperBound() + mParamOffset, notify);
    return *this;
}

ZuImpCurve3d& ZuImpEllipArc3d::setInterval() {
    mStartParam = 0.0;
    mEndParam = kZuTwoPi;
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpEllipArc3d::setInterval(const ZuPoint3d& point1, const ZuPoint3d& point2,
                                           int notify, const ZuTol& tol) {
    double alpha = paramOf(point1, tol) + mParamOffset;
    double beta = paramOf(point2, tol) + mParamOffset;
    zuiTurnsUp(alpha, 0.0);
    zuiTurnsDown(alpha, kZuTwoPi, true);
    zuiTurnsUp(beta, 0.0, true);
    zuiTurnsDown(beta, kZuTwoPi);
    if (point1.isEqualTo(point2, tol)) {
        beta = alpha + kZuTwoPi;
    } else {
        // Near 0, 2 pi or pi an angle is taken exactly when its point agrees, so that arcs
        // meeting there share their end values.
        auto snap = [&](double& angle, const ZuPoint3d& p) {
            if (std::fabs(angle) < kSnapAngle && p.isEqualTo(evalPoint(-mParamOffset), tol))
                angle = 0.0;
            else if (std::fabs(angle - kZuTwoPi) < kSnapAngle &&
                     p.isEqualTo(evalPoint(-mParamOffset), tol))
                angle = 0.0;
            else if (std::fabs(angle - kZuPi) < kSnapAngle &&
                     p.isEqualTo(evalPoint(kZuPi - mParamOffset), tol))
                angle = kZuPi;
        };
        snap(alpha, point1);
        snap(beta, point2);
    }
    return setInterval(ZuImpInterval(alpha - mParamOffset, beta - mParamOffset), notify);
}

ZuImpCurve3d& ZuImpEllipArc3d::reverseParam() {
    mMajorAxis = -mMajorAxis;
    mParamOffset = kZuPi - mStartParam - mEndParam - mParamOffset;
    zuiTurnsDown(mParamOffset, kZuPi);
    zuiTurnsUp(mParamOffset, -kZuPi);
    notifyModified();
    return *this;
}

void ZuImpEllipArc3d::normalizeAngles() {
    const int closed = isClosed(ZuContext::gTol);
    zuiTurnsUp(mStartParam, 0.0);
    zuiTurnsDown(mStartParam, kZuTwoPi);
    if (closed) {
        if (mStartParam > 0.01)
            mStartParam -= kZuTwoPi;
        mEndParam = mStartParam + kZuTwoPi;
        return;
    }
    zuiTurnsUp(mEndParam, 0.0);
    zuiTurnsDown(mEndParam, kZuTwoPi);
    if (mStartParam > mEndParam)
        mStartParam -= kZuTwoPi;
}

// ---------------------------------------------------------------------------------------------
// Setters

void ZuImpEllipArc3d::assign(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                             const ZuVector3d& minorAxis, double majorRadius, double minorRadius) {
    mCenter = center;
    mMajorRadius = std::fabs(majorRadius);
    mMinorRadius = std::fabs(minorRadius);
    mMajorAxis = unitAxis(majorAxis);
    mMinorAxis = unitAxis(minorAxis);
    if (majorRadius < 0.0)
        mMajorAxis = -mMajorAxis;
    if (minorRadius < 0.0)
        mMinorAxis = -mMinorAxis;
    mStartParam = 0.0;
    mEndParam = kZuTwoPi;
    mParamOffset = 0.0;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuPoint3d& center, const ZuVector3d& normal,
                                      double radius) {
    const ZuVector3d u = unitAxis(normal.perpVector());
    // The magnitude only: unlike setRadii, a negative radius turns no axis round here.
    const double r = std::fabs(radius);
    assign(center, u, normal.crossProduct(u), r, r);
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                      const ZuVector3d& minorAxis, double majorRadius,
                                      double minorRadius) {
    assign(center, majorAxis, minorAxis, majorRadius, minorRadius);
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                      const ZuVector3d& minorAxis, double majorRadius,
                                      double minorRadius, double startAngle, double endAngle) {
    assign(center, majorAxis, minorAxis, majorRadius, minorRadius);
    mStartParam = startAngle;
    mEndParam = endAngle;
    zuiTurnsUp(mEndParam, mStartParam);
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::setCenter(const ZuPoint3d& center) {
    mCenter = center;
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::setRadii(double majorRadius, double minorRadius) {
    mMajorRadius = std::fabs(majorRadius);
    mMinorRadius = std::fabs(minorRadius);
    if (majorRadius < 0.0)
        mMajorAxis = -mMajorAxis;
    if (minorRadius < 0.0)
        mMinorAxis = -mMinorAxis;
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::setAxes(const ZuVector3d& majorAxis,
                                          const ZuVector3d& minorAxis) {
    mMajorAxis = unitAxis(majorAxis);
    mMinorAxis = unitAxis(minorAxis);
    notifyModified();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::setAngles(double startAngle, double endAngle, int notify) {
    mStartParam = startAngle - mParamOffset;
    mEndParam = endAngle - mParamOffset;
    zuiTurnsUp(mEndParam, mStartParam);
    if (notify)
        notifySetInterval();
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::setParamOffset(double offset) {
    const double d = offset - mParamOffset;
    mStartParam -= d;
    mEndParam -= d;
    mParamOffset = offset;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Transformations

ZuImpEntity3d& ZuImpEllipArc3d::transformBy(const ZuMatrix3d& m) {
    mCenter.setToProduct(m, mCenter);
    ZuVector3d u, v;
    u.setToProduct(m, mMajorAxis);
    v.setToProduct(m, mMinorAxis);
    double k = u.length();
    // A matrix that collapses U (or an arc whose U is zero already) keeps the images as they
    // are: every point is still the image of the former one, where dividing would give NaN.
    if (!(k > 0.0))
        k = 1.0;
    mMajorAxis = u / k;
    mMinorAxis = v / k;
    mMajorRadius *= k;
    mMinorRadius *= k;
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpEllipArc3d::translateBy(const ZuVector3d& v) {
    mCenter += v;
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

ZuImpEntity3d& ZuImpEllipArc3d::scaleBy(double factor, const ZuPoint3d& center) {
    mMajorRadius *= factor;
    mMinorRadius *= factor;
    mCenter = center + factor * (mCenter - center);
    notifyTransformed(ZuMatrix3d::scaling(factor, center));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Extension library

void* ZuImpEllipArc3d::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurveEllipArc, *this);
}

// ---------------------------------------------------------------------------------------------
// Area, fixed answers

int ZuImpEllipArc3d::area(double from, double to, double& value, const ZuTol&) const {
    const double delta = to - from;
    // Also refuses a span that is not a number.
    if (!(delta >= -kZuTwoPi && delta <= kZuTwoPi))
        return 0;
    value = (delta - std::sin(delta)) * 0.5 * mMajorRadius * mMinorRadius;
    return 1;
}

int ZuImpEllipArc3d::isLinear(ZuImpLinearEnt3d&, const ZuTol&) const {
    return 0;
}

int ZuImpEllipArc3d::isSelfIntersecting(const ZuTol&) const {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Free function

void solveTrigEquation(double a, double b, double tol, double& sinOut, double& cosOut) {
    const NmTrigPoly poly(a, b, -a, 0.0, 0.0, 0.0, tol);
    NmVector cosines, sines;
    poly.solve(cosines, sines);
    if (cosines.dim() > 0 && std::isfinite(cosines[0]) && std::isfinite(sines[0])) {
        sinOut = sines[0];
        cosOut = cosines[0];
        return;
    }
    // The solver gives no root when the expression vanishes identically or a polish fails, yet
    // a cos 2t + (b / 2) sin 2t = 0 always has the root below (0 when every angle solves).
    const double t = 0.5 * std::atan2(-2.0 * a, b);
    sinOut = std::sin(t);
    cosOut = std::cos(t);
}
