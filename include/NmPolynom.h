#ifndef NM_POLYNOM_H
#define NM_POLYNOM_H

#include "NmVector.h"
#include "ZuExport.h"

class NmSturmNode;
class NmTrigPoly;

// sum_k c[k] t^k for k = 0 .. degree(), coefficients stored from the constant term up. degree() is
// bookkeeping, not the index of the last non-zero coefficient: a sum whose leading terms cancel
// keeps the larger degree until normalize trims it. A negative degree is the zero polynomial,
// with no coefficients stored.
//
// Distinct real roots are counted and isolated on a Sturm chain, built on first need and cached
// until the polynomial changes; a copy starts without it.
//
// If coefficient storage is refused: constructors and operators that make a new polynomial make
// one of negative degree, in-place operations leave this one untouched, root searches fail and
// counts give -1.
class ZU_EXPORT NmPolynom {
public:
    NmPolynom();
    explicit NmPolynom(int d);
    explicit NmPolynom(double v);
    explicit NmPolynom(const NmVector& c);
    NmPolynom(const NmPolynom& p);
    ~NmPolynom();

    int degree() const { return mDegree; }
    // Reading outside the stored coefficients gives 0.
    double operator[](int k) const { return k >= 0 && k < mCoeff.dim() ? mCoeff[k] : 0.0; }
    // For 0 <= k < coeff().dim(). A coefficient may be written through the reference, so the
    // Sturm chain is given up: it would describe the polynomial as it was.
    double& operator[](int k);
    NmVector coeff() const { return mCoeff; }

    NmPolynom& operator=(const NmPolynom& p);
    NmPolynom& operator=(double v);
    NmPolynom& reset(int d);
    // Lowers the degree past leading coefficients of magnitude at most tol (never below 0). A
    // tolerance that is negative or not a number changes nothing.
    NmPolynom& normalize(double tol);
    NmPolynom& reverse();

    double value(double t) const;
    double operator()(double t) const { return value(t); }
    void d1value(double t, double& v, double& dv) const;
    void d2value(double t, double* out) const;
    double longValue(double t) const;
    double norm() const;
    double height() const;
    void estimate(double a, double b, double& lo, double& hi) const;

    NmPolynom operator+(const NmPolynom& p) const;
    NmPolynom operator-(const NmPolynom& p) const;
    NmPolynom& operator+=(const NmPolynom& p);
    NmPolynom& operator-=(const NmPolynom& p);
    NmPolynom operator-() const;
    NmPolynom& negate();
    NmPolynom& operator*=(double s);
    NmPolynom& operator/=(double s);
    NmPolynom operator/(double s) const;
    NmPolynom operator*(const NmPolynom& p) const;
    NmPolynom& operator*=(const NmPolynom& p);
    NmPolynom derivative() const;
    NmPolynom euclid(double x, double& r) const;
    NmPolynom euclid(const NmPolynom& D, NmPolynom& R) const;
    NmPolynom operator/(const NmPolynom& p) const;
    NmPolynom& operator/=(const NmPolynom& p);

    int root(double& x) const;
    int polish(double& x) const;
    int root(double& x, double& y) const;
    // Every real root. Newton and deflation find them first, in the order found, a multiple root
    // as often as they reach it; when their roots are not all of them (some were missed or a
    // polish failed), the roots still missing are isolated with a Sturm chain, and the answer
    // lists each distinct root once, in ascending order.
    void root(NmVector& roots) const;

    double degradation(double x) const;
    int rootCount(int k, double x);
    int rootCount(double a, double b, double tol);
    int bracket(NmVector& lo, NmVector& hi, double tol);

private:
    friend class NmTrigPoly;

    // The in-place steps report whether the storage they need could be had; on false the
    // polynomial is as it was.
    bool copyFrom(const NmPolynom& p);
    bool addInPlace(const NmPolynom& p, double sign);
    bool multiplyInPlace(const NmPolynom& p);
    // P = Q D + R into Q and R, which must be neither this polynomial nor D.
    bool divide(const NmPolynom& D, NmPolynom& Q, NmPolynom& R) const;
    // The quotient by (t - x) in place, as euclid(x, r) forms it, for a degree of at least 1;
    // the storage keeps its size.
    void deflateInPlace(double x);
    double derivativeValue(double x) const;
    double heightOf(int d) const;
    // All real roots as root(roots) finds them; the count, or -1 when storage failed.
    int realRoots(NmVector& roots) const;
    // Whether P vanishes at x to the rounding error of its evaluation.
    bool vanishes(double x) const;
    // x moved to the simple root of slope (P') beside it, when P vanishes there: the root of
    // even multiplicity that x approximates. False, x unchanged, otherwise.
    bool toMultipleRoot(const NmPolynom& slope, double& x) const;
    // Whether x, where P vanishes to rounding, is an approximation of the multiple root `root`
    // rather than a simple root of its own; slope is P'.
    bool blursInto(const NmPolynom& slope, double x, double root) const;
    // Appends to the first count of roots the multiple roots that Newton and deflation missed:
    // the roots of P' at which P vanishes. The new count, or -1 when storage failed.
    int addMultipleRoots(NmVector& roots, int count) const;
    // Completes the first count of roots, found by Newton and deflation (each of them polished
    // when allPolished): the Sturm chain of what remains of P once they are divided out counts
    // the roots still missing, and isolates each one to be solved in its interval. The count, or
    // -1 when storage failed.
    int completeRoots(NmVector& roots, int count, bool allPolished) const;

    // Sturm chain.
    NmPolynom sturm(double tol);
    void releaseSturm();
    int sturmCount(double x, double tol) const;
    // The degree without exactly zero leading coefficients; -1 when every coefficient is 0.
    int effectiveDegree() const;
    // 1 when a chain is attached, 0 for a constant, -1 when it cannot be built.
    int prepareSturm(double tol);
    void dichotomy(double a, double b, int k, int& next, NmVector& lo, NmVector& hi, double tol);
    // bracket, keeping the chain attached.
    int isolate(NmVector& lo, NmVector& hi, double tol);

    int mDegree;
    NmVector mCoeff;
    NmSturmNode* mSturm;
};

#endif
