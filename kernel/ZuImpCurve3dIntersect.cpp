// The intersection operations of the abstract curve: the hand-over between the two curves of a
// pair, the ranges of one curve, the curve with itself, and the small services the kinds use in
// their own intersections.

#include <cmath>

#include "NmVector.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurveIntShared.h"
#include "kernel/ZuCurveIntersect.h"

namespace {

// Self-intersections closer than this in both parameters to the ends of a closed curve's range
// are its closure.
const double kClosureWindow = 0.001;
// The stand-in ends of an open line in the local refinement.
const double kLocalLineBound = 1e10;

bool isLinearKind(const ZuImpCurve3d& c) {
    static const Zu::EntityId kinds[] = {Zu::kLinearEnt2d, Zu::kLinearEnt3d, Zu::kLine2d,
                                         Zu::kLine3d,      Zu::kLineSeg2d,   Zu::kLineSeg3d,
                                         Zu::kRay2d,       Zu::kRay3d};
    for (Zu::EntityId k : kinds)
        if (c.isKindOf(k, 1))
            return true;
    return false;
}

} // namespace

int ZuImpCurve3d::intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
                                const ZuVector3d& planeNormal, ZuCurveIntData& result,
                                const ZuTol& tol) const {
    return zuiIntersectCurves(range1, range2, *this, *this, planeNormal, result, tol);
}

int ZuImpCurve3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                ZuCurveIntData& result, const ZuTol& tol) const {
    if (!result.orderReversed()) {
        // The other curve answers first, in its own order; the flag reads it back in ours.
        result.reverseOrder();
        const int found = other.intersectWith(*this, planeNormal, result, tol);
        result.reverseOrder();
        return found;
    }
    const int shared = overlap(other, result, tol);
    if (shared)
        return shared;
    ZuImpInterval range1, range2;
    getInterval(range1, 0, 0);
    other.getInterval(range2, 0, 0);
    const int found = zuiIntersectCurves(range1, range2, *this, other, planeNormal, result, tol);
    // Curves that share a stretch leave points scattered over it: the stretch as one overlap.
    if (found)
        zuiFindSharedStretches(*this, range1, other, range2, result, tol);
    return found;
}

int ZuImpCurve3d::intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
                                double offsetDistance, const ZuTol& tol) const {
    ZuImpInterval range;
    ZuPoint3d start, end;
    getInterval(range, start, end);
    const ZuImpCurve3d* searched = this;
    ZuImpOffsetCurve3d* offset = nullptr;
    if (offsetDistance != 0.0) {
        offset = new ZuImpOffsetCurve3d(*this, planeNormal, offsetDistance, 1);
        if (!offset) {
            result.reset();
            return 0;
        }
        searched = offset;
    }
    zuiIntersectCurveSelf(result, tol, *searched, range, planeNormal);
    // A closed curve meets itself where it closes; that point is no crossing.
    if (range.isBounded() && start.isEqualTo(end, tol)) {
        const ZuPoint3d closure = searched->evalPoint(range.lowerBound());
        for (int i = 0; i < result.numIntPoints(); ++i) {
            double t1 = 0.0, t2 = 0.0;
            result.getIntParams(i, t1, t2);
            if (result.intPnt(i).isEqualTo(closure, tol) &&
                std::fabs(t1 - range.lowerBound()) < kClosureWindow &&
                std::fabs(t2 - range.upperBound()) < kClosureWindow) {
                result.removeIntPoint(i);
                break;
            }
        }
    }
    delete offset;
    return result.numIntPoints() > 0 ? 1 : 0;
}

int ZuImpCurve3d::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                   const ZuTol& tol) const {
    sameDirection = 1;
    return isEqualTo(other, tol);
}

bool ZuImpCurve3d::boundariesOverlap(const ZuImpInterval& range1, const ZuImpInterval& range2,
                                     int depth) const {
    const ZuPoint3d a0 = evalPoint(range1.lowerBound()), a1 = evalPoint(range1.upperBound());
    const ZuPoint3d b0 = evalPoint(range2.lowerBound()), b1 = evalPoint(range2.upperBound());
    auto apart = [](double p, double q, double r, double s) {
        return std::fmax(p, q) < std::fmin(r, s) || std::fmax(r, s) < std::fmin(p, q);
    };
    if (apart(a0.x, a1.x, b0.x, b1.x) || apart(a0.y, a1.y, b0.y, b1.y))
        return false;
    // Only a positive depth asks for halves; a negative one would never end.
    if (depth <= 0)
        return true;
    ZuImpInterval halves1[2], halves2[2];
    range1.split(0.5 * (range1.lowerBound() + range1.upperBound()), halves1[0], halves1[1]);
    range2.split(0.5 * (range2.lowerBound() + range2.upperBound()), halves2[0], halves2[1]);
    for (const ZuImpInterval& h1 : halves1)
        for (const ZuImpInterval& h2 : halves2)
            if (boundariesOverlap(h1, h2, depth - 1))
                return true;
    return false;
}

int ZuImpCurve3d::isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const {
    return isOn(p, tol);
}

int ZuImpCurve3d::isWithinBounds(const ZuImpCurve3d& other, const ZuPoint3d& p,
                                 const ZuTol& tol) const {
    return other.isWithinBounds(p, tol);
}

void ZuImpCurve3d::testIntPoints(const ZuImpCurve3d& other, int& count, WyArray<ZuPoint3d>& points,
                                 const ZuTol& tol) const {
    testIntPoints(other, count, points, points, tol);
}

void ZuImpCurve3d::testIntPoints(const ZuImpCurve3d& other, int& count, WyArray<ZuPoint3d>& points1,
                                 WyArray<ZuPoint3d>& points2, const ZuTol& tol) const {
    const bool shared = &points1 == &points2;
    if (count > points1.length())
        count = points1.length();
    if (count > points2.length())
        count = points2.length();
    if (count < 0)
        count = 0;
    int i = 0;
    while (i < count) {
        if (isWithinBounds(points1[i], tol) && other.isWithinBounds(points2[i], tol)) {
            ++i;
            continue;
        }
        --count;
        points1.removeAt(i);
        if (!shared)
            points2.removeAt(i);
    }
}

int ZuImpCurve3d::intersectLocal(const ZuImpCurve3d& other, double& t1, double& t2, int dimension,
                                 ZuPoint3d& point, const ZuTol& tol) const {
    ZuImpInterval range1, range2;
    getInterval(range1, 0, 0);
    other.getInterval(range2, 0, 0);
    if (isLinearKind(other)) {
        // A line is met along its own parameter, open ends standing in at 1e10 along it: a point
        // given as a fraction of so long a segment could not be told to the tolerance.
        range2 = ZuImpInterval(range2.isBoundedBelow() ? range2.lowerBound() : -kLocalLineBound,
                               range2.isBoundedAbove() ? range2.upperBound() : kLocalLineBound);
    }
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this),
        onOther(ZuImpPointOnCurve3d::kScratchPoint, &other);
    NmVector x(2, 0.0);
    x[0] = t1;
    x[1] = t2;
    const NmVector none;
    if (!zuiRefineIntersection(onThis, onOther, dimension, 0, none, none, range1, range2, 1, x,
                               tol.equalPoint()))
        return 0;
    t1 = x[0];
    t2 = x[1];
    const ZuPoint3d p1 = evalPoint(t1), p2 = other.evalPoint(t2);
    point = ZuPoint3d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
    return 1;
}
