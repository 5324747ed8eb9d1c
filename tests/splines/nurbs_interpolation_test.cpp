// Global interpolation of points by NURBS curves of any degree, open and periodic, from a
// polyline or through new fit data, against the points themselves and the continuity a
// periodic curve must have at its seam.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpPolyline3d.h"

using namespace zutest;

namespace {

std::vector<ZuPoint3d> pointSet(int kind, int n) {
    std::mt19937 rng(300 + kind);
    std::uniform_real_distribution<double> u(-5, 5);
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < n; ++i) {
        if (kind == 0)
            p.emplace_back(u(rng), u(rng), u(rng));
        else if (kind == 1)
            p.emplace_back(i + 0.3 * std::sin(2.1 * i), std::sin(1.3 * i), 0.4 * std::cos(0.7 * i));
        else
            p.emplace_back(i, 1e-6 * std::sin(3.0 * i), 0.0); // nearly on a line
    }
    return p;
}

double sizeOf(const std::vector<ZuPoint3d>& p) {
    double m = 1.0;
    for (const ZuPoint3d& q : p)
        m = std::fmax(m, q.asVector().length());
    return m;
}

} // namespace

// Degree 1 on an open polyline is the polyline: the end knots doubled, the vertices as control
// points.
TEST(NurbsInterpolation, DegreeOneIsThePolyline) {
    const std::vector<ZuPoint3d> p = pointSet(1, 6);
    const ZuImpPolyline3d pl(points3(p), 0);
    const ZuImpNurbCurve3d c(1, pl, 0);
    std::vector<double> k = values(pl.knots());
    k.insert(k.begin(), k.front());
    k.push_back(k.back());
    EXPECT_EQ(values(c.knots()), k);
    ASSERT_EQ(c.numControlPoints(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(dist(c.controlPointAt(i), p[i]), 1e-14);
}

// Open interpolation passes through every point at its parameter, the ends exactly, for
// random, wiggly and nearly collinear points and degrees 2, 3 and 5; the knots average the
// parameters.
TEST(NurbsInterpolation, OpenCurvesPassThroughThePoints) {
    for (int kind = 0; kind < 3; ++kind) {
        for (int p : {2, 3, 5}) {
            const std::vector<ZuPoint3d> pts = pointSet(kind, 12);
            const ZuImpPolyline3d pl(points3(pts), 0);
            const ZuImpNurbCurve3d c(p, pl, 0);
            const std::string what = std::to_string(kind) + " degree " + std::to_string(p);
            ASSERT_EQ(c.degree(), p) << what;
            ASSERT_EQ(c.numControlPoints(), 12) << what;
            ASSERT_EQ(c.numKnots(), 12 + p + 1) << what;
            const ZuKnotVector& t = pl.knots();
            for (int j = 1; j <= 12 - p - 1; ++j) {
                double sum = 0.0;
                for (int i = j; i < j + p; ++i)
                    sum += t[i];
                EXPECT_NEAR(c.knotAt(p + j), sum / p, 1e-12) << what;
            }
            EXPECT_EQ(c.evalPoint(t[0]), pts[0]) << what;
            EXPECT_LT(dist(c.evalPoint(t[11]), pts[11]), 1e-12 * sizeOf(pts)) << what;
            for (int r = 0; r < 12; ++r)
                EXPECT_LT(dist(c.evalPoint(t[r]), pts[r]), 1e-9 * sizeOf(pts)) << what << " " << r;
        }
    }
}

// A closed polyline round a loop, its parameters starting at 2.5: a periodic curve over its
// points but the last, knots of period T, through every point, smooth across the seam.
TEST(NurbsInterpolation, ClosedCurvesArePeriodic) {
    std::vector<ZuPoint3d> pts;
    for (int i = 0; i < 8; ++i) {
        const double a = 0.785398 * i + 0.2 * std::sin(i);
        pts.emplace_back(3 * std::cos(a), 2 * std::sin(a), 0.3 * std::sin(2 * a));
    }
    pts.push_back(pts[0]);
    std::vector<double> t = {2.5};
    for (int i = 1; i < 9; ++i)
        t.push_back(t.back() + 0.2 * (i % 3) + pts[i].distanceTo(pts[i - 1]));
    const ZuImpPolyline3d pl(knots(t), points3(pts));
    for (int p : {2, 3, 4}) {
        const ZuImpNurbCurve3d c(p, pl, 1);
        ASSERT_TRUE(c.isPeriodic()) << p;
        ASSERT_EQ(c.numControlPoints(), 8) << p;
        ASSERT_EQ(c.numKnots(), 9) << p;
        EXPECT_NEAR(c.knotAt(0), 2.5, 1e-14) << p;
        EXPECT_NEAR(c.knotAt(8) - c.knotAt(0), t[8] - t[0], 1e-12) << p;
        for (int i = 1; i < 9; ++i)
            EXPECT_GT(c.knotAt(i), c.knotAt(i - 1)) << p;
        for (int r = 0; r < 9; ++r)
            EXPECT_LT(dist(c.evalPoint(t[r]), pts[r]), 1e-9 * sizeOf(pts)) << p << " " << r;
        // Across the seam, point and derivatives up to p - 1 from both sides agree.
        WyArray<ZuVector3d> before, after;
        const ZuPoint3d a = c.evalPoint(t[8] - 1e-7, 2, before);
        const ZuPoint3d b = c.evalPoint(t[0] + 1e-7, 2, after);
        EXPECT_LT(dist(a, b), 1e-5) << p;
        EXPECT_LT(dist(before[0], after[0]), 1e-4) << p;
        if (p > 2) {
            EXPECT_LT(dist(before[1], after[1]), 1e-3) << p;
        }
    }
}

// Through new chord fit data, which the curve keeps; closed, the knots start at 0.
TEST(NurbsInterpolation, ThroughFitData) {
    const std::vector<ZuPoint3d> pts = pointSet(1, 9);
    for (int periodic : {0, 1}) {
        std::vector<ZuPoint3d> q = pts;
        if (periodic)
            q.push_back(q[0]);
        ZuImpNurbCurve3d raw(4, points3(q), ZuContext::gTol, periodic);
        TestNurbs c(raw);
        ASSERT_EQ(c.hasFitData(), 1) << periodic;
        EXPECT_EQ(c.degree(), 4);
        EXPECT_EQ(c.isPeriodic(), periodic == 1);
        if (periodic) {
            EXPECT_EQ(c.knotAt(0), 0.0);
        }
        const ZuImpFitData3d* fit = c.fitData();
        ASSERT_EQ(fit->numFitPoints(), static_cast<int>(q.size()));
        for (int r = 0; r < fit->numFitPoints(); ++r)
            EXPECT_LT(dist(c.evalPoint(fit->knotAt(r)), q[r]), 1e-9 * sizeOf(q)) << r;
    }
}

// Too few points for the degree lower it; repeated parameters drop their points; without two
// points, or with a degree below 1, there is no curve.
TEST(NurbsInterpolation, BadInput) {
    const std::vector<ZuPoint3d> three = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0),
                                          ZuPoint3d(3, 1, 1)};
    const ZuImpPolyline3d pl(points3(three), 0);
    const ZuImpNurbCurve3d low(5, pl, 0);
    EXPECT_EQ(low.degree(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(dist(low.evalPoint(pl.knots()[i]), three[i]), 1e-12);
    std::vector<ZuPoint3d> repeated = three;
    repeated.insert(repeated.begin() + 1, three[1]);
    const ZuImpPolyline3d rp(points3(repeated), 0);
    const ZuImpNurbCurve3d r(3, rp, 0);
    EXPECT_EQ(r.numControlPoints(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(r.controlPointAt(i).x));
    EXPECT_LT(dist(r.evalPoint(rp.knots()[3]), three[2]), 1e-12);
    const ZuImpPolyline3d one(points3({ZuPoint3d(1, 1, 1)}), 0);
    EXPECT_EQ(ZuImpNurbCurve3d(3, one, 0).numKnots(), 0);
    EXPECT_EQ(ZuImpNurbCurve3d(0, pl, 0).numKnots(), 0);
    EXPECT_EQ(ZuImpNurbCurve3d(-2, pl, 0).numKnots(), 0);
    // Closed, three points (the last closing) make a periodic degree-1 curve; two make none.
    const ZuImpPolyline3d tri(points3({three[0], three[1], three[0]}), 0);
    const ZuImpNurbCurve3d t(3, tri, 1);
    EXPECT_EQ(t.degree(), 1);
    EXPECT_TRUE(t.isPeriodic());
    const ZuImpPolyline3d two(points3({three[0], three[0]}), 0);
    EXPECT_EQ(ZuImpNurbCurve3d(3, two, 1).numKnots(), 0);
    // A loop whose closing chord dwarfs the others: the knots, shifted to start at the first
    // parameter, may leave no solvable system; the answer is then no curve, never a wrong one.
    std::vector<ZuPoint3d> line = pointSet(1, 8);
    line.push_back(line[0]);
    const ZuImpPolyline3d lp(points3(line), 0);
    for (int p : {2, 3}) {
        const ZuImpNurbCurve3d lc(p, lp, 1);
        for (int r = 0; lc.numKnots() > 0 && r < 8; ++r)
            EXPECT_LT(dist(lc.evalPoint(lp.knots()[r]), line[r]), 1e-9) << p << " " << r;
    }
    // A NaN parameter ends the points that can be used.
    std::vector<ZuPoint3d> bad = three;
    bad[1].x = std::nan("");
    const ZuImpPolyline3d np(points3(bad), 0);
    const ZuImpNurbCurve3d n(3, np, 0);
    EXPECT_EQ(n.numKnots(), 0);
}
