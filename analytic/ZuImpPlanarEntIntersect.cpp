// Intersections of planes and bounded planes with other planes.

#include "ZuImpPlanarEnt.h"

#include "ZuImpLinearEnt3d.h"
#include "ZuTol.h"

int ZuImpPlanarEnt::intersectUnbounded(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                                       const ZuTol& tol) const {
    const ZuVector3d nThis = normal(), nOther = other.normal();
    // Not unit: its length is sin(angle) of the two normals.
    const ZuVector3d dir = nThis.crossProduct(nOther);
    // A line of this plane across the crossing finds a point of it on the other plane.
    const ZuImpLinearEnt3d across(mOrigin, nThis.crossProduct(dir), 0, 0);
    ZuPoint3d p;
    // Planes that pass as crossing can still leave that line parallel to the other plane
    // (the two tests of parallelism differ a little): they have no crossing to offer.
    if (!other.intersectWith(across, p, tol))
        return 0;
    line.set(p, dir, 0, 0);
    return 1;
}
