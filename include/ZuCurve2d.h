#ifndef ZU_CURVE2D_H
#define ZU_CURVE2D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuEntity2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuBoundBlock2d;
class ZuImpEntity3d;
class ZuInterval;
class ZuLine2d;
class ZuPointOnCurve2d;
class ZuTol;

// The root of the 2D public curve classes: a wrapper over an implementation derived from
// ZuImpCurve3d, which runs with z = 0 and the negated 2D code. Each member lifts its points and
// vectors to z = 0, asks the implementation as ZuCurve3d does and hands back the (x, y) of the
// answers; entities handed out are new 2D public objects that the caller deletes, unless a
// member says otherwise.
class ZU_EXPORT ZuCurve2d : public ZuEntity2d {
public:
    void getInterval(ZuInterval& interval) const;
    // start receives the start point only when the interval is bounded below, end the end
    // point only when it is bounded above.
    void getInterval(ZuInterval& interval, ZuPoint2d& start, ZuPoint2d& end) const;
    // Non-zero when the interval is bounded below (above), and only then the point is written.
    int hasStartPoint(ZuPoint2d& start) const;
    int hasEndPoint(ZuPoint2d& end) const;
    ZuCurve2d& reverseParam();
    ZuCurve2d& setInterval();
    // 1 with the interval set; 0, nothing changed, when its bounded sides are not the curve's.
    int setInterval(const ZuInterval& interval);

    double distanceTo(const ZuPoint2d& p, const ZuTol& tol) const;
    double distanceTo(const ZuCurve2d& other, const ZuTol& tol) const;
    // As ZuCurve3d::closestPointTo for a point, degenerate curves included.
    ZuPoint2d closestPointTo(const ZuPoint2d& p, const ZuTol& tol) const;
    ZuPoint2d closestPointTo(const ZuCurve2d& other, ZuPoint2d& pntOnOther, const ZuTol& tol) const;
    void getClosestPointTo(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv, const ZuTol& tol) const;
    void getClosestPointTo(const ZuCurve2d& other, ZuPointOnCurve2d& pntOnThisCrv,
                           ZuPointOnCurve2d& pntOnOtherCrv, const ZuTol& tol) const;
    int getNormalPoint(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv, const ZuTol& tol) const;

    using ZuEntity2d::isOn;
    int isOn(const ZuPoint2d& p, double& param, const ZuTol& tol) const;
    double paramOf(const ZuPoint2d& p, const ZuTol& tol) const;
    int isClosed(const ZuTol& tol) const;
    int isPeriodic(double& period) const;
    int isLinear(ZuLine2d& line, const ZuTol& tol) const;
    double length(double fromParam, double toParam, double tol) const;
    double paramAtLength(double datumParam, double length, int posParamDir, double tol) const;
    int area(double startParam, double endParam, double& value, const ZuTol& tol) const;
    int isDegenerate(Zu::EntityId& degenerateType, const ZuTol& tol) const;
    int isDegenerate(ZuEntity2d*& entity, const ZuTol& tol) const;

    void getLocalClosestPoints(const ZuPoint2d& p, ZuPointOnCurve2d& pntOnCrv,
                               const ZuInterval* range, const ZuTol& tol) const;
    void getLocalClosestPoints(const ZuCurve2d& other, ZuPointOnCurve2d& pntOnThisCrv,
                               ZuPointOnCurve2d& pntOnOtherCrv, const ZuInterval* range1,
                               const ZuInterval* range2, const ZuTol& tol) const;

    ZuPoint2d evalPoint(double param) const;
    ZuPoint2d evalPoint(double param, int numDeriv, WyArray<ZuVector2d>& derivArray) const;
    // From the cache the curve keeps, as it is.
    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         WyArray<ZuPoint2d>& pointArray, WyArray<double>& paramArray) const;
    void getSamplePoints(int numSample, WyArray<ZuPoint2d>& pointArray) const;

    void getSplitCurves(double param, ZuCurve2d*& piece1, ZuCurve2d*& piece2) const;
    // The pieces (ZuCurve2d pointers); as ZuCurve3d::explode.
    int explode(WyArray<void*>& curveArray, WyArray<int>& isNew, const ZuInterval* range) const;

    ZuBoundBlock2d boundBlock() const;
    ZuBoundBlock2d boundBlock(const ZuInterval& range) const;
    ZuBoundBlock2d orthoBoundBlock() const;
    ZuBoundBlock2d orthoBoundBlock(const ZuInterval& range) const;

protected:
    ZuCurve2d() noexcept {}
    ZuCurve2d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity2d(imp, n) {}
    explicit ZuCurve2d(ZuImpEntity3d* imp) noexcept : ZuEntity2d(imp) {}
};

#endif
