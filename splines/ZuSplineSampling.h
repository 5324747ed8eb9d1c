#ifndef ZU_SPLINES_SPLINESAMPLING_H
#define ZU_SPLINES_SPLINESAMPLING_H

#include "WyArray.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpPointOnCurve3d;
class ZuImpSplineEnt3d;

// Samples a degree-1 spline with one knot per control point: the point at from, each vertex
// whose knot is above from and below to, and the point at to; when to is at or past the last
// knot, the last vertex closes the walk instead. A later sample within the default tolerance of
// the one before it is left out. Every sample carries its parameter and, for the arrays given,
// the first and second derivatives (at a vertex, those of the segment leaving it). onThis is
// bound to the curve and moved along it. The arrays always end equally long; a sample that
// cannot be stored stops the walk.
void zuiSampleSplineVertices(const ZuImpSplineEnt3d& curve, double from, double to,
                             ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                             WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                             WyArray<ZuVector3d>* secondDerivs);

#endif
