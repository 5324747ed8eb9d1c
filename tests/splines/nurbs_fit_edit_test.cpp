// Fit-data queries and edits of NURBS curves: each edit regenerates a curve through the edited
// fit data and keeps the caller's points, tolerance and parameterization; checked against the
// fit data itself (points at their knots, end derivatives, natural ends) and a periodic spline
// worked out in the test.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuContext.h"

using namespace zutest;

namespace {

std::vector<ZuPoint3d> wiggly(int c) {
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < c; ++i)
        p.emplace_back(i + 0.3 * std::sin(2.1 * i), std::sin(1.3 * i), 0.4 * std::cos(0.7 * i));
    return p;
}

std::vector<double> ruleKnots(const std::vector<ZuPoint3d>& p, Zu::KnotParameterization k) {
    std::vector<double> v = {0.0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double d = p[i].distanceTo(p[i - 1]);
        v.push_back(v.back() + (k == Zu::kKnotsByChord       ? d
                                : k == Zu::kKnotsBySqrtChord ? std::sqrt(d)
                                                             : 1.0));
    }
    return v;
}

std::vector<ZuPoint3d> fitPointsOf(const ZuImpNurbCurve3d& c) {
    std::vector<ZuPoint3d> p;
    ZuPoint3d q;
    for (int i = 0; c.getFitPointAt(i, q); ++i)
        p.push_back(q);
    return p;
}

// The curve through its fit points at the fit knots, with the given end tangents as end
// derivatives or, without one, a zero second derivative there; worked out from the fit data
// and the curve's own evaluation, without isInterpolating.
void expectInterpolates(const TestNurbs& c, const std::string& what) {
    const ZuImpFitData3d* fit = c.fitData();
    ASSERT_NE(fit, nullptr) << what;
    const int n = fit->numFitPoints();
    ASSERT_EQ(fit->numKnots(), n) << what;
    for (int i = 0; i < n; ++i)
        EXPECT_LT(dist(c.evalPoint(fit->knotAt(i)), fit->fitPointAt(i)), 1e-12) << what << " " << i;
    ZuVector3d start, end;
    int hasStart = 0, hasEnd = 0;
    c.getFitTangents(start, end, hasStart, hasEnd);
    WyArray<ZuVector3d> d;
    c.evalPoint(fit->knotAt(0), 2, d);
    EXPECT_LT(hasStart ? dist(d[0], start) : d[1].length(), 1e-10) << what;
    c.evalPoint(fit->knotAt(n - 1), 2, d);
    EXPECT_LT(hasEnd ? dist(d[0], end) : d[1].length(), 1e-10) << what;
}

TestNurbs fitted(const std::vector<ZuPoint3d>& p, Zu::KnotParameterization k, const ZuVector3d& s,
                 const ZuVector3d& e, const ZuTol& tol = ZuContext::gTol) {
    const ZuImpNurbCurve3d raw(points3(p), s, e, 1, 1, k, tol);
    return TestNurbs(raw);
}

// The derivatives at the nodes of the periodic C2 cubic through the points (the last repeating
// the first) at the knots: the cyclic system of second-derivative continuity, solved densely.
std::vector<ZuVector3d> periodicTangents(const std::vector<ZuPoint3d>& p,
                                         const std::vector<double>& t) {
    const int m = static_cast<int>(p.size()) - 1;
    std::vector<std::vector<double>> a(m, std::vector<double>(m, 0.0));
    std::vector<ZuVector3d> b(m);
    for (int i = 0; i < m; ++i) {
        const int prev = (i + m - 1) % m;
        const double hl = t[i == 0 ? m : i] - t[i == 0 ? m - 1 : i - 1];
        const double hr = t[i + 1] - t[i];
        const ZuPoint3d& pl = p[i == 0 ? m - 1 : i - 1];
        a[i][prev] += 2.0 / hl;
        a[i][i] += 4.0 / hl + 4.0 / hr;
        a[i][(i + 1) % m] += 2.0 / hr;
        b[i] = (p[i + 1] - p[i]) * (6.0 / (hr * hr)) + (p[i] - pl) * (6.0 / (hl * hl));
    }
    for (int c = 0; c < m; ++c) {
        for (int r = c + 1; r < m; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < m; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= b[c] * f;
        }
    }
    std::vector<ZuVector3d> x(m);
    for (int r = m - 1; r >= 0; --r) {
        ZuVector3d s = b[r];
        for (int k = r + 1; k < m; ++k)
            s -= x[k] * a[r][k];
        x[r] = s / a[r][r];
    }
    return x;
}

} // namespace

