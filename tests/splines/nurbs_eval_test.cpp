// NURBS evaluation on every path (de Boor, power basis, basis sum, forward differences, points
// on the curve, and several of them mixed within one span) against the test's Cox-de Boor
// evaluator; the domain ends, extrapolation, periodic wrapping and the mended faults of the
// shared and private span storages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"

using namespace zutest;

namespace {

struct CurveCase {
    std::string name;
    RefNurbs ref;
    bool periodic;
    PeriodicData data;
};

std::vector<CurveCase> curveCases() {
    std::mt19937 rng(2024);
    std::vector<CurveCase> cases;
    // A clamped cubic with a double interior knot.
    RefNurbs cubic;
    cubic.degree = 3;
    cubic.knots = {0, 0, 0, 0, 1, 2, 2, 3.5, 4, 4, 4, 4};
    cubic.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0),  ZuPoint3d(2, -1, 1),
                    ZuPoint3d(3, 3, 0), ZuPoint3d(4, 0, -2), ZuPoint3d(5, 1, 1),
                    ZuPoint3d(6, 2, 0), ZuPoint3d(7, 0, 0)};
    cases.push_back({"cubic with a double knot", cubic, false, {}});
    cases.push_back({"rational circle", unitCircle(), false, {}});
    cases.push_back({"degree 5", randomClamped(rng, 5, 9, false, false), false, {}});
    cases.push_back({"rational quartic", randomClamped(rng, 4, 8, true, false), false, {}});
    cases.push_back({"degree 1", randomClamped(rng, 1, 5, false, false), false, {}});
    PeriodicData pc = periodicCubic();
    cases.push_back({"periodic cubic", refOf(pc), true, pc});
    PeriodicData pr = periodicCubic();
    pr.weights = {1, 2, 0.5, 1, 3, 1, 0.7};
    cases.push_back({"periodic rational cubic", refOf(pr), true, pr});
    return cases;
}

TestNurbs* build(const CurveCase& c) {
    ZuImpNurbCurve3d* raw = c.periodic ? makePeriodic(c.data) : makeCurve(c.ref);
    TestNurbs* t = new TestNurbs(*raw);
    delete raw;
    return t;
}

// Parameters at each knot, each span's middle, the domain ends and beyond them.
std::vector<double> paramsOf(const RefNurbs& r) {
    std::vector<double> ts;
    const double a = r.domainStart(), b = r.domainEnd();
    for (int i = r.degree; i <= r.count(); ++i) {
        ts.push_back(r.knots[i]);
        if (i < r.count() && r.knots[i + 1] > r.knots[i])
            ts.push_back(0.5 * (r.knots[i] + r.knots[i + 1]));
    }
    ts.push_back(a + 0.013 * (b - a));
    ts.push_back(b - 0.027 * (b - a));
    return ts;
}

double sizeOf(const RefNurbs& r, int k) {
    double m = 1.0;
    const double a = r.domainStart(), b = r.domainEnd();
    for (int i = 0; i <= 400; ++i)
        m = std::fmax(m, r.eval(a + (b - a) * i / 400.0, k).length());
    return m;
}

} // namespace

// Points and derivatives 1..3 on every path, at knots, inside spans and at both ends.
TEST(NurbsEval, EveryPathMatchesCoxDeBoor) {
    for (const CurveCase& cs : curveCases()) {
        TestNurbs* c = build(cs);
        ASSERT_TRUE(c->storage() == nullptr);
        double size[4];
        for (int k = 0; k <= 3; ++k)
            size[k] = sizeOf(cs.ref, k);
        ZuImpPointOnCurve3d onCurve(*c);
        for (double t : paramsOf(cs.ref)) {
            const std::string at = cs.name + " t " + std::to_string(t);
            const ZuVector3d want = cs.ref.eval(t);
            c->setEvalMode(0);
            EXPECT_LT(dist(c->evalPoint(t), want), 1e-12 * size[0]) << at << " de Boor";
            EXPECT_LT(dist(c->evalCannonPoint(t), want), 1e-12 * size[0]) << at << " basis sum";
            EXPECT_LT(dist(c->evalPntInForwardDiffBasis(t), want), 1e-10 * size[0])
                << at << " forward differences";
            c->setEvalMode(1);
            EXPECT_LT(dist(c->evalPoint(t), want), 1e-11 * size[0]) << at << " power basis";
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = c->evalPoint(t, 3, d);
            EXPECT_LT(dist(p, want), 1e-11 * size[0]) << at;
            ASSERT_EQ(d.length(), 3);
            EXPECT_LT(dist(onCurve.point(t), want), 1e-11 * size[0]) << at << " point on curve";
            for (int k = 1; k <= 3; ++k) {
                const ZuVector3d ref = cs.ref.eval(t, k);
                EXPECT_LT(dist(d[k - 1], ref), 1e-9 * size[k]) << at << " derivative " << k;
                EXPECT_LT(dist(onCurve.deriv(k, t), ref), 1e-9 * size[k])
                    << at << " point-on-curve derivative " << k;
            }
        }
        delete c;
    }
}

