// The NURBS curve's data model: construction, kinds, copying and equality, transformations,
// reversal, planarity, control-point and weight editing, the box of a rational curve, and the
// small predicates of the definition setters.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "splines/ZuNurbCurveUtil.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

// Largest distance between the curve and the reference evaluator over samples + 1 evenly spaced
// parameters of the reference's domain, both ends included. The curve is evaluated at the
// reference's parameters, so a shifted or rescaled parametrisation counts as deviation even where
// the shape agrees.
double maxDeviation(const ZuImpNurbCurve3d& c, const RefNurbs& r, int samples = 200) {
    double worst = 0.0;
    const double a = r.domainStart(), b = r.domainEnd();
    for (int i = 0; i <= samples; ++i) {
        const double t = a + (b - a) * i / samples;
        worst = std::fmax(worst, dist(c.evalPoint(t), r.eval(t)));
    }
    return worst;
}

} // namespace

// With degree 1 and knots {0, 0, 1, 1} the parameter is also the x coordinate: t = 0.3 gives (0.3,
// 0, 0). Other tests use a default curve as a plain polynomial line with two control points.
TEST(NurbsCurve, DefaultIsTheUnitSegment) {
    ZuImpNurbCurve3d c;
    EXPECT_EQ(c.degree(), 1);
    EXPECT_EQ(c.order(), 2);
    EXPECT_EQ(values(c.knots()), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(c.startParam(), 0.0);
    EXPECT_EQ(c.endParam(), 1.0);
    EXPECT_EQ(c.type(0), Zu::kNurbCurve3d);
    EXPECT_EQ(c.hasFitData(), 0);
    EXPECT_EQ(c.numWeights(), 0);
    for (double t : {0.0, 0.3, 0.5, 1.0})
        EXPECT_LT(dist(c.evalPoint(t), ZuPoint3d(t, 0, 0)), 1e-15);
}

// The second argument of isKindOf and the argument of type() choose between the curve's own code
// (0) and that of the class it serves (1).
TEST(NurbsCurve, KindsFollowTheServedClass) {
    struct Row {
        Zu::EntityId served;
        bool twoD;
        Zu::EntityId type1;
    };
    for (const Row& r : {Row{Zu::kNurbCurve3d, false, Zu::kNurbCurve3d},
                         Row{Zu::kNurbCurve2d, true, Zu::kNurbCurve2d},
                         Row{Zu::kCubicSplineCurve3d, false, Zu::kCubicSplineCurve3d},
                         Row{Zu::kCubicSplineCurve2d, true, Zu::kCubicSplineCurve2d}}) {
        // A fresh curve for each row, so that no served class is left over from the row before.
        ZuImpNurbCurve3d c;
        if (r.twoD)
            c.setEntity2d(nullptr, r.served);
        else
            c.setEntity3d(nullptr, r.served);
        EXPECT_EQ(c.type(0), Zu::kNurbCurve3d);
        EXPECT_EQ(c.type(1), r.type1);
        EXPECT_TRUE(c.isKindOf(r.type1, 1));
        EXPECT_TRUE(c.isKindOf(Zu::kNurbCurve3d, 0));
        // Without the flag only the NURBS code itself is recognised.
        EXPECT_EQ(c.isKindOf(Zu::kCubicSplineCurve3d, 0), 0);
        // The base kinds are found without the flag as well; a polyline is a sibling kind and must
        // not match.
        EXPECT_TRUE(c.isKindOf(Zu::kSplineEnt3d, 0));
        EXPECT_TRUE(c.isKindOf(Zu::kCurve3d, 0));
        EXPECT_EQ(c.isKindOf(Zu::kPolyline3d, 0), 0);
    }
}

// Covers both ways of copying, copy() and assignment. The source has weights, so knots, points and
// weights all have to come across.
TEST(NurbsCurve, CopiesAreDeepAndEqual) {
    std::mt19937 rng(1);
    const RefNurbs r = randomClamped(rng, 3, 7, true);
    ZuImpNurbCurve3d* c = makeCurve(r);
    ZuImpNurbCurve3d* d = static_cast<ZuImpNurbCurve3d*>(c->copy());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(c->isEqualTo(*d, ZuContext::gTol));
    EXPECT_LT(maxDeviation(*d, r), 1e-12);
    // Edits the copy alone. If the two shared their weights, the source would change along with it
    // and the curves would still compare equal, so the inequality below also proves that the copy
    // is deep.
    d->setWeightAt(2, d->weightAt(2) + 1e-6);
    EXPECT_FALSE(c->isEqualTo(*d, ZuContext::gTol));
    // The target starts as the unit segment of degree 1, so the assignment has to replace its
    // degree, knots and points and give it weights it did not have.
    ZuImpNurbCurve3d e;
    e = *c;
    EXPECT_TRUE(e.isEqualTo(*c, ZuContext::gTol));
    EXPECT_EQ(e.evalMode(), 0);
    EXPECT_LT(maxDeviation(e, r), 1e-12);
    // Another degree, or a polynomial twin, is another curve.
    ZuImpNurbCurve3d line;
    EXPECT_FALSE(line.isEqualTo(*c, ZuContext::gTol));
    delete c;
    delete d;
}

TEST(NurbsCurve, CopyUnderRefusedAllocationsIsWholeOrNull) {
    std::mt19937 rng(2);
    const RefNurbs r = randomClamped(rng, 3, 12, true);
    ZuImpNurbCurve3d* c = makeCurve(r);
    // Fit data gives the copy more to allocate, and so more places at which it can be refused half
    // way.
    c->buildFitData(Zu::kKnotsUndetermined);
    ASSERT_TRUE(c->hasFitData());
    // With an allocation refused, copy() may answer null, but a curve it does return must be equal
    // to the source and have its fit data. A copy that lost a part without saying so fails here.
    const long refused = forEachAllocationFailure([&]() {
        ZuImpNurbCurve3d* d = static_cast<ZuImpNurbCurve3d*>(c->copy());
        if (d) {
            EXPECT_TRUE(d->isEqualTo(*c, ZuContext::gTol));
            EXPECT_TRUE(d->hasFitData());
        }
        delete d;
    });
    // Guards the test itself: were no allocation refused, the checks in the lambda would pass
    // without having met a failure.
    EXPECT_GT(refused, 3);
    delete c;
}

TEST(NurbsCurve, RationalPointsAreStoredWeighted) {
    // The quadratic Bezier with weight w on its middle point has its midpoint at
    // (P0 + 2 w P1 + P2) / (2 + 2 w).
    const ZuPoint3d p0(0, 0, 0), p1(1, 2, 0), p2(3, 0, 1);
    for (double w : {0.25, 1.0, 3.0}) {
        WyArray<double> weights = doubles({1.0, w, 1.0});
        // TestNurbs is used here for stored(), which shows the points as the curve holds them,
        // multiplied by their weights.
        TestNurbs c(2, knots({0, 0, 0, 1, 1, 1}), points3({p0, p1, p2}), &weights, 0);
        // For w = 1 this is ((0 + 2 + 3) / 4, 4 / 4, 1 / 4) = (1.25, 1, 0.25).
        const ZuVector3d mid =
            (p0.asVector() + p1.asVector() * (2 * w) + p2.asVector()) / (2 + 2 * w);
        EXPECT_LT(dist(c.evalPoint(0.5), mid), 1e-15) << w;
        // For w = 3 the stored middle point is (3, 6, 0), and controlPointAt divides the weight
        // out again to give (1, 2, 0).
        EXPECT_LT(dist(c.stored()[1], p1 * w), 1e-15);
        EXPECT_LT(dist(c.controlPointAt(1), p1), 1e-15);
        const ZuPoint3d moved(1, 5, 2);
        c.setControlPointAt(1, moved);
        EXPECT_LT(dist(c.controlPointAt(1), moved), 1e-15);
        // A new weight must leave the Cartesian point in place, so the stored point has to be
        // rescaled with it: for w = 0.25 it goes from (0.25, 1.25, 0.5) to (0.5, 2.5, 1).
        c.setWeightAt(1, 2 * w);
        EXPECT_LT(dist(c.controlPointAt(1), moved), 1e-14);
        EXPECT_EQ(c.weightAt(1), 2 * w);
        // The weight is now 2 w, which makes the middle term 4 w. For w = 1 the midpoint is (7 /
        // 6, 10 / 3, 1.5).
        const ZuVector3d mid2 =
            (p0.asVector() + moved.asVector() * (4 * w) + p2.asVector()) / (2 + 4 * w);
        EXPECT_LT(dist(c.evalPoint(0.5), mid2), 1e-14);
    }
}

TEST(NurbsCurve, BadWeightEditsChangeNothing) {
    WyArray<double> weights = doubles({1.0, 2.0, 1.0});
    ZuImpNurbCurve3d c(2, knots({0, 0, 0, 1, 1, 1}),
                       points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0)}),
                       &weights, 0);
    const ZuPoint3d before = c.evalPoint(0.4);
    // Zero, negative, NaN and infinite weights are each ignored; the weight stays 2.
    for (double w : {0.0, -1.0, std::nan(""), HUGE_VAL})
        c.setWeightAt(1, w);
    // The indices just outside 0..2 on either side are ignored too.
    c.setWeightAt(-1, 2.0);
    c.setWeightAt(3, 2.0);
    EXPECT_EQ(c.weightAt(1), 2.0);
    // Reading a weight out of range gives 0, a value that setWeightAt refuses to store.
    EXPECT_EQ(c.weightAt(7), 0.0);
    EXPECT_LT(dist(c.evalPoint(0.4), before), 1e-16);
    ZuImpNurbCurve3d polynomial;
    // Setting a weight does not turn a polynomial curve into a rational one.
    polynomial.setWeightAt(0, 2.0);
    EXPECT_EQ(polynomial.numWeights(), 0);
    // Out of range, a control point reads as the origin, and writing one neither stores it nor
    // adds a point.
    EXPECT_EQ(polynomial.controlPointAt(5), ZuPoint3d::kOrigin);
    polynomial.setControlPointAt(5, ZuPoint3d(1, 1, 1));
    EXPECT_EQ(polynomial.numControlPoints(), 2);
}