// Queries answer 0 and write nothing without fit data; end tangents are written only where
// they are given.
TEST(NurbsFitEdit, Queries) {
    const ZuVector3d marker(7, 7, 7);
    ZuImpNurbCurve3d bare;
    ZuPoint3d p(7, 7, 7);
    ZuVector3d s = marker, e = marker;
    ZuTol tol;
    int ds = 9, de = 9;
    Zu::KnotParameterization k = Zu::kKnotsUndetermined;
    WyArray<ZuPoint3d> pts;
    EXPECT_EQ(bare.numFitPoints(), 0);
    EXPECT_EQ(bare.getFitPointAt(0, p), 0);
    EXPECT_EQ(bare.getFitTangentAt(0, s), 0);
    EXPECT_EQ(bare.getFitTolerance(tol), 0);
    EXPECT_EQ(bare.getFitTangents(s, e), 0);
    EXPECT_EQ(bare.getFitTangents(s, e, ds, de), 0);
    EXPECT_EQ(bare.getFitKnotParameterization(k), 0);
    EXPECT_EQ(bare.getFitData(pts, tol, ds, s, e, k), 0);
    EXPECT_EQ(bare.isInterpolating(), 0);
    EXPECT_EQ(p, ZuPoint3d(7, 7, 7));
    EXPECT_EQ(s, marker);
    EXPECT_EQ(ds, 9);
    EXPECT_EQ(k, Zu::kKnotsUndetermined);

    const std::vector<ZuPoint3d> w = wiggly(5);
    struct Row {
        std::string name;
        ZuVector3d start, end;
        int startFlag, endFlag;
    };
    for (const Row& r : {Row{"none", ZuVector3d(), ZuVector3d(), 0, 0},
                         Row{"start", ZuVector3d(1, 2, 0), ZuVector3d(), 1, 0},
                         Row{"end", ZuVector3d(), ZuVector3d(0, 0, 3), 0, 1},
                         Row{"both", ZuVector3d(1, 2, 0), ZuVector3d(0, 0, 3), 1, 1}}) {
        ZuTol fitTol;
        fitTol.setEqualPoint(2e-11);
        const ZuImpNurbCurve3d c(points3(w), r.start, r.end, r.startFlag, r.endFlag,
                                 Zu::kKnotsBySqrtChord, fitTol);
        s = marker;
        e = marker;
        EXPECT_EQ(c.getFitTangents(s, e, ds, de), 1) << r.name;
        EXPECT_EQ(ds, r.startFlag) << r.name;
        EXPECT_EQ(de, r.endFlag) << r.name;
        EXPECT_EQ(s, r.startFlag ? r.start : marker) << r.name;
        EXPECT_EQ(e, r.endFlag ? r.end : marker) << r.name;
        s = marker;
        e = marker;
        int exist = 0;
        EXPECT_EQ(c.getFitData(pts, tol, exist, s, e, k), 1) << r.name;
        EXPECT_EQ(exist, 1) << r.name;
        EXPECT_EQ(s, r.startFlag ? r.start : ZuVector3d()) << r.name;
        EXPECT_EQ(e, r.endFlag ? r.end : ZuVector3d()) << r.name;
        EXPECT_EQ(tol.equalPoint(), 2e-11) << r.name;
        EXPECT_EQ(k, Zu::kKnotsBySqrtChord) << r.name;
        ASSERT_EQ(pts.length(), 5) << r.name;
        EXPECT_EQ(pts[4], w[4]) << r.name;
        EXPECT_EQ(c.numFitPoints(), 5) << r.name;
        EXPECT_EQ(c.getFitPointAt(5, p), 0) << r.name;
        EXPECT_EQ(c.getFitPointAt(-1, p), 0) << r.name;
        EXPECT_EQ(c.getFitTangentAt(r.startFlag + r.endFlag, s), 0) << r.name;
        EXPECT_EQ(c.isInterpolating(), 1) << r.name;
    }
}

