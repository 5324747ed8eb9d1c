// Every public wrapper class built while the allocation hook refuses its implementation's block:
// it is an empty entity of its kind. Each of its operations, and each operation of its bases,
// runs without touching the null implementation (ASan and UBSan watch), queries give their
// neutral answers, out-parameters stay as the caller left them, changes return the wrapper and
// allocate nothing. Whole wrappers given a wrapper without an implementation as an argument are
// left as they were.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WyArray.h"
#include "ZuAugPolyline3d.h"
#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuCurveCurveInt2d.h"
#include "ZuCurveCurveInt3d.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "ZuPointOnSurface.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "ZuPosition2d.h"
#include "ZuPosition3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/RefusedImplementation.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::withImplementationRefused;

namespace {

// One default tolerance serves every call below. The expected answers for an empty wrapper don't
// depend on its values, so it matters only where whole wrappers are compared or intersected, as in
// expectRootCopying and the curve-curve tests.
const ZuTol kTol;

// Exact comparisons: an untouched out-parameter keeps its bits.
bool same(const ZuPoint3d& a, const ZuPoint3d& b) {
    // Plain == per coordinate, with no tolerance: a value that was recomputed and is off by one
    // rounding step fails. A NaN coordinate never matches, not even itself, and -0.0 matches 0.0,
    // so a mark used with these overloads must be an ordinary nonzero number.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const ZuVector3d& a, const ZuVector3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const ZuPoint2d& a, const ZuPoint2d& b) {
    return a.x == b.x && a.y == b.y;
}
bool same(const ZuVector2d& a, const ZuVector2d& b) {
    return a.x == b.x && a.y == b.y;
}

// The marks are preset into out-parameters to show whether a call wrote to them. Every coordinate
// is nonzero and differs from its neighbours, so both a write of the neutral zero point and a swap
// of coordinates show up. Each value is a multiple of 1/16 and therefore exact in binary, which
// suits the exact comparison in same().
const ZuPoint3d kMark3(7.5, -8.25, 9.125);
const ZuVector3d kMarkV3(-1.5, 2.75, -3.0625);
const ZuPoint2d kMark2(7.5, -8.25);
const ZuVector2d kMarkV2(-1.5, 2.75);

// Builds an array from its arguments by folding append over the comma operator, which evaluates
// left to right, so element i is argument i. The array takes its memory from the heap, so callers
// build their arrays before a CountingHooks starts or after its count has been read.
template <class... P> WyArray<ZuPoint3d> points3(P... p) {
    WyArray<ZuPoint3d> a;
    (a.append(p), ...);
    return a;
}
template <class... P> WyArray<ZuPoint2d> points2(P... p) {
    WyArray<ZuPoint2d> a;
    (a.append(p), ...);
    return a;
}
template <class... V> WyArray<ZuVector3d> vectors3(V... v) {
    WyArray<ZuVector3d> a;
    (a.append(v), ...);
    return a;
}
// Takes the knots in the order given; the tests pass increasing values such as {0, 1, 2}, one per
// fit point. Like the array helpers it belongs outside a counted stretch and outside the maker
// lambdas, where the refusal is meant for the wrapper's own implementation block.
ZuKnotVector knots(std::initializer_list<double> k) {
    WyArray<double> a;
    for (double x : k)
        a.append(x);
    return ZuKnotVector(a, 1e-9);
}

// Each constructor of W in the table, run with the implementation's block refused, gives a
// wrapper that check() accepts.
template <class W>
void forEachConstructor(const std::vector<std::function<W()>>& makers,
                        const std::function<void(W&)>& check) {
    // EXPECT rather than ASSERT, so one failing constructor doesn't hide the ones after it, and
    // the index in the message tells which entry of the table it was. check() must run with
    // allocation working again, because the checks passed in build copies and other whole
    // wrappers. W has to be named by the caller, since it can't be deduced from a braced list of
    // lambdas.
    for (size_t i = 0; i < makers.size(); ++i)
        EXPECT_TRUE(withImplementationRefused(makers[i], check)) << "constructor " << i;
}

// The wrapper of a given kind without its implementation, for use as an argument.
template <class W>
void withEmpty(const std::function<W()>& make, const std::function<void(W&)>& use) {
    // The empty wrapper reaches use() by reference and should not be kept beyond it. An ASSERT,
    // here or inside a lambda, returns just from the function it stands in, so a test that makes
    // several withEmpty calls goes on with the next one after a failure.
    ASSERT_TRUE(withImplementationRefused(make, use));
}

// ---------------------------------------------------------------------------------------------
// The roots

void expectEmptyEntity3d(ZuEntity3d& w, const ZuEntity3d& whole) {
    {
        // The counter lives in an inner scope so that it is gone before copy() below, which has to
        // allocate a new wrapper object.
        CountingHooks hooks;
        // An empty wrapper answers with the root kind whatever its class is: an empty line or
        // plane says kEntity3d here, not its own kind. The kind thus comes from the
        // implementation, and type() can serve to tell an empty wrapper from a whole one.
        EXPECT_EQ(w.type(), Zu::kEntity3d);
        EXPECT_EQ(w.isKindOf(Zu::kEntity3d), 1);
        // whole must be of a kind other than the root, or this line would contradict the one above
        // it. Every caller passes a concrete entity such as a line, a plane or a block.
        EXPECT_EQ(w.isKindOf(whole.type()), 0);
        EXPECT_EQ(w.isKindOf(Zu::kEntity2d), 0);
        EXPECT_EQ(w.isEqualTo(whole, kTol), 0);
        EXPECT_EQ(whole.isEqualTo(w, kTol), 0);
        // Equality isn't reflexive for an empty wrapper: it differs even from itself. Code that
        // looks an entity up by isEqualTo can't find an empty one that way. The operators below
        // agree with this, == giving 0 and != giving 1 whichever side is empty.
        EXPECT_EQ(w.isEqualTo(w, kTol), 0);
        EXPECT_EQ(w == whole, 0);
        EXPECT_EQ(w != whole, 1);
        EXPECT_EQ(whole == w, 0);
        EXPECT_EQ(whole != w, 1);
        EXPECT_EQ(w.isOn(ZuPoint3d(), kTol), 0);
        // Each change must hand back the wrapper itself, so that chained calls keep working on an
        // empty entity. The arguments are real movements, not identities, so a missing null test
        // would reach the implementation.
        EXPECT_EQ(&w.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 2, 3))), &w);
        EXPECT_EQ(&w.translateBy(ZuVector3d(1, 2, 3)), &w);
        EXPECT_EQ(&w.rotateBy(0.5, ZuVector3d::kZAxis, ZuPoint3d(1, 0, 0)), &w);
        // The library's constant plane is used because a ZuPlane built here would ask for an
        // implementation block of its own and spoil the count of zero.
        EXPECT_EQ(&w.mirror(ZuPlane::kXYPlane), &w);
        EXPECT_EQ(&w.scaleBy(2.0, ZuPoint3d(1, 1, 1)), &w);
        // Read after all the changes: none of them may create an implementation on demand. An
        // empty wrapper becomes whole by assignment, as expectRootCopying shows, not by being
        // transformed.
        EXPECT_EQ(impOf(&w), nullptr);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    // The copy of an empty entity is another one.
    ZuEntity3d* c = w.copy();
    // copy() gives a null pointer neither for an empty source nor as a sign of emptiness: the
    // caller gets a real wrapper object, has to look inside it to see that it is empty, and owns
    // it, hence the delete below.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(impOf(c), nullptr);
    EXPECT_EQ(c->type(), Zu::kEntity3d);
    delete c;
}

