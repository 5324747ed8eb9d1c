#ifndef ZU_KERNEL_CURVEEXTENSION_H
#define ZU_KERNEL_CURVEEXTENSION_H

class ZuImpCurve3d;

// Whether both curves are straight and run parallel: their unit directions differ by less than
// distance, or (for opposite senses) their sum is shorter than distance. Anything else,
// curves that are not straight included, is not parallel.
bool zuiAreLinesParallel(double distance, const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2);

#endif
