#ifndef ZU_PLANARENT_H
#define ZU_PLANARENT_H

#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSurface.h"
#include "ZuVector3d.h"

class ZuImpEntity3d;
class ZuLinearEnt3d;
class ZuTol;

// The root of the planes and bounded planes: an origin and two axes over one planar
// implementation. An entity given without its implementation meets, parallels or lies on
// nothing.
class ZU_EXPORT ZuPlanarEnt : public ZuSurface {
public:
    // Where the straight curve (within its bounds) meets this entity (within its envelope): 1
    // with the point. The point of the carrier on the plane is written whenever the two are
    // not parallel.
    int intersectWith(const ZuLinearEnt3d& line, ZuPoint3d& p, const ZuTol& tol) const;
    // The closest pair of this entity and the straight curve: the point on this entity is
    // returned, the curve's goes to pointOnLine.
    ZuPoint3d closestPointToLinearEnt(const ZuLinearEnt3d& line, ZuPoint3d& pointOnLine,
                                      const ZuTol& tol) const;
    // The closest pair of the two planar entities: this entity's point is returned, the
    // other's goes to pointOnOther.
    ZuPoint3d closestPointToPlanarEnt(const ZuPlanarEnt& other, ZuPoint3d& pointOnOther,
                                      const ZuTol& tol) const;
    // Directions and normals compared up to sense within tol's equalVector.
    int isParallelTo(const ZuLinearEnt3d& line, const ZuTol& tol) const;
    int isParallelTo(const ZuPlanarEnt& other, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuLinearEnt3d& line, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuPlanarEnt& other, const ZuTol& tol) const;
    // The two planes, taken without their envelopes, coincide within tol.
    int isCoplanarTo(const ZuPlanarEnt& other, const ZuTol& tol) const;

    // The origin.
    ZuPoint3d pointOnPlane() const;
    // The unit of u axis x v axis, turned round when the normal is reversed.
    ZuVector3d normal() const;
    // (a, b, c) the normal and d = -(origin . normal): a x + b y + c z + d vanishes on the
    // plane.
    void getCoefficients(double& a, double& b, double& c, double& d) const;
    // The origin; the u axis made unit; and the unit vector in the plane at right angles to it,
    // on the v axis's side. Reversing the normal changes none of the three.
    void getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const;
    // The origin and the two axes as stored, neither unit nor necessarily perpendicular.
    void get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const;
    // The origin as p2, with p1 and p3 at the tips of the u and v axes drawn from it.
    void get(ZuPoint3d& p1, ZuPoint3d& p2, ZuPoint3d& p3) const;

protected:
    ZuPlanarEnt() noexcept {}
    explicit ZuPlanarEnt(ZuImpEntity3d* imp) noexcept : ZuSurface(imp) {}
};

#endif
