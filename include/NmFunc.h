#ifndef NM_FUNC_H
#define NM_FUNC_H

#include "ZuAllocated.h"
#include "ZuExport.h"

struct ZuGaussData;

// f(t) given as a callback on an opaque handle, with a stored bracket [lo, hi]. Callers plug in a
// callback instead of subclassing, and the object is a cheap value, usually a local of a single
// query. The handle stays the caller's: it is handed to the callback, never freed.
//
// Operations that can fail answer 1 on success, 0 on failure.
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

    // A root of f in [a, b] (ends in either order) by weighted bisection, to |f| <= tol or a
    // bracket of 1000 eps. 0 with x untouched when an end is not finite or f(a), f(b) show no
    // sign change (both strictly positive or negative, or either NaN); 0 also when f gives NaN
    // inside.
    virtual int root(double& x, double a, double b, double tol) const;
    // The virtual root on the stored bracket.
    virtual int root(double& x, double tol) const;

    // A local minimum of f on [a, b]: x in seeds the search when it is strictly between the
    // ends; x and fx out, a and b possibly narrowed. tol is absolute, in units of f. 0 when the
    // search does not settle within its step cap, or when the value found is not a number; 0
    // at once, every variable untouched, when a or b is not finite or tol is negative or not a
    // number.
    virtual int minimum(double& a, double& x, double& b, double& fx, double tol) const;
    // The virtual five-argument minimum on copies of the stored bracket.
    int minimum(double& x, double& fx, double tol) const;

    // Simpson's rule by successive trapezoid refinement: the level (5 to nmax) at which it
    // converged, with S written; nmax + 1 (1 when nmax < 1) without convergence, S untouched.
    // The integrators below fail at once, evaluating nothing, for a tol that is negative or not
    // a number (romberg leaving out untouched, simpsonAdapt with sum 0).
    int simpson(double a, double b, double& S, int nmax, double tol) const;
    // The above with 21 levels: 1 on convergence, else 0.
    int simpson(double a, double b, double& S, double tol) const;
    int simpson(double& S, double tol) const;
    // Marching adaptive Simpson from a (fromEnd = 0) or from b with initial step h. 1 when the
    // whole interval was covered; 0 when the march had to give up (the integrand has no usable
    // values, or the evaluation budget ran out), sum then holding what was covered.
    int simpsonAdapt(double a, double b, double h, int fromEnd, double& sum, int levels,
                     double tol) const;
    // Romberg extrapolation of the trapezoid sums, until its last correction is below tol
    // (absolute). Meant for integrands of one sign (speeds): on success (1) out is the magnitude
    // of the extrapolated value, negated when b < a, so the integral of -e^x over [0, 1] gives
    // +1.718. After 20 levels without success (0) out is the last trapezoid sum as it stands.
    int romberg(double a, double b, double tol, double& out) const;
    // Gauss-Legendre integral of f over [a, b], 4 nodes per piece, pieces halved adaptively to
    // the relative tolerance tol. 1: result and its error estimate. 0: error unwritten, result
    // still covers [a, b] (unresolved pieces at their coarse value) and failX is the lower end
    // of the piece where the search gave up; with an end not finite, or tol negative or not a
    // number, result 0 and failX a.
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
