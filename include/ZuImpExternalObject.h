#ifndef ZU_IMPEXTERNALOBJECT_H
#define ZU_IMPEXTERNALOBJECT_H

#include <cstdint>

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpObject.h"

class ZuImpEntity3d;
class ZuLink;

// The extension library's handle of an entity, cached on the entity: the member of the entity's
// one external-object link. Any change of the entity makes it delete itself, and deleting it gives
// the handle back to the extension library; the next request makes a new handle.
class ZU_EXPORT ZuImpExternalObject : public ZuImpObject {
public:
    // kind: Zu::kSurface for a surface's handle, Zu::kCurve3d for any other.
    ZuImpExternalObject(void* handle, Zu::EntityId kind);
    // Gives the handle (null included) to the delete entry of its kind.
    ~ZuImpExternalObject() override;

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // The object itself: a handle is never duplicated.
    ZuImpObject* copy() const override;
    void eventModified(const ZuLink& link) override;
    void eventDeleted(const ZuLink& link) override;
    void eventSetInterval(const ZuLink& link) override;

    void* handle() const { return mHandle; }
    Zu::EntityId kind() const { return static_cast<Zu::EntityId>(mKind); }

    // The handle cached for the entity, made through its getExternalEntity on first use; null
    // when the extension library cannot make one (a null handle is cached as well). A library
    // constant gets no cache object: its handle is kept aside for the life of the process, and
    // a null one is asked for again.
    static void* linkedHandle(const ZuImpEntity3d& entity);

private:
    ZuImpExternalObject(const ZuImpExternalObject&) = delete;
    ZuImpExternalObject& operator=(const ZuImpExternalObject&) = delete;

    void* mHandle;
    std::int16_t mKind;
};

#endif
