#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuImpPlanarEnt.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"

namespace {

// Three quarters of a turn: a shorter range never closes, whatever its end points.
const double kClosedSpan = 4.71238898038469;

} // namespace

int ZuImpEllipArc3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    // The plane of the arc: origin O, u axis U, v axis V.
    const ZuImpPlanarEnt plane(mCenter + mMajorAxis, mCenter, mCenter + mMinorAxis, 0);
    ZuPoint2d uv;
    if (!plane.isOn(p, uv, tol))
        return 0;
    param = angleParam(p);
    if (!p.isEqualTo(evalPoint(param), tol))
        return 0;
    if (zuiWrapAngleToRange(mStartParam, 0.0, mEndParam, param))
        return 1;
    return p.isEqualTo(evalPoint(mStartParam), tol) || p.isEqualTo(evalPoint(mEndParam), tol) ? 1
                                                                                              : 0;
}

int ZuImpEllipArc3d::isOn(double param, const ZuTol& tol) const {
    double t = param;
    zuiTurnsUp(t, mStartParam);
    zuiTurnsDown(t, mEndParam);
    if (t >= mStartParam)
        return 1;
    const ZuPoint3d q = evalPoint(t);
    return evalPoint(mStartParam).isEqualTo(q, tol) || evalPoint(mEndParam).isEqualTo(q, tol) ? 1
                                                                                              : 0;
}

int ZuImpEllipArc3d::isClosed(const ZuTol& tol) const {
    return mEndParam - mStartParam > kClosedSpan &&
                   evalPoint(mEndParam).isEqualTo(evalPoint(mStartParam), tol)
               ? 1
               : 0;
}

int ZuImpEllipArc3d::isPeriodic(double& period, int flag) const {
    period = kZuTwoPi;
    if (flag)
        return 1;
    return isClosed(ZuContext::gTol);
}

double ZuImpEllipArc3d::length(double from, double to, double tol) const {
    if (!isCircular(ZuContext::gTol))
        return ZuImpCurve3d::length(from, to, tol);
    if (!std::isfinite(from) || !std::isfinite(to))
        return std::numeric_limits<double>::quiet_NaN();
    if (evalPoint(from).isEqualTo(evalPoint(to), ZuContext::gTol))
        return std::fabs(from - to) > kZuPi ? kZuTwoPi * mMajorRadius : 0.0;
    // Each brought into [0, 2 pi) by whole turns, as at most one subtraction or addition per
    // turn would, without counting them one by one.
    const auto reduce = [](double x) {
        x = std::fmod(x, kZuTwoPi);
        if (x < 0.0)
            x += kZuTwoPi;
        return x >= kZuTwoPi ? 0.0 : x;
    };
    const double a = reduce(from), b = reduce(to);
    return (b >= a ? b - a : kZuTwoPi - a + b) * mMajorRadius;
}

int ZuImpEllipArc3d::isCircular(const ZuTol& tol) const {
    if (entityType() == Zu::kCircArc3d)
        return 1;
    return (mCenter + mMajorRadius * mMajorAxis).isEqualTo(mCenter + mMinorRadius * mMajorAxis, tol)
               ? 1
               : 0;
}

bool ZuImpEllipArc3d::offsetCollapses(double distance, const ZuVector3d& normal,
                                      const ZuTol& tol) const {
    ZuVector3d n = normal;
    if (!n.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        n.normalize(ZuContext::gTol);
    ZuTol wide = tol;
    wide.setEqualPoint(10.0 * tol.equalPoint());
    const ZuVector3d radial = mMajorRadius * mMajorAxis;
    const ZuVector3d shift = -distance * n.crossProduct(mMinorAxis);
    return ZuPoint3d(radial.x, radial.y, radial.z)
        .isEqualTo(ZuPoint3d(shift.x, shift.y, shift.z), wide);
}
