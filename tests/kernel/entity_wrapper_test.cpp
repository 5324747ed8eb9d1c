#include <gtest/gtest.h>

#include <cmath>

#include "ZuContext.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpEntity3d.h"
#include "ZuLine2d.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::TestEntity;
using zutest::TestWrapper2d;
using zutest::TestWrapper3d;
using zutest::wordOf;

namespace {

class ZuEntityWrappers : public testing::Test {
protected:
    void SetUp() override { mLiveAtStart = TestEntity::live(); }
    void TearDown() override { EXPECT_EQ(TestEntity::live(), mLiveAtStart); }
    int mLiveAtStart = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Who deletes whom: every way a wrapper and an implementation are paired.

TEST_F(ZuEntityWrappers, AnOwningWrapperDeletesItsImplementationAndLeavesNullAndZero) {
    CountingHooks hooks;
    {
        TestWrapper3d w(ZuPoint3d(1, 2, 3));
        ZuImpEntity3d* imp = w.imp();
        EXPECT_EQ(w.word(), 37);
        EXPECT_EQ(imp->entity3d(0), static_cast<ZuEntity3d*>(&w));
        EXPECT_EQ(imp->entityType(), Zu::kLine3d);
        EXPECT_EQ(w.type(), Zu::kLine3d);
        EXPECT_EQ(TestEntity::live(), mLiveAtStart + 1);
    }
    EXPECT_EQ(TestEntity::live(), mLiveAtStart);
    EXPECT_EQ(hooks.live(), 0);

    // The destructor's effect on the two words, seen through a heap wrapper's block.
    TestWrapper3d* w = new TestWrapper3d;
    w->~TestWrapper3d();
    EXPECT_EQ(w->imp(), nullptr);
    EXPECT_EQ(w->word(), 0);
    ZuContext::gFreeMem(w);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, CopiesOwnNewImplementationsWithTheSourcesCode) {
    CountingHooks hooks;
    TestWrapper2d line2d(ZuPoint3d(1, 2, 0));
    EXPECT_EQ(line2d.imp()->entityType(), -18);
    {
        TestWrapper2d c(line2d);
        EXPECT_NE(c.imp(), line2d.imp());
        EXPECT_EQ(c.word(), 37);
        EXPECT_EQ(c.imp()->entityType(), -18);
        EXPECT_EQ(c.imp()->entity2d(0), static_cast<ZuEntity2d*>(&c));
        EXPECT_EQ(c.type(), Zu::kLine2d);
        EXPECT_TRUE(c.isEqualTo(line2d, ZuTol()));
    }
    ZuEntity2d* heap = line2d.copy();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(impOf(heap)->entityType(), -18);
    EXPECT_EQ(impOf(heap)->entity2d(0), heap);
    EXPECT_EQ(wordOf(heap), 37);
    delete heap;

    TestWrapper3d w3(ZuPoint3d(4, 5, 6));
    ZuEntity3d* copy3 = w3.copy();
    ASSERT_NE(copy3, nullptr);
    EXPECT_EQ(impOf(copy3)->entityType(), Zu::kLine3d);
    EXPECT_EQ(*copy3 == w3, 1);
    EXPECT_EQ(*copy3 != w3, 0);
    delete copy3;
    // A 3D copy of an implementation that serves a 2D class keeps the negative code.
    TestWrapper3d view(*line2d.imp(), 0); // borrows, and becomes the face
    EXPECT_EQ(line2d.imp()->entityType(), 18);
    line2d.imp()->setEntity2d(&line2d, Zu::kLine2d);
}

TEST_F(ZuEntityWrappers, ABorrowingWrapperLeavesTheImplementationAndClearsItsBackPointer) {
    CountingHooks hooks;
    TestEntity* imp = new TestEntity(ZuPoint3d(1, 0, 0));
    {
        TestWrapper3d b(*imp, 0);
        EXPECT_EQ(b.word(), -37);
        EXPECT_EQ(imp->entity3d(0), static_cast<ZuEntity3d*>(&b));
        EXPECT_EQ(imp->entityType(), Zu::kLine3d);
        TestWrapper2d b2(*imp, 0);
        EXPECT_EQ(imp->entityType(), -19);
        EXPECT_EQ(imp->entity2d(0), static_cast<ZuEntity2d*>(&b2));
    }
    EXPECT_EQ(TestEntity::live(), mLiveAtStart + 1);
    EXPECT_EQ(imp->entity3d(0), nullptr);
    // Had the back pointer been left, this would free a stack address.
    imp->setDeleteApiObj(1);
    delete imp;
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, AWrapperMadeOnDemandIsOwnedAndFreedByItsImplementation) {
    CountingHooks hooks;
    TestEntity* imp = new TestEntity;
    imp->setEntity3d(nullptr, Zu::kLine3d);
    const long before = hooks.allocations();
    EXPECT_EQ(imp->entity3d(0), nullptr);
    EXPECT_EQ(hooks.allocations(), before);
    ZuEntity3d* face = imp->entity3d(1);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(imp->entity3d(1), face);
    EXPECT_EQ(wordOf(face), -37);
    EXPECT_EQ(impOf(face), imp);
    EXPECT_EQ(face->type(), Zu::kLine3d);
    EXPECT_EQ(face->isKindOf(Zu::kCurve3d), 1);
    delete imp; // frees the face too, without the face deleting imp again
    EXPECT_EQ(hooks.live(), 0);

    TestEntity* imp2 = new TestEntity;
    imp2->setEntity2d(nullptr, Zu::kLine2d);
    ZuEntity2d* face2 = imp2->entity2d(1);
    ASSERT_NE(face2, nullptr);
    EXPECT_EQ(imp2->entityType(), -18);
    EXPECT_EQ(face2->type(), Zu::kLine2d);
    EXPECT_EQ(imp2->deleteIfNotUsed(), 1);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, TheDeleteWrapperFlagTurnsTheWrapperIntoABorrower) {
    CountingHooks hooks;
    // The implementation goes first and takes the wrapper with it.
    TestWrapper3d* w = new TestWrapper3d(ZuPoint3d(1, 1, 1));
    ZuImpEntity3d* imp = w->imp();
    imp->setDeleteApiObj(1);
    EXPECT_EQ(w->word(), -37);
    EXPECT_EQ(imp->deleteIfNotUsed(), 1);
    EXPECT_EQ(hooks.live(), 0);

    // The wrapper goes first: it lets go of the implementation, which then owns nothing.
    w = new TestWrapper3d(ZuPoint3d(2, 2, 2));
    imp = w->imp();
    imp->setDeleteApiObj(1);
    delete w;
    EXPECT_EQ(imp->entity3d(0), nullptr);
    EXPECT_EQ(TestEntity::live(), mLiveAtStart + 1);
    delete imp;
    EXPECT_EQ(hooks.live(), 0);

    // Clearing the flag hands nothing back: the wrapper borrows, the implementation is freed
    // by whoever deletes it.
    w = new TestWrapper3d(ZuPoint3d(3, 3, 3));
    imp = w->imp();
    imp->setDeleteApiObj(1);
    imp->setDeleteApiObj(0);
    delete w;
    delete imp;
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, AnImplementationDeletedElsewhereLeavesItsOwningWrapperHarmless) {
    CountingHooks hooks;
    TestWrapper3d* w = new TestWrapper3d;
    ZuImpEntity3d* imp = w->imp();
    EXPECT_EQ(imp->deleteIfNotUsed(), 1);
    EXPECT_EQ(w->imp(), nullptr);
    delete w; // no second deletion
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, AnOwningWrapperDeletesAWaitingImplementationOnce) {
    // The implementation waits on a dependant's link; the dependant drops that link when it
    // hears of the deletion, which must not ask the dying implementation to go once more.
    CountingHooks hooks;
    zutest::TestObject point(1);
    TestWrapper3d* w = new TestWrapper3d;
    ZuImpEntity3d* imp = w->imp();
    ASSERT_EQ(point.createLink(*imp, kLinkPointOnCurve), 1);
    ASSERT_EQ(imp->deleteIfNotUsed(), 0);
    point.setHandler([&](zutest::TestObject& self, const ZuLink& link, char event) {
        if (event == 'd')
            self.removeLink(*link.member(), kLinkPointOnCurve);
    });
    delete w;
    EXPECT_EQ(point.firstLink(), nullptr);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, ProtectedFactoriesMakeOwningAndBorrowingHeapWrappers) {
    CountingHooks hooks;
    TestWrapper3d maker;
    TestEntity* imp = new TestEntity;
    ZuEntity3d* owning = maker.makeOwning(imp);
    ASSERT_NE(owning, nullptr);
    EXPECT_EQ(wordOf(owning), 37);
    EXPECT_EQ(imp->entity3d(0), owning);
    delete owning;

    imp = new TestEntity;
    ZuEntity3d* borrowing = maker.makeBorrowing(*imp);
    ASSERT_NE(borrowing, nullptr);
    EXPECT_EQ(wordOf(borrowing), -37);
    delete borrowing;
    EXPECT_EQ(imp->entity3d(0), nullptr);

    ZuEntity2d* owning2d = maker.makeOwning2d(imp);
    ASSERT_NE(owning2d, nullptr);
    EXPECT_EQ(imp->entityType(), -19);
    delete owning2d;

    TestWrapper2d maker2d;
    imp = new TestEntity;
    imp->setEntity2d(nullptr, Zu::kLine2d);
    ZuEntity2d* b2 = maker2d.makeBorrowing(*imp);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(imp->entityType(), -18);
    delete b2;
    ZuEntity2d* o2 = maker2d.makeOwning(imp);
    delete o2;
    EXPECT_EQ(hooks.live(), 2); // the two makers' own implementations
}

TEST_F(ZuEntityWrappers, ANewOwnerReplacesAndReleasesAWrapperTheImplementationOwned) {
    CountingHooks hooks;
    TestEntity* imp = new TestEntity;
    ZuEntity3d* face = imp->entity3d(1);
    ASSERT_NE(face, nullptr);
    {
        // A borrower does not displace the owned face.
        TestWrapper3d b(*imp, 0);
        EXPECT_EQ(imp->entity3d(0), face);
    }
    EXPECT_EQ(imp->entity3d(0), face);
    // An owner does, and the face it replaces is released.
    TestWrapper3d owner(imp);
    EXPECT_EQ(imp->entity3d(0), static_cast<ZuEntity3d*>(&owner));
    EXPECT_EQ(hooks.live(), 1); // only imp itself
}

TEST_F(ZuEntityWrappers, DefaultStateAndSelfAssignmentChangeNothing) {
    CountingHooks hooks;
    struct Abstract : ZuEntity3d {
        ZuImpEntity3d* imp() const { return impObj; }
        int word() const { return ownership; }
    };
    {
        Abstract a;
        EXPECT_EQ(a.imp(), nullptr);
        EXPECT_EQ(a.word(), 37);
    }
    TestWrapper2d w(ZuPoint3d(1, 2, 0));
    ZuImpEntity3d* imp = w.imp();
    w = w;
    EXPECT_EQ(w.imp(), imp);
    EXPECT_EQ(w.word(), 37);
    EXPECT_EQ(imp->entity2d(0), static_cast<ZuEntity2d*>(&w));
    EXPECT_EQ(imp->entityType(), -18);
    EXPECT_EQ(hooks.allocations(), 1); // the test wrapper's implementation only
}

TEST_F(ZuEntityWrappers, AssignmentCopiesBeforeItLetsGoOfTheOldImplementation) {
    // The target's implementation holds a part whose face is the source: the source lives
    // only through the implementation that the assignment lets go of.
    struct Holder : TestEntity {
        Holder() : part(new TestEntity(ZuPoint3d(7, 8, 9))) {}
        ~Holder() override { delete part; }
        TestEntity* part;
    };
    CountingHooks hooks;
    Holder* holder = new Holder;
    TestWrapper3d target(holder);
    ZuEntity3d* source = holder->part->entity3d(1);
    ASSERT_NE(source, nullptr);
    static_cast<ZuEntity3d&>(target) = *source;
    EXPECT_EQ(target.word(), 37);
    EXPECT_TRUE(
        static_cast<TestEntity*>(target.imp())->point.isEqualTo(ZuPoint3d(7, 8, 9), ZuTol()));
    EXPECT_EQ(target.imp()->entity3d(0), static_cast<ZuEntity3d*>(&target));
    EXPECT_EQ(hooks.live(), 1); // the copy; the holder, its part and the part's face are gone
}

TEST_F(ZuEntityWrappers, AssigningToABorrowerDetachesItFromTheImplementationItBorrowed) {
    CountingHooks hooks;
    TestEntity* imp = new TestEntity;
    TestWrapper3d source(ZuPoint3d(1, 2, 3));
    {
        TestWrapper3d b(*imp, 0);
        static_cast<ZuEntity3d&>(b) = source;
        EXPECT_EQ(b.word(), 37);
        EXPECT_NE(b.imp(), imp);
        EXPECT_EQ(imp->entity3d(0), nullptr);
    }
    delete imp;

    // A wrapper that its implementation owns stays owned by it after an assignment: the
    // implementation still frees it, and the wrapper its new implementation.
    TestEntity* holder = new TestEntity;
    ZuEntity3d* face = holder->entity3d(1);
    ASSERT_NE(face, nullptr);
    *face = source;
    EXPECT_NE(impOf(face), holder);
    EXPECT_EQ(wordOf(face), 37);
    delete holder;
    EXPECT_EQ(hooks.live(), 1); // source's implementation
}

TEST_F(ZuEntityWrappers, AFailedCopyLeavesTheTargetAsItWas) {
    CountingHooks hooks;
    TestWrapper3d a(ZuPoint3d(1, 0, 0)), b(ZuPoint3d(2, 0, 0));
    ZuImpEntity3d* before = a.imp();
    TestEntity::failNextCopy() = true;
    static_cast<ZuEntity3d&>(a) = b;
    EXPECT_EQ(a.imp(), before);
    EXPECT_EQ(before->entity3d(0), static_cast<ZuEntity3d*>(&a));

    // copy(): the wrapper, then the implementation; either refusal gives null and no leak.
    long runs = zutest::forEachAllocationFailure([&] {
        ZuEntity3d* c = b.copy();
        if (c) {
            EXPECT_NE(impOf(c), nullptr);
            delete c;
        }
    });
    EXPECT_EQ(runs, 2);
    runs = zutest::forEachAllocationFailure([&] {
        TestWrapper2d w2(ZuPoint3d(1, 1, 0));
        ZuEntity2d* c = w2.copy();
        delete c;
    });
    EXPECT_EQ(runs, 3);
}

TEST_F(ZuEntityWrappers, AWrapperOnDemandThatCannotBeAllocatedLeavesTheFlagAlone) {
    CountingHooks hooks;
    TestEntity imp;
    hooks.failAt(1);
    EXPECT_EQ(imp.entity3d(1), nullptr);
    EXPECT_EQ(imp.entity3d(0), nullptr);
    hooks.failAt(1);
    EXPECT_EQ(imp.entity2d(1), nullptr);
    // Later a stack wrapper becomes the face; with the flag left set the implementation would
    // free that stack wrapper.
    { TestWrapper3d b(imp, 0); }
    TestWrapper3d maker;
    hooks.failAt(1);
    EXPECT_EQ(maker.makeOwning(&imp), nullptr);
    hooks.failAt(1);
    EXPECT_EQ(maker.makeBorrowing(imp), nullptr);
    EXPECT_EQ(imp.entity3d(0), nullptr);
}

TEST_F(ZuEntityWrappers, ATemporaryWrapperIsTheFaceOnlyWhileItLives) {
    CountingHooks hooks;
    TestEntity* imp = new TestEntity;
    {
        ZuEntity3d view = *imp;
        EXPECT_EQ(imp->entity3d(0), &view);
        EXPECT_EQ(view.type(), Zu::kLine3d);
    }
    EXPECT_EQ(imp->entity3d(0), nullptr);
    // With an owned face the temporary only borrows; the face stays and is freed once.
    ZuEntity3d* face = imp->entity3d(1);
    {
        ZuEntity3d view = *imp;
        EXPECT_EQ(imp->entity3d(0), face);
    }
    EXPECT_EQ(imp->entity3d(0), face);
    delete imp;
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(ZuEntityWrappers, StackImplementationsAreNeverFreedByAnOwningWrapper) {
    TestEntity local;
    {
        TestWrapper3d w(&local);
        EXPECT_EQ(w.word(), 37);
    }
    EXPECT_EQ(local.entity3d(0), nullptr);
    EXPECT_EQ(TestEntity::live(), mLiveAtStart + 1);
}

// ---------------------------------------------------------------------------------------------
// Queries and transformations

TEST_F(ZuEntityWrappers, QueriesForwardWithThePublicView) {
    TestWrapper2d w2(ZuPoint3d(3, 4, 0));
    EXPECT_EQ(w2.type(), Zu::kLine2d);
    EXPECT_EQ(w2.isKindOf(Zu::kEntity2d), 1);
    EXPECT_EQ(w2.isKindOf(Zu::kLinearEnt2d), 1);
    EXPECT_EQ(w2.isKindOf(Zu::kEntity3d), 0);
    EXPECT_EQ(w2.isOn(ZuPoint2d(3, 4), ZuTol()), 1); // tested as (3, 4, 0)
    EXPECT_EQ(w2.isOn(ZuPoint2d(3, 4.1), ZuTol()), 0);
    TestWrapper2d other(ZuPoint3d(3, 4, 0));
    EXPECT_EQ(w2 == other, 1);
    EXPECT_EQ(w2 != other, 0);
    TestWrapper3d w3(ZuPoint3d(1, 2, 3));
    EXPECT_EQ(w3.isOn(ZuPoint3d(1, 2, 3 + 1e-11), ZuTol()), 1);
    EXPECT_EQ(w3.isKindOf(Zu::kEntity2d), 0);
}

TEST_F(ZuEntityWrappers, ThreeDimensionalTransformationsForward) {
    TestWrapper3d w(ZuPoint3d(1, 0, 0));
    TestEntity* imp = static_cast<TestEntity*>(w.imp());
    ZuEntity3d& e = w;
    EXPECT_EQ(&e.translateBy(ZuVector3d(0, 0, 1)), &e);
    e.rotateBy(M_PI, ZuVector3d(0, 0, 1), ZuPoint3d());
    e.scaleBy(3.0, ZuPoint3d());
    e.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 1, 1)));
    EXPECT_TRUE(imp->point.isEqualTo(ZuPoint3d(-2, 1, 4), ZuTol()));
    EXPECT_EQ(imp->transforms, 4);
}

