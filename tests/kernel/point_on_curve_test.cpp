// Points on curves: the cache of evaluations, the curve's events, transformation, equality,
// curvature, copies and assignment, the default binding to the constant x axis, and the public
// classes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::TestCurve;
using zutest::TestCurveEvalData;

namespace {

const double kPi = 3.14159265358979323846;

void expectNear(const ZuPoint3d& a, const ZuPoint3d& b, double eps = 1e-14) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const ZuVector3d& a, const ZuVector3d& b, double eps = 1e-14) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A helix curve on [0, 10] whose kind fills only the asked entry.
class PointOnCurveTest : public testing::Test {
protected:
    PointOnCurveTest() : curve(zutest::makeHelix(2.0, 0.5), ZuImpInterval(0.0, 10.0)) {}
    TestCurve curve;
};

} // namespace

TEST_F(PointOnCurveTest, EvaluatesEachEntryOncePerParameter) {
    ZuImpPointOnCurve3d p(curve, 0.5);
    expectNear(p.point(), curve.exactPoint(0.5));
    expectNear(p.point(), curve.exactPoint(0.5));
    EXPECT_EQ(curve.evaluateCalls(0), 1);
    expectNear(p.deriv(2), curve.exactDeriv(0.5, 2));
    expectNear(p.deriv(2), curve.exactDeriv(0.5, 2));
    EXPECT_EQ(curve.evaluateCalls(2), 1);
    EXPECT_EQ(curve.evaluateCalls(1), 0);
    EXPECT_EQ(TestCurveEvalData::live(), 1);

    // A new parameter: the entries go, the evaluator data stays and is reused.
    p.setParameter(1.5);
    expectNear(p.deriv(2), curve.exactDeriv(1.5, 2));
    expectNear(p.point(), curve.exactPoint(1.5));
    EXPECT_EQ(curve.evaluateCalls(), 4);
    EXPECT_EQ(TestCurveEvalData::live(), 1);

    // A kind that fills everything at once is asked once for all four entries.
    curve.setFill(TestCurve::kFillAll);
    curve.resetCounts();
    p.setParameter(2.5);
    p.point();
    for (int k = 1; k <= 3; ++k)
        expectNear(p.deriv(k), curve.exactDeriv(2.5, k));
    EXPECT_EQ(curve.evaluateCalls(), 1);
}

TEST_F(PointOnCurveTest, TheFormsWithAParameterEvaluateAtIt) {
    ZuImpPointOnCurve3d p(curve);
    EXPECT_EQ(p.parameter(), 0.0);
    expectNear(p.point(3.0), curve.exactPoint(3.0));
    expectNear(p.deriv(3, 4.0), curve.exactDeriv(4.0, 3));
    EXPECT_EQ(p.parameter(), 4.0);
    TestCurve other(zutest::makeCusp(), ZuImpInterval());
    expectNear(p.point(other, 2.0), ZuPoint3d(4, 8, 0));
    expectNear(p.deriv(1, curve, 1.0), curve.exactDeriv(1.0, 1));
    EXPECT_EQ(p.curve(), &curve);
}

TEST_F(PointOnCurveTest, BadOrdersAndParametersGiveDefinedAnswers) {
    ZuImpPointOnCurve3d p(curve, 1.0);
    for (int k : {-1, 0, 4, 1000})
        EXPECT_EQ(p.deriv(k), ZuVector3d()) << k;
    EXPECT_EQ(curve.evaluateCalls(), 0);
    p.setParameter(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(p.point().x));
    double k = 7.0;
    // A NaN first derivative is not zero within the tolerance: the answer is NaN, not a crash.
    EXPECT_EQ(p.curvature(k), 1);
    EXPECT_TRUE(std::isnan(k));
}

