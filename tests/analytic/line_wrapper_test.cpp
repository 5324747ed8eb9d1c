// The public lines, rays and segments: what each member hands to the implementation and gives
// back, the 2D classes as the 3D ones at z = 0, and wrappers without an implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "ZuBoundedPlane.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLineSeg2d.h"
#include "ZuLineSeg3d.h"
#include "ZuPlane.h"
#include "ZuRay2d.h"
#include "ZuRay3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/RefusedImplementation.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::near;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kTwoPi = 6.283185307179586;

// An unchecked downcast: the wrapper must hold an implementation and it must be a linear one.
// Tests that work on wrappers without an implementation therefore look at impOf directly and do
// not come through here.
const ZuImpLinearEnt3d& lineOf(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpLinearEnt3d*>(impOf(&w));
}

const ZuImpPlanarEnt& planeOf(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpPlanarEnt*>(impOf(&w));
}

// Reads the raw code in the implementation, which is negative for the 2D classes: a ZuRay2d stores
// -26 where its type is 26. The sign is what tells a 2D wrapper's implementation from a 3D one's.
// It dereferences the implementation, so an empty wrapper must not be passed.
int stored(const ZuEntityWrapper& w) {
    return static_cast<int>(impOf(&w)->entityType());
}

// The implementation's interval with -inf or +inf on an open side.
struct Range {
    double lower, upper;
};
// A bound is read only on a side that is bounded, and an open side becomes an infinity. That lets
// a test compare ranges with plain equality: a line gives -inf to +inf, a ray 0 to +inf and a
// segment 0 to 1.
Range rangeOf(const ZuEntityWrapper& w) {
    ZuImpInterval iv;
    lineOf(w).getInterval(iv, 0, 0);
    return {iv.isBoundedBelow() ? iv.lowerBound() : -kInf,
            iv.isBoundedAbove() ? iv.upperBound() : kInf};
}

