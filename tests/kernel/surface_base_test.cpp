// The generic bodies of the abstract surface and the public surface class, driven by the test
// surface kind; and the orthogonal projection of curves onto planes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuInterval.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnSurface.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

using zutest::TestSurface;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectNear(const ZuVector3d& a, const ZuVector3d& b, double eps = 1e-14) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TestSurface unitSquare() {
    return TestSurface(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(0.0, 1.0), ZuImpInterval(0.0, 1.0));
}

// A surface level that keeps a bit of its own in the flag word.
class FlaggedSurface : public TestSurface {
public:
    explicit FlaggedSurface(int reversed)
        : TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval(), reversed) {}
    void setOwnBit() { mSurfaceFlags |= 0x8; }
    int flags() const { return mSurfaceFlags; }
    void assignBase(const ZuImpSurface& src) { ZuImpSurface::operator=(src); }
};

} // namespace

TEST(SurfaceBase, KindCodeAndNormalFlag) {
    FlaggedSurface s(1);
    EXPECT_EQ(s.entityType(), Zu::kSurface);
    EXPECT_EQ(s.isNormalReversed(), 1);
    struct Case {
        Zu::EntityId id;
        int flag, expected;
    } cases[] = {{Zu::kSurface, 0, 1},  {Zu::kSurface, 1, 1},   {Zu::kEntity3d, 0, 1},
                 {Zu::kEntity3d, 1, 1}, {Zu::kImpObject, 1, 1}, {Zu::kEntity2d, 1, 0},
                 {Zu::kCurve3d, 0, 0},  {Zu::kPlanarEnt, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(s.isKindOf(k.id, k.flag) != 0, k.expected != 0) << k.id;

    // Copies and assignment carry the normal flag only; a derived level's bits stay its own.
    s.setOwnBit();
    FlaggedSurface copy(s);
    EXPECT_EQ(copy.flags(), 1);
    FlaggedSurface plain(0);
    plain.setOwnBit();
    plain.assignBase(s);
    EXPECT_EQ(plain.flags(), 0x9);
    FlaggedSurface back(0);
    s.assignBase(back);
    EXPECT_EQ(s.flags(), 0x8);
}

TEST(SurfaceBase, ReverseNormalTogglesAndNotifiesEachTime) {
    TestSurface s = unitSquare();
    zutest::TestObject watcher(1);
    ASSERT_TRUE(watcher.createLink(s, kLinkPointOnSurface));
    zutest::TestObject::clearLogs();
    s.reverseNormal();
    EXPECT_EQ(s.isNormalReversed(), 1);
    s.reverseNormal();
    EXPECT_EQ(s.isNormalReversed(), 0);
    ASSERT_EQ(zutest::TestObject::heard().size(), 2u);
    EXPECT_EQ(zutest::TestObject::heard()[0].event, 'm');
    EXPECT_EQ(zutest::TestObject::heard()[1].event, 'm');
    watcher.removeAllLinks();
}

TEST(SurfaceBase, OrientationReversingTransformationsTurnTheNormal) {
    struct Case {
        ZuMatrix3d m;
        int reversed;
    } cases[] = {
        {ZuMatrix3d::rotation(1.0, ZuVector3d(1, 2, 3), ZuPoint3d(4, 5, 6)), 0},
        {ZuMatrix3d::translation(ZuVector3d(1, 1, 1)), 0},
        {ZuMatrix3d::scaling(-1.0, ZuPoint3d()), 1}, // a point reflection in 3D reverses
        {ZuMatrix3d::scaling(2.0, ZuPoint3d(1, 0, 0)), 0},
    };
    for (const Case& k : cases) {
        TestSurface s = unitSquare();
        s.transformBy(k.m);
        EXPECT_EQ(s.isNormalReversed(), k.reversed);
    }
    // A mirror (one axis negated) reverses; a second one restores.
    ZuMatrix3d mirror;
    mirror(2, 2) = -1.0;
    TestSurface s = unitSquare();
    s.transformBy(mirror);
    EXPECT_EQ(s.isNormalReversed(), 1);
    s.transformBy(mirror);
    EXPECT_EQ(s.isNormalReversed(), 0);
    // A NaN matrix has no orientation to reverse.
    ZuMatrix3d bad;
    bad(0, 0) = kNaN;
    s.transformBy(bad);
    EXPECT_EQ(s.isNormalReversed(), 0);
}

TEST(SurfaceBase, EqualityComparesKindFlagAndEnvelopes) {
    const ZuTol tol;
    TestSurface a = unitSquare();
    TestSurface b = unitSquare();
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(a, tol), 1);
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(b, tol), 1);
    b.reverseNormal();
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(b, tol), 0);
    b.reverseNormal();
    b.setEnvelope(ZuImpInterval(0.0, 1.0), ZuImpInterval(1, 0.0));
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(b, tol), 0);
    TestSurface c = unitSquare();
    c.setEnvelope(ZuImpInterval(0.0, 1.0 + 1e-13), ZuImpInterval(0.0, 1.0));
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(c, tol), 1); // within the intervals' tolerance
    zutest::TestCurve curve(zutest::makeCircle(), ZuImpInterval());
    EXPECT_EQ(a.ZuImpSurface::isEqualTo(curve, tol), 0);
}

