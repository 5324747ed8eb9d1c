// The composite curve: building the member list, the parameter maps both ways, evaluation
// against the members, copying, reversal, transformation, the members' lives through their
// links, and the whole-chain queries (closedness, planarity, length, explosion, bound block).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/RegionFixtures.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = kRegionPi;

std::vector<double> segParams(const ZuImpCompositeCurve3d& c) {
    WyArray<double> s;
    c.getSegParams(s);
    return std::vector<double>(s.asArrayPtr(), s.asArrayPtr() + s.length());
}

int memberCount(const ZuImpCompositeCurve3d& c) {
    WyArray<void*> list;
    c.getCurveList(list);
    return list.length();
}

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

ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// Three collinear-free segments of lengths 1, 2 and 3 along a staircase.
ZuImpCompositeCurve3d* staircase() {
    return ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
                           newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 2, 0)),
                           newSegment(ZuPoint3d(1, 2, 0), ZuPoint3d(4, 2, 0))});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Parameterisation

TEST(CompositeCurve, SegmentParametersAreTheAccumulatedLengths) {
    ZuImpCompositeCurve3d* c = staircase();
    const std::vector<double> s = segParams(*c);
    ASSERT_EQ(s.size(), 4u);
    const double want[] = {0, 1, 3, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], want[i], 1e-12);
    const ZuImpInterval iv = intervalOf(*c);
    EXPECT_TRUE(iv.isBounded());
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_EQ(iv.upperBound(), s[3]);

    struct Row {
        double t;
        int given;
        bool keep;
        int member;
        double local;
    };
    const Row rows[] = {
        {1.0, -1, false, 0, 1.0},   // a joint belongs to the member that ends there
        {1.0, 1, false, 1, 0.0},    // unless the caller names the one that starts there
        {-1.0, -1, false, 0, -1.0}, // extrapolated below
        {7.5, -1, false, 2, 1.5},   // and above: the last member
        {4.5, 0, false, 2, 0.5},    // a wrong index is not kept
        {4.5, 0, true, 0, 4.5},     // unless asked to
        {2.0, -1, false, 1, 0.5},
    };
    for (const Row& row : rows) {
        int i = row.given;
        double k = 0;
        const double u = c->globalToLocalParam(row.t, i, k, row.keep);
        EXPECT_EQ(i, row.member) << row.t;
        EXPECT_NEAR(u, row.local, 1e-12) << row.t;
    }
    delete c;
}

TEST(CompositeCurve, GlobalAndMemberParametersRoundTripOverEveryMember) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    const std::vector<double> s = segParams(*c);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_NEAR(s[4], 6 + kPi, 1e-10);
    for (int i = 0; i < 4; ++i) {
        const ZuImpInterval iv = intervalOf(*c->curve(i));
        const double a = iv.lowerBound(), b = iv.upperBound();
        EXPECT_NEAR(c->localToGlobalParam(a, i), s[i], 1e-12);
        EXPECT_NEAR(c->localToGlobalParam(b, i), s[i + 1], 1e-12);
        for (double f : {0.0, 0.125, 0.5, 0.875, 1.0}) {
            const double u = a + f * (b - a);
            const double t = c->localToGlobalParam(u, i);
            int j = i;
            double k;
            EXPECT_NEAR(c->globalToLocalParam(t, j, k, false), u, 1e-12);
            EXPECT_EQ(j, i);
            // Found by the search alone: at a joint, the member that ends there.
            j = -1;
            const double v = c->globalToLocalParam(t, j, k, false);
            if (f == 0.0 && i > 0) {
                EXPECT_EQ(j, i - 1);
                EXPECT_NEAR(v, intervalOf(*c->curve(i - 1)).upperBound(), 1e-12);
            } else {
                EXPECT_EQ(j, i);
                EXPECT_NEAR(v, u, 1e-12);
            }
        }
    }
    delete c;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

TEST(CompositeCurve, PointsAndDerivativesMatchTheMembers) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    const std::vector<double> s = segParams(*c);
    std::mt19937 gen(3);
    ZuImpPointOnCurve3d onC(*c);
    for (int i = 0; i < 4; ++i) {
        const ZuImpCurve3d* m = c->curve(i);
        const ZuImpInterval iv = intervalOf(*m);
        std::uniform_real_distribution<double> u(s[i], s[i + 1]);
        for (int k = 0; k < 10; ++k) {
            const double t = k == 0 ? 0.5 * (s[i] + s[i + 1]) : u(gen);
            const double scale = (iv.upperBound() - iv.lowerBound()) / (s[i + 1] - s[i]);
            const double local = iv.lowerBound() + (t - s[i]) * scale;
            WyArray<ZuVector3d> dm, dc;
            const ZuPoint3d pm = m->evalPoint(local, 2, dm);
            const ZuPoint3d pc = c->evalPoint(t, 2, dc);
            ASSERT_EQ(dc.length(), 2);
            expectNear(pc, pm, 1e-12);
            expectNear(dc[0], dm[0] * scale, 1e-12);
            expectNear(dc[1], dm[1] * (scale * scale), 1e-12);
            // Under arc length the speed of segments and circular arcs is 1.
            EXPECT_NEAR(dc[0].length(), 1.0, 1e-10);
            // The point on the composite evaluates through the same members.
            onC.setParameter(t);
            expectNear(onC.point(), pm, 1e-12);
            expectNear(onC.deriv(1), dc[0], 1e-12);
            expectNear(onC.deriv(2), dc[1], 1e-12);
        }
        // The joints are the members' end points.
        expectNear(c->evalPoint(s[i + 1]), m->evalPoint(iv.upperBound()), 1e-12);
    }
    delete c;
}

