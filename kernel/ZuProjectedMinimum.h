#ifndef ZU_KERNEL_ZUPROJECTEDMINIMUM_H
#define ZU_KERNEL_ZUPROJECTEDMINIMUM_H

#include <cmath>

#include "ZuContext.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// The least distance to a point across a view direction on one piece of a curve's range, over
// any way of evaluating the curve: ZuImpCurve3d::minimalPoint evaluates through a point-on-curve,
// a curve with closed forms evaluates them in place and takes no storage.

inline bool zuiIsZeroVector(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

// The view direction made unit, unless it is zero or too short to be made so.
inline ZuVector3d zuiViewDirection(const ZuVector3d& dir) {
    if (!zuiIsZeroVector(dir) && dir.length() > ZuContext::gTol.equalVector())
        return dir / dir.length();
    return dir;
}

// The distance to p across the view direction u along a point K of the curve, with the slope
// f = T' . D' of half its square, D = K - p, T = K' and ' the part across u. Source evaluates
// the curve: at(t) moves it to t, point(), deriv1() and deriv2() give K, K' and K'' there.
template <class Source> class ZuiProjectedDistance {
public:
    ZuiProjectedDistance(const ZuPoint3d& target, const ZuVector3d& view, Source& source)
        : p(target), u(view), across(!zuiIsZeroVector(view)), on(source) {}

    ZuVector3d perp(const ZuVector3d& w) const { return across ? w - u * w.dotProduct(u) : w; }
    ZuVector3d d(double t) {
        on.at(t);
        return perp(on.point() - p);
    }
    double distance(double t) { return d(t).length(); }
    double slope(double t) {
        on.at(t);
        const ZuVector3d t1 = on.deriv1();
        return perp(t1).dotProduct(d(t));
    }
    // The derivative of the slope: |T'|^2 + S' . D', S = K''.
    double curvature(double t) {
        on.at(t);
        const ZuVector3d t2 = on.deriv2(), t1 = on.deriv1();
        return perp(t1).lengthSqrd() + perp(t2).dotProduct(d(t));
    }

private:
    ZuPoint3d p;
    ZuVector3d u;
    bool across;
    Source& on;
};

// The parameter in [a, b] of the least distance to p across the unit or zero direction u, as
// ZuImpCurve3d::minimalPoint describes it.
template <class Source>
double zuiMinimalPoint(Source& source, const ZuPoint3d& p, double a, double b, const ZuVector3d& u,
                       double tol) {
    const int kNewtonSteps = 21;
    const int kNewtonClamps = 2; // a third clamp ends Newton's method
    const int kGoldenSteps = 66;
    ZuiProjectedDistance<Source> h(p, u, source);
    double fa = h.slope(a), fb = h.slope(b);
    const double da = h.distance(a), db = h.distance(b);
    // Only a distance that falls at a and rises at b holds a well inside.
    if (!((b - a) * fa <= -tol && (b - a) * fb >= tol))
        return db < da ? b : a;

    double x = 0.5 * (a + b), prev = 1e21;
    int clamps = 0;
    for (int step = 0; step < kNewtonSteps && clamps <= kNewtonClamps; ++step) {
        const double r = h.curvature(x);
        if (!(std::fabs(r) >= tol))
            break;
        const double f = h.slope(x);
        x -= f / r;
        if (!(x >= a && x <= b)) {
            ++clamps;
            x = x < a || std::isnan(x) ? a : b;
        }
        // The slope at the previous step was already below tol.
        if (std::fabs(prev) < tol)
            return x;
        prev = f;
    }

    // Golden-section steps, each towards the end whose slope is smaller.
    fa = h.slope(a);
    fb = h.slope(b);
    const double flat = std::pow(tol, 1.5);
    for (int step = 0; step < kGoldenSteps; ++step) {
        if (h.distance(x) < tol || (flat > -fa && flat > fb))
            return x;
        const double f = h.slope(x);
        if (f < 0.0) {
            a = x;
            fa = f;
        } else {
            b = x;
            fb = f;
        }
        x = fb > -fa ? 0.618034 * a + 0.381966 * b : 0.618034 * b + 0.381966 * a;
    }
    return x;
}

#endif
