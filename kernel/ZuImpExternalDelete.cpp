/*
 * Gives external handles back through the delete entry for their kind, curve or surface.
 */
#include "ZuImpCurve3d.h"
#include "ZuImpSurface.h"
#include "kernel/ZuExternalBridge.h"

void ZuImpCurve3d::deleteExternalEntity(void* handle) {
    zuiDeleteExternalCurve(handle);
}

void ZuImpSurface::deleteExternalEntity(void* handle) {
    zuiDeleteExternalSurface(handle);
}
