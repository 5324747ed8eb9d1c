// The public rays: forwarding members over ZuImpLinearEnt3d, bounded below at 0.

#include "ZuImpLinearEnt3d.h"
#include "ZuRay2d.h"
#include "ZuRay3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Line = ZuWrapperImp<ZuImpLinearEnt3d>;

} // namespace

// The flags 1, 0 close the line at its start and leave the far end open; 0, 0 would give an
// unbounded line.
ZuRay3d::ZuRay3d() : ZuLinearEnt3d(new ZuImpLinearEnt3d(1, 0)) {}

ZuRay3d::ZuRay3d(const ZuPoint3d& start, const ZuVector3d& direction)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(start, direction, 1, 0)) {}

// The second point only gives the direction: the ray runs on past it, as the upper end is open.
ZuRay3d::ZuRay3d(const ZuPoint3d& start, const ZuPoint3d& through)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(start, through, 1, 0)) {}

ZuRay3d& ZuRay3d::set(const ZuPoint3d& start, const ZuVector3d& direction) {
    return Line::apply(*this, [&](auto& l) { l.set(start, direction, 1, 0); });
}

ZuRay3d& ZuRay3d::set(const ZuPoint3d& start, const ZuPoint3d& through) {
    return Line::apply(*this, [&](auto& l) { l.set(start, through, 1, 0); });
}

// The implementation is the 3D one, so it has to be told separately that its public face is a 2D
// ray.
ZuRay2d::ZuRay2d() : ZuLinearEnt2d(new ZuImpLinearEnt3d(1, 0)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kRay2d); });
}

// The lift puts the ray in the plane z = 0: start (1, 2) becomes (1, 2, 0).
ZuRay2d::ZuRay2d(const ZuPoint2d& start, const ZuVector2d& direction)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(start), zuiTo3d(direction), 1, 0)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kRay2d); });
}

ZuRay2d::ZuRay2d(const ZuPoint2d& start, const ZuPoint2d& through)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(start), zuiTo3d(through), 1, 0)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kRay2d); });
}

// The flags are passed again so that the line stays a ray after the change.
ZuRay2d& ZuRay2d::set(const ZuPoint2d& start, const ZuVector2d& direction) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(start), zuiTo3d(direction), 1, 0); });
}

ZuRay2d& ZuRay2d::set(const ZuPoint2d& start, const ZuPoint2d& through) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(start), zuiTo3d(through), 1, 0); });
}
