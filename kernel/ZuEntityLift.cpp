/*
 * Embeds a planar transform in space by spreading its entries around an added z row and column.
 */
#include "kernel/ZuEntityLift.h"

#include "ZuContext.h"

ZuMatrix3d zuiTo3d(const ZuMatrix2d& m) {
    const ZuVector2d image(m(0, 0), m(1, 0));
    double s = image.length();
    // Short images skip the division, which a zero length would break, and keep their length as
    // the z scale.
    if (s > 0.5) {
        const ZuVector2d unit(image.x / s, image.y / s);
        if (image.isEqualTo(unit, ZuContext::gTol))
            s = 1.0;
    }
    ZuMatrix3d r;
    r(0, 0) = m(0, 0);
    r(0, 1) = m(0, 1);
    r(0, 2) = 0.0;
    r(0, 3) = m(0, 2);
    r(1, 0) = m(1, 0);
    r(1, 1) = m(1, 1);
    r(1, 2) = 0.0;
    r(1, 3) = m(1, 2);
    r(2, 0) = 0.0;
    r(2, 1) = 0.0;
    r(2, 2) = s;
    r(2, 3) = 0.0;
    r(3, 0) = m(2, 0);
    r(3, 1) = m(2, 1);
    r(3, 2) = 0.0;
    r(3, 3) = m(2, 2);
    return r;
}
