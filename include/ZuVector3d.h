#ifndef ZU_VECTOR3D_H
#define ZU_VECTOR3D_H

#include "ZuExport.h"

// A vector of three doubles.
class ZU_EXPORT ZuVector3d {
public:
    constexpr ZuVector3d() noexcept : x(0.0), y(0.0), z(0.0) {}
    constexpr ZuVector3d(double xx, double yy, double zz) noexcept : x(xx), y(yy), z(zz) {}

    ZuVector3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double x;
    double y;
    double z;
};

#endif
