// Sampling of a curve: equally spaced samples by count and adaptive samples by chord tolerance,
// checked against the closed forms of the test curves and a dense measure of every chord.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "WyArray.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::makeConstant;
using zutest::makeLoop;
using zutest::makeNaNCurve;
using zutest::TestCurve;
using zutest::TestShape;

namespace {

// Shared by the case tables below. Expected parameters such as kPi / 2 are compared with a
// tolerance, not exactly, in the test by count.
const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The distance from q to the segment [a, b].
double distanceToSegment(const ZuPoint3d& q, const ZuPoint3d& a, const ZuPoint3d& b) {
    const ZuVector3d ab = b - a;
    const double len2 = ab.lengthSqrd();
    // A chord whose ends coincide has no direction, so s stays 0 and the result is the distance to
    // a. Dividing by len2 there would give NaN.
    double s = len2 > 0.0 ? (q - a).dotProduct(ab) / len2 : 0.0;
    // The clamp keeps the foot point on the segment. For a = (0,0,0), b = (2,0,0) and q = (3,0,0),
    // s is 6 / 4 = 1.5, becomes 1, and the distance is 1 from b instead of 0 from the endless
    // line.
    s = std::fmin(1.0, std::fmax(0.0, s));
    return q.distanceTo(a + ab * s);
}

// The largest distance between a chord and its piece of the curve, both ways: curve points from
// the chord, and chord points from the densely sampled piece.
double chordDeviation(const TestCurve& c, double t1, double t2, const ZuPoint3d& P1,
                      const ZuPoint3d& P2) {
    // The chord is checked at 17 points, k = 0 to 16, and the curve at 65, k = 0 to 64, both ends
    // included.
    const int n = 16;
    std::vector<ZuPoint3d> piece;
    for (int k = 0; k <= 4 * n; ++k)
        piece.push_back(c.exactPoint(t1 + (t2 - t1) * k / (4 * n)));
    // This direction catches a curve that bulges away from its chord. Alone it would accept a
    // piece that stays near the chord but covers only part of it.
    double worst = 0.0;
    for (const ZuPoint3d& q : piece)
        worst = std::fmax(worst, distanceToSegment(q, P1, P2));
    for (int k = 0; k <= n; ++k) {
        const ZuPoint3d q = P1 + (P2 - P1) * (static_cast<double>(k) / n);
        // Distances are taken to the segments between neighbouring curve points, not to the points
        // themselves, so the spacing of the 65 points does not count as deviation. The infinite
        // start value is replaced by the first segment.
        double nearest = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j + 1 < piece.size(); ++j)
            nearest = std::fmin(nearest, distanceToSegment(q, piece[j], piece[j + 1]));
        worst = std::fmax(worst, nearest);
    }
    return worst;
}

} // namespace

