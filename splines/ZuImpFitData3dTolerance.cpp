// Fit data made numerically: samples of any curve within a tolerance, and the fit tolerance
// (interior fit points moved towards one cubic through the end points, so that the curve
// interpolating them stays within the tolerance of the given ones).

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpFitData3d.h"
#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "numeric/NmFinite.h"

namespace {

// Step reductions at one parameter before a step is taken as it is.
const int kMaxTrials = 200;

} // namespace

// The walk takes the next step from the deviation of the last one: the midpoint of the curve
// against the chord and against the cubic Hermite midpoint, the better of the two counting.
// Steps shrink (at least to a millionth of a millionth of the range) until that deviation is
// within epsilon, or until the chord itself is.
ZuImpFitData3d::ZuImpFitData3d(const ZuImpCurve3d& curve, double epsilon) : ZuImpFitData3d() {
    ZuImpInterval range;
    curve.getInterval(range, 0, 0);
    const double t0 = range.lowerBound();
    const double t1 = range.upperBound();
    if (!nmi::usableTol(epsilon) || !range.isBoundedBelow() || !range.isBoundedAbove() ||
        !std::isfinite(t0) || !std::isfinite(t1))
        return;
    const double floor = ZuContext::gTol.equalPoint();
    const double eps = epsilon > floor ? epsilon : floor;
    ZuImpPointOnCurve3d on(curve);
    auto point = [&on](double t) { return on.point(t); };
    auto deriv = [&on](double t) { return on.deriv(1, t); };

    const ZuPoint3d p0 = point(t0);
    const ZuVector3d d0 = deriv(t0);
    mKnots.append(t0);
    mControlPoints.append(p0);
    mTangents.append(d0);
    double period;
    const bool periodic = curve.isPeriodic(period, 0) != 0;
    if (t1 > t0) {
        const double h0 = (t1 - t0) / 100.0;
        const double b = (deriv(t0 + 2.0 * h0) - deriv(t0 + h0) * 2.0 + d0).length();
        double h = eps * h0 * h0 > b ? t1 - (t0 + h0) : std::pow(24.0 * eps * h0 * h0 / b, 0.25);
        const double hMin = std::fmax(1e-12 * (t1 - t0),
                                      8.0 * DBL_EPSILON * std::fmax(std::fabs(t0), std::fabs(t1)));
        double e = t0;
        ZuPoint3d pp = p0;
        ZuVector3d dp = d0;
        double last = 1.0;
        bool first = true;
        bool force = false;
        while (e < t1) {
            if (last < eps / 50.0)
                h *= 2.0;
            else if (last < eps / 6.0)
                h *= std::pow(2.0 * eps / last, 0.25);
            if (!(h >= hMin))
                h = hMin;
            bool toEnd = false;
            if (e + h >= t1) {
                h = t1 - e;
                toEnd = true;
                if (periodic && first)
                    force = true;
            }
            ZuPoint3d pn;
            ZuVector3d dn;
            double s = 0.0;
            double chord = 0.0;
            auto trial = [&]() {
                pn = point(e + h);
                dn = deriv(e + h);
                const ZuPoint3d o = pp + (pn - pp) * 0.5;
                const ZuPoint3d q = o + (dp - dn) * (h / 8.0);
                const ZuPoint3d pm = point(e + 0.5 * h);
                s = std::fmin(pm.distanceTo(o), pm.distanceTo(q));
                chord = pn.distanceTo(pp);
            };
            trial();
            // A curve that gives no numbers has nothing to follow.
            if (!std::isfinite(s))
                break;
            for (int tries = 0; s > eps && tries < kMaxTrials && h > hMin; ++tries) {
                if (!force && chord <= eps)
                    break;
                h *= std::pow(eps / (2.0 * s), 0.25);
                if (!(h >= hMin))
                    h = hMin;
                toEnd = false;
                trial();
                force = false;
            }
            e = toEnd ? t1 : e + h;
            mKnots.append(e);
            mControlPoints.append(pn);
            mTangents.append(dn);
            pp = pn;
            dp = dn;
            last = s;
            first = false;
        }
    }
    mStartTangentFlag = 1;
    mEndTangentFlag = 1;
    const int n = mControlPoints.length();
    if (periodic && n == 2) {
        // One step covered the whole range: the middle of it becomes a fit point.
        const double mid = 0.5 * (t0 + t1);
        const ZuPoint3d pm = point(mid);
        const ZuVector3d dm = deriv(mid);
        mKnots.setLogicalLength(0);
        mControlPoints.setLogicalLength(0);
        mTangents.setLogicalLength(0);
        for (double k : {t0, mid, t1})
            mKnots.append(k);
        mControlPoints.append(p0);
        mControlPoints.append(pm);
        mControlPoints.append(p0);
        mTangents.append(d0);
        mTangents.append(dm);
        mTangents.append(d0);
    } else if (periodic && n > 2) {
        mControlPoints[n - 1] = mControlPoints[0];
        mTangents[n - 1] = mTangents[0];
    }
    mKnotParam = Zu::kKnotsAsGiven;
    // Growth refused part way leaves arrays out of step: no fit data rather than wrong data.
    if (mKnots.length() != mControlPoints.length() ||
        mTangents.length() != mControlPoints.length()) {
        mKnots.setLogicalLength(0);
        mControlPoints.setLogicalLength(0);
        mTangents.setLogicalLength(0);
    }
}

