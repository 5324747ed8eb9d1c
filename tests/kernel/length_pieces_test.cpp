// Arc length across tangent breaks: polylines against the sum of their chords, whatever their
// knots, and the kinked test curve against its closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "WyArray.h"
#include "ZuImpInterval.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "support/TestCurves.h"

using zutest::TestCurve;

namespace {

const double kRootTwo = 1.4142135623730951;

// A spiral staircase of n vertices: every vertex is a corner, and the segments have lengths
// that vary along it.
WyArray<ZuPoint3d> staircase(int n) {
    WyArray<ZuPoint3d> points;
    for (int i = 0; i < n; ++i) {
        const double a = 0.7 * i;
        const double r = 1.0 + 0.5 * std::sin(0.3 * i);
        points.append(ZuPoint3d(r * std::cos(a), r * std::sin(a), 0.05 * i * (i % 3)));
    }
    return points;
}

double chordSum(const WyArray<ZuPoint3d>& points) {
    double sum = 0.0;
    for (int i = 1; i < points.length(); ++i)
        sum += points[i].distanceTo(points[i - 1]);
    return sum;
}

// The length of the polyline between the parameters a <= b: each segment's chord times the part
// of its knot span that lies between them (a segment is traversed at constant speed).
double chordsBetween(const WyArray<ZuPoint3d>& points, const ZuKnotVector& knots, double a,
                     double b) {
    double sum = 0.0;
    for (int i = 1; i < points.length(); ++i) {
        const double lo = std::fmax(a, knots[i - 1]), hi = std::fmin(b, knots[i]);
        if (hi > lo)
            sum += points[i].distanceTo(points[i - 1]) * (hi - lo) / (knots[i] - knots[i - 1]);
    }
    return sum;
}

enum class Knots { kChord, kUniform, kRandom };

// Knots for the vertices: their accumulated chord lengths, 0, 1, 2, ..., or increasing steps
// drawn from a seeded generator between 0.1 and 2.
ZuKnotVector knotsFor(const WyArray<ZuPoint3d>& points, Knots kind) {
    std::vector<double> k(points.length(), 0.0);
    std::uint64_t state = 977;
    for (int i = 1; i < points.length(); ++i) {
        double step = 1.0;
        if (kind == Knots::kChord) {
            step = points[i].distanceTo(points[i - 1]);
        } else if (kind == Knots::kRandom) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            step = 0.1 + 1.9 * static_cast<double>(state >> 11) / 9007199254740992.0;
        }
        k[i] = k[i - 1] + step;
    }
    return ZuKnotVector(static_cast<int>(k.size()), k.data(), 1e-9);
}

} // namespace

TEST(CurveLengthAcrossBreaks, PolylinesMeasureTheSumOfTheirChords) {
    const struct {
        const char* name;
        Knots knots;
    } kinds[] = {
        {"chord", Knots::kChord}, {"uniform", Knots::kUniform}, {"random", Knots::kRandom}};
    for (int n : {30, 100, 1000}) {
        const WyArray<ZuPoint3d> points = staircase(n);
        const double want = chordSum(points);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " knots, " + std::to_string(n) + " vertices");
            const ZuKnotVector knots = knotsFor(points, kind.knots);
            const ZuImpPolyline3d polyline(knots, points);
            const double first = knots[0], last = knots[n - 1];
            EXPECT_NEAR(polyline.length(first, last, 1e-10), want, 1e-10 * want);
            EXPECT_NEAR(polyline.length(last, first, 1e-10), -want, 1e-10 * want);
            // Between parameters that fall inside segments.
            const double from = first + 0.137 * (last - first), to = last - 0.291 * (last - first);
            const double part = chordsBetween(points, knots, from, to);
            EXPECT_NEAR(polyline.length(from, to, 1e-10), part, 1e-10 * part);
        }
    }
}

