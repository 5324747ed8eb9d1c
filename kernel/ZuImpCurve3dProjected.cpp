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
#include "kernel/ZuProjectedMinimum.h"

namespace {

const int kProjectedPieces = 21;

// Evaluation through a bound scratch point: setParameter runs only for a new t, so the point
// and both derivatives at one t come from a single filled record.
class PointOnCurveSource {
public:
    explicit PointOnCurveSource(ZuImpPointOnCurve3d& onCurve) : on(onCurve) {}
    void at(double t) {
        if (!(on.parameter() == t))
            on.setParameter(t);
    }
    ZuPoint3d point() { return on.point(); }
    ZuVector3d deriv1() { return on.deriv(1); }
    ZuVector3d deriv2() { return on.deriv(2); }

private:
    ZuImpPointOnCurve3d& on;
};

} // namespace

double ZuImpCurve3d::minimalPoint(const ZuPoint3d& p, double a, double b, const ZuVector3d& dir,
                                  double tol) const {
    ZuImpPointOnCurve3d scratch(ZuImpPointOnCurve3d::kScratchPoint, this);
    PointOnCurveSource own(scratch);
    return zuiMinimalPoint(own, p, a, b, zuiViewDirection(dir), tol);
}

void ZuImpCurve3d::getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                         ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const {
    onThis.setCurve(*this);
    const ZuVector3d u = zuiViewDirection(dir);
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();
    const double step = (upper - lower) / kProjectedPieces;
    ZuImpPointOnCurve3d scratch(ZuImpPointOnCurve3d::kScratchPoint, this);
    PointOnCurveSource own(scratch);
    ZuiProjectedDistance<PointOnCurveSource> h(p, u, own);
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
