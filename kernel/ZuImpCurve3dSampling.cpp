// Sampling of a curve (equally spaced, adaptive by chord tolerance, and the adaptive samples
// cached on the curve), its farthest point along a direction, and the planarity, linearity and
// coplanarity tests.

#include <cmath>
#include <initializer_list>

#include "NmFunc.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLine3d.h"
#include "ZuPlane.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "ZuVector3d.h"
#include "foundation/ZuReserve.h"
#include "kernel/ZuSampleArrays.h"
#include "numeric/NmPointList.h"

// ---------------------------------------------------------------------------------------------
// Equally spaced samples

namespace {

// The reach of the equally spaced samples beyond a side without a bound.
const double kUnboundedReach = 1000.0;

void sampleRange(const ZuImpInterval& interval, double& a, double& b) {
    if (interval.isBounded()) {
        a = interval.lowerBound();
        b = interval.upperBound();
    } else if (interval.isBoundedAbove()) {
        b = interval.upperBound();
        a = b - kUnboundedReach;
    } else if (interval.isBoundedBelow()) {
        a = interval.lowerBound();
        b = a + kUnboundedReach;
    } else {
        a = -kUnboundedReach;
        b = kUnboundedReach;
    }
}

// Empties both arrays and gives them room for n entries; false (both empty) when refused.
bool makeRoom(WyArray<ZuPoint3d>& points, WyArray<double>* params, int n) {
    points.setLogicalLength(0);
    if (params)
        params->setLogicalLength(0);
    const bool pointsRoom = zuiReserve(points, n);
    return (!params || zuiReserve(*params, n)) && pointsRoom;
}

// Whether the array, when there is one, has room for n entries, grown when it has not.
bool hasRoom(WyArray<ZuVector3d>* a, int n) {
    return !a || zuiReserve(*a, n);
}

} // namespace

