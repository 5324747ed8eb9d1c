#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuMatrix3d.h"
#include "support/CountingHooks.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

WyArray<ZuPoint3d> points3d(std::initializer_list<ZuPoint3d> list) {
    WyArray<ZuPoint3d> a;
    for (const ZuPoint3d& p : list)
        a.append(p);
    return a;
}

struct Edges {
    ZuPoint3d base;
    ZuVector3d d[3];
};

Edges edgesOf(const ZuImpBoundBlock3d& b) {
    Edges e;
    b.get(e.base, e.d[0], e.d[1], e.d[2]);
    return e;
}

int nonZeroEdges(const Edges& e) {
    int n = 0;
    for (const ZuVector3d& d : e.d)
        n += d.length() > 0.0;
    return n;
}

void expectHoldsAll(const ZuImpBoundBlock3d& b, const WyArray<ZuPoint3d>& pts, double tol) {
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_EQ(b.contains(pts[i], tol), 1) << "point " << i;
}

} // namespace

TEST(ZuPrincipalBlock, RectangleGivesAFlatBlockAlongItsSides) {
    const WyArray<ZuPoint3d> pts = points3d({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    ZuImpBoundBlock3d b;
    b.set(pts, 1e-10);
    EXPECT_EQ(b.isBox(), 0);
    const Edges e = edgesOf(b);
    EXPECT_EQ(nonZeroEdges(e), 2);
    // The kept edges come first; up to sign and order they are (4, 0, 0) and (0, 2, 0).
    double lengths[2] = {e.d[0].length(), e.d[1].length()};
    std::sort(lengths, lengths + 2);
    EXPECT_NEAR(lengths[0], 2.0, 1e-12);
    EXPECT_NEAR(lengths[1], 4.0, 1e-12);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(e.d[k].z, 0.0, 1e-15);
        EXPECT_NEAR(std::fabs(e.d[k].x * e.d[k].y), 0.0, 1e-12);
    }
    EXPECT_EQ(e.d[2].length(), 0.0);
    EXPECT_NEAR(e.base.z, 0.0, 1e-15);
    expectHoldsAll(b, pts, 1e-10);
    EXPECT_EQ(b.contains(ZuPoint3d(2, 1, 0), 1e-10), 1);
    EXPECT_EQ(b.contains(ZuPoint3d(4.1, 1, 0), 1e-10), 0);
    EXPECT_EQ(b.contains(ZuPoint3d(2, 1, 1e-3), 1e-10), 0);

    ZuBoundBlock3d pub = createBoundBlock3d(pts);
    EXPECT_EQ(pub.isBox(), 0);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_EQ(pub.contains(pts[i]), 1);
}

TEST(ZuPrincipalBlock, CollinearAndCoincidentPointsKeepFewerEdges) {
    // Collinear: one edge spanning them, the base at the first end.
    const WyArray<ZuPoint3d> line = points3d({{1, 1, 1}, {3, 3, 3}, {2, 2, 2}, {1.5, 1.5, 1.5}});
    ZuImpBoundBlock3d b(line, 1e-10);
    Edges e = edgesOf(b);
    EXPECT_EQ(nonZeroEdges(e), 1);
    EXPECT_NEAR(e.d[0].length(), 2.0 * std::sqrt(3.0), 1e-12);
    EXPECT_EQ(e.d[1].length(), 0.0);
    EXPECT_EQ(e.d[2].length(), 0.0);
    const ZuPoint3d far = e.base + e.d[0];
    const double toStart =
        std::min(e.base.distanceTo(ZuPoint3d(1, 1, 1)), far.distanceTo({1, 1, 1}));
    EXPECT_NEAR(toStart, 0.0, 1e-12);
    expectHoldsAll(b, line, 1e-10);

    // One point, or identical points: the block at that point with three zero edges.
    for (const WyArray<ZuPoint3d>& same :
         {points3d({{2, -1, 5}}), points3d({{2, -1, 5}, {2, -1, 5}, {2, -1, 5}})}) {
        ZuImpBoundBlock3d p(same, 1e-10);
        e = edgesOf(p);
        EXPECT_EQ(nonZeroEdges(e), 0);
        EXPECT_NEAR(e.base.distanceTo(ZuPoint3d(2, -1, 5)), 0.0, 1e-15);
        expectHoldsAll(p, same, 0.0);
    }

    // Extents within tol are dropped: a slab 1e-11 thick is flat for tol 1e-10.
    const WyArray<ZuPoint3d> slab =
        points3d({{0, 0, 0}, {1, 0, 1e-11}, {0, 1, 0}, {1, 1, 1e-11}, {0.5, 0.5, 0}});
    ZuImpBoundBlock3d thin(slab, 1e-10);
    EXPECT_EQ(nonZeroEdges(edgesOf(thin)), 2);
    expectHoldsAll(thin, slab, 1e-10);
    ZuImpBoundBlock3d thick(slab, 1e-12);
    EXPECT_EQ(nonZeroEdges(edgesOf(thick)), 3);
    expectHoldsAll(thick, slab, 1e-10);
}

TEST(ZuPrincipalBlock, EveryBlockHoldsThePointsItWasBuiltFrom) {
    // Clouds, flat sets in tilted planes, lines and 2D sets, each along the axes that its own
    // decomposition finds.
    std::mt19937 rng(314159);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    for (int trial = 0; trial < 120; ++trial) {
        const int shape = trial % 4;
        const ZuMatrix3d tilt = ZuMatrix3d::rotation(
            u(rng), ZuVector3d(u(rng), u(rng), u(rng) + 20.0), ZuPoint3d(u(rng), u(rng), u(rng)));
        WyArray<ZuPoint3d> pts;
        const int n = 3 + trial % 40;
        for (int i = 0; i < n; ++i) {
            ZuPoint3d p(u(rng), shape == 2 ? 0.0 : u(rng), shape >= 1 ? 0.0 : u(rng));
            if (shape == 1 || shape == 2)
                p.transformBy(tilt);
            pts.append(p);
        }
        ZuImpBoundBlock3d b(pts, 1e-10);
        EXPECT_EQ(b.isBox(), 0);
        expectHoldsAll(b, pts, 1e-9);
        const ZuBoundBlock3d pub = createBoundBlock3d(pts);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(pub.contains(pts[i]) || b.contains(pts[i], 1e-9), 1);
        if (shape == 3) {
            // The 2D block runs the same construction and tests in two dimensions.
            ZuBoundBlock2d flat;
            ZuImpBoundBlock3d* imp =
                static_cast<ZuImpBoundBlock3d*>(ZuImpEntity3d::impEntity3d(flat));
            imp->set(pts, 1e-10);
            EXPECT_EQ(imp->entityType(), -Zu::kBoundBlock2d);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(flat.contains(ZuPoint2d(pts[i].x, pts[i].y)), 1) << trial;
        }
    }
}

TEST(ZuPrincipalBlock, AFailedDecompositionStillHoldsThePoints) {
    // The decomposition's storage is refused at each of its allocations in turn: the block is
    // then taken along the coordinate axes, and it still holds every point.
    const WyArray<ZuPoint3d> pts =
        points3d({{0, 0, 0}, {3, 1, 0}, {1, 4, 2}, {-2, 1, 1}, {0.5, 0.5, 5}});
    std::vector<Edges> built;
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpBoundBlock3d b;
        b.set(pts, 1e-10);
        built.push_back(edgesOf(b));
    });
    EXPECT_GE(refused, 1);
    for (const Edges& e : built) {
        const ZuImpBoundBlock3d b(e.base, e.d[0], e.d[1], e.d[2]);
        expectHoldsAll(b, pts, 1e-9);
        EXPECT_EQ(nonZeroEdges(e), 3);
    }

    // Along the axes themselves when nothing decomposes: the same points give the box of
    // their coordinate ranges as a parallelepiped.
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    ZuImpBoundBlock3d b;
    b.set(pts, 1e-10);
    hooks.failFrom(0);
    const Edges e = edgesOf(b);
    EXPECT_EQ(b.isBox(), 0);
    EXPECT_NEAR(e.base.distanceTo(ZuPoint3d(-2, 0, 0)), 0.0, 1e-14);
    EXPECT_NEAR(e.d[0].x, 5.0, 1e-14);
    EXPECT_NEAR(e.d[1].y, 4.0, 1e-14);
    EXPECT_NEAR(e.d[2].z, 5.0, 1e-14);
}

