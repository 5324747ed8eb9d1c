// The NURBS definition in its three knot formats, refused definitions, the interval of a
// periodic curve, and local linearity.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuInterval.h"

using namespace zutest;

namespace {

std::vector<ZuPoint3d> ring(int n) {
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(2 * std::cos(0.9 * i), 2 * std::sin(0.9 * i), 0.3 * (i % 3));
    return p;
}

std::vector<double> steps(int count, double start = 0.0) {
    std::vector<double> k;
    for (int i = 0; i < count; ++i)
        k.push_back(start + i + 0.25 * (i % 2));
    return k;
}

} // namespace

TEST(NurbsDefinition, FormatsFollowTheCounts) {
    const std::vector<ZuPoint3d> seven = ring(7);
    std::vector<ZuPoint3d> eight = seven;
    eight.push_back(seven[0]);
    struct Row {
        std::string name;
        std::vector<double> knots;
        std::vector<ZuPoint3d> points;
        std::vector<double> weights;
        int knotsStored;
        int pointsStored;
        bool periodic;
        bool rational;
    };
    const std::vector<Row> rows = {
        {"periodic, one knot more", steps(8), seven, {}, 8, 7, true, false},
        {"periodic, knots as points", steps(8), eight, {}, 8, 7, true, false},
        {"long, clamped", {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, seven, {}, 11, 7, false, false},
        {"long, unclamped", steps(11), seven, {}, 11, 7, false, false},
        {"weights make it rational", steps(8), seven, {1, 2, 1, 1, 3, 1, 1}, 8, 7, true, true},
        {"a weight short is polynomial", steps(8), seven, {1, 2, 1, 1, 3, 1}, 8, 7, true, false},
    };
    for (const Row& r : rows) {
        WyArray<double> w = doubles(r.weights);
        TestNurbs c(3, knots(r.knots), points3(r.points), r.weights.empty() ? nullptr : &w, 0);
        EXPECT_EQ(c.numKnots(), r.knotsStored) << r.name;
        EXPECT_EQ(c.numControlPoints(), r.pointsStored) << r.name;
        EXPECT_EQ(c.isPeriodic(), r.periodic) << r.name;
        EXPECT_EQ(c.isRational(), r.rational ? 1 : 0) << r.name;
        EXPECT_EQ(c.numWeights(), r.rational ? r.pointsStored : 0) << r.name;
        EXPECT_EQ(c.startParam(), c.startDomain()) << r.name;
        EXPECT_EQ(c.endParam(), c.endDomain()) << r.name;
        if (!r.periodic) {
            const ZuKnotVector& k = c.knots();
            EXPECT_EQ(k.multiplicityAt(0), 4) << r.name;
            EXPECT_EQ(k.multiplicityAt(k.length() - 1), 4) << r.name;
        }
        // The curve is the one the data define (the long form on its own domain).
        RefNurbs ref;
        if (r.periodic) {
            std::vector<double> ws = r.rational ? r.weights : std::vector<double>();
            ref = RefNurbs::unrollPeriodic(3, r.knots, seven, ws);
        } else {
            ref.degree = 3;
            ref.knots = r.knots;
            ref.points = r.points;
        }
        for (int i = 0; i <= 80; ++i) {
            const double t = ref.domainStart() + (ref.domainEnd() - ref.domainStart()) * i / 80.0;
            EXPECT_LT(dist(c.evalPoint(t), ref.eval(t)), 1e-12) << r.name << " t " << t;
        }
    }
}

// Definitions that make no curve leave the curve as it was.
TEST(NurbsDefinition, RefusedDefinitionsChangeNothing) {
    const std::vector<ZuPoint3d> seven = ring(7);
    struct Row {
        std::string name;
        int degree;
        std::vector<double> knots;
        std::vector<ZuPoint3d> points;
        std::vector<double> weights;
    };
    const std::vector<Row> rows = {
        {"counts fit no format", 3, steps(9), seven, {}},
        {"degree above the point count", 5, steps(9), ring(3), {}},
        {"negative degree", -1, steps(7), ring(7), {}},
        {"periodic with fewer points than the degree", 4, steps(4), ring(3), {}},
        {"no points", 2, {}, {}, {}},
        {"decreasing knots", 3, {0, 0, 0, 0, 2, 1, 3, 3, 3, 3, 3}, seven, {}},
        {"a NaN knot", 3, {0, 0, 0, 0, std::nan(""), 2, 3, 3, 3, 3, 3}, seven, {}},
        {"a zero weight", 3, steps(8), seven, {1, 1, 0, 1, 1, 1, 1}},
        {"a negative weight", 3, steps(8), seven, {1, 1, -2, 1, 1, 1, 1}},
        {"a NaN weight", 3, steps(8), seven, {1, 1, std::nan(""), 1, 1, 1, 1}},
        {"an empty period", 3, {1, 1, 1, 1, 1, 1, 1, 1}, seven, {}},
    };
    std::mt19937 rng(3);
    const RefNurbs before = randomClamped(rng, 2, 5, true);
    for (const Row& r : rows) {
        ZuImpNurbCurve3d* c = makeCurve(before);
        WyArray<double> w = doubles(r.weights);
        c->setDefinitionData(r.degree, knots(r.knots), points3(r.points),
                             r.weights.empty() ? nullptr : &w, 0);
        EXPECT_EQ(c->degree(), 2) << r.name;
        EXPECT_EQ(values(c->knots()), before.knots) << r.name;
        EXPECT_EQ(c->numWeights(), 5) << r.name;
        for (int i = 0; i <= 20; ++i) {
            const double t = before.domainEnd() * i / 20.0;
            EXPECT_LT(dist(c->evalPoint(t), before.eval(t)), 1e-12) << r.name;
        }
        delete c;
    }
}

// What goes in comes out: Cartesian points and weights, the degree and the flags.
TEST(NurbsDefinition, DefinitionRoundTrips) {
    std::mt19937 rng(12);
    for (bool rational : {false, true}) {
        const RefNurbs r = randomClamped(rng, 3, 9, rational);
        ZuImpNurbCurve3d* c = makeCurve(r);
        int degree, isRational, periodic;
        ZuKnotVector k;
        WyArray<ZuPoint3d> p;
        WyArray<double> w;
        c->getDefinitionData(degree, isRational, periodic, k, p, w);
        EXPECT_EQ(degree, 3);
        EXPECT_EQ(isRational, rational ? 1 : 0);
        EXPECT_EQ(periodic, 0);
        EXPECT_EQ(values(k), r.knots);
        ASSERT_EQ(p.length(), r.count());
        for (int i = 0; i < r.count(); ++i) {
            EXPECT_LT(dist(p[i], r.points[i]), 1e-14);
            if (rational) {
                EXPECT_EQ(w[i], r.weights[i]);
            }
        }
        EXPECT_EQ(w.length(), rational ? r.count() : 0);
        delete c;
    }
    // A periodic definition comes back in the stored form of n points and n + 1 knots.
    const PeriodicData d = periodicCubic();
    ZuImpNurbCurve3d* c = makePeriodic(d);
    int degree, rational, periodic;
    ZuKnotVector k;
    WyArray<ZuPoint3d> p;
    WyArray<double> w;
    c->getDefinitionData(degree, rational, periodic, k, p, w);
    EXPECT_EQ(periodic, 1);
    EXPECT_EQ(values(k), d.knots);
    EXPECT_EQ(p.length(), static_cast<int>(d.points.size()));
    delete c;
}

// An unclamped long definition is the same curve as its clamped form, on the domain; an
// empty first span keeps a knot of no consequence before the clamped run.
TEST(NurbsDefinition, UnclampedLongFormatIsClampedWithTheSameShape) {
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> u(-2, 2);
    const std::vector<std::vector<double>> knotRows = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {0, 0.5, 2, 3, 3.2, 5, 5, 7, 8.5, 9, 12},
        {-3, -2, -1, 0, 0, 1, 2, 3, 4, 5, 6},
        {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, // clamped at the start only
    };
    for (const std::vector<double>& k : knotRows) {
        RefNurbs ref;
        ref.degree = 3;
        ref.knots = k;
        for (int i = 0; i < 7; ++i)
            ref.points.emplace_back(u(rng), u(rng), u(rng));
        for (bool rational : {false, true}) {
            RefNurbs r = ref;
            if (rational)
                for (int i = 0; i < 7; ++i)
                    r.weights.push_back(0.5 + (i % 3));
            ZuImpNurbCurve3d* c = makeCurve(r);
            EXPECT_FALSE(c->isPeriodic());
            EXPECT_EQ(c->startDomain(), k[3]);
            EXPECT_EQ(c->endDomain(), k[7]);
            EXPECT_EQ(c->knots().multiplicityAt(c->numKnots() - 1), 4);
            EXPECT_EQ(c->numKnots(), c->numControlPoints() + 4);
            for (int i = 0; i <= 100; ++i) {
                const double t = k[3] + (k[7] - k[3]) * i / 100.0;
                EXPECT_LT(dist(c->evalPoint(t), r.eval(t)), 1e-11) << "t " << t;
            }
            delete c;
        }
    }
}

TEST(NurbsDefinition, PeriodicIntervalAndClampedForm) {
    const PeriodicData d = periodicCubic();
    const RefNurbs ref = refOf(d);
    ZuImpNurbCurve3d* c = makePeriodic(d);
    const double a = d.knots.front(), b = d.knots.back();
    // Its own domain keeps it periodic.
    c->setInterval(ZuImpInterval(a, b), 1);
    EXPECT_TRUE(c->isPeriodic());
    // Half the domain makes it a clamped curve over that half, with the same points.
    const double mid = 0.5 * (a + b);
    c->setInterval(ZuImpInterval(a, mid), 1);
    EXPECT_FALSE(c->isPeriodic());
    EXPECT_EQ(c->startParam(), a);
    EXPECT_EQ(c->endParam(), mid);
    EXPECT_EQ(c->numControlPoints(), static_cast<int>(d.points.size()) + 3);
    EXPECT_EQ(c->numKnots(), c->numControlPoints() + 4);
    for (int i = 0; i <= 100; ++i) {
        const double t = a + (b - a) * i / 100.0;
        EXPECT_LT(dist(c->evalPoint(t), ref.eval(t)), 1e-11) << "t " << t;
    }
    delete c;
}

TEST(NurbsDefinition, LocalLinearity) {
    // Control points 1 to 5 of this cubic lie on one line: the spans that only they shape are
    // straight.
    const std::vector<ZuPoint3d> pts = {
        ZuPoint3d(0, 3, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2.5, 0, 0),
        ZuPoint3d(3, 0, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(5, 2, 1)};
    const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    ZuImpNurbCurve3d c(3, knots(k), points3(pts), nullptr, 0);
    ZuImpLinearEnt3d line;
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    // Span [2, 3] uses points 2..5, all on the x axis.
    EXPECT_EQ(c.isLocallyLinear(2.5, span, line, ZuContext::gTol), 1);
    EXPECT_EQ(span.lowerBound(), 2.0);
    EXPECT_EQ(span.upperBound(), 3.0);
    EXPECT_TRUE(near(line.pointOnLine(), ZuPoint3d(1, 0, 0)));
    EXPECT_TRUE(near(ZuPoint3d() + line.velocity(), ZuPoint3d(3, 0, 0)));
    EXPECT_EQ(line.type(1), Zu::kLine3d);
    EXPECT_EQ(c.isLocallyLinear(1.5, span, line, ZuContext::gTol), 1);
    EXPECT_EQ(c.isLocallyLinear(0.5, span, line, ZuContext::gTol), 0);
    // At the end of the domain the last span is taken, not one past the points.
    EXPECT_EQ(c.isLocallyLinear(4.0, span, line, ZuContext::gTol), 0);
    EXPECT_EQ(span.lowerBound(), 3.0);
    // The first and last influencing points coincide: no line.
    std::vector<ZuPoint3d> loop = pts;
    loop[5] = loop[2];
    ZuImpNurbCurve3d closedSpan(3, knots(k), points3(loop), nullptr, 0);
    EXPECT_EQ(closedSpan.isLocallyLinear(2.5, span, line, ZuContext::gTol), 0);
    // A rational curve is straight where its Cartesian points are collinear, whatever the
    // weights (the weighted points are not).
    WyArray<double> w = doubles({1, 1, 2, 0.5, 3, 1, 1});
    ZuImpNurbCurve3d rational(3, knots(k), points3(pts), &w, 0);
    EXPECT_EQ(rational.isLocallyLinear(2.5, span, line, ZuContext::gTol), 1);
    for (double t = 2.0; t <= 3.0; t += 0.1)
        EXPECT_TRUE(line.isOn(rational.evalPoint(t), ZuContext::gTol));
    // A tolerance that is negative or not a number decides nothing.
    ZuTol bad;
    for (double v : {-1e-10, std::nan("")}) {
        bad.setEqualPoint(v);
        EXPECT_EQ(c.isLocallyLinear(2.5, span, line, bad), 0);
    }
    // A periodic span that wraps tests the points round the end.
    const PeriodicData d = periodicCubic();
    ZuImpNurbCurve3d* p = makePeriodic(d);
    EXPECT_EQ(p->isLocallyLinear(0.5, span, line, ZuContext::gTol), 0);
    EXPECT_EQ(span.lowerBound(), 0.0);
    delete p;
}

// Degree 0: one knot more than points, which the counts read as the periodic format; the
// curve is constant on each span.
TEST(NurbsDefinition, DegreeZeroIsPiecewiseConstant) {
    const std::vector<ZuPoint3d> p = {ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0), ZuPoint3d(3, 0, 1)};
    ZuImpNurbCurve3d c(0, knots({0, 1, 2.5, 4}), points3(p), nullptr, 0);
    EXPECT_EQ(c.degree(), 0);
    EXPECT_TRUE(c.isPeriodic());
    EXPECT_EQ(c.numControlPoints(), 3);
    struct Row {
        double t;
        int point;
    };
    for (const Row& r : {Row{0.0, 0}, Row{0.5, 0}, Row{1.0, 1}, Row{2.0, 1}, Row{3.9, 2}}) {
        for (int mode = 0; mode <= 1; ++mode) {
            c.setEvalMode(mode);
            EXPECT_EQ(c.evalPoint(r.t), p[r.point]) << r.t;
        }
        WyArray<ZuVector3d> d;
        c.evalPoint(r.t, 3, d);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d[k].length(), 0.0);
    }
}

// Replacing the definition drops the fit data for good.
TEST(NurbsDefinition, DefinitionDropsTheFitData) {
    WyArray<ZuPoint3d> fit =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(3, 1, 0)});
    ZuImpNurbCurve3d c(fit, ZuContext::gTol);
    ASSERT_TRUE(c.hasFitData());
    Listener heard(c);
    c.setDefinitionData(1, knots({0, 0, 1, 1}), points3({ZuPoint3d(), ZuPoint3d(1, 0, 0)}), nullptr,
                        0);
    EXPECT_FALSE(c.hasFitData());
    EXPECT_NE(heard.events().find('m'), std::string::npos);
    EXPECT_LT(dist(c.evalPoint(0.5), ZuPoint3d(0.5, 0, 0)), 1e-15);
}
