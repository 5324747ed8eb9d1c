// NURBS curves made from other curves (arcs, lines, polylines, composites, any curve) and the
// standard shapes (Bezier, two-tangent and Hermite cubics, derivative curves), checked against
// the implicit equations of the sources, de Casteljau, brute-force distances and the test's
// Cox-de Boor evaluator.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPolyline3d.h"
#include "splines/ZuNurbCurveUtil.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.141592653589793;

class ArcView : public ZuImpNurbCurve3d {
public:
    using ZuImpNurbCurve3d::setToUnitArc;
    using ZuImpNurbCurve3d::ZuImpNurbCurve3d;
};

// How far p is from the ellipse of the arc: the implicit equation's residual in length units,
// and the distance from the arc's plane.
double offEllipse(const ZuImpEllipArc3d& arc, const ZuPoint3d& p) {
    const ZuVector3d d = p - arc.center();
    const ZuVector3d u = arc.majorAxis();
    const ZuVector3d v = arc.minorAxis();
    const double x = d.dotProduct(u) / arc.majorRadius();
    const double y = d.dotProduct(v) / arc.minorRadius();
    const double radial = std::fabs(std::sqrt(x * x + y * y) - 1.0) * arc.majorRadius();
    const double plane = std::fabs(d.dotProduct(u.crossProduct(v)));
    return std::fmax(radial, plane);
}

// The de Casteljau point of a Bezier polygon.
ZuPoint3d deCasteljau(std::vector<ZuPoint3d> q, double t) {
    for (std::size_t level = 1; level < q.size(); ++level)
        for (std::size_t i = 0; i + level < q.size(); ++i)
            q[i] = q[i] + (q[i + 1] - q[i]) * t;
    return q[0];
}

// The distance from p to a curve given by its closed form on [a, b]: a dense scan, then a
// golden-section polish around the best sample. Over part of the curve it bounds the distance
// from above.
double distanceToShape(const TestShape& shape, double a, double b, const ZuPoint3d& p,
                       int n = 4000) {
    int best = 0;
    double bestD = 1e300;
    for (int i = 0; i <= n; ++i) {
        const double d = shape.point(a + (b - a) * i / n).distanceTo(p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    double lo = a + (b - a) * std::max(best - 1, 0) / n;
    double hi = a + (b - a) * std::min(best + 1, n) / n;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 100; ++it) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (shape.point(m1).distanceTo(p) < shape.point(m2).distanceTo(p))
            hi = m2;
        else
            lo = m1;
    }
    return std::fmin(bestD, shape.point(0.5 * (lo + hi)).distanceTo(p));
}

double distanceToSegment(const ZuPoint3d& a, const ZuPoint3d& b, const ZuPoint3d& p) {
    const ZuVector3d d = b - a;
    double s = (p - a).dotProduct(d) / d.dotProduct(d);
    s = s < 0 ? 0 : (s > 1 ? 1 : s);
    return (a + d * s).distanceTo(p);
}

} // namespace

