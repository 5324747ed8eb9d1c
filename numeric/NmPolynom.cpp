#include "NmPolynom.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "numeric/NmFinite.h"
#include "numeric/NmSturm.h"

namespace {

const int kNewtonSteps = 66;
const double kRootNormalizeTol = 1e-12;
const double kQuadraticTol = 1e-12;
const double kNegligibleValue = 1e-36;
const double kFallbackValue = 1e-24;
// Two approximations closer than this, relative to their size, are taken for one root: Newton
// and polish reach a double root only to about the square root of the rounding error, so its
// approximations lie about 1e-8 apart, while simple roots come out to rounding.
const double kSameRoot = 1e-6;
// Steps of the safeguarded Newton inside an isolating interval: enough for bisection alone to
// narrow the widest interval of doubles down to neighbours.
const int kBracketSteps = 2200;

// Degrees come from sums and differences of other degrees; a negative one only says "no
// coefficients", so it saturates instead of overflowing.
int degreeOf(long long d) {
    return d < INT_MIN ? INT_MIN : static_cast<int>(d);
}

// Room for n coefficients, keeping the leading ones. Storage that cannot be shrunk is kept with
// the surplus cleared; false only when it would have to grow and cannot.
bool fitStorage(NmVector& c, int n) {
    if (n < 0)
        n = 0;
    if (c.dim() != n)
        c.resize(n);
    if (c.dim() == n)
        return true;
    if (c.dim() < n)
        return false;
    for (int k = n; k < c.dim(); ++k)
        c[k] = 0.0;
    return true;
}

bool opposite(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// P(a) and P(b) have opposite signs, b being the newer point: a root lies between them. Newton
// steps that stay strictly inside the bracket close in on it; a halving replaces a step that
// would leave the bracket and follows one that did not halve |P|, so rounding noise cannot stall
// it. The bracket keeps its sign change throughout; the point of smallest |P| is the answer.
// eval(x, v, s) gives the value and the slope at x.
template <class Eval> double finishInBracket(Eval eval, double a, double va, double b) {
    double x = b, v, s;
    eval(x, v, s);
    double best = x, bestValue = std::fabs(v);
    bool halve = false;
    for (int step = 0; step < kNewtonSteps; ++step) {
        const double lo = a < b ? a : b, hi = a < b ? b : a;
        double next = lo / 2 + hi / 2;
        bool newton = false;
        if (!halve && s != 0) {
            const double n = x - v / s;
            if (n > lo && n < hi) {
                next = n;
                newton = true;
            }
        }
        if (!(next > lo && next < hi) || next == x)
            break; // no double left between the ends, or Newton no longer moves
        double vn, sn;
        eval(next, vn, sn);
        halve = newton && !(std::fabs(vn) <= 0.5 * std::fabs(v));
        x = next;
        v = vn;
        s = sn;
        if (std::fabs(v) < bestValue) {
            best = x;
            bestValue = std::fabs(v);
        }
        if (v == 0 || std::fabs(v) < kNegligibleValue)
            break;
        if (opposite(v, va)) {
            b = x;
        } else {
            a = x;
            va = v;
        }
    }
    return best;
}

bool sameRoot(double a, double b) {
    const double scale = std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= kSameRoot * scale;
}

void sortAscending(NmVector& v, int count) {
    for (int i = 1; i < count; ++i) {
        const double x = v[i];
        int j = i;
        for (; j > 0 && v[j - 1] > x; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

// A bound of the rounding error of Horner's scheme for a polynomial of degree d, whose
// coefficients' magnitudes evaluate to `magnitude` at |t|: the degree times epsilon times that,
// with a safety factor.
double roundingBound(int d, double magnitude) {
    return 4.0 * (d + 1) * DBL_EPSILON * magnitude;
}

double hornerRounding(const NmPolynom& P, double t) {
    double magnitude = 0.0;
    const double at = std::fabs(t);
    for (int k = P.degree(); k >= 0; --k)
        magnitude = magnitude * at + std::fabs(P[k]);
    return roundingBound(P.degree(), magnitude);
}

// The zero of f in (lo, hi] when its values show a sign change there. A zero at lo (zeroAtLo, or
// a value 0 there) belongs to the interval below: f just above lo has the sign of the slope
// there. Newton steps that stay inside the shrinking bracket, halvings otherwise, until no double
// lies between its ends, which keep opposite signs: the answer is the end where |f| is smaller.
// Unlike the point of smallest |f| seen, it cannot settle on a multiple root in the interval that
// f touches without crossing. eval(t, v, s) gives the value and the slope of f at t.
template <class Eval>
bool zeroInInterval(Eval eval, double lo, double hi, bool zeroAtLo, double& x) {
    double va, vb, s, sa;
    eval(hi, vb, s);
    if (vb == 0) {
        x = hi;
        return true;
    }
    eval(lo, va, sa);
    if (va == 0 || zeroAtLo)
        va = sa;
    if (!opposite(va, vb))
        return false;
    double a = lo, b = hi, t = hi, v = vb;
    bool halve = false;
    for (int step = 0; step < kBracketSteps; ++step) {
        double next = a / 2 + b / 2;
        bool newton = false;
        if (!halve && s != 0) {
            const double n = t - v / s;
            if (n > a && n < b && n != t) {
                next = n;
                newton = true;
            }
        }
        if (!(next > a && next < b))
            break; // no double left between the ends
        double vn, sn;
        eval(next, vn, sn);
        if (vn == 0) {
            x = next;
            return true;
        }
        halve = newton && !(std::fabs(vn) <= 0.5 * std::fabs(v));
        t = next;
        v = vn;
        s = sn;
        if (opposite(vn, va)) {
            b = t;
            vb = vn;
        } else {
            a = t;
            va = vn;
        }
    }
    x = std::fabs(va) < std::fabs(vb) ? a : b;
    return true;
}

// How the root of an isolating interval was found.
enum class Isolated { kNone, kSignChange, kSquareFree };

// The root of D in (lo, hi], an interval that holds one distinct root by the count of D's Sturm
// chain. D is solved where it changes sign. A root of even multiplicity does not change D's
// sign; when the chain found D's multiple roots (squareFree set), its first element S is the
// square-free part of D, which has such a root as a simple one and approximates it. kNone when
// nothing changes sign: rounding made the chain take a multiple root for simple ones.
Isolated solveIsolated(const NmPolynom& D, const NmPolynom& S, bool squareFree, double lo,
                       double hi, double& x) {
    if (D.value(hi) == 0) {
        x = hi;
        return Isolated::kSignChange;
    }
    const bool zeroAtLo = D.value(lo) == 0;
    const auto valueOf = [](const NmPolynom* f) {
        return [f](double t, double& value, double& slope) { f->d1value(t, value, slope); };
    };
    if (zeroInInterval(valueOf(&D), lo, hi, zeroAtLo, x))
        return Isolated::kSignChange;
    if (squareFree && zeroInInterval(valueOf(&S), lo, hi, zeroAtLo, x))
        return Isolated::kSquareFree;
    return Isolated::kNone;
}

} // namespace

NmPolynom::NmPolynom() : mDegree(0), mCoeff(1, 1.0), mSturm(nullptr) {}

NmPolynom::NmPolynom(int d)
    : mDegree(d), mCoeff(d >= 0 && d < INT_MAX ? d + 1 : 0), mSturm(nullptr) {
    if (d >= 0 && mCoeff.dim() - 1 != d)
        mDegree = -1;
}

NmPolynom::NmPolynom(double v) : mDegree(0), mCoeff(1, v), mSturm(nullptr) {}

NmPolynom::NmPolynom(const NmVector& c) : mDegree(-1), mCoeff(c), mSturm(nullptr) {
    mDegree = mCoeff.dim() - 1;
}

NmPolynom::NmPolynom(const NmPolynom& p) : mDegree(p.mDegree), mCoeff(p.mCoeff), mSturm(nullptr) {
    if (mCoeff.dim() != p.mCoeff.dim())
        mDegree = -1;
}

NmPolynom::~NmPolynom() {
    releaseSturm();
}

double& NmPolynom::operator[](int k) {
    releaseSturm();
    return mCoeff[k];
}

bool NmPolynom::copyFrom(const NmPolynom& p) {
    const int n = p.mCoeff.dim();
    if (!fitStorage(mCoeff, n))
        return false;
    for (int k = 0; k < n; ++k)
        mCoeff[k] = p.mCoeff[k];
    mDegree = p.mDegree;
    return true;
}

NmPolynom& NmPolynom::operator=(const NmPolynom& p) {
    if (&p == this)
        return *this;
    if (copyFrom(p))
        releaseSturm();
    return *this;
}

NmPolynom& NmPolynom::operator=(double v) {
    releaseSturm();
    mCoeff.reset(1, v);
    mDegree = 0;
    return *this;
}

NmPolynom& NmPolynom::reset(int d) {
    if (d >= INT_MAX)
        return *this;
    const int n = d >= 0 ? d + 1 : 0;
    if (n > 4 && n != mCoeff.dim()) {
        // New heap storage holds zeros, as the vector's reset gives; it is taken before the old
        // coefficients are given up.
        if (!fitStorage(mCoeff, n))
            return *this;
        for (int k = 0; k < mCoeff.dim(); ++k)
            mCoeff[k] = 0.0;
    } else {
        mCoeff.reset(n);
    }
    releaseSturm();
    mDegree = d;
    return *this;
}

NmPolynom& NmPolynom::normalize(double tol) {
    if (!nmi::usableTol(tol))
        return *this;
    releaseSturm();
    if (mDegree < 0)
        return *this;
    int d = mDegree;
    while (d > 0 && !(std::fabs(mCoeff[d]) > tol))
        --d;
    mDegree = d;
    return *this;
}

NmPolynom& NmPolynom::reverse() {
    releaseSturm();
    for (int k = 0; 2 * k < mDegree; ++k) {
        const double t = mCoeff[k];
        mCoeff[k] = mCoeff[mDegree - k];
        mCoeff[mDegree - k] = t;
    }
    return *this;
}

double NmPolynom::value(double t) const {
    if (mDegree < 0)
        return 0.0;
    double v = mCoeff[mDegree];
    for (int k = mDegree - 1; k >= 0; --k)
        v = v * t + mCoeff[k];
    return v;
}

void NmPolynom::d1value(double t, double& v, double& dv) const {
    v = 0.0;
    dv = 0.0;
    if (mDegree < 0)
        return;
    v = mCoeff[mDegree];
    for (int k = mDegree - 1; k >= 0; --k) {
        dv = dv * t + v;
        v = v * t + mCoeff[k];
    }
}

void NmPolynom::d2value(double t, double* out) const {
    if (!out)
        return;
    double v = 0.0, dv = 0.0, w = 0.0;
    if (mDegree >= 0) {
        v = mCoeff[mDegree];
        for (int k = mDegree - 1; k >= 0; --k) {
            w = w * t + dv;
            dv = dv * t + v;
            v = v * t + mCoeff[k];
        }
    }
    out[0] = v;
    out[1] = dv;
    out[2] = 2.0 * w;
}

double NmPolynom::longValue(double t) const {
    double positive = 0.0, negative = 0.0, power = 1.0;
    for (int k = 0; k <= mDegree; ++k) {
        const double term = mCoeff[k] * power;
        if (term > 0)
            positive += term;
        else
            negative -= term;
        power *= t;
    }
    return positive - negative;
}

double NmPolynom::norm() const {
    double m = 0.0;
    for (int k = 0; k <= mDegree; ++k)
        if (std::fabs(mCoeff[k]) > m)
            m = std::fabs(mCoeff[k]);
    return m;
}

double NmPolynom::heightOf(int d) const {
    if (d <= 0)
        return 0.0;
    double m = 0.0;
    for (int k = 0; k < d; ++k)
        if (std::fabs(mCoeff[k]) > m)
            m = std::fabs(mCoeff[k]);
    return m / std::fabs(mCoeff[d]);
}

double NmPolynom::height() const {
    return heightOf(mDegree);
}

void NmPolynom::estimate(double a, double b, double& lo, double& hi) const {
    if (mDegree < 0) {
        lo = hi = 0.0;
        return;
    }
    const int d = mDegree;
    NmVector beta(d + 1);
    if (beta.dim() != d + 1) {
        // Without room for the Bernstein coefficients only the trivial bounds are known.
        lo = -HUGE_VAL;
        hi = HUGE_VAL;
        return;
    }
    // Taylor coefficients at a, P^(i)(a) / i!, by repeated synthetic division.
    for (int k = 0; k <= d; ++k)
        beta[k] = mCoeff[k];
    for (int i = 0; i < d; ++i)
        for (int k = d - 1; k >= i; --k)
            beta[k] += a * beta[k + 1];
    // s_i = P^(i)(a) w_i with w_0 = 1, w_(i+1) = w_i h / (d - i): the scaled Taylor coefficient
    // over binom(d, i).
    const double h = b - a;
    double scale = 1.0; // i! w_i
    for (int i = 1; i <= d; ++i) {
        scale = scale * i * h / (d - i + 1);
        beta[i] *= scale;
    }
    // beta_i = s_i + sum_(k<i) (-1)^(i-1-k) binom(i, k) beta_k, in place in increasing i.
    for (int i = 1; i <= d; ++i) {
        double sum = beta[i];
        double binom = 1.0;
        for (int k = 0; k < i; ++k) {
            const double term = binom * beta[k];
            sum += ((i - 1 - k) % 2 == 0) ? term : -term;
            binom = binom * (i - k) / (k + 1);
        }
        beta[i] = sum;
    }
    lo = hi = beta[0];
    for (int i = 1; i <= d; ++i) {
        if (beta[i] < lo)
            lo = beta[i];
        if (beta[i] > hi)
            hi = beta[i];
    }
}

bool NmPolynom::addInPlace(const NmPolynom& p, double sign) {
    const int d = mDegree > p.mDegree ? mDegree : p.mDegree;
    const int own = mDegree;
    if (d >= 0 && d + 1 > mCoeff.dim() && !fitStorage(mCoeff, d + 1))
        return false;
    // Entries above the own degree may be left over from normalize.
    for (int k = own < 0 ? 0 : own + 1; k <= d; ++k)
        mCoeff[k] = 0.0;
    for (int k = 0; k <= p.mDegree; ++k)
        mCoeff[k] += sign * p.mCoeff[k];
    mDegree = d;
    releaseSturm();
    return true;
}

NmPolynom NmPolynom::operator+(const NmPolynom& p) const {
    NmPolynom r(*this);
    if (r.mDegree != mDegree || !r.addInPlace(p, 1.0))
        return NmPolynom(-1);
    return r;
}

NmPolynom NmPolynom::operator-(const NmPolynom& p) const {
    NmPolynom r(*this);
    if (r.mDegree != mDegree || !r.addInPlace(p, -1.0))
        return NmPolynom(-1);
    return r;
}

NmPolynom& NmPolynom::operator+=(const NmPolynom& p) {
    addInPlace(p, 1.0);
    return *this;
}

NmPolynom& NmPolynom::operator-=(const NmPolynom& p) {
    addInPlace(p, -1.0);
    return *this;
}

NmPolynom NmPolynom::operator-() const {
    NmPolynom r(*this);
    return r.negate();
}

NmPolynom& NmPolynom::negate() {
    for (int k = 0; k <= mDegree; ++k)
        mCoeff[k] = -mCoeff[k];
    return *this;
}

NmPolynom& NmPolynom::operator*=(double s) {
    // A non-zero finite factor keeps every sign-variation count; any other ends the chain's
    // validity.
    if (!(s != 0.0 && std::isfinite(s)))
        releaseSturm();
    for (int k = 0; k <= mDegree; ++k)
        mCoeff[k] *= s;
    return *this;
}

NmPolynom& NmPolynom::operator/=(double s) {
    if (!(s != 0.0 && std::isfinite(s)))
        releaseSturm();
    for (int k = 0; k <= mDegree; ++k)
        mCoeff[k] /= s;
    return *this;
}

NmPolynom NmPolynom::operator/(double s) const {
    NmPolynom r(*this);
    return r /= s;
}

bool NmPolynom::multiplyInPlace(const NmPolynom& p) {
    const long long sum = static_cast<long long>(mDegree) + p.mDegree;
    if (sum >= INT_MAX)
        return false;
    const int d = degreeOf(sum);
    NmVector c(d >= 0 ? d + 1 : 0);
    if (d >= 0 && c.dim() != d + 1)
        return false;
    for (int i = 0; i <= mDegree; ++i)
        for (int j = 0; j <= p.mDegree; ++j)
            c[i + j] += mCoeff[i] * p.mCoeff[j];
    if (!fitStorage(mCoeff, c.dim()))
        return false;
    for (int k = 0; k < c.dim(); ++k)
        mCoeff[k] = c[k];
    mDegree = d;
    releaseSturm();
    return true;
}

NmPolynom NmPolynom::operator*(const NmPolynom& p) const {
    NmPolynom r(*this);
    if (r.mDegree != mDegree || !r.multiplyInPlace(p))
        return NmPolynom(-1);
    return r;
}

NmPolynom& NmPolynom::operator*=(const NmPolynom& p) {
    multiplyInPlace(p);
    return *this;
}

NmPolynom NmPolynom::derivative() const {
    if (mDegree <= 0)
        return NmPolynom(0.0);
    NmPolynom r(mDegree - 1);
    if (r.mDegree != mDegree - 1)
        return r;
    for (int k = 0; k < mDegree; ++k)
        r.mCoeff[k] = (k + 1) * mCoeff[k + 1];
    return r;
}

double NmPolynom::derivativeValue(double x) const {
    // Horner on the coefficients (k + 1) c[k + 1] of the derivative, without building it.
    if (mDegree <= 0)
        return 0.0;
    double s = mDegree * mCoeff[mDegree];
    for (int k = mDegree - 1; k >= 1; --k)
        s = s * x + k * mCoeff[k];
    return s;
}

NmPolynom NmPolynom::euclid(double x, double& r) const {
    if (mDegree < 0) {
        r = 0.0;
        return NmPolynom(degreeOf(static_cast<long long>(mDegree) - 1));
    }
    NmPolynom q(mDegree - 1);
    const bool keep = q.mDegree == mDegree - 1;
    r = mCoeff[mDegree];
    for (int k = mDegree; k >= 1; --k) {
        if (keep)
            q.mCoeff[k - 1] = r;
        r = r * x + mCoeff[k - 1];
    }
    return q;
}

void NmPolynom::deflateInPlace(double x) {
    releaseSturm();
    double r = mCoeff[mDegree];
    for (int k = mDegree; k >= 1; --k) {
        const double c = mCoeff[k - 1];
        mCoeff[k - 1] = r;
        r = r * x + c;
    }
    mCoeff[mDegree] = 0.0;
    --mDegree;
}

bool NmPolynom::divide(const NmPolynom& D, NmPolynom& Q, NmPolynom& R) const {
    const int e = D.mDegree;
    if (e < 0) {
        // No divisor coefficients at all: nothing divides, everything remains.
        Q = NmPolynom(-1);
        return Q.mDegree == -1 && R.copyFrom(*this);
    }
    const int d = mDegree;
    if (d < e) {
        // The quotient vanishes and P itself is the remainder, given the remainder's degree
        // e - 1 with zeros above P's own coefficients.
        NmPolynom rem(e - 1);
        if (rem.mDegree != e - 1)
            return false;
        for (int k = 0; k <= d; ++k)
            rem.mCoeff[k] = mCoeff[k];
        Q = NmPolynom(degreeOf(static_cast<long long>(d) - e));
        return R.copyFrom(rem);
    }
    NmPolynom quo(d - e);
    NmPolynom rem(*this);
    if (quo.mDegree != d - e || rem.mDegree != d)
        return false;
    const double lead = D.mCoeff[e];
    for (int i = d - e; i >= 0; --i) {
        const double q = rem.mCoeff[i + e] / lead;
        quo.mCoeff[i] = q;
        for (int k = 0; k < e; ++k)
            rem.mCoeff[i + k] -= D.mCoeff[k] * q;
    }
    for (int k = e; k < rem.mCoeff.dim(); ++k)
        rem.mCoeff[k] = 0.0;
    rem.mDegree = e - 1;
    if (!Q.copyFrom(quo))
        return false;
    if (!R.copyFrom(rem))
        return false;
    return true;
}

NmPolynom NmPolynom::euclid(const NmPolynom& D, NmPolynom& R) const {
    NmPolynom Q(-1), rem(-1);
    if (!divide(D, Q, rem))
        return NmPolynom(-1);
    // R may be this polynomial or the divisor: it is written last.
    if (!R.copyFrom(rem))
        return NmPolynom(-1);
    R.releaseSturm();
    return Q;
}

NmPolynom NmPolynom::operator/(const NmPolynom& p) const {
    NmPolynom Q(-1), R(-1);
    if (!divide(p, Q, R))
        return NmPolynom(-1);
    return Q;
}

NmPolynom& NmPolynom::operator/=(const NmPolynom& p) {
    NmPolynom Q(-1), R(-1);
    if (divide(p, Q, R) && copyFrom(Q))
        releaseSturm();
    return *this;
}

int NmPolynom::root(double& x) const {
    // Newton from an infinite start, or one that runs off to infinity, "converges" only in the
    // sense that x no longer moves: that is no root.
    if (!std::isfinite(x))
        return 0;
    enum { kPlain, kAccelerated, kFallback } mode = kPlain;
    double xp = x + 1.0, vp = 0.0, sp = 0.0, mp = 4.0 * std::fabs(x), q = 1.0;
    for (int step = 0; step < kNewtonSteps; ++step) {
        double v, s;
        d1value(x, v, s);
        if (x == xp || std::fabs(v) < kNegligibleValue)
            return std::isfinite(x) ? 1 : 0;
        // Equal values at two points are the rounding plateau of a root only at the rounding
        // level of the evaluation. Above it Newton is hopping across a minimum of |P| that does
        // not reach zero (t^2 + t + 1 from -2 visits -1 and 0, both of value 1): no root there.
        if (v == vp)
            return std::isfinite(x) && std::fabs(v) <= hornerRounding(*this, x) ? 1 : 0;
        if (opposite(v, vp)) {
            // The plain step crossed a root. After an accelerated jump over an even number of
            // roots that step can start far from any root, so the crossing point may be no root
            // at all, and deflation by it loses real ones: the root is finished inside the
            // bracket instead.
            if (mode == kFallback) {
                x = finishInBracket(
                    [this](double t, double& value, double& slope) { d1value(t, value, slope); },
                    xp, vp, x);
                return std::isfinite(x) ? 1 : 0;
            }
            x = xp;
            v = vp;
            s = sp;
            mode = kFallback;
        }
        if (opposite(s, sp)) {
            if (mode == kFallback)
                return std::fabs(v) < kFallbackValue && std::isfinite(x) ? 1 : 0;
            x = xp;
            v = vp;
            s = sp;
            mode = kFallback;
        }
        if (s == 0)
            return 0;
        const double m = -v / s;
        xp = x;
        vp = v;
        sp = s;
        if (m == 0)
            return std::isfinite(x) ? 1 : 0;
        double move = m;
        if (mode == kPlain) {
            // The ratio of successive steps estimates the multiplicity 1 / r of the root.
            const double r = 1.0 - std::fabs(m / mp);
            if (r != 0 && 1.0 / r > 1.5) {
                q = 0.9 / r;
                mode = kAccelerated;
                move = q * m;
            }
        } else if (mode == kAccelerated) {
            move = q * m;
        }
        x = xp + move;
        mp = m;
    }
    return 0;
}

int NmPolynom::polish(double& x) const {
    if (!std::isfinite(x))
        return 0;
    double xp = x + 1.0, vp = 0.0, sp = 0.0;
    for (int step = 0; step < kNewtonSteps; ++step) {
        const double v = longValue(x);
        const double s = derivativeValue(x);
        if (opposite(v, vp)) {
            // As in root(x): the step that crossed the root may have jumped far past it (from
            // a slope that rounding makes tiny, near a multiple root), so the root is finished
            // inside the bracket rather than taken where the step landed.
            x = finishInBracket(
                [this](double t, double& value, double& slope) {
                    value = longValue(t);
                    slope = derivativeValue(t);
                },
                xp, vp, x);
            return std::isfinite(x) ? 1 : 0;
        }
        if (std::fabs(v) < kNegligibleValue || x == xp || opposite(s, sp))
            return std::isfinite(x) ? 1 : 0;
        if (s == 0)
            return 0;
        vp = v;
        sp = s;
        xp = x;
        x = x - v / s;
    }
    return 0;
}

int NmPolynom::root(double& x, double& y) const {
    if (mDegree <= 0)
        return 0;
    const double h = height();
    x = -(h + 1.0);
    y = h + 1.0;
    int found = root(x) ? 1 : 0;
    if (mDegree >= 2 && root(y))
        found |= 2;
    return found;
}

void NmPolynom::root(NmVector& roots) const {
    if (realRoots(roots) < 0)
        roots.reset(0);
}

int NmPolynom::realRoots(NmVector& roots) const {
    // Newton on non-finite coefficients can only produce non-finite "roots".
    for (int k = 0; k <= mDegree; ++k)
        if (!std::isfinite(mCoeff[k])) {
            roots.reset(0);
            return 0;
        }
    NmPolynom Q(*this);
    if (Q.mDegree != mDegree) {
        roots.reset(0);
        return -1;
    }
    Q.normalize(kRootNormalizeTol);
    if (Q.mDegree <= 0) {
        roots.reset(0);
        return 0;
    }
    if (Q.mDegree == 1) {
        roots.reset(1);
        roots[0] = -Q.mCoeff[0] / Q.mCoeff[1];
        return 1;
    }
    if (mDegree == 2) {
        const double h = mCoeff[1] * 0.5 / mCoeff[2];
        const double f = mCoeff[0] / mCoeff[2];
        const double l = h * h - f;
        if (l < -kQuadraticTol) {
            roots.reset(0);
            return 0;
        }
        if (l < kQuadraticTol) {
            roots.reset(1);
            roots[0] = -h;
            return 1;
        }
        // Each root from the form that does not cancel, in ascending order.
        const double o = std::sqrt(l);
        roots.reset(2);
        if (h > 0) {
            roots[0] = -o - h;
            roots[1] = -f / (o + h);
        } else {
            roots[0] = f / (o - h);
            roots[1] = o - h;
        }
        return 2;
    }
    const int n = Q.mDegree;
    roots.reset(n);
    if (roots.dim() != n)
        return -1;
    int count = 0;
    while (Q.mDegree > 0 && count < n) {
        const double h = Q.height();
        bool found = false;
        for (int side = 0; side < 2 && Q.mDegree > 0; ++side) {
            if (side == 1 && Q.mDegree == 1)
                break;
            double x = side == 0 ? -(h + 1.0) : h + 1.0;
            if (!Q.root(x))
                continue;
            found = true;
            roots[count++] = x;
            Q.deflateInPlace(x);
        }
        if (!found)
            break;
    }
    // Polished roots move to the front; one whose polish fails is no answer.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        double x = roots[i];
        if (polish(x))
            roots[kept++] = x;
    }
    const bool allPolished = kept == count;
    // Near a multiple root the slope is rounding noise, and Newton and the polish stop well
    // short of it: a value at which P does not vanish to rounding, or one of several found for
    // one root, is moved to the simple root of P' beside it.
    bool distinct = allPolished;
    NmPolynom slope(-1);
    for (int i = 0; i < kept; ++i) {
        const double x = roots[i];
        const double near = kSameRoot * (std::fabs(x) > 1.0 ? std::fabs(x) : 1.0);
        bool twin = false;
        for (int j = 0; j < kept && !twin; ++j)
            twin = j != i && std::fabs(roots[j] - x) <= near;
        if (!twin && vanishes(x))
            continue;
        distinct = false;
        if (slope.mDegree < 0) {
            slope = derivative();
            if (slope.mDegree != mDegree - 1)
                return -1;
        }
        double y = x;
        if (toMultipleRoot(slope, y))
            roots[i] = y;
    }
    // Distinct roots are all of them when there are n, or as many as P has distinct real roots
    // by a count that rounding cannot have changed (a polynomial with complex roots). Complex
    // roots come in pairs, so with n - count odd a real root is still missing.
    if (distinct && count == n)
        return count;
    if (distinct && (n - count) % 2 == 0 && certainRootCount(*this, n) == count) {
        roots.resize(count);
        return roots.dim() == count ? count : -1;
    }
    const int found = addMultipleRoots(roots, kept);
    if (found < 0)
        return -1;
    return completeRoots(roots, found, allPolished);
}

bool NmPolynom::vanishes(double x) const {
    if (mDegree < 0)
        return true;
    double v = mCoeff[mDegree], magnitude = std::fabs(v);
    const double at = std::fabs(x);
    for (int k = mDegree - 1; k >= 0; --k) {
        v = v * x + mCoeff[k];
        magnitude = magnitude * at + std::fabs(mCoeff[k]);
    }
    // An evaluation that overflowed tells nothing: infinity is no root.
    return std::fabs(v) <= roundingBound(mDegree, magnitude) && magnitude <= DBL_MAX;
}

bool NmPolynom::toMultipleRoot(const NmPolynom& slope, double& x) const {
    double y = x;
    if (!slope.polish(y) || !vanishes(y))
        return false;
    x = y;
    return true;
}

bool NmPolynom::blursInto(const NmPolynom& slope, double x, double root) const {
    // Within rounding of a multiple root, P is known only to the rounding bound, and its slope
    // is about P'' times the distance: a value there lies within a few times bound / |P'| of the
    // root. A simple root nearby lies much farther away than its own uncertainty.
    return sameRoot(x, root) ||
           std::fabs(x - root) * std::fabs(slope.value(x)) <= 4 * hornerRounding(*this, x);
}

int NmPolynom::addMultipleRoots(NmVector& roots, int count) const {
    // A multiple root is a root of P' at which P vanishes.
    const NmPolynom slope = derivative();
    NmVector critical;
    if (slope.mDegree != mDegree - 1 || slope.realRoots(critical) < 0)
        return -1;
    roots.resize(count + critical.dim());
    if (roots.dim() != count + critical.dim())
        return -1;
    for (int i = 0; i < critical.dim(); ++i) {
        const double x = critical[i];
        if (!vanishes(x))
            continue;
        bool known = false;
        for (int j = 0; j < count && !known; ++j)
            known = sameRoot(roots[j], x);
        if (!known)
            roots[count++] = x;
    }
    return count;
}

int NmPolynom::completeRoots(NmVector& roots, int count, bool allPolished) const {
    const NmPolynom slope = derivative();
    NmVector found(count), order(count);
    if (slope.mDegree != mDegree - 1 || found.dim() != count || order.dim() != count)
        return -1;
    for (int i = 0; i < count; ++i)
        found[i] = roots[i];
    sortAscending(found, count);
    // The distinct roots among those found, each with its multiplicity: a root beside which P'
    // has a root where P vanishes too is a multiple root, placed there. A value at which P does
    // not vanish is no root.
    int distinct = 0;
    bool allRoots = true;
    NmIntVec multiplicity(count);
    if (multiplicity.n != count)
        return -1;
    int* const times = multiplicity.entries;
    for (int i = 0; i < count; ++i) {
        double r = found[i], beside = r;
        int m = 1;
        if (toMultipleRoot(slope, beside) && blursInto(slope, r, beside)) {
            r = beside;
            m = 2;
        } else if (!vanishes(r)) {
            allRoots = false;
            continue;
        }
        if (distinct > 0 && sameRoot(found[distinct - 1], r)) {
            if (m > times[distinct - 1]) {
                found[distinct - 1] = r;
                times[distinct - 1] = m;
            }
            continue;
        }
        found[distinct] = r;
        times[distinct] = m;
        ++distinct;
    }

    // What remains once they are divided out holds the roots not found, and a Sturm chain of
    // its own, free of the multiple roots found, counts and isolates them. Roots of smaller
    // magnitude go first, which keeps the division stable.
    NmPolynom rest(*this);
    if (rest.mDegree != mDegree)
        return -1;
    rest.normalize(kRootNormalizeTol);
    for (int i = 0; i < distinct; ++i)
        order[i] = found[i];
    for (int i = 1; i < distinct; ++i) {
        const double x = order[i];
        const int mx = times[i];
        int j = i;
        for (; j > 0 && std::fabs(order[j - 1]) > std::fabs(x); --j) {
            order[j] = order[j - 1];
            times[j] = times[j - 1];
        }
        order[j] = x;
        times[j] = mx;
    }
    for (int i = 0; i < distinct; ++i) {
        for (int k = 0; k < times[i] && rest.mDegree > 0; ++k) {
            double remainder;
            const NmPolynom q = rest.euclid(order[i], remainder);
            if (q.mDegree != rest.mDegree - 1 || !rest.copyFrom(q))
                return -1;
        }
    }
    NmVector lo, hi;
    const int missing = rest.mDegree > 0 ? rest.isolate(lo, hi, kSturmCountTol) : 0;
    if (missing < 0 || (missing == 0 && allRoots && allPolished)) {
        // Nothing is missing, or the chain cannot tell: the answer is what Newton and deflation
        // found, none when a polish failed, otherwise in the order found.
        const int answer = allPolished ? count : 0;
        roots.resize(answer);
        return roots.dim() == answer ? answer : -1;
    }

    NmVector all(distinct + missing);
    if (all.dim() != distinct + missing)
        return -1;
    for (int i = 0; i < distinct; ++i)
        all[i] = found[i];
    int total = distinct;
    const NmPolynom* squareFree = rest.mSturm ? rest.mSturm->polynomial : nullptr;
    const bool reduced = squareFree && squareFree->mDegree < rest.mDegree;
    for (int i = 0; i < missing; ++i) {
        double x;
        const Isolated how =
            solveIsolated(rest, squareFree ? *squareFree : rest, reduced, lo[i], hi[i], x);
        if (how == Isolated::kNone)
            continue;
        // The remainder only locates the root; P itself places it. A multiple root that the
        // remainder still holds is a simple root of its square-free part, and of P'.
        double y = x;
        if (how == Isolated::kSignChange ? polish(y) && sameRoot(x, y) : toMultipleRoot(slope, y))
            x = y;
        if (!vanishes(x))
            continue;
        bool known = false;
        for (int j = 0; j < total && !known; ++j)
            known = sameRoot(all[j], x);
        if (!known)
            all[total++] = x;
    }
    sortAscending(all, total);
    roots.reset(total);
    if (roots.dim() != total)
        return -1;
    for (int i = 0; i < total; ++i)
        roots[i] = all[i];
    return total;
}
