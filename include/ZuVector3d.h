#ifndef ZU_VECTOR3D_H
#define ZU_VECTOR3D_H

#include <cassert>
#include <cmath>

#include "Zu.h"
#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuTol.h"
#include "ZuVector2d.h"

class ZuMatrix3d;
class ZuPlanarEnt;

// A vector of three doubles. The direction tests compare unit vectors with the tolerance
// itself; equality follows the tolerance rule of ZuTol.
class ZU_EXPORT ZuVector3d {
public:
    constexpr ZuVector3d() noexcept : x(0.0), y(0.0), z(0.0) {}
    constexpr ZuVector3d(double xx, double yy, double zz) noexcept : x(xx), y(yy), z(zz) {}
    // v.x along the plane's u axis plus v.y along its v axis, as stored.
    ZuVector3d(const ZuPlanarEnt& plane, const ZuVector2d& v);

    ZuVector3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    ZuVector3d& set(const ZuPlanarEnt& plane, const ZuVector2d& v);
    // The plane coordinates: a and b such that this = a U + b V + s N, N = U x V, over the
    // plane's stored axes.
    ZuVector2d convert2d(const ZuPlanarEnt& plane) const;

    // The index is the caller's to keep in 0..2.
    double operator[](unsigned int i) const {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    double& operator[](unsigned int i) {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    ZuVector3d operator+(const ZuVector3d& v) const {
        return ZuVector3d(x + v.x, y + v.y, z + v.z);
    }
    ZuVector3d operator-(const ZuVector3d& v) const {
        return ZuVector3d(x - v.x, y - v.y, z - v.z);
    }
    ZuVector3d& operator+=(const ZuVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    ZuVector3d& operator-=(const ZuVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    ZuVector3d& setToSum(const ZuVector3d& a, const ZuVector3d& b) {
        x = a.x + b.x;
        y = a.y + b.y;
        z = a.z + b.z;
        return *this;
    }
    ZuVector3d operator-() const { return ZuVector3d(-x, -y, -z); }
    ZuVector3d& negate() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    ZuVector3d operator*(double s) const { return ZuVector3d(x * s, y * s, z * s); }
    ZuVector3d operator/(double s) const { return ZuVector3d(x / s, y / s, z / s); }
    ZuVector3d& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    ZuVector3d& operator/=(double s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    ZuVector3d& setToProduct(const ZuVector3d& v, double s) {
        x = v.x * s;
        y = v.y * s;
        z = v.z * s;
        return *this;
    }

    // The upper-left 3x3 block of the matrix only; v may be this vector.
    ZuVector3d& transformBy(const ZuMatrix3d& m);
    ZuVector3d& setToProduct(const ZuMatrix3d& m, const ZuVector3d& v);
    ZuVector3d& rotateBy(double angle, const ZuVector3d& axis);
    // n is not normalised: a non-unit n does not give a reflection.
    ZuVector3d& mirror(const ZuVector3d& normal);
    // A unit vector from the orthogonal-vector hook (unit only when the hook's answer is longer
    // than 1e-12).
    ZuVector3d perpVector() const;

    double lengthSqrd() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double dotProduct(const ZuVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    ZuVector3d crossProduct(const ZuVector3d& v) const {
        return ZuVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    double angleTo(const ZuVector3d& v) const;
    // Counter-clockwise about ref: in [0, 2 pi).
    double angleTo(const ZuVector3d& v, const ZuVector3d& ref) const;
    double angleOnPlane(const ZuPlanarEnt& plane) const;

    ZuVector3d normal(const ZuTol& tol) const {
        const double len = length();
        return len > tol.equalVector() ? ZuVector3d(x / len, y / len, z / len) : *this;
    }
    ZuVector3d& normalize(const ZuTol& tol) { return *this = normal(tol); }
    ZuVector3d& normalize(const ZuTol& tol, Zu::ErrorCondition& err);

    int isZeroLength(const ZuTol& tol) const { return isEqualTo(kIdentity, tol) ? 1 : 0; }
    int isUnitLength(const ZuTol& tol) const;
    int isParallelTo(const ZuVector3d& v, const ZuTol& tol) const;
    int isParallelTo(const ZuVector3d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;
    int isCodirectionalTo(const ZuVector3d& v, const ZuTol& tol) const;
    int isCodirectionalTo(const ZuVector3d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;
    int isPerpendicularTo(const ZuVector3d& v, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuVector3d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;

    // This vector moved along dir into the plane through the origin with the given normal.
    ZuVector3d project(const ZuVector3d& planeNormal, const ZuVector3d& dir) const;
    ZuVector3d project(const ZuVector3d& planeNormal, const ZuVector3d& dir, const ZuTol& tol,
                       Zu::ErrorCondition& err) const;
    ZuVector3d orthoProject(const ZuVector3d& planeNormal) const;
    ZuVector3d orthoProject(const ZuVector3d& planeNormal, const ZuTol& tol,
                            Zu::ErrorCondition& err) const;

    bool isEqualTo(const ZuVector3d& v, const ZuTol& tol) const {
        const double a[3] = {x, y, z};
        const double b[3] = {v.x, v.y, v.z};
        return tol.vectorsEqual(a, b, 3);
    }
    bool operator==(const ZuVector3d& v) const { return isEqualTo(v, ZuContext::gTol); }
    bool operator!=(const ZuVector3d& v) const { return !isEqualTo(v, ZuContext::gTol); }

    // The index of the component of largest magnitude; ties go to the lower index.
    unsigned int largestElement() const;
    // The rotation taking this vector's direction onto target's; for opposite directions, the
    // half turn about hint.
    ZuMatrix3d rotateTo(const ZuVector3d& target, const ZuVector3d& hint) const;

    // The translation by this vector.
    operator ZuMatrix3d() const;

    static const ZuVector3d kIdentity; // the zero vector
    static const ZuVector3d kXAxis;
    static const ZuVector3d kYAxis;
    static const ZuVector3d kZAxis;

    double x;
    double y;
    double z;
};

inline ZuVector3d operator*(double s, const ZuVector3d& v) {
    return ZuVector3d(s * v.x, s * v.y, s * v.z);
}

ZU_EXPORT ZuVector3d operator*(const ZuMatrix3d& m, const ZuVector3d& v);

#endif
