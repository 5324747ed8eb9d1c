// The point of a NURBS curve nearest to a point, and whether a point lies on the curve, against a
// brute-force search of the test's own over dense samples of every span: cubic, rational,
// periodic and kinked curves, thousands of seeded queries, the ends included.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsBruteForce.h"
#include "NurbsTestKinds.h"
#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

// A clamped cubic of n points in the plane z = 0 that wiggles along x.
RefNurbs wigglyCubic(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0};
    for (int i = 1; i < n - 3; ++i)
        r.knots.push_back(i);
    r.knots.insert(r.knots.end(), 4, n - 3);
    for (int i = 0; i < n; ++i)
        r.points.emplace_back(i + 0.3 * u(rng), 2.0 * u(rng), 0.0);
    return r;
}

// A cubic with corners: triple interior knots where the polygon turns sharply.
RefNurbs kinkedCubic() {
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3.5, 3.5, 3.5, 3.5};
    r.points = {ZuPoint3d(0, 0, 0),  ZuPoint3d(1, 1, 0), ZuPoint3d(2, 1, 0), ZuPoint3d(3, 0, 0),
                ZuPoint3d(3, 2, 1),  ZuPoint3d(2, 3, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(0.5, 4, 0),
                ZuPoint3d(2, 5, -1), ZuPoint3d(4, 4, 0)};
    return r;
}

struct ClosestCase {
    std::string name;
    RefNurbs ref; // the long form the brute force reads
    ZuImpNurbCurve3d* curve;
};

std::vector<ClosestCase> closestCases() {
    std::mt19937 rng(20261229);
    std::vector<ClosestCase> cases;
    const auto add = [&](const std::string& name, const RefNurbs& r) {
        cases.push_back({name, r, makeCurve(r)});
    };
    add("64-point cubic", wigglyCubic(64, rng));
    add("random cubic with double knots", randomClamped(rng, 3, 20, false));
    add("random rational cubic", randomClamped(rng, 3, 16, true));
    add("rational circle", unitCircle());
    add("kinked cubic", kinkedCubic());
    add("quintic", randomClamped(rng, 5, 14, false, false));
    add("degree 1", randomClamped(rng, 1, 12, false, false));
    {
        PeriodicData d = periodicCubic();
        cases.push_back({"periodic cubic", refOf(d), makePeriodic(d)});
        d.weights = {1, 2, 0.5, 1.5, 1, 0.7, 3};
        cases.push_back({"periodic rational cubic", refOf(d), makePeriodic(d)});
        // A corner in a periodic curve: a knot of multiplicity 3.
        PeriodicData k = periodicCubic();
        k.knots = {0, 1, 2.5, 2.5, 2.5, 6, 7, 8.25};
        cases.push_back({"periodic cubic with a corner", refOf(k), makePeriodic(k)});
    }
    return cases;
}

// Query points: around the curve's samples, far out, on the curve, and at and beyond its ends.
std::vector<ZuPoint3d> queriesFor(const DeBoor& c, std::mt19937& rng, int count) {
    std::vector<ZuPoint3d> q;
    std::uniform_real_distribution<double> u(0.0, 1.0), n(-1.0, 1.0);
    const double a = c.lo(), b = c.hi();
    const ZuPoint3d s = c.point(a), e = c.point(b);
    q.push_back(s);
    q.push_back(e);
    ZuPoint3d ps, pe;
    ZuVector3d ds, de;
    c.eval(a, c.spanOf(a), ps, &ds);
    c.eval(b, c.spanOf(b), pe, &de);
    q.push_back(s - ds * 0.5 + ZuVector3d(0, 0, 0.1));
    q.push_back(e + de * 0.5);
    for (int i = 0; static_cast<int>(q.size()) < count; ++i) {
        const ZuPoint3d on = c.point(a + (b - a) * u(rng));
        const double scale = i % 3 == 0 ? 0.05 : (i % 3 == 1 ? 1.0 : 6.0);
        q.push_back(on + ZuVector3d(n(rng), n(rng), n(rng)) * scale);
        if (i % 10 == 0)
            q.push_back(on);
    }
    return q;
}

