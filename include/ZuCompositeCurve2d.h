#ifndef ZU_COMPOSITECURVE2D_H
#define ZU_COMPOSITECURVE2D_H

#include "WyArray.h"
#include "ZuCurve2d.h"
#include "ZuExport.h"

// A 2D composite curve on the 3D composite implementation with z = 0 (stored code
// -Zu::kCompositeCurve2d). Curve lists are arrays of ZuCurve2d pointers; the rules of the
// curves handed over are those of ZuCompositeCurve3d.
class ZU_EXPORT ZuCompositeCurve2d : public ZuCurve2d {
public:
    // Owns a single member: a segment of length 1 starting at the origin and running along +x.
    ZuCompositeCurve2d();
    explicit ZuCompositeCurve2d(const WyArray<void*>& curves);
    ZuCompositeCurve2d(const WyArray<void*>& curves, const WyArray<int>& isOwnerOfCurves);

    void getCurveList(WyArray<void*>& curves) const;
    ZuCompositeCurve2d& setCurveList(const WyArray<void*>& curves);
    ZuCompositeCurve2d& setCurveList(const WyArray<void*>& curves,
                                     const WyArray<int>& isOwnerOfCurves);

    double globalToLocalParam(double param, int& segment) const;
    double localToGlobalParam(double param, int segment) const;
};

#endif
