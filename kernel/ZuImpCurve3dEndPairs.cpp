// Nearest pairs made of one curve's end and the point of the other curve nearest to it: where
// the analytic kinds turn when their closed forms fall outside the bounds.

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"

namespace {

// The best pair so far; a later candidate replaces it only when strictly closer.
struct EndPair {
    bool found = false;
    double distance = 0.0;
    ZuPoint3d onThis, onOther;
    double paramThis = 0.0, paramOther = 0.0;

    void offer(const ZuPoint3d& p, double tp, const ZuPoint3d& q, double tq) {
        const double d = p.distanceTo(q);
        if (found && !(d < distance))
            return;
        found = true;
        distance = d;
        onThis = p;
        onOther = q;
        paramThis = tp;
        paramOther = tq;
    }
};

// The ends of `from` (the start when bounded below, else the end; then the end as well when
// bounded on both sides) with their nearest points on `to`, offered as (end, partner) or, with
// swapped, as (partner, end).
void offerEnds(const ZuImpCurve3d& from, const ZuImpCurve3d& to, bool swapped, const ZuTol& tol,
               EndPair& best) {
    ZuImpInterval range;
    ZuPoint3d start, end;
    from.getInterval(range, start, end);
    const int below = range.isBoundedBelow(), above = range.isBoundedAbove();
    if (!below && !above)
        return;
    struct {
        bool present;
        const ZuPoint3d& p;
        double t;
    } ends[2] = {{true, below ? start : end, below ? range.lowerBound() : range.upperBound()},
                 {below && above, end, range.upperBound()}};
    for (const auto& e : ends) {
        if (!e.present)
            continue;
        double t = 0.0;
        const ZuPoint3d q = to.closestPointTo(e.p, t, tol);
        if (swapped)
            best.offer(q, t, e.p, e.t);
        else
            best.offer(e.p, e.t, q, t);
    }
}

} // namespace

int ZuImpCurve3d::boundaryClosestPoints(const ZuImpCurve3d& other, ZuPoint3d& onThis,
                                        ZuPoint3d& onOther, double& paramThis, double& paramOther,
                                        const ZuTol& tol) const {
    EndPair best;
    offerEnds(*this, other, false, tol, best);
    offerEnds(other, *this, true, tol, best);
    if (!best.found)
        return 0;
    onThis = best.onThis;
    onOther = best.onOther;
    paramThis = best.paramThis;
    paramOther = best.paramOther;
    return 1;
}
