// The closest point of an ellipse to points near its evolute (centres of curvature), where the
// squared distance is stationary to second order and its slope hovers at zero within rounding
// over a span, beside ordinary points around the same ellipses. Argument 0: ordinary points;
// 1: points at and near the evolute; 2: the query the search once spent seconds on.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

struct Query {
    const ZuImpEllipArc3d* arc;
    ZuPoint3d p;
};

struct Ellipse {
    ZuPoint3d c;
    ZuVector3d u, v;
    double a, b;
};

const Ellipse kEllipses[] = {
    {ZuPoint3d(-1.2168604860273207, -0.52045984280291524, -3.8544209076227842),
     ZuVector3d(0, 0.35715941796955608, 0.9340434412572296),
     ZuVector3d(-0.90124175738428391, -0.40473654860020886, 0.15476311244633845), 3.0, 1.2},
    {ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0, 1.0},
    {ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1), 5.0, 0.5},
    {ZuPoint3d(-2, 1, 0), ZuVector3d(0.6, 0.8, 0), ZuVector3d(-0.8, 0.6, 0), 1.5, 1.4},
};

// The centre of curvature at t: ((a^2 - b^2) / a cos^3 t, (b^2 - a^2) / b sin^3 t) in the
// ellipse's frame.
ZuPoint3d evolutePoint(const Ellipse& e, double t) {
    const double ct = std::cos(t), st = std::sin(t);
    return e.c + e.u * ((e.a * e.a - e.b * e.b) / e.a * ct * ct * ct) +
           e.v * ((e.b * e.b - e.a * e.a) / e.b * st * st * st);
}

void BM_ClosestPointNearTheEvolute(benchmark::State& state) {
    std::vector<ZuImpEllipArc3d> arcs;
    for (const Ellipse& e : kEllipses)
        arcs.emplace_back(e.c, e.u, e.v, e.a, e.b);
    std::vector<Query> queries;
    const double offsets[] = {0.0, 1e-12, 1e-9, 1e-6, 1e-4, 1e-2};
    for (size_t k = 0; k < arcs.size(); ++k) {
        const Ellipse& e = kEllipses[k];
        for (int i = 0; i < 16; ++i) {
            const double t = 0.37 + 0.39 * i;
            if (state.range(0) == 0) {
                // Ordinary: points about the ellipse, in and out of its plane.
                const double r = 0.3 + 1.7 * ((i * 7) % 16) / 16.0;
                const ZuPoint3d p = e.c + e.u * (r * e.a * std::cos(t)) +
                                    e.v * (r * e.b * std::sin(t)) +
                                    e.u.crossProduct(e.v) * (0.5 * std::sin(3.0 * i));
                queries.push_back({&arcs[k], p});
            } else if (state.range(0) == 1) {
                const ZuVector3d dir(std::cos(2.1 * i), std::sin(1.3 * i), std::cos(0.7 * i));
                queries.push_back(
                    {&arcs[k], evolutePoint(e, t) + dir * (offsets[i % 6] / dir.length())});
            }
        }
    }
    if (state.range(0) == 2)
        queries.push_back(
            {&arcs[0], ZuPoint3d(4.3126004543755094, 1.9648358715538585, -4.7985038426609306)});
    size_t i = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        double t;
        benchmark::DoNotOptimize(q.arc->closestPointTo(q.p, t, ZuContext::gTol));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ClosestPointNearTheEvolute)->Arg(0)->Arg(1)->Arg(2);

} // namespace
