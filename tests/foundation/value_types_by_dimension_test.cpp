// What the 2D and 3D value types do alike, written once and run for each dimension: the
// direction tests of vectors, the proportionality and equality of scales, the singularity and
// orthogonality tests of matrices, and the debug checks of indices. Each dimension brings its
// own table of cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zu.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuScale2d.h"
#include "ZuScale3d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "value_test_util.h"

using zutest::matrix2;
using zutest::matrix3;

namespace {

// Expected answers of a asked about b. The three integers hold for the forms without an error
// argument; err is what the forms with one report. Where err is not kNoError, those forms are
// expected to answer 0, whatever the integers say.
template <class V> struct DirectionCase {
    V a, b;
    int parallel, codirectional, perpendicular;
    Zu::ErrorCondition err;
};

template <class S> struct ProportionalCase {
    S s;
    int proportional;
};

template <class S> struct ScaleEqualCase {
    S a, b;
    bool relative; // compared under ZuTolA rather than ZuTol
    bool equal;
};

// Compared through == and != with kIdentity, so no tolerance is passed.
template <class S> struct IdentityCase {
    S s;
    bool identity;
};

template <class M> struct SingularCase {
    M m;
    int singular;
};

// uniScaled asks for perpendicular columns of equal length, scaled for perpendicular columns
// alone. A row with uniScaled 1 therefore also has scaled 1.
template <class M> struct OrthoCase {
    M m;
    int uniScaled, scaled;
};

// Gives the trace text for a direction case; the overload is picked by the vector type of the
// dimension under test.
std::string describe(const ZuVector2d& v) {
    return (testing::Message() << "(" << v.x << ", " << v.y << ")").GetString();
}

std::string describe(const ZuVector3d& v) {
    return (testing::Message() << "(" << v.x << ", " << v.y << ", " << v.z << ")").GetString();
}

// A bundle of types and tables that is not instantiated: the typed tests reach it through
// TypeParam. A case added to a table here runs without any change to the test bodies.
struct TwoD {
    typedef ZuPoint2d Point;
    typedef ZuVector2d Vector;
    typedef ZuMatrix2d Matrix;
    typedef ZuScale2d Scale;
    // Initialised in the class with no definition outside it, so use it as a value. Binding it to
    // a reference, as EXPECT_EQ does with its arguments, could fail to link before C++17.
    static const unsigned int kDim = 2;
    static const char* name() { return "TwoD"; }

    // The rows with 1e-13 and 1e-11 lie on either side of the default equalVector: the same pair
    // of directions goes from parallel to not parallel. The last row has a non-zero vector that
    // still counts as too short, so it is reported as kThisVectorZero.
    static std::vector<DirectionCase<Vector>> directionCases() {
        return {
            {{1, 0}, {-2, 0}, 1, 0, 0, Zu::kNoError},
            {{1, 0}, {3, 0}, 1, 1, 0, Zu::kNoError},
            {{1, 0}, {0, 5}, 0, 0, 1, Zu::kNoError},
            {{1, 1}, {1, -1}, 0, 0, 1, Zu::kNoError},
            {{1, 0}, {1, 1e-13}, 1, 1, 0, Zu::kNoError}, // within equalVector
            {{1, 0}, {1, 1e-11}, 0, 0, 0, Zu::kNoError},
            // Vectors too short to normalise are used as they are: two zero vectors count as
            // parallel, codirectional and perpendicular, and the reporting forms refuse them.
            {{0, 0}, {0, 0}, 1, 1, 1, Zu::kThisVectorZero},
            {{0, 0}, {1, 0}, 0, 0, 1, Zu::kThisVectorZero},
            {{1, 0}, {0, 0}, 0, 0, 1, Zu::kFirstArgZero},
            {{1e-13, 0}, {0, 1}, 0, 0, 1, Zu::kThisVectorZero},
        };
    }

    // Factors are compared by magnitude, so 2 and -2 are proportional, and a difference of 5e-13
    // is within tolerance while 0.1 is not.
    static std::vector<ProportionalCase<Scale>> proportionalCases() {
        return {{{2, -2}, 1}, {{2, 2.1}, 0}, {{2, 2 + 5e-13}, 1}};
    }

    // With an equalVector of the order of 1e-12, a factor of 1e6 is allowed about 1e-6 under the
    // relative test, so 5e-7 passes. The factor 3 is allowed only about 3e-12, so the same 5e-7
    // fails there: the allowance is worked out per factor, not for the scale as a whole.
    static std::vector<ScaleEqualCase<Scale>> scaleEqualCases() {
        return {
            {{2, 3}, {2 + 5e-13, 3}, false, true},
            {{2, 3}, {2 + 2e-12, 3}, false, false},
            // Relative: each factor within equalVector times max(1, |own|, |other's|).
            {{1e6, 3}, {1e6 + 5e-7, 3}, true, true},
            {{1e6, 3}, {1e6, 3 + 5e-7}, true, false},
        };
    }

