#ifndef ZU_SPLINES_ZUNURBSPANSAMPLES_H
#define ZU_SPLINES_ZUNURBSPANSAMPLES_H

#include "WyArray.h"
#include "ZuAllocated.h"
#include "ZuPoint3d.h"

// The sampled knot spans of a NURBS curve as its point queries walk them, gathered in one
// block with the box of each span's samples: the queries find the spans near a point from the
// boxes instead of looking each span's samples up among the curve's caches. The curve keeps one
// set while its definition stands and drops it with its evaluation storage.
struct ZuNurbSpanSamples : public ZuAllocated {
    struct Span {
        double a, b;      // the knots the span runs between
        double eps;       // the chord deviation its samples were taken at
        int first, count; // its samples, from first on
        ZuPoint3d lo, hi; // the box of its samples
        bool endsWalk;    // the last span, ending at the end of the walk
        // The span's polynomial in power form (forms from form on, about centre), kept for the
        // refinement; -1 where the span merged knot gaps and holds more than one polynomial.
        int form;
        double centre;
    };

    // Consecutive spans under one box, so that a query passes far spans by the dozen.
    struct Group {
        int first, count; // its spans
        ZuPoint3d lo, hi; // the box of their samples
        double eps;       // the largest chord deviation among them
    };
    enum { kGroupSize = 8 };

    // The set holds the walk from the knot at startIndex for knot gaps merged below gap.
    bool isWalk(int startIndex, double gap) const { return startIndex == mStart && gap == mGap; }

    int mStart = 0;
    double mGap = 0.0;
    // The curve's point where the walk starts.
    double startParam = 0.0;
    ZuPoint3d startPoint;
    WyArray<Span> spans;
    WyArray<Group> groups;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<double> forms;
    // Working room of one query: a bound per group, and the groups in the order visited.
    WyArray<double> bounds;
    WyArray<int> order;
};

#endif
