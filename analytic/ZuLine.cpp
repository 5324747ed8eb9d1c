// The public straight curves' roots and lines: forwarding members over ZuImpLinearEnt3d.

#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinearEnt2d.h"
#include "ZuLinearEnt3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "analytic/ZuLinePerpendicular.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Line = ZuWrapperImp<ZuImpLinearEnt3d>;
using Plane = ZuWrapperImp<ZuImpPlanarEnt>;

// op(this implementation, the argument's) when both wrappers hold one, else 0.
template <class W, class A, class Op> int withBoth(const W& w, const A& arg, Op&& op) {
    const auto* other = Line::of(arg);
    return other ? Line::ask(w, [&](auto& l) { return op(l, *other); }) : 0;
}

template <class W, class A, class Op> int withPlane(const W& w, const A& arg, Op&& op) {
    const ZuImpPlanarEnt* plane = Plane::of(arg);
    return plane ? Line::ask(w, [&](auto& l) { return op(l, *plane); }) : 0;
}

// The stretch that this implementation shares with the argument's, handed to a new wrapper
// that make builds around it (and owns it); the piece goes when no wrapper can be had.
template <class W, class Make>
int overlapOf(const W& w, const W& arg, W*& piece, const ZuTol& tol, Make&& make) {
    piece = nullptr;
    ZuImpLinearEnt3d* made = nullptr;
    const int result = withBoth(w, arg, [&](auto& l, auto& o) { return l.overlap(o, made, tol); });
    if (made) {
        piece = make(made);
        if (!piece)
            delete made;
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuLinearEnt3d

int ZuLinearEnt3d::intersectWith(const ZuPlanarEnt& plane, ZuPoint3d& p, const ZuTol& tol) const {
    return withPlane(*this, plane, [&](auto& l, auto& pl) { return pl.intersectWith(l, p, tol); });
}

int ZuLinearEnt3d::intersectWith(const ZuLinearEnt3d& line, ZuPoint3d& p, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.intersectWithLine(o, p, tol); });
}

int ZuLinearEnt3d::projIntersectWith(const ZuLinearEnt3d& line, const ZuVector3d& dir, ZuPoint3d& p,
                                     ZuPoint3d& otherPoint, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) {
        return l.projIntersectWith(o, dir, p, otherPoint, tol);
    });
}

int ZuLinearEnt3d::overlap(const ZuLinearEnt3d& line, ZuLinearEnt3d*& piece,
                           const ZuTol& tol) const {
    return overlapOf(*this, line, piece, tol,
                     [](ZuImpLinearEnt3d* made) { return new ZuLinearEnt3d(made); });
}

int ZuLinearEnt3d::isParallelTo(const ZuLinearEnt3d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isParallelTo(o, tol); });
}

int ZuLinearEnt3d::isParallelTo(const ZuPlanarEnt& plane, const ZuTol& tol) const {
    return withPlane(*this, plane, [&](auto& l, auto& pl) { return l.isParallelTo(pl, tol); });
}

int ZuLinearEnt3d::isPerpendicularTo(const ZuLinearEnt3d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isPerpendicularTo(o, tol); });
}

int ZuLinearEnt3d::isPerpendicularTo(const ZuPlanarEnt& plane, const ZuTol& tol) const {
    return withPlane(*this, plane, [&](auto& l, auto& pl) { return l.isPerpendicularTo(pl, tol); });
}

int ZuLinearEnt3d::isColinearTo(const ZuLinearEnt3d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isColinearTo(o, tol); });
}

int ZuLinearEnt3d::isOn(const ZuPlanarEnt& plane, const ZuTol& tol) const {
    return withPlane(*this, plane, [&](auto& l, auto& pl) { return l.isOn(pl, tol); });
}

ZuPoint3d ZuLinearEnt3d::pointOnLine() const {
    return Line::ask(*this, [](auto& l) { return l.pointOnLine(); });
}

ZuVector3d ZuLinearEnt3d::direction() const {
    return Line::ask(*this, [](auto& l) { return l.direction(); });
}

void ZuLinearEnt3d::getLine(ZuLine3d& line) const {
    if (ZuImpLinearEnt3d* target = Line::of(line))
        Line::ask(*this, [&](auto& l) { l.getLine(*target); });
}

void ZuLinearEnt3d::getPerpPlane(const ZuPoint3d& p, ZuPlane& plane) const {
    if (ZuImpPlanarEnt* target = Plane::of(plane))
        Line::ask(*this, [&](auto& l) { l.getPerpPlane(p, *target); });
}

// ---------------------------------------------------------------------------------------------
// ZuLinearEnt2d

int ZuLinearEnt2d::intersectWith(const ZuLinearEnt2d& line, ZuPoint2d& p, const ZuTol& tol) const {
    ZuPoint3d q;
    const int found =
        withBoth(*this, line, [&](auto& l, auto& o) { return l.intersectWithLine(o, q, tol); });
    if (found)
        p = zuiTo2d(q);
    return found;
}

int ZuLinearEnt2d::overlap(const ZuLinearEnt2d& line, ZuLinearEnt2d*& piece,
                           const ZuTol& tol) const {
    return overlapOf(*this, line, piece, tol,
                     [](ZuImpLinearEnt3d* made) { return new ZuLinearEnt2d(made); });
}

int ZuLinearEnt2d::isParallelTo(const ZuLinearEnt2d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isParallelTo(o, tol); });
}

int ZuLinearEnt2d::isPerpendicularTo(const ZuLinearEnt2d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isPerpendicularTo(o, tol); });
}

int ZuLinearEnt2d::isColinearTo(const ZuLinearEnt2d& line, const ZuTol& tol) const {
    return withBoth(*this, line, [&](auto& l, auto& o) { return l.isColinearTo(o, tol); });
}

ZuPoint2d ZuLinearEnt2d::pointOnLine() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.pointOnLine(); }));
}

ZuVector2d ZuLinearEnt2d::direction() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.direction(); }));
}

void ZuLinearEnt2d::getLine(ZuLine2d& line) const {
    if (ZuImpLinearEnt3d* target = Line::of(line))
        Line::ask(*this, [&](auto& l) { l.getLine(*target); });
}

void ZuLinearEnt2d::getPerpLine(const ZuPoint2d& p, ZuLine2d& line) const {
    if (ZuImpLinearEnt3d* target = Line::of(line))
        Line::ask(*this, [&](auto& l) { zuiSetPerpendicularLine(l, zuiTo3d(p), *target); });
}

// ---------------------------------------------------------------------------------------------
// ZuLine3d and ZuLine2d

ZuLine3d::ZuLine3d() : ZuLinearEnt3d(new ZuImpLinearEnt3d()) {}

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

ZuLine2d::ZuLine2d() : ZuLinearEnt2d(new ZuImpLinearEnt3d()) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLine2d); });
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
