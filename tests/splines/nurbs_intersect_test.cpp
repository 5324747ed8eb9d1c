// Intersections of NURBS curves with lines, arcs and other NURBS curves against the test's own
// root finding: sign changes of the other curve's implicit equation along dense samples (lines,
// circles), and crossings of dense polylines polished by Newton's method (two NURBS curves).
// Corners, knots where the curve stands still, touches, shared stretches and the caller's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "NurbsBruteForce.h"
#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "kernel/ZuCurveIntersect.h"

using namespace zutest;

namespace {

const ZuVector3d kNormal(0, 0, 1);

// A clamped planar cubic whose control points zigzag about y = 0 along x.
RefNurbs zigzag(int n, double amplitude, double phase, std::mt19937& rng, double jitter = 0.2) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0};
    for (int i = 1; i < n - 3; ++i)
        r.knots.push_back(i + 0.3 * u(rng));
    r.knots.insert(r.knots.end(), 4, n - 3);
    for (int i = 0; i < n; ++i)
        r.points.emplace_back(i + jitter * u(rng), phase + amplitude * ((i % 2) ? 1 : -1), 0.0);
    return r;
}

// The roots of f over the domain of c: sign changes between dense samples of each span, then
// bisection to the doubles.
std::vector<double> rootsAlong(const DeBoor& c, const std::function<double(const ZuPoint3d&)>& f,
                               int perSpan = 400) {
    std::vector<double> roots;
    for (int s : c.spans()) {
        const double a = c.k[s], b = c.k[s + 1];
        const auto g = [&](double t) {
            ZuPoint3d p;
            c.eval(t, s, p);
            return f(p);
        };
        double t0 = a, g0 = g(a);
        for (int i = 1; i <= perSpan; ++i) {
            const double t1 = a + (b - a) * i / perSpan, g1 = g(t1);
            if (g0 == 0.0 && (roots.empty() || std::fabs(roots.back() - t0) > 1e-9)) {
                roots.push_back(t0);
            } else if (g0 * g1 < 0.0) {
                double lo = t0, hi = t1, glo = g0;
                for (int it = 0; it < 200 && hi - lo > 0; ++it) {
                    const double m = 0.5 * (lo + hi);
                    if (m == lo || m == hi)
                        break;
                    const double gm = g(m);
                    if ((gm < 0) == (glo < 0)) {
                        lo = m;
                        glo = gm;
                    } else {
                        hi = m;
                    }
                }
                roots.push_back(0.5 * (lo + hi));
            }
            t0 = t1;
            g0 = g1;
        }
        if (s == c.spans().back() && g0 == 0.0)
            roots.push_back(b);
    }
    return roots;
}

// This curve's parameters of the points found, in order.
std::vector<double> firstParams(const ZuCurveIntData& data) {
    std::vector<double> t;
    for (int i = 0; i < data.numIntPoints(); ++i) {
        double a, b;
        data.getIntParams(i, a, b);
        t.push_back(a);
    }
    std::sort(t.begin(), t.end());
    return t;
}

void expectSameRoots(const std::vector<double>& found, const std::vector<double>& expected,
                     double tol) {
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], tol) << i;
}

TEST(NurbsIntersect, WithLinesAgainstRoots) {
    std::mt19937 rng(41);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        const RefNurbs r =
            trial % 2 ? zigzag(20, 1.0, 0.0, rng) : randomClamped(rng, 3, 14, trial == 2);
        RefNurbs flat = r;
        for (ZuPoint3d& p : flat.points)
            p.z = 0.0;
        ZuImpNurbCurve3d* curve = makeCurve(flat);
        const DeBoor ref(flat);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        const ZuPoint3d p0(u(rng), 0.3 * u(rng), 0.0);
        const ZuVector3d dir(std::cos(trial * 0.7 + 0.1), std::sin(trial * 0.7 + 0.1), 0.0);
        const ZuImpLinearEnt3d line(p0, dir, 0, 0);
        ZuCurveIntData data;
        curve->intersectWith(line, kNormal, data, ZuContext::gTol);
        const ZuVector3d n(-dir.y, dir.x, 0.0);
        const std::vector<double> expected =
            rootsAlong(ref, [&](const ZuPoint3d& p) { return n.dotProduct(p - p0); });
        expectSameRoots(firstParams(data), expected, 1e-9);
        // Every point lies on both curves, at both parameters.
        for (int i = 0; i < data.numIntPoints(); ++i) {
            double a, b;
            data.getIntParams(i, a, b);
            EXPECT_LT(ref.point(a).distanceTo(data.intPnt(i)), 1e-9);
            EXPECT_LT(line.evalPoint(b).distanceTo(data.intPnt(i)), 1e-9);
        }
        // Asked from the line's side, the same points with the pairs exchanged.
        ZuCurveIntData back;
        line.intersectWith(*curve, kNormal, back, ZuContext::gTol);
        ASSERT_EQ(back.numIntPoints(), data.numIntPoints());
        std::vector<double> seconds;
        for (int i = 0; i < back.numIntPoints(); ++i) {
            double a, b;
            back.getIntParams(i, a, b);
            seconds.push_back(b);
        }
        std::sort(seconds.begin(), seconds.end());
        expectSameRoots(seconds, expected, 1e-9);
        delete curve;
    }
}

