// The area swept by a composite curve about the midpoint of its chord, member by member through
// the area integrand that every curve shares.

#include <algorithm>
#include <cmath>

#include "ZuImpCompositeCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurveArea.h"

int ZuImpCompositeCurve3d::area(double from, double to, double& result, const ZuTol& tol) const {
    // The normal of the composite's own plane, as the other areas of the library take it, so
    // that a composite in any plane is measured in it.
    ZuImpPlanarEnt plane;
    if (!isPlanar(plane, tol))
        return 0;
    const ZuVector3d n = plane.normal();
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    if (!(from >= lo && from <= hi && to >= lo && to <= hi))
        return 0;
    ZuImpPointOnCurve3d onThis(*this);
    const ZuPoint3d pTo = onThis.point(to);
    const ZuPoint3d pFrom = onThis.point(from);
    const ZuPoint3d q = pFrom + 0.5 * (pTo - pFrom);
    result = 0.0;
    const int count = memberCount();
    int counted = 0;
    for (int i = 0; i < count; ++i) {
        if (from > mSegParams[i + 1])
            continue;
        if (mSegParams[i] > to)
            break;
        double k, ua, ub;
        globalToLocalIParam(std::max(from, mSegParams[i]), i, k, ua);
        globalToLocalIParam(std::min(to, mSegParams[i + 1]), i, k, ub);
        CurveAreaData data(q, *mCurves[i], n);
        double value;
        if (!zuiIntegrateCurveArea(data, ua, ub, tol.equalPoint(), value))
            return 0;
        result += value;
        ++counted;
    }
    result *= 0.5;
    // The triangle that closes the chord, nothing but rounding as q is its midpoint.
    const ZuVector3d a = onThis.point(from) - q, b = onThis.point(to) - q;
    result -= 0.5 * n.dotProduct(a.crossProduct(b));
    return counted > 0 ? 1 : 0;
}