TEST(CompositeCurve, AMemberOverAShortSpanScalesItsDerivatives) {
    // A segment over [0, 1] whose span in the composite is its length, 5.
    ZuImpCompositeCurve3d* c = ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0))});
    WyArray<ZuVector3d> d;
    c->evalPoint(2.5, 3, d);
    ASSERT_EQ(d.length(), 3);
    expectNear(d[0], ZuVector3d(0.6, 0.8, 0), 1e-15);
    expectNear(d[1], ZuVector3d(), 0.0);
    expectNear(d[2], ZuVector3d(), 0.0);
    delete c;
}

TEST(CompositeCurve, AnEmptyCompositeEvaluatesToTheOriginAtEveryOrder) {
    const WyArray<void*> none;
    ZuImpCompositeCurve3d c(none, 1);
    EXPECT_EQ(memberCount(c), 0);
    EXPECT_EQ(segParams(c), std::vector<double>{0.0});
    EXPECT_EQ(intervalOf(c).upperBound(), 0.0);
    // The point first, then a derivative on the same record: the second evaluation finds no
    // member to ask either.
    ZuImpPointOnCurve3d p(c, 0.5);
    expectNear(p.point(), ZuPoint3d(), 0.0);
    expectNear(p.deriv(1), ZuVector3d(), 0.0);
    expectNear(p.deriv(2), ZuVector3d(), 0.0);
    WyArray<ZuVector3d> d;
    expectNear(c.evalPoint(1.0, 2, d), ZuPoint3d(), 0.0);
    ASSERT_EQ(d.length(), 2);
    expectNear(d[1], ZuVector3d(), 0.0);
    int i = 7;
    double k = 3;
    EXPECT_EQ(c.globalToLocalParam(1.0, i, k, false), 0.0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(k, 1.0);
    EXPECT_EQ(c.localToGlobalParam(1.0, 0), 0.0);
    EXPECT_EQ(c.curve(0), nullptr);
    EXPECT_EQ(c.length(0, 1, 1e-10), 0.0);
    // Degenerate, to a point: the kind is written for callers that read it.
    Zu::EntityId kind = Zu::kEntity3d;
    EXPECT_EQ(c.isDegenerate(kind, ZuContext::gTol), 1);
    EXPECT_EQ(kind, Zu::kPosition3d);
}

TEST(CompositeCurve, ParametersBeyondTheChainAreExtrapolatedOnItsEndMembers) {
    ZuImpCompositeCurve3d* c = staircase();
    // Far above s(n) the search must stop at the last member (no reading past the end).
    expectNear(c->evalPoint(1e6), ZuPoint3d(4 + 1e6 - 6, 2, 0), 1e-6);
    expectNear(c->evalPoint(-2), ZuPoint3d(-2, 0, 0), 1e-12);
    const ZuPoint3d nan = c->evalPoint(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan.x));
    delete c;
}

TEST(CompositeCurve, APointBoundBeforeAppendEvaluatesTheNewMember) {
    ZuImpCompositeCurve3d* c = ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0))});
    ZuImpPointOnCurve3d p(*c, 0.5);
    expectNear(p.point(), ZuPoint3d(0.5, 0, 0), 1e-15);
    ZuImpLinearEnt3d* more = newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 3, 0));
    c->append(more);
    more->deleteIfNotUsed();
    EXPECT_EQ(intervalOf(*c).upperBound(), 4.0);
    // The cache made for one member grows a slot for the new one.
    p.setParameter(2.5);
    expectNear(p.point(), ZuPoint3d(1, 1.5, 0), 1e-15);
    // A null curve, or one that is a point, is not appended.
    c->append(nullptr);
    TestCurve point(makeLine(ZuPoint3d(1, 1, 1), ZuVector3d()), ZuImpInterval(0, 1));
    point.setDegenerate(Zu::kPosition3d);
    c->append(&point);
    EXPECT_EQ(memberCount(*c), 2);
    delete c;
}

// ---------------------------------------------------------------------------------------------
// Building the member list

TEST(CompositeCurve, DegenerateAndNullInputsAreLeftOut) {
    TestCurve point(makeLine(ZuPoint3d(1, 1, 1), ZuVector3d()), ZuImpInterval(0, 1));
    point.setDegenerate(Zu::kPosition3d);
    TestCurve segmentLike(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuImpInterval(0, 1));
    segmentLike.setDegenerate(Zu::kLineSeg3d); // degenerate, but not to a point: it stays
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    WyArray<void*> list = curveList({&point, &seg, nullptr, &segmentLike});
    ZuImpCompositeCurve3d c(list, 1);
    ASSERT_EQ(memberCount(c), 2);
    EXPECT_EQ(c.curve(0), &seg);
    EXPECT_EQ(c.curve(1), &segmentLike);
    // Borrowed members are linked, not owned.
    EXPECT_EQ(c.numMembers(kLinkCompositeMember), 2);
}