// Every edit keeps the caller's fit data (as edited), tolerance and parameterization, and the
// regenerated curve passes through it.
TEST(NurbsFitEdit, EditsRegenerateThroughTheFitData) {
    const std::vector<ZuPoint3d> w = wiggly(6);
    const ZuPoint3d extra(2.2, 1.5, -0.3);
    const ZuVector3d t0(1, 1, 0), t1(0.5, -1, 1);
    struct Row {
        std::string name;
        std::function<int(ZuImpNurbCurve3d&)> edit;
        std::vector<ZuPoint3d> points; // the fit points afterwards
        bool knotsByRule;              // the fit knots follow the parameterization
        int startFlag, endFlag;
    };
    auto with = [&](int i, const ZuPoint3d& q) {
        std::vector<ZuPoint3d> p = w;
        p.insert(p.begin() + i, q);
        return p;
    };
    auto without = [&](int i) {
        std::vector<ZuPoint3d> p = w;
        p.erase(p.begin() + i);
        return p;
    };
    std::vector<ZuPoint3d> moved = w;
    moved[2] = extra;
    const std::vector<Row> rows = {
        {"move a point", [&](ZuImpNurbCurve3d& c) { return c.setFitPointAt(2, extra); }, moved,
         true, 1, 1},
        {"new end tangents", [&](ZuImpNurbCurve3d& c) { return c.setFitTangents(t1, t0); }, w, true,
         1, 1},
        {"end tangent cleared",
         [&](ZuImpNurbCurve3d& c) { return c.setFitTangents(t1, ZuVector3d()); }, w, true, 1, 0},
        {"start tangent removed",
         [&](ZuImpNurbCurve3d& c) { return c.setFitTangents(t1, t0, 0, 1); }, w, true, 0, 1},
        {"tangent entry overwritten", [&](ZuImpNurbCurve3d& c) { return c.setFitTangentAt(1, t0); },
         w, true, 1, 1},
        {"point added inside", [&](ZuImpNurbCurve3d& c) { return c.addFitPointAt(3, extra); },
         with(3, extra), true, 1, 1},
        {"point added first", [&](ZuImpNurbCurve3d& c) { return c.addFitPointAt(0, extra); },
         with(0, extra), true, 1, 1},
        {"point added last", [&](ZuImpNurbCurve3d& c) { return c.addFitPointAt(6, extra); },
         with(6, extra), true, 1, 1},
        {"point deleted inside", [&](ZuImpNurbCurve3d& c) { return c.deleteFitPointAt(2); },
         without(2), true, 1, 1},
        {"first point deleted", [&](ZuImpNurbCurve3d& c) { return c.deleteFitPointAt(0); },
         without(0), true, 1, 1},
        {"last point deleted", [&](ZuImpNurbCurve3d& c) { return c.deleteFitPointAt(5); },
         without(5), true, 1, 1},
    };
    ZuTol fitTol;
    fitTol.setEqualPoint(3e-11);
    for (Zu::KnotParameterization k :
         {Zu::kKnotsByChord, Zu::kKnotsBySqrtChord, Zu::kKnotsUniform}) {
        for (const Row& r : rows) {
            const std::string what = r.name + " " + std::to_string(k);
            TestNurbs c = fitted(w, k, t0, t1, fitTol);
            const std::vector<double> knotsBefore = knotValues(c.fitData()->knots());
            Listener heard(c);
            ASSERT_EQ(r.edit(c), 1) << what;
            EXPECT_EQ(heard.events().back(), 'm') << what;
            EXPECT_EQ(fitPointsOf(c), r.points) << what;
            ZuTol tol;
            c.getFitTolerance(tol);
            EXPECT_EQ(tol.equalPoint(), 3e-11) << what;
            Zu::KnotParameterization after;
            c.getFitKnotParameterization(after);
            EXPECT_EQ(after, k) << what;
            const std::vector<double> fitKnots = knotValues(c.fitData()->knots());
            if (r.knotsByRule) {
                const std::vector<double> rule = ruleKnots(r.points, k);
                ASSERT_EQ(fitKnots.size(), rule.size()) << what;
                for (std::size_t i = 0; i < rule.size(); ++i)
                    EXPECT_NEAR(fitKnots[i], rule[i], 1e-12) << what;
            } else {
                EXPECT_EQ(fitKnots, knotsBefore) << what;
            }
            ZuVector3d s, e;
            int ds = 0, de = 0;
            c.getFitTangents(s, e, ds, de);
            EXPECT_EQ(ds, r.startFlag) << what;
            EXPECT_EQ(de, r.endFlag) << what;
            EXPECT_EQ(c.isInterpolating(), 1) << what;
            expectInterpolates(c, what);
        }
    }
}

