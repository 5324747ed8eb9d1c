// The linear entity against other curves: whether two share one line.

#include "ZuImpLinearEnt3d.h"
#include "ZuTol.h"

int ZuImpLinearEnt3d::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                       const ZuTol& tol) const {
    if (!other.isKindOf(Zu::kLinearEnt3d, 0))
        return 0;
    const ZuImpLinearEnt3d& line = static_cast<const ZuImpLinearEnt3d&>(other);
    if (!mDirection.isParallelTo(line.mDirection, tol))
        return 0;
    ZuImpLinearEnt3d carrier;
    getLine(carrier);
    if (!carrier.isOn(line.mPoint, tol))
        return 0;
    sameDirection = mDirection.dotProduct(line.mDirection) > 0.0 ? 1 : 0;
    return 1;
}
