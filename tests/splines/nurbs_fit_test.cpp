// Interpolation through fit points: the C2 cubic with tangent or natural ends for each knot
// parameterization, the C1 cubic with a tangent per point, approximation within a fit
// tolerance, kinks, the classification of knots, buildFitData, and edits that keep the fit
// data in step with the curve.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"

using namespace zutest;

namespace {

std::vector<ZuPoint3d> wigglyPoints(int c, double scale = 1.0) {
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < c; ++i)
        p.emplace_back(scale * (i + 0.3 * std::sin(2.1 * i)), scale * std::sin(1.3 * i),
                       scale * 0.4 * std::cos(0.7 * i));
    return p;
}

std::vector<double> knotsOf(const std::vector<ZuPoint3d>& p, Zu::KnotParameterization k) {
    std::vector<double> v = {0.0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double d = p[i].distanceTo(p[i - 1]);
        v.push_back(v.back() + (k == Zu::kKnotsByChord       ? d
                                : k == Zu::kKnotsBySqrtChord ? std::sqrt(d)
                                                             : 1.0));
    }
    return v;
}

double sizeOf(const std::vector<ZuPoint3d>& p) {
    double m = 1.0;
    for (const ZuPoint3d& q : p)
        m = std::fmax(m, q.asVector().length());
    return m;
}

// Dense Gaussian elimination with partial pivoting, for the reference control points.
std::vector<ZuVector3d> solve(std::vector<std::vector<double>> a, std::vector<ZuVector3d> b) {
    const int n = static_cast<int>(b.size());
    for (int c = 0; c < n; ++c) {
        int best = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c]))
                best = r;
        std::swap(a[c], a[best]);
        std::swap(b[c], b[best]);
        for (int r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= b[c] * f;
        }
    }
    std::vector<ZuVector3d> x(n);
    for (int r = n - 1; r >= 0; --r) {
        ZuVector3d s = b[r];
        for (int k = r + 1; k < n; ++k)
            s -= x[k] * a[r][k];
        x[r] = s / a[r][r];
    }
    return x;
}

ZuImpNurbCurve3d* fitCurve(const std::vector<ZuPoint3d>& p, Zu::KnotParameterization k,
                           const ZuVector3d* ts, const ZuVector3d* te) {
    if (k == Zu::kKnotsAsGiven) {
        std::vector<double> kv = knotsOf(p, Zu::kKnotsByChord);
        for (double& x : kv)
            x = 5.0 + 0.5 * x + 0.1 * x * x; // given knots that no rule makes
        return new ZuImpNurbCurve3d(knots(kv), points3(p),
                                    vectors3({ts ? *ts : ZuVector3d(), te ? *te : ZuVector3d()}),
                                    ZuContext::gTol, 0);
    }
    return new ZuImpNurbCurve3d(points3(p), ts ? *ts : ZuVector3d(), te ? *te : ZuVector3d(),
                                ts ? 1 : 0, te ? 1 : 0, k, ZuContext::gTol);
}

} // namespace

// The curve passes through every fit point at its knot, its end derivatives are the given
// tangents (length included) or zero second derivatives, and it is C2 at the inner knots.
TEST(NurbsFit, InterpolationThroughFitPoints) {
    const ZuVector3d ts(2, 1, 0), te(-1, 3, 0.5);
    for (Zu::KnotParameterization k :
         {Zu::kKnotsByChord, Zu::kKnotsBySqrtChord, Zu::kKnotsUniform, Zu::kKnotsAsGiven}) {
        for (int c : {2, 3, 4, 7, 12}) {
            const std::vector<ZuPoint3d> p = wigglyPoints(c, 3.0);
            for (int ends = 0; ends < 4; ++ends) {
                const ZuVector3d* s = (ends & 1) ? &ts : nullptr;
                const ZuVector3d* e = (ends & 2) ? &te : nullptr;
                const std::string what = "k " + std::to_string(k) + " c " + std::to_string(c) +
                                         " ends " + std::to_string(ends);
                ZuImpNurbCurve3d* curve = fitCurve(p, k, s, e);
                ASSERT_TRUE(curve->hasFitData()) << what;
                EXPECT_EQ(curve->degree(), 3);
                EXPECT_EQ(curve->numControlPoints(), c + 2) << what;
                WyArray<double> distinct;
                curve->knots().getDistinctKnots(distinct);
                ASSERT_EQ(distinct.length(), c) << what;
                const double size = sizeOf(p);
                for (int i = 0; i < c; ++i)
                    EXPECT_LT(dist(curve->evalPoint(distinct[i]), p[i]), 1e-12 * size)
                        << what << " point " << i;
                WyArray<ZuVector3d> d0, d1;
                curve->evalPoint(distinct[0], 2, d0);
                curve->evalPoint(distinct[c - 1], 2, d1);
                if (s) {
                    EXPECT_LT(dist(d0[0], ts), 1e-11 * size) << what;
                } else if (!(c == 2 && e)) {
                    EXPECT_LT(d0[1].length(), 1e-10 * size) << what;
                }
                if (e) {
                    EXPECT_LT(dist(d1[0], te), 1e-11 * size) << what;
                } else {
                    EXPECT_LT(d1[1].length(), 1e-10 * size) << what;
                }
                for (int i = 1; i + 1 < c; ++i) {
                    WyArray<ZuVector3d> l, r;
                    curve->evalPointOnLeft(distinct[i], 2, l);
                    curve->evalPointOnRight(distinct[i], 2, r);
                    EXPECT_LT(dist(l[1], r[1]), 1e-8 * size) << what << " C2 at " << i;
                }
                delete curve;
            }
        }
    }
}

