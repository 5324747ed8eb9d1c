#include "ZuFileIO.h"
#include "ZuFiler.h"
#include "ZuLibVersion.h"

// The library-version field always goes through ZuFiler's byte operations: no caller of the
// library files it, and it has no DWG or DXF form.

namespace {
const int kReservedBytes = 6;
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuLibVersion& value) {
    if (!filer)
        return Pemo::kInvalidInput;
    const std::uint8_t bytes[4] = {value.majorVersion(), value.minorVersion(),
                                   value.correctiveVersion(), value.schemaVersion()};
    for (std::uint8_t b : bytes) {
        Pemo::ErrorStatus es = filer->writeByte(b);
        if (es != Pemo::kOk)
            return es;
    }
    for (int i = 0; i < kReservedBytes; ++i) {
        Pemo::ErrorStatus es = filer->writeByte(0);
        if (es != Pemo::kOk)
            return es;
    }
    return Pemo::kOk;
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuLibVersion& value) {
    if (!filer)
        return Pemo::kInvalidInput;
    // Each version byte is stored as soon as its own read succeeded.
    std::uint8_t b = 0;
    Pemo::ErrorStatus es = filer->readByte(&b);
    if (es != Pemo::kOk)
        return es;
    value.setMajorVersion(b);
    b = 0;
    if ((es = filer->readByte(&b)) != Pemo::kOk)
        return es;
    value.setMinorVersion(b);
    b = 0;
    if ((es = filer->readByte(&b)) != Pemo::kOk)
        return es;
    value.setCorrectiveVersion(b);
    b = 0;
    if ((es = filer->readByte(&b)) != Pemo::kOk)
        return es;
    value.setSchemaVersion(b);
    // The reserved bytes are read and dropped: the target keeps its own.
    for (int i = 0; i < kReservedBytes; ++i) {
        std::uint8_t scratch = 0;
        if ((es = filer->readByte(&scratch)) != Pemo::kOk)
            return es;
    }
    return Pemo::kOk;
}
