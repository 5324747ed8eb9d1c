#include "filing/ZuFileArrayFields.h"

namespace {
// The largest block a stream may ask for: what one allocation could hold on the 32-bit platform
// the format comes from.
const std::uint64_t kMaxFiledBytes = 0x7FFFFFFF;
} // namespace

bool ZuFiledLengths::fitElementsOf(std::size_t elementSize) const {
    if (logical < 0 || physical < logical)
        return false;
    if (static_cast<std::uint64_t>(physical) * elementSize > kMaxFiledBytes)
        return false;
    if (grow > 0 && static_cast<std::uint64_t>(grow) * elementSize > kMaxFiledBytes)
        return false;
    return true;
}

Pemo::ErrorStatus zuiWriteLengths(ZuFiler* filer, int logical, int physical, int grow,
                                  const ZuLibVersion& version) {
    Pemo::ErrorStatus es = ZuFilePrimitives::writeLong(filer, logical, version);
    if (es == Pemo::kOk)
        es = ZuFilePrimitives::writeLong(filer, physical, version);
    if (es == Pemo::kOk)
        es = ZuFilePrimitives::writeLong(filer, grow, version);
    return es;
}

Pemo::ErrorStatus zuiReadLengths(ZuFiler* filer, ZuFiledLengths& lengths,
                                 const ZuLibVersion& version) {
    lengths.logical = lengths.physical = lengths.grow = 0;
    Pemo::ErrorStatus es = ZuFilePrimitives::readLong(filer, &lengths.logical, version);
    if (es == Pemo::kOk)
        es = ZuFilePrimitives::readLong(filer, &lengths.physical, version);
    if (es == Pemo::kOk)
        es = ZuFilePrimitives::readLong(filer, &lengths.grow, version);
    return es;
}
