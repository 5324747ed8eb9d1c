// Knot editing of NURBS curves that keeps the shape (insertion, addition, removal of redundant
// copies, degree elevation) and the removal of knots with their control points, each checked
// against the test's Cox-de Boor evaluator on the curve as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"

using namespace zutest;

namespace {

// A clamped cubic with a simple knot at 1 and a double knot at 2, on [0, 4].
RefNurbs baseCubic() {
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 4};
    r.points = {ZuPoint3d(0, 0, 0),  ZuPoint3d(1, 2, 0), ZuPoint3d(2, -1, 1), ZuPoint3d(3, 3, 0),
                ZuPoint3d(4, 0, -2), ZuPoint3d(5, 1, 1), ZuPoint3d(6, 2, 0),  ZuPoint3d(7, 0, 0)};
    return r;
}

// The curve of a definition, by value.
TestNurbs curveOf(const RefNurbs& r) {
    ZuImpNurbCurve3d* raw = makeCurve(r);
    TestNurbs c(*raw);
    delete raw;
    return c;
}

// The definition of c with one more copy of the knot t before its first copy, and a control
// point whose basis function vanishes everywhere (the one of that new copy) at the same place;
// rightShift moves every control point after the junction, opening a gap there.
RefNurbs withExtraCopy(const ZuImpNurbCurve3d& c, double t, const ZuVector3d& rightShift) {
    RefNurbs r = refOf(c);
    int first = 0;
    while (r.knots[first] != t)
        ++first;
    r.knots.insert(r.knots.begin() + first, t);
    r.points.insert(r.points.begin() + first, ZuPoint3d(100, 100, 100));
    for (int i = first + 1; i < r.count(); ++i)
        r.points[i] += rightShift;
    return r;
}

int copiesOf(const std::vector<double>& knots, double t) {
    int m = 0;
    for (double k : knots)
        if (k == t)
            ++m;
    return m;
}

int copiesOf(const ZuImpNurbCurve3d& c, double t) {
    return copiesOf(values(c.knots()), t);
}

} // namespace

// Insertion at random places of random curves, polynomial and rational, changes no point.
TEST(NurbsKnots, InsertionKeepsEveryPoint) {
    std::mt19937 rng(101);
    for (int trial = 0; trial < 40; ++trial) {
        const int p = 1 + trial % 4;
        const RefNurbs r = randomClamped(rng, p, p + 3 + trial % 7, trial % 2 == 1);
        ZuImpNurbCurve3d* c = makeCurve(r);
        std::uniform_real_distribution<double> at(r.domainStart(), r.domainEnd());
        for (int k = 0; k < 6; ++k)
            c->insertKnot(k % 3 == 0 ? r.knots[p + 1 + k % (r.count() - p)] : at(rng), 1 + k % 3);
        EXPECT_EQ(c->numKnots(), c->numControlPoints() + p + 1);
        EXPECT_LT(deviationFrom(*c, r, r.domainStart(), r.domainEnd(), 997), 1e-12) << trial;
        delete c;
    }
}

