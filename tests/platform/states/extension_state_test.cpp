// Built three times, once per state of the extension library: absent (nothing on the run path),
// partial (a build without the external-curve and ZuCone entries) and full. ZU_TEST_EXT_STATE
// says which; the run path alone makes it so.

#include <gtest/gtest.h>

#include <cstring>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "WyDbDwgFiler.h"
#include "WyDbDxfFiler.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"
#include "ZuFileIO.h"
#include "ZuFiler.h"
#include "ZuLibVersion.h"
#include "platform/ZuExtension.h"

namespace {

// The loader's services, counted; the real ones do the work.
int gOpens = 0;
int gLookups = 0;
// The attempt is counted before it is forwarded, so an open that finds no library counts too. The
// absent state relies on this when it expects two opens per round.
void* countingOpen(const char* file) {
    ++gOpens;
    return zuiExtDefaultOpen(file);
}
// Counts a symbol lookup whether or not the name is found, which is how a partial library's
// repeated search for a missing entry becomes visible.
void* countingSymbol(void* module, const char* name) {
    ++gLookups;
    return zuiExtDefaultSymbol(module, name);
}

// Scope guard for the counting services. The counters are zeroed before the services go in, so a
// test starts from nothing, and the destructor withdraws them even when a failed ASSERT leaves the
// test early. Declare it before the first forwarder call whose opens or lookups matter.
class CountedLoader {
public:
    CountedLoader() {
        gOpens = gLookups = 0;
        zuiExtSetLoader(&countingOpen, &countingSymbol);
    }
    ~CountedLoader() { zuiExtSetLoader(nullptr, nullptr); }
};

// Filers that count every call made on them: a forwarder must hand them over untouched.
class TouchCount {
public:
    int calls = 0;
    // Reports success, so a forwarder that did use the filer would carry on as normal and the
    // count alone would give it away.
    Pemo::ErrorStatus touch() {
        ++calls;
        return Pemo::kOk;
    }
};

// Each override ends in touch(), so the total does not tell which call was made, just that there
// was one. An override added here has to call touch() as well, or its use goes unnoticed.
class CountingZuFiler : public ZuFiler, public TouchCount {
public:
    Pemo::ErrorStatus readBoolean(int*) override { return touch(); }
    Pemo::ErrorStatus writeBoolean(int) override { return touch(); }
    Pemo::ErrorStatus readBool(bool*) override { return touch(); }
    Pemo::ErrorStatus writeBool(bool) override { return touch(); }
    Pemo::ErrorStatus readLong(std::int32_t*) override { return touch(); }
    Pemo::ErrorStatus writeLong(std::int32_t) override { return touch(); }
    Pemo::ErrorStatus readByte(std::uint8_t*) override { return touch(); }
    Pemo::ErrorStatus writeByte(std::uint8_t) override { return touch(); }
    Pemo::ErrorStatus readDouble(double*) override { return touch(); }
    Pemo::ErrorStatus writeDouble(double) override { return touch(); }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d*) override { return touch(); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d&) override { return touch(); }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d*) override { return touch(); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d&) override { return touch(); }
    Pemo::ErrorStatus readVector2d(ZuVector2d*) override { return touch(); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d&) override { return touch(); }
    Pemo::ErrorStatus readVector3d(ZuVector3d*) override { return touch(); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d&) override { return touch(); }
    Pemo::ErrorStatus readBytes(void*, std::uint32_t) override { return touch(); }
    Pemo::ErrorStatus writeBytes(const void*, std::uint32_t) override { return touch(); }
    // Asking for the DWG filer counts as a touch too: a forwarder may not even probe what kind of
    // filer it was given.
    WyDbDwgFiler* dwgFiler() override {
        touch();
        return nullptr;
    }
};

