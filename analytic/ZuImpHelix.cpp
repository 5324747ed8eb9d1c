// The helix: construction, the frame, evaluation, intervals, reversal, transformation, and the
// measuring getters and editing setters that read a trimmed helix by its visible part.

#include "ZuImpHelix.h"

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuHelixEvalData.h"
#include "kernel/ZuExternalBridge.h"

namespace {

// Below this winding angle the helix is a single point.
const double kPointTheta = 1e-10;
// Below this many turns the pitch is taken as 0.
const double kMinTurns = 1e-10;

// Column indices of mFrame: the helix turns in the plane of X and Y, climbs along Z, and starts
// its axis at O. Parameter t is the winding angle in radians measured from X towards Y.
enum Column { kX = 0, kY = 1, kZ = 2, kO = 3 };

} // namespace

ZuHelixEvalData::~ZuHelixEvalData() {}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpHelix::ZuImpHelix() noexcept
    : mFrame(), mStartRadius(1.0), mEndRadius(1.0), mTurns(1.0), mHeight(1.0),
      mInterval(0.0, kZuTwoPi) {
    setEntityType(*this, Zu::kHelix, Zu::kHelix);
}

// Signs of the radii, the height and the turns are dropped, so the sense of turning comes from
// isCounterClockwise alone and the climb is towards axisVec.
ZuImpHelix::ZuImpHelix(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec,
                       const ZuVector3d& startVec, double startRadius, double endRadius,
                       double height, double turns, bool isCounterClockwise)
    : mFrame(), mStartRadius(std::fabs(startRadius)), mEndRadius(std::fabs(endRadius)),
      mTurns(std::fabs(turns)), mHeight(std::fabs(height)), mInterval() {
    setEntityType(*this, Zu::kHelix, Zu::kHelix);
    const ZuTol& tol = ZuContext::gTol;
    // A zero axis cannot be normalized, so the world Z axis stands in for it.
    const ZuVector3d z =
        axisVec.isEqualTo(ZuVector3d::kIdentity, tol) ? ZuVector3d::kZAxis : axisVec.normal(tol);
    // Only the part of startVec across the axis can serve as X. A start vector that is zero or
    // runs along the axis leaves nothing here, and the next step then picks some perpendicular
    // direction.
    ZuVector3d x = startVec.orthoProject(z);
    x = x.isEqualTo(ZuVector3d::kIdentity, tol) ? z.perpVector() : x.normal(tol);
    ZuVector3d y = z.crossProduct(x);
    // The sense of turning has no field of its own: a clockwise helix is stored as a left-handed
    // frame. Code that rebuilds Y from Z and X has to repeat this negation or the helix changes
    // hand.
    if (!isCounterClockwise)
        y.negate();
    mFrame.setCoordSystem(axisPoint, x, y, z);
    mInterval.set(0.0, kZuTwoPi * mTurns);
}

ZuImpHelix::ZuImpHelix(const ZuImpHelix& src)
    : ZuImpCurve3d(src), mFrame(src.mFrame), mStartRadius(src.mStartRadius),
      mEndRadius(src.mEndRadius), mTurns(src.mTurns), mHeight(src.mHeight),
      mInterval(src.mInterval) {}

ZuImpHelix::~ZuImpHelix() {}

// Takes over the helix's own fields only. The base part is not assigned; it is told of the change
// through notifyModified.
ZuImpHelix& ZuImpHelix::operator=(const ZuImpHelix& src) {
    mFrame = src.mFrame;
    mStartRadius = src.mStartRadius;
    mEndRadius = src.mEndRadius;
    mTurns = src.mTurns;
    mHeight = src.mHeight;
    mInterval = src.mInterval;
    // The copied record may still be tied to the source's public interval, so that tie is cut
    // here.
    mInterval.setInterval(nullptr);
    notifyModified();
    return *this;
}

