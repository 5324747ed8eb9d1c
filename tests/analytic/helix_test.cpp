#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpHelix.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "analytic/ZuHelixEvalData.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::HeardEvent;
using zutest::TestObject;

// The private steps of the helix, as its own operations reach them.
struct ZuHelixTestAccess {
    static void evaluate(const ZuImpHelix& h, int order, ZuPointOnCurve3dData& d) {
        h.evaluate(order, d, 0);
    }
    static bool untrimmed(const ZuImpHelix& h) { return h.isUnTrimmed(); }
    static double storedTurns(const ZuImpHelix& h) { return h.mTurns; }
    static double storedHeight(const ZuImpHelix& h) { return h.mHeight; }
    static double storedStart(const ZuImpHelix& h) { return h.mStartRadius; }
    static double storedEnd(const ZuImpHelix& h) { return h.mEndRadius; }
    static ZuVector3d column(const ZuImpHelix& h, int c) { return h.column(c); }
};

using Access = ZuHelixTestAccess;

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}

ZuPoint3d xform(const ZuMatrix3d& m, const ZuPoint3d& p) {
    return ZuPoint3d().setToProduct(m, p);
}
ZuVector3d xform(const ZuMatrix3d& m, const ZuVector3d& v) {
    return ZuVector3d().setToProduct(m, v);
}

ZuMatrix3d rows(const double (&r)[3][4]) {
    ZuMatrix3d m;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 4; ++j)
            m(i, j) = r[i][j];
    return m;
}

// A helix described by its numbers, with the point and derivatives straight from the formula.
struct Shape {
    ZuPoint3d o;
    ZuVector3d x, y, z;
    double r0, r1, h, turns;
    double theta() const { return kTwoPi * turns; }
    double radius(double t) const { return r0 + (r1 - r0) * t / theta(); }
    ZuPoint3d at(double t) const {
        return o + radius(t) * (std::cos(t) * x + std::sin(t) * y) + (t * h / theta()) * z;
    }
};

// A tilted tapered helix: axis (1, 2, 2) / 3 through (1, -2, 0.5), counter-clockwise or not.
ZuImpHelix tapered(bool ccw = true, double turns = 2.5) {
    return ZuImpHelix(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2), ZuVector3d(2, 1, -2), 1.5, 0.5,
                      4.0, turns, ccw);
}

Shape shapeOf(const ZuImpHelix& h) {
    const ZuVector3d x = h.startVec(), z = h.axisVec();
    ZuVector3d y = z.crossProduct(x);
    if (!h.isCounterClockwise())
        y.negate();
    return {h.axisPoint(),
            x,
            y,
            z,
            Access::storedStart(h),
            Access::storedEnd(h),
            Access::storedHeight(h),
            Access::storedTurns(h)};
}

// The distance from p to the helix over [lo, hi] by dense sampling and a local refinement.
double bruteDistance(const ZuImpHelix& h, const ZuPoint3d& p, double lo, double hi) {
    const int n = static_cast<int>((hi - lo) / kTwoPi * 400) + 400;
    double bestT = lo, best = dist(h.evalPoint(lo), p);
    for (int i = 1; i <= n; ++i) {
        const double t = lo + (hi - lo) * i / n;
        const double d = dist(h.evalPoint(t), p);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    double a = std::fmax(lo, bestT - (hi - lo) / n), b = std::fmin(hi, bestT + (hi - lo) / n);
    for (int i = 0; i < 200; ++i) {
        const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        if (dist(h.evalPoint(m1), p) < dist(h.evalPoint(m2), p))
            b = m2;
        else
            a = m1;
    }
    return std::fmin(best, dist(h.evalPoint((a + b) / 2), p));
}

// The arc length by composite five-point Gauss-Legendre quadrature of the speed.
double quadratureLength(const ZuImpHelix& h, double from, double to, int pieces) {
    static const double nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                    -0.9061798459386640, 0.9061798459386640};
    static const double weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                      0.2369268850561891, 0.2369268850561891};
    double sum = 0;
    const double step = (to - from) / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double mid = from + (i + 0.5) * step;
        for (int k = 0; k < 5; ++k) {
            WyArray<ZuVector3d> d;
            h.evalPoint(mid + 0.5 * step * nodes[k], 1, d);
            sum += weights[k] * 0.5 * step * d[0].length();
        }
    }
    return sum;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The implementation

TEST(ZuHelix, DefaultHelix) {
    const ZuImpHelix h;
    EXPECT_LT(dist(h.evalPoint(0), ZuPoint3d(1, 0, 0)), 1e-15);
    EXPECT_LT(dist(h.evalPoint(kPi / 2), ZuPoint3d(0, 1, 0.25)), 1e-15);
    EXPECT_LT(dist(h.evalPoint(kTwoPi), ZuPoint3d(1, 0, 1)), 1e-15);
    EXPECT_TRUE(h.isCounterClockwise());
    EXPECT_EQ(h.turnHeight(), 1.0);
    EXPECT_EQ(h.turns(), 1.0);
    EXPECT_EQ(h.height(), 1.0);
    EXPECT_EQ(h.startRadius(), 1.0);
    EXPECT_EQ(h.endRadius(), 1.0);
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
    EXPECT_TRUE(h.startVec().isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_EQ(h.type(0), Zu::kHelix);
    EXPECT_EQ(h.type(1), Zu::kHelix);
    for (Zu::EntityId id : {Zu::kHelix, Zu::kCurve3d, Zu::kEntity3d, Zu::kImpObject}) {
        EXPECT_TRUE(h.isKindOf(id, 0));
        EXPECT_TRUE(h.isKindOf(id, 1));
    }
    EXPECT_FALSE(h.isKindOf(Zu::kCurve2d, 1));
    EXPECT_FALSE(h.isKindOf(Zu::kEllipArc3d, 0));
    double period = 7;
    EXPECT_EQ(h.isPeriodic(period, 1), 0);
    ZuImpInterval iv;
    h.getInterval(iv, 0, 0);
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_EQ(iv.upperBound(), kTwoPi);
    EXPECT_TRUE(iv.isBounded());

    ZuImpHelix cw;
    cw.setIsCounterClockwise(false);
    EXPECT_FALSE(cw.isCounterClockwise());
    EXPECT_LT(dist(cw.evalPoint(kPi / 2), ZuPoint3d(0, -1, 0.25)), 1e-15);
    EXPECT_LT(dist(cw.evalPoint(0), ZuPoint3d(1, 0, 0)), 1e-15);
}

TEST(ZuHelix, BuildingTheFrame) {
    struct Row {
        ZuVector3d axis, start;
        bool ccw;
    };
    const Row rows[] = {
        {{0, 0, 3}, {2, 0, 5}, true},     {{1, 2, 2}, {2, 1, -2}, false},
        {{0, 0, 0}, {0, 4, 1}, true},     {{0, 2, 0}, {0, 7, 0}, true},
        {{1, 1, 1}, {-3, -3, -3}, false},
    };
    for (const Row& r : rows) {
        const ZuImpHelix h(ZuPoint3d(1, 2, 3), r.axis, r.start, -2, 3, -4, -1.5, r.ccw);
        const ZuVector3d x = h.startVec(), z = h.axisVec();
        EXPECT_NEAR(x.length(), 1.0, 1e-15);
        EXPECT_NEAR(z.length(), 1.0, 1e-15);
        EXPECT_NEAR(x.dotProduct(z), 0.0, 1e-15);
        EXPECT_EQ(h.isCounterClockwise(), r.ccw);
        // Magnitudes of the numbers.
        EXPECT_EQ(h.startRadius(), 2.0);
        EXPECT_EQ(h.endRadius(), 3.0);
        EXPECT_EQ(h.height(), 4.0);
        EXPECT_EQ(h.turns(), 1.5);
        if (r.axis.length() == 0)
            EXPECT_TRUE(z.isEqualTo(ZuVector3d(0, 0, 1), ZuTol()));
        else
            EXPECT_LT(z.crossProduct(r.axis).length(), 1e-14);
        EXPECT_LT(dist(h.evalPoint(0), ZuPoint3d(1, 2, 3) + 2.0 * x), 1e-14);
    }
    // set is the constructor through the assignment, with its event.
    TestObject::clearLogs();
    ZuImpHelix h;
    TestObject spy(3);
    ASSERT_EQ(spy.createLink(h, kLinkOffsetBase), 1);
    h.set(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1, 2, 3, 4, true);
    EXPECT_EQ(h.turns(), 4.0);
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(1, 0, 0), ZuTol()));
    EXPECT_EQ(TestObject::heard(), (std::vector<HeardEvent>{{3, 'm', 0}}));
    spy.removeAllLinks();
}

