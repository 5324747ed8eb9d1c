// The NURBS curve's periodic and clamped forms, and the knot utilities that go with them.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpNurbCurve3d.h"
#include "foundation/ZuReserve.h"
#include "splines/ZuEvalDataNurbCrv.h"

// ---------------------------------------------------------------------------------------------
// Knot utilities

void zuiGetBlossomAverage(const ZuKnotVector& knots, int d, ZuKnotVector& out) {
    const int k = knots.length();
    const int count = d >= 1 && k - d - 1 > 0 ? k - d - 1 : 0;
    WyArray<double> averages;
    if (!zuiReserve(averages, count))
        return;
    for (int i = 0; i < count; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= d; ++j)
            sum += knots[i + j];
        averages.append(sum / d);
    }
    out = averages; // the tolerance of out stays
}

void zuiGetContainingIntervalIndices(const ZuKnotVector& knots, double t, int& low, int& high) {
    const int k = knots.length();
    if (k == 0) {
        low = high = -1;
        return;
    }
    if (t <= knots[0]) {
        low = high = 0;
        return;
    }
    if (t >= knots[k - 1]) {
        low = high = k - 1;
        return;
    }
    for (int i = 1; i < k; ++i) {
        if (knots[i] == t) {
            low = high = i;
            return;
        }
        if (knots[i] > t) {
            low = i - 1;
            high = i;
            return;
        }
    }
    // Only a NaN gets here.
    low = high = -1;
}

// ---------------------------------------------------------------------------------------------
// Periodic forms

ZuImpNurbCurve3d::PeriodicFormat ZuImpNurbCurve3d::getPeriodicity() const {
    return (mFlags & kSplinePeriodic) ? kPeriodicForm : kNonPeriodicForm;
}

bool ZuImpNurbCurve3d::setPeriodicity(PeriodicFormat form) {
    const int p = mDegree;
    const int order = p + 1;
    if (form == kNonPeriodicForm) {
        const int k = mKnots.length();
        if (!(mFlags & kSplinePeriodic) || (k >= 2 * order && mKnots.multiplicityAt(0) >= order &&
                                            mKnots.multiplicityAt(k - 1) >= order))
            return true;
        const int n = mControlPoints.length();
        const bool rational = (mFlags & kSplineRational) != 0;
        if (!hasUsableDefinition())
            return false;
        // The long form repeats the last p points at the front and extends the knots by the
        // gaps at the other end.
        ZuKnotVector knots(mKnots.tolerance());
        WyArray<ZuPoint3d> points;
        WyArray<double> weights;
        if (!zuiReserve(knots, k + 2 * p) || !zuiReserve(points, n + p) ||
            (rational && !zuiReserve(weights, n + p)))
            return false;
        for (int j = 0; j < p; ++j)
            knots.append(0.0);
        for (int j = 0; j < k; ++j)
            knots.append(mKnots[j]);
        for (int j = 0; j < p; ++j)
            knots[p - 1 - j] = knots[p - j] - (mKnots[k - 1 - j] - mKnots[k - 2 - j]);
        for (int j = 0; j < p; ++j)
            knots.append(knots[knots.length() - 1] + (mKnots[j + 1] - mKnots[j]));
        for (int j = n - p; j < n; ++j)
            points.append(mControlPoints[j]);
        for (int j = 0; j < n; ++j)
            points.append(mControlPoints[j]);
        if (rational) {
            for (int j = n - p; j < n; ++j)
                weights.append(mWeights[j]);
            for (int j = 0; j < n; ++j)
                weights.append(mWeights[j]);
        }
        // The clamped form of n + p points takes at most 4 p + 2 more entries while it is
        // made; reserving them first means it cannot fail half way.
        const int extra = 4 * p + 2;
        if (!zuiReserve(mKnots, knots.length() + extra) ||
            !zuiReserve(mControlPoints, points.length() + extra) ||
            (rational && !zuiReserve(mWeights, weights.length() + extra)))
            return false;
        const std::uint16_t low = static_cast<std::uint16_t>(mFlags & 0x00ff);
        clearDefinition();
        setFromUnclampedLongFormat(p, knots, points, rational ? &weights : nullptr);
        mFlags = static_cast<std::uint16_t>(low & ~kSplinePeriodic);
        notifyModified();
        freeCurrentStorage();
        notifyModified();
        return true;
    }
    if (form == kPeriodicForm) {
        if (mFlags & kSplinePeriodic)
            return true;
        ZuImpNurbCurve3d* w = static_cast<ZuImpNurbCurve3d*>(copy());
        if (!w)
            return false;
        if (!w->hasUsableDefinition() || !w->unclampedCurveToLongFormat()) {
            delete w;
            return false;
        }
        const int n = w->mControlPoints.length();
        const bool rational = (w->mFlags & kSplineRational) != 0;
        for (int i = 0; i < p; ++i) {
            // Weights too: equal homogeneous points with other weights are other points.
            if (n - p + i < 0 ||
                !w->mControlPoints[i].isEqualTo(w->mControlPoints[n - p + i], ZuContext::gTol) ||
                (rational && !(std::fabs(w->mWeights[i] - w->mWeights[n - p + i]) <=
                               ZuContext::gTol.equalPoint()))) {
                delete w;
                return false;
            }
        }
        w->convertUnclampedLongToShort();
        *this = *w;
        delete w;
        if (mControlPoints.length() != n - p)
            return false; // the assignment could not be held
        mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
        // A periodic curve keeps its domain as its interval.
        mInterval = ZuImpInterval(startDomain(), endDomain(), 1e-12);
        freeCurrentStorage();
        notifyModified();
        return true;
    }
    // Not a form this curve has.
    return false;
}

