#ifndef ZU_TOLA_H
#define ZU_TOLA_H

#include "ZuTol.h"

// The relative variant of ZuTol: the only way for a caller to reach the relative flag.
class ZU_EXPORT ZuTolA : public ZuTol {
public:
    constexpr ZuTolA() noexcept : ZuTol(1) {}

    int isRelativeTol() const { return mRelative != 0 ? 1 : 0; }
    void setToRelativeTol() { mRelative = 1; }
    void setToAbsoluteTol() { mRelative = 0; }

    ZuTolA& operator=(const ZuTol& src) {
        ZuTol::operator=(src);
        return *this;
    }
};

#endif
