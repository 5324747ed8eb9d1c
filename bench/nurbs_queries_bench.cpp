// The NURBS queries on the 64-point cubic of the peer benchmarks: the closest point of 20,000
// points around it (counting the library blocks a query allocates once the curve's caches are
// in place), the length of the whole curve to 1e-10, the parameter at a length, and the
// intersection of two 64-point planar cubics.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "bench/BlockCount.h"

namespace {

const int kPoints = 64;
const int kQueries = 20000;

ZuKnotVector uniformKnots() {
    ZuKnotVector k;
    for (int i = 0; i < 4; ++i)
        k.append(0.0);
    for (int i = 1; i < kPoints - 3; ++i)
        k.append(i);
    for (int i = 0; i < 4; ++i)
        k.append(kPoints - 3);
    return k;
}

// The cubic of the peer benchmarks: 64 control points along a wavy helix.
ZuImpNurbCurve3d* cubic64() {
    WyArray<ZuPoint3d> p;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 0.3 * i;
        p.append(ZuPoint3d(std::cos(a) * (3 + std::sin(5 * a)), std::sin(a) * 3, 0.1 * a));
    }
    return new ZuImpNurbCurve3d(3, uniformKnots(), p, nullptr, 0);
}

// Points in the box of the helix, a little beyond it.
const std::vector<ZuPoint3d>& queries() {
    static std::vector<ZuPoint3d> q;
    if (q.empty()) {
        std::mt19937 rng(20000);
        std::uniform_real_distribution<double> u(-5.0, 5.0), h(-1.0, 7.0);
        for (int i = 0; i < kQueries; ++i)
            q.emplace_back(u(rng), u(rng), h(rng));
    }
    return q;
}

// A zigzag of 64 points along x and a flat cubic of 64 points across it: 63 crossings.
ZuImpNurbCurve3d* zigzag64(bool flat) {
    WyArray<ZuPoint3d> p;
    for (int i = 0; i < kPoints; ++i)
        p.append(ZuPoint3d(0.5 * i, flat ? 0.05 : (i % 2 ? 1.0 : -1.0), 0.0));
    return new ZuImpNurbCurve3d(3, uniformKnots(), p, nullptr, 0);
}

void BM_NurbsClosestPoint64(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64();
    const std::vector<ZuPoint3d>& q = queries();
    long allocations = 0;
    {
        ZuImpPointOnCurve3d onCurve(*c);
        c->getClosestPointTo(q[0], onCurve, ZuContext::gTol); // the sampled spans, made once
        for (auto _ : state) {
            BlockCount count;
            double sum = 0.0;
            for (const ZuPoint3d& x : q) {
                c->getClosestPointTo(x, onCurve, ZuContext::gTol);
                sum += onCurve.parameter();
            }
            benchmark::DoNotOptimize(sum);
            allocations += count.count();
        }
    }
    const double calls = static_cast<double>(state.iterations()) * kQueries;
    state.counters["ns_per_query"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / calls;
    delete c;
}
BENCHMARK(BM_NurbsClosestPoint64)->Unit(benchmark::kMillisecond);

void BM_NurbsLength64(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64();
    for (auto _ : state)
        benchmark::DoNotOptimize(c->length(0.0, kPoints - 3, 1e-10));
    delete c;
}
BENCHMARK(BM_NurbsLength64)->Unit(benchmark::kMicrosecond);

void BM_NurbsParamAtLength64(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64();
    const double whole = c->length(0.0, kPoints - 3, 1e-10);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->paramAtLength(0.0, whole * ((i % 9) + 0.5) / 10, 1, 1e-10));
        ++i;
    }
    delete c;
}
BENCHMARK(BM_NurbsParamAtLength64)->Unit(benchmark::kMicrosecond);

void BM_NurbsIntersect64(benchmark::State& state) {
    ZuImpNurbCurve3d* a = zigzag64(false);
    ZuImpNurbCurve3d* b = zigzag64(true);
    ZuCurveIntData r;
    for (auto _ : state) {
        a->intersectWith(*b, ZuVector3d::kZAxis, r, ZuContext::gTol);
        benchmark::DoNotOptimize(r.numIntPoints());
    }
    state.counters["crossings"] = r.numIntPoints();
    delete a;
    delete b;
}
BENCHMARK(BM_NurbsIntersect64)->Unit(benchmark::kMillisecond);

} // namespace
