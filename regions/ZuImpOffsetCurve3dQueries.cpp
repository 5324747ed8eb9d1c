// The offset curve's own answers: its exact offset, closedness, planarity, linearity, length,
// the parameter of a point, equality, periodicity, degeneracy, splitting, explosion and
// intersections.

#include <cmath>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"

namespace {

// An offset collapses onto a point only where its short, circular arc base closes on itself.
const double kShortArc = 0.7853981633974483; // pi / 4

bool isZero(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

bool isIdentity(const ZuMatrix3d& m) {
    return m.isEqualTo(ZuMatrix3d::kIdentity, ZuContext::gTol);
}

// v made unit where it is longer than the default tolerance's equalVector.
ZuVector3d unitWhereLong(const ZuVector3d& v) {
    const double l = v.length();
    return l > ZuContext::gTol.equalVector() ? v / l : v;
}

// The interval as the innermost base's parameter sees it: mirrored over the base's interval
// for a reversed offset, bounded on both sides.
ZuImpInterval mappedRange(const ZuImpInterval& iv, int direction, const ZuImpCurve3d& base) {
    ZuImpInterval mapped = iv;
    if (!direction) {
        ZuImpInterval b;
        base.getInterval(b, 0, 0);
        const double sum = b.lowerBound() + b.upperBound();
        mapped.set(sum - iv.upperBound(), sum - iv.lowerBound());
    }
    return mapped;
}

// A copy of the base over the range: intersecting it leaves the base, which may be shared (or
// a periodic spline that a narrower interval would turn clamped), as it is. Null when the copy
// is refused.
ZuImpCurve3d* narrowedCopy(const ZuImpCurve3d& base, const ZuImpInterval& range) {
    ZuImpCurve3d* c = static_cast<ZuImpCurve3d*>(base.copy());
    if (c)
        c->setInterval(range, 0);
    return c;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Offsets of an offset

ZuImpEntity3d* ZuImpOffsetCurve3d::exactOffset(double distance, const ZuVector3d& planeNormal,
                                               WyArray<double>* reversalStarts,
                                               WyArray<double>* reversalEnds, Zu::OffsetCrvExtType,
                                               const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    ZuImpOffsetCurve3d* offset = static_cast<ZuImpOffsetCurve3d*>(copy());
    if (!offset)
        return nullptr;
    // A zero normal takes the plane's, made unit as every normal of an offset curve is.
    if (isZero(mNormal))
        offset->mNormal = isZero(planeNormal) ? planeNormal : planeNormal.normal(ZuContext::gTol);
    offset->mDistance += mNormal.dotProduct(planeNormal) < 0.0 ? -distance : distance;
    return closeOffset(offset, reversalStarts, reversalEnds, tol);
}

ZuImpCurve3d* ZuImpOffsetCurve3d::offsetBaseCurve() const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    return c ? c->offsetBaseCurve() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shape

double ZuImpOffsetCurve3d::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (c && isIdentity(m) &&
        (c->isKindOf(Zu::kLinearEnt2d, 1) || c->isKindOf(Zu::kLinearEnt3d, 1))) {
        // The offset of a straight curve runs beside it: the foot on the base has the parameter.
        double t = 0.0;
        c->closestPointTo(p, t, tol);
        if (!dir) {
            ZuImpInterval b;
            c->getInterval(b, 0, 0);
            t = b.isBounded() ? b.lowerBound() + b.upperBound() - t : -t;
        }
        return t;
    }
    double param = 0.0;
    closestPointTo(p, param, tol);
    return param;
}

int ZuImpOffsetCurve3d::isClosed(const ZuTol& tol) const {
    const double lower = mInterval.lowerBound(), upper = mInterval.upperBound();
    if (evalPoint(upper).isEqualTo(evalPoint(lower), tol))
        return 1;
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (!c)
        return 0;
    // A base that closes with one tangent closes its offsets too.
    WyArray<ZuVector3d> atLower, atUpper;
    const ZuPoint3d pl = c->evalPoint(lower, 1, atLower), pu = c->evalPoint(upper, 1, atUpper);
    return atLower.length() == 1 && atUpper.length() == 1 && pl.isEqualTo(pu, tol) &&
                   atLower[0].isEqualTo(atUpper[0], tol)
               ? 1
               : 0;
}

int ZuImpOffsetCurve3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    if (!mBase || !mBase->isPlanar(plane, tol))
        return 0;
    if (mMatrix)
        plane.transformBy(*mMatrix);
    return 1;
}

int ZuImpOffsetCurve3d::isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    // A tolerance that is no number would take any distance for none.
    if (!zuiUsableTol(tol) || !c || !c->isLinear(line, tol))
        return 0;
    if (std::fabs(d) > tol.equalPoint()) {
        ZuVector3d u = unitWhereLong(line.direction());
        // The side of the offset follows the base's direction of travel, which a line fitted
        // to the base's samples need not share.
        ZuImpInterval b;
        c->getInterval(b, 0, 0);
        if (b.isBounded() &&
            (c->evalPoint(b.upperBound()) - c->evalPoint(b.lowerBound())).dotProduct(u) < 0.0)
            u.negate();
        const ZuVector3d w = unitWhereLong(n.crossProduct(u));
        line.set(line.pointOnLine() + w * d, u, 0, 0);
    }
    line.transformBy(m);
    return 1;
}

