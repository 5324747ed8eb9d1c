// The generic bound blocks of a curve: checked against the densely sampled curve, with the
// cache per interval that serves both forms, dies with a modification and follows a
// transformation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kSwell = 1e-8;

// The test kind with the curve's protected cache lookup in reach.
class BoundsCurve : public TestCurve {
public:
    using TestCurve::TestCurve;
    using ZuImpCurve3d::linkedBoundBlock;
};

// Sets ZuUtil::exactOffset for one scope.
struct ExactOffset {
    explicit ExactOffset(short value) : saved(ZuUtil::exactOffset) { ZuUtil::exactOffset = value; }
    ~ExactOffset() { ZuUtil::exactOffset = saved; }
    short saved;
};

// A smooth curve of seed-chosen sinusoids per coordinate, with a drift: each coordinate is
// l t + sum of a sin(w t + p) over three terms (z = 0 when planar).
TestShape randomShape(unsigned seed, bool planar) {
    struct Term {
        double a, w, p;
    };
    struct Coord {
        double drift;
        std::vector<Term> terms;
    };
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<Coord> coords(3);
    for (int c = 0; c < 3; ++c) {
        coords[c].drift = u(gen);
        for (int k = 0; k < 3; ++k)
            coords[c].terms.push_back({u(gen), 1.0 + 3.0 * std::fabs(u(gen)), 3.0 * u(gen)});
        if (planar && c == 2)
            coords[c] = Coord{0.0, {}};
    }
    // The k-th derivative of sin(w t + p) is w^k sin(w t + p + k pi / 2).
    auto value = [coords](int c, double t, int k) {
        double v = k == 0 ? coords[c].drift * t : (k == 1 ? coords[c].drift : 0.0);
        for (const Term& term : coords[c].terms)
            v += term.a * std::pow(term.w, k) * std::sin(term.w * t + term.p + k * kPi / 2);
        return v;
    };
    TestShape s;
    s.name = "random " + std::to_string(seed) + (planar ? " planar" : " spatial");
    s.point = [value](double t) {
        return ZuPoint3d(value(0, t, 0), value(1, t, 0), value(2, t, 0));
    };
    s.deriv = [value](double t, int k) {
        return ZuVector3d(value(0, t, k), value(1, t, k), value(2, t, k));
    };
    return s;
}

TestShape nanShape() {
    TestShape s;
    s.name = "not a number";
    s.point = [](double) { return ZuPoint3d(kNaN, 0.0, 0.0); };
    s.deriv = [](double, int) { return ZuVector3d(kNaN, 1.0, 0.0); };
    return s;
}

// The coefficients of p - base over the block's three edges; the swelled blocks that the curve
// hands out have three edges of length, so the system is regular.
void coefficients(const ZuImpBoundBlock3d& b, const ZuPoint3d& p, double c[3]) {
    ZuPoint3d base;
    ZuVector3d d1, d2, d3;
    b.get(base, d1, d2, d3);
    const ZuVector3d r = p - base;
    const double det = d1.dotProduct(d2.crossProduct(d3));
    c[0] = r.dotProduct(d2.crossProduct(d3)) / det;
    c[1] = d1.dotProduct(r.crossProduct(d3)) / det;
    c[2] = d1.dotProduct(d2.crossProduct(r)) / det;
}

bool holds(const ZuImpBoundBlock3d& b, const ZuPoint3d& p) {
    double c[3];
    coefficients(b, p, c);
    for (double x : c)
        if (!(x >= -1e-13 && x <= 1.0 + 1e-13))
            return false;
    return true;
}

// Dense samples of the curve over [lo, hi], both ends included; flattened to z = 0 for a block
// in the XY plane.
std::vector<ZuPoint3d> denseSamples(const TestCurve& c, double lo, double hi, int dimension,
                                    int count = 4000) {
    std::vector<ZuPoint3d> pts;
    for (int i = 0; i <= count; ++i) {
        ZuPoint3d p = c.exactPoint(i == count ? hi : lo + (hi - lo) * i / count);
        if (dimension == 2)
            p.z = 0.0;
        pts.push_back(p);
    }
    return pts;
}