TEST(ZuHelix, AHelixWithoutTurnsIsAPoint) {
    const ZuImpHelix h(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 2, 5, 3, 0,
                       true);
    for (double t : {-3.0, 0.0, 1.0, 10.0})
        EXPECT_LT(dist(h.evalPoint(t), ZuPoint3d(3, 1, 1)), 1e-15);
    WyArray<ZuVector3d> d;
    h.evalPoint(1.0, 3, d);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(d[k].length(), 0.0);
    ZuImpPointOnCurve3d pc(h, 0.7);
    EXPECT_LT(dist(pc.point(), ZuPoint3d(3, 1, 1)), 1e-15);
    EXPECT_EQ(pc.deriv(2).length(), 0.0);
    EXPECT_EQ(h.turnHeight(), 0.0);
    ZuImpEntity3d* e = nullptr;
    ASSERT_EQ(h.isDegenerate(e, ZuTol()), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type(1), Zu::kPosition3d);
    EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(e)->point(), ZuPoint3d(3, 1, 1)), 1e-15);
    delete e;
    EXPECT_EQ(h.turns(), 0.0);
    EXPECT_EQ(h.height(), 0.0);
    WyArray<ZuPoint3d> pts;
    h.getSamplePoints(5, pts);
    ASSERT_EQ(pts.length(), 1);
    EXPECT_LT(dist(pts[0], ZuPoint3d(3, 1, 1)), 1e-15);
    EXPECT_EQ(h.length(0, 5, 0), 0.0);
}

TEST(ZuHelix, EvaluationAgainstTheFormulaAndDifferences) {
    for (bool ccw : {true, false}) {
        const ZuImpHelix h = tapered(ccw);
        const Shape s = shapeOf(h);
        for (double t = -2.0; t < 18.0; t += 0.37) {
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = h.evalPoint(t, 3, d);
            ASSERT_EQ(d.length(), 3);
            EXPECT_LT(dist(p, s.at(t)), 1e-13);
            const double e = 1e-4;
            // Central differences of the formula, to the fourth order.
            auto diff1 = [&](double u) {
                return (s.at(u - 2 * e) - s.at(u + 2 * e) + 8.0 * (s.at(u + e) - s.at(u - e))) /
                       (12 * e);
            };
            const ZuVector3d d1 = diff1(t);
            const ZuVector3d d2 = (diff1(t + e) - diff1(t - e)) / (2 * e);
            const double h3 = 1e-3;
            const ZuVector3d d3 =
                (s.at(t + 2 * h3) - s.at(t - 2 * h3) + 2.0 * (s.at(t - h3) - s.at(t + h3))) /
                (2 * h3 * h3 * h3);
            EXPECT_LT(dist(d[0], d1), 1e-9);
            EXPECT_LT(dist(d[1], d2), 1e-7);
            EXPECT_LT(dist(d[2], d3), 1e-5);
        }
    }
    // Entries beyond the third are left as they were.
    const ZuImpHelix h;
    WyArray<ZuVector3d> d(5);
    d.setLogicalLength(5);
    d[3] = ZuVector3d(7, 7, 7);
    h.evalPoint(1.0, 5, d);
    EXPECT_EQ(d.length(), 5);
    EXPECT_EQ(d[3].x, 7.0);
    h.evalPoint(1.0, -2, d);
    EXPECT_EQ(d.length(), 0);
}

TEST(ZuHelix, PointOnCurveHonoursThePendingMatrix) {
    const double shear[3][4] = {{1, 0.7, 0, 1}, {0, 1, 0, -2}, {0.3, 0, 2, 0.5}};
    const ZuMatrix3d matrices[] = {
        ZuMatrix3d::kIdentity,
        ZuMatrix3d::rotation(0.8, ZuVector3d(1, 2, 3), ZuPoint3d(4, 0, -1)),
        ZuMatrix3d::scaling(-2.5, ZuPoint3d(1, 1, 1)),
        rows(shear),
    };
    for (bool ccw : {true, false}) {
        const ZuImpHelix h = tapered(ccw);
        for (const ZuMatrix3d& m : matrices) {
            ZuImpPointOnCurve3d pc(h);
            pc.transformBy(m);
            for (double t = -1; t <= 16; t += 0.41) {
                pc.setParameter(t);
                WyArray<ZuVector3d> d;
                const ZuPoint3d p = h.evalPoint(t, 3, d);
                EXPECT_LT(dist(pc.point(), xform(m, p)), 1e-12);
                for (int k = 1; k <= 3; ++k)
                    EXPECT_LT(dist(pc.deriv(k), xform(m, d[k - 1])), 1e-12) << k;
            }
        }
    }
}

TEST(ZuHelix, DerivativesAfterAStoredPointBelongToItsParameter) {
    const ZuImpHelix h = tapered();
    ZuPointOnCurve3dData data;
    data.parameter = 0.2;
    Access::evaluate(h, 1, data);
    data.computedMask = 0;
    data.evaluatorData->flags = 0;
    data.parameter = 2.7;
    data.setPoint(h.evalPoint(2.7));
    Access::evaluate(h, 3, data);
    WyArray<ZuVector3d> d;
    h.evalPoint(2.7, 3, d);
    for (int k = 1; k <= 3; ++k)
        EXPECT_LT(dist(data.deriv(k), d[k - 1]), 1e-13) << k;
    delete data.evaluatorData;

    ZuPointOnCurve3dData fresh;
    fresh.parameter = 3.5;
    fresh.setPoint(h.evalPoint(3.5));
    Access::evaluate(h, 2, fresh);
    h.evalPoint(3.5, 3, d);
    EXPECT_LT(dist(fresh.deriv(1), d[0]), 1e-13);
    EXPECT_LT(dist(fresh.deriv(2), d[1]), 1e-13);
    delete fresh.evaluatorData;
}

TEST(ZuHelix, EvaluationWithoutRoomForTheCache) {
    const ZuImpHelix h = tapered();
    const ZuMatrix3d m = ZuMatrix3d::scaling(2, ZuPoint3d(1, 0, 0));
    ZuPointOnCurve3dData data;
    data.parameter = 1.1;
    data.pendingMatrix = const_cast<ZuMatrix3d*>(&m);
    {
        CountingHooks hooks;
        hooks.failFrom(1);
        Access::evaluate(h, 3, data);
        EXPECT_GE(hooks.failures(), 1);
    }
    EXPECT_EQ(data.evaluatorData, nullptr);
    WyArray<ZuVector3d> d;
    const ZuPoint3d p = h.evalPoint(1.1, 3, d);
    EXPECT_LT(dist(data.point(), xform(m, p)), 1e-13);
    EXPECT_LT(dist(data.deriv(3), xform(m, d[2])), 1e-13);
}

