/*
 * Minimises functions of several variables within a box by reducing each search to one variable. A
 * search along a direction first zeroes the components that push against a bound, works out the
 * largest step, then hands point + t * direction to the one-variable minimisers through a record
 * passed as their callback handle. One form uses values alone, the other the gradient as well. The
 * full minimiser repeats the gradient form with conjugate directions, taking a new gradient
 * between searches. Box corners are stored unordered and unchecked, so the searches test vector
 * sizes before touching components.
 */
#include "NmFuncN.h"

#include <cmath>
#include <limits>

#include "NmFunc.h"
#include "numeric/NmFuncC1.h"
#include "numeric/NmFuncConst.h"
#include "numeric/NmFuncNC1.h"

using namespace nmfunc;

NmFuncN::NmFuncN() : mN(0), mHandle(nullptr), mF(nullptr), mLo(), mHi() {}

NmFuncN::NmFuncN(void* handle, int n, double (*const f)(void*, const NmVector&), const NmVector& lo,
                 const NmVector& hi)
    : mN(n), mHandle(handle), mF(f), mLo(lo), mHi(hi) {}

// The handle is copied as a pointer, so both objects pass the same caller data to the callback,
// and the destructor does not release it.
NmFuncN::NmFuncN(const NmFuncN& other)
    : ZuAllocated(), mN(other.mN), mHandle(other.mHandle), mF(other.mF), mLo(other.mLo),
      mHi(other.mHi) {}

NmFuncN& NmFuncN::operator=(const NmFuncN& other) {
    mN = other.mN;
    mHandle = other.mHandle;
    mF = other.mF;
    mLo = other.mLo;
    mHi = other.mHi;
    return *this;
}

NmFuncN::~NmFuncN() {}

void NmFuncN::bracket(NmVector& lo, NmVector& hi) const {
    lo = mLo;
    hi = mHi;
}

NmFuncN& NmFuncN::setBracket(const NmVector& lo, const NmVector& hi) {
    mLo = lo;
    mHi = hi;
    return *this;
}

double NmFuncN::operator()(const NmVector& x) const {
    // NaN stands for "no value" here; the line searches test for it at t = 0 before they look for
    // descent.
    if (!mF || x.dim() < mN)
        return std::numeric_limits<double>::quiet_NaN();
    return mF(mHandle, x);
}

// A box corner that could not be copied, or a point or direction of the wrong size, would make
// the component loops read past the end of a vector.
bool NmFuncN::fits(const NmVector& x, const NmVector& dir) const {
    const int n = mN < 0 ? 0 : mN;
    return x.dim() >= n && dir.dim() >= n && mLo.dim() >= n && mHi.dim() >= n;
}

namespace {

// The handle of the ray callbacks: the start point, the direction after blocking, the function
// object and, in the derivative-aided form, its gradient. The point x + t*dir is built in a work
// vector of the record, so that evaluations along the ray allocate nothing.
struct NmRayData {
    NmRayData(const NmVector& start, const NmFuncN& f, NmFuncNC1::Gradient g)
        : x(start), dir(start.dim()), point(start.dim()), function(f), gradient(g),
          n(f.dim() < 0 ? 0 : f.dim()) {}

    bool usable() const { return x.dim() >= n && dir.dim() >= n && point.dim() >= n; }
    // Has to run before the first at(), and after blocked components are zeroed: the callbacks see
    // this copy, not the caller's direction.
    void setDirection(const NmVector& d) {
        for (int i = 0; i < n; ++i)
            dir[i] = d[i];
    }
    // The reference is to the shared work vector, so the next call overwrites the point returned
    // by the previous one.
    const NmVector& at(double t) {
        for (int i = 0; i < n; ++i)
            point[i] = x[i] + t * dir[i];
        return point;
    }

