// The cost of reaching an implementation through its public wrapper: the same queries asked of
// the wrapper and of its implementation directly, over the same polyline and line.

#include <benchmark/benchmark.h>

#include "WyArray.h"
#include "ZuImpEntity3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuLine3d.h"
#include "ZuPoint3d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"

namespace {

constexpr int kVertices = 1024;

WyArray<ZuPoint3d> vertices() {
    WyArray<ZuPoint3d> v;
    for (int i = 0; i < kVertices; ++i)
        v.append(ZuPoint3d(i, (i * 37) % 11, (i * 13) % 7));
    return v;
}

// Every control point read through the public polyline.
void BM_WrapperControlPoints(benchmark::State& state) {
    const ZuPolyline3d p(vertices());
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kVertices; ++i)
            sum += p.controlPointAt(i).y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_WrapperControlPoints);

// The same through its implementation.
void BM_ImplementationControlPoints(benchmark::State& state) {
    const ZuPolyline3d p(vertices());
    const ZuImpPolyline3d* imp = static_cast<const ZuImpPolyline3d*>(ZuImpEntity3d::impEntity3d(p));
    benchmark::DoNotOptimize(imp);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kVertices; ++i)
            sum += imp->controlPointAt(i).y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ImplementationControlPoints);

// A point test through the public line, a root operation.
void BM_WrapperIsOn(benchmark::State& state) {
    const ZuLine3d line(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0));
    const ZuTol tol;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.25;
        benchmark::DoNotOptimize(line.isOn(ZuPoint3d(1 + t, 2 + t, 3), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrapperIsOn);

void BM_ImplementationIsOn(benchmark::State& state) {
    const ZuLine3d line(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0));
    const ZuImpEntity3d* imp = ZuImpEntity3d::impEntity3d(line);
    benchmark::DoNotOptimize(imp);
    const ZuTol tol;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.25;
        benchmark::DoNotOptimize(imp->isOn(ZuPoint3d(1 + t, 2 + t, 3), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImplementationIsOn);

} // namespace
