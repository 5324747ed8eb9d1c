#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "analytic/EllipArcTestAccess.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuEllipEvalData.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::HeardEvent;
using zutest::TestObject;

using Access = ZuEllipArcTestAccess;

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

// Unit, perpendicular axes of a tilted plane, and its normal.
const ZuVector3d kU = ZuVector3d(2, 1, -2) / 3.0;
const ZuVector3d kV = ZuVector3d(1, 2, 2) / 3.0;
const ZuVector3d kN = kU.crossProduct(kV);
const ZuPoint3d kO(1.5, -2.0, 0.75);

ZuTol pointTol(double equalPoint) {
    ZuTol t;
    t.setEqualPoint(equalPoint);
    return t;
}

double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}

// The point of the ellipse at an angle, from the definition.
ZuPoint3d ellipsePoint(const ZuPoint3d& o, const ZuVector3d& u, const ZuVector3d& v, double R,
                       double r, double angle) {
    return o + R * std::cos(angle) * u + r * std::sin(angle) * v;
}

ZuPoint3d refPoint(const ZuImpEllipArc3d& a, double t) {
    return ellipsePoint(a.center(), a.majorAxis(), a.minorAxis(), a.majorRadius(), a.minorRadius(),
                        t + a.paramOffset());
}

ZuVector3d refDeriv1(const ZuImpEllipArc3d& a, double t) {
    const double w = t + a.paramOffset();
    return -a.majorRadius() * std::sin(w) * a.majorAxis() +
           a.minorRadius() * std::cos(w) * a.minorAxis();
}

ZuPoint3d xform(const ZuMatrix3d& m, const ZuPoint3d& p) {
    return ZuPoint3d().setToProduct(m, p);
}
ZuVector3d xform(const ZuMatrix3d& m, const ZuVector3d& v) {
    return ZuVector3d().setToProduct(m, v);
}

// A matrix from its rows (the last row (0, 0, 0, 1)).
ZuMatrix3d rows(const double (&r)[3][4]) {
    ZuMatrix3d m;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 4; ++j)
            m(i, j) = r[i][j];
    return m;
}