TEST(NurbsIntersect, WithCirclesAgainstRoots) {
    std::mt19937 rng(43);
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        RefNurbs r = zigzag(16, 1.5, 0.0, rng);
        ZuImpNurbCurve3d* curve = makeCurve(r);
        const DeBoor ref(r);
        const ZuPoint3d c(3.0 + 2.5 * trial, 0.2 * trial, 0.0);
        const double radius = 1.2 + 0.4 * trial;
        const ZuImpEllipArc3d circle(c, kNormal, radius);
        ZuCurveIntData data;
        curve->intersectWith(circle, kNormal, data, ZuContext::gTol);
        const std::vector<double> expected = rootsAlong(
            ref, [&](const ZuPoint3d& p) { return (p - c).lengthSqrd() - radius * radius; });
        EXPECT_FALSE(expected.empty());
        expectSameRoots(firstParams(data), expected, 1e-9);
        for (int i = 0; i < data.numIntPoints(); ++i)
            EXPECT_NEAR(data.intPnt(i).distanceTo(c), radius, 1e-9);
        delete curve;
    }
}

// The crossings of two planar curves: segments of dense polylines that cross, polished by
// Newton's method on both curves.
std::vector<std::pair<double, double>> crossings(const DeBoor& a, const DeBoor& b, int perSpan) {
    struct Sample {
        double t;
        int s;
        ZuPoint3d p;
    };
    const auto sample = [&](const DeBoor& c) {
        std::vector<Sample> out;
        for (int s : c.spans())
            for (int i = 0; i <= perSpan; ++i) {
                const double t = c.k[s] + (c.k[s + 1] - c.k[s]) * i / perSpan;
                ZuPoint3d p;
                c.eval(t, s, p);
                out.push_back({t, s, p});
            }
        return out;
    };
    const std::vector<Sample> sa = sample(a), sb = sample(b);
    std::vector<std::pair<double, double>> found;
    const auto cross = [](const ZuVector3d& u, const ZuVector3d& v) {
        return u.x * v.y - u.y * v.x;
    };
    for (size_t i = 0; i + 1 < sa.size(); ++i) {
        if (sa[i].s != sa[i + 1].s)
            continue;
        for (size_t j = 0; j + 1 < sb.size(); ++j) {
            if (sb[j].s != sb[j + 1].s)
                continue;
            const ZuVector3d d1 = sa[i + 1].p - sa[i].p, d2 = sb[j + 1].p - sb[j].p;
            const double den = cross(d1, d2);
            if (den == 0.0)
                continue;
            const ZuVector3d w = sb[j].p - sa[i].p;
            const double u = cross(w, d2) / den, v = cross(w, d1) / den;
            if (u < 0 || u >= 1 || v < 0 || v >= 1)
                continue;
            double ta = sa[i].t + u * (sa[i + 1].t - sa[i].t);
            double tb = sb[j].t + v * (sb[j + 1].t - sb[j].t);
            for (int it = 0; it < 30; ++it) {
                ZuPoint3d pa, pb;
                ZuVector3d da, db;
                a.eval(ta, sa[i].s, pa, &da);
                b.eval(tb, sb[j].s, pb, &db);
                const ZuVector3d f = pa - pb;
                const double det = -da.x * db.y + da.y * db.x;
                if (det == 0.0)
                    break;
                // [da, -db] (dta, dtb) = -f
                const double dta = (-f.x * -db.y - -f.y * -db.x) / det;
                const double dtb = (da.x * -f.y - da.y * -f.x) / det;
                ta += dta;
                tb += dtb;
                if (std::fabs(dta) + std::fabs(dtb) < 1e-15)
                    break;
            }
            found.emplace_back(ta, tb);
        }
    }
    std::sort(found.begin(), found.end());
    // One crossing found at the shared end of two segments counts once.
    std::vector<std::pair<double, double>> unique;
    for (const auto& f : found)
        if (unique.empty() || std::fabs(unique.back().first - f.first) > 1e-8 ||
            std::fabs(unique.back().second - f.second) > 1e-8)
            unique.push_back(f);
    return unique;
}