// The Piegl and Tiller unclamping of both ends (The NURBS Book, A12.1), on homogeneous
// points and weights alike. Worked on copies: an end that cannot be unclamped (a zero
// denominator, from an end knot repeated more than order times) leaves the curve unchanged.
bool ZuImpNurbCurve3d::unclampedCurveToLongFormat() {
    const int p = mDegree;
    const int count = mControlPoints.length();
    if (p < 1 || count < p + 1 || mKnots.length() != count + p + 1)
        return false;
    const bool rational = (mFlags & kSplineRational) != 0 && mWeights.length() == count;
    ZuKnotVector uk(mKnots);
    WyArray<ZuPoint3d> pw(mControlPoints);
    WyArray<double> ww(mWeights);
    if (uk.length() != mKnots.length() || pw.length() != count || ww.length() != mWeights.length())
        return false;
    double* U = uk.asArrayPtr();
    const int n = count - 1;
    auto ratio = [](double num, double den, double& a) {
        if (den == 0.0)
            return false;
        a = num / den;
        return std::isfinite(a);
    };
    for (int i = 0; i <= p - 2; ++i) {
        U[p - i - 1] = U[p - i] - (U[n - i + 1] - U[n - i]);
        int k = p - 1;
        for (int j = i; j >= 0; --j) {
            double a;
            if (!ratio(U[p] - U[k], U[p + j + 1] - U[k], a) || a == 1.0)
                return false;
            pw[j] = (pw[j] - pw[j + 1].asVector() * a) / (1.0 - a);
            if (rational)
                ww[j] = (ww[j] - a * ww[j + 1]) / (1.0 - a);
            --k;
        }
    }
    U[0] = U[1] - (U[n - p + 2] - U[n - p + 1]);
    for (int i = 0; i <= p - 2; ++i) {
        U[n + i + 2] = U[n + i + 1] + (U[p + i + 1] - U[p + i]);
        for (int j = i; j >= 0; --j) {
            double a;
            if (!ratio(U[n + 1] - U[n - j], U[n - j + i + 2] - U[n - j], a) || a == 0.0)
                return false;
            pw[n - j] = (pw[n - j] - pw[n - j - 1].asVector() * (1.0 - a)) / a;
            if (rational)
                ww[n - j] = (ww[n - j] - (1.0 - a) * ww[n - j - 1]) / a;
        }
    }
    U[n + p + 1] = U[n + p] + (U[2 * p] - U[2 * p - 1]);
    mKnots = uk;
    mControlPoints = pw;
    mWeights = ww;
    freeCurrentStorage();
    return true;
}

void ZuImpNurbCurve3d::convertUnclampedLongToShort() {
    const int p = mDegree;
    if (p <= 0 || mControlPoints.length() < p || mKnots.length() < 2 * p)
        return;
    mControlPoints.removeSubArray(0, p - 1);
    if (mWeights.length() >= p)
        mWeights.removeSubArray(0, p - 1);
    mKnots.setLogicalLength(mKnots.length() - p);
    mKnots.removeSubVector(0, p - 1);
    freeCurrentStorage();
}