class CountingDwgFiler : public WyDbDwgFiler, public TouchCount {
public:
    Pemo::ErrorStatus drawingVersion(std::int32_t&, std::int32_t&) override { return touch(); }
    Pemo::ErrorStatus readLong(std::int32_t*) override { return touch(); }
    Pemo::ErrorStatus writeLong(std::int32_t) override { return touch(); }
    Pemo::ErrorStatus readBoolean(int*) override { return touch(); }
    Pemo::ErrorStatus writeBoolean(int) override { return touch(); }
    Pemo::ErrorStatus readBool(bool*) override { return touch(); }
    Pemo::ErrorStatus writeBool(bool) override { return touch(); }
    Pemo::ErrorStatus readDouble(double*) override { return touch(); }
    Pemo::ErrorStatus writeDouble(double) override { return touch(); }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d*) override { return touch(); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d&) override { return touch(); }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d*) override { return touch(); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d&) override { return touch(); }
    Pemo::ErrorStatus readVector2d(ZuVector2d*) override { return touch(); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d&) override { return touch(); }
    Pemo::ErrorStatus readVector3d(ZuVector3d*) override { return touch(); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d&) override { return touch(); }
    Pemo::ErrorStatus readBytes(void*, std::uint32_t) override { return touch(); }
    Pemo::ErrorStatus writeBytes(const void*, std::uint32_t) override { return touch(); }
};

class CountingDxfFiler : public WyDbDxfFiler, public TouchCount {
public:
    Pemo::ErrorStatus status() override { return touch(); }
    Pemo::ErrorStatus drawingVersion(std::int32_t&, std::int32_t&) override { return touch(); }
    Pemo::ErrorStatus readGroup(DxfGroupRecord*) override { return touch(); }
    Pemo::ErrorStatus writeLong(int, std::int32_t) override { return touch(); }
    Pemo::ErrorStatus writeBoolean(int, int) override { return touch(); }
    Pemo::ErrorStatus writeBool(int, bool) override { return touch(); }
    Pemo::ErrorStatus writeDouble(int, double, int) override { return touch(); }
    Pemo::ErrorStatus writePoint2d(int, const ZuPoint2d&, int) override { return touch(); }
    Pemo::ErrorStatus writePoint3d(int, const ZuPoint3d&, int) override { return touch(); }
    Pemo::ErrorStatus writeVector2d(int, const ZuVector2d&, int) override { return touch(); }
    Pemo::ErrorStatus writeVector3d(int, const ZuVector3d&, int) override { return touch(); }
};

// One object of every extension class, made by the test itself.
struct Objects {
// Builds one member per class, its name made of "o" and the class name: ZuCone becomes oZuCone,
// constructed with kZuTestExtZuCone + 100. The forwarder table below finds its object by that same
// pasted name, so the two macros have to agree on it.
#define ZU_TEST_OBJECT(C) C o##C{kZuTestExt##C + 100};
    ZU_TEST_EXT_CLASSES(ZU_TEST_OBJECT)
#undef ZU_TEST_OBJECT
};

// One forwarder: its class, direction, and a call of it on the objects with a filer and version.
struct Forwarder {
    const char* name;
    int cls;
    int isOut;
    Pemo::ErrorStatus (*call)(Objects&, ZuFiler*, const ZuLibVersion&);
    // Address of the object that call files, to compare with the one the entry recorded.
    const void* (*object)(Objects&);
};

