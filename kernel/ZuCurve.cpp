// The public curve roots, forwarding to ZuImpCurve3d; the 2D root shares the implementations at
// z = 0. What both roots do beyond forwarding is written once, on 3D values: the closest point
// with its degenerate pre-test, the interval with its boundedness check, and the wrapping of new
// entities for the caller.

#include <type_traits>

#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuInterval.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "ZuTol.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Curve = ZuWrapperImp<ZuImpCurve3d>;
using Point = ZuWrapperImp<ZuImpPointOnCurve3d>;
using Line = ZuWrapperImp<ZuImpLinearEnt3d>;
using Plane = ZuWrapperImp<ZuImpPlanarEnt>;
using Block = ZuWrapperImp<ZuImpBoundBlock3d>;

// The callers below test the result for null, and without an implementation behind the interval
// they leave the curve unasked.
ZuImpInterval* intervalOf(const ZuInterval& iv) {
    return ZuImpInterval::impInterval(iv);
}

// The closest point of the curve to p, asked first of what the curve has degenerated to.
ZuPoint3d closestWithPreTest(const ZuImpCurve3d& c, const ZuPoint3d& p, const ZuTol& tol,
                             bool is2d) {
    // The start value matches neither comparison below, so a kind that is not filled in falls
    // through to the general search.
    Zu::EntityId kind = Zu::kEntity3d;
    // Degeneracy is judged at the library's global tolerance and not at the caller's tol, so a
    // loose tol in the call cannot change which branch is taken. The caller's tol only steers the
    // searches further down.
    if (c.isDegenerate(kind, ZuContext::gTol)) {
        // Position and segment ids differ by dimension, which is why the caller has to say which
        // root is asking. A curve shrunk to one position has a single answer, so p plays no part
        // and one parameter taken from the curve's own interval is enough.
        if (kind == (is2d ? Zu::kPosition2d : Zu::kPosition3d)) {
            ZuImpInterval interval;
            c.getInterval(interval, 0, 0);
            return c.evalPoint(interval.element());
        }
        // A curve that has collapsed onto a segment is searched as that segment. The results of
        // the two end queries are not looked at, so this relies on a segment kind having both
        // ends.
        if (kind == (is2d ? Zu::kLineSeg2d : Zu::kLineSeg3d)) {
            ZuPoint3d start, end;
            c.hasStartPoint(start);
            c.hasEndPoint(end);
            // The direction is the full difference of the ends and is not normalised here: from
            // (1,0,0) to (4,0,0) it is (3,0,0).
            const ZuImpLinearEnt3d segment(start, end - start, 1, 1);
            ZuPoint3d foot;
            segment.closestParamTo(p, foot, tol);
            return foot;
        }
    }
    return c.closestPointTo(p, tol);
}

// The interval set only when it is bounded on the curve's own sides.
int setBoundedLike(ZuImpCurve3d& c, const ZuImpInterval& iv) {
    // The curve's present interval serves only as a pattern for which sides have a bound; its
    // actual limits are not compared.
    ZuImpInterval current;
    c.getInterval(current, 0, 0);
    // Both sides must agree. A curve bounded at both ends takes [2, 5] in place of [0, 10], but
    // refuses an interval that is open above and keeps the one it had.
    if (current.isBoundedBelow() != iv.isBoundedBelow() ||
        current.isBoundedAbove() != iv.isBoundedAbove())
        return 0;
    c.setInterval(iv, 1);
    return 1;
}

// The implementation's block over the curve (or the range) in the wrapper's dimension, in the
// wrapper's block, which keeps the code of its own dimension.
template <class W>
void fillBlock(const ZuImpCurve3d& c, W& wrapper, const ZuInterval* range, int oriented) {
    // The wrapper's type alone fixes the dimension, for the block computation as well as for the
    // entity code set at the end.
    constexpr bool is2d = std::is_same<W, ZuBoundBlock2d>::value;
    ZuImpBoundBlock3d* block = Block::of(wrapper);
    const ZuImpInterval* iv = range ? intervalOf(*range) : nullptr;
    // A range that was passed but has no implementation must stop here. Otherwise iv would be null
    // just as for no range, and the block of the whole curve would be returned for a part of it.
    // The wrapper keeps the state it came with.
    if (!block || (range && !iv))
        return;
    const int dimension = is2d ? 2 : 3;
    *block = iv ? c.boundBlock(dimension, *iv, oriented) : c.boundBlock(dimension, oriented);
    // This has to follow the assignment above, so that the wrapper pointer and entity code set
    // here are the ones that remain. The condition is resolved at compile time because &wrapper
    // fits only one of the two calls; the other branch is not instantiated.
    if constexpr (is2d)
        block->setEntity2d(&wrapper, Zu::kBoundBlock2d);
    else
        block->setEntity3d(&wrapper, Zu::kBoundBlock3d);
}

