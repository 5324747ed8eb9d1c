#include <benchmark/benchmark.h>

#include <cmath>

#include "NmMatrix.h"

namespace {

// A fixed well-conditioned matrix of order n whose rows must be exchanged: a dominant diagonal
// moved one row down.
NmMatrix system(int n) {
    NmMatrix a(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double off = std::sin(1.0 + 7.0 * i + 3.0 * j);
            a((i + 1) % n, j) = off + (i == j ? 2.0 * n : 0.0);
        }
    return a;
}

NmVector rhs(int n) {
    NmVector b(n);
    for (int i = 0; i < n; ++i)
        b[i] = std::cos(0.5 + i);
    return b;
}

// The decompositions work in place, so every iteration decomposes a fresh copy of the same
// matrix; the copy is part of what a caller pays.
void BM_LUSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmMatrix a = system(n);
    const NmVector b0 = rhs(n);
    NmIntVec perm(n);
    for (auto _ : state) {
        NmMatrix m(a);
        NmVector b(b0);
        benchmark::DoNotOptimize(m.decomposeLU(perm, 1e-12));
        m.solveLU(perm, b);
        benchmark::DoNotOptimize(b[n - 1]);
    }
}
BENCHMARK(BM_LUSolve)->Arg(4)->Arg(50);

void BM_Solve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmMatrix a = system(n);
    const NmVector b0 = rhs(n);
    for (auto _ : state) {
        NmMatrix m(a);
        NmVector b(b0);
        benchmark::DoNotOptimize(m.solve(b, 1e-12));
        benchmark::DoNotOptimize(b[n - 1]);
    }
}
BENCHMARK(BM_Solve)->Arg(4)->Arg(50);

void BM_Invert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmMatrix a = system(n);
    for (auto _ : state) {
        NmMatrix m(a);
        m.invert(1e-12);
        benchmark::DoNotOptimize(m(n - 1, 0));
    }
}
BENCHMARK(BM_Invert)->Arg(4)->Arg(50);

// The scaled 4 x 4 inverse behind every 3D transformation inverse.
void BM_InvertLUs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NmMatrix a = system(n);
    for (auto _ : state) {
        NmMatrix m(a);
        bool ok = false;
        m.invertLUs(1e-12, ok);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(m(n - 1, 0));
    }
}
BENCHMARK(BM_InvertLUs)->Arg(4)->Arg(50);

// The principal axes of a point set: a 3 x 3 covariance matrix.
void BM_Eigensystem3(benchmark::State& state) {
    NmMatrix a(3, 3);
    const double c[3][3] = {{4.0, 1.0, 0.5}, {1.0, 3.0, 0.25}, {0.5, 0.25, 2.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a(i, j) = c[i][j];
    NmVector values(3);
    for (auto _ : state) {
        NmMatrix m(a);
        benchmark::DoNotOptimize(m.eigensystem(values));
        benchmark::DoNotOptimize(values[0]);
        benchmark::DoNotOptimize(m(2, 2));
    }
}
BENCHMARK(BM_Eigensystem3);

} // namespace
