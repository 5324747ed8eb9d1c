// NURBS curve basics: constructors and copies, kind codes, comparison, affine maps, parameter
// reversal, the planarity test, editing of points and weights, the evaluation mode, and the
// predicates the definition setters lean on.

#include "ZuImpNurbCurve3d.h"

#include <cmath>
#include <initializer_list>

#include "ZuContext.h"
#include "ZuEntity3d.h"
#include "ZuImpFitData3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuUtil.h"
#include "analytic/ZuPlaneProjection.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuNurbCurveUtil.h"
#include "splines/ZuNurbSpanSamples.h"

namespace {

// Keeps the degree, knots, control points, weights and optional fit data of a curve in step while
// it is built, copied, mapped, reversed and edited. A rational curve stores its points multiplied
// by their weights, so code that takes or returns real positions has to multiply or divide. An
// edit checks the counts and reserves room first, then changes the arrays, and finally frees the
// cached evaluation data before it notifies. Fit data belongs to the curve: copies duplicate it,
// maps carry it along, and reversing or moving a point refits from it or rebuilds it.
unsigned char gPeriodicSplineSwitch = 0;

// Zero is refused because stored points are divided by their weight; NaN fails the comparison and
// infinity the finiteness test.
bool isPositiveWeight(double w) {
    return w > 0.0 && std::isfinite(w);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Free functions

void zuiSetPeriodicSplineVersion(int version) {
    // The sense is inverted: version 0 turns the switch on, and any other version turns it off,
    // which is also the state at start-up.
    gPeriodicSplineSwitch = version == 0 ? 1 : 0;
}

bool zuiPeriodicSplineSwitch() {
    return gPeriodicSplineSwitch != 0;
}

// Clamped means that each end knot is repeated at least degree + 1 times. A cubic therefore needs
// at least 8 knots, four for each end, before the multiplicities are looked at.
bool zuiIsClampedKnotVector(int degree, const ZuKnotVector& knots) {
    const int k = knots.length();
    if (degree < 0 || k < 2 * degree + 2)
        return false;
    return knots.multiplicityAt(0) >= degree + 1 && knots.multiplicityAt(k - 1) >= degree + 1;
}

// Closed takes more than coinciding end points: exactly two end tangents must be given, equal to
// each other and not null. reverseParam relies on this to decide whether a refitted curve becomes
// periodic.
bool zuiIsClosedFitData(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& tangents) {
    const int n = points.length();
    const ZuTol& g = ZuContext::gTol;
    if (n == 0 || !points[0].isEqualTo(points[n - 1], g) || tangents.length() != 2)
        return false;
    if (tangents[0].isEqualTo(ZuVector3d::kIdentity, g) || !tangents[0].isEqualTo(tangents[1], g))
        return false;
    const ZuPoint3d c = ZuUtil::centroidOf(points);
    // Points that all coincide with their centroid would pass the end point test too; one point
    // away from it is enough to make a real loop.
    for (int i = 0; i < n; ++i)
        if (!points[i].isEqualTo(c, g))
            return true;
    return false;
}

// Fills two parallel arrays, one entry per distinct knot. False means an array could not grow, and
// the output is then incomplete.
bool zuiGetDistinctKnotsAndMultiplicities(const ZuKnotVector& knots, WyArray<double>& values,
                                          WyArray<int>& multiplicities) {
    const int k = knots.length();
    values.setLogicalLength(0);
    multiplicities.setLogicalLength(0);
    const double tol = knots.tolerance();
    for (int i = 0; i < k; ++i) {
        const int last = values.length() - 1;
        // The comparison is with the knot just before, not with the value kept, so close knots
        // chain: 0, 0.6 tol and 1.2 tol become the single value 0 with multiplicity 3. Testing
        // last first also keeps i - 1 from being read at i = 0.
        if (last >= 0 && std::fabs(knots[i] - knots[i - 1]) <= tol) {
            ++multiplicities[last];
            continue;
        }
        if (values.append(knots[i]) < 0 || multiplicities.append(1) < 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpNurbCurve3d::ZuImpNurbCurve3d()
    : mDegree(1), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    // The default curve is the unit segment along x: degree 1 with two points needs 2 + 1 + 1 = 4
    // knots.
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    for (double k : {0.0, 0.0, 1.0, 1.0})
        mKnots.append(k);
    mControlPoints.append(ZuPoint3d(0.0, 0.0, 0.0));
    mControlPoints.append(ZuPoint3d(1.0, 0.0, 0.0));
    // A refused append would leave counts that do not match, so an empty definition is kept
    // instead.
    if (mKnots.length() != 4 || mControlPoints.length() != 2)
        clearDefinition();
    mInterval = ZuImpInterval(startDomain(), endDomain(), 1e-12);
}

// The evaluation mode and storage start afresh, since the cache belongs to the source. The fit
// data is duplicated because each curve deletes its own; should that fail, mFitData stays null,
// which copy() detects.
ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuImpNurbCurve3d& src)
    : ZuImpSplineEnt3d(src), mDegree(src.mDegree), mWeights(src.mWeights), mFitData(nullptr),
      mEvalMode(0), mEvalData(nullptr) {
    if (src.mFitData)
        mFitData = static_cast<ZuImpFitData3d*>(src.mFitData->copy());
}

// Sets only degree and rational flag. Without knots and points hasUsableDefinition() is false
// until a definition is supplied.
ZuImpNurbCurve3d::ZuImpNurbCurve3d(int degree, int rationalFlag)
    : mDegree(degree), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    mFlags = rationalFlag == 1 ? static_cast<std::uint16_t>(kSplineRational) : std::uint16_t(0);
}

ZuImpNurbCurve3d::ZuImpNurbCurve3d(int degree, const ZuKnotVector& knots,
                                   const WyArray<ZuPoint3d>& points, const WyArray<double>* weights,
                                   int periodic)
    : mDegree(degree < 0 ? 1 : degree), mWeights(), mFitData(nullptr), mEvalMode(0),
      mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    // The degree goes in as the caller gave it, negative or not, while mDegree already holds 1 in
    // place of a negative one.
    setDefinitionData(degree, knots, points, weights, periodic);
}

// Builds one Bezier segment: n points give degree n - 1 and n knots at each end of [0, 1]. Four
// points make a cubic over 0 0 0 0 1 1 1 1, which is what the fit tolerance code uses. An empty
// array leaves an empty curve of degree 1.
ZuImpNurbCurve3d::ZuImpNurbCurve3d(WyArray<ZuPoint3d> controlPoints)
    : mDegree(1), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    const int n = controlPoints.length();
    if (n < 1)
        return;
    if (!zuiReserve(mKnots, 2 * n))
        return;
    for (int i = 0; i < n; ++i)
        mKnots.append(0.0);
    for (int i = 0; i < n; ++i)
        mKnots.append(1.0);
    mControlPoints = controlPoints;
    if (mControlPoints.length() != n) {
        clearDefinition();
        return;
    }
    // The degree is raised only once knots and points are both in place, so the early returns
    // leave it at 1.
    mDegree = n - 1;
    mInterval = ZuImpInterval(0.0, 1.0, 1e-12);
}

