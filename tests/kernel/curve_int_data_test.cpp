/*
 * Checks the container that stores where two curves meet: points with a parameter and a
 * configuration per curve, and overlaps with a range per curve and two end points. A flag toggled
 * by reverseOrder decides which curve counts as first when entries are added and read, so the
 * tests write under one state and read under another. Small readers collect the output arguments
 * of the getters into structs with preset values. Later tests cover the shared indexing of points
 * and overlap ends, indices out of range, copying, and refused allocations.
 */
#include <gtest/gtest.h>

#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

// The four x coordinates differ (1, 4, 7, 10), so comparing x alone tells which point came back.
const ZuPoint3d kP(1, 2, 3), kQ(4, 5, 6), kA(7, 8, 9), kB(10, 11, 12);

struct Read {
    // Preset to values that reveal an untouched output: the test of indices outside the entries
    // expects -1 and kXUndetermined to survive the getters.
    double p1 = -1, p2 = -1;
    Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
};

Read readPoint(const ZuCurveIntData& d, int i) {
    Read r;
    d.getIntParams(i, r.p1, r.p2);
    d.getIntConfigs(i, r.c1, r.c2);
    return r;
}

struct OverlapRead {
    ZuImpInterval r1, r2;
    ZuPoint3d start, end;
    // Stored directions here are 0 or 1, so -1 after a read means getOverlap wrote nothing.
    int dir = -1;
};

OverlapRead readOverlap(const ZuCurveIntData& d, int j) {
    OverlapRead o;
    d.getOverlap(j, o.r1, o.r2, o.start, o.end, o.dir);
    return o;
}

// Bounds are compared exactly, since a stored range must come back unchanged rather than
// recomputed.
void expectRange(const ZuImpInterval& r, double lo, double hi) {
    EXPECT_TRUE(r.isBounded());
    EXPECT_EQ(r.lowerBound(), lo);
    EXPECT_EQ(r.upperBound(), hi);
}

} // namespace