TEST(CompositeCurve, NestedCompositesAndPolylinesComeApartOnlyWhenExploded) {
    WyArray<ZuPoint3d> vertices;
    for (const ZuPoint3d& p :
         {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 1, 0)})
        vertices.append(p);
    ZuImpPolyline3d pline(vertices, 0);
    ZuImpCompositeCurve3d* inner = staircase();
    ZuImpLinearEnt3d tail(ZuPoint3d(2, 1, 0), ZuPoint3d(2, 5, 0), 1, 1);
    {
        WyArray<void*> list = curveList({&pline, inner, &tail});
        ZuImpCompositeCurve3d whole(list, 0);
        EXPECT_EQ(memberCount(whole), 3);
        EXPECT_EQ(whole.curve(0), &pline);
        EXPECT_EQ(whole.curve(1), inner);
        ZuImpCompositeCurve3d flat(list, 1);
        // Three new segments of the polyline, the three members of the nested composite, and
        // the tail.
        ASSERT_EQ(memberCount(flat), 7);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(flat.curve(i)->isKindOf(Zu::kLineSeg3d, 1));
            expectNear(flat.curve(i)->evalPoint(0), vertices[i], 0.0);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(flat.curve(3 + i), inner->curve(i));
        EXPECT_EQ(flat.curve(6), &tail);
        const std::vector<double> s = segParams(flat);
        EXPECT_NEAR(s.back(), 3 + 6 + 4, 1e-12);
    }
    // The polyline's segments went with the composite that owned them; the nested one's
    // members are still its own.
    EXPECT_EQ(memberCount(*inner), 3);
    expectNear(inner->curve(2)->evalPoint(1), ZuPoint3d(4, 2, 0), 0.0);
    delete inner;
}

TEST(CompositeCurve, ANestedCompositesInvalidArcsBecomeTheOuterOnes) {
    ZuImpCompositeCurve3d* inner = staircase();
    ZuImpEllipArc3d arc(ZuPoint3d(1, 0, 0), ZuVector3d::kXAxis, ZuVector3d::kYAxis, 0.5, 0.5, 0, 1);
    inner->createLink(arc, kLinkDroppedArc);
    WyArray<void*> list = curveList({inner});
    ZuImpCompositeCurve3d outer(list, 1);
    WyArray<void*> arcs;
    outer.getInvalidArcs(arcs);
    ASSERT_EQ(arcs.length(), 1);
    EXPECT_EQ(arcs[0], &arc);
    ZuImpCompositeCurve3d kept(list, 0);
    kept.getInvalidArcs(arcs);
    EXPECT_EQ(arcs.length(), 0);
    outer.removeAllLinks();
    kept.removeAllLinks();
    inner->removeAllLinks(kLinkDroppedArc);
    delete inner;
}

TEST(CompositeCurve, TinySegmentsMergeIntoTheirNeighbours) {
    const double tiny = 5e-11; // shorter than the point tolerance, longer than the vector one
    struct Row {
        const char* name;
        bool arcsAround;
        int members;
    };
    // A repeated vertex of a polyline gives a piece of no length: it goes, and the segment
    // before it is stretched to its end.
    {
        WyArray<ZuPoint3d> v;
        for (const ZuPoint3d& p :
             {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)})
            v.append(p);
        ZuImpPolyline3d pline(v, 0);
        WyArray<void*> list = curveList({&pline});
        ZuImpCompositeCurve3d c(list, 1);
        ASSERT_EQ(memberCount(c), 2);
        expectNear(c.curve(0)->evalPoint(1), ZuPoint3d(1, 0, 0), 0.0);
        EXPECT_NEAR(segParams(c).back(), 2.0, 1e-12);
    }
    // A short segment given directly between two segments: the one before reaches across it.
    {
        ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
        ZuImpLinearEnt3d s(ZuPoint3d(1, 0, 0), ZuPoint3d(1 + tiny, 0, 0), 1, 1);
        ZuImpLinearEnt3d b(ZuPoint3d(1 + tiny, 0, 0), ZuPoint3d(1 + tiny, 1, 0), 1, 1);
        WyArray<void*> list = curveList({&a, &s, &b});
        ZuImpCompositeCurve3d c(list, 1);
        ASSERT_EQ(memberCount(c), 2);
        EXPECT_EQ(c.curve(0), &a);
        EXPECT_EQ(c.curve(1), &b);
        expectNear(a.evalPoint(1), ZuPoint3d(1 + tiny, 0, 0), 0.0);
    }
    // Between two arcs it stays; at the end of an open chain it goes; alone it stays.
    {
        ZuImpEllipArc3d* a1 = newArc(ZuPoint3d(0, 1, 0), 1, -kPi / 2, 0);
        ZuImpLinearEnt3d s(ZuPoint3d(1, 1, 0), ZuPoint3d(1, 1 + tiny, 0), 1, 1);
        ZuImpEllipArc3d* a2 = newArc(ZuPoint3d(0, 1 + tiny, 0), 1, 0, kPi / 2);
        WyArray<void*> list = curveList({a1, &s, a2});
        ZuImpCompositeCurve3d between(list, 1);
        EXPECT_EQ(memberCount(between), 3);
        WyArray<void*> atEnd = curveList({a1, &s});
        ZuImpCompositeCurve3d end(atEnd, 1);
        EXPECT_EQ(memberCount(end), 1);
        WyArray<void*> alone = curveList({&s});
        ZuImpCompositeCurve3d single(alone, 1);
        EXPECT_EQ(memberCount(single), 1);
        between.removeAllLinks();
        end.removeAllLinks();
        delete a1;
        delete a2;
    }
}