// Lifts a 3D array into a 2D one, element by element.
void toPlane(const WyArray<ZuPoint3d>& from, WyArray<ZuPoint2d>& to) {
    // Emptying the target first makes the result replace old content instead of being added to it,
    // and keeps index i of both arrays in step.
    to.setLogicalLength(0);
    for (int i = 0; i < from.length(); ++i)
        to.append(zuiTo2d(from[i]));
}

// Derivative vectors take the same path as points; only the overload of zuiTo2d differs.
void toPlane(const WyArray<ZuVector3d>& from, WyArray<ZuVector2d>& to) {
    to.setLogicalLength(0);
    for (int i = 0; i < from.length(); ++i)
        to.append(zuiTo2d(from[i]));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuCurve3d

void ZuCurve3d::getInterval(ZuInterval& interval) const {
    // Without an implementation behind the caller's interval nothing is written to it, and no
    // error is reported.
    if (ZuImpInterval* iv = intervalOf(interval))
        Curve::ask(*this, [&](auto& c) { c.getInterval(*iv, 0, 0); });
}

void ZuCurve3d::getInterval(ZuInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const {
    // Both end points go straight to the implementation. The 2D counterpart goes through
    // temporaries and writes only the ends that are bounded.
    if (ZuImpInterval* iv = intervalOf(interval))
        Curve::ask(*this, [&](auto& c) { c.getInterval(*iv, start, end); });
}

int ZuCurve3d::hasStartPoint(ZuPoint3d& start) const {
    return Curve::ask(*this, [&](auto& c) { return c.hasStartPoint(start); });
}

int ZuCurve3d::hasEndPoint(ZuPoint3d& end) const {
    return Curve::ask(*this, [&](auto& c) { return c.hasEndPoint(end); });
}

ZuCurve3d& ZuCurve3d::reverseParam() {
    return Curve::apply(*this, [](auto& c) { c.reverseParam(); });
}

ZuCurve3d& ZuCurve3d::setInterval() {
    return Curve::apply(*this, [](auto& c) { c.setInterval(); });
}

int ZuCurve3d::setInterval(const ZuInterval& interval) {
    const ZuImpInterval* iv = intervalOf(interval);
    ZuImpCurve3d* c = Curve::of(*this);
    // A zero result covers a missing interval implementation, a missing curve implementation and
    // bounds that do not match the curve's. In each of these cases the curve keeps its interval.
    return iv && c ? setBoundedLike(*c, *iv) : 0;
}

double ZuCurve3d::distanceTo(const ZuPoint3d& p, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.distanceTo(p, tol); });
}

double ZuCurve3d::distanceTo(const ZuCurve3d& other, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    // With no implementation behind the other curve the answer is 0.0, which is also the distance
    // of curves that touch, so the value alone does not tell the two apart.
    return o ? Curve::ask(*this, [&](auto& c) { return c.distanceTo(*o, tol); }) : 0.0;
}

ZuPoint3d ZuCurve3d::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    // The false flag makes the pre-test compare against the 3D entity ids.
    return Curve::ask(*this, [&](auto& c) { return closestWithPreTest(c, p, tol, false); });
}

ZuPoint3d ZuCurve3d::closestPointTo(const ZuCurve3d& other, ZuPoint3d& pntOnOther,
                                    const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    // This overload goes directly to the implementation, without the degenerate pre-test of the
    // point version. If the other curve has no implementation, a default point is returned and
    // pntOnOther is not written.
    return o ? Curve::ask(*this, [&](auto& c) { return c.closestPointTo(*o, pntOnOther, tol); })
             : ZuPoint3d();
}

void ZuCurve3d::getClosestPointTo(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv,
                                  const ZuTol& tol) const {
    // The answer is written into the implementation the caller's object already holds, so no new
    // object changes hands.
    if (ZuImpPointOnCurve3d* on = Point::of(pntOnCrv))
        Curve::ask(*this, [&](auto& c) { c.getClosestPointTo(p, *on, tol); });
}

void ZuCurve3d::getClosestPointTo(const ZuCurve3d& other, ZuPointOnCurve3d& pntOnThisCrv,
                                  ZuPointOnCurve3d& pntOnOtherCrv, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPointOnCurve3d* a = Point::of(pntOnThisCrv);
    ZuImpPointOnCurve3d* b = Point::of(pntOnOtherCrv);
    // All three must be present before the curve is asked, so a missing one leaves both of the
    // caller's points as they were.
    if (o && a && b)
        Curve::ask(*this, [&](auto& c) { c.getClosestPointTo(*o, *a, *b, tol); });
}

