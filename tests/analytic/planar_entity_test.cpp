// Planes and bounded planes: construction and setters, evaluation against closed forms, the
// envelope and its boundary lines, transformation, comparison, and the point, line and plane
// queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnSurface.h"
#include "ZuMatrix3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "ZuPointOnSurfaceData.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::impOf;
using zutest::near;

namespace {

// Opens the evaluation that points on surfaces call.
struct PlaneProbe : ZuImpPlanarEnt {
    using ZuImpPlanarEnt::evalNormal;
    using ZuImpPlanarEnt::evaluate;
    using ZuImpPlanarEnt::ZuImpPlanarEnt;
};

// Reads the entity's own code, as type(1) does; type(0) would answer kPlanarEnt for a plane and a
// bounded plane alike. The cast lets the tests compare it as a plain int.
int stored(const ZuImpEntity3d& e) {
    return static_cast<int>(e.entityType());
}

// An origin and two axes just as the entity holds them. The axes need be neither unit nor
// perpendicular: the skew plane in the tests gives back (2, 0, 0) and (1, 1, 0).
struct Frame {
    ZuPoint3d o;
    ZuVector3d u, v;
};

// Uses the overload of get that takes a point and two vectors. The overload with three points
// returns O + U, O and O + V instead, so the two are not interchangeable.
Frame frameOf(const ZuImpPlanarEnt& p) {
    Frame f;
    p.get(f.o, f.u, f.v);
    return f;
}

// The default tolerance. The cases below pin its size for lengths: an offset of 5e-11 counts as
// equal or inside, one of 1e-9 does not.
const ZuTol kTol;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the setters

TEST(PlanarEntityTest, CoefficientsGiveThePlaneNearestTheOrigin) {
    // For a x + b y + c z + d = 0 the origin of the frame is the foot of the space origin, -d (a,
    // b, c) / (a² + b² + c²). The last row has 2z = 6, so the foot is (0, 0, 3) whatever the
    // length of the normal. In the third row U points to -X because (-1, 0, 0) x (0, 0, 1) = (0,
    // 1, 0), which keeps the frame right-handed.
    const struct {
        double a, b, c, d;
        ZuPoint3d o;
        ZuVector3d u, v, n;
    } cases[] = {
        {0, 0, 1, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {1, 0, 0, 0, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {0, 1, 0, 0, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {0, 0, 2, -6, {0, 0, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const ZuImpPlanarEnt p(c.a, c.b, c.c, c.d);
        const Frame f = frameOf(p);
        EXPECT_TRUE(near(f.o, c.o, 1e-15));
        EXPECT_TRUE(near(f.u, c.u, 1e-15));
        EXPECT_TRUE(near(f.v, c.v, 1e-15));
        EXPECT_TRUE(near(p.normal(), c.n, 1e-15));
        EXPECT_EQ(stored(p), Zu::kPlane);
    }
    // 2x + 3y + 6z = 14: the nearest point and the unit coefficients.
    const ZuImpPlanarEnt p(2, 3, 6, -14);
    // The normal (2, 3, 6) has length 7, so the unit form has d = -14 / 7 = -2. The plane lies 2
    // along the unit normal, at 2 (2/7, 3/7, 6/7), and the space origin is therefore at signed
    // distance -2.
    EXPECT_TRUE(near(p.pointOnPlane(), ZuPoint3d(4.0 / 7, 6.0 / 7, 12.0 / 7), 1e-15));
    EXPECT_NEAR(p.signedDistanceTo(ZuPoint3d()), -2.0, 1e-15);
    double a, b, c, d;
    p.getCoefficients(a, b, c, d);
    EXPECT_NEAR(a, 2.0 / 7, 1e-15);
    EXPECT_NEAR(b, 3.0 / 7, 1e-15);
    EXPECT_NEAR(c, 6.0 / 7, 1e-15);
    EXPECT_NEAR(d, -2.0, 1e-15);
    const Frame f = frameOf(p);
    EXPECT_NEAR(f.u.length(), 1.0, 1e-15);
    EXPECT_NEAR(f.u.dotProduct(p.normal()), 0.0, 1e-15);
    EXPECT_TRUE(near(f.u.crossProduct(f.v), p.normal(), 1e-15));
}

// With a zero normal there is no direction to scale to unit length, and a plain division would
// fill the frame with NaN. The plane falls back to zero origin, axes and normal, and the constant
// term makes no difference.
TEST(PlanarEntityTest, ZeroCoefficientsGiveTheDegeneratePlaneWithoutNaN) {
    for (const ZuImpPlanarEnt& p : {ZuImpPlanarEnt(0, 0, 0, 1), ZuImpPlanarEnt(0, 0, 0, 0)}) {
        const Frame f = frameOf(p);
        EXPECT_TRUE(near(f.o, ZuPoint3d(), 0.0));
        EXPECT_TRUE(near(f.u, ZuVector3d(), 0.0));
        EXPECT_TRUE(near(f.v, ZuVector3d(), 0.0));
        EXPECT_TRUE(near(p.normal(), ZuVector3d(), 0.0));
        EXPECT_EQ(stored(p), Zu::kPlane);
        // Queries on it answer without crashing; the degenerate axes give no intersection.
        ZuPoint3d hit(7, 7, 7);
        // The point (7, 7, 7) is a mark: finding it unchanged afterwards shows that the query
        // wrote no output, which a return of 0 alone does not tell.
        EXPECT_EQ(p.intersectWith(ZuImpLinearEnt3d(), hit, kTol), 0);
        EXPECT_TRUE(near(hit, ZuPoint3d(7, 7, 7), 0.0));
        EXPECT_EQ(p.signedDistanceTo(ZuPoint3d(1, 2, 3)), 0.0);
    }
    // A zero normal: the hook gives a zero axis, and nothing is detected.
    const ZuImpPlanarEnt z(ZuPoint3d(1, 2, 3), ZuVector3d());
    // Here the given origin survives, unlike with zero coefficients, where the origin has to be
    // derived from the normal. A zero normal also counts as parallel to the line.
    EXPECT_TRUE(near(z.pointOnPlane(), ZuPoint3d(1, 2, 3), 0.0));
    EXPECT_TRUE(near(z.normal(), ZuVector3d(), 0.0));
    EXPECT_EQ(z.isParallelTo(ZuImpLinearEnt3d(), kTol), 1);
}

TEST(PlanarEntityTest, ConstructorsAndSettersWriteTheirCodeAndEnvelope) {
    // The integer selects the kind: 1 gives the unit square in X and Y with bounds [0, 1] on both
    // sides, 0 gives the same unbounded plane as the default constructor.
    const ZuImpPlanarEnt def, bounded(1), unbounded(0);
    EXPECT_EQ(stored(def), Zu::kPlane);
    EXPECT_EQ(stored(bounded), Zu::kBoundedPlane);
    EXPECT_EQ(stored(unbounded), Zu::kPlane);
    EXPECT_TRUE(near(def.normal(), ZuVector3d(0, 0, 1), 0.0));
    double a, b, c, d;
    def.getCoefficients(a, b, c, d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(d, 0.0);
    ZuImpInterval u, v;
    bounded.getEnvelope(u, v);
    EXPECT_TRUE(u.isBounded() && v.isBounded());
    EXPECT_EQ(u.lowerBound(), 0.0);
    EXPECT_EQ(u.upperBound(), 1.0);
    EXPECT_EQ(v.upperBound(), 1.0);
    def.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded() && v.isUnBounded());

    // Three points: O = p2, U = p1 - p2, V = p3 - p2, and get gives them back.
    const ZuPoint3d p1(1, 0, 0), p2(0, 0, 0), p3(0, 1, 0);
    const ZuImpPlanarEnt tri(p1, p2, p3, 1);
    EXPECT_EQ(stored(tri), Zu::kBoundedPlane);
    ZuPoint3d q1, q2, q3;
    tri.get(q1, q2, q3);
    EXPECT_TRUE(near(q1, p1, 0.0));
    EXPECT_TRUE(near(q2, p2, 0.0));
    EXPECT_TRUE(near(q3, p3, 0.0));
    // The same three points with a last argument of 0 are a plain plane, so the flag decides the
    // code and not the form of the geometry.
    EXPECT_EQ(stored(ZuImpPlanarEnt(p1, p2, p3, 0)), Zu::kPlane);
    const ZuImpPlanarEnt skew(ZuPoint3d(1, 1, 0), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0), 1);
    EXPECT_EQ(stored(skew), Zu::kBoundedPlane);
    const Frame f = frameOf(skew);
    EXPECT_TRUE(near(f.u, ZuVector3d(2, 0, 0), 0.0));
    EXPECT_TRUE(near(f.v, ZuVector3d(1, 1, 0), 0.0));

    // The origin-and-normal form makes a unit right-handed frame about the normal.
    const ZuVector3d normals[] = {{0, 0, 2}, {1, 2, -2}, {1e-3, 0, 0}, {-3, 1, 5}};
    // The normals differ widely in length, from 1e-3 to almost 6, and the frame must come out unit
    // for each. The two axes are checked by their properties and not by value, since a normal
    // alone leaves their turn about it open.
    for (const ZuVector3d& n : normals) {
        const ZuImpPlanarEnt p(ZuPoint3d(1, -2, 3), n);
        const Frame g = frameOf(p);
        EXPECT_EQ(stored(p), Zu::kPlane);
        EXPECT_NEAR(g.u.length(), 1.0, 1e-15);
        EXPECT_NEAR(g.v.length(), 1.0, 1e-15);
        EXPECT_NEAR(g.u.dotProduct(g.v), 0.0, 1e-15);
        EXPECT_TRUE(near(p.normal(), n.normal(kTol), 1e-15));
    }
    // Setters replace the geometry and the kind; unbound keeps code and bounds.
    ZuImpPlanarEnt e(1);
    // The entity starts as a bounded unit square. Setting it from a point and a normal must drop
    // the bounds as well as the code, or the new plane would still be clipped to the old parameter
    // range.
    e.set(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    EXPECT_EQ(stored(e), Zu::kPlane);
    e.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    e.set(p1, p2, p3, 1);
    e.unbound();
    // After unbound the code still says kBoundedPlane though neither side has a bound. Code that
    // needs to know the extent has to ask the envelope, not the code.
    EXPECT_EQ(stored(e), Zu::kBoundedPlane);
    e.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded() && v.isUnBounded());
    // 4x - 8 = 0 is the plane x = 2. This form also puts the code back to kPlane after the bounded
    // one left by the calls above.
    e.set(4, 0, 0, -8);
    EXPECT_TRUE(near(e.pointOnPlane(), ZuPoint3d(2, 0, 0), 0.0));
    EXPECT_EQ(stored(e), Zu::kPlane);
}

// The target of an assignment can end up with the code of a bounded plane and no bounds. The point
// (1, 50, 50) tells the two apart: on the source it has u = (50 - 2) / 2 = 24 and v = (50 - 3) /
// 3, about 15.7, both far outside [0, 1], while the assigned plane accepts it.
TEST(PlanarEntityTest, AssignmentCopiesCodeAndGeometryButNotTheEnvelope) {
    const ZuImpPlanarEnt bounded(ZuPoint3d(1, 2, 3), ZuVector3d(0, 2, 0), ZuVector3d(0, 0, 3), 1);
    ZuImpPlanarEnt plane;
    plane = bounded;
    EXPECT_EQ(stored(plane), Zu::kBoundedPlane);
    EXPECT_TRUE(near(plane.pointOnPlane(), ZuPoint3d(1, 2, 3), 0.0));
    ZuImpInterval u, v;
    plane.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded() && v.isUnBounded());
    EXPECT_EQ(plane.isWithinBounds(ZuPoint3d(1, 50, 50), kTol), 1);
    EXPECT_EQ(bounded.isWithinBounds(ZuPoint3d(1, 50, 50), kTol), 0);
    // The copy constructor takes the envelope too.
    const ZuImpPlanarEnt copy(bounded);
    EXPECT_EQ(copy.isWithinBounds(ZuPoint3d(1, 50, 50), kTol), 0);
    EXPECT_TRUE(copy.isEqualTo(bounded, kTol));
}

TEST(PlanarEntityTest, ChangesSendTheirEvents) {
    using zutest::HeardEvent;
    using zutest::TestObject;
    // The log is shared by the test objects, and the check at the end compares it whole, so
    // records left by an earlier test would make this one fail.
    TestObject::clearLogs();
    ZuImpPlanarEnt e;
    TestObject spy(9);
    // The link has to exist before the first change, since the spy hears an entity only through
    // it. The entity named other has no link, so its own reverseNormal leaves no record.
    ASSERT_EQ(spy.createLink(e, kLinkPointOnSurface), 1);
    ZuImpPlanarEnt other(ZuPoint3d(1, 2, 3), ZuVector3d(0, 2, 0), ZuVector3d(0, 0, 3), 1);
    other.reverseNormal();

    e.set(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 2));                  // m
    e.set(ZuPoint3d(1, 0, 0), ZuPoint3d(), ZuPoint3d(0, 1, 0), 1);   // m
    e.set(0.0, 1.0, 0.0, -2.0);                                      // m
    e.set(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1); // m
    e.unbound();                                                     // m
    e = other;                                                       // m
    EXPECT_EQ(e.isNormalReversed(), 1); // the flag comes with the code and the geometry
    e.reverseNormal();                  // m
    e.setEnvelope(ZuImpInterval(0.0, 1.0), ZuImpInterval());    // i
    // Even the identity matrix is announced as a transformation: the event follows the call, not a
    // difference in the geometry.
    e.transformBy(ZuMatrix3d::kIdentity);                       // t
    e.translateBy(ZuVector3d(1, 0, 0));                         // t
    e.mirror(ZuImpPlanarEnt(ZuPoint3d(), ZuVector3d(1, 0, 0))); // t

    // A copy and the queries send nothing.
    delete e.copy();
    e.normal();
    e.paramOf(ZuPoint3d(1, 2, 3), kTol);
    ZuImpInterval u, v;
    e.getEnvelope(u, v);
    e.isCoplanarTo(other, kTol);
    ZuPoint3d hit;
    e.intersectWith(ZuImpLinearEnt3d(ZuPoint3d(), ZuVector3d(1, 1, 1), 0, 0), hit, kTol);

    // Seven m, one i and three t, in the order of the calls above. Comparing whole vectors catches
    // a missing, a doubled and a misplaced event alike.
    const std::vector<HeardEvent> want = {{9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0},
                                          {9, 'm', 0}, {9, 'm', 0}, {9, 'm', 0}, {9, 'i', 0},
                                          {9, 't', 0}, {9, 't', 0}, {9, 't', 0}};
    EXPECT_EQ(TestObject::heard(), want);
    // Takes the link away while both the spy and the plane are still alive.
    spy.removeAllLinks();
}

// The flag chooses between the general kind and the exact one. With 0 a plane is just a kPlanarEnt
// and denies being a kPlane; with 1 it answers by its stored code. The kinds further up, such as
// kSurface and kEntity3d, hold with either flag.
TEST(PlanarEntityTest, KindTests) {
    const ZuImpPlanarEnt plane, bounded(1);
    EXPECT_EQ(plane.type(0), Zu::kPlanarEnt);
    EXPECT_EQ(plane.type(1), Zu::kPlane);
    EXPECT_EQ(bounded.type(1), Zu::kBoundedPlane);
    EXPECT_FALSE(plane.isKindOf(Zu::kPlane, 0));
    EXPECT_TRUE(plane.isKindOf(Zu::kPlane, 1));
    EXPECT_FALSE(plane.isKindOf(Zu::kBoundedPlane, 1));
    EXPECT_TRUE(bounded.isKindOf(Zu::kBoundedPlane, 1));
    for (int flag : {0, 1}) {
        EXPECT_TRUE(plane.isKindOf(Zu::kPlanarEnt, flag));
        EXPECT_TRUE(plane.isKindOf(Zu::kSurface, flag));
        EXPECT_TRUE(plane.isKindOf(Zu::kEntity3d, flag));
        EXPECT_TRUE(plane.isKindOf(Zu::kImpObject, flag));
        EXPECT_FALSE(plane.isKindOf(Zu::kCurve3d, flag));
        EXPECT_FALSE(plane.isKindOf(Zu::kEntity2d, flag));
    }
}

// The hooks are set up after p, so the count of live blocks covers the copies alone. A refused
// block must come back as null, with nothing left allocated; the caller owns a copy that succeeds
// and deletes it.
TEST(PlanarEntityTest, CopyIsANewEntityOrNullWhenTheBlockIsRefused) {
    const ZuImpPlanarEnt p(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 1));
    CountingHooks hooks;
    ZuImpObject* c = p.copy();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(static_cast<ZuImpPlanarEnt*>(c)->isEqualTo(p, kTol));
    delete c;
    hooks.failAt(1);
    EXPECT_EQ(p.copy(), nullptr);
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Evaluation and parameters

TEST(PlanarEntityTest, EvaluationAgreesWithTheClosedFormAndFiniteDifferences) {
    // The axes are neither unit nor perpendicular, so an evaluation that assumed an orthonormal
    // frame would fail. O + u U + v V written out by coordinates is 1 + 2u + 0.5v, -2 + 3v and 0.5
    // + u - v.
    const PlaneProbe p(ZuPoint3d(1, -2, 0.5), ZuVector3d(2, 0, 1), ZuVector3d(0.5, 3, -1), 0);
    CountingHooks hooks;
    // The surface is linear in u and v, so central differences have no truncation error, just
    // rounding divided by the step: about 1e-15 / 1e-4 = 1e-11 for values of this size. The bound
    // of 1e-9 below leaves room for that.
    const double h = 1e-4;
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            // The parameters run over [-4.2, 4.2] and [-2.7, 2.7], on both sides of the origin and
            // well past the unit square.
            const double u = 0.7 * i, v = -0.45 * j;
            const ZuPoint3d expect(1 + 2 * u + 0.5 * v, -2 + 3 * v, 0.5 + u - v);
            EXPECT_TRUE(near(p.evalPoint(u, v), expect, 1e-14));
            ZuPointOnSurfaceData data;
            data.parameter = ZuPoint2d(u, v);
            p.evaluate(2, data, 1);
            EXPECT_TRUE(near(data.point(), expect, 1e-14));
            const ZuVector3d du = (p.evalPoint(u + h, v) - p.evalPoint(u - h, v)) / (2 * h);
            const ZuVector3d dv = (p.evalPoint(u, v + h) - p.evalPoint(u, v - h)) / (2 * h);
            EXPECT_TRUE(near(data.uDeriv(1), du, 1e-9));
            EXPECT_TRUE(near(data.vDeriv(1), dv, 1e-9));
            // The second derivatives and the mixed one of a plane vanish exactly, hence the zero
            // tolerance.
            EXPECT_TRUE(near(data.uDeriv(2), ZuVector3d(), 0.0));
            EXPECT_TRUE(near(data.vDeriv(2), ZuVector3d(), 0.0));
            EXPECT_TRUE(near(data.mixedPartial(), ZuVector3d(), 0.0));
            p.evalNormal(data);
            EXPECT_TRUE(near(data.normal(), du.crossProduct(dv).normal(kTol), 1e-9));
            // The parameters of the point come back.
            const ZuPoint2d uv = p.paramOf(expect, kTol);
            EXPECT_NEAR(uv.x, u, 1e-13);
            EXPECT_NEAR(uv.y, v, 1e-13);
            // evaluate attaches this block to the record and the caller has to free it. One missed
            // delete would show in the count of live blocks after the loops.
            delete data.evaluatorData;
        }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(PlanarEntityTest, EvaluationFillsTheOrdersAsked) {
    const PlaneProbe p;
    // Order 1 adds 0x05 to the 0x20 that order 0 gives. Order 2 by itself gives 0x3A, which lacks
    // those 0x05 bits: lower derivatives are filled just when the second number is 1, and then the
    // mask is 0x25 | 0x3A = 0x3F.
    const struct {
        int order, all;
        unsigned mask;
    } cases[] = {{0, 0, 0x20}, {1, 0, 0x25}, {2, 0, 0x3A}, {2, 1, 0x3F}, {0, 1, 0x20}};
    for (const auto& c : cases) {
        ZuPointOnSurfaceData data;
        data.parameter = ZuPoint2d(2, 3);
        p.evaluate(c.order, data, c.all);
        EXPECT_EQ(data.computedMask, c.mask);
        ASSERT_NE(data.evaluatorData, nullptr);
        EXPECT_EQ(data.evaluatorData->flags, c.mask);
        EXPECT_TRUE(near(data.point(), ZuPoint3d(2, 3, 0), 0.0));
        // A point already computed is not computed again.
        data.pointValue = ZuPoint3d(9, 9, 9);
        p.evaluate(c.order, data, c.all);
        EXPECT_TRUE(near(data.point(), ZuPoint3d(9, 9, 9), 0.0));
        delete data.evaluatorData;
    }
}

// The matrix is applied to the results while the plane itself stays as it is. The reflection is
// the telling case: it leaves the axes (1, 0, 0) and (0, 2, 0) unchanged, so their cross product
// still points to +Z, but the reflected normal is (0, 0, -1). The normal cannot be rebuilt from
// the moved axes alone.
TEST(PlanarEntityTest, APendingMatrixMovesPointAxesAndNormal) {
    const PlaneProbe p(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 2, 0), 0);
    const ZuMatrix3d rot = ZuMatrix3d::rotation(0.4, ZuVector3d(1, 1, 0), ZuPoint3d(1, 0, 0));
    ZuMatrix3d mirror;
    mirror(2, 2) = -1.0; // the reflection in z = 0
    for (const ZuMatrix3d& m : {rot, mirror}) {
        ZuPointOnSurfaceData data;
        data.parameter = ZuPoint2d(0.5, -1);
        // The record keeps the address of a matrix that is not const, so the loop's matrix is
        // copied, and the copy has to outlive both evaluate and evalNormal.
        ZuMatrix3d pending = m;
        data.pendingMatrix = &pending;
        p.evaluate(1, data, 0);
        p.evalNormal(data);
        EXPECT_TRUE(near(data.point(), m * p.evalPoint(0.5, -1), 1e-15));
        EXPECT_TRUE(near(data.uDeriv(1), m * ZuVector3d(1, 0, 0), 1e-15));
        EXPECT_TRUE(near(data.vDeriv(1), m * ZuVector3d(0, 2, 0), 1e-15));
        // As the plane transformed by the matrix reports it.
        ZuImpPlanarEnt moved(p);
        moved.transformBy(m);
        EXPECT_TRUE(near(data.normal(), moved.normal(), 1e-15));
        EXPECT_TRUE(near(data.normal(), m * p.normal(), 1e-15));
        delete data.evaluatorData;
    }
}

// The block attached to the record is a cache, not a need: with allocations refused the pointer
// stays null and the values are still right. The point at (2, 3) is (2, 6, 1), and the shift by
// (1, 1, 1) makes it (3, 7, 2); the derivative and the normal are directions, so a translation
// leaves them alone.
TEST(PlanarEntityTest, EvaluationWithoutACacheBlockStillFillsTheRecord) {
    const PlaneProbe p(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 2, 0), 0);
    CountingHooks hooks;
    hooks.failFrom(1);
    ZuMatrix3d pending = ZuMatrix3d::translation(ZuVector3d(1, 1, 1));
    ZuPointOnSurfaceData data;
    data.parameter = ZuPoint2d(2, 3);
    data.pendingMatrix = &pending;
    p.evaluate(2, data, 1);
    p.evalNormal(data);
    EXPECT_EQ(data.evaluatorData, nullptr);
    // 0x3F is the mask of a full evaluation of order 2, and evalNormal adds 0x40 to it.
    EXPECT_EQ(data.computedMask, 0x7F);
    EXPECT_TRUE(near(data.point(), ZuPoint3d(3, 7, 2), 0.0));
    EXPECT_TRUE(near(data.vDeriv(1), ZuVector3d(0, 2, 0), 0.0));
    EXPECT_TRUE(near(data.normal(), ZuVector3d(0, 0, 1), 0.0));
    hooks.failFrom(0);
    EXPECT_EQ(hooks.live(), 0);
}

// With oblique axes the parameters come from solving both equations together, not from projecting
// on each axis. For (3, 1, 5) the system is 2u + v = 3 and v = 1, which gives u = 1 and v = 1; the
// height 5 drops out. Projection on U alone would give 3 / 2.
TEST(PlanarEntityTest, ParametersOfAPointFollowTheObliqueAxes) {
    const ZuImpPlanarEnt skew(ZuPoint3d(), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0), 0);
    const ZuPoint2d uv = skew.paramOf(ZuPoint3d(3, 1, 5), kTol);
    EXPECT_EQ(uv.x, 1.0);
    EXPECT_EQ(uv.y, 1.0);
    // On a tilted frame the point of the parameters is the foot along the normal.
    const ZuImpPlanarEnt tilted(ZuPoint3d(1, 2, 3), ZuVector3d(1, 2, 0.5), ZuVector3d(-1, 0.3, 2),
                                0);
    const ZuVector3d n = tilted.normal();
    const ZuPoint3d pts[] = {{0, 0, 0}, {5, -1, 2}, {1, 2, 3}, {-7, 4, 10}, {1e3, 1e3, -1e3}};
    for (const ZuPoint3d& p : pts) {
        const ZuPoint2d q = tilted.paramOf(p, kTol);
        // The signed height over the plane times the unit normal, taken off the point. The
        // tolerance below grows with the size of the point, to about 1.7e-9 for the last one,
        // because rounding grows with the coordinates.
        const ZuPoint3d foot = p - ((p - tilted.pointOnPlane()).dotProduct(n)) * n;
        EXPECT_TRUE(near(tilted.evalPoint(q.x, q.y), foot, 1e-12 * (1 + p.asVector().length())));
    }
}