TEST(CompositeCurve, ATinySegmentOfA2DChainMergesToo) {
    const double tiny = 5e-11;
    ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d s(ZuPoint3d(1, 0, 0), ZuPoint3d(1 + tiny, 0, 0), 1, 1);
    ZuImpLinearEnt3d b(ZuPoint3d(1 + tiny, 0, 0), ZuPoint3d(1 + tiny, 1, 0), 1, 1);
    for (ZuImpLinearEnt3d* l : {&a, &s, &b})
        l->setEntity2d(nullptr, Zu::kLineSeg2d);
    WyArray<void*> list = curveList({&a, &s, &b});
    ZuImpCompositeCurve3d c(list, 1);
    EXPECT_EQ(memberCount(c), 2);
}

TEST(CompositeCurve, OwnedMembersLiveOnTheirLinksAndBorrowedOnesOutliveTheComposite) {
    const int before = TestCurve::live();
    TestCurve borrowed(makeCircle(1.0), ZuImpInterval(0, kPi));
    TestCurve* owned = new TestCurve(makeCircle(1.0, ZuPoint3d(-2, 0, 0)), ZuImpInterval(0, kPi));
    TestCurve* shared =
        new TestCurve(makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)), ZuImpInterval(0, 1));
    WyArray<void*> list = curveList({&borrowed, owned, shared});
    ZuImpCompositeCurve3d* a = new ZuImpCompositeCurve3d(list, 1);
    ZuImpCompositeCurve3d* b = new ZuImpCompositeCurve3d(curveList({shared}), 1);
    EXPECT_EQ(owned->deleteIfNotUsed(), 0);
    EXPECT_EQ(shared->deleteIfNotUsed(), 0);
    EXPECT_EQ(TestCurve::live(), before + 3);
    // A set that drops the owned member lets it go; the shared one lives on b's link.
    a->set(curveList({&borrowed, shared}), 1);
    EXPECT_EQ(TestCurve::live(), before + 2);
    delete a;
    EXPECT_EQ(TestCurve::live(), before + 2);
    delete b;
    EXPECT_EQ(TestCurve::live(), before + 1);
    EXPECT_EQ(borrowed.numOwners(kLinkCompositeMember), 0);
}

TEST(CompositeCurve, AMemberDestroyedOutrightLeavesTheChain) {
    ZuImpLinearEnt3d first(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d* middle = newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 2, 0));
    ZuImpLinearEnt3d last(ZuPoint3d(1, 2, 0), ZuPoint3d(4, 2, 0), 1, 1);
    ZuImpCompositeCurve3d c(curveList({&first, middle, &last}), 1);
    ZuImpPointOnCurve3d p(c, 2.0);
    p.point();
    // The owner of the middle segment deletes it without asking the composite.
    delete middle;
    ASSERT_EQ(memberCount(c), 2);
    EXPECT_EQ(c.curve(1), &last);
    EXPECT_NEAR(segParams(c).back(), 4.0, 1e-12);
    p.setParameter(2.5);
    expectNear(p.point(), ZuPoint3d(2.5, 2, 0), 1e-12);
}

TEST(CompositeCurve, NoCurveBecomesPartOfItself) {
    // a inside b, then b (or an offset over a, or one over b) offered to a: a would evaluate
    // through itself without end. Such a curve is left out; the rest is taken.
    ZuImpLinearEnt3d first(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d second(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 2, 0), 1, 1);
    ZuImpCompositeCurve3d a(curveList({&first}), 1);
    ZuImpCompositeCurve3d b(curveList({&a}), 0);
    ZuImpOffsetCurve3d overA(a, ZuVector3d::kZAxis, 0.5, 1);
    ZuImpOffsetCurve3d overB(b, ZuVector3d::kZAxis, 0.5, 1);
    struct Row {
        const char* what;
        ZuImpCurve3d* curve;
        int explode;
    };
    const Row rows[] = {{"itself", &a, 0},
                        {"its holder", &b, 0},
                        {"an offset over it", &overA, 0},
                        {"an offset over its holder", &overB, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        a.set(curveList({&second, row.curve}), row.explode);
        ASSERT_EQ(memberCount(a), 1);
        EXPECT_EQ(a.curve(0), &second);
        expectNear(a.evalPoint(1.5), ZuPoint3d(1, 1.5, 0), 1e-15);
        // Past the end, on the last member.
        expectNear(a.evalPoint(10.0), ZuPoint3d(1, 10, 0), 1e-14);
        a.append(row.curve);
        EXPECT_EQ(memberCount(a), 1);
    }
    // Exploded, the offset over a comes apart into offsets over a's present members, which
    // lead back to nothing: they are taken. The offset kept the span a had when it was made,
    // [0, 1], now the first half of second: a runs along second, then beside that half.
    a.set(curveList({&second, &overA}), 1);
    ASSERT_EQ(memberCount(a), 2);
    EXPECT_EQ(a.curve(0), &second);
    ASSERT_TRUE(a.curve(1)->isKindOf(Zu::kOffsetCurve3d, 0));
    EXPECT_EQ(static_cast<const ZuImpOffsetCurve3d*>(a.curve(1))->curve(), &second);
    ZuImpInterval whole;
    a.getInterval(whole, 0, 0);
    expectNear(a.evalPoint(whole.upperBound()), ZuPoint3d(0.5, 1, 0), 1e-12);
    a.set(curveList({&second}), 0);
    // b still runs through a (over the span a had when b was built).
    expectNear(b.evalPoint(0.5), a.evalPoint(1.0), 1e-15);
    // An offset is not set onto a composite that holds it either.
    ZuImpOffsetCurve3d o(first, ZuVector3d::kZAxis, 0.25, 1);
    ZuImpCompositeCurve3d holder(curveList({&o}), 0);
    o.setCurve(holder);
    EXPECT_EQ(o.curve(), &first);
    // The holder still runs along the offset of the first segment.
    const ZuPoint3d p = holder.evalPoint(0.5);
    EXPECT_NEAR(p.y, 0.25, 1e-15);
    EXPECT_NEAR(p.x, 0.5, 1e-2);
}

// ---------------------------------------------------------------------------------------------
// Copy, reverse, transform

TEST(CompositeCurve, CopiesAreEqualAndIndependent) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    ZuImpCompositeCurve3d* d = static_cast<ZuImpCompositeCurve3d*>(c->copy());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->isEqualTo(*c, ZuContext::gTol), 1);
    EXPECT_NE(d->curve(0), c->curve(0));
    EXPECT_EQ(segParams(*d), segParams(*c));
    d->translateBy(ZuVector3d(0, 0, 1));
    EXPECT_EQ(d->isEqualTo(*c, ZuContext::gTol), 0);
    expectNear(c->evalPoint(1.0), ZuPoint3d(1, 0, 0), 1e-12);
    // A 2D composite keeps its code in its copy.
    c->setEntity2d(nullptr, Zu::kCompositeCurve2d);
    ZuImpCompositeCurve3d* e = static_cast<ZuImpCompositeCurve3d*>(c->copy());
    EXPECT_EQ(e->entityType(), -Zu::kCompositeCurve2d);
    EXPECT_EQ(e->isKindOf(Zu::kCurve2d, 1), 1);
    EXPECT_EQ(e->isKindOf(Zu::kCompositeCurve3d, 0), 1);
    delete e;
    delete d;
    delete c;
}