TEST_F(PointOnCurveTest, CurveEventsDropTheCache) {
    ZuImpPointOnCurve3d p(curve, 1.0);
    p.point();
    ASSERT_EQ(TestCurveEvalData::live(), 1);

    // An interval event is ignored: the entries stay.
    curve.setInterval(ZuImpInterval(0.0, 5.0), 1);
    p.point();
    EXPECT_EQ(curve.evaluateCalls(), 1);
    EXPECT_EQ(TestCurveEvalData::live(), 1);

    // A transformation of the curve: the evaluator data goes, the point follows the curve.
    curve.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 3)));
    EXPECT_EQ(TestCurveEvalData::live(), 0);
    expectNear(p.point(), curve.exactPoint(1.0));
    EXPECT_NEAR(p.point().z, 3.5, 1e-15);

    // A modification (the parameter runs backwards now).
    curve.reverseParam();
    EXPECT_EQ(TestCurveEvalData::live(), 0);
    expectNear(p.point(), curve.exactPoint(1.0));
    expectNear(p.deriv(1), curve.exactDeriv(1.0, 1));
    EXPECT_EQ(curve.evaluateCalls(), 4);
}

TEST(PointOnCurveLifetime, TheCurvesDeletionUnbindsThePoint) {
    TestCurve* doomed = new TestCurve(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    TestCurve other(zutest::makeCircle(3.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpPointOnCurve3d p(*doomed, 0.0);
    p.point();
    ZuImpPointOnCurve3d q(p);
    EXPECT_EQ(doomed->numOwners(kLinkPointOnCurve), 2);
    delete doomed;
    EXPECT_EQ(p.curve(), nullptr);
    EXPECT_EQ(q.curve(), nullptr);
    // Unbound, the point answers what it holds and evaluates nothing.
    expectNear(p.point(), ZuPoint3d(2, 0, 0));
    p.setParameter(1.0);
    p.point();
    p.deriv(1);
    p.setCurve(other);
    expectNear(p.point(), ZuPoint3d(3 * std::cos(1.0), 3 * std::sin(1.0), 0));
    EXPECT_EQ(other.numOwners(kLinkPointOnCurve), 1);
    // Assigning an unbound point unbinds, and the link goes.
    p = q;
    EXPECT_EQ(p.curve(), nullptr);
    EXPECT_EQ(other.numOwners(kLinkPointOnCurve), 0);
    EXPECT_EQ(TestCurve::live(), 1);
}

TEST(PointOnCurveLifetime, AUsedCurveIsDeletedWhenItsLastPointLetsGo) {
    TestCurve* curve = new TestCurve(zutest::makeCircle(), ZuImpInterval(0.0, 1.0));
    TestCurve other(zutest::makeCusp(), ZuImpInterval());
    {
        ZuImpPointOnCurve3d p(*curve, 0.5);
        EXPECT_EQ(curve->deleteIfNotUsed(), 0); // the point depends on it
        EXPECT_EQ(TestCurve::live(), 2);
        EXPECT_EQ(p.curve(), curve);
        p.point();
        p.setCurve(other); // the last dependant goes: the curve with it
        EXPECT_EQ(TestCurve::live(), 1);
        expectNear(p.point(), ZuPoint3d(0.25, 0.125, 0));
    }
    curve = new TestCurve(zutest::makeCircle(), ZuImpInterval(0.0, 1.0));
    {
        ZuImpPointOnCurve3d p(*curve, 0.5);
        curve->deleteIfNotUsed();
    }
    EXPECT_EQ(TestCurve::live(), 1);
}

TEST_F(PointOnCurveTest, SettingTheSameCurveChangesNothing) {
    ZuImpPointOnCurve3d p(curve, 0.25);
    p.point();
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 0, 0)));
    p.point();
    zutest::TestObject watcher(1);
    ASSERT_TRUE(watcher.createLink(p, kLinkPointOnCurve));
    zutest::TestObject::clearLogs();
    curve.resetCounts();
    p.setCurve(curve);
    EXPECT_TRUE(zutest::TestObject::heard().empty());
    expectNear(p.point(), curve.exactPoint(0.25) + ZuVector3d(1, 0, 0));
    EXPECT_EQ(curve.evaluateCalls(), 0);
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 1);

    // Another curve drops the pending matrix, notifies once and relinks.
    TestCurve other(zutest::makeCusp(), ZuImpInterval());
    p.setCurve(other);
    ASSERT_EQ(zutest::TestObject::heard().size(), 1u);
    EXPECT_EQ(zutest::TestObject::heard()[0].event, 'm');
    expectNear(p.point(), ZuPoint3d(0.0625, 0.015625, 0));
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 0);
    EXPECT_EQ(other.numOwners(kLinkPointOnCurve), 1);
    // The parameter and the transformation are heard as well.
    p.setParameter(1.0);
    p.transformBy(ZuMatrix3d());
    ASSERT_EQ(zutest::TestObject::heard().size(), 3u);
    EXPECT_EQ(zutest::TestObject::heard()[1].event, 'm');
    EXPECT_EQ(zutest::TestObject::heard()[2].event, 't');
    watcher.removeAllLinks();
}