// getCoordSystem differs from get: the first axis is U at unit length and the second is the part
// of V perpendicular to it, also at unit length. From U = (2, 0, 0) and V = (1, 1, 0) come (1, 0,
// 0) and (0, 1, 0).
TEST(PlanarEntityTest, TheCoordinateSystemIsUnitAndOnTheSideOfV) {
    const ZuImpPlanarEnt skew(ZuPoint3d(1, 1, 0), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0), 0);
    ZuPoint3d o;
    ZuVector3d a1, a2;
    skew.getCoordSystem(o, a1, a2);
    EXPECT_TRUE(near(o, ZuPoint3d(1, 1, 0), 0.0));
    EXPECT_TRUE(near(a1, ZuVector3d(1, 0, 0), 0.0));
    EXPECT_TRUE(near(a2, ZuVector3d(0, 1, 0), 0.0));
    // The same frame whether or not the normal is reversed.
    ZuImpPlanarEnt rev(skew);
    rev.reverseNormal();
    EXPECT_TRUE(near(rev.normal(), ZuVector3d(0, 0, -1), 0.0));
    rev.getCoordSystem(o, a1, a2);
    EXPECT_TRUE(near(a2, ZuVector3d(0, 1, 0), 0.0));
    const ZuImpPlanarEnt tilted(ZuPoint3d(), ZuVector3d(0, 3, 4), ZuVector3d(1, 1, 1), 0);
    tilted.getCoordSystem(o, a1, a2);
    EXPECT_TRUE(near(a1, ZuVector3d(0, 0.6, 0.8), 1e-16));
    EXPECT_NEAR(a2.length(), 1.0, 1e-15);
    EXPECT_NEAR(a1.dotProduct(a2), 0.0, 1e-15);
    // Two unit vectors in the plane are perpendicular to the first axis; the positive product
    // picks the one on the side of V.
    EXPECT_GT(a2.dotProduct(ZuVector3d(1, 1, 1)), 0.0);
    EXPECT_TRUE(near(a1.crossProduct(a2), tilted.normal(), 1e-15));
}