// The planar twin of expectEmptyEntity3d, with the same order of steps: queries, comparisons,
// changes, then the count, and the copy outside the counted scope. The mirror line is again a
// library constant so that nothing is built while counting.
void expectEmptyEntity2d(ZuEntity2d& w, const ZuEntity2d& whole) {
    {
        CountingHooks hooks;
        EXPECT_EQ(w.type(), Zu::kEntity2d);
        EXPECT_EQ(w.isKindOf(Zu::kEntity2d), 1);
        EXPECT_EQ(w.isKindOf(whole.type()), 0);
        EXPECT_EQ(w.isKindOf(Zu::kEntity3d), 0);
        EXPECT_EQ(w.isEqualTo(whole, kTol), 0);
        EXPECT_EQ(whole.isEqualTo(w, kTol), 0);
        EXPECT_EQ(w.isEqualTo(w, kTol), 0);
        EXPECT_EQ(w == whole, 0);
        EXPECT_EQ(w != whole, 1);
        EXPECT_EQ(whole == w, 0);
        EXPECT_EQ(whole != w, 1);
        EXPECT_EQ(w.isOn(ZuPoint2d(), kTol), 0);
        EXPECT_EQ(&w.transformBy(ZuMatrix2d::rotation(0.5, ZuPoint2d(1, 2))), &w);
        EXPECT_EQ(&w.translateBy(ZuVector2d(1, 2)), &w);
        EXPECT_EQ(&w.rotateBy(0.5, ZuPoint2d(1, 0)), &w);
        EXPECT_EQ(&w.mirror(ZuLine2d::kXAxis), &w);
        EXPECT_EQ(&w.scaleBy(2.0, ZuPoint2d(1, 1)), &w);
        EXPECT_EQ(impOf(&w), nullptr);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    // The copy is deleted through the root pointer, as a caller would do it. Its kind is the 2D
    // root whatever W was, since a wrapper without an implementation has no more specific kind to
    // report.
    ZuEntity2d* c = w.copy();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(impOf(c), nullptr);
    EXPECT_EQ(c->type(), Zu::kEntity2d);
    delete c;
}

// Copy construction and assignment by the root rules: a copy of an empty entity is empty, an
// empty entity given a whole one becomes a copy of it, and a whole one given an empty one
// becomes empty.
template <class W> void expectRootCopying(W& w, const W& whole) {
    {
        // The empty state has to travel in both ways a copy can be made. The copy constructor must
        // not give the new wrapper an implementation, and the assignment must take away the one
        // target has; target is first asserted to be whole, otherwise a null afterwards would
        // prove nothing.
        W c(w);
        EXPECT_EQ(impOf(&c), nullptr);
        W target(whole);
        ASSERT_NE(impOf(&target), nullptr);
        target = w;
        EXPECT_EQ(impOf(&target), nullptr);
    }
    // The opposite direction: a wrapper that began as a copy of an empty one is fully usable once
    // a whole one is assigned. The ASSERT comes before isEqualTo because a wrapper still empty
    // would answer 0 there and hide which of the two steps failed. This needs a working allocator,
    // so callers read their allocation count first.
    W restored(w);
    restored = whole;
    ASSERT_NE(impOf(&restored), nullptr);
    EXPECT_EQ(restored.isEqualTo(whole, kTol), 1);
}

// ---------------------------------------------------------------------------------------------
// The curve roots

// Every member of the 3D curve root on an empty curve: neutral answers, out-parameters as the
// caller left them (arrays emptied), no new entity, nothing allocated but the blocks that
// the block members hand back by value. other is a whole curve.
void expectEmptyCurve3d(ZuCurve3d& w, const ZuCurve3d& other) {
    // Everything that needs memory is made up here, before the counter starts: the interval, two
    // points at parameter 0.5 on the whole curve, the line, the plane and the arrays. They are the
    // bystanders whose state is compared after the calls.
    ZuInterval iv(0.25, 0.75);
    ZuPointOnCurve3d a(other, 0.5), b(other, 0.5);
    ZuLine3d line(kMark3, kMarkV3);
    ZuPlane plane(kMark3, ZuVector3d(0, 0, 1));
    WyArray<ZuVector3d> derivs = vectors3(kMarkV3, kMarkV3);
    WyArray<ZuPoint3d> pts = points3(kMark3, kMark3);
    // These arrays get room for four elements in advance. Elements are appended to them while
    // allocations are being counted, so the appends have to fit into memory the arrays already
    // hold or the final count of zero would fail.
    WyArray<double> params(4);
    WyArray<void*> curves(4);
    WyArray<int> isNew(4);
    CountingHooks hooks;
    ZuPoint3d s = kMark3, e = kMark3;
    w.getInterval(iv);
    // Both overloads leave the interval and the end points alone. The lower bound is still 0.25
    // afterwards, so a caller that reads the interval without knowing the curve is empty gets its
    // own old values back, not an unbounded or zero range.
    w.getInterval(iv, s, e);
    EXPECT_EQ(iv.lowerBound(), 0.25);
    EXPECT_EQ(w.hasStartPoint(s), 0);
    EXPECT_EQ(w.hasEndPoint(e), 0);
    EXPECT_TRUE(same(s, kMark3) && same(e, kMark3));
    EXPECT_EQ(&w.reverseParam(), &w);
    EXPECT_EQ(&w.setInterval(), &w);
    // The overload without arguments returns the curve, while this one returns a status, and 0
    // says the interval was not taken.
    EXPECT_EQ(w.setInterval(iv), 0);
    // A distance of 0.0 is the neutral answer and not a measurement, so it can't be read as
    // touching. The answer is the same when the empty curve is the argument of a whole one, which
    // is why the calls are tried in both directions.
    EXPECT_EQ(w.distanceTo(kMark3, kTol), 0.0);
    EXPECT_EQ(w.distanceTo(other, kTol), 0.0);
    EXPECT_EQ(other.distanceTo(w, kTol), 0.0);
    EXPECT_TRUE(same(w.closestPointTo(kMark3, kTol), ZuPoint3d()));
    // The returned point is the origin, but the point on the other curve is left at the mark: the
    // two halves of a closest pair don't get the same treatment. A caller that needs to know
    // whether a pair was found can't rely on either value.
    ZuPoint3d q = kMark3;
    EXPECT_TRUE(same(w.closestPointTo(other, q, kTol), ZuPoint3d()));
    EXPECT_TRUE(same(other.closestPointTo(w, q, kTol), ZuPoint3d()));
    EXPECT_TRUE(same(q, kMark3));
    // From here on a and b are handed to one search after another, with the empty curve as the
    // object and as the argument. They are looked at once, after the last search: a parameter
    // other than 0.5 then means that one of the calls wrote to them.
    w.getClosestPointTo(kMark3, a, kTol);
    w.getClosestPointTo(other, a, b, kTol);
    other.getClosestPointTo(w, a, b, kTol);
    EXPECT_TRUE(same(w.projClosestPointTo(kMark3, kMarkV3, kTol), ZuPoint3d()));
    w.getProjClosestPointTo(kMark3, kMarkV3, a, kTol);
    EXPECT_TRUE(same(w.projClosestPointTo(other, kMarkV3, q, kTol), ZuPoint3d()));
    EXPECT_TRUE(same(other.projClosestPointTo(w, kMarkV3, q, kTol), ZuPoint3d()));
    EXPECT_TRUE(same(q, kMark3));
    w.getProjClosestPointTo(other, kMarkV3, a, b, kTol);
    other.getProjClosestPointTo(w, kMarkV3, a, b, kTol);
    // The only point search in this run that reports success or failure; 0 means no foot of a
    // normal was found, and a stays where it was.
    EXPECT_EQ(w.getNormalPoint(kMark3, a, kTol), 0);
    w.getLocalClosestPoints(kMark3, a, &iv, kTol);
    w.getLocalClosestPoints(other, a, b, &iv, nullptr, kTol);
    other.getLocalClosestPoints(w, a, b, nullptr, nullptr, kTol);
    EXPECT_EQ(a.parameter(), 0.5);
    EXPECT_EQ(b.parameter(), 0.5);
    // 7.0 differs from the zeros that the queries return as neutral answers, so an out-parameter
    // that was reset to zero can be told from one that was left alone.
    double param = 7.0, period = 7.0, area = 7.0;
    EXPECT_EQ(w.isOn(kMark3, param, kTol), 0);
    EXPECT_EQ(param, 7.0);
    EXPECT_EQ(w.paramOf(kMark3, kTol), 0.0);
    EXPECT_EQ(w.isClosed(kTol), 0);
    EXPECT_EQ(w.isPeriodic(period), 0);
    EXPECT_EQ(period, 7.0);
    // The three shape questions are answered with no, and the line and plane meant to receive the
    // result are not written. The line still goes through the mark afterwards.
    EXPECT_EQ(w.isLinear(line, kTol), 0);
    EXPECT_EQ(w.isPlanar(plane, kTol), 0);
    EXPECT_EQ(w.isCoplanarWith(other, plane, kTol), 0);
    EXPECT_TRUE(same(line.pointOnLine(), kMark3));
    EXPECT_EQ(w.length(0.0, 1.0, 1e-10), 0.0);
    EXPECT_EQ(w.paramAtLength(0.0, 1.0, 1, 1e-10), 0.0);
    EXPECT_EQ(w.area(0.0, 1.0, area, kTol), 0);
    EXPECT_EQ(area, 7.0);
    // The two isDegenerate overloads treat their out-parameter differently. The kind keeps the
    // value it came with, here kLine3d, while the entity pointer of the second overload is set to
    // null. A new entity pointer must not be left dangling at an old value, so it is preset to
    // something that is not null to make the reset visible.
    Zu::EntityId kind = Zu::kLine3d;
    EXPECT_EQ(w.isDegenerate(kind, kTol), 0);
    EXPECT_EQ(kind, Zu::kLine3d);
    ZuEntity3d* made = &w;
    EXPECT_EQ(w.isDegenerate(made, kTol), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(same(w.evalPoint(0.5), ZuPoint3d()));
    // derivs came in with two vectors and must leave with none, even though two derivatives are
    // asked for. Arrays are thus the exception to the rule that out-parameters stay untouched: a
    // caller looping up to length() sees nothing rather than stale data.
    EXPECT_TRUE(same(w.evalPoint(0.5, 2, derivs), ZuPoint3d()));
    EXPECT_EQ(derivs.length(), 0);
    params.append(7.0);
    w.getSamplePoints(0.0, 1.0, 0.01, pts, params, true);
    // Lengths are not negative, so a sum of 0 means that both arrays are empty. pts held two marks
    // and params one value before the call, so each had something to lose.
    EXPECT_EQ(pts.length() + params.length(), 0);
    // Filled again because the call before has just emptied the array; without an element in it
    // the next check would pass even if the call did nothing. The append must reuse the room the
    // array kept, since the counter is still running.
    pts.append(kMark3);
    w.getSamplePoints(5, pts);
    EXPECT_EQ(pts.length(), 0);
    pts.append(kMark3);
    w.getSamplePoints(5, pts, params);
    EXPECT_EQ(pts.length() + params.length(), 0);
    // Both halves start as non-null pointers and have to come back null. A caller deletes or tests
    // these pointers, so a value left from before the call would be taken for a new curve.
    ZuCurve3d* p1 = &w;
    ZuCurve3d* p2 = &w;
    w.getSplitCurves(0.5, p1, p2);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p2, nullptr);
    // One leftover pointer in the array shows that explode empties it before it answers 0.
    // Otherwise a caller that walks the array to delete the pieces would meet the curve itself.
    curves.append(&w);
    EXPECT_EQ(w.explode(curves, isNew, nullptr), 0);
    EXPECT_EQ(curves.length(), 0);
    EXPECT_EQ(w.project(plane, ZuVector3d(0, 0, 1), kTol), nullptr);
    EXPECT_EQ(w.orthoProject(plane, kTol), nullptr);
    // The count is read before the block members are called, because those return a real block by
    // value and a block needs an implementation of its own.
    EXPECT_EQ(hooks.allocations(), 0);
    // The blocks: the point block at the origin.
    ZuPoint3d lo = kMark3, hi = kMark3;
    // Here the marks are overwritten, unlike with an empty block, whose getMinMaxPoints leaves
    // them. So the block handed back is a whole one that has shrunk to the origin. The kinds
    // checked below say the same: an empty block would answer kEntity3d and not kBoundBlock3d.
    w.boundBlock().getMinMaxPoints(lo, hi);
    EXPECT_TRUE(same(lo, ZuPoint3d()) && same(hi, ZuPoint3d()));
    EXPECT_EQ(w.orthoBoundBlock(iv).type(), Zu::kBoundBlock3d);
    EXPECT_EQ(w.boundBlock(iv).type(), Zu::kBoundBlock3d);
    EXPECT_EQ(w.orthoBoundBlock().type(), Zu::kBoundBlock3d);
}

// The planar counterpart of expectEmptyCurve3d, without the parts that exist just in space:
// planarity, projection and closest points along a direction. The rules are the same, so a change
// to a neutral answer in one of the two helpers usually has to be made in the other.
void expectEmptyCurve2d(ZuCurve2d& w, const ZuCurve2d& other) {
    ZuInterval iv(0.25, 0.75);
    ZuPointOnCurve2d a(other, 0.5), b(other, 0.5);
    ZuLine2d line(kMark2, kMarkV2);
    // Made with room but no elements, and given its one vector later, inside the counted stretch,
    // just before the evaluation that has to empty it.
    WyArray<ZuVector2d> derivs(4);
    WyArray<ZuPoint2d> pts = points2(kMark2, kMark2);
    WyArray<double> params(4);
    WyArray<void*> curves(4);
    WyArray<int> isNew(4);
    CountingHooks hooks;
    ZuPoint2d s = kMark2, e = kMark2;
    w.getInterval(iv);
    w.getInterval(iv, s, e);
    EXPECT_EQ(w.hasStartPoint(s), 0);
    EXPECT_EQ(w.hasEndPoint(e), 0);
    EXPECT_TRUE(same(s, kMark2) && same(e, kMark2));
    EXPECT_EQ(&w.reverseParam(), &w);
    EXPECT_EQ(&w.setInterval(), &w);
    EXPECT_EQ(w.setInterval(iv), 0);
    EXPECT_EQ(w.distanceTo(kMark2, kTol), 0.0);
    EXPECT_EQ(w.distanceTo(other, kTol), 0.0);
    EXPECT_EQ(other.distanceTo(w, kTol), 0.0);
    EXPECT_TRUE(same(w.closestPointTo(kMark2, kTol), ZuPoint2d()));
    ZuPoint2d q = kMark2;
    EXPECT_TRUE(same(w.closestPointTo(other, q, kTol), ZuPoint2d()));
    EXPECT_TRUE(same(other.closestPointTo(w, q, kTol), ZuPoint2d()));
    EXPECT_TRUE(same(q, kMark2));
    w.getClosestPointTo(kMark2, a, kTol);
    w.getClosestPointTo(other, a, b, kTol);
    other.getClosestPointTo(w, a, b, kTol);
    EXPECT_EQ(w.getNormalPoint(kMark2, a, kTol), 0);
    w.getLocalClosestPoints(kMark2, a, &iv, kTol);
    w.getLocalClosestPoints(other, a, b, &iv, nullptr, kTol);
    // Read after all the searches above, the ones with the empty curve as the argument included,
    // so one check covers them together.
    EXPECT_EQ(a.parameter(), 0.5);
    EXPECT_EQ(b.parameter(), 0.5);
    double param = 7.0, period = 7.0, area = 7.0;
    EXPECT_EQ(w.isOn(kMark2, param, kTol), 0);
    EXPECT_EQ(param, 7.0);
    EXPECT_EQ(w.paramOf(kMark2, kTol), 0.0);
    EXPECT_EQ(w.isClosed(kTol), 0);
    EXPECT_EQ(w.isPeriodic(period), 0);
    EXPECT_EQ(w.isLinear(line, kTol), 0);
    EXPECT_TRUE(same(line.pointOnLine(), kMark2));
    EXPECT_EQ(w.length(0.0, 1.0, 1e-10), 0.0);
    EXPECT_EQ(w.paramAtLength(0.0, 1.0, 1, 1e-10), 0.0);
    EXPECT_EQ(w.area(0.0, 1.0, area, kTol), 0);
    Zu::EntityId kind = Zu::kLine2d;
    EXPECT_EQ(w.isDegenerate(kind, kTol), 0);
    EXPECT_EQ(kind, Zu::kLine2d);
    // The pointer is reset to null while the kind before it was kept, as with the 3D overloads.
    ZuEntity2d* made = &w;
    EXPECT_EQ(w.isDegenerate(made, kTol), 0);
    EXPECT_EQ(made, nullptr);
    derivs.append(kMarkV2);
    EXPECT_TRUE(same(w.evalPoint(0.5), ZuPoint2d()));
    EXPECT_TRUE(same(w.evalPoint(0.5, 2, derivs), ZuPoint2d()));
    EXPECT_EQ(derivs.length(), 0);
    params.append(7.0);
    w.getSamplePoints(0.0, 1.0, 0.01, pts, params);
    EXPECT_EQ(pts.length() + params.length(), 0);
    pts.append(kMark2);
    w.getSamplePoints(5, pts);
    EXPECT_EQ(pts.length(), 0);
    ZuCurve2d* p1 = &w;
    ZuCurve2d* p2 = &w;
    w.getSplitCurves(0.5, p1, p2);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p2, nullptr);
    curves.append(&w);
    EXPECT_EQ(w.explode(curves, isNew, &iv), 0);
    EXPECT_EQ(curves.length(), 0);
    EXPECT_EQ(hooks.allocations(), 0);
    // The kind alone proves that these are real blocks, since an empty 2D wrapper would report
    // kEntity2d. They are built after the count has been read, as each takes an implementation
    // block.
    EXPECT_EQ(w.boundBlock().type(), Zu::kBoundBlock2d);
    EXPECT_EQ(w.boundBlock(iv).type(), Zu::kBoundBlock2d);
    EXPECT_EQ(w.orthoBoundBlock().type(), Zu::kBoundBlock2d);
    EXPECT_EQ(w.orthoBoundBlock(iv).type(), Zu::kBoundBlock2d);
}