// Arcs become rational quadratics in one to four pieces whose points all lie on the ellipse;
// the end points are the arc's.
TEST(NurbsConvert, ArcsLieOnTheirEllipse) {
    struct Row {
        std::string name;
        ZuPoint3d centre;
        ZuVector3d major, minor;
        double r1, r2, start, end, offset;
        int pieces;
    };
    const ZuVector3d tiltU = ZuVector3d(1, 2, 2) / 3.0;
    const ZuVector3d tiltV = ZuVector3d(2, 1, -2) / 3.0;
    const std::vector<Row> rows = {
        {"full circle", ZuPoint3d(1, 1, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 2, 0,
         2 * kPi, 0, 4},
        {"quarter", ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0, kPi / 2,
         0, 1},
        {"just over a quarter", ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1,
         0, kPi / 2 + 1e-9, 0, 2},
        {"three quarters", ZuPoint3d(-2, 5, 1), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1), 3, 3,
         0.25, 0.25 + 1.5 * kPi, 0, 3},
        {"tilted ellipse", ZuPoint3d(3, -1, 2), tiltU, tiltV, 3, 1.5, 0.3, 4.0, 0, 3},
        {"tilted, past three quarters", ZuPoint3d(3, -1, 2), tiltU, tiltV, 3, 1.5, 0.3, 5.3, 0, 4},
        {"ellipse with an offset", ZuPoint3d(0, 0, 0), tiltU, tiltV, 5, 2, 1.0, 2.0, 0.7, 1},
    };
    for (const Row& r : rows) {
        ZuImpEllipArc3d arc(r.centre, r.major, r.minor, r.r1, r.r2, r.start, r.end);
        arc.setParamOffset(r.offset);
        ZuImpNurbCurve3d c(arc);
        EXPECT_EQ(c.degree(), 2) << r.name;
        EXPECT_EQ(c.isRational(), 1) << r.name;
        EXPECT_EQ(c.numControlPoints(), 2 * r.pieces + 1) << r.name;
        EXPECT_EQ(c.numKnots(), 2 * r.pieces + 4) << r.name;
        // The knots run over the arc's angles, which the offset leaves where they were.
        const double a = arc.startAngle(), b = arc.endAngle();
        EXPECT_NEAR(a, r.start, 1e-15) << r.name;
        EXPECT_EQ(c.startParam(), a) << r.name;
        EXPECT_NEAR(c.endParam(), b, 1e-15) << r.name;
        // Inner knots twice each at equal steps.
        for (int j = 1; j < r.pieces; ++j) {
            EXPECT_NEAR(c.knotAt(1 + 2 * j), a + j * (b - a) / r.pieces, 1e-14) << r.name;
            EXPECT_EQ(c.knotAt(1 + 2 * j), c.knotAt(2 + 2 * j)) << r.name;
        }
        for (int j = 0; j < c.numControlPoints(); j += 2)
            EXPECT_LT(offEllipse(arc, c.controlPointAt(j)), 1e-14) << r.name;
        double worst = 0.0;
        for (int i = 0; i <= 500; ++i)
            worst = std::fmax(worst, offEllipse(arc, c.evalPoint(a + (b - a) * i / 500)));
        EXPECT_LT(worst, 1e-14) << r.name;
        EXPECT_LT(dist(c.evalPoint(a), arc.startPoint()), 1e-14) << r.name;
        EXPECT_LT(dist(c.evalPoint(b), arc.endPoint()), 1e-14) << r.name;
    }
    // A quarter turn exactly: weights 1, cos(pi / 4), 1.
    ZuImpEllipArc3d quarter(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0,
                            kPi / 2);
    ZuImpNurbCurve3d q(quarter);
    ASSERT_EQ(q.numWeights(), 3);
    EXPECT_EQ(q.weightAt(0), 1.0);
    EXPECT_NEAR(q.weightAt(1), std::sqrt(0.5), 1e-16);
    EXPECT_EQ(q.weightAt(2), 1.0);
}

// The unit arc of the unit circle between two angles; spans it cannot make are refused.
TEST(NurbsConvert, UnitArcs) {
    struct Row {
        double start, end;
        int points; // 0: refused
    };
    for (const Row& r : {Row{0, 1, 3}, Row{-1, 2.5, 7}, Row{0, 3 * kPi, 9}, Row{2, 2, 3},
                         Row{1, 0, 0}, Row{0, 4 * kPi, 0}, Row{0, std::nan(""), 0},
                         Row{-std::numeric_limits<double>::infinity(), 0, 0}}) {
        ArcView c;
        c.setToUnitArc(r.start, r.end);
        if (r.points == 0) {
            EXPECT_EQ(c.numControlPoints(), 2) << r.start << " " << r.end; // the unit segment
            EXPECT_EQ(c.degree(), 1);
            continue;
        }
        EXPECT_EQ(c.numControlPoints(), r.points) << r.start << " " << r.end;
        EXPECT_EQ(c.entityType(), Zu::kNurbCurve3d);
        c.setNaturalInterval();
        for (int i = 0; i <= 300; ++i) {
            const ZuPoint3d p = c.evalPoint(r.start + (r.end - r.start) * i / 300);
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-15);
            EXPECT_EQ(p.z, 0.0);
        }
        EXPECT_LT(dist(c.evalPoint(r.end), ZuPoint3d(std::cos(r.end), std::sin(r.end), 0)), 1e-15);
    }
}

