#ifndef ZU_ANALYTIC_ZUTANGENTCIRCLES_H
#define ZU_ANALYTIC_ZUTANGENTCIRCLES_H

#include "ZuPoint2d.h"

class ZuImpLinearEnt3d;

// Circles in the XY plane tangent to lines and through points, which the fillet and the
// three-line and three-curve arc constructions choose from. Each line is passed as two of its
// points (a, b) and stands for the unbounded line through a along b - a. Every test uses
// ZuContext::gTol; nothing is allocated.
//
// Each solver writes the candidates it finds, in a fixed order, into the caller's record and sets
// count to their number; it leaves count 0 when there is none (the caller clears the record
// first). Entries from count on mean nothing. A solver that hands a degenerate case to another one
// of the family gives that one's answer.

// Up to four candidate circles: candidate k has centre center[k] and radius radius[k].
struct ZuTangentCircles {
    ZuPoint2d center[4];
    double radius[4];
    int count;
};

// The candidate for which the sum over the given points of |radius - |center - p|| is smallest,
// the earliest on a tie; p2 and p3 may be null. -1 when there is no candidate.
int zuiPickTangentCircle(const ZuTangentCircles& circles, const ZuPoint2d& p1, const ZuPoint2d* p2,
                         const ZuPoint2d* p3);

// The real roots of a t^2 + b t + c = 0 in ascending order (a single root twice, also for a
// vanishing a): 1, or 0 when there is none. Coefficients below 1e-13 count as zero.
int zuiSolveQuadratic(double a, double b, double c, double& lower, double& upper);

// The acute angle between the directions of two lines, in [0, pi / 2].
double zuiLineAngle(const ZuImpLinearEnt3d& line1, const ZuImpLinearEnt3d& line2);

// Radius r, touching the line from p2 towards p1 and the line (p3, p4): four candidates, the
// centres on the lines shifted by +-r across each (a degenerate line counts as its point).
void zuiCirclesTangentToTwoLines(ZuTangentCircles& circles, const ZuPoint2d& p1,
                                 const ZuPoint2d& p2, const ZuPoint2d& p3, const ZuPoint2d& p4,
                                 double radius);
// Radius r, touching the line (a, b) and through p: up to two.
void zuiCirclesTangentToLineThroughPoint(ZuTangentCircles& circles, const ZuPoint2d& a,
                                         const ZuPoint2d& b, const ZuPoint2d& p, double radius);
// Radius r through q1 and q2: up to two, one when the points lie a diameter apart.
void zuiCirclesThroughTwoPoints(ZuTangentCircles& circles, const ZuPoint2d& q1, const ZuPoint2d& q2,
                                double radius);
// Touching the parallel lines (a1, b1), (a2, b2) and the line (a3, b3) that crosses them: the two
// circles of the strip on either side of the crossing line's midpoint in the strip.
void zuiCirclesTangentToParallelLines(ZuTangentCircles& circles, const ZuPoint2d& a1,
                                      const ZuPoint2d& b1, const ZuPoint2d& a2, const ZuPoint2d& b2,
                                      const ZuPoint2d& a3, const ZuPoint2d& b3);
// Touching three lines: the incircle, then the excircles opposite the meeting points of lines 2
// and 3, of lines 3 and 1, and of lines 1 and 2 (two circles when two lines are parallel).
void zuiCirclesTangentToThreeLines(ZuTangentCircles& circles, const ZuPoint2d& a1,
                                   const ZuPoint2d& b1, const ZuPoint2d& a2, const ZuPoint2d& b2,
                                   const ZuPoint2d& a3, const ZuPoint2d& b3);
// Through p, touching the lines (a1, b1) and (a2, b2): up to two.
void zuiCirclesThroughPointTangentToTwoLines(ZuTangentCircles& circles, const ZuPoint2d& p,
                                             const ZuPoint2d& a1, const ZuPoint2d& b1,
                                             const ZuPoint2d& a2, const ZuPoint2d& b2);
// Through q1 and q2, touching the line (a, b): up to two.
void zuiCirclesThroughTwoPointsTangentToLine(ZuTangentCircles& circles, const ZuPoint2d& a,
                                             const ZuPoint2d& b, const ZuPoint2d& q1,
                                             const ZuPoint2d& q2);
// Touching the line (t, u) at t and through q: one.
void zuiCircleTangentAtPointThroughPoint(ZuTangentCircles& circles, const ZuPoint2d& t,
                                         const ZuPoint2d& u, const ZuPoint2d& q);
// Touching the line (t, u) at t and the line (a, b): up to two, the one on the side of (a, b)
// first.
void zuiCirclesTangentAtPointToLine(ZuTangentCircles& circles, const ZuPoint2d& t,
                                    const ZuPoint2d& u, const ZuPoint2d& a, const ZuPoint2d& b);

#endif
