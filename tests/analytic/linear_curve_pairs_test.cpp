// The closest pair of a straight curve and any curve through the curve protocol: straight
// partners in closed form, every other kind asked with the roles exchanged; brute force for
// random partners, exact distances for named ones, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLine2d.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"
#include "support/CountingHooks.h"
#include "support/CurvePairs.h"
#include "support/TestCurves.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Pair {
    ZuPoint3d p, q;
    double u, v;
    const ZuImpCurve3d* onThisCurve;
    const ZuImpCurve3d* onOtherCurve;
};

// Both forms of the protocol, asked through the abstract curve: the point form and the form
// that binds two points on the curves.
Pair askBoth(const ZuImpCurve3d& line, const ZuImpCurve3d& other, ZuPoint3d& pointFormThis,
             ZuPoint3d& pointFormOther, const ZuTol& tol = ZuContext::gTol) {
    pointFormThis = line.closestPointTo(other, pointFormOther, tol);
    ZuImpPointOnCurve3d onThis, onOther;
    line.getClosestPointTo(other, onThis, onOther, tol);
    return Pair{onThis.point(),      onOther.point(), onThis.parameter(),
                onOther.parameter(), onThis.curve(),  onOther.curve()};
}

} // namespace

TEST(LinearCurvePairsTest, RandomPartnersMatchBruteForce) {
    // Segments against segments, arcs, ellipses, quadratics, waves, helix pieces, kinked curves
    // and polylines, in the plane and in space: the pair is no farther apart than the brute
    // force's, each point lies on its own curve at the parameter it holds, and the point form
    // gives the same pair.
    std::mt19937 gen(4102);
    double worst = 0.0;
    for (int n = 0; n < 400; ++n) {
        const bool planar = n % 2 == 0;
        const zutest::RandomCurve seg = zutest::randomCurve(gen, planar, 0);
        const zutest::RandomCurve other = zutest::randomCurve(gen, planar, n % 8);
        SCOPED_TRACE("pair " + std::to_string(n) + " with " + other.name);
        const zutest::BrutePair brute =
            zutest::bruteClosestPair(seg.point, 0.0, 1.0, other.point, other.lo, other.hi);
        ZuPoint3d a, b;
        const Pair f = askBoth(*seg.imp, *other.imp, a, b);
        EXPECT_EQ(f.onThisCurve, seg.imp.get());
        EXPECT_EQ(f.onOtherCurve, other.imp.get());
        const double d = f.p.distanceTo(f.q);
        EXPECT_LE(d, brute.distance + 1e-9);
        worst = std::fmax(worst, d - brute.distance);
        EXPECT_LT(seg.point(f.u).distanceTo(f.p), 1e-9);
        EXPECT_LT(other.point(f.v).distanceTo(f.q), 1e-9);
        EXPECT_NEAR(a.distanceTo(b), d, 1e-12);
        EXPECT_LT(a.distanceTo(f.p), 1e-12);
        EXPECT_LT(b.distanceTo(f.q), 1e-12);
    }
    EXPECT_LE(worst, 1e-9);
}

