// The spline base's bound block: an axis-aligned request is the curve's box cut by the box of
// the control points; an oriented one is the curve base's block unchanged.
//
// No spline kind of degree above 1 is built yet, so a curve whose control polygon differs from
// it comes from the test-only spline: a degree-2 one that evaluates the quadratic Bezier curve
// of its control points in closed form. Polylines, whose curve is their polygon, are the
// concrete kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SplineTestKinds.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPolyline3d.h"
#include "ZuLinkName.h"
#include "ZuTol.h"

using namespace zutest;

namespace {

const double kSwell = 1e-8;

// The quadratic Bezier curve of p0, p1, p2 over [0, 1].
TestShape bezier(const ZuPoint3d& p0, const ZuPoint3d& p1, const ZuPoint3d& p2) {
    TestShape s;
    s.name = "bezier";
    s.point = [p0, p1, p2](double t) {
        const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        return ZuPoint3d(a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y,
                         a * p0.z + b * p1.z + c * p2.z);
    };
    s.deriv = [p0, p1, p2](double t, int k) {
        const ZuVector3d d0 = p1 - p0, d1 = p2 - p1;
        if (k == 1)
            return d0 * (2 * (1 - t)) + d1 * (2 * t);
        if (k == 2)
            return (d1 - d0) * 2.0;
        return ZuVector3d();
    };
    return s;
}

// A degree-2 test spline over [0, 1] evaluating the Bezier curve of its three control points.
struct QuadraticSpline {
    explicit QuadraticSpline(const std::vector<ZuPoint3d>& p)
        : spline(2, knots({0, 0, 0, 1, 1, 1}), points3(p)) {
        spline.setShape(bezier(p[0], p[1], p[2]));
        spline.setInterval();
    }
    TestSpline spline;
};

ZuTol exactTol() {
    ZuTol t;
    t.setEqualPoint(0.0);
    t.setEqualVector(0.0);
    return t;
}

void controlBox(const ZuImpSplineEnt3d& s, ZuPoint3d& lo, ZuPoint3d& hi) {
    lo = hi = s.controlPointAt(0);
    for (int i = 1; i < s.numControlPoints(); ++i) {
        const ZuPoint3d p = s.controlPointAt(i);
        for (unsigned c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    }
}

// The box of the points within the block (min and max corner, no tolerance).
bool boxHolds(const ZuPoint3d& lo, const ZuPoint3d& hi, const ZuPoint3d& p) {
    for (unsigned c = 0; c < 3; ++c)
        if (!(p[c] >= lo[c] && p[c] <= hi[c]))
            return false;
    return true;
}

// The brute-force box of the curve over [a, b].
void curveBox(const ZuImpCurve3d& s, double a, double b, ZuPoint3d& lo, ZuPoint3d& hi) {
    const int n = 4000;
    lo = hi = s.evalPoint(a);
    for (int i = 1; i <= n; ++i) {
        const ZuPoint3d p = s.evalPoint(i == n ? b : a + (b - a) * i / n);
        for (unsigned c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    }
}

// An axis-aligned answer: a box that holds the curve's box, lies in the control points' and
// reaches beyond the curve no farther than the corners of a principal block can.
void expectCutBox(const ZuImpBoundBlock3d& b, const ZuImpSplineEnt3d& s, double from, double to) {
    ASSERT_EQ(b.isBox(), 1);
    ZuPoint3d lo, hi, clo, chi, klo, khi;
    b.getMinMaxPoints(lo, hi);
    controlBox(s, clo, chi);
    curveBox(s, from, to, klo, khi);
    EXPECT_TRUE(boxHolds(lo, hi, klo) && boxHolds(lo, hi, khi));
    for (unsigned c = 0; c < 3; ++c) {
        SCOPED_TRACE("coordinate " + std::to_string(c));
        EXPECT_GE(lo[c], clo[c]);
        EXPECT_LE(hi[c], chi[c]);
        const double reach = (khi - klo).length() / 3 + 3 * kSwell;
        EXPECT_GE(lo[c], klo[c] - reach);
        EXPECT_LE(hi[c], khi[c] + reach);
    }
}

} // namespace

TEST(SplineBounds, TheBoxOfACurveInsideItsPolygonIsTheCurvesCutByThePolygons) {
    struct Case {
        const char* name;
        std::vector<ZuPoint3d> points;
    };
    const Case cases[] = {
        {"arch in a plane", {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(2, 0, 0)}},
        {"tilted arch", {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0.5), ZuPoint3d(2, 0, 1)}},
        {"hook", {ZuPoint3d(-1, 1, 2), ZuPoint3d(3, 4, -1), ZuPoint3d(2, -2, 0)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QuadraticSpline q(k.points);
        const TestSpline& s = q.spline;
        const ZuImpInterval iv(0.0, 1.0);
        const ZuImpBoundBlock3d generic = s.ZuImpCurve3d::boundBlock(3, iv, 0);
        const ZuImpBoundBlock3d box = s.boundBlock(3, iv, 0);
        expectCutBox(box, s, 0.0, 1.0);

        // The curve's box swelled once more, then cut by the control points' box.
        ZuPoint3d glo, ghi, clo, chi, lo, hi;
        generic.getMinMaxPoints(glo, ghi);
        controlBox(s, clo, chi);
        box.getMinMaxPoints(lo, hi);
        for (unsigned c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(lo[c], std::max(glo[c] - kSwell, clo[c]));
            EXPECT_DOUBLE_EQ(hi[c], std::min(ghi[c] + kSwell, chi[c]));
        }
        // The whole curve takes the same path.
        EXPECT_EQ(s.boundBlock(3, 0).isEqualTo(box, exactTol()), 1);
    }
}

TEST(SplineBounds, TheTopOfAnArchIsTheCurvesNotThePolygons) {
    // Symmetric about x = 1, so the principal axes are the coordinate axes: the top is the
    // curve's, y = 1 at t = 1/2 with the allowances of the sampled block (a few percent of the
    // height), far below the middle control point at y = 2. The ends are control points: there
    // the polygon's box cuts.
    QuadraticSpline q({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(2, 0, 0)});
    ZuPoint3d lo, hi;
    q.spline.boundBlock(3, ZuImpInterval(0.0, 1.0), 0).getMinMaxPoints(lo, hi);
    EXPECT_GE(hi.y, 1.0 + 2 * kSwell);
    EXPECT_LT(hi.y, 1.1);
    EXPECT_EQ(lo.y, 0.0);
    EXPECT_EQ(lo.x, 0.0);
    EXPECT_EQ(hi.x, 2.0);
}

TEST(SplineBounds, AnOrientedRequestIsTheCurveBlockUnchanged) {
    QuadraticSpline q({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0.5), ZuPoint3d(2, 0, 1)});
    const TestSpline& s = q.spline;
    for (const ZuImpInterval& iv : {ZuImpInterval(0.0, 1.0), ZuImpInterval(0.2, 0.7)}) {
        const ZuImpBoundBlock3d oriented = s.boundBlock(3, iv, 1);
        EXPECT_EQ(oriented.isBox(), 0);
        EXPECT_EQ(oriented.isEqualTo(s.ZuImpCurve3d::boundBlock(3, iv, 1), exactTol()), 1);
    }
    EXPECT_EQ(s.boundBlock(3, 1).isEqualTo(s.ZuImpCurve3d::boundBlock(3, 1), exactTol()), 1);
}

TEST(SplineBounds, APlanarSplineInThePlaneGetsAFlatBox) {
    QuadraticSpline q({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 3, 0), ZuPoint3d(3, 1, 0)});
    q.spline.as2d();
    const ZuImpBoundBlock3d box = q.spline.boundBlock(2, ZuImpInterval(0.0, 1.0), 0);
    expectCutBox(box, q.spline, 0.0, 1.0);
    ZuPoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    // The control points' z cuts the swell of the curve's box away.
    EXPECT_EQ(lo.z, 0.0);
    EXPECT_EQ(hi.z, 0.0);
}

TEST(SplineBounds, APolylineBoxIsItsVertexBox) {
    const WyArray<ZuPoint3d> vertices =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 1, 0), ZuPoint3d(2, 3, 1), ZuPoint3d(-1, 2, 4)});
    const ZuImpPolyline3d p(vertices, 0);
    ZuImpInterval whole;
    p.getInterval(whole, 0, 0);
    ZuPoint3d lo, hi;
    p.boundBlock(3, 0).getMinMaxPoints(lo, hi);
    EXPECT_TRUE(lo.isEqualTo(ZuPoint3d(-1, 0, 0), exactTol()));
    EXPECT_TRUE(hi.isEqualTo(ZuPoint3d(2, 3, 4), exactTol()));

    // A piece of it: the piece's box, within the vertex box.
    const double a = 0.5, b = whole.upperBound() - 0.5;
    expectCutBox(p.boundBlock(3, ZuImpInterval(a, b), 0), p, a, b);
    // Oriented: the curve base's block.
    EXPECT_EQ(
        p.boundBlock(3, whole, 1).isEqualTo(p.ZuImpCurve3d::boundBlock(3, whole, 1), exactTol()),
        1);
}