// The reversed flag outlives the setters, and the forms treat it differently. Those given a
// normal, or coefficients, turn the frame so that the reported normal is the one asked for. The
// form with two axes keeps them as given, so X and Y yield (0, 0, -1).
TEST(PlanarEntityTest, ReversalIsCompensatedByTheNormalSetterOnly) {
    ZuImpPlanarEnt p;
    p.reverseNormal();
    EXPECT_TRUE(near(p.normal(), ZuVector3d(0, 0, -1), 0.0));
    p.set(ZuPoint3d(), ZuVector3d(0, 0, 2));
    EXPECT_TRUE(near(p.normal(), ZuVector3d(0, 0, 1), 0.0));
    p.set(1, 0, 0, 0);
    EXPECT_TRUE(near(p.normal(), ZuVector3d(1, 0, 0), 1e-16));
    p.set(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0);
    EXPECT_TRUE(near(p.normal(), ZuVector3d(0, 0, -1), 0.0));
    // The three-point form turns V round, so the third point is not given back.
    p.set(ZuPoint3d(1, 0, 0), ZuPoint3d(), ZuPoint3d(0, 1, 0), 1);
    EXPECT_TRUE(near(p.normal(), ZuVector3d(0, 0, 1), 0.0));
    ZuPoint3d q1, q2, q3;
    p.get(q1, q2, q3);
    EXPECT_TRUE(near(q3, ZuPoint3d(0, -1, 0), 0.0));
    // The sign follows the reported normal, flag included, and not the bare cross product of the
    // stored axes.
    EXPECT_EQ(p.signedDistanceTo(ZuPoint3d(0, 0, 5)), 5.0);
}