TEST(CurveLengthAcrossBreaks, APolylineSampledFromACurveKeepsItsParameters) {
    // A polyline made from a curve (through set()) has the curve's own parameters as knots: the
    // speed jumps at every vertex. The length is still the sum of the chords.
    const struct {
        const char* name;
        zutest::TestShape shape;
        double from, to, tol;
    } cases[] = {
        {"wobbly circle", zutest::makeWobblyCircle(2.0), 0.0, 6.0, 1e-3},
        {"sinusoid", zutest::makeSinusoid(2.0, 3.0), 0.0, 4.0, 1e-2},
        {"helix", zutest::makeHelix(3.0, 0.2), -2.0, 5.0, 1e-2},
        {"coarse wobbly circle", zutest::makeWobblyCircle(5.0), 0.0, 6.0, 5e-2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, ZuImpInterval(c.from, c.to));
        const ZuImpPolyline3d polyline(curve, ZuImpInterval(c.from, c.to), c.tol);
        WyArray<ZuPoint3d> points;
        polyline.getFitPoints(points);
        ASSERT_GT(points.length(), 20);
        const double want = chordSum(points);

        const ZuKnotVector& knots = polyline.knots();
        EXPECT_NEAR(polyline.length(knots[0], knots[knots.length() - 1], 1e-10), want,
                    1e-10 * want);
        // The sampler halves spans, so its knots fall on the halvings of the quadrature; a range
        // that does not puts the jumps inside the quadrature's pieces.
        const double from = c.from + 0.0123 * (c.to - c.from), to = c.to - 0.0371 * (c.to - c.from);
        const double part = chordsBetween(points, knots, from, to);
        EXPECT_NEAR(polyline.length(from, to, 1e-10), part, 1e-10 * part);
    }
}

TEST(CurveLengthAcrossBreaks, PolylineBreaksAreItsCornersAndSpeedJumps) {
    // Chord knots: the collinear vertex (1, 0, 0) is smooth, the corner (2, 0, 0) a break.
    WyArray<ZuPoint3d> points;
    points.append(ZuPoint3d(0, 0, 0));
    points.append(ZuPoint3d(1, 0, 0));
    points.append(ZuPoint3d(2, 0, 0));
    points.append(ZuPoint3d(2, 3, 0));
    const ZuImpPolyline3d chord(points, 0);
    WyArray<double> breaks;
    ASSERT_EQ(chord.getParamsOfC1Discontinuity(breaks, ZuTol()), 1);
    ASSERT_EQ(breaks.length(), 1);
    EXPECT_EQ(breaks[0], 2.0);
    // Uniform knots on the same vertices: the speed changes from 1 to 1 to 3, so only the
    // collinear vertex between the two unit segments is smooth.
    const double uniform[] = {0, 1, 2, 3};
    const ZuImpPolyline3d even(ZuKnotVector(4, uniform, 1e-9), points);
    ASSERT_EQ(even.getParamsOfC1Discontinuity(breaks, ZuTol()), 1);
    ASSERT_EQ(breaks.length(), 1);
    EXPECT_EQ(breaks[0], 2.0);
    const double uneven[] = {0, 1, 3, 4};
    const ZuImpPolyline3d stretched(ZuKnotVector(4, uneven, 1e-9), points);
    ASSERT_EQ(stretched.getParamsOfC1Discontinuity(breaks, ZuTol()), 1);
    ASSERT_EQ(breaks.length(), 2);
    EXPECT_EQ(breaks[0], 1.0);
    EXPECT_EQ(breaks[1], 3.0);
    // Vertices at the bounded ends of the interval are no breaks.
    ZuImpPolyline3d trimmed(ZuKnotVector(4, uneven, 1e-9), points);
    trimmed.setInterval(ZuImpInterval(1.0, 4.0), 1);
    ASSERT_EQ(trimmed.getParamsOfC1Discontinuity(breaks, ZuTol()), 1);
    ASSERT_EQ(breaks.length(), 1);
    EXPECT_EQ(breaks[0], 3.0);
}

TEST(CurveLengthAcrossBreaks, TheKinkedCurveAgainstItsClosedForm) {
    // (t, 0, 0) before 0 and (t, t, 0) after: speed 1, then sqrt 2.
    struct Case {
        double from, to, want;
    };
    const Case cases[] = {
        {-0.7, 1.3, 0.7 + 1.3 * kRootTwo},
        {-2.0, 0.5, 2.0 + 0.5 * kRootTwo},
        {1.3, -0.7, -(0.7 + 1.3 * kRootTwo)},
        {0.2, 1.1, 0.9 * kRootTwo}, // no break inside
        {-1.0, 0.0, 1.0},           // the break at the end
    };
    TestCurve kinked(zutest::makeKinked(), ZuImpInterval(-3.0, 3.0));
    kinked.setBreaks({0.0});
    for (const Case& c : cases)
        EXPECT_NEAR(kinked.length(c.from, c.to, 1e-12), c.want, 1e-12 * std::fabs(c.want))
            << c.from << " to " << c.to;
}

