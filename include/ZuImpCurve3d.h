#ifndef ZU_IMPCURVE3D_H
#define ZU_IMPCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuEvaluatorDataCurve;
class ZuImpAugPolyline3d;
class ZuImpBoundBlock3d;
class ZuImpInterval;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuImpSurface;
class ZuPointOnCurve3dData;
class ZuTol;

// The abstract implementation of every curve, 2D and 3D alike. A kind supplies evaluation
// (evaluate), its parameter range (getInterval(interval, 0, 0)) and the other pure operations;
// every query below then works on it through a point on the curve, and a kind overrides only
// where it can answer better. The class keeps no state of its own: its caches are separate
// objects linked to the curve.
//
// The virtual operations stand in their fixed order. Operations whose generic bodies come with
// their algorithms are named in the comment blocks at their places and are inserted there.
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

    // Added with their algorithms:
    //   virtual double distanceTo(const ZuImpCurve3d& curve, const ZuTol& tol) const;
    //       |closestPointTo(curve, onOther, tol) - onOther| (with the closest points of two
    //       curves).

    // |p - closestPointTo(p, tol)|.
    virtual double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;

    // The surface is asked: its closestPointTo(this curve, point on this curve, tol) gives the
    // point on the surface, which goes to onSurface; the point on this curve is the result.
    virtual ZuPoint3d closestPointTo(const ZuImpSurface& surface, ZuPoint3d& onSurface,
                                     const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual ZuPoint3d closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& onOther,
    //                                    const ZuTol& tol) const;

    // The point of the curve nearest to p as getClosestPointTo(p, ...) places it on a fresh
    // point on this curve; param receives its parameter.
    virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const;
    // The previous form with a scratch parameter.
    virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual void getClosestPointTo(const ZuImpSurface& surface, ZuImpPointOnCurve3d& onThis,
    //                                  ZuImpPointOnSurface& onSurface, const ZuTol& tol) const;
    //   virtual void getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onThis,
    //                                  ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const;

    // The global search: onThis is bound to this curve and placed at the nearest of the roots of
    // the squared distance's slope on the interval (cut into 18 pieces) and the two bounds, the
    // earliest of equal candidates. Polylines, 2D and 3D, answer through their own search.
    virtual void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                   const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual ZuPoint3d projClosestPointTo(const ZuImpCurve3d& curve, const ZuVector3d& dir,
    //                                        ZuPoint3d& onOther, const ZuTol& tol) const;
    //   virtual ZuPoint3d projClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
    //                                        const ZuTol& tol) const;
    //   virtual void getProjClosestPointTo(const ZuImpCurve3d& curve, const ZuVector3d& dir,
    //                                      ZuImpPointOnCurve3d& onThis,
    //                                      ZuImpPointOnCurve3d& onOther,
    //                                      const ZuTol& tol) const;
    //   virtual void getProjClosestPointTo(const ZuPoint3d& p, const ZuVector3d& dir,
    //                                      ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const;
    //   virtual int getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
    //                              const ZuTol& tol) const;

    // The projection onto the plane along dir, a new entity for the caller; the generic curve
    // has none and gives null.
    virtual ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                   const ZuTol& tol) const;

    // Added with their algorithms (offsets of any curve):
    //   virtual ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
    //                                      WyArray<double>* ..., WyArray<double>* ...,
    //                                      Zu::OffsetCrvExtType extType,
    //                                      const ZuTol& tol) const;
    //   virtual void getTrimmedOffset(double distance, const ZuVector3d& planeNormal,
    //                                 WyArray<void*>& offsetCurves, Zu::OffsetCrvExtType extType,
    //                                 const ZuTol& tol) const;
    //   virtual ZuImpCurve3d* offsetBaseCurve() const;

    // Whether t lies in the interval (exact comparisons, the interval's tolerance unused), or
    // else whether K(t) equals a bounded end's point within tol.
    virtual int isOn(double param, const ZuTol& tol) const;

    // A fresh point on this curve placed by getClosestPointTo(p, it, tol); param receives its
    // parameter; whether its point equals p within tol.
    virtual int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual Zu::PointContainment contains(const ZuPoint3d& p, int& counterClockwise,
    //                                         const ZuTol& tol) const;
    //   virtual int isCounterClock() const;

    // The parameter that closestPointTo(p, param, tol) gives.
    virtual double paramOf(const ZuPoint3d& p, const ZuTol& tol) const;

    // 0 unless the interval is bounded on both sides; then whether K(lower) equals K(upper)
    // within tol.
    virtual int isClosed(const ZuTol& tol) const;

    // Whether 17 equally spaced samples lie in one plane within tol's equalPoint; plane
    // receives the best-fit plane (also when the answer is 0, unless the fit itself fails).
    virtual int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    // The same with 11 samples and the best-fit line.
    virtual int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const;

    // The meaning of the int is the kind's; every generic body passes 0.
    virtual int isPeriodic(double& period, int flag) const = 0;

    // The arc length from `from` to `to` (negative when from > to), integrated to the relative
    // tolerance tol. Not a number when the integration cannot reach tol.
    virtual double length(double from, double to, double tol) const;
    // The parameter at the signed arc length `length` from datum, forward (positiveDirection
    // non-zero) or backward, to the absolute tolerance tol; datum when it cannot be found.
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
    // The point just before (after) t: at t -(+) h, h being the smallest doubling of 1e-20 that
    // changes t in double arithmetic.
    virtual ZuPoint3d evalPointOnLeft(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const;
    virtual ZuPoint3d evalPointOnRight(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const;

    // Added with their algorithms:
    //   virtual int area(double from, double to, double& value, const ZuTol& tol) const;
    //   virtual void reverseProject(const ZuImpPointOnCurve3d& onProjection,
    //                               const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
    //                               ZuImpPointOnCurve3d& result, const ZuTol& tol) const;

    // The block of the whole curve: the block over its interval, unless the curve isDegenerate
    // under ZuContext::gTol; then the box of its end points (of the one bounded end), not
    // swelled, or the default block when the interval is unbounded.
    virtual ZuImpBoundBlock3d boundBlock(int dimension, int oriented) const;
    // The block of the curve over interval, in space (dimension 3) or in the XY plane (2): the
    // principal-axis block of its samples, or with oriented 0 that block's axis-aligned box,
    // swelled by 1e-8. The block is cached on the curve per interval, before the box is taken
    // and the swell applied, so one entry serves both forms and every call swells its own
    // copy. When no block can be built (a dimension other than 2 or 3, bounds that are not
    // finite, samples that give no principal block even when refined past 1000 of them, a
    // refused allocation) the answer is the default block swelled, and nothing is cached.
    virtual ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& interval,
                                         int oriented) const;

    // Added with their algorithms:
    //   virtual int intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
    //                             const ZuVector3d& planeNormal, ZuCurveIntData& result,
    //                             const ZuTol& tol) const;
    //   virtual int intersectWith(const ZuImpCurve3d& curve, const ZuVector3d& planeNormal,
    //                             ZuCurveIntData& result, const ZuTol& tol) const;
    //   virtual int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
    //                             double offsetDistance, const ZuTol& tol) const;
    //   virtual int isSelfIntersecting(const ZuTol& tol) const;
    //   virtual int unboundedOverlap(const ZuImpCurve3d& curve, int& ..., const ZuTol& tol) const;

    // Samples of [from, to] in increasing parameter whose chords stay within approxEps of the
    // curve (spans are halved at most 20 levels deep), with the first and second derivatives
    // when their arrays are given; onThis is bound to this curve and moved along it. A tolerance
    // that is not a positive number, or bounds that are not finite, give no samples.
    virtual void getSamplePoints(double from, double to, double approxEps,
                                 ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
                                 WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                                 WyArray<ZuVector3d>* secondDerivs) const;
    // count samples at equal parameter steps over the interval (a side without a bound reaches
    // 1000 beyond the other one, or [-1000, 1000]); a closed curve that is smooth at its closure
    // gives count - 1. No samples for a count below 1.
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

    // Added with their algorithms:
    //   virtual ZuImpCurve3d* join(ZuImpCurve3d* other, const ZuTol& tol) const;
    //       a new composite of a copy of this curve and copies of other (or of its members)
    //       (with the composite curve).
    //   virtual bool boundariesOverlap(const ZuImpInterval& range1, const ZuImpInterval& range2,
    //                                  int ...) const;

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

    // The adaptive samples of [from, to] through an augmented polyline kept on this curve as its
    // sample cache (link kind kLinkSampleCache): a cached one of the same interval (within
    // 1e-10 at both ends) serves unless rebuild is set or it was sampled coarser than approxEps.
    void getSamplePoints(double from, double to, double approxEps, WyArray<ZuPoint3d>& points,
                         WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs, bool rebuild) const;

    // Whether the two curves lie in one plane within tol, which plane receives: the XY plane for
    // two 2D curves, else from the curves' lines or planes.
    int isCoplanarWith(const ZuImpCurve3d& other, ZuImpPlanarEnt& plane, const ZuTol& tol) const;

protected:
    friend class ZuImpPointOnCurve3d;

    ZuImpCurve3d() noexcept {}
    // Copies carry the code only: no links, no public object.
    ZuImpCurve3d(const ZuImpCurve3d& src) noexcept : ZuImpEntity3d(src) {}
    ZuImpCurve3d& operator=(const ZuImpCurve3d& src) noexcept {
        ZuImpEntity3d::operator=(src);
        return *this;
    }

    // Fills the record at its parameter, for the curve as the record's pending matrix
    // transforms it: at least the entry of the asked order (0 the point, 1 to 3 the
    // derivatives), with its computed bit; the kind keeps its own evaluator data in the record.
    // The third argument is unused by every kind; callers pass 0.
    virtual void evaluate(int order, ZuPointOnCurve3dData& data, int all) const = 0;

    // Added with their algorithms:
    //   virtual int isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const;

    // Stores t in p together with a point already known there: p's cached entries are dropped
    // (its evaluator data kept), its dependants hear a modification, and pt becomes its point.
    void setPoint(ZuImpPointOnCurve3d& p, double t, const ZuPoint3d& pt) const;
    // The evaluator data held by p's record.
    ZuEvaluatorDataCurve* curveEvalData(const ZuImpPointOnCurve3d& p) const;

    // The block cached on this curve for interval (the newest match: each end within the cached
    // interval's tolerance, or unbounded on both) copied into block: 1; 0 when none matches.
    int linkedBoundBlock(const ZuImpInterval& interval, ZuImpBoundBlock3d& block) const;
    // Caches block for interval on this curve (kLinkBoundBlockCache): the cache lives as long as
    // the link. Nothing is cached when the cache cannot be allocated or linked.
    void linkBoundBlock(const ZuImpBoundBlock3d& block, const ZuImpInterval& interval) const;

    // The sample cache of [from, to] (within 1e-10 at both ends) linked on this curve, the
    // newest first; null when there is none.
    ZuImpAugPolyline3d* linkedSampleCache(double from, double to) const;
    // The sample cache that the cached getSamplePoints reads: the linked one when it serves
    // (not rebuild, sampled no coarser than approxEps), else a new one with derivatives (0 to 2)
    // filled on demand, linked when the link can be made (linked tells; an unlinked cache is the
    // caller's to delete). Null when it cannot be allocated.
    ZuImpAugPolyline3d* sampleCache(double from, double to, double approxEps, int derivatives,
                                    bool rebuild, bool& linked) const;
};

#endif
