// Circles of the plane z = 0 tangent to lines and through points, for the arc constructions.

#include "analytic/ZuTangentCircles.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"
#include "kernel/ZuEntityLift.h"

namespace {

const double kHalfPi = 1.5707963267948966;
// Coefficients and cosines closer to zero than this count as zero.
const double kNearZero = 1e-13;

double eps() {
    return ZuContext::gTol.equalPoint();
}

bool coincide(const ZuPoint2d& p, const ZuPoint2d& q) {
    return p.isEqualTo(q, ZuContext::gTol);
}

ZuVector2d unit(const ZuVector2d& v) {
    return v.normal(ZuContext::gTol);
}

// A quarter turn counter-clockwise, through the cosine and sine of the angle.
ZuVector2d rot90(const ZuVector2d& v) {
    ZuVector2d r = v;
    return r.rotateBy(kHalfPi);
}

// The unbounded line through a along b - a, the unbounded line through p along d, and the ray
// from p along d.
ZuImpLinearEnt3d lineThrough(const ZuPoint2d& a, const ZuPoint2d& b) {
    return ZuImpLinearEnt3d(zuiTo3d(a), zuiTo3d(b), 0, 0);
}
ZuImpLinearEnt3d lineAlong(const ZuPoint2d& p, const ZuVector2d& d) {
    return ZuImpLinearEnt3d(zuiTo3d(p), zuiTo3d(d), 0, 0);
}
ZuImpLinearEnt3d rayAlong(const ZuPoint2d& p, const ZuVector2d& d) {
    return ZuImpLinearEnt3d(zuiTo3d(p), zuiTo3d(d), 1, 0);
}

// The direction made unit in space, as the line reports it.
ZuVector2d direction(const ZuImpLinearEnt3d& l) {
    return zuiTo2d(l.direction());
}

double distance(const ZuPoint2d& p, const ZuImpLinearEnt3d& l) {
    return l.distanceTo(zuiTo3d(p), ZuContext::gTol);
}

// The distance between two parallel lines: that of the first's base point from the second.
double distance(const ZuImpLinearEnt3d& l1, const ZuImpLinearEnt3d& l2) {
    return l2.distanceTo(l1.pointOnLine(), ZuContext::gTol);
}

bool parallel(const ZuImpLinearEnt3d& l1, const ZuImpLinearEnt3d& l2) {
    return l1.isParallelTo(l2, ZuContext::gTol) != 0;
}

// The crossing of two lines or rays of the plane z = 0, as the lines' own intersection gives it:
// false for directions parallel under ZuContext::gTol, a crossing outside a ray and one that is
// not a number.
bool cross(const ZuImpLinearEnt3d& l1, const ZuImpLinearEnt3d& l2, ZuPoint2d& x) {
    if (parallel(l1, l2))
        return false;
    ZuPoint3d c;
    if (!l1.intersectNonParallel(l2, c, ZuContext::gTol))
        return false;
    x = zuiTo2d(c);
    return true;
}

// The foot of p on l, where l meets its perpendicular through p.
bool foot(const ZuImpLinearEnt3d& l, const ZuPoint2d& p, ZuPoint2d& f) {
    return cross(l, lineAlong(p, rot90(unit(direction(l)))), f);
}

void clear(ZuTangentCircles& circles) {
    circles.count = 0;
}

void add(ZuTangentCircles& circles, const ZuPoint2d& center, double radius) {
    if (circles.count >= 4)
        return;
    circles.center[circles.count] = center;
    circles.radius[circles.count] = radius;
    ++circles.count;
}

} // namespace

int zuiPickTangentCircle(const ZuTangentCircles& circles, const ZuPoint2d& p1, const ZuPoint2d* p2,
                         const ZuPoint2d* p3) {
    int best = -1;
    double bestScore = 0.0;
    for (int k = 0; k < circles.count; ++k) {
        const double r = circles.radius[k];
        const ZuPoint2d& c = circles.center[k];
        double score = std::fabs(r - c.distanceTo(p1));
        if (p2)
            score += std::fabs(r - c.distanceTo(*p2));
        if (p3)
            score += std::fabs(r - c.distanceTo(*p3));
        if (best < 0 || score < bestScore) {
            best = k;
            bestScore = score;
        }
    }
    return best;
}

