// Samples of arcs at a chord height, and the farthest point of an arc along a direction,
// against the closed form of the ellipse and dense samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"

using zutest::kPi;
using zutest::near;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Samples {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1, d2;
};

// The samples of the arc from a to b at chord height eps, with both derivative arrays.
void sample(const ZuImpEllipArc3d& arc, double a, double b, double eps, Samples& s) {
    ZuImpPointOnCurve3d onArc;
    arc.getSamplePoints(a, b, eps, onArc, s.points, s.params, &s.d1, &s.d2);
}

} // namespace

TEST(ArcSamplingTest, SamplesLieOnTheEllipseWithTheirDerivatives) {
    ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 3), ZuVector3d(1, 2, 2) / 3.0, ZuVector3d(2, 1, -2) / 3.0,
                        3, 1.25);
    arc.setParamOffset(0.7);
    const struct {
        double a, b, eps;
    } cases[] = {{0, 2 * kPi, 1e-3}, {-1, 4, 0.2}, {5, 2, 1e-6}, {0.3, 0.3, 0.1}};
    for (const auto& c : cases) {
        Samples s;
        sample(arc, c.a, c.b, c.eps, s);
        const int n = s.points.length();
        ASSERT_GE(n, 2);
        ASSERT_EQ(s.params.length(), n);
        ASSERT_EQ(s.d1.length(), n);
        ASSERT_EQ(s.d2.length(), n);
        EXPECT_EQ(s.params[0], c.a);
        EXPECT_NEAR(s.params[n - 1], c.b, 1e-12);
        for (int k = 0; k < n; ++k) {
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = arc.evalPoint(s.params[k], 2, d);
            EXPECT_TRUE(near(s.points[k], p, 1e-12)) << k;
            EXPECT_TRUE(near(s.d1[k], d[0], 1e-12)) << k;
            EXPECT_TRUE(near(s.d2[k], d[1], 1e-12)) << k;
            if (k > 0) { // equal steps
                EXPECT_NEAR(s.params[k] - s.params[k - 1], (c.b - c.a) / (n - 1), 1e-12);
            }
        }
    }
}

TEST(ArcSamplingTest, TheStepComesFromTheChordHeight) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const double step = kPi / 16;
    const struct {
        const char* name;
        double a, b, eps;
        int points;
    } cases[] = {
        {"height 0", 0, 1, 0, 65},
        {"below 0: height R/2, the coarsest step", 0, 2 * kPi, -1, 34},
        {"above 2R: the same", 0, 2 * kPi, 4.5, 34},
        {"coarse height: the coarsest step", 0, 1, 0.5, int(1 / step) + 2},
        // The step 2 acos(1 - eps/R) keeps each chord within eps of the circle.
        {"fine height", 0, 2, 1e-4, int(2 / (2 * std::acos(1 - 1e-4 / 2))) + 2},
        {"finer than the cap", 0, 2 * kPi, 1e-9, 1501},
        {"huge range", 0, 1e300, 0.1, 1501},
        {"empty range", 1, 1, 0.1, 2},
    };
    for (const auto& c : cases) {
        Samples s;
        sample(circle, c.a, c.b, c.eps, s);
        EXPECT_EQ(s.points.length(), c.points) << c.name;
        if (c.eps > 0 && c.eps < 4 && c.points < 1501) {
            // The largest sagitta between neighbours stays within the height.
            for (int k = 1; k < s.points.length(); ++k) {
                const double dt = s.params[k] - s.params[k - 1];
                EXPECT_LE(2.0 * (1 - std::cos(0.5 * dt)), c.eps * (1 + 1e-12)) << c.name;
            }
        }
    }
    // A full circle at the coarsest step: 33 steps, the last sample at the end.
    Samples s;
    sample(circle, 0, 2 * kPi, -1, s);
    EXPECT_NEAR(s.params[33], 2 * kPi, 1e-14);
    EXPECT_TRUE(near(s.points[33], ZuPoint3d(2, 0, 0), 1e-13));
}

