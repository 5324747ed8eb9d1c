#ifndef ZU_KERNEL_CURVEINTSHARED_H
#define ZU_KERNEL_CURVEINTSHARED_H

class ZuCurveIntData;
class ZuImpCurve3d;
class ZuImpInterval;
class ZuTol;

// The stretches that two curves share, found from the meeting points the subdivision search left
// in result: where the curves touch with parallel tangents and stay within tol.equalPoint of
// each other along a stretch of their own, the stretch is stored as an overlap (ranges on both
// curves, in the pairs' order of result as it stands) and the points inside it are removed. One
// of the two ranges must be bounded; a stretch that reaches an end of either curve ends exactly
// there. The number of overlaps added.
int zuiFindSharedStretches(const ZuImpCurve3d& curve1, const ZuImpInterval& range1,
                           const ZuImpCurve3d& curve2, const ZuImpInterval& range2,
                           ZuCurveIntData& result, const ZuTol& tol);

#endif
