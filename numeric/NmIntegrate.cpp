#include <cmath>
#include <limits>

#include "NmFunc.h"
#include "numeric/NmFinite.h"
#include "numeric/NmFuncConst.h"
#include "numeric/ZuGaussData.h"

using namespace nmfunc;

namespace {

// Refinements below this absolute step add no points.
const double kTrapezoidMinStep = 1e-12;
// Levels beyond this would need more than 2^30 new points, past the range of the level
// arithmetic.
const int kMaxLevel = 32;
const int kSimpsonLevels = 21;
const int kRombergLevels = 20;
// Evaluations one marching integral may spend before it gives up.
const long kAdaptBudget = 1000000;

// Level n of the trapezoid refinement of T over [a, b]; absT, when given, receives the same
// refinement of |f|, the scale below which the Simpson convergence test counts as absolute.
void refineTrapezoid(const NmFunc& f, double a, double b, double& T, double* absT, int n,
                     long& evaluations) {
    if (n <= 1) {
        const double fa = f.compute(a), fb = f.compute(b);
        T = (b - a) * 0.5 * (fa + fb);
        if (absT)
            *absT = (b - a) * 0.5 * (std::fabs(fa) + std::fabs(fb));
        evaluations += 2;
        return;
    }
    if (n > kMaxLevel)
        return;
    const int k = 1 << (n - 2);
    const double h = (b - a) / k;
    if (std::fabs(h) < kTrapezoidMinStep)
        return;
    double x = a + 0.5 * h;
    double sum = 0.0, absSum = 0.0;
    for (int i = 0; i < k; ++i) {
        const double v = f.compute(x);
        sum += v;
        absSum += std::fabs(v);
        x += h;
    }
    evaluations += k;
    T = 0.5 * (T + h * sum);
    if (absT)
        *absT = 0.5 * (*absT + h * absSum);
}

// Simpson's estimates from the trapezoid levels. The convergence test is relative to the larger
// of the estimate and the estimate of the integral of |f|: for an integrand that keeps its sign
// the two agree, and an integral that cancels to zero still converges.
int simpsonLevels(const NmFunc& f, double a, double b, double& S, int nmax, double tol,
                  long& evaluations) {
    if (nmax < 1)
        return 1;
    const int levels = nmax < kMaxLevel ? nmax : kMaxLevel;
    double T = 0.0, prevT = 1e21, prevS = 1e41;
    double absT = 0.0, prevAbsT = 1e21, prevAbsS = 1e41;
    for (int i = 1; i <= levels; ++i) {
        refineTrapezoid(f, a, b, T, &absT, i, evaluations);
        const double Si = (4.0 * T - prevT) / 3.0;
        const double absSi = (4.0 * absT - prevAbsT) / 3.0;
        if (i > 4 &&
            std::fabs(Si - prevS) <= tol * std::fmax(std::fabs(prevS), std::fabs(prevAbsS))) {
            S = Si;
            return i;
        }
        prevS = Si;
        prevT = T;
        prevAbsS = absSi;
        prevAbsT = absT;
    }
    return nmax < std::numeric_limits<int>::max() ? nmax + 1 : nmax;
}

} // namespace

double NmFunc::trapezoid(double a, double b, double& T, int n) const {
    long evaluations = 0;
    refineTrapezoid(*this, a, b, T, nullptr, n, evaluations);
    return T;
}

int NmFunc::simpson(double a, double b, double& S, int nmax, double tol) const {
    if (!nmi::usableTol(tol))
        return nmax < 1 ? 1 : nmax + 1;
    long evaluations = 0;
    return simpsonLevels(*this, a, b, S, nmax, tol, evaluations);
}

int NmFunc::simpson(double a, double b, double& S, double tol) const {
    return simpson(a, b, S, kSimpsonLevels, tol) <= kSimpsonLevels ? 1 : 0;
}

int NmFunc::simpson(double& S, double tol) const {
    return simpson(mLo, mHi, S, tol);
}

