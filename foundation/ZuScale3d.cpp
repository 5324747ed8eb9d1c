/*
 * Holds three axis factors and converts them to and from the upper 3 x 3 block of a matrix; the
 * comparisons use the matrix forms. Factors are read as column lengths, and the determinant tells
 * whether a mirror is involved.
 */
#include "ZuScale3d.h"

#include <cmath>

const ZuScale3d ZuScale3d::kIdentity(1.0, 1.0, 1.0);

int ZuScale3d::isProportional(const ZuTol& tol) const {
    return ZuMatrix3d(*this).isUniScaledOrtho(tol);
}

bool ZuScale3d::isEqualTo(const ZuScale3d& b, const ZuTol& tol) const {
    return ZuMatrix3d(*this).isEqualTo(ZuMatrix3d(b), tol);
}

ZuScale3d::operator ZuMatrix3d() const {
    ZuMatrix3d m;
    getMatrix(m);
    return m;
}

void ZuScale3d::getMatrix(ZuMatrix3d& m) const {
    const double s[3] = {sx, sy, sz};
    for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j)
            m(i, j) = i == j ? s[i] : 0.0;
}

static double columnLength(const ZuMatrix3d& m, unsigned int c) {
    return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
}

ZuScale3d& ZuScale3d::extractScale(const ZuMatrix3d& m) {
    sx = columnLength(m, 0);
    sy = columnLength(m, 1);
    sz = columnLength(m, 2);
    // The mirror sign goes to z, whereas ZuScale2d puts it on x: diag(-2, 3, 4) yields (2, 3, -4).
    if (m.det() < 0.0)
        sz = -sz;
    return *this;
}

ZuScale3d& ZuScale3d::removeScale(ZuMatrix3d& m) {
    // Pointers to the members let the loop fill them by column number. Each column must be
    // nonzero, as it is divided by its length.
    double* s[3] = {&sx, &sy, &sz};
    for (unsigned int c = 0; c < 3; ++c) {
        *s[c] = columnLength(m, c);
        for (unsigned int r = 0; r < 3; ++r)
            m(r, c) /= *s[c];
    }
    // A mirror keeps its sign on the last factor, leaving a rotation in m.
    if (m.det() < 0.0) {
        sz = -sz;
        for (unsigned int r = 0; r < 3; ++r)
            m(r, 2) = -m(r, 2);
    }
    return *this;
}
