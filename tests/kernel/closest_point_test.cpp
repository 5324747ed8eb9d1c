// Nearest points of a curve to a point: the global search against brute force (the closed form
// densely sampled, every local minimum polished, both ends considered), the local refinement,
// the forms that rest on the search, and bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuPolyline2d.h"
#include "ZuTol.h"
#include "kernel/ZuIntervalCaches.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using zutest::makeConstant;
using zutest::makeNaNCurve;
using zutest::makeParabola;
using zutest::TestCurve;
using zutest::TestShape;

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The brute-force reference: the curve's closed form sampled densely over [a, b]; every sample
// that is no farther than its neighbours is polished by golden-section search between them.
class BruteForce {
public:
    typedef std::function<ZuPoint3d(double)> Curve;

    BruteForce(const TestCurve& c, double a, double b, int n)
        : BruteForce([&c](double t) { return c.exactPoint(t); }, a, b, n) {}
    BruteForce(const Curve& c, double a, double b, int n) : mCurve(c) {
        for (int i = 0; i <= n; ++i) {
            const double t = i == n ? b : a + (b - a) * i / n;
            mT.push_back(t);
            mP.push_back(c(t));
        }
    }

    // The smallest distance from q to the curve.
    double distance(const ZuPoint3d& q) const {
        const int n = static_cast<int>(mT.size());
        std::vector<double> d(n);
        for (int i = 0; i < n; ++i)
            d[i] = mP[i].distanceTo(q);
        double best = std::fmin(d[0], d[n - 1]);
        for (int i = 0; i < n; ++i) {
            const bool left = i == 0 || d[i] <= d[i - 1];
            const bool right = i == n - 1 || d[i] <= d[i + 1];
            if (left && right)
                best = std::fmin(best, polish(q, mT[i > 0 ? i - 1 : 0], mT[i < n - 1 ? i + 1 : i]));
        }
        return best;
    }

private:
    double dist(const ZuPoint3d& q, double t) const { return mCurve(t).distanceTo(q); }

    double polish(const ZuPoint3d& q, double lo, double hi) const {
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        double f1 = dist(q, x1), f2 = dist(q, x2);
        for (int k = 0; k < 100 && hi - lo > 1e-15 * (1.0 + std::fabs(lo)); ++k) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = dist(q, x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = dist(q, x2);
            }
        }
        return std::fmin(std::fmin(f1, f2), std::fmin(dist(q, lo), dist(q, hi)));
    }

    Curve mCurve;
    std::vector<double> mT;
    std::vector<ZuPoint3d> mP;
};

struct CurveCase {
    const char* name;
    TestShape shape;
    double a, b;
    TestCurve::Fill fill;
    int samples; // of the brute-force reference
};

std::vector<CurveCase> curveCases() {
    return {
        {"wobbly circle", zutest::makeWobblyCircle(2.0, ZuPoint3d(1, -1, 0)), 0.0, 2 * kPi,
         TestCurve::kFillAsked, 4000},
        {"wobbly arc", zutest::makeWobblyCircle(1.0), 0.5, 4.0, TestCurve::kFillAll, 4000},
        {"sinusoid", zutest::makeSinusoid(0.3, 12.0), 0.0, 2 * kPi, TestCurve::kFillAsked, 8000},
        {"cusp", zutest::makeCusp(), -1.0, 1.0, TestCurve::kFillAsked, 4000},
        {"kinked", zutest::makeKinked(), -1.0, 1.5, TestCurve::kFillAll, 4000},
        {"helix", zutest::makeHelix(1.0, 0.3), 0.0, 4 * kPi, TestCurve::kFillAsked, 8000},
        {"parabola", makeParabola(), -1.5, 1.0, TestCurve::kFillAll, 4000},
    };
}

} // namespace

