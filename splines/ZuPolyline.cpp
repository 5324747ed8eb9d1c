// The public polylines over ZuImpPolyline3d, and the augmented polyline over
// ZuImpAugPolyline3d.

#include "ZuAugPolyline3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "kernel/ZuEntityLift.h"

namespace {

inline ZuImpPolyline3d* polylineImp(ZuImpEntity3d* imp) {
    return static_cast<ZuImpPolyline3d*>(imp);
}

inline ZuImpAugPolyline3d* augImp(ZuImpEntity3d* imp) {
    return static_cast<ZuImpAugPolyline3d*>(imp);
}

// The 2D points at z = 0; an empty list when they cannot all be held, so that a polyline is
// never built from part of its points.
WyArray<ZuPoint3d> lifted(const WyArray<ZuPoint2d>& points) {
    WyArray<ZuPoint3d> out;
    ZuImpSplineEnt3d::convertPntArr(points, out);
    if (out.length() != points.length())
        out.setLogicalLength(0);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuPolyline3d

ZuPolyline3d::ZuPolyline3d() : ZuSplineEnt3d(new ZuImpPolyline3d) {}

ZuPolyline3d::ZuPolyline3d(const WyArray<ZuPoint3d>& points)
    : ZuSplineEnt3d(new ZuImpPolyline3d(points, 0)) {}

ZuPolyline3d::ZuPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points)
    : ZuSplineEnt3d(new ZuImpPolyline3d(knots, points)) {}

int ZuPolyline3d::numFitPoints() const {
    return polylineImp(impObj)->numFitPoints();
}

ZuPoint3d ZuPolyline3d::fitPointAt(int index) const {
    return polylineImp(impObj)->fitPointAt(index);
}

ZuSplineEnt3d& ZuPolyline3d::setFitPointAt(int index, const ZuPoint3d& p) {
    polylineImp(impObj)->setFitPointAt(index, p);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// ZuPolyline2d

ZuPolyline2d::ZuPolyline2d() : ZuSplineEnt2d(new ZuImpPolyline3d) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPolyline2d);
}

ZuPolyline2d::ZuPolyline2d(const WyArray<ZuPoint2d>& points)
    : ZuSplineEnt2d(new ZuImpPolyline3d(lifted(points), 0)) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPolyline2d);
}

ZuPolyline2d::ZuPolyline2d(const ZuKnotVector& knots, const WyArray<ZuPoint2d>& points)
    : ZuSplineEnt2d(new ZuImpPolyline3d(knots, lifted(points))) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPolyline2d);
}

int ZuPolyline2d::numFitPoints() const {
    return polylineImp(impObj)->numFitPoints();
}

ZuPoint2d ZuPolyline2d::fitPointAt(int index) const {
    return zuiTo2d(polylineImp(impObj)->fitPointAt(index));
}

ZuSplineEnt2d& ZuPolyline2d::setFitPointAt(int index, const ZuPoint2d& p) {
    polylineImp(impObj)->setFitPointAt(index, zuiTo3d(p));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// ZuAugPolyline3d

ZuAugPolyline3d::ZuAugPolyline3d() : ZuPolyline3d(new ZuImpAugPolyline3d) {}

ZuAugPolyline3d::ZuAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                 const WyArray<ZuVector3d>& d1)
    : ZuPolyline3d(new ZuImpAugPolyline3d(knots, points, d1)) {}

ZuAugPolyline3d::ZuAugPolyline3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& d1)
    : ZuPolyline3d(new ZuImpAugPolyline3d(points, d1)) {}

ZuPoint3d ZuAugPolyline3d::getPoint(int index) const {
    return augImp(impObj)->getPoint(index);
}

ZuAugPolyline3d& ZuAugPolyline3d::setPoint(int index, const ZuPoint3d& p) {
    augImp(impObj)->setPoint(index, p);
    return *this;
}

void ZuAugPolyline3d::getPoints(WyArray<ZuPoint3d>& points) const {
    augImp(impObj)->getPoints(points);
}

ZuVector3d ZuAugPolyline3d::getVector(int index) const {
    return augImp(impObj)->getVector(index);
}

ZuAugPolyline3d& ZuAugPolyline3d::setVector(int index, const ZuVector3d& v) {
    augImp(impObj)->setVector(index, v);
    return *this;
}

void ZuAugPolyline3d::getD1Vectors(WyArray<ZuVector3d>& vectors) const {
    augImp(impObj)->getD1Vectors(vectors);
}

ZuVector3d ZuAugPolyline3d::getD2Vector(int index) const {
    return augImp(impObj)->getD2Vector(index);
}

ZuAugPolyline3d& ZuAugPolyline3d::setD2Vector(int index, const ZuVector3d& v) {
    augImp(impObj)->setD2Vector(index, v);
    return *this;
}

void ZuAugPolyline3d::getD2Vectors(WyArray<ZuVector3d>& vectors) const {
    augImp(impObj)->getD2Vectors(vectors);
}

double ZuAugPolyline3d::approxTol() const {
    return augImp(impObj)->approxTol();
}

ZuAugPolyline3d& ZuAugPolyline3d::setApproxTol(double tol) {
    augImp(impObj)->setApproxTol(tol);
    return *this;
}
