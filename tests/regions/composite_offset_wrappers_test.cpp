// The public composite and offset curves: building from public curves, the hand-over of flagged
// curves (wrappers and all), the members as public curves, the parameter maps, the area in the
// composite's plane, and the offset wrappers' fields; the library's constants stay untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ZuCompositeCurve2d.h"
#include "ZuCompositeCurve3d.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuOffsetCurve2d.h"
#include "ZuOffsetCurve3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/RefusedImplementation.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;

WyArray<ZuPoint3d> points(std::initializer_list<ZuPoint3d> list) {
    WyArray<ZuPoint3d> a;
    for (const ZuPoint3d& p : list)
        a.append(p);
    return a;
}

WyArray<ZuPoint2d> points2(std::initializer_list<ZuPoint2d> list) {
    WyArray<ZuPoint2d> a;
    for (const ZuPoint2d& p : list)
        a.append(p);
    return a;
}

// Each pointer loses its static type here, so whoever reads a list back must know what the entries
// point to. The member test below, for one, casts them to ZuCurve2d.
WyArray<void*> listOf(std::initializer_list<void*> curves) {
    WyArray<void*> a;
    for (void* c : curves)
        a.append(c);
    return a;
}

// Flags run parallel to the curve list: entry i speaks for curve i, where 1 hands the curve over
// and 0 leaves it with the caller.
WyArray<int> flagsOf(std::initializer_list<int> flags) {
    WyArray<int> a;
    for (int f : flags)
        a.append(f);
    return a;
}

// The cast is unchecked and the pointer is dereferenced at once, so the wrapper must have an
// implementation and it must be a composite. 2D composites go through here too, as they keep the
// same 3D implementation class behind them.
const ZuImpCompositeCurve3d& impComposite(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpCompositeCurve3d*>(impOf(&w));
}

// The reference is valid for as long as the wrapper's implementation lives. A wrapper without one
// must be tested with impOf first, because a null pointer would be dereferenced here.
const ZuImpCurve3d& impCurve(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpCurve3d*>(impOf(&w));
}

// The tolerance applies to each coordinate by itself, not to the distance between the points. An
// eps of 0.0 therefore demands equal coordinates.
void expectNear(const ZuPoint3d& a, const ZuPoint3d& b, double eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Composite curves

TEST(CompositeWrappers, TheDefaultCompositeIsTheUnitSegmentAlongX) {
    ZuCompositeCurve3d c3;
    ZuCompositeCurve2d c2;
    // Both wrappers are viewed through their common base so that one loop body checks them. The
    // casts give the braced list a single element type, which it needs for deduction.
    for (const ZuEntityWrapper* w :
         {static_cast<const ZuEntityWrapper*>(&c3), static_cast<const ZuEntityWrapper*>(&c2)}) {
        const ZuImpCompositeCurve3d& imp = impComposite(*w);
        // An ASSERT rather than an EXPECT: without a first member there is nothing for the
        // evaluation below to work on.
        ASSERT_NE(imp.curve(0), nullptr);
        EXPECT_EQ(imp.curve(1), nullptr);
        expectNear(imp.evalPoint(0.5), ZuPoint3d(0.5, 0, 0), 0.0);
        ZuImpInterval iv;
        imp.getInterval(iv, 0, 0);
        EXPECT_EQ(iv.upperBound(), 1.0);
    }
    EXPECT_EQ(c3.type(), Zu::kCompositeCurve3d);
    EXPECT_EQ(c2.type(), Zu::kCompositeCurve2d);
    // The implementation of a 2D composite carries the public type code negated, while the wrapper
    // reports it with its plain sign.
    EXPECT_EQ(impComposite(c2).entityType(), -Zu::kCompositeCurve2d);
    EXPECT_EQ(c2.isKindOf(Zu::kCurve2d), 1);
}

TEST(CompositeWrappers, CurvesStayTheCallersUnlessFlagged) {
    // Counts are compared with this starting value, so test curves that are alive for other
    // reasons do not disturb the result.
    const int before = TestCurve::live();
    {
        ZuPolyline3d pline(points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)}));
        TestCurveWrapper3d arc(
            new TestCurve(makeCircle(1.0, ZuPoint3d(0, 1, 0)), ZuImpInterval(0, kPi)));
        // Without a flags list nothing is handed over. The composite is declared last and so
        // destroyed first, while both wrappers still exist; their own destructors then free what
        // they hold.
        ZuCompositeCurve3d c(listOf({&pline, &arc}));
        // The polyline came apart into two segments of the composite's own; the test curve is
        // a member as it is.
        const ZuImpCompositeCurve3d& imp = impComposite(c);
        // The two polyline segments take places 0 and 1, which puts the arc at 2.
        EXPECT_EQ(imp.curve(2), impOf(&arc));
        EXPECT_EQ(imp.curve(3), nullptr);
        // One more live curve than before means that the arc was taken in by reference and not
        // copied.
        EXPECT_EQ(TestCurve::live(), before + 1);
        // Parameters through the wrapper.
        int seg = 7;
        // Each segment has a parameter length of 1, so global 1.5 lies past member 0 by 0.5 and
        // comes out as 0.5 on member 1. The index starts at 7 to show that the call writes it.
        EXPECT_NEAR(c.globalToLocalParam(1.5, seg), 0.5, 1e-12);
        EXPECT_EQ(seg, 1);
        // The way back adds the length of the members before: 1 for member 0 plus 0.25 gives 1.25.
        EXPECT_NEAR(c.localToGlobalParam(0.25, 1), 1.25, 1e-12);
    }
    EXPECT_EQ(TestCurve::live(), before);
}

