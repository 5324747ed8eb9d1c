// The adaptive samples of a curve cached on it as augmented polylines, one per sampled interval,
// for a bounded number of the most recently used intervals.

#include <cmath>

#include "WyArray.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuKnotVector.h"
#include "ZuLink.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuIntervalCaches.h"
#include "kernel/ZuSampleArrays.h"
#include "kernel/ZuStatics.h"

namespace {

const double kCacheIntervalTol = 1e-10;

// The cache's samples; when an array cannot hold them, every array is left empty. The second
// derivatives are filled first: that fills the first ones on the way.
void copyResults(const ZuImpAugPolyline3d& cache, WyArray<ZuPoint3d>& points,
                 WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                 WyArray<ZuVector3d>* secondDerivs) {
    zuiClearSamples(points, params, firstDerivs, secondDerivs);
    cache.getPoints(points);
    const ZuKnotVector& knots = cache.knots();
    const int n = knots.length();
    if (params.physicalLength() < n)
        params.setPhysicalLength(n);
    if (params.physicalLength() >= n) {
        params.setLogicalLength(n);
        for (int i = 0; i < n; ++i)
            params[i] = knots[i];
    }
    if (secondDerivs)
        cache.getD2Vectors(*secondDerivs);
    if (firstDerivs)
        cache.getD1Vectors(*firstDerivs);
    // All or nothing: a refused copy leaves no array out of step with the others.
    if (points.length() != n || params.length() != n ||
        (firstDerivs && firstDerivs->length() != n) ||
        (secondDerivs && secondDerivs->length() != n))
        zuiClearSamples(points, params, firstDerivs, secondDerivs);
}

} // namespace

ZuImpAugPolyline3d* ZuImpCurve3d::linkedSampleCache(double from, double to, ZuLink** link) const {
    for (ZuLink* l = firstLink(kLinkSampleCache); l; l = nextLink(l, kLinkSampleCache)) {
        if (l->owner() != this)
            continue;
        ZuImpAugPolyline3d* candidate = static_cast<ZuImpAugPolyline3d*>(l->member());
        ZuImpInterval interval;
        candidate->getInterval(interval, 0, 0);
        if (std::fabs(interval.lowerBound() - from) < kCacheIntervalTol &&
            std::fabs(interval.upperBound() - to) < kCacheIntervalTol) {
            if (link)
                *link = l;
            return candidate;
        }
    }
    return nullptr;
}

ZuImpAugPolyline3d* ZuImpCurve3d::sampleCache(double from, double to, double approxEps,
                                              int derivatives, bool rebuild, bool& linked) const {
    linked = false;
    ZuLink* link = nullptr;
    ZuImpAugPolyline3d* cache = linkedSampleCache(from, to, &link);
    if (cache && (rebuild || cache->approxTol() > approxEps)) {
        delete cache;
        cache = nullptr;
    }
    if (cache) {
        ZuIntervalCaches::markUsed(*this, link);
        linked = true;
        return cache;
    }
    cache = new ZuImpAugPolyline3d(*this, from, to, approxEps, derivatives);
    if (!cache)
        return nullptr;
    const ZuImpInterval interval(from, to);
    cache->setInterval(interval, 1);
    // A constant is shared by every thread: nothing is linked to it, and its samples stay the
    // caller's.
    if (!zuiIsLibraryConstant(*this) && createLink(*cache, kLinkSampleCache)) {
        cache->deleteIfNotUsed();
        ZuIntervalCaches::trim(*this, kLinkSampleCache);
        linked = true;
    }
    return cache;
}

void ZuImpCurve3d::getSamplePoints(double from, double to, double approxEps,
                                   WyArray<ZuPoint3d>& points, WyArray<double>& params,
                                   WyArray<ZuVector3d>* firstDerivs,
                                   WyArray<ZuVector3d>* secondDerivs, bool rebuild) const {
    // Adaptive sampling gives nothing for these (see the adaptive form); no cache is made.
    if (!(approxEps > 0.0) || !std::isfinite(from) || !std::isfinite(to)) {
        zuiClearSamples(points, params, firstDerivs, secondDerivs);
        return;
    }
    const int derivatives = secondDerivs ? 2 : (firstDerivs ? 1 : 0);
    // A constant is shared by every thread: its samples are made for this call and go with it.
    if (zuiIsLibraryConstant(*this)) {
        const ZuImpAugPolyline3d samples(*this, from, to, approxEps, derivatives);
        copyResults(samples, points, params, firstDerivs, secondDerivs);
        return;
    }
    bool linked;
    ZuImpAugPolyline3d* cache = sampleCache(from, to, approxEps, derivatives, rebuild, linked);
    if (!cache) {
        zuiClearSamples(points, params, firstDerivs, secondDerivs);
        return;
    }
    copyResults(*cache, points, params, firstDerivs, secondDerivs);
    // Nothing holds an unlinked cache: its samples are handed out and it goes.
    if (!linked)
        delete cache;
}
