// The area integrand shared by the abstract curve and the composite curve.

#include "kernel/ZuCurveArea.h"

#include <algorithm>

#include "NmFunc.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurvePointDistance.h"

double curveAreaIntegrand(void* handle, double t) {
    CurveAreaData& data = *static_cast<CurveAreaData*>(handle);
    // The point and the first derivative come from one parameter setting: what the curve
    // fills for one of them stays valid for the other.
    zuiMoveTo(data.onCurve, t);
    const ZuVector3d d1 = data.onCurve.deriv(1);
    const ZuVector3d r = data.onCurve.point() - data.reference;
    return data.n.dotProduct(r.crossProduct(d1));
}

int zuiIntegrateCurveArea(CurveAreaData& data, double ua, double ub, double eps, double& result) {
    if (!data.onCurve.curve() || !(eps >= 0.0))
        return 0;
    const NmFunc f(&data, curveAreaIntegrand, std::min(ua, ub), std::max(ua, ub));
    double value, error, failX;
    if (!f.quadra(ua, ub, value, eps, error, failX))
        return 0;
    result = value;
    return 1;
}

int curveSegmentArea(double& result, const ZuImpCurve3d* curve, const ZuPoint3d& reference,
                     const ZuVector3d& n, double ua, double ub) {
    if (!curve)
        return 0;
    CurveAreaData data(reference, *curve, n);
    return zuiIntegrateCurveArea(data, ua, ub, ZuContext::gTol.equalPoint(), result);
}
