#ifndef ZU_LINEARENT3D_H
#define ZU_LINEARENT3D_H

#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpEntity3d;
class ZuLine3d;
class ZuPlanarEnt;
class ZuPlane;
class ZuTol;

// The root of the 3D lines, rays and segments: a point and a direction over one linear
// implementation. A straight curve or plane given without its implementation meets, parallels
// or contains nothing.
class ZU_EXPORT ZuLinearEnt3d : public ZuCurve3d {
public:
    // Where the planar entity (within its envelope) meets this curve (within its bounds): 1
    // with the point. The point of the carrier on the plane is written whenever the two are
    // not parallel.
    int intersectWith(const ZuPlanarEnt& plane, ZuPoint3d& p, const ZuTol& tol) const;
    // Where the two straight curves meet within their bounds: their crossing, or for parallel
    // ones the point where they touch end to end. 1 with the point.
    int intersectWith(const ZuLinearEnt3d& line, ZuPoint3d& p, const ZuTol& tol) const;
    // Where the images of the two curves seen along dir meet: p on this curve, otherPoint on
    // line. 0 for a zero dir.
    int projIntersectWith(const ZuLinearEnt3d& line, const ZuVector3d& dir, ZuPoint3d& p,
                          ZuPoint3d& otherPoint, const ZuTol& tol) const;
    // The stretch that collinear curves share, as a new straight curve of this curve's kind
    // for the caller to delete; null when there is none (or no block for it).
    int overlap(const ZuLinearEnt3d& line, ZuLinearEnt3d*& piece, const ZuTol& tol) const;

    // Directions compared up to sense within tol's equalVector, with no relative rule.
    int isParallelTo(const ZuLinearEnt3d& line, const ZuTol& tol) const;
    int isParallelTo(const ZuPlanarEnt& plane, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuLinearEnt3d& line, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuPlanarEnt& plane, const ZuTol& tol) const;
    // Parallel, with line's base point on this curve's carrier.
    int isColinearTo(const ZuLinearEnt3d& line, const ZuTol& tol) const;
    // The curve lies in the plane within tol; the envelope plays no part.
    int isOn(const ZuPlanarEnt& plane, const ZuTol& tol) const;
    // The point and parameter forms of the curve root.
    using ZuCurve3d::isOn;

    // The stored point, the point at parameter 0.
    ZuPoint3d pointOnLine() const;
    // The stored direction made unit when longer than the default tolerance's equalVector.
    ZuVector3d direction() const;
    // line becomes the unbounded line through the stored point along the stored direction.
    void getLine(ZuLine3d& line) const;
    // plane becomes the unbounded plane through p at right angles to the direction.
    void getPerpPlane(const ZuPoint3d& p, ZuPlane& plane) const;

protected:
    ZuLinearEnt3d() noexcept {}
    explicit ZuLinearEnt3d(ZuImpEntity3d* imp) noexcept : ZuCurve3d(imp) {}
};

#endif
