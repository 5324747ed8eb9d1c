// Crossings of planes and bounded planes with one another: named cases, the codes of the line
// written, and random pairs against the interval that the envelope cuts from the crossing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuTol.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"

using zutest::kNaN;
using zutest::near;

namespace {

const ZuTol kTol;

ZuImpPlanarEnt planeThrough(const ZuPoint3d& p, const ZuVector3d& n) {
    return ZuImpPlanarEnt(p, n);
}

// The XY plane over the given envelope.
ZuImpPlanarEnt xyOver(const ZuImpInterval& u, const ZuImpInterval& v) {
    ZuImpPlanarEnt p(1);
    p.setEnvelope(u, v);
    return p;
}

bool bounded(const ZuImpLinearEnt3d& l, int& below, int& above) {
    ZuImpInterval iv;
    l.getInterval(iv, 0, 0);
    below = iv.isBoundedBelow();
    above = iv.isBoundedAbove();
    return true;
}

// Whether the segment runs between a and b, in either order.
testing::AssertionResult runsBetween(const ZuImpLinearEnt3d& l, const ZuPoint3d& a,
                                     const ZuPoint3d& b, double eps) {
    const ZuPoint3d s = l.startPoint(), e = l.endPoint();
    if ((near(s, a, eps) && near(e, b, eps)) || (near(s, b, eps) && near(e, a, eps)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "runs (" << s.x << ", " << s.y << ", " << s.z << ") to ("
                                       << e.x << ", " << e.y << ", " << e.z << ")";
}

} // namespace

TEST(PlanarIntersectTest, NamedCrossingsOfPlanesAndBoundedPlanes) {
    const ZuImpPlanarEnt xy;
    const ZuImpPlanarEnt square(1);
    const ZuImpPlanarEnt x05(1, 0, 0, -0.5);
    const ZuImpPlanarEnt half = xyOver(ZuImpInterval(), ZuImpInterval(1, 0.0));
    const ZuImpPlanarEnt strip = xyOver(ZuImpInterval(), ZuImpInterval(0.0, 1.0));
    const ZuImpPlanarEnt upright(ZuPoint3d(0.5, 0, -1), ZuVector3d(0, 2, 0), ZuVector3d(0, 0, 2),
                                 1);
    const ZuImpPlanarEnt uprightFar(ZuPoint3d(0.5, 2, -1), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 2),
                                    1);
    enum Kind { kNone, kLine, kRay, kSegment };
    const struct {
        const char* name;
        const ZuImpPlanarEnt &a, &b;
        Kind kind;
        ZuPoint3d p, q; // segment ends; a ray's start and a point along it; two points of a line
    } cases[] = {
        {"two planes", xy, x05, kLine, {0.5, 0, 0}, {0.5, 1, 0}},
        {"the square and x = 0.5", square, x05, kSegment, {0.5, 0, 0}, {0.5, 1, 0}},
        {"x = 0.5 and the square", x05, square, kSegment, {0.5, 0, 0}, {0.5, 1, 0}},
        {"a touch at a corner",
         square,
         planeThrough(ZuPoint3d(0, 0, 0), ZuVector3d(1, 1, 0)),
         kNone,
         {},
         {}},
        {"the diagonal through two corners",
         square,
         planeThrough(ZuPoint3d(0, 0, 0), ZuVector3d(1, -1, 0)),
         kSegment,
         {0, 0, 0},
         {1, 1, 0}},
        {"the square missed",
         square,
         planeThrough(ZuPoint3d(3, 0, 0), ZuVector3d(1, 0.2, 0)),
         kNone,
         {},
         {}},
        {"a half-plane crossed once", half, x05, kRay, {0.5, 0, 0}, {0.5, 1, 0}},
        {"a strip crossed", strip, x05, kSegment, {0.5, 0, 0}, {0.5, 1, 0}},
        // A region open on some side holds a line that crosses none of its sides.
        {"a strip holding the line",
         strip,
         planeThrough(ZuPoint3d(0, 0.5, 0), ZuVector3d(0, 1, 0)),
         kLine,
         {0, 0.5, 0},
         {1, 0.5, 0}},
        {"a strip beside the line",
         strip,
         planeThrough(ZuPoint3d(0, 2, 0), ZuVector3d(0, 1, 0)),
         kNone,
         {},
         {}},
        {"a half-plane holding the line",
         half,
         planeThrough(ZuPoint3d(0, 7, 0), ZuVector3d(0, 1, 0)),
         kLine,
         {0, 7, 0},
         {1, 7, 0}},
        {"the half-plane's own side",
         half,
         planeThrough(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0)),
         kLine,
         {0, 0, 0},
         {1, 0, 0}},
        {"two bounded planes", square, upright, kSegment, {0.5, 0, 0}, {0.5, 1, 0}},
        {"two bounded planes apart", square, uprightFar, kNone, {}, {}},
        {"parallel planes",
         xy,
         planeThrough(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1)),
         kNone,
         {},
         {}},
        {"one plane twice", square, xy, kNone, {}, {}},
    };
    for (const auto& c : cases) {
        ZuImpLinearEnt3d out(ZuPoint3d(9, 9, 9), ZuVector3d(1, 2, 3), 1, 1);
        const int found = c.a.intersectWith(c.b, out, kTol);
        EXPECT_EQ(found, c.kind != kNone) << c.name;
        int below = 0, above = 0;
        bounded(out, below, above);
        switch (c.kind) {
        case kNone:
            // The line is left as it was.
            EXPECT_TRUE(near(out.pointOnLine(), ZuPoint3d(9, 9, 9), 0.0)) << c.name;
            EXPECT_TRUE(near(out.velocity(), ZuVector3d(1, 2, 3), 0.0)) << c.name;
            EXPECT_EQ(out.type(1), Zu::kLineSeg3d) << c.name;
            break;
        case kLine:
            EXPECT_EQ(out.type(1), Zu::kLine3d) << c.name;
            EXPECT_FALSE(below || above) << c.name;
            EXPECT_TRUE(out.isOn(c.p, kTol)) << c.name;
            EXPECT_TRUE(out.isOn(c.q, kTol)) << c.name;
            break;
        case kRay:
            EXPECT_EQ(out.type(1), Zu::kRay3d) << c.name;
            EXPECT_TRUE(below && !above) << c.name;
            EXPECT_TRUE(near(out.startPoint(), c.p)) << c.name;
            EXPECT_TRUE(out.isOn(c.q, kTol)) << c.name;
            EXPECT_FALSE(out.isOn(c.p + (c.p - c.q), kTol)) << c.name;
            break;
        case kSegment:
            EXPECT_EQ(out.type(1), Zu::kLineSeg3d) << c.name;
            EXPECT_TRUE(below && above) << c.name;
            EXPECT_TRUE(runsBetween(out, c.p, c.q, 1e-14)) << c.name;
            break;
        }
    }
}

