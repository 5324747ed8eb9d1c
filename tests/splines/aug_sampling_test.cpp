#include <gtest/gtest.h>

#include <cmath>

#include "ZuAugPolyline3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "splines/SplineTestKinds.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::AugView;
using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::PolylineView;
using zutest::TestCurve;
using zutest::TestSpline;

namespace {

const double kPi = 3.141592653589793;

// The largest distance of the chords between consecutive samples from the circle of radius r
// about the origin: r - (distance of the chord's midpoint from the centre).
double largestSagitta(const ZuImpAugPolyline3d& a, double r) {
    double worst = 0.0;
    for (int i = 1; i < a.numFitPoints(); ++i) {
        const ZuPoint3d mid = a.getPoint(i - 1) + (a.getPoint(i) - a.getPoint(i - 1)) * 0.5;
        worst = std::fmax(worst, r - mid.asVector().length());
    }
    return worst;
}

} // namespace

TEST(ZuAugPolylineSampling, SamplesACurveWithItsDerivatives) {
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    for (int derivs = 0; derivs <= 2; ++derivs) {
        AugView a(circle, 0.0, 2 * kPi, 0.01, derivs);
        EXPECT_EQ(a.entityType(), Zu::kPolyline3d); // the cache's code stays
        EXPECT_EQ(a.source(), &circle);
        EXPECT_EQ(a.approxTol(), 0.01);
        EXPECT_EQ(a.storedD1(), derivs >= 1 ? a.numFitPoints() : 0);
        EXPECT_EQ(a.storedD2(), derivs >= 2 ? a.numFitPoints() : 0);
        ASSERT_GT(a.numFitPoints(), 8);
        ASSERT_EQ(a.numKnots(), a.numFitPoints());
        EXPECT_EQ(a.knotAt(0), 0.0);
        EXPECT_EQ(a.knotAt(a.numKnots() - 1), 2 * kPi);
        // Every sample lies on the circle at its parameter; every chord within the tolerance.
        for (int i = 0; i < a.numFitPoints(); ++i) {
            const double t = a.knotAt(i);
            EXPECT_TRUE(near(a.getPoint(i), circle.exactPoint(t), 1e-12));
            // Stored by the sampler or filled now from the source: the curve's derivatives.
            EXPECT_TRUE(near(a.getVector(i), circle.exactDeriv(t, 1), 1e-12));
            EXPECT_TRUE(near(a.getD2Vector(i), circle.exactDeriv(t, 2), 1e-12));
            if (i > 0) {
                EXPECT_GT(t, a.knotAt(i - 1));
            }
        }
        EXPECT_LT(largestSagitta(a, 2.0), 0.01);
        // The interval is left for the caller.
        EXPECT_EQ(a.startParam(), 0.0);
        EXPECT_EQ(a.endParam(), 0.0);
    }
}

TEST(ZuAugPolylineSampling, ThePublicClassSamplesBothArraysAndTakesTheRange) {
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    const zutest::TestCurveWrapper3d curve(new TestCurve(circle));
    const ZuAugPolyline3d a(curve, 0.5, 2.0, 0.001);
    EXPECT_EQ(a.type(), Zu::kAugPolyline3d);
    EXPECT_EQ(a.startParam(), 0.5);
    EXPECT_EQ(a.endParam(), 2.0);
    const ZuImpAugPolyline3d& imp =
        *static_cast<const ZuImpAugPolyline3d*>(ZuImpEntity3d::impEntity3d(a));
    EXPECT_EQ(AugView::storedD1(imp), a.numFitPoints());
    EXPECT_EQ(AugView::storedD2(imp), a.numFitPoints());
    EXPECT_TRUE(near(a.getPoint(0), circle.exactPoint(0.5), 1e-12));
    EXPECT_TRUE(near(a.getD2Vector(a.numFitPoints() - 1), circle.exactDeriv(2.0, 2), 1e-12));
}

TEST(ZuAugPolylineSampling, SplinesSampleByTheirDegree) {
    // A polyline through its own sampling: its vertices with their knots.
    const PolylineView p(knots({0, 1, 3, 4}), points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0),
                                                       ZuPoint3d(1, 2, 0), ZuPoint3d(2, 2, 0)}));
    const AugView a(p, 0.0, 4.0, 1e-6, 1);
    ASSERT_EQ(a.numFitPoints(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(a.getPoint(i), p.fitPointAt(i)));
        EXPECT_EQ(a.knotAt(i), p.knotAt(i));
    }
    EXPECT_TRUE(near(a.getVector(1), ZuVector3d(0, 1, 0)));
    // A sub-range: from a point inside a segment to a point inside another.
    const AugView b(p, 0.5, 3.5, 1e-6, 0);
    ASSERT_EQ(b.numFitPoints(), 4);
    EXPECT_EQ(b.knotAt(0), 0.5);
    EXPECT_EQ(b.knotAt(3), 3.5);
    EXPECT_TRUE(near(b.getPoint(3), ZuPoint3d(1.5, 2, 0)));

    // A spline of another degree takes the adaptive sampler: the samples lie on its curve.
    TestSpline cubic(3, knots({0, 0, 0, 0, 1, 1, 1, 1}),
                     points3({ZuPoint3d(), ZuPoint3d(), ZuPoint3d(), ZuPoint3d()}));
    cubic.setShape(zutest::makeCircle(1.0));
    ZuImpPointOnCurve3d on;
    WyArray<ZuPoint3d> pts;
    WyArray<double> params;
    cubic.getSamplePoints(0.0, kPi, 0.01, on, pts, params, nullptr, nullptr);
    ASSERT_GT(pts.length(), 4);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_NEAR(pts[i].asVector().length(), 1.0, 1e-12);
    // So does a degree-1 spline whose knots are not one per point.
    const TestSpline clamped(1, knots({0, 0, 1, 2, 2}),
                             points3({ZuPoint3d(), ZuPoint3d(), ZuPoint3d()}));
    clamped.getSamplePoints(0.0, 2.0, 0.01, on, pts, params, nullptr, nullptr);
    ASSERT_GE(pts.length(), 2);
    EXPECT_TRUE(near(pts[pts.length() - 1], ZuPoint3d(2, 0, 0)));
}

TEST(ZuAugPolylineSampling, RefusedBlocksLeaveNoSamplesBehind) {
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    zutest::forEachAllocationFailure([&] {
        ZuImpObject* a = new ZuImpAugPolyline3d(circle, 0.0, kPi, 0.05, 2);
        if (a) {
            const ZuImpAugPolyline3d& aug = *static_cast<ZuImpAugPolyline3d*>(a);
            EXPECT_EQ(aug.numKnots(), aug.numFitPoints());
            EXPECT_TRUE(AugView::storedD1(aug) == 0 || AugView::storedD1(aug) == aug.numKnots());
            EXPECT_TRUE(AugView::storedD2(aug) == 0 || AugView::storedD2(aug) == aug.numKnots());
        }
        delete a;
    });
}