// The control points are those of the dense collocation system: interpolation rows from the
// test's basis functions and the two end rows.
TEST(NurbsFit, MatchesTheDenseCollocationSystem) {
    const ZuVector3d ts(1, -2, 0.3);
    for (int c : {3, 4, 10}) {
        for (bool tangent : {false, true}) {
            const std::vector<ZuPoint3d> p = wigglyPoints(c);
            const std::vector<double> k = knotsOf(p, Zu::kKnotsByChord);
            RefNurbs ref;
            ref.degree = 3;
            for (int i = 0; i < 3; ++i)
                ref.knots.push_back(k.front());
            ref.knots.insert(ref.knots.end(), k.begin(), k.end());
            for (int i = 0; i < 3; ++i)
                ref.knots.push_back(k.back());
            const int n = c + 2;
            ref.points.assign(n, ZuPoint3d());
            std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
            std::vector<ZuVector3d> b(n);
            const int last = ref.spanOf(k.back());
            for (int i = 0; i < c; ++i) {
                const int s = i == c - 1 ? last : ref.spanOf(k[i]);
                for (int j = 0; j < n; ++j)
                    a[i][j] = ref.basis(j, 3, s, k[i]);
                b[i] = p[i].asVector();
            }
            for (int j = 0; j < n; ++j) {
                a[c][j] = ref.basis(j, 3, 3, k.front(), tangent ? 1 : 2);
                a[c + 1][j] = ref.basis(j, 3, last, k.back(), 2);
            }
            b[c] = tangent ? ts : ZuVector3d();
            const std::vector<ZuVector3d> q = solve(a, b);
            ZuImpNurbCurve3d curve(points3(p), ts, ZuVector3d(), tangent ? 1 : 0, 0,
                                   Zu::kKnotsByChord, ZuContext::gTol);
            ASSERT_EQ(curve.numControlPoints(), n);
            for (int j = 0; j < n; ++j)
                EXPECT_LT(dist(curve.controlPointAt(j), q[j]), 1e-11)
                    << "c " << c << " tangent " << tangent << " point " << j;
        }
    }
}

TEST(NurbsFit, TwoAndThreePointCases) {
    // Two points without tangents: the straight segment with thirds.
    const ZuPoint3d p0(1, 2, 3), p1(4, -2, 3);
    ZuImpNurbCurve3d two(points3({p0, p1}), ZuContext::gTol);
    ASSERT_EQ(two.numControlPoints(), 4);
    EXPECT_LT(dist(two.controlPointAt(1), (p0 * 2.0 + p1.asVector()) / 3.0), 1e-15);
    EXPECT_LT(dist(two.controlPointAt(2), (p0 + p1.asVector() * 2.0) / 3.0), 1e-15);
    EXPECT_EQ(values(two.knots()), (std::vector<double>{0, 0, 0, 0, 5, 5, 5, 5}));
    // Two points, an end tangent only: the start control point is a third of the way.
    ZuImpNurbCurve3d endOnly(points3({p0, p1}), ZuVector3d(), ZuVector3d(0, 9, 0), 0, 1,
                             Zu::kKnotsByChord, ZuContext::gTol);
    EXPECT_LT(dist(endOnly.controlPointAt(1), p0 + (p1 - p0) / 3.0), 1e-15);
    WyArray<ZuVector3d> d;
    endOnly.evalPoint(5.0, 1, d);
    EXPECT_LT(dist(d[0], ZuVector3d(0, 9, 0)), 1e-13);
    // Three collinear, evenly spaced points: a curve on the line with straight ends.
    ZuImpNurbCurve3d line(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 2, 0)}),
                          ZuContext::gTol);
    for (int i = 0; i <= 20; ++i) {
        const ZuPoint3d q = line.evalPoint(line.endParam() * i / 20.0);
        EXPECT_NEAR(q.x, q.y, 1e-14);
    }
    line.evalPoint(0.0, 2, d);
    EXPECT_LT(d[1].length(), 1e-13);
    line.evalPoint(line.endParam(), 2, d);
    EXPECT_LT(d[1].length(), 1e-13);
}

