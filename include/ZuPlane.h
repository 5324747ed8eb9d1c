#ifndef ZU_PLANE_H
#define ZU_PLANE_H

#include "ZuExport.h"
#include "ZuPlanarEnt.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuBoundedPlane;
class ZuImpPlanarEnt;
class ZuLine3d;
class ZuLineSeg3d;
class ZuTol;

// An unbounded plane. Its setters leave it unbounded, whatever its envelope was.
class ZU_EXPORT ZuPlane : public ZuPlanarEnt {
public:
    // The XY plane.
    ZuPlane();
    // Through the origin point with the given normal; the axes come from the orthogonal-vector
    // hook.
    ZuPlane(const ZuPoint3d& origin, const ZuVector3d& normal);
    // Origin p2, u axis p1 - p2, v axis p3 - p2.
    ZuPlane(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3);
    // The origin and the two axes exactly as given.
    ZuPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis);
    // Where a x + b y + c z + d vanishes.
    ZuPlane(double a, double b, double c, double d);

    // (p - origin) . normal: positive on the side the normal faces.
    double signedDistanceTo(const ZuPoint3d& p) const;

    ZuPlane& set(const ZuPoint3d& origin, const ZuVector3d& normal);
    ZuPlane& set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3);
    ZuPlane& set(double a, double b, double c, double d);
    ZuPlane& set(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis);

    // The crossing of this plane and another written into line: 1 unless they are parallel
    // (line then unchanged). A segment's implementation may come back a ray or a line where
    // the bounded plane's region is open on some side.
    using ZuPlanarEnt::intersectWith;
    int intersectWith(const ZuPlane& other, ZuLine3d& line, const ZuTol& tol) const;
    int intersectWith(const ZuBoundedPlane& other, ZuLineSeg3d& line, const ZuTol& tol) const;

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
