#ifndef ZU_FOUNDATION_ZURESERVE_H
#define ZU_FOUNDATION_ZURESERVE_H

// Room for n elements in growable storage (a WyArray or a ZuKnotVector) without touching the
// ones held, so that a later assignment of n elements cannot fail halfway. False when the
// growth is refused; the storage then holds what it held.
template <class Storage> bool zuiReserve(Storage& a, int n) {
    if (a.physicalLength() >= n)
        return true;
    a.setPhysicalLength(n);
    return a.physicalLength() >= n;
}

#endif
