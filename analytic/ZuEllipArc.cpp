// The public arcs, circular and elliptical, in 2D and 3D. Their members forward to
// ZuImpEllipArc3d; a few carry logic of their own: the three-point set and the tangent that
// report why they refuse, the 2D arc from a bulge, and the 2D circle's complement and reference
// vector.

#include <cmath>

#include "ZuCircArc2d.h"
#include "ZuCircArc3d.h"
#include "ZuContext.h"
#include "ZuEllipArc2d.h"
#include "ZuEllipArc3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinearEnt2d.h"
#include "ZuLinearEnt3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Arc = ZuWrapperImp<ZuImpEllipArc3d>;
using Line = ZuWrapperImp<ZuImpLinearEnt3d>;
using Planar = ZuWrapperImp<ZuImpPlanarEnt>;
using Curve = ZuWrapperImp<ZuImpCurve3d>;

// Beyond this magnitude a coordinate is too far out for a tangent.
const double kFarCoordinate = 1e66;

// The sign of the normal's z carries the sense of a 2D arc: setCircle2d chooses one of these two,
// and isClockWise reads the answer back from normal().z.
const ZuVector3d kUp(0, 0, 1), kDown(0, 0, -1);

// The code of the public class in the implementation a constructor made.
template <class W> void serve3d(W& w, Zu::EntityId code) {
    // The implementation receives the wrapper's address along with the code, so this has to run in
    // the constructor body, once the base class has been given the implementation.
    Arc::apply(w, [&](ZuImpEllipArc3d& a) { a.setEntity3d(&w, code); });
}
// The 2D twin of serve3d. ZuImpEllipArc3d stands behind the 2D and the 3D classes alike, and this
// call is where a 2D wrapper is recorded through setEntity2d instead of setEntity3d.
template <class W> void serve2d(W& w, Zu::EntityId code) {
    Arc::apply(w, [&](ZuImpEllipArc3d& a) { a.setEntity2d(&w, code); });
}

// Why the three points make no circle, or Zu::kNoError.
Zu::ErrorCondition threePointCondition(const ZuPoint3d& p1, const ZuPoint3d& p2,
                                       const ZuPoint3d& p3) {
    // The callers have no tolerance parameter, so the library-wide one decides both when points
    // coincide and when they are in line.
    const ZuTol& tol = ZuContext::gTol;
    // A coordinate that is no finite number passes every comparison below and would leave a
    // circle of no numbers reported as made: such a point lies out of any circle's reach.
    for (const ZuPoint3d* p : {&p1, &p2, &p3})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return Zu::kPointTooFar;
    // The order of the tests decides which code is reported. With three coincident points this
    // first test answers, and the later ones are not reached.
    if (p1.isEqualTo(p2, tol))
        return Zu::kPoints1And2Equal;
    if (p1.isEqualTo(p3, tol))
        return Zu::kPoints1And3Equal;
    if (p2.isEqualTo(p3, tol))
        return Zu::kPoints2And3Equal;
    // These are the sides of the triangle, as point and direction. The coincidence tests have to
    // come first: equal points would give a side a direction of zero length, and asking whether it
    // is colinear would mean nothing.
    const ZuImpLinearEnt3d l1(p1, p2 - p1, 0, 0), l2(p1, p3 - p1, 0, 0), l3(p2, p3 - p2, 0, 0);
    if (l1.isColinearTo(l2, tol) || l1.isColinearTo(l3, tol) || l2.isColinearTo(l3, tol))
        return Zu::kPointsCollinear;
    // Reaching this point means three finite, pairwise distinct points that are not in line, for
    // example (0,0,0), (1,0,0) and (0,1,0), which determine exactly one circle.
    return Zu::kNoError;
}

// Tests first and sets afterwards, so a refused set of points leaves the arc as it was. The
// condition depends on the points alone: without an implementation err still tells whether they
// would make a circle, though nothing is set.
void reportedThreePointSet(ZuImpEllipArc3d* arc, const ZuPoint3d& p1, const ZuPoint3d& p2,
                           const ZuPoint3d& p3, Zu::ErrorCondition& err) {
    err = threePointCondition(p1, p2, p3);
    if (err == Zu::kNoError && arc)
        arc->set(p1, p2, p3);
}

// The tangent with its tests; farthest is the point's largest coordinate magnitude and distance
// its distance from the centre, each as the class measures them.
int reportedTangent(const ZuImpEllipArc3d* arc, const ZuPoint3d& p, double farthest,
                    double distance, ZuImpLinearEnt3d* line, const ZuTol& tol,
                    Zu::ErrorCondition& err) {
    // The tests run from the cheapest to the most specific, and the first that applies gives the
    // code. Since err is cleared here, kNoError together with a result of 0 is possible: when an
    // implementation is missing, or when the final tangent call itself answers 0.
    err = Zu::kNoError;
    // A coordinate that is not a number is no nearer than one too far out.
    if (!(farthest <= kFarCoordinate)) {
        // The test is written as a negated <= because a NaN fails every comparison: with a plain >
        // it would slip through. A magnitude of exactly 1e66 is still accepted.
        err = Zu::kPointTooFar;
        return 0;
    }
    // This must stand before the radius test, which dereferences arc. It also makes the distance
    // of 0.0 that callers pass for a missing arc harmless, as that value is never looked at.
    if (!arc || !line)
        return 0;
    // The tolerance is added to the distance, so a point just within the circle is not yet called
    // inside. With radius 5 and an equalPoint of 0.01, a distance of 4.9 is refused here, while
    // 4.995 goes on to the next test.
    if (arc->majorRadius() > distance + tol.equalPoint()) {
        err = Zu::kPointInsideCircle;
        return 0;
    }
    // Here the global tolerance is used, not the caller's: tol governs the inside test above and
    // the tangent below, but does not widen or narrow what counts as lying on the arc.
    if (arc->isOn(p, ZuContext::gTol)) {
        err = Zu::kPointOnArc;
        return 0;
    }
    // Past the tests, the line is filled in by the implementation. Its result is passed on
    // unchanged and err stays kNoError whatever that result is.
    return arc->tangent(p, *line, tol);
}

