// Fit data sampled from any curve within a tolerance: the steps on a line and a circle, the
// closing of periodic curves, and inputs that must end without hanging.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpFitData3d.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.141592653589793;

class SampledView : public ZuImpFitData3d {
public:
    using ZuImpFitData3d::ZuImpFitData3d;
    int count() const { return numFitPoints(); }
    double knot(int i) const { return knotAt(i); }
    ZuPoint3d point(int i) const { return fitPointAt(i); }
    ZuVector3d tangent(int i) const { return tangents()[i]; }
};

// A segment that jumps by (0, 1, 0) at t = 0.5.
TestShape makeJump() {
    TestShape s;
    s.name = "jump";
    s.point = [](double t) { return ZuPoint3d(t, t < 0.5 ? 0.0 : 1.0, 0.0); };
    s.deriv = [](double, int k) { return k == 1 ? ZuVector3d(1, 0, 0) : ZuVector3d(); };
    return s;
}

} // namespace

// A straight segment: a first step of 99 per cent of the range, then one to its end.
TEST(FitSampling, StraightSegment) {
    const TestShape line = makeLine(ZuPoint3d(1, 2, 3), ZuVector3d(1, -1, 2));
    for (double eps : {1e-6, 1e-2, 5.0}) {
        TestCurve c(line, ZuImpInterval(2.0, 7.0, 1e-12));
        const SampledView f(c, eps);
        ASSERT_EQ(f.count(), 3) << eps;
        EXPECT_EQ(f.knot(0), 2.0);
        EXPECT_NEAR(f.knot(1), 2.0 + 0.99 * 5.0, 1e-12);
        EXPECT_EQ(f.knot(2), 7.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(dist(f.point(i), line.point(f.knot(i))), 1e-14);
            EXPECT_LT(dist(f.tangent(i), line.deriv(f.knot(i), 1)), 1e-14);
        }
        EXPECT_EQ(f.startTangentFlag(), 1);
        EXPECT_EQ(f.endTangentFlag(), 1);
        EXPECT_EQ(f.knotParameterization(), Zu::kKnotsAsGiven);
    }
}

// On a circle every accepted step whose chord is longer than the tolerance has the true
// midpoint within the tolerance of the chord's midpoint or of the cubic Hermite midpoint; the
// Hermite cubics through the samples stay within the tolerance of the circle.
TEST(FitSampling, CircleSteps) {
    for (bool periodic : {false, true}) {
        const double eps = 1e-3;
        TestCurve c(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi, 1e-12));
        if (periodic)
            c.setPeriod(2 * kPi);
        const SampledView f(c, eps);
        const int n = f.count();
        ASSERT_GT(n, 5);
        EXPECT_EQ(f.knot(0), 0.0);
        EXPECT_EQ(f.knot(n - 1), 2 * kPi);
        double worst = 0.0;
        for (int i = 0; i + 1 < n; ++i) {
            const double a = f.knot(i), b = f.knot(i + 1), h = b - a;
            ASSERT_GT(h, 0.0);
            EXPECT_LT(dist(f.point(i), ZuPoint3d(std::cos(a), std::sin(a), 0)), 1e-14);
            EXPECT_LT(dist(f.tangent(i), ZuVector3d(-std::sin(a), std::cos(a), 0)), 1e-14);
            const ZuPoint3d mid(std::cos(0.5 * (a + b)), std::sin(0.5 * (a + b)), 0);
            const ZuPoint3d chordMid = f.point(i) + (f.point(i + 1) - f.point(i)) * 0.5;
            const ZuPoint3d hermiteMid = chordMid + (f.tangent(i) - f.tangent(i + 1)) * (h / 8);
            if (f.point(i).distanceTo(f.point(i + 1)) > eps) {
                EXPECT_LE(std::fmin(mid.distanceTo(chordMid), mid.distanceTo(hermiteMid)), eps)
                    << i;
            }
            for (int k = 1; k < 20; ++k) {
                const double s = k / 20.0;
                const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
                const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
                const ZuVector3d q = f.point(i).asVector() * h00 + f.tangent(i) * (h * h10) +
                                     f.point(i + 1).asVector() * h01 + f.tangent(i + 1) * (h * h11);
                worst = std::fmax(worst, std::fabs(q.length() - 1.0));
            }
        }
        EXPECT_LT(worst, eps);
        if (periodic) {
            EXPECT_EQ(f.point(n - 1), f.point(0));
            EXPECT_EQ(f.tangent(n - 1), f.tangent(0));
        }
    }
}

// A periodic curve covered in one step gets its middle as a third fit point; an empty range
// gives its one point.
TEST(FitSampling, SingleStepsAndEmptyRanges) {
    TestCurve c(makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi, 1e-12));
    c.setPeriod(2 * kPi);
    const SampledView f(c, 1e3);
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ(f.knot(1), kPi);
    EXPECT_LT(dist(f.point(1), ZuPoint3d(-2, 0, 0)), 1e-14);
    EXPECT_EQ(f.point(2), f.point(0));
    EXPECT_EQ(f.tangent(2), f.tangent(0));
    TestCurve empty(makeCircle(), ZuImpInterval(1.0, 1.0, 1e-12));
    const SampledView g(empty, 1e-3);
    EXPECT_EQ(g.count(), 1);
    EXPECT_EQ(g.numKnots(), 1);
    EXPECT_EQ(g.tangents().length(), 1);
}

// Tolerances and curves that would stall the walk: each ends with finitely many samples whose
// knots increase.
TEST(FitSampling, EveryWalkEnds) {
    struct Row {
        std::string name;
        TestShape shape;
        ZuImpInterval range;
        double eps;
        int least, most; // 0, 0: no samples at all
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Row> rows = {
        {"zero tolerance", makeCircle(), ZuImpInterval(0.0, 2 * kPi, 1e-12), 0.0, 20, 5000},
        {"negative tolerance", makeCircle(), ZuImpInterval(0.0, 2 * kPi, 1e-12), -1.0, 0, 0},
        {"NaN tolerance", makeCircle(), ZuImpInterval(0.0, 2 * kPi, 1e-12), nan, 0, 0},
        {"a jump", makeJump(), ZuImpInterval(0.0, 1.0, 1e-12), 1e-4, 3, 5000},
        {"far parameters", makeSinusoid(1, 1), ZuImpInterval(1e15, 1e15 + 10, 1e-12), 1e-6, 3,
         5000},
        // The walk stops where the curve gives no numbers.
        {"no numbers", makeNaNCurve(), ZuImpInterval(0.0, 1.0, 1e-12), 1e-3, 1, 5},
        {"unbounded", makeCircle(), ZuImpInterval(), 1e-3, 0, 0},
    };
    for (const Row& r : rows) {
        TestCurve c(r.shape, r.range);
        const SampledView f(c, r.eps);
        if (r.most == 0) {
            EXPECT_EQ(f.count(), 0) << r.name;
            continue;
        }
        EXPECT_GE(f.count(), r.least) << r.name;
        EXPECT_LE(f.count(), r.most) << r.name;
        EXPECT_EQ(f.numKnots(), f.count()) << r.name;
        for (int i = 1; i < f.numKnots(); ++i)
            EXPECT_GT(f.knot(i), f.knot(i - 1)) << r.name << " " << i;
    }
    // The zero tolerance stands for the library's own.
    TestCurve c(makeCircle(), ZuImpInterval(0.0, 2 * kPi, 1e-12));
    const SampledView zero(c, 0.0), floor(c, ZuContext::gTol.equalPoint());
    EXPECT_EQ(zero.count(), floor.count());
}
