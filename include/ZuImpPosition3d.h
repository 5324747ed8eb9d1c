#ifndef ZU_IMPPOSITION3D_H
#define ZU_IMPPOSITION3D_H

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpPointEnt3d.h"
#include "ZuPoint3d.h"

class ZuMatrix3d;
class ZuTol;
class ZuVector3d;

// A position: a stored point. It serves ZuPosition3d (Zu::kPosition3d) and, at z = 0 with the
// stored code -Zu::kPosition2d, ZuPosition2d.
class ZU_EXPORT ZuImpPosition3d : public ZuImpPointEnt3d {
public:
    ZuImpPosition3d() noexcept;
    explicit ZuImpPosition3d(const ZuPoint3d& p) noexcept;
    ZuImpPosition3d(double x, double y, double z) noexcept;
    // The code and the point; no links, no public object.
    ZuImpPosition3d(const ZuImpPosition3d& src) noexcept;
    ~ZuImpPosition3d() override;
    // The code and the point, then the modified event.
    ZuImpPosition3d& operator=(const ZuImpPosition3d& src);

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new position with this code and point; null when it cannot be allocated.
    ZuImpObject* copy() const override;
    // Same public kind and the same point within tol.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    ZuPoint3d point() const override;

    ZuImpPosition3d& set(const ZuPoint3d& p);
    ZuImpPosition3d& set(double x, double y, double z);

private:
    ZuPoint3d mPoint;
};

#endif