// Lines: a segment over its length from its start; an open side closed one parameter unit
// from the other.
TEST(NurbsConvert, LinesBecomeSegments) {
    const ZuPoint3d p(1, -2, 3);
    const ZuVector3d d(2, 3, 6); // length 7
    struct Row {
        std::string name;
        int lower, upper;
        ZuPoint3d from, to;
    };
    const std::vector<Row> rows = {
        {"segment", 1, 1, p, p + d},
        {"lower bound only", 1, 0, p, p + d},
        {"upper bound only", 0, 1, p, p + d},
        {"unbounded", 0, 0, p, p + d},
    };
    for (const Row& r : rows) {
        ZuImpLinearEnt3d line(p, d, r.lower, r.upper);
        const ZuImpNurbCurve3d c(line);
        EXPECT_EQ(c.degree(), 1) << r.name;
        EXPECT_EQ(c.isRational(), 0) << r.name;
        ASSERT_EQ(c.numKnots(), 4) << r.name;
        EXPECT_EQ(values(c.knots()), (std::vector<double>{0, 0, 7, 7})) << r.name;
        for (int i = 0; i <= 50; ++i) {
            const double t = 7.0 * i / 50;
            EXPECT_LT(dist(c.evalPoint(t), r.from + (r.to - r.from) * (t / 7.0)), 1e-14) << r.name;
        }
    }
    // The bounded side stays where it was: a ray ending at p + d starts one unit before.
    ZuImpLinearEnt3d up(p + d, d, 0, 1);
    EXPECT_LT(dist(ZuImpNurbCurve3d(up).evalPoint(7.0), p + d * 2.0), 1e-14);
    EXPECT_LT(dist(ZuImpNurbCurve3d(up).evalPoint(0.0), p + d), 1e-14);
}

// A polyline converts to itself: at every parameter the two curves agree.
TEST(NurbsConvert, PolylinesConvertExactly) {
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 5),
                                        ZuPoint3d(-1, 2, 2), ZuPoint3d(0, 0, 1)};
    ZuImpPolyline3d chord(points3(pts), 0);
    ZuImpPolyline3d given(knots({1, 1.5, 4, 4.25, 9}), points3(pts));
    for (const ZuImpPolyline3d* pl : {&chord, &given}) {
        const ZuImpNurbCurve3d c(*pl);
        EXPECT_EQ(c.degree(), 1);
        std::vector<double> expected = values(pl->knots());
        expected.insert(expected.begin(), expected.front());
        expected.push_back(expected.back());
        EXPECT_EQ(values(c.knots()), expected);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.controlPointAt(i), pts[i]);
        const double a = pl->knots()[0], b = pl->knots()[4];
        for (int i = 0; i <= 400; ++i) {
            const double t = a + (b - a) * i / 400;
            EXPECT_LT(dist(c.evalPoint(t), pl->evalPoint(t)), 1e-14) << t;
        }
    }
    // One vertex makes no curve.
    ZuImpPolyline3d one(points3({ZuPoint3d(1, 1, 1)}), 0);
    EXPECT_EQ(ZuImpNurbCurve3d(one).numKnots(), 0);
    // Through the conversion from any curve, too.
    const ZuImpNurbCurve3d any(chord, 1e-3);
    EXPECT_EQ(values(any.knots()), values(ZuImpNurbCurve3d(chord).knots()));
}

