// Nearest point of a curve to a given point, searched over the whole interval or refined from a
// start, and the distance, paramOf and isOn forms that rest on it.

#include <cmath>
#include <limits>

#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurvePointDistance.h"
#include "numeric/NmFuncC1.h"

// ---------------------------------------------------------------------------------------------
// Distance callbacks

double zuiSquaredDistanceToPoint(void* handle, double t) {
    ZuCurvePointDistance& h = *static_cast<ZuCurvePointDistance*>(handle);
    zuiMoveTo(h.onCurve, t);
    const ZuVector3d d = h.onCurve.point() - h.target;
    return d.lengthSqrd();
}

// The first derivative and the point at one parameter: kinds that fill every entry at once
// evaluate once.
double zuiSquaredDistanceSlope(void* handle, double t) {
    ZuCurvePointDistance& h = *static_cast<ZuCurvePointDistance*>(handle);
    zuiMoveTo(h.onCurve, t);
    const ZuVector3d d1 = h.onCurve.deriv(1);
    const ZuVector3d d = h.onCurve.point() - h.target;
    return 2.0 * d.dotProduct(d1);
}

double zuiSquaredDistanceCurvature(void* handle, double t) {
    ZuCurvePointDistance& h = *static_cast<ZuCurvePointDistance*>(handle);
    zuiMoveTo(h.onCurve, t);
    const ZuVector3d d2 = h.onCurve.deriv(2);
    const ZuVector3d d1 = h.onCurve.deriv(1);
    const ZuVector3d d = h.onCurve.point() - h.target;
    return 2.0 * (d1.lengthSqrd() + d.dotProduct(d2));
}

// ---------------------------------------------------------------------------------------------
// Global search

