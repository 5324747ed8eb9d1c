#ifndef ZU_POINTONSURFACE_H
#define ZU_POINTONSURFACE_H

#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuPointEnt3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

class ZuEntity3d;
class ZuSurface;

// A point at one (u, v) of a surface, evaluating the point, the normal, the partial derivatives
// and the tangent vectors there at most once per parameter pair.
class ZU_EXPORT ZuPointOnSurface : public ZuPointEnt3d {
public:
    // On the constant XY plane, at (0, 0).
    ZuPointOnSurface();
    explicit ZuPointOnSurface(const ZuSurface& s);
    ZuPointOnSurface(const ZuSurface& s, const ZuPoint2d& uv);

    // The surface's public object: its own, or one that its implementation makes and keeps.
    // Null once the surface has gone, and for a constant surface without a public object of
    // its own.
    ZuEntity3d* surface() const;
    ZuPoint2d parameter() const;

    ZuPoint3d point() const;
    ZuPoint3d point(const ZuPoint2d& uv);
    ZuPoint3d point(const ZuSurface& s, const ZuPoint2d& uv);
    ZuVector3d normal() const;
    ZuVector3d normal(const ZuPoint2d& uv);
    ZuVector3d normal(const ZuSurface& s, const ZuPoint2d& uv);
    // Orders 1 and 2.
    ZuVector3d uDeriv(int k) const;
    ZuVector3d uDeriv(int k, const ZuPoint2d& uv);
    ZuVector3d uDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv);
    ZuVector3d vDeriv(int k) const;
    ZuVector3d vDeriv(int k, const ZuPoint2d& uv);
    ZuVector3d vDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv);
    ZuVector3d mixedPartial() const;
    ZuVector3d mixedPartial(const ZuPoint2d& uv);
    ZuVector3d mixedPartial(const ZuSurface& s, const ZuPoint2d& uv);
    ZuVector3d tangentVector(const ZuVector2d& d) const;
    ZuVector3d tangentVector(const ZuVector2d& d, const ZuPoint2d& uv);
    ZuVector3d tangentVector(const ZuVector2d& d, const ZuSurface& s, const ZuPoint2d& uv);
    ZuVector2d inverseTangentVector(const ZuVector3d& t) const;
    ZuVector2d inverseTangentVector(const ZuVector3d& t, const ZuPoint2d& uv);
    ZuVector2d inverseTangentVector(const ZuVector3d& t, const ZuSurface& s, const ZuPoint2d& uv);

    ZuPointOnSurface& setSurface(const ZuSurface& s);
    ZuPointOnSurface& setParameter(const ZuPoint2d& uv);
};

#endif
