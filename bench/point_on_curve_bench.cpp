// Evaluation through a point on a curve: a repeated query at one parameter (the cache answers),
// a point moved along the curve (the kind evaluates, its evaluator data kept), and the curve's
// own evalPoint (a scratch point per call), against the closed form evaluated directly. The
// curve is the test kind's non-uniformly traversed circle, with the kind filling only the
// asked entry (argument 0) or everything at once (argument 1).

#include <benchmark/benchmark.h>

#include <cmath>

#include "ZuImpPointOnCurve3d.h"
// The test curve kind is shared with the test suites; its source is compiled in here.
#include "tests/support/TestCurves.h"

namespace {

const double kTwoPi = 6.283185307179586;

zutest::TestCurve makeCurve(const benchmark::State& state) {
    return zutest::TestCurve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, kTwoPi),
                             state.range(0) ? zutest::TestCurve::kFillAll
                                            : zutest::TestCurve::kFillAsked);
}

// Parameters visited in turn by the moving benchmarks.
const int kSteps = 256;
double stepParam(int i) {
    return kTwoPi * (i % kSteps) / kSteps;
}

void BM_PointOnCurveCached(benchmark::State& state) {
    zutest::TestCurve curve = makeCurve(state);
    ZuImpPointOnCurve3d p(curve, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.point());
        benchmark::DoNotOptimize(p.deriv(1));
    }
    state.counters["evaluations"] = curve.evaluateCalls();
}
BENCHMARK(BM_PointOnCurveCached)->Arg(0)->Arg(1);

void BM_PointOnCurveMoving(benchmark::State& state) {
    zutest::TestCurve curve = makeCurve(state);
    ZuImpPointOnCurve3d p(curve, 0.0);
    int i = 0;
    for (auto _ : state) {
        p.setParameter(stepParam(i++));
        benchmark::DoNotOptimize(p.point());
        benchmark::DoNotOptimize(p.deriv(1));
    }
    state.counters["evaluations/query"] =
        benchmark::Counter(static_cast<double>(curve.evaluateCalls()) / state.iterations());
}
BENCHMARK(BM_PointOnCurveMoving)->Arg(0)->Arg(1);

void BM_PointOnCurveMovingWithSecondDerivative(benchmark::State& state) {
    zutest::TestCurve curve = makeCurve(state);
    ZuImpPointOnCurve3d p(curve, 0.0);
    int i = 0;
    for (auto _ : state) {
        p.setParameter(stepParam(i++));
        benchmark::DoNotOptimize(p.point());
        benchmark::DoNotOptimize(p.deriv(1));
        benchmark::DoNotOptimize(p.deriv(2));
    }
}
BENCHMARK(BM_PointOnCurveMovingWithSecondDerivative)->Arg(0)->Arg(1);

void BM_CurveEvalPoint(benchmark::State& state) {
    zutest::TestCurve curve = makeCurve(state);
    WyArray<ZuVector3d> derivs;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evalPoint(stepParam(i++), 1, derivs));
        benchmark::DoNotOptimize(derivs[0]);
    }
}
BENCHMARK(BM_CurveEvalPoint)->Arg(0)->Arg(1);

// The floor: the same closed form without any record, cache or virtual call.
void BM_ClosedFormDirect(benchmark::State& state) {
    const zutest::TestShape shape = zutest::makeWobblyCircle(2.0);
    int i = 0;
    for (auto _ : state) {
        const double t = stepParam(i++);
        benchmark::DoNotOptimize(shape.point(t));
        benchmark::DoNotOptimize(shape.deriv(t, 1));
    }
}
BENCHMARK(BM_ClosedFormDirect);

} // namespace
