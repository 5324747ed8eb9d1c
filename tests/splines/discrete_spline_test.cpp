/*
 * Exercises the discrete spline, which cuts each knot span of a NURBS curve into equal parameter
 * steps, their number set by a deviation, and hands out the resulting grid points. Neighbouring
 * spans share the point at their common knot, so a span with g steps counts g + 1 points, but a
 * run of spans counts its steps plus one. The tests rebuild the expected parameters from the knots
 * and counts with gridParams and compare the points with RefNurbs, an evaluator apart from the
 * grid code. Later tests cover slices, refused memory, the public wrapper, polylines made from a
 * grid, and transformations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuDiscreteSpline3d.h"
#include "ZuImpDiscreteSpline3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuNurbCurve3d.h"
#include "splines/NurbsTestKinds.h"
#include "support/CountingHooks.h"

using zutest::doubles;
using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::RefNurbs;
using zutest::values;

namespace {

// The quadratic Bezier from (0, 0, 0) over (1, a, 0) to (2, 0, 0): C''(t) = (0, -4a, 0), so
// its one span has L = 1 * 4a.
ZuImpNurbCurve3d* bow(double a) {
    // The caller owns the returned curve. In coordinates it is x = 2t, y = 2a t(1 - t), so x gives
    // the parameter back directly.
    return new ZuImpNurbCurve3d(
        2, knots({0, 0, 0, 1, 1, 1}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, a, 0), ZuPoint3d(2, 0, 0)}), nullptr, 0);
}

int gridOf(double a, double deviation) {
    std::unique_ptr<ZuImpNurbCurve3d> c(bow(a));
    const ZuImpDiscreteSpline3d d(*c, deviation);
    // A span's count includes both its ends, so one less is its number of steps.
    return d.numGridPointsAt(0) - 1;
}

// The parameters of the grid points of spans first to last and the knot after last, from the
// knots and the counts alone.
std::vector<double> gridParams(const ZuImpDiscreteSpline3d& d, int first, int last) {
    std::vector<double> t;
    const ZuKnotVector& k = d.knots();
    for (int i = first; i <= last; ++i) {
        const int g = d.numGridPointsAt(i) - 1;
        // Each span adds its start and inner points but not its end, which the next span adds as
        // its start. With 2 steps on [0, 1] and 1 on [1, 3] the list is 0, 0.5, 1 and, from the
        // final push, 3.
        for (int s = 0; s < g; ++s)
            t.push_back(k[i] + s * (k[i + 1] - k[i]) / g);
    }
    t.push_back(k[last + 1]);
    return t;
}

// Returns the largest distance between a grid point and the reference at the same parameter, so a
// point on the curve but at the wrong parameter counts as an error too.
double worstAgainst(const ZuImpDiscreteSpline3d& d, const RefNurbs& r) {
    WyArray<ZuPoint3d> pts;
    const int n = d.evalPointArray(pts);
    const std::vector<double> t = gridParams(d, 0, d.numIntervals() - 1);
    EXPECT_EQ(n, static_cast<int>(t.size()));
    EXPECT_EQ(pts.length(), n);
    double worst = 0.0;
    // Bounded by both sizes: a wrong count is reported above without then reading past the shorter
    // list.
    for (int i = 0; i < n && i < static_cast<int>(t.size()); ++i)
        worst = std::fmax(worst, (pts[i] - r.point(t[i])).length());
    return worst;
}

} // namespace

TEST(ZuDiscreteSpline, PolylineSourceGivesItsKnotPoints) {
    const std::vector<ZuPoint3d> p = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 3, 1),
                                      ZuPoint3d(4, 0, 2), ZuPoint3d(6, 1, 2)};
    ZuImpNurbCurve3d line(1, knots({0, 0, 1, 2, 4, 5, 5}), points3(p), nullptr, 0);
    const ZuImpDiscreteSpline3d d(line, 0.01);
    EXPECT_EQ(d.type(0), Zu::kDiscreteSpline3d);
    EXPECT_TRUE(d.isKindOf(Zu::kDiscreteSpline3d, 0));
    EXPECT_TRUE(d.isKindOf(Zu::kSplineEnt3d, 0));
    // The repeated end knots collapse, leaving five distinct knots and four spans.
    EXPECT_EQ(values(d.knots()), (std::vector<double>{0, 1, 2, 4, 5}));
    EXPECT_EQ(d.numIntervals(), 4);
    EXPECT_EQ(d.degree(), 1);
    EXPECT_EQ(d.hasFitData(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.numGridPointsAt(i), 2);
    // Straight spans take one step each, so the grid is 4 steps plus the closing point.
    EXPECT_EQ(d.numGridPoints(), 5);
    std::vector<ZuPoint3d> out(5);
    EXPECT_EQ(d.evalPointArray(out.data()), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(near(out[i], p[i], 1e-15)) << i;
        EXPECT_TRUE(near(d.controlPointAt(i), p[i], 1e-15)) << i;
    }
    EXPECT_TRUE(near(d.startPoint(), p[0], 0.0));
    EXPECT_TRUE(near(d.endPoint(), p[4], 0.0));
    // Not a curve to evaluate.
    EXPECT_TRUE(near(d.evalPoint(2.5), ZuPoint3d(0, 0, 0), 0.0));
    ZuImpCurve3d* a = nullptr;
    ZuImpCurve3d* b = static_cast<ZuImpCurve3d*>(&line);
    // a starts as null and b as a real address; both must come back as they were, which shows that
    // no split is made and the outputs are not written.
    d.getSplitCurves(2.0, a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, static_cast<ZuImpCurve3d*>(&line));
}

TEST(ZuDiscreteSpline, GridRule) {
    // Each row gives the bow height a, the allowed deviation and the expected number of steps. For
    // a = 1 and 0.01 the 21 steps leave a chord error of 4 / (8 * 21^2), about 0.0011, well within
    // the deviation. The other rows probe the limits of 1 and 1000 steps and values that are not
    // ordinary positive numbers.
    struct Case {
        double a, deviation;
        int grid;
    } cases[] = {
        {1.0, 0.01, 21},  // L = 4: trunc(sqrt(400)) + 1
        {1.0, 0.011, 20}, // trunc(sqrt(363.6)) + 1
        {1.0, 4.0, 1},    // deviation >= L
        {1.0, 5.0, 1},
        {5e6, 0.01, 1000}, // L = 2e7 > 1e6 deviation
        {1.0, 0.0, 1000},  // no deviation allowed: the finest grid
        {0.0, 0.0, 1},     // a straight span needs no steps
        {0.0, 0.01, 1},
        {0.0, -1.0, 1000}, // below 0 even a straight span takes the finest grid
        {1.0, std::numeric_limits<double>::quiet_NaN(), 1000},
        {1.0, std::numeric_limits<double>::infinity(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridOf(c.a, c.deviation), c.grid) << c.a << " " << c.deviation;
}

// A new deviation between the current one and twice that keeps the grid, but is still stored, so
// the next call is measured against it. A smaller or larger value rebuilds the grid, and NaN is
// ignored altogether.
TEST(ZuDiscreteSpline, SetDeviationRegridsOutsideOneToTwice) {
    std::unique_ptr<ZuImpNurbCurve3d> c(bow(1.0));
    ZuImpDiscreteSpline3d d(*c, 0.01);
    EXPECT_EQ(c->evalMode(), 1); // the source is left in mode 1
    EXPECT_EQ(d.numGridPointsAt(0), 22);
    // A fresh grid for 0.015 would have trunc(sqrt(266.7)) + 1 = 17 steps, or 18 points; the 22
    // below show that the old grid stayed.
    d.setDeviation(0.015);
    EXPECT_EQ(d.deviation(), 0.015);
    EXPECT_EQ(d.numGridPointsAt(0), 22); // kept
    d.setDeviation(0.031);               // above twice 0.015
    EXPECT_EQ(d.numGridPointsAt(0), 13); // g = trunc(sqrt(129.03)) + 1, and both ends
    d.setDeviation(0.005);
    EXPECT_EQ(d.numGridPointsAt(0), 30); // g = trunc(sqrt(800)) + 1
    // Unlike in the constructor, where NaN gives the finest grid, here it changes neither the
    // deviation nor the points.
    d.setDeviation(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.deviation(), 0.005);
    EXPECT_EQ(d.numGridPointsAt(0), 30);
    // The regridded points still lie on the curve: y = 2t(1 - t) at x = 2t.
    WyArray<ZuPoint3d> pts;
    EXPECT_EQ(d.evalPointArray(pts), 30);
    for (int i = 0; i < pts.length(); ++i) {
        const double t = pts[i].x / 2.0;
        EXPECT_NEAR(pts[i].y, 2.0 * t * (1.0 - t), 1e-13);
        // 30 points make 29 equal steps in t, and x = 2t spreads them evenly over 0 to 2.
        EXPECT_NEAR(pts[i].x, 2.0 * i / 29.0, 1e-13);
    }
}

TEST(ZuDiscreteSpline, GridPointsLieOnTheSourceCurve) {
    // The fixed seed repeats the same curves on each run, so a failing trial can be reproduced.
    std::mt19937 rng(1234);
    for (int p : {2, 3, 4}) {
        for (bool rational : {false, true}) {
            for (int trial = 0; trial < 3; ++trial) {
                SCOPED_TRACE(testing::Message()
                             << "degree " << p << " rational " << rational << " trial " << trial);
                const RefNurbs r = zutest::randomClamped(rng, p, 9, rational, false);
                std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
                const ZuImpDiscreteSpline3d d(*c, 0.01);
                // A clamped curve with 9 control points and single inner knots has 9 - p spans.
                EXPECT_EQ(d.numIntervals(), 9 - p);
                // One more than the span count would mean a single step per span; a larger number
                // shows that at least one span was subdivided.
                EXPECT_GT(d.numGridPoints(), d.numIntervals() + 1);
                EXPECT_LT(worstAgainst(d, r), 1e-10);
                // There is one knot point more than there are spans, hence the inclusive bound.
                // These points are held to a tighter tolerance than the grid as a whole.
                for (int i = 0; i <= d.numIntervals(); ++i)
                    EXPECT_TRUE(near(d.controlPointAt(i), r.point(d.knots()[i]), 1e-12));
            }
        }
    }
}

TEST(ZuDiscreteSpline, RationalArcPointsLieOnTheCircle) {
    const RefNurbs r = zutest::unitCircle();
    std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
    const ZuImpDiscreteSpline3d d(*c, 1e-4);
    EXPECT_EQ(d.numIntervals(), 4);
    WyArray<ZuPoint3d> pts;
    const int n = d.evalPointArray(pts);
    EXPECT_GT(n, 40);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(ZuVector3d(pts[i].x, pts[i].y, pts[i].z).length(), 1.0, 1e-13) << i;
    // The radius check above cannot see points that slid along the circle; comparing at equal
    // parameters can.
    EXPECT_LT(worstAgainst(d, r), 1e-13);

    // The same through the definition constructor with weights.
    const ZuImpDiscreteSpline3d e(2, knots(r.knots), points3(r.points), doubles(r.weights), 0,
                                  1e-4);
    EXPECT_EQ(e.numGridPoints(), n);
    EXPECT_LT(worstAgainst(e, r), 1e-13);
}

TEST(ZuDiscreteSpline, PeriodicSource) {
    const zutest::PeriodicData per = zutest::periodicCubic();
    const ZuImpDiscreteSpline3d d(3, knots(per.knots), points3(per.points), 1, 0.01);
    EXPECT_EQ(d.numIntervals(), 7);
    EXPECT_LT(worstAgainst(d, zutest::refOf(per)), 1e-10);
    // A periodic curve closes on itself, so its first and last grid points meet.
    EXPECT_TRUE(near(d.startPoint(), d.endPoint(), 1e-12));
}

// Compares each valid range of spans with the matching stretch of the full grid, where start is
// the index of the first span's opening point.
TEST(ZuDiscreteSpline, RangesAreSlicesOfTheWholeGrid) {
    std::mt19937 rng(77);
    const RefNurbs r = zutest::randomClamped(rng, 3, 8, false, false);
    std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
    const ZuImpDiscreteSpline3d d(*c, 0.05);
    ASSERT_EQ(d.numIntervals(), 5);
    WyArray<ZuPoint3d> all;
    const int n = d.evalPointArray(all);
    int start = 0;
    for (int first = 0; first <= 5; ++first) {
        // last = first - 1 is a valid empty range that stands for the single knot point at first.
        // With first = 5 it is the sole choice and gives the end of the curve.
        for (int last = first - 1; last < 5; ++last) {
            WyArray<ZuPoint3d> part;
            const int m = d.evalPointArray(first, last, part);
            EXPECT_EQ(m, d.numGridPointsAt(first, last));
            ASSERT_EQ(part.length(), m);
            for (int i = 0; i < m; ++i)
                EXPECT_TRUE(near(part[i], all[start + i], 1e-13)) << first << " " << last;
        }
        // Advances by the steps of the span, not its points, since its end is the next span's
        // start. Spans with 4 and 3 points give starts 0, 3 and 5. There is no span 5 to ask
        // about.
        start += first < 5 ? d.numGridPointsAt(first) - 1 : 0;
    }
    EXPECT_EQ(d.numGridPointsAt(2, 1), 1);
    WyArray<ZuPoint3d> one;
    EXPECT_EQ(d.evalPointArray(2, 1, one), 1);
    EXPECT_TRUE(near(one[0], d.controlPointAt(2), 0.0));
    EXPECT_EQ(d.numGridPointsAt(0, 4), n);

    // Out of range: nothing counted, nothing written.
    for (auto range : {std::pair<int, int>{-1, 0}, {0, 5}, {6, 5}, {3, 1}, {-3, -4}}) {
        // With spans 0 to 4 the ranges fail in different ways: first below 0, last past 4, first
        // past the final knot, last more than one below first, and an empty range at a negative
        // knot.
        EXPECT_EQ(d.numGridPointsAt(range.first, range.second), 0);
        ZuPoint3d guard(7, 7, 7);
        EXPECT_EQ(d.evalPointArray(range.first, range.second, &guard), 0);
        EXPECT_TRUE(near(guard, ZuPoint3d(7, 7, 7), 0.0));
        WyArray<ZuPoint3d> none;
        // Preloading one point shows that a refused range empties the array rather than leaving
        // old contents.
        none.append(guard);
        EXPECT_EQ(d.evalPointArray(range.first, range.second, none), 0);
        EXPECT_EQ(none.length(), 0);
    }
    for (int span : {-1, 5, 1 << 20})
        EXPECT_EQ(d.numGridPointsAt(span), 0);
}

TEST(ZuDiscreteSpline, CurvesWithoutSpans) {
    // The braces matter: with parentheses this line would declare a function instead of creating a
    // curve.
    ZuImpNurbCurve3d empty{WyArray<ZuPoint3d>()};
    const ZuImpDiscreteSpline3d d(empty, 0.01);
    EXPECT_EQ(d.numIntervals(), 0);
    // Without spans there is no closing point either, so the count is 0 and not 1.
    EXPECT_EQ(d.numGridPoints(), 0);
    WyArray<ZuPoint3d> pts;
    EXPECT_EQ(d.evalPointArray(pts), 0);
    EXPECT_TRUE(near(d.startPoint(), ZuPoint3d(0, 0, 0), 0.0));
    ZuPoint3d guard(1, 1, 1);
    EXPECT_EQ(d.evalPointArray(&guard), 0);

    // Refused definitions give the empty grid too.
    const ZuImpDiscreteSpline3d bad(3, knots({0, 1}), points3({ZuPoint3d(1, 1, 1)}), 0, 0.01);
    // One control point of degree 3 would need 1 + 3 + 1 = 5 knots, and two were given.
    EXPECT_EQ(bad.numGridPoints(), 0);
}

TEST(ZuDiscreteSpline, ManyKnotsCountPastSixteenBits) {
    // Both this count and the index 33000 used below exceed 32767, the largest signed 16-bit
    // value.
    const int n = 40000;
    std::vector<double> k = {0.0};
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < n; ++i) {
        k.push_back(i);
        p.emplace_back(i, (i % 3) * 0.5, 0);
    }
    // With the leading 0 this repeats the end knots, giving the n + 2 knots that degree 1 needs.
    k.push_back(n - 1);
    const ZuImpDiscreteSpline3d d(1, knots(k), points3(p), 0, 0.1);
    EXPECT_EQ(d.numIntervals(), n - 1);
    EXPECT_EQ(d.numGridPoints(), n);
    WyArray<ZuPoint3d> pts;
    ASSERT_EQ(d.evalPointArray(pts), n);
    EXPECT_TRUE(near(pts[n - 1], p[n - 1], 0.0));
    EXPECT_TRUE(near(pts[33000], p[33000], 0.0));
}

TEST(ZuDiscreteSpline, CopyAndAssignment) {
    const RefNurbs r = zutest::unitCircle();
    std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
    const ZuImpDiscreteSpline3d d(*c, 1e-3);
    std::unique_ptr<ZuImpDiscreteSpline3d> copy(static_cast<ZuImpDiscreteSpline3d*>(d.copy()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(0), Zu::kDiscreteSpline3d);
    EXPECT_EQ(copy->numGridPoints(), d.numGridPoints());
    EXPECT_LT(worstAgainst(*copy, r), 1e-13);

    std::unique_ptr<ZuImpNurbCurve3d> small(bow(1.0));
    ZuImpDiscreteSpline3d other(*small, 0.01);
    // The target held one span with 22 points, so the assignment must replace knots, counts and
    // points of another size together.
    other = d;
    EXPECT_EQ(other.numGridPoints(), d.numGridPoints());
    EXPECT_EQ(other.deviation(), 1e-3);
    EXPECT_LT(worstAgainst(other, r), 1e-13);
    // Self-assignment must not release the data before copying from it.
    other = other;
    EXPECT_EQ(other.numGridPoints(), d.numGridPoints());

    // Refused blocks: no copy at all, and an assignment that changes nothing.
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpObject* again = d.copy();
        if (again) {
            EXPECT_EQ(static_cast<ZuImpDiscreteSpline3d*>(again)->numGridPoints(),
                      d.numGridPoints());
            delete again;
        }
    });
    // Makes sure that memory really was refused several times, so that the loop above did not pass
    // without testing anything.
    EXPECT_GT(refused, 3);
    zutest::forEachAllocationFailure([&] {
        ZuImpDiscreteSpline3d target(*small, 0.01);
        // The target is built while memory may be refused, so before can be 0 as well as the usual
        // 22.
        const int before = target.numGridPoints();
        target = d;
        const int after = target.numGridPoints();
        EXPECT_TRUE(after == before || after == d.numGridPoints());
        // Spans must match points: 1 span if the bow was kept, 4 if the circle arrived. An empty
        // grid is exempt because the constructor itself may have been refused.
        EXPECT_TRUE(after == 0 || target.numIntervals() == (after == before ? 1 : 4));
    });
}

TEST(ZuDiscreteSpline, PublicClassForwards) {
    const RefNurbs r = zutest::unitCircle();
    const WyArray<double> w = doubles(r.weights);
    ZuNurbCurve3d curve(2, knots(r.knots), points3(r.points), w, 0);
    const ZuDiscreteSpline3d d(curve, 1e-3);
    EXPECT_EQ(curve.evalMode(), 1);
    const ZuImpDiscreteSpline3d& imp =
        *static_cast<const ZuImpDiscreteSpline3d*>(ZuImpEntity3d::impEntity3d(d));
    EXPECT_EQ(d.type(), Zu::kDiscreteSpline3d);
    // The implementation points back to the wrapper that holds it.
    EXPECT_EQ(imp.entity3d(0), &d);
    EXPECT_EQ(d.deviation(), 1e-3);
    EXPECT_EQ(d.numIntervals(), imp.numIntervals());
    EXPECT_EQ(d.numGridPoints(), imp.numGridPoints());
    EXPECT_EQ(d.numGridPointsAt(1), imp.numGridPointsAt(1));
    EXPECT_EQ(d.numGridPointsAt(1, 2), imp.numGridPointsAt(1, 2));
    EXPECT_EQ(d.numGridPointsAt(7), 0);
    WyArray<ZuPoint3d> a, b;
    EXPECT_EQ(d.evalPointArray(a), imp.evalPointArray(b));
    ASSERT_EQ(a.length(), b.length());
    for (int i = 0; i < a.length(); ++i)
        EXPECT_TRUE(near(a[i], b[i], 0.0));
    EXPECT_EQ(d.evalPointArray(1, 2, a), imp.numGridPointsAt(1, 2));
    // The array still holds the slice from the call above, so length 0 shows that the refusal
    // cleared it.
    EXPECT_EQ(d.evalPointArray(3, 9, a), 0);
    EXPECT_EQ(a.length(), 0);
    // The circle's knots are 0 to 4, so the knot index serves as the parameter too.
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(near(d.fitPointAt(i), r.point(i), 1e-14)) << i;
    EXPECT_TRUE(near(d.startPoint(), ZuPoint3d(1, 0, 0), 1e-15));
    EXPECT_TRUE(near(d.endPoint(), ZuPoint3d(1, 0, 0), 1e-15));

    ZuDiscreteSpline3d e(2, knots(r.knots), points3(r.points), w, 0, 1e-3);
    EXPECT_EQ(e.numGridPoints(), d.numGridPoints());
    // Despite its name this is the count at deviation 1e-3, the coarser of the two grids.
    const int fine = e.numGridPoints();
    EXPECT_EQ(&e.setDeviation(1e-5), &e);
    // 1e-5 is below the current deviation, so the grid is rebuilt with more steps.
    EXPECT_GT(e.numGridPoints(), fine);
    ZuDiscreteSpline3d f(1, knots({0, 0, 1, 1}), points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)}),
                         0, 0.1);
    EXPECT_EQ(f.numGridPoints(), 2);
    ZuDiscreteSpline3d copy(d);
    EXPECT_EQ(copy.type(), Zu::kDiscreteSpline3d);
    EXPECT_EQ(copy.numGridPoints(), d.numGridPoints());
}

TEST(ZuDiscreteSpline, PolylinesHoldTheGridPoints) {
    const RefNurbs r = zutest::unitCircle();
    std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
    const ZuImpDiscreteSpline3d d(*c, 1e-3);
    WyArray<ZuPoint3d> grid;
    const int n = d.evalPointArray(grid);

    const ZuImpPolyline3d all(d);
    EXPECT_EQ(all.type(0), Zu::kPolyline3d);
    ASSERT_EQ(all.numFitPoints(), n);
    // Running sum of the chord lengths, which the polyline is expected to use as its knots,
    // starting from 0.
    double chord = 0.0;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(near(all.fitPointAt(i), grid[i], 0.0)) << i;
        if (i > 0)
            chord += (grid[i] - grid[i - 1]).length();
        EXPECT_NEAR(all.knots()[i], chord, 1e-12) << i;
    }
    EXPECT_NEAR(all.endParam(), chord, 1e-12);
    EXPECT_EQ(all.startParam(), 0.0);
    // The polygon of points on the circle is a little shorter than the circle.
    EXPECT_LT(chord, 2 * M_PI);
    EXPECT_GT(chord, 2 * M_PI - 1e-2);

    // Two spans from span 1 on: the slice of the grid from span 1's start to knot point 3.
    const ZuImpPolyline3d part(1, 2, d);
    WyArray<ZuPoint3d> slice;
    // The polyline constructor takes a first span and a number of spans, whereas this call takes a
    // first and a last span. Both read (1, 2) here because 1 + 2 - 1 = 2.
    const int m = d.evalPointArray(1, 2, slice);
    ASSERT_EQ(part.numFitPoints(), m);
    for (int i = 0; i < m; ++i)
        EXPECT_TRUE(near(part.fitPointAt(i), slice[i], 0.0));
    EXPECT_TRUE(near(part.fitPointAt(0), ZuPoint3d(0, 1, 0), 1e-15));
    EXPECT_TRUE(near(part.fitPointAt(m - 1), ZuPoint3d(0, -1, 0), 1e-15));

    // Zero spans from span 2 leave just the knot point there, a polyline of one point.
    const ZuImpPolyline3d knotOnly(2, 0, d);
    ASSERT_EQ(knotOnly.numFitPoints(), 1);
    EXPECT_TRUE(near(knotOnly.fitPointAt(0), ZuPoint3d(-1, 0, 0), 1e-15));
    for (auto range :
         {std::pair<int, int>{-1, 2}, {3, 2}, {0, -2}, {1, 1 << 30}, {1 << 30, 1 << 30}}) {
        // A negative start, a run past the last span (3 + 2 > 4) and a negative count all give an
        // empty polyline. In the last pair first plus count is 2^31, which a 32-bit int cannot
        // hold, so the range check must not rely on that sum.
        const ZuImpPolyline3d none(range.first, range.second, d);
        EXPECT_EQ(none.numFitPoints(), 0);
        EXPECT_EQ(none.numKnots(), 0);
    }
}

TEST(ZuDiscreteSpline, TransformationsMoveTheWholeGrid) {
    std::mt19937 rng(99);
    const ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(1, -2, 3)) *
                         ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, 2), ZuPoint3d(0, 1, 0)) *
                         ZuMatrix3d::scaling(1.5, ZuPoint3d(2, 0, 0));
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        RefNurbs r = zutest::randomClamped(rng, 3, 8, rational, false);
        std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
        ZuImpDiscreteSpline3d d(*c, 0.02);
        // Taken before the move, because the grid must keep its parameters and counts: scaling by
        // 1.5 bends the spans more, yet no new steps are expected.
        const std::vector<double> t = gridParams(d, 0, d.numIntervals() - 1);
        // The transformed source evaluated at the same parameters.
        RefNurbs moved = r;
        // An affine map of the control points, with the weights unchanged, maps the whole curve,
        // so this reference is exact for rational curves too.
        for (ZuPoint3d& p : moved.points)
            p = m * p;
        d.transformBy(m);
        WyArray<ZuPoint3d> pts;
        ASSERT_EQ(d.evalPointArray(pts), static_cast<int>(t.size()));
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_LT((pts[i] - moved.point(t[i])).length(), 1e-10) << i;

        const ZuVector3d v(-4, 0.5, 2);
        // Added on top of the first map, since d has already been transformed by m when it is
        // translated.
        for (ZuPoint3d& p : moved.points)
            p += v;
        d.translateBy(v);
        ASSERT_EQ(d.evalPointArray(pts), static_cast<int>(t.size()));
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_LT((pts[i] - moved.point(t[i])).length(), 1e-10) << i;
    }
}

TEST(ZuDiscreteSpline, ProjectionFlattensTheGrid) {
    const RefNurbs r = zutest::unitCircle();
    std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
    ZuImpDiscreteSpline3d d(*c, 1e-3);
    // Tilting about the x axis turns (x, y, 0) into (x, y cos 0.5, y sin 0.5), so the projection
    // has a height to remove.
    d.transformBy(ZuMatrix3d::rotation(0.5, ZuVector3d(1, 0, 0), ZuPoint3d(0, 0, 0)));
    WyArray<ZuPoint3d> tilted;
    const int n = d.evalPointArray(tilted);
    // The projection is a new object that this pointer owns; d itself stays tilted.
    std::unique_ptr<ZuImpEntity3d> flat(
        d.project(ZuImpPlanarEnt::kXYPlane, ZuVector3d(0, 0, 1), ZuTol()));
    ASSERT_NE(flat, nullptr);
    // Must stop the test on failure, since the unchecked cast below depends on the type.
    ASSERT_EQ(flat->type(0), Zu::kDiscreteSpline3d);
    const ZuImpDiscreteSpline3d& f = static_cast<const ZuImpDiscreteSpline3d&>(*flat);
    WyArray<ZuPoint3d> pts;
    ASSERT_EQ(f.evalPointArray(pts), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(near(pts[i], ZuPoint3d(tilted[i].x, tilted[i].y, 0), 1e-13)) << i;
        // On the ellipse the tilted circle casts: x^2 + (y / cos 0.5)^2 = 1.
        EXPECT_NEAR(pts[i].x * pts[i].x + std::pow(pts[i].y / std::cos(0.5), 2), 1.0, 1e-12);
    }
}

TEST(ZuDiscreteSpline, EveryDegreeStepsOnTheCurve) {
    // A NaN deviation asks for the finest grid on every span, also where no bound is known
    // (degree 0, or above 4), so every stepping path runs its full 1000 steps.
    std::mt19937 rng(5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int p : {1, 2, 3, 4, 5, 6}) {
        for (bool rational : {false, true}) {
            SCOPED_TRACE(testing::Message() << "degree " << p << " rational " << rational);
            // p + 3 control points give three spans for each degree, so 1000 steps per span make
            // 3001 points.
            const RefNurbs r = zutest::randomClamped(rng, p, p + 3, rational, false);
            std::unique_ptr<ZuImpNurbCurve3d> c(zutest::makeCurve(r));
            const ZuImpDiscreteSpline3d d(*c, nan);
            ASSERT_EQ(d.numIntervals(), 3);
            EXPECT_EQ(d.numGridPoints(), 3001);
            EXPECT_LT(worstAgainst(d, r), 1e-9);
        }
    }
    const ZuImpDiscreteSpline3d flat(
        0, knots({0, 1, 2, 3}),
        points3({ZuPoint3d(1, 0, 0), ZuPoint3d(0, 2, 0), ZuPoint3d(0, 0, 3)}), 0, nan);
    ASSERT_EQ(flat.degree(), 0);
    ASSERT_EQ(flat.numIntervals(), 3);
    WyArray<ZuPoint3d> pts;
    ASSERT_EQ(flat.evalPointArray(pts), 3001);
    // At degree 0 each control point holds for a whole span. Indices 1000 to 1999 belong to span
    // 1, so 1999 is the last step before the jump at knot 2, while 500 and 2500 sit mid-span.
    EXPECT_TRUE(near(pts[500], ZuPoint3d(1, 0, 0), 0.0));
    EXPECT_TRUE(near(pts[1999], ZuPoint3d(0, 2, 0), 0.0));
    EXPECT_TRUE(near(pts[2500], ZuPoint3d(0, 0, 3), 0.0));
}
