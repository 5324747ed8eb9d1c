// Shared stretches of two curves: the subdivision search finds isolated meeting points, and where
// two curves coincide along a stretch it leaves points scattered over it. From each meeting with
// parallel tangents the stretch is walked along one curve, projecting onto the other, until the
// curves part; a walk that proves a stretch replaces the points in it by one overlap.

#include "kernel/ZuCurveIntShared.h"

#include <cmath>

#include "WyArray.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

// Tangents closer than this sine to parallel may start a shared stretch.
const double kParallelSine = 1e-6;
// Inside a shared stretch the curves keep this fraction of the tolerance apart at most: a touch
// stays within the tolerance only near the touch, and is far from it over most of its reach.
const double kInteriorShare = 0.1;
const int kInteriorSamples = 8;
// Walking steps as fractions of the walked range: the first, the longest, and the finest before
// the walk takes the curves as parted.
const double kFirstStep = 1.0 / 256.0;
const double kLongestStep = 1.0 / 64.0;
const double kFinestStep = 1e-14;
const int kWalkSteps = 20000;
const int kNewtonSteps = 40;
// An end of a stretch within this many tolerances of a curve's end ends there.
const double kEndReach = 4.0;
const int kMaxStretches = 16;

// One curve of the pair with its range; open ends are not clamped.
struct Side {
    const ZuImpCurve3d* curve;
    ZuImpPointOnCurve3d eval;
    double lo, hi;
    bool hasLo, hasHi, closed;

    Side(const ZuImpCurve3d& c, const ZuImpInterval& r, const ZuTol& tol)
        : curve(&c), eval(c), lo(r.lowerBound()), hi(r.upperBound()),
          hasLo(r.isBoundedBelow() != 0), hasHi(r.isBoundedAbove() != 0),
          closed(r.isBounded() && c.isClosed(tol) != 0) {}
    double clamp(double t) const {
        if (hasLo && t < lo)
            return lo;
        if (hasHi && t > hi)
            return hi;
        return t;
    }
    ZuPoint3d at(double t) { return eval.point(t); }
};

// The distance from p to the side once Newton's method has taken u to the foot of p.
double project(Side& b, const ZuPoint3d& p, double& u) {
    for (int k = 0; k < kNewtonSteps; ++k) {
        const ZuPoint3d q = b.at(u);
        const ZuVector3d d1 = b.eval.deriv(1), d2 = b.eval.deriv(2);
        const ZuVector3d r = q - p;
        double slope = d1.dotProduct(d1) + r.dotProduct(d2);
        if (!(slope > 0.0))
            slope = d1.dotProduct(d1);
        if (!(slope > 0.0))
            break;
        const double next = b.clamp(u - r.dotProduct(d1) / slope);
        if (!std::isfinite(next))
            return HUGE_VAL;
        const bool settled = std::fabs(next - u) <= 1e-15 * (1.0 + std::fabs(u));
        u = next;
        if (settled)
            break;
    }
    const double d = b.at(u).distanceTo(p);
    return d == d ? d : HUGE_VAL;
}

struct Pair {
    double s, u;
};

struct Stretch {
    Pair first, last; // first.s < last.s
    int sense;        // 1 when u grows with s
};

// From at along a in the direction sigma, while both curves stay within eps of each other and u
// moves the way sense says: the last place where they still do.
Pair walk(Side& a, Side& b, Pair at, int sigma, int sense, double eps) {
    const double width = a.hi - a.lo;
    double step = kFirstStep * width;
    const double finest = kFinestStep * (width + std::fabs(at.s));
    const double end = sigma > 0 ? a.hi : a.lo;
    const auto onward = [&](double from, double to) {
        return sense * sigma * (to - from) >= -1e-12 * (1.0 + std::fabs(from));
    };
    for (int i = 0; i < kWalkSteps && step >= finest && at.s != end; ++i) {
        double next = at.s + sigma * step;
        if (sigma > 0 ? next > end : next < end)
            next = end;
        double um = at.u;
        bool ok = project(b, a.at(0.5 * (at.s + next)), um) <= eps && onward(at.u, um);
        double un = um;
        ok = ok && project(b, a.at(next), un) <= eps && onward(um, un);
        if (ok) {
            at.s = next;
            at.u = un;
            step = std::fmin(2.0 * step, kLongestStep * width);
        } else {
            step *= 0.5;
        }
    }
    return at;
}