// Every sample in the block, and the block no larger than the samples' box grown by a third of
// its diagonal on each side (a principal block of a round curve reaches that far at its
// corners; a block that misses the curve's extent or covers anything at all does not pass).
void expectBounds(const ZuImpBoundBlock3d& b, const std::vector<ZuPoint3d>& pts, int dimension) {
    ZuPoint3d lo = pts[0], hi = pts[0];
    int outside = 0;
    for (const ZuPoint3d& p : pts) {
        if (!holds(b, p))
            ++outside;
        for (unsigned i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    EXPECT_EQ(outside, 0);
    const double reach = (hi - lo).length() / 3 + 1e-7;
    ZuPoint3d blo, bhi;
    b.getMinMaxPoints(blo, bhi);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_GE(blo[i], lo[i] - reach) << "coordinate " << i;
        EXPECT_LE(bhi[i], hi[i] + reach) << "coordinate " << i;
    }
    if (dimension == 2) {
        // A block in the XY plane is flat: only the swell reaches out of it (along directions
        // that the swell chooses for the missing edges, so up to sqrt 2 times it).
        EXPECT_LE(-blo.z, 1.5 * kSwell);
        EXPECT_LE(bhi.z, 1.5 * kSwell);
    }
}

struct CurveCase {
    TestShape shape;
    double lo, hi;   // the curve's interval
    double from, to; // the requested one
};

std::vector<CurveCase> curveCases() {
    std::vector<CurveCase> cases = {
        {makeWobblyCircle(2.0, ZuPoint3d(1, -1, 0.5)), 0.0, 2 * kPi, 0.0, 2 * kPi},
        {makeWobblyCircle(1.0), 0.0, 2 * kPi, 0.3, 2.2},
        {makeSinusoid(0.5, 3.0), -2.0, 3.0, -2.0, 3.0},
        {makeCusp(), -1.0, 1.0, -1.0, 1.0},
        {makeKinked(), -1.0, 1.0, -0.7, 0.4},
        {makeHelix(1.0, 0.5), 0.0, 4 * kPi, 0.0, 4 * kPi},
        {makeHelix(3.0, 0.1), 0.0, 4 * kPi, 1.0, 2.0},
        {makeLine(ZuPoint3d(1, 2, 3), ZuVector3d(1, -2, 0.5)), -1.0, 1.0, -1.0, 1.0},
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 gen(100 + seed);
        std::uniform_real_distribution<double> u(-3.0, 3.0);
        double a = u(gen), b = u(gen);
        if (a > b)
            std::swap(a, b);
        cases.push_back({randomShape(seed, seed % 2 == 0), -3.0, 3.0, a, b});
    }
    return cases;
}

} // namespace

TEST(CurveBounds, TheBlockHoldsTheDenselySampledCurve) {
    for (const CurveCase& cc : curveCases()) {
        for (int dimension : {2, 3}) {
            for (int oriented : {0, 1}) {
                SCOPED_TRACE(cc.shape.name + " over [" + std::to_string(cc.from) + ", " +
                             std::to_string(cc.to) + "], dimension " + std::to_string(dimension) +
                             (oriented ? ", oriented" : ", box"));
                // A curve per request, so that every block is sampled afresh.
                BoundsCurve c(cc.shape, ZuImpInterval(cc.lo, cc.hi));
                const ZuImpBoundBlock3d b =
                    c.boundBlock(dimension, ZuImpInterval(cc.from, cc.to), oriented);
                EXPECT_EQ(b.type(0), Zu::kBoundBlock3d);
                if (!oriented) {
                    EXPECT_EQ(b.isBox(), 1);
                }
                expectBounds(b, denseSamples(c, cc.from, cc.to, dimension), dimension);
            }
        }
    }
}

