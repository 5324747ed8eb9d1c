// Lines, rays and segments: kinds and codes, evaluation against closed forms, intervals,
// reversal, transformation, comparison, the point and plane queries, and the 2D classes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPointOnCurve3dData.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::near;

namespace {

// Stands for an open side in Range only. ZuImpInterval marks an open side with a flag and still
// holds a number there. Infinity compares equal to itself, so EXPECT_EQ works on open sides.
const double kInf = std::numeric_limits<double>::infinity();
// NaN differs from everything, itself included, so results are checked with std::isnan. As a
// starting value for an output parameter it shows that the call really wrote to it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The interval as (lower, upper) with -inf or +inf standing for an unbounded side, and the two
// stored values.
struct Range {
    double lower, upper;
};

// Reads the interval with both release flags at 0, so the sides come back as held. The number
// stored on an open side is lost here; a test that needs it uses intervalOf.
Range rangeOf(const ZuImpLinearEnt3d& e) {
    ZuImpInterval iv;
    e.getInterval(iv, 0, 0);
    return {iv.isBoundedBelow() ? iv.lowerBound() : -kInf,
            iv.isBoundedAbove() ? iv.upperBound() : kInf};
}

// Unlike rangeOf this keeps the whole interval, including its tolerance and whatever number lies
// on an open side.
ZuImpInterval intervalOf(const ZuImpLinearEnt3d& e) {
    ZuImpInterval iv;
    e.getInterval(iv, 0, 0);
    return iv;
}

// A 2D-backed copy of an implementation: the code of the 2D twin, negated.
void make2d(ZuImpLinearEnt3d& e) {
    // Relies on the 3D code being one above its 2D twin, and on setEntity2d storing the code
    // negated: a line goes 19, 18, -18 and a segment 23, 22, -22. The entity must still be
    // 3D-backed, because a second call would step down from the 2D code to a different kind.
    e.setEntity2d(nullptr, static_cast<Zu::EntityId>(e.type(1) - 1));
}

// The cast to int keeps the sign, which is what tells 2D-backed from 3D-backed. type(1) drops it:
// an entity stored as -18 reports kLine2d there.
int stored(const ZuImpLinearEnt3d& e) {
    return static_cast<int>(e.entityType());
}

// Opens the evaluation that points on curves call.
struct LineProbe : ZuImpLinearEnt3d {
    using ZuImpLinearEnt3d::evaluate;
    using ZuImpLinearEnt3d::ZuImpLinearEnt3d;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Kinds, codes and construction

TEST(LinearEntityTest, ConstructorsGiveTheirKindAndInterval) {
    const ZuPoint3d o(0, 0, 0), p(1, 2, 3);
    const ZuVector3d x(1, 0, 0), d(3, 4, 0);
    // The two integers of each constructor say whether the lower and the upper side are bounded.
    // Both give code 23, one alone gives 27 whichever side it is, none gives 19. With a point and
    // a direction an upper-only entity ends at 1, with the integers alone it ends at 0.
    const struct {
        ZuImpLinearEnt3d e;
        ZuPoint3d point;
        ZuVector3d dir;
        Range range;
        int code;
    } cases[] = {
        {ZuImpLinearEnt3d(), o, x, {-kInf, kInf}, 19},
        {ZuImpLinearEnt3d(1, 1), o, x, {0, 1}, 23},
        {ZuImpLinearEnt3d(1, 0), o, x, {0, kInf}, 27},
        {ZuImpLinearEnt3d(0, 1), o, x, {-kInf, 0}, 27},
        {ZuImpLinearEnt3d(0, 0), o, x, {-kInf, kInf}, 19},
        {ZuImpLinearEnt3d(p, d, 1, 1), p, d, {0, 1}, 23},
        {ZuImpLinearEnt3d(p, d, 1, 0), p, d, {0, kInf}, 27},
        {ZuImpLinearEnt3d(p, d, 0, 1), p, d, {-kInf, 1}, 27},
        {ZuImpLinearEnt3d(p, d, 0, 0), p, d, {-kInf, kInf}, 19},
        {ZuImpLinearEnt3d(p, ZuPoint3d(4, 6, 3), 1, 1), p, d, {0, 1}, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Zero tolerance here and on the next line asks for the values exactly as passed: the
        // direction (3, 4, 0) must be held with its length 5, since that length is the speed of
        // the parameter.
        EXPECT_TRUE(near(c.e.pointOnLine(), c.point, 0.0));
        EXPECT_TRUE(near(c.e.velocity(), c.dir, 0.0));
        const Range r = rangeOf(c.e);
        EXPECT_EQ(r.lower, c.range.lower);
        EXPECT_EQ(r.upper, c.range.upper);
        EXPECT_EQ(stored(c.e), c.code);
        // With 0 the answer is the shared linear kind for lines, rays and segments alike; with 1
        // it is the particular code.
        EXPECT_EQ(c.e.type(0), Zu::kLinearEnt3d);
        EXPECT_EQ(c.e.type(1), c.code);
        EXPECT_EQ(intervalOf(c.e).tolerance(), 1e-12);
        // Open sides keep the value 0 stored (the upper-only integer form ends at 0).
        ZuImpInterval iv = intervalOf(c.e);
        if (!iv.isBoundedAbove()) {
            EXPECT_EQ(iv.upperBound(), 0.0);
        }
        if (!iv.isBoundedBelow()) {
            EXPECT_EQ(iv.lowerBound(), 0.0);
        }
        // A copy carries the code, the geometry and the interval.
        const ZuImpLinearEnt3d copy(c.e);
        EXPECT_EQ(stored(copy), c.code);
        EXPECT_TRUE(copy.isEqualTo(c.e, ZuTol()));
    }
}

// The second argument picks what is tested. With 0 it is the implementation class, so a line is a
// kLinearEnt3d but no kLine3d. With 1 it is the stored code and the kinds above it, so the same
// object is also a kLine3d.
TEST(LinearEntityTest, KindTestsFollowTheStoredCode) {
    ZuImpLinearEnt3d line, seg(1, 1), ray(1, 0);
    EXPECT_FALSE(line.isKindOf(Zu::kLine3d, 0));
    EXPECT_TRUE(line.isKindOf(Zu::kLinearEnt3d, 0));
    EXPECT_TRUE(line.isKindOf(Zu::kLine3d, 1));
    EXPECT_TRUE(line.isKindOf(Zu::kLinearEnt3d, 1));
    EXPECT_FALSE(line.isKindOf(Zu::kLinearEnt2d, 1));
    EXPECT_TRUE(line.isKindOf(Zu::kCurve3d, 0));
    EXPECT_TRUE(line.isKindOf(Zu::kEntity3d, 0));
    EXPECT_TRUE(line.isKindOf(Zu::kImpObject, 1));
    EXPECT_FALSE(line.isKindOf(Zu::kLineSeg3d, 1));
    EXPECT_TRUE(seg.isKindOf(Zu::kLineSeg3d, 1));
    EXPECT_TRUE(ray.isKindOf(Zu::kRay3d, 1));
    // From here the answers for 1 move to the 2D chain (kLine2d, kLinearEnt2d, kCurve2d) and leave
    // kLinearEnt3d, while the answer for 0 stays as it was.
    make2d(line);
    EXPECT_EQ(stored(line), -18);
    EXPECT_EQ(line.type(1), Zu::kLine2d);
    EXPECT_TRUE(line.isKindOf(Zu::kLinearEnt2d, 1));
    EXPECT_TRUE(line.isKindOf(Zu::kLine2d, 1));
    EXPECT_FALSE(line.isKindOf(Zu::kLinearEnt3d, 1));
    EXPECT_TRUE(line.isKindOf(Zu::kLinearEnt3d, 0));
    EXPECT_TRUE(line.isKindOf(Zu::kCurve2d, 1));
    // A 2D-backed copy keeps the negative code.
    const ZuImpLinearEnt3d copy(line);
    EXPECT_EQ(stored(copy), -18);
}

// set compares the kind asked for by the two flags with the kind already stored. If they match,
// the code stays, sign included: -22 set with (1, 1) remains -22. If not, the 3D code is written
// and the 2D backing is lost: -18 set with (1, 1) becomes 23. A ray bounded below and one bounded
// above are the same kind, so -26 set with (0, 1) stays -26.
TEST(LinearEntityTest, SetKeepsACodeOfTheNewKindAndOtherwiseWritesThe3dCode) {
    const ZuPoint3d p(1, 1, 0);
    const ZuVector3d d(0, 2, 0);
    const struct {
        ZuImpLinearEnt3d e;
        bool is2d;
        int lower, upper;
        int code;
    } cases[] = {
        {ZuImpLinearEnt3d(1, 1), true, 1, 1, -22}, // 2D segment set as a segment
        {ZuImpLinearEnt3d(), true, 1, 1, 23},      // 2D line set as a segment
        {ZuImpLinearEnt3d(), true, 0, 0, -18},     {ZuImpLinearEnt3d(1, 1), false, 0, 0, 19},
        {ZuImpLinearEnt3d(1, 0), true, 0, 1, -26}, {ZuImpLinearEnt3d(), false, 1, 0, 27},
    };
    for (auto& c : cases) {
        ZuImpLinearEnt3d e(c.e);
        if (c.is2d)
            make2d(e);
        e.set(p, d, c.lower, c.upper);
        EXPECT_EQ(stored(e), c.code);
        // The base (1, 1, 0) plus once the direction (0, 2, 0). It holds for each row, because the
        // bounds have no part in evaluation.
        EXPECT_TRUE(near(e.evalPoint(1.0), ZuPoint3d(1, 3, 0), 0.0));
        const Range r = rangeOf(e);
        EXPECT_EQ(r.lower, c.lower ? 0.0 : -kInf);
        EXPECT_EQ(r.upper, c.upper ? 1.0 : kInf);
    }
    // The two-point form takes the second point minus the first.
    ZuImpLinearEnt3d e;
    e.set(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 3), 1, 1);
    EXPECT_TRUE(near(e.velocity(), ZuVector3d(3, 4, 0), 0.0));
    EXPECT_EQ(stored(e), 23);
}

// getLine overwrites the target with the base point and the unshortened direction, without bounds.
// The target's code survives only if it is already a line code: -18 stays -18, but a 2D ray
// becomes 19. To get a 2D line the caller must therefore pass a 2D line in.
TEST(LinearEntityTest, GetLineGivesTheCarrierAndKeepsALineCode) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 5), 1, 1);
    ZuImpLinearEnt3d target(1, 0);
    seg.getLine(target);
    EXPECT_EQ(stored(target), 19);
    EXPECT_TRUE(near(target.pointOnLine(), ZuPoint3d(1, 2, 3), 0.0));
    EXPECT_TRUE(near(target.velocity(), ZuVector3d(0, 0, 5), 0.0));
    EXPECT_TRUE(intervalOf(target).isUnBounded());
    ZuImpLinearEnt3d line2d;
    make2d(line2d);
    seg.getLine(line2d);
    EXPECT_EQ(stored(line2d), -18);
    ZuImpLinearEnt3d ray2d(1, 0);
    make2d(ray2d);
    seg.getLine(ray2d);
    EXPECT_EQ(stored(ray2d), 19);
}

