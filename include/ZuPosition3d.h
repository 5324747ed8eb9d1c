#ifndef ZU_POSITION3D_H
#define ZU_POSITION3D_H

#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuPointEnt3d.h"

// A point entity at a stored point.
class ZU_EXPORT ZuPosition3d : public ZuPointEnt3d {
public:
    ZuPosition3d();
    explicit ZuPosition3d(const ZuPoint3d& p);
    ZuPosition3d(double x, double y, double z);

    ZuPosition3d& set(const ZuPoint3d& p);
    ZuPosition3d& set(double x, double y, double z);
};

#endif
