#ifndef ZU_SPLINEENT3D_H
#define ZU_SPLINEENT3D_H

#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"

class ZuImpEntity3d;
class ZuKnotVector;
class ZuTol;

// The abstract public base of every 3D spline curve (NURBS and cubic spline curves, polylines,
// augmented polylines, discrete splines). Each member forwards to the spline implementation;
// indices are the caller's to keep in range.
class ZU_EXPORT ZuSplineEnt3d : public ZuCurve3d {
public:
    int degree() const;
    int order() const;
    int isRational() const;
    int numKnots() const;
    const ZuKnotVector& knots() const;
    double knotAt(int index) const;
    // The knot becomes value (no reordering), then the modified event.
    ZuSplineEnt3d& setKnotAt(int index, double value);
    int continuityAtKnot(int index, const ZuTol& tol) const;
    int numControlPoints() const;
    ZuPoint3d controlPointAt(int index) const;
    ZuSplineEnt3d& setControlPointAt(int index, const ZuPoint3d& p);
    double startParam() const;
    double endParam() const;
    ZuPoint3d startPoint() const;
    ZuPoint3d endPoint() const;
    int hasFitData() const;

protected:
    ZuSplineEnt3d() noexcept {}
    ZuSplineEnt3d(ZuImpEntity3d& imp, int n) noexcept : ZuCurve3d(imp, n) {}
    explicit ZuSplineEnt3d(ZuImpEntity3d* imp) noexcept : ZuCurve3d(imp) {}
};

#endif