TEST(ArcSamplingTest, BadInputGivesNoSamplesOrTheCoarsestStep) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const struct {
        double a, b, eps;
    } none[] = {{kNaN, 1, 0.1}, {0, kNaN, 0.1}, {0, kInf, 0.1}, {-kInf, 0, 0.1}, {0, 1, kNaN}};
    for (const auto& c : none) {
        Samples s;
        s.points.append(ZuPoint3d(9, 9, 9));
        s.params.append(9);
        sample(circle, c.a, c.b, c.eps, s);
        EXPECT_EQ(s.points.length(), 0);
        EXPECT_EQ(s.params.length(), 0);
        EXPECT_EQ(s.d1.length(), 0);
    }
    // A radius of 0: every sample at the centre, at the coarsest step.
    const ZuImpEllipArc3d point(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 1), 0.0);
    Samples s;
    sample(point, 0, 1, 0.1, s);
    EXPECT_EQ(s.points.length(), int(1 / (kPi / 16)) + 2);
    for (int k = 0; k < s.points.length(); ++k)
        EXPECT_TRUE(near(s.points[k], ZuPoint3d(1, 1, 1), 0.0));
}

TEST(ArcSamplingTest, ArraysThatCannotGrowGiveNoSamples) {
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    for (long fail = 1; fail <= 4; ++fail) {
        Samples s;
        zutest::CountingHooks hooks;
        hooks.failAt(fail);
        sample(circle, 0, 2 * kPi, 1e-3, s);
        if (hooks.failures() == 0)
            continue;
        EXPECT_EQ(s.points.length(), 0) << fail;
        EXPECT_EQ(s.params.length(), 0) << fail;
        EXPECT_EQ(s.d1.length(), 0) << fail;
        EXPECT_EQ(s.d2.length(), 0) << fail;
    }
}

TEST(ArcSamplingTest, FarthestPointsAgreeWithDenseSamples) {
    ZuImpEllipArc3d tilted(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 2) / 3.0,
                           ZuVector3d(2, 1, -2) / 3.0, 3, 1.5, 0.5, 4.0);
    tilted.setParamOffset(0.4);
    const struct {
        ZuVector3d u, v;
        double r1, r2, s, e;
    } arcs[] = {{{1, 0, 0}, {0, 1, 0}, 2, 1, 0, 2 * kPi},
                {{1, 0, 0}, {0, 1, 0}, 2, 1, 1, 2},
                {{1, 0, 0}, {0, 1, 0}, 1, 3, 4, 7},
                {{0, 0, 1}, {0, 1, 0}, 2, 1, -2, 0.5}};
    const ZuVector3d dirs[] = {{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, {1, 2, 3}, {0.2, -1, 0.4}};
    auto check = [&](ZuImpEllipArc3d& arc) {
        ZuImpInterval range;
        arc.getInterval(range, 0, 0);
        for (const ZuVector3d& w : dirs) {
            double t = -99;
            ASSERT_EQ(arc.getFarthestPoint(w, t), 1);
            EXPECT_GE(t, range.lowerBound() - 1e-12);
            EXPECT_LE(t, range.upperBound() + 1e-12);
            double best = -1e300;
            for (int i = 0; i <= 20000; ++i) {
                const double s =
                    range.lowerBound() + (range.upperBound() - range.lowerBound()) * i / 20000.0;
                best = std::fmax(best, w.dotProduct(arc.evalPoint(s).asVector()));
            }
            EXPECT_GE(w.dotProduct(arc.evalPoint(t).asVector()), best - 1e-9);
        }
    };
    check(tilted);
    for (const auto& a : arcs) {
        ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), a.u, a.v, a.r1, a.r2, a.s, a.e);
        check(arc);
    }
    // Along the normal, either way: the start.
    ZuImpEllipArc3d flat(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 1, 2);
    double t = -99;
    EXPECT_EQ(flat.getFarthestPoint(ZuVector3d(0, 0, 5), t), 1);
    EXPECT_EQ(t, 1.0);
    t = -99;
    EXPECT_EQ(flat.getFarthestPoint(ZuVector3d(0, 0, -1), t), 1);
    EXPECT_EQ(t, 1.0);
    // Radii of 0 leave the stationary equation without roots (or with roots that are no
    // numbers): the ends decide, never a parameter that is no number.
    ZuImpEllipArc3d point(ZuPoint3d(1, 1, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0, 0, 1, 2);
    t = -99;
    EXPECT_EQ(point.getFarthestPoint(ZuVector3d(1, 1, 0), t), 1);
    EXPECT_EQ(t, 2.0);
    // The farthest point of the ellipse lies in the gap: the end farther along, here the
    // upper one.
    t = -99;
    EXPECT_EQ(flat.getFarthestPoint(ZuVector3d(1, 0, 0), t), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(flat.getFarthestPoint(ZuVector3d(-1, 0, 0), t), 1);
    EXPECT_EQ(t, 2.0);
}
