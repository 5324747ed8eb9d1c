#ifndef ZU_TEST_CURVEPAIRS_H
#define ZU_TEST_CURVEPAIRS_H

// Random curves of the library's kinds together with their closed forms, and the brute-force
// nearest pair of two closed forms, for the tests of the curve-pair queries.
//
// RandomCurve holds a new implementation (segment, circular or elliptical arc, polyline, or a
// TestCurve of a quadratic, a wave, a helix piece or a kinked curve) and the closed form K(t)
// over the same bounded interval, written here from the defining numbers and not read back
// from the library.
//
// bruteClosestPair samples both parameter ranges on a dense grid and polishes the deepest
// wells of the grid by a pattern search that halves its step down to rounding.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "support/TestCurves.h"

namespace zutest {

typedef std::function<ZuPoint3d(double)> ClosedForm;

struct RandomCurve {
    std::string name;
    std::unique_ptr<ZuImpCurve3d> imp;
    ClosedForm point;
    double lo, hi;
};

// A unit vector of random direction (in the XY plane when planar).
inline ZuVector3d randomUnit(std::mt19937& gen, bool planar) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (;;) {
        ZuVector3d v(u(gen), u(gen), planar ? 0.0 : u(gen));
        const double l = v.length();
        if (l > 0.2 && l < 1.0)
            return v / l;
    }
}

inline ZuPoint3d randomPoint(std::mt19937& gen, bool planar, double r = 2.0) {
    std::uniform_real_distribution<double> u(-r, r);
    return ZuPoint3d(u(gen), u(gen), planar ? 0.0 : u(gen));
}

// An orthonormal pair U, V (in the XY plane when planar).
inline void randomFrame(std::mt19937& gen, bool planar, ZuVector3d& U, ZuVector3d& V) {
    U = randomUnit(gen, planar);
    ZuVector3d w = planar ? ZuVector3d(0, 0, 1) : randomUnit(gen, false);
    while (std::fabs(w.dotProduct(U)) > 0.9)
        w = randomUnit(gen, false);
    V = w.crossProduct(U);
    V = V / V.length();
    if (planar)
        V = ZuVector3d(-U.y, U.x, 0.0);
}

// One random curve of kind 0 to 7 (a random kind for -1): segment, circular arc, elliptical arc,
// quadratic, wave, helix piece (the helix lies in the XY plane as a wave when planar), a curve
// with a tangent break, a polyline of three segments.
inline RandomCurve randomCurve(std::mt19937& gen, bool planar, int kind = -1) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    if (kind < 0)
        kind = static_cast<int>(u(gen) * 8) % 8;
    RandomCurve c;
    const ZuPoint3d o = randomPoint(gen, planar);
    switch (kind) {
    case 0: {
        const ZuPoint3d q = randomPoint(gen, planar);
        c.name = "segment";
        c.imp.reset(new ZuImpLinearEnt3d(o, q, 1, 1));
        c.point = [o, q](double t) { return o + (q - o) * t; };
        c.lo = 0.0;
        c.hi = 1.0;
        break;
    }
    case 1:
    case 2: {
        ZuVector3d U, V;
        randomFrame(gen, planar, U, V);
        const double R = 0.3 + 1.7 * u(gen);
        const double r = kind == 1 ? R : 0.3 + 1.7 * u(gen);
        const double s = 6.28 * u(gen);
        const double e = s + 0.3 + 5.9 * u(gen);
        c.name = kind == 1 ? "circular arc" : "elliptical arc";
        c.imp.reset(new ZuImpEllipArc3d(o, U, V, R, r, s, e));
        c.point = [o, U, V, R, r](double t) {
            return o + U * (R * std::cos(t)) + V * (r * std::sin(t));
        };
        c.lo = s;
        c.hi = e;
        break;
    }
    case 6: {
        // o + a t + b |t - at| + e t^2 over [-1, 1], its break at `at`.
        const ZuVector3d a = randomUnit(gen, planar) * (0.5 + u(gen));
        const ZuVector3d b = randomUnit(gen, planar) * (0.3 + u(gen));
        const ZuVector3d e = randomUnit(gen, planar) * (0.5 * u(gen));
        const double at = -0.8 + 1.6 * u(gen);
        TestShape shape;
        shape.name = c.name = "kinked";
        shape.point = [o, a, b, e, at](double t) {
            return o + a * t + b * std::fabs(t - at) + e * (t * t);
        };
        shape.deriv = [a, b, e, at](double t, int k) {
            if (k == 1)
                return a + b * (t < at ? -1.0 : 1.0) + e * (2 * t);
            return k == 2 ? e * 2.0 : ZuVector3d();
        };
        c.lo = -1.0;
        c.hi = 1.0;
        c.point = shape.point;
        TestCurve* t = new TestCurve(shape, ZuImpInterval(c.lo, c.hi));
        t->setBreaks({at});
        c.imp.reset(t);
        break;
    }
    case 7: {
        // Four vertices at the knots 0 to 3.
        const ZuPoint3d v[4] = {o, randomPoint(gen, planar), randomPoint(gen, planar),
                                randomPoint(gen, planar)};
        const double k[4] = {0, 1, 2, 3};
        WyArray<ZuPoint3d> pts;
        for (const ZuPoint3d& p : v)
            pts.append(p);
        c.name = "polyline";
        c.imp.reset(new ZuImpPolyline3d(ZuKnotVector(4, k, 1e-9), pts));
        c.point = [v](double t) {
            const int i = t >= 2.0 ? 2 : (t >= 1.0 ? 1 : 0);
            return v[i] + (v[i + 1] - v[i]) * (t - i);
        };
        c.lo = 0.0;
        c.hi = 3.0;
        break;
    }
    case 3:
    case 4:
    case 5: {
        const ZuVector3d a = randomUnit(gen, planar) * (0.5 + 1.5 * u(gen));
        const ZuVector3d b = randomUnit(gen, planar) * (0.2 + 1.2 * u(gen));
        const ZuVector3d h = planar ? ZuVector3d() : randomUnit(gen, false) * (0.5 * u(gen));
        const double w = 1.0 + 3.0 * u(gen), ph = 6.28 * u(gen);
        TestShape shape;
        if (kind == 3) {
            shape.name = c.name = "quadratic";
            shape.point = [o, a, b](double t) { return o + a * t + b * (t * t); };
            shape.deriv = [a, b](double t, int k) {
                return k == 1 ? a + b * (2 * t) : (k == 2 ? b * 2.0 : ZuVector3d());
            };
        } else if (kind == 4 || planar) {
            shape.name = c.name = "wave";
            shape.point = [o, a, b, w, ph](double t) {
                return o + a * t + b * std::sin(w * t + ph);
            };
            shape.deriv = [a, b, w, ph](double t, int k) {
                const double x = w * t + ph;
                const double d[4] = {std::sin(x), w * std::cos(x), -w * w * std::sin(x),
                                     -w * w * w * std::cos(x)};
                return (k == 1 ? a : ZuVector3d()) + b * d[k];
            };
        } else {
            ZuVector3d U, V;
            randomFrame(gen, false, U, V);
            const double R = 0.5 + u(gen);
            shape.name = c.name = "helix piece";
            shape.point = [o, U, V, h, R](double t) {
                return o + U * (R * std::cos(t)) + V * (R * std::sin(t)) + h * t;
            };
            shape.deriv = [U, V, h, R](double t, int k) {
                const double cs = std::cos(t), sn = std::sin(t);
                switch (k) {
                case 1:
                    return U * (-R * sn) + V * (R * cs) + h;
                case 2:
                    return U * (-R * cs) + V * (-R * sn);
                case 3:
                    return U * (R * sn) + V * (-R * cs);
                default:
                    return ZuVector3d();
                }
            };
        }
        c.lo = kind == 5 && !planar ? 0.0 : -1.0;
        c.hi = kind == 5 && !planar ? 1.0 + 4.0 * u(gen) : 1.0;
        c.point = shape.point;
        c.imp.reset(new TestCurve(shape, ZuImpInterval(c.lo, c.hi)));
        break;
    }
    }
    return c;
}

