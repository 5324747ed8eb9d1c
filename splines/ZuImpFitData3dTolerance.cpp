// The fit tolerance of fit data: interior fit points moved towards one cubic through the end
// points, so that the curve interpolating them stays within the tolerance of the given ones.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"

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
