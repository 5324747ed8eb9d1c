/*
 * Runs pairs of curves through overlap and unboundedOverlap and compares the answers with values
 * worked out by hand. The first call fills a ZuCurveIntData with shared stretches and meeting
 * points, which expectResult reads back in order and compares with a table row. The helpers
 * segment, arc and onCircle keep the geometry so simple that expected parameters can be read off
 * the x axis or the unit circle. Later tests cover pairs that share nothing, a curve with its
 * copy, carriers taken without their ends, and offset curves whose ranges decide the answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

// Has to stay finer than 1e-6, because DifferentCarriers expects two lines that far apart to count
// as different.
const ZuTol kTol;
// A marker that is compared with exact equality and never measured, so a table row must use this
// very constant, negated for an open lower end.
const double kOpen = 1e50;

// The first pair of bounds belongs to the first curve and the second pair to the second, both
// increasing even where the curves run opposite ways. The two points follow the first curve: start
// lies at lo1 and end at hi1.
struct Expected {
    double lo1, hi1, lo2, hi2; // kOpen for an open end
    ZuPoint3d start, end;
};

// The parameter on the first curve, then the one on the second, for a place where the two touch
// without sharing a stretch.
struct Meeting {
    double t, u;
};

// Boundedness is compared first, and a bound's value is read only where the row expects that end
// to be closed.
void expectEnd(const ZuImpInterval& r, double lo, double hi, const std::string& what) {
    EXPECT_EQ(r.isBoundedBelow(), lo != -kOpen) << what;
    EXPECT_EQ(r.isBoundedAbove(), hi != kOpen) << what;
    if (lo != -kOpen) {
        EXPECT_NEAR(r.lowerBound(), lo, 1e-10) << what;
    }
    if (hi != kOpen) {
        EXPECT_NEAR(r.upperBound(), hi, 1e-10) << what;
    }
}

void expectResult(const ZuCurveIntData& r, const std::vector<Expected>& overlaps,
                  const std::vector<Meeting>& meetings, int direction, const std::string& what) {
    // A failed ASSERT leaves this helper but not the calling test, so the loops below never index
    // past the result and the remaining cases still run.
    ASSERT_EQ(r.numOverlap(), static_cast<int>(overlaps.size())) << what;
    ASSERT_EQ(r.numIntPoints(), static_cast<int>(meetings.size())) << what;
    for (size_t j = 0; j < overlaps.size(); ++j) {
        ZuImpInterval r1, r2;
        ZuPoint3d s, e;
        // Neither 0 nor 1, so a direction that getOverlap leaves unwritten fails the comparison.
        int dir = -1;
        r.getOverlap(static_cast<int>(j), r1, r2, s, e, dir);
        expectEnd(r1, overlaps[j].lo1, overlaps[j].hi1, what + " range 1");
        expectEnd(r2, overlaps[j].lo2, overlaps[j].hi2, what + " range 2");
        // The points are compared for open stretches too: the coincident lines expect a default
        // point at both ends.
        EXPECT_LT(s.distanceTo(overlaps[j].start), 1e-10) << what;
        EXPECT_LT(e.distanceTo(overlaps[j].end), 1e-10) << what;
        EXPECT_EQ(dir, direction) << what;
    }
    for (size_t i = 0; i < meetings.size(); ++i) {
        double t = 0, u = 0;
        // Starting from a different configuration means kXInOverlap can only be read back if the
        // result supplied it.
        Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
        r.getIntParams(static_cast<int>(i), t, u);
        r.getIntConfigs(static_cast<int>(i), c1, c2);
        EXPECT_NEAR(t, meetings[i].t, 1e-10) << what;
        EXPECT_NEAR(u, meetings[i].u, 1e-10) << what;
        EXPECT_EQ(c1, Zu::kXInOverlap) << what;
        EXPECT_EQ(c2, Zu::kXInOverlap) << what;
    }
}

// Parameters run from 0 at x0 to 1 at x1, whichever is larger. On segment(0, 4) the point x = 1 is
// at 0.25, and on segment(3, 1) the point x = 2 is at 0.5.
ZuImpLinearEnt3d segment(double x0, double x1) {
    return ZuImpLinearEnt3d(ZuPoint3d(x0, 0, 0), ZuPoint3d(x1, 0, 0), 1, 1);
}

// The radius is 1 and the parameter is the angle, so table entries are angles and onCircle gives
// the matching points.
ZuImpEllipArc3d arc(double from, double to) {
    return ZuImpEllipArc3d(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.0, 1.0, from,
                           to);
}

ZuPoint3d onCircle(double a) {
    return ZuPoint3d(std::cos(a), std::sin(a), 0);
}

} // namespace

// Pairs on one carrier against the arrangements worked out by hand: which stretches are shared,
// with their ranges on both curves and their end points, and where the curves only meet.
TEST(CurveOverlap, SegmentsOfOneLine) {
    struct Case {
        const char* what;
        ZuImpLinearEnt3d a, b;
        int direction;
        std::vector<Expected> overlaps;
        std::vector<Meeting> meetings;
    } cases[] = {
        {"equal segments",
         segment(0, 2),
         segment(0, 2),
         1,
         {{0, 1, 0, 1, ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)}},
         {}},
        {"end to end", segment(0, 1), segment(1, 3), 1, {}, {{1, 0}}},
        {"a segment on a longer one",
         segment(1, 2),
         segment(0, 4),
         1,
         {{0, 1, 0.25, 0.5, ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}},
         {}},
        {"opposite ways",
         segment(0, 2),
         segment(3, 1),
         0,
         {{0.5, 1, 0.5, 1, ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}},
         {}},
        {"overlapping halves",
         segment(0, 2),
         segment(1, 3),
         1,
         {{0.5, 1, 0, 0.5, ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}},
         {}},
        {"coincident lines",
         ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0),
         ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(2, 0, 0), 0, 0),
         1,
         {{-kOpen, kOpen, -kOpen, kOpen, ZuPoint3d(), ZuPoint3d()}},
         {}},
    };
    for (const Case& c : cases) {
        ZuCurveIntData r;
        // The answer is 1 even where no stretch is shared: segments 0 to 1 and 1 to 3 touch at x =
        // 1, which is parameter 1 on the first and 0 on the second.
        EXPECT_EQ(c.a.overlap(c.b, r, kTol), 1) << c.what;
        expectResult(r, c.overlaps, c.meetings, c.direction, c.what);
    }
}

TEST(CurveOverlap, ArcsOfOneCircle) {
    ZuImpEllipArc3d circle = arc(0, 2 * kPi);
    struct Case {
        const char* what;
        ZuImpEllipArc3d a, b;
        std::vector<Expected> overlaps;
        std::vector<Meeting> meetings;
    } cases[] = {
        // Together the whole circle, meeting at both ends.
        {"two halves", arc(0, kPi), arc(kPi, 2 * kPi), {}, {{0, 2 * kPi}, {kPi, kPi}}},
        // Round the back: both ends of the first are covered, its middle is not.
        {"both ends covered",
         arc(0, kPi),
         arc(0.75 * kPi, 2.25 * kPi),
         {{0, 0.25 * kPi, 2 * kPi, 2.25 * kPi, onCircle(0), onCircle(0.25 * kPi)},
          {0.75 * kPi, kPi, 0.75 * kPi, kPi, onCircle(0.75 * kPi), onCircle(kPi)}},
         {}},
        {"an arc on its circle",
         arc(0.25 * kPi, 0.5 * kPi),
         circle,
         {{0.25 * kPi, 0.5 * kPi, 0.25 * kPi, 0.5 * kPi, onCircle(0.25 * kPi),
           onCircle(0.5 * kPi)}},
         {}},
    };
    // In the case with both ends covered, the second arc runs from 135 to 405 degrees. It covers 0
    // to 45 degrees of the first as its own 360 to 405, hence the range 2 * kPi to 2.25 * kPi, and
    // 135 to 180 under equal parameters.
    for (const Case& c : cases) {
        ZuCurveIntData r;
        EXPECT_EQ(c.a.overlap(c.b, r, kTol), 1) << c.what;
        expectResult(r, c.overlaps, c.meetings, 1, c.what);
    }
}

// The carriers differ: nothing is shared and the result is empty.
TEST(CurveOverlap, DifferentCarriers) {
    ZuCurveIntData r;
    // The result starts out non-empty, so the zero count after the first call shows that overlap
    // discards what it was given.
    r.addIntPoint(ZuPoint3d(), 0, 0, Zu::kXUndetermined, Zu::kXUndetermined, 0);
    const ZuImpLinearEnt3d a = segment(0, 1);
    const ZuImpLinearEnt3d shifted(ZuPoint3d(0, 1e-6, 0), ZuPoint3d(1, 1e-6, 0), 1, 1);
    EXPECT_EQ(a.overlap(shifted, r, kTol), 0);
    EXPECT_EQ(r.numIntPoints(), 0);
    ZuImpEllipArc3d small = arc(0, kPi);
    ZuImpEllipArc3d larger(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.5, 1.5, 0, kPi);
    EXPECT_EQ(small.overlap(larger, r, kTol), 0);
    EXPECT_EQ(a.overlap(small, r, kTol), 0);
    TestCurve w(makeSinusoid(0.5, 2), ZuImpInterval(0.0, 3.0));
    EXPECT_EQ(w.overlap(a, r, kTol), 0);
}

// A curve of no carrier but itself shares all of itself with its own copy.
TEST(CurveOverlap, ACurveWithItsOwnCopy) {
    TestCurve w(makeSinusoid(0.5, 2), ZuImpInterval(0.0, 3.0));
    TestCurve copy(w);
    ZuCurveIntData r;
    EXPECT_EQ(w.overlap(copy, r, kTol), 1);
    expectResult(r, {{0, 3, 0, 3, w.exactPoint(0), w.exactPoint(3)}}, {}, 1, "copy");
}

// The carriers of lines and arcs, and the sense in which the curves run along them.
TEST(CurveOverlap, UnboundedCarriers) {
    // Pointers let one table mix lines and arcs, so the curves must be declared before it and
    // outlive it. In rows with shared 0 the direction is a filler that is not checked.
    struct Case {
        const char* what;
        const ZuImpCurve3d* a;
        const ZuImpCurve3d* b;
        int shared, direction;
    };
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d back(ZuPoint3d(7, 0, 0), ZuVector3d(-3, 0, 0), 1, 1);
    const ZuImpLinearEnt3d parallel(ZuPoint3d(0, 1, 0), ZuVector3d(1, 0, 0), 0, 0);
    // These two arcs have no angle in common and still share a carrier, since the ends play no
    // part here.
    ZuImpEllipArc3d a1 = arc(0, 1), a2 = arc(2, 3);
    ZuImpEllipArc3d reversed = arc(0, 1);
    reversed.reverseParam();
    ZuImpEllipArc3d e1(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0, 1.0, 0, 1);
    // Negating both axes turns the ellipse by half a turn, which gives the same point set run in
    // the same sense. For e3 the long axis lies along y, so the equal radii describe another
    // ellipse.
    ZuImpEllipArc3d e2(ZuPoint3d(), ZuVector3d(-1, 0, 0), ZuVector3d(0, -1, 0), 2.0, 1.0, 2, 3);
    ZuImpEllipArc3d e3(ZuPoint3d(), ZuVector3d(0, 1, 0), ZuVector3d(-1, 0, 0), 2.0, 1.0, 0, 1);
    const Case cases[] = {
        {"line and reversed segment", &x, &back, 1, 0},
        {"parallel lines", &x, &parallel, 0, 1},
        {"arcs of one circle", &a1, &a2, 1, 1},
        {"an arc and its reversal", &a1, &reversed, 1, 0},
        {"ellipse with turned axes", &e1, &e2, 1, 1},
        {"ellipse turned by 90 degrees", &e1, &e3, 0, 1},
        {"a line and an arc", &x, &a1, 0, 1},
    };
    for (const Case& c : cases) {
        int dir = 1;
        EXPECT_EQ(c.a->unboundedOverlap(*c.b, dir, kTol), c.shared) << c.what;
        if (c.shared) {
            EXPECT_EQ(dir, c.direction) << c.what;
        }
    }
}

// Two offsets of one base share their carrier only where their ranges meet.
TEST(CurveOverlap, OffsetsOfOneBase) {
    TestCurve base(makeSinusoid(0.3, 1.5), ZuImpInterval(0.0, 4.0));
    // Base, normal and distance are the same for the three offsets, which leaves the intervals set
    // below as the sole difference.
    ZuImpOffsetCurve3d a(base, ZuVector3d::kZAxis, 0.2, 1);
    ZuImpOffsetCurve3d b(base, ZuVector3d::kZAxis, 0.2, 1);
    ZuImpOffsetCurve3d c(base, ZuVector3d::kZAxis, 0.2, 1);
    a.setInterval(ZuImpInterval(0.0, 1.0), 0);
    b.setInterval(ZuImpInterval(0.0, 1.0), 0);
    c.setInterval(ZuImpInterval(2.0, 3.0), 0);
    ZuCurveIntData r;
    EXPECT_EQ(a.overlap(b, r, kTol), 1);
    EXPECT_EQ(r.numOverlap(), 1);
    // Apart: the ranges do not meet, whatever the equality of the curves would say.
    EXPECT_EQ(a.overlap(c, r, kTol), 0);
    // The same result object held one overlap after the previous call, so the count must drop back
    // to zero.
    EXPECT_EQ(r.numOverlap(), 0);
}
