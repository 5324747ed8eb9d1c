// Straight curves made from others: projection, moving an end, merging and joining, and the
// tangent segments to circles, ellipses and other curves, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::CountingHooks;

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double dist(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.distanceTo(b);
}
double dist(const ZuVector3d& a, const ZuVector3d& b) {
    return (a - b).length();
}

ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

int stored(const ZuImpEntity3d& e) {
    return static_cast<int>(e.entityType());
}

void make2d(ZuImpLinearEnt3d& e) {
    e.setEntity2d(nullptr, static_cast<Zu::EntityId>(e.type(1) - 1));
}

ZuImpLinearEnt3d segment(const ZuPoint3d& a, const ZuPoint3d& b) {
    return ZuImpLinearEnt3d(a, b, 1, 1);
}

// A full circle of the XY plane whose parameter is the angle.
ZuImpEllipArc3d circle(const ZuPoint3d& c, double r) {
    return ZuImpEllipArc3d(c, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), r, r, 0.0, kTwoPi);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Projection

TEST(LinearEdit, ProjectionKeepsTheParameterOfEveryPoint) {
    const ZuImpPlanarEnt xy;
    const ZuImpPlanarEnt tilted(ZuPoint3d(1, -2, 0.5), ZuVector3d(1, 2, 3));
    struct Row {
        const char* name;
        ZuImpLinearEnt3d line;
        const ZuImpPlanarEnt* plane;
        ZuVector3d dir;
        int code;
    };
    const Row rows[] = {
        {"segment onto XY", segment(ZuPoint3d(0, 0, 1), ZuPoint3d(1, 0, 2)), &xy,
         ZuVector3d(0, 0, 1), Zu::kLineSeg3d},
        {"ray, oblique", ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, -1, 2), 1, 0), &xy,
         ZuVector3d(1, 1, -2), Zu::kRay3d},
        {"line onto a tilted plane",
         ZuImpLinearEnt3d(ZuPoint3d(-1, 0, 4), ZuVector3d(0, 2, 1), 0, 0), &tilted,
         ZuVector3d(0.3, -0.2, 1), Zu::kLine3d},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountingHooks hooks;
        ZuImpEntity3d* image = row.line.project(*row.plane, row.dir, ZuContext::gTol);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->isKindOf(Zu::kLinearEnt3d, 0));
        const ZuImpLinearEnt3d& l = static_cast<const ZuImpLinearEnt3d&>(*image);
        EXPECT_EQ(stored(l), row.code);
        const ZuImpInterval a = intervalOf(row.line), b = intervalOf(l);
        EXPECT_EQ(a.isBoundedBelow(), b.isBoundedBelow());
        EXPECT_EQ(a.isBoundedAbove(), b.isBoundedAbove());
        const ZuVector3d n = row.plane->normal();
        for (double t : {-2.0, 0.0, 0.4, 1.0, 3.5}) {
            const ZuPoint3d p = row.line.evalPoint(t);
            const double h = (row.plane->pointOnPlane() - p).dotProduct(n) / row.dir.dotProduct(n);
            EXPECT_LT(dist(l.evalPoint(t), p + h * row.dir), 1e-13);
            EXPECT_NEAR(row.plane->signedDistanceTo(l.evalPoint(t)), 0.0, 1e-13);
        }
        delete image;
        EXPECT_EQ(hooks.live(), 0);
    }
    // A sloping segment dropped straight down onto XY keeps its parameters.
    ZuImpEntity3d* image = rows[0].line.project(xy, ZuVector3d(0, 0, 1), ZuContext::gTol);
    const ZuImpLinearEnt3d& l = static_cast<const ZuImpLinearEnt3d&>(*image);
    EXPECT_EQ(dist(l.pointOnLine(), ZuPoint3d(0, 0, 0)), 0.0);
    EXPECT_EQ(dist(l.velocity(), ZuVector3d(1, 0, 0)), 0.0);
    EXPECT_EQ(intervalOf(l).lowerBound(), 0.0);
    EXPECT_EQ(intervalOf(l).upperBound(), 1.0);
    delete image;
}

