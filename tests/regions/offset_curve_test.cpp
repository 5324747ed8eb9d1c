// The offset curve: the circle's offsets in closed form, points and derivatives against finite
// differences, the same answers through a point on the curve and through evalPoint under any
// matrix, chains kept and flattened, reversal, the base's events, and the offset's own queries.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/RegionFixtures.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = kRegionPi;

// The tolerance bounds the coordinates one by one, not the distance between the points. With eps
// 0.0 the values have to be equal, and a NaN in a coordinate fails. A mismatch does not stop the
// test, so the later checks still run.
void expectNear(const ZuPoint3d& a, const ZuPoint3d& b, double eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const ZuVector3d& a, const ZuVector3d& b, double eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Asks with both flags 0, which gives the range the curve itself runs over, including one set by
// setInterval. The last flags matter: with both set to 1 an offset answers with its base's range
// instead.
ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// Point and first two derivatives through a fresh point on the curve.
void throughPoint(const ZuImpCurve3d& c, double t, ZuPoint3d& p, ZuVector3d& d1, ZuVector3d& d2) {
    // The point object is new on each call, so no answer cached for an earlier parameter can hide
    // a wrong evaluation.
    ZuImpPointOnCurve3d on(c, t);
    p = on.point();
    d1 = on.deriv(1);
    d2 = on.deriv(2);
}

// The offset in closed form from the base's exact derivatives: c + d n x T.
ZuPoint3d closedForm(const TestCurve& c, double t, const ZuVector3d& n, double d) {
    // The tangent is scaled to unit length here but n is not, so callers pass a unit normal. The
    // base must also have a nonzero first derivative at t, or the division gives no usable
    // direction.
    const ZuVector3d tangent = c.exactDeriv(t, 1);
    return c.exactPoint(t) + n.crossProduct(tangent / tangent.length()) * d;
}

} // namespace

TEST(OffsetCurve, ACircleOffsetsToTheConcentricCircles) {
    ZuImpEllipArc3d circle(ZuPoint3d(1, -2, 0), ZuVector3d::kXAxis, ZuVector3d::kYAxis, 2, 2, 0,
                           2 * kPi);
    // Counter-clockwise with n = +z, n x T points inwards: distance d gives radius 2 - d.
    for (double d : {0.5, -0.5, 1.25, -3.0}) {
        // The normal has length 3 on purpose: the distance must be measured along its unit vector.
        // For d = 0.5 the radius has to be 1.5; an unscaled normal would move the curve by 1.5 and
        // give 0.5.
        ZuImpOffsetCurve3d o(circle, ZuVector3d(0, 0, 3), d, 1);
        const double r = 2 - d;
        for (double t : {0.0, 0.7, 2.0, 3.9, 5.5}) {
            // radial and along are the unit circle's position and its derivative by t.
            // Differentiating radial * r twice gives along * r and then radial * -r, the two
            // derivatives expected below.
            const ZuVector3d radial(std::cos(t), std::sin(t), 0);
            const ZuVector3d along(-std::sin(t), std::cos(t), 0);
            ZuPoint3d p;
            ZuVector3d d1, d2;
            throughPoint(o, t, p, d1, d2);
            expectNear(p, ZuPoint3d(1, -2, 0) + radial * r, 1e-12);
            expectNear(d1, along * r, 1e-12);
            expectNear(d2, radial * -r, 1e-12);
            // The array starts at the first derivative: e[0] is order 1 and e[1] order 2, while
            // the point comes back as the return value.
            WyArray<ZuVector3d> e;
            expectNear(o.evalPoint(t, 2, e), p, 1e-12);
            expectNear(e[0], d1, 1e-12);
            expectNear(e[1], d2, 1e-12);
        }
    }
}

