/*
 * Checks a vector of knots, a normally ascending list of numbers compared with a tolerance,
 * through its queries, span search, splitting, rescaling, joining and editing. Expected contents
 * are written as plain lists, which vectorOf() turns into knot vectors and knotsOf() reads back.
 * Several tests use a vector as both source and target, where the old knots must be read before
 * they are overwritten. The last tests refuse allocations through CountingHooks: an operation
 * either completes or leaves its vectors as they were, so callers never see a half-finished
 * change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "support/CountingHooks.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Copies the first length() values, not the whole buffer, so spare capacity never shows up in a
// comparison and the copy stays valid when the vector changes later.
std::vector<double> knotsOf(const ZuKnotVector& kv) {
    return std::vector<double>(kv.asArrayPtr(), kv.asArrayPtr() + kv.length());
}

// The list ends with this call, so the returned vector has to hold its own copy of the numbers.
ZuKnotVector vectorOf(std::vector<double> knots, double tol = 1e-9) {
    return ZuKnotVector(static_cast<int>(knots.size()), knots.data(), tol);
}

// The cubic clamped vector the cases below are written against.
ZuKnotVector cubic() {
    // Ten knots with multiplicities 4, 1, 1 and 4. For order 4 the usable spans start at indices
    // 3, 4 and 5, which are the answers the search and split tables refer to.
    return vectorOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
}

} // namespace

TEST(ZuKnotVectorTest, Queries) {
    const ZuKnotVector k = cubic();
    // Only spans with some width count: 0 to 1, 1 to 2 and 2 to 3. The repeated knots at the ends
    // form none.
    EXPECT_EQ(k.numIntervals(), 3);
    WyArray<double> distinct;
    EXPECT_EQ(k.getDistinctKnots(distinct), 4);
    ASSERT_EQ(distinct.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(distinct[i], i);

    const int byIndex[] = {4, 4, 4, 4, 1, 1, 4, 4, 4, 4};
    // An int argument is a position and a double is a value, so this call and the one with c.x
    // below use different overloads. A position reports the size of the whole run it belongs to: 4
    // anywhere among the leading zeros.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(k.multiplicityAt(i), byIndex[i]) << i;
    // Positions before the first knot or past the last are answered with 0 instead of being read.
    EXPECT_EQ(k.multiplicityAt(-1), 0);
    EXPECT_EQ(k.multiplicityAt(10), 0);

    struct ByValue {
        double x;
        int m;
    };
    const ByValue byValue[] = {{3.0, 4}, {1.5, 0}, {0.0, 4}, {1 + 5e-10, 1}, {2.0, 1}, {-1.0, 0}};
    for (const ByValue& c : byValue)
        EXPECT_EQ(k.multiplicityAt(c.x), c.m) << c.x;

    // The scan by value stops at the first knot beyond x: a knot equal to x that follows it in
    // an unsorted vector is not counted, while smaller knots before x are passed over.
    EXPECT_EQ(vectorOf({0, 5, 1}).multiplicityAt(1.0), 0);
    EXPECT_EQ(vectorOf({0, 0.5, 1, 1, 0.25}).multiplicityAt(1.0), 2);

    EXPECT_TRUE(k.isOn(1 + 5e-10));
    EXPECT_FALSE(k.isOn(1 + 2e-9));
    EXPECT_FALSE(ZuKnotVector().isOn(0.0));
    EXPECT_TRUE(k.contains(3 + 5e-10));
    EXPECT_FALSE(k.contains(3 + 2e-9));
    EXPECT_TRUE(k.contains(-5e-10));
    EXPECT_FALSE(ZuKnotVector().contains(0.0));
    EXPECT_EQ(k.startParam(), 0.0);
    EXPECT_EQ(k.endParam(), 3.0);
    EXPECT_EQ(ZuKnotVector().startParam(), 0.0);
    EXPECT_EQ(ZuKnotVector().endParam(), 0.0);

    std::vector<double> shifted = knotsOf(k);
    // First every knot is 2e-9 off, beyond the tolerance 1e-9. Taking 1.5e-9 back leaves about
    // 5e-10, which is within it.
    for (double& v : shifted)
        v += 2e-9;
    EXPECT_FALSE(k.isEqualTo(vectorOf(shifted)));
    for (double& v : shifted)
        v -= 1.5e-9;
    EXPECT_TRUE(k.isEqualTo(vectorOf(shifted)));
    EXPECT_FALSE(k.isEqualTo(vectorOf({0, 0, 0, 0, 1, 2, 3, 3, 3})));

    EXPECT_TRUE(k.isValid(9));
    EXPECT_FALSE(k.isValid(10));
    EXPECT_FALSE(k.isValid(-1));
    EXPECT_FALSE(k.isEmpty());
    EXPECT_TRUE(ZuKnotVector().isEmpty());
    EXPECT_EQ(ZuKnotVector().numIntervals(), 0);
    // The array still holds four values from the call above, so an empty vector must clear it and
    // not just return 0.
    EXPECT_EQ(ZuKnotVector().getDistinctKnots(distinct), 0);
    EXPECT_EQ(distinct.length(), 0);

    // With a zero tolerance no knot is within the tolerance of itself.
    ZuKnotVector exact = vectorOf({0, 0, 1}, 0.0);
    EXPECT_EQ(exact.multiplicityAt(0), 0);
    EXPECT_EQ(exact.numIntervals(), 1);
}

TEST(ZuKnotVectorTest, SpanSearch) {
    const ZuKnotVector k = cubic();
    struct Case {
        int order;
        double x;
        int span;
        double lo, hi;
    };
    // The search covers indices order - 1 to 10 - order. With order 4 that is 3 to 6, so -1 is
    // held at 3 and 7 at 6, the empty span from 3 to 3. With order 1, x = 3 would reach index 9,
    // which has no right neighbour, so 8 is returned. Order 12 is too large for ten knots and
    // still finds the span of x.
    const Case cases[] = {
        {4, 2.5, 5, 2, 3}, {4, -1, 3, 0, 1},  {4, 3, 6, 3, 3}, {1, 3, 8, 3, 3}, {4, 0.5, 3, 0, 1},
        {4, 1, 4, 1, 2},   {4, 1.5, 4, 1, 2}, {4, 7, 6, 3, 3}, {2, 2, 5, 2, 3}, {12, 1, 4, 1, 2},
    };
    for (const Case& c : cases) {
        // The search replaces the bounds of the caller's interval but keeps its tolerance, here
        // 0.25.
        ZuInterval span(0.25);
        EXPECT_EQ(k.getInterval(c.order, c.x, span), c.span) << c.order << " " << c.x;
        EXPECT_EQ(span.lowerBound(), c.lo);
        EXPECT_EQ(span.upperBound(), c.hi);
        EXPECT_TRUE(span.isBounded());
        EXPECT_EQ(span.tolerance(), 0.25);
    }

    // No span without two knots or with an order below 1; the span is left alone.
    ZuInterval span(5.0, 6.0);
    EXPECT_EQ(ZuKnotVector().getInterval(1, 0.0, span), -1);
    EXPECT_EQ(vectorOf({1}).getInterval(1, 1.0, span), -1);
    EXPECT_EQ(k.getInterval(0, 1.0, span), -1);
    EXPECT_EQ(k.getInterval(-3, 1.0, span), -1);
    EXPECT_EQ(span.lowerBound(), 5.0);
    // NaN compares with no knot; the answer must still be an index in the search range, which
    // starts at 3 for order 4.
    EXPECT_GE(k.getInterval(4, kNaN, span), 3);
}

TEST(ZuKnotVectorTest, SpanSearchAgreesWithALinearScan) {
    // 1000 knots of a cubic: clamped ends, interior knots with some double ones.
    std::vector<double> knots(4, 0.0);
    // Seven consecutive values give eight knots, because multiples of 7 go in twice. The 992
    // places still free are 124 such groups, so the loop ends at exactly 996 with the double knot
    // 868, and last is 869.
    for (int i = 1; knots.size() < 996; ++i) {
        knots.push_back(i);
        if (i % 7 == 0)
            knots.push_back(i);
    }
    const double last = knots.back() + 1;
    knots.insert(knots.end(), 4, last);
    ASSERT_EQ(knots.size(), 1000u);
    const ZuKnotVector kv = vectorOf(knots);
    const int n = 1000;
    for (int order : {1, 2, 4}) {
        // The step 0.25 is exact in binary, so x hits the knots exactly, and the range runs two
        // units past the end to cover clamping there.
        for (double x = 0.0; x <= last + 2.0; x += 0.25) {
            int expected = order - 1; // the last index of the search range with a knot <= x
            for (int i = order - 1; i <= n - order; ++i) {
                // Later matches overwrite earlier ones, so at a double knot the second copy wins
                // and its span has a width.
                if (knots[i] <= x)
                    expected = i;
            }
            // The last knot starts no span. This matters for order 1, whose range reaches index
            // 999.
            if (expected > n - 2)
                expected = n - 2;
            ZuInterval span;
            ASSERT_EQ(kv.getInterval(order, x, span), expected) << order << " " << x;
            EXPECT_EQ(span.lowerBound(), knots[expected]);
            EXPECT_EQ(span.upperBound(), knots[expected + 1]);
        }
    }
}

TEST(ZuKnotVectorTest, Split) {
    const ZuKnotVector k = cubic();
    struct Case {
        double x;
        int multLast, multFirst;
        int span;
        std::vector<double> head, tail;
    };
    // The head is the knots before x plus multLast copies of x; the tail is multFirst copies plus
    // the knots after it. Splitting at the existing knot 1 absorbs it, so both halves hold exactly
    // four copies and not five. The returned span is counted in the original vector.
    const Case cases[] = {
        {1.5, 4, 4, 4, {0, 0, 0, 0, 1, 1.5, 1.5, 1.5, 1.5}, {1.5, 1.5, 1.5, 1.5, 2, 3, 3, 3, 3}},
        {1, 4, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 3, 3, 3, 3}},
        {2, 4, 4, 5, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {2, 2, 2, 2, 3, 3, 3, 3}},
        {0.5, 1, 1, 3, {0, 0, 0, 0, 0.5}, {0.5, 1, 2, 3, 3, 3, 3}},
        // Negative multiplicities count as none.
        {1.5, -2, -1, 4, {0, 0, 0, 0, 1}, {2, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        ZuKnotVector head(0.5), tail(0.5);
        // Something is put into the head beforehand to show that a split replaces old contents
        // instead of adding to them.
        head.append(42.0);
        EXPECT_EQ(k.split(c.x, &head, c.multLast, &tail, c.multFirst), c.span) << c.x;
        EXPECT_EQ(knotsOf(head), c.head) << c.x;
        EXPECT_EQ(knotsOf(tail), c.tail) << c.x;
        EXPECT_EQ(head.tolerance(), 0.5);
    }

    // Nothing follows the last knot: no split there, and the halves are left alone.
    for (double x : {3.0, 4.0, kNaN}) {
        ZuKnotVector head = vectorOf({7}), tail = vectorOf({8});
        EXPECT_EQ(k.split(x, &head, 4, &tail, 4), -1) << x;
        EXPECT_EQ(knotsOf(head), (std::vector<double>{7}));
        EXPECT_EQ(knotsOf(tail), (std::vector<double>{8}));
    }

    ZuKnotVector tail;
    // Either half may be left out with a null pointer, and the other is still filled.
    EXPECT_EQ(k.split(1.5, nullptr, 4, &tail, 4), 4);
    EXPECT_EQ(tail.length(), 9);
    ZuKnotVector one = vectorOf({1});
    // A single knot has no span to split; the tail keeps its nine knots from the call above.
    EXPECT_EQ(one.split(1.0, &tail, 1, nullptr, 1), -1);
    EXPECT_EQ(tail.length(), 9);

    // Knots closer than the tolerance around x: the runs absorbed on both sides overlap, and the
    // halves keep just their copies of x instead of a negative count of knots.
    const double x = 1 + 1e-10;
    ZuKnotVector close = vectorOf({1, 1 + 3e-10, 1 + 6e-10, 2}), h, t;
    EXPECT_EQ(close.split(x, &h, 2, &t, 2), 0);
    EXPECT_EQ(knotsOf(h), (std::vector<double>{x, x}));
    EXPECT_EQ(knotsOf(t), (std::vector<double>{x, x}));

    // A half may be the vector itself.
    ZuKnotVector self = cubic(), rest;
    // The head replaces the knots being split, so the tail's 2, 3, 3, 3, 3 must have been taken
    // from them before that.
    EXPECT_EQ(self.split(1.5, &self, 4, &rest, 4), 4);
    EXPECT_EQ(knotsOf(self), (std::vector<double>{0, 0, 0, 0, 1, 1.5, 1.5, 1.5, 1.5}));
    EXPECT_EQ(knotsOf(rest), (std::vector<double>{1.5, 1.5, 1.5, 1.5, 2, 3, 3, 3, 3}));
}

TEST(ZuKnotVectorTest, ExtraMultiplicity) {
    const ZuKnotVector k = cubic();
    ZuKnotVector plus(1, k);
    // Every distinct knot gains one copy: runs of 4, 1, 1 and 4 become 5, 2, 2 and 5, which makes
    // 14 knots.
    EXPECT_EQ(knotsOf(plus), (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(plus.physicalLength(), 14);
    EXPECT_EQ(plus.tolerance(), k.tolerance());
    EXPECT_EQ(knotsOf(ZuKnotVector(0, k)), knotsOf(k));
    // With -1 the inner knots drop to multiplicity 0 and vanish, and the end runs shrink from 4 to
    // 3.
    EXPECT_EQ(knotsOf(ZuKnotVector(-1, k)), (std::vector<double>{0, 0, 0, 3, 3, 3}));
    EXPECT_EQ(ZuKnotVector(2, ZuKnotVector()).length(), 0);

    // A zero or NaN tolerance gives every knot multiplicity 0; each still counts once.
    for (double tol : {0.0, kNaN, -1.0}) {
        ZuKnotVector loose = cubic();
        loose.setTolerance(tol);
        ZuKnotVector more(1, loose);
        // No run is recognised, so each of the ten knots stands alone and goes in once plus one
        // extra, giving 20. The walk over the knots must still advance by at least one where the
        // multiplicity is 0, or it would not end.
        EXPECT_EQ(more.length(), 20) << tol;
        EXPECT_EQ(more[19], 3.0);
    }
    ZuKnotVector nanKnot = vectorOf({0, kNaN, 1});
    // A NaN knot doesn't even match itself, so it meets the same multiplicity of 0; three knots
    // become six.
    EXPECT_EQ(ZuKnotVector(1, nanKnot).length(), 6);
}

TEST(ZuKnotVectorTest, ReverseAndRange) {
    ZuKnotVector k = cubic();
    k.reverse();
    EXPECT_EQ(knotsOf(k), knotsOf(cubic()));
    ZuKnotVector a = vectorOf({0, 1, 1, 4});
    // Reversing mirrors the knots within their own range: a knot becomes first + last - knot, in
    // ascending order again. In {0, 1, 1, 4} the ones become 3, and in {2, 3, 7} the 3 becomes 2 +
    // 7 - 3 = 6.
    a.reverse();
    EXPECT_EQ(knotsOf(a), (std::vector<double>{0, 3, 3, 4}));
    ZuKnotVector b = vectorOf({2, 3, 7});
    b.reverse();
    EXPECT_EQ(knotsOf(b), (std::vector<double>{2, 6, 7}));
    ZuKnotVector none;
    none.reverse().setRange(1, 2);
    EXPECT_TRUE(none.isEmpty());

    // The map is linear: the range 0 to 3 becomes 10 to 16, so a step of 1 becomes 2 and the inner
    // knots land on 12 and 14.
    k.setRange(10, 16);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{10, 10, 10, 10, 12, 14, 16, 16, 16, 16}));
    ZuKnotVector c = vectorOf({1, 2, 5});
    // The new end may lie below the new start. The knot 2 sits a quarter of the way from 1 to 5
    // and so becomes -2.
    c.setRange(0, -8);
    EXPECT_EQ(knotsOf(c), (std::vector<double>{0, -2, -8}));
}

TEST(ZuKnotVectorTest, AppendWithRescaling) {
    struct Case {
        double ratio;
        std::vector<double> joined, tail;
    };
    // One copy of the joint knot is dropped, so 4 and 4 knots give 7. Ratio 0 only shifts the tail
    // to start at the head's end. Otherwise the joint divides the total length 3 in that ratio of
    // head to tail: 1 puts it at 1.5, and 2 puts it at 2.
    const Case cases[] = {
        {0, {0, 0, 1, 1, 1, 3, 3}, {1, 1, 3, 3}},
        {1, {0, 0, 1.5, 1.5, 1.5, 3, 3}, {1.5, 1.5, 3, 3}},
        {2, {0, 0, 2, 2, 2, 3, 3}, {2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        ZuKnotVector head = vectorOf({0, 0, 1, 1}), tail = vectorOf({0, 0, 2, 2});
        head.append(tail, c.ratio);
        EXPECT_EQ(knotsOf(head), c.joined) << c.ratio;
        // The appended vector is changed too: it receives the shifted or rescaled knots, including
        // its full run at the joint.
        EXPECT_EQ(knotsOf(tail), c.tail) << c.ratio;
    }

    // Joined to itself: the tail is a copy taken before anything is rescaled.
    ZuKnotVector self = vectorOf({0, 0, 1, 1});
    self.append(self, 0);
    EXPECT_EQ(knotsOf(self), (std::vector<double>{0, 0, 1, 1, 1, 2, 2}));
    ZuKnotVector self1 = vectorOf({0, 0, 1, 1});
    self1.append(self1, 1);
    EXPECT_EQ(knotsOf(self1), (std::vector<double>{0, 0, 1, 1, 1, 2, 2}));

    ZuKnotVector head = vectorOf({0, 1}), empty;
    head.append(empty, 1);
    EXPECT_EQ(knotsOf(head), (std::vector<double>{0, 1}));
    // An empty head has no end to attach to, so it stays empty and doesn't become a copy of the
    // tail.
    empty.append(head, 0);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ZuKnotVectorTest, ConstructionAndAssignment) {
    EXPECT_EQ(ZuKnotVector::globalKnotTolerance, 1e-9);
    EXPECT_EQ(ZuKnotVector().tolerance(), 1e-9);
    const double saved = ZuKnotVector::globalKnotTolerance;
    ZuKnotVector::globalKnotTolerance = 1e-6;
    EXPECT_EQ(ZuKnotVector().tolerance(), 1e-6);
    // The default tolerance is shared by the whole program; without restoring it, later tests
    // would build their default vectors with 1e-6.
    ZuKnotVector::globalKnotTolerance = saved;

    ZuKnotVector tol(0.5);
    EXPECT_EQ(tol.tolerance(), 0.5);
    EXPECT_EQ(tol.growLength(), 8);
    ZuKnotVector sized(20, 4, 0.25);
    EXPECT_TRUE(sized.isEmpty());
    EXPECT_EQ(sized.physicalLength(), 0);
    EXPECT_EQ(sized.growLength(), 8);
    EXPECT_EQ(sized.tolerance(), 0.25);

    const double three[] = {1, 2, 3};
    ZuKnotVector small(3, three, 0.5);
    // The buffer gets at least the grow length 8, so three knots leave room for five more. Twelve
    // knots, further down, get exactly twelve.
    EXPECT_EQ(small.physicalLength(), 8);
    EXPECT_EQ(knotsOf(small), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ZuKnotVector(0, three, 0.5).physicalLength(), 0);
    EXPECT_TRUE(ZuKnotVector(3, nullptr, 0.5).isEmpty());
    std::vector<double> twelve(12, 7.0);
    EXPECT_EQ(vectorOf(twelve).physicalLength(), 12);

    ZuKnotVector copy(small);
    // A copy is sized to the knots and not to the source's buffer: 3 places instead of 8, while
    // the grow length is carried over.
    EXPECT_EQ(copy.physicalLength(), 3);
    EXPECT_EQ(copy.growLength(), 8);
    EXPECT_EQ(copy.tolerance(), 0.5);
    EXPECT_EQ(knotsOf(copy), knotsOf(small));

    WyArray<double> values(10, 3);
    values.append(4);
    values.append(5);
    ZuKnotVector fromArray(values, 0.125);
    EXPECT_EQ(knotsOf(fromArray), (std::vector<double>{4, 5}));
    EXPECT_EQ(fromArray.tolerance(), 0.125);
    EXPECT_EQ(fromArray.growLength(), 8);

    ZuKnotVector target(1e-3);
    target = small;
    EXPECT_EQ(knotsOf(target), knotsOf(small));
    EXPECT_EQ(target.tolerance(), 0.5);
    target = values;
    // A plain array has no tolerance to pass on, so the 0.5 from the earlier assignment stays.
    EXPECT_EQ(knotsOf(target), (std::vector<double>{4, 5}));
    EXPECT_EQ(target.tolerance(), 0.5);
    target = target;
    EXPECT_EQ(target.length(), 2);

    target.set(3, three, 0.75);
    EXPECT_EQ(knotsOf(target), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(target.tolerance(), 0.75);
    // A negative count is taken as 0: the knots go, and the new tolerance is still accepted. A
    // null source, below, changes neither.
    target.set(-2, three, 0.5);
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(target.tolerance(), 0.5);
    target.set(3, three, 0.5).set(2, nullptr, 9.0); // nothing to copy from: unchanged
    EXPECT_EQ(target.length(), 3);
    EXPECT_EQ(target.tolerance(), 0.5);

    // Cutting the logical length keeps the first two knots and doesn't give back the buffer of 20.
    target.setTolerance(2.0).setGrowLength(3).setPhysicalLength(20).setLogicalLength(2);
    EXPECT_EQ(target.tolerance(), 2.0);
    EXPECT_EQ(target.growLength(), 3);
    EXPECT_EQ(target.physicalLength(), 20);
    EXPECT_EQ(knotsOf(target), (std::vector<double>{1, 2}));
}

TEST(ZuKnotVectorTest, SetFromItsOwnBuffer) {
    ZuKnotVector k = cubic();
    // The source starts four places into the buffer being written and both ranges share places 4
    // and 5, so the copy must cope with overlap.
    k.set(6, k.asArrayPtr() + 4, 1e-9); // overlapping ranges
    EXPECT_EQ(knotsOf(k), (std::vector<double>{1, 2, 3, 3, 3, 3}));
    k.set(6, k.asArrayPtr(), 1e-6);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{1, 2, 3, 3, 3, 3}));
    EXPECT_EQ(k.tolerance(), 1e-6);

    // More knots than the buffer holds from that point: refused, nothing read past its end.
    ZuKnotVector full = vectorOf({1, 2, 3, 4, 5, 6, 7, 8});
    // The buffer has 8 places, so nine knots from index 1 would end two places past it. The call
    // is refused as a whole, including its tolerance.
    full.set(9, full.asArrayPtr() + 1, 1.0);
    EXPECT_EQ(knotsOf(full), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(full.tolerance(), 1e-9);
}

TEST(ZuKnotVectorTest, Editing) {
    ZuKnotVector k = vectorOf({0, 1, 2});
    k.insertAt(1, 0.5, 3);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 0.5, 0.5, 0.5, 1, 2}));
    k.insertAt(0, 9, 0).insertAt(0, 9, -2);
    EXPECT_EQ(k.length(), 6);
    // Both ends of the run are included. After removeAt(1) the knots are 0, 0.5, 0.5, 1, 2, and
    // removing 1 to 2 takes out the remaining copies of 0.5.
    k.removeAt(1).removeSubVector(1, 2);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 1, 2}));
    // Appending a single knot returns the index it was stored at.
    EXPECT_EQ(k.append(3), 3);

    struct Insert {
        std::vector<double> knots;
        double x;
        std::vector<double> after;
    };
    // The knot goes to its place in ascending order, before the first knot or after the last if it
    // lies outside. Vectors with no knot or one have no span to search, so they get rows of their
    // own.
    const Insert inserts[] = {
        {{0, 1, 2}, 1.5, {0, 1, 1.5, 2}},
        {{0, 1, 2}, 1, {0, 1, 1, 2}},
        {{0, 0, 1, 1}, 0.25, {0, 0, 0.25, 1, 1}},
        {{0, 1, 2}, -1, {-1, 0, 1, 2}},
        {{0, 1, 2}, 5, {0, 1, 2, 5}},
        {{0, 1, 2}, 2, {0, 1, 2, 2}},
        {{}, 4, {4}},
        {{3}, 1, {1, 3}},
        {{3}, 4, {3, 4}},
    };
    for (const Insert& c : inserts) {
        ZuKnotVector v = vectorOf(c.knots);
        v.insert(c.x);
        EXPECT_EQ(knotsOf(v), c.after) << c.x;
    }
}

TEST(ZuKnotVectorTest, FailedAllocationsLeaveTheVectorsAsTheyWere) {
    zutest::CountingHooks hooks;
    ZuKnotVector head = vectorOf({0, 0, 1, 1}), tail = vectorOf({0, 0, 2, 2, 2, 2, 2});
    // Trimming the buffer to the four knots forces the append to ask for memory, so the refusal
    // hits it. Ratio 1 rescales both vectors, which therefore must not begin before the larger
    // buffer is there.
    head.setPhysicalLength(4);
    hooks.failAt(1);
    head.append(tail, 1);
    EXPECT_EQ(knotsOf(head), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(knotsOf(tail), (std::vector<double>{0, 0, 2, 2, 2, 2, 2}));

    head.setPhysicalLength(6);
    hooks.failAt(1);
    head.insertAt(2, 0.5, 8); // two copies fit, the third needs a larger buffer
    EXPECT_EQ(knotsOf(head), (std::vector<double>{0, 0, 1, 1}));

    ZuKnotVector a = cubic(), b(0.25);
    hooks.failAt(1);
    b = a;
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.tolerance(), 0.25);

    ZuKnotVector small = vectorOf({5, 6});
    small.setPhysicalLength(2);
    const double ten[10] = {};
    hooks.failAt(1);
    small.set(10, ten, 3.0);
    EXPECT_EQ(knotsOf(small), (std::vector<double>{5, 6}));
    EXPECT_EQ(small.tolerance(), 1e-9);

    const ZuKnotVector k = cubic();
    ZuKnotVector h = vectorOf({7}), t;
    h.setPhysicalLength(1);
    // The head's request succeeds and the tail's is refused. The head still has its old 7
    // afterwards, so both buffers must be obtained before either half is written.
    hooks.failAt(2); // the head grows, the tail cannot
    EXPECT_EQ(k.split(1.5, &h, 4, &t, 4), -1);
    EXPECT_EQ(knotsOf(h), (std::vector<double>{7}));
    EXPECT_TRUE(t.isEmpty());
}

TEST(ZuKnotVectorTest, EveryAllocationFailureIsSurvived) {
    long runs = zutest::forEachAllocationFailure([] {
        const ZuKnotVector k = cubic();
        // Building the test vector can fail as well; it is then empty, and the expected numbers
        // below would not apply.
        if (k.isEmpty())
            return;
        ZuKnotVector copy(k);
        EXPECT_TRUE(copy.isEmpty() || copy.isEqualTo(k));
        ZuKnotVector plus(1, k);
        EXPECT_TRUE(plus.isEmpty() || plus.length() == 14);
        ZuKnotVector head, tail;
        int span = k.split(1.5, &head, 4, &tail, 4);
        if (span >= 0) {
            EXPECT_EQ(head.length(), 9);
            EXPECT_EQ(tail.length(), 9);
        } else {
            EXPECT_EQ(span, -1);
        }
        ZuKnotVector joined = vectorOf({0, 0, 1, 1});
        ZuKnotVector more = vectorOf({0, 0, 2, 2});
        const int before = joined.length();
        joined.append(more, 1);
        // If either vector could not be built, nothing is joined and the length stays at before,
        // which may be 0. Otherwise four more knots go in and the shared one is dropped.
        EXPECT_TRUE(joined.length() == before || joined.length() == before + 3);
        WyArray<double> distinct;
        int n = k.getDistinctKnots(distinct);
        EXPECT_TRUE(n == 4 || (n == -1 && distinct.length() == 0));
        ZuKnotVector edited = k;
        // The copy may have come out empty, and index 5 would then lie outside its knots, which a
        // debug build stops with an assertion.
        if (!edited.isEmpty()) {
            edited.insertAt(5, 1.5, 20);
            EXPECT_TRUE(edited.length() == 30 || knotsOf(edited) == knotsOf(k));
        }
    });
    EXPECT_GT(runs, 8);
}

// Many copies of a knot go in with one growth of the buffer (a million copies once took
// minutes, one growth per copy), at the front, inside and at the end.
TEST(ZuKnotVectorTest, InsertingManyCopiesTakesOneGrowth) {
    const struct {
        int index, multiplicity;
        std::vector<double> head, tail; // the knots before and after the copies
    } cases[] = {
        {0, 1000000, {}, {0, 1, 2}},
        {1, 1000000, {0}, {1, 2}},
        {3, 1000000, {0, 1, 2}, {}},
        {2, 5, {0, 1}, {2}},
    };
    for (const auto& c : cases) {
        ZuKnotVector k = vectorOf({0, 1, 2});
        // The hooks start after the vector is built, so they count only what the insertion asks
        // for.
        zutest::CountingHooks hooks;
        k.insertAt(c.index, 0.5, c.multiplicity);
        EXPECT_LE(hooks.allocations(), 1) << c.multiplicity;
        // A wrong length has to end the test here, because the loops below index the buffer up to
        // that length.
        ASSERT_EQ(k.length(), 3 + c.multiplicity);
        const double* v = k.asArrayPtr();
        for (int i = 0; i < static_cast<int>(c.head.size()); ++i)
            EXPECT_EQ(v[i], c.head[i]);
        // Copies are tallied and compared once, so a failure among a million of them gives a
        // single message.
        int copies = 0;
        for (int i = 0; i < c.multiplicity; ++i)
            copies += v[c.index + i] == 0.5 ? 1 : 0;
        EXPECT_EQ(copies, c.multiplicity);
        for (int i = 0; i < static_cast<int>(c.tail.size()); ++i)
            EXPECT_EQ(v[c.index + c.multiplicity + i], c.tail[i]);
    }
    // A refused growth leaves the vector as it was; a multiplicity that would pass the largest
    // length is refused before anything is asked.
    ZuKnotVector k = vectorOf({0, 1, 2});
    {
        zutest::CountingHooks hooks;
        hooks.failAt(1);
        k.insertAt(1, 0.5, 1000);
        EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 1, 2}));
        // Three knots plus INT_MAX - 2 copies would be one more than an int can hold. The sum must
        // be checked without computing it as an int.
        k.insertAt(1, 0.5, INT_MAX - 2);
        EXPECT_EQ(hooks.allocations(), 0);
        EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 1, 2}));
    }
    // The empty runs, before any knot and after the last, remove nothing.
    k.removeSubVector(0, -1).removeSubVector(3, 2);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 1, 2}));
}

#ifndef NDEBUG
// In a debug build an index outside the knots is stopped by an assertion; what a release build
// does with the same calls (nothing) is tested by the release program of the knot vector.
TEST(ZuKnotVectorDeathTest, IndicesOutsideTheKnotsAssertInDebugBuilds) {
    ZuKnotVector k = vectorOf({0, 0, 1, 2, 2});
    // A death test runs its statement in a child process and matches the text against what the
    // child prints to its error stream. The parent's vector is therefore untouched, as the last
    // check confirms.
    EXPECT_DEATH(k.insertAt(-5, 7.0, 1), "knot index");
    EXPECT_DEATH(k.insertAt(99, 7.0, 1), "knot index");
    EXPECT_DEATH(k.removeAt(-1), "knot index");
    EXPECT_DEATH(k.removeAt(1000), "knot index");
    EXPECT_DEATH(k.removeAt(5), "knot index");
    EXPECT_DEATH(k.removeSubVector(-2, 2), "knot index");
    EXPECT_DEATH(k.removeSubVector(1, 50), "knot index");
    // The last index is two below the first, so this is no empty run like (3, 2), and it is
    // rejected.
    EXPECT_DEATH(k.removeSubVector(3, 1), "knot index");
    EXPECT_EQ(knotsOf(k), (std::vector<double>{0, 0, 1, 2, 2}));
}
#endif
