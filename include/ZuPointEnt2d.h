#ifndef ZU_POINTENT2D_H
#define ZU_POINTENT2D_H

#include "ZuEntity2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"

// The root of the 2D public classes whose geometry is one point.
class ZU_EXPORT ZuPointEnt2d : public ZuEntity2d {
public:
    ZuPoint2d point2d() const;
    operator ZuPoint2d() const { return point2d(); }

protected:
    ZuPointEnt2d() noexcept {}
    ZuPointEnt2d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity2d(imp, n) {}
    explicit ZuPointEnt2d(ZuImpEntity3d* imp) noexcept : ZuEntity2d(imp) {}
};

#endif
