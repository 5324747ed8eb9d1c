#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuScale3d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "value_test_util.h"

using zutest::kPi;
using zutest::matrix3;
using zutest::near;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();

ZuMatrix3d withTranslation(ZuMatrix3d m, const ZuVector3d& t) {
    return m.setTranslation(t);
}

ZuTol tolWithPoint(double equalPoint) {
    ZuTol t;
    t.setEqualPoint(equalPoint);
    return t;
}

// Transforms as a host would: rigid motions about arbitrary axes and points, reflections,
// non-uniform scalings, shears, frame changes and a projective map.
struct Transforms {
    static const int kCount = 12;
    ZuMatrix3d m[kCount];
    Transforms() {
        m[0] = ZuMatrix3d::rotation(0.83, ZuVector3d(1, -2, 0.5), ZuPoint3d(3, 4, -5));
        m[1] = ZuMatrix3d::rotation(-2.9, ZuVector3d(-0.1, 0.2, 7), ZuPoint3d(-100, 250, 1e3));
        m[2] = ZuMatrix3d::rotation(kPi, ZuVector3d(0, 1, 1), ZuPoint3d(1, 1, 1)); // a line mirror
        m[3] = ZuMatrix3d::mirroring(ZuPoint3d(2.5, -1, 0.25));
        m[4] = withTranslation(ZuScale3d(3, -0.25, 1.5), ZuVector3d(7, -1, 2));
        m[5] = ZuMatrix3d::scaling(1e-3, ZuPoint3d(5, 5, 5));
        m[6] = matrix3({{1, 0.5, 0.2, -2}, {0, 1, 0.3, 3}, {0, 0, 1, 1}, {0, 0, 0, 1}}); // shear
        m[7] = ZuMatrix3d::alignCoordSys(
            ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0), ZuVector3d(-1, 2, 0), ZuVector3d(0, 0.5, 3),
            ZuPoint3d(-4, 0, 9), ZuVector3d(0, 0, 2), ZuVector3d(1, 0, 0), ZuVector3d(0, -1, 1));
        m[8] = ZuMatrix3d::worldToPlane(ZuVector3d(1, 2, -2));
        m[9] = matrix3({{1, 0, 0, 1}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0.1, 0.2, 0.3, 1}});
        m[10] = matrix3({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}});
        m[11] = ZuMatrix3d::rotation(1.0, ZuVector3d(0, 0, 1), ZuPoint3d()) *
                ZuMatrix3d(ZuScale3d(2, 0.5, 4)) *
                ZuMatrix3d::rotation(-0.4, ZuVector3d(1, 0, 0), ZuPoint3d(0, 3, 0));
    }
};
} // namespace

TEST(Matrix3dTest, IdentityAndConstants) {
    constexpr ZuMatrix3d m;
    static_assert(sizeof(m) == 16 * sizeof(double), "sixteen doubles");
    EXPECT_TRUE(near(m, ZuMatrix3d::kIdentity, 0.0));
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < 4; ++j)
            EXPECT_EQ(ZuMatrix3d::kIdentity(i, j), i == j ? 1.0 : 0.0);
    constexpr ZuScale3d s;
    static_assert(s.sz == 1.0, "constexpr scale");
    EXPECT_EQ(ZuScale3d::kIdentity.sx, 1.0);
    EXPECT_EQ(ZuScale3d::kIdentity.sz, 1.0);
}

