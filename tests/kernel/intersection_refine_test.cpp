#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NmVector.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTolA.h"
#include "kernel/ZuCurveIntersect.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;
const ZuTol kTol;

NmVector pairOf(double a, double b) {
    NmVector x(2, 0.0);
    x[0] = a;
    x[1] = b;
    return x;
}

NmVector point2(double x, double y) {
    NmVector v(2, 0.0);
    v[0] = x;
    v[1] = y;
    return v;
}

TestCurve line(const ZuPoint3d& p, const ZuVector3d& d, double lo, double hi) {
    return TestCurve(makeLine(p, d), ZuImpInterval(lo, hi));
}

const NmVector kNone;

} // namespace

// Two straight pieces: the first Newton step lands on the crossing from any start, and the
// answer is the crossing of the two lines.
TEST(IntersectionRefine, StraightPiecesMeetInOneStep) {
    TestCurve a = line(ZuPoint3d(0, 0, 0), ZuVector3d(2, 1, 0), -3, 3);
    TestCurve b = line(ZuPoint3d(1, -2, 0), ZuVector3d(-1, 3, 0), -3, 3);
    // a(s) = b(u): 2s = 1 - u, s = -2 + 3u, so u = 5/7 and s = 1/7.
    const double starts[][2] = {{-3, -3}, {3, 3}, {-3, 3}, {0.5, -1}, {1.0 / 7, 5.0 / 7}};
    for (const auto& st : starts) {
        ZuImpPointOnCurve3d ea(a), eb(b);
        NmVector x = pairOf(st[0], st[1]);
        a.resetCounts();
        ASSERT_EQ(zuiRefineTransversal(ea, eb, 2, 0, kNone, kNone, ZuImpInterval(-3.0, 3.0),
                                       ZuImpInterval(-3.0, 3.0), x, 1e-10),
                  1);
        EXPECT_NEAR(x[0], 1.0 / 7, 1e-14);
        EXPECT_NEAR(x[1], 5.0 / 7, 1e-14);
        // One step and the check after it.
        EXPECT_LE(a.evaluateCalls(0), 2);
    }
}

// Outside either range, or on a range end with the step pointing out and the other component
// negligible: no answer, and x is not moved.
TEST(IntersectionRefine, RefusesStartsItCannotUse) {
    TestCurve a = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 1);
    TestCurve b = line(ZuPoint3d(2, -1, 0), ZuVector3d(0, 1, 0), 0, 2);
    ZuImpPointOnCurve3d ea(a), eb(b);
    const ZuImpInterval ra(0.0, 1.0), rb(0.0, 2.0);
    struct Case {
        double x0, x1;
    } cases[] = {{-0.1, 1}, {0.5, 2.5}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        NmVector x = pairOf(c.x0, c.x1);
        EXPECT_EQ(zuiRefineTransversal(ea, eb, 2, 0, kNone, kNone, ra, rb, x, 1e-10), 0);
    }
    // The crossing (2, 0) lies beyond a's end: from a's end, with b already at its height, the
    // step points out of a's range.
    NmVector x = pairOf(1.0, 1.0);
    a.resetCounts();
    EXPECT_EQ(zuiRefineTransversal(ea, eb, 2, 0, kNone, kNone, ra, rb, x, 1e-10), 0);
    EXPECT_LE(a.evaluateCalls(0), 1);
}

// A parabola resting on a line touches it: the tangential refinement lands on the touch, and
// tells it from a crossing; the crossing of a steeper line is no touch.
TEST(IntersectionRefine, TangentialRefinementFindsTheTouch) {
    TestCurve p(makeParabola(), ZuImpInterval(-1.0, 1.0));
    struct Case {
        double slope; // of the line y = slope (x - 0.3) + 0.09 through the parabola's (0.3, 0.09)
        double touchAt;
        int touch;
    } cases[] = {{0.6, 0.3, 1}, {0.0, 0.3, 0}};
    for (const Case& c : cases) {
        TestCurve l = line(ZuPoint3d(0.3, 0.09, 0), ZuVector3d(1, c.slope, 0), -1, 1);
        ZuImpPointOnCurve3d ep(p), el(l);
        NmVector x = pairOf(0.1, 0.2);
        int touch = -1;
        ASSERT_EQ(zuiRefineTangential(ep, el, 2, 0, kNone, kNone, ZuImpInterval(-1.0, 1.0),
                                      ZuImpInterval(-1.0, 1.0), x, 1e-10, &touch),
                  1);
        EXPECT_EQ(touch, c.touch);
        const ZuPoint3d a = p.exactPoint(x[0]), b = l.exactPoint(x[1]);
        EXPECT_LT(a.distanceTo(b), 1e-10);
        if (c.touch) {
            EXPECT_NEAR(x[0], c.touchAt, 1e-6);
        } else {
            // y = 0.09 meets y = x^2 at +-0.3.
            EXPECT_NEAR(std::fabs(x[0]), 0.3, 1e-9);
        }
    }
}

// In segment mode the second curve is the segment p0 + w (p1 - p0); the second parameter is w.
TEST(IntersectionRefine, SegmentModeWorksOnTheFraction) {
    TestCurve c(makeCircle(1.0), ZuImpInterval(0.0, kPi));
    ZuImpPointOnCurve3d e(c);
    const NmVector p0 = point2(-2, 0.5), p1 = point2(2, 0.5);
    NmVector x = pairOf(1.0, 0.6);
    ASSERT_EQ(zuiRefineTransversal(e, e, 2, 1, p0, p1, ZuImpInterval(0.0, kPi),
                                   ZuImpInterval(0.0, 0.0), x, 1e-10),
              1);
    // sin t = 0.5 at t = pi / 6, where x = cos(pi / 6) = -2 + 4 w.
    EXPECT_NEAR(x[0], kPi / 6, 1e-10);
    EXPECT_NEAR(x[1], (std::cos(kPi / 6) + 2) / 4, 1e-10);
}