// The caller owns the returned entity and must delete it. Null is the only sign that no block
// could be had, so the result has to be tested before use.
TEST(LinearEntityTest, CopyIsANewEntityOrNullWhenTheBlockIsRefused) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    CountingHooks hooks;
    ZuImpObject* c = seg.copy();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(static_cast<ZuImpLinearEnt3d*>(c)->isEqualTo(seg, ZuTol()));
    delete c;
    // Counting starts at this call: the successful copy above has already taken its block, and it
    // is the next allocation that is refused.
    hooks.failAt(1);
    EXPECT_EQ(seg.copy(), nullptr);
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

TEST(LinearEntityTest, EvaluationAgreesWithTheClosedFormAndFiniteDifferences) {
    // Three scales: ordinary numbers, a direction about 1000 long, and one of about 1e-9, which
    // must still evaluate as a direction and not collapse to the base point.
    const ZuImpLinearEnt3d lines[] = {
        ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(-5, 0.25, 7), ZuVector3d(-0.5, 2, 1e3), 0, 0),
        ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1e-9, -1e-9, 2e-9), 1, 0),
    };
    WyArray<ZuVector3d> derivs;
    for (const ZuImpLinearEnt3d& e : lines) {
        const ZuPoint3d p = e.pointOnLine();
        const ZuVector3d d = e.velocity();
        // The parameter runs from -14.8 to 14.8, while the first line is bounded to [0, 1] and the
        // third only below at 0.
        for (int i = -40; i <= 40; ++i) {
            // Far outside the bounds too: evaluation never clamps.
            const double t = 0.37 * i;
            const ZuPoint3d expect(p.x + t * d.x, p.y + t * d.y, p.z + t * d.z);
            // The allowance grows with |t| times the speed, since that product sets the size of
            // the rounding error. For the second line at t = 14.8 it is about 1.5e-8, for the
            // third it stays close to 1e-12.
            EXPECT_TRUE(near(e.evalPoint(t), expect, 1e-12 * (1 + std::fabs(t) * d.length())));
            EXPECT_TRUE(near(e.evalPoint(t, 2, derivs), expect, 0.0));
            ASSERT_EQ(derivs.logicalLength(), 2);
            // The array starts at the first derivative; the point is the return value and is not
            // in it. Index 0 is therefore the direction and index 1 the second derivative, which
            // is zero on a line.
            EXPECT_TRUE(near(derivs[0], d, 0.0));
            EXPECT_TRUE(near(derivs[1], ZuVector3d(), 0.0));
            const double h = 1e-3;
            // A central difference has no truncation error on a line, only rounding. Dividing by
            // 2h = 0.002 multiplies that rounding by 500, hence the looser 1e-7 below.
            const ZuVector3d fd = (e.evalPoint(t + h) - e.evalPoint(t - h)) / (2 * h);
            EXPECT_TRUE(near(fd, d, 1e-7 * (1 + d.length() + std::fabs(t) * d.length())));
        }
    }
    // Counts: none, three, and a negative count that empties the array.
    const ZuImpLinearEnt3d& e = lines[0];
    // The same array serves for all the counts, so each call has to set its length anew: 2 from
    // the loop, then 3, 0 and 0 again.
    e.evalPoint(1.0, 3, derivs);
    ASSERT_EQ(derivs.logicalLength(), 3);
    EXPECT_TRUE(near(derivs[2], ZuVector3d(), 0.0));
    e.evalPoint(1.0, 0, derivs);
    EXPECT_EQ(derivs.logicalLength(), 0);
    e.evalPoint(1.0, -4, derivs);
    EXPECT_EQ(derivs.logicalLength(), 0);
}

