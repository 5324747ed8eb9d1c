#include <benchmark/benchmark.h>

#include <cmath>

#include "NmPolynom.h"
#include "NmTrigPoly.h"

namespace {

const double kRoots[8] = {-3.5, -2.25, -1.0, -0.25, 0.5, 1.75, 2.5, 4.0};

NmPolynom eightRealRoots() {
    NmPolynom p;
    for (double r : kRoots) {
        NmPolynom factor(1);
        factor[0] = -r;
        factor[1] = 1.0;
        p *= factor;
    }
    return p;
}

// Isolates the roots with the Sturm chain, then runs Newton and the polish from the middle of
// each isolating interval. Returns the number of roots found where they are known to be.
int isolateAndPolish(const NmPolynom& base, double* found) {
    NmPolynom p(base); // a fresh copy: the chain is built every time
    NmVector lo, hi;
    const int m = p.bracket(lo, hi, 1e-12);
    int good = 0;
    for (int i = 0; i < m && i < 8; ++i) {
        double x = lo[i] / 2 + hi[i] / 2;
        if (p.root(x) && p.polish(x))
            found[i] = x;
        good += std::fabs(found[i] - kRoots[i]) < 1e-12;
    }
    return good;
}

void BM_SturmIsolateAndPolishDegree8(benchmark::State& state) {
    const NmPolynom base = eightRealRoots();
    double found[8] = {0};
    if (isolateAndPolish(base, found) != 8) {
        state.SkipWithError("the roots were not all found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(isolateAndPolish(base, found));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SturmIsolateAndPolishDegree8);

void BM_NewtonDeflationDegree8(benchmark::State& state) {
    const NmPolynom p = eightRealRoots();
    NmVector roots;
    p.root(roots);
    if (roots.dim() != 8) {
        state.SkipWithError("the roots were not all found");
        return;
    }
    for (auto _ : state) {
        p.root(roots);
        benchmark::DoNotOptimize(roots[0]);
    }
}
BENCHMARK(BM_NewtonDeflationDegree8);

// root(roots) where Newton and deflation fall short: range(0) 0 is the polynomial with the
// roots +-0.5, +-1.5, +-2.5, +-3.5, which they miss entirely, 1 a degree-8 polynomial with four
// real roots and two complex pairs. The counter is the number of roots found.
void BM_AllRootsCompleted(benchmark::State& state) {
    NmPolynom p;
    const double pairs[2][2] = {{0.5, 1.0}, {-1.0, 2.0}}; // t^2 - 2 a t + a^2 + b^2
    const double real[4] = {-2.0, -0.75, 1.25, 3.0};
    for (int i = 0; i < 4; ++i) {
        NmPolynom f(state.range(0) ? 1 : 2);
        if (state.range(0)) {
            f[0] = -real[i];
            f[1] = 1.0;
        } else {
            const double r = 0.5 + i;
            f[0] = -r * r;
            f[1] = 0.0;
            f[2] = 1.0;
        }
        p *= f;
    }
    for (int i = 0; state.range(0) && i < 2; ++i) {
        NmPolynom q(2);
        q[0] = pairs[i][0] * pairs[i][0] + pairs[i][1] * pairs[i][1];
        q[1] = -2 * pairs[i][0];
        q[2] = 1.0;
        p *= q;
    }
    NmVector roots;
    for (auto _ : state) {
        p.root(roots);
        benchmark::DoNotOptimize(roots.dim());
    }
    state.counters["roots"] = roots.dim();
}
BENCHMARK(BM_AllRootsCompleted)->Arg(0)->Arg(1);

// root(roots) of a quartic with two real roots beside a complex pair, the shape of the equations
// of arcs that cross twice: (t + 0.8)(t - 1.3)(t^2 - t + 2.5). The counter is the number of
// roots found.
void BM_QuarticTwoRealRoots(benchmark::State& state) {
    NmPolynom p;
    const double factors[3][3] = {{0.8, 1.0, 0.0}, {-1.3, 1.0, 0.0}, {2.5, -1.0, 1.0}};
    for (const auto& f : factors) {
        NmPolynom q(f[2] != 0.0 ? 2 : 1);
        for (int k = 0; k <= q.degree(); ++k)
            q[k] = f[k];
        p *= q;
    }
    NmVector roots;
    for (auto _ : state) {
        p.root(roots);
        benchmark::DoNotOptimize(roots.dim());
    }
    state.counters["roots"] = roots.dim();
}
BENCHMARK(BM_QuarticTwoRealRoots);

// A conic through the four points of the unit circle at the chosen angles: the product of the
// two chords through them, which takes the half-angle quartic path.
NmTrigPoly fourRootEquation() {
    const double t[4] = {0.3, 1.7, 2.9, -2.2};
    double a[2], b[2], c[2];
    for (int i = 0; i < 2; ++i) {
        const double mid = (t[2 * i] + t[2 * i + 1]) / 2, half = (t[2 * i] - t[2 * i + 1]) / 2;
        a[i] = std::cos(mid);
        b[i] = std::sin(mid);
        c[i] = -std::cos(half);
    }
    return NmTrigPoly(a[0] * a[1], a[0] * b[1] + a[1] * b[0], b[0] * b[1],
                      a[0] * c[1] + a[1] * c[0], b[0] * c[1] + b[1] * c[0], c[0] * c[1]);
}

void BM_TrigSolveFourRoots(benchmark::State& state) {
    const NmTrigPoly p = fourRootEquation();
    NmVector cosines, sines;
    p.solve(cosines, sines);
    if (cosines.dim() != 4) {
        state.SkipWithError("the roots were not all found");
        return;
    }
    for (auto _ : state) {
        p.solve(cosines, sines);
        benchmark::DoNotOptimize(cosines[0]);
        benchmark::DoNotOptimize(sines[0]);
    }
}
BENCHMARK(BM_TrigSolveFourRoots);

void BM_TrigSolveLinear(benchmark::State& state) {
    const NmTrigPoly p(0.6, -0.8, 0.3);
    NmVector roots;
    for (auto _ : state) {
        p.solve(roots);
        benchmark::DoNotOptimize(roots[0]);
    }
}
BENCHMARK(BM_TrigSolveLinear);

} // namespace
