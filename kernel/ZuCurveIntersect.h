#ifndef ZU_KERNEL_CURVEINTERSECT_H
#define ZU_KERNEL_CURVEINTERSECT_H

#include "WyArray.h"
#include "Zu.h"

class NmVector;
class ZuCurveIntData;
class ZuCurveSampleData;
class ZuCurveSampleNode;
class ZuImpCurve3d;
class ZuImpInterval;
class ZuImpPointOnCurve3d;
class ZuPoint3d;
class ZuTol;
class ZuVector3d;

// The generic intersection of curves: the subdivision search over the curves' sample trees, the
// local refinement of a parameter pair, the classification of a meeting point and the test for
// a point already found. Everything works in the sampling coordinates of the evaluators it is
// given (their pending matrices), on the first `dimension` coordinates.

// ---------------------------------------------------------------------------------------------
// Refinement

// Newton on x, a parameter of e1's curve in x[0] and one of e2's in x[1], kept in rangeA and
// rangeB (their bounds, whatever their bound bits). Order 1 makes the positions meet within tol;
// order 2 makes positions and scaled tangents meet, a touch. In segment mode x[1] runs over
// [0, 1] along p0 + w (p1 - p0), with e2 and rangeB unused. 1 with x at the solution; 0 with x at
// the last iterate. At most 66 steps; an iteration that bounces between both ends of a range ends
// in the closest approach of the two pieces.
int zuiRefineIntersection(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                          int segmentMode, const NmVector& p0, const NmVector& p1,
                          const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, int order,
                          NmVector& x, double tol);
// Order 1 as a damped Newton iteration: each step kept in its direction and shortened, first
// to stay in rangeA x rangeB, then by halves until it brings the curves closer. A parameter at an
// end whose step points out stays there while the other one moves alone. Slower than
// zuiRefineIntersection but never thrown out of the ranges by a nearly singular step; the
// fallback where that fails. 1 with x at the solution; 0 with x at the last iterate.
int zuiRefineDamped(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                    const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                    double tol);
// Order 1.
int zuiRefineTransversal(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                         int segmentMode, const NmVector& p0, const NmVector& p1,
                         const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                         double tol);
// Order 1, then order 2 from its answer, which replaces x when it succeeds too; 1 whenever order 1
// succeeded. touch, when given, receives whether order 2 succeeded: whether the point is one
// where the curves touch rather than cross.
int zuiRefineTangential(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                        int segmentMode, const NmVector& p0, const NmVector& p1,
                        const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                        double tol, int* touch = nullptr);
// One Newton step for the order from the points and derivatives d1[0 .. order] and d2[0 ..
// order] (each of the problem's dimension). 0, step untouched, when the least-squares solve is
// refused.
int zuiIntersectionNewtonStep(const NmVector* d1, const NmVector* d2, int order, NmVector& step);
// The pair of the two pieces (or of the piece and the segment) that minimises their distance,
// from x within the ranges; 1 when that distance is below tol. The evaluators are moved.
int zuiClosestApproach(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                       int segmentMode, const NmVector& p0, const NmVector& p1,
                       const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                       double tol);

// ---------------------------------------------------------------------------------------------
// Classification and the duplicate test

// How the other curve meets the reference one at the evaluators' parameters, about the normal:
// Zu::kXLeftToRight or Zu::kXRightToLeft for a crossing, Zu::kXTouchLeft or Zu::kXTouchRight for
// a touch, Zu::kXUndetermined when the sides cannot be told.
Zu::ZuXConfig zuiIntersectionConfig(ZuImpPointOnCurve3d& reference, ZuImpPointOnCurve3d& other,
                                    const ZuVector3d& normal, const ZuTol& tol);
// Whether result already holds an isolated point at p (within tol) whose parameters, read in the
// order of the caller, lie within 1e-6 of t1 and t2.
int zuiIsKnownIntersection(const ZuTol& tol, double t1, double t2, const ZuPoint3d& p,
                           const ZuCurveIntData& result);

// ---------------------------------------------------------------------------------------------
// The search

// One curve's part in a search: its evaluator and sample data, the node of the sample tree the
// search stands at, and the parameters found on it. The node is kept here rather than in the
// tree's cursor, so that two sides may share one sample-data object (two equal ranges of one
// curve); the tree's cursor is set to it just before each operation on the tree. samplesAtStart
// is the size of the sample list when the search began: one search may add only so many.
struct ZuIntersectionSide {
    ZuImpPointOnCurve3d* evaluator;
    ZuCurveSampleData* data;
    ZuCurveSampleNode* node;
    WyArray<double>* params;
    int samplesAtStart;
};

// Pieces of two curves against each other. false when the search must stop, which also empties
// both parameter arrays: on a user break, or when a curve has taken more samples than a search
// may (a curve that meets the other more often than can be told).
bool zuiIntersectPieces(ZuIntersectionSide& a, ZuIntersectionSide& b, int dimension, double tol);
// Pieces of a curve against the segment of a line between its points at the range's bounds
// (the line's evaluator is in the sampling space). The parameters found on the curve go to a's
// array; the line's are left to the caller. false when the search must stop, as above.
bool zuiIntersectPiecesWithSegment(ZuIntersectionSide& a, int dimension, ZuImpPointOnCurve3d& line,
                                   const ZuImpInterval& range, double tol);
// Two pieces of one curve, nodeA never after nodeB in parameter; tol is a parameter tolerance.
// false when the search must stop, as above (the samples counted from the call).
bool zuiIntersectPiecesSelf(ZuImpPointOnCurve3d& evaluator, int dimension, ZuCurveSampleData& data,
                            ZuCurveSampleNode* nodeA, ZuCurveSampleNode* nodeB,
                            WyArray<double>& params1, WyArray<double>& params2, double tol);

// The intersections of curve 1 over range 1 with curve 2 over range 2 (which may be two ranges of
// one curve) into result, which is reset first. Coplanar curves are searched in their plane and
// classified about the normal; others get Zu::kXNotCoplanar. Whether the search found any pair.
int zuiIntersectCurves(const ZuImpInterval& range1, const ZuImpInterval& range2,
                       const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                       const ZuVector3d& normal, ZuCurveIntData& result, const ZuTol& tol);
// The points where the curve over the range meets itself, into result, which is reset first.
// Whether any pair was kept.
int zuiIntersectCurveSelf(ZuCurveIntData& result, const ZuTol& tol, const ZuImpCurve3d& curve,
                          const ZuImpInterval& range, const ZuVector3d& normal);

#endif