// The test ellipse: tilted plane, R = 3, r = 1.25, range [-1, 4], offset 0.4.
ZuImpEllipArc3d tilted() {
    ZuImpEllipArc3d a(kO, kU, kV, 3.0, 1.25, -1.0 + 0.4, 4.0 + 0.4);
    a.setParamOffset(0.4);
    return a;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and setters

TEST(ZuEllipArc, DefaultIsTheUnitCircleOfTheXYPlane) {
    const ZuImpEllipArc3d a;
    EXPECT_EQ(a.entityType(), Zu::kEllipArc3d);
    EXPECT_LT(dist(a.evalPoint(kPi / 2), ZuPoint3d(0, 1, 0)), 1e-15);
    EXPECT_EQ(dist(a.normal(), ZuVector3d(0, 0, 1)), 0.0);
    EXPECT_EQ(a.majorRadius(), 1.0);
    EXPECT_EQ(a.minorRadius(), 1.0);
    EXPECT_EQ(a.startAngle(), 0.0);
    EXPECT_EQ(a.endAngle(), kTwoPi);
    EXPECT_EQ(a.paramOffset(), 0.0);
    ZuImpInterval range(0.5);
    a.getInterval(range, 0, 0);
    EXPECT_EQ(range.lowerBound(), 0.0);
    EXPECT_EQ(range.upperBound(), kTwoPi);
    EXPECT_TRUE(range.isBounded());
    EXPECT_EQ(range.tolerance(), 0.5);
}

TEST(ZuEllipArc, SettersStoreRangesRadiiAndAxes) {
    const ZuPoint3d o(1, 2, 3);
    const ZuVector3d u(2, 0, 0), v(0, 0, 5); // normalised by the setters
    struct Row {
        double R, r, s, e;
        double wantS, wantE, wantR, wantr;
        double uSign, vSign;
    };
    const Row table[] = {
        {2, 1, 3, 1, 3, 1 + kTwoPi, 2, 1, 1, 1},             // end raised by a turn
        {2, 1, 0, 10, 0, 10, 2, 1, 1, 1},                    // more than a turn is kept
        {-2, 1, 0, 1, 0, 1, 2, 1, -1, 1},                    // negative radius reverses its axis
        {2, -1, -7, -20, -7, -20 + 3 * kTwoPi, 2, 1, 1, -1}, // several turns
        {2, 1, 1, 1, 1, 1, 2, 1, 1, 1},                      // empty range stays
    };
    for (const Row& w : table) {
        const ZuImpEllipArc3d a(o, u, v, w.R, w.r, w.s, w.e);
        EXPECT_EQ(Access::s(a), w.wantS);
        EXPECT_NEAR(Access::e(a), w.wantE, 1e-13);
        EXPECT_GE(Access::e(a), Access::s(a));
        EXPECT_EQ(a.majorRadius(), w.wantR);
        EXPECT_EQ(a.minorRadius(), w.wantr);
        EXPECT_LT(dist(a.majorAxis(), w.uSign * ZuVector3d(1, 0, 0)), 1e-15);
        EXPECT_LT(dist(a.minorAxis(), w.vSign * ZuVector3d(0, 0, 1)), 1e-15);
        EXPECT_EQ(a.paramOffset(), 0.0);
    }
    // The end is the least value a whole number of turns above the start, however far.
    const ZuImpEllipArc3d far(o, u, v, 1, 1, 1e6, 0.5);
    EXPECT_GE(Access::e(far), 1e6);
    EXPECT_LT(Access::e(far) - 1e6, kTwoPi);
    EXPECT_NEAR(std::remainder(Access::e(far) - 0.5, kTwoPi), 0.0, 1e-9);

    ZuImpEllipArc3d b(o, u, v, 2, 1);
    EXPECT_EQ(Access::s(b), 0.0);
    EXPECT_EQ(Access::e(b), kTwoPi);
    b.setRadii(1, -1); // reverses V only
    EXPECT_LT(dist(b.majorAxis(), ZuVector3d(1, 0, 0)), 1e-15);
    EXPECT_LT(dist(b.minorAxis(), ZuVector3d(0, 0, -1)), 1e-15);
    EXPECT_EQ(b.minorRadius(), 1.0);
    b.setAxes(ZuVector3d(0, 3, 0), ZuVector3d(1, 1, 0)); // no perpendicularity test
    EXPECT_LT(dist(b.majorAxis(), ZuVector3d(0, 1, 0)), 1e-15);
    EXPECT_LT(dist(b.minorAxis(), ZuVector3d(1, 1, 0) / std::sqrt(2.0)), 1e-15);
    b.setCenter(ZuPoint3d(9, 9, 9));
    EXPECT_EQ(b.center().x, 9.0);
    b.setAngles(2, 1, 0);
    EXPECT_EQ(b.startAngle(), 2.0);
    EXPECT_NEAR(b.endAngle(), 1 + kTwoPi, 1e-15);
}

TEST(ZuEllipArc, CircleFromANormal) {
    const ZuVector3d normals[] = {ZuVector3d(0, 0, 2), ZuVector3d(1, 2, 3), ZuVector3d(0.001, 0, 1),
                                  ZuVector3d(-4, 0.5, 0)};
    for (const ZuVector3d& n : normals) {
        const ZuImpEllipArc3d c(kO, n, -2.5);
        const ZuVector3d unit = n / n.length();
        EXPECT_EQ(c.majorRadius(), 2.5);
        EXPECT_EQ(c.minorRadius(), 2.5);
        EXPECT_NEAR(c.majorAxis().length(), 1.0, 1e-15);
        EXPECT_NEAR(c.minorAxis().length(), 1.0, 1e-15);
        EXPECT_NEAR(c.majorAxis().dotProduct(unit), 0.0, 1e-15);
        EXPECT_LT(dist(c.normal(), unit), 1e-15); // V = n x U: counter-clockwise about n
        for (double t = 0; t < 7; t += 0.7) {
            const ZuPoint3d p = c.evalPoint(t);
            EXPECT_NEAR(dist(p, kO), 2.5, 1e-14);
            EXPECT_NEAR((p - kO).dotProduct(unit), 0.0, 1e-14);
        }
    }
    // The axes are those of the hook whatever the radius's sign: a negative radius gives its
    // magnitude and turns no axis round (the circle starts on the hook's axis, not opposite).
    for (const ZuVector3d& n : normals) {
        ZuVector3d hook;
        ZuContext::gOrthoVector(n, hook);
        hook = hook / hook.length();
        const ZuVector3d unit = n / n.length();
        const ZuVector3d across = unit.crossProduct(hook);
        for (double radius : {2.5, -2.5}) {
            ZuImpEllipArc3d c;
            c.set(kO, n, radius);
            EXPECT_LT(dist(c.majorAxis(), hook), 1e-15) << radius;
            EXPECT_LT(dist(c.minorAxis(), across), 1e-15) << radius;
            EXPECT_LT(dist(c.startPoint(), kO + 2.5 * hook), 1e-14) << radius;
            EXPECT_LT(dist(c.evalPoint(kPi / 2), kO + 2.5 * across), 1e-14) << radius;
        }
    }
    // A zero normal gives zero axes: every point is the centre, nothing fails.
    const ZuImpEllipArc3d z(kO, ZuVector3d(), 2.0);
    EXPECT_EQ(z.majorAxis().length(), 0.0);
    EXPECT_EQ(z.minorAxis().length(), 0.0);
    EXPECT_LT(dist(z.evalPoint(1.0), kO), 1e-15);
}

TEST(ZuEllipArc, ParamOffsetShiftsParametersNotPoints) {
    ZuImpEllipArc3d a(kO, kU, kV, 3, 1.25, 0.5, 2.5);
    const ZuPoint3d sp = a.startPoint(), ep = a.endPoint();
    a.setParamOffset(0.3);
    EXPECT_NEAR(Access::s(a), 0.2, 1e-15);
    EXPECT_NEAR(Access::e(a), 2.2, 1e-15);
    a.setParamOffset(-1.1); // shifts by the old offset minus the new one
    EXPECT_NEAR(Access::s(a), 1.6, 1e-15);
    EXPECT_NEAR(Access::e(a), 3.6, 1e-15);
    EXPECT_NEAR(a.startAngle(), 0.5, 1e-15);
    EXPECT_NEAR(a.endAngle(), 2.5, 1e-15);
    EXPECT_LT(dist(a.startPoint(), sp), 1e-14);
    EXPECT_LT(dist(a.endPoint(), ep), 1e-14);
    // Angles are relative to the present offset; every set form writes offset 0.
    a.setAngles(1.0, 2.0, 0);
    EXPECT_NEAR(Access::s(a), 2.1, 1e-15);
    a.set(kO, kU, kV, 3, 1.25);
    EXPECT_EQ(a.paramOffset(), 0.0);
}

TEST(ZuEllipArc, ChangesSendTheirEvents) {
    TestObject::clearLogs();
    ZuImpEllipArc3d a;
    TestObject spy(9);
    ASSERT_EQ(spy.createLink(a, kLinkOffsetBase), 1);
    const ZuImpEllipArc3d other(kO, kU, kV, 2, 1);

    a.set(kO, kN, 2.0);                              // m
    a.set(kO, kU, kV, 2, 1);                         // m
    a.set(kO, kU, kV, 2, 1, 0, 1);                   // m
    a.setCenter(kO);                                 // m
    a.setRadii(3, 1);                                // m
    a.setAxes(kU, kV);                               // m
    a.setAngles(0, 1, 0);                            // none
    a.setAngles(0, 1, 1);                            // i
    a.setParamOffset(0.5);                           // none
    a = other;                                       // m
    a.reverseParam();                                // m
    a.setInterval();                                 // i
    a.setInterval(ZuImpInterval(0, 1), 0);           // none
    a.setInterval(ZuImpInterval(0, 1), 1);           // i
    a.transformBy(ZuMatrix3d::kIdentity);            // t
    a.translateBy(ZuVector3d(1, 0, 0));              // t
    a.scaleBy(2, ZuPoint3d());                       // t
    a.rotateBy(1, ZuVector3d(0, 0, 1), ZuPoint3d()); // t

    // Const operations send nothing.
    double v = 0;
    a.area(0, 1, v, ZuContext::gTol);
    a.paramOf(ZuPoint3d(1, 2, 3), ZuContext::gTol);
    WyArray<ZuVector3d> d;
    a.evalPoint(0.5, 3, d);

    const std::vector<HeardEvent> want = {{9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0},
                                          {9, 'm', 0}, {9, 'm', 0}, {9, 'i', 0}, {9, 'm', 0},
                                          {9, 'm', 0}, {9, 'i', 0}, {9, 'i', 0}, {9, 't', 0},
                                          {9, 't', 0}, {9, 't', 0}, {9, 't', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();
}

TEST(ZuEllipArc, KindsCopiesAndAssignment) {
    struct Row {
        Zu::EntityId served;
        bool twoD;
        int type1;
    };
    const Row table[] = {{Zu::kEllipArc3d, false, 17},
                         {Zu::kCircArc3d, false, 11},
                         {Zu::kEllipArc2d, true, 16},
                         {Zu::kCircArc2d, true, 10}};
    for (const Row& w : table) {
        ZuImpEllipArc3d a(kO, kU, kV, 2, 1, 0.5, 2);
        if (w.twoD)
            a.setEntity2d(nullptr, w.served);
        else
            a.setEntity3d(nullptr, w.served);
        EXPECT_EQ(a.type(0), Zu::kEllipArc3d);
        EXPECT_EQ(a.type(1), w.type1);
        EXPECT_EQ(a.isKindOf(Zu::kEllipArc3d, 0), 1);
        EXPECT_EQ(a.isKindOf(Zu::kCurve3d, 0), 1);
        EXPECT_EQ(a.isKindOf(Zu::kEntity3d, 0), 1);
        EXPECT_EQ(a.isKindOf(Zu::kImpObject, 0), 1);
        EXPECT_EQ(a.isKindOf(Zu::kCircArc3d, 0), 0);
        EXPECT_EQ(a.isKindOf(static_cast<Zu::EntityId>(w.type1), 1), 1);
        EXPECT_EQ(a.isKindOf(Zu::kEllipArc3d, 1), w.type1 == 17 ? 1 : 0);
        EXPECT_EQ(a.isKindOf(Zu::kCurve2d, 1), w.twoD ? 1 : 0);
        EXPECT_EQ(a.isKindOf(Zu::kCurve3d, 1), w.twoD ? 0 : 1);
        EXPECT_EQ(a.isKindOf(Zu::kEntity2d, 1), w.twoD ? 1 : 0);
        EXPECT_EQ(a.isKindOf(Zu::kEntity3d, 1), w.twoD ? 0 : 1);
        EXPECT_EQ(a.isKindOf(Zu::kImpObject, 1), 1);
        EXPECT_EQ(a.isKindOf(Zu::kLine3d, 0), 0);

        // Copies carry the stored code and the geometry.
        ZuImpObject* c = a.copy();
        ASSERT_NE(c, nullptr);
        const ZuImpEllipArc3d& arc = *static_cast<ZuImpEllipArc3d*>(c);
        EXPECT_EQ(arc.entityType(), a.entityType());
        EXPECT_EQ(arc.entity3d(0), nullptr);
        for (double t = 0.5; t <= 2; t += 0.25)
            EXPECT_EQ(dist(arc.evalPoint(t), a.evalPoint(t)), 0.0);
        delete c;

        ZuImpEllipArc3d assigned;
        assigned = a;
        EXPECT_EQ(assigned.entityType(), a.entityType());
        EXPECT_EQ(assigned.startAngle(), 0.5);
        EXPECT_EQ(assigned.majorRadius(), 2.0);
    }
    // Every other constructor writes 17.
    EXPECT_EQ(ZuImpEllipArc3d(kO, kN, 1).entityType(), 17);
    EXPECT_EQ(ZuImpEllipArc3d(kO, kU, kV, 1, 2).entityType(), 17);

    const ZuImpEllipArc3d a = tilted();
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpObject* c = a.copy();
        if (c) {
            EXPECT_EQ(static_cast<ZuImpEllipArc3d*>(c)->endAngle(), a.endAngle());
        }
        delete c;
    });
    EXPECT_EQ(refused, 1);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

TEST(ZuEllipArc, PointsAgreeWithTheDefinition) {
    const ZuImpEllipArc3d arcs[] = {
        tilted(), ZuImpEllipArc3d(kO, kN, 2.0),
        ZuImpEllipArc3d(ZuPoint3d(), ZuVector3d(0, 1, 0), ZuVector3d(-1, 0, 0), 0.5, 4.0, 1, 3)};
    for (const ZuImpEllipArc3d& a : arcs) {
        for (double t = -30; t <= 30; t += 0.37)
            EXPECT_LT(dist(a.evalPoint(t), refPoint(a, t)), 1e-12) << t;
        // Whole turns give the same point; large angles go through the remainder first.
        for (double t : {0.3, 2.0, 5.9}) {
            for (double turns : {1.0, 28.0, 29.0, -1.0, -80.0, 1000.0})
                EXPECT_LT(dist(a.evalPoint(t + turns * kTwoPi), a.evalPoint(t)), 1e-11);
        }
        for (double t : {200.0, -500.0, 176.5, -176.5, 1e6})
            EXPECT_LT(dist(a.evalPoint(t), refPoint(a, t)), 1e-9 * std::fabs(t));
    }
    // The reduced angle stays in [-0.1, 2 pi - 0.1).
    for (double x : {-0.1, -0.05, 6.1831853, 6.1831854, 6.2, 175.9, 176.1, -300.0, 1e9, -1e9}) {
        const double a = Access::adjust(x);
        EXPECT_GE(a, -0.1) << x;
        EXPECT_LT(a, kTwoPi - 0.1) << x;
        EXPECT_NEAR(std::remainder(a - x, kTwoPi), 0.0, 1e-15 * std::max(1.0, std::fabs(x)));
    }
    EXPECT_EQ(Access::adjust(-0.1), -0.1);
    EXPECT_EQ(Access::adjust(3.0), 3.0);
}

TEST(ZuEllipArc, DerivativesAgreeWithClosedFormsAndDifferences) {
    const ZuImpEllipArc3d arcs[] = {tilted(), ZuImpEllipArc3d(kO, kN, 2.0)};
    for (const ZuImpEllipArc3d& a : arcs) {
        for (double t = -4; t <= 9; t += 0.29) {
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = a.evalPoint(t, 3, d);
            ASSERT_EQ(d.logicalLength(), 3);
            EXPECT_LT(dist(p, refPoint(a, t)), 1e-13);
            EXPECT_LT(dist(d[0], refDeriv1(a, t)), 1e-13);
            EXPECT_LT(dist(d[1], a.center() - refPoint(a, t)), 1e-13);
            EXPECT_LT(dist(d[2], -refDeriv1(a, t)), 1e-13);

            const double h = 1e-5;
            const ZuVector3d fd1 = (a.evalPoint(t + h) - a.evalPoint(t - h)) / (2 * h);
            EXPECT_LT(dist(d[0], fd1), 1e-8);
            WyArray<ZuVector3d> dp, dm;
            a.evalPoint(t + h, 2, dp);
            a.evalPoint(t - h, 2, dm);
            EXPECT_LT(dist(d[1], (dp[0] - dm[0]) / (2 * h)), 1e-8);
            EXPECT_LT(dist(d[2], (dp[1] - dm[1]) / (2 * h)), 1e-8);
        }
    }
    // The array takes exactly the count asked; a negative count empties it.
    const ZuImpEllipArc3d a = tilted();
    WyArray<ZuVector3d> d;
    a.evalPoint(1, 5, d);
    EXPECT_EQ(d.logicalLength(), 5);
    EXPECT_LT(dist(d[2], -refDeriv1(a, 1)), 1e-13);
    a.evalPoint(1, 1, d);
    EXPECT_EQ(d.logicalLength(), 1);
    a.evalPoint(1, -2, d);
    EXPECT_EQ(d.logicalLength(), 0);
    a.evalPoint(1, 0, d);
    EXPECT_EQ(d.logicalLength(), 0);
}

TEST(ZuEllipArc, DerivativeArrayThatCannotGrowIsLeftAlone) {
    const ZuImpEllipArc3d a = tilted();
    WyArray<ZuVector3d> d;
    CountingHooks hooks;
    hooks.failAt(1);
    const ZuPoint3d p = a.evalPoint(2.0, 3, d);
    EXPECT_EQ(hooks.failures(), 1);
    EXPECT_EQ(d.logicalLength(), 0);
    EXPECT_LT(dist(p, refPoint(a, 2.0)), 1e-13);
}

TEST(ZuEllipArc, PointOnCurveHonoursThePendingMatrix) {
    const ZuImpEllipArc3d a = tilted();
    const double shear[3][4] = {{1, 0.7, 0, 1}, {0, 1, 0, -2}, {0.3, 0, 2, 0.5}};
    const ZuMatrix3d matrices[] = {
        ZuMatrix3d::kIdentity,
        ZuMatrix3d::rotation(0.8, ZuVector3d(1, 2, 3), ZuPoint3d(4, 0, -1)) *
            ZuMatrix3d::translation(ZuVector3d(3, -1, 2)),
        ZuMatrix3d::scaling(-2.5, ZuPoint3d(1, 1, 1)),
        rows(shear),
    };
    for (const ZuMatrix3d& m : matrices) {
        ZuImpPointOnCurve3d pc(a);
        pc.transformBy(m);
        for (double t = -1; t <= 4; t += 0.23) {
            pc.setParameter(t);
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = a.evalPoint(t, 3, d);
            EXPECT_LT(dist(pc.point(), xform(m, p)), 1e-12);
            for (int k = 1; k <= 3; ++k)
                EXPECT_LT(dist(pc.deriv(k), xform(m, d[k - 1])), 1e-12) << k;
        }
        // The forms with a parameter evaluate there at once.
        EXPECT_LT(dist(pc.deriv(2, 0.9), xform(m, a.center() - refPoint(a, 0.9))), 1e-12);
    }
    // The arc itself is not changed.
    EXPECT_EQ(dist(a.evalPoint(0.5), tilted().evalPoint(0.5)), 0.0);
}

TEST(ZuEllipArc, EvaluateFillsInTurnAndKeepsItsCache) {
    const ZuImpEllipArc3d a = tilted();
    ZuPointOnCurve3dData data;
    data.parameter = 1.3;
    Access::evaluate(a, 0, data);
    ASSERT_NE(data.evaluatorData, nullptr);
    EXPECT_EQ(data.computedMask, 0x1);
    EXPECT_EQ(data.evaluatorData->flags, 0x1);
    EXPECT_LT(dist(data.point(), refPoint(a, 1.3)), 1e-13);
    // The cache holds the arc with its axes multiplied by its radii.
    const ZuEllipEvalData& cache = *static_cast<ZuEllipEvalData*>(data.evaluatorData);
    EXPECT_LT(dist(cache.arc.majorAxis(), 3.0 * a.majorAxis()), 1e-15);
    EXPECT_LT(dist(cache.arc.minorAxis(), 1.25 * a.minorAxis()), 1e-15);
    EXPECT_NEAR(cache.cosine, std::cos(1.3 + 0.4), 1e-15);
    EXPECT_NEAR(cache.sine, std::sin(1.3 + 0.4), 1e-15);

    // Order 5 fills no more than order 3; the third derivative is minus the first.
    Access::evaluate(a, 5, data);
    EXPECT_EQ(data.computedMask, 0xF);
    EXPECT_EQ(data.evaluatorData->flags, 0xF);
    EXPECT_EQ(dist(data.deriv(3), -data.deriv(1)), 0.0);
    EXPECT_EQ(dist(data.deriv(2), a.center() - data.point()), 0.0);
    EXPECT_LT(dist(data.deriv(1), refDeriv1(a, 1.3)), 1e-13);

    // A new parameter reuses the cache: nothing is allocated.
    ZuEvaluatorDataCurve* kept = data.evaluatorData;
    {
        CountingHooks hooks;
        data.computedMask = 0;
        data.evaluatorData->flags = 0;
        data.parameter = -0.6;
        Access::evaluate(a, 2, data);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    EXPECT_EQ(data.evaluatorData, kept);
    EXPECT_EQ(data.computedMask, 0x7);
    EXPECT_LT(dist(data.point(), refPoint(a, -0.6)), 1e-13);
    EXPECT_LT(dist(data.deriv(1), refDeriv1(a, -0.6)), 1e-13);
    delete data.evaluatorData;
}

TEST(ZuEllipArc, DerivativesAfterAStoredPointBelongToItsParameter) {
    const ZuImpEllipArc3d a = tilted();
    // A cache that evaluated one parameter, then a point stored at another without evaluation.
    ZuPointOnCurve3dData data;
    data.parameter = 0.2;
    Access::evaluate(a, 1, data);
    data.computedMask = 0;
    data.evaluatorData->flags = 0;
    data.parameter = 2.7;
    data.setPoint(refPoint(a, 2.7));
    Access::evaluate(a, 3, data);
    EXPECT_LT(dist(data.deriv(1), refDeriv1(a, 2.7)), 1e-13);
    EXPECT_LT(dist(data.deriv(2), a.center() - refPoint(a, 2.7)), 1e-13);
    delete data.evaluatorData;

    // The same on a record whose first evaluation finds the point stored already.
    ZuPointOnCurve3dData fresh;
    fresh.parameter = 3.5;
    fresh.setPoint(refPoint(a, 3.5));
    Access::evaluate(a, 1, fresh);
    EXPECT_LT(dist(fresh.deriv(1), refDeriv1(a, 3.5)), 1e-13);
    EXPECT_EQ(dist(fresh.point(), refPoint(a, 3.5)), 0.0); // the stored point stays
    delete fresh.evaluatorData;
}

TEST(ZuEllipArc, EvaluationWithoutRoomForTheCache) {
    const ZuImpEllipArc3d a = tilted();
    const ZuMatrix3d m = ZuMatrix3d::scaling(2, ZuPoint3d(1, 0, 0));
    ZuPointOnCurve3dData data;
    data.parameter = 1.1;
    data.pendingMatrix = const_cast<ZuMatrix3d*>(&m);
    {
        CountingHooks hooks;
        hooks.failFrom(1);
        Access::evaluate(a, 3, data);
        EXPECT_GE(hooks.failures(), 1);
        EXPECT_EQ(hooks.live(), 0);
    }
    EXPECT_EQ(data.evaluatorData, nullptr);
    EXPECT_EQ(data.computedMask, 0xF);
    EXPECT_LT(dist(data.point(), xform(m, refPoint(a, 1.1))), 1e-12);
    EXPECT_LT(dist(data.deriv(1), xform(m, refDeriv1(a, 1.1))), 1e-12);
    EXPECT_EQ(dist(data.deriv(3), -data.deriv(1)), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Parameter of a point and the range rule

TEST(ZuEllipArc, ParamOfInvertsEvaluation) {
    const ZuImpEllipArc3d arcs[] = {tilted(), ZuImpEllipArc3d(kO, kU, kV, 0.5, 4.0, 7.0, 11.0),
                                    ZuImpEllipArc3d(kO, kU, kV, 2.0, 2.0, -20.0, -15.5)};
    for (const ZuImpEllipArc3d& a : arcs) {
        const double s = Access::s(a), e = Access::e(a);
        for (int i = 0; i <= 40; ++i) {
            const double t = s + (e - s) * i / 40.0;
            EXPECT_NEAR(a.paramOf(a.evalPoint(t), ZuContext::gTol), t, 1e-12) << t;
            // The component along the normal is ignored, and so is the distance from the
            // ellipse.
            const ZuPoint3d moved = a.center() + 1.7 * (a.evalPoint(t) - a.center()) + 5.0 * kN;
            EXPECT_NEAR(a.paramOf(moved, ZuContext::gTol), t, 1e-12) << t;
        }
        // The centre and every point on the normal through it give 0.
        EXPECT_EQ(a.paramOf(a.center(), ZuContext::gTol), 0.0);
        EXPECT_EQ(a.paramOf(a.center() - 3.0 * kN, ZuContext::gTol), 0.0);
        // Just outside the ends: just below s, and just above e where the angle of atan2 lies
        // below the range's end.
        EXPECT_NEAR(a.paramOf(a.evalPoint(s - 1e-3), ZuContext::gTol), s - 1e-3, 1e-12);
        if (e < kPi)
            continue;
        EXPECT_NEAR(a.paramOf(a.evalPoint(e + 1e-3), ZuContext::gTol), e + 1e-3, 1e-12);
    }
    // The range lies more than a turn below the angles of atan2: the value comes down by whole
    // turns until it is no longer above e, which takes it past the gap to just below s.
    const ZuImpEllipArc3d low(kO, kU, kV, 2.0, 2.0, -20.0, -15.5);
    EXPECT_NEAR(low.paramOf(low.evalPoint(-15.499), ZuContext::gTol), -15.499 - kTwoPi, 1e-12);
}

TEST(ZuEllipArc, RangeRuleTakesTheNearerSideOfTheGap) {
    // Range [1, 2]: a turn is 2 pi, the gap runs from 2 to 1 + 2 pi.
    const ZuImpEllipArc3d a(kO, kU, kV, 1, 1, 1, 2);
    struct Row {
        double t, want;
    };
    const Row table[] = {
        {1.5, 1.5},
        {1.5 + 3 * kTwoPi, 1.5},
        {1.5 - 5 * kTwoPi, 1.5},
        {2.5, 2.5},                                    // nearer the end
        {0.5, 0.5},                                    // nearer the start
        {0.5 + kTwoPi, 0.5},                           // the same angle
        {1.5 + kPi - 0.01, 1.5 + kPi - 0.01},          // the middle of the gap is 1.5 + pi
        {1.5 + kPi + 0.01, 1.5 + kPi + 0.01 - kTwoPi}, // past it: the start's side
        {2.5 + kPi, 2.5 + kPi - kTwoPi},
        {2.0, 2.0},
        {1.0, 1.0},
    };
    for (const Row& w : table)
        EXPECT_NEAR(Access::normalized(a, w.t), w.want, 1e-12) << w.t;
    // The same with a million turns: counted, not looped.
    EXPECT_NEAR(Access::normalized(a, 1.5 + 1e6 * kTwoPi), 1.5, 1e-8);
    EXPECT_NEAR(Access::normalized(a, 1.5 - 1e6 * kTwoPi), 1.5, 1e-8);
}

TEST(ZuEllipArc, WithinBoundsJudgesByAngleAndEndPoints) {
    const ZuImpEllipArc3d a(kO, kU, kV, 3, 1, 0, kPi / 2);
    const ZuTol tol = ZuContext::gTol;
    EXPECT_EQ(Access::within(a, a.evalPoint(0.7), tol), 1);
    EXPECT_EQ(Access::within(a, a.evalPoint(0.7) + 4.0 * kN, tol), 1); // off the ellipse
    EXPECT_EQ(Access::within(a, a.evalPoint(0.7 + kTwoPi), tol), 1);
    EXPECT_EQ(Access::within(a, a.evalPoint(2.0), tol), 0);
    EXPECT_EQ(Access::within(a, a.evalPoint(-0.01), tol), 0);
    // Just before the start, but within tol of the start point.
    EXPECT_EQ(Access::within(a, a.evalPoint(-1e-12), tol), 1);
    EXPECT_EQ(Access::within(a, a.evalPoint(-1e-8), pointTol(1e-6)), 1);
    EXPECT_EQ(Access::within(a, a.evalPoint(-1e-8), tol), 0);
}

// ---------------------------------------------------------------------------------------------
// Intervals

TEST(ZuEllipArc, IntervalReadsAndWrites) {
    ZuImpEllipArc3d a = tilted();
    const double s = Access::s(a), e = Access::e(a);
    ZuImpInterval i(1e-3);
    a.getInterval(i, 1, 0);
    EXPECT_EQ(i.lowerBound(), e - kTwoPi);
    EXPECT_EQ(i.upperBound(), e);
    a.getInterval(i, 0, 1);
    EXPECT_EQ(i.lowerBound(), s);
    EXPECT_EQ(i.upperBound(), s + kTwoPi);
    a.getInterval(i, 1, 1);
    EXPECT_EQ(i.lowerBound(), e - kTwoPi);
    a.getInterval(i, 0, 0);
    EXPECT_EQ(i.lowerBound(), s);
    EXPECT_EQ(i.upperBound(), e);
    EXPECT_EQ(i.tolerance(), 1e-3);
    ZuPoint3d sp, ep;
    a.getInterval(i, sp, ep);
    EXPECT_LT(dist(sp, refPoint(a, s)), 1e-13);
    EXPECT_LT(dist(ep, refPoint(a, e)), 1e-13);

    // Parameters are relative to the offset.
    a.setInterval(ZuImpInterval(-0.5, -2.0), 0);
    EXPECT_NEAR(Access::s(a), -0.5, 1e-15);
    EXPECT_NEAR(Access::e(a), -2.0 + kTwoPi, 1e-15);
    EXPECT_NEAR(a.startAngle(), -0.1, 1e-15);
    a.setInterval();
    EXPECT_EQ(Access::s(a), 0.0);
    EXPECT_EQ(Access::e(a), kTwoPi);
    EXPECT_EQ(a.paramOffset(), 0.4);
}

TEST(ZuEllipArc, IntervalBetweenTwoPoints) {
    const ZuTol tol = ZuContext::gTol;
    ZuImpEllipArc3d a(kO, kU, kV, 3, 1.25);
    a.setParamOffset(0.7);
    auto angleAt = [&](double angle) { return a.evalPoint(angle - a.paramOffset()); };

    // Equal points: a full turn that starts there.
    a.setInterval(angleAt(2.0), angleAt(2.0), 0, tol);
    EXPECT_NEAR(a.startAngle(), 2.0, 1e-12);
    EXPECT_NEAR(a.endAngle(), 2.0 + kTwoPi, 1e-12);

    // Snapping looks at the point within tol: here 1e-6, wider than the step of 5e-7 below.
    const ZuTol wide = pointTol(1e-6);
    struct Row {
        double from, to;     // angles of the points
        double wantS, wantE; // resulting angles
    };
    const Row table[] = {
        {kPi / 2, -5e-7, kPi / 2, kTwoPi}, // an end near angle 0 snaps and rises a turn
        {kPi / 2, 5e-7, kPi / 2, kTwoPi},
        {-5e-7, kPi / 2, 0, kPi / 2}, // a start near 2 pi snaps to 0
        {5e-7, kPi / 2, 0, kPi / 2},
        {kPi + 5e-7, 0.5, kPi, 0.5 + kTwoPi}, // snapped to pi
        {0.5, kPi - 5e-7, 0.5, kPi},
        {1.0, 3.0, 1.0, 3.0},
        {3.0, 1.0, 3.0, 1.0 + kTwoPi},
        {-2.0, 5.0, kTwoPi - 2.0, 5.0},
    };
    for (const Row& w : table) {
        a.setInterval(angleAt(w.from), angleAt(w.to), 1, wide);
        EXPECT_NEAR(a.startAngle(), w.wantS, 1e-12) << w.from << " " << w.to;
        EXPECT_NEAR(a.endAngle(), w.wantE, 1e-12) << w.from << " " << w.to;
    }
    // Points farther than tol from the snapped angle's point keep their angles.
    a.setInterval(angleAt(kPi / 2), angleAt(-5e-7), 1, tol);
    EXPECT_NEAR(a.endAngle(), kTwoPi - 5e-7, 1e-12);
    a.setInterval(angleAt(kPi + 5e-7), angleAt(0.5), 1, tol);
    EXPECT_NEAR(a.startAngle(), kPi + 5e-7, 1e-12);
}

TEST(ZuEllipArc, ReverseRunsTheSameArcBackwards) {
    const ZuImpEllipArc3d arcs[] = {tilted(), ZuImpEllipArc3d(kO, kN, 2.0),
                                    ZuImpEllipArc3d(kO, kU, kV, 2, 1, 5.0, 7.5)};
    for (const ZuImpEllipArc3d& src : arcs) {
        ZuImpEllipArc3d a(src);
        const double s = Access::s(a), e = Access::e(a);
        a.reverseParam();
        EXPECT_EQ(Access::s(a), s);
        EXPECT_EQ(Access::e(a), e);
        EXPECT_GE(a.paramOffset(), -kPi);
        EXPECT_LE(a.paramOffset(), kPi);
        EXPECT_LT(dist(a.normal(), -src.normal()), 1e-15);
        EXPECT_LT(dist(a.startPoint(), src.endPoint()), 1e-13);
        EXPECT_LT(dist(a.endPoint(), src.startPoint()), 1e-13);
        for (double t = s; t <= e; t += 0.31)
            EXPECT_LT(dist(a.evalPoint(t), src.evalPoint(s + e - t)), 1e-13);
        a.reverseParam();
        EXPECT_EQ(dist(a.majorAxis(), src.majorAxis()), 0.0);
        EXPECT_NEAR(a.paramOffset(), src.paramOffset(), 1e-14);
        for (double t = s; t <= e; t += 0.31)
            EXPECT_LT(dist(a.evalPoint(t), src.evalPoint(t)), 1e-13);
    }
}

TEST(ZuEllipArc, NormalizeAnglesMovesTheStartIntoOneTurn) {
    struct Row {
        double s, e;
        double wantS, wantE;
    };
    const Row table[] = {
        {7.0, 8.0, 7.0 - kTwoPi, 8.0 - kTwoPi},
        {-1.0, 1.0, -1.0 + kTwoPi - kTwoPi, 1.0}, // s raised into [0, 2 pi], then below e
        {3.0, 3.0 + kTwoPi, 3.0 - kTwoPi, 3.0},   // closed: s above 0.01 drops a turn
        {0.005, 0.005 + kTwoPi, 0.005, 0.005 + kTwoPi},
        {20.0, 20.0 + kTwoPi, 20.0 - 3 * kTwoPi - kTwoPi, 20.0 - 3 * kTwoPi},
        {1.0, 4.0, 1.0, 4.0},
    };
    for (const Row& w : table) {
        ZuImpEllipArc3d a(kO, kU, kV, 2, 1, w.s, w.e);
        ZuImpEllipArc3d before(a);
        Access::normalizeAngles(a);
        EXPECT_NEAR(Access::s(a), w.wantS, 1e-12) << w.s;
        EXPECT_NEAR(Access::e(a), w.wantE, 1e-12) << w.s;
        EXPECT_LT(dist(a.startPoint(), before.startPoint()), 1e-12);
        EXPECT_LT(dist(a.endPoint(), before.endPoint()), 1e-12);
    }
}

// ---------------------------------------------------------------------------------------------
// Transformations

TEST(ZuEllipArc, TransformedPointsAreTheImagesOfThePoints) {
    const double shear[3][4] = {{1, 0.7, 0, 1}, {0, 1, 0, -2}, {0.3, 0, 2, 0.5}};
    const double stretch[3][4] = {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const double mirrorZ[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 3}};
    const ZuMatrix3d matrices[] = {
        ZuMatrix3d::rotation(2.1, ZuVector3d(-1, 2, 0.5), ZuPoint3d(1, 1, 1)),
        ZuMatrix3d::translation(ZuVector3d(3, -4, 5)),
        ZuMatrix3d::scaling(0.25, ZuPoint3d(2, 0, 0)),
        rows(mirrorZ),
        rows(stretch),
        rows(shear),
    };
    for (const ZuMatrix3d& m : matrices) {
        const ZuImpEllipArc3d src = tilted();
        ZuImpEllipArc3d a(src);
        a.transformBy(m);
        EXPECT_EQ(Access::s(a), Access::s(src));
        EXPECT_EQ(Access::e(a), Access::e(src));
        EXPECT_EQ(a.paramOffset(), src.paramOffset());
        for (double t = -1; t <= 4; t += 0.17)
            EXPECT_LT(dist(a.evalPoint(t), xform(m, src.evalPoint(t))), 1e-12);
        EXPECT_NEAR(a.majorAxis().length(), 1.0, 1e-15);
    }
    // Mirrored in x, the arc turns the other way about the old normal: its normal becomes -Z.
    const double mirrorX[3][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ZuImpEllipArc3d flat(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0, 1);
    flat.transformBy(rows(mirrorX));
    EXPECT_LT(dist(flat.normal(), ZuVector3d(0, 0, -1)), 1e-15);
    // A stretch along U leaves V neither unit nor perpendicular: U was (2, 1, -2) / 3.
    ZuImpEllipArc3d s(tilted());
    s.transformBy(rows(stretch));
    EXPECT_GT(std::fabs(s.minorAxis().length() - 1.0), 0.1);
    EXPECT_NEAR(s.majorRadius(), 3.0 * xform(rows(stretch), kU).length(), 1e-14);
}

TEST(ZuEllipArc, MirrorInAPlane) {
    // The inherited mirror builds the reflection and transforms by it.
    const ZuPoint3d o(0.5, -1, 2);
    const ZuVector3d n = ZuVector3d(1, -2, 0.5) / ZuVector3d(1, -2, 0.5).length();
    const ZuImpPlanarEnt plane(o, n);
    const ZuImpEllipArc3d src = tilted();
    ZuImpEllipArc3d a(src);
    a.mirror(plane);
    EXPECT_EQ(Access::s(a), Access::s(src));
    EXPECT_EQ(Access::e(a), Access::e(src));
    EXPECT_EQ(a.paramOffset(), src.paramOffset());
    for (double t = -1; t <= 4; t += 0.2) {
        const ZuPoint3d p = src.evalPoint(t);
        const ZuPoint3d reflected = p - 2.0 * (p - o).dotProduct(n) * n;
        EXPECT_LT(dist(a.evalPoint(t), reflected), 1e-13) << t;
    }
    // U x V of the mirrored axes is minus the mirror image of the old normal.
    const ZuVector3d mirroredNormal = kN - 2.0 * kN.dotProduct(n) * n;
    EXPECT_LT(dist(a.normal(), -mirroredNormal), 1e-14);
    EXPECT_NEAR(a.majorAxis().length(), 1.0, 1e-15);
    EXPECT_NEAR(a.minorAxis().length(), 1.0, 1e-15);
    EXPECT_NEAR(a.majorAxis().dotProduct(a.minorAxis()), 0.0, 1e-15);
}

TEST(ZuEllipArc, TransformThatCollapsesTheMajorAxis) {
    // Projection along U onto the plane through the centre: U maps to zero.
    const ZuImpEllipArc3d src(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1,
                              0.5, 2.5);
    const double project[3][4] = {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ZuImpEllipArc3d a(src);
    a.transformBy(rows(project));
    EXPECT_EQ(a.majorAxis().length(), 0.0);
    EXPECT_EQ(a.majorRadius(), 2.0);
    for (double t = 0.5; t <= 2.5; t += 0.25) {
        const ZuPoint3d p = a.evalPoint(t);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(dist(p, xform(rows(project), src.evalPoint(t))), 1e-14);
    }
    // The arc with a zero U keeps that under a further matrix.
    a.transformBy(ZuMatrix3d::scaling(3, ZuPoint3d()));
    EXPECT_TRUE(std::isfinite(a.majorRadius()) && std::isfinite(a.minorRadius()));
    EXPECT_LT(dist(a.evalPoint(1.0), ZuPoint3d(3, 3 * (2 + std::sin(1.0)), 9)), 1e-14);
}

TEST(ZuEllipArc, TranslateAndScale) {
    ZuImpEllipArc3d a = tilted();
    const ZuImpEllipArc3d src(a);
    a.translateBy(ZuVector3d(1, 2, 3));
    for (double t = -1; t <= 4; t += 0.5)
        EXPECT_LT(dist(a.evalPoint(t), src.evalPoint(t) + ZuVector3d(1, 2, 3)), 1e-14);

    // A negative factor keeps negative radii; every point is reflected through the centre.
    const ZuPoint3d c(0.5, 0.5, -1);
    ZuImpEllipArc3d b(src);
    b.scaleBy(-1, c);
    EXPECT_EQ(b.majorRadius(), -3.0);
    EXPECT_EQ(b.minorRadius(), -1.25);
    for (double t = -1; t <= 4; t += 0.5)
        EXPECT_LT(dist(b.evalPoint(t), c - (src.evalPoint(t) - c)), 1e-14);
    // paramOf still inverts evaluation with radii of one sign.
    EXPECT_NEAR(b.paramOf(b.evalPoint(1.5), ZuContext::gTol), 1.5, 1e-12);
    ZuImpEllipArc3d d(src);
    d.scaleBy(2.5, c);
    for (double t = -1; t <= 4; t += 0.5)
        EXPECT_LT(dist(d.evalPoint(t), c + 2.5 * (src.evalPoint(t) - c)), 1e-13);
}

// ---------------------------------------------------------------------------------------------
// Area

TEST(ZuEllipArc, SegmentArea) {
    const ZuImpEllipArc3d a(kO, kU, kV, 3, 2);
    const ZuTol tol = ZuContext::gTol;
    double v = -7;
    EXPECT_EQ(a.area(0, kTwoPi, v, tol), 1);
    EXPECT_NEAR(v, kPi * 3 * 2, 1e-13);
    EXPECT_EQ(a.area(0, -kTwoPi, v, tol), 1);
    EXPECT_NEAR(v, -kPi * 3 * 2, 1e-13);
    v = -7;
    EXPECT_EQ(a.area(0, 7, v, tol), 0);
    EXPECT_EQ(v, -7.0);
    EXPECT_EQ(a.area(7, 0, v, tol), 0);
    EXPECT_EQ(a.area(std::nan(""), 0, v, tol), 0);
    EXPECT_EQ(a.area(0, std::numeric_limits<double>::infinity(), v, tol), 0);
    EXPECT_EQ(v, -7.0);
    EXPECT_EQ(a.area(kPi / 2, 0, v, tol), 1);
    EXPECT_LT(v, 0.0);

    // Between the arc and its chord, by the shoelace formula over samples in the plane.
    const double spans[][2] = {{0.3, 2.1}, {2.1, 0.3}, {-1.0, 4.5}, {1.0, 1.0 + kTwoPi}};
    for (const auto& span : spans) {
        const int n = 20000;
        double twice = 0;
        for (int k = 0; k < n; ++k) {
            const double t0 = span[0] + (span[1] - span[0]) * k / n;
            const double t1 = span[0] + (span[1] - span[0]) * (k + 1) / n;
            const double x0 = 3 * std::cos(t0), y0 = 2 * std::sin(t0);
            const double x1 = 3 * std::cos(t1), y1 = 2 * std::sin(t1);
            twice += x0 * y1 - x1 * y0;
        }
        // The chord closes the polygon back to the start.
        const double xe = 3 * std::cos(span[1]), ye = 2 * std::sin(span[1]);
        const double xs = 3 * std::cos(span[0]), ys = 2 * std::sin(span[0]);
        twice += xe * ys - xs * ye;
        ASSERT_EQ(a.area(span[0], span[1], v, tol), 1);
        EXPECT_NEAR(v, 0.5 * twice, 1e-6) << span[0] << " " << span[1];
    }
}

// ---------------------------------------------------------------------------------------------
// 2D arcs: z = 0, negated codes

TEST(ZuEllipArc, TwoDimensionalArcsStayInTheirPlane) {
    ZuImpEllipArc3d a(ZuPoint3d(1, -2, 0), ZuVector3d(0.6, 0.8, 0), ZuVector3d(-0.8, 0.6, 0), 4, 2,
                      0.25, 3.0);
    a.setEntity2d(nullptr, Zu::kEllipArc2d);
    EXPECT_EQ(a.entityType(), -16);
    for (double t = 0.25; t <= 3.0; t += 0.25) {
        WyArray<ZuVector3d> d;
        const ZuPoint3d p = a.evalPoint(t, 3, d);
        EXPECT_EQ(p.z, 0.0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d[k].z, 0.0);
        EXPECT_NEAR(p.x, 1 + 4 * std::cos(t) * 0.6 - 2 * std::sin(t) * 0.8, 1e-14);
        EXPECT_NEAR(p.y, -2 + 4 * std::cos(t) * 0.8 + 2 * std::sin(t) * 0.6, 1e-14);
        EXPECT_NEAR(a.paramOf(p, ZuContext::gTol), t, 1e-12);
    }
    // Transformations within the plane keep z = 0 and the code.
    a.transformBy(ZuMatrix3d::rotation(0.5, ZuVector3d(0, 0, 1), ZuPoint3d(3, 3, 0)));
    a.scaleBy(-2, ZuPoint3d(1, 1, 0));
    EXPECT_EQ(a.entityType(), -16);
    EXPECT_EQ(a.evalPoint(1.0).z, 0.0);
    ZuImpObject* c = a.copy();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<ZuImpEllipArc3d*>(c)->entityType(), -16);
    EXPECT_EQ(c->isKindOf(Zu::kCurve2d, 1), 1);
    delete c;
    // A clockwise 2D circle is the counter-clockwise one reversed.
    ZuImpEllipArc3d circle(ZuPoint3d(), ZuVector3d(0, 0, 1), 1.0);
    circle.setEntity2d(nullptr, Zu::kCircArc2d);
    circle.reverseParam();
    EXPECT_LT(dist(circle.normal(), ZuVector3d(0, 0, -1)), 1e-15);
    EXPECT_EQ(circle.evalPoint(0.5).z, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST(ZuEllipArc, DegenerateRecordsAreAcceptedAndAnswerFinitely) {
    const ZuTol tol = ZuContext::gTol;
    // Zero radii: every point is the centre; parameters stay finite.
    const ZuImpEllipArc3d zero(kO, kU, kV, 0, 0, 0, 1);
    EXPECT_LT(dist(zero.evalPoint(0.5), kO), 1e-15);
    EXPECT_TRUE(std::isfinite(zero.paramOf(ZuPoint3d(5, 5, 5), tol)));
    // One zero radius: a segment along the other axis. The parameter of a point on it is
    // finite.
    const ZuImpEllipArc3d flat(kO, kU, kV, 2, 0, 0, kTwoPi);
    for (double t : {0.3, 1.4, 2.0, 3.0}) {
        const double p = flat.paramOf(flat.evalPoint(t), tol);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_LE(dist(flat.evalPoint(p), kO), 2.0 + 1e-14);
    }
    // Parallel axes are stored as given.
    const ZuImpEllipArc3d parallel(kO, kU, 2.0 * kU, 2, 1);
    EXPECT_LT(dist(parallel.minorAxis(), kU), 1e-15);
    EXPECT_EQ(parallel.normal().length(), 0.0);
    EXPECT_LT(dist(parallel.evalPoint(1.0), kO + (2 * std::cos(1.0) + std::sin(1.0)) * kU), 1e-14);
    EXPECT_TRUE(std::isfinite(parallel.paramOf(parallel.evalPoint(1.0), tol)));
    // Zero axes.
    const ZuImpEllipArc3d noAxes(kO, ZuVector3d(), ZuVector3d(), 2, 1);
    EXPECT_EQ(dist(noAxes.evalPoint(2.0), kO), 0.0);
    EXPECT_EQ(noAxes.paramOf(ZuPoint3d(1, 1, 1), tol), 0.0);
}

TEST(ZuEllipArc, NonFiniteAndHugeValuesReturnPromptly) {
    const ZuTol tol = ZuContext::gTol;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const auto start = std::chrono::steady_clock::now();

    ZuImpEllipArc3d a = tilted();
    EXPECT_TRUE(std::isnan(a.evalPoint(nan).x));
    EXPECT_TRUE(std::isnan(a.evalPoint(inf).x));
    EXPECT_TRUE(std::isnan(a.paramOf(ZuPoint3d(nan, 0, 0), tol)));
    EXPECT_EQ(Access::within(a, ZuPoint3d(nan, 0, 0), tol), 0);
    ZuImpCurve3d* p1 = nullptr;
    ZuImpCurve3d* p2 = nullptr;
    a.getSplitCurves(nan, p1, p2);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p2, nullptr);
    double v = 3;
    EXPECT_EQ(a.area(nan, 1, v, tol), 0);

    // A start far beyond the end: the end rises to the start's turn without looping.
    const ZuImpEllipArc3d far(kO, kU, kV, 1, 1, 1e300, 0);
    EXPECT_GE(Access::e(far), Access::s(far));
    const ZuImpEllipArc3d big(kO, kU, kV, 1, 1, 1e12, 0);
    EXPECT_GE(Access::e(big), 1e12);
    EXPECT_LT(Access::e(big) - 1e12, kTwoPi);
    ZuImpEllipArc3d b = tilted();
    b.setParamOffset(1e20);
    EXPECT_FALSE(std::isinf(b.paramOf(ZuPoint3d(1, 2, 3), tol)));
    b.reverseParam();
    EXPECT_LE(std::fabs(b.paramOffset()), kPi);
    ZuImpEllipArc3d c = tilted();
    c.setAngles(inf, 0, 1);
    c.setAngles(nan, 1, 1);
    c.setAngles(0, -inf, 1);
    c.set(kO, kU, kV, 1, 1, -inf, inf);
    c.setInterval(ZuPoint3d(nan, nan, nan), ZuPoint3d(1, 1, 1), 1, tol);
    c.set(kO, kU, kV, 2, 1, 0, 1);
    c.setParamOffset(inf);
    c.reverseParam();
    Access::normalizeAngles(c);

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// ---------------------------------------------------------------------------------------------
// The trigonometric equation

TEST(ZuEllipArc, SolveTrigEquationGivesARoot) {
    const double cases[][2] = {{1, 0},  {0, 1},    {1, 1},     {-2, 0.5},
                               {3, -7}, {1e-9, 1}, {1, 1e-12}, {-0.25, -0.25}};
    for (const auto& c : cases) {
        double s = 2, co = 2;
        solveTrigEquation(c[0], c[1], 1e-12, s, co);
        EXPECT_NEAR(s * s + co * co, 1.0, 1e-12) << c[0] << " " << c[1];
        const double scale = std::fabs(c[0]) + std::fabs(c[1]);
        EXPECT_NEAR(c[0] * (co * co - s * s) + c[1] * s * co, 0.0, 1e-10 * scale)
            << c[0] << " " << c[1];
    }
    // Every angle solves the zero equation: a finite one comes back.
    double s = 2, co = 2;
    solveTrigEquation(0, 0, 1e-12, s, co);
    EXPECT_NEAR(s * s + co * co, 1.0, 1e-15);
    // Not a number in, not a number out, no failure.
    solveTrigEquation(std::nan(""), 1, 1e-12, s, co);
    EXPECT_TRUE(std::isnan(s) || std::isnan(co));
}

// ---------------------------------------------------------------------------------------------
// The kind's answers to the abstract curve's pure operations

TEST(ZuEllipArc, ClosurePeriodAndCircularity) {
    const ZuTol tol = ZuContext::gTol;
    double period = 0;
    const ZuImpEllipArc3d full;
    EXPECT_EQ(full.isClosed(tol), 1);
    EXPECT_EQ(full.isPeriodic(period, 0), 1);
    EXPECT_EQ(period, kTwoPi);
    const ZuImpEllipArc3d threeQuarters(kO, kU, kV, 1, 1, 0, 1.5 * kPi);
    EXPECT_EQ(threeQuarters.isClosed(tol), 0);
    const ZuImpEllipArc3d half(kO, kU, kV, 1, 1, 0, kPi);
    period = 0;
    EXPECT_EQ(half.isPeriodic(period, 0), 0);
    EXPECT_EQ(period, kTwoPi);
    EXPECT_EQ(half.isPeriodic(period, 1), 1);
    // Two turns close as well; an empty arc never does.
    EXPECT_EQ(ZuImpEllipArc3d(kO, kU, kV, 1, 1, 0, 2 * kTwoPi).isClosed(tol), 1);
    EXPECT_EQ(ZuImpEllipArc3d(kO, kU, kV, 1, 1, 1, 1).isClosed(tol), 0);

    EXPECT_EQ(ZuImpEllipArc3d(kO, kU, kV, 1, 1 + 1e-11).isCircular(tol), 1);
    EXPECT_EQ(ZuImpEllipArc3d(kO, kU, kV, 1, 2).isCircular(tol), 0);
    ZuImpEllipArc3d circ(kO, kU, kV, 1, 2);
    circ.setEntity3d(nullptr, Zu::kCircArc3d);
    EXPECT_EQ(circ.isCircular(tol), 1); // the circular class, whatever its radii
    circ.setEntity2d(nullptr, Zu::kCircArc2d);
    EXPECT_EQ(circ.isCircular(tol), 0); // the 2D circle compares its radii
}

TEST(ZuEllipArc, EqualityDegeneracyAndSplitting) {
    const ZuTol tol = ZuContext::gTol;
    const ZuImpEllipArc3d a = tilted();
    ZuImpEllipArc3d same(a);
    EXPECT_EQ(a.isEqualTo(same, tol), 1);
    // The same ellipse with both axes opposite and the range turned half a turn.
    ZuImpEllipArc3d opposite(kO, -kU, -kV, 3.0, 1.25, a.startAngle() + kPi, a.endAngle() + kPi);
    EXPECT_EQ(a.isEqualTo(opposite, tol), 1);
    ZuImpEllipArc3d moved(a);
    moved.translateBy(ZuVector3d(0, 0, 1e-6));
    EXPECT_EQ(a.isEqualTo(moved, tol), 0);
    ZuImpEllipArc3d circled(a);
    circled.setEntity3d(nullptr, Zu::kCircArc3d);
    EXPECT_EQ(a.isEqualTo(circled, tol), 0); // another public kind
    const ZuImpPointOnCurve3d notAnArc(a);
    EXPECT_EQ(a.isEqualTo(notAnArc, tol), 0);
    // Circles compare normals: a circle and the same circle run the other way differ.
    const ZuImpEllipArc3d c1(kO, kN, 2.0);
    ZuImpEllipArc3d c2(c1);
    EXPECT_EQ(c1.isEqualTo(c2, tol), 1);
    c2.reverseParam();
    EXPECT_EQ(c1.isEqualTo(c2, tol), 0);

    struct Row {
        double R, r, s, e;
        int degenerate;
        Zu::EntityId kind;
    };
    const Row table[] = {
        {0, 0, 0, kPi / 2, 1, Zu::kPosition3d}, {1e-12, 1e-12, 0, kPi / 2, 1, Zu::kPosition3d},
        {2, 0, 0, kPi, 1, Zu::kLineSeg3d},      {0, 2, 0, kPi, 1, Zu::kLineSeg3d},
        {2, 1, 0, 0, 1, Zu::kPosition3d}, // an empty arc closes on itself
        {2, 1, 0, kPi / 2, 0, Zu::kEntity3d},
    };
    for (const Row& w : table) {
        ZuImpEllipArc3d d(kO, kU, kV, w.R, w.r, w.s, w.e);
        Zu::EntityId kind = Zu::kEntity3d;
        EXPECT_EQ(d.isDegenerate(kind, tol), w.degenerate);
        EXPECT_EQ(kind, w.kind);
        d.setEntity2d(nullptr, Zu::kEllipArc2d);
        kind = Zu::kEntity3d;
        d.isDegenerate(kind, tol);
        if (w.degenerate) {
            EXPECT_EQ(kind, w.kind == Zu::kPosition3d ? Zu::kPosition2d : Zu::kLineSeg2d);
        }
    }

    ZuImpCurve3d* p1 = nullptr;
    ZuImpCurve3d* p2 = nullptr;
    const double s = Access::s(a), e = Access::e(a);
    a.getSplitCurves(1.0 + kTwoPi, p1, p2); // a whole turn away from 1
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    const ZuImpEllipArc3d& first = *static_cast<ZuImpEllipArc3d*>(p1);
    const ZuImpEllipArc3d& second = *static_cast<ZuImpEllipArc3d*>(p2);
    EXPECT_EQ(Access::s(first), s);
    EXPECT_NEAR(Access::e(first), 1.0, 1e-14);
    EXPECT_NEAR(Access::s(second), 1.0, 1e-14);
    EXPECT_EQ(Access::e(second), e);
    EXPECT_LT(dist(first.endPoint(), a.evalPoint(1.0)), 1e-13);
    EXPECT_LT(dist(second.startPoint(), a.evalPoint(1.0)), 1e-13);
    delete p1;
    delete p2;
    for (double t : {s, e, s - 0.5, e + 0.5}) { // at an end, or in the gap
        a.getSplitCurves(t, p1, p2);
        EXPECT_EQ(p1, nullptr) << t;
        EXPECT_EQ(p2, nullptr) << t;
    }
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpCurve3d* q1 = nullptr;
        ZuImpCurve3d* q2 = nullptr;
        a.getSplitCurves(2.0, q1, q2);
        EXPECT_EQ(q1 == nullptr, q2 == nullptr); // both or neither
        delete q1;
        delete q2;
    });
    EXPECT_EQ(refused, 2);
}

TEST(ZuEllipArc, PointsAndParametersOnTheArc) {
    const ZuTol tol = ZuContext::gTol;
    const ZuImpEllipArc3d quarter(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0,
                                  kPi / 2);
    double t = 7;
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0, -1, 0), t, tol), 0);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(1, 1e-11, 0), t, tol), 1);
    EXPECT_GT(t, 0.0);
    EXPECT_NEAR(t, 1e-11, 1e-15);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(1, -1e-11, 0), t, tol), 1); // the start point within tol
    EXPECT_LT(t, 0.0);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(1, -1e-11, 0), tol), 1);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0.6, 0.8, 0), tol), 1);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0.6, 0.8, 1e-9), tol), 0);     // off the plane
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0.6, 0.8 + 1e-9, 0), tol), 0); // off the circle
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0.6, -0.8, 0), tol), 0);       // in the gap
    // The tilted ellipse: every point of the range, and none of the gap.
    const ZuImpEllipArc3d a = tilted();
    for (double u = -1; u <= 4; u += 0.25) {
        EXPECT_EQ(a.isOn(a.evalPoint(u + kTwoPi), t, tol), 1) << u;
        EXPECT_NEAR(t, u, 1e-12);
    }
    EXPECT_EQ(a.isOn(a.evalPoint(4.5), tol), 0);
    // Parameters: within by whole turns, or at an end point.
    EXPECT_EQ(quarter.isOn(-kTwoPi, tol), 1);
    EXPECT_EQ(quarter.isOn(kPi / 4 + 3 * kTwoPi, tol), 1);
    EXPECT_EQ(quarter.isOn(-1e-11, tol), 1);
    EXPECT_EQ(quarter.isOn(-1e-3, tol), 0);
    EXPECT_EQ(quarter.isOn(kPi / 2 + 1e-11, tol), 1);
    EXPECT_EQ(quarter.isOn(kPi, tol), 0);
}

