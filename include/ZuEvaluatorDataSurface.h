#ifndef ZU_EVALUATORDATASURFACE_H
#define ZU_EVALUATORDATASURFACE_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuExport.h"

// The root of the evaluation caches that surface kinds keep in a point-on-surface record; its
// flags mirror the record's computed mask.
class ZU_EXPORT ZuEvaluatorDataSurface : public ZuAllocated {
public:
    ZuEvaluatorDataSurface() noexcept : flags(0) {}
    virtual ~ZuEvaluatorDataSurface();

    std::uint16_t flags;
};

#endif