TEST(SurfaceBase, ClosednessNeedsABoundedDirectionAndMatchingEdges) {
    const ZuTol tol;
    const double twoPi = 2 * kPi;
    struct Case {
        ZuImpInterval u, v;
        int inU, inV;
        bool evaluatesInU;
    } cases[] = {
        {ZuImpInterval(0.0, twoPi), ZuImpInterval(0.0, 1.0), 1, 0, true},
        {ZuImpInterval(0.0, twoPi), ZuImpInterval(1, 2.0), 1, 0, true},
        {ZuImpInterval(0.0, twoPi), ZuImpInterval(0, -3.0), 1, 0, true},
        {ZuImpInterval(0.0, twoPi), ZuImpInterval(), 1, 0, true},
        {ZuImpInterval(0.0, kPi), ZuImpInterval(0.0, 1.0), 0, 0, true},
        {ZuImpInterval(1, 0.0), ZuImpInterval(0.0, 1.0), 0, 0, false}, // bounded below only
        {ZuImpInterval(0, twoPi), ZuImpInterval(0.0, 1.0), 0, 0, false},
        {ZuImpInterval(), ZuImpInterval(0.0, 0.0), 0, 1, false}, // a zero-length v interval
        {ZuImpInterval(kNaN, twoPi), ZuImpInterval(0.0, 1.0), 0, 0, true},
    };
    for (const Case& k : cases) {
        TestSurface cylinder(zutest::makeCylinderSurface(2.0), k.u, k.v);
        EXPECT_EQ(cylinder.isClosedInU(tol), k.inU);
        EXPECT_EQ(cylinder.evalPointCalls() > 0, k.evaluatesInU);
        EXPECT_EQ(cylinder.isClosedInV(tol), k.inV);
    }
    // The second pair is compared only when the first one matches: a seam that closes at one
    // sample only is not closed. The surface (u, v) -> (cos u, sin u, v) with the u range
    // [0, 2 pi] bent at v = vA: the samples for [0, 1] are vA = 0.6252 and vB = 0.3748.
    zutest::TestSurfaceShape bent = zutest::makeCylinderSurface(1.0);
    bent.point = [](const ZuPoint2d& uv) {
        const double lift = uv.y < 0.5 ? uv.x : 0.0;
        return ZuPoint3d(std::cos(uv.x), std::sin(uv.x), uv.y + lift);
    };
    TestSurface half(bent, ZuImpInterval(0.0, twoPi), ZuImpInterval(0.0, 1.0));
    EXPECT_EQ(half.isClosedInU(tol), 0);
    EXPECT_EQ(half.evalPointCalls(), 4);
}