ZuImpNurbCurve3d::~ZuImpNurbCurve3d() {
    delete mEvalData;
    delete mFitData;
    dropSpanSamples();
}

// What can run out of memory comes first: the fit data is copied and room reserved before a member
// changes, so a failure there leaves this curve as it was.
ZuImpNurbCurve3d& ZuImpNurbCurve3d::operator=(const ZuImpNurbCurve3d& src) {
    if (this == &src)
        return *this;
    ZuImpFitData3d* fit = nullptr;
    if (src.mFitData) {
        fit = static_cast<ZuImpFitData3d*>(src.mFitData->copy());
        if (!fit)
            return *this;
    }
    if (!zuiReserve(mWeights, src.mWeights.length()) || !zuiReserve(mKnots, src.mKnots.length()) ||
        !zuiReserve(mControlPoints, src.mControlPoints.length())) {
        delete fit;
        return *this;
    }
    ZuImpSplineEnt3d::operator=(src);
    mDegree = src.mDegree;
    mWeights = src.mWeights;
    mEvalMode = 0;
    // The cache and the old fit data describe the former curve; they go before the notification,
    // so that nobody told of the change evaluates from them.
    freeCurrentStorage();
    delete mFitData;
    mFitData = fit;
    notifyModified();
    return *this;
}

