// The stretches two curves share on one carrier: their ends mapped onto each other and the
// arrangement those ends make.

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "numeric/NmFinite.h"

namespace {

// An open end of a range.
const double kOpen = 1e50;

// The ends of a curve as numbers and as points. An open end has the value -kOpen or kOpen and its
// flag false, and its point must not be read as an end of the curve.
struct Range {
    double lo, hi;
    ZuPoint3d start, end;
    bool hasStart, hasEnd;
};

Range rangeOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    Range r;
    // The origin gives both points a definite value before getInterval is asked for the ends.
    r.start = r.end = ZuPoint3d::kOrigin;
    c.getInterval(iv, r.start, r.end);
    r.hasStart = iv.isBoundedBelow() != 0;
    r.hasEnd = iv.isBoundedAbove() != 0;
    r.lo = r.hasStart ? iv.lowerBound() : -kOpen;
    r.hi = r.hasEnd ? iv.upperBound() : kOpen;
    return r;
}

ZuImpInterval intervalOf(double lo, double hi) {
    ZuImpInterval iv;
    // Exact comparison works because open ends carry the constant itself, assigned and never
    // computed. An interval open on both sides stays as it was constructed.
    const bool below = lo != -kOpen, above = hi != kOpen;
    if (below && above)
        iv.set(lo, hi);
    else if (below)
        iv.set(1, lo);
    else if (above)
        iv.set(0, hi);
    return iv;
}

// A point of the case table, given only where its end exists.
struct EndPoint {
    bool set;
    ZuPoint3d p;
};

struct Stretch {
    double lo1, hi1, lo2, hi2;
    EndPoint start, end;
};

struct Touch {
    double t, u;
};

// What the arrangement of the ends gives: at most two stretches and two touching points.
struct Arrangement {
    Stretch stretch[2];
    int stretches = 0;
    Touch touch[2];
    int touches = 0;

    // Nothing checks the index against the two slots, so a new case in overlap must keep to two
    // stretches and two touches.
    void add(double lo1, double hi1, double lo2, double hi2, EndPoint start, EndPoint end) {
        stretch[stretches++] = Stretch{lo1, hi1, lo2, hi2, start, end};
    }
    void meet(double t, double u) { touch[touches++] = Touch{t, u}; }
};

} // namespace

// Maps the ends of other to parameters on this curve. With opposite directions start may come out
// above end, and an open start becomes kOpen instead of -kOpen, since other then comes in from
// this curve's upper side.
void ZuImpCurve3d::getOverlapParams(const ZuImpCurve3d& other, int sameDirection, double& start,
                                    double& end, const ZuTol& tol) const {
    const Range o = rangeOf(other);
    if (o.hasStart) {
        start = paramOf(o.start, tol);
        snapOverlapParam(other, start, o.lo, 1, tol);
    } else {
        start = sameDirection ? -kOpen : kOpen;
    }
    if (o.hasEnd) {
        end = paramOf(o.end, tol);
        snapOverlapParam(other, end, o.hi, 0, tol);
    } else {
        end = sameDirection ? kOpen : -kOpen;
    }
}

// Replaces t by this curve's exact bound when its point coincides with that end within tol. The
// case table in overlap compares parameters with ==, so a t left a rounding error away from the
// bound would fall into another case.
void ZuImpCurve3d::snapOverlapParam(const ZuImpCurve3d& other, double& t, double u, int isStart,
                                    const ZuTol& tol) const {
    const Range r = rangeOf(*this);
    const bool closed = isClosed(ZuContext::gTol) != 0;
    ZuImpPointOnCurve3d here(ZuImpPointOnCurve3d::kScratchPoint, this),
        there(ZuImpPointOnCurve3d::kScratchPoint, &other);
    if (r.hasStart && here.point(t).isEqualTo(r.start, tol)) {
        if (closed) {
            // At the closure both ends are the point: the way the curves run there picks it.
            const ZuVector3d d1 = here.deriv(1, t);
            ZuVector3d d2 = there.deriv(1, u);
            // Turned round at other's end, d2 points back into other's range, as it already does
            // at other's start. If it agrees with this curve's tangent, other lies just after the
            // seam and t becomes the lower bound. For curves running the same way, an other that
            // ends at the seam gives a negative product and so the upper bound.
            if (!isStart)
                d2 = -d2;
            t = d2.dotProduct(d1) > 0.0 ? r.lo : r.hi;
        } else {
            t = r.lo;
        }
    }
    if (r.hasEnd && !closed && here.point(t).isEqualTo(r.end, tol))
        t = r.hi;
}