TEST(CurveClosestPoint, NeverFartherThanTheBruteForceMinimum) {
    std::mt19937 rng(20240611);
    for (const CurveCase& cc : curveCases()) {
        SCOPED_TRACE(cc.name);
        TestCurve curve(cc.shape, ZuImpInterval(cc.a, cc.b), cc.fill);
        const BruteForce brute(curve, cc.a, cc.b, cc.samples);

        // Query points in the curve's box widened by half its size on each side.
        ZuPoint3d lo = curve.exactPoint(cc.a), hi = lo;
        for (int i = 0; i <= 200; ++i) {
            const ZuPoint3d p = curve.exactPoint(cc.a + (cc.b - cc.a) * i / 200);
            for (unsigned k = 0; k < 3; ++k) {
                lo[k] = std::fmin(lo[k], p[k]);
                hi[k] = std::fmax(hi[k], p[k]);
            }
        }
        std::uniform_real_distribution<double> u(-0.5, 1.5);
        int worse = 0;
        double worst = 0.0;
        for (int q = 0; q < 600; ++q) {
            ZuPoint3d p;
            for (unsigned k = 0; k < 3; ++k)
                p[k] = lo[k] + u(rng) * (hi[k] - lo[k] + 0.5);
            ZuImpPointOnCurve3d onCurve;
            curve.getClosestPointTo(p, onCurve, ZuContext::gTol);
            ASSERT_EQ(onCurve.curve(), &curve);
            const double t = onCurve.parameter();
            ASSERT_GE(t, cc.a);
            ASSERT_LE(t, cc.b);
            // The point left in the record is the curve's point at that parameter.
            const ZuPoint3d found = onCurve.point();
            EXPECT_LT(found.distanceTo(curve.exactPoint(t)), 1e-12);
            const double excess = found.distanceTo(p) - brute.distance(p);
            if (excess > 1e-9)
                ++worse;
            worst = std::fmax(worst, excess);
        }
        EXPECT_EQ(worse, 0) << "worst excess " << worst;
    }
}

TEST(CurveClosestPoint, FindsTheFootInAPieceWithThreeRoots) {
    // The slope of the squared distance changes sign across the piece [14, 15] * 2 pi / 18 and
    // has three roots there; the nearest foot is the first of them.
    TestCurve sinusoid(zutest::makeSinusoid(0.3, 12.0), ZuImpInterval(0.0, 2 * kPi));
    const ZuPoint3d p(4.85497, -0.015728, 0.0473506);
    const BruteForce brute(sinusoid, 0.0, 2 * kPi, 20000);
    double t;
    const ZuPoint3d q = sinusoid.closestPointTo(p, t, ZuContext::gTol);
    EXPECT_NEAR(t, 4.969685, 1e-5);
    EXPECT_LE(q.distanceTo(p), brute.distance(p) + 1e-12);
}

TEST(CurveClosestPoint, PointsOnTheCurveAreFoundAtTheirParameter) {
    TestCurve helix(zutest::makeHelix(1.0, 0.3), ZuImpInterval(0.0, 4 * kPi));
    for (double t : {0.0, 0.3, 2.0, 6.0, 4 * kPi - 1e-3, 4 * kPi}) {
        const ZuPoint3d p = helix.exactPoint(t);
        double param = -1.0;
        const ZuPoint3d q = helix.closestPointTo(p, param, ZuContext::gTol);
        EXPECT_NEAR(param, t, 1e-8);
        EXPECT_LT(q.distanceTo(p), 1e-10);
        EXPECT_NEAR(helix.paramOf(p, ZuContext::gTol), t, 1e-8);
        EXPECT_LT(helix.ZuImpCurve3d::distanceTo(p, ZuContext::gTol), 1e-10);
        double onParam = -1.0;
        EXPECT_EQ(helix.ZuImpCurve3d::isOn(p, onParam, ZuContext::gTol), 1);
        EXPECT_NEAR(onParam, t, 1e-8);
        EXPECT_EQ(helix.ZuImpCurve3d::isOn(p, ZuContext::gTol), 1);
        // Off the curve by 1e-6 along the axis direction, which is never tangent.
        const ZuPoint3d off = p + ZuVector3d(0, 0, 1e-6);
        EXPECT_EQ(helix.ZuImpCurve3d::isOn(off, ZuContext::gTol), 0);
        EXPECT_GT(helix.ZuImpCurve3d::distanceTo(off, ZuContext::gTol), 0.9e-6);
    }
}

TEST(CurveClosestPoint, EndsAndTiesFollowTheCandidateOrder) {
    TestCurve parabola(makeParabola(), ZuImpInterval(-1.0, 1.0));
    struct Case {
        ZuPoint3d p;
        double t;
    } cases[] = {
        // The only root is t = 0 at distance 2; both ends are nearer and equally near: the
        // lower one comes first.
        {ZuPoint3d(0, 2, 0), -1.0},
        // No root at all in [-1, 1] (the foot lies at t = 1.2...): the nearer end.
        {ZuPoint3d(3, 1, 0), 1.0},
        {ZuPoint3d(-3, 1, 0), -1.0},
        // Below the vertex: the root t = 0.
        {ZuPoint3d(0, -1, 0), 0.0},
    };
    for (const Case& c : cases) {
        double t;
        parabola.closestPointTo(c.p, t, ZuContext::gTol);
        EXPECT_NEAR(t, c.t, 1e-9) << c.p.x << " " << c.p.y;
    }
}

