#ifndef ZU_DXFIO_H
#define ZU_DXFIO_H

#include "ZuExport.h"
#include "ZuLibVersion.h"

// Filing through the host's DXF filer.
class ZU_EXPORT ZuDxfIO {
public:
    // The sentinel that tells the field writers and readers they were handed a DXF filer.
    static const ZuLibVersion ZuDxfIOVersion;
};

#endif
