#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZuCircArc2d.h"
#include "ZuCircArc3d.h"
#include "ZuEllipArc3d.h"
#include "ZuImpEntity3d.h"
#include "ZuLine3d.h"
#include "ZuLineSeg3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kClose = 1e-11;

// A tilted frame for the cases in space: origin kO, orthonormal axes kEx, kEy, kEz.
const ZuPoint3d kO(0.5, -1.0, 2.0);
const ZuVector3d kEz = ZuVector3d(1, 2, 2) / 3.0;
const ZuVector3d kEx = ZuVector3d(2, 1, -2) / 3.0;
const ZuVector3d kEy = kEz.crossProduct(kEx);

ZuPoint3d framed(double x, double y, double z = 0.0) {
    return kO + x * kEx + y * kEy + z * kEz;
}
ZuPoint3d framed(const ZuPoint2d& p) {
    return framed(p.x, p.y);
}
ZuPoint3d framed(const ZuPoint3d& p) {
    return framed(p.x, p.y, p.z);
}
ZuVector3d turned(const ZuVector3d& v) {
    return v.x * kEx + v.y * kEy + v.z * kEz;
}

// The common points of the circles about c1 and c2 of radii r1 and r2 from the triangle of
// the centres and a common point: at a along the join, h off it.
std::vector<ZuPoint2d> circleCircle(const ZuPoint2d& c1, double r1, const ZuPoint2d& c2,
                                    double r2) {
    const ZuVector2d join = c2 - c1;
    const double d = join.length();
    if (d == 0.0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return {};
    const ZuVector2d e = join / d, across(-e.y, e.x);
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double h = std::sqrt(std::fmax(0.0, r1 * r1 - a * a));
    if (h == 0.0)
        return {c1 + a * e};
    return {c1 + a * e + h * across, c1 + a * e - h * across};
}

// Whether the found points are the expected ones in some order.
template <class P>
void expectSamePoints(int count, const P& p1, const P& p2, const std::vector<P>& expected) {
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    const P found[2] = {p1, p2};
    std::vector<bool> used(expected.size(), false);
    for (int i = 0; i < count; ++i) {
        bool matched = false;
        for (size_t j = 0; j < expected.size() && !matched; ++j)
            if (!used[j] && found[i].distanceTo(expected[j]) < kClose)
                used[j] = matched = true;
        EXPECT_TRUE(matched) << "point " << i << " is no expected point: (" << found[i].x << ", "
                             << found[i].y << ")";
    }
}

struct CirclePair {
    const char* name;
    ZuPoint2d c1;
    double r1;
    ZuPoint2d c2;
    double r2;
    int count;
};

// Crossing, touching from outside and from inside (at (2.2, 2.6) and (3, 4)), apart, nested
// and concentric.
const CirclePair kPairs[] = {
    {"crossing", {1, -2}, 3.0, {3.5, 0.7}, 2.2, 2},
    {"crossing symmetric", {0, 0}, 5.0, {6, 0}, 5.0, 2},
    {"crossing far apart centres", {-40, 17}, 30.0, {-2, 3}, 25.0, 2},
    {"touching outside", {1, 1}, 2.0, {4, 5}, 3.0, 1},
    {"touching inside", {0, 0}, 5.0, {1.8, 2.4}, 2.0, 1},
    {"touching inside, the small one first", {1.8, 2.4}, 2.0, {0, 0}, 5.0, 1},
    {"apart", {0, 0}, 1.0, {5, 0}, 2.0, 0},
    {"nested", {0, 0}, 5.0, {1, 1}, 1.0, 0},
    {"concentric", {2, 3}, 5.0, {2, 3}, 1.5, 0},
};

} // namespace

