/*
 * Implements the space vector operations that involve a matrix, an angle, a projection or a
 * direction test. Matrix products leave out translation. The plain direction tests normalise with
 * ZuContext::gTol and only then apply the caller's tolerance, while the overloads with an error
 * condition check their input first and hand over to the plain forms. perpVector relies on the
 * hook ZuContext::gOrthoVector, and rotateTo on ZuQuaternion.
 */
#include "ZuVector3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuMatrix3d.h"
#include "ZuQuaternion.h"

const ZuVector3d ZuVector3d::kIdentity(0.0, 0.0, 0.0);
const ZuVector3d ZuVector3d::kXAxis(1.0, 0.0, 0.0);
const ZuVector3d ZuVector3d::kYAxis(0.0, 1.0, 0.0);
const ZuVector3d ZuVector3d::kZAxis(0.0, 0.0, 1.0);

// The initial orthogonal-vector hook: Y x v for directions near the Z axis, Z x v otherwise.
// The result is not normalised; callers that need a unit vector normalise it themselves.
void zuiDefaultOrthoVector(const ZuVector3d& v, ZuVector3d& result) {
    const double x = v.x, y = v.y, z = v.z; // result may alias v
    const double nearZ = 1.0 / 64.0;
    // Near Z the vector (-y, x, 0) would be very short compared with v. The limit is absolute, so
    // short vectors count as near Z too: (0.01, 0, 0) gives (0, 0, -0.01).
    if ((x < 0 ? -x : x) < nearZ && (y < 0 ? -y : y) < nearZ) {
        // The fixed absolute zero test: squared length above (1e-12)^2.
        if (z * z + x * x > 1e-24) {
            result.set(z, 0.0, -x);
            return;
        }
    }
    // This is also reached by short vectors along Y, for which Y x v vanishes: (0, 0.01, 0) gives
    // (-0.01, 0, 0).
    result.set(-y, x, 0.0);
}

ZuVector3d& ZuVector3d::setToProduct(const ZuMatrix3d& m, const ZuVector3d& v) {
    // transformBy passes *this as v, so the components are saved before any is overwritten.
    const double vx = v.x, vy = v.y, vz = v.z;
    x = m(0, 0) * vx + m(0, 1) * vy + m(0, 2) * vz;
    y = m(1, 0) * vx + m(1, 1) * vy + m(1, 2) * vz;
    z = m(2, 0) * vx + m(2, 1) * vy + m(2, 2) * vz;
    return *this;
}

ZuVector3d& ZuVector3d::transformBy(const ZuMatrix3d& m) {
    return setToProduct(m, *this);
}

ZuVector3d operator*(const ZuMatrix3d& m, const ZuVector3d& v) {
    return ZuVector3d().setToProduct(m, v);
}

ZuVector3d& ZuVector3d::rotateBy(double angle, const ZuVector3d& axis) {
    const ZuVector3d a = axis.normal(ZuContext::gTol);
    const double h = dotProduct(a);
    const ZuVector3d p = *this - h * a; // the part across the axis
    // The part along the axis is kept, and p turns in the plane of p and a x p. Turning (1, 0, 2)
    // by pi / 2 about z gives p = (1, 0, 0) and the result (0, 1, 2).
    return *this = p * std::cos(angle) + a.crossProduct(p) * std::sin(angle) + h * a;
}

ZuVector3d& ZuVector3d::mirror(const ZuVector3d& normal) {
    // normal must be unit, as its length enters squared. It is the normal of the mirror plane,
    // whereas ZuVector2d::mirror takes the direction of the mirror line.
    return *this -= (2.0 * dotProduct(normal)) * normal;
}

ZuVector3d ZuVector3d::perpVector() const {
    ZuVector3d r;
    ZuContext::gOrthoVector(*this, r);
    const double len = r.length();
    // A shorter result is returned undivided. With the default hook a zero vector therefore gives
    // a zero vector, not a unit one.
    if (len > 1e-12) // fixed, not the default tolerance
        r /= len;
    return r;
}

double ZuVector3d::angleTo(const ZuVector3d& v) const {
    // atan2 stays accurate near 0 and pi, where an acos of the dot product loses digits, and it
    // needs no unit vectors.
    return std::fabs(std::atan2(crossProduct(v).length(), dotProduct(v)));
}

double ZuVector3d::angleTo(const ZuVector3d& v, const ZuVector3d& ref) const {
    const double a = angleTo(v);
    // ref tells from which side the turn is seen. From the x axis to the y axis the angle is pi /
    // 2, but with ref = (0, 0, -1) it is 3 pi / 2.
    return ref.dotProduct(crossProduct(v)) < 0.0 ? 6.283185307179586 - a : a;
}

ZuVector3d& ZuVector3d::normalize(const ZuTol& tol, Zu::ErrorCondition& err) {
    err = Zu::kNoError;
    if (isZeroLength(tol)) {
        err = Zu::kThisVectorZero;
        return *this;
    }
    return normalize(tol);
}

int ZuVector3d::isUnitLength(const ZuTol& tol) const {
    const double len = length();
    // Written so that a NaN length fails too; it also keeps the division below away from zero.
    if (!(len > 0.5))
        return 0;
    return isEqualTo(*this / len, tol) ? 1 : 0;
}

