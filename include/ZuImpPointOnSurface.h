#ifndef ZU_IMPPOINTONSURFACE_H
#define ZU_IMPPOINTONSURFACE_H

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpPointEnt3d.h"
#include "ZuLinkName.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuPointOnSurfaceData.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

class ZuImpSurface;
class ZuLink;
class ZuMatrix3d;
class ZuTol;
enum class ZuTargetBinding : unsigned char;

// One (u, v) on one surface, answering the point, the normal, the partial derivatives, the
// mixed partial and the tangent vectors of parameter directions there, each computed at most
// once per parameter pair. It follows the point on a curve: a link of kind kLinkPointOnSurface
// to its surface (none to one of the library's constant surfaces), a record that the surface's
// evaluation fills, and a pending matrix for its own transformations.
class ZU_EXPORT ZuImpPointOnSurface : public ZuImpPointEnt3d {
public:
    // On the constant XY plane, at (0, 0).
    ZuImpPointOnSurface();
    explicit ZuImpPointOnSurface(const ZuImpSurface& surface);
    ZuImpPointOnSurface(const ZuImpSurface& surface, const ZuPoint2d& uv);
    // The same surface (with a link of its own), the same valid entries; no evaluator data, a
    // copy of the pending matrix, no public object, no other links.
    ZuImpPointOnSurface(const ZuImpPointOnSurface& src);
    ~ZuImpPointOnSurface() override;
    // As the copy constructor over this object, then the modified event. Assigning an object
    // to itself changes nothing.
    ZuImpPointOnSurface& operator=(const ZuImpPointOnSurface& src);

    // Zu::kPointOnSurface; then the point-entity levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new copy; null when it cannot be allocated.
    ZuImpObject* copy() const override;
    void eventModified(const ZuLink& link) override;
    void eventDeleted(const ZuLink& link) override;
    // A point on a surface, the same surface (or an equal one), the same pending matrix (the
    // same pointer, or two equal matrices), and the points equal within tol.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // pending := m x pending; the cache goes; the dependants hear the transformation.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuPoint3d point() const override;

    // Null once the surface has gone.
    const ZuImpSurface* surface() const { return mSurface; }
    ZuPoint2d parameter() const { return mData.parameter; }

    // The forms with uv (and a surface) set them first and then evaluate.
    ZuPoint3d point(const ZuPoint2d& uv);
    ZuPoint3d point(const ZuImpSurface& s, const ZuPoint2d& uv);
    ZuVector3d normal() const;
    ZuVector3d normal(const ZuPoint2d& uv);
    ZuVector3d normal(const ZuImpSurface& s, const ZuPoint2d& uv);
    // Orders 1 and 2; other orders give the zero vector.
    ZuVector3d uDeriv(int k) const;
    ZuVector3d uDeriv(int k, const ZuPoint2d& uv);
    ZuVector3d uDeriv(int k, const ZuImpSurface& s, const ZuPoint2d& uv);
    ZuVector3d vDeriv(int k) const;
    ZuVector3d vDeriv(int k, const ZuPoint2d& uv);
    ZuVector3d vDeriv(int k, const ZuImpSurface& s, const ZuPoint2d& uv);
    ZuVector3d mixedPartial() const;
    ZuVector3d mixedPartial(const ZuPoint2d& uv);
    ZuVector3d mixedPartial(const ZuImpSurface& s, const ZuPoint2d& uv);
    // Su d.x + Sv d.y.
    ZuVector3d tangentVector(const ZuVector2d& d) const;
    ZuVector3d tangentVector(const ZuVector2d& d, const ZuPoint2d& uv);
    ZuVector3d tangentVector(const ZuVector2d& d, const ZuImpSurface& s, const ZuPoint2d& uv);
    // The parameter direction whose tangent vector is nearest to t (least squares); (0, 0)
    // where Su and Sv do not span a plane.
    ZuVector2d inverseTangentVector(const ZuVector3d& t) const;
    ZuVector2d inverseTangentVector(const ZuVector3d& t, const ZuPoint2d& uv);
    ZuVector2d inverseTangentVector(const ZuVector3d& t, const ZuImpSurface& s,
                                    const ZuPoint2d& uv);

    // Binds the surface: a link to it, no pending matrix, no evaluator data, then the modified
    // event. Nothing at all when s already is the surface.
    ZuImpPointOnSurface& setSurface(const ZuImpSurface& s);
    // Drops the cached entries, keeps the evaluator data, then the modified event.
    ZuImpPointOnSurface& setParameter(const ZuPoint2d& uv);

private:
    friend class ZuImpSurface;
    friend class ZuPointOnSurface;
    // The binding to the surface, one path with the point on a curve (kernel/ZuPointBinding.h).
    template <class, class, ZuLinkName> friend class ZuPointBinding;

    enum ScratchTag { kScratchPoint };

    // A scratch point on s (or unbound for a null s) at (0, 0), without a link, for one const
    // query during which s neither changes nor goes. Unbound, it holds the origin, as a default
    // point at (0, 0) would.
    ZuImpPointOnSurface(ScratchTag, const ZuImpSurface* s) noexcept;

    void referToConstant(const ZuImpSurface& s);
    void ensurePoint() const;
    void ensureNormal() const;
    void ensureUDeriv(int k) const;
    void ensureVDeriv(int k) const;
    void ensureMixedPartial() const;

    void setPoint(const ZuPoint2d& uv, const ZuPoint3d& p);

    const ZuImpSurface* mSurface;
    mutable ZuPointOnSurfaceData mData;
    ZuTargetBinding mBinding;
};

#endif