// ---------------------------------------------------------------------------------------------
// Point entities and positions

void expectEmptyPointEnt3d(const ZuPointEnt3d& w) {
    // The named accessor and the conversion operator must agree: both give the origin. The test
    // fixtures call this helper again after set(), where it shows that the new coordinates were
    // dropped and not stored.
    EXPECT_TRUE(same(w.point3d(), ZuPoint3d()));
    EXPECT_TRUE(same(static_cast<ZuPoint3d>(w), ZuPoint3d()));
}

void expectEmptyPointEnt2d(const ZuPointEnt2d& w) {
    EXPECT_TRUE(same(w.point2d(), ZuPoint2d()));
    EXPECT_TRUE(same(static_cast<ZuPoint2d>(w), ZuPoint2d()));
}

TEST(WrapperWithoutImplementation, Position3d) {
    // Built outside the maker table, so its implementation is allocated normally. It serves as the
    // whole partner in comparisons and copies and is const, so no check can alter it for the
    // constructors that follow.
    const ZuPosition3d whole(1, 2, 3);
    forEachConstructor<ZuPosition3d>({[] { return ZuPosition3d(); },
                                      [] { return ZuPosition3d(ZuPoint3d(1, 2, 3)); },
                                      [] { return ZuPosition3d(1, 2, 3); }},
                                     [&](ZuPosition3d& w) {
                                         expectEmptyEntity3d(w, whole);
                                         expectEmptyPointEnt3d(w);
                                         CountingHooks hooks;
                                         // Both overloads accept the coordinates, return the
                                         // wrapper and lose the values: the position still reads
                                         // as (0, 0, 0) afterwards, not (4, 5, 6). The count is
                                         // read before expectRootCopying, which allocates on
                                         // purpose.
                                         EXPECT_EQ(&w.set(ZuPoint3d(4, 5, 6)), &w);
                                         EXPECT_EQ(&w.set(4, 5, 6), &w);
                                         expectEmptyPointEnt3d(w);
                                         EXPECT_EQ(hooks.allocations(), 0);
                                         expectRootCopying(w, whole);
                                     });
}