// The point does not depend on the array: (1 + 2*3, 2 + 2*4, 3) = (7, 10, 3) is returned even when
// the derivatives have nowhere to go. A caller must look at the array's length before reading from
// it, as the return value does not show the failure.
TEST(LinearEntityTest, EvaluationIntoAnArrayThatCannotGrowWritesNothing) {
    const ZuImpLinearEnt3d e(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    CountingHooks hooks;
    WyArray<ZuVector3d> derivs;
    hooks.failAt(1);
    EXPECT_TRUE(near(e.evalPoint(2.0, 2, derivs), ZuPoint3d(7, 10, 3), 0.0));
    EXPECT_EQ(derivs.logicalLength(), 0);
}

TEST(LinearEntityTest, TheRecordGetsThePointAndAllThreeDerivativesAtEveryOrder) {
    const LineProbe e(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    CountingHooks hooks;
    // The order asked for is a minimum. A line fills in everything at once, so the mask is 15 at
    // order 0 as well as at order 3.
    for (int order = 0; order <= 3; ++order) {
        ZuPointOnCurve3dData data;
        data.parameter = 0.5;
        e.evaluate(order, data, 0);
        EXPECT_EQ(data.computedMask, 15);
        ASSERT_NE(data.evaluatorData, nullptr);
        EXPECT_EQ(data.evaluatorData->flags, 15);
        EXPECT_TRUE(near(data.point(), ZuPoint3d(2.5, 4, 3), 0.0));
        EXPECT_TRUE(near(data.deriv(1), ZuVector3d(3, 4, 0), 0.0));
        EXPECT_TRUE(near(data.deriv(2), ZuVector3d(), 0.0));
        EXPECT_TRUE(near(data.deriv(3), ZuVector3d(), 0.0));
        // The cache is reused at the next parameter.
        ZuEvaluatorDataCurve* cache = data.evaluatorData;
        data.parameter = -2.0;
        // Clearing the mask marks the record's values as out of date for the new parameter. The
        // cache pointer is left in place, so evaluate fills the same block again: 1 - 2*3 = -5 and
        // 2 - 2*4 = -6.
        data.computedMask = 0;
        e.evaluate(order, data, 0);
        EXPECT_EQ(data.evaluatorData, cache);
        EXPECT_TRUE(near(data.point(), ZuPoint3d(-5, -6, 3), 0.0));
        // evaluate allocates the cache but the record does not free it, so whoever made the record
        // has to. Without this the live count below would not be zero.
        delete data.evaluatorData;
    }
    EXPECT_EQ(hooks.live(), 0);
    // Through a point on the curve.
    ZuImpPointOnCurve3d pc(e, 0.5);
    EXPECT_TRUE(near(pc.point(), ZuPoint3d(2.5, 4, 3), 0.0));
    // Passing a parameter moves the point along the curve for good. After this call at 2.0 the two
    // calls below, which pass none, answer at 2.0 as well, which gives (7, 10, 3) and no longer
    // (2.5, 4, 3).
    EXPECT_TRUE(near(pc.deriv(3, 2.0), ZuVector3d(), 0.0));
    EXPECT_TRUE(near(pc.deriv(1), ZuVector3d(3, 4, 0), 0.0));
    EXPECT_TRUE(near(pc.point(), ZuPoint3d(7, 10, 3), 0.0));
}

TEST(LinearEntityTest, APendingMatrixIsAppliedToTheCopyInTheCache) {
    const ZuImpLinearEnt3d e(ZuPoint3d(1, 0, 0), ZuVector3d(1, 1, 0), 0, 0);
    // The right-hand factor acts first: the point (3, 2, 0) at parameter 2 is turned to (-2, 3, 0)
    // and then lifted to (-2, 3, 5). The order matters little for this shift along the rotation
    // axis, but the derivative must take the turn and not the shift.
    const ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(0, 0, 5)) *
                         ZuMatrix3d::rotation(zutest::kPi / 2, ZuVector3d(0, 0, 1), ZuPoint3d());
    CountingHooks hooks;
    {
        // The inner scope ends the point's life before the live count is read, so a cache or
        // matrix it failed to release would show up there.
        ZuImpPointOnCurve3d pc(e, 2.0);
        pc.transformBy(m);
        for (int i = -5; i <= 5; ++i) {
            const double t = 0.5 * i;
            EXPECT_TRUE(near(pc.point(t), m * e.evalPoint(t), 1e-14));
            EXPECT_TRUE(near(pc.deriv(1), m * e.velocity(), 1e-15));
        }
        // The line itself is unchanged.
        EXPECT_TRUE(near(e.evalPoint(2.0), ZuPoint3d(3, 2, 0), 0.0));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LinearEntityTest, EvaluationWithoutACacheBlockStillFillsTheRecord) {
    const ZuImpLinearEnt3d e(ZuPoint3d(1, 0, 0), ZuVector3d(1, 1, 0), 0, 0);
    const ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(0, 0, 5));
    CountingHooks hooks;
    // The point on the curve copies the matrix and binds the line first; then the cache of the
    // first evaluation is refused.
    ZuImpPointOnCurve3d pc(e, 2.0);
    pc.transformBy(m);
    hooks.failFrom(1);
    // Base (1, 0, 0) plus 2 times (1, 1, 0) is (3, 2, 0), and the pending matrix adds 5 in z. The
    // matrix has to be applied even though there is no cache to hold the transformed copy.
    EXPECT_TRUE(near(pc.point(), ZuPoint3d(3, 2, 5), 0.0));
    EXPECT_TRUE(near(pc.deriv(1), ZuVector3d(1, 1, 0), 0.0));
    EXPECT_TRUE(near(pc.point(-1.0), ZuPoint3d(0, -1, 5), 0.0));
    hooks.failFrom(0);
}

// With a zero direction the foot formula would divide by zero. The queries answer with parameter 0
// and the base point instead, so callers get finite numbers.
TEST(LinearEntityTest, AZeroDirectionEvaluatesToTheBasePoint) {
    const ZuImpLinearEnt3d e(ZuPoint3d(1, 2, 3), ZuVector3d(), 1, 1);
    for (double t : {-3.0, 0.0, 0.5, 7.0})
        EXPECT_TRUE(near(e.evalPoint(t), ZuPoint3d(1, 2, 3), 0.0));
    ZuPoint3d foot;
    EXPECT_EQ(e.closestParamTo(ZuPoint3d(9, 9, 9), foot, ZuTol()), 0.0);
    EXPECT_TRUE(near(foot, ZuPoint3d(1, 2, 3), 0.0));
    EXPECT_EQ(e.paramOf(ZuPoint3d(9, 9, 9), ZuTol()), 0.0);
    // Set to a kind that is neither of the expected answers, so that a match shows the call wrote
    // it.
    Zu::EntityId kind = Zu::kEntity3d;
    EXPECT_EQ(e.isDegenerate(kind, ZuTol()), 1);
    EXPECT_EQ(kind, Zu::kPosition3d);
    ZuImpLinearEnt3d flat(e);
    make2d(flat);
    EXPECT_EQ(flat.isDegenerate(kind, ZuTol()), 1);
    EXPECT_EQ(kind, Zu::kPosition2d);
    CountingHooks hooks;
    ZuImpEntity3d* pos = nullptr;
    // This form builds the position as a new object, which the caller must delete. It follows the
    // backing of the entity: a 2D-backed one gives a position with a negative code, here -4.
    EXPECT_EQ(flat.isDegenerate(pos, ZuTol()), 1);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(static_cast<int>(pos->entityType()), -4);
    EXPECT_TRUE(near(static_cast<ZuImpPosition3d*>(pos)->point(), ZuPoint3d(1, 2, 3), 0.0));
    delete pos;
    hooks.failAt(1);
    // The answer is still 1 when the position cannot be allocated, so the pointer must be tested
    // separately. pos holds the address of the deleted object before the call; finding null shows
    // that it was overwritten.
    EXPECT_EQ(e.isDegenerate(pos, ZuTol()), 1);
    EXPECT_EQ(pos, nullptr);
    // A proper direction is not degenerate, and the kind is not written.
    kind = Zu::kEntity3d;
    EXPECT_EQ(ZuImpLinearEnt3d().isDegenerate(kind, ZuTol()), 0);
    EXPECT_EQ(kind, Zu::kEntity3d);
}

TEST(LinearEntityTest, NaNParametersGiveNaNPointsAndNoCrash) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    EXPECT_TRUE(std::isnan(seg.evalPoint(kNaN).x));
    ZuPoint3d foot;
    // The segment is bounded on both sides, so the clamp to [0, 1] is in play. NaN has to pass
    // through it and must not come out as one of the bounds, which would look like a valid foot.
    const double t = seg.closestParamTo(ZuPoint3d(kNaN, 0, 0), foot, ZuTol());
    EXPECT_TRUE(std::isnan(t));
    EXPECT_TRUE(std::isnan(seg.paramOf(ZuPoint3d(0, kNaN, 0), ZuTol())));
    // Membership gives a plain no for NaN, so the caller need not test the parameter first.
    EXPECT_EQ(seg.isOn(kNaN, ZuTol()), 0);
    ZuImpCurve3d *a = nullptr, *b = nullptr;
    // A NaN parameter is no place to split at.
    seg.getSplitCurves(kNaN, a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    ZuImpLinearEnt3d().getSplitCurves(kNaN, a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Intervals and reversal

TEST(LinearEntityTest, IntervalFormsReleaseOneSide) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuVector3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d e(seg);
    e.setInterval(ZuImpInterval(2.0, 5.0), 0);
    // Starts with values that occur nowhere in e, so that whatever getInterval leaves alone can be
    // told from what it writes.
    ZuImpInterval iv(7.0, 9.0);
    // The two flags release the lower and the upper side. Releasing the upper side of [2, 5] gives
    // [2, +inf) with 2 stored on both sides; releasing the lower one writes the upper value 5
    // alone; releasing both resets both values to 0.
    e.getInterval(iv, 0, 1);
    EXPECT_TRUE(iv.isBoundedBelow());
    EXPECT_FALSE(iv.isBoundedAbove());
    EXPECT_EQ(iv.lowerBound(), 2.0);
    EXPECT_EQ(iv.upperBound(), 2.0);
    iv.set(7.0, 9.0);
    e.getInterval(iv, 1, 0);
    EXPECT_FALSE(iv.isBoundedBelow());
    EXPECT_TRUE(iv.isBoundedAbove());
    EXPECT_EQ(iv.upperBound(), 5.0);
    EXPECT_EQ(iv.lowerBound(), 7.0); // not written
    e.getInterval(iv, 1, 1);
    EXPECT_TRUE(iv.isUnBounded());
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_EQ(iv.upperBound(), 0.0);
    // A line has no lower bound to keep when released above.
    ZuImpLinearEnt3d().getInterval(iv, 0, 1);
    EXPECT_TRUE(iv.isUnBounded());

    // The points of the bounded ends; an open end's point is left as it was.
    ZuPoint3d s(9, 9, 9), en(9, 9, 9);
    ZuImpLinearEnt3d ray(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 2), 1, 0);
    // Only the point of a bounded end is written, so the caller must look at the interval before
    // using the points. The (9, 9, 9) set beforehand makes an untouched point visible.
    ray.getInterval(iv, s, en);
    EXPECT_TRUE(near(s, ZuPoint3d(1, 1, 1), 0.0));
    EXPECT_TRUE(near(en, ZuPoint3d(9, 9, 9), 0.0));
    e.getInterval(iv, s, en);
    EXPECT_TRUE(near(s, ZuPoint3d(2, 0, 0), 0.0));
    EXPECT_TRUE(near(en, ZuPoint3d(5, 0, 0), 0.0));
}

TEST(LinearEntityTest, SetIntervalKeepsTheCodeAndTheNaturalIntervalFollowsTheBits) {
    ZuImpLinearEnt3d line;
    // Bounding a line on both sides does not turn its code into that of a segment. Code that needs
    // to know whether there are ends must ask the interval and not the code.
    line.setInterval(ZuImpInterval(-1.0, 3.0), 1);
    EXPECT_EQ(stored(line), 19);
    EXPECT_EQ(rangeOf(line).lower, -1.0);
    EXPECT_EQ(rangeOf(line).upper, 3.0);
    // The form without arguments looks at which sides are bounded now, not at the code. This line
    // has just been bounded on both sides, so it goes to [0, 1] and does not become unbounded
    // again.
    line.setInterval();
    EXPECT_EQ(rangeOf(line).lower, 0.0);
    EXPECT_EQ(rangeOf(line).upper, 1.0);

    ZuImpLinearEnt3d ray(1, 0);
    // The integer 1 as first argument selects the one-sided constructor: bounded below, at 4. With
    // 1.0 it would be the bounded interval from 1 to 4, so the type of the literal matters here
    // and in the intervals below.
    ray.setInterval(ZuImpInterval(1, 4.0), 0);
    ray.setInterval();
    EXPECT_EQ(rangeOf(ray).lower, 0.0);
    EXPECT_EQ(intervalOf(ray).upperBound(), 0.0);
    ZuImpLinearEnt3d down(ZuPoint3d(), ZuVector3d(1, 0, 0), 0, 1);
    down.setInterval(ZuImpInterval(0, 6.0), 0); // (-inf, 6], lower value 0
    ZuImpInterval iv = intervalOf(down);
    EXPECT_EQ(iv.upperBound(), 6.0);
    // The natural interval of an entity bounded above alone ends at 0, whereas its constructor had
    // put the end at 1. The call is therefore no way back to the interval an entity was built
    // with.
    down.setInterval();
    EXPECT_EQ(rangeOf(down).upper, 0.0);
    EXPECT_EQ(rangeOf(down).lower, -kInf);
}

// A fully bounded entity keeps its interval and moves its base point; otherwise the base point
// stays and the bounds are negated and swapped. For [2, 5] the base moves by 2 + 5 = 7 directions,
// from (1, 2, 3) to (22, 30, 3). At 2 the reversed entity is then at (16, 22, 3), which is where
// the original is at 5.
TEST(LinearEntityTest, ReversalCoversTheSamePointsTheOtherWay) {
    struct Case {
        ZuImpInterval iv;
        Range after;
    };
    // below is [2, +inf), above is (-inf, 3], none has no bounds. After reversal the first must
    // end at -2 and the second start at -3.
    ZuImpInterval below(1, 2.0), above(0, 3.0), none;
    const Case cases[] = {
        {ZuImpInterval(2.0, 5.0), {2.0, 5.0}},
        {below, {-kInf, -2.0}},
        {above, {-3.0, kInf}},
        {none, {-kInf, kInf}},
    };
    for (const Case& c : cases) {
        ZuImpLinearEnt3d e(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 0, 0);
        e.setInterval(c.iv, 0);
        const ZuImpLinearEnt3d before(e);
        e.reverseParam();
        const Range r = rangeOf(e);
        EXPECT_EQ(r.lower, c.after.lower);
        EXPECT_EQ(r.upper, c.after.upper);
        EXPECT_TRUE(near(e.velocity(), ZuVector3d(-3, -4, 0), 0.0));
        // Each point of the reversed entity at s is the original's at the mirrored parameter.
        const ZuImpInterval b = intervalOf(before);
        // Some of these parameters lie outside the intervals on purpose: the mirrored relation
        // holds on the whole carrier line.
        for (double s : {-2.0, 0.0, 1.5, 4.0}) {
            double t = -s;
            if (b.isBounded())
                t = b.lowerBound() + b.upperBound() - s;
            EXPECT_TRUE(near(e.evalPoint(s), before.evalPoint(t), 1e-12));
        }
        // A bounded end stays where it was.
        ZuPoint3d s0, e0, s1, e1;
        // These return whether the end exists and fill in the point only then, so s0 and e0 may be
        // compared below only under the matching flag. Start and end change roles in the reversed
        // entity.
        const int hadStart = before.hasStartPoint(s0), hadEnd = before.hasEndPoint(e0);
        EXPECT_EQ(e.hasStartPoint(s1), hadEnd);
        EXPECT_EQ(e.hasEndPoint(e1), hadStart);
        if (hadEnd) {
            EXPECT_TRUE(near(s1, e0, 1e-12));
        }
        if (hadStart) {
            EXPECT_TRUE(near(e1, s0, 1e-12));
        }
        // Twice gives the original back.
        e.reverseParam();
        EXPECT_TRUE(e.isEqualTo(before, ZuTol()));
        EXPECT_TRUE(near(e.pointOnLine(), before.pointOnLine(), 1e-12));
    }
    // Reversed, the segment (1, 2, 3)-(4, 6, 3) starts where it used to end.
    ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 3), 1, 1);
    // The sum of the bounds is 0 + 1, so the new base is the old point at 1, (4, 6, 3), and the
    // direction becomes (-3, -4, 0).
    seg.reverseParam();
    EXPECT_TRUE(near(seg.pointOnLine(), ZuPoint3d(4, 6, 3), 0.0));
    EXPECT_EQ(rangeOf(seg).lower, 0.0);
    EXPECT_EQ(rangeOf(seg).upper, 1.0);
    // The ray [2, +inf) keeps its base point.
    ZuImpLinearEnt3d ray(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), 1, 0);
    ray.setInterval(ZuImpInterval(1, 2.0), 0);
    // The bound moves from 2 to -2 and changes sides, giving (-inf, -2]. With the direction
    // negated as well, the end is still at (3, 2, 3), although the base point did not move.
    ray.reverseParam();
    EXPECT_TRUE(near(ray.pointOnLine(), ZuPoint3d(1, 2, 3), 0.0));
}