// A tangent per fit point: double inner knots, the point and the derivative at each knot.
TEST(NurbsFit, TangentAtEveryPoint) {
    const std::vector<ZuPoint3d> p = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(3, 1, 1),
                                      ZuPoint3d(4, -1, 0)};
    const std::vector<ZuVector3d> t = {ZuVector3d(1, 2, 0), ZuVector3d(1, 0, 0.5),
                                       ZuVector3d(0.5, -1, 0), ZuVector3d(0, -2, -1)};
    const std::vector<double> k = {0, 1.5, 3, 4};
    ZuImpNurbCurve3d c(knots(k), points3(p), vectors3(t), ZuContext::gTol, 0);
    EXPECT_EQ(c.numControlPoints(), 8);
    EXPECT_EQ(values(c.knots()), (std::vector<double>{0, 0, 0, 0, 1.5, 1.5, 3, 3, 4, 4, 4, 4}));
    for (int i = 0; i < 4; ++i) {
        WyArray<ZuVector3d> d;
        EXPECT_LT(dist(c.evalPoint(k[i], 1, d), p[i]), 1e-13) << i;
        EXPECT_LT(dist(d[0], t[i]), 1e-12) << i;
        WyArray<ZuVector3d> l;
        c.evalPointOnLeft(k[i], 1, l);
        if (i > 0) {
            EXPECT_LT(dist(l[0], t[i]), 1e-9) << i;
        }
    }
    // Periodic data with one tangent fewer than points closes with the first tangent.
    std::vector<ZuPoint3d> closed = p;
    closed.push_back(p[0]);
    ZuImpNurbCurve3d loop(points3(closed), vectors3(t), ZuContext::gTol, 1);
    EXPECT_FALSE(loop.isPeriodic()); // regeneration makes it a closed open curve
    EXPECT_LT(dist(loop.startPoint(), loop.endPoint()), 1e-13);
}

// Coincident neighbours are merged before the interpolation; data without two distinct points
// or with knots that do not increase leave the curve as it was.
TEST(NurbsFit, BadFitPoints) {
    const ZuPoint3d a(0, 0, 0), b(1, 0, 0), c(2, 1, 0);
    ZuImpNurbCurve3d merged(points3({a, b, b, c}), ZuContext::gTol);
    EXPECT_EQ(merged.numControlPoints(), 5);
    EXPECT_LT(dist(merged.evalPoint(1.0), b), 1e-14);
    // All at one point: nothing to interpolate, the curve stays empty.
    ZuImpNurbCurve3d same(points3({a, a, a}), ZuContext::gTol);
    EXPECT_EQ(same.numControlPoints(), 0);
    EXPECT_EQ(same.evalPoint(0.0), ZuPoint3d::kOrigin);
    ZuImpNurbCurve3d one(points3({c}), ZuContext::gTol);
    EXPECT_EQ(one.numControlPoints(), 0);
    ZuImpNurbCurve3d none(points3({}), ZuContext::gTol);
    EXPECT_EQ(none.numControlPoints(), 0);
    // Given knots that repeat: no division by a zero gap.
    ZuImpNurbCurve3d repeated(knots({0, 1, 1, 2}), points3({a, b, c, ZuPoint3d(3, 0, 0)}),
                              WyArray<ZuVector3d>(), ZuContext::gTol, 0);
    EXPECT_EQ(repeated.numControlPoints(), 0);
    // A regeneration refused on a curve that had a shape keeps the shape.
    TestNurbs kept(points3({a, b, c}), ZuContext::gTol);
    const ZuPoint3d before = kept.evalPoint(0.7);
    kept.fitData()->setFitPointsAndKnots(knots({0, 0, 0}), points3({a, b, c}), ZuContext::gTol,
                                         WyArray<int>());
    kept.regenerate();
    EXPECT_EQ(kept.evalPoint(0.7), before);
}