TEST(OffsetCurve, PointsAndDerivativesAgainstFiniteDifferences) {
    // One base curve with its parameter range, the normal and the signed distance. The normals are
    // of unit length because closedForm uses them as given.
    struct Row {
        TestShape shape;
        double lo, hi;
        ZuVector3d normal;
        double d;
    };
    // The rows cover positive and negative distances, a normal pointing down, an open curve and,
    // with the helix, a base whose tangent is not perpendicular to the normal.
    const Row rows[] = {
        {makeEllipse(3.0, 1.0, ZuPoint3d(1, 1, 0)), 0.0, 2 * kPi, ZuVector3d::kZAxis, 0.4},
        {makeWobblyCircle(2.0), 0.0, 2 * kPi, ZuVector3d::kZAxis, -0.7},
        {makeSinusoid(1.0, 2.0), -2.0, 3.0, ZuVector3d::kZAxis, 0.3},
        {makeStar(1.0, 0.2, 5), 0.0, 2 * kPi, -ZuVector3d::kZAxis, 0.1},
        {makeHelix(1.0, 0.4), 0.0, 8.0, ZuVector3d(0, 0, 1), 0.25},
    };
    // The fixed seed gives the same sequence on each run, so a failing parameter can be met again.
    std::mt19937 gen(17);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape.name);
        TestCurve base(row.shape, ZuImpInterval(row.lo, row.hi));
        ZuImpOffsetCurve3d o(base, row.normal, row.d, 1);
        // The margin of 0.1 keeps t plus or minus the difference steps, at most 1e-4, inside the
        // base's range.
        std::uniform_real_distribution<double> u(row.lo + 0.1, row.hi - 0.1);
        for (int k = 0; k < 12; ++k) {
            const double t = u(gen);
            ZuPoint3d p;
            ZuVector3d d1, d2;
            throughPoint(o, t, p, d1, d2);
            expectNear(p, closedForm(base, t, row.normal, row.d), 1e-12);
            // The helix climbs along the normal, so its unit tangent has a z component and n x T
            // is shorter than 1. Its offset points are therefore closer to the base than |d|, and
            // the length check would fail.
            if (row.shape.name != "helix") {
                // In the plane the offset keeps its distance along the normal of the base.
                const ZuVector3d r = p - base.exactPoint(t);
                EXPECT_NEAR(r.length(), std::fabs(row.d), 1e-12);
                EXPECT_NEAR(r.dotProduct(base.exactDeriv(t, 1)), 0.0, 1e-12);
            }
            // The second difference divides by the step squared and needs the larger step. With
            // coordinates near 1, rounding of about 1e-16 becomes 1e-8 at h = 1e-4, but would
            // become 1e-6 at h = 1e-5.
            const double h1 = 1e-5, h2 = 1e-4;
            const ZuVector3d fd1 = (closedForm(base, t + h1, row.normal, row.d) -
                                    closedForm(base, t - h1, row.normal, row.d)) /
                                   (2 * h1);
            // The middle point is p from the curve under test, not from closedForm. Its error
            // counts twice and is divided by 1e-8, so an error of 1e-13 in p already shifts this
            // value by 2e-5.
            const ZuVector3d fd2 = ((closedForm(base, t + h2, row.normal, row.d) - p) +
                                    (closedForm(base, t - h2, row.normal, row.d) - p)) /
                                   (h2 * h2);
            // The tolerances grow with the length of the derivative, so they are relative for
            // large derivatives and absolute for those near zero.
            expectNear(d1, fd1, 1e-7 * (1 + d1.length()));
            expectNear(d2, fd2, 1e-5 * (1 + d2.length()));
            WyArray<ZuVector3d> e;
            expectNear(o.evalPoint(t, 2, e), p, 1e-12);
            // Stops the test before e[0] and e[1] are read from too short an array. It asks for at
            // least 2 because evalPoint may return more entries than the order asked for.
            ASSERT_GE(e.length(), 2);
            expectNear(e[0], d1, 1e-12);
            expectNear(e[1], d2, 1e-12);
        }
    }
}

