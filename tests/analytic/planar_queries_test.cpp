// Closest points of planes and bounded planes to points, straight curves and other planes,
// against clamping in the plane's own frame and brute-force searches over the pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::near;

namespace {

const ZuTol kTol;

double clamp01(double x) {
    return std::min(1.0, std::max(0.0, x));
}

// Golden-section minimum of a convex function on [lo, hi]; the argument out.
template <class F> double goldenMin(F f, double lo, double hi, double& arg) {
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < 120; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    arg = 0.5 * (a + b);
    return f(arg);
}

// The distance of q from the segment from p0 to p1.
double pointSegment(const ZuPoint3d& q, const ZuPoint3d& p0, const ZuPoint3d& p1) {
    const ZuVector3d d = p1 - p0;
    const double t = clamp01((q - p0).dotProduct(d) / d.lengthSqrd());
    return q.distanceTo(p0 + t * d);
}

// The distance of q from the parallelogram o + u a + v b, (u, v) in [0, 1]^2: the foot when
// its coordinates (the 2 x 2 normal equations) lie inside, else the nearest side.
double pointQuad(const ZuPoint3d& q, const ZuPoint3d& o, const ZuVector3d& a, const ZuVector3d& b) {
    const ZuVector3d w = q - o;
    const double aa = a.dotProduct(a), ab = a.dotProduct(b), bb = b.dotProduct(b);
    const double det = aa * bb - ab * ab;
    const double u = (bb * a.dotProduct(w) - ab * b.dotProduct(w)) / det;
    const double v = (aa * b.dotProduct(w) - ab * a.dotProduct(w)) / det;
    if (u >= 0 && u <= 1 && v >= 0 && v <= 1)
        return q.distanceTo(o + u * a + v * b);
    const ZuPoint3d c[4] = {o, o + a, o + a + b, o + b};
    double best = pointSegment(q, c[3], c[0]);
    for (int i = 0; i < 3; ++i)
        best = std::min(best, pointSegment(q, c[i], c[i + 1]));
    return best;
}

// The distance of a straight piece from the parallelogram: a golden section along the piece,
// the distance to a convex set being convex along a line.
double bruteDistance(const ZuPoint3d& p, const ZuVector3d& d, double t0, double t1,
                     const ZuPoint3d& o, const ZuVector3d& a, const ZuVector3d& b) {
    double at;
    return goldenMin([&](double t) { return pointQuad(p + t * d, o, a, b); }, t0, t1, at);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Points

TEST(PlanarQueriesTest, PointsClampIntoTheSquareInItsOwnFrame) {
    // The unit square, as it is and moved by a rigid motion: the nearest point is the clamp of
    // the point's coordinates in the square's frame.
    const ZuMatrix3d motions[] = {
        ZuMatrix3d::kIdentity,
        ZuMatrix3d::rotation(1.1, ZuVector3d(1, -2, 0.5), ZuPoint3d(0.3, 0.2, 0.1)) *
            ZuMatrix3d::translation(ZuVector3d(4, -5, 6))};
    const ZuPoint3d local[] = {{0.5, 0.5, 0}, {0.25, 0.75, 3}, {0.5, 0.5, -2}, {2, 0.5, 1},
                               {-1, 0.3, -1}, {0.6, 4, 0},     {0.6, -4, 2},   {3, 3, 3},
                               {-2, -1, 0.5}, {-2, 5, 0},      {7, -1, -1},    {1, 1, 0},
                               {1.5, 0.5, 0}};
    for (const ZuMatrix3d& m : motions) {
        ZuImpPlanarEnt square(1);
        square.transformBy(m);
        ZuImpPlanarEnt plane;
        plane.transformBy(m);
        for (const ZuPoint3d& l : local) {
            const ZuPoint3d p = m * l;
            const ZuPoint3d expected = m * ZuPoint3d(clamp01(l.x), clamp01(l.y), 0.0);
            EXPECT_TRUE(near(square.closestPointTo(p, kTol), expected, 1e-12)) << l.x << l.y;
            EXPECT_TRUE(near(plane.closestPointTo(p, kTol), m * ZuPoint3d(l.x, l.y, 0), 1e-12));
            EXPECT_NEAR(square.distanceTo(p, kTol), p.distanceTo(expected), 1e-12);
        }
    }
}

TEST(PlanarQueriesTest, PartlyBoundedEnvelopesClampOnTheirBoundedSides) {
    // v >= 0 only, and the strip 0 <= u <= 2: each clamps the bounded direction alone.
    ZuImpPlanarEnt half, strip;
    half.setEnvelope(ZuImpInterval(), ZuImpInterval(1, 0.0));
    strip.setEnvelope(ZuImpInterval(0.0, 2.0), ZuImpInterval());
    const ZuPoint3d points[] = {{5, -3, 1}, {-4, 2, -1}, {1, -7, 0}, {3, 3, 3}};
    for (const ZuPoint3d& p : points) {
        EXPECT_TRUE(near(half.closestPointTo(p, kTol), ZuPoint3d(p.x, std::max(p.y, 0.0), 0)));
        EXPECT_TRUE(near(strip.closestPointTo(p, kTol),
                         ZuPoint3d(std::min(2.0, std::max(p.x, 0.0)), p.y, 0)));
    }
    // Boundary points: the nearest point of the side lines; the origin without any.
    ZuImpPlanarEnt square(1);
    EXPECT_TRUE(
        near(square.closestPointToBoundary(ZuPoint3d(0.5, 0.4, 2), kTol), ZuPoint3d(0.5, 0, 0)));
    EXPECT_TRUE(near(half.closestPointToBoundary(ZuPoint3d(7, 3, 2), kTol), ZuPoint3d(7, 0, 0)));
    const ZuImpPlanarEnt unbounded;
    EXPECT_TRUE(
        near(unbounded.closestPointToBoundary(ZuPoint3d(7, 3, 2), kTol), ZuPoint3d(0, 0, 0), 0.0));
}

TEST(PlanarQueriesTest, PointsOnTheSurfaceHoldTheClosestPoint) {
    const ZuImpPlanarEnt square(ZuPoint3d(1, 0, 0), ZuVector3d(2, 0, 0), ZuVector3d(0, 0, 4), 1);
    ZuImpPointOnSurface onThis;
    square.getClosestPointTo(ZuPoint3d(2, 5, 9), onThis, kTol);
    EXPECT_EQ(onThis.surface(), &square);
    EXPECT_TRUE(near(onThis.point(), ZuPoint3d(2, 0, 4)));
    EXPECT_NEAR(onThis.parameter().x, 0.5, 1e-15);
    EXPECT_NEAR(onThis.parameter().y, 1.0, 1e-15);
}

// ---------------------------------------------------------------------------------------------
// Straight curves

TEST(PlanarQueriesTest, StraightCurvesInNamedCases) {
    const ZuImpPlanarEnt xy, square(1);
    const struct {
        const char* name;
        const ZuImpPlanarEnt& plane;
        ZuImpLinearEnt3d line;
        ZuPoint3d onPlane, onLine;
    } cases[] = {
        {"segment parallel above the plane", xy,
         ZuImpLinearEnt3d(ZuPoint3d(3, 1, 2), ZuPoint3d(5, 4, 2), 1, 1), ZuPoint3d(3, 1, 0),
         ZuPoint3d(3, 1, 2)},
        {"line parallel above the plane", xy,
         ZuImpLinearEnt3d(ZuPoint3d(3, 1, 2), ZuVector3d(5, 4, 0), 0, 0), ZuPoint3d(3, 1, 0),
         ZuPoint3d(3, 1, 2)},
        {"line piercing the square inside", square,
         ZuImpLinearEnt3d(ZuPoint3d(0.25, 0.5, 1), ZuVector3d(0.5, 0, -2), 0, 0),
         ZuPoint3d(0.5, 0.5, 0), ZuPoint3d(0.5, 0.5, 0)},
        // Pierces the carrier at (2.5, 0.5, 0), beside the square: the pair runs through the
        // side u = 1.
        {"line piercing beside the square", square,
         ZuImpLinearEnt3d(ZuPoint3d(2.5, 0.5, -1), ZuVector3d(0, 0, 1), 0, 0), ZuPoint3d(1, 0.5, 0),
         ZuPoint3d(2.5, 0.5, 0)},
        // A segment stopping short of the plane: its lower end over the inside wins.
        {"segment ending above the square", square,
         ZuImpLinearEnt3d(ZuPoint3d(0.25, 0.25, 0.5), ZuPoint3d(0.9, 3, 4), 1, 1),
         ZuPoint3d(0.25, 0.25, 0), ZuPoint3d(0.25, 0.25, 0.5)},
        {"ray ending above the plane", xy,
         ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 1, 1), 1, 0), ZuPoint3d(1, 2, 0),
         ZuPoint3d(1, 2, 3)},
        {"ray ending below the plane, pointing down", xy,
         ZuImpLinearEnt3d(ZuPoint3d(1, 2, -3), ZuVector3d(1, 1, -1), 1, 0), ZuPoint3d(1, 2, 0),
         ZuPoint3d(1, 2, -3)},
    };
    for (const auto& c : cases) {
        ZuPoint3d onLine;
        const ZuPoint3d onPlane = c.plane.closestPointTo(c.line, onLine, kTol);
        EXPECT_TRUE(near(onPlane, c.onPlane, 1e-12)) << c.name;
        EXPECT_TRUE(near(onLine, c.onLine, 1e-12)) << c.name;
    }
}