TEST(NurbsClosestPoint, NeverAboveTheBruteForceMinimum) {
    std::mt19937 rng(7);
    for (ClosestCase& c : closestCases()) {
        SCOPED_TRACE(c.name);
        const DeBoor ref(c.ref);
        const BruteNearest brute(ref);
        double worst = -HUGE_VAL;
        for (const ZuPoint3d& x : queriesFor(ref, rng, 400)) {
            double t = 0.0;
            const ZuPoint3d p = c.curve->closestPointTo(x, t, ZuContext::gTol);
            const double mine = p.distanceTo(x);
            const double best = brute.distance(x);
            worst = std::fmax(worst, mine - best);
            ASSERT_LE(mine, best + 1e-9) << "query " << x.x << " " << x.y << " " << x.z;
            // The answer is a point of the curve at the parameter it gives.
            EXPECT_LT(p.distanceTo(c.curve->evalPoint(t)), 1e-12);
        }
        RecordProperty(c.name, std::to_string(worst));
        delete c.curve;
    }
}

TEST(NurbsClosestPoint, AtTheEndsAndBeyond) {
    for (ClosestCase& c : closestCases()) {
        SCOPED_TRACE(c.name);
        const DeBoor ref(c.ref);
        const double a = ref.lo(), b = ref.hi();
        ZuPoint3d ps, pe;
        ZuVector3d ds, de;
        ref.eval(a, ref.spanOf(a), ps, &ds);
        ref.eval(b, ref.spanOf(b), pe, &de);
        double t = -1.0;
        // The ends themselves.
        EXPECT_LT(c.curve->closestPointTo(ps, t, ZuContext::gTol).distanceTo(ps), 1e-12);
        EXPECT_LT(c.curve->closestPointTo(pe, t, ZuContext::gTol).distanceTo(pe), 1e-12);
        // A closed curve comes back to its start: past either end lies the other.
        if (ps.distanceTo(pe) < 1e-9) {
            delete c.curve;
            continue;
        }
        // Straight back from the start along the tangent, and on from the end: the end wins.
        c.curve->closestPointTo(ps - ds * (0.1 / ds.length()), t, ZuContext::gTol);
        EXPECT_EQ(t, a);
        c.curve->closestPointTo(pe + de * (0.1 / de.length()), t, ZuContext::gTol);
        EXPECT_NEAR(t, b, 1e-12 * (b - a));
        delete c.curve;
    }
}

TEST(NurbsClosestPoint, CircleFootOnTheRay) {
    ZuImpNurbCurve3d* circle = makeCurve(unitCircle());
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int i = 0; i < 500; ++i) {
        const ZuPoint3d x(u(rng), u(rng), 0.0);
        const double r = x.asVector().length();
        if (r < 1e-3)
            continue;
        const ZuPoint3d p = circle->closestPointTo(x, ZuContext::gTol);
        EXPECT_NEAR(p.distanceTo(x), std::fabs(r - 1.0), 1e-12);
        EXPECT_LT(p.distanceTo(ZuPoint3d(x.x / r, x.y / r, 0.0)), 1e-11);
    }
    delete circle;
}

TEST(NurbsClosestPoint, KinkCornerIsTheAnswer) {
    RefNurbs r = kinkedCubic();
    ZuImpNurbCurve3d* curve = makeCurve(r);
    const DeBoor ref(r);
    // Points in the outer wedge of each corner see the corner itself.
    for (double knot : {1.0, 2.0}) {
        ZuPoint3d before, after, corner = ref.point(knot);
        ZuVector3d d0, d1;
        ref.eval(knot, ref.spanOf(knot - 1e-9), before, &d0);
        ref.eval(knot, ref.spanOf(knot), after, &d1);
        const ZuVector3d out = d0.normal(ZuContext::gTol) - d1.normal(ZuContext::gTol);
        double t = 0.0;
        const ZuPoint3d p = curve->closestPointTo(corner + out * 0.01, t, ZuContext::gTol);
        EXPECT_LT(p.distanceTo(corner), 1e-12);
        EXPECT_NEAR(t, knot, 1e-12);
    }
    delete curve;
}

