#ifndef ZU_POINTONCURVE3DDATA_H
#define ZU_POINTONCURVE3DDATA_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuEvaluatorDataCurve.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuMatrix3d;

// The values a curve has computed at one parameter, each with its computed bit, so that nothing
// is computed twice for one parameter. The record owns nothing: its pending matrix and
// evaluator data belong to whoever holds the record, and a copy shares both pointers.
class ZU_EXPORT ZuPointOnCurve3dData : public ZuAllocated {
public:
    enum ComputedBit : std::uint16_t {
        kCurveDataPoint = 0x1,
        kCurveDataDeriv1 = 0x2, // bit k is the derivative of order k
        kCurveDataDeriv2 = 0x4,
        kCurveDataDeriv3 = 0x8
    };

    ZuPointOnCurve3dData() noexcept
        : parameter(0.0), pendingMatrix(nullptr), evaluatorData(nullptr), computedMask(0) {}

    ZuPoint3d point() const { return pointValue; }
    void setPoint(const ZuPoint3d& p) {
        pointValue = p;
        markComputed(kCurveDataPoint);
    }
    // Orders 1 to 3 have storage; other orders read as the zero vector, are never computed,
    // and storing them changes nothing.
    ZuVector3d deriv(int k) const { return k >= 1 && k <= 3 ? derivValues[k] : ZuVector3d(); }
    void setDeriv(int k, const ZuVector3d& v) {
        if (k < 1 || k > 3)
            return;
        derivValues[k] = v;
        markComputed(static_cast<std::uint16_t>(1u << k));
    }
    int pointIsComputed() const { return (computedMask & kCurveDataPoint) != 0; }
    int derivIsComputed(int k) const { return k >= 1 && k <= 3 && (computedMask & (1u << k)) != 0; }

    double parameter;
    ZuMatrix3d* pendingMatrix;           // null when there is none
    ZuEvaluatorDataCurve* evaluatorData; // the curve kind's cache, null until first evaluated
    ZuPoint3d pointValue;
    ZuVector3d derivValues[4]; // the derivative of order k at index k; index 0 unused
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