TEST(OffsetCurve, ThePointAndEvalPointAgreeUnderEveryMatrix) {
    TestCurve base(makeEllipse(2.0, 1.0), ZuImpInterval(0, 2 * kPi));
    // The plane x + y = 0 contains the z direction, so the mirror leaves the normal as it is while
    // it turns the handedness round. Taking n x T afresh from the mirrored base with that normal
    // would put the offset on the wrong side.
    const ZuPlane mirrorPlane(ZuPoint3d(0, 0, 1), ZuVector3d(1, 1, 0));
    struct Row {
        const char* name;
        ZuMatrix3d m;
    };
    const ZuMatrix3d mirror = ZuMatrix3d::mirroring(mirrorPlane);
    const Row rows[] = {
        {"translation", ZuMatrix3d::translation(ZuVector3d(1, 2, 3))},
        {"rotation", ZuMatrix3d::rotation(1.1, ZuVector3d(1, 0, 1), ZuPoint3d(0, 1, 0))},
        {"mirror", mirror},
        {"scaling", ZuMatrix3d::scaling(2.5, ZuPoint3d(1, 1, 1))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZuImpOffsetCurve3d plain(base, ZuVector3d::kZAxis, 0.3, 1);
        // Both offsets share one base, and the matrix is applied to this one alone. The base has
        // to stay where it is, or plain would move too and the comparison with row.m * plain would
        // fail.
        ZuImpOffsetCurve3d moved(base, ZuVector3d::kZAxis, 0.3, 1);
        moved.transformBy(row.m);
        for (double t : {0.2, 1.7, 4.0}) {
            ZuPoint3d p;
            ZuVector3d d1, d2;
            throughPoint(moved, t, p, d1, d2);
            // The offset is the moved image of the plain one, a reflection included.
            expectNear(p, row.m * plain.evalPoint(t), 1e-12);
            WyArray<ZuVector3d> e, e0;
            expectNear(moved.evalPoint(t, 2, e), p, 1e-12);
            plain.evalPoint(t, 2, e0);
            expectNear(e[0], d1, 1e-12);
            expectNear(e[1], d2, 1e-12);
            // Derivatives are vectors, so the translation part must not reach them, while the
            // scaling must. Under the factor 2.5 they grow 2.5 times, and the distance 0.3 becomes
            // 0.75 in the image.
            expectNear(d1, row.m * e0[0], 1e-12);
            expectNear(d2, row.m * e0[1], 1e-12);
            // A point on the plain curve moved by the matrix sees the same curve.
            ZuImpPointOnCurve3d on(plain, t);
            on.transformBy(row.m);
            expectNear(on.point(), p, 1e-12);
            expectNear(on.deriv(1), d1, 1e-12);
        }
    }
}

TEST(OffsetCurve, AZeroNormalOrDistanceFollowsTheBase) {
    TestCurve base(makeSinusoid(0.5, 3.0), ZuImpInterval(-1, 2));
    // The distance 5.0 is large so that a direction made up for the zero normal would show at
    // once. The tolerance of 1e-14 leaves room for rounding alone.
    ZuImpOffsetCurve3d noNormal(base, ZuVector3d(), 5.0, 1);
    ZuImpOffsetCurve3d noDistance(base, ZuVector3d::kZAxis, 0.0, 1);
    for (double t : {-0.5, 0.0, 1.3}) {
        for (const ZuImpOffsetCurve3d* o : {&noNormal, &noDistance}) {
            ZuPoint3d p;
            ZuVector3d d1, d2;
            throughPoint(*o, t, p, d1, d2);
            expectNear(p, base.exactPoint(t), 1e-14);
            expectNear(d1, base.exactDeriv(t, 1), 1e-14);
            expectNear(d2, base.exactDeriv(t, 2), 1e-14);
        }
    }
}

TEST(OffsetCurve, NestedOffsetsFlattenOntoTheInnermostBase) {
    TestCurve base(makeEllipse(3.0, 2.0), ZuImpInterval(0, 2 * kPi));
    ZuImpOffsetCurve3d inner(base, ZuVector3d::kZAxis, 0.3, 1);
    // Kept as a chain (the public constructors), or flattened (the internal ones).
    ZuImpOffsetCurve3d kept(inner, ZuVector3d::kZAxis, 0.2, 1);
    // With the last argument 0 the constructor looks through inner and attaches to base directly,
    // adding the distances: 0.3 + 0.2 = 0.5. With 1, as for kept, the direct base stays inner.
    ZuImpOffsetCurve3d flat(inner, ZuVector3d::kZAxis, 0.2, 0);
    ZuImpOffsetCurve3d single(base, ZuVector3d::kZAxis, 0.5, 1);
    EXPECT_EQ(kept.curve(), &inner);
    EXPECT_EQ(flat.curve(), &base);
    EXPECT_NEAR(flat.offsetDistance(), 0.5, 1e-15);
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    // This overload walks down the chain to the innermost base and reports the summed distance,
    // without changing kept. The overload without arguments names the direct base, which is why
    // the two answers differ for kept and agree for flat.
    EXPECT_EQ(kept.curve(d, n, m, dir), &base);
    EXPECT_NEAR(d, 0.5, 1e-15);
    EXPECT_EQ(dir, 1);
    for (double t : {0.1, 2.0, 5.0}) {
        expectNear(kept.evalPoint(t), single.evalPoint(t), 1e-12);
        expectNear(flat.evalPoint(t), single.evalPoint(t), 1e-12);
        ZuPoint3d p;
        ZuVector3d d1, d2;
        throughPoint(kept, t, p, d1, d2);
        expectNear(p, single.evalPoint(t), 1e-12);
    }
    // An inner normal of the other sense counts the outer distance the other way.
    ZuImpOffsetCurve3d against(inner, -ZuVector3d::kZAxis, 0.2, 1);
    // The sum is counted along the inner normal: 0.3 up and 0.2 the other way leave 0.1.
    against.curve(d, n, m, dir);
    EXPECT_NEAR(d, 0.1, 1e-15);
    // An offset of an inner view without a normal: the chain takes the outer normal.
    ZuImpOffsetCurve3d view(base, ZuVector3d(), 0.0, 0);
    ZuImpOffsetCurve3d overView(view, ZuVector3d::kZAxis, 0.5, 1);
    for (double t : {0.4, 3.0}) {
        const ZuPoint3d p = overView.evalPoint(t);
        // The inner normal has zero length, so scaling it to unit length while the chain is
        // combined would divide by zero. This check names that case before the points are
        // compared.
        EXPECT_TRUE(std::isfinite(p.x));
        expectNear(p, single.evalPoint(t), 1e-12);
    }
    ZuImpOffsetCurve3d flatOverView(view, ZuVector3d::kZAxis, 0.5, 0);
    expectNear(flatOverView.evalPoint(1.0), single.evalPoint(1.0), 1e-12);
}

TEST(OffsetCurve, ReversalRunsTheSameStretchBackwards) {
    TestCurve base(makeEllipse(3.0, 2.0), ZuImpInterval(0, 2 * kPi));
    ZuImpOffsetCurve3d o(base, ZuVector3d::kZAxis, 0.4, 1);
    // The copy is reversed and o stays forward, which gives the loop an unreversed curve over the
    // same base to compare with.
    ZuImpOffsetCurve3d r(o);
    r.reverseParam();
    EXPECT_EQ(r.paramDirection(), 0);
    for (double t : {0.3, 1.0, 4.4}) {
        // Reversal maps t to lower + upper - t, here 2 pi - t for the range [0, 2 pi].
        expectNear(r.evalPoint(t), o.evalPoint(2 * kPi - t), 1e-12);
        ZuPoint3d p, q;
        ZuVector3d d1, d2, e1, e2;
        throughPoint(r, t, p, d1, d2);
        throughPoint(o, 2 * kPi - t, q, e1, e2);
        // By the chain rule the inner derivative is -1: the first derivative changes sign, while
        // the second is multiplied by (-1) * (-1) and stays the same.
        expectNear(d1, -e1, 1e-12);
        expectNear(d2, e2, 1e-12);
    }
    r.reverseParam();
    EXPECT_EQ(r.paramDirection(), 1);
    EXPECT_NEAR(intervalOf(r).lowerBound(), 0.0, 1e-15);
    EXPECT_NEAR(intervalOf(r).upperBound(), 2 * kPi, 1e-15);

    // A chain over an inner offset narrowed to [1, 2]: reversed, it still covers that stretch.
    ZuImpOffsetCurve3d narrowed(base, ZuVector3d::kZAxis, 0.4, 1);
    narrowed.setInterval(ZuImpInterval(1.0, 2.0), 1);
    ZuImpOffsetCurve3d outer(narrowed, ZuVector3d::kZAxis, 0.1, 1);
    // The outer offset has no interval of its own set, so it starts with the narrowed range of its
    // direct base, not with the full range of the innermost one.
    EXPECT_EQ(intervalOf(outer).lowerBound(), 1.0);
    outer.reverseParam();
    // The bounds are read back rather than assumed, since reversal may change their values. What
    // has to hold is that the start now lies at base parameter 2 and the end at 1, at the summed
    // distance 0.4 + 0.1 = 0.5.
    const ZuImpInterval iv = intervalOf(outer);
    ZuImpOffsetCurve3d direct(base, ZuVector3d::kZAxis, 0.5, 1);
    expectNear(outer.evalPoint(iv.lowerBound()), direct.evalPoint(2.0), 1e-12);
    expectNear(outer.evalPoint(iv.upperBound()), direct.evalPoint(1.0), 1e-12);
    // An internal offset of the reversed curve evaluates the same base points.
    ZuImpOffsetCurve3d again(r.reverseParam(), ZuVector3d::kZAxis, 0.0, 0);
    ASSERT_EQ(again.paramDirection(), 0);
    for (double t : {0.5, 2.5})
        expectNear(again.evalPoint(t), static_cast<ZuImpOffsetCurve3d&>(r).evalPoint(t), 1e-12);
}

TEST(OffsetCurve, TheOffsetFollowsItsBasesEvents) {
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    ZuImpOffsetCurve3d o(seg, ZuVector3d::kZAxis, 1.0, 1);
    ZuImpOffsetCurve3d outer(o, ZuVector3d::kZAxis, 1.0, 1);
    // The segment has length 4 over [0, 1], so 0.5 is its middle (2, 0, 0). Along +x with n = +z,
    // n x T is +y, and the two distances of 1 add up to (2, 2, 0). This first read also fills the
    // cache that the later steps have to drop.
    ZuImpPointOnCurve3d p(outer, 0.5);
    expectNear(p.point(), ZuPoint3d(2, 2, 0), 1e-12);
    // Moving the base reaches both levels: the point's cache goes and the next answer is new.
    seg.translateBy(ZuVector3d(0, 0, 5));
    expectNear(p.point(), ZuPoint3d(2, 2, 5), 1e-12);
    // Now the segment runs along +y, so n x T is -x and the middle (0, 2, 0) moves to (-2, 2, 0).
    // The check covers a change of direction, not just of place.
    seg.set(ZuPoint3d(0, 0, 0), ZuPoint3d(0, 4, 0), 1, 1);
    expectNear(p.point(), ZuPoint3d(-2, 2, 0), 1e-12);
}

TEST(OffsetCurve, SettersKeepTheNormalWhereTheBaseLeavesItMeaningful) {
    ZuImpLinearEnt3d along(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpEllipArc3d tilted(ZuPoint3d(0, 0, 0), ZuVector3d::kXAxis, ZuVector3d::kZAxis, 1, 1, 0,
                           kPi);
    TestCurve helix(makeHelix(1.0, 0.5), ZuImpInterval(0, 6));
    ZuImpOffsetCurve3d o(along, ZuVector3d::kZAxis, 0.5, 1);
    // A segment in the XY plane keeps the normal across it (a 2D offset stays in its plane).
    o.setCurve(along);
    expectNear(o.normal(), ZuVector3d::kZAxis, 0.0);
    expectNear(o.evalPoint(0.5), ZuPoint3d(0.5, 0.5, 0), 1e-15);
    // A planar base with another plane takes that plane's normal; a parallel one stays.
    o.setCurve(tilted);
    // The arc's axes are X and Z, so its plane's normal lies along y. The absolute value leaves
    // the sense open.
    EXPECT_NEAR(std::fabs(o.normal().y), 1.0, 1e-12);
    const ZuVector3d kept = o.normal();
    // Setting the same base again meets a parallel plane and must leave the normal exactly as it
    // was, its sign included; a flip would throw the offset to the other side.
    o.setCurve(tilted);
    expectNear(o.normal(), kept, 0.0);
    // A base in no plane leaves no normal.
    o.setCurve(helix);
    expectNear(o.normal(), ZuVector3d(), 0.0);
    // Changing the base resets the normal at most; the distance carries over unchanged.
    EXPECT_EQ(o.offsetDistance(), 0.5);
    o.setNormal(ZuVector3d(0, 3, 4));
    // The setter scales to unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    expectNear(o.normal(), ZuVector3d(0, 0.6, 0.8), 1e-15);
    // A vector this short has no dependable direction, so it is stored as given instead of being
    // scaled up to a unit normal.
    o.setNormal(ZuVector3d(1e-14, 0, 0));
    expectNear(o.normal(), ZuVector3d(1e-14, 0, 0), 0.0);
    // A base whose chain leads back to the curve is refused.
    ZuImpOffsetCurve3d outer(o, ZuVector3d::kZAxis, 1.0, 1);
    // Accepting outer would make the chain run from o to outer and back to o, and a walk to the
    // innermost base would not end. The call leaves the former base in place.
    o.setCurve(outer);
    EXPECT_EQ(o.curve(), &helix);
}

TEST(OffsetCurve, ABaseDestroyedOutrightIsForgotten) {
    ZuImpLinearEnt3d* seg = newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0));
    // The offset holds a link to the segment but does not own it, so the test deletes the segment
    // itself while the offset and a point on it are still attached.
    ZuImpOffsetCurve3d o(*seg, ZuVector3d::kZAxis, 1.0, 1);
    ZuImpPointOnCurve3d p(o, 0.5);
    expectNear(p.point(), ZuPoint3d(0.5, 1, 0), 1e-15);
    delete seg;
    EXPECT_EQ(o.curve(), nullptr);
    // Moving to another parameter makes the point evaluate again, now with no base under it. Both
    // ways of evaluation have to answer with the default point instead of following the dead
    // pointer.
    p.setParameter(0.25);
    expectNear(p.point(), ZuPoint3d(), 0.0);
    expectNear(o.evalPoint(0.25), ZuPoint3d(), 0.0);
    // The comparison has to cope with a curve that has no base.
    EXPECT_EQ(o.isEqualTo(o, ZuContext::gTol), 1);
}

