/*
 * Checks the objects that bind a plain callback to an untyped handle and a search interval, or a
 * box in several variables. The handle is passed back to the callback on every evaluation, and the
 * one-variable tests point it at a record with counters, which shows which callbacks ran. The
 * tests cover construction, chained setters, copying, the virtual choice of root finder, and heap
 * instances whose memory goes through the counting hooks. Objects keep only the address of the
 * handle, so the record must outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NmFunc.h"
#include "NmFuncN.h"
#include "NmVector.h"
#include "numeric/NmFuncC1.h"
#include "numeric/NmFuncNC1.h"
#include "support/CountingHooks.h"

namespace {

// The handle record of the callbacks below: an offset, and how often each callback ran.
struct Line {
    // Also the root of the line, since the value is t minus this offset.
    double offset;
    int values;
    int slopes;
};

double lineValue(void* h, double t) {
    Line& l = *static_cast<Line*>(h);
    ++l.values;
    return t - l.offset;
}

double lineSlope(void* h, double) {
    // The slope is 1 everywhere, so the point is ignored and only the call is counted.
    ++static_cast<Line*>(h)->slopes;
    return 1.0;
}

double otherValue(void*, double t) {
    // Needs no handle, and gives 6 at t = 3 where the line with offset 1 gives 2, so the
    // assignment test can tell the two apart.
    return 2.0 * t;
}

double sumValue(void*, const NmVector& x) {
    // Reads two components whatever the dimension, so x must have at least two.
    return x[0] + x[1];
}

NmVector sumGradient(void*, const NmVector& x) {
    return NmVector(x.dim(), 1.0);
}

} // namespace

TEST(NmFuncTest, ConstructionStoresAnOrderedBracket) {
    NmFunc empty;
    // Both start at 7 so that the zeros checked next must have been written by the call.
    double lo = 7, hi = 7;
    empty.bracket(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
    EXPECT_EQ(empty.handle(), nullptr);
    EXPECT_EQ(empty.computer(), nullptr);
    // Without a callback there is no value, and the operations answer failure, not a crash.
    EXPECT_TRUE(std::isnan(empty.compute(1.0)));
    double x = 5.0, result = 0, error = 0, failX = 0;
    EXPECT_EQ(empty.root(x, 0.0, 1.0, 1e-12), 0);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(empty.quadra(0.0, 1.0, result, 1e-10, error, failX), 0);

    Line line{0.25, 0, 0};
    NmFunc two(&line, lineValue);
    two.bracket(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
    EXPECT_EQ(two.handle(), &line);
    EXPECT_EQ(two.computer(), &lineValue);

    // The constructor sorts its ends: 3 and -1 are stored as -1 and 3. The setter, tested below,
    // does not.
    NmFunc reversed(&line, lineValue, 3.0, -1.0);
    reversed.bracket(lo, hi);
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 3.0);
    NmFuncC1 c1(&line, lineValue, lineSlope, 2.0, 1.0);
    c1.bracket(lo, hi);
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 2.0);
    EXPECT_EQ(c1.derivative(), &lineSlope);
}

TEST(NmFuncTest, SettersChainAndKeepTheBracketAsGiven) {
    Line line{1.0, 0, 0}, other{0.0, 0, 0};
    NmFunc f;
    f.setBracket(4.0, 2.0).setHandle(&line).setComputer(lineValue);
    double lo, hi;
    f.bracket(lo, hi);
    EXPECT_EQ(lo, 4.0); // unordered on purpose
    EXPECT_EQ(hi, 2.0);
    EXPECT_EQ(f.compute(3.0), 2.0);
    EXPECT_EQ(f(5.0), 4.0);
    // The named call and the call operator each reach the callback exactly once.
    EXPECT_EQ(line.values, 2);

    NmFunc copy(f);
    copy.bracket(lo, hi);
    EXPECT_EQ(lo, 4.0);
    EXPECT_EQ(copy.handle(), &line);
    NmFunc assigned(&other, otherValue, 0.0, 1.0);
    EXPECT_EQ(&(assigned = f), &assigned);
    EXPECT_EQ(assigned(3.0), 2.0);
    assigned.bracket(lo, hi);
    EXPECT_EQ(hi, 2.0);

    NmFuncC1 c1;
    // Without a derivative the slope is not a number; once one is set it works even though no
    // value callback exists.
    EXPECT_TRUE(std::isnan(c1.slope(0.0)));
    c1.setDerivative(lineSlope).setHandle(&line);
    EXPECT_EQ(c1.slope(0.0), 1.0);
    NmFuncC1 c1Copy(c1);
    EXPECT_EQ(c1Copy.derivative(), &lineSlope);
}

TEST(NmFuncTest, StoredBracketRootDispatchesToTheNewtonForm) {
    Line line{0.3, 0, 0};
    NmFuncC1 c1(&line, lineValue, lineSlope, 0.0, 1.0);
    // The call goes through the base type, so the slope counter can rise only if root is
    // dispatched virtually. The short form takes its interval from the object.
    const NmFunc& base = c1;
    double x = -1;
    ASSERT_EQ(base.root(x, 1e-12), 1);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_GT(line.slopes, 0); // Newton ran

    Line plain{0.3, 0, 0};
    NmFunc f(&plain, lineValue, 0.0, 1.0);
    ASSERT_EQ(f.root(x, 1e-12), 1);
    EXPECT_NEAR(x, 0.3, 1e-12);
}

TEST(NmFuncTest, HeapInstancesUseTheLibraryHooks) {
    Line line{0.0, 0, 0};
    {
        // The hooks must be in place before the first new and outlive the last delete, or the
        // counts would not balance.
        zutest::CountingHooks hooks;
        NmFunc* f = new NmFunc(&line, lineValue, 0.0, 1.0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(hooks.allocations(), 1);
        EXPECT_TRUE(zutest::isTracked(f));
        delete f;
        NmFunc* c1 = new NmFuncC1(&line, lineValue, lineSlope, 0.0, 1.0);
        delete c1; // through the virtual destructor
        NmFunc* many = new NmFunc[3];
        delete[] many;
        EXPECT_EQ(hooks.live(), 0);
        EXPECT_EQ(hooks.frees(), hooks.allocations());
    }
    {
        zutest::CountingHooks hooks;
        hooks.failAt(1);
        // A refused allocation yields a null pointer rather than an exception, and the constructor
        // is not run, so callers must test the pointer.
        NmFunc* f = new NmFunc(&line, lineValue);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(hooks.failures(), 1);
    }
}

TEST(NmFuncTest, ManyVariableObjectsOwnTheirBox) {
    const double lo5[] = {0, 0, 0, 0, 0}, hi5[] = {1, 1, 1, 1, 1};
    NmVector lo(5, lo5), hi(5, hi5);
    // Only the address of this variable matters; the callbacks never read it.
    int marker = 0;
    NmFuncN f(&marker, 5, sumValue, lo, hi);
    EXPECT_EQ(f.dim(), 5);
    EXPECT_EQ(f.handle(), &marker);
    EXPECT_EQ(f.computer(), &sumValue);
    lo[0] = -9; // the box is a copy
    NmVector l, h;
    f.bracket(l, h);
    ASSERT_EQ(l.dim(), 5);
    EXPECT_EQ(l[0], 0.0);
    EXPECT_EQ(h[4], 1.0);
    // Only the first two of the five components are summed, which gives 2 + 2 = 4.
    EXPECT_EQ(f(NmVector(5, 2.0)), 4.0);
    // A point with fewer components than the dimension is not handed to the callback.
    EXPECT_TRUE(std::isnan(f(NmVector(1, 2.0))));

    NmFuncN copy(f), assigned;
    EXPECT_EQ(assigned.dim(), 0);
    // Assignment to an object without dimensions takes over the dimension together with the box.
    assigned = copy;
    EXPECT_EQ(assigned.dim(), 5);
    EXPECT_EQ(&assigned.setBracket(hi, hi), &assigned);
    assigned.bracket(l, h);
    EXPECT_EQ(l[0], 1.0);

    NmFuncNC1 g(&marker, 2, sumValue, NmVector(2, 0.0), NmVector(2, 1.0), sumGradient);
    EXPECT_EQ(g.gradient(), &sumGradient);
    NmFuncNC1 gCopy(g);
    EXPECT_EQ(gCopy.gradient(), &sumGradient);

    // A heap instance with a box too large for the inline store takes three blocks and gives
    // them all back, also when any one of them is refused.
    zutest::forEachAllocationFailure([&] {
        // If the object's own block is refused the pointer is null. If a corner is refused the
        // object exists with an incomplete box and still has to be deleted.
        NmFuncN* heap = new NmFuncN(&marker, 5, sumValue, lo, hi);
        if (heap) {
            NmVector x(5, 0.5), dir(5, 1.0);
            double fx;
            heap->minOnRay(x, dir, fx, 1e-8); // refuses cleanly when a corner is missing
            delete heap;
        }
    });
}
