// Closest points of planes and bounded planes to points, straight curves and other planes, the
// points on the surface that bind them, and the perpendicular tests.

#include "ZuImpPlanarEnt.h"

#include <cmath>
#include <initializer_list>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuTol.h"
#include "analytic/ZuPlaneBoundary.h"

// ---------------------------------------------------------------------------------------------
// Points and the boundary

ZuPoint3d ZuImpPlanarEnt::closestPointToBoundary(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuPlaneBoundary sides(*this);
    return ZuImpSurface::closestPointToBoundary(p, sides.curves, tol);
}

ZuPoint3d ZuImpPlanarEnt::pointWithinEnvelope() const {
    auto pick = [](bool below, double lower, bool above, double upper) {
        return below ? lower : (above ? upper : 0.0);
    };
    return evalPoint(pick((mEnvelope & kUBoundedBelow) != 0, mULower,
                          (mEnvelope & kUBoundedAbove) != 0, mUUpper),
                     pick((mEnvelope & kVBoundedBelow) != 0, mVLower,
                          (mEnvelope & kVBoundedAbove) != 0, mVUpper));
}

// ---------------------------------------------------------------------------------------------
// Straight curves

ZuPoint3d ZuImpPlanarEnt::closestLineToBoundary(const ZuImpLinearEnt3d& line, ZuPoint3d& linePoint,
                                                const ZuTol& tol) const {
    const ZuPlaneBoundary sides(*this);
    ZuPoint3d result;
    double best = 0.0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        if (!sides[i])
            continue;
        ZuPoint3d onSide;
        const ZuPoint3d onLine = line.closestPointToLine(*sides[i], onSide, tol);
        const double d = onLine.distanceTo(onSide);
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        result = onSide;
        linePoint = onLine;
        // A side that the line touches cannot be beaten.
        if (onLine.isEqualTo(onSide, tol))
            break;
    }
    return result;
}

ZuPoint3d ZuImpPlanarEnt::closestPointToLinearEnt(const ZuImpLinearEnt3d& line,
                                                  ZuPoint3d& linePoint, const ZuTol& tol) const {
    ZuPoint3d hit;
    if (intersectWith(line, hit, tol)) {
        linePoint = hit;
        return hit;
    }
    const bool bounded = isBounded() != 0;
    ZuImpInterval range;
    line.getInterval(range, 0, 0);
    if (range.isUnBounded() && !bounded) {
        // Parallel to the plane: the base point and its foot.
        linePoint = line.pointOnLine();
        return closestPointTo(linePoint, tol);
    }
    // On a bounded entity the pair through the boundary is the one to beat; the end of the
    // line whose foot lies inside the envelope may come nearer.
    ZuPoint3d result;
    double best = 0.0;
    bool taken = false;
    if (bounded) {
        result = closestLineToBoundary(line, linePoint, tol);
        best = result.distanceTo(linePoint);
        taken = true;
    }
    const ZuVector3d n = normal();
    const struct {
        bool present;
        double t;
    } ends[2] = {{range.isBoundedBelow() != 0, range.lowerBound()},
                 {range.isBoundedAbove() != 0, range.upperBound()}};
    for (const auto& e : ends) {
        if (!e.present)
            continue;
        const ZuPoint3d end = line.evalPoint(e.t);
        const ZuPoint3d foot = end - signedDistanceTo(end) * n;
        const double d = foot.distanceTo(end);
        if ((!taken || d < best) && isWithinBounds(foot, tol)) {
            result = foot;
            linePoint = end;
            best = d;
            taken = true;
        }
    }
    return result;
}

