// Rational, closed, periodic and open forms of NURBS curves under both settings of the
// periodic-spline switch; joining, splitting and hard trimming, each checked against the
// test's Cox-de Boor evaluator on the curves as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpLinearEnt3d.h"

using namespace zutest;

namespace {

// Sets the periodic-spline switch for one test and clears it again.
struct SwitchSet {
    SwitchSet() { zuiSetPeriodicSplineVersion(0); }
    ~SwitchSet() { zuiSetPeriodicSplineVersion(1); }
};

TestNurbs curveOf(const RefNurbs& r) {
    ZuImpNurbCurve3d* raw = makeCurve(r);
    TestNurbs c(*raw);
    delete raw;
    return c;
}

TestNurbs periodicOf(const PeriodicData& d) {
    ZuImpNurbCurve3d* raw = makePeriodic(d);
    TestNurbs c(*raw);
    delete raw;
    return c;
}

// An open clamped cubic with n control points on uniform knots, points on a spiral.
RefNurbs openCubic(int n) {
    RefNurbs r;
    r.degree = 3;
    for (int i = 0; i < 4; ++i)
        r.knots.push_back(0);
    for (int i = 1; i < n - 3; ++i)
        r.knots.push_back(i);
    for (int i = 0; i < 4; ++i)
        r.knots.push_back(n - 3);
    for (int i = 0; i < n; ++i)
        r.points.emplace_back(std::cos(0.9 * i) * (1 + 0.3 * i), std::sin(0.9 * i) * (1 + 0.3 * i),
                              0.1 * i);
    return r;
}

TestNurbs fitCurve(const std::vector<ZuPoint3d>& points) {
    const ZuImpNurbCurve3d raw(points3(points), ZuContext::gTol);
    return TestNurbs(raw);
}

bool closes(const ZuImpNurbCurve3d& c) {
    return dist(c.evalPoint(c.startParam()), c.evalPoint(c.endParam())) < 1e-12;
}

} // namespace

// makeRational keeps the curve; the stored points carry the weights.
TEST(NurbsShapeForms, Rational) {
    std::mt19937 rng(61);
    const RefNurbs plain = randomClamped(rng, 3, 7, false);
    TestNurbs c = curveOf(plain);
    c.makeRational(2.0);
    EXPECT_EQ(c.isRational(), 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(c.weightAt(i), 2.0);
        EXPECT_EQ(c.stored()[i], plain.points[i] * 2.0);
    }
    EXPECT_LT(deviationFrom(c, plain, 0, plain.domainEnd()), 1e-14);
    TestNurbs one = curveOf(plain);
    one.makeRational(1.0);
    EXPECT_EQ(one.isRational(), 1);
    EXPECT_EQ(one.stored()[3], plain.points[3]);
    EXPECT_EQ(one.weightAt(3), 1.0);
    // A rational curve: every weight scaled, the curve the same.
    const RefNurbs rational = randomClamped(rng, 2, 6, true);
    TestNurbs r = curveOf(rational);
    r.makeRational(0.5);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(r.weightAt(i), 0.5 * rational.weights[i], 1e-15);
    EXPECT_LT(deviationFrom(r, rational, 0, rational.domainEnd()), 1e-14);
    // Weights that are no positive numbers are refused.
    for (double w : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        TestNurbs bad = curveOf(plain);
        Listener heard(bad);
        bad.makeRational(w);
        EXPECT_EQ(bad.isRational(), 0) << w;
        EXPECT_EQ(heard.events(), "") << w;
    }
}

