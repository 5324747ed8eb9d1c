// Degenerate NURBS curves (empty, shrunk to a point, standing still at a knot, coincident
// control points), the block of the whole curve that follows from the answer, and the parallel
// projection onto a plane, checked against the test's own evaluator.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPosition3d.h"
#include "ZuTolA.h"
#include "splines/ZuNurbCurveUtil.h"

using namespace zutest;

namespace {

RefNurbs clampedCubic(const std::vector<ZuPoint3d>& points,
                      const std::vector<double>& inner = {1, 2}) {
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0};
    r.knots.insert(r.knots.end(), inner.begin(), inner.end());
    const double last = inner.empty() ? 1.0 : inner.back() + 1.0;
    r.knots.insert(r.knots.end(), {last, last, last, last});
    r.points = points;
    return r;
}

enum class Degenerate { No, Position, Copy };

struct DegenerateCase {
    std::string name;
    RefNurbs ref;
    Degenerate expected;
};

std::vector<DegenerateCase> degenerateCases() {
    const ZuPoint3d a(0, 0, 0), b(1, 0, 0), c(2, 1, 0), d(3, 3, 0), e(4, 3, 1), f(5, 2, 0);
    std::vector<DegenerateCase> cases;
    cases.push_back({"distinct cubic", clampedCubic({a, b, c, d, e, f}), Degenerate::No});
    cases.push_back(
        {"three coincident points", clampedCubic({a, b, c, c, c, f}), Degenerate::Copy});
    cases.push_back({"two coincident points", clampedCubic({a, b, c, c, d, f}), Degenerate::No});
    // b, c, c, b: the legs on either side of the double point are opposite.
    cases.push_back({"two coincident points turning back",
                     clampedCubic({a, b, c, c, b + ZuVector3d(-1, -1, 0) * 0.5, f}),
                     Degenerate::Copy});
    // Equal first points: the curve starts with zero speed (a run of two, no turn).
    cases.push_back(
        {"standing still at the start", clampedCubic({a, a, c, d, e, f}), Degenerate::Copy});
    // A triple knot at 1 whose right leg has no length: zero speed just after the knot.
    cases.push_back({"standing still after a knot", clampedCubic({a, b, c, d, d, e, f}, {1, 1, 1}),
                     Degenerate::Copy});
    RefNurbs line;
    line.degree = 1;
    line.knots = {0, 0, 1, 2, 2};
    line.points = {a, b, c};
    cases.push_back({"degree 1", line, Degenerate::Copy});
    return cases;
}

TEST(NurbsDegeneracy, TableOfCurves) {
    for (const DegenerateCase& c : degenerateCases()) {
        SCOPED_TRACE(c.name);
        ZuImpNurbCurve3d* curve = makeCurve(c.ref);
        ZuImpEntity3d* entity = reinterpret_cast<ZuImpEntity3d*>(1);
        const int answer = curve->isDegenerate(entity, ZuContext::gTol);
        EXPECT_EQ(answer != 0, c.expected != Degenerate::No);
        if (c.expected == Degenerate::No) {
            EXPECT_EQ(entity, nullptr);
            // The test's evaluator agrees that the curve moves at every knot.
            for (double t : c.ref.knots)
                EXPECT_GT(c.ref.eval(std::fmin(t, c.ref.domainEnd()), 1).length(), 1e-3);
        } else {
            ASSERT_NE(entity, nullptr);
            EXPECT_EQ(entity->type(0), Zu::kNurbCurve3d);
            EXPECT_TRUE(entity->isEqualTo(*curve, ZuContext::gTol));
        }
        Zu::EntityId kind = Zu::kPosition3d;
        EXPECT_EQ(curve->isDegenerate(kind, ZuContext::gTol), answer);
        EXPECT_EQ(kind, answer ? Zu::kNurbCurve3d : Zu::kPosition3d);
        delete entity;
        delete curve;
    }
}