TEST(PlanarIntersectTest, TheUnboundedCrossingRunsAlongTheNormalsCrossProduct) {
    // Its direction is nThis x nOther, of length the sine of the angle between the planes.
    std::mt19937 rng(4108);
    std::normal_distribution<double> g;
    for (int i = 0; i < 200; ++i) {
        const ZuPoint3d o1(g(rng), g(rng), g(rng)), o2(g(rng), g(rng), g(rng));
        ZuVector3d n1(g(rng), g(rng), g(rng)), n2(g(rng), g(rng), g(rng));
        n1 /= n1.length();
        n2 /= n2.length();
        if (n1.crossProduct(n2).length() < 1e-3)
            continue;
        const ZuImpPlanarEnt a(o1, n1), b(o2, n2);
        ZuImpLinearEnt3d out;
        ASSERT_EQ(a.intersectWith(b, out, kTol), 1) << i;
        EXPECT_TRUE(near(out.velocity(), n1.crossProduct(n2), 1e-14)) << i;
        for (double t : {-3.0, 0.0, 2.5}) {
            const ZuPoint3d p = out.evalPoint(t);
            EXPECT_NEAR((p - o1).dotProduct(n1), 0.0, 1e-12) << i;
            EXPECT_NEAR((p - o2).dotProduct(n2), 0.0, 1e-12) << i;
        }
    }
}

