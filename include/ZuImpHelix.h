#ifndef ZU_IMPHELIX_H
#define ZU_IMPHELIX_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCurveIntData;
class ZuHelixEvalData;
class ZuImpBoundBlock3d;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuPointOnCurve3dData;
class ZuTol;

// The implementation behind ZuHelix (code Zu::kHelix, 3D only): a curve winding about an axis
// whose radius changes linearly while it climbs. With the frame's columns X (towards the point
// at parameter 0), Y, Z (the axis) and O (the axis point), start radius R0, end radius R1, turns
// T and height H of the whole helix over [0, Theta], Theta = 2 pi T:
//
//     K(t) = O + (R0 + (R1 - R0) t / Theta) (cos t X + sin t Y) + t (H / Theta) Z.
//
// Y is Z x X for a counter-clockwise helix and its opposite for a clockwise one. The parameter
// interval only selects the visible part, and may reach beyond [0, Theta]; the stored radii,
// turns and height always describe the whole helix, and the measuring getters and editing
// setters translate between the two. Evaluation reads the frame's columns as stored, so it is
// exact for any frame, orthonormal or not; a helix whose Theta is below 1e-10 is one point.
class ZU_EXPORT ZuImpHelix : public ZuImpCurve3d {
public:
    // The identity frame, radii 1, one turn of height 1, over [0, 2 pi].
    ZuImpHelix() noexcept;
    // Z the axis made unit ((0, 0, 1) for a zero axis); X the start vector's part across the
    // axis made unit (a perpendicular of Z when there is none); magnitudes of the numbers; the
    // interval [0, 2 pi turns].
    ZuImpHelix(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec, const ZuVector3d& startVec,
               double startRadius, double endRadius, double height, double turns,
               bool isCounterClockwise);
    // The source's code and geometry; no links, no public object.
    ZuImpHelix(const ZuImpHelix& src);
    ~ZuImpHelix() override;
    // The frame, the numbers and the interval, then the modified event; the code, links and
    // public object stay.
    ZuImpHelix& operator=(const ZuImpHelix& src);
    // As the full constructor, through operator=.
    void set(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec, const ZuVector3d& startVec,
             double startRadius, double endRadius, double height, double turns,
             bool isCounterClockwise);

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // Null when the block cannot be allocated.
    ZuImpObject* copy() const override;
    // Both degenerate, to equal entities; or equal frames, radii, heights, pitches and end
    // points within tol (the interval values themselves are not compared).
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // O through the whole matrix, the axes through its linear part divided by the length s of
    // the image of X, the radii and the height multiplied by s: the helix becomes exactly the
    // image of the old one.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // A new handle of this curve from the extension library on each call; null while the
    // library or its entry is missing.
    void* getExternalEntity() const override;

    using ZuImpCurve3d::getInterval;
    void getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const override;
    // The interval, with the lower bound 0 (naturalStart) and the upper 2 pi T (naturalEnd)
    // when asked.
    void getInterval(ZuImpInterval& interval, int naturalStart, int naturalEnd) const override;
    // [0, 2 pi T]; the interval event.
    ZuImpCurve3d& setInterval() override;
    // Any range; the interval event with notify.
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    // The same points run the other way: radii exchanged, the frame moved to the old end with
    // the axis reversed and the sense kept, the interval mirrored in [0, Theta]; the modified
    // event.
    ZuImpCurve3d& reverseParam() override;