TEST(CurveBounds, OneCurveKeepsItsSpatialAndItsPlanarBlockApart) {
    // The same interval asked in both dimensions, in either order, on one curve: each answer
    // bounds the curve as its dimension wants, the second is not the first's cached block, and
    // each dimension is served from its own cache entry afterwards.
    ZuTol exact;
    exact.setEqualPoint(0.0);
    exact.setEqualVector(0.0);
    const ZuImpInterval iv(0.0, 3 * kPi);
    for (int first : {2, 3}) {
        SCOPED_TRACE("first dimension " + std::to_string(first));
        const int second = 5 - first;
        BoundsCurve c(makeHelix(1.0, 0.5), ZuImpInterval(0.0, 4 * kPi));
        const ZuImpBoundBlock3d a = c.boundBlock(first, iv, 1);
        const ZuImpBoundBlock3d b = c.boundBlock(second, iv, 1);
        expectBounds(a, denseSamples(c, 0.0, 3 * kPi, first), first);
        expectBounds(b, denseSamples(c, 0.0, 3 * kPi, second), second);
        // The helix rises 1.5 pi over the interval: only the spatial block reaches that high.
        const ZuImpBoundBlock3d& spatial = first == 3 ? a : b;
        const ZuImpBoundBlock3d& planar = first == 3 ? b : a;
        ZuPoint3d lo, hi;
        spatial.getMinMaxPoints(lo, hi);
        EXPECT_GT(hi.z, 1.5 * kPi - 1e-6);
        planar.getMinMaxPoints(lo, hi);
        EXPECT_LT(hi.z, 1e-7);
        EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 2);

        c.resetCounts();
        EXPECT_EQ(c.boundBlock(first, iv, 1).isEqualTo(a, exact), 1);
        EXPECT_EQ(c.boundBlock(second, iv, 1).isEqualTo(b, exact), 1);
        EXPECT_EQ(c.evaluateCalls(), 0);
        ZuImpBoundBlock3d cached;
        ASSERT_EQ(c.linkedBoundBlock(iv, 2, cached), 1);
        cached.getMinMaxPoints(lo, hi);
        EXPECT_LT(hi.z, 1e-7);
    }
}

TEST(CurveBounds, AnOrientedBlockFollowsTheCurveRatherThanTheAxes) {
    // A segment along (1, 1, 1): its oriented block is a thin prism along the segment, its box
    // the cube of the two end points.
    BoundsCurve c(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 1, 1)), ZuImpInterval(0.0, 1.0));
    const ZuImpBoundBlock3d prism = c.boundBlock(3, 1);
    const ZuImpBoundBlock3d box = c.boundBlock(3, 0);
    EXPECT_EQ(prism.isBox(), 0);
    EXPECT_TRUE(holds(prism, ZuPoint3d(0, 0, 0)));
    EXPECT_TRUE(holds(prism, ZuPoint3d(1, 1, 1)));
    EXPECT_FALSE(holds(prism, ZuPoint3d(1, 0, 0)));
    EXPECT_FALSE(holds(prism, ZuPoint3d(0.5, 0.5, 0.5 + 1e-6)));
    EXPECT_TRUE(holds(box, ZuPoint3d(1, 0, 0)));
    ZuPoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    // The principal block widens the segment by 1% at either end.
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], -0.01 - kSwell, 1e-12);
        EXPECT_NEAR(hi[i], 1.01 + kSwell, 1e-12);
    }
}

TEST(CurveBounds, TheBoxAfterTheOrientedBlockIsTheCachedBlocksBoxSwelled) {
    BoundsCurve c(randomShape(7, false), ZuImpInterval(-1.0, 2.0));
    const ZuImpInterval iv(-0.5, 1.5);
    const ZuImpBoundBlock3d oriented = c.boundBlock(3, iv, 1);
    ZuImpBoundBlock3d cached;
    ASSERT_EQ(c.linkedBoundBlock(iv, 3, cached), 1);
    ASSERT_EQ(cached.isBox(), 0);

    c.resetCounts();
    const ZuImpBoundBlock3d box = c.boundBlock(3, iv, 0);
    EXPECT_EQ(c.evaluateCalls(), 0);
    EXPECT_EQ(box.isBox(), 1);
    ZuPoint3d lo, hi, blo, bhi;
    cached.getMinMaxPoints(lo, hi);
    box.getMinMaxPoints(blo, bhi);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NEAR(blo[i], lo[i] - kSwell, 1e-14);
        EXPECT_NEAR(bhi[i], hi[i] + kSwell, 1e-14);
    }

    // The oriented answer is the cached block swelled: each edge 2e-8 longer, the base 1e-8
    // back along each edge.
    ZuPoint3d cb, ob;
    ZuVector3d cd[3], od[3];
    cached.get(cb, cd[0], cd[1], cd[2]);
    oriented.get(ob, od[0], od[1], od[2]);
    ZuPoint3d base = cb;
    for (int k = 0; k < 3; ++k) {
        const double len = cd[k].length();
        ASSERT_GT(len, 1e-3);
        const ZuVector3d unit = cd[k] * (1.0 / len);
        base -= unit * kSwell;
        EXPECT_NEAR((od[k] - unit * (len + 2 * kSwell)).length(), 0.0, 1e-14);
    }
    EXPECT_NEAR(ob.distanceTo(base), 0.0, 1e-14);

    // Neither answer swelled the cache itself.
    ZuImpBoundBlock3d again;
    ASSERT_EQ(c.linkedBoundBlock(iv, 3, again), 1);
    ZuTol exact;
    exact.setEqualPoint(0.0);
    exact.setEqualVector(0.0);
    EXPECT_EQ(again.isEqualTo(cached, exact), 1);
    EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 1);
}