TEST(ZuHelix, ReversalRunsTheSamePointsBackwards) {
    ZuImpHelix h;
    h.reverseParam();
    EXPECT_EQ(Access::storedStart(h), 1.0);
    EXPECT_LT(dist(h.evalPoint(0), ZuPoint3d(1, 0, 1)), 1e-15);
    EXPECT_TRUE(h.axisVec().isEqualTo(ZuVector3d(0, 0, -1), ZuTol()));
    EXPECT_TRUE(h.isCounterClockwise());
    ZuImpInterval iv;
    h.getInterval(iv, 0, 0);
    EXPECT_NEAR(iv.lowerBound(), 0.0, 1e-15);
    EXPECT_NEAR(iv.upperBound(), kTwoPi, 1e-15);

    for (bool ccw : {true, false}) {
        const ZuImpHelix old = tapered(ccw);
        ZuImpHelix r(old);
        r.setInterval(ZuImpInterval(0.4, 12.0), 0);
        r.reverseParam();
        EXPECT_EQ(Access::storedStart(r), 0.5);
        EXPECT_EQ(Access::storedEnd(r), 1.5);
        EXPECT_EQ(r.isCounterClockwise(), ccw);
        const double th = kTwoPi * 2.5;
        r.getInterval(iv, 0, 0);
        EXPECT_NEAR(iv.lowerBound(), th - 12.0, 1e-14);
        EXPECT_NEAR(iv.upperBound(), th - 0.4, 1e-14);
        for (int i = 0; i <= 20; ++i) {
            const double s = -1.0 + i * 0.9;
            EXPECT_LT(dist(r.evalPoint(s), old.evalPoint(th - s)), 1e-13);
        }
    }
}

TEST(ZuHelix, TransformationsMapEveryPoint) {
    const double shear[3][4] = {{1, 0.7, 0, 1}, {0, 1, 0, -2}, {0.3, 0, 2, 0.5}};
    const double mirrorZ[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}};
    const double collapseX[3][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const ZuMatrix3d matrices[] = {
        ZuMatrix3d::scaling(2, ZuPoint3d()),
        ZuMatrix3d::rotation(1.1, ZuVector3d(1, -1, 2), ZuPoint3d(3, 0, 1)), rows(mirrorZ),
        rows(shear), rows(collapseX)};
    for (const ZuMatrix3d& m : matrices) {
        const ZuImpHelix src;
        ZuImpHelix h(src);
        h.transformBy(m);
        for (double t = -1; t < 8; t += 0.3)
            EXPECT_LT(dist(h.evalPoint(t), xform(m, src.evalPoint(t))), 1e-13);
        EXPECT_EQ(Access::storedTurns(h), 1.0);
    }
    ZuImpHelix h;
    h.transformBy(ZuMatrix3d::scaling(2, ZuPoint3d()));
    EXPECT_EQ(Access::storedStart(h), 2.0);
    EXPECT_EQ(Access::storedEnd(h), 2.0);
    EXPECT_EQ(Access::storedHeight(h), 2.0);
    ZuImpHelix m;
    m.transformBy(rows(mirrorZ));
    EXPECT_FALSE(m.isCounterClockwise());
}

TEST(ZuHelix, TrimmedHelixMeasuresItsVisiblePart) {
    ZuImpHelix h;
    h.setInterval(ZuImpInterval(0, kPi), 1);
    EXPECT_FALSE(Access::untrimmed(h));
    EXPECT_NEAR(h.turns(), 0.5, 1e-15);
    EXPECT_NEAR(h.height(), 0.5, 1e-15);
    EXPECT_NEAR(h.startRadius(), 1.0, 1e-15);
    EXPECT_NEAR(h.endRadius(), 1.0, 1e-15);
    h.setHeight(1);
    EXPECT_NEAR(Access::storedHeight(h), 2.0, 1e-15);
    EXPECT_NEAR(h.height(), 1.0, 1e-15);
    EXPECT_NEAR(h.turnHeight(), 2.0, 1e-15);

    // A second turn counts as trimmed: the getters measure it.
    ZuImpHelix second(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 3, 2, 1, true);
    second.setInterval(ZuImpInterval(kTwoPi, 2 * kTwoPi), 1);
    EXPECT_FALSE(Access::untrimmed(second));
    EXPECT_NEAR(second.startRadius(), 3.0, 1e-14);
    EXPECT_NEAR(second.endRadius(), 5.0, 1e-14);
    EXPECT_NEAR(second.height(), 2.0, 1e-14);
    EXPECT_NEAR(second.turns(), 1.0, 1e-15);
}

TEST(ZuHelix, TrimmedSettersGiveTheVisiblePartTheirValues) {
    ZuImpHelix h = tapered();
    h.setInterval(ZuImpInterval(1.3, 11.0), 1);
    const ZuPoint3d start = h.evalPoint(1.3);
    const double end = h.endRadius();
    h.setStartRadius(-0.75);
    EXPECT_NEAR(h.startRadius(), 0.75, 1e-13);
    EXPECT_NEAR(h.endRadius(), end, 1e-13);
    const double before = h.startRadius();
    h.setEndRadius(2.25);
    EXPECT_NEAR(h.endRadius(), 2.25, 1e-13);
    EXPECT_NEAR(h.startRadius(), before, 1e-13);
    h.setHeight(3.0);
    EXPECT_NEAR(h.height(), 3.0, 1e-13);
    EXPECT_LT(dist(h.evalPoint(1.3) - start, ZuVector3d()), 10.0); // still a curve near there

    ZuImpHelix t;
    t.setTurns(3);
    EXPECT_EQ(Access::storedTurns(t), 3.0);
    t.setInterval(ZuImpInterval(0, kPi), 1);
    EXPECT_NEAR(t.turns(), 0.5, 1e-15);
    t.setTurns(1);
    EXPECT_NEAR(Access::storedTurns(t), 6.0, 1e-14);
    EXPECT_NEAR(t.turns(), 0.5, 1e-15);

    // An interval of no length: the numbers are stored as given, never infinite.
    ZuImpHelix z;
    z.setInterval(ZuImpInterval(2.0, 2.0), 1);
    z.setStartRadius(4);
    z.setEndRadius(5);
    z.setHeight(6);
    z.setTurns(7);
    EXPECT_EQ(Access::storedStart(z), 4.0);
    EXPECT_EQ(Access::storedEnd(z), 5.0);
    EXPECT_EQ(Access::storedHeight(z), 6.0);
    EXPECT_EQ(Access::storedTurns(z), 7.0);
}

TEST(ZuHelix, NormalizeRebasesTheVisiblePart) {
    ZuImpHelix h;
    h.setInterval(ZuImpInterval(kPi, kTwoPi), 1);
    const ZuImpHelix old(h);
    h.normalize();
    EXPECT_LT(dist(h.axisPoint(), ZuPoint3d(0, 0, 0.5)), 1e-15);
    EXPECT_LT(dist(h.startVec(), ZuVector3d(-1, 0, 0)), 1e-15);
    EXPECT_NEAR(Access::storedStart(h), 1.0, 1e-15);
    EXPECT_NEAR(Access::storedEnd(h), 1.0, 1e-15);
    EXPECT_NEAR(Access::storedTurns(h), 0.5, 1e-15);
    EXPECT_NEAR(Access::storedHeight(h), 0.5, 1e-15);
    ZuImpInterval iv;
    h.getInterval(iv, 0, 0);
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_NEAR(iv.upperBound(), kPi, 1e-15);
    EXPECT_LT(dist(h.evalPoint(kPi / 2), ZuPoint3d(0, -1, 0.75)), 1e-15);
    EXPECT_TRUE(Access::untrimmed(h));

    for (bool ccw : {true, false}) {
        ZuImpHelix t = tapered(ccw);
        t.setInterval(ZuImpInterval(0.3, 9.1), 1);
        const ZuImpHelix before(t);
        t.normalize();
        for (double u = 0.3; u <= 9.1; u += 0.4)
            EXPECT_LT(dist(t.evalPoint(u - 0.3), before.evalPoint(u)), 1e-13);
        EXPECT_EQ(t.isCounterClockwise(), ccw);
    }
    // An untrimmed helix stays as it is.
    ZuImpHelix u = tapered();
    const ZuImpHelix keep(u);
    u.normalize();
    EXPECT_TRUE(u.isEqualTo(keep, ZuTol()));
    (void)old;
}

