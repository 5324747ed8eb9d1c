#ifndef ZU_IMPELLIPARC3D_H
#define ZU_IMPELLIPARC3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuEllipEvalData;
class ZuImpBoundBlock3d;
class ZuImpPlanarEnt;
class ZuImpInterval;
class ZuImpLinearEnt3d;
class ZuImpPointOnCurve3d;
class ZuMatrix3d;
class ZuPointOnCurve3dData;
class ZuTol;

// The implementation behind all circular and elliptical arcs, partial or whole. It stores the
// centre O, axes U and V, radii R along U and r along V, the parameter range [s, e] and an offset
// off: K(t) = O + cos(t + off) R U + sin(t + off) r V, so a point's angle is its parameter plus
// off. The circular public classes share this record under codes of their own; the 2D classes
// use it at z = 0 with negated codes.
//
// Always e >= s; a range longer than a turn is allowed and repeats points. Setters make the axes
// unit but never perpendicular, and an affine transformation may leave them neither: evaluation
// works from the axes as stored, so it is exact for any affine matrix.
class ZU_EXPORT ZuImpEllipArc3d : public ZuImpCurve3d {
public:
    // Radius 1 about the origin, U = X, V = Y, over [0, 2 pi] with offset 0.
    ZuImpEllipArc3d() noexcept;
    // The source's code and geometry; no links, no public object.
    ZuImpEllipArc3d(const ZuImpEllipArc3d& src) noexcept;
    ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& normal, double radius);
    ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                    const ZuVector3d& minorAxis, double majorRadius, double minorRadius);
    ZuImpEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                    const ZuVector3d& minorAxis, double majorRadius, double minorRadius,
                    double startAngle, double endAngle);
    // The arc of the three-point set, the fillet and the circle of the three-curve set below.
    ZuImpEllipArc3d(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3);
    ZuImpEllipArc3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2, double radius,
                    double& param1, double& param2, int& success);
    ZuImpEllipArc3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                    const ZuImpCurve3d& curve3, double& param1, double& param2, double& param3,
                    int& success);
    ~ZuImpEllipArc3d() override;
    // The code and the geometry, then the modified event.
    ZuImpEllipArc3d& operator=(const ZuImpEllipArc3d& src);

    // Zu::kEllipArc3d, or the served code for the public view; then the curve levels. A
    // circular arc is no elliptical kind when asked as presented.
    int isKindOf(Zu::EntityId id, int flag) const override;
    // Zu::kEllipArc3d for flag 0, else the magnitude of the stored code.
    Zu::EntityId type(int flag) const override;
    // A new arc; null when it cannot be allocated.
    ZuImpObject* copy() const override;

    // The centre through the whole matrix, the axes through its linear part, both axes divided
    // by the length of the image of U and the radii multiplied by it.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    // Both radii multiplied by the factor as given (a negative factor leaves negative radii).
    ZuImpEntity3d& scaleBy(double factor, const ZuPoint3d& center) override;

    // start and end are the points at s and e.
    void getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const override;
    // [e - 2 pi, e] when first is non-zero, else [s, s + 2 pi] when second is, else [s, e];
    // both bound bits set, tolerance untouched.
    void getInterval(ZuImpInterval& interval, int first, int second) const override;
    // The natural range [0, 2 pi], offset untouched; the interval event.
    ZuImpCurve3d& setInterval() override;
    // Takes the interval's bounds as parameters, through setAngles(lower + off, upper + off,
    // notify), whether or not the interval marks them as bounded.
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    // The range between the angles of two points (a full turn from point1 when they coincide),
    // angles near 0, 2 pi and pi snapped to them.
    ZuImpCurve3d& setInterval(const ZuPoint3d& point1, const ZuPoint3d& point2, int notify,
                              const ZuTol& tol);
    // The same arc run from its end to its start: U reversed, the offset moved, s and e kept.
    ZuImpCurve3d& reverseParam() override;

    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    ZuPoint3d evalPoint(double t) const override;

    // The parameter of the point's angle about the centre, brought to the range; 0 for a point
    // on the normal through the centre.
    double paramOf(const ZuPoint3d& p, const ZuTol& tol) const override;
    // An arc is never a line; the line is left as it is.
    int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const override;
    // Always 1, with the arc's plane (getPlane).
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    int isPlanar(const ZuTol& tol) const;
    // A circle's parameter at a signed distance from the datum, brought to the range (the
    // datum itself for radius 0); other arcs integrate.
    double paramAtLength(double datum, double length, int positiveDirection,
                         double tol) const override;
    // Strictly inside the full ellipse, in its plane: not within tol of the ellipse, whatever
    // the range.
    int isInside(const ZuPoint3d& p, const ZuTol& tol) const;
    using ZuImpCurve3d::boundBlock;
    // The block of the arc over range (its bounds taken whatever its bits): the box of the
    // ends and of the extremes the arc passes, or (oriented) the rectangle in its plane along
    // the chord up to the farthest point, the rectangle round the full ellipse for a closed
    // range or one of a turn or more. Swelled by 1e-8. The arc takes the range for the call
    // and hears the interval event twice; the dimension plays no part.
    ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& range,
                                 int oriented) const override;
    // The points where the plane (within its envelope) cuts the arc (within its range): count
    // 0, 1 or 2, with tangent set where the plane touches the ellipse within tol, counted
    // once. An arc in or parallel to the plane has no cut.
    int intersectWithPlane(const ZuImpPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                           int& tangent, const ZuTol& tol) const;
    // The points of the arc on the straight curve, through the cut of a plane that holds the
    // line; tangent as for the plane. In the XY plane the points count within at least 1e-9.
    int intersectWithLine(const ZuImpLinearEnt3d& line, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                          int& tangent, const ZuTol& tol) const;
    // The points where two circular arcs meet: through the plane that holds the circles'
    // common points (equal spheres' difference) for different centres, the ends of their
    // shared stretches and their end contacts for one circle, or the two points on the line
    // where the planes of equal concentric circles cross. tangent where the circles touch.
    // At most two points come back; concentric circles of different radii have none.
    int intersectWithArc(const ZuImpEllipArc3d& other, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                         int& tangent, const ZuTol& tol) const;
    // The points where the arc and the straight curve meet as seen along dir: arcPoint1 and
    // arcPoint2 on the arc, linePoint1 and linePoint2 on the line behind or before them. A line
    // that runs along dir (or is a point) meets the arc where the arc crosses its line of
    // sight. 0 for a zero dir, or where the plane swept by the line along dir is parallel to
    // the arc's plane.
    int projIntersectWith(const ZuImpLinearEnt3d& line, const ZuVector3d& dir, int& count,
                          ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2, ZuPoint3d& linePoint1,
                          ZuPoint3d& linePoint2, const ZuTol& tol) const;
    // The plane the arc lies in, unbounded: O as its origin, U and V as its axes.
    void getPlane(ZuImpPlanarEnt& plane) const;
    // The image along dir on the plane, a new entity for the caller: an arc (kind 17, or 11
    // for a circle of an arc with a public object) whose point at t is the image of this arc's
    // point at t; a segment when the arc is seen edge-on; a point or the image of the
    // segment for a degenerate arc. Null when dir runs along the plane or a block is refused.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // onThis, bound to this arc, at the parameter whose image along dir on the plane is the
    // point of onProjection. onThis is left as it was when the image has no angle to offer.
    using ZuImpCurve3d::reverseProject;
    void reverseProject(const ZuImpPointOnCurve3d& onProjection, const ZuImpPlanarEnt& plane,
                        const ZuVector3d& dir, ZuImpPointOnCurve3d& onThis,
                        const ZuTol& tol) const override;

    // The area cut off by the chord of the arc from `from` to `to`: (d - sin d) R r / 2 with
    // d = to - from, negative when d is. 0, value untouched, when |d| exceeds 2 pi or is NaN.
    int area(double from, double to, double& value, const ZuTol& tol) const override;
    // Straight curves and circles in closed form, into result (reset first): configurations
    // about planeNormal, Zu::kXTouchLeft or Zu::kXTouchRight where the curves touch; arcs of
    // one circle by the stretches they share. Every other curve, an elliptical arc included, is
    // asked in turn, and the abstract curve's search runs when it hands the question back.
    int intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                      ZuCurveIntData& result, const ZuTol& tol) const override;
    // Two ranges of one arc never cross: result is reset and the answer is 0.
    int intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
                      const ZuVector3d& planeNormal, ZuCurveIntData& result,
                      const ZuTol& tol) const override;
    // Where the offset of an elliptical arc by offsetDistance along planeNormal x tangent
    // crosses itself, in closed form: pairs of points mirrored across an axis of the ellipse
    // whose offsets meet on that axis, kept where both lie on the arc. A circle's offset, and
    // an offset away from the centre, never crosses itself. Whether result holds a point.
    int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal, double offsetDistance,
                      const ZuTol& tol) const override;
    // An arc never crosses itself.
    int isSelfIntersecting(const ZuTol& tol) const override;
    // Whether other is an arc of the same full ellipse: equal centres, and equal radius and
    // parallel normals for a circle, or the same scaled axes (either sense) for an ellipse;
    // sameDirection when the normals agree.
    int unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                         const ZuTol& tol) const override;

    // The extension library's handle of this arc, a new one at each call, which the caller
    // gives back; null while the library or its entry is missing.
    void* getExternalEntity() const override;

    // Closest points, in the arc's plane: the component of p along the normal plays no part.
    //
    // The nearest point of the arc to p and its parameter: the radial foot of a circle, or the
    // foot of the nearest normal of the ellipse (its normal equation solved by a bracketed
    // Newton iteration), else the second normal foot of a point inside the evolute, else the
    // nearer end (the start on a tie). tol's equalPoint tells a circle and points on an axis;
    // an unusable one tells nothing of the kind. Nothing is allocated. A point that is not a
    // number gives no number; an infinite coordinate stands for a point far out that way.
    using ZuImpCurve3d::closestPointTo;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const override;
    // onThis bound to this arc at that point.
    using ZuImpCurve3d::getClosestPointTo;
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                           const ZuTol& tol) const override;
    // The nearest pair of this arc and another curve, onThis bound to this arc and onOther to
    // the other. Straight curves, told by their implementation kind (2D ones included), take
    // the closed form below, and arcs (circular and 2D ones included) getClosestPointToArc;
    // any other curve answers through its own search with the roles exchanged.
    void getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                           ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const override;
    // The nearest pair of this arc and a line, ray or segment. Along the arc's plane (the
    // direction within tol of it): where the line seen along the normal crosses the ellipse,
    // or else the point where the ellipse runs parallel to it; across the plane: the least
    // distance to the carrier on each ninth of the range. Then the arc's ends, and the line's
    // bounded ends, whichever pair lies strictly nearest. A zero direction counts as its base
    // point. Nothing fits at all: the arc's start and the line's parameter 0.
    void getClosestPointToLine(const ZuImpLinearEnt3d& line, ZuImpPointOnCurve3d& onThis,
                               ZuImpPointOnCurve3d& onLine, const ZuTol& tol) const;
    // The nearest pair of this arc and another: coplanar circles in closed form (a common point
    // of both, else the nearest points on the line of centres, else an end of one and its
    // nearest point on the other, the last also for concentric circles); any other pair of
    // arcs takes the abstract curve's pair search.
    void getClosestPointToArc(const ZuImpEllipArc3d& other, ZuImpPointOnCurve3d& onThis,
                              ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const;
    // A circle's radial foot of p on the arc, the one nearer to onThis's point when both lie on
    // it: 1 with onThis bound there. 0, onThis as it was, for p off the circle's plane, at its
    // centre, or with both feet off the arc. Other arcs take the abstract curve's search.
    int getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                       const ZuTol& tol) const override;

    // The abstract curve's pure operations, and the queries the arc answers better itself.

    // Same public kind, centres, start and end points equal within tol; then equal normals for
    // a circular arc, equal (or both opposite) scaled axes for an elliptical one.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // isOn(p, tol) is the abstract curve's, which asks the form with a parameter below.
    using ZuImpCurve3d::isOn;
    // On the arc's plane within tol, on the ellipse at its angle, and within the range by whole
    // turns or at an end point; param receives the angle's parameter.
    int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    // Within the range by whole turns, or at an end point within tol.
    int isOn(double param, const ZuTol& tol) const override;
    // More than three quarters of a turn with coinciding end points.
    int isClosed(const ZuTol& tol) const override;
    // period := 2 pi; the unbounded ellipse (flag non-zero) is periodic, an arc when closed.
    int isPeriodic(double& period, int flag) const override;
    // The offset at distance along planeNormal x tangent, a new entity for the caller. A circle
    // gives the concentric copy of radius R - distance (distance negated where planeNormal
    // opposes the normal), linked to this arc as its offset base; past the centre the copy's
    // axes turn round and, with both lists given, the whole range is the one stretch that runs
    // against this arc (the lists are emptied first either way). The centre as a position
    // where the radius runs out within ten times tol's point tolerance. Other arcs take the
    // abstract curve's offset. Null for an unusable tolerance, a circle at a distance that is
    // no finite number, or a refused block or link. The extension type plays no part.
    ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
                               WyArray<double>* reversalStarts, WyArray<double>* reversalEnds,
                               Zu::OffsetCrvExtType extType, const ZuTol& tol) const override;
    // A point kind when both radii vanish or a short arc closes on itself, a segment kind when
    // one radius vanishes.
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    // As the kind test, with a new position at the start point or a new segment over the
    // extent the arc reaches; the entity is the caller's. A degenerate arc whose entity cannot
    // be allocated answers 1 with a null result.
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    // Two copies, ending and starting at the parameter; both null when the parameter lies in
    // the gap outside the arc, at an end point, or a copy cannot be allocated.
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // A circular public class, or radii equal within tol.
    int isCircular(const ZuTol& tol) const;
    // A circle's length in closed form, forwards from `from` to `to` round at most one turn (a
    // whole turn when their points coincide more than half a turn apart); tol is not used.
    // Otherwise the quadrature of the speed that the abstract curve integrates, the same to the
    // last bit, with the speed taken straight from the arc's scaled axes.
    double length(double from, double to, double tol) const override;
    // Whether the circle's offset by distance along normal x tangent shrinks onto its centre:
    // R U equal to -distance (n x V) within ten times tol's point tolerance, n the normal made
    // unit. Only meaningful for a circular arc.
    bool offsetCollapses(double distance, const ZuVector3d& normal, const ZuTol& tol) const;
    using ZuImpCurve3d::getSamplePoints;
    // Samples of [from, to] at one angular step, with their tangents and second derivatives
    // when asked: the step whose chords stand at most approxEps off a circle of the major
    // radius (R / 2 for a height below 0 or above 2 R), never coarser than pi / 16; 64 steps
    // for a height of 0, at most 1500. Bounds that are no finite numbers, a height that is no
    // number, or arrays that cannot grow give none. onThis plays no part.
    void getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d& onThis,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params,
                         WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const override;
    // Always 1: the parameter of the arc's point farthest along dir, the start when dir runs
    // along the normal, the farther end when that point lies outside the range.
    int getFarthestPoint(const ZuVector3d& dir, double& param) override;

    // Setters return the arc and send the modified event, except setAngles (the interval event,
    // with notify) and setParamOffset (none). An axis longer than ZuContext::gTol.equalVector() is
    // made unit. setRadii and the set forms with axes store a negative radius as its magnitude
    // and reverse that axis; the circle form set(center, normal, radius) keeps the magnitude
    // alone. Every set form resets the offset to 0 and, unless it is given angles, the range
    // to [0, 2 pi].
    ZuImpEllipArc3d& set(const ZuPoint3d& center, const ZuVector3d& normal, double radius);
    ZuImpEllipArc3d& set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                         const ZuVector3d& minorAxis, double majorRadius, double minorRadius);
    ZuImpEllipArc3d& set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                         const ZuVector3d& minorAxis, double majorRadius, double minorRadius,
                         double startAngle, double endAngle);
    ZuImpEllipArc3d& setCenter(const ZuPoint3d& center);
    ZuImpEllipArc3d& setRadii(double majorRadius, double minorRadius);
    // No perpendicularity test.
    ZuImpEllipArc3d& setAxes(const ZuVector3d& majorAxis, const ZuVector3d& minorAxis);
    // Angles relative to the present offset; the interval event only with notify.
    ZuImpEllipArc3d& setAngles(double startAngle, double endAngle, int notify = 1);
    // The parameters shift so that the angles and the points stay; no event.
    ZuImpEllipArc3d& setParamOffset(double offset);

    // Constructions from geometric conditions. Each rewrites the whole record with offset 0
    // when it succeeds and keeps the stored code; each returns the arc.
    //
    // The circular arc from point1 through point2 to point3, normalised to start in [0, 2 pi]
    // (a half turn is snapped to pi exactly). Collinear or coinciding points give the flat arc
    // along the chord: radii |point3 - point1| / 2 and 0 about the chord's midpoint, run from
    // point3 (parameter 0) to point1 (pi). Always the modified event.
    ZuImpEllipArc3d& set(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3);
    // The fillet of radius |radius| between two coplanar curves: the circle tangent to both
    // nearest the points at param1 and param2 (where the curves offset towards each other
    // meet), and its arc from the tangent point on curve1 to the one on curve2 on the side
    // facing the meeting point of the two tangents there. success 1 with the tangent points'
    // parameters in param1 and param2; 0 with the arc unchanged for curves in no common plane,
    // parallel tangents or offsets that do not meet, and 0 with the arc built (and the modified
    // event) when it comes out degenerate or closed.
    ZuImpEllipArc3d& set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2, double radius,
                         double& param1, double& param2, int& success);
    // The full circle tangent to three curves of 2D objects, found by moving a point along each
    // curve from param1, param2 and param3 to the foot of a centre equally far from the three
    // tangent lines (at most 66 steps); three straight curves take the closed-form circles
    // instead, the one nearest the points at the given parameters. success 1 with the
    // parameters of the tangent points in param1 to param3 and the modified event; 0 with the
    // arc unchanged for a curve of a 3D object or no convergence (the parameters then hold the
    // last ones tried), and for tangent lines with one normal on the way, which leave the
    // centre undetermined (the parameters then hold their values on entry).
    ZuImpEllipArc3d& set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                         const ZuImpCurve3d& curve3, double& param1, double& param2, double& param3,
                         int& success);
    // For a circular arc: line becomes the unbounded line through p at right angles to the
    // radius towards p (the tangent where p lies on the circle), kept a 2D line when it is one,
    // with the modified event; 1. 0, line unchanged, for p on the axis or off the arc's plane
    // within tol, or a zero radius.
    int tangent(const ZuPoint3d& p, ZuImpLinearEnt3d& line, const ZuTol& tol) const;
    // The points where the tangents from p (projected into the arc's plane) touch the ellipse,
    // p's projection itself when it lies on the ellipse: those within the arc go to onCurve1
    // and then onCurve2, each at its parameter in the range; both are bound to this arc in any
    // case. The number stored: 0 for p projecting inside the ellipse.
    int tangent(const ZuPoint3d& p, ZuImpPointOnCurve3d& onCurve1, ZuImpPointOnCurve3d& onCurve2,
                const ZuTol& tol) const;

    const ZuPoint3d& center() const { return mCenter; }
    const ZuVector3d& majorAxis() const { return mMajorAxis; }
    const ZuVector3d& minorAxis() const { return mMinorAxis; }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double paramOffset() const { return mParamOffset; }
    // U x V as computed, not normalised.
    ZuVector3d normal() const { return mMajorAxis.crossProduct(mMinorAxis); }
    double startAngle() const { return mStartParam + mParamOffset; }
    double endAngle() const { return mEndParam + mParamOffset; }
    ZuPoint3d startPoint() const { return evalPoint(mStartParam); }
    ZuPoint3d endPoint() const { return evalPoint(mEndParam); }