TEST(CurveClosestPoint, EqualInteriorFeetGiveTheSmallerParameter) {
    // The centre of the ellipse (2 cos t, sin t) is at distance 1 from the two ends of its minor
    // axis, t = pi / 2 and t = 3 pi / 2, and farther from every other point: the roots come
    // ascending and only a strictly nearer one replaces the first, so pi / 2 wins.
    TestShape ellipse;
    ellipse.name = "ellipse";
    ellipse.point = [](double t) { return ZuPoint3d(2 * std::cos(t), std::sin(t), 0.0); };
    ellipse.deriv = [](double t, int k) {
        const double c = std::cos(t), s = std::sin(t);
        return k == 1 ? ZuVector3d(-2 * s, c, 0.0)
                      : (k == 2 ? ZuVector3d(-2 * c, -s, 0.0) : ZuVector3d(2 * s, -c, 0.0));
    };
    for (const ZuImpInterval& interval :
         {ZuImpInterval(0.0, 2 * kPi), ZuImpInterval(0.3, 2 * kPi - 0.3),
          ZuImpInterval(-1.0, 5.0)}) {
        TestCurve curve(ellipse, interval);
        double t = kNaN;
        const ZuPoint3d q = curve.closestPointTo(ZuPoint3d(0, 0, 0), t, ZuContext::gTol);
        EXPECT_NEAR(t, kPi / 2, 1e-9) << interval.lowerBound();
        EXPECT_NEAR(q.distanceTo(ZuPoint3d(0, 0, 0)), 1.0, 1e-15);
    }
}

TEST(CurveClosestPoint, StraightSegmentsMatchTheClampedFoot) {
    const ZuImpLinearEnt3d segment(ZuPoint3d(1, 2, 3), ZuVector3d(2, -1, 0.5), 1, 1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-4.0, 6.0);
    const ZuVector3d d(2, -1, 0.5);
    for (int i = 0; i < 200; ++i) {
        const ZuPoint3d p(u(rng), u(rng), u(rng));
        double foot = (p - ZuPoint3d(1, 2, 3)).dotProduct(d) / d.lengthSqrd();
        foot = std::fmin(1.0, std::fmax(0.0, foot));
        ZuImpPointOnCurve3d onLine;
        segment.ZuImpCurve3d::getClosestPointTo(p, onLine, ZuContext::gTol);
        EXPECT_NEAR(onLine.parameter(), foot, 1e-9);
    }
}

TEST(CurveClosestPoint, KeepsThePendingTransformationOfThePointOnTheCurve) {
    // A point on the curve that carries a transformation finds the nearest point of the
    // transformed curve.
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpPointOnCurve3d onCurve(circle, 0.0);
    onCurve.transformBy(ZuMatrix3d::translation(ZuVector3d(10, 0, 0)));
    circle.getClosestPointTo(ZuPoint3d(10, 5, 0), onCurve, ZuContext::gTol);
    EXPECT_NEAR(onCurve.parameter(), kPi / 2, 1e-8);
    EXPECT_LT(onCurve.point().distanceTo(ZuPoint3d(10, 1, 0)), 1e-9);
}

TEST(CurveClosestPoint, LocalRefinementStaysInItsRangeAndDescends) {
    std::mt19937 rng(99);
    for (const CurveCase& cc : curveCases()) {
        SCOPED_TRACE(cc.name);
        TestCurve curve(cc.shape, ZuImpInterval(cc.a, cc.b), cc.fill);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int i = 0; i < 200; ++i) {
            double r1 = cc.a + (cc.b - cc.a) * u(rng), r2 = cc.a + (cc.b - cc.a) * u(rng);
            const ZuImpInterval range(r1, r2); // given in either order
            const double lo = std::fmin(r1, r2), hi = std::fmax(r1, r2);
            const double start = lo + (hi - lo) * u(rng);
            const ZuPoint3d p = curve.exactPoint(cc.a + (cc.b - cc.a) * u(rng)) +
                                ZuVector3d(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5);
            ZuImpPointOnCurve3d onCurve(curve, start);
            const bool whole = i % 4 == 0; // the curve's own interval when no range is given
            curve.getLocalClosestPoints(p, onCurve, whole ? nullptr : &range, ZuContext::gTol);
            const double x = onCurve.parameter();
            EXPECT_GE(x, whole ? cc.a : lo);
            EXPECT_LE(x, whole ? cc.b : hi);
            const double d0 = curve.exactPoint(start).distanceTo(p);
            const double d = onCurve.point().distanceTo(p);
            EXPECT_LE(d, d0 + 1e-9);
        }
    }
}

