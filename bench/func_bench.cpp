#include <benchmark/benchmark.h>

#include <cmath>

#include "NmFunc.h"
#include "NmFuncN.h"
#include "NmVector.h"
#include "numeric/NmFuncC1.h"
#include "numeric/NmFuncNC1.h"

namespace {

double sin20(void*, double t) {
    return std::sin(20 * t);
}

double sin20Slope(void*, double t) {
    return 20 * std::cos(20 * t);
}

// The speed of a sine arch: smooth and positive, an arc-length integrand.
double archSpeed(void*, double t) {
    const double c = std::cos(t);
    return std::sqrt(1 + c * c);
}

double distanceToParabola(void*, double t) {
    // Squared distance from (0.3, 2) to the point (t, t^2).
    const double dx = t - 0.3, dy = t * t - 2;
    return dx * dx + dy * dy;
}

double distanceSlope(void*, double t) {
    const double dx = t - 0.3, dy = t * t - 2;
    return 2 * dx + 4 * t * dy;
}

// All seven roots of sin(20 t) on [0, 1], in the generic closest point's 18 pieces.
void BM_AllRootsSin20(benchmark::State& state) {
    const NmFuncC1 f(nullptr, sin20, sin20Slope, 0, 1);
    NmVector roots;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.allRoots(18, roots, 1e-10));
        benchmark::DoNotOptimize(roots[roots.dim() - 1]);
    }
    state.counters["roots"] = roots.dim();
}
BENCHMARK(BM_AllRootsSin20);

void BM_RombergArch(benchmark::State& state) {
    const NmFunc f(nullptr, archSpeed);
    double out = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.romberg(0, 3.14159265358979323846, 1e-10, out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RombergArch);

void BM_QuadraArch(benchmark::State& state) {
    const NmFunc f(nullptr, archSpeed);
    double result = 0, error = 0, failX = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.quadra(0, 3.14159265358979323846, result, 1e-10, error, failX));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_QuadraArch);

// The local closest point of a curve: the squared distance minimised from values alone and with
// its slope.
void BM_MinimumValues(benchmark::State& state) {
    const NmFunc f(nullptr, distanceToParabola, -2, 2);
    for (auto _ : state) {
        double a = 0, x = 1.2, b = 2, fx = 0;
        benchmark::DoNotOptimize(f.minimum(a, x, b, fx, 1e-16));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_MinimumValues);

void BM_MinimumSlopes(benchmark::State& state) {
    const NmFuncC1 f(nullptr, distanceToParabola, distanceSlope, -2, 2);
    for (auto _ : state) {
        double a = 0, x = 1.2, b = 2, fx = 0;
        benchmark::DoNotOptimize(f.minimum(a, x, b, fx, 1e-16));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_MinimumSlopes);

double tilted(void*, const NmVector& x) {
    const double u = x[0] - 0.3, v = x[1] + 0.2;
    return 3 * u * u + 2 * u * v + v * v;
}

NmVector tiltedGradient(void*, const NmVector& x) {
    const double u = x[0] - 0.3, v = x[1] + 0.2;
    const double g[] = {6 * u + 2 * v, 2 * u + 2 * v};
    return NmVector(2, g);
}

// Conjugate gradients in two variables, the closest approach of two curve pieces.
void BM_ConjugateGradients(benchmark::State& state) {
    const NmFuncNC1 f(nullptr, 2, tilted, NmVector(2, -1.0), NmVector(2, 1.0), tiltedGradient);
    for (auto _ : state) {
        NmVector x(2, 0.9);
        double fx = 0;
        benchmark::DoNotOptimize(f.minimum(x, fx, 1e-10));
        benchmark::DoNotOptimize(x[0]);
    }
}
BENCHMARK(BM_ConjugateGradients);

} // namespace
