// Periodic and clamped forms of NURBS curves, unclamping, the knot utilities, knot insertion
// and the split into two curves.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"

using namespace zutest;

namespace {

// Returns the largest distance between the curve and the reference over samples + 1 evenly spaced
// parameters, both ends included. Both are evaluated at the same t, so a change of parametrisation
// counts as an error even where the shape is unchanged.
double deviation(const ZuImpNurbCurve3d& c, const RefNurbs& r, double a, double b,
                 int samples = 200) {
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = a + (b - a) * i / samples;
        worst = std::fmax(worst, dist(c.evalPoint(t), r.eval(t)));
    }
    return worst;
}

// Builds the shared periodic cubic on the heap; the caller deletes it. The rational form has one
// weight per control point, and tests that build their own reference repeat the same seven
// weights, so the lists must be changed together.
TestNurbs* periodicCurve(bool rational) {
    PeriodicData d = periodicCubic();
    if (rational)
        d.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
    ZuImpNurbCurve3d* raw = makePeriodic(d);
    // The test class is built as a copy of the plain curve, so the curve from makePeriodic can be
    // deleted straight afterwards.
    TestNurbs* t = new TestNurbs(*raw);
    delete raw;
    return t;
}

} // namespace

// Periodic to clamped and back: the counts of each form, and one curve throughout.
TEST(NurbsForms, PeriodicAndClampedFormsAreOneCurve) {
    for (bool rational : {false, true}) {
        TestNurbs* c = periodicCurve(rational);
        PeriodicData d = periodicCubic();
        if (rational)
            d.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
        const RefNurbs ref = refOf(d);
        const int n = c->numControlPoints();
        const double a = d.knots.front(), b = d.knots.back();
        ASSERT_TRUE(c->setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm));
        EXPECT_FALSE(c->isPeriodic());
        // The periodic form stores n points and n + 1 knots; the clamped form of a cubic needs
        // three more points, and points + degree + 1 knots. Seven points and 8 knots become 10
        // points and 14 knots.
        EXPECT_EQ(c->numControlPoints(), n + 3);
        EXPECT_EQ(c->numKnots(), n + 3 + 4);
        EXPECT_EQ(c->isRational(), rational ? 1 : 0);
        EXPECT_LT(deviation(*c, ref, a, b), 1e-11);
        ASSERT_TRUE(c->setPeriodicity(ZuImpNurbCurve3d::kPeriodicForm));
        EXPECT_TRUE(c->isPeriodic());
        EXPECT_EQ(c->numControlPoints(), n);
        EXPECT_EQ(c->numKnots(), n + 1);
        // The ends of the domain must come back bit for bit, while the points below may differ by
        // rounding from the two conversions.
        EXPECT_EQ(c->startParam(), a);
        EXPECT_EQ(c->endParam(), b);
        EXPECT_LT(deviation(*c, ref, a, b), 1e-10);
        // Points are compared index by index, so a round trip that gave the same loop starting
        // from another control point would fail here.
        for (int i = 0; i < n; ++i)
            EXPECT_LT(dist(c->controlPointAt(i), d.points[i]), 1e-10);
        delete c;
    }
}

// The clamped form of a periodic curve keeps the fit data it had: the padded curve the
// conversion works on is not the curve's.
TEST(NurbsForms, ConversionKeepsTheFitData) {
    TestNurbs* c = periodicCurve(false);
    ASSERT_EQ(c->buildFitData(Zu::kKnotsUndetermined), 1);
    // The fit points are copied out before the conversion, so the later comparison does not depend
    // on the fit data object staying the same one.
    std::vector<ZuPoint3d> before;
    for (int i = 0; i < c->fitData()->numFitPoints(); ++i)
        before.push_back(c->fitData()->fitPointAt(i));
    ASSERT_TRUE(c->setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm));
    ASSERT_TRUE(c->hasFitData());
    ASSERT_EQ(c->fitData()->numFitPoints(), static_cast<int>(before.size()));
    // Exact comparison: the fit points have to be carried over, not recomputed from the clamped
    // curve.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(c->fitData()->fitPointAt(static_cast<int>(i)), before[i]);
    delete c;
}

