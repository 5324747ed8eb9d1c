// The arc length of a NURBS curve, integrated knot span by knot span so that the speed is
// smooth on every piece, and the parameter at a given length.

#include <cmath>
#include <limits>

#include "NmFunc.h"
#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuUtil.h"
#include "ZuVector3d.h"
#include "kernel/ZuLengthSearchRange.h"
#include "numeric/NmFinite.h"

namespace {

// An end weight below this fraction of its neighbour makes the speed change so fast near the
// end that its span is marched from the end by adaptive Simpson steps.
const double kSmallEndWeight = 0.1;
// ... unless the range stays farther than this many ratios from that end.
const double kEndReach = 21.0;
const int kSimpsonLevels = 12;
const int kSearchRounds = 500;
const int kNewtonSteps = 24;
const int kMaxClamps = 2;
const double kBisectionWidth = 1e-10;
const double kBisectionGap = 1e-7;

// The 15-point Gauss-Kronrod rule on [-1, 1] (its positive nodes, the last the centre) with the
// 7-point Gauss rule on every other node, for the error estimate.
const double kKronrodX[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
const double kKronrodW[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
const double kGaussW[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                           0.381830050505118944950369775488975,
                           0.417959183673469387755102040816327};
// Halvings of one span before its estimate is taken as it stands, and the speeds one length
// may evaluate in its rules: a tolerance below what doubles can resolve must not refine on.
const int kKronrodDepth = 24;
const long kKronrodBudget = 1L << 17;
const double kRounding = 4.0 * 2.220446049250313e-16;

// The integral of f over [a, b] by the Gauss-Kronrod rule, halved until the estimate of its
// error (the difference from the Gauss rule, sharpened as the rule's own convergence allows)
// is within tol or at the rounding of the sum; budget counts the speeds evaluated.
double kronrod(const NmFunc& f, double a, double b, double tol, int depth, long& budget) {
    budget -= 15;
    const double c = 0.5 * (a + b), h = 0.5 * (b - a);
    double k = kKronrodW[7] * f.compute(c), g = kGaussW[3] * f.compute(c), scale = std::fabs(k);
    for (int i = 0; i < 7; ++i) {
        const double fl = f.compute(c - h * kKronrodX[i]), fr = f.compute(c + h * kKronrodX[i]);
        k += kKronrodW[i] * (fl + fr);
        scale += kKronrodW[i] * (std::fabs(fl) + std::fabs(fr));
        if (i % 2 == 1)
            g += kGaussW[i / 2] * (fl + fr);
    }
    k *= h;
    g *= h;
    scale *= std::fabs(h);
    double error = std::fabs(k - g);
    if (scale > 0.0 && error > 0.0) {
        const double ratio = 200.0 * error / scale;
        error = scale * (ratio < 1.0 ? std::pow(ratio, 1.5) : 1.0);
    }
    if (!(error > tol) || !(error > kRounding * scale) || depth >= kKronrodDepth || budget <= 0 ||
        !std::isfinite(k))
        return k;
    return kronrod(f, a, c, 0.5 * tol, depth + 1, budget) +
           kronrod(f, c, b, 0.5 * tol, depth + 1, budget);
}

} // namespace

double ZuImpNurbCurve3d::speedAt(void* curve, double t) {
    ZuVector3d d;
    static_cast<const ZuImpNurbCurve3d*>(curve)->evalPntDerivInPowerBasis(t, 1, &d, nullptr);
    return d.length();
}

double ZuImpNurbCurve3d::lengthInDomain(double lo, double hi, double tol) const {
    const int n = mKnots.length();
    const double* k = mKnots.asArrayPtr();
    const double r = mKnots.tolerance() >= 0.0 ? mKnots.tolerance() : 0.0;
    const NmFunc speed(const_cast<ZuImpNurbCurve3d*>(this), &ZuImpNurbCurve3d::speedAt, lo, hi);

    // Small end weights of a rational curve: those ends are marched from the end.
    double f = 1.0, g = 1.0;
    const int m = mWeights.length();
    if ((mFlags & kSplineRational) && m >= 3) {
        f = mWeights[0] / mWeights[1];
        g = mWeights[m - 1] / mWeights[m - 2];
    }
    if (!(f < kSmallEndWeight) || lo > k[0] + kEndReach * f)
        f = 1.0;
    if (!(g < kSmallEndWeight) || hi < k[n - 1] - kEndReach * g)
        g = 1.0;
    const int startSpan = f < kSmallEndWeight ? mKnots.multiplicityAt(0) - 1 : -1;
    const int endSpan = g < kSmallEndWeight ? n - mKnots.multiplicityAt(n - 1) - 1 : -1;

    double total = 0.0;
    long budget = kKronrodBudget;
    for (int i = 0; i + 1 < n; ++i) {
        if (k[i] > hi)
            break;
        if (k[i + 1] - k[i] < r || lo > k[i + 1])
            continue;
        const double a = k[i] > lo ? k[i] : lo, b = k[i + 1] < hi ? k[i + 1] : hi;
        if (!(b > a))
            continue;
        // A curve that gives no number here has no length, however far it is refined.
        if (!std::isfinite(speedAt(const_cast<ZuImpNurbCurve3d*>(this), 0.5 * (a + b))))
            return std::numeric_limits<double>::quiet_NaN();
        double piece = 0.0;
        if (i == startSpan && i == endSpan) {
            const double mid = 0.5 * (a + b);
            double first = 0.0, second = 0.0;
            speed.simpsonAdapt(a, mid, f, 0, first, kSimpsonLevels, tol);
            speed.simpsonAdapt(mid, b, g, 1, second, kSimpsonLevels, tol);
            piece = std::fabs(first) + std::fabs(second);
        } else if (i == startSpan) {
            speed.simpsonAdapt(a, b, f, 0, piece, kSimpsonLevels, tol);
        } else if (i == endSpan) {
            speed.simpsonAdapt(a, b, g, 1, piece, kSimpsonLevels, tol);
        } else if (k[i + 1] > hi) {
            piece = kronrod(speed, a, b, tol, 0, budget);
        } else if (b - a > r) {
            // The span's end belongs to the next span, whose speed may differ at a break: the
            // last r of the span goes at the speed just before it.
            const double inner = kronrod(speed, a, b - r, tol, 0, budget);
            piece = std::fabs(inner) +
                    std::fabs(r * speedAt(const_cast<ZuImpNurbCurve3d*>(this), b - r));
        } else {
            piece = (b - a) * speedAt(const_cast<ZuImpNurbCurve3d*>(this), 0.5 * (a + b));
        }
        total += std::fabs(piece);
    }
    return total;
}

double ZuImpNurbCurve3d::length(double from, double to, double tol) const {
    // No length is known within a tolerance that is negative or not a number, nor between
    // parameters that are none.
    if (!nmi::usableTol(tol) || std::isnan(from) || std::isnan(to))
        return std::numeric_limits<double>::quiet_NaN();
    const int n = mKnots.length();
    if (n < 2 || mControlPoints.length() == 0 || !hasUsableDefinition())
        return 0.0;
    double lo = from < to ? from : to, hi = from < to ? to : from;
    double total = 0.0;
    if (mFlags & kSplinePeriodic) {
        // The knots hold one period: the range is cut at whole periods and each piece measured
        // in the period, the whole periods between by one measure.
        const double k0 = mKnots[0], period = mKnots[n - 1] - k0;
        if (!(period > 0.0) || !std::isfinite(hi - lo))
            return std::numeric_limits<double>::quiet_NaN();
        double base = k0 + std::floor((lo - k0) / period) * period;
        if (base > lo)
            base -= period;
        else if (base + period <= lo)
            base += period;
        // lo - base and hi - base are offsets into the period, measured from its first knot.
        if (hi <= base + period) {
            total = lengthInDomain(k0 + (lo - base), k0 + (hi - base), tol);
        } else {
            total = lengthInDomain(k0 + (lo - base), k0 + period, tol);
            lo = base + period;
            const double whole = std::floor((hi - lo) / period);
            if (whole > 0.0) {
                total += whole * lengthInDomain(k0, k0 + period, tol);
                lo += whole * period;
            }
            if (hi > lo)
                total += lengthInDomain(k0, k0 + (hi - lo), tol);
        }
    } else {
        total = lengthInDomain(lo, hi, tol);
    }
    return to >= from ? total : -total;
}

double ZuImpNurbCurve3d::paramAtLength(double datum, double length, int positiveDirection,
                                       double tol) const {
    if (!nmi::usableTol(tol) || std::isnan(datum) || std::isnan(length))
        return 0.0;
    double lo, hi, period = 0.0;
    if (isPeriodic(period, 0)) {
        lo = positiveDirection ? datum : datum - period;
        hi = positiveDirection ? datum + period : datum;
    } else {
        zuiLengthSearchRange(*this, lo, hi);
    }
    const double available =
        positiveDirection ? this->length(datum, hi, tol) : this->length(lo, datum, tol);
    if (!(tol <= available - length)) {
        // Exactly what is available, within tol, reaches the end of the range; more is not
        // there.
        if (available - length > -tol)
            return positiveDirection ? hi : lo;
        return 0.0;
    }
    // r is the signed length still to go, rising with t: the answer is its root.
    double t = datum;
    double r = positiveDirection ? -length : length;
    const auto signedLength = [&](double from, double to) {
        return to >= from ? this->length(from, to, tol) : -this->length(to, from, tol);
    };
    double m = 0.5 * (lo + hi);
    for (int round = 0; round < kSearchRounds; ++round) {
        int clamps = 0;
        for (int step = 0; step < kNewtonSteps; ++step) {
            if (tol > std::fabs(r))
                return t;
            if (ZuUtil::gBreakFunc && ZuUtil::gBreakFunc() != 0)
                return 0.0;
            const double w = speedAt(const_cast<ZuImpNurbCurve3d*>(this), t);
            // Where the curve stands still Newton's method has no step.
            if (!(w > 0.0) || (hi - lo) * w < tol)
                break;
            double next = t - r / w;
            if (!std::isfinite(next))
                break;
            if (next < lo) {
                next = lo;
                ++clamps;
            } else if (next > hi) {
                next = hi;
                ++clamps;
            }
            if (clamps > kMaxClamps)
                break;
            r += signedLength(t, next);
            t = next;
        }
        m = 0.5 * (lo + hi);
        r += signedLength(t, m);
        t = m;
        if (r >= 0.0)
            hi = m;
        else
            lo = m;
        if (hi - lo < kBisectionWidth && evalPoint(lo).distanceTo(evalPoint(hi)) < kBisectionGap)
            return 0.5 * (lo + hi);
    }
    return m;
}
