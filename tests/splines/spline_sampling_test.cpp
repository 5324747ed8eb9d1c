#include <gtest/gtest.h>

#include <limits>

#include "ZuContext.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTolA.h"
#include "splines/SplineTestKinds.h"
#include "splines/ZuSplineSampling.h"
#include "support/CountingHooks.h"

using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::PolylineView;

namespace {

struct Samples {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1;
    WyArray<ZuVector3d> d2;
};

Samples sample(const ZuImpSplineEnt3d& s, double from, double to, bool derivs) {
    Samples out;
    ZuImpPointOnCurve3d on;
    zuiSampleSplineVertices(s, from, to, on, out.points, out.params, derivs ? &out.d1 : nullptr,
                            derivs ? &out.d2 : nullptr);
    EXPECT_EQ(on.curve(), &s);
    return out;
}

} // namespace

TEST(ZuSplineSampling, DegreeOneSplinesAreSampledAtTheirVertices) {
    // Vertices (0,0,0), (3,4,0) twice, (3,4,12) and (0,4,12), with chord knots 0, 5, 5, 17
    // and 20.
    const PolylineView p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 0),
                                  ZuPoint3d(3, 4, 12), ZuPoint3d(0, 4, 12)}),
                         0);
    struct Row {
        double from, to;
        std::vector<double> params;
        std::vector<ZuPoint3d> points;
    };
    const Row rows[] = {
        // The whole range: every vertex once, with its knot.
        {0, 20, {0, 5, 17, 20}, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {0, 4, 12}}},
        // From inside the first segment: that point, then the second vertex onwards.
        {2.5, 20, {2.5, 5, 17, 20}, {{1.5, 2, 0}, {3, 4, 0}, {3, 4, 12}, {0, 4, 12}}},
        // A sub-range ends at the point of its upper parameter.
        {2.5, 11, {2.5, 5, 11}, {{1.5, 2, 0}, {3, 4, 0}, {3, 4, 6}}},
        {0, 17, {0, 5, 17}, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}},
        // A `to` past the last knot: the last vertex closes the walk.
        {0, 25, {0, 5, 17, 20}, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {0, 4, 12}}},
        // One segment's inside.
        {6, 11, {6, 11}, {{3, 4, 1}, {3, 4, 6}}},
        // At the last vertex.
        {20, 20, {20}, {{0, 4, 12}}},
    };
    for (const Row& r : rows) {
        const Samples s = sample(p, r.from, r.to, false);
        ASSERT_EQ(s.points.length(), static_cast<int>(r.points.size())) << r.from << " " << r.to;
        ASSERT_EQ(s.params.length(), s.points.length());
        for (int i = 0; i < s.points.length(); ++i) {
            EXPECT_EQ(s.params[i], r.params[i]) << r.from << " " << r.to << " " << i;
            EXPECT_TRUE(near(s.points[i], r.points[i])) << r.from << " " << r.to << " " << i;
        }
    }
}

TEST(ZuSplineSampling, VerticesWithinTheGlobalToleranceOfTheLastSampleAreSkipped) {
    // 1e-11 from the first vertex: within the default 1e-10, skipped; 5e-5 apart at 1e6 from
    // the origin: kept by the absolute rule, within the relative one (1e-10 x 1e6).
    const PolylineView near0(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1e-11, 0, 0), ZuPoint3d(1, 0, 0)}), 0);
    Samples s = sample(near0, 0, 2, false);
    ASSERT_EQ(s.points.length(), 2);
    EXPECT_EQ(s.params[0], 0.0);
    EXPECT_EQ(s.params[1], near0.knotAt(2));
    EXPECT_TRUE(near(s.points[1], ZuPoint3d(1, 0, 0)));

    const PolylineView far(
        points3({ZuPoint3d(1e6, 0, 0), ZuPoint3d(1e6 + 5e-5, 0, 0), ZuPoint3d(1e6, 1, 0)}), 0);
    EXPECT_EQ(sample(far, 0, 2, false).points.length(), 3);
    const ZuTol saved = ZuContext::gTol;
    ZuContext::gTol = ZuTolA();
    s = sample(far, 0, 2, false);
    ZuContext::gTol = saved;
    ASSERT_EQ(s.points.length(), 2);
    EXPECT_EQ(s.params[1], far.knotAt(2));
}

TEST(ZuSplineSampling, DerivativesGoWithEverySample) {
    const PolylineView p(knots({0, 1, 3}),
                         points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 4, 0)}));
    const Samples s = sample(p, 0.5, 3, true);
    ASSERT_EQ(s.points.length(), 3);
    ASSERT_EQ(s.d1.length(), 3);
    ASSERT_EQ(s.d2.length(), 3);
    EXPECT_TRUE(near(s.d1[0], ZuVector3d(1, 0, 0))); // at the first sample
    EXPECT_TRUE(near(s.d1[1], ZuVector3d(0, 2, 0))); // the segment that starts at the vertex
    EXPECT_TRUE(near(s.d1[2], ZuVector3d(0, 2, 0)));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near(s.d2[i], ZuVector3d()));
}

TEST(ZuSplineSampling, ShortAndBrokenInputs) {
    // No vertex: the one point at from (the origin); one vertex: that vertex.
    Samples s = sample(PolylineView(), 0, 1, true);
    ASSERT_EQ(s.points.length(), 1);
    EXPECT_EQ(s.d1.length(), 1);
    s = sample(PolylineView(points3({ZuPoint3d(1, 2, 3)}), 0), 0, 0, false);
    ASSERT_EQ(s.points.length(), 1);
    EXPECT_TRUE(near(s.points[0], ZuPoint3d(1, 2, 3)));
    // NaN bounds: defined lengths, no endless walk.
    const PolylineView p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s = sample(p, nan, 2, false);
    EXPECT_EQ(s.points.length(), s.params.length());
    s = sample(p, 0, nan, false);
    EXPECT_EQ(s.points.length(), 3);
    // A spline whose knots are more than its points never reads past them.
    const zutest::TestSpline odd(
        1, knots({0, 0, 1, 2, 2}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}));
    s = sample(odd, 0, 2, false);
    EXPECT_LE(s.points.length(), 4);
    // Refused blocks: all arrays of one length.
    zutest::CountingHooks hooks;
    for (long k = 1; k < 12; ++k) {
        hooks.failAt(k);
        Samples r;
        {
            ZuImpPointOnCurve3d on;
            zuiSampleSplineVertices(p, 0, 2, on, r.points, r.params, &r.d1, &r.d2);
        }
        EXPECT_EQ(r.points.length(), r.params.length());
        EXPECT_EQ(r.points.length(), r.d1.length());
        EXPECT_EQ(r.points.length(), r.d2.length());
    }
    hooks.failAt(0);
}