TEST(OffsetCurve, EqualityPeriodicityAndSplitting) {
    ZuImpEllipArc3d circle(ZuPoint3d(), ZuVector3d::kXAxis, ZuVector3d::kYAxis, 1, 1, 0, 2 * kPi);
    ZuImpOffsetCurve3d a(circle, ZuVector3d::kZAxis, 0.5, 1);
    ZuImpOffsetCurve3d b(circle, ZuVector3d::kZAxis, 0.5, 1);
    ZuImpOffsetCurve3d c(circle, ZuVector3d::kZAxis, 0.6, 1);
    // Same distance but opposite normal: a lies at radius 0.5 and this one at 1.5, so they must
    // not compare equal.
    ZuImpOffsetCurve3d flipped(circle, -ZuVector3d::kZAxis, 0.5, 1);
    EXPECT_EQ(a.isEqualTo(b, ZuContext::gTol), 1);
    EXPECT_EQ(a.isEqualTo(c, ZuContext::gTol), 0);
    EXPECT_EQ(a.isEqualTo(flipped, ZuContext::gTol), 0);
    EXPECT_EQ(a.isEqualTo(circle, ZuContext::gTol), 0);
    // Marks the curve as a 2D one without changing its geometry. From here on a reports the 2D
    // kind and differs from b, although both still describe the same circle.
    a.setEntity2d(nullptr, Zu::kOffsetCurve2d);
    EXPECT_EQ(a.isEqualTo(a, ZuContext::gTol), 1);
    EXPECT_EQ(a.isEqualTo(b, ZuContext::gTol), 0); // 2D against 3D
    EXPECT_EQ(a.type(1), Zu::kOffsetCurve2d);
    EXPECT_EQ(a.isKindOf(Zu::kCurve2d, 1), 1);

    double period = 0;
    EXPECT_EQ(b.isPeriodic(period, 0), 1);
    EXPECT_NEAR(period, 2 * kPi, 1e-15);
    // Half the circle does not close, so the curve is not periodic over its own range. With the
    // second argument 1 the answer looks past that range to the full circle.
    b.setInterval(ZuImpInterval(0, kPi), 0);
    EXPECT_EQ(b.isPeriodic(period, 0), 0);
    EXPECT_EQ(b.isPeriodic(period, 1), 1);

    ZuImpCurve3d *lower = nullptr, *upper = nullptr;
    // Both pieces are new objects that the caller deletes. They keep the parameters of the whole
    // curve, so 3.0 names the same point on upper as on c, compared with no tolerance.
    c.getSplitCurves(1.0, lower, upper);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(intervalOf(*lower).upperBound(), 1.0);
    EXPECT_EQ(intervalOf(*upper).lowerBound(), 1.0);
    expectNear(upper->evalPoint(3.0), c.evalPoint(3.0), 0.0);
    delete lower;
    delete upper;
    // At an end: one piece of no length and one equal to the curve.
    c.getSplitCurves(0.0, lower, upper);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(intervalOf(*lower).length(), 0.0);
    EXPECT_EQ(upper->isEqualTo(c, ZuContext::gTol), 1);
    delete lower;
    delete upper;
    // 7.0 lies beyond 2 pi, about 6.28, so there is nothing to split. The call must write null to
    // both pointers, which still hold the addresses of the pieces deleted just above.
    c.getSplitCurves(7.0, lower, upper);
    EXPECT_EQ(lower, nullptr);
    EXPECT_EQ(upper, nullptr);
}