TEST_F(PointOnCurveTest, TransformationsComposeInCallOrderAndLeaveTheCurve) {
    const ZuMatrix3d r = ZuMatrix3d::rotation(kPi / 2, ZuVector3d(0, 0, 1), ZuPoint3d(1, 0, 0));
    const ZuMatrix3d s = ZuMatrix3d::translation(ZuVector3d(0, 0, 5));
    ZuImpPointOnCurve3d p(curve, 0.75);
    p.point();
    p.transformBy(r);
    p.transformBy(s);
    expectNear(p.point(), s * (r * curve.exactPoint(0.75)));
    expectNear(p.deriv(1), s * (r * curve.exactDeriv(0.75, 1)));
    expectNear(p.deriv(3), r * curve.exactDeriv(0.75, 3));
    // The curve itself is unchanged; a new parameter keeps the pending matrix.
    expectNear(curve.evalPoint(0.75), curve.exactPoint(0.75));
    expectNear(p.point(2.0), s * (r * curve.exactPoint(2.0)));
    EXPECT_EQ(TestCurveEvalData::live(), 1);
}

TEST(PointOnCurveCurvature, ClosedFormsOnLinesCirclesAndACusp) {
    TestCurve line(zutest::makeLine(ZuPoint3d(1, 2, 3), ZuVector3d(3, 0, 4)), ZuImpInterval());
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    TestCurve wobbly(zutest::makeWobblyCircle(1.5, ZuPoint3d(1, 1, 0)), ZuImpInterval());
    TestCurve cusp(zutest::makeCusp(), ZuImpInterval());

    ZuImpPointOnCurve3d p(line, 0.3);
    double k = -1.0;
    ZuVector3d v(9, 9, 9);
    EXPECT_EQ(p.curvature(k, v), 1);
    EXPECT_EQ(k, 0.0);
    expectNear(v, ZuVector3d());

    p.setCurve(circle);
    EXPECT_EQ(p.curvature(1.1, k), 1);
    EXPECT_NEAR(k, 0.5, 1e-15);

    // Non-uniform speed: the curvature stays 1 / r; the normal part of the second derivative
    // has length speed^2 / r and points to the centre.
    p.setCurve(wobbly);
    for (double t : {0.0, 0.9, 2.2, 4.0}) {
        EXPECT_EQ(p.curvature(t, k, v), 1);
        EXPECT_NEAR(k, 1 / 1.5, 1e-14);
        const double speed = wobbly.exactDeriv(t, 1).length();
        EXPECT_NEAR(v.length(), speed * speed / 1.5, 1e-13);
        const ZuVector3d toCentre = ZuPoint3d(1, 1, 0) - wobbly.exactPoint(t);
        EXPECT_NEAR(v.normal(ZuTol()).dotProduct(toCentre.normal(ZuTol())), 1.0, 1e-14);
    }

    // Where the first derivative vanishes nothing is answered.
    p.setCurve(cusp);
    k = 42.0;
    v = ZuVector3d(1, 2, 3);
    EXPECT_EQ(p.curvature(0.0, k, v), 0);
    EXPECT_EQ(k, 42.0);
    EXPECT_EQ(v, ZuVector3d(1, 2, 3));
    EXPECT_EQ(p.isSingular(ZuTol()), 1);
    // (2t, 3t^2) and (2, 6t): |d1 x d2| / |d1|^3 = 6t^2 / (t^3 (4 + 9t^2)^1.5) at t = 1.
    EXPECT_EQ(p.curvature(1.0, k), 1);
    EXPECT_NEAR(k, 6.0 / std::pow(13.0, 1.5), 1e-15);
    EXPECT_EQ(p.isSingular(ZuTol()), 0);
}

