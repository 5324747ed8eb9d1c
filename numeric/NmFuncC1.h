#ifndef NM_FUNC_C1_H
#define NM_FUNC_C1_H

#include "NmFunc.h"

class NmVector;

// A function of one variable with its first derivative, both as callbacks on the same handle.
// Used inside the library only: closest points, offset analysis and the line searches of the
// many-variable minimiser.
class NmFuncC1 : public NmFunc {
public:
    NmFuncC1();
    // The bracket is stored ordered, as by NmFunc's four-argument constructor.
    NmFuncC1(void* handle, Computer f, Computer df, double a, double b);

    Computer derivative() const { return mDf; }
    NmFuncC1& setDerivative(Computer df);
    // f'(t); NaN without a derivative callback.
    double slope(double t) const;

    using NmFunc::root;
    // Newton's method from a with a bracketed fallback; a reversed pair is taken in order.
    int root(double& x, double a, double b, double tol) const override;

    int minimum(double& a, double& x, double& b, double& fx, double tol) const override;
    virtual int minimum(double& x, double& fx, double tol) const;

    // Every root of f on the stored bracket cut into n equal pieces, ascending. Values below
    // scale * 2^-52 count as zero. 1 when the search was complete; 0 when an allocation failed
    // (roots then unchanged) or when a piece could not be searched to the end (f gave
    // non-numbers, or its search budget ran out; roots then holds what was found). The budget
    // is a fixed number of subdivisions per piece, a small multiple of what an ordinary piece
    // takes, so that a function hovering at zero within rounding over a span costs no more.
    int allRoots(int n, NmVector& roots, double scale) const;
    // Appends the roots of f in [a, b] to roots at position count, growing the vector by ten
    // entries, or by its count when that is more, when full. leftDone / rightDone tell (and
    // report) that an end is already listed. [a, b] gets the budget of one piece.
    // 1 when complete, 0 as for allRoots.
    int collectRoots(NmVector& roots, int& count, int& leftDone, int& rightDone, double a, double b,
                     double tol) const;

protected:
    // Bisects on the sign of f' and answers 1. The one exception: when the end slopes do not
    // bracket a minimum but the caller's inner point lies below both ends, the value-only search
    // of NmFunc takes over and its answer is returned.
    int minInBracket(double& a, double& x, double& b, double& fx, double tol) const override;

private:
    // The body of minimum once its bracket and tolerance are known to be usable.
    int minimumWithSlopes(double& a, double& x, double& b, double& fx, double tol) const;

    Computer mDf;
};

#endif