// Switching paths within one loaded span must not let one path spoil the next: the
// forward-difference form overwrites the control values the de Boor triangle and the basis
// sum read.
TEST(NurbsEval, PathsMixWithinOneSpan) {
    for (const CurveCase& cs : curveCases()) {
        TestNurbs* c = build(cs);
        const int s = cs.ref.degree + (cs.periodic ? cs.ref.degree : 0);
        double a = cs.ref.knots[s], b = cs.ref.knots[s + 1];
        const double size = sizeOf(cs.ref, 0);
        for (int round = 0; round < 3; ++round) {
            for (double f : {0.2, 0.45, 0.8}) {
                const double t = a + f * (b - a);
                const ZuVector3d want = cs.ref.eval(t);
                EXPECT_LT(dist(c->evalPntInForwardDiffBasis(t), want), 1e-10 * size) << cs.name;
                c->setEvalMode(0);
                EXPECT_LT(dist(c->evalPoint(t), want), 1e-12 * size) << cs.name << " de Boor";
                EXPECT_LT(dist(c->evalCannonPoint(t), want), 1e-12 * size) << cs.name;
                WyArray<ZuVector3d> d;
                EXPECT_LT(dist(c->evalPoint(t, 2, d), want), 1e-11 * size) << cs.name;
                EXPECT_LT(dist(d[0], cs.ref.eval(t, 1)), 1e-9 * sizeOf(cs.ref, 1)) << cs.name;
                EXPECT_LT(dist(c->evalPntInForwardDiffBasis(t), want), 1e-10 * size) << cs.name;
                EXPECT_LT(dist(c->evalPoint(t), want), 1e-12 * size) << cs.name << " again";
            }
        }
        delete c;
    }
}

TEST(NurbsEval, RationalCircleLiesOnItsCircle) {
    ZuImpNurbCurve3d* raw = makeCurve(unitCircle());
    TestNurbs c(*raw);
    delete raw;
    ZuImpPointOnCurve3d onCurve(c);
    for (int mode = 0; mode <= 1; ++mode) {
        c.setEvalMode(mode);
        for (int i = 0; i <= 400; ++i) {
            const double t = 4.0 * i / 400.0;
            EXPECT_NEAR(c.evalPoint(t).asVector().length(), 1.0, 1e-14) << "mode " << mode;
            EXPECT_NEAR(c.evalCannonPoint(t).asVector().length(), 1.0, 1e-14);
            EXPECT_NEAR(c.evalPntInForwardDiffBasis(t).asVector().length(), 1.0, 1e-14);
            EXPECT_NEAR(onCurve.point(t).asVector().length(), 1.0, 1e-14);
            WyArray<ZuVector3d> d;
            const ZuPoint3d p = c.evalPoint(t, 1, d);
            EXPECT_NEAR(p.asVector().dotProduct(d[0]), 0.0, 1e-13);
        }
    }
}

// At endDomain the span is chosen just inside the domain and its polynomial evaluated at the
// end itself; at startDomain the de Boor path runs unnudged. Both give the end control points.
TEST(NurbsEval, DomainEndsGiveTheEndPoints) {
    std::mt19937 rng(9);
    for (bool rational : {false, true}) {
        const RefNurbs r = randomClamped(rng, 3, 8, rational);
        ZuImpNurbCurve3d* c = makeCurve(r);
        for (int mode = 0; mode <= 1; ++mode) {
            c->setEvalMode(mode);
            EXPECT_LT(dist(c->evalPoint(r.domainStart()), r.points.front()), 1e-13);
            EXPECT_LT(dist(c->evalPoint(r.domainEnd()), r.points.back()), 1e-13);
            EXPECT_LT(dist(c->evalCannonPoint(r.domainEnd()), r.points.back()), 1e-13);
        }
        EXPECT_LT(dist(c->startPoint(), r.points.front()), 1e-13);
        EXPECT_LT(dist(c->endPoint(), r.points.back()), 1e-13);
        delete c;
    }
}