TEST(NurbsFit, ConstructorsSetTheEvaluationMode) {
    const WyArray<ZuPoint3d> p = points3(wigglyPoints(5));
    ZuImpNurbCurve3d withEnds(p, ZuVector3d(1, 0, 0), ZuVector3d(1, 0, 0), 1, 1, Zu::kKnotsByChord,
                              ZuContext::gTol);
    EXPECT_EQ(withEnds.evalMode(), 1);
    ZuImpNurbCurve3d plain(p, ZuContext::gTol);
    EXPECT_EQ(plain.evalMode(), 0);
    EXPECT_EQ(plain.type(1), Zu::kNurbCurve3d);
}

// Above the library's tolerance the curve approximates: it regenerates from an adapted copy,
// and the fit data keeps the points as they were given.
TEST(NurbsFit, FitToleranceApproximates) {
    const std::vector<ZuPoint3d> p = wigglyPoints(9);
    ZuTol tol;
    tol.setEqualPoint(0.05);
    TestNurbs c(points3(p), tol);
    ASSERT_EQ(c.fitData()->numFitPoints(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c.fitData()->fitPointAt(i), p[i]);
    EXPECT_EQ(c.fitData()->fitTolerance().equalPoint(), 0.05);
    double worst = 0.0, moved = 0.0;
    WyArray<double> distinct;
    c.knots().getDistinctKnots(distinct);
    for (int i = 0; i < 9; ++i) {
        const double e = dist(c.evalPoint(distinct[i]), p[i]);
        worst = std::fmax(worst, e);
        moved += e;
    }
    EXPECT_LE(worst, 0.05 + 1e-12);
    EXPECT_GT(moved, 1e-3); // it does approximate
    // No larger than the library's tolerance: exact interpolation.
    TestNurbs exact(points3(p), ZuContext::gTol);
    exact.knots().getDistinctKnots(distinct);
    for (int i = 0; i < 9; ++i)
        EXPECT_LT(dist(exact.evalPoint(distinct[i]), p[i]), 1e-12);
}

TEST(NurbsFit, KnotClassification) {
    TestNurbs c;
    Zu::KnotParameterization found;
    const std::vector<ZuPoint3d> p = {ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 5, 0),
                                      ZuPoint3d(3, 14, 0)};
    struct Row {
        std::vector<double> knots;
        Zu::KnotParameterization requested;
        Zu::KnotParameterization found;
    };
    for (const Row& r : {Row{{0, 1, 2, 3}, Zu::kKnotsByChord, Zu::kKnotsUniform},
                         Row{{0, 5, 6, 15}, Zu::kKnotsUniform, Zu::kKnotsByChord},
                         Row{{10, 20, 22, 40}, Zu::kKnotsByChord, Zu::kKnotsByChord},
                         Row{{0, std::sqrt(5.0), std::sqrt(5.0) + 1, std::sqrt(5.0) + 4},
                             Zu::kKnotsByChord,
                             Zu::kKnotsBySqrtChord},
                         Row{{10, 11, 12, 13.5}, Zu::kKnotsByChord, Zu::kKnotsAsGiven},
                         Row{{0, 1, 2, 3}, Zu::kKnotsAsGiven, Zu::kKnotsAsGiven}}) {
        found = Zu::kKnotsUndetermined;
        EXPECT_TRUE(
            c.calculateKnotParamFromFpAndKnots(points3(p), doubles(r.knots), r.requested, found));
        EXPECT_EQ(found, r.found) << r.knots[1];
    }
    // Two points: the requested kind first.
    const WyArray<ZuPoint3d> two = points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)});
    EXPECT_TRUE(c.calculateKnotParamFromFpAndKnots(two, doubles({3, 4}), Zu::kKnotsUniform, found));
    EXPECT_EQ(found, Zu::kKnotsUniform);
    EXPECT_TRUE(c.calculateKnotParamFromFpAndKnots(two, doubles({3, 4}), Zu::kKnotsAsGiven, found));
    EXPECT_EQ(found, Zu::kKnotsByChord);
    EXPECT_TRUE(c.calculateKnotParamFromFpAndKnots(two, doubles({3, 5}), Zu::kKnotsAsGiven, found));
    EXPECT_EQ(found, Zu::kKnotsAsGiven);
    EXPECT_FALSE(c.calculateKnotParamFromFpAndKnots(two, doubles({3}), Zu::kKnotsByChord, found));
}