TEST(PlanarQueriesTest, StraightPiecesAgainstBruteForceOverTheSquare) {
    // A tilted parallelogram against random segments and rays; the rays' open side is cut at
    // a length that no nearest point reaches.
    const ZuPoint3d o(0.5, -1, 0.25);
    const ZuVector3d a(2, 0.5, 0.3), b(-0.4, 1.5, 1);
    const ZuImpPlanarEnt quad(o, a, b, 1);
    std::mt19937 rng(107);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int i = 0; i < 400; ++i) {
        const bool ray = i % 3 == 2;
        const ZuPoint3d p(u(rng), u(rng), u(rng));
        const ZuVector3d d(u(rng), u(rng), u(rng));
        const ZuImpLinearEnt3d piece(p, d, 1, ray ? 0 : 1);
        ZuPoint3d onPiece;
        const ZuPoint3d onQuad = quad.closestPointTo(piece, onPiece, kTol);
        const double expected = bruteDistance(p, d, 0.0, ray ? 50.0 : 1.0, o, a, b);
        EXPECT_NEAR(onQuad.distanceTo(onPiece), expected, 1e-9) << i;
        ZuTol loose;
        loose.setEqualPoint(1e-9);
        EXPECT_TRUE(quad.isOn(onQuad, loose)) << i;
        EXPECT_TRUE(piece.isOn(onPiece, loose)) << i;
    }
}

