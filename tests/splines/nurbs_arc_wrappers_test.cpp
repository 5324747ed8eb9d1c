// The public NURBS curves made from elliptical arcs and line segments, 3D and 2D.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZuCircArc2d.h"
#include "ZuCircArc3d.h"
#include "ZuContext.h"
#include "ZuEllipArc2d.h"
#include "ZuEllipArc3d.h"
#include "ZuKnotVector.h"
#include "ZuLineSeg2d.h"
#include "ZuLineSeg3d.h"
#include "ZuNurbCurve2d.h"
#include "ZuNurbCurve3d.h"
#include "splines/NurbsTestKinds.h"
#include "support/CountingHooks.h"
#include "support/RefusedImplementation.h"
#include "support/TestConstants.h"
#include "support/TestObjects.h"

using zutest::kPi;
using zutest::values;

namespace {

// An arc as the test knows it: centre, orthonormal axes, radii and the angle range, a point at
// angle a being centre + major cos a + minor sin a.
struct Frame {
    ZuPoint3d centre;
    ZuVector3d u, v; // unit, perpendicular
    double r1, r2;
    double start, end;

    ZuPoint3d at(double a) const {
        return centre + u * (r1 * std::cos(a)) + v * (r2 * std::sin(a));
    }
    // The point in the arc's own coordinates, scaled so that the ellipse is the unit circle.
    void local(const ZuPoint3d& p, double& x, double& y, double& h) const {
        const ZuVector3d d = p - centre;
        x = d.dotProduct(u) / r1;
        y = d.dotProduct(v) / r2;
        h = d.dotProduct(u.crossProduct(v));
    }
};

struct ArcRow {
    std::string name;
    Frame f;
    // Built as a circle through ZuCircArc3d with this normal and f.u as reference vector; the
    // minor axis f.v must then be normal x f.u.
    bool circle;
    ZuVector3d normal;
};

ZuVector3d unit(const ZuVector3d& w) {
    return w / std::sqrt(w.dotProduct(w));
}

std::vector<ArcRow> arcRows() {
    const ZuVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // A tilted orthonormal frame.
    const ZuVector3d tu = unit(ZuVector3d(1, 2, 2));
    const ZuVector3d tn = unit(ZuVector3d(2, -2, 1)); // perpendicular to tu
    const ZuVector3d tv = tn.crossProduct(tu);
    std::vector<ArcRow> rows;
    rows.push_back({"full circle", {ZuPoint3d(1, 1, 0), x, y, 2, 2, 0, 2 * kPi}, true, z});
    rows.push_back({"quarter circle", {ZuPoint3d(0, 0, 0), x, y, 1, 1, 0, kPi / 2}, true, z});
    rows.push_back({"partial ellipse", {ZuPoint3d(-2, 3, 0.5), x, y, 3, 1.25, 0.3, 1.2}, false, z});
    rows.push_back({"ellipse, more than half",
                    {ZuPoint3d(0.5, -1, 2), y, x * -1.0, 2.5, 0.75, -0.5, 3.9},
                    false,
                    z});
    rows.push_back({"full ellipse", {ZuPoint3d(4, 4, 4), x, y, 5, 0.5, 0, 2 * kPi}, false, z});
    // About -z the angles run clockwise seen from +z: the minor axis is -y.
    rows.push_back({"circle, reversed normal",
                    {ZuPoint3d(2, -1, 3), x, y * -1.0, 1.5, 1.5, 0.25, 4.0},
                    true,
                    z * -1.0});
    rows.push_back(
        {"circle tilted in space", {ZuPoint3d(-3, 4, 5), tu, tv, 2, 2, 1.0, 5.5}, true, tn});
    rows.push_back({"ellipse tilted in space, more than half",
                    {ZuPoint3d(7, -2, 1), tv, tu * -1.0, 4, 1.5, 2.0, 5.6},
                    false,
                    ZuVector3d()});
    rows.push_back({"ellipse tilted in space, full",
                    {ZuPoint3d(0, 0, -6), tu, tv, 1, 3, 0, 2 * kPi},
                    false,
                    ZuVector3d()});
    return rows;
}

ZuEllipArc3d arcOf(const ArcRow& r) {
    if (r.circle)
        return ZuEllipArc3d(ZuCircArc3d(r.f.centre, r.normal, r.f.u, r.f.r1, r.f.start, r.f.end));
    return ZuEllipArc3d(r.f.centre, r.f.u, r.f.v, r.f.r1, r.f.r2, r.f.start, r.f.end);
}

double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    const ZuVector3d d = a - b;
    return std::sqrt(d.dotProduct(d));
}