TEST(OffsetCurve, DegeneracyWhereTheOffsetCollapsesOntoAPoint) {
    const ZuPoint3d centre(2, 1, 0);
    ZuImpEllipArc3d shortArc(centre, ZuVector3d::kXAxis, ZuVector3d::kYAxis, 2, 2, 0, 0.5);
    ZuImpEllipArc3d circle(centre, ZuVector3d::kXAxis, ZuVector3d::kYAxis, 2, 2, 0, 2 * kPi);
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    // A line entity with a zero direction covers a single point, which makes the base itself
    // degenerate even at distance 0.
    ZuImpLinearEnt3d dot(ZuPoint3d(5, 5, 5), ZuVector3d(), 1, 1);
    ZuImpEllipArc3d ellipse(centre, ZuVector3d::kXAxis, ZuVector3d::kYAxis, 2, 1, 0, 2 * kPi);
    // The field at is the point expected from the collapse and is read for degenerate rows alone.
    struct Row {
        const char* name;
        const ZuImpCurve3d* base;
        double d;
        bool degenerate;
        ZuPoint3d at;
    };
    // With +z and counter-clockwise bases a positive distance goes inwards, so a circle of radius
    // 2 ends at 2 - d: 0 for d = 2, 4 for d = -2, and past the centre again a circle of radius 1
    // for d = 3. The ellipse's radius of curvature runs from 0.5 to 4, so no one distance brings
    // it to a point.
    const Row rows[] = {
        {"short arc offset by its radius", &shortArc, 2.0, true, centre},
        {"circle offset by its radius", &circle, 2.0, true, centre},
        {"circle offset short of it", &circle, 1.0, false, ZuPoint3d()},
        {"segment", &seg, 1.0, false, ZuPoint3d()},
        {"point at distance 0", &dot, 0.0, true, ZuPoint3d(5, 5, 5)},
        {"circle offset outwards by its radius", &circle, -2.0, false, ZuPoint3d()},
        {"circle offset past its centre", &circle, 3.0, false, ZuPoint3d()},
        {"ellipse offset by its minor radius", &ellipse, 1.0, false, ZuPoint3d()},
        {"ellipse offset by its major radius", &ellipse, 2.0, false, ZuPoint3d()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZuImpOffsetCurve3d o(*row.base, ZuVector3d::kZAxis, row.d, 1);
        // Starts as a non-null marker that is not a real address, so the null check for the other
        // rows proves that the call wrote to the pointer.
        ZuImpEntity3d* e = reinterpret_cast<ZuImpEntity3d*>(1);
        EXPECT_EQ(o.isDegenerate(e, ZuContext::gTol), row.degenerate ? 1 : 0);
        Zu::EntityId kind = Zu::kEntity3d;
        EXPECT_EQ(o.isDegenerate(kind, ZuContext::gTol), row.degenerate ? 1 : 0);
        if (row.degenerate) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->type(1), Zu::kPosition3d);
            EXPECT_EQ(kind, Zu::kPosition3d);
            // The entity comes back as a new object that the caller deletes. The cast relies on
            // the type just checked.
            expectNear(static_cast<ZuImpPosition3d*>(e)->point(), row.at, 1e-9);
            delete e;
        } else {
            EXPECT_EQ(e, nullptr);
        }
    }
}