TEST(LinearCurvePairsTest, NamedPairs) {
    // The skew lines of the text book, a line passing a circle in its plane, a line along a
    // circle's axis, a segment whose nearest point is its end, and a 2D-backed line, each with
    // its exact pair.
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    const ZuImpLinearEnt3d skew(ZuPoint3d(0, 1, 1), ZuVector3d(0, 0, 1), 0, 0);
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 3, 0), ZuVector3d(0, 0, 1), 1.0);
    const ZuImpLinearEnt3d axis(ZuPoint3d(0, 3, 5), ZuVector3d(0, 0, 2), 0, 0);
    const ZuImpLinearEnt3d stub(ZuPoint3d(5, 3, 0), ZuPoint3d(9, 3, 0), 1, 1);
    const ZuLine2d flat(ZuPoint2d(2, 7), ZuVector2d(0, 1));
    const ZuImpCurve3d& flatImp =
        *static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(flat));
    const struct {
        const char* name;
        const ZuImpCurve3d& a;
        const ZuImpCurve3d& b;
        double distance;
        ZuPoint3d p, q; // the exact pair where it is unique
        bool unique;
    } cases[] = {
        {"skew lines", x, skew, 1.0, ZuPoint3d(0, 0, 0), ZuPoint3d(0, 1, 0), true},
        {"line past a circle", x, circle, 2.0, ZuPoint3d(0, 0, 0), ZuPoint3d(0, 2, 0), true},
        {"axis of a circle", axis, circle, 1.0, ZuPoint3d(), ZuPoint3d(), false},
        {"end of a segment", stub, circle, 4.0, ZuPoint3d(5, 3, 0), ZuPoint3d(1, 3, 0), true},
        {"a 2D-backed line", x, flatImp, 0.0, ZuPoint3d(2, 0, 0), ZuPoint3d(2, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZuPoint3d a, b;
        const Pair f = askBoth(c.a, c.b, a, b);
        EXPECT_NEAR(f.p.distanceTo(f.q), c.distance, 1e-9);
        EXPECT_NEAR(a.distanceTo(b), c.distance, 1e-9);
        EXPECT_LT(c.a.evalPoint(f.u).distanceTo(f.p), 1e-9);
        EXPECT_LT(c.b.evalPoint(f.v).distanceTo(f.q), 1e-9);
        if (c.unique) {
            EXPECT_LT(f.p.distanceTo(c.p), 1e-8);
            EXPECT_LT(f.q.distanceTo(c.q), 1e-8);
        }
    }
    // Straight partners are answered in closed form: the parameters are exact.
    ZuPoint3d a, b;
    const Pair f = askBoth(x, skew, a, b);
    EXPECT_EQ(f.u, 0.0);
    EXPECT_EQ(f.v, -1.0);
}

TEST(LinearCurvePairsTest, CompositePartnersAnswerMemberByMember) {
    // A composite of a segment and a quarter circle against a segment, both orders: the
    // nearest of the member pairs, found by brute force member by member.
    ZuImpLinearEnt3d s1(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    ZuImpEllipArc3d quarter(ZuPoint3d(2, 1, 0), ZuVector3d(0, -1, 0), ZuVector3d(1, 0, 0), 1.0, 1.0,
                            0.0, 0.5 * kPi);
    WyArray<void*> members;
    members.append(&s1);
    members.append(&quarter);
    ZuImpCompositeCurve3d path(members, 0);
    const ZuImpLinearEnt3d probe(ZuPoint3d(4.5, -1, 0.5), ZuPoint3d(4.5, 3, 0.5), 1, 1);
    double brute = 1e300;
    const ZuImpCurve3d* parts[2] = {&s1, &quarter};
    for (const ZuImpCurve3d* m : parts) {
        ZuImpInterval iv;
        m->getInterval(iv, 0, 0);
        brute = std::fmin(brute, zutest::bruteClosestPair(
                                     [m](double t) { return m->evalPoint(t); }, iv.lowerBound(),
                                     iv.upperBound(),
                                     [&probe](double t) { return probe.evalPoint(t); }, 0.0, 1.0)
                                     .distance);
    }
    // The quarter's far point (3, 1, 0) is nearest: 1.5 across, 0.5 up.
    EXPECT_NEAR(brute, std::sqrt(2.5), 1e-9);
    ZuPoint3d a, b;
    const Pair f = askBoth(probe, path, a, b);
    EXPECT_NEAR(f.p.distanceTo(f.q), brute, 1e-9);
    EXPECT_NEAR(a.distanceTo(b), brute, 1e-9);
    EXPECT_EQ(f.onThisCurve, &probe);
    EXPECT_EQ(f.onOtherCurve, &path);
    const ZuImpCurve3d& composite = path;
    EXPECT_LT(composite.evalPoint(f.v).distanceTo(f.q), 1e-9);
}

TEST(LinearCurvePairsTest, BadInputGivesDefinedPairs) {
    // A line with a zero direction counts as its base point; a circle of radius zero as its
    // centre; NaN geometry gives an answer without a crash and leaves no block behind.
    zutest::CountingHooks hooks;
    const ZuImpLinearEnt3d dot(ZuPoint3d(0, 5, 0), ZuVector3d(0, 0, 0), 0, 0);
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    ZuPoint3d a, b;
    Pair f = askBoth(dot, circle, a, b);
    EXPECT_LT(f.p.distanceTo(ZuPoint3d(0, 5, 0)), 1e-12);
    EXPECT_NEAR(f.p.distanceTo(f.q), 3.0, 1e-9);
    EXPECT_NEAR(a.distanceTo(b), 3.0, 1e-9);
    const ZuImpEllipArc3d point(ZuPoint3d(1, 1, 0), ZuVector3d(0, 0, 1), 0.0);
    const ZuImpLinearEnt3d x(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 1, 1);
    f = askBoth(x, point, a, b);
    EXPECT_NEAR(f.p.distanceTo(f.q), 1.0, 1e-9);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ZuImpLinearEnt3d bad(ZuPoint3d(nan, 0, 0), ZuVector3d(1, nan, 0), 1, 1);
    f = askBoth(bad, circle, a, b);
    f = askBoth(x, bad, a, b);
    f = askBoth(bad, bad, a, b);
    EXPECT_EQ(hooks.live(), 0);
}

TEST(LinearCurvePairsTest, TheProjectionSlotsAreTheLinesOwn) {
    // Asked through the abstract curve, the projected closest point and the reverse projection
    // are the straight curve's closed forms: the nearest point to the sight line, and the
    // parameter kept.
    const ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    const ZuImpCurve3d& curve = seg;
    ZuImpPointOnCurve3d onThis;
    curve.getProjClosestPointTo(ZuPoint3d(1, 5, 3), ZuVector3d(0, 5, 3), onThis, ZuContext::gTol);
    EXPECT_EQ(onThis.curve(), &seg);
    EXPECT_EQ(onThis.parameter(), 0.25);
    const ZuImpLinearEnt3d image(ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), 1, 1);
    ZuImpPointOnCurve3d onImage(image);
    onImage.setParameter(0.625);
    ZuImpPointOnCurve3d back;
    const ZuImpLinearEnt3d lifted(ZuPoint3d(0, 0, 7), ZuPoint3d(4, 0, 9), 1, 1);
    const ZuImpCurve3d& liftedCurve = lifted;
    ZuImpPlanarEnt xy;
    liftedCurve.reverseProject(onImage, xy, ZuVector3d(0, 0, 1), back, ZuContext::gTol);
    EXPECT_EQ(back.curve(), &lifted);
    EXPECT_EQ(back.parameter(), 0.625);
    EXPECT_LT(back.point().distanceTo(ZuPoint3d(2.5, 0, 8.25)), 1e-12);
}
