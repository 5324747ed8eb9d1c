// The public planes and bounded planes: construction, setters, copies and what each member
// hands to the implementation.
#include <gtest/gtest.h>

#include <cmath>

#include "ZuBoundedPlane.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuInterval.h"
#include "ZuLine3d.h"
#include "ZuLineSeg3d.h"
#include "ZuPlane.h"
#include "ZuRay3d.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/RefusedImplementation.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::near;

namespace {

// The cast is unchecked, so the wrapper must be of a planar class and must hold an implementation.
// It hands out a mutable reference even for a const wrapper, which lets the tests call setEnvelope
// directly.
ZuImpPlanarEnt& planeOf(const ZuEntityWrapper& w) {
    return *static_cast<ZuImpPlanarEnt*>(impOf(&w));
}

// The same unchecked cast for linear entities; with a wrapper whose implementation was refused it
// would dereference null.
const ZuImpLinearEnt3d& lineOf(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpLinearEnt3d*>(impOf(&w));
}

// Reads the class code kept in the implementation, apart from the wrapper's own type(), so a test
// can check both.
int stored(const ZuEntityWrapper& w) {
    return static_cast<int>(impOf(&w)->entityType());
}

// Whether the envelope is bounded on every side, with these ranges.
bool hasEnvelope(const ZuPlanarEnt& p, double u0, double u1, double v0, double v1) {
    ZuImpInterval u, v;
    planeOf(p).getEnvelope(u, v);
    // Boundedness is tested before the numbers because an unbounded interval may still report 0
    // for its bounds. The comparison is exact, which suits the small binary fractions and integers
    // passed in here.
    return u.isBounded() && v.isBounded() && u.lowerBound() == u0 && u.upperBound() == u1 &&
           v.lowerBound() == v0 && v.upperBound() == v1;
}

bool isUnbounded(const ZuPlanarEnt& p) {
    ZuImpInterval u, v;
    planeOf(p).getEnvelope(u, v);
    // Both directions have to be open. An envelope bounded in only one of them satisfies neither
    // this helper nor hasEnvelope.
    return u.isUnBounded() && v.isUnBounded();
}

} // namespace