// The setters tell the helix's dependants, so that what is cached for the curve follows.
TEST(ZuHelix, SettersNotify) {
    TestObject::clearLogs();
    ZuImpHelix h;
    TestObject spy(8);
    ASSERT_EQ(spy.createLink(h, kLinkOffsetBase), 1);
    h.setAxisPoint(ZuPoint3d(1, 0, 0));    // m
    h.setAxisVec(ZuVector3d(0, 0, 2));     // m
    h.setStartVec(ZuVector3d(1, 0, 0));    // m
    h.setStartRadius(2);                   // m
    h.setEndRadius(3);                     // m
    h.setHeight(4);                        // m
    h.setTurns(2);                         // m
    h.setIsCounterClockwise(false);        // m
    h.setIsCounterClockwise(false);        // none: no change
    h.setInterval(ZuImpInterval(0, 1), 1); // i
    h.normalize();                         // m
    h.reverseParam();                      // m
    h.transformBy(ZuMatrix3d::kIdentity);  // t
    h.setInterval();                       // i
    double v = h.length(0, 1, 0);
    (void)v;
    const std::vector<HeardEvent> want = {
        {8, 'm', 0}, {8, 'm', 0}, {8, 'm', 0}, {8, 'm', 0}, {8, 'm', 0}, {8, 'm', 0}, {8, 'm', 0},
        {8, 'm', 0}, {8, 'i', 0}, {8, 'm', 0}, {8, 'm', 0}, {8, 't', 0}, {8, 'i', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    spy.removeAllLinks();

    // The kernel's cached samples follow a new radius.
    ZuImpHelix c;
    WyArray<ZuPoint3d> pts;
    WyArray<double> params;
    c.getSamplePoints(0.0, kTwoPi, 0.01, pts, params, nullptr, nullptr, false);
    ASSERT_GT(pts.length(), 2);
    c.setStartRadius(2);
    c.setEndRadius(2);
    c.getSamplePoints(0.0, kTwoPi, 0.01, pts, params, nullptr, nullptr, false);
    ASSERT_GT(pts.length(), 2);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 2.0, 1e-12);
}

TEST(ZuHelix, CopiesAndTheirFailure) {
    const ZuImpHelix h = tapered(false);
    ZuImpObject* c = h.copy();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(h.isEqualTo(*static_cast<ZuImpHelix*>(c), ZuTol()));
    delete c;
    CountingHooks hooks;
    hooks.failAt(1);
    EXPECT_EQ(h.copy(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST(ZuHelix, LengthsInClosedForm) {
    const ZuImpHelix h;
    EXPECT_NEAR(h.length(0, kTwoPi, 0), std::sqrt(1 + 4 * kPi * kPi), 1e-14);
    EXPECT_NEAR(h.length(kTwoPi, 0, 0), -std::sqrt(1 + 4 * kPi * kPi), 1e-14);

    // The flat Archimedean spiral r = 1 + t / 2 pi over a turn.
    const ZuImpHelix spiral(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2, 0, 1,
                            true);
    const double w = 1 / kTwoPi;
    auto F = [w](double u) {
        return 0.5 *
               (u * std::sqrt(u * u + w * w) + w * w * std::log(u + std::sqrt(u * u + w * w)));
    };
    EXPECT_NEAR(spiral.length(0, kTwoPi, 0), (F(2) - F(1)) / w, 1e-13);
    EXPECT_NEAR(spiral.length(0, kTwoPi, 0), 9.479749, 1e-6);

    // Radii and heights of every sort against the quadrature of the speed.
    struct Row {
        double r0, r1, height, turns, from, to;
    };
    const Row rows[] = {
        {1, 2, 3, 2, 0, 4 * kPi}, {3, 0.5, 0, 1.5, 1, 8},      {0, 4, 10, 3, 0, 6 * kPi},
        {2, 1, 1, 1, -3, 9},      {1, 1 + 1e-6, 2, 5, 0, 31},  {1, 1e-3, 0.5, 0.75, 0.1, 4},
        {5, 0, 0, 1, 0, kTwoPi},  {1, 3, 1, 1, 2 * kTwoPi, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.r0 << " " << r.r1);
        const ZuImpHelix t(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 0), ZuVector3d(0, 0, 1), r.r0, r.r1,
                           r.height, r.turns, true);
        const double q = quadratureLength(t, r.from, r.to, 4000);
        EXPECT_NEAR(t.length(r.from, r.to, 0), q, 1e-12 * std::fabs(q));
    }

    // A helix on its axis is a segment: its length is its height.
    const ZuImpHelix axis(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 0, 0, 3, 2, true);
    EXPECT_NEAR(axis.length(0, 4 * kPi, 0), 3.0, 1e-15);
}

// Nearly equal radii, just apart enough to leave the constant-radius form: the closed form keeps
// its digits.
TEST(ZuHelix, LengthWithNearlyEqualRadii) {
    for (double gap : {2e-10, 1e-9, 3e-8, 1e-6}) {
        for (double height : {0.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << gap << " " << height);
            const ZuImpHelix h(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 1 + gap,
                               height, 1, true);
            const double q = quadratureLength(h, 0, kTwoPi, 200);
            EXPECT_NEAR(h.length(0, kTwoPi, 0), q, 1e-14 * q);
            // The midpoint radius gives the length to second order in the gap.
            const double rm = 1 + gap / 2, a = height / kTwoPi;
            EXPECT_NEAR(h.length(0, kTwoPi, 0), kTwoPi * std::sqrt(rm * rm + a * a), 1e-13);
            EXPECT_NEAR(h.length(1.0, 1.5, 0), quadratureLength(h, 1.0, 1.5, 20), 1e-15);
        }
    }
}

TEST(ZuHelix, DegeneracyPlanarityStraightness) {
    // On its axis: a segment from the end to the end, the axis line, the height as length.
    const ZuImpHelix axis(ZuPoint3d(1, 1, 0), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 0, 0, 3, 2,
                          true);
    ZuImpEntity3d* e = nullptr;
    ASSERT_EQ(axis.isDegenerate(e, ZuTol()), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type(1), Zu::kLineSeg3d);
    auto* seg = static_cast<ZuImpLinearEnt3d*>(e);
    EXPECT_LT(dist(seg->startPoint(), ZuPoint3d(1, 1, 0)), 1e-15);
    EXPECT_LT(dist(seg->endPoint(), ZuPoint3d(1, 1, 3)), 1e-15);
    delete e;
    Zu::EntityId kind = Zu::kEntity3d;
    EXPECT_EQ(axis.isDegenerate(kind, ZuTol()), 1);
    EXPECT_EQ(kind, Zu::kLineSeg3d);
    ZuImpLinearEnt3d line(ZuPoint3d(9, 9, 9), ZuVector3d(1, 0, 0), 1, 1);
    ASSERT_EQ(axis.isLinear(line, ZuTol()), 1);
    EXPECT_EQ(line.entityType(), Zu::kLine3d);
    EXPECT_TRUE(line.isOn(ZuPoint3d(1, 1, -50), ZuTol()));
    ZuImpInterval iv;
    line.getInterval(iv, 0, 0);
    EXPECT_TRUE(iv.isUnBounded());

    // A helix of its own is neither; an untouched kind is left as it was.
    const ZuImpHelix h = tapered();
    kind = Zu::kCircArc3d;
    EXPECT_EQ(h.isDegenerate(kind, ZuTol()), 0);
    EXPECT_EQ(kind, Zu::kCircArc3d);
    EXPECT_EQ(h.isLinear(line, ZuTol()), 0);
    e = reinterpret_cast<ZuImpEntity3d*>(&line);
    EXPECT_EQ(h.isDegenerate(e, ZuTol()), 0);
    EXPECT_EQ(e, nullptr);

    // A flat helix is planar, in the plane through O normal to its axis.
    const ZuImpHelix flat(ZuPoint3d(0, 0, 2), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2, 0, 1,
                          true);
    ZuImpPlanarEnt plane;
    ASSERT_EQ(flat.isPlanar(plane, ZuTol()), 1);
    EXPECT_LT(plane.normal().crossProduct(ZuVector3d(0, 0, 1)).length(), 1e-15);
    EXPECT_TRUE(plane.isOn(ZuPoint3d(5, -3, 2), ZuTol()));
    EXPECT_EQ(h.isPlanar(plane, ZuTol()), 0);

    // A short helix whose ends meet is a point; over a whole turn beyond its stored turns it is
    // a circle, not a point.
    ZuImpHelix shortOne(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1e-12, 1e-12, 0, 0.4,
                        true);
    kind = Zu::kEntity3d;
    EXPECT_EQ(shortOne.isDegenerate(kind, ZuTol()), 1);
    EXPECT_EQ(kind, Zu::kPosition3d);
    ZuImpHelix circle(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 1, 0, 0.4, true);
    circle.setInterval(ZuImpInterval(0, kTwoPi), 1);
    EXPECT_EQ(circle.isDegenerate(kind, ZuTol()), 0);
    EXPECT_NEAR(circle.length(0, kTwoPi, 0), kTwoPi, 1e-14);
}

TEST(ZuHelix, EqualityAndOverlap) {
    const ZuImpHelix h = tapered();
    ZuImpHelix same(h);
    EXPECT_TRUE(h.isEqualTo(same, ZuTol()));
    same.setEndRadius(0.6);
    EXPECT_FALSE(h.isEqualTo(same, ZuTol()));
    ZuImpHelix cw = tapered(false);
    EXPECT_FALSE(h.isEqualTo(cw, ZuTol()));
    const ZuImpLinearEnt3d line;
    EXPECT_FALSE(h.isEqualTo(line, ZuTol()));
    // Two helices on their axes compare their segments.
    const ZuImpHelix a1(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 0, 0, 3, 2, true);
    const ZuImpHelix a2(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(0, 1, 0), 0, 0, 3, 5, false);
    EXPECT_TRUE(a1.isEqualTo(a2, ZuTol()));
    EXPECT_FALSE(a1.isEqualTo(h, ZuTol()));

    int sameDirection = -1;
    EXPECT_EQ(h.unboundedOverlap(same, sameDirection, ZuTol()), 0);
    EXPECT_EQ(sameDirection, -1);
    ZuImpHelix trimmed(h);
    trimmed.setInterval(ZuImpInterval(1, 2), 1);
    EXPECT_EQ(h.unboundedOverlap(trimmed, sameDirection, ZuTol()), 1);
    EXPECT_EQ(sameDirection, 1);
    const ZuImpHelix d;
    ZuImpHelix reversed(d);
    reversed.reverseParam();
    EXPECT_EQ(d.unboundedOverlap(reversed, sameDirection, ZuTol()), 1);
    EXPECT_EQ(sameDirection, 0);
    EXPECT_EQ(d.unboundedOverlap(line, sameDirection, ZuTol()), 0);
    // Through the curve's own slots: no self-intersection, and an emptied result.
    const ZuImpCurve3d& curve = h;
    EXPECT_EQ(curve.isSelfIntersecting(ZuTol()), 0);
    ZuCurveIntData result;
    result.addIntPoint(ZuPoint3d(1, 2, 3), 0.5, 1.5, Zu::kXLeftToRight, Zu::kXLeftToRight, 1e-10);
    EXPECT_EQ(curve.intersectSelf(result, ZuVector3d(0, 0, 1), 0.0, ZuTol()), 0);
    EXPECT_EQ(result.numIntPoints(), 0);
    EXPECT_EQ(curve.unboundedOverlap(trimmed, sameDirection, ZuTol()), 1);
}

TEST(ZuHelix, ClosestPointsAgainstBruteForce) {
    ZuImpPointOnCurve3d pc;
    const ZuImpHelix d;
    d.getClosestPointTo(ZuPoint3d(2, 0, 1), pc, ZuTol());
    EXPECT_EQ(pc.curve(), &d);
    EXPECT_NEAR(pc.parameter(), kTwoPi, 1e-9);

    struct Row {
        double turns, height;
        ZuPoint3d p;
    };
    const std::vector<Row> rows = {
        {1, 4, {1, -2, 0.5}},    {1, 4, {5, 5, 5}},     {3, 4, {1.3, -1.4, 2.2}},
        {3, 4, {-4, 1, 0}},      {10, 20, {2, 1, 9}},   {10, 20, {1.5, 0.1, 30}},
        {10, 0, {3, -2, 0.7}},   {10, 0, {1, -2, 0.5}}, {2.2, 1, {0, 0, -3}},
        {40, 8, {1.7, -1.1, 4}}, {40, 8, {20, 20, 20}},
    };
    for (const Row& r : rows) {
        for (bool ccw : {true, false}) {
            SCOPED_TRACE(testing::Message() << r.turns << " " << r.p.x << " " << ccw);
            ZuImpHelix h(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2), ZuVector3d(2, 1, -2), 1.5, 0.5,
                         r.height, r.turns, ccw);
            h.getClosestPointTo(r.p, pc, ZuTol());
            ZuImpInterval iv;
            h.getInterval(iv, 0, 0);
            const double want = bruteDistance(h, r.p, iv.lowerBound(), iv.upperBound());
            EXPECT_NEAR(dist(pc.point(), r.p), want, 1e-9);
            EXPECT_GE(pc.parameter(), iv.lowerBound());
            EXPECT_LE(pc.parameter(), iv.upperBound());
            // The same on a trimmed stretch reaching beyond the stored turns.
            h.setInterval(ZuImpInterval(-3.0, kTwoPi * r.turns + 2.0), 1);
            h.getClosestPointTo(r.p, pc, ZuTol());
            EXPECT_NEAR(dist(pc.point(), r.p), bruteDistance(h, r.p, -3.0, kTwoPi * r.turns + 2.0),
                        1e-9);
        }
    }
    // A frame that is not orthonormal any more is searched piece by piece.
    ZuImpHelix skew = tapered();
    skew.setAxisVec(ZuVector3d(0.5, 1, 3));
    const ZuPoint3d q(2, -1, 3);
    skew.getClosestPointTo(q, pc, ZuTol());
    EXPECT_NEAR(dist(pc.point(), q), bruteDistance(skew, q, 0, kTwoPi * 2.5), 1e-9);

    // On its axis: the parameter of the foot by height.
    const ZuImpHelix axis(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 0, 0, 4, 2, true);
    axis.getClosestPointTo(ZuPoint3d(3, 0, 1), pc, ZuTol());
    EXPECT_NEAR(pc.parameter(), kPi, 1e-14);
    // A point that is not a number has no nearest point.
    d.getClosestPointTo(ZuPoint3d(std::nan(""), 0, 0), pc, ZuTol());
    EXPECT_TRUE(std::isnan(pc.parameter()));
}

// Helices of very many turns: the search stays on the few turns that can hold the nearest point
// and ends at once. Seen in the half-plane of height and distance from the axis, the turns of
// such a helix fill the line from (0, R0) to (H, R1), so the distance is that of the point's
// (z, r) from the line: for (1, 1, 1) and the line r = 1 + z, sqrt(2) - 1.
TEST(ZuHelix, ClosestPointsOnHelicesOfManyTurns) {
    ZuImpPointOnCurve3d pc;
    // Near a parameter of 4e12 doubles lie 1e-3 apart, so the points of the curve lie about
    // 1.7e-3 apart along it: the nearest of them is off the true distance by up to
    // (8.5e-4)^2 / (2 (sqrt(2) - 1)), about 1e-6.
    const struct { double turns, tol; } rows[] = {{1e8, 1e-12}, {1e12, 1e-6}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.turns);
        const double turns = r.turns;
        const ZuImpHelix h(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2, 1, turns,
                           true);
        h.getClosestPointTo(ZuPoint3d(1, 1, 1), pc, ZuTol());
        EXPECT_NEAR(dist(pc.point(), ZuPoint3d(1, 1, 1)), std::sqrt(2.0) - 1, r.tol);
        EXPECT_GE(pc.parameter(), 0.0);
        EXPECT_LE(pc.parameter(), kTwoPi * turns);
    }
    // Thousands of turns against brute force, a point among the turns and one outside them.
    const ZuImpHelix many(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2), ZuVector3d(2, 1, -2), 1.5, 3,
                          300, 2000, false);
    // The same with a frame neither unit nor orthogonal any more.
    ZuImpHelix skewed(many);
    skewed.setAxisVec(ZuVector3d(0.5, 1, 3));
    skewed.setStartVec(ZuVector3d(2, 0.5, 0));
    for (const ZuPoint3d& q : {ZuPoint3d(2, -1, 100), ZuPoint3d(-40, 10, 60)}) {
        many.getClosestPointTo(q, pc, ZuTol());
        EXPECT_NEAR(dist(pc.point(), q), bruteDistance(many, q, 0, kTwoPi * 2000), 1e-9);
        skewed.getClosestPointTo(q, pc, ZuTol());
        EXPECT_NEAR(dist(pc.point(), q), bruteDistance(skewed, q, 0, kTwoPi * 2000), 1e-9);
    }
    // A spiral whose radius passes through zero: both sides of the axis.
    const ZuImpHelix spiral(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 3, 1, 0, 6,
                            true);
    ZuImpEntity3d* e =
        spiral.exactOffset(2.0, ZuVector3d(0, 0, 1), nullptr, nullptr, Zu::kExtendByArc, ZuTol());
    ASSERT_NE(e, nullptr);
    const auto* crossing = static_cast<ZuImpHelix*>(e);
    for (const ZuPoint3d& q : {ZuPoint3d(0.3, 0.2, 0.1), ZuPoint3d(-0.7, 0.1, -0.5)}) {
        crossing->getClosestPointTo(q, pc, ZuTol());
        EXPECT_NEAR(dist(pc.point(), q), bruteDistance(*crossing, q, 0, kTwoPi * 6), 1e-9);
    }
    delete e;
}

