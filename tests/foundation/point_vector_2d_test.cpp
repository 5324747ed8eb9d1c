#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Zu.h"
#include "ZuContext.h"
#include "ZuMatrix2d.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector2d.h"
#include "support/CountingHooks.h"
#include "value_test_util.h"

using zutest::kPi;
using zutest::near;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Point2dTest, ConstantsAreConstantData) {
    constexpr ZuPoint2d origin;
    constexpr ZuVector2d axis(1.0, 0.0);
    static_assert(origin.x == 0.0 && axis.x == 1.0, "constexpr construction");
    EXPECT_EQ(ZuPoint2d::kOrigin.x, 0.0);
    EXPECT_EQ(ZuPoint2d::kOrigin.y, 0.0);
    EXPECT_EQ(ZuVector2d::kIdentity.x, 0.0); // the zero vector, not a unit vector
    EXPECT_EQ(ZuVector2d::kIdentity.y, 0.0);
    EXPECT_EQ(ZuVector2d::kXAxis.x, 1.0);
    EXPECT_EQ(ZuVector2d::kXAxis.y, 0.0);
    EXPECT_EQ(ZuVector2d::kYAxis.x, 0.0);
    EXPECT_EQ(ZuVector2d::kYAxis.y, 1.0);
    EXPECT_EQ(sizeof(ZuPoint2d), 2 * sizeof(double));
    EXPECT_EQ(sizeof(ZuVector2d), 2 * sizeof(double));
}

TEST(Point2dTest, ArithmeticAndAccess) {
    ZuPoint2d p(1.0, 2.0);
    const ZuVector2d v(0.5, -4.0);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 2.0);
    p[1] = 3.0;
    EXPECT_EQ(p.y, 3.0);
    EXPECT_TRUE(near(p + v, ZuPoint2d(1.5, -1.0), 0.0));
    EXPECT_TRUE(near(p - v, ZuPoint2d(0.5, 7.0), 0.0));
    EXPECT_TRUE(near(p - ZuPoint2d(4.0, 4.0), ZuVector2d(-3.0, -1.0), 0.0));
    EXPECT_TRUE(near(p * 2.0, ZuPoint2d(2.0, 6.0), 0.0));
    EXPECT_TRUE(near(p / 4.0, ZuPoint2d(0.25, 0.75), 0.0));
    EXPECT_TRUE(near(p.asVector(), ZuVector2d(1.0, 3.0), 0.0));
    ZuPoint2d q;
    q.setToSum(p, v).set(q.x * 2.0, q.y);
    EXPECT_TRUE(near(q, ZuPoint2d(3.0, -1.0), 0.0));
    (q += v) -= ZuVector2d(1.0, 1.0);
    EXPECT_TRUE(near(q, ZuPoint2d(2.5, -6.0), 0.0));
    (q *= 2.0) /= 4.0;
    EXPECT_TRUE(near(q, ZuPoint2d(1.25, -3.0), 0.0));
    EXPECT_DOUBLE_EQ(ZuPoint2d(1, 1).distanceTo(ZuPoint2d(4, 5)), 5.0);
}

