// Feet of normals from a point to a curve against brute force: every foot that dense sampling
// and bisection find is the answer for a start next to it, and for any start the answer is the
// nearest foot (round the period on a closed curve).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;

// g(t) = K'(t) . (K(t) - p) from the closed form.
double residual(const TestCurve& c, const ZuPoint3d& p, double t) {
    return c.exactDeriv(t, 1).dotProduct(c.exactPoint(t) - p);
}

// Every foot of a normal from p by dense sampling of g between the breaks, each sign change
// bisected to the last bit.
std::vector<double> bruteFeet(const TestCurve& c, const ZuPoint3d& p, double lo, double hi,
                              const std::vector<double>& breaks) {
    std::vector<double> cuts = {lo};
    for (double b : breaks)
        cuts.push_back(b);
    cuts.push_back(hi);
    std::vector<double> feet;
    const int n = 4000;
    for (size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
        // Just inside the piece, so that a break's two sides are never mixed.
        const double a = cuts[piece] + (piece > 0 ? 1e-12 : 0.0);
        const double b = cuts[piece + 1] - (piece + 2 < cuts.size() ? 1e-12 : 0.0);
        double t0 = a, g0 = residual(c, p, a);
        for (int i = 1; i <= n; ++i) {
            const double t1 = i == n ? b : a + (b - a) * i / n;
            const double g1 = residual(c, p, t1);
            if (g0 == 0.0) {
                feet.push_back(t0);
            } else if ((g0 < 0) != (g1 < 0) && g1 != 0.0) {
                double l = t0, r = t1, gl = g0;
                for (int k = 0; k < 200 && r - l > 0; ++k) {
                    const double m = 0.5 * (l + r);
                    if (m <= l || m >= r)
                        break;
                    const double gm = residual(c, p, m);
                    if ((gm < 0) == (gl < 0)) {
                        l = m;
                        gl = gm;
                    } else {
                        r = m;
                    }
                }
                feet.push_back(0.5 * (l + r));
            }
            t0 = t1;
            g0 = g1;
        }
    }
    return feet;
}

// The distance of h from t0 as the search measures it.
double distance(double h, double t0, double lo, double hi, bool closed) {
    double w = std::fabs(h - t0);
    if (closed)
        w = std::min(w, h < t0 ? h - lo + hi - t0 : hi - h + t0 - lo);
    return w;
}

struct Case {
    TestShape shape;
    double lo, hi;
    bool closed;
    std::vector<double> breaks;
};

std::vector<Case> cases() {
    return {
        {makeWobblyCircle(2.0, ZuPoint3d(1, 0, 0)), 0.0, 2 * kPi, true, {}},
        {makeEllipse(3.0, 1.0), 0.0, 2 * kPi, true, {}},
        {makeStar(1.0, 0.3, 5), 0.0, 2 * kPi, true, {}},
        {makeSinusoid(1.0, 2.0), -3.0, 4.0, false, {}},
        {makeHelix(1.0, 0.3), -2.0, 9.0, false, {}},
        {makeKinked(), -2.0, 2.0, false, {0.0}},
        {makePolygon(
             {ZuPoint3d(0, 0, 0), ZuPoint3d(3, 0, 0), ZuPoint3d(3, 2, 0), ZuPoint3d(1, 1, 0)}),
         0.0,
         4.0,
         true,
         {1.0, 2.0, 3.0}},
    };
}

} // namespace

TEST(NormalPoint, EveryFootIsFoundAndTheNearestWins) {
    std::mt19937 gen(11);
    for (const Case& cc : cases()) {
        SCOPED_TRACE(cc.shape.name);
        TestCurve c(cc.shape, ZuImpInterval(cc.lo, cc.hi));
        c.setBreaks(cc.breaks);
        if (cc.closed)
            c.setPeriod(cc.hi - cc.lo);
        std::uniform_real_distribution<double> u(-3.0, 3.0), t(cc.lo, cc.hi);
        int feetChecked = 0;
        for (int k = 0; k < 12; ++k) {
            const ZuPoint3d p(u(gen), u(gen), cc.shape.name == "helix" ? u(gen) : 0.0);
            const std::vector<double> feet = bruteFeet(c, p, cc.lo, cc.hi, cc.breaks);
            // Feet too close together for any span search to tell apart are not a fair test.
            bool crowded = false;
            for (size_t i = 1; i < feet.size(); ++i)
                crowded = crowded || feet[i] - feet[i - 1] < 0.05;
            if (feet.empty() || crowded)
                continue;
            // Starts at every foot and at random parameters.
            std::vector<double> starts = feet;
            for (int j = 0; j < 6; ++j)
                starts.push_back(t(gen));
            for (double t0 : starts) {
                std::vector<double> w;
                for (double h : feet)
                    w.push_back(distance(h, t0, cc.lo, cc.hi, cc.closed));
                std::vector<double> sorted = w;
                std::sort(sorted.begin(), sorted.end());
                // Two feet at nearly the same distance from the start: either may be taken.
                if (sorted.size() > 1 && sorted[1] - sorted[0] < 0.05)
                    continue;
                const double want = feet[std::min_element(w.begin(), w.end()) - w.begin()];
                ZuImpPointOnCurve3d onThis(c, t0);
                ASSERT_EQ(c.getNormalPoint(p, onThis, ZuContext::gTol), 1)
                    << p.x << " " << p.y << " " << p.z << " from " << t0;
                EXPECT_NEAR(onThis.parameter(), want, 1e-8)
                    << p.x << " " << p.y << " " << p.z << " from " << t0;
                const double t1 = onThis.parameter();
                const ZuVector3d d = c.exactPoint(t1) - p;
                const ZuVector3d tangent = c.exactDeriv(t1, 1);
                EXPECT_LE(std::fabs(d.dotProduct(tangent)), 1e-10 * d.length() * tangent.length());
                ++feetChecked;
            }
        }
        EXPECT_GT(feetChecked, 10);
    }
}