ZuPoint3d ZuCurve3d::projClosestPointTo(const ZuPoint3d& p, const ZuVector3d& projectDirection,
                                        const ZuTol& tol) const {
    return Curve::ask(*this,
                      [&](auto& c) { return c.projClosestPointTo(p, projectDirection, tol); });
}

void ZuCurve3d::getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& projectDirection,
                                      ZuPointOnCurve3d& pntOnCrv, const ZuTol& tol) const {
    // Here too the caller's own point on the curve receives the result, and it stays unchanged
    // when it has no implementation.
    if (ZuImpPointOnCurve3d* on = Point::of(pntOnCrv))
        Curve::ask(*this, [&](auto& c) { c.getProjClosestPointTo(p, projectDirection, *on, tol); });
}

ZuPoint3d ZuCurve3d::projClosestPointTo(const ZuCurve3d& other, const ZuVector3d& projectDirection,
                                        ZuPoint3d& pntOnOtherCrv, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    // The fallback for a missing other curve is a default point, with pntOnOtherCrv left alone.
    return o ? Curve::ask(*this,
                          [&](auto& c) {
                              return c.projClosestPointTo(*o, projectDirection, pntOnOtherCrv, tol);
                          })
             : ZuPoint3d();
}

void ZuCurve3d::getProjClosestPointTo(const ZuCurve3d& other, const ZuVector3d& projectDirection,
                                      ZuPointOnCurve3d& pntOnThisCrv,
                                      ZuPointOnCurve3d& pntOnOtherCrv, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPointOnCurve3d* a = Point::of(pntOnThisCrv);
    ZuImpPointOnCurve3d* b = Point::of(pntOnOtherCrv);
    // As in the unprojected version, either both points are handed over or neither is.
    if (o && a && b)
        Curve::ask(*this,
                   [&](auto& c) { c.getProjClosestPointTo(*o, projectDirection, *a, *b, tol); });
}

int ZuCurve3d::getNormalPoint(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv,
                              const ZuTol& tol) const {
    ZuImpPointOnCurve3d* on = Point::of(pntOnCrv);
    // Zero can mean that pntOnCrv has no implementation, or be the curve's own negative answer;
    // callers should read pntOnCrv only after a nonzero result.
    return on ? Curve::ask(*this, [&](auto& c) { return c.getNormalPoint(p, *on, tol); }) : 0;
}

int ZuCurve3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.isOn(p, param, tol); });
}

double ZuCurve3d::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.paramOf(p, tol); });
}

int ZuCurve3d::isClosed(const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.isClosed(tol); });
}

int ZuCurve3d::isPeriodic(double& period) const {
    return Curve::ask(*this, [&](auto& c) { return c.isPeriodic(period, 0); });
}

int ZuCurve3d::isLinear(ZuLine3d& line, const ZuTol& tol) const {
    ZuImpLinearEnt3d* l = Line::of(line);
    // The caller's line is filled in place through its implementation. Without one the test is not
    // run and the answer is 0.
    return l ? Curve::ask(*this, [&](auto& c) { return c.isLinear(*l, tol); }) : 0;
}

int ZuCurve3d::isPlanar(ZuPlane& plane, const ZuTol& tol) const {
    ZuImpPlanarEnt* pl = Plane::of(plane);
    return pl ? Curve::ask(*this, [&](auto& c) { return c.isPlanar(*pl, tol); }) : 0;
}

int ZuCurve3d::isCoplanarWith(const ZuCurve3d& other, ZuPlane& plane, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPlanarEnt* pl = Plane::of(plane);
    // Both the other curve and the plane that receives the answer are needed; if either lacks an
    // implementation the result is 0, the same as for curves that are not coplanar.
    return o && pl ? Curve::ask(*this, [&](auto& c) { return c.isCoplanarWith(*o, *pl, tol); }) : 0;
}

double ZuCurve3d::length(double fromParam, double toParam, double tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.length(fromParam, toParam, tol); });
}

double ZuCurve3d::paramAtLength(double datumParam, double length, int posParamDir,
                                double tol) const {
    return Curve::ask(
        *this, [&](auto& c) { return c.paramAtLength(datumParam, length, posParamDir, tol); });
}

int ZuCurve3d::area(double startParam, double endParam, double& value, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.area(startParam, endParam, value, tol); });
}

int ZuCurve3d::isDegenerate(Zu::EntityId& degenerateType, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.isDegenerate(degenerateType, tol); });
}