// Index errors, missing fit data, unusable tolerances and parameterizations without a knot
// rule are refused with 0 and change nothing.
TEST(NurbsFitEdit, RefusedEdits) {
    const std::vector<ZuPoint3d> w = wiggly(5);
    TestNurbs c = fitted(w, Zu::kKnotsByChord, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0));
    const std::vector<double> knots0 = knotValues(c.knots());
    ZuTol nanTol, negative;
    nanTol.setEqualPoint(std::nan(""));
    negative.setEqualVector(-1.0);
    Listener heard(c);
    EXPECT_EQ(c.setFitPointAt(5, ZuPoint3d()), 0);
    EXPECT_EQ(c.setFitPointAt(-1, ZuPoint3d()), 0);
    EXPECT_EQ(c.setFitTangentAt(2, ZuVector3d()), 0);
    EXPECT_EQ(c.addFitPointAt(6, ZuPoint3d()), 0);
    EXPECT_EQ(c.addFitPointAt(-1, ZuPoint3d()), 0);
    EXPECT_EQ(c.deleteFitPointAt(5), 0);
    EXPECT_EQ(c.setFitTolerance(nanTol), 0);
    EXPECT_EQ(c.setFitTolerance(negative), 0);
    EXPECT_EQ(c.setFitKnotParameterization(Zu::kKnotsUndetermined), 0);
    EXPECT_EQ(heard.events(), "");
    EXPECT_EQ(knotValues(c.knots()), knots0);
    EXPECT_EQ(fitPointsOf(c), w);
    // Two fit points are the fewest a curve can be fitted through.
    TestNurbs two = fitted({w[0], w[1]}, Zu::kKnotsByChord, ZuVector3d(), ZuVector3d());
    EXPECT_EQ(two.deleteFitPointAt(0), 0);
    EXPECT_EQ(two.numFitPoints(), 2);
    // Without fit data every edit answers 0.
    ZuImpNurbCurve3d bare;
    EXPECT_EQ(bare.setFitPointAt(0, ZuPoint3d()), 0);
    EXPECT_EQ(bare.setFitTangents(ZuVector3d(1, 0, 0), ZuVector3d()), 0);
    EXPECT_EQ(bare.setFitTangents(ZuVector3d(1, 0, 0), ZuVector3d(), 1, 1), 0);
    EXPECT_EQ(bare.setFitTolerance(ZuContext::gTol), 0);
    EXPECT_EQ(bare.setFitKnotParameterization(Zu::kKnotsUniform), 0);
    EXPECT_EQ(bare.addFitPointAt(0, ZuPoint3d()), 0);
    EXPECT_EQ(bare.deleteFitPointAt(0), 0);
    EXPECT_EQ(bare.compressFitData(), 0);
    EXPECT_EQ(bare.purgeFitData(), 0);
    EXPECT_EQ(bare.numControlPoints(), 2);
}

