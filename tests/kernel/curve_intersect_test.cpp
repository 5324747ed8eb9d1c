#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

struct Pair {
    double t1, t2;
    Zu::ZuXConfig c1, c2;
};

std::vector<Pair> pairsOf(const ZuCurveIntData& r) {
    std::vector<Pair> out;
    for (int i = 0; i < r.numIntPoints(); ++i) {
        Pair p;
        r.getIntParams(i, p.t1, p.t2);
        r.getIntConfigs(i, p.c1, p.c2);
        out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](const Pair& a, const Pair& b) { return a.t1 < b.t1; });
    return out;
}

// A test curve that does not take itself for equal to its copies unless asked to, so that the
// engine, not the overlap, answers for identical curves.
TestShape ellipse(double a, double b, const ZuPoint3d& c) {
    TestShape s = makeEllipse(a, b);
    TestShape base = s;
    s.point = [base, c](double t) { return base.point(t) + c.asVector(); };
    return s;
}

} // namespace

// Whichever curve is asked first, the pairs read in its own order, and the reverse-order flag
// is back as it was.
TEST(CurveIntersect, EitherCurveAnswersInTheAskersOrder) {
    TestCurve e(ellipse(2, 1, ZuPoint3d()), ZuImpInterval(0.0, 2 * kPi));
    TestCurve w(makeSinusoid(0.8, 1.3), ZuImpInterval(-3.0, 3.0));
    ZuCurveIntData ew, we;
    ASSERT_EQ(e.intersectWith(w, ZuVector3d::kZAxis, ew, kTol), 1);
    ASSERT_EQ(w.intersectWith(e, ZuVector3d::kZAxis, we, kTol), 1);
    EXPECT_EQ(ew.orderReversed(), 0);
    EXPECT_EQ(we.orderReversed(), 0);
    std::vector<Pair> a = pairsOf(ew), b = pairsOf(we);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 2u);
    std::sort(b.begin(), b.end(), [](const Pair& x, const Pair& y) { return x.t2 < y.t2; });
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].t1, b[i].t2, 1e-9);
        EXPECT_NEAR(a[i].t2, b[i].t1, 1e-9);
        EXPECT_EQ(a[i].c1, b[i].c2);
        EXPECT_EQ(a[i].c2, b[i].c1);
        // Each parameter names a point where both curves are.
        EXPECT_LT(e.exactPoint(a[i].t1).distanceTo(w.exactPoint(a[i].t2)), 1e-9);
    }
    // With the flag already set by a caller that hands the question on, the pairs are stored
    // for that caller: read back after toggling, they are in the other curve's order.
    ZuCurveIntData handed;
    handed.reverseOrder();
    w.intersectWith(e, ZuVector3d::kZAxis, handed, kTol);
    handed.reverseOrder();
    std::vector<Pair> c = pairsOf(handed);
    ASSERT_EQ(c.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(c[i].t1, a[i].t1, 1e-9);
}

// Two identical curves share everything: the overlap answers and no scattered points come.
TEST(CurveIntersect, IdenticalCurvesOverlap) {
    TestCurve w(makeSinusoid(0.8, 1.3), ZuImpInterval(-3.0, 3.0));
    TestCurve copy(w);
    ZuCurveIntData r;
    EXPECT_EQ(w.intersectWith(copy, ZuVector3d::kZAxis, r, kTol), 1);
    EXPECT_EQ(r.numOverlap(), 1);
    EXPECT_EQ(r.numIntPoints(), 0);
}