    NmVector x;
    NmVector dir;
    NmVector point;
    const NmFuncN& function;
    NmFuncNC1::Gradient gradient;
    int n;
};

double rayValue(void* rayData, double t) {
    NmRayData& ray = *static_cast<NmRayData*>(rayData);
    return ray.function(ray.at(t));
}

// The derivative along the ray is the dot product of gradient and direction: gradient (3, -1) with
// direction (2, 4) gives 6 - 4 = 2, so f rises along it. A gradient that comes back short gives
// NaN, which minOnRay reports as a failed search.
double raySlope(void* rayData, double t) {
    NmRayData& ray = *static_cast<NmRayData*>(rayData);
    const NmVector& p = ray.at(t);
    const NmVector grad = ray.gradient(ray.function.handle(), p);
    if (grad.dim() < ray.n)
        return std::numeric_limits<double>::quiet_NaN();
    double s = 0.0;
    for (int i = 0; i < ray.n; ++i)
        s += grad[i] * ray.dir[i];
    return s;
}

bool validTolerance(double tol) {
    return tol > 0.0 && std::isfinite(tol);
}

void moveAlong(NmVector& x, const NmVector& dir, double t, int n) {
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + t * dir[i];
}

void clampInto(NmVector& x, const NmVector& lo, const NmVector& hi, int n) {
    for (int i = 0; i < n; ++i) {
        if (x[i] < lo[i])
            x[i] = lo[i];
        if (x[i] > hi[i])
            x[i] = hi[i];
    }
}

bool directionNull(const NmVector& dir, int n, double tol) {
    // A component that is not a number is not negligible: the ray then finds no value.
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(dir[i]) <= 2.0 * tol))
            return false;
    return true;
}

} // namespace

// Works on values alone. On return dir has its blocked components set to zero, and x has moved
// only for kStepLimit and kLineMinimum.
Nm::Code NmFuncN::minOnRay(NmVector& x, NmVector& dir, double& fx, double tol) const {
    const int n = mN < 0 ? 0 : mN;
    // A tolerance that is not a positive number gives no finite largest step, and the halving
    // below would never end.
    if (!fits(x, dir) || !validTolerance(tol)) {
        fx = (*this)(x);
        return Nm::kLineSearchFailed;
    }
    NmRayData ray(x, *this, nullptr);
    if (!ray.usable()) {
        fx = (*this)(x);
        return Nm::kLineSearchFailed;
    }
    fx = (*this)(x);
    // This cap holds when no bound limits the step.
    double tmax = 1.0 / tol;
    for (int i = 0; i < n; ++i) {
        if (x[i] < mLo[i] + tol && dir[i] < 0.0)
            dir[i] = 0.0;
        if (x[i] > mHi[i] - tol && dir[i] > 0.0)
            dir[i] = 0.0;
        if (std::fabs(dir[i]) >= tol) {
            // The bounds are widened by 10 * tol, so the step may end slightly outside the box.
            // With bounds 0 and 1, x = 0.5, dir = 2 and tol = 0.001, t1 = -0.255 is rejected and
            // t2 = 0.255 becomes the limit.
            const double t1 = (mLo[i] - 10.0 * tol - x[i]) / dir[i];
            const double t2 = (mHi[i] + 10.0 * tol - x[i]) / dir[i];
            if (t1 >= 0.0 && t1 <= tmax)
                tmax = t1;
            if (t2 >= 0.0 && t2 <= tmax)
                tmax = t2;
        }
    }
    if (directionNull(dir, n, tol))
        return Nm::kNullDirection;
    ray.setDirection(dir);
    const NmFunc g(&ray, rayValue);

    const double f0 = g(0.0);
    if (std::isnan(f0))
        return Nm::kLineSearchFailed; // no value to descend from
    double t = tmax;
    fx = g(t);
    // Halves the step until f drops below its start value. The test on t ends the loop when no
    // such step exists.
    while (fx >= f0 && t > tol) {
        t = 0.5 * t;
        fx = g(t);
    }
    // So short a step counts as none, even if the last trial was lower; x stays put and fx goes
    // back to the start value.
    if (t < 2.0 * tol) {
        fx = f0;
        return Nm::kNoDescent;
    }
    if (t == tmax && fx < f0) {
        moveAlong(x, dir, tmax, n);
        return Nm::kStepLimit;
    }
    // The full step was not lower than the start but t is, so t lies inside [0, tmax] with a value
    // below the start.
    double a = 0.0, b = tmax;
    if (!g.NmFunc::minInBracket(a, t, b, fx, tol))
        return Nm::kLineSearchFailed;
    moveAlong(x, dir, t, n);
    return Nm::kLineMinimum;
}