TEST(ZuEllipArc, FlatArcsFindTheirPointsOnTheirRange) {
    // With one radius zero the arc runs to and fro along the other axis: a point of it lies on
    // it at two mirror parameters, and the one on the range is found. Points from the
    // definition at parameters across each range.
    const ZuTol tol = ZuContext::gTol;
    const ZuPoint3d o;
    const ZuVector3d x(1, 0, 0), y(0, 1, 0);
    const struct {
        const char* name;
        ZuPoint3d o;
        ZuVector3d u, v;
        double R, r, off, s, e;
    } cases[] = {
        {"minor zero, full turn", o, x, y, 1, 0, 0, 0, kTwoPi},
        {"minor zero, upper half, tilted", kO, kU, kV, 2, 0, 0.4, 0, kPi},
        {"minor zero, second quarter", o, x, y, 1, 0, 0, kPi / 2, kPi},
        {"minor zero, lower part", kO, kU, kV, 3, 0, -0.7, kPi + 0.2, kTwoPi - 0.3},
        {"minor zero within tolerance", o, x, y, 1, 1e-12, 0, kPi / 2, kPi},
        {"minor zero, negative major", kO, kU, kV, -2, 0, 0.3, -1, 2},
        {"major zero, first quarter", o, x, y, 0, 2, 0, 0, kPi / 2},
        {"major zero, tilted", kO, kU, kV, 0, 1.5, 0.9, -1, 2.5},
        {"major zero, across the top", kO, kU, kV, 0, 1.5, 0, 1, 2.5},
    };
    for (const auto& c : cases) {
        // The range [s, e] of parameters, the angles shifted by the offset.
        ZuImpEllipArc3d shifted(c.o, c.u, c.v, c.R, c.r);
        shifted.setParamOffset(c.off);
        shifted.setAngles(c.s + c.off, c.e + c.off);
        ASSERT_NEAR(Access::s(shifted), c.s, 1e-15) << c.name;
        for (int i = 0; i <= 16; ++i) {
            const double t0 = c.s + (c.e - c.s) * i / 16;
            const ZuPoint3d p = ellipsePoint(c.o, c.u, c.v, c.R, c.r, t0 + c.off);
            double t = 99;
            ASSERT_EQ(shifted.isOn(p, t, tol), 1) << c.name << " " << t0;
            EXPECT_GE(t, c.s - 1e-12) << c.name << " " << t0;
            EXPECT_LE(t, c.e + 1e-12) << c.name << " " << t0;
            EXPECT_LT(dist(refPoint(shifted, t), p), 1e-10) << c.name << " " << t0;
            EXPECT_EQ(shifted.isOn(p, tol), 1) << c.name << " " << t0;
            const double q = shifted.paramOf(p, tol);
            EXPECT_GE(q, c.s - 1e-12) << c.name << " " << t0;
            EXPECT_LE(q, c.e + 1e-12) << c.name << " " << t0;
            EXPECT_LT(dist(refPoint(shifted, q), p), 1e-10) << c.name << " " << t0;
            EXPECT_EQ(Access::within(shifted, p, tol), 1) << c.name << " " << t0;
            // Beside the segment the arc runs along: not on it.
            EXPECT_EQ(shifted.isOn(p + 1e-6 * c.u.crossProduct(c.v), tol), 0) << c.name;
        }
    }
    // The points of the carrying segment that the range does not reach are not on the arc.
    const ZuImpEllipArc3d second(o, x, y, 1, 0, kPi / 2, kPi);
    double t = 99;
    EXPECT_EQ(second.isOn(ZuPoint3d(0.5, 0, 0), t, tol), 0);
    EXPECT_EQ(second.isOn(ZuPoint3d(-0.5, 0, 0), t, tol), 1);
    EXPECT_NEAR(t, 2 * kPi / 3, 1e-12);
    const ZuImpEllipArc3d quarter(o, x, y, 0, 2, 0, kPi / 2);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0, -1, 0), t, tol), 0);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0, 2.5, 0), t, tol), 0);
    EXPECT_EQ(quarter.isOn(ZuPoint3d(0, 1, 0), t, tol), 1);
    EXPECT_NEAR(t, kPi / 6, 1e-12);
    // The unit circle flattened onto the x axis: (0.5, 0, 0) lies on it at pi/3 and 5 pi / 3.
    const ZuImpEllipArc3d flat(o, x, y, 1, 0, 0, kTwoPi);
    EXPECT_EQ(flat.isOn(ZuPoint3d(0.5, 0, 0), t, tol), 1);
    EXPECT_NEAR(std::cos(t), 0.5, 1e-15);
    EXPECT_EQ(flat.isOn(ZuPoint3d(0.5, 0, 0), tol), 1);
    EXPECT_EQ(flat.isOn(ZuPoint3d(1.5, 0, 0), tol), 0);
    // Both radii zero: the centre, at the start parameter.
    const ZuImpEllipArc3d point(kO, kU, kV, 0, 0, 0.5, 2);
    EXPECT_EQ(point.isOn(kO, t, tol), 1);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(point.isOn(kO + 0.1 * kU, tol), 0);
}