// (M C)(t) = M C(t) for an affine M, rational or not; a translation of a rational curve moves
// its Cartesian points and keeps the weights.
TEST(NurbsCurve, TransformationsAreAffine) {
    std::mt19937 rng(4);
    // Unequal scales and shear on top of a translation: code that assumed a rigid motion or a
    // uniform scale would fail here.
    ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(1, -2, 0.5));
    m(0, 0) = 1.5;
    m(0, 1) = 0.3;
    m(1, 2) = -0.7;
    m(2, 2) = 2.0;
    for (bool rational : {false, true}) {
        const RefNurbs r = randomClamped(rng, 3, 8, rational);
        ZuImpNurbCurve3d* c = makeCurve(r);
        ZuImpNurbCurve3d* t = static_cast<ZuImpNurbCurve3d*>(c->copy());
        t->transformBy(m);
        for (int i = 0; i <= 50; ++i) {
            const double s = r.domainEnd() * i / 50.0;
            EXPECT_LT(dist(t->evalPoint(s), m * c->evalPoint(s)), 1e-12);
        }
        const ZuVector3d v(3, 4, -5);
        ZuImpNurbCurve3d* u = static_cast<ZuImpNurbCurve3d*>(c->copy());
        // On weighted storage each point has to move by its own weight times v: a point of weight
        // 2 is stored 2 v further on. Adding plain v would move it by v / 2.
        u->translateBy(v);
        for (int i = 0; i < u->numControlPoints(); ++i) {
            EXPECT_LT(dist(u->controlPointAt(i), c->controlPointAt(i) + v), 1e-13);
            EXPECT_EQ(u->weightAt(i), c->weightAt(i));
        }
        EXPECT_LT(dist(u->evalPoint(1.0), c->evalPoint(1.0) + v), 1e-13);
        delete c;
        delete t;
        delete u;
    }
}