TEST(Vector2dTest, ArithmeticAndAccess) {
    ZuVector2d v(3.0, 4.0);
    const ZuVector2d w(-1.0, 2.0);
    v[0] = 6.0;
    EXPECT_EQ(v[0], 6.0);
    v[0] = 3.0;
    EXPECT_TRUE(near(v + w, ZuVector2d(2.0, 6.0), 0.0));
    EXPECT_TRUE(near(v - w, ZuVector2d(4.0, 2.0), 0.0));
    EXPECT_TRUE(near(-v, ZuVector2d(-3.0, -4.0), 0.0));
    EXPECT_TRUE(near(v * 2.0, 2.0 * v, 0.0));
    EXPECT_TRUE(near(v / 2.0, ZuVector2d(1.5, 2.0), 0.0));
    EXPECT_EQ(v.lengthSqrd(), 25.0);
    EXPECT_EQ(v.length(), 5.0);
    EXPECT_EQ(v.dotProduct(w), 5.0);
    EXPECT_TRUE(near(v.perpVector(), ZuVector2d(-4.0, 3.0), 0.0));
    ZuVector2d u;
    u.setToSum(v, w).negate();
    EXPECT_TRUE(near(u, ZuVector2d(-2.0, -6.0), 0.0));
    u.setToProduct(w, 3.0);
    EXPECT_TRUE(near(u, ZuVector2d(-3.0, 6.0), 0.0));
    ((u += v) -= w) *= 2.0;
    EXPECT_TRUE(near(u, ZuVector2d(2.0, 16.0), 0.0));
    u /= 2.0;
    EXPECT_TRUE(near(u, ZuVector2d(1.0, 8.0), 0.0));
}

TEST(Point2dTest, TransformByMatrix) {
    // A rotation by a quarter turn about (1, 0): (2, 0) goes to (1, 1).
    const ZuMatrix2d rot = ZuMatrix2d::rotation(kPi / 2, ZuPoint2d(1, 0));
    EXPECT_TRUE(near(rot * ZuPoint2d(2, 0), ZuPoint2d(1, 1), 1e-15));
    ZuPoint2d p(2, 0);
    p.transformBy(rot); // the input may be the object itself
    EXPECT_TRUE(near(p, ZuPoint2d(1, 1), 1e-15));

    // A bottom row other than (0, 0, 1) divides by the weight: (0, 0, 2) halves the result.
    ZuMatrix2d m = zutest::matrix2({{1, 0, 4}, {0, 1, 6}, {0, 0, 2}});
    EXPECT_TRUE(near(m * ZuPoint2d(2, 2), ZuPoint2d(3, 4), 0.0));
    // A projective row proper: w = x + 1.
    m = zutest::matrix2({{1, 0, 0}, {0, 1, 0}, {1, 0, 1}});
    EXPECT_TRUE(near(ZuPoint2d().setToProduct(m, ZuPoint2d(3, 8)), ZuPoint2d(0.75, 2), 0.0));

    // Vectors take the linear part only: translation and bottom row are ignored.
    m = zutest::matrix2({{2, 1, 100}, {0, 3, 100}, {7, 7, 7}});
    EXPECT_TRUE(near(m * ZuVector2d(1, 1), ZuVector2d(3, 3), 0.0));
    ZuVector2d v(1, 1);
    EXPECT_TRUE(near(v.transformBy(m), ZuVector2d(3, 3), 0.0));
}

TEST(Point2dTest, RotateScaleAboutAPoint) {
    ZuPoint2d p(3, 1);
    p.rotateBy(kPi / 2, ZuPoint2d(1, 1)); // counter-clockwise
    EXPECT_TRUE(near(p, ZuPoint2d(1, 3), 1e-15));
    p.scaleBy(3.0, ZuPoint2d(1, 2));
    EXPECT_TRUE(near(p, ZuPoint2d(1, 5), 1e-14));
    ZuVector2d v(1, 0);
    v.rotateBy(kPi / 6);
    EXPECT_TRUE(near(v, ZuVector2d(std::sqrt(3.0) / 2, 0.5), 1e-15));
}

struct MirrorCase {
    ZuVector2d v, axis, expected;
};

TEST(Vector2dTest, MirrorKeepsTheAxisUnnormalised) {
    // The axis is not normalised: a caller mirroring in (2, 0) gets the reflection scaled by 4.
    const MirrorCase cases[] = {
        {{1, 1}, {1, 0}, {1, -1}},
        {{1, 1}, {2, 0}, {4, -4}},
        {{3, 4}, {0, 1}, {-3, 4}},
        {{1, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}},
    };
    for (const MirrorCase& c : cases) {
        ZuVector2d v = c.v;
        EXPECT_TRUE(near(v.mirror(c.axis), c.expected, 1e-15));
    }
}