// With the switch clear, a curve without fit data closes into the uniform periodic curve of its
// control polygon, less the points that repeat the first.
TEST(NurbsShapeForms, ClosingWithTheSwitchClear) {
    struct Row {
        std::string name;
        RefNurbs ref;
        int pointsAfter; // 0: left as it was
    };
    RefNurbs repeated = openCubic(6);
    repeated.points[1] = repeated.points[0];
    RefNurbs few = openCubic(4);
    few.points[1] = few.points[0];
    few.points[2] = few.points[0];
    std::vector<Row> rows = {
        {"six points", openCubic(6), 6},
        {"second repeats the first", repeated, 5},
        {"too few left", few, 0},
    };
    for (const Row& r : rows) {
        TestNurbs c = curveOf(r.ref);
        c.makeClosed();
        if (r.pointsAfter == 0) {
            EXPECT_FALSE(c.isPeriodic()) << r.name;
            EXPECT_EQ(values(c.knots()), r.ref.knots) << r.name;
            continue;
        }
        EXPECT_TRUE(c.isPeriodic()) << r.name;
        ASSERT_EQ(c.numControlPoints(), r.pointsAfter) << r.name;
        std::vector<double> k;
        std::vector<ZuPoint3d> pts;
        for (int i = 0; i <= r.pointsAfter; ++i)
            k.push_back(i);
        for (int i = r.ref.count() - r.pointsAfter; i < r.ref.count(); ++i)
            pts.push_back(r.ref.points[i]);
        EXPECT_EQ(values(c.knots()), k) << r.name;
        const RefNurbs uniform = RefNurbs::unrollPeriodic(3, k, pts);
        EXPECT_LT(deviationFrom(c, uniform, 0, r.pointsAfter), 1e-12) << r.name;
        EXPECT_EQ(c.startParam(), 0.0);
        EXPECT_EQ(c.endParam(), r.pointsAfter);
    }
    // A closed curve is left alone: nothing is changed or announced.
    TestNurbs closed = periodicOf(periodicCubic());
    closed.setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm);
    const std::vector<double> before = values(closed.knots());
    Listener heard(closed);
    closed.makeClosed();
    EXPECT_EQ(values(closed.knots()), before);
    EXPECT_EQ(heard.events(), "");
    // Fit data closes and the curve follows it.
    TestNurbs fitted =
        fitCurve({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0), ZuPoint3d(0, 2, 1)});
    fitted.makeClosed();
    EXPECT_EQ(fitted.numFitPoints(), 5);
    EXPECT_TRUE(closes(fitted));
    EXPECT_EQ(fitted.isInterpolating(), 1);
}

// With the switch set, a curve without fit data closes with a cubic bridge from its end back to
// its start: the old curve stays as it was, and the bridge leaves and arrives along the old
// end tangents.
TEST(NurbsShapeForms, ClosingWithTheSwitchSet) {
    SwitchSet on;
    RefNurbs quadratic;
    quadratic.degree = 2;
    quadratic.knots = {0, 0, 0, 1, 2, 2, 2};
    quadratic.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(2, 1, 0), ZuPoint3d(4, 0, 0),
                        ZuPoint3d(4, 3, 0)};
    for (const RefNurbs& r : {quadratic, openCubic(6)}) {
        TestNurbs c = curveOf(r);
        const ZuVector3d startTangent = r.eval(r.domainStart(), 1);
        const ZuVector3d endTangent = r.eval(r.domainEnd(), 1);
        c.makeClosed();
        EXPECT_EQ(c.degree(), 3);
        EXPECT_FALSE(c.isPeriodic());
        EXPECT_TRUE(closes(c));
        EXPECT_EQ(c.startParam(), r.domainStart());
        // The old curve is the first part, unchanged.
        EXPECT_LT(deviationFrom(c, r, r.domainStart(), r.domainEnd()), 1e-12);
        // The bridge starts along the old end tangent and arrives along the old start one.
        WyArray<ZuVector3d> right, end;
        c.evalPointOnRight(r.domainEnd(), 1, right);
        c.evalPoint(c.endParam(), 1, end);
        EXPECT_NEAR(right[0].normal(ZuContext::gTol).dotProduct(endTangent.normal(ZuContext::gTol)),
                    1.0, 1e-12);
        EXPECT_NEAR(end[0].normal(ZuContext::gTol).dotProduct(startTangent.normal(ZuContext::gTol)),
                    1.0, 1e-12);
    }
    // makePeriodic closes the same way and stays in the clamped form, answering true.
    TestNurbs p = curveOf(openCubic(6));
    EXPECT_TRUE(p.makePeriodic());
    EXPECT_FALSE(p.isPeriodic());
    EXPECT_TRUE(closes(p));
    // Fit data closes, the curve regenerated through it.
    TestNurbs fitted =
        fitCurve({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0), ZuPoint3d(0, 2, 1)});
    fitted.makeClosed();
    EXPECT_EQ(fitted.numFitPoints(), 5);
    EXPECT_TRUE(closes(fitted));
    EXPECT_EQ(fitted.isInterpolating(), 1);
}

