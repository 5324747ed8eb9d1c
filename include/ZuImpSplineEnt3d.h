#ifndef ZU_IMPSPLINEENT3D_H
#define ZU_IMPSPLINEENT3D_H

#include <cstdint>

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuKnotVector.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuMatrix3d;
class ZuTol;

// Base of the curves made of knots and control points: NURBS curves, polylines, fit data,
// augmented polylines and discrete splines. It holds the knot vector, the control points, the
// parameter interval and a flag word (periodic and rational bits, two cached answers), and gives
// them all one implementation of the rules for domain and interval, of knot continuity,
// closedness, periodicity, equality, degeneracy and rigid motions.
//
// Indices are the caller's to keep in range: out of range, a read gives a neutral value (knot
// 0, the origin, continuity -1) and a write does nothing.
class ZU_EXPORT ZuImpSplineEnt3d : public ZuImpCurve3d {
public:
    enum SplineFlag : std::uint16_t {
        kSplinePeriodic = 0x0002,
        kSplineRational = 0x0004,
        kSplineIsLinear = 0x0008,    // valid while kSplineLinearKnown is set
        kSplineIsPlanar = 0x0010,    // valid while kSplinePlanarKnown is set
        kSplineLinearKnown = 0x0800, // isLinear computed since the points last changed
        kSplinePlanarKnown = 0x1000  // isPlanar computed since the points last changed
    };

    ~ZuImpSplineEnt3d() override;

    int numKnots() const { return mKnots.length(); }
    const ZuKnotVector& knots() const { return mKnots; }
    int numControlPoints() const { return mControlPoints.length(); }
    double knotAt(int i) const;
    // Knot i := value, then the modified event; the cached answers are kept. A NURBS curve
    // drops its span storage first.
    ZuImpSplineEnt3d& setKnotAt(int i, double value);
    int isRational() const { return (mFlags & kSplineRational) ? 1 : 0; }
    bool isPeriodic() const { return (mFlags & kSplinePeriodic) != 0; }
    // Set (clear) the periodic bit and send the modified event; knots and points stay untouched.
    ZuImpSplineEnt3d& makePeriodic();
    ZuImpSplineEnt3d& makeNonPeriodic();
    void resetLinFlags();
    // The whole definition and the type code; no event. When the copies cannot be held this
    // spline stays as it was.
    ZuImpSplineEnt3d& operator=(const ZuImpSplineEnt3d& src);

    // The 2D elements with z = 0. When the destination cannot be made long enough it is left as
    // it was.
    static void convertPntArr(const WyArray<ZuPoint2d>& src, WyArray<ZuPoint3d>& dst);
    static void convertVecArr(const WyArray<ZuVector2d>& src, WyArray<ZuVector3d>& dst);

    // Zu::kSplineEnt3d, or Zu::kSplineEnt2d for the public view of a 2D spline; then the curve
    // levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    // The same public kind, the control points within tol and the knots within this spline's
    // knot tolerance; flags, interval and weights are not compared.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    void getInterval(ZuImpInterval& interval, ZuPoint3d& start, ZuPoint3d& end) const override;
    // The stored interval; a non-zero int extends that side to the domain and bounds it.
    void getInterval(ZuImpInterval& interval, int toStartDomain, int toEndDomain) const override;
    // The domain, bounded on both sides, through the virtual setInterval(interval, 1).
    ZuImpCurve3d& setInterval() override;
    // A periodic spline stays periodic only for an interval that spans its domain.
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    // The knot range mapped onto itself backwards and the points reversed; the interval and the
    // flag word stay.
    ZuImpCurve3d& reverseParam() override;
    int isClosed(const ZuTol& tol) const override;
    // Period = endParam() - startParam() when the periodic bit is set.
    int isPeriodic(double& period, int flag) const override;
    // A copy of this spline when it has no knots or no points, or a zero first derivative at a
    // knot; a position when its interval is a tiny part of the knot range and its ends meet.
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;

    // Each kind projects itself.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override = 0;

    // Whether the control points lie in one plane (on one line) within tol.equalPoint, the
    // plane (line) filled in through its public object. A negative answer is remembered until
    // a control point changes; a positive one is worked out again, to fill the plane in. A
    // rational spline is judged by its Cartesian points.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const override;

    // A degree-1 spline with one knot per control point is sampled at its vertices
    // (zuiSampleSplineVertices; approxEps is not needed); every other one by the generic sampler.
    void getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d& onThis,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params,
                         WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const override;
    using ZuImpCurve3d::getSamplePoints;

    // The curve base's block; for an axis-aligned request (oriented 0) that box swelled by a
    // further 1e-8 and cut by the box of the Cartesian control points (controlPointAt), which
    // hull the curve: the stored points of a rational curve are weighted and need not.
    ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& range,
                                 int oriented) const override;
    using ZuImpCurve3d::boundBlock;

    // The slots this base adds to the curve's.
    // setInterval().
    virtual ZuImpCurve3d& setNaturalInterval();
    virtual int degree() const = 0;
    virtual int order() const;
    // order() - 1 - the multiplicity of knot index under the knot tolerance tol.equalPoint /
    // order(); -1 for an index outside the knots.
    virtual int continuityAtKnot(int index, const ZuTol& tol) const;
    virtual double startParam() const;
    virtual double endParam() const;
    virtual ZuPoint3d startPoint() const;
    virtual ZuPoint3d endPoint() const;
    // Where the basis is complete: from knot order() - 1 to knot numKnots() - order() (indices
    // clamped to the knots), or from the first knot to the last on a periodic spline; 0 without
    // knots.
    virtual double startDomain() const;
    virtual double endDomain() const;
    virtual int hasFitData() const = 0;
    virtual ZuPoint3d controlPointAt(int i) const;
    // Point i := p, the cached answers forgotten, then the modified event.
    virtual ZuImpSplineEnt3d& setControlPointAt(int i, const ZuPoint3d& p);

protected:
    // Empty, interval [0, 0] bounded on both sides, type Zu::kSplineEnt3d.
    ZuImpSplineEnt3d();
    // A constructor that copies knots and points and cannot have a block for one of them
    // leaves the spline wholly empty (as after becomeEmpty), not half built.
    ZuImpSplineEnt3d(const ZuImpSplineEnt3d& src);
    explicit ZuImpSplineEnt3d(const WyArray<ZuPoint3d>& points);
    // Knots with their own tolerance; interval [0, 0] unbounded.
    ZuImpSplineEnt3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points, int periodic);

    // No knots, no control points and no blocks held for them, the flag word cleared and the
    // interval [0, 0] bounded on both sides: the empty spline of the default constructor. For
    // constructors, which cannot report a refused block; no event.
    void becomeEmpty();

    // Whether this object holds everything of src that its copy constructor copied: a copy
    // whose blocks could not all be allocated is no copy.
    bool isCompleteCopyOf(const ZuImpSplineEnt3d& src) const;
    // Every control point := m x point. A rigid motion keeps the cached shape answers; any
    // other matrix forgets them, since a scaling or a projection can bring a spatial net within
    // the tolerance of a plane or a line.
    void transformControlPoints(const ZuMatrix3d& m);

    ZuKnotVector mKnots;
    WyArray<ZuPoint3d> mControlPoints;
    mutable std::uint16_t mFlags; // the shape tests of const queries record their answers
    ZuImpInterval mInterval;
};

#endif
