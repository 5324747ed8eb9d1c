// Nearest point of a curve to a given point, searched over the whole interval or refined from a
// start, and the distance, paramOf and isOn forms that rest on it.

#include <cmath>
#include <limits>

#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurvePointDistance.h"
#include "kernel/ZuIntervalCaches.h"
#include "kernel/ZuStatics.h"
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

// Samples per piece of the fresh scan, made when the curve has no sample cache to scan.
const int kScanPerPiece = 8;
// The chord tolerance of the sample cache that the scan reads, relative to the size of the
// curve (the diagonal of the box of its points): its spans are then flat enough that each holds
// at most one well of the distance at the scale of its samples.
const double kScanChordTol = 1e-3;
// Points whose box gives the size of a curve before it has a sample cache.
const int kSizeSamples = 9;
// Samples whose squared distances the scan keeps on the stack; a longer cache is scanned in
// place of a fresh scan only up to this count.
const int kScanStack = 2048;
// Roots whose squared distances are kept for the scan; later ones are evaluated again.
const int kKeptRoots = 32;
// A cache sampled by another caller serves while its chord tolerance is within this factor of
// the scan's own.
const double kCoarseSlack = 2.0;

// The nearest candidate so far: its parameter, squared distance and point.
struct Nearest {
    double t;
    double d2;
    ZuPoint3d point;
};

// The roots of the slope with the squared distances of the first kKeptRoots of them.
struct ListedRoots {
    const NmVector& t;
    double d2[kKeptRoots];

    double distance(ZuCurvePointDistance& h, int i) const {
        return i < kKeptRoots ? d2[i] : zuiSquaredDistanceToPoint(&h, t[i]);
    }
};

