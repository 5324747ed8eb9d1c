// The public curve-curve intersections, forwarding to ZuImpCurveCurveInt3d; the 2D class shares
// that implementation at z = 0 with the normal +Z.

#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuCurveCurveInt2d.h"
#include "ZuCurveCurveInt3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpCurveCurveInt3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuInterval.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Curve = ZuWrapperImp<ZuImpCurve3d>;
using Int = ZuWrapperImp<ZuImpCurveCurveInt3d>;
using Point = ZuWrapperImp<ZuImpPointOnCurve3d>;

// Bounds, tolerance and bound bits into a record that may belong to a public interval, which
// keeps its tie to that interval.
void copyRange(ZuImpInterval& dst, const ZuImpInterval& src) {
    // The one-bound form of set takes a flag for the end it bounds: 1 for a range such as [2,
    // +inf), 0 for one such as (-inf, 2]. The two-sided case is tested first, and a range with no
    // bound at all becomes an unbounded one, so open ends stay open instead of turning into
    // numbers.
    if (src.isBounded())
        dst.set(src.lowerBound(), src.upperBound());
    else if (src.isBoundedBelow())
        dst.set(1, src.lowerBound());
    else if (src.isBoundedAbove())
        dst.set(0, src.upperBound());
    else
        dst.set();
    // None of the set calls above is given the source's tolerance, so it is carried over
    // separately.
    dst.setTolerance(src.tolerance());
}

// A new implementation over the curves' implementations; none when a curve has none (the
// wrapper is then an empty intersection).
ZuImpCurveCurveInt3d* over(const ZuEntityWrapper& c1, const ZuEntityWrapper& c2,
                           const ZuVector3d& normal, const ZuTol& tol) {
    const ZuImpCurve3d* a = Curve::of(c1);
    const ZuImpCurve3d* b = Curve::of(c2);
    return a && b ? new ZuImpCurveCurveInt3d(*a, *b, normal, tol) : nullptr;
}

// The form limited to ranges. An interval without an implementation counts like a curve without
// one: the result is null, and the search is not widened to the whole curves instead.
ZuImpCurveCurveInt3d* over(const ZuEntityWrapper& c1, const ZuEntityWrapper& c2,
                           const ZuInterval& r1, const ZuInterval& r2, const ZuVector3d& normal,
                           const ZuTol& tol) {
    const ZuImpCurve3d* a = Curve::of(c1);
    const ZuImpCurve3d* b = Curve::of(c2);
    const ZuImpInterval* i1 = ZuImpInterval::impInterval(r1);
    const ZuImpInterval* i2 = ZuImpInterval::impInterval(r2);
    return a && b && i1 && i2 ? new ZuImpCurveCurveInt3d(*a, *b, *i1, *i2, normal, tol) : nullptr;
}

// Points an existing wrapper at new curves. Unlike over, which answers null, this leaves w with
// its former curves and results when either curve has no implementation, and the caller gets no
// sign of it.
template <class W>
void setOver(W& w, const ZuEntityWrapper& c1, const ZuEntityWrapper& c2, const ZuVector3d& normal,
             const ZuTol& tol) {
    const ZuImpCurve3d* a = Curve::of(c1);
    const ZuImpCurve3d* b = Curve::of(c2);
    if (a && b)
        Int::apply(w, [&](auto& x) { x.set(*a, *b, normal, tol); });
}

// As above with ranges: all four implementations must be there before anything is changed, so w
// never ends up with new curves and old ranges.
template <class W>
void setOver(W& w, const ZuEntityWrapper& c1, const ZuEntityWrapper& c2, const ZuInterval& r1,
             const ZuInterval& r2, const ZuVector3d& normal, const ZuTol& tol) {
    const ZuImpCurve3d* a = Curve::of(c1);
    const ZuImpCurve3d* b = Curve::of(c2);
    const ZuImpInterval* i1 = ZuImpInterval::impInterval(r1);
    const ZuImpInterval* i2 = ZuImpInterval::impInterval(r2);
    if (a && b && i1 && i2)
        Int::apply(w, [&](auto& x) { x.set(*a, *b, *i1, *i2, normal, tol); });
}

