// Arc length of a curve and the parameter at a given arc length.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "NmFunc.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurvePointDistance.h"
#include "kernel/ZuLengthSearchRange.h"
#include "numeric/NmFinite.h"

// |K'(t)|; the handle is a point on the curve.
double zuiSpeed(void* handle, double t) {
    ZuImpPointOnCurve3d& onCurve = *static_cast<ZuImpPointOnCurve3d*>(handle);
    zuiMoveTo(onCurve, t);
    return onCurve.deriv(1).length();
}

namespace {

// t into the ascending breaks[0 .. count - 1], unless it is there already: the new count. The
// array must have room past count.
int insertBreak(WyArray<double>& breaks, int count, double t) {
    int j = count;
    while (j > 0 && breaks[j - 1] > t)
        --j;
    if (j > 0 && breaks[j - 1] == t)
        return count;
    for (int k = count; k > j; --k)
        breaks[k] = breaks[k - 1];
    breaks[j] = t;
    return count + 1;
}

// The curve's C1 breaks strictly inside (lo, hi), ascending and each once (a kind may list them
// in any order), at the front of breaks. The count.
int breaksInside(const ZuImpCurve3d& curve, double lo, double hi, WyArray<double>& breaks) {
    curve.getParamsOfC1Discontinuity(breaks, ZuContext::gTol);
    int inside = 0;
    for (int i = 0; i < breaks.length(); ++i) {
        const double t = breaks[i];
        if (t > lo && t < hi)
            inside = insertBreak(breaks, inside, t);
    }
    return inside;
}

// The neighbouring double of a finite t, above it (up) or below.
double neighbour(double t, bool up) {
    if (t == 0.0)
        return up ? DBL_TRUE_MIN : -DBL_TRUE_MIN;
    std::uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    bits = (t > 0.0) == up ? bits + 1 : bits - 1;
    std::memcpy(&t, &bits, sizeof bits);
    return t;
}

// Whether the speed jumps by more than tol times its larger side between the parameters before
// and after. Only such a jump troubles the quadrature; a turn of the tangent at constant speed
// (every corner of a polyline with chord knots) does not, and a jump below tol times the speed
// moves the integral by less than tol. The speeds are read through the point that the
// quadrature moves anyway.
bool speedJumps(ZuImpPointOnCurve3d& onThis, double before, double after, double tol) {
    const double left = zuiSpeed(&onThis, before), right = zuiSpeed(&onThis, after);
    return std::fabs(left - right) > tol * (left > right ? left : right);
}

// The same at a break t, its sides read at the neighbouring doubles.
bool speedJumpsAt(ZuImpPointOnCurve3d& onThis, double t, double tol) {
    return speedJumps(onThis, neighbour(t, false), neighbour(t, true), tol);
}

// The breaks of a periodic curve at which the speed jumps, repeated by whole periods, strictly
// inside (lo, hi), a range of one period: ascending and each once. Each listed break is read
// where the kind places it, in its interval [a, a + period]; a break at either end is the seam,
// whose sides are read just inside the two ends. The count.
int periodicJumpsInside(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onThis, double lo,
                        double hi, double period, double tol, WyArray<double>& breaks) {
    WyArray<double> listed;
    curve.getParamsOfC1Discontinuity(listed, ZuContext::gTol);
    ZuImpInterval interval;
    curve.getInterval(interval, 0, 0);
    const bool ends = interval.isBounded();
    const double a = ends ? interval.lowerBound() : 0.0, b = ends ? interval.upperBound() : 0.0;
    breaks.setLogicalLength(0);
    int count = 0;
    for (int i = 0; i < listed.length(); ++i) {
        const double t = listed[i];
        const double before = ends && !(t > a) ? b : t, after = ends && !(t < b) ? a : t;
        if (!speedJumps(onThis, neighbour(before, false), neighbour(after, true), tol))
            continue;
        // At most two copies fall into a range of one period; a period too small to move the
        // parameter gives no more.
        double s = t - period * std::ceil((t - hi) / period);
        for (int copies = 0; copies < 3 && s > lo; ++copies, s -= period) {
            if (!(s < hi))
                continue;
            breaks.setLogicalLength(count + 1);
            if (breaks.length() == count + 1)
                count = insertBreak(breaks, count, s);
        }
    }
    breaks.setLogicalLength(count);
    return count;
}

// The length over [lo, hi] as the sum of the pieces between the ascending breaks[0 .. count - 1]
// inside it, each integrated to the relative tolerance tol: the speed is never negative, so the
// sum stays within tol of the whole. A piece that fails adds its partial sum; false then.
bool integratePieces(const NmFunc& speed, double lo, double hi, const WyArray<double>& breaks,
                     int count, double tol, double& sum) {
    double result, error, failX, start = lo;
    bool all = true;
    sum = 0.0;
    for (int i = 0; i <= count; ++i) {
        const double end = i < count ? breaks[i] : hi;
        all = speed.quadra(start, end, result, tol, error, failX) && all;
        sum += result;
        start = end;
    }
    return all;
}

} // namespace

