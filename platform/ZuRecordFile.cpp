/*
 * Converts wide paths to UTF-8 and appends little-endian records to files. Each field goes through
 * put, which collects bytes in mBytes; the first field that finds no room sets mFailed, later
 * fields are then ignored, and appendTo refuses the record. The path is converted before the file
 * is opened, so one that has no UTF-8 form touches no file.
 */
#include "platform/ZuRecordFile.h"

#include <cstdio>
#include <cstring>

#include "foundation/ZuReserve.h"

namespace {

// Appends the UTF-8 bytes of one code point; false for a value that has none.
bool appendUtf8(unsigned long c, WyArray<char>& out) {
    char b[4];
    int n;
    if (c < 0x80) {
        b[0] = static_cast<char>(c);
        n = 1;
    } else if (c < 0x800) {
        // The lead byte carries the top bits and each following byte six more: U+00E9 becomes c3
        // a9.
        b[0] = static_cast<char>(0xc0 | (c >> 6));
        b[1] = static_cast<char>(0x80 | (c & 0x3f));
        n = 2;
    } else if (c < 0x10000) {
        if (c >= 0xd800 && c <= 0xdfff)
            return false;
        b[0] = static_cast<char>(0xe0 | (c >> 12));
        b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        b[2] = static_cast<char>(0x80 | (c & 0x3f));
        n = 3;
    } else if (c <= 0x10ffff) {
        b[0] = static_cast<char>(0xf0 | (c >> 18));
        b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        b[3] = static_cast<char>(0x80 | (c & 0x3f));
        n = 4;
    } else {
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (out.append(b[i]) < 0)
            return false;
    return true;
}

} // namespace

bool zuiWidePathToMultibyte(const wchar_t* path, WyArray<char>& out) {
    out.setLogicalLength(0);
    if (!path)
        return false;
    std::size_t length = 0;
    while (path[length] != L'\0')
        ++length;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned long c = static_cast<unsigned long>(path[i]);
        // A platform with 16-bit wide characters spells the code points above U+FFFF as pairs.
        if (sizeof(wchar_t) == 2 && c >= 0xd800 && c <= 0xdbff && i + 1 < length) {
            const unsigned long low = static_cast<unsigned long>(path[i + 1]);
            if (low >= 0xdc00 && low <= 0xdfff) {
                // The pair d83d de00 gives 0x10000 + 0xf400 + 0x200 = U+1F600. A half without its
                // partner stays as it is and is refused by appendUtf8.
                c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                ++i;
            }
        }
        if (!appendUtf8(c, out)) {
            out.setLogicalLength(0);
            return false;
        }
    }
    if (out.append('\0') < 0) {
        out.setLogicalLength(0);
        return false;
    }
    return true;
}

void ZuRecordFile::put(const unsigned char* b, int n) {
    if (mFailed)
        return;
    // Room for the whole field is asked for first, so a refusal leaves no partial field behind.
    if (!zuiReserve(mBytes, mBytes.length() + n)) {
        mFailed = true;
        return;
    }
    for (int i = 0; i < n; ++i)
        mBytes.append(b[i]);
}

void ZuRecordFile::putInt32(std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    unsigned char b[4];
    // Shifting the unsigned value gives the low byte first on any host: -2 is stored as fe ff ff
    // ff.
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xff);
    put(b, 4);
}

void ZuRecordFile::putDouble(double v) {
    std::uint64_t u;
    // Copies the bit pattern without converting the value: 1.0 is 0x3ff0000000000000 and is stored
    // as six zero bytes, then f0 and 3f.
    std::memcpy(&u, &v, sizeof u);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xff);
    put(b, 8);
}

bool ZuRecordFile::appendTo(const wchar_t* path) const {
    if (mFailed)
        return false;
    WyArray<char> name;
    if (!zuiWidePathToMultibyte(path, name))
        return false;
    std::FILE* f = std::fopen(name.asArrayPtr(), "ab");
    if (!f)
        return false;
    const std::size_t n = static_cast<std::size_t>(mBytes.length());
    // An empty record still creates a missing file, because fopen in append mode has already done
    // so.
    if (n > 0)
        std::fwrite(mBytes.asArrayPtr(), 1, n, f);
    std::fclose(f);
    return true;
}