TEST(WrapperWithoutImplementation, Position2d) {
    const ZuPosition2d whole(1, 2);
    forEachConstructor<ZuPosition2d>({[] { return ZuPosition2d(); },
                                      [] { return ZuPosition2d(ZuPoint2d(1, 2)); },
                                      [] { return ZuPosition2d(1, 2); }},
                                     [&](ZuPosition2d& w) {
                                         expectEmptyEntity2d(w, whole);
                                         expectEmptyPointEnt2d(w);
                                         CountingHooks hooks;
                                         // As in 3D, set() neither stores (4, 5) nor makes the
                                         // implementation that could hold it, so a position that
                                         // was refused its block stays at the origin until a whole
                                         // one is assigned to it.
                                         EXPECT_EQ(&w.set(ZuPoint2d(4, 5)), &w);
                                         EXPECT_EQ(&w.set(4, 5), &w);
                                         expectEmptyPointEnt2d(w);
                                         EXPECT_EQ(hooks.allocations(), 0);
                                         expectRootCopying(w, whole);
                                     });
}

// ---------------------------------------------------------------------------------------------
// Points on curves and surfaces

TEST(WrapperWithoutImplementation, PointOnCurve3d) {
    // The line runs at x = 1 parallel to the y axis and so misses the origin. Any evaluation on it
    // gives x = 1, which makes the zero points expected below a proof that the line was not
    // evaluated.
    const ZuLine3d line(ZuPoint3d(1, 0, 0), ZuVector3d(0, 2, 0));
    const ZuPointOnCurve3d whole(line, 1.0);
    forEachConstructor<ZuPointOnCurve3d>(
        {[] { return ZuPointOnCurve3d(); }, [&] { return ZuPointOnCurve3d(line); },
         [&] { return ZuPointOnCurve3d(line, 2.0); }},
        [&](ZuPointOnCurve3d& w) {
            expectEmptyEntity3d(w, whole);
            expectEmptyPointEnt3d(w);
            CountingHooks hooks;
            EXPECT_EQ(w.curve(), nullptr);
            EXPECT_EQ(w.parameter(), 0.0);
            EXPECT_TRUE(same(w.point(), ZuPoint3d()));
            EXPECT_TRUE(same(w.point(3.0), ZuPoint3d()));
            // The overload that is given a whole curve could in principle answer, yet it gives the
            // origin too: with this line, parameter 3 would lie at x = 1. Without an
            // implementation there is nowhere to note the curve and parameter, so the arguments
            // are ignored.
            EXPECT_TRUE(same(w.point(line, 3.0), ZuPoint3d()));
            for (int k = 1; k <= 3; ++k) {
                // The first derivative is the telling one, since a line along y has a nonzero
                // first derivative and vanishing higher ones. The orders 2 and 3 check that the
                // calls run and answer zero for an empty point.
                EXPECT_TRUE(same(w.deriv(k), ZuVector3d()));
                EXPECT_TRUE(same(w.deriv(k, 3.0), ZuVector3d()));
                EXPECT_TRUE(same(w.deriv(k, line, 3.0), ZuVector3d()));
            }
            EXPECT_EQ(w.isSingular(kTol), 0);
            // curvature reports through its return value whether it wrote anything: 0 means k is
            // still the caller's 42.0. Both overloads share the variable, so the check after the
            // second one covers them both.
            double k = 42.0;
            EXPECT_EQ(w.curvature(k), 0);
            EXPECT_EQ(w.curvature(3.0, k), 0);
            EXPECT_EQ(k, 42.0);
            EXPECT_EQ(&w.setCurve(line), &w);
            EXPECT_EQ(&w.setParameter(3.0), &w);
            EXPECT_EQ(w.curve(), nullptr); // no link was made to the line
            EXPECT_EQ(hooks.allocations(), 0);
            expectRootCopying(w, whole);
        });
}

TEST(WrapperWithoutImplementation, PointOnCurve2d) {
    // The line stays at x = 1, so as in the 3D test a result of (0, 0) can't have come from
    // evaluating it.
    const ZuLine2d line(ZuPoint2d(1, 0), ZuVector2d(0, 2));
    const ZuPointOnCurve2d whole(line, 1.0);
    forEachConstructor<ZuPointOnCurve2d>(
        {[] { return ZuPointOnCurve2d(); }, [&] { return ZuPointOnCurve2d(line); },
         [&] { return ZuPointOnCurve2d(line, 2.0); }},
        [&](ZuPointOnCurve2d& w) {
            expectEmptyEntity2d(w, whole);
            expectEmptyPointEnt2d(w);
            CountingHooks hooks;
            EXPECT_EQ(w.curve(), nullptr);
            EXPECT_EQ(w.parameter(), 0.0);
            EXPECT_TRUE(same(w.point(), ZuPoint2d()));
            EXPECT_TRUE(same(w.point(3.0), ZuPoint2d()));
            EXPECT_TRUE(same(w.point(line, 3.0), ZuPoint2d()));
            for (int k = 1; k <= 3; ++k) {
                EXPECT_TRUE(same(w.deriv(k), ZuVector2d()));
                EXPECT_TRUE(same(w.deriv(k, 3.0), ZuVector2d()));
                EXPECT_TRUE(same(w.deriv(k, line, 3.0), ZuVector2d()));
            }
            EXPECT_EQ(&w.setCurve(line), &w);
            EXPECT_EQ(&w.setParameter(3.0), &w);
            // The wrapper accepted setCurve without keeping the curve, so a caller has to ask
            // curve() and not the returned reference to learn whether the point is now on the
            // line.
            EXPECT_EQ(w.curve(), nullptr);
            EXPECT_EQ(hooks.allocations(), 0);
            expectRootCopying(w, whole);
        });
}

