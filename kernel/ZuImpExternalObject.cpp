#include "ZuImpExternalObject.h"

#include "ZuImpEntity3d.h"
#include "ZuLink.h"
#include "ZuLinkName.h"
#include "kernel/ZuExternalBridge.h"

// The four handle entries of the extension library, as this platform's compiler names them.
namespace {
typedef void* (*CreateEntry)(const ZuImpEntity3d&);
typedef void (*DeleteEntry)(void*);

void releaseHandle(void* handle, Zu::EntityId kind) {
    if (kind == Zu::kSurface)
        zuiDeleteExternalSurface(handle);
    else
        zuiDeleteExternalCurve(handle);
}
} // namespace

void* zuiCreateExternalCurve(ZuExtEntry slot, const ZuImpEntity3d& curve) {
    if (slot < kZuExtCreateCurveComposite || slot > kZuExtCreateCurvePolyline)
        return nullptr;
    CreateEntry create = zuiExtFunction<CreateEntry>(slot);
    return create ? create(curve) : nullptr;
}

void* zuiCreateExternalSurface(const ZuImpEntity3d& surface) {
    CreateEntry create = zuiExtFunction<CreateEntry>(kZuExtCreateSurfacePlanar);
    return create ? create(surface) : nullptr;
}

void zuiDeleteExternalCurve(void* handle) {
    if (DeleteEntry release = zuiExtFunction<DeleteEntry>(kZuExtDeleteCurve))
        release(handle);
}

void zuiDeleteExternalSurface(void* handle) {
    if (DeleteEntry release = zuiExtFunction<DeleteEntry>(kZuExtDeleteSurface))
        release(handle);
}

ZuImpExternalObject::ZuImpExternalObject(void* handle, Zu::EntityId kind)
    : mHandle(handle),
      mKind(static_cast<std::int16_t>(kind == Zu::kSurface ? Zu::kSurface : Zu::kCurve3d)) {}

ZuImpExternalObject::~ZuImpExternalObject() {
    releaseHandle(mHandle, kind());
}

int ZuImpExternalObject::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kImpObject)
        return 1;
    return flag ? id == type(1) : id == Zu::kExternalObject;
}

Zu::EntityId ZuImpExternalObject::type(int) const {
    return Zu::kExternalObject;
}

ZuImpObject* ZuImpExternalObject::copy() const {
    return const_cast<ZuImpExternalObject*>(this);
}

// Every change of the entity ends the cached handle.
void ZuImpExternalObject::eventModified(const ZuLink&) {
    delete this;
}

void ZuImpExternalObject::eventDeleted(const ZuLink&) {}

void ZuImpExternalObject::eventSetInterval(const ZuLink& link) {
    eventModified(link);
}

void* ZuImpExternalObject::linkedHandle(const ZuImpEntity3d& entity) {
    for (ZuLink* link = entity.firstLink(kLinkExternalObject); link;
         link = entity.nextLink(link, kLinkExternalObject)) {
        const ZuImpObject* member = link->member();
        if (link->owner() == &entity && member && member->type(0) == Zu::kExternalObject)
            return static_cast<const ZuImpExternalObject*>(member)->handle();
    }
    void* handle = entity.getExternalEntity();
    const Zu::EntityId kind = entity.isKindOf(Zu::kSurface, 1) ? Zu::kSurface : Zu::kCurve3d;
    ZuImpExternalObject* cached = new ZuImpExternalObject(handle, kind);
    if (!cached) {
        // Nothing can keep the handle: give it back rather than hand out one nobody releases.
        releaseHandle(handle, kind);
        return nullptr;
    }
    if (!entity.createLink(*cached, kLinkExternalObject)) {
        // Without the link the object would go at once and take the handle with it.
        delete cached;
        return nullptr;
    }
    // The entity depends on the object, so it stays, pending, until the link goes.
    cached->deleteIfNotUsed();
    return handle;
}
