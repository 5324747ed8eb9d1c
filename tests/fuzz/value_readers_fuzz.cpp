// Fuzz target: random field streams into every reader of the filer (each value type, the arrays
// and the knot vector, the surface base field and the forwarders of the extension library's
// classes), through each of the three filer kinds. A read may fail, but must leave a sound
// target, take no block it does not give back, and a target read successfully must file and
// read back to the same fields. The extension readers run against the partial test stand-in of
// that library (ZuCone's entries missing), which must see exactly what was handed in and whose
// status must come back unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MemoryFilers.h"
#include "TestExtension.h"
#include "WyArray.h"
#include "WyDbDwgFiler.h"
#include "WyDbDxfFiler.h"
#include "ZuContext.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"
#include "ZuFileIO.h"
#include "ZuFiler.h"
#include "ZuImpEntity3d.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "ZuLibVersion.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuScale2d.h"
#include "ZuScale3d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "filing/ZuFileSurfaceBase.h"
#include "platform/ZuExtension.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

// Allocation hooks with a budget: a block above 1 MiB is refused at once, so that a stream asking
// for a huge buffer fails fast instead of exhausting memory. Live blocks are counted.
long gLive = 0;
const std::size_t kBudget = 1u << 20;
// Set to refuse the next block whatever its size (an object whose implementation is missing).
bool gRefuseNext = false;
void* budgetAlloc(std::size_t bytes) {
    if (gRefuseNext) {
        gRefuseNext = false;
        return nullptr;
    }
    if (bytes > kBudget)
        return nullptr;
    void* p = std::malloc(bytes ? bytes : 1);
    if (p)
        ++gLive;
    return p;
}
void budgetFree(void* p) {
    if (p) {
        --gLive;
        std::free(p);
    }
}