TEST(PlaneWrappers, ConstructorsStoreTheClassCodeAndTheGeometry) {
    // The counter is declared outside the inner block, so that every entity of the block is
    // destroyed before live() is read at the end. A block not given back would leave the count
    // above 0.
    CountingHooks hooks;
    {
        const ZuPoint3d p1(1, 0, 2), p2(0, 1, 2), p3(0, 0, 3);
        const ZuPoint3d o(1, 2, 3);
        const ZuVector3d u(2, 0, 0), v(1, 1, 0);
        const ZuPlane planes[] = {ZuPlane(), ZuPlane(o, ZuVector3d(0, 0, 2)), ZuPlane(p1, p2, p3),
                                  ZuPlane(o, u, v), ZuPlane(1, 0, 0, -0.5)};
        for (const ZuPlane& p : planes) {
            EXPECT_EQ(stored(p), Zu::kPlane);
            EXPECT_EQ(p.type(), Zu::kPlane);
            EXPECT_TRUE(isUnbounded(p));
        }
        const ZuBoundedPlane bounded[] = {ZuBoundedPlane(), ZuBoundedPlane(o, u, v),
                                          ZuBoundedPlane(p1, p2, p3)};
        for (const ZuBoundedPlane& b : bounded) {
            EXPECT_EQ(stored(b), Zu::kBoundedPlane);
            // The envelope is measured in multiples of the two axes, so 0 to 1 in both directions
            // is the parallelogram spanned by u and v from the origin.
            EXPECT_TRUE(hasEnvelope(b, 0, 1, 0, 1));
        }
        // The geometry each constructor gives, through the public readers.
        ZuPoint3d a, b, c;
        ZuVector3d x, y;
        planes[0].get(a, x, y);
        EXPECT_TRUE(near(a, ZuPoint3d(0, 0, 0), 0.0));
        EXPECT_TRUE(near(x, ZuVector3d(1, 0, 0), 0.0));
        EXPECT_TRUE(near(y, ZuVector3d(0, 1, 0), 0.0));
        EXPECT_TRUE(near(bounded[0].normal(), ZuVector3d(0, 0, 1), 0.0));
        // The middle point of three becomes the origin and the axes run from it to the first and
        // third: x = (1, 0, 2) - (0, 1, 2) = (1, -1, 0) and y = (0, 0, 3) - (0, 1, 2) = (0, -1,
        // 1).
        planes[2].get(a, x, y);
        EXPECT_TRUE(near(a, p2, 0.0));
        EXPECT_TRUE(near(x, p1 - p2, 0.0));
        EXPECT_TRUE(near(y, p3 - p2, 0.0));
        // The overload with three points undoes that: origin + x gives p1 and origin + y gives p3,
        // in the order in which the constructor took them.
        planes[2].get(a, b, c);
        EXPECT_TRUE(near(a, p1, 0.0));
        EXPECT_TRUE(near(b, p2, 0.0));
        EXPECT_TRUE(near(c, p3, 0.0));
        // The axes come back as they were given, neither scaled to unit length nor made
        // perpendicular: (2, 0, 0) and (1, 1, 0).
        bounded[1].get(a, x, y);
        EXPECT_TRUE(near(a, o, 0.0));
        EXPECT_TRUE(near(x, u, 0.0));
        EXPECT_TRUE(near(y, v, 0.0));
        EXPECT_TRUE(near(planes[1].pointOnPlane(), o, 0.0));
        // The normal was passed as (0, 0, 2), so this also shows that normal() answers with a unit
        // vector.
        EXPECT_TRUE(near(planes[1].normal(), ZuVector3d(0, 0, 1), 1e-15));
        double ca, cb, cc, cd;
        planes[4].getCoefficients(ca, cb, cc, cd);
        EXPECT_EQ(ca, 1.0);
        EXPECT_EQ(cb, 0.0);
        EXPECT_EQ(cc, 0.0);
        EXPECT_EQ(cd, -0.5);
        // The distance is 1 * 2 - 0.5 = 1.5, as y and z have zero coefficients. The origin, on the
        // side away from the normal, gives a negative value.
        EXPECT_EQ(planes[4].signedDistanceTo(ZuPoint3d(2, 7, -1)), 1.5);
        EXPECT_EQ(planes[4].signedDistanceTo(ZuPoint3d(0, 0, 0)), -0.5);
        // The coordinate system: the unit u axis, and the unit in-plane axis on v's side.
        ZuVector3d axis1, axis2;
        // Here v = (1, 1, 0) loses its part along the unit u axis, (1, 0, 0), which leaves (0, 1,
        // 0) as the second axis.
        bounded[1].getCoordSystem(a, axis1, axis2);
        EXPECT_TRUE(near(a, o, 0.0));
        EXPECT_TRUE(near(axis1, ZuVector3d(1, 0, 0), 0.0));
        EXPECT_TRUE(near(axis2, ZuVector3d(0, 1, 0), 1e-15));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(PlaneWrappers, ThreePointsMakeTheSamePlaneBoundedOrNot) {
    CountingHooks hooks;
    {
        const ZuPoint3d p1(1, 0, 0), p2(0, 0, 0), p3(0, 1, 0);
        const ZuPlane plane(p1, p2, p3);
        const ZuBoundedPlane square(p1, p2, p3);
        EXPECT_TRUE(near(plane.normal(), square.normal(), 0.0));
        double a1, b1, c1, d1, a2, b2, c2, d2;
        plane.getCoefficients(a1, b1, c1, d1);
        square.getCoefficients(a2, b2, c2, d2);
        // The coefficients are compared without a tolerance: the same three points must give the
        // same numbers, whichever class takes them.
        EXPECT_EQ(a1, a2);
        EXPECT_EQ(b1, b2);
        EXPECT_EQ(c1, c2);
        EXPECT_EQ(d1, d2);
        // Coplanarity looks at the carrying planes; the envelope of the square does not matter.
        EXPECT_TRUE(plane.isCoplanarTo(square, ZuContext::gTol));
        // The point projects to (2, 2, 0). The plane keeps that, while the square, which ends at 1
        // in both directions, answers with its corner (1, 1, 0).
        EXPECT_TRUE(near(plane.closestPointTo(ZuPoint3d(2, 2, 1), ZuContext::gTol),
                         ZuPoint3d(2, 2, 0), 0.0));
        EXPECT_TRUE(near(square.closestPointTo(ZuPoint3d(2, 2, 1), ZuContext::gTol),
                         ZuPoint3d(1, 1, 0), 1e-15));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(PlaneWrappers, CopiesKeepTheEnvelopeAndSettersResetIt) {
    CountingHooks hooks;
    {
        ZuBoundedPlane square;
        // A range that no constructor gives, so a copy that merely rebuilt the unit square would
        // be noticed.
        planeOf(square).setEnvelope(ZuImpInterval(0.0, 2.0), ZuImpInterval(0.0, 1.0));
        const ZuBoundedPlane copy(square);
        EXPECT_TRUE(hasEnvelope(copy, 0, 2, 0, 1));
        // With u reaching 2 the foot (1.5, 0.5, 0) lies inside; in a unit envelope the nearest
        // point would be (1, 0.5, 0).
        EXPECT_TRUE(near(copy.closestPointTo(ZuPoint3d(1.5, 0.5, 1), ZuContext::gTol),
                         ZuPoint3d(1.5, 0.5, 0), 0.0));
        // The target starts with another origin and other axes, so the assignment has to replace
        // the geometry as well as the envelope.
        ZuBoundedPlane assigned(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1));
        assigned = square;
        EXPECT_TRUE(hasEnvelope(assigned, 0, 2, 0, 1));
        EXPECT_TRUE(near(assigned.pointOnPlane(), ZuPoint3d(0, 0, 0), 0.0));
        // Each wrapper owns a separate implementation after the assignment; otherwise the setters
        // called on square below would change assigned too.
        EXPECT_NE(impOf(&assigned), impOf(&square));

        // The bounded setters give the unit envelope, whatever it was.
        EXPECT_EQ(&square.set(ZuPoint3d(0, 0, 1), ZuVector3d(2, 0, 0), ZuVector3d(0, 2, 0)),
                  &square);
        EXPECT_TRUE(hasEnvelope(square, 0, 1, 0, 1));
        EXPECT_EQ(stored(square), Zu::kBoundedPlane);
        // The envelope is widened again before the next setter, since a unit envelope left by the
        // previous one would hide a missing reset.
        planeOf(square).setEnvelope(ZuImpInterval(-1.0, 2.0), ZuImpInterval(0.0, 1.0));
        square.set(ZuPoint3d(1, 0, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(0, 1, 0));
        EXPECT_TRUE(hasEnvelope(square, 0, 1, 0, 1));

        // The plane's setters leave it unbounded, whatever its envelope was.
        ZuPlane plane;
        // ASSERT_FALSE returns only from the lambda, so a failure here is recorded but the test
        // carries on. The call comes before each setter so that each one has an envelope to clear.
        const auto bound = [&] {
            planeOf(plane).setEnvelope(ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0));
            ASSERT_FALSE(isUnbounded(plane));
        };
        bound();
        EXPECT_EQ(&plane.set(ZuPoint3d(0, 0, 2), ZuVector3d(0, 0, 1)), &plane);
        EXPECT_TRUE(isUnbounded(plane));
        EXPECT_NEAR(plane.signedDistanceTo(ZuPoint3d(0, 0, 5)), 3.0, 1e-15);
        bound();
        plane.set(ZuPoint3d(1, 0, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 1));
        EXPECT_TRUE(isUnbounded(plane));
        // The axes from the middle point are (1, 0, 0) and (0, 0, 1), and their cross product is
        // (0, -1, 0). Swapping the outer points would flip the sign.
        EXPECT_TRUE(near(plane.normal(), ZuVector3d(0, -1, 0), 0.0));
        bound();
        // Coefficients need not be normalized: 2z - 4 = 0 is the plane z = 2, and at z = 5 the
        // value 6 divided by the normal's length 2 gives the distance 3.
        plane.set(0, 0, 2, -4);
        EXPECT_TRUE(isUnbounded(plane));
        EXPECT_NEAR(plane.signedDistanceTo(ZuPoint3d(0, 0, 5)), 3.0, 1e-15);
        bound();
        plane.set(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
        EXPECT_TRUE(isUnbounded(plane));
        // Bounding the envelope through the implementation and clearing it again leaves the class
        // code alone.
        EXPECT_EQ(stored(plane), Zu::kPlane);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(PlaneWrappers, QueriesForwardToTheImplementation) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        const ZuPlane xy;
        const ZuBoundedPlane square;
        const ZuPlane tilted(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 1));
        const ZuBoundedPlane wall(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
        const ZuPlane lifted(ZuPoint3d(0, 0, 3), ZuVector3d(0, 0, -1));
        // The list mixes bounded and unbounded, parallel, perpendicular and oblique planes, so the
        // loops below meet both positive and negative answers.
        const ZuPlanarEnt* planes[] = {&xy, &square, &tilted, &wall, &lifted};
        const ZuLineSeg3d seg(ZuPoint3d(0.5, 0.5, 2), ZuPoint3d(0.5, 0.5, -1));
        const ZuLine3d line(ZuPoint3d(3, 3, 1), ZuVector3d(1, 0, 0));
        const ZuRay3d ray(ZuPoint3d(-1, 0.2, 0.3), ZuVector3d(1, 0.1, 0.2));
        const ZuLinearEnt3d* lines[] = {&seg, &line, &ray};
        for (const ZuPlanarEnt* p : planes) {
            const ZuImpPlanarEnt& ip = planeOf(*p);
            for (const ZuLinearEnt3d* l : lines) {
                const ZuImpLinearEnt3d& il = lineOf(*l);
                // Both points start from the same odd value. When nothing is hit and neither call
                // writes, they still agree; a wrapper that wrote on its own would differ.
                ZuPoint3d a(9, 9, 9), b(9, 9, 9);
                EXPECT_EQ(p->intersectWith(*l, a, tol), ip.intersectWith(il, b, tol));
                EXPECT_TRUE(near(a, b, 0.0));
                ZuPoint3d onLineA, onLineB;
                // Two points are produced: the returned one lies on the plane and the output
                // argument on the linear entity. Both are compared, so exchanged results would
                // show.
                const ZuPoint3d onPlaneA = p->closestPointToLinearEnt(*l, onLineA, tol);
                const ZuPoint3d onPlaneB = ip.closestPointTo(il, onLineB, tol);
                EXPECT_TRUE(near(onPlaneA, onPlaneB, 0.0));
                EXPECT_TRUE(near(onLineA, onLineB, 0.0));
                EXPECT_EQ(p->isParallelTo(*l, tol), ip.isParallelTo(il, tol));
                EXPECT_EQ(p->isPerpendicularTo(*l, tol), ip.isPerpendicularTo(il, tol));
            }
            // The inner loop runs over the whole list, so each plane is also paired with itself
            // and each pair is tried in both orders.
            for (const ZuPlanarEnt* q : planes) {
                const ZuImpPlanarEnt& iq = planeOf(*q);
                ZuPoint3d onA, onB;
                EXPECT_TRUE(near(p->closestPointToPlanarEnt(*q, onA, tol),
                                 ip.closestPntPlanarEnt(iq, onB, tol), 0.0));
                EXPECT_TRUE(near(onA, onB, 0.0));
                EXPECT_EQ(p->isParallelTo(*q, tol), ip.isParallelTo(iq, tol));
                EXPECT_EQ(p->isPerpendicularTo(*q, tol), ip.isPerpendicularTo(iq, tol));
                EXPECT_EQ(p->isCoplanarTo(*q, tol), ip.isCoplanarTo(iq, tol));
            }
        }
        // The answers themselves.
        ZuPoint3d hit;
        // Agreement with the implementation does not show that the answer is right, so a few cases
        // are checked against known geometry. The segment falls from z = 2 to z = -1 and passes z
        // = 0 at (0.5, 0.5).
        EXPECT_EQ(square.intersectWith(seg, hit, tol), 1);
        EXPECT_TRUE(near(hit, ZuPoint3d(0.5, 0.5, 0), 0.0));
        ZuPoint3d onLine;
        // The line runs parallel to the plane at z = 1, so all its points are equally near; the
        // expected foot is the one below the line's base point (3, 3, 1).
        EXPECT_TRUE(near(xy.closestPointToLinearEnt(line, onLine, tol), ZuPoint3d(3, 3, 0), 0.0));
        EXPECT_NEAR(onLine.z, 1.0, 0.0);
        ZuPoint3d onOther;
        const ZuPoint3d onXY = xy.closestPointToPlanarEnt(lifted, onOther, tol);
        // Parallel planes have no single closest pair, so only the gap in z is checked, not where
        // the points lie.
        EXPECT_NEAR(onOther.z - onXY.z, 3.0, 1e-15);
        // The normals are (0, 0, 1) and (0, 0, -1): opposite directions count as parallel. The gap
        // of 3 still keeps the planes from being coplanar.
        EXPECT_TRUE(xy.isParallelTo(lifted, tol));
        EXPECT_TRUE(xy.isPerpendicularTo(wall, tol));
        EXPECT_FALSE(xy.isCoplanarTo(lifted, tol));
        EXPECT_TRUE(xy.isParallelTo(line, tol));
        EXPECT_TRUE(square.isPerpendicularTo(seg, tol));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(PlaneWrappers, WithoutAnImplementationNothingHolds) {
    const ZuTol tol = ZuContext::gTol;
    const ZuPlane xy;
    const ZuLineSeg3d seg(ZuPoint3d(0, 0, 1), ZuPoint3d(0, 0, -1));
    // The first lambda makes the entity and the second examines it while it has no implementation.
    // Predicates and counts must then be 0 and output arguments must keep their values.
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuBoundedPlane(); },
        [&](ZuBoundedPlane& p) {
            ZuPoint3d hit(4, 4, 4);
            EXPECT_EQ(p.intersectWith(seg, hit, tol), 0);
            EXPECT_TRUE(near(hit, ZuPoint3d(4, 4, 4), 0.0));
            EXPECT_EQ(p.isParallelTo(xy, tol), 0);
            // The entity without an implementation is now the argument instead of the receiver, so
            // both sides of the call have to cope with it.
            EXPECT_EQ(xy.isCoplanarTo(p, tol), 0);
            EXPECT_EQ(xy.isPerpendicularTo(p, tol), 0);
            EXPECT_TRUE(near(p.normal(), ZuVector3d(), 0.0));
            ZuLineSeg3d crossing(ZuPoint3d(1, 1, 1), ZuPoint3d(2, 2, 2));
            // A normal unit square is cut by x = 0.5 with a result of 1, so the 0 here stands for
            // the absent implementation. The segment must keep its start point in either order of
            // the operands.
            EXPECT_EQ(p.intersectWith(ZuPlane(1, 0, 0, -0.5), crossing, tol), 0);
            EXPECT_EQ(ZuPlane(1, 0, 0, -0.5).intersectWith(p, crossing, tol), 0);
            EXPECT_TRUE(near(crossing.startPoint(), ZuPoint3d(1, 1, 1), 0.0));
            // A setter must do nothing here: it neither fails nor creates an implementation
            // afterwards.
            p.set(ZuPoint3d(), ZuPoint3d(1, 0, 0), ZuPoint3d(0, 1, 0));
            EXPECT_EQ(impOf(&p), nullptr);
        }));
    EXPECT_TRUE(zutest::withImplementationRefused(
        [] { return ZuLineSeg3d(ZuPoint3d(0, 0, 1), ZuPoint3d(0, 0, -1)); },
        [&](ZuLineSeg3d& s) {
            ZuPoint3d hit(4, 4, 4);
            // This segment would cross the xy plane at the origin if it had an implementation;
            // instead the count is 0 and hit keeps its marker value.
            EXPECT_EQ(xy.intersectWith(s, hit, tol), 0);
            EXPECT_TRUE(near(hit, ZuPoint3d(4, 4, 4), 0.0));
            ZuPoint3d onLine(4, 4, 4);
            EXPECT_TRUE(near(xy.closestPointToLinearEnt(s, onLine, tol), ZuPoint3d(), 0.0));
            EXPECT_TRUE(near(onLine, ZuPoint3d(4, 4, 4), 0.0));
            EXPECT_EQ(xy.isParallelTo(s, tol), 0);
            // A crossing has nowhere to go.
            EXPECT_EQ(ZuBoundedPlane().intersectWith(ZuPlane(1, 0, 0, -0.5), s, tol), 0);
            EXPECT_EQ(impOf(&s), nullptr);
        }));
}

TEST(PlaneWrappers, CrossingsOfPlanesWriteTheLine) {
    CountingHooks hooks;
    {
        const ZuTol tol = ZuContext::gTol;
        const ZuPlane cut(1, 0, 0, -0.5); // x = 0.5
        // x = 0.5 cuts the unit square of the xy plane along its middle, y from 0 to 1.
        const ZuBoundedPlane square;
        ZuLineSeg3d seg;
        // ASSERT rather than EXPECT, since the segment's ends mean nothing unless the crossing was
        // written.
        ASSERT_EQ(square.intersectWith(cut, seg, tol), 1);
        const ZuPoint3d ends[2] = {seg.startPoint(), seg.endPoint()};
        // The sense in which the crossing runs is not part of the contract tested here, so the
        // ends are sorted by y before the comparison.
        const bool forward = ends[0].y < ends[1].y;
        EXPECT_TRUE(near(ends[forward ? 0 : 1], ZuPoint3d(0.5, 0, 0), 1e-15));
        EXPECT_TRUE(near(ends[forward ? 1 : 0], ZuPoint3d(0.5, 1, 0), 1e-15));
        // The code fits the class that receives the answer: 23 for this segment, 19 for the
        // ZuLine3d written further down.
        EXPECT_EQ(stored(seg), 23);
        // The same from the plane's side, and between two bounded planes: the vertical square
        // x = 0.5, y and z in [-1, 2], holds the whole crossing of the unit square.
        ZuLineSeg3d seg2, seg3;
        ASSERT_EQ(cut.intersectWith(square, seg2, tol), 1);
        EXPECT_NEAR(seg2.length(), 1.0, 1e-15);
        EXPECT_NEAR(seg2.midPoint().distanceTo(ZuPoint3d(0.5, 0.5, 0)), 0.0, 1e-15);
        const ZuBoundedPlane wall(ZuPoint3d(0.5, -1, -1), ZuVector3d(0, 3, 0), ZuVector3d(0, 0, 3));
        ASSERT_EQ(square.intersectWith(wall, seg3, tol), 1);
        EXPECT_NEAR(seg3.length(), 1.0, 1e-15);
        EXPECT_NEAR(seg3.midPoint().distanceTo(ZuPoint3d(0.5, 0.5, 0)), 0.0, 1e-15);
        // A wall that reaches only y in [0.25, 0.75]: the shorter segment.
        const ZuBoundedPlane narrow(ZuPoint3d(0.5, 0.25, -1), ZuVector3d(0, 0.5, 0),
                                    ZuVector3d(0, 0, 3));
        // The two y ranges [0, 1] and [0.25, 0.75] overlap over 0.5. seg3 still holds the previous
        // crossing of length 1, so this also shows that an old answer is replaced.
        ASSERT_EQ(narrow.intersectWith(square, seg3, tol), 1);
        EXPECT_NEAR(seg3.length(), 0.5, 1e-15);

        // Two unbounded planes: the unbounded line x = 0.5 of the xy plane.
        ZuLine3d line;
        ASSERT_EQ(ZuPlane::kXYPlane.intersectWith(cut, line, tol), 1);
        EXPECT_EQ(stored(line), 19);
        // Any point of the line and either direction would do, so y is left unchecked and the
        // direction is compared by absolute value.
        EXPECT_NEAR(line.pointOnLine().x, 0.5, 1e-15);
        EXPECT_NEAR(line.pointOnLine().z, 0.0, 1e-15);
        EXPECT_NEAR(std::fabs(line.direction().y), 1.0, 1e-15);
        // The implementation's answer, through the wrappers.
        ZuImpLinearEnt3d direct;
        EXPECT_EQ(planeOf(ZuPlane::kXYPlane).intersectWith(planeOf(cut), direct, tol), 1);
        EXPECT_TRUE(near(direct.pointOnLine(), line.pointOnLine(), 0.0));
        // The velocity is compared rather than the unit direction, which would hide a difference
        // in length.
        EXPECT_TRUE(near(direct.velocity(), lineOf(line).velocity(), 0.0));

        // Parallel planes, and a square the plane misses: 0, the line as it was.
        const ZuLine3d before(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1));
        ZuLine3d kept(before);
        EXPECT_EQ(ZuPlane::kXYPlane.intersectWith(ZuPlane(0, 0, 1, -2), kept, tol), 0);
        EXPECT_TRUE(near(kept.pointOnLine(), ZuPoint3d(1, 2, 3), 0.0));
        ZuLineSeg3d untouched(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 5, 6));
        // The plane x = 3 is not parallel to the square's plane but lies beyond its range of 0 to
        // 1 in x, so the 0 comes from the envelope.
        EXPECT_EQ(square.intersectWith(ZuPlane(1, 0, 0, -3), untouched, tol), 0);
        EXPECT_TRUE(near(untouched.startPoint(), ZuPoint3d(1, 2, 3), 0.0));
        EXPECT_TRUE(near(untouched.endPoint(), ZuPoint3d(4, 5, 6), 0.0));
        // The line form of the planar root stays reachable on both classes.
        ZuPoint3d p;
        // In C++ an overload declared in a derived class hides those of the same name in its base
        // unless they are brought in again; these calls would not compile if the line form were
        // hidden.
        EXPECT_EQ(
            square.intersectWith(ZuLine3d(ZuPoint3d(0.5, 0.5, 1), ZuVector3d(0, 0, 1)), p, tol), 1);
        EXPECT_TRUE(near(p, ZuPoint3d(0.5, 0.5, 0), 1e-15));
        EXPECT_EQ(cut.intersectWith(ZuLine3d::kXAxis, p, tol), 1);
        EXPECT_TRUE(near(p, ZuPoint3d(0.5, 0, 0), 1e-15));
    }
    EXPECT_EQ(hooks.live(), 0);
}