// buildFitData then regenerate gives the same curve back, for each kind of knots; the fit
// knots are the curve's own.
TEST(NurbsFit, BuildFitDataDescribesTheCurve) {
    for (Zu::KnotParameterization k :
         {Zu::kKnotsByChord, Zu::kKnotsBySqrtChord, Zu::kKnotsUniform, Zu::kKnotsAsGiven}) {
        const std::vector<ZuPoint3d> p = wigglyPoints(8, 2.0);
        ZuImpNurbCurve3d* source = fitCurve(p, k, nullptr, nullptr);
        // The same curve without fit data.
        int degree, rational, periodic;
        ZuKnotVector kv;
        WyArray<ZuPoint3d> cps;
        WyArray<double> w;
        source->getDefinitionData(degree, rational, periodic, kv, cps, w);
        TestNurbs c(degree, kv, cps, nullptr, 0);
        ASSERT_FALSE(c.hasFitData());
        EXPECT_EQ(c.buildFitData(Zu::kKnotsUndetermined), 1);
        ASSERT_TRUE(c.hasFitData());
        const ZuImpFitData3d* fit = c.fitData();
        EXPECT_EQ(fit->knotParameterization(), k) << k;
        ASSERT_EQ(fit->numFitPoints(), 8);
        WyArray<double> distinct;
        c.knots().getDistinctKnots(distinct);
        EXPECT_EQ(values(fit->knots()), values(ZuKnotVector(distinct, 1e-9)));
        EXPECT_EQ(fit->startTangentFlag(), 1);
        EXPECT_EQ(fit->endTangentFlag(), 1);
        const RefNurbs before = refOf(c);
        c.regenerate();
        for (int i = 0; i <= 200; ++i) {
            const double t =
                before.domainStart() + (before.domainEnd() - before.domainStart()) * i / 200.0;
            EXPECT_LT(dist(c.evalPoint(t), before.eval(t)), 1e-10) << k << " t " << t;
        }
        delete source;
    }
    // Only a cubic builds fit data; a quadratic keeps what it has.
    TestNurbs quad(2, knots({0, 0, 0, 1, 1, 1}),
                   points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0)}), nullptr,
                   0);
    EXPECT_EQ(quad.buildFitData(Zu::kKnotsByChord), 0);
    EXPECT_FALSE(quad.hasFitData());
}