ZuPoint3d ZuImpPlanarEnt::closestPointToArc(const ZuImpEllipArc3d& arc, ZuPoint3d& arcPoint,
                                            const ZuTol& tol) const {
    ZuImpPlanarEnt arcPlane;
    arc.getPlane(arcPlane);
    ZuImpInterval range;
    arc.getInterval(range, 0, 0);
    if (isParallelTo(arcPlane, tol)) {
        // Every point of the arc stands as far off: its end, and the end's foot.
        arcPoint = arc.evalPoint(range.element());
        return closestPointTo(arcPoint, tol);
    }
    int count = 0;
    ZuPoint3d p1, p2;
    if (intersectWith(arc, count, p1, p2, tol)) {
        arcPoint = p1;
        return p1;
    }
    // Off the plane all along: the distance n . (X - O) keeps its sign, and its least size lies
    // where it is stationary (the ellipse's points farthest along and against n) or at an end.
    const ZuVector3d n = normal();
    const ZuVector3d a = arc.majorRadius() * arc.majorAxis(),
                     b = arc.minorRadius() * arc.minorAxis();
    const double ca = n.dotProduct(a), cb = n.dotProduct(b);
    const double rho = std::sqrt(ca * ca + cb * cb);
    ZuPoint3d candidates[4] = {arc.evalPoint(range.lowerBound()),
                               arc.evalPoint(range.upperBound())};
    int k = 2;
    if (rho > 0.0) {
        const ZuVector3d w = (ca / rho) * a + (cb / rho) * b;
        for (const ZuPoint3d& x : {arc.center() + w, arc.center() - w})
            if (arc.isOn(x, tol))
                candidates[k++] = x;
    }
    arcPoint = candidates[0];
    for (int i = 1; i < k; ++i)
        if (std::fabs(signedDistanceTo(candidates[i])) < std::fabs(signedDistanceTo(arcPoint)))
            arcPoint = candidates[i];
    return closestPointTo(arcPoint, tol);
}

namespace {

// Steps of the bisection and of the golden-section search on one span of samples: each halves
// the span or takes 0.38 of it off, so the caps lie far beyond the resolution of a double.
const int kSpanSteps = 200;
// The samples of the first look at a curve, and the chord height of the fine ones as a share of
// the extent those show.
const int kCoarseSamples = 33;
const double kChordShare = 1e-4;

// t with |f(t)| least on [a, b], f being continuous there: the golden-section search.
template <class F> double leastMagnitude(const F& f, double a, double b) {
    const double g = 0.3819660112501051;
    double c = a + g * (b - a), d = b - g * (b - a);
    double fc = std::fabs(f(c)), fd = std::fabs(f(d));
    for (int i = 0; i < kSpanSteps && a < c && c < d && d < b; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = a + g * (b - a);
            fc = std::fabs(f(c));
        } else {
            a = c;
            c = d;
            fc = fd;
            d = b - g * (b - a);
            fd = std::fabs(f(d));
        }
    }
    return fc <= fd ? c : d;
}

