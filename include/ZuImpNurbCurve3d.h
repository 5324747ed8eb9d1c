#ifndef ZU_IMPNURBCURVE3D_H
#define ZU_IMPNURBCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuCurveIntData;
class ZuEvalDataNurbCrv;
class ZuImpEllipArc3d;
class ZuImpFitData3d;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuImpPolyline3d;
class ZuInterval;
class ZuMatrix3d;
class ZuPointOnCurve3dData;
struct ZuNurbSpanSamples;

// Behind all the NURBS classes: ZuNurbCurve3d and ZuNurbCurve2d (stored Zu::kNurbCurve3d or
// -Zu::kNurbCurve2d), and the cubic splines ZuCubicSplineCurve3d and ZuCubicSplineCurve2d
// (Zu::kCubicSplineCurve3d, -Zu::kCubicSplineCurve2d).
//
// How the definition is kept. Points of a rational curve live in homogeneous form, scaled by
// their weights; accessors that take or give Cartesian points scale on the way. An open curve
// has n points, n + degree + 1 knots and the domain [knot[p], knot[n]]. A periodic one has n
// points, none repeated, and n + 1 knots spanning one period; indices wrap modulo n.
//
// Evaluation works span by span in a cached storage that any change of the definition
// discards and any const query may refill: one thread per curve at a time. Fit data, when the
// curve has it, is what the fit constructors and regenerate build the curve from.
//
// Definitions that make no curve (a negative degree, fewer points than the degree needs,
// counts matching none of the knot formats, weights that are not positive numbers, knots
// that decrease) are refused, the curve unchanged. Without a usable definition the curve
// evaluates to the origin with zero derivatives.
class ZU_EXPORT ZuImpNurbCurve3d : public ZuImpSplineEnt3d {
public:
    enum PeriodicFormat { kNonPeriodicForm = 0, kPeriodicForm = 1 };