// The points of an arc on a straight curve; count 0 for a missing implementation.
int crossLine(const ZuImpEllipArc3d* arc, const ZuImpLinearEnt3d* line, int& count, ZuPoint3d& p1,
              ZuPoint3d& p2, const ZuTol& tol) {
    // Cleared before the null test, so that the 2D callers, which hand count to dropPoints, copy
    // nothing when an implementation is missing.
    count = 0;
    if (!arc || !line)
        return 0;
    // The implementation's call wants a variable for this value, but the public signatures have no
    // place for it, so it ends here.
    int tangent = 0;
    return arc->intersectWithLine(*line, count, p1, p2, tangent, tol);
}

// The points where two circular arcs meet; count 0 for a missing implementation.
int crossArc(const ZuImpEllipArc3d* arc, const ZuImpEllipArc3d* other, int& count, ZuPoint3d& p1,
             ZuPoint3d& p2, const ZuTol& tol) {
    // The same order as in crossLine: count has a defined value on the early return too, while p1
    // and p2 are left alone there.
    count = 0;
    if (!arc || !other)
        return 0;
    int tangent = 0;
    return arc->intersectWithArc(*other, count, p1, p2, tangent, tol);
}

// The points of the arc and of the line whose images along dir coincide; count 0 for a missing
// implementation.
int crossSeen(const ZuImpEllipArc3d* arc, const ZuImpLinearEnt3d* line, const ZuVector3d& dir,
              int& count, ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2, ZuPoint3d& linePoint1,
              ZuPoint3d& linePoint2, const ZuTol& tol) {
    // On the early return the four points keep the caller's values, so count has to be read before
    // any of them.
    count = 0;
    if (!arc || !line)
        return 0;
    // The points come back in two pairs: arcPoint1 belongs to linePoint1 and arcPoint2 to
    // linePoint2. Keep the order of the arguments, since all four have the same type and the
    // compiler would not notice a swap.
    return arc->projIntersectWith(*line, dir, count, arcPoint1, arcPoint2, linePoint1, linePoint2,
                                  tol);
}

// The x and y of the points a 3D answer found, into the caller's 2D points.
void dropPoints(int count, const ZuPoint3d& q1, const ZuPoint3d& q2, ZuPoint2d& p1, ZuPoint2d& p2) {
    // A point is written only when it was found. With count 1 the caller's p1 is replaced and p2
    // keeps its old value; with count 0 both keep theirs, so the unset 3D temporaries never reach
    // the caller.
    if (count > 0)
        p1 = zuiTo2d(q1);
    if (count > 1)
        p2 = zuiTo2d(q2);
}

// The points where an arc meets a plane. Unlike crossLine and crossArc this puts the question to
// the other entity: the plane's implementation does the work and takes the arc as its argument.
int crossPlane(const ZuImpEllipArc3d* arc, const ZuImpPlanarEnt* plane, int& count, ZuPoint3d& p1,
               ZuPoint3d& p2, const ZuTol& tol) {
    count = 0;
    if (!arc || !plane)
        return 0;
    return plane->intersectWith(*arc, count, p1, p2, tol);
}

// The point of the arc nearest to the plane, with its partner on the plane in pointOnPlane. If an
// implementation is missing, a default point is returned and pointOnPlane is not written.
ZuPoint3d nearestToPlane(const ZuImpEllipArc3d* arc, const ZuImpPlanarEnt* plane,
                         ZuPoint3d& pointOnPlane, const ZuTol& tol) {
    if (!arc || !plane)
        return ZuPoint3d();
    ZuPoint3d onArc;
    // Seen from the plane the roles are exchanged: the call returns the point on the plane and
    // delivers the one on the arc through its argument, whereas the public method returns the
    // arc's point.
    pointOnPlane = plane->closestPointTo(*arc, onArc, tol);
    return onArc;
}

// Sets the arc from two curves and a radius. Unless all three implementations are present, success
// is 0 and the arc and both parameters stay as they were.
void fillet(ZuImpEllipArc3d* arc, const ZuImpCurve3d* c1, const ZuImpCurve3d* c2, double radius,
            double& param1, double& param2, int& success) {
    // Written before the test, so a caller never reads a stale success from an earlier call.
    success = 0;
    if (arc && c1 && c2)
        arc->set(*c1, *c2, radius, param1, param2, success);
}

// The three-curve counterpart of fillet: no radius is given, and there is one parameter for each
// curve. It is guarded in the same way, so a single missing implementation means success 0 and
// nothing else changed.
void tangentCircle(ZuImpEllipArc3d* arc, const ZuImpCurve3d* c1, const ZuImpCurve3d* c2,
                   const ZuImpCurve3d* c3, double& param1, double& param2, double& param3,
                   int& success) {
    success = 0;
    if (arc && c1 && c2 && c3)
        arc->set(*c1, *c2, *c3, param1, param2, param3, success);
}

// The circle of a 2D class about its centre, the normal along +Z or, clockwise, along -Z.
void setCircle2d(ZuImpEllipArc3d& a, const ZuPoint2d& center, double radius, double startAngle,
                 double endAngle, const ZuVector2d& refVec, int isClockWise) {
    // The sense lies in the normal, not in the angles, which are passed on as given. For refVec
    // (1,0) the second axis n x u becomes (0,1) counter-clockwise and (0,-1) clockwise, so a
    // growing angle turns the other way.
    const ZuVector3d n = isClockWise ? kDown : kUp;
    const ZuVector3d u = zuiTo3d(refVec);
    // The radius is passed twice because the implementation is an ellipse; equal radii are what
    // make it a circle.
    a.set(zuiTo3d(center), u, n.crossProduct(u), radius, radius, startAngle, endAngle);
}