TEST(CompositeCurve, AssignmentSharesTheSourcesMembers) {
    const int before = TestCurve::live();
    ZuImpCompositeCurve3d* src = squareWithSemicircle();
    src->setInterval(ZuImpInterval(1.0, 3.0), 0);
    TestCurve* former =
        new TestCurve(makeLine(ZuPoint3d(0, 0, 5), ZuVector3d(1, 0, 0)), ZuImpInterval(0, 1));
    ZuImpCompositeCurve3d* dst = ownedComposite({former});
    dst->setEntity2d(nullptr, Zu::kCompositeCurve2d);
    ZuImpPointOnCurve3d on(*dst, 0.5);
    // (The test curve's length, and so its span, comes from the loose quadrature.)
    EXPECT_NEAR(on.point().x, 0.5, 1e-2);
    EXPECT_EQ(on.point().z, 5.0);
    EXPECT_EQ(TestCurve::live(), before + 1);

    *dst = *src;
    // The former owned member is let go; the source's members are linked by both composites.
    EXPECT_EQ(TestCurve::live(), before);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dst->curve(i), src->curve(i));
        EXPECT_EQ(src->curve(i)->numOwners(kLinkCompositeMember), 2);
    }
    EXPECT_EQ(dst->curve(4), nullptr);
    // The code and the narrowed interval come along; the segment parameters are computed anew.
    EXPECT_EQ(dst->entityType(), Zu::kCompositeCurve3d);
    EXPECT_EQ(intervalOf(*dst).lowerBound(), 1.0);
    EXPECT_EQ(intervalOf(*dst).upperBound(), 3.0);
    EXPECT_EQ(segParams(*dst), segParams(*src));
    EXPECT_EQ(dst->isEqualTo(*src, ZuContext::gTol), 1);
    // The point on the target heard of the change.
    expectNear(on.point(), ZuPoint3d(0.5, 0, 0), 1e-15);

    // The members are the source's: they outlive the target, and go with the source.
    delete dst;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(src->curve(i)->numOwners(kLinkCompositeMember), 1);
    expectNear(src->evalPoint(3.0), ZuPoint3d(2, 1, 0), 1e-12);
    delete src;
}

TEST(CompositeCurve, ReversalMirrorsTheParameter) {
    ZuImpCompositeCurve3d* c = staircase();
    ZuImpCompositeCurve3d* r = static_cast<ZuImpCompositeCurve3d*>(c->copy());
    r->reverseParam();
    const std::vector<double> s = segParams(*r);
    const double want[] = {0, 3, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], want[i], 1e-12);
    for (double t : {0.0, 0.3, 1.0, 2.2, 3.0, 4.9, 6.0}) {
        expectNear(r->evalPoint(t), c->evalPoint(6 - t), 1e-12);
        WyArray<ZuVector3d> dr, dc;
        r->evalPoint(t, 1, dr);
        c->evalPoint(6 - t, 1, dc);
        if (t != 3.0 && t != 5.0 && t != 0.0 && t != 6.0) // not at a joint
            expectNear(dr[0], -dc[0], 1e-12);
    }
    EXPECT_EQ(intervalOf(*r).upperBound(), intervalOf(*c).upperBound());
    delete r;
    delete c;
}

