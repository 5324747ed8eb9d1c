/*
 * Checks 2D matrices and per-axis scales against results worked out by hand, closed forms and
 * round trips. Points and vectors are pushed through the matrices, while scales are converted to
 * matrices and extracted from them again. A tolerance of 0.0 is used where the arithmetic is
 * exact, and small ones where trigonometry or division rounds. Several tests also fix which
 * outputs or entries a call must leave alone. Each test builds its own values, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuMatrix2d.h"
#include "ZuPoint2d.h"
#include "ZuScale2d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector2d.h"
#include "support/CountingHooks.h"
#include "value_test_util.h"

using zutest::kPi;
using zutest::matrix2;
using zutest::near;

TEST(Matrix2dTest, IdentityAndConstants) {
    constexpr ZuMatrix2d m;
    static_assert(sizeof(m) == 9 * sizeof(double), "nine doubles");
    EXPECT_TRUE(near(ZuMatrix2d::kIdentity, matrix2({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 0.0));
    EXPECT_TRUE(near(m, ZuMatrix2d::kIdentity, 0.0));
    // No entry starts at its identity value except the leading 1, so a reset that skipped any
    // other entry, row 2 included, would show.
    ZuMatrix2d a = matrix2({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_TRUE(near(a.setToIdentity(), ZuMatrix2d::kIdentity, 0.0));
    constexpr ZuScale2d s;
    static_assert(s.sx == 1.0 && s.sy == 1.0, "constexpr scale");
    EXPECT_EQ(ZuScale2d::kIdentity.sx, 1.0);
    EXPECT_EQ(ZuScale2d::kIdentity.sy, 1.0);
}

TEST(Matrix2dTest, ProductsInBothOrders) {
    const ZuMatrix2d a = matrix2({{1, 2, 3}, {0, 1, 4}, {0, 0, 1}});
    const ZuMatrix2d b = matrix2({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});
    // a x b by hand.
    const ZuMatrix2d ab = matrix2({{2, -1, 3}, {1, 0, 4}, {0, 0, 1}});
    // This is b * a. Here b is a quarter turn applied last, so it also turns the translation (3,
    // 4) into (-4, 3); in ab it acts first and (3, 4) stays.
    const ZuMatrix2d ba = matrix2({{0, -1, -4}, {1, 2, 3}, {0, 0, 1}});
    EXPECT_TRUE(near(a * b, ab, 0.0));
    ZuMatrix2d m = a;
    EXPECT_TRUE(near(m.postMultBy(b), ab, 0.0));
    m = a;
    EXPECT_TRUE(near(m *= b, ab, 0.0));
    m = a;
    EXPECT_TRUE(near(m.preMultBy(b), ba, 0.0));
    m = a;
    EXPECT_TRUE(near(m.setToProduct(m, m), a * a, 0.0)); // an operand may be the result
    // Here only the right operand is the result. Writing entries of m before all of its old ones
    // had been read would spoil the product.
    m = b;
    EXPECT_TRUE(near(m.setToProduct(a, m), ab, 0.0));
    EXPECT_TRUE(near(a.transpose(), matrix2({{1, 0, 0}, {2, 1, 0}, {3, 4, 1}}), 0.0));
    m = a;
    EXPECT_TRUE(near(m.transposeIt().transposeIt(), a, 0.0));
}

TEST(Matrix2dTest, FactoriesMapPointsAsTheirClosedForms) {
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), and adding the centre
    // back gives (1, 1).
    EXPECT_TRUE(near(ZuMatrix2d::rotation(kPi / 2, ZuPoint2d(1, 0)) * ZuPoint2d(2, 0),
                     ZuPoint2d(1, 1), 1e-15));
    // Mirroring in a point maps p to 2c - p, here 2 * 1 - 0 = 2 on both axes.
    EXPECT_TRUE(
        near(ZuMatrix2d::mirroring(ZuPoint2d(1, 1)) * ZuPoint2d(0, 0), ZuPoint2d(2, 2), 1e-15));
    // The centre stays fixed and offsets are doubled: 1 + 2 * (2 - 1) = 3 and 1 + 2 * (3 - 1) = 5.
    EXPECT_TRUE(
        near(ZuMatrix2d::scaling(2, ZuPoint2d(1, 1)) * ZuPoint2d(2, 3), ZuPoint2d(3, 5), 0.0));
    EXPECT_TRUE(
        near(ZuMatrix2d::translation(ZuVector2d(1, -2)) * ZuPoint2d(2, 3), ZuPoint2d(3, 1), 0.0));
    // A rotation about an arbitrary centre against c + R(p - c) by hand, for a few points.
    const double a = 0.7;
    const ZuPoint2d c(-3.5, 2.25);
    const ZuMatrix2d r = ZuMatrix2d::rotation(a, c);
    // The third point is the centre itself, which the rotation must leave in place.
    const ZuPoint2d pts[] = {{0, 0}, {10, -4}, {-3.5, 2.25}, {1e3, 1e3}};
    for (const ZuPoint2d& p : pts) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        const ZuPoint2d expected(c.x + dx * std::cos(a) - dy * std::sin(a),
                                 c.y + dx * std::sin(a) + dy * std::cos(a));
        EXPECT_TRUE(near(r * p, expected, 1e-12));
        ZuPoint2d q = p;
        EXPECT_TRUE(near(q.rotateBy(a, c), expected, 1e-12));
        EXPECT_NEAR((r * p).distanceTo(c), p.distanceTo(c), 1e-12);
    }
}

TEST(Matrix2dTest, AlignCoordSysCarriesOneFrameOntoTheOther) {
    const ZuPoint2d o1(1, 2), o2(-4, 0.5);
    // Neither pair of axes is perpendicular or of unit length, so a mapping that assumed
    // orthonormal frames would fail here.
    const ZuVector2d a1(2, 1), b1(-1, 3), a2(0, 1.5), b2(-2, 0.25);
    const ZuMatrix2d m = ZuMatrix2d::alignCoordSys(o1, a1, b1, o2, a2, b2);
    EXPECT_TRUE(near(m * o1, o2, 1e-14));
    EXPECT_TRUE(near(m * (o1 + a1), o2 + a2, 1e-14));
    // The frame coordinates (0.5, -2) must survive the move: the point has them relative to the
    // first frame before and relative to the second after.
    EXPECT_TRUE(near(m * (o1 + 0.5 * a1 - 2 * b1), o2 + 0.5 * a2 - 2 * b2, 1e-13));
    // Vectors take no translation, so a1 goes straight to a2 although the origins differ.
    EXPECT_TRUE(near(m * a1, a2, 1e-14));
    EXPECT_TRUE(near(m * b1, b2, 1e-14));
}

TEST(Matrix2dTest, InverseRoundTrips) {
    ZuMatrix2d shear = matrix2({{1, 0.75, -2}, {0.5, 1, 3}, {0, 0, 1}});
    ZuMatrix2d nonUniform = ZuScale2d(3, -0.25);
    nonUniform.setTranslation(ZuVector2d(7, -1));
    // The bottom row is not 0, 0, 1, so the inverse has to come from the full 3x3 matrix;
    // inverting the linear block and negating the translation is not enough.
    const ZuMatrix2d projective = matrix2({{2, 1, 0}, {0, 1, 1}, {0.5, 0.25, 1}});
    const ZuMatrix2d cases[] = {
        ZuMatrix2d::rotation(1.1, ZuPoint2d(-3, 4)),
        ZuMatrix2d::rotation(-2.9, ZuPoint2d(100, 250)),
        ZuMatrix2d::mirroring(ZuPoint2d(2.5, -1)),
        ZuMatrix2d::scaling(1e-3, ZuPoint2d(5, 5)),
        nonUniform,
        shear,
        ZuMatrix2d::alignCoordSys(ZuPoint2d(1, 2), ZuVector2d(2, 1), ZuVector2d(-1, 3),
                                  ZuPoint2d(-4, 0.5), ZuVector2d(0, 1.5), ZuVector2d(-2, 0.25)),
        projective,
    };
    for (const ZuMatrix2d& m : cases) {
        const ZuMatrix2d inv = m.inverse();
        EXPECT_TRUE(near(m * inv, ZuMatrix2d::kIdentity, 1e-12));
        EXPECT_TRUE(near(inv * m, ZuMatrix2d::kIdentity, 1e-12));
        ZuMatrix2d copy = m;
        EXPECT_TRUE(near(copy.invert(), inv, 0.0));
        const ZuPoint2d p(0.3, -8);
        // For the projective case the third coordinate of m * p is 0.5 * 0.3 + 0.25 * -8 + 1 =
        // -0.85. The round trip returns p only because the point product divides by it.
        EXPECT_TRUE(near(inv * (m * p), p, 1e-11));
    }
    EXPECT_TRUE(near(ZuMatrix2d::kIdentity.inverse(), ZuMatrix2d::kIdentity, 0.0));
    EXPECT_TRUE(ZuMatrix2d::rotation(0.4, ZuPoint2d(2, 3)).inverse() ==
                ZuMatrix2d::rotation(-0.4, ZuPoint2d(2, 3)));
}

TEST(Matrix2dTest, SingularInverseIsNonFiniteAndDetected) {
    const ZuTol tol;
    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0. Callers have to
    // ask isSingular themselves, since inverse() gives no other sign than non-finite entries.
    const ZuMatrix2d singular = matrix2({{1, 2, 0}, {2, 4, 0}, {0, 0, 1}});
    EXPECT_EQ(singular.isSingular(tol), 1);
    EXPECT_FALSE(zutest::allFinite(singular.inverse())); // the determinant is not tested
    const ZuMatrix2d zero = matrix2({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(zero.isSingular(tol), 1);
    EXPECT_FALSE(zutest::allFinite(zero.inverse()));
}

TEST(Matrix2dTest, DeterminantAndRowBasedScale) {
    ZuMatrix2d m = matrix2({{1, 0, 8}, {5, 1, 9}, {3, 3, 3}});
    EXPECT_EQ(m.det(), 1.0); // translation and row 2 play no part
    // The scale is the length of the first row: a caller scaling a length by it gets 1 here,
    // not the first column's length sqrt(26).
    EXPECT_EQ(m.scale(), 1.0);
    // Only the x factor reaches the first row, so the 3 on the y axis goes unseen.
    m = ZuScale2d(1, 3);
    EXPECT_EQ(m.scale(), 1.0);
    // The first row has length sqrt(9 + 16) = 5, while the determinant is 3 * 1 - 4 * 0 = 3;
    // neither can be derived from the other here.
    m = matrix2({{3, 4, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_EQ(m.scale(), 5.0);
    EXPECT_EQ(m.det(), 3.0);
}

TEST(Matrix2dTest, EqualityByColumnsIgnoringRowTwo) {
    const ZuMatrix2d a = matrix2({{1, 2, 3}, {4, 5, 6}, {0, 0, 1}});
    ZuMatrix2d b = a;
    // Equal matrices may therefore still map points differently, because row 2 takes part in the
    // point product.
    b(2, 0) = 9;
    b(2, 2) = -4;
    EXPECT_TRUE(a.isEqualTo(b, ZuTol()));
    EXPECT_TRUE(a == b);
    b(1, 2) = 6 + 2e-12;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Relative: each column scales by its own largest coordinate.
    ZuMatrix2d big = a, big2 = a;
    big(0, 2) = 1e6;
    big2(0, 2) = 1e6;
    // Against the 1e6 in the same column this difference is 5e-13, which the looser ZuTolA accepts
    // and ZuTol does not. The same 5e-7 in column 0 is about 1e-7 of that column's scale and fails
    // even ZuTolA.
    big2(1, 2) = 6 + 5e-7;
    EXPECT_TRUE(big.isEqualTo(big2, ZuTolA()));
    EXPECT_FALSE(big.isEqualTo(big2, ZuTol()));
    big2 = big;
    big2(1, 0) = 4 + 5e-7; // column 0 keeps the scale 5
    EXPECT_FALSE(big.isEqualTo(big2, ZuTolA()));
}

// One input of isConformal with all its expected outputs. The value -9 marks an output the call
// must not write: on failure only scale is set, and reflex is written for mirrors only.
struct ConformalCase {
    ZuMatrix2d m;
    int result;
    double scale, angle;
    int isMirror;
    ZuVector2d reflex;
};

TEST(Matrix2dTest, IsConformal) {
    const double s30 = std::sin(kPi / 6), c30 = std::cos(kPi / 6);
    // Both centres only add translation, which must not affect the scale 3 or the angle 0.5.
    const ZuMatrix2d rot3 =
        ZuMatrix2d::scaling(3, ZuPoint2d(4, 4)) * ZuMatrix2d::rotation(0.5, ZuPoint2d(1, 0));
    // Reflections in lines at 30 and 60 degrees: [[cos 2t, sin 2t], [sin 2t, -cos 2t]].
    const ZuMatrix2d mirror30 =
        matrix2({{0.5, 2 * s30 * c30, 1}, {2 * s30 * c30, -0.5, 2}, {0, 0, 1}});
    const ZuMatrix2d mirror60 =
        matrix2({{-0.5, 2 * s30 * c30, 0}, {2 * s30 * c30, 0.5, 0}, {0, 0, 1}});
    const ZuVector2d untouched(-9, -9);
    // The reported scale is the length of the first column, unlike scale(), which takes the first
    // row: the sheared entry {1, 0.5} over {0, 1} gives 1, not sqrt(1.25). For a mirror, reflex is
    // the direction of the line that stays fixed, so ZuScale2d(1, -1) gives the x axis {1, 0}, and
    // the angle is 0.
    const ConformalCase cases[] = {
        {ZuScale2d(2, 2), 1, 2, 0, 0, untouched},
        {ZuScale2d(1, -1), 1, 1, 0, 1, {1, 0}},
        {ZuScale2d(-1, 1), 1, 1, 0, 1, {0, 1}},
        {ZuScale2d(1, 2), 0, 1, -9, -9, untouched},
        {matrix2({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}), 0, 0, -9, -9, untouched},
        {rot3, 1, 3, 0.5, 0, untouched},
        {mirror30, 1, 1, 0, 1, {c30, s30}},
        {mirror60, 1, 1, 0, 1, {s30, c30}},
        {matrix2({{1, 0.5, 0}, {0, 1, 0}, {0, 0, 1}}), 0, 1, -9, -9, untouched},
        {ZuScale2d(1e-8, 1e-8), 0, 1e-8, -9, -9, untouched}, // below the fixed 1e-7 cut-off
    };
    for (const ConformalCase& c : cases) {
        // The outputs are seeded afresh for each case, so a value left by an earlier case cannot
        // pass for a result.
        double scale = -9, angle = -9;
        int isMirror = -9;
        ZuVector2d reflex = untouched;
        EXPECT_EQ(c.m.isConformal(scale, angle, isMirror, reflex), c.result);
        EXPECT_NEAR(scale, c.scale, 1e-15);
        EXPECT_NEAR(angle, c.angle, 1e-15);
        EXPECT_EQ(isMirror, c.isMirror);
        EXPECT_TRUE(near(reflex, c.reflex, 1e-15));
    }
}

TEST(Matrix2dTest, TranslationAndCoordSystem) {
    ZuMatrix2d m = matrix2({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Only the top two entries of the last column change; row 2 keeps 7, 8, 9. setCoordSystem
    // below, by contrast, also resets row 2 to 0, 0, 1.
    m.setTranslation(ZuVector2d(-1, -2));
    EXPECT_TRUE(near(m, matrix2({{1, 2, -1}, {4, 5, -2}, {7, 8, 9}}), 0.0));
    EXPECT_TRUE(near(m.translation(), ZuVector2d(-1, -2), 0.0));
    // The axes become columns 0 and 1 and the origin becomes column 2, and getCoordSystem reads
    // them back in that layout.
    m.setCoordSystem(ZuPoint2d(5, 6), ZuVector2d(1, 2), ZuVector2d(3, 4));
    EXPECT_TRUE(near(m, matrix2({{1, 3, 5}, {2, 4, 6}, {0, 0, 1}}), 0.0));
    ZuPoint2d o;
    ZuVector2d e0, e1;
    m.getCoordSystem(o, e0, e1);
    EXPECT_TRUE(near(o, ZuPoint2d(5, 6), 0.0));
    EXPECT_TRUE(near(e0, ZuVector2d(1, 2), 0.0));
    EXPECT_TRUE(near(e1, ZuVector2d(3, 4), 0.0));
    EXPECT_TRUE(near(m.setToTranslation(ZuVector2d(2, 2)),
                     matrix2({{1, 0, 2}, {0, 1, 2}, {0, 0, 1}}), 0.0));
}

TEST(Scale2dTest, ArithmeticAndConversions) {
    ZuScale2d a(2, 3);
    const ZuScale2d b(-1, 0.5);
    EXPECT_EQ(ZuScale2d(4).sy, 4.0);
    EXPECT_EQ(a[0], 2.0);
    a[1] = 5;
    EXPECT_EQ(a.sy, 5.0);
    a.set(2, 3);
    const ZuScale2d ab = a * b;
    EXPECT_EQ(ab.sx, -2.0);
    EXPECT_EQ(ab.sy, 1.5);
    ZuScale2d m;
    EXPECT_EQ(m.setToProduct(a, b).sy, 1.5);
    // The in-place operations overwrite m, so it is reloaded from a before each one.
    EXPECT_EQ((m = a).preMultBy(b).sx, -2.0);
    EXPECT_EQ((m = a).postMultBy(b).sx, -2.0);
    EXPECT_EQ((m = a) *= b, ab);
    EXPECT_EQ(a * 2.0, ZuScale2d(4, 6));
    EXPECT_EQ(2.0 * a, ZuScale2d(4, 6));
    EXPECT_EQ((m = a) *= 2.0, ZuScale2d(4, 6));
    EXPECT_EQ(m.setToProduct(a, 0.5), ZuScale2d(1, 1.5));
    EXPECT_EQ(a.inverse(), ZuScale2d(0.5, 1.0 / 3));
    EXPECT_EQ((m = a).invert(), ZuScale2d(0.5, 1.0 / 3));
    EXPECT_TRUE(std::isinf(ZuScale2d(0, 1).inverse().sx)); // zero factors are not tested

    EXPECT_TRUE(near(ZuMatrix2d(a), matrix2({{2, 0, 0}, {0, 3, 0}, {0, 0, 1}}), 0.0));
    // getMatrix writes the linear block only.
    ZuMatrix2d t = ZuMatrix2d::translation(ZuVector2d(5, 6));
    // A non-zero entry in row 2, together with the translation (5, 6), shows up any write outside
    // the linear block.
    t(2, 1) = 7;
    a.getMatrix(t);
    EXPECT_TRUE(near(t, matrix2({{2, 0, 5}, {0, 3, 6}, {0, 7, 1}}), 0.0));
}

// A matrix and the factors expected from it. Each matrix is a rotation times diag(scale), so the
// factors' sizes are its column lengths, and a negative determinant makes sx negative.
struct ExtractCase {
    ZuMatrix2d m;
    ZuScale2d scale;
};

TEST(Scale2dTest, ExtractAndRemoveScale) {
    const ExtractCase cases[] = {
        {ZuScale2d(-2, 3), {-2, 3}},
        {matrix2({{0, 2, 0}, {2, 0, 0}, {0, 0, 1}}), {-2, 2}}, // a mirror: the sign goes to sx
        {ZuMatrix2d::rotation(0.3, ZuPoint2d(1, 2)) * ZuMatrix2d(ZuScale2d(4, 0.5)), {4, 0.5}},
        {ZuMatrix2d::rotation(2.5, ZuPoint2d()) * ZuMatrix2d(ZuScale2d(-1.5, 2)), {-1.5, 2}},
    };
    for (const ExtractCase& c : cases) {
        ZuScale2d s;
        s.extractScale(c.m);
        EXPECT_NEAR(s.sx, c.scale.sx, 1e-15);
        EXPECT_NEAR(s.sy, c.scale.sy, 1e-15);
        // removeScale leaves a rotation, and the rotation times diag(s) is the matrix it had.
        ZuMatrix2d m = c.m;
        ZuScale2d r;
        // Unlike extractScale, this also changes its argument. For the mirror {0, 2} over {2, 0},
        // dividing the columns by -2 and 2 leaves {0, 1} over {-1, 0}, whose determinant is 1.
        r.removeScale(m);
        EXPECT_NEAR(r.sx, c.scale.sx, 1e-15);
        EXPECT_NEAR(r.sy, c.scale.sy, 1e-15);
        EXPECT_TRUE(near(m * ZuMatrix2d(r), c.m, 1e-15));
        EXPECT_NEAR(m.det(), 1.0, 1e-15);
        EXPECT_EQ(m.isUniScaledOrtho(ZuTol()), 1);
    }
    ZuMatrix2d m = ZuScale2d(-2, 3);
    ZuScale2d r;
    r.removeScale(m);
    // With no rotation in the input, dividing out both factors, sign included, must leave exactly
    // the identity.
    EXPECT_TRUE(near(m, ZuMatrix2d::kIdentity, 0.0));
}

TEST(Matrix2dTest, NothingAllocates) {
    // Constructed first so that all the operations below run while allocations are counted. Their
    // numeric results are not checked here.
    zutest::CountingHooks hooks;
    ZuMatrix2d m = ZuMatrix2d::rotation(0.4, ZuPoint2d(1, 2));
    m.postMultBy(ZuScale2d(2, 3)).invert();
    double s, a;
    int mir;
    ZuVector2d reflex;
    (void)m.isConformal(s, a, mir, reflex);
    ZuScale2d sc;
    sc.removeScale(m);
    (void)(m == ZuMatrix2d::kIdentity);
    EXPECT_EQ(hooks.allocations(), 0);
}
