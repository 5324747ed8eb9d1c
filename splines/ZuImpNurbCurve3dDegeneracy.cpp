// Whether a NURBS curve degenerates, and the bound block of the whole curve that depends on the
// answer.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuNurbCurveUtil.h"

int zuiLongestCoincidentRun(const WyArray<ZuPoint3d>& points, const ZuTol& tol, bool& reversal) {
    reversal = false;
    int run = 1, current = 1;
    const double unit = ZuContext::gTol.equalVector();
    ZuVector3d previous;
    bool havePrevious = false;
    for (int j = 0; j + 1 < points.length(); ++j) {
        const ZuPoint3d& a = points[j];
        const ZuPoint3d& b = points[j + 1];
        // The point comparison's rule: relative to the coordinates when the tolerance is.
        if (b.isEqualTo(a, tol)) {
            ++current;
            if (current > run)
                run = current;
            continue;
        }
        const ZuVector3d leg = b - a;
        // Two legs that point opposite ways turn the polygon back on itself.
        if (havePrevious) {
            const double lp = previous.length(), ll = leg.length();
            const ZuVector3d u = lp > unit ? previous / lp : previous;
            const ZuVector3d v = ll > unit ? leg / ll : leg;
            if ((u + v).length() <= unit)
                reversal = true;
        }
        current = 1;
        previous = leg;
        havePrevious = true;
    }
    return run;
}

int ZuImpNurbCurve3d::isDegenerate(ZuImpEntity3d*& entity, const ZuTol& tol) const {
    entity = nullptr;
    const int count = mKnots.length();
    // Nothing to evaluate: the curve is its own degenerate form.
    if (count == 0 || mControlPoints.length() == 0) {
        entity = static_cast<ZuImpEntity3d*>(copy());
        return entity ? 1 : 0;
    }

    const double lower = mInterval.lowerBound(), upper = mInterval.upperBound();
    const ZuPoint3d start = evalPoint(lower);
    if (upper - lower < 1e-4 * (mKnots[count - 1] - mKnots[0]) &&
        start.isEqualTo(evalPoint(upper), tol)) {
        ZuImpPosition3d* position = new ZuImpPosition3d(start);
        if (position)
            setEntityType(*position, Zu::kPosition3d, Zu::kPosition2d);
        entity = position;
        return entity ? 1 : 0;
    }

    // A record of its own, bound to nothing: a point on the curve without a link.
    ZuPointOnCurve3dData record;
    bool stands = false;
    for (int i = 0; i < count && !stands; ++i) {
        record.parameter = mKnots[i];
        record.computedMask = 0;
        evaluate(1, record, 0);
        stands = record.derivIsComputed(1) && record.deriv(1).isEqualTo(ZuVector3d::kIdentity, tol);
    }
    delete record.evaluatorData;
    record.evaluatorData = nullptr;

    // Coincident control points take away what the degree gives: a run of as many as the degree
    // (every degree-1 curve has a run of one), or of one fewer where the polygon turns back.
    bool reversal = false;
    const int run = stands ? 0 : zuiLongestCoincidentRun(mControlPoints, tol, reversal);
    if (stands || mDegree - run < 1 || (mDegree - run == 1 && reversal)) {
        entity = static_cast<ZuImpEntity3d*>(copy());
        return entity ? 1 : 0;
    }
    return 0;
}

ZuImpBoundBlock3d ZuImpNurbCurve3d::boundBlock(int dimension, int oriented) const {
    ZuImpEntity3d* degenerate = nullptr;
    if (!isDegenerate(degenerate, ZuContext::gTol)) {
        ZuImpInterval interval;
        getInterval(interval, 0, 0);
        return boundBlock(dimension, interval, oriented);
    }
    ZuImpBoundBlock3d result;
    const int n = mControlPoints.length();
    if (degenerate && degenerate->isKindOf(Zu::kPosition3d, 0)) {
        const ZuPoint3d p = static_cast<ZuImpPosition3d*>(degenerate)->point();
        result.set(p, p);
    } else if (n > 0) {
        // The Cartesian points hull the curve; the weighted ones of a rational curve need not.
        WyArray<ZuPoint3d> points(n);
        for (int i = 0; i < n; ++i)
            points.append(controlPointAt(i));
        if (points.length() == n) {
            result.set(points, ZuContext::gTol.equalPoint());
            if (!oriented) {
                // The corners of the principal block carry rounding that can leave a control
                // point, and the curve's end on it, a few units of the last place outside: the
                // points are taken into the box again.
                ZuPoint3d lo, hi;
                result.getMinMaxPoints(lo, hi);
                for (int i = 0; i < n; ++i)
                    for (unsigned c = 0; c < 3; ++c) {
                        lo[c] = std::fmin(lo[c], points[i][c]);
                        hi[c] = std::fmax(hi[c], points[i][c]);
                    }
                result.set(lo, hi);
            }
        }
    }
    delete degenerate;
    return result;
}
