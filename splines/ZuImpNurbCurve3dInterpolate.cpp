// Global interpolation of points by a NURBS curve of any degree: knots averaged from the point
// parameters, control points from one collocation system.

#include <cmath>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "foundation/ZuReserve.h"
#include "splines/ZuEvalDataNurbCrv.h"

namespace {

// The points whose parameter increases on the previous kept one: a repeated parameter would
// give two equal collocation rows.
void increasingRun(const WyArray<double>& params, const WyArray<ZuPoint3d>& points,
                   WyArray<double>& t, WyArray<ZuPoint3d>& p) {
    const int n = params.length() < points.length() ? params.length() : points.length();
    if (!zuiReserve(t, n) || !zuiReserve(p, n))
        return;
    for (int i = 0; i < n; ++i) {
        if (t.length() > 0 && !(params[i] > t[t.length() - 1]))
            continue;
        if (i == 0 && !std::isfinite(params[i]))
            continue;
        t.append(params[i]);
        p.append(points[i]);
    }
}

} // namespace

ZuImpNurbCurve3d::ZuImpNurbCurve3d(int degree, const ZuImpPolyline3d& polyline, int closed)
    : mDegree(degree), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    WyArray<double> params;
    WyArray<ZuPoint3d> points;
    const ZuKnotVector& k = polyline.knots();
    if (!zuiReserve(params, k.length()))
        return;
    for (int i = 0; i < k.length(); ++i)
        params.append(k[i]);
    polyline.getFitPoints(points);
    interpolateThrough(degree, params, points, closed != 0, false);
}

ZuImpNurbCurve3d::ZuImpNurbCurve3d(int degree, const WyArray<ZuPoint3d>& points, const ZuTol& tol,
                                   int periodic)
    : mDegree(degree), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    mFitData = new ZuImpFitData3d(points, Zu::kKnotsByChord, periodic, tol, WyArray<int>());
    if (!mFitData)
        return;
    WyArray<double> params;
    const ZuKnotVector& k = mFitData->mKnots;
    if (!zuiReserve(params, k.length()))
        return;
    for (int i = 0; i < k.length(); ++i)
        params.append(k[i]);
    interpolateThrough(degree, params, mFitData->mControlPoints, periodic != 0, true);
}

// The open knots average p consecutive parameters between p + 1 copies of each end. The closed
// ones average p consecutive parameters of the sequence continued by the period on one side:
// before the first (the polyline form) or after the last (the fit form, whose knots then start
// at 0). The closed curve is periodic over the points but the last, which closes the polygon.
bool ZuImpNurbCurve3d::interpolateThrough(int p, const WyArray<double>& params,
                                          const WyArray<ZuPoint3d>& points, bool closed,
                                          bool fromZero) {
    WyArray<double> t;
    WyArray<ZuPoint3d> q;
    increasingRun(params, points, t, q);
    const int n = t.length();
    const int m = closed ? n - 1 : n;
    // Too few points for the degree lower it.
    if (p > m - 1)
        p = m - 1;
    if (p < 1 || n != q.length())
        return false;
    const double period = t[n - 1] - t[0];
    ZuKnotVector knots(mKnots.tolerance());
    if (!zuiReserve(knots, n + p + 1))
        return false;
    if (!closed) {
        for (int i = 0; i <= p; ++i)
            knots.append(t[0]);
        for (int j = 1; j <= n - p - 1; ++j) {
            double sum = 0.0;
            for (int i = j; i <= j + p - 1; ++i)
                sum += t[i];
            knots.append(sum / p);
        }
        for (int i = 0; i <= p; ++i)
            knots.append(t[n - 1]);
    } else {
        auto tau = [&](int k) {
            if (fromZero)
                return k < n ? t[k] : t[k - n + 1] + period;
            return k >= 0 ? t[k] : t[k + n - 1] - period;
        };
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            const int from = fromZero ? j : j - p;
            for (int i = from; i < from + p; ++i)
                sum += tau(i);
            knots.append(sum / p);
        }
        const double shift = (fromZero ? 0.0 : t[0]) - knots[0];
        for (int j = 0; j < n; ++j)
            knots[j] += shift;
    }

    // The basis functions come from the curve's own span storage, over the new knots and m
    // placeholder points.
    WyArray<ZuPoint3d> zeros;
    if (!zuiReserve(zeros, m) || !zuiReserve(mKnots, knots.length()) ||
        !zuiReserve(mControlPoints, m))
        return false;
    zeros.setLogicalLength(m);
    for (int i = 0; i < m; ++i)
        zeros[i] = ZuPoint3d::kOrigin;
    freeCurrentStorage();
    delete mEvalData;
    mEvalData = nullptr;
    mDegree = p;
    mKnots = knots;
    mControlPoints = zeros;
    mWeights.setLogicalLength(0);
    mFlags = closed ? static_cast<std::uint16_t>(kSplinePeriodic) : std::uint16_t(0);
    mEvalMode = 0;

    NmMatrix a(m, m);
    NmIntVec perm(m);
    bool ok = a.rowDim() == m && a.colDim() == m && perm.n == m;
    for (int r = 0; ok && r < m; ++r) {
        if (!closed && (r == 0 || r == n - 1)) {
            a(r, r) = 1.0;
            continue;
        }
        setCurrentData(t[r]);
        ok = mEvalData && mEvalData->spanIndex() >= 0;
        if (!ok)
            break;
        const int s = mEvalData->spanIndex();
        for (int j = 0; j <= p; ++j) {
            int col = s - p + j;
            if (col < 0)
                col += m;
            if (col >= 0 && col < m)
                a(r, col) += mEvalData->basisFunctionAt(j, t[r]);
        }
    }
    if (ok)
        ok = a.LUdecompose(perm) != 0;
    NmVector b[3] = {NmVector(m), NmVector(m), NmVector(m)};
    for (int c = 0; ok && c < 3; ++c) {
        ok = b[c].dim() == m;
        for (int r = 0; ok && r < m; ++r)
            b[c][r] = c == 0 ? q[r].x : c == 1 ? q[r].y : q[r].z;
        if (ok)
            a.solveAfterLUdecompose(b[c], perm);
    }
    freeCurrentStorage();
    if (!ok) {
        clearDefinition();
        return false;
    }
    for (int r = 0; r < m; ++r)
        mControlPoints[r].set(b[0][r], b[1][r], b[2][r]);
    setNaturalInterval();
    return true;
}