void ZuImpCurve3d::getSamplePoints(int count, WyArray<ZuPoint3d>& points,
                                   WyArray<double>* params) const {
    if (!makeRoom(points, params, count > 0 ? count : 0) || count < 1)
        return;
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    double a, b;
    sampleRange(interval, a, b);

    // A single sample has no step.
    const double step = count > 1 ? (b - a) / (count - 1) : 0.0;
    double t = a;
    for (int i = 0; i < count; ++i) {
        points.append(evalPoint(t));
        if (params)
            params->append(t);
        t = t + step;
    }

    // The closing sample repeats the first one when the curve is smooth at its closure.
    if (count < 2 || isClosed(ZuContext::gTol) != 1)
        return;
    double period;
    const int periodic = isPeriodic(period, 0);
    bool drop = periodic == 1;
    if (periodic == 0) {
        WyArray<ZuVector3d> da, db;
        evalPoint(a, 1, da);
        evalPoint(b, 1, db);
        drop = da.length() == 1 && db.length() == 1 && da[0].isEqualTo(db[0], ZuContext::gTol);
    }
    if (drop) {
        points.removeAt(points.length() - 1);
        if (params)
            params->removeAt(params->length() - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Adaptive samples

namespace {

// Fixed fractions of a span at which the chord is tested besides its midpoint.
const double kChordFraction = 0.6897362819287;
const double kChordComplement = 0.31026371807130004;
// Nested halvings of one span.
const int kMaxSampleDepth = 20;
// The most samples one call takes: all of 18 levels of halving (the unit circle within 1e-10).
// Refinement stops before a level that would take more; the samples of the levels done make
// the result, as they do at the depth limit.
const int kMaxSamples = (1 << 18) + 1;

// Sample entries: (t, x, y, z), then (dx, dy, dz) and (ddx, ddy, ddz) when asked for.
const int kEntryPoint = 1;
const int kEntryDeriv1 = 4;
const int kEntryDeriv2 = 7;

ZuPoint3d entryPoint(const NmPointList& list, int i) {
    const double* c = list.coords + i * list.dim + kEntryPoint;
    return ZuPoint3d(c[0], c[1], c[2]);
}

double entryParam(const NmPointList& list, int i) {
    return list.coords[i * list.dim];
}

ZuVector3d entryVector(const NmPointList& list, int i, int offset) {
    const double* c = list.coords + i * list.dim + offset;
    return ZuVector3d(c[0], c[1], c[2]);
}

// Fills the entry of the point on the curve at its parameter: the point is given (already
// known), the derivatives are evaluated as the dimension asks for them.
void fillEntry(NmVector& v, ZuImpPointOnCurve3d& onThis, const ZuPoint3d& p, int dim) {
    v[0] = onThis.parameter();
    v[1] = p.x;
    v[2] = p.y;
    v[3] = p.z;
    if (dim >= 7) {
        const ZuVector3d d1 = onThis.deriv(1);
        v[4] = d1.x;
        v[5] = d1.y;
        v[6] = d1.z;
    }
    if (dim >= 10) {
        const ZuVector3d d2 = onThis.deriv(2);
        v[7] = d2.x;
        v[8] = d2.y;
        v[9] = d2.z;
    }
}

// The distance of K(t) from q; p receives K(t).
double chordDeviation(ZuImpPointOnCurve3d& onThis, double t, const ZuPoint3d& q, ZuPoint3d& p) {
    p = onThis.point(t);
    return p.distanceTo(q);
}

// Whether the span between the entries i and j is to be halved: the curve leaves the chord by
// eps or more at its midpoint or at one of the two fixed fractions (tested in that order, up to
// the first failure). Pm receives the point at the midpoint. A curve without a point there (not
// a number) gives nothing to refine toward: such a span stays whole.
bool mustHalve(ZuImpPointOnCurve3d& onThis, const NmPointList& list, int i, int j, double eps,
               ZuPoint3d& Pm) {
    const double t1 = entryParam(list, i), t2 = entryParam(list, j);
    const ZuPoint3d P1 = entryPoint(list, i), P2 = entryPoint(list, j);
    const double dm = chordDeviation(onThis, 0.5 * (t1 + t2), (P1 + P2.asVector()) / 2.0, Pm);
    if (std::isnan(dm))
        return false;
    if (!(dm < eps))
        return true;
    ZuPoint3d scratch;
    if (!(chordDeviation(onThis, kChordFraction * t1 + kChordComplement * t2,
                         P2 + kChordFraction * (P1 - P2), scratch) < eps))
        return true;
    return !(chordDeviation(onThis, kChordFraction * t2 + kChordComplement * t1,
                            P1 + kChordFraction * (P2 - P1), scratch) < eps);
}

} // namespace

// Refines the chain of the list, whose spans all wait to be tested, level by level: each level
// tests every span that the previous one made and halves those that are not flat. A span is
// halved at most kMaxSampleDepth times in a row, and the samples are those that halving each
// span recursively would give, in whatever order. A level whose halvings would bring the
// samples past kMaxSamples is not made; nor, when a block is refused, the rest of a level.
void zuiAdaptiveSampleSpan(ZuImpPointOnCurve3d& onThis, NmPointList& list, NmVector& entry,
                           double eps) {
    // The first nodes of the spans to test, then of those to halve with their midpoints.
    WyArray<int> spans, halve;
    WyArray<ZuPoint3d> mids;
    if (list.count < 2 || !zuiReserve(spans, list.count - 1))
        return;
    for (int i = 0; list.next[i] >= 0; i = list.next[i])
        spans.append(i);
    for (int depth = 1; depth <= kMaxSampleDepth && spans.length() > 0; ++depth) {
        const int n = spans.length();
        halve.setLogicalLength(0);
        mids.setLogicalLength(0);
        if (!zuiReserve(halve, n) || !zuiReserve(mids, n))
            return;
        for (int k = 0; k < n; ++k) {
            ZuPoint3d Pm;
            const int i = spans[k];
            if (mustHalve(onThis, list, i, list.next[i], eps, Pm)) {
                halve.append(i);
                mids.append(Pm);
            }
        }
        const int h = halve.length();
        if (h > kMaxSamples - list.count)
            return;
        spans.setLogicalLength(0);
        if (!zuiReserve(spans, 2 * h))
            return;
        for (int k = 0; k < h; ++k) {
            const int i = halve[k];
            const double tm = 0.5 * (entryParam(list, i) + entryParam(list, list.next[i]));
            if (list.dim > 4 && !(onThis.parameter() == tm))
                onThis.setParameter(tm);
            fillEntry(entry, onThis, mids[k], list.dim);
            entry[0] = tm;
            list.current = i;
            // The list cannot grow: the samples found so far make the result.
            if (!list.insert(entry))
                return;
            spans.append(i);
            spans.append(list.current);
        }
    }
}

void ZuImpCurve3d::getSamplePoints(double from, double to, double approxEps,
                                   ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                                   WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                   WyArray<ZuVector3d>* secondDerivs) const {
    onThis.setCurve(*this);
    zuiClearSamples(points, params, firstDerivs, secondDerivs);
    // No chord is ever within a tolerance that is not positive: every span would be halved to
    // the deepest level.
    if (!(approxEps > 0.0) || !std::isfinite(from) || !std::isfinite(to))
        return;

    const int dim = secondDerivs ? 10 : (firstDerivs ? 7 : 4);
    NmPointList list(dim);
    NmVector entry(dim);
    if (list.capacity == 0 || entry.dim() != dim)
        return;
    for (double t : {from, to}) {
        const ZuPoint3d p = onThis.point(t);
        fillEntry(entry, onThis, p, dim);
        if (!list.insert(entry))
            return;
    }
    zuiAdaptiveSampleSpan(onThis, list, entry, approxEps);

    const int n = list.count;
    const bool room =
        makeRoom(points, &params, n) && hasRoom(firstDerivs, n) && hasRoom(secondDerivs, n);
    if (!room) {
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        return;
    }
    for (int i = 0; i >= 0; i = list.next[i]) {
        params.append(entryParam(list, i));
        points.append(entryPoint(list, i));
        if (firstDerivs)
            firstDerivs->append(entryVector(list, i, kEntryDeriv1));
        if (secondDerivs)
            secondDerivs->append(entryVector(list, i, kEntryDeriv2));
    }
}

// ---------------------------------------------------------------------------------------------
// Farthest point

namespace {

const int kFarthestSamples = 20;

struct ZuFarthestPointData {
    const ZuImpCurve3d* curve;
    ZuVector3d dir;
};

} // namespace

double zuiFarthestPointObjective(void* handle, double t) {
    const ZuFarthestPointData& h = *static_cast<const ZuFarthestPointData*>(handle);
    return -h.dir.dotProduct(h.curve->evalPoint(t).asVector());
}

int ZuImpCurve3d::getFarthestPoint(const ZuVector3d& dir, double& param) {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    getSamplePoints(kFarthestSamples, points, &params);
    if (points.length() == 0 || points.length() != params.length())
        return 0;

    // The samples of a closed curve miss its closing point: it is the neighbour of the last
    // sample across the closure, and without it the span there is never searched.
    if (isClosed(ZuContext::gTol) == 1) {
        ZuImpInterval interval;
        getInterval(interval, 0, 0);
        const double b = interval.upperBound();
        const ZuPoint3d end = evalPoint(b);
        if (!end.isEqualTo(points[points.length() - 1], ZuContext::gTol)) {
            if (points.append(end) < 0)
                return 0;
            if (params.append(b) < 0) {
                points.removeAt(points.length() - 1);
                return 0;
            }
        }
    }

    const int last = points.length() - 1;
    int k = 0;
    double best = dir.dotProduct(points[0].asVector());
    for (int i = 1; i <= last; ++i) {
        const double d = dir.dotProduct(points[i].asVector());
        if (d > best || (std::isnan(best) && !std::isnan(d))) {
            best = d;
            k = i;
        }
    }
    if (std::isnan(best)) {
        param = params[0];
        return 0;
    }

    ZuFarthestPointData data{this, dir};
    const NmFunc objective(&data, zuiFarthestPointObjective);
    const double tol = ZuContext::gTol.equalPoint();
    double period;
    const int periodic = isPeriodic(period, 0);
    if ((k == 0 || k == last) && periodic == 0) {
        param = params[k];
        return 1;
    }
    double fx;
    if (k > 0 && k < last) {
        double a = params[k - 1], b = params[k + 1];
        const int r = objective.minimum(a, param, b, fx, tol);
        if (!r)
            param = params[k];
        return r;
    }
    // An end of a periodic curve: the spans at both ends, each from a start the minimiser
    // chooses.
    double a1 = params[0], b1 = params[1], x1 = a1 - 1.0, f1;
    double a2 = params[last - 1], b2 = params[last], x2 = a2 - 1.0, f2;
    const int r1 = last >= 1 ? objective.minimum(a1, x1, b1, f1, tol) : 0;
    const int r2 = last >= 1 ? objective.minimum(a2, x2, b2, f2, tol) : 0;
    if (r1 && r2) {
        param = (-f1 > -f2) ? x1 : x2;
        return 1;
    }
    param = params[k];
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Shape tests

namespace {

const int kPlanarSamples = 17;
const int kLinearSamples = 11;

} // namespace

int ZuImpCurve3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    WyArray<ZuPoint3d> points;
    getSamplePoints(kPlanarSamples, points, nullptr);
    ZuEntity3d* api = plane.entity3d(1);
    if (!api || points.length() == 0)
        return 0;
    return ZuUtil::getPlaneDefinedBy(points, *static_cast<ZuPlane*>(api), tol.equalPoint());
}

int ZuImpCurve3d::isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    WyArray<ZuPoint3d> points;
    getSamplePoints(kLinearSamples, points, nullptr);
    ZuEntity3d* api = line.entity3d(1);
    if (!api || points.length() == 0)
        return 0;
    return ZuUtil::getLineDefinedBy(points, *static_cast<ZuLine3d*>(api), tol.equalPoint());
}

int ZuImpCurve3d::isCoplanarWith(const ZuImpCurve3d& other, ZuImpPlanarEnt& plane,
                                 const ZuTol& tol) const {
    const double e = tol.equalPoint();
    if (isKindOf(Zu::kCurve2d, 1) && other.isKindOf(Zu::kCurve2d, 1)) {
        plane.set(ZuPoint3d::kOrigin, ZuVector3d::kZAxis);
        return 1;
    }
    ZuImpLinearEnt3d line1, line2;
    const int lin1 = isLinear(line1, tol);
    const int lin2 = other.isLinear(line2, tol);
    if (lin1 && lin2) {
        const ZuPoint3d P1 = line1.pointOnLine();
        const ZuVector3d d1 = line1.direction();
        const ZuVector3d d2 = line2.direction();
        const ZuVector3d n = d1.crossProduct(d2);
        const ZuVector3d w = line2.pointOnLine() - P1;
        const double nLength = n.length();
        if (nLength < e) {
            if (w.length() < e || d1.isParallelTo(w, ZuContext::gTol))
                plane.set(P1, d1.perpVector());
            else
                plane.set(P1, w.crossProduct(d1));
            return 1;
        }
        // The distance between the two carrier lines: with n of length sin(angle) a small
        // angle would hide a large distance.
        if (std::fabs(w.dotProduct(n)) < e * nLength) {
            plane.set(P1, n);
            return 1;
        }
        return 0;
    }
    if (lin1)
        return other.isPlanar(plane, tol) ? line1.isOn(plane, tol) : 0;
    if (lin2)
        return isPlanar(plane, tol) ? line2.isOn(plane, tol) : 0;
    ZuImpPlanarEnt plane2;
    if (!isPlanar(plane, tol) || !other.isPlanar(plane2, tol))
        return 0;
    return plane.isCoplanarTo(plane2, tol);
}
