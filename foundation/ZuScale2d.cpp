/*
 * Holds one scale factor per axis and converts the pair to and from the 2 x 2 block of a matrix.
 * The comparisons work on the matrix forms. Factors read from a matrix are its column lengths, so
 * a rotation applied after the scaling drops out.
 */
#include "ZuScale2d.h"

#include <cmath>

const ZuScale2d ZuScale2d::kIdentity(1.0, 1.0);

int ZuScale2d::isProportional(const ZuTol& tol) const {
    return ZuMatrix2d(*this).isUniScaledOrtho(tol);
}

bool ZuScale2d::isEqualTo(const ZuScale2d& b, const ZuTol& tol) const {
    return ZuMatrix2d(*this).isEqualTo(ZuMatrix2d(b), tol);
}

ZuScale2d::operator ZuMatrix2d() const {
    ZuMatrix2d m;
    getMatrix(m);
    return m;
}

void ZuScale2d::getMatrix(ZuMatrix2d& m) const {
    m(0, 0) = sx;
    m(0, 1) = 0.0;
    m(1, 0) = 0.0;
    m(1, 1) = sy;
}

ZuScale2d& ZuScale2d::extractScale(const ZuMatrix2d& m) {
    sx = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
    sy = std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1));
    // Lengths cannot show a mirror, so sx takes the sign: diag(2, -3) gives (-2, 3).
    if (m.det() < 0.0)
        sx = -sx;
    return *this;
}

ZuScale2d& ZuScale2d::removeScale(ZuMatrix2d& m) {
    sx = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
    // Both columns must be nonzero, since each is divided by its length.
    m(0, 0) /= sx;
    m(1, 0) /= sx;
    sy = std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1));
    m(0, 1) /= sy;
    m(1, 1) /= sy;
    // A mirror keeps its sign on the first factor, leaving a rotation in m.
    if (m.det() < 0.0) {
        sx = -sx;
        m(0, 0) = -m(0, 0);
        m(1, 0) = -m(1, 0);
    }
    return *this;
}
