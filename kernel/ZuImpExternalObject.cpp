#include "ZuImpExternalObject.h"

#include <atomic>

#include "ZuImpEntity3d.h"
#include "ZuLink.h"
#include "ZuLinkName.h"
#include "kernel/ZuExternalBridge.h"
#include "kernel/ZuStatics.h"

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

Zu::EntityId handleKind(const ZuImpEntity3d& entity) {
    return entity.isKindOf(Zu::kSurface, 1) ? Zu::kSurface : Zu::kCurve3d;
}

// The handles of the library's constants. A constant is shared by every thread and never
// changes, so no cache object is linked to it: its handle, once made, is kept here for the life
// of the process, like the extension library itself. The first handle stored wins; a thread
// that made another one meanwhile gives its own back. A null handle is not kept.
std::atomic<void*> sConstantHandles[kZuLibraryConstantCount] = {};

void* constantHandle(const ZuImpEntity3d& entity, int index) {
    std::atomic<void*>& slot = sConstantHandles[index];
    void* kept = slot.load(std::memory_order_acquire);
    if (kept)
        return kept;
    void* made = entity.getExternalEntity();
    if (!made || slot.compare_exchange_strong(kept, made, std::memory_order_acq_rel))
        return made;
    releaseHandle(made, handleKind(entity));
    return kept;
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
    const int constant = zuiLibraryConstantIndex(entity);
    if (constant >= 0)
        return constantHandle(entity, constant);
    for (ZuLink* link = entity.firstLink(kLinkExternalObject); link;
         link = entity.nextLink(link, kLinkExternalObject)) {
        const ZuImpObject* member = link->member();
        if (link->owner() == &entity && member && member->type(0) == Zu::kExternalObject)
            return static_cast<const ZuImpExternalObject*>(member)->handle();
    }
    void* handle = entity.getExternalEntity();
    const Zu::EntityId kind = handleKind(entity);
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
