#include "filing/ZuFilePrimitives.h"

#include "WyDbDwgFiler.h"
#include "WyDbDxfFiler.h"
#include "ZuFiler.h"
#include "ZuLibVersion.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

namespace {

bool allVersionBytes(const ZuLibVersion& v, std::uint8_t b) {
    return v.majorVersion() == b && v.minorVersion() == b && v.correctiveVersion() == b &&
           v.schemaVersion() == b;
}

// A DXF write's own result does not count: the filer's status afterwards does.
Pemo::ErrorStatus dxfWritten(WyDbDxfFiler* dxf, Pemo::ErrorStatus) {
    return dxf->status();
}

// Reads the next group, whatever its code: a DXF stream reads back only in the order in which it
// was written. The record starts zeroed so that a host which fills less of it leaves defined
// values. True when a group was read.
bool dxfReadGroup(WyDbDxfFiler* dxf, DxfGroupRecord& record) {
    record = DxfGroupRecord{};
    return dxf->readGroup(&record) == Pemo::kOk;
}

} // namespace

ZuFilerKind zuiFilerKind(const ZuLibVersion& version) {
    if (allVersionBytes(version, 0xFF))
        return kZuFilerDwg;
    if (allVersionBytes(version, 0xFE))
        return kZuFilerDxf;
    return kZuFilerGeneric;
}

ZuFilerView zuiFilerView(ZuFiler* filer, const ZuLibVersion& version) {
    ZuFilerView view = {zuiFilerKind(version), nullptr, nullptr, nullptr};
    if (!filer)
        return view;
    switch (view.kind) {
    case kZuFilerDwg:
        view.dwg = reinterpret_cast<WyDbDwgFiler*>(filer);
        break;
    case kZuFilerDxf:
        view.dxf = reinterpret_cast<WyDbDxfFiler*>(filer);
        break;
    case kZuFilerGeneric:
        view.generic = filer;
        break;
    }
    return view;
}

// Each primitive: the one operation of the selected interface. The DXF reads copy the member of
// the record that the field's kind calls for, and only when a group was read.

Pemo::ErrorStatus ZuFilePrimitives::writeBoolean(ZuFiler* filer, int value,
                                                 const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeBoolean(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeBoolean(kZuDxfFlagGroup, value));
    if (f.generic)
        return f.generic->writeBoolean(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readBoolean(ZuFiler* filer, int* value,
                                                const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readBoolean(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            *value = record.value.int16; // sign-extended
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readBoolean(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeBool(ZuFiler* filer, bool value,
                                              const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeBool(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeBool(kZuDxfFlagGroup, value));
    if (f.generic)
        return f.generic->writeBool(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readBool(ZuFiler* filer, bool* value,
                                             const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readBool(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            *value = record.value.int16 != 0;
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readBool(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeLong(ZuFiler* filer, std::int32_t value,
                                              const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeLong(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeLong(kZuDxfLongGroup, value));
    if (f.generic)
        return f.generic->writeLong(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readLong(ZuFiler* filer, std::int32_t* value,
                                             const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readLong(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            *value = record.value.int32;
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readLong(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeDouble(ZuFiler* filer, double value,
                                                const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeDouble(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeDouble(kZuDxfRealGroup, value, kZuDxfPrecision));
    if (f.generic)
        return f.generic->writeDouble(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readDouble(ZuFiler* filer, double* value,
                                               const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readDouble(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            *value = record.value.real[0];
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readDouble(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writePoint2d(ZuFiler* filer, const ZuPoint2d& value,
                                                 const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writePoint2d(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writePoint2d(kZuDxfPointGroup, value, kZuDxfPrecision));
    if (f.generic)
        return f.generic->writePoint2d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readPoint2d(ZuFiler* filer, ZuPoint2d* value,
                                                const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readPoint2d(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            value->set(record.value.real[0], record.value.real[1]);
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readPoint2d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeVector2d(ZuFiler* filer, const ZuVector2d& value,
                                                  const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeVector2d(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeVector2d(kZuDxfPointGroup, value, kZuDxfPrecision));
    if (f.generic)
        return f.generic->writeVector2d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readVector2d(ZuFiler* filer, ZuVector2d* value,
                                                 const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readVector2d(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            value->set(record.value.real[0], record.value.real[1]);
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readVector2d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writePoint3d(ZuFiler* filer, const ZuPoint3d& value,
                                                 const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writePoint3d(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writePoint3d(kZuDxfPointGroup, value, kZuDxfPrecision));
    if (f.generic)
        return f.generic->writePoint3d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readPoint3d(ZuFiler* filer, ZuPoint3d* value,
                                                const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readPoint3d(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            value->set(record.value.real[0], record.value.real[1], record.value.real[2]);
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readPoint3d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeVector3d(ZuFiler* filer, const ZuVector3d& value,
                                                  const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return f.dwg->writeVector3d(value);
    if (f.dxf)
        return dxfWritten(f.dxf, f.dxf->writeVector3d(kZuDxfPointGroup, value, kZuDxfPrecision));
    if (f.generic)
        return f.generic->writeVector3d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readVector3d(ZuFiler* filer, ZuVector3d* value,
                                                 const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!value)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readVector3d(value);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            value->set(record.value.real[0], record.value.real[1], record.value.real[2]);
        return f.dxf->status();
    }
    if (f.generic)
        return f.generic->readVector3d(value);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::writeBytes(ZuFiler* filer, const void* buffer,
                                               std::uint32_t count, const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!buffer && count != 0)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->writeBytes(buffer, count);
    if (f.generic)
        return f.generic->writeBytes(buffer, count);
    return Pemo::kInvalidInput;
}

Pemo::ErrorStatus ZuFilePrimitives::readBytes(ZuFiler* filer, void* buffer, std::uint32_t count,
                                              const ZuLibVersion& version) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!buffer && count != 0)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return f.dwg->readBytes(buffer, count);
    if (f.generic)
        return f.generic->readBytes(buffer, count);
    return Pemo::kInvalidInput;
}
