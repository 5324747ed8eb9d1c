/*
 * Checks line and plane fits, and the centroids, moments, eigenvectors and polygon normals that go
 * with them, against hand-worked or independently recomputed values. Small helpers build point
 * arrays from brace lists, move them by a matrix and compare the results. Two output contracts run
 * through the fit tests: the 3D getLineDefinedBy and getPlaneDefinedBy store the fitted entity
 * before testing it against tol, so a result of 0 can come with a changed output, while the 2D fit
 * and the extreme-point fits keep the caller's entity when tol is missed. Outputs therefore start
 * from recognisable values such as (9,9,9), which show whether a call wrote to them. Allocation
 * failures are provoked through zutest to check that the calls report them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>

#include "NmMatrix.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEntity3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuUtil.h"
#include "ZuVector3d.h"
#include "foundation/ZuUtilInternal.h"
#include "support/CountingHooks.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

WyArray<ZuPoint3d> points3d(std::initializer_list<ZuPoint3d> list) {
    WyArray<ZuPoint3d> a;
    for (const ZuPoint3d& p : list)
        a.append(p);
    return a;
}

WyArray<ZuPoint2d> points2d(std::initializer_list<ZuPoint2d> list) {
    WyArray<ZuPoint2d> a;
    for (const ZuPoint2d& p : list)
        a.append(p);
    return a;
}

void expectNear(const ZuPoint3d& p, const ZuPoint3d& q, double eps = 1e-12) {
    EXPECT_NEAR(p.x, q.x, eps);
    EXPECT_NEAR(p.y, q.y, eps);
    EXPECT_NEAR(p.z, q.z, eps);
}

// The unit vectors agree up to sign.
void expectSameAxis(const ZuVector3d& v, const ZuVector3d& w, double eps = 1e-12) {
    // Both arguments must have unit length, otherwise the product says nothing about direction.
    // The test is weak for small angles: a tilt of t radians changes the cosine by about t*t/2, so
    // 1e-5 shows up as only 5e-11.
    EXPECT_NEAR(std::fabs(v.dotProduct(w)), 1.0, eps) << v.x << " " << v.y << " " << v.z;
}

double distanceToLine(const ZuPoint3d& p, const ZuLine3d& line) {
    const ZuVector3d d = line.direction();
    // The cross product's length is distance times |d|, so dividing by |d| makes the result
    // independent of the direction's scale. A zero direction has no meaningful result.
    return (p - line.pointOnLine()).crossProduct(d).length() / d.length();
}

double distanceToPlane(const ZuPoint3d& p, const ZuPlane& plane) {
    // There is no division by the normal's length here, so the value is a distance only for a unit
    // normal.
    return std::fabs((p - plane.pointOnPlane()).dotProduct(plane.normal()));
}

// Keeps the order of the points, so index i refers to the same point before and after the move.
WyArray<ZuPoint3d> transformed(const WyArray<ZuPoint3d>& pts, const ZuMatrix3d& m) {
    WyArray<ZuPoint3d> out;
    for (int i = 0; i < pts.length(); ++i)
        out.append(m * pts[i]);
    return out;
}

void expectNear(const ZuVector3d& v, const ZuVector3d& w, double eps = 1e-12) {
    EXPECT_NEAR(v.x, w.x, eps);
    EXPECT_NEAR(v.y, w.y, eps);
    EXPECT_NEAR(v.z, w.z, eps);
}

} // namespace

// These are shared values, so the checks hold only while nothing earlier in the same process has
// changed them.
TEST(ZuUtilSwitches, StartAtTheirDocumentedValues) {
    EXPECT_EQ(ZuUtil::gBreakFunc, &zuiDefaultBreakFunc);
    EXPECT_EQ(ZuUtil::gBreakFunc(), 0);
    EXPECT_EQ(ZuUtil::offsetMethod, 2);
    EXPECT_EQ(ZuUtil::exactOffset, 0);
}

TEST(ZuUtilMoments, CentroidAndMomentsMatchTheClosedForms) {
    // Moments about the centroid equal sum(p p^T) - n c c^T.
    std::mt19937 rng(7);
    // The fixed seed makes a failure repeatable with the same standard library. The distribution's
    // algorithm is not fixed by the standard, so another library may yield other points.
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    WyArray<ZuPoint3d> pts;
    double sum[3] = {0, 0, 0}, raw[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const int n = 37;
    for (int i = 0; i < n; ++i) {
        // The three draws may be evaluated in either order, as C++ leaves this open for
        // constructor arguments in parentheses. The sums below read from p itself, so the expected
        // values stay right.
        ZuPoint3d p(u(rng), u(rng), u(rng));
        pts.append(p);
        for (unsigned int r = 0; r < 3; ++r) {
            sum[r] += p[r];
            for (unsigned int k = 0; k < 3; ++k)
                raw[r][k] += p[r] * p[k];
        }
    }
    const ZuPoint3d c = ZuUtil::centroidOf(pts);
    for (unsigned int r = 0; r < 3; ++r)
        EXPECT_NEAR(c[r], sum[r] / n, 1e-13);
    double m[3][3];
    ZuUtil::getMomentsOfInertiaOf(pts, m);
    // The row count is asserted before cov is indexed, so a matrix of the wrong size ends the test
    // instead of being read out of range.
    const NmMatrix cov = zuiCovarianceMatrixOf(pts);
    ASSERT_EQ(cov.rowDim(), 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            // The expected value comes from raw sums, a different route from summing deviations,
            // so it is compared with a tolerance. Symmetry and agreement with the covariance
            // matrix are compared exactly.
            const double expected = raw[r][k] - sum[r] * sum[k] / n;
            EXPECT_NEAR(m[r][k], expected, 1e-10);
            EXPECT_EQ(m[r][k], m[k][r]);
            EXPECT_EQ(cov(r, k), m[r][k]);
        }

    // 2D: (0,0), (2,0), (2,2), (0,2): centroid (1,1), each deviation squared sums to 4, no
    // coupling; not divided by the count.
    const WyArray<ZuPoint2d> square = points2d({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const ZuPoint2d c2 = ZuUtil::centroidOf(square);
    EXPECT_EQ(c2.x, 1.0);
    EXPECT_EQ(c2.y, 1.0);
    double m2[2][2];
    ZuUtil::getMomentsOfInertiaOf(square, m2);
    EXPECT_EQ(m2[0][0], 4.0);
    EXPECT_EQ(m2[1][1], 4.0);
    EXPECT_EQ(m2[0][1], 0.0);
    EXPECT_EQ(m2[1][0], 0.0);
    // The deviations from (1,1) are (-1,-1), (0,0) and (1,1), so the coupling term is 1 + 0 + 1 =
    // 2.
    ZuUtil::getMomentsOfInertiaOf(points2d({{0, 0}, {1, 1}, {2, 2}}), m2);
    EXPECT_EQ(m2[0][1], 2.0);
}

// Dividing by a count of zero would give NaN, which fails these equality checks. The array m
// starts uninitialised, so the call has to write all nine entries.
TEST(ZuUtilMoments, AnEmptySetHasTheOriginAsCentroidAndZeroMoments) {
    const WyArray<ZuPoint3d> none;
    const ZuPoint3d c = ZuUtil::centroidOf(none);
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 0.0);
    const ZuPoint2d c2 = ZuUtil::centroidOf(WyArray<ZuPoint2d>());
    EXPECT_EQ(c2.x, 0.0);
    EXPECT_EQ(c2.y, 0.0);
    double m[3][3];
    ZuUtil::getMomentsOfInertiaOf(none, m);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m[r][k], 0.0);
}

TEST(ZuUtilExtremePair, PicksTheWidestAxisAndComparesItsExtentWithTol) {
    struct Case {
        WyArray<ZuPoint3d> points;
        double tol;
        bool result;
        // Index of the minimum and of the maximum along the chosen axis. A negative lo marks sets
        // with fewer than two points, for which the loop does not check the indices.
        int lo, hi;
    };
    // The bound is inclusive: an extent of 6 passes with tol 6 and fails with 6 + 1e-9. The
    // indices are expected even when the extent misses tol, so a false result does not mean they
    // were left unset.
    const Case cases[] = {
        {points3d({{1, 2, 3}}), 0.0, false, -1, -1},
        {points3d({}), 0.0, false, -1, -1},
        {points3d({{1, 1, 1}, {1, 1, 1}}), 0.0, true, 0, 0},
        {points3d({{1, 1, 1}, {1, 1, 1}}), 1e-12, false, 0, 0},
        {points3d({{1, 1, 1}, {1, 1, 1}}), -1.0, true, 0, 0},
        // z is the widest: 5 - (-1).
        {points3d({{0, 0, 0}, {3, 1, 5}, {1, 2, -1}, {2, 0, 1}}), 6.0, true, 2, 1},
        {points3d({{0, 0, 0}, {3, 1, 5}, {1, 2, -1}, {2, 0, 1}}), 6.0 + 1e-9, false, 2, 1},
        // x and y tie at 4: the earlier axis wins; the first of equal extremes is kept.
        {points3d({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}}), 1.0, true, 0, 1},
        // y is the widest; the minimum walks from point 1, so point 0 stays the maximum.
        {points3d({{0, 9, 0}, {1, 2, 0}, {2, 1, 0}}), 1.0, true, 2, 0},
    };
    for (const Case& c : cases) {
        int index[2] = {-1, -1};
        EXPECT_EQ(zuiGetExtremePointPair(c.points, index, c.tol), c.result);
        if (c.lo >= 0) {
            EXPECT_EQ(index[0], c.lo);
            EXPECT_EQ(index[1], c.hi);
        }
    }
    // NaN coordinates never win a comparison: the call still ends with valid indices.
    int index[2] = {-1, -1};
    // The result is deliberately not checked, only that both indices can be used as subscripts
    // into the three points.
    zuiGetExtremePointPair(points3d({{kNaN, kNaN, kNaN}, {1, 2, 3}, {kNaN, 0, 0}}), index, 0.0);
    EXPECT_GE(index[0], 0);
    EXPECT_LT(index[0], 3);
    EXPECT_GE(index[1], 0);
    EXPECT_LT(index[1], 3);
}

TEST(ZuUtilPolygonNormal, DiagonalAndCyclicFormsGiveTheUnitAreaNormal) {
    struct Case {
        WyArray<ZuPoint3d> points;
        int result;
        ZuVector3d normal;
    };
    const double s = 1.0 / std::sqrt(3.0);
    // In the first case the diagonals are (1,1,0) and (-1,1,0); their cross product (0,0,2) has
    // unit normal (0,0,1). The L has a reflex corner at (2,1,1), where the turn runs the other
    // way, so a normal taken from that corner alone would be flipped; the sum over the whole
    // boundary is not.
    const Case cases[] = {
        // Four vertices: the cross product of the diagonals.
        {points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1, {0, 0, 1}},
        // The same square closed by a repeated first vertex: the cyclic sum.
        {points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), 1, {0, 0, 1}},
        // Clockwise.
        {points3d({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}), 1, {0, 0, -1}},
        // A triangle in the plane x + y + z = 1.
        {points3d({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 1, {s, s, s}},
        // A non-convex L in the plane x = 2, counter-clockwise seen from +x.
        {points3d({{2, 0, 0}, {2, 2, 0}, {2, 2, 1}, {2, 1, 1}, {2, 1, 2}, {2, 0, 2}}),
         1,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts away from the expected values, so a call that returned 1 without writing the
        // normal would fail.
        ZuVector3d normal(9, 9, 9);
        EXPECT_EQ(ZuUtil::computePolygonNormal(c.points, normal), c.result);
        expectNear(normal, c.normal, 1e-14);
    }
}

TEST(ZuUtilPolygonNormal, DegenerateOrBadPolygonsFail) {
    ZuVector3d normal(9, 9, 9);
    // Fewer than three vertices: untouched.
    EXPECT_EQ(ZuUtil::computePolygonNormal(points3d({{0, 0, 0}, {1, 0, 0}}), normal), 0);
    EXPECT_EQ(ZuUtil::computePolygonNormal(points3d({}), normal), 0);
    // Has to run before the collinear case, which overwrites normal with zeros.
    EXPECT_EQ(normal.x, 9.0);
    // Collinear: the zero sum stays in normal.
    EXPECT_EQ(ZuUtil::computePolygonNormal(points3d({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), normal), 0);
    expectNear(normal, ZuVector3d(0, 0, 0), 0.0);
    // Coincident vertices.
    EXPECT_EQ(ZuUtil::computePolygonNormal(points3d({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}),
                                           normal),
              0);
    // A NaN vertex gives no normal, whichever formula runs.
    EXPECT_EQ(ZuUtil::computePolygonNormal(points3d({{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}}), normal),
              0);
    EXPECT_EQ(ZuUtil::computePolygonNormal(
                  points3d({{0, 0, 0}, {1, 0, 0}, {1, kNaN, 0}, {0, 1, 0}}), normal),
              0);
}

// The centroid is (2,1,0). The x deviations are +-2, giving 4 * 4 = 16, the y deviations are +-1,
// giving 4 * 1 = 4, and z contributes nothing.
TEST(ZuUtilPrincipalAxes, DecomposesTheCovarianceAndReportsRefusedStorage) {
    const WyArray<ZuPoint3d> pts = points3d({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    ZuPoint3d c;
    NmMatrix axes;
    NmVector values;
    ASSERT_EQ(zuiPrincipalAxesOf(pts, c, axes, values), 1);
    EXPECT_NEAR(c.x, 2.0, 1e-15);
    EXPECT_NEAR(c.y, 1.0, 1e-15);
    // Eigenvalues of diag(16, 4, 0), each with a unit eigenvector.
    double sorted[3] = {values[0], values[1], values[2]};
    // Sorting a copy keeps the test independent of the order in which the eigenvalues are
    // returned.
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(sorted[0], 0.0, 1e-12);
    EXPECT_NEAR(sorted[1], 4.0, 1e-12);
    EXPECT_NEAR(sorted[2], 16.0, 1e-12);
    for (int k = 0; k < 3; ++k) {
        const NmVector col = axes.column(k);
        // The product of a column with itself is its squared length, so 1 means a unit
        // eigenvector.
        EXPECT_NEAR(col * col, 1.0, 1e-14);
    }
    // NaN coordinates fail the decomposition.
    EXPECT_EQ(zuiPrincipalAxesOf(points3d({{0, 0, 0}, {kNaN, 1, 0}}), c, axes, values), 0);

    // The outputs are created inside the body, so no run can pass on values left by an earlier
    // one. A success has to deliver the full matrix; the count below shows that at least one
    // refusal took place.
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuPoint3d cc;
        NmMatrix a;
        NmVector v;
        const int ok = zuiPrincipalAxesOf(pts, cc, a, v);
        if (ok) {
            EXPECT_EQ(a.rowDim(), 3);
        }
    });
    EXPECT_GE(refused, 1);
}

TEST(ZuUtilLineFit, TheStripTestOfThe2dFit) {
    // The centroid is (1.5, 0.05) and the xy products of the deviations cancel: 0.075 - 0.025 +
    // 0.025 - 0.075 = 0. The fitted direction is therefore the x axis.
    const WyArray<ZuPoint2d> pts = points2d({{0, 0}, {1, 0.1}, {2, 0.1}, {3, 0}});
    ZuLine2d line(ZuPoint2d(7, 7), ZuVector2d(0, 1));
    // The offsets across the fitted direction are +-0.05: a strip 0.1 wide.
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts, line, 0.04), 0);
    EXPECT_EQ(line.pointOnLine().x, 7.0);
    EXPECT_EQ(line.direction().y, 1.0);
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts, line, 0.06), 1);
    EXPECT_NEAR(line.pointOnLine().x, 1.5, 1e-12);
    EXPECT_NEAR(line.pointOnLine().y, 0.05, 1e-12);
    EXPECT_NEAR(std::fabs(line.direction().x), 1.0, 1e-12);
    EXPECT_NEAR(line.direction().y, 0.0, 1e-12);
    EXPECT_EQ(line.type(), Zu::kLine2d);

    // A tilted strip: the middle line is the one the points straddle symmetrically.
    const double c = std::cos(0.3), s = std::sin(0.3);
    WyArray<ZuPoint2d> tilted;
    for (int i = 0; i < pts.length(); ++i)
        tilted.append(ZuPoint2d(5 + c * pts[i].x - s * pts[i].y, -2 + s * pts[i].x + c * pts[i].y));
    EXPECT_EQ(ZuUtil::getLineDefinedBy(tilted, line, 0.06), 1);
    // A cross product with the rotated x axis (c, s), zero when the two are parallel whichever way
    // the line points.
    EXPECT_NEAR(std::fabs(line.direction().x * s - line.direction().y * c), 0.0, 1e-12);
    // The image of (1.5, 0.05), the middle of the untilted strip. Only its distance from the line
    // is checked, since a line may store a different base point.
    const ZuPoint2d mid(5 + c * 1.5 - s * 0.05, -2 + s * 1.5 + c * 0.05);
    const ZuVector2d off = mid - line.pointOnLine();
    EXPECT_NEAR(off.x * line.direction().y - off.y * line.direction().x, 0.0, 1e-12);
}

TEST(ZuUtilFits, AWrapperWithoutImplementationIsRefused) {
    // Wrappers whose implementation could not be allocated: the fits that set their output
    // answer 0 instead of writing through the missing implementation.
    const WyArray<ZuPoint2d> pts2d = points2d({{0, 0}, {1, 0}, {2, 0}});
    const WyArray<ZuPoint3d> pts = points3d({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    zutest::CountingHooks hooks;
    // The point arrays are filled before the hooks exist, so the refusals are aimed at the
    // wrappers. The failure is armed again before each constructor, and the three asserts confirm
    // that each wrapper really lacks its implementation.
    hooks.failAt(1);
    ZuLine2d line2d(ZuPoint2d(9, 9), ZuVector2d(0, 1));
    hooks.failAt(1);
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    hooks.failAt(1);
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    ASSERT_EQ(ZuImpEntity3d::impEntity3d(line2d), nullptr);
    ASSERT_EQ(ZuImpEntity3d::impEntity3d(line), nullptr);
    ASSERT_EQ(ZuImpEntity3d::impEntity3d(plane), nullptr);
    // The points are collinear and tol is wide, so the data itself gives no cause for refusal; the
    // 0 comes from the missing implementation.
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts2d, line2d, 1.0), 0);
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts, line, 1.0), 0);
    EXPECT_EQ(ZuUtil::getPlaneDefinedBy(pts, plane, 1.0), 0);
    EXPECT_EQ(ZuImpEntity3d::impEntity3d(line2d), nullptr);
    EXPECT_EQ(ZuImpEntity3d::impEntity3d(line), nullptr);
    // The extreme-point fits replace the implementation by assignment: the wrapper gets one.
    EXPECT_TRUE(ZuUtil::getLineFromPoints(pts, line, 1e-10));
    ASSERT_NE(ZuImpEntity3d::impEntity3d(line), nullptr);
    EXPECT_NEAR(line.direction().x, 1.0, 1e-15);
    const WyArray<ZuPoint3d> square = points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_TRUE(ZuUtil::getPlaneFromPoints(square, plane, 1e-10));
    ASSERT_NE(ZuImpEntity3d::impEntity3d(plane), nullptr);
    EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-15);
}

TEST(ZuUtilFits, EqualEigenvaluesKeepTheStatedAxis) {
    // The moment matrices below are diagonal, so the decomposition leaves the world axes as its
    // eigenvectors, in order; only the rule for equal eigenvalues picks the axis.
    // 2D square: both eigenvalues 4; a tie takes column 1, the y axis.
    const WyArray<ZuPoint2d> square = points2d({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    ZuLine2d line2d(ZuPoint2d(9, 9), ZuVector2d(1, 1));
    // The square's sides lie 1 from the fitted middle line, so tol 1.0 is met with equality. The
    // starting direction (1,1) matches neither axis and cannot be mistaken for the result.
    ASSERT_EQ(ZuUtil::getLineDefinedBy(square, line2d, 1.0), 1);
    EXPECT_NEAR(line2d.direction().x, 0.0, 1e-15);
    EXPECT_NEAR(std::fabs(line2d.direction().y), 1.0, 1e-15);
    EXPECT_NEAR(line2d.pointOnLine().x, 1.0, 1e-15);
    EXPECT_NEAR(line2d.pointOnLine().y, 1.0, 1e-15);

    // 3D cross in the XY plane: eigenvalues 2, 2, 0; the largest ties and index 0 wins.
    const WyArray<ZuPoint3d> cross = points3d({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(1, 1, 1));
    // The points on the y axis lie 1 from the expected line, well within tol 2.0, so the tolerance
    // test does not influence which axis is kept.
    ASSERT_EQ(ZuUtil::getLineDefinedBy(cross, line, 2.0), 1);
    expectSameAxis(line.direction(), ZuVector3d(1, 0, 0), 1e-15);

    // Two points on the Z axis: eigenvalues 0, 0, 2; the smallest ties and index 0 wins.
    const WyArray<ZuPoint3d> pole = points3d({{0, 0, 1}, {0, 0, -1}});
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 1, 1));
    // Many planes contain two points, so this fit accepts collinear input and the tie rule decides
    // the normal.
    ASSERT_EQ(ZuUtil::getPlaneDefinedBy(pole, plane, 2.0), 1);
    expectSameAxis(plane.normal(), ZuVector3d(1, 0, 0), 1e-15);
    expectNear(plane.pointOnPlane(), ZuPoint3d(0, 0, 0), 1e-15);
}

TEST(ZuUtilLineFit, The3dFitSetsItsLineBeforeTesting) {
    // The right-hand factor acts first: points are translated, then rotated about (1,-1,2).
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 3), ZuPoint3d(1, -1, 2)) *
                         ZuMatrix3d::translation(ZuVector3d(3, 0, 1));
    const WyArray<ZuPoint3d> pts =
        transformed(points3d({{0, 0, 0}, {1, 0, 0}, {2.5, 0, 0}, {4, 0, 0}}), m);
    const ZuVector3d axis = (m * ZuVector3d(1, 0, 0)).normal(ZuContext::gTol);
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts, line, 1e-10), 1);
    expectSameAxis(line.direction(), axis);
    // The base point is the centroid: (0 + 1 + 2.5 + 4) / 4 = 1.875 along the original x axis.
    expectNear(line.pointOnLine(), m * ZuPoint3d(1.875, 0, 0));
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_LT(distanceToLine(pts[i], line), 1e-12);

    // One point 1e-3 off: 0, but the line is already the fitted one through the centroid.
    WyArray<ZuPoint3d> outlier = pts;
    // With five points the centroid is at y = 2e-4, which leaves this point about 8e-4 from the
    // line. That lies between the two tolerances used below, 1e-4 and 1e-2.
    outlier.append(m * ZuPoint3d(2, 1e-3, 0));
    ZuLine3d other(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    EXPECT_EQ(ZuUtil::getLineDefinedBy(outlier, other, 1e-4), 0);
    expectNear(other.pointOnLine(), ZuUtil::centroidOf(outlier));
    // The outlier tilts the line by about 1.1e-5 radians, which lowers the cosine by about 6e-11.
    // The default eps of 1e-12 would reject that.
    expectSameAxis(other.direction(), axis, 1e-6);
    EXPECT_EQ(ZuUtil::getLineDefinedBy(outlier, other, 1e-2), 1);
}

TEST(ZuUtilLineFit, TheExtremePointLine) {
    const WyArray<ZuPoint3d> pts = points3d({{2, 2, 2}, {0, 0, 0}, {5, 5, 5}, {1, 1, 1}});
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    // The extents tie at 5 on the three axes, and the ends are (0,0,0) and (5,5,5). The base point
    // is the minimum end and the direction runs towards the maximum, so the sign is checked here
    // too.
    EXPECT_TRUE(ZuUtil::getLineFromPoints(pts, line, 1e-10));
    EXPECT_EQ(line.type(), Zu::kLine3d);
    expectNear(line.pointOnLine(), ZuPoint3d(0, 0, 0));
    const double r = 1.0 / std::sqrt(3.0);
    expectNear(line.direction(), ZuVector3d(r, r, r));

    WyArray<ZuPoint3d> bent = pts;
    // This point is 0.01 * sqrt(2/3), about 0.0082, from the diagonal, so it fails at 1e-3 and
    // passes at 1e-2.
    bent.append(ZuPoint3d(3, 3, 3.01));
    ZuLine3d kept(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    EXPECT_FALSE(ZuUtil::getLineFromPoints(bent, kept, 1e-3));
    expectNear(kept.pointOnLine(), ZuPoint3d(9, 9, 9));
    EXPECT_TRUE(ZuUtil::getLineFromPoints(bent, kept, 1e-2));

    // A refused copy leaves the caller's line as it was and reports it.
    zutest::forEachAllocationFailure([&] {
        ZuLine3d target(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
        // The refusal may hit the constructor of target itself. There is then no original line to
        // compare with, so the run ends here.
        if (!ZuImpEntity3d::impEntity3d(target))
            return;
        const bool ok = ZuUtil::getLineFromPoints(pts, target, 1e-10);
        expectNear(target.pointOnLine(), ok ? ZuPoint3d(0, 0, 0) : ZuPoint3d(9, 9, 9));
    });
}

TEST(ZuUtilPlaneFit, TheEigenvectorPlaneSetsItsPlaneBeforeTesting) {
    const ZuMatrix3d m = ZuMatrix3d::rotation(1.1, ZuVector3d(-1, 2, 0.5), ZuPoint3d(0, 3, 1));
    const WyArray<ZuPoint3d> pts =
        transformed(points3d({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {1, 3, 0}}), m);
    // A rotation keeps lengths, so this is already a unit vector, as expectSameAxis requires.
    const ZuVector3d normal = m * ZuVector3d(0, 0, 1);
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_EQ(ZuUtil::getPlaneDefinedBy(pts, plane, 1e-10), 1);
    expectNear(plane.pointOnPlane(), ZuUtil::centroidOf(pts));
    expectSameAxis(plane.normal(), normal);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_LT(distanceToPlane(pts[i], plane), 1e-12);

    WyArray<ZuPoint3d> outlier = pts;
    // The centroid rises by 0.01 / 5 = 0.002, leaving this point about 0.008 off the plane,
    // between the tolerances 1e-3 and 1e-1.
    outlier.append(m * ZuPoint3d(2, 1, 0.01));
    ZuPlane other(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_EQ(ZuUtil::getPlaneDefinedBy(outlier, other, 1e-3), 0);
    expectNear(other.pointOnPlane(), ZuUtil::centroidOf(outlier));
    EXPECT_EQ(ZuUtil::getPlaneDefinedBy(outlier, other, 1e-1), 1);

    // Weighted points p / w give the same plane.
    WyArray<ZuPoint3d> scaled;
    WyArray<double> weights;
    for (int i = 0; i < pts.length(); ++i) {
        // The weights run 0.5, 1.5, 2.5, 3.5. They are only divided out again and give no point
        // more pull, which is why the plain centroid of pts is expected below.
        const double w = 0.5 + i;
        scaled.append(pts[i] * w);
        weights.append(w);
    }
    ZuPlane weighted(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_EQ(ZuUtil::getPlaneDefinedByHomogeneous(scaled, weights, weighted, 1e-10), 1);
    expectNear(weighted.pointOnPlane(), ZuUtil::centroidOf(pts));
    expectSameAxis(weighted.normal(), normal);
    // Fewer weights than points, or a zero weight: no plane.
    weights.removeAt(weights.length() - 1);
    EXPECT_EQ(ZuUtil::getPlaneDefinedByHomogeneous(scaled, weights, weighted, 1e-10), 0);
    // Brings the count back to four, so this refusal is due to the zero weight and not to the
    // length.
    weights.append(0.0);
    EXPECT_EQ(ZuUtil::getPlaneDefinedByHomogeneous(scaled, weights, weighted, 1e-10), 0);
}

TEST(ZuUtilPlaneFit, TheThreePointPlaneUsesTheCentroidOfAllPoints) {
    // Five coplanar points, spread unevenly, in a tilted plane: the plane must hold them all.
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.8, ZuVector3d(1, 1, 0), ZuPoint3d(2, 0, 1));
    const WyArray<ZuPoint3d> pts =
        transformed(points3d({{0, 0, 0}, {10, 0, 0}, {9, 1, 0}, {8, 0.5, 0}, {3, 4, 0}}), m);
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_TRUE(ZuUtil::getPlaneFromPoints(pts, plane, 1e-9));
    EXPECT_EQ(plane.type(), Zu::kPlane);
    expectSameAxis(plane.normal(), m * ZuVector3d(0, 0, 1));
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_LT(distanceToPlane(pts[i], plane), 1e-12);
    expectNear(plane.pointOnPlane(), ZuUtil::centroidOf(pts));

    WyArray<ZuPoint3d> off = pts;
    // In the plane, (5,2) lies inside the triangle (0,0), (10,0), (3,4). A plane that splits the
    // 0.1 offset evenly still misses by 0.05, so no choice of three points could satisfy 1e-3.
    off.append(m * ZuPoint3d(5, 2, 0.1));
    ZuPlane kept(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_FALSE(ZuUtil::getPlaneFromPoints(off, kept, 1e-3));
    expectNear(kept.pointOnPlane(), ZuPoint3d(5, 5, 5));

    zutest::forEachAllocationFailure([&] {
        ZuPlane target(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
        if (!ZuImpEntity3d::impEntity3d(target))
            return;
        const bool ok = ZuUtil::getPlaneFromPoints(pts, target, 1e-9);
        // Only the failing runs are checked, for an unchanged plane; the geometry of a success is
        // covered above.
        if (!ok)
            expectNear(target.pointOnPlane(), ZuPoint3d(5, 5, 5));
    });
}

// The polygon normal and the extreme-point plane need three points that span an area, while the
// line fits need only a direction.
TEST(ZuUtilFits, CollinearPointsMakeLinesButNoPlaneNorPolygon) {
    const WyArray<ZuPoint3d> pts = points3d({{0, 0, 0}, {1, 2, 3}, {2, 4, 6}});
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    ZuLine2d line2d(ZuPoint2d(9, 9), ZuVector2d(0, 1));
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    ZuVector3d normal;
    EXPECT_EQ(ZuUtil::computePolygonNormal(pts, normal), 0);
    EXPECT_FALSE(ZuUtil::getPlaneFromPoints(pts, plane, 1e-10));
    EXPECT_TRUE(ZuUtil::getLineFromPoints(pts, line, 1e-10));
    EXPECT_EQ(ZuUtil::getLineDefinedBy(pts, line, 1e-10), 1);
    EXPECT_EQ(ZuUtil::getLineDefinedBy(points2d({{0, 0}, {1, 2}, {2, 4}}), line2d, 1e-10), 1);
    // Zero when the direction is parallel to (1,2), whatever its sign.
    EXPECT_NEAR(line2d.direction().x * 2 - line2d.direction().y, 0.0, 1e-12);
}

TEST(ZuUtilFits, EmptySingleAndBadSetsAreRefusedOrDefined) {
    const WyArray<ZuPoint3d> none;
    const WyArray<ZuPoint2d> none2d;
    const WyArray<ZuPoint3d> nan = points3d({{0, 0, 0}, {1, kNaN, 0}, {2, 0, 1}, {0, 1, 1}});
    const WyArray<ZuPoint2d> nan2d = points2d({{0, 0}, {kNaN, 1}, {2, 0}});
    ZuLine3d line(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1));
    ZuLine2d line2d(ZuPoint2d(9, 9), ZuVector2d(0, 1));
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    // No points and NaN points: refused, outputs untouched.
    for (int round = 0; round < 2; ++round) {
        // The first round uses the empty sets, the second the NaN sets. The wide tol of 1.0 keeps
        // distance from being the reason for refusing the empty sets.
        const WyArray<ZuPoint3d>& p = round ? nan : none;
        const WyArray<ZuPoint2d>& p2 = round ? nan2d : none2d;
        EXPECT_EQ(ZuUtil::getLineDefinedBy(p2, line2d, 1.0), 0);
        EXPECT_EQ(ZuUtil::getLineDefinedBy(p, line, 1.0), 0);
        EXPECT_FALSE(ZuUtil::getLineFromPoints(p, line, 1.0));
        EXPECT_EQ(ZuUtil::getPlaneDefinedBy(p, plane, 1.0), 0);
        EXPECT_FALSE(ZuUtil::getPlaneFromPoints(p, plane, 1.0));
        // In the first round points and weights both number zero, so comparing the two lengths
        // would not be enough to refuse the call.
        EXPECT_EQ(ZuUtil::getPlaneDefinedByHomogeneous(p, WyArray<double>(), plane, 1.0), 0);
        EXPECT_EQ(line2d.pointOnLine().x, 9.0);
        EXPECT_EQ(line.pointOnLine().x, 9.0);
        EXPECT_EQ(plane.pointOnPlane().x, 5.0);
    }
    // One point, or coincident points: a line and a plane through them; no extreme-point fit.
    const WyArray<ZuPoint3d> same = points3d({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    // The coordinate sums 3, 6 and 9 divide by 3 to exactly (1,2,3), so the distances are 0 and
    // meet a tolerance of 0.
    EXPECT_EQ(ZuUtil::getLineDefinedBy(same, line, 0.0), 1);
    expectNear(line.pointOnLine(), ZuPoint3d(1, 2, 3));
    // Coincident points prefer no direction, so the test asks only for one that is clearly not
    // zero.
    EXPECT_GT(line.direction().length(), 0.5);
    EXPECT_EQ(ZuUtil::getPlaneDefinedBy(same, plane, 0.0), 1);
    expectNear(plane.pointOnPlane(), ZuPoint3d(1, 2, 3));
    EXPECT_EQ(ZuUtil::getLineDefinedBy(points2d({{4, 5}}), line2d, 0.0), 1);
    EXPECT_NEAR(line2d.pointOnLine().x, 4.0, 1e-15);
    // An extreme-point fit needs two distinct ends to give it a direction, so it refuses the same
    // points that the eigenvector fits accept.
    EXPECT_FALSE(ZuUtil::getLineFromPoints(same, line, 0.0));
    EXPECT_FALSE(ZuUtil::getPlaneFromPoints(same, plane, 0.0));
    EXPECT_FALSE(ZuUtil::getLineFromPoints(points3d({{1, 2, 3}}), line, 0.0));
}
