/*
 * Pins down how the 3D point and vector types calculate, and how they answer degenerate input, by
 * comparing them with values worked out by hand. Tables of small case structs drive the loops, and
 * the tolerance given to near states how much rounding each result may carry. Rotations are
 * checked against a separate formula as well as against the matrix factory. Two tests change the
 * global settings in ZuContext, and both create a ContextGuard before the first change. Forms that
 * take an error argument are expected to report a refusal, while the plain projections let a
 * division by zero show in the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Zu.h"
#include "ZuContext.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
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

// Rodrigues' rotation of v about the unit axis k, written independently of the library.
ZuVector3d rodrigues(const ZuVector3d& v, const ZuVector3d& axis, double a) {
    // The axis may have any length except zero, which would divide by zero below. Plain sqrt is
    // used instead of the vector's own length(), so a mistake there cannot hide itself.
    const double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const double kx = axis.x / len, ky = axis.y / len, kz = axis.z / len;
    const double c = std::cos(a), s = std::sin(a), kv = kx * v.x + ky * v.y + kz * v.z;
    // This is k x v, in that order. Swapping the factors would flip its sign and turn the rotation
    // the other way.
    const double cx = ky * v.z - kz * v.y, cy = kz * v.x - kx * v.z, cz = kx * v.y - ky * v.x;
    // Sums v cos a + (k x v) sin a + k (k . v)(1 - cos a). For k = (0, 0, 1), v = (1, 0, 0) and a
    // quarter turn, only the middle term remains and gives (0, 1, 0).
    return ZuVector3d(v.x * c + cx * s + kx * kv * (1 - c), v.y * c + cy * s + ky * kv * (1 - c),
                      v.z * c + cz * s + kz * kv * (1 - c));
}
} // namespace

TEST(Point3dTest, ConstantsAreConstantData) {
    constexpr ZuPoint3d origin;
    constexpr ZuVector3d axis(0.0, 0.0, 1.0);
    // Checked by the compiler, so losing constexpr construction breaks the build instead of
    // failing at run time.
    static_assert(origin.z == 0.0 && axis.z == 1.0, "constexpr construction");
    EXPECT_TRUE(near(ZuPoint3d::kOrigin, ZuPoint3d(0, 0, 0), 0.0));
    EXPECT_TRUE(near(ZuVector3d::kIdentity, ZuVector3d(0, 0, 0), 0.0)); // the zero vector
    EXPECT_TRUE(near(ZuVector3d::kXAxis, ZuVector3d(1, 0, 0), 0.0));
    EXPECT_TRUE(near(ZuVector3d::kYAxis, ZuVector3d(0, 1, 0), 0.0));
    EXPECT_TRUE(near(ZuVector3d::kZAxis, ZuVector3d(0, 0, 1), 0.0));
    // Equal sizes mean no padding, extra member or virtual table pointer, so an array of points is
    // a plain run of doubles.
    EXPECT_EQ(sizeof(ZuPoint3d), 3 * sizeof(double));
    EXPECT_EQ(sizeof(ZuVector3d), 3 * sizeof(double));
}

TEST(Point3dTest, ArithmeticAndAccess) {
    ZuPoint3d p(1, 2, 3);
    const ZuVector3d v(0.5, -1, 4);
    EXPECT_EQ(p[2], 3.0);
    p[2] = 5;
    EXPECT_EQ(p.z, 5.0);
    // From here p is (1, 2, 5). The operands and results are exactly representable in binary,
    // which is why a tolerance of 0.0 can be asked for.
    EXPECT_TRUE(near(p + v, ZuPoint3d(1.5, 1, 9), 0.0));
    EXPECT_TRUE(near(p - v, ZuPoint3d(0.5, 3, 1), 0.0));
    EXPECT_TRUE(near(p - ZuPoint3d(1, 1, 1), ZuVector3d(0, 1, 4), 0.0));
    EXPECT_TRUE(near(p * 2, ZuPoint3d(2, 4, 10), 0.0));
    EXPECT_TRUE(near(p / 2, ZuPoint3d(0.5, 1, 2.5), 0.0));
    EXPECT_TRUE(near(p.asVector(), ZuVector3d(1, 2, 5), 0.0));
    ZuPoint3d q;
    ((q.setToSum(p, v) += v) -= ZuVector3d(1, 1, 1)) *= 2;
    // The chain above runs (1.5, 1, 9), (2, 0, 13), (1, -1, 12), (2, -2, 24). Each operator must
    // return the object itself and not a copy, or q would miss the later steps.
    EXPECT_TRUE(near(q /= 4, ZuPoint3d(0.5, -0.5, 6), 0.0));
    EXPECT_DOUBLE_EQ(ZuPoint3d(1, 1, 1).distanceTo(ZuPoint3d(3, 4, 7)), 7.0);
    // Scaling acts on the offset from the centre: (1, 2, 1) times 3 is (3, 6, 3), and adding (1,
    // 0, 1) back gives (4, 6, 4).
    EXPECT_TRUE(near(ZuPoint3d(2, 2, 2).scaleBy(3, ZuPoint3d(1, 0, 1)), ZuPoint3d(4, 6, 4), 0.0));
}

TEST(Vector3dTest, ArithmeticAndProducts) {
    ZuVector3d v(1, 2, 3);
    const ZuVector3d w(-2, 0, 1);
    v[1] = 2;
    EXPECT_TRUE(near(v + w, ZuVector3d(-1, 2, 4), 0.0));
    EXPECT_TRUE(near(v - w, ZuVector3d(3, 2, 2), 0.0));
    EXPECT_TRUE(near(-v, ZuVector3d(-1, -2, -3), 0.0));
    EXPECT_TRUE(near(2.0 * v, v * 2.0, 0.0));
    EXPECT_TRUE(near(v / 2, ZuVector3d(0.5, 1, 1.5), 0.0));
    EXPECT_EQ(v.lengthSqrd(), 14.0);
    EXPECT_EQ(v.dotProduct(w), 1.0);
    EXPECT_TRUE(near(v.crossProduct(w), ZuVector3d(2, -7, 4), 0.0));
    EXPECT_EQ(v.crossProduct(w).dotProduct(v), 0.0);
    ZuVector3d u;
    EXPECT_TRUE(near(u.setToSum(v, w).negate(), ZuVector3d(1, -2, -4), 0.0));
    EXPECT_TRUE(near(u.setToProduct(w, 3), ZuVector3d(-6, 0, 3), 0.0));
    // u starts as (-6, 0, 3) from the line before: adding v gives (-5, 2, 6), subtracting w gives
    // (-3, 2, 5), and doubling gives the expected value.
    EXPECT_TRUE(near(((u += v) -= w) *= 2, ZuVector3d(-6, 4, 10), 0.0));
    EXPECT_TRUE(near(u /= 2, ZuVector3d(-3, 2, 5), 0.0));
}

TEST(Point3dTest, TransformByMatrix) {
    const ZuMatrix3d m = matrix3({{2, 0, 1, 1}, {0, 1, 0, -2}, {1, 0, 3, 4}, {0, 0, 0, 1}});
    // Row by row: 2 + 3 + 1 = 6, 2 - 2 = 0 and 1 + 9 + 4 = 14, the last term of each being the
    // translation.
    EXPECT_TRUE(near(m * ZuPoint3d(1, 2, 3), ZuPoint3d(6, 0, 14), 0.0));
    ZuPoint3d p(1, 2, 3);
    EXPECT_TRUE(near(p.transformBy(m), ZuPoint3d(6, 0, 14), 0.0)); // the input may be this
    // Bottom row (0, 0, 0, 2): every coordinate halved after the affine part.
    ZuMatrix3d h = m;
    h(3, 3) = 2;
    EXPECT_TRUE(near(h * ZuPoint3d(1, 2, 3), ZuPoint3d(3, 0, 7), 0.0));
    // A projective row proper: w = z + 1.
    ZuMatrix3d persp;
    // A default-constructed matrix is the identity, so this one entry is all that makes it
    // projective. For z = 3 the weight is 4, and (2, 4, 3) becomes (0.5, 1, 0.75).
    persp(3, 2) = 1;
    EXPECT_TRUE(
        near(ZuPoint3d().setToProduct(persp, ZuPoint3d(2, 4, 3)), ZuPoint3d(0.5, 1, 0.75), 0.0));
    // Vectors take the linear block only.
    ZuMatrix3d full = m;
    full(3, 0) = 5;
    // Compared with the point result (6, 0, 14), the translation (1, -2, 4) is absent. The 5 in
    // the bottom row has no effect either, though it would give a point with x = 1 a weight of 6.
    EXPECT_TRUE(near(full * ZuVector3d(1, 2, 3), ZuVector3d(5, 2, 10), 0.0));
    ZuVector3d v(1, 2, 3);
    EXPECT_TRUE(near(v.transformBy(full), ZuVector3d(5, 2, 10), 0.0));
}

TEST(Vector3dTest, RotationAboutAnAxis) {
    ZuVector3d v(1, 0, 0);
    // The axis has length 5, so rotateBy has to normalise it; otherwise the result would not keep
    // unit length.
    EXPECT_TRUE(near(v.rotateBy(kPi / 2, ZuVector3d(0, 0, 5)), ZuVector3d(0, 1, 0), 1e-16));
    const ZuVector3d axes[] = {{1, 1, 1}, {-0.3, 2, 0.1}, {0, 0, -1}, {1e-3, -4, 7}};
    const double angles[] = {0.25, -1.7, 3.0};
    const ZuPoint3d centre(3, -1, 2);
    for (const ZuVector3d& axis : axes)
        for (double a : angles) {
            const ZuVector3d w(0.4, -2, 5);
            const ZuVector3d expected = rodrigues(w, axis, a);
            ZuVector3d r = w;
            EXPECT_TRUE(near(r.rotateBy(a, axis), expected, 1e-14));
            // The matrix factory agrees, and the point form rotates about the centre.
            const ZuMatrix3d m = ZuMatrix3d::rotation(a, axis, centre);
            // The matrix turns about centre, yet w is a vector, so the translation part that
            // encodes the centre must not show here.
            EXPECT_TRUE(near(m * w, expected, 1e-14));
            ZuPoint3d p = centre + w;
            EXPECT_TRUE(near(p.rotateBy(a, axis, centre), centre + expected, 1e-14));
            EXPECT_TRUE(near(m * (centre + w), centre + expected, 1e-14));
        }
}

TEST(Vector3dTest, MirrorKeepsTheNormalUnnormalised) {
    // A caller passing the plane normal (0, 0, 2) gets (1, 2, -21), not a reflection.
    ZuVector3d v(1, 2, 3);
    // The formula is v - 2 (v . n) n: v . n is 6, so z becomes 3 - 2 * 6 * 2 = -21. Only a unit
    // normal gives a true reflection.
    EXPECT_TRUE(near(v.mirror(ZuVector3d(0, 0, 2)), ZuVector3d(1, 2, -21), 0.0));
    v.set(1, 2, 3);
    EXPECT_TRUE(near(v.mirror(ZuVector3d(0, 0, 1)), ZuVector3d(1, 2, -3), 0.0));
    const double r = std::sqrt(0.5);
    v.set(1, 0, 5);
    EXPECT_TRUE(near(v.mirror(ZuVector3d(r, r, 0)), ZuVector3d(0, -1, 5), 1e-15));
}

// An input vector and the exact perpendicular expected for it, including its sign.
struct PerpCase {
    ZuVector3d v, perp;
};

TEST(Vector3dTest, PerpVectorNormalisesTheHookAnswer) {
    const PerpCase cases[] = {
        {{0, 0, 2}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},         // the zero vector stays zero
        {{1e-13, 0, 0}, {0, 1e-13, 0}}, // too short to normalise: the fixed 1e-12
        {{5e-13, 0, 0}, {0, 5e-13, 0}},
        {{2e-12, 0, 0}, {0, 0, -1}}, // near Z: Y x v is long enough at 2e-12
        {{3, 4, 0}, {-0.8, 0.6, 0}},
        {{0.01, 0, -5}, ZuVector3d(-5, 0, -0.01) / std::sqrt(25.0001)},
    };
    for (const PerpCase& c : cases) {
        const ZuVector3d p = c.v.perpVector();
        // The signs matter as well as the direction: (3, 4, 0) must give Z x v = (-4, 3, 0) over
        // 5, and (0.01, 0, -5) must give Y x v = (-5, 0, -0.01) over its length.
        EXPECT_TRUE(near(p, c.perp, 1e-16));
        EXPECT_NEAR(p.dotProduct(c.v), 0.0, 1e-15);
    }
    const ZuVector3d dirs[] = {{1, 2, 3}, {-1e5, 3, 0.2}, {0.015, -0.015, 1}, {0, -1, 0}};
    for (const ZuVector3d& d : dirs) {
        const ZuVector3d p = d.perpVector();
        EXPECT_NEAR(p.length(), 1.0, 1e-15);
        // Rounding in the dot product grows with the length of d, about 1e5 for one entry, so it
        // is divided out before the fixed bound applies.
        EXPECT_NEAR(p.dotProduct(d) / d.length(), 0.0, 1e-15);
    }
}

namespace {
// Ignores its input and answers with length 3, so the test can see both that the hook was called
// and that its answer was normalised.
void fixedOrtho(const ZuVector3d&, ZuVector3d& result) {
    result.set(0, 0, 3);
}
} // namespace

TEST(Vector3dTest, PerpVectorReadsTheHookAtEachCall) {
    zutest::ContextGuard guard;
    ZuContext::gOrthoVector = &fixedOrtho;
    EXPECT_TRUE(near(ZuVector3d(1, 0, 0).perpVector(), ZuVector3d(0, 0, 1), 0.0));
}

// unsignedAngle is the answer without a reference, from 0 to pi. angle is the answer with ref,
// where a negative (a x b) . ref turns it into 2 pi minus the unsigned one. For (0, 3, 0) and (0,
// 0, -1) the cross product is (-3, 0, 0), so ref (1, 0, 0) gives 3 pi / 2.
struct AngleRefCase {
    ZuVector3d a, b, ref;
    double unsignedAngle, angle;
};

TEST(Vector3dTest, AnglesBetweenVectors) {
    const AngleRefCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2, kPi / 2},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, kPi / 2, 3 * kPi / 2},
        // The cross product is zero: pi whatever the reference.
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, kPi, kPi},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, kPi, kPi},
        {{2, 0, 0}, {1, 1, 0}, {0, 0, 1}, kPi / 4, kPi / 4},
        {{0, 3, 0}, {0, 0, -1}, {1, 0, 0}, kPi / 2, 3 * kPi / 2},
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 1}, 0, 0},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 0}, // a zero vector gives 0
        // A reference in the plane of the two vectors does not turn the angle round.
        {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, kPi / 2, kPi / 2},
    };
    for (const AngleRefCase& c : cases) {
        // EXPECT_DOUBLE_EQ allows four units in the last place, which around 0 is practically
        // exact. Equal vectors must therefore give 0 itself, not the small angle acos returns for
        // a cosine just under 1.
        EXPECT_DOUBLE_EQ(c.a.angleTo(c.b), c.unsignedAngle);
        EXPECT_DOUBLE_EQ(c.a.angleTo(c.b, c.ref), c.angle);
    }
}

TEST(Vector3dTest, NormaliseAndUnitLength) {
    const ZuTol tol;
    // Seeded with a code that no call here should produce, so a call that forgets to write err is
    // noticed.
    Zu::ErrorCondition err = Zu::kPointOnArc;
    ZuVector3d v(2, -3, 6);
    v.normalize(tol, err);
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_TRUE(near(v, ZuVector3d(2.0 / 7, -3.0 / 7, 6.0 / 7), 1e-16));
    ZuVector3d tiny(0, 1e-13, 0);
    tiny.normalize(tol, err);
    EXPECT_EQ(err, Zu::kThisVectorZero);
    EXPECT_EQ(tiny.y, 1e-13);
    // Under a relative tolerance the zero test scales with the coordinates, the division not.
    ZuVector3d rel(0, 5e-13, 0);
    EXPECT_EQ(rel.normal(ZuTolA()).y, 5e-13);

    EXPECT_EQ(ZuVector3d(0.5, 0, 0).isUnitLength(tol), 0);
    EXPECT_EQ(ZuVector3d(0, 0, 1 + 1e-13).isUnitLength(tol), 1);
    EXPECT_EQ(ZuVector3d(0, 0, 1 + 1e-11).isUnitLength(tol), 0);
    EXPECT_EQ(ZuVector3d(2.0 / 7, -3.0 / 7, 6.0 / 7).isUnitLength(tol), 1);
    EXPECT_EQ(ZuVector3d(kNaN, 0, 0).isUnitLength(tol), 0);
    // The length test comes first: a loose tolerance does not make 0.5 a unit length.
    ZuTol loose;
    loose.setEqualVector(1.0);
    // 0.5 differs from 1 by less than the tolerance of 1.0, so only the separate length test can
    // refuse it. That bound is exclusive, and 0.51 passes.
    EXPECT_EQ(ZuVector3d(0.5, 0, 0).isUnitLength(loose), 0);
    EXPECT_EQ(ZuVector3d(0.51, 0, 0).isUnitLength(loose), 1);
}

// Projects v along d onto the plane through the origin with normal n. For a refusal, result
// repeats v, because the vector must come back unchanged.
struct ProjectCase {
    ZuVector3d v, n, d;
    Zu::ErrorCondition err;
    ZuVector3d result;
};

TEST(Vector3dTest, ProjectionsReportTheirRefusals) {
    const ZuTol tol;
    // The first row follows v - d (v . n) / (d . n): 3 / 1 times (1, 1, 1) is taken from (1, 2,
    // 3). In the second, 6 / 10 times (0, 0, 5) removes exactly the z part, so neither n nor d
    // needs unit length.
    const ProjectCase cases[] = {
        {{1, 2, 3}, {0, 0, 1}, {1, 1, 1}, Zu::kNoError, {-2, -1, 0}},
        {{1, 2, 3}, {0, 0, 2}, {0, 0, 5}, Zu::kNoError, {1, 2, 0}},
        {{1, 2, 3}, {0, 0, 1}, {1, 0, 0}, Zu::kProjDirInPlane, {1, 2, 3}},
        {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, Zu::kFirstArgZero, {1, 2, 3}}, // n before d
        {{1, 2, 3}, {0, 0, 1}, {0, 0, 0}, Zu::kSecondArgZero, {1, 2, 3}},
    };
    for (const ProjectCase& c : cases) {
        Zu::ErrorCondition err = Zu::kPointOnArc;
        EXPECT_TRUE(near(c.v.project(c.n, c.d, tol, err), c.result, 1e-15));
        EXPECT_EQ(err, c.err);
        // The form without an error argument is run only for accepted rows, since d . n is zero in
        // every refused one.
        if (c.err == Zu::kNoError) {
            const ZuVector3d p = c.v.project(c.n, c.d);
            EXPECT_TRUE(near(p, c.result, 1e-15));
            EXPECT_NEAR(p.dotProduct(c.n), 0.0, 1e-15);     // in the plane
            EXPECT_EQ((c.v - p).isParallelTo(c.d, tol), 1); // moved along d
        }
    }
    Zu::ErrorCondition err = Zu::kPointOnArc;
    const ZuVector3d v(1, 2, 3);
    EXPECT_TRUE(near(v.orthoProject(ZuVector3d(0, 0, 2)), ZuVector3d(1, 2, 0), 0.0));
    // Here v . n = 3 and n . n = 2, so 1.5 times (1, 1, 0) is subtracted.
    EXPECT_TRUE(near(v.orthoProject(ZuVector3d(1, 1, 0), tol, err), ZuVector3d(-0.5, 0.5, 3), 0.0));
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_TRUE(near(v.orthoProject(ZuVector3d(), tol, err), v, 0.0));
    EXPECT_EQ(err, Zu::kFirstArgZero);
}

// Elements are compared by absolute value, so -5 beats 4.5, and the answer is an index, not the
// element.
TEST(Vector3dTest, LargestElement) {
    EXPECT_EQ(ZuVector3d(1, -3, 3).largestElement(), 1u); // ties go to the lower index
    EXPECT_EQ(ZuVector3d(2, 2, 2).largestElement(), 0u);
    EXPECT_EQ(ZuVector3d(0, 0, -1).largestElement(), 2u);
    EXPECT_EQ(ZuVector3d(-5, 4, 4.5).largestElement(), 0u);
    EXPECT_EQ(ZuVector3d(kNaN, 1, 0).largestElement(), 0u); // NaN compares false
}

TEST(Vector3dTest, ConvertsToATranslation) {
    // Copy initialisation compiles only while the conversion from vector to matrix stays implicit.
    const ZuMatrix3d m = ZuVector3d(1, -2, 3);
    EXPECT_TRUE(near(m, ZuMatrix3d::translation(ZuVector3d(1, -2, 3)), 0.0));
    EXPECT_TRUE(near(m * ZuPoint3d(1, 1, 1), ZuPoint3d(2, -1, 4), 0.0));
}

TEST(Vector3dTest, EqualityFollowsTheDefaultToleranceAtEachCall) {
    zutest::ContextGuard guard;
    const ZuVector3d a(1, 2, 3), b(1, 2, 3 + 1e-8);
    const ZuPoint3d p(1, 2, 3), q(1, 2, 3 + 1e-8);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(p != q);
    // Vectors and points read different fields of the tolerance, so both must be widened before
    // the 1e-8 difference passes for a and b as well as p and q.
    ZuContext::gTol.setEqualVector(1e-7);
    ZuContext::gTol.setEqualPoint(1e-7);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(p == q);
    ZuTolA rel;
    ZuContext::gTol = rel; // the relative flag travels with the assignment
    ZuContext::gTol.setEqualPoint(1e-10);
    // The relative flag scales 1e-10 by the coordinate 1e6 to 1e-4, which admits the difference of
    // 5e-5. Without the flag the points would be unequal.
    EXPECT_TRUE(ZuPoint3d(1e6, 0, 0) == ZuPoint3d(1e6 + 5e-5, 0, 0));
}

TEST(Vector3dTest, NonFiniteInputGivesDefinedResults) {
    const ZuTol tol;
    const ZuVector3d nan(kNaN, 0, 1);
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(nan.isZeroLength(tol), 0);
    EXPECT_EQ(nan.isParallelTo(nan, tol), 0);
    EXPECT_EQ(nan.isPerpendicularTo(ZuVector3d(1, 0, 0), tol), 0);
    EXPECT_TRUE(std::isnan(nan.angleTo(ZuVector3d(1, 0, 0))));
    ZuVector3d r = nan;
    r.rotateBy(1.0, ZuVector3d(0, 0, 1));
    EXPECT_TRUE(std::isnan(r.x));
    // A zero axis is not normalised: the rotation keeps only h a with h = 0 and p x 0.
    ZuVector3d s(1, 2, 3);
    s.rotateBy(1.0, ZuVector3d());
    EXPECT_TRUE(near(s, ZuVector3d(std::cos(1.0), 2 * std::cos(1.0), 3 * std::cos(1.0)), 1e-15));
    // The unguarded projections divide by zero.
    const ZuVector3d p = ZuVector3d(1, 2, 3).project(ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0));
    // Only x is checked: d is zero in y and z, where zero meets the division by zero and gives NaN
    // instead of infinity.
    EXPECT_TRUE(std::isinf(p.x));
    EXPECT_TRUE(std::isnan(ZuVector3d(1, 2, 3).orthoProject(ZuVector3d()).x));
    // A zero projective weight.
    ZuMatrix3d m;
    m(3, 3) = 0;
    EXPECT_TRUE(std::isinf((m * ZuPoint3d(1, 1, 1)).x));
}

TEST(Point3dTest, NothingAllocates) {
    // Created before any of the calls, so that the count covers all of them.
    zutest::CountingHooks hooks;
    ZuPoint3d p(1, 2, 3);
    ZuVector3d v(3, 4, 5);
    Zu::ErrorCondition err;
    // The matrix is built from p before transformBy changes p, so using p as its own centre is
    // well defined.
    p.transformBy(ZuMatrix3d::rotation(0.3, v, p)).rotateBy(0.2, v, ZuPoint3d());
    v.normalize(ZuTol(), err).rotateBy(1.0, ZuVector3d(1, 1, 0)).mirror(ZuVector3d(1, 0, 0));
    (void)v.project(ZuVector3d(0, 0, 1), ZuVector3d(1, 1, 1), ZuTol(), err);
    (void)v.perpVector();
    (void)v.rotateTo(ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
    (void)(p == ZuPoint3d::kOrigin);
    EXPECT_EQ(hooks.allocations(), 0);
}
