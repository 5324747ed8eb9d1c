// The intersection engine on its main roads: two waves crossing 64 times, a curve with loops
// against itself, and a line against a polyline of 1,000 vertices. Each case also reports what
// one search builds in the curves' sample trees: the pieces (one more than the splits), the
// blocks and the cones among them, and the samples taken.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "WyArray.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuUtil.h"
#include "kernel/ZuCurveSampleData.h"
#include "tests/support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;
const ZuTol kTol;

// The prolate cycloid (t - 2 sin t, -2 cos t): one loop per turn of t.
TestShape cycloid() {
    TestShape s;
    s.name = "cycloid";
    s.point = [](double t) { return ZuPoint3d(t - 2 * std::sin(t), -2 * std::cos(t), 0); };
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(1 - 2 * std::cos(t), 2 * std::sin(t), 0);
        case 2:
            return ZuVector3d(2 * std::sin(t), 2 * std::cos(t), 0);
        default:
            return ZuVector3d(2 * std::cos(t), -2 * std::sin(t), 0);
        }
    };
    return s;
}

struct TreeCounts {
    double pieces = 0, blocks = 0, validCones = 0, samples = 0;
};

// What the search left in a curve's sample tree for the range (searches on the XY plane take
// the identity as their sampling transform).
void countTree(const ZuImpCurve3d& c, const ZuImpInterval& range, TreeCounts& counts) {
    ZuImpPointOnCurve3d e(c);
    ZuCurveSampleData* data = zuiGetCurveSampleData(e, 2, range, ZuMatrix3d(), 0.0);
    if (!data)
        return;
    counts.samples += data->samples().count;
    std::vector<const ZuCurveSampleNode*> stack{data->tree().root};
    while (!stack.empty()) {
        const ZuCurveSampleNode* n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        ++counts.pieces;
        counts.blocks += n->piece.blockValid;
        counts.validCones += n->piece.coneValid;
        stack.push_back(n->firstChild);
        stack.push_back(n->secondChild);
    }
    data->deleteIfNotUsed();
}

ZuImpInterval rangeOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// One search with its trees kept, to count what it built in them.
template <class Search>
void reportTrees(benchmark::State& state, Search search, std::vector<const ZuImpCurve3d*> curves) {
    const short saved = ZuUtil::exactOffset;
    ZuUtil::exactOffset = 1;
    search();
    TreeCounts counts;
    for (const ZuImpCurve3d* c : curves)
        countTree(*c, rangeOf(*c), counts);
    for (const ZuImpCurve3d* c : curves)
        c->notifyModified(); // the kept trees go
    ZuUtil::exactOffset = saved;
    state.counters["pieces"] = counts.pieces;
    state.counters["blocks"] = counts.blocks;
    state.counters["cones"] = counts.validCones;
    state.counters["samples"] = counts.samples;
}

void BM_TwoWavesCrossing64Times(benchmark::State& state) {
    TestCurve up(makeSinusoid(1.0, 1.0), ZuImpInterval(0.5, 64 * kPi + 0.5));
    TestCurve down(makeSinusoid(-1.0, 1.0), ZuImpInterval(0.5, 64 * kPi + 0.5));
    ZuCurveIntData r;
    for (auto _ : state) {
        up.intersectWith(down, ZuVector3d::kZAxis, r, kTol);
        benchmark::DoNotOptimize(r.numIntPoints());
    }
    if (r.numIntPoints() != 64)
        state.SkipWithError("the waves cross 64 times");
    state.counters["points"] = r.numIntPoints();
    reportTrees(state, [&] { up.intersectWith(down, ZuVector3d::kZAxis, r, kTol); }, {&up, &down});
}
BENCHMARK(BM_TwoWavesCrossing64Times)->Unit(benchmark::kMillisecond);

void BM_ACurveWithItself(benchmark::State& state) {
    // Started off a multiple of the period: samples taken a whole number of periods apart
    // would all see the same point of a loop.
    TestCurve loops(cycloid(), ZuImpInterval(0.3, 16 * 2 * kPi + 0.3));
    ZuCurveIntData r;
    for (auto _ : state) {
        loops.intersectSelf(r, ZuVector3d::kZAxis, 0.0, kTol);
        benchmark::DoNotOptimize(r.numIntPoints());
    }
    // A loop crosses itself at 2 pi k +- 1.895 (where t = 2 sin t): the first and the last loop
    // are cut short of it, which leaves the 15 between, and they do not meet each other.
    if (r.numIntPoints() != 15)
        state.SkipWithError("the cycloid crosses itself 15 times");
    state.counters["points"] = r.numIntPoints();
    reportTrees(state, [&] { loops.intersectSelf(r, ZuVector3d::kZAxis, 0.0, kTol); }, {&loops});
}
BENCHMARK(BM_ACurveWithItself)->Unit(benchmark::kMillisecond);

void BM_LineWithAPolylineOf1000Vertices(benchmark::State& state) {
    WyArray<ZuPoint3d> zigzag;
    for (int i = 0; i < 1000; ++i)
        zigzag.append(ZuPoint3d(i, i % 2 ? 1.0 : -1.0, 0));
    const ZuImpPolyline3d polyline(zigzag, 0);
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData r;
    for (auto _ : state) {
        line.intersectWith(polyline, ZuVector3d::kZAxis, r, kTol);
        benchmark::DoNotOptimize(r.numIntPoints());
    }
    if (r.numIntPoints() != 999)
        state.SkipWithError("the line crosses every segment");
    state.counters["points"] = r.numIntPoints();
    reportTrees(state, [&] { line.intersectWith(polyline, ZuVector3d::kZAxis, r, kTol); },
                {&polyline});
}
BENCHMARK(BM_LineWithAPolylineOf1000Vertices)->Unit(benchmark::kMillisecond);

} // namespace
