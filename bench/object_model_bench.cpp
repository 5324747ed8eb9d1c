// The object machinery's hot paths: notifications along a curve's caches, link creation and
// removal, and a deletion request that a dependant holds back.

#include <benchmark/benchmark.h>

#include "ZuImpObject.h"
#include "ZuLink.h"

namespace {

class BenchObject : public ZuImpObject {
public:
    explicit BenchObject(bool cache = false) : mCache(cache) {}
    int isKindOf(Zu::EntityId id, int flag) const override {
        return ZuImpObject::isKindOf(id, flag);
    }
    Zu::EntityId type(int) const override { return Zu::kImpObject; }
    ZuImpObject* copy() const override { return new BenchObject(mCache); }
    void eventModified(const ZuLink&) override {
        ++heard;
        if (mCache)
            delete this;
    }

    long heard = 0;

private:
    bool mCache;
};

void notifyWithoutLinks(benchmark::State& state) {
    BenchObject curve;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.notifyModified());
}
BENCHMARK(notifyWithoutLinks);

// A curve whose three caches hear every change and stay.
void notifyThreeCaches(benchmark::State& state) {
    BenchObject curve, polyline, block, tree;
    curve.createLink(polyline, kLinkSampleCache);
    curve.createLink(block, kLinkBoundBlockCache);
    curve.createLink(tree, kLinkSampleDataCache);
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.notifyModified());
    benchmark::DoNotOptimize(polyline.heard + block.heard + tree.heard);
    curve.removeAllLinks();
}
BENCHMARK(notifyThreeCaches);

// The whole life of three caches: made, linked, left waiting, and deleted by the change.
void cacheLifeOfThreeCaches(benchmark::State& state) {
    BenchObject curve;
    const ZuLinkName kinds[3] = {kLinkSampleCache, kLinkBoundBlockCache, kLinkSampleDataCache};
    for (auto _ : state) {
        for (ZuLinkName kind : kinds) {
            BenchObject* cache = new BenchObject(true);
            curve.createLink(*cache, kind);
            cache->deleteIfNotUsed();
        }
        benchmark::DoNotOptimize(curve.notifyModified());
    }
}
BENCHMARK(cacheLifeOfThreeCaches);

void createAndRemoveLink(benchmark::State& state) {
    BenchObject a, b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.createLink(b, kLinkOffsetBase));
        benchmark::DoNotOptimize(a.removeLink(b, kLinkOffsetBase));
    }
}
BENCHMARK(createAndRemoveLink);

// The same with both ends already linked elsewhere, so no link block comes or goes.
void createAndRemoveLinkWithBlocks(benchmark::State& state) {
    BenchObject a, b, c;
    a.createLink(c, kLinkG1Junction);
    b.createLink(c, kLinkG1Junction);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.createLink(b, kLinkOffsetBase));
        benchmark::DoNotOptimize(a.removeLink(b, kLinkOffsetBase));
    }
    a.removeAllLinks();
    b.removeAllLinks();
}
BENCHMARK(createAndRemoveLinkWithBlocks);

// A curve held by a point on it: each request is deferred on the point's link.
void deleteIfNotUsedBlocked(benchmark::State& state) {
    BenchObject point;
    BenchObject* curve = new BenchObject;
    point.createLink(*curve, kLinkPointOnCurve);
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve->deleteIfNotUsed());
        curve->undoDelete();
    }
    point.removeAllLinks();
    delete curve;
}
BENCHMARK(deleteIfNotUsedBlocked);

} // namespace
