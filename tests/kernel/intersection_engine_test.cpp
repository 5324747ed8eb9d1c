#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuUtil.h"
#include "kernel/ZuCurveIntersect.h"
#include "kernel/ZuCurveSampleData.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

struct ExactOffset {
    explicit ExactOffset(short value) : saved(ZuUtil::exactOffset) { ZuUtil::exactOffset = value; }
    ~ExactOffset() { ZuUtil::exactOffset = saved; }
    short saved;
};

// A break hook that answers non-zero from its n-th poll on.
struct BreakAfter {
    static long polls;
    static long limit;
    explicit BreakAfter(long n) : saved(ZuUtil::gBreakFunc) {
        polls = 0;
        limit = n;
        ZuUtil::gBreakFunc = &hook;
    }
    ~BreakAfter() { ZuUtil::gBreakFunc = saved; }
    static int hook() { return ++polls >= limit ? 1 : 0; }
    ZuUtil::BreakFunc saved;
};
long BreakAfter::polls = 0;
long BreakAfter::limit = 0;

ZuImpInterval rangeOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

int intersect(const ZuImpCurve3d& a, const ZuImpCurve3d& b, ZuCurveIntData& r,
              const ZuVector3d& n = ZuVector3d::kZAxis, const ZuTol& tol = kTol) {
    return zuiIntersectCurves(rangeOf(a), rangeOf(b), a, b, n, r, tol);
}

struct Found {
    ZuPoint3d p;
    double t1, t2;
    Zu::ZuXConfig c1, c2;
};

std::vector<Found> pointsOf(const ZuCurveIntData& r) {
    std::vector<Found> out;
    for (int i = 0; i < r.numIntPoints(); ++i) {
        Found f;
        f.p = r.intPnt(i);
        r.getIntParams(i, f.t1, f.t2);
        r.getIntConfigs(i, f.c1, f.c2);
        out.push_back(f);
    }
    std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.t1 < b.t1; });
    return out;
}

// (t, c t^2 + d) for a parabola family.
TestShape parabola(double c, double d) {
    TestShape s;
    s.name = "parabola";
    s.point = [c, d](double t) { return ZuPoint3d(t, c * t * t + d, 0); };
    s.deriv = [c](double t, int k) {
        return k == 1   ? ZuVector3d(1, 2 * c * t, 0)
               : k == 2 ? ZuVector3d(0, 2 * c, 0)
                        : ZuVector3d();
    };
    return s;
}

// x = scale (t - at), y = 0 before the kink, then a rise of slope 1 to x = 20, then a fall of
// slope -2: the speed is scale, the kink at parameter `at`.
TestShape tent(double scale, double at) {
    TestShape s;
    s.name = "tent";
    auto y = [](double x) { return x < 0 ? 0.0 : x <= 20 ? x : 20 - 2 * (x - 20); };
    auto dy = [](double x) { return x < 0 ? 0.0 : x <= 20 ? 1.0 : -2.0; };
    s.point = [=](double t) {
        const double x = scale * (t - at);
        return ZuPoint3d(x, y(x), 0);
    };
    s.deriv = [=](double t, int k) {
        const double x = scale * (t - at);
        return k == 1 ? ZuVector3d(scale, scale * dy(x), 0) : ZuVector3d();
    };
    return s;
}

// Along the x axis to the origin, then back up to the left: a corner of 117 degrees at t = 1/3,
// a parameter that no halving of a range reaches.
TestShape hairpin() {
    TestShape s;
    s.name = "hairpin";
    const double at = 1.0 / 3;
    s.point = [at](double t) {
        return t < at ? ZuPoint3d(t - at, 0, 0) : ZuPoint3d(-0.5 * (t - at), t - at, 0);
    };
    s.deriv = [at](double t, int k) {
        return k == 1 ? (t < at ? ZuVector3d(1, 0, 0) : ZuVector3d(-0.5, 1, 0)) : ZuVector3d();
    };
    return s;
}