ZuImpObject* ZuImpNurbCurve3d::copy() const {
    ZuImpNurbCurve3d* c = new ZuImpNurbCurve3d(*this);
    // An array or fit data that could not be duplicated makes the whole copy fail: the caller gets
    // null rather than a partial curve.
    if (c && (!c->isCompleteCopyOf(*this) || c->mWeights.length() != mWeights.length() ||
              (mFitData && !c->mFitData))) {
        delete c;
        return nullptr;
    }
    return c;
}

// Empties the three arrays only; degree, flags, interval and fit data are left as they are.
void ZuImpNurbCurve3d::clearDefinition() {
    mKnots.setLogicalLength(0);
    mControlPoints.setLogicalLength(0);
    mWeights.setLogicalLength(0);
}

void ZuImpNurbCurve3d::definitionChanged() {
    freeCurrentStorage();
    notifyModified();
}

// The count rules the editing methods depend on. An open curve has points + degree + 1 knots, a
// periodic one just points + 1: a cubic with 4 points needs 8 knots when open and 5 when periodic.
// A rational curve also needs one weight per point.
bool ZuImpNurbCurve3d::hasUsableDefinition() const {
    const int n = mControlPoints.length();
    const int k = mKnots.length();
    if (mDegree < 0 || n < 1)
        return false;
    if ((mFlags & kSplineRational) && mWeights.length() != n)
        return false;
    if (mFlags & kSplinePeriodic)
        return k == n + 1 && n >= mDegree && k >= 2;
    return k == n + mDegree + 1 && n >= mDegree + 1;
}

// ---------------------------------------------------------------------------------------------
// Kinds and equality

int ZuImpNurbCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    // With a flag the id is compared with the stored entity code without its sign; without one,
    // with the fixed NURBS kind. Other ids are left to the base class.
    if (flag ? id == type(1) : id == Zu::kNurbCurve3d)
        return 1;
    return ZuImpSplineEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpNurbCurve3d::type(int flag) const {
    if (!flag)
        return Zu::kNurbCurve3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

int ZuImpNurbCurve3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // The kind test must precede the cast below, since the other entity may be of another class.
    if (!ZuImpSplineEnt3d::isEqualTo(other, tol) || !other.isKindOf(Zu::kNurbCurve3d, 0))
        return 0;
    const ZuImpNurbCurve3d& o = static_cast<const ZuImpNurbCurve3d&>(other);
    const int n = mWeights.length();
    if (mDegree != o.mDegree || n != o.mWeights.length())
        return 0;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(mWeights[i] - o.mWeights[i]) <= tol.equalPoint()))
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transformations and reversal