TEST(CurveBounds, ACachedIntervalServesRequestsWithinItsTolerance) {
    ZuTol exact;
    exact.setEqualPoint(0.0);
    exact.setEqualVector(0.0);
    struct Request {
        ZuImpInterval interval;
        bool served;
    };
    const Request requests[] = {
        {ZuImpInterval(0.0, 2.0), true},
        {ZuImpInterval(5e-7, 2.0 - 9e-7), true},
        {ZuImpInterval(-9e-7, 2.0), true},
        {ZuImpInterval(0.0, 2.0 + 2e-6), false},
        // The cached interval's own tolerance decides, not the request's.
        {ZuImpInterval(-2e-6, 2.0, 1e-3), false},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(std::to_string(r.interval.lowerBound()) + " " +
                     std::to_string(r.interval.upperBound()));
        BoundsCurve fresh(makeWobblyCircle(1.5), ZuImpInterval(0.0, 2 * kPi));
        const ZuImpBoundBlock3d first = fresh.boundBlock(3, ZuImpInterval(0.0, 2.0, 1e-6), 1);
        fresh.resetCounts();
        const ZuImpBoundBlock3d b = fresh.boundBlock(3, r.interval, 1);
        EXPECT_EQ(fresh.evaluateCalls() == 0, r.served);
        EXPECT_EQ(fresh.numMembers(kLinkBoundBlockCache), r.served ? 1 : 2);
        if (r.served) {
            EXPECT_EQ(b.isEqualTo(first, exact), 1);
        }
    }
}

TEST(CurveBounds, OneCachePerIntervalAndBoundedness) {
    BoundsCurve c(randomShape(3, true), ZuImpInterval(-3.0, 3.0));
    const ZuImpInterval ivs[] = {ZuImpInterval(-3.0, 0.0), ZuImpInterval(0.0, 3.0),
                                 ZuImpInterval(-1.0, 1.0)};
    std::vector<ZuImpBoundBlock3d> blocks;
    for (const ZuImpInterval& iv : ivs)
        blocks.push_back(c.boundBlock(3, iv, 1));
    EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 3);
    ZuTol exact;
    exact.setEqualPoint(0.0);
    exact.setEqualVector(0.0);
    c.resetCounts();
    for (int i = 0; i < 3; ++i) {
        // Served from the cache without evaluating the curve or taking a block.
        CountingHooks hooks;
        EXPECT_EQ(c.boundBlock(3, ivs[i], 1).isEqualTo(blocks[i], exact), 1) << i;
        EXPECT_EQ(c.boundBlock(3, ivs[i], 0).isBox(), 1);
        EXPECT_EQ(hooks.allocations(), 0);
        expectBounds(blocks[i], denseSamples(c, ivs[i].lowerBound(), ivs[i].upperBound(), 3), 3);
    }
    EXPECT_EQ(c.evaluateCalls(), 0);
    // A bound that the cached interval has and the request lacks is no match.
    ZuImpBoundBlock3d b;
    EXPECT_EQ(c.linkedBoundBlock(ZuImpInterval(1, -3.0), 3, b), 0);
    EXPECT_EQ(c.linkedBoundBlock(ZuImpInterval(0, 0.0), 3, b), 0);
}