// A composite of a segment, a quarter circle and another segment converts exactly: every point
// of the result lies on a member, and the result passes through the joints at its knots.
TEST(NurbsConvert, CompositesConvertMemberByMember) {
    const ZuPoint3d a(0, -3, 0), b(0, 0, 0), c(-2, 2, 0), d(-2, 6, 0);
    const ZuPoint3d o(-2, 0, 0);
    ZuImpLinearEnt3d ab(a, b, 1, 1);
    ZuImpEllipArc3d arc(o, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 2, 0, kPi / 2);
    for (bool gap : {false, true}) {
        ZuImpLinearEnt3d tail(gap ? c + ZuVector3d(0.5, 0, 0) : c, d, 1, 1);
        WyArray<void*> members;
        members.append(&ab);
        members.append(&arc);
        members.append(&tail);
        ZuImpCompositeCurve3d* composite = new ZuImpCompositeCurve3d(members, 0);
        const ZuImpNurbCurve3d n(*composite, 1e-6);
        EXPECT_EQ(n.degree(), 2) << gap;
        EXPECT_EQ(n.isRational(), 1) << gap;
        EXPECT_EQ(n.hasFitData(), 0);
        EXPECT_LT(dist(n.evalPoint(n.startParam()), a), 1e-14) << gap;
        EXPECT_LT(dist(n.evalPoint(n.endParam()), d), 1e-14) << gap;
        auto offMembers = [&](const ZuPoint3d& p) {
            const double onArc =
                std::fabs(p.distanceTo(o) - 2.0) + (p.x < -2 - 1e-12 || p.y < -1e-12 ? 1.0 : 0.0);
            return std::fmin(std::fmin(distanceToSegment(a, b, p), onArc),
                             distanceToSegment(tail.startPoint(), d, p));
        };
        double worst = 0.0;
        const double s = n.startParam(), e = n.endParam();
        for (int i = 0; i <= 3000; ++i)
            worst = std::fmax(worst, offMembers(n.evalPoint(s + (e - s) * i / 3000)));
        EXPECT_LT(worst, 1e-13) << gap;
        // The joints are points of the curve at its knots (from the left where a gap stays a
        // break).
        bool sawB = false, sawC = false, sawTail = false;
        for (int i = 0; i < n.numKnots(); ++i) {
            WyArray<ZuVector3d> none;
            for (const ZuPoint3d& p :
                 {n.evalPoint(n.knotAt(i)), n.evalPointOnLeft(n.knotAt(i), 0, none)}) {
                sawB = sawB || dist(p, b) < 1e-14;
                sawC = sawC || dist(p, c) < 1e-14;
                sawTail = sawTail || dist(p, tail.startPoint()) < 1e-14;
            }
        }
        EXPECT_TRUE(sawB) << gap;
        EXPECT_TRUE(sawC) << gap;
        EXPECT_TRUE(sawTail) << gap;
        composite->deleteIfNotUsed();
    }
}