TEST(ZuEllipArc, QueriesThroughTheAbstractCurveAreTheArcs) {
    const ZuTol tol = ZuContext::gTol;
    const ZuImpEllipArc3d quarter(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 1, 0,
                                  kPi / 2);
    const ZuImpCurve3d& curve = quarter;
    // The point test without a parameter is the abstract curve's, on the arc's test with one.
    const struct {
        ZuPoint3d p;
        int on;
    } points[] = {
        {{1, -1e-11, 0}, 1},   {{0.6, 0.8, 0}, 1},        {{0, 1, 0}, 1},      {{0, -1, 0}, 0},
        {{0.6, 0.8, 1e-9}, 0}, {{0.6, 0.8 + 1e-9, 0}, 0}, {{0.6, -0.8, 0}, 0}, {{0, 0, 0}, 0},
    };
    for (const auto& k : points) {
        double t;
        EXPECT_EQ(curve.isOn(k.p, tol), k.on) << k.p.x << " " << k.p.y << " " << k.p.z;
        EXPECT_EQ(curve.isOn(k.p, t, tol), k.on);
    }
    // The parameter of a point is its angle brought to the range, not that of its closest
    // point: a point in the gap keeps its angle on the side of the nearer end.
    EXPECT_NEAR(curve.paramOf(ZuPoint3d(0, -1, 0), tol), -kPi / 2, 1e-15);
    EXPECT_NEAR(curve.paramOf(ZuPoint3d(-1, 0.1, 0), tol), kPi - std::atan(0.1), 1e-15);
    // An arc is no line, and the line given stays as it was.
    ZuImpLinearEnt3d line(ZuPoint3d(7, 7, 7), ZuVector3d(0, 0, 3), 1, 1);
    EXPECT_EQ(curve.isLinear(line, tol), 0);
    EXPECT_EQ(line.pointOnLine(), ZuPoint3d(7, 7, 7));
    EXPECT_EQ(line.velocity(), ZuVector3d(0, 0, 3));
}