TEST(Matrix3dTest, ProductsInBothOrders) {
    const ZuMatrix3d a = matrix3({{1, 2, 0, 1}, {0, 1, 0, 2}, {3, 0, 1, 0}, {0, 0, 0, 1}});
    const ZuMatrix3d b = matrix3({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 2, 1}, {0, 0, 0, 1}});
    const ZuMatrix3d ab = matrix3({{2, -1, 0, 1}, {1, 0, 0, 2}, {0, -3, 2, 1}, {0, 0, 0, 1}});
    const ZuMatrix3d ba = matrix3({{0, -1, 0, -2}, {1, 2, 0, 1}, {6, 0, 2, 1}, {0, 0, 0, 1}});
    EXPECT_TRUE(near(a * b, ab, 0.0));
    ZuMatrix3d m = a;
    EXPECT_TRUE(near(m.postMultBy(b), ab, 0.0));
    m = a;
    EXPECT_TRUE(near(m *= b, ab, 0.0));
    m = a;
    EXPECT_TRUE(near(m.preMultBy(b), ba, 0.0));
    m = a;
    EXPECT_TRUE(near(m.setToProduct(m, m), a * a, 0.0));
    m = b;
    EXPECT_TRUE(near(m.setToProduct(a, m), ab, 0.0));
    m = a;
    EXPECT_TRUE(near(m.transposeIt(),
                     matrix3({{1, 0, 3, 0}, {2, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 0, 1}}), 0.0));
    EXPECT_TRUE(near(a.transpose().transpose(), a, 0.0));
}

TEST(Matrix3dTest, InverseRoundTripsOnEveryPath) {
    const Transforms t;
    const ZuPoint3d p(0.3, -8, 2.5);
    for (int i = 0; i < Transforms::kCount; ++i) {
        SCOPED_TRACE(i);
        const ZuMatrix3d& m = t.m[i];
        // The general inverse (affine cofactors or elimination) and the adjugate.
        const ZuMatrix3d invs[] = {m.inverse(), m.inverse(tolWithPoint(1e-10)),
                                   m.inverse(tolWithPoint(1e-3))};
        for (const ZuMatrix3d& inv : invs) {
            EXPECT_TRUE(near(m * inv, ZuMatrix3d::kIdentity, 1e-12));
            EXPECT_TRUE(near(inv * m, ZuMatrix3d::kIdentity, 1e-12));
            EXPECT_TRUE(near(inv * (m * p), p, 1e-10));
            if (i != 9 && i != 10) { // projective maps do not act on vectors by their linear part
                EXPECT_TRUE(near(inv * (m * ZuVector3d(1, 2, 3)), ZuVector3d(1, 2, 3), 1e-10));
            }
        }
        ZuMatrix3d copy = m;
        EXPECT_TRUE(near(copy.invert(), m.inverse(), 0.0));
    }
}

TEST(Matrix3dTest, InverseEdgeCases) {
    // Affine: diag(2, 4, 8) with translation (1, 1, 1).
    ZuMatrix3d m = withTranslation(ZuScale3d(2, 4, 8), ZuVector3d(1, 1, 1));
    EXPECT_TRUE(near(m.inverse(),
                     withTranslation(ZuScale3d(0.5, 0.25, 0.125), ZuVector3d(-0.5, -0.25, -0.125)),
                     0.0));
    // Pivoting on the first column swaps rows 0 and 1.
    m = matrix3({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}});
    EXPECT_TRUE(
        near(m.inverse(), matrix3({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 1}}), 0.0));
    // Elimination leaves entries within the fixed 1e-10 alone: the exact inverse of this
    // projective matrix has -5e-11 at (1, 0), the eliminated one keeps 0 there.
    m = matrix3({{1, 0, 0, 0}, {5e-11, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 2}});
    EXPECT_EQ(m.inverse()(1, 0), 0.0);
    EXPECT_NEAR(m.inverse(tolWithPoint(1e-10))(1, 0), -5e-11, 1e-25);
    EXPECT_EQ(m.inverse()(3, 2), -0.5);
    // m33 = 1 + 2e-10 leaves the affine path: the result's m33 is not forced to 1.
    m = ZuScale3d(2, 2, 2);
    m(3, 3) = 1 + 2e-10;
    ZuMatrix3d inv = m.inverse();
    EXPECT_NE(inv(3, 3), 1.0);
    EXPECT_NEAR(inv(3, 3), 1 / (1 + 2e-10), 1e-16);
    m(3, 3) = 1 + 5e-11; // within the affine test: row 3 of the result is exactly the identity's
    EXPECT_EQ(m.inverse()(3, 3), 1.0);
}

