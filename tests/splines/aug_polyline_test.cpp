/*
 * Tests the polyline that stores derivative vectors beside its vertices, both as a free-standing
 * object and as a sample cache that another curve owns through a link. A sampled object starts
 * with empty derivative arrays and fills them from its source curve when they are first read, so
 * several tests depend on whether a read comes before or after a move, a copy or a refused
 * allocation. Events from the owning curve then move the cache along or delete it. Lifetimes are
 * checked by counting live blocks, and failure handling by refusing allocations and requiring a
 * whole result or an empty one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuTolA.h"
#include "splines/SplineTestKinds.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::AugView;
using zutest::knots;
using zutest::knotValues;
using zutest::Listener;
using zutest::near;
using zutest::points3;
using zutest::TestCurve;
using zutest::vectors3;

namespace {

const double kPi = 3.141592653589793;

// The segments are 5 and 12 long, so knots taken from chord lengths come out as 0, 5, 17. Many
// expected values below rest on these numbers.
WyArray<ZuPoint3d> elbow() {
    return points3({ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12)});
}

// One vector per vertex, each along a different axis, so that a swapped or shifted index shows up.
// They are not the tangents of the elbow.
WyArray<ZuVector3d> elbowD1() {
    return vectors3({ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1)});
}

// A circle of radius 2 and an object that looks as if it had been sampled from it at eight
// parameters, its derivative arrays still empty.
struct SampledCircle {
    // The polyline keeps the address of this member as its source, so the circle must stay in
    // place for as long as the polyline may still read from it.
    TestCurve circle;
    AugView* aug;

    SampledCircle() : circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi)), aug(nullptr) {
        std::vector<double> k;
        WyArray<ZuPoint3d> pts;
        // Nine samples are taken, at 0 to 2 pi in steps of pi / 4; the last one falls on the first
        // point again.
        for (int i = 0; i <= 8; ++i) {
            k.push_back(i * kPi / 4);
            pts.append(circle.exactPoint(k.back()));
        }
        aug = new AugView(knots(k), pts, WyArray<ZuVector3d>());
        aug->setSource(&circle);
    }
    // The destructor body runs before the members are destroyed, so the polyline goes while its
    // source still exists. A test that deletes it earlier must set the pointer to null.
    ~SampledCircle() { delete aug; }
};

// Gives the first derivative for k = 1 and the second for any other k.
ZuVector3d circleDeriv(double t, int k) {
    return k == 1 ? ZuVector3d(-2 * std::sin(t), 2 * std::cos(t), 0)
                  : ZuVector3d(-2 * std::cos(t), -2 * std::sin(t), 0);
}

} // namespace

TEST(ZuAugPolylineImp, ConstructorsAndCodes) {
    const AugView none;
    EXPECT_EQ(none.entityType(), Zu::kAugPolyline3d);
    EXPECT_EQ(none.numFitPoints(), 0);
    EXPECT_TRUE(none.storedInterval().isBounded());
    EXPECT_EQ(none.approxTol(), 0.0);
    EXPECT_EQ(none.source(), nullptr);

    const AugView fromPoints(elbow(), elbowD1());
    // With no knots given, they are the running chord lengths, and the interval follows them.
    EXPECT_EQ(knotValues(fromPoints.knots()), (std::vector<double>{0, 5, 17}));
    EXPECT_EQ(fromPoints.startParam(), 0.0);
    EXPECT_EQ(fromPoints.endParam(), 17.0);
    EXPECT_EQ(fromPoints.storedD1(), 3);
    EXPECT_EQ(fromPoints.storedD2(), 0);
    EXPECT_EQ(fromPoints.flags(), 0);
    EXPECT_EQ(fromPoints.type(0), Zu::kAugPolyline3d);
    EXPECT_EQ(fromPoints.type(1), Zu::kAugPolyline3d);
    EXPECT_EQ(fromPoints.degree(), 1);

    const AugView fromKnots(knots({1, 2, 6}), elbow(), elbowD1());
    // Given knots are taken as they are, although the chords would give 0, 5, 17; the interval
    // runs from the first to the last.
    EXPECT_EQ(knotValues(fromKnots.knots()), (std::vector<double>{1, 2, 6}));
    EXPECT_EQ(fromKnots.startParam(), 1.0);
    EXPECT_EQ(fromKnots.endParam(), 6.0);
    EXPECT_TRUE(near(fromKnots.getVector(2), ZuVector3d(0, 0, 1)));

    struct Row {
        Zu::EntityId id;
        int flag;
        int expected;
    };
    // The object answers to its own kind and its bases under the flags tried here, but not to the
    // 2D codes, because it was never set up to serve a 2D class.
    const Row rows[] = {{Zu::kAugPolyline3d, 0, 1}, {Zu::kPolyline3d, 0, 1},
                        {Zu::kAugPolyline3d, 1, 1}, {Zu::kPolyline3d, 1, 1},
                        {Zu::kSplineEnt3d, 1, 1},   {Zu::kCurve3d, 0, 1},
                        {Zu::kPolyline2d, 1, 0},    {Zu::kAugPolyline2d, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(fromPoints.isKindOf(r.id, r.flag) != 0, r.expected != 0) << r.id << r.flag;
}

TEST(ZuAugPolylineImp, PointsVectorsAndTheirSetters) {
    AugView a(elbow(), elbowD1());
    // The listener clears the log when it is made, so only events from here on are counted.
    Listener heard(a);
    a.setPoint(1, ZuPoint3d(0, 0, 0));
    EXPECT_TRUE(a.getPoint(1).isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    EXPECT_EQ(knotValues(a.knots()), (std::vector<double>{0, 5, 17})); // knots stay
    a.setKnots();
    // Vertex 1 now lies on vertex 0, so the first chord is 0 and the second runs from the origin
    // to (3, 4, 12), which is 13 long.
    EXPECT_EQ(knotValues(a.knots()), (std::vector<double>{0, 0, 13}));
    EXPECT_EQ(a.endParam(), 17.0); // so does the interval
    a.setVector(0, ZuVector3d(2, 2, 2));
    EXPECT_TRUE(near(a.getVector(0), ZuVector3d(2, 2, 2)));
    a.setApproxTol(0.25);
    EXPECT_EQ(a.approxTol(), 0.25);
    // One modified event for each of the four setters called so far: setPoint, setKnots, setVector
    // and setApproxTol.
    EXPECT_EQ(heard.events(), "mmmm");
    WyArray<ZuPoint3d> pts;
    a.getPoints(pts);
    EXPECT_EQ(pts.length(), 3);
    WyArray<ZuVector3d> vs;
    a.getD1Vectors(vs);
    EXPECT_EQ(vs.length(), 3);

    // Without a source an empty array stays empty; indices outside read zero and write nothing.
    heard.clear();
    a.getD2Vectors(vs);
    // The array still held three vectors from the call before, so a length of 0 shows that the
    // read replaces its content.
    EXPECT_EQ(vs.length(), 0);
    EXPECT_TRUE(near(a.getD2Vector(0), ZuVector3d()));
    // Index 0 counts as outside here, because the second derivative array is empty.
    a.setD2Vector(0, ZuVector3d(1, 1, 1));
    a.setVector(3, ZuVector3d(1, 1, 1));
    a.setVector(-1, ZuVector3d(1, 1, 1));
    a.setPoint(3, ZuPoint3d(1, 1, 1));
    EXPECT_TRUE(near(a.getVector(3), ZuVector3d()));
    EXPECT_TRUE(a.getPoint(-1).isEqualTo(ZuPoint3d::kOrigin, ZuTol()));
    // A write that is ignored must not tell listeners that something changed.
    EXPECT_EQ(heard.events(), "");
}

TEST(ZuAugPolylineImp, DerivativesAreFilledFromTheSourceOnFirstRead) {
    SampledCircle s;
    EXPECT_EQ(s.aug->storedD1(), 0);
    // Counting starts here, so that the numbers below belong to the fill alone.
    s.circle.resetCounts();
    WyArray<ZuVector3d> d1;
    s.aug->getD1Vectors(d1);
    ASSERT_EQ(d1.length(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(d1[i], circleDeriv(s.aug->knotAt(i), 1), 1e-12)) << i;
    // One evaluation of order 1 per knot. The same count after a second read proves that the
    // stored array was used.
    EXPECT_EQ(s.circle.evaluateCalls(1), 9);
    s.aug->getD1Vectors(d1); // filled once
    EXPECT_EQ(s.circle.evaluateCalls(1), 9);
    // Reading first derivatives must not fill the second ones; the opposite direction, tested
    // next, fills both.
    EXPECT_EQ(s.aug->storedD2(), 0);

    // A fresh object: the second derivatives fill both arrays in one pass.
    SampledCircle t;
    t.circle.resetCounts();
    WyArray<ZuVector3d> d2;
    t.aug->getD2Vectors(d2);
    ASSERT_EQ(d2.length(), 9);
    EXPECT_EQ(t.aug->storedD1(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(near(d2[i], circleDeriv(t.aug->knotAt(i), 2), 1e-12)) << i;
        EXPECT_TRUE(near(t.aug->getVector(i), circleDeriv(t.aug->knotAt(i), 1), 1e-12)) << i;
    }
    // Still nine of each order after both arrays have been read: the getVector calls in the loop
    // found first derivatives already stored.
    EXPECT_EQ(t.circle.evaluateCalls(1), 9);
    EXPECT_EQ(t.circle.evaluateCalls(2), 9);

    // A fill whose blocks are refused leaves the arrays empty, to be filled later.
    SampledCircle u;
    {
        // The hooks live only in this block, so the same read can succeed once they are gone.
        zutest::CountingHooks hooks;
        hooks.failFrom(1);
        // A refused fill is answered with the zero vector, and neither array may be left half
        // filled, or a later read would take it for complete.
        EXPECT_TRUE(near(u.aug->getD2Vector(3), ZuVector3d()));
        EXPECT_EQ(u.aug->storedD1(), 0);
        EXPECT_EQ(u.aug->storedD2(), 0);
    }
    EXPECT_TRUE(near(u.aug->getD2Vector(3), circleDeriv(3 * kPi / 4, 2), 1e-12));
}

namespace {

// An object sampled from circle at eight parameters, linked to it as its sample cache and held
// only by that link.
AugView* makeCache(TestCurve& circle) {
    std::vector<double> k;
    WyArray<ZuPoint3d> pts;
    for (int i = 0; i <= 8; ++i) {
        k.push_back(i * kPi / 4);
        pts.append(circle.exactPoint(k.back()));
    }
    AugView* cache = new AugView(knots(k), pts, WyArray<ZuVector3d>());
    cache->setSource(&circle);
    circle.createLink(*cache, kLinkSampleCache);
    // The return value 0 means the object was not deleted. The call has to follow createLink,
    // since before that nothing would be using the object.
    EXPECT_EQ(cache->deleteIfNotUsed(), 0); // the link keeps it
    return cache;
}

} // namespace

TEST(ZuAugPolylineImp, ModifiedEventsDeleteTheCache) {
    zutest::CountingHooks hooks;
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    // Taken after the circle is built, so a return to this number means that the caches and their
    // arrays are gone.
    const long base = hooks.live();
    makeCache(circle);
    makeCache(circle);
    EXPECT_EQ(circle.numMembers(kLinkSampleCache), 2);
    circle.notifyModified();
    EXPECT_EQ(circle.numMembers(kLinkSampleCache), 0);
    EXPECT_EQ(hooks.live(), base);

    // A point bound to the cache keeps it alive until it lets go.
    AugView* cache = makeCache(circle);
    {
        // This parameter is midway between the first two knots, so the polyline answers with the
        // middle of the chord, about (1.707, 0.707, 0), and not with a point of the circle. That
        // shows the cache itself is still being evaluated.
        ZuImpPointOnCurve3d on(*cache, kPi / 8);
        circle.notifyModified();
        EXPECT_EQ(circle.numMembers(kLinkSampleCache), 0);
        EXPECT_TRUE(
            near(on.point(), (circle.exactPoint(0) + circle.exactPoint(kPi / 4).asVector()) / 2));
    }
    // The bound point ended with the block above, and the cache it held must go with it.
    EXPECT_EQ(hooks.live(), base);

    // An object that is no block of the library is only let go.
    {
        AugView onStack(elbow(), elbowD1());
        circle.createLink(onStack, kLinkSampleCache);
        circle.notifyModified();
        EXPECT_EQ(circle.numMembers(kLinkSampleCache), 0);
        // Reading the object after the event shows that it was released from the link without
        // being destroyed.
        EXPECT_EQ(onStack.numFitPoints(), 3);
    }
    // The owner of a cache link (an object that has a cache of its own) is not deleted by its
    // cache's events.
    AugView owner(elbow(), elbowD1());
    AugView* sub = new AugView(elbow(), elbowD1());
    owner.createLink(*sub, kLinkSampleCache);
    // From here the link alone keeps the sub-object, which is what lets the owner's change delete
    // it further down.
    sub->deleteIfNotUsed();
    sub->setPoint(0, ZuPoint3d(1, 1, 1));
    sub->transformBy(ZuMatrix3d::scaling(3.0, ZuPoint3d()));
    // The link is the same kind as before, but the events came from the cache's end of it, so
    // neither the owner nor the link may be affected.
    EXPECT_EQ(owner.numMembers(kLinkSampleCache), 1);
    EXPECT_EQ(owner.numFitPoints(), 3);
    owner.setPoint(0, ZuPoint3d(2, 2, 2)); // the owner's change deletes its cache
    EXPECT_EQ(owner.numMembers(kLinkSampleCache), 0);
    // Other kinds of link are not heard.
    AugView member(elbow(), elbowD1());
    owner.createLink(member, kLinkOffsetBase);
    // Events are sent from both ends of this link in turn, and the polyline must ignore them each
    // way.
    member.setPoint(0, ZuPoint3d());
    owner.transformBy(ZuMatrix3d::scaling(3.0, ZuPoint3d()));
    EXPECT_EQ(member.numFitPoints(), 3);
}

TEST(ZuAugPolylineImp, TransformedEventsMoveOrDeleteTheCache) {
    zutest::CountingHooks hooks;
    TestCurve circle(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    const long base = hooks.live();
    struct Row {
        ZuMatrix3d m;
        bool kept;
    };
    // The scale factor decides: up to 1.1 the cache is moved, at 1.2 it is dropped. The last row
    // puts a rotation in front of the scaling, so the factor has to be found in the combined
    // matrix.
    const Row rows[] = {
        {ZuMatrix3d::rotation(0.8, ZuVector3d(1, 2, 2), ZuPoint3d(1, 0, 3)), true},
        {ZuMatrix3d::translation(ZuVector3d(5, 6, 7)), true},
        {ZuMatrix3d::scaling(1.1, ZuPoint3d(1, 1, 1)), true}, // exactly 1.1: kept
        {ZuMatrix3d::scaling(0.2, ZuPoint3d()), true},
        {ZuMatrix3d::scaling(1.2, ZuPoint3d()), false},
        {ZuMatrix3d::rotation(0.3, ZuVector3d(0, 0, 1), ZuPoint3d()) *
             ZuMatrix3d::scaling(1.2, ZuPoint3d()),
         false},
    };
    for (const Row& r : rows) {
        {
            // The circle keeps the transformations of earlier rows, so each row samples it anew
            // and compares with values saved just before the move.
            AugView* cache = makeCache(circle);
            WyArray<ZuVector3d> d1, d2;
            // This fills both arrays before the move, so the loop below tests the transformation
            // of stored vectors and not a later fill.
            cache->getD2Vectors(d2);
            cache->getD1Vectors(d1);
            WyArray<ZuPoint3d> pts;
            cache->getPoints(pts);
            std::string events;
            {
                // The listener's own link ends with this block, before the members and live blocks
                // are counted, so it cannot hold a dropped cache alive during those checks.
                Listener heard(*cache);
                circle.transformBy(r.m);
                events = r.kept ? heard.events() : "";
            }
            EXPECT_EQ(circle.numMembers(kLinkSampleCache), r.kept ? 1 : 0);
            if (r.kept) {
                EXPECT_EQ(events, ""); // moved in place, without an event
                for (int i = 0; i < pts.length(); ++i) {
                    EXPECT_TRUE(near(cache->getPoint(i), r.m * pts[i], 1e-11));
                    ZuVector3d a = d1[i], b = d2[i];
                    a.transformBy(r.m);
                    b.transformBy(r.m);
                    EXPECT_TRUE(near(cache->getVector(i), a, 1e-11));
                    EXPECT_TRUE(near(cache->getD2Vector(i), b, 1e-11));
                }
                // The knots are parameters of the source curve and not chord lengths, so they stay
                // even where scaling by 0.2 shortens the chords.
                EXPECT_EQ(knotValues(cache->knots())[1], kPi / 4);
                // Drops the cache that was kept, so that the block count returns to its base after
                // this row too.
                circle.notifyModified();
            }
        }
        EXPECT_EQ(hooks.live(), base);
    }
    // Arrays still to be filled come from the moved source: they come out moved too.
    TestCurve moved(zutest::makeCircle(2.0), ZuImpInterval(0.0, 2 * kPi));
    AugView* cache = makeCache(moved);
    const ZuMatrix3d rot = ZuMatrix3d::rotation(1.1, ZuVector3d(1, 0, 1), ZuPoint3d(0, 2, 0));
    moved.transformBy(rot);
    ASSERT_EQ(moved.numMembers(kLinkSampleCache), 1);
    for (int i = 0; i <= 8; ++i) {
        // This is the first read of the derivatives, so the fill happens only now, from the circle
        // after its rotation.
        EXPECT_TRUE(near(cache->getVector(i), moved.exactDeriv(i * kPi / 4, 1), 1e-11));
        EXPECT_TRUE(near(cache->getPoint(i), moved.exactPoint(i * kPi / 4), 1e-11));
    }
}

TEST(ZuAugPolylineImp, EqualityComparesPointsAndStoredFirstDerivatives) {
    const AugView a(elbow(), elbowD1());
    AugView b(knots({0, 1, 2}), elbow(), elbowD1()); // other knots: still equal
    const ZuTol tol;
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    // The two deviations, 2e-12 and 0.5e-12, lie on either side of the default tolerance.
    b.setVector(1, ZuVector3d(0, 1, 2e-12));
    EXPECT_EQ(a.isEqualTo(b, tol), 0);
    b.setVector(1, ZuVector3d(0, 1, 0.5e-12));
    EXPECT_EQ(a.isEqualTo(b, tol), 1);
    const AugView fewer(elbow(), vectors3({ZuVector3d(1, 0, 0)}));
    // The points agree, but one stored vector against three is enough to make the objects differ.
    EXPECT_EQ(a.isEqualTo(fewer, tol), 0);
    const zutest::PolylineView plain(elbow(), 0);
    // The same vertices in a plain polyline do not count as equal: the kind of object matters as
    // well.
    EXPECT_EQ(a.isEqualTo(plain, tol), 0);
    // Relative: vectors of magnitude 1000 compare within 1000 times the tolerance.
    const AugView big(elbow(),
                      vectors3({ZuVector3d(1000, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1)}));
    // The first vector is off by 5e-10. That is too much for the plain tolerance, but relative to
    // a length of 1000 it is only 5e-13, which the relative one accepts.
    const AugView bigOff(elbow(), vectors3({ZuVector3d(1000 + 5e-10, 0, 0), ZuVector3d(0, 1, 0),
                                            ZuVector3d(0, 0, 1)}));
    EXPECT_EQ(big.isEqualTo(bigOff, tol), 0);
    EXPECT_EQ(big.isEqualTo(bigOff, ZuTolA()), 1);
}

TEST(ZuAugPolylineImp, TransformationAndProjectionCarryTheVectors) {
    AugView a(elbow(), elbowD1());
    Listener heard(a);
    const ZuMatrix3d m = ZuMatrix3d::rotation(0.5, ZuVector3d(0, 0, 1), ZuPoint3d(1, 1, 1));
    a.transformBy(m);
    // One transformed event, and no modified events for the points and vectors that were changed
    // on the way.
    EXPECT_EQ(heard.events(), "t");
    EXPECT_TRUE(near(a.getPoint(2), m * ZuPoint3d(3, 4, 12), 1e-12));
    ZuVector3d x(1, 0, 0);
    x.transformBy(m);
    EXPECT_TRUE(near(a.getVector(0), x, 1e-12));
    EXPECT_EQ(knotValues(a.knots()), (std::vector<double>{0, 5, 17}));

    // A sampled object fills its arrays before it moves, and keeps no source after.
    SampledCircle s;
    s.aug->transformBy(m);
    // The circle itself has not moved, so a fill from it after this point would give vectors in
    // the old position. Hence the arrays are filled first and the source is dropped.
    EXPECT_EQ(s.aug->source(), nullptr);
    for (int i = 0; i <= 8; ++i) {
        ZuVector3d d = circleDeriv(i * kPi / 4, 1);
        d.transformBy(m);
        EXPECT_TRUE(near(s.aug->getVector(i), d, 1e-12)) << i;
    }

    // Projection: a copy flattened with its vectors, chord knots, the same interval.
    const AugView b(knots({0, 1, 2}), elbow(), elbowD1());
    const ZuImpPlanarEnt xy;
    ZuImpEntity3d* e = b.project(xy, ZuVector3d(0, 0, 1), ZuTol());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isKindOf(Zu::kAugPolyline3d, 0));
    const ZuImpAugPolyline3d& flat = *static_cast<ZuImpAugPolyline3d*>(e);
    EXPECT_TRUE(near(flat.getPoint(2), ZuPoint3d(3, 4, 0)));
    // This vector is parallel to the projection direction and shrinks to zero, yet it keeps its
    // place so that there is still one vector per point.
    EXPECT_TRUE(near(flat.getVector(2), ZuVector3d(0, 0, 0)));
    EXPECT_TRUE(near(flat.getVector(1), ZuVector3d(0, 1, 0)));
    // The second segment is vertical and projects to a single point, so its chord adds nothing and
    // the knot 5 repeats. The interval still ends at 2, as in the original, and does not follow
    // the new knots.
    EXPECT_EQ(knotValues(flat.knots()), (std::vector<double>{0, 5, 5}));
    EXPECT_EQ(flat.endParam(), 2.0);
    delete e;
}

TEST(ZuAugPolylineImp, SplitDividesPointsVectorsAndKnots) {
    const AugView a(elbow(),
                    vectors3({ZuVector3d(1, 0, 0), ZuVector3d(3, 1, 0), ZuVector3d(0, 0, 1)}));
    ZuImpCurve3d* p1 = nullptr;
    ZuImpCurve3d* p2 = nullptr;
    // 2.5 is halfway along the first segment, whose knots are 0 and 5. The new vertex is (1.5, 2,
    // 0), and its vector is the mean of (1, 0, 0) and (3, 1, 0), that is (2, 0.5, 0).
    a.getSplitCurves(2.5, p1, p2);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    const ZuImpAugPolyline3d& left = *static_cast<ZuImpAugPolyline3d*>(p1);
    const ZuImpAugPolyline3d& right = *static_cast<ZuImpAugPolyline3d*>(p2);
    EXPECT_EQ(left.entityType(), Zu::kAugPolyline3d);
    ASSERT_EQ(left.numFitPoints(), 2);
    ASSERT_EQ(right.numFitPoints(), 3);
    EXPECT_TRUE(near(left.getPoint(1), ZuPoint3d(1.5, 2, 0)));
    EXPECT_TRUE(near(right.getPoint(0), ZuPoint3d(1.5, 2, 0)));
    EXPECT_TRUE(near(right.getPoint(2), ZuPoint3d(3, 4, 12)));
    EXPECT_TRUE(near(left.getVector(1), ZuVector3d(2, 0.5, 0)));
    EXPECT_TRUE(near(right.getVector(0), ZuVector3d(2, 0.5, 0)));
    EXPECT_TRUE(near(right.getVector(1), ZuVector3d(3, 1, 0)));
    EXPECT_EQ(knotValues(left.knots()), (std::vector<double>{0, 2.5}));
    // The right piece keeps the parameters of the original and does not start again at 0, so a
    // parameter means the same point before and after the split.
    EXPECT_EQ(knotValues(right.knots()), (std::vector<double>{2.5, 5, 17}));
    EXPECT_TRUE(near(left.evalPoint(left.endParam()), a.evalPoint(2.5)));
    EXPECT_TRUE(near(right.evalPoint(right.endParam()), a.evalPoint(17)));
    delete p1;
    delete p2;

    // Without one vector per point the pieces get none; a 2D object gives 2D pieces.
    AugView bare(elbow(), WyArray<ZuVector3d>());
    bare.setEntity2d(nullptr, Zu::kAugPolyline2d);
    bare.getSplitCurves(9, p1, p2);
    ASSERT_NE(p1, nullptr);
    // An object that serves a 2D class stores its code negated, and the pieces must inherit that.
    EXPECT_EQ(p1->entityType(), -Zu::kAugPolyline2d);
    EXPECT_TRUE(near(static_cast<ZuImpAugPolyline3d*>(p2)->getVector(0), ZuVector3d()));
    delete p1;
    delete p2;
    // One point, or a parameter outside: none.
    const AugView one(points3({ZuPoint3d(1, 1, 1)}), elbowD1());
    one.getSplitCurves(0, p1, p2);
    // The pointers still held the pieces deleted above, so null here also shows that a failed
    // split resets its outputs.
    EXPECT_EQ(p1, nullptr);
    a.getSplitCurves(18, p1, p2);
    EXPECT_EQ(p2, nullptr);
    zutest::forEachAllocationFailure([&] {
        ZuImpCurve3d* x = nullptr;
        ZuImpCurve3d* y = nullptr;
        a.getSplitCurves(11, x, y);
        // A split that runs out of memory must give both pieces or neither; a single piece would
        // leave the caller with part of the curve.
        EXPECT_EQ(x == nullptr, y == nullptr);
        if (x) {
            // At 11 the left piece has the vertices at 0, 5 and 11. Index 2 is the new one, with
            // the vector (1.5, 0.5, 0.5), so a zero length would mean that the vectors were lost.
            EXPECT_EQ(static_cast<ZuImpAugPolyline3d*>(x)->getVector(2).length() > 0, true);
        }
        delete x;
        delete y;
    });
}

TEST(ZuAugPolylineImp, CopiesCarryTheFilledArraysAndNoSource) {
    SampledCircle s;
    s.aug->setApproxTol(0.5);
    ZuImpObject* c = s.aug->copy();
    ASSERT_NE(c, nullptr);
    const ZuImpAugPolyline3d& copy = *static_cast<ZuImpAugPolyline3d*>(c);
    EXPECT_EQ(AugView::source(copy), nullptr);
    // Nothing had read the derivatives before, so copying must have filled both arrays; the copy
    // has no source to fill them from later.
    EXPECT_EQ(AugView::storedD1(copy), 9);
    EXPECT_EQ(AugView::storedD2(copy), 9);
    EXPECT_EQ(copy.approxTol(), 0.5);
    EXPECT_EQ(copy.entityType(), Zu::kAugPolyline3d);
    // The copy outlives its source's curve.
    delete s.aug;
    // With the pointer null, the destructor of the sampled circle does not delete the polyline a
    // second time.
    s.aug = nullptr;
    EXPECT_TRUE(near(copy.getD2Vector(2), circleDeriv(kPi / 2, 2), 1e-12));

    // Assignment: the same, with two events.
    SampledCircle t;
    AugView target(elbow(), elbowD1());
    Listener heard(target);
    target = *t.aug;
    EXPECT_EQ(heard.events(), "mm");
    EXPECT_EQ(target.numFitPoints(), 9);
    // Assignment also fills the arrays of its right-hand side first, since the target keeps no
    // source either.
    EXPECT_EQ(target.storedD2(), 9);
    EXPECT_EQ(target.source(), nullptr);
    delete c;

    // Refused blocks: no copy, or a whole one. A source whose arrays cannot be filled gives
    // none.
    SampledCircle v;
    {
        zutest::CountingHooks hooks;
        hooks.failFrom(2);
        EXPECT_EQ(v.aug->copy(), nullptr);
        // Whatever the failed copy had allocated must have been given back.
        EXPECT_EQ(hooks.live(), 0);
    }
    SampledCircle u;
    WyArray<ZuVector3d> filled;
    // With the arrays filled beforehand, the refusals below hit the copying itself and not the
    // fill.
    u.aug->getD2Vectors(filled);
    zutest::forEachAllocationFailure([&] {
        ZuImpObject* x = u.aug->copy();
        if (x) {
            EXPECT_EQ(AugView::storedD1(*static_cast<ZuImpAugPolyline3d*>(x)), 9);
            EXPECT_EQ(AugView::storedD2(*static_cast<ZuImpAugPolyline3d*>(x)), 9);
        }
        delete x;
    });
}

// Constructors cannot report a refused block, so one that copies several arrays and is refused
// any of them leaves the polyline wholly empty: no vertices, no knots, no derivatives, no block
// held, the interval of the empty polyline, and the origin wherever it is evaluated. Once a
// polyline of 200 vertices whose knots were refused kept its vertices and answered as an empty
// polyline, which only numKnots told. Every allocation of every constructor is refused in turn.
TEST(ZuAugPolylineImp, ARefusedBlockInAConstructorLeavesItWhollyEmpty) {
    WyArray<ZuPoint3d> points;
    WyArray<ZuVector3d> d1;
    ZuKnotVector k;
    for (int i = 0; i < 200; ++i) {
        points.append(ZuPoint3d(i, 0.5 * i, (i % 3) - 1.0));
        d1.append(ZuVector3d(1, 0.5, 0));
        k.append(0.25 * i);
    }
    const ZuImpPolyline3d whole(points, 0);
    // An augmented original with its vectors already stored and no source, so copying it needs no
    // evaluation.
    AugView source(k, points, d1);
    const struct {
        const char* name;
        std::function<ZuImpPolyline3d*()> make;
        // A value other than 0 also marks the makers that build an AugView, which the cast in the
        // loop relies on.
        int d1; // the derivative count a complete object holds
    } makers[] = {
        {"polyline of points", [&] { return new ZuImpPolyline3d(points, 0); }, 0},
        {"periodic polyline of points", [&] { return new ZuImpPolyline3d(points, 1); }, 0},
        {"polyline of knots and points", [&] { return new ZuImpPolyline3d(k, points); }, 0},
        {"copy of a polyline", [&] { return new ZuImpPolyline3d(whole); }, 0},
        {"augmented, knots, points, D1", [&] { return new AugView(k, points, d1); }, 200},
        {"augmented, points, D1", [&] { return new AugView(points, d1); }, 200},
        {"copy of an augmented polyline", [&] { return new AugView(source); }, 200},
    };
    for (const auto& m : makers) {
        int empties = 0;
        const long runs = zutest::forEachAllocationFailure([&] {
            zutest::CountingHooks held;
            ZuImpPolyline3d* p = m.make();
            if (!p)
                return; // the object's own block was refused
            // The object itself is one live block; what remains are the blocks of its arrays.
            const long blocksOfObject = held.live() - 1;
            const int d1Count = m.d1 ? AugView::storedD1(*static_cast<AugView*>(p)) : 0;
            // Only two outcomes are accepted: 200 vertices with their knots and vectors, or
            // nothing at all. A mixed state fails in one branch or the other.
            if (p->numFitPoints() == 200) {
                EXPECT_EQ(p->numKnots(), 200) << m.name;
                EXPECT_EQ(d1Count, m.d1) << m.name;
            } else {
                ++empties;
                EXPECT_EQ(p->numFitPoints(), 0) << m.name;
                EXPECT_EQ(p->numKnots(), 0) << m.name;
                EXPECT_EQ(d1Count, 0) << m.name;
                EXPECT_EQ(blocksOfObject, 0) << m.name;
                ZuImpInterval iv;
                p->getInterval(iv, 0, 0);
                EXPECT_TRUE(iv.isBounded()) << m.name;
                EXPECT_EQ(iv.lowerBound(), 0.0) << m.name;
                EXPECT_EQ(iv.upperBound(), 0.0) << m.name;
                // 10 lies outside the empty interval [0, 0], and evaluation must still answer with
                // the origin.
                EXPECT_TRUE(near(p->evalPoint(10.0), ZuPoint3d::kOrigin)) << m.name;
            }
            delete p;
        });
        EXPECT_GE(runs, 2) << m.name;
        // Without this check the test would also pass if no refusal ever reached an array, for
        // example if only the object's own block had been refused.
        EXPECT_GE(empties, 1) << m.name;
    }
}
