// The public segments: forwarding members over ZuImpLinearEnt3d, bounded on both sides.

#include "ZuContext.h"
#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLineSeg2d.h"
#include "ZuLineSeg3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "analytic/ZuLinePerpendicular.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Line = ZuWrapperImp<ZuImpLinearEnt3d>;
using Curve = ZuWrapperImp<ZuImpCurve3d>;
using Plane = ZuWrapperImp<ZuImpPlanarEnt>;

// The distance between the points at the bounds, as the implementation measures it.
double boundsLength(const ZuImpLinearEnt3d& l) {
    ZuImpInterval interval;
    l.getInterval(interval, 0, 0);
    return l.length(interval.lowerBound(), interval.upperBound(), ZuContext::gTol.equalPoint());
}

// The common tangent of the two public curves' implementations, when both have one.
template <class W, class C>
W& commonTangent(W& w, const C& curve1, const C& curve2, double& param1, double& param2,
                 int& success) {
    const ZuImpCurve3d* c1 = Curve::of(curve1);
    const ZuImpCurve3d* c2 = Curve::of(curve2);
    if (c1 && c2)
        Line::apply(w, [&](auto& l) { l.set(*c1, *c2, param1, param2, success); });
    return w;
}

template <class W, class C>
W& tangentFrom(W& w, const C& curve, const ZuPoint3d& point, double& param, int& success) {
    if (const ZuImpCurve3d* c = Curve::of(curve))
        Line::apply(w, [&](auto& l) { l.set(*c, point, param, success); });
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuLineSeg3d

ZuLineSeg3d::ZuLineSeg3d() : ZuLinearEnt3d(new ZuImpLinearEnt3d(1, 1)) {}

ZuLineSeg3d::ZuLineSeg3d(const ZuPoint3d& start, const ZuVector3d& v)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(start, v, 1, 1)) {}

ZuLineSeg3d::ZuLineSeg3d(const ZuPoint3d& start, const ZuPoint3d& end)
    : ZuLinearEnt3d(new ZuImpLinearEnt3d(start, end, 1, 1)) {}

ZuLineSeg3d& ZuLineSeg3d::set(const ZuPoint3d& start, const ZuVector3d& v) {
    return Line::apply(*this, [&](auto& l) { l.set(start, v, 1, 1); });
}

ZuLineSeg3d& ZuLineSeg3d::set(const ZuPoint3d& start, const ZuPoint3d& end) {
    return Line::apply(*this, [&](auto& l) { l.set(start, end, 1, 1); });
}

ZuLineSeg3d& ZuLineSeg3d::set(const ZuCurve3d& curve1, const ZuCurve3d& curve2, double& param1,
                              double& param2, int& success) {
    return commonTangent(*this, curve1, curve2, param1, param2, success);
}

ZuLineSeg3d& ZuLineSeg3d::set(const ZuCurve3d& curve, const ZuPoint3d& point, double& param,
                              int& success) {
    return tangentFrom(*this, curve, point, param, success);
}

ZuPoint3d ZuLineSeg3d::startPoint() const {
    return Line::ask(*this, [](auto& l) { return l.startPoint(); });
}

ZuPoint3d ZuLineSeg3d::endPoint() const {
    return Line::ask(*this, [](auto& l) { return l.endPoint(); });
}

ZuPoint3d ZuLineSeg3d::midPoint() const {
    return Line::ask(*this, [](auto& l) { return l.midPoint(); });
}

ZuPoint3d ZuLineSeg3d::baryComb(double x) const {
    return Line::ask(*this, [&](auto& l) { return l.baryComb(x); });
}

double ZuLineSeg3d::length() const {
    return Line::ask(*this, [](auto& l) { return boundsLength(l); });
}

void ZuLineSeg3d::getBisector(ZuPlane& plane) const {
    if (ZuImpPlanarEnt* target = Plane::of(plane))
        Line::ask(*this, [&](auto& l) { l.getBisector(*target); });
}

// ---------------------------------------------------------------------------------------------
// ZuLineSeg2d

ZuLineSeg2d::ZuLineSeg2d() : ZuLinearEnt2d(new ZuImpLinearEnt3d(1, 1)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLineSeg2d); });
}

ZuLineSeg2d::ZuLineSeg2d(const ZuPoint2d& start, const ZuVector2d& v)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(start), zuiTo3d(v), 1, 1)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLineSeg2d); });
}

ZuLineSeg2d::ZuLineSeg2d(const ZuPoint2d& start, const ZuPoint2d& end)
    : ZuLinearEnt2d(new ZuImpLinearEnt3d(zuiTo3d(start), zuiTo3d(end), 1, 1)) {
    Line::apply(*this, [this](auto& l) { l.setEntity2d(this, Zu::kLineSeg2d); });
}

ZuLineSeg2d& ZuLineSeg2d::set(const ZuPoint2d& start, const ZuVector2d& v) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(start), zuiTo3d(v), 1, 1); });
}

ZuLineSeg2d& ZuLineSeg2d::set(const ZuPoint2d& start, const ZuPoint2d& end) {
    return Line::apply(*this, [&](auto& l) { l.set(zuiTo3d(start), zuiTo3d(end), 1, 1); });
}

ZuLineSeg2d& ZuLineSeg2d::set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, double& param1,
                              double& param2, int& success) {
    return commonTangent(*this, curve1, curve2, param1, param2, success);
}

ZuLineSeg2d& ZuLineSeg2d::set(const ZuCurve2d& curve, const ZuPoint2d& point, double& param,
                              int& success) {
    return tangentFrom(*this, curve, zuiTo3d(point), param, success);
}

ZuPoint2d ZuLineSeg2d::startPoint() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.startPoint(); }));
}

ZuPoint2d ZuLineSeg2d::endPoint() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.endPoint(); }));
}

ZuPoint2d ZuLineSeg2d::midPoint() const {
    return zuiTo2d(Line::ask(*this, [](auto& l) { return l.midPoint(); }));
}

ZuPoint2d ZuLineSeg2d::baryComb(double x) const {
    return zuiTo2d(Line::ask(*this, [&](auto& l) { return l.baryComb(x); }));
}

double ZuLineSeg2d::length() const {
    return Line::ask(*this, [](auto& l) { return boundsLength(l); });
}

void ZuLineSeg2d::getBisector(ZuLine2d& line) const {
    if (ZuImpLinearEnt3d* target = Line::of(line))
        Line::ask(*this, [&](auto& l) { zuiSetPerpendicularLine(l, l.midPoint(), *target); });
}