// An interval shrunk to a point inside the knot range: a position there, coded for the public
// view the curve serves.
TEST(NurbsDegeneracy, ShrunkIntervalIsAPosition) {
    const RefNurbs r = degenerateCases()[0].ref;
    for (bool twoD : {false, true}) {
        for (double lo : {0.0, 1.3, 3.0}) {
            SCOPED_TRACE(lo);
            ZuImpNurbCurve3d* curve = makeCurve(r);
            if (twoD)
                curve->setEntity2d(nullptr, Zu::kNurbCurve2d);
            curve->setInterval(ZuImpInterval(lo, lo, 1e-12), 1);
            ZuImpEntity3d* entity = nullptr;
            ASSERT_EQ(curve->isDegenerate(entity, ZuContext::gTol), 1);
            ASSERT_NE(entity, nullptr);
            EXPECT_EQ(entity->entityType(), twoD ? -Zu::kPosition2d : Zu::kPosition3d);
            EXPECT_LT(dist(static_cast<ZuImpPosition3d*>(entity)->point(), r.point(lo)), 1e-12);
            // Its block is that point.
            const ZuImpBoundBlock3d block = curve->boundBlock(3, 0);
            ZuPoint3d bmin, bmax;
            block.getMinMaxPoints(bmin, bmax);
            EXPECT_LT(dist(bmin, r.point(lo)), 1e-12);
            EXPECT_LT(dist(bmax, r.point(lo)), 1e-12);
            delete entity;
            delete curve;
        }
    }
    // A short interval whose ends are apart is no point.
    ZuImpNurbCurve3d* curve = makeCurve(r);
    curve->setInterval(ZuImpInterval(1.0, 1.0001, 1e-12), 1);
    ZuImpEntity3d* entity = nullptr;
    EXPECT_EQ(curve->isDegenerate(entity, ZuContext::gTol), 0);
    delete curve;
}

TEST(NurbsDegeneracy, EmptyAndNotNumbers) {
    TestNurbs empty;
    empty.empty();
    ZuImpEntity3d* entity = nullptr;
    EXPECT_EQ(empty.isDegenerate(entity, ZuContext::gTol), 1);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->type(0), Zu::kNurbCurve3d);
    delete entity;
    // No control points to bound: the default block.
    EXPECT_TRUE(empty.boundBlock(3, 0).isEqualTo(ZuImpBoundBlock3d(), ZuContext::gTol));

    RefNurbs r = degenerateCases()[0].ref;
    r.points[2].x = std::numeric_limits<double>::quiet_NaN();
    ZuImpNurbCurve3d* curve = makeCurve(r);
    entity = nullptr;
    EXPECT_GE(curve->isDegenerate(entity, ZuContext::gTol), 0);
    delete entity;
    delete curve;
}

TEST(NurbsDegeneracy, LongestCoincidentRun) {
    struct Row {
        std::vector<ZuPoint3d> points;
        int run;
        bool reversal;
    };
    const ZuPoint3d a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
    const ZuPoint3d bNear(1 + 1e-11, 0, 0);
    for (const Row& row :
         {Row{{a}, 1, false}, Row{{a, b, c}, 1, false}, Row{{a, b, bNear, b, c}, 3, false},
          Row{{a, b, a}, 1, true}, Row{{a, b, b, a, a, a, c}, 3, true}, Row{{}, 1, false}}) {
        bool reversal = !row.reversal;
        EXPECT_EQ(zuiLongestCoincidentRun(points3(row.points), ZuContext::gTol, reversal), row.run);
        EXPECT_EQ(reversal, row.reversal);
    }
    // Relative tolerance: far from the origin, points a little apart coincide.
    ZuTolA relative;
    const ZuPoint3d far(1e6, 0, 0), farNear(1e6 + 1e-5, 0, 0);
    bool reversal;
    EXPECT_EQ(zuiLongestCoincidentRun(points3({far, farNear}), relative, reversal), 2);
    EXPECT_EQ(zuiLongestCoincidentRun(points3({far, farNear}), ZuContext::gTol, reversal), 1);
}

