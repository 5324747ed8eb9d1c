/*
 * Checks that the 2D and 3D NURBS curve classes pass their calls on to the implementation object
 * behind them. Most comparisons take two curves built from the same data, make the same change to
 * both and compare the strings that stateOf builds from their implementations. Since a 2D curve is
 * read through the same implementation class as a 3D one, its twin is simply a 3D curve at z = 0.
 * Other tests compare with reference evaluation or with expected constants: weights, the break at
 * a kink, conversion from other curves, curves without fit data, and wrappers left without an
 * implementation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuNurbCurve2d.h"
#include "ZuNurbCurve3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "splines/NurbsTestKinds.h"
#include "support/CountingHooks.h"

using zutest::doubles;
using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::RefNurbs;
using zutest::values;
using zutest::vectors3;

namespace {

// Sets both parts of the tolerance explicitly. Callers pass -1 for both where they want to see
// whether a getter wrote to the tolerance, and 0 or small values where they need a definite one.
ZuTol tolOf(double point, double vector) {
    ZuTol t;
    t.setEqualPoint(point);
    t.setEqualVector(vector);
    return t;
}

// The wrapper must have an implementation and must be a NURBS curve: the result is dereferenced at
// once and the cast is unchecked. The test that makes construction fail therefore calls
// impEntity3d directly and compares the pointer with nullptr.
const ZuImpNurbCurve3d& impOf(const ZuEntity3d& e) {
    return *static_cast<const ZuImpNurbCurve3d*>(ZuImpEntity3d::impEntity3d(e));
}
// A 2D curve is cast to the 3D implementation class too, which is what lets stateOf compare a 2D
// curve with a 3D one.
const ZuImpNurbCurve3d& impOf(const ZuEntity2d& e) {
    return *static_cast<const ZuImpNurbCurve3d*>(ZuImpEntity3d::impEntity3d(e));
}

// Keep z at 0 here. The 2D tests run these points through flat, and a height lost there would make
// the 2D curve and its 3D twin differ.
std::vector<ZuPoint3d> fitPoints() {
    return {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 2, 0), ZuPoint3d(3, 3, 0), ZuPoint3d(5, 1, 0),
            ZuPoint3d(6, 4, 0)};
}

// Drops z without checking it, so a 2D and 3D comparison holds only for points in the plane z = 0.
WyArray<ZuPoint2d> flat(const std::vector<ZuPoint3d>& v) {
    WyArray<ZuPoint2d> a;
    for (const ZuPoint3d& p : v)
        a.append(ZuPoint2d(p.x, p.y));
    return a;
}

// A rational cubic in the plane z = 0 with a kink at the triple knot 2 (the two pieces meet
// at an angle there).
RefNurbs kinkedRational() {
    // The counts have to agree: 8 points and degree 3 need 8 + 3 + 1 = 12 knots. With the knot 2
    // present three times the cubic passes through the point at index 4, (4, 2, 0), arriving from
    // (3, 0, 0) in direction (1, 2) and leaving for (5, 2, 0) in direction (1, 0).
    RefNurbs r;
    r.degree = 3;
    r.knots = {0, 0, 0, 0, 1, 2, 2, 2, 3, 3, 3, 3};
    r.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 1, 0), ZuPoint3d(3, 0, 0),
                ZuPoint3d(4, 2, 0), ZuPoint3d(5, 2, 0), ZuPoint3d(6, 0, 0), ZuPoint3d(7, 1, 0)};
    // The weights differ from each other, so the curve is truly rational; equal weights would
    // cancel out and give the same shape as no weights.
    r.weights = {1, 2, 0.5, 1, 1.5, 1, 0.75, 1};
    return r;
}

// Everything a NURBS curve tells about itself through the implementation, as one string:
// two curves whose strings match answer every query alike.
std::string stateOf(const ZuImpNurbCurve3d& c) {
    // Numbers go through std::to_string, which writes six decimals, so 1 becomes "1.000000," and
    // differences much below 1e-6 do not show. Tests that need closer agreement compare the values
    // directly. The entity type is not recorded, and so a 2D and a 3D curve can give the same
    // string.
    std::string s;
    auto num = [&](double v) { s += std::to_string(v) + ","; };
    auto pnt = [&](const ZuPoint3d& p) { num(p.x), num(p.y), num(p.z); };
    // No valid degree or flag is -1, so an output that getDefinitionData fails to write stays
    // visible in the string.
    int degree = -1, rational = -1, periodic = -1;
    ZuKnotVector k;
    WyArray<ZuPoint3d> pts;
    WyArray<double> w;
    c.getDefinitionData(degree, rational, periodic, k, pts, w);
    num(degree), num(rational), num(periodic);
    for (double v : values(k))
        num(v);
    for (int i = 0; i < pts.length(); ++i)
        pnt(pts[i]);
    for (int i = 0; i < w.length(); ++i)
        num(w[i]);
    // The lists above are written without their lengths; this marker separates the definition from
    // the fit data that follows.
    s += "|fit:";
    num(c.numFitPoints());
    // Starts at -1 so that a curve without fit tolerance shows an untouched value. Only the point
    // part enters the string; a difference in the vector part goes unnoticed here.
    ZuTol tol = tolOf(-1, -1);
    num(c.getFitTolerance(tol));
    num(tol.equalPoint());
    // The 9s and 7s are start values the getter may leave alone. As they are the same on each
    // call, two curves that both leave them alone still match, while one that writes and one that
    // does not will differ.
    ZuVector3d a(9, 9, 9), b(9, 9, 9);
    int fa = 7, fb = 7;
    num(c.getFitTangents(a, b, fa, fb));
    pnt(ZuPoint3d(a.x, a.y, a.z)), pnt(ZuPoint3d(b.x, b.y, b.z)), num(fa), num(fb);
    Zu::KnotParameterization kp = Zu::kKnotsUndetermined;
    num(c.getFitKnotParameterization(kp));
    num(kp);
    WyArray<double> breaks;
    // The returned value and the parameters found both go into the string, so a curve that reports
    // the right number of breaks in the wrong places still differs.
    num(c.getParamsOfC1Discontinuity(breaks, ZuContext::gTol));
    for (int i = 0; i < breaks.length(); ++i)
        num(breaks[i]);
    num(c.getParamsOfG1Discontinuity(breaks, ZuContext::gTol));
    for (int i = 0; i < breaks.length(); ++i)
        num(breaks[i]);
    num(c.evalMode());
    // Nine samples, both ends included: on a range from 0 to 3 they fall at 0, 0.375, 0.75 and so
    // on up to 3. They catch two curves that hold the same data but evaluate it differently.
    for (int i = 0; i <= 8; ++i)
        pnt(c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 8.0));
    return s;
}

// The curves of the forwarding table, each as a wrapper and as the implementation the same
// constructor makes.
struct Pair {
    // Shown by SCOPED_TRACE when a check fails, so that the failing constructor can be told from
    // the others.
    const char* name;
    // The two objects are built separately, so matching answers cannot come from both reading the
    // same object. The unique_ptr members make a Pair movable but not copyable.
    std::unique_ptr<ZuNurbCurve3d> wrapper;
    std::unique_ptr<ZuImpNurbCurve3d> imp;
};

// Covers fitting with and without tangents, weighted control points and a periodic curve. A new
// constructor of the wrapper gets its forwarding checks by being added here next to the matching
// implementation constructor.
std::vector<Pair> pairs() {
    const WyArray<ZuPoint3d> fit = points3(fitPoints());
    const ZuVector3d t0(1, 1, 0), t1(0, 2, 0);
    const ZuTol tol = tolOf(1e-10, 1e-12);
    const RefNurbs kinked = kinkedRational();
    const WyArray<double> w = doubles(kinked.weights);
    const zutest::PeriodicData per = zutest::periodicCubic();
    std::vector<Pair> v;
    // The wrapper is given no knot parameterization while the implementation is told
    // kKnotsByChord, so this pair also fixes chord length as what the wrapper uses by itself.
    v.push_back({"fit with tangents", std::make_unique<ZuNurbCurve3d>(fit, t0, t1, 1, 1, tol),
                 std::make_unique<ZuImpNurbCurve3d>(fit, t0, t1, 1, 1, Zu::kKnotsByChord, tol)});
    // The flags 1 and 0 mark only the start tangent as given, which exercises getters that have
    // one tangent to report and one to leave out.
    v.push_back(
        {"fit, square-root chord",
         std::make_unique<ZuNurbCurve3d>(fit, t0, t1, 1, 0, Zu::kKnotsBySqrtChord, tol),
         std::make_unique<ZuImpNurbCurve3d>(fit, t0, t1, 1, 0, Zu::kKnotsBySqrtChord, tol)});
    v.push_back({"fit points", std::make_unique<ZuNurbCurve3d>(fit, tol),
                 std::make_unique<ZuImpNurbCurve3d>(fit, tol)});
    // The weights reach the wrapper as an array but the implementation as a pointer, where the
    // periodic case passes nullptr to mean that there are none.
    v.push_back(
        {"kinked rational",
         std::make_unique<ZuNurbCurve3d>(3, knots(kinked.knots), points3(kinked.points), w, 0),
         std::make_unique<ZuImpNurbCurve3d>(3, knots(kinked.knots), points3(kinked.points), &w,
                                            0)});
    v.push_back(
        {"periodic", std::make_unique<ZuNurbCurve3d>(3, knots(per.knots), points3(per.points), 1),
         std::make_unique<ZuImpNurbCurve3d>(3, knots(per.knots), points3(per.points), nullptr, 1)});
    return v;
}

} // namespace

TEST(ZuNurbWrappers, QueriesForwardToTheImplementation) {
    // The vector returned by pairs() lives until the loop ends, so holding references into it is
    // valid in the body.
    for (Pair& p : pairs()) {
        SCOPED_TRACE(p.name);
        const ZuNurbCurve3d& c = *p.wrapper;
        const ZuImpNurbCurve3d& i = *p.imp;
        EXPECT_EQ(c.type(), Zu::kNurbCurve3d);
        // The link has to work both ways: the implementation reached from the wrapper must lead
        // back to this very wrapper, not to a copy.
        EXPECT_EQ(impOf(c).entity3d(0), &c);
        EXPECT_EQ(stateOf(impOf(c)), stateOf(i));

        EXPECT_EQ(c.numFitPoints(), i.numFitPoints());
        // Runs one index past each end. With five fit points k goes from -1 to 5, seven calls of
        // which two are out of range; with none it still tries -1 and 0. Both points start at 7,
        // so the two sides must also agree on whether a refused call touches its output.
        for (int k = -1; k <= i.numFitPoints(); ++k) {
            ZuPoint3d a(7, 7, 7), b(7, 7, 7);
            EXPECT_EQ(c.getFitPointAt(k, a), i.getFitPointAt(k, b));
            EXPECT_TRUE(near(a, b, 0.0));
        }
        ZuTol ta = tolOf(-1, -1), tb = tolOf(-1, -1);
        EXPECT_EQ(c.getFitTolerance(ta), i.getFitTolerance(tb));
        EXPECT_EQ(ta.equalPoint(), tb.equalPoint());
        // These vectors are used again by getFitData below. Both sides enter that call with the
        // same contents because they have just been found equal.
        ZuVector3d s1(5, 5, 5), e1(5, 5, 5), s2(5, 5, 5), e2(5, 5, 5);
        EXPECT_EQ(c.getFitTangents(s1, e1), i.getFitTangents(s2, e2));
        EXPECT_TRUE(near(s1, s2, 0.0) && near(e1, e2, 0.0));
        Zu::KnotParameterization ka = Zu::kKnotsUniform, kb = Zu::kKnotsUniform;
        EXPECT_EQ(c.getFitKnotParameterization(ka), i.getFitKnotParameterization(kb));
        EXPECT_EQ(ka, kb);

        // Only the lengths of the point arrays are compared, since the coordinates have been
        // checked one by one through getFitPointAt.
        WyArray<ZuPoint3d> fa, fb;
        ZuTol fta, ftb;
        int xa = 3, xb = 3;
        Zu::KnotParameterization pa = Zu::kKnotsUniform, pb = Zu::kKnotsUniform;
        EXPECT_EQ(c.getFitData(fa, fta, xa, s1, e1, pa), i.getFitData(fb, ftb, xb, s2, e2, pb));
        EXPECT_EQ(fa.length(), fb.length());
        EXPECT_EQ(xa, xb);
        EXPECT_EQ(pa, pb);
        EXPECT_TRUE(near(s1, s2, 0.0) && near(e1, e2, 0.0));

        // Comparing lengths is enough at this point: the parameters themselves are part of the
        // stateOf strings compared above.
        WyArray<double> ba, bb;
        EXPECT_EQ(c.getParamsOfC1Discontinuity(ba, ZuContext::gTol),
                  i.getParamsOfC1Discontinuity(bb, ZuContext::gTol));
        EXPECT_EQ(ba.length(), bb.length());
        EXPECT_EQ(c.getParamsOfG1Discontinuity(ba, ZuContext::gTol),
                  i.getParamsOfG1Discontinuity(bb, ZuContext::gTol));
        EXPECT_EQ(ba.length(), bb.length());
        EXPECT_EQ(c.numWeights(), i.numWeights());
        // As with the fit points, the loop takes in an index before the first weight and one after
        // the last. A count of zero still leaves the calls with -1 and 0.
        for (int k = -1; k <= i.numWeights(); ++k)
            EXPECT_EQ(c.weightAt(k), i.weightAt(k));
        EXPECT_EQ(c.evalMode(), i.evalMode());
    }
}

TEST(ZuNurbWrappers, KinkedCurveReportsItsBreak) {
    const RefNurbs r = kinkedRational();
    const WyArray<double> w = doubles(r.weights);
    const ZuNurbCurve3d c(3, knots(r.knots), points3(r.points), w, 0);
    // The derivatives of the two pieces at the knot 2 from the reference evaluator.
    const ZuVector3d left = r.eval(2.0, 1, 4);
    // The last argument is the index of the knot span to evaluate in. Span 4 runs from knot 1 to
    // knot 2 and span 7 from knot 2 to knot 3, so the same parameter is seen once from the left
    // and once from the right.
    const ZuVector3d right = r.eval(2.0, 1, 7);
    // Makes sure the test data really has a corner before the curve is asked about it. The
    // directions (1, 2) and (1, 0) are about 1.1 radians apart, far over the limit of 0.1.
    ASSERT_GT(left.angleTo(right), 0.1);
    WyArray<double> breaks;
    EXPECT_EQ(c.getParamsOfC1Discontinuity(breaks, ZuContext::gTol), 1);
    ASSERT_EQ(breaks.length(), 1);
    EXPECT_NEAR(breaks[0], 2.0, 1e-12);
    // The array still holds the C1 result. A length of 1 afterwards shows that the call replaces
    // the contents instead of adding to them.
    EXPECT_EQ(c.getParamsOfG1Discontinuity(breaks, ZuContext::gTol), 1);
    ASSERT_EQ(breaks.length(), 1);
    EXPECT_NEAR(breaks[0], 2.0, 1e-12);
}

// Each edit made through the wrapper and on a twin implementation leaves the two alike, with
// the same result.
TEST(ZuNurbWrappers, EditsForwardToTheImplementation) {
    using Edit = std::function<int(ZuNurbCurve3d&, ZuImpNurbCurve3d&)>;
    const ZuVector3d t0(2, 0, 0), t1(0, -1, 0);
    const ZuTol loose = tolOf(1e-3, 1e-6);
    const WyArray<ZuPoint3d> other =
        points3({ZuPoint3d(0, 0, 1), ZuPoint3d(2, 1, 1), ZuPoint3d(4, 0, 1), ZuPoint3d(6, 2, 1)});
    // An edit returns the wrapper's result times ten plus the implementation's, so that one int
    // carries both. This needs results from 0 to 9. Edits that have no result to compare return 0
    // and are judged by the state alone.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"setFitPointAt",
         [](auto& w, auto& i) {
             return w.setFitPointAt(2, ZuPoint3d(3, 5, 1)) * 10 +
                    i.setFitPointAt(2, ZuPoint3d(3, 5, 1));
         }},
        {"setFitPointAt out of range",
         [](auto& w, auto& i) {
             // The fit has five points, so index 99 has to be refused by both sides and leave the
             // curve as it was. The words "out of range" in the name select that check in the loop
             // below.
             return w.setFitPointAt(99, ZuPoint3d(3, 5, 1)) * 10 +
                    i.setFitPointAt(99, ZuPoint3d(3, 5, 1));
         }},
        {"addFitPointAt",
         [](auto& w, auto& i) {
             return w.addFitPointAt(1, ZuPoint3d(0.5, 1.5, 0)) * 10 +
                    i.addFitPointAt(1, ZuPoint3d(0.5, 1.5, 0));
         }},
        {"deleteFitPointAt",
         [](auto& w, auto& i) { return w.deleteFitPointAt(3) * 10 + i.deleteFitPointAt(3); }},
        {"setFitTolerance",
         [&](auto& w, auto& i) {
             return w.setFitTolerance(loose) * 10 + i.setFitTolerance(loose);
         }},
        {"setFitTangents",
         [&](auto& w, auto& i) {
             return w.setFitTangents(t0, t1) * 10 + i.setFitTangents(t0, t1);
         }},
        {"setFitTangents with flags",
         [&](auto& w, auto& i) {
             return w.setFitTangents(t0, t1, 1, 0) * 10 + i.setFitTangents(t0, t1, 1, 0);
         }},
        {"setFitKnotParameterization",
         [](auto& w, auto& i) {
             return w.setFitKnotParameterization(Zu::kKnotsUniform) * 10 +
                    i.setFitKnotParameterization(Zu::kKnotsUniform);
         }},
        {"setFitData",
         [&](auto& w, auto& i) {
             // The wrapper call names no parameterization, so the implementation is given
             // kKnotsByChord to match what the wrapper is expected to use.
             w.setFitData(other, t0, t1, loose);
             i.setFitData(other, t0, t1, Zu::kKnotsByChord, loose);
             return 0;
         }},
        {"setFitData by knots",
         [&](auto& w, auto& i) {
             // One knot for each of the four points, unevenly spaced by 1, 2 and 1, so that a
             // curve which ignored the knots and spaced them itself would differ.
             w.setFitData(knots({0, 1, 3, 4}), other, t0, t1, loose, 0);
             i.setFitData(knots({0, 1, 3, 4}), other, t0, t1, loose, 0);
             return 0;
         }},
        {"setFitData by degree",
         [&](auto& w, auto& i) {
             w.setFitData(3, other, loose);
             i.setFitData(3, other, loose);
             return 0;
         }},
        {"purgeFitData", [](auto& w, auto& i) { return w.purgeFitData() * 10 + i.purgeFitData(); }},
        {"buildFitData",
         [](auto& w, auto& i) {
             // The fit data is removed first so that buildFitData has to make it anew from the
             // curve instead of finding it in place.
             w.purgeFitData();
             i.purgeFitData();
             return w.buildFitData() * 10 + i.buildFitData(Zu::kKnotsUndetermined);
         }},

        {"addControlPointAt",
         [](auto& w, auto& i) {
             return w.addControlPointAt(0.3, ZuPoint3d(1, 1, 1), 1.0) * 10 +
                    i.addControlPointAt(0.3, ZuPoint3d(1, 1, 1), 1.0);
         }},
        {"deleteControlPointAt",
         [](auto& w, auto& i) {
             return w.deleteControlPointAt(2) * 10 + i.deleteControlPointAt(2);
         }},
        {"deleteControlPointAt out of range",
         [](auto& w, auto& i) {
             return w.deleteControlPointAt(-4) * 10 + i.deleteControlPointAt(-4);
         }},
        {"insertKnot",
         [](auto& w, auto& i) {
             // The parameter is computed once, before either curve changes, and used for both. On
             // a curve whose range is 0 to 10 it is 3.7, an interior value.
             const double t = 0.37 * (i.startParam() + i.endParam());
             w.insertKnot(t);
             // The implementation takes a count that the wrapper call leaves out; 1 is the value
             // the wrapper has to supply for the two to match.
             i.insertKnot(t, 1);
             return 0;
         }},
        {"addKnot",
         [](auto& w, auto& i) {
             const double t = 0.61 * (i.startParam() + i.endParam());
             w.addKnot(t);
             i.addKnot(t, 1);
             return 0;
         }},
        {"makeRational and setWeightAt",
         [](auto& w, auto& i) {
             w.makeRational(2.0).setWeightAt(1, 3.0);
             i.makeRational(2.0).setWeightAt(1, 3.0);
             return 0;
         }},
        {"setWeightAt out of range",
         [](auto& w, auto& i) {
             // Here the curve does change, through makeRational; only the setWeightAt that follows
             // has a bad index. That is why the loop below leaves this case out of its unchanged
             // check.
             w.makeRational(1.0).setWeightAt(99, 3.0);
             i.makeRational(1.0).setWeightAt(99, 3.0);
             return 0;
         }},
        {"setEvalMode",
         [](auto& w, auto& i) {
             // stateOf records the evaluation mode, so this edit shows there as long as a fit
             // curve begins in a mode other than 0.
             w.setEvalMode(0);
             i.setEvalMode(0);
             return 0;
         }},
        {"makeClosed",
         [](auto& w, auto& i) {
             w.makeClosed();
             i.makeClosed();
             return 0;
         }},
        {"makePeriodic then makeNonPeriodic",
         [](auto& w, auto& i) {
             w.makePeriodic();
             i.makePeriodic();
             const std::string mid = stateOf(impOf(w));
             w.makeNonPeriodic();
             i.makeNonPeriodic();
             return mid == stateOf(i) ? 0 : 1;
         }},
        {"makeOpen",
         [](auto& w, auto& i) {
             w.makeClosed().makeOpen();
             i.makeClosed().makeOpen();
             return 0;
         }},
        {"elevateDegree",
         [](auto& w, auto& i) {
             w.elevateDegree(2);
             i.elevateDegree(2);
             return 0;
         }},
        {"hardTrimByParams",
         [](auto& w, auto& i) {
             // Both limits are read before the first trim, because trimming changes the range they
             // are derived from. A range of 0 to 10 would be cut to 2 to 7.
             const double a = i.startParam(), b = i.endParam();
             w.hardTrimByParams(a + 0.2 * (b - a), a + 0.7 * (b - a));
             i.hardTrimByParams(a + 0.2 * (b - a), a + 0.7 * (b - a));
             return 0;
         }},
        {"joinWith",
         [&](auto& w, auto& i) {
             // A cubic that starts where the fit curve ends.
             const ZuPoint3d end = i.endPoint();
             // Four equal knots at each end make the cubic start exactly at its first control
             // point. As that point is the end of the fit curve, the two curves meet without a
             // gap.
             const WyArray<ZuPoint3d> next =
                 points3({end, end + ZuVector3d(1, 1, 0), end + ZuVector3d(2, -1, 0),
                          end + ZuVector3d(3, 0, 0)});
             const ZuNurbCurve3d wnext(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), next, 0);
             const ZuImpNurbCurve3d inext(3, knots({0, 0, 0, 0, 1, 1, 1, 1}), next, nullptr, 0);
             w.joinWith(wnext);
             // The wrapper call gives no tolerance, so the implementation is passed gTol, the
             // value the wrapper has to use for the results to agree.
             i.joinWith(inext, ZuContext::gTol);
             return 0;
         }},
    };
    const WyArray<ZuPoint3d> fit = points3(fitPoints());
    for (const auto& e : edits) {
        SCOPED_TRACE(e.first);
        // Both curves are built anew for each edit, so no case depends on what an earlier one did
        // and the list can be reordered freely.
        ZuNurbCurve3d w(fit, ZuVector3d(1, 0, 0), ZuVector3d(1, 1, 0), 1, 1, ZuContext::gTol);
        ZuImpNurbCurve3d i(fit, ZuVector3d(1, 0, 0), ZuVector3d(1, 1, 0), 1, 1, Zu::kKnotsByChord,
                           ZuContext::gTol);
        // One snapshot is enough for both curves, because the wrapper's state is compared with the
        // implementation's after the edit.
        const std::string before = stateOf(i);
        const int r = e.second(w, i);
        // If both sides return 1, r is 11 and the digits match. If only the wrapper succeeds r is
        // 10, and if only the implementation does it is 1; both fail here.
        EXPECT_EQ(r / 10, r % 10) << "results differ";
        EXPECT_EQ(stateOf(impOf(w)), stateOf(i));
        const std::string name = e.first;
        // Refused edits must leave the state untouched, except in the setWeightAt case, where
        // makeRational has already altered it. The other edits must change something, since two
        // curves that both ignored the call would match as well.
        if (name.find("out of range") != std::string::npos &&
            name.find("setWeightAt") == std::string::npos) {
            EXPECT_EQ(stateOf(i), before);
        } else if (name != "buildFitData") { // the same fit data again
            EXPECT_NE(stateOf(i), before) << "the edit did nothing to compare";
        }
    }
}

TEST(ZuNurbWrappers, TwoDimensionalTwinIsTheThreeDimensionalCurveAtZeroHeight) {
    const std::vector<ZuPoint3d> pts = fitPoints();
    const ZuVector2d t0(1, 1), t1(0, 2);
    const ZuNurbCurve2d c2(flat(pts), t0, t1, 1, 0, ZuContext::gTol);
    const ZuNurbCurve3d c3(points3(pts), ZuVector3d(1, 1, 0), ZuVector3d(0, 2, 0), 1, 0,
                           ZuContext::gTol);
    EXPECT_EQ(c2.type(), Zu::kNurbCurve2d);
    // The implementation marks a 2D curve by the negative of its kind, while type() on the wrapper
    // answers with the positive one.
    EXPECT_EQ(impOf(c2).entityType(), -Zu::kNurbCurve2d);
    EXPECT_EQ(impOf(c2).entity2d(0), &c2);
    EXPECT_TRUE(c2.isKindOf(Zu::kSplineEnt2d));
    EXPECT_EQ(stateOf(impOf(c2)), stateOf(impOf(c3)));
    EXPECT_EQ(c2.numFitPoints(), 5);
    for (int i = 0; i < 5; ++i) {
        // None of the fit points has a coordinate of 9, so a call that returned 1 without writing
        // the point would be noticed.
        ZuPoint2d p(9, 9);
        EXPECT_EQ(c2.getFitPointAt(i, p), 1);
        EXPECT_EQ(p.x, pts[i].x);
        EXPECT_EQ(p.y, pts[i].y);
    }
    // The start tangent was given, the end one was not: 2D reads (0, 0) there, 3D leaves the
    // caller's vector.
    ZuVector2d s2(7, 7), e2(7, 7);
    EXPECT_EQ(c2.getFitTangents(s2, e2), 1);
    EXPECT_TRUE(s2.isEqualTo(t0, ZuTol()));
    EXPECT_TRUE(e2.isEqualTo(ZuVector2d(0, 0), ZuTol()));
    // The 7s show which outputs the 3D call writes: the end vector has to come back exactly as it
    // went in.
    ZuVector3d s3(7, 7, 7), e3(7, 7, 7);
    EXPECT_EQ(c3.getFitTangents(s3, e3), 1);
    EXPECT_TRUE(near(e3, ZuVector3d(7, 7, 7), 0.0));

    WyArray<ZuPoint2d> fp;
    ZuTol ft;
    // Starts at 0 and must come back as 1, although only the start tangent was given.
    int exist = 0;
    Zu::KnotParameterization kp = Zu::kKnotsUniform;
    EXPECT_EQ(c2.getFitData(fp, ft, exist, s2, e2, kp), 1);
    ASSERT_EQ(fp.length(), 5);
    EXPECT_EQ(fp[3].x, pts[3].x);
    EXPECT_EQ(exist, 1);
    // The variable held kKnotsUniform, so chord length can only have come from the curve.
    EXPECT_EQ(kp, Zu::kKnotsByChord);

    int degree = 0, rational = 9, periodic = 9;
    ZuKnotVector k2, k3;
    WyArray<ZuPoint2d> cp2;
    WyArray<ZuPoint3d> cp3;
    WyArray<double> w2, w3;
    c2.getDefinitionData(degree, rational, periodic, k2, cp2, w2);
    c3.getDefinitionData(degree, rational, periodic, k3, cp3, w3);
    EXPECT_EQ(values(k2), values(k3));
    ASSERT_EQ(cp2.length(), cp3.length());
    // With a tolerance of zero the control points have to agree exactly, not just to the six
    // decimals that stateOf keeps.
    for (int i = 0; i < cp3.length(); ++i)
        EXPECT_TRUE(ZuPoint3d(cp2[i].x, cp2[i].y, 0).isEqualTo(cp3[i], tolOf(0, 0)));

    // The 2D edits land where the 3D ones do.
    ZuNurbCurve2d e2d(flat(pts), ZuContext::gTol);
    ZuNurbCurve3d e3d(points3(pts), ZuContext::gTol);
    // From here the edits build on each other, and the state is compared only after the last of
    // the three. A mismatch may stem from the fit point, the added control point or the weight.
    e2d.setFitPointAt(1, ZuPoint2d(1, 3));
    e3d.setFitPointAt(1, ZuPoint3d(1, 3, 0));
    e2d.addControlPointAt(0.5 * (e2d.startParam() + e2d.endParam()), ZuPoint2d(2, 2), 1.0);
    e3d.addControlPointAt(0.5 * (e3d.startParam() + e3d.endParam()), ZuPoint3d(2, 2, 0), 1.0);
    e2d.makeRational(2.0).setWeightAt(2, 0.5);
    e3d.makeRational(2.0).setWeightAt(2, 0.5);
    EXPECT_EQ(stateOf(impOf(e2d)), stateOf(impOf(e3d)));
    // Starts from a curve that is already rational and edited, so weights or control points left
    // over on one side would show up as a difference.
    e2d.setFitData(flat(pts), t0, t1, ZuContext::gTol);
    e3d.setFitData(points3(pts), ZuVector3d(1, 1, 0), ZuVector3d(0, 2, 0), ZuContext::gTol);
    EXPECT_EQ(stateOf(impOf(e2d)), stateOf(impOf(e3d)));

    // 2D curve from a 2D polyline, and the joined 2D curves.
    const ZuPolyline2d pl(flat(pts));
    const ZuNurbCurve2d through(3, pl, 0);
    const ZuPolyline3d pl3(points3(pts));
    const ZuNurbCurve3d through3(3, pl3, 0);
    EXPECT_EQ(stateOf(impOf(through)), stateOf(impOf(through3)));
}

TEST(ZuNurbWrappers, CurveWithoutFitData) {
    const RefNurbs r = kinkedRational();
    // The weights of the sample are not passed on, so this curve and its 2D twin are polynomial,
    // and having no fit data is all that is being tested.
    ZuNurbCurve3d c3(3, knots(r.knots), points3(r.points), 0);
    ZuNurbCurve2d c2(3, knots(r.knots), flat(r.points), 0);
    // Index 0 would be the first valid one if there were fit points. Without them it has to be
    // refused just like -1 and 3.
    for (int index : {0, -1, 3}) {
        ZuPoint3d p3(4, 5, 6);
        EXPECT_EQ(c3.getFitPointAt(index, p3), 0);
        EXPECT_TRUE(near(p3, ZuPoint3d(4, 5, 6), 0.0)); // 3D leaves the caller's point
        ZuPoint2d p2(4, 5);
        EXPECT_EQ(c2.getFitPointAt(index, p2), 0);
        EXPECT_TRUE(p2.isEqualTo(ZuPoint2d(0, 0), ZuTol())); // 2D gives (0, 0)
    }
    // Taken before the refused calls below, so that one comparison at the end covers them
    // together.
    const std::string before = stateOf(impOf(c3));
    ZuTol tol;
    ZuVector3d a(1, 2, 3), b(1, 2, 3);
    int fa = 5, fb = 5;
    Zu::KnotParameterization kp = Zu::kKnotsUniform;
    WyArray<ZuPoint3d> pts;
    EXPECT_EQ(c3.numFitPoints(), 0);
    EXPECT_EQ(c3.getFitTolerance(tol), 0);
    EXPECT_EQ(c3.getFitTangents(a, b), 0);
    EXPECT_EQ(c3.getFitTangents(a, b, fa, fb), 0);
    // Checked at this point because getFitData below receives the same variable as an output.
    EXPECT_EQ(fa, 5);
    EXPECT_EQ(c3.getFitKnotParameterization(kp), 0);
    EXPECT_EQ(kp, Zu::kKnotsUniform);
    EXPECT_EQ(c3.getFitData(pts, tol, fa, a, b), 0);
    EXPECT_EQ(c3.setFitPointAt(0, ZuPoint3d(1, 1, 1)), 0);
    EXPECT_EQ(c3.addFitPointAt(0, ZuPoint3d(1, 1, 1)), 0);
    EXPECT_EQ(c3.deleteFitPointAt(0), 0);
    EXPECT_EQ(c3.setFitTolerance(tol), 0);
    EXPECT_EQ(c3.setFitTangents(a, b), 0);
    EXPECT_EQ(c3.setFitTangents(a, b, 1, 1), 0);
    EXPECT_EQ(c3.setFitKnotParameterization(Zu::kKnotsUniform), 0);
    EXPECT_EQ(c3.purgeFitData(), 0);
    EXPECT_TRUE(near(a, ZuVector3d(1, 2, 3), 0.0) && near(b, ZuVector3d(1, 2, 3), 0.0));
    EXPECT_EQ(stateOf(impOf(c3)), before);

    // buildFitData needs a cubic; purging twice answers 0 the second time.
    EXPECT_EQ(c3.buildFitData(Zu::kKnotsByChord), 1);
    EXPECT_GT(c3.numFitPoints(), 0);
    EXPECT_EQ(c3.purgeFitData(), 1);
    EXPECT_EQ(c3.purgeFitData(), 0);
    ZuNurbCurve3d line; // degree 1
    EXPECT_EQ(line.buildFitData(), 0);
}

TEST(ZuNurbWrappers, WeightsAndEvaluationMode) {
    // setWeightAt rescales the stored point so that the Cartesian control point stays and the
    // curve becomes the one with the new weight.
    RefNurbs r = kinkedRational();
    // Replaces the sample's 0.5, so the weight starts at 2 and is doubled by the edit below.
    r.weights[2] = 2.0;
    const WyArray<double> w = doubles(r.weights);
    ZuNurbCurve3d c(3, knots(r.knots), points3(r.points), w, 0);
    EXPECT_EQ(c.isRational(), 1);
    EXPECT_EQ(c.weightAt(2), 2.0);
    c.setWeightAt(2, 4.0);
    EXPECT_EQ(c.weightAt(2), 4.0);
    // The point at index 2 is (2, 1, 0). With weight 2 its stored form is (4, 2, 0); with weight 4
    // it must become (8, 4, 0), so that dividing by the weight gives (2, 1, 0) again. Changing the
    // weight alone would move the point to (1, 0.5, 0).
    EXPECT_TRUE(near(c.controlPointAt(2), r.points[2], 1e-14));
    // The reference gets the same new weight and thereby describes the curve expected after the
    // edit.
    r.weights[2] = 4.0;
    // The samples lie in each of the three knot spans and so on both sides of the kink at 2, and
    // none of them falls on a knot.
    for (double t : {0.1, 0.5, 0.9, 1.3, 1.8, 2.5})
        EXPECT_TRUE(near(c.evalPoint(t), r.point(t), 1e-12)) << t;
    EXPECT_EQ(c.numWeights(), 8);
    EXPECT_EQ(c.weightAt(8), 0.0);
    EXPECT_EQ(c.weightAt(-1), 0.0);
    const std::string before = stateOf(impOf(c));
    // An index before the first weight, an index after the last and a negative weight are all
    // ignored. The calls report nothing, so the state is the only evidence.
    c.setWeightAt(-1, 2.0);
    c.setWeightAt(8, 2.0);
    c.setWeightAt(1, -1.0);
    EXPECT_EQ(stateOf(impOf(c)), before);

    EXPECT_EQ(c.evalMode(), 0);
    EXPECT_EQ(c.setEvalMode(1).evalMode(), 1);
    // The mode may change how points are computed but not where they lie. One sample is taken in
    // each knot span.
    for (double t : {0.1, 1.5, 2.9})
        EXPECT_TRUE(near(c.evalPoint(t), r.point(t), 1e-12)) << t;
}

TEST(ZuNurbWrappers, ConversionFromCurvesIsCubicInModeOne) {
    // A straight segment, converted: degree 3, evaluation mode 1, still the segment.
    const ZuPolyline3d seg(points3({ZuPoint3d(1, 2, 3), ZuPoint3d(4, 6, 3)}));
    const ZuNurbCurve3d c(seg, 1e-6);
    EXPECT_EQ(c.degree(), 3);
    EXPECT_EQ(c.evalMode(), 1);
    EXPECT_EQ(c.type(), Zu::kNurbCurve3d);
    for (int i = 0; i <= 10; ++i) {
        const double t = c.startParam() + (c.endParam() - c.startParam()) * i / 10.0;
        const ZuPoint3d p = c.evalPoint(t);
        // On the segment: its distance to the line through the ends is zero.
        const ZuVector3d d = (p - ZuPoint3d(1, 2, 3)).crossProduct(ZuVector3d(3, 4, 0)) / 5.0;
        // The direction (3, 4, 0) has length 5, so the cross product divided by 5 is the distance
        // to the line. A point one unit in y from the start would give (0, 0, -3) / 5, a distance
        // of 0.6.
        EXPECT_LT(d.length(), 1e-12);
    }
    // The distance test alone would accept a curve that runs past the ends or covers just part of
    // the segment; fixing both end points rules that out.
    EXPECT_TRUE(near(c.startPoint(), ZuPoint3d(1, 2, 3), 1e-12));
    EXPECT_TRUE(near(c.endPoint(), ZuPoint3d(4, 6, 3), 1e-12));

    // A polyline of several pieces in 2D.
    WyArray<ZuPoint2d> zig;
    zig.append(ZuPoint2d(0, 0));
    zig.append(ZuPoint2d(1, 1));
    zig.append(ZuPoint2d(2, 0));
    const ZuPolyline2d pl(zig);
    const ZuNurbCurve2d c2(pl, 1e-6);
    EXPECT_EQ(c2.degree(), 3);
    EXPECT_EQ(c2.evalMode(), 1);
    EXPECT_EQ(c2.type(), Zu::kNurbCurve2d);
    // The two legs are equally long, so the middle of the parameter range is expected at the
    // corner (1, 1).
    EXPECT_TRUE(c2.evalPoint(0.5 * (c2.startParam() + c2.endParam()))
                    .isEqualTo(ZuPoint2d(1, 1), tolOf(1e-9, 1e-9)));
    // A cubic source keeps its degree.
    const ZuNurbCurve3d fit(points3(fitPoints()), ZuContext::gTol);
    const ZuNurbCurve3d again(fit, 1e-6);
    EXPECT_EQ(again.degree(), 3);
    EXPECT_EQ(again.evalMode(), 1);
}

TEST(ZuNurbWrappers, WrapperWithoutImplementationAnswersAsEmpty) {
    // The arrays are built before the hooks are armed, so the failure falls on the construction of
    // the curve and not on its input.
    const WyArray<ZuPoint3d> fit3 = points3(fitPoints());
    const WyArray<ZuPoint2d> fit2 = flat(fitPoints());
    zutest::CountingHooks hooks;
    hooks.failAt(1);
    ZuNurbCurve3d c3(fit3, ZuContext::gTol);
    // Armed again for the second curve, so that each constructor meets a failure of its own.
    hooks.failAt(1);
    ZuNurbCurve2d c2(fit2, ZuContext::gTol);
    // Switches the failure off, because the curve named full further down needs a working
    // implementation.
    hooks.failAt(0);
    // These must be ASSERT: the rest of the test says nothing about empty wrappers if a curve was
    // built after all.
    ASSERT_EQ(ZuImpEntity3d::impEntity3d(c3), nullptr);
    ASSERT_EQ(ZuImpEntity3d::impEntity3d(c2), nullptr);
    ZuPoint3d p(1, 1, 1);
    ZuPoint2d q(1, 1);
    EXPECT_EQ(c3.numFitPoints(), 0);
    EXPECT_EQ(c3.getFitPointAt(0, p), 0);
    EXPECT_EQ(c2.getFitPointAt(0, q), 0);
    EXPECT_EQ(c3.purgeFitData(), 0);
    EXPECT_EQ(c3.weightAt(0), 0.0);
    EXPECT_EQ(c3.setFitTangents(ZuVector3d(1, 0, 0), ZuVector3d(1, 0, 0), 1, 1), 0);
    int degree = 7, rational = 7, periodic = 7;
    ZuKnotVector k;
    WyArray<ZuPoint2d> pts;
    WyArray<double> w;
    c2.getDefinitionData(degree, rational, periodic, k, pts, w);
    // The 7 has to survive: without an implementation there is nothing to report and the output is
    // left alone.
    EXPECT_EQ(degree, 7);
    const ZuNurbCurve3d full(points3(fitPoints()), ZuContext::gTol);
    // The edits still return the wrapper when it is empty, so a chain runs to its end. There is no
    // state to compare; the check is that the calls come back.
    c3.joinWith(full).makeClosed().elevateDegree(1).insertKnot(0.5).setWeightAt(0, 2.0);
    ZuNurbCurve3d d(full);
    d.joinWith(c3); // an empty other curve changes nothing
    EXPECT_EQ(stateOf(impOf(d)), stateOf(impOf(full)));
    WyArray<double> params;
    EXPECT_EQ(c2.getParamsOfG1Discontinuity(params, ZuContext::gTol), 0);
}

TEST(ZuNurbWrappers, CopiesAndAssignmentKeepTheKind) {
    const ZuNurbCurve2d c2(flat(fitPoints()), ZuContext::gTol);
    const ZuNurbCurve2d copy(c2);
    EXPECT_EQ(copy.type(), Zu::kNurbCurve2d);
    EXPECT_EQ(stateOf(impOf(copy)), stateOf(impOf(c2)));
    ZuNurbCurve3d a;
    const ZuNurbCurve3d b(points3(fitPoints()), ZuContext::gTol);
    a = b;
    EXPECT_EQ(a.numFitPoints(), 5);
    // Assignment has to give the target an implementation of its own. If the two shared one, an
    // edit through a would change b as well.
    EXPECT_NE(ZuImpEntity3d::impEntity3d(a), ZuImpEntity3d::impEntity3d(b));
}

// The 2D edits, each made on a 2D curve and on its 3D twin at z = 0, leave the two alike.
TEST(ZuNurbWrappers, TwoDimensionalEditsMatchTheThreeDimensionalOnes) {
    using Edit = std::function<int(ZuNurbCurve2d&, ZuNurbCurve3d&)>;
    // Lifts a 2D vector to z = 0, the height at which the 3D twin has to stay for the states to
    // match.
    auto v3 = [](const ZuVector2d& v) { return ZuVector3d(v.x, v.y, 0); };
    const ZuVector2d t0(2, 0), t1(0, -1);
    const ZuTol loose = tolOf(1e-3, 1e-6);
    // Lies at z = 0, since flat would drop any height for the 2D curve while the 3D one kept it.
    const std::vector<ZuPoint3d> other = {ZuPoint3d(0, 0, 0), ZuPoint3d(2, 1, 0),
                                          ZuPoint3d(4, 0, 0), ZuPoint3d(6, 2, 0)};
    // Results are packed into one int, the 2D curve's in the tens and the 3D curve's in the units;
    // edits without a result return 0.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"setFitPointAt",
         [](auto& a, auto& b) {
             return a.setFitPointAt(2, ZuPoint2d(3, 5)) * 10 +
                    b.setFitPointAt(2, ZuPoint3d(3, 5, 0));
         }},
        {"addFitPointAt",
         [](auto& a, auto& b) {
             return a.addFitPointAt(1, ZuPoint2d(0.5, 1.5)) * 10 +
                    b.addFitPointAt(1, ZuPoint3d(0.5, 1.5, 0));
         }},
        {"deleteFitPointAt",
         [](auto& a, auto& b) { return a.deleteFitPointAt(3) * 10 + b.deleteFitPointAt(3); }},
        {"setFitTolerance",
         [&](auto& a, auto& b) {
             return a.setFitTolerance(loose) * 10 + b.setFitTolerance(loose);
         }},
        {"setFitTangents",
         [&](auto& a, auto& b) {
             return a.setFitTangents(t0, t1) * 10 + b.setFitTangents(v3(t0), v3(t1));
         }},
        {"setFitKnotParameterization",
         [](auto& a, auto& b) {
             return a.setFitKnotParameterization(Zu::kKnotsBySqrtChord) * 10 +
                    b.setFitKnotParameterization(Zu::kKnotsBySqrtChord);
         }},
        {"setFitData",
         [&](auto& a, auto& b) {
             a.setFitData(flat(other), t0, t1, loose);
             b.setFitData(points3(other), v3(t0), v3(t1), loose);
             return 0;
         }},
        {"setFitData with parameterization",
         [&](auto& a, auto& b) {
             a.setFitData(flat(other), t0, t1, Zu::kKnotsUniform, loose);
             b.setFitData(points3(other), v3(t0), v3(t1), Zu::kKnotsUniform, loose);
             return 0;
         }},
        {"setFitData by knots",
         [&](auto& a, auto& b) {
             a.setFitData(knots({0, 1, 3, 4}), flat(other), t0, t1, loose, 0);
             b.setFitData(knots({0, 1, 3, 4}), points3(other), v3(t0), v3(t1), loose, 0);
             return 0;
         }},
        {"setFitData by degree",
         [&](auto& a, auto& b) {
             a.setFitData(3, flat(other), loose);
             b.setFitData(3, points3(other), loose);
             return 0;
         }},
        {"purgeFitData", [](auto& a, auto& b) { return a.purgeFitData() * 10 + b.purgeFitData(); }},
        {"deleteControlPointAt",
         [](auto& a, auto& b) {
             return a.deleteControlPointAt(2) * 10 + b.deleteControlPointAt(2);
         }},
        {"knots",
         [](auto& a, auto& b) {
             a.insertKnot(1.3).addKnot(4.1);
             b.insertKnot(1.3).addKnot(4.1);
             return 0;
         }},
        {"setEvalMode",
         [](auto& a, auto& b) {
             // setEvalMode returns the curve, not a result, so the mode read back afterwards is
             // compared instead.
             return a.setEvalMode(0).evalMode() * 10 + b.setEvalMode(0).evalMode();
         }},
        {"forms",
         [](auto& a, auto& b) {
             // Only the state after the whole chain is compared, so a difference in a middle step
             // is seen only if the later steps keep it.
             a.makeClosed().makeOpen().makePeriodic().makeNonPeriodic();
             b.makeClosed().makeOpen().makePeriodic().makeNonPeriodic();
             return 0;
         }},
        {"elevateDegree and hardTrimByParams",
         [](auto& a, auto& b) {
             a.elevateDegree(1).hardTrimByParams(1.0, 5.0);
             b.elevateDegree(1).hardTrimByParams(1.0, 5.0);
             return 0;
         }},
        {"joinWith",
         [](auto& a, auto& b) {
             // The end point is read before the joins, because joining moves it. It serves both
             // curves, which at this stage still have the same end.
             const ZuPoint2d e = a.endPoint();
             WyArray<ZuPoint2d> next2;
             std::vector<ZuPoint3d> next3;
             for (const ZuPoint2d& q : {e, ZuPoint2d(e.x + 1, e.y + 1), ZuPoint2d(e.x + 2, e.y - 1),
                                        ZuPoint2d(e.x + 3, e.y)}) {
                 next2.append(q);
                 next3.emplace_back(q.x, q.y, 0);
             }
             const ZuKnotVector k = knots({0, 0, 0, 0, 1, 1, 1, 1});
             a.joinWith(ZuNurbCurve2d(3, k, next2, 0));
             b.joinWith(ZuNurbCurve3d(3, k, points3(next3), 0));
             return 0;
         }},
    };
    const std::vector<ZuPoint3d> pts = fitPoints();
    for (const auto& e : edits) {
        SCOPED_TRACE(e.first);
        ZuNurbCurve2d a(flat(pts), ZuVector2d(1, 0), ZuVector2d(1, 1), 1, 1, ZuContext::gTol);
        ZuNurbCurve3d b(points3(pts), ZuVector3d(1, 0, 0), ZuVector3d(1, 1, 0), 1, 1,
                        ZuContext::gTol);
        // Taken from the 3D curve alone; the 2D one is tied to it by the comparison after the
        // edit.
        const std::string before = stateOf(impOf(b));
        const int r = e.second(a, b);
        EXPECT_EQ(r / 10, r % 10) << "results differ";
        EXPECT_EQ(stateOf(impOf(a)), stateOf(impOf(b)));
        // No case is exempt here, so an edit that both sides are meant to refuse cannot be added
        // to this list without changing this check.
        EXPECT_NE(stateOf(impOf(b)), before) << "the edit did nothing to compare";
    }
}
