#ifndef ZU_IMPLINEARENT3D_H
#define ZU_IMPLINEARENT3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpBoundBlock3d;
class ZuImpPlanarEnt;
class ZuMatrix3d;
class ZuPointOnCurve3dData;
class ZuTol;

// Every straight curve of the library: lines, rays and segments, in 3D and (z = 0, negated
// code) behind the 2D classes. The point at t is P + t D with D kept exactly as given, so its
// length is the speed of the parameterisation; the bound bits of the interval make the kind.
class ZU_EXPORT ZuImpLinearEnt3d : public ZuImpCurve3d {
public:
    // The x axis: an unbounded line through the origin along (1, 0, 0).
    ZuImpLinearEnt3d() noexcept;
    // Through the origin along (1, 0, 0), over [0, 1] with both flags, [0, inf) with the lower
    // flag alone, (-inf, 0] with the upper alone, unbounded with neither.
    ZuImpLinearEnt3d(int lowerBounded, int upperBounded) noexcept;
    // A lower flag bounds below at 0, an upper flag above at 1.
    ZuImpLinearEnt3d(const ZuPoint3d& p, const ZuVector3d& d, int lowerBounded,
                     int upperBounded) noexcept;
    ZuImpLinearEnt3d(const ZuPoint3d& p, const ZuPoint3d& q, int lowerBounded,
                     int upperBounded) noexcept;
    // The code, the geometry and the interval's bounds, tolerance and bound bits.
    ZuImpLinearEnt3d(const ZuImpLinearEnt3d& src) noexcept;
    // From the origin with a zero direction, then the tangent constructions of set below (the
    // first form drops its success flag).
    ZuImpLinearEnt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2, double& param1,
                     double& param2);
    ZuImpLinearEnt3d(const ZuImpCurve3d& curve, const ZuPoint3d& point, double& param,
                     int& success);
    ~ZuImpLinearEnt3d() override;

    // Copies the code, P, D and the interval with its tolerance and bound bits; sends the
    // modified event.
    ZuImpLinearEnt3d& operator=(const ZuImpLinearEnt3d& src);

    ZuImpLinearEnt3d& set(const ZuPoint3d& p, const ZuVector3d& d, int lowerBounded,
                          int upperBounded);
    ZuImpLinearEnt3d& set(const ZuPoint3d& p, const ZuPoint3d& q, int lowerBounded,
                          int upperBounded);
    // The target becomes the unbounded line through P along D.
    void getLine(ZuImpLinearEnt3d& target) const;

    // The tangent segments, in the XY plane (z plays no part in the conditions). Each makes
    // this entity a segment at once (the modified event) and reports through success; the
    // parameters are start values in and the tangent points' parameters out.
    //
    // The segment between the two curves that touches both: Newton's method on the tangents'
    // cross products with the chord, at most 44 steps. Nothing keeps the tangent points
    // within the curves' intervals.
    ZuImpLinearEnt3d& set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2, double& param1,
                          double& param2, int& success);
    // The segment from point to where it touches the planar curve (point in the curve's
    // plane), the tangent nearest to param (round the ends of a closed curve): sign changes
    // of the tangency residual over the curve's flat spans, then a bracketed Newton
    // iteration. A point on the curve succeeds with a zero direction. On failure the segment
    // runs from the last curve point tried towards point.
    ZuImpLinearEnt3d& set(const ZuImpCurve3d& curve, const ZuPoint3d& point, double& param,
                          int& success);

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // Null when the block cannot be allocated.
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    int isGeometricallyEqual(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    // A new handle of this curve from the extension library on each call; null while the
    // library or its entry is missing.
    void* getExternalEntity() const override;

    void getInterval(ZuImpInterval& iv, ZuPoint3d& start, ZuPoint3d& end) const override;
    void getInterval(ZuImpInterval& iv, int releaseLower, int releaseUpper) const override;
    ZuImpCurve3d& setInterval() override;
    ZuImpCurve3d& setInterval(const ZuImpInterval& iv, int notify) override;
    ZuImpCurve3d& reverseParam() override;

    // The foot of p, clamped to the bounded sides.
    using ZuImpCurve3d::closestPointTo;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const override;
    // onThis bound to this entity at the clamped foot, the foot stored as its point.
    using ZuImpCurve3d::getClosestPointTo;
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                           const ZuTol& tol) const override;
    // On the entity within tol; param then receives the unclamped foot parameter.
    int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    // Within the bounds, or at a bounded end's point within tol.
    int isOn(double param, const ZuTol& tol) const override;
    // The unclamped foot parameter. A direction zero within tol gives 0 moved into the bounds
    // (the foot parameter of every point).
    double paramOf(const ZuPoint3d& p, const ZuTol& tol) const override;
    int isClosed(const ZuTol& tol) const override;
    // Every linear entity is straight: line receives its unbounded line (the same base point
    // and direction); 1.
    int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const override;
    int isPeriodic(double& period, int flag) const override;
    // The distance between the points at from and at to, whichever comes first; tol is not
    // used.
    double length(double from, double to, double tol) const override;
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    // Two new entities that end and start at t, segments and rays by the bounded sides, with
    // this entity's 2D sign; both null at or beyond a bounded end or when one cannot be made.
    void getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // The image along dir on the plane, a new entity for the caller: a straight curve of the
    // same bounded sides whose point at t is the image of this one's (a 3D code), or a
    // position when dir runs along this entity. Null when dir runs along the plane (or is
    // zero), tol is unusable, or the block is refused.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // A copy moved by distance along the unit of planeNormal x D (towards +y for the x axis
    // and +z), linked to this entity as its offset base (unless this is a library constant);
    // both lists, when given, are emptied. Null when a non-zero distance has no side to move
    // to (planeNormal along D, or either zero), tol is unusable, or a block or the link is
    // refused.
    ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
                               WyArray<double>* reversalStarts, WyArray<double>* reversalEnds,
                               Zu::OffsetCrvExtType extType, const ZuTol& tol) const override;
    // Always 1: the plane through P whose normal the orthogonal-vector hook gives for D (a
    // zero D included).
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // The parameter at a signed distance along D (the datum for a D zero within the default
    // tolerance): the bounds and tol play no part.
    double paramAtLength(double datum, double length, int positiveDirection,
                         double tol) const override;
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    ZuPoint3d evalPoint(double t) const override;
    using ZuImpCurve3d::boundBlock;
    // The block of K over the interval, an open side (or an infinite bound) standing in at
    // 1e12, swelled by 1e-8: the box of the two ends, or (oriented) the flat block along the
    // piece; all NaN when an end is not finite. The first argument plays no part.
    ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& interval,
                                 int oriented) const override;
    // The bound, of a segment only, that lies farther along dir (the upper one on a tie).
    int getFarthestPoint(const ZuVector3d& dir, double& param) override;
    // The entity becomes the segment from p to its end (moveStart non-zero) or from its start
    // to p, over [0, 1]; start and end are the points at the stored bounds, whatever the bound
    // bits say. The code becomes the 3D segment's unless it is a segment's already; the
    // modified event; 1.
    int tweak(int moveStart, const ZuPoint3d& p) override;
    // Takes in a straight curve of the same sense that starts on this bounded piece (within
    // tol) and lies on its carrier: this entity becomes the segment from its start to the
    // farther of the two ends. False, nothing changed, for any other curve (one that presents
    // itself as 2D included), or when the curve would end at this start.
    bool joinWith(const ZuImpCurve3d& curve, const ZuTol& tol);
    // A new curve for the caller: the merged segment; or, for a 3D composite whose first member
    // merges, a new composite of the merged segment and copies of the other members; else the
    // abstract curve's composite of both. Null unless this entity is a segment and other has
    // both ends, or when a block is refused.
    ZuImpCurve3d* join(ZuImpCurve3d* other, const ZuTol& tol) const override;
    // A straight curve never crosses itself.
    int isSelfIntersecting(const ZuTol& tol) const override;
    // Two straight curves meet in closed form: the crossing, configured about planeNormal
    // (Zu::kXLeftToRight for this entity where planeNormal . (D x D') > 0, else
    // Zu::kXRightToLeft; the other the opposite), or for parallel ones the stretches and end
    // contacts they share. Every other curve is asked in turn, so that it answers for both; the
    // abstract curve's search runs when it hands the question back. result is reset first.
    int intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                      ZuCurveIntData& result, const ZuTol& tol) const override;
    // A straight curve has no two ranges that cross, nor a self-intersection: result is reset
    // and the answer is 0.
    int intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
                      const ZuVector3d& planeNormal, ZuCurveIntData& result,
                      const ZuTol& tol) const override;
    int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal, double offsetDistance,
                      const ZuTol& tol) const override;
    // Whether other is a linear entity on this entity's unbounded line: directions parallel
    // under tol and other's base point on the line; sameDirection when the directions agree.
    int unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                         const ZuTol& tol) const override;
    // Whether p's foot parameter lies within the bounds, or p is a bounded end within tol; the
    // distance of p from the line plays no part.
    int isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const override;
    using ZuImpCurve3d::isWithinBounds;

    // onThis, bound to this entity by the caller, at the foot of p: 1 when p - foot is zero or
    // at right angles to D, 0 when the foot had to move onto a bound.
    int getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                       const ZuTol& tol) const override;
    // A straight piece encloses nothing with its chord: 0, and success.
    int area(double from, double to, double& value, const ZuTol& tol) const override;
    // onThis at the point of this entity nearest to p as seen along dir: nearest to the line
    // through p along dir.
    using ZuImpCurve3d::getProjClosestPointTo;
    void getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                               ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const override;
    // onThis bound to this entity at the parameter of onProjection: a projection along a
    // direction keeps the parameters of a straight curve.
    using ZuImpCurve3d::reverseProject;
    void reverseProject(const ZuImpPointOnCurve3d& onProjection, const ZuImpPlanarEnt& plane,
                        const ZuVector3d& dir, ZuImpPointOnCurve3d& onThis,
                        const ZuTol& tol) const override;
    // The closest pair with any curve: a straight curve (2D-backed ones included) in closed
    // form through closestPointToLine, every other kind asked with the roles exchanged.
    ZuPoint3d closestPointTo(const ZuImpCurve3d& other, ZuPoint3d& otherPoint,
                             const ZuTol& tol) const override;
    // onThis bound to this entity and onOther to other at that pair; a straight other in
    // closed form, each point stored with the parameter paramOf gives it.
    void getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                           ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const override;

    // The closest points of two straight curves: the feet of the common perpendicular when
    // both lie within the bounds (taken under ZuContext::gTol), else the nearest pair of ends
    // and partners; a zero direction counts as its base point. Returns this entity's point;
    // both points are NaN when a base point or direction is not finite.
    ZuPoint3d closestPointToLine(const ZuImpLinearEnt3d& other, ZuPoint3d& otherPoint,
                                 const ZuTol& tol) const;
    int isPerpendicularTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const;
    // The unit direction and the plane's normal agree up to sign within tol's equalVector.
    int isPerpendicularTo(const ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    // The crossing of two entities whose directions the caller knows are not parallel: 1 when
    // the candidate on the other's carrier lies within both entities (in space: on this one
    // within tol), the candidate in point either way. A zero direction meets the other where
    // its base point lies on it.
    int intersectNonParallel(const ZuImpLinearEnt3d& other, ZuPoint3d& point,
                             const ZuTol& tol) const;
    // The point where two straight curves meet: their crossing, or for parallel ones the first
    // point where they only touch end to end (collinear pieces that share a stretch of
    // positive length have none). A zero direction meets the other where its point lies on it.
    int intersectWithLine(const ZuImpLinearEnt3d& other, ZuPoint3d& point, const ZuTol& tol) const;
    // The plane's intersectWith with this entity.
    int intersectWithPlane(const ZuImpPlanarEnt& plane, ZuPoint3d& point, const ZuTol& tol) const;
    // The stretch this entity shares with a collinear one, as a new entity for the caller: a
    // copy of this entity (its point, direction and code) over the shared parameters. 0 with a
    // null piece when they share no stretch or the copy cannot be allocated.
    using ZuImpCurve3d::overlap;
    int overlap(const ZuImpLinearEnt3d& other, ZuImpLinearEnt3d*& piece, const ZuTol& tol) const;
    // Where the images of the two entities along dir meet: point on this entity and otherPoint
    // on the other, one behind the other as seen along dir. An entity that runs along dir (or
    // is a point) images to a point and meets the other where that one crosses its line of
    // sight. Entities whose images are collinear count only where they meet end to end, the
    // first pair of ends that the senses of the images allow. 0 for a zero dir.
    int projIntersectWith(const ZuImpLinearEnt3d& other, const ZuVector3d& dir, ZuPoint3d& point,
                          ZuPoint3d& otherPoint, const ZuTol& tol) const;
    // The plane through p at right angles to D; the one through the middle of the bounds.
    void getPerpPlane(const ZuPoint3d& p, ZuImpPlanarEnt& plane) const;
    void getBisector(ZuImpPlanarEnt& plane) const;

    // The parameter of the foot of p, clamped to the bounded sides, with the foot out; 0 for a
    // direction that is zero within tol.
    double closestParamTo(const ZuPoint3d& p, ZuPoint3d& foot, const ZuTol& tol) const;
    // The smallest interval, bounded on both sides, that holds the clamped foot parameters of
    // the block's eight corners.
    void projectBlockTo(const ZuImpBoundBlock3d& block, ZuImpInterval& range) const;
    // Whether the entity lies in the plane within tol (the plane's envelope is not looked at).
    int isOn(const ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    // The direction runs along the plane: |u . n| within tol's equalVector.
    int isParallelTo(const ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    // The unit directions agree up to sense within tol's equalVector (no relative rule).
    int isParallelTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const;
    // Parallel, and the other's base point on this entity's unbounded line within tol.
    int isColinearTo(const ZuImpLinearEnt3d& other, const ZuTol& tol) const;

    // The points at the stored bounds, whatever the bound bits say.
    ZuPoint3d startPoint() const;
    ZuPoint3d endPoint() const;
    ZuPoint3d midPoint() const;
    ZuPoint3d baryComb(double x) const;

    ZuPoint3d pointOnLine() const { return mPoint; }
    ZuVector3d velocity() const { return mDirection; }
    // D made unit when longer than the default tolerance's equalVector.
    ZuVector3d direction() const;
    // Makes D unit and scales the bounded sides by its old length, so the points stay.
    ZuImpLinearEnt3d& normalizeDirection();

    // The static twins: unbounded lines through the origin along the axes, never linked and
    // never released before unload.
    static const ZuImpLinearEnt3d kXAxis;
    static const ZuImpLinearEnt3d kYAxis;
    static const ZuImpLinearEnt3d kZAxis;

protected:
    void evaluate(int order, ZuPointOnCurve3dData& data, int flag) const override;

private:
    // Interval [0, 1] with both bits; the segment's 3D code unless the code is a segment's.
    void becomeSegment();
    // onThis and onOther bound to the two entities at their closest pair, each holding its
    // point and the parameter paramOf gives it.
    void getClosestPointToLine(const ZuImpLinearEnt3d& other, ZuImpPointOnCurve3d& onThis,
                               ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const;

    // This implementation's own stored code, as given.
    void storeCode(Zu::EntityId code) {
        setEntityType(*this, code, static_cast<Zu::EntityId>(-code));
    }

    ZuPoint3d mPoint;
    ZuVector3d mDirection;
    ZuImpInterval mInterval;
};

#endif
