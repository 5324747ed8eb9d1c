/*
 * Checks NmMatrix against small matrices whose results can be worked out by hand, from
 * construction and resizing to products and refused allocations. Most tests change one matrix step
 * by step, so a later expectation depends on the calls before it. Where memory use matters, a
 * CountingHooks object counts the allocations or makes them fail. It is created after the matrices
 * that must already hold their arrays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NmMatrix.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRows;

TEST(NmMatrixTest, ConstructionAndLayout) {
    NmMatrix m(2, 3);
    EXPECT_EQ(m.rowDim(), 2);
    EXPECT_EQ(m.colDim(), 3);
    m(1, 2) = 7;
    EXPECT_EQ((&m(0, 0))[5], 7.0); // row-major: (1, 2) is element 5
    NmMatrix d(3, 2.0);
    EXPECT_EQ(d(1, 1), 2.0);
    EXPECT_EQ(d(0, 1), 0.0);
    const double v[] = {1, 2, 3};
    NmMatrix dv{NmVector(3, v)};
    EXPECT_EQ(dv(2, 2), 3.0);
    EXPECT_EQ(dv(2, 1), 0.0);
    int r, c;
    m.dim(r, c);
    EXPECT_EQ(r * 10 + c, 23);
    NmMatrix copy(m);
    copy(1, 2) = 1;
    EXPECT_EQ(m(1, 2), 7.0);
}

TEST(NmMatrixTest, ResetReusesOrReplacesTheArray) {
    zutest::CountingHooks hooks;
    NmMatrix m(2, 3);
    m(0, 0) = 4;
    // Read after m is built, so the differences below count only what reset allocates: nothing for
    // the same size, one array for 3 x 3.
    long before = hooks.allocations();
    m.reset(2, 3);
    EXPECT_EQ(hooks.allocations(), before);
    EXPECT_EQ(m(0, 0), 0.0);
    m.reset(3, 3);
    EXPECT_EQ(hooks.allocations(), before + 1);
    EXPECT_EQ(m.rowDim(), 3);
    // Keeps the 3 x 3 size and writes a rotation in the plane of axes 0 and 2, with 0.6 on the
    // diagonal, -0.8 at (0, 2) and 0.8 at (2, 0).
    m.reset(0, 2, 0.6, 0.8);
    const double expect[3][3] = {{0.6, 0, -0.8}, {0, 1, 0}, {0.8, 0, 0.6}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m(i, j), expect[i][j]);
    // Clears the other entries too: (0, 2) held -0.8 from the rotation.
    m.setDiagonal(5);
    EXPECT_EQ(m(2, 2), 5.0);
    EXPECT_EQ(m(0, 2), 0.0);
}

TEST(NmMatrixTest, RowsColumnsDiagonal) {
    NmMatrix m = fromRows(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(m.row(1)[2], 6.0);
    EXPECT_EQ(m.column(2)[0], 3.0);
    EXPECT_EQ(m.diagonal()[2], 9.0);
    NmMatrix before(m);
    // Indices out of range and a vector shorter than the column are ignored, leaving every entry
    // as it was.
    m.setRow(5, NmVector(3, 1.0));
    m.setRow(-1, NmVector(3, 1.0));
    m.setColumn(0, NmVector(2, 1.0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m(i, j), before(i, j));
    m.setRow(0, NmVector(3, -1.0));
    // Row 0 and column 2 share (0, 2), so the later call decides it: 9, not -1.
    m.setColumn(2, NmVector(3, 9.0));
    EXPECT_EQ(m(0, 1), -1.0);
    EXPECT_EQ(m(0, 2), 9.0);
    // Assigning a number fills every entry, whereas the constructor taking a size and a number
    // fills only the diagonal.
    m = 2.0;
    EXPECT_EQ(m(1, 0), 2.0);
    const double v[] = {1, 2, 3};
    m = NmVector(3, v);
    EXPECT_EQ(m(1, 1), 2.0);
    EXPECT_EQ(m(1, 0), 0.0);
    m = NmVector(1, 4.0); // a short vector fills only what it has
    EXPECT_EQ(m(0, 0), 4.0);
    EXPECT_EQ(m(2, 2), 0.0);
}

TEST(NmMatrixTest, Transposition) {
    NmMatrix a = fromRows(2, 3, {1, 2, 3, 4, 5, 6});
    NmMatrix t = transpose(a);
    EXPECT_EQ(t.rowDim(), 3);
    EXPECT_EQ(t(2, 1), 6.0);
    a.transpose();
    EXPECT_EQ(a.rowDim(), 3);
    EXPECT_EQ(a.colDim(), 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(a(i, j), t(i, j));
    NmMatrix s = fromRows(2, 2, {1, 2, 3, 4});
    zutest::CountingHooks hooks;
    s.transpose();
    EXPECT_EQ(hooks.allocations(), 0);
    EXPECT_EQ(s(0, 1), 3.0);
}

TEST(NmMatrixTest, Products) {
    NmMatrix a = fromRows(2, 3, {1, 2, 3, 4, 5, 6});
    NmMatrix b = fromRows(3, 4, {1, 0, 2, -1, 3, 1, 0, 2, -2, 4, 1, 1});
    NmMatrix p = a * b;
    ASSERT_EQ(p.rowDim(), 2);
    ASSERT_EQ(p.colDim(), 4);
    const double expect[2][4] = {{1 + 6 - 6, 0 + 2 + 12, 2 + 0 + 3, -1 + 4 + 3},
                                 {4 + 15 - 12, 0 + 5 + 24, 8 + 0 + 6, -4 + 10 + 6}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(p(i, j), expect[i][j]);
    const double x[] = {1, -1, 2};
    NmVector ax = a * NmVector(3, x);
    EXPECT_EQ(ax[0], 1 - 2 + 6.0);
    EXPECT_EQ(ax[1], 4 - 5 + 12.0);
    const double y[] = {2, -1};
    // Multiplies by the transpose without forming it in the test: entry 0 is 1 * 2 + 4 * -1 = -2.
    NmVector aty = a.transposeTimes(NmVector(2, y));
    EXPECT_EQ(aty[0], 2 - 4.0);
    EXPECT_EQ(aty[2], 6 - 6.0);

    NmMatrix sq = fromRows(2, 2, {1, 2, 3, 4});
    sq *= sq; // the right factor is the matrix itself
    EXPECT_EQ(sq(0, 0), 7.0);
    // 1 * 2 + 2 * 4 = 10; had the new 7 at (0, 0) already replaced the 1, this would be 22.
    EXPECT_EQ(sq(0, 1), 10.0);
    EXPECT_EQ(sq(1, 0), 15.0);
    EXPECT_EQ(sq(1, 1), 22.0);

    NmMatrix s = fromRows(2, 2, {1, 2, 3, 4}) + fromRows(2, 2, {1, 1, 1, 1});
    EXPECT_EQ(s(1, 1), 5.0);
    s -= fromRows(2, 2, {1, 1, 1, 1});
    s *= 2;
    s /= 4;
    EXPECT_EQ(s(1, 0), 1.5);
    NmMatrix diff = s - s;
    EXPECT_EQ(diff(0, 1), 0.0);
}

TEST(NmMatrixTest, SelfAssignmentAndRefusedAllocation) {
    NmMatrix m = fromRows(2, 2, {1, 2, 3, 4});
    NmMatrix& alias = m;
    m = alias;
    EXPECT_EQ(m(1, 0), 3.0);
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    NmMatrix big(5, 5);
    EXPECT_EQ(big.rowDim() * big.colDim(), 0);
    m.reset(3, 3); // refused: keeps its array and values
    EXPECT_EQ(m.rowDim(), 2);
    EXPECT_EQ(m(1, 1), 4.0);
    NmMatrix product = m * m;
    EXPECT_EQ(product.rowDim() * product.colDim(), 0);
    m *= m;
    // The refused product leaves m unchanged; a completed one would give 7 here.
    EXPECT_EQ(m(0, 0), 1.0);
    NmMatrix huge(1 << 20, 1 << 20); // the entry count would overflow an int
    // The factor 1.0 makes this a double product, since 2^20 * 2^20 = 2^40 does not fit an int.
    EXPECT_EQ(huge.rowDim() * 1.0 * huge.colDim(), 0.0);
}
