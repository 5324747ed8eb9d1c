/*
 * Builds the 3d and 2d cubic spline wrappers from fit points, end or per-point derivatives, or
 * another curve, and reads them back both through the wrapper and through the NURBS implementation
 * that impOf fetches. Where whole curves must agree, definitionOf turns each into one list of
 * numbers and the lists are compared exactly. The 2d checks lean on the 3d class: a 2d spline
 * passes when its definition equals that of a 3d spline built from the same data with z = 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuCubicSplineCurve2d.h"
#include "ZuCubicSplineCurve3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "splines/NurbsTestKinds.h"

using zutest::knots;
using zutest::near;
using zutest::points3;
using zutest::values;
using zutest::vectors3;

namespace {

// The cast is unchecked, so e must be a wrapper whose implementation really is a NURBS curve.
const ZuImpNurbCurve3d& impOf(const ZuEntity3d& e) {
    return *static_cast<const ZuImpNurbCurve3d*>(ZuImpEntity3d::impEntity3d(e));
}
// A 2d wrapper is served by the same 3d implementation class, which is what lets definitionOf
// compare 2d and 3d curves.
const ZuImpNurbCurve3d& impOf(const ZuEntity2d& e) {
    return *static_cast<const ZuImpNurbCurve3d*>(ZuImpEntity3d::impEntity3d(e));
}

// Two 3-4-5 legs around a vertical rise of 12: the chord lengths 5, 12 and 5 are exact, so
// parameters can be written as plain numbers in the tests.
const std::vector<ZuPoint3d> kFit = {ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12),
                                     ZuPoint3d(6, 0, 12)};

// Drops z, so points that differ in z alone would become duplicates; the callers pass points with
// z = 0.
WyArray<ZuPoint2d> flat(const std::vector<ZuPoint3d>& v) {
    WyArray<ZuPoint2d> a;
    for (const ZuPoint3d& p : v)
        a.append(ZuPoint2d(p.x, p.y));
    return a;
}

// Chord-length parameters of the points, from 0.
std::vector<double> chords(const std::vector<ZuPoint3d>& v) {
    // The 0 is there before a point is read, so an empty v also yields one parameter.
    std::vector<double> t = {0.0};
    for (size_t i = 1; i < v.size(); ++i)
        t.push_back(t.back() + (v[i] - v[i - 1]).length());
    return t;
}

ZuVector3d firstDerivative(const ZuCurve3d& c, double t) {
    WyArray<ZuVector3d> d;
    c.evalPoint(t, 1, d);
    // NaN marks a derivative that was not delivered, so it cannot pass for a true zero vector.
    return d.length() > 0 ? d[0] : ZuVector3d(NAN, NAN, NAN);
}

// The control net and knots, to tell whether two curves are the same.
std::vector<double> definitionOf(const ZuImpNurbCurve3d& c) {
    int degree, rational, periodic;
    ZuKnotVector k;
    WyArray<ZuPoint3d> pts;
    WyArray<double> w;
    // The weights and the rational and periodic flags are fetched but not listed: equal results
    // mean equal knots, degree and control points.
    c.getDefinitionData(degree, rational, periodic, k, pts, w);
    std::vector<double> v = values(k);
    v.push_back(degree);
    for (int i = 0; i < pts.length(); ++i) {
        v.push_back(pts[i].x);
        v.push_back(pts[i].y);
        v.push_back(pts[i].z);
    }
    return v;
}

} // namespace

TEST(ZuCubicSplineWrappers, ThroughFitPointsAtChordKnots) {
    const ZuCubicSplineCurve3d c(points3(kFit), ZuContext::gTol);
    EXPECT_EQ(c.type(), Zu::kCubicSplineCurve3d);
    EXPECT_EQ(impOf(c).entityType(), Zu::kCubicSplineCurve3d);
    EXPECT_EQ(impOf(c).entity3d(0), &c);
    EXPECT_TRUE(c.isKindOf(Zu::kSplineEnt3d));
    EXPECT_EQ(impOf(c).evalMode(), 1);
    EXPECT_EQ(c.degree(), 3);
    EXPECT_EQ(c.numFitPoints(), 4);
    const std::vector<double> t = chords(kFit); // 0, 5, 17, 22
    for (int i = 0; i < 4; ++i) {
        // Fit points are stored data and must come back exactly, hence tolerance 0; evaluated
        // points pass through the computed control net and get 1e-10.
        EXPECT_TRUE(near(c.fitPointAt(i), kFit[i], 0.0));
        EXPECT_TRUE(near(c.evalPoint(t[i]), kFit[i], 1e-10)) << i;
    }
    // No derivatives were given, so none are stored.
    EXPECT_TRUE(near(c.firstDerivAt(0), ZuVector3d(0, 0, 0), 0.0));
}

TEST(ZuCubicSplineWrappers, EndDerivativesAreReproduced) {
    const ZuVector3d d0(2, 0, 1), d1(0, -3, 0);
    const ZuCubicSplineCurve3d c(points3(kFit), d0, d1, ZuContext::gTol);
    EXPECT_EQ(impOf(c).evalMode(), 1);
    EXPECT_TRUE(near(c.firstDerivAt(0), d0, 0.0));
    EXPECT_TRUE(near(c.firstDerivAt(1), d1, 0.0));
    EXPECT_TRUE(near(c.firstDerivAt(2), ZuVector3d(0, 0, 0), 0.0)); // past the two stored
    const double a = c.startParam(), b = c.endParam();
    // The range spans the total chord length, 5 + 12 + 5.
    EXPECT_NEAR(b - a, 22.0, 1e-12);
    EXPECT_TRUE(near(firstDerivative(c, a), d0, 1e-9));
    EXPECT_TRUE(near(firstDerivative(c, b), d1, 1e-9));
    // One-sided differences agree with the derivatives (lengths included).
    const double h = 1e-6;
    // Both differences step inward to stay within the range. Their error is about h / 2 times the
    // second derivative, so 1e-4 leaves room for second derivatives up to about 200.
    EXPECT_TRUE(near((c.evalPoint(a + h) - c.evalPoint(a)) / h, d0, 1e-4));
    EXPECT_TRUE(near((c.evalPoint(b) - c.evalPoint(b - h)) / h, d1, 1e-4));

    // A new start derivative regenerates the curve with it.
    ZuCubicSplineCurve3d e(c);
    const ZuVector3d d0b(0, 5, 0);
    EXPECT_EQ(&e.setFirstDerivAt(0, d0b), &e);
    EXPECT_TRUE(near(e.firstDerivAt(0), d0b, 0.0));
    EXPECT_TRUE(near(firstDerivative(e, e.startParam()), d0b, 1e-9));
    // Parameter 5 is the first chord length: the new start derivative reshapes the curve, yet it
    // still meets the second fit point at the old parameter.
    EXPECT_TRUE(near(e.evalPoint(5.0), kFit[1], 1e-10));
}

TEST(ZuCubicSplineWrappers, KnotsWithOneDerivativePerPoint) {
    const std::vector<double> k = {0, 1, 2.5, 4};
    const std::vector<ZuVector3d> d = {ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 1),
                                       ZuVector3d(-1, 0.5, 0), ZuVector3d(2, 2, 0)};
    // Here the caller's knots replace chord lengths: the third point is met at 2.5, where
    // chord-length knots would put it at 17.
    const ZuCubicSplineCurve3d c(knots(k), points3(kFit), vectors3(d), 0);
    EXPECT_EQ(impOf(c).evalMode(), 1);
    EXPECT_EQ(c.numFitPoints(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(c.firstDerivAt(i), d[i], 0.0)) << i;
        EXPECT_TRUE(near(c.evalPoint(k[i]), kFit[i], 1e-10)) << i;
        EXPECT_TRUE(near(firstDerivative(c, k[i]), d[i], 1e-9)) << i;
    }
}

TEST(ZuCubicSplineWrappers, FromACurveAndByDefault) {
    const ZuPolyline3d seg(points3({ZuPoint3d(1, 1, 1), ZuPoint3d(4, 5, 1)}));
    const ZuCubicSplineCurve3d c(seg, 1e-6);
    EXPECT_EQ(c.degree(), 3);
    EXPECT_EQ(c.type(), Zu::kCubicSplineCurve3d);
    EXPECT_EQ(impOf(c).evalMode(), 1);
    // The segment's midpoint is (2.5, 3, 1). Averaging the end parameters keeps the check
    // independent of the range the conversion chose.
    EXPECT_TRUE(
        near(c.evalPoint(0.5 * (c.startParam() + c.endParam())), ZuPoint3d(2.5, 3, 1), 1e-12));

    // A default spline has no data, so reads at index 0 already fall outside and give zeros.
    const ZuCubicSplineCurve3d none;
    EXPECT_EQ(none.type(), Zu::kCubicSplineCurve3d);
    EXPECT_EQ(impOf(none).evalMode(), 1);
    EXPECT_EQ(none.numFitPoints(), 0);
    EXPECT_TRUE(near(none.fitPointAt(0), ZuPoint3d(0, 0, 0), 0.0));
    EXPECT_TRUE(near(none.firstDerivAt(0), ZuVector3d(0, 0, 0), 0.0));
}

TEST(ZuCubicSplineWrappers, IndicesOutsideTheStoredDataChangeNothing) {
    ZuCubicSplineCurve3d c(points3(kFit), ZuContext::gTol);
    const std::vector<double> before = definitionOf(impOf(c));
    // Valid indices are 0 to 3: one value just below, one just past the end, one far away.
    for (int i : {-1, 4, 1000}) {
        EXPECT_TRUE(near(c.fitPointAt(i), ZuPoint3d(0, 0, 0), 0.0));
        EXPECT_TRUE(near(c.firstDerivAt(i), ZuVector3d(0, 0, 0), 0.0));
        c.setFitPointAt(i, ZuPoint3d(9, 9, 9));
    }
    // A spline from points alone stores no derivatives: index 0 is outside too.
    c.setFirstDerivAt(0, ZuVector3d(1, 2, 3));
    c.setFirstDerivAt(-1, ZuVector3d(1, 2, 3));
    EXPECT_EQ(definitionOf(impOf(c)), before);

    ZuCubicSplineCurve3d none;
    const std::vector<double> empty = definitionOf(impOf(none));
    // The setters return the spline even when they ignore the index, so the calls can be chained.
    none.setFitPointAt(0, ZuPoint3d(1, 1, 1)).setFirstDerivAt(0, ZuVector3d(1, 0, 0));
    EXPECT_EQ(definitionOf(impOf(none)), empty);

    // Inside the data the edit regenerates the curve through the new point, as on the
    // implementation itself.
    ZuImpNurbCurve3d twin(points3(kFit), ZuContext::gTol);
    c.setFitPointAt(2, ZuPoint3d(3, 4, 10));
    twin.setFitPointAt(2, ZuPoint3d(3, 4, 10));
    EXPECT_EQ(definitionOf(impOf(c)), definitionOf(twin));
    EXPECT_TRUE(near(c.fitPointAt(2), ZuPoint3d(3, 4, 10), 0.0));
    // Moving the third point from z = 12 to z = 10 shortens the second chord to 10, so its
    // parameter becomes 5 + 10 = 15 instead of 17: the edit recomputes the knots too.
    EXPECT_TRUE(near(c.evalPoint(15.0), ZuPoint3d(3, 4, 10), 1e-10));
}

TEST(ZuCubicSplineWrappers, TwoDimensionalTwinIsTheThreeDimensionalSplineAtZeroHeight) {
    const std::vector<ZuPoint3d> plane = {ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0),
                                          ZuPoint3d(5, 9, 0), ZuPoint3d(6, 0, 0)};
    const ZuVector2d d0(1, 2), d1(-1, 0);
    const ZuCubicSplineCurve2d c2(flat(plane), d0, d1, ZuContext::gTol);
    const ZuCubicSplineCurve3d c3(points3(plane), ZuVector3d(1, 2, 0), ZuVector3d(-1, 0, 0),
                                  ZuContext::gTol);
    EXPECT_EQ(c2.type(), Zu::kCubicSplineCurve2d);
    // The implementation carries the 2d type code negated, while the wrapper reports it as a
    // positive value.
    EXPECT_EQ(impOf(c2).entityType(), -Zu::kCubicSplineCurve2d);
    EXPECT_EQ(impOf(c2).entity2d(0), &c2);
    EXPECT_EQ(impOf(c2).evalMode(), 1);
    EXPECT_EQ(definitionOf(impOf(c2)), definitionOf(impOf(c3)));
    EXPECT_EQ(c2.numFitPoints(), 4);
    EXPECT_TRUE(c2.fitPointAt(1).isEqualTo(ZuPoint2d(3, 4), ZuTol()));
    // With end derivatives alone, index 1 is the derivative at the end of the curve, not at the
    // second fit point.
    EXPECT_TRUE(c2.firstDerivAt(1).isEqualTo(d1, ZuTol()));

    WyArray<ZuVector2d> derivs;
    derivs.append(ZuVector2d(1, 0));
    derivs.append(ZuVector2d(0, 1));
    derivs.append(ZuVector2d(-1, 0));
    derivs.append(ZuVector2d(0, -1));
    const ZuCubicSplineCurve2d k2(knots({0, 1, 2, 3}), flat(plane), derivs, 0);
    const ZuCubicSplineCurve3d k3(knots({0, 1, 2, 3}), points3(plane),
                                  vectors3({ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                            ZuVector3d(-1, 0, 0), ZuVector3d(0, -1, 0)}),
                                  0);
    EXPECT_EQ(definitionOf(impOf(k2)), definitionOf(impOf(k3)));

    const ZuCubicSplineCurve2d f2(flat(plane), ZuContext::gTol);
    const ZuCubicSplineCurve3d f3(points3(plane), ZuContext::gTol);
    EXPECT_EQ(definitionOf(impOf(f2)), definitionOf(impOf(f3)));

    ZuCubicSplineCurve2d e2(f2);
    ZuCubicSplineCurve3d e3(f3);
    // The same edit on both twins must regenerate identical definitions, not just similar curves.
    e2.setFitPointAt(1, ZuPoint2d(2, 5));
    e3.setFitPointAt(1, ZuPoint3d(2, 5, 0));
    EXPECT_EQ(definitionOf(impOf(e2)), definitionOf(impOf(e3)));

    const ZuPolyline2d seg(flat({ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)}));
    const ZuCubicSplineCurve2d conv(seg, 1e-6);
    EXPECT_EQ(conv.degree(), 3);
    EXPECT_EQ(conv.type(), Zu::kCubicSplineCurve2d);
    EXPECT_EQ(impOf(conv).evalMode(), 1);
    const ZuCubicSplineCurve2d none;
    // Index 3 lies outside an empty spline, so both reads fall back to zero.
    EXPECT_TRUE(none.fitPointAt(3).isEqualTo(ZuPoint2d(0, 0), ZuTol()));
    EXPECT_TRUE(none.firstDerivAt(3).isEqualTo(ZuVector2d(0, 0), ZuTol()));
}
