#ifndef NM_FUNC_H
#define NM_FUNC_H

#include "ZuAllocated.h"
#include "ZuExport.h"

struct ZuGaussData;

// A scalar function of one variable: a stored bracket [lo, hi], an opaque handle and a value
// callback that receives the handle. Callers supply the callback instead of deriving; the object
// is a small value, as a rule built on the caller's stack for one query. The handle belongs to the
// caller and is only passed on.
//
// Every operation that can fail returns 1 for success and 0 for failure.
class ZU_EXPORT NmFunc : public ZuAllocated {
public:
    typedef double (*Computer)(void* handle, double t);

    NmFunc();
    NmFunc(void* handle, Computer f);
    // The bracket is stored ordered.
    NmFunc(void* handle, Computer f, double a, double b);
    NmFunc(const NmFunc& other);
    NmFunc& operator=(const NmFunc& other);
    virtual ~NmFunc();

    void bracket(double& lo, double& hi) const;
    // Stores both ends as given, without ordering them.
    NmFunc& setBracket(double lo, double hi);
    void* handle() const { return mHandle; }
    NmFunc& setHandle(void* handle);
    Computer computer() const { return mF; }
    NmFunc& setComputer(Computer f);

    // f(t); a function object without a callback answers NaN, which every operation treats as
    // "no usable value" rather than crashing.
    double compute(double t) const;
    double operator()(double t) const { return compute(t); }

    // Root of f between a and b (either order), by weighted bisection. 0 when f has the same
    // strict sign at both ends, when an end value is not a number or an end is not finite; x is
    // then untouched.
    virtual int root(double& x, double a, double b, double tol) const;
    // The virtual root on the stored bracket.
    virtual int root(double& x, double tol) const;

    // Local minimum of f in [a, b], using x as the start point when it lies strictly inside.
    // tol is an absolute tolerance on function values.
    virtual int minimum(double& a, double& x, double& b, double& fx, double tol) const;
    // The virtual five-argument minimum on copies of the stored bracket.
    int minimum(double& x, double& fx, double tol) const;

    // Simpson's rule by successive trapezoid refinement: the level (5 to nmax) at which it
    // converged, with S written; nmax + 1 (1 when nmax < 1) without convergence, S untouched.
    int simpson(double a, double b, double& S, int nmax, double tol) const;
    // The above with 21 levels: 1 on convergence, else 0.
    int simpson(double a, double b, double& S, double tol) const;
    int simpson(double& S, double tol) const;
    // Marching adaptive Simpson from a (fromEnd = 0) or from b with initial step h. 1 when the
    // whole interval was covered; 0 when the march had to give up (the integrand has no usable
    // values, or the evaluation budget ran out), sum then holding what was covered.
    int simpsonAdapt(double a, double b, double h, int fromEnd, double& sum, int levels,
                     double tol) const;
    // Romberg extrapolation: 1 and the signed integral, or 0 and the last trapezoid value.
    int romberg(double a, double b, double tol, double& out) const;
    // Adaptive 4-point Gauss-Legendre integral: 1 with result and error, or 0 with the partial
    // result and failX at the left end of the first piece that could not be resolved.
    int quadra(double a, double b, double& result, double tol, double& error, double& failX) const;

protected:
    // Parabolic search in a bracket whose inner point x is lower than both ends.
    virtual int minInBracket(double& a, double& x, double& b, double& fx, double tol) const;
    // The end of minimum when its start point is not below both ends (fa, fb: the end values).
    int minimumTowardEnd(double& a, double& x, double& b, double& fx, double fa, double fb,
                         double tol) const;

private:
    friend class NmFuncN;
    friend class NmFuncNC1;

    double trapezoid(double a, double b, double& T, int n) const;
    double gauss(double a, double m, double c, double coarse, double coarseAbs,
                 ZuGaussData& data) const;

    double mLo;
    double mHi;
    void* mHandle;
    Computer mF;
};

#endif