// The parameterization: the present one changes nothing; leaving knots as given drops the end
// tangents; a new rule recomputes the knots and the curve.
TEST(NurbsFitEdit, KnotParameterization) {
    const std::vector<ZuPoint3d> w = wiggly(6);
    TestNurbs c = fitted(w, Zu::kKnotsByChord, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0));
    Listener heard(c);
    EXPECT_EQ(c.setFitKnotParameterization(Zu::kKnotsByChord), 1);
    EXPECT_EQ(heard.events(), "");
    EXPECT_EQ(c.setFitKnotParameterization(Zu::kKnotsUniform), 1);
    EXPECT_EQ(knotValues(c.fitData()->knots()), ruleKnots(w, Zu::kKnotsUniform));
    EXPECT_EQ(c.startParam(), 0.0);
    EXPECT_EQ(c.endParam(), 5.0);
    expectInterpolates(c, "uniform");
    // Given knots with two end tangents: back to chords drops both tangents.
    std::vector<double> given = {1, 1.5, 3, 3.2, 5, 7};
    const ZuImpNurbCurve3d raw(knots(given), points3(w),
                               vectors3({ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)}),
                               ZuContext::gTol, 0);
    TestNurbs g(raw);
    ASSERT_EQ(g.fitData()->knotParameterization(), Zu::kKnotsAsGiven);
    EXPECT_EQ(g.setFitKnotParameterization(Zu::kKnotsByChord), 1);
    ZuVector3d s, e;
    int ds = 9, de = 9;
    g.getFitTangents(s, e, ds, de);
    EXPECT_EQ(ds, 0);
    EXPECT_EQ(de, 0);
    expectInterpolates(g, "chord from given");
}

// Compression merges coincident neighbours without regenerating; purging keeps the curve.
TEST(NurbsFitEdit, CompressAndPurge) {
    std::vector<ZuPoint3d> w = wiggly(5);
    const ZuImpNurbCurve3d raw(points3(w), ZuContext::gTol);
    TestNurbs c(raw);
    // Fit data with a repeated point, installed without regenerating.
    w.insert(w.begin() + 2, w[2]);
    c.adoptFitData(
        new ZuImpFitData3d(points3(w), Zu::kKnotsByChord, 0, ZuContext::gTol, WyArray<int>()));
    ASSERT_EQ(c.numFitPoints(), 6);
    std::vector<ZuPoint3d> stored;
    for (int i = 0; i < c.numControlPoints(); ++i)
        stored.push_back(c.stored()[i]);
    Listener heard(c);
    EXPECT_EQ(c.compressFitData(), 1);
    EXPECT_EQ(c.numFitPoints(), 5);
    EXPECT_EQ(heard.events(), "");
    for (int i = 0; i < c.numControlPoints(); ++i)
        EXPECT_EQ(c.stored()[i], stored[i]);
    const RefNurbs before = refOf(c);
    EXPECT_EQ(c.purgeFitData(), 1);
    EXPECT_EQ(c.hasFitData(), 0);
    EXPECT_EQ(heard.events(), "m");
    EXPECT_LT(deviationFrom(c, before, c.startParam(), c.endParam()), 1e-15);
    EXPECT_EQ(c.purgeFitData(), 0);
    // Approximating fit data is not interpolated.
    TestNurbs loose = fitted(wiggly(7), Zu::kKnotsByChord, ZuVector3d(), ZuVector3d());
    ZuTol wide;
    wide.setEqualPoint(0.2);
    EXPECT_EQ(loose.setFitTolerance(wide), 1);
    EXPECT_EQ(loose.isInterpolating(), 0);
    EXPECT_EQ(fitPointsOf(loose), wiggly(7));
}