// Marches from one end in steps that halve when Simpson fails within the given levels and double
// after each success. The march gives up when its evaluation budget is spent: an integrand that
// never converges (non-numbers, a tolerance that cannot be met) would otherwise shrink the step,
// or creep forward in steps of rounding size, without end.
int NmFunc::simpsonAdapt(double a, double b, double h, int fromEnd, double& sum, int levels,
                         double tol) const {
    if (!std::isfinite(a) || !std::isfinite(b) || !nmi::usableTol(tol)) {
        sum = 0.0;
        return 0;
    }
    if (levels < 1) {
        sum = 0.0;
        return 0;
    }
    // One step never spends more than a 21-level Simpson, so the budget is checked often enough.
    if (levels > kSimpsonLevels)
        levels = kSimpsonLevels;
    if (!(h > 0.0) || !std::isfinite(h))
        h = std::fabs(b - a);
    long evaluations = 0;
    double total = 0.0, e = 0.0;
    double cur = fromEnd ? b : a;
    while (evaluations <= kAdaptBudget) {
        double s;
        int level;
        if (!fromEnd) {
            s = std::fmin(cur + h, b);
            level = simpsonLevels(*this, cur, s, e, levels, tol, evaluations);
        } else {
            s = std::fmax(cur - h, a);
            level = simpsonLevels(*this, s, cur, e, levels, tol, evaluations);
        }
        if (level > levels) {
            h = 0.5 * h;
            continue;
        }
        total += e;
        cur = s;
        const bool done = fromEnd ? (s < a + 1e-8) : (s > b - 1e-8);
        if (done) {
            sum = total;
            return 1;
        }
        const double rest = fromEnd ? s - a : b - s;
        if (h > rest) {
            const int restLevel = fromEnd ? simpsonLevels(*this, a, s, e, levels, tol, evaluations)
                                          : simpsonLevels(*this, s, b, e, levels, tol, evaluations);
            if (restLevel <= levels) {
                sum = total + e;
                return 1;
            }
        }
        h = 2.0 * h;
    }
    sum = total;
    return 0;
}

namespace {

// Neville extrapolation to x = 0 of the i points (x[k], y[k]); dy is the final correction, which
// serves as the error estimate.
void rombergExtrapolate(const double* x, const double* y, int i, double& value, double& dy) {
    double c[kRombergLevels], d[kRombergLevels];
    int ns = 0;
    double nearest = std::fabs(x[0]);
    for (int k = 0; k < i; ++k) {
        const double dist = std::fabs(x[k]);
        if (dist < nearest) {
            nearest = dist;
            ns = k;
        }
        c[k] = y[k];
        d[k] = y[k];
    }
    value = y[ns];
    dy = 0.0;
    int p = ns - 1; // zero-based position of the last d entry used
    for (int m = 1; m < i; ++m) {
        for (int k = 0; k < i - m; ++k) {
            const double ho = x[k];
            const double hp = x[k + m];
            const double w = c[k + 1] - d[k];
            const double den = ho - hp;
            if (den == 0.0)
                return;
            d[k] = hp * w / den;
            c[k] = ho * w / den;
        }
        // In one-based terms: c_(p+1) when 2p < i - m, else d_p and p = p - 1.
        const int p1 = p + 1;
        if (2 * p1 < i - m) {
            dy = c[p1];
        } else {
            dy = d[p];
            --p;
        }
        value += dy;
    }
}

} // namespace

int NmFunc::romberg(double a, double b, double tol, double& out) const {
    if (!nmi::usableTol(tol))
        return 0;
    double x[kRombergLevels], y[kRombergLevels];
    double T = 0.0;
    double step = 1.0;
    for (int i = 1; i <= kRombergLevels; ++i) {
        x[i - 1] = step;
        step *= 0.25;
        y[i - 1] = trapezoid(a, b, T, i);
        if (i >= 3) {
            double value, dy;
            rombergExtrapolate(x, y, i, value, dy);
            if (std::fabs(dy) < tol) {
                out = (b >= a) ? std::fabs(value) : -std::fabs(value);
                return 1;
            }
        }
    }
    out = y[kRombergLevels - 1];
    return 0;
}

