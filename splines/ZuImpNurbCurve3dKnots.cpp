// Knot insertion, removal and degree elevation of NURBS curves.

#include <cmath>

#include "ZuImpNurbCurve3d.h"
#include "ZuInterval.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuEvalDataNurbCrv.h"

namespace {

// Stands in for the new control values until the insertion computes them.
const double kPlaceholder = -133.0;

} // namespace

ZuImpNurbCurve3d& ZuImpNurbCurve3d::insertKnot(double t, int count) {
    if (count <= 0 || !std::isfinite(t) || !hasUsableDefinition())
        return *this;
    const double tol = mKnots.tolerance();
    if (mFlags & kSplinePeriodic) {
        t = bringParamToBounds(t);
        const double last = mKnots[mKnots.length() - 1];
        if (t > last || std::fabs(t - last) < tol)
            t = mKnots[0];
    } else if (!(t >= startDomain() - tol && t <= endDomain() + tol)) {
        // Outside the domain the insertion would unsort the knots.
        return *this;
    }
    const int order = mDegree + 1;
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    int i = 0;
    int m = 0;
    auto locate = [&]() {
        const bool periodic = (mFlags & kSplinePeriodic) != 0;
        i = mKnots.getInterval(periodic ? 1 : order, t, span);
        m = 0;
        if (i < 0)
            return;
        if (std::fabs(t - mKnots[i]) <= tol)
            m = mKnots.multiplicityAt(i);
        else if (i + 1 < mKnots.length() && std::fabs(t - mKnots[i + 1]) <= tol)
            m = mKnots.multiplicityAt(i + 1);
    };
    locate();
    if (i < 0 || m >= order)
        return *this;
    if (m + count >= order) {
        if (mFlags & kSplinePeriodic) {
            if (!setPeriodicity(kNonPeriodicForm))
                return *this;
            // The span and multiplicity belong to the knots of the new form.
            locate();
            if (i < 0 || m >= order)
                return *this;
        }
        if (m + count > order)
            count = order - m;
    }
    bool complete = false;
    if (count == order) {
        count = order - 1;
        complete = true;
    }
    const int n = mControlPoints.length();
    // An open curve's span must have its control points (an end knot below full multiplicity
    // names a span past them).
    if (!(mFlags & kSplinePeriodic) && i > n - 1)
        return *this;
    const bool rational = (mFlags & kSplineRational) != 0;
    const int added = count + (complete ? 1 : 0);
    // Insertions come in runs (refinement, trimming, splitting): growing by half again each
    // time the room runs out keeps a run of them linear in the number of points.
    auto room = [](auto& a, int needed) {
        return a.physicalLength() >= needed || zuiReserve(a, needed + needed / 2) ||
               zuiReserve(a, needed);
    };
    if (!room(mControlPoints, n + added) || !room(mKnots, mKnots.length() + added) ||
        (rational && !room(mWeights, n + added)))
        return *this;
    if (!mEvalData || !fits(*mEvalData))
        setCurrentStorage();
    if (!mEvalData || !mEvalData->valid())
        return *this;
    if (count > 0) {
        const ZuPoint3d placeholder(kPlaceholder, kPlaceholder, kPlaceholder);
        for (int c = 0; c < count; ++c) {
            mControlPoints.insertAt(i + 1, placeholder);
            if (rational)
                mWeights.insertAt(i + 1, kPlaceholder);
        }
        mEvalData->insertKnotInSpan(mKnots.asArrayPtr(), mControlPoints.asArrayPtr(),
                                    rational ? mWeights.asArrayPtr() : nullptr, i - mDegree, count,
                                    t, mKnots.length() - 1);
        mKnots.insertAt(i + 1, t, count);
    }
    if (complete) {
        // Full multiplicity: the two pieces share control point i.
        mControlPoints.insertAt(i + 1, ZuPoint3d(mControlPoints[i]));
        if (rational)
            mWeights.insertAt(i + 1, mWeights[i]);
        mKnots.insertAt(i + 1, t, 1);
    }
    mEvalData->setSpanIndex(-1);
    if (mFitData)
        buildFitData(Zu::kKnotsAsGiven);
    return *this;
}

