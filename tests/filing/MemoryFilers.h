/*
 * Keeps everything written as a list of Field records on a Tape and plays it back through a
 * separate cursor, so one object can be written and then read. In the generic filer, typed writes
 * go through put and typed reads through take, which insists on the kind of the next field. The
 * DWG filer forwards to a generic filer inside it, while the DXF filer has its own write and
 * readGroup, which work by group code. Reads and writes share one counter, which decides the call
 * that fails, so call rewind between writing and reading if failures are to be counted from the
 * first read.
 */
#ifndef ZU_TEST_MEMORY_FILERS_H
#define ZU_TEST_MEMORY_FILERS_H

// In-memory filers of all three kinds. Each writes its fields to a tape and reads them back from
// it in order, records every call made on it, and can be told to fail a given call.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "WyDbDwgFiler.h"
#include "WyDbDxfFiler.h"
#include "ZuFiler.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

namespace zutest {

// Statuses of the test filers themselves.
const Pemo::ErrorStatus kEndOfTape = static_cast<Pemo::ErrorStatus>(9002);
// Also the answer when a block of bytes is read with a length other than the one written.
const Pemo::ErrorStatus kWrongKind = static_cast<Pemo::ErrorStatus>(9001);

// Flag is the int of writeBoolean and Bool the bool of writeBool; they are separate kinds, so
// reading one as the other through the generic filer gives kWrongKind.
enum class Kind { Flag, Bool, Long, Byte, Double, Point2d, Vector2d, Point3d, Vector3d, Bytes };

// One record serves every kind: whole numbers and booleans use i, reals and coordinates use d, raw
// blocks use bytes. Members a kind does not use keep their defaults, so they do not disturb
// comparison.
struct Field {
    Kind kind = Kind::Long;
    int group = 0;     // DXF only
    int precision = 0; // DXF only
    std::int64_t i = 0;
    double d[3] = {0, 0, 0};
    std::vector<std::uint8_t> bytes;
};

// Comparing d as raw memory makes the test exact: 0.0 and -0.0 differ, while two NaNs with the
// same bits are equal, which == on doubles would not give.
inline bool operator==(const Field& a, const Field& b) {
    return a.kind == b.kind && a.group == b.group && a.precision == b.precision && a.i == b.i &&
           std::memcmp(a.d, b.d, sizeof a.d) == 0 && a.bytes == b.bytes;
}

// The tape and the call log, shared by the three filers.
class Tape {
public:
    std::vector<Field> fields;
    // Index of the next field to read. Writes append at the end and do not move it.
    std::size_t cursor = 0;
    std::vector<std::string> calls; // every operation called, in order
    long failAt = 0;                // the failAt-th data operation (1-based) fails, 0 never
    Pemo::ErrorStatus failStatus = static_cast<Pemo::ErrorStatus>(7);
    // Counts reads and writes together, including the one that fails. Calls to status,
    // drawingVersion and dwgFiler are logged but not counted, so they do not shift the failing
    // call.
    long dataCalls = 0;

    // Keeps the fields and any failure already set, which then counts from the next call. After
    // three writes, failOn(2, es) hits the second read if rewind came between; without it the
    // second read is call 5.
    void rewind() {
        cursor = 0;
        calls.clear();
        dataCalls = 0;
    }
    // Fails one call and no more: with n = 2 the first operation works, the second fails and the
    // third works again. The count runs from the last rewind, so an n already passed has no effect
    // until the tape is rewound.
    void failOn(long n, Pemo::ErrorStatus status) {
        failAt = n;
        failStatus = status;
    }
    int count(const std::string& op) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == op;
        return n;
    }

protected:
    // A data operation: logged, and failed when it is the one to fail.
    bool fails(const char* op) {
        // Logged before the outcome is known, so count() includes the failed call too.
        calls.push_back(op);
        ++dataCalls;
        return failAt != 0 && dataCalls == failAt;
    }
    // A failed write adds nothing to the tape, so the next successful write takes its place.
    Pemo::ErrorStatus put(const char* op, const Field& f) {
        if (fails(op))
            return failStatus;
        fields.push_back(f);
        return Pemo::kOk;
    }
    // Takes the next field of a kind; a field of another kind stays where it is.
    Pemo::ErrorStatus take(const char* op, Kind kind, Field& out) {
        // The planned failure comes before the checks of the tape, so it is reported even at the
        // end of the tape. On each error path the cursor and out stay as they were.
        if (fails(op))
            return failStatus;
        if (cursor >= fields.size())
            return kEndOfTape;
        if (fields[cursor].kind != kind)
            return kWrongKind;
        out = fields[cursor++];
        return Pemo::kOk;
    }

