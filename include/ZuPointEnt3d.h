#ifndef ZU_POINTENT3D_H
#define ZU_POINTENT3D_H

#include "ZuEntity3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"

// The root of the 3D public classes whose geometry is one point.
class ZU_EXPORT ZuPointEnt3d : public ZuEntity3d {
public:
    ZuPoint3d point3d() const;
    operator ZuPoint3d() const { return point3d(); }

protected:
    ZuPointEnt3d() noexcept {}
    ZuPointEnt3d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity3d(imp, n) {}
    explicit ZuPointEnt3d(ZuImpEntity3d* imp) noexcept : ZuEntity3d(imp) {}
};

#endif