TEST(ZuEllipArc, DegenerateArcsBecomePointsAndSegments) {
    const ZuTol tol = ZuContext::gTol;
    ZuImpEntity3d* e = nullptr;
    // Both radii below the tolerance: a position at the start point.
    const ZuImpEllipArc3d tiny(kO, kU, kV, 1e-12, 1e-12, 0, kPi / 2);
    ASSERT_EQ(tiny.isDegenerate(e, tol), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->entityType(), Zu::kPosition3d);
    EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(e)->point(), tiny.startPoint()), 1e-15);
    delete e;

    struct Row {
        double R, r, s, e;
        ZuPoint3d from, to; // in the frame (U, V) about the centre
    };
    const Row table[] = {
        {2, 0, 0, kPi, ZuPoint3d(-2, 0, 0), ZuPoint3d(2, 0, 0)},    // half: both axis ends
        {2, 0, 0, kPi / 2, ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)}, // quarter: from the centre
        {2, 0, 0.5, 1.0, ZuPoint3d(2 * std::cos(1.0), 0, 0), ZuPoint3d(2 * std::cos(0.5), 0, 0)},
        {0, 3, 0, kTwoPi, ZuPoint3d(0, -3, 0), ZuPoint3d(0, 3, 0)}, // along V
        {0, 3, 2, 4, ZuPoint3d(0, 3 * std::sin(4.0), 0), ZuPoint3d(0, 3 * std::sin(2.0), 0)},
    };
    for (const Row& w : table) {
        for (int twoD = 0; twoD < 2; ++twoD) {
            ZuImpEllipArc3d d(kO, kU, kV, w.R, w.r, w.s, w.e);
            if (twoD)
                d.setEntity2d(nullptr, Zu::kEllipArc2d);
            e = nullptr;
            ASSERT_EQ(d.isDegenerate(e, tol), 1);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->entityType(), twoD ? -22 : 23);
            const ZuImpLinearEnt3d& seg = *static_cast<ZuImpLinearEnt3d*>(e);
            const ZuPoint3d from = kO + w.from.x * kU + w.from.y * kV;
            const ZuPoint3d to = kO + w.to.x * kU + w.to.y * kV;
            EXPECT_LT(dist(seg.evalPoint(0), from), 1e-12) << w.s << " " << w.e;
            EXPECT_LT(dist(seg.evalPoint(1), to), 1e-12) << w.s << " " << w.e;
            ZuImpInterval range;
            seg.getInterval(range, 0, 0);
            EXPECT_TRUE(range.isBounded());
            EXPECT_EQ(range.lowerBound(), 0.0);
            EXPECT_EQ(range.upperBound(), 1.0);
            delete e;
        }
    }
    // A sound arc gives nothing and allocates nothing.
    e = nullptr;
    {
        CountingHooks hooks;
        EXPECT_EQ(tilted().isDegenerate(e, tol), 0);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    EXPECT_EQ(e, nullptr);
    // Without room for the entity the arc still answers that it is degenerate.
    const ZuImpEllipArc3d flat(kO, kU, kV, 2, 0, 0, kPi);
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpEntity3d* r = nullptr;
        EXPECT_EQ(flat.isDegenerate(r, tol), 1);
        delete r;
    });
    EXPECT_EQ(refused, 1);
}

