// Points on surfaces: the cache of evaluations, tangent vectors, the surface's events,
// transformation, equality, copies, the default binding to the constant XY plane, and the
// public class.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPointOnSurface.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::TestSurface;
using zutest::TestSurfaceEvalData;

namespace {

void expectNear(const ZuVector3d& a, const ZuVector3d& b, double eps = 1e-14) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const ZuPoint3d& a, const ZuPoint3d& b, double eps = 1e-14) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The saddle (u, v, u^2 - v^2 + uv) over the whole parameter plane.
class PointOnSurfaceTest : public testing::Test {
protected:
    PointOnSurfaceTest() : saddle(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval()) {}
    TestSurface saddle;
};

} // namespace

TEST_F(PointOnSurfaceTest, EvaluatesEachEntryOncePerParameterPair) {
    ZuImpPointOnSurface p(saddle, ZuPoint2d(1, 2));
    EXPECT_EQ(p.point(), ZuPoint3d(1, 2, 1 - 4 + 2));
    EXPECT_EQ(p.point(), ZuPoint3d(1, 2, -1));
    EXPECT_EQ(saddle.evaluateCalls(), 1);
    expectNear(p.uDeriv(1), ZuVector3d(1, 0, 4));
    expectNear(p.vDeriv(1), ZuVector3d(0, 1, -3));
    EXPECT_EQ(saddle.evaluateCalls(), 2); // order 1 gives both first derivatives
    expectNear(p.uDeriv(2), ZuVector3d(0, 0, 2));
    expectNear(p.vDeriv(2), ZuVector3d(0, 0, -2));
    expectNear(p.mixedPartial(), ZuVector3d(0, 0, 1));
    EXPECT_EQ(saddle.evaluateCalls(), 3);
    expectNear(p.normal(), ZuVector3d(-4, 3, 1).normal(ZuTol()));
    p.normal();
    EXPECT_EQ(saddle.normalCalls(), 1);
    EXPECT_EQ(TestSurfaceEvalData::live(), 1);

    // A new pair: everything is evaluated anew, the evaluator data stays.
    p.setParameter(ZuPoint2d(0, 0));
    EXPECT_EQ(p.point(), ZuPoint3d());
    EXPECT_EQ(p.parameter(), ZuPoint2d(0, 0));
    EXPECT_EQ(saddle.evaluateCalls(), 4);
    EXPECT_EQ(TestSurfaceEvalData::live(), 1);
    for (int k : {0, 3, -1})
        EXPECT_EQ(p.uDeriv(k), ZuVector3d()) << k;
    EXPECT_EQ(saddle.evaluateCalls(), 4);
}

TEST_F(PointOnSurfaceTest, FormsWithAParameterPairAndASurface) {
    TestSurface plane(
        zutest::makePlaneSurface(ZuPoint3d(1, 1, 1), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0)),
        ZuImpInterval(), ZuImpInterval());
    ZuImpPointOnSurface p(saddle);
    EXPECT_EQ(p.surface(), &saddle);
    EXPECT_EQ(p.point(ZuPoint2d(1, 1)), ZuPoint3d(1, 1, 1));
    expectNear(p.normal(ZuPoint2d(0, 0)), ZuVector3d(0, 0, 1));
    expectNear(p.uDeriv(1, ZuPoint2d(2, 0)), ZuVector3d(1, 0, 4));
    expectNear(p.vDeriv(2, ZuPoint2d(2, 0)), ZuVector3d(0, 0, -2));
    expectNear(p.mixedPartial(ZuPoint2d(3, 3)), ZuVector3d(0, 0, 1));
    expectNear(p.tangentVector(ZuVector2d(1, 1), ZuPoint2d(1, 0)), ZuVector3d(1, 1, 3));
    EXPECT_EQ(p.point(plane, ZuPoint2d(1, 1)), ZuPoint3d(4, 2, 1));
    EXPECT_EQ(p.surface(), &plane);
    expectNear(p.normal(plane, ZuPoint2d(0, 0)), ZuVector3d(0, 0, 1));
    expectNear(p.uDeriv(1, saddle, ZuPoint2d(0, 1)), ZuVector3d(1, 0, 1));
    expectNear(p.vDeriv(1, plane, ZuPoint2d(0, 1)), ZuVector3d(1, 1, 0));
    expectNear(p.mixedPartial(saddle, ZuPoint2d(0, 1)), ZuVector3d(0, 0, 1));
    expectNear(p.tangentVector(ZuVector2d(0, 1), plane, ZuPoint2d(5, 5)), ZuVector3d(1, 1, 0));
    const ZuVector2d d = p.inverseTangentVector(ZuVector3d(3, 1, 0), saddle, ZuPoint2d(0, 0));
    EXPECT_NEAR(d.x, 3, 1e-15);
    EXPECT_NEAR(d.y, 1, 1e-15);
    const ZuVector2d e = p.inverseTangentVector(ZuVector3d(3, 1, 0), ZuPoint2d(0, 0));
    EXPECT_NEAR(e.x, 3, 1e-15);
}

