// The public spline bases: each member forwards to the spline implementation, the 2D forms
// lifting points to z = 0 and dropping z.

#include "ZuImpSplineEnt3d.h"
#include "ZuSplineEnt2d.h"
#include "ZuSplineEnt3d.h"
#include "kernel/ZuEntityLift.h"

namespace {

inline ZuImpSplineEnt3d* splineImp(ZuImpEntity3d* imp) {
    return static_cast<ZuImpSplineEnt3d*>(imp);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuSplineEnt3d

int ZuSplineEnt3d::degree() const {
    return splineImp(impObj)->degree();
}

int ZuSplineEnt3d::order() const {
    return splineImp(impObj)->order();
}

int ZuSplineEnt3d::isRational() const {
    return splineImp(impObj)->isRational();
}

int ZuSplineEnt3d::numKnots() const {
    return splineImp(impObj)->numKnots();
}

const ZuKnotVector& ZuSplineEnt3d::knots() const {
    return splineImp(impObj)->knots();
}

double ZuSplineEnt3d::knotAt(int index) const {
    return splineImp(impObj)->knotAt(index);
}

ZuSplineEnt3d& ZuSplineEnt3d::setKnotAt(int index, double value) {
    splineImp(impObj)->setKnotAt(index, value);
    return *this;
}

int ZuSplineEnt3d::continuityAtKnot(int index, const ZuTol& tol) const {
    return splineImp(impObj)->continuityAtKnot(index, tol);
}

int ZuSplineEnt3d::numControlPoints() const {
    return splineImp(impObj)->numControlPoints();
}

ZuPoint3d ZuSplineEnt3d::controlPointAt(int index) const {
    return splineImp(impObj)->controlPointAt(index);
}

ZuSplineEnt3d& ZuSplineEnt3d::setControlPointAt(int index, const ZuPoint3d& p) {
    splineImp(impObj)->setControlPointAt(index, p);
    return *this;
}

double ZuSplineEnt3d::startParam() const {
    return splineImp(impObj)->startParam();
}

double ZuSplineEnt3d::endParam() const {
    return splineImp(impObj)->endParam();
}

ZuPoint3d ZuSplineEnt3d::startPoint() const {
    return splineImp(impObj)->startPoint();
}

ZuPoint3d ZuSplineEnt3d::endPoint() const {
    return splineImp(impObj)->endPoint();
}

int ZuSplineEnt3d::hasFitData() const {
    return splineImp(impObj)->hasFitData();
}

// ---------------------------------------------------------------------------------------------
// ZuSplineEnt2d

int ZuSplineEnt2d::degree() const {
    return splineImp(impObj)->degree();
}

int ZuSplineEnt2d::order() const {
    return splineImp(impObj)->order();
}

int ZuSplineEnt2d::isRational() const {
    return splineImp(impObj)->isRational();
}

int ZuSplineEnt2d::numKnots() const {
    return splineImp(impObj)->numKnots();
}

const ZuKnotVector& ZuSplineEnt2d::knots() const {
    return splineImp(impObj)->knots();
}

double ZuSplineEnt2d::knotAt(int index) const {
    return splineImp(impObj)->knotAt(index);
}

ZuSplineEnt2d& ZuSplineEnt2d::setKnotAt(int index, double value) {
    splineImp(impObj)->setKnotAt(index, value);
    return *this;
}

int ZuSplineEnt2d::continuityAtKnot(int index, const ZuTol& tol) const {
    return splineImp(impObj)->continuityAtKnot(index, tol);
}

int ZuSplineEnt2d::numControlPoints() const {
    return splineImp(impObj)->numControlPoints();
}

ZuPoint2d ZuSplineEnt2d::controlPointAt(int index) const {
    return zuiTo2d(splineImp(impObj)->controlPointAt(index));
}

ZuSplineEnt2d& ZuSplineEnt2d::setControlPointAt(int index, const ZuPoint2d& p) {
    splineImp(impObj)->setControlPointAt(index, zuiTo3d(p));
    return *this;
}

double ZuSplineEnt2d::startParam() const {
    return splineImp(impObj)->startParam();
}

double ZuSplineEnt2d::endParam() const {
    return splineImp(impObj)->endParam();
}

ZuPoint2d ZuSplineEnt2d::startPoint() const {
    return zuiTo2d(splineImp(impObj)->startPoint());
}

ZuPoint2d ZuSplineEnt2d::endPoint() const {
    return zuiTo2d(splineImp(impObj)->endPoint());
}

int ZuSplineEnt2d::hasFitData() const {
    return splineImp(impObj)->hasFitData();
}