// The arc from s to e through the point at the height h over the chord's midpoint, to the
// right of the chord.
void setBulge(ZuImpEllipArc3d& a, const ZuPoint2d& s, const ZuPoint2d& e, double value,
              int isHeight) {
    // n is the chord turned a quarter turn to the left, made a unit vector so that h below is a
    // true distance. For a chord no longer than the tolerance the division is left out, which
    // avoids dividing by zero when the two points coincide.
    const ZuVector2d d = e - s;
    const double g = d.length();
    ZuVector2d n(-d.y, d.x);
    if (g > ZuContext::gTol.equalVector())
        n /= g;
    // A bulge is the height divided by half the chord, which equals the tangent of a quarter of
    // the arc's angle. Hence height = bulge * g / 2; with isHeight the value already is the
    // height.
    const double h = isHeight ? value : value * g / 2.0;
    // Subtracting puts the point to the right of the chord for a positive value. From (0,0) to
    // (2,0) with bulge 1: g = 2, n = (0,1), h = 1, so q = (1,-1), and the arc is the lower half
    // circle, run counter-clockwise. A negative value puts q on the left and reverses the sense.
    const ZuPoint2d q = s + d / 2.0 - h * n;
    a.set(zuiTo3d(s), zuiTo3d(q), zuiTo3d(e));
}

// The largest coordinate magnitude; NaN when a coordinate is not a number.
double largest2d(const ZuPoint2d& p) {
    // fmax ignores a NaN when its other argument is a number: (NaN, 3) would measure 3 and pass
    // the distance limit in reportedTangent. Returning NaN makes that test fail as intended.
    if (std::isnan(p.x) || std::isnan(p.y))
        return std::nan("");
    return std::fmax(std::fabs(p.x), std::fabs(p.y));
}

// The 3D form of largest2d, with the same NaN rule, since the nested fmax would lose a NaN in the
// same way. An infinite coordinate needs no special case: it comes out as infinity and exceeds the
// limit.
double largest3d(const ZuPoint3d& p) {
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z))
        return std::nan("");
    return std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z)));
}

// Distance from the centre measured in the plane, between 2D points. The 0.0 for a missing arc is
// only a filler, as reportedTangent returns before using it.
double distance2d(const ZuImpEllipArc3d* arc, const ZuPoint2d& p) {
    return arc ? zuiTo2d(arc->center()).distanceTo(p) : 0.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuCircArc2d

ZuCircArc2d::ZuCircArc2d() : ZuCurve2d(new ZuImpEllipArc3d()) {
    // The base class already owns a default implementation at this point; what remains is to tell
    // it which public class it serves. Every constructor in these four classes ends with such a
    // call.
    serve2d(*this, Zu::kCircArc2d);
}

// A full circle. With X and Y as axes it runs counter-clockwise, and angle 0 lies on the +X side
// of the centre; the angles go from 0 to one full turn.
ZuCircArc2d::ZuCircArc2d(const ZuPoint2d& center, double radius)
    : ZuCurve2d(new ZuImpEllipArc3d(zuiTo3d(center), ZuVector3d::kXAxis, ZuVector3d::kYAxis, radius,
                                    radius, 0.0, 6.283185307179586)) {
    serve2d(*this, Zu::kCircArc2d);
}

ZuCircArc2d::ZuCircArc2d(const ZuPoint2d& center, double radius, double startAngle, double endAngle,
                         const ZuVector2d& refVec, int isClockWise)
    : ZuCurve2d(new ZuImpEllipArc3d()) {
    // The default implementation is made first and filled afterwards, because the axes have to be
    // derived from refVec and the sense. The matching set() uses the same helper, so both give the
    // same arc.
    Arc::apply(*this, [&](ZuImpEllipArc3d& a) {
        setCircle2d(a, center, radius, startAngle, endAngle, refVec, isClockWise);
    });
    serve2d(*this, Zu::kCircArc2d);
}

// The points go straight to the implementation without the tests of threePointCondition. A caller
// who needs to know why points make no circle uses the set() that takes an ErrorCondition.
ZuCircArc2d::ZuCircArc2d(const ZuPoint2d& point1, const ZuPoint2d& point2, const ZuPoint2d& point3)
    : ZuCurve2d(new ZuImpEllipArc3d(zuiTo3d(point1), zuiTo3d(point2), zuiTo3d(point3))) {
    serve2d(*this, Zu::kCircArc2d);
}

// The arc between two points given by its bulge or, with isHeight, by its height over the chord;
// see setBulge for the side on which a positive value lies.
ZuCircArc2d::ZuCircArc2d(const ZuPoint2d& startPoint, const ZuPoint2d& endPoint, double value,
                         int isHeight)
    : ZuCurve2d(new ZuImpEllipArc3d()) {
    Arc::apply(*this,
               [&](ZuImpEllipArc3d& a) { setBulge(a, startPoint, endPoint, value, isHeight); });
    serve2d(*this, Zu::kCircArc2d);
}

int ZuCircArc2d::intersectWith(const ZuLinearEnt2d& line, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                               const ZuTol& tol) const {
    // The 2D line has a 3D implementation as well, so the crossing is computed in 3D. The
    // temporaries keep the caller's points untouched until it is known how many were found.
    ZuPoint3d q1, q2;
    const int result = crossLine(Arc::of(*this), Line::of(line), count, q1, q2, tol);
    dropPoints(count, q1, q2, p1, p2);
    return result;
}

// Same route as for a line: crossArc works on the 3D implementations and dropPoints brings back as
// many points as were found.
int ZuCircArc2d::intersectWith(const ZuCircArc2d& arc, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                               const ZuTol& tol) const {
    ZuPoint3d q1, q2;
    const int result = crossArc(Arc::of(*this), Arc::of(arc), count, q1, q2, tol);
    dropPoints(count, q1, q2, p1, p2);
    return result;
}

int ZuCircArc2d::tangent(const ZuPoint2d& point, ZuLine2d& line, const ZuTol& tol) const {
    ZuImpLinearEnt3d* l = Line::of(line);
    // line is an output: its implementation is overwritten in place, so the line must already have
    // one. Without it the answer is 0 and nothing is written.
    return Arc::ask(*this, [&](auto& a) { return l ? a.tangent(zuiTo3d(point), *l, tol) : 0; });
}

int ZuCircArc2d::tangent(const ZuPoint2d& point, ZuLine2d& line, const ZuTol& tol,
                         Zu::ErrorCondition& err) const {
    // a may be null here. distance2d and reportedTangent both allow for it, so a missing arc gives
    // 0 with kNoError, or kPointTooFar when the point itself is out of range.
    const ZuImpEllipArc3d* a = Arc::of(*this);
    return reportedTangent(a, zuiTo3d(point), largest2d(point), distance2d(a, point),
                           Line::of(line), tol, err);
}

int ZuCircArc2d::isInside(const ZuPoint2d& point, const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isInside(zuiTo3d(point), tol); });
}