TEST(PointOnSurfaceTangents, TangentAndInverseTangentVectors) {
    // Non-orthogonal, non-unit axes: the inverse undoes the tangent vector.
    TestSurface skew(
        zutest::makePlaneSurface(ZuPoint3d(1, 2, 3), ZuVector3d(2, 0, 1), ZuVector3d(1, 3, 0)),
        ZuImpInterval(), ZuImpInterval());
    ZuImpPointOnSurface p(skew, ZuPoint2d(0.3, 0.7));
    expectNear(p.tangentVector(ZuVector2d(1, 0)), p.uDeriv(1));
    expectNear(p.tangentVector(ZuVector2d(0, 1)), p.vDeriv(1));
    for (const ZuVector2d& d : {ZuVector2d(1, 0), ZuVector2d(-2, 5), ZuVector2d(1e-3, 1e3)}) {
        const ZuVector2d back = p.inverseTangentVector(p.tangentVector(d));
        EXPECT_NEAR(back.x, d.x, 1e-12 * (1 + std::fabs(d.x)));
        EXPECT_NEAR(back.y, d.y, 1e-12 * (1 + std::fabs(d.y)));
    }
    // Orthonormal axes: the components along the axes; the normal part is ignored.
    TestSurface flat(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(0.6, 0.8, 0), ZuVector3d(-0.8, 0.6, 0)),
        ZuImpInterval(), ZuImpInterval());
    ZuImpPointOnSurface q(flat);
    const ZuVector3d t(1, 2, 7);
    const ZuVector2d c = q.inverseTangentVector(t);
    EXPECT_NEAR(c.x, 0.6 + 1.6, 1e-14);
    EXPECT_NEAR(c.y, -0.8 + 1.2, 1e-14);

    // Parallel or vanishing partials span no plane: a defined (0, 0), no infinities.
    TestSurface degenerate(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(2, 0, 0)),
        ZuImpInterval(), ZuImpInterval());
    TestSurface collapsed(zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(), ZuVector3d()),
                          ZuImpInterval(), ZuImpInterval());
    for (const TestSurface* s : {&degenerate, &collapsed}) {
        ZuImpPointOnSurface r(*s);
        const ZuVector2d z = r.inverseTangentVector(ZuVector3d(1, 1, 1));
        EXPECT_EQ(z.x, 0.0);
        EXPECT_EQ(z.y, 0.0);
    }
    // NaN input gives the same defined answer.
    const ZuVector2d n =
        q.inverseTangentVector(ZuVector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    EXPECT_TRUE(std::isnan(n.x) || n.x == 0.0);
}