struct AngleCase {
    ZuVector2d v;
    double angle;
};

TEST(Vector2dTest, DirectionAngle) {
    const AngleCase cases[] = {
        {{0, 0}, 3 * kPi / 2},      // the zero vector
        {{0, 5}, kPi / 2},          // on the y axis
        {{1e-11, -3}, 3 * kPi / 2}, // within the cut-off of the y axis
        // The cut-off holds whatever y is: atan2 would give about 0.0997 here.
        {{1e-11, 1e-12}, kPi / 2},
        {{-1, 0}, kPi},
        {{1, -1}, 7 * kPi / 4},
        {{1, 0}, 0.0},
        {{1, 1}, kPi / 4},
        {{-1, 1}, 3 * kPi / 4},
        {{-1, -1}, 5 * kPi / 4},
        {{1e-10, -1}, 3 * kPi / 2},         // the cut-off includes its bound
        {{2e-10, 1}, std::atan(1 / 2e-10)}, // just outside the cut-off
    };
    for (const AngleCase& c : cases)
        EXPECT_DOUBLE_EQ(c.v.angle(), c.angle) << c.v.x << ", " << c.v.y;
}

struct AngleToCase {
    ZuVector2d a, b;
    double angle;
};

TEST(Vector2dTest, UnsignedAngleBetweenVectors) {
    const AngleToCase cases[] = {
        {{1, 0}, {-1, 0}, kPi},     {{1, 0}, {0, -2}, kPi / 2}, // unsigned
        {{0, 3}, {1, 0}, kPi / 2},  {{1, 1}, {1, 0}, kPi / 4},
        {{2, 0}, {1, -1}, kPi / 4}, {{0, 0}, {1, 0}, 0.0}, // a zero vector gives 0
        {{1, 0}, {0, 0}, 0.0},
    };
    for (const AngleToCase& c : cases) {
        EXPECT_DOUBLE_EQ(c.a.angleTo(c.b), c.angle);
        EXPECT_DOUBLE_EQ(c.b.angleTo(c.a), c.angle);
    }
}

TEST(Vector2dTest, NormaliseReportsZeroVectors) {
    const ZuTol tol;
    Zu::ErrorCondition err = Zu::kPointTooFar;
    ZuVector2d v(3, 4);
    v.normalize(tol, err);
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_TRUE(near(v, ZuVector2d(0.6, 0.8), 1e-16));

    ZuVector2d tiny(1e-13, 0);
    tiny.normalize(tol, err);
    EXPECT_EQ(err, Zu::kThisVectorZero);
    EXPECT_EQ(tiny.x, 1e-13); // left unchanged
    // The plain form leaves vectors no longer than the tolerance alone too.
    EXPECT_EQ(ZuVector2d(1e-12, 0).normal(tol).x, 1e-12);
    EXPECT_EQ(ZuVector2d(2e-12, 0).normal(tol).x, 1.0);
    ZuVector2d w(0, -7);
    EXPECT_TRUE(near(w.normalize(tol), ZuVector2d(0, -1), 0.0));
    EXPECT_EQ(ZuVector2d(1e-12, 0).isZeroLength(tol), 1);
    EXPECT_EQ(ZuVector2d(1.5e-12, 0).isZeroLength(tol), 0);
}

struct UnitCase {
    ZuVector2d v;
    int unit;
};

