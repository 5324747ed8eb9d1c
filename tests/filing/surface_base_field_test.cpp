/*
 * Checks that the base part of a surface is filed as one flag, the reversed state of its normal,
 * and that reading applies a stored 1 as a further reversal of the target rather than assigning
 * it. The first test makes the round trip on the roads from allRoads, the second starts from a
 * target that is already reversed, and the third injects failures and passes null filers.
 */
#include <gtest/gtest.h>

#include "FilingRoads.h"
#include "ZuContext.h"
#include "ZuPlane.h"
#include "filing/ZuFileSurfaceBase.h"

using namespace zutest;

TEST(SurfaceBaseField, OneFlagOfTheNormalOnEveryRoad) {
    for (RoadKind k : allRoads()) {
        for (int reversed : {0, 1}) {
            Road road(k);
            SCOPED_TRACE(std::string(road.name()) + " " + std::to_string(reversed));
            ZuPlane src(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1));
            if (reversed)
                src.reverseNormal();
            ASSERT_EQ(ZuFileSurfaceBase::writeZuSurface(road.filer(), src, road.version()),
                      Pemo::kOk);
            ASSERT_EQ(road.kinds(), std::vector<Kind>{Kind::Flag});
            EXPECT_EQ(road.tape().fields[0].i, reversed);
            if (k == RoadKind::Dxf) {
                EXPECT_EQ(road.dxf.groups(), std::vector<int>{70});
            }
            road.tape().rewind();
            // An unreversed target lets the toggle show the stored flag directly: 0 leaves it at 0
            // and 1 takes it to 1.
            ZuPlane target(ZuPoint3d(), ZuVector3d(1, 0, 0));
            ASSERT_EQ(ZuFileSurfaceBase::readZuSurface(road.filer(), target, road.version()),
                      Pemo::kOk);
            EXPECT_EQ(target.isNormalReversed(), reversed);
        }
    }
}

TEST(SurfaceBaseField, AStoredFlagReversesOnceMore) {
    MemoryZuFiler f;
    f.writeBoolean(1);
    f.rewind();
    ZuPlane target(ZuPoint3d(), ZuVector3d(0, 1, 0));
    // With the target at 1, toggling and assigning differ: a stored 1 gives 0, and the normal
    // turns to its opposite.
    target.reverseNormal();
    ASSERT_EQ(target.isNormalReversed(), 1);
    const ZuVector3d before = target.normal();
    ASSERT_EQ(ZuFileSurfaceBase::readZuSurface(&f, target, ZuLibVersion()), Pemo::kOk);
    EXPECT_EQ(target.isNormalReversed(), 0);
    EXPECT_TRUE(target.normal().isEqualTo(-before, ZuContext::gTol));
}

TEST(SurfaceBaseField, FailureLeavesTheSurfaceAsItWas) {
    ZuPlane target(ZuPoint3d(), ZuVector3d(0, 0, 1));
    for (bool sticky : {true, false}) {
        MemoryDxfFiler f;
        f.sticky = sticky;
        f.writeBoolean(70, 1);
        f.rewind();
        f.failOn(1, static_cast<Pemo::ErrorStatus>(44));
        // The injected status comes back from the sticky filer, while the other read returns 0. In
        // neither case may the stored 1 reach the target, which both passes share.
        EXPECT_EQ(ZuFileSurfaceBase::readZuSurface(f.asZuFiler(), target, ZuDxfIO::ZuDxfIOVersion),
                  sticky ? 44 : 0);
        EXPECT_EQ(target.isNormalReversed(), 0);
    }
    MemoryZuFiler w;
    w.failOn(1, static_cast<Pemo::ErrorStatus>(45));
    EXPECT_EQ(ZuFileSurfaceBase::writeZuSurface(&w, target, ZuLibVersion()), 45);
    EXPECT_EQ(ZuFileSurfaceBase::writeZuSurface(nullptr, target, ZuLibVersion()),
              Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileSurfaceBase::readZuSurface(nullptr, target, ZuLibVersion()),
              Pemo::kInvalidInput);
    EXPECT_EQ(target.isNormalReversed(), 0);
}
