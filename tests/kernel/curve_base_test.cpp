// The generic bodies of the abstract curve, driven by the test curve kind and checked against
// closed forms and finite differences.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::TestCurve;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

ZuImpInterval bounded(double a, double b) {
    return ZuImpInterval(a, b);
}
ZuImpInterval below(double a) {
    return ZuImpInterval(1, a);
}
ZuImpInterval above(double b) {
    return ZuImpInterval(0, b);
}

void expectNear(const ZuPoint3d& a, const ZuPoint3d& b, double eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const ZuVector3d& a, const ZuVector3d& b, double eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Exposes the protected operations on a point on a curve.
class ExposedCurve : public TestCurve {
public:
    using TestCurve::TestCurve;
    using ZuImpCurve3d::curveEvalData;
    using ZuImpCurve3d::setPoint;
};

// A straight test curve, K(t) = (t, 0, 0) on [0, 1], whose point queries answer apart: its
// closestPointTo(p, param, tol) gives t = 0.25 and its getClosestPointTo(p, ...) places t =
// 0.75, so each forwarding form shows which of them it asked. With ownIsOn it answers the point
// test with a parameter itself.
class TwoAnswerCurve : public TestCurve {
public:
    TwoAnswerCurve()
        : TestCurve(zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)), ZuImpInterval(0.0, 1.0)) {}
    using ZuImpCurve3d::closestPointTo;
    ZuPoint3d closestPointTo(const ZuPoint3d&, double& param, const ZuTol&) const override {
        ++closestCalls;
        param = 0.25;
        return ZuPoint3d(0.25, 0, 0);
    }
    void getClosestPointTo(const ZuPoint3d&, ZuImpPointOnCurve3d& onThis,
                           const ZuTol&) const override {
        ++placeCalls;
        onThis.setCurve(*this);
        onThis.setParameter(0.75);
    }
    int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const override {
        if (!ownIsOn)
            return ZuImpCurve3d::isOn(p, param, tol);
        ++isOnCalls;
        param = 0.5;
        return 1;
    }
    using TestCurve::isOn;
    bool ownIsOn = false;
    mutable int closestCalls = 0, placeCalls = 0, isOnCalls = 0;
};

} // namespace