TEST(PlanarQueriesTest, ArcsAgainstUnboundedPlanesAgreeWithDenseSamples) {
    std::mt19937 rng(1071);
    std::uniform_real_distribution<double> u(-2.0, 2.0), r(0.3, 2.0), ang(-3.0, 3.0);
    std::normal_distribution<double> g;
    auto unit = [&]() {
        ZuVector3d v(g(rng), g(rng), g(rng));
        return v / v.length();
    };
    int touching = 0;
    for (int i = 0; i < 150; ++i) {
        const ZuVector3d ua = unit();
        const ZuVector3d va = ua.crossProduct(unit()).normal(kTol);
        const double s = ang(rng);
        ZuImpEllipArc3d arc(ZuPoint3d(u(rng), u(rng), u(rng)), ua, va, r(rng), r(rng), s,
                            s + 0.3 + std::fabs(ang(rng)));
        arc.setParamOffset(ang(rng));
        ZuImpPlanarEnt plane;
        plane.set(ZuPoint3d(u(rng), u(rng), u(rng)), unit());
        ZuPoint3d onArc;
        const ZuPoint3d onPlane = plane.closestPointTo(arc, onArc, kTol);
        ZuImpInterval range;
        arc.getInterval(range, 0, 0);
        double least = 1e300;
        bool crosses = false;
        double prev = 0.0;
        for (int k = 0; k <= 20000; ++k) {
            const double d = plane.signedDistanceTo(arc.evalPoint(
                range.lowerBound() + (range.upperBound() - range.lowerBound()) * k / 20000.0));
            least = std::fmin(least, std::fabs(d));
            crosses = crosses || (k > 0 && (d < 0) != (prev < 0));
            prev = d;
        }
        const double expected = crosses ? 0.0 : least;
        touching += crosses;
        EXPECT_NEAR(onPlane.distanceTo(onArc), expected, 1e-9) << i;
        EXPECT_TRUE(arc.isOn(onArc, ZuTolA())) << i;
        EXPECT_NEAR(plane.signedDistanceTo(onPlane), 0.0, 1e-12) << i;
    }
    EXPECT_GT(touching, 10);
    // In a parallel plane: the end of the arc and its foot.
    const ZuImpEllipArc3d flat(ZuPoint3d(1, 1, 2), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2, 1,
                               0, 1);
    ZuPoint3d onArc;
    const ZuPoint3d onPlane = ZuImpPlanarEnt::kXYPlane.closestPointTo(flat, onArc, kTol);
    EXPECT_TRUE(near(onArc, flat.evalPoint(1.0)));
    EXPECT_TRUE(near(onPlane, ZuPoint3d(onArc.x, onArc.y, 0)));
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
}