// Frames made skewed through the setters: an axis that is not unit, a start vector not
// perpendicular to it, both, and both on a clockwise helix.
struct SkewRow {
    const char* name;
    bool axis, start, ccw;
};
const SkewRow kSkewRows[] = {{"axis", true, false, true},
                             {"start", false, true, true},
                             {"both", true, true, true},
                             {"both clockwise", true, true, false}};

ZuImpHelix skewedOf(const SkewRow& row, ZuImpHelix h) {
    if (!row.ccw)
        h.setIsCounterClockwise(false);
    if (row.axis)
        h.setAxisVec(ZuVector3d(0.3, -0.2, 2.0));
    if (row.start)
        h.setStartVec(ZuVector3d(1.5, 0.4, 0.6));
    return h;
}

// The parameters where a point of h may lie within r of p. With n the unit normal of the
// plane of the columns X and Y, n . (K(t) - O) is (H / Theta) t n . Z, and it differs from
// n . (p - O) by no more than |K(t) - p|.
void slabWindow(const ZuImpHelix& h, const ZuPoint3d& p, double r, double& lo, double& hi) {
    const ZuVector3d x = Access::column(h, 0), y = Access::column(h, 1), z = Access::column(h, 2);
    const ZuVector3d n = x.crossProduct(y) / x.crossProduct(y).length();
    const double rate =
        Access::storedHeight(h) / (kTwoPi * Access::storedTurns(h)) * n.dotProduct(z);
    const double mid = n.dotProduct(p - h.axisPoint()) / rate, half = r / std::fabs(rate);
    ZuImpInterval iv;
    h.getInterval(iv, 0, 0);
    lo = std::fmax(iv.lowerBound(), mid - half);
    hi = std::fmin(iv.upperBound(), mid + half);
}

