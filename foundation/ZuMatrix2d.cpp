/*
 * Builds, combines, inverts and classifies 3x3 matrices acting on column vectors: the upper-left
 * 2x2 block is the linear part, column 2 the translation, and the bottom row is (0, 0, 1) for an
 * affine map. Products are computed into a fresh matrix before the target is assigned. The setTo
 * functions overwrite this matrix and return it, and the static factories run them on a temporary.
 * Rotation and scaling fill a linear matrix and hand it to aboutCenter, which keeps the centre
 * fixed.
 */
#include "ZuMatrix2d.h"

#include <cmath>

#include "ZuVector3d.h"
#include "foundation/ZuMatrixOps.h"

const ZuMatrix2d ZuMatrix2d::kIdentity;

ZuMatrix2d& ZuMatrix2d::setToIdentity() {
    return *this = kIdentity;
}

ZuMatrix2d ZuMatrix2d::operator*(const ZuMatrix2d& b) const {
    ZuMatrix2d r;
    zuiMultiply(mEntry, b.mEntry, r.mEntry);
    return r;
}

ZuMatrix2d& ZuMatrix2d::setToProduct(const ZuMatrix2d& a, const ZuMatrix2d& b) {
    // Through a temporary: this may be a or b.
    ZuMatrix2d r;
    zuiMultiply(a.mEntry, b.mEntry, r.mEntry);
    return *this = r;
}

ZuMatrix2d& ZuMatrix2d::preMultBy(const ZuMatrix2d& a) {
    return setToProduct(a, *this);
}

ZuMatrix2d& ZuMatrix2d::postMultBy(const ZuMatrix2d& b) {
    return setToProduct(*this, b);
}

ZuMatrix2d ZuMatrix2d::inverse() const {
    const double(&m)[3][3] = mEntry;
    double c[3][3]; // cofactors
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    c[0][1] = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]);
    c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    c[1][0] = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]);
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    c[1][2] = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]);
    c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c[2][1] = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]);
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Row 0 times its own cofactors gives the full 3x3 determinant, unlike det(), which covers
    // only the 2x2 block. It is not tested: an exact zero gives non-finite entries.
    const double d = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    ZuMatrix2d r;
    // The inverse is the transposed cofactor matrix over d, hence c[j][i]. For a scaling by 2 with
    // translation (3, 0), d is 4 and c[2][0] is -6, so the x translation becomes -1.5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.mEntry[i][j] = c[j][i] / d;
    return r;
}

ZuMatrix2d& ZuMatrix2d::invert() {
    return *this = inverse();
}

ZuMatrix2d ZuMatrix2d::transpose() const {
    ZuMatrix2d r(*this);
    return r.transposeIt();
}

ZuMatrix2d& ZuMatrix2d::transposeIt() {
    zuiTransposeInPlace(mEntry);
    return *this;
}

double ZuMatrix2d::det() const {
    return mEntry[0][0] * mEntry[1][1] - mEntry[1][0] * mEntry[0][1];
}

double ZuMatrix2d::scale() {
    return std::sqrt(mEntry[0][0] * mEntry[0][0] + mEntry[0][1] * mEntry[0][1]);
}

int ZuMatrix2d::isSingular(const ZuTol& tol) const {
    const ZuVector2d col0(mEntry[0][0], mEntry[1][0]);
    const ZuVector2d col1(mEntry[0][1], mEntry[1][1]);
    if (col0.isZeroLength(tol) || col1.isZeroLength(tol))
        return 1;
    return col0.isParallelTo(col1, tol) ? 1 : 0;
}

int ZuMatrix2d::isUniScaledOrtho(const ZuTol& tol) const {
    const ZuVector3d col0(mEntry[0][0], mEntry[1][0], 0.0);
    const ZuVector3d col1(mEntry[0][1], mEntry[1][1], 0.0);
    return zuiColumnsOrtho(col0, col1, tol, true);
}

int ZuMatrix2d::isScaledOrtho(const ZuTol& tol) const {
    const ZuVector3d col0(mEntry[0][0], mEntry[1][0], 0.0);
    const ZuVector3d col1(mEntry[0][1], mEntry[1][1], 0.0);
    return zuiColumnsOrtho(col0, col1, tol, false);
}

// Splits the linear part into a scale and either a rotation or a mirroring. scale is written even
// when 0 is returned; angle and isMirror are set only on success, and reflex only for a mirroring.
int ZuMatrix2d::isConformal(double& scale, double& angle, int& isMirror, ZuVector2d& reflex) const {
    const double m00 = mEntry[0][0], m01 = mEntry[0][1];
    const double m10 = mEntry[1][0], m11 = mEntry[1][1];
    scale = std::sqrt(m00 * m00 + m10 * m10);
    // Fixed thresholds: the bound scales with the matrix, the cut-off below it does not.
    if (scale < 1e-7)
        return 0;
    const double b = scale * 1e-7;
    if (std::fabs(m00 * m01 + m10 * m11) > b)
        return 0;
    // A scaled rotation has equal diagonal entries and opposite off-diagonal ones: rows (0, -2)
    // and (2, 0) give scale 2 and angle pi/2.
    if (std::fabs(m00 - m11) < b && std::fabs(m01 + m10) < b) {
        isMirror = 0;
        angle = std::atan2(m10, m00);
        return 1;
    }
    if (std::fabs(m00 + m11) < b && std::fabs(m10 - m01) < b) {
        isMirror = 1;
        angle = 0.0;
        // Both forms point along the mirror line; the sign of m00 selects the one that cannot
        // cancel to zero. For rows (-1, 0) and (0, 1) the first would be (0, 0), while the second
        // is (0, 2), along the y axis.
        reflex = m00 >= 0.0 ? ZuVector2d(scale + m00, m10) : ZuVector2d(m10, scale - m00);
        reflex.normalize(ZuContext::gTol);
        return 1;
    }
    return 0;
}