TEST(CompositeWrappers, FlaggedCurvesGoWithTheCompositeWrappersAndAll) {
    const int before = TestCurve::live();
    // A flagged polyline comes apart and is not kept: it goes at once, and its wrapper with it.
    // A flagged test curve becomes an owned member: it goes with the composite, wrapper too.
    ZuPolyline3d* pline =
        new ZuPolyline3d(points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)}));
    TestCurveWrapper3d* arc = new TestCurveWrapper3d(
        new TestCurve(makeCircle(1.0, ZuPoint3d(0, 1, 0)), ZuImpInterval(0, kPi)));
    // Declared outside the inner block, so that it outlives the composite and can show that an
    // unflagged member is left alone.
    TestCurveWrapper3d kept(
        new TestCurve(makeLine(ZuPoint3d(-1, 1, 0), ZuVector3d(0, -1, 0)), ZuImpInterval(0, 1)));
    {
        ZuCompositeCurve3d c(listOf({pline, arc, &kept}), flagsOf({1, 1, 0}));
        // The two live curves are those of arc and kept; the polyline is no TestCurve and does not
        // enter this count.
        EXPECT_EQ(TestCurve::live(), before + 2);
        EXPECT_EQ(impComposite(c).curve(2), impOf(arc));
        EXPECT_EQ(impComposite(c).curve(3), impOf(&kept));
    }
    // The counting hooks of the test see every block of both flagged wrappers come back.
    EXPECT_EQ(TestCurve::live(), before + 1);
    // Reading the wrapper after the composite has gone shows that it still holds its
    // implementation.
    EXPECT_NE(impOf(&kept), nullptr);

    // setCurveList hands over the same way, in 2D as well.
    ZuPolyline2d* p2 = new ZuPolyline2d(points2({ZuPoint2d(0, 0), ZuPoint2d(2, 0)}));
    ZuCompositeCurve2d c2;
    // The new list replaces the default unit segment. The end point checked below tells them
    // apart: x is 2 here, where the default would give 1. There is no delete for p2, because the
    // flag gave it away.
    c2.setCurveList(listOf({p2}), flagsOf({1}));
    ASSERT_NE(impComposite(c2).curve(0), nullptr);
    expectNear(impComposite(c2).curve(0)->evalPoint(1.0), ZuPoint3d(2, 0, 0), 0.0);
}

