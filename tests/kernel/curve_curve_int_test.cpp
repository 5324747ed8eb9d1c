#include <gtest/gtest.h>

#include <cmath>

#include "ZuCurveCurveInt2d.h"
#include "ZuCurveCurveInt3d.h"
#include "ZuImpCurveCurveInt3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

// (t, 0) and (0.25, u - 0.75) over [0, 1]: one crossing at the parameters (0.25, 0.75).
TestCurve along() {
    return TestCurve(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0.0, 1.0));
}

TestCurve across() {
    return TestCurve(makeLine(ZuPoint3d(0.25, -0.75, 0), ZuVector3d(0, 1, 0)),
                     ZuImpInterval(0.0, 1.0));
}

int linksOf(const ZuImpObject& o) {
    int n = 0;
    for (ZuLink* l = o.firstLink(); l; l = o.nextLink(l))
        ++n;
    return n;
}

} // namespace

// The default objects intersect the constant axes, which they refer to without links.
TEST(CurveCurveInt, DefaultObjectsMeetAtTheOrigin) {
    ZuImpCurveCurveInt3d imp;
    ASSERT_EQ(imp.numberOfIntPnts(), 1);
    EXPECT_LT(imp.intPnt(0).distanceTo(ZuPoint3d()), 1e-12);
    EXPECT_EQ(imp.curve1(), &ZuImpLinearEnt3d::kXAxis);
    EXPECT_EQ(linksOf(ZuImpLinearEnt3d::kXAxis), 0);
    EXPECT_EQ(linksOf(ZuImpLinearEnt3d::kYAxis), 0);
    EXPECT_EQ(linksOf(imp), 0);

    ZuCurveCurveInt3d pub3;
    ASSERT_EQ(pub3.numIntPoints(), 1);
    EXPECT_EQ(pub3.curve1(), &ZuLine3d::kXAxis);
    EXPECT_EQ(pub3.curve2(), &ZuLine3d::kYAxis);
    ZuCurveCurveInt2d pub2;
    ASSERT_EQ(pub2.numIntPoints(), 1);
    EXPECT_EQ(pub2.intPoint(0).x, 0.0);
    EXPECT_EQ(pub2.curve1(), &ZuLine2d::kXAxis);
    EXPECT_EQ(linksOf(*ZuImpEntity3d::impEntity3d(ZuLine3d::kXAxis)), 0);
    EXPECT_EQ(linksOf(*ZuImpEntity3d::impEntity3d(ZuLine2d::kYAxis)), 0);
}

// The result is computed once; a change of either curve drops it.
TEST(CurveCurveInt, ComputedOnDemandOnce) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
    a.resetCounts();
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_GT(a.evaluateCalls(), 0);
    a.resetCounts();
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    x.intPnt(0);
    EXPECT_EQ(a.evaluateCalls(), 0);
    b.notifyModified();
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_GT(a.evaluateCalls(), 0);
}

// The ranges the object sets on its curves while it computes reset other objects on the same
// curves, not the one computing; the curves get their own ranges back.
TEST(CurveCurveInt, OwnRangeChangesDoNotResetTheComputingObject) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuImpInterval(0.0, 0.5), ZuImpInterval(0.0, 1.0),
                           ZuVector3d::kZAxis, kTol);
    ZuImpCurveCurveInt3d y(a, b, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(y.numberOfIntPnts(), 1);
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_EQ(a.interval().upperBound(), 1.0);
    a.resetCounts();
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_EQ(a.evaluateCalls(), 0);
    EXPECT_EQ(y.numberOfIntPnts(), 1);
    EXPECT_GT(a.evaluateCalls(), 0);
    // Over [0.2, 0.3] of a there is still the crossing; over [0.5, 1] there is none.
    x.set(a, b, ZuImpInterval(0.5, 1.0), ZuImpInterval(0.0, 1.0), ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(x.numberOfIntPnts(), 0);
}

// One curve with equal ranges: its self-intersections; with different ranges: the meetings of
// the two ranges.
TEST(CurveCurveInt, OneCurve) {
    TestCurve eight(makeFigureEight(), ZuImpInterval(0.0, 2 * kPi));
    ZuImpCurveCurveInt3d self(eight, eight, ZuVector3d::kZAxis, kTol);
    ASSERT_EQ(self.numberOfIntPnts(), 1);
    double t1 = 0, t2 = 0;
    self.getIntParams(0, t1, t2);
    EXPECT_NEAR(t1, kPi / 2, 1e-9);
    EXPECT_NEAR(t2, 1.5 * kPi, 1e-9);
    EXPECT_EQ(linksOf(eight), 1);
    ZuImpCurveCurveInt3d ranges(eight, eight, ZuImpInterval(1.0, 2.0), ZuImpInterval(4.0, 5.0),
                                ZuVector3d::kZAxis, kTol);
    ASSERT_EQ(ranges.numberOfIntPnts(), 1);
    ranges.getIntParams(0, t1, t2);
    EXPECT_NEAR(t1, kPi / 2, 1e-9);
    EXPECT_NEAR(t2, 1.5 * kPi, 1e-9);
    EXPECT_EQ(eight.interval().upperBound(), 2 * kPi);
}

// A zero normal is recomputed with the orientation it had.
TEST(CurveCurveInt, NormalKeepsItsOrientation) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, -ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(x.planeNormal().z, -1.0);
    a.notifyModified();
    EXPECT_NEAR(x.planeNormal().z, -1.0, 1e-12);
    ZuImpCurveCurveInt3d y(a, b, ZuVector3d::kIdentity, kTol);
    EXPECT_NEAR(std::fabs(y.planeNormal().z), 1.0, 1e-12);
    // Curves in no common plane: +Z.
    TestCurve h(makeHelix(), ZuImpInterval(0.0, 10.0));
    ZuImpCurveCurveInt3d z(a, h, ZuVector3d::kIdentity, kTol);
    EXPECT_EQ(z.planeNormal().z, 1.0);
}

