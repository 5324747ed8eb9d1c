#ifndef ZU_OFFSETCURVE2D_H
#define ZU_OFFSETCURVE2D_H

#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuMatrix2d.h"

// A 2D offset curve on the 3D offset implementation with z = 0 and the normal +z (stored code
// -Zu::kOffsetCurve2d): a positive distance lies on the left of the curve, seen along it.
class ZU_EXPORT ZuOffsetCurve2d : public ZuCurve2d {
public:
    ZuOffsetCurve2d(const ZuCurve2d& baseCurve, double offsetDistance);

    const ZuCurve2d* curve() const;
    double offsetDistance() const;
    int paramDirection() const;
    // The stored 3D matrix without its z row and column.
    ZuMatrix2d transformation() const;

    ZuOffsetCurve2d& setCurve(const ZuCurve2d& baseCurve);
    ZuOffsetCurve2d& setOffsetDistance(double offsetDistance);
};

#endif
