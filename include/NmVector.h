#ifndef NM_VECTOR_H
#define NM_VECTOR_H

#include "ZuExport.h"

// An n-dimensional vector of doubles. Up to four elements live inside the object, so the small
// vectors that the geometry uses everywhere never allocate. Larger vectors take their array from
// ZuContext::gAllocMem; when that fails the vector is left empty (dimension 0).
class ZU_EXPORT NmVector {
public:
    NmVector() : n(0), e(nullptr), store{0.0, 0.0, 0.0, 0.0} {}
    explicit NmVector(int dim);
    NmVector(int dim, double value);
    NmVector(int dim, const double* values);
    NmVector(const NmVector& v);
    ~NmVector() {
        if (n > kInline)
            release(e);
    }

    int dim() const { return n; }
    double operator[](int i) const { return e[i]; }
    double& operator[](int i) { return e[i]; }

    NmVector& reset(int dim);
    NmVector& reset(int dim, double value);
    NmVector& reset(int dim, const double* values);
    NmVector& reset(const NmVector& v);
    NmVector& reset(double x);
    NmVector& operator=(const NmVector& v) { return reset(v); }
    NmVector& operator=(double x) { return reset(x); }
    NmVector& resize(int dim);
    NmVector& negate();

    NmVector operator+(const NmVector& v) const;
    NmVector operator-(const NmVector& v) const;
    NmVector operator-() const;
    NmVector operator*(double s) const;
    NmVector operator/(double s) const;
    NmVector& operator+=(const NmVector& v);
    NmVector& operator-=(const NmVector& v);
    NmVector& operator*=(double s);
    NmVector& operator/=(double s);
    double operator*(const NmVector& v) const;

    NmVector coord(double (*f)(double)) const;
    NmVector& coordSet(double (*f)(double));

    int operator==(const NmVector& v) const;
    int operator!=(const NmVector& v) const;
    int operator<(const NmVector& v) const;
    int operator<=(const NmVector& v) const;
    int operator>(const NmVector& v) const;
    int operator>=(const NmVector& v) const;
    int operator==(double x) const;
    int operator!=(double x) const;
    int operator<(double x) const;
    int operator<=(double x) const;
    int operator>(double x) const;
    int operator>=(double x) const;

    // These need at least one element; an empty vector answers 0.
    double vecMax() const;
    double vecMin() const;
    double vecAbs() const;

private:
    enum { kInline = 4 };
    static double* allocate(int count);
    static void release(double* block);
    // Points the vector at storage for dim elements (inline, heap, or none), contents undefined.
    void attach(int dim);

    int n;
    double* e;
    double store[kInline];
};

// A vector of ints (LU permutations, simplex tags), read and written through its entry pointer.
// It has no copy: two vectors must never share one entry array.
class ZU_EXPORT NmIntVec {
public:
    explicit NmIntVec(int count);
    NmIntVec(int count, int value);
    ~NmIntVec();
    NmIntVec(const NmIntVec&) = delete;
    NmIntVec& operator=(const NmIntVec&) = delete;

    NmIntVec& reset(int count);

    int n;
    int* entries;
};

#endif
