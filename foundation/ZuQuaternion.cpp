/*
 * Holds rotations as quaternions with scalar part w, and converts them from and to an angle with
 * an axis, a pair of directions, or the 3 x 3 block of a matrix. Both converting constructors set
 * their value through setToAngleAndAxis, and the multiplying forms share setToProduct. The
 * conversions to a matrix or an angle assume unit length, which products of unit quaternions keep
 * up to rounding.
 */
#include "ZuQuaternion.h"

#include <cmath>

#include "ZuContext.h"

const ZuQuaternion ZuQuaternion::kIdentity(1.0, 0.0, 0.0, 0.0);

ZuQuaternion::ZuQuaternion(double angle, const ZuVector3d& axis) : ZuQuaternion() {
    setToAngleAndAxis(angle, axis);
}

ZuQuaternion::ZuQuaternion(const ZuVector3d& from, const ZuVector3d& to, const ZuVector3d& hint)
    : ZuQuaternion() {
    const ZuTol& tol = ZuContext::gTol;
    const ZuVector3d f = from.normal(tol);
    ZuVector3d t = to.normal(tol);
    const double c = f.dotProduct(t);
    // The flip serves only the test below, which then catches equal and opposite directions alike.
    // c keeps its sign, so the acos at the end still gives an obtuse angle for vectors more than
    // 90 degrees apart.
    if (c < 0.0)
        t.negate();
    if ((f - t).length() <= tol.equalVector()) {
        // Parallel, the same way or opposite.
        if (from.isCodirectionalTo(to, tol))
            return;
        // A half turn needs an axis across from, and the cross product of opposite vectors
        // supplies none. hint is taken if it is nonzero and perpendicular to from; otherwise
        // perpVector chooses.
        const bool hintServes = !hint.isZeroLength(tol) && from.isPerpendicularTo(hint, tol);
        setToAngleAndAxis(3.141592653589793, hintServes ? hint : from.perpVector());
        return;
    }
    // The clamp stops a c that rounding has pushed just past 1 or -1 from making acos return NaN.
    // From the x axis to the y axis this gives pi / 2 about +z.
    setToAngleAndAxis(std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c)), from.crossProduct(to));
}

void ZuQuaternion::getValues(double& ww, double& xx, double& yy, double& zz) {
    ww = w;
    xx = x;
    yy = y;
    zz = z;
}

ZuQuaternion ZuQuaternion::operator*(const ZuQuaternion& q) const {
    return ZuQuaternion().setToProduct(*this, q);
}

ZuQuaternion& ZuQuaternion::setToProduct(const ZuQuaternion& p, const ZuQuaternion& q) {
    // Into locals first: this may be p or q.
    const double rw = p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z);
    const double rx = p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y);
    const double ry = p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z);
    const double rz = p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x);
    w = rw;
    x = rx;
    y = ry;
    z = rz;
    return *this;
}

ZuQuaternion& ZuQuaternion::postMultBy(const ZuQuaternion& q) {
    // The combined rotation applies q first and the old value second; preMultBy has the opposite
    // order.
    return setToProduct(*this, q);
}

ZuQuaternion& ZuQuaternion::preMultBy(const ZuQuaternion& q) {
    return setToProduct(q, *this);
}

ZuQuaternion& ZuQuaternion::negate() {
    w = -w;
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

ZuQuaternion& ZuQuaternion::conjugateIt() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

int ZuQuaternion::isEqualTo(const ZuQuaternion& q, const ZuTol& tol) const {
    // The four components are compared as they stand, so q and -q count as different although they
    // describe the same rotation.
    const double dw = w - q.w, dx = x - q.x, dy = y - q.y, dz = z - q.z;
    const double e = tol.equalPoint();
    return dw * dw + dx * dx + dy * dy + dz * dz <= e * e ? 1 : 0;
}

int ZuQuaternion::operator==(const ZuQuaternion& q) const {
    return isEqualTo(q, ZuContext::gTol);
}

int ZuQuaternion::operator!=(const ZuQuaternion& q) const {
    return isEqualTo(q, ZuContext::gTol) ? 0 : 1;
}

ZuQuaternion& ZuQuaternion::setToAngleAndAxis(double angle, const ZuVector3d& axis) {
    const ZuVector3d u = axis.normal(ZuContext::gTol);
    const double s = std::sin(angle / 2.0);
    w = std::cos(angle / 2.0);
    x = s * u.x;
    y = s * u.y;
    z = s * u.z;
    return *this;
}

double ZuQuaternion::getAngleAndAxis(ZuVector3d& axis) const {
    const double a = 2.0 * std::acos(w);
    // An angle below 1e-10, or w outside [-1, 1] (acos gives NaN): the axis is left untouched.
    if (std::isnan(a) || std::fabs(a) < 1e-10)
        return 0.0;
    const ZuVector3d v = ZuVector3d(x, y, z) / std::sin(a / 2.0);
    // axis is an input too: its old direction selects one of two equivalent answers. A turn of pi
    // / 2 about +z, read with axis at -z, comes back as 3 pi / 2 about -z.
    if (v.dotProduct(axis) < 0.0) {
        axis = -v;
        return 6.283185307179586 - a;
    }
    axis = v;
    return a;
}

ZuQuaternion::operator ZuMatrix3d() const {
    ZuMatrix3d m;
    getMatrix(m);
    return m;
}

void ZuQuaternion::getMatrix(ZuMatrix3d& m) const {
    // Only the 3 x 3 block is written; the fourth row and column keep what m held.
    m(0, 0) = 1.0 - 2.0 * (y * y + z * z);
    m(0, 1) = 2.0 * (x * y - w * z);
    m(0, 2) = 2.0 * (x * z + w * y);
    m(1, 0) = 2.0 * (x * y + w * z);
    m(1, 1) = 1.0 - 2.0 * (x * x + z * z);
    m(1, 2) = 2.0 * (y * z - w * x);
    m(2, 0) = 2.0 * (x * z - w * y);
    m(2, 1) = 2.0 * (y * z + w * x);
    m(2, 2) = 1.0 - 2.0 * (x * x + y * y);
}

ZuQuaternion& ZuQuaternion::extractRotation(const ZuMatrix3d& m) {
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0) {
        // For a rotation, trace + 1 equals 4w^2, so s is 2w and f is 1 / (4w).
        const double s = std::sqrt(trace + 1.0);
        const double f = 0.5 / s;
        w = s / 2.0;
        x = (m(2, 1) - m(1, 2)) * f;
        y = (m(0, 2) - m(2, 0)) * f;
        z = (m(1, 0) - m(0, 1)) * f;
        return *this;
    }
    // The largest diagonal entry; ties keep the lower index.
    unsigned int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    // The cyclic order i, j, k gives the difference for w its right sign. A half turn about z has
    // the diagonal (-1, -1, 1): i = 2, s = 2, hence z = 1 and w = 0.
    const unsigned int j = (i + 1) % 3, k = (i + 2) % 3;
    // s >= 1 for any finite block: m_ii is the largest diagonal entry and the trace is <= 0.
    const double s = std::sqrt(m(i, i) - (m(k, k) + m(j, j)) + 1.0);
    const double f = 0.5 / s;
    double v[3];
    v[i] = s / 2.0;
    w = (m(k, j) - m(j, k)) * f;
    v[j] = (m(j, i) + m(i, j)) * f;
    v[k] = (m(k, i) + m(i, k)) * f;
    x = v[0];
    y = v[1];
    z = v[2];
    return *this;
}