TEST(PlanarQueriesTest, OtherCurvesAgainstUnboundedPlanesAgreeWithDenseSamples) {
    // Curves of no closed form here, against random planes: the least height over the plane
    // (0 where the curve crosses it) from 40000 samples refined by golden section.
    std::mt19937 rng(1072);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    std::normal_distribution<double> g;
    auto unit = [&]() {
        ZuVector3d v(g(rng), g(rng), g(rng));
        return v / v.length();
    };
    const zutest::TestCurve curves[] = {
        zutest::TestCurve(zutest::makeHelix(1.0, 0.5), ZuImpInterval(0.0, 9.0)),
        zutest::TestCurve(zutest::makeSinusoid(0.5, 2.0), ZuImpInterval(-2.0, 3.0)),
        zutest::TestCurve(zutest::makeWobblyCircle(1.2), ZuImpInterval(0.0, 6.283185307179586)),
        zutest::TestCurve(zutest::makeFigureEight(1.0), ZuImpInterval(0.0, 6.283185307179586)),
        zutest::TestCurve(zutest::makeParabola(), ZuImpInterval(-1.0, 1.5)),
    };
    int crossing = 0, apart = 0;
    for (int i = 0; i < 200; ++i) {
        const zutest::TestCurve& c = curves[i % 5];
        ZuImpPlanarEnt plane;
        plane.set(ZuPoint3d(u(rng), u(rng), u(rng)), unit());
        ZuPoint3d onCurve;
        const ZuPoint3d onPlane = plane.closestPointTo(c, onCurve, kTol);
        ZuImpInterval range;
        c.getInterval(range, 0, 0);
        const double lo = range.lowerBound(), hi = range.upperBound();
        const int n = 40000;
        double least = 1e300, at = lo, prev = 0.0;
        bool crosses = false;
        for (int k = 0; k <= n; ++k) {
            const double t = lo + (hi - lo) * k / n;
            const double d = plane.signedDistanceTo(c.exactPoint(t));
            if (std::fabs(d) < least) {
                least = std::fabs(d);
                at = t;
            }
            crosses = crosses || (k > 0 && (d < 0) != (prev < 0));
            prev = d;
        }
        double arg = at;
        const double step = (hi - lo) / n;
        least =
            goldenMin([&](double t) { return std::fabs(plane.signedDistanceTo(c.exactPoint(t))); },
                      std::fmax(lo, at - step), std::fmin(hi, at + step), arg);
        const double expected = crosses ? 0.0 : least;
        (crosses ? crossing : apart)++;
        EXPECT_NEAR(onPlane.distanceTo(onCurve), expected, 1e-9) << i;
        EXPECT_NEAR(plane.signedDistanceTo(onPlane), 0.0, 1e-12) << i;
        // The curve's point lies on the curve, straight above the plane's point.
        double t = 0.0;
        EXPECT_LT(c.closestPointTo(onCurve, t, kTol).distanceTo(onCurve), 1e-9) << i;
        EXPECT_NEAR(std::fabs(plane.signedDistanceTo(onCurve)), onPlane.distanceTo(onCurve), 1e-12)
            << i;
    }
    EXPECT_GT(crossing, 40);
    EXPECT_GT(apart, 40);
}

