#include "kernel/ZuCompCrvEvalData.h"

#include "ZuImpPointOnCurve3d.h"

ZuCompCrvEvalData::~ZuCompCrvEvalData() {
    const int n = segmentPoints.logicalLength();
    for (int i = 0; i < n; ++i) {
        ZuImpPointOnCurve3d* p = segmentPoints[i];
        segmentPoints[i] = nullptr;
        delete p;
    }
    currentSegmentPoint = nullptr;
    // The buffer goes back with the array, before the base destructor runs.
}