// The direction tests compare unit vectors, each normalised with the default tolerance; a vector
// too short for that takes part unchanged.
int ZuVector3d::isParallelTo(const ZuVector3d& v, const ZuTol& tol) const {
    const ZuVector3d u = normal(ZuContext::gTol);
    ZuVector3d w = v.normal(ZuContext::gTol);
    // Flipping w makes opposite directions count as parallel.
    if (u.dotProduct(w) < 0.0)
        w.negate();
    return (u - w).length() <= tol.equalVector() ? 1 : 0;
}

int ZuVector3d::isCodirectionalTo(const ZuVector3d& v, const ZuTol& tol) const {
    const ZuVector3d u = normal(ZuContext::gTol);
    const ZuVector3d w = v.normal(ZuContext::gTol);
    // Between unit vectors this length is close to the angle in radians when the angle is small,
    // so equalVector acts as an angular tolerance.
    return (u - w).length() <= tol.equalVector() ? 1 : 0;
}

int ZuVector3d::isPerpendicularTo(const ZuVector3d& v, const ZuTol& tol) const {
    const ZuVector3d u = normal(ZuContext::gTol);
    const ZuVector3d w = v.normal(ZuContext::gTol);
    // The dot product of unit vectors is the cosine, near zero about equal to the deviation from a
    // right angle. A zero vector gives 0 and so passes as perpendicular to any finite one.
    return std::fabs(u.dotProduct(w)) <= tol.equalVector() ? 1 : 0;
}

// The reporting forms refuse zero vectors, which the plain tests let through.
static int refuseZero(const ZuVector3d& self, const ZuVector3d& v, const ZuTol& tol,
                      Zu::ErrorCondition& err) {
    err = Zu::kNoError;
    // This vector is checked first, so when both are zero the error is kThisVectorZero. The
    // reporting tests then return 0, and only err distinguishes that from a real negative answer.
    if (self.isZeroLength(tol)) {
        err = Zu::kThisVectorZero;
        return 1;
    }
    if (v.isZeroLength(tol)) {
        err = Zu::kFirstArgZero;
        return 1;
    }
    return 0;
}

int ZuVector3d::isParallelTo(const ZuVector3d& v, const ZuTol& tol, Zu::ErrorCondition& err) const {
    return refuseZero(*this, v, tol, err) ? 0 : isParallelTo(v, tol);
}

int ZuVector3d::isCodirectionalTo(const ZuVector3d& v, const ZuTol& tol,
                                  Zu::ErrorCondition& err) const {
    return refuseZero(*this, v, tol, err) ? 0 : isCodirectionalTo(v, tol);
}

int ZuVector3d::isPerpendicularTo(const ZuVector3d& v, const ZuTol& tol,
                                  Zu::ErrorCondition& err) const {
    return refuseZero(*this, v, tol, err) ? 0 : isPerpendicularTo(v, tol);
}

ZuVector3d ZuVector3d::project(const ZuVector3d& planeNormal, const ZuVector3d& dir) const {
    // Slides the vector along dir into the plane through the origin; the lengths of dir and
    // planeNormal cancel. With the normal (0, 0, 1) and dir (1, 0, 1), the vector (1, 2, 3)
    // becomes (-2, 2, 0).
    return *this - dir * (dotProduct(planeNormal) / dir.dotProduct(planeNormal));
}

ZuVector3d ZuVector3d::project(const ZuVector3d& planeNormal, const ZuVector3d& dir,
                               const ZuTol& tol, Zu::ErrorCondition& err) const {
    err = Zu::kNoError;
    // The zero checks must precede the perpendicular test, which a zero vector would pass and so
    // be reported as kProjDirInPlane. On any error the vector is returned unchanged.
    if (planeNormal.isZeroLength(tol))
        err = Zu::kFirstArgZero;
    else if (dir.isZeroLength(tol))
        err = Zu::kSecondArgZero;
    else if (dir.isPerpendicularTo(planeNormal, tol))
        err = Zu::kProjDirInPlane;
    else
        return project(planeNormal, dir);
    return *this;
}

ZuVector3d ZuVector3d::orthoProject(const ZuVector3d& planeNormal) const {
    // Dividing by the squared length means planeNormal need not be unit, but it must not be zero.
    return *this - planeNormal * (dotProduct(planeNormal) / planeNormal.dotProduct(planeNormal));
}

ZuVector3d ZuVector3d::orthoProject(const ZuVector3d& planeNormal, const ZuTol& tol,
                                    Zu::ErrorCondition& err) const {
    err = Zu::kNoError;
    if (planeNormal.isZeroLength(tol)) {
        err = Zu::kFirstArgZero;
        return *this;
    }
    return orthoProject(planeNormal);
}

unsigned int ZuVector3d::largestElement() const {
    // The strict comparisons keep the lower index on ties: (-5, 5, 2) gives 0.
    unsigned int i = 0;
    double big = std::fabs(x);
    if (std::fabs(y) > big) {
        i = 1;
        big = std::fabs(y);
    }
    if (std::fabs(z) > big)
        i = 2;
    return i;
}

ZuMatrix3d ZuVector3d::rotateTo(const ZuVector3d& target, const ZuVector3d& hint) const {
    // Both lengths are ignored, and hint matters only when the two directions are opposite.
    return ZuMatrix3d(ZuQuaternion(*this, target, hint));
}

ZuVector3d::operator ZuMatrix3d() const {
    return ZuMatrix3d::translation(*this);
}
