#ifndef ZU_TEST_REFERENCENURBS_H
#define ZU_TEST_REFERENCENURBS_H

// A plain NURBS evaluator for the tests, written from the textbook definitions and sharing
// nothing with the library: the Cox-de Boor recursion for the basis functions and their
// derivatives, the weighted sum for the point, and the Leibniz rule for rational derivatives.
// Periodic curves (n distinct points, n + 1 knots) are unrolled into the equivalent long form.

#include <cmath>
#include <vector>

#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace zutest {

struct RefNurbs {
    int degree = 1;
    std::vector<double> knots;
    std::vector<ZuPoint3d> points; // Cartesian
    std::vector<double> weights;   // empty for a polynomial curve

    // The long form of a periodic curve given by n points and n + 1 knots.
    static RefNurbs unrollPeriodic(int p, const std::vector<double>& k,
                                   const std::vector<ZuPoint3d>& pts,
                                   const std::vector<double>& w = {}) {
        RefNurbs r;
        r.degree = p;
        const int n = static_cast<int>(pts.size());
        const double period = k[n] - k[0];
        for (int j = n - p; j < n; ++j)
            r.knots.push_back(k[j] - period);
        for (int j = 0; j <= n; ++j)
            r.knots.push_back(k[j]);
        for (int j = 1; j <= p; ++j)
            r.knots.push_back(k[j] + period);
        for (int j = n - p; j < n; ++j) {
            r.points.push_back(pts[j]);
            if (!w.empty())
                r.weights.push_back(w[j]);
        }
        for (int j = 0; j < n; ++j) {
            r.points.push_back(pts[j]);
            if (!w.empty())
                r.weights.push_back(w[j]);
        }
        return r;
    }

    int count() const { return static_cast<int>(points.size()); }
    double domainStart() const { return knots[degree]; }
    double domainEnd() const { return knots[count()]; }

    // The span whose polynomial serves t: the last non-empty span that starts at or before t
    // (the first one below the domain), so the domain end belongs to the last span.
    int spanOf(double t) const {
        const int n = count();
        int s = degree;
        for (int i = degree; i < n; ++i)
            if (knots[i] < knots[i + 1] && knots[i] <= t)
                s = i;
        return s;
    }

    // d^k/dt^k of N_{i,p} on the polynomial piece of span s.
    double basis(int i, int p, int s, double t, int k = 0) const {
        if (p == 0)
            return k == 0 && i == s ? 1.0 : 0.0;
        double v = 0.0;
        const double d1 = knots[i + p] - knots[i];
        const double d2 = knots[i + p + 1] - knots[i + 1];
        if (k == 0) {
            if (d1 != 0.0)
                v += (t - knots[i]) / d1 * basis(i, p - 1, s, t);
            if (d2 != 0.0)
                v += (knots[i + p + 1] - t) / d2 * basis(i + 1, p - 1, s, t);
            return v;
        }
        if (d1 != 0.0)
            v += p * basis(i, p - 1, s, t, k - 1) / d1;
        if (d2 != 0.0)
            v -= p * basis(i + 1, p - 1, s, t, k - 1) / d2;
        return v;
    }

    // Derivative k (0..3) of the homogeneous numerator (x, y, z) and of the weight function.
    void homogeneous(double t, int k, int s, double out[4]) const {
        out[0] = out[1] = out[2] = out[3] = 0.0;
        for (int i = 0; i < count(); ++i) {
            const double n = basis(i, degree, s, t, k);
            const double w = weights.empty() ? 1.0 : weights[i];
            out[0] += n * w * points[i].x;
            out[1] += n * w * points[i].y;
            out[2] += n * w * points[i].z;
            out[3] += n * w;
        }
    }

    // The point (k = 0) or the k-th derivative at t, on span s (the span of t by default).
    ZuVector3d eval(double t, int k = 0, int s = -1) const {
        if (s < 0)
            s = spanOf(t);
        double a[4][4];
        for (int j = 0; j <= k; ++j)
            homogeneous(t, j, s, a[j]);
        ZuVector3d c[4];
        for (int j = 0; j <= k; ++j) {
            ZuVector3d v(a[j][0], a[j][1], a[j][2]);
            double binom = 1.0;
            for (int i = 1; i <= j; ++i) {
                binom = binom * (j - i + 1) / i;
                v -= c[j - i] * (binom * a[i][3]);
            }
            c[j] = v / a[0][3];
        }
        return c[k];
    }
    ZuPoint3d point(double t) const {
        const ZuVector3d v = eval(t);
        return ZuPoint3d(v.x, v.y, v.z);
    }
};

inline double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
inline double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}
inline double dist(const ZuPoint3d& a, const ZuVector3d& b) {
    return (a.asVector() - b).length();
}

} // namespace zutest

#endif
