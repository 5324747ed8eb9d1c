#ifndef ZU_QUATERNION_H
#define ZU_QUATERNION_H

#include <cassert>

#include "ZuExport.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// A rotation as a unit quaternion: w = cos(a/2), (x, y, z) = sin(a/2) u. No operation
// renormalises the components.
class ZU_EXPORT ZuQuaternion {
public:
    constexpr ZuQuaternion() noexcept : w(1.0), x(0.0), y(0.0), z(0.0) {}
    constexpr ZuQuaternion(double ww, double xx, double yy, double zz) noexcept
        : w(ww), x(xx), y(yy), z(zz) {}
    ZuQuaternion(double angle, const ZuVector3d& axis);
    // The rotation turning from into to; hint is the axis of the half turn when they are
    // opposite.
    ZuQuaternion(const ZuVector3d& from, const ZuVector3d& to, const ZuVector3d& hint);

    // Index 0 reads w, then x, y and z; the caller keeps i below 4 (asserted).
    const double& operator[](unsigned int i) const {
        assert(i < 4);
        return i == 0 ? w : (i == 1 ? x : (i == 2 ? y : z));
    }
    void getValues(double& ww, double& xx, double& yy, double& zz);

    // The Hamilton product.
    ZuQuaternion operator*(const ZuQuaternion& q) const;
    ZuQuaternion& setToProduct(const ZuQuaternion& p, const ZuQuaternion& q);
    ZuQuaternion& postMultBy(const ZuQuaternion& q);
    ZuQuaternion& operator*=(const ZuQuaternion& q) { return postMultBy(q); }
    ZuQuaternion& preMultBy(const ZuQuaternion& q);

    // The same rotation.
    ZuQuaternion operator-() const { return ZuQuaternion(-w, -x, -y, -z); }
    ZuQuaternion& negate();
    // The inverse rotation of a unit quaternion.
    ZuQuaternion conjugate() const { return ZuQuaternion(w, -x, -y, -z); }
    ZuQuaternion& conjugateIt();

    // Four-component distance against equalPoint; the relative flag plays no part.
    int isEqualTo(const ZuQuaternion& q, const ZuTol& tol) const;
    int operator==(const ZuQuaternion& q) const;
    int operator!=(const ZuQuaternion& q) const;

    ZuQuaternion& setToAngleAndAxis(double angle, const ZuVector3d& axis);
    // The axis passed in is a hint for the sign of the axis returned.
    double getAngleAndAxis(ZuVector3d& axis) const;

    operator ZuMatrix3d() const;
    // Only the linear block of m is written.
    void getMatrix(ZuMatrix3d& m) const;
    // The rotation held in m's linear block, read as a pure rotation: a scale in it is not
    // divided out.
    ZuQuaternion& extractRotation(const ZuMatrix3d& m);

    static const ZuQuaternion kIdentity;

    double w;
    double x;
    double y;
    double z;
};

#endif