// Two rows per class: ZuCone gives "ZuCone out" with isOut 1 and "ZuCone in" with isOut 0. The out
// row casts its object to const, so the call must work on an object it cannot change. Each row
// ends in a comma, so the expansions join up inside the array braces.
#define ZU_TEST_FORWARDERS(C)                                                                      \
    {#C " out", kZuTestExt##C, 1,                                                                  \
     [](Objects& o, ZuFiler* f, const ZuLibVersion& v) {                                           \
         return ZuFileIO::outFields(f, static_cast<const C&>(o.o##C), v);                          \
     },                                                                                            \
     [](Objects& o) -> const void* { return &o.o##C; }},                                           \
        {#C " in", kZuTestExt##C, 0,                                                               \
         [](Objects& o, ZuFiler* f, const ZuLibVersion& v) {                                       \
             return ZuFileIO::inFields(f, o.o##C, v);                                              \
         },                                                                                        \
         [](Objects& o) -> const void* { return &o.o##C; }},

const Forwarder kForwarders[] = {ZU_TEST_EXT_CLASSES(ZU_TEST_FORWARDERS)};
#undef ZU_TEST_FORWARDERS

// Whether the build of the extension in this program has the entry of a class.
bool entryPresent(int cls) {
    if (kState == kAbsent)
        return false;
    // Of the filing entries, the partial build lacks just the cone's. The external-curve entries
    // it also lacks play no part in filing.
    if (kState == kPartial)
        return cls != kZuTestExtZuCone;
    return true;
}

struct Road {
    const char* name;
    int kind; // 0 ZuFiler with a real version, 1 DWG sentinel, 2 DXF sentinel
};
const Road kRoads[] = {{"generic", 0}, {"dwg", 1}, {"dxf", 2}};

} // namespace

// Runs each table row on each road with fresh filers and objects, and expects one of two outcomes:
// without the entry, the missing-extension status and no call counted in the library; with it,
// exactly one call that received the arguments as they were given.
TEST(ExtensionFiling, EveryForwarderByStateAndRoad) {
    CountedLoader loader;
    const ZuLibVersion real(3, 1, 4, 1);
    for (const Road& road : kRoads) {
        for (const Forwarder& fw : kForwarders) {
            SCOPED_TRACE(std::string(road.name) + " " + fw.name);
            CountingZuFiler generic;
            CountingDwgFiler dwg;
            CountingDxfFiler dxf;
            // The DWG and DXF filers travel under a ZuFiler pointer with their address unchanged,
            // and the version passed along marks the road. Such a pointer may be handed on and
            // compared, but not called through as a ZuFiler.
            ZuFiler* filer = road.kind == 0   ? static_cast<ZuFiler*>(&generic)
                             : road.kind == 1 ? reinterpret_cast<ZuFiler*>(&dwg)
                                              : reinterpret_cast<ZuFiler*>(&dxf);
            const ZuLibVersion& version = road.kind == 0   ? real
                                          : road.kind == 1 ? ZuDwgIO::ZuDwgIOVersion
                                                           : ZuDxfIO::ZuDxfIOVersion;
            Objects objects;
            // Copy taken before the call, for the bytewise comparison afterwards.
            Objects before = objects;
            ZuTestExtState* ext = extState();
            // The library's count keeps growing from one iteration to the next, so the checks
            // compare with this starting value and not with fixed numbers.
            int extCalls = ext ? ext->fileCalls : 0;
            if (ext)
                ext->fileStatus = 77;

            Pemo::ErrorStatus es = fw.call(objects, filer, version);

            // Sums the three filers although one was passed, so the check needs no case per road.
            // It stands before the branch and so covers the missing entry as well.
            EXPECT_EQ(generic.calls + dwg.calls + dxf.calls, 0) << "the filer is not ours to use";
            EXPECT_EQ(std::memcmp(&objects, &before, sizeof objects), 0);
            // In the partial state the library is loaded but has no cone entry, so its state can
            // be read and must show no new call. In the absent state there is nothing to read.
            if (!entryPresent(fw.cls)) {
                EXPECT_EQ(es, Pemo::kExtensionMissing);
                if (ext) {
                    EXPECT_EQ(ext->fileCalls, extCalls);
                }
                continue;
            }
            // Stops the test here if there is no library state, since the lines below dereference
            // it.
            ASSERT_NE(ext, nullptr);
            EXPECT_EQ(es, 77) << "the entry's status comes back unchanged";
            EXPECT_EQ(ext->fileCalls, extCalls + 1);
            EXPECT_EQ(ext->lastClass, fw.cls);
            EXPECT_EQ(ext->lastIsOut, fw.isOut);
            // Compares bare addresses, so on the sentinel roads too the entry must have received
            // the very pointer that was passed.
            EXPECT_EQ(ext->lastFiler, static_cast<const void*>(filer));
            EXPECT_EQ(ext->lastObject, fw.object(objects));
            EXPECT_EQ(ext->lastVersion[0], version.majorVersion());
            EXPECT_EQ(ext->lastVersion[1], version.minorVersion());
            EXPECT_EQ(ext->lastVersion[2], version.correctiveVersion());
            EXPECT_EQ(ext->lastVersion[3], version.schemaVersion());
        }
    }
}

// Cone and sphere are paired because the partial build has the sphere's entry and not the cone's,
// so one round shows both the repeated search and the kept entry.
TEST(ExtensionFiling, MissingIsLookedUpAgainFoundIsKept) {
    CountedLoader loader;
    CountingZuFiler filer;
    ZuCone cone(1);
    ZuSphere sphere(2);
    const ZuLibVersion v;
    // The planted status lives in the library, not in the test, so a value such as the 77 used
    // above could otherwise come back here instead of kOk.
    if (ZuTestExtState* ext = extState())
        ext->fileStatus = 0;
    // The first round may find entries; from then on the counts show what is kept.
    EXPECT_EQ(ZuFileIO::outFields(&filer, cone, v),
              kState == kFull ? Pemo::kOk : Pemo::kExtensionMissing);
    EXPECT_EQ(ZuFileIO::inFields(&filer, sphere, v),
              kState == kAbsent ? Pemo::kExtensionMissing : Pemo::kOk);
    for (int round = 1; round <= 3; ++round) {
        // Zeroed in each round, so the expected numbers are those of one cone call plus one sphere
        // call.
        gOpens = gLookups = 0;
        Pemo::ErrorStatus cs = ZuFileIO::outFields(&filer, cone, v);
        Pemo::ErrorStatus ss = ZuFileIO::inFields(&filer, sphere, v);
        switch (kState) {
        case kAbsent:
            // The load is tried again on every call while the library is missing.
            EXPECT_EQ(cs, Pemo::kExtensionMissing);
            EXPECT_EQ(ss, Pemo::kExtensionMissing);
            // One attempt for the cone and one for the sphere. With no module there is nothing to
            // look a name up in, hence zero lookups.
            EXPECT_EQ(gOpens, 2);
            EXPECT_EQ(gLookups, 0);
            break;
        case kPartial:
            // Loaded for good; the missing entry is looked up again, the found one is kept.
            EXPECT_EQ(cs, Pemo::kExtensionMissing);
            EXPECT_EQ(ss, Pemo::kOk);
            EXPECT_EQ(gOpens, 0);
            // The single lookup is the cone's; the sphere's entry was found before the rounds
            // began.
            EXPECT_EQ(gLookups, 1);
            break;
        case kFull:
            EXPECT_EQ(cs, Pemo::kOk);
            EXPECT_EQ(ss, Pemo::kOk);
            EXPECT_EQ(gOpens, 0);
            EXPECT_EQ(gLookups, 0);
            break;
        }
    }
    // Covers the two calls before the loop and the six inside it.
    EXPECT_EQ(filer.calls, 0);
}

TEST(ExtensionFiling, ANullFilerPassesThroughLikeAnyOther) {
    // The forwarders never use the filer themselves: it goes to the entry as it is, and without
    // the entry the answer is the missing-extension status.
    CountedLoader loader;
    ZuTorus torus(3);
    ZuTestExtState* ext = extState();
    if (ext)
        ext->fileStatus = 41;
    const int callsBefore = ext ? ext->fileCalls : 0;
    // The torus entry is in the partial build as well, so 41 is expected in two states and the
    // missing status just in the absent one.
    const Pemo::ErrorStatus expected = entryPresent(kZuTestExtZuTorus)
                                           ? static_cast<Pemo::ErrorStatus>(41)
                                           : Pemo::kExtensionMissing;
    EXPECT_EQ(ZuFileIO::outFields(nullptr, torus, ZuDwgIO::ZuDwgIOVersion), expected);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, torus, ZuLibVersion()), expected);
    // The inward call leaves the torus as it was made, with or without the entry.
    EXPECT_EQ(torus.mark, 3);
    if (entryPresent(kZuTestExtZuTorus)) {
        ASSERT_NE(ext, nullptr);
        // One call out and one in. The second was inward, so lastIsOut below is 0.
        EXPECT_EQ(ext->fileCalls, callsBefore + 2);
        EXPECT_EQ(ext->lastFiler, nullptr);
        EXPECT_EQ(ext->lastObject, static_cast<const void*>(&torus));
        EXPECT_EQ(ext->lastIsOut, 0);
    }
}