int ZuCurve3d::isDegenerate(ZuEntity3d*& entity, const ZuTol& tol) const {
    // Cleared before anything can fail, so a caller never reads a stale pointer after a negative
    // answer.
    entity = nullptr;
    return Curve::ask(*this, [&](auto& c) {
        ZuImpEntity3d* made = nullptr;
        const int degenerate = c.isDegenerate(made, tol);
        // The curve hands back a bare implementation, which the caller cannot use until it is
        // wrapped. If wrapping yields nothing, no one would hold the implementation, so it is
        // released at once.
        if (degenerate && made) {
            entity = newEntity3d(made);
            if (!entity)
                made->deleteIfNotUsed();
        }
        // The degeneracy result stands even when no entity could be delivered. A caller must
        // therefore test entity separately from the return value.
        return degenerate;
    });
}

void ZuCurve3d::getLocalClosestPoints(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv,
                                      const ZuInterval* range, const ZuTol& tol) const {
    ZuImpPointOnCurve3d* on = Point::of(pntOnCrv);
    const ZuImpInterval* iv = range ? intervalOf(*range) : nullptr;
    // A null range is legal and is passed on as a null iv. A range that has no implementation also
    // gives a null iv, and the second half of the test keeps it from being mistaken for the first
    // case.
    if (on && (!range || iv))
        Curve::ask(*this, [&](auto& c) { c.getLocalClosestPoints(p, *on, iv, tol); });
}

void ZuCurve3d::getLocalClosestPoints(const ZuCurve3d& other, ZuPointOnCurve3d& pntOnThisCrv,
                                      ZuPointOnCurve3d& pntOnOtherCrv, const ZuInterval* range1,
                                      const ZuInterval* range2, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPointOnCurve3d* a = Point::of(pntOnThisCrv);
    ZuImpPointOnCurve3d* b = Point::of(pntOnOtherCrv);
    const ZuImpInterval* r1 = range1 ? intervalOf(*range1) : nullptr;
    const ZuImpInterval* r2 = range2 ? intervalOf(*range2) : nullptr;
    // Each range is checked by itself, so one curve may be limited while the other is not. If
    // either given range cannot be resolved, neither point is touched.
    if (o && a && b && (!range1 || r1) && (!range2 || r2))
        Curve::ask(*this, [&](auto& c) { c.getLocalClosestPoints(*o, *a, *b, r1, r2, tol); });
}

ZuPoint3d ZuCurve3d::evalPoint(double param) const {
    return Curve::ask(*this, [&](auto& c) { return c.evalPoint(param); });
}

ZuPoint3d ZuCurve3d::evalPoint(double param, int numDeriv, WyArray<ZuVector3d>& derivArray) const {
    // Derivatives left from an earlier call must not survive, since the caller reads the array by
    // index and length.
    derivArray.setLogicalLength(0);
    return Curve::ask(*this, [&](auto& c) { return c.evalPoint(param, numDeriv, derivArray); });
}

void ZuCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                WyArray<ZuPoint3d>& pointArray, WyArray<double>& paramArray,
                                bool flag) const {
    // Both arrays are emptied together because entry i of one belongs to entry i of the other.
    pointArray.setLogicalLength(0);
    paramArray.setLogicalLength(0);
    Curve::ask(*this, [&](auto& c) {
        c.getSamplePoints(fromParam, toParam, approxEps, pointArray, paramArray, nullptr, nullptr,
                          flag);
    });
}

void ZuCurve3d::getSamplePoints(int numSample, WyArray<ZuPoint3d>& pointArray) const {
    pointArray.setLogicalLength(0);
    // The parameters are optional for the implementation and passed by pointer; null says that
    // this caller wants only the points.
    Curve::ask(*this, [&](auto& c) { c.getSamplePoints(numSample, pointArray, nullptr); });
}

void ZuCurve3d::getSamplePoints(int numSample, WyArray<ZuPoint3d>& pointArray,
                                WyArray<double>& paramArray) const {
    pointArray.setLogicalLength(0);
    paramArray.setLogicalLength(0);
    Curve::ask(*this, [&](auto& c) { c.getSamplePoints(numSample, pointArray, &paramArray); });
}

void ZuCurve3d::getSplitCurves(double param, ZuCurve3d*& piece1, ZuCurve3d*& piece2) const {
    // Both outputs are defined from here on, whichever way the method ends: with no
    // implementation, or with a piece the split did not produce.
    piece1 = piece2 = nullptr;
    const ZuImpCurve3d* c = Curve::of(*this);
    if (!c)
        return;
    ZuImpCurve3d* imps[2] = {nullptr, nullptr};
    // The split fills plain implementations. Each is then wrapped on its own, so one missing piece
    // does not hold back the other.
    c->getSplitCurves(param, imps[0], imps[1]);
    ZuCurve3d** out[2] = {&piece1, &piece2};
    for (int i = 0; i < 2; ++i) {
        if (!imps[i])
            continue;
        *out[i] = new ZuCurve3d(imps[i]);
        // Without its wrapper the piece has no owner: it goes.
        if (!*out[i])
            imps[i]->deleteIfNotUsed();
    }
}