TEST(NurbsForms, FormsThatAreThereAlreadyChangeNothing) {
    TestNurbs* p = periodicCurve(false);
    {
        // The listener is on the curve for this one call, and its block ends before the curve is
        // used again and deleted. An empty event string shows that asking for the present form
        // succeeds without any notification.
        Listener heard(*p);
        EXPECT_TRUE(p->setPeriodicity(ZuImpNurbCurve3d::kPeriodicForm));
        EXPECT_EQ(heard.events(), "");
    }
    // A default-constructed curve counts as non-periodic, so it serves as the open case without
    // any setup.
    ZuImpNurbCurve3d line;
    TestNurbs open(line);
    {
        Listener heard(open);
        EXPECT_TRUE(open.setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm));
        EXPECT_EQ(heard.events(), "");
    }
    // No third form: a failure, nothing changed.
    EXPECT_FALSE(p->setPeriodicity(static_cast<ZuImpNurbCurve3d::PeriodicFormat>(7)));
    EXPECT_TRUE(p->isPeriodic());
    delete p;
}

// An open curve whose ends do not wrap is no periodic curve; a rational one must match its
// weights too.
TEST(NurbsForms, OpenCurvesThatDoNotCloseStayOpen) {
    std::mt19937 rng(31);
    const RefNurbs r = randomClamped(rng, 3, 8, false);
    ZuImpNurbCurve3d* raw = makeCurve(r);
    TestNurbs c(*raw);
    delete raw;
    EXPECT_FALSE(c.setPeriodicity(ZuImpNurbCurve3d::kPeriodicForm));
    EXPECT_FALSE(c.isPeriodic());
    // A refused conversion must leave the knots exactly as they were, not partly rewritten.
    EXPECT_EQ(values(c.knots()), r.knots);

    // The clamped form of a periodic rational curve, its weights at one end scaled: the
    // homogeneous points still wrap, the curve does not.
    TestNurbs* p = periodicCurve(true);
    ASSERT_TRUE(p->setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm));
    TestNurbs q(*p);
    // The weight scaled is the one next to the end, index 8 of 10. The end point of a clamped
    // curve does not depend on it, so the curve still closes in position but arrives there
    // differently; comparing the end points alone would not refuse it.
    q.setWeightAt(q.numControlPoints() - 2, q.weightAt(q.numControlPoints() - 2) * 1.5);
    EXPECT_FALSE(q.setPeriodicity(ZuImpNurbCurve3d::kPeriodicForm));
    EXPECT_FALSE(q.isPeriodic());
    delete p;
}

// Unclamping changes the knots at both ends and the end points, not the curve.
TEST(NurbsForms, UnclampingKeepsTheCurve) {
    std::mt19937 rng(37);
    for (int p : {2, 3, 4}) {
        for (bool rational : {false, true}) {
            const RefNurbs r = randomClamped(rng, p, p + 6, rational, false);
            ZuImpNurbCurve3d* raw = makeCurve(r);
            TestNurbs c(*raw);
            delete raw;
            ASSERT_TRUE(c.unclampedCurveToLongFormat());
            EXPECT_EQ(c.numKnots(), r.count() + p + 1);
            // A clamped curve starts and ends with equal knots, so a strict increase at each end
            // shows that the clamping is gone, while the knot count above stays the same.
            EXPECT_LT(c.knots()[0], c.knots()[1]);
            const int k = c.numKnots();
            EXPECT_LT(c.knots()[k - 2], c.knots()[k - 1]);
            double worst = 0.0;
            for (int i = 0; i <= 100; ++i) {
                const double t = r.domainStart() + (r.domainEnd() - r.domainStart()) * i / 100.0;
                const ZuVector3d want = r.eval(t);
                // Dividing by 1 + length makes the limit relative for points far from the origin
                // and nearly absolute close to it, where a purely relative error would blow up.
                worst = std::fmax(worst, dist(c.evalPoint(t), want) / (1 + want.length()));
            }
            EXPECT_LT(worst, 1e-12) << "degree " << p;
        }
    }
    // An end knot repeated more than the order times cannot be unclamped: nothing changes.
    ZuImpNurbCurve3d* raw =
        new ZuImpNurbCurve3d(2, knots({0, 0, 0, 0, 1, 2, 2, 2}),
                             points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0),
                                      ZuPoint3d(2, 1, 0), ZuPoint3d(3, 0, 0)}),
                             nullptr, 0);
    TestNurbs c(*raw);
    delete raw;
    const std::vector<double> before = values(c.knots());
    EXPECT_FALSE(c.unclampedCurveToLongFormat());
    EXPECT_EQ(values(c.knots()), before);
}

