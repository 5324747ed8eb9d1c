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

ZuPoint3d ZuImpPlanarEnt::closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                                                 const ZuTol& tol) const {
    const ZuPlaneBoundary sides(*this);
    return ZuImpSurface::closestCurveToBoundary(curve, curvePoint, sides.curves, tol);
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
        result = closestCurveToBoundary(line, linePoint, tol);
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

namespace {

// The nearest of the pairs offered, each a point of the entity and a point of the curve at a
// distance: the first one offered, then only a strictly nearer one.
struct NearestPair {
    bool found = false;
    double distance = 0.0;
    ZuPoint3d onThis, onCurve;
    void offer(const ZuPoint3d& p, const ZuPoint3d& c, double d) {
        if (found && !(d < distance))
            return;
        found = true;
        distance = d;
        onThis = p;
        onCurve = c;
    }
};

} // namespace

ZuPoint3d ZuImpPlanarEnt::closestPointToArc(const ZuImpEllipArc3d& arc, ZuPoint3d& arcPoint,
                                            const ZuTol& tol) const {
    ZuImpPlanarEnt arcPlane;
    arc.getPlane(arcPlane);
    ZuImpInterval range;
    arc.getInterval(range, 0, 0);
    const bool bounded = isBounded() != 0;
    const bool parallel = isParallelTo(arcPlane, tol) != 0;
    if (parallel && !bounded) {
        // Every point of the arc stands as far off: its end, and the end's foot.
        arcPoint = arc.evalPoint(range.element());
        return closestPointTo(arcPoint, tol);
    }
    if (!parallel) {
        int count = 0;
        ZuPoint3d p1, p2;
        if (intersectWith(arc, count, p1, p2, tol)) {
            arcPoint = p1;
            return p1;
        }
    }
    // The pair through the boundary is the one to beat. Off the entity all along, the arc's
    // height n . (X - O) keeps its sign, and its least size over the inside lies where it is
    // stationary (the ellipse's points farthest along and against n) or at an end: each counts
    // where its foot lies within the envelope.
    NearestPair best;
    if (bounded) {
        ZuPoint3d c;
        const ZuPoint3d q = closestCurveToBoundary(arc, c, tol);
        best.offer(q, c, q.distanceTo(c));
    }
    const ZuVector3d n = normal();
    const ZuVector3d a = arc.majorRadius() * arc.majorAxis(),
                     b = arc.minorRadius() * arc.minorAxis();
    const double ca = n.dotProduct(a), cb = n.dotProduct(b);
    const double rho = std::sqrt(ca * ca + cb * cb);
    ZuPoint3d candidates[4] = {arc.evalPoint(range.lowerBound()),
                               arc.evalPoint(range.upperBound())};
    int k = 2;
    if (!parallel && rho > 0.0) {
        const ZuVector3d w = (ca / rho) * a + (cb / rho) * b;
        for (const ZuPoint3d& x : {arc.center() + w, arc.center() - w})
            if (arc.isOn(x, tol))
                candidates[k++] = x;
    }
    for (int i = 0; i < k; ++i) {
        const double h = signedDistanceTo(candidates[i]);
        const ZuPoint3d foot = candidates[i] - h * n;
        if (!bounded || isWithinBounds(foot, tol))
            best.offer(foot, candidates[i], std::fabs(h));
    }
    arcPoint = best.onCurve;
    return best.onThis;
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

bool ZuImpPlanarEnt::leastHeightParam(const ZuImpCurve3d& curve, double& param,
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
    const bool bounded = isBounded() != 0;
    if (!range.isBounded() || !std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) {
        // Nothing to sample: the lower bound's point, where its foot may count.
        param = lo;
        const ZuPoint3d x = curve.evalPoint(lo);
        return !bounded || isWithinBounds(x - signedDistanceTo(x) * n, tol);
    }
    bool found = false;
    double bestHeight = 0.0;
    auto offer = [&](double t) {
        const ZuPoint3d x = curve.evalPoint(t);
        const double h = signedDistanceTo(x);
        if (bounded && !isWithinBounds(x - h * n, tol))
            return;
        if (!found || std::fabs(h) < bestHeight) {
            found = true;
            bestHeight = std::fabs(h);
            param = t;
        }
    };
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
    const int count = points.length() < params.length() ? points.length() : params.length();
    offer(lo);
    offer(hi);
    for (int i = 1; i < count && !(found && bestHeight == 0.0); ++i) {
        const double before = signedDistanceTo(points[i - 1]), h = signedDistanceTo(points[i]);
        if ((before < 0.0 && h > 0.0) || (before > 0.0 && h < 0.0)) {
            offer(crossing(height, params[i - 1], params[i], before));
        } else if (h == 0.0) {
            offer(params[i]);
        } else if (i + 1 < count && std::fabs(h) <= std::fabs(before) &&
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
    return found;
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                                         const ZuTol& tol) const {
    if (curve.isKindOf(Zu::kLinearEnt3d, 0))
        return closestPointToLinearEnt(static_cast<const ZuImpLinearEnt3d&>(curve), curvePoint,
                                       tol);
    if (curve.isKindOf(Zu::kEllipArc3d, 0))
        return closestPointToArc(static_cast<const ZuImpEllipArc3d&>(curve), curvePoint, tol);
    // Other curves through their samples: the point of least height whose foot lies within
    // the envelope, against the pair through the boundary on a bounded entity.
    NearestPair best;
    if (isBounded()) {
        ZuPoint3d c;
        const ZuPoint3d q = closestCurveToBoundary(curve, c, tol);
        best.offer(q, c, q.distanceTo(c));
    }
    double t = 0.0;
    if (leastHeightParam(curve, t, tol)) {
        const ZuPoint3d x = curve.evalPoint(t);
        const double h = signedDistanceTo(x);
        best.offer(x - h * normal(), x, std::fabs(h));
    }
    if (!best.found) {
        // An entity without sides and a curve that offers no point: its lower bound's.
        ZuImpInterval range;
        curve.getInterval(range, 0, 0);
        curvePoint = curve.evalPoint(range.lowerBound());
        return closestPointTo(curvePoint, tol);
    }
    curvePoint = best.onCurve;
    return best.onThis;
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                                       ZuImpPointOnSurface& onThis, const ZuTol& tol) const {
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