ZuImpEntity3d& ZuImpNurbCurve3d::transformBy(const ZuMatrix3d& m) {
    const bool rational =
        (mFlags & kSplineRational) && mWeights.length() == mControlPoints.length();
    // The weights are divided out before the map, because its translation must not act on weighted
    // coordinates. Point (2,0,0) with weight 2 is stored as (4,0,0); a shift by 1 must give
    // (6,0,0), that is 3 times 2, whereas shifting the stored value would give 5.
    if (rational)
        for (int i = 0; i < mControlPoints.length(); ++i)
            mControlPoints[i] /= mWeights[i];
    transformControlPoints(m);
    if (rational)
        for (int i = 0; i < mControlPoints.length(); ++i)
            mControlPoints[i] *= mWeights[i];
    if (mFitData)
        mFitData->transformBy(m);
    freeCurrentStorage();
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpNurbCurve3d::translateBy(const ZuVector3d& v) {
    const bool rational =
        (mFlags & kSplineRational) && mWeights.length() == mControlPoints.length();
    // Adding v times the weight gives the same result as dividing, shifting and multiplying again:
    // (4,0,0) with weight 2 shifted by 1 becomes (6,0,0).
    for (int i = 0; i < mControlPoints.length(); ++i)
        mControlPoints[i] += rational ? v * mWeights[i] : v;
    if (mFitData)
        mFitData->translateBy(v);
    freeCurrentStorage();
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

// The fit points, tangents and kink indices in reverse order, end tangents swapped and
// negated; the knots follow from the parameterization.
void ZuImpNurbCurve3d::reverseFitData() {
    // Needs mFitData to be set; reverseParam calls it after reversing the curve itself and before
    // regenerating from the fit points.
    ZuImpFitData3d& fit = *mFitData;
    const int c = fit.mControlPoints.length();
    // The end tangents are read before setFitPoints replaces the data they come from; one that was
    // not given stays a default vector.
    ZuVector3d start, end;
    if (fit.mStartTangentFlag == 1 && fit.mTangents.length() > 0)
        start = fit.mTangents[0];
    if (fit.mEndTangentFlag == 1 && fit.mTangents.length() > 0)
        end = fit.mTangents[fit.mTangents.length() - 1];
    WyArray<ZuPoint3d> points(fit.mControlPoints);
    points.reverse();
    WyArray<int> kinks(fit.mIndices);
    kinks.reverse();
    for (int i = 0; i < kinks.length(); ++i)
        kinks[i] = c - 1 - kinks[i];
    const ZuTol tol = fit.mFitTolerance;
    fit.setFitPoints(tol, points, fit.knotParameterization(), 0, kinks);
    fit.setStartTangent(-end);
    fit.setEndTangent(-start);
}

ZuImpCurve3d& ZuImpNurbCurve3d::reverseParam() {
    const bool periodic = (mFlags & kSplinePeriodic) != 0;
    // Only an open curve whose knots follow from a parameterization is refitted; with knots as
    // given, or when periodic, the fit data is rebuilt from the reversed curve instead.
    const bool refit =
        !periodic && mFitData && mFitData->knotParameterization() != Zu::kKnotsAsGiven;
    // The curve itself is reversed in every case: a refit through the reversed fit points keeps
    // the stretches between kinks, which it compares with the curve.
    const int k = mKnots.length();
    // The first knot stays and the gaps are laid out in reverse order: 0 0 1 3 3 becomes 0 0 2 3
    // 3. The gaps are gathered beforehand because the second loop overwrites the knots they come
    // from.
    if (k > 0) {
        WyArray<double> gaps;
        if (!zuiReserve(gaps, k))
            return *this;
        for (int i = 1; i < k; ++i)
            gaps.append(mKnots[k - i] - mKnots[k - i - 1]);
        for (int i = 1; i < k; ++i)
            mKnots[i] = mKnots[i - 1] + gaps[i - 1];
    }
    mControlPoints.reverse();
    mWeights.reverse();
    const int n = mControlPoints.length();
    // When the degree is a multiple of the point count the rotation is a full turn and is skipped.
    // With degree 3 and points P0 to P4, reversal gives P4 P3 P2 P1 P0 and the rotation P1 P0 P4
    // P3 P2.
    if (periodic && n > 0 && mDegree % n != 0) {
        // Rotate left by the degree: span j of the reversed curve uses the points that span
        // n - 1 - j used.
        const int shift = mDegree % n;
        WyArray<ZuPoint3d> points(mControlPoints);
        WyArray<double> weights(mWeights);
        if (points.length() != n || weights.length() != mWeights.length())
            return *this;
        for (int i = 0; i < n; ++i)
            mControlPoints[i] = points[(i + shift) % n];
        for (int i = 0; i < weights.length(); ++i)
            mWeights[i] = weights[(i + shift) % n];
    }
    resetLinFlags();
    freeCurrentStorage();
    if (refit) {
        reverseFitData();
        regenerate();
        // As new fit data would be: points that close with two equal end tangents make the
        // curve periodic.
        WyArray<ZuVector3d> ends;
        ZuVector3d start, end;
        getFitTangents(start, end);
        ends.append(start);
        ends.append(end);
        // The length test covers an append that was refused, which would leave fewer than two
        // tangents.
        if (ends.length() == 2 && zuiIsClosedFitData(mFitData->mControlPoints, ends))
            makePeriodic();
    } else if (mFitData) {
        buildFitData(Zu::kKnotsUndetermined);
    }
    freeCurrentStorage();
    notifyModified();
    return *this;
}

// An affine map of the control points maps the curve itself, so a transformed copy is the
// projection. The caller receives a new object, or null when no projection matrix exists or the
// copy fails.
ZuImpEntity3d* ZuImpNurbCurve3d::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                         const ZuTol&) const {
    ZuMatrix3d m;
    if (!zuiProjectionOnto(plane, dir, m))
        return nullptr;
    ZuImpNurbCurve3d* projected = static_cast<ZuImpNurbCurve3d*>(copy());
    if (!projected)
        return nullptr;
    projected->transformBy(m);
    return projected;
}

int ZuImpNurbCurve3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    if (!(mFlags & kSplineRational))
        return ZuImpSplineEnt3d::isPlanar(plane, tol);
    // Only a remembered "not planar" is answered from the flags; a planar curve is worked out
    // again, since the caller's plane has to be filled in.
    if ((mFlags & kSplinePlanarKnown) && !(mFlags & kSplineIsPlanar))
        return 0;
    ZuEntity3d* face = plane.entity3d(1);
    if (!face || !nmi::usableTol(tol.equalPoint()))
        return 0; // no answer worth remembering
    mFlags = static_cast<std::uint16_t>(mFlags | kSplinePlanarKnown);
    const int planar = ZuUtil::getPlaneDefinedByHomogeneous(
        mControlPoints, mWeights, *static_cast<ZuPlane*>(face), tol.equalPoint());
    if (planar)
        mFlags = static_cast<std::uint16_t>(mFlags | kSplineIsPlanar);
    else
        mFlags = static_cast<std::uint16_t>(mFlags & ~kSplineIsPlanar);
    return planar;
}

