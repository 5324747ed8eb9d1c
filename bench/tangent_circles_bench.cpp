#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint2d.h"
#include "analytic/ZuTangentCircles.h"

namespace {

// The sides of 64 random triangles, each side given by two of its points; the same every run.
struct Triangle {
    ZuPoint2d a1, b1, a2, b2, a3, b3;
};

std::vector<Triangle> triangles() {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::vector<Triangle> out;
    while (out.size() < 64) {
        const ZuPoint2d A(coord(rng), coord(rng)), B(coord(rng), coord(rng)),
            C(coord(rng), coord(rng));
        if (std::fabs((B - A).x * (C - A).y - (B - A).y * (C - A).x) < 1.0)
            continue;
        out.push_back({A, B, B, C, C, A});
    }
    return out;
}

// The incircle and the three excircles of each triangle.
void BM_CirclesTangentToThreeLines(benchmark::State& state) {
    const std::vector<Triangle> ts = triangles();
    for (auto _ : state) {
        for (const Triangle& t : ts) {
            ZuTangentCircles c{};
            zuiCirclesTangentToThreeLines(c, t.a1, t.b1, t.a2, t.b2, t.a3, t.b3);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_CirclesTangentToThreeLines);

// The full construction: the circle tangent to three straight curves of 2D objects, chosen by
// the points at the given parameters.
void BM_ArcTangentToThreeLines(benchmark::State& state) {
    const std::vector<Triangle> ts = triangles();
    std::vector<ZuImpLinearEnt3d> lines;
    lines.reserve(3 * ts.size());
    for (const Triangle& t : ts) {
        const ZuPoint2d pts[6] = {t.a1, t.b1, t.a2, t.b2, t.a3, t.b3};
        for (int k = 0; k < 3; ++k) {
            lines.emplace_back(ZuPoint3d(pts[2 * k].x, pts[2 * k].y, 0),
                               ZuPoint3d(pts[2 * k + 1].x, pts[2 * k + 1].y, 0), 0, 0);
            lines.back().setEntity2d(nullptr, Zu::kLine2d);
        }
    }
    ZuImpEllipArc3d arc;
    for (auto _ : state) {
        for (size_t i = 0; i < ts.size(); ++i) {
            double t1 = 0.5, t2 = 0.5, t3 = 0.5;
            int ok = 0;
            arc.set(static_cast<const ZuImpCurve3d&>(lines[3 * i]), lines[3 * i + 1],
                    lines[3 * i + 2], t1, t2, t3, ok);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(t1);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ts.size()));
}
BENCHMARK(BM_ArcTangentToThreeLines);

} // namespace
