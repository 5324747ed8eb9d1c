/*
 * Times the building of bounding blocks and direction cones from sampled curve data, and the
 * pairwise disjointness tests between them. Most cases draw on one two-turn helix, sampled whole
 * or cut into consecutive pieces; the plain box test uses random cubes instead. Inputs are built
 * before the timed loop, which then cycles through them by index, so sampling cost stays out of
 * the figures.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "NmVector.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmDirCone.h"
#include "numeric/NmPointList.h"

namespace {

// Samples of a helix in 3D: position and tangent per node, as the sample tree keeps them.
void helixSamples(NmPointList& list, int count) {
    list.reset(6);
    // Two full turns, with both end samples included, so count must be at least 2.
    const double h = 4 * M_PI / (count - 1);
    for (int i = 0; i < count; ++i) {
        const double t = i * h;
        const double e[] = {std::cos(t), std::sin(t), 0.2 * t, -std::sin(t), std::cos(t), 0.2};
        list.insert(NmVector(6, e));
    }
}

// Pieces of the helix: principal blocks and tangent cones over consecutive runs of samples.
struct Pieces {
    std::vector<NmBoundBlock> blocks;
    std::vector<NmDirCone> cones;
};

Pieces helixPieces(int pieces, int perPiece) {
    NmPointList list(6);
    // Neighbouring pieces share their end sample: 32 pieces of 9 need 32 * 8 + 1 = 257 samples,
    // and piece 1 runs from 8 to 16.
    helixSamples(list, pieces * (perPiece - 1) + 1);
    // Must equal the parameter step used in helixSamples, whose count - 1 is this same divisor.
    const double h = 4 * M_PI / (pieces * (perPiece - 1));
    Pieces out;
    out.blocks.resize(pieces);
    out.cones.resize(pieces);
    for (int p = 0; p < pieces; ++p) {
        const int first = p * (perPiece - 1), last = first + perPiece - 1;
        out.blocks[p].setPrincipal(list, 3, first, last, h, 1e-7);
        out.cones[p].fit(list, 3, first, last);
    }
    return out;
}

void BM_PrincipalBlock10k(benchmark::State& state) {
    NmPointList list(6);
    helixSamples(list, 10000);
    NmBoundBlock block;
    for (auto _ : state) {
        int ok = block.setPrincipal(list, 3, 0, list.last, 4 * M_PI / 9999, 1e-7);
        benchmark::DoNotOptimize(ok);
        // Only the return value is passed to DoNotOptimize; the clobber makes the writes into the
        // block count as observed too.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PrincipalBlock10k);

void BM_BoxDisjoint(benchmark::State& state) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<NmBoundBlock> boxes(64);
    for (NmBoundBlock& b : boxes) {
        const double lo[] = {u(rng), u(rng), u(rng)};
        const double hi[] = {lo[0] + 0.3, lo[1] + 0.3, lo[2] + 0.3};
        b.setMinMax(3, lo, hi);
    }
    size_t i = 0;
    for (auto _ : state) {
        // The partner's index differs by 6i + 3, which is odd, so modulo 64 a box never meets
        // itself.
        int d = boxes[i % 64].isDisjoint(boxes[(i * 7 + 3) % 64], 1e-10);
        benchmark::DoNotOptimize(d);
        ++i;
    }
}
BENCHMARK(BM_BoxDisjoint);

// Every pair of pieces of the helix: most are apart, neighbours touch.
void BM_ParallelepipedDisjoint(benchmark::State& state) {
    const Pieces p = helixPieces(32, 9);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 32; ++i)
        for (int j = i + 1; j < 32; ++j)
            pairs.emplace_back(i, j);
    size_t k = 0;
    for (auto _ : state) {
        const std::pair<int, int>& ij = pairs[k];
        int d = p.blocks[ij.first].isDisjoint(p.blocks[ij.second], 1e-10);
        benchmark::DoNotOptimize(d);
        k = (k + 1) % pairs.size();
    }
}
BENCHMARK(BM_ParallelepipedDisjoint);

// Neighbouring pieces only: they share points, so every test runs the simplex.
void BM_ParallelepipedTouching(benchmark::State& state) {
    const Pieces p = helixPieces(32, 9);
    size_t i = 0;
    for (auto _ : state) {
        int d = p.blocks[i].isDisjoint(p.blocks[i + 1], 1e-10);
        benchmark::DoNotOptimize(d);
        // Wraps at 31, not 32, so that i + 1 stays a valid index.
        i = (i + 1) % (p.blocks.size() - 1);
    }
}
BENCHMARK(BM_ParallelepipedTouching);

void BM_ConeDisjoint(benchmark::State& state) {
    const Pieces p = helixPieces(32, 9);
    size_t i = 0;
    for (auto _ : state) {
        // Pieces five apart are turned 5 * 22.5 = 112.5 degrees about the helix axis; as 32 pieces
        // make two whole turns, the wrapped pairs keep that angle.
        int d = p.cones[i].isDisjoint(p.cones[(i + 5) % 32], 1e-10);
        benchmark::DoNotOptimize(d);
        i = (i + 1) % 32;
    }
}
BENCHMARK(BM_ConeDisjoint);

void BM_ConeLineDisjoint(benchmark::State& state) {
    const Pieces p = helixPieces(32, 9);
    size_t i = 0;
    for (auto _ : state) {
        // The same pairs as BM_ConeDisjoint, so the two timings can be compared.
        int d = p.cones[i].isLineDisjoint(p.cones[(i + 5) % 32], 1e-10);
        benchmark::DoNotOptimize(d);
        i = (i + 1) % 32;
    }
}
BENCHMARK(BM_ConeLineDisjoint);

void BM_ConeFit(benchmark::State& state) {
    NmPointList list(6);
    // The tangents go twice round the axis at a constant slope, a far wider spread than in one
    // 9-sample piece.
    helixSamples(list, 257);
    NmDirCone cone;
    for (auto _ : state) {
        int r = cone.fit(list, 3, 0, list.last);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConeFit);

} // namespace