// ---------------------------------------------------------------------------------------------
// Control points and weights

int ZuImpNurbCurve3d::degree() const {
    return mDegree;
}

int ZuImpNurbCurve3d::order() const {
    return mDegree + 1;
}

int ZuImpNurbCurve3d::hasFitData() const {
    return mFitData ? 1 : 0;
}

// Returns the real position, with the weight divided out; an index out of range gives the origin.
ZuPoint3d ZuImpNurbCurve3d::controlPointAt(int i) const {
    if (i < 0 || i >= mControlPoints.length())
        return ZuPoint3d::kOrigin;
    if ((mFlags & kSplineRational) && i < mWeights.length())
        return mControlPoints[i] / mWeights[i];
    return mControlPoints[i];
}

ZuImpSplineEnt3d& ZuImpNurbCurve3d::setControlPointAt(int i, const ZuPoint3d& p) {
    if (i < 0 || i >= mControlPoints.length())
        return *this;
    const bool rational = (mFlags & kSplineRational) && i < mWeights.length();
    // The weight is kept: (3,0,0) set on a point of weight 2 is stored as (6,0,0).
    mControlPoints[i] = rational ? p * mWeights[i] : p;
    resetLinFlags();
    freeCurrentStorage();
    // The fit points described the former shape, so they are rebuilt from the edited curve, after
    // the stale cache has gone.
    if (mFitData)
        buildFitData(Zu::kKnotsUndetermined);
    notifyModified();
    return *this;
}

