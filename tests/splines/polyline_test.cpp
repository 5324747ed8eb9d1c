/*
 * Checks the internal polyline class against results worked out by hand: knots, kind answers,
 * evaluation, editing, splitting, containment and projection. Most tests build a PolylineView from
 * the same three-vertex elbow, then read vertices, knots, flags and the interval back after one
 * operation. A Listener records the events an edit sends, and CountingHooks or
 * forEachAllocationFailure make memory requests countable or let them fail. Pieces, copies and
 * projections come back as raw pointers that the tests delete themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "splines/SplineTestKinds.h"
#include "splines/ZuPolylineEvalData.h"
#include "support/CountingHooks.h"

using zutest::knots;
using zutest::knotValues;
using zutest::Listener;
using zutest::near;
using zutest::points3;
using zutest::PolylineView;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The chords are 5 (from 3 and 4) and 12 long, so the chord knots are exactly 0, 5 and 17 and can
// be compared without a tolerance. Many expected values below rest on these numbers.
WyArray<ZuPoint3d> elbow() {
    return points3({ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12)});
}

// Reading d[0] relies on evalPoint leaving one entry in the array when one derivative is asked
// for.
ZuVector3d firstDeriv(const ZuImpPolyline3d& p, double t) {
    WyArray<ZuVector3d> d;
    p.evalPoint(t, 1, d);
    return d[0];
}

} // namespace

// Without given knots, each knot is the length of the chords up to its vertex, and the interval
// runs from the first knot to the last. With given knots the chord lengths play no part.
TEST(ZuPolylineImp, ChordKnotsIntervalAndCodes) {
    const PolylineView p(elbow(), 0);
    EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 17}));
    EXPECT_TRUE(p.storedInterval().isBounded());
    EXPECT_EQ(p.startParam(), 0.0);
    EXPECT_EQ(p.endParam(), 17.0);
    EXPECT_EQ(p.degree(), 1);
    EXPECT_EQ(p.order(), 1);
    EXPECT_EQ(p.hasFitData(), 1);
    EXPECT_EQ(p.numFitPoints(), 3);
    EXPECT_EQ(p.entityType(), Zu::kPolyline3d);
    EXPECT_EQ(p.type(0), Zu::kPolyline3d);
    EXPECT_EQ(p.flags(), 0);
    EXPECT_FALSE(p.isPeriodic());
    EXPECT_TRUE(p.startPoint().isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    EXPECT_TRUE(p.endPoint().isEqualTo(ZuPoint3d(3, 4, 12), ZuTol()));
    EXPECT_EQ(p.startDomain(), 0.0);
    EXPECT_EQ(p.endDomain(), 17.0);

    const PolylineView periodic(elbow(), 1);
    EXPECT_TRUE(periodic.isPeriodic());
    EXPECT_FALSE(PolylineView(elbow(), 2).isPeriodic()); // only 1 asks for it

    // Knots kept as given; the interval is their range.
    const PolylineView given(knots({1, 2, 4}), elbow());
    EXPECT_EQ(knotValues(given.knots()), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(given.startParam(), 1.0);
    EXPECT_EQ(given.endParam(), 4.0);
    EXPECT_TRUE(given.storedInterval().isBounded());

    const PolylineView empty;
    EXPECT_EQ(empty.numFitPoints(), 0);
    EXPECT_TRUE(empty.storedInterval().isBounded());
    // With no vertex there is still an answer: the origin as start point, and 0 as the end
    // parameter below.
    EXPECT_TRUE(empty.startPoint().isEqualTo(ZuPoint3d::kOrigin, ZuTol()));
    const PolylineView none(WyArray<ZuPoint3d>(), 0);
    EXPECT_EQ(none.numKnots(), 0);
    EXPECT_EQ(none.endParam(), 0.0);
}

TEST(ZuPolylineImp, KindAnswers) {
    PolylineView three(elbow(), 0);
    PolylineView two(elbow(), 0);
    // From here on the object answers as a 2D polyline, although its vertices keep their z values.
    two.as2d();
    struct Row {
        const PolylineView* p;
        Zu::EntityId id;
        int flag;
        int expected;
    };
    // The flag decides whether the 2D marking counts. With 0 the marked polyline still passes as
    // kPolyline3d; with 1 it is kPolyline2d and no longer kPolyline3d. The unmarked one is never
    // kPolyline2d.
    const Row rows[] = {
        {&three, Zu::kPolyline3d, 0, 1}, {&three, Zu::kPolyline3d, 1, 1},
        {&three, Zu::kPolyline2d, 1, 0}, {&three, Zu::kSplineEnt3d, 1, 1},
        {&three, Zu::kCurve3d, 0, 1},    {&three, Zu::kAugPolyline3d, 0, 0},
        {&two, Zu::kPolyline2d, 1, 1},   {&two, Zu::kPolyline3d, 1, 0},
        {&two, Zu::kPolyline3d, 0, 1},   {&two, Zu::kSplineEnt2d, 1, 1},
        {&two, Zu::kCurve2d, 1, 1},      {&two, Zu::kEntity2d, 1, 1},
    };
    // Both sides are reduced to zero or nonzero, so the test does not depend on which nonzero
    // value means yes.
    for (const Row& r : rows)
        EXPECT_EQ(r.p->isKindOf(r.id, r.flag) != 0, r.expected != 0)
            << r.id << " flag " << r.flag << " 2d " << (r.p == &two);
    EXPECT_EQ(two.type(0), Zu::kPolyline3d);
    EXPECT_EQ(two.type(1), Zu::kPolyline2d);
}

// Each row gives the expected point and first derivative at t. The derivative is the chord divided
// by its knot span, so it has length 1 on chord knots and another length only where the given
// knots differ from the chords.
TEST(ZuPolylineImp, EvaluationOnSegmentsAgainstLinearInterpolation) {
    struct Row {
        std::vector<ZuPoint3d> v;
        std::vector<double> k; // empty: chord knots
        double t;
        ZuPoint3d point;
        ZuVector3d d1;
    };
    // In the first row t = 11 lies in the span 5 to 17, at (11 - 5) / 12 = 0.5, which gives z = 6
    // and a derivative of 12 / 12 = 1 along z. At t = 5 the vertex belongs to two segments and the
    // later one supplies the derivative; at t = 17 there is no later one, so the last segment
    // does.
    const Row rows[] = {
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, 11, {3, 4, 6}, {0, 0, 1}},
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, 2.5, {1.5, 2, 0}, {0.6, 0.8, 0}},
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, 5, {3, 4, 0}, {0, 0, 1}},
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, 17, {3, 4, 12}, {0, 0, 1}},
        // Outside the knots the first or last segment goes on.
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, -5, {-3, -4, 0}, {0.6, 0.8, 0}},
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {}, 18, {3, 4, 13}, {0, 0, 1}},
        // Knots as given: the speed follows them.
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {0, 1, 3}, 2, {2, 1, 0}, {0, 1, 0}},
        // A repeated interior vertex: the segment after it.
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {}, 1, {1, 0, 0}, {0, 1, 0}},
        // A repeated last vertex: that vertex, moving as the last real segment.
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}, 1, {1, 0, 0}, {1, 0, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}, 7, {1, 0, 0}, {1, 0, 0}},
        // All vertices in one place: that place, standing still.
        {{{2, 2, 2}, {2, 2, 2}}, {}, 0, {2, 2, 2}, {0, 0, 0}},
        // One vertex, none.
        {{{5, 6, 7}}, {}, 3, {5, 6, 7}, {0, 0, 0}},
        {{}, {}, 3, {0, 0, 0}, {0, 0, 0}},
        // More knots than vertices: only the vertices that have knots take part.
        {{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2, 3}, 2.5, {2.5, 0, 0}, {1, 0, 0}},
        // Fewer knots than vertices.
        {{{0, 0, 0}, {1, 0, 0}, {9, 9, 9}}, {0, 1}, 0.5, {0.5, 0, 0}, {1, 0, 0}},
    };
    for (const Row& r : rows) {
        const PolylineView p =
            r.k.empty() ? PolylineView(points3(r.v), 0) : PolylineView(knots(r.k), points3(r.v));
        WyArray<ZuVector3d> d;
        const ZuPoint3d point = p.evalPoint(r.t, 3, d);
        EXPECT_TRUE(near(point, r.point)) << r.t << " " << r.v.size();
        // The array gets all three entries asked for, even for one vertex or none. A segment is
        // straight and run through at constant speed, so the second and third derivatives are
        // zero.
        ASSERT_EQ(d.length(), 3);
        EXPECT_TRUE(near(d[0], r.d1)) << r.t << " " << r.v.size();
        EXPECT_TRUE(near(d[1], ZuVector3d()));
        EXPECT_TRUE(near(d[2], ZuVector3d()));
    }
}

// The evaluator makes its cache on the first call and hangs it on the record. The cache remembers
// the polyline it was made for and the knot span of the segment last used.
TEST(ZuPolylineImp, EvaluateFillsTheRecordAndKeepsItsCache) {
    const PolylineView p(elbow(), 0);
    ZuPointOnCurve3dData data;
    data.parameter = 11;
    p.evaluateInto(data);
    ASSERT_NE(data.evaluatorData, nullptr);
    EXPECT_EQ(data.computedMask, 0xF);
    EXPECT_EQ(data.evaluatorData->flags, 0xF);
    ZuPolylineEvalData* cache = static_cast<ZuPolylineEvalData*>(data.evaluatorData);
    EXPECT_EQ(cache->target, &p);
    // Parameter 11 falls in the second segment, whose knots are 5 and 17.
    EXPECT_EQ(cache->span.lowerBound(), 5.0);
    EXPECT_EQ(cache->span.upperBound(), 17.0);
    // The next evaluation reuses the cache.
    data.parameter = 1;
    data.computedMask = 0;
    p.evaluateInto(data);
    EXPECT_EQ(data.evaluatorData, cache);
    EXPECT_TRUE(near(data.point(), ZuPoint3d(0.6, 0.8, 0)));
    EXPECT_EQ(cache->span.upperBound(), 5.0);
    // The record leaves the cache to its user, so it is deleted here. The pointer comparison above
    // shows that there is only this one to free.
    delete data.evaluatorData;

    // evalPoint hands out what was asked for, at most three derivatives.
    WyArray<ZuVector3d> d;
    p.evalPoint(11, 0, d);
    EXPECT_EQ(d.length(), 0);
    p.evalPoint(11, 7, d);
    EXPECT_EQ(d.length(), 3);
    // The array still holds three entries from the call before, so a length of 0 shows that a
    // negative count is taken as none and that old entries are dropped.
    p.evalPoint(11, -2, d);
    EXPECT_EQ(d.length(), 0);
    EXPECT_TRUE(near(p.evalPoint(11), ZuPoint3d(3, 4, 6)));
}

// A matrix applied to a point on the curve does not change the polyline itself. Evaluation has to
// give the image of the plain point at the same parameter.
TEST(ZuPolylineImp, PendingMatrixReadsTheTransformedCopyWithTheOriginalKnots) {
    const PolylineView p(elbow(), 0);
    const ZuMatrix3d rot = ZuMatrix3d::rotation(0.9, ZuVector3d(1, 1, 0), ZuPoint3d(1, 0, 2));
    ZuMatrix3d stretch;
    stretch(0, 0) = 3.0; // the transformed chords are longer, the knots stay 0, 5, 17
    const ZuMatrix3d matrices[] = {rot, stretch, rot * stretch};
    // An affine map keeps ratios along a segment, so the image at t is m times the plain point as
    // long as the knots are the old ones. New chord knots would break this: stretch turns the
    // first chord into (9, 4, 0), about 9.85 long instead of 5.
    for (const ZuMatrix3d& m : matrices) {
        ZuImpPointOnCurve3d on(p, 2.5);
        on.transformBy(m);
        // The values cover the inside of each segment, the shared vertex at 5, and 20, which lies
        // past the last knot where the last segment is extended.
        for (double t : {2.5, 5.0, 11.0, 20.0}) {
            WyArray<ZuVector3d> d;
            const ZuPoint3d plain = p.evalPoint(t, 1, d);
            EXPECT_TRUE(near(on.point(t), m * plain, 1e-11)) << t;
            ZuVector3d image = d[0];
            image.transformBy(m);
            // deriv takes no parameter and answers where the point call above left the object, so
            // the two calls must stay in this order.
            EXPECT_TRUE(near(on.deriv(1), image, 1e-11)) << t;
        }
    }
    // Without blocks for the cache the evaluation still answers.
    ZuImpPointOnCurve3d on(p, 11);
    on.transformBy(stretch);
    // The hooks are installed after the point and its matrix are set up, so only what the
    // evaluation itself requests is refused. The plain point at 11 is (3, 4, 6), and stretch
    // triples its x.
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    EXPECT_TRUE(near(on.point(11), ZuPoint3d(9, 4, 6)));
}

// The editing calls treat knots differently: setFitPointAt leaves them alone, while
// setControlPoint, addFitPointAt and deleteFitPointAt rebuild them from the chords.
TEST(ZuPolylineImp, FitPointEditing) {
    PolylineView p(elbow(), 0);
    const std::uint16_t known =
        ZuImpSplineEnt3d::kSplineLinearKnown | ZuImpSplineEnt3d::kSplinePlanarKnown;
    {
        p.setFlags(known | ZuImpSplineEnt3d::kSplinePeriodic);
        // The listener is attached after the flags are set, so the string holds just the events of
        // the edit.
        Listener heard(p);
        p.setFitPointAt(1, ZuPoint3d(0, 0, 5));
        // The second chord now runs from (0, 0, 5) to (3, 4, 12) and is about 8.6 long, yet its
        // span is still 12. After this call knots and chord lengths need not agree.
        EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 17})); // knots stay
        EXPECT_TRUE(p.fitPointAt(1).isEqualTo(ZuPoint3d(0, 0, 5), ZuTol()));
        // Moving a vertex can make the polyline bent or non-planar, so what was known about that
        // is dropped. Being periodic is not such a finding and survives.
        EXPECT_EQ(p.flags(), ZuImpSplineEnt3d::kSplinePeriodic);
        EXPECT_EQ(heard.events(), "mm");
    }
    {
        p.setFlags(known);
        Listener heard(p);
        // This puts the elbow's vertex back, so the rebuilt knots are 0, 5, 17 again. The next
        // call shortens the second chord to 1 and moves the last knot to 6.
        p.setControlPoint(1, ZuPoint3d(3, 4, 0));
        EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 17}));
        p.setControlPoint(2, ZuPoint3d(3, 4, 1));
        EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 6}));
        EXPECT_EQ(p.flags(), 0);
        // Two calls with three events each, against two events for one setFitPointAt.
        EXPECT_EQ(heard.events(), "mmmmmm");
    }
    {
        PolylineView q(elbow(), 1);
        Listener heard(q);
        q.addFitPointAt(1, ZuPoint3d(0, 0, 1));
        EXPECT_EQ(q.numFitPoints(), 4);
        // The vertices are now (0, 0, 0), (0, 0, 1), (3, 4, 0) and (3, 4, 12). The chords are 1,
        // the root of 9 + 16 + 1, and 12, added up from 0.
        const std::vector<double> expected{0, 1, 1 + std::sqrt(26.0), 13 + std::sqrt(26.0)};
        ASSERT_EQ(q.numKnots(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q.knotAt(i), expected[i], 1e-12);
        // The polyline was built periodic; inserting a vertex takes that away.
        EXPECT_FALSE(q.isPeriodic());
        // An index equal to the vertex count is valid here and appends. The new vertex is 8 beyond
        // (3, 4, 12), so the last knot grows from 13 to 21 plus the root.
        q.addFitPointAt(4, ZuPoint3d(3, 4, 20)); // at the end
        EXPECT_EQ(q.numFitPoints(), 5);
        EXPECT_NEAR(q.knotAt(4), 21 + std::sqrt(26.0), 1e-12);
        q.deleteFitPointAt(0);
        // Removing the first vertex starts the knots at 0 again instead of leaving them at the old
        // second knot.
        EXPECT_EQ(knotValues(q.knots()).front(), 0.0);
        EXPECT_EQ(q.numFitPoints(), 4);
        EXPECT_TRUE(q.fitPointAt(0).isEqualTo(ZuPoint3d(0, 0, 1), ZuTol()));
        // The events so far are kept before clearing. That they are not empty proves the listener
        // was working, which gives the empty string after the invalid calls its meaning.
        const std::string events = heard.events();
        heard.clear();
        // Indices outside the vertices change nothing.
        q.addFitPointAt(-1, ZuPoint3d());
        q.addFitPointAt(9, ZuPoint3d());
        // With four vertices the last one is at index 3, so 4 is already outside for deleting,
        // although it would be valid for adding.
        q.deleteFitPointAt(4);
        q.deleteFitPointAt(-1);
        q.setFitPointAt(7, ZuPoint3d());
        q.setControlPoint(-2, ZuPoint3d());
        EXPECT_EQ(q.numFitPoints(), 4);
        EXPECT_EQ(heard.events(), "");
        EXPECT_FALSE(events.empty());
    }
    WyArray<ZuPoint3d> copy;
    p.getFitPoints(copy);
    ASSERT_EQ(copy.length(), 3);
    ZuPoint3d out;
    p.getFitPointAt(2, out);
    EXPECT_TRUE(out.isEqualTo(copy[2], ZuTol()));
}

// Runs of vertices within the tolerance collapse to one. At the end of the polyline the last
// vertex wins over a near one before it, so the end point never moves.
TEST(ZuPolylineImp, CompressKeepsTheFirstAndTheLastVertex) {
    struct Row {
        std::vector<ZuPoint3d> in;
        double eps;
        std::vector<ZuPoint3d> out;
    };
    // In the third row all vertices lie within the tolerance, and the one left is the last, not
    // the first. In the fourth, 0.6 is only 0.1 from 0.5 and goes, while 2 is far enough to stay.
    // A tolerance of 0 still merges vertices that are exactly equal, as the fifth row shows.
    const Row rows[] = {
        {{{0, 0, 0}, {1e-12, 0, 0}, {1, 0, 0}}, 1e-10, {{0, 0, 0}, {1, 0, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1e-12, 0}}, 1e-10, {{0, 0, 0}, {1, 1e-12, 0}}},
        {{{0, 0, 0}, {1e-12, 0, 0}, {0, 1e-12, 0}}, 1e-10, {{0, 1e-12, 0}}},
        {{{0, 0, 0}, {0.5, 0, 0}, {0.6, 0, 0}, {2, 0, 0}},
         0.2,
         {{0, 0, 0}, {0.5, 0, 0}, {2, 0, 0}}},
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.0, {{0, 0, 0}, {1, 0, 0}}},
        {{{4, 4, 4}}, 1e-10, {{4, 4, 4}}},
        {{}, 1e-10, {}},
    };
    for (const Row& r : rows) {
        PolylineView p(points3(r.in), 0);
        p.setFlags(ZuImpSplineEnt3d::kSplinePeriodic);
        ZuTol tol;
        tol.setEqualPoint(r.eps);
        p.compressFitData(tol);
        ASSERT_EQ(p.numFitPoints(), static_cast<int>(r.out.size())) << r.in.size();
        double s = 0;
        for (int i = 0; i < p.numFitPoints(); ++i) {
            // Exact comparison, because surviving vertices are kept as they were and not averaged
            // with the ones dropped.
            EXPECT_EQ(p.fitPointAt(i).x, r.out[i].x);
            EXPECT_EQ(p.fitPointAt(i).y, r.out[i].y);
            if (i > 0)
                s += r.out[i].distanceTo(r.out[i - 1]);
            // The knots are rebuilt from the chords that remain: the fourth row ends with 0, 0.5
            // and 2.
            EXPECT_DOUBLE_EQ(p.knotAt(i), s);
        }
        // Compression drops the periodic flag even when no vertex goes, as with the single vertex.
        // The empty polyline is left out of this check.
        if (!r.in.empty()) {
            EXPECT_EQ(p.flags(), 0);
        }
    }
}

// A tolerance that is negative or not a number would count every vertex as within it of the
// previous one and merge five distinct vertices into one: the polyline stays as it was, flags
// and knots included, and hears no event.
TEST(ZuPolylineImp, CompressWithAnUnusableToleranceChangesNothing) {
    const std::vector<ZuPoint3d> in = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}, {4, 2, 5}};
    // Zero is not in this list: it is a usable tolerance, and the limit lies just below it.
    for (double eps : {kNaN, -1e-10, -std::numeric_limits<double>::infinity()}) {
        PolylineView p(points3(in), 0);
        p.setFlags(ZuImpSplineEnt3d::kSplinePeriodic);
        const std::vector<double> before = knotValues(p.knots());
        Listener heard(p);
        ZuTol tol;
        tol.setEqualPoint(eps);
        p.compressFitData(tol);
        ASSERT_EQ(p.numFitPoints(), 5) << eps;
        // A tolerance of 0.0 asks for exactly the same vertices.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(near(p.fitPointAt(i), in[i], 0.0)) << eps << " vertex " << i;
        EXPECT_EQ(knotValues(p.knots()), before) << eps;
        EXPECT_EQ(p.flags(), ZuImpSplineEnt3d::kSplinePeriodic) << eps;
        EXPECT_EQ(heard.events(), "") << eps;
    }
}

TEST(ZuPolylineImp, CopyAndAssignment) {
    PolylineView src(knots({0, 1, 3}), elbow());
    src.as2d();
    ZuImpObject* c = src.copy();
    ASSERT_NE(c, nullptr);
    const ZuImpPolyline3d& copy = *static_cast<ZuImpPolyline3d*>(c);
    // A polyline marked as 2D reports its kind here as the negative of the 2D id, unlike type(1),
    // which gives the positive one. The copy has to take the marking over.
    EXPECT_EQ(copy.entityType(), -Zu::kPolyline2d);
    EXPECT_EQ(knotValues(copy.knots()), (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(copy.isEqualTo(src, ZuTol()), 1);
    delete c;

    PolylineView dst;
    Listener heard(dst);
    // Assignment also carries the 2D marking across, and the listeners of the target hear a single
    // event.
    dst = src;
    EXPECT_EQ(dst.entityType(), -Zu::kPolyline2d);
    EXPECT_EQ(dst.numFitPoints(), 3);
    EXPECT_EQ(heard.events(), "m");

    // A copy whose blocks are refused is no copy.
    zutest::forEachAllocationFailure([&] {
        ZuImpObject* c2 = src.copy();
        // The result is either null or complete with its three vertices and three knots, never
        // something in between. Deleting null does nothing, so the delete below needs no test.
        if (c2) {
            EXPECT_EQ(static_cast<ZuImpPolyline3d*>(c2)->numFitPoints(), 3);
            EXPECT_EQ(static_cast<ZuImpPolyline3d*>(c2)->numKnots(), 3);
        }
        delete c2;
    });
}

TEST(ZuPolylineImp, SplitPiecesKeepTheirParametersAndShareTheSplitPoint) {
    const PolylineView p(elbow(), 0);
    ZuImpCurve3d* a = nullptr;
    ZuImpCurve3d* b = nullptr;

    // Inside a segment.
    p.getSplitCurves(2.5, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const ZuImpPolyline3d& left = *static_cast<ZuImpPolyline3d*>(a);
    const ZuImpPolyline3d& right = *static_cast<ZuImpPolyline3d*>(b);
    EXPECT_EQ(left.numFitPoints(), 2);
    EXPECT_EQ(right.numFitPoints(), 3);
    EXPECT_TRUE(near(left.fitPointAt(1), ZuPoint3d(1.5, 2, 0)));
    EXPECT_TRUE(near(right.fitPointAt(0), ZuPoint3d(1.5, 2, 0)));
    EXPECT_EQ(knotValues(left.knots()), (std::vector<double>{0, 2.5}));
    // The right piece starts at knot 2.5 and not at 0. Both pieces keep the old parameters, which
    // is why the loops below can evaluate piece and polyline at the same t.
    EXPECT_EQ(knotValues(right.knots()), (std::vector<double>{2.5, 5, 17}));
    EXPECT_EQ(left.endParam(), 2.5);
    EXPECT_EQ(right.startParam(), 2.5);
    EXPECT_EQ(left.entityType(), Zu::kPolyline3d);
    for (double t : {0.0, 1.0, 2.5})
        EXPECT_TRUE(near(left.evalPoint(t), p.evalPoint(t)));
    for (double t : {2.5, 4.0, 9.0, 17.0})
        EXPECT_TRUE(near(right.evalPoint(t), p.evalPoint(t)));
    delete a;
    delete b;

    // At an interior vertex: the pieces share it, neither doubles it.
    p.getSplitCurves(5.0, a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<ZuImpPolyline3d*>(a)->numFitPoints(), 2);
    EXPECT_EQ(static_cast<ZuImpPolyline3d*>(b)->numFitPoints(), 2);
    EXPECT_TRUE(
        static_cast<ZuImpPolyline3d*>(a)->endPoint().isEqualTo(ZuPoint3d(3, 4, 0), ZuTol()));
    EXPECT_TRUE(
        static_cast<ZuImpPolyline3d*>(b)->startPoint().isEqualTo(ZuPoint3d(3, 4, 0), ZuTol()));
    delete a;
    delete b;

    // At the ends: one piece is the whole polyline, the other its end vertex.
    p.getSplitCurves(17.0, a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<ZuImpPolyline3d*>(a)->numFitPoints(), 3);
    // The end of the knot range is a valid place to split, so the empty side is a polyline of one
    // vertex and not null.
    EXPECT_EQ(static_cast<ZuImpPolyline3d*>(b)->numFitPoints(), 1);
    delete a;
    delete b;

    // Outside the knot range, NaN, too few vertices: no pieces.
    const PolylineView single(points3({ZuPoint3d(1, 1, 1)}), 0);
    struct Row {
        const ZuImpPolyline3d* p;
        double t;
    };
    // The single vertex is asked at 0, its own knot, and is refused all the same, since it has no
    // segment to split.
    const Row none[] = {{&p, -1.0}, {&p, 17.5}, {&p, kNaN}, {&single, 0.0}};
    for (const Row& r : none) {
        // The value 8 is just a marker that is not null and is never followed. It shows that a
        // refused split writes null into both results instead of leaving them untouched.
        a = b = reinterpret_cast<ZuImpCurve3d*>(8);
        r.p->getSplitCurves(r.t, a, b);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
    }

    // A 2D polyline gives 2D pieces; refused blocks give none and leak nothing.
    PolylineView two(elbow(), 0);
    two.as2d();
    two.getSplitCurves(9.0, a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->entityType(), -Zu::kPolyline2d);
    EXPECT_EQ(b->entityType(), -Zu::kPolyline2d);
    delete a;
    delete b;
    zutest::forEachAllocationFailure([&] {
        ZuImpCurve3d* x = nullptr;
        ZuImpCurve3d* y = nullptr;
        two.getSplitCurves(9.0, x, y);
        // Both pieces or neither: a lone piece would leave the caller with half a polyline to
        // free.
        EXPECT_EQ(x == nullptr, y == nullptr);
        delete x;
        delete y;
    });
}

// A hit reports the index of the segment and the fraction s along it, from 0 to 1. This s is not a
// knot value.
TEST(ZuPolylineImp, PointContainment) {
    const PolylineView p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0)}), 0);
    const ZuTol tol; // 1e-10
    struct Row {
        ZuPoint3d q;
        int on;
        int segment;
        double s;
    };
    // In the second row the point is 1e-3 from the first segment, far more than the tolerance, so
    // the second segment holds it at 0.001 / 2 = 0.0005. The interior vertex fits both segments
    // and goes to the first one, with s = 1. Beyond the end, s is held at 1.
    const Row rows[] = {
        {{1, 0.5e-10, 0}, 1, 0, 0.5}, // half the tolerance off the middle
        {{2, 1e-3, 0}, 1, 1, 0.0005}, // just past the interior vertex: next segment
        {{2, 0, 0}, 1, 0, 1.0},       // the interior vertex: the first segment holding it
        {{0, 0, 0}, 1, 0, 0.0},
        {{2, 2 + 0.5e-10, 0}, 1, 1, 1.0}, // beyond the end, within the tolerance
        {{2, 2 + 1e-9, 0}, 0, -1, 0.0},   // beyond the end by more than the tolerance
        {{1, 1, 0}, 0, -1, 0.0},
        {{kNaN, 0, 0}, 0, -1, 0.0},
    };
    for (const Row& r : rows) {
        int segment = -1;
        double s = 0.0;
        EXPECT_EQ(p.isOn(r.q, segment, s, tol), r.on) << r.q.x << " " << r.q.y;
        EXPECT_EQ(p.isOn(r.q, tol), r.on);
        // Segment and fraction are compared for hits only; after a miss this test expects nothing
        // of them.
        if (r.on) {
            EXPECT_EQ(segment, r.segment) << r.q.x << " " << r.q.y;
            EXPECT_NEAR(s, r.s, 1e-9);
        }
    }
    const PolylineView single(points3({ZuPoint3d(1, 1, 1)}), 0);
    int segment = -1;
    double s = -1;
    // A single vertex has no segment, yet it counts as segment 0 at fraction 0. Both start at -1,
    // so the zeros must come from the call.
    EXPECT_EQ(single.isOn(ZuPoint3d(1, 1, 1), segment, s, tol), 1);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(PolylineView().isOn(ZuPoint3d(), tol), 0);
}

TEST(ZuPolylineImp, ProjectionFlattensAndMakesChordKnots) {
    const PolylineView p(knots({0, 1, 2}), elbow());
    const ZuImpPlanarEnt xy; // the XY plane
    ZuImpEntity3d* e = p.project(xy, ZuVector3d(0, 0, 1), ZuTol());
    ASSERT_NE(e, nullptr);
    const ZuImpPolyline3d& flat = *static_cast<ZuImpPolyline3d*>(e);
    EXPECT_EQ(flat.type(0), Zu::kPolyline3d);
    ASSERT_EQ(flat.numFitPoints(), 3);
    EXPECT_TRUE(near(flat.fitPointAt(2), ZuPoint3d(3, 4, 0)));
    // Flattening puts the third vertex (3, 4, 12) onto the second, so the last chord has no length
    // and knot 5 is repeated. The given knots 0, 1, 2 are not kept.
    EXPECT_EQ(knotValues(flat.knots()), (std::vector<double>{0, 5, 5}));
    EXPECT_EQ(flat.startParam(), 0.0); // the interval stays the copy's
    EXPECT_EQ(flat.endParam(), 2.0);
    delete e;
    // Along a slanted direction onto the plane z = 0.
    e = p.project(xy, ZuVector3d(1, 0, 1), ZuTol());
    ASSERT_NE(e, nullptr);
    // From (3, 4, 12) the direction (1, 0, 1) has to be followed back 12 steps to reach z = 0,
    // which takes x from 3 to -9.
    EXPECT_TRUE(near(static_cast<ZuImpPolyline3d*>(e)->fitPointAt(2), ZuPoint3d(-9, 4, 0)));
    delete e;
    // Whether the call gives a projection or null is left open; the result is simply deleted,
    // which is valid for both.
    zutest::forEachAllocationFailure([&] { delete p.project(xy, ZuVector3d(0, 0, 1), ZuTol()); });
}

TEST(ZuPolylineImp, BadInputGivesDefinedAnswers) {
    // NaN vertices: evaluation runs, containment and split refuse.
    PolylineView p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(kNaN, 0, 0), ZuPoint3d(1, 1, 1)}), 0);
    WyArray<ZuVector3d> d;
    p.evalPoint(0.5, 2, d);
    EXPECT_EQ(d.length(), 2);
    // The middle vertex belongs to both segments, so each has a NaN end. The intact last vertex is
    // still found.
    EXPECT_EQ(p.isOn(ZuPoint3d(1, 1, 1), ZuTol()), 1);
    EXPECT_EQ(p.isOn(ZuPoint3d(5, 5, 5), ZuTol()), 0);
    ZuImpCurve3d* a = nullptr;
    ZuImpCurve3d* b = nullptr;
    p.getSplitCurves(0.5, a, b);
    EXPECT_EQ(a, nullptr);
    p.compressFitData(ZuTol());
    EXPECT_GE(p.numFitPoints(), 1);
    // A NaN parameter evaluates to something, without reading beyond the vertices.
    const PolylineView q(elbow(), 0);
    q.evalPoint(kNaN, 1, d);
    // Only the number of derivatives is checked, as no particular value is expected for a NaN
    // parameter.
    EXPECT_EQ(d.length(), 1);
    // Zero and negative tolerances.
    ZuTol zero;
    zero.setEqualPoint(0.0);
    zero.setEqualVector(0.0);
    // The point lies exactly on the second segment, so its distance is 0, and a distance equal to
    // the tolerance counts as on.
    EXPECT_EQ(q.isOn(ZuPoint3d(3, 4, 6), zero), 1);
    PolylineView r(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)}), 0);
    r.compressFitData(zero);
    EXPECT_EQ(r.numFitPoints(), 2);
    ZuTol negative;
    negative.setEqualPoint(-1.0);
    // The duplicate is already gone, and the two vertices left are 1 apart; a negative tolerance
    // must not merge them.
    r.compressFitData(negative);
    EXPECT_EQ(r.numFitPoints(), 2);
    // Degeneracy of one vertex: a copy of the polyline.
    const PolylineView single(points3({ZuPoint3d(1, 1, 1)}), 0);
    // The variable starts as another kind, so finding kPolyline3d in it shows that the call wrote
    // its answer there.
    Zu::EntityId kind = Zu::kLine3d;
    EXPECT_NE(single.isDegenerate(kind, ZuTol()), 0);
    EXPECT_EQ(kind, Zu::kPolyline3d);
    EXPECT_EQ(q.isDegenerate(kind, ZuTol()), 0);
    // The extension library is not there for these tests.
    EXPECT_EQ(q.getExternalEntity(), nullptr);
    EXPECT_TRUE(near(firstDeriv(q, 11), ZuVector3d(0, 0, 1)));
}

// Everything that needs memory is made before the hooks start counting: the cache, its transformed
// copy and the array with room for three derivatives. Any request counted afterwards comes from
// the loop.
TEST(ZuPolylineImp, RepeatedEvaluationTakesNoBlocks) {
    const PolylineView p(elbow(), 0);
    ZuImpPointOnCurve3d on(p, 1.0);
    on.transformBy(ZuMatrix3d::rotation(0.3, ZuVector3d(0, 1, 0), ZuPoint3d()));
    on.point(); // the cache and its transformed copy are made here
    WyArray<ZuVector3d> derivs(3);
    zutest::CountingHooks hooks;
    for (int i = 0; i < 100; ++i) {
        // The parameters run from 0 to 16.83 and pass the knot at 5, so changing from one segment
        // to the next is covered too.
        const double t = 0.17 * i;
        on.point(t);
        on.deriv(1);
        p.evalPoint(t, 3, derivs);
        p.getPlineClosestPointTo(ZuPoint3d(t, 1, 2), on, ZuTol());
    }
    EXPECT_EQ(hooks.allocations(), 0);
}

// Evaluated directly, a polyline answers what a point on it answers, to the last bit, over the
// segments, at the vertices and outside the knots; a derivative array that cannot grow is left
// empty, the point still answered.
TEST(ZuPolylineImp, DirectEvaluationMatchesThePointOnIt) {
    const ZuImpPolyline3d p(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12),
                                     ZuPoint3d(-1, 2, 5), ZuPoint3d(0.5, 0.25, -3)}),
                            0);
    ZuImpPointOnCurve3d on(p);
    for (double t = -2.0; t <= p.endParam() + 2.0; t += 0.37) {
        // Steps of 0.37 would miss the vertices. Rounding down visits each whole number on the
        // way, including the knots 0, 5 and 17.
        for (double x : {t, std::floor(t)}) {
            WyArray<ZuVector3d> d;
            const ZuPoint3d direct = p.evalPoint(x, 3, d);
            ASSERT_EQ(d.length(), 3);
            const ZuPoint3d through = on.point(x);
            // These comparisons are exact on purpose: a different order of arithmetic in either
            // path could change the last bit and fail the test.
            EXPECT_EQ(direct.x, through.x);
            EXPECT_EQ(direct.y, through.y);
            EXPECT_EQ(direct.z, through.z);
            for (int k = 1; k <= 3; ++k) {
                // on.deriv answers at x only because on.point(x) was called just before.
                const ZuVector3d a = d[k - 1], b = on.deriv(k);
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << x << " " << k;
            }
        }
    }
    WyArray<ZuVector3d> d;
    zutest::CountingHooks hooks;
    hooks.failFrom(1);
    // The new array has no room yet, so its first growth is refused and it stays empty. Parameter
    // 6 is 1 past the knot at 5, which gives z = 1.
    const ZuPoint3d q = p.evalPoint(6.0, 2, d);
    EXPECT_EQ(d.length(), 0);
    EXPECT_TRUE(near(q, ZuPoint3d(3, 4, 1)));
}