namespace {

// The 4-point Gauss-Legendre rule on [-1, 1] with nodes and weights halved, for a width of 1.
const double kGaussX0 = 0.169990521792428;
const double kGaussX1 = 0.4305681557970265;
const double kGaussW0 = 0.326072577431273;
const double kGaussW1 = 0.173927422568727;
// The Richardson factor of the rule: its error falls by 2^8 when the width halves.
const double kRichardson = 0.00390625;
const int kGaussDepthLimit = 31;
const int kGaussBudget = 500000;
const int kGaussTightDepth = 7;

void gaussRule(const NmFunc& f, double mid, double h, double& value, double& absValue) {
    const double v0 = f.compute(mid - kGaussX0 * h), v1 = f.compute(mid + kGaussX0 * h);
    const double v2 = f.compute(mid - kGaussX1 * h), v3 = f.compute(mid + kGaussX1 * h);
    value = h * (kGaussW0 * (v0 + v1) + kGaussW1 * (v2 + v3));
    absValue = h * (kGaussW0 * (std::fabs(v0) + std::fabs(v1)) +
                    kGaussW1 * (std::fabs(v2) + std::fabs(v3)));
}

void recordFailure(ZuGaussData& data, double a) {
    if (!data.failed)
        data.failX = a;
    data.failed = 1;
}

} // namespace

// One node on [a, c] with midpoint m: both halves by the 4-point rule, compared with the coarse
// value the parent had for the whole node. A node that subdivides adds nothing itself to the
// correction and error sums: its accepted descendants carry them.
double NmFunc::gauss(double a, double m, double c, double coarse, double coarseAbs,
                     ZuGaussData& data) const {
    if (data.depth > kGaussDepthLimit - 1) {
        recordFailure(data, a);
        return coarse;
    }
    data.depth += 1;
    const double h = data.length / (2.0 * data.pieces);
    data.pieces *= 2;
    const double m1 = 0.5 * (a + m), m2 = 0.5 * (m + c);
    double left, leftAbs, right, rightAbs;
    gaussRule(*this, m1, h, left, leftAbs);
    gaussRule(*this, m2, h, right, rightAbs);
    data.evaluations += 8;

    const double fine = left + right;
    if (!std::isfinite(fine)) {
        // No estimate exists where the integrand has no value.
        recordFailure(data, a);
        return coarse;
    }
    const double diff = fine - coarse;
    data.estimate += diff;
    data.magnitude += (leftAbs + rightAbs) - coarseAbs;
    const double correction = diff * kRichardson;
    data.lastCorrection = correction;
    data.lastError = std::fabs(correction);

    double result = fine;
    bool subdivided = false;
    const double scale = std::fmax(std::fabs(data.estimate), std::fabs(data.magnitude));
    if (std::fabs(correction) > scale * data.tol / data.pieces) {
        if (data.depth < data.depthLimit && data.evaluations < data.budget) {
            result = gauss(m, m2, c, right, rightAbs, data);
            // After a failure on the right the left half keeps its coarse value, so that the
            // partial result still covers the whole node.
            result += data.failed ? left : gauss(a, m1, m, left, leftAbs, data);
            subdivided = true;
        } else if (data.depth < data.depthLimit) {
            data.depthLimit = kGaussTightDepth;
            data.budget *= 2;
            data.failX = a;
        } else {
            recordFailure(data, a);
        }
    }
    if (data.failed)
        return result;
    data.depth -= 1;
    data.pieces /= 2;
    if (!subdivided) {
        data.correctionSum += correction;
        data.errorSum += std::fabs(correction);
    }
    return result;
}

int NmFunc::quadra(double a, double b, double& result, double tol, double& error,
                   double& failX) const {
    if (!std::isfinite(a) || !std::isfinite(b) || !nmi::usableTol(tol)) {
        result = 0.0;
        failX = a;
        return 0;
    }
    ZuGaussData data;
    data.depth = 0;
    data.depthLimit = kGaussDepthLimit;
    data.evaluations = 0;
    data.budget = kGaussBudget;
    data.pieces = 1;
    data.tol = tol;
    data.errorSum = 0.0;
    data.lastError = 0.0;
    data.failX = a;
    data.length = b - a;
    data.correctionSum = 0.0;
    data.estimate = 0.0;
    data.lastCorrection = 0.0;
    data.failed = 0;
    data.magnitude = 0.0;
    const double I = gauss(a, 0.5 * (a + b), b, 0.0, 0.0, data);
    result = I + data.correctionSum;
    failX = data.failX;
    if (data.failed)
        return 0;
    error = std::fmax(data.errorSum, std::fabs(result) * kEps);
    return 1;
}