TEST(NurbsIntersect, TwoCubicsWithManyCrossings) {
    std::mt19937 rng(47);
    const RefNurbs ra = zigzag(64, 1.0, 0.0, rng), rb = zigzag(64, 0.05, 0.01, rng, 0.0);
    ZuImpNurbCurve3d* a = makeCurve(ra);
    ZuImpNurbCurve3d* b = makeCurve(rb);
    const DeBoor da(ra), db(rb);
    const auto expected = crossings(da, db, 24);
    EXPECT_GE(expected.size(), 50u);
    ZuCurveIntData data;
    a->intersectWith(*b, kNormal, data, ZuContext::gTol);
    EXPECT_EQ(data.numIntPoints(), static_cast<int>(expected.size()));
    for (const auto& e : expected) {
        bool seen = false;
        for (int i = 0; i < data.numIntPoints(); ++i) {
            double s, t;
            data.getIntParams(i, s, t);
            seen = seen || (std::fabs(s - e.first) < 1e-9 && std::fabs(t - e.second) < 1e-9);
        }
        EXPECT_TRUE(seen) << e.first << " " << e.second << " " << da.point(e.first).x << " "
                          << da.point(e.first).y;
    }
    std::vector<std::pair<double, double>> found;
    for (int i = 0; i < data.numIntPoints(); ++i) {
        double s, t;
        data.getIntParams(i, s, t);
        found.emplace_back(s, t);
        EXPECT_LT(da.point(s).distanceTo(db.point(t)), 1e-9);
    }
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(found[i].second, expected[i].second, 1e-9);
    }
    delete a;
    delete b;
}

// Two waves that cross twice within a thin lens (crossings 0.04 apart along the curve, the
// curves 4e-4 apart between them) besides their other crossings: every crossing is found.
TEST(NurbsIntersect, ThinLenses) {
    std::mt19937 rng(47);
    const RefNurbs ra = zigzag(64, 1.0, 0.0, rng), rb = zigzag(64, 0.6, 0.05, rng, 0.0);
    ZuImpNurbCurve3d* a = makeCurve(ra);
    ZuImpNurbCurve3d* b = makeCurve(rb);
    const DeBoor da(ra), db(rb);
    const auto expected = crossings(da, db, 24);
    ZuCurveIntData data;
    a->intersectWith(*b, kNormal, data, ZuContext::gTol);
    EXPECT_EQ(data.numIntPoints(), static_cast<int>(expected.size()));
    for (const auto& e : expected) {
        bool seen = false;
        for (int i = 0; i < data.numIntPoints() && !seen; ++i) {
            double s, t;
            data.getIntParams(i, s, t);
            seen = std::fabs(s - e.first) < 1e-9 && std::fabs(t - e.second) < 1e-9;
        }
        EXPECT_TRUE(seen) << e.first << " " << e.second;
    }
    delete a;
    delete b;
}

// A cubic with a corner at t = 1 (a triple knot) at the point (1, 1).
RefNurbs corner() {
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    r.points = {ZuPoint3d(-2, -1, 0), ZuPoint3d(-1, 0.5, 0), ZuPoint3d(0, 1.2, 0),
                ZuPoint3d(1, 1, 0),   ZuPoint3d(2, 0, 0),    ZuPoint3d(2.5, -1, 0),
                ZuPoint3d(4, -1.5, 0)};
    return r;
}

