/*
 * Times sums, scaled sums and dot products of NmVector at dimensions 3 and 16. The operands are
 * filled once by sample, and the timed loops only read them. The scaled sum has two forms, one
 * expression yielding a new vector and one working in a reused vector, to set their costs side by
 * side.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "NmVector.h"

namespace {

NmVector sample(int n, double phase) {
    NmVector v(n);
    for (int i = 0; i < n; ++i)
        v[i] = std::sin(phase + 0.7 * i);
    return v;
}

// Vectors of up to four elements keep them inline: at dimension 3 nothing is allocated, at 16
// each new vector takes a block.
void BM_VectorSum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmVector a = sample(n, 0.1), b = sample(n, 0.2);
    for (auto _ : state) {
        NmVector s = a + b;
        benchmark::DoNotOptimize(s[n - 1]);
    }
}
BENCHMARK(BM_VectorSum)->Arg(3)->Arg(16);

void BM_VectorScaledSum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmVector a = sample(n, 0.1), b = sample(n, 0.2);
    double scale = 0.75;
    // Hides the value from the compiler, which could otherwise fold 0.75 into the loop.
    benchmark::DoNotOptimize(scale);
    for (auto _ : state) {
        NmVector s = a + b * scale;
        benchmark::DoNotOptimize(s[n - 1]);
    }
}
BENCHMARK(BM_VectorScaledSum)->Arg(3)->Arg(16);

void BM_VectorScaledSumInPlace(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmVector a = sample(n, 0.1), b = sample(n, 0.2);
    double scale = 0.75;
    benchmark::DoNotOptimize(scale);
    NmVector s(n);
    for (auto _ : state) {
        // Restarting from b keeps each pass at a + 0.75 b; without it the previous result would be
        // scaled and added to again.
        s = b;
        s *= scale;
        s += a;
        benchmark::DoNotOptimize(s[n - 1]);
    }
}
BENCHMARK(BM_VectorScaledSumInPlace)->Arg(3)->Arg(16);

void BM_VectorDot(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmVector a = sample(n, 0.1), b = sample(n, 0.2);
    for (auto _ : state) {
        double d = a * b;
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_VectorDot)->Arg(3)->Arg(16);

} // namespace
