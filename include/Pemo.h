#ifndef ZU_PEMO_H
#define ZU_PEMO_H

#include <cstdint>

// The host family's status codes, as every filing operation returns them. The underlying type is
// 32 bits wide so that any status a host filer answers passes through unchanged; the library
// itself produces only the values named here.
namespace Pemo {

enum ErrorStatus : std::int32_t {
    kOk = 0,
    // An entity type code that has no field writer or reader.
    kUnknownEntityType = 1,
    // A field of an elliptical arc requested from an object of another kind.
    kInvalidEntity = 3,
    // The extension library, or the entry a class needs, is missing.
    kExtensionMissing = 53,
    // A null filer, or a stream whose lengths or counts no writer produces (negative, a logical
    // length above the physical one, a buffer the format cannot describe). Outside the range of
    // the host's own statuses.
    kInvalidInput = 20001,
    // A block the operation needed could not be allocated.
    kOutOfMemory = 20002
};

} // namespace Pemo

#endif
