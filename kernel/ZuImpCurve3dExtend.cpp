// Joining two consecutive pieces of an outline where their extensions meet, and the test that
// keeps two nearly parallel lines from being joined.

#include <cmath>

#include "ZuImpCurve3d.h"
#include "ZuImpCurveCurveInt3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveExtension.h"

// Trims two consecutive curves to the point where their extensions meet. The intersections of the
// two intervals are found first, then near-parallel lines, seam closures and lone tangential
// touches are turned away. Of the remaining meetings the one that moves the joint least in
// parameter becomes the upper end of this curve and the lower end of the other. Both curves are
// changed on success, and neither on a 0 return.
bool zuiAreLinesParallel(double distance, const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2) {
    if (!curve1.isKindOf(Zu::kLinearEnt3d, 0) || !curve2.isKindOf(Zu::kLinearEnt3d, 0))
        return false;
    const ZuVector3d u1 = static_cast<const ZuImpLinearEnt3d&>(curve1).direction();
    const ZuVector3d u2 = static_cast<const ZuImpLinearEnt3d&>(curve2).direction();
    // Opposite directions count as parallel too, so the sum is measured when the vectors point
    // apart.
    if (u1.dotProduct(u2) >= 0.0)
        return (u1 - u2).length() < distance;
    return (u1 + u2).length() < distance;
}

namespace {

// t moved by whole periods into [from, from + period].
double intoPeriod(double t, double from, double period) {
    if (!(period > 0.0) || !std::isfinite(t))
        return t;
    // With from 0 and period 2, t = -0.5 gives k = -1 and becomes 1.5; the two checks below catch
    // a result that rounding pushed just outside.
    const double k = std::floor((t - from) / period);
    t -= k * period;
    if (t > from + period)
        t -= period;
    if (t < from)
        t += period;
    return t;
}

bool isTouch(Zu::ZuXConfig c) {
    return c == Zu::kXTouchLeft || c == Zu::kXTouchRight;
}

} // namespace

int ZuImpCurve3d::extendCurves(ZuImpCurve3d& other, double a, double b, const ZuVector3d& normal,
                               const ZuTol& tol) {
    ZuImpInterval i1, i2;
    getInterval(i1, 0, 1);
    other.getInterval(i2, 1, 0);
    const ZuImpCurveCurveInt3d meeting(*this, other, i1, i2, normal, tol);
    const int count = meeting.numberOfIntPnts();
    if (count == 0 || zuiAreLinesParallel(0.001, other, *this))
        return 0;
    double p1 = 0.0, p2 = 0.0;
    const bool periodic1 = isPeriodic(p1, 0) != 0, periodic2 = other.isPeriodic(p2, 0) != 0;
    if (count == 1) {
        const ZuPoint3d p = meeting.intPnt(0);
        // The curves only close up there.
        if ((periodic1 && evalPoint(i1.lowerBound()).isEqualTo(p, tol)) ||
            (periodic2 && other.evalPoint(i2.upperBound()).isEqualTo(p, tol)))
            return 0;
        Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
        meeting.getConfig(0, c1, c2);
        if (isTouch(c1) && isTouch(c2))
            return 0;
    }
    bool found = false;
    double best = 0.0;
    ZuImpInterval e1 = i1, e2 = i2;
    for (int i = 0; i < count; ++i) {
        double t1 = 0.0, t2 = 0.0;
        meeting.getIntParams(i, t1, t2);
        // This curve's parameter is brought into the period after its start, the other's into the
        // period before its end, so that they compare with a and b.
        if (periodic1)
            t1 = intoPeriod(t1, i1.lowerBound(), p1);
        if (periodic2)
            t2 = intoPeriod(t2, i2.upperBound() - p2, p2);
        if (!(t1 > a && t2 < b))
            continue;
        // With a = 1 and b = 0, a meeting at (1.5, -0.2) costs 0.7 and beats one at (3, -1), which
        // costs 3; the earlier wins a tie.
        const double cost = std::fabs(t1 - a) + std::fabs(t2 - b);
        if (found && !(cost < best))
            continue;
        found = true;
        best = cost;
        e1 = i1;
        e2 = i2;
        e1.setUpper(t1);
        e2.setLower(t2);
    }
    if (!found)
        return 0;
    setInterval(e1, 1);
    other.setInterval(e2, 1);
    return 1;
}
