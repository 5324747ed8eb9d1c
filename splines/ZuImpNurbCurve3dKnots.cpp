// Knot insertion into a NURBS curve, and its split into two curves at a parameter.

#include <cmath>

#include "ZuImpNurbCurve3d.h"
#include "ZuInterval.h"
#include "foundation/ZuReserve.h"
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
    if (!zuiReserve(mControlPoints, n + added) || !zuiReserve(mKnots, mKnots.length() + added) ||
        (rational && !zuiReserve(mWeights, n + added)))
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

// ---------------------------------------------------------------------------------------------
// Split

void ZuImpNurbCurve3d::getSplitCurves(double t, ZuImpCurve3d*& piece1,
                                      ZuImpCurve3d*& piece2) const {
    piece1 = nullptr;
    piece2 = nullptr;
    if (!hasUsableDefinition() || !std::isfinite(t))
        return;
    if (mFlags & kSplinePeriodic) {
        // The short periodic form has too few points for two pieces: split the clamped form.
        ZuImpNurbCurve3d* open = static_cast<ZuImpNurbCurve3d*>(copy());
        if (!open)
            return;
        const double b = bringParamToBounds(t);
        if (open->setPeriodicity(kNonPeriodicForm) && !(open->mFlags & kSplinePeriodic))
            open->getSplitCurves(b, piece1, piece2);
        delete open;
        return;
    }
    const int p = mDegree;
    const int o = p + 1;
    ZuKnotVector head(mKnots.tolerance());
    ZuKnotVector tail(mKnots.tolerance());
    const int s = mKnots.split(t, &head, o, &tail, o);
    if (s < 0)
        return;
    const int nL = head.length() - o;
    const int nR = tail.length() - o;
    const int n = mControlPoints.length();
    if (nL <= 0 || nR <= 0 || nL - o < 0 || s + 1 + (nR - o) > n)
        return;
    const bool rational = (mFlags & kSplineRational) != 0;
    const int dim = rational ? 4 : 3;
    ZuEvalDataNurbCrv* storage = new ZuEvalDataNurbCrv(dim, o, 0, rational ? 1 : 0);
    WyArray<ZuPoint3d> left, right;
    WyArray<double> leftW, rightW, values;
    if (!storage || !storage->valid() || !zuiReserve(left, nL) || !zuiReserve(right, nR) ||
        !zuiReserve(values, dim * o) ||
        (rational && (!zuiReserve(leftW, nL) || !zuiReserve(rightW, nR)))) {
        delete storage;
        return;
    }
    values.setLogicalLength(dim * o);
    left.setLogicalLength(nL);
    right.setLogicalLength(nR);
    if (rational) {
        leftW.setLogicalLength(nL);
        rightW.setLogicalLength(nR);
    }
    for (int i = 0; i < nL - o; ++i) {
        left[i] = mControlPoints[i];
        if (rational)
            leftW[i] = mWeights[i];
    }
    for (int i = o; i < nR; ++i) {
        right[i] = mControlPoints[s + 1 + i - o];
        if (rational)
            rightW[i] = mWeights[s + 1 + i - o];
    }
    // The last column of the triangle from the right, the diagonal from the left.
    setCurrentData(t, *storage);
    bool ok = storage->spanIndex() >= 0;
    if (ok) {
        storage->deBoorTriangle(t);
        storage->getRightSplitPoints(values.asArrayPtr(), p, 0, dim - 1);
        for (int c = 0; c < o; ++c) {
            const double* v = values.asArrayPtr() + c * dim;
            right[c].set(v[0], v[1], v[2]);
            if (rational)
                rightW[c] = v[3];
        }
        setCurrentDataLeft(t, *storage);
        ok = storage->spanIndex() >= 0;
    }
    if (ok) {
        storage->deBoorTriangle(t);
        storage->getLeftSplitPoints(values.asArrayPtr(), 0, dim - 1);
        for (int c = 0; c < o; ++c) {
            const double* v = values.asArrayPtr() + c * dim;
            left[nL - o + c].set(v[0], v[1], v[2]);
            if (rational)
                leftW[nL - o + c] = v[3];
        }
    }
    delete storage;
    if (!ok)
        return;

    auto makePiece = [&](const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                         const WyArray<double>& weights) -> ZuImpNurbCurve3d* {
        ZuImpNurbCurve3d* piece;
        if (rational) {
            piece = new ZuImpNurbCurve3d(p, 1);
            if (piece) {
                piece->mKnots = knots;
                piece->mControlPoints = points;
                piece->mWeights = weights;
                if (piece->mKnots.length() != knots.length() ||
                    piece->mControlPoints.length() != points.length() ||
                    piece->mWeights.length() != weights.length()) {
                    delete piece;
                    return nullptr;
                }
                piece->setNaturalInterval();
            }
        } else {
            piece = new ZuImpNurbCurve3d(p, knots, points, nullptr, 0);
            if (piece && piece->mControlPoints.length() != points.length()) {
                delete piece;
                return nullptr;
            }
        }
        if (piece)
            setEntityType(*piece, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
        return piece;
    };
    ZuImpNurbCurve3d* a = makePiece(head, left, leftW);
    ZuImpNurbCurve3d* b = a ? makePiece(tail, right, rightW) : nullptr;
    if (!a || !b) {
        delete a;
        delete b;
        return;
    }
    piece1 = a;
    piece2 = b;
}
