/*
 * Exercises bounding blocks, which are stored as a base point, three edge vectors and a box flag,
 * through the implementation class and the 2D and 3D wrappers around it. Most tests build a block,
 * change it, then compare its stored state or probe points against values worked out by hand. The
 * randomized disjointness test instead compares the block's answer with an independent
 * separating-axis calculation built from the corner and edge helpers. Two pieces of state outlive
 * a single block: the event log behind the spy, which is cleared whenever a spy is made, and the
 * global default tolerance, which one test overwrites and has to put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZuBoundBlock2d.h"
#include "ZuBoundBlock3d.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "numeric/NmBoundBlock.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::HeardEvent;
using zutest::TestObject;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Plain copy of a block's stored values. The transform test also fills it by aggregate
// initialization with the expected results, so the order base, then edges, matters.
struct Block {
    ZuPoint3d base;
    ZuVector3d d[3];
};

// Returns the edges exactly as stored, without applying the box flag. Code that needs the real
// shape has to reduce a box's edges to their axis components, as cornersOf and edgesOf do.
Block stateOf(const ZuImpBoundBlock3d& b) {
    Block s;
    b.get(s.base, s.d[0], s.d[1], s.d[2]);
    return s;
}

// The tolerance is absolute and applies per coordinate. A NaN coordinate fails the check, because
// no comparison with NaN holds.
void expectPoint(const ZuPoint3d& p, const ZuPoint3d& q, double eps = 1e-14) {
    EXPECT_NEAR(p.x, q.x, eps);
    EXPECT_NEAR(p.y, q.y, eps);
    EXPECT_NEAR(p.z, q.z, eps);
}

void expectVector(const ZuVector3d& v, const ZuVector3d& w, double eps = 1e-14) {
    EXPECT_NEAR(v.x, w.x, eps);
    EXPECT_NEAR(v.y, w.y, eps);
    EXPECT_NEAR(v.z, w.z, eps);
}

// Checks edges by position, so the same shape with its edges listed in another order fails. The
// box flag is not compared; tests check it separately.
void expectState(const ZuImpBoundBlock3d& b, const ZuPoint3d& base, const ZuVector3d& d1,
                 const ZuVector3d& d2, const ZuVector3d& d3, double eps = 1e-14) {
    const Block s = stateOf(b);
    expectPoint(s.base, base, eps);
    expectVector(s.d[0], d1, eps);
    expectVector(s.d[1], d2, eps);
    expectVector(s.d[2], d3, eps);
}

// A spy that hears the block's events (it depends on the block as a point on a curve does).
struct Spy {
    // The log is static and shared by all test objects, so it is cleared before linking and each
    // spy starts with an empty one. The id 9 is what later appears as the first field of the heard
    // events. Making a second spy discards what the first one heard.
    explicit Spy(const ZuImpObject& block) : obj(9) {
        TestObject::clearLogs();
        EXPECT_EQ(obj.createLink(block, kLinkPointOnCurve), 1);
    }
    // Unlinks while the block still exists. This relies on the spy being declared after the block
    // it watches, since locals are destroyed in reverse order.
    ~Spy() { obj.removeAllLinks(); }
    std::vector<HeardEvent>& heard() { return TestObject::heard(); }
    TestObject obj;
};

// The eight corners of a block, as the block's definition gives them.
std::vector<ZuPoint3d> cornersOf(const ZuImpBoundBlock3d& b) {
    const Block s = stateOf(b);
    ZuVector3d d[3] = {s.d[0], s.d[1], s.d[2]};
    // For a box just one component of each edge counts: x of the first, y of the second, z of the
    // third. Anything else held in the vectors is dropped before corners are formed.
    if (b.isBox()) {
        d[0] = ZuVector3d(s.d[0].x, 0, 0);
        d[1] = ZuVector3d(0, s.d[1].y, 0);
        d[2] = ZuVector3d(0, 0, s.d[2].z);
    }
    std::vector<ZuPoint3d> c;
    // The three low bits of k choose which edges are added to the base. For k = 5, binary 101, the
    // corner is base + d[0] + d[2]. A zero edge yields repeated corners, which do no harm to a
    // minimum or maximum.
    for (int k = 0; k < 8; ++k)
        c.push_back(s.base + d[0] * (k & 1) + d[1] * ((k >> 1) & 1) + d[2] * ((k >> 2) & 1));
    return c;
}

// Applies the same box rule as cornersOf, so that the axes and the corners used by separation
// describe one shape.
std::vector<ZuVector3d> edgesOf(const ZuImpBoundBlock3d& b) {
    const Block s = stateOf(b);
    if (b.isBox())
        return {ZuVector3d(s.d[0].x, 0, 0), ZuVector3d(0, s.d[1].y, 0), ZuVector3d(0, 0, s.d[2].z)};
    return {s.d[0], s.d[1], s.d[2]};
}

// The largest gap between the two blocks' shadows over the candidate separating axes of two
// convex polytopes (face normals, edge-by-edge crosses, in-face edge normals): positive exactly
// when the blocks are apart.
double separation(const ZuImpBoundBlock3d& a, const ZuImpBoundBlock3d& b) {
    // Both edge lists are pooled, six vectors in all. Their 15 pairs give one cross product each
    // plus six further axes made from it, so 105 candidates. Pairs within one block supply its
    // face normals, and mixed pairs supply the edge-by-edge axes.
    const std::vector<ZuVector3d> ea = edgesOf(a), eb = edgesOf(b);
    std::vector<ZuVector3d> axes;
    std::vector<ZuVector3d> all = ea;
    all.insert(all.end(), eb.begin(), eb.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const ZuVector3d n = all[i].crossProduct(all[j]);
            axes.push_back(n);
            // Coplanar blocks need these axes. Every cross product of their edges points out of
            // the shared plane, where both shadows are the same single value, so a gap inside the
            // plane shows up just along a vector that lies in it.
            for (const ZuVector3d& e : all)
                axes.push_back(n.crossProduct(e));
        }
    const std::vector<ZuPoint3d> ca = cornersOf(a), cb = cornersOf(b);
    double best = -std::numeric_limits<double>::infinity();
    for (const ZuVector3d& axis : axes) {
        const double len = axis.length();
        // Parallel or zero edges give a cross product of almost no length. Dividing by it would
        // produce a meaningless direction, so the axis is skipped.
        if (len < 1e-9)
            continue;
        const ZuVector3d u = axis / len;
        double loA = 1e300, hiA = -1e300, loB = 1e300, hiB = -1e300;
        for (const ZuPoint3d& p : ca) {
            loA = std::min(loA, u.dotProduct(p.asVector()));
            hiA = std::max(hiA, u.dotProduct(p.asVector()));
        }
        for (const ZuPoint3d& p : cb) {
            loB = std::min(loB, u.dotProduct(p.asVector()));
            hiB = std::max(hiB, u.dotProduct(p.asVector()));
        }
        // One of the two differences is positive when the shadows are apart. With A on [0, 1] and
        // B on [3, 4] they are 3 - 1 = 2 and 0 - 4 = -4, so the gap is 2. Overlapping shadows make
        // both negative.
        best = std::max(best, std::max(loB - hiA, loA - hiB));
    }
    return best;
}

ZuVector3d randomVector(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> u(-1.0, 1.0), len(lo, hi);
    ZuVector3d v;
    // Redraws vectors shorter than 0.1, so that normalizing never works on a near-zero vector. The
    // result is then scaled to a length drawn between lo and hi.
    do {
        v.set(u(rng), u(rng), u(rng));
    } while (v.length() < 0.1);
    return v.normal(ZuContext::gTol) * len(rng);
}

// A random block: a box, a full parallelepiped, a flat one or a segment.
ZuImpBoundBlock3d randomBlock(std::mt19937& rng, int kind, bool flat2d) {
    // The base range is small compared with edge lengths of up to 3, which keeps random pairs
    // close enough for both overlapping and separate cases to turn up.
    std::uniform_real_distribution<double> u(-1.5, 0.5);
    ZuPoint3d base(u(rng), u(rng), flat2d ? 0.0 : u(rng));
    // With flat2d the z component is removed after scaling, so a flat edge can end up shorter than
    // the 0.3 lower limit.
    auto edge = [&] {
        ZuVector3d v = randomVector(rng, 0.3, 3.0);
        if (flat2d)
            v.z = 0.0;
        return v;
    };
    // The second corner may lie below the base on any axis, so this also feeds the constructor
    // corners that are out of order.
    if (kind == 0) {
        ZuPoint3d far = base + edge();
        return ZuImpBoundBlock3d(base, far);
    }
    // Kind 3 leaves the second and third edges zero and gives a segment, kind 2 leaves the third
    // zero and gives a flat block, and kind 1 fills all three. Under flat2d, kind 1 loses its
    // third edge too, since three edges in one plane would not span a volume.
    const ZuVector3d d1 = edge(), d2 = kind == 3 ? ZuVector3d() : edge();
    const ZuVector3d d3 = kind == 1 && !flat2d ? edge() : ZuVector3d();
    return ZuImpBoundBlock3d(base, d1, d2, d3);
}

} // namespace

TEST(ZuImpBoundBlock3d, CornersExtendAndSwellFollowTheBoxConvention) {
    // The y values arrive as 5 then 0. The constructor sorts each axis on its own, so the base
    // takes y = 0 and the second edge becomes 5.
    ZuImpBoundBlock3d box(ZuPoint3d(1, 5, 2), ZuPoint3d(3, 0, 4));
    EXPECT_EQ(box.isBox(), 1);
    expectState(box, {1, 0, 2}, {2, 0, 0}, {0, 5, 0}, {0, 0, 2});
    ZuPoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    expectPoint(lo, {1, 0, 2});
    expectPoint(hi, {3, 5, 4});

    // The default block is the point at the origin; extending it makes a box.
    ZuImpBoundBlock3d grown;
    EXPECT_EQ(grown.isBox(), 0);
    EXPECT_EQ(grown.contains(ZuPoint3d::kOrigin, 1e-10), 1);
    EXPECT_EQ(grown.contains(ZuPoint3d(1e-9, 0, 0), 1e-10), 0);
    grown.extend(ZuPoint3d(1, 2, 3));
    EXPECT_EQ(grown.isBox(), 1);
    expectState(grown, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3});
    // Each axis widens separately: x now runs from -1 to 1, y = 1 already lies within 0 to 2, and
    // z grows to 5.
    grown.extend(ZuPoint3d(-1, 1, 5));
    expectState(grown, {-1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 5});

    ZuImpBoundBlock3d unit(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
    // Swelling by d moves the base back by d and lengthens each edge by 2d, so an edge of 1
    // becomes 1 + 2 = 3.
    unit.swell(1.0);
    EXPECT_EQ(unit.isBox(), 1);
    expectState(unit, {-1, -1, -1}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3});

    // With no edges to follow, the swell supplies the coordinate axes as directions, each of
    // length 2 * 0.5 = 1. The block stays a parallelepiped, unlike the default block, which turns
    // into a box when extended.
    ZuImpBoundBlock3d point(ZuPoint3d(1, 1, 1), ZuVector3d(), ZuVector3d(), ZuVector3d());
    point.swell(0.5);
    EXPECT_EQ(point.isBox(), 0);
    expectState(point, {0.5, 0.5, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(ZuImpBoundBlock3d, SwellRebuildsTheDirectionsOfShortEdges) {
    // One long edge: the second direction comes from the orthogonal-vector hook, the third is
    // the cross product of the first two.
    ZuImpBoundBlock3d segment(ZuPoint3d(0, 0, 0), ZuVector3d(2, 0, 0), ZuVector3d(), ZuVector3d());
    segment.swell(0.25);
    const Block s = stateOf(segment);
    // The expected values are derived from perpVector itself, so the test holds whichever
    // perpendicular it returns. The long edge grows to 2 + 2 * 0.25 = 2.5 and the two new ones
    // have length 0.5.
    const ZuVector3d ortho = ZuVector3d::kXAxis.perpVector();
    expectVector(s.d[0], {2.5, 0, 0});
    expectVector(s.d[1], ortho * 0.5);
    expectVector(s.d[2], ZuVector3d::kXAxis.crossProduct(ortho) * 0.5);
    expectPoint(s.base, ZuPoint3d(-0.25, 0, 0) - ortho * 0.25 -
                            ZuVector3d::kXAxis.crossProduct(ortho) * 0.25);

    // A flat block keeps its two directions and gains the thickness along their cross product,
    // centred on its plane.
    ZuImpBoundBlock3d flat(ZuPoint3d(0, 0, 0), ZuVector3d(3, 0, 0), ZuVector3d(0, 2, 0),
                           ZuVector3d());
    // The edges grow from 3 to 4 and from 2 to 3, and the new thickness of 1 is split evenly about
    // the plane. That is why z = 0.49 is inside and z = 0.51 is outside.
    flat.swell(0.5);
    expectState(flat, {-0.5, -0.5, -0.5}, {4, 0, 0}, {0, 3, 0}, {0, 0, 1});
    for (const ZuPoint3d& p : {ZuPoint3d(3.4, 2.4, 0.49), ZuPoint3d(-0.4, -0.4, -0.49)})
        EXPECT_EQ(flat.contains(p, 1e-12), 1);
    EXPECT_EQ(flat.contains(ZuPoint3d(1, 1, 0.51), 1e-12), 0);
}

// A box reads a fixed component from each edge, so its zero edges must be widened along their own
// axes. A direction rebuilt from a perpendicular, as done for parallelepipeds, could land on a
// component the box ignores and the width would be lost.
TEST(ZuImpBoundBlock3d, SwellKeepsTheShortEdgesOfABoxOnTheirAxes) {
    // Boxes of a segment along each axis, of a flat rectangle and of a point: swollen by d they
    // are the boxes from the corners moved out by d on every side, and hold what they bounded.
    struct Case {
        const char* name;
        ZuPoint3d lo, hi;
    } cases[] = {
        {"segment along x", ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)},
        {"segment along y", ZuPoint3d(1, -1, 3), ZuPoint3d(1, 4, 3)},
        {"segment along z", ZuPoint3d(0, 0, 0), ZuPoint3d(0, 0, 1)},
        {"flat in xz", ZuPoint3d(-1, 2, 0), ZuPoint3d(3, 2, 5)},
        {"point", ZuPoint3d(1, 2, 3), ZuPoint3d(1, 2, 3)},
    };
    const double d = 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuImpBoundBlock3d box(c.lo, c.hi);
        box.swell(d);
        EXPECT_EQ(box.isBox(), 1);
        ZuPoint3d lo, hi;
        box.getMinMaxPoints(lo, hi);
        expectPoint(lo, c.lo - ZuVector3d(d, d, d));
        expectPoint(hi, c.hi + ZuVector3d(d, d, d));
        // Samples the original extent from corner to corner. An offset of 0.09 stays within the
        // swell of 0.1 and 0.11 goes beyond it, both tested with zero tolerance so that the swell
        // alone decides.
        for (double t : {0.0, 0.3, 1.0}) {
            const ZuPoint3d on = c.lo + (c.hi - c.lo) * t;
            EXPECT_EQ(box.contains(on, 0.0), 1);
            EXPECT_EQ(box.contains(on + ZuVector3d(0.09, -0.09, 0.09), 0.0), 1);
        }
        for (const ZuVector3d& out :
             {ZuVector3d(0.11, 0, 0), ZuVector3d(0, 0.11, 0), ZuVector3d(0, 0, 0.11)}) {
            EXPECT_EQ(box.contains(c.hi + out, 0.0), 0);
            EXPECT_EQ(box.contains(c.lo - out, 0.0), 0);
        }
    }
}

TEST(ZuImpBoundBlock3d, ExtendOfAParallelepipedGrowsItsEdgesOrAddsOne) {
    // The n-dimensional block lists the edges last first; they come back in that order.
    ZuImpBoundBlock3d flat(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                           ZuVector3d());
    // The point has coordinates 2 and 0.5 along the two edges, so the x edge grows to 2 and the y
    // edge is kept. The edges then come back swapped, with the unused zero edge still last.
    flat.extend(ZuPoint3d(2, 0.5, 0));
    EXPECT_EQ(flat.isBox(), 0);
    expectState(flat, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, 0});
    // Growth in the negative direction moves the base to (-1, -1, 0). The x edge then spans -1 to
    // 2, length 3, and the y edge -1 to 1, length 2. The order swaps once more.
    flat.extend(ZuPoint3d(-1, -1, 0));
    expectState(flat, {-1, -1, 0}, {3, 0, 0}, {0, 2, 0}, {0, 0, 0});
    // Off the plane: the third edge runs from the base to the point.
    flat.extend(ZuPoint3d(0, 0, 4));
    // The new edge is (0, 0, 4) - (-1, -1, 0) = (1, 1, 4). It is not made perpendicular to the
    // others, so the result is a slanted block.
    expectState(flat, {-1, -1, 0}, {0, 2, 0}, {3, 0, 0}, {1, 1, 4});
    for (const ZuPoint3d& p : {ZuPoint3d(2, 0.5, 0), ZuPoint3d(-1, -1, 0), ZuPoint3d(0, 0, 4)})
        EXPECT_EQ(flat.contains(p, 1e-10), 1);
}

TEST(ZuImpBoundBlock3d, TransformKeepsBoxesUnderDiagonalMapsAndReportsParallelepipeds) {
    struct Case {
        ZuMatrix3d m;
        int box;
        int event;
        Block expected;
    };
    // These two matrices alter the bottom row. For both, the table expects the cube to come
    // through unchanged, still a box and with no event sent.
    ZuMatrix3d projective, degenerate;
    projective(3, 0) = 0.5;
    degenerate(3, 3) = 0.0;
    const double r = std::sqrt(0.5);
    // The scaling by -2 maps the cube onto -2 to 0, and the box is sorted again so that its edges
    // stay positive. The 45 degree turn sends the x edge to (r, r, 0), which a box cannot hold, so
    // the flag drops and the change is reported.
    const Case cases[] = {
        {ZuMatrix3d::scaling(-2.0, ZuPoint3d::kOrigin),
         1,
         0,
         {{-2, -2, -2}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}}},
        {ZuMatrix3d::translation(ZuVector3d(1, 2, 3)),
         1,
         0,
         {{1, 2, 3}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {ZuMatrix3d::rotation(kPi / 4, ZuVector3d::kZAxis, ZuPoint3d::kOrigin),
         0,
         1,
         {{0, 0, 0}, {{r, r, 0}, {-r, r, 0}, {0, 0, 1}}}},
        {projective, 1, 0, {{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {degenerate, 1, 0, {{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        ZuImpBoundBlock3d unit(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
        // A fresh spy for each case empties the log, so the event count belongs to this one
        // transform.
        Spy spy(unit);
        unit.transformBy(c.m);
        EXPECT_EQ(unit.isBox(), c.box);
        expectState(unit, c.expected.base, c.expected.d[0], c.expected.d[1], c.expected.d[2],
                    1e-15);
        EXPECT_EQ(spy.heard().size(), static_cast<size_t>(c.event));
        if (c.event) {
            EXPECT_EQ(spy.heard()[0], (HeardEvent{9, 't', 0}));
        }
    }
    // A parallelepiped under a translation maps its base only, and reports it.
    ZuImpBoundBlock3d p(ZuPoint3d(1, 1, 1), ZuVector3d(1, 1, 0), ZuVector3d(0, 1, 0), ZuVector3d());
    Spy spy(p);
    // The edges are unaffected by a translation, yet one event is still expected. A box that
    // remains a box sends none.
    p.translateBy(ZuVector3d(0, 0, 2));
    expectState(p, {1, 1, 3}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0});
    EXPECT_EQ(spy.heard().size(), 1u);
}

TEST(ZuImpBoundBlock3d, KindsCopiesAndEquality) {
    ZuImpBoundBlock3d box(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
    ZuImpBoundBlock3d para(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                           ZuVector3d(0, 0, 1));
    EXPECT_EQ(box.type(0), Zu::kBoundBlock3d);
    EXPECT_EQ(box.type(1), Zu::kBoundBlock3d);
    for (Zu::EntityId id : {Zu::kBoundBlock3d, Zu::kEntity3d, Zu::kImpObject}) {
        EXPECT_EQ(box.isKindOf(id, 0), 1);
        EXPECT_EQ(box.isKindOf(id, 1), 1);
    }
    EXPECT_EQ(box.isKindOf(Zu::kBoundBlock2d, 1), 0);
    EXPECT_EQ(box.isKindOf(Zu::kCurve3d, 0), 0);
    // Same base and edges, different flags.
    EXPECT_EQ(box.isEqualTo(para, ZuContext::gTol), 0);
    // This changes the flag alone. The stored base and edges were already equal, so the two blocks
    // now compare equal.
    para.setToBox(1);
    EXPECT_EQ(box.isEqualTo(para, ZuContext::gTol), 1);
    // The flag is set again after the new values go in, which leaves the 1e-9 shift of the base as
    // the sole difference. That is already beyond the default tolerance.
    para.set(ZuPoint3d(0, 0, 1e-9), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1));
    para.setToBox(1);
    EXPECT_EQ(box.isEqualTo(para, ZuContext::gTol), 0);

    // The caller owns the copy and has to delete it.
    ZuImpObject* copy = box.copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<ZuImpBoundBlock3d*>(copy)->isEqualTo(box, ZuContext::gTol), 1);
    delete copy;
    zutest::CountingHooks hooks;
    // A refused allocation makes copy return null, so callers have to check its result before use.
    hooks.failAt(1);
    EXPECT_EQ(box.copy(), nullptr);

    // Assignment copies everything and is heard; the setters are not.
    ZuImpBoundBlock3d target;
    Spy spy(target);
    target.set(ZuPoint3d(5, 5, 5), ZuPoint3d(6, 6, 6));
    target.extend(ZuPoint3d(7, 7, 7));
    target.swell(0.1);
    EXPECT_TRUE(spy.heard().empty());
    target = para;
    EXPECT_EQ(target.isEqualTo(para, ZuContext::gTol), 1);
    // Exactly one event is expected for the whole assignment, with code 'm' rather than the 't' of
    // a transform. Nothing from the earlier setters may remain in the log.
    EXPECT_EQ(spy.heard(), (std::vector<HeardEvent>{{9, 'm', 0}}));
}

TEST(ZuImpBoundBlock3d, ConvertsFromNumericBlocks) {
    // The first axis is given as 1 down to 0. The resulting block has base x = 0 and edge 1, so
    // the limits are put in order on the way.
    const double lo[3] = {1, 2, 3}, hi[3] = {0, 4, 5};
    NmBoundBlock nbox;
    ASSERT_EQ(nbox.setMinMax(3, lo, hi), 1);
    ZuImpBoundBlock3d fromBox(nbox);
    EXPECT_EQ(fromBox.type(0), Zu::kBoundBlock3d);
    EXPECT_EQ(fromBox.type(1), Zu::kBoundBlock3d);
    EXPECT_EQ(fromBox.isBox(), 1);
    expectState(fromBox, {0, 2, 3}, {1, 0, 0}, {0, 2, 0}, {0, 0, 2});

    // Two-dimensional input is padded with z = 0 and a zero third edge. The edges keep the order
    // they were given in, in contrast to the swap seen after extending a parallelepiped.
    const double base[2] = {1, 1}, e1[2] = {1, 2}, e2[2] = {-1, 0};
    const double* edges[2] = {e1, e2};
    NmBoundBlock npara;
    ASSERT_EQ(npara.setParallelepiped(2, base, 2, edges), 1);
    ZuImpBoundBlock3d fromPara(npara);
    EXPECT_EQ(fromPara.isBox(), 0);
    expectState(fromPara, {1, 1, 0}, {1, 2, 0}, {-1, 0, 0}, {0, 0, 0});

    // A numeric block that was never set converts to the point at the origin.
    NmBoundBlock empty;
    ZuImpBoundBlock3d fromEmpty(empty);
    expectState(fromEmpty, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
}

TEST(ZuBoundBlock2d, RunsOnTheBlockWithZeroZAndTwoDimensionalTests) {
    ZuBoundBlock2d box(ZuPoint2d(0, 0), ZuPoint2d(2, 1));
    EXPECT_EQ(box.type(), Zu::kBoundBlock2d);
    EXPECT_EQ(box.isKindOf(Zu::kBoundBlock2d), 1);
    EXPECT_EQ(box.isKindOf(Zu::kEntity2d), 1);
    EXPECT_EQ(box.isKindOf(Zu::kEntity3d), 0);
    EXPECT_EQ(box.isBox(), 1);
    EXPECT_EQ(box.contains(ZuPoint2d(2, 1)), 1);
    EXPECT_EQ(box.contains(ZuPoint2d(1, 0.5)), 1);
    EXPECT_EQ(box.contains(ZuPoint2d(2.1, 0)), 0);
    // The tests ignore z: the implementation is a 2-dimensional block.
    const ZuImpBoundBlock3d* imp =
        static_cast<const ZuImpBoundBlock3d*>(ZuImpEntity3d::impEntity3d(box));
    // The 2D nature is held as a negated entity code on the implementation, while type(0) still
    // answers with the 3D code. The wrapper is what reports the 2D type.
    EXPECT_EQ(imp->entityType(), -Zu::kBoundBlock2d);
    EXPECT_EQ(imp->contains(ZuPoint3d(1, 0.5, 7), 1e-10), 1);
    EXPECT_EQ(imp->type(0), Zu::kBoundBlock3d);

    // The corners are (0, 0), (1, 1), (0, 2) and (-1, 1), a diamond. The point (0.9, 0.9) lies on
    // its border and counts as inside, whereas (1, 0) would need factors 0.5 and -0.5 along the
    // edges and so falls outside.
    ZuBoundBlock2d para(ZuPoint2d(0, 0), ZuVector2d(1, 1), ZuVector2d(-1, 1));
    EXPECT_EQ(para.isBox(), 0);
    for (const ZuPoint2d& p : {ZuPoint2d(0, 1), ZuPoint2d(0.9, 0.9), ZuPoint2d(0, 2)})
        EXPECT_EQ(para.contains(p), 1);
    for (const ZuPoint2d& p : {ZuPoint2d(1, 0), ZuPoint2d(0, 2.1)})
        EXPECT_EQ(para.contains(p), 0);
    // The diamond reaches no further than x = 1, so a box starting at 1.1 is apart from it. The
    // next box starts on the border point (0.9, 0.9) and is not.
    EXPECT_EQ(para.isDisjoint(ZuBoundBlock2d(ZuPoint2d(1.1, 0), ZuPoint2d(2, 0.5))), 1);
    EXPECT_EQ(para.isDisjoint(ZuBoundBlock2d(ZuPoint2d(0.9, 0.9), ZuPoint2d(2, 1))), 0);
    ZuPoint2d b;
    ZuVector2d d1, d2;
    para.get(b, d1, d2);
    EXPECT_EQ(d1.x, 1.0);
    EXPECT_EQ(d2.x, -1.0);
    ZuPoint2d lo, hi;
    para.getMinMaxPoints(lo, hi);
    EXPECT_EQ(lo.x, -1.0);
    EXPECT_EQ(hi.y, 2.0);

    // Copies and assignment keep the 2D code and are independent of the source.
    ZuBoundBlock2d copy(para);
    EXPECT_EQ(copy.type(), Zu::kBoundBlock2d);
    copy.set(ZuPoint2d(5, 5), ZuPoint2d(6, 6));
    EXPECT_EQ(para.contains(ZuPoint2d(5.5, 5.5)), 0);
    EXPECT_EQ(copy.contains(ZuPoint2d(5.5, 5.5)), 1);
    para = copy;
    EXPECT_EQ(para.isBox(), 1);
    EXPECT_EQ(para.type(), Zu::kBoundBlock2d);
    EXPECT_EQ(para.isEqualTo(copy, ZuContext::gTol), 1);
    // The box from 5 to 6 now reaches x = 8 with y unchanged. After the swell by 1 it covers x
    // from 4 to 9 and y from 4 to 7, which takes in (8.9, 4.1).
    para.extend(ZuPoint2d(8, 5));
    para.getMinMaxPoints(lo, hi);
    EXPECT_EQ(hi.x, 8.0);
    para.swell(1.0);
    EXPECT_EQ(para.contains(ZuPoint2d(8.9, 4.1)), 1);
}

TEST(ZuBoundBlock3d, WrapperOwnsItsBlockAndTestsWithTheDefaultTolerance) {
    ZuBoundBlock3d def;
    EXPECT_EQ(def.type(), Zu::kBoundBlock3d);
    EXPECT_EQ(def.isBox(), 0);
    // The wrapper's contains takes no tolerance argument. These two distances show that the
    // default lies between 5e-11 and 2e-10.
    EXPECT_EQ(def.contains(ZuPoint3d(0, 0, 5e-11)), 1);
    EXPECT_EQ(def.contains(ZuPoint3d(0, 0, 2e-10)), 0);

    ZuBoundBlock3d para(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                        ZuVector3d(0, 0, 1));
    EXPECT_EQ(para.isBox(), 0);
    ZuBoundBlock3d copy(para);
    copy.set(ZuPoint3d(3, 3, 3), ZuPoint3d(4, 4, 4));
    EXPECT_EQ(copy.isBox(), 1);
    EXPECT_EQ(para.isBox(), 0);
    EXPECT_EQ(para.isDisjoint(copy), 1);
    // The box now starts at (1, 1, 1), the far corner of the unit cube. Touching in a single point
    // is enough for the blocks not to be disjoint.
    copy.extend(ZuPoint3d(1, 1, 1));
    EXPECT_EQ(para.isDisjoint(copy), 0);
    para = copy;
    EXPECT_EQ(para.isEqualTo(copy, ZuContext::gTol), 1);
    // Clearing the flag keeps the base (1, 1, 1) and the edges of length 3. The swell by 0.5 then
    // gives base 0.5 and edges of 4, and the translation shifts x to the range 1.5 to 5.5.
    para.setToBox(0);
    EXPECT_EQ(para.isBox(), 0);
    para.swell(0.5);
    ZuPoint3d base;
    ZuVector3d d1, d2, d3;
    para.get(base, d1, d2, d3);
    expectPoint(base, {0.5, 0.5, 0.5});
    para.transformBy(ZuMatrix3d::translation(ZuVector3d(1, 0, 0)));
    ZuPoint3d lo, hi;
    para.getMinMaxPoints(lo, hi);
    expectPoint(lo, {1.5, 0.5, 0.5});
    expectPoint(hi, {5.5, 4.5, 4.5});

    // Every block the wrappers take goes back, whichever allocation is refused.
    zutest::forEachAllocationFailure([] {
        // Goes through construction, copying, extending, assignment and queries for both wrappers.
        // The answers are ignored, as the values are covered elsewhere and this run is about
        // allocations.
        ZuBoundBlock3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                         ZuVector3d(0, 0, 1));
        ZuBoundBlock3d b(a);
        b.extend(ZuPoint3d(2, 2, 2));
        a = b;
        a.isDisjoint(b);
        ZuBoundBlock2d c(ZuPoint2d(0, 0), ZuPoint2d(1, 1));
        ZuBoundBlock2d d(c);
        d.contains(ZuPoint2d(0.5, 0.5));
    });
}

TEST(ZuImpBoundBlock3d, BadInputGivesDefinedResults) {
    ZuImpBoundBlock3d box(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1));
    EXPECT_EQ(box.contains(ZuPoint3d(kNaN, 0.5, 0.5), 1e-10), 0);
    // One NaN coordinate rejects the whole point. The valid y and z of 2 do not widen the box
    // either, so no partial update is left behind.
    box.extend(ZuPoint3d(kNaN, 2, 2));
    expectState(box, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ZuImpBoundBlock3d point;
    point.extend(ZuPoint3d(1, kNaN, 1));
    expectState(point, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    // A block with a NaN corner contains nothing and is apart from nothing it might overlap.
    ZuImpBoundBlock3d bad(ZuPoint3d(kNaN, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                          ZuVector3d());
    EXPECT_EQ(bad.contains(ZuPoint3d(0, 0, 0), 1e-10), 0);
    // Reporting "not disjoint" is the cautious answer here: separation is claimed just when it can
    // be shown.
    EXPECT_EQ(bad.isDisjoint(box, 1e-10), 0);
    // Coincident corners: a box of no extent holds its one point.
    ZuImpBoundBlock3d tiny(ZuPoint3d(2, 2, 2), ZuPoint3d(2, 2, 2));
    EXPECT_EQ(tiny.contains(ZuPoint3d(2, 2, 2), 0.0), 1);
    EXPECT_EQ(tiny.isDisjoint(box, 0.0), 1);
    tiny.swell(0.0);
    EXPECT_EQ(tiny.contains(ZuPoint3d(2, 2, 2), 0.0), 1);
}

// A tolerance that is negative or not a number: the block built from points stays as it was,
// the swell (whose directions are judged against the default tolerance) changes nothing while
// that one is unusable, and no containment or clipping passes.
TEST(ZuImpBoundBlock3d, AnUnusableToleranceChangesNoBlockAndContainsNothing) {
    // The first three points lie in z = 0 and the fourth does not, so the set spans all three
    // dimensions.
    WyArray<ZuPoint3d> pts;
    for (const ZuPoint3d& p :
         {ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(4, 2, 0), ZuPoint3d(0, 2, 1)})
        pts.append(p);
    const ZuImpBoundBlock3d cube(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                 ZuVector3d(0, 0, 1));
    const ZuImpLinearEnt3d across(ZuPoint3d(-1, 0.5, 0.5), ZuVector3d(1, 0, 0), 0, 0);
    // The tolerance is global and other tests depend on it, so it is saved here and restored at
    // the end of every pass. The checks in between are EXPECT rather than ASSERT, so a failure
    // does not leave the function before the restore.
    const ZuTol saved = ZuContext::gTol;
    for (double tol : {kNaN, -1e-10}) {
        ZuImpBoundBlock3d built(ZuPoint3d(7, 7, 7), ZuPoint3d(8, 8, 8));
        built.set(pts, tol);
        expectState(built, {7, 7, 7}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        // One point is inside the cube and one outside. Both must give 0, so the refusal comes
        // from the tolerance and not from the position.
        for (const ZuPoint3d& p : {ZuPoint3d(0.5, 0.5, 0.5), ZuPoint3d(5, 5, 5)})
            EXPECT_EQ(cube.contains(p, tol), 0) << tol;
        ZuImpLinearEnt3d clipped;
        EXPECT_EQ(cube.trimLine(across, clipped, tol), 0) << tol;

        ZuContext::gTol.setEqualPoint(tol);
        ZuImpBoundBlock3d swelled(cube);
        swelled.swell(0.5);
        expectState(swelled, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        // The tolerance passed in is usable this time, but the global one is not. Clipping depends
        // on both and still has to refuse.
        EXPECT_EQ(cube.trimLine(across, clipped, 1e-10), 0) << tol;
        ZuContext::gTol = saved;
    }
    // The same calls with usable tolerances: the block spans the points, the swell grows the
    // cube, the line is clipped to the cube's width.
    ZuImpBoundBlock3d built(ZuPoint3d(7, 7, 7), ZuPoint3d(8, 8, 8));
    built.set(pts, 1e-10);
    // Checked with 1e-9, looser than the 1e-10 used for building, to leave room for rounding in
    // the fitted edges.
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_EQ(built.contains(pts[i], 1e-9), 1);
    ZuImpBoundBlock3d swelled(cube);
    swelled.swell(0.5);
    expectState(swelled, {-0.5, -0.5, -0.5}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2});
    ZuImpLinearEnt3d clipped;
    // ASSERT stops the test here, because the clipped line holds no meaningful result if trimming
    // failed. The line crosses the cube from x = 0 to x = 1, so its ends at parameters 0 and 1 are
    // 1 apart.
    ASSERT_EQ(cube.trimLine(across, clipped, 1e-10), 1);
    EXPECT_NEAR(clipped.evalPoint(0).distanceTo(clipped.evalPoint(1)), 1.0, 1e-12);
}

TEST(ZuImpBoundBlock3d, BlocksReportedDisjointAreApartAndOthersMeet) {
    // Random pairs of boxes, parallelepipeds, flat blocks and segments, 3D and 2D, judged
    // against the separating-axis test of convex polytopes.
    std::mt19937 rng(20240611);
    int apart = 0, meeting = 0;
    for (int trial = 0; trial < 600; ++trial) {
        // The kinds cycle through all 16 pairings every 16 trials, and every third trial is flat.
        // As 3 and 16 share no factor, each pairing also occurs in flat form within 48 trials.
        const bool flat2d = trial % 3 == 2;
        ZuImpBoundBlock3d a = randomBlock(rng, trial % 4, flat2d);
        ZuImpBoundBlock3d b = randomBlock(rng, (trial / 4) % 4, flat2d);
        const double gap = separation(a, b);
        const int disjoint = a.isDisjoint(b, 1e-10);
        // The answer must not depend on which block is asked.
        EXPECT_EQ(disjoint, b.isDisjoint(a, 1e-10)) << trial;
        // The limits of 1e-9 are wider than the 1e-10 given to isDisjoint, so pairs that barely
        // touch may be judged either way without failing.
        if (disjoint) {
            EXPECT_GT(gap, -1e-9) << trial;
            ++apart;
        } else {
            EXPECT_LT(gap, 1e-9) << trial;
            ++meeting;
        }
    }
    // Guards against a one-sided run. If nearly all pairs fell into one group, the comparisons
    // above would prove little about the other.
    EXPECT_GT(apart, 100) << meeting;
    EXPECT_GT(meeting, 100) << apart;
}

TEST(ZuImpBoundBlock3d, ExtendedBlocksHoldEveryPointTheyWereBuiltFrom) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<ZuPoint3d> pts;
        // Odd trials put every point in the plane z = 0, so boxes with a zero edge are covered
        // too.
        for (int i = 0; i < 25; ++i)
            pts.push_back(ZuPoint3d(u(rng), u(rng), trial % 2 ? 0.0 : u(rng)));
        // Starts as a box of no extent at the first point. A default block would start at the
        // origin and keep it inside, hiding a box that is too small.
        ZuImpBoundBlock3d box(pts[0], pts[0]);
        for (const ZuPoint3d& p : pts)
            box.extend(p);
        ZuBoundBlock2d box2d;
        box2d.set(ZuPoint2d(pts[0].x, pts[0].y), ZuPoint2d(pts[0].x, pts[0].y));
        for (const ZuPoint3d& p : pts)
            box2d.extend(ZuPoint2d(p.x, p.y));
        for (const ZuPoint3d& p : pts) {
            // With zero tolerance, the outermost points must be held despite the extent being
            // stored as a base plus an edge. The 2D check below uses the wrapper's default
            // tolerance.
            EXPECT_EQ(box.contains(p, 0.0), 1);
            EXPECT_EQ(box2d.contains(ZuPoint2d(p.x, p.y)), 1);
        }
    }
}