// ---------------------------------------------------------------------------------------------
// Envelope and boundary lines

TEST(PlanarEntityTest, TheEnvelopeKeepsOnlyItsBoundedSides) {
    ZuImpPlanarEnt p;
    // With an integer first the constructor makes a one-sided interval: 1 bounds it from below, 0
    // from above. Two doubles give both ends, so ZuImpInterval(0, 2.0) and ZuImpInterval(0.0, 2.0)
    // are different intervals.
    ZuImpInterval vBelow(1, 0.5), none;
    p.setEnvelope(none, vBelow);
    EXPECT_EQ(stored(p), Zu::kPlane);
    // Filled with other values beforehand, to show what getEnvelope overwrites. An unbounded side
    // reads 0 and 0, and a side bounded just below repeats its bound in the upper value.
    ZuImpInterval u(3.0, 4.0), v(7.0, 9.0);
    p.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    EXPECT_EQ(u.lowerBound(), 0.0);
    EXPECT_EQ(u.upperBound(), 0.0);
    EXPECT_TRUE(v.isBoundedBelow());
    EXPECT_FALSE(v.isBoundedAbove());
    EXPECT_EQ(v.lowerBound(), 0.5);
    EXPECT_EQ(v.upperBound(), 0.5);
    // An upper-only side leaves the record's lower value as it was.
    p.setEnvelope(ZuImpInterval(0, 2.0), ZuImpInterval(-1.0, 1.0));
    // After the call the interval holds a lower value of 5 beside an upper bound of 2. The value
    // of an open end means nothing, so it must not be read without asking isBoundedBelow first.
    u.set(5.0, 6.0);
    p.getEnvelope(u, v);
    EXPECT_TRUE(u.isBoundedAbove());
    EXPECT_FALSE(u.isBoundedBelow());
    EXPECT_EQ(u.upperBound(), 2.0);
    EXPECT_EQ(u.lowerBound(), 5.0);
    EXPECT_EQ(v.lowerBound(), -1.0);
    EXPECT_EQ(v.upperBound(), 1.0);
    // Bounded for every algorithm, whatever the code says.
    EXPECT_EQ(p.isWithinBounds(ZuPoint3d(3, 0, 0), kTol), 0);
    EXPECT_EQ(p.isWithinBounds(ZuPoint3d(-300, 0.5, 0), kTol), 1);
}

