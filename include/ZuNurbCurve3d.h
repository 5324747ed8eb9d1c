#ifndef ZU_NURBCURVE3D_H
#define ZU_NURBCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSplineEnt3d.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuEllipArc3d;
class ZuKnotVector;
class ZuLineSeg3d;
class ZuPolyline3d;
class ZuTol;

// A 3D NURBS curve (Zu::kNurbCurve3d), with the fit data it was interpolated from when it has
// any. Every member forwards to the NURBS implementation.
//
// The fit-data members answer 0 and change nothing when the curve holds no fit data (or the
// implementation refuses the edit); otherwise 1. Out-parameters of a refused query keep what
// the caller put in them.
class ZU_EXPORT ZuNurbCurve3d : public ZuSplineEnt3d {
public:
    // The unit segment along the x axis.
    ZuNurbCurve3d();
    // The cubic through the fit points, knots by chord length; a tangent whose flag is 0 is
    // not imposed.
    ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                  const ZuVector3d& endTangent, int startTangentDefined, int endTangentDefined,
                  const ZuTol& fitTolerance);
    ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                  const ZuVector3d& endTangent, int startTangentDefined, int endTangentDefined,
                  Zu::KnotParameterization knotParam, const ZuTol& fitTolerance);
    ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuTol& fitTolerance);
    // One tangent per fit point.
    ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const WyArray<ZuVector3d>& fitTangents,
                  const ZuTol& fitTolerance, int isPeriodic);
    // The arc exactly, as a rational quadratic over the arc's angles.
    explicit ZuNurbCurve3d(const ZuEllipArc3d& arc);
    // The segment as a degree-1 curve from its start to its end, over [0, its length].
    explicit ZuNurbCurve3d(const ZuLineSeg3d& segment);
    ZuNurbCurve3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& controlPoints,
                  int isPeriodic);
    ZuNurbCurve3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& controlPoints,
                  const WyArray<double>& weights, int isPeriodic);
    // The curve of the degree through the polyline's points at its knots.
    ZuNurbCurve3d(int degree, const ZuPolyline3d& fitPolyline, int isPeriodic);
    // The curve converted within epsilon, then raised to at least degree 3, in evaluation
    // mode 1.
    ZuNurbCurve3d(const ZuCurve3d& curve, double epsilon);

    int numFitPoints() const;
    int getFitPointAt(int index, ZuPoint3d& point) const;
    int setFitPointAt(int index, const ZuPoint3d& point);
    int addFitPointAt(int index, const ZuPoint3d& point);
    int deleteFitPointAt(int index);
    int getFitTolerance(ZuTol& fitTolerance) const;
    int setFitTolerance(const ZuTol& fitTolerance);
    // An end without a given tangent leaves its vector as it was (the second form also sets
    // its flag to 0).
    int getFitTangents(ZuVector3d& startTangent, ZuVector3d& endTangent) const;
    int getFitTangents(ZuVector3d& startTangent, ZuVector3d& endTangent, int& startTangentDefined,
                       int& endTangentDefined) const;
    // A zero vector drops that end's tangent.
    int setFitTangents(const ZuVector3d& startTangent, const ZuVector3d& endTangent);
    // A zero flag drops that end's tangent. The curve changes although the member is const:
    // the implementation is not part of the wrapper's constness.
    int setFitTangents(const ZuVector3d& startTangent, const ZuVector3d& endTangent,
                       int startTangentDefined, int endTangentDefined) const;
    int getFitKnotParameterization(Zu::KnotParameterization& knotParam) const;
    int setFitKnotParameterization(Zu::KnotParameterization knotParam);
    // An end without a given tangent gives the zero vector; tangentsExist becomes 1.
    int getFitData(WyArray<ZuPoint3d>& fitPoints, ZuTol& fitTolerance, int& tangentsExist,
                   ZuVector3d& startTangent, ZuVector3d& endTangent) const;
    int getFitData(WyArray<ZuPoint3d>& fitPoints, ZuTol& fitTolerance, int& tangentsExist,
                   ZuVector3d& startTangent, ZuVector3d& endTangent,
                   Zu::KnotParameterization& knotParam) const;
    // New fit data, the curve regenerated from it.
    ZuNurbCurve3d& setFitData(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                              const ZuVector3d& endTangent, const ZuTol& fitTolerance);
    ZuNurbCurve3d& setFitData(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                              const ZuVector3d& endTangent, Zu::KnotParameterization knotParam,
                              const ZuTol& fitTolerance);
    ZuNurbCurve3d& setFitData(const ZuKnotVector& fitKnots, const WyArray<ZuPoint3d>& fitPoints,
                              const ZuVector3d& startTangent, const ZuVector3d& endTangent,
                              const ZuTol& fitTolerance, int isPeriodic);
    ZuNurbCurve3d& setFitData(int degree, const WyArray<ZuPoint3d>& fitPoints,
                              const ZuTol& fitTolerance);
    // The fit data goes; the curve stays.
    int purgeFitData();
    // Fit data from the curve's points at its distinct knots; 0 unless the curve is cubic.
    int buildFitData();
    int buildFitData(Zu::KnotParameterization knotParam);

    void getDefinitionData(int& degree, int& rational, int& periodic, ZuKnotVector& knots,
                           WyArray<ZuPoint3d>& controlPoints, WyArray<double>& weights) const;
    // Non-zero when a break was found; params receives the breaks.
    int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;
    int getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const;

    int addControlPointAt(double newKnot, const ZuPoint3d& point, double weight);
    int deleteControlPointAt(int index);
    ZuNurbCurve3d& insertKnot(double newKnot);
    ZuNurbCurve3d& addKnot(double newKnot);
    int numWeights() const;
    // 0 out of range or on a polynomial curve.
    double weightAt(int index) const;
    ZuSplineEnt3d& setWeightAt(int index, double weight);
    int evalMode() const;
    ZuNurbCurve3d& setEvalMode(int mode);

    ZuNurbCurve3d& makeRational(double weight);
    ZuNurbCurve3d& makeClosed();
    ZuNurbCurve3d& makePeriodic();
    ZuNurbCurve3d& makeNonPeriodic();
    ZuNurbCurve3d& makeOpen();
    ZuNurbCurve3d& elevateDegree(int plusDegree);
    ZuNurbCurve3d& hardTrimByParams(double newStartParam, double newEndParam);
    // The other curve appended where it starts at this curve's end (within ZuContext::gTol).
    ZuNurbCurve3d& joinWith(const ZuNurbCurve3d& curve);
};

#endif