// With the switch set, a kinked fitted curve closes through its fit data: one more fit point
// and one more knot, the kink kept, every fit point passed through.
TEST(NurbsShapeForms, ClosingAKinkedCurveWithTheSwitchSet) {
    SwitchSet on;
    const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 6, 6, 6, 6};
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < 11; ++i)
        p.emplace_back(i, std::sin(1.3 * i), 0.4 * std::cos(0.7 * i));
    TestNurbs c(3, knots(k), points3(p), nullptr, 0);
    ASSERT_EQ(c.buildFitData(Zu::kKnotsUndetermined), 1);
    ASSERT_EQ(c.numFitPoints(), 7);
    const RefNurbs original = refOf(c);
    c.makeClosed();
    ASSERT_EQ(c.numFitPoints(), 8);
    EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4);
    EXPECT_EQ(c.knots().multiplicityAt(3.0), 3);
    EXPECT_TRUE(closes(c));
    const ZuImpFitData3d* fit = c.fitData();
    for (int i = 0; i < 8; ++i)
        EXPECT_LT(dist(c.evalPoint(fit->knotAt(i)), fit->fitPointAt(i)), 1e-11) << i;
    // The stretch before the kink is the one the curve had.
    for (int i = 0; i <= 30; ++i)
        EXPECT_LT(dist(c.evalPoint(0.1 * i), original.point(0.1 * i)), 1e-11);
}

// Periodic and closed forms both ways: a closed curve that joins smoothly becomes periodic and
// back with the same points; one that only meets itself at a corner is not periodic.
TEST(NurbsShapeForms, PeriodicAndBack) {
    const RefNurbs ref = refOf(periodicCubic());
    TestNurbs c = periodicOf(periodicCubic());
    c.makeNonPeriodic();
    EXPECT_FALSE(c.isPeriodic());
    EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4);
    EXPECT_LT(deviationFrom(c, ref, 0, 8.25), 1e-12);
    EXPECT_TRUE(c.makePeriodic());
    EXPECT_TRUE(c.isPeriodic());
    EXPECT_EQ(c.numKnots(), 8);
    EXPECT_LT(deviationFrom(c, ref, 0, 8.25), 1e-12);
    // Closed at a corner: the control polygon returns to its start without a common tangent.
    RefNurbs corner = openCubic(6);
    corner.points[5] = corner.points[0];
    TestNurbs k = curveOf(corner);
    EXPECT_FALSE(k.makePeriodic());
    EXPECT_FALSE(k.isPeriodic());
    EXPECT_LT(deviationFrom(k, corner, 0, corner.domainEnd()), 1e-12);
    // A curve that is a point is degenerate.
    RefNurbs point = openCubic(4);
    for (ZuPoint3d& q : point.points)
        q = ZuPoint3d(1, 1, 1);
    TestNurbs pt = curveOf(point);
    EXPECT_FALSE(pt.makePeriodic());
}