TEST(SurfaceBase, EnvelopeTestClampsAndComparesPoints) {
    const ZuTol tol;
    TestSurface cylinder(zutest::makeCylinderSurface(1.0), ZuImpInterval(0.0, 2 * kPi),
                         ZuImpInterval(0.0, 1.0));
    struct Case {
        double u, v;
        int within;
        bool evaluates;
    } cases[] = {
        {1.0, 0.5, 1, false},     {0.0, 1.0, 1, false},
        {4 * kPi, 0.5, 1, true}, // outside, but the clamped twin (2 pi) is the same point
        {-2 * kPi, 0.5, 1, true}, {7.0, 0.5, 0, true},
        {1.0, 1.5, 0, true},      {1.0, -1e-3, 0, true},
        {kNaN, 0.5, 1, false}, // NaN never compares outside
    };
    for (const Case& k : cases) {
        cylinder.resetCounts();
        EXPECT_EQ(cylinder.withinEnvelope(k.u, k.v, tol), k.within) << k.u << " " << k.v;
        EXPECT_EQ(cylinder.evalPointCalls() > 0, k.evaluates) << k.u << " " << k.v;
    }
}

TEST(SurfaceBase, PointQueriesGoThroughTheKindsClosestPoint) {
    const ZuTol tol;
    TestSurface square = unitSquare();
    square.closestParam = [](const ZuPoint3d& p) { return ZuPoint2d(p.x, p.y); };
    struct Case {
        ZuPoint3d p;
        int on;
    } cases[] = {{ZuPoint3d(0.25, 0.5, 0), 1},
                 {ZuPoint3d(0.25, 0.5, 1e-11), 1},
                 {ZuPoint3d(0.25, 0.5, 1), 0},
                 {ZuPoint3d(2.0, 0.5, 0), 0}, // on the carrier, outside the envelope
                 {ZuPoint3d(1.0, 1.0, 0), 1}};
    for (const Case& k : cases) {
        ZuPoint2d uv(9, 9);
        EXPECT_EQ(square.isOn(k.p, uv, tol), k.on);
        EXPECT_EQ(uv, ZuPoint2d(k.p.x, k.p.y));
        EXPECT_EQ(square.ZuImpSurface::isOn(k.p, tol), k.on);
        EXPECT_EQ(square.paramOf(k.p, tol), ZuPoint2d(k.p.x, k.p.y));
        const ZuPoint3d foot(k.p.x, k.p.y, 0);
        EXPECT_EQ(square.closestPointTo(k.p, tol), foot);
        EXPECT_DOUBLE_EQ(square.distanceTo(k.p, tol), std::fabs(k.p.z));
    }
    // The kind gave its point with the parameters: nothing is evaluated for the closest point.
    square.resetCounts();
    square.closestPointTo(ZuPoint3d(0.5, 0.5, 3), tol);
    EXPECT_EQ(square.evaluateCalls(), 0);

    // A kind that places nothing: the scratch stays at (0, 0) and the origin.
    square.closestParam = nullptr;
    EXPECT_EQ(square.paramOf(ZuPoint3d(0.5, 0.5, 3), tol), ZuPoint2d(0, 0));
    EXPECT_EQ(square.closestPointTo(ZuPoint3d(0.5, 0.5, 3), tol), ZuPoint3d());
    EXPECT_EQ(square.isOn(ZuPoint3d(), tol), 1);
}

