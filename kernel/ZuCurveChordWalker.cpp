// The chord walker of the normal-point search.

#include "kernel/ZuCurveChordWalker.h"

namespace {

// The two complementary fractions of the flatness test's off-centre parameters.
const double kFraction = 0.6897362819287;
// On a span from 0 to 10 they place the probes at about 6.897 and 3.103.
const double kComplement = 0.31026371807130004;
// The most entries a descent may stack before the walk gives up.
const int kMaxEntries = 1000;

} // namespace

// Pushed from b down to a, so the walk pops upwards. The breaks must ascend: 0, 4, 7, 10 on [0,
// 10] stack as 10, 7, 4, 0, with those at the ends dropped.
ZuCurveChordWalker::ZuCurveChordWalker(const ZuImpPointOnCurve3d& onCurve,
                                       const WyArray<double>& breaks, double a, double b,
                                       double chordTol)
    : mOnCurve(onCurve), mChordTol(chordTol), mParams(0, 8), mBreakFlags(0, 8), mPoints(0, 8),
      mBroken(!mOnCurve.curve()) {
    push(b, 0);
    for (int i = breaks.length() - 1; i >= 0; --i)
        if (breaks[i] > a && breaks[i] < b)
            push(breaks[i], 1);
    push(a, 0);
}

ZuCurveChordWalker::~ZuCurveChordWalker() {}

ZuPoint3d ZuCurveChordWalker::pointAt(double t) {
    mOnCurve.setParameter(t);
    return mOnCurve.point();
}

void ZuCurveChordWalker::push(double t, int flag) {
    if (mBroken)
        return;
    const ZuPoint3d p = pointAt(t);
    const int n = mParams.length();
    mParams.append(t);
    mBreakFlags.append(flag);
    mPoints.append(p);
    // The three arrays are parallel; if one failed to grow, all are cut back and the walk stops
    // for good.
    if (mParams.length() != n + 1 || mBreakFlags.length() != n + 1 || mPoints.length() != n + 1) {
        mParams.setLogicalLength(n);
        mBreakFlags.setLogicalLength(n);
        mPoints.setLogicalLength(n);
        mBroken = true;
    }
}

// The stack must not be empty.
void ZuCurveChordWalker::pop(double& t, int& flag, ZuPoint3d& point) {
    const int top = mParams.length() - 1;
    t = mParams[top];
    flag = mBreakFlags[top];
    point = mPoints[top];
    mParams.setLogicalLength(top);
    mBreakFlags.setLogicalLength(top);
    mPoints.setLogicalLength(top);
}

// Puts the midpoint under the top: 8, 0 becomes 8, 4, 0. The old top returns with its stored point
// and flag, without a new evaluation. Needs two entries.
void ZuCurveChordWalker::splitTop() {
    double t0;
    int flag;
    ZuPoint3d p0;
    pop(t0, flag, p0);
    push(0.5 * (t0 + mParams[mParams.length() - 1]), 0);
    if (mBroken)
        return;
    const int n = mParams.length();
    mParams.append(t0);
    mBreakFlags.append(flag);
    mPoints.append(p0);
    if (mParams.length() != n + 1 || mBreakFlags.length() != n + 1 || mPoints.length() != n + 1)
        mBroken = true;
}

bool ZuCurveChordWalker::isTopFlat() {
    const int n = mParams.length();
    if (n < 2)
        return true;
    const double t1 = mParams[n - 1], t2 = mParams[n - 2];
    const ZuPoint3d p1 = mPoints[n - 1], p2 = mPoints[n - 2];
    // The negated comparison also counts a NaN distance as not flat. The off-centre probes catch
    // an S-shaped span that crosses its chord in the middle.
    if (!((pointAt(0.5 * (t1 + t2)) - (p1 + 0.5 * (p2 - p1))).length() < mChordTol))
        return false;
    if (!((pointAt(kFraction * t2 + kComplement * t1) - (p1 + kFraction * (p2 - p1))).length() <
          mChordTol))
        return false;
    return (pointAt(kFraction * t1 + kComplement * t2) - (p2 + kFraction * (p1 - p2))).length() <
           mChordTol;
}

// Returns the start of the next flat span; its end stays on top as the following start. The last
// entry, b, comes out alone.
bool ZuCurveChordWalker::nextFlatSpan(double& t, int& flag) {
    const int n = mParams.length();
    if (mBroken || n == 0 || n > kMaxEntries)
        return false;
    if (n > 1) {
        while (!isTopFlat()) {
            // Bounds the descent where the curve never becomes flat enough.
            if (mParams.length() > kMaxEntries)
                return false;
            splitTop();
            if (mBroken)
                return false;
        }
    }
    ZuPoint3d p;
    pop(t, flag, p);
    return true;
}

// g is zero where the tangent is perpendicular to the line to p. Tangent (1,0,0) and diff (2,-5,0)
// give g = 2. The evaluator is left at t.
void zuiNormalPointResidual(ZuImpPointOnCurve3d& onCurve, double t, const ZuPoint3d& p,
                            ZuPoint3d& point, ZuVector3d& tangent, ZuVector3d& diff, double& g) {
    onCurve.setParameter(t);
    point = onCurve.point();
    tangent = onCurve.deriv(1);
    diff = point - p;
    g = tangent.dotProduct(diff);
}
