#include <benchmark/benchmark.h>

#include <vector>

#include "ZuImpInterval.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"

namespace {

// Parameters spread over and around [0, 1], the same for every run.
std::vector<double> probeParams(int n) {
    std::vector<double> xs(n);
    for (int i = 0; i < n; ++i)
        xs[i] = -0.5 + 2.0 * i / n;
    return xs;
}

void BM_ImpIntervalContains(benchmark::State& state) {
    const ZuImpInterval range(0.0, 1.0);
    const std::vector<double> xs = probeParams(1024);
    for (auto _ : state) {
        int inside = 0;
        for (double x : xs)
            inside += range.contains(x);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}
BENCHMARK(BM_ImpIntervalContains);

void BM_IntervalContains(benchmark::State& state) {
    const ZuInterval range(0.0, 1.0);
    const std::vector<double> xs = probeParams(1024);
    for (auto _ : state) {
        int inside = 0;
        for (double x : xs)
            inside += range.contains(x);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}
BENCHMARK(BM_IntervalContains);

// The span search of a cubic's knot vector of 1000 knots: clamped ends, distinct interior knots.
void BM_KnotVectorSpanSearch(benchmark::State& state) {
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i <= 992; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), 4, 993.0);
    const ZuKnotVector kv(static_cast<int>(knots.size()), knots.data(), 1e-9);
    std::vector<double> xs(1024);
    for (int i = 0; i < 1024; ++i)
        xs[i] = 993.0 * ((i * 617) % 1024) / 1024.0; // scattered over the whole range
    ZuInterval span;
    for (auto _ : state) {
        int sum = 0;
        for (double x : xs)
            sum += kv.getInterval(4, x, span);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(span.lowerBound());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}
BENCHMARK(BM_KnotVectorSpanSearch);

// A knot of multiplicity m inserted inside a cubic's clamped knot vector: one growth and one
// move of the tail, so the time grows with m alone (it grew with m squared one copy at a time).
void BM_KnotVectorInsertMultiplicity(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    const double start[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (auto _ : state) {
        ZuKnotVector kv(10, start, 1e-9);
        kv.insertAt(5, 1.5, m);
        benchmark::DoNotOptimize(kv.asArrayPtr());
        benchmark::DoNotOptimize(kv.length());
    }
    state.SetItemsProcessed(state.iterations() * m);
}
BENCHMARK(BM_KnotVectorInsertMultiplicity)->Arg(1)->Arg(1000)->Arg(1000000);

} // namespace
