#ifndef ZU_ELLIPARC3D_H
#define ZU_ELLIPARC3D_H

#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCircArc3d;
class ZuLinearEnt3d;
class ZuPlanarEnt;
class ZuPlane;
class ZuTol;

// An elliptical arc in space (code Zu::kEllipArc3d) on the arc implementation: radius
// majorRadius along majorAxis, minorRadius along minorAxis, angles from the major axis towards
// the minor one.
class ZU_EXPORT ZuEllipArc3d : public ZuCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    ZuEllipArc3d();
    // The circle's arc as it is stored, offset included.
    explicit ZuEllipArc3d(const ZuCircArc3d& arc);
    ZuEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis, const ZuVector3d& minorAxis,
                 double majorRadius, double minorRadius);
    ZuEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis, const ZuVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

    // The points where the straight curve, or the plane within its bounds, crosses the arc:
    // count 0, 1 or 2.
    int intersectWith(const ZuLinearEnt3d& line, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                      const ZuTol& tol) const;
    int intersectWith(const ZuPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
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
    // Radii equal within tol.
    int isCircular(const ZuTol& tol) const;
    // Strictly inside the full ellipse, in its plane.
    int isInside(const ZuPoint3d& point, const ZuTol& tol) const;
    // plane becomes the unbounded plane of the arc: through the centre, along its axes.
    void getPlane(ZuPlane& plane) const;

    ZuPoint3d center() const;
    double majorRadius() const;
    double minorRadius() const;
    ZuVector3d majorAxis() const;
    ZuVector3d minorAxis() const;
    // The axes' cross product as stored.
    ZuVector3d normal() const;
    double startAng() const;
    double endAng() const;
    ZuPoint3d startPoint() const;
    ZuPoint3d endPoint() const;

    ZuEllipArc3d& setCenter(const ZuPoint3d& center);
    // A negative radius reverses its axis.
    ZuEllipArc3d& setMajorRadius(double radius);
    ZuEllipArc3d& setMinorRadius(double radius);
    ZuEllipArc3d& setAxes(const ZuVector3d& majorAxis, const ZuVector3d& minorAxis);
    ZuEllipArc3d& setAngles(double startAngle, double endAngle);
    ZuEllipArc3d& set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                      const ZuVector3d& minorAxis, double majorRadius, double minorRadius);
    ZuEllipArc3d& set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                      const ZuVector3d& minorAxis, double majorRadius, double minorRadius,
                      double startAngle, double endAngle);
    // The circle's geometry with its angles as given by the circle, the offset folded in.
    ZuEllipArc3d& set(const ZuCircArc3d& arc);
};

#endif