TEST(NurbsFit, KinksAreFound) {
    TestNurbs smooth(3, knots({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), points3(wigglyPoints(6)), nullptr,
                     0);
    WyArray<double> kinks;
    EXPECT_FALSE(smooth.hasKinks(kinks));
    TestNurbs kinked(3, knots({0, 0, 0, 0, 1, 2, 2, 2, 3, 3, 3, 3}), points3(wigglyPoints(8)),
                     nullptr, 0);
    EXPECT_TRUE(kinked.hasKinks(kinks));
    ASSERT_EQ(kinks.length(), 1);
    EXPECT_EQ(kinks[0], 2.0);
}

// A cubic through seven points with a kink at the fourth: moving the sixth changes only the
// stretch after the kink, which still passes through every fit point. Rational curves keep
// the weights of the stretch left alone.
TEST(NurbsFit, KinkedCurvesRegenerateStretchByStretch) {
    for (bool rational : {false, true}) {
        const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 6, 6, 6, 6};
        std::vector<ZuPoint3d> p = wigglyPoints(11, 2.0);
        std::vector<double> w = {1, 2, 0.5, 1, 1.5, 1, 1, 2, 1, 0.7, 1};
        WyArray<double> weights = doubles(w);
        TestNurbs c(3, knots(k), points3(p), rational ? &weights : nullptr, 0);
        ASSERT_EQ(c.buildFitData(Zu::kKnotsUndetermined), 1);
        const ZuImpFitData3d* fit = c.fitData();
        ASSERT_EQ(fit->numFitPoints(), 7);
        ASSERT_EQ(fit->indices().length(), 1);
        EXPECT_EQ(fit->indices()[0], 3);
        EXPECT_EQ(fit->knotParameterization(), Zu::kKnotsUniform);
        // Regenerating the fit data the curve describes gives the curve back.
        const RefNurbs before = refOf(c);
        c.regenerate();
        EXPECT_EQ(c.numControlPoints(), 11);
        for (int i = 0; i <= 120; ++i)
            EXPECT_LT(dist(c.evalPoint(i / 20.0), before.eval(i / 20.0)), 1e-11) << i;
        // Move fit point 5.
        std::vector<ZuPoint3d> stored;
        for (int i = 0; i < 6; ++i)
            stored.push_back(c.stored()[i]);
        const ZuPoint3d target = c.fitData()->fitPointAt(5) + ZuVector3d(0.3, -0.4, 0.2);
        c.fitData()->setControlPointAt(5, target);
        c.regenerate();
        EXPECT_EQ(c.numControlPoints(), 11);
        EXPECT_EQ(c.knots().multiplicityAt(3.0), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_LT(dist(c.stored()[i], stored[i]), 1e-13) << "rational " << rational << " " << i;
        for (int i = 0; i <= 60; ++i)
            EXPECT_LT(dist(c.evalPoint(i / 20.0), before.eval(i / 20.0)), 1e-11);
        for (int i = 0; i < 7; ++i)
            EXPECT_LT(dist(c.evalPoint(i), c.fitData()->fitPointAt(i)), 1e-11) << i;
        // The end tangent stays the curve's end derivative.
        WyArray<ZuVector3d> d;
        c.evalPoint(6.0, 1, d);
        ZuVector3d te;
        c.fitData()->getEndTangent(te);
        EXPECT_LT(dist(d[0], te), 1e-10);
    }
}

// Edits of a curve with fit data keep the fit data describing the curve.
TEST(NurbsFit, EditsRebuildTheFitData) {
    const std::vector<ZuPoint3d> p = wigglyPoints(6);
    TestNurbs c(points3(p), ZuContext::gTol);
    c.setControlPointAt(3, c.controlPointAt(3) + ZuVector3d(0, 1, 0));
    ASSERT_TRUE(c.hasFitData());
    WyArray<double> distinct;
    c.knots().getDistinctKnots(distinct);
    ASSERT_EQ(c.fitData()->numFitPoints(), distinct.length());
    for (int i = 0; i < distinct.length(); ++i)
        EXPECT_LT(dist(c.fitData()->fitPointAt(i), c.evalPoint(distinct[i])), 1e-14);
    // Knot insertion: the fit data is rebuilt with the knots as given, the shape unchanged.
    const RefNurbs before = refOf(c);
    c.insertKnot(0.5 * (distinct[1] + distinct[2]), 1);
    EXPECT_EQ(c.fitData()->knotParameterization(), Zu::kKnotsAsGiven);
    EXPECT_EQ(c.fitData()->numFitPoints(), distinct.length() + 1);
    for (int i = 0; i <= 50; ++i) {
        const double t = before.domainEnd() * i / 50.0;
        EXPECT_LT(dist(c.evalPoint(t), before.eval(t)), 1e-12);
    }
}

// Reversal of a curve with fit data fits through the reversed points; with kinks as well.
TEST(NurbsFit, ReversalWithFitData) {
    const std::vector<ZuPoint3d> p = wigglyPoints(7);
    TestNurbs c(points3(p), ZuVector3d(1, 1, 0), ZuVector3d(0, 0, 1), 1, 1, Zu::kKnotsByChord,
                ZuContext::gTol);
    const RefNurbs before = refOf(c);
    c.reverseParam();
    ASSERT_TRUE(c.hasFitData());
    EXPECT_EQ(c.fitData()->fitPointAt(0), p.back());
    EXPECT_EQ(c.fitData()->tangents()[0], ZuVector3d(0, 0, -1));
    const double a = before.domainStart(), b = before.domainEnd();
    EXPECT_NEAR(c.endDomain() - c.startDomain(), b - a, 1e-12);
    for (int i = 0; i <= 50; ++i) {
        const double t = a + (b - a) * i / 50.0;
        EXPECT_LT(dist(c.evalPoint(c.startDomain() + c.endDomain() - t), before.eval(t)), 1e-10);
    }

    const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 6, 6, 6, 6};
    TestNurbs kinked(3, knots(k), points3(wigglyPoints(11)), nullptr, 0);
    kinked.buildFitData(Zu::kKnotsUndetermined);
    const RefNurbs kinkedBefore = refOf(kinked);
    kinked.reverseParam();
    EXPECT_EQ(kinked.fitData()->indices()[0], 3);
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 10.0;
        EXPECT_LT(dist(kinked.evalPoint(6.0 - t), kinkedBefore.eval(t)), 1e-10) << t;
    }
}
