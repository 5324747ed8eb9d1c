#ifndef ZU_OFFSETCURVE3D_H
#define ZU_OFFSETCURVE3D_H

#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuMatrix3d.h"
#include "ZuVector3d.h"

// A 3D offset curve (Zu::kOffsetCurve3d): the curve at the signed distance offsetDistance from
// its base along normal x tangent. The base is referred to, not copied: it stays the caller's
// and must outlive the offset, whose changes it follows.
class ZU_EXPORT ZuOffsetCurve3d : public ZuCurve3d {
public:
    // An offset of an offset stays a chain: curve() gives the inner offset.
    ZuOffsetCurve3d(const ZuCurve3d& baseCurve, const ZuVector3d& planeNormal,
                    double offsetDistance);

    // The base as a public curve (a wrapper that the base owns when it had none).
    const ZuCurve3d* curve() const;
    ZuVector3d normal() const;
    double offsetDistance() const;
    // 1 when the parameter runs with the base's, 0 against it.
    int paramDirection() const;
    ZuMatrix3d transformation() const;

    // No event is sent: what points on the curve cached stays until the next change.
    ZuOffsetCurve3d& setCurve(const ZuCurve3d& baseCurve);
    ZuOffsetCurve3d& setNormal(const ZuVector3d& planeNormal);
    ZuOffsetCurve3d& setOffsetDistance(double offsetDistance);
};

#endif