TEST(SurfaceBase, ClosestPointsToCurvesAndSurfaces) {
    const ZuTol tol;
    TestSurface square = unitSquare();
    zutest::TestCurve line(zutest::makeLine(ZuPoint3d(0, 0.5, 2), ZuVector3d(1, 0, 0)),
                           ZuImpInterval());
    square.closestToCurve = [](const ZuImpCurve3d&, double& t, ZuPoint2d& uv) {
        t = 0.75;
        uv = ZuPoint2d(0.75, 0.5);
    };
    ZuPoint3d onCurve;
    EXPECT_EQ(square.closestPointTo(line, onCurve, tol), ZuPoint3d(0.75, 0.5, 0));
    EXPECT_EQ(onCurve, ZuPoint3d(0.75, 0.5, 2));
    EXPECT_DOUBLE_EQ(square.distanceTo(line, tol), 2.0);
    // The curve is asked back through the surface.
    EXPECT_DOUBLE_EQ(line.distanceTo(square, tol), 2.0);

    // The generic surface has no closest pair with another surface: both points stay at the
    // origin.
    TestSurface other = unitSquare();
    ZuPoint3d onOther(1, 1, 1);
    EXPECT_EQ(square.closestPointTo(other, onOther, tol), ZuPoint3d());
    EXPECT_EQ(onOther, ZuPoint3d());
    EXPECT_EQ(square.distanceTo(other, tol), 0.0);
    EXPECT_EQ(TestSurface::live(), 2);
}

TEST(SurfaceBase, GenericQueriesHandTheKindDefaultPoints) {
    // A kind that records what its closest-point operations are given, then places the point
    // on the surface it was given (the constant XY plane), as a plane kind places its own.
    class Recording : public TestSurface {
    public:
        Recording() : TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval()) {}
        void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pnt,
                               const ZuTol&) const override {
            record(pnt);
            if (pnt.surface())
                pnt.setSurface(*pnt.surface());
            pnt.setParameter(ZuPoint2d(p.x, p.y));
            linkedConstant = ZuImpPlanarEnt::kXYPlane.firstLink() != nullptr;
        }
        void getClosestPointTo(const ZuImpCurve3d&, ZuImpPointOnCurve3d& onCurve,
                               ZuImpPointOnSurface& onSurface, const ZuTol&) const override {
            record(onSurface);
            curves.push_back(onCurve.curve());
            curveParams.push_back(onCurve.parameter());
            if (onCurve.curve())
                onCurve.setCurve(*onCurve.curve());
            linkedConstant = ZuImpLinearEnt3d::kXAxis.firstLink() != nullptr;
        }
        void getClosestPointTo(const ZuImpSurface&, ZuImpPointOnSurface& onThis,
                               ZuImpPointOnSurface& onOther, const ZuTol&) const override {
            record(onThis);
            record(onOther);
        }
        void record(const ZuImpPointOnSurface& pnt) const {
            surfaces.push_back(pnt.surface());
            params.push_back(pnt.parameter());
        }
        mutable std::vector<const ZuImpSurface*> surfaces;
        mutable std::vector<ZuPoint2d> params;
        mutable std::vector<const ZuImpCurve3d*> curves;
        mutable std::vector<double> curveParams;
        mutable bool linkedConstant = false;
    };
    const ZuTol tol;
    Recording s;
    EXPECT_EQ(s.paramOf(ZuPoint3d(2, 3, 9), tol), ZuPoint2d(2, 3));
    EXPECT_FALSE(s.linkedConstant);
    // Placed on the XY plane, the point is evaluated there.
    EXPECT_EQ(s.closestPointTo(ZuPoint3d(4, 5, 9), tol), ZuPoint3d(4, 5, 0));
    EXPECT_FALSE(s.linkedConstant);
    EXPECT_DOUBLE_EQ(s.distanceTo(ZuPoint3d(4, 5, 9), tol), 9.0);
    zutest::TestCurve curve(zutest::makeCircle(), ZuImpInterval());
    ZuPoint3d onCurve(7, 7, 7);
    EXPECT_EQ(s.closestPointTo(curve, onCurve, tol), ZuPoint3d());
    EXPECT_EQ(onCurve, ZuPoint3d()); // the x axis at 0
    EXPECT_FALSE(s.linkedConstant);
    TestSurface other = unitSquare();
    ZuPoint3d onOther;
    s.closestPointTo(other, onOther, tol);
    ASSERT_EQ(s.surfaces.size(), 6u);
    for (size_t i = 0; i < s.surfaces.size(); ++i) {
        EXPECT_EQ(s.surfaces[i], &ZuImpPlanarEnt::kXYPlane) << i;
        EXPECT_EQ(s.params[i], ZuPoint2d(0, 0)) << i;
    }
    ASSERT_EQ(s.curves.size(), 1u);
    EXPECT_EQ(s.curves[0], &ZuImpLinearEnt3d::kXAxis);
    EXPECT_EQ(s.curveParams[0], 0.0);
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.firstLink(), nullptr);
}

