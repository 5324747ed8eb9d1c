// Links of kind kLinkG1Junction between members that meet with one tangent direction.

#include <gtest/gtest.h>

#include <cmath>

#include "ZuImpCompositeCurve3d.h"
#include "ZuLink.h"
#include "ZuLinkName.h"
#include "support/RegionFixtures.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = kRegionPi;

// Whether a link of the kind runs from a (owner) to b (member).
int g1Links(const ZuImpCurve3d& a, const ZuImpCurve3d& b) {
    int n = 0;
    for (ZuLink* l = a.firstLink(kLinkG1Junction); l; l = a.nextLink(l, kLinkG1Junction))
        if (l->owner() == &a && l->member() == &b)
            ++n;
    return n;
}

} // namespace

TEST(CompositeG1Links, PairsWithinTheAngleAreLinkedEarlierMemberFirst) {
    // A segment into a tangent arc, then a right-angle corner into a segment.
    ZuImpLinearEnt3d s1(ZuPoint3d(-1, -1, 0), ZuPoint3d(0, -1, 0), 1, 1);
    ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d::kXAxis, ZuVector3d::kYAxis, 1, 1, -kPi / 2,
                        0);
    ZuImpLinearEnt3d s2(ZuPoint3d(1, 0, 0), ZuPoint3d(3, 0, 0), 1, 1);
    ZuImpCompositeCurve3d c(curveList({&s1, &arc, &s2}), 1);
    struct Row {
        double angle;
        int tangent, corner;
    };
    for (const Row& row : {Row{1e-9, 1, 0}, Row{kPi / 2 - 1e-6, 1, 0}, Row{kPi / 2 + 1e-9, 1, 1}}) {
        c.addLinksG1Continuity(row.angle);
        EXPECT_EQ(g1Links(s1, arc), row.tangent) << row.angle;
        EXPECT_EQ(g1Links(arc, s2), row.corner) << row.angle;
        EXPECT_EQ(g1Links(arc, s1), 0);
        EXPECT_EQ(g1Links(s2, s1), 0); // open: no pair from the last to the first
        c.removeLinksG1Continuity();
        EXPECT_EQ(s1.firstLink(kLinkG1Junction), nullptr);
        EXPECT_EQ(arc.firstLink(kLinkG1Junction), nullptr);
    }
    // Linking twice links twice.
    c.addLinksG1Continuity(1e-9);
    c.addLinksG1Continuity(1e-9);
    EXPECT_EQ(g1Links(s1, arc), 2);
    c.removeLinksG1Continuity();
    EXPECT_EQ(g1Links(s1, arc), 0);
}

TEST(CompositeG1Links, AClosedChainTestsItsSeamToo) {
    ZuImpCompositeCurve3d* c = ownedComposite(
        {newArc(ZuPoint3d(0, 0, 0), 1, 0, kPi), newArc(ZuPoint3d(0, 0, 0), 1, kPi, 2 * kPi)});
    c->addLinksG1Continuity(1e-9);
    EXPECT_EQ(g1Links(*c->curve(0), *c->curve(1)), 1);
    EXPECT_EQ(g1Links(*c->curve(1), *c->curve(0)), 1);
    c->removeLinksG1Continuity();
    EXPECT_EQ(c->curve(0)->firstLink(kLinkG1Junction), nullptr);
    delete c;
}

TEST(CompositeG1Links, AVanishingEndTangentIsNeverLinkedAndRemovalReachesOutsiders) {
    // The cusp stands still at its end t = 0; the segment after it continues along +x.
    TestCurve cusp(makeCusp(), ZuImpInterval(-1.0, 0.0));
    ZuImpLinearEnt3d seg(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d outsider(ZuPoint3d(5, 5, 5), ZuPoint3d(6, 5, 5), 1, 1);
    ZuImpCompositeCurve3d c(curveList({&cusp, &seg}), 1);
    c.addLinksG1Continuity(kPi);
    EXPECT_EQ(cusp.firstLink(kLinkG1Junction), nullptr);
    // A link to a curve outside the composite goes too.
    seg.createLink(outsider, kLinkG1Junction);
    outsider.createLink(seg, kLinkG1Junction);
    c.removeLinksG1Continuity();
    EXPECT_EQ(seg.firstLink(kLinkG1Junction), nullptr);
    EXPECT_EQ(outsider.firstLink(kLinkG1Junction), nullptr);
}
