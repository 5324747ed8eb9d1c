#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "NmMatrix.h"
#include "NmVector.h"
#include "numeric/NmPointList.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::vec;

namespace {

// The chain from node 0, as a list of indices (stops after count + 1 steps on a broken chain).
std::vector<int> chain(const NmPointList& list) {
    std::vector<int> order;
    if (list.count == 0)
        return order;
    for (int node = 0; node >= 0 && static_cast<int>(order.size()) <= list.count;
         node = list.next[node])
        order.push_back(node);
    return order;
}

// Fills the list with n nodes whose first coordinate is the node's index.
void fill(NmPointList& list, int n) {
    for (int i = 0; i < n; ++i) {
        NmVector v(list.dim, 0.5);
        v[0] = i;
        ASSERT_EQ(list.insert(v), 1);
    }
}

} // namespace

TEST(NmPointListTest, ConstructionAndStoragelessStart) {
    NmPointList list(3);
    EXPECT_EQ(list.dim, 3);
    EXPECT_EQ(list.capacity, 256);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.last, -1);
    EXPECT_EQ(list.current, -1);
    for (int i = 0; i < 256 * 3; ++i)
        ASSERT_EQ(list.coords[i], 0.0);

    // A list without storage takes it, and the dimension of the vector, on its first insert.
    NmPointList lazy;
    EXPECT_EQ(lazy.capacity, 0);
    EXPECT_EQ(lazy.next, nullptr);
    EXPECT_EQ(lazy.insert(vec({1, 2, 3, 4})), 1);
    EXPECT_EQ(lazy.capacity, 256);
    EXPECT_EQ(lazy.dim, 4);
    EXPECT_EQ(lazy.coords[3], 4.0);
    EXPECT_EQ(lazy.next[0], -1);
}

