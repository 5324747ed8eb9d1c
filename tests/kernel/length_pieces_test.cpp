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