TEST(PointOnSurfaceEvents, TheSurfacesChangesReachTheCache) {
    TestSurface* plane = new TestSurface(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0));
    ZuImpPointOnSurface p(*plane, ZuPoint2d(0.5, 0.5));
    expectNear(p.normal(), ZuVector3d(0, 0, 1));
    ASSERT_EQ(TestSurfaceEvalData::live(), 1);

    plane->setEnvelope(ZuImpInterval(0.0, 2.0), ZuImpInterval(0.0, 2.0)); // ignored
    EXPECT_EQ(TestSurfaceEvalData::live(), 1);
    plane->reverseNormal(); // modified
    EXPECT_EQ(TestSurfaceEvalData::live(), 0);
    expectNear(p.normal(), ZuVector3d(0, 0, -1));
    plane->transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 2)));
    EXPECT_EQ(TestSurfaceEvalData::live(), 0);
    EXPECT_EQ(p.point(), ZuPoint3d(0.5, 0.5, 2));

    ZuImpPointOnSurface copy(p);
    EXPECT_EQ(plane->numOwners(kLinkPointOnSurface), 2);
    delete plane;
    EXPECT_EQ(p.surface(), nullptr);
    EXPECT_EQ(copy.surface(), nullptr);
    p.point();
    p.normal();
    TestSurface other(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    p.setSurface(other);
    EXPECT_EQ(p.point(), ZuPoint3d(0.5, 0.5, 0.25));
    p = copy;
    EXPECT_EQ(p.surface(), nullptr);
    EXPECT_EQ(other.numOwners(kLinkPointOnSurface), 0);
}

TEST_F(PointOnSurfaceTest, TransformationEqualityAndCopies) {
    const ZuTol tol;
    ZuImpPointOnSurface a(saddle, ZuPoint2d(1, 1)), b(saddle, ZuPoint2d(1, 1));
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    b.transformBy(ZuMatrix3d());
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    a.transformBy(ZuMatrix3d());
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    b.setParameter(ZuPoint2d(1, 2));
    EXPECT_EQ(a.isEqualTo(b, tol), 0);

    const ZuMatrix3d r = ZuMatrix3d::rotation(0.5, ZuVector3d(1, 0, 0), ZuPoint3d(0, 1, 0));
    const ZuMatrix3d s = ZuMatrix3d::translation(ZuVector3d(3, 0, 0));
    ZuImpPointOnSurface p(saddle, ZuPoint2d(0.5, 0.25));
    p.transformBy(r);
    p.transformBy(s);
    const ZuPoint3d at = saddle.evalPoint(0.5, 0.25);
    expectNear(p.point(), s * (r * at));
    expectNear(p.uDeriv(1), r * ZuVector3d(1, 0, 1.25));
    expectNear(p.normal(), r * ZuVector3d(-1.25, -0.0, 1).normal(tol));
    EXPECT_EQ(saddle.evalPoint(0.5, 0.25), at); // the surface is unchanged

    saddle.resetCounts();
    const int dataBefore = TestSurfaceEvalData::live();
    ZuImpPointOnSurface* c = static_cast<ZuImpPointOnSurface*>(p.copy());
    ASSERT_NE(c, nullptr);
    expectNear(c->point(), s * (r * at));
    expectNear(c->normal(), p.normal());
    EXPECT_EQ(saddle.evaluateCalls(), 0);
    EXPECT_EQ(saddle.normalCalls(), 0);
    EXPECT_EQ(TestSurfaceEvalData::live(), dataBefore);
    EXPECT_EQ(saddle.numOwners(kLinkPointOnSurface), 4);
    EXPECT_EQ(c->isEqualTo(p, tol), 1);
    p.transformBy(s);
    EXPECT_EQ(c->isEqualTo(p, tol), 0);
    delete c;

    EXPECT_EQ(p.type(0), Zu::kPointOnSurface);
    EXPECT_EQ(p.type(1), Zu::kPointOnSurface);
    EXPECT_TRUE(p.isKindOf(Zu::kPointOnSurface, 1));
    EXPECT_TRUE(p.isKindOf(Zu::kPointEnt3d, 0));
    EXPECT_TRUE(p.isKindOf(Zu::kEntity3d, 1));
    EXPECT_TRUE(p.isKindOf(Zu::kImpObject, 0));
    EXPECT_FALSE(p.isKindOf(Zu::kPointOnCurve3d, 0));
    zutest::TestCurve curve(zutest::makeCircle(), ZuImpInterval());
    ZuImpPointOnCurve3d onCurve(curve);
    EXPECT_EQ(p.isEqualTo(onCurve, tol), 0);
}