ZuMatrix2d& ZuMatrix2d::setTranslation(const ZuVector2d& v) {
    mEntry[0][2] = v.x;
    mEntry[1][2] = v.y;
    return *this;
}

ZuVector2d ZuMatrix2d::translation() const {
    return ZuVector2d(mEntry[0][2], mEntry[1][2]);
}

// The axes become columns, so (1, 0) maps to origin + e0. They are stored as given, without
// normalising.
ZuMatrix2d& ZuMatrix2d::setCoordSystem(const ZuPoint2d& origin, const ZuVector2d& e0,
                                       const ZuVector2d& e1) {
    mEntry[0][0] = e0.x;
    mEntry[1][0] = e0.y;
    mEntry[0][1] = e1.x;
    mEntry[1][1] = e1.y;
    mEntry[0][2] = origin.x;
    mEntry[1][2] = origin.y;
    mEntry[2][0] = 0.0;
    mEntry[2][1] = 0.0;
    mEntry[2][2] = 1.0;
    return *this;
}

void ZuMatrix2d::getCoordSystem(ZuPoint2d& origin, ZuVector2d& e0, ZuVector2d& e1) const {
    origin.set(mEntry[0][2], mEntry[1][2]);
    e0.set(mEntry[0][0], mEntry[1][0]);
    e1.set(mEntry[0][1], mEntry[1][1]);
}

ZuMatrix2d& ZuMatrix2d::setToTranslation(const ZuVector2d& v) {
    setToIdentity();
    return setTranslation(v);
}

// this := T(c) x linear x T(-c): the linear map about the centre.
static ZuMatrix2d& aboutCenter(ZuMatrix2d& m, const ZuMatrix2d& linear, const ZuPoint2d& c) {
    // m is overwritten before linear is read, so linear must be another matrix. Scaling by 3 about
    // (2, 0) takes (3, 0) to (1, 0), then (3, 0) and finally (5, 0).
    m.setToTranslation(-c.asVector());
    m.preMultBy(linear);
    return m.preMultBy(ZuMatrix2d::translation(c.asVector()));
}

ZuMatrix2d& ZuMatrix2d::setToRotation(double angle, const ZuPoint2d& center) {
    const double c = std::cos(angle), s = std::sin(angle);
    ZuMatrix2d r;
    r.mEntry[0][0] = c;
    r.mEntry[0][1] = -s;
    r.mEntry[1][0] = s;
    r.mEntry[1][1] = c;
    return aboutCenter(*this, r, center);
}

ZuMatrix2d& ZuMatrix2d::setToScaling(double factor, const ZuPoint2d& center) {
    ZuMatrix2d r;
    r.mEntry[0][0] = factor;
    r.mEntry[1][1] = factor;
    return aboutCenter(*this, r, center);
}

// In the plane, mirroring in a point is the same as a half turn about it.
ZuMatrix2d& ZuMatrix2d::setToMirroring(const ZuPoint2d& center) {
    return setToRotation(3.141592653589793, center);
}

ZuMatrix2d& ZuMatrix2d::setToAlignCoordSys(const ZuPoint2d& fromOrigin, const ZuVector2d& fromE0,
                                           const ZuVector2d& fromE1, const ZuPoint2d& toOrigin,
                                           const ZuVector2d& toE0, const ZuVector2d& toE1) {
    ZuMatrix2d from, to;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    to.setCoordSystem(toOrigin, toE0, toE1);
    // The inverse turns a point into coordinates of the source frame, and to rebuilds it from the
    // same coordinates in the target frame. The source axes must be independent for the inverse to
    // exist.
    return setToProduct(to, from.inverse());
}

ZuMatrix2d ZuMatrix2d::translation(const ZuVector2d& v) {
    return ZuMatrix2d().setToTranslation(v);
}

ZuMatrix2d ZuMatrix2d::rotation(double angle, const ZuPoint2d& center) {
    return ZuMatrix2d().setToRotation(angle, center);
}

ZuMatrix2d ZuMatrix2d::scaling(double factor, const ZuPoint2d& center) {
    return ZuMatrix2d().setToScaling(factor, center);
}

ZuMatrix2d ZuMatrix2d::mirroring(const ZuPoint2d& center) {
    return ZuMatrix2d().setToMirroring(center);
}

ZuMatrix2d ZuMatrix2d::alignCoordSys(const ZuPoint2d& fromOrigin, const ZuVector2d& fromE0,
                                     const ZuVector2d& fromE1, const ZuPoint2d& toOrigin,
                                     const ZuVector2d& toE0, const ZuVector2d& toE1) {
    return ZuMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}
