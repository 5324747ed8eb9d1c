#ifndef ZU_LINEARENT3D_H
#define ZU_LINEARENT3D_H

#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpEntity3d;

// The root of the 3D lines, rays and segments: a point and a direction over one linear
// implementation.
class ZU_EXPORT ZuLinearEnt3d : public ZuCurve3d {
public:
    // The stored point, the point at parameter 0.
    ZuPoint3d pointOnLine() const;
    // The stored direction made unit when longer than the default tolerance's equalVector.
    ZuVector3d direction() const;

protected:
    ZuLinearEnt3d() noexcept {}
    explicit ZuLinearEnt3d(ZuImpEntity3d* imp) noexcept : ZuCurve3d(imp) {}
};

#endif