struct BrutePair {
    double distance, u, v;
};

// The nearest pair of f over [a, b] and g over [c, d], from an n x n grid whose deepest wells
// are polished.
inline BrutePair bruteClosestPair(const ClosedForm& f, double a, double b, const ClosedForm& g,
                                  double c, double d, int n = 150) {
    std::vector<ZuPoint3d> P(n + 1), Q(n + 1);
    std::vector<double> U(n + 1), V(n + 1);
    for (int i = 0; i <= n; ++i) {
        U[i] = i == n ? b : a + (b - a) * i / n;
        V[i] = i == n ? d : c + (d - c) * i / n;
        P[i] = f(U[i]);
        Q[i] = g(V[i]);
    }
    std::vector<double> D((n + 1) * (n + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            D[i * (n + 1) + j] = (P[i] - Q[j]).lengthSqrd();
    struct Well {
        double d2;
        int i, j;
    };
    std::vector<Well> wells;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double x = D[i * (n + 1) + j];
            bool well = true;
            for (int p = std::max(0, i - 1); well && p <= std::min(n, i + 1); ++p)
                for (int q = std::max(0, j - 1); well && q <= std::min(n, j + 1); ++q)
                    well = x <= D[p * (n + 1) + q];
            if (well)
                wells.push_back({x, i, j});
        }
    }
    std::sort(wells.begin(), wells.end(), [](const Well& x, const Well& y) { return x.d2 < y.d2; });
    if (wells.size() > 8)
        wells.resize(8);
    const auto dist2 = [&](double s, double t) { return (f(s) - g(t)).lengthSqrd(); };
    BrutePair best{1e300, a, c};
    for (const Well& w : wells) {
        double s = U[w.i], t = V[w.j], fx = dist2(s, t);
        double hs = (b - a) / n, ht = (d - c) / n;
        const double stopS = 1e-15 * (1.0 + std::fabs(a) + std::fabs(b));
        const double stopT = 1e-15 * (1.0 + std::fabs(c) + std::fabs(d));
        for (int guard = 0; guard < 100000 && (hs > stopS || ht > stopT); ++guard) {
            bool moved = false;
            for (int k = 0; k < 8 && !moved; ++k) {
                static const int ds[8] = {1, -1, 0, 0, 1, 1, -1, -1};
                static const int dt[8] = {0, 0, 1, -1, 1, -1, 1, -1};
                const double ns = std::min(b, std::max(a, s + ds[k] * hs));
                const double nt = std::min(d, std::max(c, t + dt[k] * ht));
                const double fn = dist2(ns, nt);
                if (fn < fx) {
                    s = ns;
                    t = nt;
                    fx = fn;
                    moved = true;
                }
            }
            if (!moved) {
                hs *= 0.5;
                ht *= 0.5;
            }
        }
        const double dd = std::sqrt(fx);
        if (dd < best.distance)
            best = {dd, s, t};
    }
    return best;
}

} // namespace zutest

#endif