// Any other curve: the C1 cubic through samples of it stays within the tolerance everywhere,
// and keeps no fit data; NURBS curves of degree 3 or less come back as copies.
TEST(NurbsConvert, AnyCurveWithinItsTolerance) {
    struct Row {
        std::string name;
        TestShape shape;
        double a, b, eps;
    };
    const std::vector<Row> rows = {
        {"helix", makeHelix(2.0, 0.5), 0, 4 * kPi, 1e-4},
        {"sinusoid", makeSinusoid(1.5, 2.0), -1, 3, 1e-5},
        {"ellipse", makeEllipse(4, 1), 0, 2 * kPi, 1e-3},
        {"parabola", makeParabola(), -2, 2, 1e-6},
    };
    for (const Row& r : rows) {
        TestCurve curve(r.shape, ZuImpInterval(r.a, r.b, 1e-12));
        const ZuImpNurbCurve3d c(curve, r.eps);
        EXPECT_EQ(c.hasFitData(), 0) << r.name;
        EXPECT_EQ(c.degree(), 3) << r.name;
        EXPECT_EQ(c.isRational(), 0) << r.name;
        ASSERT_GT(c.numControlPoints(), 3) << r.name;
        EXPECT_LT(dist(c.evalPoint(c.startParam()), r.shape.point(r.a)), 1e-12) << r.name;
        EXPECT_LT(dist(c.evalPoint(c.endParam()), r.shape.point(r.b)), 1e-12) << r.name;
        // The conversion keeps the curve's parameter, so the nearest point of the curve lies
        // close to the same parameter: the distance to the curve over a window about it is
        // an upper bound of the true one.
        EXPECT_EQ(c.startParam(), r.a) << r.name;
        EXPECT_EQ(c.endParam(), r.b) << r.name;
        const double w = 0.02 * (r.b - r.a);
        double worst = 0.0;
        for (int i = 0; i <= 1000; ++i) {
            const double t = r.a + (r.b - r.a) * i / 1000;
            worst = std::fmax(worst, distanceToShape(r.shape, std::fmax(r.a, t - w),
                                                     std::fmin(r.b, t + w), c.evalPoint(t), 200));
        }
        EXPECT_LT(worst, r.eps) << r.name;
    }
    // A quintic is approximated by a cubic; a cubic comes back as it is, with its fit data.
    std::mt19937 rng(7);
    const RefNurbs quintic = randomClamped(rng, 5, 9, false);
    ZuImpNurbCurve3d* q = makeCurve(quintic);
    const ZuImpNurbCurve3d fromQuintic(*q, 1e-4);
    EXPECT_EQ(fromQuintic.degree(), 3);
    EXPECT_EQ(fromQuintic.hasFitData(), 0);
    TestShape quinticShape{"quintic", [&](double t) { return quintic.point(t); },
                           [&](double t, int k) { return quintic.eval(t, k); }};
    double worst = 0.0;
    const double end = quintic.domainEnd();
    for (int i = 0; i <= 400; ++i) {
        const double t = end * i / 400;
        worst = std::fmax(worst, distanceToShape(quinticShape, std::fmax(0.0, t - 0.02 * end),
                                                 std::fmin(end, t + 0.02 * end),
                                                 fromQuintic.evalPoint(t), 100));
    }
    EXPECT_LT(worst, 1e-4);
    delete q;
    const WyArray<ZuPoint3d> fit =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 1, 1), ZuPoint3d(4, 4, 0)});
    const ZuImpNurbCurve3d cubic(fit, ZuContext::gTol);
    const ZuImpNurbCurve3d same(cubic, 1e-3);
    EXPECT_EQ(same.hasFitData(), 1);
    EXPECT_EQ(values(same.knots()), values(cubic.knots()));
    for (int i = 0; i < cubic.numControlPoints(); ++i)
        EXPECT_EQ(same.controlPointAt(i), cubic.controlPointAt(i));
    EXPECT_EQ(same.entityType(), Zu::kNurbCurve3d);
}

// Tolerances and ranges that cannot be sampled give a defined answer and end.
TEST(NurbsConvert, AnyCurveBadInput) {
    TestCurve helix(makeHelix(), ZuImpInterval(0.0, 6.0, 1e-12));
    for (double eps : {std::nan(""), -1.0}) {
        const ZuImpNurbCurve3d c(helix, eps);
        EXPECT_EQ(c.numKnots(), 0) << eps;
        EXPECT_EQ(c.evalPoint(1.0), ZuPoint3d::kOrigin);
    }
    // Zero is the library's own point tolerance.
    const ZuImpNurbCurve3d fine(helix, 0.0);
    EXPECT_GT(fine.numControlPoints(), 3);
    EXPECT_LT(fine.numControlPoints(), 20000);
    for (int i = 0; i <= 100; ++i) {
        const double t = fine.startParam() + (fine.endParam() - fine.startParam()) * i / 100;
        EXPECT_LT(distanceToShape(makeHelix(), std::fmax(0.0, t - 0.1), std::fmin(6.0, t + 0.1),
                                  fine.evalPoint(t), 200),
                  1e-9);
    }
    TestCurve open(makeHelix(), ZuImpInterval());
    EXPECT_EQ(ZuImpNurbCurve3d(open, 1e-3).numKnots(), 0);
    TestCurve nan(makeNaNCurve(), ZuImpInterval(0.0, 1.0, 1e-12));
    const ZuImpNurbCurve3d fromNan(nan, 1e-3);
    EXPECT_LT(fromNan.numControlPoints(), 10);
    TestCurve empty(makeHelix(), ZuImpInterval(1.0, 1.0, 1e-12));
    EXPECT_EQ(ZuImpNurbCurve3d(empty, 1e-3).numKnots(), 0);
}

