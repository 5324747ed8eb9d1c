#include <benchmark/benchmark.h>

#include <vector>

#include "WyArray.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"

namespace {

// Parameters spread over and beyond [0, 1], the same for every run.
std::vector<double> probeParams(int n) {
    std::vector<double> ts(n);
    for (int i = 0; i < n; ++i)
        ts[i] = -0.5 + 2.0 * i / n;
    return ts;
}

const ZuImpLinearEnt3d& probeLine() {
    static const ZuImpLinearEnt3d line(ZuPoint3d(1, -2, 0.5), ZuVector3d(3, 4, -1), 1, 1);
    return line;
}

void BM_LineEvalPoint(benchmark::State& state) {
    const ZuImpLinearEnt3d& line = probeLine();
    const std::vector<double> ts = probeParams(1024);
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : ts)
            sum += line.evalPoint(t).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_LineEvalPoint);

// The point with its first and second derivatives into an array that already has the room.
void BM_LineEvalPointTwoDerivs(benchmark::State& state) {
    const ZuImpLinearEnt3d& line = probeLine();
    const std::vector<double> ts = probeParams(1024);
    WyArray<ZuVector3d> derivs(2);
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : ts) {
            sum += line.evalPoint(t, 2, derivs).y;
            sum += derivs[0].x + derivs[1].z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_LineEvalPointTwoDerivs);

// One point on the line moved along it: the evaluator data made at the first call serves
// every later one.
void BM_PointOnLineCached(benchmark::State& state) {
    const ZuImpLinearEnt3d& line = probeLine();
    const std::vector<double> ts = probeParams(1024);
    ZuImpPointOnCurve3d pc(line);
    if (state.range(0))
        pc.transformBy(ZuMatrix3d::rotation(0.3, ZuVector3d(1, 1, 1), ZuPoint3d()));
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : ts) {
            sum += pc.point(t).x;
            sum += pc.deriv(1).y + pc.deriv(2).z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_PointOnLineCached)->Arg(0)->Arg(1);

// A fresh point on the line for every evaluation: binding, the evaluator data's allocation
// and the copy of the line each time.
void BM_PointOnLineUncached(benchmark::State& state) {
    const ZuImpLinearEnt3d& line = probeLine();
    const std::vector<double> ts = probeParams(1024);
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : ts) {
            ZuImpPointOnCurve3d pc(line, t);
            sum += pc.point().x;
            sum += pc.deriv(1).y + pc.deriv(2).z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_PointOnLineUncached);

} // namespace
