// Arc length of a curve and the parameter at a given arc length.

#include <cmath>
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
#include "numeric/NmFinite.h"

// |K'(t)|; the handle is a point on the curve.
double zuiSpeed(void* handle, double t) {
    ZuImpPointOnCurve3d& onCurve = *static_cast<ZuImpPointOnCurve3d*>(handle);
    zuiMoveTo(onCurve, t);
    return onCurve.deriv(1).length();
}

double ZuImpCurve3d::length(double from, double to, double tol) const {
    // No length is known within a tolerance that is negative or not a number.
    if (!nmi::usableTol(tol))
        return std::numeric_limits<double>::quiet_NaN();
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    const NmFunc speed(&onThis, zuiSpeed);
    double result, error, failX;
    // The speed may jump at a tangent break, and one quadrature across a jump cannot meet a
    // tight tolerance: the curve is integrated piece by piece between such breaks.
    const double lo = from < to ? from : to, hi = from < to ? to : from;
    WyArray<double> breaks;
    getParamsOfC1Discontinuity(breaks, ZuContext::gTol);
    int inside = 0;
    for (int i = 0; i < breaks.length(); ++i) {
        const double t = breaks[i];
        if (!(t > lo && t < hi))
            continue;
        // Only a jump of the speed troubles the quadrature; a turn of the tangent at constant
        // speed (every corner of a polyline with chord knots) does not. A jump below tol times
        // the speed moves the integral by less than tol. The speeds on either side are read
        // at the neighbouring doubles, through the point that the quadrature moves anyway.
        const double before = zuiSpeed(&onThis, std::nextafter(t, lo));
        const double after = zuiSpeed(&onThis, std::nextafter(t, hi));
        if (!(std::fabs(before - after) > tol * (before > after ? before : after)))
            continue;
        // Ascending, each once (a kind may list its breaks in any order).
        int j = inside;
        while (j > 0 && breaks[j - 1] > t)
            --j;
        if (j > 0 && breaks[j - 1] == t)
            continue;
        for (int k = inside; k > j; --k)
            breaks[k] = breaks[k - 1];
        breaks[j] = t;
        ++inside;
    }
    if (inside == 0) {
        // A failed integration still answers its partial sum: callers take the length as it
        // comes.
        speed.quadra(from, to, result, tol, error, failX);
        return result;
    }
    // The speed is never negative, so each piece integrated to the relative tolerance tol keeps
    // the sum within tol of the whole length. A piece that still fails adds its partial sum.
    double sum = 0.0, start = lo;
    for (int i = 0; i <= inside; ++i) {
        const double end = i < inside ? breaks[i] : hi;
        speed.quadra(start, end, result, tol, error, failX);
        sum += result;
        start = end;
    }
    return from < to ? sum : -sum;
}

namespace {

// Substitute bounds of the search on a side of the interval without a bound.
const double kHalfBoundedReach = 1e21;
const double kUnboundedReach = 1e11;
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

} // namespace

double ZuImpCurve3d::paramAtLength(double datum, double length, int positiveDirection,
                                   double tol) const {
    if (!nmi::usableTol(tol))
        return datum;
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    const NmFunc speed(&onThis, zuiSpeed);
    double integral, error, failX;

    double lo, hi, period;
    const int periodic = isPeriodic(period, 0);
    if (periodic) {
        lo = positiveDirection ? datum : datum - period;
        hi = positiveDirection ? datum + period : datum;
        // A period of no length (or none that integrates) cannot be reduced by; the search
        // below then fails and answers datum.
        double L;
        if (speed.quadra(lo, hi, L, tol, error, failX) && L > 0.0 && std::isfinite(L))
            length = reduceToPeriod(length, L);
    } else {
        ZuImpInterval interval;
        getInterval(interval, 0, 0);
        if (interval.isBounded()) {
            lo = interval.lowerBound();
            hi = interval.upperBound();
        } else if (interval.isBoundedBelow()) {
            lo = interval.lowerBound();
            hi = lo + kHalfBoundedReach;
        } else if (interval.isBoundedAbove()) {
            hi = interval.upperBound();
            lo = hi - kHalfBoundedReach;
        } else {
            lo = -kUnboundedReach;
            hi = kUnboundedReach;
        }
    }

    // err is how far the length integrated from datum to t overshoots the signed target.
    double err = positiveDirection ? -length : length;
    double t = datum;
    int clamps = 0, newtonSteps = 0, exhaustedRuns = 0;
    for (;;) {
        if (std::fabs(err) < tol)
            return t;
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
                    return datum;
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
                return datum;
        }
        const double m = 0.5 * (lo + hi);
        // The bracket is down to neighbouring doubles (or is no pair of numbers) and the
        // tolerance is still not met.
        if (!(m > lo && m < hi))
            return datum;
        if (!speed.quadra(t, m, integral, tol, error, failX))
            return datum;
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