// The array is both input and output. An entry that points to a line has that line filled in, a
// null entry for a bounded side receives a new line owned by the caller, and the entries of
// missing sides are set to null. The result is 1 when there is a boundary, 0 when there is none or
// a line could not be allocated.
TEST(PlanarEntityTest, BoundaryLinesRunCounterClockwise) {
    const ZuImpPlanarEnt square(1);
    ZuImpLinearEnt3d lines[4];
    ZuImpCurve3d* curves[4] = {&lines[0], &lines[1], &lines[2], &lines[3]};
    EXPECT_EQ(square.boundary(curves), 1);
    // The first corner is repeated at the end, so that line i runs from corner i to corner i + 1
    // and the fourth closes the loop.
    const ZuPoint3d corners[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(curves[i], &lines[i]);
        ZuPoint3d s, e;
        ZuImpInterval iv;
        lines[i].getInterval(iv, s, e);
        EXPECT_TRUE(iv.isBounded());
        EXPECT_TRUE(near(s, corners[i], 0.0)) << i;
        EXPECT_TRUE(near(e, corners[i + 1], 0.0)) << i;
        EXPECT_EQ(lines[i].type(1), Zu::kLineSeg3d);
    }
    // A half-plane: one unbounded line, the other entries null.
    ZuImpPlanarEnt half;
    // The region is v >= 0 with u free. Its single side is the whole line v = 0, which has no
    // corners to end at and so is a kLine3d and not a segment.
    half.setEnvelope(ZuImpInterval(), ZuImpInterval(1, 0.0));
    ZuImpCurve3d* some[4] = {&lines[0], &lines[1], &lines[2], &lines[3]};
    EXPECT_EQ(half.boundary(some), 1);
    EXPECT_EQ(some[0], &lines[0]);
    EXPECT_EQ(lines[0].type(1), Zu::kLine3d);
    EXPECT_EQ(some[1], nullptr);
    EXPECT_EQ(some[2], nullptr);
    EXPECT_EQ(some[3], nullptr);
    // Null entries of bounded sides get new lines for the caller; an unbounded plane gets none.
    CountingHooks hooks;
    ZuImpCurve3d* fresh[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(square.boundary(fresh), 1);
    for (ZuImpCurve3d* c : fresh) {
        ASSERT_NE(c, nullptr);
        delete c;
    }
    // The entries still hold the addresses of the lines deleted above. The call replaces them with
    // null, which the next loop checks.
    EXPECT_EQ(ZuImpPlanarEnt().boundary(fresh), 0);
    for (ZuImpCurve3d* c : fresh)
        EXPECT_EQ(c, nullptr);
    hooks.failFrom(1);
    // Asking for four new lines while blocks are refused returns 0, and the count of live blocks
    // at the end shows that nothing stays behind.
    EXPECT_EQ(square.boundary(fresh), 0);
    hooks.failFrom(0);
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Transformation and comparison

TEST(PlanarEntityTest, TransformationMovesTheFrameAndAReflectionTurnsTheNormal) {
    const ZuImpPlanarEnt before(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 1), ZuVector3d(0, 2, 0), 1);
    const ZuMatrix3d rot = ZuMatrix3d::rotation(1.1, ZuVector3d(2, -1, 3), ZuPoint3d(0, 1, 0));
    ZuMatrix3d mirror;
    mirror(0, 0) = -1.0; // the reflection in x = 0
    // Of the three matrices just the reflection sets the reversed flag. The rotation and the
    // scaling keep the handedness of the axes, so their cross product still points the right way.
    const struct {
        ZuMatrix3d m;
        int reversed;
    } cases[] = {{rot, 0}, {mirror, 1}, {ZuMatrix3d::scaling(3.0, ZuPoint3d(1, 1, 1)), 0}};
    for (const auto& c : cases) {
        ZuImpPlanarEnt p(before);
        p.transformBy(c.m);
        EXPECT_EQ(p.isNormalReversed(), c.reversed);
        // Scaling by 3 makes the mapped normal three times as long, so it is brought back to unit
        // length before the comparison.
        EXPECT_TRUE(near(p.normal(), (c.m * before.normal()).normal(kTol), 1e-14));
        // A pair of parameters names the same material point before and after the move. The pairs
        // used, (-1, 1), (0.5, -0.5) and (2, -2), lie outside the unit square, so evaluation is
        // seen to ignore the bounds.
        for (double u : {-1.0, 0.5, 2.0})
            EXPECT_TRUE(near(p.evalPoint(u, -u), c.m * before.evalPoint(u, -u), 1e-13));
        // The envelope is a parameter range and stays.
        ZuImpInterval uu, vv;
        p.getEnvelope(uu, vv);
        EXPECT_EQ(uu.upperBound(), 1.0);
    }
    ZuImpPlanarEnt p(before);
    p.translateBy(ZuVector3d(0, 0, -3));
    EXPECT_TRUE(near(p.pointOnPlane(), ZuPoint3d(1, 2, 0), 0.0));
    EXPECT_TRUE(near(frameOf(p).u, ZuVector3d(1, 0, 1), 0.0));
}

// Equality is about the description, not the set of points. An axis twice as long spans the same
// plane but gives its points other parameters, and that is enough to differ. isCoplanarTo answers
// the geometric question.
TEST(PlanarEntityTest, EqualityComparesEnvelopeOriginAndAxesLiterally) {
    const ZuImpPlanarEnt a(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0);
    EXPECT_TRUE(a.isEqualTo(a, kTol));
    EXPECT_TRUE(a.isEqualTo(ZuImpPlanarEnt(), kTol));
    EXPECT_TRUE(a.isEqualTo(
        ZuImpPlanarEnt(ZuPoint3d(0, 0, 5e-11), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0), kTol));
    // The same plane from another origin or with other axes is not equal.
    EXPECT_FALSE(a.isEqualTo(
        ZuImpPlanarEnt(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0), kTol));
    EXPECT_FALSE(a.isEqualTo(
        ZuImpPlanarEnt(ZuPoint3d(), ZuVector3d(2, 0, 0), ZuVector3d(0, 1, 0), 0), kTol));
    EXPECT_FALSE(a.isEqualTo(ZuImpPlanarEnt(1), kTol));
    ZuImpPlanarEnt rev(a);
    rev.reverseNormal();
    EXPECT_FALSE(a.isEqualTo(rev, kTol));
    // A bounded entity with the code of a plane differs by its envelope alone.
    ZuImpPlanarEnt env(a);
    env.setEnvelope(ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0));
    EXPECT_FALSE(a.isEqualTo(env, kTol));
}

