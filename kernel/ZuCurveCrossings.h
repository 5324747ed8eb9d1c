#ifndef ZU_KERNEL_CURVECROSSINGS_H
#define ZU_KERNEL_CURVECROSSINGS_H

class NmPointList;
class NmVector;
class ZuImpPointOnCurve3d;

// What the crossing count answers for a point that lies on the curve.
const int kZuOnCurveCrossings = 11111;

// The signed count of the crossings of the span [a, b] of onCurve's curve with the ray from q
// (x, y) along +x: +2 for each crossing upwards, -2 downwards, half of that for a span end on
// the ray (an end of the curve's own interval level with q within 1e-7 counts nothing, so that
// the two ends of a closed curve make one crossing). samples holds the span's run first..last
// in dimension 2 (position and tangent), which the count refines where it looks closer; only
// spans whose blocks hold q are split. kZuOnCurveCrossings when q lies on the curve within tol,
// or when the span cannot be split any further around it.
int zuiCountSignedCrossings(ZuImpPointOnCurve3d& onCurve, const NmVector& q, NmPointList& samples,
                            int first, int last, double a, double b, double tol);

#endif