NmFuncNC1::NmFuncNC1() : NmFuncN(), mGradient(nullptr) {}

NmFuncNC1::NmFuncNC1(void* handle, int n, double (*const f)(void*, const NmVector&),
                     const NmVector& lo, const NmVector& hi, Gradient gradient)
    : NmFuncN(handle, n, f, lo, hi), mGradient(gradient) {}

NmFuncNC1& NmFuncNC1::setGradient(Gradient gradient) {
    mGradient = gradient;
    return *this;
}

Nm::Code NmFuncNC1::minOnRay(NmVector& x, NmVector& dir, double& fx, double tol) const {
    const int n = dim() < 0 ? 0 : dim();
    if (!fits(x, dir) || !validTolerance(tol) || !mGradient) {
        fx = (*this)(x);
        return Nm::kLineSearchFailed;
    }
    // The ray starts at the point as passed; the caller's x is clamped into the box below.
    NmRayData ray(x, *this, mGradient);
    if (!ray.usable()) {
        fx = (*this)(x);
        return Nm::kLineSearchFailed;
    }
    fx = (*this)(x);
    const NmVector& lo = lowerCorner();
    const NmVector& hi = upperCorner();
    double tmax = 1.0 / tol;
    for (int i = 0; i < n; ++i) {
        if (x[i] < lo[i])
            x[i] = lo[i];
        if (x[i] > hi[i])
            x[i] = hi[i];
        if (dir[i] != 0.0) {
            // The distance to the bound this component moves toward. Under tol the component is
            // blocked; otherwise distance over speed limits the step: x = 0.25, bound 1 and dir =
            // 3 give 0.75 / 3 = 0.25.
            const double d = dir[i] < 0.0 ? x[i] - lo[i] : hi[i] - x[i];
            if (d < tol) {
                dir[i] = 0.0;
            } else {
                const double s = d / std::fabs(dir[i]);
                if (s >= 0.0 && s < tmax)
                    tmax = s;
            }
        }
    }
    if (directionNull(dir, n, tol))
        return Nm::kNullDirection;
    ray.setDirection(dir);
    const NmFuncC1 g(&ray, rayValue, raySlope, 0.0, tmax);

    const double f0 = g(0.0);
    const double slope0 = g.slope(0.0);
    if (std::isnan(f0) || std::isnan(slope0))
        return Nm::kLineSearchFailed; // no value or slope to descend from
    if (slope0 >= 0.0) {
        fx = f0;
        return Nm::kNoDescent;
    }
    double t = tmax;
    fx = g(t);
    // b and fb hold the last trial above f0. After a halving b is twice t, which gives a tighter
    // bracket than the full step.
    double b = tmax, fb = fx;
    while (fx > f0) {
        // Gives up when the step is tiny or the rise is within rounding of the two values, as
        // further halving could not show a descent.
        if (t < kEps || fx - f0 < 100.0 * kEps * (std::fabs(fx) + std::fabs(f0))) {
            fx = f0;
            return Nm::kNoDescent;
        }
        b = t;
        fb = fx;
        t = 0.5 * t;
        fx = g(t);
    }
    // Only true when the loop above never ran, since it leaves fb above f0; b is then still tmax.
    if (fb < f0) {
        moveAlong(x, dir, b, n);
        clampInto(x, lo, hi, n);
        fx = fb;
        return Nm::kStepLimit;
    }
    double a = 0.0;
    // The cast changes only the static type: the call is virtual and still runs the slope
    // bisection of NmFuncC1.
    static_cast<const NmFunc&>(g).minInBracket(a, t, b, fx, tol);
    moveAlong(x, dir, t, n);
    // Rounding in x + t * dir can carry a component just past its bound.
    clampInto(x, lo, hi, n);
    return Nm::kLineMinimum;
}