TEST(SplineBounds, WithoutControlPointsTheCurveBoxStands) {
    TestSpline empty;
    const ZuImpInterval iv(0.0, 2.0);
    EXPECT_EQ(
        empty.boundBlock(3, iv, 0).isEqualTo(empty.ZuImpCurve3d::boundBlock(3, iv, 0), exactTol()),
        1);
}

TEST(SplineBounds, ControlPointsAwayFromTheCurveLeaveItsBoxWhereTheyMissIt) {
    // The test spline's curve is the x axis, whatever its control points: where their box
    // misses the curve's box the curve's box stands (it is the one that holds the curve), and
    // where it cuts it, it cuts.
    TestSpline s(2, knots({0, 0, 0, 1, 1, 1}),
                 points3({ZuPoint3d(0.5, 10, 10), ZuPoint3d(0.6, 11, 12), ZuPoint3d(2, 12, 10)}));
    s.setInterval();
    ZuPoint3d lo, hi;
    s.boundBlock(3, ZuImpInterval(0.0, 1.0), 0).getMinMaxPoints(lo, hi);
    EXPECT_DOUBLE_EQ(lo.x, 0.5);
    EXPECT_GT(hi.x, 1.0);
    EXPECT_LT(hi.x, 1.1);
    for (double v : {lo.y, lo.z, hi.y, hi.z})
        EXPECT_LT(std::fabs(v), 1e-7);
}

TEST(SplineBounds, MovingAControlPointDropsTheCache) {
    QuadraticSpline q({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(2, 0, 0)});
    TestSpline& s = q.spline;
    const ZuImpInterval iv(0.0, 1.0);
    s.boundBlock(3, iv, 0);
    EXPECT_EQ(s.numMembers(kLinkBoundBlockCache), 1);
    // The test spline's curve stays; its control box narrows to x <= 1.5.
    s.setControlPointAt(2, ZuPoint3d(1.5, 0, 0));
    EXPECT_EQ(s.numMembers(kLinkBoundBlockCache), 0);
    ZuPoint3d lo, hi;
    s.boundBlock(3, iv, 0).getMinMaxPoints(lo, hi);
    EXPECT_DOUBLE_EQ(hi.x, 1.5);
    EXPECT_EQ(s.numMembers(kLinkBoundBlockCache), 1);
}
