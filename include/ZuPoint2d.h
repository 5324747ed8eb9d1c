#ifndef ZU_POINT2D_H
#define ZU_POINT2D_H

#include <cassert>
#include <cmath>

#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuTol.h"
#include "ZuVector2d.h"

class ZuMatrix2d;
class ZuLine2d;

// A point of two doubles; two points are equal within equalPoint under the tolerance rule.
class ZU_EXPORT ZuPoint2d {
public:
    constexpr ZuPoint2d() noexcept : x(0.0), y(0.0) {}
    constexpr ZuPoint2d(double xx, double yy) noexcept : x(xx), y(yy) {}

    ZuPoint2d& set(double xx, double yy) {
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

    ZuPoint2d operator+(const ZuVector2d& v) const { return ZuPoint2d(x + v.x, y + v.y); }
    ZuPoint2d operator-(const ZuVector2d& v) const { return ZuPoint2d(x - v.x, y - v.y); }
    ZuPoint2d& operator+=(const ZuVector2d& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    ZuPoint2d& operator-=(const ZuVector2d& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    ZuVector2d operator-(const ZuPoint2d& q) const { return ZuVector2d(x - q.x, y - q.y); }
    ZuPoint2d operator*(double s) const { return ZuPoint2d(x * s, y * s); }
    ZuPoint2d operator/(double s) const { return ZuPoint2d(x / s, y / s); }
    ZuPoint2d& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    ZuPoint2d& operator/=(double s) {
        x /= s;
        y /= s;
        return *this;
    }
    ZuVector2d asVector() const { return ZuVector2d(x, y); }
    ZuPoint2d& setToSum(const ZuPoint2d& p, const ZuVector2d& v) {
        x = p.x + v.x;
        y = p.y + v.y;
        return *this;
    }

    // p may be this point: it is read completely before the result is stored.
    ZuPoint2d& setToProduct(const ZuMatrix2d& m, const ZuPoint2d& p);
    ZuPoint2d& transformBy(const ZuMatrix2d& m);
    ZuPoint2d& rotateBy(double angle, const ZuPoint2d& center);
    ZuPoint2d& mirror(const ZuLine2d& line);
    ZuPoint2d& scaleBy(double factor, const ZuPoint2d& center);

    double distanceTo(const ZuPoint2d& q) const {
        const double dx = x - q.x, dy = y - q.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    bool isEqualTo(const ZuPoint2d& q, const ZuTol& tol) const {
        const double a[2] = {x, y};
        const double b[2] = {q.x, q.y};
        return tol.pointsEqual(a, b, 2);
    }
    bool operator==(const ZuPoint2d& q) const { return isEqualTo(q, ZuContext::gTol); }
    bool operator!=(const ZuPoint2d& q) const { return !isEqualTo(q, ZuContext::gTol); }

    static const ZuPoint2d kOrigin;

    double x;
    double y;
};

ZU_EXPORT ZuPoint2d operator*(const ZuMatrix2d& m, const ZuPoint2d& p);

#endif