protected:
    // Whether the point's angle lies in the range, or else whether the point is an end point
    // within tol. It judges by angle, not by distance from the ellipse.
    int isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const override;

private:
    friend struct ZuEllipArcTestAccess; // the tests' view of the private steps

    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

    // The cut of the plane with two more points: a near touch within tol gives the touching
    // point (twice, in the first pair) and the two crossings it stands for in extra1 and
    // extra2, which the line tests when the touching point fails them.
    int intersectWithPlane(const ZuImpPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                           int& extraCount, ZuPoint3d& extra1, ZuPoint3d& extra2, int& tangent,
                           const ZuTol& tol) const;
    // onThis bound to this arc at the parameter whose point m maps onto q: 1 when it does,
    // 0 when it does not or when the image of the arc has no angle to find (its axes collapse
    // or stand parallel), onThis then untouched.
    int reverseMap(const ZuPoint3d& q, const ZuMatrix3d& m, ZuImpPointOnCurve3d& onThis,
                   const ZuTol& tol) const;
    // The angle x reduced to [-0.1, 2 pi - 0.1) for cosine and sine.
    static double adjustParam(double x);
    // atan2(y / r, x / R) - off for the point's coordinates x, y along U and V. With a radius
    // zero within tol the other coordinate alone gives it (one of two mirror images, the one on
    // the range whose point is p when there is one); with both zero, s.
    double angleParam(const ZuPoint3d& p, const ZuTol& tol) const;
    // A parameter brought to the range by whole turns; one in the gap outside the arc goes to
    // the nearer end's side, below s on a tie.
    void normalizeParam(double& t) const;
    // s into [0, 2 pi], e after it within a turn (a closed arc keeps its full turn).
    void normalizeAngles();

    // The geometry without an event.
    void assign(const ZuPoint3d& center, const ZuVector3d& majorAxis, const ZuVector3d& minorAxis,
                double majorRadius, double minorRadius);
    // This arc as the matrix (when given) transforms it, with its axes multiplied by its radii:
    // what evaluation works from.
    void prepareScaled(ZuImpEllipArc3d& out, const ZuMatrix3d* m) const;
    // The steps of evaluate after the evaluator data is there.
    void fillRecord(ZuEllipEvalData& cache, int order, ZuPointOnCurve3dData& data) const;
    // The first evaluation of a record: its evaluator data made, then filled.
    void evaluateFirst(int order, ZuPointOnCurve3dData& data) const;

    // The three-curve set for three straight curves of 2D objects: the full circle in the XY
    // plane chosen among the closed-form tangent circles, the parameters set to the feet of its
    // centre.
    ZuImpEllipArc3d& set(const ZuImpLinearEnt3d& line1, const ZuImpLinearEnt3d& line2,
                         const ZuImpLinearEnt3d& line3, double& param1, double& param2,
                         double& param3, int& success);
    // The full circle of centre c and radius r in the XY plane, without an event.
    void assignCircleXY(const ZuPoint3d& c, double r);
    // The flat arc along the chord from p1 to p3 about the normal n, without an event.
    void assignFlat(const ZuPoint3d& p1, const ZuPoint3d& p3, const ZuVector3d& n);

    ZuPoint3d mCenter;
    ZuVector3d mMajorAxis;
    ZuVector3d mMinorAxis;
    double mMinorRadius;
    double mMajorRadius;
    double mStartParam;
    double mEndParam;
    double mParamOffset;
};

// The sine and cosine of the first root of a (cos^2 t - sin^2 t) + b sin t cos t = 0.
ZU_EXPORT void solveTrigEquation(double a, double b, double tol, double& sinOut, double& cosOut);

#endif
