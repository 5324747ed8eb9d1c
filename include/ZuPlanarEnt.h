#ifndef ZU_PLANARENT_H
#define ZU_PLANARENT_H

#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSurface.h"
#include "ZuVector3d.h"

class ZuImpEntity3d;

// The root of the planes and bounded planes: an origin and two axes over one planar
// implementation.
class ZU_EXPORT ZuPlanarEnt : public ZuSurface {
public:
    // The origin and the two axes as stored, neither unit nor necessarily perpendicular.
    void get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const;
    // The unit of u axis x v axis, turned round when the normal is reversed.
    ZuVector3d normal() const;
    ZuPoint3d pointOnPlane() const;
    // The origin; the u axis made unit; and the unit vector in the plane at right angles to it,
    // on the v axis's side. Reversing the normal changes none of the three.
    void getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const;

protected:
    ZuPlanarEnt() noexcept {}
    explicit ZuPlanarEnt(ZuImpEntity3d* imp) noexcept : ZuSurface(imp) {}
};

#endif