TEST(OffsetCurve, IntervalsTakenFromTheBaseOnRequest) {
    ZuImpLinearEnt3d ray(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 0); // [0, +inf)
    ZuImpOffsetCurve3d o(ray, ZuVector3d::kZAxis, 1.0, 1);
    // Narrows the offset to [2, 5] while the ray below stays endless, so the flags that follow
    // have two different ranges to choose from.
    o.setInterval(ZuImpInterval(2.0, 5.0), 1);
    ZuImpInterval iv;
    o.getInterval(iv, 0, 0);
    EXPECT_TRUE(iv.isBounded());
    // The first flag alone still gives the narrowed range; it takes both flags to get the ray's
    // own range, which has no upper bound.
    o.getInterval(iv, 1, 0);
    EXPECT_TRUE(iv.isBoundedAbove());
    o.getInterval(iv, 1, 1);
    EXPECT_EQ(iv.isBoundedAbove(), 0);
    // Without arguments the offset drops its own range and follows the base again, from 0 upwards
    // without end.
    o.setInterval();
    o.getInterval(iv, 0, 0);
    EXPECT_TRUE(iv.isBoundedBelow());
    EXPECT_FALSE(iv.isBoundedAbove());
    EXPECT_EQ(iv.lowerBound(), 0.0);
}