TEST(PlanarQueriesTest, OtherCurvesInNamedCasesAndBadOnes) {
    // The unit circle of the XY plane (as a curve of no closed form) and the plane through
    // (0, 0, 2) with normal (0, 0.6, 0.8): heights 0.6 y - 1.6, least at (0, 1, 0), 1 behind.
    const zutest::TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 6.283185307179586));
    ZuImpPlanarEnt tilted;
    tilted.set(ZuPoint3d(0, 0, 2), ZuVector3d(0, 0.6, 0.8));
    ZuPoint3d onCurve;
    ZuPoint3d onPlane = tilted.closestPointTo(circle, onCurve, kTol);
    EXPECT_TRUE(near(onCurve, ZuPoint3d(0, 1, 0), 1e-9));
    EXPECT_TRUE(near(onPlane, ZuPoint3d(0, 1.6, 0.8), 1e-9));
    // The points on both hold the pair; the curve's at its parameter pi / 2.
    ZuImpPointOnCurve3d pc;
    ZuImpPointOnSurface ps;
    tilted.getClosestPointTo(circle, pc, ps, kTol);
    EXPECT_TRUE(near(pc.point(), ZuPoint3d(0, 1, 0), 1e-9));
    EXPECT_NEAR(pc.parameter(), 1.5707963267948966, 1e-8);
    EXPECT_TRUE(near(ps.point(), ZuPoint3d(0, 1.6, 0.8), 1e-9));

    // y = x^2 over [-1, 1.5] above y = -0.5 (normal -y, so the curve lies behind it): its
    // vertex; crossing y = 1 it is met at distance 0 at x = +-1 or on the way.
    const zutest::TestCurve parabola(zutest::makeParabola(), ZuImpInterval(-1.0, 1.5));
    ZuImpPlanarEnt below;
    below.set(ZuPoint3d(0, -0.5, 0), ZuVector3d(0, -1, 0));
    onPlane = below.closestPointTo(parabola, onCurve, kTol);
    EXPECT_TRUE(near(onCurve, ZuPoint3d(0, 0, 0), 1e-6));
    EXPECT_NEAR(onPlane.distanceTo(onCurve), 0.5, 1e-12);
    ZuImpPlanarEnt across;
    across.set(ZuPoint3d(0, 1, 0), ZuVector3d(0, 1, 0));
    onPlane = across.closestPointTo(parabola, onCurve, kTol);
    EXPECT_NEAR(onCurve.y, 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(onCurve.x), 1.0, 1e-9);
    EXPECT_TRUE(near(onPlane, onCurve, 1e-12));

    // A curve that gives no numbers, and one that is a point, answer at once.
    const zutest::TestCurve nan(zutest::makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    const zutest::TestCurve still(zutest::makeConstant(ZuPoint3d(1, 2, 3)),
                                  ZuImpInterval(0.0, 1.0));
    tilted.closestPointTo(nan, onCurve, kTol);
    onPlane = ZuImpPlanarEnt::kXYPlane.closestPointTo(still, onCurve, kTol);
    EXPECT_TRUE(near(onCurve, ZuPoint3d(1, 2, 3)));
    EXPECT_TRUE(near(onPlane, ZuPoint3d(1, 2, 0)));
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
}

TEST(PlanarQueriesTest, PointsOnBothBindTheStraightPair) {
    const ZuImpPlanarEnt square(1);
    const ZuImpLinearEnt3d seg(ZuPoint3d(2, 0.5, -1), ZuPoint3d(2, 0.5, 3), 1, 1);
    ZuImpPointOnCurve3d onSeg;
    ZuImpPointOnSurface onSquare;
    square.getClosestPointTo(seg, onSeg, onSquare, kTol);
    EXPECT_EQ(onSeg.curve(), &seg);
    EXPECT_EQ(onSquare.surface(), &square);
    EXPECT_NEAR(onSeg.parameter(), 0.25, 1e-15);
    EXPECT_TRUE(near(onSeg.point(), ZuPoint3d(2, 0.5, 0)));
    EXPECT_TRUE(near(onSquare.point(), ZuPoint3d(1, 0.5, 0)));
    EXPECT_NEAR(onSquare.parameter().x, 1.0, 1e-15);
    EXPECT_NEAR(onSquare.parameter().y, 0.5, 1e-15);
    EXPECT_NEAR(square.distanceTo(seg, kTol), 1.0, 1e-12);
    EXPECT_NEAR(seg.distanceTo(square, kTol), 1.0, 1e-12);
}