// A projected copy lies in the plane; isPlanar then answers 1 although the original's
// negative answer was cached.
TEST(NurbsCurve, ProjectionFlattensTheCurve) {
    std::mt19937 rng(6);
    const RefNurbs r = randomClamped(rng, 3, 6, true);
    ZuImpNurbCurve3d* c = makeCurve(r);
    ZuImpPlanarEnt plane;
    // Asked before the projection, so that the curve already holds its negative answer when it is
    // copied.
    EXPECT_EQ(c->isPlanar(plane, ZuContext::gTol), 0);
    const ZuImpPlanarEnt xy(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1));
    // The direction is not the plane's normal, so this is an oblique projection. The result is a
    // new curve that the caller deletes.
    ZuImpEntity3d* p = c->project(xy, ZuVector3d(0.2, 0.1, 1.0), ZuContext::gTol);
    ASSERT_NE(p, nullptr);
    ZuImpNurbCurve3d* flat = static_cast<ZuImpNurbCurve3d*>(p);
    for (int i = 0; i <= 40; ++i)
        EXPECT_NEAR(flat->evalPoint(r.domainEnd() * i / 40).z, 0.0, 1e-13);
    EXPECT_EQ(flat->isPlanar(plane, ZuContext::gTol), 1);
    delete p;
    delete c;
}

