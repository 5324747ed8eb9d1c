// Joining two consecutive pieces of an outline where their extensions meet, and the test that
// keeps two nearly parallel lines from being joined.

#include "ZuImpCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveExtension.h"

bool zuiAreLinesParallel(double distance, const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2) {
    if (!curve1.isKindOf(Zu::kLinearEnt3d, 0) || !curve2.isKindOf(Zu::kLinearEnt3d, 0))
        return false;
    const ZuVector3d u1 = static_cast<const ZuImpLinearEnt3d&>(curve1).direction();
    const ZuVector3d u2 = static_cast<const ZuImpLinearEnt3d&>(curve2).direction();
    if (u1.dotProduct(u2) >= 0.0)
        return (u1 - u2).length() < distance;
    return (u1 + u2).length() < distance;
}
