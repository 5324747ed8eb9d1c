#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuMatrix3d.h"
#include "ZuQuaternion.h"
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

testing::AssertionResult near(const ZuQuaternion& a, const ZuQuaternion& b, double eps) {
    const double u[4] = {a.w, a.x, a.y, a.z}, v[4] = {b.w, b.x, b.y, b.z};
    return zutest::nearTuple(u, v, 4, eps);
}

// q and -q are the same rotation.
testing::AssertionResult sameRotation(const ZuQuaternion& a, const ZuQuaternion& b, double eps) {
    if (near(a, b, eps) || near(a, -b, eps))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.w << ", "
           << b.x << ", " << b.y << ", " << b.z << ")";
}
} // namespace

TEST(QuaternionTest, ConstructionAndAccess) {
    constexpr ZuQuaternion id;
    static_assert(id.w == 1.0 && id.x == 0.0, "constexpr identity");
    EXPECT_TRUE(near(ZuQuaternion::kIdentity, ZuQuaternion(1, 0, 0, 0), 0.0));
    // Four arbitrary numbers are stored unchanged, not renormalised.
    ZuQuaternion q(2, -3, 4, 5);
    EXPECT_EQ(q[0], 2.0);
    EXPECT_EQ(q[1], -3.0);
    EXPECT_EQ(q[2], 4.0);
    EXPECT_EQ(q[3], 5.0);
    double w, x, y, z;
    q.getValues(w, x, y, z);
    EXPECT_EQ(w + x + y + z, 8.0);
    EXPECT_TRUE(near(q.conjugate(), ZuQuaternion(2, 3, -4, -5), 0.0));
    EXPECT_TRUE(near(-q, ZuQuaternion(-2, 3, -4, -5), 0.0));
    EXPECT_TRUE(near(ZuQuaternion(q).negate(), -q, 0.0));
    EXPECT_TRUE(near(ZuQuaternion(q).conjugateIt(), q.conjugate(), 0.0));

    const ZuQuaternion a(kPi / 3, ZuVector3d(0, 0, 7)); // the axis is normalised
    EXPECT_TRUE(near(a, ZuQuaternion(std::cos(kPi / 6), 0, 0, std::sin(kPi / 6)), 1e-16));
    // A zero axis is used unchanged.
    EXPECT_TRUE(near(ZuQuaternion(1.0, ZuVector3d()), ZuQuaternion(std::cos(0.5), 0, 0, 0), 0.0));
}

TEST(QuaternionTest, HamiltonProduct) {
    const ZuQuaternion i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    EXPECT_TRUE(near(i * j, k, 0.0));
    EXPECT_TRUE(near(j * i, -k, 0.0));
    EXPECT_TRUE(near(j * k, i, 0.0));
    EXPECT_TRUE(near(i * i, ZuQuaternion(-1, 0, 0, 0), 0.0));
    const ZuQuaternion p(0.4, ZuVector3d(1, 2, 3)), q(-1.3, ZuVector3d(0, -1, 0.5));
    // Composition: the matrix of p x q is the product of the matrices.
    EXPECT_TRUE(near(ZuMatrix3d(p * q), ZuMatrix3d(p) * ZuMatrix3d(q), 1e-15));
    // Angles about one axis add up.
    EXPECT_TRUE(
        near(ZuQuaternion(0.3, ZuVector3d(1, 1, 0)) * ZuQuaternion(0.5, ZuVector3d(1, 1, 0)),
             ZuQuaternion(0.8, ZuVector3d(1, 1, 0)), 1e-15));
    ZuQuaternion r = p;
    EXPECT_TRUE(near(r.setToProduct(r, r), p * p, 0.0)); // an operand may be the result
    r = p;
    EXPECT_TRUE(near(r.postMultBy(q), p * q, 0.0));
    r = p;
    EXPECT_TRUE(near(r *= q, p * q, 0.0));
    r = p;
    EXPECT_TRUE(near(r.preMultBy(q), q * p, 0.0));
    EXPECT_TRUE(near(p.conjugate() * p, ZuQuaternion::kIdentity, 1e-16));
    EXPECT_TRUE(near(ZuMatrix3d(-p), ZuMatrix3d(p), 0.0)); // the same rotation
}

TEST(QuaternionTest, EqualityUsesEqualPointWithoutTheRelativeFlag) {
    EXPECT_EQ(ZuQuaternion(1, 0, 0, 0) == ZuQuaternion(-1, 0, 0, 0), 0);
    EXPECT_EQ(ZuQuaternion(1, 0, 0, 0) != ZuQuaternion(-1, 0, 0, 0), 1);
    EXPECT_EQ(ZuQuaternion(1, 0, 0, 0) == ZuQuaternion(1, 5e-11, 0, -5e-11), 1);
    EXPECT_EQ(ZuQuaternion(1, 0, 0, 0) == ZuQuaternion(1, 1e-10, 0, 1e-10), 0);
    const ZuQuaternion big(1e6, 0, 0, 0), big2(1e6 + 5e-5, 0, 0, 0);
    EXPECT_EQ(big.isEqualTo(big2, ZuTolA()), 0);
    ZuTol loose;
    loose.setEqualPoint(1e-4);
    EXPECT_EQ(big.isEqualTo(big2, loose), 1);
    zutest::ContextGuard guard;
    ZuContext::gTol = loose;
    EXPECT_EQ(big == big2, 1);
}

