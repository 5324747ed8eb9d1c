// Fit data: knots by parameterization, tangents, fit-point editing with the kink indices,
// queries, transformations, closing, compression and the fit tolerance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NurbsTestKinds.h"
#include "ZuMatrix3d.h"
#include "ZuTolA.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

class FitView : public ZuImpFitData3d {
public:
    using ZuImpFitData3d::setKnots;
    using ZuImpFitData3d::ZuImpFitData3d;
    std::uint16_t flags() const { return mFlags; }
    void setParameterization(Zu::KnotParameterization k) { mKnotParam = k; }
};

std::vector<int> ints(const WyArray<int>& a) {
    std::vector<int> v;
    for (int i = 0; i < a.length(); ++i)
        v.push_back(a[i]);
    return v;
}

WyArray<int> intArray(const std::vector<int>& v) {
    WyArray<int> a;
    for (int x : v)
        a.append(x);
    return a;
}

const WyArray<int> kNoIndices;

} // namespace

TEST(FitData, KnotsFollowTheParameterization) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(4, 0, 0), ZuPoint3d(4, 9, 0)});
    struct Row {
        Zu::KnotParameterization k;
        std::vector<double> knots;
    };
    for (const Row& r :
         {Row{Zu::kKnotsBySqrtChord, {0, 2, 5}}, Row{Zu::kKnotsByChord, {0, 4, 13}},
          Row{Zu::kKnotsUniform, {0, 1, 2}}, Row{Zu::kKnotsUndetermined, {0, 0, 0}}}) {
        FitView f(pts, r.k, 0, ZuContext::gTol, kNoIndices);
        EXPECT_EQ(values(f.knots()), r.knots) << r.k;
        EXPECT_EQ(f.startParam(), 0.0);
        EXPECT_EQ(f.endParam(), r.knots.back());
        EXPECT_EQ(f.type(1), Zu::kPolyline3d);
    }
    // Knots kept as given stay, even when their count no longer matches.
    FitView given(knots({0, 3, 7}), pts, WyArray<ZuVector3d>(), ZuContext::gTol, kNoIndices);
    EXPECT_EQ(given.knotParameterization(), Zu::kKnotsAsGiven);
    given.addFitPointAt(3, ZuPoint3d(5, 9, 0));
    EXPECT_EQ(values(given.knots()), (std::vector<double>{0, 3, 7}));
    double param = -1.0;
    // The query at the new point has no knot to give.
    EXPECT_EQ(given.isOn(ZuPoint3d(5, 9, 0), param, ZuContext::gTol), 1);
    EXPECT_EQ(param, -1.0);
    EXPECT_FALSE(given.setKnotArray(doubles({0, 1})));
    EXPECT_TRUE(given.setKnotArray(doubles({0, 1, 2, 3})));
    EXPECT_EQ(values(given.knots()), (std::vector<double>{0, 1, 2, 3}));
}

TEST(FitData, ConstructorsSetTheTangentFlags) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    const ZuVector3d s(1, 0, 0), e(0, 1, 0), zero;
    struct Row {
        ZuVector3d start, end;
        int sf, ef;
        int tangents, sfOut, efOut;
    };
    for (const Row& r :
         {Row{s, e, 1, 1, 2, 1, 1}, Row{s, e, 0, 1, 1, 0, 1}, Row{zero, e, 1, 1, 1, 0, 1},
          Row{s, zero, 1, 1, 1, 1, 0}, Row{s, e, 2, 0, 1, 2, 0}}) {
        FitView f(pts, r.start, r.end, r.sf, r.ef, Zu::kKnotsUniform, ZuContext::gTol, kNoIndices);
        EXPECT_EQ(f.tangents().length(), r.tangents);
        EXPECT_EQ(f.startTangentFlag(), r.sfOut);
        EXPECT_EQ(f.endTangentFlag(), r.efOut);
        // Chord knots whatever the parameterization.
        EXPECT_EQ(values(f.knots()), (std::vector<double>{0, 1, 1 + std::sqrt(2.0)}));
    }
    FitView k(knots({0, 1, 2}), pts, vectors3({zero, e}), ZuContext::gTol, kNoIndices);
    EXPECT_EQ(k.startTangentFlag(), 0);
    EXPECT_EQ(k.endTangentFlag(), 1);
    FitView two(pts, vectors3({s, e}), ZuContext::gTol, kNoIndices);
    EXPECT_EQ(two.startTangentFlag(), 1);
    EXPECT_EQ(two.endTangentFlag(), 1);
    FitView three(pts, vectors3({s, e, s}), ZuContext::gTol, kNoIndices);
    EXPECT_EQ(three.startTangentFlag(), 0);
    EXPECT_EQ(three.endTangentFlag(), 0);
    EXPECT_EQ(three.tangents().length(), 3);
}

