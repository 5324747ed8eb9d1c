#ifndef NM_FUNC_N_H
#define NM_FUNC_N_H

#include "Nm.h"
#include "NmVector.h"
#include "ZuAllocated.h"
#include "ZuExport.h"

// A scalar function of n variables restricted to the box [lo, hi]: an opaque handle, a value
// callback and owned copies of the box corners. Callers supply the callback instead of deriving.
class ZU_EXPORT NmFuncN : public ZuAllocated {
public:
    typedef double (*Computer)(void* handle, const NmVector& x);

    NmFuncN();
    NmFuncN(void* handle, int n, double (*const f)(void*, const NmVector&), const NmVector& lo,
            const NmVector& hi);
    NmFuncN(const NmFuncN& other);
    NmFuncN& operator=(const NmFuncN& other);
    virtual ~NmFuncN();

    int dim() const { return mN; }
    void* handle() const { return mHandle; }
    Computer computer() const { return mF; }
    void bracket(NmVector& lo, NmVector& hi) const;
    NmFuncN& setBracket(const NmVector& lo, const NmVector& hi);

    // f(x); NaN without a callback or for a point of fewer than n components.
    double operator()(const NmVector& x) const;

    // Line search from x along dir (changed in place: components blocked at the box faces are
    // set to 0) inside the box. x, dir and the box must have n components; otherwise, and for a
    // tolerance that is not a positive number, the result is kLineSearchFailed with x unchanged.
    virtual Nm::Code minOnRay(NmVector& x, NmVector& dir, double& fx, double tol) const;

protected:
    // True when x, dir and both box corners have at least n components.
    bool fits(const NmVector& x, const NmVector& dir) const;
    const NmVector& lowerCorner() const { return mLo; }
    const NmVector& upperCorner() const { return mHi; }

private:
    int mN;
    void* mHandle;
    Computer mF;
    NmVector mLo;
    NmVector mHi;
};

#endif