// Copies the ranges of both curves out to the caller's intervals. Both intervals are checked
// before the question is asked, so either both are written or neither is.
template <class W> void rangesOf(const W& w, ZuInterval& range1, ZuInterval& range2) {
    ZuImpInterval* i1 = ZuImpInterval::impInterval(range1);
    ZuImpInterval* i2 = ZuImpInterval::impInterval(range2);
    if (!i1 || !i2)
        return;
    Int::ask(w, [&](auto& x) {
        // The ranges are read into local records and then copied by value, because the caller's
        // records may be tied to their public intervals and copyRange leaves that tie alone.
        ZuImpInterval a, b;
        x.intRanges(a, b);
        copyRange(*i1, a);
        copyRange(*i2, b);
        // ask hands on what the lambda returns; the 0 only gives it a value and is not used.
        return 0;
    });
}

// The direction of the first overlap, index 0, stands for the whole intersection; later overlaps
// are not looked at. Without an implementation or an overlap the answer is 1, the same value the
// local variable starts from.
template <class W> int directionOf(const W& w) {
    const ZuImpCurveCurveInt3d* x = Int::of(w);
    if (!x || x->overlapCount() == 0)
        return 1;
    ZuImpInterval a, b;
    ZuPoint3d s, e;
    int direction = 1;
    // overlapRanges fills all its outputs in one call; the ranges and end points are needed here
    // only as places to write to.
    x->overlapRanges(0, a, b, s, e, direction);
    return direction;
}

// Gives the ranges of overlap j on both curves. The index is checked against overlapCount here, so
// with 2 overlaps j may be 0 or 1; for any other j, or when an implementation is lacking, both
// intervals keep what they held.
template <class W> void overlapRangesOf(const W& w, int j, ZuInterval& range1, ZuInterval& range2) {
    ZuImpInterval* i1 = ZuImpInterval::impInterval(range1);
    ZuImpInterval* i2 = ZuImpInterval::impInterval(range2);
    const ZuImpCurveCurveInt3d* x = Int::of(w);
    if (!i1 || !i2 || !x || j < 0 || j >= x->overlapCount())
        return;
    ZuImpInterval a, b;
    ZuPoint3d s, e;
    int direction = 1;
    x->overlapRanges(j, a, b, s, e, direction);
    copyRange(*i1, a);
    copyRange(*i2, b);
}

// Fills the implementation that the caller's point already has, so the wrapper itself is not
// replaced. The flag picks the curve: true for the first, false for the second. The 2D and 3D
// point wrappers both hold a ZuImpPointOnCurve3d, which is why one template serves both classes.
template <class W, class P> void pointOn(const W& w, int i, P& point, bool first) {
    ZuImpPointOnCurve3d* p = Point::of(point);
    const ZuImpCurveCurveInt3d* x = Int::of(w);
    if (!p || !x)
        return;
    if (first)
        x->getPntOnCurve1(i, *p);
    else
        x->getPntOnCurve2(i, *p);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuCurveCurveInt3d

ZuCurveCurveInt3d::ZuCurveCurveInt3d()
    : ZuEntity3d(over(ZuLine3d::kXAxis, ZuLine3d::kYAxis, ZuVector3d::kIdentity, ZuContext::gTol)) {
}

// The base class receives the implementation directly from over; when that is null the object
// still exists, but as an empty intersection.
ZuCurveCurveInt3d::ZuCurveCurveInt3d(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                                     const ZuVector3d& planeNormal, const ZuTol& tol)
    : ZuEntity3d(over(curve1, curve2, planeNormal, tol)) {}

ZuCurveCurveInt3d::ZuCurveCurveInt3d(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                                     const ZuInterval& range1, const ZuInterval& range2,
                                     const ZuVector3d& planeNormal, const ZuTol& tol)
    : ZuEntity3d(over(curve1, curve2, range1, range2, planeNormal, tol)) {}

// Returns this object whether or not the curves were taken; see setOver for when they are not.
ZuCurveCurveInt3d& ZuCurveCurveInt3d::set(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                                          const ZuVector3d& planeNormal, const ZuTol& tol) {
    setOver(*this, curve1, curve2, planeNormal, tol);
    return *this;
}

ZuCurveCurveInt3d& ZuCurveCurveInt3d::set(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                                          const ZuInterval& range1, const ZuInterval& range2,
                                          const ZuVector3d& planeNormal, const ZuTol& tol) {
    setOver(*this, curve1, curve2, range1, range2, planeNormal, tol);
    return *this;
}

// The implementation keeps its own kind of curve, which is turned into a public 3D entity here.
// Null when it holds no first curve.
ZuEntity3d* ZuCurveCurveInt3d::curve1() const {
    return Int::ask(*this, [](auto& x) { return x.curve1() ? x.curve1()->entity3d(1) : nullptr; });
}

ZuEntity3d* ZuCurveCurveInt3d::curve2() const {
    return Int::ask(*this, [](auto& x) { return x.curve2() ? x.curve2()->entity3d(1) : nullptr; });
}

void ZuCurveCurveInt3d::getIntRanges(ZuInterval& range1, ZuInterval& range2) const {
    rangesOf(*this, range1, range2);
}

ZuVector3d ZuCurveCurveInt3d::planeNormal() const {
    return Int::ask(*this, [](auto& x) { return x.planeNormal(); });
}

ZuTol ZuCurveCurveInt3d::tolerance() const {
    return Int::ask(*this, [](auto& x) { return x.tolerance(); });
}

int ZuCurveCurveInt3d::numIntPoints() const {
    return Int::ask(*this, [](auto& x) { return x.numberOfIntPnts(); });
}

// The index is passed on as it is; this layer does not compare it with numIntPoints.
ZuPoint3d ZuCurveCurveInt3d::intPoint(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.intPnt(i); });
}

