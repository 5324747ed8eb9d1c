/*
 * Checks polylines sampled from a half or full circle, where each vertex can be compared with the
 * exact curve point at its own knot. The internal class is tested first, through both constructors
 * and set, and the public 3D and 2D classes afterwards through wrapped curves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZuImpPolyline3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "splines/SplineTestKinds.h"
#include "support/TestCurves.h"

using zutest::near;
using zutest::PolylineView;
using zutest::TestCurve;

namespace {

const double kPi = 3.141592653589793;

} // namespace

TEST(ZuPolylineFromCurve, VerticesAreTheCachedSamplesWithTheCurvesParameters) {
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, kPi));
    const PolylineView p(circle, 0.01);
    ASSERT_GT(p.numFitPoints(), 4);
    ASSERT_EQ(p.numKnots(), p.numFitPoints());
    // The end knots are compared exactly: sampling must hit both ends of the curve's interval, not
    // come close to them.
    EXPECT_EQ(p.knotAt(0), 0.0);
    EXPECT_EQ(p.knotAt(p.numKnots() - 1), kPi);
    for (int i = 0; i < p.numFitPoints(); ++i)
        EXPECT_TRUE(near(p.fitPointAt(i), circle.exactPoint(p.knotAt(i)), 1e-12)) << i;
    EXPECT_EQ(p.flags(), 0);
    EXPECT_EQ(p.startParam(), 0.0);
    EXPECT_EQ(p.endParam(), kPi);
    // The samples stay with the curve as its cache.
    EXPECT_EQ(circle.numMembers(kLinkSampleCache), 1);

    // A range of its own.
    const PolylineView q(circle, ZuImpInterval(0.5, 1.0), 0.01);
    EXPECT_EQ(q.knotAt(0), 0.5);
    EXPECT_EQ(q.knotAt(q.numKnots() - 1), 1.0);
    EXPECT_EQ(q.endParam(), 1.0);

    // set replaces the vertices and knots, keeps the interval, and notifies.
    PolylineView r(zutest::points3({ZuPoint3d(), ZuPoint3d(1, 0, 0)}), 0);
    zutest::Listener heard(r);
    r.set(circle, ZuImpInterval(0.0, kPi), 0.1);
    EXPECT_EQ(heard.events(), "m");
    // The two starting vertices are 1 apart, so the interval is 0 to 1 and stays so, although the
    // last knot is now kPi.
    EXPECT_EQ(r.endParam(), 1.0);
    EXPECT_TRUE(near(r.fitPointAt(r.numFitPoints() - 1), circle.exactPoint(kPi), 1e-12));
}

TEST(ZuPolylineFromCurve, PublicClassesSampleTheCurve) {
    const zutest::TestCurveWrapper3d curve(
        new TestCurve(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi)));
    const ZuPolyline3d p(curve, 0.001);
    EXPECT_EQ(p.type(), Zu::kPolyline3d);
    EXPECT_GT(p.numFitPoints(), 20);
    const zutest::TestCurveWrapper2d curve2(
        new TestCurve(zutest::makeCircle(1.0), ZuImpInterval(0.0, kPi)));
    const ZuPolyline2d q(curve2, 0.01);
    EXPECT_EQ(q.type(), Zu::kPolyline2d);
    // The unit circle at parameter 0 is (1, 0), so the first sample must land there.
    EXPECT_TRUE(q.startPoint().isEqualTo(ZuPoint2d(1, 0), ZuTol()));
}
