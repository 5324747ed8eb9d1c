#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuLinkName.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::HeardEvent;
using zutest::TestObject;

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}

// A straight curve of a 2D object through p along d.
ZuImpLinearEnt3d line2d(double px, double py, double dx, double dy) {
    ZuImpLinearEnt3d l(ZuPoint3d(px, py, 0), ZuVector3d(dx, dy, 0), 0, 0);
    l.setEntity2d(nullptr, Zu::kLine2d);
    return l;
}

// A segment of a 2D object from p to q, over [0, 1].
ZuImpLinearEnt3d segment2d(double px, double py, double qx, double qy) {
    ZuImpLinearEnt3d l(ZuPoint3d(px, py, 0), ZuPoint3d(qx, qy, 0), 1, 1);
    l.setEntity2d(nullptr, Zu::kLineSeg2d);
    return l;
}

// A circle of a 2D object.
void makeCircle2d(ZuImpEllipArc3d& a, double cx, double cy, double r) {
    a.set(ZuPoint3d(cx, cy, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), r, r);
    a.setEntity2d(nullptr, Zu::kCircArc2d);
}

// The record of an arc, for "unchanged" checks.
struct Record {
    ZuPoint3d o;
    ZuVector3d u, v;
    double R, r, s, e;
    explicit Record(const ZuImpEllipArc3d& a)
        : o(a.center()), u(a.majorAxis()), v(a.minorAxis()), R(a.majorRadius()), r(a.minorRadius()),
          s(a.startAngle()), e(a.endAngle()) {}
    bool operator==(const Record& b) const {
        return o.isEqualTo(b.o, ZuTol()) && u.isEqualTo(b.u, ZuTol()) &&
               v.isEqualTo(b.v, ZuTol()) && R == b.R && r == b.r && s == b.s && e == b.e;
    }
};

// The circumcentre of a triangle in space from its barycentric weights.
ZuPoint3d circumcentre(const ZuPoint3d& A, const ZuPoint3d& B, const ZuPoint3d& C) {
    const double a2 = (B - C).lengthSqrd(), b2 = (C - A).lengthSqrd(), c2 = (A - B).lengthSqrd();
    const double wa = a2 * (b2 + c2 - a2), wb = b2 * (c2 + a2 - b2), wc = c2 * (a2 + b2 - c2);
    const double w = wa + wb + wc;
    return ZuPoint3d((wa * A.x + wb * B.x + wc * C.x) / w, (wa * A.y + wb * B.y + wc * C.y) / w,
                     (wa * A.z + wb * B.z + wc * C.z) / w);
}

} // namespace