// The parabola (t, 0.3 t^2) up to the origin, then straight back along (-1, 0.27): a spike at
// t = 0 that turns back by 165 degrees, and a crossing at t = -0.9 and t = 0.9.
TestShape spike() {
    TestShape s;
    s.name = "spike";
    s.point = [](double t) {
        return t < 0 ? ZuPoint3d(t, 0.3 * t * t, 0) : ZuPoint3d(-t, 0.09 * t, 0);
    };
    s.deriv = [](double t, int k) {
        if (t < 0)
            return k == 1   ? ZuVector3d(1, 0.6 * t, 0)
                   : k == 2 ? ZuVector3d(0, 0.6, 0)
                            : ZuVector3d();
        return k == 1 ? ZuVector3d(-1, 0.09, 0) : ZuVector3d();
    };
    return s;
}

} // namespace

// Planar pairs against their closed forms: every crossing once, points on both curves, the
// parameters of each curve and the sides of the crossing.
TEST(IntersectionEngine, PlanarPairsAgainstClosedForms) {
    // y = x^2 and y = 1 - x^2 cross at x = +-1/sqrt 2.
    TestCurve up(parabola(1, 0), ZuImpInterval(-2.0, 2.0));
    TestCurve down(parabola(-1, 1), ZuImpInterval(-2.0, 2.0));
    ZuCurveIntData r;
    ASSERT_EQ(intersect(up, down, r), 1);
    std::vector<Found> f = pointsOf(r);
    ASSERT_EQ(f.size(), 2u);
    const double h = 1 / std::sqrt(2.0);
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? -h : h;
        EXPECT_NEAR(f[i].p.x, x, 1e-10);
        EXPECT_NEAR(f[i].p.y, 0.5, 1e-10);
        EXPECT_NEAR(f[i].t1, x, 1e-10);
        EXPECT_NEAR(f[i].t2, x, 1e-10);
    }
    // At x < 0 the rising parabola, coming down from above, passes the falling one (seen along
    // it) from its left to its right; at x > 0 the other way. Each curve sees the other
    // mirrored.
    EXPECT_EQ(f[0].c1, Zu::kXLeftToRight);
    EXPECT_EQ(f[0].c2, Zu::kXRightToLeft);
    EXPECT_EQ(f[1].c1, Zu::kXRightToLeft);
    EXPECT_EQ(f[1].c2, Zu::kXLeftToRight);

    // y = 0.5 sin 20x against y = 0.1 on [0, 2]: sin 20x = 0.2 twice per period.
    TestCurve w(makeSinusoid(0.5, 20), ZuImpInterval(0.0, 2.0));
    TestCurve flat(makeLine(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(-1.0, 3.0));
    ASSERT_EQ(intersect(w, flat, r), 1);
    f = pointsOf(r);
    std::vector<double> roots;
    const double a = std::asin(0.2);
    for (int k = 0; k < 10; ++k)
        for (double phase : {a, kPi - a}) {
            const double x = (phase + 2 * kPi * k) / 20;
            if (x <= 2)
                roots.push_back(x);
        }
    std::sort(roots.begin(), roots.end());
    ASSERT_EQ(f.size(), roots.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        EXPECT_NEAR(f[i].t1, roots[i], 1e-10);
        EXPECT_NEAR(f[i].p.y, 0.1, 1e-10);
    }
}