ZuPoint3d lift(const ZuPoint2d& p) {
    return ZuPoint3d(p.x, p.y, 0.0);
}
ZuVector3d lift(const ZuVector2d& v) {
    return ZuVector3d(v.x, v.y, 0.0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and setters

TEST(LineWrappers, ConstructorsBuildTheirKindAndStoreItsCode) {
    // The hooks outlive the inner block on purpose. The wrappers made inside are destroyed at its
    // closing brace, so the count of live blocks read afterwards must be zero; read inside the
    // block, it would still include objects in use.
    CountingHooks hooks;
    {
        struct Row {
            const char* name;
            // A row hands its wrapper to a callback instead of returning it. The wrappers have
            // different classes, and passing a reference to the temporary avoids slicing it or
            // copying it to another address, which the back pointer check below depends on. The
            // reference is valid only during the callback.
            std::function<void(const std::function<void(const ZuEntityWrapper&)>&)> make;
            int code, type;
            ZuPoint3d at0, at1;
            Range range;
        };
        // The two pairs describe the same curve, since (1, 2) + (3, 4) = (4, 6). The point-vector
        // and the point-point constructors can therefore share the expected points at parameters 0
        // and 1.
        const ZuPoint2d p2(1, 2), q2(4, 6);
        const ZuVector2d v2(3, 4);
        const ZuPoint3d p3(1, 2, 3), q3(4, 6, 3);
        const ZuVector3d v3(3, 4, 0);
        const Range line{-kInf, kInf}, ray{0, kInf}, seg{0, 1};
        // The vector is stored unscaled, so parameter 1 lands on the point plus the whole vector:
        // the ray from (1, 1, 1) along (0, 0, 2) is at (1, 1, 3) there. The 2D rows expect a
        // negated code beside a positive type, the 3D rows the same number twice.
        const Row rows[] = {
            {"ZuLine2d()", [](auto f) { f(ZuLine2d()); }, -18, 18, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), line},
            {"ZuLine2d(p, v)", [&](auto f) { f(ZuLine2d(p2, v2)); }, -18, 18, lift(p2), lift(q2),
             line},
            {"ZuLine2d(p, q)", [&](auto f) { f(ZuLine2d(p2, q2)); }, -18, 18, lift(p2), lift(q2),
             line},
            {"ZuLine3d()", [](auto f) { f(ZuLine3d()); }, 19, 19, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), line},
            {"ZuLine3d(p, v)", [&](auto f) { f(ZuLine3d(p3, v3)); }, 19, 19, p3, q3, line},
            {"ZuLine3d(p, q)", [&](auto f) { f(ZuLine3d(p3, q3)); }, 19, 19, p3, q3, line},
            {"ZuRay2d()", [](auto f) { f(ZuRay2d()); }, -26, 26, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), ray},
            {"ZuRay2d(p, v)", [&](auto f) { f(ZuRay2d(p2, v2)); }, -26, 26, lift(p2), lift(q2),
             ray},
            {"ZuRay2d(p, q)", [&](auto f) { f(ZuRay2d(p2, q2)); }, -26, 26, lift(p2), lift(q2),
             ray},
            {"ZuRay3d()", [](auto f) { f(ZuRay3d()); }, 27, 27, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), ray},
            {"ZuRay3d(p, v)", [](auto f) { f(ZuRay3d(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 2))); },
             27, 27, ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 3), ray},
            {"ZuRay3d(p, q)", [&](auto f) { f(ZuRay3d(p3, q3)); }, 27, 27, p3, q3, ray},
            {"ZuLineSeg2d()", [](auto f) { f(ZuLineSeg2d()); }, -22, 22, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), seg},
            {"ZuLineSeg2d(p, v)", [&](auto f) { f(ZuLineSeg2d(p2, v2)); }, -22, 22, lift(p2),
             lift(q2), seg},
            {"ZuLineSeg2d(p, q)", [&](auto f) { f(ZuLineSeg2d(p2, q2)); }, -22, 22, lift(p2),
             lift(q2), seg},
            {"ZuLineSeg3d()", [](auto f) { f(ZuLineSeg3d()); }, 23, 23, ZuPoint3d(0, 0, 0),
             ZuPoint3d(1, 0, 0), seg},
            {"ZuLineSeg3d(p, v)", [&](auto f) { f(ZuLineSeg3d(p3, v3)); }, 23, 23, p3, q3, seg},
            {"ZuLineSeg3d(p, q)", [&](auto f) { f(ZuLineSeg3d(p3, q3)); }, 23, 23, p3, q3, seg},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            row.make([&](const ZuEntityWrapper& w) {
                // A fatal assertion leaves just this lambda, so a row without an implementation is
                // reported and the loop goes on to the next row. It has to come first because the
                // checks after it dereference the implementation.
                ASSERT_NE(impOf(&w), nullptr);
                EXPECT_EQ(stored(w), row.code);
                EXPECT_EQ(impOf(&w)->type(1), row.type);
                // The implementation must point back to the very wrapper that holds it. Depending
                // on the dimension the link is found through the 3D or the 2D accessor, hence the
                // either-or.
                EXPECT_EQ(impOf(&w)->entity3d(0) == &w || impOf(&w)->entity2d(0) == &w, true);
                // A tolerance of zero asks for exact equality, which is fair here: the coordinates
                // are small whole numbers whose sums have no rounding.
                EXPECT_TRUE(near(lineOf(w).evalPoint(0.0), row.at0, 0.0));
                EXPECT_TRUE(near(lineOf(w).evalPoint(1.0), row.at1, 0.0));
                EXPECT_EQ(rangeOf(w).lower, row.range.lower);
                EXPECT_EQ(rangeOf(w).upper, row.range.upper);
            });
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, SettersKeepTheCodeOfTheirKind) {
    CountingHooks hooks;
    {
        ZuLine3d line;
        line.set(ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 2));
        EXPECT_EQ(stored(line), 19);
        // From two points the velocity is their difference, (1, 1, 2) - (1, 1, 1) = (0, 0, 1).
        EXPECT_TRUE(near(lineOf(line).velocity(), ZuVector3d(0, 0, 1), 0.0));
        ZuRay2d ray;
        EXPECT_EQ(&ray.set(ZuPoint2d(1, 1), ZuVector2d(0, 3)), &ray);
        EXPECT_EQ(stored(ray), -26);
        // Setting new geometry must not widen the ray into a line: it still starts at parameter 0
        // and is open above.
        EXPECT_EQ(rangeOf(ray).lower, 0.0);
        EXPECT_EQ(rangeOf(ray).upper, kInf);
        ray.set(ZuPoint2d(0, 0), ZuPoint2d(2, 2));
        // The velocity keeps the full difference (2, 2) and is not scaled to unit length, so
        // parameter 1 remains the second point.
        EXPECT_TRUE(near(lineOf(ray).velocity(), ZuVector3d(2, 2, 0), 0.0));
        ZuRay3d ray3;
        ray3.set(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0));
        EXPECT_EQ(stored(ray3), 27);
        ray3.set(ZuPoint3d(0, 0, 1), ZuPoint3d(0, 0, 3));
        EXPECT_TRUE(near(lineOf(ray3).velocity(), ZuVector3d(0, 0, 2), 0.0));
        ZuLineSeg2d seg;
        seg.set(ZuPoint2d(3, 4), ZuVector2d(1, 1));
        EXPECT_EQ(stored(seg), -22);
        EXPECT_TRUE(near(seg.endPoint(), ZuPoint2d(4, 5), 0.0));
        seg.set(ZuPoint2d(-1, 0), ZuPoint2d(1, 0));
        EXPECT_TRUE(near(seg.startPoint(), ZuPoint2d(-1, 0), 0.0));
        ZuLineSeg3d seg3;
        seg3.set(ZuPoint3d(0, 0, 0), ZuPoint3d(0, 3, 4));
        EXPECT_EQ(stored(seg3), 23);
        // The sides 3 and 4 give sqrt(9 + 16) = 5 without rounding, so the comparison can be
        // exact.
        EXPECT_EQ(seg3.length(), 5.0);
        seg3.set(ZuPoint3d(1, 0, 0), ZuVector3d(0, 0, 2));
        EXPECT_TRUE(near(seg3.endPoint(), ZuPoint3d(1, 0, 2), 0.0));
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Segments