TEST(CompositeWrappers, ACurveListedAndFlaggedTwiceIsHandedOverOnce) {
    const int before = TestCurve::live();
    {
        // The polyline comes apart and is not kept: its first hand-over frees it and its
        // wrapper, so the second entry must not reach it again. The test curve is a member
        // twice and goes with the composite, wrapper and all, once.
        ZuPolyline3d* pline =
            new ZuPolyline3d(points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)}));
        TestCurveWrapper3d* twice = new TestCurveWrapper3d(
            new TestCurve(makeLine(ZuPoint3d(1, 1, 0), ZuVector3d(-1, 0, 0)), ZuImpInterval(0, 1)));
        // Being freed once does not shorten the chain: each listing of the polyline still yields
        // its two segments. The members are thus 2 + 1 + 2 + 1 = 6, with the test curve at places
        // 2 and 5 and nothing at 6.
        ZuCompositeCurve3d c(listOf({pline, twice, pline, twice}), flagsOf({1, 1, 1, 1}));
        const ZuImpCompositeCurve3d& imp = impComposite(c);
        EXPECT_EQ(imp.curve(2), impOf(twice));
        EXPECT_EQ(imp.curve(5), impOf(twice));
        EXPECT_EQ(imp.curve(6), nullptr);
        // Two places in the chain, but one curve object.
        EXPECT_EQ(TestCurve::live(), before + 1);
    }
    EXPECT_EQ(TestCurve::live(), before);

    // The same through setCurveList of a 2D composite.
    ZuPolyline2d* p2 =
        new ZuPolyline2d(points2({ZuPoint2d(0, 0), ZuPoint2d(2, 0), ZuPoint2d(2, 1)}));
    // The pointer is declared outside the block but its object is handed over inside it, so after
    // the block it dangles and must not be used.
    TestCurveWrapper2d* face = new TestCurveWrapper2d(
        new TestCurve(makeLine(ZuPoint3d(2, 1, 0), ZuVector3d(0, 1, 0)), ZuImpInterval(0, 1)));
    {
        ZuCompositeCurve2d c2;
        c2.setCurveList(listOf({p2, face, p2, face}), flagsOf({1, 1, 1, 1}));
        EXPECT_EQ(impComposite(c2).curve(2), impOf(face));
        EXPECT_EQ(impComposite(c2).curve(5), impOf(face));
        EXPECT_EQ(TestCurve::live(), before + 1);
    }
    EXPECT_EQ(TestCurve::live(), before);
}

TEST(CompositeWrappers, TheMembersAsPublicCurves) {
    ZuPolyline2d pline(points2({ZuPoint2d(0, 0), ZuPoint2d(1, 0), ZuPoint2d(1, 1)}));
    TestCurveWrapper2d tail(
        new TestCurve(makeLine(ZuPoint3d(1, 1, 0), ZuVector3d(-1, 0, 0)), ZuImpInterval(0, 1)));
    ZuCompositeCurve2d c(listOf({&pline, &tail}));
    WyArray<void*> curves;
    c.getCurveList(curves);
    // The polyline gives two members and the tail one. The check stops the test here on any other
    // length, since the entries are read by index below.
    ASSERT_EQ(curves.length(), 3);
    // The segments got 2D wrappers of their own; the test curve answers with its own wrapper.
    for (int i = 0; i < 2; ++i) {
        // The list holds void pointers, so this cast is valid because the entries of a 2D
        // composite point to 2D curves.
        const ZuCurve2d* w = static_cast<const ZuCurve2d*>(curves[i]);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->type(), Zu::kLineSeg2d);
        EXPECT_EQ(wordOf(w), -37);
    }
    EXPECT_EQ(curves[2], &tail);
    // Asked again, the same wrappers.
    WyArray<void*> again;
    c.getCurveList(again);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again[i], curves[i]);
}

