#include "ZuImpEllipArc3d.h"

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

int ZuImpEllipArc3d::isCircular(const ZuTol& tol) const {
    if (entityType() == Zu::kCircArc3d)
        return 1;
    return (mCenter + mMajorRadius * mMajorAxis).isEqualTo(mCenter + mMinorRadius * mMajorAxis, tol)
               ? 1
               : 0;
}
