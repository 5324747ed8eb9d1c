#ifndef ZU_POINTONSURFACEDATA_H
#define ZU_POINTONSURFACEDATA_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuMatrix3d;

// What a surface has evaluated at one (u, v), each entry with its computed bit. Like the curve
// record it owns nothing and copies share its two pointers.
class ZU_EXPORT ZuPointOnSurfaceData : public ZuAllocated {
public:
    enum ComputedBit : std::uint16_t {
        kSurfDataUDeriv1 = 0x1, // the u derivative of order k is bit k - 1
        kSurfDataUDeriv2 = 0x2,
        kSurfDataVDeriv1 = 0x4, // the v derivative of order k is bit k + 1
        kSurfDataVDeriv2 = 0x8,
        kSurfDataMixedPartial = 0x10,
        kSurfDataPoint = 0x20,
        kSurfDataNormal = 0x40
    };

    ZuPointOnSurfaceData() noexcept
        : pendingMatrix(nullptr), evaluatorData(nullptr), computedMask(0) {}

    ZuPoint3d point() const { return pointValue; }
    void setPoint(const ZuPoint3d& p) {
        pointValue = p;
        markComputed(kSurfDataPoint);
    }
    // Orders 1 and 2 have storage; other orders read as the zero vector, are never computed,
    // and storing them changes nothing.
    ZuVector3d uDeriv(int k) const { return k == 1 || k == 2 ? uDerivValues[k - 1] : ZuVector3d(); }
    void setUDeriv(int k, const ZuVector3d& v) {
        if (k != 1 && k != 2)
            return;
        uDerivValues[k - 1] = v;
        markComputed(static_cast<std::uint16_t>(1u << (k - 1)));
    }
    ZuVector3d vDeriv(int k) const { return k == 1 || k == 2 ? vDerivValues[k - 1] : ZuVector3d(); }
    void setVDeriv(int k, const ZuVector3d& v) {
        if (k != 1 && k != 2)
            return;
        vDerivValues[k - 1] = v;
        markComputed(static_cast<std::uint16_t>(1u << (k + 1)));
    }
    ZuVector3d mixedPartial() const { return mixedPartialValue; }
    void setMixedPartial(const ZuVector3d& v) {
        mixedPartialValue = v;
        markComputed(kSurfDataMixedPartial);
    }
    ZuVector3d normal() const { return normalValue; }
    void setNormal(const ZuVector3d& v) {
        normalValue = v;
        markComputed(kSurfDataNormal);
    }

    int pointIsComputed() const { return (computedMask & kSurfDataPoint) != 0; }
    int uDerivIsComputed(int k) const {
        return (k == 1 || k == 2) && (computedMask & (1u << (k - 1))) != 0;
    }
    int vDerivIsComputed(int k) const {
        return (k == 1 || k == 2) && (computedMask & (1u << (k + 1))) != 0;
    }
    int mixedPartialIsComputed() const { return (computedMask & kSurfDataMixedPartial) != 0; }
    int normalIsComputed() const { return (computedMask & kSurfDataNormal) != 0; }

    ZuPoint2d parameter; // (u, v)
    ZuMatrix3d* pendingMatrix;
    ZuEvaluatorDataSurface* evaluatorData;
    ZuPoint3d pointValue;
    ZuVector3d uDerivValues[2]; // orders 1 and 2 in u
    ZuVector3d vDerivValues[2]; // orders 1 and 2 in v
    ZuVector3d mixedPartialValue;
    ZuVector3d normalValue;
    std::uint16_t computedMask;

    // Every entry invalid, in the record and in its evaluator data's flags, which stays.
    void clearComputed() {
        computedMask = 0;
        if (evaluatorData)
            evaluatorData->flags = 0;
    }

private:
    void markComputed(std::uint16_t bit) {
        computedMask = static_cast<std::uint16_t>(computedMask | bit);
        if (evaluatorData)
            evaluatorData->flags = static_cast<std::uint16_t>(evaluatorData->flags | bit);
    }
};

#endif
