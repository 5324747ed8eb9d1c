/*
 * Moves points by matrices, and by rotation or scaling about a centre. The matrix forms all run
 * through setToProduct, which treats the point as a column with a fourth coordinate of 1. Rotation
 * and scaling work on the offset from the centre and add the centre back.
 */
#include "ZuPoint3d.h"

#include "ZuMatrix3d.h"

const ZuPoint3d ZuPoint3d::kOrigin(0.0, 0.0, 0.0);

ZuPoint3d& ZuPoint3d::setToProduct(const ZuMatrix3d& m, const ZuPoint3d& p) {
    const double px = p.x, py = p.y, pz = p.z;
    double rx = m(0, 0) * px + m(0, 1) * py + m(0, 2) * pz + m(0, 3);
    double ry = m(1, 0) * px + m(1, 1) * py + m(1, 2) * pz + m(1, 3);
    double rz = m(2, 0) * px + m(2, 1) * py + m(2, 2) * pz + m(2, 3);
    // Exact comparisons: only a bottom row of exactly (0, 0, 0, 1) skips the projective division.
    if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0) {
        // With an identity upper part and the bottom row (0, 0, 0, 2), the point (2, 4, 6) becomes
        // (1, 2, 3).
        const double f = 1.0 / (m(3, 0) * px + m(3, 1) * py + m(3, 2) * pz + m(3, 3));
        rx *= f;
        ry *= f;
        rz *= f;
    }
    return set(rx, ry, rz);
}

ZuPoint3d& ZuPoint3d::transformBy(const ZuMatrix3d& m) {
    return setToProduct(m, *this);
}

ZuPoint3d operator*(const ZuMatrix3d& m, const ZuPoint3d& p) {
    return ZuPoint3d().setToProduct(m, p);
}

ZuPoint3d& ZuPoint3d::rotateBy(double angle, const ZuVector3d& axis, const ZuPoint3d& center) {
    ZuVector3d d = *this - center;
    d.rotateBy(angle, axis);
    return *this = center + d;
}

ZuPoint3d& ZuPoint3d::scaleBy(double factor, const ZuPoint3d& center) {
    return *this = center + factor * (*this - center);
}