// ---------------------------------------------------------------------------------------------
// Whole turns

TEST(ZuAngleTurns, CountedTurnsMatchRepeatedOnes) {
    struct Row {
        double x, bound;
        bool orEqual;
    };
    const Row rows[] = {{-1, 0, false}, {-kTwoPi, 0, false}, {-kTwoPi, 0, true}, {0, 0, true},
                        {0, 0, false},  {-100, 3, false},    {-1e4, -7, true},   {5, 5, true}};
    for (const Row& w : rows) {
        // Up: the least value by whole turns that leaves x < bound (x <= bound).
        // Long doubles, so that the loop's own rounding stays below the comparison.
        long double loop = w.x;
        while (w.orEqual ? loop <= w.bound : loop < w.bound)
            loop += kTwoPi;
        double up = w.x;
        zuiTurnsUp(up, w.bound, w.orEqual);
        EXPECT_NEAR(up, static_cast<double>(loop), 1e-11) << w.x << " " << w.bound;
        EXPECT_TRUE(w.orEqual ? up > w.bound : up >= w.bound);
        // Down, mirrored.
        loop = -w.x;
        while (w.orEqual ? loop >= -w.bound : loop > -w.bound)
            loop -= kTwoPi;
        double down = -w.x;
        zuiTurnsDown(down, -w.bound, w.orEqual);
        EXPECT_NEAR(down, static_cast<double>(loop), 1e-11) << w.x << " " << w.bound;
        EXPECT_TRUE(w.orEqual ? down < -w.bound : down <= -w.bound);
    }
    // Up to 16 turns the result is that of repeated addition, bit for bit.
    double x = -15.5 * kTwoPi, repeated = x;
    while (repeated < 0)
        repeated += kTwoPi;
    zuiTurnsUp(x, 0);
    EXPECT_EQ(x, repeated);
}

