// The operations of ZuPoint3d that take a plane.
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "ZuPoint3d.h"

ZuPoint3d::ZuPoint3d(const ZuPlanarEnt& plane, const ZuPoint2d& p) : ZuPoint3d() {
    set(plane, p);
}

ZuPoint3d& ZuPoint3d::set(const ZuPlanarEnt& plane, const ZuPoint2d& p) {
    // The offset starts at pointOnPlane, the same origin that convert2d subtracts.
    return *this = plane.pointOnPlane() + ZuVector3d(plane, p.asVector());
}

ZuPoint3d& ZuPoint3d::mirror(const ZuPlane& plane) {
    const ZuVector3d n = plane.normal();
    const double h = (*this - plane.pointOnPlane()).dotProduct(n);
    // With a unit normal, h is the signed distance; stepping back by 2h turns 3 into -3.
    return *this -= (2.0 * h) * n;
}

ZuPoint2d ZuPoint3d::convert2d(const ZuPlanarEnt& plane) const {
    const ZuVector2d uv = (*this - plane.pointOnPlane()).convert2d(plane);
    return ZuPoint2d(uv.x, uv.y);
}

ZuPoint3d ZuPoint3d::project(const ZuPlane& plane, const ZuVector3d& dir) const {
    const ZuVector3d n = plane.normal();
    const double h = (*this - plane.pointOnPlane()).dotProduct(n);
    // The length of dir cancels out, so only its direction counts. It must not lie in the plane,
    // where the divisor is zero.
    return *this - dir * (h / dir.dotProduct(n));
}

ZuPoint3d ZuPoint3d::orthoProject(const ZuPlane& plane) const {
    return project(plane, plane.normal());
}