ZuPoint2d ZuCircArc2d::center() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.center(); }));
}

double ZuCircArc2d::radius() const {
    // A circle keeps both radii equal, as setRadius and setCircle2d do, so the major one can stand
    // for the radius.
    return Arc::ask(*this, [](auto& a) { return a.majorRadius(); });
}

double ZuCircArc2d::startAng() const {
    return Arc::ask(*this, [](auto& a) { return a.startAngle(); });
}

double ZuCircArc2d::endAng() const {
    return Arc::ask(*this, [](auto& a) { return a.endAngle(); });
}

int ZuCircArc2d::isClockWise() const {
    // A normal along -Z means clockwise as seen from +Z. A z of exactly 0 counts as
    // counter-clockwise.
    return Arc::ask(*this, [](auto& a) { return a.normal().z < 0.0 ? 1 : 0; });
}

ZuVector2d ZuCircArc2d::refVec() const {
    // The reference vector is the major axis of the underlying ellipse, the direction from which
    // the angles are measured.
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.majorAxis(); }));
}

ZuPoint2d ZuCircArc2d::startPoint() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.startPoint(); }));
}

ZuPoint2d ZuCircArc2d::endPoint() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.endPoint(); }));
}

ZuCircArc2d& ZuCircArc2d::setCenter(const ZuPoint2d& center) {
    return Arc::apply(*this, [&](auto& a) { a.setCenter(zuiTo3d(center)); });
}

ZuCircArc2d& ZuCircArc2d::setRadius(double radius) {
    // Both radii have to be changed together; setting one alone would turn the circle into an
    // ellipse.
    return Arc::apply(*this, [&](auto& a) { a.setRadii(radius, radius); });
}

ZuCircArc2d& ZuCircArc2d::setAngles(double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) { a.setAngles(startAngle, endAngle, 1); });
}

ZuCircArc2d& ZuCircArc2d::setToComplement() {
    return Arc::apply(*this, [](ZuImpEllipArc3d& a) {
        // The same start and end run the other way round: V turned over, the angles mirrored
        // in a full turn.
        const ZuVector3d u = a.majorAxis();
        // As V is normal x U, U x normal is -V: this reverses the sense and leaves the reference
        // direction alone. The angles are read after this call, so the mirroring relies on setAxes
        // not changing them.
        a.setAxes(u, u.crossProduct(a.normal()));
        const double a0 = a.startAngle(), a1 = a.endAngle();
        // With V negated, the angle 2*pi - a names the same point as a did before. A quarter arc
        // from 0 to pi/2 gets the start 2*pi, the same point as 0, and the end 3*pi/2; run in the
        // new sense from one to the other it covers the remaining three quarters.
        a.setAngles(6.283185307179586 - a0, 6.283185307179586 - a1, 1);
    });
}

ZuCircArc2d& ZuCircArc2d::setRefVec(const ZuVector2d& refVec) {
    return Arc::apply(*this, [&](ZuImpEllipArc3d& a) {
        const ZuVector3d u = zuiTo3d(refVec);
        // V is derived anew from the existing normal, so the sense is kept. The angles are not
        // touched: they now count from the new vector, and the arc turns about its centre with it.
        // An arc starting at angle 0 along (1,0) starts along (0,1) after setRefVec((0,1)).
        a.setAxes(u, a.normal().crossProduct(u));
    });
}

// Replaces the whole arc, not just centre and radius: earlier angles, reference vector and a
// clockwise sense are lost, and a full counter-clockwise circle from the +X side remains.
ZuCircArc2d& ZuCircArc2d::set(const ZuPoint2d& center, double radius) {
    return Arc::apply(*this, [&](auto& a) {
        a.set(zuiTo3d(center), ZuVector3d::kXAxis, ZuVector3d::kYAxis, radius, radius, 0.0,
              6.283185307179586);
    });
}

// The angles are measured from refVec in the sense chosen by isClockWise, so the same pair of
// angles gives mirrored arcs for the two senses.
ZuCircArc2d& ZuCircArc2d::set(const ZuPoint2d& center, double radius, double startAngle,
                              double endAngle, const ZuVector2d& refVec, int isClockWise) {
    return Arc::apply(*this, [&](auto& a) {
        setCircle2d(a, center, radius, startAngle, endAngle, refVec, isClockWise);
    });
}

ZuCircArc2d& ZuCircArc2d::set(const ZuPoint2d& point1, const ZuPoint2d& point2,
                              const ZuPoint2d& point3) {
    return Arc::apply(*this,
                      [&](auto& a) { a.set(zuiTo3d(point1), zuiTo3d(point2), zuiTo3d(point3)); });
}

ZuCircArc2d& ZuCircArc2d::set(const ZuPoint2d& point1, const ZuPoint2d& point2,
                              const ZuPoint2d& point3, Zu::ErrorCondition& err) {
    // Check err before relying on the arc: after a refusal it still holds its former shape.
    reportedThreePointSet(Arc::of(*this), zuiTo3d(point1), zuiTo3d(point2), zuiTo3d(point3), err);
    return *this;
}

ZuCircArc2d& ZuCircArc2d::set(const ZuPoint2d& startPoint, const ZuPoint2d& endPoint, double value,
                              int isHeight) {
    // Start and end are handed on in this order, and it matters: exchanging them reverses the
    // chord and moves the arc to its other side.
    return Arc::apply(*this, [&](auto& a) { setBulge(a, startPoint, endPoint, value, isHeight); });
}