TEST(CompositeWrappers, TheAreaInTheCompositesOwnPlane) {
    // The unit square turning left: its plane's normal is (0, 1, 0) x (1, 0, 0) = -z.
    ZuPolyline3d square(points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0),
                                ZuPoint3d(0, 1, 0), ZuPoint3d(0, 0, 0)}));
    ZuCompositeCurve3d c(listOf({&square}));
    double area = 0;
    // The area is signed against the plane's normal. The square runs counter-clockwise as seen
    // from +z while the normal points to -z, hence -1 and not 1.
    ASSERT_TRUE(zuGetCompositeCrvArea(&c, area));
    EXPECT_NEAR(area, -1.0, 1e-12);
    // Stood up in the plane x = 0, the same magnitude.
    c.transformBy(ZuMatrix3d::rotation(kPi / 2, ZuVector3d::kYAxis, ZuPoint3d(0, 0, 0)));
    ASSERT_TRUE(zuGetCompositeCrvArea(&c, area));
    EXPECT_NEAR(std::fabs(area), 1.0, 1e-12);

    // The 2 x 2 square with its top bulged into a semicircle of radius 1: 4 + pi / 2, signed by
    // the plane the composite reports.
    ZuPolyline3d lower(
        points({ZuPoint3d(0, 2, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0)}));
    // The arc starts at (2, 2, 0), where the lower part ends, and runs over the top to (0, 2, 0),
    // where it began, which closes the chain.
    TestCurveWrapper3d top(
        new TestCurve(makeCircle(1.0, ZuPoint3d(1, 2, 0)), ZuImpInterval(0, kPi)));
    ZuCompositeCurve3d bulged(listOf({&lower, &top}));
    ZuImpPlanarEnt plane;
    ASSERT_EQ(impComposite(bulged).isPlanar(plane, ZuContext::gTol), 1);
    ASSERT_TRUE(zuGetCompositeCrvArea(&bulged, area));
    // The normal is +z or -z, so the dot product is 1 or -1 and turns the expected 5.5708 into the
    // sign that fits the reported plane.
    EXPECT_NEAR(area, (4 + kPi / 2) * plane.normal().dotProduct(ZuVector3d::kZAxis), 1e-9);

    // A half disc closed by its diameter.
    ZuPolyline3d diameter(points({ZuPoint3d(-1, 0, 0), ZuPoint3d(1, 0, 0)}));
    TestCurveWrapper3d half(new TestCurve(makeCircle(1.0), ZuImpInterval(0, kPi)));
    // The half circle runs from (1, 0, 0) to (-1, 0, 0) and the diameter leads back, so the order
    // of the list makes a closed chain. Its area is half of pi, about 1.5708.
    ZuCompositeCurve3d disc(listOf({&half, &diameter}));
    ASSERT_TRUE(zuGetCompositeCrvArea(&disc, area));
    EXPECT_NEAR(std::fabs(area), kPi / 2, 1e-9);
}

TEST(CompositeWrappers, NoAreaForWhatHasNone) {
    // The last point leaves the plane z = 0 that the first three span, so no single plane holds
    // the chain.
    ZuPolyline3d skew(
        points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(1, 1, 1)}));
    ZuCompositeCurve3d c(listOf({&skew}));
    ZuCompositeCurve3d empty(listOf({}));
    // A planar member that oscillates without end near one of its ends has no integral the
    // quadrature can reach: no area, rather than one without that member's part.
    TestShape wild;
    wild.name = "wild";
    wild.point = [](double t) { return ZuPoint3d(t, std::sin(1 / t), 0); };
    // With y = sin(1/t), the first derivative is -cos(1/t) / t^2 and the second (2t cos(1/t) -
    // sin(1/t)) / t^4, as the two cases return them.
    wild.deriv = [](double t, int k) {
        const double c = std::cos(1 / t), s = std::sin(1 / t);
        switch (k) {
        case 1:
            return ZuVector3d(1, -c / (t * t), 0);
        case 2:
            return ZuVector3d(0, (2 * t * c - s) / (t * t * t * t), 0);
        default:
            return ZuVector3d();
        }
    };
    // The interval stops short of t = 0, where 1/t has no value. Between 1 and 1e-7 the argument
    // of the sine grows from 1 to 1e7, which is about 1.6 million full waves.
    TestCurveWrapper3d oscillating(new TestCurve(wild, ZuImpInterval(1e-7, 1.0)));
    // This segment leads from the wild curve's end at t = 1 back to its start at t = 1e-7. The
    // chain is then closed and planar, so those conditions are not what denies it an area.
    ZuPolyline3d back(points({ZuPoint3d(1, std::sin(1.0), 0), ZuPoint3d(1e-7, std::sin(1e7), 0)}));
    ZuCompositeCurve3d bad(listOf({&oscillating, &back}));
    // The null pointer is a case of its own: it must be answered with false as well. Its cast
    // gives all entries of the list one type.
    for (ZuCompositeCurve3d* w : {&c, &empty, &bad, static_cast<ZuCompositeCurve3d*>(nullptr)}) {
        // The value set beforehand must survive, which shows that a failed call leaves the output
        // argument unwritten.
        double area = -7;
        EXPECT_FALSE(zuGetCompositeCrvArea(w, area));
        EXPECT_EQ(area, -7.0);
    }
}