TEST(ZuArcWrapperIntersections, TwoCirclesInThePlaneAgainstTheirClosedForm) {
    for (const CirclePair& c : kPairs) {
        SCOPED_TRACE(c.name);
        const std::vector<ZuPoint2d> expected = circleCircle(c.c1, c.r1, c.c2, c.r2);
        ASSERT_EQ(static_cast<int>(expected.size()), c.count);
        const ZuCircArc2d a(c.c1, c.r1), b(c.c2, c.r2);
        int count = -1;
        ZuPoint2d p1(99, 99), p2(99, 99);
        EXPECT_EQ(a.intersectWith(b, count, p1, p2, ZuTol()), c.count > 0 ? 1 : 0);
        expectSamePoints(count, p1, p2, expected);
        if (count < 2) {
            EXPECT_EQ(p2, ZuPoint2d(99, 99)) << "an unused point is left alone";
        }
        // The other way round: the same points.
        ZuPoint2d q1, q2;
        b.intersectWith(a, count, q1, q2, ZuTol());
        expectSamePoints(count, q1, q2, expected);
    }
}

TEST(ZuArcWrapperIntersections, TwoCirclesInSpaceAgainstTheirClosedForm) {
    for (const CirclePair& c : kPairs) {
        SCOPED_TRACE(c.name);
        std::vector<ZuPoint3d> expected;
        for (const ZuPoint2d& p : circleCircle(c.c1, c.r1, c.c2, c.r2))
            expected.push_back(framed(p));
        // One circle about the frame's normal, the other about its reverse: the sense of
        // travel plays no part.
        const ZuCircArc3d a(framed(c.c1), kEz, c.r1), b(framed(c.c2), -kEz, c.r2);
        int count = -1;
        ZuPoint3d p1, p2;
        EXPECT_EQ(a.intersectWith(b, count, p1, p2, ZuTol()), c.count > 0 ? 1 : 0);
        expectSamePoints(count, p1, p2, expected);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(a.isOn(i == 0 ? p1 : p2, ZuTol()) && b.isOn(i == 0 ? p1 : p2, ZuTol()));
    }
}

// The plane's circles and the same circles at z = 0 in space meet at the same points.
TEST(ZuArcWrapperIntersections, PlaneAnswersAreTheSpaceAnswersWithoutZ) {
    for (const CirclePair& c : kPairs) {
        SCOPED_TRACE(c.name);
        const ZuCircArc2d a(c.c1, c.r1, 0.3, 0.3 + kTwoPi, ZuVector2d(1, 0), 0),
            b(c.c2, c.r2, 0.0, kTwoPi, ZuVector2d(0, 1), 1);
        const ZuCircArc3d a3(ZuPoint3d(c.c1.x, c.c1.y, 0), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0),
                             c.r1, 0.3, 0.3 + kTwoPi),
            b3(ZuPoint3d(c.c2.x, c.c2.y, 0), ZuVector3d(0, 0, -1), ZuVector3d(0, 1, 0), c.r2, 0.0,
               kTwoPi);
        int count2 = -1, count3 = -1;
        ZuPoint2d p1, p2;
        ZuPoint3d q1, q2;
        const int r2 = a.intersectWith(b, count2, p1, p2, ZuTol());
        const int r3 = a3.intersectWith(b3, count3, q1, q2, ZuTol());
        EXPECT_EQ(r2, r3);
        ASSERT_EQ(count2, count3);
        EXPECT_EQ(count2, c.count);
        if (count3 > 0) {
            EXPECT_EQ(q1.z, 0.0);
            EXPECT_LT(p1.distanceTo(ZuPoint2d(q1.x, q1.y)), 1e-15);
        }
        if (count3 > 1) {
            EXPECT_EQ(q2.z, 0.0);
            EXPECT_LT(p2.distanceTo(ZuPoint2d(q2.x, q2.y)), 1e-15);
        }
    }
}

