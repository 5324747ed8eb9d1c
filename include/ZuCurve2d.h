#ifndef ZU_CURVE2D_H
#define ZU_CURVE2D_H

#include "ZuEntity2d.h"
#include "ZuExport.h"

class ZuImpEntity3d;

// The root of the 2D public curve classes: a wrapper over an implementation derived from
// ZuImpCurve3d, which runs with z = 0 and the negated 2D code.
class ZU_EXPORT ZuCurve2d : public ZuEntity2d {
protected:
    ZuCurve2d() noexcept {}
    ZuCurve2d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity2d(imp, n) {}
    explicit ZuCurve2d(ZuImpEntity3d* imp) noexcept : ZuEntity2d(imp) {}
};

#endif