TEST(PlanarIntersectTest, ParallelogramsCutTheCrossingLineWhereTheEnvelopeHoldsIt) {
    // A random parallelogram against a random plane: the crossing line's points X(s) have
    // parameters u(s), v(s) on the parallelogram that are linear in s, so the piece inside
    // [0, 1]^2 is the interval those four half-lines leave.
    std::mt19937 rng(1108);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int segments = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        const ZuPoint3d o(u(rng), u(rng), u(rng));
        const ZuVector3d uAxis(u(rng), u(rng), u(rng)), vAxis(u(rng), u(rng), u(rng));
        if (uAxis.crossProduct(vAxis).length() < 0.1)
            continue;
        const ZuImpPlanarEnt quad(o, uAxis, vAxis, 1);
        const ZuPoint3d q(u(rng), u(rng), u(rng));
        const ZuVector3d m(u(rng), u(rng), u(rng));
        const ZuImpPlanarEnt other(q, m);
        const ZuVector3d n = uAxis.crossProduct(vAxis) / uAxis.crossProduct(vAxis).length();
        const ZuVector3d mn = m / m.length();
        if (n.crossProduct(mn).length() < 0.05)
            continue;
        // The crossing line, found here on its own: along n x m through the point of the
        // parallelogram's plane nearest o that lies on the other plane.
        const ZuVector3d d = n.crossProduct(mn);
        const ZuVector3d across = n.crossProduct(d);
        const ZuPoint3d x0 = o + ((q - o).dotProduct(mn) / across.dotProduct(mn)) * across;
        // u and v of a point from the dual basis of the axes.
        const double uu = uAxis.dotProduct(uAxis), uv = uAxis.dotProduct(vAxis),
                     vv = vAxis.dotProduct(vAxis), det = uu * vv - uv * uv;
        auto params = [&](const ZuVector3d& w, double& pu, double& pv) {
            const double a = w.dotProduct(uAxis), b = w.dotProduct(vAxis);
            pu = (vv * a - uv * b) / det;
            pv = (uu * b - uv * a) / det;
        };
        double u0, v0, du, dv;
        params(x0 - o, u0, v0);
        params(d, du, dv);
        double lo = -1e300, hi = 1e300;
        auto clip = [&](double c0, double c1) { // 0 <= c0 + s c1 <= 1
            if (c1 == 0.0) {
                if (c0 < 0.0 || c0 > 1.0)
                    lo = 1e300;
                return;
            }
            const double s0 = -c0 / c1, s1 = (1.0 - c0) / c1;
            lo = std::max(lo, std::min(s0, s1));
            hi = std::min(hi, std::max(s0, s1));
        };
        clip(u0, du);
        clip(v0, dv);
        ZuImpLinearEnt3d out;
        const int found = quad.intersectWith(other, out, kTol);
        const double piece = (hi - lo) * d.length();
        if (hi < lo || piece < 1e-6) {
            // Missed, or within a hair of a corner: a clean miss must give nothing.
            if (hi < lo - 1e-6) {
                EXPECT_EQ(found, 0) << i;
                ++misses;
            }
            continue;
        }
        ASSERT_EQ(found, 1) << i;
        ++segments;
        EXPECT_EQ(out.type(1), Zu::kLineSeg3d) << i;
        EXPECT_TRUE(runsBetween(out, x0 + lo * d, x0 + hi * d, 1e-10)) << i;
    }
    EXPECT_GT(segments, 100);
    EXPECT_GT(misses, 20);
}