struct FromToCase {
    ZuVector3d from, to, hint;
    ZuQuaternion expected;
};

TEST(QuaternionTest, RotationFromOneDirectionToAnother) {
    const double h = 0.7071067811865476; // cos and sin of pi/4
    const double c2 = std::cos(kPi / 2);
    const FromToCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {h, 0, 0, h}},
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}, ZuQuaternion::kIdentity},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {c2, 0, 0, 1}},
        // A hint that is not perpendicular, or zero, gives way to perpVector of from: (0, 1, 0).
        {{1, 0, 0}, {-1, 0, 0}, {1, 1, 0}, {c2, 0, 1, 0}},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {c2, 0, 1, 0}},
        {{0, 0, 3}, {0, 0, -0.5}, {0, 2, 0}, {c2, 0, 1, 0}},            // the hint is normalised
        {{1, 1, 0}, {1, 1, 1e-13}, {0, 0, 1}, ZuQuaternion::kIdentity}, // within equalVector
    };
    for (const FromToCase& c : cases) {
        const ZuQuaternion q(c.from, c.to, c.hint);
        EXPECT_TRUE(near(q, c.expected, 1e-15));
    }
    // Oblique pairs: the rotation turns the unit from onto the unit to, about from x to.
    // The angle is acos of the cosine, which loses digits near 0 and pi: hence the looser
    // bound for the nearly opposite pair.
    struct Pair {
        ZuVector3d from, to;
        double eps;
    };
    const Pair pairs[] = {{{1, 2, 3}, {-3, 0.5, 2}, 1e-14},
                          {{0, 0, 1}, {0.1, 0, -1}, 1e-14},
                          {{5, -1, 0}, {5, -1, 1e-3}, 1e-12},
                          {{1, 0, 0}, {-1, 1e-6, 0}, 1e-10}};
    for (const Pair& pair : pairs) {
        const ZuVector3d pr[2] = {pair.from, pair.to};
        const ZuQuaternion q(pr[0], pr[1], ZuVector3d(0, 0, 1));
        const ZuMatrix3d m = q;
        EXPECT_TRUE(near(m * (pr[0] / pr[0].length()), pr[1] / pr[1].length(), pair.eps));
        ZuVector3d axis = pr[0].crossProduct(pr[1]);
        EXPECT_NEAR(q.getAngleAndAxis(axis), pr[0].angleTo(pr[1]), 1e-9);
        // rotateTo is the full matrix of the same quaternion.
        const ZuMatrix3d r = pr[0].rotateTo(pr[1], ZuVector3d(0, 0, 1));
        EXPECT_TRUE(near(r, m, 0.0));
        EXPECT_TRUE(near(r.translation(), ZuVector3d(), 0.0));
        EXPECT_EQ(r(3, 3), 1.0);
    }
    const ZuMatrix3d half = ZuVector3d(0, 2, 0).rotateTo(ZuVector3d(0, -1, 0), ZuVector3d(1, 0, 0));
    EXPECT_TRUE(near(half * ZuVector3d(0, 1, 0), ZuVector3d(0, -1, 0), 1e-15));
    EXPECT_TRUE(near(half * ZuVector3d(1, 0, 0), ZuVector3d(1, 0, 0), 1e-15)); // about the hint
}

TEST(QuaternionTest, AngleAndAxis) {
    ZuVector3d axis(3, 4, 5);
    EXPECT_EQ(ZuQuaternion::kIdentity.getAngleAndAxis(axis), 0.0);
    EXPECT_TRUE(near(axis, ZuVector3d(3, 4, 5), 0.0)); // untouched
    // w outside [-1, 1]: acos is undefined, the answer is that of the identity.
    EXPECT_EQ(ZuQuaternion(2, 0, 0, 0).getAngleAndAxis(axis), 0.0);
    EXPECT_EQ(ZuQuaternion(kNaN, 1, 0, 0).getAngleAndAxis(axis), 0.0);
    EXPECT_TRUE(near(axis, ZuVector3d(3, 4, 5), 0.0));
    // The axis passed in chooses the sign.
    const ZuQuaternion q(std::cos(kPi / 4), 0, 0, -std::sin(kPi / 4));
    axis.set(0, 0, 1);
    EXPECT_DOUBLE_EQ(q.getAngleAndAxis(axis), 3 * kPi / 2);
    EXPECT_TRUE(near(axis, ZuVector3d(0, 0, 1), 1e-16));
    axis.set(0, 0, -1);
    EXPECT_DOUBLE_EQ(q.getAngleAndAxis(axis), kPi / 2);
    EXPECT_TRUE(near(axis, ZuVector3d(0, 0, -1), 1e-16));
    // Round trip through setToAngleAndAxis.
    const ZuVector3d u = ZuVector3d(1, -2, 2) / 3;
    for (double a : {0.01, 1.0, 2.5, 3.1}) {
        ZuVector3d got = u;
        EXPECT_NEAR(ZuQuaternion().setToAngleAndAxis(a, 6 * u).getAngleAndAxis(got), a, 1e-12);
        EXPECT_TRUE(near(got, u, 1e-12));
    }
}

