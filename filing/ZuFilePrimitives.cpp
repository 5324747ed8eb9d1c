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

// Each primitive is the one operation of the selected interface. The DWG filer and ZuFiler
// share the operation's name and form, so one call serves both.
namespace {

// A write: the DXF filer's own result does not count, its status afterwards does.
template <class Common, class Dxf>
Pemo::ErrorStatus writeField(ZuFiler* filer, const ZuLibVersion& version, Common common, Dxf dxf) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (f.dwg)
        return common(*f.dwg);
    if (f.dxf)
        return dxfWritten(f.dxf, dxf(*f.dxf));
    if (f.generic)
        return common(*f.generic);
    return Pemo::kInvalidInput;
}

// A read into a target that must exist. The DXF form copies the member of the record that the
// field's kind calls for, and only when a group was read.
template <class T, class Common, class FromRecord>
Pemo::ErrorStatus readField(ZuFiler* filer, const ZuLibVersion& version, T* target, Common common,
                            FromRecord fromRecord) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (!target)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return common(*f.dwg);
    if (f.dxf) {
        DxfGroupRecord record;
        if (dxfReadGroup(f.dxf, record))
            fromRecord(record);
        return f.dxf->status();
    }
    if (f.generic)
        return common(*f.generic);
    return Pemo::kInvalidInput;
}

// Byte blocks have no DXF form.
template <class Common>
Pemo::ErrorStatus bytesField(ZuFiler* filer, const ZuLibVersion& version, bool missingBuffer,
                             Common common) {
    ZuFilerView f = zuiFilerView(filer, version);
    if (missingBuffer)
        return Pemo::kInvalidInput;
    if (f.dwg)
        return common(*f.dwg);
    if (f.generic)
        return common(*f.generic);
    return Pemo::kInvalidInput;
}

} // namespace

Pemo::ErrorStatus ZuFilePrimitives::writeBoolean(ZuFiler* filer, int value,
                                                 const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeBoolean(value); },
        [&](WyDbDxfFiler& d) { return d.writeBoolean(kZuDxfFlagGroup, value); });
}

Pemo::ErrorStatus ZuFilePrimitives::readBoolean(ZuFiler* filer, int* value,
                                                const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readBoolean(value); },
        [&](const DxfGroupRecord& r) { *value = r.value.int16; }); // sign-extended
}

Pemo::ErrorStatus ZuFilePrimitives::writeBool(ZuFiler* filer, bool value,
                                              const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeBool(value); },
        [&](WyDbDxfFiler& d) { return d.writeBool(kZuDxfFlagGroup, value); });
}

Pemo::ErrorStatus ZuFilePrimitives::readBool(ZuFiler* filer, bool* value,
                                             const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readBool(value); },
        [&](const DxfGroupRecord& r) { *value = r.value.int16 != 0; });
}

Pemo::ErrorStatus ZuFilePrimitives::writeLong(ZuFiler* filer, std::int32_t value,
                                              const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeLong(value); },
        [&](WyDbDxfFiler& d) { return d.writeLong(kZuDxfLongGroup, value); });
}

Pemo::ErrorStatus ZuFilePrimitives::readLong(ZuFiler* filer, std::int32_t* value,
                                             const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readLong(value); },
        [&](const DxfGroupRecord& r) { *value = r.value.int32; });
}

Pemo::ErrorStatus ZuFilePrimitives::writeDouble(ZuFiler* filer, double value,
                                                const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeDouble(value); },
        [&](WyDbDxfFiler& d) { return d.writeDouble(kZuDxfRealGroup, value, kZuDxfPrecision); });
}

Pemo::ErrorStatus ZuFilePrimitives::readDouble(ZuFiler* filer, double* value,
                                               const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readDouble(value); },
        [&](const DxfGroupRecord& r) { *value = r.value.real[0]; });
}

Pemo::ErrorStatus ZuFilePrimitives::writePoint2d(ZuFiler* filer, const ZuPoint2d& value,
                                                 const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writePoint2d(value); },
        [&](WyDbDxfFiler& d) { return d.writePoint2d(kZuDxfPointGroup, value, kZuDxfPrecision); });
}

Pemo::ErrorStatus ZuFilePrimitives::readPoint2d(ZuFiler* filer, ZuPoint2d* value,
                                                const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readPoint2d(value); },
        [&](const DxfGroupRecord& r) { value->set(r.value.real[0], r.value.real[1]); });
}

Pemo::ErrorStatus ZuFilePrimitives::writeVector2d(ZuFiler* filer, const ZuVector2d& value,
                                                  const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeVector2d(value); },
        [&](WyDbDxfFiler& d) { return d.writeVector2d(kZuDxfPointGroup, value, kZuDxfPrecision); });
}

Pemo::ErrorStatus ZuFilePrimitives::readVector2d(ZuFiler* filer, ZuVector2d* value,
                                                 const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readVector2d(value); },
        [&](const DxfGroupRecord& r) { value->set(r.value.real[0], r.value.real[1]); });
}

Pemo::ErrorStatus ZuFilePrimitives::writePoint3d(ZuFiler* filer, const ZuPoint3d& value,
                                                 const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writePoint3d(value); },
        [&](WyDbDxfFiler& d) { return d.writePoint3d(kZuDxfPointGroup, value, kZuDxfPrecision); });
}

Pemo::ErrorStatus ZuFilePrimitives::readPoint3d(ZuFiler* filer, ZuPoint3d* value,
                                                const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readPoint3d(value); },
        [&](const DxfGroupRecord& r) {
            value->set(r.value.real[0], r.value.real[1], r.value.real[2]);
        });
}

Pemo::ErrorStatus ZuFilePrimitives::writeVector3d(ZuFiler* filer, const ZuVector3d& value,
                                                  const ZuLibVersion& version) {
    return writeField(
        filer, version, [&](auto& g) { return g.writeVector3d(value); },
        [&](WyDbDxfFiler& d) { return d.writeVector3d(kZuDxfPointGroup, value, kZuDxfPrecision); });
}

Pemo::ErrorStatus ZuFilePrimitives::readVector3d(ZuFiler* filer, ZuVector3d* value,
                                                 const ZuLibVersion& version) {
    return readField(
        filer, version, value, [&](auto& g) { return g.readVector3d(value); },
        [&](const DxfGroupRecord& r) {
            value->set(r.value.real[0], r.value.real[1], r.value.real[2]);
        });
}

Pemo::ErrorStatus ZuFilePrimitives::writeBytes(ZuFiler* filer, const void* buffer,
                                               std::uint32_t count, const ZuLibVersion& version) {
    return bytesField(filer, version, !buffer && count != 0,
                      [&](auto& g) { return g.writeBytes(buffer, count); });
}

Pemo::ErrorStatus ZuFilePrimitives::readBytes(ZuFiler* filer, void* buffer, std::uint32_t count,
                                              const ZuLibVersion& version) {
    return bytesField(filer, version, !buffer && count != 0,
                      [&](auto& g) { return g.readBytes(buffer, count); });
}
