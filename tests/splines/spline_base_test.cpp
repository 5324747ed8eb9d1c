/*
 * Checks the behaviour that ZuImpSplineEnt3d gives to spline kinds, mostly through the concrete
 * TestSpline, with PolylineView and a local rational subclass for the control point shape queries.
 * A TestSpline holds knots, control points, a flag word and a stored interval, but evaluates
 * through a separate shape that is the x axis unless setShape replaces it, so curve points and
 * control points can disagree on purpose. A Listener attached to a spline records one letter per
 * event: "m" for a changed definition, "i" for an interval, "t" for a transformation.
 * CountingHooks and forEachAllocationFailure refuse memory blocks to show what state is left
 * behind. Bounds and knots are mostly compared exactly, because the values are stored or picked,
 * not approximated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "splines/SplineTestKinds.h"
#include "support/CountingHooks.h"

using zutest::knots;
using zutest::knotValues;
using zutest::Listener;
using zutest::points3;
using zutest::TestSpline;

namespace {

const double kPi = 3.141592653589793;

// The first and last points differ, so a spline built on them is not closed by its control points;
// the closedness test overwrites the last one where it needs a loop.
WyArray<ZuPoint3d> fourPoints() {
    return points3(
        {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 2, 1), ZuPoint3d(4, 0, 2)});
}

} // namespace

// The constructors without knots leave a bounded interval from 0 to 0, while the one taking
// degree, knots, points and the periodic argument leaves the interval unbounded until setInterval
// is called.
TEST(ZuSplineBase, ConstructorsSetKnotsPointsFlagsAndInterval) {
    const TestSpline empty;
    EXPECT_EQ(empty.numKnots(), 0);
    EXPECT_EQ(empty.numControlPoints(), 0);
    EXPECT_EQ(empty.knots().tolerance(), ZuKnotVector::globalKnotTolerance);
    EXPECT_EQ(empty.flags(), 0);
    EXPECT_TRUE(empty.storedInterval().isBounded());
    EXPECT_EQ(empty.startParam(), 0.0);
    EXPECT_EQ(empty.endParam(), 0.0);
    EXPECT_EQ(empty.entityType(), Zu::kSplineEnt3d);

    const TestSpline fromPoints(fourPoints());
    EXPECT_EQ(fromPoints.numControlPoints(), 4);
    EXPECT_EQ(fromPoints.numKnots(), 0);
    EXPECT_TRUE(fromPoints.storedInterval().isBounded());

    ZuKnotVector k = knots({0, 0, 0, 0, 1, 1, 1, 1});
    // A tolerance other than the global default makes it visible that the constructor, and later
    // the copy, take over the vector's tolerance along with its values.
    k.setTolerance(1e-6);
    const TestSpline periodic(3, k, fourPoints(), 1);
    EXPECT_EQ(periodic.knots().tolerance(), 1e-6);
    EXPECT_EQ(periodic.flags(), ZuImpSplineEnt3d::kSplinePeriodic);
    EXPECT_TRUE(periodic.isPeriodic());
    EXPECT_TRUE(periodic.storedInterval().isUnBounded());

    TestSpline twoD(3, k, fourPoints(), 0);
    twoD.as2d();
    const TestSpline copy(twoD);
    // entityType gives the 2D code negated, which tells a spline switched by as2d from a 3D one
    // whose code is positive. The copy has to carry that switch too.
    EXPECT_EQ(copy.entityType(), -Zu::kSplineEnt2d);
    EXPECT_EQ(knotValues(copy.knots()), knotValues(k));
    EXPECT_EQ(copy.knots().tolerance(), 1e-6);
    EXPECT_TRUE(copy.controlPointAt(2).isEqualTo(ZuPoint3d(3, 2, 1), ZuTol()));
}

// The flag decides which identity is asked about. With flag 1 the 2D spline answers to the 2D
// kinds and denies kSplineEnt3d; with flag 0 it still answers yes to kSplineEnt3d, the level that
// implements both.
TEST(ZuSplineBase, KindAnswersForTheSplineLevelAndBelow) {
    TestSpline three;
    TestSpline two;
    two.as2d();
    struct Row {
        const TestSpline* s;
        Zu::EntityId id;
        int flag;
        int expected;
    };
    const Row rows[] = {
        {&three, Zu::kSplineEnt3d, 0, 1}, {&three, Zu::kSplineEnt3d, 1, 1},
        {&three, Zu::kCurve3d, 1, 1},     {&three, Zu::kEntity3d, 1, 1},
        {&three, Zu::kImpObject, 0, 1},   {&three, Zu::kSplineEnt2d, 1, 0},
        {&two, Zu::kSplineEnt2d, 1, 1},   {&two, Zu::kSplineEnt3d, 1, 0},
        {&two, Zu::kCurve2d, 1, 1},       {&two, Zu::kEntity2d, 1, 1},
        {&two, Zu::kSplineEnt3d, 0, 1},   {&two, Zu::kPolyline3d, 0, 0},
    };
    // isKindOf returns an int, so both sides are reduced to zero or non-zero before the
    // comparison.
    for (const Row& r : rows)
        EXPECT_EQ(r.s->isKindOf(r.id, r.flag) != 0, r.expected != 0)
            << r.id << " flag " << r.flag << " 2d " << (r.s == &two);
}

TEST(ZuSplineBase, DomainEndsFollowTheOrderOrThePeriod) {
    struct Row {
        int degree;
        std::vector<double> k;
        int periodic;
        double start, end;
    };
    // For a non-periodic spline of degree p with K knots the ends are knot p and knot K - p - 1,
    // clamped into the vector. Degree 3 with knots {1, 2} asks for indices 3 and -2, which become
    // 1 and 0, so the start is 2 and the end is 1: the start can exceed the end here.
    const Row rows[] = {
        {3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 0, 0, 2},
        {2, {-1, 0, 1, 2, 3, 4}, 0, 1, 2}, // unclamped: knot p and knot K - p - 1
        {3, {0, 1, 2, 3, 4}, 1, 0, 4},     // periodic: the first and last knots
        {0, {5, 6, 7}, 0, 5, 7},
        {3, {}, 0, 0, 0},     // no knots: 0
        {3, {1, 2}, 0, 2, 1}, // fewer knots than the order: the nearest there is
    };
    for (const Row& r : rows) {
        const TestSpline s(r.degree, knots(r.k), fourPoints(), r.periodic);
        EXPECT_EQ(s.startDomain(), r.start) << r.degree << " " << r.k.size();
        EXPECT_EQ(s.endDomain(), r.end) << r.degree << " " << r.k.size();
    }
}

// With degree 3 the result is 3 minus the multiplicity: the single knot 1 gives 2, the double knot
// 2 gives 1, the triple knot 3 gives 0 and the fourfold ends give -1. Each member of a group gives
// the same answer, as indices 5 and 6 show.
TEST(ZuSplineBase, ContinuityAtKnotIsOrderMinusOneMinusMultiplicity) {
    const TestSpline cubic(3, knots({0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4 + 2e-11}),
                           fourPoints());
    const ZuTol tol; // knots within 1e-10 / 4 count as one
    struct Row {
        int index;
        int expected;
    };
    // The vector has indices 0 to 13, so -1, 14 and 1000 lie outside and also give -1; that value
    // alone does not tell a bad index from a fully repeated knot.
    const Row rows[] = {{4, 2},   {5, 1},   {6, 1},   {7, 0},   {9, 0},    {0, -1},
                        {12, -1}, {13, -1}, {-1, -1}, {14, -1}, {1000, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(cubic.continuityAtKnot(r.index, tol), r.expected) << r.index;
    // The stored knot tolerance is back after the call.
    EXPECT_EQ(cubic.knots().tolerance(), ZuKnotVector::globalKnotTolerance);

    // A tighter tolerance separates the knots that differ by 2e-11.
    ZuTol tight;
    // The knot tolerance becomes 2.5e-13, so the last knot stands alone with multiplicity 1 and
    // gives 2, while the remaining three knots at 4 give 0.
    tight.setEqualPoint(1e-12);
    EXPECT_EQ(cubic.continuityAtKnot(13, tight), 2);
    EXPECT_EQ(cubic.continuityAtKnot(12, tight), 0);

    const zutest::PolylineView pline(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)}), 0);
    EXPECT_EQ(pline.continuityAtKnot(1, tol), -1);
}

// The periodic flag survives only if both bounds of the new interval match the domain 0 to 4
// within that interval's own tolerance. Losing it counts as a change of definition, so "m" is sent
// before "i".
TEST(ZuSplineBase, SetIntervalKeepsPeriodicOnlyForTheDomain) {
    struct Row {
        ZuImpInterval interval;
        bool periodicAfter;
        const char* events;
    };
    ZuImpInterval belowOnly(1, 0.0);
    // Both bounds are off by 1e-13, inside the interval's tolerance of 1e-12, so this still counts
    // as the whole domain. In the next interval the lower bound is off by 1e-11, which is outside.
    ZuImpInterval loose(1e-13, 4.0 - 1e-13, 1e-12);
    ZuImpInterval tight(1e-11, 4.0, 1e-12);
    const Row rows[] = {
        {ZuImpInterval(0.0, 4.0), true, "i"},
        {loose, true, "i"},
        {tight, false, "mi"},
        {ZuImpInterval(0.0, 2.0), false, "mi"},
        {belowOnly, false, "mi"},
        {ZuImpInterval(), false, "mi"},
    };
    for (const Row& r : rows) {
        // Each row needs a fresh periodic spline, since a row that drops the flag would otherwise
        // decide the outcome of the next one.
        TestSpline s(3, knots({0, 1, 2, 3, 4}), fourPoints(), 1);
        Listener heard(s);
        s.setInterval(r.interval, 1);
        EXPECT_EQ(s.isPeriodic(), r.periodicAfter) << r.interval.lowerBound();
        EXPECT_EQ(heard.events(), r.events);
        // The stored interval is the one passed in, not the domain it was matched against: bounds,
        // bounded sides and tolerance come back unchanged even when the spline stays periodic.
        EXPECT_EQ(s.startParam(), r.interval.lowerBound());
        EXPECT_EQ(s.storedInterval().isBoundedBelow(), r.interval.isBoundedBelow());
        EXPECT_EQ(s.storedInterval().isBoundedAbove(), r.interval.isBoundedAbove());
        EXPECT_EQ(s.storedInterval().tolerance(), r.interval.tolerance());
    }
    // Without notification no interval event; the own record given back changes nothing.
    TestSpline s(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    s.setInterval(ZuImpInterval(0.25, 0.5), 0);
    Listener heard(s);
    s.setInterval(s.storedInterval(), 0);
    EXPECT_EQ(heard.events(), "");
    EXPECT_EQ(s.startParam(), 0.25);
    // The natural interval, with the event.
    s.setInterval();
    EXPECT_EQ(heard.events(), "i");
    EXPECT_EQ(s.startParam(), 0.0);
    EXPECT_EQ(s.endParam(), 1.0);
    s.setInterval(ZuImpInterval(0.25, 0.5), 0);
    s.setNaturalInterval();
    EXPECT_EQ(s.endParam(), 1.0);
}

TEST(ZuSplineBase, GetIntervalReturnsTheStoredOneOrExtendsItToTheDomain) {
    TestSpline s(3, knots({0, 0, 0, 0, 1, 2, 2, 2, 2}), fourPoints());
    s.setInterval(ZuImpInterval(0.5, 1.5), 0);
    ZuImpInterval out;
    // The two integers ask for the start and the end to be extended to the domain, here 0 to 2.
    // They act independently, so (1, 0) turns 0.5 to 1.5 into 0 to 1.5, and (0, 1) turns it into
    // 0.5 to 2.
    s.getInterval(out, 0, 0);
    EXPECT_EQ(out.lowerBound(), 0.5);
    EXPECT_EQ(out.upperBound(), 1.5);
    s.getInterval(out, 1, 0);
    EXPECT_EQ(out.lowerBound(), 0.0);
    EXPECT_EQ(out.upperBound(), 1.5);
    s.getInterval(out, 0, 1);
    EXPECT_EQ(out.lowerBound(), 0.5);
    EXPECT_EQ(out.upperBound(), 2.0);
    // Extending an unbounded side bounds it.
    s.setInterval(ZuImpInterval(), 0);
    s.getInterval(out, 1, 1);
    EXPECT_TRUE(out.isBounded());
    EXPECT_EQ(out.upperBound(), 2.0);
    // With the points at the ends, through the shape (the x axis).
    s.setInterval(ZuImpInterval(0.5, 1.5), 0);
    ZuPoint3d a, b;
    s.getInterval(out, a, b);
    EXPECT_TRUE(a.isEqualTo(ZuPoint3d(0.5, 0, 0), ZuTol()));
    EXPECT_TRUE(b.isEqualTo(ZuPoint3d(1.5, 0, 0), ZuTol()));
    // The marker -1 shows that the period is not written when the answer is 0. Once periodic, the
    // period is 1.0, the length of the stored interval 0.5 to 1.5 and not of the domain 0 to 2.
    double period = -1;
    EXPECT_EQ(s.isPeriodic(period, 0), 0);
    EXPECT_EQ(period, -1);
    s.makePeriodic();
    EXPECT_EQ(s.isPeriodic(period, 0), 1);
    EXPECT_EQ(period, 1.0);
}

// A knot t goes to first + last - t and the order is turned round: with 0 + 3 - t, {0, 0, 1, 3, 3}
// becomes {0, 0, 2, 3, 3}. The vector stays ascending over the same range. The stored interval 0
// to 2 is not mirrored to 1 to 3, and the flags stay.
TEST(ZuSplineBase, ReverseMapsTheKnotRangeOntoItselfAndReversesThePoints) {
    TestSpline s(1, knots({0, 0, 1, 3, 3}),
                 points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}));
    s.setInterval(ZuImpInterval(0.0, 2.0), 0);
    const std::uint16_t flags = s.flags();
    Listener heard(s);
    s.reverseParam();
    EXPECT_EQ(knotValues(s.knots()), (std::vector<double>{0, 0, 2, 3, 3}));
    EXPECT_TRUE(s.controlPointAt(0).isEqualTo(ZuPoint3d(2, 0, 0), ZuTol()));
    EXPECT_TRUE(s.controlPointAt(2).isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    EXPECT_EQ(s.startParam(), 0.0);
    EXPECT_EQ(s.endParam(), 2.0);
    EXPECT_EQ(s.flags(), flags);
    // Knots and points change together under a single event, so a listener is told once about the
    // complete reversal.
    EXPECT_EQ(heard.events(), "m");
    // Nothing to reverse.
    TestSpline empty;
    empty.reverseParam();
    EXPECT_EQ(empty.numKnots(), 0);
}

// The rules are tried one after another, and each case is built so that the earlier ones do not
// already answer. The default shape runs along the x axis, so its evaluated ends differ on an
// interval with some length.
TEST(ZuSplineBase, ClosednessRulesInTheirOrder) {
    const ZuTol tol;
    // No points: closed.
    EXPECT_EQ(TestSpline().isClosed(tol), 1);
    // Periodic: closed without evaluating (the shape's ends differ).
    TestSpline periodic(3, knots({0, 1, 2, 3, 4}), fourPoints(), 1);
    periodic.setInterval(ZuImpInterval(0.0, 4.0), 0);
    EXPECT_EQ(periodic.isClosed(tol), 1);
    // Equal evaluated ends.
    TestSpline circle(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    circle.setShape(zutest::makeCircle(2.0));
    // The interval reaches beyond the knot range 0 to 1 so that it covers one full turn. The ends
    // meet on the shape although the first and last control points differ.
    circle.setInterval(ZuImpInterval(0.0, 2 * kPi), 0);
    EXPECT_EQ(circle.isClosed(tol), 1);
    // Open ends, natural interval, clamped ends and equal first and last control points.
    WyArray<ZuPoint3d> loop = fourPoints();
    loop[3] = loop[0];
    TestSpline clamped(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), loop);
    clamped.setInterval();
    EXPECT_EQ(clamped.isClosed(tol), 1);
    // ... but not on a trimmed interval, nor with an unclamped end.
    clamped.setInterval(ZuImpInterval(0.0, 0.5), 0);
    EXPECT_EQ(clamped.isClosed(tol), 0);
    // The last knot 2 occurs once where a clamped cubic end needs four equal knots, so the equal
    // first and last control points say nothing about the ends of the curve.
    TestSpline unclamped(3, knots({0, 0, 0, 0, 1, 1, 1, 2}), loop);
    unclamped.setInterval();
    EXPECT_EQ(unclamped.isClosed(tol), 0);
    // Open.
    TestSpline open(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    open.setInterval();
    EXPECT_EQ(open.isClosed(tol), 0);
}

TEST(ZuSplineBase, EqualityLooksAtCodesPointsAndKnotsOnly) {
    ZuKnotVector k = knots({0, 0, 0, 0, 1, 1, 1, 1});
    TestSpline a(3, k, fourPoints());
    TestSpline b(3, k, fourPoints(), 1);
    b.setInterval(ZuImpInterval(0.25, 0.5), 0);
    const ZuTol tol;
    EXPECT_EQ(a.isEqualTo(b, tol), 1); // interval and periodicity are not compared
    b.setKnotAt(4, 1.0 + 0.5e-9);
    EXPECT_EQ(a.isEqualTo(b, tol), 1); // within the knot tolerance
    b.setKnotAt(4, 1.0 + 2e-9);
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    // The knot goes back to its exact value first, so that the following comparisons depend on the
    // control point alone. An offset of 1e-11 is inside the default point tolerance of 1e-10 and
    // 1e-9 is outside it.
    b.setKnotAt(4, 1.0);
    b.setControlPointAt(1, ZuPoint3d(1, 2, 1e-11));
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    b.setControlPointAt(1, ZuPoint3d(1, 2, 1e-9));
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    TestSpline c(3, k, fourPoints());
    c.as2d();
    EXPECT_EQ(a.isEqualTo(c, tol), 0); // another public kind
    TestSpline fewer(3, knots({0, 0, 0, 1, 1, 1}), fourPoints());
    EXPECT_EQ(a.isEqualTo(fewer, tol), 0);
    // This entity carries the 3D spline id without being a TestSpline, so a matching id alone must
    // not be enough for equality.
    const zutest::TestEntity notASpline(ZuPoint3d(), Zu::kSplineEnt3d);
    EXPECT_EQ(a.isEqualTo(notASpline, tol), 0);
}

// Two overloads are checked side by side: one hands back a new entity that the caller has to
// delete, the other reports only its kind. The kind is given without the negative sign that
// entityType uses for 2D.
TEST(ZuSplineBase, DegeneracyOutcomes) {
    const ZuTol tol;
    // A non-null start value that is never dereferenced. It stands for an out parameter with
    // leftover content, which isDegenerate has to overwrite.
    ZuImpEntity3d* out = reinterpret_cast<ZuImpEntity3d*>(1);
    Zu::EntityId kind = Zu::kLine3d;

    // Nothing defined: a copy of the spline.
    TestSpline empty;
    EXPECT_NE(empty.isDegenerate(out, tol), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->type(1), Zu::kSplineEnt3d);
    delete out;
    EXPECT_NE(empty.isDegenerate(kind, tol), 0);
    EXPECT_EQ(kind, Zu::kSplineEnt3d);

    // A tiny trimmed piece whose ends meet: a position at the start, 2D code for a 2D spline.
    TestSpline tiny(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    // Parameters 1e-5 apart on a direction of length 1e-8 put the ends 1e-13 apart, well below the
    // point tolerance of 1e-10. The start lies 0.5e-8 from the line's origin, far enough for the
    // check below to tell the two apart.
    tiny.setShape(zutest::makeLine(ZuPoint3d(1, 2, 3), ZuVector3d(1e-8, 0, 0)));
    tiny.setInterval(ZuImpInterval(0.5, 0.50001), 0);
    EXPECT_NE(tiny.isDegenerate(out, tol), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->type(1), Zu::kPosition3d);
    EXPECT_TRUE(static_cast<ZuImpPosition3d*>(out)->point().isEqualTo(ZuPoint3d(1 + 0.5e-8, 2, 3),
                                                                      ZuTol()));
    delete out;
    tiny.as2d();
    EXPECT_NE(tiny.isDegenerate(out, tol), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->entityType(), -Zu::kPosition2d);
    delete out;
    EXPECT_NE(tiny.isDegenerate(kind, tol), 0);
    EXPECT_EQ(kind, Zu::kPosition2d);

    // A zero first derivative at a knot (the cusp at 0): a copy of the spline.
    TestSpline cusp(3, knots({-1, -1, -1, -1, 0, 1, 1, 1, 1}), fourPoints());
    cusp.setShape(zutest::makeCusp());
    cusp.setInterval();
    EXPECT_NE(cusp.isDegenerate(out, tol), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->type(1), Zu::kSplineEnt3d);
    delete out;
    EXPECT_NE(cusp.isDegenerate(kind, tol), 0);
    EXPECT_EQ(kind, Zu::kSplineEnt3d);

    // A healthy curve: nothing, and the kind stays.
    TestSpline line(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    line.setInterval();
    // After the last delete, out still holds a stale non-null address, so finding null proves that
    // the call clears it even when it has nothing to report.
    EXPECT_EQ(line.isDegenerate(out, tol), 0);
    EXPECT_EQ(out, nullptr);
    // The kind is set again because the cusp case changed it; otherwise an untouched value could
    // not be recognised.
    kind = Zu::kLine3d;
    EXPECT_EQ(line.isDegenerate(kind, tol), 0);
    EXPECT_EQ(kind, Zu::kLine3d);
}

// Under a refused block the return value and the pointer must still agree: non-zero exactly when
// an entity was handed over. Everything is declared inside the lambda, so each run starts anew and
// deletes what it received; deleting null does nothing.
TEST(ZuSplineBase, DegeneracyReleasesEverythingWhenBlocksAreRefused) {
    TestSpline cusp(3, knots({-1, -1, -1, -1, 0, 1, 1, 1, 1}), fourPoints());
    cusp.setShape(zutest::makeCusp());
    cusp.setInterval(ZuImpInterval(0.0, 1e-6), 0);
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuImpEntity3d* out = nullptr;
        const int r = cusp.isDegenerate(out, ZuTol());
        EXPECT_EQ(r != 0, out != nullptr);
        delete out;
        Zu::EntityId kind = Zu::kLine3d;
        cusp.isDegenerate(kind, ZuTol());
    });
    // Guards against a test that passes because the lambda never ran.
    EXPECT_GT(runs, 0);
}

TEST(ZuSplineBase, TransformationsMoveThePointsAndKeepKnotsAndInterval) {
    TestSpline s(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    s.setInterval(ZuImpInterval(0.25, 0.75), 0);
    // The bits are set by hand and not worked out, so the test sees exactly which ones each
    // transformation keeps. The known bits say that an answer is remembered, and kSplineIsPlanar
    // holds the answer itself.
    const std::uint16_t known = ZuImpSplineEnt3d::kSplinePlanarKnown |
                                ZuImpSplineEnt3d::kSplineLinearKnown |
                                ZuImpSplineEnt3d::kSplineIsPlanar;
    s.setFlags(known);
    Listener heard(s);
    const ZuMatrix3d rot = ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 3), ZuPoint3d(1, 1, 1));
    s.transformBy(rot);
    const WyArray<ZuPoint3d> before = fourPoints();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.controlPointAt(i).isEqualTo(rot * before[i], ZuTol()));
    EXPECT_EQ(knotValues(s.knots()), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(s.startParam(), 0.25);
    EXPECT_EQ(s.flags(), known); // a rigid motion keeps the cached answers
    s.translateBy(ZuVector3d(1, 0, 0));
    EXPECT_TRUE(s.controlPointAt(0).isEqualTo(rot * before[0] + ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_EQ(s.flags(), known);
    EXPECT_EQ(heard.events(), "tt");
    // A scaling may bring the points within the tolerance of a plane: the answers go.
    s.transformBy(ZuMatrix3d::scaling(1e-3, ZuPoint3d()));
    // Only the two known bits are cleared. The leftover kSplineIsPlanar has no meaning without
    // them. For example, a point 1e-8 off a plane is 1e-11 off after this scaling and now within
    // 1e-10, so a remembered negative answer could be wrong.
    EXPECT_EQ(s.flags(), ZuImpSplineEnt3d::kSplineIsPlanar);
    // So does a projection.
    s.setFlags(known);
    // Clearing the z scale of the identity matrix drops each point onto the plane z = 0.
    ZuMatrix3d flatten;
    flatten(2, 2) = 0.0;
    s.transformBy(flatten);
    EXPECT_EQ(s.flags() &
                  (ZuImpSplineEnt3d::kSplinePlanarKnown | ZuImpSplineEnt3d::kSplineLinearKnown),
              0);
}

TEST(ZuSplineBase, KnotAndPointSettersAndTheFlagWord) {
    TestSpline s(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), fourPoints());
    const std::uint16_t known =
        ZuImpSplineEnt3d::kSplinePlanarKnown | ZuImpSplineEnt3d::kSplineLinearKnown;
    s.setFlags(known | ZuImpSplineEnt3d::kSplineRational);
    EXPECT_EQ(s.isRational(), 1);
    Listener heard(s);
    s.setKnotAt(4, 0.5);
    EXPECT_EQ(s.knotAt(4), 0.5);
    // The cached answers concern the control points only, so a changed knot leaves them valid
    // while a changed point drops both.
    EXPECT_EQ(s.flags() & known, known); // knots leave the cached answers
    s.setControlPointAt(2, ZuPoint3d(9, 9, 9));
    EXPECT_TRUE(s.controlPointAt(2).isEqualTo(ZuPoint3d(9, 9, 9), ZuTol()));
    EXPECT_EQ(s.flags() & known, 0);
    EXPECT_EQ(heard.events(), "mm");
    // Indices outside: neutral answers, nothing written, no event.
    heard.clear();
    // With 8 knots and 4 control points, 8 and 4 are the first indices past the end. The getters
    // then give 0.0 or the origin, which can also be real values.
    s.setKnotAt(-1, 5.0);
    s.setKnotAt(8, 5.0);
    s.setControlPointAt(4, ZuPoint3d(1, 1, 1));
    s.setControlPointAt(-3, ZuPoint3d(1, 1, 1));
    EXPECT_EQ(s.knotAt(8), 0.0);
    EXPECT_EQ(s.knotAt(-1), 0.0);
    EXPECT_TRUE(s.controlPointAt(4).isEqualTo(ZuPoint3d::kOrigin, ZuTol()));
    EXPECT_EQ(heard.events(), "");
    // Periodic bit alone.
    s.setFlags(known);
    s.makePeriodic();
    EXPECT_TRUE(s.isPeriodic());
    EXPECT_EQ(s.numKnots(), 8);
    s.makeNonPeriodic();
    EXPECT_FALSE(s.isPeriodic());
    EXPECT_EQ(s.flags(), known);
    s.resetLinFlags();
    EXPECT_EQ(s.flags(), 0);
    // The two events come from makePeriodic and makeNonPeriodic; setFlags and resetLinFlags change
    // the word silently.
    EXPECT_EQ(heard.events(), "mm");
}

TEST(ZuSplineBase, AssignmentCopiesTheWholeDefinitionWithoutAnEvent) {
    ZuKnotVector k = knots({0, 0, 0, 0, 1, 1, 1, 1});
    k.setTolerance(1e-7);
    TestSpline src(3, k, fourPoints(), 1);
    src.as2d();
    src.setInterval(ZuImpInterval(0.0, 1.0), 0);
    TestSpline dst;
    Listener heard(dst);
    dst = src;
    EXPECT_EQ(dst.entityType(), -Zu::kSplineEnt2d);
    EXPECT_EQ(knotValues(dst.knots()), knotValues(k));
    EXPECT_EQ(dst.knots().tolerance(), 1e-7);
    EXPECT_EQ(dst.numControlPoints(), 4);
    EXPECT_TRUE(dst.isPeriodic());
    EXPECT_EQ(dst.endParam(), 1.0);
    EXPECT_EQ(heard.events(), "");

    // Refused blocks leave the target as it was.
    for (long k = 1; k < 50; ++k) {
        TestSpline target(1, knots({5, 6}), points3({ZuPoint3d(1, 1, 1), ZuPoint3d(2, 2, 2)}));
        long refused = 0;
        {
            // The hooks live only in this block, so building the target and the checks afterwards
            // are not counted. The number of failures is read before they go.
            zutest::CountingHooks hooks;
            hooks.failAt(k);
            target = src;
            refused = hooks.failures();
        }
        const bool whole =
            target.numControlPoints() == 4 && target.numKnots() == 8 && target.isPeriodic();
        const bool old = target.numControlPoints() == 2 && target.numKnots() == 2 &&
                         target.knotAt(0) == 5.0 && !target.isPeriodic();
        EXPECT_TRUE(refused ? old : whole) << k;
        if (!refused)
            break;
    }
}

TEST(ZuSplineBase, ConvertsTwoDimensionalArrays) {
    WyArray<ZuPoint2d> p2;
    p2.append(ZuPoint2d(1, 2));
    p2.append(ZuPoint2d(-3, 4));
    // The destination starts longer than the source and with z at 9, which shows that it is cut to
    // the source length and that z is set to 0, not left over.
    WyArray<ZuPoint3d> p3 = points3({ZuPoint3d(9, 9, 9), ZuPoint3d(9, 9, 9), ZuPoint3d(9, 9, 9)});
    ZuImpSplineEnt3d::convertPntArr(p2, p3);
    ASSERT_EQ(p3.length(), 2);
    EXPECT_TRUE(p3[1].isEqualTo(ZuPoint3d(-3, 4, 0), ZuTol()));
    EXPECT_EQ(p3[0].z, 0.0);

    WyArray<ZuVector2d> v2;
    v2.append(ZuVector2d(5, 6));
    WyArray<ZuVector3d> v3;
    ZuImpSplineEnt3d::convertVecArr(v2, v3);
    ASSERT_EQ(v3.length(), 1);
    EXPECT_TRUE(v3[0].isEqualTo(ZuVector3d(5, 6, 0), ZuTol()));

    // A destination that cannot grow is left as it was.
    WyArray<ZuPoint2d> many;
    // Twenty points are meant to exceed the room in the one-element destination, so the conversion
    // has to ask for a new block, and that request is refused.
    for (int i = 0; i < 20; ++i)
        many.append(ZuPoint2d(i, i));
    WyArray<ZuPoint3d> untouched = points3({ZuPoint3d(7, 7, 7)});
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    ZuImpSplineEnt3d::convertPntArr(many, untouched);
    ASSERT_EQ(untouched.length(), 1);
    EXPECT_EQ(untouched[0].x, 7.0);
}

namespace {

// A rational spline in the homogeneous form: each stored point is the Cartesian point times its
// weight; controlPointAt divides again.
class RationalSpline : public TestSpline {
public:
    // The base is built before mWeights, so the weights reach weighted() as an argument. There
    // must be one weight for each point. setFlags sets the rational bit alone.
    RationalSpline(const std::vector<ZuPoint3d>& cartesian, const std::vector<double>& weights)
        : TestSpline(weighted(cartesian, weights)), mWeights(weights) {
        setFlags(kSplineRational);
    }
    // The index must lie within the weights, as the division reads them without a range check.
    // Example: (1, 2, 0) with weight 0.5 is stored as (0.5, 1, 0) and comes back as (1, 2, 0).
    ZuPoint3d controlPointAt(int i) const override {
        return TestSpline::controlPointAt(i) / mWeights[static_cast<size_t>(i)];
    }

private:
    // Static because it runs while the base is being constructed, when no member of this class
    // exists yet.
    static WyArray<ZuPoint3d> weighted(const std::vector<ZuPoint3d>& cartesian,
                                       const std::vector<double>& weights) {
        WyArray<ZuPoint3d> stored;
        for (size_t i = 0; i < cartesian.size(); ++i)
            stored.append(cartesian[i] * weights[i]);
        return stored;
    }

    std::vector<double> mWeights;
};

} // namespace

// Only a negative answer is remembered. A positive one has to fill in the caller's plane, so it is
// worked out at each call.
TEST(ZuSplineBase, PlanarityOfTheControlPointsWithItsRememberedNegativeAnswer) {
    const ZuTol tol;
    // A square in a tilted plane.
    const ZuVector3d u(1, 1, 0), v(0, 1, 1);
    const ZuPoint3d o(2, -1, 3);
    zutest::PolylineView square(points3({o, o + u, o + u + v, o + v}), 0);
    ZuImpPlanarEnt plane;
    EXPECT_EQ(square.isPlanar(plane, tol), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(plane.signedDistanceTo(square.fitPointAt(i)), 0.0, 1e-12);
    EXPECT_TRUE(plane.normal().isParallelTo(u.crossProduct(v), ZuTol()));
    // A positive answer is worked out again: a second plane is filled in as well.
    ZuImpPlanarEnt second;
    EXPECT_EQ(square.isPlanar(second, tol), 1);
    EXPECT_TRUE(second.isCoplanarTo(plane, tol));

    // Out of the plane: 0, then 0 from memory (the plane is not touched a second time).
    square.setFitPointAt(2, o + u + v + u.crossProduct(v) * 0.01);
    ZuImpPlanarEnt fitted;
    EXPECT_EQ(square.isPlanar(fitted, tol), 0);
    // Still the default plane after the call, which shows that the answer came from memory with no
    // new fit written.
    ZuImpPlanarEnt untouched;
    EXPECT_EQ(square.isPlanar(untouched, tol), 0);
    EXPECT_TRUE(untouched.isCoplanarTo(ZuImpPlanarEnt(), tol));
    ZuTol loose;
    loose.setEqualPoint(1.0);
    EXPECT_EQ(square.isPlanar(untouched, loose), 0); // the remembered answer stands
    // A changed control point forgets it.
    square.setControlPointAt(2, o + u + v);
    EXPECT_EQ(square.isPlanar(untouched, tol), 1);
    EXPECT_FALSE(untouched.isCoplanarTo(ZuImpPlanarEnt(), tol));

    // A projection flattens a spatial net: the remembered answer goes with it.
    zutest::PolylineView net(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 1), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 2)}),
        0);
    EXPECT_EQ(net.isPlanar(plane, tol), 0);
    ZuMatrix3d flatten;
    flatten(2, 2) = 0.0;
    net.transformBy(flatten);
    EXPECT_EQ(net.isPlanar(plane, tol), 1);
    EXPECT_TRUE(plane.normal().isParallelTo(ZuVector3d(0, 0, 1), tol));
    // No points: no plane.
    EXPECT_EQ(zutest::PolylineView().isPlanar(plane, tol), 0);
}

TEST(ZuSplineBase, LinearityOfTheControlPoints) {
    const ZuTol tol;
    zutest::PolylineView straight(
        points3({ZuPoint3d(1, 1, 1), ZuPoint3d(2, 3, 4), ZuPoint3d(4, 7, 10)}), 0);
    ZuImpLinearEnt3d line;
    EXPECT_EQ(straight.isLinear(line, tol), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line.isOn(straight.fitPointAt(i), tol), 1) << i;
    straight.setFitPointAt(1, ZuPoint3d(2, 3, 4.5));
    ZuImpLinearEnt3d first;
    EXPECT_EQ(straight.isLinear(first, tol), 0);
    // A recognisable line takes the place of the default one, so that any write during the
    // remembered negative answer would show.
    ZuImpLinearEnt3d untouched(ZuPoint3d(9, 9, 9), ZuVector3d(0, 0, 1), 0, 0);
    EXPECT_EQ(straight.isLinear(untouched, tol), 0);
    EXPECT_TRUE(untouched.pointOnLine().isEqualTo(ZuPoint3d(9, 9, 9), tol));
    // Drops the remembered 0 explicitly, so the next call has to examine the points again.
    straight.resetLinFlags();
    straight.setFitPointAt(1, ZuPoint3d(2, 3, 4));
    EXPECT_EQ(straight.isLinear(untouched, tol), 1);

    // A rational spline is judged by its Cartesian points: weighted, these are neither in line
    // nor in a plane.
    const RationalSpline rational({ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(1, 2, 0)},
                                  {1.0, 3.0, 0.5});
    ZuImpLinearEnt3d onCurve;
    EXPECT_EQ(rational.isLinear(onCurve, tol), 1);
    EXPECT_EQ(onCurve.isOn(ZuPoint3d(1, 1, 0), tol), 1);
    // This point lies beyond the last control point at y = 2: the result is the unbounded line,
    // not the segment between the points.
    EXPECT_EQ(onCurve.isOn(ZuPoint3d(1, 5, 0), tol), 1);
    // The Cartesian points share z = 1, but the stored ones have z from 1 to 4 and do not lie in
    // one plane. The final check uses a point far from the net to confirm that the plane found is
    // z = 1.
    const RationalSpline flat(
        {ZuPoint3d(0, 0, 1), ZuPoint3d(1, 0, 1), ZuPoint3d(0, 1, 1), ZuPoint3d(1, 1, 1)},
        {1.0, 2.0, 3.0, 4.0});
    ZuImpPlanarEnt plane;
    EXPECT_EQ(flat.isPlanar(plane, tol), 1);
    EXPECT_NEAR(plane.signedDistanceTo(ZuPoint3d(7, -3, 1)), 0.0, 1e-12);
}