TEST(CurveBaseKind, AnswersTheCurveLevelByTheServedDimension) {
    TestCurve c3(zutest::makeCircle(), bounded(0, 1));
    TestCurve c2(zutest::makeCircle(), bounded(0, 1));
    c2.as2d();
    struct Case {
        const TestCurve* curve;
        Zu::EntityId id;
        int flag;
        int expected;
    } cases[] = {
        {&c3, Zu::kCurve3d, 0, 1},        {&c3, Zu::kCurve3d, 1, 1},  {&c3, Zu::kCurve2d, 1, 0},
        {&c3, Zu::kEntity3d, 1, 1},       {&c3, Zu::kEntity2d, 1, 0}, {&c3, Zu::kImpObject, 1, 1},
        {&c3, Zu::kLinearEnt3d, 0, 0},    {&c2, Zu::kCurve2d, 1, 1},  {&c2, Zu::kCurve3d, 1, 0},
        {&c2, Zu::kCurve3d, 0, 1},        {&c2, Zu::kCurve2d, 0, 0},  {&c2, Zu::kEntity2d, 1, 1},
        {&c2, Zu::kEntity3d, 1, 0},       {&c2, Zu::kEntity3d, 0, 1}, {&c2, Zu::kImpObject, 0, 1},
        {&c2, Zu::kPointOnCurve3d, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.curve->isKindOf(k.id, k.flag) != 0, k.expected != 0)
            << "id " << k.id << " flag " << k.flag << " stored " << k.curve->entityType();
}

TEST(CurveBaseInterval, EndPointsFollowTheBoundedSides) {
    const ZuPoint3d sentinelStart(-7, -7, -7), sentinelEnd(9, 9, 9);
    struct Case {
        ZuImpInterval iv;
        bool hasStart, hasEnd;
        double startAt, endAt; // parameters of the expected points (NaN: left unchanged)
    } cases[] = {
        {bounded(0.5, 2.0), true, true, 0.5, 2.0},     {below(1.0), true, false, 1.0, 1.0},
        {above(2.5), false, true, 2.5, 2.5},           {ZuImpInterval(), false, false, kNaN, kNaN},
        {bounded(1.25, 1.25), true, true, 1.25, 1.25},
    };
    for (const Case& k : cases) {
        TestCurve c(zutest::makeWobblyCircle(2.0, ZuPoint3d(1, 1, 0)), k.iv);
        ZuImpInterval iv;
        ZuPoint3d start = sentinelStart, end = sentinelEnd;
        c.getInterval(iv, start, end);
        EXPECT_EQ(iv.isBoundedBelow() != 0, k.hasStart);
        EXPECT_EQ(iv.isBoundedAbove() != 0, k.hasEnd);
        if (std::isnan(k.startAt)) {
            EXPECT_EQ(start, sentinelStart);
            EXPECT_EQ(end, sentinelEnd);
        } else {
            expectNear(start, c.exactPoint(k.startAt), 1e-14);
            expectNear(end, c.exactPoint(k.endAt), 1e-14);
        }
        ZuPoint3d s = sentinelStart, e = sentinelEnd;
        EXPECT_EQ(c.hasStartPoint(s) != 0, k.hasStart);
        EXPECT_EQ(c.hasEndPoint(e) != 0, k.hasEnd);
        if (k.hasStart)
            expectNear(s, c.exactPoint(k.startAt), 1e-14);
        if (k.hasEnd)
            expectNear(e, c.exactPoint(k.endAt), 1e-14);
    }
}

TEST(CurveBaseInterval, ClosednessNeedsBothEndsAndEvaluatesOnlyThen) {
    const ZuTol tol;
    struct Case {
        ZuImpInterval iv;
        int closed;
        int evaluations;
    } cases[] = {
        {bounded(0, 2 * kPi), 1, 2},
        {bounded(0, kPi), 0, 2},
        {below(0), 0, 0},
        {above(2 * kPi), 0, 0},
        {ZuImpInterval(), 0, 0},
        {bounded(1, 1), 1, 2},
        {bounded(kNaN, 1), 0, 2},
        {bounded(-2 * kPi, 4 * kPi), 1, 2},
    };
    for (const Case& k : cases) {
        TestCurve c(zutest::makeWobblyCircle(), k.iv);
        EXPECT_EQ(c.isClosed(tol), k.closed);
        EXPECT_EQ(c.evaluateCalls(), k.evaluations);
    }
}

TEST(CurveBaseOnCurve, ByParameterInsideExactlyOrOnAnEndPoint) {
    const ZuTol tol;
    TestCurve closed(zutest::makeWobblyCircle(), bounded(0, 2 * kPi));
    TestCurve arc(zutest::makeSinusoid(0.5, 3.0), bounded(0, 1));
    TestCurve open(zutest::makeHelix(), ZuImpInterval());
    TestCurve ray(zutest::makeHelix(), below(1.0));
    TestCurve single(zutest::makeHelix(), bounded(2, 2));
    struct Case {
        const TestCurve* c;
        double t;
        int expected;
    } cases[] = {
        {&closed, 1.0, 1},
        {&closed, 0.0, 1},
        {&closed, 2 * kPi, 1},
        {&closed, 4 * kPi, 1},  // beyond the upper end, back on the common end point
        {&closed, -2 * kPi, 1}, // before the lower end, likewise
        {&closed, 2 * kPi + 1.0, 0},
        {&closed, kNaN, 0},
        {&arc, 1.001, 0},
        {&arc, -1e-3, 0},
        {&arc, 0.5, 1},
        {&open, -1e300, 1}, // unbounded on both sides: every parameter
        {&open, kInf, 1},
        {&open, kNaN, 1},
        {&ray, 1e9, 1},
        {&ray, 0.5, 0},
        {&single, 2.0, 1},
        {&single, 2.5, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.c->isOn(k.t, tol), k.expected) << "t " << k.t;
}

TEST(CurveBaseEvaluation, PointAndDerivativesMatchClosedFormsAndDifferences) {
    const zutest::TestShape shapes[] = {zutest::makeWobblyCircle(1.5, ZuPoint3d(0.5, -1, 2)),
                                        zutest::makeSinusoid(0.3, 4.0), zutest::makeHelix(2, 0.7),
                                        zutest::makeCusp()};
    const double params[] = {-1.3, 0.0, 0.4, 2.9};
    for (const zutest::TestShape& shape : shapes) {
        for (int fill = 0; fill < 2; ++fill) {
            TestCurve c(shape, ZuImpInterval(), fill ? TestCurve::kFillAll : TestCurve::kFillAsked);
            for (double t : params) {
                WyArray<ZuVector3d> d;
                const ZuPoint3d p = c.evalPoint(t, 3, d);
                ASSERT_EQ(d.length(), 3);
                expectNear(p, shape.point(t), 1e-14);
                for (int k = 1; k <= 3; ++k)
                    expectNear(d[k - 1], shape.deriv(t, k), 1e-13);
                // Central differences of the evaluated lower order: an independent check of
                // each derivative (the closed forms included).
                const double h = 1e-5;
                WyArray<ZuVector3d> dp, dm;
                const ZuPoint3d pp = c.evalPoint(t + h, 2, dp);
                const ZuPoint3d pm = c.evalPoint(t - h, 2, dm);
                expectNear((pp - pm) / (2 * h), d[0], 1e-8);
                expectNear((dp[0] - dm[0]) / (2 * h), d[1], 1e-7);
                expectNear((dp[1] - dm[1]) / (2 * h), d[2], 1e-6);
            }
        }
    }
}

TEST(CurveBaseEvaluation, DerivativeCountAndEvaluationsPerEntry) {
    TestCurve asked(zutest::makeHelix(), ZuImpInterval(), TestCurve::kFillAsked);
    TestCurve all(zutest::makeHelix(), ZuImpInterval(), TestCurve::kFillAll);
    struct Case {
        int numDeriv;
        int length;
        int askedCalls; // evaluations when the kind fills only the asked entry
        int allCalls;   // when it fills everything at once
    } cases[] = {{0, 0, 1, 1}, {1, 1, 2, 1}, {2, 2, 3, 1},
                 {3, 3, 4, 1}, {7, 3, 4, 1}, {-2, 0, 1, 1}};
    for (const Case& k : cases) {
        WyArray<ZuVector3d> d;
        d.append(ZuVector3d(5, 5, 5)); // emptied first
        asked.resetCounts();
        all.resetCounts();
        const ZuPoint3d p = asked.evalPoint(0.7, k.numDeriv, d);
        EXPECT_EQ(d.length(), k.length) << k.numDeriv;
        expectNear(p, asked.exactPoint(0.7), 1e-15);
        for (int i = 0; i < d.length(); ++i)
            expectNear(d[i], asked.exactDeriv(0.7, i + 1), 1e-15);
        EXPECT_EQ(asked.evaluateCalls(), k.askedCalls);
        all.evalPoint(0.7, k.numDeriv, d);
        EXPECT_EQ(all.evaluateCalls(), k.allCalls);
    }
    EXPECT_EQ(zutest::TestCurveEvalData::live(), 0);
    // The plain form is the point alone.
    expectNear(asked.evalPoint(-0.25), asked.exactPoint(-0.25), 1e-15);
}

TEST(CurveBaseEvaluation, OneSidedPointsStepToTheNeighbouringDouble) {
    TestCurve c(zutest::makeHelix(), ZuImpInterval());
    c.setLogging(true);
    struct Case {
        double t;
        bool left;
        double expected;
    } cases[] = {
        {0.0, true, -1e-20},
        {0.0, false, 1e-20},
        {1.0, true, 1.0 - 8.192e-17},   // 1e-20 doubled 13 times
        {1.0, false, 1.0 + 1.6384e-16}, // 14 doublings
        {1.0, true, std::nextafter(1.0, 0.0)},
        {1.0, false, std::nextafter(1.0, 2.0)},
        {1e6, true, std::nextafter(1e6, 0.0)},
        {1e6, false, std::nextafter(1e6, 2e6)},
        {-3.5, true, std::nextafter(-3.5, -4.0)},
        {-3.5, false, std::nextafter(-3.5, 0.0)},
    };
    for (const Case& k : cases) {
        c.resetCounts();
        WyArray<ZuVector3d> d;
        const ZuPoint3d p = k.left ? c.evalPointOnLeft(k.t, 1, d) : c.evalPointOnRight(k.t, 1, d);
        ASSERT_FALSE(c.loggedParams().empty());
        EXPECT_EQ(c.loggedParams().front(), k.expected) << k.t << (k.left ? " left" : " right");
        expectNear(p, c.exactPoint(k.expected), 1e-15);
        EXPECT_EQ(d.length(), 1);
    }
    // Infinite and NaN parameters end the step search too: an infinite one is never changed
    // by a finite step, so the search stops once the step overflows.
    WyArray<ZuVector3d> d;
    c.resetCounts();
    EXPECT_TRUE(std::isnan(c.evalPointOnLeft(kNaN, 0, d).x));
    c.evalPointOnLeft(-kInf, 0, d);
    c.evalPointOnRight(kInf, 0, d);
    ASSERT_EQ(c.loggedParams().size(), 3u);
    EXPECT_EQ(c.loggedParams()[1], -kInf);
    EXPECT_EQ(c.loggedParams()[2], kInf);
}

TEST(CurveBaseDefaults, OptionalOperationsAnswerNothing) {
    TestCurve c(zutest::makeKinked(), bounded(-1, 1));
    c.setBreaks({0.0});
    WyArray<void*> curves;
    WyArray<int> isNew;
    curves.append(&c);
    isNew.append(1);
    EXPECT_EQ(c.explode(curves, isNew, nullptr), 0);
    EXPECT_EQ(curves.length(), 0);
    EXPECT_EQ(isNew.length(), 0);
    EXPECT_EQ(c.tweak(0, ZuPoint3d(1, 2, 3)), 0);
    WyArray<double> params;
    params.append(4.0);
    EXPECT_EQ(c.ZuImpCurve3d::getParamsOfC1Discontinuity(params, ZuTol()), 0);
    ASSERT_EQ(params.length(), 1);
    EXPECT_EQ(params[0], 4.0);
    // The kind's own answer goes through the same slot.
    const ZuImpCurve3d& base = c;
    EXPECT_EQ(base.getParamsOfC1Discontinuity(params, ZuTol()), 1);
    ASSERT_EQ(params.length(), 1);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_EQ(c.evaluateCalls(), 0);
}

TEST(CurveBaseSurface, DistanceAndClosestPointAskTheSurface) {
    const ZuTol tol;
    // The line (t, 0, 3) over the plane z = 0: the surface places t = 2 and (2, 0).
    TestCurve line(zutest::makeLine(ZuPoint3d(0, 0, 3), ZuVector3d(1, 0, 0)), ZuImpInterval());
    zutest::TestSurface plane(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(), ZuImpInterval());
    plane.closestToCurve = [](const ZuImpCurve3d&, double& t, ZuPoint2d& uv) {
        t = 2.0;
        uv = ZuPoint2d(2.0, 0.0);
    };
    ZuPoint3d onSurface;
    const ZuPoint3d onCurve = line.closestPointTo(plane, onSurface, tol);
    EXPECT_EQ(onCurve, ZuPoint3d(2, 0, 3));
    EXPECT_EQ(onSurface, ZuPoint3d(2, 0, 0));
    EXPECT_DOUBLE_EQ(line.distanceTo(plane, tol), 3.0);

    // A surface kind that places nothing leaves both scratch points where a default point
    // starts: at the origin.
    plane.closestToCurve = nullptr;
    onSurface = ZuPoint3d(5, 5, 5);
    EXPECT_EQ(line.closestPointTo(plane, onSurface, tol), ZuPoint3d());
    EXPECT_EQ(onSurface, ZuPoint3d());
    EXPECT_EQ(line.distanceTo(plane, tol), 0.0);
}

TEST(CurveBasePoint, SetPointStoresAKnownPointWithoutEvaluating) {
    ExposedCurve c(zutest::makeHelix(), ZuImpInterval());
    ZuImpPointOnCurve3d p(c, 0.5);
    p.point();
    ZuEvaluatorDataCurve* data = c.curveEvalData(p);
    ASSERT_NE(data, nullptr);
    p.deriv(1);
    EXPECT_NE(data->flags, 0);

    zutest::TestObject watcher(1);
    ASSERT_TRUE(watcher.createLink(p, kLinkPointOnCurve));
    zutest::TestObject::clearLogs();
    c.resetCounts();
    c.setPoint(p, 2.0, ZuPoint3d(7, 8, 9));
    EXPECT_EQ(p.parameter(), 2.0);
    EXPECT_EQ(p.point(), ZuPoint3d(7, 8, 9));
    EXPECT_EQ(c.evaluateCalls(), 0);
    // The evaluator data stays, its flags mirror the record again.
    EXPECT_EQ(c.curveEvalData(p), data);
    EXPECT_EQ(data->flags, ZuPointOnCurve3dData::kCurveDataPoint);
    ASSERT_EQ(zutest::TestObject::heard().size(), 1u);
    EXPECT_EQ(zutest::TestObject::heard()[0].event, 'm');
    // The first derivative is evaluated anew at the new parameter.
    expectNear(p.deriv(1), c.exactDeriv(2.0, 1), 1e-15);
    watcher.removeAllLinks();
}

TEST(CurveBasePoint, PointFormsForwardThroughTheKindsOperations) {
    const ZuTol tol;
    TwoAnswerCurve c;
    const ZuImpCurve3d& curve = c;
    const ZuPoint3d p(0.6, 2, 0);
    // closestPointTo(p, tol), paramOf and distanceTo take the kind's closestPointTo with a
    // parameter.
    EXPECT_EQ(curve.closestPointTo(p, tol), ZuPoint3d(0.25, 0, 0));
    EXPECT_EQ(curve.paramOf(p, tol), 0.25);
    EXPECT_DOUBLE_EQ(curve.ZuImpCurve3d::distanceTo(p, tol), p.distanceTo(ZuPoint3d(0.25, 0, 0)));
    EXPECT_EQ(c.closestCalls, 3);
    EXPECT_EQ(c.placeCalls, 0);
    // The point test with a parameter places a point of its own through getClosestPointTo and
    // compares the point found there.
    double param = 9;
    EXPECT_EQ(curve.isOn(ZuPoint3d(0.75, 0, 0), param, tol), 1);
    EXPECT_EQ(param, 0.75);
    param = 9;
    EXPECT_EQ(curve.isOn(ZuPoint3d(0.25, 0, 0), param, tol), 0);
    EXPECT_EQ(param, 0.75);
    EXPECT_EQ(curve.ZuImpCurve3d::isOn(ZuPoint3d(0.75, 0, 1e-11), tol), 1);
    EXPECT_EQ(c.placeCalls, 3);
    EXPECT_EQ(c.closestCalls, 3);
    // The point test without a parameter asks the kind's form with one.
    c.ownIsOn = true;
    EXPECT_EQ(curve.ZuImpCurve3d::isOn(ZuPoint3d(7, 7, 7), tol), 1);
    EXPECT_EQ(c.isOnCalls, 1);
    EXPECT_EQ(c.placeCalls, 3);
}

// The derivative array takes its length at once; one that cannot grow is left empty, and the
// point is still the curve's.
TEST(CurveBaseEvaluation, DerivativeArrayThatCannotGrowIsLeftEmpty) {
    TestCurve helix(zutest::makeHelix(), ZuImpInterval());
    WyArray<ZuVector3d> d;
    d.append(ZuVector3d(5, 5, 5));
    d.setPhysicalLength(1);
    ZuPoint3d p;
    {
        // The array grows before the curve evaluates: only its block is refused.
        zutest::CountingHooks hooks;
        hooks.failAt(1);
        p = helix.evalPoint(0.7, 3, d);
        EXPECT_EQ(hooks.failures(), 1);
    }
    EXPECT_EQ(d.length(), 0);
    expectNear(p, helix.exactPoint(0.7), 1e-15);
    EXPECT_EQ(zutest::TestCurveEvalData::live(), 0);
}
