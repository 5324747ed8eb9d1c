// The nearest point of an elliptical arc to a point: the arc's closed form against the generic
// search of the abstract curve, which answered for arcs before, on the same queries. Argument
// 0: points about a full ellipse, in and off its plane; 1: points inside the evolute of a
// bounded arc that leaves their nearest foot out (the second foot or an end answers); 2: points
// at and near the evolute's cusps; 3: a circular arc.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "bench/BlockCount.h"

namespace {

const double kTwoPi = 6.283185307179586;

// The blocks taken from the allocation hook while a benchmark runs, reported per query.
class CountBlocks {
public:
    explicit CountBlocks(benchmark::State& state) : mState(state) {}
    ~CountBlocks() {
        mState.counters["blocks/query"] = benchmark::Counter(
            static_cast<double>(mCount.count()) / static_cast<double>(mState.iterations()));
    }

private:
    benchmark::State& mState;
    BlockCount mCount;
};

struct QuerySet {
    ZuImpEllipArc3d arc;
    std::vector<ZuPoint3d> points;
};

ZuPoint3d at(const ZuImpEllipArc3d& a, double x, double y, double z) {
    return a.center() + x * a.majorAxis() + y * a.minorAxis() + z * a.normal();
}

QuerySet querySet(int kind) {
    const ZuVector3d u = ZuVector3d(2, 1, -2) / 3.0, v = ZuVector3d(1, 2, 2) / 3.0;
    const ZuPoint3d o(1.5, -2.0, 0.75);
    QuerySet q{kind == 1   ? ZuImpEllipArc3d(o, u, v, 3.0, 1.2, 3.3, 6.0)
               : kind == 3 ? ZuImpEllipArc3d(o, u, v, 2.0, 2.0, 0.5, 5.0)
                           : ZuImpEllipArc3d(o, u, v, 3.0, 1.2, 0.0, kTwoPi),
               {}};
    const double a = 3.0, b = 1.2, cusp = (a * a - b * b) / a;
    for (int i = 0; i < 256; ++i) {
        const double t = 0.37 + 0.39 * i, k = ((i * 37) % 101) / 100.0;
        switch (kind) {
        case 1: // inside the evolute, above the major axis
            q.points.push_back(
                at(q.arc, (2 * k - 1) * 0.8 * cusp, 0.05 + 0.3 * k * std::sin(t), 0));
            break;
        case 2: {
            const double d = (i % 2 ? 1.0 : -1.0) * std::pow(10.0, -(i % 12));
            q.points.push_back(at(q.arc, cusp * (1 + d), (i % 3) * 1e-9, 0));
            break;
        }
        default: {
            const double r = 0.2 + 1.8 * k;
            q.points.push_back(
                at(q.arc, r * a * std::cos(t), r * b * std::sin(t), std::sin(3.0 * i)));
        }
        }
    }
    return q;
}

void BM_ArcClosestPointClosedForm(benchmark::State& state) {
    const QuerySet q = querySet(static_cast<int>(state.range(0)));
    size_t i = 0;
    const CountBlocks counting(state);
    for (auto _ : state) {
        double t;
        benchmark::DoNotOptimize(
            q.arc.closestPointTo(q.points[i++ % q.points.size()], t, ZuContext::gTol));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ArcClosestPointClosedForm)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The abstract curve's search that the closed form replaces, through one point on the arc
// reused for every query.
void BM_ArcClosestPointGenericSearch(benchmark::State& state) {
    const QuerySet q = querySet(static_cast<int>(state.range(0)));
    ZuImpPointOnCurve3d onArc(q.arc);
    size_t i = 0;
    const CountBlocks counting(state);
    for (auto _ : state) {
        q.arc.ZuImpCurve3d::getClosestPointTo(q.points[i++ % q.points.size()], onArc,
                                              ZuContext::gTol);
        benchmark::DoNotOptimize(onArc.parameter());
    }
}
BENCHMARK(BM_ArcClosestPointGenericSearch)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The nearest pair of two coplanar circular arcs and of an elliptical arc and a segment: the
// closed forms against the abstract curve's pair search on the same pairs. Argument 0: circles
// apart; 1: crossing circles; 2: an arc and a segment along its plane; 3: a segment across it.
struct PairSet {
    ZuImpEllipArc3d arc, other;
    ZuImpLinearEnt3d line;
};

PairSet pairSet(int kind) {
    const ZuVector3d u = ZuVector3d(2, 1, -2) / 3.0, v = ZuVector3d(1, 2, 2) / 3.0;
    const ZuPoint3d o(1.5, -2.0, 0.75);
    const ZuVector3d n = u.crossProduct(v);
    PairSet p{kind >= 2 ? ZuImpEllipArc3d(o, u, v, 3.0, 1.2, 0.3, 5.0)
                        : ZuImpEllipArc3d(o, u, v, 2.0, 2.0, 0.3, 5.0),
              ZuImpEllipArc3d(o + (kind == 1 ? 3.0 : 6.0) * u + 0.5 * v, u, v, 1.5, 1.5, 1.0, 6.0),
              kind == 3 ? ZuImpLinearEnt3d(o + 0.5 * u - 2.0 * n, o + 1.0 * v + 3.0 * n, 1, 1)
                        : ZuImpLinearEnt3d(o - 4.0 * u + 0.3 * v + 0.5 * n,
                                           o + 4.0 * u + 0.6 * v + 0.5 * n, 1, 1)};
    return p;
}

void BM_ArcPairClosedForm(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const PairSet p = pairSet(kind);
    ZuImpPointOnCurve3d onArc(p.arc), onOther(p.other);
    const CountBlocks counting(state);
    for (auto _ : state) {
        if (kind >= 2)
            p.arc.getClosestPointToLine(p.line, onArc, onOther, ZuContext::gTol);
        else
            p.arc.getClosestPointToArc(p.other, onArc, onOther, ZuContext::gTol);
        benchmark::DoNotOptimize(onArc.parameter());
        benchmark::DoNotOptimize(onOther.parameter());
    }
}
BENCHMARK(BM_ArcPairClosedForm)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_ArcPairGenericSearch(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const PairSet p = pairSet(kind);
    const ZuImpCurve3d& other = kind >= 2 ? static_cast<const ZuImpCurve3d&>(p.line) : p.other;
    ZuImpPointOnCurve3d onArc(p.arc), onOther(other);
    const CountBlocks counting(state);
    for (auto _ : state) {
        p.arc.ZuImpCurve3d::getClosestPointTo(other, onArc, onOther, ZuContext::gTol);
        benchmark::DoNotOptimize(onArc.parameter());
        benchmark::DoNotOptimize(onOther.parameter());
    }
}
BENCHMARK(BM_ArcPairGenericSearch)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

} // namespace