// The blossom average gives one value per control point: the mean of degree consecutive knots,
// leaving out the first and last knot. For {0, 0, 0, 1, 2, 2, 2} and degree 2 the means are
// (0+0)/2, (0+1)/2, (1+2)/2 and (2+2)/2.
TEST(NurbsForms, BlossomAveragesAndEnclosingKnots) {
    // The tolerance is set on the output vector beforehand to check that filling it replaces the
    // values only.
    ZuKnotVector out(0.25);
    zuiGetBlossomAverage(knots({0, 0, 0, 1, 2, 2, 2}), 2, out);
    EXPECT_EQ(values(out), (std::vector<double>{0, 0.5, 1.5, 2}));
    EXPECT_EQ(out.tolerance(), 0.25);
    // The same vector is reused, so the four old values must be replaced, not appended to. The
    // second mean is (0+0+1)/3, the third (0+1+3)/3.
    zuiGetBlossomAverage(knots({0, 0, 0, 0, 1, 3, 3, 3, 3}), 3, out);
    EXPECT_EQ(values(out), (std::vector<double>{0, 1.0 / 3, 4.0 / 3, 7.0 / 3, 3}));
    // Degree 0 leaves no knots to average, and the result is empty instead of a division by zero.
    zuiGetBlossomAverage(knots({0, 1, 2}), 0, out);
    EXPECT_EQ(out.length(), 0);

    struct Row {
        double t;
        int low;
        int high;
    };
    const ZuKnotVector k = knots({0, 1, 1, 2});
    // A value equal to a knot gives the first index of that knot twice, so 1 gives 1 and 1
    // although index 2 holds it too. Between knots the two neighbours come back: 1.5 lies between
    // the last 1, index 2, and the 2, index 3. Values outside are held to the end index.
    for (const Row& r : {Row{1, 1, 1}, Row{0.5, 0, 1}, Row{5, 3, 3}, Row{-1, 0, 0}, Row{0, 0, 0},
                         Row{2, 3, 3}, Row{1.5, 2, 3}}) {
        // Both start at 9, which is no index of this vector, so a call that left them unset would
        // fail.
        int low = 9, high = 9;
        zuiGetContainingIntervalIndices(k, r.t, low, high);
        EXPECT_EQ(low, r.low) << r.t;
        EXPECT_EQ(high, r.high) << r.t;
    }
    int low = 9, high = 9;
    zuiGetContainingIntervalIndices(ZuKnotVector(), 0.5, low, high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
}

// Insertion keeps the curve: a table of curves and (value, count) requests.
TEST(NurbsForms, KnotInsertionKeepsTheCurve) {
    struct Row {
        std::string name;
        int curve; // 0 clamped cubic, 1 rational circle, 2 periodic cubic, 3 periodic rational
        double t;
        // Copies asked for; fewer may go in.
        int count;
        int added; // knots
    };
    // Multiplicity stops at degree + 1, which is 4 for the cubic. The knot 2.0 is already double,
    // so asking for 5 or 3 more adds 2; the new value 0.6 takes 4 of the 10 asked for. The value
    // 4.5 lies past the domain end 4 and adds nothing.
    const std::vector<Row> rows = {
        {"new interior value once", 0, 1.4, 1, 1},
        {"new interior value twice", 0, 2.7, 2, 2},
        {"double knot, count 5", 0, 2.0, 5, 2},
        {"new value, count 10", 0, 0.6, 10, 4},
        {"full knot", 0, 2.0, 3, 2},
        {"circle at a quarter", 1, 1.0, 1, 1},
        {"circle inside", 1, 2.5, 2, 2},
        {"periodic first span", 2, 0.4, 1, 1},
        {"periodic last span", 2, 7.9, 2, 2},
        {"periodic at the seam", 2, 8.25, 1, 1},
        {"periodic rational", 3, 3.7, 2, 2},
        {"outside the domain", 0, 4.5, 1, 0},
    };
    for (const Row& r : rows) {
        TestNurbs* c;
        RefNurbs ref;
        if (r.curve == 0) {
            ref.degree = 3;
            ref.knots = {0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 4};
            ref.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0),  ZuPoint3d(2, -1, 1),
                          ZuPoint3d(3, 3, 0), ZuPoint3d(4, 0, -2), ZuPoint3d(5, 1, 1),
                          ZuPoint3d(6, 2, 0), ZuPoint3d(7, 0, 0)};
        } else if (r.curve == 1) {
            ref = unitCircle();
        }
        if (r.curve <= 1) {
            ZuImpNurbCurve3d* raw = makeCurve(ref);
            c = new TestNurbs(*raw);
            delete raw;
        } else {
            c = periodicCurve(r.curve == 3);
            PeriodicData d = periodicCubic();
            if (r.curve == 3)
                d.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
            ref = refOf(d);
        }
        const int knotsBefore = c->numKnots();
        const int pointsBefore = c->numControlPoints();
        const bool periodicBefore = c->isPeriodic();
        // The domain is read before the insertion, so the comparison below covers the whole
        // original curve whatever the call does to the knots.
        const double a = c->startDomain(), b = c->endDomain();
        c->insertKnot(r.t, r.count);
        // Periodic and clamped forms count knots and points differently, so the growth is compared
        // only if the form stayed the same. The curve itself is compared in either case.
        if (c->isPeriodic() == periodicBefore) {
            EXPECT_EQ(c->numKnots() - knotsBefore, r.added) << r.name;
            EXPECT_EQ(c->numControlPoints() - pointsBefore, r.added) << r.name;
        }
        for (int i = 0; i < c->numControlPoints(); ++i)
            EXPECT_GT(c->controlPointAt(i).distanceTo(ZuPoint3d(-133, -133, -133)), 1.0);
        EXPECT_LT(deviation(*c, ref, a, b), 1e-11) << r.name;
        delete c;
    }
}