double dist(const ZuPoint2d& a, const ZuPoint2d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

const ZuImpNurbCurve3d* nurbOf(const ZuEntityWrapper& w) {
    return static_cast<const ZuImpNurbCurve3d*>(zutest::impOf(&w));
}

} // namespace

// The curve lies on the ellipse in the arc's frame, sweeps its angles forward from the start
// angle to the end angle, and ends at the arc's end points.
TEST(ZuNurbArcWrappers, ArcsBecomeExactRationalQuadratics) {
    for (const ArcRow& r : arcRows()) {
        SCOPED_TRACE(r.name);
        const Frame& f = r.f;
        const ZuEllipArc3d arc = arcOf(r);
        const ZuNurbCurve3d c(arc);
        ASSERT_NE(nurbOf(c), nullptr);
        EXPECT_EQ(c.type(), Zu::kNurbCurve3d);
        EXPECT_EQ(nurbOf(c)->entity3d(0), &c);
        EXPECT_EQ(c.degree(), 2);
        EXPECT_EQ(c.isRational(), 1);
        EXPECT_EQ(c.evalMode(), 0);
        EXPECT_EQ(c.numFitPoints(), 0);

        // Pieces of at most a quarter turn, each of two control points and one shared.
        const double span = f.end - f.start;
        const int pieces = static_cast<int>(std::ceil(span / (kPi / 2) - 1e-12));
        EXPECT_EQ(c.numControlPoints(), 2 * pieces + 1);
        EXPECT_NEAR(c.endParam() - c.startParam(), span, 1e-14);

        const double scale = std::fmax(f.r1, f.r2);
        EXPECT_LT(dist(c.startPoint(), f.at(f.start)), 1e-14 * (1 + scale));
        EXPECT_LT(dist(c.endPoint(), f.at(f.end)), 1e-14 * (1 + scale));
        EXPECT_LT(dist(c.startPoint(), arc.startPoint()), 1e-14 * (1 + scale));
        EXPECT_LT(dist(c.endPoint(), arc.endPoint()), 1e-14 * (1 + scale));

        const int n = 600;
        double lastAngle = f.start - 1e-12;
        for (int i = 0; i <= n; ++i) {
            const double t = c.startParam() + (c.endParam() - c.startParam()) * i / n;
            const ZuPoint3d p = c.evalPoint(t);
            double x = 0, y = 0, h = 0;
            f.local(p, x, y, h);
            EXPECT_LT(std::fabs(x * x + y * y - 1.0), 1e-14) << "at " << t;
            EXPECT_LT(std::fabs(h), 1e-14 * (1 + scale)) << "at " << t;
            // The angle of the point, taken forward from the last one.
            double a = std::atan2(y, x);
            while (a < lastAngle - 1e-9)
                a += 2 * kPi;
            while (a > lastAngle + kPi)
                a -= 2 * kPi;
            EXPECT_GE(a, lastAngle - 1e-12) << "at " << t;
            EXPECT_LE(a, f.end + 1e-12) << "at " << t;
            lastAngle = a;
        }
        EXPECT_NEAR(lastAngle, f.end, 1e-12);
    }
}

