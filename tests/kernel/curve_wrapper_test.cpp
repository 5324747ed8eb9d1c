// The public curve roots ZuCurve3d and ZuCurve2d: every member against the implementation's
// answer (the 2D ones against the 3D answer at z = 0), the closest point's pre-test of a
// degenerate curve, the interval that keeps its bounded sides, and the entities handed to the
// caller, whose blocks all come back once the caller deletes them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuCompositeCurve2d.h"
#include "ZuCompositeCurve3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuInterval.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPlane.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::TestCurve;
using zutest::TestCurveWrapper2d;
using zutest::TestCurveWrapper3d;

namespace {

const double kPi = 3.14159265358979323846;
const ZuTol kTol;

// Exact comparison is intended: the public member and the direct call should run the same
// arithmetic on the same input, so even a last-digit difference means that they took different
// routes or arguments.
bool same(const ZuPoint3d& a, const ZuPoint3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// The z of the implementation's point is left out, so a test that needs it to be zero has to check
// that separately.
bool same(const ZuPoint2d& a, const ZuPoint3d& b) {
    return a.x == b.x && a.y == b.y;
}
bool same(const ZuVector2d& a, const ZuVector3d& b) {
    return a.x == b.x && a.y == b.y;
}

// A wavy curve of the test kind that no special path of the generic algorithms takes for
// another kind.
zutest::TestShape wave() {
    zutest::TestShape s;
    s.name = "wave";
    s.point = [](double t) { return ZuPoint3d(t, 0.5 * std::sin(2 * t), 0.0); };
    // Derivatives of the sine repeat with period four, and each order brings another factor 2.
    // Order 1 gives (1, cos 2t) and order 2 gives (0, -2 sin 2t). The formula is meant for k from
    // 1 up, as the point itself comes from the function above.
    s.deriv = [](double t, int k) {
        const double f = std::pow(2.0, k) * 0.5;
        const double v[4] = {std::sin(2 * t), std::cos(2 * t), -std::sin(2 * t), -std::cos(2 * t)};
        return ZuVector3d(k == 1 ? 1.0 : 0.0, f * v[k % 4], 0.0);
    };
    return s;
}

// The cast is unchecked, so the wrapper must hold a curve. The reference points into the wrapper's
// own implementation and shows later changes made through the wrapper, such as a reversal.
const ZuImpCurve3d& imp(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpCurve3d*>(impOf(&w));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Forwarding

TEST(CurveWrapper, TheThreeDimensionalMembersAnswerAsTheImplementation) {
    // The curves are handed over as raw pointers and not deleted here. The circle lies at z = 0.3,
    // off the wave's plane, so closest points and projections between the two differ in all three
    // coordinates.
    TestCurveWrapper3d w(new TestCurve(wave(), ZuImpInterval(-1.0, 3.0)));
    TestCurveWrapper3d other(new TestCurve(zutest::makeCircle(0.4, ZuPoint3d(1, 1.2, 0.3)),
                                           ZuImpInterval(0.0, 2 * kPi)));
    const ZuImpCurve3d& c = imp(w);
    const ZuImpCurve3d& o = imp(other);
    const ZuPoint3d p(0.7, 1.1, 0.4);

    ZuInterval iv;
    ZuPoint3d s, e;
    w.getInterval(iv);
    EXPECT_EQ(iv.lowerBound(), -1.0);
    EXPECT_EQ(iv.upperBound(), 3.0);
    w.getInterval(iv, s, e);
    EXPECT_TRUE(same(s, c.evalPoint(-1.0)));
    EXPECT_TRUE(same(e, c.evalPoint(3.0)));
    EXPECT_EQ(w.hasStartPoint(s), 1);
    EXPECT_EQ(w.hasEndPoint(e), 1);

    EXPECT_EQ(w.distanceTo(p, kTol), c.distanceTo(p, kTol));
    EXPECT_EQ(w.distanceTo(other, kTol), c.distanceTo(o, kTol));
    EXPECT_TRUE(same(w.closestPointTo(p, kTol), c.closestPointTo(p, kTol)));
    ZuPoint3d onOther, impOnOther;
    EXPECT_TRUE(
        same(w.closestPointTo(other, onOther, kTol), c.closestPointTo(o, impOnOther, kTol)));
    EXPECT_TRUE(same(onOther, impOnOther));
    {
        ZuPointOnCurve3d a, b;
        w.getClosestPointTo(p, a, kTol);
        ZuImpPointOnCurve3d ia;
        c.getClosestPointTo(p, ia, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        // The point has to name the public object that the caller used, not the implementation
        // behind it. For a pair, the second point must likewise name the other wrapper.
        EXPECT_EQ(a.curve(), static_cast<ZuEntity3d*>(&w));
        w.getClosestPointTo(other, a, b, kTol);
        ZuImpPointOnCurve3d ib;
        c.getClosestPointTo(o, ia, ib, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        EXPECT_EQ(b.parameter(), ib.parameter());
        EXPECT_EQ(b.curve(), static_cast<ZuEntity3d*>(&other));
        const ZuVector3d dir(0.2, -0.1, 1.0);
        EXPECT_TRUE(same(w.projClosestPointTo(p, dir, kTol), c.projClosestPointTo(p, dir, kTol)));
        w.getProjClosestPointTo(p, dir, a, kTol);
        c.getProjClosestPointTo(p, dir, ia, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        ZuPoint3d q, iq;
        EXPECT_TRUE(same(w.projClosestPointTo(other, dir, q, kTol),
                         c.projClosestPointTo(o, dir, iq, kTol)));
        EXPECT_TRUE(same(q, iq));
        w.getProjClosestPointTo(other, dir, a, b, kTol);
        c.getProjClosestPointTo(o, dir, ia, ib, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        EXPECT_EQ(b.parameter(), ib.parameter());
        EXPECT_EQ(b.curve(), static_cast<ZuEntity3d*>(&other));
        // The points still carry the parameters of the previous search. Giving both sides the same
        // starting value before each local search keeps the comparison about the forwarding and
        // not about where the search began.
        a.setParameter(0.5);
        ia.setParameter(0.5);
        EXPECT_EQ(w.getNormalPoint(p, a, kTol), c.getNormalPoint(p, ia, kTol));
        EXPECT_EQ(a.parameter(), ia.parameter());
        a.setParameter(0.5);
        ia.setParameter(0.5);
        // The public call takes a public interval and the direct call the implementation's own
        // type, so this also covers the conversion of the range between them.
        const ZuInterval range(0.0, 1.0);
        const ZuImpInterval impRange(0.0, 1.0);
        w.getLocalClosestPoints(p, a, &range, kTol);
        c.getLocalClosestPoints(p, ia, &impRange, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        a.setParameter(0.5);
        ia.setParameter(0.5);
        b.setParameter(1.0);
        ib.setParameter(1.0);
        w.getLocalClosestPoints(other, a, b, nullptr, nullptr, kTol);
        c.getLocalClosestPoints(o, ia, ib, nullptr, nullptr, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        EXPECT_EQ(b.parameter(), ib.parameter());
    }

    // The two variables start at different values, so the equality below fails if neither call
    // writes a parameter. The same trick is used in the 2D test.
    double param = 0, impParam = 1;
    EXPECT_EQ(w.isOn(c.evalPoint(0.3), param, kTol), c.isOn(c.evalPoint(0.3), impParam, kTol));
    EXPECT_EQ(param, impParam);
    EXPECT_EQ(w.isOn(c.evalPoint(0.3), kTol), 1);
    EXPECT_EQ(w.paramOf(p, kTol), c.paramOf(p, kTol));
    EXPECT_EQ(w.isClosed(kTol), c.isClosed(kTol));
    // Both start at the same value, so the comparison also holds when a curve without a period
    // leaves the argument alone on both sides.
    double period = -1, impPeriod = -1;
    EXPECT_EQ(w.isPeriodic(period), c.isPeriodic(impPeriod, 0));
    EXPECT_EQ(period, impPeriod);
    ZuLine3d line(ZuPoint3d(), ZuVector3d(1, 0, 0));
    ZuImpLinearEnt3d impLine;
    EXPECT_EQ(w.isLinear(line, kTol), c.isLinear(impLine, kTol));
    ZuPlane plane(ZuPoint3d(), ZuVector3d(1, 0, 0));
    ZuImpPlanarEnt impPlane;
    EXPECT_EQ(w.isPlanar(plane, kTol), c.isPlanar(impPlane, kTol));
    EXPECT_EQ(w.isPlanar(plane, kTol), 1);
    // The wave lies at z = 0, so the plane's normal is the z axis. The absolute value accepts
    // either direction.
    EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-12);
    EXPECT_EQ(w.isCoplanarWith(other, plane, kTol), c.isCoplanarWith(o, impPlane, kTol));
    EXPECT_EQ(w.length(-1.0, 2.0, 1e-10), c.length(-1.0, 2.0, 1e-10));
    EXPECT_EQ(w.paramAtLength(-1.0, 2.5, 1, 1e-10), c.paramAtLength(-1.0, 2.5, 1, 1e-10));
    double a1 = 0, a2 = 0;
    EXPECT_EQ(w.area(-1.0, 2.0, a1, kTol), c.area(-1.0, 2.0, a2, kTol));
    EXPECT_EQ(a1, a2);
    Zu::EntityId kind = Zu::kEntity3d;
    EXPECT_EQ(w.isDegenerate(kind, kTol), 0);

    WyArray<ZuVector3d> derivs, impDerivs;
    EXPECT_TRUE(same(w.evalPoint(0.4), c.evalPoint(0.4)));
    EXPECT_TRUE(same(w.evalPoint(0.4, 2, derivs), c.evalPoint(0.4, 2, impDerivs)));
    ASSERT_EQ(derivs.length(), 2);
    // The array holds derivatives without the point, so index 1 is the second order. The
    // difference must be exactly zero, as in the comparisons through same.
    EXPECT_EQ((derivs[1] - impDerivs[1]).length(), 0.0);
    WyArray<ZuPoint3d> pts, impPts;
    WyArray<double> params, impParams;
    w.getSamplePoints(-1.0, 3.0, 1e-3, pts, params, false);
    c.getSamplePoints(-1.0, 3.0, 1e-3, impPts, impParams, nullptr, nullptr, false);
    ASSERT_EQ(pts.length(), impPts.length());
    // Without a minimum count the loop below would also pass on two empty or nearly empty arrays.
    ASSERT_GT(pts.length(), 10);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_TRUE(same(pts[i], impPts[i]));
    w.getSamplePoints(9, pts);
    c.getSamplePoints(9, impPts, nullptr);
    ASSERT_EQ(pts.length(), 9);
    EXPECT_TRUE(same(pts[4], impPts[4]));
    w.getSamplePoints(9, pts, params);
    ASSERT_EQ(params.length(), 9);
    // Nine points over [-1, 3] include both ends, so the last parameter is the upper bound itself.
    EXPECT_EQ(params[8], 3.0);

    // Blocks: the implementation's, in a public block of the 3D kind.
    const ZuBoundBlock3d b = w.boundBlock();
    EXPECT_EQ(b.type(), Zu::kBoundBlock3d);
    ZuPoint3d lo, hi, ilo, ihi;
    b.getMinMaxPoints(lo, hi);
    // The plain block is matched by a final argument of 1 and the orthogonal box further down by
    // 0. The 3 is the dimension; the 2D test passes 2 in its place.
    c.boundBlock(3, 1).getMinMaxPoints(ilo, ihi);
    EXPECT_TRUE(same(lo, ilo) && same(hi, ihi));
    const ZuBoundBlock3d box = w.orthoBoundBlock(ZuInterval(0.0, 1.0));
    EXPECT_EQ(box.isBox(), 1);
    box.getMinMaxPoints(lo, hi);
    c.boundBlock(3, ZuImpInterval(0.0, 1.0), 0).getMinMaxPoints(ilo, ihi);
    EXPECT_TRUE(same(lo, ilo) && same(hi, ihi));
    EXPECT_EQ(w.boundBlock(ZuInterval(0.0, 1.0)).isBox(), 0);
    EXPECT_EQ(w.orthoBoundBlock().isBox(), 1);

    // Changes: the implementation changes.
    EXPECT_EQ(&w.reverseParam(), &w);
    w.getInterval(iv);
    EXPECT_EQ(iv.lowerBound(), -3.0);
    EXPECT_EQ(&w.setInterval(), &w);
}

TEST(CurveWrapper, TheTwoDimensionalMembersAnswerAtZEqualZero) {
    TestCurve* t = new TestCurve(wave(), ZuImpInterval(-1.0, 3.0));
    // The curve is switched to 2D before a wrapper takes it, so that the wrapper finds a 2D
    // implementation from the start.
    t->as2d();
    TestCurveWrapper2d w(t);
    TestCurve* u =
        new TestCurve(zutest::makeCircle(0.4, ZuPoint3d(1, 1.2, 0)), ZuImpInterval(0.0, 2 * kPi));
    u->as2d();
    TestCurveWrapper2d other(u);
    const ZuImpCurve3d& c = imp(w);
    const ZuImpCurve3d& o = imp(other);
    const ZuPoint2d p(0.7, 1.1);
    // The same point for the direct calls. The 2D members should answer as if they had added z = 0
    // themselves.
    const ZuPoint3d p3(0.7, 1.1, 0.0);
    EXPECT_EQ(w.type(), Zu::kCurve2d);

    ZuInterval iv;
    ZuPoint2d s(9, 9), e(9, 9);
    w.getInterval(iv, s, e);
    EXPECT_TRUE(same(s, c.evalPoint(-1.0)));
    EXPECT_TRUE(same(e, c.evalPoint(3.0)));
    EXPECT_EQ(w.distanceTo(p, kTol), c.distanceTo(p3, kTol));
    EXPECT_EQ(w.distanceTo(other, kTol), c.distanceTo(o, kTol));
    EXPECT_TRUE(same(w.closestPointTo(p, kTol), c.closestPointTo(p3, kTol)));
    ZuPoint2d onOther;
    ZuPoint3d impOnOther;
    EXPECT_TRUE(
        same(w.closestPointTo(other, onOther, kTol), c.closestPointTo(o, impOnOther, kTol)));
    EXPECT_TRUE(same(onOther, impOnOther));
    {
        ZuPointOnCurve2d a, b;
        ZuImpPointOnCurve3d ia, ib;
        w.getClosestPointTo(p, a, kTol);
        c.getClosestPointTo(p3, ia, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        EXPECT_EQ(a.curve(), static_cast<ZuEntity2d*>(&w));
        w.getClosestPointTo(other, a, b, kTol);
        c.getClosestPointTo(o, ia, ib, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        EXPECT_EQ(b.parameter(), ib.parameter());
        a.setParameter(0.5);
        ia.setParameter(0.5);
        EXPECT_EQ(w.getNormalPoint(p, a, kTol), c.getNormalPoint(p3, ia, kTol));
        EXPECT_EQ(a.parameter(), ia.parameter());
        a.setParameter(0.5);
        ia.setParameter(0.5);
        w.getLocalClosestPoints(p, a, nullptr, kTol);
        c.getLocalClosestPoints(p3, ia, nullptr, kTol);
        EXPECT_EQ(a.parameter(), ia.parameter());
        // Just the second point is reset. The first goes in with the result of the previous
        // search, which was found equal on both sides.
        b.setParameter(1.0);
        ib.setParameter(1.0);
        w.getLocalClosestPoints(other, a, b, nullptr, nullptr, kTol);
        c.getLocalClosestPoints(o, ia, ib, nullptr, nullptr, kTol);
        EXPECT_EQ(b.parameter(), ib.parameter());
    }
    double param = 0, impParam = 1;
    // The wave never rises above 0.5, so this point at height 1.1 is off the curve. Since the two
    // variables start out different, the next check demands a written parameter even for such a
    // point.
    EXPECT_EQ(w.isOn(p, param, kTol), c.isOn(p3, impParam, kTol));
    EXPECT_EQ(param, impParam);
    EXPECT_EQ(w.paramOf(p, kTol), c.paramOf(p3, kTol));
    ZuLine2d line(ZuPoint2d(), ZuVector2d(1, 0));
    ZuImpLinearEnt3d impLine;
    EXPECT_EQ(w.isLinear(line, kTol), c.isLinear(impLine, kTol));
    EXPECT_EQ(w.length(-1.0, 2.0, 1e-10), c.length(-1.0, 2.0, 1e-10));
    EXPECT_EQ(w.paramAtLength(-1.0, 2.5, 0, 1e-10), c.paramAtLength(-1.0, 2.5, 0, 1e-10));
    double a1 = 0, a2 = 0;
    EXPECT_EQ(w.area(-1.0, 2.0, a1, kTol), c.area(-1.0, 2.0, a2, kTol));
    EXPECT_EQ(a1, a2);

    WyArray<ZuVector2d> derivs;
    WyArray<ZuVector3d> impDerivs;
    EXPECT_TRUE(same(w.evalPoint(0.4, 3, derivs), c.evalPoint(0.4, 3, impDerivs)));
    ASSERT_EQ(derivs.length(), 3);
    // Three orders go through the whole conversion of the array from 3D to 2D vectors, element by
    // element.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(same(derivs[k], impDerivs[k]));
    WyArray<ZuPoint2d> pts;
    WyArray<ZuPoint3d> impPts;
    WyArray<double> params, impParams;
    w.getSamplePoints(-1.0, 3.0, 1e-3, pts, params);
    c.getSamplePoints(-1.0, 3.0, 1e-3, impPts, impParams, nullptr, nullptr, false);
    ASSERT_EQ(pts.length(), impPts.length());
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_TRUE(same(pts[i], impPts[i]));
    w.getSamplePoints(5, pts);
    ASSERT_EQ(pts.length(), 5);

    // A 2D block, of the 2D kind, flat in the XY plane.
    const ZuBoundBlock2d b = w.boundBlock();
    EXPECT_EQ(b.type(), Zu::kBoundBlock2d);
    ZuPoint2d lo, hi;
    w.orthoBoundBlock().getMinMaxPoints(lo, hi);
    ZuPoint3d ilo, ihi;
    c.boundBlock(2, 0).getMinMaxPoints(ilo, ihi);
    EXPECT_TRUE(same(lo, ilo) && same(hi, ihi));
    // The wave reaches its peak of 0.5 at t = pi / 4, which is inside [-1, 3], so a box that
    // contains the curve must go at least that high.
    EXPECT_GE(hi.y, 0.5);
    EXPECT_EQ(w.boundBlock(ZuInterval(0.0, 1.0)).type(), Zu::kBoundBlock2d);
    EXPECT_EQ(w.orthoBoundBlock(ZuInterval(0.0, 1.0)).isBox(), 1);
}

TEST(CurveWrapper, AHostsPolylineAndCompositeThroughTheRoot) {
    // The lengths and closest points that a host asks of the curves it holds, through the
    // public root: closed forms of a polyline and of a composite of two segments.
    WyArray<ZuPoint3d> corners;
    // Legs of 3 and 4 that meet at a right angle, for a length of 7. The point (5, 2, 1) has its
    // foot on the second leg at (3, 2, 0), and (1, -2, 0) has its foot on the first at (1, 0, 0).
    corners.append(ZuPoint3d(0, 0, 0));
    corners.append(ZuPoint3d(3, 0, 0));
    corners.append(ZuPoint3d(3, 4, 0));
    ZuPolyline3d pline(corners);
    // Calling through a reference to the base class makes these the members that a host uses when
    // it knows no more than that it holds a curve.
    const ZuCurve3d& curve = pline;
    ZuInterval iv;
    curve.getInterval(iv);
    EXPECT_NEAR(curve.length(iv.lowerBound(), iv.upperBound(), 1e-10), 7.0, 1e-12);
    EXPECT_LT(curve.closestPointTo(ZuPoint3d(5, 2, 1), kTol).distanceTo(ZuPoint3d(3, 2, 0)), 1e-12);
    EXPECT_LT(curve.closestPointTo(ZuPoint3d(1, -2, 0), kTol).distanceTo(ZuPoint3d(1, 0, 0)),
              1e-12);

    WyArray<ZuPoint2d> c2;
    c2.append(ZuPoint2d(0, 0));
    c2.append(ZuPoint2d(0, 2));
    c2.append(ZuPoint2d(5, 2));
    ZuPolyline2d pline2(c2);
    const ZuCurve2d& curve2 = pline2;
    curve2.getInterval(iv);
    EXPECT_NEAR(curve2.length(iv.lowerBound(), iv.upperBound(), 1e-10), 7.0, 1e-12);
    // The second leg runs along y = 2 from x = 0 to 5, so the point straight above it drops to (2,
    // 2).
    const ZuPoint2d q = curve2.closestPointTo(ZuPoint2d(2, 5), kTol);
    EXPECT_NEAR(q.x, 2.0, 1e-12);
    EXPECT_NEAR(q.y, 2.0, 1e-12);

    WyArray<void*> members;
    // The list carries untyped addresses of local polylines. They are declared before the
    // composite and therefore outlive it.
    members.append(&pline);
    ZuPolyline3d tail(corners);
    // The shift by the first polyline's end point makes the second start exactly where the first
    // stops. Its corners become (3, 4), (6, 4) and (6, 8), so the total length is 7 + 7 and the
    // point (7, 5) lies 1 away from (6, 5).
    tail.translateBy(ZuVector3d(3, 4, 0));
    members.append(&tail);
    ZuCompositeCurve3d comp(members);
    comp.getInterval(iv);
    EXPECT_NEAR(comp.length(iv.lowerBound(), iv.upperBound(), 1e-10), 14.0, 1e-9);
    EXPECT_LT(comp.closestPointTo(ZuPoint3d(7, 5, 0), kTol).distanceTo(ZuPoint3d(6, 5, 0)), 1e-9);
    EXPECT_NEAR(comp.distanceTo(ZuPoint3d(7, 5, 0), kTol), 1.0, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// The closest point of a degenerate curve

TEST(CurveWrapper, ADegenerateCurveAnswersAsWhatItBecame) {
    // A curve that says it is a point answers its point at the upper bound; one that says it
    // is a segment answers the foot on the segment between its end points, whatever its own
    // shape. The caller's tolerance is not the one asked.
    struct Case {
        std::string name;
        Zu::EntityId kind;
        ZuPoint3d p, expect;
    };
    // The upper half of the unit circle, from (1, 0) to (-1, 0).
    const Case cases[] = {
        {"point", Zu::kPosition3d, ZuPoint3d(3, 3, 3), ZuPoint3d(-1, 0, 0)},
        {"segment, inside", Zu::kLineSeg3d, ZuPoint3d(0.3, 5, 0), ZuPoint3d(0.3, 0, 0)},
        {"segment, beyond its end", Zu::kLineSeg3d, ZuPoint3d(-4, 1, 0), ZuPoint3d(-1, 0, 0)},
        {"not degenerate", Zu::kEntity3d, ZuPoint3d(0.3, 5, 0),
         ZuPoint3d(0.3 / std::sqrt(25.09), 5 / std::sqrt(25.09), 0)},
    };
    // On this half circle the segment runs from (1, 0) to (-1, 0). The point (0.3, 5) drops to
    // (0.3, 0), while (-4, 1) is clamped to the end at (-1, 0). Without degeneracy the answer is
    // on the arc, (0.3, 5) divided by its length, the root of 0.09 + 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve* t = new TestCurve(zutest::makeCircle(1.0), ZuImpInterval(0.0, kPi));
        // This sets what the curve reports about itself while its shape stays a half circle. An
        // answer taken from the arc would therefore miss the expected points of the degenerate
        // cases.
        t->setDegenerate(c.kind);
        TestCurveWrapper3d w(t);
        EXPECT_LT(w.closestPointTo(c.p, kTol).distanceTo(c.expect), 1e-9);
        // The 2D curve with the 2D codes.
        TestCurve* t2 = new TestCurve(zutest::makeCircle(1.0), ZuImpInterval(0.0, kPi));
        t2->as2d();
        // The 2D curve has to report the 2D counterparts of the codes. The code for no degeneracy
        // is passed on unchanged.
        t2->setDegenerate(c.kind == Zu::kPosition3d  ? Zu::kPosition2d
                          : c.kind == Zu::kLineSeg3d ? Zu::kLineSeg2d
                                                     : c.kind);
        TestCurveWrapper2d w2(t2);
        const ZuPoint2d q = w2.closestPointTo(ZuPoint2d(c.p.x, c.p.y), kTol);
        EXPECT_NEAR(q.x, c.expect.x, 1e-9);
        EXPECT_NEAR(q.y, c.expect.y, 1e-9);
    }
    // A line whose two points coincide is that point.
    const ZuLine3d dot(ZuPoint3d(1, 2, 3), ZuPoint3d(1, 2, 3));
    EXPECT_LT(dot.closestPointTo(ZuPoint3d(5, 5, 5), kTol).distanceTo(ZuPoint3d(1, 2, 3)), 1e-15);
    const ZuLine2d dot2(ZuPoint2d(1, 2), ZuPoint2d(1, 2));
    const ZuPoint2d q = dot2.closestPointTo(ZuPoint2d(5, 5), kTol);
    EXPECT_EQ(q.x, 1.0);
    EXPECT_EQ(q.y, 2.0);
}

// ---------------------------------------------------------------------------------------------
// Intervals and ends

TEST(CurveWrapper, AnIntervalKeepsTheCurvesBoundedSides) {
    // The curve's own interval, the one requested, and whether setInterval should take it. A
    // request passes if it is bounded on exactly the same sides as the curve, and an unbounded
    // curve refuses a bounded one.
    struct Case {
        std::string name;
        ZuImpInterval curve;
        ZuInterval asked;
        int accepted;
    };
    // An integer first argument selects the one-sided constructor, with 1 for a lower bound and 0
    // for an upper bound. Writing 0.0 in place of 0 would instead build the bounded interval from
    // 0 to 2.
    const Case cases[] = {
        {"bounded, bounded", ZuImpInterval(0.0, 1.0), ZuInterval(0.2, 0.7), 1},
        {"bounded, unbounded", ZuImpInterval(0.0, 1.0), ZuInterval(), 0},
        {"bounded, a ray", ZuImpInterval(0.0, 1.0), ZuInterval(1, 0.5), 0},
        {"ray, the same side", ZuImpInterval(1, 0.0), ZuInterval(1, 2.0), 1},
        {"ray, the other side", ZuImpInterval(1, 0.0), ZuInterval(0, 2.0), 0},
        {"unbounded, bounded", ZuImpInterval(), ZuInterval(0.0, 1.0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurveWrapper3d w(new TestCurve(zutest::makeParabola(), c.curve));
        EXPECT_EQ(w.setInterval(c.asked), c.accepted);
        ZuInterval now;
        w.getInterval(now);
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the loop body. After a refusal the curve must still have the interval it started with.
        const ZuInterval& expect =
            c.accepted ? c.asked : ZuInterval(c.curve.lowerBound(), c.curve.upperBound());
        EXPECT_EQ(now.isBoundedBelow(), c.curve.isBoundedBelow());
        EXPECT_EQ(now.isBoundedAbove(), c.curve.isBoundedAbove());
        // Values are compared just for curves bounded on both sides, since an open side has no
        // bound worth reading.
        if (c.curve.isBounded()) {
            EXPECT_EQ(now.lowerBound(), expect.lowerBound());
            EXPECT_EQ(now.upperBound(), expect.upperBound());
        }
        // as2d returns the curve it was called on, so the address passed to the wrapper is that of
        // the object just created.
        TestCurveWrapper2d w2(&(new TestCurve(zutest::makeParabola(), c.curve))->as2d());
        EXPECT_EQ(w2.setInterval(c.asked), c.accepted);
    }
    // An unbounded line stays one.
    ZuLine3d line(ZuPoint3d(), ZuVector3d(1, 0, 0));
    EXPECT_EQ(line.setInterval(ZuInterval(0.0, 1.0)), 0);
    ZuInterval now;
    line.getInterval(now);
    EXPECT_EQ(now.isBoundedBelow() || now.isBoundedAbove(), 0);
}

TEST(CurveWrapper, TheEndsOfACurveBoundedOnOneSide) {
    // Bounded above only at 2: the 3D members pass the caller's point on, which receives the
    // end point even where the answer is 0; the 2D members write only with the answer 1.
    TestCurveWrapper3d w(new TestCurve(zutest::makeParabola(), ZuImpInterval(0, 2.0)));
    // The nines are recognisable leftovers: a point that still holds them was not written. On this
    // parabola parameter 2 gives (2, 4), the end expected below.
    ZuPoint3d s(9, 9, 9), e(9, 9, 9);
    EXPECT_EQ(w.hasStartPoint(s), 0);
    EXPECT_LT(s.distanceTo(ZuPoint3d(2, 4, 0)), 1e-15);
    EXPECT_EQ(w.hasEndPoint(e), 1);
    EXPECT_LT(e.distanceTo(ZuPoint3d(2, 4, 0)), 1e-15);
    TestCurveWrapper2d w2(&(new TestCurve(zutest::makeParabola(), ZuImpInterval(0, 2.0)))->as2d());
    ZuPoint2d s2(9, 9), e2(9, 9);
    EXPECT_EQ(w2.hasStartPoint(s2), 0);
    EXPECT_EQ(s2.x, 9.0);
    EXPECT_EQ(s2.y, 9.0);
    EXPECT_EQ(w2.hasEndPoint(e2), 1);
    EXPECT_NEAR(e2.x, 2.0, 1e-15);
    EXPECT_NEAR(e2.y, 4.0, 1e-15);
    ZuInterval iv;
    w2.getInterval(iv, s2, e2);
    // The form that returns the interval with its ends follows the same rule: the start is open,
    // so the caller's point keeps its nines.
    EXPECT_EQ(s2.x, 9.0);
    EXPECT_NEAR(e2.y, 4.0, 1e-15);
}

// ---------------------------------------------------------------------------------------------
// New entities for the caller

TEST(CurveWrapper, SplitPiecesAndDegenerateFormsBelongToTheCaller) {
    // Declared outside the inner block so that the wrappers and curves inside are destroyed before
    // the final count is taken.
    CountingHooks hooks;
    {
        TestCurveWrapper3d w(new TestCurve(wave(), ZuImpInterval(-1.0, 3.0)));
        ZuInterval iv;
        ZuCurve3d *a = nullptr, *b = nullptr;
        // The baseline is read after the wrapper exists, so the difference is due to the split
        // alone. How many blocks a piece needs is left open; deleting both must bring the count
        // back exactly.
        const long before = hooks.live();
        w.getSplitCurves(1.0, a, b);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_GT(hooks.live(), before);
        a->getInterval(iv);
        EXPECT_EQ(iv.upperBound(), 1.0);
        b->getInterval(iv);
        EXPECT_EQ(iv.lowerBound(), 1.0);
        EXPECT_EQ(a->type(), Zu::kCurve3d);
        // The piece keeps the parameters of the curve it was cut from, so parameter 1 is the same
        // point on both.
        EXPECT_LT(a->evalPoint(1.0).distanceTo(w.evalPoint(1.0)), 1e-15);
        delete a;
        delete b;
        EXPECT_EQ(hooks.live(), before);
        // Outside the interval: no pieces.
        w.getSplitCurves(7.0, a, b);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);

        TestCurveWrapper2d w2(&(new TestCurve(wave(), ZuImpInterval(-1.0, 3.0)))->as2d());
        ZuCurve2d *a2 = nullptr, *b2 = nullptr;
        w2.getSplitCurves(0.5, a2, b2);
        ASSERT_NE(a2, nullptr);
        EXPECT_EQ(a2->type(), Zu::kCurve2d);
        // The implementation marks a 2D curve with the negated public code, and the split pieces
        // must carry that mark as well.
        EXPECT_EQ(impOf(a2)->entityType(), -Zu::kCurve2d);
        delete a2;
        delete b2;

        // A line of one point degenerates to a position, a new entity of either dimension.
        const ZuLine3d dot(ZuPoint3d(1, 2, 3), ZuPoint3d(1, 2, 3));
        // A non-null filler that is never dereferenced. It shows that the call writes the pointer
        // itself, which matters most for the line below that does not degenerate and must leave
        // null behind.
        ZuEntity3d* e = reinterpret_cast<ZuEntity3d*>(1);
        EXPECT_EQ(dot.isDegenerate(e, kTol), 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type(), Zu::kPosition3d);
        delete e;
        const ZuLine2d dot2(ZuPoint2d(1, 2), ZuPoint2d(1, 2));
        ZuEntity2d* e2 = nullptr;
        EXPECT_EQ(dot2.isDegenerate(e2, kTol), 1);
        ASSERT_NE(e2, nullptr);
        EXPECT_EQ(e2->type(), Zu::kPosition2d);
        delete e2;
        // This overload reports just the code and creates no entity, so there is nothing to delete
        // afterwards.
        Zu::EntityId kind = Zu::kEntity3d;
        EXPECT_EQ(dot2.isDegenerate(kind, kTol), 1);
        EXPECT_EQ(kind, Zu::kPosition2d);
        const ZuLine3d line(ZuPoint3d(), ZuVector3d(1, 0, 0));
        e = reinterpret_cast<ZuEntity3d*>(1);
        EXPECT_EQ(line.isDegenerate(e, kTol), 0);
        EXPECT_EQ(e, nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveWrapper, ExplodedMembersStayTheCompositesNewPiecesAreTheCallers) {
    CountingHooks hooks;
    {
        // Two straight members of lengths 2 and 3 that join at (2, 0, 0), so a position along the
        // composite is easy to turn into a point.
        WyArray<ZuPoint3d> c1, c2;
        c1.append(ZuPoint3d(0, 0, 0));
        c1.append(ZuPoint3d(2, 0, 0));
        c2.append(ZuPoint3d(2, 0, 0));
        c2.append(ZuPoint3d(2, 3, 0));
        ZuPolyline3d first(c1), second(c2);
        WyArray<void*> members;
        members.append(&first);
        members.append(&second);
        ZuCompositeCurve3d comp(members);

        // The whole composite: its members, through their own public objects.
        WyArray<void*> pieces;
        WyArray<int> isNew;
        // A null range asks for the whole composite. The flags of 0 mean that the caller must not
        // delete these pieces, which are the very addresses in the composite's curve list.
        ASSERT_EQ(comp.explode(pieces, isNew, nullptr), 1);
        ASSERT_EQ(pieces.length(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(isNew[i], 0);
            ASSERT_NE(pieces[i], nullptr);
            ZuCurve3d* piece = static_cast<ZuCurve3d*>(pieces[i]);
            WyArray<void*> list;
            comp.getCurveList(list);
            EXPECT_EQ(piece, list[i]);
        }
        // Asked again, the same objects.
        WyArray<void*> again;
        comp.explode(again, isNew, nullptr);
        EXPECT_EQ(again[0], pieces[0]);

        // Over [1, 3.5], which holds only parts of both members (lengths 2 and 3): two new
        // pieces.
        const ZuInterval range(1.0, 3.5);
        const long before = hooks.live();
        // The range counts length along the composite: 1 is the point (1, 0, 0), and 3.5 is 1.5
        // into the second member, at (2, 1.5, 0). The arrays from the first call are passed again
        // and must come back with two entries, not four.
        ASSERT_EQ(comp.explode(pieces, isNew, &range), 1);
        ASSERT_EQ(pieces.length(), 2);
        EXPECT_EQ(isNew[0], 1);
        EXPECT_EQ(isNew[1], 1);
        ZuPoint3d s, e;
        static_cast<ZuCurve3d*>(pieces[0])->hasStartPoint(s);
        static_cast<ZuCurve3d*>(pieces[1])->hasEndPoint(e);
        EXPECT_LT(s.distanceTo(ZuPoint3d(1, 0, 0)), 1e-12);
        EXPECT_LT(e.distanceTo(ZuPoint3d(2, 1.5, 0)), 1e-12);
        // The array holds untyped pointers, so the cast back to the curve type is needed for the
        // right destructor to run.
        delete static_cast<ZuCurve3d*>(pieces[0]);
        delete static_cast<ZuCurve3d*>(pieces[1]);
        EXPECT_EQ(hooks.live(), before);

        // The 2D composite hands out 2D objects.
        WyArray<ZuPoint2d> d1, d2;
        d1.append(ZuPoint2d(0, 0));
        d1.append(ZuPoint2d(1, 0));
        d2.append(ZuPoint2d(1, 0));
        d2.append(ZuPoint2d(1, 1));
        ZuPolyline2d f2(d1), s2(d2);
        WyArray<void*> m2;
        m2.append(&f2);
        m2.append(&s2);
        ZuCompositeCurve2d comp2(m2);
        // Both members have length 1, so this range cuts the first in half and covers the second
        // completely. The first piece is new and arrives as an offset curve, while the second
        // comes back uncut with flag 0.
        const ZuInterval half(0.5, 2.0);
        ASSERT_EQ(comp2.explode(pieces, isNew, &half), 1);
        ASSERT_EQ(pieces.length(), 2);
        EXPECT_EQ(isNew[0], 1);
        EXPECT_EQ(static_cast<ZuCurve2d*>(pieces[0])->type(), Zu::kOffsetCurve2d);
        EXPECT_EQ(isNew[1], 0);
        // Just the new piece is deleted. The other is not the caller's, and deleting it would
        // destroy an object still in use.
        delete static_cast<ZuCurve2d*>(pieces[0]);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveWrapper, ProjectionsAreTheCallersOrNull) {
    CountingHooks hooks;
    {
        WyArray<ZuPoint3d> corners;
        corners.append(ZuPoint3d(0, 0, 1));
        corners.append(ZuPoint3d(3, 0, 2));
        corners.append(ZuPoint3d(3, 4, 3));
        const ZuPolyline3d pline(corners);
        const long before = hooks.live();
        // Dropping the first corner (0, 0, 1) straight onto the plane gives the origin, and the
        // result is again a polyline.
        ZuEntity3d* flat = pline.orthoProject(ZuPlane::kXYPlane, kTol);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->type(), Zu::kPolyline3d);
        EXPECT_LT(imp(*flat).evalPoint(0.0).distanceTo(ZuPoint3d()), 1e-12);
        delete flat;
        // Along (1, 0, 1) the corner at height 1 has to go back one full step to reach z = 0,
        // which moves it to (-1, 0, 0).
        ZuEntity3d* slanted = pline.project(ZuPlane::kXYPlane, ZuVector3d(1, 0, 1), kTol);
        ASSERT_NE(slanted, nullptr);
        EXPECT_LT(imp(*slanted).evalPoint(0.0).distanceTo(ZuPoint3d(-1, 0, 0)), 1e-12);
        delete slanted;
        EXPECT_EQ(hooks.live(), before);
        // The generic curve has no projection.
        TestCurveWrapper3d w(new TestCurve(wave(), ZuImpInterval(-1.0, 3.0)));
        // Null is the expected answer even though this curve already lies in the plane, so a
        // caller has to test the pointer before using it.
        EXPECT_EQ(w.orthoProject(ZuPlane::kXYPlane, kTol), nullptr);
        EXPECT_EQ(w.project(ZuPlane::kXYPlane, ZuVector3d(0, 0, 1), kTol), nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}
