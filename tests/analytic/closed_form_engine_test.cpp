// The closed-form intersections of lines and circles against the abstract curve's subdivision
// search on the same pairs: the same points, parameters and configurations, on seeded random
// pairs built through known crossings and on named touches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "kernel/ZuCurveIntersect.h"
#include "support/TestConstants.h"

using zutest::kPi;
using zutest::near;

namespace {

const ZuTol kTol;

// A random orthonormal frame: u and v span the plane, n = u x v.
struct Frame {
    ZuPoint3d o;
    ZuVector3d u, v, n;
};

Frame randomFrame(std::mt19937& rng, bool flat) {
    std::normal_distribution<double> g;
    Frame f;
    f.o = ZuPoint3d(g(rng), g(rng), flat ? 0.0 : g(rng));
    if (flat) {
        const double a = g(rng);
        f.u = ZuVector3d(std::cos(a), std::sin(a), 0);
    } else {
        f.u = ZuVector3d(g(rng), g(rng), g(rng)).normal(kTol);
    }
    ZuVector3d w = flat ? ZuVector3d(0, 0, 1) : ZuVector3d(g(rng), g(rng), g(rng));
    f.v = w.crossProduct(f.u).normal(kTol);
    f.n = f.u.crossProduct(f.v);
    return f;
}

ZuPoint3d at(const Frame& f, double x, double y) {
    return f.o + x * f.u + y * f.v;
}

// The abstract curve's own road for a pair, as its intersectWith takes it once the other curve
// has handed the question back: the stretches the curves share, else the subdivision search.
void searchPair(const ZuImpCurve3d& a, const ZuImpCurve3d& b, const ZuVector3d& normal,
                ZuCurveIntData& searched) {
    if (a.overlap(b, searched, kTol))
        return;
    ZuImpInterval ra, rb;
    a.getInterval(ra, 0, 0);
    b.getInterval(rb, 0, 0);
    zuiIntersectCurves(ra, rb, a, b, normal, searched, kTol);
}

// What a comparison saw: the closed form's points, and those of them the search missed that
// independent math confirms (a point on both curves, at parameters of both ranges).
struct Seen {
    int points = 0;
    int missedBySearch = 0;
};

using Confirm = bool (*)(const ZuImpCurve3d&, const ZuImpCurve3d&, const ZuPoint3d&, double,
                         double);

// The closed form's answer and the search's on the same pair, compared point by point: each
// point of one has a partner in the other within eps, with the same parameters and, where the
// curves share a plane, the same configurations; the shared stretches agree too. A closed-form
// point without a partner passes only when confirm (when given) finds it on both curves.
testing::AssertionResult agree(const ZuImpCurve3d& a, const ZuImpCurve3d& b,
                               const ZuVector3d& normal, bool coplanar, double eps,
                               Seen* seen = nullptr, Confirm confirm = nullptr) {
    ZuCurveIntData closed, searched;
    a.intersectWith(b, normal, closed, kTol);
    searchPair(a, b, normal, searched);
    if (seen)
        seen->points += closed.numIntPoints();
    if (closed.numOverlap() != searched.numOverlap())
        return testing::AssertionFailure() << closed.numOverlap() << " closed-form overlaps, "
                                           << searched.numOverlap() << " searched";
    for (int j = 0; j < closed.numOverlap(); ++j) {
        ZuImpInterval c1, c2, s1, s2;
        ZuPoint3d p, q;
        int d1 = 0, d2 = 0;
        closed.getOverlap(j, c1, c2, p, q, d1);
        searched.getOverlap(j, s1, s2, p, q, d2);
        if (d1 != d2)
            return testing::AssertionFailure() << "overlap " << j << " directions differ";
        if (std::fabs(c1.lowerBound() - s1.lowerBound()) > eps ||
            std::fabs(c1.upperBound() - s1.upperBound()) > eps ||
            std::fabs(c2.lowerBound() - s2.lowerBound()) > eps ||
            std::fabs(c2.upperBound() - s2.upperBound()) > eps)
            return testing::AssertionFailure() << "overlap " << j << " differs";
    }
    int missed = 0;
    for (int i = 0; i < closed.numIntPoints(); ++i) {
        double s1 = 0, s2 = 0;
        closed.getIntParams(i, s1, s2);
        Zu::ZuXConfig c1, c2;
        closed.getIntConfigs(i, c1, c2);
        bool matched = false;
        for (int j = 0; j < searched.numIntPoints() && !matched; ++j) {
            if (!near(closed.intPnt(i), searched.intPnt(j), eps))
                continue;
            double u1 = 0, u2 = 0;
            searched.getIntParams(j, u1, u2);
            Zu::ZuXConfig d1, d2;
            searched.getIntConfigs(j, d1, d2);
            if (std::fabs(s1 - u1) > eps || std::fabs(s2 - u2) > eps)
                return testing::AssertionFailure() << "parameters (" << s1 << ", " << s2
                                                   << ") against (" << u1 << ", " << u2 << ")";
            if (coplanar && (c1 != d1 || c2 != d2))
                return testing::AssertionFailure() << "configurations (" << c1 << ", " << c2
                                                   << ") against (" << d1 << ", " << d2 << ")";
            matched = true;
        }
        if (!matched && confirm && confirm(a, b, closed.intPnt(i), s1, s2)) {
            ++missed;
            continue;
        }
        if (!matched)
            return testing::AssertionFailure() << "point " << i << " has no partner";
    }
    if (closed.numIntPoints() - missed != searched.numIntPoints())
        return testing::AssertionFailure() << closed.numIntPoints() << " closed-form points, "
                                           << searched.numIntPoints() << " searched";
    if (seen)
        seen->missedBySearch += missed;
    return testing::AssertionSuccess();
}

// The point at parameter t of a circle: at its radius from its centre in its plane, and
// evaluating there from a parameter of its range.
bool onCircleAt(const ZuImpEllipArc3d& c, const ZuPoint3d& p, double t) {
    ZuImpInterval range;
    c.getInterval(range, 0, 0);
    const ZuVector3d n = c.normal().normal(kTol);
    return std::fabs(p.distanceTo(c.center()) - c.majorRadius()) < 1e-9 &&
           std::fabs((p - c.center()).dotProduct(n)) < 1e-9 && near(c.evalPoint(t), p, 1e-9) &&
           t >= range.lowerBound() - 1e-12 && t <= range.upperBound() + 1e-12;
}

bool onBothCircles(const ZuImpCurve3d& a, const ZuImpCurve3d& b, const ZuPoint3d& p, double ta,
                   double tb) {
    return onCircleAt(static_cast<const ZuImpEllipArc3d&>(a), p, ta) &&
           onCircleAt(static_cast<const ZuImpEllipArc3d&>(b), p, tb);
}

// A parameter well inside or well outside [lo, hi]: the two answers may differ within the
// tolerance at a bound.
bool clearOf(double t, double lo, double hi) {
    return std::fabs(t - lo) > 0.01 && std::fabs(t - hi) > 0.01;
}

} // namespace

