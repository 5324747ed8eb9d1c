// The nearest pair of two wavy curves: two sinusoids of the test kind crossing each other's
// waves at an angle, over a range of waviness. Each query moves the second curve a little
// (through 64 fixed offsets), so that no cache answers it; the evaluations per query and the
// distance found are reported beside the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "tests/support/TestCurves.h"

namespace {

// Argument: the number of waves of each curve over its interval [0, 2 pi].
void BM_ClosestPairWavyCurves(benchmark::State& state) {
    const double k = static_cast<double>(state.range(0));
    zutest::TestCurve a(zutest::makeSinusoid(0.4, k), ZuImpInterval(0.0, 6.283185307179586));
    std::vector<zutest::TestCurve*> others;
    for (int i = 0; i < 64; ++i) {
        zutest::TestCurve* b = new zutest::TestCurve(zutest::makeSinusoid(0.3, k + 0.5),
                                                     ZuImpInterval(0.0, 6.283185307179586));
        // Turned by 0.4 about the middle of the first curve, then lifted by 0.9 plus an offset.
        b->transformBy(ZuMatrix3d::translation(ZuVector3d(0.0, 0.9 + 0.01 * i, 0.003 * i)) *
                       ZuMatrix3d::rotation(0.4, ZuVector3d::kZAxis, ZuPoint3d(3.14, 0, 0)));
        others.push_back(b);
    }
    size_t i = 0;
    long evaluations = 0;
    double distance = 0.0;
    for (auto _ : state) {
        const zutest::TestCurve& b = *others[i++ % others.size()];
        ZuImpPointOnCurve3d onA(a), onB(b);
        a.getClosestPointTo(b, onA, onB, ZuContext::gTol);
        distance = onA.point().distanceTo(onB.point());
        benchmark::DoNotOptimize(distance);
    }
    for (zutest::TestCurve* b : others) {
        evaluations += b->evaluateCalls();
        delete b;
    }
    evaluations += a.evaluateCalls();
    state.counters["evaluations/query"] =
        benchmark::Counter(static_cast<double>(evaluations) / state.iterations());
    state.counters["last distance"] = distance;
}
BENCHMARK(BM_ClosestPairWavyCurves)->Arg(1)->Arg(3)->Arg(6)->Arg(12);

} // namespace