int ZuCurve3d::explode(WyArray<void*>& curveArray, WyArray<int>& isNew,
                       const ZuInterval* range) const {
    const ZuImpCurve3d* c = Curve::of(*this);
    const ZuImpInterval* iv = range ? intervalOf(*range) : nullptr;
    if (!c || (range && !iv)) {
        // A refused call returns empty arrays and not the caller's old ones, whose pointers could
        // otherwise be taken for new pieces.
        curveArray.setLogicalLength(0);
        isNew.setLogicalLength(0);
        return 0;
    }
    // At this point the array holds implementations behind its void pointers. The loop below
    // replaces them in place, so that on return each non-null slot refers to a public entity.
    const int result = c->explode(curveArray, isNew, iv);
    for (int i = 0; i < curveArray.length(); ++i) {
        // The cast is unchecked and depends on the implementation having stored its pieces as
        // ZuImpCurve3d pointers.
        ZuImpCurve3d* piece = static_cast<ZuImpCurve3d*>(curveArray[i]);
        if (!piece)
            continue;
        // An index beyond the flags counts as not new. With three pieces and flags {1, 0}, piece 0
        // gets a fresh wrapper, while pieces 1 and 2 are asked for the entity they already have.
        if (i < isNew.length() && isNew[i]) {
            ZuCurve3d* w = new ZuCurve3d(piece);
            // When no wrapper was made the piece is released and its slot becomes null. The array
            // is not shortened, so the remaining pieces stay aligned with isNew, and callers must
            // expect null entries.
            if (!w)
                piece->deleteIfNotUsed();
            curveArray[i] = w;
        } else {
            // A piece that is not new was not made for this caller, so it gets no second wrapper;
            // its own entity is handed out instead.
            curveArray[i] = piece->entity3d(1);
        }
    }
    return result;
}

ZuEntity3d* ZuCurve3d::project(const ZuPlanarEnt& projPlane, const ZuVector3d& projDir,
                               const ZuTol& tol) const {
    const ZuImpCurve3d* c = Curve::of(*this);
    const ZuImpPlanarEnt* pl = Plane::of(projPlane);
    // One null pointer stands for every way of having no projection: no curve implementation, no
    // plane implementation or no result from the curve.
    ZuImpEntity3d* made = c && pl ? c->project(*pl, projDir, tol) : nullptr;
    if (!made)
        return nullptr;
    // The projection need not be of this curve's type, so the wrapper is made through newEntity3d
    // and the caller receives the general entity pointer.
    ZuEntity3d* w = newEntity3d(made);
    if (!w)
        made->deleteIfNotUsed();
    return w;
}

ZuEntity3d* ZuCurve3d::orthoProject(const ZuPlanarEnt& projPlane, const ZuTol& tol) const {
    const ZuImpCurve3d* c = Curve::of(*this);
    const ZuImpPlanarEnt* pl = Plane::of(projPlane);
    ZuImpEntity3d* made = c && pl ? c->orthoProject(*pl, tol) : nullptr;
    if (!made)
        return nullptr;
    // Ownership runs as in project: the wrapper takes over the new implementation, and if there is
    // no wrapper the implementation is released and null is returned.
    ZuEntity3d* w = newEntity3d(made);
    if (!w)
        made->deleteIfNotUsed();
    return w;
}

ZuBoundBlock3d ZuCurve3d::boundBlock() const {
    ZuBoundBlock3d result;
    // A curve without an implementation yields the default block, which the caller cannot
    // distinguish by a return code.
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, nullptr, 1);
    return result;
}

ZuBoundBlock3d ZuCurve3d::boundBlock(const ZuInterval& range) const {
    ZuBoundBlock3d result;
    // The address of range is never null, so fillBlock always treats it as a real limit and leaves
    // the default block if it cannot be resolved.
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, &range, 1);
    return result;
}

ZuBoundBlock3d ZuCurve3d::orthoBoundBlock() const {
    ZuBoundBlock3d result;
    // The final 0 is the only difference from boundBlock; it asks the curve for a block that is
    // not oriented.
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, nullptr, 0);
    return result;
}

ZuBoundBlock3d ZuCurve3d::orthoBoundBlock(const ZuInterval& range) const {
    ZuBoundBlock3d result;
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, &range, 0);
    return result;
}