TEST_F(PointOnCurveTest, EqualityNeedsKindCurveMatrixAndPoint) {
    const ZuTol tol;
    ZuImpPointOnCurve3d a(curve, 1.0), b(curve, 1.0);
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    b.setParameter(1.0 + 1e-12); // the same point within the tolerance
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    b.setParameter(2.0);
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    b.setParameter(1.0);
    b.transformBy(ZuMatrix3d()); // an identity matrix is not no matrix
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    a.transformBy(ZuMatrix3d());
    EXPECT_EQ(a.isEqualTo(b, tol), 1);

    // An equal curve counts; a 2D point never equals a 3D one.
    TestCurve twin(curve);
    ZuImpPointOnCurve3d c(twin, 1.0);
    c.transformBy(ZuMatrix3d());
    EXPECT_EQ(a.isEqualTo(c, tol), 1);
    zutest::TestCurveWrapper2d flat(
        new TestCurve(zutest::makeHelix(2.0, 0.5), ZuImpInterval(0.0, 10.0)));
    ZuPointOnCurve2d flatPoint(flat, 1.0);
    EXPECT_EQ(a.isEqualTo(*zutest::impOf(&flatPoint), tol), 0);
}

TEST(PointOnCurveKind, CodesOfTheTwoPublicKinds) {
    TestCurve curve(zutest::makeCircle(), ZuImpInterval());
    ZuImpPointOnCurve3d p3(curve);
    zutest::TestCurveWrapper2d flat(new TestCurve(zutest::makeCircle(), ZuImpInterval()));
    ZuPointOnCurve2d w2(flat, 0.0);
    const ZuImpEntity3d& p2 = *zutest::impOf(&w2);
    EXPECT_EQ(p3.type(0), Zu::kPointOnCurve3d);
    EXPECT_EQ(p3.type(1), Zu::kPointOnCurve3d);
    EXPECT_EQ(p2.type(0), Zu::kPointOnCurve3d);
    EXPECT_EQ(p2.type(1), Zu::kPointOnCurve2d);
    EXPECT_EQ(p2.entityType(), -Zu::kPointOnCurve2d);
    struct Case {
        const ZuImpEntity3d* p;
        Zu::EntityId id;
        int flag, expected;
    } cases[] = {
        {&p3, Zu::kPointOnCurve3d, 0, 1}, {&p3, Zu::kPointEnt3d, 0, 1},
        {&p3, Zu::kEntity3d, 0, 1},       {&p3, Zu::kImpObject, 0, 1},
        {&p3, Zu::kPointOnCurve2d, 1, 0}, {&p3, Zu::kCurve3d, 0, 0},
        {&p2, Zu::kPointOnCurve2d, 1, 1}, {&p2, Zu::kPointEnt2d, 1, 1},
        {&p2, Zu::kEntity2d, 1, 1},       {&p2, Zu::kPointEnt3d, 1, 0},
        {&p2, Zu::kPointOnCurve3d, 0, 1}, {&p2, Zu::kPointEnt3d, 0, 1},
        {&p2, Zu::kImpObject, 1, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.p->isKindOf(k.id, k.flag) != 0, k.expected != 0)
            << "id " << k.id << " flag " << k.flag;
}

TEST_F(PointOnCurveTest, CopiesHaveTheirOwnLinkAndNoEvaluatorData) {
    ZuImpPointOnCurve3d p(curve, 2.0);
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 1, 1)));
    p.point();
    p.deriv(1);
    ZuImpPointOnCurve3d* c = static_cast<ZuImpPointOnCurve3d*>(p.copy());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 2);
    EXPECT_EQ(TestCurveEvalData::live(), 1);
    curve.resetCounts();
    expectNear(c->point(), curve.exactPoint(2.0) + ZuVector3d(1, 1, 1));
    expectNear(c->deriv(1), curve.exactDeriv(2.0, 1));
    EXPECT_EQ(curve.evaluateCalls(), 0); // the valid entries came along
    // The copy's matrix is its own.
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 10)));
    expectNear(c->point(3.0), curve.exactPoint(3.0) + ZuVector3d(1, 1, 1));
    EXPECT_EQ(p.isEqualTo(*c, ZuTol()), 0);
    delete c;
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 1);
}

