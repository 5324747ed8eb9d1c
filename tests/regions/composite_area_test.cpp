// The area a composite curve sweeps about the midpoint of its chord, against closed forms, with
// the sign of the plane the composite reports.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "support/RegionFixtures.h"

using namespace zutest;

namespace {

// Checks a composite curve's area and point containment against values worked out independently:
// the shoelace sum, disc formulas and winding numbers. Small helpers build closed polygons, read
// the normal that isPlanar reports and ask for the area over the curve's full interval. The sign
// of an area follows that normal, so a closed form counted counter-clockwise is multiplied by the
// normal's dot product with the up direction before it is compared. The tests delete the heap
// composites themselves once their checks are done.
const double kPi = kRegionPi;

// The closed polygon through the vertices as a composite of segments.
ZuImpCompositeCurve3d* polygon(const std::vector<ZuPoint3d>& v) {
    WyArray<void*> list;
    // The modulo closes the chain: with five vertices, i = 4 joins v[4] back to v[0].
    for (size_t i = 0; i < v.size(); ++i)
        list.append(newSegment(v[i], v[(i + 1) % v.size()]));
    ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(list, 1);
    handOver(list);
    return c;
}

// The shoelace area in the XY plane, positive counter-clockwise.
double shoelace(const std::vector<ZuPoint3d>& v) {
    double a = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const ZuPoint3d& p = v[i];
        const ZuPoint3d& q = v[(i + 1) % v.size()];
        // For the unit square the four terms are 0, 1, 1 and 0, so the halved sum is 1. The
        // pentagon gives 0 + 12 - 2 + 6 + 0 = 16, hence 8: its 4 by 3 box less the notch of area
        // 4.
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

ZuVector3d planeNormal(const ZuImpCompositeCurve3d& c) {
    ZuImpPlanarEnt plane;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. On
    // failure the test is marked failed and the normal of whatever plane holds is still returned.
    EXPECT_EQ(c.isPlanar(plane, ZuContext::gTol), 1);
    return plane.normal();
}

double wholeArea(const ZuImpCompositeCurve3d& c, int& ok) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    // Matches no expected area, so a call that returns without writing its result shows up in the
    // comparison.
    double a = -99;
    ok = c.area(iv.lowerBound(), iv.upperBound(), a, ZuContext::gTol);
    return a;
}

} // namespace

TEST(CompositeArea, ClosedChainsAgainstClosedForms) {
    struct Row {
        const char* name;
        ZuImpCompositeCurve3d* curve;
        double area; // counter-clockwise about +z
    };
    const std::vector<ZuPoint3d> pentagon = {ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0),
                                             ZuPoint3d(4, 3, 0), ZuPoint3d(2, 1, 0),
                                             ZuPoint3d(0, 3, 0)};
    const std::vector<ZuPoint3d> square = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0),
                                           ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 0)};
    Row rows[] = {
        {"square with a semicircle", squareWithSemicircle(), 4 + kPi / 2},
        {"pentagon", polygon(pentagon), shoelace(pentagon)},
        {"unit square", polygon(square), 1.0},
        {"half disc",
         ownedComposite({newArc(ZuPoint3d(0, 0, 0), 1.0, 0.0, kPi),
                         newSegment(ZuPoint3d(-1, 0, 0), ZuPoint3d(1, 0, 0))}),
         kPi / 2},
        {"circle of two halves",
         ownedComposite({newArc(ZuPoint3d(1, 1, 0), 2.0, 0.0, kPi),
                         newArc(ZuPoint3d(1, 1, 0), 2.0, kPi, 2 * kPi)}),
         4 * kPi},
    };
    // The right-hand factor acts first: a turn of 0.3 within the XY plane, then a quarter turn
    // about Y that stands the plane upright. The image of +z is then horizontal.
    const ZuMatrix3d tilt = ZuMatrix3d::rotation(kPi / 2, ZuVector3d::kYAxis, ZuPoint3d(0, 0, 0)) *
                            ZuMatrix3d::rotation(0.3, ZuVector3d::kZAxis, ZuPoint3d(1, 2, 0));
    for (Row& row : rows) {
        // The untilted pass must come first, since transformBy changes the curve in place and
        // nothing turns it back.
        for (bool tilted : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (tilted ? " in a vertical plane" : ""));
            if (tilted)
                row.curve->transformBy(tilt);
            const ZuVector3d up = tilted ? tilt * ZuVector3d::kZAxis : ZuVector3d::kZAxis;
            int ok = 0;
            const double a = wholeArea(*row.curve, ok);
            ASSERT_EQ(ok, 1);
            // The dot product is +1 or -1, as the normal is either along up or against it. The
            // tolerance is relative to the area.
            EXPECT_NEAR(a, row.area * planeNormal(*row.curve).dotProduct(up), 1e-9 * row.area);
            EXPECT_NEAR(std::fabs(a), row.area, 1e-9 * row.area);
        }
        delete row.curve;
    }
}

TEST(CompositeArea, TheUnitSquareTurningLeftIsNegativeAgainstItsPlane) {
    // The plane of the first two sides has the normal (0, 1, 0) x (1, 0, 0) = -z.
    ZuImpCompositeCurve3d* c =
        polygon({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 0)});
    int ok = 0;
    EXPECT_NEAR(wholeArea(*c, ok), -1.0, 1e-12);
    EXPECT_EQ(ok, 1);
    delete c;
}