TEST(ZuAngleTurns, HugeAndNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // A turn below the resolution: the value next to the bound that satisfies the condition.
    double x = -1e300;
    zuiTurnsUp(x, 1e300);
    EXPECT_EQ(x, 1e300);
    x = -1e300;
    zuiTurnsUp(x, 1e300, true);
    EXPECT_GT(x, 1e300);
    x = 1e20;
    zuiTurnsDown(x, kPi);
    EXPECT_EQ(x, kPi);
    x = std::numeric_limits<double>::max();
    zuiTurnsDown(x, -std::numeric_limits<double>::max());
    EXPECT_EQ(x, -std::numeric_limits<double>::max());
    // Many turns, still resolved: within one turn of the bound.
    x = -1e12;
    zuiTurnsUp(x, 0);
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, kTwoPi);
    // Not finite: left alone.
    for (double v : {inf, -inf, nan}) {
        double y = v;
        zuiTurnsUp(y, 0);
        EXPECT_TRUE(std::isnan(v) ? std::isnan(y) : y == v);
        y = v;
        zuiTurnsDown(y, 0);
        EXPECT_TRUE(std::isnan(v) ? std::isnan(y) : y == v);
        y = 1;
        zuiTurnsUp(y, v);
        EXPECT_EQ(y, 1.0);
        zuiTurnsDown(y, v == inf ? -inf : v);
        EXPECT_EQ(y, 1.0);
    }
    // The wrap of the arc queries: within the range, or left in the gap below it.
    double a = 0.5 + 3 * kTwoPi;
    EXPECT_EQ(zuiWrapAngleToRange(0, 0, 1, a), 1);
    EXPECT_NEAR(a, 0.5, 1e-13);
    a = 2.0;
    EXPECT_EQ(zuiWrapAngleToRange(0, 0, 1, a), 0);
    EXPECT_NEAR(a, 2.0 - kTwoPi, 1e-15);
    a = 1.05;
    EXPECT_EQ(zuiWrapAngleToRange(0, 0.1, 1, a), 1);
    EXPECT_EQ(a, 1.05);
}

