/*
 * Ties an implementation entity to the wrapper object that callers hold, and supplies defaults
 * such as the moves built on transformBy. The tie runs both ways: mApiObj leads to the wrapper and
 * impObj leads back. mApiObjOwned says that the wrapper is deleted from here, and such a wrapper
 * is first marked as borrowing so that it does not delete its implementation in turn. The sign of
 * mStoredId tells a 2d entity (negative) from a 3d one. Library constants are shared, so attaching
 * and creating wrappers leaves them unwritten, apart from a constant's own face.
 */
#include "ZuImpEntity3d.h"

#include <cstdlib>

#include "ZuContext.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuStatics.h"

ZuImpEntity3d::ZuImpEntity3d() noexcept
    : mApiObj(nullptr), mStoredId(Zu::kEntity3d), mApiObjOwned(0) {}

// The copy takes the id, and with it the 2d or 3d sign, but starts without a wrapper, since a
// wrapper has a single impObj to point back with.
ZuImpEntity3d::ZuImpEntity3d(const ZuImpEntity3d& src) noexcept
    : ZuImpObject(src), mApiObj(nullptr), mStoredId(src.mStoredId), mApiObjOwned(0) {}

// The target keeps its own wrapper and ownership flag; only the id is taken over.
ZuImpEntity3d& ZuImpEntity3d::operator=(const ZuImpEntity3d& src) noexcept {
    ZuImpObject::operator=(src);
    mStoredId = src.mStoredId;
    return *this;
}

ZuImpEntity3d::~ZuImpEntity3d() {
    ZuEntityWrapper* api = mApiObj;
    mApiObj = nullptr;
    if (!api)
        return;
    if (mApiObjOwned) {
        mApiObjOwned = 0;
        // The wrapper borrows this implementation, so its destructor does not delete it again.
        // A wrapper that has been given another implementation since keeps its own rule.
        if (api->impObj == this)
            api->ownership = ZuEntityWrapper::kApiBorrowsImp;
        ZuEntityWrapper::deleteApiObj(api);
    } else if (api->impObj == this) {
        // A wrapper that outlives its implementation must not reach it any more.
        api->impObj = nullptr;
    }
}

int ZuImpEntity3d::isKindOf(Zu::EntityId id, int flag) const {
    // With flag set, a negative stored id answers to kEntity2d in place of kEntity3d; with flag 0
    // the answer is kEntity3d whatever the sign.
    if (id == (flag && mStoredId < 0 ? Zu::kEntity2d : Zu::kEntity3d))
        return 1;
    return ZuImpObject::isKindOf(id, flag);
}

int ZuImpEntity3d::isGeometricallyEqual(const ZuImpEntity3d& other, const ZuTol& tol) const {
    return isEqualTo(other, tol);
}

ZuImpEntity3d& ZuImpEntity3d::translateBy(const ZuVector3d& v) {
    return transformBy(ZuMatrix3d::translation(v));
}

ZuImpEntity3d& ZuImpEntity3d::rotateBy(double angle, const ZuVector3d& axis,
                                       const ZuPoint3d& center) {
    return transformBy(ZuMatrix3d::rotation(angle, axis, center));
}

ZuImpEntity3d& ZuImpEntity3d::scaleBy(double factor, const ZuPoint3d& center) {
    return transformBy(ZuMatrix3d::scaling(factor, center));
}

void* ZuImpEntity3d::getExternalEntity() const {
    return nullptr;
}

int ZuImpEntity3d::operator==(const ZuImpEntity3d& other) const {
    return isEqualTo(other, ZuContext::gTol);
}

int ZuImpEntity3d::operator!=(const ZuImpEntity3d& other) const {
    return isEqualTo(other, ZuContext::gTol) ? 0 : 1;
}

// Both fields are cleared before the wrapper is deleted, so nothing run by its destructor finds it
// here. A wrapper that is not owned is merely forgotten.
void ZuImpEntity3d::releaseOwnedApiObj() const {
    ZuEntityWrapper* old = mApiObj;
    const bool owned = mApiObjOwned != 0;
    mApiObj = nullptr;
    mApiObjOwned = 0;
    if (old && owned) {
        if (old->impObj == this)
            old->ownership = ZuEntityWrapper::kApiBorrowsImp;
        ZuEntityWrapper::deleteApiObj(old);
    }
}

