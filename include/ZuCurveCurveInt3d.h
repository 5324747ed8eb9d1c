#ifndef ZU_CURVECURVEINT3D_H
#define ZU_CURVECURVEINT3D_H

#include "Zu.h"
#include "ZuEntity3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuInterval;
class ZuPointOnCurve3d;

// The intersection of two 3D curves, each over a range, in the plane normal to a vector (a zero
// vector lets the curves' plane decide) and under a tolerance. It is computed when first asked
// and again after either curve changes; the curves are not owned and must outlive the object
// or be set anew. Indices outside the result read as nothing: the outputs keep what they held.
class ZU_EXPORT ZuCurveCurveInt3d : public ZuEntity3d {
public:
    // ZuLine3d::kXAxis and ZuLine3d::kYAxis: one point, the origin.
    ZuCurveCurveInt3d();
    ZuCurveCurveInt3d(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                      const ZuVector3d& planeNormal, const ZuTol& tol);
    ZuCurveCurveInt3d(const ZuCurve3d& curve1, const ZuCurve3d& curve2, const ZuInterval& range1,
                      const ZuInterval& range2, const ZuVector3d& planeNormal, const ZuTol& tol);

    ZuCurveCurveInt3d& set(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                           const ZuVector3d& planeNormal, const ZuTol& tol);
    ZuCurveCurveInt3d& set(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                           const ZuInterval& range1, const ZuInterval& range2,
                           const ZuVector3d& planeNormal, const ZuTol& tol);

    // The curves' public objects; null once a curve has gone, and for a library constant that
    // has none of its own.
    ZuEntity3d* curve1() const;
    ZuEntity3d* curve2() const;
    void getIntRanges(ZuInterval& range1, ZuInterval& range2) const;
    ZuVector3d planeNormal() const;
    ZuTol tolerance() const;

    int numIntPoints() const;
    ZuPoint3d intPoint(int i) const;
    void getIntParams(int i, double& param1, double& param2) const;
    // point on curve 1 (2) at intersection i.
    void getPointOnCurve1(int i, ZuPointOnCurve3d& point) const;
    void getPointOnCurve2(int i, ZuPointOnCurve3d& point) const;
    void getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const;
    int isTangential(int i) const;
    int isTransversal(int i) const;
    double intPointTol(int i) const;
    int overlapCount() const;
    // Whether the curves run the same way along the first overlap; 1 without one.
    int overlapDirection() const;
    void getOverlapRanges(int j, ZuInterval& range1, ZuInterval& range2) const;
    ZuCurveCurveInt3d& changeCurveOrder();
    ZuCurveCurveInt3d& orderWrt1();
    ZuCurveCurveInt3d& orderWrt2();
};

#endif
