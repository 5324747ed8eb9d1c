// Arcs projected onto planes along a direction, images mapped back to the arc's parameters,
// and the plane an arc lies in.

#include "ZuImpEllipArc3d.h"

#include "ZuImpPlanarEnt.h"

void ZuImpEllipArc3d::getPlane(ZuImpPlanarEnt& plane) const {
    plane.set(mCenter + mMajorAxis, mCenter, mCenter + mMinorAxis, 0);
}
