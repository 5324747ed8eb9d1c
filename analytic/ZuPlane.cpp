// The public plane classes: forwarding members over ZuImpPlanarEnt.

#include "ZuPlane.h"
#include "ZuImpPlanarEnt.h"
#include "ZuPlanarEnt.h"

namespace {

inline const ZuImpPlanarEnt* planeImp(ZuImpEntity3d* imp) {
    return static_cast<const ZuImpPlanarEnt*>(imp);
}

} // namespace

void ZuPlanarEnt::get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const {
    planeImp(impObj)->get(origin, uAxis, vAxis);
}

ZuVector3d ZuPlanarEnt::normal() const {
    return planeImp(impObj)->normal();
}

ZuPoint3d ZuPlanarEnt::pointOnPlane() const {
    return planeImp(impObj)->pointOnPlane();
}

void ZuPlanarEnt::getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const {
    planeImp(impObj)->getCoordSystem(origin, axis1, axis2);
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& normal)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, normal)) {
    if (impObj)
        impObj->setEntity3d(this, Zu::kPlane);
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, uAxis, vAxis, 0)) {
    if (impObj)
        impObj->setEntity3d(this, Zu::kPlane);
}

ZuPlane::ZuPlane(ZuImpPlanarEnt& constant) noexcept : ZuPlanarEnt(&constant) {
    impObj->setEntity3d(this, Zu::kPlane);
}