TEST(LineWrappers, SegmentPointsLengthAndBisectors) {
    CountingHooks hooks;
    {
        const ZuLineSeg2d unit;
        EXPECT_EQ(unit.length(), 1.0);
        EXPECT_TRUE(near(unit.midPoint(), ZuPoint2d(0.5, 0), 0.0));

        // The 2D class answers as the 3D one at z = 0, for segments in every direction.
        for (int i = 0; i < 12; ++i) {
            // The sines and cosines spread start points and directions over the plane without
            // symmetry. The first round, for example, starts at (1, 0) and runs along (3, 0.2).
            const ZuPoint2d a(std::cos(1.3 * i), 2 * std::sin(0.7 * i));
            const ZuVector2d v(3 * std::cos(0.5 * i), std::sin(2.1 * i) + 0.2);
            const ZuLineSeg2d s2(a, v);
            const ZuLineSeg3d s3(lift(a), lift(v));
            // Zero tolerance here means that both dimensions must arrive at the same bits, not
            // merely at nearby values. A 2D class that computed its answers by a different formula
            // could fail these lines while still being right to 1e-15.
            EXPECT_TRUE(near(lift(s2.startPoint()), s3.startPoint(), 0.0));
            EXPECT_TRUE(near(lift(s2.endPoint()), s3.endPoint(), 0.0));
            EXPECT_TRUE(near(lift(s2.midPoint()), s3.midPoint(), 0.0));
            EXPECT_TRUE(near(lift(s2.baryComb(0.3)), s3.baryComb(0.3), 0.0));
            EXPECT_EQ(s2.length(), s3.length());
            EXPECT_NEAR(s3.length(), v.length(), 1e-15);
            // Here the expected point is computed independently as start plus 0.3 times the
            // vector, so the last digit may differ and a small tolerance is needed.
            EXPECT_TRUE(near(s3.baryComb(0.3), lift(a) + 0.3 * lift(v), 1e-15));
        }

        // The stated bisector and perpendicular line.
        const ZuLineSeg2d s(ZuPoint2d(0, 0), ZuPoint2d(2, 0));
        ZuLine2d bisector, perp;
        // The line passed in is a default one, the x axis. Its direction (1, 0) differs from the
        // expected (0, 1), so a call that wrote nothing would be noticed.
        s.getBisector(bisector);
        EXPECT_TRUE(near(bisector.pointOnLine(), ZuPoint2d(1, 0), 0.0));
        EXPECT_TRUE(near(bisector.direction(), ZuVector2d(0, 1), 0.0));
        EXPECT_EQ(stored(bisector), -18);
        s.getPerpLine(ZuPoint2d(5, 5), perp);
        EXPECT_TRUE(near(perp.pointOnLine(), ZuPoint2d(5, 5), 0.0));
        EXPECT_TRUE(near(perp.direction(), ZuVector2d(0, 1), 0.0));
        // Along the unit direction turned counter-clockwise, whatever the speed.
        const ZuLineSeg2d slanted(ZuPoint2d(1, 1), ZuVector2d(3, 4));
        // Worked through: the midpoint is (1, 1) + (1.5, 2) = (2.5, 3). The vector (3, 4) has
        // length 5 and unit direction (0.6, 0.8), which turned a quarter counter-clockwise is
        // (-0.8, 0.6). The velocity is checked because its length would reveal a bisector that had
        // inherited the segment's speed of 5.
        slanted.getBisector(bisector);
        EXPECT_TRUE(near(bisector.pointOnLine(), ZuPoint2d(2.5, 3), 1e-15));
        EXPECT_TRUE(near(lineOf(bisector).velocity(), ZuVector3d(-0.8, 0.6, 0), 1e-15));

        // The 3D bisector is the plane through the midpoint across the segment.
        const ZuLineSeg3d s3(ZuPoint3d(1, 2, 3), ZuPoint3d(3, 2, 7));
        ZuPlane plane;
        // The segment runs along (2, 0, 4), whose unit direction is (1, 0, 2) / sqrt(5), and that
        // becomes the normal. The midpoint of (1, 2, 3) and (3, 2, 7) is (2, 2, 5).
        s3.getBisector(plane);
        EXPECT_TRUE(near(plane.pointOnPlane(), ZuPoint3d(2, 2, 5), 1e-15));
        EXPECT_TRUE(near(plane.normal(), ZuVector3d(1, 0, 2) / std::sqrt(5.0), 1e-15));
        EXPECT_EQ(stored(plane), Zu::kPlane);
        // The plane through a point at right angles to a line.
        const ZuLine3d line(ZuPoint3d(0, 0, 0), ZuVector3d(0, 3, 0));
        line.getPerpPlane(ZuPoint3d(4, 4, 4), plane);
        // The plane passes through (4, 4, 4) with the y direction as normal, so it is y = 4. The
        // point (0, 4, 0) lies in it as well and must have distance 0, wherever the plane keeps
        // its own reference point.
        EXPECT_NEAR(plane.signedDistanceTo(ZuPoint3d(0, 4, 0)), 0.0, 1e-15);
        EXPECT_TRUE(near(plane.normal(), ZuVector3d(0, 1, 0), 1e-15));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, TangentSegmentsOfPublicCurves) {
    CountingHooks hooks;
    {
        const ZuImpInterval turn(0.0, kTwoPi);
        const zutest::TestCurveWrapper3d c1(
            new zutest::TestCurve(zutest::makeCircle(1.0, ZuPoint3d(0, 0, 0)), turn));
        const zutest::TestCurveWrapper3d c2(
            new zutest::TestCurve(zutest::makeCircle(1.0, ZuPoint3d(4, 0, 0)), turn));
        // Two unit circles with centres 4 apart have several common tangents, so the starting
        // parameters choose one. Both values lie close to pi / 2, about 1.571, the top of each
        // circle, which selects the tangent y = 1 from (0, 1) to (4, 1).
        double t1 = 1.4, t2 = 1.7;
        int success = 0;
        ZuLineSeg3d common;
        EXPECT_EQ(&common.set(c1, c2, t1, t2, success), &common);
        EXPECT_EQ(success, 1);
        EXPECT_TRUE(near(common.startPoint(), ZuPoint3d(0, 1, 0), 1e-12));
        EXPECT_TRUE(near(common.endPoint(), ZuPoint3d(4, 1, 0), 1e-12));

        // The 2D class on 2D curves: the same segment at z = 0, and a 2D segment still.
        const zutest::TestCurveWrapper2d d1(
            new zutest::TestCurve(zutest::makeCircle(1.0, ZuPoint3d(0, 0, 0)), turn));
        const zutest::TestCurveWrapper2d d2(
            new zutest::TestCurve(zutest::makeCircle(1.0, ZuPoint3d(4, 0, 0)), turn));
        // The 2D run starts from the same guesses as the 3D run did. After it, the parameters and
        // the end points must match those of the 3D run exactly.
        double u1 = 1.4, u2 = 1.7;
        ZuLineSeg2d common2;
        common2.set(d1, d2, u1, u2, success);
        EXPECT_EQ(success, 1);
        EXPECT_EQ(u1, t1);
        EXPECT_EQ(u2, t2);
        EXPECT_TRUE(near(lift(common2.startPoint()), common.startPoint(), 0.0));
        EXPECT_TRUE(near(lift(common2.endPoint()), common.endPoint(), 0.0));
        EXPECT_EQ(stored(common2), -22);

        // From (2, 0) to the unit circle near pi / 3: (1/2, sqrt(3)/2).
        double t = 1.2;
        ZuLineSeg3d from;
        // The tangent point satisfies cos(t) = 1 / 2, that is radius over distance, so t is pi /
        // 3, about 1.047, and the guess 1.2 leads to it rather than to its mirror image below the
        // axis. The segment starts at the given point and ends on the curve.
        from.set(c1, ZuPoint3d(2, 0, 0), t, success);
        EXPECT_EQ(success, 1);
        EXPECT_TRUE(near(from.startPoint(), ZuPoint3d(2, 0, 0), 1e-12));
        EXPECT_TRUE(near(from.endPoint(), ZuPoint3d(0.5, std::sqrt(3.0) / 2, 0), 1e-12));
        double u = 1.2;
        ZuLineSeg2d from2;
        from2.set(d1, ZuPoint2d(2, 0), u, success);
        EXPECT_EQ(success, 1);
        EXPECT_EQ(u, t);
        EXPECT_TRUE(near(lift(from2.endPoint()), from.endPoint(), 0.0));

        // A curve without an implementation changes nothing.
        zutest::TestCurveWrapper3d empty(nullptr);
        // The value 7 is one the calls above do not report, so finding it again shows that success
        // was not written at all. The point (5, 0, 0) likewise differs from the earlier (2, 0, 0),
        // so an altered segment would show in its start point.
        success = 7;
        t = 1.2;
        from.set(empty, ZuPoint3d(5, 0, 0), t, success);
        EXPECT_EQ(success, 7);
        EXPECT_TRUE(near(from.startPoint(), ZuPoint3d(2, 0, 0), 1e-12));
        // The second curve is the empty one this time: a single missing implementation among the
        // two is enough to make the call do nothing.
        common.set(c1, empty, t1, t2, success);
        EXPECT_EQ(success, 7);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// The straight-curve roots

TEST(LineWrappers, RelationsForwardAndAgreeInTwoAndThreeDimensions) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        struct Pair {
            ZuPoint2d p1;
            ZuVector2d d1;
            ZuPoint2d p2;
            ZuVector2d d2;
        };
        // The vectors differ in length and partly in sense, so the relations cannot lean on unit
        // vectors: (1, 0) and (-2, 0) count as parallel. The third row has the product 1 * -3 + 1
        // * 3 = 0, while the last has 1 * -3 + 2 * 1 = -1 and so is neither parallel nor
        // perpendicular.
        const Pair pairs[] = {
            {ZuPoint2d(0, 0), ZuVector2d(1, 0), ZuPoint2d(0, 1), ZuVector2d(-2, 0)}, // parallel
            {ZuPoint2d(0, 0), ZuVector2d(1, 0), ZuPoint2d(3, 0), ZuVector2d(5, 0)},  // colinear
            {ZuPoint2d(1, 1), ZuVector2d(1, 1), ZuPoint2d(0, 2),
             ZuVector2d(-3, 3)}, // at right angles
            {ZuPoint2d(1, 1), ZuVector2d(1, 2), ZuPoint2d(0, 2), ZuVector2d(-3, 1)}, // neither
        };
        for (const Pair& pr : pairs) {
            const ZuLine2d a2(pr.p1, pr.d1), b2(pr.p2, pr.d2);
            const ZuLine3d a3(lift(pr.p1), lift(pr.d1)), b3(lift(pr.p2), lift(pr.d2));
            const ZuImpLinearEnt3d &ia = lineOf(a3), &ib = lineOf(b3);
            // Both wrappers are measured against the 3D implementation. This shows only that they
            // forward faithfully; a wrong answer shared by all three would pass, which is why
            // fixed answers are tested after the loop.
            EXPECT_EQ(a2.isParallelTo(b2, tol), ia.isParallelTo(ib, tol));
            EXPECT_EQ(a3.isParallelTo(b3, tol), ia.isParallelTo(ib, tol));
            EXPECT_EQ(a2.isPerpendicularTo(b2, tol), ia.isPerpendicularTo(ib, tol));
            EXPECT_EQ(a3.isPerpendicularTo(b3, tol), ia.isPerpendicularTo(ib, tol));
            EXPECT_EQ(a2.isColinearTo(b2, tol), ia.isColinearTo(ib, tol));
            EXPECT_EQ(a3.isColinearTo(b3, tol), ia.isColinearTo(ib, tol));
        }
        // The answers themselves, for the rows in turn.
        const ZuLine3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
        EXPECT_TRUE(x.isParallelTo(ZuLine3d(ZuPoint3d(0, 1, 0), ZuVector3d(-2, 0, 0)), tol));
        EXPECT_TRUE(x.isColinearTo(ZuRay3d(ZuPoint3d(3, 0, 0), ZuVector3d(5, 0, 0)), tol));
        // The ray has the direction of the x axis but starts at y = 1, so it is parallel without
        // being colinear.
        EXPECT_FALSE(x.isColinearTo(ZuRay3d(ZuPoint3d(3, 1, 0), ZuVector3d(5, 0, 0)), tol));
        EXPECT_TRUE(x.isPerpendicularTo(ZuLineSeg3d(ZuPoint3d(), ZuVector3d(0, 0, 3)), tol));
        // The product with the x direction is 1, not 0, so a slant of the segment towards the line
        // is enough to refuse.
        EXPECT_FALSE(x.isPerpendicularTo(ZuLineSeg3d(ZuPoint3d(), ZuVector3d(1, 0, 3)), tol));

        // getLine: the carrier, unbounded, into a line of either dimension.
        const ZuLineSeg2d s2(ZuPoint2d(1, 2), ZuVector2d(2, 0));
        ZuLine2d carrier2;
        s2.getLine(carrier2);
        EXPECT_EQ(stored(carrier2), -18);
        // The segment ran from 0 to 1 and the carrier must have lost those bounds. Its velocity is
        // still (2, 0), so a parameter means the same point on the segment and on its carrier.
        EXPECT_EQ(rangeOf(carrier2).lower, -kInf);
        EXPECT_TRUE(near(lineOf(carrier2).velocity(), ZuVector3d(2, 0, 0), 0.0));
        EXPECT_TRUE(near(carrier2.pointOnLine(), ZuPoint2d(1, 2), 0.0));
        const ZuRay3d r3(ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 1));
        ZuLine3d carrier3;
        r3.getLine(carrier3);
        EXPECT_EQ(stored(carrier3), 19);
        EXPECT_TRUE(near(carrier3.pointOnLine(), ZuPoint3d(1, 2, 3), 0.0));

        // By parameter: within the bounds or at an end within tol.
        const ZuLineSeg3d s3(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
        // The segment has speed 1, so an overshoot in parameter is the same distance in space.
        // 1e-11 past an end still counts as on the segment, half a unit does not.
        for (double t : {-0.5, -1e-11, 0.0, 0.5, 1.0, 1.0 + 1e-11, 1.5})
            EXPECT_EQ(s3.isOn(t, tol), lineOf(s3).isOn(t, tol)) << t;
        EXPECT_TRUE(s3.isOn(1.0 + 1e-11, tol));
        EXPECT_FALSE(s3.isOn(1.5, tol));
        EXPECT_TRUE(s3.isOn(ZuPoint3d(0.5, 0, 0), tol)); // the point form stays reachable
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, StraightCurvesAndPlanes) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        const ZuPlane xy;
        const ZuBoundedPlane square;
        struct Row {
            ZuPoint3d p;
            ZuVector3d d;
        };
        const Row rows[] = {
            {ZuPoint3d(0.5, 0.5, 1), ZuVector3d(0, 0, -1)}, // through the square
            {ZuPoint3d(3, 3, 1), ZuVector3d(1, 1, -2)},     // through the plane, beside the square
            {ZuPoint3d(0, 0, 1), ZuVector3d(1, 2, 0)},      // parallel
            {ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 0)},      // in it
            {ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 5)},      // at right angles
        };
        for (const Row& row : rows) {
            const ZuLineSeg3d seg(row.p, row.d);
            const ZuLine3d line(row.p, row.d);
            // The casts give both list entries one pointer type; without them the braces would mix
            // two pointer types and the loop could not deduce its range.
            for (const ZuPlanarEnt* pl :
                 {static_cast<const ZuPlanarEnt*>(&xy), static_cast<const ZuPlanarEnt*>(&square)}) {
                const ZuImpPlanarEnt& ip = planeOf(*pl);
                for (const ZuLinearEnt3d* l : {static_cast<const ZuLinearEnt3d*>(&seg),
                                               static_cast<const ZuLinearEnt3d*>(&line)}) {
                    // Both points start with the same odd value. If there is no crossing and one
                    // side writes its point while the other does not, the comparison below catches
                    // it.
                    ZuPoint3d a(9, 9, 9), b(9, 9, 9);
                    // The expected count is asked of the plane's implementation with the line as
                    // argument, the reverse of the public call. The three relations after it are
                    // asked of the line's implementation.
                    EXPECT_EQ(l->intersectWith(*pl, a, tol), ip.intersectWith(lineOf(*l), b, tol));
                    EXPECT_TRUE(near(a, b, 0.0));
                    EXPECT_EQ(l->isParallelTo(*pl, tol), lineOf(*l).isParallelTo(ip, tol));
                    EXPECT_EQ(l->isPerpendicularTo(*pl, tol),
                              lineOf(*l).isPerpendicularTo(ip, tol));
                    EXPECT_EQ(l->isOn(*pl, tol), lineOf(*l).isOn(ip, tol));
                }
            }
        }
        ZuPoint3d hit;
        // The segment starts at z = 1 and runs along -z, so it reaches the plane at parameter 1,
        // its very end. The end point thus counts as part of the segment.
        EXPECT_EQ(ZuLineSeg3d(rows[0].p, rows[0].d).intersectWith(square, hit, tol), 1);
        EXPECT_TRUE(near(hit, ZuPoint3d(0.5, 0.5, 0), 0.0));
        // The line meets z = 0 at parameter 0.5, in (3, 3, 1) + 0.5 * (1, 1, -2) = (3.5, 3.5, 0).
        // That is outside the bounded square, so the square reports no hit while the unbounded
        // plane reports one.
        EXPECT_EQ(ZuLine3d(rows[1].p, rows[1].d).intersectWith(square, hit, tol), 0);
        EXPECT_EQ(ZuLine3d(rows[1].p, rows[1].d).intersectWith(xy, hit, tol), 1);
        EXPECT_TRUE(near(hit, ZuPoint3d(3.5, 3.5, 0), 1e-15));
        EXPECT_TRUE(ZuLine3d(rows[3].p, rows[3].d).isOn(xy, tol));
        EXPECT_TRUE(ZuLine3d(rows[2].p, rows[2].d).isParallelTo(xy, tol));
        EXPECT_TRUE(ZuLine3d(rows[4].p, rows[4].d).isPerpendicularTo(square, tol));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, WithoutAnImplementationNothingHoldsAndNothingChanges) {
    const ZuTol tol = ZuContext::gTol;
    const ZuLine3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    const ZuLine2d x2(ZuPoint2d(0, 0), ZuVector2d(1, 0));
    const ZuPlane xy;
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuLineSeg3d(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)); },
        [&](ZuLineSeg3d& s) {
            EXPECT_EQ(s.length(), 0.0);
            EXPECT_TRUE(near(s.endPoint(), ZuPoint3d(), 0.0));
            EXPECT_EQ(s.isParallelTo(x, tol), 0);
            // The empty segment is tried on both sides: as the object asked and as the argument
            // given to a sound line. The call must answer 0 either way.
            EXPECT_EQ(x.isParallelTo(s, tol), 0);
            EXPECT_EQ(x.isColinearTo(s, tol), 0);
            EXPECT_EQ(s.isOn(0.5, tol), 0);
            EXPECT_EQ(s.isOn(xy, tol), 0);
            // The coordinates start at 7 so that an output written despite the missing crossing
            // would be visible.
            ZuPoint3d p(7, 7, 7);
            EXPECT_EQ(s.intersectWith(xy, p, tol), 0);
            EXPECT_TRUE(near(p, ZuPoint3d(7, 7, 7), 0.0));
            EXPECT_EQ(s.intersectWith(x, p, tol), 0);
            EXPECT_EQ(x.intersectWith(s, p, tol), 0);
            ZuPoint3d q(8, 8, 8);
            EXPECT_EQ(x.projIntersectWith(s, ZuVector3d(0, 0, 1), p, q, tol), 0);
            EXPECT_TRUE(near(p, ZuPoint3d(7, 7, 7), 0.0));
            EXPECT_TRUE(near(q, ZuPoint3d(8, 8, 8), 0.0));
            // The pointer starts non-null so that finding null afterwards proves overlap reset it.
            // It merely borrows the address of a local object, so it must not be deleted.
            ZuLinearEnt3d* piece = &s;
            EXPECT_EQ(x.overlap(s, piece, tol), 0);
            EXPECT_EQ(piece, nullptr);
            // set still returns its own object, which keeps chained calls valid, but it does not
            // give an empty wrapper a new implementation.
            EXPECT_EQ(&s.set(ZuPoint3d(), ZuPoint3d(2, 0, 0)), &s);
            EXPECT_EQ(impOf(&s), nullptr);
            // The output objects here begin with positions that differ from what a default object
            // has, so that being left alone can be told from being reset.
            ZuLine3d carrier(ZuPoint3d(1, 1, 1), ZuVector3d(0, 1, 0));
            s.getLine(carrier);
            EXPECT_TRUE(near(carrier.pointOnLine(), ZuPoint3d(1, 1, 1), 0.0));
            ZuPlane plane(ZuPoint3d(0, 0, 3), ZuVector3d(0, 0, 1));
            s.getBisector(plane);
            EXPECT_TRUE(near(plane.pointOnPlane(), ZuPoint3d(0, 0, 3), 0.0));
        }));
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuRay2d(ZuPoint2d(0, 0), ZuVector2d(1, 0)); },
        [&](ZuRay2d& r) {
            EXPECT_EQ(r.isParallelTo(x2, tol), 0);
            EXPECT_EQ(x2.isPerpendicularTo(r, tol), 0);
            EXPECT_TRUE(near(r.direction(), ZuVector2d(0, 0), 0.0));
            ZuPoint2d p(7, 7);
            EXPECT_EQ(r.intersectWith(x2, p, tol), 0);
            EXPECT_TRUE(near(p, ZuPoint2d(7, 7), 0.0));
            ZuLinearEnt2d* piece = &r;
            // Here the empty ray is the object asked, whereas the segment case above had it as the
            // argument; the piece is set to null in both.
            EXPECT_EQ(r.overlap(x2, piece, tol), 0);
            EXPECT_EQ(piece, nullptr);
            ZuLine2d perp(ZuPoint2d(3, 3), ZuVector2d(1, 1));
            r.getPerpLine(ZuPoint2d(0, 0), perp);
            EXPECT_TRUE(near(perp.pointOnLine(), ZuPoint2d(3, 3), 0.0));
        }));
    EXPECT_TRUE(zutest::withImplementationRefused([] { return ZuPlane(); },
                                                  [&](ZuPlane& p) {
                                                      EXPECT_EQ(x.isParallelTo(p, tol), 0);
                                                      EXPECT_EQ(x.isOn(p, tol), 0);
                                                      // An empty plane as output is not filled: it has no
                                                      // implementation to write into, and none is created
                                                      // for it.
                                                      x.getPerpPlane(ZuPoint3d(), p);
                                                      EXPECT_EQ(impOf(&p), nullptr);
                                                  }));
}