TEST(ClosedFormEngineTest, StraightCurvesAgreeWithTheSearch) {
    std::mt19937 rng(2101);
    std::uniform_real_distribution<double> u(-2.0, 2.0), t(-0.5, 1.5), len(0.5, 3.0);
    int crossings = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        const Frame f = randomFrame(rng, i % 2 == 0);
        const double x = u(rng), y = u(rng), a1 = u(rng), a2 = u(rng);
        const ZuVector3d d1 = len(rng) * (std::cos(a1) * f.u + std::sin(a1) * f.v);
        const ZuVector3d d2 = len(rng) * (std::cos(a2) * f.u + std::sin(a2) * f.v);
        if (std::fabs(std::sin(a1 - a2)) < 0.05)
            continue;
        const double t1 = t(rng), t2 = t(rng);
        if (!clearOf(t1, 0, 1) || !clearOf(t2, 0, 1))
            continue;
        const ZuPoint3d p = at(f, x, y);
        const ZuImpLinearEnt3d s1(p - t1 * d1, d1, 1, 1), s2(p - t2 * d2, d2, 1, 1);
        Seen seen;
        EXPECT_TRUE(agree(s1, s2, f.n, true, 1e-9, &seen)) << i;
        EXPECT_TRUE(agree(s2, s1, -1.0 * f.n, true, 1e-9)) << i;
        (seen.points ? crossings : misses)++;
    }
    EXPECT_GT(crossings, 60);
    EXPECT_GT(misses, 60);
}

