#ifndef ZU_SURFACE_H
#define ZU_SURFACE_H

#include "WyArray.h"
#include "ZuEntity3d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpEntity3d;
class ZuInterval;
class ZuPointOnSurface;
class ZuTol;

// The root of the public surface classes: a wrapper over an implementation derived from
// ZuImpSurface.
class ZU_EXPORT ZuSurface : public ZuEntity3d {
public:
    ZuPoint2d paramOf(const ZuPoint3d& p, const ZuTol& tol) const;
    int isOn(const ZuPoint3d& p, ZuPoint2d& uv, const ZuTol& tol) const;
    using ZuEntity3d::isOn;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;
    void getClosestPointTo(const ZuPoint3d& p, ZuPointOnSurface& pnt, const ZuTol& tol) const;
    double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;
    int isNormalReversed() const;
    ZuSurface& reverseNormal();
    void getEnvelope(ZuInterval& u, ZuInterval& v) const;
    int isClosedInU(const ZuTol& tol) const;
    int isClosedInV(const ZuTol& tol) const;

    ZuPoint3d evalPoint(const ZuPoint2d& uv) const;
    ZuPoint3d evalPoint(const ZuPoint2d& uv, int numDeriv, WyArray<ZuVector3d>& derivatives) const;
    // The point at uv. derivatives receives d^k/du^k for k = 1 .. numDeriv, then d^k/dv^k for
    // the same k, then (numDeriv 2) the mixed d2/dudv; normal receives the surface normal.
    // Surfaces evaluate up to order 2: a larger numDeriv counts as 2, a negative one as 0.
    ZuPoint3d evalPoint(const ZuPoint2d& uv, int numDeriv, WyArray<ZuVector3d>& derivatives,
                        ZuVector3d& normal) const;

protected:
    ZuSurface() noexcept {}
    ZuSurface(ZuImpEntity3d& imp, int n) noexcept : ZuEntity3d(imp, n) {}
    explicit ZuSurface(ZuImpEntity3d* imp) noexcept : ZuEntity3d(imp) {}
};

#endif
