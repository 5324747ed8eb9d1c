#ifndef NM_TRIG_POLY_H
#define NM_TRIG_POLY_H

#include "NmVector.h"
#include "ZuExport.h"

// A c^2 + B s c + C s^2 + D c + E s + F = 0 in the angle t, with c = cos t and s = sin t: what
// intersecting or projecting circles and ellipses comes down to. The coefficients are public so
// that the arc code fills them in place; tol is the solver's absolute tolerance on them.
class ZU_EXPORT NmTrigPoly {
public:
    NmTrigPoly() : A(0.0), B(0.0), C(0.0), D(0.0), E(0.0), F(0.0), tol(1e-12) {}
    NmTrigPoly(double D, double E, double F, double tol = 1e-12)
        : A(0.0), B(0.0), C(0.0), D(D), E(E), F(F), tol(tol) {}
    NmTrigPoly(double A, double B, double C, double D, double E, double F, double tol = 1e-12)
        : A(A), B(B), C(C), D(D), E(E), F(F), tol(tol) {}
    NmTrigPoly(const NmTrigPoly&) = default;
    NmTrigPoly& operator=(const NmTrigPoly&) = default;

    double value(double t) const;
    double operator()(double t) const { return value(t); }
    void value(double t, double& v, double& dv) const;
    void derivative(NmTrigPoly& out) const;

    // The real roots as angles, not reduced to a standard range. Empty when there is none, when
    // the polish of one fails, when the expression vanishes identically (every angle would do),
    // for non-finite coefficients, and when storage cannot be allocated.
    void solve(NmVector& roots) const;
    void solve(NmVector& cosines, NmVector& sines) const;

    double A;
    double B;
    double C;
    double D;
    double E;
    double F;
    double tol;

private:
    int polish(double& t) const;
    // A bound of the rounding error of the expression's evaluation at any angle.
    double roundingBound() const;
};

#endif
