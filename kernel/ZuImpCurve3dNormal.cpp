// Where a normal of the curve passes through a given point: sign changes of the residual over
// the chord walker's flat spans, polished by Newton steps kept inside their bracket.

#include <algorithm>
#include <cmath>

#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurveChordWalker.h"

namespace {

// The inset from a tangent break at which a span's end is tested, so that the corner itself
// makes no sign change.
const double kBreakInset = 1e-10;
// Spans this short or shorter cannot be tested inside their insets.
const double kShortSpan = 2e-10;
const int kNewtonPasses = 44;

// The residual at one parameter.
struct Residual {
    double t;
    ZuPoint3d point;
    ZuVector3d tangent;
    ZuVector3d diff;
    double g;
};

Residual residualAt(ZuImpPointOnCurve3d& onCurve, double t, const ZuPoint3d& p) {
    Residual r;
    r.t = t;
    zuiNormalPointResidual(onCurve, t, p, r.point, r.tangent, r.diff, r.g);
    return r;
}

bool isZero(const ZuVector3d& v, const ZuTol& tol) {
    return v.isEqualTo(ZuVector3d::kIdentity, tol);
}

// Whether the point of r is a foot: on the curve, or seen along a normal.
bool isFoot(const Residual& r, const ZuTol& tol) {
    return isZero(r.diff, tol) || r.diff.isPerpendicularTo(r.tangent, tol);
}

} // namespace

int ZuImpCurve3d::getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                 const ZuTol& tol) const {
    if (onThis.curve() != this)
        onThis.setCurve(*this);
    const double t0 = onThis.parameter();
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();

    ZuPoint3d min, max;
    boundBlock(3, 1).getMinMaxPoints(min, max);
    const double chordTol = std::max(0.001 * (max - min).length(), 1e6 * tol.equalPoint());
    WyArray<double> breaks;
    getParamsOfC1Discontinuity(breaks, tol);
    ZuCurveChordWalker walker(onThis, breaks, lower, upper, chordTol);

    double tPrev = lower;
    int flagPrev = 0;
    walker.nextFlatSpan(tPrev, flagPrev);
    Residual ra = residualAt(onThis, tPrev, p);
    onThis.setParameter(upper);
    const bool closed = ra.point.isEqualTo(onThis.point(), tol);

    double bestDist = (upper - lower) + 1.0;
    double best = t0, lo = t0, hi = t0, gLo = 0.0;
    double tNext;
    int flagNext;
    while (walker.nextFlatSpan(tNext, flagNext)) {
        if (tNext - tPrev <= kShortSpan) {
            // Two breaks closer than their insets: nothing to test between them, but the spans
            // beyond are still looked at.
            tPrev = tNext;
            flagPrev = flagNext;
            ra = residualAt(onThis, tPrev, p);
            continue;
        }
        if (flagPrev)
            ra = residualAt(onThis, tPrev + kBreakInset, p);
        const Residual rb = residualAt(onThis, flagNext ? tNext - kBreakInset : tNext, p);
        bool candidate = true;
        bool exact = false;
        double h = 0.0;
        if (ra.g == 0.0 && !isZero(ra.tangent, tol)) {
            h = tPrev;
            exact = true;
        } else if (rb.g == 0.0 && !isZero(rb.tangent, tol)) {
            h = tNext;
            exact = true;
        } else if ((ra.g < 0.0 && 0.0 < rb.g) || (ra.g > 0.0 && 0.0 > rb.g)) {
            h = (rb.g * ra.t - ra.g * rb.t) / (rb.g - ra.g);
        } else {
            candidate = false;
        }
        if (candidate) {
            double w = std::fabs(h - t0);
            if (closed)
                w = std::min(w, h < t0 ? h - lower + upper - t0 : upper - h + t0 - lower);
            if (w < bestDist) {
                best = h;
                bestDist = w;
                if (exact) {
                    lo = hi = h;
                    gLo = 0.0;
                } else {
                    lo = ra.t;
                    gLo = ra.g;
                    hi = rb.t;
                }
            }
        }
        tPrev = tNext;
        flagPrev = flagNext;
        ra = rb;
    }

    if (lo == hi) {
        const Residual r = residualAt(onThis, best, p);
        if (!isZero(r.tangent, tol))
            return isFoot(r, tol) ? 1 : 0;
    } else {
        bool zeroTangent = false;
        double t = best;
        for (int pass = 0; pass < kNewtonPasses; ++pass) {
            const Residual r = residualAt(onThis, t, p);
            if (isZero(r.tangent, tol)) {
                zeroTangent = true;
                break;
            }
            if (isFoot(r, tol))
                return 1;
            const ZuVector3d second = onThis.deriv(2);
            const double f = r.tangent.lengthSqrd() + second.dotProduct(r.diff);
            if (std::fabs(f) < 1e-16)
                return 0;
            if ((r.g < 0.0 && gLo < 0.0) || (r.g > 0.0 && gLo > 0.0)) {
                lo = t;
                gLo = r.g;
            } else {
                hi = t;
            }
            t = t - r.g / f;
            if (t < lo || t > hi)
                t = 0.5 * (lo + hi);
        }
        if (!zeroTangent)
            return 0;
    }
    // A zero tangent gives no normal to test. The point is left inside the interval, where
    // the curve is defined, rather than at 0.77 of the sum of its bounds.
    onThis.setParameter(lower + 0.77 * (upper - lower));
    onThis.point();
    return 0;
}
