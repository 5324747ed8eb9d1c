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

class ZuEvalDataNurbCrv;
class ZuImpFitData3d;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuInterval;
class ZuMatrix3d;
class ZuPointOnCurve3dData;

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
    // The Bezier curve of the points on [0, 1]: degree count - 1, count zeros then count ones.
    explicit ZuImpNurbCurve3d(WyArray<ZuPoint3d> controlPoints);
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
    // through its reversed fit points. The interval stays.
    ZuImpCurve3d& reverseParam() override;
    // A copy mapped by the parallel projection onto the plane along dir; tol is not used.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // A rational curve is judged by its Cartesian points; the negative answer is remembered.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // Two new curves, before and after t; both null when either would be empty.
    void getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // The point and derivatives 1 to numDeriv (at most 3) through the power basis.
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    ZuPoint3d evalPoint(double t) const override;
    // In mode 0 by the de Boor triangle inside the domain, otherwise through the power basis;
    // weight, when given, receives the weight function at t (1 for a polynomial curve).
    ZuPoint3d evalPoint(double t, double* weight) const;
    // The generic sampler, with the curve switched to evaluation mode 1 for good.
    void getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d& onThis,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params,
                         WyArray<ZuVector3d>* firstDerivs,
                         WyArray<ZuVector3d>* secondDerivs) const override;
    using ZuImpSplineEnt3d::getSamplePoints;

    int degree() const override;
    int order() const override;
    int hasFitData() const override;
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

protected:
    // Empty knots and points; rational when the flag is 1.
    ZuImpNurbCurve3d(int degree, int rationalFlag);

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

private:
    friend class ZuImpFitData3d;
    friend class ZuImpSplineEnt3d; // setKnotAt drops the span storage

    // Whether the counts, degree and weights form a definition that can be evaluated.
    bool hasUsableDefinition() const;
    // The shared storage holding the span of c, built or reloaded as needed; null when it
    // cannot be had. needsControlRow: the caller's scheme reads the control values.
    ZuEvalDataNurbCrv* spanStorage(double c, bool needsControlRow) const;
    // Whether a storage was built for this curve's present dimension, order and periodicity.
    bool fits(const ZuEvalDataNurbCrv& storage) const;
    // The storage dropped and the modified event sent: the end of every definition change.
    void definitionChanged();
    // Empties knots, points and weights.
    void clearDefinition();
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