TEST(ClosedFormEngineTest, ArcsAndSegmentsAgreeWithTheSearch) {
    // Chords of circles and ellipses through two of their points, cut to segments that reach
    // none, one or both, on arcs that hold none, one or both.
    std::mt19937 rng(2102);
    std::uniform_real_distribution<double> u(-1.0, 1.0), r(0.4, 2.0), ang(0.0, 2 * kPi),
        span(1.0, 2 * kPi);
    int points = 0;
    for (int i = 0; i < 300; ++i) {
        const Frame f = randomFrame(rng, i % 2 == 0);
        const double big = r(rng), small = i % 3 == 0 ? big : r(rng);
        const double s = ang(rng), e = s + span(rng);
        ZuImpEllipArc3d arc(f.o, f.u, f.v, big, small);
        arc.setAngles(s, e);
        const double ta = ang(rng), tb = ang(rng);
        if (std::fabs(std::remainder(ta - tb, 2 * kPi)) < 0.2)
            continue;
        // Both crossing angles well clear of the arc's ends.
        auto clearAngle = [&](double x) {
            return std::fabs(std::remainder(x - s, 2 * kPi)) > 0.01 &&
                   std::fabs(std::remainder(x - e, 2 * kPi)) > 0.01;
        };
        if (!clearAngle(ta) || !clearAngle(tb))
            continue;
        const ZuPoint3d xa = at(f, big * std::cos(ta), small * std::sin(ta));
        const ZuPoint3d xb = at(f, big * std::cos(tb), small * std::sin(tb));
        const double u0 = 0.5 * u(rng), u1 = 1.0 + 0.5 * u(rng);
        if (!clearOf(u0, 0, 1) || !clearOf(u1, 0, 1))
            continue;
        const ZuImpLinearEnt3d seg(xa + u0 * (xb - xa), xa + u1 * (xb - xa), 1, 1);
        Seen seen;
        EXPECT_TRUE(agree(arc, seg, f.n, true, 1e-9, &seen)) << i;
        EXPECT_TRUE(agree(seg, arc, f.n, true, 1e-9)) << i;
        points += seen.points;
    }
    EXPECT_GT(points, 120);
}

