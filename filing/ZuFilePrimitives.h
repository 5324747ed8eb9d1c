#ifndef ZU_FILING_ZUFILEPRIMITIVES_H
#define ZU_FILING_ZUFILEPRIMITIVES_H

#include <cstdint>

#include "Pemo.h"

class ZuFiler;
class WyDbDwgFiler;
class WyDbDxfFiler;
class ZuLibVersion;
class ZuPoint2d;
class ZuPoint3d;
class ZuVector2d;
class ZuVector3d;

// What sits behind a filer pointer. The version passed with it is the only tag: one sentinel
// version names the host's DWG filer, the other its DXF filer, and every other version an object
// implementing ZuFiler.
enum ZuFilerKind { kZuFilerGeneric, kZuFilerDwg, kZuFilerDxf };

// The kind a version selects, from its four version bytes alone.
ZuFilerKind zuiFilerKind(const ZuLibVersion& version);

// A filer pointer seen as the interface its version selects: exactly one pointer is set, or none
// for a null filer. This is the one place where the pointer is reinterpreted; the DWG and DXF
// entry points made it a ZuFiler* from the host filer's own pointer.
struct ZuFilerView {
    ZuFilerKind kind;
    ZuFiler* generic;
    WyDbDwgFiler* dwg;
    WyDbDxfFiler* dxf;
};
ZuFilerView zuiFilerView(ZuFiler* filer, const ZuLibVersion& version);

// The DXF group code of each kind of field, and the precision passed with every DXF real.
enum {
    kZuDxfFlagGroup = 70,
    kZuDxfLongGroup = 90,
    kZuDxfRealGroup = 40,
    kZuDxfPointGroup = 10,
    kZuDxfPrecision = -1
};

// The primitive fields through which every field writer and reader files its values: filer
// first, version last. Each selects the filer kind afresh and answers the status of the one
// operation it called (for DXF, the filer's status() after it). A read that fails leaves its
// target unchanged. A null filer or target answers Pemo::kInvalidInput without any call.
class ZuFilePrimitives {
public:
    static Pemo::ErrorStatus writeBoolean(ZuFiler* filer, int value, const ZuLibVersion& version);
    static Pemo::ErrorStatus readBoolean(ZuFiler* filer, int* value, const ZuLibVersion& version);
    static Pemo::ErrorStatus writeBool(ZuFiler* filer, bool value, const ZuLibVersion& version);
    static Pemo::ErrorStatus readBool(ZuFiler* filer, bool* value, const ZuLibVersion& version);
    static Pemo::ErrorStatus writeLong(ZuFiler* filer, std::int32_t value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus readLong(ZuFiler* filer, std::int32_t* value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus writeDouble(ZuFiler* filer, double value, const ZuLibVersion& version);
    static Pemo::ErrorStatus readDouble(ZuFiler* filer, double* value, const ZuLibVersion& version);
    static Pemo::ErrorStatus writePoint2d(ZuFiler* filer, const ZuPoint2d& value,
                                          const ZuLibVersion& version);
    static Pemo::ErrorStatus readPoint2d(ZuFiler* filer, ZuPoint2d* value,
                                         const ZuLibVersion& version);
    static Pemo::ErrorStatus writeVector2d(ZuFiler* filer, const ZuVector2d& value,
                                           const ZuLibVersion& version);
    static Pemo::ErrorStatus readVector2d(ZuFiler* filer, ZuVector2d* value,
                                          const ZuLibVersion& version);
    static Pemo::ErrorStatus writePoint3d(ZuFiler* filer, const ZuPoint3d& value,
                                          const ZuLibVersion& version);
    static Pemo::ErrorStatus readPoint3d(ZuFiler* filer, ZuPoint3d* value,
                                         const ZuLibVersion& version);
    static Pemo::ErrorStatus writeVector3d(ZuFiler* filer, const ZuVector3d& value,
                                           const ZuLibVersion& version);
    static Pemo::ErrorStatus readVector3d(ZuFiler* filer, ZuVector3d* value,
                                          const ZuLibVersion& version);
    // Byte blocks have no DXF form: the DXF sentinel answers Pemo::kInvalidInput.
    static Pemo::ErrorStatus writeBytes(ZuFiler* filer, const void* buffer, std::uint32_t count,
                                        const ZuLibVersion& version);
    static Pemo::ErrorStatus readBytes(ZuFiler* filer, void* buffer, std::uint32_t count,
                                       const ZuLibVersion& version);
};

#endif