// The 2D curves are the 3D ones at z = 0, clockwise arcs included.
TEST(ZuNurbArcWrappers, TwoDimensionalArcsAreTheThreeDimensionalOnesAtZeroHeight) {
    struct Row {
        const char* name;
        ZuPoint2d c;
        ZuVector2d u, v;
        double r1, r2, start, end;
    };
    const double s = std::sqrt(0.5);
    const Row rows[] = {
        {"full circle", ZuPoint2d(1, -2), ZuVector2d(1, 0), ZuVector2d(0, 1), 2, 2, 0, 2 * kPi},
        {"ellipse arc", ZuPoint2d(3, 1), ZuVector2d(s, s), ZuVector2d(-s, s), 4, 1, 0.5, 2.0},
        {"clockwise, more than half", ZuPoint2d(-1, 0), ZuVector2d(0, 1), ZuVector2d(1, 0), 1.5,
         0.5, -1.0, 3.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ZuEllipArc2d arc2(r.c, r.u, r.v, r.r1, r.r2, r.start, r.end);
        const ZuEllipArc3d arc3(ZuPoint3d(r.c.x, r.c.y, 0), ZuVector3d(r.u.x, r.u.y, 0),
                                ZuVector3d(r.v.x, r.v.y, 0), r.r1, r.r2, r.start, r.end);
        const ZuNurbCurve2d c2(arc2);
        const ZuNurbCurve3d c3(arc3);
        ASSERT_NE(nurbOf(c2), nullptr);
        EXPECT_EQ(c2.type(), Zu::kNurbCurve2d);
        EXPECT_EQ(nurbOf(c2)->entityType(), -Zu::kNurbCurve2d);
        EXPECT_EQ(nurbOf(c2)->entity2d(0), &c2);

        int d2 = 0, rat2 = 0, per2 = 0, d3 = 0, rat3 = 0, per3 = 0;
        ZuKnotVector k2, k3;
        WyArray<ZuPoint2d> p2;
        WyArray<ZuPoint3d> p3;
        WyArray<double> w2, w3;
        c2.getDefinitionData(d2, rat2, per2, k2, p2, w2);
        c3.getDefinitionData(d3, rat3, per3, k3, p3, w3);
        EXPECT_EQ(d2, 2);
        EXPECT_EQ(d3, 2);
        EXPECT_EQ(rat2, 1);
        EXPECT_EQ(rat3, 1);
        EXPECT_EQ(per2, per3);
        EXPECT_EQ(values(k2), values(k3));
        ASSERT_EQ(p2.length(), p3.length());
        ASSERT_EQ(w2.length(), w3.length());
        for (int i = 0; i < p3.length(); ++i) {
            EXPECT_EQ(p2[i].x, p3[i].x);
            EXPECT_EQ(p2[i].y, p3[i].y);
            EXPECT_EQ(p3[i].z, 0.0);
            EXPECT_EQ(w2[i], w3[i]);
        }

        // On the ellipse of the 2D arc, from its start point to its end point.
        const ZuPoint2d a(
            r.c.x + r.r1 * std::cos(r.start) * r.u.x + r.r2 * std::sin(r.start) * r.v.x,
            r.c.y + r.r1 * std::cos(r.start) * r.u.y + r.r2 * std::sin(r.start) * r.v.y);
        const ZuPoint2d b(r.c.x + r.r1 * std::cos(r.end) * r.u.x + r.r2 * std::sin(r.end) * r.v.x,
                          r.c.y + r.r1 * std::cos(r.end) * r.u.y + r.r2 * std::sin(r.end) * r.v.y);
        EXPECT_LT(dist(c2.startPoint(), a), 1e-14 * (1 + r.r1));
        EXPECT_LT(dist(c2.endPoint(), b), 1e-14 * (1 + r.r1));
        for (int i = 0; i <= 200; ++i) {
            const double t = c2.startParam() + (c2.endParam() - c2.startParam()) * i / 200;
            const ZuPoint2d p = c2.evalPoint(t);
            const ZuPoint3d q = c3.evalPoint(t);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
            EXPECT_EQ(q.z, 0.0);
            const double x = ((p.x - r.c.x) * r.u.x + (p.y - r.c.y) * r.u.y) / r.r1;
            const double y = ((p.x - r.c.x) * r.v.x + (p.y - r.c.y) * r.v.y) / r.r2;
            EXPECT_LT(std::fabs(x * x + y * y - 1.0), 1e-14) << "at " << t;
        }
    }
    // A clockwise circular arc through the elliptical one: angles run from the reference
    // vector towards -y. Two pieces meet at the middle knot, on the circle at the middle angle.
    const ZuPoint2d o(1, 1);
    const ZuCircArc2d circle(o, 3, 0.5, 2.5, ZuVector2d(1, 0), 1);
    const ZuNurbCurve2d c((ZuEllipArc2d(circle)));
    auto onCircle = [&](double a) {
        return ZuPoint2d(o.x + 3 * std::cos(a), o.y - 3 * std::sin(a));
    };
    EXPECT_EQ(c.numControlPoints(), 5);
    EXPECT_LT(dist(c.startPoint(), onCircle(0.5)), 1e-14);
    EXPECT_LT(dist(c.endPoint(), onCircle(2.5)), 1e-14);
    EXPECT_LT(dist(c.evalPoint(0.5 * (c.startParam() + c.endParam())), onCircle(1.5)), 1e-14);
    for (int i = 0; i <= 100; ++i) {
        const ZuPoint2d p = c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 100);
        EXPECT_LT(std::fabs(dist(p, o) - 3.0), 1e-14);
        EXPECT_LT(p.y, o.y); // the clockwise arc from 0.5 to 2.5 stays below the centre
    }
}