TEST(LinearEdit, ProjectionAlongTheLineGivesAPointAndAlongThePlaneNothing) {
    const ZuImpPlanarEnt xy;
    ZuImpLinearEnt3d line(ZuPoint3d(1, 2, 3), ZuVector3d(0.5, 0, 1), 0, 0);
    make2d(line); // a position is a 3D position all the same
    CountingHooks hooks;
    ZuImpEntity3d* image = line.project(xy, ZuVector3d(-1, 0, -2), ZuContext::gTol);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(stored(*image), Zu::kPosition3d);
    EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(image)->point(), ZuPoint3d(-0.5, 2, 0)), 1e-15);
    delete image;
    // Along the plane, a zero direction, an unusable tolerance: no image.
    for (const ZuVector3d& dir : {ZuVector3d(1, 1, 0), ZuVector3d(0, 0, 0)})
        EXPECT_EQ(line.project(xy, dir, ZuContext::gTol), nullptr);
    ZuTol bad;
    bad.setEqualVector(kNaN);
    EXPECT_EQ(line.project(xy, ZuVector3d(0, 0, 1), bad), nullptr);
    // A refused block gives null and leaks nothing.
    EXPECT_EQ(zutest::forEachAllocationFailure(
                  [&] { delete line.project(xy, ZuVector3d(0, 1, 1), ZuContext::gTol); }),
              1);
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Moving an end, merging and joining

TEST(LinearEdit, TweakMovesOneEndAndMakesASegment) {
    struct Row {
        ZuImpLinearEnt3d line;
        int moveStart;
        ZuPoint3d p, wantPoint;
        ZuVector3d wantDir;
    };
    const Row rows[] = {
        {segment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)), 1, ZuPoint3d(-1, 0, 0),
         ZuPoint3d(-1, 0, 0), ZuVector3d(3, 0, 0)},
        {segment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)), 0, ZuPoint3d(5, 0, 0), ZuPoint3d(0, 0, 0),
         ZuVector3d(5, 0, 0)},
        // A ray's open side keeps its stored value 0: its end is its base point.
        {ZuImpLinearEnt3d(ZuPoint3d(1, 1, 1), ZuVector3d(0, 2, 0), 1, 0), 0, ZuPoint3d(1, 5, 1),
         ZuPoint3d(1, 1, 1), ZuVector3d(0, 4, 0)},
    };
    for (const Row& row : rows) {
        ZuImpLinearEnt3d l = row.line;
        EXPECT_EQ(l.tweak(row.moveStart, row.p), 1);
        EXPECT_EQ(dist(l.pointOnLine(), row.wantPoint), 0.0);
        EXPECT_EQ(dist(l.velocity(), row.wantDir), 0.0);
        EXPECT_EQ(stored(l), Zu::kLineSeg3d);
        EXPECT_TRUE(intervalOf(l).isBounded());
    }
    ZuImpLinearEnt3d flat = segment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
    make2d(flat);
    flat.tweak(1, ZuPoint3d(-1, 0, 0));
    EXPECT_EQ(stored(flat), -Zu::kLineSeg2d);
}

