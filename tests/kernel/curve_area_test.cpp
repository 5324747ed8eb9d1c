// The generic area of a planar curve against closed forms, and the containment and orientation
// tests in the XY plane against winding numbers counted by brute force.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

ZuTol makeTol(double point, double vector) {
    ZuTol t;
    t.setEqualPoint(point);
    t.setEqualVector(vector);
    return t;
}

TestCurve closedCurve(const TestShape& shape, double lo, double hi) {
    TestCurve c(shape, ZuImpInterval(lo, hi));
    c.setPeriod(hi - lo);
    return c;
}

// The normal of the plane that the curve reports.
ZuVector3d planeNormal(const ZuImpCurve3d& c) {
    ZuImpPlanarEnt plane;
    EXPECT_TRUE(c.isPlanar(plane, ZuContext::gTol));
    return plane.normal();
}

// The winding number of the closed curve round p in the XY plane: the turning of p -> K(t)
// summed over dense samples. Only for points well away from the curve.
int windingNumber(const TestCurve& c, const ZuPoint3d& p, double lo, double hi, int n = 4000) {
    double total = 0;
    ZuVector3d prev = c.exactPoint(lo) - p;
    for (int i = 1; i <= n; ++i) {
        const ZuVector3d cur = c.exactPoint(i == n ? hi : lo + (hi - lo) * i / n) - p;
        total += std::atan2(prev.x * cur.y - prev.y * cur.x, prev.x * cur.x + prev.y * cur.y);
        prev = cur;
    }
    return static_cast<int>(std::lround(total / (2 * kPi)));
}

// The distance from p to the curve by dense sampling, in the XY plane.
double distanceToCurve(const TestCurve& c, const ZuPoint3d& p, double lo, double hi) {
    double best = std::numeric_limits<double>::max();
    const int n = 4000;
    for (int i = 0; i <= n; ++i) {
        const ZuPoint3d q = c.exactPoint(lo + (hi - lo) * i / n);
        best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    }
    return best;
}

std::vector<ZuPoint3d> diamond() {
    return {ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0), ZuPoint3d(-1, 0, 0), ZuPoint3d(0, -1, 0)};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Area

TEST(CurveArea, ClosedCurvesEncloseTheirClosedFormAreaSignedByTheirPlane) {
    struct Row {
        TestShape shape;
        double lo, hi;
        double area; // counter-clockwise in the XY plane
    };
    const Row rows[] = {
        {makeCircle(2.0, ZuPoint3d(1, -3, 0)), 0.0, 2 * kPi, 4 * kPi},
        {makeWobblyCircle(1.5), 0.0, 2 * kPi, 2.25 * kPi},
        {makeEllipse(3.0, 1.0, ZuPoint3d(-2, 1, 0)), 0.0, 2 * kPi, 3 * kPi},
        {makeStar(1.0, 0.4, 5), 0.0, 2 * kPi, kPi * (1 + 0.4 * 0.4 / 2)},
        {makePolygon(diamond()), 0.0, 4.0, 2.0},
    };
    const ZuMatrix3d tilt = ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, -1), ZuPoint3d(0, 1, 2));
    for (const Row& row : rows) {
        for (bool tilted : {false, true}) {
            for (bool reversed : {false, true}) {
                SCOPED_TRACE(row.shape.name + (tilted ? " tilted" : "") +
                             (reversed ? " reversed" : ""));
                TestCurve c = closedCurve(row.shape, row.lo, row.hi);
                if (tilted)
                    c.transformBy(tilt);
                if (reversed)
                    c.reverseParam();
                ZuImpInterval iv;
                c.getInterval(iv, 0, 0);
                // The enclosed area as a vector: along the turned z axis, against it reversed.
                ZuVector3d areaVector = (tilted ? tilt * ZuVector3d::kZAxis : ZuVector3d::kZAxis) *
                                        (reversed ? -row.area : row.area);
                const double expected = planeNormal(c).dotProduct(areaVector);
                double v = 0;
                ASSERT_EQ(c.area(iv.lowerBound(), iv.upperBound(), v, ZuContext::gTol), 1);
                EXPECT_NEAR(v, expected, 1e-8 * row.area);
                EXPECT_NEAR(std::fabs(v), row.area, 1e-8 * row.area);
                // Either order gives the same value.
                double w = 0;
                ASSERT_EQ(c.area(iv.upperBound(), iv.lowerBound(), w, ZuContext::gTol), 1);
                EXPECT_NEAR(w, v, 1e-12 * row.area);
            }
        }
    }
}

TEST(CurveArea, APieceCountsAgainstItsChord) {
    // Half of a circle of radius 2: the half disc; a quarter: the circular segment.
    TestCurve c = closedCurve(makeCircle(2.0), 0.0, 2 * kPi);
    const double sign = planeNormal(c).dotProduct(ZuVector3d::kZAxis);
    struct Row {
        double from, to, area;
    };
    const Row rows[] = {{0.0, kPi, 2 * kPi},
                        {kPi, 2 * kPi, 2 * kPi},
                        {0.5, 0.5 + kPi / 2, 4 * (kPi / 2 - 1) / 2},
                        {1.0, 1.0, 0.0},
                        {2.0, 0.3, 2 * (1.7 - std::sin(1.7))}};
    for (const Row& row : rows) {
        double v = 0;
        ASSERT_EQ(c.area(row.from, row.to, v, ZuContext::gTol), 1) << row.from << " " << row.to;
        EXPECT_NEAR(v, sign * row.area, 1e-9) << row.from << " " << row.to;
    }
}

