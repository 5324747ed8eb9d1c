#include "ZuImpEllipArc3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"

namespace {

// Shorter arcs whose end points coincide have collapsed to a point.
const double kShortSpan = kZuPi / 4;

} // namespace

int ZuImpEllipArc3d::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    const bool twoD = entityType() < 0;
    const bool majorZero = mCenter.isEqualTo(mCenter + mMajorRadius * mMajorAxis, tol);
    const bool minorZero = mCenter.isEqualTo(mCenter + mMinorRadius * mMinorAxis, tol);
    if ((majorZero && minorZero) ||
        (mEndParam - mStartParam < kShortSpan && startPoint().isEqualTo(endPoint(), tol))) {
        kind = twoD ? Zu::kPosition2d : Zu::kPosition3d;
        return 1;
    }
    if (majorZero || minorZero) {
        kind = twoD ? Zu::kLineSeg2d : Zu::kLineSeg3d;
        return 1;
    }
    return 0;
}

int ZuImpEllipArc3d::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    Zu::EntityId kind = Zu::kEntity3d;
    if (!isDegenerate(kind, tol))
        return 0;
    const bool twoD = entityType() < 0;
    if (kind == Zu::kPosition3d || kind == Zu::kPosition2d) {
        ZuImpPosition3d* p = new ZuImpPosition3d(startPoint());
        if (p && twoD)
            p->setEntity2d(nullptr, Zu::kPosition2d);
        result = p;
        return 1;
    }
    // The segment runs along the axis whose radius has not vanished, over the extent of the end
    // points and of the axis ends the arc passes.
    const bool alongV = mCenter.isEqualTo(mCenter + mMajorRadius * mMajorAxis, tol);
    const ZuVector3d axis = alongV ? mMinorAxis : mMajorAxis;
    auto coordinate = [&](double t) {
        return alongV ? mMinorRadius * std::sin(t + mParamOffset)
                      : mMajorRadius * std::cos(t + mParamOffset);
    };
    double lo = coordinate(mStartParam), hi = lo;
    auto extend = [&](double x) {
        if (x < lo)
            lo = x;
        if (x > hi)
            hi = x;
    };
    extend(coordinate(mEndParam));
    const double radius = alongV ? mMinorRadius : mMajorRadius;
    const double plusAt = alongV ? kZuPi / 2 - mParamOffset : -mParamOffset;
    const double minusAt = alongV ? -kZuPi / 2 - mParamOffset : kZuPi - mParamOffset;
    if (isOn(plusAt, tol))
        extend(radius);
    if (isOn(minusAt, tol))
        extend(-radius);
    ZuImpLinearEnt3d* seg = new ZuImpLinearEnt3d(mCenter + lo * axis, mCenter + hi * axis, 1, 1);
    if (seg && twoD)
        seg->setEntity2d(nullptr, Zu::kLineSeg2d);
    result = seg;
    return 1;
}

int ZuImpEllipArc3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (other.type(1) != type(1) || other.type(0) != Zu::kEllipArc3d)
        return 0;
    const ZuImpEllipArc3d& arc = static_cast<const ZuImpEllipArc3d&>(other);
    if (!mCenter.isEqualTo(arc.mCenter, tol) || !startPoint().isEqualTo(arc.startPoint(), tol) ||
        !endPoint().isEqualTo(arc.endPoint(), tol))
        return 0;
    if (isCircular(tol))
        return normal().isEqualTo(arc.normal(), tol) ? 1 : 0;
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    const ZuVector3d a2 = arc.mMajorRadius * arc.mMajorAxis, b2 = arc.mMinorRadius * arc.mMinorAxis;
    if (a.isEqualTo(a2, tol) && b.isEqualTo(b2, tol))
        return 1;
    return a.isEqualTo(-a2, tol) && b.isEqualTo(-b2, tol) ? 1 : 0;
}

void ZuImpEllipArc3d::getSplitCurves(double param, ZuImpCurve3d*& piece1,
                                     ZuImpCurve3d*& piece2) const {
    piece1 = nullptr;
    piece2 = nullptr;
    const ZuPoint3d p = evalPoint(param);
    double t = param;
    zuiTurnsUp(t, mStartParam);
    zuiTurnsDown(t, mEndParam);
    if (!(t >= mStartParam) || p.isEqualTo(startPoint(), ZuContext::gTol) ||
        p.isEqualTo(endPoint(), ZuContext::gTol))
        return;
    ZuImpEllipArc3d* first = new ZuImpEllipArc3d(*this);
    ZuImpEllipArc3d* second = new ZuImpEllipArc3d(*this);
    // Both pieces or none: a split that cannot be completed gives nothing.
    if (!first || !second) {
        delete first;
        delete second;
        return;
    }
    first->mEndParam = t;
    second->mStartParam = t;
    piece1 = first;
    piece2 = second;
}