TEST(ZuPrincipalBlock, EmptyOrNonFiniteSetsLeaveTheBlockAsItWas) {
    ZuImpBoundBlock3d b(ZuPoint3d(1, 1, 1), ZuPoint3d(2, 2, 2));
    b.set(WyArray<ZuPoint3d>(), 1e-10);
    EXPECT_EQ(b.isBox(), 1);
    EXPECT_EQ(b.contains(ZuPoint3d(1.5, 1.5, 1.5), 0.0), 1);
    b.set(points3d({{0, 0, 0}, {kNaN, 1, 1}, {2, 2, 2}}), 1e-10);
    EXPECT_EQ(b.isBox(), 1);
    b.set(points3d({{0, 0, 0}, {std::numeric_limits<double>::infinity(), 1, 1}}), 1e-10);
    EXPECT_EQ(b.isBox(), 1);
    EXPECT_EQ(b.contains(ZuPoint3d(1.5, 1.5, 1.5), 0.0), 1);

    // The exported function answers the point block at the origin for them.
    for (const WyArray<ZuPoint3d>& bad : {WyArray<ZuPoint3d>(), points3d({{kNaN, 0, 0}})}) {
        const ZuBoundBlock3d pub = createBoundBlock3d(bad);
        ZuPoint3d base(9, 9, 9);
        ZuVector3d d1(9, 9, 9), d2, d3;
        pub.get(base, d1, d2, d3);
        EXPECT_EQ(base.x, 0.0);
        EXPECT_EQ(base.y, 0.0);
        EXPECT_EQ(base.z, 0.0);
        EXPECT_EQ(d1.length() + d2.length() + d3.length(), 0.0);
        EXPECT_EQ(pub.isBox(), 0);
    }
}