int zuiSolveQuadratic(double a, double b, double c, double& lower, double& upper) {
    if (std::fabs(a) < kNearZero) {
        if (!(std::fabs(b) >= kNearZero))
            return 0;
        lower = upper = -c / b;
        return 1;
    }
    const double disc = b * b - 4.0 * a * c;
    // Also refuses coefficients that are not numbers.
    if (!(disc >= 0.0))
        return 0;
    const double sigma = b > 0.0 ? 1.0 : -1.0;
    const double q = -(b + sigma * std::sqrt(disc)) / 2.0;
    if (q == 0.0) {
        lower = upper = 0.0;
        return 1;
    }
    const double r1 = q / a, r2 = c / q;
    lower = r1 < r2 ? r1 : r2;
    upper = r1 < r2 ? r2 : r1;
    return 1;
}

double zuiLineAngle(const ZuImpLinearEnt3d& line1, const ZuImpLinearEnt3d& line2) {
    // From the sine and the cosine together: the arc cosine alone keeps only about half the
    // digits of a small angle.
    const ZuVector2d d1 = direction(line1), d2 = direction(line2);
    return std::atan2(std::fabs(d1.x * d2.y - d1.y * d2.x), std::fabs(d1.dotProduct(d2)));
}

void zuiCirclesThroughTwoPoints(ZuTangentCircles& circles, const ZuPoint2d& q1, const ZuPoint2d& q2,
                                double radius) {
    clear(circles);
    const double r = radius;
    if (!(r >= eps()))
        return;
    const double f = q1.distanceTo(q2);
    if (!(f >= eps()) || f - 2.0 * r > eps())
        return;
    const ZuPoint2d m = q1 + (q2 - q1) / 2.0;
    if (f - 2.0 * r > -eps()) {
        add(circles, m, r);
        return;
    }
    const double h = std::sqrt(r * r - (f / 2.0) * (f / 2.0));
    const ZuVector2d n = unit(rot90(q2 - q1));
    add(circles, m + h * n, r);
    add(circles, m - h * n, r);
}

void zuiCirclesTangentToLineThroughPoint(ZuTangentCircles& circles, const ZuPoint2d& a,
                                         const ZuPoint2d& b, const ZuPoint2d& p, double radius) {
    // A line of coinciding points is that point.
    if (coincide(a, b)) {
        zuiCirclesThroughTwoPoints(circles, p, a, radius);
        return;
    }
    clear(circles);
    const double r = radius;
    if (!(r >= eps()))
        return;
    const ZuImpLinearEnt3d l = lineThrough(a, b);
    const double d = distance(p, l);
    if (!(d <= 2.0 * r + eps()))
        return;
    ZuPoint2d f;
    if (!foot(l, p, f))
        return;
    const ZuVector2d e = unit(direction(l));
    if (d < eps()) {
        const ZuVector2d n = rot90(e);
        add(circles, f + r * n, r);
        add(circles, f - r * n, r);
        return;
    }
    const ZuVector2d u = unit(p - f);
    if (d > 2.0 * r - eps()) {
        add(circles, f + r * u, r);
        return;
    }
    const double t = std::fabs(d - r);
    const double s = t < eps() ? r : std::sqrt(r * r - t * t);
    add(circles, f + r * u + s * e, r);
    add(circles, f + r * u - s * e, r);
}

void zuiCirclesTangentToTwoLines(ZuTangentCircles& circles, const ZuPoint2d& p1,
                                 const ZuPoint2d& p2, const ZuPoint2d& p3, const ZuPoint2d& p4,
                                 double radius) {
    if (coincide(p1, p2)) {
        zuiCirclesTangentToLineThroughPoint(circles, p3, p4, p2, radius);
        return;
    }
    if (coincide(p3, p4)) {
        zuiCirclesTangentToLineThroughPoint(circles, p2, p1, p3, radius);
        return;
    }
    clear(circles);
    const double r = radius;
    if (!(r >= eps()))
        return;
    const ZuImpLinearEnt3d l1 = lineThrough(p2, p1), l2 = lineThrough(p3, p4);
    ZuPoint2d x;
    // Parallel lines have no fillet, however far apart.
    if (parallel(l1, l2) || !cross(l1, l2, x))
        return;
    const ZuVector2d e1 = unit(direction(l1)), e2 = unit(direction(l2));
    const ZuVector2d v = r * rot90(e1), w = r * rot90(e2);
    const ZuImpLinearEnt3d l1p = lineAlong(p2 + v, e1), l1m = lineAlong(p2 - v, e1);
    const ZuImpLinearEnt3d l2p = lineAlong(p3 + w, e2), l2m = lineAlong(p3 - w, e2);
    const ZuImpLinearEnt3d* firsts[4] = {&l1p, &l1p, &l1m, &l1m};
    const ZuImpLinearEnt3d* seconds[4] = {&l2p, &l2m, &l2p, &l2m};
    for (int k = 0; k < 4; ++k)
        if (cross(*firsts[k], *seconds[k], x))
            add(circles, x, r);
}

