// Queries of an elliptical arc that run through the generic curve algorithms: the closest point
// of a point by the generic search (the arc's own closed form bypassed), with the blocks taken
// from the allocation hooks per query and the queries whose answer is farther than a dense
// brute-force minimum; and the arc length to 1e-10, by the arc and by the generic quadrature.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "bench/BlockCount.h"

namespace {

const double kTwoPi = 6.283185307179586;

ZuImpEllipArc3d openEllipse() {
    return ZuImpEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(2, 1, -2) / 3.0,
                           ZuVector3d(1, 2, 2) / 3.0, 3.0, 1.25, 0.4, 5.5);
}

// Points in and around the arc's box, the same for every run.
std::vector<ZuPoint3d> queryPoints(int n) {
    std::mt19937 rng(20000);
    std::uniform_real_distribution<double> u(-4.0, 4.0);
    std::vector<ZuPoint3d> q;
    for (int i = 0; i < n; ++i)
        q.emplace_back(1.0 + u(rng), 2.0 + u(rng), 3.0 + u(rng));
    return q;
}

// The smallest distance from q to the arc: dense samples, each local minimum polished by
// golden-section search between its neighbours, both ends included.
double bruteDistance(const ZuImpEllipArc3d& arc, double a, double b, const ZuPoint3d& q) {
    const int n = 2000;
    std::vector<double> d(n + 1);
    const auto t = [&](int i) { return i == n ? b : a + (b - a) * i / n; };
    for (int i = 0; i <= n; ++i)
        d[i] = arc.evalPoint(t(i)).distanceTo(q);
    double best = std::fmin(d[0], d[n]);
    for (int i = 1; i < n; ++i) {
        if (d[i] > d[i - 1] || d[i] > d[i + 1])
            continue;
        double lo = t(i - 1), hi = t(i + 1);
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        for (int k = 0; k < 80; ++k) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (arc.evalPoint(x1).distanceTo(q) < arc.evalPoint(x2).distanceTo(q))
                hi = x2;
            else
                lo = x1;
        }
        best = std::fmin(best, arc.evalPoint(0.5 * (lo + hi)).distanceTo(q));
    }
    return best;
}

// 20,000 query points in turn; the counters give the blocks allocated per query and the number
// of the 20,000 answers farther than the brute-force minimum by more than 1e-9 (checked once,
// outside the timing).
void BM_ArcClosestPointGeneric(benchmark::State& state) {
    const ZuImpEllipArc3d arc = openEllipse();
    const std::vector<ZuPoint3d> q = queryPoints(20000);
    ZuImpPointOnCurve3d onArc(arc);
    size_t i = 0;
    long blocks;
    {
        const BlockCount counting;
        for (auto _ : state) {
            arc.ZuImpCurve3d::getClosestPointTo(q[i++ % q.size()], onArc, ZuContext::gTol);
            benchmark::DoNotOptimize(onArc.parameter());
        }
        blocks = counting.count();
    }
    state.counters["blocks/query"] =
        benchmark::Counter(static_cast<double>(blocks) / state.iterations());
    if (state.thread_index() == 0) {
        int misses = 0;
        for (const ZuPoint3d& p : q) {
            arc.ZuImpCurve3d::getClosestPointTo(p, onArc, ZuContext::gTol);
            if (onArc.point().distanceTo(p) > bruteDistance(arc, 0.4, 5.5, p) + 1e-9)
                ++misses;
        }
        state.counters["misses"] = misses;
    }
}
BENCHMARK(BM_ArcClosestPointGeneric);

// The arc length of a full ellipse to 1e-10: the arc's own (the same quadrature, its speed from
// the arc directly) and the abstract curve's (the speed through a point on the arc).
void BM_ArcLength(benchmark::State& state) {
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 3), ZuVector3d(2, 1, -2) / 3.0,
                              ZuVector3d(1, 2, 2) / 3.0, 3.0, 1.25, 0.0, kTwoPi);
    for (auto _ : state)
        benchmark::DoNotOptimize(arc.length(0.0, kTwoPi, 1e-10));
}
BENCHMARK(BM_ArcLength);

void BM_ArcLengthGeneric(benchmark::State& state) {
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 3), ZuVector3d(2, 1, -2) / 3.0,
                              ZuVector3d(1, 2, 2) / 3.0, 3.0, 1.25, 0.0, kTwoPi);
    for (auto _ : state)
        benchmark::DoNotOptimize(arc.ZuImpCurve3d::length(0.0, kTwoPi, 1e-10));
}
BENCHMARK(BM_ArcLengthGeneric);

} // namespace