TEST(OffsetCurve, CopiesAreWholeOrNone) {
    TestCurve base(makeEllipse(2.0, 1.0), ZuImpInterval(0, 2 * kPi));
    ZuImpOffsetCurve3d o(base, ZuVector3d::kZAxis, 0.3, 1);
    // Gives the offset a matrix of its own, so a copy that leaves it out would differ from o.
    o.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 0, 0)));
    // A null result is accepted when memory runs out. A copy that does come back must equal o, so
    // one left half built fails here.
    forEachAllocationFailure([&] {
        ZuImpObject* c = o.copy();
        if (c) {
            EXPECT_EQ(static_cast<ZuImpOffsetCurve3d*>(c)->isEqualTo(o, ZuContext::gTol), 1);
            delete c;
        }
    });
    ZuImpObject* c = o.copy();
    ASSERT_NE(c, nullptr);
    expectNear(static_cast<ZuImpCurve3d*>(c)->evalPoint(1.0), o.evalPoint(1.0), 0.0);
    // The two owners are o and the copy c. The count also shows that the failed attempts above
    // left no links on the base.
    EXPECT_EQ(base.numOwners(kLinkOffsetBase), 2);
    delete c;
    // Assignment shares the base (with a link of its own) and takes the rest.
    TestCurve other(makeCircle(1.0), ZuImpInterval(0, 1));
    ZuImpOffsetCurve3d assigned(other, ZuVector3d(), 0.0, 1);
    assigned = o;
    EXPECT_EQ(assigned.isEqualTo(o, ZuContext::gTol), 1);
    // After the copy is deleted the owners are o and assigned. The former base has to lose its
    // link in the same step, or it would go on counting an owner that no longer uses it.
    EXPECT_EQ(base.numOwners(kLinkOffsetBase), 2);
    EXPECT_EQ(other.numOwners(kLinkOffsetBase), 0);
    expectNear(assigned.evalPoint(1.0), o.evalPoint(1.0), 0.0);
}