// ---------------------------------------------------------------------------------------------
// Point, line and plane queries

TEST(PlanarEntityTest, BoundsAreJudgedSideBySideInSpace) {
    const ZuImpPlanarEnt square(1);
    // A point whose parameters lie inside passes at any height, as (0.5, 0.5, 3) does. Just past a
    // side, the tolerance is measured in space to that side: (1 + 5e-11, 0.5, 0) is 5e-11 away and
    // passes, but the same point raised by 1 is a distance of 1 away and fails.
    const struct {
        ZuPoint3d p;
        int within;
    } cases[] = {
        {{0.5, 0.5, 0}, 1},       {{0.5, 0.5, 3}, 1},       {{2, 0.5, 0}, 0},
        {{1 + 5e-11, 0.5, 0}, 1}, {{1 + 5e-11, 0.5, 1}, 0}, {{-5e-11, -5e-11, 0}, 1},
        {{0.5, -1e-9, 0}, 0},     {{0.5, 1 + 1e-9, 0}, 0},  {{-3, 0.5, -2}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(square.isWithinBounds(c.p, kTol), c.within) << c.p.x << " " << c.p.y;
    EXPECT_EQ(ZuImpPlanarEnt().isWithinBounds(ZuPoint3d(1e9, -1e9, 4), kTol), 1);
}

// The result and the point are separate answers. A crossing past the end of the line or outside
// the bounds gives 0 and still writes the point; a parallel line gives 0 and leaves it alone. In
// the last row the crossing is at parameter 4: (0.5 + 4 * 0.1, 0.5, 4 - 4) = (0.9, 0.5, 0).
TEST(PlanarEntityTest, LinesMeetThePlaneInsideTheirIntervalAndTheBounds) {
    const ZuImpPlanarEnt xy, square(1);
    const ZuImpLinearEnt3d vertical(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 2), 0, 0);
    const ZuImpLinearEnt3d shortSeg(ZuPoint3d(0, 0, 1), ZuPoint3d(0, 0, 3), 1, 1);
    const ZuImpLinearEnt3d outside(ZuPoint3d(2, 0.5, 0), ZuVector3d(0, 0, 1), 0, 0);
    const ZuImpLinearEnt3d parallel(ZuPoint3d(0, 0, 1), ZuVector3d(1, 1, 0), 0, 0);
    const struct {
        const ZuImpPlanarEnt& plane;
        const ZuImpLinearEnt3d& line;
        int result;
        ZuPoint3d p;
    } cases[] = {
        {xy, vertical, 1, {0, 0, 0}},
        {xy, shortSeg, 0, {0, 0, 0}},
        {square, outside, 0, {2, 0.5, 0}},
        {xy, outside, 1, {2, 0.5, 0}},
        {xy, parallel, 0, {7, 7, 7}},
        {square,
         ZuImpLinearEnt3d(ZuPoint3d(0.5, 0.5, 4), ZuVector3d(0.1, 0, -1), 1, 0),
         1,
         {0.9, 0.5, 0}},
    };
    for (const auto& c : cases) {
        ZuPoint3d p(7, 7, 7);
        EXPECT_EQ(c.plane.intersectWith(c.line, p, kTol), c.result);
        EXPECT_TRUE(near(p, c.p, 1e-15));
    }
    // Random lines through a known point of a tilted plane meet it there.
    const ZuImpPlanarEnt tilted(ZuPoint3d(1, 2, 3), ZuVector3d(1, 2, 0.5), ZuVector3d(-1, 0.3, 2),
                                0);
    const ZuPoint3d x = tilted.evalPoint(0.3, -1.7);
    // A small generator with a fixed start, so that each run tests the same lines. The unsigned
    // product wraps by definition, and 16 bits of the state scaled by 32768 give values in [-1,
    // 1).
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 32768.0 - 1.0;
    };
    for (int i = 0; i < 50; ++i) {
        const ZuVector3d d(next(), next(), next());
        // A line along the plane has no single meeting point, so such a direction is skipped.
        if (tilted.isParallelTo(ZuImpLinearEnt3d(x, d, 0, 0), ZuTol()))
            continue;
        // The line starts at x - s d, which puts the known point x at parameter s, somewhere in
        // [-5, 5), and not at its origin.
        const double s = 5 * next();
        const ZuImpLinearEnt3d line(x - s * d, d, 0, 0);
        ZuPoint3d p;
        EXPECT_EQ(tilted.intersectWith(line, p, kTol), 1);
        EXPECT_TRUE(near(p, x, 1e-12));
    }
    // A zero direction is parallel to everything: no point is written.
    ZuPoint3d p(7, 7, 7);
    EXPECT_EQ(xy.intersectWith(ZuImpLinearEnt3d(ZuPoint3d(), ZuVector3d(), 1, 1), p, kTol), 0);
    EXPECT_TRUE(near(p, ZuPoint3d(7, 7, 7), 0.0));
    // Nothing is allocated on the way.
    CountingHooks hooks;
    square.intersectWith(vertical, p, kTol);
    EXPECT_EQ(hooks.allocations(), 0);
}

