#ifndef ZU_COMPOSITECURVE3D_H
#define ZU_COMPOSITECURVE3D_H

#include "WyArray.h"
#include "ZuCurve3d.h"
#include "ZuExport.h"

// A 3D composite curve (Zu::kCompositeCurve3d): curves run end to end under one parameter, the
// length so far at every joint. Curve lists are arrays of ZuCurve3d pointers.
class ZU_EXPORT ZuCompositeCurve3d : public ZuCurve3d {
public:
    // Owns a single member: a segment of length 1 starting at the origin and running along +x.
    ZuCompositeCurve3d();
    // The curves' implementations as members (composites, polylines and other curves that come
    // apart give their pieces, which the composite owns); the curves stay the caller's and must
    // live as long as the composite uses them.
    explicit ZuCompositeCurve3d(const WyArray<void*>& curves);
    // As above; a curve whose flag is non-zero is handed over: its implementation goes with the
    // composite, and takes the wrapper with it. Such a wrapper must have come from new, and the
    // caller no longer uses or deletes it.
    ZuCompositeCurve3d(const WyArray<void*>& curves, const WyArray<int>& isOwnerOfCurves);

    // The members as public curves: a member without a wrapper gets one that it owns.
    void getCurveList(WyArray<void*>& curves) const;
    ZuCompositeCurve3d& setCurveList(const WyArray<void*>& curves);
    ZuCompositeCurve3d& setCurveList(const WyArray<void*>& curves,
                                     const WyArray<int>& isOwnerOfCurves);

    // The member parameter of param, with the member's index in segment.
    double globalToLocalParam(double param, int& segment) const;
    // The composite's parameter of param on member segment.
    double localToGlobalParam(double param, int segment) const;
};

// The area of the composite in its own plane: half the integral of n . ((K - Q) x K') over its
// interval, member by member, about the midpoint Q of its chord and the normal n of the plane it
// reports (so a closed one that runs counter-clockwise about n has a positive area). False, area
// untouched, for a null or empty composite, one that is not planar, or a member whose integral
// cannot be had.
ZU_EXPORT bool zuGetCompositeCrvArea(ZuCompositeCurve3d* curve, double& area);

#endif