TEST(LineWrappers, TheConstantAxes) {
    EXPECT_TRUE(near(ZuLine2d::kYAxis.pointOnLine(), ZuPoint2d(0, 0), 0.0));
    EXPECT_TRUE(near(ZuLine2d::kYAxis.direction(), ZuVector2d(0, 1), 0.0));
    EXPECT_EQ(stored(ZuLine2d::kYAxis), -18);
    EXPECT_TRUE(near(ZuLine3d::kZAxis.direction(), ZuVector3d(0, 0, 1), 0.0));
    // The shared constants carry the same codes as lines built by a caller, positive in 3D and
    // negative in 2D.
    EXPECT_EQ(stored(ZuLine3d::kZAxis), 19);
    // A query on a constant forwards like any other.
    EXPECT_TRUE(ZuLine3d::kXAxis.isPerpendicularTo(ZuLine3d::kZAxis, ZuContext::gTol));
    EXPECT_TRUE(ZuLine2d::kXAxis.isPerpendicularTo(ZuLine2d::kYAxis, ZuContext::gTol));
}

TEST(LineWrappers, CurveQueriesOfTheTwinsAgreeAtZEqualZero) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        const ZuLineSeg2d s2(ZuPoint2d(1, -1), ZuVector2d(3, 4));
        const ZuLineSeg3d s3(ZuPoint3d(1, -1, 0), ZuVector3d(3, 4, 0));
        const ZuRay2d r2(ZuPoint2d(0, 2), ZuVector2d(-1, 0.5));
        const ZuRay3d r3(ZuPoint3d(0, 2, 0), ZuVector3d(-1, 0.5, 0));
        // The points reach the different cases of the segment from (1, -1) along (3, 4). (2.5, 1)
        // is its midpoint; (0, 0) has its foot inside, at parameter 1 / 25; (9, 9) projects to 64
        // / 25, beyond the end; (-5, 3) projects to -2 / 25, before the start.
        const ZuPoint2d pts[] = {ZuPoint2d(0, 0), ZuPoint2d(9, 9), ZuPoint2d(-5, 3),
                                 ZuPoint2d(2.5, 1)};
        for (const ZuPoint2d& p : pts) {
            EXPECT_TRUE(
                near(lift(s2.closestPointTo(p, tol)), s3.closestPointTo(lift(p), tol), 0.0));
            EXPECT_TRUE(
                near(lift(r2.closestPointTo(p, tol)), r3.closestPointTo(lift(p), tol), 0.0));
            EXPECT_EQ(s2.paramOf(p, tol), s3.paramOf(lift(p), tol));
            EXPECT_EQ(r2.distanceTo(p, tol), r3.distanceTo(lift(p), tol));
        }
        // The segment's own foot, from the closed form.
        EXPECT_TRUE(near(s3.closestPointTo(ZuPoint3d(9, 9, 5), tol), ZuPoint3d(4, 3, 0), 1e-15));
        for (double t : {-0.5, 0.0, 0.25, 1.0, 1.0 + 1e-11, 2.0}) {
            EXPECT_EQ(s2.isOn(t, tol), s3.isOn(t, tol));
            EXPECT_EQ(s3.isOn(t, tol), lineOf(s3).isOn(t, tol));
            EXPECT_EQ(r2.isOn(t, tol), r3.isOn(t, tol));
        }
        // The parameter range is turned into distance by the speed: half of the parameter range
        // times the length 5 of (3, 4) gives 2.5.
        EXPECT_EQ(s2.length(0.0, 0.5, tol.equalPoint()), 2.5);
        EXPECT_EQ(s3.length(0.0, 1.0, tol.equalPoint()), s3.length());
        EXPECT_TRUE(near(lift(s2.evalPoint(0.5)), s3.evalPoint(0.5), 0.0));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, CrossingsAndSharedStretchesOfTheTwins) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        // Crossings: the 2D and the 3D form at z = 0 find the same point, the one of the
        // carriers' equations; parallel or missing pieces find none and leave a 2D point alone.
        struct Row {
            ZuPoint2d p1, q1, p2, q2; // two segments
            int meets;
            ZuPoint2d at;
        };
        const Row rows[] = {
            {ZuPoint2d(0, 0), ZuPoint2d(4, 0), ZuPoint2d(1, -1), ZuPoint2d(1, 3), 1,
             ZuPoint2d(1, 0)},
            {ZuPoint2d(0, 0), ZuPoint2d(2, 2), ZuPoint2d(0, 2), ZuPoint2d(2, 0), 1,
             ZuPoint2d(1, 1)},
            // The carriers cross at (5, 0), beyond the first segment.
            {ZuPoint2d(0, 0), ZuPoint2d(4, 0), ZuPoint2d(5, -1), ZuPoint2d(5, 3), 0, ZuPoint2d()},
            {ZuPoint2d(0, 0), ZuPoint2d(4, 0), ZuPoint2d(0, 1), ZuPoint2d(4, 1), 0, ZuPoint2d()},
            // Collinear pieces that touch end to end meet at the shared end.
            {ZuPoint2d(0, 0), ZuPoint2d(2, 0), ZuPoint2d(2, 0), ZuPoint2d(5, 0), 1,
             ZuPoint2d(2, 0)},
        };
        for (const Row& row : rows) {
            const ZuLineSeg2d a2(row.p1, row.q1), b2(row.p2, row.q2);
            const ZuLineSeg3d a3(lift(row.p1), lift(row.q1)), b3(lift(row.p2), lift(row.q2));
            // The 2D point starts at (7, 7) and must keep it on a miss. The 3D point is checked
            // only when the segments meet.
            ZuPoint2d p2(7, 7);
            ZuPoint3d p3;
            EXPECT_EQ(a2.intersectWith(b2, p2, tol), row.meets);
            EXPECT_EQ(a3.intersectWith(b3, p3, tol), row.meets);
            if (row.meets) {
                EXPECT_TRUE(near(p2, row.at, 1e-15));
                EXPECT_TRUE(near(p3, lift(row.at), 1e-15));
            } else {
                EXPECT_TRUE(near(p2, ZuPoint2d(7, 7), 0.0));
            }
        }
        // A piece that is no number meets nothing, and the 2D point stays as it was.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // In the first segment the start itself is no number; in the second the start is good and
        // only the vector is bad. Comparisons with such a value are false, so a check that merely
        // rejects what lies outside the bounds would let it through.
        for (const ZuLineSeg2d& lost : {ZuLineSeg2d(ZuPoint2d(nan, 0), ZuPoint2d(1, 1)),
                                        ZuLineSeg2d(ZuPoint2d(0, 0), ZuVector2d(nan, nan))}) {
            ZuPoint2d kept(7, 7);
            EXPECT_EQ(lost.intersectWith(ZuLineSeg2d(ZuPoint2d(0, 1), ZuPoint2d(1, 0)), kept, tol),
                      0);
            EXPECT_TRUE(near(kept, ZuPoint2d(7, 7), 0.0));
        }
        // Skew lines in space meet nothing.
        ZuPoint3d p;
        // The two lines are neither parallel nor touching: the second stays at y = 1 while the x
        // axis stays at y = 0.
        EXPECT_EQ(ZuLine3d::kXAxis.intersectWith(ZuLine3d(ZuPoint3d(0, 1, 1), ZuVector3d(0, 0, 1)),
                                                 p, tol),
                  0);

        // Seen along z, the x axis and the line through (2, 3, 5) along y cross at x = 2, one
        // point on each; along y itself the second images to a point that lies on the first's
        // image.
        const ZuLine3d across(ZuPoint3d(2, 3, 5), ZuVector3d(0, 1, 0));
        ZuPoint3d mine, theirs;
        // The two results are different points in space, each on its own line: (2, 0, 0) on the x
        // axis and (2, 0, 5) on the other, which reaches y = 0 three units back from (2, 3, 5).
        // They differ only along the viewing direction.
        ASSERT_EQ(
            ZuLine3d::kXAxis.projIntersectWith(across, ZuVector3d(0, 0, 1), mine, theirs, tol), 1);
        EXPECT_TRUE(near(mine, ZuPoint3d(2, 0, 0), 1e-15));
        EXPECT_TRUE(near(theirs, ZuPoint3d(2, 0, 5), 1e-15));
        // A zero vector gives no direction to look along, so the answer is 0 for the same two
        // lines that crossed a moment ago.
        EXPECT_EQ(
            ZuLine3d::kXAxis.projIntersectWith(across, ZuVector3d(0, 0, 0), mine, theirs, tol), 0);

        // Shared stretches: a new curve of the first one's kind over [1, 3], the 2D one stored
        // with the negated code.
        const ZuLineSeg2d s(ZuPoint2d(0, 0), ZuPoint2d(3, 0)), t(ZuPoint2d(1, 0), ZuPoint2d(5, 0));
        ZuLinearEnt2d* piece2 = nullptr;
        // The first segment covers x from 0 to 3 and the second from 1 to 5, which leaves 1 to 3.
        // The piece is a new object that belongs to the caller, hence the delete below.
        EXPECT_EQ(s.overlap(t, piece2, tol), 1);
        ASSERT_NE(piece2, nullptr);
        EXPECT_EQ(stored(*piece2), -22);
        EXPECT_EQ(piece2->type(), Zu::kLineSeg2d);
        // The piece is evaluated at the bounds of its own interval, since nothing here promises
        // that it runs from 0 to 1.
        Range r = rangeOf(*piece2);
        EXPECT_TRUE(near(lineOf(*piece2).evalPoint(r.lower), ZuPoint3d(1, 0, 0), 1e-15));
        EXPECT_TRUE(near(lineOf(*piece2).evalPoint(r.upper), ZuPoint3d(3, 0, 0), 1e-15));
        delete piece2;
        const ZuLineSeg3d s3(ZuPoint3d(0, 0, 1), ZuPoint3d(3, 0, 1));
        const ZuRay3d t3(ZuPoint3d(1, 0, 1), ZuVector3d(2, 0, 0));
        ZuLinearEnt3d* piece3 = nullptr;
        // A segment against a ray: the ray starts at x = 1 and is open, so the segment's end at 3
        // closes the piece. The code 23 shows that the kind comes from the object asked and not
        // from the argument.
        EXPECT_EQ(s3.overlap(t3, piece3, tol), 1);
        ASSERT_NE(piece3, nullptr);
        EXPECT_EQ(stored(*piece3), 23);
        r = rangeOf(*piece3);
        EXPECT_TRUE(near(lineOf(*piece3).evalPoint(r.lower), ZuPoint3d(1, 0, 1), 1e-15));
        EXPECT_TRUE(near(lineOf(*piece3).evalPoint(r.upper), ZuPoint3d(3, 0, 1), 1e-15));
        delete piece3;
        // Apart, or not collinear: no piece.
        ZuLineSeg2d placeholder;
        // The pointer again starts non-null to show that a failed overlap clears it. The old
        // target is a local object, and the call must replace the pointer without deleting what it
        // pointed to.
        piece2 = &placeholder;
        // The ranges 0 to 3 and 4 to 6 leave a gap on the same line; the second try overlaps in x
        // but runs at y = 1.
        EXPECT_EQ(s.overlap(ZuLineSeg2d(ZuPoint2d(4, 0), ZuPoint2d(6, 0)), piece2, tol), 0);
        EXPECT_EQ(piece2, nullptr);
        EXPECT_EQ(s.overlap(ZuLineSeg2d(ZuPoint2d(1, 1), ZuPoint2d(6, 1)), piece2, tol), 0);
        EXPECT_EQ(piece2, nullptr);
        // Refused blocks (the piece's or its wrapper's): no piece, nothing left behind.
        EXPECT_GE(zutest::forEachAllocationFailure([&] {
                      ZuLinearEnt2d* got = nullptr;
                      s.overlap(t, got, tol);
                      delete got;
                  }),
                  2);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LineWrappers, StraightCurvesEncloseNoArea) {
    // A straight curve and its chord coincide: every range answers 1 with area 0, also ranges
    // the abstract curve turns down (reversed, beyond the bounds, open or no number).
    CountingHooks hooks;
    {
        const ZuLine2d l2(ZuPoint2d(1, 2), ZuVector2d(3, 4));
        const ZuRay2d r2(ZuPoint2d(1, 2), ZuVector2d(-1, 0.5));
        const ZuLineSeg2d s2(ZuPoint2d(1, 2), ZuPoint2d(4, 6));
        const ZuLine3d l3(ZuPoint3d(1, 2, 3), ZuVector3d(3, 4, 5));
        const ZuRay3d r3(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 2));
        const ZuLineSeg3d s3(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 3));
        // The calls go through pointers to the general curve types, which tests the area function
        // as a caller would reach it who does not know the curve is straight.
        const ZuCurve2d* curves2[] = {&l2, &r2, &s2};
        const ZuCurve3d* curves3[] = {&l3, &r3, &s3};
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double ranges[][2] = {{0, 1},     {1, 0},   {-5, 7},    {0.3, 0.3},
                                    {2, -kInf}, {nan, 1}, {0, kTwoPi}};
        const ZuTol tol = ZuContext::gTol;
        for (const auto& r : ranges) {
            for (const ZuCurve2d* c : curves2) {
                // Starting at 7 forces the call to write the 0.0 itself; with a zero start, a call
                // that left the value alone would pass.
                double value = 7;
                EXPECT_EQ(c->area(r[0], r[1], value, tol), 1) << r[0] << " " << r[1];
                EXPECT_EQ(value, 0.0) << r[0] << " " << r[1];
            }
            for (const ZuCurve3d* c : curves3) {
                double value = 7;
                EXPECT_EQ(c->area(r[0], r[1], value, tol), 1) << r[0] << " " << r[1];
                EXPECT_EQ(value, 0.0) << r[0] << " " << r[1];
            }
        }
        // The implementation answers the same for itself, 2D-backed or not.
        double value = 7;
        // The range -1 to 3 sticks out of the segment on both sides; the line below gets the same
        // numbers reversed.
        EXPECT_EQ(lineOf(s2).area(-1, 3, value, tol), 1);
        EXPECT_EQ(value, 0.0);
        value = 7;
        EXPECT_EQ(lineOf(l3).area(3, -1, value, tol), 1);
        EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(hooks.live(), 0);
}