ZuCircArc2d& ZuCircArc2d::set(const ZuCurve2d& curve1, const ZuCurve2d& curve2, double radius,
                              double& param1, double& param2, int& success) {
    // Curve::of reaches the implementation through the general curve type, so the two arguments
    // need not be lines or arcs as far as this method is concerned. The outcome is told by
    // success, not by the returned reference.
    fillet(Arc::of(*this), Curve::of(curve1), Curve::of(curve2), radius, param1, param2, success);
    return *this;
}

ZuCircArc2d& ZuCircArc2d::set(const ZuCurve2d& curve1, const ZuCurve2d& curve2,
                              const ZuCurve2d& curve3, double& param1, double& param2,
                              double& param3, int& success) {
    // The parameters come back in the order of the curves. As with the two-curve form, the
    // returned reference says nothing about whether a circle was found.
    tangentCircle(Arc::of(*this), Curve::of(curve1), Curve::of(curve2), Curve::of(curve3), param1,
                  param2, param3, success);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// ZuCircArc3d

ZuCircArc3d::ZuCircArc3d() : ZuCurve3d(new ZuImpEllipArc3d()) {
    serve3d(*this, Zu::kCircArc3d);
}

// No reference vector is given, so where angle 0 lies is left to the implementation. Use the
// constructor with refVec when the start direction matters.
ZuCircArc3d::ZuCircArc3d(const ZuPoint3d& center, const ZuVector3d& normal, double radius)
    : ZuCurve3d(new ZuImpEllipArc3d(center, normal, radius)) {
    serve3d(*this, Zu::kCircArc3d);
}

// The normal itself is not passed on: the implementation gets refVec and normal x refVec, and the
// plane follows from these two. refVec therefore has to stand square to the normal; a parallel one
// gives a zero second axis. Normal +Z with refVec +X gives +Y, so the angles run counter-clockwise
// seen from the tip of the normal.
ZuCircArc3d::ZuCircArc3d(const ZuPoint3d& center, const ZuVector3d& normal,
                         const ZuVector3d& refVec, double radius, double startAngle,
                         double endAngle)
    : ZuCurve3d(new ZuImpEllipArc3d(center, refVec, normal.crossProduct(refVec), radius, radius,
                                    startAngle, endAngle)) {
    serve3d(*this, Zu::kCircArc3d);
}

ZuCircArc3d::ZuCircArc3d(const ZuPoint3d& point1, const ZuPoint3d& point2, const ZuPoint3d& point3)
    : ZuCurve3d(new ZuImpEllipArc3d(point1, point2, point3)) {
    serve3d(*this, Zu::kCircArc3d);
}

int ZuCircArc3d::intersectWith(const ZuLinearEnt3d& line, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                               const ZuTol& tol) const {
    // No temporaries are needed as in the 2D class, because the caller's points already are 3D
    // points.
    return crossLine(Arc::of(*this), Line::of(line), count, p1, p2, tol);
}

int ZuCircArc3d::intersectWith(const ZuPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                               const ZuTol& tol) const {
    return crossPlane(Arc::of(*this), Planar::of(plane), count, p1, p2, tol);
}

int ZuCircArc3d::intersectWith(const ZuCircArc3d& arc, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                               const ZuTol& tol) const {
    return crossArc(Arc::of(*this), Arc::of(arc), count, p1, p2, tol);
}

int ZuCircArc3d::projIntersectWith(const ZuLinearEnt3d& line, const ZuVector3d& projDir, int& count,
                                   ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2,
                                   ZuPoint3d& linePoint1, ZuPoint3d& linePoint2,
                                   const ZuTol& tol) const {
    // projDir is the direction of view: the arc and the line need not meet in space, it is enough
    // that they appear to meet when looked at along it.
    return crossSeen(Arc::of(*this), Line::of(line), projDir, count, arcPoint1, arcPoint2,
                     linePoint1, linePoint2, tol);
}

ZuPoint3d ZuCircArc3d::closestPointToPlane(const ZuPlanarEnt& plane, ZuPoint3d& pointOnPlane,
                                           const ZuTol& tol) const {
    // The two results lie on different entities: the returned point on the arc, pointOnPlane on
    // the plane.
    return nearestToPlane(Arc::of(*this), Planar::of(plane), pointOnPlane, tol);
}

int ZuCircArc3d::tangent(const ZuPoint3d& point, ZuLine3d& line, const ZuTol& tol) const {
    // As in 2D, the caller's line is filled in place, and a line without an implementation gives
    // 0.
    ZuImpLinearEnt3d* l = Line::of(line);
    return Arc::ask(*this, [&](auto& a) { return l ? a.tangent(point, *l, tol) : 0; });
}

int ZuCircArc3d::tangent(const ZuPoint3d& point, ZuLine3d& line, const ZuTol& tol,
                         Zu::ErrorCondition& err) const {
    const ZuImpEllipArc3d* a = Arc::of(*this);
    // The distance is the spatial one, so a point off the arc's plane can pass the inside test
    // even when its foot in the plane lies within the circle. With radius 5, a point 6 above the
    // centre has distance 6 and is not refused as inside.
    return reportedTangent(a, point, largest3d(point), a ? a->center().distanceTo(point) : 0.0,
                           Line::of(line), tol, err);
}

int ZuCircArc3d::isInside(const ZuPoint3d& point, const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isInside(point, tol); });
}

void ZuCircArc3d::getPlane(ZuPlane& plane) const {
    const ZuImpEllipArc3d* a = Arc::of(*this);
    // plane is the output: its implementation is overwritten, and it stays as it was when either
    // side has none.
    ZuImpPlanarEnt* p = Planar::of(plane);
    if (a && p)
        a->getPlane(*p);
}

ZuPoint3d ZuCircArc3d::center() const {
    return Arc::ask(*this, [](auto& a) { return a.center(); });
}

double ZuCircArc3d::radius() const {
    return Arc::ask(*this, [](auto& a) { return a.majorRadius(); });
}