// Two curves meeting in space without sharing a plane get no sides; a curve pair in a tilted
// plane is searched in that plane and classified about the caller's normal.
TEST(IntersectionEngine, SpaceAndTiltedPlanes) {
    TestCurve helix(makeHelix(1.0, 0.5), ZuImpInterval(0.0, 4 * kPi));
    // Through the helix point at t = 1 along a direction across its tangent and its axis.
    const ZuPoint3d p = helix.exactPoint(1.0);
    TestCurve cross(makeLine(p, ZuVector3d(0.3, -0.2, 1)), ZuImpInterval(-2.0, 2.0));
    ZuCurveIntData r;
    ASSERT_EQ(intersect(helix, cross, r), 1);
    std::vector<Found> f = pointsOf(r);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_LT(f[0].p.distanceTo(p), 1e-10);
    EXPECT_NEAR(f[0].t1, 1.0, 1e-10);
    EXPECT_NEAR(f[0].t2, 0.0, 1e-10);
    EXPECT_EQ(f[0].c1, Zu::kXNotCoplanar);
    EXPECT_EQ(f[0].c2, Zu::kXNotCoplanar);

    // The parabolas of the first test, rotated into a tilted plane and moved off the origin.
    const ZuVector3d axis = ZuVector3d(1, 2, 0.5).normal(kTol);
    const ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(3, -2, 7)) *
                         ZuMatrix3d::rotation(0.9, axis, ZuPoint3d());
    TestCurve up(parabola(1, 0), ZuImpInterval(-2.0, 2.0));
    TestCurve down(parabola(-1, 1), ZuImpInterval(-2.0, 2.0));
    up.transformBy(m);
    down.transformBy(m);
    const ZuVector3d n = m * ZuVector3d::kZAxis;
    for (int side : {1, -1}) {
        ASSERT_EQ(intersect(up, down, r, n * side), 1);
        f = pointsOf(r);
        ASSERT_EQ(f.size(), 2u);
        const double h = 1 / std::sqrt(2.0);
        EXPECT_LT(f[0].p.distanceTo(m * ZuPoint3d(-h, 0.5, 0)), 1e-10);
        EXPECT_LT(f[1].p.distanceTo(m * ZuPoint3d(h, 0.5, 0)), 1e-10);
        EXPECT_EQ(f[0].c1, side > 0 ? Zu::kXLeftToRight : Zu::kXRightToLeft);
        EXPECT_EQ(f[1].c1, side > 0 ? Zu::kXRightToLeft : Zu::kXLeftToRight);
    }
}

// A plane with normal -Z keeps the identity frame and classifies about the caller's vector.
TEST(IntersectionEngine, PlaneWithNormalMinusZ) {
    TestCurve up(parabola(1, 0), ZuImpInterval(-2.0, 2.0));
    TestCurve down(parabola(-1, 1), ZuImpInterval(-2.0, 2.0));
    up.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
    down.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
    ZuCurveIntData r;
    ASSERT_EQ(intersect(up, down, r, -ZuVector3d::kZAxis), 1);
    const std::vector<Found> f = pointsOf(r);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(f[0].p.z, 5.0, 1e-12);
    EXPECT_EQ(f[0].c1, Zu::kXRightToLeft);
    EXPECT_EQ(f[1].c1, Zu::kXLeftToRight);
}

// A line as the second curve is met as a segment: its own ends, or +-1e6 along it when open.
TEST(IntersectionEngine, SecondCurveALine) {
    TestCurve circle(makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    struct Case {
        ZuImpLinearEnt3d line;
        int count;
    } cases[] = {
        // Through the centre: two crossings, at parameters -2 and 2 of the unbounded line; the
        // one at the circle's seam is met from both of its ends and kept once.
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0), 2},
        // The segment from (0, 0) to (3, 0) reaches one of them.
        {ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(3, 0, 0), 1, 1), 1},
        // A line far out, along y at x = 1, based a long way off.
        {ZuImpLinearEnt3d(ZuPoint3d(1, -5e5, 0), ZuVector3d(0, 1, 0), 0, 0), 2},
    };
    for (const Case& c : cases) {
        ZuCurveIntData r;
        EXPECT_EQ(intersect(circle, c.line, r), 1);
        const std::vector<Found> f = pointsOf(r);
        ASSERT_EQ(static_cast<int>(f.size()), c.count);
        for (const Found& x : f) {
            EXPECT_NEAR(x.p.distanceTo(ZuPoint3d()), 2.0, 1e-10);
            EXPECT_LT(c.line.evalPoint(x.t2).distanceTo(x.p), 1e-10);
            EXPECT_LT(circle.exactPoint(x.t1).distanceTo(x.p), 1e-10);
        }
    }
}

