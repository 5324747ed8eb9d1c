#ifndef ZU_IMPCURVE3D_H
#define ZU_IMPCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCurveIntData;
class ZuEvaluatorDataCurve;
class ZuImpAugPolyline3d;
class ZuImpBoundBlock3d;
class ZuImpInterval;
class ZuImpLinearEnt3d;
class ZuImpOffsetCurve3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuImpPointOnSurface;
class ZuImpSurface;
class ZuPointOnCurve3dData;
class ZuTol;

// The abstract implementation of every curve, 2D and 3D alike. A kind supplies evaluation
// (evaluate), its parameter range (getInterval(interval, 0, 0)) and the other pure operations;
// every query below then works on it through a point on the curve, and a kind overrides only
// where it can answer better. The class keeps no state of its own: its caches are separate
// objects linked to the curve.
//
// The order of the virtual functions is part of the binary layout that hosts link against, so it
// never changes: each virtual function still to be built goes in at its own place in it.
class ZU_EXPORT ZuImpCurve3d : public ZuImpEntity3d {
public:
    ~ZuImpCurve3d() override;

    // Curve level: Zu::kCurve3d, or Zu::kCurve2d instead for the public view of an
    // implementation that serves a 2D class; then the entity levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override = 0;
    ZuImpObject* copy() const override = 0;

