// NURBS evaluation: the shared span storage, bringing a parameter into the domain, and the
// evaluation paths (de Boor, power basis, basis sum, forward differences, points on curves).

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "ZuImpNurbCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "splines/ZuEvalDataNurbCrv.h"

// Results pass between the kernel and the records here as separate doubles; packing their
// copies into vector loads would read them back wider than they were stored, which stalls the
// store-to-load forwarding on every evaluation.
#pragma GCC optimize("no-tree-vectorize")

namespace {

// Beyond this many periods a parameter is shifted in one step instead of period by period.
const double kPeriodLoopLimit = 64.0;

} // namespace

// ---------------------------------------------------------------------------------------------
// Storage

namespace {

// Inside the domain (k[lo] <= b < k[hi]) the span is the last knot at or below b, which the
// search of getInterval finds too; found here without branches, which random parameters would
// mispredict at every step. The search covers [base, base + length - 1], k[base] <= b.
inline int lastKnotAtOrBelow(const double* k, int base, int length, double b) {
    while (length > 1) {
        const int half = length / 2;
        base = k[base + half] <= b ? base + half : base;
        length -= half;
    }
    return base;
}

// The same for sorted knots, starting from the guess that places b by its share of the domain:
// exact for even knots, and otherwise it narrows the search to one side of the guess. The
// division depends on the knots alone and runs ahead of the parameter's arrival.
inline int lastSortedKnotAtOrBelow(const double* k, int lo, int hi, double b) {
    const double share = (b - k[lo]) * ((hi - lo) / (k[hi] - k[lo]));
    if (!(share < hi - lo))
        return lastKnotAtOrBelow(k, lo, hi - lo + 1, b);
    const int g = lo + static_cast<int>(share);
    if (k[g] > b)
        return lastKnotAtOrBelow(k, lo, g - lo, b);
    if (b < k[g + 1])
        return g;
    return lastKnotAtOrBelow(k, g + 1, hi - g, b);
}

bool nonDecreasing(const double* k, int count) {
    bool sorted = true;
    for (int i = 1; i < count; ++i)
        sorted &= k[i - 1] <= k[i];
    return sorted;
}

// The signature a storage for this definition carries.
inline int storageSignature(int degree, std::uint16_t flags) {
    const int rational = (flags & ZuImpSplineEnt3d::kSplineRational) ? 1 : 0;
    return ZuEvalDataNurbCrv::signatureOf(rational ? 4 : 3, degree + 1,
                                          (flags & ZuImpSplineEnt3d::kSplinePeriodic) ? 1 : 0,
                                          rational);
}

} // namespace

bool ZuImpNurbCurve3d::fits(const ZuEvalDataNurbCrv& storage) const {
    return storage.signature() == storageSignature(mDegree, mFlags);
}

void ZuImpNurbCurve3d::setCurrentStorage() const {
    delete mEvalData;
    const int rational = (mFlags & kSplineRational) ? 1 : 0;
    mEvalData = new ZuEvalDataNurbCrv(rational ? 4 : 3, mDegree + 1,
                                      (mFlags & kSplinePeriodic) ? 1 : 0, rational);
}

void ZuImpNurbCurve3d::resetCurrentStorage() const {
    setCurrentStorage();
}

void ZuImpNurbCurve3d::freeCurrentStorage() const {
    delete mEvalData;
    mEvalData = nullptr;
}

void ZuImpNurbCurve3d::setCurrentData(double t) const {
    if (!mEvalData || !fits(*mEvalData))
        setCurrentStorage();
    if (mEvalData)
        setCurrentData(t, *mEvalData);
}