TEST(FitData, EndTangentEditing) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    const ZuVector3d s(1, 0, 0), e(0, 1, 0), v(0, 0, 2);
    FitView f(pts, s, e, 1, 1, Zu::kKnotsByChord, ZuContext::gTol, kNoIndices);
    // A zero start tangent clears the flag and stays in the array.
    f.setStartTangent(ZuVector3d());
    EXPECT_EQ(f.startTangentFlag(), 0);
    ASSERT_EQ(f.tangents().length(), 2);
    EXPECT_EQ(f.tangents()[0].length(), 0.0);
    // With the flag clear a zero vector changes nothing; a vector goes in front.
    f.setStartTangent(ZuVector3d());
    EXPECT_EQ(f.tangents().length(), 2);
    f.setStartTangent(v);
    EXPECT_EQ(f.startTangentFlag(), 1);
    ASSERT_EQ(f.tangents().length(), 3);
    EXPECT_EQ(f.tangents()[0], v);
    EXPECT_EQ(f.tangents()[2], e);
    ZuVector3d out(9, 9, 9);
    EXPECT_EQ(f.getEndTangent(out), 1);
    EXPECT_EQ(out, e);
    f.removeEndTangent();
    EXPECT_EQ(f.endTangentFlag(), 0);
    EXPECT_EQ(f.tangents().length(), 2);
    out = ZuVector3d(9, 9, 9);
    EXPECT_EQ(f.getEndTangent(out), 0);
    EXPECT_EQ(out, ZuVector3d(9, 9, 9));
    f.setEndTangent(s);
    EXPECT_EQ(f.tangents().length(), 3);
    f.removeStartTangent();
    EXPECT_EQ(f.tangents().length(), 2);
    EXPECT_EQ(f.tangents()[0].length(), 0.0);
    f.removeStartTangent(); // flag already clear
    EXPECT_EQ(f.tangents().length(), 2);
}

TEST(FitData, IndicesFollowInsertionsAndDeletions) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    FitView a(pts, Zu::kKnotsByChord, 0, ZuContext::gTol, intArray({0, 2}));
    a.addFitPointAt(0, ZuPoint3d(-1, 0, 0));
    EXPECT_EQ(ints(a.indices()), (std::vector<int>{1, 3}));
    EXPECT_EQ(a.numFitPoints(), 4);
    EXPECT_EQ(a.numKnots(), 4);
    EXPECT_EQ(a.knots()[1], 1.0);
    FitView b(pts, Zu::kKnotsByChord, 0, ZuContext::gTol, intArray({0, 1, 2}));
    b.deleteFitPointAt(1);
    EXPECT_EQ(ints(b.indices()), (std::vector<int>{0, 1}));
    EXPECT_EQ(b.numFitPoints(), 2);
    // Out of range nothing happens.
    b.deleteFitPointAt(2);
    b.addFitPointAt(5, ZuPoint3d(0, 0, 0));
    b.addFitPointAt(-1, ZuPoint3d(0, 0, 0));
    EXPECT_EQ(b.numFitPoints(), 2);
    // The assignment leaves the indices alone.
    FitView c;
    c = a;
    EXPECT_EQ(c.numFitPoints(), 4);
    EXPECT_EQ(c.indices().length(), 0);
}

