#ifndef ZU_LINESEG3D_H
#define ZU_LINESEG3D_H

#include "ZuExport.h"
#include "ZuLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuPlane;

// A 3D segment: the start plus t times the vector to the end, over [0, 1].
class ZU_EXPORT ZuLineSeg3d : public ZuLinearEnt3d {
public:
    // From the origin to (1, 0, 0).
    ZuLineSeg3d();
    // From start to start + v.
    ZuLineSeg3d(const ZuPoint3d& start, const ZuVector3d& v);
    ZuLineSeg3d(const ZuPoint3d& start, const ZuPoint3d& end);

    ZuLineSeg3d& set(const ZuPoint3d& start, const ZuVector3d& v);
    ZuLineSeg3d& set(const ZuPoint3d& start, const ZuPoint3d& end);
    // The segment between the two curves that touches both, found in the XY plane by Newton's
    // method from param1 and param2, which receive the parameters of the tangent points;
    // success 1 when it converged. The tangent points need not lie within the curves'
    // intervals.
    ZuLineSeg3d& set(const ZuCurve3d& curve1, const ZuCurve3d& curve2, double& param1,
                     double& param2, int& success);
    // The segment from point to where it touches the planar curve, the tangent nearest to
    // param (which receives the tangent point's parameter); point must lie in the curve's
    // plane. success 1 when found; a point on the curve succeeds with a zero direction.
    ZuLineSeg3d& set(const ZuCurve3d& curve, const ZuPoint3d& point, double& param, int& success);

    // The points at the bounds, halfway between them, and at (1 - x) lower + x upper.
    ZuPoint3d startPoint() const;
    ZuPoint3d endPoint() const;
    ZuPoint3d midPoint() const;
    ZuPoint3d baryComb(double x) const;
    // The distance from the start to the end; the curve root's length between parameters.
    double length() const;
    using ZuCurve3d::length;
    // plane becomes the unbounded plane through the midpoint at right angles to the segment.
    void getBisector(ZuPlane& plane) const;
};

#endif
