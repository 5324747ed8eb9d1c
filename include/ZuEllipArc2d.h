#ifndef ZU_ELLIPARC2D_H
#define ZU_ELLIPARC2D_H

#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuCircArc2d;
class ZuLinearEnt2d;
class ZuTol;

// An elliptical arc of the XY plane (code Zu::kEllipArc2d) on the arc implementation at z = 0:
// radius majorRadius along majorAxis, minorRadius along minorAxis, angles from the major axis
// towards the minor one.
class ZU_EXPORT ZuEllipArc2d : public ZuCurve2d {
public:
    // The unit circle about the origin, counter-clockwise.
    ZuEllipArc2d();
    // The circle's arc as it is stored, offset included.
    explicit ZuEllipArc2d(const ZuCircArc2d& arc);
    ZuEllipArc2d(const ZuPoint2d& center, const ZuVector2d& majorAxis, const ZuVector2d& minorAxis,
                 double majorRadius, double minorRadius);
    ZuEllipArc2d(const ZuPoint2d& center, const ZuVector2d& majorAxis, const ZuVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

    // The points where the straight curve crosses the arc: count 0, 1 or 2.
    int intersectWith(const ZuLinearEnt2d& line, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                      const ZuTol& tol) const;
    // Radii equal within tol.
    int isCircular(const ZuTol& tol) const;
    // Strictly inside the full ellipse.
    int isInside(const ZuPoint2d& point, const ZuTol& tol) const;

    ZuPoint2d center() const;
    double majorRadius() const;
    double minorRadius() const;
    ZuVector2d majorAxis() const;
    ZuVector2d minorAxis() const;
    double startAng() const;
    double endAng() const;
    // The normal points along -Z.
    int isClockWise() const;
    ZuPoint2d startPoint() const;
    ZuPoint2d endPoint() const;

    ZuEllipArc2d& setCenter(const ZuPoint2d& center);
    // A negative radius reverses its axis.
    ZuEllipArc2d& setMajorRadius(double radius);
    ZuEllipArc2d& setMinorRadius(double radius);
    ZuEllipArc2d& setAxes(const ZuVector2d& majorAxis, const ZuVector2d& minorAxis);
    ZuEllipArc2d& setAngles(double startAngle, double endAngle);
    ZuEllipArc2d& set(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                      const ZuVector2d& minorAxis, double majorRadius, double minorRadius);
    ZuEllipArc2d& set(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                      const ZuVector2d& minorAxis, double majorRadius, double minorRadius,
                      double startAngle, double endAngle);
    // The circle's geometry with its angles as given by the circle, the offset folded in.
    ZuEllipArc2d& set(const ZuCircArc2d& arc);
};

#endif
