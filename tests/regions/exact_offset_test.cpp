// Exact offsets of any curve and their closing arcs, the reversal stretches of an offset
// against the points where its speed vanishes, and the offset curve's own queries, each
// against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuKnotVector.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "support/CountingHooks.h"
#include "support/RegionFixtures.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = kRegionPi;
const ZuVector3d kZ(0, 0, 1);

ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// Deletes a result of the library, an entity that may be pending on links.
struct Release {
    void operator()(ZuImpEntity3d* e) const { e->deleteIfNotUsed(); }
};
typedef std::unique_ptr<ZuImpEntity3d, Release> Result;

// The stretches of the offset where it runs backwards.
struct Stretches {
    WyArray<double> starts, ends;
};

// Where the offset o = c + d n x T of the test curve runs backwards in closed form: the speed
// of o along c' is (1 - d kappa) |c'|, kappa the signed curvature about n.
double speedFactor(const TestCurve& c, double t, const ZuVector3d& n, double d) {
    const ZuVector3d c1 = c.exactDeriv(t, 1), c2 = c.exactDeriv(t, 2);
    const double s = c1.length();
    return 1.0 - d * c1.crossProduct(c2).dotProduct(n) / (s * s * s);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The generic exact offset

TEST(ExactOffset, AnOpenCurveGivesTheBareOffsetCurve) {
    // The parabola offset by 0.3 in the XY plane: every point at 0.3 from the base point of the
    // same parameter, on the side of z x T, across the tangent.
    TestCurve parabola(makeParabola(), ZuImpInterval(-1.0, 2.0));
    for (double d : {0.3, -0.3}) {
        for (Zu::OffsetCrvExtType ext :
             {Zu::kExtendByArc, Zu::kExtendByChamfer, Zu::kExtendPieces}) {
            Result r(parabola.exactOffset(d, kZ, nullptr, nullptr, ext, ZuContext::gTol));
            ASSERT_TRUE(r);
            ASSERT_EQ(r->type(1), Zu::kOffsetCurve3d);
            const ZuImpCurve3d& o = *static_cast<const ZuImpCurve3d*>(r.get());
            EXPECT_EQ(static_cast<const ZuImpOffsetCurve3d&>(o).curve(), &parabola);
            for (double t = -1.0; t <= 2.0; t += 0.25) {
                const ZuVector3d T = parabola.exactDeriv(t, 1) / parabola.exactDeriv(t, 1).length();
                const ZuPoint3d expect = parabola.exactPoint(t) + kZ.crossProduct(T) * d;
                EXPECT_LT(o.evalPoint(t).distanceTo(expect), 1e-12) << t;
            }
        }
    }
}

TEST(ExactOffset, SegmentsArcsAndTestCurvesOffsetAtTheirDistance) {
    // Each sample of the offset lies at |d| from the base's point of the same parameter, on the
    // side of n x T, whatever the kind builds (an offset curve here, or a kind's own curve).
    ZuImpLinearEnt3d segment(ZuPoint3d(1, 2, 0), ZuPoint3d(4, -2, 0), 1, 1);
    ZuImpEllipArc3d arc(ZuPoint3d(1, 1, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0, 2.0, 0.5,
                        2.5);
    TestCurve wobbly(makeWobblyCircle(1.5, ZuPoint3d(-1, 0, 0)), ZuImpInterval(0.0, 2 * kPi));
    TestCurve wave(makeSinusoid(0.4, 2.0), ZuImpInterval(-1.0, 2.0));
    const ZuImpCurve3d* bases[] = {&segment, &arc, &wobbly, &wave};
    for (const ZuImpCurve3d* base : bases) {
        for (double d : {0.25, -0.6}) {
            Result r(base->exactOffset(d, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
            ASSERT_TRUE(r);
            const ZuImpCurve3d& o = *static_cast<const ZuImpCurve3d*>(r.get());
            const ZuImpInterval iv = intervalOf(*base);
            for (int k = 0; k <= 20; ++k) {
                const double t = iv.lowerBound() + (iv.upperBound() - iv.lowerBound()) * k / 20;
                WyArray<ZuVector3d> d1;
                const ZuPoint3d c = base->evalPoint(t, 1, d1);
                const ZuVector3d side = kZ.crossProduct(d1[0] / d1[0].length());
                const ZuPoint3d q = o.evalPoint(t);
                EXPECT_NEAR((q - c).dotProduct(side), d, 1e-12) << base->type(1) << " " << t;
                EXPECT_NEAR((q - c).length(), std::fabs(d), 1e-12);
            }
        }
    }
}

TEST(ExactOffset, ASmoothClosedCurveStaysOneOffsetCurve) {
    // The unit circle run counter-clockwise: z x T points inwards, so d = 0.5 gives radius 0.5
    // and d = -0.5 radius 1.5, both closed without an arc; d = 2 runs backwards everywhere.
    TestCurve circle(makeCircle(1.0, ZuPoint3d(1, 2, 0)), ZuImpInterval(0.0, 2 * kPi));
    circle.setPeriod(2 * kPi);
    struct Row {
        double d, radius;
        int pairs;
    };
    for (const Row& row : {Row{0.5, 0.5, 0}, Row{-0.5, 1.5, 0}, Row{2.0, 1.0, 1}}) {
        SCOPED_TRACE(row.d);
        Stretches s;
        Result r(
            circle.exactOffset(row.d, kZ, &s.starts, &s.ends, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type(1), Zu::kOffsetCurve3d);
        const ZuImpCurve3d& o = *static_cast<const ZuImpCurve3d*>(r.get());
        for (double t = 0.0; t < 2 * kPi; t += 0.3)
            EXPECT_NEAR(o.evalPoint(t).distanceTo(ZuPoint3d(1, 2, 0)), row.radius, 1e-12);
        ASSERT_EQ(s.starts.length(), row.pairs);
        ASSERT_EQ(s.ends.length(), row.pairs);
        if (row.pairs) {
            EXPECT_EQ(s.starts[0], 0.0);
            EXPECT_EQ(s.ends[0], 2 * kPi);
        }
    }
}

TEST(ExactOffset, ACornerAtTheJointIsClosedByAnArcAboutIt) {
    // The lobe (sin t, sin 2t) over [0, pi] closes at the origin with two tangents, (1, 2) and
    // (-1, 2), running clockwise. Offset outwards (d > 0) the gap lies outside the corner; the
    // arc about the origin of radius d runs forwards from the offset's end to its start.
    // Offset inwards the ends overlap, and the arc runs backwards: one more reversal stretch.
    TestCurve lobe(makeLoop(), ZuImpInterval(0.0, kPi));
    for (double d : {0.2, -0.2}) {
        SCOPED_TRACE(d);
        Stretches s;
        Result r(lobe.exactOffset(d, kZ, &s.starts, &s.ends, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type(1), Zu::kCompositeCurve3d);
        const ZuImpCompositeCurve3d& comp = *static_cast<const ZuImpCompositeCurve3d*>(r.get());
        WyArray<void*> members;
        comp.getCurveList(members);
        ASSERT_EQ(members.length(), 2);
        const ZuImpCurve3d& o = *static_cast<const ZuImpCurve3d*>(members[0]);
        ASSERT_EQ(o.type(1), Zu::kOffsetCurve3d);
        const ZuImpEllipArc3d& arc = *static_cast<const ZuImpEllipArc3d*>(members[1]);
        ASSERT_EQ(arc.type(1), Zu::kCircArc3d);
        EXPECT_LT(arc.center().distanceTo(ZuPoint3d()), 1e-15);
        EXPECT_NEAR(arc.majorRadius(), std::fabs(d), 1e-15);
        EXPECT_NEAR(arc.minorRadius(), std::fabs(d), 1e-15);
        EXPECT_LT(arc.startPoint().distanceTo(o.evalPoint(kPi)), 1e-12);
        EXPECT_LT(arc.endPoint().distanceTo(o.evalPoint(0.0)), 1e-12);
        EXPECT_EQ(comp.isClosed(ZuContext::gTol), 1);
        // Every point of the arc at distance |d| from the corner, and leaving the offset's end
        // along the base's end tangent, turned back for the inner side.
        const ZuImpInterval arcRange = intervalOf(arc);
        for (int k = 0; k <= 10; ++k) {
            const double t =
                arcRange.lowerBound() + (arcRange.upperBound() - arcRange.lowerBound()) * k / 10;
            EXPECT_NEAR(arc.evalPoint(t).distanceTo(ZuPoint3d()), std::fabs(d), 1e-12);
        }
        WyArray<ZuVector3d> d1;
        arc.evalPoint(arcRange.lowerBound(), 1, d1);
        const ZuVector3d T = lobe.exactDeriv(kPi, 1);
        EXPECT_GT(d1[0].dotProduct(T) * (d > 0 ? 1 : -1), 0.0);
        // The arc spans the angle between the two offset directions at the corner (the normals
        // of the base's two end tangents, 2 atan(1/2) apart), on either side.
        const double sweep = arcRange.upperBound() - arcRange.lowerBound();
        EXPECT_NEAR(sweep, 2 * std::atan(0.5), 1e-9);
        // Inwards, the arc's own stretch comes last among the reversal stretches, in the
        // composite's parameter.
        WyArray<double> seg;
        comp.getSegParams(seg);
        if (d < 0) {
            ASSERT_GE(s.starts.length(), 1);
            EXPECT_NEAR(s.starts[s.starts.length() - 1], seg[1], 1e-12);
            EXPECT_NEAR(s.ends[s.ends.length() - 1], seg[2], 1e-9);
        } else {
            for (int i = 0; i < s.ends.length(); ++i)
                EXPECT_LE(s.ends[i], seg[1] + 1e-12);
        }
    }
}

TEST(ExactOffset, TwoDimensionalSourcesGiveTwoDimensionalCodes) {
    TestCurve lobe(makeLoop(), ZuImpInterval(0.0, kPi));
    lobe.as2d();
    Result r(lobe.exactOffset(0.1, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entityType(), -Zu::kCompositeCurve2d);
    WyArray<void*> members;
    static_cast<const ZuImpCompositeCurve3d*>(r.get())->getCurveList(members);
    ASSERT_EQ(members.length(), 2);
    EXPECT_EQ(static_cast<ZuImpCurve3d*>(members[0])->entityType(), -Zu::kOffsetCurve2d);
    EXPECT_EQ(static_cast<ZuImpCurve3d*>(members[1])->entityType(), -Zu::kCircArc2d);
    TestCurve open(makeParabola(), ZuImpInterval(0.0, 1.0));
    open.as2d();
    Result o(open.exactOffset(0.1, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->entityType(), -Zu::kOffsetCurve2d);
}

TEST(ExactOffset, AtDistanceZeroNoArcIsMade) {
    // A closed curve with a corner offset by 0: nothing parts at the joint.
    TestCurve lobe(makeLoop(), ZuImpInterval(0.0, kPi));
    Result r(lobe.exactOffset(0.0, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type(1), Zu::kOffsetCurve3d);
}

TEST(ExactOffset, TheSourceOfAnOffsetResult) {
    // The member of the newest offset-base link that the curve owns; links in which it is the
    // member do not count.
    TestCurve base(makeParabola(), ZuImpInterval(0.0, 1.0));
    TestCurve older(makeParabola(), ZuImpInterval(0.0, 1.0));
    TestCurve result(makeParabola(), ZuImpInterval(0.0, 1.0));
    EXPECT_EQ(result.offsetBaseCurve(), nullptr);
    ASSERT_EQ(result.createLink(older, kLinkOffsetBase), 1);
    ASSERT_EQ(result.createLink(base, kLinkOffsetBase), 1);
    EXPECT_EQ(result.offsetBaseCurve(), &base);
    EXPECT_EQ(base.offsetBaseCurve(), nullptr);
    // An offset curve answers for its innermost base.
    ZuImpOffsetCurve3d o(result, kZ, 0.5, 1);
    ZuImpOffsetCurve3d oo(o, kZ, 0.5, 1);
    EXPECT_EQ(o.offsetBaseCurve(), &base);
    EXPECT_EQ(oo.offsetBaseCurve(), &base);
    result.removeLink(base, kLinkOffsetBase);
    result.removeLink(older, kLinkOffsetBase);
}

// ---------------------------------------------------------------------------------------------
// Reversal stretches

TEST(ReversalStretches, AgainstThePointsWhereTheOffsetStandsStill) {
    // The ellipse (2 cos t, sin t) offset by 1 towards its inside: its radius of curvature
    // (4 sin^2 t + cos^2 t)^(3/2) / 2 is less than 1 near t = 0 and t = pi, which makes three
    // stretches, one about pi and one at either end of [0, 2 pi]. Each ends where the offset's
    // speed is zero.
    TestCurve ellipse(makeEllipse(2.0, 1.0), ZuImpInterval(0.0, 2 * kPi));
    ellipse.setPeriod(2 * kPi);
    ZuImpOffsetCurve3d o(ellipse, kZ, 1.0, 1);
    Stretches s;
    ASSERT_TRUE(o.vanishDerivs(s.starts, s.ends, 21));
    const double t1 = std::asin(std::sqrt((std::pow(2.0, 2.0 / 3.0) - 1.0) / 3.0));
    ASSERT_EQ(s.starts.length(), 3);
    ASSERT_EQ(s.ends.length(), 3);
    const double expect[3][2] = {{0.0, t1}, {kPi - t1, kPi + t1}, {2 * kPi - t1, 2 * kPi}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.starts[i], expect[i][0], 1e-8) << i;
        EXPECT_NEAR(s.ends[i], expect[i][1], 1e-8) << i;
        // Inside each stretch the offset runs backwards; just outside it forwards.
        const double mid = 0.5 * (s.starts[i] + s.ends[i]);
        EXPECT_LT(speedFactor(ellipse, mid, kZ, 1.0), 0.0);
    }
    EXPECT_GT(speedFactor(ellipse, t1 + 1e-4, kZ, 1.0), 0.0);
    EXPECT_GT(speedFactor(ellipse, kPi - t1 - 1e-4, kZ, 1.0), 0.0);
    // Through the exact offset with lists: the same stretches.
    Stretches viaOffset;
    Result r(ellipse.exactOffset(1.0, kZ, &viaOffset.starts, &viaOffset.ends, Zu::kExtendByArc,
                                 ZuContext::gTol));
    ASSERT_TRUE(r);
    ASSERT_EQ(viaOffset.starts.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(viaOffset.starts[i], s.starts[i], 1e-12);
}

TEST(ReversalStretches, TableOfBasesAndDistances) {
    struct Row {
        std::string name;
        TestShape shape;
        double lo, hi, d;
        int pairs;
    };
    const Row rows[] = {
        // The unit circle: inwards beyond its radius everywhere backwards, short of it nowhere.
        {"circle, d = 2", makeCircle(1.0), 0.0, 2 * kPi, 2.0, 1},
        {"circle, d = 0.5", makeCircle(1.0), 0.0, 2 * kPi, 0.5, 0},
        // Outwards never.
        {"circle, d = -3", makeCircle(1.0), 0.0, 2 * kPi, -3.0, 0},
        // A straight base has no curvature.
        {"line", makeLine(ZuPoint3d(1, 1, 0), ZuVector3d(2, -1, 0)), -1.0, 3.0, 5.0, 0},
        // The ellipse offset by its least radius of curvature b^2 / a = 0.5 only touches the
        // speed zero at the ends of the major axis: no stretch.
        {"ellipse touching", makeEllipse(2.0, 1.0), 0.3, 6.0, 0.5, 0},
        // The parabola (t, t^2): radius of curvature (1 + 4t^2)^(3/2) / 2, 0.5 at its vertex;
        // offset inwards by 1 it runs backwards about t = 0 only.
        {"parabola", makeParabola(), -2.0, 2.0, 1.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestCurve base(row.shape, ZuImpInterval(row.lo, row.hi));
        ZuImpOffsetCurve3d o(base, kZ, row.d, 1);
        Stretches s;
        ASSERT_TRUE(o.vanishDerivs(s.starts, s.ends, 21));
        ASSERT_EQ(s.starts.length(), row.pairs);
        ASSERT_EQ(s.ends.length(), row.pairs);
        for (int i = 0; i < row.pairs; ++i) {
            EXPECT_LT(s.starts[i], s.ends[i]);
            EXPECT_LT(speedFactor(base, 0.5 * (s.starts[i] + s.ends[i]), kZ, row.d), 0.0);
            // An end inside the interval is a zero of the speed.
            for (double t : {s.starts[i], s.ends[i]}) {
                if (t > row.lo && t < row.hi) {
                    EXPECT_NEAR(speedFactor(base, t, kZ, row.d), 0.0, 1e-8);
                }
            }
        }
    }
    // The parabola's stretch in closed form: (1 + 4 t^2)^(3/2) = 2, t = +-sqrt((2^(2/3) - 1) / 4).
    TestCurve parabola(makeParabola(), ZuImpInterval(-2.0, 2.0));
    ZuImpOffsetCurve3d o(parabola, kZ, 1.0, 1);
    Stretches s;
    ASSERT_TRUE(o.vanishDerivs(s.starts, s.ends, 21));
    const double t = std::sqrt((std::pow(2.0, 2.0 / 3.0) - 1.0) / 4.0);
    ASSERT_EQ(s.starts.length(), 1);
    EXPECT_NEAR(s.starts[0], -t, 1e-9);
    EXPECT_NEAR(s.ends[0], t, 1e-9);
    // Reversed, each stretch comes as lower + upper - t: its start is the larger value.
    ZuImpOffsetCurve3d r(parabola, kZ, 1.0, 1);
    r.reverseParam();
    Stretches rs;
    ASSERT_TRUE(r.vanishDerivs(rs.starts, rs.ends, 21));
    ASSERT_EQ(rs.starts.length(), 1);
    EXPECT_NEAR(rs.starts[0], t, 1e-9);
    EXPECT_NEAR(rs.ends[0], -t, 1e-9);
}

TEST(ReversalStretches, ACircleOffsetOntoItsCentreEnds) {
    // The reversal function vanishes everywhere up to rounding: the search ends with some
    // answer, the arrays sized alike.
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpOffsetCurve3d o(circle, kZ, 1.0, 1);
    Stretches s;
    EXPECT_TRUE(o.vanishDerivs(s.starts, s.ends, 21));
    EXPECT_EQ(s.starts.length(), s.ends.length());
}

// ---------------------------------------------------------------------------------------------
// The offset curve's own queries

TEST(OffsetQueries, TheExactOffsetOfAnOffsetCurve) {
    // Offsets of offsets add their distances over the same immediate base; a normal against
    // this curve's takes the distance away; a view without a normal takes the plane's, made
    // unit, so a long normal does not stretch the distance.
    TestCurve circle(makeCircle(3.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpOffsetCurve3d o(circle, kZ, 0.5, 1);
    struct Row {
        const ZuImpOffsetCurve3d* from;
        ZuVector3d normal;
        double d, radius;
    };
    ZuImpOffsetCurve3d view(circle, ZuVector3d(), 0.0, 1);
    const Row rows[] = {{&o, kZ, 1.0, 1.5},
                        {&o, kZ * -1.0, 1.0, 3.5},
                        {&view, ZuVector3d(0, 0, 5), 1.0, 2.0},
                        {&view, ZuVector3d(0, 0, -0.25), 1.0, 4.0}};
    for (const Row& row : rows) {
        Result r(row.from->exactOffset(row.d, row.normal, nullptr, nullptr, Zu::kExtendByArc,
                                       ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type(1), Zu::kOffsetCurve3d);
        const ZuImpOffsetCurve3d& x = *static_cast<const ZuImpOffsetCurve3d*>(r.get());
        EXPECT_EQ(x.curve(), &circle);
        for (double t = 0.0; t < 6.0; t += 0.7)
            EXPECT_NEAR(x.evalPoint(t).distanceTo(ZuPoint3d()), row.radius, 1e-12);
    }
}

TEST(OffsetQueries, ClosednessPlanarityAndLinearity) {
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    TestCurve parabola(makeParabola(), ZuImpInterval(-1.0, 1.0));
    ZuImpOffsetCurve3d closed(circle, kZ, 0.3, 1), open(parabola, kZ, 0.3, 1);
    EXPECT_EQ(closed.isClosed(ZuContext::gTol), 1);
    EXPECT_EQ(open.isClosed(ZuContext::gTol), 0);

    // The plane of the base, moved with the offset's matrix.
    ZuImpOffsetCurve3d moved(circle, kZ, 0.3, 1);
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.5, ZuVector3d(1, 0, 0), ZuPoint3d(0, 0, 1));
    moved.transformBy(m);
    ZuImpPlanarEnt plane;
    ASSERT_EQ(moved.isPlanar(plane, ZuContext::gTol), 1);
    for (double t = 0.0; t < 6.0; t += 0.5) {
        const ZuPoint3d p = moved.evalPoint(t);
        EXPECT_NEAR((p - plane.pointOnPlane()).dotProduct(plane.normal()), 0.0, 1e-12);
    }
    TestCurve helix(makeHelix(1.0, 0.5), ZuImpInterval(0.0, 6.0));
    ZuImpOffsetCurve3d spatial(helix, kZ, 0.3, 1);
    EXPECT_EQ(spatial.isPlanar(plane, ZuContext::gTol), 0);

    // The offset of a straight base is the line beside it, on the side of n x T; a base of the
    // test kind, whose line is fitted, and a segment give the same line.
    ZuImpLinearEnt3d segment(ZuPoint3d(1, 1, 0), ZuPoint3d(4, 5, 0), 1, 1);
    TestCurve fitted(makeLine(ZuPoint3d(4, 5, 0), ZuVector3d(-3, -4, 0)), ZuImpInterval(0.0, 1.0));
    const ZuImpCurve3d* bases[] = {&segment, &fitted};
    for (const ZuImpCurve3d* b : bases) {
        for (double d : {0.5, -2.0}) {
            ZuImpOffsetCurve3d o(*b, kZ, d, 1);
            o.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 2)));
            ZuImpLinearEnt3d line;
            ASSERT_EQ(o.isLinear(line, ZuContext::gTol), 1);
            EXPECT_EQ(line.type(1), Zu::kLine3d);
            for (double t : {0.0, 0.4, 1.0})
                EXPECT_EQ(line.isOn(o.evalPoint(t), ZuContext::gTol), 1) << d << " " << t;
        }
    }
    ZuImpOffsetCurve3d round(circle, kZ, 0.3, 1);
    ZuImpLinearEnt3d line;
    EXPECT_EQ(round.isLinear(line, ZuContext::gTol), 0);
}

TEST(OffsetQueries, LengthsAndTheParameterOfAPoint) {
    // A quarter-and-more arc of radius 2, offset inwards by 0.5: (2 - 0.5) times its sweep.
    TestCurve arc(makeCircle(2.0), ZuImpInterval(0.0, 1.5));
    ZuImpOffsetCurve3d o(arc, kZ, 0.5, 1);
    EXPECT_NEAR(o.length(0.0, 1.5, 1e-10), 1.5 * 1.5, 1e-8);
    EXPECT_NEAR(o.length(0.2, 1.0, 1e-10), 1.5 * 0.8, 1e-8);
    const double at = o.paramAtLength(0.0, 1.5 * 0.7, 1, 1e-10);
    EXPECT_NEAR(at, 0.7, 1e-8);

    // A view of distance 0 over part of the parabola, reversed: it measures the stretch it
    // shows, base parameters [0.2, 0.7], whose length the closed form gives.
    TestCurve parabola(makeParabola(), ZuImpInterval(0.0, 1.0));
    ZuImpOffsetCurve3d view(parabola, ZuVector3d(), 0.0, 1);
    view.setInterval(ZuImpInterval(0.2, 0.7), 0);
    view.reverseParam();
    const ZuImpInterval vi = intervalOf(view);
    const auto arcLength = [](double t) {
        return 0.5 * t * std::sqrt(1 + 4 * t * t) + 0.25 * std::asinh(2 * t);
    };
    EXPECT_NEAR(view.length(vi.lowerBound(), vi.upperBound(), 1e-10),
                arcLength(0.7) - arcLength(0.2), 1e-8);
    // Forward and untransformed, the base's own answer.
    ZuImpOffsetCurve3d forward(parabola, ZuVector3d(), 0.0, 1);
    EXPECT_NEAR(forward.length(0.2, 0.7, 1e-10), arcLength(0.7) - arcLength(0.2), 1e-8);

    // The parameter of a point beside the offset of a segment: the base's foot parameter.
    ZuImpLinearEnt3d segment(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    ZuImpOffsetCurve3d beside(segment, kZ, 1.0, 1);
    EXPECT_NEAR(beside.paramOf(ZuPoint3d(1, 3, 0), ZuContext::gTol), 0.25, 1e-12);
    ZuImpOffsetCurve3d backwards(segment, kZ, 1.0, 1);
    backwards.reverseParam();
    EXPECT_NEAR(backwards.paramOf(ZuPoint3d(1, 3, 0), ZuContext::gTol), 0.75, 1e-12);
    EXPECT_LT(backwards.evalPoint(0.75).distanceTo(ZuPoint3d(1, 1, 0)), 1e-12);
}

TEST(OffsetQueries, ExplodingOffsetsOfAComposite) {
    // An L of two segments: its offset comes apart into an offset over each member, all new;
    // reversed, in the reversed order; the points of the pieces are the offset's.
    ZuImpCompositeCurve3d* l = ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
                                               newSegment(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 3, 0))},
                                              0);
    for (int reversed = 0; reversed < 2; ++reversed) {
        ZuImpOffsetCurve3d o(*l, kZ, 0.25, 1);
        if (reversed)
            o.reverseParam();
        WyArray<void*> pieces;
        WyArray<int> isNew;
        ASSERT_EQ(o.explode(pieces, isNew, nullptr), 1);
        ASSERT_EQ(pieces.length(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(isNew[i], 1);
            const ZuImpCurve3d& p = *static_cast<const ZuImpCurve3d*>(pieces[i]);
            EXPECT_EQ(p.type(1), Zu::kOffsetCurve3d);
        }
        // The first piece starts where the offset starts, the last ends where it ends.
        const ZuImpInterval iv = intervalOf(o);
        ZuPoint3d s0, e0, s1, e1;
        static_cast<const ZuImpCurve3d*>(pieces[0])->hasStartPoint(s0);
        static_cast<const ZuImpCurve3d*>(pieces[1])->hasEndPoint(e1);
        EXPECT_LT(s0.distanceTo(o.evalPoint(iv.lowerBound())), 1e-12) << reversed;
        EXPECT_LT(e1.distanceTo(o.evalPoint(iv.upperBound())), 1e-12) << reversed;
        for (int i = 0; i < 2; ++i)
            static_cast<ZuImpCurve3d*>(pieces[i])->deleteIfNotUsed();
    }

    // A view of distance 0 over part of the composite hands out that part only, not the whole
    // chain: the second member from its start to the middle.
    ZuImpOffsetCurve3d view(*l, ZuVector3d(), 0.0, 1);
    view.setInterval(ZuImpInterval(2.0, 3.5), 0);
    WyArray<void*> pieces;
    WyArray<int> isNew;
    ASSERT_EQ(view.explode(pieces, isNew, nullptr), 1);
    ASSERT_EQ(pieces.length(), 1);
    ZuPoint3d s, e;
    const ZuImpCurve3d& part = *static_cast<const ZuImpCurve3d*>(pieces[0]);
    part.hasStartPoint(s);
    part.hasEndPoint(e);
    EXPECT_LT(s.distanceTo(ZuPoint3d(2, 0, 0)), 1e-12);
    EXPECT_LT(e.distanceTo(ZuPoint3d(2, 1.5, 0)), 1e-12);
    if (isNew[0])
        static_cast<ZuImpCurve3d*>(pieces[0])->deleteIfNotUsed();
    delete l;
}

// ---------------------------------------------------------------------------------------------
// NURBS bases, the break hook and unusable tolerances

namespace {

// The rational quadratic circle of radius r about the origin, counter-clockwise in the XY
// plane from (r, 0), over [0, 4] in four quarters.
ZuImpNurbCurve3d* nurbsCircle(double r) {
    const double k[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    const ZuKnotVector knots(12, k, 1e-9);
    WyArray<ZuPoint3d> pts;
    WyArray<double> w;
    const double xy[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                             {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    for (int i = 0; i < 9; ++i) {
        pts.append(ZuPoint3d(r * xy[i][0], r * xy[i][1], 0.0));
        w.append(i % 2 ? std::sqrt(0.5) : 1.0);
    }
    return new ZuImpNurbCurve3d(2, knots, pts, &w, 0);
}

// A break hook that asks to stop from its n-th poll on.
int gPolls = 0, gStopAt = 0;
int stopAfter() {
    return ++gPolls >= gStopAt ? 1 : 0;
}

struct BreakHook {
    explicit BreakHook(int stopAt) : saved(ZuUtil::gBreakFunc) {
        gPolls = 0;
        gStopAt = stopAt;
        ZuUtil::gBreakFunc = &stopAfter;
    }
    ~BreakHook() { ZuUtil::gBreakFunc = saved; }
    ZuUtil::BreakFunc saved;
};

} // namespace

TEST(ExactOffset, ANurbsCircleOffsetOverItsKnotSpans) {
    // Inwards by 0.5 a circle of radius 1.5, every sample; by 3 the reversal function is
    // negative over the whole circle: one stretch over [0, 4]; outwards none.
    std::unique_ptr<ZuImpNurbCurve3d> circle(nurbsCircle(2.0));
    ASSERT_EQ(circle->isKindOf(Zu::kNurbCurve3d, 0), 1);
    struct Row {
        double d, radius;
        int pairs;
    };
    for (const Row& row : {Row{0.5, 1.5, 0}, Row{-0.5, 2.5, 0}, Row{3.0, 1.0, 1}}) {
        SCOPED_TRACE(row.d);
        Stretches s;
        Result r(
            circle->exactOffset(row.d, kZ, &s.starts, &s.ends, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type(1), Zu::kOffsetCurve3d);
        const ZuImpCurve3d& o = *static_cast<const ZuImpCurve3d*>(r.get());
        for (double t = 0.0; t <= 4.0; t += 0.1)
            EXPECT_NEAR(o.evalPoint(t).distanceTo(ZuPoint3d()), row.radius, 1e-12);
        ASSERT_EQ(s.starts.length(), row.pairs);
        if (row.pairs) {
            EXPECT_EQ(s.starts[0], 0.0);
            EXPECT_EQ(s.ends[0], 4.0);
        }
    }
    // Offset onto its centre the function vanishes up to rounding: the search still ends.
    ZuImpOffsetCurve3d centre(*circle, kZ, 2.0, 1);
    Stretches s;
    EXPECT_TRUE(centre.vanishDerivs(s.starts, s.ends, 21));
    EXPECT_EQ(s.starts.length(), s.ends.length());
}

TEST(ExactOffset, TheBreakHookStopsTheSearchOverKnotSpans) {
    // Stopped in the search over the spans: no result, the reversal lists as they were, and the
    // offset curve made for the call gone with everything else it took.
    std::unique_ptr<ZuImpNurbCurve3d> circle(nurbsCircle(2.0));
    for (int stopAt : {1, 5, 16}) {
        SCOPED_TRACE(stopAt);
        Stretches s;
        s.starts.append(7.0);
        s.ends.append(8.0);
        CountingHooks hooks;
        {
            BreakHook hook(stopAt);
            EXPECT_EQ(
                circle->exactOffset(3.0, kZ, &s.starts, &s.ends, Zu::kExtendByArc, ZuContext::gTol),
                nullptr);
            EXPECT_EQ(gPolls, stopAt);
        }
        EXPECT_EQ(hooks.live(), 0);
        ASSERT_EQ(s.starts.length(), 1);
        EXPECT_EQ(s.starts[0], 7.0);
        EXPECT_EQ(s.ends[0], 8.0);
    }
    // Without the lists no search runs, and the hook is not asked.
    BreakHook hook(1);
    Result r(circle->exactOffset(3.0, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    EXPECT_TRUE(r);
    EXPECT_EQ(gPolls, 0);
}

TEST(ExactOffset, AnUnusableToleranceGivesNoOffset) {
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpOffsetCurve3d o(circle, kZ, 0.3, 1);
    ZuImpLinearEnt3d segment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpOffsetCurve3d beside(segment, kZ, 0.3, 1);
    for (double bad : {std::nan(""), -1e-10}) {
        ZuTol tol;
        tol.setEqualPoint(bad);
        CountingHooks hooks;
        EXPECT_EQ(circle.exactOffset(0.2, kZ, nullptr, nullptr, Zu::kExtendByArc, tol), nullptr);
        EXPECT_EQ(o.exactOffset(0.2, kZ, nullptr, nullptr, Zu::kExtendByArc, tol), nullptr);
        ZuImpLinearEnt3d line(ZuPoint3d(5, 5, 5), ZuVector3d(0, 1, 0), 0, 0);
        EXPECT_EQ(beside.isLinear(line, tol), 0);
        EXPECT_EQ(line.pointOnLine().distanceTo(ZuPoint3d(5, 5, 5)), 0.0);
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(ExactOffset, DistancesThatAreNoNumberAndBasesThatHaveGone) {
    // Defined answers and every block back: an offset at a NaN or infinite distance of open,
    // closed and cornered curves, with and without lists, and the offsets of an offset curve
    // whose base was destroyed.
    TestCurve parabola(makeParabola(), ZuImpInterval(-1.0, 1.0));
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    TestCurve lobe(makeLoop(), ZuImpInterval(0.0, kPi));
    const ZuImpCurve3d* bases[] = {&parabola, &circle, &lobe};
    CountingHooks hooks;
    for (const ZuImpCurve3d* base : bases) {
        for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            for (int withLists = 0; withLists < 2; ++withLists) {
                Stretches s;
                Result r(base->exactOffset(d, kZ, withLists ? &s.starts : nullptr,
                                           withLists ? &s.ends : nullptr, Zu::kExtendByArc,
                                           ZuContext::gTol));
                EXPECT_EQ(s.starts.length(), s.ends.length());
            }
        }
    }
    TestCurve* doomed = new TestCurve(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpOffsetCurve3d orphan(*doomed, kZ, 0.5, 1);
    delete doomed;
    EXPECT_EQ(orphan.curve(), nullptr);
    Stretches s;
    Result r(orphan.exactOffset(0.5, kZ, &s.starts, &s.ends, Zu::kExtendByArc, ZuContext::gTol));
    EXPECT_EQ(s.starts.length(), 0);
    EXPECT_TRUE(orphan.vanishDerivs(s.starts, s.ends, 21));
    ZuImpLinearEnt3d line;
    EXPECT_EQ(orphan.isLinear(line, ZuContext::gTol), 0);
    WyArray<void*> pieces;
    WyArray<int> isNew;
    EXPECT_EQ(orphan.explode(pieces, isNew, nullptr), 0);
    EXPECT_EQ(orphan.offsetBaseCurve(), nullptr);
    r.reset();
    EXPECT_EQ(hooks.live(), 0);
}

TEST(OffsetQueries, AViewIntersectsOverTheStretchItShowsAndLeavesItsBaseAlone) {
    // The upper half of the unit circle as a view of distance 0: the line y = 0.5 meets it at
    // pi / 6 and 5 pi / 6, y = -0.5 not at all (it meets only the lower half); the circle's own
    // interval is not touched.
    TestCurve circle(makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpOffsetCurve3d view(circle, ZuVector3d(), 0.0, 1);
    view.setInterval(ZuImpInterval(0.0, kPi), 0);
    ZuImpLinearEnt3d above(ZuPoint3d(0, 0.5, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuImpLinearEnt3d below(ZuPoint3d(0, -0.5, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuCurveIntData data;
    circle.resetCounts();
    EXPECT_EQ(view.intersectWith(above, kZ, data, ZuContext::gTol), 1);
    ASSERT_EQ(data.numIntPoints(), 2);
    double t[2];
    for (int i = 0; i < 2; ++i) {
        double onLine = 0.0;
        data.getIntParams(i, t[i], onLine);
        EXPECT_NEAR(data.intPnt(i).y, 0.5, 1e-9);
    }
    EXPECT_NEAR(std::fmin(t[0], t[1]), kPi / 6, 1e-9);
    EXPECT_NEAR(std::fmax(t[0], t[1]), 5 * kPi / 6, 1e-9);
    EXPECT_EQ(view.intersectWith(below, kZ, data, ZuContext::gTol), 0);
    EXPECT_EQ(data.numIntPoints(), 0);
    const ZuImpInterval iv = intervalOf(circle);
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_EQ(iv.upperBound(), 2 * kPi);
    // A view over the library's x axis, which nothing may narrow, shows [0, 1] of it: the
    // vertical line x = 5 misses that stretch, x = 0.5 meets it.
    ZuImpOffsetCurve3d axisView(ZuImpLinearEnt3d::kXAxis, ZuVector3d(), 0.0, 1);
    axisView.setInterval(ZuImpInterval(0.0, 1.0), 0);
    ZuImpLinearEnt3d far(ZuPoint3d(5, -1, 0), ZuVector3d(0, 1, 0), 0, 0);
    ZuImpLinearEnt3d near(ZuPoint3d(0.5, -1, 0), ZuVector3d(0, 1, 0), 0, 0);
    EXPECT_EQ(axisView.intersectWith(far, kZ, data, ZuContext::gTol), 0);
    ASSERT_EQ(axisView.intersectWith(near, kZ, data, ZuContext::gTol), 1);
    ASSERT_EQ(data.numIntPoints(), 1);
    EXPECT_LT(data.intPnt(0).distanceTo(ZuPoint3d(0.5, 0, 0)), 1e-12);
    ZuImpInterval axis;
    ZuImpLinearEnt3d::kXAxis.getInterval(axis, 0, 0);
    EXPECT_EQ(axis.isUnBounded(), 1);
    // An offset at a distance intersects as itself: the circle of radius 0.5 and y = 0.25.
    ZuImpOffsetCurve3d inner(circle, kZ, 0.5, 1);
    ZuImpLinearEnt3d quarter(ZuPoint3d(0, 0.25, 0), ZuVector3d(1, 0, 0), 0, 0);
    ASSERT_EQ(inner.intersectWith(quarter, kZ, data, ZuContext::gTol), 1);
    ASSERT_EQ(data.numIntPoints(), 2);
    EXPECT_NEAR(std::fabs(data.intPnt(0).x), std::sqrt(0.25 - 0.0625), 1e-9);
}

TEST(OffsetQueries, TheSelfCrossingOfAnOffsetAtAFurtherDistance) {
    // The parabola (t, t^2) offset inwards by 0.4, and then by 0.6 more: at the whole distance
    // 1 the offset crosses itself on the axis, where sqrt(1 + 4 t^2) = 2, at (0, 1.25), from
    // t = -sqrt(3) / 2 and t = sqrt(3) / 2. A reversed offset reports the parameters as -t.
    TestCurve parabola(makeParabola(), ZuImpInterval(-2.0, 2.0));
    for (int reversed = 0; reversed < 2; ++reversed) {
        SCOPED_TRACE(reversed);
        ZuImpOffsetCurve3d o(parabola, kZ, 0.4, 1);
        if (reversed)
            o.reverseParam();
        ZuCurveIntData data;
        EXPECT_EQ(o.intersectSelf(data, kZ, 0.6, ZuContext::gTol), 1);
        ASSERT_EQ(data.numIntPoints(), 1);
        EXPECT_LT(data.intPnt(0).distanceTo(ZuPoint3d(0, 1.25, 0)), 1e-8);
        double t1 = 0.0, t2 = 0.0;
        data.getIntParams(0, t1, t2);
        EXPECT_NEAR(std::fmin(t1, t2), -std::sqrt(3.0) / 2, 1e-8);
        EXPECT_NEAR(std::fmax(t1, t2), std::sqrt(3.0) / 2, 1e-8);
        // Both parameters are points of the crossing on the offset at the whole distance.
        ZuImpOffsetCurve3d whole(parabola, kZ, 1.0, 1);
        if (reversed)
            whole.reverseParam();
        EXPECT_LT(whole.evalPoint(t1).distanceTo(ZuPoint3d(0, 1.25, 0)), 1e-8);
        EXPECT_LT(whole.evalPoint(t2).distanceTo(ZuPoint3d(0, 1.25, 0)), 1e-8);
    }
    // Short of the whole radius of curvature at the vertex, 0.5, there is no crossing.
    ZuImpOffsetCurve3d o(parabola, kZ, 0.2, 1);
    ZuCurveIntData data;
    EXPECT_EQ(o.intersectSelf(data, kZ, 0.2, ZuContext::gTol), 0);
    EXPECT_EQ(data.numIntPoints(), 0);
}