// makeOpen under both switch settings.
TEST(NurbsShapeForms, Opening) {
    // Switch clear, periodic without fit data: clamped over the same control points.
    TestNurbs c = periodicOf(periodicCubic());
    c.makeOpen();
    EXPECT_FALSE(c.isPeriodic());
    EXPECT_EQ(c.numControlPoints(), 7);
    EXPECT_EQ(values(c.knots()), (std::vector<double>{0, 0, 0, 0, 1, 2.5, 3, 4.5, 4.5, 4.5, 4.5}));
    EXPECT_LT(dist(c.evalPoint(c.startParam()), periodicCubic().points[0]), 1e-14);
    // Three points of degree 3: the degree drops first.
    PeriodicData three;
    three.degree = 3;
    three.knots = {0, 1, 2, 3};
    three.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0)};
    TestNurbs t = periodicOf(three);
    ASSERT_TRUE(t.isPeriodic());
    t.makeOpen();
    EXPECT_EQ(t.degree(), 2);
    EXPECT_EQ(t.numKnots(), t.numControlPoints() + 3);
    EXPECT_TRUE(std::isfinite(t.evalPoint(t.endParam()).x));
    // Switch clear, open closed curve without fit data: the last control point goes.
    RefNurbs loop = openCubic(7);
    loop.points[6] = loop.points[0];
    TestNurbs l = curveOf(loop);
    l.makeOpen();
    EXPECT_EQ(l.numControlPoints(), 6);
    // With fit data: the last fit point goes.
    TestNurbs f =
        fitCurve({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0), ZuPoint3d(0, 0, 0)});
    f.makeOpen();
    EXPECT_EQ(f.numFitPoints(), 3);
    EXPECT_FALSE(closes(f));
    // A curve that is not closed stays as it is.
    TestNurbs open = curveOf(openCubic(6));
    open.makeOpen();
    EXPECT_EQ(open.numControlPoints(), 6);
    // Switch set: the last span is cut off.
    SwitchSet on;
    TestNurbs s = periodicOf(periodicCubic());
    s.makeOpen();
    EXPECT_FALSE(s.isPeriodic());
    EXPECT_EQ(s.startParam(), 0.0);
    EXPECT_EQ(s.endParam(), 7.0);
    EXPECT_LT(deviationFrom(s, refOf(periodicCubic()), 0, 7), 1e-12);
}

