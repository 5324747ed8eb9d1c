// The public line classes: forwarding members over ZuImpLinearEnt3d.

#include "ZuImpLinearEnt3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinearEnt2d.h"
#include "ZuLinearEnt3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Line = ZuWrapperImp<ZuImpLinearEnt3d>;

} // namespace

ZuPoint3d ZuLinearEnt3d::pointOnLine() const {
    return Line::ask(*this, [](auto& l) { return l.pointOnLine(); });
}

ZuVector3d ZuLinearEnt3d::direction() const {
    return Line::ask(*this, [](auto& l) { return l.direction(); });
}

ZuPoint2d ZuLinearEnt2d::pointOnLine() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.pointOnLine(); }));
}

ZuVector2d ZuLinearEnt2d::direction() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.direction(); }));
}

ZuLine3d::ZuLine3d(const ZuPoint3d& p, const ZuVector3d& d)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(p, d, 0, 0)) {}

ZuLine3d::ZuLine3d(const ZuPoint3d& p, const ZuPoint3d& q)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(p, q, 0, 0)) {}

ZuLine3d::ZuLine3d(ZuImpLinearEnt3d& constant) noexcept : ZuLinearEnt3d(&constant) {}

ZuLine3d& ZuLine3d::set(const ZuPoint3d& p, const ZuVector3d& d) {
    return Line::apply(*this, [&](auto& l) { l.set(p, d, 0, 0); });
}

ZuLine3d& ZuLine3d::set(const ZuPoint3d& p, const ZuPoint3d& q) {
    return Line::apply(*this, [&](auto& l) { l.set(p, q, 0, 0); });
}

ZuLine2d::ZuLine2d(const ZuPoint2d& p, const ZuVector2d& d)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(p), zuiTo3d(d), 0, 0)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLine2d); });
}

ZuLine2d::ZuLine2d(const ZuPoint2d& p, const ZuPoint2d& q)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(p), zuiTo3d(q), 0, 0)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLine2d); });
}

ZuLine2d::ZuLine2d(ZuImpLinearEnt3d& constant) noexcept : ZuLinearEnt2d(&constant) {
    constant.setEntity2d(this, Zu::kLine2d);
}

ZuLine2d& ZuLine2d::set(const ZuPoint2d& p, const ZuVector2d& d) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(p), zuiTo3d(d), 0, 0); });
}

ZuLine2d& ZuLine2d::set(const ZuPoint2d& p, const ZuPoint2d& q) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(p), zuiTo3d(q), 0, 0); });
}
