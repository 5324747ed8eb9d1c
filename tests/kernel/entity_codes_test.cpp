/*
 * Pins the numeric values of the entity, error and link-kind codes, then checks how an
 * implementation object uses its stored code. The sign of that code tells the two dimensions
 * apart: a 2D entity holds its code negated, a 3D one holds it as it is. Kind tests, code transfer
 * and copying all depend on that sign, so their tests set it first through setEntity2d or
 * setEntity3d. The last test follows one point through the default transformations, each step
 * starting from the result of the one before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Zu.h"
#include "ZuContext.h"
#include "ZuEntity3d.h"
#include "ZuImpEntity3d.h"
#include "ZuLinkType.h"
#include "ZuLinkTypeTable.h"
#include "ZuMatrix3d.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::TestEntity;

namespace {

// Ready before any dynamic initialisation of this file: the table is constant data.
const bool gTableReadyAtLoad =
    ZuLinkTypeTable::kLinkTypeTable.linkType(kLinkPointOnCurve) != nullptr &&
    ZuLinkTypeTable::kLinkTypeTable.linkType(kLinkG1Junction) != nullptr;

} // namespace

// The expected numbers are written out rather than derived from the enum, so an enumerator
// inserted or moved in the middle fails here instead of silently shifting the codes after it.
TEST(ZuEntityCodes, EveryCodeHasItsFiledValue) {
    struct Row {
        int value;
        int expected;
    };
    const Row rows[] = {
        {Zu::kEntity2d, 0},
        {Zu::kEntity3d, 1},
        {Zu::kPointEnt2d, 2},
        {Zu::kPointEnt3d, 3},
        {Zu::kPosition2d, 4},
        {Zu::kPosition3d, 5},
        {Zu::kPointOnCurve2d, 6},
        {Zu::kPointOnCurve3d, 7},
        {Zu::kPointOnSurface, 8},
        {Zu::kBoundedPlane, 9},
        {Zu::kCircArc2d, 10},
        {Zu::kCircArc3d, 11},
        {Zu::kCurve2d, 14},
        {Zu::kCurve3d, 15},
        {Zu::kEllipArc2d, 16},
        {Zu::kEllipArc3d, 17},
        {Zu::kLine2d, 18},
        {Zu::kLine3d, 19},
        {Zu::kLinearEnt2d, 20},
        {Zu::kLinearEnt3d, 21},
        {Zu::kLineSeg2d, 22},
        {Zu::kLineSeg3d, 23},
        {Zu::kPlanarEnt, 24},
        {Zu::kPlane, 25},
        {Zu::kRay2d, 26},
        {Zu::kRay3d, 27},
        {Zu::kSurface, 28},
        {Zu::kSphere, 29},
        {Zu::kCylinder, 30},
        {Zu::kTorus, 31},
        {Zu::kCone, 32},
        {Zu::kSplineEnt2d, 33},
        {Zu::kPolyline2d, 34},
        {Zu::kAugPolyline2d, 35},
        {Zu::kNurbCurve2d, 36},
        {Zu::kCubicSplineCurve2d, 38},
        {Zu::kSplineEnt3d, 39},
        {Zu::kPolyline3d, 40},
        {Zu::kAugPolyline3d, 41},
        {Zu::kNurbCurve3d, 42},
        {Zu::kDiscreteSpline3d, 43},
        {Zu::kCubicSplineCurve3d, 44},
        {Zu::kCompositeCurve2d, 46},
        {Zu::kCompositeCurve3d, 47},
        {Zu::kExternalSurface, 48},
        {Zu::kNurbSurface, 49},
        {Zu::kOffsetSurface, 51},
        {Zu::kExternalCurve3d, 54},
        {Zu::kExternalCurve2d, 55},
        {Zu::kExternalBoundedSurface, 58},
        {Zu::kCurveCurveInt2d, 59},
        {Zu::kCurveCurveInt3d, 60},
        {Zu::kBoundBlock2d, 61},
        {Zu::kBoundBlock3d, 62},
        {Zu::kOffsetCurve2d, 63},
        {Zu::kOffsetCurve3d, 64},
        {Zu::kImpObject, 67},
        {Zu::kHatch, 69},
        {Zu::kCurveSampleData, 72},
        {Zu::kEllipCone, 73},
        {Zu::kIntervalBoundBlock, 75},
        {Zu::kClipBoundary2d, 76},
        {Zu::kExternalObject, 77},
        {Zu::kEntityPairOwner, 78},
        {Zu::kSurfacePairOwner, 79},
        {Zu::kHelix, 80},
    };
    // The first pass checks the values, the second that negation survives the narrowing to 16
    // bits: 80 must come back as -80. Code 0 is its own negation, so that row says nothing about
    // the sign.
    for (const Row& r : rows)
        EXPECT_EQ(r.value, r.expected);
    // The stored code is 16 bits wide: every code fits negated.
    for (const Row& r : rows)
        EXPECT_EQ(static_cast<int>(static_cast<std::int16_t>(-r.value)), -r.expected);

    // Listed in value order, because the loop below uses the index as the expected code. A new
    // entry needs its place in the order and a larger loop bound.
    const int errors[] = {Zu::kNoError,          Zu::kThisVectorZero,   Zu::kFirstArgZero,
                          Zu::kSecondArgZero,    Zu::kProjDirInPlane,   Zu::kPoints1And2Equal,
                          Zu::kPoints1And3Equal, Zu::kPoints2And3Equal, Zu::kPointsCollinear,
                          Zu::kPointTooFar,      Zu::kPointOnArc,       Zu::kPointInsideCircle};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(errors[i], i);
}

TEST(ZuEntityCodes, TheLinkKindTableHoldsTheFourteenKinds) {
    EXPECT_TRUE(gTableReadyAtLoad);
    struct Row {
        ZuLinkName name;
        Zu::EntityId owner, member;
        // Four adjacent fields of one type, filled by position: swapping two of them would still
        // compile and would check the wrong limits.
        long ownerMin, ownerMax, memberMin, memberMax;
        // oDm is set when the owner depends on its member, mDo when the member depends on its
        // owner. The three cache kinds and kLinkExternalObject set both, kLinkG1Junction sets
        // neither, and the other nine set only oDm.
        int oDm, mDo;
    };
    // The rows must stay in the order of the link names' values, since the loop compares each name
    // with a running count.
    const Row rows[] = {
        {kLinkPointOnCurve, Zu::kPointOnCurve3d, Zu::kCurve3d, 0, -1, 1, 1, 1, 0},
        {kLinkPointOnSurface, Zu::kPointOnSurface, Zu::kSurface, 0, -1, 1, 1, 1, 0},
        {kLinkOffsetBase, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 1, 0},
        {kLinkOffsetSurfaceBase, Zu::kOffsetSurface, Zu::kSurface, 0, -1, 1, 1, 1, 0},
        {kLinkCompositeMember, Zu::kCompositeCurve3d, Zu::kCurve3d, 0, -1, 1, -1, 1, 0},
        {kLinkIntersectedCurve, Zu::kCurveCurveInt3d, Zu::kCurve3d, 0, -1, 2, 2, 1, 0},
        {kLinkSampleCache, Zu::kCurve3d, Zu::kAugPolyline3d, 0, 1, 0, -1, 1, 1},
        {kLinkBoundBlockCache, Zu::kCurve3d, Zu::kIntervalBoundBlock, 0, 1, 0, -1, 1, 1},
        {kLinkSampleDataCache, Zu::kCurve3d, Zu::kCurveSampleData, 0, 1, 0, -1, 1, 1},
        {kLinkDroppedArc, Zu::kCompositeCurve3d, Zu::kEllipArc3d, 0, -1, 0, -1, 1, 0},
        {kLinkExternalObject, Zu::kEntity3d, Zu::kExternalObject, 0, 1, 0, 1, 1, 1},
        {kLinkEntityPair, Zu::kEntityPairOwner, Zu::kEntity3d, 0, -1, 2, 2, 1, 0},
        {kLinkSurfacePair, Zu::kSurfacePairOwner, Zu::kSurface, 0, -1, 2, 2, 1, 0},
        {kLinkG1Junction, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 0, 0},
    };
    // Incremented before use, so the kinds run from 1 to 14 and 0 stays free for the empty record
    // checked at the end.
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        EXPECT_EQ(static_cast<int>(r.name), n);
        const ZuLinkType* t = ZuLinkTypeTable::kLinkTypeTable.linkType(r.name);
        // An assertion rather than an expectation, because the lines below dereference the record.
        // The streamed n tells which kind failed.
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->linkName(), r.name);
        EXPECT_EQ(t->ownerType(), r.owner) << n;
        EXPECT_EQ(t->memberType(), r.member) << n;
        EXPECT_EQ(t->numOwnerMin(), r.ownerMin) << n;
        EXPECT_EQ(t->numOwnerMax(), r.ownerMax) << n;
        EXPECT_EQ(t->numMemberMin(), r.memberMin) << n;
        EXPECT_EQ(t->numMemberMax(), r.memberMax) << n;
        EXPECT_EQ(t->ownerDependsOnMember(), r.oDm) << n;
        EXPECT_EQ(t->memberDependsOnOwner(), r.mDo) << n;
    }
    // A copy of a record is not part of any table.
    ZuLinkType copy(*ZuLinkTypeTable::kLinkTypeTable.linkType(kLinkSampleCache));
    EXPECT_EQ(copy.memberType(), Zu::kAugPolyline3d);
    // A default-constructed record carries link name 0, which matches none of the fourteen kinds.
    const ZuLinkType empty;
    EXPECT_EQ(static_cast<int>(empty.linkName()), 0);
}

// The table is destroyed by hand, so this must not happen in the process that runs the other
// tests. std::_Exit ends the child without running static destructors, which would otherwise
// destroy the table a second time. Exit code 0 means the waiting line was released along with the
// point.
TEST(ZuEntityCodes, LinksOnAnObjectOutlivingTheTableStillReadTheirKinds) {
    // At unload the table goes before the constant lines; an object that still holds a link
    // then is destroyed after the table. Run that order in a child process.
    EXPECT_EXIT(
        {
            zutest::TestObject* point = new zutest::TestObject(1);
            zutest::TestObject* line = new zutest::TestObject(2);
            point->createLink(*line, kLinkPointOnCurve);
            line->deleteIfNotUsed();
            ZuLinkTypeTable::kLinkTypeTable.~ZuLinkTypeTable();
            delete point; // removes the link, reads its kind, releases the waiting line
            std::_Exit(zutest::TestObject::alive(2) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ZuEntityCodes, KindTestsAnswerLevelByLevel) {
    // An implementation of a 2D line stores -18.
    TestEntity line2d(ZuPoint3d(), Zu::kLine3d);
    ZuImpEntity3d& imp = line2d;
    // Replaces the 3D code given to the constructor: kLine2d is 18 and is stored as -18.
    imp.setEntity2d(nullptr, Zu::kLine2d);
    EXPECT_EQ(imp.entityType(), -18);
    // Flag 0 answers for the 3D implementation class whatever the stored code, while flag 1
    // answers for the entity that the code names.
    EXPECT_EQ(imp.type(0), Zu::kLinearEnt3d);
    EXPECT_EQ(imp.type(1), Zu::kLine2d);
    struct Row {
        Zu::EntityId id;
        int flag;
        int expected;
    };
    // With flag 1 the 2D line matches its 2D ancestors and no 3D kind; with flag 0 the answers are
    // reversed. kImpObject matches under each flag tried, even 7, and the unrelated kPosition3d
    // under neither 0 nor 1.
    const Row rows[] = {
        {Zu::kEntity2d, 1, 1},   {Zu::kLinearEnt2d, 1, 1}, {Zu::kLine2d, 1, 1},
        {Zu::kCurve2d, 1, 1},    {Zu::kEntity3d, 1, 0},    {Zu::kLinearEnt3d, 1, 0},
        {Zu::kEntity3d, 0, 1},   {Zu::kLinearEnt3d, 0, 1}, {Zu::kCurve3d, 0, 1},
        {Zu::kEntity2d, 0, 0},   {Zu::kLine2d, 0, 0},      {Zu::kImpObject, 0, 1},
        {Zu::kImpObject, 1, 1},  {Zu::kImpObject, 7, 1},   {Zu::kPosition3d, 0, 0},
        {Zu::kPosition3d, 1, 0},
    };
    // Both sides are reduced to zero or non-zero, so a kind test may return any non-zero value for
    // yes.
    for (const Row& r : rows)
        EXPECT_EQ(imp.isKindOf(r.id, r.flag) != 0, r.expected != 0) << r.id << " " << r.flag;

    // The 3D twin.
    TestEntity line3d(ZuPoint3d(), Zu::kLine3d);
    EXPECT_EQ(line3d.type(1), Zu::kLine3d);
    EXPECT_TRUE(line3d.isKindOf(Zu::kEntity3d, 1));
    EXPECT_FALSE(line3d.isKindOf(Zu::kEntity2d, 1));
    EXPECT_TRUE(line3d.isKindOf(Zu::kLine3d, 1));
}

TEST(ZuEntityCodes, SetEntityTypeCarriesTheTwoDimensionalSide) {
    TestEntity from2d, from3d, target;
    from2d.setEntity2d(nullptr, Zu::kLine2d);
    // The object called supplies only the side; the target receives the code. from2d holds a
    // negative code, so the 2D argument is taken and stored as -22.
    from2d.setEntityType(target, Zu::kLineSeg3d, Zu::kLineSeg2d);
    EXPECT_EQ(target.entityType(), -22);
    // The target still holds -22 here and ends at 23, so its own earlier side has no influence.
    from3d.setEntityType(target, Zu::kLineSeg3d, Zu::kLineSeg2d);
    EXPECT_EQ(target.entityType(), 23);
    // setEntity2d stores the negated magnitude whatever the sign it is given.
    target.setEntity2d(nullptr, static_cast<Zu::EntityId>(-18));
    EXPECT_EQ(target.entityType(), -18);
    // Goes from -18 to 19: setting a 3D entity also clears the 2D sign.
    target.setEntity3d(nullptr, Zu::kLine3d);
    EXPECT_EQ(target.entityType(), 19);
}

TEST(ZuEntityCodes, CopiesOfAnImplementationCarryTheCodeOnly) {
    TestEntity a(ZuPoint3d(1, 2, 3));
    a.setEntity2d(nullptr, Zu::kLine2d);
    // Gives the source a face before it is copied; without one, the null checks on the copies
    // would prove nothing.
    ZuEntity3d* face = a.entity3d(1);
    ASSERT_NE(face, nullptr);
    TestEntity b(a);
    EXPECT_EQ(b.entityType(), a.entityType());
    EXPECT_EQ(b.entity3d(0), nullptr);
    TestEntity c(ZuPoint3d(), Zu::kLineSeg3d);
    // c starts with the 3D code 23, so equality with a afterwards shows that assignment replaces
    // both the magnitude and the sign.
    c.assignBase(a);
    EXPECT_EQ(c.entityType(), a.entityType());
    EXPECT_EQ(c.entity3d(0), nullptr);
}

TEST(ZuEntityCodes, TheDefaultTransformationsBuildTheirMatrix) {
    TestEntity e(ZuPoint3d(1, 0, 0));
    ZuImpEntity3d& imp = e;
    // A zero vector is not skipped: it still counts as one transformation, with the identity as
    // its matrix.
    imp.translateBy(ZuVector3d());
    EXPECT_EQ(e.transforms, 1);
    EXPECT_TRUE(e.lastMatrix.isEqualTo(ZuMatrix3d::kIdentity, ZuTol()));
    // (1,0,0) plus (1,2,3) gives (2,2,3).
    imp.translateBy(ZuVector3d(1, 2, 3));
    EXPECT_TRUE(e.point.isEqualTo(ZuPoint3d(2, 2, 3), ZuTol()));
    // A quarter turn about the z direction through (2,0,0): the offset from the centre, (0,2,3),
    // becomes (-2,0,3), which puts the point at (0,0,3).
    imp.rotateBy(M_PI / 2, ZuVector3d(0, 0, 1), ZuPoint3d(2, 0, 0));
    EXPECT_TRUE(e.point.isEqualTo(ZuPoint3d(0, 0, 3), ZuTol()));
    // Scaling works from the given centre, not the origin: z lies 2 above 1, doubles to 4 above it
    // and ends at 5.
    imp.scaleBy(2.0, ZuPoint3d(0, 0, 1));
    EXPECT_TRUE(e.point.isEqualTo(ZuPoint3d(0, 0, 5), ZuTol()));
    // Two translations, one rotation and one scaling: each call applied exactly one matrix.
    EXPECT_EQ(e.transforms, 4);
    EXPECT_EQ(imp.isGeometricallyEqual(e, ZuTol()), 1);
    EXPECT_EQ(imp.getExternalEntity(), nullptr);
    // The operators compare within a tolerance: a difference of 1e-11 in z still counts as equal,
    // while the difference of 1 set below does not.
    TestEntity f(ZuPoint3d(0, 0, 5 + 1e-11));
    EXPECT_EQ(imp == f, 1);
    EXPECT_EQ(imp != f, 0);
    f.point.z = 6;
    EXPECT_EQ(imp == f, 0);
    EXPECT_EQ(imp != f, 1);
}