void ZuImpNurbCurve3d::setCurrentData(double t, ZuEvalDataNurbCrv& storage) const {
    storage.setSpanIndex(-1);
    if (!hasUsableDefinition() || !fits(storage))
        return;
    const bool periodic = (mFlags & kSplinePeriodic) != 0;
    const double b = periodic ? bringParamToBounds(t) : t;
    const int n = mControlPoints.length();
    const int order = periodic ? 1 : mDegree + 1;
    const double* k = mKnots.asArrayPtr();
    const int lo = order - 1;
    const int hi = mKnots.length() - order;
    int i;
    if (k[lo] <= b && b < k[hi]) {
        // A knot set out of order by index has no spans to speak of; there the guess could
        // land elsewhere than the plain search, so only sorted knots take it.
        const int count = mKnots.length();
        int sorted = storage.knotsSorted(k, count);
        if (sorted < 0) {
            sorted = nonDecreasing(k, count) ? 1 : 0;
            storage.setKnotsSorted(k, count, sorted);
        }
        i = sorted ? lastSortedKnotAtOrBelow(k, lo, hi, b)
                   : lastKnotAtOrBelow(k, lo, hi - lo + 1, b);
        storage.setSpanBounds(k[i], k[i + 1]);
    } else {
        i = mKnots.getInterval(order, b, storage.spanInterval());
    }
    if (i < 0)
        return;
    if (!periodic && i > n - 1) {
        // At or past the end of the domain (or a NaN): the last span that has control points.
        i = n - 1;
        while (i > mDegree && mKnots[i] == mKnots[i + 1])
            --i;
        ZuImpInterval::impInterval(storage.spanInterval())->set(mKnots[i], mKnots[i + 1]);
    }
    storage.setSpanIndex(i);
    storage.loadSpan(mControlPoints.asArrayPtr(), mDegree + 1, mKnots.asArrayPtr(),
                     mKnots.length() - 1,
                     (mFlags & kSplineRational) ? mWeights.asArrayPtr() : nullptr, n, i - mDegree);
}

void ZuImpNurbCurve3d::setCurrentDataLeft(double t, ZuEvalDataNurbCrv& storage) const {
    storage.setSpanIndex(-1);
    if (!hasUsableDefinition() || !fits(storage))
        return;
    const double b = bringParamToBounds(t);
    const bool periodic = (mFlags & kSplinePeriodic) != 0;
    const int n = mControlPoints.length();
    int i = mKnots.getInterval(periodic ? 1 : mDegree + 1, b, storage.spanInterval());
    if (i < 0)
        return;
    if (!periodic && i > n - 1)
        i = n - 1;
    if (std::fabs(mKnots[i] - b) < mKnots.tolerance()) {
        const int m = mKnots.multiplicityAt(i);
        // The span that ends at the knot; an open curve has none before its domain.
        if (i - m >= (periodic ? 0 : mDegree))
            i -= m;
    }
    ZuImpInterval::impInterval(storage.spanInterval())->set(mKnots[i], mKnots[i + 1]);
    storage.setSpanIndex(i);
    storage.loadSpan(mControlPoints.asArrayPtr(), mDegree + 1, mKnots.asArrayPtr(),
                     mKnots.length() - 1,
                     (mFlags & kSplineRational) ? mWeights.asArrayPtr() : nullptr, n, i - mDegree);
}