namespace {

const int kClosestPieces = 18;
// The distance along an axis at which a point with an infinite coordinate is placed.
const double kFarAway = 1e300;
// Rounding noise, relative to the size of the terms, below which the squared distance and its
// derivatives count as not changing.
const double kStationaryNoise = 64.0 * 2.220446049250313e-16;

// Whether the squared distance is stationary to working precision at t: its slope and second
// derivative vanish up to the rounding of their terms.
bool isStationaryAt(ZuCurvePointDistance& h, double t, double d0) {
    zuiMoveTo(h.onCurve, t);
    const ZuVector3d d1 = h.onCurve.deriv(1);
    const ZuVector3d d2 = h.onCurve.deriv(2);
    const ZuVector3d d = h.onCurve.point() - h.target;
    const double r = d.length(), v = d1.length();
    const double slope = 2.0 * d.dotProduct(d1);
    const double curvature = 2.0 * (d1.lengthSqrd() + d.dotProduct(d2));
    return std::fabs(d.lengthSqrd() - d0) <= kStationaryNoise * d0 &&
           std::fabs(slope) <= kStationaryNoise * 2.0 * r * v &&
           std::fabs(curvature) <= kStationaryNoise * 2.0 * (v * v + r * d2.length());
}

// A point at the same distance from every point of the curve (the centre of a circle) makes
// every parameter a root of the slope: the root search would list them by the ten thousand.
// The piece ends and midpoints of the search all stationary at one distance tell it; an
// ordinary query fails the test at its first or second parameter.
bool isEverywhereStationary(ZuCurvePointDistance& h, double lo, double hi) {
    zuiMoveTo(h.onCurve, lo);
    const double d0 = (h.onCurve.point() - h.target).lengthSqrd();
    if (!std::isfinite(d0))
        return false;
    const double step = (hi - lo) / (2 * kClosestPieces);
    for (int i = 0; i <= 2 * kClosestPieces; ++i)
        if (!isStationaryAt(h, i == 2 * kClosestPieces ? hi : lo + i * step, d0))
            return false;
    return true;
}

// Samples per piece of the scan for wells that the root search missed.
const int kScanPerPiece = 8;

// The nearest candidate so far: its parameter, squared distance and point.
struct Nearest {
    double t;
    double d2;
    ZuPoint3d point;
};

// Refines the well of the squared distance within [a, b] from x and keeps the bottom when it is
// nearer than the best candidate by more than rounding: a candidate the root search did list
// stays as it is, so that its order among equal candidates holds.
void refineWell(ZuCurvePointDistance& h, double a, double x, double b, Nearest& best) {
    const NmFuncC1 squared(&h, zuiSquaredDistanceToPoint, zuiSquaredDistanceSlope, a, b);
    double fx;
    squared.minimum(a, x, b, fx, 1e-16 * (1.0 + best.d2));
    const double d2 = zuiSquaredDistanceToPoint(&h, x);
    if (!(d2 < best.d2))
        return;
    const double d = std::sqrt(d2), dBest = std::sqrt(best.d2);
    if (dBest - d > 1e-12 * (1.0 + dBest)) {
        best.t = x;
        best.d2 = d2;
        best.point = h.onCurve.point();
    }
}

// Whether a listed root from index first on, up to b, lies at least as deep as a sample of the
// well: the root search has found this well's bottom already.
bool hasListedBottom(ZuCurvePointDistance& h, const NmVector& roots, int first, double b,
                     double d2) {
    for (int i = first; i < roots.dim() && roots[i] <= b; ++i)
        if (zuiSquaredDistanceToPoint(&h, roots[i]) <= d2)
            return true;
    return false;
}

// The root search isolates a single root where the slope changes sign across a piece, and its
// tangent test passes over pairs of roots, so on a wavy curve it can miss the nearest foot. A
// scan of the squared distance at kScanPerPiece points per piece finds the wells: a sample no
// higher than its neighbours whose well, as the parabola through the three samples predicts
// it with a margin, may reach below the best candidate is refined; so is a well inside the
// first or last scan step, where the distance falls from the end into the curve.
void scanForMissedWells(ZuCurvePointDistance& h, double lo, double hi, const NmVector& roots,
                        Nearest& best) {
    const int m = kClosestPieces * kScanPerPiece;
    if (!(hi > lo))
        return;
    const double step = (hi - lo) / m;
    const auto at = [&](int i) { return i == m ? hi : lo + i * step; };
    int next = 0;
    double tPrev = lo, dPrev = zuiSquaredDistanceToPoint(&h, lo);
    double tCur = at(1), dCur = zuiSquaredDistanceToPoint(&h, tCur);
    if (dPrev <= dCur && zuiSquaredDistanceSlope(&h, lo) < 0.0)
        refineWell(h, lo, 0.5 * (lo + tCur), tCur, best);
    for (int i = 1; i < m; ++i) {
        const double tNext = at(i + 1), dNext = zuiSquaredDistanceToPoint(&h, tNext);
        // The roots below this well's bracket are passed.
        while (next < roots.dim() && roots[next] < tPrev)
            ++next;
        if (dCur <= dPrev && dCur <= dNext) {
            const double curve = dNext - 2.0 * dCur + dPrev;
            const double drop =
                curve > 0.0 ? (dNext - dPrev) * (dNext - dPrev) / (8.0 * curve) : 0.0;
            if (dCur - 2.0 * drop < best.d2 && !hasListedBottom(h, roots, next, tNext, dCur))
                refineWell(h, tPrev, tCur, tNext, best);
        }
        tPrev = tCur;
        dPrev = dCur;
        tCur = tNext;
        dCur = dNext;
    }
    if (dCur <= dPrev && zuiSquaredDistanceSlope(&h, hi) > 0.0)
        refineWell(h, tPrev, 0.5 * (tPrev + hi), hi, best);
}

} // namespace

