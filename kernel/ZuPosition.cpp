// The public point entities: forwarding members over ZuImpPointEnt3d and ZuImpPosition3d.

#include "ZuImpPosition3d.h"
#include "ZuPointEnt2d.h"
#include "ZuPointEnt3d.h"
#include "ZuPosition2d.h"
#include "ZuPosition3d.h"
#include "kernel/ZuEntityLift.h"

namespace {

inline const ZuImpPointEnt3d* pointImp(ZuImpEntity3d* imp) {
    return static_cast<const ZuImpPointEnt3d*>(imp);
}

inline ZuImpPosition3d* positionImp(ZuImpEntity3d* imp) {
    return static_cast<ZuImpPosition3d*>(imp);
}

} // namespace

ZuPoint3d ZuPointEnt3d::point3d() const {
    return pointImp(ZuImpEntity3d::impEntity3d(*this))->point();
}

ZuPoint2d ZuPointEnt2d::point2d() const {
    return zuiTo2d(pointImp(ZuImpEntity3d::impEntity3d(*this))->point());
}

ZuPosition3d::ZuPosition3d() : ZuPointEnt3d(new ZuImpPosition3d) {}

ZuPosition3d::ZuPosition3d(const ZuPoint3d& p) : ZuPointEnt3d(new ZuImpPosition3d(p)) {}

ZuPosition3d::ZuPosition3d(double x, double y, double z)
    : ZuPointEnt3d(new ZuImpPosition3d(x, y, z)) {}

ZuPosition3d& ZuPosition3d::set(const ZuPoint3d& p) {
    positionImp(impObj)->set(p);
    return *this;
}

ZuPosition3d& ZuPosition3d::set(double x, double y, double z) {
    positionImp(impObj)->set(x, y, z);
    return *this;
}

ZuPosition2d::ZuPosition2d() : ZuPosition2d(ZuPoint2d::kOrigin) {}

ZuPosition2d::ZuPosition2d(const ZuPoint2d& p) : ZuPointEnt2d(new ZuImpPosition3d(zuiTo3d(p))) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPosition2d);
}

ZuPosition2d::ZuPosition2d(double x, double y) : ZuPosition2d(ZuPoint2d(x, y)) {}

ZuPosition2d& ZuPosition2d::set(const ZuPoint2d& p) {
    positionImp(impObj)->set(zuiTo3d(p));
    return *this;
}

ZuPosition2d& ZuPosition2d::set(double x, double y) {
    return set(ZuPoint2d(x, y));
}