// Full multiplicity splits the curve into two pieces that share a point, where the one-sided
// derivatives are still those of the original.
TEST(NurbsForms, FullMultiplicityDuplicatesThePoint) {
    std::mt19937 rng(41);
    const RefNurbs r = randomClamped(rng, 3, 8, false, false);
    ZuImpNurbCurve3d* c = makeCurve(r);
    // The midpoint of two neighbouring knots lies inside the domain: with degree 3 and 8 points,
    // knots 4 to 7 are the interior ones.
    const double t = 0.5 * (r.knots[5] + r.knots[6]);
    // Four copies are degree + 1, one more than it takes for the curve to pass through a control
    // point; the extra one gives each side its own copy of that point.
    c->insertKnot(t, 4);
    EXPECT_EQ(c->knots().multiplicityAt(t), 4);
    const ZuVector3d at = r.eval(t);
    int found = -1;
    // Looks for two neighbouring control points that both lie on the curve point at t, the end of
    // one piece and the start of the next.
    for (int i = 0; i + 1 < c->numControlPoints(); ++i)
        if (dist(c->controlPointAt(i), at) < 1e-12 && dist(c->controlPointAt(i + 1), at) < 1e-12)
            found = i;
    EXPECT_GE(found, 0);
    WyArray<ZuVector3d> left, right;
    // At full multiplicity the basis breaks at t, so each side is evaluated separately. The
    // reference has no knot there, and its single first derivative must match both sides.
    c->evalPointOnLeft(t, 1, left);
    c->evalPointOnRight(t, 1, right);
    EXPECT_LT(dist(left[0], r.eval(t, 1)), 1e-9);
    EXPECT_LT(dist(right[0], r.eval(t, 1)), 1e-9);
    delete c;
}

