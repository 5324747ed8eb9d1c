// The public plane classes: forwarding members over ZuImpPlanarEnt.

#include "ZuPlane.h"
#include "ZuImpPlanarEnt.h"
#include "ZuPlanarEnt.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Plane = ZuWrapperImp<ZuImpPlanarEnt>;

} // namespace

void ZuPlanarEnt::get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const {
    Plane::ask(*this, [&](auto& p) { p.get(origin, uAxis, vAxis); });
}

ZuVector3d ZuPlanarEnt::normal() const {
    return Plane::ask(*this, [](auto& p) { return p.normal(); });
}

ZuPoint3d ZuPlanarEnt::pointOnPlane() const {
    return Plane::ask(*this, [](auto& p) { return p.pointOnPlane(); });
}

void ZuPlanarEnt::getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const {
    Plane::ask(*this, [&](auto& p) { p.getCoordSystem(origin, axis1, axis2); });
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& normal)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, normal)) {
    Plane::apply(*this, [this](auto& p) { p.setEntity3d(this, Zu::kPlane); });
}

ZuPlane::ZuPlane(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis)
    : ZuPlanarEnt(new ZuImpPlanarEnt(origin, uAxis, vAxis, 0)) {
    Plane::apply(*this, [this](auto& p) { p.setEntity3d(this, Zu::kPlane); });
}

ZuPlane::ZuPlane(ZuImpPlanarEnt& constant) noexcept : ZuPlanarEnt(&constant) {
    constant.setEntity3d(this, Zu::kPlane);
}