TEST(LinearEdit, JoinWithTakesInAPieceThatStartsOnThisOne) {
    const ZuPoint3d o(0, 0, 0), x1(1, 0, 0), x2(2, 0, 0), x3(3, 0, 0);
    struct Row {
        const char* name;
        ZuImpLinearEnt3d other;
        bool joined;
        ZuPoint3d end; // of the merged segment, which starts at o
    };
    const ZuImpLinearEnt3d base = segment(o, x2);
    const Row rows[] = {
        {"adjacent", segment(x2, x3), true, x3},
        {"overlapping", segment(x1, x3), true, x3},
        {"inside: the union is this piece", segment(ZuPoint3d(0.5, 0, 0), x1), true, x2},
        {"beyond the end", segment(ZuPoint3d(2.5, 0, 0), x3), false, x2},
        {"wholly before", segment(ZuPoint3d(-3, 0, 0), ZuPoint3d(-1, 0, 0)), false, x2},
        {"ending at this start", segment(ZuPoint3d(-1, 0, 0), o), false, x2},
        {"opposite sense", segment(x3, x1), false, x2},
        {"not collinear", segment(x2, ZuPoint3d(3, 1, 0)), false, x2},
        {"parallel, off the carrier", segment(ZuPoint3d(2, 1e-3, 0), ZuPoint3d(3, 1e-3, 0)), false,
         x2},
        {"a ray", ZuImpLinearEnt3d(x1, ZuVector3d(1, 0, 0), 1, 0), false, x2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZuImpLinearEnt3d l = base;
        EXPECT_EQ(l.joinWith(row.other, ZuContext::gTol), row.joined);
        EXPECT_EQ(dist(l.startPoint(), o), 0.0);
        EXPECT_LT(dist(l.endPoint(), row.end), 1e-15);
        EXPECT_GT(l.velocity().x, 0.0); // the direction is kept
    }
    // Longer and slower: the direction is the end minus the start, whatever the speeds.
    ZuImpLinearEnt3d fast(o, ZuVector3d(4, 0, 0), 1, 0);
    fast.setInterval(ZuImpInterval(0.0, 0.5), 0);
    EXPECT_TRUE(fast.joinWith(ZuImpLinearEnt3d(x2, ZuVector3d(0.25, 0, 0), 1, 1), ZuContext::gTol));
    EXPECT_LT(dist(fast.endPoint(), ZuPoint3d(2.25, 0, 0)), 1e-15);
    // A curve that presents itself as 2D, and a line that is not bounded below, merge nothing.
    ZuImpLinearEnt3d flat = segment(x2, x3);
    make2d(flat);
    ZuImpLinearEnt3d l = base;
    EXPECT_FALSE(l.joinWith(flat, ZuContext::gTol));
    ZuImpLinearEnt3d line;
    EXPECT_FALSE(line.joinWith(segment(x2, x3), ZuContext::gTol));
}

TEST(LinearEdit, JoinGivesASegmentOrACompositeAndLeaksNothing) {
    CountingHooks hooks;
    const ZuImpLinearEnt3d a = segment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
    const ZuTol& tol = ZuContext::gTol;
    // Only a segment joins, and only a curve with both ends.
    ZuImpLinearEnt3d line, ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0);
    ZuImpLinearEnt3d b = segment(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0));
    EXPECT_EQ(line.join(&b, tol), nullptr);
    EXPECT_EQ(a.join(&ray, tol), nullptr);
    EXPECT_EQ(a.join(nullptr, tol), nullptr);

    ZuImpCurve3d* merged = a.join(&b, tol);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(stored(*merged), Zu::kLineSeg3d);
    EXPECT_LT(dist(static_cast<ZuImpLinearEnt3d*>(merged)->endPoint(), ZuPoint3d(3, 0, 0)), 1e-15);
    delete merged;

    // A corner: the abstract curve's composite of copies of both.
    ZuImpLinearEnt3d c = segment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0));
    ZuImpCurve3d* corner = a.join(&c, tol);
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->isKindOf(Zu::kCompositeCurve3d, 0));
    {
        WyArray<void*> members;
        static_cast<ZuImpCompositeCurve3d*>(corner)->getCurveList(members);
        EXPECT_EQ(members.length(), 2);
    }
    delete corner;

    // A composite whose first member continues this segment: the merged segment first, copies
    // of the rest after it.
    ZuImpLinearEnt3d m1 = segment(ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0));
    ZuImpLinearEnt3d m2 = segment(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0));
    {
        WyArray<void*> list;
        list.append(&m1);
        list.append(&m2);
        ZuImpCompositeCurve3d path(list, 0);
        ZuImpCurve3d* joined = a.join(&path, tol);
        ASSERT_NE(joined, nullptr);
        ASSERT_TRUE(joined->isKindOf(Zu::kCompositeCurve3d, 0));
        WyArray<void*> parts;
        static_cast<ZuImpCompositeCurve3d*>(joined)->getCurveList(parts);
        ASSERT_EQ(parts.length(), 2);
        const ZuImpLinearEnt3d* first = static_cast<const ZuImpLinearEnt3d*>(parts[0]);
        EXPECT_LT(dist(first->startPoint(), ZuPoint3d(0, 0, 0)), 1e-15);
        EXPECT_LT(dist(first->endPoint(), ZuPoint3d(2, 0, 0)), 1e-15);
        EXPECT_NE(parts[1], static_cast<void*>(&m2));
        EXPECT_LT(
            dist(static_cast<const ZuImpLinearEnt3d*>(parts[1])->endPoint(), ZuPoint3d(2, 2, 0)),
            1e-15);
        delete joined;

        // Every refused block on the way gives null or a whole composite, and leaks nothing.
        const long runs = zutest::forEachAllocationFailure([&] { delete a.join(&path, tol); });
        EXPECT_GT(runs, 2);
    }
    EXPECT_GE(zutest::forEachAllocationFailure([&] { delete a.join(&b, tol); }), 1);
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Tangent segments

