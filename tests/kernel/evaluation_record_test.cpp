/*
 * Checks the records that hold the results of evaluating a curve or a surface at one parameter,
 * and the evaluator data attached to them. A setter stores its value, sets that value's bit in
 * computedMask and repeats the bit in the flags of the attached evaluator data, if there is one.
 * Records copy their pointers but delete nothing, so whoever allocated the evaluator data deletes
 * it once, through a base pointer. The last test follows that deletion into composite curve data,
 * which does own the segment points in its array. CountingHooks tallies live allocations, so a
 * leak shows up as a nonzero count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ZuEvaluatorDataCurve.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuPointOnSurfaceData.h"
#include "kernel/ZuCompCrvEvalData.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::CountingHooks;

namespace {

// The evaluator data of a kind: its destructor is reached through the root's.
struct KindData : ZuEvaluatorDataCurve {
    // The counter belongs to the test and must outlive this object, because the destructor writes
    // through the pointer. A rise of one per deletion proves that the derived destructor ran.
    explicit KindData(int* d) : destroyed(d) {}
    ~KindData() override { ++*destroyed; }
    int* destroyed;
};

struct SurfaceKindData : ZuEvaluatorDataSurface {
    double cached[4] = {1, 2, 3, 4};
};

} // namespace

TEST(ZuEvaluationRecords, NewRecordsAreEmpty) {
    const ZuPointOnCurve3dData c;
    EXPECT_EQ(c.parameter, 0.0);
    EXPECT_EQ(c.pendingMatrix, nullptr);
    EXPECT_EQ(c.evaluatorData, nullptr);
    EXPECT_EQ(c.computedMask, 0);
    EXPECT_EQ(c.pointIsComputed(), 0);
    EXPECT_TRUE(c.point().isEqualTo(ZuPoint3d(), ZuTol()));
    // Reading a derivative that was never computed yields the zero vector, so a caller has to ask
    // derivIsComputed to tell that apart from a true zero.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(c.derivIsComputed(k), 0);
        EXPECT_TRUE(c.deriv(k).isEqualTo(ZuVector3d(), ZuTol()));
    }
    const ZuPointOnSurfaceData s;
    EXPECT_EQ(s.parameter.x, 0.0);
    EXPECT_EQ(s.parameter.y, 0.0);
    EXPECT_EQ(s.pendingMatrix, nullptr);
    EXPECT_EQ(s.evaluatorData, nullptr);
    EXPECT_EQ(s.computedMask, 0);
    EXPECT_EQ(s.pointIsComputed() + s.normalIsComputed() + s.mixedPartialIsComputed(), 0);
    EXPECT_TRUE(s.normal().isEqualTo(ZuVector3d(), ZuTol()));
}

TEST(ZuEvaluationRecords, CurveSettersSetTheirBitInTheRecordAndInTheEvaluatorData) {
    struct Row {
        int order; // 0 for the point
        std::uint16_t bit;
    };
    // The bit is 1 shifted left by the order, with the point as order 0: the second derivative
    // gets 1 << 2 = 0x4.
    const Row rows[] = {{0, 0x1}, {1, 0x2}, {2, 0x4}, {3, 0x8}};
    int destroyed = 0;
    for (const Row& r : rows) {
        for (int withData = 0; withData < 2; ++withData) {
            ZuPointOnCurve3dData rec;
            // Being declared after rec, data is destroyed first, and rec then briefly holds a
            // pointer to a dead object. That works only because a record leaves its evaluator data
            // alone when it is destroyed.
            KindData data(&destroyed);
            if (withData)
                rec.evaluatorData = &data;
            const ZuVector3d v(r.order, 2 * r.order, 3);
            if (r.order == 0)
                rec.setPoint(ZuPoint3d(1, 2, 3));
            else
                rec.setDeriv(r.order, v);
            EXPECT_EQ(rec.computedMask, r.bit);
            // Without the attachment the flags stay 0, which shows that the record's pointer is
            // the sole route by which the bit gets there.
            EXPECT_EQ(data.flags, withData ? r.bit : 0);
            if (r.order == 0) {
                EXPECT_EQ(rec.pointIsComputed(), 1);
                EXPECT_TRUE(rec.point().isEqualTo(ZuPoint3d(1, 2, 3), ZuTol()));
            } else {
                EXPECT_EQ(rec.derivIsComputed(r.order), 1);
                EXPECT_EQ(rec.pointIsComputed(), 0);
                EXPECT_TRUE(rec.deriv(r.order).isEqualTo(v, ZuTol()));
            }
        }
    }
    // Orders without storage are refused: nothing is written and no bit is set.
    ZuPointOnCurve3dData rec;
    // Each order would do harm if it were used unchecked. Order 0 would give 1 << 0 = 0x1 and mark
    // the point as computed, 4 is the first past the stored three, 16 shifts beyond a 16-bit mask,
    // and shifting an int by -1 or 64 is undefined.
    for (int k : {-1, 0, 4, 16, 64}) {
        rec.setDeriv(k, ZuVector3d(9, 9, 9));
        EXPECT_EQ(rec.derivIsComputed(k), 0);
        EXPECT_TRUE(rec.deriv(k).isEqualTo(ZuVector3d(), ZuTol()));
    }
    EXPECT_EQ(rec.computedMask, 0);
    EXPECT_TRUE(rec.point().isEqualTo(ZuPoint3d(), ZuTol()));
}

TEST(ZuEvaluationRecords, SurfaceSettersSetTheirBits) {
    SurfaceKindData data;
    ZuPointOnSurfaceData rec;
    rec.evaluatorData = &data;
    struct Row {
        // Lambdas without captures convert to this plain function pointer, so setters with
        // different signatures fit in one table.
        void (*set)(ZuPointOnSurfaceData&);
        std::uint16_t bit;
    };
    // The layout differs from the curve record's: bit 0x1 is the first u derivative here, and the
    // point sits at 0x20. A mask from one kind of record can't be read as the other's.
    const Row rows[] = {
        {[](ZuPointOnSurfaceData& r) { r.setUDeriv(1, ZuVector3d(1, 0, 0)); }, 0x1},
        {[](ZuPointOnSurfaceData& r) { r.setUDeriv(2, ZuVector3d(2, 0, 0)); }, 0x2},
        {[](ZuPointOnSurfaceData& r) { r.setVDeriv(1, ZuVector3d(0, 1, 0)); }, 0x4},
        {[](ZuPointOnSurfaceData& r) { r.setVDeriv(2, ZuVector3d(0, 2, 0)); }, 0x8},
        {[](ZuPointOnSurfaceData& r) { r.setMixedPartial(ZuVector3d(0, 0, 1)); }, 0x10},
        {[](ZuPointOnSurfaceData& r) { r.setPoint(ZuPoint3d(5, 6, 7)); }, 0x20},
        {[](ZuPointOnSurfaceData& r) { r.setNormal(ZuVector3d(0, 0, -1)); }, 0x40},
    };
    std::uint16_t all = 0;
    for (const Row& r : rows) {
        // The fresh record shows that a setter touches no bit but its own, while rec shows that
        // earlier bits survive. After the third row its mask is 0x1 | 0x2 | 0x4 = 0x7.
        ZuPointOnSurfaceData alone;
        r.set(alone);
        EXPECT_EQ(alone.computedMask, r.bit);
        r.set(rec);
        all = static_cast<std::uint16_t>(all | r.bit);
        EXPECT_EQ(rec.computedMask, all);
        EXPECT_EQ(data.flags, all);
    }
    // Read back only after every setter has run, so a setter that wrote into another value's
    // storage would be caught.
    EXPECT_TRUE(rec.uDeriv(1).isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_TRUE(rec.uDeriv(2).isEqualTo(ZuVector3d(2, 0, 0), ZuTol()));
    EXPECT_TRUE(rec.vDeriv(1).isEqualTo(ZuVector3d(0, 1, 0), ZuTol()));
    EXPECT_TRUE(rec.vDeriv(2).isEqualTo(ZuVector3d(0, 2, 0), ZuTol()));
    EXPECT_TRUE(rec.mixedPartial().isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
    EXPECT_TRUE(rec.point().isEqualTo(ZuPoint3d(5, 6, 7), ZuTol()));
    EXPECT_TRUE(rec.normal().isEqualTo(ZuVector3d(0, 0, -1), ZuTol()));

    ZuPointOnSurfaceData vOnly;
    // Bit 0x4 is the first v derivative, but it is also where a third u order would land (0x1 <<
    // 2), so the u query must not pick it up.
    vOnly.computedMask = 0x4;
    EXPECT_EQ(vOnly.uDerivIsComputed(1), 0);
    EXPECT_NE(vOnly.vDerivIsComputed(1), 0);
    // A third order has no storage: storing it must not touch the v bits or the v array.
    ZuPointOnSurfaceData third;
    third.setUDeriv(3, ZuVector3d(9, 9, 9));
    third.setVDeriv(3, ZuVector3d(9, 9, 9));
    third.setUDeriv(0, ZuVector3d(9, 9, 9));
    EXPECT_EQ(third.computedMask, 0);
    EXPECT_EQ(third.uDerivIsComputed(3) + third.vDerivIsComputed(3), 0);
    EXPECT_TRUE(third.vDeriv(1).isEqualTo(ZuVector3d(), ZuTol()));
    EXPECT_TRUE(third.uDeriv(3).isEqualTo(ZuVector3d(), ZuTol()));
}

TEST(ZuEvaluationRecords, CopiesShareThePointersAndOwnNothing) {
    CountingHooks hooks;
    int destroyed = 0;
    ZuMatrix3d pending = ZuMatrix3d::translation(ZuVector3d(1, 0, 0));
    ZuPointOnCurve3dData rec;
    rec.parameter = 0.5;
    rec.pendingMatrix = &pending;
    // Allocated after hooks is in place, so it is the one live allocation counted further down.
    rec.evaluatorData = new KindData(&destroyed);
    rec.setPoint(ZuPoint3d(1, 2, 3));
    rec.setDeriv(2, ZuVector3d(0, 1, 0));
    {
        ZuPointOnCurve3dData copy(rec);
        EXPECT_EQ(copy.parameter, 0.5);
        EXPECT_EQ(copy.pendingMatrix, &pending);
        EXPECT_EQ(copy.evaluatorData, rec.evaluatorData);
        EXPECT_EQ(copy.computedMask, rec.computedMask);
        EXPECT_TRUE(copy.point().isEqualTo(rec.point(), ZuTol()));
        EXPECT_TRUE(copy.deriv(2).isEqualTo(rec.deriv(2), ZuTol()));
        ZuPointOnCurve3dData assigned;
        assigned = rec;
        EXPECT_EQ(assigned.evaluatorData, rec.evaluatorData);
        // 0x5 is the point's 0x1 plus the second derivative's 0x4.
        EXPECT_EQ(assigned.computedMask, 0x5);
    }
    EXPECT_EQ(destroyed, 0); // the records own nothing
    EXPECT_EQ(hooks.live(), 1);
    delete rec.evaluatorData; // the holder's deletion, through the root
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hooks.live(), 0);

    ZuPointOnSurfaceData srec;
    srec.parameter.set(0.25, 0.75);
    srec.evaluatorData = new SurfaceKindData;
    srec.setNormal(ZuVector3d(0, 0, 1));
    ZuPointOnSurfaceData scopy = srec;
    EXPECT_EQ(scopy.evaluatorData, srec.evaluatorData);
    EXPECT_EQ(scopy.parameter.y, 0.75);
    EXPECT_EQ(scopy.computedMask, 0x40);
    delete srec.evaluatorData;
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuEvaluationRecords, CompositeEvaluatorDataDeletesTheSegmentPointsItHolds) {
    CountingHooks hooks;
    // Both curves are declared ahead of the points that link to them and so outlive them.
    zutest::TestCurve first(zutest::makeCircle(), ZuImpInterval(0.0, 1.0));
    zutest::TestCurve third(zutest::makeCircle(2.0), ZuImpInterval(0.0, 1.0));
    ZuEvaluatorDataCurve* data = nullptr;
    {
        ZuCompCrvEvalData* comp = new ZuCompCrvEvalData;
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->segmentPoints.growLength(), 8);
        EXPECT_EQ(comp->currentSegmentPoint, nullptr);
        ZuImpPointOnCurve3d* a = new ZuImpPointOnCurve3d(first, 0.5);
        ZuImpPointOnCurve3d* c = new ZuImpPointOnCurve3d(third, 0.25);
        ASSERT_TRUE(a && c);
        comp->segmentPoints.append(a);
        // An empty slot between two points: the deletion has to pass over it and still reach the
        // third entry.
        comp->segmentPoints.append(nullptr);
        comp->segmentPoints.append(c);
        ASSERT_EQ(comp->segmentPoints.logicalLength(), 3);
        // This is a second pointer to the array's last entry, not another point. Deletion has to
        // go through the array alone, or c would be freed twice.
        comp->currentSegmentPoint = c;
        EXPECT_EQ(first.numOwners(kLinkPointOnCurve), 1);
        EXPECT_EQ(third.numOwners(kLinkPointOnCurve), 1);
        data = comp;
    }
    // The holder deletes it through the root, as it deletes any kind's evaluator data.
    delete data;
    // A null first link shows that each point was really destroyed, since its link to the curve
    // went with it.
    EXPECT_EQ(first.firstLink(), nullptr);
    EXPECT_EQ(third.firstLink(), nullptr);
    // The two points, their links and link blocks, the array's buffer and the data itself.
    EXPECT_EQ(hooks.live(), 0);

    // Only the first logical-length entries are the array's: a slot beyond them is not
    // deleted, even when it still holds a point.
    ZuCompCrvEvalData* shortened = new ZuCompCrvEvalData;
    ASSERT_NE(shortened, nullptr);
    ZuImpPointOnCurve3d* kept = new ZuImpPointOnCurve3d(first, 0.0);
    ZuImpPointOnCurve3d* beyond = new ZuImpPointOnCurve3d(third, 0.0);
    shortened->segmentPoints.append(kept);
    shortened->segmentPoints.append(beyond);
    // Shrinking the length deletes nothing: beyond stays allocated and linked to its curve, which
    // the owner count of 1 confirms after the data is gone.
    shortened->segmentPoints.setLogicalLength(1);
    delete static_cast<ZuEvaluatorDataCurve*>(shortened);
    EXPECT_EQ(first.firstLink(), nullptr);
    EXPECT_EQ(third.numOwners(kLinkPointOnCurve), 1);
    // No array owns this point any more, so the test has to free it before the live count can
    // return to zero.
    delete beyond;
    EXPECT_EQ(hooks.live(), 0);
}
