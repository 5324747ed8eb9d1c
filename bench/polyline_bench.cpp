#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"

namespace {

// A polyline of n vertices along a wavy helix, so that the segments turn in space.
WyArray<ZuPoint3d> wavyVertices(int n) {
    WyArray<ZuPoint3d> v;
    for (int i = 0; i < n; ++i) {
        const double t = 0.05 * i;
        v.append(ZuPoint3d(std::cos(t) * (3 + std::sin(5 * t)), std::sin(t) * 3, 0.1 * t));
    }
    return v;
}

std::vector<ZuPoint3d> queries(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    std::vector<ZuPoint3d> q;
    for (int i = 0; i < count; ++i)
        q.emplace_back(u(rng), u(rng), u(rng));
    return q;
}

// The closest point of a point to a polyline of range(0) vertices, the queries cycling through
// a fixed set.
void BM_PolylineClosestPoint(benchmark::State& state) {
    const ZuImpPolyline3d p(wavyVertices(static_cast<int>(state.range(0))), 0);
    const std::vector<ZuPoint3d> q = queries(256);
    ZuImpPointOnCurve3d on(p);
    const ZuTol tol;
    size_t i = 0;
    for (auto _ : state) {
        p.getPlineClosestPointTo(q[i++ & 255], on, tol);
        benchmark::DoNotOptimize(on.parameter());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolylineClosestPoint)->Arg(1000)->Arg(100000);

// Evaluation with the first derivative at parameters spread over the whole polyline.
void BM_PolylineEvalPoint(benchmark::State& state) {
    const ZuImpPolyline3d p(wavyVertices(1000), 0);
    const double end = p.endParam();
    WyArray<ZuVector3d> derivs;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.6180339887498949 * end;
        if (t > end)
            t -= end;
        const ZuPoint3d pt = p.evalPoint(t, 1, derivs);
        benchmark::DoNotOptimize(pt.x);
        benchmark::DoNotOptimize(derivs[0].x);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolylineEvalPoint);

// The same through a point on the polyline, which keeps the evaluator data between parameters;
// range(0) 1 gives the point a pending rotation (the transformed copy is made once).
void BM_PolylinePointOnCurve(benchmark::State& state) {
    const ZuImpPolyline3d p(wavyVertices(1000), 0);
    const double end = p.endParam();
    ZuImpPointOnCurve3d on(p);
    if (state.range(0))
        on.transformBy(ZuMatrix3d::rotation(0.4, ZuVector3d(1, 1, 0), ZuPoint3d()));
    double t = 0.0;
    for (auto _ : state) {
        t += 0.6180339887498949 * end;
        if (t > end)
            t -= end;
        const ZuPoint3d pt = on.point(t);
        benchmark::DoNotOptimize(pt.x);
        benchmark::DoNotOptimize(on.deriv(1).x);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolylinePointOnCurve)->Arg(0)->Arg(1);

// The whole length of a polyline of range(0) vertices; range(1) 0 gives it chord knots (its
// speed is 1 throughout), 1 the knots 0, 1, 2, ..., at whose vertices the speed jumps. The
// counter is the length's error against the sum of the chords, relative.
void BM_PolylineLength(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const WyArray<ZuPoint3d> v = wavyVertices(n);
    std::vector<double> k(n);
    double chords = 0.0;
    for (int i = 0; i < n; ++i) {
        const double step = i ? v[i].distanceTo(v[i - 1]) : 0.0;
        chords += step;
        k[i] = state.range(1) ? i : (i ? k[i - 1] + step : 0.0);
    }
    const ZuImpPolyline3d p(ZuKnotVector(n, k.data(), 1e-9), v);
    double length = 0.0;
    for (auto _ : state) {
        length = p.length(k[0], k[n - 1], 1e-10);
        benchmark::DoNotOptimize(length);
    }
    state.counters["error"] = std::fabs(length - chords) / chords;
}
BENCHMARK(BM_PolylineLength)->Args({100, 0})->Args({100, 1})->Args({1000, 0})->Args({1000, 1});

// The parameter at half the length of a polyline of range(0) vertices from its start, with the
// knots of BM_PolylineLength; the counter is the distance of the point found from the point at
// that arc length along the chords.
void BM_PolylineParamAtLength(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const WyArray<ZuPoint3d> v = wavyVertices(n);
    std::vector<double> k(n), arc(n);
    for (int i = 0; i < n; ++i) {
        const double step = i ? v[i].distanceTo(v[i - 1]) : 0.0;
        arc[i] = i ? arc[i - 1] + step : 0.0;
        k[i] = state.range(1) ? i : arc[i];
    }
    const ZuImpPolyline3d p(ZuKnotVector(n, k.data(), 1e-9), v);
    const double half = arc[n - 1] / 2;
    double t = 0.0;
    for (auto _ : state) {
        t = p.paramAtLength(k[0], half, 1, 1e-9);
        benchmark::DoNotOptimize(t);
    }
    int i = 1;
    while (arc[i] < half)
        ++i;
    const double f = (half - arc[i - 1]) / (arc[i] - arc[i - 1]);
    state.counters["miss"] = p.evalPoint(t).distanceTo(v[i - 1] + (v[i] - v[i - 1]) * f);
}
BENCHMARK(BM_PolylineParamAtLength)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1});

} // namespace