TEST(WrapperWithoutImplementation, PointOnSurface) {
    // The plane lies at z = 5 with a unit normal, so a point evaluated on it would have z = 5 and
    // its normal would not be zero. The zero answers below therefore show that none of the
    // overloads looked at the plane, even when it was passed in.
    const ZuPlane plane(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    const ZuPointOnSurface whole(plane, ZuPoint2d(1, 1));
    forEachConstructor<ZuPointOnSurface>(
        {[] { return ZuPointOnSurface(); }, [&] { return ZuPointOnSurface(plane); },
         [&] { return ZuPointOnSurface(plane, ZuPoint2d(1, 2)); }},
        [&](ZuPointOnSurface& w) {
            expectEmptyEntity3d(w, whole);
            expectEmptyPointEnt3d(w);
            CountingHooks hooks;
            const ZuPoint2d uv(1, 2);
            const ZuVector2d d(1, 1);
            const ZuVector3d t(1, 0, 0);
            EXPECT_EQ(w.surface(), nullptr);
            EXPECT_TRUE(same(w.parameter(), ZuPoint2d()));
            EXPECT_TRUE(same(w.point(), ZuPoint3d()));
            EXPECT_TRUE(same(w.point(uv), ZuPoint3d()));
            EXPECT_TRUE(same(w.point(plane, uv), ZuPoint3d()));
            EXPECT_TRUE(same(w.normal(), ZuVector3d()));
            EXPECT_TRUE(same(w.normal(uv), ZuVector3d()));
            EXPECT_TRUE(same(w.normal(plane, uv), ZuVector3d()));
            // For each order three forms are tried: at the stored place, at a given parameter, and
            // on a given surface at a given parameter. The third one has all it needs to compute a
            // value and still has to answer zero.
            for (int k = 1; k <= 2; ++k) {
                EXPECT_TRUE(same(w.uDeriv(k), ZuVector3d()));
                EXPECT_TRUE(same(w.uDeriv(k, uv), ZuVector3d()));
                EXPECT_TRUE(same(w.uDeriv(k, plane, uv), ZuVector3d()));
                EXPECT_TRUE(same(w.vDeriv(k), ZuVector3d()));
                EXPECT_TRUE(same(w.vDeriv(k, uv), ZuVector3d()));
                EXPECT_TRUE(same(w.vDeriv(k, plane, uv), ZuVector3d()));
            }
            EXPECT_TRUE(same(w.mixedPartial(), ZuVector3d()));
            EXPECT_TRUE(same(w.mixedPartial(uv), ZuVector3d()));
            EXPECT_TRUE(same(w.mixedPartial(plane, uv), ZuVector3d()));
            EXPECT_TRUE(same(w.tangentVector(d), ZuVector3d()));
            EXPECT_TRUE(same(w.tangentVector(d, uv), ZuVector3d()));
            EXPECT_TRUE(same(w.tangentVector(d, plane, uv), ZuVector3d()));
            // The inverse goes from a space vector to a parameter vector, so its neutral answer is
            // the 2D zero vector. A real plane would be able to express the direction (1, 0, 0) in
            // its axes.
            EXPECT_TRUE(same(w.inverseTangentVector(t), ZuVector2d()));
            EXPECT_TRUE(same(w.inverseTangentVector(t, uv), ZuVector2d()));
            EXPECT_TRUE(same(w.inverseTangentVector(t, plane, uv), ZuVector2d()));
            EXPECT_EQ(&w.setSurface(plane), &w);
            EXPECT_EQ(&w.setParameter(uv), &w);
            EXPECT_EQ(w.surface(), nullptr);
            EXPECT_EQ(hooks.allocations(), 0);
            expectRootCopying(w, whole);
        });
}

// ---------------------------------------------------------------------------------------------
// Bound blocks: they copy and assign the block itself, so an empty block stays empty when
// given a whole one.

TEST(WrapperWithoutImplementation, BoundBlock3d) {
    const ZuBoundBlock3d whole(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                               ZuVector3d(0, 0, 1));
    // The points are collected before the table runs, so that the refused block is the
    // implementation of the block being built and not the memory of this array.
    const WyArray<ZuPoint3d> cloud =
        points3(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 1, 1), ZuPoint3d(-1, 0.5, 2));
    forEachConstructor<ZuBoundBlock3d>(
        {[] { return ZuBoundBlock3d(); },
         [] {
             return ZuBoundBlock3d(ZuPoint3d(1, 1, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                   ZuVector3d(0, 0, 1));
         },
         [&] { return createBoundBlock3d(cloud); }},
        [&](ZuBoundBlock3d& w) {
            expectEmptyEntity3d(w, whole);
            CountingHooks hooks;
            ZuPoint3d lo = kMark3, hi = kMark3, base = kMark3;
            ZuVector3d d1 = kMarkV3, d2 = kMarkV3, d3 = kMarkV3;
            w.getMinMaxPoints(lo, hi);
            w.get(base, d1, d2, d3);
            // All the out-parameters are checked after both calls, so corners and side vectors
            // keep the caller's values. A caller that passes uninitialized variables would go on
            // with those.
            EXPECT_TRUE(same(lo, kMark3) && same(hi, kMark3) && same(base, kMark3));
            EXPECT_TRUE(same(d1, kMarkV3) && same(d2, kMarkV3) && same(d3, kMarkV3));
            EXPECT_EQ(&w.set(ZuPoint3d(), ZuPoint3d(1, 1, 1)), &w);
            EXPECT_EQ(
                &w.set(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1)),
                &w);
            EXPECT_EQ(&w.extend(ZuPoint3d(5, 5, 5)), &w);
            EXPECT_EQ(&w.swell(1.0), &w);
            EXPECT_EQ(&w.setToBox(1), &w);
            // The answers look at odds with each other: the block contains no point, yet is not
            // disjoint from anything, itself included. Hence isDisjoint() returning 0 doesn't
            // prove an overlap when one of the blocks may be empty, whichever of them is asked.
            EXPECT_EQ(w.contains(ZuPoint3d()), 0);
            EXPECT_EQ(w.isDisjoint(whole), 0);
            EXPECT_EQ(whole.isDisjoint(w), 0);
            EXPECT_EQ(w.isDisjoint(w), 0);
            EXPECT_EQ(w.isBox(), 0);
            EXPECT_EQ(hooks.allocations(), 0);
            {
                // This takes the place of expectRootCopying, whose rules would fail here. The copy
                // of an empty block is empty, and assigning a whole block to it changes nothing,
                // whereas an empty line becomes whole when one is assigned.
                ZuBoundBlock3d c(w);
                EXPECT_EQ(impOf(&c), nullptr);
                c = whole;
                EXPECT_EQ(impOf(&c), nullptr);
                // In the other direction a whole block also keeps what it had. It still contains
                // (0.5, 0.5, 0.5), the middle of the unit cube it was copied from, so the
                // assignment neither cleared it nor took its implementation away.
                ZuBoundBlock3d target(whole);
                target = w;
                ASSERT_NE(impOf(&target), nullptr);
                EXPECT_EQ(target.contains(ZuPoint3d(0.5, 0.5, 0.5)), 1);
            }
        });
}

TEST(WrapperWithoutImplementation, BoundBlock2d) {
    // The whole block is the unit square from (0, 0) to (1, 1). The table also builds a block from
    // a base point and two slanted sides, so both forms of constructor have to cope with a refused
    // implementation.
    const ZuBoundBlock2d whole(ZuPoint2d(0, 0), ZuPoint2d(1, 1));
    forEachConstructor<ZuBoundBlock2d>(
        {[] { return ZuBoundBlock2d(); },
         [] { return ZuBoundBlock2d(ZuPoint2d(0, 0), ZuPoint2d(2, 2)); },
         [] { return ZuBoundBlock2d(ZuPoint2d(1, 1), ZuVector2d(1, 0), ZuVector2d(1, 1)); }},
        [&](ZuBoundBlock2d& w) {
            expectEmptyEntity2d(w, whole);
            CountingHooks hooks;
            ZuPoint2d lo = kMark2, hi = kMark2, base = kMark2;
            ZuVector2d d1 = kMarkV2, d2 = kMarkV2;
            w.getMinMaxPoints(lo, hi);
            w.get(base, d1, d2);
            EXPECT_TRUE(same(lo, kMark2) && same(hi, kMark2) && same(base, kMark2));
            EXPECT_TRUE(same(d1, kMarkV2) && same(d2, kMarkV2));
            EXPECT_EQ(&w.set(ZuPoint2d(), ZuPoint2d(1, 1)), &w);
            EXPECT_EQ(&w.set(ZuPoint2d(), ZuVector2d(1, 0), ZuVector2d(0, 1)), &w);
            EXPECT_EQ(&w.extend(ZuPoint2d(5, 5)), &w);
            EXPECT_EQ(&w.swell(1.0), &w);
            EXPECT_EQ(&w.setToBox(1), &w);
            EXPECT_EQ(w.contains(ZuPoint2d()), 0);
            EXPECT_EQ(w.isDisjoint(whole), 0);
            EXPECT_EQ(whole.isDisjoint(w), 0);
            EXPECT_EQ(w.isBox(), 0);
            EXPECT_EQ(hooks.allocations(), 0);
            {
                ZuBoundBlock2d c(w);
                EXPECT_EQ(impOf(&c), nullptr);
                // Assigning the unit square leaves c empty: assignment between blocks copies
                // coordinates from one implementation to another and needs both to be there. The
                // second half shows the same from the other side, with target still holding the
                // middle of its square.
                c = whole;
                EXPECT_EQ(impOf(&c), nullptr);
                ZuBoundBlock2d target(whole);
                target = w;
                ASSERT_NE(impOf(&target), nullptr);
                EXPECT_EQ(target.contains(ZuPoint2d(0.5, 0.5)), 1);
            }
        });
}

// ---------------------------------------------------------------------------------------------
// Lines

TEST(WrapperWithoutImplementation, Line3d) {
    const ZuLine3d whole(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1));
    forEachConstructor<ZuLine3d>({[] { return ZuLine3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0)); },
                                  [] { return ZuLine3d(ZuPoint3d(1, 2, 3), ZuPoint3d(2, 2, 3)); }},
                                 [&](ZuLine3d& w) {
                                     // The helpers run from the root class down to the line's own
                                     // members, each with a counter of its own that ends with it.
                                     // The counter below starts after they are done and covers the
                                     // line's members alone.
                                     expectEmptyEntity3d(w, whole);
                                     expectEmptyCurve3d(w, whole);
                                     CountingHooks hooks;
                                     EXPECT_TRUE(same(w.pointOnLine(), ZuPoint3d()));
                                     // A zero direction can't belong to a usable line, so a caller
                                     // that normalizes direction() or divides by its length has to
                                     // expect a zero vector from a line whose implementation was
                                     // refused.
                                     EXPECT_TRUE(same(w.direction(), ZuVector3d()));
                                     EXPECT_EQ(&w.set(ZuPoint3d(), ZuVector3d(1, 0, 0)), &w);
                                     EXPECT_EQ(&w.set(ZuPoint3d(), ZuPoint3d(1, 0, 0)), &w);
                                     EXPECT_TRUE(same(w.pointOnLine(), ZuPoint3d()));
                                     EXPECT_EQ(hooks.allocations(), 0);
                                     expectRootCopying(w, whole);
                                 });
}

TEST(WrapperWithoutImplementation, Line2d) {
    const ZuLine2d whole(ZuPoint2d(1, 2), ZuVector2d(0, 1));
    forEachConstructor<ZuLine2d>({[] { return ZuLine2d(ZuPoint2d(1, 2), ZuVector2d(1, 0)); },
                                  [] { return ZuLine2d(ZuPoint2d(1, 2), ZuPoint2d(2, 2)); }},
                                 [&](ZuLine2d& w) {
                                     // The same layering as for the 3D line: root rules, curve
                                     // rules, then the members of the line itself, with the
                                     // copying last because it allocates.
                                     expectEmptyEntity2d(w, whole);
                                     expectEmptyCurve2d(w, whole);
                                     CountingHooks hooks;
                                     EXPECT_TRUE(same(w.pointOnLine(), ZuPoint2d()));
                                     EXPECT_TRUE(same(w.direction(), ZuVector2d()));
                                     EXPECT_EQ(&w.set(ZuPoint2d(), ZuVector2d(1, 0)), &w);
                                     EXPECT_EQ(&w.set(ZuPoint2d(), ZuPoint2d(1, 0)), &w);
                                     EXPECT_TRUE(same(w.pointOnLine(), ZuPoint2d()));
                                     EXPECT_EQ(hooks.allocations(), 0);
                                     expectRootCopying(w, whole);
                                 });
}