ZuVector3d ZuCircArc3d::normal() const {
    return Arc::ask(*this, [](auto& a) { return a.normal(); });
}

ZuVector3d ZuCircArc3d::refVec() const {
    return Arc::ask(*this, [](auto& a) { return a.majorAxis(); });
}

double ZuCircArc3d::startAng() const {
    return Arc::ask(*this, [](auto& a) { return a.startAngle(); });
}

double ZuCircArc3d::endAng() const {
    return Arc::ask(*this, [](auto& a) { return a.endAngle(); });
}

ZuPoint3d ZuCircArc3d::startPoint() const {
    return Arc::ask(*this, [](auto& a) { return a.startPoint(); });
}

ZuPoint3d ZuCircArc3d::endPoint() const {
    return Arc::ask(*this, [](auto& a) { return a.endPoint(); });
}

ZuCircArc3d& ZuCircArc3d::setCenter(const ZuPoint3d& center) {
    return Arc::apply(*this, [&](auto& a) { a.setCenter(center); });
}

ZuCircArc3d& ZuCircArc3d::setRadius(double radius) {
    return Arc::apply(*this, [&](auto& a) { a.setRadii(radius, radius); });
}

ZuCircArc3d& ZuCircArc3d::setAngles(double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) { a.setAngles(startAngle, endAngle, 1); });
}

ZuCircArc3d& ZuCircArc3d::setAxes(const ZuVector3d& normal, const ZuVector3d& refVec) {
    // The parameters come as normal and refVec, but the implementation takes the major and the
    // minor axis, so refVec goes first and the normal appears only within the cross product.
    // normal x refVec, not the reverse, keeps the sense about the normal.
    return Arc::apply(*this, [&](auto& a) { a.setAxes(refVec, normal.crossProduct(refVec)); });
}

ZuCircArc3d& ZuCircArc3d::set(const ZuPoint3d& center, const ZuVector3d& normal, double radius) {
    return Arc::apply(*this, [&](auto& a) { a.set(center, normal, radius); });
}

ZuCircArc3d& ZuCircArc3d::set(const ZuPoint3d& center, const ZuVector3d& normal,
                              const ZuVector3d& refVec, double radius, double startAngle,
                              double endAngle) {
    return Arc::apply(*this, [&](auto& a) {
        // The same derivation as in the matching constructor; change the two together, or an arc
        // set later would differ from one constructed with the same values.
        a.set(center, refVec, normal.crossProduct(refVec), radius, radius, startAngle, endAngle);
    });
}

ZuCircArc3d& ZuCircArc3d::set(const ZuPoint3d& point1, const ZuPoint3d& point2,
                              const ZuPoint3d& point3) {
    return Arc::apply(*this, [&](auto& a) { a.set(point1, point2, point3); });
}

ZuCircArc3d& ZuCircArc3d::set(const ZuPoint3d& point1, const ZuPoint3d& point2,
                              const ZuPoint3d& point3, Zu::ErrorCondition& err) {
    // The points need no lifting here. The conditions and their order are those of the 2D class,
    // since both use the same helper.
    reportedThreePointSet(Arc::of(*this), point1, point2, point3, err);
    return *this;
}

ZuCircArc3d& ZuCircArc3d::set(const ZuCurve3d& curve1, const ZuCurve3d& curve2, double radius,
                              double& param1, double& param2, int& success) {
    // success is 0 and the circle unchanged if any of the three wrappers has no implementation.
    fillet(Arc::of(*this), Curve::of(curve1), Curve::of(curve2), radius, param1, param2, success);
    return *this;
}

ZuCircArc3d& ZuCircArc3d::set(const ZuCurve3d& curve1, const ZuCurve3d& curve2,
                              const ZuCurve3d& curve3, double& param1, double& param2,
                              double& param3, int& success) {
    tangentCircle(Arc::of(*this), Curve::of(curve1), Curve::of(curve2), Curve::of(curve3), param1,
                  param2, param3, success);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// ZuEllipArc2d

ZuEllipArc2d::ZuEllipArc2d() : ZuCurve2d(new ZuImpEllipArc3d()) {
    serve2d(*this, Zu::kEllipArc2d);
}

// Makes a second implementation object as a copy of the circle's, or none when the circle has
// none. serve2d then records this wrapper and kEllipArc2d in the copy, which stands for a
// different public class than its source.
ZuEllipArc2d::ZuEllipArc2d(const ZuCircArc2d& arc)
    : ZuCurve2d(Arc::of(arc) ? new ZuImpEllipArc3d(*Arc::of(arc)) : nullptr) {
    serve2d(*this, Zu::kEllipArc2d);
}

// Both axes come from the caller and no normal is derived, so the pair also fixes the sense: major
// (1,0) with minor (0,1) runs counter-clockwise, with minor (0,-1) clockwise. isClockWise reports
// it.
ZuEllipArc2d::ZuEllipArc2d(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                           const ZuVector2d& minorAxis, double majorRadius, double minorRadius)
    : ZuCurve2d(new ZuImpEllipArc3d(zuiTo3d(center), zuiTo3d(majorAxis), zuiTo3d(minorAxis),
                                    majorRadius, minorRadius)) {
    serve2d(*this, Zu::kEllipArc2d);
}

ZuEllipArc2d::ZuEllipArc2d(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                           const ZuVector2d& minorAxis, double majorRadius, double minorRadius,
                           double startAngle, double endAngle)
    : ZuCurve2d(new ZuImpEllipArc3d(zuiTo3d(center), zuiTo3d(majorAxis), zuiTo3d(minorAxis),
                                    majorRadius, minorRadius, startAngle, endAngle)) {
    serve2d(*this, Zu::kEllipArc2d);
}

int ZuEllipArc2d::intersectWith(const ZuLinearEnt2d& line, int& count, ZuPoint2d& p1, ZuPoint2d& p2,
                                const ZuTol& tol) const {
    ZuPoint3d q1, q2;
    // Ellipses share crossLine with circles; an intersection with another arc is offered by the
    // circle classes alone.
    const int result = crossLine(Arc::of(*this), Line::of(line), count, q1, q2, tol);
    dropPoints(count, q1, q2, p1, p2);
    return result;
}

int ZuEllipArc2d::isCircular(const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isCircular(tol); });
}