    // The unit segment along the x axis: degree 1, knots 0, 0, 1, 1.
    ZuImpNurbCurve3d();
    // Deep, fit data included.
    ZuImpNurbCurve3d(const ZuImpNurbCurve3d& src);
    // setDefinitionData(degree, knots, points, weights, periodic) on an empty curve.
    ZuImpNurbCurve3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                     const WyArray<double>* weights, int periodic);
    // The cubics through fit points: new fit data, then regenerate. With end tangents the curve
    // is left in evaluation mode 1.
    ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points, const ZuVector3d& startTangent,
                     const ZuVector3d& endTangent, int startTangentFlag, int endTangentFlag,
                     Zu::KnotParameterization k, const ZuTol& tol);
    ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points, const ZuTol& tol);
    ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& tangents,
                     const ZuTol& tol, int periodic);
    ZuImpNurbCurve3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                     const WyArray<ZuVector3d>& tangents, const ZuTol& tol, int periodic);
    // The curve of the degree through the polyline's points at its knots, the knots averaged
    // from those parameters; closed, a periodic curve over the points but the last, which
    // closes the polygon. The degree comes down to what the points allow; a point whose
    // parameter does not pass the previous one is left out; without two points, or when the
    // collocation system has no solution, there is no curve.
    ZuImpNurbCurve3d(int degree, const ZuImpPolyline3d& polyline, int closed);
    // As the polyline form, through new chord fit data of the points, which the curve keeps
    // (the closed knots then start at 0).
    ZuImpNurbCurve3d(int degree, const WyArray<ZuPoint3d>& points, const ZuTol& tol, int periodic);
    // The Bezier curve of the points on [0, 1]: degree count - 1, count zeros then count ones.
    explicit ZuImpNurbCurve3d(WyArray<ZuPoint3d> controlPoints);
    // The arc exactly, as degree-2 rational pieces of up to a quarter turn each (at most four),
    // over its angles.
    explicit ZuImpNurbCurve3d(const ZuImpEllipArc3d& arc);
    // The segment of a linear entity, degree 1 with knots 0, 0, L, L for its length L. An open
    // side is first closed one parameter unit from the other side ([0, 1] with both open).
    explicit ZuImpNurbCurve3d(const ZuImpLinearEnt3d& line);
    // The polyline itself: its vertices and knots, the end knots doubled.
    explicit ZuImpNurbCurve3d(const ZuImpPolyline3d& polyline);
    // Any curve: polylines, lines, arcs and composites of exact kinds exactly, NURBS curves of
    // degree 3 or less as copies (fit data included); anything else as the C1 cubic through
    // samples that follow it within tol, without fit data. The members of a composite are
    // converted and joined, a gap between two of them kept as a break in the curve. The
    // sampling refuses a NaN or negative tol and a range not bounded on both sides (no curve
    // then); a tol of 0 samples at ZuContext::gTol's point tolerance.
    ZuImpNurbCurve3d(const ZuImpCurve3d& curve, double tol);
    // The cubic on [a, b] from p0 to p1 that leaves along t0 and arrives along t1, its inner
    // legs sized from where the two tangent lines pass each other. No curve unless a < b.
    ZuImpNurbCurve3d(ZuPoint3d p0, ZuVector3d t0, ZuPoint3d p1, ZuVector3d t1, double a, double b);
    ~ZuImpNurbCurve3d() override;

    // The whole definition and a copy of the fit data; mode 0; the modified event. When the
    // copies cannot be held the curve stays as it was.
    ZuImpNurbCurve3d& operator=(const ZuImpNurbCurve3d& src);

    // The flag form matches the served public code; otherwise Zu::kNurbCurve3d, then the spline
    // levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    // Zu::kNurbCurve3d, or the served code (unsigned) for the public view.
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    // The spline base's equality, the same degree and weights within tol.equalPoint.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // The Cartesian control points mapped and re-weighted; the fit data follows.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    // A periodic curve given an interval other than its domain is first made non-periodic,
    // with the same shape.
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    using ZuImpSplineEnt3d::setInterval;
    // Knot gaps and control points reversed; a non-periodic curve with fit data is fitted anew
    // through its reversed fit points (and made periodic when they close with two equal end
    // tangents, as setFitData makes it). The interval stays.
    ZuImpCurve3d& reverseParam() override;
    // Degenerate: without knots or control points (a copy is handed out); with an interval under
    // 1e-4 of the knot range whose ends meet within tol (a position); with a first derivative
    // zero within tol at a knot, or a run of coincident stored control points as long as the
    // degree, or one shorter where the polygon turns back at it (a copy). entity is the caller's,
    // null with the answer 0.
    int isDegenerate(ZuImpEntity3d*& entity, const ZuTol& tol) const override;
    using ZuImpSplineEnt3d::isDegenerate;
    // The block over the interval; for a curve degenerate under ZuContext::gTol, its point, or the
    // principal block of its Cartesian control points (their box when oriented is 0).
    ZuImpBoundBlock3d boundBlock(int dimension, int oriented) const override;
    using ZuImpSplineEnt3d::boundBlock;
    // Whether x lies on the curve within tol, searched over the knot range span by span (the
    // interval not consulted): the samples of each span (cached on the curve) that pass near x
    // are refined on the curve. param receives the parameter found, or else that of the last
    // place tried (it stays as it was when none was).
    int isOn(const ZuPoint3d& x, double& param, const ZuTol& tol) const override;
    using ZuImpSplineEnt3d::isOn;
    // onThis bound to this curve at the point nearest to x over the knot range (the interval
    // not consulted), the start of the domain first; the curve is left in evaluation mode 1. A
    // point that is not a number gives a parameter and point that are none; a curve without
    // knots or points binds onThis at its interval's lower bound.
    void getClosestPointTo(const ZuPoint3d& x, ZuImpPointOnCurve3d& onThis,
                           const ZuTol& tol) const override;
    // The arc length from `from` to `to` (negative when from > to), span by span over the knot
    // range: adaptive Gauss-Kronrod to the absolute tolerance tol inside, and spans at an end
    // whose weight is below a tenth of its neighbour's marched from that end by adaptive
    // Simpson steps. A
    // periodic curve is measured round its period. NaN for a tol or a bound that is not a
    // number, or a negative tol; 0 without a definition.
    double length(double from, double to, double tol) const override;
    // The parameter at `length` from datum, forward (positiveDirection non-zero) or backward,
    // within one period after (before) datum on a periodic curve, else within the interval:
    // Newton steps on the speed, and a bisection each round. The far end of the range when the
    // length is what is available there within tol; 0 when it asks for more, on a user break
    // and for arguments that are not numbers.
    double paramAtLength(double datum, double length, int positiveDirection,
                         double tol) const override;
    // The intersections with other into result, in this curve's order: a curve without C1
    // breaks or knots where it stands still is searched as any curve; otherwise result is
    // emptied and each smooth piece between them (cut 1e-5 of its length short of a knot where
    // the curve stands still) is searched on a copy, the points merged without duplicates and
    // the shared stretches joined across the cuts. Whether any piece met other.
    int intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                      ZuCurveIntData& result, const ZuTol& tol) const override;
    using ZuImpSplineEnt3d::intersectWith;
    // A copy mapped by the parallel projection onto the plane along dir; tol is not used.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // A rational curve is judged by its Cartesian points; the negative answer is remembered.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // Two new curves, before and after t; both null when either would be empty. A periodic
    // curve is split in its clamped form, t first brought into the period.
    void getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // The point and derivatives 1 to numDeriv (at most 3) through the power basis.
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    ZuPoint3d evalPoint(double t) const override;
    // In mode 0 by the de Boor triangle inside the domain, otherwise through the power basis;
    // weight, when given, receives the weight function at t (1 for a polynomial curve).
    ZuPoint3d evalPoint(double t, double* weight) const;
    // A NURBS curve served as itself (isKindOf(Zu::kNurbCurve3d, 1)) is appended to a copy
    // by joinWith; any other curve, or one whose start misses this curve's end by more than
    // tol, joins it in a new composite as the curve base's join makes it.
    ZuImpCurve3d* join(ZuImpCurve3d* other, const ZuTol& tol) const override;
    // The generic sampler, with the curve switched to evaluation mode 1 for good.
    void getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d& onThis,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params,
                         WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const override;
    using ZuImpSplineEnt3d::getSamplePoints;

    // The breaks can only lie at distinct interior knots of at least the degree's multiplicity;
    // each is judged by the point and first derivative on either side of it. The C1 breaks: such
    // knots strictly inside the bounded sides of the interval (by more than its tolerance) where
    // the point or the first derivative jumps within tol. Non-zero when there is one.
    int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const override;
    // The G1 breaks, the interval not consulted: the point jumps within tol, a first derivative
    // vanishes under ZuContext::gTol, or the two do not point the same way within tol.
    int getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;

    int degree() const override;
    int order() const override;
    int hasFitData() const override;

    // The fit data. Without it every query answers 0 with its outputs untouched, and every
    // edit answers 0 and changes nothing. An edit changes the fit data and regenerates the
    // curve from it (the caller's points, tolerance and parameterization kept); an index
    // outside the array it addresses, a NaN or negative tolerance and a parameterization
    // without a knot rule are refused the same way.
    int numFitPoints() const;
    int getFitPointAt(int i, ZuPoint3d& p) const;
    // Entry i of the tangent array, whatever its form.
    int getFitTangentAt(int i, ZuVector3d& v) const;
    int getFitTolerance(ZuTol& tol) const;
    // The given end tangents; an end without one leaves its output (and, in the second form,
    // sets its defined flag to 0).
    int getFitTangents(ZuVector3d& start, ZuVector3d& end) const;
    int getFitTangents(ZuVector3d& start, ZuVector3d& end, int& startDefined,
                       int& endDefined) const;
    int getFitKnotParameterization(Zu::KnotParameterization& k) const;
    // The points, tolerance and parameterization; an end without a given tangent gives the
    // zero vector; tangentsExist is always 1.
    int getFitData(WyArray<ZuPoint3d>& points, ZuTol& tol, int& tangentsExist, ZuVector3d& start,
                   ZuVector3d& end, Zu::KnotParameterization& k) const;
    // Whether the curve passes through every fit point at its knot and meets each end's
    // condition (the given tangent as first derivative, else a zero second derivative), all
    // under ZuContext::gTol.
    int isInterpolating() const;
    int setFitPointAt(int i, const ZuPoint3d& p);
    int setFitTangentAt(int i, const ZuVector3d& v);
    int setFitTolerance(const ZuTol& tol);
    // A zero vector clears that end's tangent.
    int setFitTangents(const ZuVector3d& start, const ZuVector3d& end);
    // A zero flag removes that end's tangent.
    int setFitTangents(const ZuVector3d& start, const ZuVector3d& end, int startFlag, int endFlag);
    // Leaving knots as given with at most two tangents also drops the end tangents. The
    // present parameterization answers 1 without regenerating.
    int setFitKnotParameterization(Zu::KnotParameterization k);
    // i from 0 to the count. With knots as given, or a kinked curve, the new point takes a
    // knot halfway along the span it falls in (the end spans for i at either end), the knots
    // become given, and given end tangents are cleared.
    int addFitPointAt(int i, const ZuPoint3d& p);
    // Not below three fit points. With knots as given, or kinks, the point's knot goes with it
    // (the neighbouring inner one at either end) and given end tangents are cleared.
    int deleteFitPointAt(int i);
    // Coincident neighbours merged; the curve is not regenerated.
    int compressFitData();
    // The fit data goes; the curve stays.
    int purgeFitData();
    // New fit data (knots given one per point), then the curve regenerated from it and, for
    // isPeriodic, made periodic.
    ZuImpNurbCurve3d& setFitData(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                 const ZuVector3d& start, const ZuVector3d& end, const ZuTol& tol,
                                 int isPeriodic);
    // New fit data (knots by k), the curve regenerated and, when the points close with two
    // equal end tangents, made periodic.
    ZuImpNurbCurve3d& setFitData(const WyArray<ZuPoint3d>& points, const ZuVector3d& start,
                                 const ZuVector3d& end, Zu::KnotParameterization k,
                                 const ZuTol& tol);
    // New chord fit data without tangents; the degree counts only for the kink test of the
    // regeneration (a degree below 1 is refused).
    ZuImpNurbCurve3d& setFitData(int degree, const WyArray<ZuPoint3d>& points, const ZuTol& tol);
    // Divided by its weight when rational; the origin out of range.
    ZuPoint3d controlPointAt(int i) const override;
    // Stores p, times weight i on a rational curve; existing fit data is derived afresh from the
    // changed curve. Ignored for an i that is no point index.
    ZuImpSplineEnt3d& setControlPointAt(int i, const ZuPoint3d& p) override;

    // A knot at t with a control point (weighted when rational) where the Greville abscissae
    // place it; 0 with nothing changed where the knot already has the degree's multiplicity.
    int addControlPointAt(double t, const ZuPoint3d& p, double weight);
    // Removes point i together with a knot, or lowers the degree where the counts call for it;
    // 0 when i is no point index or the curve cannot spare a point.
    int deleteControlPointAt(int i);
    int numWeights() const { return mWeights.length(); }
    // Weight i; 0 out of range.
    double weightAt(int i) const;
    // Weight i := w, the stored point rescaled so the Cartesian point stays; nothing on a
    // polynomial curve, out of range, or for a weight (new or old) that is not a positive
    // number.
    ZuImpSplineEnt3d& setWeightAt(int i, double w);
    int evalMode() const { return mEvalMode; }
    // 0: de Boor where possible; 1: the power basis always. A change rebuilds the storage.
    ZuImpNurbCurve3d& setEvalMode(int mode);

    // The point as the sum of the basis functions at t times the control points.
    ZuPoint3d evalCannonPoint(double t) const;

    // The definition with Cartesian control points and the weights (empty when polynomial).
    void getDefinitionData(int& degree, int& rational, int& periodic, ZuKnotVector& knots,
                           WyArray<ZuPoint3d>& points, WyArray<double>& weights) const;
    // Replaces the definition; the knot format follows from the counts (n points, K knots):
    // n = K - 1 periodic; n = K periodic with the last point dropped; n + degree + 1 = K
    // non-periodic, converted to clamped end knots when they are not. Weights make the curve
    // rational when there are n of them. The fit data goes for good. Refused input (see the
    // class comment) leaves the curve as it was. The last int is not used.
    ZuImpNurbCurve3d& setDefinitionData(int degree, const ZuKnotVector& knots,
                                        const WyArray<ZuPoint3d>& points,
                                        const WyArray<double>* weights, int);
    // Whether the stored control points that shape the span of t lie on one line within tol;
    // span receives the span and line the unbounded line through its first and last such
    // points.
    int isLocallyLinear(double t, ZuInterval& span, ZuImpLinearEnt3d& line, const ZuTol& tol) const;

    PeriodicFormat getPeriodicity() const;

    // Rational with every weight multiplied by w (weights of w for a polynomial curve); the
    // shape stays. Nothing for a w that is not a positive number.
    ZuImpNurbCurve3d& makeRational(double w);
    // Closes an open curve, first cut down to its interval. With the periodic-spline switch
    // set: closed fit data regenerated, or a cubic bridge from the end back to the start
    // appended. With it clear: closed fit data regenerated, or the control polygon, without
    // the points that repeat the first, taken as a uniform periodic curve (not when fewer than
    // the degree, or fewer than 3, would be left).
    ZuImpNurbCurve3d& makeClosed();
    // Closed as makeClosed closes, then (switch clear) in the periodic form; false for a
    // degenerate curve and for one whose closed form does not join smoothly enough to be
    // periodic (it is then left closed).
    bool makePeriodic();
    // The clamped form of a periodic curve.
    ZuImpNurbCurve3d& makeNonPeriodic();
    // Opens a closed curve, first cut down to its interval. Switch set: the last span is cut
    // off. Switch clear: the last fit point goes (fit data of more than two points), or a
    // periodic curve is clamped at both ends over the same control points, or the last control
    // point goes.
    ZuImpNurbCurve3d& makeOpen();
    // Appends other (non-periodic, as its interval shows it) at the end of this curve (as its
    // interval shows it): end weights matched, the lower degree raised, other's knots shifted
    // to follow on, one junction knot removed where the ends meet within ZuContext::gTol.
    // Nothing when either curve is periodic or has no usable definition, when tol is not
    // usable, or when other's start misses this curve's end by more than tol. The fit data
    // stays as it was.
    ZuImpNurbCurve3d& joinWith(const ZuImpNurbCurve3d& other, const ZuTol& tol);
    // The definition cut down to [a, b] by full-multiplicity insertion (a periodic curve made
    // clamped first); with both at the domain ends only the interval is set. Fit data is
    // rebuilt from the cut curve with its parameterization and fit tolerance. Nothing unless
    // startDomain <= a < b <= endDomain within the knot tolerance.
    ZuImpNurbCurve3d& hardTrimByParams(double a, double b);
    // hardTrimByParams over the interval, an open or untrimmed side standing for its domain
    // end; nothing when neither side is trimmed.
    ZuImpNurbCurve3d& hardTrim();

    // The cubic on [a, b] with those end points and end derivatives, non-rational, without fit
    // data; the interval stays. Nothing unless a < b.
    ZuImpNurbCurve3d& setToHermiteCubic(const ZuPoint3d& p0, const ZuPoint3d& p1,
                                        const ZuVector3d& d0, const ZuVector3d& d1, double a,
                                        double b);
    // out := the n-th derivative curve over this curve's knots and interval: degree p - n,
    // periodic when this curve is; a copy for n = 0, the unit segment along x for n above the
    // degree. A rational curve (whose derivative is no polynomial of its knots) and a negative
    // n leave out as it was; out's fit data stays in every case but n = 0.
    void getDerivativeCurve(int n, ZuImpNurbCurve3d& out) const;

    // Appends the definition as one binary record to the file at path (little-endian: int32
    // degree, int32 periodic, the period when periodic, int32 knot count, the knots, int32
    // rational, int32 point count, per point x, y, z as stored and the weight when rational).
    // Nothing is written when the file cannot be opened.
    void record(const wchar_t* path) const;

    // Rebuilds knots and control points from the fit data: the C2 cubic through the fit
    // points with tangent or natural ends, the C1 cubic with a tangent at every point, or
    // stretch by stretch between kinks. Does nothing without usable fit data (at least two
    // points, one strictly increasing knot each). Sends no event.
    ZuImpNurbCurve3d& regenerate();
    // New fit data from the points at the distinct knots, classified by their knots; 0 (the
    // fit data kept) for a curve that is not cubic or has fewer than two distinct knots.
    int buildFitData(Zu::KnotParameterization k);
    // Adds count copies of the knot t, fewer where its multiplicity would pass the order; the
    // curve keeps its shape. An open curve ignores a t outside its domain.
    ZuImpNurbCurve3d& insertKnot(double t, int count);
    // Raises the multiplicity of t to the given one by insertion; a periodic curve is left
    // alone.
    ZuImpNurbCurve3d& addKnot(double t, int multiplicity);
    // At a knot strictly inside the domain with at least the order's multiplicity: the copies
    // beyond the order go, and one more where the pieces meet within tol, so that the curve
    // keeps its shape. Periodic curves, lower multiplicities, end knots and an unusable tol
    // change nothing.
    ZuImpNurbCurve3d& removeKnot(double t, const ZuTol& tol);
    // The same curve with its degree raised by `by`, every distinct knot repeated `by` more
    // times; a periodic curve ends in its clamped form. Nothing for a `by` below 1, or for a
    // knot vector whose ends are not clamped with exactly the order's multiplicity or that
    // repeats a knot more often than the order. The fit data stays as it was.
    ZuImpNurbCurve3d& elevateDegree(int by);

