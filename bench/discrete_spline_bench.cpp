// Tessellation of a 64-point cubic (and its rational twin) to a deviation: the discrete
// spline's grid points by forward differences against one evaluation of the source NURBS per
// grid point at the same parameters; and the cost of building the grid.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "WyArray.h"
#include "ZuImpDiscreteSpline3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"

namespace {

const int kPoints = 64;

// The cubic of the NURBS evaluation benchmarks, rational with weights between 0.5 and 1.5
// when asked.
ZuImpNurbCurve3d* cubic64(bool rational) {
    ZuKnotVector k;
    for (int i = 0; i < 4; ++i)
        k.append(0.0);
    for (int i = 1; i < kPoints - 3; ++i)
        k.append(i);
    for (int i = 0; i < 4; ++i)
        k.append(kPoints - 3);
    WyArray<ZuPoint3d> p;
    WyArray<double> w;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 0.3 * i;
        p.append(ZuPoint3d(std::cos(a) * (3 + std::sin(5 * a)), std::sin(a) * 3, 0.1 * a));
        w.append(1.0 + 0.5 * std::sin(1.7 * i));
    }
    return new ZuImpNurbCurve3d(3, k, p, rational ? &w : nullptr, 0);
}

// The parameters of the grid points, from the knots and the counts.
std::vector<double> gridParams(const ZuImpDiscreteSpline3d& d) {
    std::vector<double> t;
    const ZuKnotVector& k = d.knots();
    for (int i = 0; i < d.numIntervals(); ++i) {
        const int g = d.numGridPointsAt(i) - 1;
        for (int s = 0; s < g; ++s)
            t.push_back(k[i] + s * (k[i + 1] - k[i]) / g);
    }
    t.push_back(k[d.numIntervals()]);
    return t;
}

const double kDeviation = 1e-6;

void BM_DiscreteSplineGrid(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64(state.range(0) != 0);
    const ZuImpDiscreteSpline3d d(*c, kDeviation);
    std::vector<ZuPoint3d> out(d.numGridPoints());
    double sum = 0.0;
    for (auto _ : state) {
        const int n = d.evalPointArray(out.data());
        sum += out[n / 2].x;
        benchmark::DoNotOptimize(out.data());
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(out.size()));
    delete c;
}
BENCHMARK(BM_DiscreteSplineGrid)->Arg(0)->Arg(1)->ArgName("rational");

void BM_NurbsEvalAtGridParams(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64(state.range(0) != 0);
    const ZuImpDiscreteSpline3d d(*c, kDeviation);
    const std::vector<double> t = gridParams(d);
    std::vector<ZuPoint3d> out(t.size());
    double sum = 0.0;
    for (auto _ : state) {
        for (size_t i = 0; i < t.size(); ++i)
            out[i] = c->evalPoint(t[i]);
        sum += out[t.size() / 2].x;
        benchmark::DoNotOptimize(out.data());
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(t.size()));
    delete c;
}
BENCHMARK(BM_NurbsEvalAtGridParams)->Arg(0)->Arg(1)->ArgName("rational");

void BM_DiscreteSplineBuild(benchmark::State& state) {
    ZuImpNurbCurve3d* c = cubic64(state.range(0) != 0);
    int points = 0;
    for (auto _ : state) {
        const ZuImpDiscreteSpline3d d(*c, kDeviation);
        points += d.numGridPoints();
    }
    benchmark::DoNotOptimize(points);
    delete c;
}
BENCHMARK(BM_DiscreteSplineBuild)->Arg(0)->Arg(1)->ArgName("rational");

} // namespace
