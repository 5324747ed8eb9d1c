#ifndef ZU_SPLINES_ZUNURBFROMCURVE_H
#define ZU_SPLINES_ZUNURBFROMCURVE_H

class ZuEntityWrapper;
class ZuImpNurbCurve3d;

// The implementation behind the public NURBS and cubic spline constructors from a curve: the
// curve converted within epsilon, raised to at least degree 3, in evaluation mode 1. A wrapper
// without a curve gives a curve without definition; null when the block is refused.
ZuImpNurbCurve3d* zuiNurbFromCurve(const ZuEntityWrapper& curve, double epsilon);

#endif
