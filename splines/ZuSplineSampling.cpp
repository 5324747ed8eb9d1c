// The samples of a degree-1 spline: its vertices, with the parameters they have.

#include "splines/ZuSplineSampling.h"

#include "ZuContext.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"

namespace {

// The output arrays, kept at one length: a sample goes into all of them or into none.
class SampleSink {
public:
    // Emptying every array gives them a common length from the start, which the rollback in add
    // relies on. The sink holds references and pointers, so the arrays must outlive it; a null
    // derivative array means that derivative is not wanted.
    SampleSink(WyArray<ZuPoint3d>& points, WyArray<double>& params, WyArray<ZuVector3d>* d1,
               WyArray<ZuVector3d>* d2)
        : mPoints(points), mParams(params), mD1(d1), mD2(d2) {
        mPoints.setLogicalLength(0);
        mParams.setLogicalLength(0);
        if (mD1)
            mD1->setLogicalLength(0);
        if (mD2)
            mD2->setLogicalLength(0);
    }

    bool wantsDerivatives() const { return mD1 || mD2; }
    // Only the last stored sample is compared, so a closed polyline keeps its closing vertex
    // although it equals the first.
    bool isDuplicate(const ZuPoint3d& p) const {
        const int n = mPoints.length();
        return n > 0 && p.isEqualTo(mPoints[n - 1], ZuContext::gTol);
    }

    // p at t; the derivatives are those of on, which stands at t.
    bool add(const ZuPoint3d& p, double t, ZuImpPointOnCurve3d& on) {
        // The length before the append is the point to return to if any array fails to grow.
        const int n = mPoints.length();
        bool stored = mPoints.append(p) >= 0 && mParams.append(t) >= 0;
        if (stored && mD1)
            stored = mD1->append(on.deriv(1)) >= 0;
        if (stored && mD2)
            stored = mD2->append(on.deriv(2)) >= 0;
        if (!stored) {
            // Arrays that took the sample are cut back to n; those not reached already have that
            // length.
            mPoints.setLogicalLength(n);
            mParams.setLogicalLength(n);
            if (mD1)
                mD1->setLogicalLength(n);
            if (mD2)
                mD2->setLogicalLength(n);
        }
        return stored;
    }

private:
    WyArray<ZuPoint3d>& mPoints;
    WyArray<double>& mParams;
    WyArray<ZuVector3d>* mD1;
    WyArray<ZuVector3d>* mD2;
};

} // namespace

void zuiSampleSplineVertices(const ZuImpSplineEnt3d& curve, double from, double to,
                             ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                             WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                             WyArray<ZuVector3d>* secondDerivs) {
    SampleSink sink(points, params, firstDerivs, secondDerivs);
    onThis.setCurve(curve);
    onThis.setParameter(from);
    if (!sink.add(onThis.point(), from, onThis))
        return;

    const ZuKnotVector& knots = curve.knots();
    const int knotCount = knots.length();
    const int pointCount = curve.numControlPoints();
    int off = 0;
    // Knots at or below from are passed over, since from has its own sample: with knots 0, 1, 2, 3
    // and from = 1, off becomes 2.
    while (off < knotCount && !(knots[off] > from))
        ++off;
    const bool toBeforeEnd = knotCount > 0 && to < knots[knotCount - 1];
    const int first = off + (knotCount - pointCount) / 2;
    for (int i = first < 0 ? 0 : first; i < pointCount; ++i) {
        const int k = off + (i - first);
        if (k >= knotCount)
            break;
        const double t = knots[k];
        // A vertex at to itself is left to the closing sample below.
        if (toBeforeEnd && !(t < to))
            break;
        const ZuPoint3d q = curve.controlPointAt(i);
        // A skipped vertex does not become the new reference, so a run of tiny steps is stored
        // again once it has moved far enough from the last stored point.
        if (sink.isDuplicate(q))
            continue;
        // add reads the derivatives from onThis, which would otherwise still stand at an earlier
        // parameter. Without derivative arrays the move is spared.
        if (sink.wantsDerivatives())
            onThis.setParameter(t);
        if (!sink.add(q, t, onThis))
            return;
    }

    // When this point duplicates the last vertex it is dropped, and the last parameter then stays
    // below to.
    if (toBeforeEnd) {
        onThis.setParameter(to);
        const ZuPoint3d q = onThis.point();
        if (!sink.isDuplicate(q))
            sink.add(q, to, onThis);
    }
}
