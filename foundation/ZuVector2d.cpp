/*
 * Implements the plane vector operations that involve a matrix, an angle or a direction test.
 * Matrix products use only the 2 x 2 block, so translation has no effect on a vector. The
 * direction tests lift both vectors into space and call ZuVector3d, which keeps tolerances and
 * error codes the same in both dimensions.
 */
#include "ZuVector2d.h"

#include <cmath>

#include "ZuMatrix2d.h"
#include "ZuVector3d.h"

const ZuVector2d ZuVector2d::kIdentity(0.0, 0.0);
const ZuVector2d ZuVector2d::kXAxis(1.0, 0.0);
const ZuVector2d ZuVector2d::kYAxis(0.0, 1.0);

// The direction tests of the plane are those of space with z = 0.
static ZuVector3d lift(const ZuVector2d& v) {
    return ZuVector3d(v.x, v.y, 0.0);
}

ZuVector2d& ZuVector2d::setToProduct(const ZuMatrix2d& m, const ZuVector2d& v) {
    // v may be *this, so both components are saved before x is overwritten.
    const double vx = v.x, vy = v.y;
    x = m(0, 0) * vx + m(0, 1) * vy;
    y = m(1, 0) * vx + m(1, 1) * vy;
    return *this;
}

ZuVector2d& ZuVector2d::transformBy(const ZuMatrix2d& m) {
    return setToProduct(m, *this);
}

ZuVector2d operator*(const ZuMatrix2d& m, const ZuVector2d& v) {
    return ZuVector2d().setToProduct(m, v);
}

ZuVector2d& ZuVector2d::rotateBy(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return set(x * c - y * s, x * s + y * c);
}

ZuVector2d& ZuVector2d::mirror(const ZuVector2d& u) {
    // u is the direction of the mirror line and must be unit. The part along u stays and the part
    // across it changes sign: (3, 4) mirrored in (1, 0) gives (3, -4).
    const ZuVector2d n(-u.y, u.x);
    const double along = dotProduct(u), across = dotProduct(n);
    return set(along * u.x - across * n.x, along * u.y - across * n.y);
}

double ZuVector2d::angle() const {
    // The fixed cut-off: a vector this close to the y axis counts as on it, whatever its y.
    if (std::fabs(x) <= 1e-10)
        return y > 0.0 ? 1.5707963267948966 : 4.71238898038469;
    // atan covers only the right half plane, so the left half adds pi and a negative result a full
    // turn. For (-1, -1) it gives pi / 4, corrected to 5 pi / 4.
    double a = std::atan(y / x);
    if (x < 0.0)
        a += 3.141592653589793;
    if (a < 0.0)
        a += 6.283185307179586;
    return a;
}

double ZuVector2d::angleTo(const ZuVector2d& v) const {
    // The absolute cross product drops the sense of turning, so the result lies between 0 and pi.
    // Neither vector needs unit length.
    return std::fabs(std::atan2(std::fabs(x * v.y - y * v.x), x * v.x + y * v.y));
}

ZuVector2d& ZuVector2d::normalize(const ZuTol& tol, Zu::ErrorCondition& err) {
    err = Zu::kNoError;
    if (isZeroLength(tol)) {
        // The vector stays as it was, so err is the only sign that it was not normalised.
        err = Zu::kThisVectorZero;
        return *this;
    }
    return normalize(tol);
}

int ZuVector2d::isUnitLength(const ZuTol& tol) const {
    return lift(*this).isUnitLength(tol);
}

int ZuVector2d::isParallelTo(const ZuVector2d& v, const ZuTol& tol) const {
    return lift(*this).isParallelTo(lift(v), tol);
}

int ZuVector2d::isParallelTo(const ZuVector2d& v, const ZuTol& tol, Zu::ErrorCondition& err) const {
    return lift(*this).isParallelTo(lift(v), tol, err);
}

int ZuVector2d::isCodirectionalTo(const ZuVector2d& v, const ZuTol& tol) const {
    return lift(*this).isCodirectionalTo(lift(v), tol);
}

int ZuVector2d::isCodirectionalTo(const ZuVector2d& v, const ZuTol& tol,
                                  Zu::ErrorCondition& err) const {
    return lift(*this).isCodirectionalTo(lift(v), tol, err);
}

int ZuVector2d::isPerpendicularTo(const ZuVector2d& v, const ZuTol& tol) const {
    return lift(*this).isPerpendicularTo(lift(v), tol);
}

int ZuVector2d::isPerpendicularTo(const ZuVector2d& v, const ZuTol& tol,
                                  Zu::ErrorCondition& err) const {
    return lift(*this).isPerpendicularTo(lift(v), tol, err);
}

ZuVector2d::operator ZuMatrix2d() const {
    return ZuMatrix2d::translation(*this);
}