TEST(CurveBounds, TheWholeCurveAndItsDegenerateForms) {
    // Not degenerate: the block over the curve's interval, through the same cache.
    {
        BoundsCurve c(makeHelix(), ZuImpInterval(0.0, 3.0));
        const ZuImpBoundBlock3d whole = c.boundBlock(3, 1);
        c.resetCounts();
        ZuTol exact;
        exact.setEqualPoint(0.0);
        exact.setEqualVector(0.0);
        EXPECT_EQ(c.boundBlock(3, ZuImpInterval(0.0, 3.0), 1).isEqualTo(whole, exact), 1);
        EXPECT_EQ(c.evaluateCalls(), 0);
        expectBounds(whole, denseSamples(c, 0.0, 3.0, 3), 3);
    }
    // Degenerate: the box of the end points as they are, unswelled, nothing sampled or cached.
    const ZuPoint3d p(1, 2, 3);
    struct Case {
        TestShape shape;
        ZuImpInterval interval;
        ZuPoint3d lo, hi;
        bool box;
    };
    const TestShape line = makeLine(ZuPoint3d(1, 0, 0), ZuVector3d(0, 1, -1));
    const Case cases[] = {
        {zutest::makeConstant(p), ZuImpInterval(0.0, 1.0), p, p, true},
        {line, ZuImpInterval(1.0, 2.0), ZuPoint3d(1, 1, -2), ZuPoint3d(1, 2, -1), true},
        {line, ZuImpInterval(1, 1.0), ZuPoint3d(1, 1, -1), ZuPoint3d(1, 1, -1), true},
        {line, ZuImpInterval(0, 2.0), ZuPoint3d(1, 2, -2), ZuPoint3d(1, 2, -2), true},
        // Unbounded: the default block, the point at the origin.
        {line, ZuImpInterval(), ZuPoint3d(), ZuPoint3d(), false},
    };
    for (const Case& k : cases) {
        for (int oriented : {0, 1}) {
            SCOPED_TRACE(k.shape.name + " oriented " + std::to_string(oriented));
            BoundsCurve c(k.shape, k.interval);
            c.setDegenerate(Zu::kPosition3d);
            const ZuImpBoundBlock3d b = c.boundBlock(3, oriented);
            EXPECT_EQ(b.type(0), Zu::kBoundBlock3d);
            EXPECT_EQ(b.isBox(), k.box ? 1 : 0);
            ZuPoint3d lo, hi;
            b.getMinMaxPoints(lo, hi);
            EXPECT_NEAR(lo.distanceTo(k.lo), 0.0, 1e-15);
            EXPECT_NEAR(hi.distanceTo(k.hi), 0.0, 1e-15);
            EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 0);
        }
    }
}

// A default tolerance that is negative or not a number once made every edge "short": the blocks
// collapsed, yet the containment tests passed points far outside them. The blocks now still
// span the curve (without the swell, whose directions rest on that tolerance), and no test of
// containment passes against an unusable tolerance.
TEST(CurveBounds, AnUnusableDefaultToleranceNeitherCollapsesNorWidensTheBlocks) {
    const ZuTol saved = ZuContext::gTol;
    for (double eps : {kNaN, -1e-10}) {
        ZuContext::gTol.setEqualPoint(eps);
        for (int oriented : {0, 1}) {
            for (int whole : {0, 1}) {
                SCOPED_TRACE(std::to_string(eps) + (oriented ? " oriented" : " box") +
                             (whole ? ", whole curve" : ", interval"));
                BoundsCurve c(makeCircle(2.0, ZuPoint3d(1, -1, 3)), ZuImpInterval(0, 2 * kPi));
                const ZuImpBoundBlock3d b =
                    whole ? c.boundBlock(3, oriented)
                          : c.boundBlock(3, ZuImpInterval(0, 2 * kPi), oriented);
                ZuPoint3d blo, bhi;
                b.getMinMaxPoints(blo, bhi);
                // The circle's own box is [-1, 3] x [-3, 1] x {3}; an oriented block of a round
                // curve may reach a third of the diagonal beyond it.
                const ZuPoint3d lo(-1, -3, 3), hi(3, 1, 3);
                const double reach = (hi - lo).length() / 3;
                for (unsigned i = 0; i < 3; ++i) {
                    EXPECT_LE(blo[i], lo[i] + 1e-9) << "coordinate " << i;
                    EXPECT_GE(bhi[i], hi[i] - 1e-9) << "coordinate " << i;
                    EXPECT_GE(blo[i], lo[i] - reach) << "coordinate " << i;
                    EXPECT_LE(bhi[i], hi[i] + reach) << "coordinate " << i;
                }
                for (const ZuPoint3d& p : {ZuPoint3d(1, -1, 3), ZuPoint3d(3, -1, 3),
                                           ZuPoint3d(9, 9, 9), ZuPoint3d(1, -1, 40)}) {
                    EXPECT_EQ(b.contains(p, eps), 0);
                    EXPECT_EQ(b.contains(p, ZuContext::gTol.equalPoint()), 0);
                }
            }
        }
    }
    ZuContext::gTol = saved;
}

