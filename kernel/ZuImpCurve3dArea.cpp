// The area of a planar curve against its chord, and the containment and orientation tests in
// the XY plane, which count the curve's crossings of a ray.

#include <algorithm>
#include <cmath>

#include "NmVector.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurveArea.h"
#include "kernel/ZuCurveCrossings.h"
#include "kernel/ZuCurveSampleData.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmPointList.h"

// ---------------------------------------------------------------------------------------------
// Signed crossings

namespace {

// A sample this close to the ray's line at an end of the curve counts as on it.
const double kLevelWithRay = 1e-7;
// Halvings of a span that holds the point before the point counts as on the curve: the span is
// then a 2^-64 part of the range, below what the parameter can resolve.
const int kCrossingDepthLimit = 64;

struct CrossingQuery {
    ZuImpPointOnCurve3d& onCurve;
    const NmVector& q;
    NmPointList& samples;
    double tol;
    // The curve's own interval, against which span ends are told from curve ends.
    ZuImpInterval curveInterval;
};

// +1 for a sample below the ray's line, -1 above, 0 on it.
int sideOfRay(const CrossingQuery& c, int node, bool atCurveEnd) {
    const double dy = c.samples.coords[static_cast<long>(node) * c.samples.dim + 1] - c.q[1];
    if (atCurveEnd && std::fabs(dy) < kLevelWithRay)
        return 0;
    return dy < 0.0 ? 1 : (dy > 0.0 ? -1 : 0);
}

// The principal block of the run first..last over [a, b], the run refined until the block can
// be built. False when it cannot be (a run that cannot be refined, samples past the coarseness
// limit that still give none).
bool spanBlock(CrossingQuery& c, int& first, int& last, double a, double b, NmBoundBlock& block) {
    int n = zuiRunLength(c.samples, first, last);
    if (n < 2)
        return false;
    double h = (b - a) / (n - 1);
    int middle = -1;
    for (;;) {
        if (n < 5) {
            if (!zuiSampleCurveSpan(a, b, 2, first, middle, last, c.onCurve, c.samples))
                return false;
            h /= 2;
            n = 2 * n - 1;
        }
        if (block.setPrincipal(c.samples, 2, first, last, h, c.tol))
            return true;
        if (n > NmBoundBlock::kCoarsenessTestLimit ||
            !zuiSampleCurveSpan(a, b, 2, first, middle, last, c.onCurve, c.samples))
            return false;
        h /= 2;
        n = 2 * n - 1;
    }
}

// Whether the block is too thin to tell a point in it from one on the curve.
bool isThin(const NmBoundBlock& block, double tol) {
    if (block.isBox()) {
        int wide = 0;
        for (int i = 0; i < block.dim(); ++i) {
            const double extent = block.upper()[i] - block.lower()[i];
            if (extent < tol)
                return true;
            ++wide;
        }
        return wide < 2;
    }
    if (block.edgeCount() < 2)
        return true;
    for (int j = 0; j < block.edgeCount(); ++j) {
        const NmVector& e = block.edge(j);
        if (std::sqrt(e * e) < tol)
            return true;
    }
    return false;
}

int countCrossings(CrossingQuery& c, int first, int last, double a, double b, int depth) {
    NmBoundBlock block;
    const bool built = spanBlock(c, first, last, a, b, block);
    const double q[2] = {c.q[0], c.q[1]};
    if (built && block.contains(q, c.tol)) {
        if (isThin(block, c.tol))
            return kZuOnCurveCrossings;
        const double tm = 0.5 * (a + b);
        const int middle = c.samples.middle(first, last);
        // A span that no longer splits holds the point as closely as the parameter can tell.
        if (depth >= kCrossingDepthLimit || !(a < tm && tm < b) || middle < 0 || middle == first ||
            middle == last)
            return kZuOnCurveCrossings;
        const int r1 = countCrossings(c, first, middle, a, tm, depth + 1);
        if (r1 == kZuOnCurveCrossings)
            return r1;
        const int r2 = countCrossings(c, middle, last, tm, b, depth + 1);
        if (r2 == kZuOnCurveCrossings)
            return r2;
        return r1 + r2;
    }
    // Without a block the span is judged by its chord, as a span the ray meets.
    if (!built || block.isHitByAxisRay(c.q, c.tol)) {
        const ZuImpInterval& iv = c.curveInterval;
        const bool curveStart = iv.isBoundedBelow() && a == iv.lowerBound();
        const bool curveEnd = iv.isBoundedAbove() && b == iv.upperBound();
        return sideOfRay(c, first, curveStart) - sideOfRay(c, last, curveEnd);
    }
    return 0;
}

} // namespace

