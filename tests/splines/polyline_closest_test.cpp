#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ZuImpPointOnCurve3d.h"
#include "splines/SplineTestKinds.h"
#include "support/CountingHooks.h"

using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::PolylineView;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Closest {
    double param;
    ZuPoint3d point;
};

Closest closest(const ZuImpPolyline3d& p, const ZuPoint3d& q, const ZuTol& tol = ZuTol()) {
    ZuImpPointOnCurve3d on;
    p.getPlineClosestPointTo(q, on, tol);
    EXPECT_EQ(on.curve(), &p);
    return {on.parameter(), on.point()};
}

// The nearest point of each segment by its exact foot, clamped to the segment; the least
// distance over all segments.
double bruteForceDistance(const WyArray<ZuPoint3d>& v, const ZuPoint3d& q) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 1; i < v.length(); ++i) {
        const ZuVector3d d = v[i] - v[i - 1];
        double s = d.lengthSqrd() > 0 ? (q - v[i - 1]).dotProduct(d) / d.lengthSqrd() : 0.0;
        s = s < 0 ? 0 : (s > 1 ? 1 : s);
        best = std::fmin(best, (v[i - 1] + d * s).distanceTo(q));
    }
    return best;
}

} // namespace

TEST(ZuPolylineClosest, RandomPolylinesAgainstBruteForce) {
    std::mt19937 rng(20241);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 2 + trial % 9;
        WyArray<ZuPoint3d> v;
        for (int i = 0; i < n; ++i)
            v.append(ZuPoint3d(coord(rng), coord(rng), trial % 3 ? coord(rng) : 0.0));
        // Every other polyline has knots that are not chord lengths.
        std::vector<double> k{0.0};
        for (int i = 1; i < n; ++i)
            k.push_back(k.back() + 0.5 + (i % 3));
        const PolylineView p = trial % 2 ? PolylineView(v, 0) : PolylineView(knots(k), v);
        for (int j = 0; j < 50; ++j) {
            const ZuPoint3d q(coord(rng) * 1.5, coord(rng) * 1.5, coord(rng) * 1.5);
            const Closest c = closest(p, q);
            const double expected = bruteForceDistance(v, q);
            EXPECT_NEAR(c.point.distanceTo(q), expected, 1e-12 * (1 + expected));
            // The point is the polyline's own point at the parameter it reports.
            EXPECT_TRUE(near(p.evalPoint(c.param), c.point, 1e-11));
            EXPECT_GE(c.param, p.knotAt(0));
            EXPECT_LE(c.param, p.knotAt(n - 1));
        }
    }
}

TEST(ZuPolylineClosest, TiesGoToTheEarlierSegmentAndTheEndVertex) {
    // Two feet at the same distance: the first segment's.
    const PolylineView vee(points3({ZuPoint3d(-1, 1, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0)}),
                           0);
    Closest c = closest(vee, ZuPoint3d(0, 1, 0));
    EXPECT_TRUE(near(c.point, ZuPoint3d(-0.5, 0.5, 0)));
    EXPECT_EQ(c.param, std::sqrt(2.0) / 2);

    // A closed polyline whose first and last vertex coincide: the first one's parameter.
    const PolylineView loop(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 0, 0)}),
        0);
    c = closest(loop, ZuPoint3d(-1, -1, 0));
    EXPECT_EQ(c.param, 0.0);

    // Within one segment the end vertex comes before the start vertex: a segment whose two
    // vertices coincide at different parameters.
    const PolylineView stutter(knots({0, 1}), points3({ZuPoint3d(1, 0, 0), ZuPoint3d(1, 0, 0)}));
    c = closest(stutter, ZuPoint3d(1, 5, 0));
    EXPECT_EQ(c.param, 1.0);

    // ... and the start vertex before the foot: a foot that lands on the start vertex.
    const PolylineView two(knots({0, 4}), points3({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)}));
    c = closest(two, ZuPoint3d(0, 3, 0));
    EXPECT_EQ(c.param, 0.0);
    EXPECT_TRUE(near(c.point, ZuPoint3d(0, 0, 0)));
    // A foot inside the segment, on a parameterisation that is not the chord.
    c = closest(two, ZuPoint3d(0.5, 3, 0));
    EXPECT_EQ(c.param, 1.0);

    // A repeated vertex met again later: the earlier segment holds it.
    const PolylineView again(
        knots({0, 1, 2, 3}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}));
    c = closest(again, ZuPoint3d(1, 5, 0));
    EXPECT_EQ(c.param, 1.0);
}

TEST(ZuPolylineClosest, ResultIsBoundAndItsPointSet) {
    const PolylineView p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0)}), 0);
    const PolylineView other(points3({ZuPoint3d(0, 5, 0), ZuPoint3d(4, 5, 0)}), 0);
    ZuImpPointOnCurve3d on(other, 3.0);
    p.getPlineClosestPointTo(ZuPoint3d(1, 1, 0), on, ZuTol());
    EXPECT_EQ(on.curve(), &p);
    EXPECT_EQ(on.parameter(), 1.0);
    EXPECT_TRUE(near(on.point(), ZuPoint3d(1, 0, 0)));
    EXPECT_TRUE(near(on.deriv(1), ZuVector3d(1, 0, 0)));
}

TEST(ZuPolylineClosest, BadInputGivesAPointOfThePolyline) {
    const ZuTol tol;
    // No vertex: the origin at parameter 0.
    Closest c = closest(PolylineView(), ZuPoint3d(3, 3, 3));
    EXPECT_EQ(c.param, 0.0);
    EXPECT_TRUE(near(c.point, ZuPoint3d::kOrigin));
    // One vertex: that vertex at its knot.
    c = closest(PolylineView(knots({2.5}), points3({ZuPoint3d(1, 2, 3)})), ZuPoint3d(9, 9, 9));
    EXPECT_EQ(c.param, 2.5);
    EXPECT_TRUE(near(c.point, ZuPoint3d(1, 2, 3)));
    // All vertices in one place.
    c = closest(
        PolylineView(points3({ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 1)}), 0),
        ZuPoint3d(0, 0, 0));
    EXPECT_TRUE(near(c.point, ZuPoint3d(1, 1, 1)));
    // A NaN query is near no point of the polyline; one so far away that every squared
    // distance overflows still finds the nearer end.
    const PolylineView p(points3({ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}), 0);
    c = closest(p, ZuPoint3d(kNaN, 0, 0));
    EXPECT_TRUE(std::isnan(c.point.x) && std::isnan(c.point.y) && std::isnan(c.point.z));
    EXPECT_TRUE(std::isnan(c.param));
    c = closest(p, ZuPoint3d(1e200, 1e200, 0));
    EXPECT_TRUE(near(c.point, ZuPoint3d(2, 0, 0)));
    EXPECT_EQ(c.param, 1.0);
    // A NaN vertex does not stop the others from being found.
    const PolylineView nanVertex(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(kNaN, 0, 0)}), 0);
    c = closest(nanVertex, ZuPoint3d(0.5, 1, 0));
    EXPECT_TRUE(near(c.point, ZuPoint3d(0.5, 0, 0)));
    // A zero tolerance.
    ZuTol zero;
    zero.setEqualPoint(0.0);
    zero.setEqualVector(0.0);
    c = closest(p, ZuPoint3d(1.5, 2, 0), zero);
    EXPECT_TRUE(near(c.point, ZuPoint3d(1.5, 0, 0)));
    (void)tol;
}