    // The four events, the equality and the transformations are those of the entity base;
    // isEqualTo and transformBy stay pure.
    //
    // isOn(p, param, tol) with a scratch parameter.
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    // The interval through getInterval(interval, 0, 0), with the points at its bounded ends:
    // both ends bounded gives start and end; one bounded end gives its point in both; an
    // unbounded interval leaves the points unchanged.
    virtual void getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const;
    // The meaning of the two ints is the kind's; every generic body passes 0.
    virtual void getInterval(ZuImpInterval& interval, int first, int second) const = 0;
    virtual ZuImpCurve3d& setInterval() = 0;
    virtual ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) = 0;
    virtual ZuImpCurve3d& reverseParam() = 0;

    // |closestPointTo(surface, onSurface, tol) - onSurface|.
    virtual double distanceTo(const ZuImpSurface& surface, const ZuTol& tol) const;
    // |closestPointTo(other, onOther, tol) - onOther|.
    virtual double distanceTo(const ZuImpCurve3d& other, const ZuTol& tol) const;

    // |p - closestPointTo(p, tol)|.
    virtual double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;

    // Left to the surface: surface.closestPointTo(*this, onCurve, tol) finds the nearest pair;
    // the surface's point goes to onSurface and the curve's is returned.
    virtual ZuPoint3d closestPointTo(const ZuImpSurface& surface, ZuPoint3d& onSurface,
                                     const ZuTol& tol) const;
    // The pair that getClosestPointTo(other, ...) places on two fresh points: onOther receives
    // the other curve's point, this curve's is returned.
    virtual ZuPoint3d closestPointTo(const ZuImpCurve3d& other, ZuPoint3d& onOther,
                                     const ZuTol& tol) const;

    // The point of the curve nearest to p as getClosestPointTo(p, ...) places it on a fresh
    // point on this curve; param receives its parameter.
    virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const;
    // The previous form with a scratch parameter.
    virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;

    // Left to the surface: its getClosestPointTo(*this, onThis, onSurface, tol).
    virtual void getClosestPointTo(const ZuImpSurface& surface, ZuImpPointOnCurve3d& onThis,
                                   ZuImpPointOnSurface& onSurface, const ZuTol& tol) const;
    // The nearest pair of the two curves, onThis bound to this curve and onOther to other. A
    // composite other answers itself, with the roles exchanged. Otherwise the parameters of the
    // two curves span a box (an open side at 1e21), narrowed for a 3D straight curve to the
    // stretch onto which the other curve's block projects (or answered at once by an end when
    // that stretch lies beyond it); a 22 x 22 grid of the box gives the nearest sample pair,
    // which getLocalClosestPoints refines in a window of the grid around it (a straight curve
    // that runs a million times faster than the other is walked at the other's speed), the
    // window widened while the walk stops at its edge. The grid's other wells are refined as
    // well, and the tangent breaks within the windows offered with their partners; another
    // pair wins only where strictly nearer. A single walk would miss the nearest pair where
    // the grid samples a deeper well elsewhere, and cannot settle on a break.
    virtual void getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                                   ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const;
    // The global search: onThis is bound to this curve and placed at the nearest of the roots of
    // the squared distance's slope on the interval (cut into 18 pieces) and the two bounds, the
    // earliest of equal candidates. Polylines, 2D and 3D, answer through their own search.
    virtual void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                   const ZuTol& tol) const;

    // Projected closest points: distances are measured across the view direction dir, as seen
    // along it, so that points one behind the other along dir are at distance 0.
    //
    // The pair that getProjClosestPointTo(other, dir, ...) places on two fresh points: onOther
    // receives the other curve's point, this curve's is returned.
    virtual ZuPoint3d projClosestPointTo(const ZuImpCurve3d& other, const ZuVector3d& dir,
                                         ZuPoint3d& onOther, const ZuTol& tol) const;
    // The point that getProjClosestPointTo(p, dir, ...) places on a fresh point on this curve.
    virtual ZuPoint3d projClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                         const ZuTol& tol) const;
    // The nearest pair of the two curves as seen along dir: both curves are projected onto the
    // plane through the origin normal to dir, the nearest pair of the projections (under
    // ZuContext::gTol) is found and each point is carried back onto its own curve along dir. A
    // curve seen as one point (it runs along dir) stands at its upper bound (else its lower,
    // else 0), and the other curve's point is its nearest to the line through that point
    // along dir. Where a curve kind gives no projection, the nearest pair of the curves
    // themselves answers.
    virtual void getProjClosestPointTo(const ZuImpCurve3d& other, const ZuVector3d& dir,
                                       ZuImpPointOnCurve3d& onThis, ZuImpPointOnCurve3d& onOther,
                                       const ZuTol& tol) const;
    // onThis bound to this curve at the parameter of the least projected distance to p:
    // minimalPoint on each of 21 equal pieces of the interval, then the two bounds, a later
    // candidate winning only when strictly nearer.
    virtual void getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
                                       ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const;

    // A foot of the normal from p: a parameter where K(t) - p is perpendicular to K'(t), the
    // one nearest to the parameter onThis (bound to this curve) holds on entry, measured round
    // the period on a closed curve. The curve is scanned in spans flat to a thousandth of its
    // block's diagonal (at least 1e6 tol.equalPoint), cut at its tangent breaks, for sign
    // changes of the residual, which Newton's method then polishes. 1 with onThis at the foot;
    // 0 otherwise, onThis then at the last parameter tried (a zero tangent leaves it 0.77 of
    // the way along the interval).
    virtual int getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                               const ZuTol& tol) const;

    // The projection onto the plane along dir, a new entity for the caller; the generic curve
    // has none and gives null.
    virtual ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                   const ZuTol& tol) const;

    // The exact offset at distance in the plane normal to planeNormal, a new entity for the
    // caller: an offset curve over this curve (its code Zu::kOffsetCurve3d, or the 2D code),
    // joined by a circular arc about the corner into a composite where this curve is closed and
    // its offset is not. With both lists given they receive the parameter stretches where the
    // offset runs against this curve. Null when that analysis is interrupted by the break hook.
    // The extension type plays no part: a single curve leaves no gap between pieces.
    virtual ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
                                       WyArray<double>* reversalStarts,
                                       WyArray<double>* reversalEnds, Zu::OffsetCrvExtType extType,
                                       const ZuTol& tol) const;
    // The curve that this one was made from as an offset result: the member of the newest
    // kLinkOffsetBase link that this curve owns; null without one.
    virtual ZuImpCurve3d* offsetBaseCurve() const;

    // Whether t lies in the interval (exact comparisons, the interval's tolerance unused), or
    // else whether K(t) equals a bounded end's point within tol.
    virtual int isOn(double param, const ZuTol& tol) const;

    // Whether the nearest point that getClosestPointTo finds for p lies within tol of p; param
    // receives that point's parameter either way.
    virtual int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const;

    // Where p lies against the curve taken as closed, seen in the XY plane (z plays no part):
    // on it within tol's equalPoint, or inside or outside by the signed count of the curve's
    // crossings of the ray from p along +x. Inside also tells the sense of the curve round p
    // (counterClockwise 1 or 0, written only then). A point that is not a number is outside.
    virtual Zu::PointContainment contains(const ZuPoint3d& p, int& counterClockwise,
                                          const ZuTol& tol) const;
    // Whether the closed curve runs counter-clockwise in the XY plane: the crossings of the ray
    // from a curve point where the curve is not level, added to that point's own direction.
    virtual int isCounterClock() const;

    // The parameter that closestPointTo(p, param, tol) gives.
    virtual double paramOf(const ZuPoint3d& p, const ZuTol& tol) const;

    // Bounded at both ends, with K(lower) and K(upper) equal within tol; an interval open on
    // either side is never closed.
    virtual int isClosed(const ZuTol& tol) const;

    // Whether 17 equally spaced samples lie in one plane within tol's equalPoint; plane
    // receives the best-fit plane (also when the answer is 0, unless the fit itself fails).
    virtual int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    // The same with 11 samples and the best-fit line.
    virtual int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const;

    // The meaning of the int is the kind's; every generic body passes 0.
    virtual int isPeriodic(double& period, int flag) const = 0;

    // The arc length from `from` to `to` (negative when from > to), integrated to the relative
    // tolerance tol piece by piece between the tangent breaks (getParamsOfC1Discontinuity with
    // ZuContext::gTol) inside the range. A piece whose integration cannot reach tol adds the
    // partial sum it reached.
    virtual double length(double from, double to, double tol) const;
    // The parameter at the signed arc length `length` from datum, forward (positiveDirection
    // non-zero) or backward, to the absolute tolerance tol; datum when it cannot be found. Where
    // the speed jumps at tangent breaks on the way, the pieces between them are measured in turn
    // and the parameter is sought inside the piece that reaches the length.
    virtual double paramAtLength(double datum, double length, int positiveDirection,
                                 double tol) const;

    virtual int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const = 0;
    virtual int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const = 0;
    virtual void getSplitCurves(double param, ZuImpCurve3d*& piece1,
                                ZuImpCurve3d*& piece2) const = 0;

    // The generic curve is one piece of itself and hands out none: both arrays are emptied and
    // the result is 0.
    virtual int explode(WyArray<void*>& curves, WyArray<int>& isNew,
                        const ZuImpInterval* range) const;

    // The point at t; derivs receives the derivatives of orders 1 to numDeriv in order. The
    // record holds orders up to 3, so a larger numDeriv gives the three it holds.
    virtual ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const;
    virtual ZuPoint3d evalPoint(double t) const;
    // One-sided values at t, for breaks: evaluated at t - h (t + h on the right), h the first of
    // 1e-20, 2e-20, 4e-20, ... that moves t in double arithmetic.
    virtual ZuPoint3d evalPointOnLeft(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const;
    virtual ZuPoint3d evalPointOnRight(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const;

    // The signed area between the piece from `from` to `to` and its chord, in the plane that
    // isPlanar gives: half the integral of n . ((K - M) x K') over the range taken upwards, M
    // the chord's midpoint, positive where the piece runs counter-clockwise seen against n. For
    // a closed curve over its interval, the area it encloses. 0 (value untouched) for a curve
    // that is not planar, a bound outside the interval, or a quadrature that fails.
    virtual int area(double from, double to, double& value, const ZuTol& tol) const;

    // result bound to this curve at the point that lies behind onProjection's point along dir:
    // the first meeting of this curve with the unbounded line through it along dir (this
    // curve's parameter and the meeting point), or else the upper bound (else the lower, else
    // 0). The plane is not used.
    virtual void reverseProject(const ZuImpPointOnCurve3d& onProjection,
                                const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                ZuImpPointOnCurve3d& result, const ZuTol& tol) const;

    // The block of the whole curve: the block over its interval, unless the curve isDegenerate
    // under ZuContext::gTol; then the box of its end points (of the one bounded end), not
    // swelled, or the default block when the interval is unbounded.
    virtual ZuImpBoundBlock3d boundBlock(int dimension, int oriented) const;
    // The block of the curve over interval, in space (dimension 3) or in the XY plane (2): the
    // principal-axis block of the curve's samples, or with oriented 0 its axis-aligned box,
    // grown by 1e-8 either way. The cache on the curve holds the principal block as built, per
    // interval, so the two forms share one entry. If no block can be had (a dimension other
    // than 2 or 3, a bound that is not finite, samples that give no principal block even past
    // 1000 of them, a refused allocation), the default block grown by 1e-8 comes back and
    // nothing is cached.
    virtual ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& interval,
                                         int oriented) const;

    // The intersections of two ranges of this curve, by the subdivision search, into result
    // (reset first); whether the search found any.
    virtual int intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
                              const ZuVector3d& planeNormal, ZuCurveIntData& result,
                              const ZuTol& tol) const;
    // The intersections of this curve with other into result, read in this curve's order. The
    // first curve asked hands the question to the other one with result's order reversed, so
    // that a kind with a closed form may answer; the second one asked, when it has none, takes
    // the curves' shared stretches (overlap) or else runs the subdivision search.
    virtual int intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                              ZuCurveIntData& result, const ZuTol& tol) const;
    // The points where this curve, or its offset by offsetDistance in the plane normal to
    // planeNormal when that is not 0, meets itself, into result. On a closed curve the closure
    // itself is not reported. Whether result holds a point.
    virtual int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
                              double offsetDistance, const ZuTol& tol) const;
    // Whether the curve crosses itself, seen in its plane (a curve in no plane as its
    // projection): from a simplified polyline of its samples, its turning when it is closed,
    // and the crossings of pairs of its pieces.
    virtual int isSelfIntersecting(const ZuTol& tol) const;
    // Whether the two curves lie on one unbounded carrier, and sameDirection whether they run the
    // same way along it. The generic curve has no carrier but itself: isEqualTo, running the
    // same way.
    virtual int unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                 const ZuTol& tol) const;

    // Samples of [from, to] in increasing parameter whose chords stay within approxEps of the
    // curve (spans are halved at most 20 levels deep), with the first and second derivatives
    // when their arrays are given; onThis is bound to this curve and moved along it. A tolerance
    // that is not a positive number, or bounds that are not finite, give no samples.
    virtual void getSamplePoints(double from, double to, double approxEps,
                                 ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                                 WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                 WyArray<ZuVector3d>* secondDerivs) const;
    // count samples from bound to bound at equal parameter steps, an open side standing in at
    // 1000 past the other bound ([-1000, 1000] with none). A closed curve that is periodic, or
    // has the same tangent at both ends, loses the last sample, which would repeat the first.
    // Nothing for a count below 1.
    virtual void getSamplePoints(int count, WyArray<ZuPoint3d>& points,
                                 WyArray<double>* params) const;
    // The parameter where dir . K(t) is largest, from 20 samples refined by minimisation; 0 when
    // the refinement fails (param then holds the best sample's) or there is nothing to sample.
    // A value of param strictly inside the refined span serves as the start of the refinement.
    virtual int getFarthestPoint(const ZuVector3d& dir, double& param);

    // The generic curve has nothing to tweak and no tangent breaks: both answer 0 and leave
    // their arguments as they are.
    virtual int tweak(int index, const ZuPoint3d& p);
    virtual int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;

    // A new composite, the caller's, of a copy of this curve followed by a copy of other, or
    // by copies of other's members when other is a composite (2D or 3D); the composite owns the
    // copies. tol is not used: nothing tests that the curves meet. Null when a copy or the
    // composite cannot be made.
    virtual ZuImpCurve3d* join(ZuImpCurve3d* other, const ZuTol& tol) const;
    // A coarse test in the XY plane: false when the boxes of the chords of the two ranges are
    // apart in x or in y; with depth > 0, true when some pair of halves passes at depth - 1.
    virtual bool boundariesOverlap(const ZuImpInterval& range1, const ZuImpInterval& range2,
                                   int depth) const;

    // Non-zero when the interval is bounded below (above); start (end) receives what
    // getInterval(interval, start, end) writes into it.
    int hasStartPoint(ZuPoint3d& start) const;
    int hasEndPoint(ZuPoint3d& end) const;
    // project(plane, n, tol) with n the plane's normal as ZuImpPlanarEnt::normal gives it.
    ZuImpEntity3d* orthoProject(const ZuImpPlanarEnt& plane, const ZuTol& tol) const;

    // Hands the handle of an external curve back to the extension library; nothing when the
    // library or its delete entry is missing.
    static void deleteExternalEntity(void* handle);

    // The local minimum of the distance to p, starting from onThis's parameter (bound to this
    // curve already) and kept within range, or within the interval when range is null.
    void getLocalClosestPoints(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                               const ZuImpInterval* range, const ZuTol& tol) const;
    // The parameter in [a, b] of the least distance to p across dir (dir zero: the ordinary
    // distance): an end unless the distance falls at a and rises at b by more than tol, else
    // Newton's method on the slope from the middle, and golden-section steps where Newton's
    // method fails to settle.
    double minimalPoint(const ZuPoint3d& p, double a, double b, const ZuVector3d& dir,
                        double tol) const;
    // curve's reverseProject with the remaining arguments.
    void reverseProject(const ZuImpCurve3d& curve, const ZuImpPointOnCurve3d& onProjection,
                        const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                        ZuImpPointOnCurve3d& result, const ZuTol& tol) const;

    // Newton's method on the squared distance of the pair from the parameters that onThis and
    // onOther (bound to this curve and other) hold on entry, kept within range1 and range2 (the
    // curves' intervals when null, an open side unbounded): at most 44 steps, ended early once
    // the points stop moving within tol's equalPoint or this curve's point reaches the other's
    // point of the step before. A step that would climb takes the Gauss-Newton step instead,
    // and one that still would, or would leave the ranges where the descent leads in, moves
    // one coordinate alone. A step that would leave the ranges stops at their bound; a
    // coordinate held at its bound leaves the step to the other alone, and more than four
    // stops at a bound end the walk.
    void getLocalClosestPoints(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                               ZuImpPointOnCurve3d& onOther, const ZuImpInterval* range1,
                               const ZuImpInterval* range2, const ZuTol& tol) const;

    // The adaptive samples of [from, to], cached on this curve as an augmented polyline under
    // kLinkSampleCache. A cached polyline whose interval matches to 1e-10 at each end is reused
    // when it was sampled at approxEps or finer and rebuild is false; otherwise it is replaced.
    void getSamplePoints(double from, double to, double approxEps, WyArray<ZuPoint3d>& points,
                         WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs, bool rebuild) const;

    // Joins this curve, an earlier piece of an outline, to other, the next one, where this
    // curve extended forward meets other extended backward: of the meetings after parameter a
    // on this curve and before b on other (a periodic curve's parameters moved by whole periods
    // towards them), the one nearest to a and b in the sum of the parameter moves, the earlier
    // on a tie. This curve then ends and other starts there: 1. 0, both curves unchanged, when
    // they do not meet so, are nearly parallel lines (0.001 apart in direction), or meet once
    // only, where a periodic curve closes or touching.
    int extendCurves(ZuImpCurve3d& other, double a, double b, const ZuVector3d& normal,
                     const ZuTol& tol);

    // Whether the two curves lie in one plane within tol, which plane receives: the XY plane for
    // two 2D curves, else from the curves' lines or planes.
    int isCoplanarWith(const ZuImpCurve3d& other, ZuImpPlanarEnt& plane, const ZuTol& tol) const;

    // The stretches that this curve and other share on one carrier, and the points where they
    // only meet end to end (Zu::kXInOverlap for both), into result (reset first), read in this
    // curve's order. 0, result empty, when the carriers differ; else whether result holds
    // anything.
    int overlap(const ZuImpCurve3d& other, ZuCurveIntData& result, const ZuTol& tol) const;
    // Newton from (t1, t2) to a point where this curve and other meet within tol's equalPoint,
    // on the first dimension coordinates, each inside its own interval (an open end of a line
    // stands in at 1e10 along it). 1 with t1, t2 and point, the midpoint of the two curve
    // points; 0 with all three untouched.
    int intersectLocal(const ZuImpCurve3d& other, double& t1, double& t2, int dimension,
                       ZuPoint3d& point, const ZuTol& tol) const;
    // Whether p lies within other's bounds as other judges it.
    int isWithinBounds(const ZuImpCurve3d& other, const ZuPoint3d& p, const ZuTol& tol) const;
    // Keeps the first count candidate pairs that lie within the bounds of both curves, points1[i]
    // judged by this curve and points2[i] by other, in their order; count becomes their number.
    // The first form judges each point by both curves. A count beyond the arrays is cut to them.
    void testIntPoints(const ZuImpCurve3d& other, int& count, WyArray<ZuPoint3d>& points,
                       const ZuTol& tol) const;
    void testIntPoints(const ZuImpCurve3d& other, int& count, WyArray<ZuPoint3d>& points1,
                       WyArray<ZuPoint3d>& points2, const ZuTol& tol) const;