TEST(ZuArcConstruction, ThreePointHalfCircles) {
    ZuImpEllipArc3d a;
    a.set(ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0), ZuPoint3d(-1, 0, 0));
    EXPECT_LT(dist(a.center(), ZuPoint3d(0, 0, 0)), 1e-15);
    EXPECT_DOUBLE_EQ(a.majorRadius(), 1.0);
    EXPECT_DOUBLE_EQ(a.minorRadius(), 1.0);
    EXPECT_TRUE(a.majorAxis().isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_TRUE(a.normal().isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
    EXPECT_EQ(a.startAngle(), 0.0);
    EXPECT_EQ(a.endAngle(), kPi);
    EXPECT_EQ(a.paramOffset(), 0.0);

    // The other way round: the lower half, as long.
    a.set(ZuPoint3d(-1, 0, 0), ZuPoint3d(0, -1, 0), ZuPoint3d(1, 0, 0));
    EXPECT_LT(dist(a.center(), ZuPoint3d(0, 0, 0)), 1e-15);
    EXPECT_DOUBLE_EQ(a.endAngle() - a.startAngle(), kPi);
    EXPECT_LT(dist(a.evalPoint((a.startAngle() + a.endAngle()) / 2), ZuPoint3d(0, -1, 0)), 1e-15);
}

TEST(ZuArcConstruction, ThreePointFlatArcs) {
    struct Row {
        ZuPoint3d p1, p2, p3;
        ZuPoint3d center;
        double R;
    };
    const Row rows[] = {
        // Collinear, distinct.
        {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}, 2},
        // The middle point outside the chord.
        {{0, 0, 0}, {-3, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1},
        // The first two points coincide: the chord from p1 to p3.
        {{1, 1, 0}, {1, 1, 0}, {1, 5, 0}, {1, 3, 0}, 2},
        // A line rising out of the XY plane.
        {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {1.5, 1.5, 1.5}, std::sqrt(27.0) / 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.R);
        ZuImpEllipArc3d a;
        a.set(r.p1, r.p2, r.p3);
        EXPECT_LT(dist(a.center(), r.center), 1e-14);
        EXPECT_NEAR(a.majorRadius(), r.R, 1e-14);
        EXPECT_EQ(a.minorRadius(), 0.0);
        EXPECT_EQ(a.startAngle(), 0.0);
        EXPECT_EQ(a.endAngle(), kPi);
        // It runs from p3 to p1, with a unit minor axis at right angles to the chord.
        EXPECT_LT(dist(a.startPoint(), r.p3), 1e-14);
        EXPECT_LT(dist(a.endPoint(), r.p1), 1e-14);
        EXPECT_NEAR(a.minorAxis().length(), 1.0, 1e-15);
        EXPECT_NEAR(a.minorAxis().dotProduct(a.majorAxis()), 0.0, 1e-15);
    }
}

// Random triangles in space: the circle through them against the circumcentre formula.
TEST(ZuArcConstruction, ThreePointsAgainstTheCircumcentre) {
    std::mt19937 rng(117);
    std::uniform_real_distribution<double> coord(-5, 5);
    for (int trial = 0; trial < 200; ++trial) {
        const ZuPoint3d A(coord(rng), coord(rng), coord(rng)),
            B(coord(rng), coord(rng), coord(rng)), C(coord(rng), coord(rng), coord(rng));
        if ((B - A).crossProduct(C - A).length() < 0.5)
            continue;
        ZuImpEllipArc3d a(A, B, C);
        const ZuPoint3d o = circumcentre(A, B, C);
        const double R = dist(o, A);
        ASSERT_LT(dist(a.center(), o), 1e-11 * (1 + R));
        EXPECT_NEAR(a.majorRadius(), R, 1e-11 * (1 + R));
        EXPECT_EQ(a.majorRadius(), a.minorRadius());
        EXPECT_LT(dist(a.startPoint(), A), 1e-11 * (1 + R));
        EXPECT_LT(dist(a.endPoint(), C), 1e-11 * (1 + R));
        EXPECT_TRUE(a.isOn(B, ZuTol()));
        EXPECT_GE(a.startAngle(), 0.0);
        EXPECT_LE(a.startAngle(), kTwoPi);
        EXPECT_GT(a.endAngle(), a.startAngle());
        EXPECT_LT(a.endAngle() - a.startAngle(), kTwoPi);
    }
}

TEST(ZuArcConstruction, ThreePointSetKeepsTheCodeAndNotifies) {
    TestObject::clearLogs();
    ZuImpEllipArc3d a;
    a.setEntity2d(nullptr, Zu::kCircArc2d);
    TestObject spy(4);
    ASSERT_EQ(spy.createLink(a, kLinkOffsetBase), 1);
    a.set(ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0), ZuPoint3d(-1, 0, 0));
    a.set(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(3, 0, 0));
    EXPECT_EQ(a.entityType(), -Zu::kCircArc2d);
    const std::vector<HeardEvent> want = {{4, 'm', 0}, {4, 'm', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();
}

TEST(ZuArcConstruction, IncircleOfThreeLines) {
    TestObject::clearLogs();
    const ZuImpLinearEnt3d l1 = line2d(0, 0, 4, 0), l2 = line2d(0, 0, 0, 3),
                           l3 = line2d(4, 0, -4, 3);
    ZuImpEllipArc3d a;
    TestObject spy(5);
    ASSERT_EQ(spy.createLink(a, kLinkOffsetBase), 1);
    double t1 = 0.25, t2 = 1.0 / 3.0, t3 = 0.6;
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(l1), l2, l3, t1, t2, t3, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(a.center(), ZuPoint3d(1, 1, 0)), 1e-14);
    EXPECT_NEAR(a.majorRadius(), 1.0, 1e-14);
    EXPECT_EQ(a.majorRadius(), a.minorRadius());
    EXPECT_EQ(a.startAngle(), 0.0);
    EXPECT_EQ(a.endAngle(), kTwoPi);
    EXPECT_NEAR(t1, 0.25, 1e-15);
    EXPECT_NEAR(t2, 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(t3, 0.6, 1e-15);
    // The rewritten arc tells its dependants.
    const std::vector<HeardEvent> want = {{5, 'm', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();

    // Hints near an excircle choose it: the one touching the hypotenuse beyond its middle and
    // the extensions of the legs, centre (6, 6) and radius 6.
    t1 = 1.5, t2 = 2.0, t3 = 0.25;
    a.set(static_cast<const ZuImpCurve3d&>(l1), l2, l3, t1, t2, t3, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(a.center(), ZuPoint3d(6, 6, 0)), 1e-13);
    EXPECT_NEAR(a.majorRadius(), 6.0, 1e-13);
    EXPECT_NEAR(t1, 1.5, 1e-15);
    EXPECT_NEAR(t2, 2.0, 1e-15);
}

TEST(ZuArcConstruction, ThreeCurvesRefuseWhatTheyCannotSolve) {
    ZuImpEllipArc3d a(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 1), 3);
    const Record before(a);
    // A curve of a 3D object.
    const ZuImpLinearEnt3d l1 = line2d(0, 0, 1, 0), l2 = line2d(0, 0, 0, 1);
    const ZuImpLinearEnt3d l3d(ZuPoint3d(0, 3, 0), ZuVector3d(1, -1, 0), 0, 0);
    double t1 = 0, t2 = 0, t3 = 0;
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(l1), l2, l3d, t1, t2, t3, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
    // Three parallel lines, and three through one point.
    const ZuImpLinearEnt3d p1 = line2d(0, 0, 1, 0), p2 = line2d(0, 1, 1, 0),
                           p3 = line2d(0, 3, 2, 0);
    a.set(static_cast<const ZuImpCurve3d&>(p1), p2, p3, t1, t2, t3, ok);
    EXPECT_EQ(ok, 0);
    const ZuImpLinearEnt3d c3 = line2d(-1, -1, 1, 1);
    a.set(static_cast<const ZuImpCurve3d&>(l1), l2, c3, t1, t2, t3, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
}

// Two lines and a circle: the circle touching the axes and a circle about (5, 5) from outside
// has its centre at (r, r) with sqrt(2) (5 - r) = r + 1.
TEST(ZuArcConstruction, CircleTangentToTwoLinesAndACircle) {
    const ZuImpLinearEnt3d xAxis = line2d(0, 0, 1, 0), yAxis = line2d(0, 0, 0, 1);
    ZuImpEllipArc3d round;
    makeCircle2d(round, 5, 5, 1);
    const double s2 = std::sqrt(2.0);
    const double r = (5 * s2 - 1) / (s2 + 1);
    ZuImpEllipArc3d a;
    TestObject::clearLogs();
    TestObject spy(6);
    ASSERT_EQ(spy.createLink(a, kLinkOffsetBase), 1);
    double t1 = 2.0, t2 = 2.0, t3 = 3.5; // the angle on the circle facing the origin
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(xAxis), yAxis, round, t1, t2, t3, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(a.center(), ZuPoint3d(r, r, 0)), 1e-11);
    EXPECT_NEAR(a.majorRadius(), r, 1e-11);
    // The parameters of the tangent points on the three curves.
    EXPECT_NEAR(t1, r, 1e-11);
    EXPECT_NEAR(t2, r, 1e-11);
    EXPECT_LT(dist(round.evalPoint(t3), ZuPoint3d(5 - 1 / s2, 5 - 1 / s2, 0)), 1e-11);
    EXPECT_EQ(TestObject::heard().size(), 1u);
    spy.removeAllLinks();
}

// Three circles: the circle in the gap between them touches each from outside, |C - c_k| = r +
// r_k. Subtracting the first equation from the others leaves two linear ones in C and r, so C
// is linear in r and the first equation a quadratic: the smaller positive root is the gap's.
TEST(ZuArcConstruction, CircleTangentToThreeCircles) {
    struct Row {
        double x[3], y[3], r[3];
    };
    const double h = 2 * std::sqrt(3.0);
    const Row rows[] = {
        {{0, 4, 2}, {0, 0, h}, {1, 1, 1}},
        {{0, 5, 2}, {0, 0, 4}, {1, 1.5, 0.8}},
        {{-1, 6, 1.5}, {1, -0.5, 5}, {0.5, 2, 1.25}},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.x[1]);
        // (c_k - c_1) . C = beta_k - r (r_k - r_1) for k = 2, 3.
        double a[2][2], beta[2], gamma[2];
        for (int k = 1; k < 3; ++k) {
            a[k - 1][0] = c.x[k] - c.x[0];
            a[k - 1][1] = c.y[k] - c.y[0];
            beta[k - 1] = 0.5 * (c.x[k] * c.x[k] + c.y[k] * c.y[k] - c.x[0] * c.x[0] -
                                 c.y[0] * c.y[0] - c.r[k] * c.r[k] + c.r[0] * c.r[0]);
            gamma[k - 1] = -(c.r[k] - c.r[0]);
        }
        const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
        // C = P + r Q.
        const double px = (beta[0] * a[1][1] - a[0][1] * beta[1]) / det;
        const double py = (a[0][0] * beta[1] - beta[0] * a[1][0]) / det;
        const double qx = (gamma[0] * a[1][1] - a[0][1] * gamma[1]) / det;
        const double qy = (a[0][0] * gamma[1] - gamma[0] * a[1][0]) / det;
        // |P - c_1 + r Q|^2 = (r + r_1)^2.
        const double dx = px - c.x[0], dy = py - c.y[0];
        const double qa = qx * qx + qy * qy - 1, qb = 2 * (dx * qx + dy * qy - c.r[0]),
                     qc = dx * dx + dy * dy - c.r[0] * c.r[0];
        const double disc = std::sqrt(qb * qb - 4 * qa * qc);
        double r1 = (-qb - disc) / (2 * qa), r2 = (-qb + disc) / (2 * qa);
        if (r1 > r2)
            std::swap(r1, r2);
        const double r = r1 > 0 ? r1 : r2;
        const ZuPoint3d centre(px + r * qx, py + r * qy, 0);

        ZuImpEllipArc3d circles[3];
        double t[3];
        for (int k = 0; k < 3; ++k) {
            makeCircle2d(circles[k], c.x[k], c.y[k], c.r[k]);
            // Start a little off the angle that faces the answer.
            t[k] = std::atan2(centre.y - c.y[k], centre.x - c.x[k]) + 0.15;
        }
        ZuImpEllipArc3d a3;
        int ok = -1;
        a3.set(circles[0], circles[1], circles[2], t[0], t[1], t[2], ok);
        ASSERT_EQ(ok, 1);
        EXPECT_LT(dist(a3.center(), centre), 1e-10);
        EXPECT_NEAR(a3.majorRadius(), r, 1e-10);
        EXPECT_EQ(a3.majorRadius(), a3.minorRadius());
        EXPECT_EQ(a3.endAngle() - a3.startAngle(), kTwoPi);
        // The tangent points: on each circle, on the line of the two centres.
        for (int k = 0; k < 3; ++k) {
            const ZuPoint3d ck(c.x[k], c.y[k], 0);
            const ZuPoint3d want = ck + (c.r[k] / (c.r[k] + r)) * (centre - ck);
            EXPECT_LT(dist(circles[k].evalPoint(t[k]), want), 1e-10) << k;
        }
    }
}

TEST(ZuArcConstruction, TangentLineFromAPoint) {
    const ZuImpEllipArc3d unit;
    ZuImpLinearEnt3d line(ZuPoint3d(7, 7, 7), ZuVector3d(1, 2, 3), 1, 1);
    line.setEntity2d(nullptr, Zu::kLineSeg2d);
    ASSERT_EQ(unit.tangent(ZuPoint3d(2, 0, 0), line, ZuTol()), 1);
    EXPECT_TRUE(line.pointOnLine().isEqualTo(ZuPoint3d(2, 0, 0), ZuTol()));
    EXPECT_TRUE(line.velocity().isEqualTo(ZuVector3d(0, -2, 0), ZuTol()));
    EXPECT_EQ(line.entityType(), Zu::kLine3d);
    ZuImpInterval iv;
    line.getInterval(iv, 0, 0);
    EXPECT_TRUE(iv.isUnBounded());
    // On a circle the line is the tangent there.
    const ZuImpEllipArc3d tilted(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 1), 2.0);
    const ZuPoint3d p = tilted.evalPoint(0.8);
    ASSERT_EQ(tilted.tangent(p, line, ZuTol()), 1);
    WyArray<ZuVector3d> d;
    tilted.evalPoint(0.8, 1, d);
    EXPECT_LT(line.direction().crossProduct(d[0].normal(ZuTol())).length(), 1e-14);

    // From the centre, another point of the axis, or off the plane: nothing changes.
    const ZuImpLinearEnt3d keep = line;
    for (const ZuPoint3d& q : {ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 4), ZuPoint3d(2, 0, 1)}) {
        EXPECT_EQ(unit.tangent(q, line, ZuTol()), 0);
        EXPECT_TRUE(line.pointOnLine().isEqualTo(keep.pointOnLine(), ZuTol()));
    }
    // A circle without radius has no tangent.
    const ZuImpEllipArc3d dot(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 0.0);
    EXPECT_EQ(dot.tangent(ZuPoint3d(2, 0, 0), line, ZuTol()), 0);
}