// The Bezier curve of n points is de Casteljau's.
TEST(NurbsConvert, BezierCurves) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-4, 4);
    for (int n : {2, 4, 8}) {
        std::vector<ZuPoint3d> q;
        for (int i = 0; i < n; ++i)
            q.emplace_back(u(rng), u(rng), u(rng));
        const ZuImpNurbCurve3d c(points3(q));
        EXPECT_EQ(c.degree(), n - 1);
        EXPECT_EQ(c.startParam(), 0.0);
        EXPECT_EQ(c.endParam(), 1.0);
        for (int i = 0; i <= 50; ++i)
            EXPECT_LT(dist(c.evalPoint(i / 50.0), deCasteljau(q, i / 50.0)), 1e-13) << n;
    }
}

// The inner legs of the two-tangent cubic: 0.64 times the parameter at which the tangent
// lines pass each other, or 4 when they run apart.
TEST(NurbsConvert, TwoTangentCubic) {
    struct Row {
        std::string name;
        ZuVector3d t0, t1;
        double param;
    };
    const ZuPoint3d p0(0, 0, 0), p1(1, 1, 0);
    const std::vector<Row> rows = {
        {"meeting at both ends", ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.0},
        {"one inside", ZuVector3d(2, 0, 0), ZuVector3d(0, 1, 0), 0.5},
        {"both beyond", ZuVector3d(0.5, 0, 0), ZuVector3d(0, 0.25, 0), 2.0},
        {"one behind", ZuVector3d(-1, 0, 0), ZuVector3d(0, 1.0 / 3.0, 0), 3.0},
        {"running apart", ZuVector3d(-1, -1, 0), ZuVector3d(-1, -1, 0), -1.0},
        {"no tangents", ZuVector3d(), ZuVector3d(), 0.0},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(zuiTangentLinesParam(p1, r.t0, p0, r.t1), r.param, 1e-12) << r.name;
        const ZuImpNurbCurve3d c(p0, r.t0, p1, r.t1, 2.0, 5.0);
        const double leg = r.param < 0 ? 4.0 : 0.64 * r.param;
        ASSERT_EQ(c.numControlPoints(), 4) << r.name;
        EXPECT_LT(dist(c.controlPointAt(1), p0 + r.t0 * leg), 1e-12) << r.name;
        EXPECT_LT(dist(c.controlPointAt(2), p1 - r.t1 * leg), 1e-12) << r.name;
        EXPECT_EQ(values(c.knots()), (std::vector<double>{2, 2, 2, 2, 5, 5, 5, 5})) << r.name;
        EXPECT_EQ(c.startParam(), 2.0);
        EXPECT_EQ(c.endParam(), 5.0);
    }
    EXPECT_EQ(ZuImpNurbCurve3d(p0, ZuVector3d(1, 0, 0), p1, ZuVector3d(0, 1, 0), 1, 1).numKnots(),
              0);
}

// The Hermite cubic has the given end points and end derivatives.
TEST(NurbsConvert, HermiteCubic) {
    std::mt19937 rng(5);
    const RefNurbs six = randomClamped(rng, 3, 6, true);
    ZuImpNurbCurve3d* c = makeCurve(six);
    const ZuImpInterval before = ZuImpInterval(c->startParam(), c->endParam(), 1e-12);
    const ZuPoint3d p0(1, 2, 3), p1(-4, 0, 2);
    const ZuVector3d d0(3, -1, 0), d1(0, 2, 5);
    Listener heard(*c);
    c->setToHermiteCubic(p0, p1, d0, d1, -1.0, 3.0);
    EXPECT_EQ(heard.events(), "m");
    EXPECT_EQ(c->numControlPoints(), 4);
    EXPECT_EQ(c->isRational(), 0);
    EXPECT_EQ(c->numWeights(), 0);
    EXPECT_EQ(c->startParam(), before.lowerBound()); // the interval stays
    const RefNurbs r = refOf(*c);
    EXPECT_LT(dist(r.eval(-1.0), p0.asVector()), 1e-14);
    EXPECT_LT(dist(r.eval(3.0), p1.asVector()), 1e-14);
    EXPECT_LT(dist(r.eval(-1.0, 1), d0), 1e-13);
    EXPECT_LT(dist(r.eval(3.0, 1), d1), 1e-13);
    // A fit curve loses its fit data; an empty range changes nothing.
    ZuImpNurbCurve3d fitted(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0)}),
                            ZuContext::gTol);
    fitted.setToHermiteCubic(p0, p1, d0, d1, 0, 1);
    EXPECT_EQ(fitted.hasFitData(), 0);
    fitted.setToHermiteCubic(p1, p0, d0, d1, 1, 1);
    EXPECT_EQ(fitted.controlPointAt(0), p0);
    delete c;
}