TEST_F(PointOnCurveTest, AssignmentTakesCurveRecordAndAMatrixOfItsOwn) {
    TestCurve other(zutest::makeCusp(), ZuImpInterval());
    ZuImpPointOnCurve3d src(other, 2.0);
    src.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 1, 0)));
    src.point();
    ZuImpPointOnCurve3d dst(curve, 1.0);
    dst.point();
    zutest::TestObject watcher(1);
    ASSERT_TRUE(watcher.createLink(dst, kLinkPointOnCurve));
    zutest::TestObject::clearLogs();
    dst = src;
    EXPECT_EQ(dst.curve(), &other);
    EXPECT_EQ(dst.parameter(), 2.0);
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 0);
    EXPECT_EQ(other.numOwners(kLinkPointOnCurve), 2);
    EXPECT_EQ(zutest::TestObject::heard().size(), 1u);
    other.resetCounts();
    expectNear(dst.point(), ZuPoint3d(4, 9, 0));
    EXPECT_EQ(other.evaluateCalls(), 0);
    src.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 7)));
    expectNear(dst.point(1.0), ZuPoint3d(1, 2, 0));
    // Assigning a point to itself changes nothing and tells nobody.
    zutest::TestObject::clearLogs();
    ZuImpPointOnCurve3d& self = dst;
    dst = self;
    EXPECT_TRUE(zutest::TestObject::heard().empty());
    expectNear(dst.point(), ZuPoint3d(1, 2, 0));
    watcher.removeAllLinks();
}

TEST(PointOnCurveDefault, LiesOnTheConstantXAxisWithoutALink) {
    ZuImpPointOnCurve3d p;
    EXPECT_EQ(p.curve(), &ZuImpLinearEnt3d::kXAxis);
    EXPECT_EQ(p.point(), ZuPoint3d(0, 0, 0));
    EXPECT_EQ(p.deriv(1), ZuVector3d(1, 0, 0));
    p.setParameter(2.0);
    EXPECT_EQ(p.point(), ZuPoint3d(2, 0, 0));
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
    EXPECT_EQ(p.point(), ZuPoint3d(2, 0, 5));
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.evalPoint(2.0), ZuPoint3d(2, 0, 0));
    // The shared constant carries no link to any point, copies included.
    ZuImpPointOnCurve3d q(p);
    EXPECT_EQ(q.point(), ZuPoint3d(2, 0, 5));
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.firstLink(), nullptr);
    TestCurve curve(zutest::makeCircle(), ZuImpInterval());
    q.setCurve(curve);
    q = p;
    EXPECT_EQ(q.curve(), &ZuImpLinearEnt3d::kXAxis);
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 0);
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.firstLink(), nullptr);
}

TEST(PointOnCurveDefault, PointsPlacedOnThePublicConstantsLinkToNone) {
    // The public constant lines are shared by every thread: placing a point on one must not
    // write a link into it.
    const ZuLine3d* lines[] = {&ZuLine3d::kXAxis, &ZuLine3d::kYAxis, &ZuLine3d::kZAxis};
    for (const ZuLine3d* line : lines) {
        const ZuImpCurve3d* imp = static_cast<const ZuImpCurve3d*>(zutest::impOf(line));
        {
            ZuPointOnCurve3d onConstant(*line, 3.0);
            EXPECT_EQ(onConstant.point(), imp->evalPoint(3.0));
            ZuImpPointOnCurve3d moved;
            TestCurve curve(zutest::makeCircle(), ZuImpInterval());
            moved.setCurve(curve);
            moved.setCurve(*imp); // from a linked curve to the constant
            EXPECT_EQ(moved.curve(), imp);
            EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 0);
            moved.setParameter(-2.0);
            EXPECT_EQ(moved.point(), imp->evalPoint(-2.0));
            EXPECT_EQ(imp->firstLink(), nullptr);
        }
        EXPECT_EQ(imp->firstLink(), nullptr);
    }
    const ZuImpCurve3d* imp2d = static_cast<const ZuImpCurve3d*>(zutest::impOf(&ZuLine2d::kXAxis));
    ZuPointOnCurve2d on2d(ZuLine2d::kXAxis, 1.5);
    EXPECT_EQ(on2d.point(), ZuPoint2d(1.5, 0));
    EXPECT_EQ(imp2d->firstLink(), nullptr);
}