int ZuEllipArc2d::isInside(const ZuPoint2d& point, const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isInside(zuiTo3d(point), tol); });
}

ZuPoint2d ZuEllipArc2d::center() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.center(); }));
}

double ZuEllipArc2d::majorRadius() const {
    return Arc::ask(*this, [](auto& a) { return a.majorRadius(); });
}

double ZuEllipArc2d::minorRadius() const {
    return Arc::ask(*this, [](auto& a) { return a.minorRadius(); });
}

ZuVector2d ZuEllipArc2d::majorAxis() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.majorAxis(); }));
}

ZuVector2d ZuEllipArc2d::minorAxis() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.minorAxis(); }));
}

double ZuEllipArc2d::startAng() const {
    return Arc::ask(*this, [](auto& a) { return a.startAngle(); });
}

double ZuEllipArc2d::endAng() const {
    return Arc::ask(*this, [](auto& a) { return a.endAngle(); });
}

int ZuEllipArc2d::isClockWise() const {
    // Nothing is stored for the sense: it follows from the axes, so setAxes can change this
    // answer.
    return Arc::ask(*this, [](auto& a) { return a.normal().z < 0.0 ? 1 : 0; });
}

ZuPoint2d ZuEllipArc2d::startPoint() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.startPoint(); }));
}

ZuPoint2d ZuEllipArc2d::endPoint() const {
    return zuiTo2d(Arc::ask(*this, [](auto& a) { return a.endPoint(); }));
}

ZuEllipArc2d& ZuEllipArc2d::setCenter(const ZuPoint2d& center) {
    return Arc::apply(*this, [&](auto& a) { a.setCenter(zuiTo3d(center)); });
}

ZuEllipArc2d& ZuEllipArc2d::setMajorRadius(double radius) {
    // setRadii takes both radii, so the other one is read back and passed unchanged. With radii 5
    // and 3, setMajorRadius(7) calls setRadii(7, 3).
    return Arc::apply(*this, [&](auto& a) { a.setRadii(radius, a.minorRadius()); });
}

ZuEllipArc2d& ZuEllipArc2d::setMinorRadius(double radius) {
    return Arc::apply(*this, [&](auto& a) { a.setRadii(a.majorRadius(), radius); });
}

ZuEllipArc2d& ZuEllipArc2d::setAxes(const ZuVector2d& majorAxis, const ZuVector2d& minorAxis) {
    // In contrast to the circle's setRefVec, the second axis is taken as given and not derived
    // from the normal.
    return Arc::apply(*this, [&](auto& a) { a.setAxes(zuiTo3d(majorAxis), zuiTo3d(minorAxis)); });
}

ZuEllipArc2d& ZuEllipArc2d::setAngles(double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) { a.setAngles(startAngle, endAngle, 1); });
}

ZuEllipArc2d& ZuEllipArc2d::set(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                                const ZuVector2d& minorAxis, double majorRadius,
                                double minorRadius) {
    return Arc::apply(*this, [&](auto& a) {
        // No angles are passed; which range the ellipse then covers is settled by this overload of
        // the implementation's set. Use the form with angles when the range matters.
        a.set(zuiTo3d(center), zuiTo3d(majorAxis), zuiTo3d(minorAxis), majorRadius, minorRadius);
    });
}

ZuEllipArc2d& ZuEllipArc2d::set(const ZuPoint2d& center, const ZuVector2d& majorAxis,
                                const ZuVector2d& minorAxis, double majorRadius, double minorRadius,
                                double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) {
        a.set(zuiTo3d(center), zuiTo3d(majorAxis), zuiTo3d(minorAxis), majorRadius, minorRadius,
              startAngle, endAngle);
    });
}

ZuEllipArc2d& ZuEllipArc2d::set(const ZuCircArc2d& arc) {
    const ZuImpEllipArc3d* c = Arc::of(arc);
    // A circle without an implementation has nothing to copy, so this ellipse keeps its former
    // shape.
    if (!c)
        return *this;
    return Arc::apply(*this, [&](auto& a) {
        // Values are handed over and the implementation object stays in place. Passing the minor
        // axis too, and not just the major one, carries over a clockwise sense.
        a.set(c->center(), c->majorAxis(), c->minorAxis(), c->majorRadius(), c->minorRadius(),
              c->startAngle(), c->endAngle());
    });
}

// ---------------------------------------------------------------------------------------------
// ZuEllipArc3d

ZuEllipArc3d::ZuEllipArc3d() : ZuCurve3d(new ZuImpEllipArc3d()) {
    serve3d(*this, Zu::kEllipArc3d);
}

// The 3D form of the conversion: the copy leaves the circle with an implementation of its own, and
// serve3d marks the new one as kEllipArc3d.
ZuEllipArc3d::ZuEllipArc3d(const ZuCircArc3d& arc)
    : ZuCurve3d(Arc::of(arc) ? new ZuImpEllipArc3d(*Arc::of(arc)) : nullptr) {
    serve3d(*this, Zu::kEllipArc3d);
}

// The plane is given by the two axes, and exchanging the sign of one of them turns the normal
// over.
ZuEllipArc3d::ZuEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                           const ZuVector3d& minorAxis, double majorRadius, double minorRadius)
    : ZuCurve3d(new ZuImpEllipArc3d(center, majorAxis, minorAxis, majorRadius, minorRadius)) {
    serve3d(*this, Zu::kEllipArc3d);
}

ZuEllipArc3d::ZuEllipArc3d(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                           const ZuVector3d& minorAxis, double majorRadius, double minorRadius,
                           double startAngle, double endAngle)
    : ZuCurve3d(new ZuImpEllipArc3d(center, majorAxis, minorAxis, majorRadius, minorRadius,
                                    startAngle, endAngle)) {
    serve3d(*this, Zu::kEllipArc3d);
}

