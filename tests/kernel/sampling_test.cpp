// Sampling of a curve: equally spaced samples by count and adaptive samples by chord tolerance,
// checked against the closed forms of the test curves and a dense measure of every chord.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::TestCurve;
using zutest::TestShape;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// (sin t, sin 2t, 0) on [0, pi] closes at the origin with two different tangents.
TestShape makeLoop() {
    TestShape s;
    s.name = "loop";
    s.point = [](double t) { return ZuPoint3d(std::sin(t), std::sin(2 * t), 0.0); };
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(std::cos(t), 2 * std::cos(2 * t), 0.0);
        case 2:
            return ZuVector3d(-std::sin(t), -4 * std::sin(2 * t), 0.0);
        default:
            return ZuVector3d(-std::cos(t), -8 * std::cos(2 * t), 0.0);
        }
    };
    return s;
}

TestShape makeConstant(const ZuPoint3d& p) {
    TestShape s;
    s.name = "constant";
    s.point = [p](double) { return p; };
    s.deriv = [](double, int) { return ZuVector3d(); };
    return s;
}

TestShape makeNaNCurve() {
    TestShape s;
    s.name = "nan";
    s.point = [](double) { return ZuPoint3d(kNaN, kNaN, kNaN); };
    s.deriv = [](double, int) { return ZuVector3d(kNaN, kNaN, kNaN); };
    return s;
}

// The distance from q to the segment [a, b].
double distanceToSegment(const ZuPoint3d& q, const ZuPoint3d& a, const ZuPoint3d& b) {
    const ZuVector3d ab = b - a;
    const double len2 = ab.lengthSqrd();
    double s = len2 > 0.0 ? (q - a).dotProduct(ab) / len2 : 0.0;
    s = std::fmin(1.0, std::fmax(0.0, s));
    return q.distanceTo(a + ab * s);
}

// The largest distance between a chord and its piece of the curve, both ways: curve points from
// the chord, and chord points from the densely sampled piece.
double chordDeviation(const TestCurve& c, double t1, double t2, const ZuPoint3d& P1,
                      const ZuPoint3d& P2) {
    const int n = 16;
    std::vector<ZuPoint3d> piece;
    for (int k = 0; k <= 4 * n; ++k)
        piece.push_back(c.exactPoint(t1 + (t2 - t1) * k / (4 * n)));
    double worst = 0.0;
    for (const ZuPoint3d& q : piece)
        worst = std::fmax(worst, distanceToSegment(q, P1, P2));
    for (int k = 0; k <= n; ++k) {
        const ZuPoint3d q = P1 + (P2 - P1) * (static_cast<double>(k) / n);
        double nearest = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j + 1 < piece.size(); ++j)
            nearest = std::fmin(nearest, distanceToSegment(q, piece[j], piece[j + 1]));
        worst = std::fmax(worst, nearest);
    }
    return worst;
}

} // namespace