TEST(PointOnCurvePublic, ThreeDimensionalPointForwardsToItsImplementation) {
    zutest::TestCurveWrapper3d helix(new TestCurve(zutest::makeHelix(), ZuImpInterval()));
    ZuPointOnCurve3d p(helix, 1.0);
    EXPECT_EQ(p.type(), Zu::kPointOnCurve3d);
    EXPECT_EQ(p.curve(), &helix);
    EXPECT_EQ(p.parameter(), 1.0);
    expectNear(p.point(), helix.imp()->exactPoint(1.0));
    expectNear(p.deriv(2), helix.imp()->exactDeriv(1.0, 2));
    expectNear(p.point(2.0), helix.imp()->exactPoint(2.0));
    expectNear(p.deriv(1, 3.0), helix.imp()->exactDeriv(3.0, 1));
    double k = 0;
    EXPECT_EQ(p.curvature(k), 1);
    EXPECT_NEAR(k, 1.0 / (1.0 + 0.25), 1e-14); // r / (r^2 + h^2)
    EXPECT_EQ(p.isSingular(ZuTol()), 0);
    p.setParameter(0.0).setCurve(helix);
    EXPECT_EQ(p.point3d(), ZuPoint3d(1, 0, 0));

    // A curve without a public object gets one of its own, which it keeps and releases.
    TestCurve* bare = new TestCurve(zutest::makeCircle(), ZuImpInterval());
    {
        ZuPointOnCurve3d q;
        EXPECT_EQ(q.curve(), &ZuLine3d::kXAxis); // the public constant, as in 2D
        EXPECT_EQ(q.point(), ZuPoint3d());
        q.setCurve(helix);
        expectNear(q.point(0.5), helix.imp()->exactPoint(0.5));
        ZuImpPointOnCurve3d* imp = static_cast<ZuImpPointOnCurve3d*>(zutest::impOf(&q));
        imp->setCurve(*bare);
        ZuEntity3d* face = q.curve();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(zutest::impOf(face), bare);
        EXPECT_EQ(q.curve(), face);
        imp->setCurve(*helix.imp());
    }
    delete bare;
}

TEST(PointOnCurvePublic, TwoDimensionalPointDropsZ) {
    zutest::TestCurveWrapper2d circle(new TestCurve(zutest::makeCircle(), ZuImpInterval()));
    ZuPointOnCurve2d p(circle);
    EXPECT_EQ(p.type(), Zu::kPointOnCurve2d);
    EXPECT_EQ(p.curve(), &circle);
    EXPECT_EQ(p.point(), ZuPoint2d(1, 0));
    EXPECT_EQ(p.deriv(1), ZuVector2d(0, 1));
    EXPECT_EQ(p.point(kPi / 2), ZuPoint2d(0, 1));
    EXPECT_EQ(p.deriv(2, kPi), ZuVector2d(1, 0));
    EXPECT_EQ(p.parameter(), kPi);
    zutest::TestCurveWrapper2d big(new TestCurve(zutest::makeCircle(3.0), ZuImpInterval()));
    EXPECT_EQ(p.point(big, 0.0), ZuPoint2d(3, 0));
    EXPECT_EQ(p.deriv(1, circle, 0.0), ZuVector2d(0, 1));
    p.setCurve(big).setParameter(kPi);
    EXPECT_EQ(p.point2d(), ZuPoint2d(-3, 0));

    // The default point lies on the public constant 2D x axis, without a link to it.
    ZuPointOnCurve2d d;
    EXPECT_EQ(d.type(), Zu::kPointOnCurve2d);
    EXPECT_EQ(d.curve(), &ZuLine2d::kXAxis);
    EXPECT_EQ(d.point(3.0), ZuPoint2d(3, 0));
    EXPECT_EQ(d.deriv(1), ZuVector2d(1, 0));
    EXPECT_EQ(zutest::impOf(&ZuLine2d::kXAxis)->firstLink(), nullptr);
}