// Adds the point as given together with one knot at t; the neighbouring points do not move, so the
// shape generally changes. Returns 0 with the definition untouched when the input is refused or
// room cannot be had.
int ZuImpNurbCurve3d::addControlPointAt(double t, const ZuPoint3d& p, double weight) {
    if (!hasUsableDefinition() || !(t == t))
        return 0;
    const bool rational = (mFlags & kSplineRational) != 0;
    if (rational && !isPositiveWeight(weight))
        return 0;
    const bool periodic = (mFlags & kSplinePeriodic) != 0;
    t = bringParamToBounds(t);
    // A knot outside the domain of an open curve would unsort its knots.
    if (!periodic && !(t >= startDomain() && t <= endDomain()))
        return 0;
    // A knot already present degree times is not repeated further.
    if (mKnots.multiplicityAt(t) >= mDegree)
        return 0;
    // The place of the new point among the others is looked up in the knots themselves when
    // periodic, and in their averages over the degree when open.
    ZuKnotVector reference(mKnots.tolerance());
    if (periodic)
        reference = mKnots;
    else
        zuiGetBlossomAverage(mKnots, mDegree, reference);
    int lower, upper;
    zuiGetContainingIntervalIndices(reference, t, lower, upper);
    if (upper < 0)
        return 0;
    const int n = mControlPoints.length();
    int e = upper;
    // Periodic indices wrap round: with 5 points an upper index of 1 gives -1, which becomes 4.
    if (periodic) {
        e -= 2;
        if (e < 0)
            e += n;
    }
    if (e > n)
        e = n;
    // Room for all arrays is secured first, so that knots, points and weights grow together or not
    // at all. One more of each keeps both count rules true.
    if (!zuiReserve(mControlPoints, n + 1) || !zuiReserve(mKnots, mKnots.length() + 1) ||
        (rational && !zuiReserve(mWeights, n + 1)))
        return 0;
    mKnots.insert(t);
    mControlPoints.insertAt(e, rational ? p * weight : p);
    if (rational)
        mWeights.insertAt(e, weight);
    definitionChanged();
    return 1;
}

int ZuImpNurbCurve3d::deleteControlPointAt(int i) {
    const int m = mControlPoints.length();
    const int p = mDegree;
    if (i < 0 || i > m - 1 || m <= 2 || !hasUsableDefinition())
        return 0;
    const int k = mKnots.length();
    if (mFlags & kSplinePeriodic) {
        if (m <= 3)
            return 0;
        // The periodic count relation (one knot more than points) does not involve the
        // degree: a knot goes with the point in every case.
        if (m == p)
            mDegree = p - 1;
        mKnots.removeAt(i);
        mControlPoints.removeAt(i);
        if (mFlags & kSplineRational)
            mWeights.removeAt(i);
        definitionChanged();
        // Removing the first or last knot changes the domain, so the interval is set anew.
        setNaturalInterval();
        return 1;
    }
    // With the fewest points its degree allows, an open curve loses a degree and one knot at each
    // end: cubic 0 0 0 0 1 1 1 1 becomes quadratic 0 0 0 1 1 1. The last knot goes first, while k
    // - 1 is still its index.
    if (m == p + 1) {
        mDegree = p - 1;
        mKnots.removeAt(k - 1);
        mKnots.removeAt(0);
    } else if (i < p) {
        mKnots.removeAt(p + 1);
    } else if (i < m - p) {
        mKnots.removeAt(i + p);
    } else {
        mKnots.removeAt(k - p - 2);
    }
    mControlPoints.removeAt(i);
    if (mFlags & kSplineRational)
        mWeights.removeAt(i);
    definitionChanged();
    return 1;
}

// An index without a stored weight gives 0.0, not 1.0.
double ZuImpNurbCurve3d::weightAt(int i) const {
    return i >= 0 && i < mWeights.length() ? mWeights[i] : 0.0;
}

ZuImpSplineEnt3d& ZuImpNurbCurve3d::setWeightAt(int i, double w) {
    if (!(mFlags & kSplineRational) || i < 0 || i >= mWeights.length() ||
        i >= mControlPoints.length() || !isPositiveWeight(w) || !isPositiveWeight(mWeights[i]))
        return *this;
    // Rescaling the stored point keeps its real position: (4,0,0) at weight 2 becomes (6,0,0) at
    // weight 3, still (2,0,0). It must come before the new weight overwrites the old one.
    mControlPoints[i] *= w / mWeights[i];
    mWeights[i] = w;
    definitionChanged();
    return *this;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setEvalMode(int mode) {
    // The storage is reset only when the mode really changes, so setting the same mode again keeps
    // it.
    if (mode != mEvalMode)
        resetCurrentStorage();
    mEvalMode = mode;
    return *this;
}