namespace {

// Where a walk along the chords of the polyline reaches: the arc length at parameter t, and the
// parameter and point at arc length a (a segment is traversed at constant speed).
struct ChordWalk {
    const WyArray<ZuPoint3d>& points;
    const ZuKnotVector& knots;

    double arcAt(double t) const {
        double sum = 0.0;
        for (int i = 1; i < points.length(); ++i) {
            const double chord = points[i].distanceTo(points[i - 1]);
            if (t >= knots[i]) {
                sum += chord;
                continue;
            }
            return sum + chord * (t - knots[i - 1]) / (knots[i] - knots[i - 1]);
        }
        return sum;
    }
    void at(double a, double& t, ZuPoint3d& p) const {
        double sum = 0.0;
        for (int i = 1; i < points.length(); ++i) {
            const double chord = points[i].distanceTo(points[i - 1]);
            if (a <= sum + chord || i + 1 == points.length()) {
                const double f = (a - sum) / chord;
                t = knots[i - 1] + f * (knots[i] - knots[i - 1]);
                p = points[i - 1] + (points[i] - points[i - 1]) * f;
                return;
            }
            sum += chord;
        }
    }
};

} // namespace

TEST(CurveParamAtLengthAcrossBreaks, PolylinesLandOnThePointAtThatArcLength) {
    const struct {
        const char* name;
        Knots knots;
    } kinds[] = {
        {"chord", Knots::kChord}, {"uniform", Knots::kUniform}, {"random", Knots::kRandom}};
    for (int n : {30, 100, 1000}) {
        const WyArray<ZuPoint3d> points = staircase(n);
        const double total = chordSum(points);
        // The accumulated length is known to some ulps of the total.
        const double tol = 1e-13 * total;
        for (const auto& kind : kinds) {
            const ZuKnotVector knots = knotsFor(points, kind.knots);
            const ZuImpPolyline3d polyline(knots, points);
            const ChordWalk walk{points, knots};
            const double first = knots[0], last = knots[n - 1];
            // Datums at both ends, inside a segment and at a vertex; lengths that end inside
            // segments, at a vertex and at the far end.
            const double datums[] = {first, first + 0.377 * (last - first), knots[n / 2], last};
            for (double datum : datums) {
                const double here = walk.arcAt(datum);
                const double lengths[] = {0.07 * total,
                                          0.31 * total,
                                          0.93 * total,
                                          walk.arcAt(knots[n / 3]) - here,
                                          walk.arcAt(knots[2 * n / 3]) - here,
                                          total - here,
                                          here};
                for (double signedLength : lengths) {
                    for (int forward : {1, 0}) {
                        const double s = forward ? signedLength : -signedLength;
                        if (!(s > 0.0) || (forward ? here + s : here - s) > total + 1e-12 ||
                            (!forward && here - s < -1e-12))
                            continue;
                        SCOPED_TRACE(std::string(kind.name) + " knots, " + std::to_string(n) +
                                     " vertices, from " + std::to_string(datum) +
                                     (forward ? " forward " : " backward ") + std::to_string(s));
                        double want;
                        ZuPoint3d point;
                        walk.at(forward ? here + s : here - s, want, point);
                        const double t = polyline.paramAtLength(datum, s, forward, tol);
                        EXPECT_NEAR(polyline.evalPoint(t).distanceTo(point), 0.0, 10 * tol);
                        // The inverse of the length.
                        const double back = forward ? polyline.length(datum, t, tol)
                                                    : polyline.length(t, datum, tol);
                        EXPECT_NEAR(back, s, 10 * tol);
                    }
                }
            }
            // Beyond either end the search fails and answers the datum.
            const double mid = knots[n / 2], fromMid = walk.arcAt(mid);
            EXPECT_EQ(polyline.paramAtLength(mid, total - fromMid + 1e-3, 1, tol), mid);
            EXPECT_EQ(polyline.paramAtLength(mid, fromMid + 1e-3, 0, tol), mid);
            EXPECT_EQ(polyline.paramAtLength(mid, 0.0, 1, tol), mid);
        }
    }
}