TEST(ZuArcConstruction, TangentPointsFromAPoint) {
    const double h = std::sqrt(0.75);
    ZuImpEllipArc3d circle;
    ZuImpPointOnCurve3d p1, p2;
    ASSERT_EQ(circle.tangent(ZuPoint3d(2, 0, 0), p1, p2, ZuTol()), 2);
    EXPECT_EQ(p1.curve(), &circle);
    EXPECT_LT(dist(p1.point(), ZuPoint3d(0.5, -h, 0)), 1e-15);
    EXPECT_LT(dist(p2.point(), ZuPoint3d(0.5, h, 0)), 1e-15);
    EXPECT_NEAR(p2.parameter(), kPi / 3, 1e-15);
    EXPECT_NEAR(p1.parameter(), 5 * kPi / 3, 1e-15);

    // A quarter arc holds only the second.
    ZuImpEllipArc3d quarter(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0,
                            kPi / 2);
    ZuImpPointOnCurve3d q1, q2;
    ASSERT_EQ(quarter.tangent(ZuPoint3d(2, 0, 0), q1, q2, ZuTol()), 1);
    EXPECT_NEAR(q1.parameter(), kPi / 3, 1e-15);
    EXPECT_LT(dist(q1.point(), ZuPoint3d(0.5, h, 0)), 1e-15);
    EXPECT_EQ(q2.curve(), &quarter);

    // A range a turn further on: the parameters lie in it.
    ZuImpEllipArc3d later(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, kTwoPi + 0.5,
                          kTwoPi + 1.5);
    ASSERT_EQ(later.tangent(ZuPoint3d(2, 0, 0), q1, q2, ZuTol()), 1);
    EXPECT_NEAR(q1.parameter(), kTwoPi + kPi / 3, 1e-14);
    EXPECT_TRUE(later.isOn(q1.parameter(), ZuTol()));

    // A point inside gives none; a point on the ellipse is its own tangent point, as is one
    // above it.
    EXPECT_EQ(circle.tangent(ZuPoint3d(0.3, 0.2, 0), p1, p2, ZuTol()), 0);
    ASSERT_EQ(circle.tangent(ZuPoint3d(0, 1, 5), p1, p2, ZuTol()), 1);
    EXPECT_LT(dist(p1.point(), ZuPoint3d(0, 1, 0)), 1e-15);

    // An ellipse in a tilted plane: each tangent point T lies on the polar of P.
    const ZuVector3d U = ZuVector3d(2, 1, -2) / 3.0, V = ZuVector3d(1, 2, 2) / 3.0;
    const ZuPoint3d O(1, -1, 2);
    ZuImpEllipArc3d ellipse(O, U, V, 3.0, 1.5);
    for (const ZuPoint3d& P :
         {O + 5.0 * U + 1.0 * V, O - 1.0 * U + 4.0 * V + 2.0 * U.crossProduct(V)}) {
        ASSERT_EQ(ellipse.tangent(P, p1, p2, ZuTol()), 2);
        const ZuVector3d d = P - O;
        const double X = d.dotProduct(U), Y = d.dotProduct(V);
        for (ZuImpPointOnCurve3d* t : {&p1, &p2}) {
            const ZuPoint3d T = t->point();
            const ZuVector3d e = T - O;
            EXPECT_NEAR(X * e.dotProduct(U) / 9.0 + Y * e.dotProduct(V) / 2.25, 1.0, 1e-13);
            EXPECT_LT(dist(ellipse.evalPoint(t->parameter()), T), 1e-14);
        }
    }
}

