// Intersections of planes and bounded planes with arcs and with other planes.

#include "ZuImpPlanarEnt.h"

#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"

int ZuImpPlanarEnt::intersectUnbounded(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                                       const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return 0;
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

int ZuImpPlanarEnt::intersectWith(const ZuImpEllipArc3d& arc, int& count, ZuPoint3d& p1,
                                  ZuPoint3d& p2, const ZuTol& tol) const {
    count = 0;
    if (!zuiUsableTol(tol))
        return 0;
    ZuImpPlanarEnt arcPlane;
    arc.getPlane(arcPlane);
    // An arc in or parallel to this plane has no points to report.
    if (isParallelTo(arcPlane, tol))
        return 0;
    ZuImpLinearEnt3d common;
    if (!intersectUnbounded(arcPlane, common, tol))
        return 0;
    int n = 0, tangent = 0;
    ZuPoint3d q1, q2;
    if (!arc.intersectWithLine(common, n, q1, q2, tangent, tol))
        return 0;
    const bool on1 = isOn(q1, tol) != 0;
    const bool on2 = n == 2 && isOn(q2, tol);
    if (on1)
        p1 = q1;
    else if (on2)
        p1 = q2;
    else
        return 0;
    if (on1 && on2)
        p2 = q2;
    count = on1 && on2 ? 2 : 1;
    return 1;
}
