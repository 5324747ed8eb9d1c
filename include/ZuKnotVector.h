#ifndef ZU_KNOTVECTOR_H
#define ZU_KNOTVECTOR_H

#include "WyArray.h"
#include "ZuExport.h"

class ZuInterval;

// The knot values of a spline curve, and the tolerance under which two knots are taken as one.
// Operations expect the knots non-decreasing and never sort them. The buffer is owned, and
// copies are deep.
class ZU_EXPORT ZuKnotVector {
public:
    ZuKnotVector();
    explicit ZuKnotVector(double tol);
    ZuKnotVector(int size, int growSize, double tol);
    ZuKnotVector(int count, const double* knots, double tol);
    ZuKnotVector(const ZuKnotVector& src);
    ZuKnotVector(int plusMult, const ZuKnotVector& source);
    ZuKnotVector(const WyArray<double>& knots, double tol);
    ~ZuKnotVector();

    ZuKnotVector& operator=(const ZuKnotVector& src);
    ZuKnotVector& operator=(const WyArray<double>& knots);
    ZuKnotVector& set(int count, const double* knots, double tol);
    ZuKnotVector& setLogicalLength(int n);
    ZuKnotVector& setPhysicalLength(int n);
    ZuKnotVector& setGrowLength(int n);
    ZuKnotVector& setTolerance(double t);

    int length() const { return mKnots.length(); }
    int logicalLength() const { return mKnots.logicalLength(); }
    int physicalLength() const { return mKnots.physicalLength(); }
    int growLength() const { return mKnots.growLength(); }
    double tolerance() const { return mTolerance; }
    const double* asArrayPtr() const { return mKnots.asArrayPtr(); }
    double* asArrayPtr() { return mKnots.asArrayPtr(); }
    int isEmpty() const { return mKnots.length() == 0; }
    int isValid(int i) const { return i >= 0 && i < mKnots.length(); }
    double& operator[](int i) { return mKnots[i]; }
    double operator[](int i) const { return mKnots[i]; }

    double startParam() const;
    double endParam() const;
    int isEqualTo(const ZuKnotVector& other) const;
    int contains(double x) const;
    int isOn(double x) const;
    int multiplicityAt(int index) const;
    int multiplicityAt(double x) const;
    int numIntervals() const;
    int getDistinctKnots(WyArray<double>& out) const;
    int getInterval(int order, double x, ZuInterval& span) const;
    int split(double x, ZuKnotVector* head, int multLast, ZuKnotVector* tail, int multFirst) const;

    // The editing by index takes indices within the knots: 0 .. length() for insertAt, 0 ..
    // length() - 1 for removeAt, and for removeSubVector a run start .. end (both included)
    // inside them, or the empty run start = end + 1. An index outside them is the caller's error:
    // a debug build stops on its assertion, a release build changes nothing.

    // multiplicity copies of value before index, all in one growth; nothing for a multiplicity
    // below 1 or a growth that is refused.
    ZuKnotVector& insertAt(int index, double value, int multiplicity);
    ZuKnotVector& insert(double x);
    int append(double x);
    ZuKnotVector& append(ZuKnotVector& tail, double ratio);
    ZuKnotVector& removeAt(int index);
    ZuKnotVector& removeSubVector(int start, int end);
    ZuKnotVector& reverse();
    ZuKnotVector& setRange(double a, double b);

    // The tolerance a default-constructed vector takes; the library never writes it.
    static double globalKnotTolerance;

private:
    int spanIndex(int order, double x) const;

    WyArray<double> mKnots;
    double mTolerance;
};

#endif
