#ifndef ZU_PLANE_H
#define ZU_PLANE_H

#include "ZuExport.h"
#include "ZuPlanarEnt.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpPlanarEnt;

// An unbounded plane.
class ZU_EXPORT ZuPlane : public ZuPlanarEnt {
public:
    // Through the origin point with the given normal; the axes come from the orthogonal-vector
    // hook.
    ZuPlane(const ZuPoint3d& origin, const ZuVector3d& normal);
    // The origin and the two axes exactly as given.
    ZuPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis);

    // The coordinate planes through the origin, with normals +Z, +X and +Y.
    static const ZuPlane kXYPlane;
    static const ZuPlane kYZPlane;
    static const ZuPlane kZXPlane;

protected:
    // Owns the given implementation.
    explicit ZuPlane(ZuImpEntity3d* imp) noexcept : ZuPlanarEnt(imp) {}

private:
    // A constant over an implementation in static storage.
    explicit ZuPlane(ZuImpPlanarEnt& constant) noexcept;
};

#endif
