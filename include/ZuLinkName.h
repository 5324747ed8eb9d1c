#ifndef ZU_LINKNAME_H
#define ZU_LINKNAME_H

// The kinds of link between implementation objects. The values are the keys of the link-kind
// table; a name outside 1 to 14 names no kind.
enum ZuLinkName : int {
    kLinkPointOnCurve = 1,
    kLinkPointOnSurface = 2,
    kLinkOffsetBase = 3,
    kLinkOffsetSurfaceBase = 4,
    kLinkCompositeMember = 5,
    kLinkIntersectedCurve = 6,
    kLinkSampleCache = 7,
    kLinkBoundBlockCache = 8,
    kLinkSampleDataCache = 9,
    kLinkDroppedArc = 10,
    kLinkExternalObject = 11,
    kLinkEntityPair = 12,
    kLinkSurfacePair = 13,
    kLinkG1Junction = 14
};

#endif
