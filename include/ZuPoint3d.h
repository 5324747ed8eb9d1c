#ifndef ZU_POINT3D_H
#define ZU_POINT3D_H

#include <cassert>
#include <cmath>

#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuMatrix3d;
class ZuPlanarEnt;
class ZuPlane;

// A point of three doubles; two points are equal within equalPoint under the tolerance rule.
class ZU_EXPORT ZuPoint3d {
public:
    constexpr ZuPoint3d() noexcept : x(0.0), y(0.0), z(0.0) {}
    constexpr ZuPoint3d(double xx, double yy, double zz) noexcept : x(xx), y(yy), z(zz) {}
    // The plane's origin plus p.x along its u axis and p.y along its v axis, as stored.
    ZuPoint3d(const ZuPlanarEnt& plane, const ZuPoint2d& p);

    ZuPoint3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    ZuPoint3d& set(const ZuPlanarEnt& plane, const ZuPoint2d& p);

    // The index is the caller's to keep in 0..2.
    double operator[](unsigned int i) const {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    double& operator[](unsigned int i) {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    ZuPoint3d operator+(const ZuVector3d& v) const { return ZuPoint3d(x + v.x, y + v.y, z + v.z); }
    ZuPoint3d operator-(const ZuVector3d& v) const { return ZuPoint3d(x - v.x, y - v.y, z - v.z); }
    ZuPoint3d& operator+=(const ZuVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    ZuPoint3d& operator-=(const ZuVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    ZuVector3d operator-(const ZuPoint3d& q) const { return ZuVector3d(x - q.x, y - q.y, z - q.z); }
    ZuPoint3d operator*(double s) const { return ZuPoint3d(x * s, y * s, z * s); }
    ZuPoint3d operator/(double s) const { return ZuPoint3d(x / s, y / s, z / s); }
    ZuPoint3d& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    ZuPoint3d& operator/=(double s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    ZuVector3d asVector() const { return ZuVector3d(x, y, z); }
    ZuPoint3d& setToSum(const ZuPoint3d& p, const ZuVector3d& v) {
        x = p.x + v.x;
        y = p.y + v.y;
        z = p.z + v.z;
        return *this;
    }

    // p may be this point: it is read completely before the result is stored.
    ZuPoint3d& setToProduct(const ZuMatrix3d& m, const ZuPoint3d& p);
    ZuPoint3d& transformBy(const ZuMatrix3d& m);
    ZuPoint3d& rotateBy(double angle, const ZuVector3d& axis, const ZuPoint3d& center);
    ZuPoint3d& mirror(const ZuPlane& plane);
    ZuPoint3d& scaleBy(double factor, const ZuPoint3d& center);
    // The plane coordinates (u, v) of this point in the plane's stored axes; a point off the
    // plane is taken along U x V.
    ZuPoint2d convert2d(const ZuPlanarEnt& plane) const;
    // This point moved along dir onto the plane; dir parallel to the plane is not tested.
    ZuPoint3d project(const ZuPlane& plane, const ZuVector3d& dir) const;
    ZuPoint3d orthoProject(const ZuPlane& plane) const;

    double distanceTo(const ZuPoint3d& q) const {
        const double dx = x - q.x, dy = y - q.y, dz = z - q.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    bool isEqualTo(const ZuPoint3d& q, const ZuTol& tol) const {
        const double a[3] = {x, y, z};
        const double b[3] = {q.x, q.y, q.z};
        return tol.pointsEqual(a, b, 3);
    }
    bool operator==(const ZuPoint3d& q) const { return isEqualTo(q, ZuContext::gTol); }
    bool operator!=(const ZuPoint3d& q) const { return !isEqualTo(q, ZuContext::gTol); }

    static const ZuPoint3d kOrigin;

    double x;
    double y;
    double z;
};

ZU_EXPORT ZuPoint3d operator*(const ZuMatrix3d& m, const ZuPoint3d& p);

#endif
