/*
 * Times products and inverses of the small matrix types on inputs built before the timed loop. Two
 * builders supply the 3D matrices: an affine one, and the same one with three entries of its
 * bottom row set to make it projective. The projective matrix is inverted through three overloads
 * of inverse, so those timings compare the methods on equal input. Results go through
 * DoNotOptimize, without which the compiler could drop the work.
 */
#include <benchmark/benchmark.h>

#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

namespace {

// The same affine and projective inputs for every run.
ZuMatrix3d affine() {
    // The scaling is multiplied on the right, so a point is first scaled about (1, 1, 1) and then
    // turned about the axis through (3, 4, -5).
    ZuMatrix3d m = ZuMatrix3d::rotation(0.83, ZuVector3d(1, -2, 0.5), ZuPoint3d(3, 4, -5));
    m.postMultBy(ZuMatrix3d::scaling(1.5, ZuPoint3d(1, 1, 1)));
    return m;
}

// The bottom row becomes (0.1, -0.2, 0.05, 1), so the point (0.3, -8, 2.5) gets the weight 0.03 +
// 1.6 + 0.125 + 1 = 1.755 instead of 1.
ZuMatrix3d projective() {
    ZuMatrix3d m = affine();
    m(3, 0) = 0.1;
    m(3, 1) = -0.2;
    m(3, 2) = 0.05;
    return m;
}

// The input is the same point at every run (the matrix scales, so transforming the result again
// would run into infinities); DoNotOptimize keeps the compiler from hoisting the product.
void BM_PointTransformAffine(benchmark::State& state) {
    const ZuMatrix3d m = affine();
    ZuPoint3d p(0.3, -8, 2.5), q;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(q.setToProduct(m, p));
    }
}
BENCHMARK(BM_PointTransformAffine);

void BM_PointTransformProjective(benchmark::State& state) {
    const ZuMatrix3d m = projective();
    const ZuPoint3d p(0.3, -8, 2.5);
    for (auto _ : state) {
        ZuPoint3d q = m * p;
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_PointTransformProjective);

void BM_VectorTransform(benchmark::State& state) {
    const ZuMatrix3d m = affine();
    ZuVector3d v(0.3, -8, 2.5), w;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(w.setToProduct(m, v));
    }
}
BENCHMARK(BM_VectorTransform);

void BM_Matrix3dProduct(benchmark::State& state) {
    const ZuMatrix3d a = affine(), b = projective();
    for (auto _ : state) {
        ZuMatrix3d c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Matrix3dProduct);

void BM_Matrix2dInverse(benchmark::State& state) {
    // With the shear the determinant is 1 - 0.25 sin 0.7, about 0.84, so the matrix stays
    // invertible.
    ZuMatrix2d m = ZuMatrix2d::rotation(0.7, ZuPoint2d(-3, 4));
    m(0, 1) += 0.25; // a shear, so the inverse is no transpose
    for (auto _ : state) {
        ZuMatrix2d inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Matrix2dInverse);

void BM_Matrix3dInverseAffine(benchmark::State& state) {
    const ZuMatrix3d m = affine();
    for (auto _ : state) {
        ZuMatrix3d inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Matrix3dInverseAffine);

void BM_Matrix3dInverseElimination(benchmark::State& state) {
    const ZuMatrix3d m = projective();
    for (auto _ : state) {
        ZuMatrix3d inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Matrix3dInverseElimination);

void BM_Matrix3dInverseAdjugate(benchmark::State& state) {
    const ZuMatrix3d m = projective();
    const ZuTol tol; // equalPoint 1e-10 takes the adjugate
    for (auto _ : state) {
        ZuMatrix3d inv = m.inverse(tol);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Matrix3dInverseAdjugate);

void BM_Matrix3dInverseLU(benchmark::State& state) {
    const ZuMatrix3d m = projective();
    for (auto _ : state) {
        // Declared inside the loop, so its construction is timed along with the inversion.
        ZuMatrix3d inv;
        benchmark::DoNotOptimize(m.inverse(inv, 1e-12));
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Matrix3dInverseLU);

} // namespace