TEST(CurveArea, RefusedRangesAndCurvesLeaveTheValue) {
    TestCurve circle = closedCurve(makeCircle(1.0), 0.0, 2 * kPi);
    TestCurve helix(makeHelix(1.0, 0.5), ZuImpInterval(0.0, 4 * kPi));
    struct Row {
        const TestCurve* curve;
        double from, to;
        ZuTol tol;
    };
    const Row rows[] = {
        {&helix, 0.0, 4 * kPi, ZuContext::gTol},         // not planar
        {&circle, -0.1, 1.0, ZuContext::gTol},           // below the interval
        {&circle, 1.0, 2 * kPi + 1e-9, ZuContext::gTol}, // above it
        {&circle, kNaN, 1.0, ZuContext::gTol},           {&circle, 0.0, kNaN, ZuContext::gTol},
        {&circle, 0.0, 1.0, makeTol(kNaN, 1e-12)}, // a tolerance that is not a number
        {&circle, 0.0, 1.0, makeTol(-1e-10, 1e-12)},
    };
    for (const Row& row : rows) {
        double v = -7;
        EXPECT_EQ(row.curve->area(row.from, row.to, v, row.tol), 0) << row.from << " " << row.to;
        EXPECT_EQ(v, -7.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Containment

TEST(CurveContainment, PointsAgainstTheWindingNumber) {
    struct Row {
        TestShape shape;
        double lo, hi;
    };
    const Row rows[] = {
        {makeCircle(1.0), 0.0, 2 * kPi},
        {makeWobblyCircle(2.0, ZuPoint3d(0.5, 0.5, 3.0)), 0.0, 2 * kPi},
        {makeEllipse(3.0, 0.5), 0.0, 2 * kPi},
        {makeStar(1.0, 0.5, 5), 0.0, 2 * kPi},
        {makePolygon(diamond()), 0.0, 4.0},
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-3.5, 3.5);
    for (const Row& row : rows) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(row.shape.name + (reversed ? " reversed" : ""));
            TestCurve c = closedCurve(row.shape, row.lo, row.hi);
            if (row.shape.name == "polygon")
                c.setBreaks({1.0, 2.0, 3.0});
            if (reversed)
                c.reverseParam();
            ZuImpInterval iv;
            c.getInterval(iv, 0, 0);
            int checked = 0;
            for (int k = 0; k < 60; ++k) {
                const ZuPoint3d p(u(gen), u(gen), u(gen));
                if (distanceToCurve(c, p, iv.lowerBound(), iv.upperBound()) < 1e-2)
                    continue;
                const int w = windingNumber(c, p, iv.lowerBound(), iv.upperBound());
                int ccw = -5;
                const Zu::PointContainment r = c.contains(p, ccw, ZuContext::gTol);
                if (w == 0) {
                    EXPECT_EQ(r, Zu::kPointOutside) << p.x << " " << p.y;
                    EXPECT_EQ(ccw, -5);
                } else {
                    EXPECT_EQ(r, Zu::kPointInside) << p.x << " " << p.y;
                    EXPECT_EQ(ccw, w > 0 ? 1 : 0) << p.x << " " << p.y;
                }
                ++checked;
            }
            EXPECT_GT(checked, 30);
        }
    }
}

TEST(CurveContainment, PointsOnTheCurveBesideItsVerticesAndOnItsSeam) {
    // The diamond starts at its vertex (1, 0), so the ray from any point on the x axis inside
    // it passes through the seam.
    TestCurve d = closedCurve(makePolygon(diamond()), 0.0, 4.0);
    d.setBreaks({1.0, 2.0, 3.0});
    const double e = 1e-6;
    struct Row {
        ZuPoint3d p;
        Zu::PointContainment want;
    };
    const Row rows[] = {
        {ZuPoint3d(0, 0, 0), Zu::kPointInside},     // ray through the seam vertex
        {ZuPoint3d(0.5, 0, 0), Zu::kPointInside},   // the same, close to it
        {ZuPoint3d(-2, 0, 0), Zu::kPointOutside},   // ray through two vertices
        {ZuPoint3d(1 - e, 0, 0), Zu::kPointInside}, // beside the seam vertex
        {ZuPoint3d(1 + e, 0, 0), Zu::kPointOutside},
        {ZuPoint3d(0, 1 - e, 0), Zu::kPointInside}, // beside the top vertex
        {ZuPoint3d(0, 1 + e, 0), Zu::kPointOutside},
        {ZuPoint3d(-0.5, 1, 0), Zu::kPointOutside},  // ray through the top vertex
        {ZuPoint3d(-1 + e, 0, 0), Zu::kPointInside}, // beside the left vertex
        {ZuPoint3d(-1 - e, 0, 0), Zu::kPointOutside},
        {ZuPoint3d(0.25, 0.75, 0), Zu::kPointOnCurve}, // on an edge
        {ZuPoint3d(1, 0, 5), Zu::kPointOnCurve},       // on the seam vertex, z ignored
        {ZuPoint3d(0, -1, 0), Zu::kPointOnCurve},      // on a vertex
        {ZuPoint3d(0.25, 0.75 + 1e-11, 0), Zu::kPointOnCurve},
        {ZuPoint3d(0.25, 0.75 + 1e-8, 0), Zu::kPointOutside},
        {ZuPoint3d(0.25, 0.75 - 1e-8, 0), Zu::kPointInside},
        {ZuPoint3d(kNaN, 0, 0), Zu::kPointOutside},
    };
    for (bool reversed : {false, true}) {
        if (reversed)
            d.reverseParam();
        for (const Row& row : rows) {
            int ccw = -5;
            EXPECT_EQ(d.contains(row.p, ccw, ZuContext::gTol), row.want)
                << row.p.x << " " << row.p.y << (reversed ? " reversed" : "");
            if (row.want == Zu::kPointInside)
                EXPECT_EQ(ccw, reversed ? 0 : 1);
            else
                EXPECT_EQ(ccw, -5);
        }
    }
}

TEST(CurveContainment, ACircleByItsRadius) {
    TestCurve c = closedCurve(makeCircle(1.0, ZuPoint3d(2, 3, 0)), 0.0, 2 * kPi);
    const double e = 1e-9;
    struct Row {
        double r, angle;
        Zu::PointContainment want;
    };
    // Radii inside, on and outside the circle, at angles that include the start point's.
    const Row rows[] = {{0.0, 0.0, Zu::kPointInside},         {1 - e, 0.0, Zu::kPointInside},
                        {1 + e, 0.0, Zu::kPointOutside},      {1.0, 0.0, Zu::kPointOnCurve},
                        {1.0, 2.0, Zu::kPointOnCurve},        {1 - e, 3.0, Zu::kPointInside},
                        {1 + e, 4.5, Zu::kPointOutside},      {0.5, kPi, Zu::kPointInside},
                        {3.0, kPi / 2, Zu::kPointOutside},    {0.9, 0.0, Zu::kPointInside},
                        {1.0 - 1e-11, 1.0, Zu::kPointOnCurve}};
    for (const Row& row : rows) {
        const ZuPoint3d p(2 + row.r * std::cos(row.angle), 3 + row.r * std::sin(row.angle), -4);
        int ccw = -5;
        EXPECT_EQ(c.contains(p, ccw, ZuContext::gTol), row.want) << row.r << " " << row.angle;
    }
}

TEST(CurveContainment, AZeroToleranceStillEnds) {
    // With no tolerance a point on the curve is never inside a block thin enough; the count
    // must still come to an end and call it on the curve.
    TestCurve c = closedCurve(makeCircle(1.0), 0.0, 2 * kPi);
    int ccw = 0;
    EXPECT_EQ(c.contains(ZuPoint3d(std::cos(1.0), std::sin(1.0), 0), ccw, makeTol(0.0, 0.0)),
              Zu::kPointOnCurve);
    EXPECT_EQ(c.contains(ZuPoint3d(0.2, 0.1, 0), ccw, makeTol(0.0, 0.0)), Zu::kPointInside);
}

// ---------------------------------------------------------------------------------------------
// Orientation

TEST(CurveOrientation, CounterClockwiseAgainstTheEnclosedArea) {
    struct Row {
        TestShape shape;
        double lo, hi;
    };
    const Row rows[] = {
        {makeCircle(1.0, ZuPoint3d(5, 5, 0)), 0.0, 2 * kPi},
        {makeWobblyCircle(2.0), 0.0, 2 * kPi},
        {makeEllipse(4.0, 0.3), 0.0, 2 * kPi},
        // The star's middle parameter lies in one of its concavities.
        {makeStar(1.0, 0.6, 5), 0.0, 2 * kPi},
        {makeStar(1.0, 0.6, 4), 0.0, 2 * kPi},
        {makePolygon(diamond()), 0.0, 4.0},
        {makePolygon({ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(4, 3, 0),
                      ZuPoint3d(2, 1, 0), ZuPoint3d(0, 3, 0)}),
         0.0, 5.0},
    };
    for (const Row& row : rows) {
        for (double turn : {0.0, 2.0}) {
            for (bool reversed : {false, true}) {
                SCOPED_TRACE(row.shape.name + " turned " + std::to_string(turn) +
                             (reversed ? " reversed" : ""));
                TestCurve c = closedCurve(row.shape, row.lo, row.hi);
                c.transformBy(ZuMatrix3d::rotation(turn, ZuVector3d::kZAxis, ZuPoint3d(1, 1, 0)));
                if (reversed)
                    c.reverseParam();
                EXPECT_EQ(c.isCounterClock() != 0, !reversed);
            }
        }
    }
}
