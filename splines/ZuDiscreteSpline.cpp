// The public discrete spline over ZuImpDiscreteSpline3d.

#include "ZuDiscreteSpline3d.h"
#include "ZuImpDiscreteSpline3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuNurbCurve3d.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Discrete = ZuWrapperImp<ZuImpDiscreteSpline3d>;

// The grid of the curve's implementation; without one, the grid of no curve.
ZuImpDiscreteSpline3d* gridOf(ZuNurbCurve3d& curve, double deviation) {
    // The source is taken from a non-const curve and passed on as a non-const reference, so the
    // grid's constructor may work on the curve's own implementation.
    ZuImpNurbCurve3d* source = ZuWrapperImp<ZuImpNurbCurve3d>::of(curve);
    if (source)
        return new ZuImpDiscreteSpline3d(*source, deviation);
    // Degree 0 with empty knots and points stands for no curve. The base class thus gets a real
    // object in either case, and the requested deviation is kept.
    return new ZuImpDiscreteSpline3d(0, ZuKnotVector(), WyArray<ZuPoint3d>(), 0, deviation);
}

} // namespace

ZuDiscreteSpline3d::ZuDiscreteSpline3d(ZuNurbCurve3d& curve, double deviation)
    : ZuSplineEnt3d(gridOf(curve, deviation)) {}

ZuDiscreteSpline3d::ZuDiscreteSpline3d(int degree, const ZuKnotVector& knots,
                                       const WyArray<ZuPoint3d>& points, int periodic,
                                       double deviation)
    : ZuSplineEnt3d(new ZuImpDiscreteSpline3d(degree, knots, points, periodic, deviation)) {}

// Differs from the constructor above only in the weights, which select the implementation's
// rational constructor.
ZuDiscreteSpline3d::ZuDiscreteSpline3d(int degree, const ZuKnotVector& knots,
                                       const WyArray<ZuPoint3d>& points,
                                       const WyArray<double>& weights, int periodic,
                                       double deviation)
    : ZuSplineEnt3d(
          new ZuImpDiscreteSpline3d(degree, knots, points, weights, periodic, deviation)) {}

double ZuDiscreteSpline3d::deviation() const {
    return Discrete::ask(*this, [](auto& d) { return d.deviation(); });
}

ZuDiscreteSpline3d& ZuDiscreteSpline3d::setDeviation(double deviation) {
    return Discrete::apply(*this, [&](auto& d) { d.setDeviation(deviation); });
}

int ZuDiscreteSpline3d::numIntervals() const {
    return Discrete::ask(*this, [](auto& d) { return d.numIntervals(); });
}

int ZuDiscreteSpline3d::numGridPointsAt(int span) const {
    return Discrete::ask(*this, [&](auto& d) { return d.numGridPointsAt(span); });
}

// Counts over a range of spans; the single-argument overload asks about one span.
int ZuDiscreteSpline3d::numGridPointsAt(int first, int last) const {
    return Discrete::ask(*this, [&](auto& d) { return d.numGridPointsAt(first, last); });
}

int ZuDiscreteSpline3d::numGridPoints() const {
    return Discrete::ask(*this, [](auto& d) { return d.numGridPoints(); });
}

int ZuDiscreteSpline3d::evalPointArray(WyArray<ZuPoint3d>& points) const {
    // The array is emptied before the implementation is asked, so points from an earlier call
    // cannot remain in front of or behind the new ones.
    points.setLogicalLength(0);
    return Discrete::ask(*this, [&](auto& d) { return d.evalPointArray(points); });
}

int ZuDiscreteSpline3d::evalPointArray(int first, int last, WyArray<ZuPoint3d>& points) const {
    // Emptied first here too, so a partial range replaces the contents instead of adding to them.
    points.setLogicalLength(0);
    return Discrete::ask(*this, [&](auto& d) { return d.evalPointArray(first, last, points); });
}

// A discrete spline answers with its control point of that index, so the value need not lie on the
// curve.
ZuPoint3d ZuDiscreteSpline3d::fitPointAt(int index) const {
    return Discrete::ask(*this, [&](auto& d) { return d.controlPointAt(index); });
}