TEST(PlanarQueriesTest, TheConstantPlanesAnswerWithoutLinks) {
    const ZuImpLinearEnt3d seg(ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 5), 1, 1);
    ZuPoint3d onSeg;
    EXPECT_TRUE(
        near(ZuImpPlanarEnt::kXYPlane.closestPointTo(seg, onSeg, kTol), ZuPoint3d(1, 2, 0)));
    EXPECT_TRUE(near(ZuImpPlanarEnt::kYZPlane.closestPointTo(ZuPoint3d(7, 8, 9), kTol),
                     ZuPoint3d(0, 8, 9)));
    ZuPoint3d onOther;
    const ZuImpPlanarEnt square(1);
    ZuImpPlanarEnt::kZXPlane.closestPntPlanarEnt(square, onOther, kTol);
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
    EXPECT_EQ(ZuImpPlanarEnt::kYZPlane.firstLink(), nullptr);
    EXPECT_EQ(ZuImpPlanarEnt::kZXPlane.firstLink(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Other planes

TEST(PlanarQueriesTest, PairsOfPlanarEntities) {
    const ZuImpPlanarEnt square(1);
    ZuImpPlanarEnt lifted(1);
    lifted.translateBy(ZuVector3d(0.5, 0.25, 1));
    // A square standing on the first: its lower side runs through the first's inside.
    const ZuImpPlanarEnt crossing(ZuPoint3d(0.5, 0.5, -0.5), ZuVector3d(2, 0, 0),
                                  ZuVector3d(0, 0, 1), 1);
    ZuImpPlanarEnt tilted;
    tilted.set(ZuPoint3d(3, 0, 0), ZuVector3d(1, 0, 1)); // x + z = 3, unbounded
    ZuImpPlanarEnt high;
    high.set(ZuPoint3d(0, 0, 2.5), ZuVector3d(0, 0, -1));
    ZuImpPlanarEnt far(1);
    far.setEnvelope(ZuImpInterval(2.0, 3.0), ZuImpInterval(2.0, 3.0));
    const ZuImpPlanarEnt xy;
    const struct {
        const char* name;
        const ZuImpPlanarEnt& a;
        const ZuImpPlanarEnt& b;
        double distance;
    } cases[] = {
        {"squares one above the other", square, lifted, 1.0},
        {"crossing squares", square, crossing, 0.0},
        {"crossing squares the other way", crossing, square, 0.0},
        {"square and a tilted plane beside it", square, tilted, 2.0 / std::sqrt(2.0)},
        {"tilted plane and the square", tilted, square, 2.0 / std::sqrt(2.0)},
        {"two crossing planes", xy, tilted, 0.0},
        {"two parallel planes", xy, high, 2.5},
        {"square under a parallel plane", square, high, 2.5},
        {"plane over a square", high, square, 2.5},
        // The envelope [2, 3]^2 does not hold the origin: the point is taken inside it.
        {"offset square under a parallel plane", far, high, 2.5},
        {"parallel plane over an offset square", high, far, 2.5},
    };
    for (const auto& c : cases) {
        ZuPoint3d onB;
        const ZuPoint3d onA = c.a.closestPntPlanarEnt(c.b, onB, kTol);
        EXPECT_NEAR(onA.distanceTo(onB), c.distance, 1e-12) << c.name;
        EXPECT_TRUE(c.a.isOn(onA, kTol)) << c.name;
        EXPECT_TRUE(c.b.isOn(onB, kTol)) << c.name;
        // The surface form and the points on surfaces agree.
        ZuPoint3d onB2;
        EXPECT_TRUE(near(c.a.closestPointTo(c.b, onB2, kTol), onA, 0.0)) << c.name;
        ZuImpPointOnSurface pa, pb;
        c.a.getClosestPointTo(c.b, pa, pb, kTol);
        EXPECT_TRUE(near(pa.point(), onA, 1e-12)) << c.name;
        EXPECT_TRUE(near(pb.point(), onB, 1e-12)) << c.name;
        EXPECT_EQ(pa.surface(), &c.a);
        EXPECT_EQ(pb.surface(), &c.b);
    }
}

TEST(PlanarQueriesTest, PerpendicularLinesAndPlanes) {
    const ZuImpPlanarEnt xy;
    ZuImpPlanarEnt yz, reversed;
    yz.set(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    reversed.reverseNormal();
    const ZuImpLinearEnt3d up(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 3), 0, 0);
    const ZuImpLinearEnt3d down(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, -0.1), 0, 0);
    const ZuImpLinearEnt3d slant(ZuPoint3d(1, 1, 1), ZuVector3d(0, 1e-6, 1), 0, 0);
    EXPECT_EQ(xy.isPerpendicularTo(yz, kTol), 1);
    EXPECT_EQ(xy.isPerpendicularTo(reversed, kTol), 0);
    EXPECT_EQ(xy.isPerpendicularTo(up, kTol), 1);
    EXPECT_EQ(xy.isPerpendicularTo(down, kTol), 1);
    EXPECT_EQ(reversed.isPerpendicularTo(up, kTol), 1);
    EXPECT_EQ(xy.isPerpendicularTo(slant, kTol), 0);
    EXPECT_EQ(yz.isPerpendicularTo(up, kTol), 0);
}
