#ifndef ZU_CURVECURVEINT2D_H
#define ZU_CURVECURVEINT2D_H

#include "Zu.h"
#include "ZuEntity2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"

class ZuCurve2d;
class ZuInterval;
class ZuPointOnCurve2d;

// The intersection of two 2D curves, each over a range, under a tolerance; it runs on the 3D
// implementation with the curves at z = 0 and the normal +Z. It is computed when first asked and
// again after either curve changes; the curves are not owned. Indices outside the result read as
// nothing.
class ZU_EXPORT ZuCurveCurveInt2d : public ZuEntity2d {
public:
    // ZuLine2d::kXAxis and ZuLine2d::kYAxis: one point, the origin.
    ZuCurveCurveInt2d();
    ZuCurveCurveInt2d(const ZuCurve2d& curve1, const ZuCurve2d& curve2, const ZuTol& tol);
    ZuCurveCurveInt2d(const ZuCurve2d& curve1, const ZuCurve2d& curve2, const ZuInterval& range1,
                      const ZuInterval& range2, const ZuTol& tol);

    ZuCurveCurveInt2d& set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, const ZuTol& tol);
    ZuCurveCurveInt2d& set(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                           const ZuInterval& range1, const ZuInterval& range2, const ZuTol& tol);

    // The curves' public objects; null once a curve has gone, and for a library constant that
    // has none of its own.
    ZuEntity2d* curve1() const;
    ZuEntity2d* curve2() const;
    void getIntRanges(ZuInterval& range1, ZuInterval& range2) const;
    ZuTol tolerance() const;

    int numIntPoints() const;
    ZuPoint2d intPoint(int i) const;
    void getIntParams(int i, double& param1, double& param2) const;
    void getPointOnCurve1(int i, ZuPointOnCurve2d& point) const;
    void getPointOnCurve2(int i, ZuPointOnCurve2d& point) const;
    void getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const;
    int isTangential(int i) const;
    int isTransversal(int i) const;
    double intPointTol(int i) const;
    int overlapCount() const;
    // Whether the curves run the same way along the first overlap; 1 without one.
    int overlapDirection() const;
    void getOverlapRanges(int j, ZuInterval& range1, ZuInterval& range2) const;
    ZuCurveCurveInt2d& changeCurveOrder();
    ZuCurveCurveInt2d& orderWrt1();
    ZuCurveCurveInt2d& orderWrt2();
};

#endif
