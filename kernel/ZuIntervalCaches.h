#ifndef ZU_KERNEL_INTERVALCACHES_H
#define ZU_KERNEL_INTERVALCACHES_H

#include "ZuLinkName.h"

class ZuImpObject;
class ZuLink;

// The caches that a curve keeps per parameter interval, one link kind for each sort (sampled
// polylines, bound blocks, sample data), the curve the owner. Of each kind a curve keeps the
// kPerKind most recently used: a cache that serves a request moves to the head of the curve's
// chain, a new one is linked there, and those beyond the bound at the far end go. A curve asked
// over ever new intervals thus holds a bounded set, and every lookup walks a bounded chain.
struct ZuIntervalCaches {
    // Enough for the spans of a long spline, each of which may hold a cache.
    enum { kPerKind = 256 };

    // The cache on link, one of the curve's, has just served a request.
    static void markUsed(const ZuImpObject& curve, ZuLink* link);
    // Lets the least recently used caches of that kind go until kPerKind are left.
    static void trim(const ZuImpObject& curve, ZuLinkName kind);
};

#endif