TEST(CompositeCurve, TransformationsScaleTheParametersAndMoveTheMembers) {
    ZuImpCompositeCurve3d* c = staircase();
    ZuImpCompositeCurve3d* d = static_cast<ZuImpCompositeCurve3d*>(c->copy());
    d->transformBy(ZuMatrix3d::scaling(2.0, ZuPoint3d(1, 1, 1)));
    EXPECT_NEAR(segParams(*d).back(), 12.0, 1e-12);
    EXPECT_NEAR(intervalOf(*d).upperBound(), 12.0, 1e-12);
    expectNear(d->evalPoint(8.0), ZuPoint3d(1, 1, 1) + (c->evalPoint(4.0) - ZuPoint3d(1, 1, 1)) * 2,
               1e-12);
    const ZuMatrix3d turn = ZuMatrix3d::rotation(0.8, ZuVector3d(1, 1, 0), ZuPoint3d(2, 0, 0));
    ZuImpCompositeCurve3d* e = static_cast<ZuImpCompositeCurve3d*>(c->copy());
    e->transformBy(turn);
    EXPECT_NEAR(intervalOf(*e).upperBound(), 6.0, 1e-12);
    for (double t : {0.5, 2.0, 5.5})
        expectNear(e->evalPoint(t), turn * c->evalPoint(t), 1e-12);
    delete e;
    delete d;
    delete c;
}

TEST(CompositeCurve, AMemberListedTwiceIsTransformedAndReversedOnce) {
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpCompositeCurve3d c(curveList({&seg, &seg}), 1);
    ASSERT_EQ(memberCount(c), 2);
    c.translateBy(ZuVector3d(0, 5, 0));
    expectNear(seg.evalPoint(0), ZuPoint3d(0, 5, 0), 0.0);
    c.reverseParam();
    expectNear(seg.evalPoint(0), ZuPoint3d(1, 5, 0), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Whole-chain queries

TEST(CompositeCurve, ATriangleIsClosedAndPlanarInItsPlane) {
    const ZuPoint3d a(0, 0, 1), b(2, 0, 2), d(1, 3, 0);
    ZuImpCompositeCurve3d* c =
        ownedComposite({newSegment(a, b), newSegment(b, d), newSegment(d, a)});
    EXPECT_EQ(c->isClosed(ZuContext::gTol), 1);
    ZuImpPlanarEnt plane;
    ASSERT_EQ(c->isPlanar(plane, ZuContext::gTol), 1);
    // The normal of the first two sides: the second's direction x the first's.
    const ZuVector3d want = (d - b).crossProduct(b - a).normal(ZuContext::gTol);
    expectNear(plane.normal(), want, 1e-12);
    for (const ZuPoint3d& p : {a, b, d})
        EXPECT_NEAR((p - plane.pointOnPlane()).dotProduct(plane.normal()), 0, 1e-12);
    // Open it: no longer closed; push a vertex off the plane: no longer planar.
    ZuImpCompositeCurve3d* open = ownedComposite({newSegment(a, b), newSegment(b, d)});
    EXPECT_EQ(open->isClosed(ZuContext::gTol), 0);
    ZuImpCompositeCurve3d* skew =
        ownedComposite({newSegment(a, b), newSegment(b, d), newSegment(d, ZuPoint3d(0, 0, 3))});
    EXPECT_EQ(skew->isPlanar(plane, ZuContext::gTol), 0);
    delete skew;
    delete open;
    delete c;
}

TEST(CompositeCurve, PlanarityFromAnArcAndFromColinearSegments) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    ZuImpPlanarEnt plane;
    ASSERT_EQ(c->isPlanar(plane, ZuContext::gTol), 1);
    EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-12);
    // Two colinear segments: planar, and the plane is not written.
    ZuImpCompositeCurve3d* line =
        ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1)),
                        newSegment(ZuPoint3d(1, 1, 1), ZuPoint3d(3, 3, 3))});
    ZuImpPlanarEnt untouched(ZuPoint3d(5, 5, 5), ZuVector3d(1, 0, 0));
    EXPECT_EQ(line->isPlanar(untouched, ZuContext::gTol), 1);
    expectNear(untouched.pointOnPlane(), ZuPoint3d(5, 5, 5), 0.0);
    // An arc that leaves the plane of the first two segments.
    ZuImpCompositeCurve3d* bent = ownedComposite(
        {newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
         newSegment(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0)),
         newArc(ZuPoint3d(2, 2, 1), 1.0, -kPi / 2, 0, ZuVector3d::kXAxis, ZuVector3d::kZAxis)});
    EXPECT_EQ(bent->isPlanar(plane, ZuContext::gTol), 0);
    delete bent;
    delete line;
    delete c;
}

TEST(CompositeCurve, LengthAndTheParameterAtALength) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    const double total = 6 + kPi;
    EXPECT_NEAR(c->length(0, total, 1e-10), total, 1e-9);
    EXPECT_NEAR(c->length(1, 4.5, 1e-10), 3.5, 1e-9);
    EXPECT_EQ(c->length(4.5, 1, 1e-10), 0.0);
    EXPECT_NEAR(c->paramAtLength(0, total, 1, 1e-10), total, 1e-9);
    EXPECT_NEAR(c->paramAtLength(total, -total, 1, 1e-10), 0.0, 1e-9);
    EXPECT_NEAR(c->paramAtLength(total, total, 0, 1e-10), 0.0, 1e-9);
    EXPECT_EQ(c->paramAtLength(2.5, 0.0, 1, 1e-10), 2.5);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0, total);
    for (int k = 0; k < 20; ++k) {
        const double a = u(gen), l = u(gen);
        const double forward = c->paramAtLength(a, l, 1, 1e-10);
        if (a + l < total)
            EXPECT_NEAR(forward, a + l, 1e-8) << a << " " << l;
        else
            EXPECT_NEAR(forward, total, 1e-8);
        const double backward = c->paramAtLength(a, l, 0, 1e-10);
        EXPECT_NEAR(backward, std::max(0.0, a - l), 1e-8) << a << " " << l;
    }
    delete c;
}