// An end of a stretch, walked in the direction sigma, put exactly on a curve's end that it
// reaches within the tolerance.
void snapEnd(Side& a, Side& b, Pair& at, int sigma, int sense, double eps) {
    const ZuPoint3d p = a.at(at.s);
    const double aEnd = sigma > 0 ? a.hi : a.lo;
    const bool aBounded = sigma > 0 ? a.hasHi : a.hasLo;
    const int bSigma = sigma * sense;
    const double bEnd = bSigma > 0 ? b.hi : b.lo;
    const bool bBounded = bSigma > 0 ? b.hasHi : b.hasLo;
    // Only the end on the walked side: a closed curve has the same point at both.
    const bool onA = aBounded && std::fabs(at.s - aEnd) <= 0.5 * (a.hi - a.lo) &&
                     a.at(aEnd).distanceTo(p) <= kEndReach * eps;
    const bool onB = bBounded && (!b.closed || std::fabs(at.u - bEnd) <= 0.5 * (b.hi - b.lo)) &&
                     b.at(bEnd).distanceTo(p) <= kEndReach * eps;
    if (onA)
        at.s = aEnd;
    if (onB) {
        at.u = bEnd;
        if (!onA)
            project(a, b.at(bEnd), at.s);
    } else if (onA) {
        project(b, a.at(aEnd), at.u);
    }
}

// Whether the curves stay well within the tolerance inside the stretch.
bool sharedInside(Side& a, Side& b, const Stretch& st, double eps) {
    if (!(a.at(st.first.s).distanceTo(a.at(st.last.s)) > 2.0 * kEndReach * eps))
        return false;
    for (int k = 1; k < kInteriorSamples; ++k) {
        const double f = static_cast<double>(k) / kInteriorSamples;
        double u = st.first.u + f * (st.last.u - st.first.u);
        if (!(project(b, a.at(st.first.s + f * (st.last.s - st.first.s)), u) <=
              kInteriorShare * eps))
            return false;
    }
    return true;
}

bool covers(const Stretch& st, const Pair& p) {
    const double su = 1e-12 * (1.0 + std::fabs(p.s)), uu = 1e-12 * (1.0 + std::fabs(p.u));
    const double ulo = std::fmin(st.first.u, st.last.u), uhi = std::fmax(st.first.u, st.last.u);
    return p.s >= st.first.s - su && p.s <= st.last.s + su && p.u >= ulo - uu && p.u <= uhi + uu;
}

} // namespace