// The results come back through the arguments, so without an implementation both parameters keep
// the values the caller put in. Callers that cannot rule this out should set them beforehand.
void ZuCurveCurveInt3d::getIntParams(int i, double& param1, double& param2) const {
    if (const ZuImpCurveCurveInt3d* x = Int::of(*this))
        x->getIntParams(i, param1, param2);
}

void ZuCurveCurveInt3d::getPointOnCurve1(int i, ZuPointOnCurve3d& point) const {
    pointOn(*this, i, point, true);
}

void ZuCurveCurveInt3d::getPointOnCurve2(int i, ZuPointOnCurve3d& point) const {
    pointOn(*this, i, point, false);
}

// As with getIntParams, both configurations stay untouched when there is no implementation.
void ZuCurveCurveInt3d::getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const {
    if (const ZuImpCurveCurveInt3d* x = Int::of(*this))
        x->getConfig(i, config1, config2);
}

int ZuCurveCurveInt3d::isTangential(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.isTangential(i); });
}

int ZuCurveCurveInt3d::isTransversal(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.isTransversal(i); });
}

double ZuCurveCurveInt3d::intPointTol(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.intPntTol(i); });
}

int ZuCurveCurveInt3d::overlapCount() const {
    return Int::ask(*this, [](auto& x) { return x.overlapCount(); });
}

// Describes overlap 0 only, although getOverlapRanges can be asked for each overlap by its index.
int ZuCurveCurveInt3d::overlapDirection() const {
    return directionOf(*this);
}

void ZuCurveCurveInt3d::getOverlapRanges(int j, ZuInterval& range1, ZuInterval& range2) const {
    overlapRangesOf(*this, j, range1, range2);
}

// A change to the implementation goes through apply rather than ask; apply gives back the wrapper,
// so calls can be chained.
ZuCurveCurveInt3d& ZuCurveCurveInt3d::changeCurveOrder() {
    return Int::apply(*this, [](auto& x) { x.changeCurveOrder(); });
}

ZuCurveCurveInt3d& ZuCurveCurveInt3d::orderWrt1() {
    return Int::apply(*this, [](auto& x) { x.orderWrt1(); });
}

ZuCurveCurveInt3d& ZuCurveCurveInt3d::orderWrt2() {
    return Int::apply(*this, [](auto& x) { x.orderWrt2(); });
}

// ---------------------------------------------------------------------------------------------
// ZuCurveCurveInt2d

ZuCurveCurveInt2d::ZuCurveCurveInt2d()
    : ZuEntity2d(over(ZuLine2d::kXAxis, ZuLine2d::kYAxis, ZuVector3d::kZAxis, ZuContext::gTol)) {
    // over builds the same implementation as for the 3D class, so it has to be told that its
    // public object is this 2D one and of which type. This can only happen in the body, once the
    // base class has taken the implementation.
    Int::apply(*this, [this](auto& x) { x.setEntity2d(this, Zu::kCurveCurveInt2d); });
}

// There is no normal to pass in 2D: both curves lie in the plane z = 0, and +Z is fixed as the
// direction from which the configurations are judged.
ZuCurveCurveInt2d::ZuCurveCurveInt2d(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                                     const ZuTol& tol)
    : ZuEntity2d(over(curve1, curve2, ZuVector3d::kZAxis, tol)) {
    Int::apply(*this, [this](auto& x) { x.setEntity2d(this, Zu::kCurveCurveInt2d); });
}