TEST(PointOnSurfaceDefault, LiesOnTheConstantXYPlaneWithoutALink) {
    ZuImpPointOnSurface p;
    EXPECT_EQ(p.surface(), &ZuImpPlanarEnt::kXYPlane);
    EXPECT_EQ(p.point(ZuPoint2d(2, 3)), ZuPoint3d(2, 3, 0));
    expectNear(p.normal(), ZuVector3d(0, 0, 1));
    ZuImpPointOnSurface q(p);
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
    EXPECT_EQ(q.point(), ZuPoint3d(2, 3, 0));

    ZuPointOnSurface w;
    EXPECT_EQ(w.type(), Zu::kPointOnSurface);
    EXPECT_EQ(w.surface(), &ZuPlane::kXYPlane);
    EXPECT_EQ(w.point(ZuPoint2d(-1, 4)), ZuPoint3d(-1, 4, 0));
    EXPECT_EQ(zutest::impOf(&ZuPlane::kXYPlane)->firstLink(), nullptr);
}

TEST(PointOnSurfaceDefault, PointsPlacedOnThePublicPlanesLinkToNone) {
    const ZuPlane* planes[] = {&ZuPlane::kXYPlane, &ZuPlane::kYZPlane, &ZuPlane::kZXPlane};
    for (const ZuPlane* plane : planes) {
        const ZuImpSurface* imp = static_cast<const ZuImpSurface*>(zutest::impOf(plane));
        {
            ZuPointOnSurface onConstant(*plane);
            ZuImpPointOnSurface moved;
            moved.setSurface(*imp);
            moved.setParameter(ZuPoint2d(2, 3));
            EXPECT_EQ(moved.point(), imp->evalPoint(2, 3));
            EXPECT_EQ(imp->firstLink(), nullptr);
        }
        EXPECT_EQ(imp->firstLink(), nullptr);
    }
}