TEST(ClosedFormEngineTest, CirclesAgreeWithTheSearch) {
    // Circles through two known points: coplanar pairs with centres on one side or on both
    // sides of the chord, and pairs in two planes, on arcs that hold the points or not.
    std::mt19937 rng(2103);
    std::uniform_real_distribution<double> u(-1.5, 1.5), ang(0.0, 2 * kPi), span(1.0, 2 * kPi);
    Seen seen;
    for (int i = 0; i < 300; ++i) {
        const bool coplanar = i % 3 != 0;
        const Frame f = randomFrame(rng, i % 2 == 0);
        const ZuPoint3d p = at(f, u(rng), u(rng)), q = at(f, u(rng), u(rng));
        if (p.distanceTo(q) < 0.2)
            continue;
        const ZuPoint3d m(0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z));
        const ZuVector3d across = f.n.crossProduct(q - p).normal(kTol);
        const ZuVector3d off =
            coplanar ? across : (q - p).crossProduct(f.u + 2.0 * f.n).normal(kTol);
        const ZuPoint3d o1 = m + u(rng) * across, o2 = m + u(rng) * off;
        if (o1.distanceTo(o2) < 0.1)
            continue;
        auto through = [&](const ZuPoint3d& o) {
            ZuVector3d n = (p - o).crossProduct(q - o);
            if (n.dotProduct(f.n) < 0)
                n.negate();
            ZuImpEllipArc3d c(o, n, o.distanceTo(p));
            const double s = ang(rng);
            c.setAngles(s, s + span(rng));
            return c;
        };
        const ZuImpEllipArc3d a = through(o1), b = through(o2);
        if (!coplanar && a.normal().crossProduct(b.normal()).length() < 0.1)
            continue;
        // The two points well clear of both arcs' ends.
        bool clear = true;
        for (const ZuImpEllipArc3d* c : {&a, &b})
            for (const ZuPoint3d* x : {&p, &q})
                clear = clear && x->distanceTo(c->startPoint()) > 0.01 &&
                        x->distanceTo(c->endPoint()) > 0.01;
        if (!clear)
            continue;
        EXPECT_TRUE(agree(a, b, f.n, coplanar, 1e-9, &seen, onBothCircles)) << i;
        EXPECT_TRUE(agree(b, a, f.n, coplanar, 1e-9, &seen, onBothCircles)) << i;
    }
    EXPECT_GT(seen.points, 300);
    // Shallow crossings of nearly internally tangent circles included: the search finds every
    // crossing the closed form finds.
    EXPECT_EQ(seen.missedBySearch, 0);
}

TEST(ClosedFormEngineTest, TouchesAgreeWithTheSearch) {
    const ZuVector3d up(0, 0, 1), down(0, 0, -1);
    const ZuImpEllipArc3d unit(ZuPoint3d(0, 0, 0), up, 1.0);
    const ZuImpEllipArc3d big(ZuPoint3d(0, 0, 0), up, 5.0);
    const struct {
        std::string name;
        const ZuImpCurve3d& a;
        ZuImpEllipArc3d b;
    } circles[] = {
        {"outside", big, ZuImpEllipArc3d(ZuPoint3d(10, 0, 0), up, 5.0)},
        {"inside, the second smaller", big, ZuImpEllipArc3d(ZuPoint3d(3, 0, 0), up, 2.0)},
        {"inside, round the first's centre", big, ZuImpEllipArc3d(ZuPoint3d(1, 0, 0), up, 4.0)},
        {"inside, turned over", big, ZuImpEllipArc3d(ZuPoint3d(1, 0, 0), down, 4.0)},
    };
    for (const auto& c : circles) {
        for (const ZuVector3d& n : {up, down}) {
            Seen seen;
            EXPECT_TRUE(agree(c.a, c.b, n, true, 1e-9, &seen)) << c.name;
            EXPECT_TRUE(agree(c.b, c.a, n, true, 1e-9)) << c.name;
            EXPECT_EQ(seen.points, 1) << c.name;
        }
    }
    for (const ZuVector3d& d : {ZuVector3d(1, 0, 0), ZuVector3d(-2, 0, 0)}) {
        const ZuImpLinearEnt3d seg(ZuPoint3d(-3, 1, 0) - 3.0 * d, ZuPoint3d(3, 1, 0) + 3.0 * d, 1,
                                   1);
        for (const ZuVector3d& n : {up, down}) {
            Seen seen;
            EXPECT_TRUE(agree(unit, seg, n, true, 1e-9, &seen));
            EXPECT_TRUE(agree(seg, unit, n, true, 1e-9));
            EXPECT_EQ(seen.points, 1);
        }
    }
}