TEST(CurveClosestPoint, LocalRefinementFindsTheNearbyFoot) {
    TestCurve circle(zutest::makeWobblyCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    // The foot of (2 cos 1, 2 sin 1) on the wobbly circle is where the angle t + 0.3 sin t is 1.
    double foot = 1.0;
    for (int i = 0; i < 50; ++i)
        foot -= (foot + 0.3 * std::sin(foot) - 1.0) / (1.0 + 0.3 * std::cos(foot));
    const ZuPoint3d p(2 * std::cos(1.0), 2 * std::sin(1.0), 0);
    for (double tol : {1e-10, 0.0}) {
        ZuImpPointOnCurve3d onCurve(circle, 0.5);
        const ZuImpInterval range(0.2, 1.6);
        ZuTol t;
        t.setEqualPoint(tol);
        circle.getLocalClosestPoints(p, onCurve, &range, t);
        EXPECT_NEAR(onCurve.parameter(), foot, 1e-6);
    }
}

TEST(CurveClosestPoint, BadInputGivesAPointOfTheCurve) {
    struct Case {
        const char* name;
        TestShape shape;
        ZuImpInterval interval;
        ZuPoint3d p;
        double eqPoint;
    };
    const Case cases[] = {
        {"centre of a circle", zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi),
         ZuPoint3d(0, 0, 0), 1e-10},
        {"centre of a wobbly circle", zutest::makeWobblyCircle(1.0), ZuImpInterval(0.0, 2 * kPi),
         ZuPoint3d(0, 0, 0), 1e-10},
        {"zero tolerance", zutest::makeSinusoid(0.3, 5.0), ZuImpInterval(0.0, 3.0),
         ZuPoint3d(1, 1, 0), 0.0},
        {"NaN tolerance", zutest::makeSinusoid(0.3, 5.0), ZuImpInterval(0.0, 3.0),
         ZuPoint3d(1, 1, 0), kNaN},
        {"constant curve", makeConstant(ZuPoint3d(1, 2, 3)), ZuImpInterval(0.0, 1.0),
         ZuPoint3d(0, 0, 0), 1e-10},
        {"single parameter", zutest::makeHelix(), ZuImpInterval(1.0, 1.0), ZuPoint3d(0, 0, 0),
         1e-10},
        {"curve without numbers", makeNaNCurve(), ZuImpInterval(0.0, 1.0), ZuPoint3d(0, 0, 0),
         1e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        {
            TestCurve curve(c.shape, c.interval);
            ZuTol tol;
            tol.setEqualPoint(c.eqPoint);
            double t = kNaN;
            const ZuPoint3d q = curve.closestPointTo(c.p, t, tol);
            EXPECT_GE(t, c.interval.lowerBound());
            EXPECT_LE(t, c.interval.upperBound());
            if (std::isfinite(curve.exactPoint(t).x)) {
                EXPECT_LT(q.distanceTo(curve.exactPoint(t)), 1e-12);
            }
        }
        EXPECT_EQ(hooks.live(), 0);
    }
}

TEST(CurveClosestPoint, ReleasesEveryBlockWhenAllocationsFail) {
    TestCurve curve(zutest::makeWobblyCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    const ZuPoint3d p(0.3, 1.7, 0.2);
    double expected;
    curve.closestPointTo(p, expected, ZuContext::gTol);
    const long runs = zutest::forEachAllocationFailure([&] {
        double t = kNaN;
        curve.closestPointTo(p, t, ZuContext::gTol);
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 2 * kPi);
    });
    EXPECT_GT(runs, 0);
}

TEST(CurveClosestPoint, EllipticalArcsMatchTheBruteForceMinimum) {
    // The arcs' generic search, against their own evaluation sampled densely.
    const ZuImpEllipArc3d arcs[] = {
        ZuImpEllipArc3d(ZuPoint3d(1, 2, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0, 1.0),
        ZuImpEllipArc3d(ZuPoint3d(0, 0, 1), ZuVector3d(1, 1, 0).normal(ZuContext::gTol),
                        ZuVector3d(0, 0.3, 1).normal(ZuContext::gTol), 2.0, 0.5, 0.4, 4.0),
        ZuImpEllipArc3d(ZuPoint3d(-1, 0, 0), ZuVector3d(0, 0, 1), 1.5),
    };
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(-4.0, 4.0);
    for (const ZuImpEllipArc3d& arc : arcs) {
        ZuImpInterval interval;
        arc.getInterval(interval, 0, 0);
        const double a = interval.lowerBound(), b = interval.upperBound();
        const BruteForce brute([&arc](double t) { return arc.evalPoint(t); }, a, b, 4000);
        int worse = 0;
        for (int q = 0; q < 300; ++q) {
            const ZuPoint3d p(u(rng), u(rng), u(rng));
            ZuImpPointOnCurve3d onArc;
            arc.ZuImpCurve3d::getClosestPointTo(p, onArc, ZuContext::gTol);
            EXPECT_GE(onArc.parameter(), a);
            EXPECT_LE(onArc.parameter(), b);
            if (onArc.point().distanceTo(p) > brute.distance(p) + 1e-9)
                ++worse;
        }
        EXPECT_EQ(worse, 0);
    }
}

TEST(CurveClosestPoint, PolylinesAnswerThroughTheirOwnSearch) {
    WyArray<ZuPoint3d> vertices;
    for (const ZuPoint3d& v : {ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 1), ZuPoint3d(2, 3, 0),
                               ZuPoint3d(-1, 1, 2), ZuPoint3d(0, -2, 0)})
        vertices.append(v);
    const ZuImpPolyline3d polyline(vertices, 0);
    WyArray<ZuPoint2d> flat;
    for (int i = 0; i < vertices.length(); ++i)
        flat.append(ZuPoint2d(vertices[i].x, vertices[i].y));
    const ZuPolyline2d polyline2d(flat);
    const ZuImpCurve3d& flatImp =
        *static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(polyline2d));

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-3.0, 4.0);
    for (const ZuImpCurve3d* curve : {static_cast<const ZuImpCurve3d*>(&polyline), &flatImp}) {
        const bool is2d = curve == &flatImp;
        for (int q = 0; q < 200; ++q) {
            const ZuPoint3d p(u(rng), u(rng), is2d ? 0.0 : u(rng));
            // The nearest point of the segments themselves.
            double best = 1e300;
            for (int i = 0; i + 1 < vertices.length(); ++i) {
                ZuPoint3d a = vertices[i], b = vertices[i + 1];
                if (is2d)
                    a.z = b.z = 0.0;
                const ZuVector3d ab = b - a;
                const double s =
                    std::fmin(1.0, std::fmax(0.0, (p - a).dotProduct(ab) / ab.lengthSqrd()));
                best = std::fmin(best, p.distanceTo(a + ab * s));
            }
            ZuImpPointOnCurve3d generic, own;
            curve->ZuImpCurve3d::getClosestPointTo(p, generic, ZuContext::gTol);
            static_cast<const ZuImpPolyline3d*>(curve)->getPlineClosestPointTo(p, own,
                                                                               ZuContext::gTol);
            EXPECT_EQ(generic.parameter(), own.parameter());
            EXPECT_NEAR(generic.point().distanceTo(p), best, 1e-12);
        }
    }
}

