// Nearest points of a curve to a point, or to another curve, measured across a view direction:
// of the difference between the two only the part at right angles to the direction counts;
// and the way from a point of a curve's projection back onto the curve.

#include <cmath>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

const int kProjectedPieces = 21;
const int kNewtonSteps = 21;
const int kNewtonClamps = 2; // a third clamp ends Newton's method
const int kGoldenSteps = 66;

bool isZero(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

// The view direction made unit, unless it is zero or too short to be made so.
ZuVector3d viewDirection(const ZuVector3d& dir) {
    if (!isZero(dir) && dir.length() > ZuContext::gTol.equalVector())
        return dir / dir.length();
    return dir;
}

// The distance to p across the view direction u along a point of its own on the curve, with
// the slope f = T' . D' of half its square, D = K - p, T = K' and ' the part across u.
struct ProjectedDistance {
    ProjectedDistance(const ZuPoint3d& target, const ZuVector3d& view,
                      const ZuImpPointOnCurve3d& onCurve)
        : p(target), u(view), across(!isZero(view)), on(onCurve) {}

    ZuVector3d perp(const ZuVector3d& w) const { return across ? w - u * w.dotProduct(u) : w; }
    void at(double t) {
        if (!(on.parameter() == t))
            on.setParameter(t);
    }
    ZuVector3d d(double t) {
        at(t);
        return perp(on.point() - p);
    }
    double distance(double t) { return d(t).length(); }
    double slope(double t) {
        at(t);
        const ZuVector3d t1 = on.deriv(1);
        return perp(t1).dotProduct(d(t));
    }
    // The derivative of the slope: |T'|^2 + S' . D', S = K''.
    double curvature(double t) {
        at(t);
        const ZuVector3d t2 = on.deriv(2), t1 = on.deriv(1);
        return perp(t1).lengthSqrd() + perp(t2).dotProduct(d(t));
    }

    ZuPoint3d p;
    ZuVector3d u;
    bool across;
    ZuImpPointOnCurve3d on;
};

} // namespace

double ZuImpCurve3d::minimalPoint(const ZuPoint3d& p, double a, double b, const ZuVector3d& dir,
                                  double tol) const {
    ZuImpPointOnCurve3d own(ZuImpPointOnCurve3d::kScratchPoint, this);
    ProjectedDistance h(p, viewDirection(dir), own);
    double fa = h.slope(a), fb = h.slope(b);
    const double da = h.distance(a), db = h.distance(b);
    // Only a distance that falls at a and rises at b holds a well inside.
    if (!((b - a) * fa <= -tol && (b - a) * fb >= tol))
        return db < da ? b : a;

    double x = 0.5 * (a + b), prev = 1e21;
    int clamps = 0;
    for (int step = 0; step < kNewtonSteps && clamps <= kNewtonClamps; ++step) {
        const double r = h.curvature(x);
        if (!(std::fabs(r) >= tol))
            break;
        const double f = h.slope(x);
        x -= f / r;
        if (!(x >= a && x <= b)) {
            ++clamps;
            x = x < a || std::isnan(x) ? a : b;
        }
        // The slope at the previous step was already below tol.
        if (std::fabs(prev) < tol)
            return x;
        prev = f;
    }

    // Golden-section steps, each towards the end whose slope is smaller.
    fa = h.slope(a);
    fb = h.slope(b);
    const double flat = std::pow(tol, 1.5);
    for (int step = 0; step < kGoldenSteps; ++step) {
        if (h.distance(x) < tol || (flat > -fa && flat > fb))
            return x;
        const double f = h.slope(x);
        if (f < 0.0) {
            a = x;
            fa = f;
        } else {
            b = x;
            fb = f;
        }
        x = fb > -fa ? 0.618034 * a + 0.381966 * b : 0.618034 * b + 0.381966 * a;
    }
    return x;
}

void ZuImpCurve3d::getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                         ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const {
    onThis.setCurve(*this);
    const ZuVector3d u = viewDirection(dir);
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();
    const double step = (upper - lower) / kProjectedPieces;
    ZuImpPointOnCurve3d own(ZuImpPointOnCurve3d::kScratchPoint, this);
    ProjectedDistance h(p, u, own);
    double best = lower - 1.0, bestDist = 1e21;
    const auto offer = [&](double t) {
        const double d = h.distance(t);
        if (d < bestDist) {
            best = t;
            bestDist = d;
        }
    };
    // A count of pieces, the last ending at the upper bound: a zero step (a singleton or an
    // interval without bounds) or a short interval keeps to the interval.
    double c = lower;
    for (int i = 1; i <= kProjectedPieces; ++i) {
        const double from = c;
        c = i == kProjectedPieces ? upper : c + step;
        offer(minimalPoint(p, from, c, u, tol.equalPoint()));
    }
    offer(lower);
    offer(upper);
    onThis.setParameter(best);
}