ZuEvalDataNurbCrv* ZuImpNurbCurve3d::spanStorage(double c, bool needsControlRow) const {
    ZuEvalDataNurbCrv* s = mEvalData;
    if (!s || !fits(*s)) {
        setCurrentStorage();
        s = mEvalData;
        if (!s || !s->valid())
            return nullptr;
        setCurrentData(c, *s);
    } else if (s->spanIndex() < 0 || !(c >= s->spanLower()) || c >= s->spanUpper() ||
               (needsControlRow && !s->controlRowValid())) {
        setCurrentData(c, *s);
    }
    return s->spanIndex() >= 0 ? s : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Parameters

double ZuImpNurbCurve3d::bringParamToBounds(double t) const {
    if (!(mFlags & kSplinePeriodic))
        return t;
    const double period = endParam() - startParam();
    // Only a finite parameter and a positive period can be brought into the domain.
    if (!std::isfinite(t) || !(period > 0.0) || !std::isfinite(period))
        return t;
    const double s = startDomain();
    const double e = endDomain();
    const double above = e + std::fabs(e) * 5 * DBL_EPSILON;
    const double below = s - std::fabs(s) * 5 * DBL_EPSILON;
    // Far away the remainder is taken at once (exactly, by fmod): subtracting one period at a
    // time would take as many steps as periods, or never end where t - period == t.
    if ((t > above && (t - e) / period > kPeriodLoopLimit) ||
        (t < below && (s - t) / period > kPeriodLoopLimit))
        t = s + std::fmod(t - s, period);
    while (t > above)
        t -= period;
    while (t < below)
        t += period;
    return t;
}

namespace {

// The knot indices of the domain ends, as intervalParam takes them: the whole knot range for a
// periodic curve (or no degree), otherwise knots degree and count - degree - 1, kept in range.
inline void domainIndices(int count, int degree, bool periodic, int& loIndex, int& hiIndex) {
    const int k = degree + 1;
    const bool whole = periodic || k < 1;
    loIndex = whole ? 0 : (k - 1 < count ? k - 1 : count - 1);
    hiIndex = whole ? count - 1 : (count - k >= 0 ? count - k : 0);
}

// Whether intervalParam leaves t as it is: t inside the domain, or no knots.
inline bool insideDomain(const ZuKnotVector& knots, int degree, bool periodic, double t) {
    const int count = knots.length();
    if (count == 0)
        return true;
    int loIndex, hiIndex;
    domainIndices(count, degree, periodic, loIndex, hiIndex);
    const double* k = knots.asArrayPtr();
    return k[loIndex] <= t && t < k[hiIndex];
}

} // namespace

double ZuImpNurbCurve3d::intervalParam(double t) const {
    const int count = mKnots.length();
    if (count == 0)
        return t;
    int loIndex, hiIndex;
    domainIndices(count, mDegree, (mFlags & kSplinePeriodic) != 0, loIndex, hiIndex);
    const double lo = mKnots[loIndex];
    const double hi = mKnots[hiIndex];
    double d = 0.5 * (hi - lo);
    if (d > 1e-8)
        d = 1e-8;
    if (t < lo) {
        const double x = lo + d;
        if (x != lo)
            return x;
        for (int j = loIndex + 1; j < count; ++j)
            if (mKnots[j] != lo)
                return 0.5 * (lo + mKnots[j]);
        return lo;
    }
    if (t >= hi) {
        const double x = hi - d;
        if (x != hi)
            return x;
        for (int j = hiIndex - 1; j >= 0; --j)
            if (mKnots[j] != hi)
                return 0.5 * (hi + mKnots[j]);
        return hi;
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Evaluation paths

ZuPoint3d ZuImpNurbCurve3d::evalPoint(double t) const {
    return evalPoint(t, nullptr);
}

ZuPoint3d ZuImpNurbCurve3d::evalPoint(double t, double* weight) const {
    // One result object on every path, so that the schemes write into the caller's slot.
    ZuPoint3d p = ZuPoint3d::kOrigin;
    const double b = (mFlags & kSplinePeriodic) ? bringParamToBounds(t) : t;
    if (mEvalMode == 0) {
        ZuEvalDataNurbCrv* s = mEvalData;
        // A loaded span lies inside the domain, so a parameter in it needs no nudge: the common
        // case of many evaluations in one span goes straight to the scheme.
        if (!(s && s->holds(b) && s->controlRowValid() &&
              s->signature() == storageSignature(mDegree, mFlags))) {
            s = nullptr;
            if (insideDomain(mKnots, mDegree, (mFlags & kSplinePeriodic) != 0, b) ||
                intervalParam(b) == b) {
                s = spanStorage(b, true);
                if (!s) {
                    if (weight)
                        *weight = 1.0;
                    return p;
                }
            }
        }
        if (s) {
            s->deBoorPoint(b, p, weight);
            return p;
        }
    }
    const ZuPoint3d q = evalPntDerivInPowerBasis(b, 0, nullptr, weight);
    p.set(q.x, q.y, q.z); // by coordinates: see the note at the top
    return p;
}

ZuPoint3d ZuImpNurbCurve3d::evalPntDerivInPowerBasis(double t, int n, ZuVector3d* derivs,
                                                     double* weight) const {
    if (n < 0)
        n = 0;
    if (n > 3)
        n = 3;
    ZuPoint3d p = ZuPoint3d::kOrigin;
    const double b = (mFlags & kSplinePeriodic) ? bringParamToBounds(t) : t;
    ZuEvalDataNurbCrv* s = mEvalData;
    if (!(s && s->holds(b) && s->powerBasisValid() &&
          s->signature() == storageSignature(mDegree, mFlags))) {
        const double c = intervalParam(b);
        s = spanStorage(c, false);
        if (s && !s->powerBasisValid()) {
            if (!s->controlRowValid())
                s = spanStorage(c, true);
            if (s)
                s->convertToPowerBasis(c);
        }
    }
    if (!s) {
        if (weight)
            *weight = 1.0;
        if (derivs)
            for (int k = 0; k < n; ++k)
                derivs[k] = ZuVector3d::kIdentity;
        return p;
    }
    s->evalPointAndDerivatives(p, weight, b, n, derivs, (mFlags & kSplineRational) ? 1 : 0);
    return p;
}

ZuPoint3d ZuImpNurbCurve3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    const int n = numDeriv < 0 ? 0 : (numDeriv > 3 ? 3 : numDeriv);
    derivs.setLogicalLength(n);
    // Straight into the caller's array when it holds them all, else through a local one.
    if (derivs.length() == n)
        return evalPntDerivInPowerBasis(t, n, n > 0 ? derivs.asArrayPtr() : nullptr, nullptr);
    ZuVector3d d[3];
    const ZuPoint3d p = evalPntDerivInPowerBasis(t, n, d, nullptr);
    for (int k = 0; k < n && k < derivs.length(); ++k)
        derivs[k] = d[k];
    return p;
}

ZuPoint3d ZuImpNurbCurve3d::evalCannonPoint(double t) const {
    const double b = bringParamToBounds(t);
    // The span is chosen off the domain ends, as on the other paths: at the end of an open
    // curve the span search alone would reach past the last control point.
    ZuEvalDataNurbCrv* s = spanStorage(intervalParam(b), true);
    ZuPoint3d p = ZuPoint3d::kOrigin;
    if (s)
        s->evalByBasisFunctions(b, p);
    return p;
}

ZuPoint3d ZuImpNurbCurve3d::evalPntInForwardDiffBasis(double t) const {
    const double b = bringParamToBounds(t);
    const double c = intervalParam(b);
    ZuEvalDataNurbCrv* s = spanStorage(c, false);
    if (s && !s->forwardDiffValid()) {
        if (!s->controlRowValid())
            s = spanStorage(c, true);
        if (s)
            s->convertToForwardDiffBasis(c);
    }
    ZuPoint3d p = ZuPoint3d::kOrigin;
    if (!s || !s->forwardDiffValid())
        return p;
    if (mDegree > 0)
        s->evalForwardDiffBasis((b - s->powerBasisCentre()) / mDegree);
    s->getForwardDiffPoint(mDegree, p, (mFlags & kSplineRational) ? 1 : 0);
    return p;
}

void ZuImpNurbCurve3d::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    if (order < 0 || order > 3)
        return;
    const double b =
        (mFlags & kSplinePeriodic) ? bringParamToBounds(data.parameter) : data.parameter;
    ZuEvalDataNurbCrv* s = static_cast<ZuEvalDataNurbCrv*>(data.evaluatorData);
    // A storage built before the curve's order, rationality or periodicity changed cannot
    // hold its spans.
    if (s && !fits(*s)) {
        delete s;
        data.evaluatorData = nullptr;
        s = nullptr;
    }
    if (!s) {
        const int rational = (mFlags & kSplineRational) ? 1 : 0;
        s = new ZuEvalDataNurbCrv(rational ? 4 : 3, mDegree + 1, (mFlags & kSplinePeriodic) ? 1 : 0,
                                  rational);
        if (!s)
            return;
        data.evaluatorData = s;
    }
    const double c =
        insideDomain(mKnots, mDegree, (mFlags & kSplinePeriodic) != 0, b) ? b : intervalParam(b);
    if (!s->holds(c) || (!s->powerBasisValid() && !s->controlRowValid()))
        setCurrentData(c, *s);
    const bool loaded = s->spanIndex() >= 0;
    if (loaded && !s->powerBasisValid())
        s->convertToPowerBasis(c);
    // A record that has asked for derivatives asks for them again at its next parameters: the
    // orders it has asked for so far are filled together, from the one span already at hand.
    const int deepest = s->noteOrderAsked(order);
    // A curve without a usable definition answers the origin and zero derivatives.
    ZuPoint3d values[4] = {ZuPoint3d::kOrigin, ZuPoint3d::kOrigin, ZuPoint3d::kOrigin,
                           ZuPoint3d::kOrigin};
    if (loaded)
        s->evalDerivatives(values, b, deepest);
    for (int k = 0; k <= deepest; ++k) {
        if (k != order && (k == 0 ? data.pointIsComputed() : data.derivIsComputed(k)))
            continue;
        const ZuPoint3d& v = values[k];
        // The records take values built from v's coordinates one by one (see the note at the
        // top).
        if (k == 0) {
            if (data.pendingMatrix)
                data.setPoint(*data.pendingMatrix * v);
            else
                data.setPoint(ZuPoint3d(v.x, v.y, v.z));
        } else if (data.pendingMatrix) {
            ZuVector3d d(v.x, v.y, v.z);
            d.transformBy(*data.pendingMatrix);
            data.setDeriv(k, d);
        } else {
            data.setDeriv(k, ZuVector3d(v.x, v.y, v.z));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling

void ZuImpNurbCurve3d::getSamplePoints(double from, double to, double approxEps,
                                       ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                                       WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                       WyArray<ZuVector3d>* secondDerivs) const {
    if (mEvalMode != 1)
        resetCurrentStorage();
    mEvalMode = 1;
    resetCurrentStorage();
    ZuImpCurve3d::getSamplePoints(from, to, approxEps, onThis, points, params, firstDerivs,
                                  secondDerivs);
}
