#ifndef ZU_DISCRETESPLINE3D_H
#define ZU_DISCRETESPLINE3D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSplineEnt3d.h"

class ZuKnotVector;
class ZuNurbCurve3d;

// A NURBS curve prepared for tessellation (Zu::kDiscreteSpline3d): its points at the distinct
// knots and, per knot span, a grid of equal parameter steps fine enough for the deviation,
// produced by forward differences. It does not evaluate as a curve; see
// ZuImpDiscreteSpline3d.
//
// Span indices run from 0 to numIntervals() - 1; counts outside them are 0 and ranges outside
// them give no points.
class ZU_EXPORT ZuDiscreteSpline3d : public ZuSplineEnt3d {
public:
    // The grid of the curve, which is left in evaluation mode 1.
    ZuDiscreteSpline3d(ZuNurbCurve3d& curve, double deviation);
    // The grid of the NURBS curve of that definition (periodic only for the value 1).
    ZuDiscreteSpline3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                       int periodic, double deviation);
    ZuDiscreteSpline3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                       const WyArray<double>& weights, int periodic, double deviation);

    double deviation() const;
    // Regrids when the deviation falls below the present one or above twice it.
    ZuDiscreteSpline3d& setDeviation(double deviation);
    int numIntervals() const;
    // One more than the steps of the span: its points from its start knot point to its end one.
    int numGridPointsAt(int span) const;
    // The grid points of spans first to last and the knot point after last (1 for last =
    // first - 1).
    int numGridPointsAt(int first, int last) const;
    int numGridPoints() const;
    // points receives the grid points counted by the numGridPoints of the same arguments;
    // returns their number.
    int evalPointArray(WyArray<ZuPoint3d>& points) const;
    int evalPointArray(int first, int last, WyArray<ZuPoint3d>& points) const;
    // The curve's point at knot index (of the distinct knots).
    ZuPoint3d fitPointAt(int index) const;
};

#endif
