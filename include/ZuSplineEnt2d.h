#ifndef ZU_SPLINEENT2D_H
#define ZU_SPLINEENT2D_H

#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"

class ZuImpEntity3d;
class ZuKnotVector;
class ZuTol;

// The abstract public base of every 2D spline curve: the members of ZuSplineEnt3d on the same
// implementations, points lifted to z = 0 on the way in and z dropped on the way out.
class ZU_EXPORT ZuSplineEnt2d : public ZuCurve2d {
public:
    int degree() const;
    int order() const;
    int isRational() const;
    int numKnots() const;
    const ZuKnotVector& knots() const;
    double knotAt(int index) const;
    ZuSplineEnt2d& setKnotAt(int index, double value);
    int continuityAtKnot(int index, const ZuTol& tol) const;
    int numControlPoints() const;
    ZuPoint2d controlPointAt(int index) const;
    ZuSplineEnt2d& setControlPointAt(int index, const ZuPoint2d& p);
    double startParam() const;
    double endParam() const;
    ZuPoint2d startPoint() const;
    ZuPoint2d endPoint() const;
    int hasFitData() const;

protected:
    ZuSplineEnt2d() noexcept {}
    ZuSplineEnt2d(ZuImpEntity3d& imp, int n) noexcept : ZuCurve2d(imp, n) {}
    explicit ZuSplineEnt2d(ZuImpEntity3d* imp) noexcept : ZuCurve2d(imp) {}
};

#endif
