#ifndef ZU_IMPPOLYLINE3D_H
#define ZU_IMPPOLYLINE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpInterval.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpDiscreteSpline3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuPointOnCurve3dData;
class ZuTol;

// Straight segments joining the vertices, each vertex at its own knot: a degree-1 spline whose
// control points are the vertices (also its fit points), with one knot per vertex. setKnots
// gives chord knots (segment lengths summed from 0); a polyline built from knots and points
// keeps the knots it was given.
//
// It serves ZuPolyline3d (Zu::kPolyline3d) and, at z = 0 with the stored code -Zu::kPolyline2d,
// ZuPolyline2d; the fit data of NURBS curves and the augmented polyline derive from it.
//
// Short or inconsistent data never reads past the arrays: only min(vertices, knots) vertices
// take part. With none the polyline evaluates to the origin, with one to that vertex, with zero
// derivatives in both cases; a segment whose knots coincide evaluates to its start, with the first
// derivative of the nearest segment that has parameter length.
class ZU_EXPORT ZuImpPolyline3d : public ZuImpSplineEnt3d {
public:
    ZuImpPolyline3d();
    ZuImpPolyline3d(const ZuImpPolyline3d& src);
    // Knots and vertices as given, not periodic; interval [first knot, last knot], bounded.
    ZuImpPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points);
    // Chord knots; periodic when the int is 1; interval [0, last knot], bounded, when there is
    // a vertex.
    ZuImpPolyline3d(const WyArray<ZuPoint3d>& points, int periodic);
    // Through the grid points of the discrete spline (of count spans from span first on),
    // with chord knots; interval [0, last knot], bounded. A range the spline does not have
    // gives no vertices.
    explicit ZuImpPolyline3d(const ZuImpDiscreteSpline3d& grid);
    ZuImpPolyline3d(int first, int count, const ZuImpDiscreteSpline3d& grid);
    // The curve's stored interval (or range), then set(curve, interval, tol); interval the
    // range of the knots so made.
    ZuImpPolyline3d(const ZuImpCurve3d& curve, double tol);
    ZuImpPolyline3d(const ZuImpCurve3d& curve, ZuImpInterval range, double tol);
    ~ZuImpPolyline3d() override;

    // Base assignment with the type code, then the modified event.
    ZuImpPolyline3d& operator=(const ZuImpPolyline3d& src);

    // The vertices from the curve's cached sampling over range within tol, their knots the
    // curve's own parameters; the flag word cleared; the modified event. The interval stays.
    ZuImpPolyline3d& set(const ZuImpCurve3d& curve, ZuImpInterval range, double tol);

    int numFitPoints() const { return numControlPoints(); }
    ZuPoint3d fitPointAt(int i) const { return controlPointAt(i); }
    void getFitPointAt(int i, ZuPoint3d& p) const { p = controlPointAt(i); }
    // A copy of the vertices; points is left as it was when it cannot hold them.
    void getFitPoints(WyArray<ZuPoint3d>& points) const;
    // The cached answers forgotten, the virtual setControlPointAt, then the modified event;
    // the knots stay.
    ZuImpSplineEnt3d& setFitPointAt(int i, const ZuPoint3d& p);
    // Vertex i := p, the cached answers forgotten, the modified event, new chord knots, and the
    // modified event again.
    ZuImpSplineEnt3d& setControlPoint(int i, const ZuPoint3d& p);
    // Drops the vertices within tol.equalPoint of the previous kept one (the last vertex always
    // stays, in place of the previous kept one when within the tolerance); chord knots, flag
    // word cleared, modified event. A tolerance that is negative or not a number changes
    // nothing.
    void compressFitData(const ZuTol& tol);

    // The closest point of the vertices and segments to p, into result (bound to this
    // polyline, parameter and point set). Ties go to the earlier segment and, within one
    // segment, to its end vertex, then its start vertex, then the foot inside it.
    void getPlineClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& result,
                                const ZuTol& tol) const;

    // Kinds: Zu::kPolyline3d; for the public view also the served code, with Zu::kPolyline2d in
    // place of Zu::kPolyline3d in a 2D view; then the spline levels. type: Zu::kPolyline3d, or
    // the served code for the public view.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new polyline; null when it cannot be allocated.
    ZuImpObject* copy() const override;
    // The extension library's twin of this polyline; null when the library is missing.
    void* getExternalEntity() const override;
    // Whether p lies on a segment within tol.equalPoint, or on the last vertex within tol:
    // segment receives the nearest such segment (the first on ties) and s the fraction of the
    // way along it, as the ratio of p's distance from the segment's start to its length (0 for
    // a segment shorter than the tolerance, at most 1). A single vertex is segment 0 at s = 0.
    int isOn(const ZuPoint3d& p, int& segment, double& s, const ZuTol& tol) const;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    using ZuImpCurve3d::isOn;
    // A new polyline: a copy mapped by the parallel projection onto the plane along dir, with
    // chord knots. Null when it cannot be made; tol is not used.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // Two new polylines, split at the point of t; each keeps the parameters it had here, and
    // its interval is its knot range. Both null for a t outside the knot range or a polyline
    // with fewer than two vertices.
    void getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // New segments (the caller's, isNew 1) over the range, or over the interval when range is
    // null: the segments of the vertices as a composite explodes them, a segment only partly
    // in the range as a zero-distance offset view of it. The range is read in this polyline's
    // parameter, whatever its knots. 0 with fewer than two vertices or when a block is refused.
    int explode(WyArray<void*>& curves, WyArray<int>& isNew,
                const ZuImpInterval* range) const override;
    // Evaluated on a record of its own, as a point on the polyline would be; derivatives 1 to
    // numDeriv (at most 3).
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    using ZuImpCurve3d::evalPoint;
    // The vertices inside the interval (not at a bounded end, within the interval's tolerance)
    // at which the point or the first derivative jumps within tol, ascending: where the knots
    // are not the chord lengths, the speed jumps at every vertex, and every corner is such a
    // break. Non-zero when there is one.
    int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const override;

    int degree() const override;
    int order() const override;
    int hasFitData() const override;
    // The first and the last vertex; the origin when there is none.
    ZuPoint3d startPoint() const override;
    ZuPoint3d endPoint() const override;

    // The slots the polyline family adds. Indices outside the vertices change nothing.
    // Vertex i := p moved in, chord knots, flag word cleared, modified event.
    virtual void addFitPointAt(int i, const ZuPoint3d& p);
    virtual void deleteFitPointAt(int i);

