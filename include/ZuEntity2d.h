#ifndef ZU_ENTITY2D_H
#define ZU_ENTITY2D_H

#include "Zu.h"
#include "ZuEntityWrapper.h"
#include "ZuExport.h"

class ZuImpEntity3d;
class ZuLine2d;
class ZuMatrix2d;
class ZuPoint2d;
class ZuTol;
class ZuVector2d;

// The root of the 2D public entity classes. They run on the 3D implementations with z = 0:
// arguments are lifted to 3D on the way in, and the implementation keeps the negated 2D code.
class ZU_EXPORT ZuEntity2d : public ZuEntityWrapper {
public:
    ZuEntity2d(const ZuEntity2d& src);
    ZuEntity2d& operator=(const ZuEntity2d& src);

    int isKindOf(Zu::EntityId id) const;
    Zu::EntityId type() const;
    int isEqualTo(const ZuEntity2d& other, const ZuTol& tol) const;
    int operator==(const ZuEntity2d& other) const;
    int operator!=(const ZuEntity2d& other) const;
    int isOn(const ZuPoint2d& p, const ZuTol& tol) const;

    ZuEntity2d& transformBy(const ZuMatrix2d& m);
    ZuEntity2d& translateBy(const ZuVector2d& v);
    ZuEntity2d& rotateBy(double angle, const ZuPoint2d& center);
    ZuEntity2d& mirror(const ZuLine2d& line);
    ZuEntity2d& scaleBy(double factor, const ZuPoint2d& center);

    ZuEntity2d* copy() const;

protected:
    friend class ZuEntity3d; // its newEntity2d
    friend class ZuImpEntity3d;

    ZuEntity2d() noexcept {}
    ZuEntity2d(ZuImpEntity3d& imp, int) noexcept;
    explicit ZuEntity2d(ZuImpEntity3d* imp) noexcept;

    ZuEntity2d* newEntity2d(ZuImpEntity3d* imp) const;
    ZuEntity2d* newEntity2d(ZuImpEntity3d& imp, int) const;
};

#endif