// Each case runs the sampler by count with and without the parameter array. The step divides the
// interval by count - 1: five samples over [0, 2 pi] are pi / 2 apart, and the closing one at 2 pi
// is then dropped where the curve closes smoothly.
TEST(CurveSamplesByCount, CountsAndParametersFollowTheInterval) {
    struct Case {
        const char* name;
        TestShape shape;
        ZuImpInterval interval;
        // Passed to setPeriod; 0.0 marks the cases that are not periodic.
        double period;
        int count;
        // The expected parameters in order. Their number is also the expected sample count, which
        // can be smaller than the count asked for.
        std::vector<double> params;
    };
    // An unbounded side is given a finite end: the full line is sampled over [-1000, 1000], and a
    // ray over a length of 1000 from its bound. Three samples of the ray from 2 are therefore 500
    // apart: 2, 502 and 1002.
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
        // Declared outside the inner block so that the curve and the arrays are destroyed before
        // live() is read. The shapes in the case table were built earlier.
        zutest::CountingHooks hooks;
        {
            TestCurve curve(c.shape, c.interval);
            curve.setPeriod(c.period);
            WyArray<ZuPoint3d> points;
            WyArray<double> params;
            points.append(ZuPoint3d(9, 9, 9)); // emptied first
            curve.getSamplePoints(c.count, points, &params);
            // The lengths are asserted, not just expected, because the loop indexes the points and
            // the expected values by the same i.
            ASSERT_EQ(params.length(), static_cast<int>(c.params.size()));
            ASSERT_EQ(points.length(), params.length());
            for (int i = 0; i < params.length(); ++i) {
                // The tolerance grows with the parameter: about 1e-9 near 0 and about 1e-6 at
                // 1000.
                EXPECT_NEAR(params[i], c.params[i], 1e-9 * (1 + std::fabs(c.params[i])));
                EXPECT_LT(points[i].distanceTo(curve.exactPoint(params[i])), 1e-12);
            }
            // Without the parameter array the same points.
            WyArray<ZuPoint3d> only;
            curve.getSamplePoints(c.count, only, nullptr);
            ASSERT_EQ(only.length(), points.length());
            // A distance of exactly 0.0 is required: leaving out the parameter array must not
            // change the arithmetic that places the points.
            for (int i = 0; i < only.length(); ++i)
                EXPECT_EQ(only[i].distanceTo(points[i]), 0.0);
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveSamplesByCount, RefusedRoomLeavesNoSamples) {
    TestCurve curve(zutest::makeHelix(), ZuImpInterval(0.0, 3.0));
    // The curve is built outside the body, so the failures fall on the sampling and its arrays.
    // The arrays are built inside, so every run starts with empty ones.
    zutest::forEachAllocationFailure([&] {
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        curve.getSamplePoints(7, points, &params);
        // The result is all or nothing. A refused block may leave both arrays empty, but not a
        // shorter list of samples or points without their parameters.
        EXPECT_TRUE(points.length() == 0 || points.length() == 7);
        EXPECT_EQ(points.length(), params.length());
    });
}

namespace {

struct AdaptiveCase {
    const char* name;
    TestShape shape;
    // from may be larger than to, which asks for samples in decreasing parameter order. The tests
    // order the two only to build the curve's interval and hand them to the sampler as they stand.
    double from, to, eps;
    TestCurve::Fill fill;
};

// Used by both the tolerance test and the comparison with recursive halving. A new case must have
// distinct ends, gain samples when eps is divided by four, and stay below the sampler's bound of
// 2^18 + 1 samples, since the recursive reference has no such bound.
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
        // The interval needs its lower end first, so for the backwards case it is [-1, 3] while
        // the sampler is still asked to go from 3 to -1.
        TestCurve curve(c.shape, ZuImpInterval(std::fmin(c.from, c.to), std::fmax(c.from, c.to)),
                        c.fill);
        ZuImpPointOnCurve3d onCurve;
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        WyArray<ZuVector3d> d1, d2;
        curve.getSamplePoints(c.from, c.to, c.eps, onCurve, points, params, &d1, &d2);
        // The caller's evaluation object is left attached to the sampled curve.
        EXPECT_EQ(onCurve.curve(), &curve);
        const int n = points.length();
        // Two samples are the least possible answer, the two ends. The indexing of params[n - 1]
        // below relies on it.
        ASSERT_GE(n, 2);
        ASSERT_EQ(params.length(), n);
        ASSERT_EQ(d1.length(), n);
        ASSERT_EQ(d2.length(), n);
        // Exact equality: the ends must be the caller's own values, not recomputed ones that carry
        // rounding.
        EXPECT_EQ(params[0], c.from);
        EXPECT_EQ(params[n - 1], c.to);
        // Multiplying by the direction lets one comparison serve both orders. Going from 3 to 1
        // gives -1 * (1 - 3) = 2, which is positive as required.
        const double dir = c.to > c.from ? 1.0 : -1.0;
        for (int i = 0; i < n; ++i) {
            const ZuPoint3d exact = curve.exactPoint(params[i]);
            EXPECT_LT(points[i].distanceTo(exact), 1e-12);
            EXPECT_LT((d1[i] - curve.exactDeriv(params[i], 1)).length(), 1e-9);
            EXPECT_LT((d2[i] - curve.exactDeriv(params[i], 2)).length(), 1e-9);
            if (i > 0) {
                // Strict order rules out repeated samples, which would give chords of no length.
                ASSERT_GT(dir * (params[i] - params[i - 1]), 0.0);
                // The reference sampler further down accepts a span after probing three
                // parameters. This measure uses 65 curve points, so it also notices a deviation
                // between the probes.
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
        // The parameters must agree exactly: asking for derivatives must not influence where the
        // spans are halved.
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
    // 2.5 / 1048576, about 2.4e-6.
    const double smallest = 2.5 / (1 << 20);
    // Starts at the whole range, which is the width that would remain if nothing were halved.
    double narrowest = 2.5;
    for (int i = 1; i < params.length(); ++i)
        narrowest = std::fmin(narrowest, params[i] - params[i - 1]);
    // The margin is relative, a thousandth of the width, because subtracting two neighbouring
    // parameters leaves rounding error.
    EXPECT_NEAR(narrowest, smallest, 1e-3 * smallest);
    // Two straight sides and the spans around the kink, a few per level.
    EXPECT_LT(params.length(), 100);
}

namespace {

// The reference for the adaptive sampler: each span halved recursively, depth first, while the
// curve leaves its chord by eps at the midpoint or at one of the two fixed fractions and fewer
// than 20 halvings lie above it. Appends the inner samples of (t1, t2) in increasing order.
void halveRecursively(const TestCurve& c, double t1, const ZuPoint3d& P1, double t2,
                      const ZuPoint3d& P2, double eps, int depth, std::vector<double>& out) {
    // Callers start with depth 0, so the whole range counts as level 1. A span at level 20 may
    // still be halved, while its halves return here; the narrowest span is thus 2^-20 of the
    // range.
    if (++depth > 20)
        return;
    // The two fractions add up to 1. On [0, 1] the probes lie at about 0.31 and 0.69, and P2 + f *
    // (P1 - P2) is the chord point at the same 0.31. They are needed because a curve can cross its
    // chord at the midpoint, as a full sine wave does, and look flat there.
    const double f = 0.6897362819287, g = 0.31026371807130004;
    // Must round as the sampler's own midpoint does, since the test compares the parameters
    // exactly.
    const double tm = 0.5 * (t1 + t2);
    const ZuPoint3d Pm = c.exactPoint(tm);
    const double dm = Pm.distanceTo(P1 + (P2 - P1) * 0.5);
    // Comparisons with NaN are false, so without this return such a span would count as not flat
    // and be halved down to the depth limit. An infinite distance is not caught here and goes on
    // being halved.
    if (std::isnan(dm))
        return;
    // All three distances must be strictly below eps. The midpoint comes first, so a span that
    // fails there costs no further evaluation.
    const bool flat = dm < eps &&
                      c.exactPoint(f * t1 + g * t2).distanceTo(P2 + f * (P1 - P2)) < eps &&
                      c.exactPoint(f * t2 + g * t1).distanceTo(P1 + f * (P2 - P1)) < eps;
    if (flat)
        return;
    // Left half, midpoint, right half: this order puts the parameters in sequence without sorting.
    // If [0, 4] is halved and then only its left half, the output is 1, 2. The ends 0 and 4 are
    // left to the caller.
    halveRecursively(c, t1, P1, tm, Pm, eps, depth, out);
    out.push_back(tm);
    halveRecursively(c, tm, Pm, t2, P2, eps, depth, out);
}

// Runs the sampler and returns only the parameters, as a std::vector that can be compared as a
// whole. The derivative arrays are requested only to show that they do not change the result, and
// are then discarded.
std::vector<double> adaptiveParams(const TestCurve& c, double from, double to, double eps,
                                   bool derivs) {
    ZuImpPointOnCurve3d onCurve;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1, d2;
    c.getSamplePoints(from, to, eps, onCurve, points, params, derivs ? &d1 : nullptr,
                      derivs ? &d2 : nullptr);
    std::vector<double> out;
    for (int i = 0; i < params.length(); ++i)
        out.push_back(params[i]);
    return out;
}

} // namespace

TEST(CurveAdaptiveSamples, TheSamplesAreThoseOfRecursiveHalving) {
    std::vector<AdaptiveCase> cases = adaptiveCases();
    cases.push_back(
        {"kink at the depth limit", zutest::makeKinked(), -1.0, 1.5, 1e-12, TestCurve::kFillAsked});
    // A chord spanning an angle h leaves the unit circle by about h^2 / 8. With 16 levels that is
    // 1.1e-9, with 17 it is 2.9e-10, so this case ends at 2^17 + 1 samples, one level below the
    // sampler's bound.
    cases.push_back(
        {"circle at 1e-9", zutest::makeCircle(1.0), 0.0, 2 * kPi, 1e-9, TestCurve::kFillAsked});
    for (const AdaptiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, ZuImpInterval(std::fmin(c.from, c.to), std::fmax(c.from, c.to)),
                        c.fill);
        // The recursion yields inner samples only, so the two ends are added around it, for
        // backwards cases in the order from, to.
        std::vector<double> expected{c.from};
        halveRecursively(curve, c.from, curve.exactPoint(c.from), c.to, curve.exactPoint(c.to),
                         c.eps, 0, expected);
        expected.push_back(c.to);
        for (bool derivs : {false, true})
            EXPECT_EQ(adaptiveParams(curve, c.from, c.to, c.eps, derivs), expected) << derivs;
    }
}

namespace {

// Inputs that no halving makes flat: without a bound each would take 2^20 + 1 samples.
struct UnboundedCase {
    const char* name;
    TestShape shape;
    // scale is the size of the curve's coordinates. It multiplies the allowed position error,
    // since rounding error grows with the coordinates.
    double from, to, eps, scale;
    bool derivs;
};

// Lets the test framework show a case by its name when it prints the parameter.
std::ostream& operator<<(std::ostream& os, const UnboundedCase& c) {
    return os << c.name;
}

class CurveSampleBound : public testing::TestWithParam<UnboundedCase> {};

} // namespace

TEST_P(CurveSampleBound, StopsBeforeALevelThatPassesIt) {
    // The halving stops after 18 whole levels, at 2^18 + 1 equally spaced samples.
    const int bound = (1 << 18) + 1;
    const UnboundedCase& c = GetParam();
    zutest::CountingHooks hooks;
    {
        TestCurve curve(c.shape, ZuImpInterval(c.from, c.to));
        ZuImpPointOnCurve3d onCurve;
        WyArray<ZuPoint3d> points;
        WyArray<double> params;
        WyArray<ZuVector3d> d1;
        curve.getSamplePoints(c.from, c.to, c.eps, onCurve, points, params,
                              c.derivs ? &d1 : nullptr, nullptr);
        ASSERT_EQ(params.length(), bound);
        ASSERT_EQ(points.length(), bound);
        // An array that was not requested must be left empty.
        ASSERT_EQ(d1.length(), c.derivs ? bound : 0);
        EXPECT_EQ(params[0], c.from);
        EXPECT_EQ(params[bound - 1], c.to);
        // The 2^18 equal spans between the first and the last sample.
        const double step = (c.to - c.from) / (bound - 1);
        for (int i = 0; i < bound; ++i) {
            // The margin is relative to the step, so one check serves the range 2 pi, with steps
            // near 2.4e-5, and the range 1e300, with steps near 4e294. ASSERT ends the test at the
            // first bad sample instead of reporting up to 262145 of them.
            ASSERT_NEAR(params[i], c.from + i * step, 1e-9 * step) << i;
            ASSERT_LE(points[i].distanceTo(curve.exactPoint(params[i])), 1e-15 * c.scale) << i;
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}

// Each case stays not flat for its own reason. 1e-12 would need more than 18 levels; 1e-300 lies
// far below the rounding error of unit coordinates; a span of the 1e300 range still covers
// countless turns after 18 halvings; and at radius 1e300 neighbouring doubles are about 1e284
// apart, far more than 0.5.
INSTANTIATE_TEST_SUITE_P(
    Unbounded, CurveSampleBound,
    testing::Values(
        UnboundedCase{"unit circle within 1e-12", zutest::makeCircle(1.0), 0.0, 2 * kPi, 1e-12, 1.0,
                      true},
        UnboundedCase{"unit circle within 1e-300", zutest::makeCircle(1.0), 0.0, 2 * kPi, 1e-300,
                      1.0, false},
        UnboundedCase{"range up to 1e300", zutest::makeCircle(1.0), 0.0, 1e300, 1e-3, 1.0, false},
        UnboundedCase{"radius 1e300", zutest::makeCircle(1e300), 0.0, 2 * kPi, 0.5, 1e300, false}));

TEST(CurveAdaptiveSamples, TheLevelAtTheBoundIsTheLastOneATenthOfANanometreNeeds) {
    // The unit circle within 1e-10 takes exactly 18 whole levels: within 1e-12 the bound stops
    // it there, with the same answer.
    TestCurve unit(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    // By h^2 / 8, 17 levels leave about 2.9e-10 and 18 levels about 7.2e-11. So 1e-10 is met at
    // exactly level 18, while 1e-12 is still unmet when the bound ends the halving.
    const std::vector<double> fine = adaptiveParams(unit, 0.0, 2 * kPi, 1e-12, false);
    EXPECT_EQ(fine.size(), static_cast<size_t>((1 << 18) + 1));
    EXPECT_EQ(fine, adaptiveParams(unit, 0.0, 2 * kPi, 1e-10, false));
}

TEST(CurveAdaptiveSamples, BadInputGivesNoSamplesQuickly) {
    struct Case {
        const char* name;
        TestShape shape;
        double from, to, eps;
        // Zero for a tolerance or bound that cannot be used. Two when the input is usable but
        // there is nothing to halve; with equal ends both samples then have the same parameter.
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
            // Each array starts with one stale element. The expected lengths are 0 or 2, so a call
            // that returned without emptying them would be noticed.
            points.append(ZuPoint3d());
            params.append(0.0);
            d1.append(ZuVector3d());
            curve.resetCounts();
            curve.getSamplePoints(c.from, c.to, c.eps, onCurve, points, params, &d1, nullptr);
            EXPECT_EQ(points.length(), c.expected);
            EXPECT_EQ(params.length(), c.expected);
            EXPECT_EQ(d1.length(), c.expected);
            // A handful of evaluations is enough to reject the input or to find the first span
            // finished. A larger count would mean that halving had begun.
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
        // Empty derivative arrays are accepted after a refused block. Once d1 is filled, though,
        // both d1 and d2 must match the points in length.
        if (d1.length() != 0) {
            EXPECT_EQ(d1.length(), points.length());
            EXPECT_EQ(d2.length(), points.length());
        }
    });
    EXPECT_GT(runs, 0);
}

namespace {

// Counts the members the curve holds under the sample cache link. The tests below expect one for
// each distinct interval.
int cacheCount(const ZuImpCurve3d& c) {
    return c.numMembers(kLinkSampleCache);
}

// The results of one cached request. Arrays not asked for are passed as null, so d1 and d2 can
// still hold values from an earlier request.
struct Samples {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1, d2;
};

void cached(const TestCurve& c, double from, double to, double eps, Samples& s, bool derivs,
            bool rebuild = false) {
    // The qualified name selects the base class overload that works through the cache, without
    // virtual dispatch. It differs from the adaptive overload in taking no evaluation object and
    // in having the rebuild flag.
    c.ZuImpCurve3d::getSamplePoints(from, to, eps, s.points, s.params, derivs ? &s.d1 : nullptr,
                                    derivs ? &s.d2 : nullptr, rebuild);
}

} // namespace

TEST(CurveSampleCache, ServesTheSameIntervalUntilAFinerToleranceOrARebuild) {
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
        Samples first;
        cached(curve, 0.5, 4.0, 1e-4, first, false);
        EXPECT_EQ(cacheCount(curve), 1);
        // The same samples as the adaptive sampler gives.
        ZuImpPointOnCurve3d onCurve;
        Samples direct;
        curve.getSamplePoints(0.5, 4.0, 1e-4, onCurve, direct.points, direct.params, nullptr,
                              nullptr);
        ASSERT_EQ(first.params.length(), direct.params.length());
        for (int i = 0; i < direct.params.length(); ++i) {
            EXPECT_EQ(first.params[i], direct.params[i]);
            EXPECT_EQ(first.points[i].distanceTo(direct.points[i]), 0.0);
        }

        // An interval matching to 1e-10 at each end, asked at a coarser tolerance: the cache
        // answers without evaluating.
        curve.resetCounts();
        Samples again;
        // Both ends are shifted by 5e-11, half of the matching distance. The tolerance 1e-3 is met
        // because the cached samples were made for 1e-4.
        cached(curve, 0.5 + 5e-11, 4.0 - 5e-11, 1e-3, again, false);
        EXPECT_EQ(curve.evaluateCalls(), 0);
        ASSERT_EQ(again.params.length(), first.params.length());
        EXPECT_EQ(cacheCount(curve), 1);

        // Derivatives asked later are filled from the curve, the samples stay.
        curve.resetCounts();
        cached(curve, 0.5, 4.0, 1e-4, again, true);
        EXPECT_EQ(curve.evaluateCalls(0), 0);
        ASSERT_EQ(again.d1.length(), first.params.length());
        ASSERT_EQ(again.d2.length(), first.params.length());
        for (int i = 0; i < again.params.length(); ++i) {
            EXPECT_LT((again.d1[i] - curve.exactDeriv(again.params[i], 1)).length(), 1e-12);
            EXPECT_LT((again.d2[i] - curve.exactDeriv(again.params[i], 2)).length(), 1e-12);
        }

        // A finer tolerance resamples in place of the old cache.
        curve.resetCounts();
        Samples finer;
        cached(curve, 0.5, 4.0, 1e-5, finer, false);
        EXPECT_GT(curve.evaluateCalls(), 0);
        // More samples with an unchanged cache count show that the finer set replaced the old one
        // instead of joining it.
        EXPECT_GT(finer.params.length(), first.params.length());
        EXPECT_EQ(cacheCount(curve), 1);

        // So does a rebuild, whatever the tolerance.
        curve.resetCounts();
        // The cache now holds samples for 1e-5, which would satisfy 1e-3. Only the rebuild flag
        // forces new ones, and the smaller sample count confirms that they were made for the
        // coarser tolerance.
        cached(curve, 0.5, 4.0, 1e-3, again, false, true);
        EXPECT_GT(curve.evaluateCalls(), 0);
        EXPECT_LT(again.params.length(), finer.params.length());
        EXPECT_EQ(cacheCount(curve), 1);

        // Another interval has a cache of its own.
        cached(curve, 0.0, 1.0, 1e-3, again, false);
        EXPECT_EQ(cacheCount(curve), 2);
        EXPECT_EQ(again.params[0], 0.0);
        EXPECT_EQ(again.params[again.params.length() - 1], 1.0);
    }
    // The curve's caches go with it.
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveSampleCache, TheNewestMatchingCacheDecidesAlone) {
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeWobblyCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
        // A fine cache over [0, 1] and, apart from it by more than 1e-10, a coarse one over
        // [0, 1 + 1.5e-10]; a request over [0, 1 + 0.75e-10] matches both within 1e-10.
        const double older = 1.0, newer = 1.0 + 1.5e-10, asked = 1.0 + 0.75e-10;
        Samples s;
        // The order of these two requests matters: the second makes the newest cache, and it must
        // be the coarse one for the checks below to tell the two apart.
        cached(curve, 0.0, older, 1e-5, s, false);
        cached(curve, 0.0, newer, 1e-3, s, false);
        ASSERT_EQ(cacheCount(curve), 2);

        // The newest is served: its own upper end comes back.
        curve.resetCounts();
        // A cached tolerance equal to the requested one is good enough.
        cached(curve, 0.0, asked, 1e-3, s, false);
        EXPECT_EQ(curve.evaluateCalls(), 0);
        EXPECT_EQ(s.params[s.params.length() - 1], newer);

        // Too coarse for the request, the newest is rebuilt; the finer older one is not looked
        // at.
        curve.resetCounts();
        // 1e-4 lies between the two cached tolerances, so the older cache at 1e-5 could have
        // answered. The evaluations show that it is not used.
        cached(curve, 0.0, asked, 1e-4, s, false);
        EXPECT_GT(curve.evaluateCalls(), 0);
        // The new samples end at the requested bound, no longer at newer. The count stays 2
        // because they took the place of the newest cache.
        EXPECT_EQ(s.params[s.params.length() - 1], asked);
        EXPECT_EQ(cacheCount(curve), 2);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveSampleCache, ModificationDropsItAndRigidMotionMovesIt) {
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeHelix(1.0, 0.2), ZuImpInterval(0.0, 6.0));
        {
            // The inner block releases the caller's arrays, so that live() below reflects only
            // what the curve still holds.
            Samples s;
            cached(curve, 0.0, 6.0, 1e-4, s, true);
            cached(curve, 1.0, 2.0, 1e-4, s, false);
        }
        ASSERT_EQ(cacheCount(curve), 2);
        curve.notifyModified();
        EXPECT_EQ(cacheCount(curve), 0);
        // The curve is still alive here, so the memory of both caches is given back by the
        // notification itself, not by the destructor.
        EXPECT_EQ(hooks.live(), 0);
        Samples s;

        // A rotation and a translation: the cache follows the curve without resampling.
        cached(curve, 0.0, 6.0, 1e-4, s, true);
        const int n = s.params.length();
        // The axis (0, 0.6, 0.8) has unit length, as 0.36 + 0.64 = 1. Rotation and translation
        // keep distances, so the chord tolerance still holds for the moved samples.
        const ZuMatrix3d rigid = ZuMatrix3d::translation(ZuVector3d(1, -2, 3)) *
                                 ZuMatrix3d::rotation(1.1, ZuVector3d(0, 0.6, 0.8), ZuPoint3d());
        curve.transformBy(rigid);
        EXPECT_EQ(cacheCount(curve), 1);
        curve.resetCounts();
        Samples moved;
        cached(curve, 0.0, 6.0, 1e-4, moved, true);
        EXPECT_EQ(curve.evaluateCalls(), 0);
        ASSERT_EQ(moved.params.length(), n);
        for (int i = 0; i < n; ++i) {
            // A motion changes points and derivative vectors but not parameters, so these must be
            // identical.
            EXPECT_EQ(moved.params[i], s.params[i]);
            EXPECT_LT(moved.points[i].distanceTo(curve.exactPoint(s.params[i])), 1e-12);
            // Derivatives are directions: they must follow the rotation but not the translation.
            EXPECT_LT((moved.d1[i] - curve.exactDeriv(s.params[i], 1)).length(), 1e-12);
            EXPECT_LT((moved.d2[i] - curve.exactDeriv(s.params[i], 2)).length(), 1e-12);
        }

        // A scale up to 1.1 keeps it; beyond, the chords would no longer be within the
        // tolerance: it goes.
        curve.transformBy(ZuMatrix3d::scaling(1.05, ZuPoint3d(1, 1, 1)));
        EXPECT_EQ(cacheCount(curve), 1);
        curve.transformBy(ZuMatrix3d::scaling(1.2, ZuPoint3d(1, 1, 1)));
        EXPECT_EQ(cacheCount(curve), 0);
        curve.resetCounts();
        cached(curve, 0.0, 6.0, 1e-4, moved, false);
        EXPECT_GT(curve.evaluateCalls(), 0);
        for (int i = 0; i < moved.params.length(); ++i)
            EXPECT_LT(moved.points[i].distanceTo(curve.exactPoint(moved.params[i])), 1e-12);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveSampleCache, BadToleranceMakesNoCache) {
    TestCurve curve(zutest::makeHelix(), ZuImpInterval(0.0, 6.0));
    Samples s;
    // NaN belongs in this list because it is neither positive nor at most 0, so a plain test for
    // eps <= 0 would let it through.
    for (double eps : {0.0, -1.0, kNaN}) {
        cached(curve, 0.0, 6.0, eps, s, true);
        EXPECT_EQ(s.points.length(), 0);
        EXPECT_EQ(s.params.length(), 0);
        EXPECT_EQ(s.d1.length(), 0);
        EXPECT_EQ(cacheCount(curve), 0);
    }
    // The tolerance is valid here; only the interval cannot be used.
    cached(curve, kNaN, 6.0, 1e-3, s, false);
    EXPECT_EQ(s.points.length(), 0);
    EXPECT_EQ(cacheCount(curve), 0);
}

TEST(CurveSampleCache, RefusedBlocksLeaveNothingBehind) {
    const long runs = zutest::forEachAllocationFailure([] {
        // The curve is built inside the body, so each run starts without a cache left by the run
        // before.
        TestCurve curve(zutest::makeWobblyCircle(), ZuImpInterval(0.0, 2 * kPi));
        Samples s;
        // The second call meets whatever the first one left, a finished cache or none. In both
        // cases the four arrays must agree in length, and a second cache for the same interval
        // must not appear.
        for (int call = 0; call < 2; ++call) {
            cached(curve, 0.0, 3.0, 1e-3, s, true);
            EXPECT_EQ(s.points.length(), s.params.length());
            EXPECT_EQ(s.d1.length(), s.params.length());
            EXPECT_EQ(s.d2.length(), s.params.length());
            EXPECT_LE(cacheCount(curve), 1);
        }
    });
    EXPECT_GT(runs, 0);
}

TEST(CurveSampleCache, AugmentedPolylineSampledFromACurve) {
    // The polyline of a curve's adaptive samples: its points and knots are the samples, its
    // derivative vectors the curve's at them.
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeWobblyCircle(1.5), ZuImpInterval(0.0, 2 * kPi));
        // The derivative count given to the polyline varies, yet the checks below are the same for
        // 0, 1 and 2: both kinds of vectors must be available for every knot even if none were
        // requested at construction.
        for (int derivatives : {0, 1, 2}) {
            SCOPED_TRACE(derivatives);
            ZuImpAugPolyline3d aug(curve, 0.2, 5.0, 1e-4, derivatives);
            EXPECT_EQ(aug.approxTol(), 1e-4);
            const int n = aug.knots().length();
            // Stops the test if the sampling was degenerate; the loop over the chords would
            // otherwise prove little.
            ASSERT_GT(n, 10);
            EXPECT_EQ(aug.knots()[0], 0.2);
            EXPECT_EQ(aug.knots()[n - 1], 5.0);
            WyArray<ZuPoint3d> points;
            WyArray<ZuVector3d> d1, d2;
            aug.getPoints(points);
            aug.getD1Vectors(d1);
            aug.getD2Vectors(d2);
            ASSERT_EQ(points.length(), n);
            ASSERT_EQ(d1.length(), n);
            ASSERT_EQ(d2.length(), n);
            for (int i = 0; i < n; ++i) {
                const double t = aug.knots()[i];
                EXPECT_LT(points[i].distanceTo(curve.exactPoint(t)), 1e-12);
                EXPECT_LT((d1[i] - curve.exactDeriv(t, 1)).length(), 1e-12);
                EXPECT_LT((d2[i] - curve.exactDeriv(t, 2)).length(), 1e-12);
                // The first knot has no chord before it.
                if (i > 0) {
                    EXPECT_LE(
                        chordDeviation(curve, aug.knots()[i - 1], t, points[i - 1], points[i]),
                        1e-4);
                }
            }
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}
