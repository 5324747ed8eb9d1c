// The orthogonal projection of a curve onto a plane, through the kind's projection along the
// plane's normal.

#include "ZuImpCurve3d.h"
#include "ZuImpPlanarEnt.h"

ZuImpEntity3d* ZuImpCurve3d::orthoProject(const ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    const ZuVector3d n = plane.normal();
    // A plane whose axes are parallel has no normal to project along.
    if (!(n.lengthSqrd() > 0.0))
        return nullptr;
    return project(plane, n, tol);
}
