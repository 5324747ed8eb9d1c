// Nearest points of two curves: the global search over a grid of parameter pairs, the Newton
// refinement of one pair, and the distance and point forms that rest on them; the pair of a
// curve and a surface is the surface's to find.

#include <cmath>
#include <limits>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSurface.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

// The stand-in for an open side of a curve's interval in the box of the pair search.
const double kOpenBound = 1e21;
// The grid cuts each side of the box into this many steps: 22 samples per curve.
const int kGridSteps = 21;
const int kNewtonSteps = 44;
// More stops at a bound than this end the Newton walk.
const int kBoundStops = 4;
// A straight curve this many times faster than its partner is walked at the partner's speed.
const double kSpeedRatio = 1e6;
// The eigenvalue cut-off of the least-squares Newton step, 5 * 2^-52.
const double kStepTolerance = 1.1102230246251565e-15;
// Besides the nearest sample pair, the grid's next wells refined, deepest first.
const int kExtraWells = 8;
// How often a walk stopped by its window goes on in a wider one.
const int kWindowWidenings = 8;
// The other curve's tangent breaks are paired with this curve's as they are up to this many.
const int kBreakPairs = 64;
const double kInf = std::numeric_limits<double>::infinity();

// Moves p to t, keeping what it holds when it is there already.
inline void moveTo(ZuImpPointOnCurve3d& p, double t) {
    if (!(p.parameter() == t))
        p.setParameter(t);
}

// A curve's bounds in the box: an open side at the stand-in.
void boxOf(const ZuImpCurve3d& c, double& lo, double& hi) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    lo = iv.isBoundedBelow() ? iv.lowerBound() : -kOpenBound;
    hi = iv.isBoundedAbove() ? iv.upperBound() : kOpenBound;
}

// The bounds that the Newton walk keeps to: the range, or the curve's interval; an open side
// keeps nothing.
void walkRange(const ZuImpCurve3d& c, const ZuImpInterval* range, double& lo, double& hi) {
    ZuImpInterval iv;
    if (range)
        iv = *range;
    else
        c.getInterval(iv, 0, 0);
    lo = iv.isBoundedBelow() ? iv.lowerBound() : -kInf;
    hi = iv.isBoundedAbove() ? iv.upperBound() : kInf;
    if (hi < lo) {
        const double swap = lo;
        lo = hi;
        hi = swap;
    }
}

// The stretch of the line's parameters onto which the block projects. A copy of the line,
// opened to the stand-in bounds, takes the projection: the line itself, which may be shared or
// one of the library's constants, is neither changed nor notified.
ZuImpInterval projectedStretch(const ZuImpLinearEnt3d& line, const ZuImpBoundBlock3d& block) {
    ZuImpLinearEnt3d wide(line);
    wide.setInterval(ZuImpInterval(-kOpenBound, kOpenBound), 0);
    ZuImpInterval range;
    wide.projectBlockTo(block, range);
    return range;
}

// The box side of a line narrowed to the stretch range. Where the two part within the
// interval's tolerance the box keeps its side.
void narrow(const ZuImpInterval& interval, const ZuImpInterval& range, double& lo, double& hi) {
    ZuImpInterval cut;
    interval.intersectWith(range, cut);
    const double a = cut.isBoundedBelow() ? cut.lowerBound() : lo;
    const double b = cut.isBoundedAbove() ? cut.upperBound() : hi;
    lo = std::fmin(a, b);
    hi = std::fmax(a, b);
}