// A tolerance that is negative or not a number: the parameter at a length answers the datum,
// its failure result, as every curve's does (the members' NaN lengths once walked the search to
// the composite's end).
TEST(CompositeCurve, TheParameterAtALengthRefusesAnUnusableTolerance) {
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    const double total = 6 + kPi;
    for (double tol : {std::numeric_limits<double>::quiet_NaN(), -1e-10}) {
        EXPECT_EQ(c->paramAtLength(1.5, 2.0, 1, tol), 1.5) << tol;
        EXPECT_EQ(c->paramAtLength(1.5, 0.5 * total, 0, tol), 1.5) << tol;
    }
    EXPECT_NEAR(c->paramAtLength(1.5, 2.0, 1, 1e-10), 3.5, 1e-9);
    delete c;
}

TEST(CompositeCurve, ExplosionOverARange) {
    ZuImpCompositeCurve3d* c = staircase();
    const std::vector<double> s = segParams(*c);
    WyArray<void*> pieces;
    WyArray<int> made;
    // From a joint to a joint: only member 1, whole and not new.
    const ZuImpInterval joints(s[1], s[2]);
    ASSERT_EQ(c->explode(pieces, made, &joints), 1);
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_EQ(pieces[0], c->curve(1));
    EXPECT_EQ(made[0], 0);
    // From inside member 0: a new view of its part, then member 1.
    const ZuImpInterval part(0.5, s[2]);
    ASSERT_EQ(c->explode(pieces, made, &part), 1);
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 0);
    ZuImpCurve3d* view = static_cast<ZuImpCurve3d*>(pieces[0]);
    EXPECT_TRUE(view->isKindOf(Zu::kOffsetCurve3d, 0));
    const ZuImpInterval viewed = intervalOf(*view);
    EXPECT_NEAR(viewed.lowerBound(), 0.5, 1e-15);
    EXPECT_NEAR(viewed.upperBound(), 1.0, 1e-15);
    expectNear(view->evalPoint(0.75), ZuPoint3d(0.75, 0, 0), 1e-15);
    view->deleteIfNotUsed();
    // The whole composite: its members.
    ASSERT_EQ(c->explode(pieces, made, nullptr), 1);
    EXPECT_EQ(pieces.length(), 3);
    // From the very end of an open chain: nothing (a closed one would wrap round).
    const ZuImpInterval end(s[3], s[3]);
    ASSERT_EQ(c->explode(pieces, made, &end), 1);
    EXPECT_EQ(pieces.length(), 0);
    delete c;
}

TEST(CompositeCurve, AClosedMemberAtAnEndOfTheRangeIsKept) {
    // A full circle starts where it ends: the range's start tells by parameter that it is at
    // the circle's start.
    ZuImpCompositeCurve3d* c = ownedComposite({newArc(ZuPoint3d(0, 0, 0), 1, 0, 2 * kPi),
                                               newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0)),
                                               newArc(ZuPoint3d(4, 0, 0), 1, kPi, 3 * kPi)});
    WyArray<void*> pieces;
    WyArray<int> made;
    ASSERT_EQ(c->explode(pieces, made, nullptr), 1);
    ASSERT_EQ(pieces.length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[i], c->curve(i));
        EXPECT_EQ(made[i], 0);
    }
    // The box reaches past the two circles by no more than their own blocks do.
    const ZuImpBoundBlock3d box = c->boundBlock(3, intervalOf(*c), 0);
    ZuPoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    ZuPoint3d lo0, hi0, lo2, hi2;
    c->curve(0)->boundBlock(3, intervalOf(*c->curve(0)), 0).getMinMaxPoints(lo0, hi0);
    c->curve(2)->boundBlock(3, intervalOf(*c->curve(2)), 0).getMinMaxPoints(lo2, hi2);
    EXPECT_NEAR(lo.x, lo0.x - 1e-8, 1e-12);
    EXPECT_NEAR(hi.x, hi2.x + 1e-8, 1e-12);
    EXPECT_NEAR(lo.y, std::min(lo0.y, lo2.y) - 1e-8, 1e-12);
    EXPECT_LT(lo0.x, -1.0);
    EXPECT_GT(hi2.x, 5.0);
    delete c;
}

TEST(CompositeCurve, TheBoxOfAnLShapeHoldsBothSegmentsWithTheirMargins) {
    ZuImpCompositeCurve3d* c = ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(3, 0, 0)),
                                               newSegment(ZuPoint3d(3, 0, 0), ZuPoint3d(3, 2, 0))});
    // The box of the two segments' own boxes (each with its margin), widened by 1e-8 more.
    ZuPoint3d lo, hi, want[2], wantHi[2];
    for (int i = 0; i < 2; ++i)
        c->curve(i)->boundBlock(3, intervalOf(*c->curve(i)), 0).getMinMaxPoints(want[i], wantHi[i]);
    const ZuImpBoundBlock3d box = c->boundBlock(3, intervalOf(*c), 0);
    EXPECT_TRUE(box.isBox());
    box.getMinMaxPoints(lo, hi);
    for (unsigned j = 0; j < 3; ++j) {
        EXPECT_NEAR(lo[j], std::min(want[0][j], want[1][j]) - 1e-8, 1e-12) << j;
        EXPECT_NEAR(hi[j], std::max(wantHi[0][j], wantHi[1][j]) + 1e-8, 1e-12) << j;
    }
    // The oriented block holds every sample of the chain as well.
    const ZuImpBoundBlock3d block = c->boundBlock(3, intervalOf(*c), 1);
    for (double t = 0; t <= 5.0; t += 0.25)
        EXPECT_TRUE(block.contains(c->evalPoint(t), 1e-9)) << t;
    // Over a part of the chain only that part's blocks count.
    const ZuImpBoundBlock3d part = c->boundBlock(3, ZuImpInterval(3.5, 5.0), 0);
    part.getMinMaxPoints(lo, hi);
    EXPECT_GT(lo.x, 2.5);
    delete c;
}