// Conjugate gradient descent. g is the negative gradient at the last point, h the conjugate
// direction, q the new gradient. d is a separate copy of h because minOnRay zeroes blocked
// components, and h must keep them for the next update.
int NmFuncNC1::minimum(NmVector& x, double& fx, double tol) const {
    const int n = dim() < 0 ? 0 : dim();
    if (!fits(x, x) || !mGradient) {
        fx = (*this)(x);
        return 0;
    }
    NmVector g(n), h(n), d(n), xOld(n), q(n);
    const NmVector& lo = lowerCorner();
    const NmVector& hi = upperCorner();
    if (g.dim() != n || h.dim() != n || d.dim() != n || xOld.dim() != n || q.dim() != n) {
        fx = (*this)(x);
        return 0;
    }
    clampInto(x, lo, hi, n);
    double fstart = (*this)(x);
    fx = fstart;
    // Takes the gradient at x into q; false when it comes back short.
    const auto gradientAt = [&](NmVector& q) {
        const NmVector grad = mGradient(handle(), x);
        if (grad.dim() < n)
            return false;
        for (int i = 0; i < n; ++i)
            q[i] = grad[i];
        return true;
    };
    const auto steepestDescent = [&]() {
        if (!gradientAt(g))
            return false;
        for (int i = 0; i < n; ++i) {
            g[i] = -g[i];
            h[i] = g[i];
            d[i] = h[i];
        }
        return true;
    };
    if (!steepestDescent())
        return 0;
    int stalls = 0;
    for (int iteration = 0; iteration < kNewtonCap; ++iteration) {
        for (int i = 0; i < n; ++i)
            xOld[i] = x[i];
        const Nm::Code code = minOnRay(x, d, fx, tol);
        if (code == Nm::kLineSearchFailed)
            return 0; // only for values or slopes that are not numbers
        // A step stalls when twice the change in f is at most tol times the move of every
        // component; a component that did not move therefore requires fx to equal fstart.
        bool stalled = true;
        for (int i = 0; i < n && stalled; ++i)
            if (!(2.0 * std::fabs(fx - fstart) <= tol * std::fabs(x[i] - xOld[i])))
                stalled = false;
        // Stalls are counted over the whole run and are not reset by a good step; the fourth ends
        // it as converged.
        if (stalled && ++stalls >= 4)
            return 1;
        // A step cut off by the box is no line minimum, so the conjugate history is dropped and
        // the search restarts along the negative gradient.
        if (code == Nm::kStepLimit) {
            fstart = (*this)(x);
            if (!steepestDescent())
                return 0;
        } else if (code == Nm::kNullDirection) {
            return 1;
        } else {
            fstart = (*this)(x);
            if (!gradientAt(q))
                return 0;
            // A zero gradient at the previous point means it was stationary, and would also make
            // gamma a division by zero.
            const double gg = g * g;
            if (gg == 0.0)
                return 1;
            double dgg = 0.0;
            // As g is the negated old gradient, q + g is the change in gradient. Old gradient (2,
            // 0) and new (0, 1) give dgg = 1, gg = 4 and gamma = 0.25, so h becomes (0, -1) + 0.25
            // * (-2, 0) = (-0.5, -1).
            for (int i = 0; i < n; ++i)
                dgg += (q[i] + g[i]) * q[i];
            const double gamma = dgg / gg;
            for (int i = 0; i < n; ++i) {
                g[i] = -q[i];
                h[i] = g[i] + gamma * h[i];
                d[i] = h[i];
            }
        }
    }
    // The iteration cap was reached: x and fx hold the last point, but convergence is not claimed.
    return 0;
}
