// The closest pair of a bounded plane and a curve: arcs and curves of no closed form against
// rectangles, strips and half-planes, checked against the distance to the region in closed
// form over dense samples of the curve; the nearest pair of the boundary lines; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"
#include "support/CurvePairs.h"
#include "support/TestCurves.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kInf = std::numeric_limits<double>::infinity();

// A region of a plane in closed form: O + u W U + v H V with U, V orthonormal, (u, v) in
// [u0, u1] x [v0, v1] (infinite bounds for open sides).
struct Region {
    ZuPoint3d o;
    ZuVector3d U, V;
    double W, H;
    double u0, u1, v0, v1;

    ZuPoint3d nearest(const ZuPoint3d& x) const {
        const double u = std::fmin(u1, std::fmax(u0, (x - o).dotProduct(U) / W));
        const double v = std::fmin(v1, std::fmax(v0, (x - o).dotProduct(V) / H));
        return o + U * (u * W) + V * (v * H);
    }
    double distance(const ZuPoint3d& x) const { return x.distanceTo(nearest(x)); }

    // The library's entity of the same region.
    ZuImpPlanarEnt entity() const {
        ZuImpPlanarEnt e(o, U * W, V * H, 0);
        auto side = [](double lo, double hi) {
            if (std::isinf(lo) && std::isinf(hi))
                return ZuImpInterval();
            if (std::isinf(hi))
                return ZuImpInterval(1, lo);
            if (std::isinf(lo))
                return ZuImpInterval(0, hi);
            return ZuImpInterval(lo, hi);
        };
        e.setEnvelope(side(u0, u1), side(v0, v1));
        return e;
    }
};

// The least distance of the curve to the region: the best of dense samples, refined by golden
// section about it.
double bruteDistance(const zutest::ClosedForm& k, double lo, double hi, const Region& r) {
    const int n = 6000;
    double best = 1e300, at = lo;
    for (int i = 0; i <= n; ++i) {
        const double t = lo + (hi - lo) * i / n;
        const double d = r.distance(k(t));
        if (d < best) {
            best = d;
            at = t;
        }
    }
    const double step = (hi - lo) / n;
    double a = std::fmax(lo, at - step), b = std::fmin(hi, at + step);
    const double g = 0.3819660112501051;
    for (int i = 0; i < 200 && b - a > 1e-15; ++i) {
        const double c = a + g * (b - a), d = b - g * (b - a);
        if (r.distance(k(c)) <= r.distance(k(d)))
            b = d;
        else
            a = c;
    }
    return std::fmin(best, r.distance(k(0.5 * (a + b))));
}

} // namespace

TEST(PlanarCurvePairsTest, BoundedRegionsAgainstBruteForce) {
    // Random rectangles, strips and half-planes against segments, circular and elliptical arcs,
    // quadratics, waves, helix pieces, kinked curves and polylines: no pair is farther apart
    // than the brute force's; the plane's point lies in the region and is the nearest there to
    // the curve's point, which lies on the curve; the points on both hold the pair.
    std::mt19937 gen(4107);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const ZuTol tol;
    double worst = 0.0;
    int touching = 0;
    for (int n = 0; n < 320; ++n) {
        Region r;
        r.o = zutest::randomPoint(gen, false, 1.0);
        zutest::randomFrame(gen, false, r.U, r.V);
        r.W = 0.5 + 2.5 * u(gen);
        r.H = 0.5 + 2.5 * u(gen);
        r.u0 = 0.0;
        r.u1 = 1.0;
        r.v0 = 0.0;
        r.v1 = 1.0;
        const int shape = n % 4; // rectangle, strip, half-plane, rectangle
        if (shape == 1) {
            r.u0 = -kInf;
            r.u1 = kInf;
        } else if (shape == 2) {
            r.u0 = -kInf;
            r.u1 = kInf;
            r.v1 = kInf;
        }
        const ZuImpPlanarEnt plane = r.entity();
        const zutest::RandomCurve c = zutest::randomCurve(gen, false, n % 8);
        SCOPED_TRACE("case " + std::to_string(n) + ": " + c.name + " against shape " +
                     std::to_string(shape));
        const double brute = bruteDistance(c.point, c.lo, c.hi, r);
        ZuPoint3d onCurve;
        const ZuPoint3d onPlane = plane.closestPointTo(*c.imp, onCurve, tol);
        const double d = onPlane.distanceTo(onCurve);
        EXPECT_LE(d, brute + 1e-8) << "brute " << brute;
        worst = std::fmax(worst, d - brute);
        touching += brute < 1e-9 ? 1 : 0;
        EXPECT_LT(r.distance(onPlane), 1e-9);
        EXPECT_NEAR(r.distance(onCurve), d, 1e-9);
        double t = 0.0;
        EXPECT_LT(c.imp->closestPointTo(onCurve, t, tol).distanceTo(onCurve), 1e-9);
        ZuImpPointOnCurve3d pc;
        ZuImpPointOnSurface ps;
        plane.getClosestPointTo(*c.imp, pc, ps, tol);
        EXPECT_EQ(pc.curve(), c.imp.get());
        EXPECT_LT(pc.point().distanceTo(onCurve), 1e-9);
        EXPECT_LT(ps.point().distanceTo(onPlane), 1e-9);
    }
    EXPECT_LE(worst, 1e-8);
    EXPECT_GT(touching, 20);
}

