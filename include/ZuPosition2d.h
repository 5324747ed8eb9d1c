#ifndef ZU_POSITION2D_H
#define ZU_POSITION2D_H

#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPointEnt2d.h"

// A 2D point entity at a stored point; its implementation keeps the point with z = 0.
class ZU_EXPORT ZuPosition2d : public ZuPointEnt2d {
public:
    ZuPosition2d();
    explicit ZuPosition2d(const ZuPoint2d& p);
    ZuPosition2d(double x, double y);

    ZuPosition2d& set(const ZuPoint2d& p);
    ZuPosition2d& set(double x, double y);
};

#endif
