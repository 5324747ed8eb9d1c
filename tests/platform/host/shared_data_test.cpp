// The library's exported writable data is one variable shared with the host: this program links
// libzu.so as a host does (its references to the data may be copy relocations into the
// program), writes each hook, switch and default from the program's side and checks that the
// library's own code follows, and that the library's constants have one address on both sides.

#include <gtest/gtest.h>

#include <cstddef>

#include "NmMatrix.h"
#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

long gAllocated = 0;
long gFreed = 0;

void* hostAlloc(std::size_t bytes) {
    ++gAllocated;
    return zuiDefaultAllocMem(bytes);
}

void hostFree(void* block) {
    if (block)
        ++gFreed;
    zuiDefaultFreeMem(block);
}

void hostOrtho(const ZuVector3d&, ZuVector3d& result) {
    result = ZuVector3d(0, 1, 0);
}

} // namespace

TEST(HostSharedData, AllocationHooksSetByTheHostServeTheLibrary) {
    const ZuContext::AllocMemFunc savedAlloc = ZuContext::gAllocMem;
    const ZuContext::FreeMemFunc savedFree = ZuContext::gFreeMem;
    ZuContext::gAllocMem = hostAlloc;
    ZuContext::gFreeMem = hostFree;
    {
        NmMatrix big(6, 6); // its entries come from the hook inside the library
        EXPECT_EQ(big.rowDim(), 6);
    }
    ZuContext::gAllocMem = savedAlloc;
    ZuContext::gFreeMem = savedFree;
    EXPECT_EQ(gAllocated, 1);
    EXPECT_EQ(gFreed, 1);
}

TEST(HostSharedData, DefaultToleranceSetByTheHostServesTheLibrary) {
    // Within gTol's equalVector of +z, the world-to-plane frame of a normal is the identity.
    const ZuVector3d nearZ(0.01, 0, 1);
    EXPECT_FALSE(ZuMatrix3d::worldToPlane(nearZ) == ZuMatrix3d::kIdentity);
    const ZuTol saved = ZuContext::gTol;
    ZuContext::gTol.setEqualVector(0.1);
    const ZuMatrix3d frame = ZuMatrix3d::worldToPlane(nearZ);
    ZuContext::gTol = saved;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(frame(r, c), r == c ? 1.0 : 0.0);
}

TEST(HostSharedData, OrthogonalVectorHookSetByTheHostServesTheLibrary) {
    const ZuContext::OrthoVectorFunc saved = ZuContext::gOrthoVector;
    ZuContext::gOrthoVector = hostOrtho;
    const ZuMatrix3d frame = ZuMatrix3d::worldToPlane(ZuVector3d(1, 0, 0));
    ZuContext::gOrthoVector = saved;
    // The frame's first row is the hook's vector.
    EXPECT_EQ(frame(0, 0), 0.0);
    EXPECT_EQ(frame(0, 1), 1.0);
    EXPECT_EQ(frame(0, 2), 0.0);
}

TEST(HostSharedData, KnotToleranceSwitchSetByTheHostServesTheLibrary) {
    const double saved = ZuKnotVector::globalKnotTolerance;
    ZuKnotVector::globalKnotTolerance = 0.25;
    const ZuKnotVector knots; // takes the switch inside the library
    ZuKnotVector::globalKnotTolerance = saved;
    EXPECT_EQ(knots.tolerance(), 0.25);
}

TEST(HostSharedData, ConstantsHaveOneAddress) {
    // The default point on a curve lies on the library's constant x axis, which it recognises
    // by its address: the host's view of that constant must be the same object.
    const ZuImpPointOnCurve3d onAxis;
    EXPECT_EQ(onAxis.curve(), &ZuImpLinearEnt3d::kXAxis);
    EXPECT_EQ(onAxis.point().x, ZuPoint3d::kOrigin.x);
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.direction().x, ZuVector3d::kXAxis.x);
}