TEST(CurveSamplesByCount, CountsAndParametersFollowTheInterval) {
    struct Case {
        const char* name;
        TestShape shape;
        ZuImpInterval interval;
        double period;
        int count;
        std::vector<double> params;
    };
    const Case cases[] = {
        // The fifth sample of a periodic full circle repeats the first.
        {"periodic circle",
         zutest::makeWobblyCircle(),
         ZuImpInterval(0.0, 2 * kPi),
         2 * kPi,
         5,
         {0.0, kPi / 2, kPi, 3 * kPi / 2}},
        // Closed and smooth at the closure without being periodic: the same.
        {"closed circle",
         zutest::makeCircle(),
         ZuImpInterval(0.0, 2 * kPi),
         0.0,
         5,
         {0.0, kPi / 2, kPi, 3 * kPi / 2}},
        {"open arc",
         zutest::makeCircle(),
         ZuImpInterval(0.0, kPi),
         0.0,
         5,
         {0.0, kPi / 4, kPi / 2, 3 * kPi / 4, kPi}},
        // Closed with a corner at the closure: every sample stays.
        {"closed loop", makeLoop(), ZuImpInterval(0.0, kPi), 0.0, 3, {0.0, kPi / 2, kPi}},
        {"unbounded line",
         zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 2, 3)),
         ZuImpInterval(),
         0.0,
         5,
         {-1000, -500, 0, 500, 1000}},
        {"ray from 2",
         zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)),
         ZuImpInterval(1, 2.0),
         0.0,
         3,
         {2, 502, 1002}},
        {"ray up to 5",
         zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)),
         ZuImpInterval(0, 5.0),
         0.0,
         3,
         {-995, -495, 5}},
        {"single sample", zutest::makeHelix(), ZuImpInterval(1.0, 3.0), 0.0, 1, {1.0}},
        // One sample of a closed curve is not removed as a closing one.
        {"single sample, periodic",
         zutest::makeCircle(),
         ZuImpInterval(0.0, 2 * kPi),
         2 * kPi,
         1,
         {0.0}},
        {"no count", zutest::makeHelix(), ZuImpInterval(1.0, 3.0), 0.0, 0, {}},
        {"negative count", zutest::makeHelix(), ZuImpInterval(1.0, 3.0), 0.0, -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        {
            TestCurve curve(c.shape, c.interval);
            curve.setPeriod(c.period);
            WyArray<ZuPoint3d> points;
            WyArray<double> params;
            points.append(ZuPoint3d(9, 9, 9)); // emptied first
            curve.getSamplePoints(c.count, points, &params);
            ASSERT_EQ(params.length(), static_cast<int>(c.params.size()));
            ASSERT_EQ(points.length(), params.length());
            for (int i = 0; i < params.length(); ++i) {
                EXPECT_NEAR(params[i], c.params[i], 1e-9 * (1 + std::fabs(c.params[i])));
                EXPECT_LT(points[i].distanceTo(curve.exactPoint(params[i])), 1e-12);
            }
            // Without the parameter array the same points.
            WyArray<ZuPoint3d> only;
            curve.getSamplePoints(c.count, only, nullptr);
            ASSERT_EQ(only.length(), points.length());
            for (int i = 0; i < only.length(); ++i)
                EXPECT_EQ(only[i].distanceTo(points[i]), 0.0);
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveSamplesByCount, RefusedRoomLeavesNoSamples) {
    TestCurve curve(zutest::makeHelix(), ZuImpInterval(0.0, 3.0));
    zutest::forEachAllocationFailure([&] {
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        curve.getSamplePoints(7, points, &params);
        EXPECT_TRUE(points.length() == 0 || points.length() == 7);
        EXPECT_EQ(points.length(), params.length());
    });
}

namespace {

struct AdaptiveCase {
    const char* name;
    TestShape shape;
    double from, to, eps;
    TestCurve::Fill fill;
};

std::vector<AdaptiveCase> adaptiveCases() {
    return {
        {"wobbly circle", zutest::makeWobblyCircle(2.0), 0.0, 2 * kPi, 1e-2, TestCurve::kFillAsked},
        {"wobbly circle fine", zutest::makeWobblyCircle(2.0), 0.0, 2 * kPi, 1e-4,
         TestCurve::kFillAll},
        {"helix", zutest::makeHelix(1.0, 0.3), 0.0, 4 * kPi, 1e-4, TestCurve::kFillAsked},
        {"sinusoid", zutest::makeSinusoid(0.3, 5.0), 0.0, 2 * kPi, 1e-4, TestCurve::kFillAsked},
        {"cusp", zutest::makeCusp(), -1.0, 1.0, 1e-4, TestCurve::kFillAll},
        {"kinked", zutest::makeKinked(), -1.0, 1.5, 1e-5, TestCurve::kFillAsked},
        {"backwards", zutest::makeHelix(2.0, 0.1), 3.0, -1.0, 1e-4, TestCurve::kFillAsked},
        {"part of a circle", zutest::makeCircle(5.0), 0.2, 0.9, 1e-6, TestCurve::kFillAll},
    };
}

} // namespace

TEST(CurveAdaptiveSamples, EveryChordStaysWithinTheTolerance) {
    for (const AdaptiveCase& c : adaptiveCases()) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, ZuImpInterval(std::fmin(c.from, c.to), std::fmax(c.from, c.to)),
                        c.fill);
        ZuImpPointOnCurve3d onCurve;
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        WyArray<ZuVector3d> d1, d2;
        curve.getSamplePoints(c.from, c.to, c.eps, onCurve, points, params, &d1, &d2);
        EXPECT_EQ(onCurve.curve(), &curve);
        const int n = points.length();
        ASSERT_GE(n, 2);
        ASSERT_EQ(params.length(), n);
        ASSERT_EQ(d1.length(), n);
        ASSERT_EQ(d2.length(), n);
        EXPECT_EQ(params[0], c.from);
        EXPECT_EQ(params[n - 1], c.to);
        const double dir = c.to > c.from ? 1.0 : -1.0;
        for (int i = 0; i < n; ++i) {
            const ZuPoint3d exact = curve.exactPoint(params[i]);
            EXPECT_LT(points[i].distanceTo(exact), 1e-12);
            EXPECT_LT((d1[i] - curve.exactDeriv(params[i], 1)).length(), 1e-9);
            EXPECT_LT((d2[i] - curve.exactDeriv(params[i], 2)).length(), 1e-9);
            if (i > 0) {
                ASSERT_GT(dir * (params[i] - params[i - 1]), 0.0);
                EXPECT_LE(chordDeviation(curve, params[i - 1], params[i], points[i - 1], points[i]),
                          c.eps);
            }
        }

        // A finer tolerance gives more samples; without derivative arrays the same points.
        WyArray<ZuPoint3d> finer, same;
        WyArray<double> finerParams, sameParams;
        curve.getSamplePoints(c.from, c.to, c.eps / 4, onCurve, finer, finerParams, nullptr,
                              nullptr);
        EXPECT_GT(finer.length(), n);
        curve.getSamplePoints(c.from, c.to, c.eps, onCurve, same, sameParams, nullptr, nullptr);
        ASSERT_EQ(same.length(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(sameParams[i], params[i]);
    }
}

TEST(CurveAdaptiveSamples, StopsHalvingTwentyLevelsDeep) {
    // A kink is never flat: the spans next to it are halved down to 2^-20 of the range, and no
    // further.
    TestCurve kinked(zutest::makeKinked(), ZuImpInterval(-1.0, 1.5));
    ZuImpPointOnCurve3d onCurve;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    kinked.getSamplePoints(-1.0, 1.5, 1e-12, onCurve, points, params, nullptr, nullptr);
    const double smallest = 2.5 / (1 << 20);
    double narrowest = 2.5;
    for (int i = 1; i < params.length(); ++i)
        narrowest = std::fmin(narrowest, params[i] - params[i - 1]);
    EXPECT_NEAR(narrowest, smallest, 1e-3 * smallest);
    // Two straight sides and the spans around the kink, a few per level.
    EXPECT_LT(params.length(), 100);
}

TEST(CurveAdaptiveSamples, BadInputGivesNoSamplesQuickly) {
    struct Case {
        const char* name;
        TestShape shape;
        double from, to, eps;
        int expected; // samples
    };
    const Case cases[] = {
        {"zero tolerance", zutest::makeCircle(), 0.0, 2.0, 0.0, 0},
        {"negative tolerance", zutest::makeCircle(), 0.0, 2.0, -1e-3, 0},
        {"NaN tolerance", zutest::makeCircle(), 0.0, 2.0, kNaN, 0},
        {"NaN bound", zutest::makeCircle(), kNaN, 2.0, 1e-3, 0},
        {"infinite bound", zutest::makeCircle(), 0.0, kInf, 1e-3, 0},
        // Flat at once: both ends only.
        {"constant curve", makeConstant(ZuPoint3d(1, 2, 3)), 0.0, 1.0, 1e-9, 2},
        {"one parameter", zutest::makeHelix(), 1.0, 1.0, 1e-9, 2},
        // Nothing to refine toward.
        {"curve without numbers", makeNaNCurve(), 0.0, 1.0, 1e-3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        {
            TestCurve curve(c.shape, ZuImpInterval(0.0, 2.0));
            ZuImpPointOnCurve3d onCurve;
            WyArray<ZuPoint3d> points;
            WyArray<double> params;
            WyArray<ZuVector3d> d1;
            points.append(ZuPoint3d());
            params.append(0.0);
            d1.append(ZuVector3d());
            curve.resetCounts();
            curve.getSamplePoints(c.from, c.to, c.eps, onCurve, points, params, &d1, nullptr);
            EXPECT_EQ(points.length(), c.expected);
            EXPECT_EQ(params.length(), c.expected);
            EXPECT_EQ(d1.length(), c.expected);
            EXPECT_LT(curve.evaluateCalls(), 20);
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveAdaptiveSamples, RefusedBlocksLeaveConsistentResults) {
    TestCurve curve(zutest::makeWobblyCircle(), ZuImpInterval(0.0, 2 * kPi));
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuImpPointOnCurve3d onCurve;
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        WyArray<ZuVector3d> d1, d2;
        curve.getSamplePoints(0.0, 2 * kPi, 1e-3, onCurve, points, params, &d1, &d2);
        EXPECT_EQ(points.length(), params.length());
        if (d1.length() != 0) {
            EXPECT_EQ(d1.length(), points.length());
            EXPECT_EQ(d2.length(), points.length());
        }
    });
    EXPECT_GT(runs, 0);
}