double ZuImpOffsetCurve3d::length(double from, double to, double tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    // A view running with its base measures the base; any other offset measures itself.
    if (c && d == 0.0 && dir == 1 && isIdentity(m))
        return c->length(from, to, tol);
    return ZuImpCurve3d::length(from, to, tol);
}

double ZuImpOffsetCurve3d::paramAtLength(double datum, double length, int positiveDirection,
                                         double tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (c && d == 0.0 && dir == 1 && isIdentity(m))
        return c->paramAtLength(datum, length, positiveDirection, tol);
    return ZuImpCurve3d::paramAtLength(datum, length, positiveDirection, tol);
}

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
    // Degenerate where the base's own exact offset at the flattened distance is a point: a
    // circle whose radius the distance takes away offsets onto its centre. Only arcs and
    // helices build offsets of their own; the abstract curve's offset is an offset curve,
    // never a point, and asking for it here would come back through the composite that closes
    // it, whose members are tested for degeneracy.
    if (!c->isKindOf(Zu::kEllipArc3d, 0) && !c->isKindOf(Zu::kHelix, 0)) {
        result = nullptr;
        return 0;
    }
    ZuImpEntity3d* offset = c->exactOffset(d, n, nullptr, nullptr, Zu::kExtendByArc, tol);
    if (offset && offset->isKindOf(Zu::kPosition3d, 0)) {
        offset->transformBy(m);
        result = offset;
        return 1;
    }
    if (offset)
        offset->deleteIfNotUsed();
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

// ---------------------------------------------------------------------------------------------
// Pieces

int ZuImpOffsetCurve3d::explode(WyArray<void*>& curves, WyArray<int>& isNew,
                                const ZuImpInterval* range) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (!c)
        return 0;
    // Without a range, this curve's own stretch: the base's whole interval may be more.
    const ZuImpInterval requested = range ? *range : mInterval;
    if (d == 0.0 && dir == 1 && isIdentity(m))
        return c->explode(curves, isNew, &requested);
    const ZuImpInterval mapped = mappedRange(requested, dir, *c);
    WyArray<void*> pieces;
    WyArray<int> created;
    if (!c->explode(pieces, created, &mapped))
        return 0;
    WyArray<void*> offsets(pieces.length());
    bool ok = offsets.physicalLength() >= pieces.length();
    for (int i = 0; ok && i < pieces.length(); ++i) {
        const ZuImpCurve3d& p = *static_cast<const ZuImpCurve3d*>(pieces[i]);
        ZuImpOffsetCurve3d* o = new ZuImpOffsetCurve3d(p, n, d, 0);
        ok = o && o->curve();
        if (!ok) {
            delete o;
            break;
        }
        setEntityType(*o, Zu::kOffsetCurve3d, Zu::kOffsetCurve2d);
        ZuImpInterval iv;
        p.getInterval(iv, 0, 0);
        o->setInterval(iv, 1);
        if (!dir)
            o->reverseParam();
        if (!isIdentity(m))
            o->transformBy(m);
        // The pieces run along this curve: a reversed one's come in the other order.
        if (dir || i == 0)
            offsets.append(o);
        else
            offsets.insertAt(0, o);
    }
    // A new piece lives on as long as the offset over it holds it, or goes now.
    for (int i = 0; i < pieces.length(); ++i)
        if (i < created.length() && created[i])
            static_cast<ZuImpCurve3d*>(pieces[i])->deleteIfNotUsed();
    if (!ok || offsets.length() != pieces.length()) {
        for (int i = 0; i < offsets.length(); ++i)
            static_cast<ZuImpCurve3d*>(offsets[i])->deleteIfNotUsed();
        return 0;
    }
    curves.setLogicalLength(0);
    isNew.setLogicalLength(0);
    for (int i = 0; i < offsets.length(); ++i) {
        curves.append(offsets[i]);
        isNew.append(1);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Intersections

int ZuImpOffsetCurve3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                      ZuCurveIntData& result, const ZuTol& tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (!c || d != 0.0)
        return ZuImpCurve3d::intersectWith(other, planeNormal, result, tol);
    ZuImpCurve3d* stretch = narrowedCopy(*c, mappedRange(mInterval, dir, *c));
    if (!stretch) {
        result.reset();
        return 0;
    }
    const int found = stretch->intersectWith(other, planeNormal, result, tol);
    stretch->deleteIfNotUsed();
    return found;
}

int ZuImpOffsetCurve3d::intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
                                      double offsetDistance, const ZuTol& tol) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    result.reset();
    if (!c)
        return 0;
    const double total = planeNormal.dotProduct(n) > 0.0 ? d + offsetDistance : d - offsetDistance;
    ZuImpCurve3d* stretch = narrowedCopy(*c, mappedRange(mInterval, dir, *c));
    if (!stretch)
        return 0;
    ZuCurveIntData local;
    const int found = stretch->intersectSelf(local, n, total, tol);
    stretch->deleteIfNotUsed();
    ZuImpInterval b;
    c->getInterval(b, 0, 0);
    const double sum = b.lowerBound() + b.upperBound();
    for (int i = 0; i < local.numIntPoints(); ++i) {
        double t1 = 0.0, t2 = 0.0;
        local.getIntParams(i, t1, t2);
        Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
        local.getIntConfigs(i, c1, c2);
        if (!dir) {
            t1 = sum - t1;
            t2 = sum - t2;
        }
        result.addIntPoint(m * local.intPnt(i), t1, t2, c1, c2, local.intTol(i));
    }
    return found;
}