// joinWith appends the other curve: each original comes back on its own range, the junction
// knot loses one copy where the ends meet, weights and degrees are matched.
TEST(NurbsShapeForms, Joining) {
    std::mt19937 rng(67);
    RefNurbs first = randomClamped(rng, 3, 7, false);
    RefNurbs second = randomClamped(rng, 3, 6, false);
    const ZuVector3d move = first.point(first.domainEnd()) - second.point(0);
    for (ZuPoint3d& q : second.points)
        q += move;
    RefNurbs quadratic = randomClamped(rng, 2, 5, false);
    const ZuVector3d moveQ = first.point(first.domainEnd()) - quadratic.point(0);
    for (ZuPoint3d& q : quadratic.points)
        q += moveQ;
    RefNurbs rational = randomClamped(rng, 3, 6, true);
    const ZuVector3d moveR = first.point(first.domainEnd()) - rational.point(0);
    for (ZuPoint3d& q : rational.points)
        q += moveR;
    struct Row {
        std::string name;
        RefNurbs head, tail;
    };
    for (const Row& r :
         {Row{"two cubics", first, second}, Row{"cubic and quadratic", first, quadratic},
          Row{"quadratic and cubic", quadratic, second}, Row{"plain and rational", first, rational},
          Row{"rational and plain", rational, second}}) {
        RefNurbs head = r.head, tail = r.tail;
        // The tail starts where the head ends.
        const ZuVector3d shift = head.point(head.domainEnd()) - tail.point(tail.domainStart());
        for (ZuPoint3d& q : tail.points)
            q += shift;
        TestNurbs c = curveOf(head);
        const TestNurbs other = curveOf(tail);
        Listener heard(c);
        c.joinWith(other, ZuContext::gTol);
        EXPECT_EQ(heard.events().back(), 'm') << r.name;
        const int p = std::max(head.degree, tail.degree);
        EXPECT_EQ(c.degree(), p) << r.name;
        const double k = head.domainEnd();
        EXPECT_EQ(c.knots().multiplicityAt(k), p) << r.name;
        EXPECT_EQ(c.startParam(), head.domainStart()) << r.name;
        EXPECT_NEAR(c.endParam(), k + tail.domainEnd() - tail.domainStart(), 1e-14) << r.name;
        EXPECT_LT(deviationFrom(c, head, head.domainStart(), k), 1e-12) << r.name;
        double worst = 0.0;
        for (int i = 0; i <= 200; ++i) {
            const double u = tail.domainStart() + (tail.domainEnd() - tail.domainStart()) * i / 200;
            worst = std::fmax(worst, dist(c.evalPoint(k + u - tail.domainStart()), tail.eval(u)));
        }
        EXPECT_LT(worst, 1e-12) << r.name;
        EXPECT_EQ(c.isRational(), head.weights.empty() && tail.weights.empty() ? 0 : 1);
    }
    // A gap beyond the tolerance is refused; within it the curve keeps a break there.
    TestNurbs c = curveOf(first);
    RefNurbs apart = second;
    for (ZuPoint3d& q : apart.points)
        q += ZuVector3d(0, 0, 1e-3);
    const TestNurbs other = curveOf(apart);
    Listener heard(c);
    c.joinWith(other, ZuContext::gTol);
    EXPECT_EQ(heard.events(), "");
    EXPECT_EQ(values(c.knots()), first.knots);
    ZuTol loose;
    loose.setEqualPoint(1e-2);
    c.joinWith(other, loose);
    EXPECT_EQ(c.knots().multiplicityAt(first.domainEnd()), 4);
    EXPECT_LT(deviationFrom(c, first, 0, first.domainEnd()), 1e-12);
    // Unusable tolerances and periodic curves are refused.
    TestNurbs d = curveOf(first);
    ZuTol nanTol;
    nanTol.setEqualPoint(std::nan(""));
    d.joinWith(curveOf(second), nanTol);
    EXPECT_EQ(values(d.knots()), first.knots);
    d.joinWith(periodicOf(periodicCubic()), ZuContext::gTol);
    EXPECT_EQ(values(d.knots()), first.knots);
    // Each curve joins as its interval shows it.
    TestNurbs trimmed = curveOf(first);
    const double a = 0.2 * first.domainEnd(), b = 0.7 * first.domainEnd();
    trimmed.setInterval(ZuImpInterval(a, b, 1e-12), 1);
    RefNurbs after = second;
    const ZuVector3d toB = first.point(b) - second.point(0);
    for (ZuPoint3d& q : after.points)
        q += toB;
    trimmed.joinWith(curveOf(after), ZuContext::gTol);
    EXPECT_EQ(trimmed.startParam(), a);
    EXPECT_LT(dist(trimmed.evalPoint(a), first.point(a)), 1e-12);
    EXPECT_LT(deviationFrom(trimmed, first, a, b), 1e-12);
}

// The curve's join: NURBS curves that meet become one NURBS curve; a gap or another kind makes
// a composite of the two.
TEST(NurbsShapeForms, JoinMakesOneCurveOrAComposite) {
    std::mt19937 rng(71);
    const RefNurbs first = randomClamped(rng, 3, 6, false);
    RefNurbs second = randomClamped(rng, 3, 5, false);
    const ZuVector3d shift = first.point(first.domainEnd()) - second.point(0);
    for (ZuPoint3d& q : second.points)
        q += shift;
    TestNurbs a = curveOf(first);
    TestNurbs b = curveOf(second);
    ZuImpCurve3d* joined = a.join(&b, ZuContext::gTol);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->type(0), Zu::kNurbCurve3d);
    EXPECT_EQ(static_cast<ZuImpNurbCurve3d*>(joined)->numControlPoints(), 6 + 5 - 1);
    delete joined;
    RefNurbs apart = second;
    for (ZuPoint3d& q : apart.points)
        q += ZuVector3d(1, 0, 0);
    TestNurbs c = curveOf(apart);
    joined = a.join(&c, ZuContext::gTol);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->type(0), Zu::kCompositeCurve3d);
    WyArray<void*> members;
    static_cast<ZuImpCompositeCurve3d*>(joined)->getCurveList(members);
    EXPECT_EQ(members.length(), 2);
    joined->deleteIfNotUsed();
    ZuImpLinearEnt3d line(first.point(first.domainEnd()), ZuPoint3d(9, 9, 9), 1, 1);
    joined = a.join(&line, ZuContext::gTol);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->type(0), Zu::kCompositeCurve3d);
    joined->deleteIfNotUsed();
}