TEST(ZuHelix, ClosestPointsInSkewedFrames) {
    ZuImpPointOnCurve3d pc;
    // A thousand turns against brute force over all of them: points among the turns, outside
    // them, near the axis and beyond an end.
    const ZuImpHelix base(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2), ZuVector3d(2, 1, -2), 1.5, 3,
                          200, 1000, true);
    const ZuPoint3d points[] = {ZuPoint3d(2, -1, 100), ZuPoint3d(-40, 10, 60),
                                ZuPoint3d(1.2, -1.5, 40), ZuPoint3d(70, 130, 150)};
    for (const SkewRow& row : kSkewRows) {
        const ZuImpHelix h = skewedOf(row, base);
        for (const ZuPoint3d& q : points) {
            SCOPED_TRACE(testing::Message() << row.name << " " << q.x);
            h.getClosestPointTo(q, pc, ZuTol());
            EXPECT_NEAR(dist(pc.point(), q), bruteDistance(h, q, 0, kTwoPi * 1000), 1e-9);
            EXPECT_GE(pc.parameter(), 0.0);
            EXPECT_LE(pc.parameter(), kTwoPi * 1000);
        }
    }
    // A hundred million turns, rising 0.01 a turn along the unit axis before the skew: the
    // nearest point lies in the slab window of a known distance, searched by brute force.
    const double turns = 1e8;
    const ZuImpHelix tall(ZuPoint3d(1, -2, 0.5), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2,
                          0.01 * turns, turns, true);
    for (const SkewRow& row : kSkewRows) {
        const ZuImpHelix h = skewedOf(row, tall);
        const double t0 = kTwoPi * 7.3e7 + 1.1;
        const ZuPoint3d near = h.evalPoint(t0) + ZuVector3d(3e-4, -4e-4, 2e-4);
        const ZuPoint3d top = h.evalPoint(kTwoPi * turns) + ZuVector3d(0.02, 0.01, 0.03);
        const struct {
            ZuPoint3d p;
            double known;
        } cases[] = {{near, dist(near, h.evalPoint(t0))},
                     {top, dist(top, h.evalPoint(kTwoPi * turns))}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << row.name << " " << c.p.z);
            double lo = 0, hi = 0;
            slabWindow(h, c.p, c.known, lo, hi);
            ASSERT_LT(hi - lo, 20 * kTwoPi);
            h.getClosestPointTo(c.p, pc, ZuTol());
            const double got = dist(pc.point(), c.p);
            EXPECT_LE(got, c.known + 1e-9);
            EXPECT_NEAR(got, bruteDistance(h, c.p, lo, hi), 1e-9);
        }
    }
    // Close turns, 1e-8 apart, about an axis of length 2 still perpendicular to the start
    // vector: the turns fill the line r = 1 + z / 2 of the half-plane of height and distance
    // from the axis, from (0, 1) to (2, 2), and (1, 1, 1) lies (sqrt(2) - 3 / 2) / sqrt(5 / 4)
    // from it.
    ZuImpHelix close(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2, 1, turns, true);
    close.setAxisVec(ZuVector3d(0, 0, 2));
    close.getClosestPointTo(ZuPoint3d(1, 1, 1), pc, ZuTol());
    EXPECT_NEAR(dist(pc.point(), ZuPoint3d(1, 1, 1)), (1.5 - std::sqrt(2.0)) / std::sqrt(1.25),
                1e-12);
    // Close turns about a tilted axis of length about 2: they fill the oblique cylinder of the
    // points (cos f + 0.1 u, sin f, 2 u), u in [0, 1], whose distance from p is the least over
    // u of hypot(|(p.x - 0.1 u, p.y)| - 1, p.z - 2 u), found by sampling and golden sections.
    // The curve lies on the cylinder and comes within half the 2e-8 between its turns of any
    // point of it; near a parameter of 6e8 doubles lie 1.2e-7 apart, and turns whose distances
    // differ by less than about twice that are not told apart.
    ZuImpHelix tilted(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 1, 1, turns, true);
    tilted.setAxisVec(ZuVector3d(0.1, 0, 2));
    for (const ZuPoint3d& q : {ZuPoint3d(1.5, 0.3, 1.0), ZuPoint3d(0.2, -0.1, 0.7)}) {
        SCOPED_TRACE(q.x);
        auto onCylinder = [&](double u) {
            return std::hypot(std::hypot(q.x - 0.1 * u, q.y) - 1.0, q.z - 2.0 * u);
        };
        double bestU = 0.0;
        for (int i = 1; i <= 1000; ++i)
            if (onCylinder(i / 1000.0) < onCylinder(bestU))
                bestU = i / 1000.0;
        double a = std::fmax(0.0, bestU - 1e-3), b = std::fmin(1.0, bestU + 1e-3);
        for (int i = 0; i < 200; ++i) {
            const double m1 = a + (b - a) * 0.381966, m2 = b - (b - a) * 0.381966;
            if (onCylinder(m1) < onCylinder(m2))
                b = m2;
            else
                a = m1;
        }
        const double surface = onCylinder(0.5 * (a + b));
        tilted.getClosestPointTo(q, pc, ZuTol());
        const double got = dist(pc.point(), q);
        EXPECT_GE(got, surface - 1e-12);
        EXPECT_LE(got, surface + 3e-7);
    }
}