// The samples of one side of the grid: from lo by repeated steps, the last ones held at hi.
void gridValues(double lo, double hi, double step, double values[kGridSteps + 1]) {
    double x = lo;
    for (int i = 0; i <= kGridSteps; ++i) {
        values[i] = x > hi ? hi : x;
        x += step;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Forms that rest on the pair search

double ZuImpCurve3d::distanceTo(const ZuImpCurve3d& other, const ZuTol& tol) const {
    ZuPoint3d onOther;
    const ZuPoint3d onThis = closestPointTo(other, onOther, tol);
    return (onThis - onOther).length();
}

ZuPoint3d ZuImpCurve3d::closestPointTo(const ZuImpCurve3d& other, ZuPoint3d& onOther,
                                       const ZuTol& tol) const {
    ZuImpPointOnCurve3d a(ZuImpPointOnCurve3d::kScratchPoint, this);
    ZuImpPointOnCurve3d b(ZuImpPointOnCurve3d::kScratchPoint, &other);
    getClosestPointTo(other, a, b, tol);
    onOther = b.point();
    return a.point();
}

void ZuImpCurve3d::getClosestPointTo(const ZuImpSurface& surface, ZuImpPointOnCurve3d& onThis,
                                     ZuImpPointOnSurface& onSurface, const ZuTol& tol) const {
    surface.getClosestPointTo(*this, onThis, onSurface, tol);
}

// ---------------------------------------------------------------------------------------------
// Global search

namespace {

// One pair search: the box and the grid over it, and the curves' periods (0 when not
// periodic).
struct PairSearch {
    double lo[2], hi[2], step[2], period[2];
    double u[kGridSteps + 1], v[kGridSteps + 1];
    double d2[kGridSteps + 1][kGridSteps + 1];
};

// The window of the refinement about the sample t of side k: from two steps below to one
// above the first step point that is not below t. A periodic curve's window may run past its
// interval (by less than a period); any other is clipped to the box side.
ZuImpInterval windowAbout(const PairSearch& s, int k, double t) {
    const double lo = s.lo[k], hi = s.hi[k], step = s.step[k];
    double w = lo;
    for (int i = 0; i <= kGridSteps + 1 && w < t; ++i)
        w += step;
    double a = w - 2.0 * step, b = w + step;
    if (s.period[k] > 0.0) {
        if (b - a > s.period[k])
            b = a + s.period[k];
    } else {
        a = std::fmax(a, lo);
        b = std::fmin(b, hi);
    }
    return ZuImpInterval(std::fmin(a, b), std::fmax(a, b));
}

// Whether a walk that ended at t stopped at a bound of its window that is no end of the
// curve: the nearest pair may lie beyond it.
bool stoppedInside(const PairSearch& s, int k, double t, const ZuImpInterval& window) {
    const bool periodic = s.period[k] > 0.0;
    return (t == window.lowerBound() && (periodic || t > s.lo[k])) ||
           (t == window.upperBound() && (periodic || t < s.hi[k]));
}

// The window three times as long about t, clipped to the box side (a periodic curve's to one
// period).
ZuImpInterval widened(const PairSearch& s, int k, double t, const ZuImpInterval& window) {
    const double half = 1.5 * (window.upperBound() - window.lowerBound());
    double a = t - half, b = t + half;
    if (s.period[k] > 0.0) {
        if (b - a > s.period[k]) {
            a = t - 0.5 * s.period[k];
            b = t + 0.5 * s.period[k];
        }
    } else {
        a = std::fmax(a, s.lo[k]);
        b = std::fmin(b, s.hi[k]);
    }
    return ZuImpInterval(a, b);
}

// Whether the grid sample (i, j) lies no higher than any of its neighbours.
bool isWell(const PairSearch& s, int i, int j) {
    const double d = s.d2[i][j];
    if (!std::isfinite(d))
        return false;
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b)
            if (a >= 0 && a <= kGridSteps && b >= 0 && b <= kGridSteps && !(d <= s.d2[a][b]))
                return false;
    return true;
}

} // namespace

void ZuImpCurve3d::getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                                     ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const {
    // A composite finds the pair member by member.
    if (other.isKindOf(Zu::kCompositeCurve2d, 1) || other.isKindOf(Zu::kCompositeCurve3d, 1)) {
        other.getClosestPointTo(*this, onOther, onThis, tol);
        return;
    }
    onThis.setCurve(*this);
    onOther.setCurve(other);
    PairSearch s{{}, {}, {}, {0.0, 0.0}, {}, {}, {}};
    boxOf(*this, s.lo[0], s.hi[0]);
    boxOf(other, s.lo[1], s.hi[1]);

    // A straight curve needs only the stretch of it onto which the other curve's block
    // projects; a stretch beyond one of its ends makes that end the answer.
    if (isKindOf(Zu::kLinearEnt3d, 1)) {
        ZuImpInterval iv;
        getInterval(iv, 0, 0);
        const ZuImpInterval range =
            projectedStretch(static_cast<const ZuImpLinearEnt3d&>(*this), other.boundBlock(3, 1));
        int end = 0;
        if (range.isBoundedAbove() && iv.isBoundedBelow() &&
            iv.lowerBound() - iv.tolerance() > range.upperBound())
            end = -1;
        else if (iv.isBoundedAbove() && range.isBoundedBelow() &&
                 range.lowerBound() - range.tolerance() > iv.upperBound())
            end = 1;
        if (end) {
            const double t = end < 0 ? iv.lowerBound() : iv.upperBound();
            onThis.setParameter(t);
            other.getClosestPointTo(evalPoint(t), onOther, tol);
            return;
        }
        narrow(iv, range, s.lo[0], s.hi[0]);
    }
    if (other.isKindOf(Zu::kLinearEnt3d, 1)) {
        ZuImpInterval iv;
        other.getInterval(iv, 0, 0);
        const ZuImpInterval range =
            projectedStretch(static_cast<const ZuImpLinearEnt3d&>(other), boundBlock(3, 1));
        if (iv.isDisjoint(range)) {
            const double t = iv < range ? iv.upperBound() : iv.lowerBound();
            onOther.setParameter(t);
            getClosestPointTo(other.evalPoint(t), onThis, tol);
            return;
        }
        narrow(iv, range, s.lo[1], s.hi[1]);
    }

    // The grid: each curve's 22 points once, then every pair's distance.
    for (int k = 0; k < 2; ++k) {
        s.step[k] = (s.hi[k] - s.lo[k]) / kGridSteps;
        double period = 0.0;
        if ((k == 0 ? isPeriodic(period, 0) : other.isPeriodic(period, 0)) && period > 0.0)
            s.period[k] = period;
    }
    gridValues(s.lo[0], s.hi[0], s.step[0], s.u);
    gridValues(s.lo[1], s.hi[1], s.step[1], s.v);
    ZuPoint3d p[kGridSteps + 1], q[kGridSteps + 1];
    {
        ZuImpPointOnCurve3d a(ZuImpPointOnCurve3d::kScratchPoint, this);
        ZuImpPointOnCurve3d b(ZuImpPointOnCurve3d::kScratchPoint, &other);
        for (int i = 0; i <= kGridSteps; ++i) {
            p[i] = a.point(s.u[i]);
            q[i] = b.point(s.v[i]);
        }
    }
    int bi = 0, bj = 0;
    double best = 1e66 * 1e66;
    for (int i = 0; i <= kGridSteps; ++i) {
        for (int j = 0; j <= kGridSteps; ++j) {
            s.d2[i][j] = (p[i] - q[j]).lengthSqrd();
            // The first of equal pairs stays.
            if (s.d2[i][j] < best) {
                best = s.d2[i][j];
                bi = i;
                bj = j;
            }
        }
    }

    // The tangent breaks of the two curves within the box.
    WyArray<double> breaks[2];
    getParamsOfC1Discontinuity(breaks[0], ZuContext::gTol);
    other.getParamsOfC1Discontinuity(breaks[1], ZuContext::gTol);

    // The refinement of the sample pair (u, v) within the two windows, into first (on this
    // curve) and second. A straight curve a million times faster than its partner is walked as
    // a segment at the partner's speed, where Newton's steps keep their scale. A walk held at a
    // window bound inside the box goes on in a window three times as long: the grid's nearest
    // pair can lie more than a step from the nearest pair itself, most of all where two
    // curves cross at a small angle.
    const auto refinePair = [&](ZuImpPointOnCurve3d& first, ZuImpPointOnCurve3d& second, double u,
                                double v, ZuImpInterval window1, ZuImpInterval window2) {
        first.setParameter(u);
        second.setParameter(v);
        const double s1 = first.deriv(1).length();
        const double s2 = second.deriv(1).length();
        const double eps = ZuContext::gTol.equalPoint();
        const int walk = s2 > eps && s1 / s2 > kSpeedRatio && isKindOf(Zu::kLinearEnt3d, 0) ? 1
                         : s1 > eps && s2 / s1 > kSpeedRatio && other.isKindOf(Zu::kLinearEnt3d, 1)
                             ? 2
                             : 0;
        double kept = 0.0, keptU = u, keptV = v;
        for (int round = 0; round <= kWindowWidenings; ++round) {
            if (walk == 1) {
                // Parameter p on the segment is window1.lower + p s2 / s1 on this line.
                const double k = s2 / s1, w0 = window1.lowerBound();
                const double length = (window1.upperBound() - w0) / k;
                ZuImpLinearEnt3d segment(evalPoint(w0), first.deriv(1) * k, 1, 1);
                segment.setInterval(ZuImpInterval(0.0, length), 0);
                ZuImpPointOnCurve3d onSegment(ZuImpPointOnCurve3d::kScratchPoint, &segment);
                onSegment.setParameter((first.parameter() - w0) / k);
                const ZuImpInterval range(0.0, length);
                segment.getLocalClosestPoints(other, onSegment, second, &range, &window2, tol);
                // The segment's ends map onto the window's exactly.
                const double t = onSegment.parameter();
                first.setParameter(t == length ? window1.upperBound() : t * k + w0);
                first.point();
            } else if (walk == 2) {
                const double k = s1 / s2, w0 = window2.lowerBound();
                const double length = (window2.upperBound() - w0) / k;
                ZuImpLinearEnt3d segment(other.evalPoint(w0), second.deriv(1) * k, 1, 1);
                segment.setInterval(ZuImpInterval(0.0, length), 0);
                ZuImpPointOnCurve3d onSegment(ZuImpPointOnCurve3d::kScratchPoint, &segment);
                onSegment.setParameter((second.parameter() - w0) / k);
                const ZuImpInterval range(0.0, length);
                getLocalClosestPoints(segment, first, onSegment, &window1, &range, tol);
                const double t = onSegment.parameter();
                second.setParameter(t == length ? window2.upperBound() : t * k + w0);
                second.point();
            } else {
                getLocalClosestPoints(other, first, second, &window1, &window2, tol);
            }
            // The nearest pair of the rounds is kept: a wider window may let the walk slip into
            // another well.
            const double d = first.point().distanceTo(second.point());
            if (round == 0 || d < kept) {
                kept = d;
                keptU = first.parameter();
                keptV = second.parameter();
            }
            const bool grow1 = stoppedInside(s, 0, first.parameter(), window1);
            const bool grow2 = stoppedInside(s, 1, second.parameter(), window2);
            if (!grow1 && !grow2)
                break;
            if (grow1)
                window1 = widened(s, 0, first.parameter(), window1);
            if (grow2)
                window2 = widened(s, 1, second.parameter(), window2);
        }
        // Newton's steps cannot settle on a tangent break, where the nearest pair of kinked
        // curves often lies: each break within a window is offered with the other curve's
        // point nearest to it (over the whole curve: the window need not hold it), and pairs of
        // breaks as they are.
        const auto inWindow = [](double t, const ZuImpInterval& w) {
            return t >= w.lowerBound() && t <= w.upperBound();
        };
        const auto offer = [&](double t1, double t2, double d) {
            if (d < kept) {
                kept = d;
                keptU = t1;
                keptV = t2;
            }
        };
        if (breaks[0].length() || breaks[1].length()) {
            ZuImpPointOnCurve3d b1(ZuImpPointOnCurve3d::kScratchPoint, this);
            ZuImpPointOnCurve3d b2(ZuImpPointOnCurve3d::kScratchPoint, &other);
            for (int i = 0; i < breaks[0].length(); ++i) {
                const double t = breaks[0][i];
                if (!inWindow(t, window1))
                    continue;
                const ZuPoint3d at = b1.point(t);
                other.getClosestPointTo(at, b2, tol);
                offer(t, b2.parameter(), at.distanceTo(b2.point()));
                for (int j = 0; j < breaks[1].length() && breaks[1].length() <= kBreakPairs; ++j)
                    if (inWindow(breaks[1][j], window2))
                        offer(t, breaks[1][j], at.distanceTo(b2.point(breaks[1][j])));
            }
            for (int j = 0; j < breaks[1].length(); ++j) {
                const double t = breaks[1][j];
                if (!inWindow(t, window2))
                    continue;
                const ZuPoint3d at = b2.point(t);
                getClosestPointTo(at, b1, tol);
                offer(b1.parameter(), t, at.distanceTo(b1.point()));
            }
        }
        if (first.parameter() != keptU)
            first.setParameter(keptU);
        if (second.parameter() != keptV)
            second.setParameter(keptV);
        // A walk that ran off to the far stand-in bounds gives the grid's pair back.
        if (!(std::fabs(first.parameter()) < kOpenBound))
            first.setParameter(u);
        if (!(std::fabs(second.parameter()) < kOpenBound))
            second.setParameter(v);
    };

    // The nearest sample pair first, then the other wells in the order of their depth; a well
    // takes over only where its pair ends strictly nearer than the one kept.
    int wells[kExtraWells][2];
    int nWells = 0;
    for (int i = 0; i <= kGridSteps; ++i) {
        for (int j = 0; j <= kGridSteps; ++j) {
            if ((i == bi && j == bj) || !isWell(s, i, j))
                continue;
            int at = nWells < kExtraWells ? nWells++ : kExtraWells;
            while (at > 0 && s.d2[i][j] < s.d2[wells[at - 1][0]][wells[at - 1][1]]) {
                if (at < kExtraWells) {
                    wells[at][0] = wells[at - 1][0];
                    wells[at][1] = wells[at - 1][1];
                }
                --at;
            }
            if (at < kExtraWells) {
                wells[at][0] = i;
                wells[at][1] = j;
            }
        }
    }
    refinePair(onThis, onOther, s.u[bi], s.v[bj], windowAbout(s, 0, s.u[bi]),
               windowAbout(s, 1, s.v[bj]));
    if (nWells == 0)
        return;
    double kept = (onThis.point() - onOther.point()).length();
    ZuImpPointOnCurve3d a(ZuImpPointOnCurve3d::kScratchPoint, this);
    ZuImpPointOnCurve3d b(ZuImpPointOnCurve3d::kScratchPoint, &other);
    for (int w = 0; w < nWells; ++w) {
        const double u = s.u[wells[w][0]], v = s.v[wells[w][1]];
        refinePair(a, b, u, v, windowAbout(s, 0, u), windowAbout(s, 1, v));
        const ZuPoint3d pa = a.point(), pb = b.point();
        const double d = (pa - pb).length();
        // Rounding apart, the same pair found again keeps the earlier one.
        if (d < kept && kept - d > 1e-12 * (1.0 + kept)) {
            kept = d;
            setPoint(onThis, a.parameter(), pa);
            setPoint(onOther, b.parameter(), pb);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Local refinement

void ZuImpCurve3d::getLocalClosestPoints(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                                         ZuImpPointOnCurve3d& onOther, const ZuImpInterval* range1,
                                         const ZuImpInterval* range2, const ZuTol& tol) const {
    double lo[2], hi[2];
    walkRange(*this, range1, lo[0], hi[0]);
    walkRange(other, range2, lo[1], hi[1]);
    double x[2] = {onThis.parameter(), onOther.parameter()};
    const double e = tol.equalPoint();
    const double tolSq = e * e;
    NmMatrix jacobian(2, 2);
    if (jacobian.rowDim() != 2)
        return;
    ZuPoint3d p = onThis.point(), q = onOther.point();
    int stops = 0;
    for (int iteration = 1; iteration <= kNewtonSteps; ++iteration) {
        const ZuPoint3d pPrev = p, qPrev = q;
        const ZuVector3d t1 = onThis.deriv(1), s1 = onThis.deriv(2);
        const ZuVector3d t2 = onOther.deriv(1), s2 = onOther.deriv(2);
        const ZuVector3d d = p - q;
        // Newton on the gradient of |P - Q|^2 / 2; r is the descent.
        jacobian(0, 0) = t1.lengthSqrd() + s1.dotProduct(d);
        jacobian(1, 1) = t2.lengthSqrd() - s2.dotProduct(d);
        jacobian(0, 1) = jacobian(1, 0) = -t1.dotProduct(t2);
        const double r[2] = {-t1.dotProduct(d), t2.dotProduct(d)};
        const double speedSq[2] = {t1.lengthSqrd(), t2.lengthSqrd()};
        // A coordinate at a bound where the descent points out of the range is held there: the
        // nearest pair with that end fixed is sought. Held both, the pair is the answer.
        bool held[2], out[2];
        for (int i = 0; i < 2; ++i) {
            const bool atLo = x[i] == lo[i], atHi = x[i] == hi[i];
            held[i] = (atLo && r[i] <= 0.0) || (atHi && r[i] >= 0.0);
            out[i] = atLo || atHi;
        }
        if (held[0] && held[1])
            break;
        // The step along one coordinate alone, by its own Newton step, or where the distance
        // curves the wrong way by the step without the curvature term, which still descends.
        const auto alone = [&](int i) {
            return jacobian(i, i) > 0.0 ? r[i] / jacobian(i, i)
                   : speedSq[i] > 0.0   ? r[i] / speedSq[i]
                                        : 0.0;
        };
        NmVector dx(2);
        if (held[0] || held[1]) {
            const int i = held[0] ? 1 : 0;
            dx[i] = alone(i);
            dx[1 - i] = 0.0;
        } else {
            dx[0] = r[0];
            dx[1] = r[1];
            NmMatrix j(jacobian);
            if (j.rowDim() != 2)
                break;
            j.force(dx, kStepTolerance);
            // Where the distance curves the wrong way Newton's step climbs; the step without
            // the curvature terms (Gauss-Newton) still descends, and reaches a crossing fast
            // even at a small angle.
            if (!(dx[0] * r[0] + dx[1] * r[1] > 0.0)) {
                NmMatrix g(jacobian);
                if (g.rowDim() != 2)
                    break;
                g(0, 0) = speedSq[0];
                g(1, 1) = speedSq[1];
                dx[0] = r[0];
                dx[1] = r[1];
                g.force(dx, kStepTolerance);
            }
            // A step that does not descend, or that leaves the range where the descent leads
            // into it, gives way to the step of the coordinate that promises more.
            const bool ascends = !(dx[0] * r[0] + dx[1] * r[1] > 0.0);
            const bool leaves =
                (out[0] && x[0] + dx[0] != std::fmin(hi[0], std::fmax(lo[0], x[0] + dx[0]))) ||
                (out[1] && x[1] + dx[1] != std::fmin(hi[1], std::fmax(lo[1], x[1] + dx[1])));
            if (ascends || leaves) {
                const double gain0 = r[0] * alone(0), gain1 = r[1] * alone(1);
                const int i = gain0 >= gain1 ? 0 : 1;
                dx[i] = alone(i);
                dx[1 - i] = 0.0;
            }
        }
        // The bound itself, not x + (bound - x), which rounding may leave just inside it.
        double next[2];
        bool cut = false;
        for (int i = 0; i < 2; ++i) {
            next[i] = x[i] + dx[i];
            if (lo[i] >= next[i] && dx[i] != 0.0) {
                next[i] = lo[i];
                cut = true;
                ++stops;
            } else if (next[i] >= hi[i] && dx[i] != 0.0) {
                next[i] = hi[i];
                cut = true;
                ++stops;
            }
        }
        if (stops > kBoundStops || !std::isfinite(next[0]) || !std::isfinite(next[1]))
            break;
        // A step along one coordinate only, or one cut short at a bound, proves nothing about
        // convergence.
        cut = cut || ((dx[0] == 0.0) != (dx[1] == 0.0) && !(held[0] || held[1]));
        x[0] = next[0];
        x[1] = next[1];
        moveTo(onThis, x[0]);
        moveTo(onOther, x[1]);
        p = onThis.point();
        q = onOther.point();
        if ((p - qPrev).lengthSqrd() < tolSq ||
            (!cut && (p - pPrev).lengthSqrd() < tolSq && (q - qPrev).lengthSqrd() < tolSq))
            break;
    }
    // The points of the final parameters are known: they stay computed.
    setPoint(onThis, x[0], p);
    setPoint(onOther, x[1], q);
}