TEST(LinearTangent, CommonTangentsOfTwoCirclesAreAllFourClosedForms) {
    struct Pair {
        ZuPoint3d c1;
        double r1;
        ZuPoint3d c2;
        double r2;
    };
    const Pair pairs[] = {
        {ZuPoint3d(0, 0, 0), 1.0, ZuPoint3d(5, 0, 0), 2.0},
        {ZuPoint3d(1, -2, 0), 0.5, ZuPoint3d(-2, 2, 0), 1.5},
        {ZuPoint3d(0, 0, 0), 1.0, ZuPoint3d(4, 0, 0), 1.0},
    };
    for (const Pair& pr : pairs) {
        const ZuImpEllipArc3d k1 = circle(pr.c1, pr.r1), k2 = circle(pr.c2, pr.r2);
        const ZuVector3d between = pr.c2 - pr.c1;
        const double d = between.length(), base = std::atan2(between.y, between.x);
        // The tangent point on each circle at the angle of its radius: the outer tangents at
        // base +- acos((r1 - r2) / d) on both circles, the inner ones at base +- acos((r1 +
        // r2) / d) on the first and half a turn on from that on the second.
        struct Tangent {
            double a1, a2;
        };
        const double outer = std::acos((pr.r1 - pr.r2) / d), inner = std::acos((pr.r1 + pr.r2) / d);
        const Tangent tangents[] = {{base + outer, base + outer},
                                    {base - outer, base - outer},
                                    {base + inner, base + inner + kPi},
                                    {base - inner, base - inner + kPi}};
        for (const Tangent& tg : tangents) {
            double t1 = tg.a1 + 0.15, t2 = tg.a2 - 0.1;
            int success = 0;
            ZuImpLinearEnt3d l;
            l.set(k1, k2, t1, t2, success);
            ASSERT_EQ(success, 1);
            const ZuPoint3d p1 = pr.c1 + pr.r1 * ZuVector3d(std::cos(tg.a1), std::sin(tg.a1), 0);
            const ZuPoint3d p2 = pr.c2 + pr.r2 * ZuVector3d(std::cos(tg.a2), std::sin(tg.a2), 0);
            EXPECT_LT(dist(l.startPoint(), p1), 1e-12);
            EXPECT_LT(dist(l.endPoint(), p2), 1e-12);
            EXPECT_NEAR(std::remainder(t1 - tg.a1, kTwoPi), 0.0, 1e-12);
            EXPECT_NEAR(std::remainder(t2 - tg.a2, kTwoPi), 0.0, 1e-12);
            EXPECT_EQ(stored(l), Zu::kLineSeg3d);
        }
    }
    // The stated case: r = 1 at the origin and r = 2 at (5, 0), from near the upper points.
    const ZuImpEllipArc3d k1 = circle(ZuPoint3d(0, 0, 0), 1.0),
                          k2 = circle(ZuPoint3d(5, 0, 0), 2.0);
    double t1 = 1.5, t2 = 1.5;
    int success = 0;
    const ZuImpLinearEnt3d made(k1, k2, t1, t2);
    EXPECT_LT(dist(made.startPoint(), ZuPoint3d(-0.2, std::sqrt(0.96), 0)), 1e-12);
    EXPECT_LT(dist(made.endPoint(), ZuPoint3d(4.6, 2 * std::sqrt(0.96), 0)), 1e-12);
    // A 2D-backed segment stays one; a start that is no number fails within its steps.
    ZuImpLinearEnt3d flat(1, 1);
    make2d(flat);
    t1 = 1.5;
    t2 = 1.5;
    flat.set(k1, k2, t1, t2, success);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(stored(flat), -Zu::kLineSeg2d);
    t1 = kNaN;
    flat.set(k1, k2, t1, t2, success);
    EXPECT_EQ(success, 0);
}