// The scan for wells reads the curve's sample cache, which the first query makes and links to
// the curve; a cache that another caller sampled too coarsely for the scan is not read as it is.
TEST(CurveClosestPoint, ScansTheSampleCacheOfTheCurve) {
    const double b = 2 * kPi;
    for (const double coarse : {0.0, 1.0}) {
        SCOPED_TRACE(coarse);
        TestCurve sinusoid(zutest::makeSinusoid(0.3, 12.0), ZuImpInterval(0.0, b));
        const BruteForce brute(sinusoid, 0.0, b, 8000);
        if (coarse > 0.0) {
            WyArray<ZuPoint3d> points;
            WyArray<double> params;
            sinusoid.getSamplePoints(0.0, b, coarse, points, params, nullptr, nullptr, false);
            ASSERT_EQ(sinusoid.numMembers(kLinkSampleCache), 1);
        }
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(-0.5, 7.0), v(-1.0, 1.0);
        int worse = 0;
        int evaluations[2] = {0, 0};
        for (int q = 0; q < 400; ++q) {
            const ZuPoint3d p(u(rng), v(rng), 0.2 * v(rng));
            const int before = sinusoid.evaluateCalls();
            double t;
            const ZuPoint3d found = sinusoid.closestPointTo(p, t, ZuContext::gTol);
            if (q < 2)
                evaluations[q] = sinusoid.evaluateCalls() - before;
            if (found.distanceTo(p) > brute.distance(p) + 1e-9)
                ++worse;
            EXPECT_EQ(sinusoid.numMembers(kLinkSampleCache), 1);
        }
        EXPECT_EQ(worse, 0);
        // The first query samples the curve for the cache; the next one reads it.
        EXPECT_LT(evaluations[1], evaluations[0]);
    }
}

