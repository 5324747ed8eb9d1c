/*
 * Holds the shared tests of point entities and a free point that stores its own coordinates. The
 * shared part answers kind queries and decides whether a position lies on the entity by comparing
 * it with point(), which the free point answers straight from its stored value. Changes to that
 * value follow one order: the coordinates are written first and dependents are notified
 * afterwards, so they read the new position. Transformations and translations are reported with
 * their matrix, other changes as plain modifications.
 */
#include "ZuImpPosition3d.h"

#include "ZuContext.h"
#include "ZuImpPointEnt3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// ---------------------------------------------------------------------------------------------
// ZuImpPointEnt3d

int ZuImpPointEnt3d::isKindOf(Zu::EntityId id, int flag) const {
    // A negative entity code marks a 2d entity. With flag set, such an object answers to
    // kPointEnt2d at this level instead of kPointEnt3d.
    if (id == (flag && entityType() < 0 ? Zu::kPointEnt2d : Zu::kPointEnt3d))
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

int ZuImpPointEnt3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    return p.isEqualTo(point(), tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// ZuImpPosition3d

ZuImpPosition3d::ZuImpPosition3d() noexcept : ZuImpPosition3d(ZuPoint3d::kOrigin) {}

ZuImpPosition3d::ZuImpPosition3d(const ZuPoint3d& p) noexcept : mPoint(p) {
    // The value constructors end up here by delegation, so the type is set in one place.
    setEntityType(*this, Zu::kPosition3d, Zu::kPosition3d);
}

ZuImpPosition3d::ZuImpPosition3d(double x, double y, double z) noexcept
    : ZuImpPosition3d(ZuPoint3d(x, y, z)) {}

ZuImpPosition3d::ZuImpPosition3d(const ZuImpPosition3d& src) noexcept
    : ZuImpPointEnt3d(src), mPoint(src.mPoint) {}

ZuImpPosition3d::~ZuImpPosition3d() {}

ZuImpPosition3d& ZuImpPosition3d::operator=(const ZuImpPosition3d& src) {
    // The base is assigned first and the notice goes out last, when the object is complete.
    ZuImpPointEnt3d::operator=(src);
    mPoint = src.mPoint;
    notifyModified();
    return *this;
}

int ZuImpPosition3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kPosition3d))
        return 1;
    return ZuImpPointEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPosition3d::type(int flag) const {
    if (!flag)
        return Zu::kPosition3d;
    // The sign only tells 2d from 3d, so it is removed before the code is used as an id.
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpPosition3d::copy() const {
    return new ZuImpPosition3d(*this);
}

int ZuImpPosition3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // type(0) makes the cast below valid; type(1) keeps a 2d position from equalling a 3d one.
    if (other.type(1) != type(1) || other.type(0) != Zu::kPosition3d)
        return 0;
    return static_cast<const ZuImpPosition3d&>(other).mPoint.isEqualTo(mPoint, tol) ? 1 : 0;
}

ZuImpEntity3d& ZuImpPosition3d::transformBy(const ZuMatrix3d& m) {
    mPoint = m * mPoint;
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpPosition3d::translateBy(const ZuVector3d& v) {
    mPoint += v;
    // Passing on the translation as a matrix lets dependents follow the same move, which a plain
    // modified notice would not describe.
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

int ZuImpPosition3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    return mPoint.isEqualTo(p, tol) ? 1 : 0;
}

ZuPoint3d ZuImpPosition3d::point() const {
    return mPoint;
}

ZuImpPosition3d& ZuImpPosition3d::set(const ZuPoint3d& p) {
    mPoint = p;
    // An arbitrary new position comes with no matrix, so only the modification is reported, even
    // if p equals the old point.
    notifyModified();
    return *this;
}

ZuImpPosition3d& ZuImpPosition3d::set(double x, double y, double z) {
    return set(ZuPoint3d(x, y, z));
}