TEST(CompositeCurve, DegeneracyEqualityAndSplitting) {
    TestCurve p1(makeLine(ZuPoint3d(1, 1, 1), ZuVector3d()), ZuImpInterval(0, 1));
    p1.setDegenerate(Zu::kLineSeg3d);
    TestCurve p2(p1);
    ZuImpCompositeCurve3d both(curveList({&p1, &p2}), 0);
    Zu::EntityId kind = Zu::kEntity3d;
    EXPECT_EQ(both.isDegenerate(kind, ZuContext::gTol), 1);
    EXPECT_EQ(kind, Zu::kLineSeg3d);

    ZuImpCompositeCurve3d* c = staircase();
    EXPECT_EQ(c->isDegenerate(kind, ZuContext::gTol), 0);
    ZuImpCurve3d *lower = nullptr, *upper = nullptr;
    c->getSplitCurves(2.5, lower, upper);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(intervalOf(*lower).upperBound(), 2.5);
    EXPECT_EQ(intervalOf(*lower).lowerBound(), 0.0);
    EXPECT_EQ(intervalOf(*upper).lowerBound(), 2.5);
    EXPECT_EQ(intervalOf(*upper).upperBound(), intervalOf(*c).upperBound());
    EXPECT_EQ(memberCount(*static_cast<ZuImpCompositeCurve3d*>(lower)), 3);
    EXPECT_EQ(lower->isEqualTo(*c, ZuContext::gTol), 0);
    expectNear(upper->evalPoint(4.0), c->evalPoint(4.0), 0.0);
    delete lower;
    delete upper;
    c->getSplitCurves(6.5, lower, upper);
    EXPECT_EQ(lower, nullptr);
    EXPECT_EQ(upper, nullptr);
    delete c;
}

TEST(CompositeCurve, JoinFlattensA2DOr3DCompositeAfterACopyOfTheCurve) {
    for (bool twoD : {false, true}) {
        ZuImpCompositeCurve3d* other = staircase();
        if (twoD)
            other->setEntity2d(nullptr, Zu::kCompositeCurve2d);
        ZuImpLinearEnt3d lead(ZuPoint3d(-1, 0, 0), ZuPoint3d(0, 0, 0), 1, 1);
        ZuImpCurve3d* joined = lead.join(other, ZuContext::gTol);
        ASSERT_NE(joined, nullptr);
        ZuImpCompositeCurve3d* j = static_cast<ZuImpCompositeCurve3d*>(joined);
        ASSERT_EQ(memberCount(*j), 4) << twoD;
        EXPECT_NE(j->curve(0), &lead);
        EXPECT_EQ(j->curve(0)->isEqualTo(lead, ZuContext::gTol), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(j->curve(i + 1), other->curve(i));
            EXPECT_EQ(j->curve(i + 1)->isEqualTo(*other->curve(i), ZuContext::gTol), 1);
        }
        delete joined;
        delete other;
    }
    // Any other curve is joined as one copy.
    ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpEllipArc3d b(ZuPoint3d(1, 1, 0), ZuVector3d::kXAxis, ZuVector3d::kYAxis, 1, 1, -kPi / 2,
                      0);
    ZuImpCurve3d* ab = a.join(&b, ZuContext::gTol);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(memberCount(*static_cast<ZuImpCompositeCurve3d*>(ab)), 2);
    delete ab;
}

TEST(CompositeCurve, ARefusedBlockLeavesNoHalfBuiltCompositeAndNoLeak) {
    // Every allocation of a copy refused in turn: the copy is whole or there is none.
    ZuImpCompositeCurve3d* c = squareWithSemicircle();
    const long runs = forEachAllocationFailure([&] {
        ZuImpObject* d = c->copy();
        if (d) {
            EXPECT_EQ(static_cast<ZuImpCompositeCurve3d*>(d)->isEqualTo(*c, ZuContext::gTol), 1);
            delete d;
        }
    });
    EXPECT_GT(runs, 0);
    delete c;
}

TEST(CompositeCurve, MembersThatDoNotJoinAreChainedAsTheyAre) {
    // Nothing tests that a member starts where the one before ends: the chain jumps there.
    ZuImpCompositeCurve3d* c = ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
                                               newSegment(ZuPoint3d(5, 5, 5), ZuPoint3d(5, 7, 5))});
    EXPECT_NEAR(segParams(*c).back(), 3.0, 1e-12);
    expectNear(c->evalPoint(1.0), ZuPoint3d(1, 0, 0), 0.0);
    expectNear(c->evalPoint(1.5), ZuPoint3d(5, 5.5, 5), 1e-15);
    EXPECT_EQ(c->isClosed(ZuContext::gTol), 0);
    EXPECT_NEAR(c->length(0, 3, 1e-10), 3.0, 1e-12);
    delete c;
}
