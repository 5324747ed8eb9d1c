#ifndef ZU_KERNEL_CURVECHORDWALKER_H
#define ZU_KERNEL_CURVECHORDWALKER_H

#include "WyArray.h"
#include "ZuAllocated.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// Hands out the spans of [a, b] in increasing parameter, each flat within a chord tolerance:
// the curve cut at the given tangent breaks, a span split in halves until its chord stays near
// the curve at three inner parameters. The spans wait on a stack whose top is the lowest
// parameter, so only one descent is held at a time.
class ZuCurveChordWalker : public ZuAllocated {
public:
    // The stack holds b, the breaks strictly between a and b (flagged as breaks), and a on top;
    // the walker evaluates through its own copy of onCurve.
    ZuCurveChordWalker(const ZuImpPointOnCurve3d& onCurve, const WyArray<double>& breaks, double a,
                       double b, double chordTol);
    ~ZuCurveChordWalker();
    ZuCurveChordWalker(const ZuCurveChordWalker&) = delete;
    ZuCurveChordWalker& operator=(const ZuCurveChordWalker&) = delete;

    // Pushes t with its flag and its point; a push that cannot be stored leaves the stacks as
    // they were and ends the walk.
    void push(double t, int flag);
    // The top entry, removed; the stack must not be empty.
    void pop(double& t, int& flag, ZuPoint3d& point);
    // Puts the midpoint of the top span between its two ends.
    void splitTop();
    // Whether the top span is flat (also when fewer than two entries remain).
    bool isTopFlat();
    // Pops the lower end of the next flat span (or the last entry, once alone). False with an
    // empty stack, with one grown past 1000 entries before the top span came out flat, or after
    // a refused block.
    bool nextFlatSpan(double& t, int& flag);

    int size() const { return mParams.length(); }

private:
    ZuPoint3d pointAt(double t);

    ZuImpPointOnCurve3d mOnCurve;
    double mChordTol;
    WyArray<double> mParams;
    WyArray<int> mBreakFlags;
    WyArray<ZuPoint3d> mPoints;
    bool mBroken;
};

// Moves onCurve to t and gives its point K(t), tangent K'(t), K(t) - p, and the residual
// g = K'(t) . (K(t) - p) of the foot of a normal from p.
void zuiNormalPointResidual(ZuImpPointOnCurve3d& onCurve, double t, const ZuPoint3d& p,
                            ZuPoint3d& point, ZuVector3d& tangent, ZuVector3d& diff, double& g);

#endif