TEST(CurveBounds, AModificationDeletesTheCacheAndTheNextQuerySamplesAgain) {
    CountingHooks hooks;
    BoundsCurve* c = new BoundsCurve(randomShape(11, false), ZuImpInterval(-2.0, 2.0));
    const ZuImpInterval iv(-1.0, 1.5);
    c->boundBlock(3, iv, 1);
    ASSERT_EQ(c->numMembers(kLinkBoundBlockCache), 1);
    const long cached = hooks.live();

    // An interval change leaves a cache that is kept per interval.
    c->setInterval(ZuImpInterval(-1.0, 1.0), 1);
    EXPECT_EQ(c->numMembers(kLinkBoundBlockCache), 1);

    c->reverseParam(); // a modification
    EXPECT_EQ(c->numMembers(kLinkBoundBlockCache), 0);
    EXPECT_LT(hooks.live(), cached);

    // The same interval now is another piece of the reversed curve: sampled afresh.
    c->resetCounts();
    const ZuImpBoundBlock3d b = c->boundBlock(3, iv, 1);
    EXPECT_GT(c->evaluateCalls(), 0);
    expectBounds(b, denseSamples(*c, -1.0, 1.5, 3), 3);
    EXPECT_EQ(c->numMembers(kLinkBoundBlockCache), 1);

    // The curve's deletion takes its caches along.
    delete c;
    EXPECT_EQ(hooks.live(), 0);
}

TEST(CurveBounds, TheCacheFollowsATransformation) {
    struct Move {
        const char* name;
        ZuMatrix3d m;
    };
    const Move moves[] = {
        {"rotation", ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, -1), ZuPoint3d(3, 0, 1))},
        {"translation", ZuMatrix3d::translation(ZuVector3d(-4, 5, 0.5))},
        {"scaling", ZuMatrix3d::scaling(2.5, ZuPoint3d(1, 1, 1))},
    };
    for (const Move& mv : moves) {
        for (int oriented : {0, 1}) {
            SCOPED_TRACE(std::string(mv.name) + (oriented ? " oriented" : " box"));
            CountingHooks hooks;
            BoundsCurve c(randomShape(5, false), ZuImpInterval(-2.0, 2.0));
            const ZuImpInterval iv(-1.5, 1.0);
            ZuImpBoundBlock3d before;
            c.boundBlock(3, iv, 1);
            ASSERT_EQ(c.linkedBoundBlock(iv, 3, before), 1);
            const long live = hooks.live();

            c.transformBy(mv.m);
            ZuImpBoundBlock3d after;
            ASSERT_EQ(c.linkedBoundBlock(iv, 3, after), 1);
            EXPECT_EQ(hooks.live(), live);
            // The cached block is the old one moved with the curve.
            ZuPoint3d b0, b1;
            ZuVector3d d0[3], d1[3];
            before.get(b0, d0[0], d0[1], d0[2]);
            after.get(b1, d1[0], d1[1], d1[2]);
            EXPECT_NEAR(b1.distanceTo(mv.m * b0), 0.0, 1e-12);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR((d1[k] - mv.m * d0[k]).length(), 0.0, 1e-12);

            c.resetCounts();
            const ZuImpBoundBlock3d b = c.boundBlock(3, iv, oriented);
            EXPECT_EQ(c.evaluateCalls(), 0);
            expectBounds(b, denseSamples(c, -1.5, 1.0, 3), 3);
        }
    }
}