// Touches are found once, with the touch configurations.
TEST(IntersectionEngine, TangentialContacts) {
    TestCurve axis(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(-3.0, 3.0));
    TestCurve above(makeCircle(1.0, ZuPoint3d(0.4, 1, 0)), ZuImpInterval(0.0, 2 * kPi));
    TestCurve inside(makeCircle(0.5, ZuPoint3d(0.4, 0.5, 0)), ZuImpInterval(0.0, 2 * kPi));
    TestCurve outside(makeCircle(0.5, ZuPoint3d(0.4, -0.5, 0)), ZuImpInterval(0.0, 2 * kPi));
    struct Case {
        const char* what;
        const TestCurve* a;
        const TestCurve* b;
        Zu::ZuXConfig c1, c2;
    } cases[] = {
        {"line under a circle", &axis, &above, Zu::kXTouchLeft, Zu::kXTouchRight},
        {"circle touching inside", &above, &inside, Zu::kXTouchLeft, Zu::kXTouchRight},
        {"circle touching outside", &above, &outside, Zu::kXTouchRight, Zu::kXTouchRight},
    };
    for (const Case& c : cases) {
        ZuCurveIntData r;
        EXPECT_EQ(intersect(*c.a, *c.b, r), 1) << c.what;
        const std::vector<Found> f = pointsOf(r);
        ASSERT_EQ(f.size(), 1u) << c.what;
        EXPECT_LT(f[0].p.distanceTo(ZuPoint3d(0.4, 0, 0)), 1e-9) << c.what;
        // c1: where the second curve lies from the first; c2 the other way round.
        EXPECT_EQ(f[0].c2, c.c1) << c.what;
        EXPECT_EQ(f[0].c1, c.c2) << c.what;
    }
}

// A line cutting a circle just inside a tangent crosses it twice at a shallow angle, both
// crossings inside pieces whose cones are narrow but not apart; one refinement finds only one
// of them, and the pieces are split until both are found. (The tangent point lies at a
// parameter that no halving of the range reaches.)
TEST(IntersectionEngine, TwoShallowCrossings) {
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    const double at = 4.0;
    const ZuVector3d n(std::cos(at), std::sin(at), 0), along(-std::sin(at), std::cos(at), 0);
    for (double depth : {1e-3, 1e-5, 1e-7}) {
        const ZuPoint3d base = ZuPoint3d() + n * (1 - depth);
        TestCurve cut(makeLine(base, along), ZuImpInterval(-3.0, 3.0));
        ZuImpLinearEnt3d seg(base - along * 3, base + along * 3, 1, 1);
        for (const ZuImpCurve3d* c :
             {static_cast<const ZuImpCurve3d*>(&cut), static_cast<const ZuImpCurve3d*>(&seg)}) {
            ZuCurveIntData r;
            ASSERT_EQ(intersect(circle, *c, r), 1) << depth;
            const std::vector<Found> f = pointsOf(r);
            ASSERT_EQ(f.size(), 2u) << depth;
            // The crossings lie at the angles at +- acos(1 - depth); along a crossing at the
            // angle a the curves stay within the tolerance over about tolerance / a.
            const double a = std::acos(1 - depth);
            EXPECT_NEAR(f[0].t1, at - a, 2e-10 / a) << depth;
            EXPECT_NEAR(f[1].t1, at + a, 2e-10 / a) << depth;
            for (const Found& p : f) {
                EXPECT_NEAR((p.p - base).dotProduct(n), 0.0, 1e-10);
                EXPECT_NEAR(p.p.distanceTo(ZuPoint3d()), 1.0, 1e-10);
            }
        }
    }
}