// Exchanging the curves exchanges what the result says of them, without computing again; along
// an overlap run backwards the ends exchange too.
TEST(CurveCurveInt, ChangeCurveOrder) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
    Zu::ZuXConfig c1, c2, d1, d2;
    x.getConfig(0, c1, c2);
    a.resetCounts();
    x.changeCurveOrder();
    EXPECT_EQ(x.curve1(), &b);
    double t1 = 0, t2 = 0;
    x.getIntParams(0, t1, t2);
    EXPECT_NEAR(t1, 0.75, 1e-12);
    EXPECT_NEAR(t2, 0.25, 1e-12);
    x.getConfig(0, d1, d2);
    EXPECT_EQ(d1, c2);
    EXPECT_EQ(d2, c1);
    EXPECT_EQ(a.evaluateCalls(), 0);

    const ZuImpLinearEnt3d s(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d r(ZuPoint3d(3, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpCurveCurveInt3d o(s, r, ZuVector3d::kZAxis, kTol);
    ASSERT_EQ(o.overlapCount(), 1);
    ZuImpInterval r1, r2;
    ZuPoint3d start, end, start2, end2;
    int dir = -1;
    o.overlapRanges(0, r1, r2, start, end, dir);
    EXPECT_EQ(dir, 0);
    o.changeCurveOrder();
    o.overlapRanges(0, r1, r2, start2, end2, dir);
    EXPECT_EQ(start2.x, end.x);
    EXPECT_EQ(end2.x, start.x);
    EXPECT_NEAR(r1.lowerBound(), 0.5, 1e-12); // now the range on r
}

// A transformation moves the stored points and the normal, not the curves; a reflection
// exchanges left and right.
TEST(CurveCurveInt, TransformByMovesTheResult) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
    Zu::ZuXConfig c1, c2;
    x.getConfig(0, c1, c2);
    ASSERT_TRUE(c1 == Zu::kXLeftToRight || c1 == Zu::kXRightToLeft);
    x.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_NEAR(x.intPnt(0).z, 5.0, 1e-12);
    EXPECT_EQ(a.exactPoint(0.25).z, 0.0);
    Zu::ZuXConfig m1, m2;
    x.transformBy(ZuMatrix3d::mirroring(ZuPlane(ZuPoint3d(), ZuVector3d(1, 0, 0))));
    x.getConfig(0, m1, m2);
    EXPECT_NE(m1, c1);
    EXPECT_NE(m2, c2);
    EXPECT_NEAR(x.intPnt(0).x, -0.25, 1e-12);

    const ZuImpLinearEnt3d s(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d r(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0), 1, 1);
    ZuImpCurveCurveInt3d o(s, r, ZuVector3d::kZAxis, kTol);
    o.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
    ASSERT_EQ(o.overlapCount(), 1);
    ZuImpInterval r1, r2;
    ZuPoint3d start, end;
    int dir = -1;
    o.overlapRanges(0, r1, r2, start, end, dir);
    EXPECT_EQ(start.z, 5.0);
    EXPECT_EQ(end.z, 5.0);
}

// On the result: an intersection point, or a point on both curves inside an overlap.
TEST(CurveCurveInt, IsOn) {
    const ZuImpLinearEnt3d s(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    const ZuImpLinearEnt3d r(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0), 1, 1);
    ZuImpCurveCurveInt3d o(s, r, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(o.isOn(ZuPoint3d(1.5, 0, 0), kTol), 1);
    EXPECT_EQ(o.isOn(ZuPoint3d(0.5, 0, 0), kTol), 0);
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(x.isOn(ZuPoint3d(0.25, 0, 0), kTol), 1);
    EXPECT_EQ(x.isOn(ZuPoint3d(0.5, 0, 0), kTol), 0);
}

// A curve that goes leaves the object without curves, links or result; it can be set again.
TEST(CurveCurveInt, ACurveThatGoes) {
    CountingHooks hooks;
    TestCurve b = across();
    TestCurve* a = new TestCurve(along());
    ZuImpCurveCurveInt3d x(*a, b, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    delete a;
    EXPECT_EQ(x.curve1(), nullptr);
    EXPECT_EQ(x.curve2(), nullptr);
    EXPECT_EQ(x.numberOfIntPnts(), 0);
    EXPECT_EQ(x.overlapCount(), 0);
    EXPECT_EQ(linksOf(b), 0);
    ZuImpPointOnCurve3d p(b, 0.5);
    x.getPntOnCurve1(0, p);
    EXPECT_EQ(p.parameter(), 0.5);
    TestCurve c = along();
    x.set(c, b, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(x.numberOfIntPnts(), 1);
}

// Set again to a curve that only this object keeps alive, the curve stays.
TEST(CurveCurveInt, SettingACurveAgainKeepsIt) {
    CountingHooks hooks;
    const int before = TestCurve::live();
    TestCurve b = across();
    TestCurve* a = new TestCurve(along());
    {
        ZuImpCurveCurveInt3d x(*a, b, ZuVector3d::kZAxis, kTol);
        a->deleteIfNotUsed(); // from now on the object's link keeps it
        x.set(*a, b, ZuVector3d::kZAxis, kTol);
        EXPECT_EQ(TestCurve::live(), before + 2);
        EXPECT_EQ(x.numberOfIntPnts(), 1);
        TestCurve c = along();
        x.set(c, b, ZuVector3d::kZAxis, kTol); // the last link to a goes, and a with it
        EXPECT_EQ(TestCurve::live(), before + 3 - 1);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// Points the caller sets are the result from then on.
TEST(CurveCurveInt, SetIntPoints) {
    TestCurve a = along(), b = across();
    ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
    WyArray<ZuPoint3d> points;
    WyArray<double> p1, p2, tols;
    WyArray<Zu::ZuXConfig> c1, c2;
    points.append(ZuPoint3d(9, 9, 9));
    p1.append(0.1);
    p2.append(0.2);
    c1.append(Zu::kXTouchLeft);
    c2.append(Zu::kXTouchRight);
    tols.append(1e-7);
    tols.append(1e-8); // longer than the others: ignored
    x.setIntPoints(points, p1, p2, c1, c2, tols);
    EXPECT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_EQ(x.intPnt(0).x, 9);
    EXPECT_EQ(x.isTangential(0), 1);
    EXPECT_EQ(x.intPntTol(0), 1e-7);
    x.getIntPoints(points, p1, p2, c1, c2, tols);
    EXPECT_EQ(points.length(), 1);
    EXPECT_EQ(tols.length(), 1);
    EXPECT_EQ(p2[0], 0.2);
}

// A constant over a range of its own is searched through a copy and stays as it was.
TEST(CurveCurveInt, ConstantsAreNotWrittenTo) {
    TestCurve c(makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpInterval own;
    ZuImpLinearEnt3d::kXAxis.getInterval(own, 0, 0);
    ZuImpCurveCurveInt3d x(ZuImpLinearEnt3d::kXAxis, c, ZuImpInterval(0.0, 10.0),
                           ZuImpInterval(0.0, 2 * kPi), ZuVector3d::kZAxis, kTol);
    ASSERT_EQ(x.numberOfIntPnts(), 1);
    EXPECT_NEAR(x.intPnt(0).x, 2.0, 1e-10);
    ZuImpInterval after;
    ZuImpLinearEnt3d::kXAxis.getInterval(after, 0, 0);
    EXPECT_FALSE(after.isBoundedBelow());
    EXPECT_FALSE(after.isBoundedAbove());
    EXPECT_EQ(linksOf(ZuImpLinearEnt3d::kXAxis), 0);
}

// The public objects forward to the implementation; the 2D one drops z.
TEST(CurveCurveInt, PublicObjects) {
    CountingHooks hooks;
    {
        TestCurveWrapper3d a(new TestCurve(along())), b(new TestCurve(across()));
        ZuCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
        EXPECT_EQ(x.numIntPoints(), 1);
        EXPECT_EQ(x.curve1(), &a);
        EXPECT_EQ(x.overlapDirection(), 1);
        ZuPointOnCurve3d p;
        x.getPointOnCurve2(0, p);
        EXPECT_NEAR(p.parameter(), 0.75, 1e-12);
        EXPECT_EQ(p.curve(), &b);
        ZuInterval r1, r2;
        x.getIntRanges(r1, r2);
        EXPECT_EQ(r1.upperBound(), 1.0);
        ZuInterval part(0.5, 1.0);
        x.set(a, b, part, r2, ZuVector3d::kZAxis, kTol);
        EXPECT_EQ(x.numIntPoints(), 0);
        ZuCurveCurveInt3d y(x);
        EXPECT_EQ(y.numIntPoints(), 0);

        TestCurve* a2 = new TestCurve(along());
        TestCurve* b2 = new TestCurve(across());
        TestCurveWrapper2d p2(a2), q2(b2);
        ZuCurveCurveInt2d z(p2, q2, kTol);
        ASSERT_EQ(z.numIntPoints(), 1);
        EXPECT_NEAR(z.intPoint(0).x, 0.25, 1e-12);
        EXPECT_EQ(z.type(), Zu::kCurveCurveInt2d);
        ZuPointOnCurve2d on;
        z.getPointOnCurve1(0, on);
        EXPECT_NEAR(on.parameter(), 0.25, 1e-12);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// A link that cannot be made leaves the object without that curve: it never holds a curve it
// would not hear of.
TEST(CurveCurveInt, RefusedLinksLeaveNoCurveUnheard) {
    TestCurve a = along(), b = across();
    const long runs = forEachAllocationFailure([&] {
        ZuImpCurveCurveInt3d x(a, b, ZuVector3d::kZAxis, kTol);
        if (x.curve1()) {
            EXPECT_TRUE(x.linked(a, kLinkIntersectedCurve));
            EXPECT_TRUE(x.linked(b, kLinkIntersectedCurve));
        } else {
            EXPECT_EQ(linksOf(a) + linksOf(b), 0);
        }
        x.numberOfIntPnts();
    });
    EXPECT_GT(runs, 0);
}

// Over a range that is not its period a periodic NURBS curve would leave its periodic form for
// good; the object searches a copy instead and leaves the curve as it was.
TEST(CurveCurveInt, APeriodicCurveKeepsItsForm) {
    WyArray<ZuPoint3d> ring;
    for (int i = 0; i < 7; ++i)
        ring.append(ZuPoint3d(2 * std::cos(0.9 * i), 2 * std::sin(0.9 * i), 0));
    WyArray<double> k;
    for (int i = 0; i < 8; ++i)
        k.append(i);
    ZuImpNurbCurve3d c(3, ZuKnotVector(k, 1e-9), ring, nullptr, 0);
    ASSERT_TRUE(c.isPeriodic());
    ZuImpInterval own;
    c.getInterval(own, 0, 0);
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0), 1, 1);
    ZuImpInterval across;
    line.getInterval(across, 0, 0);
    across.set(-5.0, 5.0);
    ZuImpCurveCurveInt3d whole(c, line, own, across, ZuVector3d::kZAxis, kTol);
    ZuImpCurveCurveInt3d half(c, line, ZuImpInterval(own.lowerBound(), own.lowerBound() + 3.5),
                              across, ZuVector3d::kZAxis, kTol);
    EXPECT_EQ(whole.numberOfIntPnts(), 2);
    const int n = half.numberOfIntPnts();
    EXPECT_TRUE(n == 1 || n == 2);
    for (int i = 0; i < n; ++i) {
        double t1 = 0, t2 = 0;
        half.getIntParams(i, t1, t2);
        EXPECT_LE(t1, own.lowerBound() + 3.5 + 1e-12);
        EXPECT_LT(c.evalPoint(t1).distanceTo(line.evalPoint(t2)), 1e-10);
    }
    EXPECT_TRUE(c.isPeriodic());
    ZuImpInterval after;
    c.getInterval(after, 0, 0);
    EXPECT_EQ(after.lowerBound(), own.lowerBound());
    EXPECT_EQ(after.upperBound(), own.upperBound());
}
