// A curve asked over many distinct intervals keeps a bounded set of interval caches of each
// kind, the most recently used, and answers as a curve without caches does.

#include <gtest/gtest.h>

#include <vector>

#include "WyArray.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuLinkName.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "kernel/ZuIntervalCaches.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::TestCurve;

namespace {

const double kTwoPi = 6.283185307179586;
const int kBound = ZuIntervalCaches::kPerKind;

// Sets ZuUtil::exactOffset for one scope, so that sample data is linked to the curve too.
struct ExactOffset {
    explicit ExactOffset(short value) : saved(ZuUtil::exactOffset) { ZuUtil::exactOffset = value; }
    ~ExactOffset() { ZuUtil::exactOffset = saved; }
    short saved;
};

// The cached samples of the curve over [a, b], copied out of the library's arrays.
std::vector<double> sampleParams(const TestCurve& c, double a, double b, double eps) {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    c.ZuImpCurve3d::getSamplePoints(a, b, eps, points, params, nullptr, nullptr, false);
    std::vector<double> out;
    for (int i = 0; i < params.length(); ++i)
        out.push_back(params[i]);
    return out;
}

ZuTol exactTol() {
    ZuTol t;
    t.setEqualPoint(0.0);
    t.setEqualVector(0.0);
    return t;
}

// The k-th of the distinct intervals: a quarter of the parameter range, moved along by k steps.
ZuImpInterval nthInterval(int k) {
    const double a = 6.0 * k / 15000.0;
    return ZuImpInterval(a, a + 0.25);
}

} // namespace

namespace {

// One sort of interval cache: the query that fills it, and the link kinds it adds to the curve.
struct CacheKind {
    bool exactOffset;
    void (*query)(const TestCurve& c, const ZuImpInterval& iv);
    // The query's answers on two curves are the same.
    bool (*sameAnswers)(const TestCurve& a, const TestCurve& b, const ZuImpInterval& iv);
    std::vector<ZuLinkName> kinds;
};

void askSamples(const TestCurve& c, const ZuImpInterval& iv) {
    sampleParams(c, iv.lowerBound(), iv.upperBound(), 1e-3);
}

bool sameSamples(const TestCurve& a, const TestCurve& b, const ZuImpInterval& iv) {
    return sampleParams(a, iv.lowerBound(), iv.upperBound(), 1e-3) ==
           sampleParams(b, iv.lowerBound(), iv.upperBound(), 1e-3);
}

void askBlock(const TestCurve& c, const ZuImpInterval& iv) {
    c.boundBlock(3, iv, 1);
}

bool sameBlocks(const TestCurve& a, const TestCurve& b, const ZuImpInterval& iv) {
    const ZuTol exact = exactTol();
    return a.boundBlock(3, iv, 1).isEqualTo(b.boundBlock(3, iv, 1), exact) &&
           a.boundBlock(2, iv, 0).isEqualTo(b.boundBlock(2, iv, 0), exact);
}

} // namespace

namespace {

// 15,000 distinct intervals asked of one curve, one of them again and again among the others.
void askFifteenThousandIntervals(const CacheKind& kind) {
    const ZuImpInterval hot(0.5, 1.5);
    zutest::CountingHooks hooks;
    {
        ExactOffset scope(kind.exactOffset ? 1 : 0);
        TestCurve curve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, kTwoPi));
        long liveAtBound = -1;
        for (int k = 0; k < 15000; ++k) {
            kind.query(curve, nthInterval(k));
            if (k % 50 == 0)
                kind.query(curve, hot);
            // Once the caches are at their bound, the memory stays where it is.
            if (k == 2 * kBound)
                liveAtBound = hooks.live();
            if (k > 2 * kBound && k % 1000 == 0) {
                ASSERT_EQ(hooks.live(), liveAtBound) << k;
            }
        }
        for (ZuLinkName name : kind.kinds)
            EXPECT_EQ(curve.numMembers(name), kBound) << name;
        EXPECT_EQ(hooks.live(), liveAtBound);

        // The interval in steady use and the most recent ones are served without evaluating
        // the curve; the first ones have gone and are computed again.
        for (const ZuImpInterval& iv : {hot, nthInterval(14999), nthInterval(14999 - kBound + 2)}) {
            curve.resetCounts();
            kind.query(curve, iv);
            EXPECT_EQ(curve.evaluateCalls(), 0) << iv.lowerBound();
        }
        curve.resetCounts();
        kind.query(curve, nthInterval(0));
        EXPECT_GT(curve.evaluateCalls(), 0);

        // Served or made again, every answer is the one a curve without caches gives.
        for (int k : {0, 1, 997, 7000, 14000, 14999}) {
            TestCurve fresh(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, kTwoPi));
            EXPECT_TRUE(kind.sameAnswers(curve, fresh, nthInterval(k))) << k;
        }
        for (ZuLinkName name : kind.kinds)
            EXPECT_LE(curve.numMembers(name), kBound) << name;
    }
    // The curve's caches go with it.
    EXPECT_EQ(hooks.live(), 0);
}

} // namespace

TEST(IntervalCacheBound, FifteenThousandIntervalsKeepTheMostRecentSampledPolylines) {
    askFifteenThousandIntervals({false, askSamples, sameSamples, {kLinkSampleCache}});
}

TEST(IntervalCacheBound, FifteenThousandIntervalsKeepTheMostRecentBlocksAndSampleData) {
    // With the switch set, the bound blocks' sample data is linked to the curve too.
    askFifteenThousandIntervals(
        {true, askBlock, sameBlocks, {kLinkBoundBlockCache, kLinkSampleDataCache}});
}

TEST(IntervalCacheBound, TheLeastRecentlyUsedCacheGoesFirst) {
    // Fill one kind to the bound, touch the oldest, then add one more interval: the oldest
    // untouched cache is the one that went.
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeCircle(1.0), ZuImpInterval(0.0, kTwoPi));
        for (int k = 0; k < kBound; ++k) {
            const ZuImpInterval iv = nthInterval(k);
            curve.boundBlock(3, iv, 0);
            sampleParams(curve, iv.lowerBound(), iv.upperBound(), 1e-2);
        }
        ASSERT_EQ(curve.numMembers(kLinkBoundBlockCache), kBound);
        ASSERT_EQ(curve.numMembers(kLinkSampleCache), kBound);
        // Interval 0 is used again; interval 1 is now the least recently used. (The checks below
        // that are served change no cache; the last one adds one.)
        curve.boundBlock(3, nthInterval(0), 0);
        sampleParams(curve, nthInterval(0).lowerBound(), nthInterval(0).upperBound(), 1e-2);
        curve.boundBlock(3, nthInterval(kBound), 0);
        sampleParams(curve, nthInterval(kBound).lowerBound(), nthInterval(kBound).upperBound(),
                     1e-2);
        EXPECT_EQ(curve.numMembers(kLinkBoundBlockCache), kBound);
        EXPECT_EQ(curve.numMembers(kLinkSampleCache), kBound);
        const struct {
            int k;
            bool served;
        } expected[] = {{0, true}, {2, true}, {kBound, true}, {1, false}};
        for (const auto& e : expected) {
            SCOPED_TRACE(e.k);
            const ZuImpInterval iv = nthInterval(e.k);
            curve.resetCounts();
            curve.boundBlock(3, iv, 0);
            EXPECT_EQ(curve.evaluateCalls() == 0, e.served);
            curve.resetCounts();
            sampleParams(curve, iv.lowerBound(), iv.upperBound(), 1e-2);
            EXPECT_EQ(curve.evaluateCalls() == 0, e.served);
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}
