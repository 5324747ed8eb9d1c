#ifndef ZU_ENTITY3D_H
#define ZU_ENTITY3D_H

#include "Zu.h"
#include "ZuEntityWrapper.h"
#include "ZuExport.h"

class ZuEntity2d;
class ZuImpEntity3d;
class ZuMatrix3d;
class ZuPlane;
class ZuPoint3d;
class ZuTol;
class ZuVector3d;

// The root of the 3D public entity classes.
class ZU_EXPORT ZuEntity3d : public ZuEntityWrapper {
public:
    // Owns a copy of the source's implementation.
    ZuEntity3d(const ZuEntity3d& src);
    ZuEntity3d& operator=(const ZuEntity3d& src);

    int isKindOf(Zu::EntityId id) const;
    Zu::EntityId type() const;
    int isEqualTo(const ZuEntity3d& other, const ZuTol& tol) const;
    int operator==(const ZuEntity3d& other) const;
    int operator!=(const ZuEntity3d& other) const;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const;

    ZuEntity3d& transformBy(const ZuMatrix3d& m);
    ZuEntity3d& translateBy(const ZuVector3d& v);
    ZuEntity3d& rotateBy(double angle, const ZuVector3d& axis, const ZuPoint3d& center);
    ZuEntity3d& mirror(const ZuPlane& plane);
    ZuEntity3d& scaleBy(double factor, const ZuPoint3d& center);

    // A new wrapper on the heap that owns a new copy of the implementation, for the caller to
    // delete; null when either allocation is refused.
    ZuEntity3d* copy() const;

protected:
    friend class ZuImpEntity3d;

    ZuEntity3d() noexcept {}
    ZuEntity3d(ZuImpEntity3d& imp, int) noexcept;
    explicit ZuEntity3d(ZuImpEntity3d* imp) noexcept;

    // New heap wrappers over imp, owning or borrowing it; null when the wrapper cannot be
    // allocated (imp is then left as it was).
    ZuEntity3d* newEntity3d(ZuImpEntity3d* imp) const;
    ZuEntity3d* newEntity3d(ZuImpEntity3d& imp, int) const;
    ZuEntity2d* newEntity2d(ZuImpEntity3d* imp) const;
};

#endif