// removeKnot takes away only copies at or beyond the order's multiplicity, and the last of
// those only where the two pieces meet; the curve never moves.
TEST(NurbsKnots, RemovalKeepsTheCurve) {
    const RefNurbs base = baseCubic();
    const ZuTol& g = ZuContext::gTol;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    TestNurbs full = curveOf(base);
    full.insertKnot(2.5, 4);
    ASSERT_EQ(copiesOf(full, 2.5), 4);
    const RefNurbs five = withExtraCopy(full, 2.5, ZuVector3d());
    const RefNurbs gap = withExtraCopy(full, 2.5, ZuVector3d(0, 0, 1));
    // The extra copy and its point change nothing about the curve.
    ASSERT_LT(deviationFrom(curveOf(five), base, 0, 4), 1e-12);

    struct Row {
        std::string name;
        RefNurbs def;
        double t;
        ZuTol tol;
        int copiesAfter;
        RefNurbs shape; // what the curve must still be
    };
    ZuTol nanTol, negative;
    nanTol.setEqualPoint(nan);
    negative.setEqualPoint(-1.0);
    const std::vector<Row> rows = {
        {"simple knot", base, 1.0, g, 1, base},
        {"double knot", base, 2.0, g, 2, base},
        {"full knot, pieces meet", refOf(full), 2.5, g, 3, base},
        {"five copies, pieces meet", five, 2.5, g, 3, base},
        {"five copies, a gap", gap, 2.5, g, 4, gap},
        {"five copies, NaN tolerance", five, 2.5, nanTol, 5, base},
        {"five copies, negative tolerance", five, 2.5, negative, 5, base},
        {"start of the domain", base, 0.0, g, 4, base},
        {"end of the domain", base, 4.0, g, 4, base},
        {"no knot there", five, 2.4, g, 0, base},
        {"outside the domain", base, 5.0, g, 0, base},
    };
    for (const Row& r : rows) {
        TestNurbs c = curveOf(r.def);
        // A span loaded next to the junction, whose knots the removal shifts.
        c.evalPoint(2.6);
        c.removeKnot(r.t, r.tol);
        EXPECT_EQ(copiesOf(c, r.t), r.copiesAfter) << r.name;
        EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4) << r.name;
        EXPECT_LT(deviationFrom(c, r.shape, 0, 4, 800), 1e-12) << r.name;
        if (r.copiesAfter < copiesOf(r.def.knots, r.t)) {
            for (int i = 0; i < c.numControlPoints(); ++i)
                EXPECT_GT(c.controlPointAt(i).distanceTo(ZuPoint3d(100, 100, 100)), 1.0) << r.name;
        }
    }

    // A rational circle: a quarter knot raised to full multiplicity comes down again.
    TestNurbs circle = curveOf(unitCircle());
    circle.insertKnot(1.0, 1);
    ASSERT_EQ(copiesOf(circle, 1.0), 3);
    circle.removeKnot(1.0, g);
    EXPECT_EQ(copiesOf(circle, 1.0), 2);
    EXPECT_LT(deviationFrom(circle, unitCircle(), 0, 4, 800), 1e-14);

    // Periodic curves are left alone, even at a knot of full multiplicity.
    PeriodicData d = periodicCubic();
    d.knots = {0, 1, 2.5, 2.5, 2.5, 2.5, 7, 8.25};
    ZuImpNurbCurve3d* periodic = makePeriodic(d);
    ASSERT_TRUE(periodic->isPeriodic());
    periodic->removeKnot(2.5, g);
    EXPECT_EQ(values(periodic->knots()), d.knots);
    delete periodic;
}

// addKnot raises a multiplicity to the one asked for, never lowers it.
TEST(NurbsKnots, AddingKnots) {
    const RefNurbs base = baseCubic();
    struct Row {
        double t;
        int multiplicity;
        int added;
    };
    for (const Row& r : {Row{2.0, 2, 0}, Row{2.0, 1, 0}, Row{2.0, 3, 1}, Row{1.5, 2, 2},
                         Row{1.0, 4, 3}, Row{0.0, 2, 0}, Row{-1.0, 2, 0}}) {
        TestNurbs c = curveOf(base);
        c.addKnot(r.t, r.multiplicity);
        EXPECT_EQ(c.numKnots() - 12, r.added) << r.t;
        EXPECT_EQ(c.numControlPoints() - 8, r.added) << r.t;
        EXPECT_LT(deviationFrom(c, base, 0, 4, 500), 1e-12) << r.t;
    }
    ZuImpNurbCurve3d* periodic = makePeriodic(periodicCubic());
    periodic->addKnot(3.7, 2);
    EXPECT_EQ(periodic->numKnots(), 8);
    EXPECT_TRUE(periodic->isPeriodic());
    delete periodic;
}

// removeKnotAtValue takes every copy of an interior knot and one control point per copy; end
// knots, absent knots and periodic curves are refused.
TEST(NurbsKnots, RemovalWithControlPoints) {
    const RefNurbs base = baseCubic();
    struct Row {
        std::string name;
        double t;
        int result;
        int knotsLeft;
    };
    const std::vector<Row> rows = {
        {"simple knot", 1.0, 1, 11},  {"double knot", 2.0, 1, 10}, {"first knot", 0.0, 0, 12},
        {"last knot", 4.0, 0, 12},    {"no knot", 1.5, 0, 12},     {"outside", 7.0, 0, 12},
        {"NaN", std::nan(""), 0, 12},
    };
    for (const Row& r : rows) {
        TestNurbs c = curveOf(base);
        EXPECT_EQ(c.removeKnotAtValue(r.t), r.result) << r.name;
        EXPECT_EQ(c.numKnots(), r.knotsLeft) << r.name;
        EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4) << r.name;
        EXPECT_EQ(copiesOf(c, r.t), r.result ? 0 : copiesOf(base.knots, r.t)) << r.name;
        // The curve still evaluates over its whole domain, end points included.
        EXPECT_TRUE(std::isfinite(c.evalPoint(4.0).x)) << r.name;
        EXPECT_TRUE(std::isfinite(c.evalPoint(0.0).x)) << r.name;
    }
    ZuImpNurbCurve3d* raw = makePeriodic(periodicCubic());
    TestNurbs periodic(*raw);
    delete raw;
    EXPECT_EQ(periodic.removeKnotAtValue(2.5), 0);
    EXPECT_EQ(periodic.numKnots(), 8);
}