TEST(FitData, FitPointsAreFoundWithinTheTolerance) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1e6, 0, 0), ZuPoint3d(1e6, 5, 0)});
    FitView f(pts, Zu::kKnotsByChord, 0, ZuContext::gTol, kNoIndices);
    int index = 7;
    ZuTolA relative;
    EXPECT_EQ(f.findFitPoint(ZuPoint3d(1e6 + 1e-5, 0, 0), relative, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(f.findFitPoint(ZuPoint3d(1e6 + 1e-5, 0, 0), ZuContext::gTol, index), 0);
    EXPECT_EQ(index, -1);
    ZuTol negative;
    negative.setEqualPoint(-1.0);
    EXPECT_EQ(f.findFitPoint(ZuPoint3d(0, 0, 0), negative, index), 0);
    ZuTol nan;
    nan.setEqualPoint(std::nan(""));
    EXPECT_EQ(f.findFitPoint(ZuPoint3d(0, 0, 0), nan, index), 0);
    double param = -1;
    EXPECT_EQ(f.isOn(ZuPoint3d(1e6, 5, 0), param, ZuContext::gTol), 1);
    EXPECT_EQ(param, 1e6 + 5);
    // Between fit points is not on the fit data.
    EXPECT_EQ(f.isOn(ZuPoint3d(5e5, 0, 0), ZuContext::gTol), 0);
}

TEST(FitData, EqualityComparesPointsToleranceAndTangents) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    for (bool tangents : {false, true}) {
        FitView f(pts, ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), tangents, tangents,
                  Zu::kKnotsByChord, ZuContext::gTol, kNoIndices);
        ZuImpFitData3d* c = static_cast<ZuImpFitData3d*>(f.copy());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(f.isEqualTo(*c, ZuContext::gTol), 1);
        if (tangents) {
            c->setEndTangent(ZuVector3d(0, 1, 1e-6));
            EXPECT_EQ(f.isEqualTo(*c, ZuContext::gTol), 0);
        }
        delete c;
    }
    // A polyline through the same points is another kind of object.
    FitView f(pts, Zu::kKnotsByChord, 0, ZuContext::gTol, kNoIndices);
    ZuImpPolyline3d plain(pts, 0);
    EXPECT_EQ(f.isEqualTo(plain, ZuContext::gTol), 0);
    ZuTol looser;
    looser.setEqualPoint(1e-3);
    FitView g(pts, Zu::kKnotsByChord, 0, looser, kNoIndices);
    EXPECT_EQ(f.isEqualTo(g, ZuContext::gTol), 0);
}

TEST(FitData, CopyUnderRefusedAllocations) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    FitView f(pts, vectors3({ZuVector3d(1, 0, 0), ZuVector3d(1, 1, 0), ZuVector3d(0, 1, 0)}),
              ZuContext::gTol, intArray({1}));
    const long refused = forEachAllocationFailure([&]() {
        ZuImpObject* c = f.copy();
        if (c) {
            EXPECT_EQ(f.isEqualTo(*static_cast<ZuImpFitData3d*>(c), ZuContext::gTol), 1);
        }
        delete c;
    });
    EXPECT_GE(refused, 4);
}

