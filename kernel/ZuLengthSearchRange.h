#ifndef ZU_KERNEL_LENGTHSEARCHRANGE_H
#define ZU_KERNEL_LENGTHSEARCHRANGE_H

class ZuImpCurve3d;

// The parameter range in which a curve that is not periodic looks for the point at a length: its
// interval, with far stand-ins for the sides that have no bound (1e21 past a single bound, 1e11
// either way when neither side has one).
void zuiLengthSearchRange(const ZuImpCurve3d& curve, double& lo, double& hi);

#endif
