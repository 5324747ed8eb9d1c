#ifndef ZU_FILER_H
#define ZU_FILER_H

#include <cstdint>

#include "Pemo.h"
#include "ZuExport.h"

class ZuPoint2d;
class ZuPoint3d;
class ZuVector2d;
class ZuVector3d;
class WyDbDwgFiler;

// The library's own filer interface, implemented by hosts that file through something other
// than their DWG or DXF filer. Every operation answers a status, 0 for success; a read fills its
// target when it answers 0. The filed integers are 32 bits wide whatever the platform's long.
class ZU_EXPORT ZuFiler {
public:
    ZuFiler(const ZuFiler&) {}
    ZuFiler& operator=(const ZuFiler&) { return *this; }
    virtual ~ZuFiler();

    // An int flag.
    virtual Pemo::ErrorStatus readBoolean(int* value) = 0;
    virtual Pemo::ErrorStatus writeBoolean(int value) = 0;
    virtual Pemo::ErrorStatus readBool(bool* value) = 0;
    virtual Pemo::ErrorStatus writeBool(bool value) = 0;
    // A 32-bit signed integer.
    virtual Pemo::ErrorStatus readLong(std::int32_t* value) = 0;
    virtual Pemo::ErrorStatus writeLong(std::int32_t value) = 0;
    // One unsigned byte; only the library-version field uses it.
    virtual Pemo::ErrorStatus readByte(std::uint8_t* value) = 0;
    virtual Pemo::ErrorStatus writeByte(std::uint8_t value) = 0;
    virtual Pemo::ErrorStatus readDouble(double* value) = 0;
    virtual Pemo::ErrorStatus writeDouble(double value) = 0;
    virtual Pemo::ErrorStatus readPoint2d(ZuPoint2d* value) = 0;
    virtual Pemo::ErrorStatus writePoint2d(const ZuPoint2d& value) = 0;
    virtual Pemo::ErrorStatus readPoint3d(ZuPoint3d* value) = 0;
    virtual Pemo::ErrorStatus writePoint3d(const ZuPoint3d& value) = 0;
    virtual Pemo::ErrorStatus readVector2d(ZuVector2d* value) = 0;
    virtual Pemo::ErrorStatus writeVector2d(const ZuVector2d& value) = 0;
    virtual Pemo::ErrorStatus readVector3d(ZuVector3d* value) = 0;
    virtual Pemo::ErrorStatus writeVector3d(const ZuVector3d& value) = 0;
    virtual Pemo::ErrorStatus readBytes(void* buffer, std::uint32_t count) = 0;
    virtual Pemo::ErrorStatus writeBytes(const void* buffer, std::uint32_t count) = 0;
    // The host DWG filer behind this filer, if any; none by default.
    virtual WyDbDwgFiler* dwgFiler();

protected:
    ZuFiler() {}
};

#endif
