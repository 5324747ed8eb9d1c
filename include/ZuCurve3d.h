#ifndef ZU_CURVE3D_H
#define ZU_CURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuEntity3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuBoundBlock3d;
class ZuImpEntity3d;
class ZuInterval;
class ZuLine3d;
class ZuPlanarEnt;
class ZuPlane;
class ZuPointOnCurve3d;
class ZuTol;

// The root of the 3D public curve classes, the host's way to every query of a curve of any
// kind: a wrapper over a ZuImpCurve3d. Each member forwards to the implementation's operation
// of the same name; the few that do more say so. Entities handed out are new public objects
// that the caller deletes, unless a member says otherwise.
class ZU_EXPORT ZuCurve3d : public ZuEntity3d {
public:
    // The interval; with the points at its bounded ends (what the implementation writes into
    // start and end stays there, also for an open side).
    void getInterval(ZuInterval& interval) const;
    void getInterval(ZuInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const;
    // Whether the interval has a lower (upper) bound; the caller's point is handed on and keeps
    // whatever the implementation puts there, whatever the answer.
    int hasStartPoint(ZuPoint3d& start) const;
    int hasEndPoint(ZuPoint3d& end) const;
    ZuCurve3d& reverseParam();
    // The curve's natural interval.
    ZuCurve3d& setInterval();
    // 1 with the interval set; 0, nothing changed, when its bounded sides are not the curve's:
    // no bounds are added to a line or taken from a segment.
    int setInterval(const ZuInterval& interval);

    double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;
    double distanceTo(const ZuCurve3d& other, const ZuTol& tol) const;
    // The nearest point of the curve to p. A curve that has degenerated (under
    // ZuContext::gTol) answers as what it became: a point gives its point at the upper bound
    // (else the lower, else parameter 0), a segment the foot of p on the segment from the
    // curve's start to its end.
    ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;
    // This curve's point of the nearest pair with the other curve; pntOnOther gets the other's.
    ZuPoint3d closestPointTo(const ZuCurve3d& other, ZuPoint3d& pntOnOther, const ZuTol& tol) const;
    void getClosestPointTo(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv, const ZuTol& tol) const;
    void getClosestPointTo(const ZuCurve3d& other, ZuPointOnCurve3d& pntOnThisCrv,
                           ZuPointOnCurve3d& pntOnOtherCrv, const ZuTol& tol) const;
    // The nearest point to p as seen along projectDirection.
    ZuPoint3d projClosestPointTo(const ZuPoint3d& p, const ZuVector3d& projectDirection,
                                 const ZuTol& tol) const;
    // This curve's point of the nearest pair with the other curve as seen along
    // projectDirection; pntOnOtherCrv gets the other's.
    ZuPoint3d projClosestPointTo(const ZuCurve3d& other, const ZuVector3d& projectDirection,
                                 ZuPoint3d& pntOnOtherCrv, const ZuTol& tol) const;
    void getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& projectDirection,
                               ZuPointOnCurve3d& pntOnCrv, const ZuTol& tol) const;
    void getProjClosestPointTo(const ZuCurve3d& other, const ZuVector3d& projectDirection,
                               ZuPointOnCurve3d& pntOnThisCrv, ZuPointOnCurve3d& pntOnOtherCrv,
                               const ZuTol& tol) const;
    int getNormalPoint(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv, const ZuTol& tol) const;

    using ZuEntity3d::isOn;
    int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const;
    double paramOf(const ZuPoint3d& p, const ZuTol& tol) const;
    int isClosed(const ZuTol& tol) const;
    int isPeriodic(double& period) const;
    int isLinear(ZuLine3d& line, const ZuTol& tol) const;
    int isPlanar(ZuPlane& plane, const ZuTol& tol) const;
    int isCoplanarWith(const ZuCurve3d& other, ZuPlane& plane, const ZuTol& tol) const;
    double length(double fromParam, double toParam, double tol) const;
    double paramAtLength(double datumParam, double length, int posParamDir, double tol) const;
    int area(double startParam, double endParam, double& value, const ZuTol& tol) const;
    int isDegenerate(Zu::EntityId& degenerateType, const ZuTol& tol) const;
    // When degenerate, entity is a new public object of what the curve became (else null).
    int isDegenerate(ZuEntity3d*& entity, const ZuTol& tol) const;

    // Local refinements from the parameters the points hold, within the ranges (the curves'
    // intervals where null).
    void getLocalClosestPoints(const ZuPoint3d& p, ZuPointOnCurve3d& pntOnCrv,
                               const ZuInterval* range, const ZuTol& tol) const;
    void getLocalClosestPoints(const ZuCurve3d& other, ZuPointOnCurve3d& pntOnThisCrv,
                               ZuPointOnCurve3d& pntOnOtherCrv, const ZuInterval* range1,
                               const ZuInterval* range2, const ZuTol& tol) const;

    ZuPoint3d evalPoint(double param) const;
    ZuPoint3d evalPoint(double param, int numDeriv, WyArray<ZuVector3d>& derivArray) const;
    // The samples within approxEps of the curve between the parameters, from the cache the
    // curve keeps (rebuilt first when flag is set).
    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         WyArray<ZuPoint3d>& pointArray, WyArray<double>& paramArray,
                         bool flag) const;
    void getSamplePoints(int numSample, WyArray<ZuPoint3d>& pointArray) const;
    void getSamplePoints(int numSample, WyArray<ZuPoint3d>& pointArray,
                         WyArray<double>& paramArray) const;

    // The two pieces as new public curves; a piece the curve does not give is null.
    void getSplitCurves(double param, ZuCurve3d*& piece1, ZuCurve3d*& piece2) const;
    // The pieces (ZuCurve3d pointers) over the range (the interval where null). A piece whose
    // isNew is non-zero is a new public curve for the caller; any other is an existing curve's
    // own public object (a composite's member, say), which that curve keeps.
    int explode(WyArray<void*>& curveArray, WyArray<int>& isNew, const ZuInterval* range) const;
    // The projection onto the plane along projDir, or along the plane's normal; null when the
    // curve kind has none.
    ZuEntity3d* project(const ZuPlanarEnt& projPlane, const ZuVector3d& projDir,
                        const ZuTol& tol) const;
    ZuEntity3d* orthoProject(const ZuPlanarEnt& projPlane, const ZuTol& tol) const;

    // Blocks of the whole curve or of a range of it: one that may follow the curve's own
    // directions, or (ortho) the axis-aligned box.
    ZuBoundBlock3d boundBlock() const;
    ZuBoundBlock3d boundBlock(const ZuInterval& range) const;
    ZuBoundBlock3d orthoBoundBlock() const;
    ZuBoundBlock3d orthoBoundBlock(const ZuInterval& range) const;

protected:
    ZuCurve3d() noexcept {}
    ZuCurve3d(ZuImpEntity3d& imp, int n) noexcept : ZuEntity3d(imp, n) {}
    explicit ZuCurve3d(ZuImpEntity3d* imp) noexcept : ZuEntity3d(imp) {}
};

#endif