TEST(LinearEntityTest, EndPointsAndNormalisation) {
    ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 3), 1, 1);
    EXPECT_TRUE(near(seg.evalPoint(0.5), ZuPoint3d(2.5, 4, 3), 0.0));
    EXPECT_TRUE(near(seg.startPoint(), ZuPoint3d(1, 2, 3), 0.0));
    EXPECT_TRUE(near(seg.endPoint(), ZuPoint3d(4, 6, 3), 0.0));
    EXPECT_TRUE(near(seg.midPoint(), ZuPoint3d(2.5, 4, 3), 0.0));
    EXPECT_TRUE(near(seg.baryComb(0.25), ZuPoint3d(1.75, 3, 3), 0.0));
    // direction() returns the unit vector and leaves the stored one alone; the speed changes only
    // in normalizeDirection below.
    EXPECT_TRUE(near(seg.direction(), ZuVector3d(0.6, 0.8, 0), 1e-16));
    // The bounds are multiplied by the old length, 5, as the direction is divided by it: [0, 1]
    // becomes [0, 5]. Without that the segment would end one unit from its start and no longer at
    // (4, 6, 3).
    seg.normalizeDirection();
    EXPECT_TRUE(near(seg.velocity(), ZuVector3d(0.6, 0.8, 0), 1e-16));
    EXPECT_EQ(rangeOf(seg).lower, 0.0);
    EXPECT_EQ(rangeOf(seg).upper, 5.0);
    EXPECT_TRUE(near(seg.endPoint(), ZuPoint3d(4, 6, 3), 1e-14));
    // An open side keeps its stored value.
    ZuImpLinearEnt3d ray(ZuPoint3d(), ZuVector3d(0, 0, 4), 0, 1);
    ray.normalizeDirection();
    EXPECT_EQ(rangeOf(ray).upper, 4.0);
    EXPECT_EQ(intervalOf(ray).lowerBound(), 0.0);
    // A direction too short to divide is left as it is.
    ZuImpLinearEnt3d tiny(ZuPoint3d(), ZuVector3d(1e-13, 0, 0), 0, 0);
    tiny.normalizeDirection();
    EXPECT_EQ(tiny.velocity().x, 1e-13);
    // direction() also returns such a vector as it is, so a caller cannot count on a result of
    // length 1.
    EXPECT_EQ(tiny.direction().x, 1e-13);
}

