// The platform's wide-path conversion and the binary record writer.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ZuRecordFile.h"

namespace {

// Drops the last element, the terminator a converted path carries; an empty array, as a refused
// conversion leaves, gives an empty string.
std::string narrow(const WyArray<char>& a) {
    return a.length() > 0 ? std::string(a.asArrayPtr(), a.length() - 1) : std::string();
}

std::vector<unsigned char> readFile(const std::string& name) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return bytes;
    // An int, so that a 0xff byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

// Copies each char to one wchar_t without decoding, so it suits ASCII text only; the accented
// letter of the file name below is therefore written separately in wide form.
std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

} // namespace

TEST(RecordFile, WidePathsBecomeUtf8) {
    struct Row {
        std::wstring wide;
        bool ok;
        std::string bytes;
    };
    // The accepted characters take one to four bytes: U+00E9 splits into 0xc0|0x03 and 0x80|0x29,
    // giving c3 a9. A lone surrogate and a value past 0x10ffff have no UTF-8 form.
    const std::vector<Row> rows = {
        {L"/tmp/plain.bin", true, "/tmp/plain.bin"},
        {L"caf\u00e9", true, "caf\xc3\xa9"},
        {L"\u03a9\u20ac", true, "\xce\xa9\xe2\x82\xac"},
        {std::wstring(1, static_cast<wchar_t>(0x1f600)), true, "\xf0\x9f\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xd800)), false, ""},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), false, ""},
        {L"", true, ""},
    };
    for (const Row& r : rows) {
        WyArray<char> out;
        EXPECT_EQ(zuiWidePathToMultibyte(r.wide.c_str(), out), r.ok);
        EXPECT_EQ(narrow(out), r.bytes);
        if (!r.ok) {
            EXPECT_EQ(out.length(), 0);
        }
    }
    WyArray<char> out;
    EXPECT_FALSE(zuiWidePathToMultibyte(nullptr, out));
}

TEST(RecordFile, FieldsAreLittleEndian) {
    ZuRecordFile r;
    r.putInt32(1);
    r.putInt32(-2);
    r.putDouble(1.0);
    r.putDouble(-0.5);
    // -2 is 0xfffffffe, stored from fe upwards; 1.0 is 0x3ff0000000000000, so its f0 3f come last.
    // Without padding the record takes 4+4+8+8 = 24 bytes.
    const std::vector<unsigned char> want = {0x01, 0x00, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xff,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0xbf};
    ASSERT_TRUE(r.complete());
    ASSERT_EQ(r.size(), static_cast<int>(want.size()));
    EXPECT_EQ(std::vector<unsigned char>(r.bytes(), r.bytes() + r.size()), want);
}

TEST(RecordFile, AppendsToTheFile) {
    const std::string name = testing::TempDir() + "zu_record_file_\xc3\xa9.bin";
    // A file left by an earlier run would put its bytes ahead of the ones expected below.
    std::remove(name.c_str());
    ZuRecordFile r;
    r.putInt32(7);
    const std::wstring path = widen(testing::TempDir()) + L"zu_record_file_\u00e9.bin";
    EXPECT_TRUE(r.appendTo(path.c_str()));
    EXPECT_TRUE(r.appendTo(path.c_str()));
    // Found under its UTF-8 name although written through the wide one; the second append repeats
    // the whole record.
    EXPECT_EQ(readFile(name), (std::vector<unsigned char>{7, 0, 0, 0, 7, 0, 0, 0}));
    std::remove(name.c_str());
    const std::wstring missing = widen(testing::TempDir()) + L"no/such/folder/zu.bin";
    EXPECT_FALSE(r.appendTo(missing.c_str()));
    EXPECT_FALSE(r.appendTo(nullptr));
}