TEST(NurbsIntersect, CornerMetOnce) {
    ZuImpNurbCurve3d* curve = makeCurve(corner());
    WyArray<double> breaks;
    ASSERT_EQ(curve->getParamsOfC1Discontinuity(breaks, ZuContext::gTol), 1);
    // A line through the corner that separates the two legs: one crossing, at the corner.
    const ZuImpLinearEnt3d line(ZuPoint3d(1, 1, 0), ZuVector3d(1, 3, 0), 0, 0);
    ZuCurveIntData data;
    EXPECT_EQ(curve->intersectWith(line, kNormal, data, ZuContext::gTol), 1);
    ASSERT_EQ(data.numIntPoints(), 1);
    EXPECT_LT(data.intPnt(0).distanceTo(ZuPoint3d(1, 1, 0)), 1e-9);
    double s, t;
    data.getIntParams(0, s, t);
    EXPECT_NEAR(s, 1.0, 1e-9);
    // A line crossing both legs away from the corner: two points, the roots of each piece.
    const ZuImpLinearEnt3d across(ZuPoint3d(0, 0.3, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData two;
    curve->intersectWith(across, kNormal, two, ZuContext::gTol);
    const auto expected =
        rootsAlong(DeBoor(corner()), [](const ZuPoint3d& p) { return p.y - 0.3; });
    expectSameRoots(firstParams(two), expected, 1e-9);
    delete curve;
}

TEST(NurbsIntersect, TouchesAreFound) {
    // The unit circle and the line y = 1 touch at (0, 1).
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    const ZuImpLinearEnt3d tangent(ZuPoint3d(-3, 1, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData data;
    circle->intersectWith(tangent, kNormal, data, ZuContext::gTol);
    ASSERT_EQ(data.numIntPoints(), 1);
    EXPECT_LT(data.intPnt(0).distanceTo(ZuPoint3d(0, 1, 0)), 1e-7);
    delete circle;
    // A cubic and its own tangent line at an interior parameter.
    std::mt19937 rng(5);
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    r.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 2, 0), ZuPoint3d(4, 0, 0)};
    ZuImpNurbCurve3d* arch = makeCurve(r);
    const DeBoor ref(r);
    ZuPoint3d p;
    ZuVector3d d;
    ref.eval(0.37, 3, p, &d);
    const ZuImpLinearEnt3d touch(p, d, 0, 0);
    ZuCurveIntData one;
    arch->intersectWith(touch, kNormal, one, ZuContext::gTol);
    ASSERT_EQ(one.numIntPoints(), 1);
    double s, t;
    one.getIntParams(0, s, t);
    EXPECT_NEAR(s, 0.37, 1e-6);
    delete arch;
}

TEST(NurbsIntersect, SharedStretchesAcrossCorners) {
    // A curve against its own copy shares all of itself: one stretch, the corner included.
    for (const RefNurbs& r : {corner(), unitCircle()}) {
        ZuImpNurbCurve3d* a = makeCurve(r);
        ZuImpNurbCurve3d* b = makeCurve(r);
        ZuCurveIntData data;
        EXPECT_EQ(a->intersectWith(*b, kNormal, data, ZuContext::gTol), 1);
        ASSERT_EQ(data.numOverlap(), 1);
        ZuImpInterval r1, r2;
        ZuPoint3d ps, pe;
        int direction;
        data.getOverlap(0, r1, r2, ps, pe, direction);
        EXPECT_NEAR(r1.lowerBound(), r.knots.front(), 1e-9);
        EXPECT_NEAR(r1.upperBound(), r.knots.back(), 1e-9);
        EXPECT_NEAR(r2.lowerBound(), r.knots.front(), 1e-9);
        EXPECT_NEAR(r2.upperBound(), r.knots.back(), 1e-9);
        EXPECT_EQ(direction, 1);
        delete a;
        delete b;
    }
}

TEST(NurbsIntersect, StandingStillInside) {
    // A double control point and a double knot: the curve stands still at t = 1, (1, 1).
    RefNurbs r;
    r.degree = 2;
    r.knots = {0, 0, 0, 1, 1, 2, 2, 2};
    r.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(0.5, 0.5, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(1, 1, 0),
                ZuPoint3d(2, 0, 0)};
    ZuImpNurbCurve3d* curve = makeCurve(r);
    // A line crossing both legs, and one through the still point.
    const ZuImpLinearEnt3d across(ZuPoint3d(0, 0.5, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData data;
    curve->intersectWith(across, kNormal, data, ZuContext::gTol);
    const auto expected = rootsAlong(DeBoor(r), [](const ZuPoint3d& p) { return p.y - 0.5; });
    expectSameRoots(firstParams(data), expected, 1e-9);
    delete curve;
}

TEST(NurbsIntersect, TheCallersOrder) {
    std::mt19937 rng(53);
    ZuImpNurbCurve3d* a = makeCurve(corner());
    ZuImpNurbCurve3d* b = makeCurve(zigzag(8, 1.0, 0.5, rng));
    ZuCurveIntData ab, ba;
    a->intersectWith(*b, kNormal, ab, ZuContext::gTol);
    b->intersectWith(*a, kNormal, ba, ZuContext::gTol);
    ASSERT_GT(ab.numIntPoints(), 0);
    ASSERT_EQ(ab.numIntPoints(), ba.numIntPoints());
    std::vector<std::pair<double, double>> x, y;
    for (int i = 0; i < ab.numIntPoints(); ++i) {
        double s, t;
        ab.getIntParams(i, s, t);
        x.emplace_back(s, t);
        ba.getIntParams(i, s, t);
        y.emplace_back(t, s);
    }
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(x[i].first, y[i].first, 1e-9);
        EXPECT_NEAR(x[i].second, y[i].second, 1e-9);
        EXPECT_LT(a->evalPoint(x[i].first).distanceTo(b->evalPoint(x[i].second)), 1e-9);
    }
    // Asked with the order already reversed, the cut curve writes in its caller's order.
    ZuCurveIntData reversed;
    reversed.reverseOrder();
    a->intersectWith(*b, kNormal, reversed, ZuContext::gTol);
    reversed.reverseOrder();
    ASSERT_EQ(reversed.numIntPoints(), ab.numIntPoints());
    for (int i = 0; i < reversed.numIntPoints(); ++i) {
        double s, t;
        reversed.getIntParams(i, s, t);
        EXPECT_LT(b->evalPoint(s).distanceTo(a->evalPoint(t)), 1e-9);
    }
    delete a;
    delete b;
}

// Random pairs of planar curves, crossing, nearly meeting and touching: the same points,
// parameters and configurations as the general search gives, and the crossings of the test's
// polylines.
TEST(NurbsIntersect, PlanarPairsAsTheGeneralSearch) {
    std::mt19937 rng(59);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        RefNurbs ra = randomClamped(rng, trial % 3 == 2 ? 2 : 3, 10, trial % 4 == 1, false);
        RefNurbs rb = randomClamped(rng, 3, 9, trial % 4 == 3, false);
        for (ZuPoint3d& p : ra.points)
            p.z = 0.0;
        for (ZuPoint3d& p : rb.points)
            p.z = 0.0;
        ZuImpNurbCurve3d* a = makeCurve(ra);
        ZuImpNurbCurve3d* b = makeCurve(rb);
        ZuCurveIntData mine, general;
        a->intersectWith(*b, kNormal, mine, ZuContext::gTol);
        ZuImpInterval r1, r2;
        a->getInterval(r1, 0, 0);
        b->getInterval(r2, 0, 0);
        zuiIntersectCurves(r1, r2, *a, *b, kNormal, general, ZuContext::gTol);
        const auto expected = crossings(DeBoor(ra), DeBoor(rb), 64);
        EXPECT_EQ(mine.numIntPoints(), static_cast<int>(expected.size()));
        // Every point the general search finds, with its configurations.
        EXPECT_GE(mine.numIntPoints(), general.numIntPoints());
        for (int j = 0; j < general.numIntPoints(); ++j) {
            double u, v;
            Zu::ZuXConfig d1, d2;
            general.getIntParams(j, u, v);
            general.getIntConfigs(j, d1, d2);
            bool same = false;
            for (int i = 0; i < mine.numIntPoints() && !same; ++i) {
                double s, t;
                Zu::ZuXConfig c1, c2;
                mine.getIntParams(i, s, t);
                mine.getIntConfigs(i, c1, c2);
                same = std::fabs(s - u) < 1e-9 && std::fabs(t - v) < 1e-9 && c1 == d1 && c2 == d2;
            }
            EXPECT_TRUE(same) << u << " " << v;
        }
        for (const auto& e : expected) {
            bool seen = false;
            for (int i = 0; i < mine.numIntPoints() && !seen; ++i) {
                double s, t;
                mine.getIntParams(i, s, t);
                seen = std::fabs(s - e.first) < 1e-9 && std::fabs(t - e.second) < 1e-9;
            }
            EXPECT_TRUE(seen) << e.first << " " << e.second;
        }
        delete a;
        delete b;
    }
    // Two circles that touch at (1, 0) and two that pass within 1e-6 of each other.
    RefNurbs left = unitCircle(), right = unitCircle(), near = unitCircle();
    for (ZuPoint3d& p : right.points)
        p.x += 2.0;
    for (ZuPoint3d& p : near.points)
        p.x += 2.0 + 1e-6;
    ZuImpNurbCurve3d* a = makeCurve(left);
    ZuImpNurbCurve3d* b = makeCurve(right);
    ZuImpNurbCurve3d* c = makeCurve(near);
    ZuCurveIntData touch, apart;
    a->intersectWith(*b, kNormal, touch, ZuContext::gTol);
    ASSERT_EQ(touch.numIntPoints(), 1);
    EXPECT_LT(touch.intPnt(0).distanceTo(ZuPoint3d(1, 0, 0)), 1e-7);
    a->intersectWith(*c, kNormal, apart, ZuContext::gTol);
    EXPECT_EQ(apart.numIntPoints(), 0);
    delete a;
    delete b;
    delete c;
}

TEST(NurbsIntersect, BadInput) {
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0.3, 0), ZuVector3d(1, 0, 0), 0, 0);
    TestNurbs empty(
        3, knots({0, 0, 0, 0, 1, 1, 1, 1}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 0)}),
        nullptr, 0);
    empty.empty();
    ZuCurveIntData data;
    EXPECT_EQ(empty.intersectWith(line, kNormal, data, ZuContext::gTol), 0);
    EXPECT_EQ(data.numIntPoints(), 0);
    RefNurbs broken = corner();
    broken.points[1] = ZuPoint3d(std::nan(""), 0, 0);
    ZuImpNurbCurve3d* bad = makeCurve(broken);
    ZuCurveIntData none;
    bad->intersectWith(line, kNormal, none, ZuContext::gTol);
    for (int i = 0; i < none.numIntPoints(); ++i)
        EXPECT_TRUE(std::isfinite(none.intPnt(i).x));
    delete bad;
}