TEST(LinearEntityTest, PeriodicityClosednessAndSelfIntersection) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuVector3d(), 1, 1);
    // The period must be left alone when the answer is no; 7.0 shows that nothing was written.
    double period = 7.0;
    EXPECT_EQ(seg.isPeriodic(period, 0), 0);
    EXPECT_EQ(period, 7.0);
    // Even a segment whose ends coincide is not closed.
    EXPECT_EQ(seg.isClosed(ZuTol()), 0);
    EXPECT_EQ(seg.isSelfIntersecting(ZuTol()), 0);
}

// ---------------------------------------------------------------------------------------------
// Transformation and comparison

TEST(LinearEntityTest, TransformationMovesEveryPointAndKeepsTheInterval) {
    const ZuMatrix3d rigid = ZuMatrix3d::translation(ZuVector3d(1, -2, 0.5)) *
                             ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 2), ZuPoint3d(0, 1, 0));
    // Scaling tells whether the direction is transformed along with the point: (1, 2, 3) goes to
    // (1, 3, 5) and (3, 4, 0) to (6, 8, 0). Since the speed doubles, the interval can stay [0, 1]
    // and each parameter still names the image of its old point.
    const ZuMatrix3d scale = ZuMatrix3d::scaling(2.0, ZuPoint3d(1, 1, 1));
    for (const ZuMatrix3d& m : {rigid, scale}) {
        const ZuImpLinearEnt3d before(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
        ZuImpLinearEnt3d e(before);
        e.transformBy(m);
        for (double t : {-1.0, 0.0, 0.3, 2.0})
            EXPECT_TRUE(near(e.evalPoint(t), m * before.evalPoint(t), 1e-13));
        EXPECT_EQ(rangeOf(e).lower, 0.0);
        EXPECT_EQ(rangeOf(e).upper, 1.0);
        EXPECT_EQ(stored(e), 23);
    }
    ZuImpLinearEnt3d e(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    e.translateBy(ZuVector3d(0, 0, -3));
    EXPECT_TRUE(near(e.pointOnLine(), ZuPoint3d(1, 2, 0), 0.0));
    EXPECT_TRUE(near(e.velocity(), ZuVector3d(3, 4, 0), 0.0));
    // The inherited forms reach the same place.
    e.rotateBy(zutest::kPi / 2, ZuVector3d(0, 0, 1), ZuPoint3d());
    EXPECT_TRUE(near(e.pointOnLine(), ZuPoint3d(-2, 1, 0), 1e-15));
    EXPECT_TRUE(near(e.velocity(), ZuVector3d(-4, 3, 0), 1e-15));
}

TEST(LinearEntityTest, AMovedLineDropsThePointsCachedOnIt) {
    ZuImpLinearEnt3d e(ZuPoint3d(), ZuVector3d(1, 0, 0), 0, 0);
    CountingHooks hooks;
    {
        // The point refers to e itself and keeps its own parameter and computed values. Each
        // change of e below must make it compute again; if one did not, the next call would return
        // the point of the line before that change.
        ZuImpPointOnCurve3d pc(e, 2.0);
        EXPECT_TRUE(near(pc.point(), ZuPoint3d(2, 0, 0), 0.0));
        e.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 3, 0)));
        EXPECT_TRUE(near(pc.point(), ZuPoint3d(2, 3, 0), 0.0));
        e.translateBy(ZuVector3d(0, 0, 1));
        EXPECT_TRUE(near(pc.point(), ZuPoint3d(2, 3, 1), 0.0));
        e.set(ZuPoint3d(), ZuVector3d(0, 1, 0), 0, 0);
        EXPECT_TRUE(near(pc.point(), ZuPoint3d(0, 2, 0), 0.0));
        // The line has no bounds, so its base stays at the origin and only the direction turns
        // round: parameter 2 now gives (0, -2, 0).
        e.reverseParam();
        EXPECT_TRUE(near(pc.point(), ZuPoint3d(0, -2, 0), 0.0));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LinearEntityTest, ChangesSendTheirEvents) {
    using zutest::HeardEvent;
    using zutest::TestObject;
    // The log is shared by all the test objects, so events from earlier tests have to go before
    // the comparison at the end.
    TestObject::clearLogs();
    ZuImpLinearEnt3d e(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 0), 1, 1);
    TestObject spy(9);
    ASSERT_EQ(spy.createLink(e, kLinkOffsetBase), 1);
    const ZuImpLinearEnt3d other(ZuPoint3d(0, 1, 0), ZuVector3d(0, 0, 2), 1, 0);

    e.set(ZuPoint3d(), ZuVector3d(1, 0, 0), 1, 1);     // m
    e.set(ZuPoint3d(), ZuPoint3d(0, 2, 0), 0, 0);      // m
    e = other;                                         // m
    e.reverseParam();                                  // m
    other.getLine(e);                                  // m, on the target
    // The last argument of setInterval decides whether observers are told: 0 is silent, 1 sends
    // the event even if the interval is the same as before.
    e.setInterval(ZuImpInterval(0.0, 2.0), 0);         // none
    e.setInterval(ZuImpInterval(0.0, 2.0), 1);         // i
    e.setInterval();                                   // i
    e.normalizeDirection();                            // none
    // Even the identity sends the event: the matrix is not examined to see whether anything moved.
    e.transformBy(ZuMatrix3d::kIdentity);              // t
    e.translateBy(ZuVector3d(1, 0, 0));                // t
    e.rotateBy(1.0, ZuVector3d(0, 0, 1), ZuPoint3d()); // t
    e.scaleBy(2.0, ZuPoint3d(1, 1, 1));                // t

    // A copy, a line taken from this one and the queries send nothing from it.
    delete e.copy();
    ZuImpLinearEnt3d target;
    // The event of getLine goes to the object written to. Above, e was the target and sent one;
    // here it is the source and must stay silent.
    e.getLine(target);
    ZuPoint3d foot;
    e.closestParamTo(ZuPoint3d(4, 5, 6), foot, ZuTol());
    WyArray<ZuVector3d> derivs;
    e.evalPoint(0.5, 3, derivs);
    ZuImpInterval iv;
    e.getInterval(iv, 0, 1);

    // Thirteen changing calls give eleven events: five m, two i, four t. The two missing ones are
    // the setInterval with 0 and normalizeDirection.
    const std::vector<HeardEvent> want = {{9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0},
                                          {9, 'm', 0}, {9, 'i', 0}, {9, 'i', 0}, {9, 't', 0},
                                          {9, 't', 0}, {9, 't', 0}, {9, 't', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();
}

// isEqualTo compares the parametrisation, so the speed counts. isGeometricallyEqual lets the speed
// differ but still compares base points, ends and the sense of the direction. The x axis based at
// (1, 0, 0) is thus unequal in both senses to the one based at the origin, although they cover the
// same points.
TEST(LinearEntityTest, EqualityCountsBasePointSpeedAndEnds) {
    const ZuTol tol;
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0), 0, 0);
    const struct {
        ZuImpLinearEnt3d other;
        int equal, geometric;
    } cases[] = {
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 5e-11), ZuVector3d(2, 0, 0), 0, 0), 1, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0), 0, 1}, // speed
        {ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(2, 0, 0), 0, 0), 0, 0}, // base point
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0), 1, 1), 0, 0}, // kind
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(-2, 0, 0), 0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.isEqualTo(c.other, tol), c.equal);
        EXPECT_EQ(a.isGeometricallyEqual(c.other, tol), c.geometric);
    }
    // Segments of one kind: the ends count.
    ZuImpLinearEnt3d s1(ZuPoint3d(), ZuVector3d(1, 0, 0), 1, 1), s2(s1);
    s2.setInterval(ZuImpInterval(0.0, 2.0), 0);
    EXPECT_EQ(s1.isEqualTo(s2, tol), 0);
    // The same segment at half the speed over twice the range is the same geometry.
    ZuImpLinearEnt3d s3(ZuPoint3d(), ZuVector3d(0.5, 0, 0), 1, 1);
    s3.setInterval(ZuImpInterval(0.0, 2.0), 0);
    EXPECT_EQ(s1.isEqualTo(s3, tol), 0);
    EXPECT_EQ(s1.isGeometricallyEqual(s3, tol), 1);
    // An implementation serving a 2D class never equals one serving a 3D class, whatever the
    // geometry.
    ZuImpLinearEnt3d flat(a);
    make2d(flat);
    EXPECT_EQ(flat.isEqualTo(a, tol), 0);
    EXPECT_EQ(flat.isGeometricallyEqual(a, tol), 0);
}