TEST(NmPointListTest, ConsecutiveInsertsAndInsertionAfterCurrent) {
    NmPointList list(2);
    fill(list, 9);
    EXPECT_EQ(chain(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list.last, 8);
    EXPECT_EQ(list.current, 8);
    EXPECT_EQ(list.middle(0, 8), 4);

    list.current = 0;
    ASSERT_EQ(list.insert(vec({9, 0})), 1);
    EXPECT_EQ(chain(list), (std::vector<int>{0, 9, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list.last, 8);
    EXPECT_EQ(list.current, 9);
    EXPECT_EQ(list.coords[9 * 2], 9.0);

    // A second insert goes between the new node and its successor.
    ASSERT_EQ(list.insert(vec({10, 0})), 1);
    EXPECT_EQ(chain(list), (std::vector<int>{0, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8}));

    list.current = 8;
    ASSERT_EQ(list.insert(vec({11, 0})), 1);
    EXPECT_EQ(list.last, 11);
    EXPECT_EQ(list.next[11], -1);
}

TEST(NmPointListTest, MiddleAlongTheChain) {
    NmPointList list(1);
    fill(list, 9);
    struct Case {
        int first, last, expect;
    } cases[] = {
        {0, 8, 4}, {0, 1, 0}, {3, 3, 3}, {0, 2, 1}, {2, 5, 3}, {1, 8, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.middle(c.first, c.last), c.expect) << c.first << ".." << c.last;
    // Chain order, not index order: 0 -> 9 -> 10 -> 1 ... -> 8 has 11 nodes; the sixth is 3.
    list.current = 0;
    fill(list, 0);
    ASSERT_EQ(list.insert(vec({9})), 1);
    ASSERT_EQ(list.insert(vec({10})), 1);
    EXPECT_EQ(list.middle(0, 8), 3);
    EXPECT_EQ(list.middle(0, 1), 9);
    // Bad runs: unknown nodes, or last not reachable from first.
    EXPECT_EQ(list.middle(-1, 3), -1);
    EXPECT_EQ(list.middle(0, 11), -1);
    EXPECT_EQ(list.middle(5, 2), -1);
    // A corrupted cycle ends the walk.
    list.next[3] = 1;
    EXPECT_EQ(list.middle(1, 5), -1);
}

TEST(NmPointListTest, GrowthKeepsEveryNodeAndLink) {
    NmPointList list(3);
    fill(list, 256);
    EXPECT_EQ(list.capacity, 256);
    list.current = 100;
    NmVector extra(3, 7.0);
    ASSERT_EQ(list.insert(extra), 1);
    EXPECT_EQ(list.capacity, 512);
    EXPECT_EQ(list.count, 257);
    std::vector<int> expect;
    for (int i = 0; i <= 100; ++i)
        expect.push_back(i);
    expect.push_back(256);
    for (int i = 101; i < 256; ++i)
        expect.push_back(i);
    EXPECT_EQ(chain(list), expect);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(list.coords[i * 3], i);
        ASSERT_EQ(list.coords[i * 3 + 2], 0.5);
    }
    EXPECT_EQ(list.coords[256 * 3 + 1], 7.0);
    // The new room is zero-filled.
    for (int i = 257 * 3; i < 512 * 3; ++i)
        ASSERT_EQ(list.coords[i], 0.0);
}

TEST(NmPointListTest, GrowthDoublesTheRoomSoThatManyInsertsCopyLittle) {
    // 256 * 2^k nodes take k growths, each one block for the links and one for the coordinates;
    // a growth by a fixed step would take 2^k - 1 of them, copying everything each time.
    zutest::CountingHooks hooks;
    NmPointList list(2);
    const long start = hooks.allocations();
    const struct {
        int count, capacity;
    } steps[] = {{256, 256}, {257, 512}, {513, 1024}, {1025, 2048}, {4097, 8192}, {65536, 65536}};
    int inserted = 0;
    for (const auto& step : steps) {
        for (; inserted < step.count; ++inserted) {
            // Every seventh node goes in after the head, the others at the end.
            list.current = inserted % 7 == 6 ? 0 : list.last;
            NmVector v(2, 0.5);
            v[0] = inserted;
            ASSERT_EQ(list.insert(v), 1);
        }
        EXPECT_EQ(list.capacity, step.capacity) << step.count;
    }
    EXPECT_EQ(hooks.allocations() - start, 2 * 8);
    // The chain: the head, then the nodes put after it (newest first), then the others in order.
    std::vector<int> expect{0};
    for (int i = inserted - 1; i > 0; --i)
        if (i % 7 == 6)
            expect.push_back(i);
    for (int i = 1; i < inserted; ++i)
        if (i % 7 != 6)
            expect.push_back(i);
    EXPECT_EQ(chain(list), expect);
    for (int i = 0; i < inserted; ++i) {
        ASSERT_EQ(list.coords[2 * i], i);
        ASSERT_EQ(list.coords[2 * i + 1], 0.5);
    }
}

TEST(NmPointListTest, RefusedGrowthKeepsTheList) {
    zutest::CountingHooks hooks;
    NmPointList list(2);
    fill(list, 256);
    int* oldNext = list.next;
    double* oldCoords = list.coords;
    for (int refused = 1; refused <= 2; ++refused) {
        hooks.failAt(refused);
        EXPECT_EQ(list.insert(vec({-1, -1})), 0);
        EXPECT_EQ(list.count, 256);
        EXPECT_EQ(list.capacity, 256);
        EXPECT_EQ(list.next, oldNext);
        EXPECT_EQ(list.coords, oldCoords);
        EXPECT_EQ(list.last, 255);
        EXPECT_EQ(list.current, 255);
    }
    hooks.failAt(0);
    EXPECT_EQ(list.insert(vec({-1, -1})), 1);
    EXPECT_EQ(list.count, 257);
    EXPECT_EQ(list.coords[255 * 2], 255.0);

    // A list whose first storage was refused stays empty and usable.
    hooks.failAt(1);
    NmPointList starved(4);
    EXPECT_EQ(starved.capacity, 0);
    EXPECT_EQ(starved.next, nullptr);
    hooks.failAt(1);
    EXPECT_EQ(starved.insert(vec({1, 2, 3, 4})), 0);
    EXPECT_EQ(starved.count, 0);
    EXPECT_EQ(starved.insert(vec({1, 2, 3, 4})), 1);
    EXPECT_EQ(starved.count, 1);
}

TEST(NmPointListTest, EveryRefusedAllocationLeavesNoBlockAndNoCrash) {
    long runs = zutest::forEachAllocationFailure([] {
        NmPointList list;
        for (int i = 0; i < 600; ++i)
            list.insert(NmVector(3, static_cast<double>(i)));
        NmMatrix m(2, 3);
        if (m.rowDim() == 2) {
            m(0, 0) = m(1, 1) = 1;
            list.transformBy(m);
        }
        list.reset(5);
        list.reset(5);
    });
    EXPECT_GE(runs, 6);
}

TEST(NmPointListTest, BadInsertionsAreRefused) {
    NmPointList list(3);
    EXPECT_EQ(list.insert(vec({1, 2})), 0); // too short
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.insert(vec({1, 2, 3, 4})), 1); // longer: the first dim coordinates
    EXPECT_EQ(list.coords[2], 3.0);
    list.current = 5; // not a node in use
    EXPECT_EQ(list.insert(vec({1, 2, 3})), 0);
    list.current = -1;
    EXPECT_EQ(list.insert(vec({1, 2, 3})), 0);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.next[0], -1);
    // NaN coordinates are stored as given; the list attaches no meaning to them.
    list.current = 0;
    EXPECT_EQ(list.insert(vec({NAN, 0, 0})), 1);
    EXPECT_TRUE(std::isnan(list.coords[3]));
}

TEST(NmPointListTest, ResetEmptiesAndChangesTheDimension) {
    NmPointList list(2);
    fill(list, 300);
    ASSERT_EQ(list.capacity, 512);
    EXPECT_EQ(list.reset(2), 1);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.last, -1);
    EXPECT_EQ(list.current, -1);
    EXPECT_EQ(list.capacity, 512); // same dimension: the arrays stay, zero-filled
    for (int i = 0; i < 512 * 2; ++i)
        ASSERT_EQ(list.coords[i], 0.0);
    EXPECT_EQ(list.reset(5), 1);
    EXPECT_EQ(list.dim, 5);
    EXPECT_EQ(list.capacity, 256);
    EXPECT_EQ(list.insert(vec({1, 2, 3, 4, 5})), 1);
    EXPECT_EQ(list.coords[4], 5.0);
    EXPECT_EQ(list.reset(-1), 0);
    EXPECT_EQ(list.dim, 5);
    EXPECT_EQ(list.count, 1);

    zutest::CountingHooks hooks;
    hooks.failAt(1);
    EXPECT_EQ(list.reset(3), 0);
    EXPECT_EQ(list.dim, 5);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.coords[4], 5.0);
}

