// The objects built when the library is loaded, in the order in which they must exist: the
// constant axis lines, then the link-kind table, then the coordinate planes and the static
// implementation constants. Unloading destroys them in the reverse order. Their definitions all
// stay in this one translation unit, which fixes that order.
//
// The link kinds themselves are constant data in static storage, complete before any code of
// the library runs and never released: a link that still ties a constant at unload can always
// read its kind.

#include "kernel/ZuStatics.h"
#include "Zu.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinkTypeTable.h"
#include "ZuPlane.h"

// Each kind is chained to the one registered before it, kLinkPointOnCurve first: read from its
// head, the list runs from kLinkG1Junction back to kLinkPointOnCurve.
ZuLinkType ZuLinkTypeTable::sLibraryKinds[14] = {
    ZuLinkType(ZuLinkType(kLinkPointOnCurve, Zu::kPointOnCurve3d, Zu::kCurve3d, 0, -1, 1, 1, 1, 0),
               nullptr),
    ZuLinkType(
        ZuLinkType(kLinkPointOnSurface, Zu::kPointOnSurface, Zu::kSurface, 0, -1, 1, 1, 1, 0),
        &sLibraryKinds[0]),
    ZuLinkType(ZuLinkType(kLinkOffsetBase, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 1, 0),
               &sLibraryKinds[1]),
    ZuLinkType(
        ZuLinkType(kLinkOffsetSurfaceBase, Zu::kOffsetSurface, Zu::kSurface, 0, -1, 1, 1, 1, 0),
        &sLibraryKinds[2]),
    ZuLinkType(
        ZuLinkType(kLinkCompositeMember, Zu::kCompositeCurve3d, Zu::kCurve3d, 0, -1, 1, -1, 1, 0),
        &sLibraryKinds[3]),
    ZuLinkType(
        ZuLinkType(kLinkIntersectedCurve, Zu::kCurveCurveInt3d, Zu::kCurve3d, 0, -1, 2, 2, 1, 0),
        &sLibraryKinds[4]),
    ZuLinkType(ZuLinkType(kLinkSampleCache, Zu::kCurve3d, Zu::kAugPolyline3d, 0, 1, 0, -1, 1, 1),
               &sLibraryKinds[5]),
    ZuLinkType(
        ZuLinkType(kLinkBoundBlockCache, Zu::kCurve3d, Zu::kIntervalBoundBlock, 0, 1, 0, -1, 1, 1),
        &sLibraryKinds[6]),
    ZuLinkType(
        ZuLinkType(kLinkSampleDataCache, Zu::kCurve3d, Zu::kCurveSampleData, 0, 1, 0, -1, 1, 1),
        &sLibraryKinds[7]),
    ZuLinkType(
        ZuLinkType(kLinkDroppedArc, Zu::kCompositeCurve3d, Zu::kEllipArc3d, 0, -1, 0, -1, 1, 0),
        &sLibraryKinds[8]),
    ZuLinkType(
        ZuLinkType(kLinkExternalObject, Zu::kEntity3d, Zu::kExternalObject, 0, 1, 0, 1, 1, 1),
        &sLibraryKinds[9]),
    ZuLinkType(ZuLinkType(kLinkEntityPair, Zu::kEntityPairOwner, Zu::kEntity3d, 0, -1, 2, 2, 1, 0),
               &sLibraryKinds[10]),
    ZuLinkType(ZuLinkType(kLinkSurfacePair, Zu::kSurfacePairOwner, Zu::kSurface, 0, -1, 2, 2, 1, 0),
               &sLibraryKinds[11]),
    ZuLinkType(ZuLinkType(kLinkG1Junction, Zu::kCurve3d, Zu::kCurve3d, 0, -1, 0, -1, 0, 0),
               &sLibraryKinds[12]),
};