// Shared stretches with lines, arcs and pieces of the curve itself: one overlap each, its ranges
// at the parameters the test finds on its own evaluator, and no scattered points.

struct Expected {
    double lo1, hi1, lo2, hi2;
    int direction;
};

// data holds exactly the overlaps expected (by their lower ends on the first curve) and no
// point.
void expectOverlaps(const ZuCurveIntData& data, const std::vector<Expected>& expected,
                    double tol = 1e-9) {
    EXPECT_EQ(data.numIntPoints(), 0);
    ASSERT_EQ(data.numOverlap(), static_cast<int>(expected.size()));
    std::vector<Expected> got;
    for (int j = 0; j < data.numOverlap(); ++j) {
        ZuImpInterval r1, r2;
        ZuPoint3d ps, pe;
        int direction;
        data.getOverlap(j, r1, r2, ps, pe, direction);
        got.push_back(
            {r1.lowerBound(), r1.upperBound(), r2.lowerBound(), r2.upperBound(), direction});
    }
    std::sort(got.begin(), got.end(),
              [](const Expected& x, const Expected& y) { return x.lo1 < y.lo1; });
    for (size_t j = 0; j < got.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(got[j].lo1, expected[j].lo1, tol);
        EXPECT_NEAR(got[j].hi1, expected[j].hi1, tol);
        EXPECT_NEAR(got[j].lo2, expected[j].lo2, tol);
        EXPECT_NEAR(got[j].hi2, expected[j].hi2, tol);
        EXPECT_EQ(got[j].direction, expected[j].direction);
    }
}