double ZuImpCurve3d::length(double from, double to, double tol) const {
    // No length is known within a tolerance that is negative or not a number.
    if (!nmi::usableTol(tol))
        return std::numeric_limits<double>::quiet_NaN();
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    const NmFunc speed(&onThis, zuiSpeed);
    // The speed may jump at a tangent break, and one quadrature across a jump cannot meet a
    // tight tolerance: the curve is integrated piece by piece between such breaks.
    const double lo = from < to ? from : to, hi = from < to ? to : from;
    WyArray<double> breaks;
    const int count = breaksInside(*this, lo, hi, breaks);
    int inside = 0;
    for (int i = 0; i < count; ++i)
        if (speedJumpsAt(onThis, breaks[i], tol))
            breaks[inside++] = breaks[i];
    if (inside == 0) {
        // A failed integration still answers its partial sum: callers take the length as it
        // comes.
        double result, error, failX;
        speed.quadra(from, to, result, tol, error, failX);
        return result;
    }
    double sum;
    integratePieces(speed, lo, hi, breaks, inside, tol, sum);
    return from < to ? sum : -sum;
}

void zuiLengthSearchRange(const ZuImpCurve3d& curve, double& lo, double& hi) {
    // Stand-ins for the sides without a bound.
    const double halfBoundedReach = 1e21, unboundedReach = 1e11;
    ZuImpInterval interval;
    curve.getInterval(interval, 0, 0);
    if (interval.isBounded()) {
        lo = interval.lowerBound();
        hi = interval.upperBound();
    } else if (interval.isBoundedBelow()) {
        lo = interval.lowerBound();
        hi = lo + halfBoundedReach;
    } else if (interval.isBoundedAbove()) {
        hi = interval.upperBound();
        lo = hi - halfBoundedReach;
    } else {
        lo = -unboundedReach;
        hi = unboundedReach;
    }
}

namespace {

// Newton steps per run, and runs, before the search gives up.
const int kNewtonSteps = 24;
const int kExhaustedRuns = 18;
// Clamps to the bracket within one run before it bisects instead.
const int kMaxClamps = 2;

// length brought into [-L, L] as by repeated subtraction (or addition) of L: a multiple of L
// beyond L stays a whole L, so that it is reached at the far end of the period.
double reduceToPeriod(double length, double L) {
    if (!(std::fabs(length) > L))
        return length;
    const double r = std::fmod(length, L);
    return r == 0.0 ? std::copysign(L, length) : r;
}

// Newton steps on the arc length from t, where err is the length integrated from the datum to t
// less the signed target, safeguarded by bisection of [lo, hi]. True with t where |err| < tol;
// false when the search cannot converge or an integration fails.
bool searchLength(const NmFunc& speed, double lo, double hi, double tol, double& t, double err) {
    double integral, error, failX;
    int clamps = 0, newtonSteps = 0, exhaustedRuns = 0;
    for (;;) {
        if (std::fabs(err) < tol)
            return true;
        const double prev = t;
        const double v = speed.compute(t);
        bool bisect = false;
        const bool stationary = !((hi - lo) * v >= tol);
        if (!stationary) {
            t = t - err / v;
            if (t < lo) {
                t = lo;
                ++clamps;
            } else if (t > hi) {
                t = hi;
                ++clamps;
            }
            if (clamps > kMaxClamps) {
                t = prev;
                bisect = true;
            } else {
                if (!speed.quadra(prev, t, integral, tol, error, failX))
                    return false;
                err = err + integral;
                ++newtonSteps;
                if (newtonSteps < kNewtonSteps)
                    continue;
            }
        }
        if (!bisect) {
            // A point where the curve stands still (a cusp, a degenerate end) gives Newton no
            // step; the bisection moves on from it.
            ++exhaustedRuns;
            if ((!stationary && newtonSteps < kNewtonSteps) || exhaustedRuns >= kExhaustedRuns)
                return false;
        }
        const double m = 0.5 * (lo + hi);
        // The bracket is down to neighbouring doubles (or is no pair of numbers) and the
        // tolerance is still not met.
        if (!(m > lo && m < hi))
            return false;
        if (!speed.quadra(t, m, integral, tol, error, failX))
            return false;
        err = err + integral;
        t = m;
        if (err >= 0.0)
            hi = m;
        else
            lo = m;
        clamps = 0;
        newtonSteps = 0;
    }
}

} // namespace

