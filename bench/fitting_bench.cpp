/*
 * Times fitting a block to a point cloud, computing the cloud's moments, and testing pairs of
 * blocks for disjointness. Inputs are built before each timing loop, so only the geometry calls
 * and the reading of their results are measured. The cloud comes from fixed formulas, so every run
 * sees the same points.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "WyArray.h"
#include "ZuBoundBlock3d.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuPoint3d.h"
#include "ZuUtil.h"

namespace {

// A fixed cloud stretched along a tilted axis, so that the principal axes are not the
// coordinate axes.
WyArray<ZuPoint3d> cloud(int n) {
    WyArray<ZuPoint3d> pts(n);
    for (int i = 0; i < n; ++i) {
        // The s wave carries the largest coefficients, (10, 4, 3), and so sets the long direction.
        // For i = 0, s = 0, c = 1 and w = 0.841, giving the point (1, -1.579, 0.841).
        const double s = std::sin(0.37 * i), c = std::cos(1.91 * i), w = std::sin(5.3 * i + 1.0);
        pts.append(ZuPoint3d(10.0 * s + c, 4.0 * s - 2.0 * c + 0.5 * w, 3.0 * s + w));
    }
    return pts;
}

void BM_PrincipalBlock(benchmark::State& state) {
    const WyArray<ZuPoint3d> pts = cloud(static_cast<int>(state.range(0)));
    ZuImpBoundBlock3d block;
    for (auto _ : state) {
        block.set(pts, 1e-10);
        ZuPoint3d base;
        ZuVector3d d1, d2, d3;
        block.get(base, d1, d2, d3);
        // Mixes one component of each output into the sum, so the compiler has to keep all four
        // results.
        benchmark::DoNotOptimize(base.x + d1.x + d2.y + d3.z);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrincipalBlock)->Arg(10000);

void BM_CreateBoundBlock3d(benchmark::State& state) {
    const WyArray<ZuPoint3d> pts = cloud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Constructed inside the loop, so creating and destroying the block is part of the
        // measured time.
        ZuBoundBlock3d b = createBoundBlock3d(pts);
        benchmark::DoNotOptimize(b.isBox());
    }
}
BENCHMARK(BM_CreateBoundBlock3d)->Arg(10000);

void BM_CentroidAndMoments(benchmark::State& state) {
    const WyArray<ZuPoint3d> pts = cloud(static_cast<int>(state.range(0)));
    double m[3][3];
    for (auto _ : state) {
        ZuUtil::getMomentsOfInertiaOf(pts, m);
        benchmark::DoNotOptimize(m[0][1]);
    }
}
BENCHMARK(BM_CentroidAndMoments)->Arg(10000);

// Pairs of blocks: two boxes (direct test), two parallelepipeds that overlap, and two that are
// apart (both decided by the simplex).
void BM_DisjointBoxes(benchmark::State& state) {
    const ZuImpBoundBlock3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
    // Shares the cube from 0.5 to 1 on each axis with the first box, so the pair overlaps.
    const ZuImpBoundBlock3d b(ZuPoint3d(0.5, 0.5, 0.5), ZuPoint3d(2, 2, 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.isDisjoint(b, 1e-10));
}
BENCHMARK(BM_DisjointBoxes);

void BM_DisjointParallelepipeds(benchmark::State& state) {
    // The first block spans x from -0.1 to 1.2, and the second starts at x = shift and reaches
    // shift + 1.1. Argument 1 puts it at 3.0 to 4.1, clear of the first; argument 0 puts its base
    // point inside the first.
    const double shift = state.range(0) ? 3.0 : 0.5;
    const ZuImpBoundBlock3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0.2, 0), ZuVector3d(-0.1, 1, 0.3),
                              ZuVector3d(0.2, 0, 1));
    const ZuImpBoundBlock3d b(ZuPoint3d(shift, 0.3, 0.2), ZuVector3d(0.8, -0.4, 0.1),
                              ZuVector3d(0.3, 0.9, 0), ZuVector3d(0, 0.2, 1.2));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.isDisjoint(b, 1e-10));
}
BENCHMARK(BM_DisjointParallelepipeds)->Arg(0)->Arg(1);

void BM_DisjointBoxAndParallelepiped(benchmark::State& state) {
    const ZuImpBoundBlock3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
    // No edge has a negative x component, so this block starts at x = 1.5, a gap of 0.5 from the
    // unit box.
    const ZuImpBoundBlock3d b(ZuPoint3d(1.5, 0.3, 0.2), ZuVector3d(0.8, -0.4, 0.1),
                              ZuVector3d(0.3, 0.9, 0), ZuVector3d(0, 0.2, 1.2));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.isDisjoint(b, 1e-10));
}
BENCHMARK(BM_DisjointBoxAndParallelepiped);

} // namespace