// Self-intersections against their closed forms.
TEST(IntersectionEngine, SelfIntersections) {
    struct Case {
        const char* what;
        TestShape shape;
        double lo, hi, period;
        std::vector<std::pair<double, double>> pairs;
    } cases[] = {
        {"figure-eight", makeFigureEight(1.5), 0, 2 * kPi, 2 * kPi, {{kPi / 2, 1.5 * kPi}}},
        {"curl", makeCurl(), -2, 2, 0, {{-1, 1}}},
        {"circle over one period", makeCircle(1.0), 0, 2 * kPi, 2 * kPi, {}},
        {"open arc", makeCircle(1.0), 0, 5, 0, {}},
        {"helix", makeHelix(1.0, 0.5), 0, 20, 0, {}},
        {"wobbly circle", makeWobblyCircle(2.0), 0, 2 * kPi, 2 * kPi, {}},
        // Pieces that meet at a corner meet there in any search; that is no crossing.
        {"kinked", makeKinked(), -1, 1, 0, {}},
        {"tent", tent(1.0, 0.3), -4, 30, 0, {}},
        {"hairpin", hairpin(), -1, 1, 0, {}},
        {"spike", spike(), -1, 1, 0, {{-0.3, 0.3}}},
    };
    for (const Case& c : cases) {
        TestCurve k(c.shape, ZuImpInterval(c.lo, c.hi));
        k.setPeriod(c.period);
        ZuCurveIntData r;
        EXPECT_EQ(zuiIntersectCurveSelf(r, kTol, k, rangeOf(k), ZuVector3d::kZAxis),
                  c.pairs.empty() ? 0 : 1)
            << c.what;
        const std::vector<Found> f = pointsOf(r);
        ASSERT_EQ(f.size(), c.pairs.size()) << c.what;
        for (size_t i = 0; i < f.size(); ++i) {
            EXPECT_NEAR(f[i].t1, c.pairs[i].first, 1e-9) << c.what;
            EXPECT_NEAR(f[i].t2, c.pairs[i].second, 1e-9) << c.what;
            EXPECT_LT(f[i].p.distanceTo(k.exactPoint(c.pairs[i].first)), 1e-10) << c.what;
            EXPECT_TRUE(f[i].c1 == Zu::kXLeftToRight || f[i].c1 == Zu::kXRightToLeft) << c.what;
            EXPECT_NE(f[i].c1, f[i].c2) << c.what;
        }
    }
}

// The seam of a closed periodic curve is dropped only when the search spans one period.
TEST(IntersectionEngine, SeamOfAPeriodicCurve) {
    for (double period : {2 * kPi, 2 * kPi + 1e-3}) {
        TestCurve k(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
        k.setPeriod(period);
        ZuCurveIntData r;
        zuiIntersectCurveSelf(r, kTol, k, rangeOf(k), ZuVector3d::kZAxis);
        const std::vector<Found> f = pointsOf(r);
        if (period == 2 * kPi) {
            EXPECT_EQ(f.size(), 0u);
        } else {
            ASSERT_EQ(f.size(), 1u);
            EXPECT_NEAR(f[0].t1, 0.0, 1e-9);
            EXPECT_NEAR(f[0].t2, 2 * kPi, 1e-9);
        }
    }
}

// A break hook stops the search at whichever poll it answers: the result is empty and every
// block is back.
TEST(IntersectionEngine, BreakHookEmptiesTheResult) {
    TestCurve w(makeSinusoid(0.5, 20), ZuImpInterval(0.0, 20.0));
    TestCurve flat(makeLine(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(-1.0, 21.0));
    ZuImpLinearEnt3d seg(ZuPoint3d(-1, 0.1, 0), ZuPoint3d(21, 0.1, 0), 1, 1);
    TestCurve eight(makeFigureEight(), ZuImpInterval(0.0, 2 * kPi));
    std::function<int(ZuCurveIntData&)> searches[] = {
        [&](ZuCurveIntData& r) { return intersect(w, flat, r); },
        [&](ZuCurveIntData& r) { return intersect(w, seg, r); },
        [&](ZuCurveIntData& r) {
            return zuiIntersectCurveSelf(r, kTol, eight, rangeOf(eight), ZuVector3d::kZAxis);
        },
    };
    for (auto& search : searches) {
        ZuCurveIntData r;
        long polls = 0;
        {
            BreakAfter count(-1); // never answers
            BreakAfter::limit = 1L << 60;
            ASSERT_EQ(search(r), 1);
            polls = BreakAfter::polls;
        }
        ASSERT_GT(r.numIntPoints(), 0);
        ASSERT_GT(polls, 10);
        for (long after : {1L, polls / 2, polls}) {
            CountingHooks hooks;
            {
                BreakAfter stop(after);
                EXPECT_EQ(search(r), 0) << after;
                EXPECT_EQ(r.numIntPoints(), 0) << after;
            }
            r.reset();
            EXPECT_EQ(hooks.live(), 0);
        }
    }
}

// A piece that the search cannot resolve is given up alone: the touch at a kink that drives
// pieces below 1e-20 in parameter does not lose the crossing beyond it.
TEST(IntersectionEngine, ANarrowPieceDoesNotStopTheSearch) {
    const double at = 1e-11 / 3;
    TestCurve peak(tent(1e12, at), ZuImpInterval(-1e-11, 3e-11));
    TestCurve slope(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0.5, 0)),
                    ZuImpInterval(-20.0, 40.0));
    ZuCurveIntData r;
    intersect(peak, slope, r);
    const std::vector<Found> f = pointsOf(r);
    // y = 0.5 x meets the fall 20 - 2 (x - 20) at x = 24.
    ASSERT_GE(f.size(), 1u);
    EXPECT_LT(f.back().p.distanceTo(ZuPoint3d(24, 12, 0)), 1e-9);
}