TEST(Matrix3dTest, NearlySingularAffineMatrixInvertsToTheIdentity) {
    // A caller that tests nothing gets the identity back for a degenerate affine map.
    ZuMatrix3d zero = ZuMatrix3d::translation(ZuVector3d(1, 2, 3));
    for (unsigned int i = 0; i < 3; ++i)
        zero(i, i) = 0;
    EXPECT_TRUE(near(zero.inverse(), ZuMatrix3d::kIdentity, 0.0));
    // The cut-off is absolute: a valid scaling by 1e-7 (det 1e-21) inverts to the identity too,
    // while the adjugate form of a small tolerance inverts it.
    const ZuMatrix3d tiny = ZuMatrix3d::scaling(1e-7, ZuPoint3d());
    EXPECT_TRUE(near(tiny.inverse(), ZuMatrix3d::kIdentity, 0.0));
    EXPECT_TRUE(near(tiny.inverse(tolWithPoint(1e-9)), ZuMatrix3d::kIdentity, 0.0));
    EXPECT_NEAR(tiny.inverse(tolWithPoint(1e-10))(0, 0), 1e7, 1e-6);
    // Just above the cut-off (det 8e-18) the inverse is the true one.
    EXPECT_NEAR(ZuMatrix3d::scaling(2e-6, ZuPoint3d()).inverse()(2, 2), 5e5, 1e-9);
}

TEST(Matrix3dTest, SingularMatricesGiveDefinedResults) {
    // Elimination of a singular projective matrix: no pivot test, non-finite entries.
    const ZuMatrix3d proj = matrix3({{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 2}});
    EXPECT_FALSE(zutest::allFinite(proj.inverse()));
    EXPECT_EQ(proj.isSingular(ZuTol()), 1);
    // The adjugate divides by a zero determinant.
    const ZuMatrix3d flat = ZuScale3d(1, 1, 0);
    EXPECT_FALSE(zutest::allFinite(flat.inverse(tolWithPoint(1e-10))));
    // NaN entries flow through every path without a trap.
    ZuMatrix3d nan;
    nan(0, 1) = kNaN;
    EXPECT_FALSE(zutest::allFinite(nan.inverse()));
    nan(3, 0) = 1;
    EXPECT_FALSE(zutest::allFinite(nan.inverse()));
    EXPECT_FALSE(zutest::allFinite(nan.inverse(ZuTol())));
    EXPECT_TRUE(std::isnan(nan.det()));
}