protected:
    // Empty knots and points; rational when the flag is 1.
    ZuImpNurbCurve3d(int degree, int rationalFlag);

    // From angle start to angle end on the circle x^2 + y^2 = 1 at z = 0, as degree-2 rational
    // pieces; the interval stays. Nothing for a span that is negative, not finite, or of two turns
    // or more (where a piece's corner weight would vanish).
    ZuImpNurbCurve3d& setToUnitArc(double start, double end);

    // From the record's evaluator data, a span storage of its own.
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

    // The shared span storage.
    void setCurrentStorage() const;
    void resetCurrentStorage() const;
    void freeCurrentStorage() const;
    void setCurrentData(double t) const;
    void setCurrentData(double t, ZuEvalDataNurbCrv& storage) const;
    // As setCurrentData, but a t on a knot takes the span that ends there.
    void setCurrentDataLeft(double t, ZuEvalDataNurbCrv& storage) const;
    // t moved off the domain ends by min(half the domain, 1e-8), to choose a span.
    double intervalParam(double t) const;
    // A periodic curve's t shifted by whole periods into the domain.
    double bringParamToBounds(double t) const;
    ZuPoint3d evalPntDerivInPowerBasis(double t, int n, ZuVector3d* derivs, double* weight) const;
    ZuPoint3d evalPntInForwardDiffBasis(double t) const;

    // Stores the clamped equivalent of a non-periodic definition with any knot vector of
    // n + degree + 1 knots; the points in the stored form. The curve's arrays must be empty.
    void setFromUnclampedLongFormat(int degree, const ZuKnotVector& knots,
                                    const WyArray<ZuPoint3d>& points,
                                    const WyArray<double>* weights);

    // Between the clamped non-periodic form and the short periodic form, with the same shape;
    // false when the curve does not close periodically.
    bool setPeriodicity(PeriodicFormat form);
    // Both clamped ends unclamped in place; false (nothing changed) when an end cannot be.
    bool unclampedCurveToLongFormat();
    void convertUnclampedLongToShort();

    // Every copy of the interior knot t goes, with one control point per copy: the shape
    // changes, for the caller to regenerate. 0 with nothing changed on a periodic curve, at an
    // end of the domain or where no knot lies within the knot tolerance.
    int removeKnotAtValue(double t);

    bool hasKinks(WyArray<double>& kinks) const;
    void regenerateWithKinks(const WyArray<double>& kinks);
    void computeKinkedCurveSegment(int& firstKnot, int lastKnot, int& firstPoint,
                                   int& firstFitPoint, const WyArray<ZuPoint3d>& fitPoints,
                                   const WyArray<int>& kinkIndices, WyArray<ZuPoint3d>& out);
    bool calculateKnotParamFromFpAndKnots(const WyArray<ZuPoint3d>& points,
                                          const WyArray<double>& knots,
                                          Zu::KnotParameterization requested,
                                          Zu::KnotParameterization& found) const;

    int mDegree;
    WyArray<double> mWeights;
    ZuImpFitData3d* mFitData;
    mutable int mEvalMode; // sampling switches it from const queries
    mutable ZuEvalDataNurbCrv* mEvalData;
    // The sampled knot spans of the point queries; dropped with the evaluation storage.
    mutable ZuNurbSpanSamples* mSpanSamples = nullptr;