// A segment is the degree-1 curve between its ends: two control points, the ends themselves,
// over [0, length].
TEST(ZuNurbArcWrappers, SegmentsBecomeDegreeOneCurves) {
    struct Row {
        const char* name;
        ZuPoint3d a, b;
    };
    const Row rows[] = {
        {"along x", ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)},
        {"in space", ZuPoint3d(1.5, -2.25, 3), ZuPoint3d(-4, 6.5, 0.125)},
        {"short", ZuPoint3d(10, 10, 10), ZuPoint3d(10 + 1e-6, 10, 10 - 2e-6)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ZuVector3d d = r.b - r.a;
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        for (const ZuLineSeg3d& seg : {ZuLineSeg3d(r.a, r.b), ZuLineSeg3d(r.a, d)}) {
            const ZuNurbCurve3d c(seg);
            ASSERT_NE(nurbOf(c), nullptr);
            EXPECT_EQ(c.type(), Zu::kNurbCurve3d);
            int degree = 0, rational = 9, periodic = 9;
            ZuKnotVector k;
            WyArray<ZuPoint3d> p;
            WyArray<double> w;
            c.getDefinitionData(degree, rational, periodic, k, p, w);
            EXPECT_EQ(degree, 1);
            EXPECT_EQ(rational, 0);
            EXPECT_EQ(periodic, 0);
            EXPECT_EQ(w.length(), 0);
            ASSERT_EQ(p.length(), 2);
            const ZuPoint3d end = seg.endPoint();
            EXPECT_TRUE(p[0].x == r.a.x && p[0].y == r.a.y && p[0].z == r.a.z);
            EXPECT_TRUE(p[1].x == end.x && p[1].y == end.y && p[1].z == end.z);
            EXPECT_LT(dist(end, r.b), 1e-15 * (1 + length));
            const std::vector<double> kv = values(k);
            ASSERT_EQ(kv.size(), 4u);
            EXPECT_EQ(kv[0], 0.0);
            EXPECT_EQ(kv[1], 0.0);
            EXPECT_NEAR(kv[2], length, 1e-15 * length);
            EXPECT_EQ(kv[3], kv[2]);
            EXPECT_EQ(c.startParam(), 0.0);
            EXPECT_EQ(c.endParam(), kv[2]);
            // The ends to rounding of the evaluation.
            const double scale = 1 + dist(ZuPoint3d(), r.a) + length;
            EXPECT_LT(dist(c.startPoint(), r.a), 1e-15 * scale);
            EXPECT_LT(dist(c.endPoint(), end), 1e-15 * scale);
            // Uniform along the segment: parameter s is at distance s from the start.
            for (int i = 0; i <= 10; ++i) {
                const double s = kv[2] * i / 10;
                const ZuPoint3d q = c.evalPoint(s);
                const ZuPoint3d expect = r.a + d * (static_cast<double>(i) / 10);
                EXPECT_LT(dist(q, expect), 1e-15 * scale);
            }
        }
        // The 2D segment is the 3D one at z = 0.
        const ZuLineSeg2d s2(ZuPoint2d(r.a.x, r.a.y), ZuPoint2d(r.b.x, r.b.y));
        const ZuLineSeg3d s3(ZuPoint3d(r.a.x, r.a.y, 0), ZuPoint3d(r.b.x, r.b.y, 0));
        const ZuNurbCurve2d c2(s2);
        const ZuNurbCurve3d c3(s3);
        EXPECT_EQ(c2.type(), Zu::kNurbCurve2d);
        EXPECT_EQ(nurbOf(c2)->entity2d(0), &c2);
        EXPECT_EQ(c2.degree(), 1);
        EXPECT_EQ(c2.numControlPoints(), 2);
        const double scale = 1 + std::hypot(r.a.x, r.a.y) + std::hypot(r.b.x, r.b.y);
        EXPECT_LT(dist(c2.startPoint(), ZuPoint2d(r.a.x, r.a.y)), 1e-15 * scale);
        EXPECT_LT(dist(c2.endPoint(), s2.endPoint()), 1e-15 * scale);
        const std::vector<double> k2 = values(c2.knots());
        EXPECT_EQ(k2, values(c3.knots()));
        ASSERT_EQ(k2.size(), 4u);
        EXPECT_NEAR(k2[2], std::hypot(r.b.x - r.a.x, r.b.y - r.a.y), 1e-15 * (1 + k2[2]));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c2.controlPointAt(i).x, c3.controlPointAt(i).x);
            EXPECT_EQ(c2.controlPointAt(i).y, c3.controlPointAt(i).y);
            EXPECT_EQ(c3.controlPointAt(i).z, 0.0);
        }
    }
}