protected:
    friend class ZuImpPointOnCurve3d;

    ZuImpCurve3d() noexcept {}
    // Copies carry the code only: no links, no public object.
    ZuImpCurve3d(const ZuImpCurve3d& src) noexcept : ZuImpEntity3d(src) {}
    ZuImpCurve3d& operator=(const ZuImpCurve3d& src) noexcept {
        ZuImpEntity3d::operator=(src);
        return *this;
    }

    // The kind's evaluation, at data's parameter and for the curve as data's pending matrix
    // maps it: at least the entry of the given order (0 the point, 1 to 3 the derivatives) is
    // written, with its computed bit set. A kind may fill more at once; its own evaluator data
    // lives in the record. No kind reads the third argument; callers pass 0.
    virtual void evaluate(int order, ZuPointOnCurve3dData& data, int all) const = 0;

    // Whether p, a point on the curve's carrier, lies within the curve's bounds; the generic
    // curve asks isOn.
    virtual int isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const;

    // The other curve's ends as parameters of this curve (ends snapped onto this curve's own
    // where they meet them); an open end of other is -1e50 or 1e50 in the order sameDirection
    // gives.
    void getOverlapParams(const ZuImpCurve3d& other, int sameDirection, double& start, double& end,
                          const ZuTol& tol) const;
    // t, a parameter of this curve mapped from other's parameter u, snapped onto this curve's
    // lower end or upper end where its point is that end's point; on a closed curve the way the
    // curves run there picks the end.
    void snapOverlapParam(const ZuImpCurve3d& other, double& t, double u, int isStart,
                          const ZuTol& tol) const;

    // Takes over offset, an offset curve of this curve, and hands it back closed where this
    // curve closes and the offset does not: a composite of the offset and an arc of radius |d|
    // about the joint, from the offset's end to its start (the arc runs backwards where the
    // gap lies inside the corner, and then counts as one more reversal stretch). With both
    // lists, the offset's reversal stretches first, expressed in the composite's parameter.
    // Null, offset deleted, when the reversal analysis is interrupted or a block is refused. An
    // offset whose end lies within tol's equalPoint of this curve's end (distance 0) is handed
    // back as it is: there is no arc to make.
    ZuImpEntity3d* closeOffset(ZuImpOffsetCurve3d* offset, WyArray<double>* reversalStarts,
                               WyArray<double>* reversalEnds, const ZuTol& tol) const;

    // Stores t in p together with a point already known there: p's cached entries are dropped
    // (its evaluator data kept), its dependants hear a modification, and pt becomes its point.
    void setPoint(ZuImpPointOnCurve3d& p, double t, const ZuPoint3d& pt) const;
    // The evaluator data held by p's record.
    ZuEvaluatorDataCurve* curveEvalData(const ZuImpPointOnCurve3d& p) const;

    // The block cached on this curve for interval in the dimension (the newest match: each end
    // within the cached interval's tolerance, or unbounded on both) copied into block: 1; 0 when
    // none matches. A planar block and a spatial one of the same interval are two entries.
    int linkedBoundBlock(const ZuImpInterval& interval, int dimension,
                         ZuImpBoundBlock3d& block) const;
    // Caches block for interval and dimension on this curve (kLinkBoundBlockCache): the cache
    // lives as long as the link. Nothing is cached when the cache cannot be allocated or linked.
    void linkBoundBlock(const ZuImpBoundBlock3d& block, const ZuImpInterval& interval,
                        int dimension) const;

    // The sample cache of [from, to] (within 1e-10 at both ends) linked on this curve, the most
    // recently used first, and its link when link is given; null when there is none.
    ZuImpAugPolyline3d* linkedSampleCache(double from, double to, ZuLink** link = nullptr) const;
    // The sample cache that the cached getSamplePoints reads: the linked one when it serves
    // (not rebuild, sampled no coarser than approxEps), then marked as used, else a new one with
    // derivatives (0 to 2) filled on demand, linked when the link can be made and the curve is
    // not one of the library's constants (linked tells; an unlinked cache is the caller's to
    // delete). Null when it cannot be allocated.
    ZuImpAugPolyline3d* sampleCache(double from, double to, double approxEps, int derivatives,
                                    bool rebuild, bool& linked) const;
    // The nearest of the pairs (bounded end of one curve, its closest point on the other),
    // this curve's ends first, start before end; a later pair wins only when strictly closer.
    // 1 with the pair and its parameters; 0, nothing written, when neither curve has an end.
    int boundaryClosestPoints(const ZuImpCurve3d& other, ZuPoint3d& onThis, ZuPoint3d& onOther,
                              double& paramThis, double& paramOther, const ZuTol& tol) const;
};

#endif