TEST(CurveBounds, LinkedSampleDataStaysOnlyWhileExactOffsetIsSet) {
    for (short flag : {0, 1}) {
        SCOPED_TRACE(flag);
        ExactOffset scope(flag);
        BoundsCurve c(makeWobblyCircle(), ZuImpInterval(0.0, 2 * kPi));
        const ZuImpBoundBlock3d b = c.boundBlock(2, 1);
        expectBounds(b, denseSamples(c, 0.0, 2 * kPi, 2), 2);
        EXPECT_EQ(c.numMembers(kLinkSampleDataCache), flag);
        EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 1);
        // A second interval samples again over the same linked data's curve.
        const ZuImpBoundBlock3d half = c.boundBlock(2, ZuImpInterval(0.0, kPi), 0);
        expectBounds(half, denseSamples(c, 0.0, kPi, 2), 2);
        EXPECT_EQ(c.numMembers(kLinkSampleDataCache), flag ? 2 : 0);
        c.notifyModified();
        EXPECT_EQ(c.numMembers(kLinkSampleDataCache), 0);
        EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 0);
    }
}

TEST(CurveBounds, NoBlockForWhatCannotBeSampled) {
    // Samples that are not numbers, dimensions other than 2 and 3, bounds that are not finite:
    // the default block (the origin) swelled, after a bounded amount of work, nothing cached.
    struct Case {
        const char* name;
        TestShape shape;
        int dimension;
        ZuImpInterval interval;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"nan samples", nanShape(), 3, ZuImpInterval(0.0, 1.0)},
        {"nan samples in a plane", nanShape(), 2, ZuImpInterval(0.0, 1.0)},
        {"dimension 1", makeCircle(), 1, ZuImpInterval(0.0, 1.0)},
        {"dimension 4", makeCircle(), 4, ZuImpInterval(0.0, 1.0)},
        {"nan bound", makeCircle(), 3, ZuImpInterval(kNaN, 1.0)},
        {"infinite bound", makeCircle(), 3, ZuImpInterval(0.0, inf)},
    };
    for (const Case& k : cases) {
        for (int oriented : {0, 1}) {
            SCOPED_TRACE(std::string(k.name) + (oriented ? " oriented" : " box"));
            BoundsCurve c(k.shape, ZuImpInterval(0.0, 1.0));
            const ZuImpBoundBlock3d b = c.boundBlock(k.dimension, k.interval, oriented);
            ZuPoint3d lo, hi;
            b.getMinMaxPoints(lo, hi);
            for (unsigned i = 0; i < 3; ++i) {
                EXPECT_NEAR(lo[i], -kSwell, 1e-15);
                EXPECT_NEAR(hi[i], kSwell, 1e-15);
            }
            EXPECT_LT(c.evaluateCalls(), 5000);
            EXPECT_EQ(c.numMembers(kLinkBoundBlockCache), 0);
        }
    }
}

TEST(CurveBounds, RefusedAllocationsLeaveNothingBehind) {
    const TestShape shape = randomShape(9, false);
    const ZuImpInterval iv(-1.0, 2.0);
    for (short flag : {0, 1}) {
        SCOPED_TRACE(flag);
        ExactOffset scope(flag);
        const long runs = forEachAllocationFailure([&] {
            BoundsCurve c(shape, ZuImpInterval(-2.0, 2.0));
            const ZuImpBoundBlock3d b = c.boundBlock(3, iv, 1);
            const ZuImpBoundBlock3d box = c.boundBlock(3, iv, 0);
            // A block built and cached in spite of the refusals still serves.
            ZuImpBoundBlock3d cached;
            if (c.linkedBoundBlock(iv, 3, cached)) {
                c.resetCounts();
                c.boundBlock(3, iv, 1);
                EXPECT_EQ(c.evaluateCalls(), 0);
            }
        });
        EXPECT_GT(runs, 3);
    }
    // Without refusals the block is whole.
    BoundsCurve c(shape, ZuImpInterval(-2.0, 2.0));
    expectBounds(c.boundBlock(3, iv, 1), denseSamples(c, -1.0, 2.0, 3), 3);
}