// A curve against a piece of itself, in both orders: one overlap over the piece, no point.
TEST(CurveIntersect, PiecesOfOneCurveOverlap) {
    TestCurve w(makeSinusoid(0.8, 1.3), ZuImpInterval(-3.0, 3.0));
    TestCurve piece(makeSinusoid(0.8, 1.3), ZuImpInterval(-1.2, 2.1));
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        ZuCurveIntData r;
        EXPECT_EQ((order ? piece : w).intersectWith(order ? w : piece, ZuVector3d::kZAxis, r, kTol),
                  1);
        EXPECT_EQ(r.numIntPoints(), 0);
        ASSERT_EQ(r.numOverlap(), 1);
        ZuImpInterval r1, r2;
        ZuPoint3d ps, pe;
        int direction;
        r.getOverlap(0, r1, r2, ps, pe, direction);
        EXPECT_NEAR(r1.lowerBound(), -1.2, 1e-12);
        EXPECT_NEAR(r1.upperBound(), 2.1, 1e-12);
        EXPECT_NEAR(r2.lowerBound(), -1.2, 1e-12);
        EXPECT_NEAR(r2.upperBound(), 2.1, 1e-12);
        EXPECT_EQ(direction, 1);
        EXPECT_LT(ps.distanceTo(ZuPoint3d(-1.2, 0.8 * std::sin(1.3 * -1.2), 0)), 1e-12);
        EXPECT_LT(pe.distanceTo(ZuPoint3d(2.1, 0.8 * std::sin(1.3 * 2.1), 0)), 1e-12);
    }
}

// A curve that runs along a line and then leaves it at a corner shares the stretch up to the
// corner; a parabola only touches its tangent line.
TEST(CurveIntersect, StretchesAlongALine) {
    TestCurve kinked(makeKinked(), ZuImpInterval(-2.0, 1.0));
    const ZuImpLinearEnt3d axis(ZuPoint3d(-5, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData r;
    EXPECT_EQ(kinked.intersectWith(axis, ZuVector3d::kZAxis, r, kTol), 1);
    EXPECT_EQ(r.numIntPoints(), 0);
    ASSERT_EQ(r.numOverlap(), 1);
    ZuImpInterval r1, r2;
    ZuPoint3d ps, pe;
    int direction;
    r.getOverlap(0, r1, r2, ps, pe, direction);
    EXPECT_NEAR(r1.lowerBound(), -2.0, 1e-12);
    EXPECT_NEAR(r1.upperBound(), 0.0, 1e-9);
    EXPECT_NEAR(r2.lowerBound(), 3.0, 1e-12);
    EXPECT_NEAR(r2.upperBound(), 5.0, 1e-9);
    EXPECT_EQ(direction, 1);

    TestCurve parabola(makeParabola(), ZuImpInterval(-2.0, 2.0));
    const ZuImpLinearEnt3d tangent(ZuPoint3d(1, 1, 0), ZuVector3d(1, 2, 0), 0, 0);
    ZuCurveIntData touch;
    EXPECT_EQ(parabola.intersectWith(tangent, ZuVector3d::kZAxis, touch, kTol), 1);
    EXPECT_EQ(touch.numOverlap(), 0);
    ASSERT_EQ(touch.numIntPoints(), 1);
    double t1, t2;
    touch.getIntParams(0, t1, t2);
    EXPECT_NEAR(t1, 1.0, 1e-5);
}

// Two ranges of one curve: the wave meets itself where the ranges overlap in space.
TEST(CurveIntersect, TwoRangesOfOneCurve) {
    TestCurve eight(makeFigureEight(), ZuImpInterval(0.0, 2 * kPi));
    ZuCurveIntData r;
    EXPECT_EQ(eight.intersectWith(ZuImpInterval(0.0, kPi), ZuImpInterval(kPi, 2 * kPi),
                                  ZuVector3d::kZAxis, r, kTol),
              1);
    std::vector<Pair> p = pairsOf(r);
    // The crossing at the origin, and the two places where the ranges join: at pi, and the
    // seam at 0 and 2 pi.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].t1, 0, 1e-9);
    EXPECT_NEAR(p[0].t2, 2 * kPi, 1e-9);
    EXPECT_NEAR(p[1].t1, kPi / 2, 1e-9);
    EXPECT_NEAR(p[1].t2, 1.5 * kPi, 1e-9);
    EXPECT_NEAR(p[2].t1, kPi, 1e-9);
    EXPECT_NEAR(p[2].t2, kPi, 1e-9);
}

// The self-intersections of closed and open curves: a closed curve's own closure is dropped,
// and the answer says whether anything is left.
TEST(CurveIntersect, SelfIntersectionsDropTheClosure) {
    struct Case {
        const char* what;
        TestShape shape;
        double lo, hi;
        std::vector<std::pair<double, double>> pairs;
    } cases[] = {
        {"figure-eight", makeFigureEight(2.0), 0, 2 * kPi, {{kPi / 2, 1.5 * kPi}}},
        {"curl", makeCurl(), -1.5, 1.5, {{-1, 1}}},
        {"circle", makeCircle(1.0), 0, 2 * kPi, {}},
        {"loop", makeLoop(), 0, kPi, {}},
    };
    for (const Case& c : cases) {
        TestCurve k(c.shape, ZuImpInterval(c.lo, c.hi));
        ZuCurveIntData r;
        EXPECT_EQ(k.intersectSelf(r, ZuVector3d::kZAxis, 0.0, kTol), c.pairs.empty() ? 0 : 1)
            << c.what;
        const std::vector<Pair> p = pairsOf(r);
        ASSERT_EQ(p.size(), c.pairs.size()) << c.what;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].t1, c.pairs[i].first, 1e-9) << c.what;
            EXPECT_NEAR(p[i].t2, c.pairs[i].second, 1e-9) << c.what;
        }
    }
}