void zuiCirclesTangentToParallelLines(ZuTangentCircles& circles, const ZuPoint2d& a1,
                                      const ZuPoint2d& b1, const ZuPoint2d& a2, const ZuPoint2d& b2,
                                      const ZuPoint2d& a3, const ZuPoint2d& b3) {
    clear(circles);
    const ZuImpLinearEnt3d l1 = lineThrough(a1, b1), l2 = lineThrough(a2, b2),
                           l3 = lineThrough(a3, b3);
    const double h = distance(l1, l2) / 2.0;
    if (!(h >= 2.0 * eps()))
        return;
    const ZuVector2d e1 = direction(l1);
    ZuVector2d e3 = direction(l3);
    if (e1.dotProduct(e3) < 0.0)
        e3.negate();
    // The sine from the cross product: through the arc cosine a small angle keeps only about
    // half its digits. A crossing line parallel to the pair within the vector tolerance would
    // put the circles at infinity.
    const double sine =
        e3.isEqualTo(e1, ZuContext::gTol) ? 0.0 : std::fabs(e1.x * e3.y - e1.y * e3.x);
    if (!(sine > ZuContext::gTol.equalVector()))
        return;
    const double s = h / sine;
    ZuPoint2d x1, x2;
    if (!cross(l3, l1, x1) || !cross(l3, l2, x2))
        return;
    const ZuPoint2d m = x1 + (x2 - x1) / 2.0;
    add(circles, m + s * e1, h);
    add(circles, m - s * e1, h);
}

void zuiCirclesTangentToThreeLines(ZuTangentCircles& circles, const ZuPoint2d& a1,
                                   const ZuPoint2d& b1, const ZuPoint2d& a2, const ZuPoint2d& b2,
                                   const ZuPoint2d& a3, const ZuPoint2d& b3) {
    if (coincide(a1, b1)) {
        zuiCirclesThroughPointTangentToTwoLines(circles, a1, a2, b2, a3, b3);
        return;
    }
    if (coincide(a2, b2)) {
        zuiCirclesThroughPointTangentToTwoLines(circles, a2, a1, b1, a3, b3);
        return;
    }
    if (coincide(a3, b3)) {
        zuiCirclesThroughPointTangentToTwoLines(circles, a3, a1, b1, a2, b2);
        return;
    }
    clear(circles);
    const ZuImpLinearEnt3d l1 = lineThrough(a1, b1), l2 = lineThrough(a2, b2),
                           l3 = lineThrough(a3, b3);
    if (parallel(l1, l2)) {
        if (!parallel(l2, l3))
            zuiCirclesTangentToParallelLines(circles, a1, b1, a2, b2, a3, b3);
        return;
    }
    if (parallel(l2, l3)) {
        zuiCirclesTangentToParallelLines(circles, a2, b2, a3, b3, a1, b1);
        return;
    }
    if (parallel(l3, l1)) {
        zuiCirclesTangentToParallelLines(circles, a3, b3, a1, b1, a2, b2);
        return;
    }
    ZuPoint2d p12, p23, p31;
    if (!cross(l1, l2, p12) || !cross(l2, l3, p23) || !cross(l3, l1, p31))
        return;
    // Three lines through one point touch no circle. Any two vertices coinciding means that,
    // and a side shorter than the tolerance would leave its direction unnormalised.
    if (coincide(p12, p23) || coincide(p23, p31) || coincide(p31, p12))
        return;
    const ZuVector2d u = unit(p12 - p31), v = unit(p23 - p12), w = unit(p31 - p23);
    const ZuVector2d b12 = unit(v - u), b23 = unit(w - v), b31 = unit(u - w);
    // The external bisectors turn a quarter towards the outside of the triangle.
    const double quarter = u.x * v.y - u.y * v.x > 0.0 ? kHalfPi : -kHalfPi;
    ZuVector2d e12 = b12, e23 = b23, e31 = b31;
    e12.rotateBy(quarter);
    e23.rotateBy(quarter);
    e31.rotateBy(quarter);
    const ZuImpLinearEnt3d rays[4][2] = {{rayAlong(p12, b12), rayAlong(p23, b23)},
                                         {rayAlong(p12, e12), rayAlong(p23, b23)},
                                         {rayAlong(p23, e23), rayAlong(p31, b31)},
                                         {rayAlong(p31, e31), rayAlong(p12, b12)}};
    // A pair of rays that does not meet gives no circle: the candidate is left out.
    for (const auto& pair : rays) {
        ZuPoint2d c;
        if (cross(pair[0], pair[1], c))
            add(circles, c, distance(c, l1));
    }
}

