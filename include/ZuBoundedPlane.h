#ifndef ZU_BOUNDEDPLANE_H
#define ZU_BOUNDEDPLANE_H

#include "ZuExport.h"
#include "ZuPlanarEnt.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuLineSeg3d;
class ZuPlane;
class ZuTol;

// A parallelogram of a plane: origin + u U + v V for u and v in [0, 1]. Its setters give it
// that unit envelope, whatever its envelope was.
class ZU_EXPORT ZuBoundedPlane : public ZuPlanarEnt {
public:
    // The unit square of the XY plane.
    ZuBoundedPlane();
    ZuBoundedPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis);
    // Origin p2, u axis p1 - p2, v axis p3 - p2.
    ZuBoundedPlane(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3);

    ZuBoundedPlane& set(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis);
    ZuBoundedPlane& set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3);

    // The part of the crossing line inside the parallelogram (and the other's region) written
    // into line: 1 unless the planes are parallel or the line misses (line then unchanged).
    // Crossed only once, a region open on a side gives a ray.
    using ZuPlanarEnt::intersectWith;
    int intersectWith(const ZuPlane& other, ZuLineSeg3d& line, const ZuTol& tol) const;
    int intersectWith(const ZuBoundedPlane& other, ZuLineSeg3d& line, const ZuTol& tol) const;
};

#endif