// Tangent lines of two curves with one normal leave the centre undetermined: the search stops
// there with the parameters it was given and the arc unchanged.
TEST(ZuArcConstruction, ThreeCurvesWithTwoEqualNormals) {
    const ZuImpLinearEnt3d bottom = line2d(0, 0, 1, 0), top = line2d(0, 2, 1, 0);
    ZuImpEllipArc3d round;
    makeCircle2d(round, 5, 1, 0.5);
    ZuImpEllipArc3d a;
    const Record before(a);
    double t1 = 1.0, t2 = 2.0, t3 = kPi / 2;
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(bottom), top, round, t1, t2, t3, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
    EXPECT_EQ(t1, 1.0);
    EXPECT_EQ(t2, 2.0);
    EXPECT_EQ(t3, kPi / 2);
}

// The same stop one step in. From t1 = 1 and t2 = 2 on the lines y = 0 and y = 2 and the middle
// of the first leg of the polyline (6, 0.5), (5, 1.5), (1, 1.5), the normals differ (towards
// the other points: up, down, and (-1, -1) / sqrt 2) and the first centre is (5.5 - sqrt 2, 1).
// Its foot on the first leg's line lies a parameter 1 further on, past the corner, on the level
// leg, whose normal towards the first point is down like that of y = 2. The parameters come back
// as they were given, not as the abandoned step left them.
TEST(ZuArcConstruction, ThreeCurvesWithTwoEqualNormalsAfterAStep) {
    const ZuImpLinearEnt3d bottom = line2d(0, 0, 1, 0), top = line2d(0, 2, 1, 0);
    WyArray<ZuPoint3d> vertices;
    vertices.append(ZuPoint3d(6, 0.5, 0));
    vertices.append(ZuPoint3d(5, 1.5, 0));
    vertices.append(ZuPoint3d(1, 1.5, 0));
    ZuImpPolyline3d bend(vertices, 0);
    bend.setEntity2d(nullptr, Zu::kPolyline2d);
    // Chord knots: the middle of the first leg is at half its length.
    const double start3 = std::sqrt(0.5);
    ASSERT_LT(dist(bend.evalPoint(start3), ZuPoint3d(5.5, 1, 0)), 1e-15);
    ZuImpEllipArc3d a;
    const Record before(a);
    double t1 = 1.0, t2 = 2.0, t3 = start3;
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(bottom), top, bend, t1, t2, t3, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
    EXPECT_EQ(t1, 1.0);
    EXPECT_EQ(t2, 2.0);
    EXPECT_EQ(t3, start3);
}