void zuiCirclesThroughPointTangentToTwoLines(ZuTangentCircles& circles, const ZuPoint2d& p,
                                             const ZuPoint2d& a1, const ZuPoint2d& b1,
                                             const ZuPoint2d& a2, const ZuPoint2d& b2) {
    if (coincide(a1, b1)) {
        zuiCirclesThroughTwoPointsTangentToLine(circles, a2, b2, p, a1);
        return;
    }
    if (coincide(a2, b2)) {
        zuiCirclesThroughTwoPointsTangentToLine(circles, a1, b1, a2, p);
        return;
    }
    clear(circles);
    const ZuImpLinearEnt3d l1 = lineThrough(a1, b1), l2 = lineThrough(a2, b2);
    const double d1 = distance(p, l1), d2 = distance(p, l2);
    if (d1 < eps()) {
        zuiCirclesTangentAtPointToLine(circles, p, p + direction(l1), a2, b2);
        return;
    }
    if (d2 < eps()) {
        zuiCirclesTangentAtPointToLine(circles, p, p + direction(l2), a1, b1);
        return;
    }
    if (parallel(l1, l2)) {
        const double gap = distance(l1, l2);
        // A point outside the strip between the lines.
        if (!(gap + eps() >= d1) || !(gap + eps() >= d2))
            return;
        const double h = gap / 2.0;
        const ZuVector2d e2 = unit(direction(l2));
        ZuVector2d m = e2;
        m.rotateBy(kHalfPi);
        const bool nearSecond = d2 <= d1;
        const ZuImpLinearEnt3d& near = nearSecond ? l2 : l1;
        const double dk = nearSecond ? d2 : d1;
        if ((p - zuiTo2d(near.pointOnLine())).dotProduct(m) < 0.0)
            m.negate();
        const double g = h - dk;
        const double s2 = h * h - g * g;
        const double s = s2 > 0.0 ? std::sqrt(s2) : 0.0;
        add(circles, p + g * m + s * e2, h);
        add(circles, p + g * m - s * e2, h);
        return;
    }
    ZuPoint2d x;
    if (!cross(l1, l2, x))
        return;
    const ZuVector2d q = p - x;
    const ZuVector2d e1 = unit(direction(l1)), e2 = unit(direction(l2));
    const ZuVector2d n1 = rot90(e1), n2 = rot90(e2);
    const double t1 = n1.dotProduct(q), t2 = n2.dotProduct(q);
    // The bisector of the angle between the lines that holds p.
    const ZuVector2d candidates[3] = {e1 + e2, -(e1 + e2), e1 - e2};
    ZuVector2d beta = e2 - e1;
    for (const ZuVector2d& c : candidates)
        if (n1.dotProduct(c) * t1 >= 0.0 && n2.dotProduct(c) * t2 >= 0.0) {
            beta = c;
            break;
        }
    beta = unit(beta);
    // The sine of the smaller angle of the bisector with a line, from the cross product.
    const double c1 = std::fabs(beta.dotProduct(e1)), c2 = std::fabs(beta.dotProduct(e2));
    const ZuVector2d& nearer = c1 > c2 ? e1 : e2;
    const double sine = std::fabs(beta.x * nearer.y - beta.y * nearer.x);
    double lambda1, lambda2;
    if (!zuiSolveQuadratic(1.0 - sine * sine, -2.0 * beta.dotProduct(q), q.lengthSqrd(), lambda1,
                           lambda2))
        return;
    const ZuPoint2d c1st = x + lambda1 * beta, c2nd = x + lambda2 * beta;
    add(circles, c1st, lambda1 * sine);
    if (!coincide(c1st, c2nd))
        add(circles, c2nd, lambda2 * sine);
}