// The scan's sample caches are interval caches like any other: a curve queried over ever new
// intervals keeps the most recently used kPerKind of them, and a cache the scan reads counts as
// used. The interval asked every fiftieth query keeps its cache (its queries sample nothing
// again), memory stops growing at the bound, and every answer stays global.
TEST(CurveClosestPoint, TheScanKeepsToTheBoundOfIntervalCaches) {
    const int bound = ZuIntervalCaches::kPerKind;
    const ZuImpInterval hot(0.0, 2 * kPi);
    const ZuPoint3d p(0.3, -0.2, 0.1);
    zutest::CountingHooks hooks;
    {
        TestCurve curve(zutest::makeSinusoid(0.3, 12.0), hot);
        const auto askOver = [&](const ZuImpInterval& iv) {
            curve.setInterval(iv, 0);
            curve.resetCounts();
            double t;
            const ZuPoint3d found = curve.closestPointTo(p, t, ZuContext::gTol);
            const BruteForce brute(curve, iv.lowerBound(), iv.upperBound(), 2000);
            EXPECT_LE(found.distanceTo(p), brute.distance(p) + 1e-9) << iv.lowerBound();
            return curve.evaluateCalls();
        };
        const int first = askOver(hot);
        long liveAtBound = -1;
        for (int k = 0; k < bound + 60; ++k) {
            const double a = 0.01 * (k + 1);
            askOver(ZuImpInterval(a, a + 1.0));
            if (k % 50 == 0) {
                EXPECT_LT(askOver(hot), first) << k;
            }
            if (k == bound + 5)
                liveAtBound = hooks.live();
            EXPECT_LE(curve.numMembers(kLinkSampleCache), bound) << k;
        }
        EXPECT_EQ(curve.numMembers(kLinkSampleCache), bound);
        EXPECT_EQ(hooks.live(), liveAtBound);
        EXPECT_LT(askOver(hot), first);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// The search borrows the evaluator data of the caller's point and gives it back: afterwards
// that point answers at the parameter found as a fresh evaluation would, and one that already
// had evaluator data takes no new block for it per query.
TEST(CurveClosestPoint, TheCallersPointAnswersAfterTheSearch) {
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                              1.0, 0.3, 5.0);
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> u(-4.0, 4.0);
    ZuImpPointOnCurve3d warm(arc);
    arc.ZuImpCurve3d::getClosestPointTo(ZuPoint3d(0, 0, 0), warm, ZuContext::gTol);
    for (int q = 0; q < 50; ++q) {
        const ZuPoint3d p(u(rng), u(rng), u(rng));
        ZuImpPointOnCurve3d cold(arc);
        long coldBlocks, warmBlocks;
        {
            zutest::CountingHooks hooks;
            arc.ZuImpCurve3d::getClosestPointTo(p, cold, ZuContext::gTol);
            coldBlocks = hooks.allocations();
        }
        {
            zutest::CountingHooks hooks;
            arc.ZuImpCurve3d::getClosestPointTo(p, warm, ZuContext::gTol);
            warmBlocks = hooks.allocations();
        }
        EXPECT_LT(warmBlocks, coldBlocks);
        EXPECT_EQ(warm.parameter(), cold.parameter());
        for (ZuImpPointOnCurve3d* on : {&warm, &cold}) {
            const double t = on->parameter();
            WyArray<ZuVector3d> d;
            const ZuPoint3d exact = arc.evalPoint(t, 2, d);
            EXPECT_LT(on->point().distanceTo(exact), 1e-12);
            EXPECT_LT((on->deriv(1) - d[0]).length(), 1e-12);
            EXPECT_LT((on->deriv(2) - d[1]).length(), 1e-12);
            // Moved on, the point evaluates where it is.
            on->setParameter(t + 0.25);
            EXPECT_LT(on->point().distanceTo(arc.evalPoint(t + 0.25)), 1e-12);
            EXPECT_LT((on->deriv(1) - (arc.evalPoint(t + 0.25, 1, d), d[0])).length(), 1e-12);
        }
    }
}

namespace {

bool allNaN(const ZuPoint3d& p) {
    return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z);
}

} // namespace

// A query point with a coordinate that is not a number is near no point of the curve: the
// closest point, its parameter and the distance are not numbers either, and the point is on
// nothing. The generic search once answered a finite point (the circle's at t = 0, a
// polyline's first vertex).
TEST(CurveClosestPoint, ANaNQueryGivesNoNumber) {
    WyArray<ZuPoint3d> vertices;
    for (const ZuPoint3d& v : {ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(4, 3, 1)})
        vertices.append(v);
    const ZuImpPolyline3d polyline(vertices, 0);
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                              1.0, 0.5, 2.0);
    const TestCurve helix(zutest::makeHelix(), ZuImpInterval(0.0, 3.0));
    const ZuImpLinearEnt3d segment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1), 1, 1);
    const struct {
        const char* name;
        const ZuImpCurve3d* curve;
    } curves[] = {{"circle", &circle},
                  {"arc", &arc},
                  {"helix", &helix},
                  {"polyline", &polyline},
                  {"segment", &segment}};
    for (const auto& c : curves) {
        for (int at = 0; at < 3; ++at) {
            ZuPoint3d p(1, 1, 1);
            p[at] = kNaN;
            SCOPED_TRACE(std::string(c.name) + ", NaN coordinate " + std::to_string(at));
            double t = 0.5;
            EXPECT_TRUE(allNaN(c.curve->closestPointTo(p, t, ZuContext::gTol)));
            EXPECT_TRUE(std::isnan(t));
            EXPECT_TRUE(std::isnan(c.curve->distanceTo(p, ZuContext::gTol)));
            EXPECT_EQ(c.curve->isOn(p, ZuContext::gTol), 0);
            ZuImpPointOnCurve3d onCurve;
            c.curve->getClosestPointTo(p, onCurve, ZuContext::gTol);
            EXPECT_EQ(onCurve.curve(), c.curve);
            EXPECT_TRUE(allNaN(onCurve.point()));
        }
    }
}

