// The public point entities: forwarding members over ZuImpPointEnt3d and ZuImpPosition3d.

#include "ZuImpPosition3d.h"
#include "ZuPointEnt2d.h"
#include "ZuPointEnt3d.h"
#include "ZuPosition2d.h"
#include "ZuPosition3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using PointEnt = ZuWrapperImp<ZuImpPointEnt3d>;
using Position = ZuWrapperImp<ZuImpPosition3d>;

} // namespace

ZuPoint3d ZuPointEnt3d::point3d() const {
    return PointEnt::ask(*this, [](auto& p) { return p.point(); });
}

ZuPoint2d ZuPointEnt2d::point2d() const {
    // The implementation is the 3D one, and the conversion sits outside ask, so a wrapper without
    // an implementation still returns a converted value: the origin brought to 2D.
    return zuiTo2d(PointEnt::ask(*this, [](auto& p) { return p.point(); }));
}

ZuPosition3d::ZuPosition3d() : ZuPointEnt3d(new ZuImpPosition3d) {}

ZuPosition3d::ZuPosition3d(const ZuPoint3d& p) : ZuPointEnt3d(new ZuImpPosition3d(p)) {}

ZuPosition3d::ZuPosition3d(double x, double y, double z)
    : ZuPointEnt3d(new ZuImpPosition3d(x, y, z)) {}

ZuPosition3d& ZuPosition3d::set(const ZuPoint3d& p) {
    return Position::apply(*this, [&](auto& pos) { pos.set(p); });
}

ZuPosition3d& ZuPosition3d::set(double x, double y, double z) {
    return Position::apply(*this, [&](auto& pos) { pos.set(x, y, z); });
}

// Delegates, as the coordinate constructor does, so that the registration in the point
// constructor's body happens for every new 2D position.
ZuPosition2d::ZuPosition2d() : ZuPosition2d(ZuPoint2d::kOrigin) {}

ZuPosition2d::ZuPosition2d(const ZuPoint2d& p) : ZuPointEnt2d(new ZuImpPosition3d(zuiTo3d(p))) {
    // The implementation is 3D and has to be told which 2D wrapper it stands behind. This runs in
    // the body, once the base holds the implementation; apply skips it if there is none.
    Position::apply(*this, [this](auto& pos) { pos.setEntity2d(this, Zu::kPosition2d); });
}

ZuPosition2d::ZuPosition2d(double x, double y) : ZuPosition2d(ZuPoint2d(x, y)) {}

ZuPosition2d& ZuPosition2d::set(const ZuPoint2d& p) {
    return Position::apply(*this, [&](auto& pos) { pos.set(zuiTo3d(p)); });
}

ZuPosition2d& ZuPosition2d::set(double x, double y) {
    return set(ZuPoint2d(x, y));
}