// ---------------------------------------------------------------------------------------------
// Planes and the surface base

void expectEmptySurface(ZuSurface& w, ZuPointOnSurface& onWhole, ZuInterval& u, ZuInterval& v) {
    // The point and the two intervals come from the caller so that they exist before this counter
    // starts. The caller also checks u and v afterwards; this helper just passes them through
    // getEnvelope.
    CountingHooks hooks;
    const ZuPoint3d p(1, 2, 3);
    ZuPoint2d uv = kMark2;
    EXPECT_TRUE(same(w.paramOf(p, kTol), ZuPoint2d()));
    EXPECT_EQ(w.isOn(p, uv, kTol), 0);
    EXPECT_TRUE(same(uv, kMark2));
    EXPECT_TRUE(same(w.closestPointTo(p, kTol), ZuPoint3d()));
    // The parameter is remembered instead of being compared with a constant, so the helper works
    // for whatever point the caller hands over. For the plane test it is (1, 2), and the closest
    // point search must leave it there.
    const ZuPoint2d before = onWhole.parameter();
    w.getClosestPointTo(p, onWhole, kTol);
    EXPECT_TRUE(same(onWhole.parameter(), before));
    EXPECT_EQ(w.distanceTo(p, kTol), 0.0);
    EXPECT_EQ(w.isNormalReversed(), 0);
    // reverseNormal() normally toggles a flag, but an empty surface has none to toggle. The answer
    // is 0 both before and after, so a caller can't reverse it now and expect the flag to be there
    // once a whole surface is assigned.
    EXPECT_EQ(&w.reverseNormal(), &w);
    EXPECT_EQ(w.isNormalReversed(), 0);
    w.getEnvelope(u, v);
    EXPECT_EQ(w.isClosedInU(kTol), 0);
    EXPECT_EQ(w.isClosedInV(kTol), 0);
    EXPECT_TRUE(same(w.evalPoint(ZuPoint2d(1, 1)), ZuPoint3d()));
    // Read here because the arrays for the derivative checks, made next, take memory of their own.
    EXPECT_EQ(hooks.allocations(), 0);
    // Derivatives come back as none, even into an array that held some; the normal is left.
    WyArray<ZuVector3d> derivs = vectors3(kMarkV3, kMarkV3);
    ZuVector3d normal = kMarkV3;
    EXPECT_TRUE(same(w.evalPoint(ZuPoint2d(1, 1), 2, derivs), ZuPoint3d()));
    EXPECT_EQ(derivs.length(), 0);
    // The previous call emptied the array, so it gets an element again; otherwise the overload
    // with the normal would pass without having cleared anything.
    derivs.append(kMarkV3);
    EXPECT_TRUE(same(w.evalPoint(ZuPoint2d(1, 1), 2, derivs, normal), ZuPoint3d()));
    EXPECT_EQ(derivs.length(), 0);
    EXPECT_TRUE(same(normal, kMarkV3));
}

TEST(WrapperWithoutImplementation, Plane) {
    const ZuPlane whole(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    // The point and the intervals are shared by both constructor passes. That works because an
    // empty plane must not change them: if the first pass altered one, the second would start from
    // a wrong value and its checks would fail too.
    ZuPointOnSurface onWhole(whole, ZuPoint2d(1, 2));
    onWhole.point(); // its evaluation record, made once
    ZuInterval u(1.0, 2.0), v(3.0, 4.0);
    forEachConstructor<ZuPlane>(
        {[] { return ZuPlane(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1)); },
         [] { return ZuPlane(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)); }},
        [&](ZuPlane& w) {
            expectEmptyEntity3d(w, whole);
            expectEmptySurface(w, onWhole, u, v);
            // Completes the getEnvelope check made in expectEmptySurface: u still starts at 1 and
            // v still ends at 4. One bound of each interval is enough to notice a reset to another
            // range.
            EXPECT_EQ(u.lowerBound(), 1.0);
            EXPECT_EQ(v.upperBound(), 4.0);
            CountingHooks hooks;
            ZuPoint3d origin = kMark3;
            ZuVector3d a = kMarkV3, b = kMarkV3;
            // The marks survive both get() and getCoordSystem(), so the second call can reuse the
            // variables without setting them again. normal() and pointOnPlane() return by value
            // and give zeros instead, since they have no caller's value to keep.
            w.get(origin, a, b);
            EXPECT_TRUE(same(origin, kMark3) && same(a, kMarkV3) && same(b, kMarkV3));
            w.getCoordSystem(origin, a, b);
            EXPECT_TRUE(same(origin, kMark3) && same(a, kMarkV3) && same(b, kMarkV3));
            EXPECT_TRUE(same(w.normal(), ZuVector3d()));
            EXPECT_TRUE(same(w.pointOnPlane(), ZuPoint3d()));
            EXPECT_EQ(hooks.allocations(), 0);
            expectRootCopying(w, whole);
        });
}

// ---------------------------------------------------------------------------------------------
// Splines and polylines

template <class SplineEnt, class Point>
void expectEmptySplineEnt(SplineEnt& w, const Point& anyPoint) {
    // Point decides which overload of same() is used and what a neutral point is, so one body
    // serves the 2D and 3D kinds. Index 0 is used throughout although there are no knots or
    // control points, which shows that the index is not looked up when the implementation is
    // missing.
    CountingHooks hooks;
    EXPECT_EQ(w.degree(), 0);
    EXPECT_EQ(w.order(), 0);
    EXPECT_EQ(w.isRational(), 0);
    EXPECT_EQ(w.numKnots(), 0);
    // knots() must hand back an empty vector without allocating, as the call lies within the
    // counted stretch.
    EXPECT_EQ(w.knots().length(), 0);
    EXPECT_EQ(w.knotAt(0), 0.0);
    EXPECT_EQ(&w.setKnotAt(0, 1.0), &w);
    EXPECT_EQ(w.continuityAtKnot(0, kTol), 0);
    EXPECT_EQ(w.numControlPoints(), 0);
    EXPECT_TRUE(same(w.controlPointAt(0), Point()));
    EXPECT_EQ(&w.setControlPointAt(0, anyPoint), &w);
    // Start and end parameter are both 0, so the range has no length. Code that divides by
    // endParam() - startParam() has to allow for that.
    EXPECT_EQ(w.startParam(), 0.0);
    EXPECT_EQ(w.endParam(), 0.0);
    EXPECT_TRUE(same(w.startPoint(), Point()));
    EXPECT_TRUE(same(w.endPoint(), Point()));
    EXPECT_EQ(w.hasFitData(), 0);
    EXPECT_EQ(hooks.allocations(), 0);
}

template <class Polyline, class Point>
void expectEmptyPolyline(Polyline& w, const Point& anyPoint) {
    // The spline checks come first and bring their own counter, which has ended before the next
    // line starts another.
    expectEmptySplineEnt(w, anyPoint);
    CountingHooks hooks;
    EXPECT_EQ(w.numFitPoints(), 0);
    EXPECT_TRUE(same(w.fitPointAt(0), Point()));
    EXPECT_EQ(&w.setFitPointAt(0, anyPoint), &w);
    // Asked again after setFitPointAt: storing at index 0 of an empty polyline doesn't create the
    // point.
    EXPECT_EQ(w.numFitPoints(), 0);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(WrapperWithoutImplementation, Polyline3d) {
    const WyArray<ZuPoint3d> pts =
        points3(ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12));
    // Three knots for three points. The vector, the points and the polyline to be sampled are all
    // made up front, so that in each maker the refusal meets the new polyline's implementation.
    const ZuKnotVector k = knots({0, 1, 2});
    const ZuPolyline3d whole(pts);
    forEachConstructor<ZuPolyline3d>(
        {[] { return ZuPolyline3d(); }, [&] { return ZuPolyline3d(pts); },
         [&] { return ZuPolyline3d(k, pts); }, [&] { return ZuPolyline3d(whole, 0.01); }},
        [&](ZuPolyline3d& w) {
            // The four helpers follow the class hierarchy from the root entity over the curve to
            // the polyline. Copying is last because it builds whole wrappers, while the others
            // demand that nothing is allocated.
            expectEmptyEntity3d(w, whole);
            expectEmptyCurve3d(w, whole);
            expectEmptyPolyline(w, ZuPoint3d(1, 1, 1));
            expectRootCopying(w, whole);
        });
}

TEST(WrapperWithoutImplementation, Polyline2d) {
    // The points and knots match in number, as in the 3D test. All four constructors of the table
    // must end in the same empty state, including the one that would sample an existing polyline.
    const WyArray<ZuPoint2d> pts = points2(ZuPoint2d(0, 0), ZuPoint2d(3, 4), ZuPoint2d(3, 16));
    const ZuKnotVector k = knots({0, 1, 2});
    const ZuPolyline2d whole(pts);
    forEachConstructor<ZuPolyline2d>(
        {[] { return ZuPolyline2d(); }, [&] { return ZuPolyline2d(pts); },
         [&] { return ZuPolyline2d(k, pts); }, [&] { return ZuPolyline2d(whole, 0.01); }},
        [&](ZuPolyline2d& w) {
            expectEmptyEntity2d(w, whole);
            expectEmptyCurve2d(w, whole);
            expectEmptyPolyline(w, ZuPoint2d(1, 1));
            expectRootCopying(w, whole);
        });
}