TEST(ClosedFormEngineTest, CoincidentAndConcentricCirclesAgreeWithTheSearch) {
    // Arcs of one circle share stretches or meet end to end; equal concentric circles in two
    // planes meet at the two ends of a diameter on the planes' common line.
    const ZuPoint3d o(1, -2, 0.5);
    const ZuVector3d up(0, 0, 1), tilted = ZuVector3d(0, 1, 1).normal(kTol);
    auto arc = [&](const ZuVector3d& n, double r, double s, double e) {
        ZuImpEllipArc3d c(o, n, r);
        c.setAngles(s, e);
        return c;
    };
    auto turned = [&](double s, double e) {
        ZuImpEllipArc3d c(o, ZuVector3d(1, 0, 0), ZuVector3d(0, -1, 0), 2, 2);
        c.setAngles(s, e);
        return c;
    };
    const struct {
        std::string name;
        ZuImpEllipArc3d a, b;
        int overlaps;
        double lower, upper; // the first shared stretch on a
    } cases[] = {
        {"overlapping", arc(up, 2, 0, 2), arc(up, 2, 1, 3), 1, 1, 2},
        {"one inside the other", arc(up, 2, 0, 3), arc(up, 2, 1, 2), 1, 1, 2},
        // Its angle t lies at -t about the first circle's normal: [-1.5, -0.5] runs back over
        // [0.5, 1.5] of the first.
        {"turned over", arc(up, 2, 0, 2), turned(-1.5, -0.5), 1, 0.5, 1.5},
        {"end to end", arc(up, 2, 0, 1), arc(up, 2, 1, 2), 0, 0, 0},
        {"in two planes", arc(up, 2, 0, 2 * kPi), arc(tilted, 2, 0, 2 * kPi), 0, 0, 0},
    };
    for (const auto& c : cases) {
        for (const ZuVector3d& n : {up, -1.0 * up}) {
            EXPECT_TRUE(agree(c.a, c.b, n, c.name != "in two planes", 1e-9)) << c.name;
            EXPECT_TRUE(agree(c.b, c.a, n, c.name != "in two planes", 1e-9)) << c.name;
        }
        ZuCurveIntData closed;
        c.a.intersectWith(c.b, up, closed, kTol);
        ASSERT_EQ(closed.numOverlap(), c.overlaps) << c.name;
        if (c.overlaps) {
            ZuImpInterval r1, r2;
            ZuPoint3d p, q;
            int direction = 0;
            closed.getOverlap(0, r1, r2, p, q, direction);
            EXPECT_NEAR(r1.lowerBound(), c.lower, 1e-9) << c.name;
            EXPECT_NEAR(r1.upperBound(), c.upper, 1e-9) << c.name;
        }
    }
    // The concentric pair's points: (o +- 2 x) on the x axis through o, both planes hold it.
    ZuCurveIntData closed;
    cases[4].a.intersectWith(cases[4].b, up, closed, kTol);
    ASSERT_EQ(closed.numIntPoints(), 2);
    for (int i = 0; i < 2; ++i) {
        const ZuPoint3d p = closed.intPnt(i);
        EXPECT_NEAR(std::fabs(p.x - o.x), 2.0, 1e-12);
        EXPECT_NEAR(p.y, o.y, 1e-12);
        EXPECT_NEAR(p.z, o.z, 1e-12);
    }
}