// Bounded arcs keep the common points of their circles that lie on both of them.
TEST(ZuArcWrapperIntersections, BoundedArcsKeepThePointsOnBoth) {
    // The circles about (0, 0) and (6, 0) of radius 5 meet at (3, 4) and (3, -4).
    const ZuCircArc2d upper(ZuPoint2d(0, 0), 5.0, 0.0, kPi / 2, ZuVector2d(1, 0), 0);
    const ZuCircArc2d lower(ZuPoint2d(0, 0), 5.0, 0.0, kPi / 2, ZuVector2d(1, 0), 1);
    const ZuCircArc2d other(ZuPoint2d(6, 0), 5.0);
    const ZuCircArc2d leftHalf(ZuPoint2d(6, 0), 5.0, kPi / 2, 3 * kPi / 2, ZuVector2d(1, 0), 0);
    const ZuCircArc2d rightHalf(ZuPoint2d(6, 0), 5.0, -kPi / 2, kPi / 2, ZuVector2d(1, 0), 0);
    struct Row {
        const ZuCircArc2d& a;
        const ZuCircArc2d& b;
        std::vector<ZuPoint2d> expected;
    };
    const Row rows[] = {
        {upper, other, {ZuPoint2d(3, 4)}},
        {other, upper, {ZuPoint2d(3, 4)}},
        {lower, other, {ZuPoint2d(3, -4)}},
        {upper, leftHalf, {ZuPoint2d(3, 4)}},
        {upper, rightHalf, {}},
        {lower, rightHalf, {}},
    };
    for (const Row& r : rows) {
        int count = -1;
        ZuPoint2d p1, p2;
        r.a.intersectWith(r.b, count, p1, p2, ZuTol());
        expectSamePoints(count, p1, p2, r.expected);
    }
    // In space the same.
    const ZuCircArc3d upper3(framed(0, 0), kEz, kEx, 5.0, 0.0, kPi / 2);
    const ZuCircArc3d other3(framed(6, 0), kEz, 5.0);
    int count = -1;
    ZuPoint3d p1, p2;
    upper3.intersectWith(other3, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {framed(3, 4)});
}

// Arcs of one circle meet at the ends of the stretch they share.
TEST(ZuArcWrapperIntersections, ArcsOfOneCircle) {
    // The upper half and the left half of the circle about (1, 1) of radius 2 share the
    // quarter from (1, 3) to (-1, 1).
    const ZuCircArc2d upper(ZuPoint2d(1, 1), 2.0, 0.0, kPi, ZuVector2d(1, 0), 0);
    const ZuCircArc2d left(ZuPoint2d(1, 1), 2.0, kPi / 2, 3 * kPi / 2, ZuVector2d(1, 0), 0);
    int count = -1;
    ZuPoint2d p1, p2;
    EXPECT_EQ(upper.intersectWith(left, count, p1, p2, ZuTol()), 1);
    expectSamePoints(count, p1, p2, {ZuPoint2d(1, 3), ZuPoint2d(-1, 1)});
    left.intersectWith(upper, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {ZuPoint2d(1, 3), ZuPoint2d(-1, 1)});
    // The left half described clockwise from the bottom: the same stretch.
    const ZuCircArc2d leftBack(ZuPoint2d(1, 1), 2.0, kPi, kTwoPi, ZuVector2d(0, 1), 1);
    ASSERT_LT(leftBack.startPoint().distanceTo(ZuPoint2d(1, -1)), 1e-15);
    upper.intersectWith(leftBack, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {ZuPoint2d(1, 3), ZuPoint2d(-1, 1)});
    // The lower half, clockwise from the top: it meets the upper half at their ends only.
    const ZuCircArc2d lower(ZuPoint2d(1, 1), 2.0, kPi / 2, 3 * kPi / 2, ZuVector2d(0, 1), 1);
    upper.intersectWith(lower, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {ZuPoint2d(3, 1), ZuPoint2d(-1, 1)});

    // In space, in the tilted frame.
    const ZuCircArc3d upper3(framed(1, 1), kEz, kEx, 2.0, 0.0, kPi);
    const ZuCircArc3d left3(framed(1, 1), kEz, kEx, 2.0, kPi / 2, 3 * kPi / 2);
    ZuPoint3d q1, q2;
    EXPECT_EQ(upper3.intersectWith(left3, count, q1, q2, ZuTol()), 1);
    expectSamePoints(count, q1, q2, {framed(1, 3), framed(-1, 1)});

    // One full circle twice: its whole round is shared, and both ends of that stretch are the
    // circles' common start.
    const ZuCircArc2d full(ZuPoint2d(1, 1), 2.0), same(ZuPoint2d(1, 1), 2.0);
    EXPECT_EQ(full.intersectWith(same, count, p1, p2, ZuTol()), 1);
    ASSERT_EQ(count, 2);
    EXPECT_LT(p1.distanceTo(ZuPoint2d(3, 1)), kClose);
    EXPECT_LT(p2.distanceTo(ZuPoint2d(3, 1)), kClose);
    const ZuCircArc3d full3(framed(1, 1), kEz, kEx, 2.0, 0.0, kTwoPi);
    EXPECT_EQ(full3.intersectWith(full3, count, q1, q2, ZuTol()), 1);
    ASSERT_EQ(count, 2);
    EXPECT_LT(q1.distanceTo(framed(3, 1)), kClose);
    EXPECT_LT(q2.distanceTo(framed(3, 1)), kClose);

    // A quarter inside a half: the quarter's ends.
    const ZuCircArc2d quarter(ZuPoint2d(1, 1), 2.0, kPi / 4, 3 * kPi / 4, ZuVector2d(1, 0), 0);
    upper.intersectWith(quarter, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2,
                     {ZuPoint2d(1 + std::sqrt(2.0), 1 + std::sqrt(2.0)),
                      ZuPoint2d(1 - std::sqrt(2.0), 1 + std::sqrt(2.0))});
}

