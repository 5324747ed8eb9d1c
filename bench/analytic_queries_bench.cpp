// Closed-form queries of the analytic kinds: the closest pair and the crossing of two straight
// curves, cuts of arcs by lines and planes, arc lengths (the circle's closed form beside the
// ellipse's quadrature), the closest point of an arc, its bound blocks and its samples; and the
// closest pair of a plane and a curve of no closed form, and of a bounded plane and a curve. Every
// query runs over the same fixed inputs in turn, and every result is used.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "tests/support/TestCurves.h"

namespace {

const double kTwoPi = 6.283185307179586;

// 64 segments of one fixed pseudo-random set, in space or (flat) in the XY plane.
std::vector<ZuImpLinearEnt3d> segments(bool flat) {
    std::vector<ZuImpLinearEnt3d> s;
    for (int i = 0; i < 64; ++i) {
        const ZuPoint3d p(std::sin(1.7 * i), std::cos(2.3 * i), flat ? 0.0 : std::sin(0.9 * i));
        const ZuVector3d d(std::cos(1.1 * i), std::sin(0.7 * i) + 1.5,
                           flat ? 0.0 : std::cos(3.1 * i));
        s.emplace_back(p - d, 2.0 * d, 1, 1);
    }
    return s;
}

ZuImpEllipArc3d arcOf(int kind) {
    if (kind == 0)
        return ZuImpEllipArc3d(ZuPoint3d(0.2, -0.1, 0), ZuVector3d(0, 0, 1), 1.5);
    return ZuImpEllipArc3d(ZuPoint3d(0.2, -0.1, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0,
                           0.75, 0.0, kTwoPi);
}

// The closest pair of two segments: the feet of the common perpendicular, or the ends.
void BM_LineLineClosestPair(benchmark::State& state) {
    const std::vector<ZuImpLinearEnt3d> s = segments(false);
    size_t i = 0;
    for (auto _ : state) {
        const ZuImpLinearEnt3d& a = s[i % s.size()];
        const ZuImpLinearEnt3d& b = s[(i * 7 + 3) % s.size()];
        ++i;
        ZuPoint3d q;
        benchmark::DoNotOptimize(a.closestPointToLine(b, q, ZuContext::gTol));
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_LineLineClosestPair);

// The crossing of two segments in the XY plane (argument 0) and in space (1): 64 pairs built
// through a common point, half of them crossing within both segments.
void BM_LineLineIntersect(benchmark::State& state) {
    const bool flat = state.range(0) == 0;
    std::vector<ZuImpLinearEnt3d> first, second;
    for (int i = 0; i < 64; ++i) {
        const ZuPoint3d x(std::sin(1.7 * i), std::cos(2.3 * i), flat ? 0.0 : std::sin(0.9 * i));
        const ZuVector3d d1(std::cos(1.1 * i), std::sin(0.7 * i) + 1.5, flat ? 0.0 : 0.5);
        const ZuVector3d d2(std::sin(0.3 * i) - 1.5, std::cos(1.9 * i), flat ? 0.0 : -0.5);
        const double t = i % 2 ? 0.5 : 1.5; // where the common point lies on the first
        first.emplace_back(x - t * d1, d1, 1, 1);
        second.emplace_back(x - 0.5 * d2, d2, 1, 1);
    }
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const size_t k = i++ % first.size();
        ZuPoint3d p;
        found += first[k].intersectNonParallel(second[k], p, ZuContext::gTol);
        benchmark::DoNotOptimize(p);
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LineLineIntersect)->ArgName("space")->Arg(0)->Arg(1);

// The cut of a circle (argument 0) or an ellipse (1) by segments in its plane.
void BM_ArcLineIntersect(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    const std::vector<ZuImpLinearEnt3d> s = segments(true);
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        int count = 0, tangent = 0;
        ZuPoint3d p1, p2;
        arc.intersectWithLine(s[i++ % s.size()], count, p1, p2, tangent, ZuContext::gTol);
        found += count;
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArcLineIntersect)->ArgName("ellipse")->Arg(0)->Arg(1);

// The cut of an arc by planes through its centre region at varying slopes.
void BM_ArcPlaneIntersect(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    std::vector<ZuImpPlanarEnt> planes;
    for (int i = 0; i < 64; ++i)
        planes.emplace_back(ZuPoint3d(0.5 * std::sin(1.3 * i), 0.3 * std::cos(0.7 * i), 0),
                            ZuVector3d(std::cos(0.4 * i), std::sin(0.4 * i), 0.3 * std::sin(i)));
    size_t i = 0;
    for (auto _ : state) {
        int count = 0, tangent = 0;
        ZuPoint3d p1, p2;
        arc.intersectWithPlane(planes[i++ % planes.size()], count, p1, p2, tangent,
                               ZuContext::gTol);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(p1);
    }
}
BENCHMARK(BM_ArcPlaneIntersect)->ArgName("ellipse")->Arg(0)->Arg(1);

// Arc lengths over 32 ranges: the circle's closed form (argument 0) beside the ellipse's
// quadrature to 1e-10 (1).
void BM_ArcLength(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const double from = 0.1 * (i % 32), to = from + 0.2 + 0.18 * (i % 32);
        ++i;
        benchmark::DoNotOptimize(arc.length(from, to, 1e-10));
    }
}
BENCHMARK(BM_ArcLength)->ArgName("ellipse")->Arg(0)->Arg(1);

// The closest point of a circle (argument 0) or an ellipse (1) to 64 points about it, in and
// out of its plane.
void BM_ArcClosestPoint(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(static_cast<int>(state.range(0)));
    std::vector<ZuPoint3d> q;
    for (int i = 0; i < 64; ++i) {
        const double a = 0.61 * i, r = 0.3 + 2.5 * ((i * 13) % 64) / 64.0;
        q.push_back(ZuPoint3d(r * std::cos(a), r * std::sin(a), 0.4 * std::sin(1.7 * i)));
    }
    size_t i = 0;
    for (auto _ : state) {
        double t = 0.0;
        benchmark::DoNotOptimize(arc.closestPointTo(q[i++ % q.size()], t, ZuContext::gTol));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ArcClosestPoint)->ArgName("ellipse")->Arg(0)->Arg(1);

// The box (argument 0) and the oriented block (1) of an ellipse over 32 ranges; the arc hears
// two interval events per block.
void BM_ArcBoundBlock(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(1);
    const int oriented = static_cast<int>(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        const double from = 0.2 * (i % 32);
        ++i;
        benchmark::DoNotOptimize(arc.boundBlock(3, ZuImpInterval(from, from + 1.5), oriented));
    }
}
BENCHMARK(BM_ArcBoundBlock)->ArgName("oriented")->Arg(0)->Arg(1);

// 1500 samples of a full ellipse, with both derivatives, into reused arrays.
void BM_ArcSamples(benchmark::State& state) {
    const ZuImpEllipArc3d arc = arcOf(1);
    ZuImpPointOnCurve3d onArc;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1, d2;
    for (auto _ : state) {
        arc.getSamplePoints(0.0, kTwoPi, 1e-9, onArc, points, params, &d1, &d2);
        benchmark::DoNotOptimize(points[points.length() - 1]);
        benchmark::DoNotOptimize(d2[d2.length() - 1]);
    }
    state.SetItemsProcessed(state.iterations() * 1501);
}
BENCHMARK(BM_ArcSamples);

// The closest pair of a helix of two and a half turns and 32 planes of varying slopes and
// distances, through the helix's samples; the share of planes that cut it is counted.
void BM_PlaneClosestPointToSampledCurve(benchmark::State& state) {
    const zutest::TestCurve helix(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 16.0));
    std::vector<ZuImpPlanarEnt> planes;
    for (int i = 0; i < 32; ++i) {
        const ZuVector3d n(std::cos(0.7 * i), std::sin(0.7 * i), 0.5 + std::sin(1.3 * i));
        const double h = i % 2 ? 0.5 : 3.0 + 0.1 * i;
        planes.emplace_back(ZuPoint3d(0, 0, 0) + (h / n.length()) * n, n);
    }
    size_t i = 0;
    long cuts = 0;
    for (auto _ : state) {
        ZuPoint3d onCurve;
        const ZuPoint3d onPlane =
            planes[i++ % planes.size()].closestPointTo(helix, onCurve, ZuContext::gTol);
        cuts += onPlane.distanceTo(onCurve) < 1e-9;
        benchmark::DoNotOptimize(onCurve);
    }
    state.counters["cuts"] =
        benchmark::Counter(static_cast<double>(cuts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaneClosestPointToSampledCurve);

// The closest pair of 32 squares of varying slopes and heights and one arc (Arg 0) or the
// helix of the case above (Arg 1): the pair through the boundary lines against the points over
// the inside; the share of squares that the curve meets is counted.
void BM_BoundedPlaneClosestPointToCurve(benchmark::State& state) {
    const ZuImpEllipArc3d arc(ZuPoint3d(0.5, 0.5, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 0.6, 0.8),
                              1.5, 1.5, 0.3, 4.5);
    const zutest::TestCurve helix(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 16.0));
    const ZuImpCurve3d& curve = state.range(0) ? static_cast<const ZuImpCurve3d&>(helix)
                                               : static_cast<const ZuImpCurve3d&>(arc);
    std::vector<ZuImpPlanarEnt> squares;
    for (int i = 0; i < 32; ++i) {
        const ZuVector3d u(std::cos(0.7 * i), std::sin(0.7 * i), 0.3 * std::sin(1.3 * i));
        const ZuVector3d v(-std::sin(0.7 * i), std::cos(0.7 * i), 0.2);
        squares.emplace_back(ZuPoint3d(-1, -1, i % 2 ? 0.5 : 3.0 + 0.1 * i), 2.0 * u, 2.0 * v, 1);
    }
    size_t i = 0;
    long meets = 0;
    for (auto _ : state) {
        ZuPoint3d onCurve;
        const ZuPoint3d onPlane =
            squares[i++ % squares.size()].closestPointTo(curve, onCurve, ZuContext::gTol);
        meets += onPlane.distanceTo(onCurve) < 1e-9;
        benchmark::DoNotOptimize(onCurve);
    }
    state.counters["meets"] =
        benchmark::Counter(static_cast<double>(meets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoundedPlaneClosestPointToCurve)->ArgName("sampled")->Arg(0)->Arg(1);

} // namespace