// Refines the well of the squared distance within [a, b] from x and keeps the bottom when it is
// nearer than the best candidate by more than rounding: a candidate the root search did list
// stays as it is, so that its order among equal candidates holds.
void refineWell(ZuCurvePointDistance& h, double a, double x, double b, Nearest& best) {
    const NmFuncC1 squared(&h, zuiSquaredDistanceToPoint, zuiSquaredDistanceSlope, a, b);
    double fx;
    squared.minimum(a, x, b, fx, 1e-16 * (1.0 + best.d2));
    const double d2 = zuiSquaredDistanceToPoint(&h, x);
    if (!zuiIsNearer(h.onCurve.point(), d2, best.point, best.d2, h.target))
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
bool hasListedBottom(ZuCurvePointDistance& h, const ListedRoots& roots, int first, double b,
                     double d2) {
    for (int i = first; i < roots.t.dim() && roots.t[i] <= b; ++i)
        if (roots.distance(h, i) <= d2)
            return true;
    return false;
}

// How far below its middle sample the parabola through three samples of the squared distance
// reaches; 0 when it opens downwards.
double parabolaDrop(double t0, double f0, double t1, double f1, double t2, double f2) {
    const double h1 = t1 - t0, h2 = t2 - t1;
    if (!(h1 > 0.0) || !(h2 > 0.0))
        return 0.0;
    const double d01 = (f1 - f0) / h1, d12 = (f2 - f1) / h2;
    const double a = (d12 - d01) / (h1 + h2);
    if (!(a > 0.0))
        return 0.0;
    const double slope = d01 + a * h1; // at t1
    return slope * slope / (4.0 * a);
}

// The root search isolates a single root where the slope changes sign across a piece, and its
// tangent test passes over pairs of roots, so on a wavy curve it can miss the nearest foot. A
// scan of the squared distance at samples of the curve finds the wells: a sample no higher than
// its neighbours whose well, as the parabola through the three samples predicts it with a
// margin, may reach below the best candidate is refined; so is a well inside the first or last
// step, where the distance falls from the end into the curve. sample(i, t, d2) gives sample i
// of m + 1, ascending from lo to hi.
template <class Sample>
void scanForMissedWells(ZuCurvePointDistance& h, int m, const Sample& sample,
                        const ListedRoots& roots, Nearest& best) {
    if (m < 2)
        return;
    int next = 0;
    double tPrev, dPrev, tCur, dCur;
    sample(0, tPrev, dPrev);
    sample(1, tCur, dCur);
    const double lo = tPrev;
    if (dPrev <= dCur && zuiSquaredDistanceSlope(&h, lo) < 0.0)
        refineWell(h, lo, 0.5 * (lo + tCur), tCur, best);
    for (int i = 1; i < m; ++i) {
        double tNext, dNext;
        sample(i + 1, tNext, dNext);
        // The roots below this well's bracket are passed.
        while (next < roots.t.dim() && roots.t[next] < tPrev)
            ++next;
        if (dCur <= dPrev && dCur <= dNext) {
            const double drop = parabolaDrop(tPrev, dPrev, tCur, dCur, tNext, dNext);
            if (dCur - 2.0 * drop < best.d2 && !hasListedBottom(h, roots, next, tNext, dCur))
                refineWell(h, tPrev, tCur, tNext, best);
        }
        tPrev = tCur;
        dPrev = dCur;
        tCur = tNext;
        dCur = dNext;
    }
    if (dCur <= dPrev && zuiSquaredDistanceSlope(&h, tCur) > 0.0)
        refineWell(h, tPrev, 0.5 * (tPrev + tCur), tCur, best);
}

// The fresh scan: kScanPerPiece evaluations per piece of the root search.
void scanFresh(ZuCurvePointDistance& h, double lo, double hi, const ListedRoots& roots,
               Nearest& best) {
    const int m = kClosestPieces * kScanPerPiece;
    const double step = (hi - lo) / m;
    scanForMissedWells(
        h, m,
        [&](int i, double& t, double& d2) {
            t = i == m ? hi : lo + i * step;
            d2 = zuiSquaredDistanceToPoint(&h, t);
        },
        roots, best);
}

// The scan over cached samples of the curve: count points at ascending parameters from lo to
// hi. false, nothing done, when they are too many for the stack, are not numbers, or were
// sampled coarser than kScanChordTol times the size of the box they span.
bool scanCachedSamples(ZuCurvePointDistance& h, const ZuPoint3d* points, const double* params,
                       int count, double chordTol, const ListedRoots& roots, Nearest& best) {
    if (count < 3 || count > kScanStack)
        return false;
    // The size of the curve from up to kSizeSamples of its samples, spread along it: enough to
    // judge the chord tolerance, which has a factor of slack.
    ZuPoint3d low = points[0], high = points[0];
    const int stride = count / kSizeSamples + 1;
    for (int i = stride; i < count + stride; i += stride) {
        const ZuPoint3d& p = points[i < count ? i : count - 1];
        for (unsigned k = 0; k < 3; ++k) {
            if (p[k] < low[k])
                low[k] = p[k];
            if (p[k] > high[k])
                high[k] = p[k];
        }
    }
    const double size = (high - low).length();
    if (!std::isfinite(size) || !(chordTol <= kScanChordTol * size * kCoarseSlack))
        return false;
    double d2[kScanStack];
    bool numbers = true;
    for (int i = 0; i < count; ++i) {
        const double d = (points[i] - h.target).lengthSqrd();
        d2[i] = d;
        numbers = numbers && d == d;
    }
    if (!numbers)
        return false;
    scanForMissedWells(
        h, count - 1,
        [&](int i, double& t, double& d) {
            t = params[i];
            d = d2[i];
        },
        roots, best);
    return true;
}

// The size of the curve for the chord tolerance of a new sample cache: the diagonal of the box
// of kSizeSamples of its points over [lo, hi]; not finite or 0 when it has none.
double curveSize(ZuCurvePointDistance& h, double lo, double hi) {
    ZuPoint3d low, high;
    for (int i = 0; i < kSizeSamples; ++i) {
        zuiMoveTo(h.onCurve, i == kSizeSamples - 1 ? hi : lo + (hi - lo) * i / (kSizeSamples - 1));
        const ZuPoint3d p = h.onCurve.point();
        if (i == 0) {
            low = high = p;
            continue;
        }
        for (unsigned k = 0; k < 3; ++k) {
            low[k] = std::fmin(low[k], p[k]);
            high[k] = std::fmax(high[k], p[k]);
        }
    }
    return (high - low).length();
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
    ListedRoots listed{roots, {}};
    Nearest best{lower, 0.0, ZuPoint3d()};
    for (int i = 0; i < n + 2; ++i) {
        const double t = i < n ? roots[i] : (i == n ? lower : upper);
        const double d2 = zuiSquaredDistanceToPoint(&distance, t);
        if (i < n && i < kKeptRoots)
            listed.d2[i] = d2;
        if (i == 0 || zuiIsNearer(distance.onCurve.point(), d2, best.point, best.d2, target)) {
            best.t = t;
            best.d2 = d2;
            best.point = distance.onCurve.point();
        }
    }
    if (std::isfinite(best.d2) && hi > lo) {
        // The scan reads the curve's sample cache of [lo, hi], made by the first query at a chord
        // tolerance of kScanChordTol times the curve's size and kept on the curve among its
        // bounded interval caches (a cache read counts as used). A point on the curve that carries
        // a transformation, a library constant, or a curve without a cache scans afresh.
        bool scanned = false;
        if (!onThis.mData.pendingMatrix) {
            const auto scanCache = [&](const ZuImpAugPolyline3d& cache) {
                const int count = cache.mControlPoints.length() < cache.knots().length()
                                      ? cache.mControlPoints.length()
                                      : cache.knots().length();
                return scanCachedSamples(distance, cache.mControlPoints.asArrayPtr(),
                                         cache.knots().asArrayPtr(), count, cache.approxTol(),
                                         listed, best);
            };
            ZuLink* link = nullptr;
            const ZuImpAugPolyline3d* cached = linkedSampleCache(lo, hi, &link);
            scanned = cached && scanCache(*cached);
            if (scanned)
                ZuIntervalCaches::markUsed(*this, link);
            // The library's constants are shared by every thread: nothing is cached on them.
            if (!scanned && !zuiIsLibraryConstant(*this)) {
                const double eps = kScanChordTol * curveSize(distance, lo, hi);
                bool linked = false;
                ZuImpAugPolyline3d* cache = eps > 0.0 && std::isfinite(eps)
                                                ? sampleCache(lo, hi, eps, 0, false, linked)
                                                : nullptr;
                if (cache) {
                    scanned = scanCache(*cache);
                    if (!linked)
                        delete cache;
                }
            }
        }
        if (!scanned)
            scanFresh(distance, lo, hi, listed, best);
    }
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