// A scaling by 2 maps tangent lengths by parameterization: chord tangents keep theirs,
// square-root-chord ones grow by sqrt 2, uniform ones by 2; the knots stay.
TEST(FitData, TransformationMapsTangentsByParameterization) {
    const WyArray<ZuPoint3d> pts =
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0)});
    struct Row {
        Zu::KnotParameterization k;
        double length;
    };
    ZuMatrix3d scale;
    for (int i = 0; i < 3; ++i)
        scale(i, i) = 2.0;
    for (const Row& r : {Row{Zu::kKnotsByChord, 1.0}, Row{Zu::kKnotsBySqrtChord, std::sqrt(2.0)},
                         Row{Zu::kKnotsUniform, 2.0}, Row{Zu::kKnotsAsGiven, 2.0},
                         Row{Zu::kKnotsUndetermined, 1.0}}) {
        FitView f(pts, ZuVector3d(0.6, 0.8, 0), ZuVector3d(0, 0, 1), 1, 1, r.k, ZuContext::gTol,
                  kNoIndices);
        const std::vector<double> before = values(f.knots());
        f.transformBy(scale);
        EXPECT_NEAR(f.tangents()[0].length(), r.length, 1e-15) << r.k;
        EXPECT_EQ(values(f.knots()), before);
        EXPECT_EQ(f.fitPointAt(2), ZuPoint3d(4, 2, 0));
    }
    // A rotation turns every tangent with it.
    ZuMatrix3d turn;
    turn(0, 0) = 0;
    turn(0, 1) = -1;
    turn(1, 0) = 1;
    turn(1, 1) = 0;
    for (Zu::KnotParameterization k :
         {Zu::kKnotsByChord, Zu::kKnotsBySqrtChord, Zu::kKnotsUniform}) {
        FitView f(pts, ZuVector3d(2, 0, 0), ZuVector3d(0, 3, 0), 1, 1, k, ZuContext::gTol,
                  kNoIndices);
        f.transformBy(turn);
        EXPECT_LT(dist(f.tangents()[0], ZuVector3d(0, 2, 0)), 1e-15) << k;
        EXPECT_LT(dist(f.tangents()[1], ZuVector3d(-3, 0, 0)), 1e-15) << k;
    }
    FitView f(pts, ZuVector3d(2, 0, 0), ZuVector3d(0, 3, 0), 1, 1, Zu::kKnotsByChord,
              ZuContext::gTol, kNoIndices);
    f.translateBy(ZuVector3d(1, 1, 1));
    EXPECT_EQ(f.fitPointAt(0), ZuPoint3d(1, 1, 1));
    EXPECT_EQ(f.tangents()[0], ZuVector3d(2, 0, 0));
}

TEST(FitData, Closing) {
    // Knots as given grow by the closing chord in proportion; the closing tangent runs through
    // the neighbours of the closing point.
    FitView f(knots({0, 1, 2}),
              points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)}),
              WyArray<ZuVector3d>(), ZuContext::gTol, kNoIndices);
    f.makeClosed();
    ASSERT_EQ(f.numFitPoints(), 4);
    EXPECT_EQ(f.fitPointAt(3), ZuPoint3d(0, 0, 0));
    EXPECT_NEAR(f.knots()[3], 2 + std::sqrt(2.0), 1e-15);
    ASSERT_EQ(f.tangents().length(), 2);
    EXPECT_LT(dist(f.tangents()[0], ZuVector3d(0, -1, 0)), 1e-15);
    EXPECT_LT(dist(f.tangents()[1], ZuVector3d(0, -1, 0)), 1e-15);
    EXPECT_TRUE(f.flags() & ZuImpSplineEnt3d::kSplinePeriodic);

    // Already closed: nothing appended, the tangents and the bit still set; a given start
    // tangent is the closing tangent.
    FitView g(
        points3({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 0, 0)}),
        ZuVector3d(1, 1, 0), ZuVector3d(), 1, 0, Zu::kKnotsByChord, ZuContext::gTol, kNoIndices);
    g.makeClosed();
    EXPECT_EQ(g.numFitPoints(), 4);
    ASSERT_EQ(g.tangents().length(), 2);
    EXPECT_EQ(g.tangents()[1], ZuVector3d(1, 1, 0));
    EXPECT_EQ(g.endTangentFlag(), 1);
    EXPECT_TRUE(g.flags() & ZuImpSplineEnt3d::kSplinePeriodic);

    // Fewer than two points: nothing to close.
    FitView one(points3({ZuPoint3d(1, 2, 3)}), Zu::kKnotsByChord, 0, ZuContext::gTol, kNoIndices);
    one.makeClosed();
    EXPECT_EQ(one.numFitPoints(), 1);
    EXPECT_EQ(one.tangents().length(), 0);
    FitView none;
    none.makeClosed();
    EXPECT_EQ(none.numFitPoints(), 0);
}

