#ifndef ZU_LIBVERSION_H
#define ZU_LIBVERSION_H

#include <cstdint>

#include "ZuExport.h"

// A four-part version compared field by field. Six reserved bytes, always zero, follow the
// version bytes; comparisons look at the version bytes only.
class ZU_EXPORT ZuLibVersion {
public:
    constexpr ZuLibVersion() noexcept
        : mMajor(2), mMinor(0), mCorrective(0), mSchema(0), mReserved{} {}
    constexpr ZuLibVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t corrective,
                           std::uint8_t schema) noexcept
        : mMajor(major), mMinor(minor), mCorrective(corrective), mSchema(schema), mReserved{} {}
    constexpr ZuLibVersion(const ZuLibVersion&) noexcept = default;
    ZuLibVersion& operator=(const ZuLibVersion&) noexcept = default;

    std::uint8_t majorVersion() const { return mMajor; }
    std::uint8_t minorVersion() const { return mMinor; }
    std::uint8_t correctiveVersion() const { return mCorrective; }
    std::uint8_t schemaVersion() const { return mSchema; }

    ZuLibVersion& setMajorVersion(std::uint8_t v) {
        mMajor = v;
        return *this;
    }
    ZuLibVersion& setMinorVersion(std::uint8_t v) {
        mMinor = v;
        return *this;
    }
    ZuLibVersion& setCorrectiveVersion(std::uint8_t v) {
        mCorrective = v;
        return *this;
    }
    ZuLibVersion& setSchemaVersion(std::uint8_t v) {
        mSchema = v;
        return *this;
    }

    int operator==(const ZuLibVersion& b) const {
        return mMajor == b.mMajor && mMinor == b.mMinor && mCorrective == b.mCorrective &&
               mSchema == b.mSchema;
    }
    int operator!=(const ZuLibVersion& b) const { return operator==(b) ? 0 : 1; }
    int operator<(const ZuLibVersion& b) const {
        if (mMajor != b.mMajor)
            return mMajor < b.mMajor;
        if (mMinor != b.mMinor)
            return mMinor < b.mMinor;
        if (mCorrective != b.mCorrective)
            return mCorrective < b.mCorrective;
        return mSchema < b.mSchema;
    }
    int operator<=(const ZuLibVersion& b) const { return operator==(b) || operator<(b); }
    int operator>(const ZuLibVersion& b) const { return operator<=(b) ? 0 : 1; }
    int operator>=(const ZuLibVersion& b) const { return operator<(b) ? 0 : 1; }

    static const ZuLibVersion kReleaseVom;
    static const ZuLibVersion kReleaseBir;
    static const ZuLibVersion kRelease0_95;

private:
    enum { kReservedBytes = 6 };
    std::uint8_t mMajor;
    std::uint8_t mMinor;
    std::uint8_t mCorrective;
    std::uint8_t mSchema;
    std::uint8_t mReserved[kReservedBytes];
};

#endif