// Equal circles about one centre in two planes meet at the two points of the planes' common
// line; of different radii nowhere.
TEST(ZuArcWrapperIntersections, EqualCirclesAboutOneCentreInTwoPlanes) {
    const ZuPoint3d c = framed(0.0, 0.0);
    const ZuVector3d tilted = std::cos(kPi / 3) * kEz - std::sin(kPi / 3) * kEy;
    const ZuCircArc3d a(c, kEz, 2.0), b(c, tilted, 2.0);
    int count = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(a.intersectWith(b, count, p1, p2, ZuTol()), 1);
    expectSamePoints(count, p1, p2, {c + 2.0 * kEx, c - 2.0 * kEx});
    // A half of the second circle from one common point to the other has both as its ends;
    // the half about the first common point passes that one only.
    const ZuCircArc3d half(c, tilted, kEx, 2.0, 0.0, kPi);
    a.intersectWith(half, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {c + 2.0 * kEx, c - 2.0 * kEx});
    const ZuCircArc3d aboutFirst(c, tilted, kEx, 2.0, -kPi / 2, kPi / 2);
    a.intersectWith(aboutFirst, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {c + 2.0 * kEx});
    aboutFirst.intersectWith(a, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {c + 2.0 * kEx});
    const ZuCircArc3d smaller(c, tilted, 1.5);
    a.intersectWith(smaller, count, p1, p2, ZuTol());
    EXPECT_EQ(count, 0);
}