TEST(WrapperWithoutImplementation, AugPolyline3d) {
    const WyArray<ZuPoint3d> pts =
        points3(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0));
    const WyArray<ZuVector3d> d1 =
        vectors3(ZuVector3d(1, 0, 0), ZuVector3d(1, 1, 0), ZuVector3d(0, 1, 0));
    const ZuKnotVector k = knots({0, 1, 2});
    const ZuPolyline3d source(pts);
    // Made from three knots, three points and three first derivatives, one vector for each point.
    // The fourth maker below takes another route and samples source between the parameters 0 and
    // 2, the range its three points span with the knots 0, 1, 2.
    const ZuAugPolyline3d whole(k, pts, d1);
    forEachConstructor<ZuAugPolyline3d>({[] { return ZuAugPolyline3d(); },
                                         [&] { return ZuAugPolyline3d(k, pts, d1); },
                                         [&] { return ZuAugPolyline3d(pts, d1); },
                                         [&] { return ZuAugPolyline3d(source, 0.0, 2.0, 0.01); }},
                                        [&](ZuAugPolyline3d& w) {
                                            expectEmptyEntity3d(w, whole);
                                            expectEmptyPolyline(w, ZuPoint3d(1, 1, 1));
                                            CountingHooks hooks;
                                            EXPECT_TRUE(same(w.getPoint(0), ZuPoint3d()));
                                            EXPECT_EQ(&w.setPoint(0, ZuPoint3d(1, 1, 1)), &w);
                                            EXPECT_TRUE(same(w.getVector(0), ZuVector3d()));
                                            EXPECT_EQ(&w.setVector(0, ZuVector3d(1, 1, 1)), &w);
                                            EXPECT_TRUE(same(w.getD2Vector(0), ZuVector3d()));
                                            EXPECT_EQ(&w.setD2Vector(0, ZuVector3d(1, 1, 1)), &w);
                                            EXPECT_EQ(w.approxTol(), 0.0);
                                            EXPECT_EQ(&w.setApproxTol(0.5), &w);
                                            // The value 0.5 was not kept. The getter gives the
                                            // same 0.0 as before, so a refused setting shows
                                            // itself only when it is read back.
                                            EXPECT_EQ(w.approxTol(), 0.0);
                                            EXPECT_EQ(hooks.allocations(), 0);
                                            // Arrays come back empty, whatever they held.
                                            WyArray<ZuPoint3d> p = points3(kMark3);
                                            WyArray<ZuVector3d> v = vectors3(kMarkV3);
                                            // These three getters clear the arrays they are given,
                                            // by the same rule as for derivatives and sample
                                            // points. v is filled again between the two vector
                                            // getters because the first of them has already
                                            // emptied it.
                                            w.getPoints(p);
                                            EXPECT_EQ(p.length(), 0);
                                            w.getD1Vectors(v);
                                            EXPECT_EQ(v.length(), 0);
                                            v.append(kMarkV3);
                                            w.getD2Vectors(v);
                                            EXPECT_EQ(v.length(), 0);
                                            expectRootCopying(w, whole);
                                        });
}

// ---------------------------------------------------------------------------------------------
// Whole wrappers handed an empty one as an argument

// ---------------------------------------------------------------------------------------------
// Curve-curve intersections

TEST(WrapperWithoutImplementation, CurveCurveInt3d) {
    // a is the x axis and b runs along y from (0, -1, 0). They cross at the origin, which is
    // parameter 0 on a and 1 on b, as -1 + 1 = 0. Both values lie inside the ranges r1 = [-1, 1]
    // and r2 = [0, 2], so each constructor with arguments would find a crossing if it had its
    // implementation.
    const ZuLine3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    const ZuLine3d b(ZuPoint3d(0, -1, 0), ZuVector3d(0, 1, 0));
    const ZuInterval r1(-1.0, 1.0), r2(0.0, 2.0);
    const ZuCurveCurveInt3d whole(a, b, ZuVector3d::kZAxis, kTol);
    forEachConstructor<ZuCurveCurveInt3d>(
        {[] { return ZuCurveCurveInt3d(); },
         [&] { return ZuCurveCurveInt3d(a, b, ZuVector3d::kZAxis, kTol); },
         [&] { return ZuCurveCurveInt3d(a, b, r1, r2, ZuVector3d::kZAxis, kTol); }},
        [&](ZuCurveCurveInt3d& w) {
            expectEmptyEntity3d(w, whole);
            ZuInterval i1(3.0, 4.0), i2(5.0, 6.0);
            CountingHooks hooks;
            EXPECT_EQ(w.curve1(), nullptr);
            EXPECT_EQ(w.curve2(), nullptr);
            w.getIntRanges(i1, i2);
            EXPECT_EQ(i1.lowerBound(), 3.0);
            EXPECT_TRUE(same(w.planeNormal(), ZuVector3d()));
            EXPECT_EQ(w.numIntPoints(), 0);
            EXPECT_TRUE(same(w.intPoint(0), ZuPoint3d()));
            // The presets 42 and 43 differ from each other and from zero, so a swap of the two
            // parameters would show as well as a reset.
            double t1 = 42, t2 = 43;
            w.getIntParams(0, t1, t2);
            EXPECT_EQ(t1, 42);
            EXPECT_EQ(t2, 43);
            Zu::ZuXConfig c1 = Zu::kXInOverlap, c2 = Zu::kXInOverlap;
            w.getIntConfigs(0, c1, c2);
            EXPECT_EQ(c1, Zu::kXInOverlap);
            EXPECT_EQ(w.isTangential(0), 0);
            EXPECT_EQ(w.isTransversal(0), 0);
            EXPECT_EQ(w.intPointTol(0), 0.0);
            EXPECT_EQ(w.overlapCount(), 0);
            // The neutral direction is 1, not 0. A caller that uses it as a sign or factor
            // therefore gets a usable value even when there are no overlaps.
            EXPECT_EQ(w.overlapDirection(), 1);
            w.getOverlapRanges(0, i1, i2);
            EXPECT_EQ(i2.upperBound(), 6.0);
            EXPECT_EQ(&w.changeCurveOrder(), &w);
            EXPECT_EQ(&w.orderWrt1(), &w);
            EXPECT_EQ(&w.orderWrt2(), &w);
            // Both forms of set() are given curves that do cross, and the number of points stays
            // 0. The object can't be revived by setting new curves; it takes the assignment of a
            // whole intersection, tested last.
            EXPECT_EQ(&w.set(a, b, ZuVector3d::kZAxis, kTol), &w);
            EXPECT_EQ(&w.set(a, b, r1, r2, ZuVector3d::kZAxis, kTol), &w);
            EXPECT_EQ(w.numIntPoints(), 0);
            EXPECT_EQ(hooks.allocations(), 0);
            // The point takes an implementation of its own, so it is made after the count was
            // read. It keeps its parameter 0.5 through both calls, because there is no
            // intersection with index 0 to place it at.
            ZuPointOnCurve3d p(a, 0.5);
            w.getPointOnCurve1(0, p);
            w.getPointOnCurve2(0, p);
            EXPECT_EQ(p.parameter(), 0.5);
            expectRootCopying(w, whole);
        });
    // Curves without implementations give an intersection without one.
    withEmpty<ZuLine3d>([] { return ZuLine3d(ZuPoint3d(), ZuVector3d(1, 0, 0)); },
                        [&](ZuLine3d& empty) {
                            // Allocation works normally at this point, so it is the empty curve
                            // that leaves the intersection without an implementation. A point on a
                            // curve behaves otherwise: given an empty curve it gets its
                            // implementation and merely has no curve.
                            ZuCurveCurveInt3d x(empty, b, ZuVector3d::kZAxis, kTol);
                            EXPECT_EQ(impOf(&x), nullptr);
                            EXPECT_EQ(x.numIntPoints(), 0);
                            ZuCurveCurveInt3d y(a, b, ZuVector3d::kZAxis, kTol);
                            // Handing an empty curve to set() is ignored as a whole. y goes on
                            // with the curves it had and still reports their one crossing at the
                            // origin, so the caller sees an old result and no sign of the refusal.
                            EXPECT_EQ(&y.set(a, empty, ZuVector3d::kZAxis, kTol), &y);
                            EXPECT_EQ(y.numIntPoints(), 1);
                        });
}

