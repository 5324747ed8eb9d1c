#ifndef ZU_CURVE3D_H
#define ZU_CURVE3D_H

#include "ZuEntity3d.h"
#include "ZuExport.h"

class ZuImpEntity3d;

// The root of the 3D public curve classes: a wrapper over an implementation derived from
// ZuImpCurve3d.
class ZU_EXPORT ZuCurve3d : public ZuEntity3d {
protected:
    ZuCurve3d() noexcept {}
    ZuCurve3d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity3d(imp, n) {}
    explicit ZuCurve3d(ZuImpEntity3d* imp) noexcept : ZuEntity3d(imp) {}
};

#endif
