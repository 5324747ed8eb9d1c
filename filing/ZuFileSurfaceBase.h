#ifndef ZU_FILING_ZUFILESURFACEBASE_H
#define ZU_FILING_ZUFILESURFACEBASE_H

#include "Pemo.h"

class ZuFiler;
class ZuLibVersion;
class ZuSurface;

// The field every surface's own fields would start with: one int flag, whether the normal is
// reversed.
class ZuFileSurfaceBase {
public:
    static Pemo::ErrorStatus writeZuSurface(ZuFiler* filer, const ZuSurface& surface,
                                            const ZuLibVersion& version);
    // A non-zero flag reverses the surface's normal once, whatever it was before; a failed read
    // leaves the surface unchanged.
    static Pemo::ErrorStatus readZuSurface(ZuFiler* filer, ZuSurface& surface,
                                           const ZuLibVersion& version);
};

#endif
