#include "ZuLibVersion.h"

#include "Zu.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"

// Constant-initialised data; only the two filer sentinels are ever read by the library.
const ZuLibVersion ZuLibVersion::kReleaseVom(1, 0, 0, 0);
const ZuLibVersion ZuLibVersion::kReleaseBir(2, 0, 0, 0);
const ZuLibVersion ZuLibVersion::kRelease0_95(0, 0, 0, 0);
ZuLibVersion Zu::gLibVersion(0, 0, 0, 0);
const ZuLibVersion ZuDwgIO::ZuDwgIOVersion(255, 255, 255, 255);
const ZuLibVersion ZuDxfIO::ZuDxfIOVersion(254, 254, 254, 254);