TEST(NurbsCurve, RationalPlanarityIsCached) {
    WyArray<double> w = doubles({1.0, 0.5, 2.0, 1.0});
    TestNurbs c(
        3, knots({0, 0, 0, 0, 1, 1, 1, 1}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 1)}),
        &w, 0);
    ZuImpPlanarEnt plane;
    // An unusable tolerance gives no answer, and none is remembered.
    ZuTol nan;
    // Comparisons with NaN are false, so this tolerance can decide nothing. Were its 0 remembered,
    // later calls with a good tolerance would get it back.
    nan.setEqualPoint(std::nan(""));
    EXPECT_EQ(c.isPlanar(plane, nan), 0);
    EXPECT_FALSE(c.flags() & ZuImpSplineEnt3d::kSplinePlanarKnown);
    EXPECT_EQ(c.isPlanar(plane, ZuContext::gTol), 0);
    EXPECT_TRUE(c.flags() & ZuImpSplineEnt3d::kSplinePlanarKnown);
    EXPECT_EQ(c.isPlanar(plane, ZuContext::gTol), 0);
    // Moves the one point off z = 0 into that plane. The answer 1 shows that the edit dropped the
    // remembered 0.
    c.setControlPointAt(3, ZuPoint3d(0, 1, 0));
    EXPECT_EQ(c.isPlanar(plane, ZuContext::gTol), 1);
}

// Reversal maps the curve onto itself backwards: C_rev(a + b - t) = C(t); twice restores it.
TEST(NurbsCurve, ReversalRunsTheCurveBackwards) {
    std::mt19937 rng(8);
    std::vector<ZuImpNurbCurve3d*> curves = {makeCurve(randomClamped(rng, 3, 9, true)),
                                             makeCurve(randomClamped(rng, 2, 6, false)),
                                             makePeriodic(periodicCubic())};
    PeriodicData pr = periodicCubic();
    // Seven weights that do not read the same backwards, so a reversal that left them in their old
    // order would show.
    pr.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
    curves.push_back(makePeriodic(pr));
    for (ZuImpNurbCurve3d* c : curves) {
        ZuImpNurbCurve3d* r = static_cast<ZuImpNurbCurve3d*>(c->copy());
        r->reverseParam();
        const double a = c->startParam(), b = c->endParam();
        // The interval stays [a, b], so the knots have to be mirrored within it, u to a + b - u:
        // on [0, 4] a knot at 1 goes to 3.
        EXPECT_EQ(r->startParam(), a);
        EXPECT_EQ(r->endParam(), b);
        for (int i = 0; i <= 60; ++i) {
            const double t = a + (b - a) * i / 60.0;
            EXPECT_LT(dist(r->evalPoint(a + b - t), c->evalPoint(t)), 1e-11) << "t " << t;
        }
        r->reverseParam();
        EXPECT_TRUE(r->isEqualTo(*c, ZuContext::gTol));
        delete r;
        delete c;
    }
}