// The closest approach behind a refinement that bounces: it minimises the distance, in segment
// mode along the segment itself.
TEST(IntersectionRefine, ClosestApproachOfPieceAndSegment) {
    TestCurve c(makeCircle(1.0), ZuImpInterval(0.0, kPi));
    ZuImpPointOnCurve3d e(c);
    struct Case {
        double height;
        int result;
    } cases[] = {{1.0, 1}, {1.5, 0}};
    for (const Case& k : cases) {
        const NmVector p0 = point2(-2, k.height), p1 = point2(2, k.height);
        NmVector x = pairOf(1.2, 0.3);
        EXPECT_EQ(zuiClosestApproach(e, e, 2, 1, p0, p1, ZuImpInterval(0.0, kPi),
                                     ZuImpInterval(0.0, 0.0), x, 1e-6),
                  k.result);
        EXPECT_NEAR(x[0], kPi / 2, 1e-3);
        EXPECT_NEAR(x[1], 0.5, 1e-3);
    }
}

// Configurations about +Z, against the sides worked out by hand.
TEST(IntersectionConfig, SidesOfCrossingsAndTouches) {
    TestCurve xAxis = line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), -2, 2);
    TestCurve up = line(ZuPoint3d(1, -1, 0), ZuVector3d(0, 2, 0), 0, 1);
    TestCurve down = line(ZuPoint3d(1, 1, 0), ZuVector3d(0, -2, 0), 0, 1);
    // The unit circle about (0, 1), counter-clockwise: it rests on the x axis at t = 3 pi / 2.
    TestCurve above(makeCircle(1.0, ZuPoint3d(0, 1, 0)), ZuImpInterval(0.0, 2 * kPi));
    TestCurve cusp(makeCusp(), ZuImpInterval(-1.0, 1.0));
    struct Case {
        const char* what;
        const TestCurve* reference;
        double tr;
        const TestCurve* other;
        double to;
        Zu::ZuXConfig expected;
    } cases[] = {
        {"rising line", &xAxis, 1, &up, 0.5, Zu::kXRightToLeft},
        {"falling line", &xAxis, 1, &down, 0.5, Zu::kXLeftToRight},
        {"circle on the line", &xAxis, 0, &above, 1.5 * kPi, Zu::kXTouchLeft},
        {"line under the circle", &above, 1.5 * kPi, &xAxis, 0, Zu::kXTouchRight},
        {"a curve with itself", &above, 1.5 * kPi, &above, 1.5 * kPi, Zu::kXUndetermined},
        // At the cusp the second derivative (2, 0) stands in for the tangent: parallel to the
        // axis, and then the sides cannot be told.
        {"cusp on the axis", &xAxis, 0, &cusp, 0, Zu::kXUndetermined},
        // Across the cusp's second derivative the crossing still has a side.
        {"cusp and a rising line", &up, 0.5, &cusp, 0, Zu::kXLeftToRight},
    };
    for (const Case& c : cases) {
        ZuImpPointOnCurve3d r(*c.reference, c.tr), o(*c.other, c.to);
        EXPECT_EQ(zuiIntersectionConfig(r, o, ZuVector3d::kZAxis, kTol), c.expected) << c.what;
        ZuImpPointOnCurve3d r2(*c.reference, c.tr), o2(*c.other, c.to);
        const Zu::ZuXConfig flipped = zuiIntersectionConfig(r2, o2, -ZuVector3d::kZAxis, kTol);
        // Seen from below, left and right exchange.
        const Zu::ZuXConfig mirror = c.expected == Zu::kXLeftToRight   ? Zu::kXRightToLeft
                                     : c.expected == Zu::kXRightToLeft ? Zu::kXLeftToRight
                                     : c.expected == Zu::kXTouchLeft   ? Zu::kXTouchRight
                                     : c.expected == Zu::kXTouchRight  ? Zu::kXTouchLeft
                                                                       : c.expected;
        EXPECT_EQ(flipped, mirror) << c.what;
    }
}

// A point is known when a stored one lies within tol of it with both parameters within 1e-6,
// read in the order of the writer; a relative tolerance grows with the coordinates.
TEST(IntersectionKnown, PositionAndParameterWindow) {
    ZuCurveIntData r;
    r.reverseOrder();
    r.addIntPoint(ZuPoint3d(1e6, 0, 0), 0.5, 0.25, Zu::kXLeftToRight, Zu::kXRightToLeft, 1e-10);
    ZuTolA relative;
    relative.setToRelativeTol();
    struct Case {
        ZuPoint3d p;
        double t1, t2;
        bool useRelative;
        int known;
    } cases[] = {
        {ZuPoint3d(1e6, 0, 0), 0.5, 0.25, false, 1},
        {ZuPoint3d(1e6 + 5e-5, 0, 0), 0.5, 0.25, false, 0},
        {ZuPoint3d(1e6 + 5e-5, 0, 0), 0.5, 0.25, true, 1},
        {ZuPoint3d(1e6 + 2e-4, 0, 0), 0.5, 0.25, true, 0},
        {ZuPoint3d(1e6, 0, 0), 0.5 + 2e-6, 0.25, false, 0},
        {ZuPoint3d(1e6, 0, 0), 0.25, 0.5, false, 0},
    };
    for (const Case& c : cases) {
        const ZuTol& tol = c.useRelative ? static_cast<const ZuTol&>(relative) : kTol;
        EXPECT_EQ(zuiIsKnownIntersection(tol, c.t1, c.t2, c.p, r), c.known) << c.p.x - 1e6;
    }
}
