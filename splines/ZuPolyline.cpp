// The public polylines over ZuImpPolyline3d, and the augmented polyline over
// ZuImpAugPolyline3d.

#include "ZuAugPolyline3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"
#include "splines/ZuSplineLift.h"

namespace {

using Polyline = ZuWrapperImp<ZuImpPolyline3d>;
using Aug = ZuWrapperImp<ZuImpAugPolyline3d>;

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuPolyline3d

ZuPolyline3d::ZuPolyline3d() : ZuSplineEnt3d(new ZuImpPolyline3d) {}

// No knots are taken here, so the parameters of the vertices are left to the implementation; the
// overload below lets the caller supply them.
ZuPolyline3d::ZuPolyline3d(const WyArray<ZuPoint3d>& points)
    : ZuSplineEnt3d(new ZuImpPolyline3d(points, 0)) {}

ZuPolyline3d::ZuPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points)
    : ZuSplineEnt3d(new ZuImpPolyline3d(knots, points)) {}

// Reads go through ask and changes through apply; the implementation is not touched directly in
// these members.
int ZuPolyline3d::numFitPoints() const {
    return Polyline::ask(*this, [](auto& p) { return p.numFitPoints(); });
}

// The index goes through unchecked, so its valid range is whatever the implementation accepts.
ZuPoint3d ZuPolyline3d::fitPointAt(int index) const {
    return Polyline::ask(*this, [&](auto& p) { return p.fitPointAt(index); });
}

// The result has the static type of the spline base, so a chained call sees only the base's
// members: another setFitPointAt cannot follow directly in the same chain.
ZuSplineEnt3d& ZuPolyline3d::setFitPointAt(int index, const ZuPoint3d& p) {
    return Polyline::apply(*this, [&](auto& pl) { pl.setFitPointAt(index, p); });
}

// ---------------------------------------------------------------------------------------------
// ZuPolyline2d

ZuPolyline2d::ZuPolyline2d() : ZuSplineEnt2d(new ZuImpPolyline3d) {
    // The implementation class is the one the 3D polyline uses, so it must be told which 2D entity
    // it serves. This has to happen in the body, because apply needs the base to hold the
    // implementation already. Each 2D constructor repeats the step, and a new one must do so too.
    Polyline::apply(*this, [this](auto& p) { p.setEntity2d(this, Zu::kPolyline2d); });
}

// If the lift cannot copy all the points it returns an empty array, so the polyline is then built
// from no points rather than from the first few.
ZuPolyline2d::ZuPolyline2d(const WyArray<ZuPoint2d>& points)
    : ZuSplineEnt2d(new ZuImpPolyline3d(zuiLifted(points), 0)) {
    Polyline::apply(*this, [this](auto& p) { p.setEntity2d(this, Zu::kPolyline2d); });
}

// The knots pass unchanged: lifting to z = 0 moves no point within the plane and leaves the
// parameters alone.
ZuPolyline2d::ZuPolyline2d(const ZuKnotVector& knots, const WyArray<ZuPoint2d>& points)
    : ZuSplineEnt2d(new ZuImpPolyline3d(knots, zuiLifted(points))) {
    Polyline::apply(*this, [this](auto& p) { p.setEntity2d(this, Zu::kPolyline2d); });
}

int ZuPolyline2d::numFitPoints() const {
    return Polyline::ask(*this, [](auto& p) { return p.numFitPoints(); });
}

ZuPoint2d ZuPolyline2d::fitPointAt(int index) const {
    return zuiTo2d(Polyline::ask(*this, [&](auto& p) { return p.fitPointAt(index); }));
}

// The point is lifted before it is stored, so (3, 4) arrives as (3, 4, 0) and the vertex stays in
// the plane that fitPointAt projects from.
ZuSplineEnt2d& ZuPolyline2d::setFitPointAt(int index, const ZuPoint2d& p) {
    return Polyline::apply(*this, [&](auto& pl) { pl.setFitPointAt(index, zuiTo3d(p)); });
}

// ---------------------------------------------------------------------------------------------
// ZuAugPolyline3d

ZuAugPolyline3d::ZuAugPolyline3d() : ZuPolyline3d(new ZuImpAugPolyline3d) {}

// Points and first derivatives are handed over as two separate arrays; their lengths are not
// compared with each other or with the knots here.
ZuAugPolyline3d::ZuAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                 const WyArray<ZuVector3d>& d1)
    : ZuPolyline3d(new ZuImpAugPolyline3d(knots, points, d1)) {}

ZuAugPolyline3d::ZuAugPolyline3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& d1)
    : ZuPolyline3d(new ZuImpAugPolyline3d(points, d1)) {}

// Aug treats the implementation as a ZuImpAugPolyline3d, which the constructors above ensure by
// creating that type. A constructor that passed a plain ZuImpPolyline3d would break these members.
ZuPoint3d ZuAugPolyline3d::getPoint(int index) const {
    return Aug::ask(*this, [&](auto& a) { return a.getPoint(index); });
}

// Unlike setFitPointAt, this returns the augmented type, so setPoint, setVector and setD2Vector
// can follow one another in one chain.
ZuAugPolyline3d& ZuAugPolyline3d::setPoint(int index, const ZuPoint3d& p) {
    return Aug::apply(*this, [&](auto& a) { a.setPoint(index, p); });
}

void ZuAugPolyline3d::getPoints(WyArray<ZuPoint3d>& points) const {
    // Emptied before the query, so none of the caller's old entries survive, whatever the query
    // then adds.
    points.setLogicalLength(0);
    Aug::ask(*this, [&](auto& a) { a.getPoints(points); });
}

ZuVector3d ZuAugPolyline3d::getVector(int index) const {
    return Aug::ask(*this, [&](auto& a) { return a.getVector(index); });
}

ZuAugPolyline3d& ZuAugPolyline3d::setVector(int index, const ZuVector3d& v) {
    return Aug::apply(*this, [&](auto& a) { a.setVector(index, v); });
}

void ZuAugPolyline3d::getD1Vectors(WyArray<ZuVector3d>& vectors) const {
    // Cleared first for the same reason as in getPoints: the array is output only.
    vectors.setLogicalLength(0);
    Aug::ask(*this, [&](auto& a) { a.getD1Vectors(vectors); });
}

ZuVector3d ZuAugPolyline3d::getD2Vector(int index) const {
    return Aug::ask(*this, [&](auto& a) { return a.getD2Vector(index); });
}

ZuAugPolyline3d& ZuAugPolyline3d::setD2Vector(int index, const ZuVector3d& v) {
    return Aug::apply(*this, [&](auto& a) { a.setD2Vector(index, v); });
}

void ZuAugPolyline3d::getD2Vectors(WyArray<ZuVector3d>& vectors) const {
    vectors.setLogicalLength(0);
    Aug::ask(*this, [&](auto& a) { a.getD2Vectors(vectors); });
}

double ZuAugPolyline3d::approxTol() const {
    return Aug::ask(*this, [](auto& a) { return a.approxTol(); });
}

// The tolerance is passed on as given; zero, negative and not-a-number values are not filtered
// here.
ZuAugPolyline3d& ZuAugPolyline3d::setApproxTol(double tol) {
    return Aug::apply(*this, [&](auto& a) { a.setApproxTol(tol); });
}