TEST(ClosedFormEngineTest, PlaneCutsAgreeWithTheSearchOnTheCrossingLine) {
    // A plane through the chord of two points of an arc, tilted about the chord: the cut of the
    // arc is where the arc meets the line through the two points, which both planes hold.
    std::mt19937 rng(2104);
    std::uniform_real_distribution<double> r(0.4, 2.0), ang(0.0, 2 * kPi), span(1.0, 2 * kPi),
        tilt(0.2, kPi - 0.2);
    int points = 0, touches = 0;
    for (int i = 0; i < 300; ++i) {
        const Frame f = randomFrame(rng, false);
        const double big = r(rng), small = i % 3 == 0 ? big : r(rng);
        const double s = ang(rng), e = s + span(rng);
        ZuImpEllipArc3d arc(f.o, f.u, f.v, big, small);
        arc.setAngles(s, e);
        const double ta = ang(rng), tb = i % 10 == 0 ? ta + 1e-3 : ang(rng);
        if (std::fabs(std::remainder(ta - tb, 2 * kPi)) < 0.2 && i % 10 != 0)
            continue;
        auto clearAngle = [&](double x) {
            return std::fabs(std::remainder(x - s, 2 * kPi)) > 0.01 &&
                   std::fabs(std::remainder(x - e, 2 * kPi)) > 0.01;
        };
        if (!clearAngle(ta) || !clearAngle(tb))
            continue;
        const ZuPoint3d xa = at(f, big * std::cos(ta), small * std::sin(ta));
        ZuPoint3d xb = at(f, big * std::cos(tb), small * std::sin(tb));
        ZuVector3d chord = xb - xa;
        if (i % 10 == 0) {
            // The tangent line at xa: the plane touches the ellipse.
            chord = -big * std::sin(ta) * f.u + small * std::cos(ta) * f.v;
            xb = xa + chord;
        }
        const double a = tilt(rng);
        const ZuVector3d across = f.n.crossProduct(chord).normal(kTol);
        const ZuVector3d inPlane = std::cos(a) * across + std::sin(a) * f.n;
        const ZuImpPlanarEnt plane(xa, chord.crossProduct(inPlane));
        const ZuImpLinearEnt3d line(xa, chord, 0, 0);

        int count = 0, tangent = 0;
        ZuPoint3d p1, p2;
        plane.intersectWith(arc, count, p1, p2, kTol);
        ZuCurveIntData searched;
        searchPair(arc, line, f.n, searched);
        if (i % 10 == 0) {
            // A touch: the touching point once where the arc holds it, none elsewhere; the
            // search, which refines a touch only to the root of its tolerance, agrees on
            // whether it is there.
            const bool held = std::fmod(std::fmod(ta - s, 2 * kPi) + 2 * kPi, 2 * kPi) < e - s;
            EXPECT_EQ(count, held ? 1 : 0) << i;
            EXPECT_EQ(searched.numIntPoints(), held ? 1 : 0) << i;
            if (held) {
                EXPECT_TRUE(near(p1, xa, 1e-9)) << i;
                EXPECT_TRUE(near(searched.intPnt(0), xa, 1e-5)) << i;
                arc.intersectWithPlane(plane, count, p1, p2, tangent, kTol);
                EXPECT_TRUE(tangent) << i;
                ++touches;
            }
            continue;
        }
        ASSERT_EQ(count, searched.numIntPoints()) << i;
        const ZuPoint3d found[2] = {p1, p2};
        for (int k = 0; k < count; ++k) {
            bool matched = false;
            for (int j = 0; j < searched.numIntPoints(); ++j)
                matched = matched || near(found[k], searched.intPnt(j), 1e-9);
            EXPECT_TRUE(matched) << i << " point " << k;
            // Independent: in the plane and on the ellipse.
            EXPECT_NEAR((found[k] - xa).dotProduct(plane.normal()), 0.0, 1e-9) << i;
            const ZuVector3d d = found[k] - f.o;
            const double x = d.dotProduct(f.u) / big, y = d.dotProduct(f.v) / small;
            EXPECT_NEAR(x * x + y * y, 1.0, 1e-9) << i;
        }
        points += count;
    }
    EXPECT_GT(points, 150);
    EXPECT_GT(touches, 10);
}