// ---------------------------------------------------------------------------------------------
// ZuCurve2d

void ZuCurve2d::getInterval(ZuInterval& interval) const {
    if (ZuImpInterval* iv = intervalOf(interval))
        Curve::ask(*this, [&](auto& c) { c.getInterval(*iv, 0, 0); });
}

void ZuCurve2d::getInterval(ZuInterval& interval, ZuPoint2d& start, ZuPoint2d& end) const {
    ZuImpInterval* iv = intervalOf(interval);
    if (!iv)
        return;
    // The interval is filled first and then consulted. For a curve bounded only below, start is
    // written and end keeps the value the caller gave it.
    Curve::ask(*this, [&](auto& c) {
        ZuPoint3d s, e;
        c.getInterval(*iv, s, e);
        if (iv->isBoundedBelow())
            start = zuiTo2d(s);
        if (iv->isBoundedAbove())
            end = zuiTo2d(e);
    });
}

int ZuCurve2d::hasStartPoint(ZuPoint2d& start) const {
    return Curve::ask(*this, [&](auto& c) {
        ZuPoint3d s;
        const int bounded = c.hasStartPoint(s);
        // The caller's point is written only when the end exists; otherwise the 3D temporary is
        // dropped and start stays unchanged.
        if (bounded)
            start = zuiTo2d(s);
        return bounded;
    });
}

int ZuCurve2d::hasEndPoint(ZuPoint2d& end) const {
    return Curve::ask(*this, [&](auto& c) {
        ZuPoint3d e;
        const int bounded = c.hasEndPoint(e);
        // The same rule holds at the upper end: an unbounded side returns 0 and leaves end alone.
        if (bounded)
            end = zuiTo2d(e);
        return bounded;
    });
}

ZuCurve2d& ZuCurve2d::reverseParam() {
    return Curve::apply(*this, [](auto& c) { c.reverseParam(); });
}

ZuCurve2d& ZuCurve2d::setInterval() {
    return Curve::apply(*this, [](auto& c) { c.setInterval(); });
}

int ZuCurve2d::setInterval(const ZuInterval& interval) {
    const ZuImpInterval* iv = intervalOf(interval);
    ZuImpCurve3d* c = Curve::of(*this);
    // The boundedness rule is the one the 3D root uses, since setBoundedLike works on the
    // implementation and does not depend on dimension.
    return iv && c ? setBoundedLike(*c, *iv) : 0;
}

double ZuCurve2d::distanceTo(const ZuPoint2d& p, const ZuTol& tol) const {
    // The point is lifted into 3D for the call. The distance is a plain number and needs no
    // conversion back.
    return Curve::ask(*this, [&](auto& c) { return c.distanceTo(zuiTo3d(p), tol); });
}

double ZuCurve2d::distanceTo(const ZuCurve2d& other, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    return o ? Curve::ask(*this, [&](auto& c) { return c.distanceTo(*o, tol); }) : 0.0;
}

ZuPoint2d ZuCurve2d::closestPointTo(const ZuPoint2d& p, const ZuTol& tol) const {
    // The true flag selects the 2D entity ids in the pre-test. With false, a degenerate 2D curve
    // would match neither id and go to the general search.
    return zuiTo2d(
        Curve::ask(*this, [&](auto& c) { return closestWithPreTest(c, zuiTo3d(p), tol, true); }));
}

ZuPoint2d ZuCurve2d::closestPointTo(const ZuCurve2d& other, ZuPoint2d& pntOnOther,
                                    const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    if (!o)
        return ZuPoint2d();
    // The foot on the other curve comes back in a 3D temporary and is converted inside the lambda,
    // before that temporary goes out of scope; the foot on this curve is converted outside.
    return zuiTo2d(Curve::ask(*this, [&](auto& c) {
        ZuPoint3d q;
        const ZuPoint3d p = c.closestPointTo(*o, q, tol);
        pntOnOther = zuiTo2d(q);
        return p;
    }));
}

void ZuCurve2d::getClosestPointTo(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv,
                                  const ZuTol& tol) const {
    // The 2D point-on-curve wrapper holds the same 3D implementation type, so only p needs lifting
    // and the result needs no conversion.
    if (ZuImpPointOnCurve3d* on = Point::of(pntOnCrv))
        Curve::ask(*this, [&](auto& c) { c.getClosestPointTo(zuiTo3d(p), *on, tol); });
}

void ZuCurve2d::getClosestPointTo(const ZuCurve2d& other, ZuPointOnCurve2d& pntOnThisCrv,
                                  ZuPointOnCurve2d& pntOnOtherCrv, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPointOnCurve3d* a = Point::of(pntOnThisCrv);
    ZuImpPointOnCurve3d* b = Point::of(pntOnOtherCrv);
    if (o && a && b)
        Curve::ask(*this, [&](auto& c) { c.getClosestPointTo(*o, *a, *b, tol); });
}