TEST(OffsetCurve, EvalPointGivesOneBaseDerivativeMoreThanAsked) {
    TestCurve base(makeEllipse(2.0, 1.0), ZuImpInterval(0, 2 * kPi));
    ZuImpOffsetCurve3d o(base, ZuVector3d::kZAxis, 0.3, 1);
    WyArray<ZuVector3d> e;
    // The offset contains the base's unit tangent, so its derivative of order n needs the base's
    // of order n + 1. The array may therefore be longer than the order asked for, and callers
    // should read no further than that order.
    o.evalPoint(1.0, 1, e);
    EXPECT_EQ(e.length(), 2);
    o.evalPoint(1.0, 3, e);
    EXPECT_GE(e.length(), 3);
    // At distance 0 the tangent plays no part, so no further derivative is needed and the length
    // is exactly 1.
    ZuImpOffsetCurve3d still(base, ZuVector3d::kZAxis, 0.0, 1);
    still.evalPoint(1.0, 1, e);
    EXPECT_EQ(e.length(), 1);
}

TEST(OffsetCurve, ADistanceOrNormalThatIsNoNumberGivesNoNumbers) {
    TestCurve base(makeEllipse(2.0, 1.0), ZuImpInterval(0, 2 * kPi));
    const double nan = std::nan("");
    // Comparisons with NaN are false, so a test for a zero distance or a short normal can quietly
    // take the wrong branch and return the base's point. The NaN has to reach the result instead.
    ZuImpOffsetCurve3d byDistance(base, ZuVector3d::kZAxis, nan, 1);
    ZuImpOffsetCurve3d byNormal(base, ZuVector3d(nan, 0, 1), 1.0, 1);
    for (const ZuImpOffsetCurve3d* o : {&byDistance, &byNormal}) {
        ZuPoint3d p;
        ZuVector3d d1, d2;
        throughPoint(*o, 1.0, p, d1, d2);
        EXPECT_TRUE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_TRUE(std::isnan(o->evalPoint(1.0).x) || std::isnan(o->evalPoint(1.0).y));
        ZuImpEntity3d* e = nullptr;
        // A curve with no valid points must not be reported as collapsed onto one, and no entity
        // is handed out.
        EXPECT_EQ(o->isDegenerate(e, ZuContext::gTol), 0);
        EXPECT_EQ(e, nullptr);
    }
}

TEST(OffsetCurve, WhereTheBaseStandsStillTheOffsetUsesItsLimitTangent) {
    // The cusp (t^2, t^3) stands still at 0, where it leaves along +x: the offset point there is
    // the same whatever order is asked, through a point on the curve and through evalPoint.
    TestCurve cusp(makeCusp(), ZuImpInterval(-1, 1));
    ZuImpOffsetCurve3d o(cusp, ZuVector3d::kZAxis, 0.5, 1);
    ZuImpPointOnCurve3d first(o, 0.0);
    // Asks for the point alone, before any derivative. At 0 the first derivative (2t, 3t^2)
    // vanishes, so the direction comes from the second, (2, 0): T is +x, n x T is +y and the point
    // is (0, 0.5, 0).
    const ZuPoint3d alone = first.point();
    ZuImpPointOnCurve3d second(o, 0.0);
    // Here the derivative is asked for first, so the point comes from a cache filled to a higher
    // order. It still has to match the point asked for alone, with no tolerance.
    second.deriv(1);
    expectNear(second.point(), alone, 0.0);
    expectNear(alone, ZuPoint3d(0, 0.5, 0), 1e-15);
    expectNear(o.evalPoint(0.0), alone, 0.0);
    WyArray<ZuVector3d> d;
    expectNear(o.evalPoint(0.0, 2, d), alone, 0.0);
}
