// A polyline comes apart into new segments over a range of its own parameter, whatever its
// knots, the partly covered segments as views of them.

#include <gtest/gtest.h>

#include "ZuImpCompositeCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "support/RegionFixtures.h"

using namespace zutest;

namespace {

WyArray<ZuPoint3d> staircaseVertices() {
    WyArray<ZuPoint3d> v;
    for (const ZuPoint3d& p :
         {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(4, 2, 0)})
        v.append(p);
    return v;
}

void release(WyArray<void*>& pieces) {
    for (int i = 0; i < pieces.length(); ++i)
        static_cast<ZuImpCurve3d*>(pieces[i])->deleteIfNotUsed();
    pieces.setLogicalLength(0);
}

void expectPoint(const ZuPoint3d& a, const ZuPoint3d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

} // namespace

TEST(PolylineExplode, TheWholePolylineGivesOneNewSegmentPerSpan) {
    const WyArray<ZuPoint3d> v = staircaseVertices();
    // Chord knots, and uniform knots that are not the chord lengths (1, 2 and 3).
    ZuKnotVector uniform;
    for (double k : {0.0, 1.0, 2.0, 3.0})
        uniform.append(k);
    ZuImpPolyline3d chord(v, 0);
    ZuImpPolyline3d even(uniform, v);
    for (const ZuImpPolyline3d* p : {&chord, &even}) {
        WyArray<void*> pieces;
        WyArray<int> made;
        ASSERT_EQ(p->explode(pieces, made, nullptr), 1);
        ASSERT_EQ(pieces.length(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(made[i], 1);
            const ZuImpCurve3d* seg = static_cast<ZuImpCurve3d*>(pieces[i]);
            EXPECT_TRUE(seg->isKindOf(Zu::kLineSeg3d, 1));
            expectPoint(seg->evalPoint(0), v[i]);
            expectPoint(seg->evalPoint(1), v[i + 1]);
        }
        release(pieces);
    }
}

TEST(PolylineExplode, ARangeInKnotsCutsTheSegmentsItOnlyPartlyCovers) {
    const WyArray<ZuPoint3d> v = staircaseVertices();
    ZuKnotVector uniform;
    for (double k : {10.0, 11.0, 12.0, 13.0})
        uniform.append(k);
    ZuImpPolyline3d p(uniform, v);
    const ZuImpInterval range(10.5, 12.25);
    WyArray<void*> pieces;
    WyArray<int> made;
    ASSERT_EQ(p.explode(pieces, made, &range), 1);
    ASSERT_EQ(pieces.length(), 3);
    const ZuImpCurve3d* first = static_cast<ZuImpCurve3d*>(pieces[0]);
    const ZuImpCurve3d* last = static_cast<ZuImpCurve3d*>(pieces[2]);
    EXPECT_TRUE(first->isKindOf(Zu::kOffsetCurve3d, 0));
    EXPECT_TRUE(static_cast<ZuImpCurve3d*>(pieces[1])->isKindOf(Zu::kLineSeg3d, 1));
    EXPECT_TRUE(last->isKindOf(Zu::kOffsetCurve3d, 0));
    // The views start and end where the polyline does at the range's ends.
    ZuPoint3d s, e;
    ZuImpInterval iv;
    first->getInterval(iv, s, e);
    expectPoint(s, p.evalPoint(10.5));
    expectPoint(e, v[1]);
    last->getInterval(iv, s, e);
    expectPoint(s, v[2]);
    expectPoint(e, p.evalPoint(12.25));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(made[i], 1);
    // The views keep their segments alive; releasing them releases everything.
    release(pieces);
}

TEST(PolylineExplode, TooFewVerticesGiveNothing) {
    WyArray<ZuPoint3d> one;
    one.append(ZuPoint3d(1, 2, 3));
    ZuImpPolyline3d p(one, 0);
    WyArray<void*> pieces;
    WyArray<int> made;
    EXPECT_EQ(p.explode(pieces, made, nullptr), 0);
    EXPECT_EQ(pieces.length(), 0);
}
