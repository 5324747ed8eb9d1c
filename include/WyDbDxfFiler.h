#ifndef ZU_WYDBDXFFILER_H
#define ZU_WYDBDXFFILER_H

#include <cstdint>

#include "Pemo.h"
#include "ZuExport.h"

class ZuPoint2d;
class ZuPoint3d;
class ZuVector2d;
class ZuVector3d;

// The record into which the host's DXF filer reads the next group. The library never reads the
// first two fields; of the value it reads the member that the field's kind calls for: the 16-bit
// integer for flags, the 32-bit integer for longs, the doubles for doubles, points and vectors.
struct DxfGroupRecord {
    void* resource;
    std::int16_t groupCode;
    union Value {
        std::int16_t int16;
        std::int32_t int32;
        double real[3];
    } value;
};

// The host's DXF filer, reduced to the calls the library makes. After each read or write the
// library asks status() and goes by its answer rather than the call's own result; it passes -1
// as every precision.
class ZU_EXPORT WyDbDxfFiler {
public:
    virtual ~WyDbDxfFiler() = default;

    virtual Pemo::ErrorStatus status() = 0;
    // The stream's drawing version, which the library compares as a signed number, and its
    // maintenance version.
    virtual Pemo::ErrorStatus drawingVersion(std::int32_t& version,
                                             std::int32_t& maintenanceVersion) = 0;
    // Fills record with the stream's next group; 0 means one was read.
    virtual Pemo::ErrorStatus readGroup(DxfGroupRecord* record) = 0;
    virtual Pemo::ErrorStatus writeLong(int groupCode, std::int32_t value) = 0;
    virtual Pemo::ErrorStatus writeBoolean(int groupCode, int value) = 0;
    virtual Pemo::ErrorStatus writeBool(int groupCode, bool value) = 0;
    virtual Pemo::ErrorStatus writeDouble(int groupCode, double value, int precision) = 0;
    virtual Pemo::ErrorStatus writePoint2d(int groupCode, const ZuPoint2d& value,
                                           int precision) = 0;
    virtual Pemo::ErrorStatus writePoint3d(int groupCode, const ZuPoint3d& value,
                                           int precision) = 0;
    virtual Pemo::ErrorStatus writeVector2d(int groupCode, const ZuVector2d& value,
                                            int precision) = 0;
    virtual Pemo::ErrorStatus writeVector3d(int groupCode, const ZuVector3d& value,
                                            int precision) = 0;
};

#endif