// A source without an implementation gives a curve without definition; a refused curve block
// gives the empty curve. Neither leaves a block behind, and neither crashes when used.
TEST(ZuNurbArcWrappers, MissingImplementationsGiveEmptyCurves) {
    auto expectUndefined3 = [](const ZuNurbCurve3d& c) {
        ASSERT_NE(nurbOf(c), nullptr);
        EXPECT_EQ(c.type(), Zu::kNurbCurve3d);
        EXPECT_EQ(c.numControlPoints(), 0);
        EXPECT_EQ(c.numKnots(), 0);
        (void)c.evalPoint(0.5);
        (void)c.startPoint();
    };
    auto expectUndefined2 = [](const ZuNurbCurve2d& c) {
        ASSERT_NE(nurbOf(c), nullptr);
        EXPECT_EQ(c.type(), Zu::kNurbCurve2d);
        EXPECT_EQ(nurbOf(c)->entity2d(0), &c);
        EXPECT_EQ(c.numControlPoints(), 0);
        EXPECT_EQ(c.numKnots(), 0);
        (void)c.evalPoint(0.5);
        (void)c.endPoint();
    };
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] {
            return ZuEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1,
                                0, 1);
        },
        [&](ZuEllipArc3d& arc) { expectUndefined3(ZuNurbCurve3d(arc)); }));
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuLineSeg3d(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 5, 6)); },
        [&](ZuLineSeg3d& seg) { expectUndefined3(ZuNurbCurve3d(seg)); }));
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] {
            return ZuEllipArc2d(ZuPoint2d(1, 2), ZuVector2d(1, 0), ZuVector2d(0, 1), 2, 1, 0, 1);
        },
        [&](ZuEllipArc2d& arc) { expectUndefined2(ZuNurbCurve2d(arc)); }));
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuLineSeg2d(ZuPoint2d(1, 2), ZuPoint2d(4, 5)); },
        [&](ZuLineSeg2d& seg) { expectUndefined2(ZuNurbCurve2d(seg)); }));

    // The curve's own block refused, and every later block of the conversion in turn: each
    // run gives back what it took (checked by the helper).
    const ZuEllipArc3d arc3(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 2, 1, 0.5,
                            5.0);
    const ZuEllipArc2d arc2(ZuPoint2d(1, 2), ZuVector2d(0, 1), ZuVector2d(-1, 0), 2, 1, 0.5, 5.0);
    const ZuLineSeg3d seg3(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 5, 6));
    const ZuLineSeg2d seg2(ZuPoint2d(1, 2), ZuPoint2d(4, 5));
    auto empty3 = [](ZuNurbCurve3d& c) {
        EXPECT_EQ(c.numControlPoints(), 0);
        EXPECT_EQ(c.degree(), 0);
        EXPECT_EQ(c.evalMode(), 0);
        ZuPoint3d p = c.evalPoint(1.0);
        EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
    };
    auto empty2 = [](ZuNurbCurve2d& c) {
        EXPECT_EQ(c.numControlPoints(), 0);
        EXPECT_EQ(c.degree(), 0);
        ZuPoint2d p = c.evalPoint(1.0);
        EXPECT_TRUE(p.x == 0 && p.y == 0);
    };
    EXPECT_TRUE(zutest::withImplementationRefused([&] { return ZuNurbCurve3d(arc3); }, empty3));
    EXPECT_TRUE(zutest::withImplementationRefused([&] { return ZuNurbCurve3d(seg3); }, empty3));
    EXPECT_TRUE(zutest::withImplementationRefused([&] { return ZuNurbCurve2d(arc2); }, empty2));
    EXPECT_TRUE(zutest::withImplementationRefused([&] { return ZuNurbCurve2d(seg2); }, empty2));
    zutest::forEachAllocationFailure([&] {
        const ZuNurbCurve3d c(arc3);
        const ZuNurbCurve2d d(arc2);
        // Whatever was granted is an arc piece or nothing: never a point off the ellipse.
        for (const ZuImpNurbCurve3d* imp : {nurbOf(c), nurbOf(d)})
            if (imp && imp->numControlPoints() > 0) {
                EXPECT_EQ(imp->numControlPoints(), 7);
            }
    });
}

// Degenerate sources still give curves that evaluate to their one point.
TEST(ZuNurbArcWrappers, DegenerateSourcesGiveTheirPoint) {
    const ZuPoint3d p(1, 2, 3);
    const ZuNurbCurve3d dot((ZuLineSeg3d(p, p)));
    EXPECT_EQ(dot.degree(), 1);
    EXPECT_EQ(dot.numControlPoints(), 2);
    EXPECT_EQ(dot.endParam(), dot.startParam());
    EXPECT_LT(dist(dot.evalPoint(dot.startParam()), p), 1e-15);
    EXPECT_LT(dist(dot.endPoint(), p), 1e-15);

    // An arc of no sweep: the point at its angle.
    const ZuEllipArc3d still(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1,
                             1.0, 1.0);
    const ZuNurbCurve3d c(still);
    const ZuPoint3d q(2 * std::cos(1.0), std::sin(1.0), 1);
    EXPECT_EQ(c.degree(), 2);
    EXPECT_LT(dist(c.startPoint(), q), 1e-15);
    EXPECT_LT(dist(c.evalPoint(1.0), q), 1e-15);
}
