// The public spline bases: each member forwards to the spline implementation, the 2D forms
// lifting points to z = 0 and dropping z.

#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"
#include "ZuSplineEnt2d.h"
#include "ZuSplineEnt3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Spline = ZuWrapperImp<ZuImpSplineEnt3d>;

// The knots of a spline without an implementation: none. Immutable, so shared by all threads.
const ZuKnotVector& knotsOf(const ZuEntityWrapper& w) {
    // Static because the function returns a reference: a local vector would be gone by the time
    // the caller read it. The language makes its first construction thread-safe.
    static const ZuKnotVector noKnots;
    // The pointer is fetched with of instead of going through ask, because a lambda with a deduced
    // return type returns by value, and a reference to that copy would dangle.
    const ZuImpSplineEnt3d* imp = Spline::of(w);
    // Both arms must be lvalues of the same const type for the conditional to yield a reference.
    // If knots() returned by value, the result would be a temporary.
    return imp ? imp->knots() : noKnots;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuSplineEnt3d

int ZuSplineEnt3d::degree() const {
    return Spline::ask(*this, [](auto& s) { return s.degree(); });
}

// In the usual spline terms the order is the degree plus one, so a degree-1 spline has order 2; it
// is asked for here, not computed from degree().
int ZuSplineEnt3d::order() const {
    return Spline::ask(*this, [](auto& s) { return s.order(); });
}

int ZuSplineEnt3d::isRational() const {
    return Spline::ask(*this, [](auto& s) { return s.isRational(); });
}

int ZuSplineEnt3d::numKnots() const {
    return Spline::ask(*this, [](auto& s) { return s.numKnots(); });
}

// The reference is good only as long as the implementation it came from keeps its vector, so copy
// the knots if they must outlive the spline.
const ZuKnotVector& ZuSplineEnt3d::knots() const {
    return knotsOf(*this);
}

double ZuSplineEnt3d::knotAt(int index) const {
    return Spline::ask(*this, [&](auto& s) { return s.knotAt(index); });
}

// The value is not compared with its neighbours here: with knots 0, 1, 2, a call that sets index 1
// to 5 is forwarded as it stands.
ZuSplineEnt3d& ZuSplineEnt3d::setKnotAt(int index, double value) {
    return Spline::apply(*this, [&](auto& s) { s.setKnotAt(index, value); });
}

int ZuSplineEnt3d::continuityAtKnot(int index, const ZuTol& tol) const {
    return Spline::ask(*this, [&](auto& s) { return s.continuityAtKnot(index, tol); });
}

// Ask for this count instead of deriving it from numKnots(). The textbook relation is knots =
// control points + order, but the vertex sampling of degree-1 splines works with one knot per
// control point.
int ZuSplineEnt3d::numControlPoints() const {
    return Spline::ask(*this, [](auto& s) { return s.numControlPoints(); });
}

ZuPoint3d ZuSplineEnt3d::controlPointAt(int index) const {
    return Spline::ask(*this, [&](auto& s) { return s.controlPointAt(index); });
}

ZuSplineEnt3d& ZuSplineEnt3d::setControlPointAt(int index, const ZuPoint3d& p) {
    return Spline::apply(*this, [&](auto& s) { s.setControlPointAt(index, p); });
}

double ZuSplineEnt3d::startParam() const {
    return Spline::ask(*this, [](auto& s) { return s.startParam(); });
}

double ZuSplineEnt3d::endParam() const {
    return Spline::ask(*this, [](auto& s) { return s.endParam(); });
}

// A separate query, not a read of control point 0: a spline whose end knots are not repeated need
// not pass through its first control point.
ZuPoint3d ZuSplineEnt3d::startPoint() const {
    return Spline::ask(*this, [](auto& s) { return s.startPoint(); });
}

ZuPoint3d ZuSplineEnt3d::endPoint() const {
    return Spline::ask(*this, [](auto& s) { return s.endPoint(); });
}

int ZuSplineEnt3d::hasFitData() const {
    return Spline::ask(*this, [](auto& s) { return s.hasFitData(); });
}

// ---------------------------------------------------------------------------------------------
// ZuSplineEnt2d

int ZuSplineEnt2d::degree() const {
    // The 2D spline is served by the same 3D implementation type, so degrees, knots, parameters
    // and counts need no conversion; only points do.
    return Spline::ask(*this, [](auto& s) { return s.degree(); });
}

int ZuSplineEnt2d::order() const {
    return Spline::ask(*this, [](auto& s) { return s.order(); });
}

int ZuSplineEnt2d::isRational() const {
    return Spline::ask(*this, [](auto& s) { return s.isRational(); });
}

int ZuSplineEnt2d::numKnots() const {
    return Spline::ask(*this, [](auto& s) { return s.numKnots(); });
}

// knotsOf takes the common wrapper base, so the 2D and 3D forms share one lookup and one empty
// vector.
const ZuKnotVector& ZuSplineEnt2d::knots() const {
    return knotsOf(*this);
}

double ZuSplineEnt2d::knotAt(int index) const {
    return Spline::ask(*this, [&](auto& s) { return s.knotAt(index); });
}

ZuSplineEnt2d& ZuSplineEnt2d::setKnotAt(int index, double value) {
    return Spline::apply(*this, [&](auto& s) { s.setKnotAt(index, value); });
}

int ZuSplineEnt2d::continuityAtKnot(int index, const ZuTol& tol) const {
    return Spline::ask(*this, [&](auto& s) { return s.continuityAtKnot(index, tol); });
}

int ZuSplineEnt2d::numControlPoints() const {
    return Spline::ask(*this, [](auto& s) { return s.numControlPoints(); });
}

// The query yields a 3D point and the conversion is applied to its result, so (3, 4, 0) comes back
// as (3, 4).
ZuPoint2d ZuSplineEnt2d::controlPointAt(int index) const {
    return zuiTo2d(Spline::ask(*this, [&](auto& s) { return s.controlPointAt(index); }));
}

// The lift to z = 0 keeps the control point in the plane, so that dropping z on reading loses
// nothing.
ZuSplineEnt2d& ZuSplineEnt2d::setControlPointAt(int index, const ZuPoint2d& p) {
    return Spline::apply(*this, [&](auto& s) { s.setControlPointAt(index, zuiTo3d(p)); });
}

double ZuSplineEnt2d::startParam() const {
    return Spline::ask(*this, [](auto& s) { return s.startParam(); });
}

double ZuSplineEnt2d::endParam() const {
    return Spline::ask(*this, [](auto& s) { return s.endParam(); });
}

ZuPoint2d ZuSplineEnt2d::startPoint() const {
    return zuiTo2d(Spline::ask(*this, [](auto& s) { return s.startPoint(); }));
}

// Converted after the query, as in controlPointAt; the implementation itself knows only 3D points.
ZuPoint2d ZuSplineEnt2d::endPoint() const {
    return zuiTo2d(Spline::ask(*this, [](auto& s) { return s.endPoint(); }));
}

int ZuSplineEnt2d::hasFitData() const {
    return Spline::ask(*this, [](auto& s) { return s.hasFitData(); });
}