    // Signs count here, unlike in the proportionality test: {1, -1} is proportional but is not the
    // identity.
    static std::vector<IdentityCase<Scale>> identityCases() {
        return {{{1, 1}, true}, {{1, -1}, false}};
    }

    // Columns are judged as directions, not by the size of the determinant. In the row with 1e-13
    // the columns are (1, 0) and (1, 1e-13); at 1e-11 they are far enough apart to pass. The 5 in
    // the antiparallel row is a translation entry and has no part in the answer.
    static std::vector<SingularCase<Matrix>> singularCases() {
        return {
            {ZuMatrix2d::kIdentity, 0},
            {matrix2({{1, -2, 0}, {2, -4, 5}, {0, 0, 1}}), 1},   // antiparallel columns
            {matrix2({{0, 1, 0}, {0, 1, 0}, {0, 0, 1}}), 1},     // zero column
            {matrix2({{1, 1, 0}, {0, 1e-13, 0}, {0, 0, 1}}), 1}, // parallel within equalVector
            {matrix2({{1, 1, 0}, {0, 1e-11, 0}, {0, 0, 1}}), 0},
            {ZuMatrix2d::rotation(2.0, ZuPoint2d(9, 9)), 0},
        };
    }

    // Rows that begin with a ZuScale2d convert implicitly to the matrix of that scale. In the
    // shear row the columns (1, 0) and (0.5, 1) have a dot product of 0.5, so both tests refuse
    // it. The centres of the rotation and the scaling affect only the translation column.
    static std::vector<OrthoCase<Matrix>> orthoCases() {
        return {
            {ZuMatrix2d::kIdentity, 1, 1},
            {ZuMatrix2d::rotation(0.7, ZuPoint2d(3, 1)), 1, 1},
            {ZuMatrix2d::scaling(3, ZuPoint2d(1, 1)), 1, 1},
            {ZuScale2d(-1, 1), 1, 1}, // lengths compare unsigned
            {ZuScale2d(1, 2), 0, 1},
            {ZuScale2d(1, 1 + 5e-13), 1, 1},
            {ZuScale2d(1, 1 + 1e-11), 0, 1},                      // lengths compared absolutely
            {matrix2({{1, 0.5, 0}, {0, 1, 0}, {0, 0, 1}}), 0, 0}, // shear
            {matrix2({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}), 1, 1},   // zero columns pass unchanged
        };
    }
};

// Must offer the same member names as TwoD, because the test bodies are compiled once for each of
// the two; a missing name shows up as a compile error in the typed test.
struct ThreeD {
    typedef ZuPoint3d Point;
    typedef ZuVector3d Vector;
    typedef ZuMatrix3d Matrix;
    typedef ZuScale3d Scale;
    static const unsigned int kDim = 3;
    static const char* name() { return "ThreeD"; }

    // When both vectors are zero it is this vector that is reported, not the argument. The last
    // row shows that an argument of length 1e-13 is refused just like a zero one.
    static std::vector<DirectionCase<Vector>> directionCases() {
        return {
            {{1, 2, 3}, {-2, -4, -6}, 1, 0, 0, Zu::kNoError},
            {{1, 2, 3}, {0.5, 1, 1.5}, 1, 1, 0, Zu::kNoError},
            {{1, 0, 0}, {0, 3, 4}, 0, 0, 1, Zu::kNoError},
            {{1, 1, 0}, {-1, 1, 5}, 0, 0, 1, Zu::kNoError},
            {{0, 0, 1}, {1e-13, 0, 1}, 1, 1, 0, Zu::kNoError},
            {{0, 0, 1}, {1e-11, 0, 1}, 0, 0, 0, Zu::kNoError},
            {{0, 0, 0}, {0, 0, 0}, 1, 1, 1, Zu::kThisVectorZero},
            {{0, 0, 0}, {0, 1, 0}, 0, 0, 1, Zu::kThisVectorZero},
            {{0, 1, 0}, {0, 0, 0}, 0, 0, 1, Zu::kFirstArgZero},
            {{0, 1, 0}, {0, 0, 1e-13}, 0, 0, 1, Zu::kFirstArgZero},
        };
    }

    // The odd factor stands last in one row and first in another, so a check of a single
    // neighbouring pair would get one of them wrong.
    static std::vector<ProportionalCase<Scale>> proportionalCases() {
        return {{{2, -2, 2}, 1}, {{2, 2, 2.1}, 0}, {{2.1, 2, 2}, 0}};
    }