// Both orders of the pair: a against b as expected, b against a with the ranges exchanged.
void expectBothOrders(const ZuImpCurve3d& a, const ZuImpCurve3d& b,
                      const std::vector<Expected>& expected, double tol = 1e-9) {
    {
        SCOPED_TRACE("a with b");
        ZuCurveIntData data;
        EXPECT_EQ(a.intersectWith(b, kNormal, data, ZuContext::gTol), 1);
        expectOverlaps(data, expected, tol);
    }
    {
        SCOPED_TRACE("b with a");
        std::vector<Expected> swapped;
        for (const Expected& e : expected)
            swapped.push_back({e.lo2, e.hi2, e.lo1, e.hi1, e.direction});
        std::sort(swapped.begin(), swapped.end(),
                  [](const Expected& x, const Expected& y) { return x.lo1 < y.lo1; });
        ZuCurveIntData data;
        EXPECT_EQ(b.intersectWith(a, kNormal, data, ZuContext::gTol), 1);
        expectOverlaps(data, swapped, tol);
    }
}

// The parameter of the reference curve where the increasing g crosses 0, by bisection.
double crossing(const DeBoor& c, const std::function<double(const ZuPoint3d&)>& g) {
    double lo = c.lo(), hi = c.hi();
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        if (m == lo || m == hi)
            break;
        (g(c.point(m)) < 0.0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

const double kTwoPi = 6.283185307179586476925;

// The angle of the point about the origin in [0, 2 pi).
double angleOf(const ZuPoint3d& p) {
    const double a = std::atan2(p.y, p.x);
    return a < 0.0 ? a + kTwoPi : a;
}

TEST(NurbsIntersect, OverlapsWithArcsOfItsCircle) {
    const RefNurbs r = unitCircle();
    const DeBoor ref(r);
    ZuImpNurbCurve3d* circle = makeCurve(r);
    const auto paramAt = [&](double angle) {
        // The angle rises along the circle from 0 at t = 0 to 2 pi at t = 4.
        return crossing(ref, [&](const ZuPoint3d& p) {
            const double a = angleOf(p);
            return (p.y == 0.0 && p.x > 0.0 ? 0.0 : a) - angle;
        });
    };
    const ZuVector3d u(1, 0, 0), v(0, 1, 0);
    const double arcs[][2] = {{0.4, 2.3}, {1.0, 5.5}, {0.0, 1.5707963267948966}, {3.0, 6.0}};
    for (const auto& arc : arcs) {
        SCOPED_TRACE(arc[0]);
        const ZuImpEllipArc3d piece(ZuPoint3d(0, 0, 0), u, v, 1.0, 1.0, arc[0], arc[1]);
        expectBothOrders(
            *circle, piece,
            {{arc[0] == 0.0 ? 0.0 : paramAt(arc[0]), paramAt(arc[1]), arc[0], arc[1], 1}});
    }
    // An arc that runs the other way round, on a plane turned over.
    const ZuImpEllipArc3d back(ZuPoint3d(0, 0, 0), u, ZuVector3d(0, -1, 0), 1.0, 1.0, 0.5, 2.0);
    expectBothOrders(*circle, back, {{paramAt(kTwoPi - 2.0), paramAt(kTwoPi - 0.5), 0.5, 2.0, 0}});
    // An arc across the circle's seam shares two stretches, one at each end of the circle.
    const ZuImpEllipArc3d seam(ZuPoint3d(0, 0, 0), u, v, 1.0, 1.0, -0.7, 0.9);
    ZuCurveIntData data;
    EXPECT_EQ(circle->intersectWith(seam, kNormal, data, ZuContext::gTol), 1);
    expectOverlaps(data,
                   {{0.0, paramAt(0.9), 0.0, 0.9, 1}, {paramAt(kTwoPi - 0.7), 4.0, -0.7, 0.0, 1}});
    delete circle;
}

TEST(NurbsIntersect, TouchingArcsAreNoOverlap) {
    // The unit circle touched at (0, 1) from outside, from inside, and by a much larger circle
    // round it: one point each.
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    const ZuImpEllipArc3d outside(ZuPoint3d(0, 2, 0), kNormal, 1.0);
    const ZuImpEllipArc3d inside(ZuPoint3d(0, 0.5, 0), kNormal, 0.5);
    const ZuImpEllipArc3d flat(ZuPoint3d(0, -9, 0), kNormal, 10.0);
    for (const ZuImpEllipArc3d* other : {&outside, &inside, &flat}) {
        SCOPED_TRACE(other->majorRadius());
        ZuCurveIntData data;
        circle->intersectWith(*other, kNormal, data, ZuContext::gTol);
        EXPECT_EQ(data.numOverlap(), 0);
        EXPECT_EQ(data.numIntPoints(), 1);
        if (data.numIntPoints() < 1)
            continue;
        double s, t;
        data.getIntParams(0, s, t);
        EXPECT_NEAR(s, 1.0, 1e-5);
        EXPECT_LT(data.intPnt(0).distanceTo(ZuPoint3d(0, 1, 0)), 1e-9);
    }
    delete circle;
}

TEST(NurbsIntersect, OverlapsWithPiecesOfItself) {
    std::mt19937 rng(61);
    const RefNurbs wavy = zigzag(10, 1.0, 0.0, rng);
    struct Case {
        std::string name;
        RefNurbs ref;
        double a, b;
    };
    const std::vector<Case> cases = {{"circle", unitCircle(), 0.6, 2.7},
                                     {"circle to its end", unitCircle(), 1.25, 4.0},
                                     {"circle from its start", unitCircle(), 0.0, 1.3},
                                     {"wavy cubic", wavy, 1.7, 4.9},
                                     {"wavy cubic from its start", wavy, 0.0, 3.3},
                                     {"corner", corner(), 0.4, 1.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuImpNurbCurve3d* whole = makeCurve(c.ref);
        for (int hard = 0; hard < 2; ++hard) {
            SCOPED_TRACE(hard ? "hard trim" : "interval");
            ZuImpNurbCurve3d* piece = makeCurve(c.ref);
            if (hard)
                piece->hardTrimByParams(c.a, c.b);
            else
                piece->setInterval(ZuImpInterval(c.a, c.b), 1);
            ZuImpInterval range;
            piece->getInterval(range, 0, 0);
            ASSERT_NEAR(range.lowerBound(), c.a, 1e-12);
            ASSERT_NEAR(range.upperBound(), c.b, 1e-12);
            EXPECT_LT(piece->evalPoint(0.5 * (c.a + c.b))
                          .distanceTo(DeBoor(c.ref).point(0.5 * (c.a + c.b))),
                      1e-12);
            expectBothOrders(*whole, *piece, {{c.a, c.b, c.a, c.b, 1}});
            delete piece;
        }
        delete whole;
    }
}

TEST(NurbsIntersect, OverlapsOfStraightCurvesWithLines) {
    // Collinear control points along (1, 2, 2), unevenly spaced: the curve is straight but its
    // speed varies, so its parameters at points of the line come from the test's evaluator.
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    r.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(0.1, 0.2, 0.2), ZuPoint3d(1, 2, 2),
                ZuPoint3d(1.2, 2.4, 2.4), ZuPoint3d(3, 6, 6)};
    const DeBoor ref(r);
    ZuImpNurbCurve3d* straight = makeCurve(r);
    const auto paramAtX = [&](double x) {
        return crossing(ref, [x](const ZuPoint3d& p) { return p.x - x; });
    };
    // The whole line: the curve's whole range, at line parameters 3 and 6.
    const ZuImpLinearEnt3d line(ZuPoint3d(-3, -6, -6), ZuVector3d(1, 2, 2), 0, 0);
    expectBothOrders(*straight, line, {{0.0, 2.0, 3.0, 6.0, 1}});
    // Running the other way.
    const ZuImpLinearEnt3d back(ZuPoint3d(6, 12, 12), ZuVector3d(-1, -2, -2), 0, 0);
    expectBothOrders(*straight, back, {{0.0, 2.0, 3.0, 6.0, 0}});
    // A segment inside the curve, and one that sticks out past its start.
    const ZuImpLinearEnt3d inner(ZuPoint3d(0.6, 1.2, 1.2), ZuPoint3d(2.4, 4.8, 4.8), 1, 1);
    expectBothOrders(*straight, inner, {{paramAtX(0.6), paramAtX(2.4), 0.0, 1.0, 1}});
    const ZuImpLinearEnt3d out(ZuPoint3d(-1, -2, -2), ZuPoint3d(1, 2, 2), 1, 1);
    expectBothOrders(*straight, out, {{0.0, paramAtX(1.0), 0.5, 1.0, 1}});
    // A parallel line beside the curve meets nothing; a line through it crosses once.
    const ZuImpLinearEnt3d beside(ZuPoint3d(-3, -6, -5), ZuVector3d(1, 2, 2), 0, 0);
    ZuCurveIntData none;
    straight->intersectWith(beside, kNormal, none, ZuContext::gTol);
    EXPECT_EQ(none.numIntPoints(), 0);
    EXPECT_EQ(none.numOverlap(), 0);
    const ZuImpLinearEnt3d through(ZuPoint3d(1, 2, 2), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData one;
    straight->intersectWith(through, kNormal, one, ZuContext::gTol);
    EXPECT_EQ(one.numOverlap(), 0);
    ASSERT_EQ(one.numIntPoints(), 1);
    EXPECT_LT(one.intPnt(0).distanceTo(ZuPoint3d(1, 2, 2)), 1e-9);
    delete straight;
}

} // namespace
