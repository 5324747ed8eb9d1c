#ifndef NM_FUNC_NC1_H
#define NM_FUNC_NC1_H

#include "NmFuncN.h"

// A function of n variables in a box with its gradient callback, minimised by conjugate
// gradients. Used inside the library: the closest approach of two curve pieces.
class NmFuncNC1 : public NmFuncN {
public:
    typedef NmVector (*Gradient)(void* handle, const NmVector& x);

    NmFuncNC1();
    NmFuncNC1(void* handle, int n, double (*const f)(void*, const NmVector&), const NmVector& lo,
              const NmVector& hi, Gradient gradient);

    Gradient gradient() const { return mGradient; }
    NmFuncNC1& setGradient(Gradient gradient);

    // Derivative-aided line search; never kLineSearchFailed for valid arguments.
    Nm::Code minOnRay(NmVector& x, NmVector& dir, double& fx, double tol) const override;
    // Polak-Ribiere conjugate gradients from x, kept in the box. 1 when one of its stopping
    // tests ends it, 0 after 66 line searches (x, fx: the last point reached) or when the
    // arguments do not fit the dimension, a gradient comes back short or a work vector cannot be
    // allocated.
    int minimum(NmVector& x, double& fx, double tol) const;

private:
    Gradient mGradient;
};

#endif
