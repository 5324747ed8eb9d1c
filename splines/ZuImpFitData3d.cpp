// The fit data of NURBS curves: construction, setters, knots by parameterization, tangents,
// fit-point editing, queries, transformations, closing and compression.

#include "ZuImpFitData3d.h"

#include <cmath>
#include <typeinfo>

#include "ZuContext.h"
#include "ZuMatrix3d.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"

namespace {

// The comparison uses the library tolerance, so a very short vector counts as no tangent just as
// an exact zero does.
bool isZero(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

// The tolerance of closing and compression: absolute, and no looser than the library's.
ZuTol clampedTolerance(const ZuTol& fit) {
    ZuTol t;
    const ZuTol& g = ZuContext::gTol;
    // The two parts are chosen independently: with a fit point tolerance of 0.01 and a library one
    // of 0.0001 the result takes 0.0001, while the vector part may still come from the fit.
    t.setEqualPoint(fit.equalPoint() < g.equalPoint() ? fit.equalPoint() : g.equalPoint());
    t.setEqualVector(fit.equalVector() < g.equalVector() ? fit.equalVector() : g.equalVector());
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpFitData3d::ZuImpFitData3d()
    : mFitTolerance(ZuContext::gTol), mTangents(), mStartTangentFlag(0), mEndTangentFlag(0),
      mKnotParam(Zu::kKnotsByChord), mIndices() {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
}

// Only tangents that are asked for and nonzero are stored, so mTangents ends up with no, one or
// two entries. The start tangent comes first and the end tangent last; with only an end tangent,
// that one sits at index 0. The flags tell which case holds.
ZuImpFitData3d::ZuImpFitData3d(const WyArray<ZuPoint3d>& points, const ZuVector3d& startTangent,
                               const ZuVector3d& endTangent, int startFlag, int endFlag,
                               Zu::KnotParameterization k, const ZuTol& tol,
                               const WyArray<int>& indices)
    : ZuImpPolyline3d(points, 0), mFitTolerance(tol), mTangents(), mStartTangentFlag(startFlag),
      mEndTangentFlag(endFlag), mKnotParam(k), mIndices(indices) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    if (mStartTangentFlag != 0) {
        if (isZero(startTangent))
            mStartTangentFlag = 0;
        else
            mTangents.append(startTangent);
    }
    if (mEndTangentFlag != 0) {
        if (isZero(endTangent))
            mEndTangentFlag = 0;
        else
            mTangents.append(endTangent);
    }
}

ZuImpFitData3d::ZuImpFitData3d(const WyArray<ZuPoint3d>& points, Zu::KnotParameterization k,
                               int periodic, const ZuTol& tol, const WyArray<int>& indices)
    : ZuImpFitData3d() {
    setFitPoints(tol, points, k, periodic, indices);
}

ZuImpFitData3d::ZuImpFitData3d(const WyArray<ZuPoint3d>& points,
                               const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                               const WyArray<int>& indices)
    : ZuImpFitData3d() {
    setFitPointsAndTangents(points, tangents, tol, indices);
}

// The knots are taken as they are, and kKnotsAsGiven makes later setKnots calls leave them alone.
// The tangents are stored unfiltered; the flags then record whether the first two entries are
// usable as end tangents.
ZuImpFitData3d::ZuImpFitData3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                               const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                               const WyArray<int>& indices)
    : ZuImpPolyline3d(knots, points), mFitTolerance(tol), mTangents(tangents), mStartTangentFlag(0),
      mEndTangentFlag(0), mKnotParam(Zu::kKnotsAsGiven), mIndices(indices) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    mInterval = ZuImpInterval();
    if (mTangents.length() >= 1 && !isZero(mTangents[0]))
        mStartTangentFlag = 1;
    if (mTangents.length() >= 2 && !isZero(mTangents[1]))
        mEndTangentFlag = 1;
}

ZuImpFitData3d::ZuImpFitData3d(const ZuImpFitData3d& src)
    : ZuImpPolyline3d(src), mFitTolerance(src.mFitTolerance), mTangents(src.mTangents),
      mStartTangentFlag(src.mStartTangentFlag), mEndTangentFlag(src.mEndTangentFlag),
      mKnotParam(src.mKnotParam), mIndices(src.mIndices) {}

ZuImpFitData3d::~ZuImpFitData3d() {}

