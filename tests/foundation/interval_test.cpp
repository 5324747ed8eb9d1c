/*
 * Checks tolerance-based operations on intervals of real numbers whose sides may each be open,
 * then the wrapper that owns or borrows such an interval. Many tests are tables: a row describes
 * its operands as Range values, make() turns them into intervals, and expectRange() compares the
 * answer through rangeOf(). Some calls pass an operand as its own result, so an operation has to
 * read its inputs before it writes. The wrapper tests repeat the main operations through
 * ZuInterval, then use CountingHooks to count or refuse allocations and so establish which wrapper
 * holds which record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuImpInterval.h"
#include "ZuInterval.h"
#include "support/CountingHooks.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTwoPi = 6.283185307179586;

// An interval described by its two sides; an open side is written as an infinity.
struct Range {
    double lo;
    double hi;
};

// A side at its own infinity is skipped instead of stored, so it stays unbounded as the
// constructor left it. For {2, kInf} only setLower(2) runs, and the result is bounded below only.
ZuImpInterval make(Range r, double tol = 1e-12) {
    ZuImpInterval t(tol);
    if (r.lo != -kInf)
        t.setLower(r.lo);
    if (r.hi != kInf)
        t.setUpper(r.hi);
    return t;
}

// The range an interval presents, open sides as infinities.
Range rangeOf(const ZuImpInterval& t) {
    // The flags are asked first because an open side still has a readable number: after set(1,
    // 7.0) upperBound() gives 7 although nothing bounds the interval above.
    return {t.isBoundedBelow() ? t.lowerBound() : -kInf,
            t.isBoundedAbove() ? t.upperBound() : kInf};
}

// The comparison is exact, with no tolerance, so an expected bound must be the very double the
// operation stores. Infinities of the same sign compare equal, which lets open sides go through
// the same two checks.
void expectRange(const ZuImpInterval& t, Range r) {
    Range got = rangeOf(t);
    EXPECT_EQ(got.lo, r.lo);
    EXPECT_EQ(got.hi, r.hi);
}

} // namespace

TEST(ZuImpIntervalTest, ConstructionAndSetters) {
    ZuImpInterval def;
    EXPECT_TRUE(def.isUnBounded());
    EXPECT_EQ(def.tolerance(), 1e-12);
    EXPECT_EQ(def.lowerBound(), 0.0);
    EXPECT_EQ(def.upperBound(), 0.0);

    ZuImpInterval both(1.0, 4.0, 0.5);
    expectRange(both, {1, 4});
    EXPECT_EQ(both.tolerance(), 0.5);

    // The type of the first argument chooses the constructor. The int 1 means one bound, on the
    // lower side, while 1.0 would build the bounded interval from 1 to 2; the int 0 below puts the
    // bound on the upper side.
    ZuImpInterval below(1, 2.0, 0.25); // bounded below only, both bounds = 2
    expectRange(below, {2, kInf});
    EXPECT_EQ(below.upperBound(), 2.0);
    ZuImpInterval above(0, 3.0);
    expectRange(above, {-kInf, 3});

    ZuImpInterval copy(both);
    expectRange(copy, {1, 4});
    EXPECT_EQ(copy.tolerance(), 0.5);

    ZuImpInterval t;
    t.set(2.0, 5.0);
    expectRange(t, {2, 5});
    // As with the constructors, an int first argument selects the one-sided form. It replaces both
    // stored numbers, so nothing of the former [2, 5] is left and upperBound() reads 7.
    t.set(1, 7.0);
    expectRange(t, {7, kInf});
    EXPECT_EQ(t.upperBound(), 7.0);
    t.set(0, 9.0);
    expectRange(t, {-kInf, 9});
    // Without arguments both sides open and the stored numbers return to 0, the same state a
    // default interval starts in.
    t.set();
    EXPECT_TRUE(t.isUnBounded());
    EXPECT_EQ(t.lowerBound(), 0.0);
    EXPECT_EQ(t.upperBound(), 0.0);
    t.setLower(-1.0).setTolerance(0.125);
    expectRange(t, {-1, kInf});
    EXPECT_EQ(t.tolerance(), 0.125);

    // extend moves only bounded sides.
    ZuImpInterval e(0.0, 1.0);
    // Starting from [0, 1], 3 moves the upper side to 3, -2 moves the lower side to -2, and 0.5
    // already lies inside, so it changes nothing.
    e.extend(3.0).extend(-2.0).extend(0.5);
    expectRange(e, {-2, 3});
    ZuImpInterval half(1, 0.0);
    // The interval starts at 0 and is open above. The 5 is already inside and must not create an
    // upper bound; the -1 only moves the lower side.
    half.extend(5.0).extend(-1.0);
    expectRange(half, {-1, kInf});
}

// A length of -1 marks an interval with an open side, so callers must not take it for a distance.
// The element is the upper stored number, which for a half-open interval is its single bound and
// for a default one is 0.
TEST(ZuImpIntervalTest, LengthElementAndSingleton) {
    struct Case {
        ZuImpInterval t;
        double length;
        double element;
        int singleton;
    };
    // In the first row the width 1e-13 is below the tolerance 1e-12, so the length is reported as
    // exactly 0 and the interval counts as a singleton. Its element is still the upper bound, 1 +
    // 1e-13, not a midpoint.
    const Case cases[] = {
        {ZuImpInterval(1.0, 1.0 + 1e-13, 1e-12), 0.0, 1.0 + 1e-13, 1},
        {ZuImpInterval(0.0, 5.0), 5.0, 5.0, 0},
        {ZuImpInterval(1, 2.0), -1.0, 2.0, 0},
        {ZuImpInterval(0, 3.0), -1.0, 3.0, 0},
        {ZuImpInterval(), -1.0, 0.0, 0},
        // With a zero tolerance the strict test makes no interval a singleton.
        {ZuImpInterval(2.0, 2.0, 0.0), 0.0, 2.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.length(), c.length);
        EXPECT_EQ(c.t.element(), c.element);
        EXPECT_EQ(c.t.isSingleton(), c.singleton);
    }
}

TEST(ZuImpIntervalTest, Containment) {
    ZuImpInterval unit(0.0, 1.0, 1e-12);
    EXPECT_TRUE(unit.contains(1.0 + 1e-13));
    EXPECT_FALSE(unit.contains(1.1));
    // The margin is inclusive: a number exactly one tolerance below the lower bound is still
    // contained, and twice that distance is not.
    EXPECT_TRUE(unit.contains(-1e-12));
    EXPECT_FALSE(unit.contains(-2e-12));
    // Every ordered comparison with NaN is false, so containment has to be written in a form that
    // turns this into a refusal.
    EXPECT_FALSE(unit.contains(kNaN));
    EXPECT_TRUE(ZuImpInterval().contains(1e300));

    struct Case {
        Range t;
        Range o;
        int contains;
    };
    // An open side of the other interval fits only where this interval is open too: [0, 3] rejects
    // an interval reaching down without end, even though its upper bound 2 lies inside. Bounded
    // sides get the tolerance, so sticking out by 1e-13 at both ends is accepted.
    const Case cases[] = {
        {{-kInf, kInf}, {-kInf, kInf}, 1},
        {{0, 3}, {1, 2}, 1},
        {{0, 3}, {1, 4}, 0},
        {{0, 3}, {0 - 1e-13, 3 + 1e-13}, 1},
        {{-kInf, 3}, {-kInf, 2}, 1},
        {{-kInf, 3}, {-kInf, 4}, 0},
        {{0, 3}, {-kInf, 2}, 0},
        {{-kInf, kInf}, {-kInf, 2}, 1},
        {{1, kInf}, {2, kInf}, 1},
        {{1, kInf}, {0, kInf}, 0},
        {{1, 5}, {2, kInf}, 0},
        {{1, 5}, {-kInf, kInf}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.t).contains(make(c.o)), c.contains) << c.t.lo << " " << c.t.hi;
}

TEST(ZuImpIntervalTest, Subtract) {
    struct Case {
        Range t;
        Range o;
        // The returned count tells which results are meaningful. A single remaining piece goes
        // into the first result even when it is the upper one: [0, 3] minus [-1, 2] gives 1 and
        // [2, 3] in r1. Pieces a row doesn't have are written as {} and never compared.
        int pieces;
        Range first;
        Range second;
    };
    // Touching removes nothing: [0, 1] minus [1, 2] returns the whole [0, 1] as one piece. A side
    // that is open in the interval and not covered by the other stays open in its piece, so the
    // whole line minus [1, 2] leaves one piece open below and one open above.
    const Case cases[] = {
        {{0, 3}, {1, 2}, 2, {0, 1}, {2, 3}},
        {{0, 3}, {-1, 2}, 1, {2, 3}, {}},
        {{1, 2}, {0, 3}, 0, {}, {}},
        {{0, 1}, {1, 2}, 1, {0, 1}, {}},
        {{-kInf, kInf}, {1, 2}, 2, {-kInf, 1}, {2, kInf}},
        {{0, 3}, {0, 3}, 0, {}, {}},
        {{0, 3}, {5, 6}, 1, {0, 3}, {}},
        {{5, 6}, {0, 3}, 1, {5, 6}, {}},
        {{0, kInf}, {1, 2}, 2, {0, 1}, {2, kInf}},
        {{-kInf, 3}, {1, kInf}, 1, {-kInf, 1}, {}},
        {{0, 3}, {1, kInf}, 1, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        // The results start with a tolerance and no bounds, so a piece can only match if subtract
        // sets both of its sides, including which are open.
        ZuImpInterval r1(0.5), r2(0.5);
        int n = make(c.t).subtract(make(c.o), r1, r2);
        ASSERT_EQ(n, c.pieces) << c.t.lo << " " << c.t.hi << " - " << c.o.lo << " " << c.o.hi;
        if (n >= 1)
            expectRange(r1, c.first);
        if (n == 2)
            expectRange(r2, c.second);
    }

    // Pieces cut out of the interval keep the caller's tolerance; a whole copy takes the
    // interval's own.
    ZuImpInterval r1(0.5), r2(0.5);
    ZuImpInterval(0.0, 3.0, 1e-3).subtract(ZuImpInterval(1.0, 2.0), r1, r2);
    EXPECT_EQ(r1.tolerance(), 0.5);
    EXPECT_EQ(r2.tolerance(), 0.5);
    // The operands are disjoint, so r1 becomes a copy of the interval and its 0.5 is replaced by
    // 1e-3, where the cut pieces above kept 0.5.
    ZuImpInterval(0.0, 3.0, 1e-3).subtract(ZuImpInterval(5.0, 6.0), r1, r2);
    EXPECT_EQ(r1.tolerance(), 1e-3);
}

TEST(ZuImpIntervalTest, SubtractIntoItsOwnOperands) {
    ZuImpInterval t(0.0, 3.0), other;
    // The lower piece overwrites t with [0, 1], yet the upper piece still needs the old upper
    // bound 3. Reading that bound after the first write would give 1 in place of 3.
    EXPECT_EQ(t.subtract(ZuImpInterval(1.0, 2.0), t, other), 2);
    expectRange(t, {0, 1});
    expectRange(other, {2, 3});

    ZuImpInterval a(0.0, 3.0), o(1.0, 2.0), second;
    // Here the first result is the interval being removed. The second piece starts at its old
    // upper bound 2, which is gone once o has become [0, 1].
    EXPECT_EQ(a.subtract(o, o, second), 2);
    expectRange(o, {0, 1});
    expectRange(second, {2, 3});
}

TEST(ZuImpIntervalTest, Intersect) {
    struct Case {
        Range t;
        Range o;
        int result;
        Range r;
    };
    // The result takes the larger lower bound and the smaller upper bound, whether or not they
    // meet. For [0, 1] and [2, 3] that is lower 2 and upper 1 with the answer 0, so callers must
    // look at the return value before using the result. A crossing of 5e-13 is within 1e-12 and
    // still counts as meeting.
    const Case cases[] = {
        {{0, 1}, {2, 3}, 0, {2, 1}}, // crossed bounds are kept
        {{0, 1}, {1, 2}, 1, {1, 1}},
        {{-kInf, kInf}, {1, 2}, 1, {1, 2}},
        {{1, 2}, {-kInf, kInf}, 1, {1, 2}},
        {{0, 5}, {1, kInf}, 1, {1, 5}},
        {{-kInf, 3}, {1, kInf}, 1, {1, 3}},
        {{-kInf, 3}, {-kInf, 1}, 1, {-kInf, 1}},
        {{0, 1}, {1 + 5e-13, 2}, 1, {1 + 5e-13, 1}}, // within this interval's tolerance
        {{0, 1}, {1 + 2e-12, 2}, 0, {1 + 2e-12, 1}},
    };
    for (const Case& c : cases) {
        // The tolerance 0.25 differs from that of both operands, so the check below would notice
        // if either were copied into the result.
        ZuImpInterval r(0.25);
        EXPECT_EQ(make(c.t).intersectWith(make(c.o), r), c.result);
        expectRange(r, c.r);
        EXPECT_EQ(r.tolerance(), 0.25);
        // The form without a result must agree with isDisjoint for the same operands, and both
        // must give plain 0 or 1 for this comparison to hold.
        EXPECT_EQ(make(c.t).intersectWith(make(c.o)), !make(c.t).isDisjoint(make(c.o)));
    }
    EXPECT_TRUE(make({0, 1}).isDisjoint(make({2, 3})));
    EXPECT_TRUE(make({2, 3}).isDisjoint(make({0, 1})));
    EXPECT_FALSE(make({0, 1}).isDisjoint(make({1, 3})));
    // Two intervals open on the same side share everything far enough out, so they can't be
    // disjoint whatever their other bounds are.
    EXPECT_FALSE(make({-kInf, 1}).isDisjoint(make({-kInf, 0})));
}

TEST(ZuImpIntervalTest, IntersectAndMergeIntoAnOperand) {
    ZuImpInterval t(1.0, 5.0), o(0.0, 3.0);
    // The lower bound is the larger of 1 and 0, the upper the smaller of 5 and 3. The result
    // replaces one operand here and the other one below, so neither may be overwritten before both
    // of its bounds have been used.
    EXPECT_TRUE(t.intersectWith(o, o));
    expectRange(o, {1, 3});
    ZuImpInterval t2(1.0, 5.0), o2(0.0, 3.0);
    EXPECT_TRUE(t2.intersectWith(o2, t2));
    expectRange(t2, {1, 3});

    ZuImpInterval a(0.0, 1.0), b(2.0, 3.0);
    a.getMerge(b, b);
    expectRange(b, {0, 3});
    ZuImpInterval c(0.0, 1.0), d(2.0, 3.0);
    c.getMerge(d, c);
    expectRange(c, {0, 3});
}

TEST(ZuImpIntervalTest, Merge) {
    struct Case {
        Range t;
        Range o;
        Range r;
    };
    // A merge covers the gap as well: [0, 1] and [2, 3] become [0, 3], including numbers that were
    // in neither. A side open in one of the two is open in the result, and the order of the
    // operands doesn't matter to the bounds.
    const Case cases[] = {
        {{0, 1}, {2, 3}, {0, 3}},         {{0, 1}, {2, kInf}, {0, kInf}}, {{2, 3}, {0, 1}, {0, 3}},
        {{-kInf, 1}, {0, 5}, {-kInf, 5}}, {{0, 4}, {1, 2}, {0, 4}},
    };
    for (const Case& c : cases) {
        // The result of a merge takes this interval's tolerance, 0.125, unlike an intersection,
        // where the result keeps its own. getMerge is checked before merge because merge changes t
        // itself.
        ZuImpInterval t = make(c.t, 0.125);
        ZuImpInterval r;
        t.getMerge(make(c.o), r);
        expectRange(r, c.r);
        EXPECT_EQ(r.tolerance(), 0.125);
        t.merge(make(c.o));
        expectRange(t, c.r);
        EXPECT_EQ(t.tolerance(), 0.125);
    }
}

TEST(ZuImpIntervalTest, EqualityAndOrder) {
    // Equality uses only this interval's tolerance.
    EXPECT_TRUE(ZuImpInterval(0.0, 1.0, 1e-3) == ZuImpInterval(5e-4, 1.0, 0.0));
    // The lower bounds differ by 5e-4. With 1e-3 on the left that is close enough, with 0 on the
    // left it isn't, so swapping the operands of == can change the answer.
    EXPECT_FALSE(ZuImpInterval(5e-4, 1.0, 0.0) == ZuImpInterval(0.0, 1.0, 1e-3));
    EXPECT_TRUE(ZuImpInterval(5e-4, 1.0, 0.0) != ZuImpInterval(0.0, 1.0, 1e-3));
    EXPECT_TRUE(ZuImpInterval() == ZuImpInterval(0.5));
    EXPECT_FALSE(make({0, kInf}) == make({0, 1}));
    EXPECT_TRUE(make({0, 1}).isEqualAtLower(make({0, 7})));
    EXPECT_TRUE(make({-kInf, 1}).isEqualAtLower(make({-kInf, 7})));
    // Two open lower sides are equal to each other, but an open side equals no number, not even
    // negative infinity.
    EXPECT_FALSE(make({-kInf, 1}).isEqualAtLower(-kInf));
    EXPECT_TRUE(make({0, 1}).isEqualAtUpper(1.0 + 5e-13));
    EXPECT_FALSE(make({0, 1}).isEqualAtUpper(1.0 + 2e-12));
    EXPECT_TRUE(make({0, 1}).isContinuousAtUpper(make({1 + 5e-13, 2})));
    EXPECT_FALSE(make({0, 1}).isContinuousAtUpper(make({1 + 2e-12, 2})));

    // Two intervals: the strict margin is the tolerance of the one whose lower bound takes
    // part, the touching margin that of the one whose upper bound takes part.
    struct Pair {
        Range t;
        double tolT;
        Range o;
        double tolO;
        int lt, le, gt, ge;
    };
    // With a gap of 0.002, O's tolerance 1e-2 is too wide for a strict "less" and T's 1e-3 too
    // narrow for "touching", so both < and <= are false. Swapping the tolerances makes both true.
    // Hence !(t < o) doesn't imply t >= o, and overlapping intervals fail all four tests.
    const Pair pairs[] = {
        {{0, 1}, 1e-12, {1 + 5e-13, 2}, 1e-12, 0, 1, 0, 0},
        {{0, 1}, 1e-3, {1.002, 2}, 1e-2, 0, 0, 0, 0},
        {{0, 1}, 1e-2, {1.002, 2}, 1e-3, 1, 1, 0, 0},
        {{0, 1}, 1e-2, {1.0005, 2}, 1e-3, 0, 1, 0, 0},
        {{0, 1}, 1e-4, {1.0005, 2}, 1e-3, 0, 0, 0, 0},
        {{3, 4}, 1e-3, {0, 2}, 1e-3, 0, 0, 1, 1},
        {{3, 4}, 1e-3, {0, 3 - 5e-4}, 1e-3, 0, 0, 0, 1},
        {{0, kInf}, 1e-3, {5, 6}, 1e-3, 0, 0, 0, 0},
    };
    for (const Pair& p : pairs) {
        ZuImpInterval t = make(p.t, p.tolT), o = make(p.o, p.tolO);
        EXPECT_EQ(t < o, p.lt) << p.t.lo << " " << p.o.lo;
        EXPECT_EQ(t <= o, p.le) << p.t.lo << " " << p.o.lo;
        EXPECT_EQ(t > o, p.gt) << p.t.lo << " " << p.o.lo;
        EXPECT_EQ(t >= o, p.ge) << p.t.lo << " " << p.o.lo;
    }

    // With a number: T's tolerance, touching part inclusive.
    struct Num {
        double x;
        int xLt, xLe, tLt, tLe; // x < T, x <= T, T < x, T <= x
    };
    const ZuImpInterval t(0.0, 1.0, 0.125);
    // The values are binary fractions, so the margin 0.125 is hit without rounding. At -0.125 the
    // strict test fails and the touching one holds; at -0.25 both hold. A number inside, such as
    // 0.5, is neither before nor after the interval.
    const Num nums[] = {
        {-0.25, 1, 1, 0, 0},  {-0.125, 0, 1, 0, 0}, {-0.0625, 0, 1, 0, 0}, {0.5, 0, 0, 0, 0},
        {1.0625, 0, 0, 0, 1}, {1.125, 0, 0, 0, 1},  {1.25, 0, 0, 1, 1},
    };
    for (const Num& n : nums) {
        EXPECT_EQ(n.x < t, n.xLt) << n.x;
        EXPECT_EQ(n.x <= t, n.xLe) << n.x;
        EXPECT_EQ(t < n.x, n.tLt) << n.x;
        EXPECT_EQ(t <= n.x, n.tLe) << n.x;
        // The mirrored forms say the same from the other side.
        EXPECT_EQ(t > n.x, n.xLt) << n.x;
        EXPECT_EQ(t >= n.x, n.xLe) << n.x;
        EXPECT_EQ(n.x > t, n.tLt) << n.x;
        EXPECT_EQ(n.x >= t, n.tLe) << n.x;
    }
    const ZuImpInterval open;
    // An interval open on both sides has no end to lie beyond, so no number compares as before or
    // after it.
    EXPECT_FALSE(-1e300 < open);
    EXPECT_FALSE(open < 1e300);
    EXPECT_FALSE(1e300 >= open);
}

TEST(ZuImpIntervalTest, Split) {
    ZuImpInterval t(0.0, 2.0, 0.125);
    ZuImpInterval a(3.0, 4.0), b(5.0, 6.0);
    // The split value 3 lies outside [0, 2], so the answer is 0 and both halves keep their former
    // contents.
    EXPECT_EQ(t.split(3.0, a, b), 0);
    expectRange(a, {3, 4});
    expectRange(b, {5, 6});
    // Both halves include the split value as a bound and take over the tolerance 0.125, replacing
    // what they held before.
    EXPECT_EQ(t.split(1.0, a, b), 1);
    expectRange(a, {0, 1});
    expectRange(b, {1, 2});
    EXPECT_EQ(a.tolerance(), 0.125);
    EXPECT_EQ(b.tolerance(), 0.125);

    ZuImpInterval open;
    EXPECT_EQ(open.split(5.0, a, b), 1);
    expectRange(a, {-kInf, 5});
    expectRange(b, {5, kInf});

    ZuImpInterval self(0.0, 2.0), upper;
    // The lower half is written into the interval being split, while the upper half still needs
    // the old bound 2.
    EXPECT_EQ(self.split(1.5, self, upper), 1);
    expectRange(self, {0, 1.5});
    expectRange(upper, {1.5, 2});
}

TEST(ZuImpIntervalTest, OverlapAtUpper) {
    struct Case {
        Range t;
        Range o;
        int result;
    };
    // The answer is 1 only when O starts inside T, past T's lower bound and before its upper one,
    // and ends beyond T. For [0, 2] and [1, 3] the overlap is [1, 2]: O's lower bound up to T's
    // upper bound.
    const Case cases[] = {
        {{0, 2}, {1, 3}, 1},         {{0, 2}, {1, kInf}, 1}, {{0, 2}, {0, 3}, 0}, // same start
        {{0, 2}, {2, 3}, 0},                                                      // only touching
        {{0, 2}, {1, 2}, 0},                                                      // ends inside T
        {{0, 2}, {3, 4}, 0},                                                      // disjoint
        {{0, kInf}, {1, 3}, 0},                                                   // T open above
        {{0, 2}, {-kInf, 3}, 0},                                                  // O open below
        {{0, 2}, {1, 1 + 1e-13}, 0},                                              // O a singleton
        {{0, 2}, {-1, 3}, 0}, // O starts before T
    };
    for (const Case& c : cases) {
        ZuImpInterval r(3.0);
        EXPECT_EQ(make(c.t).isOverlapAtUpper(make(c.o), r), c.result) << c.o.lo << " " << c.o.hi;
        // The result is compared only on success; for a 0 these rows promise nothing about its
        // contents.
        if (c.result) {
            expectRange(r, {c.o.lo, c.t.hi});
            EXPECT_EQ(r.tolerance(), 3.0);
        }
    }
    // Whether O is a singleton is judged with O's own tolerance: [1.95, 2.05] runs past [0, 2]
    // but is one point within 0.125.
    ZuImpInterval result(3.0);
    EXPECT_EQ(ZuImpInterval(0.0, 2.0).isOverlapAtUpper(ZuImpInterval(1.95, 2.05, 0.125), result),
              0);
    EXPECT_EQ(ZuImpInterval(0.0, 2.0).isOverlapAtUpper(ZuImpInterval(1.95, 2.05), result), 1);
    ZuImpInterval t(0.0, 2.0), o(1.0, 3.0);
    EXPECT_EQ(t.isOverlapAtUpper(o, o), 1);
    expectRange(o, {1, 2});
}

TEST(ZuImpIntervalTest, PeriodicallyOn) {
    struct Case {
        Range t;
        double period;
        double x;
        int result;
        double moved;
    };
    // The number is moved by whole periods and written back even when it finds no place. On [0, 1]
    // with period 5, 3 steps down to -2 and the answer is 0. With period 2, 7.5 passes 5.5, 3.5
    // and 1.5, then jumps over the interval to -0.5. A zero or negative period moves nothing and
    // leaves a plain containment test.
    const Case cases[] = {
        {{0, kTwoPi}, kTwoPi, 7.0, 1, 7.0 - kTwoPi},
        {{0, kTwoPi}, kTwoPi, -1.0, 1, kTwoPi - 1.0},
        {{0, 1}, 5.0, 3.0, 0, -2.0},
        {{0, 1}, 0.0, 0.5, 1, 0.5},
        {{0, 1}, 0.0, 3.0, 0, 3.0},
        {{0, 1}, -2.0, 3.0, 0, 3.0},
        {{-kInf, 1}, 5.0, 30.0, 1, 30.0},
        {{0, 1}, 5.0, 0.5, 1, 0.5},
        {{0, 1}, 2.0, 7.5, 0, -0.5}, // the period is longer than the interval
        {{0, 1}, 2.0, 6.5, 1, 0.5},
    };
    for (const Case& c : cases) {
        double x = c.x;
        EXPECT_EQ(make(c.t).isPeriodicallyOn(c.period, x), c.result) << c.x;
        EXPECT_DOUBLE_EQ(x, c.moved) << c.x;
    }
}

TEST(ZuImpIntervalTest, PeriodicallyOnEndsOnExtremeInput) {
    const ZuImpInterval circle(0.0, kTwoPi);
    double x = 1e300;
    EXPECT_EQ(circle.isPeriodicallyOn(kTwoPi, x), 1);
    EXPECT_NEAR(x, std::fmod(1e300, kTwoPi), 1e-9);

    // Adding 1 to -1e300 changes nothing: a loop of single steps would never end.
    const ZuImpInterval unit(0.0, 1.0);
    x = -1e300;
    EXPECT_EQ(unit.isPeriodicallyOn(1.0, x), 1);
    EXPECT_TRUE(unit.contains(x));

    // More steps than are taken one at a time.
    x = 1000.25;
    // Stepping stops at the first value inside, so the direction matters when the period is
    // shorter than the interval. Coming down from 1000.25 by halves reaches 0.75 before 0.25;
    // coming up from -1000.25 reaches 0.25 first. Any shortcut over many steps has to land on the
    // same value.
    EXPECT_EQ(unit.isPeriodicallyOn(0.5, x), 1);
    EXPECT_NEAR(x, 0.75, 1e-9);
    x = -1000.25;
    EXPECT_EQ(unit.isPeriodicallyOn(0.5, x), 1);
    EXPECT_NEAR(x, 0.25, 1e-9);
    x = 1e6 + 3.0;
    // Taking off 200000 periods of 5 leaves 3, still above the interval, and one more step gives
    // -2, the same end as for the small input 3.
    EXPECT_EQ(make({0, 1}).isPeriodicallyOn(5.0, x), 0);
    EXPECT_NEAR(x, -2.0, 1e-9);

    struct Bad {
        double period;
        double x;
        int result;
    };
    // An infinite or NaN argument can't be stepped, so x must come back unchanged. If x already
    // lies inside, as 0.5 does, the answer is 1 whatever the period is.
    const Bad bad[] = {
        {1.0, kInf, 0}, {1.0, -kInf, 0}, {1.0, kNaN, 0}, {kNaN, 3.0, 0},
        {kNaN, 0.5, 1}, {kInf, 3.0, 0},  {kInf, 0.5, 1}, {0.0, kNaN, 0},
    };
    for (const Bad& b : bad) {
        double y = b.x;
        EXPECT_EQ(unit.isPeriodicallyOn(b.period, y), b.result) << b.period << " " << b.x;
        // NaN is unequal to itself, so an equality check on it would fail even when it was left
        // alone.
        if (!std::isnan(b.x)) {
            EXPECT_EQ(y, b.x);
        }
    }
}

TEST(ZuIntervalTest, ForwardsToItsImplementation) {
    ZuInterval def;
    EXPECT_TRUE(def.isUnBounded());
    EXPECT_EQ(def.tolerance(), 1e-12);
    ZuInterval tol(0.5);
    EXPECT_EQ(tol.tolerance(), 0.5);
    ZuInterval a(0.0, 3.0);
    EXPECT_EQ(a.length(), 3.0);
    EXPECT_EQ(a.element(), 3.0);
    double lo = 0, hi = 0;
    a.getBounds(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 3.0);
    ZuInterval below(1, 2.0);
    EXPECT_TRUE(below.isBoundedBelow());
    EXPECT_FALSE(below.isBoundedAbove());

    ZuInterval b(1.0, 2.0), r1, r2;
    EXPECT_EQ(a.subtract(b, r1, r2), 2);
    EXPECT_EQ(r1.upperBound(), 1.0);
    EXPECT_EQ(r2.lowerBound(), 2.0);
    ZuInterval r;
    EXPECT_TRUE(a.intersectWith(b, r));
    EXPECT_TRUE(r == b);
    EXPECT_TRUE(a.contains(b));
    EXPECT_FALSE(b.contains(a));
    EXPECT_TRUE(a.contains(2.5));

    ZuInterval c(5.0, 6.0, 0.25), m;
    a.getMerge(c, m);
    EXPECT_EQ(m.lowerBound(), 0.0);
    EXPECT_EQ(m.upperBound(), 6.0);
    // The tolerance comes from a, on which the merge was called, not from c with its 0.25.
    EXPECT_EQ(m.tolerance(), 1e-12);
    a.getMerge(c, c); // the result may be the other operand
    EXPECT_EQ(c.lowerBound(), 0.0);
    EXPECT_EQ(c.upperBound(), 6.0);

    EXPECT_TRUE(a < 4.0);
    EXPECT_TRUE(-1.0 < a);
    EXPECT_TRUE(0.0 <= a);
    EXPECT_FALSE(3.0 <= a);
    EXPECT_TRUE(a >= -1e-12);
    EXPECT_TRUE(4.0 > a);
    EXPECT_TRUE(3.0 >= a);
    EXPECT_TRUE(ZuInterval(0.0, 1.0) < ZuInterval(2.0, 3.0));
    EXPECT_TRUE(ZuInterval(2.0, 3.0) > ZuInterval(0.0, 1.0));
    EXPECT_TRUE(ZuInterval(0.0, 1.0) <= ZuInterval(1.0, 3.0));
    EXPECT_TRUE(ZuInterval(1.0, 3.0) >= ZuInterval(0.0, 1.0));
    EXPECT_TRUE(ZuInterval(0.0, 1.0).isContinuousAtUpper(ZuInterval(1.0, 3.0)));
    ZuInterval over;
    EXPECT_TRUE(ZuInterval(0.0, 2.0).isOverlapAtUpper(ZuInterval(1.0, 3.0), over));
    EXPECT_EQ(over.lowerBound(), 1.0);
    EXPECT_EQ(over.upperBound(), 2.0);
    EXPECT_TRUE(ZuInterval(0.0, 1.0).isDisjoint(ZuInterval(2.0, 3.0)));
    EXPECT_TRUE(ZuInterval(0.0, 1.0).isEqualAtUpper(1.0));
    EXPECT_TRUE(ZuInterval(0.0, 1.0).isEqualAtLower(ZuInterval(0.0, 2.0)));
    EXPECT_TRUE(ZuInterval(0.0, 1.0) != ZuInterval(0.0, 2.0));
    double x = 7.0;
    EXPECT_TRUE(ZuInterval(0.0, kTwoPi).isPeriodicallyOn(kTwoPi, x));
    EXPECT_DOUBLE_EQ(x, 7.0 - kTwoPi);

    ZuInterval s;
    // The tolerance set here has to survive the later calls that change only the bounds; it is
    // read again at the end.
    s.set(1.0, 2.0).setTolerance(0.5);
    EXPECT_TRUE(s.isBounded());
    s.set(1, 4.0);
    EXPECT_EQ(s.lowerBound(), 4.0);
    EXPECT_FALSE(s.isBoundedAbove());
    s.set().setUpper(3.0);
    EXPECT_TRUE(s.isBoundedAbove());
    s.setLower(1.0);
    EXPECT_TRUE(s.isBounded());
    EXPECT_FALSE(s.isSingleton());
    EXPECT_EQ(s.tolerance(), 0.5);
}

TEST(ZuIntervalTest, OwningAndBorrowing) {
    // The hooks are in place before the first wrapper is built, so the counts below cover every
    // record this test allocates.
    zutest::CountingHooks hooks;
    {
        ZuInterval owner(0.0, 1.0);
        EXPECT_EQ(hooks.allocations(), 1);
        EXPECT_TRUE(zutest::isTracked(ZuImpInterval::impInterval(owner)));
        ZuInterval copy(owner);
        EXPECT_EQ(hooks.allocations(), 2);
        EXPECT_NE(ZuImpInterval::impInterval(copy), ZuImpInterval::impInterval(owner));
        EXPECT_TRUE(copy == owner);
    }
    EXPECT_EQ(hooks.live(), 0);

    ZuImpInterval record(2.0, 3.0);
    {
        // The 0 makes the wrapper borrow: it points at the caller's record and allocates nothing,
        // so the count stays at 2 and the record must outlive the wrapper.
        ZuInterval view(record, 0);
        EXPECT_EQ(hooks.allocations(), 2);
        EXPECT_EQ(ZuImpInterval::impInterval(view), &record);
        view.set(5.0, 6.0); // writes the borrowed record
        // The implicit conversion borrows as well. It sees 5, written through the other wrapper,
        // because both point at the same record.
        ZuInterval converted = record;
        EXPECT_EQ(ZuImpInterval::impInterval(converted), &record);
        EXPECT_EQ(converted.lowerBound(), 5.0);
    }
    EXPECT_EQ(hooks.allocations(), 2);
    expectRange(record, {5, 6}); // the borrowers left it in place

    {
        // Assigning a borrowing wrapper to an owner: the owner gets a new record of its own.
        ZuInterval view(record, 0);
        ZuInterval owner(7.0, 8.0);
        // An owner must not start sharing a borrowed record, since later writes such as set(9, 10)
        // would then reach the caller's data.
        owner = view;
        EXPECT_NE(ZuImpInterval::impInterval(owner), &record);
        EXPECT_EQ(owner.lowerBound(), 5.0);
        owner.set(9.0, 10.0);
        expectRange(record, {5, 6});

        // Assigning to a borrowing wrapper detaches it; the record stays as it was.
        ZuInterval other(11.0, 12.0);
        view = other;
        EXPECT_NE(ZuImpInterval::impInterval(view), &record);
        EXPECT_EQ(view.lowerBound(), 11.0);
        expectRange(record, {5, 6});
        const long frees = hooks.frees();
        // Releasing the old record before copying from it would read freed memory here; an
        // unchanged count of frees shows that the record was kept.
        owner = owner; // self-assignment changes nothing
        EXPECT_EQ(hooks.frees(), frees);
        EXPECT_EQ(owner.lowerBound(), 9.0);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuIntervalTest, AssignmentFromAWrapperBorrowingItsOwnRecord) {
    zutest::CountingHooks hooks;
    ZuInterval owner(1.0, 2.0);
    ZuInterval view(*ZuImpInterval::impInterval(owner), 0);
    // The view points at the record the owner holds. Giving the owner a new record would free the
    // one the view still uses, so assignment between wrappers of the same record leaves the owner
    // as it is.
    owner = view;
    // The record is still alive for both (the sanitizer would report a use after free).
    EXPECT_EQ(owner.lowerBound(), 1.0);
    EXPECT_EQ(view.upperBound(), 2.0);
    EXPECT_EQ(ZuImpInterval::impInterval(view), ZuImpInterval::impInterval(owner));

    // Two wrappers borrowing one record: the assigned one takes a record of its own.
    ZuImpInterval record(3.0, 4.0);
    ZuInterval first(record, 0), second(record, 0);
    // Sharing a record isn't enough to skip the assignment: the target here doesn't own it, so it
    // detaches and gets a copy.
    first = second;
    EXPECT_NE(ZuImpInterval::impInterval(first), &record);
    EXPECT_EQ(first.lowerBound(), 3.0);
    expectRange(record, {3, 4});
}

TEST(ZuIntervalTest, RefusedAllocation) {
    zutest::CountingHooks hooks;
    // The count starts at this call and only that one request is refused: the next allocation
    // fails, and those after it succeed again.
    hooks.failAt(1);
    ZuInterval lost(2.0, 3.0);
    EXPECT_EQ(ZuImpInterval::impInterval(lost), nullptr);
    // It answers as a default interval and ignores its setters.
    EXPECT_TRUE(lost.isUnBounded());
    EXPECT_EQ(lost.tolerance(), 1e-12);
    lost.set(4.0, 5.0).setLower(1.0).setTolerance(3.0);
    EXPECT_TRUE(lost.isUnBounded());
    EXPECT_EQ(lost.length(), -1.0);

    // A result wrapper without a record still gets the answer computed.
    ZuInterval a(0.0, 1.0), b(2.0, 3.0);
    EXPECT_FALSE(a.intersectWith(b, lost));
    EXPECT_EQ(a.subtract(b, lost, lost), 1);

    // Assignment that cannot allocate: an owned record takes the values in place.
    ZuImpInterval* kept = ZuImpInterval::impInterval(a);
    hooks.failAt(1);
    // The pointer stays the same, so the values were copied into the existing record and the
    // assignment still takes effect without memory.
    a = b;
    EXPECT_EQ(ZuImpInterval::impInterval(a), kept);
    EXPECT_EQ(a.lowerBound(), 2.0);
    EXPECT_EQ(a.upperBound(), 3.0);

    // A borrowed record is never written.
    ZuImpInterval record(7.0, 8.0);
    ZuInterval view(record, 0);
    hooks.failAt(1);
    // Without memory for a record of its own, the view keeps borrowing and the assignment has no
    // effect; writing in place would change the caller's 7 and 8.
    view = b;
    EXPECT_EQ(ZuImpInterval::impInterval(view), &record);
    expectRange(record, {7, 8});

    // Copying a wrapper that has no record makes a default interval.
    ZuInterval copy(lost);
    EXPECT_TRUE(copy.isUnBounded());
    lost = a;
    EXPECT_EQ(ZuImpInterval::impInterval(lost) != nullptr, true);
    EXPECT_EQ(lost.lowerBound(), 2.0);
}

TEST(ZuIntervalTest, EveryAllocationFailureIsSurvived) {
    long runs = zutest::forEachAllocationFailure([] {
        ZuInterval a(0.0, 3.0), b(1.0, 2.0), r1, r2;
        int n = a.subtract(b, r1, r2);
        ZuInterval copy(a);
        copy = b;
        // Any wrapper may lack its record in a given run. The count 2 is certain only when both
        // operands have theirs, and a result can be read only if it has one itself. The copy holds
        // 1 either way, in a new record or in the one it already had.
        if (ZuImpInterval::impInterval(a) && ZuImpInterval::impInterval(b)) {
            EXPECT_EQ(n, 2);
            if (ZuImpInterval::impInterval(r2)) {
                EXPECT_EQ(r2.lowerBound(), 2.0);
            }
            if (ZuImpInterval::impInterval(copy)) {
                EXPECT_EQ(copy.lowerBound(), 1.0);
            }
        }
    });
    EXPECT_EQ(runs, 6);
}
