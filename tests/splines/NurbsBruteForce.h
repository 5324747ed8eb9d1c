#ifndef ZU_TEST_NURBSBRUTEFORCE_H
#define ZU_TEST_NURBSBRUTEFORCE_H

// Independent answers for the NURBS queries: a de Boor evaluator of its own over the reference
// definition (the point and the speed), a brute-force nearest point over dense samples polished
// by golden sections, and Gauss-Legendre lengths span by span.

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/ReferenceNurbs.h"

namespace zutest {

// The curve of a reference definition evaluated by the de Boor triangle on homogeneous points,
// with the first derivative from the triangle's last level.
struct DeBoor {
    int p = 1;
    std::vector<double> k;
    std::vector<double> h; // x w, y w, z w, w per point

    explicit DeBoor(const RefNurbs& r) : p(r.degree), k(r.knots) {
        for (int i = 0; i < r.count(); ++i) {
            const double w = r.weights.empty() ? 1.0 : r.weights[i];
            h.insert(h.end(), {r.points[i].x * w, r.points[i].y * w, r.points[i].z * w, w});
        }
    }
    int count() const { return static_cast<int>(h.size() / 4); }
    double lo() const { return k[p]; }
    double hi() const { return k[count()]; }

    // The non-empty spans of the domain, as their knot indices.
    std::vector<int> spans() const {
        std::vector<int> s;
        for (int i = p; i < count(); ++i)
            if (k[i] < k[i + 1])
                s.push_back(i);
        return s;
    }
    // The last non-empty span starting at or before t.
    int spanOf(double t) const {
        int s = -1;
        for (int i = p; i < count(); ++i)
            if (k[i] < k[i + 1] && (s < 0 || k[i] <= t))
                s = i;
        return s;
    }
    // Point and first derivative at t on span s.
    void eval(double t, int s, ZuPoint3d& point, ZuVector3d* d1 = nullptr) const {
        std::vector<double> a(static_cast<size_t>(4 * (p + 1)));
        for (int j = 0; j <= p; ++j)
            for (int c = 0; c < 4; ++c)
                a[4 * j + c] = h[4 * (s - p + j) + c];
        std::vector<double> prev;
        for (int r = 1; r <= p; ++r) {
            if (r == p)
                prev = a;
            for (int j = p; j >= r; --j) {
                const int i = s - p + j;
                const double den = k[i + p - r + 1] - k[i];
                const double al = den > 0 ? (t - k[i]) / den : 0.0;
                for (int c = 0; c < 4; ++c)
                    a[4 * j + c] = (1 - al) * a[4 * (j - 1) + c] + al * a[4 * j + c];
            }
        }
        const double* q = &a[4 * p];
        point.set(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
        if (!d1)
            return;
        if (p == 0) {
            d1->set(0, 0, 0);
            return;
        }
        // The derivative of the homogeneous curve from the two points of the last level.
        const double den = k[s + 1] - k[s];
        double dh[4];
        for (int c = 0; c < 4; ++c)
            dh[c] = p * (prev[4 * p + c] - prev[4 * (p - 1) + c]) / den;
        // prev at level p - 1 holds the two points of the last level before their blend.
        d1->set((dh[0] - dh[3] * point.x) / q[3], (dh[1] - dh[3] * point.y) / q[3],
                (dh[2] - dh[3] * point.z) / q[3]);
    }
    ZuPoint3d point(double t) const {
        ZuPoint3d q;
        eval(t, spanOf(t), q);
        return q;
    }
    double speed(double t, int s) const {
        ZuPoint3d q;
        ZuVector3d d;
        eval(t, s, q, &d);
        return d.length();
    }

    // The length of [a, b] inside span s by Gauss-Legendre of 20 nodes on `panels` panels.
    double spanLength(double a, double b, int s, int panels = 16) const;
    // The length of [a, b] (a <= b, inside the domain) span by span.
    double length(double a, double b, int panels = 16) const {
        double total = 0.0;
        for (int s : spans()) {
            const double x = std::max(a, k[s]), y = std::min(b, k[s + 1]);
            if (y > x)
                total += spanLength(x, y, s, panels);
        }
        return total;
    }
};

inline double DeBoor::spanLength(double a, double b, int s, int panels) const {
    // The 20-node Gauss-Legendre rule on [-1, 1]: nodes (positive half) and weights.
    static const double x[10] = {0.0765265211334973337546404, 0.2277858511416450780804962,
                                 0.3737060887154195606725482, 0.5108670019508270980043641,
                                 0.6360536807265150254528367, 0.7463319064601507926143051,
                                 0.8391169718222188233945291, 0.9122344282513259058677524,
                                 0.9639719272779137912676661, 0.9931285991850949247861224};
    static const double w[10] = {0.1527533871307258506980843, 0.1491729864726037467878287,
                                 0.1420961093183820513292983, 0.1316886384491766268984945,
                                 0.1181945319615184173123774, 0.1019301198172404350367501,
                                 0.0832767415767047487247581, 0.0626720483341090635695065,
                                 0.0406014298003869413310400, 0.0176140071391521183118620};
    double sum = 0.0;
    const double hstep = (b - a) / panels;
    for (int q = 0; q < panels; ++q) {
        const double m = a + (q + 0.5) * hstep, r = 0.5 * hstep;
        double part = 0.0;
        for (int i = 0; i < 10; ++i)
            part += w[i] * (speed(m - r * x[i], s) + speed(m + r * x[i], s));
        sum += part * r;
    }
    return sum;
}

// The brute-force nearest point: dense samples of every span (knots included), the best few
// wells of the sampled distance polished by golden sections on the true curve.
class BruteNearest {
public:
    explicit BruteNearest(const DeBoor& c, int perSpan = 200) : mCurve(c) {
        for (int s : c.spans()) {
            for (int i = 0; i <= perSpan; ++i) {
                const double t = c.k[s] + (c.k[s + 1] - c.k[s]) * i / perSpan;
                ZuPoint3d q;
                c.eval(t, s, q);
                mT.push_back(t);
                mS.push_back(s);
                mP.push_back(q);
            }
        }
    }
    // The smallest distance from x to the curve.
    double distance(const ZuPoint3d& x, double* param = nullptr) const {
        const int m = static_cast<int>(mP.size());
        std::vector<double> d(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i)
            d[i] = (mP[i] - x).lengthSqrd();
        // The wells: samples no farther than both neighbours.
        std::vector<int> wells;
        for (int i = 0; i < m; ++i)
            if ((i == 0 || d[i] <= d[i - 1]) && (i == m - 1 || d[i] <= d[i + 1]))
                wells.push_back(i);
        std::sort(wells.begin(), wells.end(), [&](int a, int b) { return d[a] < d[b]; });
        if (wells.size() > 6)
            wells.resize(6);
        double best = HUGE_VAL, bestT = mT.empty() ? 0.0 : mT[0];
        for (int i : wells) {
            if (std::sqrt(d[i]) < best) {
                best = std::sqrt(d[i]);
                bestT = mT[i];
            }
            // Each side of the well on its own span: a span's polynomial ends at its knots.
            for (int side = -1; side <= 1; side += 2) {
                const int j = i + side;
                if (j < 0 || j >= m || mS[j] != mS[i])
                    continue;
                double t;
                const double g =
                    golden(x, std::min(mT[i], mT[j]), std::max(mT[i], mT[j]), mS[i], t);
                if (g < best) {
                    best = g;
                    bestT = t;
                }
            }
        }
        if (param)
            *param = bestT;
        return best;
    }

private:
    double golden(const ZuPoint3d& x, double a, double b, int s, double& t) const {
        const double r = 0.5 * (std::sqrt(5.0) - 1.0);
        const auto f = [&](double u) {
            ZuPoint3d q;
            mCurve.eval(u, s, q);
            return (q - x).length();
        };
        double c = b - r * (b - a), e = a + r * (b - a);
        double fc = f(c), fe = f(e);
        for (int it = 0; it < 200 && b - a > 1e-15 * (std::fabs(a) + std::fabs(b) + 1e-300); ++it) {
            if (fc < fe) {
                b = e;
                e = c;
                fe = fc;
                c = b - r * (b - a);
                fc = f(c);
            } else {
                a = c;
                c = e;
                fc = fe;
                e = a + r * (b - a);
                fe = f(e);
            }
        }
        const double fa = f(a), fb = f(b);
        double best = fc;
        t = c;
        if (fe < best) {
            best = fe;
            t = e;
        }
        if (fa < best) {
            best = fa;
            t = a;
        }
        if (fb < best) {
            best = fb;
            t = b;
        }
        return best;
    }

    const DeBoor& mCurve;
    std::vector<double> mT;
    std::vector<int> mS;
    std::vector<ZuPoint3d> mP;
};

} // namespace zutest

#endif
