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

void expectNear(const ZuVector3d& v, const ZuVector3d& w, double eps = 1e-12) {
    EXPECT_NEAR(v.x, w.x, eps);
    EXPECT_NEAR(v.y, w.y, eps);
    EXPECT_NEAR(v.z, w.z, eps);
}

} // namespace

TEST(ZuUtilSwitches, StartAtTheirDocumentedValues) {
    EXPECT_EQ(ZuUtil::gBreakFunc, &zuiDefaultBreakFunc);
    EXPECT_EQ(ZuUtil::gBreakFunc(), 0);
    EXPECT_EQ(ZuUtil::offsetMethod, 2);
    EXPECT_EQ(ZuUtil::exactOffset, 0);
}

TEST(ZuUtilMoments, CentroidAndMomentsMatchTheClosedForms) {
    // Moments about the centroid equal sum(p p^T) - n c c^T.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    WyArray<ZuPoint3d> pts;
    double sum[3] = {0, 0, 0}, raw[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const int n = 37;
    for (int i = 0; i < n; ++i) {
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
    const NmMatrix cov = zuiCovarianceMatrixOf(pts);
    ASSERT_EQ(cov.rowDim(), 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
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
    ZuUtil::getMomentsOfInertiaOf(points2d({{0, 0}, {1, 1}, {2, 2}}), m2);
    EXPECT_EQ(m2[0][1], 2.0);
}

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
        int lo, hi;
    };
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
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(sorted[0], 0.0, 1e-12);
    EXPECT_NEAR(sorted[1], 4.0, 1e-12);
    EXPECT_NEAR(sorted[2], 16.0, 1e-12);
    for (int k = 0; k < 3; ++k) {
        const NmVector col = axes.column(k);
        EXPECT_NEAR(col * col, 1.0, 1e-14);
    }
    // NaN coordinates fail the decomposition.
    EXPECT_EQ(zuiPrincipalAxesOf(points3d({{0, 0, 0}, {kNaN, 1, 0}}), c, axes, values), 0);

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
