#include <gtest/gtest.h>

#include <cmath>

#include "ZuAllocated.h"
#include "ZuContext.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"

TEST(ZuTolTest, DefaultsAreAbsoluteWithLibraryValues) {
    ZuTol t;
    EXPECT_EQ(t.equalPoint(), 1e-10);
    EXPECT_EQ(t.equalVector(), 1e-12);
    ZuTolA a;
    EXPECT_EQ(a.equalPoint(), 1e-10);
    EXPECT_EQ(a.equalVector(), 1e-12);
    EXPECT_EQ(a.isRelativeTol(), 1);
    a.setToAbsoluteTol();
    EXPECT_EQ(a.isRelativeTol(), 0);
    a.setToRelativeTol();
    EXPECT_EQ(a.isRelativeTol(), 1);
}

TEST(ZuTolTest, SettersStoreAnyValueUnchecked) {
    ZuTol t;
    t.setEqualPoint(-3.0);
    t.setEqualVector(NAN);
    EXPECT_EQ(t.equalPoint(), -3.0);
    EXPECT_TRUE(std::isnan(t.equalVector()));
}

TEST(ZuTolTest, AssignmentCopiesTheRelativeFlag) {
    ZuTolA rel;
    rel.setEqualPoint(0.5);
    ZuTol plain;
    plain = rel;
    EXPECT_EQ(plain.equalPoint(), 0.5);
    // The flag is only visible through ZuTolA: copy back into an absolute ZuTolA.
    ZuTolA probe;
    probe.setToAbsoluteTol();
    probe = plain;
    EXPECT_EQ(probe.isRelativeTol(), 1);

    ZuTolA absolute;
    absolute.setToAbsoluteTol();
    ZuTol fromAbs;
    fromAbs = absolute;
    ZuTolA probe2;
    probe2 = fromAbs;
    EXPECT_EQ(probe2.isRelativeTol(), 0);
}

TEST(ZuContextTest, InitialValues) {
    EXPECT_EQ(ZuContext::gTol.equalPoint(), 1e-10);
    EXPECT_EQ(ZuContext::gTol.equalVector(), 1e-12);
    // The default tolerance is absolute: its flag shows through a relative probe assigned from it.
    ZuTolA probe;
    probe = ZuContext::gTol;
    EXPECT_EQ(probe.isRelativeTol(), 0);
    EXPECT_EQ(ZuContext::gErrorFunc, &zuiDefaultErrorFunc);
    EXPECT_EQ(ZuContext::gOrthoVector, &zuiDefaultOrthoVector);
    ZuContext::gErrorFunc(); // returns at once
    void* p = zuiDefaultAllocMem(16);
    ASSERT_NE(p, nullptr);
    zuiDefaultFreeMem(p);
}

TEST(ZuContextTest, AssignmentChangesNothing) {
    ZuContext a, b;
    ZuTol saved = ZuContext::gTol;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(ZuContext::gTol.equalPoint(), saved.equalPoint());
}

namespace {
struct Tracked : ZuAllocated {
    static int constructed;
    double payload[4] = {1, 2, 3, 4};
    Tracked() { ++constructed; }
};
int Tracked::constructed = 0;
} // namespace

TEST(ZuAllocatedTest, ObjectsComeFromTheHooksAndGoBack) {
    zutest::CountingHooks hooks;
    Tracked* one = new Tracked;
    Tracked* many = new Tracked[3];
    EXPECT_EQ(hooks.allocations(), 2);
    EXPECT_TRUE(zutest::isTracked(one));
    delete one;
    delete[] many;
    EXPECT_EQ(hooks.live(), 0);
    EXPECT_EQ(hooks.frees(), 2);
}

TEST(ZuAllocatedTest, RefusedBlockYieldsNullWithoutConstruction) {
    zutest::CountingHooks hooks;
    Tracked::constructed = 0;
    hooks.failAt(1);
    Tracked* t = new Tracked;
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(Tracked::constructed, 0);
    delete t; // deleting null is a no-op
    Tracked* u = new Tracked;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Tracked::constructed, 1);
    delete u;
}

struct OrthoCase {
    ZuVector3d in;
    ZuVector3d out;
};

