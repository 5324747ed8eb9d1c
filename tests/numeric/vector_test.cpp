#include <gtest/gtest.h>

#include <cmath>

#include "NmVector.h"
#include "support/CountingHooks.h"

TEST(NmVectorTest, ConstructionAndAccess) {
    NmVector empty;
    EXPECT_EQ(empty.dim(), 0);
    NmVector zeros(3);
    NmVector fives(6, 5.0);
    const double vals[] = {1, 2, 3, 4, 5};
    NmVector fromArray(5, vals);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zeros[i], 0.0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fives[i], 5.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fromArray[i], vals[i]);
    NmVector copy(fromArray);
    copy[0] = 9;
    EXPECT_EQ(fromArray[0], 1.0); // deep copy
    NmVector negative(-3);
    EXPECT_EQ(negative.dim(), 0);
}

TEST(NmVectorTest, ResetKeepsHeapValuesButClearsInlineOnes) {
    NmVector small(3);
    small[1] = 5;
    small.reset(3);
    EXPECT_EQ(small[1], 0.0);
    NmVector large(6);
    large[1] = 5;
    large.reset(6);
    EXPECT_EQ(large[1], 5.0);
    large.reset(7);
    ASSERT_EQ(large.dim(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(large[i], 0.0);
    large.reset(2, 4.0);
    EXPECT_EQ(large.dim(), 2);
    EXPECT_EQ(large[1], 4.0);
    large.reset(8.0);
    EXPECT_EQ(large.dim(), 2);
    EXPECT_EQ(large[0], 8.0);
}

TEST(NmVectorTest, SelfAssignmentAndAliasedResetKeepValues) {
    for (int n : {1, 3, 4, 6}) {
        NmVector v(n);
        for (int i = 0; i < n; ++i)
            v[i] = i + 1.5;
        NmVector& alias = v;
        v = alias;
        ASSERT_EQ(v.dim(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(v[i], i + 1.5);
        // Resetting from the vector's own elements copies them, not zeros.
        v.reset(n, &v[0]);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(v[i], i + 1.5);
    }
}

TEST(NmVectorTest, ResizeKeepsLeadingElements) {
    const double vals[] = {1, 2, 3};
    NmVector v(3, vals);
    v.resize(5);
    ASSERT_EQ(v.dim(), 5);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[2], 3.0);
    zutest::CountingHooks hooks;
    NmVector w(6, 7.0);
    w[1] = 2;
    w.resize(2);
    EXPECT_EQ(hooks.live(), 0); // the heap array went back
    EXPECT_EQ(w[0], 7.0);
    EXPECT_EQ(w[1], 2.0);
    w.resize(0);
    EXPECT_EQ(w.dim(), 0);
}

TEST(NmVectorTest, Arithmetic) {
    const double a[] = {1, 2, 3, 4, 5};
    const double b[] = {5, 4, 3, 2, 1};
    NmVector u(5, a), v(5, b);
    NmVector s = u + v, d = u - v, m = -u, t = u * 2.0, q = u / 2.0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s[i], 6.0);
        EXPECT_EQ(d[i], a[i] - b[i]);
        EXPECT_EQ(m[i], -a[i]);
        EXPECT_EQ(t[i], 2 * a[i]);
        EXPECT_EQ(q[i], a[i] / 2);
    }
    EXPECT_EQ(u * v, 5 + 8 + 9 + 8 + 5.0);
    u += v;
    u -= v;
    u *= 3;
    u /= 3;
    EXPECT_EQ(u == NmVector(5, a), 1);
    NmVector r = NmVector(2, 4.0).coord(std::sqrt);
    EXPECT_EQ(r[0], 2.0);
    r.coordSet([](double x) { return x * 10; });
    EXPECT_EQ(r[1], 20.0);
    EXPECT_EQ(NmVector() * NmVector(), 0.0);
}

TEST(NmVectorTest, Comparisons) {
    const double one_two[] = {1, 2};
    const double near[] = {1 + 5e-13, 2};
    const double far[] = {1 + 2e-12, 2};
    const double two_two[] = {2, 2};
    NmVector a(2, one_two);
    EXPECT_EQ(a == NmVector(2, near), 1);
    EXPECT_EQ(a == NmVector(2, far), 0);
    EXPECT_EQ(a != NmVector(2, far), 1);
    EXPECT_EQ(a < NmVector(2, two_two), 0);
    EXPECT_EQ(a <= NmVector(2, two_two), 1);
    EXPECT_EQ(NmVector(2, two_two) > a, 0);
    EXPECT_EQ(NmVector(2, two_two) >= a, 1);
    EXPECT_EQ(a < 3.0, 1);
    EXPECT_EQ(a > 1.0, 0);
    EXPECT_EQ(a >= 1.0, 1);
    EXPECT_EQ(NmVector(3, 2.0) == 2.0, 1);
    EXPECT_EQ(NmVector(3, 2.0) != 2.0, 0);
    const double withNan[] = {NAN, 1};
    EXPECT_EQ(NmVector(2, withNan) == NmVector(2, withNan), 0);
    NmVector empty;
    EXPECT_EQ(empty == NmVector(), 1);
    EXPECT_EQ(empty != NmVector(), 0);
    EXPECT_EQ(empty < NmVector(), 1);
    EXPECT_EQ(empty >= 5.0, 1);
}

TEST(NmVectorTest, Extremes) {
    const double a[] = {-3, 2};
    const double b[] = {4, -1, 7};
    EXPECT_EQ(NmVector(2, a).vecAbs(), 3.0);
    EXPECT_EQ(NmVector(3, b).vecMin(), -1.0);
    EXPECT_EQ(NmVector(3, b).vecMax(), 7.0);
    EXPECT_EQ(NmVector().vecMax(), 0.0);
}

TEST(NmVectorTest, SmallVectorsNeverAllocate) {
    zutest::CountingHooks hooks;
    for (int n = 0; n <= 4; ++n) {
        NmVector v(n, 1.0);
        NmVector c(v);
        c.reset(n == 0 ? 1 : n - 1);
        c = v;
        c.resize(4);
        NmVector s = v + c;
        (void)s;
    }
    EXPECT_EQ(hooks.allocations(), 0);
    NmVector big(5);
    EXPECT_EQ(hooks.allocations(), 1);
}

TEST(NmVectorTest, RefusedAllocationLeavesAVectorUsable) {
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    NmVector big(10, 1.0);
    EXPECT_EQ(big.dim(), 0);
    NmVector small(3, 2.0);
    small.reset(10); // refused: keeps what it had
    EXPECT_EQ(small.dim(), 3);
    small.reset(3, 2.0);
    small.resize(12);
    EXPECT_EQ(small.dim(), 3);
    EXPECT_EQ(small[2], 2.0);
    NmVector copy(small);
    EXPECT_EQ(copy.dim(), 3);
}

TEST(NmIntVecTest, EntriesAndReset) {
    NmIntVec v(3, -1);
    ASSERT_EQ(v.n, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.entries[i], -1);
    v.reset(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.entries[i], 0);
    v.reset(5);
    EXPECT_EQ(v.n, 5);
    v.reset(0);
    EXPECT_EQ(v.entries, nullptr);
    NmIntVec none(0);
    EXPECT_NE(none.entries, nullptr);
    NmIntVec negative(-4);
    EXPECT_EQ(negative.n, 0);
}
