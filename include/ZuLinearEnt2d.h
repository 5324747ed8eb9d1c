#ifndef ZU_LINEARENT2D_H
#define ZU_LINEARENT2D_H

#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuImpEntity3d;

// The root of the 2D lines, rays and segments, which run on the 3D linear implementation with
// z = 0.
class ZU_EXPORT ZuLinearEnt2d : public ZuCurve2d {
public:
    // The stored point, the point at parameter 0.
    ZuPoint2d pointOnLine() const;
    // The stored direction's x and y, made unit unless its length is at most
    // ZuContext::gTol.equalVector(), in which case they come as stored.
    ZuVector2d direction() const;

protected:
    ZuLinearEnt2d() noexcept {}
    explicit ZuLinearEnt2d(ZuImpEntity3d* imp) noexcept : ZuCurve2d(imp) {}
};

#endif
