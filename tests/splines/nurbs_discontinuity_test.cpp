// The breaks of NURBS curves: corners, jumps, cusps and smooth joints of changing speed at knots
// of full multiplicity, as the C1 and the G1 search report them, against the derivatives the
// test's own evaluator gives on either side of each knot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"

using namespace zutest;

namespace {

// A clamped cubic over [0, 3] whose interior knots 1 and 2 have the given multiplicities; the
// points are chosen per case.
RefNurbs cubicWithKnots(int m1, int m2, const std::vector<ZuPoint3d>& points) {
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0};
    for (int i = 0; i < m1; ++i)
        r.knots.push_back(1);
    for (int i = 0; i < m2; ++i)
        r.knots.push_back(2);
    r.knots.insert(r.knots.end(), {3, 3, 3, 3});
    r.points = points;
    return r;
}

// The breaks as the reference evaluator sees them: at each distinct interior knot, the point
// and first derivative of the span before and of the span after it.
struct Sides {
    ZuVector3d p0, p1, d0, d1;
};

Sides sidesAt(const RefNurbs& r, double t) {
    int before = r.degree, after = r.degree;
    for (int i = r.degree; i < r.count(); ++i) {
        if (!(r.knots[i] < r.knots[i + 1]))
            continue;
        if (r.knots[i + 1] <= t)
            before = i;
        if (r.knots[i] <= t)
            after = i;
    }
    return {r.eval(t, 0, before), r.eval(t, 0, after), r.eval(t, 1, before), r.eval(t, 1, after)};
}

std::vector<double> listed(const WyArray<double>& a) {
    std::vector<double> v;
    for (int i = 0; i < a.length(); ++i)
        v.push_back(a[i]);
    return v;
}

struct BreakCase {
    std::string name;
    RefNurbs ref;
    std::vector<double> c1; // what both the test evaluator and the case's design say
    std::vector<double> g1;
};

std::vector<BreakCase> breakCases() {
    const ZuPoint3d p0(0, 0, 0), p1(1, 1, 0), p2(2, 1, 0), p3(3, 1, 0);
    std::vector<BreakCase> cases;
    // Triple knots: the curve passes through the middle point of three, its sides leaving along
    // the legs before and after it.
    cases.push_back({"corner at a triple knot",
                     cubicWithKnots(3, 1,
                                    {p0, p1, p2, p3, ZuPoint3d(3, 2, 0), ZuPoint3d(4, 3, 1),
                                     ZuPoint3d(5, 3, 0), ZuPoint3d(6, 2, 0)}),
                     {1},
                     {1}});
    cases.push_back({"collinear legs of different speed",
                     cubicWithKnots(3, 1,
                                    {p0, p1, p2, p3, ZuPoint3d(5, 1, 0), ZuPoint3d(6, 3, 1),
                                     ZuPoint3d(7, 3, 0), ZuPoint3d(8, 2, 0)}),
                     {1},
                     {}});
    cases.push_back({"collinear legs of one speed",
                     cubicWithKnots(3, 1,
                                    {p0, p1, p2, p3, ZuPoint3d(4, 1, 0), ZuPoint3d(5, 3, 1),
                                     ZuPoint3d(6, 3, 0), ZuPoint3d(7, 2, 0)}),
                     {},
                     {}});
    cases.push_back({"cusp: a leg of no length",
                     cubicWithKnots(3, 1,
                                    {p0, p1, p3, p3, ZuPoint3d(4, 2, 0), ZuPoint3d(5, 3, 1),
                                     ZuPoint3d(6, 3, 0), ZuPoint3d(7, 2, 0)}),
                     {1},
                     {1}});
    // Four knots at 2 cut the curve in two; its two pieces need not meet.
    cases.push_back({"gap at a knot of the order's multiplicity",
                     cubicWithKnots(1, 4,
                                    {p0, p1, p2, p3, ZuPoint3d(3, 3, 0), ZuPoint3d(4, 3, 1),
                                     ZuPoint3d(5, 3, 0), ZuPoint3d(6, 2, 0), ZuPoint3d(7, 2, 0)}),
                     {2},
                     {2}});
    // Double knots of a cubic join to the first derivative: no candidates at all.
    cases.push_back({"double knots",
                     cubicWithKnots(2, 2,
                                    {p0, p1, p2, p3, ZuPoint3d(3, 3, 0), ZuPoint3d(4, 3, 1),
                                     ZuPoint3d(5, 3, 0), ZuPoint3d(6, 2, 0)}),
                     {},
                     {}});
    // Both interior knots full: a corner at 1 and a smooth joint at 2.
    cases.push_back(
        {"two triple knots",
         cubicWithKnots(3, 3,
                        {p0, p1, p2, p3, ZuPoint3d(3, 2, 0), ZuPoint3d(3, 3, 0), ZuPoint3d(3, 4, 0),
                         ZuPoint3d(3, 5, 0), ZuPoint3d(4, 7, 0), ZuPoint3d(6, 8, 0)}),
         {1},
         {1}});
    // Degree 1: every interior knot is a candidate; the speed is the leg over its knot gap.
    RefNurbs line;
    line.degree = 1;
    line.knots = {0, 0, 1, 2, 3, 5, 5};
    line.points = {p0, ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 1, 0),
                   ZuPoint3d(2, 3, 0)};
    cases.push_back({"degree-1 corners", line, {2}, {2}});
    // Rational: the corner stays; weights change the speeds on both sides.
    RefNurbs rational = cubicWithKnots(3, 1,
                                       {p0, p1, p2, p3, ZuPoint3d(5, 1, 0), ZuPoint3d(6, 3, 1),
                                        ZuPoint3d(7, 3, 0), ZuPoint3d(8, 2, 0)});
    rational.weights = {1, 2, 0.5, 1, 3, 1, 1, 1};
    cases.push_back({"rational collinear legs", rational, {1}, {}});
    return cases;
}

