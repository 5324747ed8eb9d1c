#ifndef ZU_SPLINES_SPLINESAMPLING_H
#define ZU_SPLINES_SPLINESAMPLING_H

#include "WyArray.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpPointOnCurve3d;
class ZuImpSplineEnt3d;

// The samples of a degree-1 spline with one knot per control point: the point at from, then
// every vertex whose knot lies after from and before to, then the point at to (the walk ends
// with the last vertex when to lies at or beyond the last knot). A vertex within the default
// tolerance of the previous sample is skipped. Each sample comes with its parameter and, when
// the arrays are given, the first and second derivatives there (at a vertex, those of the
// segment that starts there). onThis is bound to the curve and moved along it. All arrays end
// with the same length; a sample that cannot be stored ends the walk.
void zuiSampleSplineVertices(const ZuImpSplineEnt3d& curve, double from, double to,
                             ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                             WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                             WyArray<ZuVector3d>* secondDerivs);

#endif