int zuiFindSharedStretches(const ZuImpCurve3d& curve1, const ZuImpInterval& range1,
                           const ZuImpCurve3d& curve2, const ZuImpInterval& range2,
                           ZuCurveIntData& result, const ZuTol& tol) {
    const double eps = tol.equalPoint();
    if (!(eps > 0.0) || !std::isfinite(eps) || result.numIntPoints() == 0)
        return 0;
    // The walk runs along a curve with a bounded range.
    const bool swapped = !range1.isBounded();
    if (swapped && !range2.isBounded())
        return 0;
    Side a(swapped ? curve2 : curve1, swapped ? range2 : range1, tol);
    Side b(swapped ? curve1 : curve2, swapped ? range1 : range2, tol);
    if (!(a.hi > a.lo) || !std::isfinite(a.hi - a.lo))
        return 0;

    // Seeds: the meetings with parallel tangents.
    WyArray<Pair> seeds;
    for (int i = 0; i < result.numIntPoints(); ++i) {
        double t1 = 0.0, t2 = 0.0;
        result.getIntParams(i, t1, t2);
        Pair p = swapped ? Pair{t2, t1} : Pair{t1, t2};
        if (!std::isfinite(p.s) || !std::isfinite(p.u))
            continue;
        a.at(p.s);
        const ZuVector3d da = a.eval.deriv(1);
        b.at(p.u);
        const ZuVector3d db = b.eval.deriv(1);
        const double la = da.length(), lb = db.length();
        if (!(la > 0.0) || !(lb > 0.0) ||
            !(da.crossProduct(db).length() <= kParallelSine * la * lb))
            continue;
        seeds.append(p);
    }

    WyArray<Stretch> found, touches;
    for (int q = 0; q < seeds.length() && found.length() < kMaxStretches; ++q) {
        Pair seed = seeds[q];
        seed.s = a.clamp(seed.s);
        if (!(project(b, a.at(seed.s), seed.u) <= eps))
            continue;
        bool known = false;
        for (int k = 0; k < found.length() && !known; ++k)
            known = covers(found[k], seed);
        for (int k = 0; k < touches.length() && !known; ++k)
            known = covers(touches[k], seed);
        if (known)
            continue;
        a.at(seed.s);
        const ZuVector3d da = a.eval.deriv(1);
        b.at(seed.u);
        const int sense = da.dotProduct(b.eval.deriv(1)) > 0.0 ? 1 : -1;
        Stretch st;
        st.sense = sense;
        st.first = walk(a, b, seed, -1, sense, eps);
        st.last = walk(a, b, seed, 1, sense, eps);
        snapEnd(a, b, st.first, -1, sense, eps);
        snapEnd(a, b, st.last, 1, sense, eps);
        if (!(st.last.s > st.first.s) || !sharedInside(a, b, st, eps)) {
            // A touch: the curves stay within the tolerance only near it.
            if (st.last.s >= st.first.s && touches.append(st) < 0)
                break;
            continue;
        }
        if (found.append(st) < 0)
            break;
        // A stretch that runs into the seam of a closed curve goes on from its other end.
        const Pair ends[2] = {st.first, st.last};
        for (int e = 0; e < 2; ++e) {
            const Pair& p = ends[e];
            if (a.closed && (p.s == a.lo || p.s == a.hi))
                seeds.append(Pair{p.s == a.lo ? a.hi : a.lo, p.u});
            if (b.closed && (p.u == b.lo || p.u == b.hi))
                seeds.append(Pair{p.s, p.u == b.lo ? b.hi : b.lo});
        }
    }
    // The search may meet one touch more than once: the closest meeting stands for it.
    for (int k = 0; k < touches.length(); ++k) {
        int best = -1;
        double bestGap = HUGE_VAL;
        for (int i = result.numIntPoints() - 1; i >= 0; --i) {
            double t1 = 0.0, t2 = 0.0;
            result.getIntParams(i, t1, t2);
            const double s = swapped ? t2 : t1, u = swapped ? t1 : t2;
            if (!(s >= touches[k].first.s && s <= touches[k].last.s))
                continue;
            const double gap = a.at(s).distanceTo(b.at(u));
            if (best < 0 || gap < bestGap) {
                if (best >= 0)
                    result.removeIntPoint(best);
                best = i;
                bestGap = gap;
            } else {
                result.removeIntPoint(i);
            }
        }
    }
    if (found.length() == 0)
        return 0;

    // The points inside a stretch or at its ends are the stretch's.
    for (int i = result.numIntPoints() - 1; i >= 0; --i) {
        double t1 = 0.0, t2 = 0.0;
        result.getIntParams(i, t1, t2);
        const double s = swapped ? t2 : t1;
        const ZuPoint3d point = result.intPnt(i);
        for (int k = 0; k < found.length(); ++k) {
            const Stretch& st = found[k];
            if ((s >= st.first.s && s <= st.last.s) ||
                point.distanceTo(a.at(st.first.s)) <= kEndReach * eps ||
                point.distanceTo(a.at(st.last.s)) <= kEndReach * eps) {
                result.removeIntPoint(i);
                break;
            }
        }
    }
    // The overlaps in the order of their ranges on the first curve.
    WyArray<int> order;
    for (int k = 0; k < found.length(); ++k) {
        const auto lower1 = [&](int j) {
            return swapped ? std::fmin(found[j].first.u, found[j].last.u) : found[j].first.s;
        };
        int at = order.length();
        while (at > 0 && lower1(order[at - 1]) > lower1(k))
            --at;
        order.insertAt(at, k);
    }
    for (int k = 0; k < order.length(); ++k) {
        const Stretch& st = found[order[k]];
        const double ulo = std::fmin(st.first.u, st.last.u), uhi = std::fmax(st.first.u, st.last.u);
        const ZuImpInterval onA(st.first.s, st.last.s,
                                swapped ? range2.tolerance() : range1.tolerance());
        const ZuImpInterval onB(ulo, uhi, swapped ? range1.tolerance() : range2.tolerance());
        const ZuPoint3d start = swapped ? b.at(ulo) : a.at(st.first.s);
        const ZuPoint3d end = swapped ? b.at(uhi) : a.at(st.last.s);
        result.addOverlap(swapped ? onB : onA, swapped ? onA : onB, start, end,
                          st.sense > 0 ? 1 : 0);
    }
    return found.length();
}