// Where the speed is high and the parameters large, a piece at a kink can shrink to a single
// step of the doubles without getting narrower cones or a negligible block; it cannot be halved
// then, and the search ends there instead of splitting it into copies of itself. (At such
// parameters the curve's points are a step of 1e-9 apart, so nothing on it can be refined to
// the tolerance; the search only has to end.)
TEST(IntersectionEngine, OneStepPiecesEndTheSplitting) {
    ExactOffset keep(1);
    const double at = 1e6 + 1.0 / 3;
    TestCurve peak(tent(10, at), ZuImpInterval(at - 1.0, at + 2.5));
    TestCurve slope(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0.5, 0)),
                    ZuImpInterval(-20.0, 40.0));
    ZuImpLinearEnt3d line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0.5, 0), 0, 0);
    for (const ZuImpCurve3d* other :
         {static_cast<const ZuImpCurve3d*>(&slope), static_cast<const ZuImpCurve3d*>(&line)}) {
        ZuCurveIntData r;
        intersect(peak, *other, r);
        for (int i = 0; i < r.numIntPoints(); ++i)
            EXPECT_LT(r.intPnt(i).distanceTo(ZuPoint3d(24, 12, 0)), 1e-9);
    }
    // The cached tree shows how narrow the pieces at the kink became.
    ZuImpPointOnCurve3d e(peak);
    ZuCurveSampleData* data = zuiGetCurveSampleData(e, 2, rangeOf(peak), ZuMatrix3d(), 0.0);
    ASSERT_NE(data, nullptr);
    double narrowest = 1;
    std::vector<const ZuCurveSampleNode*> stack{data->tree().root};
    while (!stack.empty()) {
        const ZuCurveSampleNode* n = stack.back();
        stack.pop_back();
        narrowest =
            std::min(narrowest, n->piece.interval.upperBound() - n->piece.interval.lowerBound());
        for (const ZuCurveSampleNode* c : {n->firstChild, n->secondChild})
            if (c)
                stack.push_back(c);
    }
    EXPECT_LE(narrowest, 2 * (std::nextafter(at, 2e6) - at));
    peak.notifyModified(); // the cache goes with the curve's change
}

// Two equal ranges of one curve share one cached sample-data object, each side with a cursor
// of its own: the answer is that of two separate objects.
TEST(IntersectionEngine, EqualRangesShareTheSampleData) {
    TestCurve w(makeSinusoid(0.5, 3), ZuImpInterval(0.0, 6.0));
    const ZuImpInterval a(0.0, 6.0);
    ZuCurveIntData alone, shared;
    zuiIntersectCurves(a, a, w, w, ZuVector3d::kZAxis, alone, kTol);
    {
        ExactOffset keep(1);
        zuiIntersectCurves(a, a, w, w, ZuVector3d::kZAxis, shared, kTol);
        EXPECT_EQ(w.numMembers(kLinkSampleDataCache), 1);
        w.notifyModified();
    }
    ASSERT_GT(alone.numIntPoints(), 0);
    ASSERT_EQ(shared.numIntPoints(), alone.numIntPoints());
    for (int i = 0; i < alone.numIntPoints(); ++i) {
        EXPECT_NEAR(shared.intPnt(i).x, alone.intPnt(i).x, 1e-12);
        double t1, t2;
        shared.getIntParams(i, t1, t2);
        EXPECT_NEAR(t1, t2, 1e-6); // a range met with itself meets along the diagonal
    }
}

