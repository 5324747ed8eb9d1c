// A small tour of the library as a host would use it.
#include <cstdio>

#include <ZuContext.h>
#include <ZuLibVersion.h>
#include <ZuTolA.h>

int main() {
    ZuLibVersion version;
    std::printf("Zu geometry library, filing version %u.%u.%u.%u\n", version.majorVersion(),
                version.minorVersion(), version.correctiveVersion(), version.schemaVersion());
    ZuTolA relative;
    std::printf("default tolerance: point %g, vector %g; relative variant: %d\n",
                ZuContext::gTol.equalPoint(), ZuContext::gTol.equalVector(),
                relative.isRelativeTol());
    return 0;
}
