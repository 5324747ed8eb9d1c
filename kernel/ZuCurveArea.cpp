// The area integrand shared by the abstract curve and the composite curve.

#include "kernel/ZuCurveArea.h"

#include <algorithm>
#include <cmath>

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
    const ZuImpCurve3d* curve = data.onCurve.curve();
    if (!curve || !(eps >= 0.0))
        return 0;
    if (curve->isKindOf(Zu::kLinearEnt3d, 0)) {
        // Along a straight curve (K - reference) x K' keeps its value, so the integral is exact.
        // The quadrature could not tell it from rounding where the line passes through the
        // reference point (the first and last sides of a closed polygon), whose integrand is
        // nothing but noise.
        const double g = curveAreaIntegrand(&data, ua);
        if (!std::isfinite(g) || !std::isfinite(ub - ua))
            return 0;
        result = g * (ub - ua);
        return 1;
    }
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
