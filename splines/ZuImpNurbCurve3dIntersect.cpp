// The intersection of a NURBS curve with another curve: the generic search works on smooth
// pieces, so the curve is cut at its C1 breaks and where it stands still, and the pieces' answers
// are merged.

#include <cmath>

#include "WyArray.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveIntersect.h"

namespace {

// A piece that ends where the curve stands still stops this fraction of its length short.
const double kStillPull = 1e-5;

// Whether the sorted list holds exactly t.
bool holds(const WyArray<double>& list, double t) {
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == t)
            return true;
    return false;
}

// t put into the ascending list at its place, unless the list already holds it; false when the
// list cannot grow.
bool insertSorted(WyArray<double>& list, double t) {
    int at = list.length();
    while (at > 0 && list[at - 1] > t)
        --at;
    if (at > 0 && list[at - 1] == t)
        return true;
    const int before = list.length();
    list.insertAt(at, t);
    return list.length() > before;
}

// Two overlaps that follow on across a cut of the curve, read in this curve's order, as one: the
// first range grows to the end of the second.
bool joinOverlaps(ZuCurveIntData& data, int first, int second, double tol) {
    ZuImpInterval a1, a2, b1, b2;
    ZuPoint3d as, ae, bs, be;
    int da, db;
    data.getOverlap(first, a1, a2, as, ae, da);
    data.getOverlap(second, b1, b2, bs, be, db);
    if (da != db || std::fabs(a1.upperBound() - b1.lowerBound()) > tol)
        return false;
    // The other curve's ranges meet at the cut too: on from a's end along the direction.
    const bool meets = da ? std::fabs(a2.upperBound() - b2.lowerBound()) <= tol
                          : std::fabs(a2.lowerBound() - b2.upperBound()) <= tol;
    return meets;
}

} // namespace

int ZuImpNurbCurve3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                    ZuCurveIntData& data, const ZuTol& tol) const {
    WyArray<double> breaks, still;
    getParamsOfC1Discontinuity(breaks, tol);
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();
    const double slack = interval.tolerance();
    // The knots where the curve stands still, inside the interval.
    ZuVector3d d1;
    for (int i = 0; i < mKnots.length(); ++i) {
        const double t = mKnots[i];
        if ((i > 0 && t == mKnots[i - 1]) || !(t == t))
            continue;
        if ((interval.isBoundedBelow() && t < lower - slack) ||
            (interval.isBoundedAbove() && t > upper + slack))
            continue;
        evalPntDerivInPowerBasis(t, 1, &d1, nullptr);
        if (!d1.isEqualTo(ZuVector3d::kIdentity, tol))
            continue;
        if (still.append(t) < 0 || !insertSorted(breaks, t)) {
            data.reset();
            return 0;
        }
    }
    if (breaks.length() == 0)
        return ZuImpCurve3d::intersectWith(other, planeNormal, data, tol);

    data.reset();
    // The pieces between the breaks, without those that would start or end on a bounded end.
    WyArray<double> cuts;
    if (!(interval.isBoundedBelow() && std::fabs(lower - breaks[0]) <= slack))
        cuts.append(lower);
    for (int i = 0; i < breaks.length(); ++i)
        cuts.append(breaks[i]);
    if (!(interval.isBoundedAbove() && std::fabs(upper - breaks[breaks.length() - 1]) <= slack))
        cuts.append(upper);
    int result = 0;
    for (int q = 0; q + 1 < cuts.length(); ++q) {
        double s = cuts[q], e = cuts[q + 1];
        const double pull = (e - s) * kStillPull;
        if (holds(still, s))
            s += pull;
        if (holds(still, e))
            e -= pull;
        if (!(e > s))
            continue;
        ZuImpNurbCurve3d* piece = new ZuImpNurbCurve3d(*this);
        if (!piece)
            break;
        piece->setInterval(ZuImpInterval(s, e, slack), 1);
        // Each piece's answer in a container of its own, which the search empties anyway, in
        // the order data is read in.
        ZuCurveIntData found;
        if (data.orderReversed())
            found.reverseOrder();
        if (piece->ZuImpCurve3d::intersectWith(other, planeNormal, found, tol)) {
            result = 1;
            // The piece's points and parameters, read in this curve's order; a point at a cut
            // that the piece before found already is passed by.
            for (int i = 0; i < found.numIntPoints(); ++i) {
                double t1 = 0.0, t2 = 0.0;
                Zu::ZuXConfig c1, c2;
                found.getIntParams(i, t1, t2);
                found.getIntConfigs(i, c1, c2);
                const ZuPoint3d p = found.intPnt(i);
                if (!zuiIsKnownIntersection(tol, t1, t2, p, data))
                    data.addIntPoint(p, t1, t2, c1, c2, tol.equalPoint());
            }
            // The shared stretches of the pieces; one that goes on across the cut continues
            // the last one.
            for (int j = 0; j < found.numOverlap(); ++j) {
                ZuImpInterval r1, r2;
                ZuPoint3d ps, pe;
                int direction;
                found.getOverlap(j, r1, r2, ps, pe, direction);
                data.addOverlap(r1, r2, ps, pe, direction);
                const int last = data.numOverlap() - 1;
                if (last >= 1 && joinOverlaps(data, last - 1, last, tol.equalPoint())) {
                    ZuImpInterval a1, a2, b1, b2;
                    ZuPoint3d as, ae, bs, be;
                    int da, db;
                    data.getOverlap(last - 1, a1, a2, as, ae, da);
                    data.getOverlap(last, b1, b2, bs, be, db);
                    const ZuImpInterval j1(a1.lowerBound(), b1.upperBound(), a1.tolerance());
                    const ZuImpInterval j2 =
                        da ? ZuImpInterval(a2.lowerBound(), b2.upperBound(), a2.tolerance())
                           : ZuImpInterval(b2.lowerBound(), a2.upperBound(), a2.tolerance());
                    ZuCurveIntData merged;
                    if (data.orderReversed())
                        merged.reverseOrder();
                    // Rebuilt with the two as one: the container has no edit of an overlap.
                    for (int i = 0; i < data.numIntPoints(); ++i) {
                        double t1 = 0.0, t2 = 0.0;
                        Zu::ZuXConfig c1, c2;
                        data.getIntParams(i, t1, t2);
                        data.getIntConfigs(i, c1, c2);
                        merged.addIntPoint(data.intPnt(i), t1, t2, c1, c2, data.intTol(i));
                    }
                    for (int k = 0; k < last - 1; ++k) {
                        ZuImpInterval k1, k2;
                        ZuPoint3d ks, ke;
                        int dk;
                        data.getOverlap(k, k1, k2, ks, ke, dk);
                        merged.addOverlap(k1, k2, ks, ke, dk);
                    }
                    merged.addOverlap(j1, j2, as, be, da);
                    data = merged;
                }
            }
        }
        delete piece;
    }
    return result;
}