    // The large factor sits in the middle. A difference of 5e-7 is accepted on it, but refused on
    // the first factor, whose size is 1.
    static std::vector<ScaleEqualCase<Scale>> scaleEqualCases() {
        return {
            {{2, 3, 4}, {2, 3, 4 + 5e-13}, false, true},
            {{2, 3, 4}, {2, 3, 4 + 2e-12}, false, false},
            {{1, 1e6, 1}, {1, 1e6 + 5e-7, 1}, true, true},
            {{1, 1e6, 1}, {1 + 5e-7, 1e6, 1}, true, false},
        };
    }

    static std::vector<IdentityCase<Scale>> identityCases() {
        return {{{1, 1, 1}, true}, {{1, 1, -1}, false}};
    }

    // The parallel pairs cover col0 with col1, col1 with col2 and col2 with col0, so leaving out
    // any one comparison fails a row. The zero column must be recognised by itself: by the
    // direction table a zero vector is not parallel to a non-zero one.
    static std::vector<SingularCase<Matrix>> singularCases() {
        return {
            {ZuMatrix3d::kIdentity, 0},
            // Coplanar columns, no two of them parallel, go unnoticed although det is 0.
            {matrix3({{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}), 0},
            {matrix3({{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), 1}, // zero column
            {matrix3({{1, 2, 0, 0}, {1, 2, 0, 0}, {1, 2, 1, 0}, {0, 0, 0, 1}}), 1}, // col0 || col1
            {matrix3({{1, 0, 0, 0}, {0, 1, -3, 0}, {0, 1, -3, 0}, {0, 0, 0, 1}}),
             1},                                                                    // col1 || col2
            {matrix3({{2, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}), 1}, // col2 || col0
            {ZuMatrix3d::rotation(2.0, ZuVector3d(1, 1, 1), ZuPoint3d(1, 2, 3)), 0},
        };
    }

    // The two shears tilt different column pairs, col0 with col1 and col1 with col2. In the last
    // row the order of the product matters: rotation times scale leaves perpendicular columns of
    // lengths 1, 2 and 1, whereas scale times rotation would give columns that are no longer
    // perpendicular.
    static std::vector<OrthoCase<Matrix>> orthoCases() {
        return {
            {ZuMatrix3d::kIdentity, 1, 1},
            {ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 3), ZuPoint3d(3, 1, 0)), 1, 1},
            {ZuMatrix3d::scaling(3, ZuPoint3d(1, 1, 1)), 1, 1},
            {ZuScale3d(2, -2, 2), 1, 1},
            {ZuScale3d(2, 2, 3), 0, 1},
            {ZuScale3d(1, 1 + 5e-13, 1), 1, 1},
            {ZuScale3d(1, 1, 1 + 1e-11), 0, 1}, // lengths compared absolutely
            // Each pair is compared: neighbours within 0.9e-12, the outer pair 1.8e-12 apart.
            {ZuScale3d(1, 1 + 0.9e-12, 1 + 1.8e-12), 0, 1},
            {matrix3({{1, 0.5, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), 0, 0},
            {matrix3({{1, 0, 0, 0}, {0, 1, 0.5, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), 0, 0},
            {ZuMatrix3d::rotation(1.0, ZuVector3d(0, 0, 1), ZuPoint3d()) *
                 ZuMatrix3d(ZuScale3d(1, 2, 1)),
             0, 1},
        };
    }
};

typedef testing::Types<TwoD, ThreeD> Dimensions;

// Makes gtest name the suites by dimension, such as ValueTypesByDimension/TwoD, instead of by the
// index it passes in, which is ignored.
struct DimensionName {
    template <class D> static std::string GetName(int) { return D::name(); }
};

// Carries no state; it exists so that gtest can instantiate the tests for each type in Dimensions.
template <class D> class ValueTypesByDimension : public testing::Test {};
TYPED_TEST_SUITE(ValueTypesByDimension, Dimensions, DimensionName);

// The DeathTest ending makes gtest run this suite ahead of the ordinary ones. With NDEBUG defined
// it is declared but holds no tests.
template <class D> class ValueTypesByDimensionDeathTest : public testing::Test {};
TYPED_TEST_SUITE(ValueTypesByDimensionDeathTest, Dimensions, DimensionName);

} // namespace

TYPED_TEST(ValueTypesByDimension, DirectionTestsWithAndWithoutErrorCondition) {
    const ZuTol tol;
    for (const auto& c : TypeParam::directionCases()) {
        SCOPED_TRACE(describe(c.a) + " vs " + describe(c.b));
        EXPECT_EQ(c.a.isParallelTo(c.b, tol), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, tol), c.codirectional);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, tol), c.perpendicular);
        // Preset to a condition that no row expects, so the checks below prove that the call wrote
        // its result, including kNoError on success.
        Zu::ErrorCondition e1 = Zu::kPointOnArc, e2 = Zu::kPointOnArc, e3 = Zu::kPointOnArc;
        const bool refused = c.err != Zu::kNoError;
        // For two zero vectors the form without an error argument answers 1, while this one
        // answers 0 and reports kThisVectorZero.
        EXPECT_EQ(c.a.isParallelTo(c.b, tol, e1), refused ? 0 : c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, tol, e2), refused ? 0 : c.codirectional);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, tol, e3), refused ? 0 : c.perpendicular);
        EXPECT_EQ(e1, c.err);
        EXPECT_EQ(e2, c.err);
        EXPECT_EQ(e3, c.err);
    }
}

