// The offset curve's own answers to equality, periodicity, degeneracy and splitting.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"

namespace {

// An offset collapses onto a point only where its short, circular arc base closes on itself.
const double kShortArc = 0.7853981633974483; // pi / 4

} // namespace

int ZuImpOffsetCurve3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (&other == this)
        return 1;
    if (other.type(1) != type(1) || !other.isKindOf(Zu::kOffsetCurve3d, 0))
        return 0;
    const ZuImpOffsetCurve3d& o = static_cast<const ZuImpOffsetCurve3d&>(other);
    double d1, d2;
    ZuVector3d n1, n2;
    ZuMatrix3d m1, m2;
    int dir1, dir2;
    const ZuImpCurve3d* c1 = curve(d1, n1, m1, dir1);
    const ZuImpCurve3d* c2 = o.curve(d2, n2, m2, dir2);
    if (!c1 || !c2 || !c1->isEqualTo(*c2, tol))
        return 0;
    return std::fabs(d1 - d2) < tol.equalPoint() && n1.dotProduct(n2) > 0.0 &&
                   m1.isEqualTo(m2, tol) && dir1 == dir2
               ? 1
               : 0;
}

int ZuImpOffsetCurve3d::isPeriodic(double& period, int flag) const {
    if (!flag && !isClosed(ZuContext::gTol))
        return 0;
    if (!mBase || !mBase->isPeriodic(period, 0))
        return 0;
    if (flag)
        return 1;
    ZuImpInterval baseInterval;
    mBase->getInterval(baseInterval, 0, 0);
    return baseInterval == mInterval ? 1 : 0;
}

int ZuImpOffsetCurve3d::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (!c)
        return 0;
    const bool circular =
        c->isKindOf(Zu::kEllipArc3d, 0) && static_cast<const ZuImpEllipArc3d*>(c)->isCircular(tol);
    if (circular && mInterval.upperBound() - mInterval.lowerBound() < kShortArc) {
        ZuImpPointOnCurve3d onThis(*this);
        const ZuPoint3d upper = onThis.point(mInterval.upperBound());
        const ZuPoint3d lower = onThis.point(mInterval.lowerBound());
        if (onThis.curve() && upper.isEqualTo(lower, tol)) {
            ZuImpPosition3d* pos = new ZuImpPosition3d(upper);
            if (pos)
                setEntityType(*pos, Zu::kPosition3d, Zu::kPosition2d);
            result = pos;
            return 1;
        }
    }
    if (std::fabs(d) < tol.equalPoint()) {
        const int degenerate = c->isDegenerate(result, tol);
        if (degenerate && result)
            result->transformBy(m);
        return degenerate;
    }
    // The exact offset of a circle whose radius the distance takes away is its centre; no
    // other base offsets onto a point.
    if (circular && static_cast<const ZuImpEllipArc3d*>(c)->offsetCollapses(d, n, tol)) {
        ZuImpPosition3d* pos =
            new ZuImpPosition3d(static_cast<const ZuImpEllipArc3d*>(c)->center());
        if (pos) {
            setEntityType(*pos, Zu::kPosition3d, Zu::kPosition2d);
            pos->transformBy(m);
        }
        result = pos;
        return 1;
    }
    result = nullptr;
    return 0;
}

int ZuImpOffsetCurve3d::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    ZuImpEntity3d* entity = nullptr;
    if (!isDegenerate(entity, tol))
        return 0;
    if (entity) {
        kind = entity->type(1);
        entity->deleteIfNotUsed();
    }
    return 1;
}

void ZuImpOffsetCurve3d::getSplitCurves(double param, ZuImpCurve3d*& piece1,
                                        ZuImpCurve3d*& piece2) const {
    piece1 = piece2 = nullptr;
    const double e = mInterval.tolerance();
    if (std::isnan(param) || (mInterval.isBoundedBelow() && param < mInterval.lowerBound() - e) ||
        (mInterval.isBoundedAbove() && param > mInterval.upperBound() + e))
        return;
    ZuImpOffsetCurve3d* lower = static_cast<ZuImpOffsetCurve3d*>(copy());
    ZuImpOffsetCurve3d* upper = static_cast<ZuImpOffsetCurve3d*>(copy());
    if (!lower || !upper) {
        delete lower;
        delete upper;
        return;
    }
    lower->mInterval.setUpper(param);
    upper->mInterval.setLower(param);
    piece1 = lower;
    piece2 = upper;
}