TEST(PointOnCurveAllocation, RefusedBlocksLeaveNothingBehind) {
    TestCurve* curve = new TestCurve(zutest::makeHelix(), ZuImpInterval());
    TestCurve* other = new TestCurve(zutest::makeCusp(), ZuImpInterval());
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuImpPointOnCurve3d* p = new ZuImpPointOnCurve3d(*curve, 1.0);
        if (!p)
            return;
        p->transformBy(ZuMatrix3d::translation(ZuVector3d(1, 0, 0)));
        p->point();
        p->deriv(2);
        ZuImpObject* c = p->copy();
        ZuImpPointOnCurve3d q(*other, 2.0);
        q = *p;
        q.point();
        p->setCurve(*other);
        // Whatever was refused, the point answers from a consistent state.
        EXPECT_TRUE(!p->curve() || p->curve() == other || p->curve() == curve);
        delete c;
        delete p;
    });
    EXPECT_GT(runs, 5);
    EXPECT_EQ(curve->firstLink(), nullptr);
    EXPECT_EQ(other->firstLink(), nullptr);
    delete curve;
    delete other;
    EXPECT_EQ(TestCurveEvalData::live(), 0);
}

TEST(PointOnCurveAllocation, ACopyIsWholeOrNone) {
    TestCurve curve(zutest::makeHelix(), ZuImpInterval());
    ZuImpPointOnCurve3d p(curve, 1.5);
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 2, 3)));
    p.point();
    int copies = 0;
    // The copy's own block, its matrix and its link can each be refused: then there is no copy,
    // never an unbound or untransformed one.
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpPointOnCurve3d* c = static_cast<ZuImpPointOnCurve3d*>(p.copy());
        if (!c)
            return;
        ++copies;
        EXPECT_EQ(c->curve(), &curve);
        EXPECT_EQ(c->parameter(), 1.5);
        expectNear(c->point(), curve.exactPoint(1.5) + ZuVector3d(1, 2, 3));
        EXPECT_EQ(c->isEqualTo(p, ZuTol()), 1);
        delete c;
    });
    EXPECT_GE(refused, 3);
    EXPECT_EQ(copies, 1); // only the run without a refusal
    EXPECT_EQ(curve.numOwners(kLinkPointOnCurve), 1);
}

TEST(PointOnCurveDefault, ThePublicDefaultPointAnswersThePublicAxis) {
    // As the default 2D point answers ZuLine2d::kXAxis, the default 3D point answers
    // ZuLine3d::kXAxis; it refers to the constant without a link, and neither it nor its copies
    // write anything into the shared constant.
    const ZuImpEntity3d* axis = zutest::impOf(&ZuLine3d::kXAxis);
    {
        ZuPointOnCurve3d p;
        EXPECT_EQ(p.curve(), &ZuLine3d::kXAxis);
        EXPECT_EQ(p.point(), ZuPoint3d(0, 0, 0));
        EXPECT_EQ(p.deriv(1), ZuVector3d(1, 0, 0));
        EXPECT_EQ(p.point(-4.0), ZuPoint3d(-4, 0, 0));
        ZuPointOnCurve3d copy(p);
        EXPECT_EQ(copy.curve(), &ZuLine3d::kXAxis);
        EXPECT_EQ(copy.parameter(), -4.0);
        ZuPointOnCurve3d assigned;
        assigned.setParameter(2.0);
        assigned = p;
        EXPECT_EQ(assigned.curve(), &ZuLine3d::kXAxis);
        EXPECT_EQ(axis->firstLink(), nullptr);
        EXPECT_EQ(axis->entity3d(0), &ZuLine3d::kXAxis);
    }
    EXPECT_EQ(axis->firstLink(), nullptr);
    EXPECT_EQ(axis->entity3d(0), &ZuLine3d::kXAxis);
}