TEST(LinearTangent, TangentsFromAPointToACircle) {
    const ZuImpEllipArc3d unit = circle(ZuPoint3d(0, 0, 0), 1.0);
    const ZuImpEllipArc3d quarter(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1,
                                  1, 0.0, kPi / 2);
    const double h = std::sqrt(3.0) / 2;
    const double phi = std::atan2(0.6, 1.2), alpha = std::acos(1.0 / std::hypot(1.2, 0.6));
    struct Row {
        const char* name;
        const ZuImpEllipArc3d* curve;
        ZuPoint3d q;
        double start;
        int success;
        ZuPoint3d touch;
        double param;
    };
    const Row rows[] = {
        {"upper", &unit, ZuPoint3d(2, 0, 0), kPi / 3 + 0.2, 1, ZuPoint3d(0.5, h, 0), kPi / 3},
        {"lower", &unit, ZuPoint3d(2, 0, 0), 5 * kPi / 3 - 0.3, 1, ZuPoint3d(0.5, -h, 0),
         5 * kPi / 3},
        // From (1.2, 0.6) the tangent points lie at phi +- alpha; from 0.3 the one below 0
        // (at phi - alpha + 2 pi) is the nearer round the ends.
        {"round the ends of the closed circle", &unit, ZuPoint3d(1.2, 0.6, 0), 0.3, 1,
         ZuPoint3d(std::cos(phi - alpha), std::sin(phi - alpha), 0), phi - alpha + kTwoPi},
        {"start far outside the quarter", &quarter, ZuPoint3d(2, 0, 0), 10.0, 1,
         ZuPoint3d(0.5, h, 0), kPi / 3},
        {"start far outside the circle", &unit, ZuPoint3d(0, -2, 0), 2 * kTwoPi + 3.5, 1,
         ZuPoint3d(-h, -0.5, 0), 7 * kPi / 6},
        {"inside", &unit, ZuPoint3d(0.5, 0, 0), 1.0, 0, ZuPoint3d(), 0},
        {"off the plane", &unit, ZuPoint3d(0, 0, 1), 1.0, 0, ZuPoint3d(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double t = row.start;
        int success = -1;
        ZuImpLinearEnt3d l(*row.curve, row.q, t, success);
        EXPECT_EQ(success, row.success);
        EXPECT_EQ(stored(l), Zu::kLineSeg3d);
        if (row.success != 1)
            continue;
        EXPECT_LT(dist(l.startPoint(), row.q), 1e-12);
        EXPECT_LT(dist(l.endPoint(), row.touch), 1e-12);
        EXPECT_NEAR(t, row.param, 1e-12);
    }
    // A point on the circle touches it without a sign change of the residual; from its own
    // parameter it is its own tangent point: success with a zero direction.
    double t = 2.0;
    int success = 0;
    ZuImpLinearEnt3d l;
    l.set(unit, ZuPoint3d(std::cos(2.0), std::sin(2.0), 0), t, success);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(l.velocity().length(), 0.0);
}

TEST(LinearTangent, TangentsFromAPointToOtherCurvesTouchThem) {
    // The ellipse x^2/9 + y^2 = 1 from (4, 2): the tangent points lie on the polar line
    // 4x/9 + 2y = 1 and on the ellipse.
    const ZuImpEllipArc3d ellipse(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3,
                                  1, 0.0, kTwoPi);
    const ZuPoint3d q(4, 2, 0);
    for (double start : {0.3, 2.0}) {
        double t = start;
        int success = 0;
        const ZuImpLinearEnt3d l(ellipse, q, t, success);
        ASSERT_EQ(success, 1);
        const ZuPoint3d k = l.endPoint();
        EXPECT_NEAR(k.x * k.x / 9 + k.y * k.y, 1.0, 1e-12);
        EXPECT_NEAR(4 * k.x / 9 + 2 * k.y, 1.0, 1e-12);
        EXPECT_LT(dist(ellipse.evalPoint(t), k), 1e-12);
    }
    // A sinusoid of the test kind, y = 0.3 sin(5 x) on [0, 3], seen from below: the line from
    // q to the tangent point runs along the curve's tangent there.
    zutest::TestCurve wave(zutest::makeSinusoid(0.3, 5.0), ZuImpInterval(0.0, 3.0));
    const ZuPoint3d below(1.0, -2.0, 0);
    double t = 1.2;
    int success = 0;
    const ZuImpLinearEnt3d l(wave, below, t, success);
    ASSERT_EQ(success, 1);
    const ZuVector3d tangent = wave.exactDeriv(t, 1);
    const ZuVector3d chord = wave.exactPoint(t) - below;
    EXPECT_NEAR(chord.x * tangent.y - chord.y * tangent.x, 0.0, 1e-9 * chord.length());
    EXPECT_LT(dist(l.endPoint(), wave.exactPoint(t)), 1e-12);
    // A curve that is not planar has no tangent from a point.
    zutest::TestCurve helix(zutest::makeHelix(), ZuImpInterval(0.0, kTwoPi));
    t = 1.0;
    const ZuImpLinearEnt3d none(helix, ZuPoint3d(3, 0, 0), t, success);
    EXPECT_EQ(success, 0);
}

// ---------------------------------------------------------------------------------------------
// Offsets

TEST(LinearEdit, ExactOffsetMovesACopyAcrossTheDirectionAndLinksIt) {
    CountingHooks hooks;
    {
        const ZuImpLinearEnt3d x;
        WyArray<double> starts, ends;
        starts.append(1.0);
        ends.append(2.0);
        ZuImpEntity3d* e = x.exactOffset(2.0, ZuVector3d(0, 0, 1), &starts, &ends, Zu::kExtendByArc,
                                         ZuContext::gTol);
        ASSERT_NE(e, nullptr);
        ZuImpLinearEnt3d* off = static_cast<ZuImpLinearEnt3d*>(e);
        EXPECT_EQ(dist(off->pointOnLine(), ZuPoint3d(0, 2, 0)), 0.0);
        EXPECT_EQ(dist(off->velocity(), ZuVector3d(1, 0, 0)), 0.0);
        EXPECT_EQ(stored(*off), Zu::kLine3d);
        // A straight curve has no reversal stretches: both lists come back empty.
        EXPECT_EQ(starts.length(), 0);
        EXPECT_EQ(ends.length(), 0);
        EXPECT_EQ(off->offsetBaseCurve(), &x);
        delete off;

        // Distance 0 is a plain copy, linked all the same; the side follows the normal and the
        // sign, whatever the speed.
        ZuImpLinearEnt3d seg(ZuPoint3d(1, 1, 1), ZuVector3d(0, 5, 0), 1, 1);
        make2d(seg);
        const struct {
            double d;
            ZuVector3d normal;
            ZuPoint3d start;
        } rows[] = {{0.0, ZuVector3d(0, 0, 1), ZuPoint3d(1, 1, 1)},
                    {1.5, ZuVector3d(0, 0, 3), ZuPoint3d(-0.5, 1, 1)},
                    {-1.5, ZuVector3d(0, 0, 1), ZuPoint3d(2.5, 1, 1)},
                    {0.5, ZuVector3d(1, 0, 0), ZuPoint3d(1, 1, 1.5)},
                    // A normal along the direction with no distance to go: the copy.
                    {0.0, ZuVector3d(0, 1, 0), ZuPoint3d(1, 1, 1)}};
        for (const auto& row : rows) {
            ZuImpEntity3d* o = seg.exactOffset(row.d, row.normal, nullptr, nullptr,
                                               Zu::kExtendByArc, ZuContext::gTol);
            ASSERT_NE(o, nullptr);
            const ZuImpLinearEnt3d& l = static_cast<const ZuImpLinearEnt3d&>(*o);
            EXPECT_LT(dist(l.startPoint(), row.start), 1e-15);
            EXPECT_EQ(dist(l.velocity(), ZuVector3d(0, 5, 0)), 0.0);
            EXPECT_EQ(stored(l), -Zu::kLineSeg2d);
            EXPECT_EQ(static_cast<const ZuImpCurve3d&>(l).offsetBaseCurve(), &seg);
            delete o;
        }
        // No side to move to, or no usable tolerance: no offset.
        EXPECT_EQ(seg.exactOffset(1.0, ZuVector3d(0, 2, 0), nullptr, nullptr, Zu::kExtendByArc,
                                  ZuContext::gTol),
                  nullptr);
        EXPECT_EQ(seg.exactOffset(1.0, ZuVector3d(0, 0, 0), nullptr, nullptr, Zu::kExtendByArc,
                                  ZuContext::gTol),
                  nullptr);
        ZuTol bad;
        bad.setEqualPoint(-1.0);
        EXPECT_EQ(
            seg.exactOffset(1.0, ZuVector3d(0, 0, 1), nullptr, nullptr, Zu::kExtendByArc, bad),
            nullptr);

        // The library's constant is offset without a link.
        ZuImpEntity3d* c = ZuImpLinearEnt3d::kYAxis.exactOffset(
            1.0, ZuVector3d(0, 0, 1), nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(dist(static_cast<ZuImpLinearEnt3d*>(c)->pointOnLine(), ZuPoint3d(-1, 0, 0)), 0.0);
        EXPECT_EQ(static_cast<ZuImpCurve3d*>(c)->offsetBaseCurve(), nullptr);
        delete c;

        // The base waits for its offset: its deletion is pending while the offset holds it.
        ZuImpLinearEnt3d* base = new ZuImpLinearEnt3d(ZuPoint3d(), ZuVector3d(1, 0, 0), 1, 1);
        ZuImpEntity3d* held = base->exactOffset(1.0, ZuVector3d(0, 0, 1), nullptr, nullptr,
                                                Zu::kExtendByArc, ZuContext::gTol);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(base->deleteIfNotUsed(), 0);
        EXPECT_EQ(static_cast<ZuImpCurve3d*>(held)->offsetBaseCurve(), base);
        delete held; // the base goes with the link
        // Refused blocks give null and leak nothing.
        EXPECT_GE(zutest::forEachAllocationFailure([&] {
                      delete seg.exactOffset(1.0, ZuVector3d(0, 0, 1), nullptr, nullptr,
                                             Zu::kExtendByArc, ZuContext::gTol);
                  }),
                  1);
    }
    EXPECT_EQ(hooks.live(), 0);
}