// The clamped form of an unclamped long definition, made directly.
TEST(NurbsForms, UnclampedLongFormatSetsTheClampedCurve) {
    TestNurbs c;
    c.empty();
    RefNurbs ref;
    ref.degree = 2;
    // For degree 2 the domain of this long form runs from knots[2] = 2 to knots[5] = 5. Clamping
    // moves the two knots outside it at each end onto the ends, so 0, 1, 2 becomes 2, 2, 2 and 5,
    // 6, 7 becomes 5, 5, 5, with 3 and 4 kept.
    ref.knots = {0, 1, 2, 3, 4, 5, 6, 7};
    ref.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 1), ZuPoint3d(3, 2, 0),
                  ZuPoint3d(4, 0, 0)};
    c.setFromUnclampedLongFormat(2, knots(ref.knots), points3(ref.points), nullptr);
    EXPECT_EQ(values(c.knots()), (std::vector<double>{2, 2, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(c.startParam(), 2.0);
    EXPECT_EQ(c.endParam(), 5.0);
    EXPECT_LT(deviation(c, ref, 2.0, 5.0), 1e-13);
}

// The pieces of a split are the curve before and after the parameter.
TEST(NurbsForms, SplitGivesTheTwoHalves) {
    std::mt19937 rng(43);
    struct Row {
        std::string name;
        RefNurbs ref;
        double t;
    };
    RefNurbs cubic = randomClamped(rng, 3, 9, false, false);
    RefNurbs rational = randomClamped(rng, 3, 7, true, false);
    std::vector<Row> rows = {
        {"inside a span", cubic, 0.37 * cubic.domainEnd()},
        {"on a knot", cubic, cubic.knots[5]},
        {"rational", rational, 0.61 * rational.domainEnd()},
        {"circle at a double knot", unitCircle(), 2.0},
    };
    for (const Row& r : rows) {
        ZuImpNurbCurve3d* c = makeCurve(r.ref);
        // Sets a 2d entity kind on the source so that the check on the left piece can show that
        // the split passes it on, read back there as a negative type.
        c->setEntity2d(nullptr, Zu::kNurbCurve2d);
        ZuImpCurve3d *a = nullptr, *b = nullptr;
        c->getSplitCurves(r.t, a, b);
        ASSERT_NE(a, nullptr) << r.name;
        ASSERT_NE(b, nullptr) << r.name;
        // The split returns base class pointers; the pieces of a NURBS curve are themselves NURBS
        // curves, which the checks below rely on. The caller owns both and deletes them.
        ZuImpNurbCurve3d* left = static_cast<ZuImpNurbCurve3d*>(a);
        ZuImpNurbCurve3d* right = static_cast<ZuImpNurbCurve3d*>(b);
        EXPECT_EQ(left->entityType(), -Zu::kNurbCurve2d);
        EXPECT_EQ(left->startParam(), r.ref.domainStart()) << r.name;
        // Both pieces must meet at exactly r.t, without tolerance, so that no gap or overlap opens
        // between their domains.
        EXPECT_EQ(left->endParam(), r.t) << r.name;
        EXPECT_EQ(right->startParam(), r.t) << r.name;
        EXPECT_EQ(right->endParam(), r.ref.domainEnd()) << r.name;
        EXPECT_LT(deviation(*left, r.ref, r.ref.domainStart(), r.t), 1e-11) << r.name;
        EXPECT_LT(deviation(*right, r.ref, r.t, r.ref.domainEnd()), 1e-11) << r.name;
        EXPECT_EQ(left->isRational(), r.ref.weights.empty() ? 0 : 1);
        delete a;
        delete b;
        // At the start of the domain there is no left piece.
        c->getSplitCurves(r.ref.domainStart(), a, b);
        // Both variables still hold the addresses of the deleted pieces before this call, so null
        // here shows that a refused split resets its outputs.
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
        c->getSplitCurves(r.ref.domainEnd() + 1, a, b);
        EXPECT_EQ(a, nullptr);
        delete c;
    }
    // A periodic curve is split through its clamped form.
    TestNurbs* p = periodicCurve(false);
    const RefNurbs ref = refOf(periodicCubic());
    ZuImpCurve3d *a = nullptr, *b = nullptr;
    p->getSplitCurves(3.3, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(deviation(*static_cast<ZuImpNurbCurve3d*>(a), ref, 0.0, 3.3), 1e-10);
    EXPECT_LT(deviation(*static_cast<ZuImpNurbCurve3d*>(b), ref, 3.3, 8.25), 1e-10);
    // The clamped form serves the split only; the source curve must still be periodic afterwards.
    EXPECT_TRUE(p->isPeriodic());
    delete a;
    delete b;
    delete p;
}
