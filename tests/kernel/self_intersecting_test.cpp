#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WyArray.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "support/CountingHooks.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

// The unit square run counter-clockwise from (0, 0) over [start, start + 4], one side per unit of
// the parameter; shift moves its seam along the sides.
TestShape square(double start, double shift) {
    TestShape s;
    s.name = "square";
    auto side = [start, shift](double t, double& u) {
        double x = std::fmod(t - start + shift, 4.0);
        if (x < 0)
            x += 4.0;
        const int k = std::min(3, static_cast<int>(x));
        u = x - k;
        return k;
    };
    s.point = [side](double t) {
        double u;
        switch (side(t, u)) {
        case 0:
            return ZuPoint3d(u, 0, 0);
        case 1:
            return ZuPoint3d(1, u, 0);
        case 2:
            return ZuPoint3d(1 - u, 1, 0);
        default:
            return ZuPoint3d(0, 1 - u, 0);
        }
    };
    s.deriv = [side](double t, int k) {
        double u;
        if (k != 1)
            return ZuVector3d();
        switch (side(t, u)) {
        case 0:
            return ZuVector3d(1, 0, 0);
        case 1:
            return ZuVector3d(0, 1, 0);
        case 2:
            return ZuVector3d(-1, 0, 0);
        default:
            return ZuVector3d(0, -1, 0);
        }
    };
    return s;
}

ZuImpPolyline3d* polyline(const std::vector<ZuPoint3d>& v) {
    WyArray<ZuPoint3d> points;
    for (const ZuPoint3d& p : v)
        points.append(p);
    return new ZuImpPolyline3d(points, 0);
}

// A curve whose fitted plane is the XY plane on the first question asked of a copy and tilted on
// every other: copies turned into XY keep looking tilted to a second question.
class FickleCurve : public TestCurve {
public:
    FickleCurve(const TestShape& shape, const ZuImpInterval& interval)
        : TestCurve(shape, interval) {}
    FickleCurve(const FickleCurve& src) : TestCurve(src), copied(true) {}
    ZuImpObject* copy() const override {
        ++copies;
        return new FickleCurve(*this);
    }
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol&) const override {
        const bool flat = copied && asked++ == 0;
        plane.set(ZuPoint3d(), flat ? ZuVector3d::kZAxis : ZuVector3d(0, 1, 1));
        return 1;
    }
    static int copies;

private:
    bool copied = false;
    mutable int asked = 0;
};
int FickleCurve::copies = 0;

} // namespace

// Planar curves against what their shapes show.
TEST(SelfIntersecting, PlanarCurves) {
    struct Case {
        const char* what;
        TestShape shape;
        double lo, hi;
        int expected;
    } cases[] = {
        {"circle", makeCircle(1.0), 0, 2 * kPi, 0},
        {"wobbly circle", makeWobblyCircle(1.0), 0, 2 * kPi, 0},
        {"figure-eight", makeFigureEight(1.0), 0, 2 * kPi, 1},
        {"ellipse", makeEllipse(3.0, 0.5), 0, 2 * kPi, 0},
        {"open S", makeSinusoid(1.0, 1.0), -kPi / 2, 1.5 * kPi, 0},
        {"curl", makeCurl(), -1.5, 1.5, 1},
        {"curl before it closes", makeCurl(), -0.9, 1.5, 0},
        {"loop closed at a corner", makeLoop(), 0, kPi, 0},
        {"square", square(0, 0), 0, 4, 0},
        // A closed curve whose range does not start at 0, with a corner at its seam.
        {"square on [1, 5]", square(1, 0), 1, 5, 0},
        // Started in the middle of a side: the seam merges two collinear segments.
        {"square from mid-side", square(0, 0.5), 0, 4, 0},
        // Twice round the circle: the turning is 4 pi.
        {"circle twice", makeCircle(1.0), 0, 4 * kPi, 1},
    };
    for (const Case& c : cases) {
        TestCurve k(c.shape, ZuImpInterval(c.lo, c.hi));
        EXPECT_EQ(k.isSelfIntersecting(kTol), c.expected) << c.what;
        // The same curve moved off XY along z, and turned into a vertical plane.
        TestCurve up(k), turned(k);
        up.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 5)));
        turned.transformBy(ZuMatrix3d::rotation(kPi / 2, ZuVector3d(1, 0, 0), ZuPoint3d(0, 0, 0)));
        EXPECT_EQ(up.isSelfIntersecting(kTol), c.expected) << c.what << " at z = 5";
        EXPECT_EQ(turned.isSelfIntersecting(kTol), c.expected) << c.what << " upright";
    }
}

// Lines and arcs never cross themselves; polylines do where their segments cross.
TEST(SelfIntersecting, LinesArcsAndPolylines) {
    const ZuImpLinearEnt3d line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 0), 0, 0);
    const ZuImpEllipArc3d arc(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1, 0, 6);
    EXPECT_EQ(line.isSelfIntersecting(kTol), 0);
    EXPECT_EQ(arc.isSelfIntersecting(kTol), 0);
    struct Case {
        const char* what;
        std::vector<ZuPoint3d> vertices;
        int expected;
    } cases[] = {
        {"zigzag", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 0},
        {"bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, 1},
        {"spiral out", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {2, -1, 0}}, 0},
        {"spiral back",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {0.5, -1, 0}, {0.5, 2, 0}},
         1},
        // A vertex that rests on the first segment, met from both segments at it; the segment
        // after those two crosses the first one.
        {"touch at a vertex, then a crossing",
         {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 0, 0}, {2, 2, 0}, {1, -1, 0}},
         1},
        {"touch at a vertex alone", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 0, 0}, {2, 2, 0}}, 0},
    };
    for (const Case& c : cases) {
        ZuImpPolyline3d* p = polyline(c.vertices);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->isSelfIntersecting(kTol), c.expected) << c.what;
        delete p;
    }
}

// Too few samples to make a polygon, or nothing to sample: no crossing.
TEST(SelfIntersecting, DegenerateCurves) {
    TestCurve straight(makeLine(ZuPoint3d(), ZuVector3d(1, 1, 0)), ZuImpInterval(0.0, 1.0));
    TestCurve point(makeConstant(ZuPoint3d(1, 2, 3)), ZuImpInterval(0.0, 1.0));
    TestCurve nan(makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    TestCurve open(makeCircle(1.0), ZuImpInterval());
    for (const TestCurve* c : {&straight, &point, &nan, &open})
        EXPECT_EQ(c->isSelfIntersecting(kTol), 0);
}

// A curve in another plane is answered through one copy turned into XY. The copy is tested there
// directly: asked to choose its plane once more, a copy whose fitted plane keeps missing XY would
// make copies of copies without end.
TEST(SelfIntersecting, TurnedCopiesAreNotTurnedAgain) {
    FickleCurve::copies = 0;
    FickleCurve eight(makeFigureEight(1.0), ZuImpInterval(0.0, 2 * kPi));
    eight.transformBy(ZuMatrix3d::rotation(kPi / 4, ZuVector3d(1, 0, 0), ZuPoint3d(0, 0, 0)));
    CountingHooks hooks;
    EXPECT_EQ(eight.isSelfIntersecting(kTol), 1);
    EXPECT_EQ(FickleCurve::copies, 1);
    EXPECT_EQ(hooks.live(), 0);
}