// NaN makes ordered comparisons false, so a test such as "outside if u > 1" would let it through
// as inside. The intersection must answer 0, while evaluation and parameters pass the NaN on for
// the caller to see.
TEST(PlanarEntityTest, NaNInputGivesNoIntersectionAndNoCrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ZuImpPlanarEnt square(1);
    ZuPoint3d p(7, 7, 7);
    EXPECT_EQ(square.intersectWith(
                  ZuImpLinearEnt3d(ZuPoint3d(nan, 0, 0), ZuVector3d(0, 0, 1), 0, 0), p, kTol),
              0);
    EXPECT_EQ(
        square.intersectWith(ZuImpLinearEnt3d(ZuPoint3d(), ZuVector3d(0, nan, 1), 0, 0), p, kTol),
        0);
    EXPECT_TRUE(std::isnan(square.evalPoint(nan, 0.5).x));
    const ZuPoint2d uv = square.paramOf(ZuPoint3d(0, nan, 0), kTol);
    EXPECT_TRUE(std::isnan(uv.y));
    // A NaN coefficient leads to the degenerate plane with a zero normal, as zero coefficients do,
    // and that plane is coplanar with nothing here, not even the square.
    const ZuImpPlanarEnt bad(nan, 0, 1, 0);
    EXPECT_TRUE(near(bad.normal(), ZuVector3d(), 0.0));
    EXPECT_EQ(bad.isCoplanarTo(square, kTol), 0);
}

TEST(PlanarEntityTest, ParallelAndCoplanarPlanes) {
    const ZuImpPlanarEnt xy;
    ZuImpPlanarEnt rev;
    rev.reverseNormal();
    EXPECT_EQ(xy.isParallelTo(rev, kTol), 1);
    // The tilt of 1e-13 is below the tolerance, and the offset of 7 does not matter for being
    // parallel.
    EXPECT_EQ(xy.isParallelTo(ZuImpPlanarEnt(0, 1e-13, 1, 7), kTol), 1);
    EXPECT_EQ(xy.isParallelTo(ZuImpPlanarEnt(1, 0, 0, 0), kTol), 0);
    EXPECT_EQ(xy.isParallelTo(ZuImpLinearEnt3d(), kTol), 1);
    EXPECT_EQ(xy.isParallelTo(ZuImpLinearEnt3d(ZuPoint3d(), ZuVector3d(1, 0, 1e-3), 0, 0), kTol),
              0);

    // Two descriptions of the XY plane, one with its origin far out: the far origin is moved.
    const ZuImpPlanarEnt far(ZuPoint3d(1e6, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0);
    // Its axes are those of the other plane turned by a quarter, so neither origin nor axes match.
    // The answer must also be the same in both directions.
    const ZuImpPlanarEnt near1(ZuPoint3d(1, 1, 0), ZuVector3d(0, 1, 0), ZuVector3d(-1, 0, 0), 0);
    EXPECT_EQ(far.isCoplanarTo(near1, kTol), 1);
    EXPECT_EQ(near1.isCoplanarTo(far, kTol), 1);
    // A lift of 1e-3 has to be noticed even though the two origins are a million apart.
    const ZuImpPlanarEnt lifted(ZuPoint3d(1, 1, 1e-3), ZuVector3d(0, 1, 0), ZuVector3d(-1, 0, 0),
                                0);
    EXPECT_EQ(far.isCoplanarTo(lifted, kTol), 0);
    // Envelopes do not count; reversed normals do not either.
    EXPECT_EQ(ZuImpPlanarEnt(1).isCoplanarTo(far, kTol), 1);
    EXPECT_EQ(rev.isCoplanarTo(xy, kTol), 1);
    EXPECT_EQ(xy.isCoplanarTo(ZuImpPlanarEnt(1, 0, 0, 0), kTol), 0);
    // The arguments are not changed.
    EXPECT_TRUE(near(far.pointOnPlane(), ZuPoint3d(1e6, 0, 0), 0.0));
}

// ---------------------------------------------------------------------------------------------
// The public classes

TEST(PlanarEntityTest, PublicPlanesForward) {
    // The hooks come first and the planes live in inner blocks, so the planes are gone before the
    // live blocks are counted.
    CountingHooks hooks;
    {
        const ZuPlane a(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, -4));
        EXPECT_EQ(a.type(), Zu::kPlane);
        EXPECT_TRUE(a.isKindOf(Zu::kPlanarEnt));
        EXPECT_TRUE(near(a.pointOnPlane(), ZuPoint3d(1, 2, 3), 0.0));
        EXPECT_TRUE(near(a.normal(), ZuVector3d(0, 0, -1), 0.0));
        ZuPoint3d o;
        ZuVector3d u, v;
        a.get(o, u, v);
        EXPECT_TRUE(near(u.crossProduct(v), ZuVector3d(0, 0, -1), 1e-15));
        const ZuPlane b(ZuPoint3d(1, 1, 0), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0));
        b.get(o, u, v);
        EXPECT_TRUE(near(u, ZuVector3d(2, 0, 0), 0.0));
        EXPECT_TRUE(near(v, ZuVector3d(1, 1, 0), 0.0));
        b.getCoordSystem(o, u, v);
        EXPECT_TRUE(near(u, ZuVector3d(1, 0, 0), 0.0));
        EXPECT_TRUE(near(v, ZuVector3d(0, 1, 0), 0.0));
        EXPECT_EQ(stored(*impOf(&b)), Zu::kPlane);
        const ZuPlane copy(b);
        EXPECT_TRUE(copy.isEqualTo(b, kTol));
        EXPECT_EQ(copy.type(), Zu::kPlane);
    }
    hooks.failAt(1);
    {
        // When the block is refused the public object still exists, with a null implementation,
        // and its destructor must cope with that at the end of this block.
        const ZuPlane none(ZuPoint3d(), ZuVector3d(0, 0, 1));
        EXPECT_EQ(impOf(&none), nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Closest points

namespace {

// Stricter than the test used in the loop over the NaN cases, where one coordinate that is not
// finite is enough.
bool allNaN(const ZuPoint3d& p) {
    return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z);
}

} // namespace

// The plane's own closest point: the foot along the normal while it lies within the bounds,
// else the nearest point of the boundary lines. Each answer is checked against the foot of
// the closed form and, for a bounded plane, against a dense search of the parallelogram.
TEST(PlanarEntityTest, ClosestPointsAreTheFootOrTheNearestBoundaryPoint) {
    const ZuImpPlanarEnt plane(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 2));
    EXPECT_TRUE(near(plane.closestPointTo(ZuPoint3d(5, 6, 9), kTol), ZuPoint3d(5, 6, 3)));
    EXPECT_NEAR(plane.distanceTo(ZuPoint3d(5, 6, 9), kTol), 6.0, 1e-12);
    EXPECT_NEAR(plane.distanceTo(ZuPoint3d(-5, 6, -1), kTol), 4.0, 1e-12);

    // The parallelogram O + u U + v V, (u, v) in [0, 1]^2, with oblique axes.
    const ZuPoint3d o(1, -1, 2);
    const ZuVector3d u(3, 0, 1), v(1, 2, 0);
    const ZuImpPlanarEnt patch(o, u, v, 1);
    // The foot of the first point falls inside, at parameters of about (0.44, 0.54). The last one
    // misses the patch narrowly, with v about 1.002, so the answer switches from the foot to the
    // side v = 1; the other four feet lie well outside.
    const ZuPoint3d queries[] = {ZuPoint3d(2, 0.5, 5), ZuPoint3d(9, 9, 9),  ZuPoint3d(-4, 1, 0),
                                 ZuPoint3d(3, -5, 1),  ZuPoint3d(0, 4, -2), ZuPoint3d(4.5, 1, 2.8)};
    for (const ZuPoint3d& p : queries) {
        double best = 1e300;
        const int n = 400;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                best = std::fmin(best, p.distanceTo(o + u * (double(i) / n) + v * (double(j) / n)));
        const ZuPoint3d q = patch.closestPointTo(p, kTol);
        // Each grid point belongs to the patch, so the true minimum cannot exceed the best of
        // them. It can be a little smaller: the steps are about 0.008 and 0.006 long, so a grid
        // point lies within 0.007 of any point of the patch, and 0.02 is a loose lower limit.
        EXPECT_LE(p.distanceTo(q), best + 1e-12) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(p.distanceTo(q), best - 0.02) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(patch.distanceTo(p, kTol), p.distanceTo(q), 1e-15);
        // The point on the surface is bound to the patch at the parameters of that point.
        ZuImpPointOnSurface onPatch;
        patch.getClosestPointTo(p, onPatch, kTol);
        EXPECT_EQ(onPatch.surface(), &patch);
        EXPECT_TRUE(near(onPatch.point(), q));
        const ZuPoint2d uv = onPatch.parameter();
        EXPECT_TRUE(near(patch.evalPoint(uv.x, uv.y), q, 1e-12));
        const ZuPoint2d at = patch.paramOf(p, kTol);
        // Clamping to [0, 1] must change nothing beyond rounding, which is to say that the
        // parameter lies within the bounds.
        EXPECT_NEAR(uv.x, std::fmin(1.0, std::fmax(0.0, uv.x)), 1e-12);
        EXPECT_NEAR(uv.y, std::fmin(1.0, std::fmax(0.0, uv.y)), 1e-12);
        // When the foot is inside, its own parameters have to come back; an answer taken from a
        // side would fail here.
        if (at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1) {
            EXPECT_NEAR(uv.x, at.x, 1e-12);
            EXPECT_NEAR(uv.y, at.y, 1e-12);
        }
    }
}

