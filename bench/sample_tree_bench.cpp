#include <benchmark/benchmark.h>

#include <cmath>

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuUtil.h"
#include "kernel/ZuCurveSampleData.h"

namespace {

// A wavy space curve over [0, 4 pi], evaluated in closed form:
// (t, 0.4 sin 3t + 0.15 sin(7t + 0.5), 0.3 cos 2t). It answers only what the sampler asks of a
// curve kind: evaluation through the record's pending matrix and its range.
class WavyCurve : public ZuImpCurve3d {
public:
    WavyCurve() { setEntityType(*this, Zu::kCurve3d, Zu::kCurve2d); }
    WavyCurve(const WavyCurve& src) : ZuImpCurve3d(src), mMatrix(src.mMatrix) {}

    Zu::EntityId type(int) const override { return Zu::kCurve3d; }
    ZuImpObject* copy() const override { return new WavyCurve(*this); }
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol&) const override {
        return &other == this;
    }
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override {
        mMatrix.preMultBy(m);
        notifyTransformed(m);
        return *this;
    }
    int isOn(const ZuPoint3d&, const ZuTol&) const override { return 0; }
    using ZuImpCurve3d::getInterval;
    void getInterval(ZuImpInterval& interval, int, int) const override {
        interval.set(0.0, kUpper);
    }
    ZuImpCurve3d& setInterval() override { return *this; }
    ZuImpCurve3d& setInterval(const ZuImpInterval&, int) override { return *this; }
    ZuImpCurve3d& reverseParam() override { return *this; }
    int isPeriodic(double&, int) const override { return 0; }
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol&) const override {
        result = nullptr;
        return 0;
    }
    int isDegenerate(Zu::EntityId&, const ZuTol&) const override { return 0; }
    void getSplitCurves(double, ZuImpCurve3d*& a, ZuImpCurve3d*& b) const override {
        a = b = nullptr;
    }

    static constexpr double kUpper = 4 * 3.14159265358979323846;

protected:
    void evaluate(int order, ZuPointOnCurve3dData& data, int) const override {
        const double t = data.parameter;
        const ZuMatrix3d m = data.pendingMatrix ? *data.pendingMatrix * mMatrix : mMatrix;
        const double s3 = std::sin(3 * t), c3 = std::cos(3 * t);
        const double s7 = std::sin(7 * t + 0.5), c7 = std::cos(7 * t + 0.5);
        const double s2 = std::sin(2 * t), c2 = std::cos(2 * t);
        switch (order) {
        case 0:
            data.setPoint(m * ZuPoint3d(t, 0.4 * s3 + 0.15 * s7, 0.3 * c2));
            break;
        case 1:
            data.setDeriv(1, m * ZuVector3d(1.0, 1.2 * c3 + 1.05 * c7, -0.6 * s2));
            break;
        case 2:
            data.setDeriv(2, m * ZuVector3d(0.0, -3.6 * s3 - 7.35 * s7, -1.2 * c2));
            break;
        default:
            data.setDeriv(3, m * ZuVector3d(0.0, -10.8 * c3 - 51.45 * c7, 2.4 * s2));
            break;
        }
    }

private:
    ZuMatrix3d mMatrix; // applied to the closed form
};

// Every piece down to the depth gets its block and cone, the cursor moving down into each half
// and back, the way the intersection engine walks the tree. The number of pieces built.
int grow(ZuCurveSampleData& data, ZuImpPointOnCurve3d& e, int depth) {
    ZuCurveSamplePiece piece = data.tree().currentPiece();
    if (!data.ensureBlock(piece, e))
        return 0;
    int built = 1;
    if (depth == 0)
        return built;
    ZuCurveSampleNode* node = data.tree().current;
    if (data.tree().enterFirstHalf(piece)) {
        built += grow(data, e, depth - 1);
        data.tree().current = node;
    }
    if (data.tree().enterSecondHalf(piece)) {
        built += grow(data, e, depth - 1);
        data.tree().current = node;
    }
    return built;
}

// A whole tree of 2047 pieces of the wavy curve, from the first nine samples to the blocks and
// cones at depth 10; range(0) is the dimension of the samples.
void BM_SampleTreeWavyDepth10(benchmark::State& state) {
    const int dim = static_cast<int>(state.range(0));
    const short saved = ZuUtil::exactOffset;
    ZuUtil::exactOffset = 0;
    WavyCurve* curve = new WavyCurve;
    ZuImpPointOnCurve3d* e = new ZuImpPointOnCurve3d(*curve);
    const ZuImpInterval range(0.0, WavyCurve::kUpper);
    long samples = 0;
    for (auto _ : state) {
        ZuCurveSampleData* data = zuiGetCurveSampleData(*e, dim, range, ZuMatrix3d(), 0.0);
        if (!data) {
            state.SkipWithError("no sample data");
            break;
        }
        const int built = grow(*data, *e, 10);
        benchmark::DoNotOptimize(built);
        samples = data->samples().count;
        data->deleteIfNotUsed();
    }
    state.counters["samples"] = static_cast<double>(samples);
    delete e;
    delete curve;
    ZuUtil::exactOffset = saved;
}
BENCHMARK(BM_SampleTreeWavyDepth10)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The same request while the tree stays on the curve: finding the cached tree again.
void BM_SampleTreeCachedLookup(benchmark::State& state) {
    const short saved = ZuUtil::exactOffset;
    ZuUtil::exactOffset = 1;
    WavyCurve* curve = new WavyCurve;
    ZuImpPointOnCurve3d* e = new ZuImpPointOnCurve3d(*curve);
    const ZuImpInterval range(0.0, WavyCurve::kUpper);
    ZuCurveSampleData* first = zuiGetCurveSampleData(*e, 3, range, ZuMatrix3d(), 0.0);
    if (first)
        grow(*first, *e, 10);
    for (auto _ : state) {
        ZuCurveSampleData* data = zuiGetCurveSampleData(*e, 3, range, ZuMatrix3d(), 0.0);
        benchmark::DoNotOptimize(data);
        if (data)
            data->deleteIfNotUsed();
    }
    delete e;
    delete curve; // takes its cached tree along
    ZuUtil::exactOffset = saved;
}
BENCHMARK(BM_SampleTreeCachedLookup);

} // namespace