ZuImpFitData3d& ZuImpFitData3d::applyFitTolerance() {
    const int n = mControlPoints.length();
    double d = mFitTolerance.equalPoint();
    if (!(d > ZuContext::gTol.equalPoint()) || n <= 2)
        return *this;
    mFitTolerance.setEqualPoint(0.0);
    mFitTolerance.setEqualVector(0.0);
    if (isClosed(ZuContext::gTol)) {
        double far = 0.0;
        for (int i = 1; i < n; ++i) {
            const double r = mControlPoints[i].distanceTo(mControlPoints[0]);
            if (r > far)
                far = r;
        }
        if (0.9 * far < d)
            d = 0.9 * far;
    }
    const bool startGiven = mStartTangentFlag == 1 && mTangents.length() > 0;
    const bool endGiven = mEndTangentFlag == 1 && mTangents.length() > 0;
    ZuVector3d t0 = startGiven ? mTangents[0] : ZuVector3d();
    ZuVector3d t1 = endGiven ? mTangents[mTangents.length() - 1] : ZuVector3d();
    if (!(startGiven && endGiven)) {
        // The missing end tangents from the curve that interpolates the points exactly.
        ZuImpNurbCurve3d* fit =
            new ZuImpNurbCurve3d(mControlPoints, t0, t1, mStartTangentFlag, mEndTangentFlag,
                                 knotParameterization(), mFitTolerance);
        if (fit) {
            WyArray<ZuVector3d> derivs;
            fit->evalPoint(fit->startParam() + 1e-10, 1, derivs);
            if (derivs.length() == 1)
                t0 = derivs[0];
            fit->evalPoint(fit->endParam() - 1e-10, 1, derivs);
            if (derivs.length() == 1)
                t1 = derivs[0];
            delete fit;
        }
        setStartTangent(t0);
        setEndTangent(t1);
    }
    const double h = (endParam() - startParam()) / 3.0;
    WyArray<ZuPoint3d> control;
    const ZuPoint3d b0 = mControlPoints[0];
    const ZuPoint3d b3 = mControlPoints[n - 1];
    control.append(b0);
    control.append(b0 + t0 * h);
    control.append(b3 - t1 * h);
    control.append(b3);
    ZuImpNurbCurve3d* bezier = new ZuImpNurbCurve3d(control);
    const double k0 = mKnots.length() == n ? mKnots[0] : 0.0;
    const double range = mKnots.length() == n ? mKnots[n - 1] - k0 : 0.0;
    // Without a positive knot range the points have no place on the cubic: none moves.
    if (bezier && range > 0.0) {
        const double lo = bezier->startParam();
        const double hi = bezier->endParam();
        for (int i = 1; i < n - 1; ++i) {
            const double s = (mKnots[i] - k0) / range * (hi - lo) + lo;
            const ZuPoint3d q = bezier->evalPoint(s);
            const ZuVector3d step = q - mControlPoints[i];
            const double delta = step.length();
            if (delta <= d)
                mControlPoints[i] = q;
            else
                mControlPoints[i] += step * (d / delta);
        }
    }
    delete bezier;
    setKnots();
    return *this;
}