ZuImpFitData3d& ZuImpFitData3d::operator=(const ZuImpFitData3d& src) {
    if (this == &src)
        return *this;
    // Room for the tangents is reserved before any member changes, so a failed reservation leaves
    // this object as it was.
    if (!zuiReserve(mTangents, src.mTangents.length()))
        return *this;
    ZuImpSplineEnt3d::operator=(src);
    notifyModified();
    mFitTolerance = src.mFitTolerance;
    mTangents = src.mTangents;
    mStartTangentFlag = src.mStartTangentFlag;
    mEndTangentFlag = src.mEndTangentFlag;
    mKnotParam = src.mKnotParam;
    notifyModified();
    return *this;
}

ZuImpObject* ZuImpFitData3d::copy() const {
    ZuImpFitData3d* c = new ZuImpFitData3d(*this);
    // An array that could not be filled shows up as a length mismatch. A partial copy is deleted
    // and null returned, so a caller gets a whole object, which it then owns, or nothing.
    if (c && (!c->isCompleteCopyOf(*this) || c->mTangents.length() != mTangents.length() ||
              c->mIndices.length() != mIndices.length())) {
        delete c;
        return nullptr;
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Setters and knots

void ZuImpFitData3d::setFitPoints(const ZuTol& tol, const WyArray<ZuPoint3d>& points,
                                  Zu::KnotParameterization k, int periodic,
                                  const WyArray<int>& indices) {
    // The points and mKnotParam must be in place before setKnots, which computes from both, and
    // the interval must come after it, since its upper end is the last knot. With no knots the
    // interval is 0 to 0.
    mFitTolerance = tol;
    mTangents.setLogicalLength(0);
    mKnotParam = k;
    mStartTangentFlag = 0;
    mEndTangentFlag = 0;
    mIndices = indices;
    mFlags = 0;
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    mControlPoints = points;
    // Just the value 1 makes the data periodic; other nonzero values leave the flag clear.
    if (periodic == 1)
        mFlags = kSplinePeriodic;
    setKnots();
    const int count = mKnots.length();
    mInterval.set(0.0, count > 0 ? mKnots[count - 1] : 0.0);
    notifyModified();
}

void ZuImpFitData3d::setFitPointsAndTangents(const WyArray<ZuPoint3d>& points,
                                             const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                                             const WyArray<int>& indices) {
    // This call empties the tangents and clears both flags, so the tangents have to be assigned
    // after it.
    setFitPoints(tol, points, Zu::kKnotsByChord, 0, indices);
    mTangents = tangents;
    // Exactly two tangents are read as start and end. With another count the array is kept but
    // both flags stay 0, as with one tangent per point, a layout compressFitData recognizes.
    if (mTangents.length() == 2) {
        mStartTangentFlag = isZero(mTangents[0]) ? 0 : 1;
        mEndTangentFlag = isZero(mTangents[1]) ? 0 : 1;
    }
}

void ZuImpFitData3d::setFitPointsAndKnots(const ZuKnotVector& knots,
                                          const WyArray<ZuPoint3d>& points, const ZuTol& tol,
                                          const WyArray<int>& indices) {
    mKnots = knots;
    mControlPoints = points;
    mFitTolerance = tol;
    // From here on setKnots does not recompute, so the caller's knots survive later edits of the
    // points.
    mKnotParam = Zu::kKnotsAsGiven;
    mIndices = indices;
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    mFlags = 0;
    notifyModified();
}

// Needs one knot per fit point; on a different count or a failed reservation it returns false with
// the old knots intact. mKnotParam is not changed, so under a computing rule the next setKnots
// replaces these values.
bool ZuImpFitData3d::setKnotArray(const WyArray<double>& knots) {
    const int n = knots.length();
    if (n != mControlPoints.length() || !zuiReserve(mKnots, n))
        return false;
    mKnots.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        mKnots[i] = knots[i];
    return true;
}

// Rebuilds the knots as a running sum over the points, starting at 0. For (0,0,0), (3,4,0),
// (3,4,12) the chord rule gives 0, 5, 17, the square root rule 0, 2.236, 5.700 and the uniform
// rule 0, 1, 2. Given knots are left untouched. It returns 0 only if room cannot be reserved, and
// then the old knots remain.
int ZuImpFitData3d::setKnots() {
    if (mKnotParam != Zu::kKnotsAsGiven) {
        const int n = mControlPoints.length();
        if (!zuiReserve(mKnots, n))
            return 0;
        mKnots.setLogicalLength(n);
        double s = 0.0;
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                const double d = mControlPoints[i].distanceTo(mControlPoints[i - 1]);
                switch (mKnotParam) {
                case Zu::kKnotsByChord:
                    s += d;
                    break;
                case Zu::kKnotsBySqrtChord:
                    s += std::sqrt(d);
                    break;
                case Zu::kKnotsUniform:
                    s += 1.0;
                    break;
                default:
                    break; // no rule: every knot stays 0
                }
            }
            mKnots[i] = s;
        }
    }
    notifyModified();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Tangents

void ZuImpFitData3d::setStartTangent(const ZuVector3d& v) {
    if (mStartTangentFlag == 1) {
        if (mTangents.length() > 0)
            mTangents[0] = v;
        if (isZero(v))
            mStartTangentFlag = 0;
        return;
    }
    if (isZero(v))
        return;
    // Inserting at the front keeps an existing end tangent last, where getEndTangent looks for it.
    // The flag is raised only if the array really grew, so it never announces a tangent that was
    // not stored.
    const int before = mTangents.length();
    mTangents.insertAt(0, v);
    if (mTangents.length() > before)
        mStartTangentFlag = 1;
}

void ZuImpFitData3d::setEndTangent(const ZuVector3d& v) {
    if (mEndTangentFlag == 1) {
        const int n = mTangents.length();
        if (n > 0)
            mTangents[n - 1] = v;
        if (isZero(v))
            mEndTangentFlag = 0;
        return;
    }
    if (isZero(v))
        return;
    // A negative result means the append failed, and the flag then stays 0.
    if (mTangents.append(v) >= 0)
        mEndTangentFlag = 1;
}

void ZuImpFitData3d::removeStartTangent() {
    if (mStartTangentFlag != 1)
        return;
    mStartTangentFlag = 0;
    // An end tangent moves down from index 1 to 0 here but is still the last entry, so
    // getEndTangent keeps finding it.
    if (mTangents.length() > 0)
        mTangents.removeAt(0);
}

void ZuImpFitData3d::removeEndTangent() {
    if (mEndTangentFlag != 1)
        return;
    mEndTangentFlag = 0;
    if (mTangents.length() > 0)
        mTangents.setLogicalLength(mTangents.length() - 1);
}

// Returns 0 and leaves v untouched when no end tangent is set. The last entry is read rather than
// index 1, because the end tangent may be the only one.
int ZuImpFitData3d::getEndTangent(ZuVector3d& v) const {
    if (mEndTangentFlag != 1 || mTangents.length() == 0)
        return 0;
    v = mTangents[mTangents.length() - 1];
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Fit points

void ZuImpFitData3d::addFitPointAt(int i, const ZuPoint3d& p) {
    const int n = mControlPoints.length();
    // i equal to the point count is allowed and appends.
    if (i < 0 || i > n)
        return;
    mControlPoints.insertAt(i, p);
    // An unchanged length means the insertion failed; leaving now keeps the indices and knots
    // matched to the points.
    if (mControlPoints.length() == n)
        return;
    // mIndices holds positions of fit points, so entries at or after the insertion move up by one:
    // inserting at 2 turns {0, 2, 5} into {0, 3, 6}.
    for (int j = 0; j < mIndices.length(); ++j)
        if (mIndices[j] >= i)
            ++mIndices[j];
    setKnots();
    mFlags = 0;
    notifyModified();
}

void ZuImpFitData3d::deleteFitPointAt(int i) {
    if (i < 0 || i >= mControlPoints.length())
        return;
    // Entries past the deleted point move down and an entry naming it is dropped: deleting point 2
    // turns {0, 2, 5} into {0, 4}. The walk runs backwards so that removeAt does not shift entries
    // still to be visited.
    for (int j = mIndices.length() - 1; j >= 0; --j) {
        if (mIndices[j] > i)
            --mIndices[j];
        else if (mIndices[j] == i)
            mIndices.removeAt(j);
    }
    mControlPoints.removeAt(i);
    setKnots();
    mFlags = 0;
    notifyModified();
}

// ---------------------------------------------------------------------------------------------
// Queries

int ZuImpFitData3d::findFitPoint(const ZuPoint3d& p, const ZuTol& tol, int& index) const {
    // Set before any return, so a caller sees -1 on every failure, a rejected tolerance included.
    index = -1;
    if (!nmi::usableTol(tol.equalPoint()))
        return 0;
    // The rule of ZuPoint3d::isEqualTo, relative scaling included.
    const int n = mControlPoints.length();
    // With several points in tolerance the lowest index wins, not the nearest point.
    for (int i = 0; i < n; ++i) {
        if (mControlPoints[i].isEqualTo(p, tol)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

// Only the fit points themselves count; a position between two neighbours is reported as not on
// the data.
int ZuImpFitData3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    int index;
    return findFitPoint(p, tol, index);
}

// Gives the knot of the matching fit point as the parameter. If that point has no knot, the result
// is still 1 but param keeps the caller's value.
int ZuImpFitData3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    int index;
    if (!findFitPoint(p, tol, index))
        return 0;
    // Knots kept as given need not be one per point.
    if (index < mKnots.length())
        param = mKnots[index];
    return 1;
}

int ZuImpFitData3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // The exact type is required, so an object of a derived class compares unequal, and the cast
    // below is valid.
    if (other.type(1) != type(1) || typeid(other) != typeid(ZuImpFitData3d))
        return 0;
    const ZuImpFitData3d& o = static_cast<const ZuImpFitData3d&>(other);
    const int n = mControlPoints.length();
    if (n != o.mControlPoints.length())
        return 0;
    // The points are compared with the library tolerance and the fit tolerances exactly; tol
    // applies to the tangents alone.
    for (int i = 0; i < n; ++i)
        if (!mControlPoints[i].isEqualTo(o.mControlPoints[i], ZuContext::gTol))
            return 0;
    if (mFitTolerance.equalPoint() != o.mFitTolerance.equalPoint() ||
        mFitTolerance.equalVector() != o.mFitTolerance.equalVector())
        return 0;
    const int t = mTangents.length();
    if (t != o.mTangents.length())
        return 0;
    for (int i = 0; i < t; ++i)
        if (!mTangents[i].isEqualTo(o.mTangents[i], tol))
            return 0;
    return mStartTangentFlag == o.mStartTangentFlag && mEndTangentFlag == o.mEndTangentFlag &&
                   mKnotParam == o.mKnotParam
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformations

ZuImpEntity3d& ZuImpFitData3d::transformBy(const ZuMatrix3d& m) {
    transformControlPoints(m);
    const ZuTol& g = ZuContext::gTol;
    for (int i = 0; i < mTangents.length(); ++i) {
        ZuVector3d& t = mTangents[i];
        const ZuVector3d mapped = m * t;
        // How a tangent's length changes follows how the knot spacing reacts to scaling, since a
        // tangent is a change of position per unit of parameter.
        switch (mKnotParam) {
        case Zu::kKnotsByChord:
            // Chord spacing grows with the points, so the length stays and only the direction is
            // mapped. Under a scaling by 2, (0,3,0) maps to (0,6,0), is reduced to (0,1,0) and
            // comes back as (0,3,0).
            if (!isZero(t)) {
                const double length = t.length();
                ZuVector3d dir = mapped;
                const double ml = mapped.length();
                if (ml > g.equalVector())
                    dir = mapped / ml;
                t = dir * length;
            }
            break;
        case Zu::kKnotsBySqrtChord:
            // Square root spacing grows by the root of the scale, and so does the tangent. Scaling
            // by 4 takes length 3 to 12; the factor sqrt(3/12) = 0.5 makes it 6, twice the
            // original. The zero test also keeps the division valid.
            if (!isZero(mapped))
                t = mapped * std::sqrt(t.length() / mapped.length());
            else
                t = mapped;
            break;
        case Zu::kKnotsUniform:
        case Zu::kKnotsAsGiven:
            // These spacings do not depend on the distances between points, so the tangent takes
            // the full scale.
            t = mapped;
            break;
        default:
            break;
        }
    }
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpFitData3d::translateBy(const ZuVector3d& v) {
    // Tangents are directions and computed knots depend on differences of points, so a shift
    // changes neither.
    for (int i = 0; i < mControlPoints.length(); ++i)
        mControlPoints[i] += v;
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Closing and compression

ZuImpFitData3d& ZuImpFitData3d::makeClosed() {
    if (mControlPoints.length() < 2)
        return *this;
    // The stricter tolerance sits in the member only while the work is done; it has to be put back
    // before returning.
    const ZuTol saved = mFitTolerance;
    mFitTolerance = clampedTolerance(saved);
    const ZuPoint3d first = mControlPoints[0];
    int n = mControlPoints.length();
    // The first point is appended only if the ends differ, so data that already closes gains no
    // duplicate point.
    if (!first.isEqualTo(mControlPoints[n - 1], mFitTolerance)) {
        if (mKnotParam == Zu::kKnotsAsGiven && mKnots.length() > 0) {
            double polygon = 0.0;
            for (int i = 1; i < n; ++i)
                polygon += mControlPoints[i].distanceTo(mControlPoints[i - 1]);
            const double chord = mControlPoints[n - 1].distanceTo(first);
            const int k = mKnots.length();
            // Given knots are not recomputed, so the closing point needs a knot here, spaced by
            // the average knot growth per unit of polygon length. For points (0,0,0), (3,0,0),
            // (3,4,0) with knots 0, 0.5, 1 the polygon is 7 and the closing chord 5, giving 1 +
            // 5/7 = 1.714.
            mKnots.append(mKnots[k - 1] + chord / polygon * (mKnots[k - 1] - mKnots[0]));
        }
        mControlPoints.append(first);
        n = mControlPoints.length();
    }
    ZuVector3d v;
    if (mStartTangentFlag == 1 && mTangents.length() > 0 && !isZero(mTangents[0])) {
        v = mTangents[0];
    } else {
        // Without a start tangent, the direction across the seam is used, from the point before it
        // to the point after it. For A, B, C closed to A, B, C, A this is B - C. It relies on n
        // being refreshed after the append.
        v = mControlPoints[1] - mControlPoints[n - 2];
        const double length = v.length();
        if (length > ZuContext::gTol.equalVector())
            v /= length;
        setStartTangent(v);
    }
    // Both ends receive the same vector, so the curve has one tangent direction at the seam.
    setEndTangent(v);
    mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
    // Computed knots now take in the closing chord; for given knots this only sends the
    // notification.
    setKnots();
    mFitTolerance = saved;
    return *this;
}

ZuImpFitData3d& ZuImpFitData3d::compressFitData() {
    const ZuTol saved = mFitTolerance;
    mFitTolerance = clampedTolerance(saved);
    const int t = mTangents.length();
    const int n = mControlPoints.length();
    // At least three tangents are required because two may simply be the start and end tangents.
    // One per point, or one fewer on periodic data, means points and tangents must be compressed
    // together or they would lose their pairing.
    if (t >= 3 && (t == n || (ZuImpSplineEnt3d::isPeriodic() && t == n - 1)))
        compressWithTangents(mFitTolerance, t == n - 1);
    else
        ZuImpPolyline3d::compressFitData(mFitTolerance);
    mFitTolerance = saved;
    return *this;
}

// The walk over points with a tangent each. Periodic data has no tangent at its last point,
// which is then compared by position alone, and keeps one tangent fewer than points.
void ZuImpFitData3d::compressWithTangents(const ZuTol& tol, bool periodic) {
    const int n = mControlPoints.length();
    const double eps = tol.equalPoint();
    ZuPoint3d* v = mControlPoints.asArrayPtr();
    ZuVector3d* d = mTangents.asArrayPtr();
    // Position and tangent must both agree, so coincident points with different tangents are kept.
    // Squared lengths avoid a square root.
    auto same = [&](int j, int ref, bool withTangent) {
        return (v[j] - v[ref]).lengthSqrd() <= eps * eps &&
               (!withTangent || d[j].isEqualTo(d[ref], tol));
    };
    int ref = 0;
    // Each point is compared with the last one kept, not with its neighbour, so small steps cannot
    // add up unnoticed: with tolerance 0.1 and x at 0, 0.06, 0.12 and 5, 0.06 is dropped but 0.12
    // stays. Writing in place works because ref never passes j. The last point is left for the
    // step below.
    for (int j = 1; j < n - 1; ++j) {
        if (same(j, ref, true))
            continue;
        ++ref;
        v[ref] = v[j];
        d[ref] = d[j];
    }
    int kept;
    int tangentsKept;
    if (n > 1) {
        const int last = n - 1;
        if (same(last, ref, !periodic)) {
            // The last point replaces the kept one it matches, so the end of the curve does not
            // move.
            v[ref] = v[last];
            if (!periodic)
                d[ref] = d[last];
            kept = ref + 1;
            // ref is one less than kept, which keeps periodic data at one tangent fewer than
            // points. Points A, B, B, C leave 3 points with 2 tangents, or 3 when not periodic.
            tangentsKept = periodic ? ref : kept;
        } else {
            ++ref;
            v[ref] = v[last];
            if (!periodic)
                d[ref] = d[last];
            kept = ref + 1;
            tangentsKept = periodic ? ref : kept;
        }
    } else {
        kept = n;
        tangentsKept = mTangents.length();
    }
    mControlPoints.setLogicalLength(kept);
    mTangents.setLogicalLength(tangentsKept);
    // Must follow the shortening, as computed knots are sized and summed from the remaining
    // points.
    setKnots();
    mFlags = 0;
    notifyModified();
}
