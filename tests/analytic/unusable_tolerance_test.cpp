// Tolerances that cannot serve (a NaN or a negative value in either half of the pair): the
// closed-form intersections, projections and parameters at lengths give their failure
// results, where such a tolerance would otherwise pass as infinitely loose.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "analytic/EllipArcTestAccess.h"
#include "foundation/value_test_util.h"

using zutest::near;

namespace {

// Runs the closed-form line, plane and arc routines with six tolerances that each have one bad
// half, and checks the failure count, null pointer or unchanged parameter that comes back. Start
// values that no real answer would give show whether an output was written. The straight-line test
// ends with the same kind of calls under usable tolerances, so its failures cannot come from the
// geometry.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<ZuTol> unusableTolerances() {
    std::vector<ZuTol> tols;
    // Each bad value gives two entries, one per half, and the other half keeps its default, so a
    // failing check points at a single half.
    for (double bad : {kNaN, -1e-10, -std::numeric_limits<double>::infinity()}) {
        ZuTol point, vector;
        point.setEqualPoint(bad);
        vector.setEqualVector(bad);
        tols.push_back(point);
        tols.push_back(vector);
    }
    return tols;
}

} // namespace

TEST(UnusableToleranceTest, StraightCurvesAndPlanes) {
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    // Crosses x at (1, 0, 0), halfway along this direction vector, so a usable tolerance has a
    // point to find.
    const ZuImpLinearEnt3d y(ZuPoint3d(1, -1, 0), ZuVector3d(0, 2, 0), 1, 1);
    const ZuImpLinearEnt3d up(ZuPoint3d(0.5, 0.5, 1), ZuVector3d(0, 0, -2), 0, 0);
    const ZuImpPlanarEnt square(1);
    for (const ZuTol& tol : unusableTolerances()) {
        // No intersection here lies at (7, 7, 7), and the comparison at distance 0.0 below fails
        // if a call touches p.
        ZuPoint3d p(7, 7, 7);
        EXPECT_EQ(x.intersectNonParallel(y, p, tol), 0);
        EXPECT_EQ(up.intersectWithPlane(square, p, tol), 0);
        EXPECT_EQ(square.intersectWith(up, p, tol), 0);
        EXPECT_TRUE(near(p, ZuPoint3d(7, 7, 7), 0.0));
    }
    for (double bad : {kNaN, -1e-10})
        EXPECT_EQ(y.paramAtLength(0.5, 3.0, 1, bad), 0.5) << bad;
    // A usable one still answers.
    ZuPoint3d p;
    EXPECT_EQ(x.intersectNonParallel(y, p, ZuTol()), 1);
    EXPECT_TRUE(near(p, ZuPoint3d(1, 0, 0)));
    // The direction is 2 long, so a length of 3.0 is 1.5 in parameter: 0.5 + 1.5 = 2.0.
    EXPECT_DOUBLE_EQ(y.paramAtLength(0.5, 3.0, 1, 1e-9), 2.0);
}

TEST(UnusableToleranceTest, Arcs) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const ZuImpEllipArc3d upright(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1), 1,
                                  1);
    const ZuImpLinearEnt3d x(ZuPoint3d(-5, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpPlanarEnt xy;
    ZuImpPlanarEnt cut;
    // The plane x = 1 cuts the circle of radius 2 at y = +/-sqrt(3), so the zero count below is
    // due to the tolerance.
    cut.set(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0));
    ZuImpPlanarEnt high;
    high.set(ZuPoint3d(0, 0, 3), ZuVector3d(0, 0, 1));
    ZuMatrix3d m;
    m.setToProjection(ZuPlane(ZuPoint3d(0, 0, 3), ZuVector3d(0, 0, 1)), ZuVector3d(0, 0, 1));
    for (const ZuTol& tol : unusableTolerances()) {
        // Starting from -1 shows that the first call writes the zero count itself.
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        EXPECT_EQ(circle.intersectWithPlane(cut, count, p1, p2, tangent, tol), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(circle.intersectWithLine(x, count, p1, p2, tangent, tol), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(xy.intersectWith(upright, count, p1, p2, tol), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(circle.project(high, ZuVector3d(0, 0, 1), tol), nullptr);
        ZuImpPointOnCurve3d onArc(circle, 0.5);
        // The point (2, 0, 3) is the image of (2, 0, 0) on the circle, yet onArc must keep its
        // parameter 0.5.
        EXPECT_EQ(ZuEllipArcTestAccess::reverseMap(circle, ZuPoint3d(2, 0, 3), m, onArc, tol), 0);
        EXPECT_EQ(onArc.parameter(), 0.5);
    }
    for (double bad : {kNaN, -1e-10})
        EXPECT_EQ(circle.paramAtLength(0.25, 2.0, 1, bad), 0.25) << bad;
}