// 1. The constant lines. Their implementations live in static storage beside them, so no
// allocation can fail at load, and nothing goes back through a hook that the host may have
// replaced since; the owning wrapper's release leaves a static implementation alone, and the
// implementation dies right after its wrapper.
namespace {
ZuImpLinearEnt3d sLine2dXAxis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
} // namespace
const ZuLine2d ZuLine2d::kXAxis(sLine2dXAxis);
namespace {
ZuImpLinearEnt3d sLine2dYAxis(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), 0, 0);
} // namespace
const ZuLine2d ZuLine2d::kYAxis(sLine2dYAxis);
namespace {
ZuImpLinearEnt3d sLine3dXAxis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
} // namespace
const ZuLine3d ZuLine3d::kXAxis(sLine3dXAxis);
namespace {
ZuImpLinearEnt3d sLine3dYAxis(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), 0, 0);
} // namespace
const ZuLine3d ZuLine3d::kYAxis(sLine3dYAxis);
namespace {
ZuImpLinearEnt3d sLine3dZAxis(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 0, 0);
} // namespace
const ZuLine3d ZuLine3d::kZAxis(sLine3dZAxis);

// 2. The link-kind table.
ZuLinkTypeTable ZuLinkTypeTable::kLinkTypeTable(&ZuLinkTypeTable::sLibraryKinds[13]);

// 3. The coordinate planes, over implementations in static storage as the lines are.
namespace {
ZuImpPlanarEnt sXYPlane(0.0, 0.0, 1.0, 0.0);
} // namespace
const ZuPlane ZuPlane::kXYPlane(sXYPlane);
namespace {
ZuImpPlanarEnt sYZPlane(1.0, 0.0, 0.0, 0.0);
} // namespace
const ZuPlane ZuPlane::kYZPlane(sYZPlane);
namespace {
ZuImpPlanarEnt sZXPlane(0.0, 1.0, 0.0, 0.0);
} // namespace
const ZuPlane ZuPlane::kZXPlane(sZXPlane);

// 4. The static implementation twins: of the planes, then of the axis lines.
const ZuImpPlanarEnt ZuImpPlanarEnt::kXYPlane(0.0, 0.0, 1.0, 0.0);
const ZuImpPlanarEnt ZuImpPlanarEnt::kYZPlane(1.0, 0.0, 0.0, 0.0);
const ZuImpPlanarEnt ZuImpPlanarEnt::kZXPlane(0.0, 1.0, 0.0, 0.0);
const ZuImpLinearEnt3d ZuImpLinearEnt3d::kXAxis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
const ZuImpLinearEnt3d ZuImpLinearEnt3d::kYAxis(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), 0, 0);
const ZuImpLinearEnt3d ZuImpLinearEnt3d::kZAxis(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 0, 0);

int zuiLibraryConstantIndex(const ZuImpObject& obj) {
    const ZuImpObject* const constants[kZuLibraryConstantCount] = {
        &sLine2dXAxis,
        &sLine2dYAxis,
        &sLine3dXAxis,
        &sLine3dYAxis,
        &sLine3dZAxis,
        &sXYPlane,
        &sYZPlane,
        &sZXPlane,
        &ZuImpPlanarEnt::kXYPlane,
        &ZuImpPlanarEnt::kYZPlane,
        &ZuImpPlanarEnt::kZXPlane,
        &ZuImpLinearEnt3d::kXAxis,
        &ZuImpLinearEnt3d::kYAxis,
        &ZuImpLinearEnt3d::kZAxis,
    };
    for (int i = 0; i < kZuLibraryConstantCount; ++i)
        if (constants[i] == &obj)
            return i;
    return -1;
}

bool zuiIsLibraryConstant(const ZuImpObject& obj) {
    return zuiLibraryConstantIndex(obj) >= 0;
}

bool zuiIsLibraryConstantFace(const ZuEntityWrapper* api) {
    const ZuEntityWrapper* faces[] = {
        &ZuLine2d::kXAxis, &ZuLine2d::kYAxis,  &ZuLine3d::kXAxis,  &ZuLine3d::kYAxis,
        &ZuLine3d::kZAxis, &ZuPlane::kXYPlane, &ZuPlane::kYZPlane, &ZuPlane::kZXPlane,
    };
    for (const ZuEntityWrapper* f : faces)
        if (f == api)
            return true;
    return false;
}