// Derivative curves against the reference's derivatives, clamped and periodic.
TEST(NurbsConvert, DerivativeCurves) {
    std::mt19937 rng(23);
    const RefNurbs clamped = randomClamped(rng, 3, 9, false);
    const PeriodicData pd = periodicCubic();
    const RefNurbs periodic = refOf(pd);
    struct Row {
        std::string name;
        bool isPeriodic;
        int n;
    };
    for (const Row& r : {Row{"clamped, first", false, 1}, Row{"clamped, second", false, 2},
                         Row{"clamped, third", false, 3}, Row{"periodic, first", true, 1},
                         Row{"periodic, second", true, 2}}) {
        ZuImpNurbCurve3d* c = r.isPeriodic ? makePeriodic(pd) : makeCurve(clamped);
        const RefNurbs& ref = r.isPeriodic ? periodic : clamped;
        ZuImpNurbCurve3d out;
        Listener heard(out);
        c->getDerivativeCurve(r.n, out);
        EXPECT_EQ(heard.events().substr(0, 1), "m") << r.name;
        EXPECT_EQ(out.degree(), 3 - r.n) << r.name;
        EXPECT_EQ(out.isPeriodic(), r.isPeriodic) << r.name;
        const double a = c->startParam(), b = c->endParam();
        for (int i = 0; i <= 100; ++i) {
            const double t = a + (b - a) * (i + 0.5) / 101;
            EXPECT_LT(dist(out.evalPoint(t), ref.eval(t, r.n)), 1e-10) << r.name << " " << t;
        }
        delete c;
    }
    // A single cubic span: degree 2, three points, the knots without the first and the last.
    const RefNurbs bez = {
        3,
        {0, 0, 0, 0, 2, 2, 2, 2},
        {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 2, 0), ZuPoint3d(4, 0, 0)},
        {}};
    ZuImpNurbCurve3d* c = makeCurve(bez);
    ZuImpNurbCurve3d d1;
    c->getDerivativeCurve(1, d1);
    EXPECT_EQ(d1.numControlPoints(), 3);
    EXPECT_EQ(values(d1.knots()), (std::vector<double>{0, 0, 0, 2, 2, 2}));
    EXPECT_LT(dist(d1.controlPointAt(0), ZuPoint3d(1.5, 3, 0)), 1e-15);
    // Above the degree: the unit segment; 0: a copy; below 0 and rational curves: nothing.
    ZuImpNurbCurve3d d4;
    c->getDerivativeCurve(4, d4);
    EXPECT_EQ(values(d4.knots()), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(d4.controlPointAt(1), ZuPoint3d(1, 0, 0));
    c->getDerivativeCurve(0, d4);
    EXPECT_EQ(values(d4.knots()), values(c->knots()));
    c->getDerivativeCurve(-1, d4);
    EXPECT_EQ(d4.degree(), 3);
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    circle->getDerivativeCurve(1, d4);
    EXPECT_EQ(d4.degree(), 3);
    // The curve's own derivative, into itself.
    c->getDerivativeCurve(1, *c);
    EXPECT_EQ(c->degree(), 2);
    EXPECT_LT(dist(c->evalPoint(0.7), refOf(d1).point(0.7)), 1e-15);
    // A break of full multiplicity has no derivative points of its own: they stay finite.
    ZuImpNurbCurve3d* broken = makeCurve(bez);
    broken->insertKnot(1.0, 4);
    ZuImpNurbCurve3d db;
    broken->getDerivativeCurve(1, db);
    for (int i = 0; i < db.numControlPoints(); ++i)
        EXPECT_TRUE(std::isfinite(db.controlPointAt(i).x));
    delete broken;
    delete circle;
    delete c;
}