ZuPoint3d ZuImpCurve3d::projClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                           const ZuTol& tol) const {
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    getProjClosestPointTo(p, dir, onThis, tol);
    return onThis.point();
}

namespace {

// The parameter a curve stands at when it is seen as one point: its upper bound, else its
// lower, else 0.
double boundParam(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv.element();
}

} // namespace

void ZuImpCurve3d::getProjClosestPointTo(const ZuImpCurve3d& other, const ZuVector3d& dir,
                                         ZuImpPointOnCurve3d& onThis, ZuImpPointOnCurve3d& onOther,
                                         const ZuTol& tol) const {
    ZuImpPlanarEnt plane;
    plane.set(ZuPoint3d::kOrigin, dir);
    const ZuVector3d n = plane.normal();
    ZuImpEntity3d* proj1 = project(plane, n, tol);
    ZuImpEntity3d* proj2 = other.project(plane, n, tol);
    onThis.setCurve(*this);
    onOther.setCurve(other);
    const bool point1 = proj1 && proj1->isKindOf(Zu::kPointEnt3d, 1);
    const bool point2 = proj2 && proj2->isKindOf(Zu::kPointEnt3d, 1);
    const bool curve1 = proj1 && proj1->isKindOf(Zu::kCurve3d, 0);
    const bool curve2 = proj2 && proj2->isKindOf(Zu::kCurve3d, 0);
    if (point1) {
        onThis.setParameter(boundParam(*this));
        if (point2) {
            onOther.setParameter(boundParam(other));
        } else {
            const ZuImpLinearEnt3d line(onThis.point(), dir, 0, 0);
            ZuImpPointOnCurve3d scratch(ZuImpPointOnCurve3d::kScratchPoint, &line);
            other.getClosestPointTo(line, onOther, scratch, tol);
        }
    } else if (point2) {
        onOther.setParameter(boundParam(other));
        const ZuImpLinearEnt3d line(onOther.point(), dir, 0, 0);
        ZuImpPointOnCurve3d scratch(ZuImpPointOnCurve3d::kScratchPoint, &line);
        getClosestPointTo(line, onThis, scratch, tol);
    } else if (curve1 && curve2) {
        const ZuImpCurve3d& c1 = *static_cast<const ZuImpCurve3d*>(proj1);
        const ZuImpCurve3d& c2 = *static_cast<const ZuImpCurve3d*>(proj2);
        ZuImpPointOnCurve3d a(ZuImpPointOnCurve3d::kScratchPoint, &c1);
        ZuImpPointOnCurve3d b(ZuImpPointOnCurve3d::kScratchPoint, &c2);
        c1.getClosestPointTo(c2, a, b, ZuContext::gTol);
        reverseProject(a, plane, dir, onThis, tol);
        other.reverseProject(b, plane, dir, onOther, tol);
    } else {
        // A kind without a projection: the nearest pair of the curves themselves.
        getClosestPointTo(other, onThis, onOther, tol);
    }
    if (proj1)
        proj1->deleteIfNotUsed();
    if (proj2)
        proj2->deleteIfNotUsed();
}

ZuPoint3d ZuImpCurve3d::projClosestPointTo(const ZuImpCurve3d& other, const ZuVector3d& dir,
                                           ZuPoint3d& onOther, const ZuTol& tol) const {
    ZuImpPointOnCurve3d a(ZuImpPointOnCurve3d::kScratchPoint, this);
    ZuImpPointOnCurve3d b(ZuImpPointOnCurve3d::kScratchPoint, &other);
    getProjClosestPointTo(other, dir, a, b, tol);
    onOther = b.point();
    return a.point();
}

void ZuImpCurve3d::reverseProject(const ZuImpPointOnCurve3d& onProjection, const ZuImpPlanarEnt&,
                                  const ZuVector3d& dir, ZuImpPointOnCurve3d& result,
                                  const ZuTol& tol) const {
    const ZuImpLinearEnt3d line(onProjection.point(), dir, 0, 0);
    result.setCurve(*this);
    ZuCurveIntData data;
    if (intersectWith(line, ZuVector3d::kIdentity, data, tol) && data.numIntPoints() > 0) {
        double t = 0.0, onLine = 0.0;
        data.getIntParams(0, t, onLine);
        setPoint(result, t, data.intPnt(0));
        return;
    }
    result.setParameter(boundParam(*this));
}

void ZuImpCurve3d::reverseProject(const ZuImpCurve3d& curve,
                                  const ZuImpPointOnCurve3d& onProjection,
                                  const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                  ZuImpPointOnCurve3d& result, const ZuTol& tol) const {
    curve.reverseProject(onProjection, plane, dir, result, tol);
}