TEST(SurfaceBase, ClosestPointToBoundaryIsTheNearestOfTheSidesGiven) {
    const ZuTol tol;
    // A half cylinder of radius 1 about z, u in [0, pi], v in [0, 1]: sides 0 and 2 are the half
    // circles at z = 0 and z = 1, sides 1 and 3 the straight edges at x = -1 and x = 1.
    const auto halfCylinder = [] {
        return TestSurface(zutest::makeCylinderSurface(1.0), ZuImpInterval(0.0, kPi),
                           ZuImpInterval(0.0, 1.0));
    };
    struct Case {
        const char* name;
        TestSurface surface;
        ZuPoint3d p, expected;
    } cases[] = {
        {"every side", halfCylinder(), ZuPoint3d(0, 2, -0.5), ZuPoint3d(0, 1, 0)},
        // Without the nearest side (the first one), the nearest of the other three: the top
        // half circle at its interior foot, not the origin.
        {"first side missing", halfCylinder().skipBoundarySide(0), ZuPoint3d(0, 2, -0.5),
         ZuPoint3d(0, 1, 1)},
        {"straight edge", halfCylinder().skipBoundarySide(0), ZuPoint3d(1.5, -1, 0.25),
         ZuPoint3d(1, 0, 0.25)},
        // The unit square without its v = 0 side, below it: the corners (1, 0) on side 1 and
        // (0, 0) on side 3 are equally near; the earlier side keeps its point.
        {"tie", unitSquare().skipBoundarySide(0), ZuPoint3d(0.5, -2, 0), ZuPoint3d(1, 0, 0)},
        {"no side",
         unitSquare().skipBoundarySide(0).skipBoundarySide(1).skipBoundarySide(2).skipBoundarySide(
             3),
         ZuPoint3d(5, 5, 5), ZuPoint3d()},
        {"unbounded", TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval()),
         ZuPoint3d(5, 5, 5), ZuPoint3d()},
    };
    for (Case& k : cases) {
        const ZuPoint3d q = k.surface.closestPointToBoundary(k.p, tol);
        EXPECT_LT(q.distanceTo(k.expected), 1e-9) << k.name;
        // The boundary curves made for the query are gone with it.
        EXPECT_EQ(zutest::TestCurve::live(), 0) << k.name;
    }

    // A refused block leaves a side out, or the whole search to the origin, but loses nothing.
    TestSurface s = halfCylinder().skipBoundarySide(0);
    const long refused = zutest::forEachAllocationFailure([&] {
        const ZuPoint3d q = s.closestPointToBoundary(ZuPoint3d(0, 2, -0.5), tol);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_EQ(zutest::TestCurve::live(), 0);
    });
    EXPECT_GT(refused, 0);
}

