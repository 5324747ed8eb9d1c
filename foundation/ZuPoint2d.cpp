/*
 * Moves 2D points by matrix, rotation or scaling, with setToProduct as the shared route for
 * matrices.
 */
#include "ZuPoint2d.h"

#include "ZuMatrix2d.h"

const ZuPoint2d ZuPoint2d::kOrigin(0.0, 0.0);

ZuPoint2d& ZuPoint2d::setToProduct(const ZuMatrix2d& m, const ZuPoint2d& p) {
    const double px = p.x, py = p.y;
    double rx = m(0, 0) * px + m(0, 1) * py + m(0, 2);
    double ry = m(1, 0) * px + m(1, 1) * py + m(1, 2);
    // Exact comparisons: only a bottom row of exactly (0, 0, 1) skips the projective division.
    if (m(2, 0) != 0.0 || m(2, 1) != 0.0 || m(2, 2) != 1.0) {
        // A bottom row of (0, 0, 2) gives w = 2, so a computed (4, 6) becomes (2, 3).
        const double w = m(2, 0) * px + m(2, 1) * py + m(2, 2);
        rx /= w;
        ry /= w;
    }
    x = rx;
    y = ry;
    return *this;
}

ZuPoint2d& ZuPoint2d::transformBy(const ZuMatrix2d& m) {
    return setToProduct(m, *this);
}

ZuPoint2d operator*(const ZuMatrix2d& m, const ZuPoint2d& p) {
    return ZuPoint2d().setToProduct(m, p);
}

ZuPoint2d& ZuPoint2d::rotateBy(double angle, const ZuPoint2d& center) {
    // The rotation acts on the offset from center, so the centre itself stays fixed.
    ZuVector2d d = *this - center;
    d.rotateBy(angle);
    return *this = center + d;
}

ZuPoint2d& ZuPoint2d::scaleBy(double factor, const ZuPoint2d& center) {
    return *this = center + factor * (*this - center);
}