TEST(ZuHelix, Splitting) {
    const ZuImpHelix d;
    ZuImpCurve3d *p1 = nullptr, *p2 = nullptr;
    d.getSplitCurves(kPi, p1, p2);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    for (ZuImpCurve3d* p : {p1, p2}) {
        ZuImpInterval iv;
        p->getInterval(iv, 0, 0);
        EXPECT_EQ(iv.lowerBound(), 0.0);
        EXPECT_NEAR(iv.upperBound(), kPi, 1e-15);
        EXPECT_NEAR(static_cast<ZuImpHelix*>(p)->turns(), 0.5, 1e-15);
    }
    EXPECT_LT(dist(p2->evalPoint(0), ZuPoint3d(-1, 0, 0.5)), 1e-15);
    for (double t = 0; t <= kPi; t += 0.2) {
        EXPECT_LT(dist(p1->evalPoint(t), d.evalPoint(t)), 1e-14);
        EXPECT_LT(dist(p2->evalPoint(t), d.evalPoint(t + kPi)), 1e-14);
    }
    delete p1;
    delete p2;
    for (double t : {-0.5, 0.0, kTwoPi, 7.0}) {
        d.getSplitCurves(t, p1, p2);
        EXPECT_EQ(p1, nullptr);
        EXPECT_EQ(p2, nullptr);
    }
    // Both pieces or none.
    for (long n = 1; n <= 2; ++n) {
        CountingHooks hooks;
        hooks.failAt(n);
        d.getSplitCurves(1.0, p1, p2);
        EXPECT_EQ(p1, nullptr);
        EXPECT_EQ(p2, nullptr);
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(ZuHelix, SamplesAtEqualAngles) {
    const ZuImpHelix d;
    WyArray<ZuPoint3d> pts;
    WyArray<double> params;
    d.getSamplePoints(5, pts);
    ASSERT_EQ(pts.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(dist(pts[i], d.evalPoint(i * kPi / 2)), 1e-15) << i;

    // Samples per turn from the chord height on a radius of 1.
    struct Row {
        double eps;
        int perTurn;
    };
    const Row rows[] = {{0.5, 8}, {0.01, 23}, {2, 8}, {1e-11, 64}, {-1, 64}};
    for (const Row& r : rows) {
        ZuImpPointOnCurve3d unused;
        d.getSamplePoints(0.0, kTwoPi, r.eps, unused, pts, params, nullptr, nullptr);
        EXPECT_EQ(pts.length(), r.perTurn + 1) << r.eps;
    }
    // A chord height that is not a number gives none.
    ZuImpPointOnCurve3d unused;
    d.getSamplePoints(0.0, kTwoPi, std::nan(""), unused, pts, params, nullptr, nullptr);
    EXPECT_EQ(pts.length(), 0);

    // Eight to a turn over [0, 1]: one step does not reach 1, so a short one is added.
    d.getSamplePoints(8.0, 0.0, 1.0, pts, params, nullptr, nullptr);
    ASSERT_EQ(params.length(), 3);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_NEAR(params[1], kPi / 4, 1e-15);
    EXPECT_EQ(params[2], 1.0);
    d.getSamplePoints(8.0, 2.0, 2.0, pts, params, nullptr, nullptr);
    ASSERT_EQ(params.length(), 2);
    EXPECT_EQ(params[0], 2.0);
    EXPECT_EQ(params[1], 2.0);

    // Points and derivatives against evaluation, many turns of a tapered helix.
    const ZuImpHelix h = tapered(false, 12);
    WyArray<ZuVector3d> d1, d2;
    h.getSamplePoints(37.0, -1.0, 70.0, pts, params, &d1, &d2);
    ASSERT_GT(pts.length(), 400);
    ASSERT_EQ(d1.length(), pts.length());
    ASSERT_EQ(d2.length(), pts.length());
    EXPECT_EQ(params[params.length() - 1], 70.0);
    for (int i = 0; i < pts.length(); ++i) {
        WyArray<ZuVector3d> e;
        const ZuPoint3d p = h.evalPoint(params[i], 2, e);
        EXPECT_LT(dist(pts[i], p), 1e-12);
        EXPECT_LT(dist(d1[i], e[0]), 1e-12);
        EXPECT_LT(dist(d2[i], e[1]), 1e-12);
    }
    // An interval of no length: two samples at its parameter.
    ZuImpHelix z;
    z.setInterval(ZuImpInterval(1.0, 1.0), 1);
    z.getSamplePoints(5, pts);
    ASSERT_EQ(pts.length(), 2);
    EXPECT_LT(dist(pts[1], z.evalPoint(1.0)), 1e-15);
    // A count no array can hold gives nothing.
    d.getSamplePoints(1e300, 0.0, 1.0, pts, params, nullptr, nullptr);
    EXPECT_EQ(pts.length(), 0);
}

TEST(ZuHelix, BoundBlocksHoldTheCurve) {
    ZuImpHelix trimmed = tapered();
    trimmed.setInterval(ZuImpInterval(0.7, 13.0), 1);
    ZuImpHelix skew = tapered(false);
    skew.setAxisVec(ZuVector3d(0.5, 1, 3));
    skew.setStartVec(ZuVector3d(2, 0, 0));
    ZuImpHelix beyond = tapered();
    beyond.setInterval(ZuImpInterval(-9.0, 25.0), 1);
    for (const ZuImpHelix* h : {&trimmed, &skew, &beyond}) {
        ZuImpInterval iv;
        h->getInterval(iv, 0, 0);
        for (int oriented : {0, 1}) {
            const ZuImpBoundBlock3d block = h->boundBlock(3, iv, oriented);
            EXPECT_EQ(block.isBox() != 0, oriented == 0);
            const double lo = iv.lowerBound(), hi = iv.upperBound();
            for (int i = 0; i <= 10000; ++i) {
                const ZuPoint3d p = h->evalPoint(lo + (hi - lo) * i / 10000);
                ASSERT_TRUE(block.contains(p, 1e-12)) << i;
            }
        }
    }
    // The default helix over its turn: the box from (-1, -1, 0) to (1, 1, 1), grown by 1e-8.
    const ZuImpHelix d;
    ZuImpInterval iv;
    d.getInterval(iv, 0, 0);
    ZuPoint3d lo, hi;
    d.boundBlock(3, iv, 0).getMinMaxPoints(lo, hi);
    EXPECT_LT(dist(lo, ZuPoint3d(-1 - 1e-8, -1 - 1e-8, -1e-8)), 1e-15);
    EXPECT_LT(dist(hi, ZuPoint3d(1 + 1e-8, 1 + 1e-8, 1 + 1e-8)), 1e-15);
    // A helix on its axis: the block of its segment over the range asked, not beyond.
    ZuImpHelix axis(ZuPoint3d(1, 1, 0), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 0, 0, 3, 2, true);
    axis.setInterval(ZuImpInterval(2.0, 10.0), 1);
    for (int oriented : {0, 1}) {
        const ZuImpBoundBlock3d block = axis.boundBlock(3, ZuImpInterval(4.0, 5.0), oriented);
        for (double t : {4.0, 4.5, 5.0})
            EXPECT_TRUE(block.contains(axis.evalPoint(t), 1e-12)) << t;
        for (double t : {2.0, 3.5, 5.5, 10.0})
            EXPECT_FALSE(block.contains(axis.evalPoint(t), 1e-12)) << t;
    }
    // A point's box is not grown.
    const ZuImpHelix none(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 1, 1, 0,
                          true);
    none.getInterval(iv, 0, 0);
    none.boundBlock(3, iv, 0).getMinMaxPoints(lo, hi);
    EXPECT_LT(dist(lo, ZuPoint3d(2, 2, 3)), 1e-15);
    EXPECT_LT(dist(hi, ZuPoint3d(2, 2, 3)), 1e-15);
}

TEST(ZuHelix, ProjectionOfAnUprightHelix) {
    const ZuImpPlanarEnt xy(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1));
    ZuImpHelix d;
    d.setAxisPoint(ZuPoint3d(0, 0, 5));
    // Straight down or up: the circle of radius 1 about the origin over [0, 2 pi].
    for (const ZuVector3d& dir : {ZuVector3d(0, 0, 1), ZuVector3d(0, 0, -3)}) {
        ZuImpEntity3d* e = d.project(xy, dir, ZuTol());
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->type(1), Zu::kEllipArc3d);
        auto* arc = static_cast<ZuImpEllipArc3d*>(e);
        EXPECT_LT(dist(arc->center(), ZuPoint3d(0, 0, 0)), 1e-15);
        EXPECT_EQ(arc->majorRadius(), 1.0);
        EXPECT_EQ(arc->minorRadius(), 1.0);
        EXPECT_EQ(arc->startAngle(), 0.0);
        EXPECT_NEAR(arc->endAngle(), kTwoPi, 1e-15);
        for (double t = 0; t < kTwoPi; t += 0.5) {
            const ZuPoint3d p = d.evalPoint(t);
            EXPECT_LT(dist(arc->evalPoint(t), ZuPoint3d(p.x, p.y, 0)), 1e-14);
        }
        delete e;
    }
    // At a slant: none.
    EXPECT_EQ(d.project(xy, ZuVector3d(1, 0, 1), ZuTol()), nullptr);
    // Several turns give one turn of the circle.
    ZuImpHelix three(ZuPoint3d(), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 2, 2, 3, 3, false);
    ZuImpEntity3d* e = three.project(xy, ZuVector3d(0, 0, 1), ZuTol());
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(static_cast<ZuImpEllipArc3d*>(e)->endAngle(), kTwoPi, 1e-15);
    for (double t = 0; t < kTwoPi; t += 0.5) {
        const ZuPoint3d p = three.evalPoint(t);
        EXPECT_LT(dist(static_cast<ZuImpCurve3d*>(e)->evalPoint(t), ZuPoint3d(p.x, p.y, 0)), 1e-14);
    }
    delete e;
    // A tapered one: the flat spiral in the plane, its points the feet of the helix's.
    ZuImpHelix taper(ZuPoint3d(1, 1, 4), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 2, 2, 1,
                     true);
    const ZuImpPlanarEnt low(ZuPoint3d(0, 0, -1), ZuVector3d(0, 0, -1));
    e = taper.project(low, ZuVector3d(0, 0, 2), ZuTol());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type(1), Zu::kHelix);
    auto* spiral = static_cast<ZuImpHelix*>(e);
    EXPECT_EQ(spiral->height(), 0.0);
    for (double t = 0; t <= kTwoPi; t += 0.4) {
        const ZuPoint3d p = taper.evalPoint(t);
        EXPECT_LT(dist(spiral->evalPoint(t), ZuPoint3d(p.x, p.y, -1)), 1e-14);
    }
    delete e;
    // A helix that is a point: the point's projection along the direction.
    const ZuImpHelix dot(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 1, 1, 1, 0,
                         true);
    e = dot.project(xy, ZuVector3d(1, 0, 1), ZuTol());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type(1), Zu::kPosition3d);
    EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(e)->point(), ZuPoint3d(-1, 2, 0)), 1e-15);
    delete e;
}

