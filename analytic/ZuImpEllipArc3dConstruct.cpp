// Arcs built from geometric conditions: through three points, fillets between two curves,
// tangent to three curves of 2D objects, and the tangent line and tangent points of an arc seen
// from a point.

#include "ZuImpEllipArc3d.h"

#include <cmath>

#include "NmPolynom.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpCurveCurveInt3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuTangentCircles.h"
#include "kernel/ZuEntityLift.h"

namespace {

// Angles this close to a half turn snap to pi when the point agrees.
const double kHalfTurnSnap = 1e-6;
// The tangent-circle iteration: its step limit, and what it takes as converged.
const int kTangentSteps = 66;
const double kStepConverged = 1e-15;
const double kRadiiAgree = 1e-12;
const double kFootAgrees = 1e-10;

// The centre of the circle through the three points in the plane of unit normal n: where the
// perpendicular bisectors of p1 p2 and p2 p3 meet. False when a bisector has no direction or
// the two are parallel.
bool circumcentre(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3,
                  const ZuVector3d& n, ZuPoint3d& centre) {
    const ZuTol& tol = ZuContext::gTol;
    const ZuVector3d m1 = n.crossProduct(p2 - p1), m2 = n.crossProduct(p3 - p2);
    if (m1.isEqualTo(ZuVector3d::kIdentity, tol) || m2.isEqualTo(ZuVector3d::kIdentity, tol))
        return false;
    const ZuPoint3d mid1 = p1 + 0.5 * (p2 - p1), mid2 = p2 + 0.5 * (p3 - p2);
    const ZuImpLinearEnt3d b1(mid1, m1, 0, 0), b2(mid2, m2, 0, 0);
    // Parallel bisectors do not meet, whether or not they lie on one line.
    if (b1.isParallelTo(b2, tol))
        return false;
    if (!b1.intersectNonParallel(b2, centre, tol)) {
        ZuPoint3d other;
        centre = b1.closestPointToLine(b2, other, tol);
    }
    return true;
}

// The point and first two derivatives of a curve at a parameter, in the XY plane.
struct PlanarValues {
    ZuVector2d p, d1, d2;
};

PlanarValues valuesAt(ZuImpPointOnCurve3d& onCurve, double t) {
    onCurve.setParameter(t);
    const ZuPoint3d p = onCurve.point();
    return {ZuVector2d(p.x, p.y), zuiTo2d(onCurve.deriv(1)), zuiTo2d(onCurve.deriv(2))};
}

// The step from a curve's parameter towards the foot of o: the root of smaller magnitude of the
// second-order expansion of the foot condition, 0 when there is none.
double footStep(const PlanarValues& v, const ZuVector2d& o) {
    const ZuVector2d r = o - v.p;
    NmPolynom poly(2);
    poly[0] = -v.d1.dotProduct(r);
    poly[1] = v.d1.lengthSqrd() - v.d2.dotProduct(r);
    poly[2] = v.d2.dotProduct(v.d1);
    NmVector roots;
    poly.root(roots);
    if (roots.dim() < 1)
        return 0.0;
    double s = roots[0];
    for (int i = 1; i < roots.dim(); ++i)
        if (std::fabs(roots[i]) < std::fabs(s))
            s = roots[i];
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Constructors

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuPoint3d& point1, const ZuPoint3d& point2,
                                 const ZuPoint3d& point3)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(point1, point2, point3);
}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                 double radius, double& param1, double& param2, int& success)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(curve1, curve2, radius, param1, param2, success);
}

ZuImpEllipArc3d::ZuImpEllipArc3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                 const ZuImpCurve3d& curve3, double& param1, double& param2,
                                 double& param3, int& success)
    : mMinorRadius(0.0), mMajorRadius(0.0), mStartParam(0.0), mEndParam(0.0), mParamOffset(0.0) {
    setEntityType(*this, Zu::kEllipArc3d, Zu::kEllipArc3d);
    set(curve1, curve2, curve3, param1, param2, param3, success);
}

// ---------------------------------------------------------------------------------------------
// Through three points