// A root of f on [a, b] where f(a) and f(b) have opposite signs: bisection.
template <class F> double crossing(const F& f, double a, double b, double fa) {
    for (int i = 0; i < kSpanSteps; ++i) {
        const double m = 0.5 * (a + b);
        if (!(a < m && m < b))
            break;
        const double fm = f(m);
        if (fm == 0.0)
            return m;
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

} // namespace

ZuPoint3d ZuImpPlanarEnt::closestPointToSampledCurve(const ZuImpCurve3d& curve,
                                                     ZuPoint3d& curvePoint,
                                                     const ZuTol& tol) const {
    ZuImpInterval range;
    curve.getInterval(range, 0, 0);
    const double lo = range.lowerBound(), hi = range.upperBound();
    auto height = [&](double t) { return signedDistanceTo(curve.evalPoint(t)); };
    const ZuVector3d n = normal();
    WyArray<ZuVector3d> derivs;
    auto slope = [&](double t) {
        curve.evalPoint(t, 1, derivs);
        return derivs.length() > 0 ? n.dotProduct(derivs[0]) : 0.0;
    };
    double best = lo;
    if (range.isBounded() && std::isfinite(lo) && std::isfinite(hi) && lo < hi) {
        // A first look sets the chord height; the samples then follow the curve so closely that
        // the height between two of them stays near the chord's.
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        curve.getSamplePoints(kCoarseSamples, points, &params);
        double extent = 0.0;
        for (int i = 1; i < points.length(); ++i)
            extent = std::fmax(extent, points[0].distanceTo(points[i]));
        if (extent > 0.0 && std::isfinite(extent)) {
            ZuImpPointOnCurve3d walker;
            points.setLogicalLength(0);
            params.setLogicalLength(0);
            curve.getSamplePoints(lo, hi, kChordShare * extent, walker, points, params, nullptr,
                                  nullptr);
        }
        const int n = points.length() < params.length() ? points.length() : params.length();
        double bestHeight = std::fabs(height(lo));
        auto offer = [&](double t) {
            const double h = std::fabs(height(t));
            if (h < bestHeight) {
                bestHeight = h;
                best = t;
            }
        };
        offer(hi);
        for (int i = 1; i < n && bestHeight > 0.0; ++i) {
            const double before = signedDistanceTo(points[i - 1]), h = signedDistanceTo(points[i]);
            if ((before < 0.0 && h > 0.0) || (before > 0.0 && h < 0.0)) {
                offer(crossing(height, params[i - 1], params[i], before));
            } else if (h == 0.0) {
                offer(params[i]);
            } else if (i + 1 < n && std::fabs(h) <= std::fabs(before) &&
                       std::fabs(h) <= std::fabs(signedDistanceTo(points[i + 1]))) {
                // A sample no farther off than its neighbours: the least height about it, where
                // the height stops changing when it does so within the span (a place the values
                // alone could fix only to the root of the doubles' resolution).
                const double a = params[i - 1], b = params[i + 1];
                const double sa = slope(a);
                if ((sa < 0.0 && slope(b) > 0.0) || (sa > 0.0 && slope(b) < 0.0))
                    offer(crossing(slope, a, b, sa));
                offer(leastMagnitude(height, a, b));
            }
        }
    }
    curvePoint = curve.evalPoint(best);
    return closestPointTo(curvePoint, tol);
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                                         const ZuTol& tol) const {
    if (curve.isKindOf(Zu::kLinearEnt3d, 0))
        return closestPointToLinearEnt(static_cast<const ZuImpLinearEnt3d&>(curve), curvePoint,
                                       tol);
    // Against an unbounded plane, arcs in closed form and other curves through their samples;
    // against a bounded one the pair through the boundary needs the closest points of two
    // curves.
    if (!isBounded()) {
        if (curve.isKindOf(Zu::kEllipArc3d, 0))
            return closestPointToArc(static_cast<const ZuImpEllipArc3d&>(curve), curvePoint, tol);
        return closestPointToSampledCurve(curve, curvePoint, tol);
    }
    return ZuImpSurface::closestPointTo(curve, curvePoint, tol);
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                                       ZuImpPointOnSurface& onThis, const ZuTol& tol) const {
    // Straight curves, and every curve against an unbounded plane, are answered here; the
    // others keep the surface's answer, which does not come back to this entity.
    if (!curve.isKindOf(Zu::kLinearEnt3d, 0) && isBounded()) {
        ZuImpSurface::getClosestPointTo(curve, onCurve, onThis, tol);
        return;
    }
    ZuPoint3d c;
    const ZuPoint3d q = closestPointTo(curve, c, tol);
    setPoint(onThis, paramOf(q, tol), q);
    onCurve.setCurve(curve);
    onCurve.setParameter(curve.paramOf(c, ZuContext::gTol));
}

// ---------------------------------------------------------------------------------------------
// Other planes

ZuPoint3d ZuImpPlanarEnt::closestPntPlanarEnt(const ZuImpPlanarEnt& other, ZuPoint3d& otherPoint,
                                              const ZuTol& tol) const {
    const bool b1 = isBounded() != 0, b2 = other.isBounded() != 0;
    bool parallel = isParallelTo(other, tol) != 0;
    if (!b1 && !b2 && !parallel) {
        ZuImpLinearEnt3d common;
        if (intersectUnbounded(other, common, tol)) {
            otherPoint = common.pointOnLine();
            return otherPoint;
        }
        // Planes too close to parallel for a crossing line are treated as parallel.
        parallel = true;
    }
    if (b1 && (b2 || !parallel)) {
        // The nearest pair through the sides of either entity; the first on equal distances.
        ZuPoint3d result;
        double best = 0.0;
        bool found = false;
        auto offer = [&](const ZuPoint3d& onThis, const ZuPoint3d& onOther) {
            const double d = onThis.distanceTo(onOther);
            if (found && !(d < best))
                return;
            found = true;
            best = d;
            result = onThis;
            otherPoint = onOther;
        };
        {
            const ZuPlaneBoundary sides(*this);
            for (int i = 0; i < 4; ++i) {
                if (!sides[i])
                    continue;
                ZuPoint3d onSide;
                const ZuPoint3d q = other.closestPointTo(*sides[i], onSide, tol);
                offer(onSide, q);
            }
        }
        if (b2) {
            const ZuPlaneBoundary sides(other);
            for (int i = 0; i < 4; ++i) {
                if (!sides[i])
                    continue;
                ZuPoint3d onSide;
                const ZuPoint3d q = closestPointTo(*sides[i], onSide, tol);
                offer(q, onSide);
            }
        }
        return result;
    }
    // Parallel planes: any point of one with its nearest point on the other. The point is
    // taken inside the envelope, which need not hold the origin.
    if (b1) {
        const ZuPoint3d p = pointWithinEnvelope();
        otherPoint = other.closestPointTo(p, tol);
        return p;
    }
    if (parallel) {
        otherPoint = other.pointWithinEnvelope();
        return closestPointTo(otherPoint, tol);
    }
    // This one unbounded, the other bounded and crossing it: asked the other way round.
    ZuPoint3d onThis;
    otherPoint = other.closestPntPlanarEnt(*this, onThis, tol);
    return onThis;
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuImpSurface& other, ZuPoint3d& otherPoint,
                                         const ZuTol& tol) const {
    if (other.isKindOf(Zu::kPlanarEnt, 1))
        return closestPntPlanarEnt(static_cast<const ZuImpPlanarEnt&>(other), otherPoint, tol);
    return ZuImpSurface::closestPointTo(other, otherPoint, tol);
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuImpSurface& other, ZuImpPointOnSurface& onThis,
                                       ZuImpPointOnSurface& onOther, const ZuTol& tol) const {
    // Other kinds of surface keep the surface's answer, which does not come back here.
    if (!other.isKindOf(Zu::kPlanarEnt, 1)) {
        ZuImpSurface::getClosestPointTo(other, onThis, onOther, tol);
        return;
    }
    const ZuImpPlanarEnt& plane = static_cast<const ZuImpPlanarEnt&>(other);
    ZuPoint3d s;
    const ZuPoint3d q = closestPntPlanarEnt(plane, s, tol);
    setPoint(onThis, paramOf(q, tol), q);
    plane.setPoint(onOther, plane.paramOf(s, tol), s);
}

// ---------------------------------------------------------------------------------------------
// Perpendicular tests

int ZuImpPlanarEnt::isPerpendicularTo(const ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    ZuVector3d d = line.direction();
    const ZuVector3d n = normal();
    if (d.dotProduct(n) < 0.0)
        d.negate();
    return (n - d).length() <= tol.equalVector() ? 1 : 0;
}

int ZuImpPlanarEnt::isPerpendicularTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const {
    return std::fabs(normal().dotProduct(other.normal())) <= tol.equalVector() ? 1 : 0;
}