TEST(ZuContextTest, DefaultOrthoVector) {
    const OrthoCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0.01, 0, 5}, {5, 0, -0.01}},
        {{1e-13, 0, 0}, {0, 1e-13, 0}}, // the Y-cross candidate is zero within 1e-12
        {{0, 0, 0}, {0, 0, 0}},
        {{0.015625, 0, 1}, {0, 0.015625, 0}}, // the 1/64 test is strict
        {{2, 3, 4}, {-3, 2, 0}},
    };
    for (const OrthoCase& c : cases) {
        ZuVector3d r;
        zuiDefaultOrthoVector(c.in, r);
        EXPECT_DOUBLE_EQ(r.x, c.out.x);
        EXPECT_DOUBLE_EQ(r.y, c.out.y);
        EXPECT_DOUBLE_EQ(r.z, c.out.z);
        EXPECT_EQ(r.x * c.in.x + r.y * c.in.y + r.z * c.in.z, 0.0);
    }
    ZuVector3d alias(0.01, 0, 5);
    zuiDefaultOrthoVector(alias, alias); // result may be the argument itself
    EXPECT_DOUBLE_EQ(alias.x, 5);
    EXPECT_DOUBLE_EQ(alias.z, -0.01);
}

struct PointRuleCase {
    double a[3], b[3];
    double equalPoint;
    bool relative;
    bool equal;
};

TEST(ZuTolTest, ToleranceRuleOnPoints) {
    const PointRuleCase cases[] = {
        // Absolute against relative: the effective tolerance 1e-10 x 1e6 = 1e-4.
        {{1e6, 0, 0}, {1e6 + 5e-5, 0, 0}, 1e-10, false, false},
        {{1e6, 0, 0}, {1e6 + 5e-5, 0, 0}, 1e-10, true, true},
        {{-1e6, 0, 0}, {-1e6 - 5e-5, 0, 0}, 1e-10, true, true}, // magnitudes, not values
        {{1e6, 0, 0}, {1e6, 5e-5, 0}, 1e-10, true, true}, // the scale comes from any coordinate
        {{0, 0, 0}, {0, 0, 2e-10}, 1e-10, true, false},   // never below the tolerance itself
        // Coordinates of magnitude at most 1 compare alike under both.
        {{0.5, -1, 0}, {0.5 + 5e-11, -1, 0}, 1e-10, false, true},
        {{0.5, -1, 0}, {0.5 + 5e-11, -1, 0}, 1e-10, true, true},
        {{0.5, -1, 0}, {0.5 + 2e-10, -1, 0}, 1e-10, false, false},
        {{0.5, -1, 0}, {0.5 + 2e-10, -1, 0}, 1e-10, true, false},
        // A distance exactly equal to the tolerance counts as equal (exact binary values).
        {{0, 0, 0}, {0.25, 0, 0}, 0.25, false, true},
        {{0, 0, 0}, {0.25, 0, 0}, 0.25, true, true},
        {{0, 0, 0}, {0.25000000000000006, 0, 0}, 0.25, false, false},
        {{1, 2, 3}, {1, 2, 3.5}, 0.5, false, true},
        {{0, 0, 0}, {0.375, 0, 0.5}, 0.625, false, true}, // 0.375^2 + 0.5^2 = 0.625^2 exactly
    };
    for (const PointRuleCase& c : cases) {
        ZuTolA tol;
        if (!c.relative)
            tol.setToAbsoluteTol();
        tol.setEqualPoint(c.equalPoint);
        tol.setEqualVector(c.equalPoint);
        const ZuPoint3d a(c.a[0], c.a[1], c.a[2]), b(c.b[0], c.b[1], c.b[2]);
        SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                        << b.x << ", " << b.y << ", " << b.z << ")");
        EXPECT_EQ(a.isEqualTo(b, tol), c.equal);
        EXPECT_EQ(b.isEqualTo(a, tol), c.equal);
        // Vectors follow the same rule with equalVector.
        EXPECT_EQ(a.asVector().isEqualTo(b.asVector(), tol), c.equal);
        if (c.a[2] == 0 && c.b[2] == 0) {
            EXPECT_EQ(ZuPoint2d(a.x, a.y).isEqualTo(ZuPoint2d(b.x, b.y), tol), c.equal);
            EXPECT_EQ(ZuVector2d(a.x, a.y).isEqualTo(ZuVector2d(b.x, b.y), tol), c.equal);
        }
        // A plain ZuTol assigned from this one compares the same way.
        ZuTol plain;
        plain = tol;
        EXPECT_EQ(a.isEqualTo(b, plain), c.equal);
    }
    // equalPoint and equalVector are distinct: a point pair within 1e-10 is not a vector pair
    // within 1e-12.
    const ZuTol tol;
    EXPECT_TRUE(ZuPoint3d(0, 0, 0).isEqualTo(ZuPoint3d(5e-11, 0, 0), tol));
    EXPECT_FALSE(ZuVector3d(0, 0, 0).isEqualTo(ZuVector3d(5e-11, 0, 0), tol));
}