TEST(ZuHelix, OffsetsOfFlatSpirals) {
    const ZuVector3d up(0, 0, 1), down(0, 0, -1);
    // A counter-clockwise spiral from radius 1 to 3, offset by 2 about +Z: radii -1 and 1, the
    // radius negative over [0, pi].
    const ZuImpHelix spiral(ZuPoint3d(), up, ZuVector3d(1, 0, 0), 1, 3, 0, 1, true);
    WyArray<double> starts, ends;
    starts.append(9.0);
    ZuImpEntity3d* e = spiral.exactOffset(2.0, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type(1), Zu::kHelix);
    auto* h = static_cast<ZuImpHelix*>(e);
    EXPECT_EQ(Access::storedStart(*h), -1.0);
    EXPECT_EQ(Access::storedEnd(*h), 1.0);
    ASSERT_EQ(starts.length(), 1);
    ASSERT_EQ(ends.length(), 1);
    EXPECT_EQ(starts[0], 0.0);
    EXPECT_NEAR(ends[0], kPi, 1e-15);
    delete e;

    // The sign of the distance follows the normal and the sense.
    struct Row {
        bool ccw;
        ZuVector3d normal;
        double distance, r0, r1;
    };
    const Row rows[] = {{true, up, 0.5, 0.5, 2.5},
                        {true, down, 0.5, 1.5, 3.5},
                        {false, up, 0.5, 1.5, 3.5},
                        {false, down, 0.5, 0.5, 2.5},
                        {true, up, -1.0, 2.0, 4.0}};
    for (const Row& r : rows) {
        const ZuImpHelix s(ZuPoint3d(), up, ZuVector3d(1, 0, 0), 1, 3, 0, 1, r.ccw);
        e = s.exactOffset(r.distance, r.normal, nullptr, nullptr, Zu::kExtendByArc, ZuTol());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Access::storedStart(*static_cast<ZuImpHelix*>(e)), r.r0);
        EXPECT_EQ(Access::storedEnd(*static_cast<ZuImpHelix*>(e)), r.r1);
        delete e;
    }

    // A flat circle: every point of the offset at the distance from the circle, in its plane.
    const ZuImpHelix circle(ZuPoint3d(1, 1, 1), up, ZuVector3d(1, 0, 0), 3, 3, 0, 1, true);
    e = circle.exactOffset(0.75, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(starts.length(), 0);
    for (double t = 0; t < kTwoPi; t += 0.3) {
        const ZuPoint3d p = static_cast<ZuImpCurve3d*>(e)->evalPoint(t);
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 2.25, 1e-14);
        EXPECT_NEAR(p.z, 1.0, 1e-15);
    }
    delete e;
    // Negative all along: the whole range.
    e = circle.exactOffset(4.0, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    ASSERT_EQ(starts.length(), 1);
    EXPECT_EQ(starts[0], 0.0);
    EXPECT_NEAR(ends[0], kTwoPi, 1e-15);
    delete e;
    // Onto the axis: a point at the axis point.
    e = circle.exactOffset(3.0, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type(1), Zu::kPosition3d);
    EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(e)->point(), ZuPoint3d(1, 1, 1)), 1e-15);
    delete e;
    // A spiral that starts on its axis after the offset: negative past it or not at all.
    const ZuImpHelix shrinking(ZuPoint3d(), up, ZuVector3d(1, 0, 0), 4, 2, 0, 1, true);
    e = shrinking.exactOffset(4.0, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    ASSERT_EQ(starts.length(), 1);
    EXPECT_EQ(starts[0], 0.0);
    EXPECT_NEAR(ends[0], kTwoPi, 1e-15);
    delete e;
    const ZuImpHelix growing(ZuPoint3d(), up, ZuVector3d(1, 0, 0), 2, 4, 0, 1, true);
    e = growing.exactOffset(2.0, up, &starts, &ends, Zu::kExtendByArc, ZuTol());
    EXPECT_EQ(starts.length(), 0);
    delete e;

    // No turns: nothing. With height: the offset of any curve.
    const ZuImpHelix dot(ZuPoint3d(), up, ZuVector3d(1, 0, 0), 1, 1, 1, 0, true);
    EXPECT_EQ(dot.exactOffset(1.0, up, nullptr, nullptr, Zu::kExtendByArc, ZuTol()), nullptr);
    const ZuImpHelix rising;
    e = rising.exactOffset(0.25, up, nullptr, nullptr, Zu::kExtendByArc, ZuTol());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isKindOf(Zu::kCurve3d, 0));
    EXPECT_NE(e->type(1), Zu::kHelix);
    delete e;
}