    static Field makeInt(Kind k, std::int64_t i) {
        Field f;
        f.kind = k;
        f.i = i;
        return f;
    }
    // Coordinates not given are stored as zero, so two equal 2D fields also agree in d[2].
    static Field makeReal(Kind k, double x, double y = 0, double z = 0) {
        Field f;
        f.kind = k;
        f.d[0] = x;
        f.d[1] = y;
        f.d[2] = z;
        return f;
    }
};

// Each override passes its own method name as the operation, and that is the string to give to
// count(). The typed reads write to the caller's variable on success only.
class MemoryZuFiler : public ZuFiler, public Tape {
public:
    Pemo::ErrorStatus readBoolean(int* v) override { return takeInt("readBoolean", Kind::Flag, v); }
    Pemo::ErrorStatus writeBoolean(int v) override {
        return put("writeBoolean", makeInt(Kind::Flag, v));
    }
    Pemo::ErrorStatus readBool(bool* v) override {
        Field f;
        Pemo::ErrorStatus es = take("readBool", Kind::Bool, f);
        if (es == Pemo::kOk)
            *v = f.i != 0;
        return es;
    }
    Pemo::ErrorStatus writeBool(bool v) override {
        return put("writeBool", makeInt(Kind::Bool, v));
    }
    Pemo::ErrorStatus readLong(std::int32_t* v) override {
        return takeInt("readLong", Kind::Long, v);
    }
    Pemo::ErrorStatus writeLong(std::int32_t v) override {
        return put("writeLong", makeInt(Kind::Long, v));
    }
    Pemo::ErrorStatus readByte(std::uint8_t* v) override {
        return takeInt("readByte", Kind::Byte, v);
    }
    Pemo::ErrorStatus writeByte(std::uint8_t v) override {
        return put("writeByte", makeInt(Kind::Byte, v));
    }
    Pemo::ErrorStatus readDouble(double* v) override {
        Field f;
        Pemo::ErrorStatus es = take("readDouble", Kind::Double, f);
        if (es == Pemo::kOk)
            *v = f.d[0];
        return es;
    }
    Pemo::ErrorStatus writeDouble(double v) override {
        return put("writeDouble", makeReal(Kind::Double, v));
    }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d* v) override {
        return take2("readPoint2d", Kind::Point2d, v);
    }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d& v) override {
        return put("writePoint2d", makeReal(Kind::Point2d, v.x, v.y));
    }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d* v) override {
        return take3("readPoint3d", Kind::Point3d, v);
    }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d& v) override {
        return put("writePoint3d", makeReal(Kind::Point3d, v.x, v.y, v.z));
    }
    Pemo::ErrorStatus readVector2d(ZuVector2d* v) override {
        return take2("readVector2d", Kind::Vector2d, v);
    }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d& v) override {
        return put("writeVector2d", makeReal(Kind::Vector2d, v.x, v.y));
    }
    Pemo::ErrorStatus readVector3d(ZuVector3d* v) override {
        return take3("readVector3d", Kind::Vector3d, v);
    }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d& v) override {
        return put("writeVector3d", makeReal(Kind::Vector3d, v.x, v.y, v.z));
    }
    Pemo::ErrorStatus readBytes(void* buffer, std::uint32_t count) override {
        return takeBytes("readBytes", buffer, count);
    }
    Pemo::ErrorStatus writeBytes(const void* buffer, std::uint32_t count) override {
        return putBytes("writeBytes", buffer, count);
    }
    // Null tells the caller that no DWG filer stands behind this one; the log shows that the
    // question was asked.
    WyDbDwgFiler* dwgFiler() override {
        calls.push_back("dwgFiler");
        return nullptr;
    }

