#include <benchmark/benchmark.h>

#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"
#include "tests/support/TestCurves.h"

namespace {

const double kPi = 3.14159265358979323846;

// The test curves: 0 a helix over two turns (a block in space), 1 a circle traversed at
// varying speed (a flat block).
zutest::TestCurve makeCurve(int which) {
    if (which == 0)
        return zutest::TestCurve(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 4 * kPi));
    return zutest::TestCurve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
}

void useBlock(const ZuImpBoundBlock3d& b) {
    ZuPoint3d lo, hi;
    b.getMinMaxPoints(lo, hi);
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
}

// The first call on a curve state: sampling, refinement, the principal block and its cache
// entry. A modification between calls drops the entry, as it would in use.
void BM_BoundBlockCold(benchmark::State& state) {
    const zutest::TestCurve curve = makeCurve(static_cast<int>(state.range(0)));
    const int oriented = static_cast<int>(state.range(1));
    for (auto _ : state) {
        useBlock(curve.boundBlock(3, oriented));
        curve.notifyModified();
    }
    state.counters["evaluations/call"] =
        benchmark::Counter(curve.evaluateCalls(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoundBlockCold)->ArgNames({"curve", "oriented"})->ArgsProduct({{0, 1}, {0, 1}});

// Every later call in the same state: the cached block, copied and swelled.
void BM_BoundBlockCached(benchmark::State& state) {
    const zutest::TestCurve curve = makeCurve(static_cast<int>(state.range(0)));
    const int oriented = static_cast<int>(state.range(1));
    useBlock(curve.boundBlock(3, oriented));
    curve.resetCounts();
    for (auto _ : state)
        useBlock(curve.boundBlock(3, oriented));
    state.counters["evaluations/call"] =
        benchmark::Counter(curve.evaluateCalls(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoundBlockCached)->ArgNames({"curve", "oriented"})->ArgsProduct({{0, 1}, {0, 1}});

// The cache is found by walking the curve's cache links from the newest: the oldest of many
// cached intervals is the slowest to find.
void BM_BoundBlockCachedAmongMany(benchmark::State& state) {
    const zutest::TestCurve curve = makeCurve(0);
    const int count = static_cast<int>(state.range(0));
    const double step = 4 * kPi / count;
    for (int i = 0; i < count; ++i)
        useBlock(curve.boundBlock(3, ZuImpInterval(i * step, (i + 1) * step), 1));
    const ZuImpInterval oldest(0.0, step);
    for (auto _ : state)
        useBlock(curve.boundBlock(3, oldest, 1));
    state.SetComplexityN(count);
}
BENCHMARK(BM_BoundBlockCachedAmongMany)->RangeMultiplier(4)->Range(1, 256)->Complexity();

} // namespace
