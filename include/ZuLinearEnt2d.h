#ifndef ZU_LINEARENT2D_H
#define ZU_LINEARENT2D_H

#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuImpEntity3d;
class ZuLine2d;
class ZuTol;

// The root of the 2D lines, rays and segments, which run on the 3D linear implementation with
// z = 0. A straight curve given without its implementation parallels nothing.
class ZU_EXPORT ZuLinearEnt2d : public ZuCurve2d {
public:
    // Where the two straight curves meet within their bounds: their crossing, or for parallel
    // ones the point where they touch end to end. 1 with the point; p is written only then.
    int intersectWith(const ZuLinearEnt2d& line, ZuPoint2d& p, const ZuTol& tol) const;
    // The stretch that collinear curves share, as a new straight curve of this curve's kind
    // for the caller to delete; null when there is none (or no block for it).
    int overlap(const ZuLinearEnt2d& line, ZuLinearEnt2d*& piece, const ZuTol& tol) const;

    // Directions compared up to sense within tol's equalVector, with no relative rule.
    int isParallelTo(const ZuLinearEnt2d& line, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuLinearEnt2d& line, const ZuTol& tol) const;
    // Parallel, with line's base point on this curve's carrier.
    int isColinearTo(const ZuLinearEnt2d& line, const ZuTol& tol) const;

    // The stored point, the point at parameter 0.
    ZuPoint2d pointOnLine() const;
    // The stored direction's x and y, made unit unless its length is at most
    // ZuContext::gTol.equalVector(), in which case they come as stored.
    ZuVector2d direction() const;
    // line becomes the unbounded line through the stored point along the stored direction.
    void getLine(ZuLine2d& line) const;
    // line becomes the unbounded line through p at right angles to the direction: along the
    // unit direction turned a quarter turn counter-clockwise (a zero direction gives a zero
    // one).
    void getPerpLine(const ZuPoint2d& p, ZuLine2d& line) const;

protected:
    ZuLinearEnt2d() noexcept {}
    explicit ZuLinearEnt2d(ZuImpEntity3d* imp) noexcept : ZuCurve2d(imp) {}
};

#endif