protected:
    // The cast back to T loses nothing for a field from the matching write, since that write
    // widened the same type to 64 bits.
    template <class T> Pemo::ErrorStatus takeInt(const char* op, Kind k, T* v) {
        Field f;
        Pemo::ErrorStatus es = take(op, k, f);
        if (es == Pemo::kOk)
            *v = static_cast<T>(f.i);
        return es;
    }
    // Serves points and vectors alike through their set(). The kind keeps them apart: a Point2d on
    // the tape cannot be read as a Vector2d, though both hold two doubles.
    template <class T> Pemo::ErrorStatus take2(const char* op, Kind k, T* v) {
        Field f;
        Pemo::ErrorStatus es = take(op, k, f);
        if (es == Pemo::kOk)
            v->set(f.d[0], f.d[1]);
        return es;
    }
    template <class T> Pemo::ErrorStatus take3(const char* op, Kind k, T* v) {
        Field f;
        Pemo::ErrorStatus es = take(op, k, f);
        if (es == Pemo::kOk)
            v->set(f.d[0], f.d[1], f.d[2]);
        return es;
    }
    // Copies the bytes, so the caller may change or free the buffer once the call returns. A count
    // of 0 still puts a field on the tape, and it has to be read back as one.
    Pemo::ErrorStatus putBytes(const char* op, const void* buffer, std::uint32_t count) {
        Field f;
        f.kind = Kind::Bytes;
        const std::uint8_t* b = static_cast<const std::uint8_t*>(buffer);
        f.bytes.assign(b, b + count);
        return put(op, f);
    }
    Pemo::ErrorStatus takeBytes(const char* op, void* buffer, std::uint32_t count) {
        Field f;
        Pemo::ErrorStatus es = take(op, Kind::Bytes, f);
        if (es != Pemo::kOk)
            return es;
        // A block is read whole or not at all: asking for 8 bytes of a 16-byte block gives
        // kWrongKind and leaves the buffer alone. By then take has moved the cursor past the
        // block.
        if (f.bytes.size() != count)
            return kWrongKind;
        // An empty vector may have a null data(), which memcpy must not be given even for zero
        // bytes.
        if (count)
            std::memcpy(buffer, f.bytes.data(), count);
        return es;
    }
};

// The DWG filer has the field operations of ZuFiler and a drawing version; its tape and call log
// are those of the generic filer inside it.
class MemoryDwgFiler : public WyDbDwgFiler {
public:
    // Set these two before the code under test asks for them; drawingVersion hands them out as
    // they are and reports success.
    std::int32_t version = 0;
    std::int32_t maintenance = 0;

    Pemo::ErrorStatus drawingVersion(std::int32_t& v, std::int32_t& m) override {
        g.calls.push_back("drawingVersion");
        v = version;
        m = maintenance;
        return Pemo::kOk;
    }
    // This and the forwards below are logged and counted once, by the generic filer, under the
    // same names as on the generic road.
    Pemo::ErrorStatus readLong(std::int32_t* v) override { return g.readLong(v); }
    Pemo::ErrorStatus writeLong(std::int32_t v) override { return g.writeLong(v); }
    Pemo::ErrorStatus readBoolean(int* v) override { return g.readBoolean(v); }
    Pemo::ErrorStatus writeBoolean(int v) override { return g.writeBoolean(v); }
    Pemo::ErrorStatus readBool(bool* v) override { return g.readBool(v); }
    Pemo::ErrorStatus writeBool(bool v) override { return g.writeBool(v); }
    Pemo::ErrorStatus readDouble(double* v) override { return g.readDouble(v); }
    Pemo::ErrorStatus writeDouble(double v) override { return g.writeDouble(v); }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d* v) override { return g.readPoint2d(v); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d& v) override { return g.writePoint2d(v); }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d* v) override { return g.readPoint3d(v); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d& v) override { return g.writePoint3d(v); }
    Pemo::ErrorStatus readVector2d(ZuVector2d* v) override { return g.readVector2d(v); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d& v) override { return g.writeVector2d(v); }
    Pemo::ErrorStatus readVector3d(ZuVector3d* v) override { return g.readVector3d(v); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d& v) override { return g.writeVector3d(v); }
    Pemo::ErrorStatus readBytes(void* b, std::uint32_t n) override { return g.readBytes(b, n); }
    Pemo::ErrorStatus writeBytes(const void* b, std::uint32_t n) override {
        return g.writeBytes(b, n);
    }

    // The tape as the DWG filer's own: both views are the same object.
    Tape& tape() { return g; }
    // The cast changes the type and not the address, so the receiver has to turn the pointer back
    // into a WyDbDwgFiler before calling through it. Road::version supplies the matching version
    // for this kind of road.
    ZuFiler* asZuFiler() { return reinterpret_cast<ZuFiler*>(static_cast<WyDbDwgFiler*>(this)); }

private:
    MemoryZuFiler g;
};

// The DXF filer writes groups with their codes and precision and reads back whichever group
// comes next. A write's own result and the status() that follows it can be set apart.
class MemoryDxfFiler : public WyDbDxfFiler, public Tape {
public:
    std::int32_t version = 0;
    std::int32_t maintenance = 0;
    // What status() answers; a failing operation sets it to the failure when sticky.
    Pemo::ErrorStatus current = Pemo::kOk;
    // When false, a failing operation returns its error but status() goes on answering the old
    // value. When true, the error stays after later successes and after rewind, until a test
    // resets current.
    bool sticky = true;
    // When set, every write's own result is this, whatever status() answers.
    Pemo::ErrorStatus ownWriteResult = Pemo::kOk;