TEST(Matrix3dTest, CoplanarColumnsPassTheSingularTestWithAZeroDeterminant) {
    // The columns are pairwise non-parallel, so the test lets the matrix through although it
    // maps space onto a plane.
    const ZuMatrix3d m = matrix3({{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(m.isSingular(ZuTol()), 0);
    EXPECT_EQ(m.det(), 0.0);
}

TEST(Matrix3dTest, DeterminantScaleAndNormOfTheLinearPart) {
    ZuMatrix3d m = withTranslation(ZuScale3d(1, 3, 2), ZuVector3d(100, 200, 300));
    m(3, 0) = 50;
    EXPECT_EQ(m.det(), 6.0);
    EXPECT_EQ(m.scale(), 3.0);
    EXPECT_EQ(m.norm(), 3.0);
    m(0, 1) = -7;
    EXPECT_EQ(m.norm(), 7.0);
    EXPECT_EQ(m.scale(), std::sqrt(58.0));
    EXPECT_NEAR(ZuMatrix3d::rotation(0.3, ZuVector3d(1, 2, 3), ZuPoint3d()).det(), 1.0, 1e-15);
    EXPECT_NEAR(ZuMatrix3d::mirroring(ZuPoint3d(1, 1, 1)).det(), -1.0, 0.0);
}

TEST(Matrix3dTest, EqualityByColumnsIgnoringRowThree) {
    const ZuMatrix3d a = ZuMatrix3d::rotation(0.5, ZuVector3d(0, 1, 0), ZuPoint3d(1, 2, 3));
    ZuMatrix3d b = a;
    b(3, 0) = 4;
    b(3, 3) = 0.5;
    EXPECT_TRUE(a == b);
    b(2, 3) += 2e-12;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    ZuMatrix3d big = ZuMatrix3d::translation(ZuVector3d(1e6, 0, 0));
    ZuMatrix3d big2 = ZuMatrix3d::translation(ZuVector3d(1e6, 5e-7, 0));
    EXPECT_TRUE(big.isEqualTo(big2, ZuTolA())); // scale 1e6 from the translation column
    EXPECT_FALSE(big.isEqualTo(big2, ZuTol()));
    big2 = big;
    big2(1, 0) = 5e-7; // column 0 keeps the scale 1
    EXPECT_FALSE(big.isEqualTo(big2, ZuTolA()));
}

TEST(Matrix3dTest, TranslationAndCoordSystem) {
    ZuMatrix3d m = matrix3({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    m.setTranslation(ZuVector3d(-1, -2, -3));
    EXPECT_TRUE(
        near(m, matrix3({{1, 2, 3, -1}, {5, 6, 7, -2}, {9, 10, 11, -3}, {13, 14, 15, 16}}), 0.0));
    EXPECT_TRUE(near(m.translation(), ZuVector3d(-1, -2, -3), 0.0));
    m.setCoordSystem(ZuPoint3d(7, 8, 9), ZuVector3d(1, 2, 3), ZuVector3d(4, 5, 6),
                     ZuVector3d(-1, 0, 1));
    EXPECT_TRUE(near(m, matrix3({{1, 4, -1, 7}, {2, 5, 0, 8}, {3, 6, 1, 9}, {0, 0, 0, 1}}), 0.0));
    ZuPoint3d o;
    ZuVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    EXPECT_TRUE(near(o, ZuPoint3d(7, 8, 9), 0.0));
    EXPECT_TRUE(near(x, ZuVector3d(1, 2, 3), 0.0));
    EXPECT_TRUE(near(y, ZuVector3d(4, 5, 6), 0.0));
    EXPECT_TRUE(near(z, ZuVector3d(-1, 0, 1), 0.0));
    EXPECT_TRUE(near(m.setToTranslation(ZuVector3d(1, 2, 3)),
                     matrix3({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}), 0.0));
}

TEST(Matrix3dTest, FactoriesMapPointsAsTheirClosedForms) {
    EXPECT_TRUE(near(ZuMatrix3d::rotation(kPi / 2, ZuVector3d(0, 0, 1), ZuPoint3d(1, 0, 0)) *
                         ZuPoint3d(2, 0, 0),
                     ZuPoint3d(1, 1, 0), 1e-15));
    const ZuPoint3d c(1, -2, 3);
    const ZuPoint3d p(4, 0.5, -1);
    EXPECT_TRUE(near(ZuMatrix3d::mirroring(c) * p, ZuPoint3d(-2, -4.5, 7), 0.0));
    EXPECT_TRUE(near(ZuMatrix3d::scaling(2, c) * p, ZuPoint3d(7, 3, -5), 0.0));
    // A half turn about a line is the mirror in it: the foot of p on the line is the midpoint.
    const ZuVector3d d(0, 1, 1);
    const ZuPoint3d q = ZuMatrix3d::rotation(kPi, d, c) * p;
    const ZuVector3d u = d / d.length();
    const ZuPoint3d foot = c + u * ((p - c).dotProduct(u));
    EXPECT_TRUE(near(q, foot + (foot - p), 1e-14));
    // alignCoordSys carries the first frame onto the second.
    const ZuPoint3d o1(1, 2, 3), o2(-4, 0, 9);
    const ZuVector3d x1(1, 1, 0), y1(-1, 2, 0), z1(0, 0.5, 3);
    const ZuVector3d x2(0, 0, 2), y2(1, 0, 0), z2(0, -1, 1);
    const ZuMatrix3d a = ZuMatrix3d::alignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
    EXPECT_TRUE(near(a * o1, o2, 1e-14));
    EXPECT_TRUE(near(a * (o1 + 2 * x1 - y1 + 0.5 * z1), o2 + 2 * x2 - y2 + 0.5 * z2, 1e-13));
    EXPECT_TRUE(near(a * z1, z2, 1e-14));
}

TEST(Matrix3dTest, PlaneFramesByNormal) {
    // Within equalVector of +Z the frame is the world's.
    EXPECT_TRUE(near(ZuMatrix3d::worldToPlane(ZuVector3d(0, 0, 5)), ZuMatrix3d::kIdentity, 0.0));
    EXPECT_TRUE(
        near(ZuMatrix3d::planeToWorld(ZuVector3d(1e-13, 0, 1)), ZuMatrix3d::kIdentity, 0.0));
    // -Z goes the general way: the frame's X is (-1, 0, 0) and its Y, N x X, is (0, 1, 0).
    EXPECT_TRUE(near(ZuMatrix3d::worldToPlane(ZuVector3d(0, 0, -1)),
                     matrix3({{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), 0.0));
    const ZuVector3d normals[] = {{1, 2, -2}, {0, 0, -3}, {1, 0, 0}, {0.01, 0.001, 1}};
    for (const ZuVector3d& n : normals) {
        const ZuMatrix3d w = ZuMatrix3d::worldToPlane(n);
        const ZuMatrix3d p = ZuMatrix3d::planeToWorld(n);
        EXPECT_TRUE(near(w * p, ZuMatrix3d::kIdentity, 1e-15));
        EXPECT_TRUE(near(w * n, ZuVector3d(0, 0, n.length()), 1e-15)); // the normal becomes z
        EXPECT_NEAR(w.det(), 1.0, 1e-15);                              // a right-handed frame
        EXPECT_EQ(w.isUniScaledOrtho(ZuTol()), 1);
        EXPECT_TRUE(near(p * ZuVector3d(1, 0, 0), n.perpVector(), 1e-15)); // X from the hook
        EXPECT_TRUE(near(w.translation(), ZuVector3d(), 0.0));
    }
}

TEST(Matrix3dTest, ConvertToLocalMapsPlaneCoordinates) {
    const Transforms t;
    const int affine[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    struct Plane {
        ZuVector3d normal;
        double elev;
    };
    const Plane planes[] = {{{0, 0, 1}, 0}, {{0, 0, 1}, 2.5}, {ZuVector3d(1, 2, 2) / 3, -4}};
    const double uv[][2] = {{0, 0}, {1, 0}, {0, 1}, {-3.5, 2.25}};
    for (int i : affine)
        for (const Plane& pl : planes) {
            SCOPED_TRACE(testing::Message() << "transform " << i << ", elev " << pl.elev);
            const ZuMatrix3d& m = t.m[i];
            ZuVector3d normal = pl.normal;
            double elev = pl.elev;
            const ZuMatrix2d local = m.convertToLocal(normal, elev);
            EXPECT_NEAR(normal.length(), 1.0, 1e-15);
            const ZuVector3d x = pl.normal.perpVector(), y = pl.normal.crossProduct(x);
            const ZuVector3d x2 = normal.perpVector(), y2 = normal.crossProduct(x2);
            for (const double* c : uv) {
                // The point with plane coordinates (u, v), its image, and the image's plane
                // coordinates in the new frame.
                const ZuPoint3d p = ZuPoint3d::kOrigin + pl.elev * pl.normal + c[0] * x + c[1] * y;
                const ZuPoint3d q = m * p;
                EXPECT_NEAR(normal.dotProduct(q.asVector()), elev, 1e-11); // on the new plane
                const ZuPoint2d mapped = local * ZuPoint2d(c[0], c[1]);
                EXPECT_TRUE(near(
                    mapped, ZuPoint2d(x2.dotProduct(q.asVector()), y2.dotProduct(q.asVector())),
                    1e-11));
            }
            // The new normal is on the side of the image of the old one.
            EXPECT_GT(normal.dotProduct(m * pl.normal), 0.0);
        }
}

TEST(Scale3dTest, ArithmeticAndConversions) {
    ZuScale3d a(2, 3, 4);
    const ZuScale3d b(-1, 0.5, 2);
    EXPECT_EQ(ZuScale3d(4).sz, 4.0);
    EXPECT_EQ(a[2], 4.0);
    a[2] = 5;
    EXPECT_EQ(a.sz, 5.0);
    a.set(2, 3, 4);
    EXPECT_EQ(a * b, ZuScale3d(-2, 1.5, 8));
    ZuScale3d m;
    EXPECT_EQ(m.setToProduct(a, b), ZuScale3d(-2, 1.5, 8));
    EXPECT_EQ((m = a).preMultBy(b), ZuScale3d(-2, 1.5, 8));
    EXPECT_EQ((m = a).postMultBy(b), ZuScale3d(-2, 1.5, 8));
    EXPECT_EQ((m = a) *= b, ZuScale3d(-2, 1.5, 8));
    EXPECT_EQ(2.0 * a, a * 2.0);
    EXPECT_EQ((m = a) *= 0.5, ZuScale3d(1, 1.5, 2));
    EXPECT_EQ(m.setToProduct(a, 2.0), ZuScale3d(4, 6, 8));
    EXPECT_EQ(a.inverse(), ZuScale3d(0.5, 1.0 / 3, 0.25));
    EXPECT_EQ((m = a).invert(), ZuScale3d(0.5, 1.0 / 3, 0.25));
    EXPECT_TRUE(std::isinf(ZuScale3d(1, 1, 0).inverse().sz));
    EXPECT_TRUE(near(ZuMatrix3d(a),
                     matrix3({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}), 0.0));
    ZuMatrix3d t = matrix3({{9, 9, 9, 5}, {9, 9, 9, 6}, {9, 9, 9, 7}, {1, 2, 3, 4}});
    a.getMatrix(t); // the linear block only
    EXPECT_TRUE(near(t, matrix3({{2, 0, 0, 5}, {0, 3, 0, 6}, {0, 0, 4, 7}, {1, 2, 3, 4}}), 0.0));
}

struct Extract3dCase {
    ZuMatrix3d m;
    ZuScale3d scale;
};

TEST(Scale3dTest, ExtractAndRemoveScale) {
    const ZuMatrix3d r = ZuMatrix3d::rotation(0.9, ZuVector3d(1, -1, 2), ZuPoint3d(1, 2, 3));
    const Extract3dCase cases[] = {
        {ZuScale3d(2, 3, -4), {2, 3, -4}},
        {ZuScale3d(-2, 3, 4), {2, 3, -4}}, // the sign of a mirror goes to sz
        {r * ZuMatrix3d(ZuScale3d(4, 0.5, 2)), {4, 0.5, 2}},
        {r * ZuMatrix3d(ZuScale3d(1.5, -2, 3)), {1.5, 2, -3}},
    };
    for (const Extract3dCase& c : cases) {
        ZuScale3d s;
        s.extractScale(c.m);
        EXPECT_NEAR(s.sx, c.scale.sx, 1e-15);
        EXPECT_NEAR(s.sy, c.scale.sy, 1e-15);
        EXPECT_NEAR(s.sz, c.scale.sz, 1e-15);
        ZuMatrix3d m = c.m;
        ZuScale3d removed;
        removed.removeScale(m);
        EXPECT_TRUE(near(ZuMatrix3d(removed), ZuMatrix3d(s), 1e-15));
        EXPECT_TRUE(near(m * ZuMatrix3d(removed), c.m, 1e-15));
        EXPECT_NEAR(m.det(), 1.0, 1e-15);
        EXPECT_EQ(m.isUniScaledOrtho(ZuTol()), 1);
    }
}

TEST(Matrix3dTest, NothingAllocates) {
    zutest::CountingHooks hooks;
    const Transforms t;
    ZuMatrix3d m = t.m[0] * t.m[9];
    m.invert();
    (void)m.inverse(ZuTol());
    ZuVector3d n(0, 0, 1);
    double elev = 1;
    (void)t.m[1].convertToLocal(n, elev);
    (void)ZuMatrix3d::worldToPlane(ZuVector3d(1, 1, 1));
    ZuScale3d s;
    s.removeScale(m);
    (void)(m == ZuMatrix3d::kIdentity);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(Matrix3dTest, InverseThroughTheLURoutines) {
    const Transforms t;
    for (int i = 0; i < Transforms::kCount; ++i) {
        SCOPED_TRACE(i);
        ZuMatrix3d inv;
        ASSERT_EQ(t.m[i].inverse(inv, 1e-12), 1);
        EXPECT_TRUE(near(t.m[i] * inv, ZuMatrix3d::kIdentity, 1e-12));
        EXPECT_TRUE(near(inv, t.m[i].inverse(), 1e-11 * t.m[i].inverse().norm()));
    }
    // An upper triangular matrix serves as its own factors.
    const ZuMatrix3d upper = matrix3({{2, 1, 0, 3}, {0, 4, 1, 0}, {0, 0, 0.5, 1}, {0, 0, 0, 1}});
    ZuMatrix3d inv;
    ASSERT_EQ(upper.inverse(inv, 1e-12), 1);
    EXPECT_TRUE(near(inv * upper, ZuMatrix3d::kIdentity, 1e-15));
    // The result may be the matrix itself.
    ZuMatrix3d self = t.m[9];
    ASSERT_EQ(self.inverse(self, 1e-12), 1);
    EXPECT_TRUE(near(self * t.m[9], ZuMatrix3d::kIdentity, 1e-12));
}

TEST(Matrix3dTest, FailedLUInverseLeavesTheResultUntouched) {
    const ZuMatrix3d previous = ZuMatrix3d::translation(ZuVector3d(1, 2, 3));
    ZuMatrix3d zeroRow = ZuMatrix3d::kIdentity;
    zeroRow(2, 2) = 0;
    ZuMatrix3d nan = ZuMatrix3d::rotation(0.3, ZuVector3d(1, 0, 0), ZuPoint3d());
    nan(1, 2) = kNaN;
    const ZuMatrix3d failing[] = {
        zeroRow,
        matrix3({{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), // singular
        ZuMatrix3d::scaling(1e-3, ZuPoint3d()),                            // pivots below tol
        nan,
    };
    for (const ZuMatrix3d& m : failing) {
        ZuMatrix3d result = previous;
        EXPECT_EQ(m.inverse(result, 1e-2), 0);
        EXPECT_TRUE(near(result, previous, 0.0));
    }
}

TEST(Matrix3dTest, LUInverseSurvivesEveryRefusedAllocation) {
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.9, ZuVector3d(1, 2, 3), ZuPoint3d(4, 5, 6));
    const ZuMatrix3d previous = ZuMatrix3d::translation(ZuVector3d(7, 8, 9));
    long succeeded = 0;
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuMatrix3d result = previous;
        if (m.inverse(result, 1e-12) == 1) {
            ++succeeded;
            EXPECT_TRUE(near(result * m, ZuMatrix3d::kIdentity, 1e-12));
        } else {
            EXPECT_TRUE(near(result, previous, 0.0)); // untouched when a block was refused
        }
    });
    EXPECT_GT(refused, 0);
    EXPECT_EQ(succeeded, 1); // only the run that refused nothing succeeds
    // Only this form allocates, and it gives everything back.
    zutest::CountingHooks hooks;
    ZuMatrix3d result;
    ASSERT_EQ(m.inverse(result, 1e-12), 1);
    EXPECT_GT(hooks.allocations(), 0);
    EXPECT_EQ(hooks.live(), 0);
}
