#ifndef ZU_KERNEL_COMPCRVEVALDATA_H
#define ZU_KERNEL_COMPCRVEVALDATA_H

#include "WyArray.h"
#include "ZuEvaluatorDataCurve.h"

class ZuImpPointOnCurve3d;

// The evaluator data of a composite curve: one point on a curve per segment, made the first
// time that segment is evaluated and owned here, so that each segment keeps its own evaluation
// cache from one parameter to the next.
class ZuCompCrvEvalData : public ZuEvaluatorDataCurve {
public:
    ZuCompCrvEvalData() noexcept
        : segmentPoints(0, 8), currentSegmentPoint(nullptr), parameterScale(1.0) {}
    // Deletes the segment points it holds.
    ~ZuCompCrvEvalData() override;

    // One slot per segment, null until that segment is first evaluated.
    WyArray<ZuImpPointOnCurve3d*> segmentPoints;
    // The slot entry of the segment evaluated last; the slot owns it, this pointer does not.
    ZuImpPointOnCurve3d* currentSegmentPoint;
    // The current segment's parameter length divided by the length of its share of the
    // composite's range: the factor its derivatives take in the composite's parameter.
    double parameterScale;

private:
    ZuCompCrvEvalData(const ZuCompCrvEvalData&) = delete;
    ZuCompCrvEvalData& operator=(const ZuCompCrvEvalData&) = delete;
};

#endif