int ZuImpCurve3d::overlap(const ZuImpCurve3d& other, ZuCurveIntData& result,
                          const ZuTol& tol) const {
    // Cleared before the early returns, so that a result of 0 leaves no overlaps from an earlier
    // call.
    result.reset();
    int dir = 1;
    if (!nmi::usableTol(tol.equalPoint()) || !nmi::usableTol(tol.equalVector()) ||
        !unboundedOverlap(other, dir, tol))
        return 0;
    // Two offsets of one base share their carrier only where their ranges meet.
    if (isKindOf(Zu::kOffsetCurve3d, 0) && other.isKindOf(Zu::kOffsetCurve3d, 0)) {
        const ZuImpOffsetCurve3d& a = static_cast<const ZuImpOffsetCurve3d&>(*this);
        const ZuImpOffsetCurve3d& b = static_cast<const ZuImpOffsetCurve3d&>(other);
        if (a.curve() == b.curve()) {
            ZuImpInterval ia, ib;
            getInterval(ia, 0, 0);
            other.getInterval(ib, 0, 0);
            if (!ia.intersectWith(ib))
                return 0;
        }
    }
    const Range r1 = rangeOf(*this), r2 = rangeOf(other);
    const double L1 = r1.lo, H1 = r1.hi, L2 = r2.lo, H2 = r2.hi;
    double S = 0.0, E = 0.0, S2 = 0.0, E2 = 0.0;
    // S and E are the start and end of other on this curve; S2 and E2 are the start and end of
    // this curve on other.
    getOverlapParams(other, dir, S, E, tol);
    other.getOverlapParams(*this, dir, S2, E2, tol);

    auto in1 = [&](double x) { return L1 <= x && x <= H1; };
    auto in2 = [&](double x) { return L2 <= x && x <= H2; };
    auto inside2 = [&](double x) { return L2 < x && x < H2; };
    // Ordered so that d names an end of other lying in this range, when other has one there.
    double d = S, f = E;
    // After the swap d lies in this range if either end does, and d <= f if both do. Over [0, 10],
    // an opposite curve with S = 8 and E = 3 gives d = 3 and f = 8.
    if ((in1(d) && in1(f) && d > f) || (!in1(d) && in1(f))) {
        d = E;
        f = S;
    }
    const EndPoint startThis{r1.hasStart, r1.start}, endThis{r1.hasEnd, r1.end};
    const EndPoint startOther{r2.hasStart, r2.start}, endOther{r2.hasEnd, r2.end};
    const bool otherClosed = other.isClosed(ZuContext::gTol) != 0;
    const bool fBefore = L1 <= f && f < H1; // f in [L1, H1)

    Arrangement a;
    if (d == L1) {
        // Other begins inside this range, runs over its end and comes round to its start. On a
        // circle of period 10, [0, 4] against [2, 10] in the same direction shares [2, 4] and
        // touches at 0, where S2 = 10.
        if (fBefore && inside2(E2)) {
            a.add(f, H1, dir ? L2 : E2, dir ? E2 : H2, dir ? startOther : endOther, endThis);
            if (!otherClosed)
                a.meet(L1, S2);
        } else if (fBefore && E2 == L2) {
            a.add(L1, f, L2, H2, startThis, endOther);
        } else if (fBefore) {
            a.add(L1, f, L2, H2, startThis, E2 == H2 ? startOther : dir ? endOther : startOther);
        } else if (f == H1 && r1.hasStart && r1.hasEnd &&
                   !other.isOn(evalPoint((L1 + H1) / 2), tol)) {
            a.meet(L1, S2);
            a.meet(H1, E2);
        } else if (f == H1) {
            a.add(L1, H1, L2, H2, startThis, endThis);
        } else if (in2(E2)) {
            a.add(L1, H1, dir ? L2 : E2, dir ? E2 : H2, startThis, endThis);
        } else {
            a.meet(L1, S2);
        }
    } else if (L1 < d && fBefore && in2(E2)) {
        // Both ends of other lie inside, yet this curve's end is on other too: other wraps across
        // the seam and leaves the gap from d to f. Around a closed [0, 10], a same-way curve from
        // 8 through the seam to 3 gives [0, 3] and [8, 10].
        a.add(L1, d, dir ? S2 : L2, dir ? H2 : S2, startThis, dir ? endOther : startOther);
        a.add(f, H1, dir ? L2 : E2, dir ? E2 : H2, dir ? startOther : endOther, endThis);
    } else if (L1 < d && fBefore) {
        a.add(d, f, L2, H2, dir ? startOther : endOther, dir ? endOther : startOther);
    } else if (L1 < d && f == H1 && S2 == L2) {
        a.add(d, H1, L2, H2, endOther, startOther);
    } else if (L1 < d && f == H1 && inside2(S2)) {
        a.add(L1, d, dir ? S2 : L2, dir ? H2 : S2, startThis, dir ? endOther : startOther);
        if (!otherClosed)
            a.meet(H1, E2);
    } else if (L1 < d && f == H1 && S2 == H2) {
        a.add(d, H1, L2, H2, startOther, endOther);
    } else if (L1 < d && f == H1) {
        a.add(d, H1, L2, H2, dir ? startOther : endOther, endThis);
    } else if (L1 < d && d < H1 && !in1(f) && in2(S2)) {
        // One end of other lies inside, and S2 tells on which side of d the shared part is. With
        // the same direction and parameters, [0, 10] against [-4, 6] has S2 = 0 on other and
        // shares [0, 6]; against [6, 15] it is off other, and the next case gives [6, 10].
        a.add(L1, d, dir ? S2 : L2, dir ? H2 : S2, startThis, dir ? endOther : startOther);
    } else if (L1 < d && d < H1 && !in1(f)) {
        // With opposite directions the range on other is built from E2 up to H2, which keeps it
        // ascending. If u = 15 - t and other is [0, 9], then d = 6 and E2 = 5, so [6, 10] here
        // pairs with [5, 9] there.
        a.add(d, H1, dir ? L2 : E2, dir ? E2 : H2, dir ? startOther : endOther, endThis);
    } else if (d == H1 && !in1(f) && in2(S2)) {
        a.add(L1, H1, dir ? S2 : L2, dir ? H2 : S2, startThis, endThis);
    } else if (d == H1 && !in1(f)) {
        a.meet(H1, E2);
    } else if (!in1(d) && in2(S2)) {
        // No end of other lies in this range, so other either covers this curve whole or misses
        // it; with S2 off other nothing is added.
        a.add(L1, H1, dir ? S2 : E2, dir ? E2 : S2, startThis, endThis);
    }

    // An end point stands for an overlap's end only where that end is bounded; elsewhere the
    // point handed on is the one handed last.
    ZuPoint3d passed = ZuPoint3d::kOrigin;
    for (int k = 0; k < a.stretches; ++k) {
        const Stretch& s = a.stretch[k];
        if (s.lo1 != -kOpen && s.start.set)
            passed = s.start.p;
        // Copied before the end point overwrites passed. A first stretch bounded only below hands
        // its start point on twice.
        const ZuPoint3d start = passed;
        if (s.hi1 != kOpen && s.end.set)
            passed = s.end.p;
        result.addOverlap(intervalOf(s.lo1, s.hi1), intervalOf(s.lo2, s.hi2), start, passed, dir);
    }
    for (int k = 0; k < a.touches; ++k)
        result.addIntPoint(evalPoint(a.touch[k].t), a.touch[k].t, a.touch[k].u, Zu::kXInOverlap,
                           Zu::kXInOverlap, tol.equalPoint());
    return result.numIntPoints() > 0 || result.numOverlap() > 0 ? 1 : 0;
}
