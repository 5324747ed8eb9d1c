// NURBS evaluation of a 64-point cubic at 2 million parameters, in order along the curve and
// at random, point alone and point with two derivatives; and interpolation through 1000 fit
// points. Each evaluation case counts the library blocks it allocates inside the timed loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "bench/BlockCount.h"

namespace {

const int kPoints = 64;
const int kParams = 2000000;

// The cubic of the peer benchmarks: 64 control points along a wavy helix, uniform clamped
// knots 0 .. 61.
ZuImpNurbCurve3d* cubic64() {
    ZuKnotVector k;
    for (int i = 0; i < 4; ++i)
        k.append(0.0);
    for (int i = 1; i < kPoints - 3; ++i)
        k.append(i);
    for (int i = 0; i < 4; ++i)
        k.append(kPoints - 3);
    WyArray<ZuPoint3d> p;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 0.3 * i;
        p.append(ZuPoint3d(std::cos(a) * (3 + std::sin(5 * a)), std::sin(a) * 3, 0.1 * a));
    }
    return new ZuImpNurbCurve3d(3, k, p, nullptr, 0);
}

const std::vector<double>& params(bool random) {
    static std::vector<double> inOrder, shuffled;
    std::vector<double>& v = random ? shuffled : inOrder;
    if (v.empty()) {
        const double end = kPoints - 3;
        v.resize(kParams);
        for (int i = 0; i < kParams; ++i)
            v[i] = end * i / (kParams - 1);
        if (random) {
            std::mt19937 rng(42);
            std::shuffle(v.begin(), v.end(), rng);
        }
    }
    return v;
}

void report(benchmark::State& state, long allocations) {
    state.SetItemsProcessed(state.iterations() * kParams);
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kParams,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_point"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kParams);
}

void pointCase(benchmark::State& state, bool random, int mode) {
    ZuImpNurbCurve3d* c = cubic64();
    c->setEvalMode(mode);
    const std::vector<double>& t = params(random);
    c->evalPoint(t[0]); // the span storage is the curve's cache, built once
    long allocations = 0;
    for (auto _ : state) {
        BlockCount count;
        double sum = 0.0;
        for (int i = 0; i < kParams; ++i)
            sum += c->evalPoint(t[i]).x;
        benchmark::DoNotOptimize(sum);
        allocations += count.count();
    }
    report(state, allocations);
    delete c;
}

void derivativesCase(benchmark::State& state, bool random) {
    ZuImpNurbCurve3d* c = cubic64();
    const std::vector<double>& t = params(random);
    WyArray<ZuVector3d> d;
    c->evalPoint(t[0], 2, d); // the derivative array and the span storage, made once
    long allocations = 0;
    for (auto _ : state) {
        BlockCount count;
        double sum = 0.0;
        for (int i = 0; i < kParams; ++i) {
            const ZuPoint3d p = c->evalPoint(t[i], 2, d);
            sum += p.x + d[0].y + d[1].z;
        }
        benchmark::DoNotOptimize(sum);
        allocations += count.count();
    }
    report(state, allocations);
    delete c;
}

void BM_NurbsPoint_InOrder(benchmark::State& state) {
    pointCase(state, false, 0);
}
void BM_NurbsPoint_Random(benchmark::State& state) {
    pointCase(state, true, 0);
}
// The same points through the power basis (evaluation mode 1).
void BM_NurbsPointPowerBasis_InOrder(benchmark::State& state) {
    pointCase(state, false, 1);
}
void BM_NurbsPointPowerBasis_Random(benchmark::State& state) {
    pointCase(state, true, 1);
}
void BM_NurbsPointD2_InOrder(benchmark::State& state) {
    derivativesCase(state, false);
}
void BM_NurbsPointD2_Random(benchmark::State& state) {
    derivativesCase(state, true);
}
BENCHMARK(BM_NurbsPoint_InOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurbsPoint_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurbsPointPowerBasis_InOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurbsPointPowerBasis_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurbsPointD2_InOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurbsPointD2_Random)->Unit(benchmark::kMillisecond);

// The C2 cubic through 1000 fit points along a wavy helix, chord knots.
void BM_NurbsInterpolate1000(benchmark::State& state) {
    WyArray<ZuPoint3d> p;
    for (int i = 0; i < 1000; ++i) {
        const double a = 0.02 * i;
        p.append(ZuPoint3d(std::cos(a) * (3 + std::sin(5 * a)), std::sin(a) * 3, 0.1 * a));
    }
    const ZuTol tol;
    for (auto _ : state) {
        ZuImpNurbCurve3d c(p, tol);
        benchmark::DoNotOptimize(c.numControlPoints());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NurbsInterpolate1000)->Unit(benchmark::kMicrosecond);

} // namespace