// Outside the domain of an open curve the end span's polynomial is extrapolated.
TEST(NurbsEval, ParametersBeyondTheDomainExtrapolate) {
    std::mt19937 rng(21);
    const RefNurbs r = randomClamped(rng, 3, 7, false);
    ZuImpNurbCurve3d* c = makeCurve(r);
    const double a = r.domainStart(), b = r.domainEnd();
    for (double t : {a - 0.5, a - 0.01, b + 0.01, b + 0.7}) {
        const int span = t < a ? r.degree : r.spanOf(b);
        for (int mode = 0; mode <= 1; ++mode) {
            c->setEvalMode(mode);
            EXPECT_LT(dist(c->evalPoint(t), r.eval(t, 0, span)), 1e-10) << "t " << t;
        }
    }
    delete c;
}

TEST(NurbsEval, PeriodicCurvesWrap) {
    const PeriodicData d = periodicCubic();
    ZuImpNurbCurve3d* raw = makePeriodic(d);
    TestNurbs c(*raw);
    delete raw;
    ASSERT_TRUE(c.isPeriodic());
    const double period = d.knots.back() - d.knots.front();
    ZuImpPointOnCurve3d onCurve(c);
    for (double t : {0.1, 1.7, 3.0, 5.5, 8.0}) {
        const ZuPoint3d base = c.evalPoint(t);
        for (int k : {-1000, -3, -1, 1, 2, 1000}) {
            EXPECT_LT(dist(c.evalPoint(t + k * period), base), 1e-9 * (1 + std::abs(k)))
                << "t " << t << " k " << k;
            EXPECT_LT(dist(onCurve.deriv(1, t + k * period), onCurve.deriv(1, t)),
                      1e-7 * (1 + std::abs(k)));
        }
    }
    // The seam: the curve, its tangent and its second derivative close up.
    WyArray<ZuVector3d> a, b;
    const ZuPoint3d s = c.evalPoint(d.knots.front(), 2, a);
    const ZuPoint3d e = c.evalPoint(d.knots.back(), 2, b);
    EXPECT_LT(dist(s, e), 1e-12);
    EXPECT_LT(dist(a[0], b[0]), 1e-11);
    EXPECT_LT(dist(a[1], b[1]), 1e-10);
    // Within 5 ulps of the end a parameter is not wrapped.
    const double end = d.knots.back();
    EXPECT_EQ(c.bringParamToBounds(end + 2 * DBL_EPSILON * end), end + 2 * DBL_EPSILON * end);
    // Parameters that cannot be wrapped are returned as they are, without hanging.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(c.bringParamToBounds(inf), inf);
    EXPECT_TRUE(std::isnan(c.bringParamToBounds(std::nan(""))));
    for (double huge : {1e300, -1e300, 1e17}) {
        const double b = c.bringParamToBounds(huge);
        EXPECT_GE(b, d.knots.front() - 1e-12) << huge;
        EXPECT_LE(b, d.knots.back() + 1e-12) << huge;
    }
    const ZuPoint3d far = c.evalPoint(1e15);
    EXPECT_TRUE(std::isfinite(far.x));
    EXPECT_TRUE(std::isnan(c.evalPoint(std::nan("")).x));
}

TEST(NurbsEval, ZeroLengthDomainNudgesToTheNextKnot) {
    // The domain [1, 1] of a clamped quadratic whose first span is empty: the span is chosen
    // at the midpoint with the next knot that differs.
    ZuKnotVector k = knots({0, 1, 1, 1, 1, 2});
    WyArray<ZuPoint3d> p = points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)});
    TestNurbs c(2, k, p, nullptr, 0);
    EXPECT_EQ(c.intervalParam(0.5), 1.5);
    EXPECT_EQ(c.intervalParam(1.0), 0.5);
    const ZuPoint3d q = c.evalPoint(1.0);
    EXPECT_TRUE(std::isfinite(q.x));
}

