// The closed-form intersections of straight curves and circles beside the abstract curve's own
// road on the same pairs: its shared-stretch test and then the subdivision search over the
// curves' sample trees. Argument 0 runs the kinds' intersectWith, argument 1 the generic road;
// both fill a ZuCurveIntData, and the points found per pair are counted, so that the two
// columns can be seen to answer alike.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveIntersect.h"

namespace {

const ZuVector3d kUp(0, 0, 1);

// The generic road of ZuImpCurve3d::intersectWith once the question has come back to it.
int searchPair(const ZuImpCurve3d& a, const ZuImpCurve3d& b, ZuCurveIntData& result) {
    if (a.overlap(b, result, ZuContext::gTol))
        return 1;
    ZuImpInterval ra, rb;
    a.getInterval(ra, 0, 0);
    b.getInterval(rb, 0, 0);
    return zuiIntersectCurves(ra, rb, a, b, kUp, result, ZuContext::gTol);
}

template <class A, class B>
void run(benchmark::State& state, const std::vector<A>& first, const std::vector<B>& second) {
    const bool generic = state.range(0) != 0;
    ZuCurveIntData result;
    size_t i = 0;
    long points = 0;
    for (auto _ : state) {
        const size_t k = i++ % first.size();
        if (generic)
            searchPair(first[k], second[k], result);
        else
            first[k].intersectWith(second[k], kUp, result, ZuContext::gTol);
        points += result.numIntPoints();
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}

// 32 pairs of segments in the XY plane through a common point, half of them crossing within
// both.
void BM_LineLineIntersectWith(benchmark::State& state) {
    std::vector<ZuImpLinearEnt3d> a, b;
    for (int i = 0; i < 32; ++i) {
        const ZuPoint3d x(std::sin(1.7 * i), std::cos(2.3 * i), 0);
        const ZuVector3d d1(std::cos(1.1 * i), std::sin(0.7 * i) + 1.5, 0);
        const ZuVector3d d2(std::sin(0.3 * i) - 1.5, std::cos(1.9 * i), 0);
        const double t = i % 2 ? 0.5 : 1.5;
        a.emplace_back(x - t * d1, d1, 1, 1);
        b.emplace_back(x - 0.5 * d2, d2, 1, 1);
    }
    run(state, a, b);
}
BENCHMARK(BM_LineLineIntersectWith)->ArgName("generic")->Arg(0)->Arg(1);

// 32 chords of a circle of radius 1.5, reaching both, one or none of their two points.
void BM_ArcLineIntersectWith(benchmark::State& state) {
    std::vector<ZuImpEllipArc3d> a;
    std::vector<ZuImpLinearEnt3d> b;
    for (int i = 0; i < 32; ++i) {
        a.emplace_back(ZuPoint3d(0.2, -0.1, 0), kUp, 1.5);
        const double ta = 0.9 * i, tb = ta + 1.0 + 0.07 * i;
        const ZuPoint3d p(0.2 + 1.5 * std::cos(ta), -0.1 + 1.5 * std::sin(ta), 0);
        const ZuPoint3d q(0.2 + 1.5 * std::cos(tb), -0.1 + 1.5 * std::sin(tb), 0);
        const double lo = i % 3 == 0 ? 0.2 : -0.3, hi = i % 4 == 0 ? 0.8 : 1.3;
        b.emplace_back(p + lo * (q - p), p + hi * (q - p), 1, 1);
    }
    run(state, a, b);
}
BENCHMARK(BM_ArcLineIntersectWith)->ArgName("generic")->Arg(0)->Arg(1);

// 32 pairs of full circles whose centres lie between 0.5 and 2.5 apart (radii 1 and 1.2):
// two crossings each, and one touch among them.
void BM_ArcArcIntersectWith(benchmark::State& state) {
    std::vector<ZuImpEllipArc3d> a, b;
    for (int i = 0; i < 32; ++i) {
        const double d = i == 31 ? 2.2 : 0.5 + 1.6 * i / 31.0, w = 0.37 * i;
        const ZuPoint3d o(std::sin(1.3 * i), std::cos(0.7 * i), 0);
        a.emplace_back(o, kUp, 1.0);
        b.emplace_back(o + ZuVector3d(d * std::cos(w), d * std::sin(w), 0), kUp, 1.2);
    }
    run(state, a, b);
}
BENCHMARK(BM_ArcArcIntersectWith)->ArgName("generic")->Arg(0)->Arg(1);

} // namespace