    Pemo::ErrorStatus status() override {
        calls.push_back("status");
        return current;
    }
    Pemo::ErrorStatus drawingVersion(std::int32_t& v, std::int32_t& m) override {
        calls.push_back("drawingVersion");
        v = version;
        m = maintenance;
        return Pemo::kOk;
    }
    // Makes no check of kind: the caller learns from groupCode what it was given. Running off the
    // end goes through failed(), so status() reports it as well when sticky.
    Pemo::ErrorStatus readGroup(DxfGroupRecord* record) override {
        if (fails("readGroup"))
            return failed(failStatus);
        if (cursor >= fields.size())
            return failed(kEndOfTape);
        const Field& f = fields[cursor++];
        record->groupCode = static_cast<std::int16_t>(f.group);
        // The group code, not the kind, picks the member that is filled. A bool written under 70
        // comes back in int16 as 0 or 1, and a value under 70 must fit in 16 bits to survive. A
        // whole number written under any other code but 90 would read back as zeros, because the
        // default case looks at d alone.
        switch (f.group) {
        case 70:
            record->value.int16 = static_cast<std::int16_t>(f.i);
            break;
        case 90:
            record->value.int32 = static_cast<std::int32_t>(f.i);
            break;
        default:
            record->value.real[0] = f.d[0];
            record->value.real[1] = f.d[1];
            record->value.real[2] = f.d[2];
            break;
        }
        return Pemo::kOk;
    }
    Pemo::ErrorStatus writeLong(int group, std::int32_t v) override {
        // The caller gives no precision for whole numbers and booleans, so a fixed value is
        // recorded, and it takes part when fields are compared.
        return write("writeLong", Kind::Long, group, -7, v);
    }
    Pemo::ErrorStatus writeBoolean(int group, int v) override {
        return write("writeBoolean", Kind::Flag, group, -7, v);
    }
    Pemo::ErrorStatus writeBool(int group, bool v) override {
        return write("writeBool", Kind::Bool, group, -7, v);
    }
    // The precision is recorded beside the value and does not round it, so the double on the tape
    // is the one passed in.
    Pemo::ErrorStatus writeDouble(int group, double v, int precision) override {
        return write("writeDouble", Kind::Double, group, precision, 0, v);
    }
    Pemo::ErrorStatus writePoint2d(int group, const ZuPoint2d& v, int precision) override {
        return write("writePoint2d", Kind::Point2d, group, precision, 0, v.x, v.y);
    }
    Pemo::ErrorStatus writePoint3d(int group, const ZuPoint3d& v, int precision) override {
        return write("writePoint3d", Kind::Point3d, group, precision, 0, v.x, v.y, v.z);
    }
    Pemo::ErrorStatus writeVector2d(int group, const ZuVector2d& v, int precision) override {
        return write("writeVector2d", Kind::Vector2d, group, precision, 0, v.x, v.y);
    }
    Pemo::ErrorStatus writeVector3d(int group, const ZuVector3d& v, int precision) override {
        return write("writeVector3d", Kind::Vector3d, group, precision, 0, v.x, v.y, v.z);
    }

    // The inner cast matters here because the class has two bases: it hands over the address of
    // the WyDbDxfFiler part, which is the type the receiver must cast back to.
    ZuFiler* asZuFiler() { return reinterpret_cast<ZuFiler*>(static_cast<WyDbDxfFiler*>(this)); }

    // The group codes of the fields written, in order.
    std::vector<int> groups() const {
        std::vector<int> g;
        for (const Field& f : fields)
            g.push_back(f.group);
        return g;
    }

private:
    // Passes the error through so that callers can return it in the same statement that records
    // it.
    Pemo::ErrorStatus failed(Pemo::ErrorStatus es) {
        if (sticky)
            current = es;
        return es;
    }
    Pemo::ErrorStatus write(const char* op, Kind k, int group, int precision, std::int64_t i,
                            double x = 0, double y = 0, double z = 0) {
        // A planned failure leaves before the field is stored, and it wins over ownWriteResult.
        if (fails(op))
            return failed(failStatus);
        Field f;
        f.kind = k;
        f.group = group;
        f.precision = precision;
        f.i = i;
        f.d[0] = x;
        f.d[1] = y;
        f.d[2] = z;
        fields.push_back(f);
        // The field is on the tape by now even if this result is an error. With ownWriteResult set
        // to a failure and current left at kOk, a test can tell whether a caller trusts the
        // write's result or asks status().
        return ownWriteResult;
    }
};

} // namespace zutest

#endif
