#ifndef ZU_DWGIO_H
#define ZU_DWGIO_H

#include "ZuExport.h"
#include "ZuLibVersion.h"

// Filing through the host's DWG filer.
class ZU_EXPORT ZuDwgIO {
public:
    // The sentinel that tells the field writers and readers they were handed a DWG filer.
    static const ZuLibVersion ZuDwgIOVersion;
};

#endif