TEST(NurbsClosestPoint, RepeatedQueriesAllocateNothing) {
    std::mt19937 rng(11);
    RefNurbs r = wigglyCubic(64, rng);
    ZuImpNurbCurve3d* curve = makeCurve(r);
    ZuImpPointOnCurve3d onCurve;
    curve->getClosestPointTo(ZuPoint3d(3, 1, 0), onCurve, ZuContext::gTol);
    {
        CountingHooks hooks;
        std::uniform_real_distribution<double> u(-5.0, 70.0);
        for (int i = 0; i < 200; ++i)
            curve->getClosestPointTo(ZuPoint3d(u(rng), u(rng) * 0.1, 0.0), onCurve,
                                     ZuContext::gTol);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    onCurve.setCurve(ZuImpLinearEnt3d::kXAxis);
    delete curve;
}

TEST(NurbsClosestPoint, BadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ZuImpNurbCurve3d* curve = makeCurve(kinkedCubic());
    double t = 0.0;
    // A point that is not a number is near no point of the curve.
    const ZuPoint3d p = curve->closestPointTo(ZuPoint3d(nan, 0, 0), t, ZuContext::gTol);
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_TRUE(std::isnan(t));
    // A tolerance that is not a number merges no knots and still finds the point.
    ZuTol bad;
    bad.setEqualPoint(nan);
    bad.setEqualVector(nan);
    EXPECT_LT(curve->closestPointTo(ZuPoint3d(3, 0, 0), t, bad).distanceTo(ZuPoint3d(3, 0, 0)),
              1e-12);
    delete curve;

    // A curve without a definition answers at its interval's start without evaluating.
    TestNurbs empty(
        3, knots({0, 0, 0, 0, 1, 1, 1, 1}),
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 0)}),
        nullptr, 0);
    empty.empty();
    const ZuPoint3d q = empty.closestPointTo(ZuPoint3d(1, 2, 3), t, ZuContext::gTol);
    EXPECT_TRUE(std::isfinite(q.x));
    double param = 5.0;
    EXPECT_EQ(empty.isOn(ZuPoint3d(0, 0, 0), param, ZuContext::gTol), 0);
    EXPECT_EQ(param, 5.0);

    // All control points in one place: the curve is that point.
    RefNurbs still;
    still.degree = 3;
    still.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    still.points.assign(4, ZuPoint3d(1, 1, 1));
    ZuImpNurbCurve3d* point = makeCurve(still);
    EXPECT_LT(point->closestPointTo(ZuPoint3d(4, 5, 1), t, ZuContext::gTol)
                  .distanceTo(ZuPoint3d(1, 1, 1)),
              1e-12);
    delete point;
}

TEST(NurbsIsOn, PointsOnAndOff) {
    std::mt19937 rng(5);
    for (ClosestCase& c : closestCases()) {
        SCOPED_TRACE(c.name);
        const DeBoor ref(c.ref);
        const BruteNearest brute(ref, 40);
        std::uniform_real_distribution<double> u(ref.lo(), ref.hi());
        std::vector<double> ts = {ref.lo(), ref.hi()};
        for (double k : c.ref.knots)
            if (k > ref.lo() && k < ref.hi())
                ts.push_back(k);
        for (int i = 0; i < 60; ++i)
            ts.push_back(u(rng));
        for (double t : ts) {
            ZuPoint3d on;
            ZuVector3d d;
            ref.eval(t, ref.spanOf(t), on, &d);
            double param = -100.0;
            ASSERT_EQ(c.curve->isOn(on, param, ZuContext::gTol), 1) << t;
            EXPECT_LT(c.curve->evalPoint(param).distanceTo(on), 1e-10);
            // Moved off the curve across its tangent by ten tolerances: not on it, unless the
            // curve comes back that near elsewhere.
            ZuVector3d side = d.perpVector();
            if (side.length() == 0.0)
                continue;
            const ZuPoint3d off =
                on + side.normal(ZuContext::gTol) * (10.0 * ZuContext::gTol.equalPoint());
            if (brute.distance(off) > 5.0 * ZuContext::gTol.equalPoint()) {
                EXPECT_EQ(c.curve->isOn(off, param, ZuContext::gTol), 0) << t;
            }
        }
        delete c.curve;
    }
}

} // namespace
