#ifndef ZU_KERNEL_ZUEXTERNALBRIDGE_H
#define ZU_KERNEL_ZUEXTERNALBRIDGE_H

#include "platform/ZuExtension.h"

class ZuImpEntity3d;

// Handles of the extension library's twins of this library's entities. A handle belongs to the
// caller and goes back through the delete entry of its kind exactly once. While the library or
// an entry is missing, creation gives null and deletion does nothing.

// A new handle for a curve, through the create-curve cache of the calling class (one of the
// kZuExtCreateCurve slots).
void* zuiCreateExternalCurve(ZuExtEntry slot, const ZuImpEntity3d& curve);
// A new handle for a planar surface.
void* zuiCreateExternalSurface(const ZuImpEntity3d& surface);
// Gives a handle back; the entries accept null.
void zuiDeleteExternalCurve(void* handle);
void zuiDeleteExternalSurface(void* handle);

#endif
