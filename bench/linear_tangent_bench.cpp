// The tangent segments of straight curves: the common tangent of two circles from starts near
// each of its four solutions in turn, and the tangent from a point to a circle and to an
// ellipse, which scans the curve's flat spans before its Newton iteration.

#include <benchmark/benchmark.h>

#include <cmath>

#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

const double kTwoPi = 6.283185307179586;

ZuImpEllipArc3d xyArc(const ZuPoint3d& c, double a, double b) {
    return ZuImpEllipArc3d(c, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), a, b, 0.0, kTwoPi);
}

void BM_CommonTangentOfTwoCircles(benchmark::State& state) {
    const ZuImpEllipArc3d k1 = xyArc(ZuPoint3d(0, 0, 0), 1.0, 1.0);
    const ZuImpEllipArc3d k2 = xyArc(ZuPoint3d(5, 0, 0), 2.0, 2.0);
    // Near the outer pair at +- acos(-0.2) and the inner pair at +- acos(0.6).
    const double outer = std::acos(-0.2), inner = std::acos(0.6);
    const double starts[4][2] = {{outer + 0.2, outer - 0.1},
                                 {-outer - 0.2, -outer + 0.1},
                                 {inner + 0.2, inner + 3.0},
                                 {-inner - 0.2, -inner + 3.3}};
    ZuImpLinearEnt3d segment(1, 1);
    size_t i = 0;
    for (auto _ : state) {
        const double* s = starts[i++ % 4];
        double t1 = s[0], t2 = s[1];
        int success;
        segment.set(k1, k2, t1, t2, success);
        benchmark::DoNotOptimize(success);
        benchmark::DoNotOptimize(t1);
    }
}
BENCHMARK(BM_CommonTangentOfTwoCircles);

// Argument 0: a circle; 1: an ellipse.
void BM_TangentFromAPoint(benchmark::State& state) {
    const ZuImpEllipArc3d curve = state.range(0) == 0 ? xyArc(ZuPoint3d(0, 0, 0), 1.0, 1.0)
                                                      : xyArc(ZuPoint3d(0, 0, 0), 3.0, 1.0);
    const ZuPoint3d from(4, 2, 0);
    ZuImpLinearEnt3d segment(1, 1);
    size_t i = 0;
    for (auto _ : state) {
        double t = (i++ % 2) ? 0.3 : 2.0;
        int success;
        segment.set(curve, from, t, success);
        benchmark::DoNotOptimize(success);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TangentFromAPoint)->Arg(0)->Arg(1);

} // namespace