TEST(NurbsEval, ModesAgreeAndSamplingSwitchesToPowerBasis) {
    std::mt19937 rng(5);
    const RefNurbs r = randomClamped(rng, 3, 10, true);
    ZuImpNurbCurve3d* raw = makeCurve(r);
    TestNurbs c(*raw);
    delete raw;
    EXPECT_EQ(c.evalMode(), 0);
    WyArray<ZuPoint3d> pts;
    WyArray<double> params;
    ZuImpPointOnCurve3d on(c);
    c.getSamplePoints(r.domainStart(), r.domainEnd(), 1e-3, on, pts, params, nullptr, nullptr);
    EXPECT_EQ(c.evalMode(), 1);
    ASSERT_GT(pts.length(), 2);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_LT(dist(pts[i], r.eval(params[i])), 1e-11);
}

// After the definition changes, a point on the curve evaluates the new curve: its private
// storage, sized for the old order and dimension, is rebuilt rather than overrun.
TEST(NurbsEval, PointOnCurveFollowsANewDefinition) {
    ZuImpNurbCurve3d c;
    ZuImpPointOnCurve3d on(c);
    EXPECT_LT(dist(on.point(0.25), ZuPoint3d(0.25, 0, 0)), 1e-15);
    std::mt19937 rng(33);
    const RefNurbs r = randomClamped(rng, 5, 9, true, false);
    WyArray<double> w = doubles(r.weights);
    c.setDefinitionData(5, knots(r.knots), points3(r.points), &w, 0);
    const double t = 0.37 * r.domainEnd();
    EXPECT_LT(dist(on.point(t), r.eval(t)), 1e-11);
    EXPECT_LT(dist(on.deriv(2, t), r.eval(t, 2)), 1e-8 * sizeOf(r, 2));
    // A knot moved under the loaded span of the shared storage is seen at once.
    EXPECT_LT(dist(c.evalPoint(t), r.eval(t)), 1e-11);
    RefNurbs moved = r;
    const int s = r.spanOf(t);
    moved.knots[s + 1] += 0.05;
    c.setKnotAt(s + 1, moved.knots[s + 1]);
    EXPECT_LT(dist(c.evalPoint(t), moved.eval(t)), 1e-11);
    EXPECT_LT(dist(on.point(t), moved.eval(t)), 1e-11);
}

TEST(NurbsEval, PendingMatrixMapsPointsAndDerivatives) {
    ZuImpNurbCurve3d* c = makeCurve(unitCircle());
    ZuImpPointOnCurve3d on(*c);
    ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(3, -1, 2));
    m(0, 0) = 2.0; // scale x by 2, then translate
    on.transformBy(m);
    for (double t : {0.0, 0.5, 1.3, 3.9}) {
        const ZuVector3d p = unitCircle().eval(t);
        const ZuVector3d d = unitCircle().eval(t, 1);
        EXPECT_LT(dist(on.point(t), ZuVector3d(2 * p.x + 3, p.y - 1, p.z + 2)), 1e-13);
        EXPECT_LT(dist(on.deriv(1, t), ZuVector3d(2 * d.x, d.y, d.z)), 1e-12);
    }
    delete c;
}

TEST(NurbsEval, EmptyCurveEvaluatesToTheOrigin) {
    // A refused definition leaves the constructed curve empty.
    TestNurbs c(3, knots({0, 1}), points3({ZuPoint3d(1, 1, 1)}), nullptr, 0);
    EXPECT_EQ(c.numControlPoints(), 0);
    EXPECT_EQ(c.evalPoint(0.5), ZuPoint3d::kOrigin);
    EXPECT_EQ(c.evalCannonPoint(0.5), ZuPoint3d::kOrigin);
    WyArray<ZuVector3d> d;
    EXPECT_EQ(c.evalPoint(0.5, 2, d), ZuPoint3d::kOrigin);
    ASSERT_EQ(d.length(), 2);
    EXPECT_EQ(d[1].length(), 0.0);
    ZuImpPointOnCurve3d on(c);
    EXPECT_EQ(on.point(0.3), ZuPoint3d::kOrigin);
    EXPECT_EQ(on.deriv(1, 0.3).length(), 0.0);
}

