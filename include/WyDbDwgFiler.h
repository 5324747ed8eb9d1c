#ifndef ZU_WYDBDWGFILER_H
#define ZU_WYDBDWGFILER_H

#include <cstdint>

#include "Pemo.h"
#include "ZuExport.h"

class ZuPoint2d;
class ZuPoint3d;
class ZuVector2d;
class ZuVector3d;

// The host's DWG filer, as the library calls it: exactly these operations, each answering the
// status of that one operation. A read fills its target when it answers 0. The filed integers are
// 32 bits wide whatever the platform's long.
class ZU_EXPORT WyDbDwgFiler {
public:
    virtual ~WyDbDwgFiler() = default;

    // The stream's drawing version, which the library compares as a signed number, and its
    // maintenance version.
    virtual Pemo::ErrorStatus drawingVersion(std::int32_t& version,
                                             std::int32_t& maintenanceVersion) = 0;
    virtual Pemo::ErrorStatus readLong(std::int32_t* value) = 0;
    virtual Pemo::ErrorStatus writeLong(std::int32_t value) = 0;
    virtual Pemo::ErrorStatus readBoolean(int* value) = 0;
    virtual Pemo::ErrorStatus writeBoolean(int value) = 0;
    virtual Pemo::ErrorStatus readBool(bool* value) = 0;
    virtual Pemo::ErrorStatus writeBool(bool value) = 0;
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
};

#endif