TEST(QuaternionTest, MatrixConversions) {
    const ZuVector3d axis(1, -2, 0.5);
    const double a = 1.234;
    const ZuQuaternion q(a, axis);
    // The conversion is the rotation factory's matrix about the origin.
    EXPECT_TRUE(near(ZuMatrix3d(q), ZuMatrix3d::rotation(a, axis, ZuPoint3d()), 1e-16));
    ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(5, 6, 7));
    m(3, 1) = 2;
    q.getMatrix(m); // the linear block only
    EXPECT_TRUE(near(m.translation(), ZuVector3d(5, 6, 7), 0.0));
    EXPECT_EQ(m(3, 1), 2.0);
    EXPECT_NEAR(m.det(), 1.0, 1e-15);
    EXPECT_TRUE(near(m * axis, axis, 1e-15)); // the axis stays fixed
}

TEST(QuaternionTest, ExtractRotationOnEveryBranch) {
    EXPECT_TRUE(
        near(ZuQuaternion().extractRotation(ZuScale3d(1, -1, -1)), ZuQuaternion(0, 1, 0, 0), 0.0));
    // Trace 0: the second branch with i = 0.
    const ZuMatrix3d perm = matrix3({{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}});
    EXPECT_TRUE(near(ZuQuaternion().extractRotation(perm), ZuQuaternion(0.5, 0.5, 0.5, 0.5), 0.0));
    // A tie between m00 and m11 keeps i = 0, which makes x the positive component: the half
    // turn about (1, -1, 0) comes out as (0, h, -h, 0), not its negative.
    const ZuMatrix3d tie = matrix3({{0, -1, 0, 0}, {-1, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}});
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(near(ZuQuaternion().extractRotation(tie), ZuQuaternion(0, h, -h, 0), 1e-15));

    // Round trips: small angles (trace > 0), and turns past 2 pi / 3 about axes dominated by x,
    // y or z (trace <= 0, i = 0, 1, 2).
    struct Case {
        double angle;
        ZuVector3d axis;
    };
    const Case cases[] = {{0.3, {1, 2, 3}},      {-1.9, {0, 0.2, -1}},  {2.5, {1, 0.2, -0.3}},
                          {3.0, {-0.1, 1, 0.2}}, {2.2, {0.3, 0.1, 1}},  {kPi, {0, 0, 1}},
                          {kPi, {1, 0, 0}},      {-2.9, {0.2, -1, 0.4}}};
    for (const Case& c : cases) {
        const ZuQuaternion q(c.angle, c.axis);
        const ZuMatrix3d m = ZuMatrix3d::rotation(c.angle, c.axis, ZuPoint3d(4, -2, 1));
        ZuQuaternion r;
        r.extractRotation(m); // the translation plays no part
        EXPECT_TRUE(sameRotation(r, q, 1e-15));
        EXPECT_TRUE(near(ZuMatrix3d(r), ZuMatrix3d(q), 1e-15));
    }
}

TEST(QuaternionTest, NonFiniteInputGivesDefinedResults) {
    ZuMatrix3d m;
    m(1, 1) = kNaN;
    ZuQuaternion r;
    r.extractRotation(m);
    EXPECT_TRUE(std::isnan(r.w) || std::isnan(r.x));
    const ZuQuaternion q(ZuVector3d(kNaN, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
    EXPECT_TRUE(std::isnan(q.w));
    // Zero directions: both are left unnormalised and coincide, and they are codirectional.
    EXPECT_TRUE(
        near(ZuQuaternion(ZuVector3d(), ZuVector3d(), ZuVector3d()), ZuQuaternion::kIdentity, 0.0));
}

TEST(QuaternionTest, NothingAllocates) {
    zutest::CountingHooks hooks;
    ZuQuaternion q(ZuVector3d(1, 2, 3), ZuVector3d(-1, 0, 1), ZuVector3d(0, 0, 1));
    q *= ZuQuaternion(0.2, ZuVector3d(0, 1, 0));
    ZuMatrix3d m = q;
    q.extractRotation(m);
    ZuVector3d axis;
    (void)q.getAngleAndAxis(axis);
    EXPECT_EQ(hooks.allocations(), 0);
}

#ifndef NDEBUG
TEST(QuaternionDeathTest, IndexOutOfRangeAssertsInDebugBuilds) {
    const ZuQuaternion q;
    EXPECT_DEATH((void)q[4], "");
}
#endif
