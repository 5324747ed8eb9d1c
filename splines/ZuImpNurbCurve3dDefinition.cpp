// The NURBS curve's definition data in its three knot formats, the interval, local linearity,
// and the clamped form of an unclamped long definition.

#include <cmath>

#include "ZuImpFitData3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuInterval.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuNurbCurveUtil.h"

namespace {

enum class KnotFormat { kNone, kPeriodic, kPeriodicRepeated, kLong };

// The format the counts give, in the order of the tests; kNone when the data cannot make a
// curve: a negative degree, too few points for the degree, knots that are not finite and
// non-decreasing, a periodic knot range that is not positive, or weights that are not all
// positive numbers.
KnotFormat formatOf(int p, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                    const WyArray<double>* weights) {
    const int n = points.length();
    const int k = knots.length();
    if (p < 0 || n < 1)
        return KnotFormat::kNone;
    for (int i = 0; i < k; ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return KnotFormat::kNone;
    if (weights && weights->length() == n)
        for (int i = 0; i < n; ++i)
            if (!((*weights)[i] > 0.0) || !std::isfinite((*weights)[i]))
                return KnotFormat::kNone;
    KnotFormat f = KnotFormat::kNone;
    int stored = n;
    if (n == k - 1) {
        f = KnotFormat::kPeriodic;
    } else if (n == k) {
        f = KnotFormat::kPeriodicRepeated;
        stored = n - 1;
    } else if (n + p + 1 == k) {
        return n >= p + 1 ? KnotFormat::kLong : KnotFormat::kNone;
    }
    if (f == KnotFormat::kNone || stored < 1 || stored < p || !(knots[k - 1] > knots[0]))
        return KnotFormat::kNone;
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Definition data

void ZuImpNurbCurve3d::getDefinitionData(int& degree, int& rational, int& periodic,
                                         ZuKnotVector& knots, WyArray<ZuPoint3d>& points,
                                         WyArray<double>& weights) const {
    degree = mDegree;
    rational = (mFlags & kSplineRational) ? 1 : 0;
    periodic = (mFlags & kSplinePeriodic) ? 1 : 0;
    knots = mKnots;
    points = mControlPoints;
    weights = mWeights;
    if (rational && points.length() == mControlPoints.length())
        for (int i = 0; i < points.length() && i < mWeights.length(); ++i)
            points[i] /= mWeights[i];
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setDefinitionData(int p, const ZuKnotVector& knots,
                                                      const WyArray<ZuPoint3d>& points,
                                                      const WyArray<double>* weights, int) {
    const KnotFormat format = formatOf(p, knots, points, weights);
    if (format == KnotFormat::kNone)
        return *this;
    const int n = points.length();
    const int k = knots.length();
    const bool rational = weights && weights->length() == n;
    const int stored = format == KnotFormat::kPeriodicRepeated ? n - 1 : n;
    // Room for everything first, so that a refused block leaves the curve as it was; the
    // clamped form of a long definition pads both ends and inserts up to 2 p knots.
    const int pad =
        format == KnotFormat::kLong && !zuiIsClampedKnotVector(p, knots) ? 4 * p + 2 : 0;
    if (!zuiReserve(mKnots, k + pad) || !zuiReserve(mControlPoints, stored + pad) ||
        (rational && !zuiReserve(mWeights, stored + pad)))
        return *this;
    WyArray<ZuPoint3d> weighted(points);
    if (weighted.length() != n)
        return *this;
    if (rational)
        for (int i = 0; i < n; ++i)
            weighted[i] *= (*weights)[i];

    if (mFitData) {
        delete mFitData;
        mFitData = nullptr;
        freeCurrentStorage();
        notifyModified();
    }
    freeCurrentStorage();
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
    mEvalMode = 0;
    mDegree = p;
    mFlags = rational ? static_cast<std::uint16_t>(kSplineRational) : std::uint16_t(0);

    if (format != KnotFormat::kLong || pad == 0) {
        mKnots = knots;
        mControlPoints = weighted;
        mControlPoints.setLogicalLength(stored);
        if (rational) {
            mWeights = *weights;
            mWeights.setLogicalLength(stored);
        } else {
            mWeights.setLogicalLength(0);
        }
        if (format != KnotFormat::kLong)
            mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
    } else {
        clearDefinition();
        setFromUnclampedLongFormat(p, knots, weighted, rational ? weights : nullptr);
        mFlags = static_cast<std::uint16_t>(mFlags & ~kSplinePeriodic);
    }
    setNaturalInterval();
    // Points on the curve hold span storages of their own, sized for the old definition.
    notifyModified();
    return *this;
}

void ZuImpNurbCurve3d::setFromUnclampedLongFormat(int p, const ZuKnotVector& knots,
                                                  const WyArray<ZuPoint3d>& points,
                                                  const WyArray<double>* weights) {
    const int nk = knots.length();
    const int np = points.length();
    const bool rational = weights != nullptr;
    mFlags = rational ? static_cast<std::uint16_t>(kSplineRational) : std::uint16_t(0);
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
    mDegree = p;
    mEvalMode = 0;
    freeCurrentStorage();
    if (nk < 2 || np < 1 || nk != np + p + 1)
        return;
    const int pad = p + 1;
    if (!zuiReserve(mKnots, nk + 2 * pad + 2 * p) ||
        !zuiReserve(mControlPoints, np + 2 * pad + 2 * p) ||
        (rational && !zuiReserve(mWeights, np + 2 * pad + 2 * p)))
        return;
    mKnots.setTolerance(knots.tolerance());
    // Padding makes the ends of the given domain interior knots, where insertion can cut the
    // curve; the padded points take no part in the curve over that domain.
    for (int i = 0; i < pad; ++i)
        mKnots.append(knots[0] - 1.0);
    for (int i = 0; i < nk; ++i)
        mKnots.append(knots[i]);
    for (int i = 0; i < pad; ++i)
        mKnots.append(knots[nk - 1] + 1.0);
    for (int i = 0; i < pad; ++i)
        mControlPoints.append(ZuPoint3d(0.0, 0.0, 0.0));
    for (int i = 0; i < np; ++i)
        mControlPoints.append(points[i]);
    for (int i = 0; i < pad; ++i)
        mControlPoints.append(ZuPoint3d(0.0, 0.0, 0.0));
    if (rational) {
        for (int i = 0; i < pad; ++i)
            mWeights.append(1.0);
        for (int i = 0; i < np; ++i)
            mWeights.append((*weights)[i]);
        for (int i = 0; i < pad; ++i)
            mWeights.append(1.0);
    }
    // The insertions work on the padded curve: fit data rebuilt from it would describe the
    // padding. The curve's fit data describes the clamped result as it did the input.
    ZuImpFitData3d* fit = mFitData;
    mFitData = nullptr;
    int before = mKnots.length();
    insertKnot(knots[p], p);
    const int a1 = mKnots.length() - before;
    before = mKnots.length();
    insertKnot(knots[nk - p - 1], p);
    const int a2 = mKnots.length() - before;
    mFitData = fit;

    const int tail = p + a2 + 1;
    const int head = p + a1 + 1;
    mKnots.setLogicalLength(mKnots.length() - tail);
    mKnots.removeSubVector(0, head - 1);
    mControlPoints.setLogicalLength(mControlPoints.length() - tail);
    mControlPoints.removeSubArray(0, head - 1);
    if (rational) {
        mWeights.setLogicalLength(mWeights.length() - tail);
        mWeights.removeSubArray(0, head - 1);
    }
    freeCurrentStorage();
    setNaturalInterval();
}

// ---------------------------------------------------------------------------------------------
// Interval

ZuImpCurve3d& ZuImpNurbCurve3d::setInterval(const ZuImpInterval& interval, int notify) {
    const ZuImpInterval given(interval); // interval may be this curve's own record
    if (mFlags & kSplinePeriodic) {
        const double t = given.tolerance();
        const bool spansDomain = given.isBoundedBelow() && given.isBoundedAbove() &&
                                 std::fabs(given.lowerBound() - startDomain()) <= t &&
                                 std::fabs(given.upperBound() - endDomain()) <= t;
        if (!spansDomain)
            setPeriodicity(kNonPeriodicForm);
    }
    mInterval = given;
    if (notify)
        notifySetInterval();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Local linearity

int ZuImpNurbCurve3d::isLocallyLinear(double t, ZuInterval& span, ZuImpLinearEnt3d& line,
                                      const ZuTol& tol) const {
    if (!hasUsableDefinition() || !nmi::usableTol(tol.equalPoint()) ||
        !nmi::usableTol(tol.equalVector()))
        return 0;
    const int k = mDegree + 1;
    const int n = mControlPoints.length();
    int i;
    int b;
    if (mFlags & kSplinePeriodic) {
        i = mKnots.getInterval(1, bringParamToBounds(t), span);
        b = i - k + 1;
        if (b < 0)
            b += n;
    } else {
        // Off the domain ends, as evaluation chooses its span: at the end the search alone
        // would name a span without control points.
        i = mKnots.getInterval(k, intervalParam(t), span);
        b = i - k + 1;
    }
    if (i < 0 || b < 0 || i >= n)
        return 0;
    // The line of a rational curve is drawn through its Cartesian points, which are the ones
    // the curve follows.
    const ZuPoint3d first = controlPointAt(b);
    const ZuPoint3d last = controlPointAt(i);
    if (first.isEqualTo(last, tol))
        return 0;
    line.set(first, last - first, 0, 0);
    if (b > i) {
        for (int j = b + 1; j < n; ++j)
            if (!line.isOn(controlPointAt(j), tol))
                return 0;
        for (int j = 0; j < i; ++j)
            if (!line.isOn(controlPointAt(j), tol))
                return 0;
    } else {
        for (int j = b + 1; j < i; ++j)
            if (!line.isOn(controlPointAt(j), tol))
                return 0;
    }
    return 1;
}
