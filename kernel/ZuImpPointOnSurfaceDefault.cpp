// The default points on surfaces: bound to the library's constant XY plane. The constant never
// changes and never goes, so the points refer to it without a link.

#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnSurface.h"
#include "ZuPlane.h"
#include "ZuPointOnSurface.h"
#include "kernel/ZuPointBinding.h"
#include "kernel/ZuWrapperImp.h"

ZuImpPointOnSurface::ZuImpPointOnSurface()
    : mSurface(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    setEntityType(*this, Zu::kPointOnSurface, Zu::kPointOnSurface);
    referToConstant(ZuImpPlanarEnt::kXYPlane);
}

ZuPointOnSurface::ZuPointOnSurface()
    : ZuPointEnt3d(new ZuImpPointOnSurface(ZuImpPointOnSurface::kScratchPoint, nullptr)) {
    if (const ZuImpSurface* plane = ZuWrapperImp<ZuImpSurface>::of(ZuPlane::kXYPlane))
        ZuWrapperImp<ZuImpPointOnSurface>::apply(*this,
                                                 [&](auto& p) { p.referToConstant(*plane); });
}
