// Nearest point on the test kind's circle traversed at varying speed: cold (a fresh curve, and a
// point on it with no evaluator data yet) and warm (one curve and one point reused for every
// query). Both run through the same 256 query points in turn and report the evaluations per
// query beside the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
// The test curve kind's definitions are compiled into this program by point_on_curve_bench.cpp.
#include "tests/support/TestCurves.h"

namespace {

const double kTwoPi = 6.283185307179586;

std::vector<ZuPoint3d> queryPoints() {
    std::vector<ZuPoint3d> q;
    for (int i = 0; i < 256; ++i) {
        const double a = 0.7 * i, r = 0.2 + 3.0 * ((i * 37) % 101) / 100.0;
        q.push_back(ZuPoint3d(r * std::cos(a), r * std::sin(a), 0.5 * std::sin(1.3 * i)));
    }
    return q;
}

zutest::TestCurve circle(double k) {
    return zutest::TestCurve(k > 0 ? zutest::makeSinusoid(0.3, k) : zutest::makeWobblyCircle(2.0),
                             ZuImpInterval(0.0, kTwoPi));
}

void BM_ClosestPointCold(benchmark::State& state) {
    const std::vector<ZuPoint3d> q = queryPoints();
    size_t i = 0;
    long evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zutest::TestCurve* c = new zutest::TestCurve(circle(0));
        state.ResumeTiming();
        {
            ZuImpPointOnCurve3d onCurve(*c);
            c->getClosestPointTo(q[i++ % q.size()], onCurve, ZuContext::gTol);
            benchmark::DoNotOptimize(onCurve.parameter());
        }
        state.PauseTiming();
        evaluations += c->evaluateCalls();
        delete c;
        state.ResumeTiming();
    }
    state.counters["evaluations/query"] =
        benchmark::Counter(static_cast<double>(evaluations) / state.iterations());
}
BENCHMARK(BM_ClosestPointCold);

// Argument: 0 the circle; k > 0 the sinusoid 0.3 sin(k t), whose waviness the search must
// resolve.
void BM_ClosestPointWarm(benchmark::State& state) {
    const std::vector<ZuPoint3d> q = queryPoints();
    zutest::TestCurve c = circle(static_cast<double>(state.range(0)));
    ZuImpPointOnCurve3d onCurve(c);
    size_t i = 0;
    for (auto _ : state) {
        ZuPoint3d p = q[i++ % q.size()];
        if (state.range(0) > 0)
            p.x = p.x + 3.0; // near the sinusoid on [0, 2 pi]
        c.getClosestPointTo(p, onCurve, ZuContext::gTol);
        benchmark::DoNotOptimize(onCurve.parameter());
    }
    state.counters["evaluations/query"] =
        benchmark::Counter(static_cast<double>(c.evaluateCalls()) / state.iterations());
}
BENCHMARK(BM_ClosestPointWarm)->Arg(0)->Arg(1)->Arg(12)->Arg(50);

// The public form: a fresh point on the curve per query.
void BM_ClosestPointByParam(benchmark::State& state) {
    const std::vector<ZuPoint3d> q = queryPoints();
    zutest::TestCurve c = circle(0);
    size_t i = 0;
    for (auto _ : state) {
        double t;
        benchmark::DoNotOptimize(c.closestPointTo(q[i++ % q.size()], t, ZuContext::gTol));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ClosestPointByParam);

void BM_LocalClosestPoint(benchmark::State& state) {
    const std::vector<ZuPoint3d> q = queryPoints();
    zutest::TestCurve c = circle(0);
    ZuImpPointOnCurve3d onCurve(c);
    size_t i = 0;
    for (auto _ : state) {
        const ZuPoint3d& p = q[i++ % q.size()];
        // A start near the foot, as a caller that tracks a moving point has it.
        const double angle = std::atan2(p.y, p.x);
        onCurve.setParameter(angle < 0 ? angle + kTwoPi : angle);
        c.getLocalClosestPoints(p, onCurve, nullptr, ZuContext::gTol);
        benchmark::DoNotOptimize(onCurve.parameter());
    }
}
BENCHMARK(BM_LocalClosestPoint);

} // namespace
