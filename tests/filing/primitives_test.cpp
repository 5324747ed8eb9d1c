/*
 * Checks the layer that files single values, where the bytes of the version passed in decide
 * whether a call goes to a generic, DWG or DXF filer. The first tests pin down that choice. A
 * table of primitives, each with a write and a matching read, is then run through an in-memory
 * filer of each kind to check calls, field kinds, group codes and statuses. The rest cover byte
 * blocks, null arguments and the library version, which is filed as ten single bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MemoryFilers.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"
#include "ZuFileIO.h"
#include "ZuLibVersion.h"
#include "filing/ZuFilePrimitives.h"

using zutest::Field;
using zutest::Kind;
using zutest::MemoryDwgFiler;
using zutest::MemoryDxfFiler;
using zutest::MemoryZuFiler;
typedef ZuFilePrimitives P;

namespace {

// Sets the four version bytes through the constructor, then overwrites the bytes from index 4 on
// with reserved + i, wrapping at 256. With 0x3C the tail starts 0x40, 0x41; even with 0 it starts
// 4, 5, so the tail differs from that of a plainly constructed version. The kind must not depend
// on it.
ZuLibVersion versionBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                          std::uint8_t reserved = 0) {
    ZuLibVersion v(a, b, c, d);
    unsigned char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    for (std::size_t i = 4; i < sizeof v; ++i)
        raw[i] = static_cast<unsigned char>(reserved + i);
    // The cast to void* tells the compiler that overwriting the raw bytes of a class object is
    // intended.
    std::memcpy(static_cast<void*>(&v), raw, sizeof v);
    return v;
}

// Neither all 0xFF nor all 0xFE, so it selects the generic filer.
const ZuLibVersion kGeneric(2, 0, 0, 0);

} // namespace

TEST(FilerKind, FourVersionBytesAloneSelectTheKind) {
    struct Case {
        ZuLibVersion v;
        ZuFilerKind kind;
    } cases[] = {
        {versionBytes(0xFF, 0xFF, 0xFF, 0xFF), kZuFilerDwg},
        {versionBytes(0xFF, 0xFF, 0xFF, 0xFF, 0x3C), kZuFilerDwg}, // reserved bytes ignored
        {versionBytes(0xFF, 0xFF, 0xFF, 0xFE), kZuFilerGeneric},
        {versionBytes(0xFE, 0xFF, 0xFF, 0xFF), kZuFilerGeneric},
        {versionBytes(0xFE, 0xFE, 0xFE, 0xFE), kZuFilerDxf},
        {versionBytes(0xFE, 0xFE, 0xFE, 0xFE, 0x91), kZuFilerDxf},
        {versionBytes(0xFE, 0xFE, 0xFE, 0xFF), kZuFilerGeneric},
        {versionBytes(0xFF, 0xFE, 0xFE, 0xFE), kZuFilerGeneric},
        {versionBytes(2, 0, 0, 0), kZuFilerGeneric},
        {versionBytes(0, 0, 0, 0), kZuFilerGeneric},
        {ZuLibVersion(), kZuFilerGeneric},
        {ZuLibVersion::kReleaseVom, kZuFilerGeneric},
        {ZuLibVersion::kReleaseBir, kZuFilerGeneric},
        {ZuLibVersion::kRelease0_95, kZuFilerGeneric},
        {ZuDwgIO::ZuDwgIOVersion, kZuFilerDwg},
        {ZuDxfIO::ZuDxfIOVersion, kZuFilerDxf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zuiFilerKind(c.v), c.kind)
            << int(c.v.majorVersion()) << "." << int(c.v.minorVersion()) << "."
            << int(c.v.correctiveVersion()) << "." << int(c.v.schemaVersion());
    }
}

TEST(FilerKind, OnlyTheTwoSentinelsSelectAHostFiler) {
    // All versions of four equal bytes, then each version one byte away from a sentinel: only
    // the sentinels themselves, all bytes 0xFF or all 0xFE, select a host filer.
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t u = static_cast<std::uint8_t>(b);
        const ZuFilerKind expected = b == 0xFF   ? kZuFilerDwg
                                     : b == 0xFE ? kZuFilerDxf
                                                 : kZuFilerGeneric;
        // The byte is also passed as the reserved value, so the tail changes with each step as
        // well.
        EXPECT_EQ(zuiFilerKind(versionBytes(u, u, u, u, u)), expected) << b;
        for (int pos = 0; pos < 4; ++pos) {
            for (std::uint8_t s : {std::uint8_t(0xFF), std::uint8_t(0xFE)}) {
                // Replacing a byte with itself would leave the sentinel intact. The remaining 255
                // values, 4 positions and 2 sentinels give 2040 near misses, all of them generic.
                if (u == s)
                    continue;
                std::uint8_t v[4] = {s, s, s, s};
                v[pos] = u;
                EXPECT_EQ(zuiFilerKind(versionBytes(v[0], v[1], v[2], v[3])), kZuFilerGeneric)
                    << b << " at " << pos;
            }
        }
    }
}

TEST(ZuFilerInterface, TheLibrarysOwnDwgFilerIsNone) {
    struct Plain : zutest::MemoryZuFiler {
        // Names the base class explicitly to reach the library's default answer, past the one
        // MemoryZuFiler would give.
        WyDbDwgFiler* dwgFiler() override { return ZuFiler::dwgFiler(); }
    } plain;
    EXPECT_EQ(plain.dwgFiler(), nullptr);
    Plain copy(plain);
    copy = plain; // copying a filer copies nothing of the interface
    EXPECT_EQ(copy.dwgFiler(), nullptr);
}

namespace {

// One primitive: its write and read through a filer, the field kind it files and its DXF code.
struct Primitive {
    // Doubles as the suffix of the call names the filers log, so it must match their spelling.
    const char* name;
    Kind kind;
    int group;
    bool real; // DXF writes carry a precision
    std::function<Pemo::ErrorStatus(ZuFiler*, const ZuLibVersion&)> write;
    // Reads into a fresh target and answers whether it holds the written value.
    std::function<Pemo::ErrorStatus(ZuFiler*, const ZuLibVersion&, bool& same)> read;
};

// Each written value is repeated in its read lambda, so the two must be changed together. Each
// read starts from a target that differs from the written value and sets same even when the read
// fails; an untouched target therefore answers false.
std::vector<Primitive> primitives() {
    std::vector<Primitive> p;
    // -3 is neither 0 nor 1, so it comes back only if the integer is filed as it is and not
    // reduced to a truth value.
    p.push_back({"Boolean", Kind::Flag, 70, false,
                 [](ZuFiler* f, const ZuLibVersion& v) { return P::writeBoolean(f, -3, v); },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     int x = 0;
                     Pemo::ErrorStatus es = P::readBoolean(f, &x, v);
                     same = x == -3;
                     return es;
                 }});
    p.push_back({"Bool", Kind::Bool, 70, false,
                 [](ZuFiler* f, const ZuLibVersion& v) { return P::writeBool(f, true, v); },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     bool x = false;
                     Pemo::ErrorStatus es = P::readBool(f, &x, v);
                     same = x;
                     return es;
                 }});
    // Too large for 16 bits but within 32, so a narrowed long would not compare equal.
    p.push_back({"Long", Kind::Long, 90, false,
                 [](ZuFiler* f, const ZuLibVersion& v) { return P::writeLong(f, -2000000000, v); },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     std::int32_t x = 0;
                     Pemo::ErrorStatus es = P::readLong(f, &x, v);
                     same = x == -2000000000;
                     return es;
                 }});
    // 0.1 has no exact binary form; the plain == holds only if the double returns unrounded.
    p.push_back({"Double", Kind::Double, 40, true,
                 [](ZuFiler* f, const ZuLibVersion& v) { return P::writeDouble(f, 0.1, v); },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     double x = 0;
                     Pemo::ErrorStatus es = P::readDouble(f, &x, v);
                     same = x == 0.1;
                     return es;
                 }});
    p.push_back({"Point2d", Kind::Point2d, 10, true,
                 [](ZuFiler* f, const ZuLibVersion& v) {
                     return P::writePoint2d(f, ZuPoint2d(1.5, -2.25), v);
                 },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     ZuPoint2d x;
                     Pemo::ErrorStatus es = P::readPoint2d(f, &x, v);
                     same = x.x == 1.5 && x.y == -2.25;
                     return es;
                 }});
    p.push_back({"Vector2d", Kind::Vector2d, 10, true,
                 [](ZuFiler* f, const ZuLibVersion& v) {
                     return P::writeVector2d(f, ZuVector2d(1e300, -0.0), v);
                 },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     ZuVector2d x;
                     Pemo::ErrorStatus es = P::readVector2d(f, &x, v);
                     // -0.0 == 0.0 is true, so the sign bit is checked separately to see that the
                     // negative zero survived.
                     same = x.x == 1e300 && x.y == 0.0 && std::signbit(x.y);
                     return es;
                 }});
    // Three different coordinates, so a swapped or repeated one is noticed.
    p.push_back({"Point3d", Kind::Point3d, 10, true,
                 [](ZuFiler* f, const ZuLibVersion& v) {
                     return P::writePoint3d(f, ZuPoint3d(1, 2, 3), v);
                 },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     ZuPoint3d x;
                     Pemo::ErrorStatus es = P::readPoint3d(f, &x, v);
                     same = x.x == 1 && x.y == 2 && x.z == 3;
                     return es;
                 }});
    p.push_back({"Vector3d", Kind::Vector3d, 10, true,
                 [](ZuFiler* f, const ZuLibVersion& v) {
                     return P::writeVector3d(f, ZuVector3d(-4, 5e-300, 6), v);
                 },
                 [](ZuFiler* f, const ZuLibVersion& v, bool& same) {
                     ZuVector3d x;
                     Pemo::ErrorStatus es = P::readVector3d(f, &x, v);
                     same = x.x == -4 && x.y == 5e-300 && x.z == 6;
                     return es;
                 }});
    return p;
}

// Gives the call name as logged by the filer, for example writePoint2d.
std::string writeOp(const Primitive& p) {
    return std::string("write") + p.name;
}
std::string readOp(const Primitive& p) {
    return std::string("read") + p.name;
}

} // namespace

TEST(FilerPrimitives, GenericFilerOneCallEachWayAndTheValueBack) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        MemoryZuFiler f;
        ASSERT_EQ(p.write(&f, kGeneric), Pemo::kOk);
        EXPECT_EQ(f.calls, std::vector<std::string>{writeOp(p)});
        ASSERT_EQ(f.fields.size(), 1u);
        EXPECT_EQ(f.fields[0].kind, p.kind);
        f.rewind();
        bool same = false;
        // Reads under another version than the one used for writing: any non-sentinel selects the
        // same filer, and the written version is not compared.
        EXPECT_EQ(p.read(&f, versionBytes(9, 8, 7, 6), same), Pemo::kOk);
        EXPECT_TRUE(same);
        // Only the read is listed, as the log starts afresh at rewind.
        EXPECT_EQ(f.calls, std::vector<std::string>{readOp(p)});
    }
}

TEST(FilerPrimitives, DwgFilerOneCallEachWayAndTheValueBack) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        MemoryDwgFiler f;
        // The reserved tail is not zero here, and the DWG filer must still be chosen.
        ASSERT_EQ(p.write(f.asZuFiler(), versionBytes(0xFF, 0xFF, 0xFF, 0xFF, 7)), Pemo::kOk);
        EXPECT_EQ(f.tape().calls, std::vector<std::string>{writeOp(p)});
        ASSERT_EQ(f.tape().fields.size(), 1u);
        EXPECT_EQ(f.tape().fields[0].kind, p.kind);
        f.tape().rewind();
        bool same = false;
        EXPECT_EQ(p.read(f.asZuFiler(), ZuDwgIO::ZuDwgIOVersion, same), Pemo::kOk);
        EXPECT_TRUE(same);
        EXPECT_EQ(f.tape().calls, std::vector<std::string>{readOp(p)});
    }
}

TEST(FilerPrimitives, DxfFilerFixedGroupCodesPrecisionAndStatusAfterEachCall) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        MemoryDxfFiler f;
        ASSERT_EQ(p.write(f.asZuFiler(), ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
        std::string op = p.kind == Kind::Flag ? "writeBoolean" : writeOp(p);
        // Each DXF write is followed by one status() call, because that call supplies the result.
        EXPECT_EQ(f.calls, (std::vector<std::string>{op, "status"}));
        ASSERT_EQ(f.fields.size(), 1u);
        EXPECT_EQ(f.fields[0].group, p.group);
        // The precision is looked at only for real-valued kinds, the ones whose DXF writes take
        // one.
        if (p.real) {
            EXPECT_EQ(f.fields[0].precision, -1);
        }
        f.rewind();
        bool same = false;
        EXPECT_EQ(p.read(f.asZuFiler(), ZuDxfIO::ZuDxfIOVersion, same), Pemo::kOk);
        EXPECT_TRUE(same);
        // Unlike the other two filers, DXF has one read call for every kind; the value is then
        // taken from the record it filled.
        EXPECT_EQ(f.calls, (std::vector<std::string>{"readGroup", "status"}));
    }
}

TEST(FilerPrimitives, HostStatusPassesThroughUnchangedOnEveryKind) {
    // An unusual value, so a status that was translated or replaced on the way would not match.
    const Pemo::ErrorStatus host = static_cast<Pemo::ErrorStatus>(0x7FFFFFF0);
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        MemoryZuFiler g;
        g.failOn(1, host);
        EXPECT_EQ(p.write(&g, kGeneric), host);
        MemoryDwgFiler d;
        d.tape().failOn(1, host);
        EXPECT_EQ(p.write(d.asZuFiler(), ZuDwgIO::ZuDwgIOVersion), host);
        MemoryDxfFiler x;
        x.failOn(1, host);
        EXPECT_EQ(p.write(x.asZuFiler(), ZuDxfIO::ZuDxfIOVersion), host);
        // And a failing read leaves its target alone.
        MemoryZuFiler r;
        r.failOn(1, host);
        // Starts as true, so the false checked below must have been set by the reader finding its
        // target unchanged.
        bool same = true;
        EXPECT_EQ(p.read(&r, kGeneric, same), host);
        EXPECT_FALSE(same);
    }
}

TEST(FilerPrimitives, DxfStatusRule) {
    // The write's own result does not count; status() afterwards does.
    {
        MemoryDxfFiler f;
        // The write itself answers 7 while status() is still ok, so the result must be ok.
        // Afterwards the roles are reversed and the 9 from status() must win.
        f.ownWriteResult = static_cast<Pemo::ErrorStatus>(7);
        EXPECT_EQ(P::writeDouble(f.asZuFiler(), 1.0, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
        f.current = static_cast<Pemo::ErrorStatus>(9);
        f.ownWriteResult = Pemo::kOk;
        EXPECT_EQ(P::writeDouble(f.asZuFiler(), 1.0, ZuDxfIO::ZuDxfIOVersion), 9);
    }
    // A failed readGroup leaves the target unchanged and answers what status() answers.
    for (bool sticky : {false, true}) {
        MemoryDxfFiler f;
        f.sticky = sticky;
        f.failOn(1, static_cast<Pemo::ErrorStatus>(5));
        double d = 42.0;
        EXPECT_EQ(P::readDouble(f.asZuFiler(), &d, ZuDxfIO::ZuDxfIOVersion), sticky ? 5 : 0);
        EXPECT_EQ(d, 42.0);
    }
    // The record is read by the member the field's kind calls for, whatever the group code.
    {
        MemoryDxfFiler f;
        Field flag;
        flag.group = 70;
        // As a signed 16-bit value 0xFFFF is -1, which is what readBoolean must give; readBool
        // sees nonzero and gives true.
        flag.i = 0xFFFF;
        Field lng;
        lng.group = 90;
        // Needs more than 16 bits: 65536 + 65535 = 131071. Taken from a 16-bit member it would
        // come out as -1.
        lng.i = 0x0001FFFF;
        f.fields = {flag, flag, lng};
        int b = 0;
        bool bb = false;
        std::int32_t l = 0;
        EXPECT_EQ(P::readBoolean(f.asZuFiler(), &b, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
        EXPECT_EQ(P::readBool(f.asZuFiler(), &bb, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
        EXPECT_EQ(P::readLong(f.asZuFiler(), &l, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
        EXPECT_EQ(b, -1);
        EXPECT_TRUE(bb);
        EXPECT_EQ(l, 131071);
    }
}

TEST(FilerPrimitives, ByteBlocksGoToDwgOrGenericAndHaveNoDxfForm) {
    const unsigned char out[5] = {1, 2, 3, 0xFE, 0xFF};
    unsigned char in[5] = {0};
    MemoryZuFiler g;
    // The filer object could store bytes, but the version selects DXF, and the version decides.
    EXPECT_EQ(P::writeBytes(&g, out, 5, ZuDxfIO::ZuDxfIOVersion), Pemo::kInvalidInput);
    EXPECT_EQ(P::writeBytes(&g, out, 5, kGeneric), Pemo::kOk);
    g.rewind();
    // Four equal bytes are not enough to make a sentinel, so this is a generic read.
    EXPECT_EQ(P::readBytes(&g, in, 5, versionBytes(1, 1, 1, 1)), Pemo::kOk);
    EXPECT_EQ(std::memcmp(in, out, 5), 0);
    EXPECT_EQ(g.calls, std::vector<std::string>{"readBytes"});

    MemoryDwgFiler d;
    EXPECT_EQ(P::writeBytes(d.asZuFiler(), out, 5, ZuDwgIO::ZuDwgIOVersion), Pemo::kOk);
    d.tape().rewind();
    // Clears what the generic read left behind; otherwise the comparison below would hold even if
    // nothing were read.
    std::memset(in, 0, sizeof in);
    EXPECT_EQ(P::readBytes(d.asZuFiler(), in, 5, ZuDwgIO::ZuDwgIOVersion), Pemo::kOk);
    EXPECT_EQ(std::memcmp(in, out, 5), 0);

    MemoryDxfFiler x;
    EXPECT_EQ(P::writeBytes(x.asZuFiler(), out, 5, ZuDxfIO::ZuDxfIOVersion), Pemo::kInvalidInput);
    EXPECT_EQ(P::readBytes(x.asZuFiler(), in, 5, ZuDxfIO::ZuDxfIOVersion), Pemo::kInvalidInput);
    // The refusal comes before the filer is touched, so not even status() is called.
    EXPECT_TRUE(x.calls.empty());
}

TEST(FilerPrimitives, NullFilerOrTargetIsAFailureWithoutAnyCall) {
    // One version per filer kind, so the null check is exercised on each of the three paths.
    const ZuLibVersion versions[] = {kGeneric, ZuDwgIO::ZuDwgIOVersion, ZuDxfIO::ZuDxfIOVersion};
    for (const ZuLibVersion& v : versions) {
        for (const Primitive& p : primitives()) {
            SCOPED_TRACE(p.name);
            bool same = false;
            EXPECT_EQ(p.write(nullptr, v), Pemo::kInvalidInput);
            EXPECT_EQ(p.read(nullptr, v, same), Pemo::kInvalidInput);
        }
        char b = 0;
        EXPECT_EQ(P::writeBytes(nullptr, &b, 1, v), Pemo::kInvalidInput);
        EXPECT_EQ(P::readBytes(nullptr, &b, 1, v), Pemo::kInvalidInput);
    }
    MemoryZuFiler g;
    // A null target must be rejected before reading, or a field would be consumed with nowhere to
    // put it; the empty call log below confirms the order.
    EXPECT_EQ(P::readDouble(&g, nullptr, kGeneric), Pemo::kInvalidInput);
    EXPECT_EQ(P::readBytes(&g, nullptr, 3, kGeneric), Pemo::kInvalidInput);
    EXPECT_TRUE(g.calls.empty());
    ZuLibVersion lv;
    // The version object's own filing takes no version argument, so its null check is tested apart
    // from the table.
    EXPECT_EQ(ZuFileIO::outFields(nullptr, lv), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, lv), Pemo::kInvalidInput);
}

TEST(LibraryVersionField, TenBytesAlwaysThroughZuFiler) {
    MemoryZuFiler f;
    ASSERT_EQ(ZuFileIO::outFields(&f, ZuLibVersion()), Pemo::kOk);
    ASSERT_EQ(f.fields.size(), 10u);
    const std::int64_t expected[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.fields[i].kind, Kind::Byte);
        EXPECT_EQ(f.fields[i].i, expected[i]) << i;
    }
    EXPECT_EQ(f.count("writeByte"), 10);

    // Bytes above 0x7F survive: they are unsigned on every platform.
    MemoryZuFiler g;
    // Held as signed chars, 0xFF, 0xFE and 0x80 would come back negative.
    ASSERT_EQ(ZuFileIO::outFields(&g, ZuLibVersion(0xFF, 0xFE, 0x80, 7)), Pemo::kOk);
    g.rewind();
    ZuLibVersion back(1, 1, 1, 1);
    ASSERT_EQ(ZuFileIO::inFields(&g, back), Pemo::kOk);
    EXPECT_EQ(back.majorVersion(), 0xFF);
    EXPECT_EQ(back.minorVersion(), 0xFE);
    EXPECT_EQ(back.correctiveVersion(), 0x80);
    EXPECT_EQ(back.schemaVersion(), 7);
    EXPECT_EQ(g.count("readByte"), 10);
}

TEST(LibraryVersionField, StopsAtTheFirstFailureKeepingWhatWasRead) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Writing stops at the failing byte.
        MemoryZuFiler w;
        // Each position has its own status, 41 to 50 here and 61 to 70 for reading, so the result
        // identifies the byte that failed.
        w.failOn(k, static_cast<Pemo::ErrorStatus>(40 + k));
        EXPECT_EQ(ZuFileIO::outFields(&w, ZuLibVersion(9, 8, 7, 6)), 40 + k);
        EXPECT_EQ(w.dataCalls, k);

        MemoryZuFiler r;
        ASSERT_EQ(ZuFileIO::outFields(&r, ZuLibVersion(9, 8, 7, 6)), Pemo::kOk);
        r.rewind();
        r.failOn(k, static_cast<Pemo::ErrorStatus>(60 + k));
        // Starts with bytes 1 to 4 and a reserved tail from 0x24 on, all different from the
        // source's 9, 8, 7, 6, so each byte shows whether it was stored.
        ZuLibVersion target = versionBytes(1, 2, 3, 4, 0x20);
        unsigned char before[sizeof target];
        std::memcpy(before, &target, sizeof target);
        EXPECT_EQ(ZuFileIO::inFields(&r, target), 60 + k);
        EXPECT_EQ(r.dataCalls, k);
        const std::uint8_t got[4] = {target.majorVersion(), target.minorVersion(),
                                     target.correctiveVersion(), target.schemaVersion()};
        // With k = 3 the first two bytes are read and the result is 9, 8, 3, 4. From k = 5 on all
        // four version bytes have been read, giving 9, 8, 7, 6.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], i < k - 1 ? 9 - i : 1 + i) << i;
        unsigned char after[sizeof target];
        std::memcpy(after, &target, sizeof target);
        // The comparison starts at byte 4. For k = 7 two reserved bytes have already been read
        // from the tape, yet none may be stored in the target.
        EXPECT_EQ(std::memcmp(before + 4, after + 4, sizeof target - 4), 0)
            << "reserved bytes are the target's own";
    }
}