int ZuEllipArc3d::intersectWith(const ZuLinearEnt3d& line, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                                const ZuTol& tol) const {
    return crossLine(Arc::of(*this), Line::of(line), count, p1, p2, tol);
}

int ZuEllipArc3d::intersectWith(const ZuPlanarEnt& plane, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                                const ZuTol& tol) const {
    // The count and the points come from the plane's implementation, as for the circle.
    return crossPlane(Arc::of(*this), Planar::of(plane), count, p1, p2, tol);
}

int ZuEllipArc3d::projIntersectWith(const ZuLinearEnt3d& line, const ZuVector3d& projDir,
                                    int& count, ZuPoint3d& arcPoint1, ZuPoint3d& arcPoint2,
                                    ZuPoint3d& linePoint1, ZuPoint3d& linePoint2,
                                    const ZuTol& tol) const {
    return crossSeen(Arc::of(*this), Line::of(line), projDir, count, arcPoint1, arcPoint2,
                     linePoint1, linePoint2, tol);
}

ZuPoint3d ZuEllipArc3d::closestPointToPlane(const ZuPlanarEnt& plane, ZuPoint3d& pointOnPlane,
                                            const ZuTol& tol) const {
    // The returned point lies on the ellipse; its partner goes to pointOnPlane, which stays
    // unwritten when an implementation is missing.
    return nearestToPlane(Arc::of(*this), Planar::of(plane), pointOnPlane, tol);
}

int ZuEllipArc3d::isCircular(const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isCircular(tol); });
}

int ZuEllipArc3d::isInside(const ZuPoint3d& point, const ZuTol& tol) const {
    return Arc::ask(*this, [&](auto& a) { return a.isInside(point, tol); });
}

void ZuEllipArc3d::getPlane(ZuPlane& plane) const {
    const ZuImpEllipArc3d* a = Arc::of(*this);
    ZuImpPlanarEnt* p = Planar::of(plane);
    // Both implementations are needed: the arc's to read from and the plane's to write to.
    if (a && p)
        a->getPlane(*p);
}

ZuPoint3d ZuEllipArc3d::center() const {
    return Arc::ask(*this, [](auto& a) { return a.center(); });
}

double ZuEllipArc3d::majorRadius() const {
    return Arc::ask(*this, [](auto& a) { return a.majorRadius(); });
}

double ZuEllipArc3d::minorRadius() const {
    return Arc::ask(*this, [](auto& a) { return a.minorRadius(); });
}

ZuVector3d ZuEllipArc3d::majorAxis() const {
    return Arc::ask(*this, [](auto& a) { return a.majorAxis(); });
}

ZuVector3d ZuEllipArc3d::minorAxis() const {
    return Arc::ask(*this, [](auto& a) { return a.minorAxis(); });
}

ZuVector3d ZuEllipArc3d::normal() const {
    return Arc::ask(*this, [](auto& a) { return a.normal(); });
}

double ZuEllipArc3d::startAng() const {
    return Arc::ask(*this, [](auto& a) { return a.startAngle(); });
}

double ZuEllipArc3d::endAng() const {
    return Arc::ask(*this, [](auto& a) { return a.endAngle(); });
}

ZuPoint3d ZuEllipArc3d::startPoint() const {
    return Arc::ask(*this, [](auto& a) { return a.startPoint(); });
}

ZuPoint3d ZuEllipArc3d::endPoint() const {
    return Arc::ask(*this, [](auto& a) { return a.endPoint(); });
}

ZuEllipArc3d& ZuEllipArc3d::setCenter(const ZuPoint3d& center) {
    return Arc::apply(*this, [&](auto& a) { a.setCenter(center); });
}

ZuEllipArc3d& ZuEllipArc3d::setMajorRadius(double radius) {
    return Arc::apply(*this, [&](auto& a) { a.setRadii(radius, a.minorRadius()); });
}

ZuEllipArc3d& ZuEllipArc3d::setMinorRadius(double radius) {
    // The mirror of setMajorRadius: here the major radius is the one read back, so the order of
    // the two arguments must not be changed.
    return Arc::apply(*this, [&](auto& a) { a.setRadii(a.majorRadius(), radius); });
}

ZuEllipArc3d& ZuEllipArc3d::setAxes(const ZuVector3d& majorAxis, const ZuVector3d& minorAxis) {
    // Unlike ZuCircArc3d::setAxes, which takes a normal and a reference vector, this takes the two
    // axes themselves and passes them on in the same order.
    return Arc::apply(*this, [&](auto& a) { a.setAxes(majorAxis, minorAxis); });
}

ZuEllipArc3d& ZuEllipArc3d::setAngles(double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) { a.setAngles(startAngle, endAngle, 1); });
}

ZuEllipArc3d& ZuEllipArc3d::set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                const ZuVector3d& minorAxis, double majorRadius,
                                double minorRadius) {
    return Arc::apply(
        *this, [&](auto& a) { a.set(center, majorAxis, minorAxis, majorRadius, minorRadius); });
}

ZuEllipArc3d& ZuEllipArc3d::set(const ZuPoint3d& center, const ZuVector3d& majorAxis,
                                const ZuVector3d& minorAxis, double majorRadius, double minorRadius,
                                double startAngle, double endAngle) {
    return Arc::apply(*this, [&](auto& a) {
        // The angles count from majorAxis towards minorAxis, so the order of the axes decides
        // where the arc starts and which way it runs.
        a.set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
    });
}

ZuEllipArc3d& ZuEllipArc3d::set(const ZuCircArc3d& arc) {
    const ZuImpEllipArc3d* c = Arc::of(arc);
    if (!c)
        return *this;
    return Arc::apply(*this, [&](auto& a) {
        // All seven values are taken from the circle, so the ellipse gets equal radii and the same
        // range of angles. Later changes to one radius affect this object alone.
        a.set(c->center(), c->majorAxis(), c->minorAxis(), c->majorRadius(), c->minorRadius(),
              c->startAngle(), c->endAngle());
    });
}
