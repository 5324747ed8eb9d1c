#ifndef ZU_SPLINES_ZUNURBCURVEUTIL_H
#define ZU_SPLINES_ZUNURBCURVEUTIL_H

// Helpers of the NURBS curve's definition setters and fit-data forms, not exported.

#include "WyArray.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// At least 2 * degree + 2 knots, the first and the last one each at least degree + 1 times.
bool zuiIsClampedKnotVector(int degree, const ZuKnotVector& knots);

// Fit points that close with exactly two equal, non-zero end tangents (under ZuContext::gTol),
// not all at one point.
bool zuiIsClosedFitData(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& tangents);

// The distinct knot values and the count of each, consecutive knots whose difference is at
// most the knot tolerance counting as one value. False when the arrays cannot be held.
bool zuiGetDistinctKnotsAndMultiplicities(const ZuKnotVector& knots, WyArray<double>& values,
                                          WyArray<int>& multiplicities);

// The switch zuiSetPeriodicSplineVersion writes.
bool zuiPeriodicSplineSwitch();

// For the cubic from p0 along t0 to p1 along t1: (s, u) with t0 s + t1 u = p1 - p0 in the least
// squares sense, then the smaller of them in [0, 1] when below 1, else the smaller above 1,
// else -1 when both are negative and 1 otherwise.
double zuiTangentLinesParam(const ZuPoint3d& p1, const ZuVector3d& t0, const ZuPoint3d& p0,
                            const ZuVector3d& t1);

// The most consecutive points that coincide within tol (the point comparison's rule), at least
// 1; reversal is set when two legs of distinct points point opposite ways within
// ZuContext::gTol, each leg taken as a unit vector where it is long enough for one.
int zuiLongestCoincidentRun(const WyArray<ZuPoint3d>& points, const ZuTol& tol, bool& reversal);

#endif