// The offset of a curve meets itself where the curve bends tighter than the distance: an
// ellipse offset inwards by more than its smallest radius of curvature (b^2 / a) crosses itself
// twice, on the major axis.
TEST(CurveIntersect, SelfIntersectionsOfAnOffset) {
    TestCurve e(makeEllipse(2.0, 1.0), ZuImpInterval(0.0, 2 * kPi));
    e.setPeriod(2 * kPi);
    CountingHooks hooks;
    {
        ZuCurveIntData r;
        // Along +Z x the tangent of the counter-clockwise ellipse: inwards.
        ASSERT_EQ(e.intersectSelf(r, ZuVector3d::kZAxis, 0.9, kTol), 1);
        ASSERT_EQ(r.numIntPoints(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(r.intPnt(i).y, 0.0, 1e-9);
            // On the major axis, where the offset of the two arcs near x = +-2 meet.
            EXPECT_GT(std::fabs(r.intPnt(i).x), 0.5);
        }
        ZuCurveIntData none;
        EXPECT_EQ(e.intersectSelf(none, ZuVector3d::kZAxis, 0.3, kTol), 0);
        EXPECT_EQ(none.numIntPoints(), 0);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// The coarse test of two ranges in the XY plane, over the boxes of their chords.
TEST(CurveIntersect, BoundariesOverlap) {
    TestCurve line(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0.0, 10.0));
    TestCurve helix(makeHelix(1.0, 1.0), ZuImpInterval(0.0, 20.0));
    TestCurve arcish(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    struct Case {
        const char* what;
        const TestCurve* c;
        double a0, a1, b0, b1;
        int depth;
        bool expected;
    } cases[] = {
        // [0, 1] and [1, 2] share the point x = 1.
        {"touching chords", &line, 0, 1, 1, 2, 0, true},
        {"apart", &line, 0, 1, 2, 3, 0, false},
        {"apart, deeper", &line, 0, 1, 2, 3, 3, false},
        // One turn apart, the helix repeats its XY picture 2 pi higher.
        {"apart only in z", &helix, 0, 1, 2 * kPi, 2 * kPi + 1, 2, true},
        // The chords of a half circle each and of its other half: boxes share the diameter.
        {"halves of a circle", &arcish, 0, kPi, kPi, 2 * kPi, 0, true},
        // Overlapping chords and a depth below 0: the answer comes at once.
        {"a negative depth ends", &line, 0, 1, 0.5, 3, -5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            c.c->boundariesOverlap(ZuImpInterval(c.a0, c.a1), ZuImpInterval(c.b0, c.b1), c.depth),
            c.expected)
            << c.what;
}

// Candidates outside either curve's bounds go; the others keep their order.
TEST(CurveIntersect, TestIntPointsKeepsThoseWithinBounds) {
    const ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    const ZuImpLinearEnt3d b(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    WyArray<ZuPoint3d> points;
    points.append(ZuPoint3d(0.2, 0, 0));
    points.append(ZuPoint3d(2.0, 0, 0));
    points.append(ZuPoint3d(0.7, 0, 0));
    points.append(ZuPoint3d(0.9, 0, 0));
    int count = 3;
    a.testIntPoints(b, count, points, kTol);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[0].x, 0.2);
    EXPECT_EQ(points[1].x, 0.7);
    EXPECT_EQ(points[2].x, 0.9); // beyond the count: untouched

    WyArray<ZuPoint3d> first, second;
    for (double x : {0.1, 0.5, 0.8}) {
        first.append(ZuPoint3d(x, 0, 0));
        second.append(ZuPoint3d(x * 6, 0, 0));
    }
    count = 100; // more than the arrays hold
    a.testIntPoints(b, count, first, second, kTol);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(first[1].x, 0.5);
    EXPECT_EQ(second[1].x, 3.0);
}

// Newton from given parameters: from inside the intervals it finds the meeting point; from
// outside either it fails and leaves its arguments; against a line it works on the line's own
// parameter, however far its base point.
TEST(CurveIntersect, IntersectLocal) {
    TestCurve c(makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    // Open ends stand in at 1e10 along the line: a fraction of that segment would resolve
    // points only to 2e-6.
    const ZuImpLinearEnt3d far(ZuPoint3d(1, -3e4, 0), ZuVector3d(0, 1, 0), 0, 0);
    double t1 = 1.2, t2 = 3e4;
    ZuPoint3d p;
    ASSERT_EQ(c.intersectLocal(far, t1, t2, 2, p, kTol), 1);
    EXPECT_NEAR(t1, kPi / 3, 1e-10);
    EXPECT_NEAR(t2, 3e4 + std::sqrt(3.0), 1e-10);
    EXPECT_LT(p.distanceTo(ZuPoint3d(1, std::sqrt(3.0), 0)), 1e-10);

    TestCurve w(makeSinusoid(1.0, 1.0), ZuImpInterval(0.0, 6.0));
    for (double start : {-0.5, 6.5}) {
        double a = start, b = 1.0;
        ZuPoint3d q(7, 7, 7);
        EXPECT_EQ(c.intersectLocal(w, a, b, 2, q, kTol), 0);
        EXPECT_EQ(a, start);
        EXPECT_EQ(q.x, 7);
        a = 1.0;
        b = start;
        EXPECT_EQ(c.intersectLocal(w, a, b, 2, q, kTol), 0);
        EXPECT_EQ(b, start);
    }
}

// A tolerance that is negative or no number decides nothing: every operation answers 0 and
// leaves its outputs.
TEST(CurveIntersect, UnusableTolerances) {
    TestCurve eight(makeFigureEight(), ZuImpInterval(0.0, 2 * kPi));
    TestCurve copy(eight);
    TestCurve w(makeSinusoid(1.0, 1.0), ZuImpInterval(0.0, 6.0));
    for (double bad : {kNaN, -1e-10}) {
        for (int which = 0; which < 2; ++which) {
            ZuTol tol;
            if (which)
                tol.setEqualVector(bad);
            else
                tol.setEqualPoint(bad);
            ZuCurveIntData r;
            EXPECT_EQ(eight.intersectWith(w, ZuVector3d::kZAxis, r, tol), 0);
            EXPECT_EQ(eight.intersectSelf(r, ZuVector3d::kZAxis, 0.0, tol), 0);
            EXPECT_EQ(eight.overlap(copy, r, tol), 0);
            EXPECT_EQ(r.numIntPoints() + r.numOverlap(), 0);
            EXPECT_EQ(eight.isSelfIntersecting(tol), 0);
            double t1 = 0.3, t2 = 0.3;
            ZuPoint3d p(7, 7, 7);
            if (!which) {
                EXPECT_EQ(eight.intersectLocal(w, t1, t2, 2, p, tol), 0);
                EXPECT_EQ(t1, 0.3);
                EXPECT_EQ(p.x, 7);
            }
        }
    }
}