void ZuImpHelix::set(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec,
                     const ZuVector3d& startVec, double startRadius, double endRadius,
                     double height, double turns, bool isCounterClockwise) {
    *this = ZuImpHelix(axisPoint, axisVec, startVec, startRadius, endRadius, height, turns,
                       isCounterClockwise);
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpHelix::isKindOf(Zu::EntityId id, int flag) const {
    // With a flag the id is compared with the stored type, without one with kHelix; any other id
    // is left to the base class.
    if (id == (flag ? type(1) : Zu::kHelix))
        return 1;
    return ZuImpCurve3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpHelix::type(int flag) const {
    if (!flag)
        return Zu::kHelix;
    // The stored code can be negative, and its magnitude is the id.
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpHelix::copy() const {
    return new ZuImpHelix(*this);
}

void* ZuImpHelix::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurveHelix, *this);
}

// No helix counts as periodic, not even a flat one of constant radius that closes on itself. The
// period argument is left unwritten.
int ZuImpHelix::isPeriodic(double&, int) const {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The frame

double ZuImpHelix::theta() const {
    // The angle of the whole stored helix, not of the visible part: trimming changes mInterval and
    // leaves this alone. Two turns give 4 pi.
    return kZuTwoPi * mTurns;
}

ZuVector3d ZuImpHelix::column(int c) const {
    return ZuVector3d(mFrame(0, c), mFrame(1, c), mFrame(2, c));
}

void ZuImpHelix::setColumn(int c, const ZuVector3d& v) {
    mFrame(0, c) = v.x;
    mFrame(1, c) = v.y;
    mFrame(2, c) = v.z;
    // Rewriting the bottom row keeps the matrix affine whichever column was set.
    mFrame(3, 0) = mFrame(3, 1) = mFrame(3, 2) = 0.0;
    mFrame(3, 3) = 1.0;
}

ZuPoint3d ZuImpHelix::axisPoint() const {
    return ZuPoint3d(mFrame(0, kO), mFrame(1, kO), mFrame(2, kO));
}

ZuVector3d ZuImpHelix::axisVec() const {
    return column(kZ);
}

ZuVector3d ZuImpHelix::startVec() const {
    return column(kX);
}

// The sign of the triple product tells the hand of the frame: X=(1,0,0), Y=(0,1,0), Z=(0,0,1)
// gives 1, and the same frame with Y negated gives -1. Only the sign counts, so columns that are
// not of unit length do no harm.
bool ZuImpHelix::isCounterClockwise() const {
    return column(kX).crossProduct(column(kY)).dotProduct(column(kZ)) > 0.0;
}

double ZuImpHelix::turnHeight() const {
    return mTurns > kMinTurns ? mHeight / mTurns : 0.0;
}

void ZuImpHelix::setAxisPoint(const ZuPoint3d& p) {
    setColumn(kO, p.asVector());
    notifyModified();
}

void ZuImpHelix::setAxisVec(const ZuVector3d& v) {
    // The vector is stored as given, neither normalized nor squared against X and Y as the
    // constructor does. The height is measured in lengths of this column, so a longer vector also
    // stretches the climb.
    setColumn(kZ, v);
    notifyModified();
}

void ZuImpHelix::setStartVec(const ZuVector3d& v) {
    setColumn(kX, v);
    notifyModified();
}

void ZuImpHelix::setIsCounterClockwise(bool counterClockwise) {
    if (counterClockwise == isCounterClockwise())
        return;
    // Negating Y mirrors the winding and leaves the start point, the axis and the climb as they
    // were.
    setColumn(kY, -column(kY));
    notifyModified();
}

// ---------------------------------------------------------------------------------------------
// Evaluation

ZuPoint3d ZuImpHelix::evalPoint(double t) const {
    const ZuPoint3d o = axisPoint();
    const double th = theta();
    // Every parameter gives the start point here, which also keeps th out of the divisions below.
    if (th < kPointTheta)
        return o + mStartRadius * column(kX);
    // The radius is linear in t and is not clamped to the stored range. With radii 1 and 3 over
    // two turns, t = 2 pi gives radius 2 and half the height.
    const double r = mStartRadius + (mEndRadius - mStartRadius) / th * t;
    return o + (r * std::cos(t)) * column(kX) + (r * std::sin(t)) * column(kY) +
           (t * mHeight / th) * column(kZ);
}

ZuPoint3d ZuImpHelix::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    const ZuPoint3d p = evalPoint(t);
    const int n = numDeriv < 0 ? 0 : numDeriv;
    derivs.setLogicalLength(n);
    // An array that could not grow keeps its former length: nothing is written into it then.
    if (derivs.logicalLength() != n || n == 0)
        return p;
    const double th = theta();
    ZuVector3d d[3];
    if (!(th < kPointTheta)) {
        const double slope = (mEndRadius - mStartRadius) / th;
        const double r = mStartRadius + slope * t;
        const double c = std::cos(t), s = std::sin(t);
        const ZuVector3d x = column(kX), y = column(kY);
        // The derivative of radial is tangential, and that of tangential is -radial. Applying this
        // to r * radial with r' = slope gives the three formulas below; the factors 2 and 3 are
        // the slope terms adding up, and the climb drops out after the first derivative.
        const ZuVector3d radial = c * x + s * y, tangential = c * y - s * x;
        d[0] = slope * radial + r * tangential + (mHeight / th) * column(kZ);
        d[1] = -r * radial + (2.0 * slope) * tangential;
        d[2] = (-3.0 * slope) * radial - r * tangential;
    }
    for (int k = 0; k < n && k < 3; ++k)
        derivs[k] = d[k];
    return p;
}

void ZuImpHelix::fillRecord(ZuHelixEvalData& cache, int order, ZuPointOnCurve3dData& data) const {
    const double t = data.parameter;
    if (cache.theta < kPointTheta) {
        // Values already in the record are kept and only the absent ones are filled in, here and
        // in each step below.
        if (!data.pointIsComputed())
            data.setPoint(cache.origin + cache.helix.mStartRadius * cache.x);
        for (int k = 1; k <= 3; ++k)
            if (!data.derivIsComputed(k))
                data.setDeriv(k, ZuVector3d::kIdentity);
        return;
    }
    // The values of another parameter, or none yet, when the point was stored from outside.
    if (!(cache.param == t)) {
        // These values depend on t alone, so asking for a higher order at the same parameter later
        // costs no new sine or cosine.
        cache.radius = cache.helix.mStartRadius + cache.slope * t;
        cache.cosine = std::cos(t);
        cache.sine = std::sin(t);
        cache.radial = cache.cosine * cache.x + cache.sine * cache.y;
        cache.tangential = cache.cosine * cache.y - cache.sine * cache.x;
        cache.param = t;
    }
    if (!data.pointIsComputed())
        data.setPoint(cache.origin + cache.radius * cache.radial + t * cache.axial);
    if (order < 1)
        return;
    if (!data.derivIsComputed(1))
        data.setDeriv(1,
                      cache.slope * cache.radial + cache.radius * cache.tangential + cache.axial);
    if (order > 1 && !data.derivIsComputed(2))
        data.setDeriv(2, -cache.radius * cache.radial + (2.0 * cache.slope) * cache.tangential);
    if (order > 2 && !data.derivIsComputed(3))
        data.setDeriv(3, (-3.0 * cache.slope) * cache.radial - cache.radius * cache.tangential);
}

void ZuImpHelix::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    ZuHelixEvalData* cache = static_cast<ZuHelixEvalData*>(data.evaluatorData);
    auto prepare = [&](ZuHelixEvalData& c) {
        c.helix = *this;
        // The matrix is applied to the cache's own copy, so this helix stays unchanged and points
        // and derivatives come out already transformed.
        if (data.pendingMatrix)
            c.helix.transformBy(*data.pendingMatrix);
        const ZuImpHelix& h = c.helix;
        c.theta = h.theta();
        c.slope = c.theta < kPointTheta ? 0.0 : (h.mEndRadius - h.mStartRadius) / c.theta;
        c.origin = h.axisPoint();
        c.x = h.column(kX);
        c.y = h.column(kY);
        c.z = h.column(kZ);
        c.axial = c.theta < kPointTheta ? ZuVector3d() : (h.mHeight / c.theta) * c.z;
        // NaN equals nothing, so the first fillRecord after this is sure to compute the values for
        // its parameter.
        c.param = std::numeric_limits<double>::quiet_NaN();
    };
    // A cache found in the record is used as it stands: neither the helix nor the pending matrix
    // is read again.
    if (cache) {
        fillRecord(*cache, order, data);
        return;
    }
    cache = new ZuHelixEvalData;
    if (!cache) {
        // Without room for the cache the record is filled from a copy made for this call only.
        ZuHelixEvalData local;
        prepare(local);
        fillRecord(local, order, data);
        return;
    }
    prepare(*cache);
    data.evaluatorData = cache;
    fillRecord(*cache, order, data);
}

