// Bound blocks of a curve, built from its sample tree and cached on the curve per interval (for a
// bounded number of the most recently used intervals; never on a library constant).

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "kernel/ZuCurveSampleData.h"
#include "kernel/ZuIntervalBoundBlock.h"
#include "kernel/ZuIntervalCaches.h"
#include "kernel/ZuStatics.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmPointList.h"

namespace {

// Every block handed out is grown by this much, so that it keeps what rounding puts just outside.
const double kBlockSwell = 1e-8;

// The principal block of the curve's samples over interval, the samples refined (h halved)
// until the block can be built. 0 when none can be had: no sample data, a refinement that
// cannot be made, or a block that still fails past the coarseness limit. onCurve is a point on
// the curve.
int sampledBlock(ZuImpPointOnCurve3d& onCurve, int dimension, const ZuImpInterval& interval,
                 NmBoundBlock& block) {
    ZuCurveSampleData* data =
        zuiGetCurveSampleData(onCurve, dimension, interval, ZuMatrix3d::kIdentity, 0.0);
    if (!data)
        return 0;
    ZuCurveSamplePiece& root = data->tree().root->piece;
    NmPointList& samples = data->samples();
    // The root's range is the one the samples were taken over: the interval, or a line's
    // substitute bounds in place of its open ends.
    const double lower = root.interval.lowerBound();
    const double upper = root.interval.upperBound();
    int first = root.firstSample, middle = root.middleSample, last = root.lastSample;
    int n = zuiRunLength(samples, first, last);
    int built = 0;
    if (n >= 2) {
        double h = (upper - lower) / (n - 1);
        for (;;) {
            if (block.setPrincipal(samples, dimension, first, last, h, 0.0)) {
                built = 1;
                break;
            }
            // Past the coarseness limit a failure comes from the data, which finer sampling does
            // not mend, so the refinement stops.
            if (n > NmBoundBlock::kCoarsenessTestLimit ||
                !zuiSampleCurveSpan(lower, upper, dimension, first, middle, last, onCurve, samples))
                break;
            h /= 2;
            n = 2 * n - 1;
        }
        // The refined run keeps its piece in step, for the engine when the data stays cached.
        root.middleSample = middle;
    }
    data->deleteIfNotUsed();
    return built;
}

} // namespace

int ZuImpCurve3d::linkedBoundBlock(const ZuImpInterval& interval, int dimension,
                                   ZuImpBoundBlock3d& block) const {
    for (ZuLink* link = firstLink(kLinkBoundBlockCache); link;
         link = nextLink(link, kLinkBoundBlockCache)) {
        const ZuImpObject* member = link->member();
        if (link->owner() != this || !member || !member->isKindOf(Zu::kIntervalBoundBlock, 0))
            continue;
        const ZuIntervalBoundBlock& cache = *static_cast<const ZuIntervalBoundBlock*>(member);
        if (cache.dimension() != dimension)
            continue;
        // The cached interval's own tolerance decides, at either end.
        const ZuImpInterval& cached = cache.interval();
        if (cached.isEqualAtUpper(interval) && cached.isEqualAtLower(interval)) {
            block = zuiCopyLinkedBoundBlock(cache);
            ZuIntervalCaches::markUsed(*this, link);
            return 1;
        }
    }
    return 0;
}

void ZuImpCurve3d::linkBoundBlock(const ZuImpBoundBlock3d& block, const ZuImpInterval& interval,
                                  int dimension) const {
    // A constant is shared by every thread: nothing is cached on it.
    if (zuiIsLibraryConstant(*this))
        return;
    ZuIntervalBoundBlock* cache = new ZuIntervalBoundBlock(block, interval, dimension);
    if (!cache)
        return;
    // Linked, the cache stays pending on its link; unlinked (a refused link) it goes now.
    const int linked = createLink(*cache, kLinkBoundBlockCache);
    cache->deleteIfNotUsed();
    if (linked)
        ZuIntervalCaches::trim(*this, kLinkBoundBlockCache);
}

ZuImpBoundBlock3d ZuImpCurve3d::boundBlock(int dimension, const ZuImpInterval& interval,
                                           int oriented) const {
    ZuImpBoundBlock3d result;
    if (!linkedBoundBlock(interval, dimension, result)) {
        ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
        NmBoundBlock sampled;
        if (sampledBlock(onThis, dimension, interval, sampled)) {
            result.set(sampled);
            linkBoundBlock(result, interval, dimension);
        }
    }
    if (!oriented) {
        ZuPoint3d min, max;
        result.getMinMaxPoints(min, max);
        result.set(min, max);
    }
    result.swell(kBlockSwell);
    return result;
}

ZuImpBoundBlock3d ZuImpCurve3d::boundBlock(int dimension, int oriented) const {
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    Zu::EntityId kind = Zu::kEntity3d;
    if (!isDegenerate(kind, ZuContext::gTol))
        return boundBlock(dimension, interval, oriented);
    ZuImpBoundBlock3d result;
    ZuPoint3d start, end;
    getInterval(interval, start, end);
    if (interval.isBoundedBelow())
        result.set(start, interval.isBoundedAbove() ? end : start);
    else if (interval.isBoundedAbove())
        result.set(end, end);
    return result;
}
