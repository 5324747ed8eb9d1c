#include <gtest/gtest.h>

#include <cmath>

#include "ZuAllocated.h"
#include "ZuContext.h"
#include "ZuTol.h"
#include "ZuTolA.h"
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
    a = b;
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
