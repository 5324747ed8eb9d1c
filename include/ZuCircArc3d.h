#ifndef ZU_CIRCARC3D_H
#define ZU_CIRCARC3D_H

#include "Zu.h"
#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuLine3d;
class ZuLinearEnt3d;
class ZuPlanarEnt;
class ZuPlane;
class ZuTol;

// A circular arc in space (code Zu::kCircArc3d) on the arc implementation. It runs
// counter-clockwise about its normal from the reference vector. The reference vector is not
// made perpendicular to the normal: the arc lies in the plane of the reference vector and of
// normal x refVec.
class ZU_EXPORT ZuCircArc3d : public ZuCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    ZuCircArc3d();
    ZuCircArc3d(const ZuPoint3d& center, const ZuVector3d& normal, double radius);
    ZuCircArc3d(const ZuPoint3d& center, const ZuVector3d& normal, const ZuVector3d& refVec,
                double radius, double startAngle, double endAngle);
    // From point1 through point2 to point3 (collinear points give the flat arc of the chord).
    ZuCircArc3d(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3);

    // The points where the straight curve, or the plane within its bounds, crosses the arc:
    // count 0, 1 or 2.
    int intersectWith(const ZuLinearEnt3d& line, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                      const ZuTol& tol) const;
    int intersectWith(const ZuPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                      const ZuTol& tol) const;
    // The points where the two arcs meet: count 0, 1 (where the circles touch) or 2. Arcs of
    // one circle give the ends of the stretches they share; equal circles about one centre in
    // two planes meet where the planes cross; concentric circles of different radii nowhere.
    int intersectWith(const ZuCircArc3d& arc, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                      const ZuTol& tol) const;
    // The points of the arc and of the straight curve whose images along projDir coincide:
    // arcPointI on the arc, linePointI on the line, count 0, 1 or 2. A line along projDir
    // meets the arc where the arc crosses it; a zero projDir, or a plane swept by the line
    // along projDir parallel to the arc's, gives 0.
    int projIntersectWith(const ZuLinearEnt3d& line, const ZuVector3d& projDir, int& count,
                          ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2, ZuPoint3d& linePoint1,
                          ZuPoint3d& linePoint2, const ZuTol& tol) const;
    // The point of the arc nearest the plane; pointOnPlane receives the plane's.
    ZuPoint3d closestPointToPlane(const ZuPlanarEnt& plane, ZuPoint3d& pointOnPlane,
                                  const ZuTol& tol) const;
    // line becomes the line through point, in the arc's plane, perpendicular to the radius
    // that points at it: 1; 0, the line unchanged, when the point lies on the axis or outside
    // the plane. The reporting form refuses, with err and the line unchanged, a point too far
    // out (Zu::kPointTooFar), inside the circle by more than tol.equalPoint()
    // (Zu::kPointInsideCircle) or on the arc under ZuContext::gTol (Zu::kPointOnArc), in this
    // order.
    int tangent(const ZuPoint3d& point, ZuLine3d& line, const ZuTol& tol) const;
    int tangent(const ZuPoint3d& point, ZuLine3d& line, const ZuTol& tol,
                Zu::ErrorCondition& err) const;
    // Strictly inside the full circle, in its plane.
    int isInside(const ZuPoint3d& point, const ZuTol& tol) const;
    // plane becomes the unbounded plane of the arc: through the centre, along its axes.
    void getPlane(ZuPlane& plane) const;

    ZuPoint3d center() const;
    double radius() const;
    // The axes' cross product as stored.
    ZuVector3d normal() const;
    // The direction of angle 0.
    ZuVector3d refVec() const;
    double startAng() const;
    double endAng() const;
    ZuPoint3d startPoint() const;
    ZuPoint3d endPoint() const;

    ZuCircArc3d& setCenter(const ZuPoint3d& center);
    // A negative radius turns the arc half a turn about its centre.
    ZuCircArc3d& setRadius(double radius);
    ZuCircArc3d& setAngles(double startAngle, double endAngle);
    // Angle 0 along refVec, travel about normal.
    ZuCircArc3d& setAxes(const ZuVector3d& normal, const ZuVector3d& refVec);
    ZuCircArc3d& set(const ZuPoint3d& center, const ZuVector3d& normal, double radius);
    ZuCircArc3d& set(const ZuPoint3d& center, const ZuVector3d& normal, const ZuVector3d& refVec,
                     double radius, double startAngle, double endAngle);
    ZuCircArc3d& set(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3);
    // As the three-point set, refusing with the arc unchanged a coordinate that is no finite
    // number (Zu::kPointTooFar), coinciding points (Zu::kPoints1And2Equal,
    // Zu::kPoints1And3Equal, Zu::kPoints2And3Equal) and collinear ones (Zu::kPointsCollinear).
    ZuCircArc3d& set(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3,
                     Zu::ErrorCondition& err);
    // The fillet of the radius between two coplanar curves, and the circle tangent to three
    // curves of 2D objects; the parameters are start values in and the tangent points' out.
    ZuCircArc3d& set(const ZuCurve3d& curve1, const ZuCurve3d& curve2, double radius,
                     double& param1, double& param2, int& success);
    ZuCircArc3d& set(const ZuCurve3d& curve1, const ZuCurve3d& curve2, const ZuCurve3d& curve3,
                     double& param1, double& param2, double& param3, int& success);
};

#endif
