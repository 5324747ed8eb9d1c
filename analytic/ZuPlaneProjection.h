#ifndef ZU_ANALYTIC_PLANEPROJECTION_H
#define ZU_ANALYTIC_PLANEPROJECTION_H

class ZuImpPlanarEnt;
class ZuMatrix3d;
class ZuVector3d;

// The parallel projection along dir onto the plane, read through the plane's public face. A
// library constant gets no face made on demand (that would write shared data): it is seen through
// a plane of the call's own with the same origin and axes. False when no face can be had.
bool zuiProjectionOnto(const ZuImpPlanarEnt& plane, const ZuVector3d& dir, ZuMatrix3d& m);

#endif