ZuCurveCurveInt2d::ZuCurveCurveInt2d(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                                     const ZuInterval& range1, const ZuInterval& range2,
                                     const ZuTol& tol)
    : ZuEntity2d(over(curve1, curve2, range1, range2, ZuVector3d::kZAxis, tol)) {
    Int::apply(*this, [this](auto& x) { x.setEntity2d(this, Zu::kCurveCurveInt2d); });
}

// +Z has to be given again with each set, since the shared implementation takes a normal every
// time.
ZuCurveCurveInt2d& ZuCurveCurveInt2d::set(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                                          const ZuTol& tol) {
    setOver(*this, curve1, curve2, ZuVector3d::kZAxis, tol);
    return *this;
}

ZuCurveCurveInt2d& ZuCurveCurveInt2d::set(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                                          const ZuInterval& range1, const ZuInterval& range2,
                                          const ZuTol& tol) {
    setOver(*this, curve1, curve2, range1, range2, ZuVector3d::kZAxis, tol);
    return *this;
}

// Differs from the 3D class in asking for the 2D entity of the curve, which matches the return
// type; null again when no first curve is held.
ZuEntity2d* ZuCurveCurveInt2d::curve1() const {
    return Int::ask(*this, [](auto& x) { return x.curve1() ? x.curve1()->entity2d(1) : nullptr; });
}

ZuEntity2d* ZuCurveCurveInt2d::curve2() const {
    return Int::ask(*this, [](auto& x) { return x.curve2() ? x.curve2()->entity2d(1) : nullptr; });
}

void ZuCurveCurveInt2d::getIntRanges(ZuInterval& range1, ZuInterval& range2) const {
    rangesOf(*this, range1, range2);
}

ZuTol ZuCurveCurveInt2d::tolerance() const {
    return Int::ask(*this, [](auto& x) { return x.tolerance(); });
}

int ZuCurveCurveInt2d::numIntPoints() const {
    return Int::ask(*this, [](auto& x) { return x.numberOfIntPnts(); });
}

// The shared implementation answers with a 3D point, which is brought down to x and y here.
ZuPoint2d ZuCurveCurveInt2d::intPoint(int i) const {
    return zuiTo2d(Int::ask(*this, [&](auto& x) { return x.intPnt(i); }));
}

// Parameters need no conversion between 2D and 3D: they belong to the curve, not to the space it
// lies in. They stay as passed in when there is no implementation.
void ZuCurveCurveInt2d::getIntParams(int i, double& param1, double& param2) const {
    if (const ZuImpCurveCurveInt3d* x = Int::of(*this))
        x->getIntParams(i, param1, param2);
}

void ZuCurveCurveInt2d::getPointOnCurve1(int i, ZuPointOnCurve2d& point) const {
    pointOn(*this, i, point, true);
}

void ZuCurveCurveInt2d::getPointOnCurve2(int i, ZuPointOnCurve2d& point) const {
    pointOn(*this, i, point, false);
}

void ZuCurveCurveInt2d::getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const {
    if (const ZuImpCurveCurveInt3d* x = Int::of(*this))
        x->getConfig(i, config1, config2);
}

int ZuCurveCurveInt2d::isTangential(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.isTangential(i); });
}

int ZuCurveCurveInt2d::isTransversal(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.isTransversal(i); });
}

double ZuCurveCurveInt2d::intPointTol(int i) const {
    return Int::ask(*this, [&](auto& x) { return x.intPntTol(i); });
}

int ZuCurveCurveInt2d::overlapCount() const {
    return Int::ask(*this, [](auto& x) { return x.overlapCount(); });
}

// Takes the same path as in 3D, including the answer 1 when nothing overlaps.
int ZuCurveCurveInt2d::overlapDirection() const {
    return directionOf(*this);
}

// An index out of range leaves both intervals as they were, as in 3D.
void ZuCurveCurveInt2d::getOverlapRanges(int j, ZuInterval& range1, ZuInterval& range2) const {
    overlapRangesOf(*this, j, range1, range2);
}

ZuCurveCurveInt2d& ZuCurveCurveInt2d::changeCurveOrder() {
    return Int::apply(*this, [](auto& x) { x.changeCurveOrder(); });
}

ZuCurveCurveInt2d& ZuCurveCurveInt2d::orderWrt1() {
    return Int::apply(*this, [](auto& x) { x.orderWrt1(); });
}

ZuCurveCurveInt2d& ZuCurveCurveInt2d::orderWrt2() {
    return Int::apply(*this, [](auto& x) { x.orderWrt2(); });
}