// ---------------------------------------------------------------------------------------------
// Intervals

void ZuImpHelix::getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const {
    ZuImpCurve3d::getInterval(interval, start, end);
}

void ZuImpHelix::getInterval(ZuImpInterval& interval, int naturalStart, int naturalEnd) const {
    interval = mInterval;
    // A natural end replaces the trimmed bound by that of the whole stored helix: 0 at the start,
    // theta() at the end.
    if (naturalStart)
        interval.setLower(0.0);
    if (naturalEnd)
        interval.setUpper(theta());
}

ZuImpCurve3d& ZuImpHelix::setInterval(const ZuImpInterval& interval, int notify) {
    mInterval = interval;
    // The record belongs to no public interval here, whatever the source's did.
    mInterval.setInterval(nullptr);
    if (notify)
        notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpHelix::setInterval() {
    mInterval.set(0.0, theta());
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpHelix::reverseParam() {
    const bool counterClockwise = isCounterClockwise();
    const double th = theta();
    // The columns and bounds are read before anything is written, since the new frame is built
    // from the old one.
    const ZuVector3d x = column(kX), y = column(kY), z = column(kZ);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    const double r0 = mStartRadius;
    mStartRadius = mEndRadius;
    mEndRadius = r0;
    // The new X points at the old end of the winding, and the axis is turned over and starts at
    // the old top. The old parameter t becomes th - t, so with th = 4 pi the interval [pi, 2 pi]
    // becomes [2 pi, 3 pi].
    const ZuVector3d newX = std::cos(th) * x + std::sin(th) * y;
    const ZuVector3d newZ = -z;
    ZuVector3d newY = newZ.crossProduct(newX);
    if (!counterClockwise)
        newY.negate();
    // This still needs the old origin, so it has to come before setCoordSystem.
    const ZuPoint3d newO = axisPoint() + mHeight * z;
    mFrame.setCoordSystem(newO, newX, newY, newZ);
    mInterval.set(th - hi, th - lo);
    notifyModified();
    return *this;
}

ZuImpEntity3d& ZuImpHelix::transformBy(const ZuMatrix3d& m) {
    ZuPoint3d o = axisPoint();
    o.setToProduct(m, o);
    ZuVector3d x, y, z;
    x.setToProduct(m, column(kX));
    y.setToProduct(m, column(kY));
    z.setToProduct(m, column(kZ));
    // The stretch of X moves out of the frame into the radii and the height. Scaling by 2 turns
    // radius 1 into 2 and leaves the columns at their former length. Under an uneven matrix Y and
    // Z keep whatever stretch differs from that of X, so the points are still exact images. Turns
    // and interval are angles and stay.
    double s = x.length();
    // A matrix that collapses X keeps the images as they are: every point is still the image of
    // the former one, where dividing would give NaN.
    if (!(s > 0.0))
        s = 1.0;
    mFrame.setCoordSystem(o, x / s, y / s, z / s);
    mStartRadius *= s;
    mEndRadius *= s;
    mHeight *= s;
    notifyTransformed(m);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// The visible part

ZuPoint3d ZuImpHelix::axisFoot(const ZuPoint3d& p) const {
    const ZuImpLinearEnt3d axis(axisPoint(), column(kZ), 0, 0);
    ZuPoint3d foot;
    axis.closestParamTo(p, foot, ZuContext::gTol);
    return foot;
}

// Matching end points are not enough: on a flat circle of two turns trimmed to [2 pi, 4 pi], the
// point at 2 pi is the point at 0. The limits of half a turn tell such a trim from the whole
// helix.
bool ZuImpHelix::isUnTrimmed() const {
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound(), th = theta();
    return evalPoint(lo).isEqualTo(evalPoint(0.0), ZuContext::gTol) &&
           evalPoint(hi).isEqualTo(evalPoint(th), ZuContext::gTol) && std::fabs(lo) < kZuPi &&
           std::fabs(hi - th) < kZuPi;
}

bool ZuImpHelix::isPointLike() const {
    // isDegenerate leaves kind untouched when it returns 0, hence the starting value.
    Zu::EntityId kind = Zu::kEntity3d;
    return isDegenerate(kind, ZuContext::gTol) && kind == Zu::kPosition3d;
}

double ZuImpHelix::startRadius() const {
    if (isUnTrimmed())
        return mStartRadius;
    // On a trimmed helix the radius is measured from the point to its foot on the axis, so it is
    // not negative even where the linear radius is.
    const ZuPoint3d p = evalPoint(mInterval.lowerBound());
    return p.distanceTo(axisFoot(p));
}

double ZuImpHelix::endRadius() const {
    if (isUnTrimmed())
        return mEndRadius;
    const ZuPoint3d p = evalPoint(mInterval.upperBound());
    return p.distanceTo(axisFoot(p));
}

double ZuImpHelix::height() const {
    if (isPointLike())
        return 0.0;
    if (isUnTrimmed())
        return mHeight;
    // The feet on the axis are compared rather than the end points, which would add the distance
    // across the axis.
    return axisFoot(evalPoint(mInterval.lowerBound()))
        .distanceTo(axisFoot(evalPoint(mInterval.upperBound())));
}

double ZuImpHelix::turns() const {
    if (isPointLike())
        return 0.0;
    if (isUnTrimmed())
        return mTurns;
    return (mInterval.upperBound() - mInterval.lowerBound()) / kZuTwoPi;
}

// The trimmed forms divide by the interval's length: an interval of no length is read as the
// whole helix, whose number is stored as given.

void ZuImpHelix::setStartRadius(double radius) {
    const double x = std::fabs(radius);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound(), th = theta();
    // A helix whose theta() is under kPointTheta is point-like, so the other branch does not
    // divide by such a th.
    if (isUnTrimmed() || !(hi != lo) || isPointLike()) {
        mStartRadius = x;
    } else {
        // b is the radius at the visible end, which has to stay put. The stored radii are then
        // read at 0 and th off the line through (lo, x) and (hi, b). With radii 1 and 3, th = 4 pi
        // and [2 pi, 4 pi] visible, asking for 2.5 gives b = 3 and stored radii 2 and 3. Extending
        // the line can make a stored radius negative.
        const double b = mStartRadius + (mEndRadius - mStartRadius) * hi / th;
        mStartRadius = (hi * x - lo * b) / (hi - lo);
        mEndRadius = ((th - lo) * b - (th - hi) * x) / (hi - lo);
    }
    notifyModified();
}

void ZuImpHelix::setEndRadius(double radius) {
    const double x = std::fabs(radius);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound(), th = theta();
    if (isUnTrimmed() || !(hi != lo) || isPointLike()) {
        mEndRadius = x;
    } else {
        // The mirror case of setStartRadius: here the radius at lo is held and the line runs
        // through (lo, b) and (hi, x).
        const double b = mStartRadius + (mEndRadius - mStartRadius) * lo / th;
        mStartRadius = (hi * b - lo * x) / (hi - lo);
        mEndRadius = ((th - lo) * x - (th - hi) * b) / (hi - lo);
    }
    notifyModified();
}

void ZuImpHelix::setHeight(double height) {
    const double x = std::fabs(height);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    // When trimmed, the visible height is the share (hi - lo) / theta() of the stored one, so the
    // request is scaled up by the inverse. With four stored turns, two of them visible, a height
    // of 5 is stored as 10.
    if (isUnTrimmed() || isPointLike() || !(hi != lo))
        mHeight = x;
    else
        mHeight = mTurns * x * kZuTwoPi / (hi - lo);
    notifyModified();
}

void ZuImpHelix::setTurns(double turns) {
    const double x = std::fabs(turns);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    if (isUnTrimmed() || isPointLike() || !(hi != lo))
        mTurns = x;
    else
        mTurns = mTurns * x * kZuTwoPi / (hi - lo);
    notifyModified();
}

void ZuImpHelix::normalize() {
    if (isUnTrimmed() || isPointLike())
        return;
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound(), th = theta();
    // Changes are gathered in a copy because evalPoint, axisFoot and column must keep reading the
    // old helix until the end. The final assignment then also sends the notification.
    ZuImpHelix q(*this);
    const ZuPoint3d pLo = evalPoint(lo), pHi = evalPoint(hi);
    const ZuPoint3d fLo = axisFoot(pLo), fHi = axisFoot(pHi);
    // The frame is turned to the visible start only if that start really differs from the stored
    // one, by its point or by more than half a turn. Otherwise the stored frame and radius are
    // kept free of rounding.
    if (!evalPoint(0.0).isEqualTo(pLo, ZuContext::gTol) || std::fabs(lo) > kZuPi) {
        const ZuVector3d x = std::cos(lo) * column(kX) + std::sin(lo) * column(kY);
        const ZuVector3d z = column(kZ);
        ZuVector3d y = z.crossProduct(x);
        if (!isCounterClockwise())
            y.negate();
        q.mFrame.setCoordSystem(fLo, x, y, z);
        q.mStartRadius = pLo.distanceTo(fLo);
    }
    if (!evalPoint(th).isEqualTo(pHi, ZuContext::gTol) || std::fabs(hi - th) > kZuPi)
        q.mEndRadius = pHi.distanceTo(fHi);
    // The visible part becomes the whole helix. Radii 1 and 3, height 10 and two turns, seen over
    // [2 pi, 4 pi], become radii 2 and 3, height 5 and one turn over [0, 2 pi].
    q.mTurns = (hi - lo) / kZuTwoPi;
    q.mHeight = fHi.distanceTo(fLo);
    q.mInterval.set(0.0, hi - lo);
    *this = q;
}
