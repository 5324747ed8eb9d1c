/*
 * Checks the public circle and ellipse arc classes, in 2D and 3D, against geometry worked out by
 * hand: points, radii, angles, sense of travel, error codes and the kinds kept inside. The tests
 * build an arc, change it through its setters and compare its answers with closed formulas, mostly
 * within 1e-15 to 1e-14. Where the public calls don't show enough, imp() reaches the
 * ZuImpEllipArc3d behind a wrapper, which serves circles and ellipses, flat and spatial alike.
 * Error and success variables often start with a value the call must overwrite, so a result left
 * unwritten shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuCircArc2d.h"
#include "ZuCircArc3d.h"
#include "ZuContext.h"
#include "ZuEllipArc2d.h"
#include "ZuEllipArc3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinkName.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::HeardEvent;
using zutest::TestObject;

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

double dist(const ZuPoint2d& a, const ZuPoint2d& b) {
    return a.distanceTo(b);
}
double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}

// The cast is unchecked and the pointer is dereferenced at once, so pass only arcs of the four
// wrapper classes that hold an implementation; an empty wrapper must not come here. The reference
// is mutable even for a const wrapper, which lets tests set the parameter offset directly.
ZuImpEllipArc3d& imp(const ZuEntity2d& e) {
    return *static_cast<ZuImpEllipArc3d*>(ZuImpEntity3d::impEntity3d(e));
}
ZuImpEllipArc3d& imp(const ZuEntity3d& e) {
    return *static_cast<ZuImpEllipArc3d*>(ZuImpEntity3d::impEntity3d(e));
}

// Whether the 2D arc passes through p (within its range).
bool passes(const ZuCircArc2d& a, const ZuPoint2d& p) {
    // isOn returns an int, hence the comparison with 0. The range counts too: a point on the full
    // circle but beyond the arc's ends gives false, which the complement test relies on.
    return a.isOn(p, ZuTol()) != 0;
}

} // namespace

// The wrapper's type() and the implementation's entityType() are compared separately because they
// differ for flat arcs: the implementation holds the negated code for a 2D kind and the plain code
// for a 3D one. The sign is thus what tells the two apart inside the shared implementation class.
TEST(ZuArcWrappers, KindCodes) {
    const ZuCircArc2d c2;
    const ZuCircArc3d c3;
    const ZuEllipArc2d e2;
    const ZuEllipArc3d e3;
    EXPECT_EQ(c2.type(), Zu::kCircArc2d);
    EXPECT_EQ(imp(c2).entityType(), -Zu::kCircArc2d);
    EXPECT_EQ(c3.type(), Zu::kCircArc3d);
    EXPECT_EQ(imp(c3).entityType(), Zu::kCircArc3d);
    EXPECT_EQ(e2.type(), Zu::kEllipArc2d);
    EXPECT_EQ(imp(e2).entityType(), -Zu::kEllipArc2d);
    EXPECT_EQ(e3.type(), Zu::kEllipArc3d);
    EXPECT_EQ(imp(e3).entityType(), Zu::kEllipArc3d);
    EXPECT_TRUE(c2.isKindOf(Zu::kCurve2d));
    EXPECT_TRUE(c3.isKindOf(Zu::kCurve3d));
    // Every constructor of a class gives its code.
    const ZuCircArc2d a(ZuPoint2d(0, 0), ZuPoint2d(1, 1), ZuPoint2d(2, 0));
    const ZuCircArc2d b(ZuPoint2d(0, 0), ZuPoint2d(2, 0), 1.0, 0);
    const ZuCircArc3d c(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 1));
    // Conversions take the kind of the class being built, not that of the source: a circle handed
    // to an ellipse constructor yields an ellipse code.
    const ZuEllipArc3d d(c3);
    const ZuEllipArc2d e(c2);
    EXPECT_EQ(imp(a).entityType(), -Zu::kCircArc2d);
    EXPECT_EQ(imp(b).entityType(), -Zu::kCircArc2d);
    EXPECT_EQ(imp(c).entityType(), Zu::kCircArc3d);
    EXPECT_EQ(imp(d).entityType(), Zu::kEllipArc3d);
    EXPECT_EQ(imp(e).entityType(), -Zu::kEllipArc2d);
    // A copy keeps the kind.
    const ZuCircArc2d copy(a);
    EXPECT_EQ(copy.type(), Zu::kCircArc2d);
    EXPECT_LT(dist(copy.center(), a.center()), 1e-15);
}

TEST(ZuArcWrappers, ThreePointsWithTheirReport) {
    struct Row {
        ZuPoint2d p1, p2, p3;
        Zu::ErrorCondition err;
    };
    // The order of the checks matters when several apply: with all three points equal, the pair 1
    // and 2 is reported. In the last row the third point lies between the other two, so
    // collinearity is not tied to the order along the line.
    const Row rows[] = {
        {{1, 1}, {1, 1}, {3, 0}, Zu::kPoints1And2Equal},
        {{1, 1}, {3, 0}, {1, 1}, Zu::kPoints1And3Equal},
        {{1, 1}, {3, 0}, {3, 0}, Zu::kPoints2And3Equal},
        {{1, 1}, {1, 1}, {1, 1}, Zu::kPoints1And2Equal},
        {{0, 0}, {1, 1}, {2, 2}, Zu::kPointsCollinear},
        {{0, 0}, {5, 5}, {2, 2}, Zu::kPointsCollinear},
    };
    for (const Row& r : rows) {
        ZuCircArc2d a(ZuPoint2d(7, 7), 2.0);
        // The log of heard events is static and shared by all spies, so it is emptied for each
        // row; otherwise events from earlier work could make the check below fail.
        TestObject::clearLogs();
        TestObject spy(2);
        // The link goes to the implementation, so the spy hears of changes to the arc itself. A
        // refused set must leave centre and radius alone and must also send no notice.
        ASSERT_EQ(spy.createLink(imp(a), kLinkOffsetBase), 1);
        Zu::ErrorCondition err = Zu::kNoError;
        a.set(r.p1, r.p2, r.p3, err);
        EXPECT_EQ(err, r.err);
        EXPECT_LT(dist(a.center(), ZuPoint2d(7, 7)), 1e-15);
        EXPECT_EQ(a.radius(), 2.0);
        EXPECT_TRUE(TestObject::heard().empty());
        // The link is taken off while the arc and the spy are both still alive.
        spy.removeAllLinks();
    }
    // Good points: the circle, err 0; in space as well.
    ZuCircArc2d a;
    // Starts with an error code on purpose: a good call has to write kNoError, not merely leave
    // the variable alone.
    Zu::ErrorCondition err = Zu::kPointsCollinear;
    a.set(ZuPoint2d(1, 0), ZuPoint2d(0, 1), ZuPoint2d(-1, 0), err);
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_LT(dist(a.center(), ZuPoint2d(0, 0)), 1e-15);
    // From (1, 0) through (0, 1) to (-1, 0) is the upper half of the unit circle, so the angles
    // span pi.
    EXPECT_NEAR(a.endAng() - a.startAng(), kPi, 1e-15);
    ZuCircArc3d s;
    s.set(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1), ZuPoint3d(2, 2, 2), err);
    EXPECT_EQ(err, Zu::kPointsCollinear);
    s.set(ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0), ZuPoint3d(0, 0, 1), err);
    EXPECT_EQ(err, Zu::kNoError);
    // The three points form an equilateral triangle, so the centre of its circle is the mean of
    // the corners, (1/3, 1/3, 1/3).
    EXPECT_LT(dist(s.center(), ZuPoint3d(1, 1, 1) / 3.0), 1e-15);
    // Coordinates that are no finite numbers make no circle: refused, the arc as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a plain "greater than the limit" test lets it
    // through; it is tried beside both infinities for that reason. The bad value sits in the first
    // point in 2D and in the z of the second point in 3D.
    for (double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        ZuCircArc2d keep(ZuPoint2d(7, 7), 2.0);
        keep.set(ZuPoint2d(bad, 0), ZuPoint2d(1, 0), ZuPoint2d(0, 1), err);
        EXPECT_EQ(err, Zu::kPointTooFar);
        EXPECT_LT(dist(keep.center(), ZuPoint2d(7, 7)), 1e-15);
        EXPECT_EQ(keep.radius(), 2.0);
        ZuCircArc3d keep3(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 1), 2.0);
        keep3.set(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, bad), ZuPoint3d(0, 1, 0), err);
        EXPECT_EQ(err, Zu::kPointTooFar);
        EXPECT_LT(dist(keep3.center(), ZuPoint3d(1, 1, 1)), 1e-15);
        EXPECT_EQ(keep3.radius(), 2.0);
    }
    // The form without a report passes collinear points on: the flat arc.
    a.set(ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(4, 0));
    // The centre is the middle of the outer points (0, 0) and (4, 0); the inner point at x = 1
    // does not shift it. The minor radius of 0 is what marks the arc as flat.
    EXPECT_LT(dist(a.center(), ZuPoint2d(2, 0)), 1e-15);
    EXPECT_EQ(imp(a).minorRadius(), 0.0);
}

TEST(ZuArcWrappers, TangentsWithTheirReport) {
    ZuCircArc2d unit;
    ZuLine2d line(ZuPoint2d(5, 5), ZuVector2d(1, 1));
    struct Row {
        ZuPoint2d p;
        Zu::ErrorCondition err;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Grouped by outcome around the unit circle. The point (0, 1 + 5e-11) is slightly outside but
    // still within the default tolerance, so it counts as on the arc. The last three rows are
    // refused for their size or for not being a number.
    const Row rows[] = {
        {{0, 0}, Zu::kPointInsideCircle}, {{0.3, 0.2}, Zu::kPointInsideCircle},
        {{1, 0}, Zu::kPointOnArc},        {{0, 1 + 5e-11}, Zu::kPointOnArc},
        {{1e67, 0}, Zu::kPointTooFar},    {{0, -2e66}, Zu::kPointTooFar},
        {{nan, 0}, Zu::kPointTooFar},
    };
    for (const Row& r : rows) {
        Zu::ErrorCondition err = Zu::kNoError;
        // A refusal returns 0, names the reason in err and leaves the output line as it was, here
        // still through (5, 5).
        EXPECT_EQ(unit.tangent(r.p, line, ZuTol(), err), 0);
        EXPECT_EQ(err, r.err) << r.p.x << " " << r.p.y;
        EXPECT_LT(dist(line.pointOnLine(), ZuPoint2d(5, 5)), 1e-15);
    }
    Zu::ErrorCondition err = Zu::kPointOnArc;
    // For a point outside, the line runs through that point at right angles to its radius: (2, 0)
    // gives the vertical x = 2, which does not touch the unit circle.
    ASSERT_EQ(unit.tangent(ZuPoint2d(2, 0), line, ZuTol(), err), 1);
    EXPECT_EQ(err, Zu::kNoError);
    EXPECT_LT(dist(line.pointOnLine(), ZuPoint2d(2, 0)), 1e-15);
    EXPECT_NEAR(line.direction().x, 0.0, 1e-15);
    // Without the report: a point on the circle gives its tangent.
    ASSERT_EQ(unit.tangent(ZuPoint2d(0, 1), line, ZuTol()), 1);
    // The same position on the circle that the reporting form refuses with kPointOnArc is accepted
    // here, and the line is horizontal at the top of the circle.
    EXPECT_NEAR(line.direction().y, 0.0, 1e-15);

    ZuCircArc3d circle;
    ZuLine3d l3(ZuPoint3d(), ZuVector3d(1, 0, 0));
    EXPECT_EQ(circle.tangent(ZuPoint3d(-1e70, 0, 0), l3, ZuTol(), err), 0);
    EXPECT_EQ(err, Zu::kPointTooFar);
    EXPECT_EQ(circle.tangent(ZuPoint3d(0, 0.5, 0), l3, ZuTol(), err), 0);
    EXPECT_EQ(err, Zu::kPointInsideCircle);
    EXPECT_EQ(circle.tangent(ZuPoint3d(3, 0, 0), l3, ZuTol(), err), 1);
    EXPECT_EQ(err, Zu::kNoError);
}

TEST(ZuArcWrappers, ArcFromABulge) {
    // The chord g is 2, so a bulge of 1 gives the height 1 * 2 / 2 = 1, a half circle.
    // Counterclockwise travel from (0, 0) to (2, 0) about (1, 0) goes below the chord, through (1,
    // -1); a negative bulge goes above it.
    const ZuCircArc2d half(ZuPoint2d(0, 0), ZuPoint2d(2, 0), 1.0, 0);
    EXPECT_LT(dist(half.center(), ZuPoint2d(1, 0)), 1e-15);
    EXPECT_NEAR(half.radius(), 1.0, 1e-15);
    EXPECT_TRUE(passes(half, ZuPoint2d(1, -1)));
    EXPECT_LT(dist(half.startPoint(), ZuPoint2d(0, 0)), 1e-15);
    EXPECT_LT(dist(half.endPoint(), ZuPoint2d(2, 0)), 1e-15);
    EXPECT_FALSE(half.isClockWise());
    ZuCircArc2d a(ZuPoint2d(0, 0), ZuPoint2d(2, 0), -1.0, 0);
    EXPECT_TRUE(passes(a, ZuPoint2d(1, 1)));
    EXPECT_TRUE(a.isClockWise());
    a.set(ZuPoint2d(0, 0), ZuPoint2d(2, 0), 0.5, 1);
    // With a chord of 2 the height equals the bulge, so 0.5 puts the middle of the arc 0.5 below
    // (1, 0).
    EXPECT_TRUE(passes(a, ZuPoint2d(1, -0.5)));

    // Against the sagitta: radius (g^2 / 4 + h^2) / (2 h) for the height h = b g / 2, the centre
    // on the side the sign of the bulge gives.
    std::mt19937 rng(118);
    std::uniform_real_distribution<double> coord(-5, 5), bulge(-3, 3);
    for (int i = 0; i < 100; ++i) {
        const ZuPoint2d s(coord(rng), coord(rng)), e(coord(rng), coord(rng));
        const double b = bulge(rng);
        const double g = s.distanceTo(e);
        // The formula below divides by 2h, which vanishes with the chord or the bulge, so draws
        // near either are skipped.
        if (g < 0.5 || std::fabs(b) < 0.05)
            continue;
        a.set(s, e, b, 0);
        const double h = std::fabs(b) * g / 2;
        // For g = 2 and h = 1 this is (1 + 1) / 2 = 1, the half circle above. Shallow arcs have
        // large radii, so the tolerances grow with r.
        const double r = (g * g / 4 + h * h) / (2 * h);
        EXPECT_NEAR(a.radius(), r, 1e-10 * (1 + r));
        EXPECT_LT(dist(a.startPoint(), s), 1e-10 * (1 + r));
        EXPECT_LT(dist(a.endPoint(), e), 1e-10 * (1 + r));
        EXPECT_EQ(a.isClockWise() != 0, b < 0);
    }
}

TEST(ZuArcWrappers, ComplementAndClockwise) {
    ZuCircArc2d q(ZuPoint2d(0, 0), 1.0, 0.0, kPi / 2, ZuVector2d(1, 0), 0);
    // The complement keeps both end points and goes the other way round: the quarter from (1, 0)
    // to (0, 1) becomes the three quarters through (0, -1) and (-1, 0), now clockwise. A second
    // call brings the quarter back.
    q.setToComplement();
    EXPECT_LT(dist(q.startPoint(), ZuPoint2d(1, 0)), 1e-15);
    EXPECT_LT(dist(q.endPoint(), ZuPoint2d(0, 1)), 1e-15);
    EXPECT_NEAR(q.endAng() - q.startAng(), 1.5 * kPi, 1e-14);
    EXPECT_TRUE(passes(q, ZuPoint2d(0, -1)));
    EXPECT_TRUE(passes(q, ZuPoint2d(-1, 0)));
    EXPECT_FALSE(passes(q, ZuPoint2d(std::sqrt(0.5), std::sqrt(0.5))));
    EXPECT_TRUE(q.isClockWise());
    q.setToComplement();
    EXPECT_NEAR(q.endAng() - q.startAng(), kPi / 2, 1e-14);
    EXPECT_TRUE(passes(q, ZuPoint2d(std::sqrt(0.5), std::sqrt(0.5))));
    EXPECT_FALSE(q.isClockWise());

    const ZuPoint2d c(3, -2);
    // Angles count in the sense of travel, so pi / 2 on a clockwise arc is a quarter turn down
    // from (5, -2) to (3, -4).
    const ZuCircArc2d cw(c, 2.0, 0.0, kPi / 2, ZuVector2d(1, 0), 1);
    EXPECT_TRUE(cw.isClockWise());
    EXPECT_LT(dist(cw.startPoint(), ZuPoint2d(5, -2)), 1e-15);
    EXPECT_LT(dist(cw.endPoint(), ZuPoint2d(3, -4)), 1e-15);

    // A new reference vector turns the arc about its centre; radius, angles and sense stay.
    ZuCircArc2d r(c, 2.0, 0.0, kPi / 2, ZuVector2d(1, 0), 1);
    // The vector has length 3 while the radius must stay 2, so only its direction may count. Angle
    // 0 now points up to (3, 0), and a clockwise quarter turn ends at (5, -2).
    r.setRefVec(ZuVector2d(0, 3));
    EXPECT_LT(dist(r.startPoint(), ZuPoint2d(3, 0)), 1e-15);
    EXPECT_LT(dist(r.endPoint(), ZuPoint2d(5, -2)), 1e-15);
    EXPECT_TRUE(r.isClockWise());
    EXPECT_EQ(r.radius(), 2.0);
}

TEST(ZuArcWrappers, RadiiAndCirclesAsEllipses) {
    ZuCircArc2d c(ZuPoint2d(1, 1), 1.0, 0.0, 1.0, ZuVector2d(1, 0), 0);
    const ZuPoint2d before = c.startPoint();
    // A negative radius is stored as its size, and the arc is turned to the opposite side of the
    // centre: the start (2, 1) is 1 * (1, 0) from the centre, and -2 times that lands on (-1, 1).
    c.setRadius(-2);
    EXPECT_EQ(c.radius(), 2.0);
    EXPECT_LT(dist(c.startPoint(), ZuPoint2d(1, 1) + (-2.0) * (before - ZuPoint2d(1, 1))), 1e-15);
    ZuEllipArc3d e(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1);
    e.setMajorRadius(-3);
    EXPECT_EQ(e.majorRadius(), 3.0);
    // The sign of the major radius goes into its axis, so the stored radius stays positive while
    // the points follow the negative value.
    EXPECT_LT(dist(e.majorAxis(), ZuVector3d(-1, 0, 0)), 1e-15);
    e.setMinorRadius(0.5);
    EXPECT_EQ(e.minorRadius(), 0.5);
    EXPECT_EQ(e.majorRadius(), 3.0);

    // A circle with an offset: the copy keeps it, set folds it into the angles; same points.
    ZuCircArc3d circle(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 2.0, 0.5, 2.0);
    // The offset is set on the implementation because it tells the two conversions apart: both
    // give the same points, but the copy constructor carries 0.3 over while set ends with 0.
    imp(circle).setParamOffset(0.3);
    const ZuEllipArc3d copied(circle);
    ZuEllipArc3d folded;
    folded.set(circle);
    EXPECT_EQ(imp(copied).paramOffset(), 0.3);
    EXPECT_EQ(imp(folded).paramOffset(), 0.0);
    EXPECT_LT(dist(copied.startPoint(), circle.startPoint()), 1e-15);
    EXPECT_LT(dist(folded.startPoint(), circle.startPoint()), 1e-15);
    EXPECT_LT(dist(folded.endPoint(), circle.endPoint()), 1e-15);
    EXPECT_TRUE(folded.isCircular(ZuTol()));
    EXPECT_FALSE(e.isCircular(ZuTol()));
}

TEST(ZuArcWrappers, PlanesLinesAndInside) {
    const ZuCircArc3d c(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1), 2.0);
    // Starts as a different plane, x = 0, so the checks fail unless getPlane replaces it.
    ZuPlane plane(ZuPoint3d(), ZuVector3d(1, 0, 0));
    c.getPlane(plane);
    // The cross product vanishes for a normal of either sign, so only the plane is fixed here, not
    // its side.
    EXPECT_LT(plane.normal().crossProduct(ZuVector3d(0, 0, 1)).length(), 1e-15);
    EXPECT_LT(dist(plane.pointOnPlane(), ZuPoint3d(0, 0, 1)), 1e-15);
    // The plane x = 1 cuts the circle twice.
    const ZuPlane cut(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0));
    int count = 0;
    ZuPoint3d p1, p2;
    c.intersectWith(cut, count, p1, p2, ZuTol());
    ASSERT_EQ(count, 2);
    // At x = 1 on a circle of radius 2, y is plus or minus sqrt(4 - 1). The absolute value leaves
    // open which of the two points comes first.
    EXPECT_NEAR(p1.x, 1.0, 1e-14);
    EXPECT_NEAR(std::fabs(p1.y), std::sqrt(3.0), 1e-14);
    // The line y = 1 of the circle's plane likewise.
    const ZuLine3d line(ZuPoint3d(0, 1, 1), ZuVector3d(1, 0, 0));
    c.intersectWith(line, count, p1, p2, ZuTol());
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(p1.x), std::sqrt(3.0), 1e-14);
    // The plane z = 0: the nearest points are a radius apart in height only.
    const ZuPlane floor(ZuPoint3d(), ZuVector3d(0, 0, 1));
    ZuPoint3d onPlane;
    // The circle lies in z = 1, parallel to the plane, so each of its points is equally near at
    // distance 1. Only heights and distance are checked, since x and y of the answer are not
    // determined.
    const ZuPoint3d onArc = c.closestPointToPlane(floor, onPlane, ZuTol());
    EXPECT_NEAR(onArc.z, 1.0, 1e-14);
    EXPECT_NEAR(onPlane.z, 0.0, 1e-14);
    EXPECT_NEAR(dist(onArc, onPlane), 1.0, 1e-14);
    EXPECT_TRUE(c.isInside(ZuPoint3d(0.5, 0.5, 1), ZuTol()));
    EXPECT_FALSE(c.isInside(ZuPoint3d(3, 0, 1), ZuTol()));

    const ZuCircArc2d flat(ZuPoint2d(0, 0), 1.0);
    const ZuLine2d across(ZuPoint2d(0, 0), ZuVector2d(1, 1));
    ZuPoint2d q1, q2;
    flat.intersectWith(across, count, q1, q2, ZuTol());
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(q1.x), std::sqrt(0.5), 1e-15);
    // On the diagonal y = x both coordinates must agree, sign included.
    EXPECT_NEAR(q1.x, q1.y, 1e-15);
}

TEST(ZuArcWrappers, FilletsAndTangentCirclesThroughThePublicClasses) {
    // Two circles: the fillet outside both.
    ZuCircArc2d c1(ZuPoint2d(0, 0), 2.0), c2(ZuPoint2d(5, 0), 1.5), fillet;
    // Two circles of radius 1 touch both from outside, mirrored in the x axis. The parameters
    // passed in lie near the touching angles of the upper one, about 0.39 on the first circle and
    // 2.67 on the second.
    double t1 = 0.4, t2 = 2.7;
    int ok = -1;
    fillet.set(c1, c2, 1.0, t1, t2, ok);
    ASSERT_EQ(ok, 1);
    // The centre is 2 + 1 = 3 from (0, 0) and 1.5 + 1 = 2.5 from (5, 0). Subtracting the two
    // circle equations gives x = 2.775, and y is then about 1.14.
    const double x = (9 - 6.25 + 25) / 10.0;
    EXPECT_LT(dist(fillet.center(), ZuPoint2d(x, std::sqrt(9 - x * x))), 1e-10);
    EXPECT_EQ(fillet.type(), Zu::kCircArc2d);
    // Three lines: the incircle of the 3-4-5 triangle.
    const ZuLine2d l1(ZuPoint2d(0, 0), ZuPoint2d(4, 0)), l2(ZuPoint2d(0, 0), ZuPoint2d(0, 3)),
        l3(ZuPoint2d(4, 0), ZuPoint2d(0, 3));
    // The inradius is (3 + 4 - 5) / 2 = 1. The touching points (1, 0), (0, 1) and (1.6, 1.8) lie
    // at these fractions of the three sides, so the search starts at the solution.
    double u1 = 0.25, u2 = 1.0 / 3.0, u3 = 0.6;
    ZuCircArc2d in;
    in.set(l1, l2, l3, u1, u2, u3, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(dist(in.center(), ZuPoint2d(1, 1)), 1e-14);
    EXPECT_NEAR(in.radius(), 1.0, 1e-14);
    // In space the curves are no curves of 2D objects.
    const ZuCircArc3d s1, s2, s3;
    ZuCircArc3d out;
    // ok still holds 1 from the incircle, so the call has to write the 0 itself.
    out.set(s1, s2, s3, u1, u2, u3, ok);
    EXPECT_EQ(ok, 0);
}

// A wrapper whose block was refused is an empty arc: queries give nothing, setters do nothing,
// and the reports still come.
TEST(ZuArcWrappers, EmptyWrappers) {
    // Declared before the arc, so it is destroyed after it and the hooks object outlives the
    // wrapper it affects.
    zutest::CountingHooks hooks;
    hooks.failAt(1);
    ZuCircArc2d a(ZuPoint2d(1, 1), 2.0);
    EXPECT_EQ(a.radius(), 0.0);
    // The setters return the arc even when it is empty, so a chain must run through without
    // touching an implementation.
    a.setRadius(3).setCenter(ZuPoint2d(4, 4)).setToComplement();
    Zu::ErrorCondition err = Zu::kNoError;
    // The points are judged on their own, so the equal pair is reported although there is no arc
    // to set.
    a.set(ZuPoint2d(0, 0), ZuPoint2d(0, 0), ZuPoint2d(1, 0), err);
    EXPECT_EQ(err, Zu::kPoints1And2Equal);
    ZuLine2d line(ZuPoint2d(), ZuVector2d(1, 0));
    EXPECT_EQ(a.tangent(ZuPoint2d(5, 5), line, ZuTol(), err), 0);
    double t1 = 0, t2 = 0;
    int ok = -1;
    a.set(line, line, 1.0, t1, t2, ok);
    EXPECT_EQ(ok, 0);
    // Emptiness passes through the conversion: an ellipse made from an empty circle answers with
    // radius 0 as well.
    const ZuEllipArc2d e(a);
    EXPECT_EQ(e.majorRadius(), 0.0);
}

// The point of a circle about c in the plane of the unit vectors u and v at the angle a.
ZuPoint3d circlePoint(const ZuPoint3d& c, const ZuVector3d& u, const ZuVector3d& v, double r,
                      double a) {
    // Holds only for unit vectors at right angles to each other; u is angle 0 and v a quarter turn
    // on.
    return c + (r * std::cos(a)) * u + (r * std::sin(a)) * v;
}

// The circular forms against the circle they describe: angles count from refVec towards
// normal x refVec.
TEST(ZuArcWrappers, CircularFormsAgainstTheirCircles) {
    const ZuPoint3d c(1, -2, 3);
    // Both vectors have length 1, and their product (2 + 2 - 4) / 9 is 0, so n, u and v = (-2, 2,
    // -1) / 3 form a right-handed frame. It is tilted against all axes, so swapped or dropped
    // coordinates show up.
    const ZuVector3d n = ZuVector3d(1, 2, 2) / 3.0, u = ZuVector3d(2, 1, -2) / 3.0;
    const ZuVector3d v = n.crossProduct(u);
    // Normal and reference vector come in three times too long; the getters below must give unit
    // vectors, and the length must not reach the radius.
    ZuCircArc3d a(c, 3.0 * n, 3.0 * u, 2.5, 0.4, 2.0);
    EXPECT_LT(dist(a.center(), c), 1e-15);
    EXPECT_EQ(a.radius(), 2.5);
    EXPECT_LT(dist(a.refVec(), u), 1e-15);
    EXPECT_LT(dist(a.normal(), n), 1e-15);
    EXPECT_NEAR(a.startAng(), 0.4, 1e-15);
    EXPECT_NEAR(a.endAng(), 2.0, 1e-15);
    EXPECT_LT(dist(a.startPoint(), circlePoint(c, u, v, 2.5, 0.4)), 1e-14);
    EXPECT_LT(dist(a.endPoint(), circlePoint(c, u, v, 2.5, 2.0)), 1e-14);

    // The full circle about a normal, and its setter twin.
    const ZuCircArc3d full(c, n, 2.0);
    EXPECT_NEAR(full.endAng() - full.startAng(), kTwoPi, 1e-15);
    EXPECT_LT(dist(full.normal().normal(ZuTol()), n), 1e-15);
    for (double t = 0; t < kTwoPi; t += 0.7) {
        const ZuPoint3d p = full.evalPoint(t);
        EXPECT_NEAR(dist(p, c), 2.0, 1e-14);
        // Equal distance from the centre alone would allow any curve on a sphere; the zero product
        // with n keeps the points in the circle's plane.
        EXPECT_NEAR((p - c).dotProduct(n), 0.0, 1e-14);
    }
    a.set(ZuPoint3d(), ZuVector3d(0, 0, 2), 3.0);
    EXPECT_NEAR(a.radius(), 3.0, 1e-15);
    EXPECT_LT(dist(a.normal(), ZuVector3d(0, 0, 1)), 1e-15);
    EXPECT_NEAR(a.endAng() - a.startAng(), kTwoPi, 1e-15);

    // Every setter of the 3D circle.
    a.set(c, n, u, 1.5, 0.0, kPi);
    EXPECT_LT(dist(a.endPoint(), circlePoint(c, u, v, 1.5, kPi)), 1e-14);
    // The setters are independent: u and v from the line before still describe the arc after
    // centre, radius and angles have changed.
    a.setCenter(ZuPoint3d(0, 0, 1)).setRadius(2.0).setAngles(kPi / 2, kPi);
    EXPECT_LT(dist(a.startPoint(), circlePoint(ZuPoint3d(0, 0, 1), u, v, 2.0, kPi / 2)), 1e-14);
    EXPECT_LT(dist(a.endPoint(), circlePoint(ZuPoint3d(0, 0, 1), u, v, 2.0, kPi)), 1e-14);
    // New axes: angle 0 along (0, 1, 0), travel about -X, so a quarter turn on lies along -Z.
    a.setAxes(ZuVector3d(-1, 0, 0), ZuVector3d(0, 2, 0));
    EXPECT_LT(dist(a.refVec(), ZuVector3d(0, 1, 0)), 1e-15);
    EXPECT_LT(dist(a.normal(), ZuVector3d(-1, 0, 0)), 1e-15);
    // The quarter-turn direction is normal x refVec = (0, 0, -1). The angles pi / 2 and pi are
    // still in force, so the start is 1 - 2 = -1 in z and the end lies opposite the reference
    // vector.
    EXPECT_LT(dist(a.startPoint(), ZuPoint3d(0, 0, -1)), 1e-14);
    EXPECT_LT(dist(a.endPoint(), ZuPoint3d(0, -2, 1)), 1e-14);

    // The 2D circle: the same circles in the XY plane.
    ZuCircArc2d b;
    b.set(ZuPoint2d(2, 1), 3.0);
    EXPECT_LT(dist(b.startPoint(), ZuPoint2d(5, 1)), 1e-15);
    EXPECT_NEAR(b.endAng() - b.startAng(), kTwoPi, 1e-15);
    EXPECT_FALSE(b.isClockWise());
    for (int cw : {0, 1}) {
        SCOPED_TRACE(cw);
        const double turn = cw ? -1.0 : 1.0;
        b.set(ZuPoint2d(2, 1), 3.0, 0.5, 1.5, ZuVector2d(0, 2), cw);
        EXPECT_EQ(b.isClockWise(), cw);
        EXPECT_LT(std::hypot(b.refVec().x, b.refVec().y - 1.0), 1e-15);
        EXPECT_NEAR(b.startAng(), 0.5, 1e-15);
        EXPECT_NEAR(b.endAng(), 1.5, 1e-15);
        // Angle a from (0, 1) in the sense of travel: (-sin a, cos a), the x turned for clockwise.
        auto at = [&](double t) {
            // At t = pi / 2 this is (-1, 1) counterclockwise and (5, 1) clockwise; at t = 0 both
            // senses start from (2, 4).
            return ZuPoint2d(2 - turn * 3 * std::sin(t), 1 + 3 * std::cos(t));
        };
        EXPECT_LT(dist(b.startPoint(), at(0.5)), 1e-14);
        EXPECT_LT(dist(b.endPoint(), at(1.5)), 1e-14);
        const ZuCircArc2d same(ZuPoint2d(2, 1), 3.0, 0.5, 1.5, ZuVector2d(0, 2), cw);
        EXPECT_LT(dist(same.endPoint(), at(1.5)), 1e-14);
        b.setCenter(ZuPoint2d(0, 0)).setAngles(0.0, 1.0);
        // The centre went from (2, 1) to the origin, so the expected point is moved by the same
        // amount. The sense of travel has to survive both setters.
        EXPECT_LT(dist(b.endPoint(), at(1.0) - (ZuPoint2d(2, 1) - ZuPoint2d())), 1e-14);
    }
}

// The elliptical forms in 3D against the ellipse they describe, and the 2D forms as the 3D ones
// with z dropped.
TEST(ZuArcWrappers, EllipticalFormsAgainstTheirEllipses) {
    const ZuPoint3d c(1, 2, 0);
    const ZuVector3d u(0.6, 0.8, 0), v(-0.8, 0.6, 0);
    auto point = [&](double a) { return c + (3.0 * std::cos(a)) * u + (1.5 * std::sin(a)) * v; };
    // The axes are passed with length 2 here and in the 2D twin; the radii come only from the 3.0
    // and 1.5.
    ZuEllipArc3d e3(c, 2.0 * u, v, 3.0, 1.5, 0.3, 2.5);
    ZuEllipArc2d e2(ZuPoint2d(1, 2), ZuVector2d(0.6, 0.8), ZuVector2d(-1.6, 1.2), 3.0, 1.5, 0.3,
                    2.5);
    EXPECT_LT(dist(e3.majorAxis(), u), 1e-15);
    EXPECT_LT(dist(e3.minorAxis(), v), 1e-15);
    EXPECT_LT(dist(e3.normal(), ZuVector3d(0, 0, 1)), 1e-15);
    EXPECT_EQ(e3.majorRadius(), 3.0);
    EXPECT_EQ(e3.minorRadius(), 1.5);
    EXPECT_LT(dist(e3.startPoint(), point(0.3)), 1e-14);
    EXPECT_LT(dist(e3.endPoint(), point(2.5)), 1e-14);
    EXPECT_FALSE(e2.isClockWise());

    // Each 2D answer is the 3D one without z.
    auto same = [&](const ZuEllipArc2d& a, const ZuEllipArc3d& b) {
        EXPECT_LT(dist(a.center(), ZuPoint2d(b.center().x, b.center().y)), 1e-15);
        EXPECT_LT(std::hypot(a.majorAxis().x - b.majorAxis().x, a.majorAxis().y - b.majorAxis().y),
                  1e-15);
        EXPECT_LT(std::hypot(a.minorAxis().x - b.minorAxis().x, a.minorAxis().y - b.minorAxis().y),
                  1e-15);
        EXPECT_EQ(a.majorRadius(), b.majorRadius());
        EXPECT_EQ(a.minorRadius(), b.minorRadius());
        EXPECT_EQ(a.startAng(), b.startAng());
        EXPECT_EQ(a.endAng(), b.endAng());
        EXPECT_LT(dist(a.startPoint(), ZuPoint2d(b.startPoint().x, b.startPoint().y)), 1e-15);
        EXPECT_LT(dist(a.endPoint(), ZuPoint2d(b.endPoint().x, b.endPoint().y)), 1e-15);
        EXPECT_EQ(a.isCircular(ZuTol()), b.isCircular(ZuTol()));
    };
    same(e2, e3);

    // The setters, each in both classes.
    e3.setCenter(ZuPoint3d(0, 0, 0));
    e2.setCenter(ZuPoint2d(0, 0));
    same(e2, e3);
    e3.setAxes(ZuVector3d(0, 2, 0), ZuVector3d(-1, 0, 0));
    e2.setAxes(ZuVector2d(0, 2), ZuVector2d(-1, 0));
    same(e2, e3);
    // The major axis is now +Y and the minor axis -X, so the cosine term goes to y and the sine
    // term to negative x.
    EXPECT_LT(dist(e3.startPoint(), ZuPoint3d(-1.5 * std::sin(0.3), 3.0 * std::cos(0.3), 0)),
              1e-14);
    e3.setAngles(0.0, kPi / 2);
    e2.setAngles(0.0, kPi / 2);
    same(e2, e3);
    EXPECT_LT(dist(e3.endPoint(), ZuPoint3d(-1.5, 0, 0)), 1e-14);
    e3.setMinorRadius(3.0);
    e2.setMinorRadius(3.0);
    same(e2, e3);
    // The major radius is still 3 from the constructor, so a minor radius of 3 makes the ellipse a
    // circle.
    EXPECT_TRUE(e3.isCircular(ZuTol()));
    // The form without angles also resets the range: the quarter set above becomes a full turn.
    e3.set(c, u, v, 4.0, 2.0);
    e2.set(ZuPoint2d(1, 2), ZuVector2d(0.6, 0.8), ZuVector2d(-0.8, 0.6), 4.0, 2.0);
    same(e2, e3);
    EXPECT_NEAR(e3.endAng() - e3.startAng(), kTwoPi, 1e-15);
    e3.set(c, u, v, 4.0, 2.0, 1.0, 2.0);
    e2.set(ZuPoint2d(1, 2), ZuVector2d(0.6, 0.8), ZuVector2d(-0.8, 0.6), 4.0, 2.0, 1.0, 2.0);
    same(e2, e3);
    EXPECT_LT(dist(e3.startPoint(), c + (4.0 * std::cos(1.0)) * u + (2.0 * std::sin(1.0)) * v),
              1e-14);
    const ZuEllipArc2d axes5(ZuPoint2d(1, 2), ZuVector2d(0.6, 0.8), ZuVector2d(-0.8, 0.6), 4.0,
                             2.0);
    const ZuEllipArc3d axes5in3d(c, u, v, 4.0, 2.0);
    same(axes5, axes5in3d);

    // A clockwise 2D ellipse: its normal along -Z.
    const ZuEllipArc2d cw(ZuPoint2d(), ZuVector2d(1, 0), ZuVector2d(0, -1), 2.0, 1.0);
    EXPECT_TRUE(cw.isClockWise());

    // The ellipse x^2 / 4 + y^2 = 1 against the line x = 1, the plane x = 1 and the plane z = -2.
    const ZuEllipArc3d flat(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0, 1.0);
    const ZuEllipArc2d flat2(ZuPoint2d(), ZuVector2d(1, 0), ZuVector2d(0, 1), 2.0, 1.0);
    // From 1 / 4 + y^2 = 1 at x = 1.
    const double y = std::sqrt(0.75);
    int count = 0;
    ZuPoint3d p1, p2;
    // The line's base point (1, 5) lies well outside the ellipse; the line still counts along its
    // whole length.
    flat.intersectWith(ZuLine3d(ZuPoint3d(1, 5, 0), ZuVector3d(0, 1, 0)), count, p1, p2, ZuTol());
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(p1.x, 1.0, 1e-14);
    EXPECT_NEAR(std::fabs(p1.y), y, 1e-14);
    EXPECT_NEAR(p1.y, -p2.y, 1e-14);
    ZuPoint2d q1, q2;
    flat2.intersectWith(ZuLine2d(ZuPoint2d(1, 5), ZuVector2d(0, 1)), count, q1, q2, ZuTol());
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(q1.x, 1.0, 1e-14);
    EXPECT_NEAR(std::fabs(q1.y), y, 1e-14);
    flat.intersectWith(ZuPlane(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0)), count, p1, p2, ZuTol());
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(p2.y), y, 1e-14);
    ZuPoint3d onPlane;
    const ZuPoint3d onArc = flat.closestPointToPlane(
        ZuPlane(ZuPoint3d(0, 0, -2), ZuVector3d(0, 0, 1)), onPlane, ZuTol());
    // The ellipse is parallel to the plane, so again only the heights are determined.
    EXPECT_NEAR(onArc.z, 0.0, 1e-15);
    EXPECT_NEAR(onPlane.z, -2.0, 1e-15);
    ZuPlane plane(ZuPoint3d(5, 5, 5), ZuVector3d(1, 1, 0));
    flat.getPlane(plane);
    EXPECT_TRUE(plane.isOn(ZuPoint3d(7, -3, 0), ZuTol()));
    EXPECT_FALSE(plane.isOn(ZuPoint3d(0, 0, 1), ZuTol()));
    // Inside: x^2 / 4 + y^2 < 1.
    EXPECT_TRUE(flat.isInside(ZuPoint3d(1.9, 0.1, 0), ZuTol()));
    // The point (1.9, 0.1) gives 0.9025 + 0.01, below 1. The point (1.0, 0.9) gives 0.25 + 0.81 =
    // 1.06 and is outside, although it is nearer to the centre; a test by distance alone would get
    // this pair wrong.
    EXPECT_FALSE(flat.isInside(ZuPoint3d(1.0, 0.9, 0), ZuTol()));
    EXPECT_TRUE(flat2.isInside(ZuPoint2d(1.9, 0.1), ZuTol()));
    EXPECT_FALSE(flat2.isInside(ZuPoint2d(1.0, 0.9), ZuTol()));
    EXPECT_FALSE(flat2.isCircular(ZuTol()));

    // The 2D ellipse of a 2D circle: a copy, and the set that folds the offset in.
    ZuCircArc2d circle(ZuPoint2d(1, 1), 2.0, 0.5, 2.0, ZuVector2d(1, 0), 1);
    imp(circle).setParamOffset(0.25);
    const ZuEllipArc2d copied(circle);
    ZuEllipArc2d folded;
    folded.set(circle);
    EXPECT_EQ(imp(copied).paramOffset(), 0.25);
    EXPECT_EQ(imp(folded).paramOffset(), 0.0);
    // The elements of a braced list in a range-for must share one type, and folded is not const,
    // so its address is cast to match that of copied.
    for (const ZuEllipArc2d* e : {&copied, static_cast<const ZuEllipArc2d*>(&folded)}) {
        EXPECT_LT(dist(e->startPoint(), circle.startPoint()), 1e-15);
        EXPECT_LT(dist(e->endPoint(), circle.endPoint()), 1e-15);
        EXPECT_TRUE(e->isClockWise());
        EXPECT_TRUE(e->isCircular(ZuTol()));
    }
}
