// The spline base: knots, control points, the flag word and the interval, with the operations
// every spline kind shares.

#include "ZuImpSplineEnt3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuEvaluatorDataCurve.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "foundation/ZuReserve.h"

namespace {

// These bits record that the linear and planar answers held in mFlags are already known. They
// depend on where the control points lie, so moving a single point or applying a non-rigid matrix
// clears them through resetLinFlags, while translation and rigid motion leave them set. The
// periodic bit shares the same word and must survive that clearing.
const std::uint16_t kKnownBits =
    ZuImpSplineEnt3d::kSplineLinearKnown | ZuImpSplineEnt3d::kSplinePlanarKnown;

// Orthonormal columns, no projective part: lengths, angles and distances to fitted planes and
// lines stay as they were.
bool isRigidMotion(const ZuMatrix3d& m) {
    // The test forms the dot products of the three columns and compares them with the identity. A
    // uniform scale by 2 gives 4 on the diagonal and fails. A mirror passes, because the
    // determinant's sign is not looked at and a reflection keeps lengths and distances too.
    const double eps = ZuContext::gTol.equalVector();
    for (int c = 0; c < 3; ++c) {
        // Starting d at c covers each pair of columns once, since the dot product is symmetric:
        // six products instead of nine.
        for (int d = c; d < 3; ++d) {
            double dot = 0.0;
            for (int r = 0; r < 3; ++r)
                dot += m(r, c) * m(r, d);
            const double expected = c == d ? 1.0 : 0.0;
            // Written as a negated <= so that a NaN in the matrix counts as not rigid; a plain >
            // would let it through.
            if (!(std::fabs(dot - expected) <= eps))
                return false;
        }
    }
    // The bottom row is compared exactly, without eps, so even a slight projective part makes the
    // caller drop the cached answers.
    return m(3, 0) == 0.0 && m(3, 1) == 0.0 && m(3, 2) == 0.0 && m(3, 3) == 1.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpSplineEnt3d::ZuImpSplineEnt3d() : mKnots(), mControlPoints(), mFlags(0), mInterval(0.0, 0.0) {
    setEntityType(*this, Zu::kSplineEnt3d, Zu::kSplineEnt3d);
}

ZuImpSplineEnt3d::ZuImpSplineEnt3d(const ZuImpSplineEnt3d& src)
    : ZuImpCurve3d(src), mKnots(src.mKnots), mControlPoints(src.mControlPoints), mFlags(src.mFlags),
      mInterval(src.mInterval) {
    // An array that came out shorter than its source would leave knots and control points that no
    // longer match, so a partial copy is turned into a consistent empty spline.
    if (!isCompleteCopyOf(src))
        becomeEmpty();
}

ZuImpSplineEnt3d::ZuImpSplineEnt3d(const WyArray<ZuPoint3d>& points)
    : mKnots(), mControlPoints(points), mFlags(0), mInterval(0.0, 0.0) {
    setEntityType(*this, Zu::kSplineEnt3d, Zu::kSplineEnt3d);
}

ZuImpSplineEnt3d::ZuImpSplineEnt3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                   int periodic)
    : mKnots(knots), mControlPoints(points),
      mFlags(periodic ? static_cast<std::uint16_t>(kSplinePeriodic) : std::uint16_t(0)),
      mInterval() {
    setEntityType(*this, Zu::kSplineEnt3d, Zu::kSplineEnt3d);
    // Same rule as in the copy constructor: both arrays arrive whole or the spline is empty.
    // becomeEmpty also clears the periodic flag set in the initialiser list.
    if (mKnots.length() != knots.length() || mControlPoints.length() != points.length())
        becomeEmpty();
}

// Resets all four members together, because flags or an interval left over from the old data would
// describe knots and points that are gone.
void ZuImpSplineEnt3d::becomeEmpty() {
    mKnots.setPhysicalLength(0);
    mControlPoints.setPhysicalLength(0);
    mFlags = 0;
    mInterval = ZuImpInterval(0.0, 0.0);
}

ZuImpSplineEnt3d::~ZuImpSplineEnt3d() {}

ZuImpSplineEnt3d& ZuImpSplineEnt3d::operator=(const ZuImpSplineEnt3d& src) {
    if (this == &src)
        return *this;
    // Room for both arrays is obtained before anything is assigned, so when either reservation
    // fails the target keeps its old knots, points, flags and interval instead of a mixture.
    if (!zuiReserve(mKnots, src.mKnots.length()) ||
        !zuiReserve(mControlPoints, src.mControlPoints.length()))
        return *this;
    ZuImpCurve3d::operator=(src);
    mKnots = src.mKnots;
    mControlPoints = src.mControlPoints;
    mFlags = src.mFlags;
    mInterval = ZuImpInterval(src.mInterval);
    return *this;
}

// Compares lengths, not values: it detects an array that was not copied in full, and is no test of
// equality.
bool ZuImpSplineEnt3d::isCompleteCopyOf(const ZuImpSplineEnt3d& src) const {
    return mKnots.length() == src.mKnots.length() &&
           mControlPoints.length() == src.mControlPoints.length();
}

void ZuImpSplineEnt3d::convertPntArr(const WyArray<ZuPoint2d>& src, WyArray<ZuPoint3d>& dst) {
    const int n = src.length();
    // When room cannot be had, dst keeps the length it had, so a caller can notice failure by
    // comparing it with src's length. Each converted point lies in the plane z = 0.
    if (!zuiReserve(dst, n))
        return;
    dst.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        dst[i] = ZuPoint3d(src[i].x, src[i].y, 0.0);
}

void ZuImpSplineEnt3d::convertVecArr(const WyArray<ZuVector2d>& src, WyArray<ZuVector3d>& dst) {
    const int n = src.length();
    if (!zuiReserve(dst, n))
        return;
    dst.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        dst[i] = ZuVector3d(src[i].x, src[i].y, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Knots, points and flags

double ZuImpSplineEnt3d::knotAt(int i) const {
    return mKnots.isValid(i) ? mKnots[i] : 0.0;
}

// An invalid index is ignored without a report. The value is stored as given, with no comparison
// against the neighbouring knots, so keeping the knots in order is up to the caller. The interval
// is not adjusted either.
ZuImpSplineEnt3d& ZuImpSplineEnt3d::setKnotAt(int i, double value) {
    if (!mKnots.isValid(i))
        return *this;
    // A NURBS curve's loaded span keeps the old knot in its interval and its power basis.
    if (isKindOf(Zu::kNurbCurve3d, 0))
        static_cast<ZuImpNurbCurve3d*>(this)->freeCurrentStorage();
    mKnots[i] = value;
    notifyModified();
    return *this;
}

ZuImpSplineEnt3d& ZuImpSplineEnt3d::makePeriodic() {
    mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
    notifyModified();
    return *this;
}

ZuImpSplineEnt3d& ZuImpSplineEnt3d::makeNonPeriodic() {
    mFlags = static_cast<std::uint16_t>(mFlags & ~kSplinePeriodic);
    notifyModified();
    return *this;
}

// Clears the known bits alone; the periodic bit stays as it is.
void ZuImpSplineEnt3d::resetLinFlags() {
    mFlags = static_cast<std::uint16_t>(mFlags & ~kKnownBits);
}

// An index out of range yields the origin, which cannot be told from a control point that lies
// there; check the index first where the difference matters.
ZuPoint3d ZuImpSplineEnt3d::controlPointAt(int i) const {
    return i >= 0 && i < mControlPoints.length() ? mControlPoints[i] : ZuPoint3d::kOrigin;
}

ZuImpSplineEnt3d& ZuImpSplineEnt3d::setControlPointAt(int i, const ZuPoint3d& p) {
    if (i < 0 || i >= mControlPoints.length())
        return *this;
    mControlPoints[i] = p;
    // One moved point can bend a straight spline or lift it out of its plane, so the cached
    // answers go before listeners are notified.
    resetLinFlags();
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Kind, equality and transformations

int ZuImpSplineEnt3d::isKindOf(Zu::EntityId id, int flag) const {
    // The 2d kind matches when the caller passes a flag and the entity type is negative; otherwise
    // the 3d kind is the one compared. Other ids go on to the curve base.
    if (id == (flag && entityType() < 0 ? Zu::kSplineEnt2d : Zu::kSplineEnt3d))
        return 1;
    return ZuImpCurve3d::isKindOf(id, flag);
}

// Compares type, control points and knots, in that order. The interval and the flags take no part,
// so two splines trimmed differently can still be equal.
int ZuImpSplineEnt3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (other.type(1) != type(1) || !other.isKindOf(Zu::kSplineEnt3d, 0))
        return 0;
    const ZuImpSplineEnt3d& o = static_cast<const ZuImpSplineEnt3d&>(other);
    const int n = mControlPoints.length();
    if (n != o.mControlPoints.length())
        return 0;
    for (int i = 0; i < n; ++i)
        if (!mControlPoints[i].isEqualTo(o.mControlPoints[i], tol))
            return 0;
    const int k = mKnots.length();
    if (k != o.mKnots.length())
        return 0;
    // Knots are parameters, not positions, so they are compared under this spline's own knot
    // tolerance and not under tol.
    const double knotTol = mKnots.tolerance();
    for (int i = 0; i < k; ++i)
        if (!(std::fabs(mKnots[i] - o.mKnots[i]) <= knotTol))
            return 0;
    return 1;
}

void ZuImpSplineEnt3d::transformControlPoints(const ZuMatrix3d& m) {
    const int n = mControlPoints.length();
    for (int i = 0; i < n; ++i)
        mControlPoints[i] = m * mControlPoints[i];
    if (!isRigidMotion(m))
        resetLinFlags();
}

ZuImpEntity3d& ZuImpSplineEnt3d::transformBy(const ZuMatrix3d& m) {
    transformControlPoints(m);
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpSplineEnt3d::translateBy(const ZuVector3d& v) {
    const int n = mControlPoints.length();
    for (int i = 0; i < n; ++i)
        mControlPoints[i] += v;
    // No resetLinFlags here: a shift moves all points alike and changes neither straightness nor
    // planarity.
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Domain and interval

ZuImpCurve3d& ZuImpSplineEnt3d::setNaturalInterval() {
    return setInterval();
}

int ZuImpSplineEnt3d::order() const {
    return degree() + 1;
}

double ZuImpSplineEnt3d::startParam() const {
    return mInterval.lowerBound();
}

double ZuImpSplineEnt3d::endParam() const {
    return mInterval.upperBound();
}

ZuPoint3d ZuImpSplineEnt3d::startPoint() const {
    return evalPoint(startParam());
}

ZuPoint3d ZuImpSplineEnt3d::endPoint() const {
    return evalPoint(endParam());
}

// Knot order - 1 (startDomain) and knot K - order (endDomain); with fewer knots than the order
// asks for, the nearest knot that exists.
double ZuImpSplineEnt3d::startDomain() const {
    // A periodic spline uses its whole knot range. Otherwise, with order 4 and knots 0, 1, ... 7,
    // the domain starts at index 3 and ends at index 8 - 4 = 4, giving [3, 4]. With just three
    // knots the start index is cut back from 3 to 2, and the end index is raised from -1 to 0.
    const int count = mKnots.length();
    if (count == 0)
        return 0.0;
    const int k = order();
    if (isPeriodic() || k < 1)
        return mKnots[0];
    const int i = k - 1 < count ? k - 1 : count - 1;
    return mKnots[i];
}

double ZuImpSplineEnt3d::endDomain() const {
    const int count = mKnots.length();
    if (count == 0)
        return 0.0;
    const int k = order();
    if (isPeriodic() || k < 1)
        return mKnots[count - 1];
    const int i = count - k >= 0 ? count - k : 0;
    return mKnots[i];
}

int ZuImpSplineEnt3d::continuityAtKnot(int index, const ZuTol& tol) const {
    if (!mKnots.isValid(index))
        return -1;
    const int k = order();
    // The multiplicity is counted under a tolerance of this call; the stored one comes back.
    ZuKnotVector& knots = const_cast<ZuKnotVector&>(mKnots);
    const double stored = knots.tolerance();
    knots.setTolerance(tol.equalPoint() / k);
    const int m = knots.multiplicityAt(index);
    knots.setTolerance(stored);
    // Degree minus multiplicity: for order 4, a simple knot gives 2 and a triple knot 0. A knot of
    // multiplicity 4 gives -1, the same value as an invalid index.
    return k - 1 - m;
}

void ZuImpSplineEnt3d::getInterval(ZuImpInterval& interval, ZuPoint3d& start,
                                   ZuPoint3d& end) const {
    start = startPoint();
    end = endPoint();
    getInterval(interval, 0, 0);
}

void ZuImpSplineEnt3d::getInterval(ZuImpInterval& interval, int toStartDomain,
                                   int toEndDomain) const {
    // The stored interval is the starting point, and each nonzero flag replaces its own bound with
    // the domain's, independently of the other.
    interval = ZuImpInterval(mInterval);
    if (toStartDomain)
        interval.setLower(startDomain());
    if (toEndDomain)
        interval.setUpper(endDomain());
}

ZuImpCurve3d& ZuImpSplineEnt3d::setInterval() {
    const ZuImpInterval natural(startDomain(), endDomain(), 1e-12);
    // Since these bounds are the domain's own, the overload finds that they span it and a periodic
    // spline stays periodic.
    return setInterval(natural, 1);
}

ZuImpCurve3d& ZuImpSplineEnt3d::setInterval(const ZuImpInterval& interval, int notify) {
    const ZuImpInterval given(interval); // interval may be this spline's own record
    double period;
    if (isPeriodic(period, 0)) {
        const double t = given.tolerance();
        // A spline trimmed to part of its domain no longer closes on itself, so it stops being
        // periodic. The domain is read while the flag is still set; once it is cleared,
        // startDomain and endDomain pick inner knots by order instead of the first and last.
        const bool spansDomain = given.isBoundedBelow() && given.isBoundedAbove() &&
                                 std::fabs(given.lowerBound() - startDomain()) <= t &&
                                 std::fabs(given.upperBound() - endDomain()) <= t;
        if (!spansDomain) {
            mFlags = static_cast<std::uint16_t>(mFlags & ~kSplinePeriodic);
            notifyModified();
        }
    }
    mInterval = given;
    if (notify)
        notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpSplineEnt3d::reverseParam() {
    mKnots.reverse();
    mControlPoints.reverse();
    notifyModified();
    return *this;
}

int ZuImpSplineEnt3d::isPeriodic(double& period, int) const {
    if (!(mFlags & kSplinePeriodic))
        return 0;
    // The period is the length of the current interval, not a stored value; it is left untouched
    // when the answer is 0.
    period = endParam() - startParam();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Closedness and degeneracy

int ZuImpSplineEnt3d::isClosed(const ZuTol& tol) const {
    // The cheap answers come first: no points or a periodic flag count as closed without
    // evaluating the curve.
    const int n = mControlPoints.length();
    if (n == 0)
        return 1;
    if (mFlags & kSplinePeriodic)
        return 1;
    if (startPoint().isEqualTo(endPoint(), tol))
        return 1;
    const ZuImpInterval natural(startDomain(), endDomain(), 1e-12);
    const int k = order();
    const int count = mKnots.length();
    // With end knots of multiplicity at least the order, the curve over its natural interval
    // begins and ends at its first and last control points, so comparing those two settles it.
    if (count > 0 && mInterval == natural && mKnots.multiplicityAt(0) >= k &&
        mKnots.multiplicityAt(count - 1) >= k &&
        mControlPoints[0].isEqualTo(mControlPoints[n - 1], tol))
        return 1;
    return 0;
}

// The caller owns the entity handed out in result, which is null when the answer is 0. A spline
// without knots or points yields a copy of itself.
int ZuImpSplineEnt3d::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    result = nullptr;
    const int count = mKnots.length();
    if (count == 0 || mControlPoints.length() == 0) {
        result = static_cast<ZuImpEntity3d*>(copy());
        return result ? 1 : 0;
    }

    // A tiny part of the knot range whose ends meet: a point.
    const double lower = mInterval.lowerBound();
    const double upper = mInterval.upperBound();
    const ZuPoint3d start = evalPoint(lower);
    const ZuPoint3d end = evalPoint(upper);
    // Coinciding ends alone would also fit a closed loop, so the interval must be under a
    // ten-thousandth of the knot range as well. With knots from 0 to 10 it has to be shorter than
    // 0.001.
    if ((mKnots[count - 1] - mKnots[0]) * 1e-4 > upper - lower && start.isEqualTo(end, tol)) {
        ZuImpPosition3d* position = new ZuImpPosition3d(start);
        if (position) {
            setEntityType(*position, Zu::kPosition3d, Zu::kPosition2d);
            result = position;
        }
    }

    // A zero first derivative at a knot: the spline itself is handed out.
    ZuPointOnCurve3dData record;
    for (int i = 0; i < count; ++i) {
        record.parameter = mKnots[i];
        // The record is reused for all knots; clearing its mask and the evaluator's flags keeps
        // results of the previous knot from being taken for this one's.
        record.computedMask = 0;
        if (record.evaluatorData)
            record.evaluatorData->flags = 0;
        evaluate(1, record, 0);
        if (record.derivIsComputed(1) && record.deriv(1).isEqualTo(ZuVector3d::kIdentity, tol)) {
            ZuImpEntity3d* self = static_cast<ZuImpEntity3d*>(copy());
            if (self) {
                // The copy replaces a point found above, which is deleted first so that it does
                // not leak. If copying fails, the earlier result stands.
                delete result;
                result = self;
            }
            break;
        }
    }
    delete record.evaluatorData;
    return result ? 1 : 0;
}

int ZuImpSplineEnt3d::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    ZuImpEntity3d* result = nullptr;
    if (!isDegenerate(result, tol) || !result)
        return 0;
    // The kind is read before the entity is deleted; on a 0 return, kind is left unchanged.
    kind = result->type(1);
    delete result;
    return 1;
}
