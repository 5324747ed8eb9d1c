#ifndef ZU_KERNEL_CURVEAREA_H
#define ZU_KERNEL_CURVEAREA_H

#include "ZuAllocated.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpCurve3d;

// The integrand shared by every area of the library: the area swept by the segment from a
// reference point to a curve point, measured about a normal. The record owns its own point on
// the curve (a copy of the one it is made from), which the integrand moves along the curve.
struct CurveAreaData : public ZuAllocated {
    CurveAreaData(const ZuPoint3d& referencePoint, const ZuImpPointOnCurve3d& evaluator,
                  const ZuVector3d& normal)
        : reference(referencePoint), onCurve(evaluator), n(normal) {}
    // With a point of its own bound to the curve.
    CurveAreaData(const ZuPoint3d& referencePoint, const ZuImpCurve3d& curve,
                  const ZuVector3d& normal)
        : reference(referencePoint), onCurve(curve), n(normal) {}

    ZuPoint3d reference;
    ZuImpPointOnCurve3d onCurve;
    ZuVector3d n;
};

// n . ((K(t) - reference) x K'(t)); the handle is a CurveAreaData.
double curveAreaIntegrand(void* handle, double t);

// The integral of the integrand over [ua, ub] (signed: a reversed pair negates it) to the
// quadrature's tolerance eps, in closed form for a straight curve. 0, result untouched, when the
// record's point could not be bound to its curve, eps is not a number or negative, or the
// quadrature fails.
int zuiIntegrateCurveArea(CurveAreaData& data, double ua, double ub, double eps, double& result);

// The same on a point of its own bound to the curve, to ZuContext::gTol's equalPoint; 0 for a
// null curve.
int curveSegmentArea(double& result, const ZuImpCurve3d* curve, const ZuPoint3d& reference,
                     const ZuVector3d& n, double ua, double ub);

#endif
