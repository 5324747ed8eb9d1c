#include "ZuImpEllipArc3d.h"

#include <cmath>

#include "NmTrigPoly.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPosition3d.h"
#include "ZuLinkName.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuUsableTol.h"

namespace {

// Shorter arcs whose end points coincide have collapsed to a point.
const double kShortSpan = kZuPi / 4;

} // namespace

ZuImpEntity3d* ZuImpEllipArc3d::exactOffset(double distance, const ZuVector3d& planeNormal,
                                            WyArray<double>* reversalStarts,
                                            WyArray<double>* reversalEnds,
                                            Zu::OffsetCrvExtType extType, const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    if (!isCircular(tol))
        return ZuImpCurve3d::exactOffset(distance, planeNormal, reversalStarts, reversalEnds,
                                         extType, tol);
    // A circle at a distance that is no number has no offset to stand for.
    if (!std::isfinite(distance))
        return nullptr;
    ZuVector3d n = planeNormal;
    if (!n.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol) &&
        n.length() > ZuContext::gTol.equalVector())
        n.normalize(ZuContext::gTol);
    const bool lists = reversalStarts && reversalEnds;
    if (lists) {
        reversalStarts->setLogicalLength(0);
        reversalEnds->setLogicalLength(0);
    }
    if (offsetCollapses(distance, n, tol)) {
        ZuImpPosition3d* centre = new ZuImpPosition3d(mCenter);
        if (centre)
            setEntityType(*centre, Zu::kPosition3d, Zu::kPosition2d);
        return centre;
    }
    ZuImpEllipArc3d* offset = static_cast<ZuImpEllipArc3d*>(copy());
    if (!offset)
        return nullptr;
    // The distance counts along n x T, towards the centre where n agrees with the normal.
    const double d = n.dotProduct(normal()) < 0.0 ? -distance : distance;
    double radius = mMajorRadius - d;
    if (radius < 0.0) {
        // Past the centre: the circle comes out on the far side, every point through it, and
        // the whole range runs against this arc.
        radius = -radius;
        offset->mMajorAxis.negate();
        offset->mMinorAxis.negate();
        if (lists &&
            (reversalStarts->append(mStartParam) < 0 || reversalEnds->append(mEndParam) < 0)) {
            reversalStarts->setLogicalLength(0);
            reversalEnds->setLogicalLength(0);
            delete offset;
            return nullptr;
        }
    }
    offset->mMajorRadius = offset->mMinorRadius = radius;
    if (!offset->createLink(*this, kLinkOffsetBase)) {
        delete offset;
        if (lists) {
            reversalStarts->setLogicalLength(0);
            reversalEnds->setLogicalLength(0);
        }
        return nullptr;
    }
    return offset;
}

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

// ---------------------------------------------------------------------------------------------
// Sampling and the farthest point

namespace {

// The coarsest angular step of the samples, and the most steps one call takes.
const double kCoarsestStep = 0.19634954084936207;
const double kMostSteps = 1500.0;
const double kFinestAngle = 1e-10;
const int kStepsAtNoChordHeight = 64;

} // namespace

void ZuImpEllipArc3d::getSamplePoints(double from, double to, double approxEps,
                                      ZuImpPointOnCurve3d&, WyArray<ZuPoint3d>& points,
                                      WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                      WyArray<ZuVector3d>* secondDerivs) const {
    WyArray<ZuVector3d>* derivs[2] = {firstDerivs, secondDerivs};
    auto clear = [&]() {
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        for (WyArray<ZuVector3d>* d : derivs)
            if (d)
                d->setLogicalLength(0);
    };
    // Bounds that are no finite numbers, or a chord height that is no number, give nothing.
    if (!std::isfinite(from) || !std::isfinite(to) || std::isnan(approxEps)) {
        clear();
        return;
    }
    const double r = mMajorRadius;
    const double h = (approxEps < 0.0 || approxEps > 2.0 * r) ? 0.5 * r : approxEps;
    // Clamped to [-1, 1]; a quotient that is no number stays one.
    const double q = (r - h) / r;
    const double c = q < -1.0 ? -1.0 : (q > 1.0 ? 1.0 : q);
    const double gamma = 2.0 * std::acos(c);
    const double span = std::fabs(to - from);
    // The count is settled in double, capped before it becomes an int; an angle that is no
    // number (a radius of 0) takes the coarsest step.
    double count;
    if (!(gamma <= kCoarsestStep))
        count = std::fmin(std::floor(span / kCoarsestStep) + 1.0, kMostSteps);
    else if (gamma < kFinestAngle)
        count = kStepsAtNoChordHeight;
    else
        count = std::fmin(std::floor(span / gamma) + 1.0, kMostSteps);
    const int n = static_cast<int>(count);
    points.setLogicalLength(n + 1);
    params.setLogicalLength(n + 1);
    bool grown = points.logicalLength() == n + 1 && params.logicalLength() == n + 1;
    for (WyArray<ZuVector3d>* d : derivs)
        if (d) {
            d->setLogicalLength(n + 1);
            grown = grown && d->logicalLength() == n + 1;
        }
    if (!grown) {
        clear();
        return;
    }
    const double delta = (to - from) / n;
    const double cd = std::cos(delta), sd = std::sin(delta);
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    const double angle = adjustParam(from + mParamOffset);
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The offset from the centre and the tangent turn together by delta from sample to sample.
    ZuVector3d x = ca * a + sa * b, tangent = ca * b - sa * a;
    double t = from;
    for (int k = 0; k <= n; ++k) {
        points[k] = mCenter + x;
        params[k] = t;
        if (firstDerivs)
            (*firstDerivs)[k] = tangent;
        if (secondDerivs)
            (*secondDerivs)[k] = -x;
        const ZuVector3d next = cd * x + sd * tangent;
        tangent = cd * tangent - sd * x;
        x = next;
        t += delta;
    }
}

int ZuImpEllipArc3d::getFarthestPoint(const ZuVector3d& dir, double& param) {
    const ZuTol& gTol = ZuContext::gTol;
    const ZuVector3d w = dir.normal(gTol);
    ZuVector3d n = normal().normal(gTol);
    if (n.dotProduct(w) < 0.0)
        n.negate();
    // Along the normal every point is as far as any other.
    if ((w - n).length() <= gTol.equalVector()) {
        param = mStartParam;
        return 1;
    }
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    const NmTrigPoly slope(0.0, 0.0, 0.0, w.dotProduct(b), -w.dotProduct(a), 0.0,
                           gTol.equalPoint());
    NmVector cosines, sines;
    slope.solve(cosines, sines);
    double t = mStartParam - 1.0; // in the gap until a root says otherwise
    int roots = 0;
    double best = 0.0, angle = 0.0;
    for (int i = 0; i < cosines.dim() && i < sines.dim(); ++i) {
        if (!std::isfinite(cosines[i]) || !std::isfinite(sines[i]))
            continue;
        const double along = w.dotProduct(cosines[i] * a + sines[i] * b);
        if (roots == 0 || along >= best) {
            best = along;
            angle = std::atan2(sines[i], cosines[i]);
        }
        ++roots;
    }
    // Both stationary points are needed to know the greater; with fewer the ends decide.
    if (roots >= 2) {
        t = angle - mParamOffset;
        zuiTurnsUp(t, mStartParam);
        zuiTurnsDown(t, mEndParam);
    }
    if (!(t >= mStartParam)) {
        const double ws = w.dotProduct(evalPoint(mStartParam).asVector());
        const double we = w.dotProduct(evalPoint(mEndParam).asVector());
        t = ws > we ? mStartParam : mEndParam;
    }
    param = t;
    return 1;
}