// ---------------------------------------------------------------------------------------------
// Point and plane queries

TEST(LinearEntityTest, FootParametersAreClampedOnBoundedSidesOnly) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuVector3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d line(ZuPoint3d(), ZuVector3d(2, 0, 0), 0, 0);
    const ZuImpLinearEnt3d ray(ZuPoint3d(), ZuVector3d(2, 0, 0), 1, 0);
    const ZuImpLinearEnt3d down(ZuPoint3d(), ZuVector3d(2, 0, 0), 0, 1);
    const struct {
        // Held by reference, so the four entities above have to outlive the table.
        const ZuImpLinearEnt3d& e;
        ZuPoint3d p;
        double t;
        ZuPoint3d foot;
        double param;
    } cases[] = {
        {seg, {5, 3, 0}, 1.0, {2, 0, 0}, 2.5},      {line, {5, 3, 0}, 2.5, {5, 0, 0}, 2.5},
        {seg, {-4, 1, 1}, 0.0, {0, 0, 0}, -2.0},    {ray, {-4, 1, 1}, 0.0, {0, 0, 0}, -2.0},
        {ray, {5, 3, 0}, 2.5, {5, 0, 0}, 2.5},      {down, {5, 3, 0}, 1.0, {2, 0, 0}, 2.5},
        {down, {-4, 1, 1}, -2.0, {-4, 0, 0}, -2.0}, {seg, {1, 7, -7}, 0.5, {1, 0, 0}, 0.5},
    };
    for (const auto& c : cases) {
        ZuPoint3d foot;
        // The parameter is (p - base) . d / |d|^2. For (5, 3, 0) that is 10 / 4 = 2.5; the segment
        // and the ray bounded above clamp it to 1. paramOf below does the same without the clamp
        // and returns 2.5 for each of them. The numbers are exact in binary, so EXPECT_EQ is in
        // order.
        EXPECT_EQ(c.e.closestParamTo(c.p, foot, ZuTol()), c.t);
        EXPECT_TRUE(near(foot, c.foot, 0.0));
        EXPECT_EQ(c.e.paramOf(c.p, ZuTol()), c.param);
        double param = 0.0;
        EXPECT_TRUE(near(c.e.closestPointTo(c.p, param, ZuTol()), c.foot, 0.0));
        EXPECT_EQ(param, c.t);
        EXPECT_TRUE(near(c.e.closestPointTo(c.p, ZuTol()), c.foot, 0.0));
        // The foot is on the entity, the point itself only when it was there already.
        EXPECT_EQ(c.e.isOn(foot, ZuTol()), 1);
        EXPECT_EQ(c.e.isOn(c.p, ZuTol()), 0);
    }
    // A skewed direction: the foot is the perpendicular one.
    const ZuImpLinearEnt3d oblique(ZuPoint3d(1, 1, 1), ZuVector3d(1, 2, 2), 0, 0);
    ZuPoint3d foot;
    // (3, -1, 4) . (1, 2, 2) = 9 and |d|^2 = 9, so the parameter is 1 and the foot (2, 3, 3). The
    // difference (2, -3, 2) is at right angles to the direction, as the next check asks.
    const double t = oblique.closestParamTo(ZuPoint3d(4, 0, 5), foot, ZuTol());
    EXPECT_NEAR(t, 1.0, 1e-15);
    EXPECT_NEAR((ZuPoint3d(4, 0, 5) - foot).dotProduct(ZuVector3d(1, 2, 2)), 0.0, 1e-14);
}

TEST(LinearEntityTest, PointQueriesThroughTheAbstractCurveReachTheClosedForms) {
    // Each entity answers through the abstract curve's slots: the clamped foot, the unclamped
    // parameter, and the distance that the abstract curve builds on the foot.
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuVector3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d line(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 0.5), 0, 0);
    const struct {
        // The reference to the base class is the point of this table: the calls go through the
        // abstract curve's interface, not through the linear entity's own overloads.
        const ZuImpCurve3d& c;
        ZuPoint3d p, foot;
        double t, param, distance;
    } cases[] = {
        {seg, {5, 3, 0}, {2, 0, 0}, 1.0, 2.5, std::sqrt(18.0)},
        {seg, {1, 3, 4}, {1, 0, 0}, 0.5, 0.5, 5.0},
        {line, {4, 5, -9}, {1, 1, -9}, -20.0, -20.0, 5.0},
        {line, {1, 1, 1e6}, {1, 1, 1e6}, 2e6 - 2, 2e6 - 2, 0.0},
    };
    for (const auto& k : cases) {
        double t = kNaN;
        EXPECT_TRUE(near(k.c.closestPointTo(k.p, t, ZuTol()), k.foot, 0.0));
        EXPECT_EQ(t, k.t);
        EXPECT_TRUE(near(k.c.closestPointTo(k.p, ZuTol()), k.foot, 0.0));
        EXPECT_EQ(k.c.paramOf(k.p, ZuTol()), k.param);
        // The distance is measured to the clamped foot. For (5, 3, 0) that is the segment's end
        // (2, 0, 0), giving sqrt(9 + 9), not the 3 it would be to the carrier line.
        EXPECT_DOUBLE_EQ(k.c.distanceTo(k.p, ZuTol()), k.distance);
        EXPECT_EQ(k.c.isOn(k.p, ZuTol()), k.distance == 0.0 ? 1 : 0);
    }
}

TEST(LinearEntityTest, PlacedPointsAndMembershipUseTheFootOnUnboundedLines) {
    // The stored bounds of an unbounded line (0, 0) play no part: the foot is the closed form.
    const ZuImpLinearEnt3d axis(ZuPoint3d(), ZuVector3d(2, 0, 0), 0, 0);
    const ZuImpLinearEnt3d ray(ZuPoint3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 0);
    const struct {
        const ZuImpCurve3d& c;
        ZuPoint3d p, foot;
        double t;
        int on;
        double param; // written only when on
    } cases[] = {
        {axis, {6, 0, 0}, {6, 0, 0}, 3.0, 1, 3.0},
        {axis, {-8, 1, 0}, {-8, 0, 0}, -4.0, 0, 0.0},
        {ray, {1, 7, 0}, {1, 7, 0}, 7.0, 1, 7.0},
        {ray, {1, -2, 0}, {1, 0, 0}, 0.0, 0, 0.0}, // beyond the bounded side: clamped, not on
    };
    for (const auto& k : cases) {
        // Starts out bound to no curve; getClosestPointTo gives it both the curve and the
        // parameter.
        ZuImpPointOnCurve3d onCurve;
        k.c.getClosestPointTo(k.p, onCurve, ZuTol());
        EXPECT_EQ(onCurve.parameter(), k.t);
        EXPECT_TRUE(near(onCurve.point(), k.foot, 0.0));
        // isOn may write the parameter only when the point is on the curve, so a caller must not
        // read it after a 0. The odd value shows that it was left alone.
        double param = -123.0;
        EXPECT_EQ(k.c.isOn(k.p, param, ZuTol()), k.on);
        EXPECT_EQ(param, k.on ? k.param : -123.0);
    }
}