int ZuCurve2d::getNormalPoint(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv,
                              const ZuTol& tol) const {
    ZuImpPointOnCurve3d* on = Point::of(pntOnCrv);
    return on ? Curve::ask(*this, [&](auto& c) { return c.getNormalPoint(zuiTo3d(p), *on, tol); })
              : 0;
}

int ZuCurve2d::isOn(const ZuPoint2d& p, double& param, const ZuTol& tol) const {
    // The parameter passes through unchanged because both roots use the parametrisation of the one
    // shared implementation.
    return Curve::ask(*this, [&](auto& c) { return c.isOn(zuiTo3d(p), param, tol); });
}

double ZuCurve2d::paramOf(const ZuPoint2d& p, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.paramOf(zuiTo3d(p), tol); });
}

int ZuCurve2d::isClosed(const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.isClosed(tol); });
}

int ZuCurve2d::isPeriodic(double& period) const {
    return Curve::ask(*this, [&](auto& c) { return c.isPeriodic(period, 0); });
}

int ZuCurve2d::isLinear(ZuLine2d& line, const ZuTol& tol) const {
    ZuImpLinearEnt3d* l = Line::of(line);
    // ZuLine2d also wraps the 3D linear implementation, so the curve can fill it directly.
    return l ? Curve::ask(*this, [&](auto& c) { return c.isLinear(*l, tol); }) : 0;
}

double ZuCurve2d::length(double fromParam, double toParam, double tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.length(fromParam, toParam, tol); });
}

double ZuCurve2d::paramAtLength(double datumParam, double length, int posParamDir,
                                double tol) const {
    return Curve::ask(
        *this, [&](auto& c) { return c.paramAtLength(datumParam, length, posParamDir, tol); });
}

int ZuCurve2d::area(double startParam, double endParam, double& value, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.area(startParam, endParam, value, tol); });
}

int ZuCurve2d::isDegenerate(Zu::EntityId& degenerateType, const ZuTol& tol) const {
    return Curve::ask(*this, [&](auto& c) { return c.isDegenerate(degenerateType, tol); });
}

int ZuCurve2d::isDegenerate(ZuEntity2d*& entity, const ZuTol& tol) const {
    entity = nullptr;
    return Curve::ask(*this, [&](auto& c) {
        ZuImpEntity3d* made = nullptr;
        const int degenerate = c.isDegenerate(made, tol);
        if (degenerate && made) {
            // The path is that of the 3D overload except for newEntity2d, which must be used here
            // so that the caller gets a 2D wrapper around the 3D implementation.
            entity = newEntity2d(made);
            if (!entity)
                made->deleteIfNotUsed();
        }
        return degenerate;
    });
}

void ZuCurve2d::getLocalClosestPoints(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv,
                                      const ZuInterval* range, const ZuTol& tol) const {
    ZuImpPointOnCurve3d* on = Point::of(pntOnCrv);
    const ZuImpInterval* iv = range ? intervalOf(*range) : nullptr;
    // The test again separates no range, which is allowed, from an unusable range, which cancels
    // the call and leaves pntOnCrv unchanged.
    if (on && (!range || iv))
        Curve::ask(*this, [&](auto& c) { c.getLocalClosestPoints(zuiTo3d(p), *on, iv, tol); });
}

void ZuCurve2d::getLocalClosestPoints(const ZuCurve2d& other, ZuPointOnCurve2d& pntOnThisCrv,
                                      ZuPointOnCurve2d& pntOnOtherCrv, const ZuInterval* range1,
                                      const ZuInterval* range2, const ZuTol& tol) const {
    const ZuImpCurve3d* o = Curve::of(other);
    ZuImpPointOnCurve3d* a = Point::of(pntOnThisCrv);
    ZuImpPointOnCurve3d* b = Point::of(pntOnOtherCrv);
    const ZuImpInterval* r1 = range1 ? intervalOf(*range1) : nullptr;
    const ZuImpInterval* r2 = range2 ? intervalOf(*range2) : nullptr;
    // Both point objects, the other curve and every range that was given must resolve before
    // anything is searched.
    if (o && a && b && (!range1 || r1) && (!range2 || r2))
        Curve::ask(*this, [&](auto& c) { c.getLocalClosestPoints(*o, *a, *b, r1, r2, tol); });
}

ZuPoint2d ZuCurve2d::evalPoint(double param) const {
    return zuiTo2d(Curve::ask(*this, [&](auto& c) { return c.evalPoint(param); }));
}