double ZuImpCurve3d::paramAtLength(double datum, double length, int positiveDirection,
                                   double tol) const {
    if (!nmi::usableTol(tol))
        return datum;
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    const NmFunc speed(&onThis, zuiSpeed);

    double lo, hi, period;
    WyArray<double> breaks;
    int count = 0;
    const int periodic = isPeriodic(period, 0);
    if (periodic) {
        lo = positiveDirection ? datum : datum - period;
        hi = positiveDirection ? datum + period : datum;
        // The speed jumps of the period, for its length and for the walk below.
        count = periodicJumpsInside(*this, onThis, lo, hi, period, tol, breaks);
        // A period of no length (or none that integrates) cannot be reduced by; the search
        // below then fails and answers datum.
        double L;
        if (integratePieces(speed, lo, hi, breaks, count, tol, L) && L > 0.0 && std::isfinite(L))
            length = reduceToPeriod(length, L);
    } else {
        zuiLengthSearchRange(*this, lo, hi);
    }

    // The answer t has the signed length target from datum; err is how far the length
    // integrated from datum to t overshoots it.
    const double target = positiveDirection ? length : -length;
    double t = datum;
    if (!(std::fabs(target) >= tol))
        return searchLength(speed, lo, hi, tol, t, -target) ? t : datum;

    // One search across a jump of the speed cannot meet a tight tolerance either: the pieces
    // between the jumps are walked from datum towards the target, their lengths summed, and the
    // search runs inside the piece that reaches it. The breaks are read on the way only as far
    // as the target, so the walk is also cut at breaks without a jump after 1, 2, 4, ... of
    // them, to learn how far it has come.
    const bool forward = target > 0.0;
    const double walkLo = forward ? (datum > lo ? datum : lo) : lo;
    const double walkHi = forward ? hi : (datum < hi ? datum : hi);
    if (!periodic) {
        count = breaksInside(*this, walkLo, walkHi, breaks);
    } else {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (breaks[i] > walkLo && breaks[i] < walkHi)
                breaks[kept++] = breaks[i];
        count = kept;
    }
    double near = datum, far = forward ? walkHi : walkLo, walked = 0.0;
    bool pieces = false;
    int passed = 0, probe = 1;
    for (int k = 0; k < count; ++k) {
        const double b = breaks[forward ? k : count - 1 - k];
        // A periodic curve's breaks are its jumps.
        const bool jump = periodic || speedJumpsAt(onThis, b, tol);
        if (!jump && ++passed < probe)
            continue;
        if (!jump)
            probe *= 2;
        passed = 0;
        pieces = true;
        double piece, error, failX;
        if (!speed.quadra(near, b, piece, tol, error, failX))
            return datum;
        if (std::fabs(target) <= walked + std::fabs(piece)) {
            far = b;
            break;
        }
        walked += std::fabs(piece);
        near = b;
    }
    if (!pieces)
        return searchLength(speed, lo, hi, tol, t, -target) ? t : datum;
    // The piece from near to far holds the target, or it is the last one, which ends at the
    // bracket: beyond it the search fails as it would across the whole bracket.
    t = near;
    const double pieceLo = near < far ? (near > lo ? near : lo) : far;
    const double pieceHi = near < far ? far : (near < hi ? near : hi);
    return searchLength(speed, pieceLo, pieceHi, tol, t, (forward ? walked : -walked) - target)
               ? t
               : datum;
}