TEST(FitData, Compression) {
    const ZuPoint3d a(0, 0, 0), b(1, 0, 0), c(2, 1, 0), d(3, 1, 0);
    const ZuVector3d t(1, 0, 0), u(0, 1, 0);
    // A tangent per point: a repeat with the same tangent goes, one with another stays.
    FitView f(points3({a, b, b, c, c, d}), vectors3({t, t, t, u, t, u}), ZuContext::gTol,
              kNoIndices);
    f.compressFitData();
    EXPECT_EQ(f.numFitPoints(), 5);
    EXPECT_EQ(f.tangents().length(), 5);
    EXPECT_EQ(f.fitPointAt(3), c);
    EXPECT_EQ(f.tangents()[3], t);
    EXPECT_EQ(values(f.knots()).size(), 5u);
    // End tangents: repeated points go, both tangents stay.
    FitView g(points3({a, a, b, c, c, d}), t, u, 1, 1, Zu::kKnotsByChord, ZuContext::gTol,
              kNoIndices);
    g.compressFitData();
    EXPECT_EQ(g.numFitPoints(), 4);
    EXPECT_EQ(g.tangents().length(), 2);
    // Periodic data with a tangent fewer than points keeps one tangent fewer; its last point
    // is compared by position.
    FitView p(points3({a, b, b, c, a}), vectors3({t, t, t, u}), ZuContext::gTol, kNoIndices);
    p.ZuImpSplineEnt3d::makePeriodic();
    p.compressFitData();
    EXPECT_EQ(p.numFitPoints(), 4);
    EXPECT_EQ(p.tangents().length(), 3);
    // The fit tolerance is restored afterwards.
    ZuTol loose;
    loose.setEqualPoint(0.5);
    FitView q(points3({a, b, c}), Zu::kKnotsByChord, 0, loose, kNoIndices);
    q.compressFitData();
    EXPECT_EQ(q.numFitPoints(), 3); // compared under the library's tolerance, not 0.5
    EXPECT_EQ(q.fitTolerance().equalPoint(), 0.5);
}

TEST(FitData, FitToleranceMovesInteriorPoints) {
    // Collinear, evenly spaced points whose end tangents run along the line stay put.
    ZuTol tol;
    tol.setEqualPoint(0.01);
    FitView f(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0)}),
              ZuVector3d(1, 0, 0), ZuVector3d(1, 0, 0), 1, 1, Zu::kKnotsByChord, tol, kNoIndices);
    f.applyFitTolerance();
    EXPECT_LT(dist(f.fitPointAt(1), ZuPoint3d(1, 0, 0)), 1e-15);
    EXPECT_EQ(f.fitTolerance().equalPoint(), 0.0);
    EXPECT_EQ(f.fitTolerance().equalVector(), 0.0);
    // A tolerance no larger than the library's, or two points, change nothing.
    FitView g(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0)}),
              Zu::kKnotsByChord, 0, ZuContext::gTol, kNoIndices);
    g.applyFitTolerance();
    EXPECT_EQ(g.fitPointAt(1), ZuPoint3d(1, 1, 0));
    EXPECT_EQ(g.fitTolerance().equalPoint(), ZuContext::gTol.equalPoint());
    FitView two(points3({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0)}), Zu::kKnotsByChord, 0, tol,
                kNoIndices);
    two.applyFitTolerance();
    EXPECT_EQ(two.fitTolerance().equalPoint(), 0.01);
    // Every point moves by at most the tolerance; missing end tangents are filled in.
    std::vector<ZuPoint3d> wiggly;
    for (int i = 0; i < 9; ++i)
        wiggly.emplace_back(i, std::sin(1.3 * i), 0.2 * std::cos(i));
    ZuTol d;
    d.setEqualPoint(0.05);
    FitView h(points3(wiggly), Zu::kKnotsByChord, 0, d, kNoIndices);
    h.applyFitTolerance();
    for (int i = 0; i < 9; ++i)
        EXPECT_LE(h.fitPointAt(i).distanceTo(wiggly[i]), 0.05 + 1e-15);
    EXPECT_EQ(h.startTangentFlag(), 1);
    EXPECT_EQ(h.endTangentFlag(), 1);
    // Points all at one place have no knot range: none moves, nothing becomes NaN.
    FitView same(points3({ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 1), ZuPoint3d(1, 1, 1)}),
                 ZuVector3d(1, 0, 0), ZuVector3d(1, 0, 0), 1, 1, Zu::kKnotsByChord, d, kNoIndices);
    same.applyFitTolerance();
    EXPECT_EQ(same.fitPointAt(1), ZuPoint3d(1, 1, 1));
}
