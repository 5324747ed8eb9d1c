#include <benchmark/benchmark.h>

#include "WyArray.h"
#include "ZuPoint3d.h"

namespace {

// A million points appended one at a time to an array that starts empty.
void BM_ArrayAppendPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        WyArray<ZuPoint3d> points;
        for (int i = 0; i < n; ++i)
            points.append(ZuPoint3d(i, 0.5 * i, -1.0 * i));
        benchmark::DoNotOptimize(points.asArrayPtr());
        benchmark::DoNotOptimize(points.length());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAppendPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same with the values in a second array appended as a block.
void BM_ArrayAppendArray(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WyArray<ZuPoint3d> source;
    for (int i = 0; i < n; ++i)
        source.append(ZuPoint3d(i, 0.5 * i, -1.0 * i));
    for (auto _ : state) {
        WyArray<ZuPoint3d> points;
        points.append(source);
        benchmark::DoNotOptimize(points.asArrayPtr());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAppendArray)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
