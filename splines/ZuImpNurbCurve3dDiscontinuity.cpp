// The knots of a NURBS curve where it loses continuity of position, first derivative or
// tangent direction.

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

// One side of a knot: the point and the first derivative there.
struct KnotSide {
    ZuPoint3d point;
    ZuVector3d deriv;
};

// Calls visit(t, left, right) at each distinct interior knot t whose multiplicity reaches the
// degree, the only knots where the curve can break: knots of lower multiplicity join
// polynomials that agree to the first derivative.
template <class Visit>
void forEachBreakCandidate(const ZuImpNurbCurve3d& curve, const ZuKnotVector& knots, Visit visit) {
    const int count = knots.length();
    if (count == 0 || curve.numControlPoints() == 0)
        return;
    // A knot that is not a number has no multiplicity: the walk steps over it one by one.
    const auto step = [&](int i) {
        const int m = knots.multiplicityAt(i);
        return m > 0 ? m : 1;
    };
    const int end = count - step(count - 1);
    WyArray<ZuVector3d> derivs;
    for (int i = step(0); i < end; i += step(i)) {
        if (curve.continuityAtKnot(i, ZuContext::gTol) >= 1)
            continue;
        const double t = knots[i];
        KnotSide left, right;
        left.point = curve.evalPointOnLeft(t, 1, derivs);
        left.deriv = derivs.length() > 0 ? derivs[0] : ZuVector3d::kIdentity;
        right.point = curve.evalPointOnRight(t, 1, derivs);
        right.deriv = derivs.length() > 0 ? derivs[0] : ZuVector3d::kIdentity;
        visit(t, left, right);
    }
}

} // namespace

int ZuImpNurbCurve3d::getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    params.setLogicalLength(0);
    const double near = mInterval.tolerance();
    const bool below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    const double lower = mInterval.lowerBound(), upper = mInterval.upperBound();
    forEachBreakCandidate(*this, mKnots, [&](double t, const KnotSide& l, const KnotSide& r) {
        // Only knots strictly inside the bounded sides count: a break at a bounded end is no
        // break of the curve as it stands.
        if ((below && !(t - lower > near)) || (above && !(upper - t > near)))
            return;
        if (!l.point.isEqualTo(r.point, tol) || !l.deriv.isEqualTo(r.deriv, tol))
            params.append(t);
    });
    return params.length() > 0 ? 1 : 0;
}

int ZuImpNurbCurve3d::getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    params.setLogicalLength(0);
    forEachBreakCandidate(*this, mKnots, [&](double t, const KnotSide& l, const KnotSide& r) {
        const ZuTol& g = ZuContext::gTol;
        if (!l.point.isEqualTo(r.point, tol) || l.deriv.isEqualTo(ZuVector3d::kIdentity, g) ||
            r.deriv.isEqualTo(ZuVector3d::kIdentity, g) || !l.deriv.isCodirectionalTo(r.deriv, tol))
            params.append(t);
    });
    return params.length() > 0 ? 1 : 0;
}