// The three ways of setting fit data.
TEST(NurbsFitEdit, SettingFitData) {
    const std::vector<ZuPoint3d> w = wiggly(6);
    // Points that close without end tangents give a closed curve that is not periodic.
    std::vector<ZuPoint3d> loop = w;
    loop.push_back(w[0]);
    ZuImpNurbCurve3d c;
    c.setFitData(points3(loop), ZuVector3d(), ZuVector3d(), Zu::kKnotsByChord, ZuContext::gTol);
    EXPECT_EQ(c.isInterpolating(), 1);
    EXPECT_FALSE(c.isPeriodic());
    EXPECT_LT(dist(c.evalPoint(c.startParam()), c.evalPoint(c.endParam())), 1e-12);
    // Given knots: as many as points, or nothing happens.
    const std::vector<double> k = {0, 0.5, 2, 2.5, 4, 6};
    TestNurbs g;
    g.setFitData(knots({0, 1, 2}), points3(w), ZuVector3d(), ZuVector3d(), ZuContext::gTol, 0);
    EXPECT_EQ(g.hasFitData(), 0);
    g.setFitData(knots(k), points3(w), ZuVector3d(1, 0, 0), ZuVector3d(), ZuContext::gTol, 0);
    ASSERT_EQ(g.hasFitData(), 1);
    EXPECT_EQ(g.fitData()->knotParameterization(), Zu::kKnotsAsGiven);
    EXPECT_EQ(knotValues(g.fitData()->knots()), k);
    expectInterpolates(g, "given knots");
    // New points over fit data that had a tangent per point: those tangents go.
    std::vector<ZuVector3d> perPoint;
    for (int i = 0; i < 6; ++i)
        perPoint.emplace_back(1, 0.1 * i, 0);
    const ZuImpNurbCurve3d raw(points3(w), vectors3(perPoint), ZuContext::gTol, 0);
    TestNurbs h(raw);
    ASSERT_EQ(h.numControlPoints(), 12);
    h.setFitData(knots(k), points3(w), ZuVector3d(0, 1, 0), ZuVector3d(), ZuContext::gTol, 0);
    EXPECT_EQ(h.numControlPoints(), 8);
    expectInterpolates(h, "per-point tangents replaced");
    // The degree form: chord knots without tangents; a degree below 1 is refused.
    TestNurbs d;
    d.setFitData(0, points3(w), ZuContext::gTol);
    EXPECT_EQ(d.hasFitData(), 0);
    d.setFitData(2, points3(w), ZuContext::gTol);
    EXPECT_EQ(d.degree(), 3);
    expectInterpolates(d, "degree form");
    EXPECT_EQ(knotValues(d.fitData()->knots()), ruleKnots(w, Zu::kKnotsByChord));
    // Unusable tolerances change nothing.
    ZuTol nanTol;
    nanTol.setEqualPoint(std::nan(""));
    d.setFitData(points3(loop), ZuVector3d(), ZuVector3d(), Zu::kKnotsUniform, nanTol);
    d.setFitData(3, points3(loop), nanTol);
    d.setFitData(knots(k), points3(w), ZuVector3d(), ZuVector3d(), nanTol, 0);
    EXPECT_EQ(fitPointsOf(d), w);
}

