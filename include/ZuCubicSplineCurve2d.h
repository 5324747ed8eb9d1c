#ifndef ZU_CUBICSPLINECURVE2D_H
#define ZU_CUBICSPLINECURVE2D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuSplineEnt2d.h"
#include "ZuVector2d.h"

class ZuCurve2d;
class ZuKnotVector;
class ZuTol;

// A 2D interpolating cubic spline on the NURBS implementation with z = 0 (stored code
// -Zu::kCubicSplineCurve2d): the members of ZuCubicSplineCurve3d, lifted to z = 0 on the way in
// and z dropped on the way out.
class ZU_EXPORT ZuCubicSplineCurve2d : public ZuSplineEnt2d {
public:
    ZuCubicSplineCurve2d();
    ZuCubicSplineCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuTol& fitTolerance);
    ZuCubicSplineCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startDeriv,
                         const ZuVector2d& endDeriv, const ZuTol& fitTolerance);
    ZuCubicSplineCurve2d(const ZuKnotVector& fitKnots, const WyArray<ZuPoint2d>& fitPoints,
                         const WyArray<ZuVector2d>& firstDerivs, int isPeriodic);
    ZuCubicSplineCurve2d(const ZuCurve2d& curve, double epsilon);

    int numFitPoints() const;
    ZuPoint2d fitPointAt(int index) const;
    ZuCubicSplineCurve2d& setFitPointAt(int index, const ZuPoint2d& point);
    ZuVector2d firstDerivAt(int index) const;
    ZuCubicSplineCurve2d& setFirstDerivAt(int index, const ZuVector2d& deriv);
};

#endif
