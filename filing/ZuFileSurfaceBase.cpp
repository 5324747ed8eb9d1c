/*
 * Carries a surface's normal direction through a filer as one boolean: the write passes on the
 * surface's current flag, while the read fetches it into a local and touches the surface only once
 * that has succeeded.
 */
#include "filing/ZuFileSurfaceBase.h"

#include "ZuImpEntity3d.h"
#include "ZuSurface.h"
#include "filing/ZuFilePrimitives.h"

// A surface whose implementation is missing (its allocation failed) has no flag to file.

Pemo::ErrorStatus ZuFileSurfaceBase::writeZuSurface(ZuFiler* filer, const ZuSurface& surface,
                                                    const ZuLibVersion& version) {
    if (!ZuImpEntity3d::impEntity3d(surface))
        return Pemo::kInvalidInput;
    return ZuFilePrimitives::writeBoolean(filer, surface.isNormalReversed(), version);
}

Pemo::ErrorStatus ZuFileSurfaceBase::readZuSurface(ZuFiler* filer, ZuSurface& surface,
                                                   const ZuLibVersion& version) {
    if (!ZuImpEntity3d::impEntity3d(surface))
        return Pemo::kInvalidInput;
    int reversed = 0;
    Pemo::ErrorStatus es = ZuFilePrimitives::readBoolean(filer, &reversed, version);
    if (es != Pemo::kOk)
        return es;
    // Reversal is relative to the present state, so the written direction comes back only on a
    // surface that starts unreversed.
    if (reversed)
        surface.reverseNormal();
    return Pemo::kOk;
}
