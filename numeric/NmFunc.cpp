#include "NmFunc.h"

#include <cmath>
#include <limits>
#include <utility>

#include "numeric/NmFuncConst.h"

NmFunc::NmFunc() : mLo(0.0), mHi(0.0), mHandle(nullptr), mF(nullptr) {}

NmFunc::NmFunc(void* handle, Computer f) : mLo(0.0), mHi(0.0), mHandle(handle), mF(f) {}

NmFunc::NmFunc(void* handle, Computer f, double a, double b)
    : mLo(a <= b ? a : b), mHi(a <= b ? b : a), mHandle(handle), mF(f) {}

NmFunc::NmFunc(const NmFunc& other)
    : ZuAllocated(), mLo(other.mLo), mHi(other.mHi), mHandle(other.mHandle), mF(other.mF) {}

NmFunc& NmFunc::operator=(const NmFunc& other) {
    mLo = other.mLo;
    mHi = other.mHi;
    mHandle = other.mHandle;
    mF = other.mF;
    return *this;
}

NmFunc::~NmFunc() {}

void NmFunc::bracket(double& lo, double& hi) const {
    lo = mLo;
    hi = mHi;
}

NmFunc& NmFunc::setBracket(double lo, double hi) {
    mLo = lo;
    mHi = hi;
    return *this;
}

NmFunc& NmFunc::setHandle(void* handle) {
    mHandle = handle;
    return *this;
}

NmFunc& NmFunc::setComputer(Computer f) {
    mF = f;
    return *this;
}

double NmFunc::compute(double t) const {
    if (!mF)
        return std::numeric_limits<double>::quiet_NaN();
    return mF(mHandle, t);
}

// Weighted bisection: each trial sits nearer the end with the smaller |f| (golden weights).
// Once the bracket no longer moves (ends a double apart) it switches to halving, and when that
// stalls too the search stops.
int NmFunc::root(double& x, double a, double b, double tol) const {
    using namespace nmfunc;
    // Weighted points of an unbounded bracket are not numbers and the loop could never settle.
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0;
    if (a > b)
        std::swap(a, b);
    double fa = compute(a);
    double fb = compute(b);
    if (std::isnan(fa) || std::isnan(fb) || sameStrictSign(fa, fb))
        return 0;
    // An end that already meets the tolerance is the root; the trial points would otherwise walk
    // away from it and report a point where f is not small.
    if (std::fabs(fa) <= tol || std::fabs(fb) <= tol) {
        x = std::fabs(fa) <= std::fabs(fb) ? a : b;
        return 1;
    }
    bool bisect = false;
    bool havePrevious = false;
    double px = 0.0, pa = 0.0, pb = 0.0;
    // The bracket shrinks by 0.618 or more per pass; the cap only backs up the stagnation rule.
    for (int pass = 0; pass < kRootPassCap; ++pass) {
        if (bisect)
            x = 0.5 * (a + b);
        else if (std::fabs(fb) > std::fabs(fa))
            x = kGoldenLong * a + kGoldenShort * b;
        else
            x = kGoldenShort * a + kGoldenLong * b;
        const double fx = compute(x);
        if (std::isnan(fx))
            return 0;
        if (oppositeSigns(fa, fx)) {
            b = x;
            fb = fx;
        } else {
            a = x;
            fa = fx;
        }
        if (havePrevious && std::fabs(x - px) < kEps && std::fabs(a - pa) < kEps &&
            std::fabs(b - pb) < kEps) {
            if (bisect)
                return 1;
            bisect = true;
        }
        px = x;
        pa = a;
        pb = b;
        havePrevious = true;
        // Only the end just moved to x can newly meet the tolerance, so x is that end.
        if (std::fabs(fa) <= tol || std::fabs(fb) <= tol || b - a <= kRootWidth)
            return 1;
    }
    return 0;
}

int NmFunc::root(double& x, double tol) const {
    return root(x, mLo, mHi, tol);
}