// A pair added under the flag reads back in the adder's order while the flag stays, and in the
// other order once it is toggled; the tolerance is not part of any pair.
TEST(CurveIntData, FlagExchangesPairsOnWriteAndRead) {
    // Parameters and configurations must move together. In the third row, (1, 2) is added with the
    // flag set and read with it clear, giving (2, 1), and kXRightToLeft comes first along with the
    // 2.
    struct Case {
        int flagAtAdd;
        int flagAtRead;
        double p1, p2;
        Zu::ZuXConfig c1, c2;
    } cases[] = {
        {0, 0, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft},
        {1, 1, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft},
        {1, 0, 2, 1, Zu::kXRightToLeft, Zu::kXLeftToRight},
        {0, 1, 2, 1, Zu::kXRightToLeft, Zu::kXLeftToRight},
    };
    for (const Case& c : cases) {
        ZuCurveIntData d;
        if (c.flagAtAdd)
            d.reverseOrder();
        d.addIntPoint(kP, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
        if (c.flagAtRead != c.flagAtAdd)
            d.reverseOrder();
        EXPECT_EQ(d.orderReversed(), c.flagAtRead);
        const Read r = readPoint(d, 0);
        EXPECT_EQ(r.p1, c.p1);
        EXPECT_EQ(r.p2, c.p2);
        EXPECT_EQ(r.c1, c.c1);
        EXPECT_EQ(r.c2, c.c2);
        EXPECT_EQ(d.intTol(0), 1e-10);
        EXPECT_EQ(d.intPnt(0).x, kP.x);
    }
}

// Overlap ranges follow the flag; the end points follow it only along overlaps run in opposite
// directions, where the first curve's start is the second curve's end.
TEST(CurveIntData, OverlapRangesAndEndsUnderTheFlag) {
    // Ranges [1, 2] and [5, 6] go in with the flag set. Read with it clear, [5, 6] comes first;
    // the start then becomes kB for direction 0 but stays kA for direction 1.
    struct Case {
        int direction;
        int flagAtRead; // the overlap is added with the flag set
        double r1lo;    // lower bound of the range read first
        bool startIsA;
    } cases[] = {
        {0, 1, 1, true},
        {0, 0, 5, false},
        {1, 1, 1, true},
        {1, 0, 5, true},
    };
    for (const Case& c : cases) {
        ZuCurveIntData d;
        d.reverseOrder();
        d.addOverlap(ZuImpInterval(1.0, 2.0), ZuImpInterval(5.0, 6.0), kA, kB, c.direction);
        if (!c.flagAtRead)
            d.reverseOrder();
        const OverlapRead o = readOverlap(d, 0);
        expectRange(o.r1, c.r1lo, c.r1lo + 1);
        // The second range is whichever one was not read first: [5, 6] after [1, 2], or [1, 2]
        // after [5, 6].
        expectRange(o.r2, c.r1lo == 1 ? 5 : 1, c.r1lo == 1 ? 6 : 2);
        EXPECT_EQ(o.start.x, c.startIsA ? kA.x : kB.x);
        EXPECT_EQ(o.end.x, c.startIsA ? kB.x : kA.x);
        EXPECT_EQ(o.dir, c.direction);
        EXPECT_EQ(d.numOverlap(), 1);
        EXPECT_EQ(d.numIntPoints(), 0);
    }
}

// Points go before the overlap end points; removing one moves the end points down.
TEST(CurveIntData, PointsStayAheadOfOverlapEnds) {
    ZuCurveIntData d;
    // Bounded below at 0.5 and open above; the open side has to survive storage too.
    ZuImpInterval half(1, 0.5);
    d.addOverlap(half, ZuImpInterval(0.0, 1.0), kA, kB, 1);
    // Added after the overlap, yet it takes index 0 and pushes the overlap's ends to 1 and 2.
    // intPnt reaches those ends although numIntPoints counts just the one point.
    d.addIntPoint(kP, 0.1, 0.2, Zu::kXInOverlap, Zu::kXInOverlap, 1e-10);
    ASSERT_EQ(d.numIntPoints(), 1);
    EXPECT_EQ(d.intPnt(0).x, kP.x);
    EXPECT_EQ(d.intPnt(1).x, kA.x);
    EXPECT_EQ(d.intPnt(2).x, kB.x);
    OverlapRead o = readOverlap(d, 0);
    EXPECT_EQ(o.start.x, kA.x);
    EXPECT_EQ(o.end.x, kB.x);
    EXPECT_TRUE(o.r1.isBoundedBelow());
    EXPECT_FALSE(o.r1.isBoundedAbove());

    d.removeIntPoint(0);
    EXPECT_EQ(d.numIntPoints(), 0);
    EXPECT_EQ(d.numOverlap(), 1);
    EXPECT_EQ(d.intPnt(0).x, kA.x);
    EXPECT_EQ(d.intPnt(1).x, kB.x);
}

TEST(CurveIntData, ResetKeepsTheFlagAndReleasesRanges) {
    CountingHooks hooks;
    ZuCurveIntData d;
    d.reverseOrder();
    d.addOverlap(ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0), kA, kB, 1);
    d.addIntPoint(kP, 1, 2, Zu::kXTouchLeft, Zu::kXTouchRight, 0);
    d.reset();
    EXPECT_EQ(d.numIntPoints(), 0);
    EXPECT_EQ(d.numOverlap(), 0);
    EXPECT_EQ(d.orderReversed(), 1);
    // What is left is the arrays' storage, which the container keeps for reuse.
    d.addOverlap(ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0), kA, kB, 1);
    d.reset();
}