// A plane or a query point that is not a number: no finite point comes back, and the distance
// is not a number. The generic surface once answered the origin and a finite distance.
TEST(PlanarEntityTest, NaNInputGivesNoFiniteClosestPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ZuImpPlanarEnt nanOrigin(ZuPoint3d(nan, 0, 0), ZuVector3d(0, 0, 1));
    const ZuImpPlanarEnt nanNormal(ZuPoint3d(0, 0, 0), ZuVector3d(0, nan, 1));
    const ZuImpPlanarEnt nanBounded(ZuPoint3d(0, nan, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                    1);
    const ZuImpPlanarEnt good(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
    const struct {
        const char* name;
        const ZuImpPlanarEnt* plane;
        ZuPoint3d p;
    } cases[] = {
        {"NaN origin", &nanOrigin, ZuPoint3d(1, 1, 1)},
        {"NaN normal", &nanNormal, ZuPoint3d(1, 1, 1)},
        {"NaN corner of a bounded plane", &nanBounded, ZuPoint3d(0.5, 0.5, 1)},
        {"NaN query", &nanOrigin, ZuPoint3d(1, nan, 1)},
        {"NaN query, bounded plane", &good, ZuPoint3d(0.5, 0.5, nan)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZuPoint3d q = c.plane->closestPointTo(c.p, kTol);
        EXPECT_FALSE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_TRUE(std::isnan(c.plane->distanceTo(c.p, kTol)));
    }
    // One NaN coordinate in the origin spoils the whole answer: the height is a dot product, where
    // even NaN times 0 is NaN, and it then multiplies each component of the normal.
    EXPECT_TRUE(allNaN(nanOrigin.closestPointTo(ZuPoint3d(1, 1, 1), kTol)));
    // The public plane answers the same.
    const ZuPlane publicPlane(ZuPoint3d(nan, 0, 0), ZuVector3d(0, 0, 1));
    EXPECT_TRUE(std::isnan(publicPlane.distanceTo(ZuPoint3d(1, 1, 1), kTol)));
}

// A point so far away that every squared distance overflows still finds the nearest side of a
// bounded plane, and the foot of an unbounded one.
TEST(PlanarEntityTest, FarPointsFindTheNearestSide) {
    const ZuImpPlanarEnt square(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
    // The square of 1e200 is 1e400, beyond the largest double of about 1.8e308. Squared distances
    // to all four sides would then be infinite and equal, with nothing to choose the nearest by.
    const struct {
        ZuPoint3d p, nearest;
    } cases[] = {
        {ZuPoint3d(1e200, 0.5, 0), ZuPoint3d(1, 0.5, 0)},
        {ZuPoint3d(-1e200, 0.25, 3), ZuPoint3d(0, 0.25, 0)},
        {ZuPoint3d(0.75, 1e170, -1), ZuPoint3d(0.75, 1, 0)},
        {ZuPoint3d(0.5, -1e300, 0), ZuPoint3d(0.5, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(near(square.closestPointTo(c.p, kTol), c.nearest, 1e-12))
            << c.p.x << ", " << c.p.y;
    const ZuImpPlanarEnt plane(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1));
    // Taking the height off the point would give z = 0 here, since 1e200 - 1 rounds to 1e200. The
    // expected z = 1 has to come from the plane's own origin.
    EXPECT_TRUE(near(plane.closestPointTo(ZuPoint3d(2, 3, 1e200), kTol), ZuPoint3d(2, 3, 1)));
}
