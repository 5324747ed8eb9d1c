#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuLine2d.h"
#include "ZuMatrix3d.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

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

// The segment a trimmed line became: its two ends and interval.
struct Trimmed {
    ZuPoint3d start, end;
    ZuImpInterval iv;
};

Trimmed trimmedOf(const ZuImpLinearEnt3d& seg) {
    Trimmed t;
    seg.getInterval(t.iv, 0, 0);
    t.start = seg.evalPoint(0.0);
    t.end = seg.evalPoint(1.0);
    return t;
}

// The parameters of the line inside a parallelepiped with independent edges, by the slabs of
// its edge coordinates: empty when lo > hi.
void slabRange(const ZuImpBoundBlock3d& b, const ZuPoint3d& p, const ZuVector3d& d, double& lo,
               double& hi) {
    const Edges e = edgesOf(b);
    const ZuVector3d& a = e.d[0];
    const ZuVector3d& bb = e.d[1];
    const ZuVector3d& c = e.d[2];
    const double det = a.dotProduct(bb.crossProduct(c));
    // Rows of the inverse: the reciprocal frame.
    const ZuVector3d r[3] = {bb.crossProduct(c) / det, c.crossProduct(a) / det,
                             a.crossProduct(bb) / det};
    lo = -1e300;
    hi = 1e300;
    for (const ZuVector3d& row : r) {
        const double m0 = row.dotProduct(p - e.base), m1 = row.dotProduct(d);
        if (std::fabs(m1) < 1e-300) {
            if (m0 < 0 || m0 > 1)
                lo = 1, hi = 0;
            continue;
        }
        double t0 = -m0 / m1, t1 = (1 - m0) / m1;
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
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

    // One point, or the same point repeated: a block of three zero edges at it.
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

TEST(ZuTrimLine, ClipsLinesAndSegmentsToTheBlock) {
    const ZuImpBoundBlock3d box(ZuPoint3d(0, -1, -1), ZuPoint3d(2, 1, 1));
    // The unbounded x axis: the segment across the box, and the result's code becomes
    // Zu::kLineSeg3d.
    ZuImpLinearEnt3d result;
    ASSERT_EQ(result.entityType(), Zu::kLine3d);
    zutest::TestObject spy(9);
    ASSERT_EQ(spy.createLink(result, kLinkPointOnCurve), 1);
    zutest::TestObject::clearLogs();
    ZuImpInterval loose;
    result.getInterval(loose, 0, 0);
    loose.setTolerance(1e-6);
    result.setInterval(loose, 0);
    EXPECT_EQ(box.trimLine(ZuImpLinearEnt3d(), result, 1e-10), 1);
    EXPECT_EQ(result.entityType(), Zu::kLineSeg3d);
    Trimmed t = trimmedOf(result);
    EXPECT_NEAR(t.start.distanceTo(ZuPoint3d(0, 0, 0)), 0.0, 1e-14);
    EXPECT_NEAR(t.end.distanceTo(ZuPoint3d(2, 0, 0)), 0.0, 1e-14);
    EXPECT_TRUE(t.iv.isBounded());
    EXPECT_EQ(t.iv.lowerBound(), 0.0);
    EXPECT_EQ(t.iv.upperBound(), 1.0);
    EXPECT_EQ(t.iv.tolerance(), 1e-6);
    // Heard once, complete.
    EXPECT_EQ(zutest::TestObject::heard().size(), 1u);
    spy.removeAllLinks();

    // A bounded segment enters through its own start.
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 0, 0), ZuPoint3d(5, 0, 0), 1, 1);
    EXPECT_EQ(box.trimLine(seg, result, 1e-10), 1);
    t = trimmedOf(result);
    EXPECT_NEAR(t.start.distanceTo(ZuPoint3d(1, 0, 0)), 0.0, 1e-14);
    EXPECT_NEAR(t.end.distanceTo(ZuPoint3d(2, 0, 0)), 0.0, 1e-14);

    // Missing the block, or touching it in one corner: 0 and the result untouched.
    const ZuImpLinearEnt3d misses(ZuPoint3d(0, 5, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d corner(ZuPoint3d(2, 1, 1), ZuVector3d(1, -1, 0), 0, 0);
    const ZuImpLinearEnt3d inside(ZuPoint3d(0.5, 0, 0), ZuPoint3d(1.5, 0, 0), 1, 1);
    for (const ZuImpLinearEnt3d* line : {&misses, &corner}) {
        ZuImpLinearEnt3d untouched(ZuPoint3d(7, 7, 7), ZuVector3d(0, 1, 0), 0, 0);
        EXPECT_EQ(box.trimLine(*line, untouched, 1e-10), 0);
        EXPECT_EQ(untouched.entityType(), Zu::kLine3d);
        EXPECT_EQ(untouched.evalPoint(0.0).x, 7.0);
    }
    // A segment wholly inside keeps its ends.
    EXPECT_EQ(box.trimLine(inside, result, 1e-10), 1);
    t = trimmedOf(result);
    EXPECT_NEAR(t.start.distanceTo(ZuPoint3d(0.5, 0, 0)), 0.0, 1e-14);
    EXPECT_NEAR(t.end.distanceTo(ZuPoint3d(1.5, 0, 0)), 0.0, 1e-14);
}

TEST(ZuTrimLine, DegenerateOrNonFiniteLinesAreNotClipped) {
    const ZuImpBoundBlock3d box(ZuPoint3d(0, -1, -1), ZuPoint3d(2, 1, 1));
    const ZuImpLinearEnt3d nanPoint(ZuPoint3d(kNaN, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d nanDirection(ZuPoint3d(1, 0, 0), ZuVector3d(kNaN, 0, 0), 1, 1);
    // A segment of no length inside the box: both ends count, but they are one point.
    const ZuImpLinearEnt3d still(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 0), 1, 1);
    for (const ZuImpLinearEnt3d* line : {&nanPoint, &nanDirection, &still}) {
        ZuImpLinearEnt3d untouched(ZuPoint3d(7, 7, 7), ZuVector3d(0, 1, 0), 0, 0);
        EXPECT_EQ(box.trimLine(*line, untouched, 1e-10), 0);
        EXPECT_EQ(untouched.evalPoint(0.0).x, 7.0);
        EXPECT_EQ(untouched.entityType(), Zu::kLine3d);
    }
    // A block with a NaN corner clips nothing.
    const ZuImpBoundBlock3d bad(ZuPoint3d(kNaN, 0, 0), ZuPoint3d(2, 1, 1));
    ZuImpLinearEnt3d untouched(ZuPoint3d(7, 7, 7), ZuVector3d(0, 1, 0), 0, 0);
    EXPECT_EQ(bad.trimLine(ZuImpLinearEnt3d(), untouched, 1e-10), 0);
}

TEST(ZuTrimLine, TheResultBecomesASegmentOfItsOwnDimension) {
    const ZuImpBoundBlock3d box(ZuPoint3d(0, -1, -1), ZuPoint3d(2, 1, 1));
    // A 2D line as the result stays 2D: its wrapper must go on seeing a 2D kind.
    ZuLine2d line2d(ZuPoint2d(0, 0), ZuVector2d(0, 1));
    ZuImpLinearEnt3d* imp = static_cast<ZuImpLinearEnt3d*>(ZuImpEntity3d::impEntity3d(line2d));
    ASSERT_EQ(imp->entityType(), -Zu::kLine2d);
    const ZuImpLinearEnt3d diagonal(ZuPoint3d(-1, -2, 0), ZuVector3d(1, 1, 0), 0, 0);
    EXPECT_EQ(box.trimLine(diagonal, *imp, 1e-10), 1);
    EXPECT_EQ(imp->entityType(), -Zu::kLineSeg2d);
    EXPECT_EQ(line2d.type(), Zu::kLineSeg2d);
    Trimmed t = trimmedOf(*imp);
    EXPECT_NEAR(t.start.distanceTo(ZuPoint3d(0, -1, 0)), 0.0, 1e-14);
    EXPECT_NEAR(t.end.distanceTo(ZuPoint3d(2, 1, 0)), 0.0, 1e-14);
    // Rays become segments of their dimension; segments keep their codes.
    const struct {
        int before, after;
    } codes[] = {{Zu::kRay3d, Zu::kLineSeg3d},
                 {-Zu::kRay2d, -Zu::kLineSeg2d},
                 {-Zu::kLineSeg2d, -Zu::kLineSeg2d},
                 {Zu::kLineSeg3d, Zu::kLineSeg3d}};
    for (const auto& c : codes) {
        const bool bounded = std::abs(c.before) == Zu::kLineSeg3d;
        ZuImpLinearEnt3d result(ZuPoint3d(7, 7, 7), ZuVector3d(0, 1, 0), 1, bounded ? 1 : 0);
        if (c.before < 0)
            result.setEntity2d(nullptr, static_cast<Zu::EntityId>(-c.before));
        ASSERT_EQ(result.entityType(), c.before);
        EXPECT_EQ(box.trimLine(ZuImpLinearEnt3d(), result, 1e-10), 1);
        EXPECT_EQ(result.entityType(), c.after) << c.before;
    }

    // A 2D block clips in its plane.
    ZuBoundBlock2d flat(ZuPoint2d(0, 0), ZuVector2d(2, 0), ZuVector2d(1, 1));
    const ZuImpBoundBlock3d* fimp =
        static_cast<const ZuImpBoundBlock3d*>(ZuImpEntity3d::impEntity3d(flat));
    const ZuImpLinearEnt3d across(ZuPoint3d(-5, 0.5, 0), ZuVector3d(1, 0, 0), 0, 0);
    EXPECT_EQ(fimp->trimLine(across, *imp, 1e-10), 1);
    t = trimmedOf(*imp);
    EXPECT_NEAR(t.start.distanceTo(ZuPoint3d(0.5, 0.5, 0)), 0.0, 1e-14);
    EXPECT_NEAR(t.end.distanceTo(ZuPoint3d(2.5, 0.5, 0)), 0.0, 1e-14);
}

TEST(ZuTrimLine, AgreesWithTheSlabsOfRandomParallelepipeds) {
    std::mt19937 rng(271828);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int clipped = 0, missed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const ZuVector3d a(1 + u(rng), u(rng) * 0.5, u(rng) * 0.5);
        const ZuVector3d b(u(rng) * 0.5, 1 + u(rng), u(rng) * 0.5);
        const ZuVector3d c(u(rng) * 0.5, u(rng) * 0.5, 1 + u(rng));
        const ZuPoint3d base(u(rng), u(rng), u(rng));
        const ZuImpBoundBlock3d block(base, a, b, c);
        // Half the lines pass near the centre, half anywhere.
        const double spread = trial % 2 ? 0.6 : 3.0;
        const ZuPoint3d p = base + (a + b + c) * 0.5 + ZuVector3d(u(rng), u(rng), u(rng)) * spread;
        const ZuVector3d d(u(rng), u(rng), u(rng));
        double lo, hi;
        slabRange(block, p, d, lo, hi);
        const ZuImpLinearEnt3d line(p, d, 0, 0);
        ZuImpLinearEnt3d result(ZuPoint3d(7, 7, 7), ZuVector3d(0, 1, 0), 0, 0);
        const int ok = block.trimLine(line, result, 1e-10);
        if (hi - lo > 1e-6) {
            ASSERT_EQ(ok, 1) << trial;
            const Trimmed t = trimmedOf(result);
            EXPECT_NEAR(t.start.distanceTo(p + d * lo), 0.0, 1e-9) << trial;
            EXPECT_NEAR(t.end.distanceTo(p + d * hi), 0.0, 1e-9) << trial;
            ++clipped;
        } else if (hi < lo - 1e-6) {
            EXPECT_EQ(ok, 0) << trial;
            EXPECT_EQ(result.evalPoint(0.0).x, 7.0);
            ++missed;
        }
    }
    EXPECT_GT(clipped, 50);
    EXPECT_GT(missed, 50);
}

TEST(ZuProjectBlock, CoversTheFeetOfTheEightCorners) {
    const ZuImpBoundBlock3d block(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                  ZuVector3d(0.5, 0, 1));
    ZuImpInterval range(5.0);
    ZuImpLinearEnt3d().projectBlockTo(block, range);
    EXPECT_TRUE(range.isBounded());
    EXPECT_EQ(range.lowerBound(), 1.0);
    EXPECT_EQ(range.upperBound(), 2.5);
    EXPECT_EQ(range.tolerance(), 5.0);

    // The parameters follow the speed of the line, and a bounded line clamps its feet.
    const ZuImpLinearEnt3d fast(ZuPoint3d(0, 7, 7), ZuVector3d(2, 0, 0), 0, 0);
    fast.projectBlockTo(block, range);
    EXPECT_EQ(range.lowerBound(), 0.5);
    EXPECT_EQ(range.upperBound(), 1.25);
    const ZuImpLinearEnt3d segment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    segment.projectBlockTo(block, range);
    EXPECT_EQ(range.lowerBound(), 0.5);
    EXPECT_EQ(range.upperBound(), 1.0);

    // Along the block's diagonal: from the base to the far corner.
    const ZuImpLinearEnt3d diagonal(ZuPoint3d(1, 2, 3), ZuVector3d(1.5, 1, 1), 0, 0);
    diagonal.projectBlockTo(block, range);
    EXPECT_NEAR(range.lowerBound(), 0.0, 1e-15);
    EXPECT_NEAR(range.upperBound(), 1.0, 1e-15);
}
