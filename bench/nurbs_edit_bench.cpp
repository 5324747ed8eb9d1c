// NURBS editing and conversion: degree elevation of a 64-point cubic, insertion of 100 knots
// one at a time into the same cubic, and the conversion of an arc and of a full ellipse.

#include <benchmark/benchmark.h>

#include <cmath>

#include "WyArray.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

const int kPoints = 64;

// The cubic of the evaluation benchmarks: 64 control points along a wavy helix, uniform
// clamped knots 0 .. 61.
ZuImpNurbCurve3d cubic64() {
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
    return ZuImpNurbCurve3d(3, k, p, nullptr, 0);
}

// Each iteration elevates a fresh copy of the cubic; the copy is made outside the timing.
void BM_NurbsElevateDegree(benchmark::State& state) {
    const ZuImpNurbCurve3d source = cubic64();
    const int by = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ZuImpNurbCurve3d c(source);
        state.ResumeTiming();
        c.elevateDegree(by);
        benchmark::DoNotOptimize(c.numControlPoints());
    }
}
BENCHMARK(BM_NurbsElevateDegree)->Arg(1)->Arg(3);

// 100 new knots, each inserted once, spread over the domain away from the existing ones.
void BM_NurbsInsert100Knots(benchmark::State& state) {
    const ZuImpNurbCurve3d source = cubic64();
    for (auto _ : state) {
        state.PauseTiming();
        ZuImpNurbCurve3d c(source);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            c.insertKnot(0.3 + (kPoints - 4) * (i + 0.5) / 100.0, 1);
        benchmark::DoNotOptimize(c.numKnots());
    }
}
BENCHMARK(BM_NurbsInsert100Knots);

// A tilted elliptical arc of 250 degrees (four rational pieces) and a whole circle.
void BM_NurbsFromArc(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 3), ZuVector3d(1, 2, 2) / 3.0,
                              ZuVector3d(2, 1, -2) / 3.0, 4.0, whole ? 4.0 : 1.5, 0.2,
                              whole ? 0.2 + 2 * 3.141592653589793 : 4.56);
    for (auto _ : state) {
        ZuImpNurbCurve3d c(arc);
        benchmark::DoNotOptimize(c.numControlPoints());
    }
}
BENCHMARK(BM_NurbsFromArc)->Arg(0)->Arg(1);

} // namespace