TEST(PlanarIntersectTest, TheWrittenLineKeepsATwoDimensionalCodeOfItsKind) {
    const ZuImpPlanarEnt square(1), x05(1, 0, 0, -0.5), xy;
    const ZuImpPlanarEnt half = xyOver(ZuImpInterval(), ZuImpInterval(1, 0.0));
    const struct {
        const ZuImpPlanarEnt& other;
        Zu::EntityId code;
        Zu::EntityId kept; // what a line of this 2D code keeps
    } cases[] = {
        {square, Zu::kLineSeg2d, Zu::kLineSeg2d},
        {half, Zu::kRay2d, Zu::kRay2d},
        {xy, Zu::kLine2d, Zu::kLine2d},
        // A 2D code of another kind gives way to the 3D code of the result's kind.
        {square, Zu::kLine2d, Zu::kLineSeg3d},
    };
    for (const auto& c : cases) {
        ZuImpLinearEnt3d out;
        out.setEntity2d(nullptr, c.code);
        ASSERT_EQ(x05.intersectWith(c.other, out, kTol), 1) << c.code;
        EXPECT_EQ(out.type(1), c.kept) << c.code;
    }
}

TEST(PlanarIntersectTest, TwoBoundedPlanesLeaveNoBlockAndRefuseCleanly) {
    const ZuImpPlanarEnt square(1);
    const ZuImpPlanarEnt upright(ZuPoint3d(0.5, 0, -1), ZuVector3d(0, 2, 0), ZuVector3d(0, 0, 2),
                                 1);
    const long refused = zutest::forEachAllocationFailure([&] {
        ZuImpLinearEnt3d out(ZuPoint3d(9, 9, 9), ZuVector3d(1, 2, 3), 0, 0);
        if (square.intersectWith(upright, out, kTol)) {
            EXPECT_TRUE(runsBetween(out, ZuPoint3d(0.5, 0, 0), ZuPoint3d(0.5, 1, 0), 1e-14));
        } else {
            EXPECT_TRUE(near(out.pointOnLine(), ZuPoint3d(9, 9, 9), 0.0));
        }
    });
    EXPECT_GT(refused, 0);
    // One bounded plane takes no block at all.
    zutest::CountingHooks hooks;
    ZuImpLinearEnt3d out;
    EXPECT_EQ(square.intersectWith(ZuImpPlanarEnt(1, 0, 0, -0.5), out, kTol), 1);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(PlanarIntersectTest, BadPlanesGiveNoCrossing) {
    const ZuImpPlanarEnt xy, square(1);
    const ZuImpPlanarEnt bad[] = {
        ZuImpPlanarEnt(kNaN, 0, 1, 0),
        ZuImpPlanarEnt(ZuPoint3d(kNaN, 0, 0), ZuVector3d(1, 0, 0)),
        ZuImpPlanarEnt(ZuPoint3d(0, 0, 0), ZuVector3d(kNaN, 1, 0)),
        // No normal at all.
        ZuImpPlanarEnt(0, 0, 0, 1),
    };
    for (const auto& b : bad) {
        for (const ZuImpPlanarEnt* p : {&xy, &square}) {
            ZuImpLinearEnt3d out(ZuPoint3d(9, 9, 9), ZuVector3d(1, 2, 3), 1, 1);
            EXPECT_EQ(p->intersectWith(b, out, kTol), 0);
            EXPECT_EQ(b.intersectWith(*p, out, kTol), 0);
            EXPECT_TRUE(near(out.pointOnLine(), ZuPoint3d(9, 9, 9), 0.0));
        }
    }
    ZuTol unusable;
    unusable.setEqualVector(-1.0);
    ZuImpLinearEnt3d out;
    EXPECT_EQ(xy.intersectWith(ZuImpPlanarEnt(1, 0, 0, -0.5), out, unusable), 0);
}