// Circles in planes at right angles: the circle of radius 5 about the origin in the frame's
// plane and the circle about (3, 0, 1) of radius sqrt(17) in the plane x = 3 share (3, 4, 0) and
// (3, -4, 0); of radius sqrt(18) none.
TEST(ZuArcWrapperIntersections, CirclesInPlanesAtRightAngles) {
    const ZuCircArc3d a(framed(0, 0), kEz, 5.0);
    const ZuCircArc3d b(framed(3, 0, 1), kEx, std::sqrt(17.0));
    int count = -1;
    ZuPoint3d p1, p2;
    EXPECT_EQ(a.intersectWith(b, count, p1, p2, ZuTol()), 1);
    expectSamePoints(count, p1, p2, {framed(3, 4), framed(3, -4)});
    b.intersectWith(a, count, p1, p2, ZuTol());
    expectSamePoints(count, p1, p2, {framed(3, 4), framed(3, -4)});
    const ZuCircArc3d c(framed(3, 0, 1), kEx, std::sqrt(18.0));
    EXPECT_EQ(a.intersectWith(c, count, p1, p2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
}

namespace {

// An ellipse about (1, 2, 0) of radii R along x and r along y and the line L(s) = L0 + s·D
// seen along w: the image of L(s) on z = 0 along w is P(s) = L(s) - (L(s).z / w.z)·w, and
// P(s) on the ellipse is a quadratic in s.
struct SeenCase {
    double R, r;
    ZuPoint3d l0;
    ZuVector3d d, w;
};

// The parameters s of the line points whose images lie on the ellipse.
std::vector<double> seenParams(const SeenCase& c) {
    const double kx = c.w.x / c.w.z, ky = c.w.y / c.w.z;
    // P(s) - centre = (x0 + x1 s, y0 + y1 s).
    const double x0 = c.l0.x - c.l0.z * kx - 1.0, x1 = c.d.x - c.d.z * kx;
    const double y0 = c.l0.y - c.l0.z * ky - 2.0, y1 = c.d.y - c.d.z * ky;
    const double a = x1 * x1 / (c.R * c.R) + y1 * y1 / (c.r * c.r);
    const double b = 2.0 * (x0 * x1 / (c.R * c.R) + y0 * y1 / (c.r * c.r));
    const double k = x0 * x0 / (c.R * c.R) + y0 * y0 / (c.r * c.r) - 1.0;
    const double disc = b * b - 4.0 * a * k;
    if (disc < 0.0)
        return {};
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    return {q / a, k / q};
}

ZuPoint3d linePoint(const SeenCase& c, double s) {
    return c.l0 + s * c.d;
}
ZuPoint3d imagePoint(const SeenCase& c, double s) {
    const ZuPoint3d l = linePoint(c, s);
    return l - (l.z / c.w.z) * c.w;
}

// The found pairs are the expected pairs (arc point with its line point) in some order.
void expectSamePairs(int count, const ZuPoint3d& a1, const ZuPoint3d& a2, const ZuPoint3d& l1,
                     const ZuPoint3d& l2, const std::vector<ZuPoint3d>& arcPoints,
                     const std::vector<ZuPoint3d>& linePoints) {
    ASSERT_EQ(count, static_cast<int>(arcPoints.size()));
    const ZuPoint3d a[2] = {a1, a2}, l[2] = {l1, l2};
    std::vector<bool> used(arcPoints.size(), false);
    for (int i = 0; i < count; ++i) {
        bool matched = false;
        for (size_t j = 0; j < arcPoints.size() && !matched; ++j)
            if (!used[j] && a[i].distanceTo(arcPoints[j]) < kClose &&
                l[i].distanceTo(linePoints[j]) < kClose)
                used[j] = matched = true;
        EXPECT_TRUE(matched) << "pair " << i << " is no expected pair";
    }
}

const SeenCase kSeen[] = {
    {3.0, 2.0, {0, 0, 4}, {1, 0.5, 0.3}, {0.2, -0.1, 1}},
    {2.5, 2.5, {0, 0, 4}, {1, 0.5, 0.3}, {0.2, -0.1, 1}},
    {3.0, 1.0, {-2, 5, -3}, {0.4, -1, 0.7}, {-0.5, 0.3, -2}},
    {2.0, 2.0, {-2, 5, -3}, {0.4, -1, 0.7}, {-0.5, 0.3, -2}},
};

} // namespace

// An arc and a line that miss each other in space meet where their images along the
// direction cross: the points are those of the closed form, each arc point with the line point
// behind it.
TEST(ZuArcWrapperIntersections, ProjectedIntersectionsOfArcAndLine) {
    for (const SeenCase& c : kSeen) {
        SCOPED_TRACE(testing::Message() << "R " << c.R << " r " << c.r << " l0.z " << c.l0.z);
        const std::vector<double> s = seenParams(c);
        ASSERT_EQ(s.size(), 2u);
        std::vector<ZuPoint3d> arcPoints, linePoints;
        for (double t : s) {
            arcPoints.push_back(framed(imagePoint(c, t)));
            linePoints.push_back(framed(linePoint(c, t)));
        }
        const ZuLine3d line(framed(c.l0), turned(c.d));
        const ZuVector3d w = turned(c.w);
        int count = -1;
        ZuPoint3d a1, a2, l1, l2;
        const ZuEllipArc3d e(framed(1, 2), kEx, kEy, c.R, c.r);
        EXPECT_EQ(e.projIntersectWith(line, w, count, a1, a2, l1, l2, ZuTol()), 1);
        expectSamePairs(count, a1, a2, l1, l2, arcPoints, linePoints);
        // The direction reversed sees the same.
        e.projIntersectWith(line, -3.0 * w, count, a1, a2, l1, l2, ZuTol());
        expectSamePairs(count, a1, a2, l1, l2, arcPoints, linePoints);
        if (c.R == c.r) {
            const ZuCircArc3d circle(framed(1, 2), -kEz, c.R);
            EXPECT_EQ(circle.projIntersectWith(line, w, count, a1, a2, l1, l2, ZuTol()), 1);
            expectSamePairs(count, a1, a2, l1, l2, arcPoints, linePoints);
        }

        // An arc about the first point only keeps that pair.
        const ZuPoint3d first = imagePoint(c, s[0]);
        const double phi = std::atan2((first.y - 2.0) / c.r, (first.x - 1.0) / c.R);
        const ZuEllipArc3d piece(framed(1, 2), kEx, kEy, c.R, c.r, phi - 0.2, phi + 0.2);
        piece.projIntersectWith(line, w, count, a1, a2, l1, l2, ZuTol());
        expectSamePairs(count, a1, a2, l1, l2, {arcPoints[0]}, {linePoints[0]});
        // A segment over the second point only keeps that pair.
        const ZuLineSeg3d seg(framed(linePoint(c, s[1] - 0.1)), framed(linePoint(c, s[1] + 0.1)));
        e.projIntersectWith(seg, w, count, a1, a2, l1, l2, ZuTol());
        expectSamePairs(count, a1, a2, l1, l2, {arcPoints[1]}, {linePoints[1]});
    }
}

TEST(ZuArcWrapperIntersections, ProjectedIntersectionsWithoutAnAnswer) {
    const ZuEllipArc3d e(framed(1, 2), kEx, kEy, 3.0, 2.0);
    const ZuCircArc3d circle(framed(1, 2), kEz, 2.0);
    int count = -1;
    ZuPoint3d a1(7, 7, 7), a2(7, 7, 7), l1(7, 7, 7), l2(7, 7, 7);
    // A line over the arc's plane along its axis seen along a direction in that plane: the
    // swept plane is parallel to the arc's.
    const ZuLine3d over(framed(0, 0, 1), kEx);
    EXPECT_EQ(e.projIntersectWith(over, kEy, count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(circle.projIntersectWith(over, kEx + kEy, count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
    // No direction.
    const ZuLine3d across(framed(0, 0, 1), kEx + kEz);
    EXPECT_EQ(e.projIntersectWith(across, ZuVector3d(), count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
    // A line whose image passes by the ellipse: seen straight down, the line x = 5 misses the
    // ellipse about (1, 2) of radius 3 along x.
    const ZuLine3d beside(framed(5, 0, 4), kEy + kEz);
    EXPECT_EQ(e.projIntersectWith(beside, kEz, count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(a1, ZuPoint3d(7, 7, 7));
    EXPECT_EQ(l1, ZuPoint3d(7, 7, 7));
    // Seen straight down, x = 4 touches it at (4, 2).
    const ZuLine3d touching(framed(4, 0, 4), kEy + kEz);
    e.projIntersectWith(touching, kEz, count, a1, a2, l1, l2, ZuTol());
    expectSamePairs(count, a1, a2, l1, l2, {framed(4, 2)}, {framed(4, 2, 6)});
}

// A line along the direction is seen as a point: it meets the arc where it pierces it.
TEST(ZuArcWrapperIntersections, ProjectedIntersectionsOfALineSeenEndOn) {
    const ZuEllipArc3d e(framed(1, 2), kEx, kEy, 3.0, 2.0, 0.0, kPi);
    const ZuVector3d w = turned(ZuVector3d(0.2, -0.1, 1));
    const double phi = 1.1;
    const ZuPoint3d q = framed(1 + 3 * std::cos(phi), 2 + 2 * std::sin(phi));
    const ZuLine3d sight(q + 3.0 * w, -2.0 * w);
    int count = -1;
    ZuPoint3d a1, a2, l1, l2;
    EXPECT_EQ(e.projIntersectWith(sight, w, count, a1, a2, l1, l2, ZuTol()), 1);
    ASSERT_EQ(count, 1);
    EXPECT_LT(a1.distanceTo(q), kClose);
    EXPECT_TRUE(sight.isOn(l1, ZuTol()));
    // Through a point of the full ellipse off the arc, and through its inside: nothing.
    const ZuPoint3d off = framed(1 + 3 * std::cos(-phi), 2 + 2 * std::sin(-phi));
    const ZuLine3d offSight(off + w, w);
    EXPECT_EQ(e.projIntersectWith(offSight, w, count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
    const ZuLine3d inside(framed(1.5, 2.5) + w, w);
    EXPECT_EQ(e.projIntersectWith(inside, w, count, a1, a2, l1, l2, ZuTol()), 0);
    EXPECT_EQ(count, 0);
}

// A wrapper whose block was refused, on either side, meets nothing and writes no point.
TEST(ZuArcWrapperIntersections, WrappersWithoutImplementation) {
    const ZuCircArc2d full2(ZuPoint2d(0, 0), 5.0), other2(ZuPoint2d(6, 0), 5.0);
    const ZuCircArc3d full3(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 5.0),
        other3(ZuPoint3d(6, 0, 0), ZuVector3d(0, 0, 1), 5.0);
    const ZuEllipArc3d ellipse(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                               2.0);
    const ZuLine3d line(ZuPoint3d(0, 0, 4), ZuVector3d(1, 0.5, 0.3));
    const ZuVector3d w(0.2, -0.1, 1);
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    const ZuCircArc2d empty2;
    const ZuCircArc3d empty3;
    const ZuEllipArc3d emptyEllipse;
    const ZuLine3d emptyLine;
    hooks.failFrom(0);
    for (const ZuEntity2d* e : {static_cast<const ZuEntity2d*>(&empty2)})
        ASSERT_EQ(ZuImpEntity3d::impEntity3d(*e), nullptr);
    for (const ZuEntity3d* e :
         {static_cast<const ZuEntity3d*>(&empty3), static_cast<const ZuEntity3d*>(&emptyEllipse),
          static_cast<const ZuEntity3d*>(&emptyLine)})
        ASSERT_EQ(ZuImpEntity3d::impEntity3d(*e), nullptr);

    const ZuPoint2d mark2(7, 7);
    const ZuPoint3d mark3(7, 7, 7);
    for (int side = 0; side < 2; ++side) {
        int count = -1;
        ZuPoint2d p1 = mark2, p2 = mark2;
        const ZuCircArc2d& a2 = side ? full2 : empty2;
        const ZuCircArc2d& b2 = side ? empty2 : other2;
        EXPECT_EQ(a2.intersectWith(b2, count, p1, p2, ZuTol()), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(p1, mark2);
        EXPECT_EQ(p2, mark2);

        count = -1;
        ZuPoint3d q1 = mark3, q2 = mark3, q3 = mark3, q4 = mark3;
        const ZuCircArc3d& a3 = side ? full3 : empty3;
        const ZuCircArc3d& b3 = side ? empty3 : other3;
        EXPECT_EQ(a3.intersectWith(b3, count, q1, q2, ZuTol()), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(q1, mark3);
        EXPECT_EQ(q2, mark3);

        const ZuLine3d& l = side ? emptyLine : line;
        count = -1;
        EXPECT_EQ((side ? full3 : empty3).projIntersectWith(l, w, count, q1, q2, q3, q4, ZuTol()),
                  0);
        EXPECT_EQ(count, 0);
        count = -1;
        EXPECT_EQ(
            (side ? ellipse : emptyEllipse).projIntersectWith(l, w, count, q1, q2, q3, q4, ZuTol()),
            0);
        EXPECT_EQ(count, 0);
        for (const ZuPoint3d& q : {q1, q2, q3, q4})
            EXPECT_EQ(q, mark3);
    }
    // The full wrappers with their implementations do meet.
    int count = 0;
    ZuPoint3d a1, a2, l1, l2;
    full3.intersectWith(other3, count, a1, a2, ZuTol());
    EXPECT_EQ(count, 2);
    ellipse.projIntersectWith(line, w, count, a1, a2, l1, l2, ZuTol());
    EXPECT_EQ(count, 2);
}