TEST(Vector2dTest, UnitLength) {
    const ZuTol tol;
    const UnitCase cases[] = {
        {{0.5, 0}, 0}, // not greater than 0.5
        {{1 + 1e-13, 0}, 1}, {{1, 0}, 1}, {{0.6, -0.8}, 1}, {{1 + 1e-11, 0}, 0},
        {{2, 0}, 0},         {{0, 0}, 0}, {{kNaN, 0}, 0},
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(c.v.isUnitLength(tol), c.unit) << c.v.x << ", " << c.v.y;
}

TEST(Vector2dTest, DirectionTestsIgnoreTheRelativeFlag) {
    // Equality scales with the coordinates; the direction tests compare unit vectors with the
    // tolerance itself, so the relative flag plays no part in them.
    ZuTolA rel;
    const ZuVector2d a(1e6, 0), b(1e6, 5e-7), c(1e6, 1e-3);
    EXPECT_TRUE(a.isEqualTo(b, rel)); // effective tolerance 1e-12 x 1e6
    EXPECT_FALSE(a.isEqualTo(b, ZuTol()));
    // The unit vectors of a and c differ by 1e-9: within a scaled tolerance, not within 1e-12.
    EXPECT_EQ(a.isParallelTo(c, rel), 0);
    EXPECT_EQ(a.isCodirectionalTo(c, rel), 0);
}

TEST(Vector2dTest, EqualityFollowsTheDefaultToleranceAtEachCall) {
    zutest::ContextGuard guard;
    const ZuVector2d a(1, 1), b(1, 1 + 1e-6);
    const ZuPoint2d p(1, 1), q(1, 1 + 1e-6);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(p == q);
    ZuContext::gTol.setEqualVector(1e-5);
    ZuContext::gTol.setEqualPoint(1e-5);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(p == q);
    EXPECT_FALSE(p != q);
}

TEST(Vector2dTest, ConvertsToATranslation) {
    const ZuMatrix2d m = ZuVector2d(5, -6);
    EXPECT_TRUE(near(m, zutest::matrix2({{1, 0, 5}, {0, 1, -6}, {0, 0, 1}}), 0.0));
    EXPECT_TRUE(near(m * ZuPoint2d(1, 1), ZuPoint2d(6, -5), 0.0));
}

TEST(Vector2dTest, NonFiniteInputGivesDefinedResults) {
    const ZuTol tol;
    const ZuVector2d nan(kNaN, 1), inf(kInf, 0);
    EXPECT_FALSE(nan.isEqualTo(nan, tol)); // NaN never passes the tolerance rule
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_EQ(nan.isZeroLength(tol), 0);
    EXPECT_TRUE(std::isnan(nan.angle()));
    EXPECT_EQ(nan.isParallelTo(ZuVector2d(1, 0), tol), 0);
    Zu::ErrorCondition err;
    ZuVector2d n = nan;
    n.normalize(tol, err); // the length is NaN: not greater than the tolerance
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_EQ(n.y, 1.0);
    EXPECT_TRUE(std::isnan(inf.angleTo(ZuVector2d(0, 1)))); // inf x 0 in the dot product
    EXPECT_DOUBLE_EQ(ZuVector2d(0, kInf).angle(), kPi / 2);
    // A zero projective weight divides by zero: infinite coordinates, no trap.
    const ZuMatrix2d m = zutest::matrix2({{1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    const ZuPoint2d p = m * ZuPoint2d(1, -1);
    EXPECT_TRUE(std::isinf(p.x) && p.x > 0);
    EXPECT_TRUE(std::isinf(p.y) && p.y < 0);
}

TEST(Point2dTest, NothingAllocates) {
    zutest::CountingHooks hooks;
    ZuPoint2d p(1, 2);
    ZuVector2d v(3, 4);
    Zu::ErrorCondition err;
    p.transformBy(ZuMatrix2d::rotation(0.3, ZuPoint2d(1, 1))).rotateBy(0.2, ZuPoint2d());
    v.normalize(ZuTol(), err).rotateBy(1.0).mirror(ZuVector2d(1, 0));
    (void)v.isParallelTo(ZuVector2d(1, 1), ZuTol(), err);
    (void)v.angle();
    (void)(p == ZuPoint2d::kOrigin);
    EXPECT_EQ(hooks.allocations(), 0);
}
