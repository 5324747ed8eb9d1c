/*
 * Builds a projection matrix from a public plane, either the implementation's own face or a
 * temporary one rebuilt from its origin and axes.
 */
#include "analytic/ZuPlaneProjection.h"

#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuStatics.h"

bool zuiProjectionOnto(const ZuImpPlanarEnt& plane, const ZuVector3d& dir, ZuMatrix3d& m) {
    if (const ZuEntity3d* face = plane.entity3d(1)) {
        m.setToProjection(*static_cast<const ZuPlane*>(face), dir);
        return true;
    }
    if (!zuiIsLibraryConstant(plane))
        return false;
    ZuPoint3d origin;
    ZuVector3d u, v;
    plane.get(origin, u, v);
    const ZuPlane own(origin, u, v);
    // Without an implementation own has no geometry, so m stays untouched.
    if (!ZuImpEntity3d::impEntity3d(own))
        return false;
    m.setToProjection(own, dir);
    return true;
}