TEST(NormalPoint, AClosedCurveMeasuresRoundItsPeriod) {
    // From a start just below the upper bound, the foot just above the lower bound is the
    // nearer one round the circle; on the same curve left open it is the far one.
    const ZuPoint3d p(2 * std::cos(0.1), 2 * std::sin(0.1), 0);
    struct Row {
        bool closed;
        double want;
    };
    for (const Row& row : {Row{true, 0.1}, Row{false, 0.1 + kPi}}) {
        // Open: the end points differ because the arc stops short of the full turn.
        const double hi = row.closed ? 2 * kPi : 2 * kPi - 0.01;
        TestCurve c(makeCircle(1.0), ZuImpInterval(0.0, hi));
        ZuImpPointOnCurve3d onThis(c, hi - 0.05);
        ASSERT_EQ(c.getNormalPoint(p, onThis, ZuContext::gTol), 1);
        EXPECT_NEAR(onThis.parameter(), row.want, 1e-9);
    }
}

TEST(NormalPoint, NoFootAtACornerAndNoneWhereThereIsNone) {
    // Seen from (0.3, -1) the kinked curve turns from approaching to receding at its corner:
    // no foot, however the spans fall, and the start is left as it was.
    TestCurve kinked(makeKinked(), ZuImpInterval(-2.0, 2.0));
    kinked.setBreaks({0.0});
    ZuImpPointOnCurve3d onThis(kinked, 1.5);
    EXPECT_EQ(kinked.getNormalPoint(ZuPoint3d(0.3, -1, 0), onThis, ZuContext::gTol), 0);
    EXPECT_EQ(onThis.parameter(), 1.5);

    // A start that is itself a foot answers 1 even when the scan found nothing else.
    TestCurve line(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0.0, 1.0));
    ZuImpPointOnCurve3d onLine(line, 0.25);
    EXPECT_EQ(line.getNormalPoint(ZuPoint3d(0.25, 3, 0), onLine, ZuContext::gTol), 1);
    EXPECT_NEAR(onLine.parameter(), 0.25, 1e-12);
    // Beyond the segment's end there is no foot.
    EXPECT_EQ(line.getNormalPoint(ZuPoint3d(2.0, 3, 0), onLine, ZuContext::gTol), 0);
}

TEST(NormalPoint, BreaksCloserThanTheirInsetsHideNothingBeyond) {
    // The search tests each side of a break 1e-10 away from it, so two breaks within 2e-10 of
    // each other leave nothing between them to test; the spans after them are still scanned.
    TestCurve line(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0.0, 3.0));
    line.setBreaks({1.0, 1.0 + 1e-10});
    ZuImpPointOnCurve3d onThis(line, 0.0);
    ASSERT_EQ(line.getNormalPoint(ZuPoint3d(2.5, 1, 0), onThis, ZuContext::gTol), 1);
    EXPECT_NEAR(onThis.parameter(), 2.5, 1e-12);
}

TEST(NormalPoint, AZeroTangentFallsBackInsideTheInterval) {
    // A curve that stands still everywhere has no normal: the answer is 0, and the point is
    // left on the curve, 0.77 of the way along [10, 20].
    TestShape still;
    still.name = "still";
    still.point = [](double) { return ZuPoint3d(1, 2, 3); };
    still.deriv = [](double, int) { return ZuVector3d(); };
    TestCurve c(still, ZuImpInterval(10.0, 20.0));
    ZuImpPointOnCurve3d onThis(c, 12.0);
    EXPECT_EQ(c.getNormalPoint(ZuPoint3d(0, 0, 0), onThis, ZuContext::gTol), 0);
    EXPECT_NEAR(onThis.parameter(), 17.7, 1e-12);
    EXPECT_GE(onThis.parameter(), 10.0);
    EXPECT_LE(onThis.parameter(), 20.0);
}

TEST(NormalPoint, AnUnboundPointIsBoundToTheCurve) {
    TestCurve c(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    c.setPeriod(2 * kPi);
    TestCurve other(makeCircle(5.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpPointOnCurve3d onThis(other, 1.0);
    ASSERT_EQ(c.getNormalPoint(ZuPoint3d(0, 3, 0), onThis, ZuContext::gTol), 1);
    EXPECT_EQ(onThis.curve(), &c);
    EXPECT_NEAR(onThis.parameter(), kPi / 2, 1e-9);
}