// The blocks of the whole curve hold it: dense samples of polynomial, rational, periodic and
// degenerate curves lie in both forms, including rational curves whose weighted points would
// give a block too small.
TEST(NurbsDegeneracy, BlocksContainTheCurve) {
    std::mt19937 rng(104);
    std::vector<std::pair<std::string, ZuImpNurbCurve3d*>> curves;
    curves.push_back({"cubic", makeCurve(degenerateCases()[0].ref)});
    curves.push_back({"rational cubic", makeCurve(randomClamped(rng, 3, 9, true))});
    curves.push_back({"rational circle", makeCurve(unitCircle())});
    ZuImpNurbCurve3d* halved = makeCurve(randomClamped(rng, 3, 7, false));
    halved->makeRational(0.5);
    curves.push_back({"weights of 0.5", halved});
    PeriodicData p = periodicCubic();
    p.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
    curves.push_back({"periodic rational", makePeriodic(p)});
    RefNurbs line = degenerateCases().back().ref;
    line.weights = {0.5, 0.25, 0.5};
    curves.push_back({"rational degree 1", makeCurve(line)});
    ZuImpNurbCurve3d* standing = makeCurve(degenerateCases()[4].ref);
    standing->makeRational(0.3);
    curves.push_back({"degenerate rational cubic", standing});
    for (auto& [name, curve] : curves) {
        SCOPED_TRACE(name);
        const RefNurbs r = refOf(*curve);
        for (int oriented : {0, 1}) {
            const ZuImpBoundBlock3d block = curve->boundBlock(3, oriented);
            const int n = 10000;
            int outside = 0;
            for (int i = 0; i <= n; ++i) {
                const double t = r.domainStart() + (r.domainEnd() - r.domainStart()) * i / n;
                outside += !block.contains(r.point(t), 1e-9);
            }
            EXPECT_EQ(outside, 0) << "oriented " << oriented;
        }
        delete curve;
    }
}

// Not degenerate: the block of the curve over its interval, as the interval form gives it.
TEST(NurbsDegeneracy, BlockOfASoundCurveIsItsIntervalBlock) {
    ZuImpNurbCurve3d* curve = makeCurve(degenerateCases()[0].ref);
    curve->setInterval(ZuImpInterval(0.5, 2.5, 1e-12), 1);
    ZuImpInterval interval;
    curve->getInterval(interval, 0, 0);
    for (int oriented : {0, 1}) {
        const ZuImpBoundBlock3d whole = curve->boundBlock(3, oriented);
        const ZuImpBoundBlock3d over = curve->boundBlock(3, interval, oriented);
        EXPECT_TRUE(whole.isEqualTo(over, ZuContext::gTol));
    }
    delete curve;
}

// The projection along an oblique direction: every point of the result lies on the plane and is
// the projection of the curve's point at the same parameter; the curve stays as it was.
TEST(NurbsDegeneracy, ProjectionOntoAPlane) {
    std::mt19937 rng(7);
    const ZuPoint3d origin(1, -2, 0.5);
    const ZuVector3d normal = ZuVector3d(1, 2, 3).normal(ZuContext::gTol);
    const ZuVector3d dir(0.2, -1, 1.5);
    const ZuImpPlanarEnt plane(origin, normal);
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        const RefNurbs r = randomClamped(rng, 3, 8, rational);
        ZuImpNurbCurve3d* curve = makeCurve(r);
        ZuImpEntity3d* projected = curve->project(plane, dir, ZuContext::gTol);
        ASSERT_NE(projected, nullptr);
        ASSERT_EQ(projected->type(0), Zu::kNurbCurve3d);
        const ZuImpNurbCurve3d& image = *static_cast<ZuImpNurbCurve3d*>(projected);
        for (int i = 0; i <= 100; ++i) {
            const double t = r.domainStart() + (r.domainEnd() - r.domainStart()) * i / 100;
            const ZuPoint3d p = r.point(t);
            const ZuPoint3d expected =
                p - dir * ((p - origin).dotProduct(normal) / dir.dotProduct(normal));
            const ZuPoint3d q = image.evalPoint(t);
            EXPECT_LT(std::fabs((q - origin).dotProduct(normal)), 1e-12);
            EXPECT_LT(dist(q, expected), 1e-12);
            EXPECT_LT(dist(curve->evalPoint(t), p), 1e-12);
        }
        delete projected;
        delete curve;
    }
}

} // namespace