// The breaks the test's evaluator sees at the distinct interior knots of at least the degree's
// multiplicity, judged as the searches judge them.
void expectedBreaks(const RefNurbs& r, std::vector<double>& c1, std::vector<double>& g1) {
    const ZuTol& tol = ZuContext::gTol;
    for (int i = r.degree + 1; i < r.count(); ++i) {
        const double t = r.knots[i];
        if (t == r.knots[i - 1] || std::count(r.knots.begin(), r.knots.end(), t) < r.degree)
            continue;
        const Sides s = sidesAt(r, t);
        const bool jump = !(ZuPoint3d::kOrigin + s.p0).isEqualTo(ZuPoint3d::kOrigin + s.p1, tol);
        if (jump || !s.d0.isEqualTo(s.d1, tol))
            c1.push_back(t);
        if (jump || s.d0.isEqualTo(ZuVector3d::kIdentity, tol) ||
            s.d1.isEqualTo(ZuVector3d::kIdentity, tol) || !s.d0.isCodirectionalTo(s.d1, tol))
            g1.push_back(t);
    }
}

TEST(NurbsDiscontinuity, BreaksAtKnotsOfFullMultiplicity) {
    for (const BreakCase& c : breakCases()) {
        SCOPED_TRACE(c.name);
        // The case's design and the test's evaluator agree on the breaks.
        std::vector<double> c1, g1;
        expectedBreaks(c.ref, c1, g1);
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(g1, c.g1);

        ZuImpNurbCurve3d* curve = makeCurve(c.ref);
        WyArray<double> params;
        params.append(42.0); // emptied first
        EXPECT_EQ(curve->getParamsOfC1Discontinuity(params, ZuContext::gTol), c.c1.empty() ? 0 : 1);
        EXPECT_EQ(listed(params), c.c1);
        params.append(42.0);
        EXPECT_EQ(curve->getParamsOfG1Discontinuity(params, ZuContext::gTol), c.g1.empty() ? 0 : 1);
        EXPECT_EQ(listed(params), c.g1);
        delete curve;
    }
}