protected:
    // Chord knots of the vertices (one per vertex), then the modified event; 1, or 0 with the
    // knots as they were when they cannot be held.
    virtual int setKnots();

    // Point and all three derivatives at the record's parameter, for the polyline as the
    // record's pending matrix transforms it.
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

    // The number of vertices that take part (the smaller of the vertex and knot counts).
    int usableCount() const;
    // The segment whose knot span holds t (the first or the last one for t outside), its span
    // into span; -1, span untouched, with fewer than two usable vertices.
    int segmentAt(double t, ZuInterval& span) const;

    // Where a split at t falls: the segment, the fraction along it, and whether the split point
    // is that segment's start or end vertex (which the pieces then do not double).
    struct SplitPlace {
        double param; // t, brought into the knot range
        int segment;
        double fraction;
        bool atStart;
        bool atEnd;
    };
    // False with fewer than two usable vertices or t outside the knot range (beyond the knot
    // tolerance).
    bool findSplit(double t, SplitPlace& place) const;
    // The two pieces of the split: vertices and knots (each keeps the parameters it had here),
    // interval its knot range. False, with the pieces as they were, when a block is refused.
    bool splitInto(const SplitPlace& place, ZuImpPolyline3d& left, ZuImpPolyline3d& right) const;
};

#endif