// The tolerance is applied to the distance in space, not to the parameter, so how far a parameter
// may overshoot depends on the speed. At speed 2 an overshoot of 1e-10 is 2e-10 in space and is
// refused.
TEST(LinearEntityTest, OnByParameterAcceptsTheEndsWithinTolerance) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuVector3d(2, 0, 0), 1, 1);
    const ZuTol tol;
    EXPECT_EQ(seg.isOn(0.5, tol), 1);
    EXPECT_EQ(seg.isOn(0.0, tol), 1);
    EXPECT_EQ(seg.isOn(1.0, tol), 1);
    // 2.5e-11 beyond the end in parameter is 5e-11 in space: within equalPoint.
    EXPECT_EQ(seg.isOn(1.0 + 2.5e-11, tol), 1);
    EXPECT_EQ(seg.isOn(-2.5e-11, tol), 1);
    EXPECT_EQ(seg.isOn(1.0 + 1e-10, tol), 0);
    EXPECT_EQ(seg.isOn(-0.25, tol), 0);
    const ZuImpLinearEnt3d ray(ZuPoint3d(), ZuVector3d(2, 0, 0), 1, 0);
    EXPECT_EQ(ray.isOn(1e9, tol), 1);
    EXPECT_EQ(ray.isOn(-1e-3, tol), 0);
    // The origin is not an end of a ray bounded below at 1.
    ZuImpLinearEnt3d shifted(ray);
    // Makes the interval [1, +inf). Parameter 0 is now 2 units before the start, and the base
    // point no longer marks an end.
    shifted.setInterval(ZuImpInterval(1, 1.0), 0);
    EXPECT_EQ(shifted.isOn(0.0, tol), 0);
    EXPECT_EQ(ZuImpLinearEnt3d().isOn(-1e300, tol), 1);
}

TEST(LinearEntityTest, OnAPlaneIgnoresTheEnvelopeAndNeedsTheDirectionInThePlane) {
    const ZuTol tol;
    const ZuImpPlanarEnt xy(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0);
    // The unit square, which the far segment lies outside of.
    const ZuImpPlanarEnt square(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
    const ZuImpPlanarEnt tilted(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0), ZuVector3d(0, 1, 1), 0);
    const ZuVector3d tiltedNormal = tilted.normal();
    const struct {
        ZuImpLinearEnt3d line;
        const ZuImpPlanarEnt& plane;
        int on;
    } cases[] = {
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 0), ZuVector3d(1, 2, 0), 0, 0), xy, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 0), ZuVector3d(1, 2, 0), 1, 1), square, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 5e-11), ZuVector3d(1, 2, 0), 1, 0), xy, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 1e-3), ZuVector3d(1, 2, 0), 0, 0), xy, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 0), ZuVector3d(1, 2, 1e-3), 0, 0), xy, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(5, 5, 0), ZuVector3d(1, 2, 1e-3), 1, 1), xy, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1), 1, 1), xy, 0},
        {ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0), 0, 1), tilted, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(2, 3, 3), ZuVector3d(-1, 0, 1), 1, 1), tilted, 1},
        {ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3) + 1e-6 * tiltedNormal, ZuVector3d(1, 1, 0), 1, 1),
         tilted, 0},
    };
    // The base point must lie on the plane and the direction must be parallel to it. A segment
    // that starts on xy and rises by 1e-3 fails, although its start is on the plane.
    for (const auto& c : cases)
        EXPECT_EQ(c.line.isOn(c.plane, tol), c.on);
    // The plane is not changed, and nothing is allocated.
    CountingHooks hooks;
    // The segment runs from (5, 5, 0) to (6, 7, 0), clear of the unit square, yet counts as on the
    // plane. The allocation count shows that the envelope is ignored without making an unbounded
    // copy of the plane.
    EXPECT_EQ(cases[1].line.isOn(square, tol), 1);
    EXPECT_EQ(hooks.allocations(), 0);
    ZuImpInterval u, v;
    square.getEnvelope(u, v);
    EXPECT_TRUE(u.isBounded() && v.isBounded());
    // A zero direction is a point: on the plane when the point is.
    EXPECT_EQ(ZuImpLinearEnt3d(ZuPoint3d(3, 4, 0), ZuVector3d(), 1, 1).isOn(xy, tol), 1);
}

// ---------------------------------------------------------------------------------------------
// Splitting

