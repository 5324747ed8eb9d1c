#ifndef ZU_EVALUATORDATACURVE_H
#define ZU_EVALUATORDATACURVE_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuExport.h"

// The root of the evaluation caches that curve kinds keep in a point-on-curve record between
// calls. Its flags mirror the record's computed mask: a bit set in the record is set here too,
// and the holder clears both together.
class ZU_EXPORT ZuEvaluatorDataCurve : public ZuAllocated {
public:
    ZuEvaluatorDataCurve() noexcept : flags(0) {}
    virtual ~ZuEvaluatorDataCurve();

    std::uint16_t flags;
};

#endif