// Control points in and out, with the count relations (K = n + p + 1, or n + 1 periodic) kept
// and the curve still evaluable at both ends.
TEST(NurbsCurve, AddingAndDeletingControlPoints) {
    // One deletion: the curve to build, the index to delete, and the result and degree expected.
    // The result is 1 or 0 and so is also the number of points removed.
    struct Row {
        std::string name;
        bool periodic;
        int degree;
        int points;
        int index;
        int expectResult;
        int expectDegree;
    };
    // Four points are the fewest a cubic can have, so deleting one lowers the degree to 2. An open
    // curve of two points and a periodic one of three refuse to lose any. The periodic quartic
    // with four points ends with three points and degree 3.
    const std::vector<Row> deletes = {
        {"below range", false, 3, 6, -1, 0, 3},
        {"above range", false, 3, 6, 6, 0, 3},
        {"first of a cubic", false, 3, 6, 0, 1, 3},
        {"interior", false, 3, 6, 3, 1, 3},
        {"last", false, 3, 6, 5, 1, 3},
        {"degree + 1 points", false, 3, 4, 1, 1, 2},
        {"two points", false, 1, 2, 0, 0, 1},
        {"periodic interior", true, 3, 7, 2, 1, 3},
        {"periodic with degree points", true, 4, 4, 1, 1, 3},
        {"periodic of three", true, 2, 3, 0, 0, 2},
    };
    std::mt19937 rng(10);
    for (const Row& row : deletes) {
        ZuImpNurbCurve3d* c;
        if (row.periodic) {
            std::vector<double> k;
            std::vector<ZuPoint3d> p;
            // A periodic curve of n points takes n + 1 knots, with no repeats at the ends.
            for (int i = 0; i <= row.points; ++i)
                k.push_back(i * 1.5);
            for (int i = 0; i < row.points; ++i)
                p.emplace_back(std::cos(i), std::sin(i), 0.1 * i);
            c = new ZuImpNurbCurve3d(row.degree, knots(k), points3(p), nullptr, 1);
        } else {
            c = makeCurve(randomClamped(rng, row.degree, row.points, false));
        }
        ASSERT_EQ(c->numControlPoints(), row.points) << row.name;
        EXPECT_EQ(c->deleteControlPointAt(row.index), row.expectResult) << row.name;
        EXPECT_EQ(c->degree(), row.expectDegree) << row.name;
        const int n = c->numControlPoints();
        EXPECT_EQ(n, row.points - row.expectResult) << row.name;
        // A clamped cubic going from 6 points to 5 goes from 10 knots to 9. When the degree drops
        // as well, two knots go: 4 points and 8 knots become 3 points and 6 knots.
        EXPECT_EQ(c->numKnots(), row.periodic ? n + 1 : n + c->degree() + 1) << row.name;
        EXPECT_TRUE(std::isfinite(c->evalPoint(c->startDomain()).x)) << row.name;
        EXPECT_TRUE(std::isfinite(c->evalPoint(c->endDomain()).x)) << row.name;
        delete c;
    }

    // Adding: a knot with a point; refused where the knot already has the degree's
    // multiplicity and outside the domain of an open curve.
    WyArray<double> w = doubles({1, 2, 1, 1, 1});
    ZuImpNurbCurve3d c(3, knots({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                       points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0),
                                ZuPoint3d(3, 1, 0), ZuPoint3d(4, 0, 0)}),
                       &w, 0);
    // Point, knot and weight go in together, and the knot takes its sorted place; the counts below
    // check all three arrays.
    EXPECT_EQ(c.addControlPointAt(0.5, ZuPoint3d(1, 3, 0), 2.0), 1);
    EXPECT_EQ(c.numControlPoints(), 6);
    EXPECT_EQ(c.numKnots(), 10);
    EXPECT_EQ(c.numWeights(), 6);
    EXPECT_EQ(values(c.knots()), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 2, 2, 2, 2}));
    // The knot 1 is there once already, so two additions bring it to multiplicity 3, the degree,
    // and the third is refused.
    EXPECT_EQ(c.addControlPointAt(1.0, ZuPoint3d(1, 3, 0), 1.0), 1);
    EXPECT_EQ(c.addControlPointAt(1.0, ZuPoint3d(1, 3, 0), 1.0), 1);
    EXPECT_EQ(c.addControlPointAt(1.0, ZuPoint3d(1, 3, 0), 1.0), 0); // multiplicity 3
    EXPECT_EQ(c.addControlPointAt(2.5, ZuPoint3d(1, 3, 0), 1.0), 0);
    EXPECT_EQ(c.addControlPointAt(0.7, ZuPoint3d(1, 3, 0), 0.0), 0); // no zero weight
    // Four additions of the six were refusals or accepted ones must balance: three accepted give 8
    // points and 12 knots.
    EXPECT_EQ(c.numKnots(), c.numControlPoints() + 4);
    for (int i = 0; i < c.numControlPoints(); ++i)
        EXPECT_GT(c.weightAt(i), 0.0);
}

