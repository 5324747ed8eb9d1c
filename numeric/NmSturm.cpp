#include "numeric/NmSturm.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "ZuContext.h"

namespace {

const double kUnreliableDigits = 15.0;
// Bisections of one interval: halving the widest double interval down to neighbouring doubles
// takes about 2100 steps, retry points shrink it more slowly.
const int kMaxSplitSteps = 8192;
// Retry points tried in a row when counts at a split point are unreliable.
const int kMaxRetries = 64;

int signOf(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

NmSturmNode* newNode(const NmPolynom& element) {
    void* nodeBlock = ZuContext::gAllocMem(sizeof(NmSturmNode));
    if (!nodeBlock)
        return nullptr;
    void* polyBlock = ZuContext::gAllocMem(sizeof(NmPolynom));
    if (!polyBlock) {
        ZuContext::gFreeMem(nodeBlock);
        return nullptr;
    }
    NmPolynom* copy = new (polyBlock) NmPolynom(element);
    if (copy->degree() != element.degree()) {
        copy->~NmPolynom();
        ZuContext::gFreeMem(polyBlock);
        ZuContext::gFreeMem(nodeBlock);
        return nullptr;
    }
    NmSturmNode* node = new (nodeBlock) NmSturmNode;
    node->polynomial = copy;
    node->next = nullptr;
    return node;
}

// A coefficient is certain when it exceeds its error bound this many times over: the bounds are
// of first order, and the margin covers what they leave out.
const double kCertainMargin = 16.0;
// Elements whose leading coefficient lies outside [1 / kRescaleAbove, kRescaleAbove] are
// brought back to about 1, so that the chain neither overflows nor underflows.
const double kRescaleAbove = 0x1p200;

// The element c[0 .. d] and its error bounds e[0 .. d] multiplied by a power of two when the
// size of c[d] asks for it: exact, and it keeps every sign of the chain. False when c[d] or
// e[d] is not a finite number, or c[d] is 0. A number that is not finite elsewhere reaches a
// leading coefficient or its bound further down the chain.
inline bool rescale(double* c, double* e, int d) {
    const double lead = std::fabs(c[d]);
    if (lead <= kRescaleAbove && lead >= 1.0 / kRescaleAbove && e[d] <= DBL_MAX)
        return true;
    if (!(lead <= DBL_MAX) || !(e[d] <= DBL_MAX) || !(lead > 0.0))
        return false;
    int exponent;
    std::frexp(lead, &exponent);
    const double scale = std::ldexp(1.0, -exponent);
    for (int k = 0; k <= d; ++k) {
        c[k] *= scale;
        e[k] *= scale;
    }
    return true;
}

// a[0 .. da] becomes its remainder by b[0 .. db] in a[0 .. db - 1] (da >= db >= 1, b[db] not 0),
// with the error bounds ea of a and eb of b carried to first order into ea[0 .. db - 1].
// size[k] is |b[k]| and spread[k] is eb[k] + 2 u |b[k]|: each step a[i + k] -= b[k] q errs by
// |q| eb[k] + |b[k]| dq from its operands and by at most 2 u (|a[i + k]| + |b[k] q|) in rounding.
void remainderInPlace(double* __restrict a, double* __restrict ea, int da,
                      const double* __restrict b, const double* __restrict eb, int db) {
    const double u = DBL_EPSILON / 2;
    double size[kCertainCountDegree + 1], spread[kCertainCountDegree + 1];
    for (int k = 0; k < db; ++k) {
        size[k] = std::fabs(b[k]);
        spread[k] = eb[k] + 2 * u * size[k];
    }
    const double lead = b[db], leadError = eb[db], leadSize = std::fabs(lead);
    for (int i = da - db; i >= 0; --i) {
        const double q = a[i + db] / lead, qSize = std::fabs(q);
        const double qError = (ea[i + db] + qSize * leadError) / leadSize + u * qSize;
        for (int k = 0; k < db; ++k) {
            ea[i + k] += qSize * spread[k] + size[k] * qError + 2 * u * std::fabs(a[i + k]);
            a[i + k] -= b[k] * q;
        }
    }
}

double midpoint(double a, double b) {
    const double m = (a + b) / 2;
    return std::isfinite(m) ? m : a / 2 + b / 2;
}

} // namespace

double agreeingDigits(double a, double b) {
    const double x = std::fabs(a), y = std::fabs(b);
    const double M = x > y ? x : y;
    const double m = x > y ? y : x;
    const double E = M == 0 ? -16.0 : std::floor(std::log10(M));
    const double diff = M - m;
    if (diff == 0)
        return E + 16.0;
    return E - std::floor(std::log10(diff));
}

int certainRootCount(const NmPolynom& p, int d) {
    if (d < 1 || d > kCertainCountDegree || !(p[d] != 0.0))
        return -1;
    const double u = DBL_EPSILON / 2;
    // Two elements, each coefficient with a bound of its error: A of degree da above B of
    // degree db. The remainder of A by B is formed in A's room and becomes the element after B
    // with A's sign flipped: an element is its stored coefficients times its sign (sa, sb), and
    // the remainder of s A by t B is s times that of A by B.
    double room[2][2][kCertainCountDegree + 1];
    double *a = room[0][0], *ea = room[0][1], *b = room[1][0], *eb = room[1][1];
    int da = d, db = d - 1, sa = 1, sb = 1;
    for (int k = 0; k <= d; ++k) {
        a[k] = p[k];
        ea[k] = 0.0;
    }
    for (int k = 0; k < d; ++k) {
        b[k] = (k + 1) * p[k + 1];
        eb[k] = u * std::fabs(b[k]);
    }
    if (!rescale(a, ea, da) || !rescale(b, eb, db))
        return -1;
    // Signs at +inf are those of the leading coefficients, at -inf those times (-1)^degree.
    int plus = a[da] > 0 ? 1 : -1, minus = da % 2 ? -plus : plus;
    int atPlus = 0, atMinus = 0;
    const auto append = [&](double lead, int degree) {
        const int s = lead > 0 ? 1 : -1, m = degree % 2 ? -s : s;
        atPlus += s != plus;
        atMinus += m != minus;
        plus = s;
        minus = m;
    };
    append(b[db], db);
    while (db > 0) {
        remainderInPlace(a, ea, da, b, eb, db);
        // The remainder's degree: coefficients that are exactly 0 with no error (the zeros of an
        // even or odd polynomial stay so) are dropped; any other must be certain.
        int dr = db - 1;
        while (dr >= 0 && a[dr] == 0.0 && ea[dr] == 0.0)
            --dr;
        if (dr < 0)
            return -1; // B divides A: P has a multiple root
        if (!(std::fabs(a[dr]) > kCertainMargin * ea[dr]) || !rescale(a, ea, dr))
            return -1;
        double* const c = a;
        double* const ec = ea;
        const int sc = -sa;
        a = b;
        ea = eb;
        da = db;
        sa = sb;
        b = c;
        eb = ec;
        db = dr;
        sb = sc;
        append(sb * b[db], db);
    }
    return atMinus - atPlus;
}

void NmPolynom::releaseSturm() {
    NmSturmNode* node = mSturm;
    mSturm = nullptr;
    while (node) {
        NmSturmNode* next = node->next;
        if (node->polynomial) {
            node->polynomial->~NmPolynom();
            ZuContext::gFreeMem(node->polynomial);
        }
        node->~NmSturmNode();
        ZuContext::gFreeMem(node);
        node = next;
    }
}

int NmPolynom::effectiveDegree() const {
    int d = mDegree;
    while (d >= 0 && mCoeff[d] == 0.0)
        --d;
    return d;
}

NmPolynom NmPolynom::sturm(double tol) {
    releaseSturm();
    // Exactly zero leading coefficients are the same polynomial of lower degree; kept, they
    // would make the derivative's leading coefficient 0 and every division by it infinite.
    const int d = effectiveDegree();
    if (d < 1)
        return NmPolynom(*this);
    NmPolynom p0(*this);
    if (p0.mDegree != mDegree)
        return NmPolynom(-1);
    p0.mDegree = d;
    NmPolynom p1 = p0.derivative();
    if (p1.mDegree != d - 1)
        return NmPolynom(-1);
    NmSturmNode* head = newNode(p0);
    NmSturmNode* tail = head ? newNode(p1) : nullptr;
    if (!tail) {
        mSturm = head;
        releaseSturm();
        return NmPolynom(-1);
    }
    head->next = tail;
    mSturm = head;

    NmPolynom G(1.0);
    NmSturmNode* prev = head;
    int count = 2;
    bool failed = false;
    while (count < d + 1) {
        NmPolynom Q(-1), R(-1);
        if (!prev->polynomial->divide(*tail->polynomial, Q, R) || !G.copyFrom(R)) {
            failed = true;
            break;
        }
        G.negate();
        bool vanished = true;
        for (int k = 0; k <= G.mDegree; ++k)
            if (!(std::fabs(G.mCoeff[k]) < tol)) {
                vanished = false;
                break;
            }
        if (vanished) {
            // The chain ended on gcd(P, P'). Dividing every element by it gives the chain of
            // the square-free part, whose sign changes count a multiple root once.
            if (!G.copyFrom(*tail->polynomial)) {
                failed = true;
                break;
            }
            if (G.mCoeff[G.mDegree] == 0.0)
                break;
            for (NmSturmNode* node = mSturm; node && !failed; node = node->next) {
                NmPolynom q(-1), r(-1);
                failed = !node->polynomial->divide(G, q, r) || !node->polynomial->copyFrom(q);
            }
            break;
        }
        G.normalize(tol);
        NmSturmNode* node = newNode(G);
        if (!node) {
            failed = true;
            break;
        }
        tail->next = node;
        prev = tail;
        tail = node;
        ++count;
    }
    if (failed) {
        releaseSturm();
        return NmPolynom(-1);
    }
    return G;
}

int NmPolynom::prepareSturm(double tol) {
    const int d = effectiveDegree();
    if (d < 1)
        return 0;
    for (int k = 0; k <= d; ++k)
        if (!std::isfinite(mCoeff[k]))
            return -1;
    if (!mSturm)
        sturm(tol);
    return mSturm ? 1 : -1;
}

double NmPolynom::degradation(double x) const {
    double a = 0.0, result = 0.0;
    for (int k = mDegree; k >= 0; --k) {
        a = a * x;
        if (signOf(a) != signOf(mCoeff[k])) {
            const double digits = agreeingDigits(a, mCoeff[k]);
            if (digits > result)
                result = digits;
        }
        a = a + mCoeff[k];
    }
    return result;
}

int NmPolynom::sturmCount(double x, double tol) const {
    int variations = 0, reference = 0;
    bool checked = false;
    for (NmSturmNode* node = mSturm; node; node = node->next) {
        const double v = node->polynomial->value(x);
        if (std::isnan(v))
            return -1;
        // An exact zero has no sign, whatever the tolerance.
        if (std::fabs(v) < tol || v == 0) {
            // A negligible value is left out only when it is not the noise of a cancelling
            // evaluation.
            if (!checked) {
                checked = true;
                double lost = 0.0;
                for (NmSturmNode* n = mSturm; n; n = n->next) {
                    const double g = n->polynomial->degradation(x);
                    if (g > lost)
                        lost = g;
                }
                if (lost >= kUnreliableDigits)
                    return -1;
            }
            continue;
        }
        const int s = v > 0 ? 1 : -1;
        if (reference != 0 && s != reference)
            ++variations;
        reference = s;
    }
    return variations;
}

int NmPolynom::rootCount(int k, double x) {
    const int state = prepareSturm(kSturmCountTol);
    if (state <= 0)
        return state;
    int atMinus = 0, atPlus = 0;
    int prevMinus = 0, prevPlus = 0;
    bool first = true;
    for (NmSturmNode* node = mSturm; node; node = node->next) {
        const NmPolynom& e = *node->polynomial;
        const int plus = e.mDegree >= 0 ? signOf(e.mCoeff[e.mDegree]) : 0;
        const int minus = (e.mDegree % 2 == 0) ? plus : -plus;
        if (!first) {
            atPlus += plus != prevPlus;
            atMinus += minus != prevMinus;
        }
        first = false;
        prevPlus = plus;
        prevMinus = minus;
    }
    if (k == 0)
        return atMinus - atPlus;
    const int atX = sturmCount(x, kSturmCountTol);
    if (atX < 0)
        return -1;
    return k > 0 ? atX - atPlus : atMinus - atX;
}

int NmPolynom::rootCount(double a, double b, double tol) {
    const int state = prepareSturm(tol);
    if (state <= 0)
        return state;
    if (std::isnan(a) || std::isnan(b))
        return -1;
    if (!(a < b))
        return 0;
    const int va = sturmCount(a, tol);
    const int vb = sturmCount(b, tol);
    if (va < 0 || vb < 0)
        return -1;
    return va - vb;
}

void NmPolynom::dichotomy(double a, double b, int k, int& next, NmVector& lo, NmVector& hi,
                          double tol) {
    const double w = std::sqrt(0.5);
    while (k > 1) {
        double f = 0.0, m = a;
        int j = -1;
        bool split = false;
        for (int step = 0; step < kMaxSplitSteps; ++step) {
            m = midpoint(a, b);
            if (!(a < m && m < b))
                break; // no double lies between: the roots cannot be told apart
            if (!mSturm)
                sturm(tol);
            const int ca = sturmCount(a, tol), cm = sturmCount(m, tol);
            j = ca < 0 || cm < 0 ? -1 : ca - cm;
            // More roots than the interval holds is as unreliable as a failed count.
            for (int retry = 0; (j < 0 || j > k) && retry < kMaxRetries; ++retry) {
                f += w;
                if (f > 1)
                    f -= 1;
                m = (1 - f) * a + f * b;
                j = a < m && m < b ? rootCount(a, m, tol) : -1;
            }
            if (j < 0 || j > k)
                break;
            if (j == 0) {
                a = m;
            } else if (j == k) {
                b = m;
            } else {
                split = true;
                break;
            }
        }
        if (!split) {
            // The k roots stay together: each of them lies in (a, b].
            for (; k > 0 && next < lo.dim() && next < hi.dim(); --k, ++next) {
                lo[next] = a;
                hi[next] = b;
            }
            return;
        }
        dichotomy(a, m, j, next, lo, hi, tol);
        a = m;
        k -= j;
    }
    if (k == 1 && next < lo.dim() && next < hi.dim()) {
        lo[next] = a;
        hi[next] = b;
        ++next;
    }
}

int NmPolynom::isolate(NmVector& lo, NmVector& hi, double tol) {
    const int state = prepareSturm(tol);
    const int m = state > 0 ? rootCount(0, 0.0) : 0;
    if (state < 0 || m < 0) {
        lo.reset(0);
        hi.reset(0);
        return -1;
    }
    lo.reset(m);
    hi.reset(m);
    if (lo.dim() != m || hi.dim() != m) {
        lo.reset(0);
        hi.reset(0);
        return -1;
    }
    if (m == 0)
        return 0;
    const int d = effectiveDegree();
    const double h = heightOf(d);
    if (!std::isfinite(h)) {
        // Coefficients too far apart in magnitude for a root bound in doubles.
        lo.reset(0);
        hi.reset(0);
        return -1;
    }
    int next = 0;
    dichotomy(-(h + 1), h + 1, m, next, lo, hi, d * tol);
    return m;
}

int NmPolynom::bracket(NmVector& lo, NmVector& hi, double tol) {
    const int m = isolate(lo, hi, tol);
    if (m > 0)
        releaseSturm();
    return m;
}