TEST_F(ZuEntityWrappers, TwoDimensionalTransformationsLiftTheirArguments) {
    TestWrapper2d w(ZuPoint3d(1, 0, 0));
    TestEntity* imp = static_cast<TestEntity*>(w.imp());
    ZuEntity2d& e = w;
    EXPECT_EQ(&e.translateBy(ZuVector2d(1, 2)), &e);
    EXPECT_TRUE(imp->lastMatrix.isEqualTo(ZuMatrix3d::translation(ZuVector3d(1, 2, 0)), ZuTol()));
    e.rotateBy(M_PI / 2, ZuPoint2d(2, 0)); // about the z axis through (2, 0, 0)
    EXPECT_TRUE(imp->point.isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    e.scaleBy(2.0, ZuPoint2d(1, 1));
    EXPECT_TRUE(imp->point.isEqualTo(ZuPoint3d(-1, -1, 0), ZuTol()));
    EXPECT_EQ(imp->lastMatrix(2, 2), 2.0);
}

TEST_F(ZuEntityWrappers, TheTwoDimensionalMatrixIsLiftedWithItsZScale) {
    const double c = std::cos(0.3), s = std::sin(0.3);
    ZuMatrix2d rot;
    rot(0, 0) = c;
    rot(0, 1) = -s;
    rot(1, 0) = s;
    rot(1, 1) = c;
    rot(0, 2) = 5;
    rot(1, 2) = 7;
    ZuMatrix2d reflect;
    reflect(1, 1) = -1;
    ZuMatrix2d nearUnit;
    nearUnit(0, 0) = 1 + 1e-13;
    ZuMatrix2d stretch;
    stretch(0, 0) = 3;
    ZuMatrix2d projective;
    projective(2, 0) = 0.5;
    projective(2, 1) = 0.25;
    projective(2, 2) = 2;
    struct Row {
        ZuMatrix2d m;
        double s;
    };
    const Row rows[] = {
        {rot, 1.0},
        {ZuMatrix2d::scaling(2.0, ZuPoint2d(1, 1)), 2.0},
        {ZuMatrix2d::scaling(0.25, ZuPoint2d()), 0.25}, // no snapping below 0.5
        {ZuMatrix2d::scaling(0.6, ZuPoint2d()), 0.6},
        {reflect, 1.0},
        {nearUnit, 1.0},
        {stretch, 3.0},
        {projective, 1.0},
    };
    for (const Row& r : rows) {
        TestWrapper2d w;
        TestEntity* imp = static_cast<TestEntity*>(w.imp());
        w.transformBy(r.m);
        const ZuMatrix3d& l = imp->lastMatrix;
        EXPECT_EQ(l(2, 2), r.s);
        const double expected[4][4] = {{r.m(0, 0), r.m(0, 1), 0, r.m(0, 2)},
                                       {r.m(1, 0), r.m(1, 1), 0, r.m(1, 2)},
                                       {0, 0, r.s, 0},
                                       {r.m(2, 0), r.m(2, 1), 0, r.m(2, 2)}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(l(i, j), expected[i][j]) << i << j;
    }
}

TEST_F(ZuEntityWrappers, TwoDimensionalMirrorGoesThroughThePlaneOfTheLine) {
    // Images of (1, 2) in lines through (0, 1).
    struct Row {
        ZuVector2d dir;
        ZuPoint2d image;
    };
    const Row rows[] = {
        {ZuVector2d(1, 0), ZuPoint2d(1, 0)},   // y = 1
        {ZuVector2d(-3, 0), ZuPoint2d(1, 0)},  // the same line, its direction made unit first
        {ZuVector2d(0, 2), ZuPoint2d(-1, 2)},  // x = 0
        {ZuVector2d(1, 1), ZuPoint2d(1, 2)},   // y = x + 1 holds (1, 2)
        {ZuVector2d(1, -1), ZuPoint2d(-1, 0)}, // y = 1 - x
    };
    for (const Row& r : rows) {
        TestWrapper2d w(ZuPoint3d(1, 2, 0));
        TestEntity* imp = static_cast<TestEntity*>(w.imp());
        const ZuLine2d line(ZuPoint2d(0, 1), r.dir);
        EXPECT_EQ(&w.mirror(line), &w);
        EXPECT_EQ(imp->transforms, 1);
        EXPECT_NEAR(imp->point.x, r.image.x, 1e-14) << r.dir.x << " " << r.dir.y;
        EXPECT_NEAR(imp->point.y, r.image.y, 1e-14) << r.dir.x << " " << r.dir.y;
        EXPECT_NEAR(imp->point.z, 0.0, 1e-15);
    }
    // A direction shorter than equalVector is not made unit but still used: the entity is
    // transformed, not refused.
    TestWrapper2d w(ZuPoint3d(1, 2, 0));
    w.mirror(ZuLine2d(ZuPoint2d(0, 1), ZuVector2d(1e-13, 0)));
    EXPECT_EQ(static_cast<TestEntity*>(w.imp())->transforms, 1);
}