TEST(CompositeWrappers, TheLibrarysConstantsAreReferredToAndNeverWritten) {
    const ZuImpCurve3d& axis = impCurve(ZuLine3d::kXAxis);
    ZuPolyline3d seg(points({ZuPoint3d(0, 0, 0), ZuPoint3d(0, 1, 0)}));
    {
        // The constant is flagged on purpose: the hand-over must not free it. The const_cast is
        // needed because the list takes plain void pointers.
        ZuCompositeCurve3d c(listOf({const_cast<ZuLine3d*>(&ZuLine3d::kXAxis), &seg}),
                             flagsOf({1, 0}));
        // The member is the constant's own implementation and not a copy, so whatever wrote to a
        // member here would write to the constant.
        EXPECT_EQ(impComposite(c).curve(0), &axis);
        EXPECT_EQ(axis.firstLink(), nullptr);
        // Moving the composite by 1 along z must not move the constant, whose point at parameter 1
        // has to stay at z = 0.
        c.translateBy(ZuVector3d(0, 0, 1));
        expectNear(axis.evalPoint(1.0), ZuPoint3d(1, 0, 0), 0.0);
        WyArray<void*> curves;
        c.getCurveList(curves);
        EXPECT_EQ(curves[0], &ZuLine3d::kXAxis);
        // No two directions differ by more than pi, so the angle bound rules out no pair. Even
        // then no link may be hung on the constant.
        impComposite(c).addLinksG1Continuity(kPi);
        EXPECT_EQ(axis.firstLink(), nullptr);
        // An offset of the constant refers to it as well.
        ZuOffsetCurve3d o(ZuLine3d::kXAxis, ZuVector3d::kZAxis, 2.0);
        EXPECT_EQ(axis.firstLink(), nullptr);
        // The offset direction is the normal crossed with the tangent: z x x = +y. Parameter 3 on
        // the axis therefore moves by 2 to (3, 2, 0).
        expectNear(impCurve(o).evalPoint(3.0), ZuPoint3d(3, 2, 0), 0.0);
        EXPECT_EQ(o.curve(), &ZuLine3d::kXAxis);
    }
    EXPECT_EQ(axis.firstLink(), nullptr);
    // Evaluated once more after the composite and the offset are gone, when a constant freed by
    // its flag would no longer answer.
    expectNear(impCurve(ZuLine3d::kXAxis).evalPoint(2.0), ZuPoint3d(2, 0, 0), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Offset curves

TEST(OffsetWrappers, ACounterClockwiseCircleOffsetsInwards) {
    TestCurveWrapper2d circle(new TestCurve(makeCircle(1.0), ZuImpInterval(0, 2 * kPi)));
    for (double d : {0.5, -0.5}) {
        ZuOffsetCurve2d o(circle, d);
        EXPECT_EQ(o.type(), Zu::kOffsetCurve2d);
        EXPECT_EQ(o.offsetDistance(), d);
        EXPECT_EQ(o.curve(), &circle);
        for (double t : {0.0, 1.0, 4.0}) {
            const ZuPoint3d p = impCurve(o).evalPoint(t);
            // For a counter-clockwise circle the normal +z crossed with the tangent points to the
            // centre, so a positive distance shrinks the radius: 0.5 gives 0.5, and -0.5 gives
            // 1.5.
            EXPECT_NEAR(std::hypot(p.x, p.y), 1 - d, 1e-12);
            EXPECT_EQ(p.z, 0.0);
        }
    }
}

TEST(OffsetWrappers, FieldsChainsAndTransformations) {
    TestCurveWrapper3d base(new TestCurve(makeEllipse(3.0, 1.0), ZuImpInterval(0, 2 * kPi)));
    ZuOffsetCurve3d inner(base, ZuVector3d(0, 0, 2), 0.25);
    ZuOffsetCurve3d outer(inner, ZuVector3d::kZAxis, 0.5);
    // An offset of an offset names its direct base; the chain is not flattened to the innermost
    // curve.
    EXPECT_EQ(outer.curve(), &inner);
    EXPECT_EQ(inner.curve(), &base);
    // The normal was given with length 2 and is reported with length 1, so its length does not
    // scale the offset distance.
    EXPECT_EQ(inner.normal().z, 1.0);
    EXPECT_EQ(outer.paramDirection(), 1);
    // Offsets along the same normal add up: 0.25 + 0.5 = 0.75, so one offset of the base must meet
    // the chain of two at the same parameters.
    ZuOffsetCurve3d single(base, ZuVector3d::kZAxis, 0.75);
    for (double t : {0.5, 2.0})
        expectNear(impCurve(outer).evalPoint(t), impCurve(single).evalPoint(t), 1e-12);
    EXPECT_TRUE(outer.transformation().isEqualTo(ZuMatrix3d::kIdentity, ZuContext::gTol));
    const ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(1, 2, 3));
    outer.transformBy(m);
    EXPECT_TRUE(outer.transformation().isEqualTo(m, ZuContext::gTol));
    // The setters return the wrapper itself, which allows the chaining. The normal (0, 0, -5) is
    // again brought to unit length and keeps its direction, so z reads -1.
    outer.setOffsetDistance(1.0).setNormal(ZuVector3d(0, 0, -5));
    EXPECT_EQ(outer.offsetDistance(), 1.0);
    EXPECT_EQ(outer.normal().z, -1.0);
    // A new base curve starts afresh: the translation applied above is dropped and the
    // transformation is the identity again.
    outer.setCurve(base);
    EXPECT_EQ(outer.curve(), &base);
    EXPECT_TRUE(outer.transformation().isEqualTo(ZuMatrix3d::kIdentity, ZuContext::gTol));

    // The 2D matrix is the plane's part of the 3D one.
    ZuPolyline2d seg(points2({ZuPoint2d(0, 0), ZuPoint2d(2, 0)}));
    ZuOffsetCurve2d o2(seg, 1.0);
    EXPECT_TRUE(o2.transformation().isEqualTo(ZuMatrix2d::kIdentity, ZuContext::gTol));
    const ZuMatrix2d r = ZuMatrix2d::rotation(0.5, ZuPoint2d(1, 1));
    o2.transformBy(r);
    EXPECT_TRUE(o2.transformation().isEqualTo(r, ZuContext::gTol));
    // A 2D offset set onto a straight base stays in its plane.
    ZuPolyline2d other(points2({ZuPoint2d(0, 0), ZuPoint2d(0, 3)}));
    o2.setCurve(other);
    const ZuPoint3d p = impCurve(o2).evalPoint(1.0);
    EXPECT_EQ(p.z, 0.0);
    // The new base runs along +y, and z x y = -x, so a distance of 1 leads to x = -1. The rotation
    // applied before no longer acts, as it would have moved this point.
    EXPECT_NEAR(p.x, -1.0, 1e-12);
}

TEST(OffsetWrappers, AnOffsetOfACurveWithoutImplementationIsEmpty) {
    TestCurveWrapper3d none(nullptr);
    ZuOffsetCurve3d o(none, ZuVector3d::kZAxis, 1.0);
    // No base implementation means none for the offset either, so the getters below answer null
    // and 0 although a distance of 1 was passed.
    EXPECT_EQ(impOf(&o), nullptr);
    EXPECT_EQ(o.curve(), nullptr);
    EXPECT_EQ(o.offsetDistance(), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Wrappers whose implementation the allocation hook refused

TEST(RegionWrappersWithoutImplementation, EveryOperationAnswersAsAnEmptyCurve) {
    ZuPolyline3d seg3(points({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)}));
    ZuPolyline2d seg2(points2({ZuPoint2d(0, 0), ZuPoint2d(1, 0)}));
    const WyArray<void*> list3 = listOf({&seg3}), list2 = listOf({&seg2});
    const WyArray<int> flags = flagsOf({0});
    const auto composite3 = [](ZuCompositeCurve3d& w, const WyArray<void*>& list,
                               const WyArray<int>& f) {
        EXPECT_EQ(impOf(&w), nullptr);
        // The array starts with one entry, so a length of 0 afterwards shows that the call empties
        // it. It is filled before the hooks exist, which keeps its own storage out of their count.
        WyArray<void*> out = listOf({&w});
        CountingHooks hooks;
        w.getCurveList(out);
        EXPECT_EQ(out.length(), 0);
        // The setters do nothing but still return the wrapper, so chained calls keep working. They
        // do not give it a late implementation, as the second impOf check confirms.
        EXPECT_EQ(&w.setCurveList(list), &w);
        EXPECT_EQ(&w.setCurveList(list, f), &w);
        int seg = 5;
        EXPECT_EQ(w.globalToLocalParam(1.0, seg), 0.0);
        // Unlike a composite with members, an empty one leaves the index as the caller set it.
        EXPECT_EQ(seg, 5);
        EXPECT_EQ(w.localToGlobalParam(1.0, 0), 0.0);
        double area = -7;
        EXPECT_FALSE(zuGetCompositeCrvArea(&w, area));
        EXPECT_EQ(area, -7.0);
        // Without an implementation the type falls back to the general 3D entity, so type() cannot
        // be used to recognise such a wrapper as a composite.
        EXPECT_EQ(w.type(), Zu::kEntity3d);
        EXPECT_EQ(impOf(&w), nullptr);
        EXPECT_EQ(hooks.allocations(), 0);
    };
    // The three constructors are wrapped in functions so that each can run while the refusal is in
    // force. The lambdas capture the lists by reference, and these outlive the vector.
    const std::vector<std::function<ZuCompositeCurve3d()>> makers3 = {
        [] { return ZuCompositeCurve3d(); }, [&] { return ZuCompositeCurve3d(list3); },
        [&] { return ZuCompositeCurve3d(list3, flags); }};
    for (const auto& make : makers3)
        EXPECT_TRUE(withImplementationRefused(
            make, [&](ZuCompositeCurve3d& w) { composite3(w, list3, flags); }));

    const std::vector<std::function<ZuCompositeCurve2d()>> makers2 = {
        [] { return ZuCompositeCurve2d(); }, [&] { return ZuCompositeCurve2d(list2); },
        [&] { return ZuCompositeCurve2d(list2, flags); }};
    for (const auto& make : makers2)
        EXPECT_TRUE(withImplementationRefused(make, [&](ZuCompositeCurve2d& w) {
            EXPECT_EQ(impOf(&w), nullptr);
            WyArray<void*> out = listOf({&w});
            CountingHooks hooks;
            w.getCurveList(out);
            EXPECT_EQ(out.length(), 0);
            EXPECT_EQ(&w.setCurveList(list2), &w);
            EXPECT_EQ(&w.setCurveList(list2, flags), &w);
            int seg = 5;
            EXPECT_EQ(w.globalToLocalParam(1.0, seg), 0.0);
            EXPECT_EQ(seg, 5);
            EXPECT_EQ(w.localToGlobalParam(1.0, 0), 0.0);
            // The 2D wrapper falls back to the general 2D entity, so the dimension is still told
            // apart without an implementation.
            EXPECT_EQ(w.type(), Zu::kEntity2d);
            EXPECT_EQ(hooks.allocations(), 0);
        }));

    EXPECT_TRUE(withImplementationRefused(
        [&] { return ZuOffsetCurve3d(seg3, ZuVector3d::kZAxis, 1.0); },
        [&](ZuOffsetCurve3d& w) {
            CountingHooks hooks;
            EXPECT_EQ(w.curve(), nullptr);
            EXPECT_TRUE(w.normal().isEqualTo(ZuVector3d(), ZuContext::gTol));
            EXPECT_EQ(w.offsetDistance(), 0.0);
            // A direction of 0 marks the empty wrapper; the working offset in the test above
            // reports 1.
            EXPECT_EQ(w.paramDirection(), 0);
            EXPECT_TRUE(w.transformation().isEqualTo(ZuMatrix3d::kIdentity, ZuContext::gTol));
            EXPECT_EQ(&w.setCurve(seg3), &w);
            EXPECT_EQ(&w.setNormal(ZuVector3d::kXAxis), &w);
            EXPECT_EQ(&w.setOffsetDistance(2.0), &w);
            // Still 0 after the call that set 2: with no implementation there is nowhere to keep
            // the distance.
            EXPECT_EQ(w.offsetDistance(), 0.0);
            EXPECT_EQ(hooks.allocations(), 0);
        }));
    EXPECT_TRUE(withImplementationRefused([&] { return ZuOffsetCurve2d(seg2, 1.0); },
                                          [&](ZuOffsetCurve2d& w) {
                                              CountingHooks hooks;
                                              EXPECT_EQ(w.curve(), nullptr);
                                              EXPECT_EQ(w.offsetDistance(), 0.0);
                                              EXPECT_EQ(w.paramDirection(), 0);
                                              EXPECT_TRUE(w.transformation().isEqualTo(
                                                  ZuMatrix2d::kIdentity, ZuContext::gTol));
                                              EXPECT_EQ(&w.setCurve(seg2), &w);
                                              EXPECT_EQ(&w.setOffsetDistance(2.0), &w);
                                              EXPECT_EQ(hooks.allocations(), 0);
                                          }));
}
