// The fit data of NURBS curves: queries, edits that regenerate the curve, and the three ways of
// setting new fit data.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuNurbCurveUtil.h"

namespace {

// Both parts of the tolerance have to pass. setFitTolerance and the setFitData overloads ask this
// before they write anything, so a refused tolerance leaves the curve and its fit data as they
// were.
bool usable(const ZuTol& tol) {
    return nmi::usableTol(tol.equalPoint()) && nmi::usableTol(tol.equalVector());
}

// The parameterizations with a knot rule of their own.
bool ruled(Zu::KnotParameterization k) {
    // kKnotsAsGiven is left out on purpose of the rule: a caller that accepts it has to test for
    // it separately, as setFitKnotParameterization does.
    return k == Zu::kKnotsByChord || k == Zu::kKnotsBySqrtChord || k == Zu::kKnotsUniform;
}

} // namespace

// Common end of the edits that change the fit data. The evaluation storage belongs to the old
// knots and points, so it goes before the regeneration; the notification comes last, when the new
// definition is in place. The result is a constant 1, which lets the edits return this call
// directly.
int ZuImpNurbCurve3d::fitDataEdited() {
    freeCurrentStorage();
    regenerate();
    notifyModified();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Queries

int ZuImpNurbCurve3d::numFitPoints() const {
    return mFitData ? mFitData->mControlPoints.length() : 0;
}

int ZuImpNurbCurve3d::getFitPointAt(int i, ZuPoint3d& p) const {
    if (!mFitData || i < 0 || i >= mFitData->mControlPoints.length())
        return 0;
    p = mFitData->mControlPoints[i];
    return 1;
}

// The index runs over mTangents, not over the fit points: the two lists need not have the same
// length. On 0 the caller's vector is untouched.
int ZuImpNurbCurve3d::getFitTangentAt(int i, ZuVector3d& v) const {
    if (!mFitData || i < 0 || i >= mFitData->mTangents.length())
        return 0;
    v = mFitData->mTangents[i];
    return 1;
}

int ZuImpNurbCurve3d::getFitTolerance(ZuTol& tol) const {
    if (!mFitData)
        return 0;
    tol = mFitData->mFitTolerance;
    return 1;
}

int ZuImpNurbCurve3d::getFitTangents(ZuVector3d& start, ZuVector3d& end) const {
    int startDefined, endDefined;
    return getFitTangents(start, end, startDefined, endDefined);
}

// A return of 1 says that there is fit data, not that either tangent is defined; that is told by
// the two flags. When startDefined comes back 0, start keeps the value the caller had in it.
int ZuImpNurbCurve3d::getFitTangents(ZuVector3d& start, ZuVector3d& end, int& startDefined,
                                     int& endDefined) const {
    if (!mFitData)
        return 0;
    const WyArray<ZuVector3d>& t = mFitData->mTangents;
    // The flag alone is not enough: t[0] is read below, so the list must hold an element as well.
    startDefined = mFitData->mStartTangentFlag == 1 && t.length() > 0 ? 1 : 0;
    endDefined = mFitData->getEndTangent(end);
    if (startDefined)
        start = t[0];
    return 1;
}

int ZuImpNurbCurve3d::getFitKnotParameterization(Zu::KnotParameterization& k) const {
    if (!mFitData)
        return 0;
    k = mFitData->knotParameterization();
    return 1;
}

int ZuImpNurbCurve3d::getFitData(WyArray<ZuPoint3d>& points, ZuTol& tol, int& tangentsExist,
                                 ZuVector3d& start, ZuVector3d& end,
                                 Zu::KnotParameterization& k) const {
    if (!mFitData)
        return 0;
    tangentsExist = 1;
    // Preset because getFitTangents leaves start alone when no start tangent is defined; the
    // caller then gets kIdentity and not an old value.
    start = ZuVector3d::kIdentity;
    end = ZuVector3d::kIdentity;
    getFitTangents(start, end);
    tol = mFitData->mFitTolerance;
    points = mFitData->mControlPoints;
    k = mFitData->knotParameterization();
    return 1;
}

// Tests the curve against its fit data: at each fit knot the curve must meet the fit point of the
// same index, and both ends must satisfy their end condition. The measure is the global tolerance,
// not the fit tolerance, so a curve fitted loosely can well answer 0.
int ZuImpNurbCurve3d::isInterpolating() const {
    if (!mFitData)
        return 0;
    const ZuImpFitData3d& fit = *mFitData;
    const int c = fit.mControlPoints.length();
    // Points and knots are paired by index. The test for zero also covers the reads of mKnots[0]
    // and mKnots[c - 1] further down.
    if (c == 0 || fit.mKnots.length() != c)
        return 0;
    const ZuTol& g = ZuContext::gTol;
    for (int i = 0; i < c; ++i)
        if (!evalPoint(fit.mKnots[i]).isEqualTo(fit.mControlPoints[i], g))
            return 0;
    // A given tangent is the first derivative there; without one the end is natural.
    auto endHolds = [&](double t, int flag, const ZuVector3d* given) {
        // With two derivatives asked for, d[0] is the first and d[1] the second. Any other length
        // means the evaluation did not deliver, and the end counts as not held.
        WyArray<ZuVector3d> d;
        evalPoint(t, 2, d);
        if (d.length() != 2)
            return false;
        // The whole vectors are compared, so the length of the given tangent matters and not just
        // its direction.
        if (flag == 1 && given)
            return given->isEqualTo(d[0], g);
        return d[1].isEqualTo(ZuVector3d::kIdentity, g);
    };
    const WyArray<ZuVector3d>& t = fit.mTangents;
    ZuVector3d last;
    const bool hasEnd = fit.getEndTangent(last) != 0;
    return endHolds(fit.mKnots[0], fit.mStartTangentFlag, t.length() > 0 ? &t[0] : nullptr) &&
                   endHolds(fit.mKnots[c - 1], hasEnd ? 1 : 0, hasEnd ? &last : nullptr)
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------------------
// Edits

int ZuImpNurbCurve3d::setFitPointAt(int i, const ZuPoint3d& p) {
    if (!mFitData || i < 0 || i >= mFitData->mControlPoints.length())
        return 0;
    mFitData->setControlPointAt(i, p);
    return fitDataEdited();
}

// Replaces a tangent that is already in the list and never adds one. The start and end flags stay
// as they are, so writing element 0 does not by itself make the start tangent defined.
int ZuImpNurbCurve3d::setFitTangentAt(int i, const ZuVector3d& v) {
    if (!mFitData || i < 0 || i >= mFitData->mTangents.length())
        return 0;
    mFitData->mTangents[i] = v;
    return fitDataEdited();
}

int ZuImpNurbCurve3d::setFitTolerance(const ZuTol& tol) {
    if (!mFitData || !usable(tol))
        return 0;
    mFitData->mFitTolerance = tol;
    return fitDataEdited();
}

int ZuImpNurbCurve3d::setFitTangents(const ZuVector3d& start, const ZuVector3d& end) {
    if (!mFitData)
        return 0;
    mFitData->setStartTangent(start);
    mFitData->setEndTangent(end);
    return fitDataEdited();
}

// The two ends are independent. A flag of 0 removes the tangent at that end, and the vector passed
// for it is ignored.
int ZuImpNurbCurve3d::setFitTangents(const ZuVector3d& start, const ZuVector3d& end, int startFlag,
                                     int endFlag) {
    if (!mFitData)
        return 0;
    if (startFlag)
        mFitData->setStartTangent(start);
    else
        mFitData->removeStartTangent();
    if (endFlag)
        mFitData->setEndTangent(end);
    else
        mFitData->removeEndTangent();
    return fitDataEdited();
}

int ZuImpNurbCurve3d::setFitKnotParameterization(Zu::KnotParameterization k) {
    if (!mFitData || !(ruled(k) || k == Zu::kKnotsAsGiven))
        return 0;
    const Zu::KnotParameterization present = mFitData->knotParameterization();
    // Nothing changes, so this counts as success without a regeneration or a notification.
    if (k == present)
        return 1;
    // Up to two tangents can only be end tangents, and they are dropped together with the given
    // knots. A longer list is kept.
    if (present == Zu::kKnotsAsGiven && mFitData->mTangents.length() <= 2) {
        mFitData->removeStartTangent();
        mFitData->removeEndTangent();
    }
    // setKnots() has no argument, so the new parameterization must be stored before the call; the
    // knots in turn must be ready before the curve is regenerated from them.
    mFitData->mKnotParam = k;
    mFitData->setKnots();
    return fitDataEdited();
}

// Inserts p before fit point i; i equal to the number of points appends. Fit data with a knot rule
// and no kinks works out its own knots. Otherwise a knot is placed by hand, so that the given
// knots or the kinks survive.
int ZuImpNurbCurve3d::addFitPointAt(int i, const ZuPoint3d& p) {
    if (!mFitData)
        return 0;
    ZuImpFitData3d* fit = mFitData;
    const int c = fit->mControlPoints.length();
    if (i < 0 || i > c)
        return 0;
    WyArray<double> values;
    WyArray<int> mults;
    if (!zuiGetDistinctKnotsAndMultiplicities(mKnots, values, mults))
        return 0;
    bool kinked = false;
    // A knot repeated as often as the degree marks a kink: in a cubic, three equal knots leave
    // only the position continuous. The clamped ends have four and do not count.
    for (int j = 0; j < mults.length(); ++j)
        kinked = kinked || mults[j] == mDegree;
    if (fit->knotParameterization() != Zu::kKnotsAsGiven && !kinked) {
        fit->addFitPointAt(i, p);
        return fitDataEdited();
    }
    WyArray<double> list;
    const int e = mKnots.getDistinctKnots(list);
    if (e < 2)
        return 0;
    // f is held to 1..e - 1, so the new knot always falls in the middle of an existing span. With
    // distinct knots 0, 1, 3, index 0 gives f = 1 and x = 0.5, while indices 2 and 3 both give f =
    // 2 and x = 2.
    const int f = i < 1 ? 1 : (i > e - 1 ? e - 1 : i);
    const double x = 0.5 * (list[f - 1] + list[f]);
    // The fit points, tolerance and kink indices are the caller's: the knot goes in without
    // the fit data being rebuilt from the curve.
    WyArray<ZuPoint3d> points(fit->mControlPoints);
    WyArray<int> kinks(fit->mIndices);
    const ZuTol tol = fit->mFitTolerance;
    // The lengths show whether the copies were made in full. Both insertions have their room
    // reserved before the curve is touched.
    if (points.length() != c || kinks.length() != fit->mIndices.length() ||
        !zuiReserve(list, e + 1) || !zuiReserve(points, c + 1))
        return 0;
    points.insertAt(i, p);
    list.insertAt(f, x);
    mFitData = nullptr;
    insertKnot(x, 1);
    mFitData = fit;
    // Both lists have grown by one, so this holds only if there was one distinct knot per fit
    // point.
    if (points.length() != list.length())
        return 0;
    // Kinks are indices into the fit points, so those at or behind the new point move up:
    // inserting at 2 turns 1, 2, 5 into 1, 3, 6.
    for (int j = 0; j < kinks.length(); ++j)
        if (kinks[j] >= i)
            ++kinks[j];
    const ZuKnotVector knots(list, ZuKnotVector::globalKnotTolerance);
    if (knots.length() != list.length())
        return 0;
    fit->setFitPointsAndKnots(knots, points, tol, kinks);
    fit->setEndTangent(ZuVector3d::kIdentity);
    fit->setStartTangent(ZuVector3d::kIdentity);
    return fitDataEdited();
}

int ZuImpNurbCurve3d::deleteFitPointAt(int i) {
    if (!mFitData)
        return 0;
    ZuImpFitData3d* fit = mFitData;
    const int c = fit->mControlPoints.length();
    // Two fit points make the last curve there is; with fewer there is nothing to regenerate.
    if (i < 0 || i >= c || c <= 2)
        return 0;
    const bool given = fit->knotParameterization() == Zu::kKnotsAsGiven;
    // Kinks are looked for in the indices of the fit data here, whereas addFitPointAt reads them
    // from the knot multiplicities of the curve.
    if (!given && fit->mIndices.length() == 0) {
        fit->deleteFitPointAt(i);
        return fitDataEdited();
    }
    WyArray<double> list;
    const int e = mKnots.getDistinctKnots(list);
    if (e < 3)
        return 0;
    // Only an interior knot is taken out, since the end knots bound the domain. With e = 5, index
    // 0 gives knot 1, index 2 gives knot 2 and index 4 gives knot 3.
    const int j = i <= 0 ? 1 : (i < e - 1 ? i : e - 2);
    removeKnotAtValue(list[j]);
    fit->deleteFitPointAt(i);
    if (given) {
        // The list is filled again from the curve after the removal. It replaces the fit knots
        // only when it has one knot per remaining fit point.
        if (mKnots.getDistinctKnots(list) == fit->mControlPoints.length()) {
            const ZuKnotVector knots(list, ZuKnotVector::globalKnotTolerance);
            if (knots.length() == list.length())
                fit->mKnots = knots;
        }
        fit->setEndTangent(ZuVector3d::kIdentity);
        fit->setStartTangent(ZuVector3d::kIdentity);
    }
    return fitDataEdited();
}

int ZuImpNurbCurve3d::compressFitData() {
    if (!mFitData)
        return 0;
    mFitData->compressFitData();
    return 1;
}

// The curve keeps its knots and control points and loses only the points it was fitted to; the fit
// queries and edits return 0 from then on.
int ZuImpNurbCurve3d::purgeFitData() {
    if (!mFitData)
        return 0;
    delete mFitData;
    mFitData = nullptr;
    definitionChanged();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// New fit data

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setFitData(const ZuKnotVector& knots,
                                               const WyArray<ZuPoint3d>& points,
                                               const ZuVector3d& start, const ZuVector3d& end,
                                               const ZuTol& tol, int isPeriodic) {
    // Regeneration reads one knot per fit point.
    if (!usable(tol) || points.length() < 2 || knots.length() != points.length())
        return *this;
    if (mFitData) {
        // Kink indices mean something only while the number of points is the same; with another
        // number the list starts empty.
        WyArray<int> kinks;
        if (mFitData->mControlPoints.length() == points.length())
            kinks = mFitData->mIndices;
        mFitData->setFitPointsAndKnots(knots, points, tol, kinks);
        // Tangents of the points that were are no data for these.
        mFitData->mTangents.setLogicalLength(0);
        mFitData->mStartTangentFlag = 0;
        mFitData->mEndTangentFlag = 0;
        mFitData->setStartTangent(start);
        mFitData->setEndTangent(end);
    } else {
        mFitData = new ZuImpFitData3d(points, Zu::kKnotsByChord, 0, tol, WyArray<int>());
        if (!mFitData)
            return *this;
        mFitData->setStartTangent(start);
        mFitData->setEndTangent(end);
        mFitData->setFitPointsAndKnots(knots, points, tol, WyArray<int>());
    }
    // New fit data starts out by chord above, so the parameterization is stored here for both
    // branches, ahead of setKnots().
    mFitData->mKnotParam = Zu::kKnotsAsGiven;
    mFitData->setKnots();
    freeCurrentStorage();
    regenerate();
    // Has to follow regenerate(): it works on the knots and control points of the new curve.
    if (isPeriodic)
        makePeriodic();
    notifyModified();
    return *this;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setFitData(const WyArray<ZuPoint3d>& points,
                                               const ZuVector3d& start, const ZuVector3d& end,
                                               Zu::KnotParameterization k, const ZuTol& tol) {
    // Knots as given need the present ones, one per point.
    const bool keepsKnots =
        k == Zu::kKnotsAsGiven && mFitData && mFitData->mKnots.length() == points.length();
    if (!usable(tol) || points.length() < 2 || !(ruled(k) || keepsKnots))
        return *this;
    WyArray<ZuVector3d> ends;
    ends.append(start);
    ends.append(end);
    // The end tangents take part in the test for closure. The length check catches an append that
    // got no memory.
    const bool closed = ends.length() == 2 && zuiIsClosedFitData(points, ends);
    if (mFitData) {
        WyArray<int> kinks;
        if (mFitData->mControlPoints.length() == points.length())
            kinks = mFitData->mIndices;
        mFitData->setFitPoints(tol, points, k, 0, kinks);
    } else {
        mFitData = new ZuImpFitData3d(points, k, 0, tol, WyArray<int>());
        if (!mFitData)
            return *this;
    }
    mFitData->setStartTangent(start);
    mFitData->setEndTangent(end);
    freeCurrentStorage();
    regenerate();
    if (closed)
        makePeriodic();
    notifyModified();
    return *this;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setFitData(int degree, const WyArray<ZuPoint3d>& points,
                                               const ZuTol& tol) {
    if (!usable(tol) || degree < 1 || points.length() < 2)
        return *this;
    // The regeneration works with mDegree, so the new degree goes in first and the old one is kept
    // for the way back.
    const int before = mDegree;
    mDegree = degree;
    if (mFitData) {
        WyArray<int> kinks;
        if (mFitData->mControlPoints.length() == points.length())
            kinks = mFitData->mIndices;
        // The qualified call selects the base class version of isPeriodic(), and its answer
        // carries the periodic state over to the new points.
        mFitData->setFitPoints(tol, points, Zu::kKnotsByChord,
                               mFitData->ZuImpSplineEnt3d::isPeriodic() ? 1 : 0, kinks);
    } else {
        mFitData = new ZuImpFitData3d(points, Zu::kKnotsByChord, 0, tol, WyArray<int>());
    }
    freeCurrentStorage();
    regenerate();
    // A regeneration that could not run leaves the old definition, which the old degree
    // describes.
    if (!hasUsableDefinition())
        mDegree = before;
    notifyModified();
    return *this;
}
