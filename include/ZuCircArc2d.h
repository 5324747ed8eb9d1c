#ifndef ZU_CIRCARC2D_H
#define ZU_CIRCARC2D_H

#include "Zu.h"
#include "ZuCurve2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuLine2d;
class ZuLinearEnt2d;
class ZuTol;

// A circular arc of the XY plane (code Zu::kCircArc2d) on the arc implementation at z = 0. It
// runs counter-clockwise, or clockwise when its normal points along -Z; its angles are measured
// from the reference vector in the direction of travel.
class ZU_EXPORT ZuCircArc2d : public ZuCurve2d {
public:
    // The unit circle about the origin, counter-clockwise.
    ZuCircArc2d();
    ZuCircArc2d(const ZuPoint2d& center, double radius);
    ZuCircArc2d(const ZuPoint2d& center, double radius, double startAngle, double endAngle,
                const ZuVector2d& refVec, int isClockWise);
    // From point1 through point2 to point3 (collinear points give the flat arc of the chord).
    ZuCircArc2d(const ZuPoint2d& point1, const ZuPoint2d& point2, const ZuPoint2d& point3);
    // From startPoint to endPoint through the point at a height over the chord's midpoint: the
    // value times half the chord, or the value itself when isHeight is non-zero. A positive
    // height lies right of the chord (a counter-clockwise arc), a negative one left of it.
    ZuCircArc2d(const ZuPoint2d& startPoint, const ZuPoint2d& endPoint, double value, int isHeight);

    // The points where the straight curve crosses the arc: count 0, 1 or 2.
    int intersectWith(const ZuLinearEnt2d& line, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                      const ZuTol& tol) const;
    // The points where the two arcs meet: count 0, 1 (where the circles touch) or 2. Arcs of
    // one circle give the ends of the stretches they share; concentric circles of different
    // radii meet nowhere.
    int intersectWith(const ZuCircArc2d& arc, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                      const ZuTol& tol) const;
    // line becomes the line through point at right angles to the radius towards it: 1, or 0
    // with the line unchanged for the centre. The reporting form refuses, with err and the line
    // unchanged, a point too far out (Zu::kPointTooFar), inside the circle by more than
    // tol.equalPoint() (Zu::kPointInsideCircle) or on the arc under ZuContext::gTol
    // (Zu::kPointOnArc), in this order.
    int tangent(const ZuPoint2d& point, ZuLine2d& line, const ZuTol& tol) const;
    int tangent(const ZuPoint2d& point, ZuLine2d& line, const ZuTol& tol,
                Zu::ErrorCondition& err) const;
    // Strictly inside the full circle.
    int isInside(const ZuPoint2d& point, const ZuTol& tol) const;

    ZuPoint2d center() const;
    double radius() const;
    double startAng() const;
    double endAng() const;
    // The normal points along -Z.
    int isClockWise() const;
    // The direction of angle 0.
    ZuVector2d refVec() const;
    ZuPoint2d startPoint() const;
    ZuPoint2d endPoint() const;

    ZuCircArc2d& setCenter(const ZuPoint2d& center);
    // A negative radius turns the arc half a turn about its centre.
    ZuCircArc2d& setRadius(double radius);
    ZuCircArc2d& setAngles(double startAngle, double endAngle);
    // The rest of the circle: from the same start point to the same end point the other way
    // round.
    ZuCircArc2d& setToComplement();
    // Angle 0 along refVec; the radius, the angles and the sense of travel stay.
    ZuCircArc2d& setRefVec(const ZuVector2d& refVec);
    ZuCircArc2d& set(const ZuPoint2d& center, double radius);
    ZuCircArc2d& set(const ZuPoint2d& center, double radius, double startAngle, double endAngle,
                     const ZuVector2d& refVec, int isClockWise);
    ZuCircArc2d& set(const ZuPoint2d& point1, const ZuPoint2d& point2, const ZuPoint2d& point3);
    // As the three-point set, refusing with the arc unchanged a coordinate that is no finite
    // number (Zu::kPointTooFar), coinciding points (Zu::kPoints1And2Equal,
    // Zu::kPoints1And3Equal, Zu::kPoints2And3Equal) and collinear ones (Zu::kPointsCollinear).
    ZuCircArc2d& set(const ZuPoint2d& point1, const ZuPoint2d& point2, const ZuPoint2d& point3,
                     Zu::ErrorCondition& err);
    ZuCircArc2d& set(const ZuPoint2d& startPoint, const ZuPoint2d& endPoint, double value,
                     int isHeight);
    // The fillet of the radius between two curves, and the circle tangent to three curves; the
    // parameters are start values in and the tangent points' out.
    ZuCircArc2d& set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, double radius,
                     double& param1, double& param2, int& success);
    ZuCircArc2d& set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, const ZuCurve2d& curve3,
                     double& param1, double& param2, double& param3, int& success);
};

#endif