void ZuImpCurve3d::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                     const ZuTol& tol) const {
    // Polylines and augmented polylines, 2D and 3D, search their segments themselves.
    if (isKindOf(Zu::kPolyline2d, 1) || isKindOf(Zu::kPolyline3d, 1) ||
        isKindOf(Zu::kAugPolyline2d, 1) || isKindOf(Zu::kAugPolyline3d, 1)) {
        if (const ZuImpPolyline3d* polyline = dynamic_cast<const ZuImpPolyline3d*>(this)) {
            polyline->getPlineClosestPointTo(p, onThis, tol);
            return;
        }
    }
    onThis.setCurve(*this);
    // A point that is not a number is near no parameter: the answer is not a number either.
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        setPoint(onThis, nan, ZuPoint3d(nan, nan, nan));
        return;
    }
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();

    // An infinite coordinate stands for a point far away in its direction; a finite stand-in
    // keeps the distance callbacks numbers, and the candidates' exact comparison takes it alike.
    ZuPoint3d target = p;
    for (unsigned i = 0; i < 3; ++i)
        if (std::isinf(target[i]))
            target[i] = std::copysign(kFarAway, target[i]);
    ZuCurvePointDistance distance(target, onThis);
    const double lo = std::fmin(lower, upper), hi = std::fmax(lower, upper);
    if (isEverywhereStationary(distance, lo, hi)) {
        // Every parameter is nearest; the earliest candidate, the first root, is the low end.
        zuiMoveTo(distance.onCurve, lo);
        setPoint(onThis, lo, distance.onCurve.point());
        return;
    }
    const NmFuncC1 slope(&distance, zuiSquaredDistanceSlope, zuiSquaredDistanceCurvature, lo, hi);
    // An incomplete root search still lists the roots it found; the bounds are candidates in
    // every case, so the answer is never worse than the nearer end.
    NmVector roots;
    slope.allRoots(kClosestPieces, roots, tol.equalPoint());

    // The roots ascending, then lower, then upper; only a strictly nearer candidate replaces
    // the one kept, so among equal distances the earliest wins. Far points, whose squares
    // overflow or cannot be told apart, are compared exactly.
    const int n = roots.dim();
    Nearest best{lower, 0.0, ZuPoint3d()};
    for (int i = 0; i < n + 2; ++i) {
        const double t = i < n ? roots[i] : (i == n ? lower : upper);
        const double d2 = zuiSquaredDistanceToPoint(&distance, t);
        if (i == 0 || zuiIsNearer(distance.onCurve.point(), d2, best.point, best.d2, target)) {
            best.t = t;
            best.d2 = d2;
            best.point = distance.onCurve.point();
        }
    }
    if (std::isfinite(best.d2))
        scanForMissedWells(distance, lo, hi, roots, best);
    // The winner's point is known already: the caller reads it without a new evaluation.
    setPoint(onThis, best.t, best.point);
}

ZuPoint3d ZuImpCurve3d::closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    getClosestPointTo(p, onThis, tol);
    param = onThis.parameter();
    return onThis.point();
}

ZuPoint3d ZuImpCurve3d::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    double param;
    return closestPointTo(p, param, tol);
}

double ZuImpCurve3d::distanceTo(const ZuPoint3d& p, const ZuTol& tol) const {
    return p.distanceTo(closestPointTo(p, tol));
}

int ZuImpCurve3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    getClosestPointTo(p, onThis, tol);
    param = onThis.parameter();
    return onThis.point().isEqualTo(p, tol) ? 1 : 0;
}

int ZuImpCurve3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    double param;
    return isOn(p, param, tol);
}

double ZuImpCurve3d::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    double param;
    closestPointTo(p, param, tol);
    return param;
}

// ---------------------------------------------------------------------------------------------
// Local refinement

void ZuImpCurve3d::getLocalClosestPoints(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                         const ZuImpInterval* range, const ZuTol& tol) const {
    ZuCurvePointDistance distance(p, onThis);
    double x = onThis.parameter();
    double lo, hi;
    if (range) {
        range->getBounds(lo, hi);
    } else {
        ZuImpInterval interval;
        getInterval(interval, 0, 0);
        interval.getBounds(lo, hi);
    }
    // A range that is not a pair of numbers holds no refinement: the point stays.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return;
    if (hi < lo) {
        const double swap = lo;
        lo = hi;
        hi = swap;
    }
    const NmFuncC1 squared(&distance, zuiSquaredDistanceToPoint, zuiSquaredDistanceSlope, lo, hi);
    const double e = tol.equalPoint();
    const double start = x;
    const bool startInside = start >= lo && start <= hi;
    const double fStart = startInside ? zuiSquaredDistanceToPoint(&distance, start) : 0.0;
    double fx;
    squared.minimum(lo, x, hi, fx, std::fmax(e * e, 1e-16));
    // The minimiser answers an end of its bracket when the slopes there do not enclose a
    // minimum, even where that end is farther than the start: a refinement never moves away.
    if (startInside && zuiSquaredDistanceToPoint(&distance, x) > fStart)
        x = start;
    onThis.setParameter(x);
}
