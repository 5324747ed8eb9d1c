// The cost of reaching an implementation through its public wrapper: the same queries asked of
// the wrapper and of its implementation directly, over the same polyline, line and test curve.
// The public closest point of a point tests the curve for degeneracy first, as part of its
// answer; its pairs show what that and the wrapper add.

#include <benchmark/benchmark.h>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEntity3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPolyline3d.h"
#include "ZuLine3d.h"
#include "ZuPoint3d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
// The test curve kind's definitions are compiled into this program by point_on_curve_bench.cpp.
#include "tests/support/TestCurves.h"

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

// The nearest point of a polyline of 1024 vertices to one of 64 points in turn.
void BM_WrapperClosestPointPolyline(benchmark::State& state) {
    const ZuPolyline3d p(vertices());
    const ZuCurve3d& curve = p;
    const ZuTol tol;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(curve.closestPointTo(ZuPoint3d(i % 64 * 16.0, 5.5, 3.5), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrapperClosestPointPolyline);

void BM_ImplementationClosestPointPolyline(benchmark::State& state) {
    const ZuPolyline3d p(vertices());
    const ZuImpCurve3d* imp = static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(p));
    benchmark::DoNotOptimize(imp);
    const ZuTol tol;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(imp->closestPointTo(ZuPoint3d(i % 64 * 16.0, 5.5, 3.5), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImplementationClosestPointPolyline);

// The implementation asked what the wrapper asks: its degeneracy under the default tolerance,
// then the closest point. A polyline answers the first by a pass over its knots.
void BM_ImplementationClosestPointPolylinePreTested(benchmark::State& state) {
    const ZuPolyline3d p(vertices());
    const ZuImpCurve3d* imp = static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(p));
    benchmark::DoNotOptimize(imp);
    const ZuTol tol;
    int i = 0;
    for (auto _ : state) {
        ++i;
        Zu::EntityId kind = Zu::kEntity3d;
        benchmark::DoNotOptimize(imp->isDegenerate(kind, ZuContext::gTol));
        benchmark::DoNotOptimize(imp->closestPointTo(ZuPoint3d(i % 64 * 16.0, 5.5, 3.5), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImplementationClosestPointPolylinePreTested);

// The same on a sinusoid of the test kind, through the generic search.
void BM_WrapperClosestPointCurve(benchmark::State& state) {
    const zutest::TestCurveWrapper3d w(new zutest::TestCurve(
        zutest::makeSinusoid(0.3, 4.0), ZuImpInterval(0.0, 6.283185307179586)));
    const ZuCurve3d& curve = w;
    const ZuTol tol;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(curve.closestPointTo(ZuPoint3d(i % 64 * 0.1, 0.8, 0.2), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrapperClosestPointCurve);

void BM_ImplementationClosestPointCurve(benchmark::State& state) {
    const zutest::TestCurveWrapper3d w(new zutest::TestCurve(
        zutest::makeSinusoid(0.3, 4.0), ZuImpInterval(0.0, 6.283185307179586)));
    const ZuImpCurve3d* imp = w.imp();
    benchmark::DoNotOptimize(imp);
    const ZuTol tol;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(imp->closestPointTo(ZuPoint3d(i % 64 * 0.1, 0.8, 0.2), tol));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImplementationClosestPointCurve);

} // namespace