TEST(CurveIntData, SetSwapAndRemoveIgnoreTheFlag) {
    ZuCurveIntData d;
    d.addIntPoint(kP, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
    d.addIntPoint(kQ, 3, 4, Zu::kXTouchLeft, Zu::kXTouchRight, 1e-9);
    d.reverseOrder();
    // Set while the flag is on and read after it is off, 5 and 6 keep their places; addIntPoint in
    // the same situation would read back as 6 and 5.
    d.setIntPoint(0, kA, 5, 6, Zu::kXUndetermined, Zu::kXNotCoplanar, 1e-8);
    d.reverseOrder();
    Read r = readPoint(d, 0);
    EXPECT_EQ(r.p1, 5);
    EXPECT_EQ(r.p2, 6);
    EXPECT_EQ(r.c1, Zu::kXUndetermined);
    EXPECT_EQ(d.intTol(0), 1e-8);

    // Parameters, configurations and tolerance must travel with the point, or an entry would mix
    // data of two meetings.
    d.swapIntPoint(0, 1);
    EXPECT_EQ(d.intPnt(0).x, kQ.x);
    r = readPoint(d, 0);
    EXPECT_EQ(r.p1, 3);
    EXPECT_EQ(r.c2, Zu::kXTouchRight);
    EXPECT_EQ(d.intTol(0), 1e-9);
    EXPECT_EQ(d.intTol(1), 1e-8);
    d.swapIntPoint(1, 1);
    EXPECT_EQ(d.intPnt(1).x, kA.x);
}

// An index outside the entries reads as nothing and writes nothing.
TEST(CurveIntData, IndicesOutsideTheEntries) {
    ZuCurveIntData d;
    d.addIntPoint(kP, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
    // One point is stored, so 0 is the sole valid index; these lie just below it, just past it and
    // far beyond.
    for (int i : {-1, 1, 1000}) {
        Read r = readPoint(d, i);
        EXPECT_EQ(r.p1, -1);
        EXPECT_EQ(r.c1, Zu::kXUndetermined);
        EXPECT_EQ(d.intTol(i), 0.0);
        OverlapRead o = readOverlap(d, i);
        EXPECT_EQ(o.dir, -1);
        d.setIntPoint(i, kA, 0, 0, Zu::kXUndetermined, Zu::kXUndetermined, 0);
        d.removeIntPoint(i);
        // One valid index is not enough: entry 0 must stay as it is when its partner does not
        // exist.
        d.swapIntPoint(0, i);
    }
    EXPECT_EQ(d.intPnt(7).x, 0.0);
    EXPECT_EQ(d.numIntPoints(), 1);
    EXPECT_EQ(d.intPnt(0).x, kP.x);
    EXPECT_EQ(readPoint(d, 0).p1, 1);
}

// Copies own their ranges: either side can go first, and assignment releases what it held.
TEST(CurveIntData, CopiesAreIndependent) {
    CountingHooks hooks;
    // Baseline taken before any container exists, compared once all of them are destroyed.
    const long before = hooks.live();
    {
        ZuCurveIntData d;
        d.reverseOrder();
        d.addOverlap(ZuImpInterval(0.0, 1.0), ZuImpInterval(2.0, 3.0), kA, kB, 0);
        d.addIntPoint(kP, 1, 2, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
        {
            ZuCurveIntData c(d);
            EXPECT_EQ(c.orderReversed(), 1);
            // Emptying the copy must leave the ranges of d intact, as they are still needed for
            // the assignment below.
            c.reset();
        }
        ZuCurveIntData e;
        // Gives e a range pair of its own, so that the assignment has something to release.
        e.addOverlap(ZuImpInterval(4.0, 5.0), ZuImpInterval(6.0, 7.0), kQ, kQ, 1);
        e = d;
        // Self-assignment must not release the ranges before copying them.
        e = e;
        // The source is emptied before e is read, so ranges shared between the two would show up
        // here.
        d.reset();
        ASSERT_EQ(e.numOverlap(), 1);
        const OverlapRead o = readOverlap(e, 0);
        expectRange(o.r1, 0, 1);
        expectRange(o.r2, 2, 3);
        // The flag is copied as well: the pair was added as (1, 2) with it set, and with it clear
        // p2 would read 1.
        EXPECT_EQ(readPoint(e, 0).p2, 2);
    }
    EXPECT_EQ(hooks.live(), before);
}

// A refused block stores nothing: the counts stay consistent and nothing leaks.
TEST(CurveIntData, RefusedStorageKeepsTheContainerWhole) {
    long refusals = forEachAllocationFailure([] {
        ZuCurveIntData d;
        for (int k = 0; k < 20; ++k) {
            d.addIntPoint(kP, k, -k, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
            // Both ranges have width 1 for any k, so the width check below holds whichever
            // additions were refused.
            d.addOverlap(ZuImpInterval(double(k), k + 1.0), ZuImpInterval(-k - 1.0, double(-k)), kA,
                         kB, k % 2);
        }
        // Counts are taken from the container, not assumed to be 20, because a refused addition is
        // dropped.
        const int n = d.numIntPoints(), m = d.numOverlap();
        for (int j = 0; j < m; ++j) {
            const OverlapRead o = readOverlap(d, j);
            EXPECT_EQ(o.r1.upperBound() - o.r1.lowerBound(), 1.0);
            EXPECT_EQ(o.start.x, kA.x);
        }
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(d.intPnt(i).x, kP.x);
        ZuCurveIntData c(d);
        // A copy may fail, but not halfway through a list: it has all the points or none. Overlaps
        // without points are accepted; points without the source's overlaps are not.
        EXPECT_TRUE(c.numIntPoints() == n || c.numIntPoints() == 0);
        EXPECT_TRUE(c.numOverlap() == m || (c.numOverlap() == 0 && c.numIntPoints() == 0));
    });
    // With no refusal at all, the checks above would have exercised just the ordinary path.
    EXPECT_GT(refusals, 0);
}
