#ifndef ZU_POINTONCURVE3D_H
#define ZU_POINTONCURVE3D_H

#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuPointEnt3d.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuEntity3d;
class ZuTol;

// A point at one parameter of a 3D curve, evaluating the point, the derivatives and the
// curvature there at most once per parameter.
class ZU_EXPORT ZuPointOnCurve3d : public ZuPointEnt3d {
public:
    // On ZuLine3d::kXAxis, at parameter 0.
    ZuPointOnCurve3d();
    explicit ZuPointOnCurve3d(const ZuCurve3d& c);
    ZuPointOnCurve3d(const ZuCurve3d& c, double t);

    // The curve's public object: its own, or one that its implementation makes and keeps.
    // Null once the curve has gone, and for a constant curve without a public object of its
    // own (the constant is never given one).
    ZuEntity3d* curve() const;
    double parameter() const;
    ZuPoint3d point() const;
    ZuPoint3d point(double t);
    ZuPoint3d point(const ZuCurve3d& c, double t);
    // Orders 1 to 3.
    ZuVector3d deriv(int k) const;
    ZuVector3d deriv(int k, double t);
    ZuVector3d deriv(int k, const ZuCurve3d& c, double t);
    int isSingular(const ZuTol& tol) const;
    int curvature(double& k);
    int curvature(double t, double& k);

    ZuPointOnCurve3d& setCurve(const ZuCurve3d& c);
    ZuPointOnCurve3d& setParameter(double t);
};

#endif