TEST(NurbsCurve, DefinitionPredicates) {
    // A cubic needs four equal knots at each end; here the last value comes three times.
    EXPECT_FALSE(zuiIsClampedKnotVector(3, knots({0, 0, 0, 0, 1, 1, 1})));
    EXPECT_TRUE(zuiIsClampedKnotVector(3, knots({0, 0, 0, 0, 1, 1, 1, 1})));
    EXPECT_FALSE(zuiIsClampedKnotVector(3, knots({0, 0, 0, 0.5, 1, 1, 1, 1})));
    EXPECT_TRUE(zuiIsClampedKnotVector(1, knots({0, 0, 2, 3, 3})));

    const ZuVector3d t(1, 0, 0);
    struct Row {
        std::vector<ZuPoint3d> points;
        std::vector<ZuVector3d> tangents;
        bool closed;
    };
    const ZuPoint3d a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
    // Closed means that the first and last points agree, the points do not all coincide, and there
    // are two equal tangents that are not zero. Tangents t and 2 t share a direction but do not
    // count as equal.
    for (const Row& r :
         {Row{{}, {t, t}, false}, Row{{a, b, c, a}, {t, t}, true}, Row{{a, b, c}, {t, t}, false},
          Row{{a, b, c, a}, {t}, false}, Row{{a, b, c, a}, {t, t * 2.0}, false},
          Row{{a, b, c, a}, {ZuVector3d(), ZuVector3d()}, false}, Row{{a, a, a}, {t, t}, false}})
        EXPECT_EQ(zuiIsClosedFitData(points3(r.points), vectors3(r.tangents)), r.closed);
}

// The setter and the getter share state outside this test. It expects the switch off at the start
// and leaves it off at the end.
TEST(NurbsCurve, PeriodicSplineSwitch) {
    EXPECT_FALSE(zuiPeriodicSplineSwitch());
    zuiSetPeriodicSplineVersion(0);
    EXPECT_TRUE(zuiPeriodicSplineSwitch());
    zuiSetPeriodicSplineVersion(3);
    EXPECT_FALSE(zuiPeriodicSplineSwitch());
    // Turned on again first; otherwise the false after -1 could be left over from version 3.
    zuiSetPeriodicSplineVersion(0);
    zuiSetPeriodicSplineVersion(-1);
    EXPECT_FALSE(zuiPeriodicSplineSwitch());
}

// The axis-aligned box is cut by the Cartesian control points: the weighted ones of a curve
// with small end weights would cut the curve out of its own box.
TEST(NurbsCurve, RationalBoxHoldsTheCurve) {
    // With end weights of 0.5 the first point is stored as (2, 2, 0.5) instead of (4, 4, 1), and
    // the last as (5, 1.5, 0.5) instead of (10, 3, 1).
    WyArray<double> w = doubles({0.5, 1.0, 1.0, 0.5});
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(4, 4, 1), ZuPoint3d(6, 8, 2), ZuPoint3d(9, 7, 2),
                                        ZuPoint3d(10, 3, 1)};
    ZuImpNurbCurve3d c(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), points3(pts), &w, 0);
    const ZuImpInterval range(0.0, 1.0);
    const ZuImpBoundBlock3d box = c.boundBlock(3, range, 0);
    EXPECT_TRUE(box.isBox());
    ZuPoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    for (int i = 0; i <= 10000; ++i) {
        const ZuPoint3d p = c.evalPoint(i / 10000.0);
        // The box is cut exactly at the end points, which the curve reaches to rounding.
        for (unsigned k = 0; k < 3; ++k) {
            EXPECT_GE(p[k], lo[k] - 1e-13) << "t " << i / 10000.0;
            EXPECT_LE(p[k], hi[k] + 1e-13) << "t " << i / 10000.0;
        }
    }
    // The box is that of the curve, no larger than the Cartesian hull.
    EXPECT_GE(lo.x, 4.0 - 1e-7);
    // The x bounds can be pinned because the end points hold the extreme x values, 4 and 10, and
    // the curve reaches them. In y the hull's top, 8, belongs to an inner point that the curve
    // does not reach.
    EXPECT_LE(hi.x, 10.0 + 1e-7);
}