TEST(WrapperWithoutImplementation, CurveCurveInt2d) {
    // The same crossing as in 3D: the origin, at parameter 0 on a and 1 on b. It makes the count
    // of 0 points meaningful, for with an implementation the lines would give one.
    const ZuLine2d a(ZuPoint2d(0, 0), ZuVector2d(1, 0));
    const ZuLine2d b(ZuPoint2d(0, -1), ZuVector2d(0, 1));
    const ZuInterval r1(-1.0, 1.0), r2(0.0, 2.0);
    const ZuCurveCurveInt2d whole(a, b, kTol);
    forEachConstructor<ZuCurveCurveInt2d>({[] { return ZuCurveCurveInt2d(); },
                                           [&] { return ZuCurveCurveInt2d(a, b, kTol); },
                                           [&] { return ZuCurveCurveInt2d(a, b, r1, r2, kTol); }},
                                          [&](ZuCurveCurveInt2d& w) {
                                              expectEmptyEntity2d(w, whole);
                                              CountingHooks hooks;
                                              EXPECT_EQ(w.curve1(), nullptr);
                                              EXPECT_EQ(w.numIntPoints(), 0);
                                              EXPECT_TRUE(same(w.intPoint(0), ZuPoint2d()));
                                              double t1 = 42, t2 = 43;
                                              w.getIntParams(0, t1, t2);
                                              EXPECT_EQ(t1, 42);
                                              EXPECT_EQ(w.overlapCount(), 0);
                                              // As in 3D the neutral direction is 1, while the
                                              // counts are 0.
                                              EXPECT_EQ(w.overlapDirection(), 1);
                                              EXPECT_EQ(&w.set(a, b, kTol), &w);
                                              EXPECT_EQ(&w.set(a, b, r1, r2, kTol), &w);
                                              EXPECT_EQ(&w.changeCurveOrder(), &w);
                                              EXPECT_EQ(hooks.allocations(), 0);
                                              expectRootCopying(w, whole);
                                          });
}

TEST(WrapperWithoutImplementation, AsAnArgumentItChangesNothing) {
    // Mirroring in an empty plane or line.
    withEmpty<ZuPlane>([] { return ZuPlane(ZuPoint3d(), ZuVector3d(0, 0, 1)); },
                       [](ZuPlane& empty) {
                           // Had the plane z = 0 been whole, the mirror would have moved the point
                           // (1, 2, 3) to (1, 2, -3). An unchanged z of 3 shows that the call did
                           // nothing, and the returned reference doesn't reveal it.
                           ZuLine3d l(ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0));
                           EXPECT_EQ(&l.mirror(empty), &l);
                           EXPECT_TRUE(same(l.pointOnLine(), ZuPoint3d(1, 2, 3)));
                           EXPECT_EQ(l.isEqualTo(empty, kTol), 0);
                       });
    withEmpty<ZuLine2d>([] { return ZuLine2d(ZuPoint2d(), ZuVector2d(1, 0)); },
                        [](ZuLine2d& empty) {
                            // Mirrored in a whole x axis, (1, 2) would become (1, -2). It stays as
                            // it was.
                            ZuPosition2d p(1, 2);
                            EXPECT_EQ(&p.mirror(empty), &p);
                            EXPECT_TRUE(same(p.point2d(), ZuPoint2d(1, 2)));
                        });

    // Points on an empty curve: built on none, and a whole point keeps its curve.
    withEmpty<ZuLine3d>([] { return ZuLine3d(ZuPoint3d(), ZuVector3d(1, 0, 0)); },
                        [](ZuLine3d& empty) {
                            const ZuPointOnCurve3d none(empty), noneAt(empty, 2.0);
                            for (const ZuPointOnCurve3d* p : {&none, &noneAt}) {
                                // These points are whole wrappers that have no curve, which is a
                                // different state from being empty: they have an implementation
                                // and could be given a curve later. Both report the origin, even
                                // the one built with parameter 2.
                                ASSERT_NE(impOf(p), nullptr);
                                EXPECT_EQ(p->curve(), nullptr);
                                EXPECT_TRUE(same(p->point(), ZuPoint3d()));
                            }
                            const ZuLine3d line(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0));
                            ZuPointOnCurve3d p(line, 1.0);
                            EXPECT_EQ(&p.setCurve(empty), &p);
                            // curve() is compared by address: the point refers to the wrapper line
                            // itself and not to an equal copy, so line has to be declared before p
                            // and outlive it.
                            EXPECT_EQ(p.curve(), &line);
                            // The empty curve is ignored but the parameter that came with it is
                            // used. On the curve the point already had, 2.0 gives (0, 0, 1) + 2 *
                            // (1, 0, 0) = (2, 0, 1). A caller that passes an empty curve thus gets
                            // a point on another one.
                            EXPECT_TRUE(same(p.point(empty, 2.0), ZuPoint3d(2, 0, 1)));
                            // The same fallback for derivatives: the result is the direction of
                            // the line kept from before, (1, 0, 0).
                            EXPECT_TRUE(same(p.deriv(1, empty, 3.0), ZuVector3d(1, 0, 0)));
                            EXPECT_EQ(p.curve(), &line);
                        });
    withEmpty<ZuLine2d>([] { return ZuLine2d(ZuPoint2d(), ZuVector2d(1, 0)); },
                        [](ZuLine2d& empty) {
                            ZuPointOnCurve2d none(empty, 2.0);
                            ASSERT_NE(impOf(&none), nullptr);
                            EXPECT_EQ(none.curve(), nullptr);
                            const ZuLine2d line(ZuPoint2d(0, 1), ZuVector2d(1, 0));
                            ZuPointOnCurve2d p(line, 1.0);
                            EXPECT_EQ(&p.setCurve(empty), &p);
                            EXPECT_EQ(p.curve(), &line);
                            // The parameter is taken and the empty line is not: (0, 1) + 2 * (1,
                            // 0) = (2, 1) on the line the point was built with.
                            EXPECT_TRUE(same(p.point(empty, 2.0), ZuPoint2d(2, 1)));
                        });

    // Points on an empty surface, and the closest point into an empty point.
    withEmpty<ZuPlane>([] { return ZuPlane(ZuPoint3d(), ZuVector3d(0, 0, 1)); },
                       [](ZuPlane& empty) {
                           ZuPointOnSurface none(empty, ZuPoint2d(1, 1));
                           // The implementation is there but no surface is, just as for points on
                           // an empty curve. The parameter given along with the empty surface
                           // doesn't change that.
                           ASSERT_NE(impOf(&none), nullptr);
                           EXPECT_EQ(none.surface(), nullptr);
                           const ZuPlane plane(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
                           ZuPointOnSurface p(plane, ZuPoint2d(1, 1));
                           EXPECT_EQ(&p.setSurface(empty), &p);
                           EXPECT_EQ(p.surface(), &plane);
                           // The point falls back on its own plane at z = 5. z alone is checked,
                           // since it identifies that plane whatever the parameters are.
                           EXPECT_EQ(p.point(empty, ZuPoint2d()).z, 5.0);
                       });
    const ZuPlane plane(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    withEmpty<ZuPointOnSurface>([&] { return ZuPointOnSurface(plane); },
                                [&](ZuPointOnSurface& empty) {
                                    // Here the surface is whole and the receiver is empty. The
                                    // result has nowhere to go, and the search must not give the
                                    // receiver an implementation in order to store it.
                                    plane.getClosestPointTo(ZuPoint3d(1, 2, 3), empty, kTol);
                                    EXPECT_EQ(impOf(&empty), nullptr);
                                });

    // Polylines sampled from an empty curve have no points, and are polylines still.
    withEmpty<ZuPolyline3d>([] { return ZuPolyline3d(); },
                            [](ZuPolyline3d& empty) {
                                const ZuPolyline3d p(empty, 0.01);
                                // The source is empty but the new polyline isn't: it has an
                                // implementation and reports its own kind, with zero fit points.
                                // So a missing source leads to a valid object without content,
                                // whereas a refused block leads to an empty wrapper of the root
                                // kind.
                                ASSERT_NE(impOf(&p), nullptr);
                                EXPECT_EQ(p.type(), Zu::kPolyline3d);
                                EXPECT_EQ(p.numFitPoints(), 0);
                                const ZuAugPolyline3d a(empty, 1.0, 2.0, 0.01);
                                ASSERT_NE(impOf(&a), nullptr);
                                EXPECT_EQ(a.type(), Zu::kAugPolyline3d);
                                EXPECT_EQ(a.numFitPoints(), 0);
                                // The range asked for, 1 to 2, is kept even though there are no
                                // points in it. The parameters are therefore no evidence that the
                                // polyline can be evaluated; the number of fit points has to be
                                // asked.
                                EXPECT_EQ(a.startParam(), 1.0);
                                EXPECT_EQ(a.endParam(), 2.0);
                            });
    withEmpty<ZuPolyline2d>([] { return ZuPolyline2d(); },
                            [](ZuPolyline2d& empty) {
                                const ZuPolyline2d p(empty, 0.01);
                                // Without an implementation the kind would be kEntity2d and the
                                // next check would fail as well; the ASSERT reports the cause
                                // first and leaves the lambda.
                                ASSERT_NE(impOf(&p), nullptr);
                                EXPECT_EQ(p.type(), Zu::kPolyline2d);
                                EXPECT_EQ(p.numFitPoints(), 0);
                            });

    // Blocks: an empty block neither meets nor is apart from anything.
    withEmpty<ZuBoundBlock3d>([] { return ZuBoundBlock3d(); },
                              [](ZuBoundBlock3d& empty) {
                                  ZuBoundBlock3d box(ZuPoint3d(), ZuVector3d(1, 0, 0),
                                                     ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
                                  // The assignment has no effect, so the box is still the unit
                                  // cube and contains its centre. For a line or plane the same
                                  // statement would have made the target empty.
                                  box = empty;
                                  EXPECT_EQ(box.contains(ZuPoint3d(0.5, 0.5, 0.5)), 1);
                                  EXPECT_EQ(box.isDisjoint(empty), 0);
                              });
}

} // namespace