TEST(CompositeArea, APartOfTheChainAgainstItsChord) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    // The sign comes from the whole chain's plane and is applied to both partial ranges below.
    const double sign = planeNormal(*c).dotProduct(ZuVector3d::kZAxis);
    // From (0.5, 0) round the corner (2, 0) to (2, 1.5): the triangle under the chord.
    double a = 0;
    // The first side has length 2, so parameter 3.5 lies 1.5 up the second. The triangle has legs
    // 1.5 and 1.5, giving 1.125.
    ASSERT_EQ(c->area(0.5, 3.5, a, ZuContext::gTol), 1);
    EXPECT_NEAR(a, sign * 1.125, 1e-12);
    // Over the semicircle alone: the half disc of radius 1.
    ASSERT_EQ(c->area(4.0, 4.0 + kPi, a, ZuContext::gTol), 1);
    EXPECT_NEAR(a, sign * kPi / 2, 1e-9);
    delete c;
}

TEST(CompositeArea, RefusedRangesAndChainsLeaveTheResult) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    ZuImpCompositeCurve3d* skew =
        ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
                        newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)),
                        newSegment(ZuPoint3d(1, 1, 0), ZuPoint3d(1, 1, 1))});
    const WyArray<void*> none;
    ZuImpCompositeCurve3d empty(none, 1);
    struct Row {
        const ZuImpCompositeCurve3d* curve;
        double from, to;
    };
    // In turn: a start below 0, an end beyond the length 6 + pi, a start that is not a number, a
    // chain that leaves its plane, and no members. The skew chain gets its full length of 3, so
    // only its shape can be the cause of refusal.
    const Row rows[] = {{c, -0.5, 2.0},
                        {c, 1.0, 100.0},
                        {c, std::nan(""), 1.0},
                        {skew, 0.0, 3.0},
                        {&empty, 0.0, 0.0}};
    for (const Row& row : rows) {
        double a = -7;
        EXPECT_EQ(row.curve->area(row.from, row.to, a, ZuContext::gTol), 0);
        // For the empty composite only the return value is checked, not what becomes of the
        // result.
        if (row.curve != &empty) {
            EXPECT_EQ(a, -7.0);
        }
    }
    delete skew;
    delete c;
}

TEST(CompositeContainment, PointsAgainstThePolygonsWindingAndAManyMemberCircle) {
    // The winding number of a polygon round p, from its edges' turning, exact for points off it.
    const auto winding = [](const std::vector<ZuPoint3d>& v, const ZuPoint3d& p) {
        double total = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const ZuVector3d a = v[i] - p, b = v[(i + 1) % v.size()] - p;
            // atan2 of cross and dot product is the signed angle an edge spans as seen from p.
            // Round a closed polygon these add up to a multiple of 2 pi, and lround removes the
            // rounding error.
            total += std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
        }
        return static_cast<int>(std::lround(total / (2 * kPi)));
    };
    const std::vector<ZuPoint3d> pentagon = {ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0),
                                             ZuPoint3d(4, 3, 0), ZuPoint3d(2, 1, 0),
                                             ZuPoint3d(0, 3, 0)};
    ZuImpCompositeCurve3d* c = polygon(pentagon);
    EXPECT_NE(c->isCounterClock(), 0);
    // The offsets keep the grid off the polygon. On the slanted edges x - y = 1 or x + y = 3,
    // while grid points have x - y ending in .45 or .95 and x + y in .15 or .65.
    for (double x = -0.7; x < 5; x += 0.5) {
        for (double y = -0.65; y < 4; y += 0.5) {
            const ZuPoint3d p(x, y, 0);
            int ccw = -5;
            const Zu::PointContainment r = c->contains(p, ccw, ZuContext::gTol);
            EXPECT_EQ(r, winding(pentagon, p) ? Zu::kPointInside : Zu::kPointOutside)
                << x << " " << y;
            // The direction is checked only for inside points.
            if (r == Zu::kPointInside) {
                EXPECT_EQ(ccw, 1);
            }
        }
    }
    int ccw = 0;
    // A point within a slanted edge, then the inward vertex where both slanted edges meet.
    EXPECT_EQ(c->contains(ZuPoint3d(3, 2, 0), ccw, ZuContext::gTol), Zu::kPointOnCurve);
    EXPECT_EQ(c->contains(ZuPoint3d(2, 1, 0), ccw, ZuContext::gTol), Zu::kPointOnCurve);
    // Reversal turns the winding number at (1, 1) from 1 to -1: the point stays inside, but the
    // reported direction flips to 0.
    c->reverseParam();
    EXPECT_EQ(c->isCounterClock(), 0);
    EXPECT_EQ(c->contains(ZuPoint3d(1, 1, 0), ccw, ZuContext::gTol), Zu::kPointInside);
    EXPECT_EQ(ccw, 0);
    delete c;

    // A thousand members round the unit circle, chords and arcs in turn.
    WyArray<void*> list;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        // Each b is computed by the same expression as the next a, so neighbouring members get
        // identical angles at their joint.
        const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
        if (i % 2 == 0)
            list.append(newSegment(ZuPoint3d(std::cos(a), std::sin(a), 0),
                                   ZuPoint3d(std::cos(b), std::sin(b), 0)));
        else
            list.append(newArc(ZuPoint3d(), 1.0, a, b));
    }
    ZuImpCompositeCurve3d* circle = new ZuImpCompositeCurve3d(list, 1);
    handOver(list);
    for (double angle : {0.0, 0.4, 2.5, 5.0}) {
        // The chords dip inside the circle by 1 - cos(pi / 1000), about 5e-6, so radii 0.999 and
        // 1.001 are clear of the curve whether a chord or an arc is nearest.
        for (double r : {0.0, 0.3, 0.999, 1.001, 1.7}) {
            const ZuPoint3d p(r * std::cos(angle), r * std::sin(angle), 0);
            EXPECT_EQ(circle->contains(p, ccw, ZuContext::gTol),
                      r < 1 ? Zu::kPointInside : Zu::kPointOutside)
                << r << " " << angle;
        }
    }
    delete circle;
}