// Elevation by 1, 2 and 3 keeps every point; every distinct knot gains `by` copies and the
// control points number knots - order.
TEST(NurbsKnots, DegreeElevationKeepsTheCurve) {
    std::mt19937 rng(103);
    struct Row {
        std::string name;
        RefNurbs ref;
        int by;
        bool periodic;
    };
    RefNurbs polyline;
    polyline.degree = 1;
    polyline.knots = {0, 0, 1, 3, 4, 4};
    polyline.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(3, 0, 2),
                       ZuPoint3d(4, 4, 4)};
    RefNurbs bezier;
    bezier.degree = 4;
    bezier.knots = {0, 0, 0, 0, 0, 2, 2, 2, 2, 2};
    bezier.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 3, 0), ZuPoint3d(2, -2, 1),
                     ZuPoint3d(3, 2, 0), ZuPoint3d(4, 0, 3)};
    std::vector<Row> rows = {
        {"cubic with a double knot, by 1", baseCubic(), 1, false},
        {"cubic with a double knot, by 2", baseCubic(), 2, false},
        {"cubic with a double knot, by 3", baseCubic(), 3, false},
        {"rational circle", unitCircle(), 1, false},
        {"random rational cubic", randomClamped(rng, 3, 11, true), 2, false},
        {"random quintic", randomClamped(rng, 5, 12, false), 1, false},
        {"polyline", polyline, 2, false},
        {"Bezier", bezier, 1, false},
        {"periodic cubic", refOf(periodicCubic()), 1, true},
    };
    for (const Row& r : rows) {
        ZuImpNurbCurve3d* raw = r.periodic ? makePeriodic(periodicCubic()) : makeCurve(r.ref);
        TestNurbs c(*raw);
        delete raw;
        const double a = r.periodic ? 0.0 : r.ref.domainStart();
        const double b = r.periodic ? 8.25 : r.ref.domainEnd();
        // A periodic curve is elevated in its clamped form.
        TestNurbs clamped(c);
        clamped.setPeriodicity(ZuImpNurbCurve3d::kNonPeriodicForm);
        std::vector<int> expected = multiplicities(clamped.knots());
        for (int& m : expected)
            m += r.by;
        Listener heard(c);
        c.elevateDegree(r.by);
        // The clamped form of a periodic curve is announced on its own first.
        const std::string events = heard.events();
        EXPECT_EQ(r.periodic ? events.substr(events.size() - 1) : events, "m") << r.name;
        EXPECT_EQ(c.degree(), r.ref.degree + r.by) << r.name;
        EXPECT_FALSE(c.isPeriodic()) << r.name;
        EXPECT_EQ(multiplicities(c.knots()), expected) << r.name;
        EXPECT_EQ(c.numControlPoints(), c.numKnots() - c.order()) << r.name;
        EXPECT_EQ(c.isRational(), r.ref.weights.empty() ? 0 : 1) << r.name;
        EXPECT_LT(deviationFrom(c, r.ref, a, b, 1000), 1e-12) << r.name;
    }
}

// Requests that cannot apply change nothing and send nothing: a step below 1, an end run
// longer than the order (the walk over the runs would lose its way), a step too large to hold.
TEST(NurbsKnots, DegreeElevationRefusals) {
    RefNurbs longEnd;
    longEnd.degree = 3;
    longEnd.knots = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2};
    longEnd.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0),
                      ZuPoint3d(3, 1, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(5, 1, 0)};
    RefNurbs tooMany = baseCubic();
    tooMany.knots = {0, 0, 0, 0, 2, 2, 2, 2, 2, 4, 4, 4, 4};
    tooMany.points.push_back(ZuPoint3d(8, 8, 8));
    struct Row {
        std::string name;
        RefNurbs ref;
        int by;
    };
    for (const Row& r :
         {Row{"by 0", baseCubic(), 0}, Row{"by -2", baseCubic(), -2},
          Row{"end run of five", longEnd, 1}, Row{"interior run of five", tooMany, 1},
          Row{"huge step", baseCubic(), 1 << 30}}) {
        TestNurbs c = curveOf(r.ref);
        ASSERT_EQ(c.numKnots(), static_cast<int>(r.ref.knots.size())) << r.name;
        Listener heard(c);
        c.elevateDegree(r.by);
        EXPECT_EQ(heard.events(), "") << r.name;
        EXPECT_EQ(c.degree(), 3) << r.name;
        EXPECT_EQ(values(c.knots()), r.ref.knots) << r.name;
        EXPECT_LT(deviationFrom(c, r.ref, 0, r.ref.domainEnd()), 1e-13) << r.name;
    }
}