// Closed fit data whose end tangent is that of the periodic spline through the points makes a
// curve that joins with C2 continuity: setting it makes the curve periodic, and so does the
// refit of a reversal.
TEST(NurbsFitEdit, ClosedFitDataBecomesPeriodic) {
    std::vector<ZuPoint3d> loop;
    for (int i = 0; i < 7; ++i)
        loop.emplace_back(3 * std::cos(0.9 * i) + 0.2 * i, 2 * std::sin(0.9 * i),
                          0.3 * i * (6 - i));
    loop.push_back(loop[0]);
    const std::vector<double> t = ruleKnots(loop, Zu::kKnotsByChord);
    const ZuVector3d seam = periodicTangents(loop, t)[0];
    ZuImpNurbCurve3d c;
    c.setFitData(points3(loop), seam, seam, Zu::kKnotsByChord, ZuContext::gTol);
    EXPECT_TRUE(c.isPeriodic());
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        EXPECT_LT(dist(c.evalPoint(t[i]), loop[i]), 1e-11) << i;
    // Given knots and the periodic flag.
    ZuImpNurbCurve3d g;
    g.setFitData(knots(t), points3(loop), seam, seam, ZuContext::gTol, 1);
    EXPECT_TRUE(g.isPeriodic());
    // The fit constructor leaves the curve clamped; its reversal refits and becomes periodic.
    TestNurbs r = fitted(loop, Zu::kKnotsByChord, seam, seam);
    EXPECT_FALSE(r.isPeriodic());
    r.reverseParam();
    EXPECT_TRUE(r.isPeriodic());
    EXPECT_LT(dist(r.evalPoint(r.startParam()), loop.back()), 1e-11);
    // Without the seam tangent the closed curve has no C2 seam and stays clamped.
    ZuImpNurbCurve3d k;
    k.setFitData(points3(loop), seam * 1.5, seam * 1.5, Zu::kKnotsByChord, ZuContext::gTol);
    EXPECT_FALSE(k.isPeriodic());
}

// A point added to a kinked curve: the caller's fit points and tolerance stay, the new point is
// interpolated, the kink stays a kink.
TEST(NurbsFitEdit, AddingToAKinkedCurve) {
    const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 6, 6, 6, 6};
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < 11; ++i)
        p.emplace_back(i, std::sin(1.3 * i), 0.4 * std::cos(0.7 * i));
    TestNurbs c(3, knots(k), points3(p), nullptr, 0);
    ASSERT_EQ(c.buildFitData(Zu::kKnotsUndetermined), 1);
    ZuTol tol;
    tol.setEqualPoint(4e-11);
    ASSERT_EQ(c.setFitTolerance(tol), 1);
    ASSERT_EQ(c.knots().multiplicityAt(3.0), 3);
    const std::vector<ZuPoint3d> before = fitPointsOf(c);
    ASSERT_EQ(before.size(), 7u);
    TestNurbs d(c);
    const ZuPoint3d q = before[1] + (before[2] - before[1]) * 0.5 + ZuVector3d(0, 0.4, 0.1);
    ASSERT_EQ(c.addFitPointAt(2, q), 1);
    std::vector<ZuPoint3d> expected = before;
    expected.insert(expected.begin() + 2, q);
    EXPECT_EQ(fitPointsOf(c), expected);
    ZuTol kept;
    c.getFitTolerance(kept);
    EXPECT_EQ(kept.equalPoint(), 4e-11);
    EXPECT_EQ(knotValues(c.fitData()->knots()), (std::vector<double>{0, 1, 1.5, 2, 3, 4, 5, 6}));
    ASSERT_EQ(c.fitData()->indices().length(), 1);
    EXPECT_EQ(c.fitData()->indices()[0], 4);
    EXPECT_EQ(c.knots().multiplicityAt(3.0), 3);
    // The knots became given and the end tangents were cleared; the stretch after the kink,
    // which still passes through its points, is kept as it was.
    ZuVector3d s, e;
    int ds = 9, de = 9;
    c.getFitTangents(s, e, ds, de);
    EXPECT_EQ(ds + de, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_LT(dist(c.evalPoint(c.fitData()->knotAt(i)), expected[i]), 1e-11) << i;
    // Deleting a point after the kink: its knot goes, the kink and the parameterization stay.
    ASSERT_EQ(d.deleteFitPointAt(5), 1);
    expected = before;
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(fitPointsOf(d), expected);
    Zu::KnotParameterization k2;
    d.getFitKnotParameterization(k2);
    EXPECT_EQ(k2, Zu::kKnotsUniform);
    EXPECT_EQ(d.knots().multiplicityAt(3.0), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(dist(d.evalPoint(d.fitData()->knotAt(i)), expected[i]), 1e-11) << i;
}
