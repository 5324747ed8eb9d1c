#ifndef ZU_LINESEG2D_H
#define ZU_LINESEG2D_H

#include "ZuExport.h"
#include "ZuLinearEnt2d.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuCurve2d;
class ZuLine2d;

// A 2D segment: the start plus t times the vector to the end, over [0, 1].
class ZU_EXPORT ZuLineSeg2d : public ZuLinearEnt2d {
public:
    // From the origin to (1, 0).
    ZuLineSeg2d();
    // From start to start + v.
    ZuLineSeg2d(const ZuPoint2d& start, const ZuVector2d& v);
    ZuLineSeg2d(const ZuPoint2d& start, const ZuPoint2d& end);

    ZuLineSeg2d& set(const ZuPoint2d& start, const ZuVector2d& v);
    ZuLineSeg2d& set(const ZuPoint2d& start, const ZuPoint2d& end);
    // The segment between the two curves that touches both, found by Newton's method from
    // param1 and param2, which receive the parameters of the tangent points; success 1 when it
    // converged. The tangent points need not lie within the curves' intervals.
    ZuLineSeg2d& set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, double& param1,
                     double& param2, int& success);
    // The segment from point to where it touches the curve, the tangent nearest to param
    // (which receives the tangent point's parameter); success 1 when found; a point on the
    // curve succeeds with a zero direction.
    ZuLineSeg2d& set(const ZuCurve2d& curve, const ZuPoint2d& point, double& param, int& success);

    // The points at the bounds, halfway between them, and at (1 - x) lower + x upper.
    ZuPoint2d startPoint() const;
    ZuPoint2d endPoint() const;
    ZuPoint2d midPoint() const;
    ZuPoint2d baryComb(double x) const;
    // The distance from the start to the end; the curve root's length between parameters.
    double length() const;
    using ZuCurve2d::length;
    // line becomes the unbounded line through the midpoint at right angles to the segment,
    // along its unit direction turned a quarter turn counter-clockwise.
    void getBisector(ZuLine2d& line) const;
};

#endif
