// Polylines through the grid points of a discrete spline.

#include <climits>

#include "ZuImpDiscreteSpline3d.h"
#include "ZuImpPolyline3d.h"

namespace {

// The last span of count spans from first on; INT_MIN for a count that reaches past int.
int lastSpan(int first, int count) {
    const long long last = static_cast<long long>(first) + count - 1;
    return last < INT_MIN + 1LL || last > INT_MAX ? INT_MIN : static_cast<int>(last);
}

} // namespace

ZuImpPolyline3d::ZuImpPolyline3d(const ZuImpDiscreteSpline3d& grid)
    : ZuImpPolyline3d(0, grid.numIntervals(), grid) {}

ZuImpPolyline3d::ZuImpPolyline3d(int first, int count, const ZuImpDiscreteSpline3d& grid) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    const int last = lastSpan(first, count);
    if (last == INT_MIN || grid.evalPointArray(first, last, mControlPoints) == 0 ||
        !ZuImpPolyline3d::setKnots()) {
        becomeEmpty();
        return;
    }
    const int n = mKnots.length();
    if (n > 0)
        mInterval.set(0.0, mKnots[n - 1]);
}
