#ifndef ZU_IMPENTITY3D_H
#define ZU_IMPENTITY3D_H

#include <cstdint>

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpObject.h"

class ZuEntity2d;
class ZuEntity3d;
class ZuEntityWrapper;
class ZuImpPlanarEnt;
class ZuMatrix3d;
class ZuPoint3d;
class ZuTol;
class ZuVector3d;

// Base of the implementations of all geometric entities. It links the implementation with the
// public wrapper the host holds, records the code of the public class it serves (negated for a
// 2D class, whose wrappers use the 3D implementation at z = 0), and gives equality and the
// transformations their default bodies.
//
// Ownership runs one way at a time: an owning wrapper deletes its implementation, and an
// implementation with its delete-wrapper flag set deletes the wrapper that borrows it.
// Whichever goes first clears the other's pointer to itself.
class ZU_EXPORT ZuImpEntity3d : public ZuImpObject {
public:
    ~ZuImpEntity3d() override;

    // This level answers Zu::kEntity3d, or Zu::kEntity2d instead for the public view (flag
    // non-zero) of an implementation that serves a 2D class, and Zu::kImpObject.
    int isKindOf(Zu::EntityId id, int flag) const override;

    virtual int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const = 0;
    virtual int isGeometricallyEqual(const ZuImpEntity3d& other, const ZuTol& tol) const;
    virtual ZuImpEntity3d& transformBy(const ZuMatrix3d& m) = 0;
    virtual ZuImpEntity3d& translateBy(const ZuVector3d& v);
    virtual ZuImpEntity3d& rotateBy(double angle, const ZuVector3d& axis, const ZuPoint3d& center);
    // transformBy with the reflection in the plane; the plane is not changed.
    virtual ZuImpEntity3d& mirror(const ZuImpPlanarEnt& plane);
    virtual ZuImpEntity3d& scaleBy(double factor, const ZuPoint3d& center);
    virtual int isOn(const ZuPoint3d& p, const ZuTol& tol) const = 0;
    // The kind's own extension-library twin; null for kinds that have none.
    virtual void* getExternalEntity() const;
    // The extension-library handle cached for this entity, made on first use; any change of the
    // entity drops it (defined with the extension bridge).
    virtual void* getLinkedExternalEntity() const;

    int operator==(const ZuImpEntity3d& other) const;
    int operator!=(const ZuImpEntity3d& other) const;

    Zu::EntityId entityType() const { return static_cast<Zu::EntityId>(mStoredId); }
    // Make api the public object. A wrapper that this implementation owned until now is
    // released with it.
    ZuImpEntity3d& setEntity3d(ZuEntity3d* api, Zu::EntityId id);
    ZuImpEntity3d& setEntity2d(ZuEntity2d* api, Zu::EntityId id);
    // The target's code: -id2d when this implementation serves a 2D class, else id3d.
    void setEntityType(ZuImpEntity3d& target, Zu::EntityId id3d, Zu::EntityId id2d) const;
    // With a non-zero flag this implementation deletes its public object when it goes; the
    // public object then only borrows it.
    void setDeleteApiObj(int flag);

    static ZuImpEntity3d* impEntity3d(const ZuEntity3d& e);
    static ZuImpEntity3d* impEntity3d(const ZuEntity2d& e);

    // The public object; with create non-zero and none present, a new borrowing wrapper that
    // this implementation owns (null when it cannot be allocated). The library's constants get
    // no wrapper made: without their own public one they answer null.
    ZuEntity3d* entity3d(int create) const;
    ZuEntity2d* entity2d(int create) const;
    // A wrapper that borrows this implementation; while it lives it is the public object,
    // unless this implementation owns another one.
    operator ZuEntity3d() const;

protected:
    ZuImpEntity3d() noexcept;
    // Copies carry the code only: no links, no public object.
    ZuImpEntity3d(const ZuImpEntity3d& src) noexcept;
    ZuImpEntity3d& operator=(const ZuImpEntity3d& src) noexcept;

private:
    friend class ZuEntityWrapper;

    // The wrapper's back pointer and code, set by the wrappers. A borrower never displaces a
    // wrapper that this implementation owns. False when nothing is recorded: for a borrower
    // that would displace an owned wrapper, and for every wrapper of one of the library's
    // constants but the constant's own public one.
    bool attachApiObj(ZuEntityWrapper* api, bool borrowing, Zu::EntityId id) const;
    void releaseOwnedApiObj() const;

    mutable ZuEntityWrapper* mApiObj;
    mutable std::int16_t mStoredId;
    mutable std::int16_t mApiObjOwned;
};

#endif
