#ifndef ZU_VECTOR2D_H
#define ZU_VECTOR2D_H

#include <cassert>
#include <cmath>

#include "Zu.h"
#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuTol.h"

class ZuMatrix2d;

// A vector of two doubles. The direction tests compare unit vectors with the tolerance itself;
// equality follows the tolerance rule of ZuTol.
class ZU_EXPORT ZuVector2d {
public:
    constexpr ZuVector2d() noexcept : x(0.0), y(0.0) {}
    constexpr ZuVector2d(double xx, double yy) noexcept : x(xx), y(yy) {}

    ZuVector2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }

    // The index is the caller's to keep at 0 or 1.
    double operator[](unsigned int i) const {
        assert(i < 2);
        return i == 0 ? x : y;
    }
    double& operator[](unsigned int i) {
        assert(i < 2);
        return i == 0 ? x : y;
    }

    ZuVector2d operator+(const ZuVector2d& v) const { return ZuVector2d(x + v.x, y + v.y); }
    ZuVector2d operator-(const ZuVector2d& v) const { return ZuVector2d(x - v.x, y - v.y); }
    ZuVector2d& operator+=(const ZuVector2d& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    ZuVector2d& operator-=(const ZuVector2d& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    ZuVector2d operator-() const { return ZuVector2d(-x, -y); }
    ZuVector2d& negate() {
        x = -x;
        y = -y;
        return *this;
    }
    ZuVector2d operator*(double s) const { return ZuVector2d(x * s, y * s); }
    ZuVector2d operator/(double s) const { return ZuVector2d(x / s, y / s); }
    ZuVector2d& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    ZuVector2d& operator/=(double s) {
        x /= s;
        y /= s;
        return *this;
    }
    ZuVector2d& setToProduct(const ZuVector2d& v, double s) {
        x = v.x * s;
        y = v.y * s;
        return *this;
    }
    ZuVector2d& setToSum(const ZuVector2d& a, const ZuVector2d& b) {
        x = a.x + b.x;
        y = a.y + b.y;
        return *this;
    }

    // The linear part of the matrix only: translation and projective row play no part.
    ZuVector2d& transformBy(const ZuMatrix2d& m);
    ZuVector2d& setToProduct(const ZuMatrix2d& m, const ZuVector2d& v);
    ZuVector2d& rotateBy(double angle);
    // u is not normalised: a non-unit u scales the reflection by |u|^2.
    ZuVector2d& mirror(const ZuVector2d& u);
    ZuVector2d perpVector() const { return ZuVector2d(-y, x); }

    double lengthSqrd() const { return x * x + y * y; }
    double length() const { return std::sqrt(x * x + y * y); }
    double dotProduct(const ZuVector2d& v) const { return x * v.x + y * v.y; }
    double angle() const;
    double angleTo(const ZuVector2d& v) const;

    ZuVector2d normal(const ZuTol& tol) const {
        const double len = length();
        return len > tol.equalVector() ? ZuVector2d(x / len, y / len) : *this;
    }
    ZuVector2d& normalize(const ZuTol& tol) { return *this = normal(tol); }
    ZuVector2d& normalize(const ZuTol& tol, Zu::ErrorCondition& err);

    int isZeroLength(const ZuTol& tol) const { return isEqualTo(kIdentity, tol) ? 1 : 0; }
    int isUnitLength(const ZuTol& tol) const;
    int isParallelTo(const ZuVector2d& v, const ZuTol& tol) const;
    int isParallelTo(const ZuVector2d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;
    int isCodirectionalTo(const ZuVector2d& v, const ZuTol& tol) const;
    int isCodirectionalTo(const ZuVector2d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;
    int isPerpendicularTo(const ZuVector2d& v, const ZuTol& tol) const;
    int isPerpendicularTo(const ZuVector2d& v, const ZuTol& tol, Zu::ErrorCondition& err) const;

    bool isEqualTo(const ZuVector2d& v, const ZuTol& tol) const {
        const double a[2] = {x, y};
        const double b[2] = {v.x, v.y};
        return tol.vectorsEqual(a, b, 2);
    }
    bool operator==(const ZuVector2d& v) const { return isEqualTo(v, ZuContext::gTol); }
    bool operator!=(const ZuVector2d& v) const { return !isEqualTo(v, ZuContext::gTol); }

    // The translation by this vector.
    operator ZuMatrix2d() const;

    static const ZuVector2d kIdentity; // the zero vector
    static const ZuVector2d kXAxis;
    static const ZuVector2d kYAxis;

    double x;
    double y;
};

inline ZuVector2d operator*(double s, const ZuVector2d& v) {
    return ZuVector2d(s * v.x, s * v.y);
}

ZU_EXPORT ZuVector2d operator*(const ZuMatrix2d& m, const ZuVector2d& v);

#endif
