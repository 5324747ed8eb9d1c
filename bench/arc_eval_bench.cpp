#include <benchmark/benchmark.h>

#include <vector>

#include "WyArray.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

const double kTwoPi = 6.283185307179586;

// Parameters over one turn, or around 170 where the angle reduction takes its most single
// turns; the same for every run.
std::vector<double> params(int n, double base) {
    std::vector<double> ts(n);
    for (int i = 0; i < n; ++i)
        ts[i] = base + kTwoPi * i / n;
    return ts;
}

ZuImpEllipArc3d circle() {
    return ZuImpEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 2, 2), 2.5);
}

ZuImpEllipArc3d ellipse() {
    return ZuImpEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(2, 1, -2) / 3.0,
                           ZuVector3d(1, 2, 2) / 3.0, 3.0, 1.25, 0.0, kTwoPi);
}

ZuImpEllipArc3d arcOf(int kind) {
    return kind == 0 ? circle() : ellipse();
}

// The point only, straight from the arc.
void BM_ArcPoint(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    const std::vector<double> ts = params(256, state.range(1) ? 170.0 : 0.0);
    for (auto _ : state) {
        for (double t : ts) {
            ZuPoint3d p = arc.evalPoint(t);
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_ArcPoint)->ArgNames({"ellipse", "large"})->Args({0, 0})->Args({1, 0})->Args({1, 1});

// The point with two derivatives, straight from the arc into a reused array.
void BM_ArcPointTwoDerivs(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    const std::vector<double> ts = params(256, 0.0);
    WyArray<ZuVector3d> derivs;
    for (auto _ : state) {
        for (double t : ts) {
            ZuPoint3d p = arc.evalPoint(t, 2, derivs);
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(derivs[1]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_ArcPointTwoDerivs)->ArgName("ellipse")->Arg(0)->Arg(1);

// Through one point on the curve moved along it: the cached scaled arc and the trigonometric
// values serve the point and both derivatives.
void BM_PointOnArcCached(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    const std::vector<double> ts = params(256, 0.0);
    ZuImpPointOnCurve3d pc(arc);
    const bool derivs = state.range(1) != 0;
    for (auto _ : state) {
        for (double t : ts) {
            pc.setParameter(t);
            ZuPoint3d p = pc.point();
            benchmark::DoNotOptimize(p);
            if (derivs) {
                ZuVector3d d1 = pc.deriv(1), d2 = pc.deriv(2);
                benchmark::DoNotOptimize(d1);
                benchmark::DoNotOptimize(d2);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_PointOnArcCached)
    ->ArgNames({"ellipse", "derivs"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1});

// A new point on the curve for each parameter: its link, its first evaluation building the
// cache, and its release.
void BM_PointOnArcUncached(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    const std::vector<double> ts = params(256, 0.0);
    const bool derivs = state.range(1) != 0;
    for (auto _ : state) {
        for (double t : ts) {
            ZuImpPointOnCurve3d pc(arc, t);
            ZuPoint3d p = pc.point();
            benchmark::DoNotOptimize(p);
            if (derivs) {
                ZuVector3d d1 = pc.deriv(1), d2 = pc.deriv(2);
                benchmark::DoNotOptimize(d1);
                benchmark::DoNotOptimize(d2);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_PointOnArcUncached)
    ->ArgNames({"ellipse", "derivs"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1});

} // namespace