bool ZuImpEntity3d::attachApiObj(ZuEntityWrapper* api, bool borrowing, Zu::EntityId id) const {
    // A constant is shared by every thread: a wrapper of one borrows it and records nothing in
    // it. Only its own constant wrapper, built with it at load, is recorded as its face.
    if (zuiIsLibraryConstant(*this) &&
        !((mApiObj == nullptr || mApiObj == api) && zuiIsLibraryConstantFace(api)))
        return false;
    if (api != mApiObj) {
        // A borrowing wrapper may not push out one that this object owns; the caller learns of it
        // from false.
        if (mApiObjOwned && mApiObj && borrowing)
            return false;
        releaseOwnedApiObj();
        mApiObj = api;
    }
    // Reached for the wrapper already attached too, so repeating the call can change the id alone.
    mStoredId = static_cast<std::int16_t>(id);
    return true;
}

// A refusal is not reported; with borrowing false it can come only from the library constant test.
ZuImpEntity3d& ZuImpEntity3d::setEntity3d(ZuEntity3d* api, Zu::EntityId id) {
    attachApiObj(api, false, id);
    return *this;
}

ZuImpEntity3d& ZuImpEntity3d::setEntity2d(ZuEntity2d* api, Zu::EntityId id) {
    // Taking abs before the minus makes the stored id negative for either sign: 7 and -7 both
    // become -7.
    attachApiObj(api, false, static_cast<Zu::EntityId>(-std::abs(static_cast<int>(id))));
    return *this;
}

void ZuImpEntity3d::setEntityType(ZuImpEntity3d& target, Zu::EntityId id3d,
                                  Zu::EntityId id2d) const {
    // The target takes its dimension from this object: with mStoredId -7, an id2d of 12 is stored
    // as -12 and id3d is ignored.
    target.mStoredId = static_cast<std::int16_t>(mStoredId < 0 ? -id2d : id3d);
}

void ZuImpEntity3d::setDeleteApiObj(int flag) {
    mApiObjOwned = static_cast<std::int16_t>(flag != 0);
    // An implementation that deletes its wrapper must not be deleted by it as well.
    if (flag && mApiObj && mApiObj->impObj == this)
        mApiObj->ownership = ZuEntityWrapper::kApiBorrowsImp;
}

ZuImpEntity3d* ZuImpEntity3d::impEntity3d(const ZuEntity3d& e) {
    return e.impObj;
}

ZuImpEntity3d* ZuImpEntity3d::impEntity3d(const ZuEntity2d& e) {
    return e.impObj;
}

ZuEntity3d* ZuImpEntity3d::entity3d(int create) const {
    if (mApiObj)
        return static_cast<ZuEntity3d*>(mApiObj);
    // A constant without a face gets none made: that would write to shared data.
    if (!create || zuiIsLibraryConstant(*this))
        return nullptr;
    ZuEntity3d* api = new ZuEntity3d;
    if (!api)
        return nullptr;
    api->impObj = const_cast<ZuImpEntity3d*>(this);
    api->ownership = ZuEntityWrapper::kApiBorrowsImp;
    mApiObj = api;
    mStoredId = static_cast<std::int16_t>(type(1));
    mApiObjOwned = 1;
    return api;
}

ZuEntity2d* ZuImpEntity3d::entity2d(int create) const {
    if (mApiObj)
        return static_cast<ZuEntity2d*>(mApiObj);
    if (!create || zuiIsLibraryConstant(*this))
        return nullptr;
    ZuEntity2d* api = new ZuEntity2d;
    if (!api)
        return nullptr;
    api->impObj = const_cast<ZuImpEntity3d*>(this);
    api->ownership = ZuEntityWrapper::kApiBorrowsImp;
    mApiObj = api;
    // The negative id keeps the entity 2d for isKindOf and setEntityType.
    mStoredId = static_cast<std::int16_t>(-std::abs(static_cast<int>(type(1))));
    mApiObjOwned = 1;
    return api;
}

ZuImpEntity3d::operator ZuEntity3d() const {
    return ZuEntity3d(*const_cast<ZuImpEntity3d*>(this), 0);
}