// The pieces of a split are the curve before and after the parameter, and join back into it.
TEST(NurbsShapeForms, SplitPiecesJoinBack) {
    std::mt19937 rng(73);
    RefNurbs r = randomClamped(rng, 3, 12, true, false);
    // A double knot and one of the degree's multiplicity to split at.
    const double d2 = r.knots[5], d3 = r.knots[8];
    r.knots[6] = d2;
    r.knots[9] = d3;
    r.knots[10] = d3;
    ASSERT_LT(r.knots[10], r.knots[11]);
    const TestNurbs c = curveOf(r);
    for (double t : {0.31 * r.domainEnd(), d2, d3, 0.93 * r.domainEnd()}) {
        ZuImpCurve3d *left = nullptr, *right = nullptr;
        c.getSplitCurves(t, left, right);
        ASSERT_NE(left, nullptr) << t;
        ASSERT_NE(right, nullptr) << t;
        ZuImpNurbCurve3d* l = static_cast<ZuImpNurbCurve3d*>(left);
        ZuImpNurbCurve3d* rt = static_cast<ZuImpNurbCurve3d*>(right);
        EXPECT_LT(dist(l->evalPoint(t), r.eval(t)), 1e-12) << t;
        EXPECT_LT(dist(rt->evalPoint(t), r.eval(t)), 1e-12) << t;
        EXPECT_LT(deviationFrom(*l, r, 0, t), 1e-12) << t;
        EXPECT_LT(deviationFrom(*rt, r, t, r.domainEnd()), 1e-12) << t;
        l->joinWith(*rt, ZuContext::gTol);
        EXPECT_EQ(l->startParam(), 0.0) << t;
        EXPECT_NEAR(l->endParam(), r.domainEnd(), 1e-14) << t;
        EXPECT_LT(deviationFrom(*l, r, 0, r.domainEnd(), 600), 1e-12) << t;
        delete left;
        delete right;
    }
    // Definitions whose ends were not clamped as given, split anywhere: the pieces are the
    // curve on either side, or there are none.
    std::mt19937 more(73);
    for (int trial = 0; trial < 8; ++trial) {
        RefNurbs u = randomClamped(more, 3, 10, trial % 2 == 0, false);
        u.knots[7] = u.knots[6];
        u.knots[9] = u.knots[8];
        u.knots[10] = u.knots[8];
        std::sort(u.knots.begin(), u.knots.end());
        const TestNurbs v = curveOf(u);
        const double a = v.startParam(), b = v.endParam();
        for (int i = -2; i <= 42; ++i) {
            const double t = a + (b - a) * i / 40;
            ZuImpCurve3d *left = nullptr, *right = nullptr;
            v.getSplitCurves(t, left, right);
            EXPECT_EQ(left == nullptr, right == nullptr);
            if (left) {
                EXPECT_LT(dist(static_cast<ZuImpNurbCurve3d*>(left)->evalPoint(t), v.evalPoint(t)),
                          1e-12);
                EXPECT_LT(dist(static_cast<ZuImpNurbCurve3d*>(right)->evalPoint(t), v.evalPoint(t)),
                          1e-12);
            }
            delete left;
            delete right;
        }
    }
    for (double t : {0.0, r.domainEnd(), -1.0, r.domainEnd() + 1, std::nan("")}) {
        ZuImpCurve3d *left = nullptr, *right = nullptr;
        c.getSplitCurves(t, left, right);
        EXPECT_EQ(left, nullptr) << t;
        EXPECT_EQ(right, nullptr) << t;
    }
}

