#include "NmTrigPoly.h"

#include <cfloat>
#include <cmath>

#include "NmPolynom.h"
#include "numeric/NmTrigPolyAngle.h"

namespace {

const int kPolishSteps = 66;

bool opposite(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Roots of D cos t + E sin t + F = m cos(t - phi) + F = 0 into out[0..1]; their number.
int linearRoots(double D, double E, double F, double tau, double* out) {
    const double m = std::hypot(D, E);
    // Without an angle term the expression is a constant: a non-zero one has no root, and a zero
    // one has no isolated root to report.
    if (!(m > 0))
        return 0;
    const double o = F / m;
    const double phi = angleFromCosSin(D / m, E / m);
    if (std::fabs(o) > tau + 1)
        return 0;
    if (std::fabs(o) > 1 - tau) {
        out[0] = o < 0 ? phi : phi + kTrigHalfTurn;
        return 1;
    }
    const double alpha = std::acos(-o);
    out[0] = phi + alpha;
    out[1] = phi - alpha;
    return 2;
}

bool store(NmVector& roots, const double* values, int n) {
    roots.reset(n);
    if (roots.dim() != n) {
        roots.reset(0);
        return false;
    }
    for (int i = 0; i < n; ++i)
        roots[i] = values[i];
    return true;
}

} // namespace

double angleFromCosSin(double c, double s) {
    if (std::fabs(c) < std::fabs(s))
        return s >= 0 ? std::acos(c) : -std::acos(c);
    return c >= 0 ? std::asin(s) : kTrigHalfTurn - std::asin(s);
}

double NmTrigPoly::value(double t) const {
    const double c = std::cos(t), s = std::sin(t);
    return A * c * c + B * s * c + C * s * s + D * c + E * s + F;
}

void NmTrigPoly::value(double t, double& v, double& dv) const {
    const double c = std::cos(t), s = std::sin(t);
    v = A * c * c + B * s * c + C * s * s + D * c + E * s + F;
    dv = 2 * (C - A) * c * s + B * c * c - B * s * s + E * c - D * s;
}

void NmTrigPoly::derivative(NmTrigPoly& out) const {
    const double a = B, b = 2 * (C - A), c = -B, d = E, e = -D;
    out.A = a;
    out.B = b;
    out.C = c;
    out.D = d;
    out.E = e;
    out.F = 0.0;
}

double NmTrigPoly::roundingBound() const {
    // Each of the six terms is a product of at most three factors of magnitude at most |coef|.
    const double size =
        std::fabs(A) + std::fabs(B) + std::fabs(C) + std::fabs(D) + std::fabs(E) + std::fabs(F);
    return 16 * DBL_EPSILON * size;
}

int NmTrigPoly::polish(double& t) const {
    double tp = t + 1, vp = 0, h = 0;
    for (int step = 0; step < kPolishSteps; ++step) {
        double v, dv;
        value(t, v, dv);
        if (v == 0) {
            if (h == 0)
                return 1;
            // Newton landed inside a run of exact zeros: take the middle of the run, measured
            // with half the last step.
            const double g = h / 2, start = t;
            double u = t, last = t;
            for (int i = 0; i < kPolishSteps; ++i) {
                last = u;
                u += g;
                if (value(u) != 0)
                    break;
            }
            t = (start + last) / 2;
            return 1;
        }
        if (t == tp || v == vp || opposite(v, vp))
            return 1;
        // Newton cannot move from a stationary point: it is a root only where the expression
        // vanishes to the rounding of its evaluation, as at a point of tangency.
        if (dv == 0)
            return std::fabs(v) <= roundingBound() ? 1 : 0;
        h = v / dv;
        tp = t;
        vp = v;
        t = t - h;
    }
    return 0;
}

void NmTrigPoly::solve(NmVector& roots) const {
    const double tau = tol;
    const double coef[] = {A, B, C, D, E, F};
    for (double x : coef)
        if (!std::isfinite(x)) {
            roots.reset(0);
            return;
        }
    double found[4];
    if (std::fabs(A) <= tau && std::fabs(B) <= tau && std::fabs(C) <= tau) {
        store(roots, found, linearRoots(D, E, F, tau, found));
        return;
    }
    if (std::fabs(D) < tau && std::fabs(E) < tau) {
        // Twice the expression is (A - C) cos 2t + B sin 2t + (A + C + 2F).
        double doubled[2];
        const int l = linearRoots(A - C, B, A + C + 2 * F, tau, doubled);
        for (int i = 0; i < l; ++i) {
            found[i] = doubled[i] / 2;
            found[l + i] = doubled[i] / 2 + kTrigHalfTurn;
        }
        store(roots, found, 2 * l);
        return;
    }
    // w = tan(t / 2), multiplied by (1 + w^2)^2.
    NmPolynom quartic(4);
    if (quartic.degree() != 4) {
        roots.reset(0);
        return;
    }
    quartic[0] = A + D + F;
    quartic[1] = 2 * B + 2 * E;
    quartic[2] = -2 * A + 4 * C + 2 * F;
    quartic[3] = 2 * E - 2 * B;
    quartic[4] = A - D + F;
    quartic.normalize(tau);
    NmVector w;
    const int n = quartic.realRoots(w);
    if (n < 0) {
        roots.reset(0);
        return;
    }
    // Where w is infinite, t is a half turn; the quartic then has no w^4 term, so at most
    // three finite roots come with it.
    int count = 0;
    if (std::fabs(A - D + F) < tau)
        found[count++] = kTrigHalfTurn;
    for (int i = 0; i < n && count < 4; ++i)
        found[count++] = 2 * std::atan(w[i]);
    for (int i = 0; i < count; ++i)
        if (!polish(found[i])) {
            roots.reset(0);
            return;
        }
    store(roots, found, count);
}

void NmTrigPoly::solve(NmVector& cosines, NmVector& sines) const {
    NmVector roots;
    solve(roots);
    const int n = roots.dim();
    cosines.reset(n);
    sines.reset(n);
    if (cosines.dim() != n || sines.dim() != n) {
        cosines.reset(0);
        sines.reset(0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        cosines[i] = std::cos(roots[i]);
        sines[i] = std::sin(roots[i]);
    }
}