// The closed-form circle of three straight curves takes no block from the allocation hook.
TEST(ZuArcConstruction, ThreeLinesAllocateNothing) {
    const ZuImpLinearEnt3d l1 = line2d(0, 0, 4, 0), l2 = line2d(0, 0, 0, 3),
                           l3 = line2d(4, 0, -4, 3);
    ZuImpEllipArc3d a;
    zutest::CountingHooks hooks;
    double t1 = 0.25, t2 = 1.0 / 3.0, t3 = 0.6;
    int ok = -1;
    a.set(static_cast<const ZuImpCurve3d&>(l1), l2, l3, t1, t2, t3, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(hooks.allocations(), 0);
}

// ---------------------------------------------------------------------------------------------
// Fillets

namespace {

// The fillet's own checks: its centre at the radius from both tangent points, which lie on the
// curves at the parameters returned, the arc from the first to the second.
void expectFillet(const ZuImpEllipArc3d& arc, const ZuImpCurve3d& c1, const ZuImpCurve3d& c2,
                  double t1, double t2, double r, double tol) {
    const ZuPoint3d q1 = c1.evalPoint(t1), q2 = c2.evalPoint(t2);
    EXPECT_NEAR(arc.majorRadius(), r, tol);
    EXPECT_EQ(arc.majorRadius(), arc.minorRadius());
    EXPECT_NEAR(dist(arc.center(), q1), r, tol);
    EXPECT_NEAR(dist(arc.center(), q2), r, tol);
    EXPECT_LT(dist(arc.startPoint(), q1), tol);
    EXPECT_LT(dist(arc.endPoint(), q2), tol);
    // Tangent there: the radius at right angles to each curve.
    WyArray<ZuVector3d> d;
    c1.evalPoint(t1, 1, d);
    EXPECT_NEAR((q1 - arc.center()).dotProduct(d[0].normal(ZuTol())), 0.0, tol);
    c2.evalPoint(t2, 1, d);
    EXPECT_NEAR((q2 - arc.center()).dotProduct(d[0].normal(ZuTol())), 0.0, tol);
    EXPECT_EQ(arc.startAngle(), 0.0);
    EXPECT_GT(arc.endAngle(), 0.0);
    EXPECT_LT(arc.endAngle(), kPi);
}

} // namespace

TEST(ZuArcConstruction, FilletOfTwoAxes) {
    const ZuImpLinearEnt3d x = segment2d(0, 0, 1, 0), y = segment2d(0, 0, 0, 1);
    ZuImpEllipArc3d a;
    TestObject::clearLogs();
    TestObject spy(7);
    ASSERT_EQ(spy.createLink(a, kLinkOffsetBase), 1);
    double t1 = 0.5, t2 = 0.5;
    int ok = -1;
    a.set(x, y, 1.0, t1, t2, ok);
    ASSERT_EQ(ok, 1);
    // One modified event for the new arc; the temporary offsets leave no link on the curves.
    EXPECT_EQ(TestObject::heard(), (std::vector<HeardEvent>{{7, 'm', 0}}));
    spy.removeAllLinks();
    EXPECT_EQ(x.numMembers(kLinkOffsetBase), 0);
    EXPECT_EQ(x.numOwners(kLinkOffsetBase), 0);
    EXPECT_LT(dist(a.center(), ZuPoint3d(1, 1, 0)), 1e-15);
    EXPECT_LT(dist(a.startPoint(), ZuPoint3d(1, 0, 0)), 1e-15);
    EXPECT_LT(dist(a.endPoint(), ZuPoint3d(0, 1, 0)), 1e-15);
    EXPECT_LT(dist(a.majorAxis(), ZuVector3d(0, -1, 0)), 1e-15);
    EXPECT_LT(dist(a.minorAxis(), ZuVector3d(-1, 0, 0)), 1e-15);
    EXPECT_EQ(a.startAngle(), 0.0);
    EXPECT_NEAR(a.endAngle(), kPi / 2, 1e-15);
    EXPECT_NEAR(t1, 1.0, 1e-12);
    EXPECT_NEAR(t2, 1.0, 1e-12);
    // Through the side that faces the corner.
    const double h = 1 - std::sqrt(0.5);
    EXPECT_LT(dist(a.evalPoint(kPi / 4), ZuPoint3d(h, h, 0)), 1e-15);
    // The constructor runs the same.
    t1 = t2 = 0.5;
    const ZuImpEllipArc3d b(x, y, -1.0, t1, t2, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_LT(dist(b.center(), ZuPoint3d(1, 1, 0)), 1e-15);
}

// The same with the unbounded lines of the x and y axes.
TEST(ZuArcConstruction, FilletOfTwoAxisLines) {
    const ZuImpLinearEnt3d x = line2d(0, 0, 1, 0), y = line2d(0, 0, 0, 1);
    ZuImpEllipArc3d a;
    double t1 = 0.5, t2 = 0.5;
    int ok = -1;
    a.set(x, y, 1.0, t1, t2, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(a.center(), ZuPoint3d(1, 1, 0)), 1e-15);
    EXPECT_LT(dist(a.startPoint(), ZuPoint3d(1, 0, 0)), 1e-15);
    EXPECT_LT(dist(a.endPoint(), ZuPoint3d(0, 1, 0)), 1e-15);
    EXPECT_LT(dist(a.majorAxis(), ZuVector3d(0, -1, 0)), 1e-15);
    EXPECT_LT(dist(a.minorAxis(), ZuVector3d(-1, 0, 0)), 1e-15);
    EXPECT_NEAR(a.endAngle(), kPi / 2, 1e-15);
    EXPECT_NEAR(t1, 1.0, 1e-12);
    EXPECT_NEAR(t2, 1.0, 1e-12);
}

// Two lines crossing at phi, the given points in one sector: the centre on its bisector at
// r / sin(phi / 2) from the corner, the tangent points at r / tan(phi / 2) from it.
TEST(ZuArcConstruction, FilletsOfLinesAgainstTheCorner) {
    const ZuPoint3d corner(2, -1, 0);
    for (bool twoD : {true, false}) {
        for (double phi : {0.4, 1.0, kPi / 2, 2.2}) {
            for (double r : {0.3, 2.0}) {
                SCOPED_TRACE(testing::Message() << twoD << " " << phi << " " << r);
                const ZuVector3d e1(std::cos(0.3), std::sin(0.3), 0);
                const ZuVector3d e2(std::cos(0.3 + phi), std::sin(0.3 + phi), 0);
                // Long segments through the corner: corner + (40 t - 20) e1, and corner + (20 -
                // 40 t) e2 the other way.
                ZuImpLinearEnt3d l1(corner - 20.0 * e1, corner + 20.0 * e1, 1, 1);
                ZuImpLinearEnt3d l2(corner + 20.0 * e2, corner - 20.0 * e2, 1, 1);
                if (twoD) {
                    l1.setEntity2d(nullptr, Zu::kLineSeg2d);
                    l2.setEntity2d(nullptr, Zu::kLineSeg2d);
                }
                // Points 5 along each from the corner, on the sides of the sector.
                double t1 = 25.0 / 40.0, t2 = 15.0 / 40.0;
                int ok = -1;
                ZuImpEllipArc3d a;
                a.set(l1, l2, r, t1, t2, ok);
                ASSERT_EQ(ok, 1);
                expectFillet(a, l1, l2, t1, t2, r, 1e-9);
                const ZuVector3d bisector = (e1 + e2).normal(ZuTol());
                EXPECT_LT(dist(a.center(), corner + (r / std::sin(phi / 2)) * bisector), 1e-9);
                EXPECT_NEAR(dist(l1.evalPoint(t1), corner), r / std::tan(phi / 2), 1e-9);
                EXPECT_NEAR(dist(l2.evalPoint(t2), corner), r / std::tan(phi / 2), 1e-9);
            }
        }
    }
}

TEST(ZuArcConstruction, FilletsThatCannotBeMade) {
    ZuImpEllipArc3d a(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 1), 3);
    const Record before(a);
    double t1 = 0.5, t2 = 0.5;
    int ok = -1;
    // Parallel lines.
    const ZuImpLinearEnt3d x = line2d(0, 0, 1, 0), x2 = line2d(0, 2, 1, 0);
    a.set(x, x2, 1.0, t1, t2, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
    EXPECT_EQ(t1, 0.5);
    // Lines in no common plane.
    const ZuImpLinearEnt3d s1(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d s2(ZuPoint3d(0, 0, 1), ZuVector3d(0, 1, 0), 0, 0);
    ok = -1;
    a.set(s1, s2, 1.0, t1, t2, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Record(a) == before);
    // No radius: the arc is built at the corner but reported.
    const ZuImpLinearEnt3d sx = segment2d(-1, 0, 3, 0), sy = segment2d(0, -1, 0, 3);
    ok = -1;
    a.set(sx, sy, 0.0, t1, t2, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_LT(dist(a.center(), ZuPoint3d(0, 0, 0)), 1e-12);
}

// A line and a circle: the fillet of radius 1 between y = 0 and the circle of radius 1 about
// (0, 2.5), outside it, has its centre at (sqrt 1.75, 1), 2 from the circle's centre.
TEST(ZuArcConstruction, FilletOfALineAndACircle) {
    const ZuImpLinearEnt3d line = segment2d(-4, 0, 4, 0);
    ZuImpEllipArc3d circle;
    makeCircle2d(circle, 0, 2.5, 1);
    const ZuPoint3d centre(std::sqrt(1.75), 1, 0), c(0, 2.5, 0);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        double tl = 5.5 / 8, tc = 5.3;
        int ok = -1;
        ZuImpEllipArc3d a;
        if (swapped)
            a.set(circle, line, 1.0, tc, tl, ok);
        else
            a.set(line, circle, 1.0, tl, tc, ok);
        ASSERT_EQ(ok, 1);
        EXPECT_LT(dist(a.center(), centre), 1e-10);
        EXPECT_NEAR(line.evalPoint(tl).x, std::sqrt(1.75), 1e-10);
        EXPECT_LT(dist(circle.evalPoint(tc), c + 0.5 * (centre - c)), 1e-10);
        if (swapped)
            expectFillet(a, circle, line, tc, tl, 1.0, 1e-10);
        else
            expectFillet(a, line, circle, tl, tc, 1.0, 1e-10);
    }
}

// Two circles, of radii 2 about the origin and 1.5 about (5, 0): the fillet of radius 1 outside
// both has its centre 3 from the one and 2.5 from the other.
TEST(ZuArcConstruction, FilletOfTwoCircles) {
    ZuImpEllipArc3d c1, c2;
    makeCircle2d(c1, 0, 0, 2);
    makeCircle2d(c2, 5, 0, 1.5);
    const double x = (9 - 6.25 + 25) / 10.0, y = std::sqrt(9 - x * x);
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const ZuPoint3d centre(x, side * y, 0);
        double t1 = side > 0 ? 0.4 : kTwoPi - 0.4, t2 = side > 0 ? 2.7 : kTwoPi - 2.7;
        int ok = -1;
        ZuImpEllipArc3d a;
        a.set(c1, c2, 1.0, t1, t2, ok);
        ASSERT_EQ(ok, 1);
        EXPECT_LT(dist(a.center(), centre), 1e-10);
        EXPECT_LT(dist(c1.evalPoint(t1), ZuPoint3d() + (2.0 / 3.0) * (centre - ZuPoint3d())),
                  1e-10);
        EXPECT_LT(dist(c2.evalPoint(t2), ZuPoint3d(5, 0, 0) + 0.6 * (centre - ZuPoint3d(5, 0, 0))),
                  1e-10);
        expectFillet(a, c1, c2, t1, t2, 1.0, 1e-10);
    }
    // Two circles in space, in a tilted plane, go the same way.
    const ZuVector3d u = ZuVector3d(2, 1, -2) / 3.0, v = ZuVector3d(1, 2, 2) / 3.0;
    const ZuPoint3d o(1, 1, 1);
    const ZuImpEllipArc3d s1(o, u, v, 2, 2), s2(o + 5.0 * u, u, v, 1.5, 1.5);
    double t1 = 0.4, t2 = 2.7;
    int ok = -1;
    ZuImpEllipArc3d a;
    a.set(s1, s2, 1.0, t1, t2, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(a.center(), o + x * u + y * v), 1e-10);
    expectFillet(a, s1, s2, t1, t2, 1.0, 1e-10);
}

// The same two circles from every pair of a 24 x 24 grid of start parameters. Each circle is
// offset by the radius towards the other's start point: outwards, to radius 3 or 2.5, when that
// point lies beyond the tangent there, else inwards, to 1 or 0.5. Only the two outward offsets
// meet, at (x, +-y) as above, so every fillet made has one of these two centres, and every
// other start makes none. Where the local refinement of the offsets' meeting fails from the
// start parameters (asked of the offsets directly), the fillet takes the meeting whose
// parameters on the two circles are nearest the start ones, |u1 - t1| + |u2 - t2|.
TEST(ZuArcConstruction, FilletsOfTwoCirclesFromEveryStart) {
    ZuImpEllipArc3d c1, c2;
    makeCircle2d(c1, 0, 0, 2);
    makeCircle2d(c2, 5, 0, 1.5);
    const ZuPoint3d o1(0, 0, 0), o2(5, 0, 0);
    const double r1 = 2, r2 = 1.5, r = 1;
    const double x = (9 - 6.25 + 25) / 10.0, y = std::sqrt(9 - x * x);
    const ZuPoint3d centres[2] = {ZuPoint3d(x, y, 0), ZuPoint3d(x, -y, 0)};
    auto angle = [](const ZuVector3d& v) {
        const double a = std::atan2(v.y, v.x);
        return a < 0 ? a + kTwoPi : a;
    };
    auto radial = [](double t) { return ZuVector3d(std::cos(t), std::sin(t), 0); };
    const int n = 24;
    int made = 0, none = 0, fallbacks = 0, fallbackSides[2] = {0, 0};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double s1 = (i + 0.5) * kTwoPi / n, s2 = (j + 0.5) * kTwoPi / n;
            SCOPED_TRACE(testing::Message() << "start " << i << " " << j);
            ZuImpEllipArc3d a(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 1), 3);
            const Record before(a);
            double t1 = s1, t2 = s2;
            int ok = -1;
            a.set(c1, c2, r, t1, t2, ok);
            // Parallel tangents at the start: no corner to face.
            if (std::fabs(std::sin(s1 - s2)) < 1e-9) {
                EXPECT_EQ(ok, 0);
                EXPECT_TRUE(Record(a) == before);
                continue;
            }
            const ZuPoint3d p1 = o1 + r1 * radial(s1), p2 = o2 + r2 * radial(s2);
            const double beyond1 = (p2 - o1).dotProduct(radial(s1)) - r1;
            const double beyond2 = (p1 - o2).dotProduct(radial(s2)) - r2;
            // A start point on the other's tangent leaves the side to rounding.
            if (std::fabs(beyond1) < 1e-9 || std::fabs(beyond2) < 1e-9)
                continue;
            if (beyond1 < 0 || beyond2 < 0) {
                EXPECT_EQ(ok, 0);
                EXPECT_TRUE(Record(a) == before);
                ++none;
                continue;
            }
            ASSERT_EQ(ok, 1);
            ++made;
            const int k = dist(a.center(), centres[0]) < dist(a.center(), centres[1]) ? 0 : 1;
            const ZuPoint3d& c = centres[k];
            EXPECT_LT(dist(a.center(), c), 1e-10);
            // The tangent points, on the lines from the circles' centres to the fillet's.
            const ZuPoint3d q1 = o1 + (r1 / 3.0) * (c - o1), q2 = o2 + (r2 / 2.5) * (c - o2);
            EXPECT_LT(dist(c1.evalPoint(t1), q1), 1e-10);
            EXPECT_LT(dist(c2.evalPoint(t2), q2), 1e-10);
            EXPECT_NEAR(a.majorRadius(), r, 1e-12);
            EXPECT_EQ(a.majorRadius(), a.minorRadius());
            EXPECT_LT(dist(a.startPoint(), q1), 1e-10);
            EXPECT_LT(dist(a.endPoint(), q2), 1e-10);

            const ZuImpOffsetCurve3d g1(c1, ZuVector3d(0, 0, 1), -r, 1),
                g2(c2, ZuVector3d(0, 0, 1), -r, 1);
            double u1 = s1, u2 = s2;
            ZuPoint3d meeting;
            if (g1.intersectLocal(g2, u1, u2, 3, meeting, ZuContext::gTol)) {
                EXPECT_LT(dist(a.center(), meeting), 1e-10);
                continue;
            }
            ++fallbacks;
            double apart[2];
            for (int m = 0; m < 2; ++m)
                apart[m] =
                    std::fabs(angle(centres[m] - o1) - s1) + std::fabs(angle(centres[m] - o2) - s2);
            ASSERT_GT(std::fabs(apart[0] - apart[1]), 1e-6);
            const int nearest = apart[0] < apart[1] ? 0 : 1;
            EXPECT_EQ(k, nearest);
            ++fallbackSides[nearest];
            EXPECT_NEAR(t1, angle(c - o1), 1e-10);
            EXPECT_NEAR(t2, angle(c - o2), 1e-10);
        }
    EXPECT_GT(made, 50);
    EXPECT_GT(none, 50);
    // The search over all meetings is reached, and chooses each of the two.
    EXPECT_GE(fallbacks, 5);
    EXPECT_GE(fallbackSides[0], 1);
    EXPECT_GE(fallbackSides[1], 1);
}
