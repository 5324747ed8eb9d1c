// Intersections of planes and bounded planes with arcs and with other planes.

#include "ZuImpPlanarEnt.h"

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuTol.h"
#include "analytic/ZuPlaneBoundary.h"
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

int ZuImpPlanarEnt::intersectWith(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                                  const ZuTol& tol) const {
    if (!zuiUsableTol(tol) || isParallelTo(other, tol))
        return 0;
    const bool boundedThis = isBounded(), boundedOther = other.isBounded();
    if (!boundedThis && !boundedOther)
        return intersectUnbounded(other, line, tol);
    if (!boundedOther)
        return intersectWithBoundedPlane(other, line, tol);
    if (!boundedThis)
        return other.intersectWithBoundedPlane(*this, line, tol);
    // Both bounded: the part inside the other's bounds, the part inside this one's, and the
    // stretch the two share.
    ZuImpLinearEnt3d insideOther(1, 1), insideThis(1, 1);
    if (!other.intersectWithBoundedPlane(*this, insideOther, tol) ||
        !intersectWithBoundedPlane(other, insideThis, tol))
        return 0;
    ZuImpLinearEnt3d* shared = nullptr;
    if (!insideOther.overlap(insideThis, shared, tol))
        return 0;
    line = *shared;
    delete shared;
    return 1;
}

int ZuImpPlanarEnt::intersectWithBoundedPlane(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                                              const ZuTol& tol) const {
    if (!zuiUsableTol(tol) || isParallelTo(other, tol))
        return 0;
    ZuImpPlanarEnt carrier(*this);
    carrier.unbound();
    ZuImpLinearEnt3d crossing;
    if (!other.intersectUnbounded(carrier, crossing, tol))
        return 0;
    const ZuPlaneBoundary sides(*this);
    const ZuVector3d d = crossing.direction();
    const ZuVector3d n = mUAxis.crossProduct(mVAxis);
    // The boundary runs counter-clockwise about n: the crossing line enters the region (in the
    // sense of d) where it crosses a side running from its right to its left.
    struct Crossing {
        ZuPoint3d point;
        bool enters;
    } found[4];
    int count = 0;
    int sidesBounded = 0;
    for (int i = 0; i < 4; ++i) {
        if (!sides[i])
            continue;
        ++sidesBounded;
        ZuPoint3d p;
        if (!crossing.intersectWithLine(*sides[i], p, tol))
            continue;
        found[count++] = {p, n.dotProduct(sides[i]->direction().crossProduct(d)) > 0.0};
    }
    // A corner gives the same point twice: once more in the same sense it is one crossing, in
    // opposite senses the line only touches the region there.
    for (int j = 0; j < count; ++j) {
        for (int i = j + 1; i < count; ++i) {
            if (!found[i].point.isEqualTo(found[j].point, tol))
                continue;
            if (found[i].enters != found[j].enters)
                return 0;
            for (int k = i + 1; k < count; ++k)
                found[k - 1] = found[k];
            --count;
            break;
        }
    }
    if (count == 2) {
        line.set(found[0].point, found[1].point - found[0].point, 1, 1);
        return 1;
    }
    if (count == 1) {
        line.set(found[0].point, found[0].enters ? d : -d, 1, 0);
        return 1;
    }
    // A region open on some side can hold the whole line without its crossing a side; a
    // region closed all round cannot.
    if (count == 0 && sidesBounded < 4 && isWithinBounds(crossing.pointOnLine(), tol)) {
        line.set(crossing.pointOnLine(), crossing.velocity(), 0, 0);
        return 1;
    }
    return 0;
}
