#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "WyArray.h"
#include "ZuCompositeCurve3d.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "tests/support/TestCurves.h"

namespace {

const double kPi = 3.14159265358979323846;

// A closed chain of n members round the unit circle, alternating segments (chords) and arcs,
// so that members of both kinds and of different speeds are searched and evaluated.
ZuImpCompositeCurve3d* closedChain(int n) {
    WyArray<void*> list;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
        if (i % 2 == 0)
            list.append(new ZuImpLinearEnt3d(ZuPoint3d(std::cos(a), std::sin(a), 0),
                                             ZuPoint3d(std::cos(b), std::sin(b), 0), 1, 1));
        else
            list.append(new ZuImpEllipArc3d(ZuPoint3d(), ZuVector3d::kXAxis, ZuVector3d::kYAxis,
                                            1.0, 1.0, a, b));
    }
    ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(list, 1);
    for (int i = 0; i < list.length(); ++i)
        static_cast<ZuImpCurve3d*>(list[i])->deleteIfNotUsed();
    return c;
}

// The same random parameters for every peer.
std::vector<double> randomParams(double hi, int count) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> u(0.0, hi);
    std::vector<double> t(count);
    for (double& x : t)
        x = u(gen);
    return t;
}

double upper(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv.upperBound();
}

// A point on the composite moved to random parameters: the member search, the member's point
// on its own cache, and the scaled first derivative.
void BM_CompositeEvaluate(benchmark::State& state) {
    ZuImpCompositeCurve3d* c = closedChain(static_cast<int>(state.range(0)));
    const std::vector<double> t = randomParams(upper(*c), 1024);
    ZuImpPointOnCurve3d p(*c);
    size_t k = 0;
    for (auto _ : state) {
        p.setParameter(t[k++ & 1023]);
        benchmark::DoNotOptimize(p.point());
        benchmark::DoNotOptimize(p.deriv(1));
    }
    state.SetComplexityN(state.range(0));
    delete c;
}
BENCHMARK(BM_CompositeEvaluate)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// The member search alone, the same parameters.
void BM_CompositeMemberSearch(benchmark::State& state) {
    ZuImpCompositeCurve3d* c = closedChain(static_cast<int>(state.range(0)));
    const std::vector<double> t = randomParams(upper(*c), 1024);
    size_t k = 0;
    for (auto _ : state) {
        int i = -1;
        double scale;
        benchmark::DoNotOptimize(c->globalToLocalParam(t[k++ & 1023], i, scale, false));
        benchmark::DoNotOptimize(i);
    }
    state.SetComplexityN(state.range(0));
    delete c;
}
BENCHMARK(BM_CompositeMemberSearch)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// The area of a closed chain of 1,000 members, through the virtual operation and through the
// public function (the same integrand and members).
void BM_CompositeArea(benchmark::State& state) {
    ZuImpCompositeCurve3d* c = closedChain(1000);
    const double hi = upper(*c);
    for (auto _ : state) {
        double a = 0;
        benchmark::DoNotOptimize(c->area(0.0, hi, a, ZuContext::gTol));
        benchmark::DoNotOptimize(a);
    }
    delete c;
}
BENCHMARK(BM_CompositeArea)->Unit(benchmark::kMillisecond);

void BM_CompositeAreaPublic(benchmark::State& state) {
    ZuImpCompositeCurve3d* chain = closedChain(1000);
    WyArray<void*> members;
    chain->getCurveList(members);
    // The public composite over the chain's members as public curves.
    WyArray<void*> curves;
    for (int i = 0; i < members.length(); ++i)
        curves.append(static_cast<ZuImpCurve3d*>(members[i])->entity3d(1));
    ZuCompositeCurve3d c(curves);
    for (auto _ : state) {
        double a = 0;
        benchmark::DoNotOptimize(zuGetCompositeCrvArea(&c, a));
        benchmark::DoNotOptimize(a);
    }
    delete chain;
}
BENCHMARK(BM_CompositeAreaPublic)->Unit(benchmark::kMillisecond);

// Where a point lies against a closed chain of 1,000 members: inside, near the chain and
// outside.
void BM_CompositeContains(benchmark::State& state) {
    ZuImpCompositeCurve3d* c = closedChain(1000);
    const double r[] = {0.3, 0.999, 1.7};
    const ZuPoint3d p(r[state.range(0)] * std::cos(0.4), r[state.range(0)] * std::sin(0.4), 0);
    for (auto _ : state) {
        int ccw = 0;
        benchmark::DoNotOptimize(c->contains(p, ccw, ZuContext::gTol));
        benchmark::DoNotOptimize(ccw);
    }
    delete c;
}
BENCHMARK(BM_CompositeContains)->ArgName("where")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Points and first and second derivatives of an offset of a wobbly circle, through a point on
// the offset and through evalPoint, plain and under a three-level chain.
void BM_OffsetEvaluate(benchmark::State& state) {
    const zutest::TestCurve base(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    const ZuImpOffsetCurve3d o1(base, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d o2(o1, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d o3(o2, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d& o = state.range(0) == 1 ? o1 : o3;
    const std::vector<double> t = randomParams(2 * kPi, 1024);
    ZuImpPointOnCurve3d p(o);
    size_t k = 0;
    for (auto _ : state) {
        p.setParameter(t[k++ & 1023]);
        benchmark::DoNotOptimize(p.point());
        benchmark::DoNotOptimize(p.deriv(1));
        benchmark::DoNotOptimize(p.deriv(2));
    }
}
BENCHMARK(BM_OffsetEvaluate)->ArgName("levels")->Arg(1)->Arg(3);

void BM_OffsetEvalPoint(benchmark::State& state) {
    const zutest::TestCurve base(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    const ZuImpOffsetCurve3d o1(base, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d o2(o1, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d o3(o2, ZuVector3d::kZAxis, 0.25, 1);
    const ZuImpOffsetCurve3d& o = state.range(0) == 1 ? o1 : o3;
    const std::vector<double> t = randomParams(2 * kPi, 1024);
    WyArray<ZuVector3d> d;
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.evalPoint(t[k++ & 1023], 2, d));
        benchmark::DoNotOptimize(d[1]);
    }
}
BENCHMARK(BM_OffsetEvalPoint)->ArgName("levels")->Arg(1)->Arg(3);

} // namespace