void ZuImpNurbCurve3d::unloadSpan() const {
    if (mEvalData)
        mEvalData->setSpanIndex(-1);
    // The spans' knots move.
    dropSpanSamples();
}

void ZuImpNurbCurve3d::removeControlPoint(int i) {
    if (i < 0 || i >= mControlPoints.length())
        return;
    mControlPoints.removeAt(i);
    if ((mFlags & kSplineRational) && i < mWeights.length())
        mWeights.removeAt(i);
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::addKnot(double t, int multiplicity) {
    if ((mFlags & kSplinePeriodic) || !hasUsableDefinition() || !std::isfinite(t))
        return *this;
    const double tol = mKnots.tolerance();
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    const int i = mKnots.getInterval(mDegree + 1, t, span);
    if (i < 0)
        return *this;
    int d = 0;
    if (std::fabs(t - mKnots[i]) <= tol)
        d = mKnots.multiplicityAt(i);
    else if (i + 1 < mKnots.length() && std::fabs(t - mKnots[i + 1]) <= tol)
        d = mKnots.multiplicityAt(i + 1);
    if (d < multiplicity)
        insertKnot(t, multiplicity - d);
    return *this;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::removeKnot(double t, const ZuTol& tol) {
    if ((mFlags & kSplinePeriodic) || mKnots.length() == 0 || !std::isfinite(t) ||
        !nmi::usableTol(tol.equalPoint()) || !hasUsableDefinition())
        return *this;
    const double kt = mKnots.tolerance();
    // At an end of the domain the two sides always meet: removing a copy there would unclamp
    // the end and move the curve.
    if (!(t > startDomain() + kt && t < endDomain() - kt) || mKnots.multiplicityAt(t) == 0)
        return *this;
    const int p = mDegree;
    const int order = p + 1;
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    int i = mKnots.getInterval(order, t + kt, span); // the last copy of t
    if (i < 0 || !(std::fabs(mKnots[i] - t) < kt))
        return *this;
    int m = mKnots.multiplicityAt(i);
    const int count = mKnots.length();
    const bool clamped = count >= 2 * order && mKnots.multiplicityAt(0) >= order &&
                         mKnots.multiplicityAt(count - 1) >= order;
    // Past the order each further copy carries a basis function that vanishes everywhere, and
    // its control point with it.
    for (; m > order && i - p - 1 >= 0; --m) {
        mKnots.removeAt(i);
        removeControlPoint(i - p - 1);
        --i;
    }
    unloadSpan();
    bool removed = false;
    if (m == order && i - p >= 0) {
        WyArray<ZuVector3d> none;
        const ZuPoint3d left = evalPointOnLeft(t, 0, none);
        const ZuPoint3d right = evalPointOnRight(t, 0, none);
        if (left.isEqualTo(right, tol)) {
            mKnots.removeAt(i);
            removeControlPoint(i - p);
            --i;
            removed = true;
        }
    }
    if (clamped && removed) {
        const int k = mKnots.length();
        if (i >= k - order)
            for (int j = k - order; j <= k - 2; ++j)
                mKnots[j] = mKnots[k - 1];
        if (i < order)
            for (int j = 1; j <= order - 1 && j < k; ++j)
                mKnots[j] = mKnots[0];
    }
    unloadSpan();
    return *this;
}

int ZuImpNurbCurve3d::removeKnotAtValue(double t) {
    if ((mFlags & kSplinePeriodic) || mKnots.length() == 0 || !std::isfinite(t) || mDegree < 1 ||
        !hasUsableDefinition() || mKnots.multiplicityAt(t) == 0)
        return 0;
    const double kt = mKnots.tolerance();
    // The copies of an end knot carry no control points of their own to remove.
    if (!(t > startDomain() + kt && t < endDomain() - kt))
        return 0;
    for (int j = mKnots.length() - 1; j >= 0; --j) {
        if (std::fabs(mKnots[j] - t) < kt) {
            mKnots.removeAt(j);
            removeControlPoint(j - mDegree + 1);
        }
    }
    unloadSpan();
    return 1;
}

// Span by span: each span's polynomial, taken to the power basis about the span's middle, is
// the same polynomial of the higher degree with zero leading coefficients, and its control
// points on the new knots follow from the power basis. A span contributes the control points
// that no earlier span gave.
ZuImpNurbCurve3d& ZuImpNurbCurve3d::elevateDegree(int by) {
    if (by <= 0 || !hasUsableDefinition() || !(mKnots.tolerance() > 0.0))
        return *this;
    if ((mFlags & kSplinePeriodic) && !setPeriodicity(kNonPeriodicForm))
        return *this;
    if ((mFlags & kSplinePeriodic) || !hasUsableDefinition())
        return *this;
    const int p = mDegree;
    const int order = p + 1;
    const int count = mKnots.length();
    // The walk below starts past a clamped run of exactly the order's length and steps from
    // run to run; a longer run would take it before the first span or round in circles.
    if (mKnots.multiplicityAt(0) != order || mKnots.multiplicityAt(count - 1) != order)
        return *this;
    for (int i = 0; i < count;) {
        const int m = mKnots.multiplicityAt(i);
        if (m < 1 || m > order)
            return *this;
        i += m;
    }
    if (by > (1 << 20) - order)
        return *this;
    const bool rational = (mFlags & kSplineRational) != 0;
    const int dim = rational ? 4 : 3;
    const int newP = p + by;
    const int newOrder = newP + 1;
    ZuKnotVector knots(by, mKnots);
    const int k = knots.length();
    const int n = k - newOrder;
    if (n < newOrder || k != count + by * (mKnots.numIntervals() + 1))
        return *this;
    ZuEvalDataNurbCrv oldSpan(dim, order, 0, rational ? 1 : 0);
    ZuEvalDataNurbCrv newSpan(dim, newOrder, 0, rational ? 1 : 0);
    WyArray<ZuPoint3d> points;
    WyArray<double> weights;
    WyArray<double> values;
    if (!oldSpan.valid() || !newSpan.valid() || !zuiReserve(points, n) ||
        !zuiReserve(values, dim * newOrder) || (rational && !zuiReserve(weights, n)) ||
        !zuiReserve(mKnots, k) || !zuiReserve(mControlPoints, n) ||
        (rational && !zuiReserve(mWeights, n)))
        return *this;
    points.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        points[i] = ZuPoint3d::kOrigin;
    if (rational) {
        weights.setLogicalLength(n);
        for (int i = 0; i < n; ++i)
            weights[i] = 1.0;
    }
    values.setLogicalLength(dim * newOrder);
    const double* u = knots.asArrayPtr();
    int e = newOrder;
    int d = 0;
    int f = 0;
    for (int steps = 0; f < n; ++steps) {
        if (steps > k || e < 1 || e >= k)
            return *this;
        const int g = knots.multiplicityAt(e - 1);
        d += g;
        if (d < newOrder && e < n) {
            e += knots.multiplicityAt(e);
            continue;
        }
        if (d > newOrder) {
            e -= g;
            d -= g;
        }
        const int s = e - 1; // the span (u[s], u[s + 1])
        if (d < 1 || s - d + 1 != f || s < newP || s > n - 1)
            return *this;
        const double mid = 0.5 * (u[s] + u[s + 1]);
        setCurrentData(mid, oldSpan);
        if (oldSpan.spanIndex() < 0)
            return *this;
        oldSpan.convertToPowerBasis(mid);
        newSpan.loadSpan(points.asArrayPtr(), newOrder, u, k - 1,
                         rational ? weights.asArrayPtr() : nullptr, n, s - newP);
        newSpan.copyCoefficients(newP, p, oldSpan, dim - 1);
        newSpan.convertFromPowerBasis(mid);
        newSpan.getSpanPoints(values.asArrayPtr(), newOrder - d, 0, dim - 1);
        for (int c = 0; c < d; ++c) {
            const double* v = values.asArrayPtr() + c * dim;
            points[f + c].set(v[0], v[1], v[2]);
            if (rational)
                weights[f + c] = v[3];
        }
        f += d;
        d = 0;
        e += knots.multiplicityAt(e);
    }
    freeCurrentStorage();
    mDegree = newP;
    mKnots = knots;
    mControlPoints = points;
    if (rational)
        mWeights = weights;
    notifyModified();
    return *this;
}