// Bad input gets a defined answer, fast: curves that give no numbers, a tolerance that is no
// tolerance, enormous ranges and unbounded lines.
TEST(IntersectionEngine, BadInput) {
    TestCurve nan(makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    TestCurve w(makeSinusoid(0.5, 3), ZuImpInterval(0.0, 6.0));
    TestCurve point(makeConstant(ZuPoint3d(1, 0, 0)), ZuImpInterval(0.0, 1.0));
    ZuImpLinearEnt3d xAxis(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData r;
    r.addIntPoint(ZuPoint3d(), 0, 0, Zu::kXUndetermined, Zu::kXUndetermined, 0);
    EXPECT_EQ(intersect(nan, w, r), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
    EXPECT_EQ(intersect(w, nan, r), 0);
    EXPECT_EQ(intersect(nan, xAxis, r), 0);
    EXPECT_EQ(zuiIntersectCurveSelf(r, kTol, nan, rangeOf(nan), ZuVector3d::kZAxis), 0);
    EXPECT_EQ(intersect(point, w, r), 0);
    ZuTol bad;
    for (double t : {kNaN, -1e-10}) {
        bad.setEqualPoint(t);
        r.addIntPoint(ZuPoint3d(), 0, 0, Zu::kXUndetermined, Zu::kXUndetermined, 0);
        EXPECT_EQ(intersect(w, xAxis, r, ZuVector3d::kZAxis, bad), 0);
        EXPECT_EQ(r.numIntPoints(), 0);
        EXPECT_EQ(zuiIntersectCurveSelf(r, bad, w, rangeOf(w), ZuVector3d::kZAxis), 0);
    }
}

// A wave over a range of 2e300 meets the axis more often than any search can tell: the search
// gives up within its budget of samples and says so.
TEST(IntersectionEngine, MoreCrossingsThanAnySearchCanTell) {
    TestCurve huge(makeSinusoid(1.0, 1.0), ZuImpInterval(-1e300, 1e300));
    TestCurve flat(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(-1e300, 1e300));
    CountingHooks hooks;
    ZuCurveIntData r;
    EXPECT_EQ(intersect(huge, flat, r), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
    r.reset();
    EXPECT_EQ(hooks.live(), 0);
}

// The budget of a search leaves room for many crossings: a wave crossing a line 636 times.
TEST(IntersectionEngine, ManyCrossingsWithinTheBudget) {
    TestCurve w(makeSinusoid(0.5, 20), ZuImpInterval(0.0, 100.0));
    ZuImpLinearEnt3d flat(ZuPoint3d(-1, 0.1, 0), ZuPoint3d(101, 0.1, 0), 1, 1);
    ZuCurveIntData r;
    ASSERT_EQ(intersect(w, flat, r), 1);
    const std::vector<Found> f = pointsOf(r);
    const double a = std::asin(0.2);
    std::vector<double> roots;
    for (int k = 0; k < 400; ++k)
        for (double phase : {a, kPi - a})
            if ((phase + 2 * kPi * k) / 20 <= 100)
                roots.push_back((phase + 2 * kPi * k) / 20);
    std::sort(roots.begin(), roots.end());
    ASSERT_EQ(f.size(), roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_NEAR(f[i].t1, roots[i], 1e-10);
}

// A polyline that folds to and fro along nearly one line has, over several segments, a narrow
// cone of lines but no cone of directions; every one of its crossings with a curve across the
// folds is found, and every crossing of a zigzag with a line.
TEST(IntersectionEngine, PolylinesFoldingToAndFro) {
    WyArray<ZuPoint3d> folds;
    folds.append(ZuPoint3d(1.7268185316957281, 0.84117708649512357, 0));
    folds.append(ZuPoint3d(-1.7096514195002643, -0.82548236121088703, 0));
    folds.append(ZuPoint3d(1.0504823549258675, 0.67723567013475972, 0));
    folds.append(ZuPoint3d(-1.3227890387893235, -0.44955397046159695, 0));
    const ZuImpPolyline3d polyline(folds, 0);
    // A parabola whose tip pokes across the three folds.
    const ZuPoint3d o(-0.017250721426852689, 0.44074193556836905, 0);
    const ZuVector3d x(-0.0213475407405845, -1.4368762811294975, 0);
    const ZuVector3d y(1.4368007811360302, -0.021618095302131515, 0);
    TestShape tip;
    tip.name = "tip";
    tip.point = [=](double t) { return o + x * t + y * (t * t); };
    tip.deriv = [=](double t, int k) {
        return k == 1 ? x + y * (2 * t) : k == 2 ? y * 2.0 : ZuVector3d();
    };
    TestCurve c(tip, ZuImpInterval(-1.5, 1.5));
    ZuCurveIntData r;
    ASSERT_EQ(intersect(polyline, c, r), 1);
    ASSERT_EQ(r.numIntPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        double t1 = 0, t2 = 0;
        r.getIntParams(i, t1, t2);
        EXPECT_LT(polyline.evalPoint(t1).distanceTo(c.exactPoint(t2)), 1e-10);
    }

    WyArray<ZuPoint3d> zigzag;
    for (int i = 0; i < 200; ++i)
        zigzag.append(ZuPoint3d(i, i % 2 ? 1.0 : -1.0, 0));
    const ZuImpPolyline3d saw(zigzag, 0);
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0), 0, 0);
    for (int order = 0; order < 2; ++order) {
        ASSERT_EQ(order ? intersect(line, saw, r) : intersect(saw, line, r), 1);
        EXPECT_EQ(r.numIntPoints(), 199);
    }
}

// Without sample data for a curve (a range with an end that is no number) there is nothing to
// search: an empty result.
TEST(IntersectionEngine, NoSampleData) {
    TestCurve w(makeSinusoid(0.5, 3), ZuImpInterval(0.0, 6.0));
    TestCurve flat(makeLine(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(-1.0, 7.0));
    ZuCurveIntData r;
    for (int side = 0; side < 2; ++side) {
        const ZuImpInterval bad(0.0, kNaN);
        EXPECT_EQ(zuiIntersectCurves(side ? rangeOf(w) : bad, side ? bad : rangeOf(flat), w, flat,
                                     ZuVector3d::kZAxis, r, kTol),
                  0);
        EXPECT_EQ(r.numIntPoints(), 0);
    }
}

// Each block the search takes refused in turn: the search ends, gives every block back and keeps
// its result whole (points on both curves).
TEST(IntersectionEngine, RefusedBlocks) {
    TestCurve a(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 1, 0)), ZuImpInterval(-1.0, 1.0));
    TestCurve b(makeCircle(0.5), ZuImpInterval(0.0, 2 * kPi));
    const ZuImpLinearEnt3d seg(ZuPoint3d(-1, 0.2, 0), ZuPoint3d(1, 0.2, 0), 1, 1);
    // The checks evaluate without blocks of their own, which would be refused as well.
    auto onSeg = [&](double t) { return seg.pointOnLine() + seg.velocity() * t; };
    const long refused = forEachAllocationFailure([&] {
        for (int k = 0; k < 2; ++k) {
            ZuCurveIntData r;
            intersect(a, k ? static_cast<const ZuImpCurve3d&>(seg) : b, r);
            for (int i = 0; i < r.numIntPoints(); ++i) {
                double t1 = 0, t2 = 0;
                r.getIntParams(i, t1, t2);
                EXPECT_LT(a.exactPoint(t1).distanceTo(k ? onSeg(t2) : b.exactPoint(t2)), 1e-9);
            }
        }
        ZuCurveIntData self;
        TestCurve eight(makeFigureEight(), ZuImpInterval(0.0, 2 * kPi));
        zuiIntersectCurveSelf(self, kTol, eight, rangeOf(eight), ZuVector3d::kZAxis);
        EXPECT_LE(self.numIntPoints(), 2);
    });
    EXPECT_GT(refused, 10);
}