void ZuImpEllipArc3d::assignFlat(const ZuPoint3d& p1, const ZuPoint3d& p3, const ZuVector3d& n) {
    const ZuVector3d d = p3 - p1;
    mMajorAxis = d.normal(ZuContext::gTol);
    mMajorRadius = d.length() / 2.0;
    mMinorRadius = 0.0;
    mMinorAxis = mMajorAxis.crossProduct(n);
    mCenter = p1 + mMajorRadius * mMajorAxis;
    mStartParam = 0.0;
    mEndParam = kZuPi;
    mParamOffset = 0.0;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuPoint3d& point1, const ZuPoint3d& point2,
                                      const ZuPoint3d& point3) {
    const ZuTol& tol = ZuContext::gTol;
    const double eps = tol.equalPoint(), vtol = tol.equalVector();
    const ZuVector3d e1 = point2 - point1, e2 = point3 - point1;
    ZuVector3d n = e1.crossProduct(e2);
    bool inPlane = n.length() > vtol;
    if (inPlane) {
        n /= n.length();
    } else {
        // The points lie on one line, or so close together that the cross product of the
        // chords vanishes while that of their directions does not.
        n = ZuVector3d::kZAxis;
        if (e1.length() > eps && e2.length() > eps) {
            const ZuVector3d u1 = e1.normal(tol), u2 = e2.normal(tol);
            const ZuVector3d c = u1.crossProduct(u2);
            if (c.length() >= vtol) {
                inPlane = true;
                n = c.normal(tol);
            } else if (std::fabs(u1.z) > vtol) {
                n = u1.perpVector().normal(tol);
            }
        }
    }
    ZuPoint3d o;
    if (inPlane && circumcentre(point1, point2, point3, n, o)) {
        const ZuVector3d radial = point1 - o;
        mCenter = o;
        mMajorRadius = mMinorRadius = radial.length();
        mMajorAxis = radial.normal(tol);
        mMinorAxis = n.crossProduct(mMajorAxis);
        mStartParam = 0.0;
        mParamOffset = 0.0;
        mEndParam = mMajorAxis.angleTo(point3 - o, n);
        if (std::fabs(mEndParam - kZuPi) < kHalfTurnSnap && point3.isEqualTo(evalPoint(kZuPi), tol))
            mEndParam = kZuPi;
        normalizeAngles();
    } else {
        assignFlat(point1, point3, n);
    }
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Fillet

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                      double radius, double& param1, double& param2, int& success) {
    const ZuTol& tol = ZuContext::gTol;
    const double r = std::fabs(radius);
    const double start1 = param1, start2 = param2;
    ZuImpPlanarEnt plane;
    success = curve1.isCoplanarWith(curve2, plane, tol);
    if (!success)
        return *this;
    const ZuVector3d n = plane.normal();
    ZuImpPointOnCurve3d on1(curve1, param1), on2(curve2, param2);
    const ZuPoint3d p1 = on1.point(), p2 = on2.point();
    const ZuVector3d d1 = on1.deriv(1), d2 = on2.deriv(1);
    const ZuVector3d delta = p2 - p1;
    // The fillet faces the corner where the two tangent lines meet.
    const ZuImpLinearEnt3d tangent1(p1, d1, 0, 0), tangent2(p2, d2, 0, 0);
    ZuPoint3d corner;
    success = !tangent1.isParallelTo(tangent2, tol) &&
              tangent1.intersectNonParallel(tangent2, corner, tol);
    if (!success)
        return *this;
    // Each curve offset by r towards the other's point.
    const ZuVector3d w1 = n.crossProduct(d1), w2 = n.crossProduct(d2);
    const double k1 = w1.dotProduct(delta), k2 = w2.dotProduct(delta);
    const ZuImpOffsetCurve3d g1(curve1, n, k1 >= 0.0 ? r : -r, 1);
    const ZuImpOffsetCurve3d g2(curve2, n, k2 >= 0.0 ? -r : r, 1);

    ZuPoint3d o;
    success = 0;
    bool refine = true;
    if (curve1.isKindOf(Zu::kLinearEnt2d, 1) && curve2.isKindOf(Zu::kLinearEnt2d, 1)) {
        // Two straight curves: the closed-form circles of the two lines, the one nearest the
        // points the offsets reach from the given parameters.
        refine = false;
        const ZuImpLinearEnt3d& l1 = static_cast<const ZuImpLinearEnt3d&>(curve1);
        const ZuImpLinearEnt3d& l2 = static_cast<const ZuImpLinearEnt3d&>(curve2);
        const ZuPoint2d b1 = zuiTo2d(l1.pointOnLine()), b2 = zuiTo2d(l2.pointOnLine());
        ZuTangentCircles circles{};
        zuiCirclesTangentToTwoLines(circles, b1 + zuiTo2d(l1.direction()), b1, b2,
                                    b2 + zuiTo2d(l2.direction()), r);
        if (circles.count > 0) {
            const ZuPoint3d r1 = p1 + (k1 >= 0.0 ? r : -r) * w1;
            const ZuPoint3d r2 = p2 + (k2 >= 0.0 ? -r : r) * w2;
            const ZuPoint2d mid = zuiTo2d(r1 + 0.5 * (r2 - r1));
            int best = 0;
            for (int k = 1; k < circles.count; ++k)
                if (circles.center[k].distanceTo(mid) < circles.center[best].distanceTo(mid))
                    best = k;
            o = zuiTo3d(circles.center[best]);
            param1 = g1.paramOf(o, tol);
            param2 = g2.paramOf(o, tol);
            success = 1;
        }
    }
    if (!success && refine)
        success = g1.intersectLocal(g2, param1, param2, 3, o, tol);
    if (!success) {
        // Every meeting of the offsets, the one nearest the given parameters.
        const ZuImpCurveCurveInt3d meetings(g1, g2, ZuVector3d(), tol);
        double nearest = 0.0;
        for (int i = 0; i < meetings.numberOfIntPnts(); ++i) {
            double u1, u2;
            meetings.getIntParams(i, u1, u2);
            const double d = std::fabs(u1 - start1) + std::fabs(u2 - start2);
            if (!success || d < nearest) {
                nearest = d;
                param1 = u1;
                param2 = u2;
                o = g1.evalPoint(u1);
                success = 1;
            }
        }
        if (!success)
            return *this;
    }

    const ZuVector3d a = curve1.evalPoint(param1) - o, b = curve2.evalPoint(param2) - o;
    const ZuVector3d w = r * (corner - o).normal(tol);
    if (n.dotProduct((w - a).crossProduct(b - a)) > 0.0)
        set(o, a, n.crossProduct(a), r, r, 0.0, a.angleTo(b, n));
    else
        set(o, a, a.crossProduct(n), r, r, 0.0, b.angleTo(a, n));
    // A fillet that is a point, a segment or a whole circle is no fillet, kept as built.
    Zu::EntityId kind = Zu::kEntity3d;
    if (isDegenerate(kind, tol) || isClosed(tol))
        success = 0;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Tangent to three curves

void ZuImpEllipArc3d::assignCircleXY(const ZuPoint3d& c, double r) {
    mCenter = c;
    mMajorAxis = ZuVector3d::kXAxis;
    mMinorAxis = ZuVector3d::kYAxis;
    mMajorRadius = mMinorRadius = r;
    mStartParam = 0.0;
    mEndParam = kZuTwoPi;
    mParamOffset = 0.0;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuImpLinearEnt3d& line1, const ZuImpLinearEnt3d& line2,
                                      const ZuImpLinearEnt3d& line3, double& param1, double& param2,
                                      double& param3, int& success) {
    const ZuImpLinearEnt3d* lines[3] = {&line1, &line2, &line3};
    ZuPoint2d a[3], b[3], hint[3];
    double* params[3] = {&param1, &param2, &param3};
    for (int k = 0; k < 3; ++k) {
        a[k] = zuiTo2d(lines[k]->pointOnLine());
        b[k] = a[k] + zuiTo2d(lines[k]->direction());
        hint[k] = zuiTo2d(lines[k]->evalPoint(*params[k]));
    }
    ZuTangentCircles circles{};
    zuiCirclesTangentToThreeLines(circles, a[0], b[0], a[1], b[1], a[2], b[2]);
    const int k = zuiPickTangentCircle(circles, hint[0], &hint[1], &hint[2]);
    if (k < 0) {
        success = 0;
        return *this;
    }
    assignCircleXY(zuiTo3d(circles.center[k]), circles.radius[k]);
    // Rewriting the arc is a change like any other: its caches and dependants must hear it.
    notifyModified();
    // The parameters of the feet, as the lines' closest points place them.
    for (int j = 0; j < 3; ++j) {
        ZuPoint3d foot;
        *params[j] = lines[j]->closestParamTo(mCenter, foot, ZuContext::gTol);
    }
    success = 1;
    return *this;
}

ZuImpEllipArc3d& ZuImpEllipArc3d::set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                      const ZuImpCurve3d& curve3, double& param1, double& param2,
                                      double& param3, int& success) {
    const ZuImpCurve3d* curves[3] = {&curve1, &curve2, &curve3};
    success = 0;
    for (const ZuImpCurve3d* c : curves)
        if (!c->isKindOf(Zu::kCurve2d, 1))
            return *this;
    if (curve1.isKindOf(Zu::kLinearEnt2d, 1) && curve2.isKindOf(Zu::kLinearEnt2d, 1) &&
        curve3.isKindOf(Zu::kLinearEnt2d, 1))
        return set(static_cast<const ZuImpLinearEnt3d&>(curve1),
                   static_cast<const ZuImpLinearEnt3d&>(curve2),
                   static_cast<const ZuImpLinearEnt3d&>(curve3), param1, param2, param3, success);

    ZuImpPointOnCurve3d on[3] = {ZuImpPointOnCurve3d(curve1), ZuImpPointOnCurve3d(curve2),
                                 ZuImpPointOnCurve3d(curve3)};
    double* t[3] = {&param1, &param2, &param3};
    const double entry[3] = {param1, param2, param3};
    // Where the centre is undetermined the iterates mean nothing: the caller gets its own
    // parameters back.
    auto undetermined = [&]() -> ZuImpEllipArc3d& {
        for (int k = 0; k < 3; ++k)
            *t[k] = entry[k];
        return *this;
    };
    for (int step = 0; step < kTangentSteps; ++step) {
        PlanarValues v[3];
        ZuVector2d w[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = valuesAt(on[k], *t[k]);
            w[k] = ZuVector2d(-v[k].d1.y, v[k].d1.x).normal(ZuContext::gTol);
        }
        // Each normal turned towards the other two points, so that the centre lies on the same
        // side of every tangent line.
        for (int k = 0; k < 3; ++k) {
            const ZuVector2d& other1 = v[k == 0 ? 1 : 0].p;
            const ZuVector2d& other2 = v[k == 2 ? 1 : 2].p;
            if ((other1 - v[k].p).dotProduct(w[k]) < 0.0 ||
                (other2 - v[k].p).dotProduct(w[k]) < 0.0)
                w[k].negate();
        }
        // The point at equal signed distances from the three tangent lines.
        const ZuVector2d r1 = w[0] - w[1], r2 = w[1] - w[2];
        const double h1 = v[0].p.dotProduct(w[0]) - v[1].p.dotProduct(w[1]);
        const double h2 = v[1].p.dotProduct(w[1]) - v[2].p.dotProduct(w[2]);
        // The determinant is twice the area of the triangle of the unit normals: zero within
        // the vector tolerance when two tangent lines have one normal, which leaves no such
        // point, and the iteration cannot go on.
        const double det = r1.x * r2.y - r1.y * r2.x;
        if (!(std::fabs(det) > ZuContext::gTol.equalVector()))
            return undetermined();
        const ZuVector2d o((h1 * r2.y - r1.y * h2) / det, (r1.x * h2 - h1 * r2.x) / det);
        if (!std::isfinite(o.x) || !std::isfinite(o.y))
            return undetermined();
        double s[3];
        bool still = true;
        for (int k = 0; k < 3; ++k) {
            s[k] = footStep(v[k], o);
            still = still && std::fabs(s[k]) < kStepConverged;
        }
        if (still) {
            double rho[3];
            for (int k = 0; k < 3; ++k) {
                rho[k] = (o - v[k].p).length();
                if (!(std::fabs((o - v[k].p).dotProduct(v[k].d1)) < kFootAgrees))
                    return *this;
            }
            if (!(std::fabs(rho[0] - rho[1]) < kRadiiAgree) ||
                !(std::fabs(rho[0] - rho[2]) < kRadiiAgree) ||
                !(std::fabs(rho[1] - rho[2]) < kRadiiAgree))
                return *this;
            assignCircleXY(ZuPoint3d(o.x, o.y, 0.0), (rho[0] + rho[1] + rho[2]) / 3.0);
            notifyModified();
            success = 1;
            return *this;
        }
        for (int k = 0; k < 3; ++k)
            *t[k] += s[k];
    }
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Tangents from a point

int ZuImpEllipArc3d::tangent(const ZuPoint3d& p, ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    const ZuImpLinearEnt3d axis(mCenter, normal(), 0, 0);
    if (p.isEqualTo(axis.closestPointTo(p, tol), tol))
        return 0;
    const ZuVector3d d = p - mCenter;
    const double x = d.dotProduct(mMajorAxis), y = d.dotProduct(mMinorAxis);
    if (!p.isEqualTo(mCenter + x * mMajorAxis + y * mMinorAxis, tol))
        return 0;
    // A circle without radius has no tangent direction.
    if (mMajorRadius == 0.0 || mMinorRadius == 0.0)
        return 0;
    const ZuVector3d dir = (mMajorRadius * mMajorRadius * y / mMinorRadius) * mMajorAxis -
                           (mMinorRadius * mMinorRadius * x / mMajorRadius) * mMinorAxis;
    line.set(p, dir, 0, 0);
    return 1;
}

int ZuImpEllipArc3d::tangent(const ZuPoint3d& p, ZuImpPointOnCurve3d& onCurve1,
                             ZuImpPointOnCurve3d& onCurve2, const ZuTol& tol) const {
    const ZuVector3d n = normal();
    const ZuVector3d d = p - mCenter;
    const ZuPoint3d inPlane = p - d.dotProduct(n) * n;
    const double x = d.dotProduct(mMajorAxis), y = d.dotProduct(mMinorAxis);
    const double r = mMinorRadius, R = mMajorRadius;
    const double rho = std::sqrt(r * r * x * x + R * R * y * y);
    onCurve1.setCurve(*this);
    onCurve2.setCurve(*this);

    ZuPoint3d points[2];
    double params[2];
    int found = 0;
    const double onEllipse = paramOf(inPlane, tol);
    if (evalPoint(onEllipse).isEqualTo(inPlane, ZuContext::gTol)) {
        points[0] = inPlane;
        params[0] = onEllipse;
        found = 1;
    } else if (rho > std::fabs(r * R)) {
        // The polar of p meets the ellipse at the two tangent points.
        const double a = r * R / rho, c0 = r * x / rho, s0 = R * y / rho;
        const double b = std::sqrt(1.0 - a * a);
        const double cosines[2] = {a * c0 + b * s0, a * c0 - b * s0};
        const double sines[2] = {a * s0 - b * c0, a * s0 + b * c0};
        for (int j = 0; j < 2; ++j) {
            points[j] = mCenter + (R * cosines[j]) * mMajorAxis + (r * sines[j]) * mMinorAxis;
            // In the range, as the point on the ellipse gets it: the same point either way.
            params[j] = std::atan2(sines[j], cosines[j]) - mParamOffset;
            normalizeParam(params[j]);
        }
        found = 2;
    }
    ZuImpPointOnCurve3d* targets[2] = {&onCurve1, &onCurve2};
    int stored = 0;
    for (int j = 0; j < found; ++j)
        if (isWithinBounds(points[j], tol))
            targets[stored++]->setParameter(params[j]);
    return stored;
}