TYPED_TEST(ValueTypesByDimension, ScalesProportionalAndEqual) {
    typedef typename TypeParam::Scale Scale;
    const ZuTol tol;
    for (const auto& c : TypeParam::proportionalCases()) {
        // Only factors 0 and 1 are printed, because the body is shared with the 2D scale, which
        // has no third. The 3D case {2, 2, 2.1} therefore shows as "2, 2".
        SCOPED_TRACE(testing::Message() << c.s[0] << ", " << c.s[1]);
        EXPECT_EQ(c.s.isProportional(tol), c.proportional);
    }
    for (const auto& c : TypeParam::scaleEqualCases()) {
        SCOPED_TRACE(testing::Message() << (c.relative ? "relative " : "absolute ") << c.a[0]
                                        << ", " << c.a[1] << " vs " << c.b[0] << ", " << c.b[1]);
        // The class of the tolerance selects the comparison, so the flag has to choose between two
        // calls rather than two values of one variable.
        if (c.relative)
            EXPECT_EQ(c.a.isEqualTo(c.b, ZuTolA()), c.equal);
        else
            EXPECT_EQ(c.a.isEqualTo(c.b, tol), c.equal);
    }
    for (const auto& c : TypeParam::identityCases()) {
        // Both operators are asked, so that one cannot change without the other.
        EXPECT_EQ(c.s == Scale::kIdentity, c.identity);
        EXPECT_EQ(c.s != Scale::kIdentity, !c.identity);
    }
}

TYPED_TEST(ValueTypesByDimension, MatricesIsSingular) {
    const ZuTol tol;
    int i = 0;
    for (const auto& c : TypeParam::singularCases()) {
        // The trace gives the zero-based position of the row in its table; the matrix itself is
        // not printed.
        SCOPED_TRACE(i++);
        EXPECT_EQ(c.m.isSingular(tol), c.singular);
    }
}

TYPED_TEST(ValueTypesByDimension, MatricesOrthogonalityTests) {
    const ZuTol tol;
    int i = 0;
    for (const auto& c : TypeParam::orthoCases()) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(c.m.isUniScaledOrtho(tol), c.uniScaled);
        EXPECT_EQ(c.m.isScaledOrtho(tol), c.scaled);
    }
}

#ifndef NDEBUG
// Left out when NDEBUG is defined, since the standard assert expands to nothing there and the
// statements would have nothing to die on.
TYPED_TEST(ValueTypesByDimensionDeathTest, IndexOutOfRangeAssertsInDebugBuilds) {
    const unsigned int n = TypeParam::kDim;
    typename TypeParam::Point p;
    typename TypeParam::Vector v;
    typename TypeParam::Matrix m;
    typename TypeParam::Scale s;
    // The const references send the calls through the const accessors, which have checks of their
    // own; the plain objects use the non-const ones.
    const typename TypeParam::Point& cp = p;
    const typename TypeParam::Vector& cv = v;
    const typename TypeParam::Matrix& cm = m;
    // Valid indices run from 0 to n - 1, so n is the first bad one. EXPECT_DEATH runs the
    // statement in a child process, so the test goes on after the abort.
    EXPECT_DEATH((void)p[n], "");
    EXPECT_DEATH((void)cp[7], "");
    EXPECT_DEATH((void)v[n], "");
    EXPECT_DEATH((void)cv[100], "");
    // A matrix has one row and one column more than the dimension.
    EXPECT_DEATH((void)m(n + 1, 0), "");
    // Row and column are each put out of range alone, with the other at 0, so both checks are
    // exercised.
    EXPECT_DEATH((void)cm(0, n + 1), "");
    EXPECT_DEATH((void)s[n], "");
}
#endif