TEST(CurveParamAtLengthAcrossBreaks, TheKinkedCurveAgainstItsClosedForm) {
    // (t, 0, 0) before 0 and (t, t, 0) after: the arc length from 0 is F(t) = t before and
    // sqrt 2 t after, so the answer is F^-1(F(datum) +- length).
    const auto F = [](double t) { return t < 0.0 ? t : kRootTwo * t; };
    const auto inverse = [](double a) { return a < 0.0 ? a : a / kRootTwo; };
    TestCurve kinked(zutest::makeKinked(), ZuImpInterval(-3.0, 3.0));
    kinked.setBreaks({0.0});
    const double tol = 1e-12;
    for (double datum : {-2.0, -0.5, 0.0, 0.7, 2.0}) {
        for (double s : {0.3, 1.1, 2.5, 3.4}) {
            for (int forward : {1, 0}) {
                const double a = F(datum) + (forward ? s : -s);
                const bool reachable = a >= F(-3.0) && a <= F(3.0);
                const double t = kinked.paramAtLength(datum, s, forward, tol);
                if (!reachable) {
                    EXPECT_EQ(t, datum) << datum << (forward ? " + " : " - ") << s;
                    continue;
                }
                EXPECT_NEAR(t, inverse(a), 10 * tol) << datum << (forward ? " + " : " - ") << s;
            }
        }
    }
}

namespace {

// The unit circle at an angle that grows at speed 1 on [0, pi) and 2 on [pi, 1.5 pi), repeated
// with period 1.5 pi: the speed jumps at pi and at the seam. Over one period the arc length from
// 0 is F(t) = t, then pi + 2 (t - pi), 2 pi in all.
const double kPi = 3.141592653589793;
const double kJumpPeriod = 1.5 * kPi;

double jumpAngle(double t, double& rate) {
    const double turns = std::floor(t / kJumpPeriod);
    const double u = t - turns * kJumpPeriod;
    rate = u < kPi ? 1.0 : 2.0;
    return 2 * kPi * turns + (u < kPi ? u : kPi + 2 * (u - kPi));
}

zutest::TestShape makeJumpingCircle() {
    zutest::TestShape s;
    s.name = "jumping circle";
    s.point = [](double t) {
        double rate;
        const double a = jumpAngle(t, rate);
        return ZuPoint3d(std::cos(a), std::sin(a), 0.0);
    };
    s.deriv = [](double t, int k) {
        double rate;
        const double a = jumpAngle(t, rate);
        if (k == 1)
            return ZuVector3d(-rate * std::sin(a), rate * std::cos(a), 0.0);
        if (k == 2)
            return ZuVector3d(-rate * rate * std::cos(a), -rate * rate * std::sin(a), 0.0);
        return ZuVector3d(rate * rate * rate * std::sin(a), -rate * rate * rate * std::cos(a), 0.0);
    };
    return s;
}

// The inverse of the arc length F from 0, extended by whole periods.
double jumpParam(double a) {
    const double turns = std::floor(a / (2 * kPi));
    const double r = a - turns * 2 * kPi;
    return turns * kJumpPeriod + (r < kPi ? r : kPi + (r - kPi) / 2);
}

double jumpArc(double t) {
    double rate;
    return jumpAngle(t, rate);
}

} // namespace

TEST(CurveParamAtLengthAcrossBreaks, APeriodicCurveWithSpeedJumps) {
    TestCurve circle(makeJumpingCircle(), ZuImpInterval(0.0, kJumpPeriod));
    circle.setPeriod(kJumpPeriod);
    circle.setBreaks({0.0, kPi});
    const double tol = 1e-12;
    EXPECT_NEAR(circle.length(0.0, kJumpPeriod, tol), 2 * kPi, 1e-12);
    const struct {
        double datum, length;
        int forward;
    } cases[] = {
        {0.5, 4.0, 1},           // across the jump at pi
        {4.0, 2.0, 1},           // across the seam
        {1.0, 2.5, 0},           // back across the seam
        {3.5, 1.0, 0},           // back across pi
        {0.5, 2.5 * 2 * kPi, 1}, // two and a half turns: half a turn on
        {2.0, 2 * kPi, 1},       // exactly one turn
    };
    for (const auto& c : cases) {
        const double a = jumpArc(c.datum) + (c.forward ? 1 : -1) * std::fmod(c.length, 2 * kPi);
        const double want = c.length == 2 * kPi ? c.datum + kJumpPeriod : jumpParam(a);
        EXPECT_NEAR(circle.paramAtLength(c.datum, c.length, c.forward, tol), want, 1e-10)
            << c.datum << (c.forward ? " + " : " - ") << c.length;
    }
}
