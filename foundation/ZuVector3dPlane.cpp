// The operations of ZuVector3d that take a plane.
#include "ZuPlanarEnt.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

ZuVector3d::ZuVector3d(const ZuPlanarEnt& plane, const ZuVector2d& v) : ZuVector3d() {
    set(plane, v);
}

ZuVector3d& ZuVector3d::set(const ZuPlanarEnt& plane, const ZuVector2d& v) {
    ZuPoint3d origin;
    ZuVector3d u, w;
    plane.get(origin, u, w);
    return *this = v.x * u + v.y * w;
}

ZuVector2d ZuVector3d::convert2d(const ZuPlanarEnt& plane) const {
    // Finds a and b in this = a U + b V + s N, N = U x V, for the plane's stored axes, which
    // need not be unit or perpendicular.
    ZuPoint3d origin;
    ZuVector3d u, v;
    plane.get(origin, u, v);
    const ZuVector3d n = u.crossProduct(v);
    const ZuVector3d acrossV = n.crossProduct(v), acrossU = n.crossProduct(u);
    return ZuVector2d(dotProduct(acrossV) / u.dotProduct(acrossV),
                      dotProduct(acrossU) / v.dotProduct(acrossU));
}

double ZuVector3d::angleOnPlane(const ZuPlanarEnt& plane) const {
    ZuPoint3d origin;
    ZuVector3d axis1, axis2;
    plane.getCoordSystem(origin, axis1, axis2);
    return ZuVector2d(dotProduct(axis1), dotProduct(axis2)).angle();
}