    // onThis bound to this helix at the nearest point of the visible part, searched a turn at a
    // time by the abstract curve's root search.
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                           const ZuTol& tol) const override;
    // A new entity for the caller, or null. Only the orthogonal projection of a helix upright on
    // the plane is built: a circular arc for a constant radius, else the flat spiral (a copy of
    // height 0 about the foot of O). A degenerate helix gives its point's or its segment's
    // projection along dir. Null otherwise, and when an allocation fails.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // A new entity for the caller, or null for a degenerate helix. A helix with height is
    // offset as any curve is. A flat spiral gives a copy whose radii are less by the distance
    // (its sign turned for a normal against Z, and again for a clockwise spiral), or a point at O
    // where the copy collapses to one; with both lists given they receive the parameter ranges
    // where the copy's radius is negative. The extension type plays no part in a spiral.
    ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
                               WyArray<double>* invalidStarts, WyArray<double>* invalidEnds,
                               Zu::OffsetCrvExtType extensionType, const ZuTol& tol) const override;
    // A height within tol of zero: plane becomes the plane through O normal to Z.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // Degenerate to a segment: line becomes the unbounded axis line.
    int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const override;
    // Never periodic.
    int isPeriodic(double& period, int flag) const override;
    // The arc length from `from` to `to` in closed form, negative when to < from (unsigned on a
    // visible part that is a segment); tol is not used.
    double length(double from, double to, double tol) const override;
    // A point when both visible ends lie on one point (of the axis, or of a helix less than half
    // a turn long and seen over less than half a turn, or of one with no turns); a segment when
    // both lie on the axis apart. result is a new entity for the caller (null when it cannot be
    // allocated); 1 in both cases.
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    // kind: Zu::kPosition3d or Zu::kLineSeg3d; untouched when not degenerate.
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    // Two copies over [lo, param] and [param, hi], each normalised; both null when param lies
    // outside the interval, its point is an end point, or a copy cannot be allocated.
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    ZuPoint3d evalPoint(double t) const override;
    using ZuImpCurve3d::boundBlock;
    // The block about the axis over the interval: the radius of the larger end across, the
    // axial extent along; with oriented 0 the box of its corners. Grown by 1e-8; a degenerate
    // helix gives its point's unswelled box or its segment's block.
    ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& interval,
                                 int oriented) const override;
    // Samples at equal angles, a whole number per turn chosen from approxEps as the chord of a
    // circle of the larger radius; onThis is not used.
    void getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d& onThis,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params,
                         WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const override;
    using ZuImpCurve3d::getSamplePoints;
    // numSample points at equal angles from bound to bound; the one point of a helix that is a
    // point.
    void getSamplePoints(int numSample, WyArray<ZuPoint3d>& points) const;
    // Samples samplesPerTurn to a turn from `from` on, the last one at `to` (at least two), with
    // their parameters and derivatives when asked; the one point of a range that is a point.
    // Nothing (empty arrays) for a count beyond the arrays' reach or an array that cannot grow.
    void getSamplePoints(double samplesPerTurn, double from, double to, WyArray<ZuPoint3d>& points,
                         WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const;

    // Both helices of this kind, equal over their whole ranges [0, 2 pi T] under
    // ZuContext::gTol, in the same sense (sameDirection 1) or the other (0); tol is not used.
    int unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                         const ZuTol& tol) const override;
    // A helix never crosses itself: result is emptied and the answer is 0.
    int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal, double offsetDistance,
                      const ZuTol& tol) const override;
    int isSelfIntersecting(const ZuTol& tol) const override;

    // The frame's columns as stored.
    ZuPoint3d axisPoint() const;
    ZuVector3d axisVec() const;
    ZuVector3d startVec() const;
    // The visible part's radii at its ends, its height (the distance between the feet of its
    // ends on the axis) and its turns; the stored numbers on an untrimmed helix, 0 height and
    // turns on a point.
    double startRadius() const;
    double endRadius() const;
    double height() const;
    double turns() const;
    // The determinant of X, Y, Z is positive.
    bool isCounterClockwise() const;
    // The stored height over the stored turns; 0 below 1e-10 turns.
    double turnHeight() const;

    // The column written as given (nothing made unit or perpendicular), the bottom row reset.
    void setAxisPoint(const ZuPoint3d& p);
    void setAxisVec(const ZuVector3d& v);
    void setStartVec(const ZuVector3d& v);
    // Magnitudes. Untrimmed (or a point): the stored number. Trimmed: the stored description
    // changes so that the visible part takes the value: the radius at that end (the other end's
    // kept), the rise over the interval; setTurns scales the stored turns as setHeight does the
    // height, the interval kept.
    void setStartRadius(double radius);
    void setEndRadius(double radius);
    void setHeight(double height);
    void setTurns(double turns);
    // Y reversed when the sense changes; the start point stays.
    void setIsCounterClockwise(bool counterClockwise);
    // A trimmed helix becomes the whole helix of a description of its visible part over [0, hi -
    // lo], with the same points; the modified event. Nothing for an untrimmed helix or a point.
    void normalize();

    // Each of the setters above notifies the helix's dependants (the modified event), so that
    // the caches kept for the curve follow the change.

private:
    friend struct ZuHelixTestAccess; // the tests' view of the private steps

    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;
    // The steps of evaluate once the evaluator data is there.
    void fillRecord(ZuHelixEvalData& cache, int order, ZuPointOnCurve3dData& data) const;

    // What the visible part [lo, hi] collapses to: 0 nothing, Zu::kPosition3d a point (at a),
    // Zu::kLineSeg3d a segment from a to b.
    Zu::EntityId degeneracy(double lo, double hi, const ZuTol& tol, ZuPoint3d& a,
                            ZuPoint3d& b) const;
    // The visible part's ends agree with those of the whole helix.
    bool isUnTrimmed() const;
    bool isPointLike() const;
    // The parameter of the nearest point to p on [lo, hi], searched a piece at a time.
    double closestOnPieces(const ZuPoint3d& p, double lo, double hi, const ZuTol& tol) const;
    // The foot of p on the axis line.
    ZuPoint3d axisFoot(const ZuPoint3d& p) const;
    // The integral of the speed from `from` to `to` for a radius R0 + w t and an axial speed a,
    // in a form that keeps its digits when w is tiny.
    static double lengthIntegral(double from, double to, double r0, double w, double a);

    double theta() const;
    ZuVector3d column(int c) const;
    void setColumn(int c, const ZuVector3d& v);

    ZuMatrix3d mFrame;
    double mStartRadius;
    double mEndRadius;
    double mTurns;
    double mHeight;
    ZuImpInterval mInterval;
};

#endif