TEST(ClosedFormEngineTest, BadPairsGiveFiniteAnswersOnBothRoads) {
    // Zero directions and radii, numbers that are none, huge and infinite angles: each road
    // answers (no hang), and every point it reports is a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ZuVector3d up(0, 0, 1);
    const ZuImpEllipArc3d unit(ZuPoint3d(0, 0, 0), up, 1.0);
    auto turns = [&](double s, double e) {
        ZuImpEllipArc3d c(ZuPoint3d(0.5, 0, 0), up, 1.0);
        c.setAngles(s, e);
        return c;
    };
    const ZuImpEllipArc3d arcs[] = {
        ZuImpEllipArc3d(ZuPoint3d(0.5, 0, 0), up, 0.0),
        ZuImpEllipArc3d(ZuPoint3d(nan, 0, 0), up, 1.0),
        ZuImpEllipArc3d(ZuPoint3d(0.5, 0, 0), up, nan),
        turns(0, 1e300),
        turns(-1e17, 1e17),
        turns(0, inf),
        turns(nan, 1),
    };
    const ZuImpLinearEnt3d lines[] = {
        ZuImpLinearEnt3d(ZuPoint3d(0.5, 0, 0), ZuVector3d(0, 0, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(nan, 0, 0), ZuVector3d(1, 0, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(inf, 1, 0), 1, 1),
    };
    auto finite = [](const ZuCurveIntData& r) {
        for (int i = 0; i < r.numIntPoints(); ++i) {
            const ZuPoint3d p = r.intPnt(i);
            if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
                return false;
        }
        return true;
    };
    // The search is left out for the arcs of a huge number of turns: it answers there too,
    // but only once it has spent its whole budget of samples, which takes seconds.
    auto both = [&](const ZuImpCurve3d& a, const ZuImpCurve3d& b, bool search,
                    const std::string& what) {
        ZuCurveIntData closed, searched;
        a.intersectWith(b, up, closed, kTol);
        EXPECT_TRUE(finite(closed)) << what;
        if (search) {
            searchPair(a, b, up, searched);
            EXPECT_TRUE(finite(searched)) << what;
        }
    };
    for (size_t i = 0; i < sizeof arcs / sizeof arcs[0]; ++i) {
        const bool search = i != 3 && i != 4;
        both(unit, arcs[i], search, "circle with arc " + std::to_string(i));
        both(arcs[i], unit, search, "arc " + std::to_string(i) + " with circle");
        const ZuImpLinearEnt3d x(ZuPoint3d(-3, 0.2, 0), ZuPoint3d(3, 0.2, 0), 1, 1);
        both(arcs[i], x, search, "arc " + std::to_string(i) + " with segment");
    }
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        both(unit, lines[i], true, "circle with line " + std::to_string(i));
        both(lines[i], unit, true, "line " + std::to_string(i) + " with circle");
    }
    // The zero-radius circle is its centre: no straight curve through it is cut anywhere else,
    // and the zero-direction segment on the circle is met where it lies.
    ZuCurveIntData r;
    unit.intersectWith(ZuImpLinearEnt3d(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 0), 1, 1), up, r,
                       kTol);
    for (int i = 0; i < r.numIntPoints(); ++i)
        EXPECT_TRUE(near(r.intPnt(i), ZuPoint3d(1, 0, 0), 1e-9));

    // Planes parallel to the circle's, or holding it, cut nothing; so does one that is no
    // number.
    const ZuImpPlanarEnt planes[] = {
        ZuImpPlanarEnt(ZuPoint3d(0, 0, 1), up),
        ZuImpPlanarEnt(ZuPoint3d(0, 0, 0), up),
        ZuImpPlanarEnt(ZuPoint3d(0, 0, 0), ZuVector3d(nan, 0, 1)),
    };
    for (const ZuImpPlanarEnt& p : planes) {
        int count = -1, tangent = -1;
        ZuPoint3d p1, p2;
        EXPECT_EQ(p.intersectWith(unit, count, p1, p2, kTol), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(unit.intersectWithPlane(p, count, p1, p2, tangent, kTol), 0);
        EXPECT_EQ(count, 0);
    }
}