// Query points so far away that every squared distance overflows (or cannot be told apart in
// doubles): the candidates are compared exactly, so the nearer side still wins. Points with an
// infinite coordinate are taken as points far away in that direction. The answers are the
// curve's points furthest along the query's direction, which for such distances are the
// nearest.
TEST(CurveClosestPoint, FarQueriesStillFindTheNearerSide) {
    WyArray<ZuPoint3d> chain;
    chain.append(ZuPoint3d(0, 0, 0));
    chain.append(ZuPoint3d(4, 0, 0));
    const ZuImpPolyline3d segmentChain(chain, 0);
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    const TestCurve helix(zutest::makeHelix(1.0, 0.3), ZuImpInterval(0.0, 4 * kPi));
    const double inf = std::numeric_limits<double>::infinity();
    const double r = std::sqrt(2.0);
    const struct {
        const char* name;
        const ZuImpCurve3d* curve;
        ZuPoint3d p;
        ZuPoint3d nearest;
    } cases[] = {
        {"chain, 1e160 along +x", &segmentChain, ZuPoint3d(1e160, 1, 0), ZuPoint3d(4, 0, 0)},
        {"chain, 1e160 along -x", &segmentChain, ZuPoint3d(-1e160, 1, 0), ZuPoint3d(0, 0, 0)},
        {"chain, 1e300", &segmentChain, ZuPoint3d(1e300, -1e300, 0), ZuPoint3d(4, 0, 0)},
        {"chain, 1e17", &segmentChain, ZuPoint3d(1e17, 0, 0), ZuPoint3d(4, 0, 0)},
        {"chain, +inf", &segmentChain, ZuPoint3d(inf, 0, 0), ZuPoint3d(4, 0, 0)},
        {"chain, -inf", &segmentChain, ZuPoint3d(-inf, 5, 0), ZuPoint3d(0, 0, 0)},
        {"circle, +inf", &circle, ZuPoint3d(inf, 0, 0), ZuPoint3d(2, 0, 0)},
        {"circle, -inf", &circle, ZuPoint3d(-inf, 0, 0), ZuPoint3d(-2, 0, 0)},
        {"circle, +inf along y", &circle, ZuPoint3d(0, inf, 0), ZuPoint3d(0, 2, 0)},
        {"circle, 1e200", &circle, ZuPoint3d(1e200, 0, 0), ZuPoint3d(2, 0, 0)},
        {"circle, -1e200", &circle, ZuPoint3d(-1e200, 0, 3), ZuPoint3d(-2, 0, 0)},
        {"circle, 1e160 diagonal", &circle, ZuPoint3d(1e160, 1e160, 0), ZuPoint3d(r, r, 0)},
        {"circle, 1e160 below", &circle, ZuPoint3d(0, -1e160, 1), ZuPoint3d(0, -2, 0)},
        {"helix, far up its axis", &helix, ZuPoint3d(0, 0, 1e170), ZuPoint3d(1, 0, 0.3 * 4 * kPi)},
        {"helix, far down its axis", &helix, ZuPoint3d(0, 0, -1e170), ZuPoint3d(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double t;
        const ZuPoint3d q = c.curve->closestPointTo(c.p, t, ZuContext::gTol);
        EXPECT_LT(q.distanceTo(c.nearest), 1e-9);
        EXPECT_LT(c.curve->evalPoint(t).distanceTo(c.nearest), 1e-9);
    }
}

namespace {

// The ellipse c + a cos t U + b sin t V (U, V unit and perpendicular), with its closed-form
// derivatives.
TestShape tiltedEllipse(const ZuPoint3d& c, const ZuVector3d& u, const ZuVector3d& v, double a,
                        double b) {
    TestShape s;
    s.name = "ellipse";
    s.point = [=](double t) { return c + u * (a * std::cos(t)) + v * (b * std::sin(t)); };
    s.deriv = [=](double t, int k) {
        const double ct = std::cos(t), st = std::sin(t);
        switch (k) {
        case 1:
            return u * (-a * st) + v * (b * ct);
        case 2:
            return u * (-a * ct) + v * (-b * st);
        default:
            return u * (a * st) + v * (-b * ct);
        }
    };
    return s;
}

// The centre of curvature at t of that ellipse: ((a^2 - b^2) / a cos^3 t, (b^2 - a^2) / b
// sin^3 t) in its frame.
ZuPoint3d evolutePoint(const ZuPoint3d& c, const ZuVector3d& u, const ZuVector3d& v, double a,
                       double b, double t) {
    const double ct = std::cos(t), st = std::sin(t);
    return c + u * ((a * a - b * b) / a * ct * ct * ct) + v * ((b * b - a * a) / b * st * st * st);
}

} // namespace

// Points near a centre of curvature, where the squared distance is stationary to second order
// and its slope hovers at zero within rounding over a span: the root search once listed every
// sign change of that noise (87590 roots, seconds per query). The answers must stay global
// (against brute force) and no such query may take more than a small multiple of the curve
// evaluations that ordinary queries take.
TEST(CurveClosestPoint, QueriesNearTheEvoluteStayGlobalAndCheap) {
    const ZuVector3d u1 = ZuVector3d(0, 0.35715941796955608, 0.9340434412572296);
    const ZuVector3d v1 =
        ZuVector3d(-0.90124175738428391, -0.40473654860020886, 0.15476311244633845);
    const struct {
        ZuPoint3d c;
        ZuVector3d u, v;
        double a, b;
    } ellipses[] = {
        {ZuPoint3d(-1.2168604860273207, -0.52045984280291524, -3.8544209076227842), u1, v1, 3.0,
         1.2},
        {ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0, 1.0},
        {ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1), 5.0, 0.5},
        {ZuPoint3d(-2, 1, 0), ZuVector3d(0.6, 0.8, 0), ZuVector3d(-0.8, 0.6, 0), 1.5, 1.4},
    };
    std::mt19937 rng(1337);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double offsets[] = {0.0, 1e-12, 1e-9, 1e-6, 1e-4, 1e-2};
    const double seeds[] = {0.0, 0.3, 0.7, 1.1, kPi / 2, 1.9, 2.6, 4.0, 5.5};
    for (const auto& e : ellipses) {
        SCOPED_TRACE("ellipse " + std::to_string(e.a) + " x " + std::to_string(e.b));
        const TestCurve curve(tiltedEllipse(e.c, e.u, e.v, e.a, e.b), ZuImpInterval(0.0, 2 * kPi));
        const BruteForce brute(curve, 0.0, 2 * kPi, 20000);
        // Ordinary queries: points scattered about the ellipse.
        std::vector<int> ordinary;
        for (int q = 0; q < 64; ++q) {
            const ZuPoint3d p = e.c + ZuVector3d(unit(rng), unit(rng), unit(rng)) * (2.0 * e.a);
            curve.resetCounts();
            ZuImpPointOnCurve3d onCurve;
            curve.getClosestPointTo(p, onCurve, ZuContext::gTol);
            ordinary.push_back(curve.evaluateCalls());
        }
        std::sort(ordinary.begin(), ordinary.end());
        const int typical = ordinary[ordinary.size() / 2];
        int worst = 0, farther = 0;
        for (double t : seeds) {
            for (double s : offsets) {
                const ZuVector3d dir(unit(rng), unit(rng), unit(rng));
                const ZuPoint3d p =
                    evolutePoint(e.c, e.u, e.v, e.a, e.b, t) + dir * (s / dir.length());
                curve.resetCounts();
                ZuImpPointOnCurve3d onCurve;
                curve.getClosestPointTo(p, onCurve, ZuContext::gTol);
                worst = std::max(worst, curve.evaluateCalls());
                if (onCurve.point().distanceTo(p) > brute.distance(p) + 1e-9)
                    ++farther;
            }
        }
        EXPECT_EQ(farther, 0);
        EXPECT_LE(worst, 10 * typical) << "typical " << typical;
    }
    // The query the fault was found with, on the arc kind itself.
    const ZuImpEllipArc3d arc(ellipses[0].c, u1, v1, 3.0, 1.2);
    const ZuPoint3d p(4.3126004543755094, 1.9648358715538585, -4.7985038426609306);
    const BruteForce brute([&arc](double t) { return arc.evalPoint(t); }, 0.0, 2 * kPi, 20000);
    double t;
    const ZuPoint3d q = arc.closestPointTo(p, t, ZuContext::gTol);
    EXPECT_LE(q.distanceTo(p), brute.distance(p) + 1e-12);
    EXPECT_NEAR(q.distanceTo(arc.evalPoint(t)), 0.0, 1e-12);
}