private:
    friend class ZuImpDiscreteSpline3d; // reads the span tables of its source
    friend class ZuImpFitData3d;
    friend class ZuImpSplineEnt3d; // setKnotAt drops the span storage

    // The knot index where the span walk of the point queries ends.
    int lastWalkIndex() const;
    // The sampled spans of the walk from knot start on, knot gaps up to gap merged: the kept
    // set when it holds that walk, else a new one, kept; null when it cannot be held.
    ZuNurbSpanSamples* spanSamples(int start, double gap) const;
    void dropSpanSamples() const;
    // The nearest point to x that Newton's method finds on the curve from t0 within [lo, hi],
    // a part of the span ending at spanEnd (the last of the walk when endsWalk), evaluated on
    // the span's power form about centre when form is given; never farther than the start. Its
    // parameter, with its point and squared distance.
    double refineNearest(const ZuPoint3d& x, double t0, double lo, double hi, double spanEnd,
                         bool endsWalk, const double* form, double centre, ZuPoint3d& point,
                         double& d2) const;
    // Whether every control point lies in the plane z = 0.
    bool liesInXYPlane() const;
    // The crossings of this curve over [s, e] with other over its interval, both in the XY
    // plane, from their sampled spans: found (reset) receives them as the general search
    // stores them. false, found unspecified, where the curves may touch or share a stretch, or
    // the case is not one of two such curves: the general search answers then.
    bool intersectPlanar(const ZuImpNurbCurve3d& other, double s, double e,
                         const ZuVector3d& planeNormal, ZuCurveIntData& found,
                         const ZuTol& tol) const;
    // Where the distance of this curve at t and other at w leads, the parameters kept in
    // range[0 .. 1] and range[2 .. 3]: 1 into a well of its own (a local minimum) farther
    // apart than apart, no meeting there; -1 down to apart or below, t and w there; 0 when
    // it cannot be told.
    int nearMiss(const ZuImpNurbCurve3d& other, double& t, double& w, const double* range,
                 double apart) const;
    // |K'(t)| of the curve behind the handle, for the integrators.
    static double speedAt(void* curve, double t);
    // The length over [lo, hi] (lo <= hi) of the knot spans there.
    double lengthInDomain(double lo, double hi, double tol) const;
    // Whether the counts, degree and weights form a definition that can be evaluated.
    bool hasUsableDefinition() const;
    // The shared storage holding the span of c, built or reloaded as needed; null when it
    // cannot be had. needsControlRow: the caller's scheme reads the control values.
    ZuEvalDataNurbCrv* spanStorage(double c, bool needsControlRow) const;
    // Whether a storage was built for this curve's present dimension, order and periodicity.
    bool fits(const ZuEvalDataNurbCrv& storage) const;
    // The storage dropped and the modified event sent: the end of every definition change.
    void definitionChanged();
    // definitionChanged, then the natural interval: the end of every change of form.
    void formChanged();
    // The interpolation of the two constructors above; false, no curve, when it cannot be made.
    bool interpolateThrough(int degree, const WyArray<double>& params,
                            const WyArray<ZuPoint3d>& points, bool closed, bool fromZero);
    // The end of every fit-data edit: storage dropped, regenerate, modified event; 1.
    int fitDataEdited();
    // joinWith's work; false with nothing changed when it does not apply. Without tol the
    // ends are not compared: a gap stays as a knot of full multiplicity.
    bool appendCurve(const ZuImpNurbCurve3d& other, const ZuTol* tol);
    // The shared storage kept, its span unloaded: knot edits that keep the shape shift the
    // knots its span reads.
    void unloadSpan() const;
    // Control point i and its weight go.
    void removeControlPoint(int i);
    // Empties knots, points and weights.
    void clearDefinition();
    // The conversion of the constructor from any curve; a NURBS curve keeps its interval when
    // keepInterval is set.
    void convertFrom(const ZuImpCurve3d& curve, double tol, bool keepInterval);
    // A new polynomial definition (no weights), with mode 0 and the storage dropped; the fit
    // data stays. False, nothing changed, when it cannot be held.
    bool takeDefinition(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                        std::uint16_t flags);
    // The C2 and C1 cubics of regenerate on the fit points and knots.
    bool interpolateC2(const ZuImpFitData3d& fit);
    bool interpolateC1(const ZuImpFitData3d& fit);
    void reverseFitData();
};

// The process-wide switch of the closing and periodic forms: version 0 sets it, any other
// clears it; it is clear at load.
ZU_EXPORT void zuiSetPeriodicSplineVersion(int version);
// out := the averages of d consecutive knots (knot i + 1 to knot i + d, for i = 0 to
// K - d - 2): the Greville abscissae when d is the degree. Empty for d < 1; out's tolerance
// stays.
ZU_EXPORT void zuiGetBlossomAverage(const ZuKnotVector& knots, int d, ZuKnotVector& out);
// The indices of the knots that enclose t: (0, 0) at or below the first knot, (K - 1, K - 1)
// at or above the last, (i, i) on knot i, else (i - 1, i). (-1, -1) without knots.
ZU_EXPORT void zuiGetContainingIntervalIndices(const ZuKnotVector& knots, double t, int& low,
                                               int& high);

#endif