TEST(NmPointListTest, TransformAndTranslate) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 10);
    NmPointList list(4);
    std::vector<std::vector<double>> pts;
    for (int i = 0; i < 20; ++i) {
        NmVector v(4);
        std::vector<double> p(4);
        for (int j = 0; j < 4; ++j)
            p[j] = v[j] = u(rng);
        pts.push_back(p);
        list.insert(v);
        if (i == 10)
            list.current = 3;
    }
    const std::vector<int> links = chain(list);
    const int last = list.last, current = list.current;

    // Same dimension, in place: every node is M x of its old value.
    NmMatrix rot(4);
    rot.reset(0, 2, 0.6, 0.8);
    rot(3, 3) = 2.0;
    rot(3, 1) = 1.0;
    ASSERT_EQ(list.transformBy(rot), 1);
    for (int i = 0; i < 20; ++i) {
        const double* x = list.coords + i * 4;
        EXPECT_NEAR(x[0], 0.6 * pts[i][0] - 0.8 * pts[i][2], 1e-12);
        EXPECT_NEAR(x[2], 0.8 * pts[i][0] + 0.6 * pts[i][2], 1e-12);
        EXPECT_NEAR(x[3], pts[i][1] + 2.0 * pts[i][3], 1e-12);
        pts[i] = {x[0], x[1], x[2], x[3]};
    }

    // Fewer rows: dimension 2, links, last, current and count kept.
    NmMatrix proj(2, 4);
    proj(0, 0) = 1;
    proj(0, 3) = -1;
    proj(1, 2) = 3;
    ASSERT_EQ(list.transformBy(proj), 1);
    EXPECT_EQ(list.dim, 2);
    EXPECT_EQ(list.count, 20);
    EXPECT_EQ(list.last, last);
    EXPECT_EQ(list.current, current);
    EXPECT_EQ(chain(list), links);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(list.coords[2 * i], pts[i][0] - pts[i][3], 1e-12);
        EXPECT_NEAR(list.coords[2 * i + 1], 3 * pts[i][2], 1e-12);
    }
    EXPECT_EQ(list.transformBy(proj), 0); // columns no longer match
    EXPECT_EQ(list.dim, 2);

    ASSERT_EQ(list.translateBy(vec({1, -2})), 1);
    EXPECT_NEAR(list.coords[0], pts[0][0] - pts[0][3] + 1, 1e-12);
    EXPECT_NEAR(list.coords[1], 3 * pts[0][2] - 2, 1e-12);
    EXPECT_EQ(list.coords[2 * 20], 0.0); // room not in use stays untouched
    EXPECT_EQ(list.translateBy(vec({1})), 0);

    // A refused array keeps the old coordinates and dimension.
    zutest::CountingHooks hooks;
    NmMatrix lift(3, 2);
    lift(0, 0) = lift(1, 1) = lift(2, 0) = 1;
    hooks.failAt(1);
    const double before = list.coords[0];
    EXPECT_EQ(list.transformBy(lift), 0);
    EXPECT_EQ(list.dim, 2);
    EXPECT_EQ(list.coords[0], before);
    EXPECT_EQ(list.transformBy(lift), 1);
    EXPECT_EQ(list.dim, 3);
    EXPECT_EQ(list.coords[2], before);
}

TEST(NmPointListTest, RandomRefinementKeepsOneChainThroughEveryNode) {
    // Insertions at random cursors, as the sampler refines runs: the chain must visit every
    // node exactly once, from node 0 to last.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        NmPointList list(1);
        std::vector<int> model; // chain order held aside
        const int n = 1 + static_cast<int>(rng() % 700);
        for (int i = 0; i < n; ++i) {
            int pos = model.empty() ? -1 : static_cast<int>(rng() % model.size());
            if (pos >= 0)
                list.current = model[pos];
            ASSERT_EQ(list.insert(NmVector(1, static_cast<double>(i))), 1);
            model.insert(model.begin() + (pos + 1), i);
        }
        EXPECT_EQ(chain(list), model);
        EXPECT_EQ(list.last, model.back());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(list.coords[i], i);
        const int a = static_cast<int>(rng() % n);
        const int b = a + static_cast<int>(rng() % (n - a));
        EXPECT_EQ(list.middle(model[a], model[b]), model[a + (b - a + 2) / 2 - 1]);
    }
}