// Hard trimming cuts the definition down to [a, b] with the same curve there.
TEST(NurbsShapeForms, HardTrim) {
    std::mt19937 rng(79);
    const RefNurbs r = randomClamped(rng, 3, 9, true);
    const double e = r.domainEnd();
    struct Row {
        double a, b;
        bool cut;
    };
    for (const Row& row :
         {Row{0.25 * e, 0.75 * e, true}, Row{0.0, 0.5 * e, true}, Row{0.5 * e, e, true},
          Row{r.knots[5], r.knots[7], true}, Row{0.0, e, false}}) {
        TestNurbs c = curveOf(r);
        c.hardTrimByParams(row.a, row.b);
        EXPECT_EQ(c.startParam(), row.a);
        EXPECT_EQ(c.endParam(), row.b);
        EXPECT_EQ(c.knots().multiplicityAt(row.a), 4);
        EXPECT_EQ(c.knots().multiplicityAt(row.b), 4);
        EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4);
        if (!row.cut) {
            EXPECT_EQ(values(c.knots()), r.knots);
        }
        EXPECT_EQ(c.knotAt(0), row.a);
        EXPECT_EQ(c.knotAt(c.numKnots() - 1), row.b);
        EXPECT_LT(deviationFrom(c, r, row.a, row.b, 400), 1e-12);
    }
    // Parameters outside the domain or out of order change nothing.
    for (const Row& row :
         {Row{-1.0, 0.5 * e, false}, Row{0.5 * e, e + 1, false}, Row{0.6 * e, 0.4 * e, false},
          Row{0.5 * e, 0.5 * e, false}, Row{std::nan(""), 0.5 * e, false}}) {
        TestNurbs c = curveOf(r);
        c.hardTrimByParams(row.a, row.b);
        EXPECT_EQ(values(c.knots()), r.knots);
        EXPECT_EQ(c.endParam(), e);
    }
    // hardTrim cuts the definition to the interval.
    TestNurbs c = curveOf(r);
    c.setInterval(ZuImpInterval(0.1 * e, 0.8 * e, 1e-12), 1);
    c.hardTrim();
    EXPECT_EQ(c.knotAt(0), 0.1 * e);
    EXPECT_EQ(c.knotAt(c.numKnots() - 1), 0.8 * e);
    EXPECT_LT(deviationFrom(c, r, 0.1 * e, 0.8 * e), 1e-12);
    // An open side of the interval reaches the end of the domain.
    TestNurbs open = curveOf(r);
    open.setInterval(ZuImpInterval(0, 0.6 * e, 1e-12), 1);
    ASSERT_FALSE(open.storedInterval().isBoundedBelow());
    open.hardTrim();
    EXPECT_EQ(open.knotAt(0), 0.0);
    EXPECT_EQ(open.knotAt(open.numKnots() - 1), 0.6 * e);
    EXPECT_LT(deviationFrom(open, r, 0, 0.6 * e), 1e-12);
    // A periodic curve is trimmed in its clamped form.
    TestNurbs p = periodicOf(periodicCubic());
    p.hardTrimByParams(1.5, 6.5);
    EXPECT_FALSE(p.isPeriodic());
    EXPECT_LT(deviationFrom(p, refOf(periodicCubic()), 1.5, 6.5), 1e-12);
    // Fit data is rebuilt from the cut curve with the caller's parameterization and tolerance.
    ZuTol fitTol;
    fitTol.setEqualPoint(1e-11);
    const ZuImpNurbCurve3d raw(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 2),
                                        ZuPoint3d(3, 2, 0), ZuPoint3d(5, 0, 0)}),
                               ZuVector3d(), ZuVector3d(), 0, 0, Zu::kKnotsUniform, fitTol);
    TestNurbs f(raw);
    f.hardTrimByParams(1.0, 3.0);
    ASSERT_EQ(f.hasFitData(), 1);
    Zu::KnotParameterization k;
    f.getFitKnotParameterization(k);
    EXPECT_EQ(k, Zu::kKnotsAsGiven);
    ZuTol kept;
    f.getFitTolerance(kept);
    EXPECT_EQ(kept.equalPoint(), 1e-11);
    EXPECT_EQ(f.numFitPoints(), 3);
    EXPECT_EQ(f.isInterpolating(), 1);
}
