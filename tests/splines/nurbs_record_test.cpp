// The NURBS record dump, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"

using namespace zutest;

namespace {

// Checks the curve record dump by writing it to a temporary file and comparing the bytes with a
// hand-assembled expectation. Each expected record is a concatenation of 4-byte integers and
// 8-byte doubles, low byte first, in the order the dump writes them. The file is read back in
// binary mode, so a field that is missing, reordered or resized makes the comparison fail.
typedef std::vector<unsigned char> Bytes;

// Returns an empty vector when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::vector<unsigned char> readFile(const std::string& name) {
    Bytes bytes;
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return bytes;
    // An int, not a char, so that a 0xff byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

void add(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// The fields of the records below, spelled out.
const Bytes i0 = {0, 0, 0, 0}, i1 = {1, 0, 0, 0}, i2 = {2, 0, 0, 0}, i3 = {3, 0, 0, 0},
            i4 = {4, 0, 0, 0};
const Bytes d0 = {0, 0, 0, 0, 0, 0, 0, 0};
const Bytes dHalf = {0, 0, 0, 0, 0, 0, 0xe0, 0x3f};
const Bytes d1 = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
const Bytes d2 = {0, 0, 0, 0, 0, 0, 0x00, 0x40};
const Bytes d2h = {0, 0, 0, 0, 0, 0, 0x04, 0x40};
const Bytes d3 = {0, 0, 0, 0, 0, 0, 0x08, 0x40};
const Bytes d4 = {0, 0, 0, 0, 0, 0, 0x10, 0x40};
const Bytes d6 = {0, 0, 0, 0, 0, 0, 0x18, 0x40};

struct TempFile {
    TempFile(const char* leaf) : name(testing::TempDir() + leaf) {
        // record() appends, so a file left by an earlier run would put stale bytes before the
        // expected ones.
        std::remove(name.c_str());
        // Widens char by char, which keeps the path right only for ASCII names.
        path = std::wstring(name.begin(), name.end());
    }
    ~TempFile() { std::remove(name.c_str()); }
    std::string name;
    std::wstring path;
};

} // namespace

// A rational segment: weighted coordinates, each followed by its weight.
TEST(NurbsRecord, RationalRecord) {
    WyArray<double> w = doubles({2.0, 0.5});
    ZuImpNurbCurve3d c(1, knots({0, 0, 1, 1}), points3({ZuPoint3d(1, 2, 3), ZuPoint3d(4, 5, 6)}),
                       &w, 0);
    Bytes want;
    // Degree, periodic flag, knot count, knots, rational flag, point count, points. The second
    // point (4, 5, 6) with weight 0.5 is stored as 2, 2.5, 3, 0.5.
    for (const Bytes& f : {i1, i0, i4, d0, d0, d1, d1, i1, i2, d2, d4, d6, d2, d2, d2h, d3, dHalf})
        add(want, f);
    ASSERT_EQ(want.size(), 20u + 8 * 4 + 32 * 2);
    TempFile file("zu_nurbs_record_rational.bin");
    c.record(file.path.c_str());
    EXPECT_EQ(readFile(file.name), want);
    // Twice: two records, one after the other.
    c.record(file.path.c_str());
    Bytes twice = want;
    add(twice, want);
    EXPECT_EQ(readFile(file.name), twice);
}

// A periodic quadratic: the period follows the periodic flag; n points and n + 1 knots.
TEST(NurbsRecord, PeriodicRecord) {
    ZuImpNurbCurve3d c(2, knots({0, 1, 2, 3}),
                       points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0)}),
                       nullptr, 1);
    ASSERT_TRUE(c.isPeriodic());
    Bytes want;
    // The period 3 is the last knot minus the first; without weights a point takes 24 bytes, not
    // 32.
    for (const Bytes& f :
         {i2, i1, d3, i4, d0, d1, d2, d3, i0, i3, d0, d0, d0, d1, d0, d0, d0, d1, d0})
        add(want, f);
    ASSERT_EQ(want.size(), 20u + 8 + 8 * 4 + 24 * 3);
    TempFile file("zu_nurbs_record_periodic.bin");
    c.record(file.path.c_str());
    EXPECT_EQ(readFile(file.name), want);
}

// The null path has no assertion: the call just has to return.
TEST(NurbsRecord, NothingIsWrittenWithoutAFile) {
    ZuImpNurbCurve3d c;
    c.record(nullptr);
    const std::string folder = testing::TempDir() + "zu_no_such_folder/";
    const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"x.bin";
    c.record(path.c_str());
    EXPECT_TRUE(readFile(folder + "x.bin").empty());
}