void zuiCirclesThroughTwoPointsTangentToLine(ZuTangentCircles& circles, const ZuPoint2d& a,
                                             const ZuPoint2d& b, const ZuPoint2d& q1,
                                             const ZuPoint2d& q2) {
    clear(circles);
    if (coincide(a, b)) {
        // The circle through the three points. Collinear or coinciding points give the flat arc
        // of the chord, which is no circle.
        ZuImpEllipArc3d arc;
        arc.set(zuiTo3d(a), zuiTo3d(q1), zuiTo3d(q2));
        if (arc.minorRadius() > 0.0)
            add(circles, zuiTo2d(arc.center()), arc.majorRadius());
        return;
    }
    if (q1.distanceTo(q2) < eps())
        return;
    const ZuImpLinearEnt3d l = lineThrough(a, b);
    const ZuVector2d e = direction(l);
    if (distance(q1, l) < eps()) {
        zuiCircleTangentAtPointThroughPoint(circles, q1, q1 + e, q2);
        return;
    }
    if (distance(q2, l) < eps()) {
        zuiCircleTangentAtPointThroughPoint(circles, q2, q2 + e, q1);
        return;
    }
    ZuVector2d n = rot90(e);
    if (n.dotProduct(q1 - a) * n.dotProduct(q2 - a) < 0.0)
        return;
    const ZuPoint2d m = q1 + (q2 - q1) / 2.0;
    ZuVector2d p = rot90(unit(q2 - q1));
    if (n.dotProduct(q1 - a) < 0.0)
        n.negate();
    if (p.dotProduct(n) < 0.0)
        p.negate();
    const double g = n.dotProduct(m - a), k = p.dotProduct(n), h = q1.distanceTo(q2) / 2.0;
    double s1, s2;
    if (!zuiSolveQuadratic(k * k - 1.0, 2.0 * g * k, g * g - h * h, s1, s2))
        return;
    if (s2 - s1 < eps()) {
        const ZuPoint2d c = m + ((s1 + s2) / 2.0) * p;
        add(circles, c, c.distanceTo(q1));
        return;
    }
    const ZuPoint2d c1 = m + s1 * p, c2 = m + s2 * p;
    add(circles, c1, c1.distanceTo(q1));
    add(circles, c2, c2.distanceTo(q1));
}

void zuiCircleTangentAtPointThroughPoint(ZuTangentCircles& circles, const ZuPoint2d& t,
                                         const ZuPoint2d& u, const ZuPoint2d& q) {
    clear(circles);
    if (coincide(t, u) || q.distanceTo(t) < eps())
        return;
    const ZuImpLinearEnt3d l = lineThrough(t, u);
    if (!(distance(q, l) >= eps()))
        return;
    // The normal of the line at t meets the perpendicular bisector of t and q at the centre.
    const ZuImpLinearEnt3d normal = lineAlong(t, rot90(unit(direction(l))));
    const ZuImpLinearEnt3d chord = lineThrough(t, q);
    const ZuImpLinearEnt3d bisector = lineAlong(t + (q - t) / 2.0, rot90(unit(direction(chord))));
    ZuPoint2d c;
    if (cross(normal, bisector, c))
        add(circles, c, c.distanceTo(t));
}

void zuiCirclesTangentAtPointToLine(ZuTangentCircles& circles, const ZuPoint2d& t,
                                    const ZuPoint2d& u, const ZuPoint2d& a, const ZuPoint2d& b) {
    clear(circles);
    if (coincide(t, u))
        return;
    if (coincide(a, b)) {
        zuiCircleTangentAtPointThroughPoint(circles, t, u, a);
        return;
    }
    const ZuImpLinearEnt3d l1 = lineThrough(t, u), l2 = lineThrough(a, b);
    if (parallel(l1, l2)) {
        if (l1.isColinearTo(l2, ZuContext::gTol))
            return;
        const double h = distance(l1, l2) / 2.0;
        ZuVector2d n = rot90(unit(direction(l1)));
        if (n.dotProduct(a - t) < 0.0)
            n.negate();
        add(circles, t + h * n, h);
        return;
    }
    const double d = distance(t, l2);
    if (!(d >= eps()))
        return;
    const ZuVector2d e1 = unit(direction(l1)), e2 = unit(direction(l2));
    if (std::fabs(e1.dotProduct(e2)) < kNearZero) {
        add(circles, t + d * e2, d);
        add(circles, t - d * e2, d);
        return;
    }
    ZuVector2d n = rot90(e1);
    const ZuPoint2d f2 = zuiTo2d(l2.closestPointTo(zuiTo3d(t), ZuContext::gTol));
    // n away from the second line.
    if (n.dotProduct(t - f2) < 0.0)
        n.negate();
    double theta = zuiLineAngle(l2, l1);
    const ZuVector2d along = e1.dotProduct(e2) < 0.0 ? -e2 : e2;
    if (along.isEqualTo(e1, ZuContext::gTol))
        theta = 0.0;
    // 1 - cos(theta) as 2 sin^2(theta / 2), which keeps its digits for lines of nearly one
    // direction.
    const double half = std::sin(0.5 * theta);
    const double r0 = d / (1.0 + std::cos(theta)), r1 = d / (2.0 * half * half);
    add(circles, t - r0 * n, r0);
    // Directions equal within the tolerance put the far circle at infinity: it is left out.
    if (std::isfinite(r1))
        add(circles, t + r1 * n, r1);
}