TEST(PointOnSurfacePublic, MembersForwardToTheImplementation) {
    TestSurface* imp =
        new TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    zutest::TestSurfaceWrapper saddle(imp);
    TestSurface* planeImp = new TestSurface(
        zutest::makePlaneSurface(ZuPoint3d(0, 0, 5), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(), ZuImpInterval());
    zutest::TestSurfaceWrapper plane(planeImp);

    ZuPointOnSurface p(saddle, ZuPoint2d(1, 2));
    EXPECT_EQ(p.surface(), &saddle);
    EXPECT_EQ(p.parameter(), ZuPoint2d(1, 2));
    EXPECT_EQ(p.point(), ZuPoint3d(1, 2, -1));
    EXPECT_EQ(p.point3d(), ZuPoint3d(1, 2, -1));
    expectNear(p.normal(), ZuVector3d(-4, 3, 1).normal(ZuTol()));
    expectNear(p.uDeriv(1), ZuVector3d(1, 0, 4));
    expectNear(p.vDeriv(2), ZuVector3d(0, 0, -2));
    expectNear(p.mixedPartial(), ZuVector3d(0, 0, 1));
    expectNear(p.tangentVector(ZuVector2d(1, -1)), ZuVector3d(1, -1, 7));
    const ZuVector2d back = p.inverseTangentVector(p.tangentVector(ZuVector2d(2, 3)));
    EXPECT_NEAR(back.x, 2, 1e-13);
    EXPECT_NEAR(back.y, 3, 1e-13);
    EXPECT_EQ(p.point(ZuPoint2d(0, 0)), ZuPoint3d());
    EXPECT_EQ(p.point(plane, ZuPoint2d(1, 1)), ZuPoint3d(1, 1, 5));
    EXPECT_EQ(p.surface(), &plane);
    expectNear(p.normal(ZuPoint2d(3, 3)), ZuVector3d(0, 0, 1));
    expectNear(p.normal(saddle, ZuPoint2d(0, 0)), ZuVector3d(0, 0, 1));
    expectNear(p.uDeriv(1, ZuPoint2d(1, 0)), ZuVector3d(1, 0, 2));
    expectNear(p.uDeriv(2, plane, ZuPoint2d(1, 0)), ZuVector3d());
    expectNear(p.vDeriv(1, ZuPoint2d(1, 0)), ZuVector3d(0, 1, 0));
    expectNear(p.vDeriv(1, saddle, ZuPoint2d(1, 0)), ZuVector3d(0, 1, 1));
    expectNear(p.mixedPartial(ZuPoint2d(1, 0)), ZuVector3d(0, 0, 1));
    expectNear(p.mixedPartial(plane, ZuPoint2d(1, 0)), ZuVector3d());
    expectNear(p.tangentVector(ZuVector2d(1, 0), ZuPoint2d(1, 0)), ZuVector3d(1, 0, 0));
    expectNear(p.tangentVector(ZuVector2d(1, 0), saddle, ZuPoint2d(1, 0)), ZuVector3d(1, 0, 2));
    EXPECT_NEAR(p.inverseTangentVector(ZuVector3d(1, 0, 2), ZuPoint2d(1, 0)).x, 1.0, 1e-15);
    EXPECT_NEAR(p.inverseTangentVector(ZuVector3d(0, 2, 0), plane, ZuPoint2d(1, 0)).y, 2.0, 1e-15);
    p.setSurface(saddle).setParameter(ZuPoint2d(2, 1));
    EXPECT_EQ(p.point(), ZuPoint3d(2, 1, 5));
    ZuPointOnSurface onPlane(plane);
    EXPECT_EQ(onPlane.point(), ZuPoint3d(0, 0, 5));
    EXPECT_EQ(planeImp->numOwners(kLinkPointOnSurface), 1);
}

TEST(PointOnSurfaceAllocation, RefusedBlocksLeaveNothingBehind) {
    TestSurface* a = new TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    TestSurface* b =
        new TestSurface(zutest::makeCylinderSurface(1), ZuImpInterval(), ZuImpInterval());
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuImpPointOnSurface* p = new ZuImpPointOnSurface(*a, ZuPoint2d(1, 1));
        if (!p)
            return;
        p->transformBy(ZuMatrix3d::translation(ZuVector3d(0, 1, 0)));
        p->normal();
        p->mixedPartial();
        ZuImpObject* c = p->copy();
        ZuImpPointOnSurface q(*b);
        q = *p;
        q.point();
        p->setSurface(*b);
        EXPECT_TRUE(!p->surface() || p->surface() == a || p->surface() == b);
        delete c;
        delete p;
    });
    EXPECT_GT(runs, 5);
    EXPECT_EQ(a->firstLink(), nullptr);
    EXPECT_EQ(b->firstLink(), nullptr);
    delete a;
    delete b;
    EXPECT_EQ(TestSurfaceEvalData::live(), 0);
}

TEST(PointOnSurfaceAllocation, ACopyIsWholeOrNone) {
    TestSurface saddle(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    ZuImpPointOnSurface p(saddle, ZuPoint2d(0.5, -1));
    p.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 2, 3)));
    p.point();
    int copies = 0;
    // The copy's own block, its matrix and its link can each be refused: then there is no copy,
    // never an unbound or untransformed one.
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpPointOnSurface* c = static_cast<ZuImpPointOnSurface*>(p.copy());
        if (!c)
            return;
        ++copies;
        EXPECT_EQ(c->surface(), &saddle);
        EXPECT_EQ(c->parameter(), ZuPoint2d(0.5, -1));
        expectNear(c->point(), saddle.evalPoint(0.5, -1) + ZuVector3d(1, 2, 3));
        EXPECT_EQ(c->isEqualTo(p, ZuTol()), 1);
        delete c;
    });
    EXPECT_GE(refused, 3);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(saddle.numOwners(kLinkPointOnSurface), 1);
}
