#ifndef ZU_CUBICSPLINECURVE3D_H
#define ZU_CUBICSPLINECURVE3D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSplineEnt3d.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuKnotVector;
class ZuTol;

// A 3D interpolating cubic spline (Zu::kCubicSplineCurve3d): the NURBS implementation through
// fit points, optionally with given first derivatives. Every constructor leaves the curve in
// evaluation mode 1.
class ZU_EXPORT ZuCubicSplineCurve3d : public ZuSplineEnt3d {
public:
    ZuCubicSplineCurve3d();
    // Knots by chord length, natural ends.
    ZuCubicSplineCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuTol& fitTolerance);
    // Knots by chord length, the given first derivatives at the two ends.
    ZuCubicSplineCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startDeriv,
                         const ZuVector3d& endDeriv, const ZuTol& fitTolerance);
    // One fit point per knot with its first derivative.
    ZuCubicSplineCurve3d(const ZuKnotVector& fitKnots, const WyArray<ZuPoint3d>& fitPoints,
                         const WyArray<ZuVector3d>& firstDerivs, int isPeriodic);
    // The curve converted within epsilon, raised to at least degree 3.
    ZuCubicSplineCurve3d(const ZuCurve3d& curve, double epsilon);

    int numFitPoints() const;
    // The origin without that fit point.
    ZuPoint3d fitPointAt(int index) const;
    ZuCubicSplineCurve3d& setFitPointAt(int index, const ZuPoint3d& point);
    // Entry index of the stored derivatives: one per fit point after the knots form, the start
    // and the end derivative after the end-derivative form, none after the fit-points form.
    // The zero vector without that entry.
    ZuVector3d firstDerivAt(int index) const;
    // Changes nothing without that entry.
    ZuCubicSplineCurve3d& setFirstDerivAt(int index, const ZuVector3d& deriv);
};

#endif
