/*
 * Times writing a 10000-knot vector and a 100000-point array through ZuFileIO into memory and
 * reading them back. Each iteration clears the filer, writes with outFields, rewinds and reads
 * with inFields, all against one version object. The buffer holds no type tags, so the reads have
 * to ask for the same fields in the same order as the writes. After the loop the length and last
 * element are compared with the source, so a bad round trip reports an error instead of a time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "WyArray.h"
#include "ZuFileIO.h"
#include "ZuFiler.h"
#include "ZuKnotVector.h"
#include "ZuLibVersion.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

namespace {

// A lean generic filer: fields as raw bytes in one buffer, read back in order. It stands for a
// host filer that does little per field, so the library's own cost per field shows.
class BufferFiler : public ZuFiler {
public:
    std::vector<unsigned char> bytes;
    // Offset of the next unread byte. Writes append at the end and leave it alone, and reads keep
    // it at or below bytes.size(), so the subtraction in readBytes cannot wrap.
    std::size_t cursor = 0;

    void rewind() { cursor = 0; }
    // The vector keeps its capacity when cleared, so the reserve made before a timing loop serves
    // every iteration. The cursor has to return to 0 with it, or it would point past the end of
    // the empty buffer.
    void clear() {
        bytes.clear();
        cursor = 0;
    }

    Pemo::ErrorStatus readBoolean(int* v) override { return get(v); }
    Pemo::ErrorStatus writeBoolean(int v) override { return put(v); }
    Pemo::ErrorStatus readBool(bool* v) override { return get(v); }
    Pemo::ErrorStatus writeBool(bool v) override { return put(v); }
    Pemo::ErrorStatus readLong(std::int32_t* v) override { return get(v); }
    Pemo::ErrorStatus writeLong(std::int32_t v) override { return put(v); }
    Pemo::ErrorStatus readByte(std::uint8_t* v) override { return get(v); }
    Pemo::ErrorStatus writeByte(std::uint8_t v) override { return put(v); }
    Pemo::ErrorStatus readDouble(double* v) override { return get(v); }
    Pemo::ErrorStatus writeDouble(double v) override { return put(v); }
    Pemo::ErrorStatus readPoint2d(ZuPoint2d* v) override { return get(v); }
    Pemo::ErrorStatus writePoint2d(const ZuPoint2d& v) override { return put(v); }
    Pemo::ErrorStatus readPoint3d(ZuPoint3d* v) override { return get(v); }
    Pemo::ErrorStatus writePoint3d(const ZuPoint3d& v) override { return put(v); }
    Pemo::ErrorStatus readVector2d(ZuVector2d* v) override { return get(v); }
    Pemo::ErrorStatus writeVector2d(const ZuVector2d& v) override { return put(v); }
    Pemo::ErrorStatus readVector3d(ZuVector3d* v) override { return get(v); }
    Pemo::ErrorStatus writeVector3d(const ZuVector3d& v) override { return put(v); }
    Pemo::ErrorStatus readBytes(void* b, std::uint32_t n) override {
        // Compares with what is left rather than adding n to the cursor, which rules out overflow.
        // A short read changes neither the cursor nor the destination.
        if (bytes.size() - cursor < n)
            return static_cast<Pemo::ErrorStatus>(9);
        std::memcpy(b, bytes.data() + cursor, n);
        cursor += n;
        return Pemo::kOk;
    }
    Pemo::ErrorStatus writeBytes(const void* b, std::uint32_t n) override {
        const unsigned char* p = static_cast<const unsigned char*>(b);
        bytes.insert(bytes.end(), p, p + n);
        return Pemo::kOk;
    }

private:
    // Copies the object's memory as it stands, so T has to be trivially copyable, and the bytes
    // only make sense to a program with the same layout and byte order.
    template <class T> Pemo::ErrorStatus put(const T& v) { return writeBytes(&v, sizeof v); }
    template <class T> Pemo::ErrorStatus get(T* v) { return readBytes(v, sizeof *v); }
};

const ZuLibVersion kVersion;

void BM_KnotVectorWriteRead(benchmark::State& state) {
    const int n = 10000;
    ZuKnotVector knots;
    knots.setLogicalLength(n);
    // Integer division makes a nondecreasing sequence with each value four times: 0, 0, 0, 0, 1
    // and so on up to 9999 / 4 = 2499.
    for (int i = 0; i < n; ++i)
        knots[i] = i / 4;
    BufferFiler filer;
    filer.bytes.reserve(static_cast<std::size_t>(n) * sizeof(double) + 64);
    ZuKnotVector back;
    for (auto _ : state) {
        filer.clear();
        if (ZuFileIO::outFields(&filer, knots, kVersion) != Pemo::kOk)
            state.SkipWithError("write failed");
        filer.rewind();
        if (ZuFileIO::inFields(&filer, back, kVersion) != Pemo::kOk)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back[n - 1]);
    }
    // The length is tested first, so back[n - 1] is read only when that element exists.
    if (back.logicalLength() != n || back[n - 1] != knots[n - 1])
        state.SkipWithError("knots not read back");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_KnotVectorWriteRead);

void BM_PointArrayWriteRead(benchmark::State& state) {
    const int n = 100000;
    WyArray<ZuPoint3d> points;
    points.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        points[i] = ZuPoint3d(i, 0.5 * i, -0.25 * i);
    BufferFiler filer;
    filer.bytes.reserve(static_cast<std::size_t>(n) * sizeof(ZuPoint3d) + 64);
    WyArray<ZuPoint3d> back;
    for (auto _ : state) {
        filer.clear();
        if (ZuFileIO::outFields(&filer, points, kVersion) != Pemo::kOk)
            state.SkipWithError("write failed");
        filer.rewind();
        if (ZuFileIO::inFields(&filer, back, kVersion) != Pemo::kOk)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back[n - 1].z);
    }
    // The last z is -0.25 * 99999 = -24999.75, which a double holds exactly, and a bytewise round
    // trip has to reproduce it without tolerance.
    if (back.logicalLength() != n || back[n - 1].z != points[n - 1].z)
        state.SkipWithError("points not read back");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PointArrayWriteRead);

} // namespace
