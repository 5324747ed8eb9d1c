#ifndef ZU_SCALE2D_H
#define ZU_SCALE2D_H

#include <cassert>

#include "ZuExport.h"
#include "ZuMatrix2d.h"
#include "ZuTol.h"

// Two scale factors. A mirrored scale carries its sign on sx.
class ZU_EXPORT ZuScale2d {
public:
    constexpr ZuScale2d() noexcept : sx(1.0), sy(1.0) {}
    constexpr ZuScale2d(double s) noexcept : sx(s), sy(s) {}
    constexpr ZuScale2d(double xs, double ys) noexcept : sx(xs), sy(ys) {}

    ZuScale2d& set(double xs, double ys) {
        sx = xs;
        sy = ys;
        return *this;
    }

    // The index is the caller's to keep at 0 or 1.
    double operator[](unsigned int i) const {
        assert(i < 2);
        return i == 0 ? sx : sy;
    }
    double& operator[](unsigned int i) {
        assert(i < 2);
        return i == 0 ? sx : sy;
    }

    ZuScale2d operator*(const ZuScale2d& b) const { return ZuScale2d(sx * b.sx, sy * b.sy); }
    ZuScale2d& setToProduct(const ZuScale2d& a, const ZuScale2d& b) {
        return set(a.sx * b.sx, a.sy * b.sy);
    }
    ZuScale2d& operator*=(const ZuScale2d& b) { return set(sx * b.sx, sy * b.sy); }
    ZuScale2d& preMultBy(const ZuScale2d& b) { return set(b.sx * sx, b.sy * sy); }
    ZuScale2d& postMultBy(const ZuScale2d& b) { return set(sx * b.sx, sy * b.sy); }
    ZuScale2d operator*(double s) const { return ZuScale2d(sx * s, sy * s); }
    ZuScale2d& operator*=(double s) { return set(sx * s, sy * s); }
    ZuScale2d& setToProduct(const ZuScale2d& a, double s) { return set(a.sx * s, a.sy * s); }

    // Zero factors are not tested: they give infinite reciprocals.
    ZuScale2d inverse() const { return ZuScale2d(1.0 / sx, 1.0 / sy); }
    ZuScale2d& invert() { return set(1.0 / sx, 1.0 / sy); }

    int isProportional(const ZuTol& tol) const;
    bool isEqualTo(const ZuScale2d& b, const ZuTol& tol) const;
    bool operator==(const ZuScale2d& b) const { return isEqualTo(b, ZuContext::gTol); }
    bool operator!=(const ZuScale2d& b) const { return !isEqualTo(b, ZuContext::gTol); }

    operator ZuMatrix2d() const;
    // Only the linear block of m is written.
    void getMatrix(ZuMatrix2d& m) const;
    ZuScale2d& extractScale(const ZuMatrix2d& m);
    ZuScale2d& removeScale(ZuMatrix2d& m);

    static const ZuScale2d kIdentity;

    double sx;
    double sy;
};

inline ZuScale2d operator*(double s, const ZuScale2d& a) {
    return ZuScale2d(s * a.sx, s * a.sy);
}

#endif
