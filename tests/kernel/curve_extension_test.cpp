// Extensions of consecutive pieces of an outline, and the parallel-lines test that guards them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

const double kPi = 3.14159265358979323846;

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveExtension.h"
#include "support/TestCurves.h"

TEST(CurveExtension, ParallelLinesWithinADistanceOfTheirDirections) {
    // Directions compared made unit, in either sense: the angle between them decides, the
    // speeds and the positions do not.
    struct Case {
        std::string name;
        ZuVector3d d1, d2;
        double distance;
        bool parallel;
    };
    const double a = 0.0009; // |u1 - u2| = 2 sin(a / 2), just below 0.001
    const Case cases[] = {
        {"same direction", ZuVector3d(1, 0, 0), ZuVector3d(5, 0, 0), 0.001, true},
        {"opposite", ZuVector3d(1, 1, 0), ZuVector3d(-3, -3, 0), 0.001, true},
        {"slightly apart", ZuVector3d(1, 0, 0), ZuVector3d(std::cos(a), std::sin(a), 0), 0.001,
         true},
        {"slightly apart, opposite", ZuVector3d(1, 0, 0), ZuVector3d(-std::cos(a), -std::sin(a), 0),
         0.001, true},
        {"too far apart", ZuVector3d(0, 1, 0), ZuVector3d(0, std::cos(0.0011), std::sin(0.0011)),
         0.001, false},
        {"perpendicular", ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 2), 0.001, false},
        {"perpendicular, wide distance", ZuVector3d(1, 0, 0), ZuVector3d(0, 2, 0), 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZuImpLinearEnt3d l1(ZuPoint3d(0, 0, 0), c.d1, 1, 1);
        const ZuImpLinearEnt3d l2(ZuPoint3d(3, -2, 7), c.d2, 0, 0);
        EXPECT_EQ(zuiAreLinesParallel(c.distance, l1, l2), c.parallel);
        EXPECT_EQ(zuiAreLinesParallel(c.distance, l2, l1), c.parallel);
    }
    // Curves that are not straight are never parallel lines.
    const ZuImpEllipArc3d circle(ZuPoint3d(), ZuVector3d(0, 0, 1), 1.0);
    const ZuImpLinearEnt3d line(ZuPoint3d(), ZuVector3d(1, 0, 0), 0, 0);
    EXPECT_FALSE(zuiAreLinesParallel(10.0, circle, line));
    EXPECT_FALSE(zuiAreLinesParallel(10.0, line, circle));
    const zutest::TestCurve straight(zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)),
                                     ZuImpInterval(0.0, 1.0));
    EXPECT_FALSE(zuiAreLinesParallel(10.0, straight, line));
}

namespace {

ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

const ZuVector3d kZ(0, 0, 1);

} // namespace

TEST(CurveExtension, TwoSegmentsMeetAtTheCrossingOfTheirExtensions) {
    // (0, 0)-(1, 0) and (3, 1)-(3, 3): the first runs on to (3, 0), the second starts back
    // there.
    ZuImpLinearEnt3d first(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d second(ZuPoint3d(3, 1, 0), ZuPoint3d(3, 3, 0), 1, 1);
    ASSERT_EQ(first.extendCurves(second, 1.0, 0.0, kZ, ZuContext::gTol), 1);
    ZuPoint3d s, e;
    first.hasEndPoint(e);
    second.hasStartPoint(s);
    EXPECT_LT(e.distanceTo(ZuPoint3d(3, 0, 0)), 1e-9);
    EXPECT_LT(s.distanceTo(ZuPoint3d(3, 0, 0)), 1e-9);
    EXPECT_NEAR(intervalOf(first).upperBound(), 3.0, 1e-9);
    EXPECT_NEAR(intervalOf(second).lowerBound(), -0.5, 1e-9);
    EXPECT_EQ(intervalOf(first).lowerBound(), 0.0);
    EXPECT_EQ(intervalOf(second).upperBound(), 1.0);
}

TEST(CurveExtension, CurvesThatDoNotMeetAheadStayAsTheyWere) {
    struct Case {
        std::string name;
        ZuPoint3d p1, q1, p2, q2;
    };
    const Case cases[] = {
        // Parallel: no meeting at all.
        {"parallel", ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(3, 1, 0),
         ZuPoint3d(5, 1, 0)},
        // Directions 0.0005 apart: they would meet at (1000, 0), ahead of the first and
        // behind the second, but count as parallel.
        {"nearly parallel", ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(3000, 1, 0),
         ZuPoint3d(3000 + std::cos(0.0005), 1 + std::sin(0.0005), 0)},
        // The crossing lies behind the first segment's end.
        {"behind", ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(-3, 1, 0),
         ZuPoint3d(-3, 3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuImpLinearEnt3d first(c.p1, c.q1, 1, 1), second(c.p2, c.q2, 1, 1);
        EXPECT_EQ(first.extendCurves(second, 1.0, 0.0, kZ, ZuContext::gTol), 0);
        EXPECT_EQ(intervalOf(first).upperBound(), 1.0);
        EXPECT_EQ(intervalOf(second).lowerBound(), 0.0);
    }
}

TEST(CurveExtension, OfTwoMeetingsTheOneNearerInParameterWins) {
    // A segment along the x axis ending at x = -2 and an arc of the unit circle over
    // [pi / 2 + 0.1, pi - 0.2], extended backwards round the whole circle: they meet at
    // (-1, 0) (segment parameter 2, arc -pi) and (1, 0) (4 and 0). From a = 1 and b = the arc's
    // start the costs are 1 + (pi + 1.67) and 3 + 1.67: the second meeting wins.
    ZuImpLinearEnt3d segment(ZuPoint3d(-3, 0, 0), ZuPoint3d(-2, 0, 0), 1, 1);
    const double start = kPi / 2 + 0.1;
    ZuImpEllipArc3d arc(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.0, 1.0, start,
                        kPi - 0.2);
    ASSERT_EQ(segment.extendCurves(arc, 1.0, start, kZ, ZuContext::gTol), 1);
    ZuPoint3d e, s;
    segment.hasEndPoint(e);
    arc.hasStartPoint(s);
    EXPECT_LT(e.distanceTo(ZuPoint3d(1, 0, 0)), 1e-9);
    EXPECT_LT(s.distanceTo(ZuPoint3d(1, 0, 0)), 1e-9);
}

TEST(CurveExtension, ATouchIsNoJoint) {
    // The line y = 1 only touches the unit circle.
    ZuImpLinearEnt3d segment(ZuPoint3d(-3, 1, 0), ZuPoint3d(-2, 1, 0), 1, 1);
    ZuImpEllipArc3d arc(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.0, 1.0, 2.0, 3.0);
    EXPECT_EQ(segment.extendCurves(arc, 1.0, 2.0, kZ, ZuContext::gTol), 0);
    EXPECT_EQ(intervalOf(segment).upperBound(), 1.0);
    EXPECT_NEAR(intervalOf(arc).lowerBound(), 2.0, 1e-15);
}
