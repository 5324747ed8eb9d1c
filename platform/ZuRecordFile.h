#ifndef ZU_PLATFORM_ZURECORDFILE_H
#define ZU_PLATFORM_ZURECORDFILE_H

// Binary records appended to files named by wide-character paths: the one place where the
// library writes a file.

#include <cstdint>

#include "WyArray.h"

// The path in the platform's multibyte form, UTF-8, with a terminating zero. False, with out
// emptied, for a null path or a character that has no UTF-8 form (a lone surrogate, a value
// past U+10FFFF).
bool zuiWidePathToMultibyte(const wchar_t* path, WyArray<char>& out);

// A record built field by field in little-endian order (never as a struct, which would carry
// padding and the host's byte order), then appended to a file in one write, so that records
// from several writers stay whole.
class ZuRecordFile {
public:
    ZuRecordFile() : mBytes(), mFailed(false) {}

    void putInt32(std::int32_t v);
    // The IEEE 754 bit pattern of v.
    void putDouble(double v);

    // False when a field could not be held.
    bool complete() const { return !mFailed; }
    int size() const { return mBytes.length(); }
    const unsigned char* bytes() const { return mBytes.asArrayPtr(); }

    // Opens the file at path for binary appending, writes the record and closes the file.
    // False, with nothing written, when the record is incomplete or the file cannot be
    // opened; an error of the write itself is not reported.
    bool appendTo(const wchar_t* path) const;

private:
    void put(const unsigned char* b, int n);

    WyArray<unsigned char> mBytes;
    bool mFailed;
};

#endif
