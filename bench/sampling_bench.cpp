// Sampling and arc length on the test kind's non-uniformly traversed circle: the arc length to
// 1e-10, and the adaptive samples within a chord tolerance of 1e-4, each cold (a curve that has
// computed nothing yet) and warm (the same curve again; for the samples, its cache in place).
// Then the library's own unit circle sampled within fine chord tolerances, down to one where the
// samples reach their bound.

#include <benchmark/benchmark.h>

#include <cmath>

#include "WyArray.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
// The test curve kind's definitions are compiled into this program by point_on_curve_bench.cpp.
#include "tests/support/TestCurves.h"

namespace {

const double kTwoPi = 6.283185307179586;

zutest::TestCurve* newCircle() {
    return new zutest::TestCurve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, kTwoPi));
}

void BM_LengthCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        zutest::TestCurve* c = newCircle();
        state.ResumeTiming();
        benchmark::DoNotOptimize(c->length(0.0, kTwoPi, 1e-10));
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LengthCold);

void BM_LengthWarm(benchmark::State& state) {
    zutest::TestCurve* c = newCircle();
    for (auto _ : state)
        benchmark::DoNotOptimize(c->length(0.0, kTwoPi, 1e-10));
    state.counters["evaluations/call"] =
        benchmark::Counter(static_cast<double>(c->evaluateCalls()) / state.iterations());
    delete c;
}
BENCHMARK(BM_LengthWarm);

void BM_ParamAtLength(benchmark::State& state) {
    zutest::TestCurve* c = newCircle();
    double s = 0.0;
    for (auto _ : state) {
        s = s < 12.0 ? s + 0.37 : 0.37;
        benchmark::DoNotOptimize(c->paramAtLength(0.0, s, 1, 1e-10));
    }
    delete c;
}
BENCHMARK(BM_ParamAtLength);

// The adaptive sampler itself: no cache.
void BM_SampleAdaptive(benchmark::State& state) {
    zutest::TestCurve* c = newCircle();
    ZuImpPointOnCurve3d onCurve(*c);
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    for (auto _ : state) {
        c->getSamplePoints(0.0, kTwoPi, 1e-4, onCurve, points, params, nullptr, nullptr);
        benchmark::DoNotOptimize(points.asArrayPtr());
    }
    state.counters["samples"] = points.length();
    delete c;
}
BENCHMARK(BM_SampleAdaptive);

// The cached form on a curve that has no cache yet: the augmented polyline is made and linked.
void BM_SampleCachedCold(benchmark::State& state) {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    for (auto _ : state) {
        state.PauseTiming();
        zutest::TestCurve* c = newCircle();
        state.ResumeTiming();
        c->ZuImpCurve3d::getSamplePoints(0.0, kTwoPi, 1e-4, points, params, nullptr, nullptr,
                                         false);
        benchmark::DoNotOptimize(points.asArrayPtr());
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
    state.counters["samples"] = points.length();
}
BENCHMARK(BM_SampleCachedCold);

// The same request again: the cache answers, the samples are copied out.
void BM_SampleCachedWarm(benchmark::State& state) {
    zutest::TestCurve* c = newCircle();
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1;
    c->ZuImpCurve3d::getSamplePoints(0.0, kTwoPi, 1e-4, points, params, &d1, nullptr, false);
    c->resetCounts();
    for (auto _ : state) {
        c->ZuImpCurve3d::getSamplePoints(0.0, kTwoPi, 1e-4, points, params, &d1, nullptr, false);
        benchmark::DoNotOptimize(points.asArrayPtr());
        benchmark::DoNotOptimize(d1.asArrayPtr());
    }
    state.counters["samples"] = points.length();
    state.counters["evaluations"] = c->evaluateCalls();
    delete c;
}
BENCHMARK(BM_SampleCachedWarm);

// The unit circle within a chord tolerance of 10^-k: 2^17 + 1 samples for k = 9, 2^18 + 1 for
// k = 10; for k = 12 the halving stops at the bound of the samples.
void BM_SampleUnitCircleFine(benchmark::State& state) {
    const double eps = std::pow(10.0, -static_cast<double>(state.range(0)));
    ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 1.0);
    ZuImpPointOnCurve3d onCurve(circle);
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    for (auto _ : state) {
        circle.getSamplePoints(0.0, kTwoPi, eps, onCurve, points, params, nullptr, nullptr);
        benchmark::DoNotOptimize(points.asArrayPtr());
    }
    state.counters["samples"] = points.length();
}
BENCHMARK(BM_SampleUnitCircleFine)->Arg(9)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
