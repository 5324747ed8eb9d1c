#ifndef ZU_IMPPOINTENT3D_H
#define ZU_IMPPOINTENT3D_H

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint3d.h"

class ZuTol;

// The implementation base of the entities whose geometry is one point.
class ZU_EXPORT ZuImpPointEnt3d : public ZuImpEntity3d {
public:
    // This level answers Zu::kPointEnt3d, or Zu::kPointEnt2d instead for the public view of an
    // implementation that serves a 2D class.
    int isKindOf(Zu::EntityId id, int flag) const override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    virtual ZuPoint3d point() const = 0;
    ZuPoint3d point3d() const { return point(); }
    operator ZuPoint3d() const { return point(); }

protected:
    ZuImpPointEnt3d() noexcept {}
    ZuImpPointEnt3d(const ZuImpPointEnt3d& src) noexcept : ZuImpEntity3d(src) {}
    ZuImpPointEnt3d& operator=(const ZuImpPointEnt3d& src) noexcept {
        ZuImpEntity3d::operator=(src);
        return *this;
    }
};

#endif
