// ZuImpCurve3d's generic bodies that need no search: the kind test, the distance to a surface,
// the interval's end points, isOn by parameter, isClosed, evalPoint and its one-sided forms,
// and the do-nothing defaults that a kind may override.

#include "ZuImpCurve3d.h"

#include <limits>

#include "ZuImpCompositeCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSurface.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"

namespace {

// The largest finite step of the one-sided evaluations.
const double kLargestStep = std::numeric_limits<double>::max();

} // namespace

ZuImpCurve3d::~ZuImpCurve3d() {}

int ZuImpCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag && entityType() < 0 ? Zu::kCurve2d : Zu::kCurve3d))
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

void ZuImpCurve3d::getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const {
    getInterval(interval, 0, 0);
    const int below = interval.isBoundedBelow();
    const int above = interval.isBoundedAbove();
    if (!below && !above)
        return;
    // One scratch point serves both ends: they are evaluated in turn, each at its own bound.
    ZuImpPointOnCurve3d p(ZuImpPointOnCurve3d::kScratchPoint, this);
    if (below) {
        start = p.point(interval.lowerBound());
        end = above ? p.point(interval.upperBound()) : start;
    } else {
        start = end = p.point(interval.upperBound());
    }
}

double ZuImpCurve3d::distanceTo(const ZuImpSurface& surface, const ZuTol& tol) const {
    ZuPoint3d onSurface;
    const ZuPoint3d onCurve = closestPointTo(surface, onSurface, tol);
    return (onCurve - onSurface).length();
}

ZuPoint3d ZuImpCurve3d::closestPointTo(const ZuImpSurface& surface, ZuPoint3d& onSurface,
                                       const ZuTol& tol) const {
    ZuPoint3d onCurve;
    onSurface = surface.closestPointTo(*this, onCurve, tol);
    return onCurve;
}

ZuImpEntity3d* ZuImpCurve3d::project(const ZuImpPlanarEnt&, const ZuVector3d&, const ZuTol&) const {
    return nullptr;
}

int ZuImpCurve3d::isOn(double param, const ZuTol& tol) const {
    ZuImpInterval interval;
    ZuPoint3d start, end;
    getInterval(interval, start, end);
    // Exact comparisons: the interval's tolerance is not used here.
    if ((!interval.isBoundedBelow() || param >= interval.lowerBound()) &&
        (!interval.isBoundedAbove() || param <= interval.upperBound()))
        return 1;
    // A parameter outside the interval is still on the curve where its point is an end point,
    // as past the closing end of a closed curve.
    const ZuPoint3d p = evalPoint(param);
    return p.isEqualTo(start, tol) || p.isEqualTo(end, tol) ? 1 : 0;
}

int ZuImpCurve3d::isClosed(const ZuTol& tol) const {
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    if (!interval.isBounded())
        return 0;
    ZuImpPointOnCurve3d p(ZuImpPointOnCurve3d::kScratchPoint, this);
    const ZuPoint3d start = p.point(interval.lowerBound());
    return start.isEqualTo(p.point(interval.upperBound()), tol) ? 1 : 0;
}

int ZuImpCurve3d::explode(WyArray<void*>& curves, WyArray<int>& isNew, const ZuImpInterval*) const {
    curves.setLogicalLength(0);
    isNew.setLogicalLength(0);
    return 0;
}

ZuPoint3d ZuImpCurve3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    ZuImpPointOnCurve3d p(ZuImpPointOnCurve3d::kScratchPoint, this);
    p.setParameter(t);
    // The record holds derivatives up to the third. The array takes its length at once; one that
    // cannot grow is left empty.
    const int count = numDeriv < 0 ? 0 : (numDeriv < 3 ? numDeriv : 3);
    derivs.setLogicalLength(0);
    derivs.setLogicalLength(count);
    const bool room = derivs.logicalLength() == count;
    for (int k = 1; k <= count; ++k) {
        if (!p.mData.derivIsComputed(k))
            evaluate(k, p.mData, 0);
        if (room)
            derivs[k - 1] = p.mData.deriv(k);
    }
    if (!p.mData.pointIsComputed())
        evaluate(0, p.mData, 0);
    return p.mData.point();
}

ZuPoint3d ZuImpCurve3d::evalPoint(double t) const {
    WyArray<ZuVector3d> scratch;
    return evalPoint(t, 0, scratch);
}

ZuPoint3d ZuImpCurve3d::evalPointOnLeft(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    // An infinite t is never changed by a finite step: the doubling stops once h overflows.
    double h = 1e-20;
    while (t - h == t && h <= kLargestStep)
        h *= 2.0;
    return evalPoint(t - h, numDeriv, derivs);
}

ZuPoint3d ZuImpCurve3d::evalPointOnRight(double t, int numDeriv,
                                         WyArray<ZuVector3d>& derivs) const {
    double h = 1e-20;
    while (t + h == t && h <= kLargestStep)
        h *= 2.0;
    return evalPoint(t + h, numDeriv, derivs);
}

int ZuImpCurve3d::tweak(int, const ZuPoint3d&) {
    return 0;
}

int ZuImpCurve3d::getParamsOfC1Discontinuity(WyArray<double>&, const ZuTol&) const {
    return 0;
}

ZuImpCurve3d* ZuImpCurve3d::join(ZuImpCurve3d* other, const ZuTol&) const {
    // A composite, 2D or 3D, gives its members; any other curve itself.
    WyArray<void*> parts;
    if (other && other->isKindOf(Zu::kCompositeCurve3d, 0))
        static_cast<const ZuImpCompositeCurve3d*>(other)->getCurveList(parts);
    else if (other)
        parts.append(other);
    WyArray<void*> copies(parts.length() + 1);
    bool ok = copies.physicalLength() >= parts.length() + 1;
    if (ok) {
        ZuImpObject* self = copy();
        ok = self != nullptr;
        if (ok)
            copies.append(self);
    }
    for (int i = 0; ok && i < parts.length(); ++i) {
        ZuImpObject* c = static_cast<const ZuImpCurve3d*>(parts[i])->copy();
        ok = c != nullptr;
        if (ok)
            copies.append(c);
    }
    ZuImpCompositeCurve3d* joined = ok ? new ZuImpCompositeCurve3d(copies, 0) : nullptr;
    // The copies live on as the composite's members; without it (or with a copy missing) they go.
    for (int i = 0; i < copies.length(); ++i)
        static_cast<ZuImpCurve3d*>(copies[i])->deleteIfNotUsed();
    return joined;
}

int ZuImpCurve3d::hasStartPoint(ZuPoint3d& start) const {
    ZuImpInterval interval;
    ZuPoint3d end;
    getInterval(interval, start, end);
    return interval.isBoundedBelow();
}

int ZuImpCurve3d::hasEndPoint(ZuPoint3d& end) const {
    ZuImpInterval interval;
    ZuPoint3d start;
    getInterval(interval, start, end);
    return interval.isBoundedAbove();
}

void ZuImpCurve3d::setPoint(ZuImpPointOnCurve3d& p, double t, const ZuPoint3d& pt) const {
    p.setPoint(t, pt);
}

ZuEvaluatorDataCurve* ZuImpCurve3d::curveEvalData(const ZuImpPointOnCurve3d& p) const {
    return p.mData.evaluatorData;
}

const ZuMatrix3d* ZuImpCurve3d::pendingMatrix(const ZuImpPointOnCurve3d& p) const {
    return p.mData.pendingMatrix;
}
