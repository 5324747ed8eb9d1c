#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZuImpHelix.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

const double kTwoPi = 6.283185307179586;

// A tilted tapered helix of the given turns, rising 0.4 a turn.
ZuImpHelix helixOf(double turns, double r1) {
    return ZuImpHelix(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2), ZuVector3d(2, 1, -2), 1.5, r1,
                      0.4 * turns, turns, true);
}

// Lengths over 64 ranges, for radii far apart (0), nearly equal (1) and equal (2).
void BM_HelixLength(benchmark::State& state) {
    const double r1[3] = {0.5, 1.5 + 1e-9, 1.5};
    const ZuImpHelix h = helixOf(3, r1[state.range(0)]);
    std::vector<double> ends;
    for (int i = 0; i < 64; ++i)
        ends.push_back(0.1 + 3 * kTwoPi * i / 64.0);
    for (auto _ : state) {
        for (double to : ends) {
            double l = h.length(0.05, to, 0);
            benchmark::DoNotOptimize(l);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ends.size()));
}
BENCHMARK(BM_HelixLength)->ArgName("radii")->Arg(0)->Arg(1)->Arg(2);

// The nearest point of 16 query points scattered about the helix, for 1 to a million turns.
void BM_HelixClosestPoint(benchmark::State& state) {
    const double turns = static_cast<double>(state.range(0));
    const ZuImpHelix h = helixOf(turns, 0.5);
    std::vector<ZuPoint3d> queries;
    for (int i = 0; i < 16; ++i) {
        const double t = kTwoPi * turns * (i + 0.5) / 16;
        const ZuPoint3d p = h.evalPoint(t);
        queries.push_back(ZuPoint3d(p.x + 0.3 * std::cos(3.0 * i), p.y - 0.2, p.z + 0.25));
    }
    ZuImpPointOnCurve3d onCurve;
    for (auto _ : state) {
        for (const ZuPoint3d& q : queries) {
            h.getClosestPointTo(q, onCurve, ZuTol());
            double t = onCurve.parameter();
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(queries.size()));
}
BENCHMARK(BM_HelixClosestPoint)->ArgName("turns")->Arg(1)->Arg(10)->Arg(100)->Arg(1000000);

// The same queries on the same helix with its frame skewed through the setters (an axis that is
// not unit, a start vector not perpendicular to it), for 1 to a million turns.
void BM_HelixClosestPointSkewed(benchmark::State& state) {
    const double turns = static_cast<double>(state.range(0));
    ZuImpHelix h = helixOf(turns, 0.5);
    h.setAxisVec(ZuVector3d(0.5, 1, 3));
    h.setStartVec(ZuVector3d(2, 0.5, 0));
    std::vector<ZuPoint3d> queries;
    for (int i = 0; i < 16; ++i) {
        const double t = kTwoPi * turns * (i + 0.5) / 16;
        const ZuPoint3d p = h.evalPoint(t);
        queries.push_back(ZuPoint3d(p.x + 0.3 * std::cos(3.0 * i), p.y - 0.2, p.z + 0.25));
    }
    ZuImpPointOnCurve3d onCurve;
    for (auto _ : state) {
        for (const ZuPoint3d& q : queries) {
            h.getClosestPointTo(q, onCurve, ZuTol());
            double t = onCurve.parameter();
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(queries.size()));
}
BENCHMARK(BM_HelixClosestPointSkewed)->ArgName("turns")->Arg(1)->Arg(10)->Arg(100)->Arg(1000000);

} // namespace
