#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <limits>

#include "NmFunc.h"
#include "ZuContext.h"
#include "ZuImpPlanarEnt.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "numeric/NmFinite.h"

namespace {

// Three quarters of a turn: a shorter range never closes, whatever its end points.
const double kClosedSpan = 4.71238898038469;

// What the speed of an elliptical arc reads: the offset and the axes multiplied by the radii,
// as a point on the arc without a pending matrix holds them in its evaluator data.
struct ArcSpeed {
    double offset;
    ZuVector3d major; // U R
    ZuVector3d minor; // V r
};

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

double ZuImpEllipArc3d::length(double from, double to, double tol) const {
    if (!isCircular(ZuContext::gTol)) {
        // No length is known within a tolerance that is negative or not a number.
        if (!nmi::usableTol(tol))
            return std::numeric_limits<double>::quiet_NaN();
        ArcSpeed h{mParamOffset, mMajorAxis, mMinorAxis};
        h.major *= mMajorRadius;
        h.minor *= mMinorRadius;
        const NmFunc speed(&h, [](void* handle, double t) {
            const ArcSpeed& arc = *static_cast<const ArcSpeed*>(handle);
            const double a = adjustParam(arc.offset + t);
            const ZuVector3d d1 = std::cos(a) * arc.minor - std::sin(a) * arc.major;
            return d1.length();
        });
        double result, error, failX;
        speed.quadra(from, to, result, tol, error, failX);
        return result;
    }
    // The closed form needs no tolerance. Bounds that are not numbers answer what the
    // quadrature answers for them.
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0.0;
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