// Values decoded from the input, biased towards the small lengths and special doubles that
// reach the interesting paths. The end of the input fails every read.
class Source {
public:
    // failAt: the read (1 for the first) that fails as a host failure would; 0 for none.
    Source(const std::uint8_t* d, std::size_t n, int failAt)
        : mData(d), mSize(n), mFailAt(failAt) {}
    // One read operation of a filer begins; false when it is the one to fail.
    bool begin() { return ++mReads != mFailAt; }
    bool byte(std::uint8_t& b) {
        if (mPos >= mSize)
            return false;
        b = mData[mPos++];
        return true;
    }
    bool raw(void* out, std::size_t n) {
        if (mSize - mPos < n)
            return false;
        std::memcpy(out, mData + mPos, n);
        mPos += n;
        return true;
    }
    bool int32(std::int32_t& v) {
        std::uint8_t b;
        if (!byte(b))
            return false;
        if (b < 0xC0) {
            v = static_cast<std::int32_t>(b) - 0x20;
            return true;
        }
        if (b < 0xF0) {
            std::int16_t s;
            if (!raw(&s, sizeof s))
                return false;
            v = s;
            return true;
        }
        return raw(&v, sizeof v);
    }
    bool real(double& v) {
        static const double special[16] = {0.0, -0.0, 1.0,  -1.0,  1e-12,   1e308, -1e308, 4.9e-324,
                                           0.5, 2.0,  1e-9, -1e-9, 3.14159, 1e100, -2.5,   1e-300};
        std::uint8_t b;
        if (!byte(b))
            return false;
        if (b < 16) {
            v = special[b];
            return true;
        }
        if (b == 0xFE) {
            std::uint64_t nan = 0x7FF8000000000000ull | mPos;
            std::memcpy(&v, &nan, sizeof v);
            return true;
        }
        if (b == 0xFF)
            return raw(&v, sizeof v);
        v = (static_cast<int>(b) - 128) / 8.0;
        return true;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
    int mFailAt;
    int mReads = 0;
};

const Pemo::ErrorStatus kEnd = static_cast<Pemo::ErrorStatus>(404);

// The types of the run switch: 19 readers of the library's own, then one per extension class.
const int kFirstExtensionType = 19;
// A byte of the input that picks a detail of the surface and extension cases.
std::uint8_t gPick = 0;

Pemo::ErrorStatus ok(bool got) {
    return got ? Pemo::kOk : kEnd;
}

class FuzzZuFiler : public ZuFiler {
public:
    explicit FuzzZuFiler(Source& s) : src(s) {}
    Source& src;
    Pemo::ErrorStatus readBoolean(int* v) override {
        if (!src.begin())
            return kEnd;
        std::int32_t x;
        bool got = src.int32(x);
        if (got)
            *v = x;
        return ok(got);
    }
    Pemo::ErrorStatus writeBoolean(int) override { return Pemo::kOk; }
    Pemo::ErrorStatus readBool(bool* v) override {
        if (!src.begin())
            return kEnd;
        std::uint8_t b;
        bool got = src.byte(b);
        if (got)
            *v = b & 1;
        return ok(got);
    }
    Pemo::ErrorStatus writeBool(bool) override { return Pemo::kOk; }
    Pemo::ErrorStatus readLong(std::int32_t* v) override {
        return src.begin() ? ok(src.int32(*v)) : kEnd;
    }
    Pemo::ErrorStatus writeLong(std::int32_t) override { return Pemo::kOk; }
    Pemo::ErrorStatus readByte(std::uint8_t* v) override {
        return src.begin() ? ok(src.byte(*v)) : kEnd;
    }
    Pemo::ErrorStatus writeByte(std::uint8_t) override { return Pemo::kOk; }
    Pemo::ErrorStatus readDouble(double* v) override {
        return src.begin() ? ok(src.real(*v)) : kEnd;
    }
    Pemo::ErrorStatus writeDouble(double) override { return Pemo::kOk; }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d* v) override { return two(v); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d* v) override { return three(v); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readVector2d(ZuVector2d* v) override { return two(v); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readVector3d(ZuVector3d* v) override { return three(v); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readBytes(void* b, std::uint32_t n) override { return ok(src.raw(b, n)); }
    Pemo::ErrorStatus writeBytes(const void*, std::uint32_t) override { return Pemo::kOk; }

    template <class T> Pemo::ErrorStatus two(T* v) {
        if (!src.begin())
            return kEnd;
        double x, y;
        bool got = src.real(x) && src.real(y);
        if (got)
            v->set(x, y);
        return ok(got);
    }
    template <class T> Pemo::ErrorStatus three(T* v) {
        if (!src.begin())
            return kEnd;
        double x, y, z;
        bool got = src.real(x) && src.real(y) && src.real(z);
        if (got)
            v->set(x, y, z);
        return ok(got);
    }
};

class FuzzDwgFiler : public WyDbDwgFiler {
public:
    explicit FuzzDwgFiler(Source& s) : g(s) {}
    FuzzZuFiler g;
    Pemo::ErrorStatus drawingVersion(std::int32_t& v, std::int32_t& m) override {
        v = m = 0;
        return Pemo::kOk;
    }
    Pemo::ErrorStatus readLong(std::int32_t* v) override { return g.readLong(v); }
    Pemo::ErrorStatus writeLong(std::int32_t) override { return Pemo::kOk; }
    Pemo::ErrorStatus readBoolean(int* v) override { return g.readBoolean(v); }
    Pemo::ErrorStatus writeBoolean(int) override { return Pemo::kOk; }
    Pemo::ErrorStatus readBool(bool* v) override { return g.readBool(v); }
    Pemo::ErrorStatus writeBool(bool) override { return Pemo::kOk; }
    Pemo::ErrorStatus readDouble(double* v) override { return g.readDouble(v); }
    Pemo::ErrorStatus writeDouble(double) override { return Pemo::kOk; }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d* v) override { return g.readPoint2d(v); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d* v) override { return g.readPoint3d(v); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readVector2d(ZuVector2d* v) override { return g.readVector2d(v); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readVector3d(ZuVector3d* v) override { return g.readVector3d(v); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d&) override { return Pemo::kOk; }
    Pemo::ErrorStatus readBytes(void* b, std::uint32_t n) override { return g.readBytes(b, n); }
    Pemo::ErrorStatus writeBytes(const void*, std::uint32_t) override { return Pemo::kOk; }
};

// Each group comes with a kind of its own, drawn from the input: the readers take whatever group
// comes next. A failed readGroup either sticks in status() or leaves it at 0.
class FuzzDxfFiler : public WyDbDxfFiler {
public:
    FuzzDxfFiler(Source& s, bool sticky) : src(s), mSticky(sticky) {}
    Source& src;
    Pemo::ErrorStatus status() override { return mStatus; }
    Pemo::ErrorStatus drawingVersion(std::int32_t& v, std::int32_t& m) override {
        v = m = 0;
        return Pemo::kOk;
    }
    Pemo::ErrorStatus readGroup(DxfGroupRecord* r) override {
        std::uint8_t kind;
        bool got = src.begin() && src.byte(kind);
        if (got) {
            switch (kind % 4) {
            case 0: {
                std::int32_t x;
                got = src.int32(x);
                r->groupCode = 70;
                r->value.int16 = static_cast<std::int16_t>(x);
                break;
            }
            case 1:
                r->groupCode = 90;
                got = src.int32(r->value.int32);
                break;
            case 2:
                r->groupCode = 40;
                got = src.real(r->value.real[0]);
                break;
            default:
                r->groupCode = 10;
                got = src.real(r->value.real[0]) && src.real(r->value.real[1]) &&
                      src.real(r->value.real[2]);
                break;
            }
        }
        if (!got && mSticky)
            mStatus = kEnd;
        return ok(got);
    }
    Pemo::ErrorStatus writeLong(int, std::int32_t) override { return Pemo::kOk; }
    Pemo::ErrorStatus writeBoolean(int, int) override { return Pemo::kOk; }
    Pemo::ErrorStatus writeBool(int, bool) override { return Pemo::kOk; }
    Pemo::ErrorStatus writeDouble(int, double, int) override { return Pemo::kOk; }
    Pemo::ErrorStatus writePoint2d(int, const ZuPoint2d&, int) override { return Pemo::kOk; }
    Pemo::ErrorStatus writePoint3d(int, const ZuPoint3d&, int) override { return Pemo::kOk; }
    Pemo::ErrorStatus writeVector2d(int, const ZuVector2d&, int) override { return Pemo::kOk; }
    Pemo::ErrorStatus writeVector3d(int, const ZuVector3d&, int) override { return Pemo::kOk; }

private:
    bool mSticky;
    Pemo::ErrorStatus mStatus = Pemo::kOk;
};

// A target that read successfully is filed, read back and filed again: both tapes must agree.
template <class T, class Fresh> void refile(const T& value, Fresh fresh) {
    zutest::MemoryZuFiler a;
    if (ZuFileIO::outFields(&a, value, ZuLibVersion()) != Pemo::kOk)
        fault("writing a read value failed");
    a.rewind();
    T back = fresh();
    if (ZuFileIO::inFields(&a, back, ZuLibVersion()) != Pemo::kOk)
        fault("reading a filed value back failed");
    zutest::MemoryZuFiler b;
    if (ZuFileIO::outFields(&b, back, ZuLibVersion()) != Pemo::kOk)
        fault("writing a read-back value failed");
    if (!(a.fields == b.fields))
        fault("a value read back does not file the same");
}

template <class T, class Fresh>
void readValue(ZuFiler* filer, const ZuLibVersion& version, Fresh fresh) {
    T target = fresh();
    if (ZuFileIO::inFields(filer, target, version) == Pemo::kOk)
        refile(target, fresh);
}

// After any read the array must be sound: its lengths in order, and growing it must work.
template <class A> void checkLengths(A& a) {
    if (a.logicalLength() < 0 || a.logicalLength() > a.physicalLength())
        fault("array lengths out of order after a read");
    if (a.physicalLength() > 0 && !a.asArrayPtr())
        fault("array without a buffer for its slots");
    const int n = a.logicalLength();
    a.setLogicalLength(n + 1);
    if (a.logicalLength() == n + 1)
        a[n] = 0.0 * n;
}

template <class T> void checkAppend(WyArray<T>& a) {
    if (a.logicalLength() < 0 || a.logicalLength() > a.physicalLength())
        fault("array lengths out of order after a read");
    if (a.physicalLength() > 0 && !a.asArrayPtr())
        fault("array without a buffer for its slots");
    a.append(T());
}

template <class T> void readArray(ZuFiler* filer, const ZuLibVersion& version) {
    WyArray<T> target(5, 3);
    target.setLogicalLength(2);
    target[0] = target[1] = T();
    if (ZuFileIO::inFields(filer, target, version) == Pemo::kOk)
        refile(target, [] { return WyArray<T>(); });
    checkAppend(target);
}

// The surface base field on a plane: a failed read leaves the plane as it was; a successful one
// files and reads back to the same flag.
void readSurfaceBase(ZuFiler* filer, const ZuLibVersion& version) {
    // Now and then the plane's implementation is refused: a plane without one reads nothing.
    gRefuseNext = (gPick & 6) == 6;
    ZuPlane target(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1));
    gRefuseNext = false;
    if (!ZuImpEntity3d::impEntity3d(target)) {
        if (ZuFileSurfaceBase::readZuSurface(filer, target, version) != Pemo::kInvalidInput)
            fault("a surface without its implementation was read");
        return;
    }
    const bool reversed = (gPick & 1) != 0;
    if (reversed)
        target.reverseNormal();
    if (ZuFileSurfaceBase::readZuSurface(filer, target, version) != Pemo::kOk) {
        if (target.isNormalReversed() != (reversed ? 1 : 0))
            fault("a failed surface read changed the surface");
        return;
    }
    zutest::MemoryZuFiler a;
    if (ZuFileSurfaceBase::writeZuSurface(&a, target, ZuLibVersion()) != Pemo::kOk)
        fault("writing a read surface flag failed");
    a.rewind();
    ZuPlane back(ZuPoint3d(), ZuVector3d(0, 1, 0));
    if (ZuFileSurfaceBase::readZuSurface(&a, back, ZuLibVersion()) != Pemo::kOk ||
        back.isNormalReversed() != target.isNormalReversed())
        fault("a surface flag read back differs");
}

// The stand-in's record of its last call, or null when it is not loaded.
ZuTestExtState* extensionState() {
    void* module = zuiExtModule();
    if (!module)
        return nullptr;
    void* fn = zuiExtDefaultSymbol(module, "zuTestExtState");
    return fn ? reinterpret_cast<ZuTestExtState* (*)()>(fn)() : nullptr;
}

// One extension class C (index cls): the stand-in answers the status the input chose, and must
// have been handed exactly this object, filer and version; its status comes back unchanged. The
// filer's reads are the extension's business, and the stand-in makes none.
template <class C> void readExtension(int cls, ZuFiler* filer, const ZuLibVersion& version) {
    ZuTestExtState* ext = extensionState();
    if (ext) {
        ext->fileStatus = static_cast<std::int32_t>(gPick % 7 == 0 ? 0 : gPick % 97);
        ext->lastObject = nullptr;
        ext->lastFiler = nullptr;
    }
    C value(kZuTestExtConstructed + 1);
    const Pemo::ErrorStatus es = ZuFileIO::inFields(filer, value, version);
    if (value.mark != kZuTestExtConstructed + 1)
        fault("an extension reader touched the object itself");
    ext = extensionState();
    if (!ext) {
        if (es != Pemo::kExtensionMissing)
            fault("a reader without the extension library did not say so");
        return;
    }
    if (es == Pemo::kExtensionMissing && ext->lastObject == nullptr)
        return; // the stand-in lacks this entry
    if (es != static_cast<Pemo::ErrorStatus>(ext->fileStatus))
        fault("the extension's status did not come back unchanged");
    if (ext->lastObject != &value || ext->lastFiler != filer || ext->lastIsOut != 0 ||
        ext->lastClass != cls)
        fault("the extension did not receive the object and filer handed in");
    if (ext->lastVersion[0] != version.majorVersion() ||
        ext->lastVersion[1] != version.minorVersion() ||
        ext->lastVersion[2] != version.correctiveVersion() ||
        ext->lastVersion[3] != version.schemaVersion())
        fault("the extension did not receive the version handed in");
}

void readExtensionClass(int cls, ZuFiler* filer, const ZuLibVersion& version) {
    switch (cls) {
#define ZU_FUZZ_EXT_CASE(C)                                                                        \
    case kZuTestExt##C:                                                                            \
        return readExtension<C>(cls, filer, version);
        ZU_TEST_EXT_CLASSES(ZU_FUZZ_EXT_CASE)
#undef ZU_FUZZ_EXT_CASE
    default:
        return;
    }
}

bool isGenericVersion(const ZuLibVersion& v) {
    return !(v.majorVersion() == v.minorVersion() && v.minorVersion() == v.correctiveVersion() &&
             v.correctiveVersion() == v.schemaVersion() && v.majorVersion() >= 0xFE);
}

void run(int type, ZuFiler* filer, const ZuLibVersion& version) {
    switch (type) {
    case 0:
        return readValue<ZuPoint2d>(filer, version, [] { return ZuPoint2d(7, 7); });
    case 1:
        return readValue<ZuVector2d>(filer, version, [] { return ZuVector2d(7, 7); });
    case 2:
        return readValue<ZuPoint3d>(filer, version, [] { return ZuPoint3d(7, 7, 7); });
    case 3:
        return readValue<ZuVector3d>(filer, version, [] { return ZuVector3d(7, 7, 7); });
    case 4:
        return readValue<ZuMatrix2d>(filer, version, [] { return ZuMatrix2d(); });
    case 5:
        return readValue<ZuMatrix3d>(filer, version, [] { return ZuMatrix3d(); });
    case 6:
        return readValue<ZuScale2d>(filer, version, [] { return ZuScale2d(); });
    case 7:
        return readValue<ZuScale3d>(filer, version, [] { return ZuScale3d(); });
    case 8:
        return readValue<ZuTol>(filer, version, [] { return ZuTol(); });
    case 9: {
        ZuInterval target(-3.0, 4.0, 1e-5);
        if (ZuFileIO::inFields(filer, target, version) == Pemo::kOk)
            refile(target, [] { return ZuInterval(1, 9.0); });
        return;
    }
    case 10: {
        ZuKnotVector target;
        target.setLogicalLength(3);
        target[0] = target[1] = target[2] = 1.0;
        if (ZuFileIO::inFields(filer, target, version) == Pemo::kOk)
            refile(target, [] { return ZuKnotVector(); });
        checkLengths(target);
        return;
    }
    case 11:
        return readArray<ZuPoint2d>(filer, version);
    case 12:
        return readArray<ZuVector2d>(filer, version);
    case 13:
        return readArray<ZuPoint3d>(filer, version);
    case 14:
        return readArray<ZuVector3d>(filer, version);
    case 15:
        return readArray<double>(filer, version);
    case 16:
        return readArray<int>(filer, version);
    case 17: {
        // The library-version field has no kind selection: it always takes a ZuFiler, so only
        // the generic road reaches it.
        if (isGenericVersion(version)) {
            ZuLibVersion v(9, 9, 9, 9);
            ZuFileIO::inFields(filer, v);
        }
        return;
    }
    case 18:
        return readSurfaceBase(filer, version);
    default:
        return readExtensionClass(type - kFirstExtensionType, filer, version);
    }
}

const int kTypes = kFirstExtensionType + kZuTestExtClassCount;

} // namespace

// Before the first input: the counting hooks, and the extension library loaded once, so that its
// loading is no part of any input's blocks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZuContext::gAllocMem = &budgetAlloc;
    ZuContext::gFreeMem = &budgetFree;
    zuiExtModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const int type = data[0] % kTypes;
    const int road = data[1] % 3;
    const bool sticky = (data[1] & 0x80) != 0;
    // The generic road takes its version bytes from the input: the outcome must not depend on
    // them as long as they are not a sentinel's.
    ZuLibVersion generic(data[1] & 0x7F, 1, 2, 3);
    // One read in four runs into a host failure somewhere in the sequence.
    const int failAt = data[2] % 4 == 0 ? data[2] / 4 : 0;
    gPick = size > 3 ? data[3] : 0;
    Source src(data + 3, size - 3, failAt);
    const long liveBefore = gLive;
    {
        FuzzZuFiler g(src);
        FuzzDwgFiler dwg(src);
        FuzzDxfFiler dxf(src, sticky);
        if (road == 0)
            run(type, &g, generic);
        else if (road == 1)
            run(type, reinterpret_cast<ZuFiler*>(static_cast<WyDbDwgFiler*>(&dwg)),
                ZuDwgIO::ZuDwgIOVersion);
        else
            run(type, reinterpret_cast<ZuFiler*>(static_cast<WyDbDxfFiler*>(&dxf)),
                ZuDxfIO::ZuDxfIOVersion);
    }
    if (gLive != liveBefore)
        fault("blocks left after a read");
    return 0;
}