TEST(SurfaceBase, BoundarySearchOverGivenCurvesSkipsNullEntriesAndKeepsTheCurves) {
    const ZuTol tol;
    TestSurface s = unitSquare();
    ZuImpLinearEnt3d near(ZuPoint3d(0, 0, 1), ZuPoint3d(2, 0, 1), 1, 1);
    ZuImpLinearEnt3d nearToo(ZuPoint3d(2, 0, -1), ZuPoint3d(0, 0, -1), 1, 1);
    ZuImpLinearEnt3d far(ZuPoint3d(0, 5, 0), ZuVector3d(1, 0, 0), 0, 0);
    struct Case {
        const char* name;
        ZuImpCurve3d* curves[4];
        ZuPoint3d expected;
    } cases[] = {
        {"nearest wins", {&far, nullptr, &near, nullptr}, ZuPoint3d(1, 0, 1)},
        {"first of equals", {nullptr, &nearToo, &near, &far}, ZuPoint3d(1, 0, -1)},
        {"first of equals reversed", {&near, &nearToo, nullptr, nullptr}, ZuPoint3d(1, 0, 1)},
        {"an unbounded line", {nullptr, nullptr, nullptr, &far}, ZuPoint3d(1, 5, 0)},
        {"none", {nullptr, nullptr, nullptr, nullptr}, ZuPoint3d()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(s.nearestOfCurves(ZuPoint3d(1, 0, 0), k.curves, tol), k.expected) << k.name;
    // The caller's curves are neither deleted nor changed.
    EXPECT_EQ(near.startPoint(), ZuPoint3d(0, 0, 1));
    EXPECT_EQ(far.pointOnLine(), ZuPoint3d(0, 5, 0));
}

TEST(SurfaceBase, ClosestPointToBoundaryOfPlanesRunsOnTheirBoundaryLines) {
    const ZuTol tol;
    // The unit square of the XY plane; a parallelogram at z = 1 with corners (1, 1), (3, 1),
    // (4, 2), (2, 2); the half-plane v >= 0 of the XY plane; the whole XY plane.
    const ZuImpPlanarEnt square(1);
    const ZuImpPlanarEnt slanted(ZuPoint3d(1, 1, 1), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0), 1);
    ZuImpPlanarEnt half;
    half.setEnvelope(ZuImpInterval(), ZuImpInterval(1, 0.0));
    const ZuImpPlanarEnt whole;
    struct Case {
        const char* name;
        const ZuImpPlanarEnt& plane;
        ZuPoint3d p, expected;
    } cases[] = {
        {"beside the square", square, ZuPoint3d(2, 0.5, 1), ZuPoint3d(1, 0.5, 0)},
        // Over the inside the boundary is still what is measured: the nearest edge.
        {"over the square", square, ZuPoint3d(0.5, 0.75, 3), ZuPoint3d(0.5, 1, 0)},
        {"beyond a corner", square, ZuPoint3d(-1, -2, 0), ZuPoint3d(0, 0, 0)},
        {"below the parallelogram", slanted, ZuPoint3d(2.5, 0, 4), ZuPoint3d(2.5, 1, 1)},
        {"beside a slanted edge", slanted, ZuPoint3d(4, 1, 1), ZuPoint3d(3.5, 1.5, 1)},
        {"half-plane", half, ZuPoint3d(3, -2, 5), ZuPoint3d(3, 0, 0)},
        {"unbounded", whole, ZuPoint3d(3, -2, 5), ZuPoint3d()},
    };
    for (const Case& k : cases) {
        const ZuPoint3d q = k.plane.ZuImpSurface::closestPointToBoundary(k.p, tol);
        EXPECT_LT(q.distanceTo(k.expected), 1e-14) << k.name;
    }
    // Lines that cannot be allocated leave their sides out; nothing leaks.
    const long refused = zutest::forEachAllocationFailure(
        [&] { square.ZuImpSurface::closestPointToBoundary(ZuPoint3d(2, 0.5, 1), tol); });
    EXPECT_EQ(refused, 4);
}

TEST(SurfaceBase, SetPointBindsAndStoresAKnownPoint) {
    TestSurface square = unitSquare();
    square.closestParam = [](const ZuPoint3d& p) { return ZuPoint2d(p.x, p.y); };
    ZuPointOnSurface pnt;
    TestSurface* surfaceImp = new TestSurface(unitSquare());
    zutest::TestSurfaceWrapper wrapper(surfaceImp);
    surfaceImp->closestParam = square.closestParam;
    wrapper.getClosestPointTo(ZuPoint3d(0.5, 0.25, 4), pnt, ZuTol());
    EXPECT_EQ(pnt.parameter(), ZuPoint2d(0.5, 0.25));
    surfaceImp->resetCounts();
    EXPECT_EQ(pnt.point(), ZuPoint3d(0.5, 0.25, 0));
    EXPECT_EQ(surfaceImp->evaluateCalls(), 0);
    EXPECT_EQ(pnt.surface(), &wrapper);
    EXPECT_EQ(surfaceImp->numOwners(kLinkPointOnSurface), 1);
}

TEST(SurfacePublic, EvalPointGivesTheVectorsInOrderAndTheNormal) {
    TestSurface* imp =
        new TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    zutest::TestSurfaceWrapper saddle(imp);
    const ZuPoint2d uv(0.5, -0.25);
    const ZuVector3d su(1, 0, 2 * 0.5 - 0.25), sv(0, 1, 0.5 + 0.5), suu(0, 0, 2), svv(0, 0, -2),
        suv(0, 0, 1);
    const ZuVector3d n = su.crossProduct(sv).normal(ZuTol());
    struct Case {
        int numDeriv;
        std::vector<ZuVector3d> expected;
    } cases[] = {
        {0, {}},
        {1, {su, sv}},
        {2, {su, suu, sv, svv, suv}},
        {3, {su, suu, sv, svv, suv}}, // the surfaces evaluate up to order 2
        {-1, {}},
    };
    for (const Case& k : cases) {
        WyArray<ZuVector3d> d;
        d.append(ZuVector3d(7, 7, 7));
        ZuVector3d normal;
        const ZuPoint3d p = saddle.evalPoint(uv, k.numDeriv, d, normal);
        EXPECT_EQ(p, ZuPoint3d(0.5, -0.25, 0.25 - 0.0625 - 0.125));
        ASSERT_EQ(d.length(), static_cast<int>(k.expected.size())) << k.numDeriv;
        for (int i = 0; i < d.length(); ++i)
            expectNear(d[i], k.expected[i]);
        expectNear(normal, n);
        EXPECT_EQ(zutest::TestSurfaceEvalData::live(), 0);
    }
    WyArray<ZuVector3d> d;
    saddle.evalPoint(uv, 1, d);
    EXPECT_EQ(d.length(), 2);
    EXPECT_EQ(saddle.evalPoint(uv), ZuPoint3d(0.5, -0.25, 0.25 - 0.0625 - 0.125));
    // A reversed normal comes out turned round.
    saddle.reverseNormal();
    ZuVector3d normal;
    saddle.evalPoint(uv, 0, d, normal);
    expectNear(normal, -n);
    EXPECT_EQ(saddle.isNormalReversed(), 1);
}

TEST(SurfacePublic, MembersForwardToTheImplementation) {
    const ZuTol tol;
    TestSurface* imp = new TestSurface(zutest::makeCylinderSurface(1.0),
                                       ZuImpInterval(0.0, 2 * kPi), ZuImpInterval(1, 0.5));
    imp->closestParam = [](const ZuPoint3d& p) { return ZuPoint2d(std::atan2(p.y, p.x), p.z); };
    zutest::TestSurfaceWrapper s(imp);
    const ZuPoint3d p(2 * std::cos(1.0), 2 * std::sin(1.0), 3);
    EXPECT_NEAR(s.paramOf(p, tol).x, 1.0, 1e-15);
    ZuPoint2d uv;
    EXPECT_EQ(s.isOn(p, uv, tol), 0);
    EXPECT_EQ(s.isOn(ZuPoint3d(0, 1, 2), uv, tol), 1);
    EXPECT_NEAR(s.closestPointTo(p, tol).x, std::cos(1.0), 1e-15);
    EXPECT_NEAR(s.distanceTo(p, tol), 1.0, 1e-15);
    EXPECT_EQ(s.isClosedInU(tol), 1);
    EXPECT_EQ(s.isClosedInV(tol), 0);
    ZuInterval u, v;
    s.getEnvelope(u, v);
    EXPECT_TRUE(u.isBounded());
    EXPECT_DOUBLE_EQ(u.upperBound(), 2 * kPi);
    EXPECT_TRUE(v.isBoundedBelow());
    EXPECT_FALSE(v.isBoundedAbove());
    EXPECT_EQ(s.reverseNormal().isNormalReversed(), 1);
}

TEST(SurfacePublic, OrthogonalProjectionOfACurveIsAlongThePlaneNormal) {
    // A curve kind that projects: it records the direction it is asked to project along.
    class Projecting : public zutest::TestCurve {
    public:
        Projecting() : TestCurve(zutest::makeCircle(), ZuImpInterval()) {}
        ZuImpEntity3d* project(const ZuImpPlanarEnt&, const ZuVector3d& dir,
                               const ZuTol&) const override {
            asked = dir;
            ++calls;
            return static_cast<ZuImpEntity3d*>(copy());
        }
        mutable ZuVector3d asked;
        mutable int calls = 0;
    };
    Projecting c;
    ZuImpPlanarEnt plane(ZuPoint3d(1, 2, 3), ZuVector3d(0, 3, 4));
    ZuImpEntity3d* result = c.orthoProject(plane, ZuTol());
    ASSERT_NE(result, nullptr);
    delete result;
    expectNear(c.asked, ZuVector3d(0, 0.6, 0.8));
    plane.reverseNormal();
    delete c.orthoProject(plane, ZuTol());
    expectNear(c.asked, ZuVector3d(0, -0.6, -0.8));
    // A plane whose axes are parallel has no normal: no projection.
    ZuImpPlanarEnt flat(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(2, 0, 0), 0);
    EXPECT_EQ(c.orthoProject(flat, ZuTol()), nullptr);
    EXPECT_EQ(c.calls, 2);
    // The generic curve projects nothing.
    zutest::TestCurve plain(zutest::makeCircle(), ZuImpInterval());
    EXPECT_EQ(plain.orthoProject(plane, ZuTol()), nullptr);
    EXPECT_EQ(plain.project(plane, ZuVector3d(0, 0, 1), ZuTol()), nullptr);
}

// The vectors' array takes its length at once; one that cannot grow is left empty, the point
// and the normal still answered.
TEST(SurfacePublic, EvalPointIntoAnArrayThatCannotGrow) {
    TestSurface* imp =
        new TestSurface(zutest::makeSaddleSurface(), ZuImpInterval(), ZuImpInterval());
    zutest::TestSurfaceWrapper saddle(imp);
    const ZuPoint2d uv(0.5, -0.25);
    WyArray<ZuVector3d> d;
    d.append(ZuVector3d(7, 7, 7));
    d.setPhysicalLength(1);
    ZuVector3d normal;
    ZuPoint3d p;
    {
        // The surface evaluates (its evaluator data the first block), then the array grows: only
        // the array's block is refused.
        zutest::CountingHooks hooks;
        hooks.failAt(2);
        p = saddle.evalPoint(uv, 2, d, normal);
        EXPECT_EQ(hooks.failures(), 1);
    }
    EXPECT_EQ(d.length(), 0);
    EXPECT_EQ(p, ZuPoint3d(0.5, -0.25, 0.25 - 0.0625 - 0.125));
    const ZuVector3d su(1, 0, 2 * 0.5 - 0.25), sv(0, 1, 0.5 + 0.5);
    expectNear(normal, su.crossProduct(sv).normal(ZuTol()));
}
