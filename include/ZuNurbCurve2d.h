/*
 * Gives a plane NURBS curve two faces: its definition (degree, knots, control points, weights)
 * and, when it has any, the fit points, tangents and tolerance it was interpolated from. Setting
 * fit data regenerates the curve from it, while purging it leaves the curve in place. The fit
 * queries and edits answer 0 on a curve without fit data, until setFitData or buildFitData
 * supplies some. Edits that return a reference carry no status, so their preconditions have to be
 * checked before the call.
 */
#ifndef ZU_NURBCURVE2D_H
#define ZU_NURBCURVE2D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuSplineEnt2d.h"
#include "ZuVector2d.h"

class ZuCurve2d;
class ZuEllipArc2d;
class ZuKnotVector;
class ZuLineSeg2d;
class ZuPolyline2d;
class ZuTol;

// A 2D NURBS curve on the 3D NURBS implementation with z = 0 (stored code -Zu::kNurbCurve2d):
// the members of ZuNurbCurve3d, points and vectors lifted to z = 0 on the way in and z
// dropped on the way out.
//
// Where ZuNurbCurve3d leaves a refused query's point or tangent as the caller had it, this
// class hands back (0, 0): a missing fit point, and an end without a given tangent.
class ZU_EXPORT ZuNurbCurve2d : public ZuSplineEnt2d {
public:
    ZuNurbCurve2d();
    // The two flags decide whether a tangent counts: with startTangentDefined 0 the start vector
    // is not imposed, whatever it holds.
    ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                  const ZuVector2d& endTangent, int startTangentDefined, int endTangentDefined,
                  const ZuTol& fitTolerance);
    ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                  const ZuVector2d& endTangent, int startTangentDefined, int endTangentDefined,
                  Zu::KnotParameterization knotParam, const ZuTol& fitTolerance);
    ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuTol& fitTolerance);
    // The two arrays run in parallel, one tangent for each fit point.
    ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const WyArray<ZuVector2d>& fitTangents,
                  const ZuTol& fitTolerance, int isPeriodic);
    explicit ZuNurbCurve2d(const ZuEllipArc2d& arc);
    // Exact and of degree 1, with length as parameter: the segment from (0, 0) to (3, 4) runs over
    // [0, 5].
    explicit ZuNurbCurve2d(const ZuLineSeg2d& segment);
    ZuNurbCurve2d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint2d>& controlPoints,
                  int isPeriodic);
    ZuNurbCurve2d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint2d>& controlPoints,
                  const WyArray<double>& weights, int isPeriodic);
    ZuNurbCurve2d(int degree, const ZuPolyline2d& fitPolyline, int isPeriodic);
    // Unlike the segment constructor, this one raises the result to at least degree 3, so a
    // straight curve also arrives as a cubic.
    ZuNurbCurve2d(const ZuCurve2d& curve, double epsilon);

    int numFitPoints() const;
    // Test the return value, not the point: (0, 0) may be a real fit point as well as the answer
    // to a refused query.
    int getFitPointAt(int index, ZuPoint2d& point) const;
    int setFitPointAt(int index, const ZuPoint2d& point);
    int addFitPointAt(int index, const ZuPoint2d& point);
    int deleteFitPointAt(int index);
    int getFitTolerance(ZuTol& fitTolerance) const;
    int setFitTolerance(const ZuTol& fitTolerance);
    // The (0, 0) given for an end without a tangent can go straight back into setFitTangents,
    // where a zero vector drops that end's tangent.
    int getFitTangents(ZuVector2d& startTangent, ZuVector2d& endTangent) const;
    int setFitTangents(const ZuVector2d& startTangent, const ZuVector2d& endTangent);
    int getFitKnotParameterization(Zu::KnotParameterization& knotParam) const;
    int setFitKnotParameterization(Zu::KnotParameterization knotParam);
    // tangentsExist becomes 1 even when neither end has a tangent; a zero vector is what marks a
    // free end.
    int getFitData(WyArray<ZuPoint2d>& fitPoints, ZuTol& fitTolerance, int& tangentsExist,
                   ZuVector2d& startTangent, ZuVector2d& endTangent) const;
    int getFitData(WyArray<ZuPoint2d>& fitPoints, ZuTol& fitTolerance, int& tangentsExist,
                   ZuVector2d& startTangent, ZuVector2d& endTangent,
                   Zu::KnotParameterization& knotParam) const;
    ZuNurbCurve2d& setFitData(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                              const ZuVector2d& endTangent, const ZuTol& fitTolerance);
    ZuNurbCurve2d& setFitData(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                              const ZuVector2d& endTangent, Zu::KnotParameterization knotParam,
                              const ZuTol& fitTolerance);
    ZuNurbCurve2d& setFitData(const ZuKnotVector& fitKnots, const WyArray<ZuPoint2d>& fitPoints,
                              const ZuVector2d& startTangent, const ZuVector2d& endTangent,
                              const ZuTol& fitTolerance, int isPeriodic);
    ZuNurbCurve2d& setFitData(int degree, const WyArray<ZuPoint2d>& fitPoints,
                              const ZuTol& fitTolerance);
    int purgeFitData();
    // Works on cubics only: after elevateDegree(1) has taken a cubic to degree 4, this answers 0.
    int buildFitData();
    int buildFitData(Zu::KnotParameterization knotParam);

    void getDefinitionData(int& degree, int& rational, int& periodic, ZuKnotVector& knots,
                           WyArray<ZuPoint2d>& controlPoints, WyArray<double>& weights) const;
    // A result of 0 means that no break was found.
    int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;
    int getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;

    int addControlPointAt(double newKnot, const ZuPoint2d& point, double weight);
    int deleteControlPointAt(int index);
    ZuNurbCurve2d& insertKnot(double newKnot);
    ZuNurbCurve2d& addKnot(double newKnot);
    int numWeights() const;
    // Also 0 on a polynomial curve, so a 0 here is not a weight to compute with.
    double weightAt(int index) const;
    // Returns the base class, so a chained call sees only the members of ZuSplineEnt2d from here
    // on.
    ZuSplineEnt2d& setWeightAt(int index, double weight);
    int evalMode() const;
    ZuNurbCurve2d& setEvalMode(int mode);

    ZuNurbCurve2d& makeRational(double weight);
    ZuNurbCurve2d& makeClosed();
    ZuNurbCurve2d& makePeriodic();
    ZuNurbCurve2d& makeNonPeriodic();
    ZuNurbCurve2d& makeOpen();
    ZuNurbCurve2d& elevateDegree(int plusDegree);
    ZuNurbCurve2d& hardTrimByParams(double newStartParam, double newEndParam);
    // The other curve must start where this one ends, within the global ZuContext::gTol, as no
    // tolerance is passed.
    ZuNurbCurve2d& joinWith(const ZuNurbCurve2d& curve);
};

#endif