int zuiCountSignedCrossings(ZuImpPointOnCurve3d& onCurve, const NmVector& q, NmPointList& samples,
                            int first, int last, double a, double b, double tol) {
    if (q.dim() < 2 || !onCurve.curve())
        return 0;
    CrossingQuery c{onCurve, q, samples, tol, ZuImpInterval()};
    onCurve.curve()->getInterval(c.curveInterval, 0, 0);
    return countCrossings(c, first, last, a, b, 0);
}

namespace {

// The signed crossings of [a, b] with the ray from q, over samples of its own.
int spanCrossings(ZuImpPointOnCurve3d& onCurve, const NmVector& q, double a, double b, double tol) {
    NmPointList samples;
    int first = -1, middle = -1, last = -1;
    if (!zuiSampleCurveSpan(a, b, 2, first, middle, last, onCurve, samples))
        return 0;
    return zuiCountSignedCrossings(onCurve, q, samples, first, last, a, b, tol);
}

} // namespace

Zu::PointContainment ZuImpCurve3d::contains(const ZuPoint3d& p, int& counterClockwise,
                                            const ZuTol& tol) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return Zu::kPointOutside;
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    NmVector q(2);
    q[0] = p.x;
    q[1] = p.y;
    const int r =
        spanCrossings(onThis, q, interval.lowerBound(), interval.upperBound(), tol.equalPoint());
    if (r == kZuOnCurveCrossings)
        return Zu::kPointOnCurve;
    if (r % 4 == 0)
        return Zu::kPointOutside;
    counterClockwise = r > 0 ? 1 : 0;
    return Zu::kPointInside;
}

int ZuImpCurve3d::isCounterClock() const {
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    const double step = (hi - lo) / 17;
    const double mid = 0.5 * (lo + hi);
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);

    // A parameter where the curve is not level; each walk takes at most the steps the interval
    // holds, also when a step is lost in rounding.
    const double kLevel = 1e-7;
    double t = mid;
    bool found = false;
    for (int k = 0; k <= 17; ++k) {
        onThis.setParameter(t);
        if (std::fabs(onThis.deriv(1).y) > kLevel) {
            found = true;
            break;
        }
        t -= step;
        if (!(t > lo + step))
            break;
    }
    if (!found) {
        t = mid;
        for (int k = 0; k <= 17; ++k) {
            onThis.setParameter(t);
            if (std::fabs(onThis.deriv(1).y) > kLevel)
                break;
            const double next = t + step;
            if (!(next < hi - step))
                break;
            t = next;
        }
    }
    onThis.setParameter(t);
    const ZuVector3d d1 = onThis.deriv(1);
    const ZuVector3d d2 = onThis.deriv(2);
    const ZuPoint3d p = onThis.point();
    // The cut around t keeps the curve monotone in y there, so the ray from p leaves it clean.
    double h = step / 2;
    if (d2.y != 0.0)
        h = std::min(h, std::fabs(d1.y / d2.y));

    NmVector q(2);
    q[0] = p.x;
    q[1] = p.y;
    const double kCountTol = 1e-12;
    // A part that passes through p again (the curve touches itself there) tells nothing.
    int r1 = spanCrossings(onThis, q, lo, t - h, kCountTol);
    if (r1 == kZuOnCurveCrossings)
        r1 = 0;
    int r2 = spanCrossings(onThis, q, t + h, hi, kCountTol);
    if (r2 == kZuOnCurveCrossings)
        r2 = 0;
    // Starting upward, p lies on the right of a counter-clockwise curve: nothing crosses to its
    // right (total 1); starting downward, on its left, the far side crosses upward (total 2).
    // A clockwise curve gives 0 or -1 the same way.
    const int total = (d1.y > 0.0 ? 1 : 0) + r1 + r2;
    return total > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Area

int ZuImpCurve3d::area(double from, double to, double& value, const ZuTol& tol) const {
    ZuImpPlanarEnt plane;
    if (!isPlanar(plane, tol))
        return 0;
    const ZuVector3d n = plane.normal();
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    // A side without a bound limits nothing; a bound that is no number is outside any.
    const auto inside = [&interval](double t) {
        return !std::isnan(t) && (!interval.isBoundedBelow() || t >= interval.lowerBound()) &&
               (!interval.isBoundedAbove() || t <= interval.upperBound());
    };
    if (!inside(from) || !inside(to))
        return 0;
    CurveAreaData data(ZuPoint3d::kOrigin, *this, n);
    const ZuPoint3d pFrom = data.onCurve.point(from);
    const ZuPoint3d pTo = data.onCurve.point(to);
    data.reference = pFrom + 0.5 * (pTo - pFrom);
    double integral;
    if (!zuiIntegrateCurveArea(data, from, to, tol.equalPoint(), integral))
        return 0;
    value = from > to ? -0.5 * integral : 0.5 * integral;
    return 1;
}