TEST(LinearEntityTest, SplittingGivesTwoPiecesOrNone) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(), ZuPoint3d(4, 0, 0), 1, 1);
    CountingHooks hooks;
    ZuImpCurve3d *a = nullptr, *b = nullptr;
    // The two pieces are new objects owned by the caller. The split at 0.25 of the segment to (4,
    // 0, 0) falls at (1, 0, 0), where the first ends and the second starts.
    seg.getSplitCurves(0.25, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The pieces come back as abstract curves. The cast relies on a linear entity splitting into
    // linear entities.
    const ZuImpLinearEnt3d* la = static_cast<ZuImpLinearEnt3d*>(a);
    const ZuImpLinearEnt3d* lb = static_cast<ZuImpLinearEnt3d*>(b);
    EXPECT_TRUE(near(la->startPoint(), ZuPoint3d(0, 0, 0), 0.0));
    EXPECT_TRUE(near(la->endPoint(), ZuPoint3d(1, 0, 0), 0.0));
    EXPECT_TRUE(near(lb->startPoint(), ZuPoint3d(1, 0, 0), 0.0));
    EXPECT_TRUE(near(lb->endPoint(), ZuPoint3d(4, 0, 0), 0.0));
    EXPECT_EQ(stored(*la), 23);
    EXPECT_EQ(rangeOf(*lb).upper, 1.0);
    delete a;
    delete b;
    // A split at an end would leave a piece without length, and one outside has no place on the
    // segment. Both outputs must be set to null: a and b still hold the addresses deleted above.
    for (double t : {0.0, 1.0, 1.5, -0.5}) {
        seg.getSplitCurves(t, a, b);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
    }
    // The x axis at 2: a ray ending there and one starting there.
    ZuImpLinearEnt3d().getSplitCurves(2.0, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    la = static_cast<ZuImpLinearEnt3d*>(a);
    lb = static_cast<ZuImpLinearEnt3d*>(b);
    // Both pieces of the line take the split point as their base and keep the direction, so their
    // bounds are at 0 and not at 2.
    EXPECT_TRUE(near(la->pointOnLine(), ZuPoint3d(2, 0, 0), 0.0));
    EXPECT_TRUE(near(la->velocity(), ZuVector3d(1, 0, 0), 0.0));
    EXPECT_EQ(rangeOf(*la).lower, -kInf);
    EXPECT_EQ(rangeOf(*la).upper, 0.0);
    EXPECT_TRUE(near(lb->pointOnLine(), ZuPoint3d(2, 0, 0), 0.0));
    EXPECT_EQ(rangeOf(*lb).lower, 0.0);
    EXPECT_EQ(rangeOf(*lb).upper, kInf);
    EXPECT_EQ(stored(*la), 27);
    delete a;
    delete b;
    // A 2D-backed segment gives 2D-backed pieces; a refused block gives none and leaks none.
    ZuImpLinearEnt3d flat(seg);
    make2d(flat);
    flat.getSplitCurves(0.5, a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<int>(a->entityType()), -22);
    EXPECT_EQ(static_cast<int>(b->entityType()), -22);
    delete a;
    delete b;
    // Refuses each allocation in turn and returns how many there were: 2, one for each piece. If
    // the second is refused the first piece must be freed again, so the outputs are both set or
    // both null.
    EXPECT_EQ(zutest::forEachAllocationFailure([&] {
                  ZuImpCurve3d *p = nullptr, *q = nullptr;
                  seg.getSplitCurves(0.5, p, q);
                  EXPECT_EQ(p == nullptr, q == nullptr);
                  delete p;
                  delete q;
              }),
              2);
}

// ---------------------------------------------------------------------------------------------
// The public classes

TEST(LinearEntityTest, PublicLinesForwardInTwoAndThreeDimensions) {
    CountingHooks hooks;
    {
        const ZuLine3d a(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 4));
        const ZuLine3d b(ZuPoint3d(1, 2, 3), ZuPoint3d(1, 2, 7));
        EXPECT_EQ(a.type(), Zu::kLine3d);
        EXPECT_TRUE(a.isKindOf(Zu::kLinearEnt3d));
        EXPECT_TRUE(near(a.pointOnLine(), ZuPoint3d(1, 2, 3), 0.0));
        EXPECT_TRUE(near(a.direction(), ZuVector3d(0, 0, 1), 0.0));
        // Equal because (1, 2, 7) - (1, 2, 3) is the same (0, 0, 4) that was given for a. Another
        // length would name the same line but fail here, as the speed counts.
        EXPECT_TRUE(a.isEqualTo(b, ZuTol()));
        // The direction stays as given in the implementation.
        const ZuImpLinearEnt3d* imp = static_cast<ZuImpLinearEnt3d*>(impOf(&a));
        EXPECT_TRUE(near(imp->velocity(), ZuVector3d(0, 0, 4), 0.0));
        EXPECT_EQ(stored(*imp), 19);

        ZuLine2d l(ZuPoint2d(0, 1), ZuVector2d(-2, 0));
        const ZuImpLinearEnt3d* limp = static_cast<ZuImpLinearEnt3d*>(impOf(&l));
        EXPECT_EQ(stored(*limp), -18);
        EXPECT_EQ(l.type(), Zu::kLine2d);
        EXPECT_TRUE(l.isKindOf(Zu::kLinearEnt2d));
        EXPECT_TRUE(near(l.pointOnLine(), ZuPoint2d(0, 1), 0.0));
        EXPECT_TRUE(near(l.direction(), ZuVector2d(-1, 0), 0.0));
        // The 2D line is held by a 3D implementation and has to stay in the plane z = 0.
        EXPECT_EQ(limp->pointOnLine().z, 0.0);
        // set changes the implementation in place, so limp stays valid and sees the new values.
        // The kind is unchanged, which is why the code remains -18.
        l.set(ZuPoint2d(3, 4), ZuPoint2d(3, 7));
        EXPECT_EQ(stored(*limp), -18);
        EXPECT_TRUE(near(limp->velocity(), ZuVector3d(0, 3, 0), 0.0));
        EXPECT_TRUE(near(l.direction(), ZuVector2d(0, 1), 0.0));
        l.set(ZuPoint2d(0, 0), ZuVector2d(1e-13, 0));
        EXPECT_TRUE(near(l.direction(), ZuVector2d(1e-13, 0), 0.0));
        // A direction that short is no direction for the foot: only the base point is on it.
        EXPECT_FALSE(l.isOn(ZuPoint2d(5, 0), ZuTol()));
        EXPECT_TRUE(l.isOn(ZuPoint2d(0, 0), ZuTol()));
        l.set(ZuPoint2d(0, 0), ZuVector2d(0.5, 0));
        const ZuLine2d copy(l);
        EXPECT_EQ(stored(*static_cast<ZuImpLinearEnt3d*>(impOf(&copy))), -18);
        EXPECT_TRUE(copy.isOn(ZuPoint2d(5, 0), ZuTol()));
        EXPECT_FALSE(copy.isOn(ZuPoint2d(5, 1e-9), ZuTol()));

        ZuLine3d m(ZuPoint3d(), ZuVector3d(1, 0, 0));
        m.set(ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 2));
        EXPECT_EQ(m.type(), Zu::kLine3d);
        EXPECT_TRUE(near(m.direction(), ZuVector3d(0, 0, 1), 0.0));
        m.set(ZuPoint3d(), ZuVector3d(0, 3, 4));
        EXPECT_TRUE(near(m.direction(), ZuVector3d(0, 0.6, 0.8), 1e-16));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LinearEntityTest, APublicLineWithoutItsBlockHoldsNothing) {
    CountingHooks hooks;
    hooks.failAt(1);
    {
        const ZuLine2d l(ZuPoint2d(0, 1), ZuVector2d(1, 0));
        EXPECT_EQ(impOf(&l), nullptr);
        // Each failAt refuses a single allocation, so it has to be set again for the second line.
        hooks.failAt(1);
        const ZuLine3d m(ZuPoint3d(), ZuPoint3d(1, 1, 1));
        // A constructor has no return value to report the refusal with; the object exists with a
        // null implementation. Leaving the scope shows that such an object can also be destroyed.
        EXPECT_EQ(impOf(&m), nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Mirroring of entities in lines and planes

TEST(LinearEntityTest, EntitiesMirrorInA2dLineAndInAPlane) {
    CountingHooks hooks;
    {
        // The line y = 1 along (-3, 0): its direction is made unit for the mirror.
        const ZuLine2d axis(ZuPoint2d(7, 1), ZuVector2d(-3, 0));
        ZuLine2d l(ZuPoint2d(2, 5), ZuVector2d(1, 1));
        l.mirror(axis);
        EXPECT_TRUE(near(l.pointOnLine(), ZuPoint2d(2, -3), 1e-14));
        EXPECT_TRUE(near(l.direction(), ZuVector2d(1, -1) / std::sqrt(2.0), 1e-15));
        const ZuImpLinearEnt3d* imp = static_cast<ZuImpLinearEnt3d*>(impOf(&l));
        EXPECT_EQ(stored(*imp), -18);
        EXPECT_EQ(imp->pointOnLine().z, 0.0);
        // An oblique mirror line: each point's mirror image is across the line.
        const ZuLine2d diag(ZuPoint2d(1, 0), ZuVector2d(1, 2));
        ZuLine2d m(ZuPoint2d(3, -4), ZuPoint2d(-2.5, 8));
        m.mirror(diag);
        for (const ZuPoint2d& q : {ZuPoint2d(3, -4), ZuPoint2d(-2.5, 8)}) {
            ZuPoint2d r = q;
            r.mirror(diag);
            // Mirroring both defining points one by one gives an independent check. (3, -4) goes
            // to (-3.4, -0.8), and the mirrored line must pass through it and through the image of
            // the other point.
            EXPECT_TRUE(m.isOn(r, ZuTol()));
        }
        // The mirror line and its argument are not changed.
        EXPECT_TRUE(near(diag.pointOnLine(), ZuPoint2d(1, 0), 0.0));

        // Mirrored in the plane z = 5, (1, 2, 7) goes to (1, 2, 3) and the direction's z
        // changes sign.
        const ZuPlane z5(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
        ZuLine3d s(ZuPoint3d(1, 2, 7), ZuVector3d(1, 0, 1));
        s.mirror(z5);
        // Height 7 is 2 above the plane, so the image is 2 below it: 2*5 - 7 = 3.
        EXPECT_TRUE(near(s.pointOnLine(), ZuPoint3d(1, 2, 3), 1e-14));
        EXPECT_TRUE(near(s.direction(), ZuVector3d(1, 0, -1) / std::sqrt(2.0), 1e-15));
        EXPECT_TRUE(near(z5.pointOnPlane(), ZuPoint3d(0, 0, 5), 0.0));
        EXPECT_EQ(z5.type(), Zu::kPlane);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LinearEntityTest, MirroringThatCannotBeDoneLeavesTheEntity) {
    CountingHooks hooks;
    {
        // A line without a direction has no mirror.
        const ZuLine2d none(ZuPoint2d(1, 1), ZuVector2d(0, 0));
        ZuLine2d l(ZuPoint2d(2, 5), ZuVector2d(1, 1));
        l.mirror(none);
        EXPECT_TRUE(near(l.pointOnLine(), ZuPoint2d(2, 5), 0.0));
        // The temporary plane's block refused: the entity stays as it was.
        const ZuPlane z5(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
        ZuLine3d s(ZuPoint3d(1, 2, 7), ZuVector3d(1, 0, 1));
        // Set only after the plane and the line exist, so that the refused block is the one mirror
        // asks for.
        hooks.failAt(1);
        s.mirror(z5);
        EXPECT_TRUE(near(s.pointOnLine(), ZuPoint3d(1, 2, 7), 0.0));
        // Lifts the refusal. The same call now succeeds, which shows that the failed attempt left
        // both the line and the plane usable.
        hooks.failAt(0);
        s.mirror(z5);
        EXPECT_TRUE(near(s.pointOnLine(), ZuPoint3d(1, 2, 3), 1e-14));
    }
    EXPECT_EQ(hooks.live(), 0);
}