ZuPoint2d ZuCurve2d::evalPoint(double param, int numDeriv, WyArray<ZuVector2d>& derivArray) const {
    derivArray.setLogicalLength(0);
    return zuiTo2d(Curve::ask(*this, [&](auto& c) {
        // Derivatives are collected as 3D vectors and flattened one by one, so derivArray ends up
        // with as many entries as the implementation delivered, which is not assumed to equal
        // numDeriv.
        WyArray<ZuVector3d> derivs;
        const ZuPoint3d p = c.evalPoint(param, numDeriv, derivs);
        toPlane(derivs, derivArray);
        return p;
    }));
}

void ZuCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                WyArray<ZuPoint2d>& pointArray, WyArray<double>& paramArray) const {
    pointArray.setLogicalLength(0);
    paramArray.setLogicalLength(0);
    Curve::ask(*this, [&](auto& c) {
        // Only the points need a 3D temporary. The parameters are plain numbers and go directly
        // into the caller's array.
        WyArray<ZuPoint3d> points;
        c.getSamplePoints(fromParam, toParam, approxEps, points, paramArray, nullptr, nullptr,
                          false);
        toPlane(points, pointArray);
    });
}

void ZuCurve2d::getSamplePoints(int numSample, WyArray<ZuPoint2d>& pointArray) const {
    pointArray.setLogicalLength(0);
    Curve::ask(*this, [&](auto& c) {
        WyArray<ZuPoint3d> points;
        c.getSamplePoints(numSample, points, nullptr);
        toPlane(points, pointArray);
    });
}

void ZuCurve2d::getSplitCurves(double param, ZuCurve2d*& piece1, ZuCurve2d*& piece2) const {
    piece1 = piece2 = nullptr;
    const ZuImpCurve3d* c = Curve::of(*this);
    if (!c)
        return;
    ZuImpCurve3d* imps[2] = {nullptr, nullptr};
    c->getSplitCurves(param, imps[0], imps[1]);
    // The array of output addresses lets one loop treat both pieces alike, with imps[i] always
    // belonging to out[i].
    ZuCurve2d** out[2] = {&piece1, &piece2};
    for (int i = 0; i < 2; ++i) {
        if (!imps[i])
            continue;
        *out[i] = new ZuCurve2d(imps[i]);
        // A piece that could not be wrapped is released here, and its output stays null.
        if (!*out[i])
            imps[i]->deleteIfNotUsed();
    }
}

int ZuCurve2d::explode(WyArray<void*>& curveArray, WyArray<int>& isNew,
                       const ZuInterval* range) const {
    const ZuImpCurve3d* c = Curve::of(*this);
    const ZuImpInterval* iv = range ? intervalOf(*range) : nullptr;
    if (!c || (range && !iv)) {
        curveArray.setLogicalLength(0);
        isNew.setLogicalLength(0);
        return 0;
    }
    const int result = c->explode(curveArray, isNew, iv);
    for (int i = 0; i < curveArray.length(); ++i) {
        ZuImpCurve3d* piece = static_cast<ZuImpCurve3d*>(curveArray[i]);
        if (!piece)
            continue;
        // The wrapper must be the 2D one, as the caller gets untyped pointers and has to cast them
        // back to the 2D class.
        if (i < isNew.length() && isNew[i]) {
            ZuCurve2d* w = new ZuCurve2d(piece);
            if (!w)
                piece->deleteIfNotUsed();
            curveArray[i] = w;
        } else {
            // An existing piece is asked for its 2D entity, matching the wrappers made in the
            // other branch.
            curveArray[i] = piece->entity2d(1);
        }
    }
    return result;
}

ZuBoundBlock2d ZuCurve2d::boundBlock() const {
    ZuBoundBlock2d result;
    // ZuBoundBlock2d as the result type makes fillBlock ask for a two-dimensional block and set
    // the 2D entity code.
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, nullptr, 1);
    return result;
}

ZuBoundBlock2d ZuCurve2d::boundBlock(const ZuInterval& range) const {
    ZuBoundBlock2d result;
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, &range, 1);
    return result;
}

ZuBoundBlock2d ZuCurve2d::orthoBoundBlock() const {
    ZuBoundBlock2d result;
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, nullptr, 0);
    return result;
}

ZuBoundBlock2d ZuCurve2d::orthoBoundBlock(const ZuInterval& range) const {
    ZuBoundBlock2d result;
    // Range and orientation are independent: this call limits the block to the range and passes 0
    // for an unoriented one.
    if (const ZuImpCurve3d* c = Curve::of(*this))
        fillBlock(*c, result, &range, 0);
    return result;
}
