#ifndef ZU_POINTONCURVE2D_H
#define ZU_POINTONCURVE2D_H

#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPointEnt2d.h"
#include "ZuVector2d.h"

class ZuCurve2d;
class ZuEntity2d;

// A point at one parameter of a 2D curve; its implementation works in 3D with z = 0.
class ZU_EXPORT ZuPointOnCurve2d : public ZuPointEnt2d {
public:
    // On the constant 2D x axis, at parameter 0.
    ZuPointOnCurve2d();
    explicit ZuPointOnCurve2d(const ZuCurve2d& c);
    ZuPointOnCurve2d(const ZuCurve2d& c, double t);

    // The curve's public object: its own, or one that its implementation makes and keeps.
    // Null once the curve has gone.
    ZuEntity2d* curve() const;
    double parameter() const;
    ZuPoint2d point() const;
    ZuPoint2d point(double t);
    ZuPoint2d point(const ZuCurve2d& c, double t);
    // Orders 1 to 3.
    ZuVector2d deriv(int k) const;
    ZuVector2d deriv(int k, double t);
    ZuVector2d deriv(int k, const ZuCurve2d& c, double t);

    ZuPointOnCurve2d& setCurve(const ZuCurve2d& c);
    ZuPointOnCurve2d& setParameter(double t);
};

#endif
