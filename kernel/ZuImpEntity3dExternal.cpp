/*
 * Hands out the entity's cached external handle, made on first request.
 */
#include "ZuImpEntity3d.h"
#include "ZuImpExternalObject.h"

void* ZuImpEntity3d::getLinkedExternalEntity() const {
    return ZuImpExternalObject::linkedHandle(*this);
}
