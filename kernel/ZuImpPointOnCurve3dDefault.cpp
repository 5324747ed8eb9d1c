// The default points on curves: bound to the library's constant x axes. The constants never
// change and never go, so the points refer to them without a link.

#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "kernel/ZuPointBinding.h"
#include "kernel/ZuWrapperImp.h"

ZuImpPointOnCurve3d::ZuImpPointOnCurve3d() : mCurve(nullptr), mBinding(ZuTargetBinding::kUnbound) {
    setEntityType(*this, Zu::kPointOnCurve3d, Zu::kPointOnCurve3d);
    referToConstant(ZuImpLinearEnt3d::kXAxis);
}

ZuPointOnCurve3d::ZuPointOnCurve3d()
    : ZuPointEnt3d(new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    // The public constant's own implementation, so that curve() answers the public constant.
    const ZuImpEntity3d* axis = ZuImpEntity3d::impEntity3d(ZuLine3d::kXAxis);
    if (impObj && axis)
        static_cast<ZuImpPointOnCurve3d*>(impObj)->referToConstant(
            *static_cast<const ZuImpCurve3d*>(axis));
}

ZuPointOnCurve2d::ZuPointOnCurve2d()
    : ZuPointEnt2d(new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    const ZuImpCurve3d* axis = ZuWrapperImp<ZuImpCurve3d>::of(ZuLine2d::kXAxis);
    ZuWrapperImp<ZuImpPointOnCurve3d>::apply(*this, [&](auto& p) {
        p.setEntity2d(this, Zu::kPointOnCurve2d);
        if (axis)
            p.referToConstant(*axis);
    });
}
