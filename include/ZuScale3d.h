#ifndef ZU_SCALE3D_H
#define ZU_SCALE3D_H

#include <cassert>

#include "ZuExport.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"

// Three scale factors. A mirrored scale carries its sign on sz (ZuScale2d puts it on sx).
class ZU_EXPORT ZuScale3d {
public:
    constexpr ZuScale3d() noexcept : sx(1.0), sy(1.0), sz(1.0) {}
    constexpr ZuScale3d(double s) noexcept : sx(s), sy(s), sz(s) {}
    constexpr ZuScale3d(double xs, double ys, double zs) noexcept : sx(xs), sy(ys), sz(zs) {}

    ZuScale3d& set(double xs, double ys, double zs) {
        sx = xs;
        sy = ys;
        sz = zs;
        return *this;
    }

    // The index is the caller's to keep in 0..2.
    double operator[](unsigned int i) const {
        assert(i < 3);
        return i == 0 ? sx : (i == 1 ? sy : sz);
    }
    double& operator[](unsigned int i) {
        assert(i < 3);
        return i == 0 ? sx : (i == 1 ? sy : sz);
    }

    ZuScale3d operator*(const ZuScale3d& b) const {
        return ZuScale3d(sx * b.sx, sy * b.sy, sz * b.sz);
    }
    ZuScale3d& setToProduct(const ZuScale3d& a, const ZuScale3d& b) {
        return set(a.sx * b.sx, a.sy * b.sy, a.sz * b.sz);
    }
    ZuScale3d& operator*=(const ZuScale3d& b) { return set(sx * b.sx, sy * b.sy, sz * b.sz); }
    ZuScale3d& preMultBy(const ZuScale3d& b) { return set(b.sx * sx, b.sy * sy, b.sz * sz); }
    ZuScale3d& postMultBy(const ZuScale3d& b) { return set(sx * b.sx, sy * b.sy, sz * b.sz); }
    ZuScale3d operator*(double s) const { return ZuScale3d(sx * s, sy * s, sz * s); }
    ZuScale3d& operator*=(double s) { return set(sx * s, sy * s, sz * s); }
    ZuScale3d& setToProduct(const ZuScale3d& a, double s) {
        return set(a.sx * s, a.sy * s, a.sz * s);
    }

    // Zero factors are not tested: they give infinite reciprocals.
    ZuScale3d inverse() const { return ZuScale3d(1.0 / sx, 1.0 / sy, 1.0 / sz); }
    ZuScale3d& invert() { return set(1.0 / sx, 1.0 / sy, 1.0 / sz); }

    int isProportional(const ZuTol& tol) const;
    bool isEqualTo(const ZuScale3d& b, const ZuTol& tol) const;
    bool operator==(const ZuScale3d& b) const { return isEqualTo(b, ZuContext::gTol); }
    bool operator!=(const ZuScale3d& b) const { return !isEqualTo(b, ZuContext::gTol); }

    operator ZuMatrix3d() const;
    // Only the linear block of m is written.
    void getMatrix(ZuMatrix3d& m) const;
    ZuScale3d& extractScale(const ZuMatrix3d& m);
    ZuScale3d& removeScale(ZuMatrix3d& m);

    static const ZuScale3d kIdentity;

    double sx;
    double sy;
    double sz;
};

inline ZuScale3d operator*(double s, const ZuScale3d& a) {
    return ZuScale3d(s * a.sx, s * a.sy, s * a.sz);
}

#endif