TEST(PlanarCurvePairsTest, ArcsOverTheInsideOfABoundedPlane) {
    // Arcs whose nearest points lie over the inside, not by the boundary: a unit circle 5 above
    // the middle of a 10 x 10 square is 5 away (its nearest pair through the sides is some 6.4
    // apart); a coplanar circle of radius 0.2 inside the unit square lies on it; a circle that
    // crosses the plane once inside the unit square and once outside meets it inside.
    const ZuImpPlanarEnt big(ZuPoint3d(-5, -5, 0), ZuVector3d(10, 0, 0), ZuVector3d(0, 10, 0), 1);
    const ZuImpPlanarEnt unit(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
    const ZuImpEllipArc3d above(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1), 1.0);
    const ZuImpEllipArc3d inside(ZuPoint3d(0.5, 0.5, 0), ZuVector3d(0, 0, 1), 0.2);
    const ZuImpEllipArc3d upright(ZuPoint3d(1, 0.5, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 1),
                                  0.8, 0.8);
    const struct {
        const char* name;
        const ZuImpPlanarEnt& plane;
        const ZuImpEllipArc3d& arc;
        double distance;
    } cases[] = {{"circle above the square", big, above, 5.0},
                 {"circle in the square", unit, inside, 0.0},
                 {"circle through the square's plane", unit, upright, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZuPoint3d onArc;
        const ZuPoint3d onPlane = c.plane.closestPointTo(c.arc, onArc, ZuContext::gTol);
        EXPECT_NEAR(onPlane.distanceTo(onArc), c.distance, 1e-12);
        EXPECT_TRUE(c.plane.isWithinBounds(onPlane, ZuContext::gTol));
        EXPECT_TRUE(c.arc.isOn(onArc, ZuContext::gTol));
    }
    // The crossing inside the square is (0.2, 0.5, 0).
    ZuPoint3d onArc;
    const ZuPoint3d p = unit.closestPointTo(upright, onArc, ZuContext::gTol);
    EXPECT_LT(p.distanceTo(ZuPoint3d(0.2, 0.5, 0)), 1e-12);
}

TEST(PlanarCurvePairsTest, TheBoundaryLinesNearestToACurve) {
    // The unit square against a circle of radius 0.25 about (0.5, 2, 0): the side v = 1 is
    // nearest, at (0.5, 1, 0), 0.75 from the circle's point (0.5, 1.75, 0). An unbounded plane
    // has no boundary: the origin of space, the curve's point left as it was.
    const ZuImpPlanarEnt unit(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
    const ZuImpEllipArc3d circle(ZuPoint3d(0.5, 2, 0), ZuVector3d(0, 0, 1), 0.25);
    const ZuImpSurface& surface = unit;
    ZuPoint3d onCurve;
    const ZuPoint3d q = surface.closestCurveToBoundary(circle, onCurve, ZuContext::gTol);
    EXPECT_LT(q.distanceTo(ZuPoint3d(0.5, 1, 0)), 1e-9);
    EXPECT_LT(onCurve.distanceTo(ZuPoint3d(0.5, 1.75, 0)), 1e-9);
    // A curve of no closed form touching the side u = 1 ends the search there.
    const zutest::TestCurve touching(zutest::makeCircle(0.5, ZuPoint3d(1.5, 0.5, 0)),
                                     ZuImpInterval(0.0, 2 * kPi));
    const ZuPoint3d t = surface.closestCurveToBoundary(touching, onCurve, ZuContext::gTol);
    EXPECT_LT(t.distanceTo(onCurve), 1e-9);
    EXPECT_NEAR(t.x, 1.0, 1e-9);
    const ZuImpPlanarEnt open(ZuPoint3d(3, 4, 5), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 0);
    onCurve = ZuPoint3d(7, 7, 7);
    const ZuPoint3d none = open.closestCurveToBoundary(circle, onCurve, ZuContext::gTol);
    EXPECT_EQ(none.distanceTo(ZuPoint3d()), 0.0);
    EXPECT_EQ(onCurve.distanceTo(ZuPoint3d(7, 7, 7)), 0.0);
}

TEST(PlanarCurvePairsTest, BadCurvesAgainstBoundedPlanes) {
    // A circle of radius 0, a curve that gives no numbers and one that is a point: answers
    // without a crash, on the region, and no block left behind once the curves (and the
    // samples cached on them) are gone.
    zutest::CountingHooks hooks;
    {
        const ZuImpPlanarEnt unit(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1);
        const ZuImpEllipArc3d dot(ZuPoint3d(2, 0.5, 1), ZuVector3d(0, 0, 1), 0.0);
        ZuPoint3d onCurve;
        ZuPoint3d p = unit.closestPointTo(dot, onCurve, ZuContext::gTol);
        EXPECT_NEAR(p.distanceTo(onCurve), std::sqrt(2.0), 1e-9);
        const zutest::TestCurve nan(zutest::makeNaNCurve(), ZuImpInterval(0.0, 1.0));
        unit.closestPointTo(nan, onCurve, ZuContext::gTol);
        const zutest::TestCurve still(zutest::makeConstant(ZuPoint3d(0.5, 3, 4)),
                                      ZuImpInterval(0.0, 1.0));
        p = unit.closestPointTo(still, onCurve, ZuContext::gTol);
        EXPECT_LT(p.distanceTo(ZuPoint3d(0.5, 1, 0)), 1e-7);
        EXPECT_LT(onCurve.distanceTo(ZuPoint3d(0.5, 3, 4)), 1e-12);
    }
    EXPECT_EQ(hooks.live(), 0);
}