// A circle's length in closed form: forwards from `from` to `to` within one turn, a whole turn
// when the points coincide more than half a turn apart.
TEST(ZuEllipArc, CircularLengthIsClosedForm) {
    const ZuImpEllipArc3d circle(ZuPoint3d(1, -1, 2), ZuVector3d(0, 0, 1), 2.0);
    const double pi = kZuPi;
    struct Case {
        double from, to, length;
    } cases[] = {
        {0.0, 2 * pi, 4 * pi},
        {3.0, 1.0, (2 * pi - 3 + 1) * 2},
        {0.0, 4 * pi, 4 * pi},
        {1.0, 1.0, 0.0},
        {0.5, 2.0, 3.0},
        {-1.0, 0.5, 3.0},
        {2 * pi + 0.5, 2.0 + 4 * pi, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(circle.length(c.from, c.to, 1e-10), c.length, 1e-12) << c.from << " " << c.to;
    EXPECT_EQ(circle.length(std::numeric_limits<double>::quiet_NaN(), 1.0, 1e-10), 0.0);
}

// An elliptical arc integrates its speed as the abstract curve does, with the same integrand
// values: the two lengths agree to the last bit, and the perimeter is right to the tolerance.
TEST(ZuEllipArc, EllipticalLengthIsTheGenericQuadrature) {
    const ZuImpEllipArc3d arcs[] = {
        ZuImpEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(2, 1, -2) / 3.0, ZuVector3d(1, 2, 2) / 3.0,
                        3.0, 1.25, 0.0, 2 * kZuPi),
        ZuImpEllipArc3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 5.0, 0.5, 0.4,
                        5.5),
    };
    for (const ZuImpEllipArc3d& arc : arcs) {
        for (double from : {-1.0, 0.0, 0.7, 3.0})
            for (double to : {0.2, 2.0, 6.0, 200.0}) {
                for (double tol : {1e-6, 1e-10}) {
                    const double own = arc.length(from, to, tol);
                    const double generic = arc.ZuImpCurve3d::length(from, to, tol);
                    EXPECT_EQ(own, generic) << from << " " << to << " " << tol;
                }
            }
    }
    // The perimeter of the ellipse with semi-axes 3 and 1.25 by the trapezoid rule, which
    // converges geometrically for a smooth periodic integrand: 4000 nodes give it to rounding.
    double perimeter = 0.0;
    for (int i = 0; i < 4000; ++i) {
        const double t = 2 * kZuPi * i / 4000;
        perimeter += std::hypot(3.0 * std::sin(t), 1.25 * std::cos(t));
    }
    perimeter *= 2 * kZuPi / 4000;
    EXPECT_NEAR(arcs[0].length(0.0, 2 * kZuPi, 1e-12), perimeter, 1e-9);
}