namespace {

// Knots whose spans differ in width by five orders of magnitude: a dense cluster at the start,
// wide spans after it, a knot of full multiplicity and empty spans, so that a span found from a
// parameter's share of the domain is off by many spans on either side.
RefNurbs unevenCurve(std::mt19937& rng, int p, bool rational) {
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    std::uniform_real_distribution<double> wd(0.4, 2.5);
    RefNurbs r;
    r.degree = p;
    r.knots.assign(p + 1, 0.0);
    for (int i = 1; i <= 12; ++i)
        r.knots.push_back(1e-4 * i);
    for (double k : {0.5, 3.0, 3.0, 7.5})
        r.knots.push_back(k);
    for (int i = 0; i < p; ++i)
        r.knots.push_back(11.0);
    for (double k : {40.0, 41.0, 90.0})
        r.knots.push_back(k);
    r.knots.insert(r.knots.end(), p + 1, 100.0);
    const int n = static_cast<int>(r.knots.size()) - p - 1;
    for (int i = 0; i < n; ++i) {
        r.points.emplace_back(u(rng), u(rng), u(rng));
        if (rational)
            r.weights.push_back(wd(rng));
    }
    return r;
}

} // namespace

// Parameters in random order jump between spans of any width: every evaluation finds its span
// afresh, and a point on the curve that has asked for derivatives before receives them with
// each new point, mapped by its pending matrix.
TEST(NurbsEval, ShuffledParametersOnUnevenKnotsMatchCoxDeBoor) {
    std::mt19937 rng(77);
    ZuMatrix3d m = ZuMatrix3d::translation(ZuVector3d(3, -1, 2));
    m(0, 0) = 2.0;
    for (int p : {2, 3, 5}) {
        for (bool rational : {false, true}) {
            const RefNurbs r = unevenCurve(rng, p, rational);
            ZuImpNurbCurve3d* c = makeCurve(r);
            std::vector<double> ts(r.knots.begin() + p, r.knots.end() - p);
            std::uniform_real_distribution<double> inside(r.domainStart(), r.domainEnd());
            std::uniform_real_distribution<double> cluster(0.0, 2e-3);
            for (int i = 0; i < 200; ++i) {
                ts.push_back(inside(rng));
                ts.push_back(cluster(rng));
            }
            std::shuffle(ts.begin(), ts.end(), rng);
            double size[3] = {1.0, 1.0, 1.0};
            for (double t : ts)
                for (int k = 0; k < 3; ++k)
                    size[k] = std::fmax(size[k], r.eval(t, k).length());
            ZuImpPointOnCurve3d on(*c);
            ZuImpPointOnCurve3d mapped(*c);
            mapped.transformBy(m);
            WyArray<ZuVector3d> d;
            for (double t : ts) {
                const std::string at = "degree " + std::to_string(p) +
                                       (rational ? " rational" : "") + " t " + std::to_string(t);
                const ZuVector3d want[3] = {r.eval(t), r.eval(t, 1), r.eval(t, 2)};
                EXPECT_LT(dist(c->evalPoint(t), want[0]), 1e-12 * size[0]) << at;
                EXPECT_LT(dist(c->evalPoint(t, 2, d), want[0]), 1e-11 * size[0]) << at;
                ASSERT_EQ(d.length(), 2);
                EXPECT_LT(dist(on.point(t), want[0]), 1e-11 * size[0]) << at;
                const ZuPoint3d q = mapped.point(t);
                EXPECT_LT(dist(q, ZuVector3d(2 * want[0].x + 3, want[0].y - 1, want[0].z + 2)),
                          2e-11 * size[0])
                    << at;
                for (int k = 1; k <= 2; ++k) {
                    EXPECT_LT(dist(d[k - 1], want[k]), 1e-9 * size[k]) << at << " order " << k;
                    EXPECT_LT(dist(on.deriv(k), want[k]), 1e-9 * size[k]) << at << " order " << k;
                    const ZuVector3d e = mapped.deriv(k);
                    EXPECT_LT(dist(e, ZuVector3d(2 * want[k].x, want[k].y, want[k].z)),
                              2e-9 * size[k])
                        << at << " mapped order " << k;
                }
            }
            delete c;
        }
    }
}
