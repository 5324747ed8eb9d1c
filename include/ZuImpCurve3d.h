#ifndef ZU_IMPCURVE3D_H
#define ZU_IMPCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuEvaluatorDataCurve;
class ZuImpInterval;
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
    // Added with their algorithms (isOn(point, tol) stays the entity base's pure operation
    // until then):
    //   int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    //       isOn(p, param, tol) with a scratch parameter (with the closest point to a point).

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
    //   virtual double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;
    //       |p - closestPointTo(p, tol)| (with the closest point to a point).

    // The surface is asked: its closestPointTo(this curve, point on this curve, tol) gives the
    // point on the surface, which goes to onSurface; the point on this curve is the result.
    virtual ZuPoint3d closestPointTo(const ZuImpSurface& surface, ZuPoint3d& onSurface,
                                     const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual ZuPoint3d closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& onOther,
    //                                    const ZuTol& tol) const;
    //   virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param,
    //                                    const ZuTol& tol) const;
    //   virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;
    //       the previous form with a scratch parameter.
    //   virtual void getClosestPointTo(const ZuImpSurface& surface, ZuImpPointOnCurve3d& onThis,
    //                                  ZuImpPointOnSurface& onSurface, const ZuTol& tol) const;
    //   virtual void getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onThis,
    //                                  ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const;
    //   virtual void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
    //                                  const ZuTol& tol) const;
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

    // Added with their algorithms:
    //   virtual int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const;
    //       a fresh point on this curve placed by getClosestPointTo(p, it, tol); param gets its
    //       parameter; whether its point equals p within tol (with the closest point to a
    //       point).
    //   virtual Zu::PointContainment contains(const ZuPoint3d& p, int& counterClockwise,
    //                                         const ZuTol& tol) const;
    //   virtual int isCounterClock() const;
    //   virtual double paramOf(const ZuPoint3d& p, const ZuTol& tol) const;
    //       the parameter that closestPointTo(p, param, tol) gives (with the closest point to a
    //       point).

    // 0 unless the interval is bounded on both sides; then whether K(lower) equals K(upper)
    // within tol.
    virtual int isClosed(const ZuTol& tol) const;

    // Added with their algorithms:
    //   virtual int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const;
    //   virtual int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const;

    // The meaning of the int is the kind's; every generic body passes 0.
    virtual int isPeriodic(double& period, int flag) const = 0;

    // Added with their algorithms:
    //   virtual double length(double from, double to, double tol) const;
    //   virtual double paramAtLength(double datum, double length, int positiveDirection,
    //                                double tol) const;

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
    //   virtual ZuImpBoundBlock3d boundBlock(int dimension, int oriented) const;
    //   virtual ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& range,
    //                                        int oriented) const;
    //   virtual int intersectWith(const ZuImpInterval& range1, const ZuImpInterval& range2,
    //                             const ZuVector3d& planeNormal, ZuCurveIntData& result,
    //                             const ZuTol& tol) const;
    //   virtual int intersectWith(const ZuImpCurve3d& curve, const ZuVector3d& planeNormal,
    //                             ZuCurveIntData& result, const ZuTol& tol) const;
    //   virtual int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal,
    //                             double offsetDistance, const ZuTol& tol) const;
    //   virtual int isSelfIntersecting(const ZuTol& tol) const;
    //   virtual int unboundedOverlap(const ZuImpCurve3d& curve, int& ..., const ZuTol& tol) const;
    //   virtual void getSamplePoints(double from, double to, double approxEps,
    //                                ZuImpPointOnCurve3d& onThis, WyArray<ZuPoint3d>& points,
    //                                WyArray<double>& params, WyArray<ZuVector3d>* firstDerivs,
    //                                WyArray<ZuVector3d>* secondDerivs) const;
    //   virtual void getSamplePoints(int count, WyArray<ZuPoint3d>& points,
    //                                WyArray<double>* params) const;
    //   virtual int getFarthestPoint(const ZuVector3d& dir, double& param);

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
};

#endif