// The C1 search reads the interval: a break at a bounded end or outside it is not the curve's;
// the G1 search reports the knot whatever the interval.
TEST(NurbsDiscontinuity, IntervalLimitsOnlyTheC1Search) {
    const RefNurbs r = breakCases()[0].ref;
    struct Range {
        double lo, hi;
        int c1;
    };
    for (const Range& range : {Range{0, 3, 1}, Range{0, 1, 0}, Range{1, 3, 0}, Range{1.5, 3, 0},
                               Range{0, 0.5, 0}, Range{0.5, 1 + 1e-9, 1}}) {
        SCOPED_TRACE(range.lo);
        ZuImpNurbCurve3d* curve = makeCurve(r);
        curve->setInterval(ZuImpInterval(range.lo, range.hi, 1e-12), 1);
        WyArray<double> params;
        EXPECT_EQ(curve->getParamsOfC1Discontinuity(params, ZuContext::gTol), range.c1);
        EXPECT_EQ(params.length(), range.c1);
        EXPECT_EQ(curve->getParamsOfG1Discontinuity(params, ZuContext::gTol), 1);
        delete curve;
    }
}

// A periodic cubic with a corner at a triple interior knot; the seam of a smooth closed curve
// is no candidate.
TEST(NurbsDiscontinuity, PeriodicCurves) {
    PeriodicData d = periodicCubic();
    WyArray<double> params;
    ZuImpNurbCurve3d* smooth = makePeriodic(d);
    EXPECT_EQ(smooth->getParamsOfC1Discontinuity(params, ZuContext::gTol), 0);
    EXPECT_EQ(smooth->getParamsOfG1Discontinuity(params, ZuContext::gTol), 0);
    delete smooth;
    d.knots = {0, 1, 2, 3, 3, 3, 5, 6, 7, 8};
    d.points = {ZuPoint3d(0, 0, 0),  ZuPoint3d(2, 0, 1),  ZuPoint3d(3, 1, 0),
                ZuPoint3d(3, 3, -1), ZuPoint3d(1, 4, 0),  ZuPoint3d(-1, 3, 1),
                ZuPoint3d(-1, 1, 0), ZuPoint3d(-2, 0, 0), ZuPoint3d(-1, -1, 0)};
    ZuImpNurbCurve3d* kinked = makePeriodic(d);
    ASSERT_TRUE(kinked->isPeriodic());
    EXPECT_EQ(kinked->getParamsOfC1Discontinuity(params, ZuContext::gTol), 1);
    EXPECT_EQ(listed(params), std::vector<double>{3});
    EXPECT_EQ(kinked->getParamsOfG1Discontinuity(params, ZuContext::gTol), 1);
    EXPECT_EQ(listed(params), std::vector<double>{3});
    delete kinked;
}

// Curves without knots or points, and knots or points that are not numbers: an answer, no hang.
TEST(NurbsDiscontinuity, EmptyAndNotNumbers) {
    WyArray<double> params;
    TestNurbs empty;
    empty.empty();
    EXPECT_EQ(empty.getParamsOfC1Discontinuity(params, ZuContext::gTol), 0);
    EXPECT_EQ(empty.getParamsOfG1Discontinuity(params, ZuContext::gTol), 0);

    RefNurbs r = breakCases()[2].ref;
    r.points[3].y = std::numeric_limits<double>::quiet_NaN();
    ZuImpNurbCurve3d* curve = makeCurve(r);
    // A point that is not a number equals nothing: the knot it touches is reported.
    EXPECT_EQ(curve->getParamsOfC1Discontinuity(params, ZuContext::gTol), 1);
    EXPECT_EQ(curve->getParamsOfG1Discontinuity(params, ZuContext::gTol), 1);
    delete curve;

    ZuImpNurbCurve3d* source = makeCurve(breakCases()[0].ref);
    TestNurbs nanKnots(*source);
    delete source;
    // Stored as they are, past the definition checks.
    for (int i = 4; i < 7; ++i)
        const_cast<ZuKnotVector&>(nanKnots.knots())[i] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_GE(nanKnots.getParamsOfC1Discontinuity(params, ZuContext::gTol), 0);
    EXPECT_GE(nanKnots.getParamsOfG1Discontinuity(params, ZuContext::gTol), 0);
}

} // namespace
