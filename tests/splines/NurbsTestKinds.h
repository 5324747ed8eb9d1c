/*
 * Opens the protected side of the NURBS curve to tests and supplies curves with known definitions
 * to run it on. A definition travels both ways: a RefNurbs becomes a library curve through
 * makeCurve, and refOf reads a library curve back into a RefNurbs, so a test can change the curve
 * and compare it with a reference that shares none of its evaluation. deviationFrom makes that
 * comparison over a parameter range. Periodic data keeps its short form for the library and is
 * unrolled for the reference evaluator. The builders return curves made with new, which the caller
 * must delete.
 */
#ifndef ZU_TEST_NURBSTESTKINDS_H
#define ZU_TEST_NURBSTESTKINDS_H

// Test views and builders for the NURBS curve and its fit data: a subclass that opens the
// protected operations and state, the definition of a curve as the test's reference evaluator
// sees it, and a few standard curves.

#include <cmath>
#include <random>
#include <vector>

#include "SplineTestKinds.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "support/ReferenceNurbs.h"

namespace zutest {

class TestNurbs : public ZuImpNurbCurve3d {
public:
    using ZuImpNurbCurve3d::ZuImpNurbCurve3d;
    // Inherited constructors leave out the base's copy constructor, so without this one a view
    // could not be made from a plain curve.
    TestNurbs(const ZuImpNurbCurve3d& src) : ZuImpNurbCurve3d(src) {}

    using ZuImpNurbCurve3d::bringParamToBounds;
    using ZuImpNurbCurve3d::calculateKnotParamFromFpAndKnots;
    using ZuImpNurbCurve3d::convertUnclampedLongToShort;
    using ZuImpNurbCurve3d::evalPntDerivInPowerBasis;
    using ZuImpNurbCurve3d::evalPntInForwardDiffBasis;
    using ZuImpNurbCurve3d::hasKinks;
    using ZuImpNurbCurve3d::intervalParam;
    using ZuImpNurbCurve3d::removeKnotAtValue;
    using ZuImpNurbCurve3d::setCurrentData;
    using ZuImpNurbCurve3d::setFromUnclampedLongFormat;
    using ZuImpNurbCurve3d::setPeriodicity;
    using ZuImpNurbCurve3d::unclampedCurveToLongFormat;

    // The pointer is the curve's own member, not a copy; the caller must not delete it.
    ZuEvalDataNurbCrv* storage() const { return mEvalData; }
    ZuImpFitData3d* fitData() const { return mFitData; }
    const WyArray<ZuPoint3d>& stored() const { return mControlPoints; }
    const WyArray<double>& weights() const { return mWeights; }
    std::uint16_t flags() const { return mFlags; }
    const ZuImpInterval& storedInterval() const { return mInterval; }
    // Empties the arrays, as setFromUnclampedLongFormat expects.
    void empty() {
        mKnots.setLogicalLength(0);
        mControlPoints.setLogicalLength(0);
        mWeights.setLogicalLength(0);
    }
    // The fit data replaced, without regeneration.
    void adoptFitData(ZuImpFitData3d* fit) {
        // The curve takes over the new fit data, which must therefore come from new and must not
        // be the object already held, since that one is deleted first.
        delete mFitData;
        mFitData = fit;
    }
};

inline std::vector<double> values(const ZuKnotVector& k) {
    std::vector<double> v;
    for (int i = 0; i < k.length(); ++i)
        v.push_back(k[i]);
    return v;
}

inline WyArray<double> doubles(const std::vector<double>& v) {
    WyArray<double> a;
    for (double x : v)
        a.append(x);
    return a;
}

// The curve as the reference evaluator sees it (periodic curves unrolled).
inline RefNurbs refOf(const ZuImpNurbCurve3d& c) {
    int degree, rational, periodic;
    ZuKnotVector k;
    WyArray<ZuPoint3d> pts;
    WyArray<double> w;
    c.getDefinitionData(degree, rational, periodic, k, pts, w);
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < pts.length(); ++i)
        p.push_back(pts[i]);
    std::vector<double> wv;
    // The weights stay empty for a non-rational curve, which the reference reads as a weight of 1
    // at every point.
    if (rational)
        for (int i = 0; i < w.length(); ++i)
            wv.push_back(w[i]);
    if (periodic)
        return RefNurbs::unrollPeriodic(degree, values(k), p, wv);
    RefNurbs r;
    r.degree = degree;
    r.knots = values(k);
    r.points = p;
    r.weights = wv;
    return r;
}

inline ZuImpNurbCurve3d* makeCurve(const RefNurbs& r, int periodic = 0) {
    WyArray<double> w = doubles(r.weights);
    // A null weight pointer is what asks for a non-rational curve, so an empty weight list is not
    // passed on as an array.
    return new ZuImpNurbCurve3d(r.degree, knots(r.knots), points3(r.points),
                                r.weights.empty() ? nullptr : &w, periodic);
}

// Builds p + 1 equal knots at each end and n - p - 1 between them, n + p + 1 in total: p = 3 and n
// = 6 give 4 + 2 + 4 = 10. It needs n > p.
inline RefNurbs randomClamped(std::mt19937& rng, int p, int n, bool rational, bool repeats = true) {
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    std::uniform_real_distribution<double> wd(0.4, 2.5);
    RefNurbs r;
    r.degree = p;
    for (int i = 0; i <= p; ++i)
        r.knots.push_back(0.0);
    double k = 0.0;
    for (int i = 0; i < n - p - 1; ++i) {
        // A step is between 0.3 and 1.95. The first interior knot is always stepped, so it never
        // joins the start knots; later ones repeat their predecessor about one time in four if
        // repeats is set.
        if (i == 0 || !repeats || rng() % 4 != 0)
            k += 0.3 + (rng() % 100) / 60.0;
        r.knots.push_back(k);
    }
    // This last step keeps the end knots apart from the final interior knot.
    k += 0.7;
    for (int i = 0; i <= p; ++i)
        r.knots.push_back(k);
    for (int i = 0; i < n; ++i) {
        r.points.emplace_back(u(rng), u(rng), u(rng));
        if (rational)
            r.weights.push_back(wd(rng));
    }
    return r;
}

// The full unit circle about the origin as four rational quadratic quarters.
inline RefNurbs unitCircle() {
    // The corner weight is cos 45 degrees. Halfway along the first quarter, x = y = (0.25 + 0.5 s)
    // / (0.5 + 0.5 s) = 0.7071, which lies on the circle.
    const double s = std::sqrt(0.5);
    RefNurbs r;
    r.degree = 2;
    r.knots = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    r.points = {ZuPoint3d(1, 0, 0),  ZuPoint3d(1, 1, 0),  ZuPoint3d(0, 1, 0),
                ZuPoint3d(-1, 1, 0), ZuPoint3d(-1, 0, 0), ZuPoint3d(-1, -1, 0),
                ZuPoint3d(0, -1, 0), ZuPoint3d(1, -1, 0), ZuPoint3d(1, 0, 0)};
    r.weights = {1, s, 1, s, 1, s, 1, s, 1};
    return r;
}

// A periodic cubic: n distinct points and n + 1 knots.
struct PeriodicData {
    int degree;
    std::vector<double> knots;
    std::vector<ZuPoint3d> points;
    std::vector<double> weights;
};

inline PeriodicData periodicCubic() {
    PeriodicData d;
    d.degree = 3;
    // The last knot closes the period, here 8.25 long, and has no point of its own because the
    // curve is back at the first one.
    d.knots = {0, 1, 2.5, 3, 4.5, 6, 7, 8.25};
    d.points = {ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 1),  ZuPoint3d(3, 1, 0), ZuPoint3d(3, 3, -1),
                ZuPoint3d(1, 4, 0), ZuPoint3d(-1, 3, 1), ZuPoint3d(-1, 1, 0)};
    return d;
}

inline ZuImpNurbCurve3d* makePeriodic(const PeriodicData& d) {
    WyArray<double> w = doubles(d.weights);
    return new ZuImpNurbCurve3d(d.degree, knots(d.knots), points3(d.points),
                                d.weights.empty() ? nullptr : &w, 1);
}

inline RefNurbs refOf(const PeriodicData& d) {
    return RefNurbs::unrollPeriodic(d.degree, d.knots, d.points, d.weights);
}

// The largest distance between the curve and the reference at samples + 1 parameters evenly
// spread over [a, b].
inline double deviationFrom(const ZuImpNurbCurve3d& c, const RefNurbs& r, double a, double b,
                            int samples = 200) {
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = a + (b - a) * i / samples;
        worst = std::fmax(worst, dist(c.evalPoint(t), r.eval(t)));
    }
    return worst;
}

// The multiplicity of each distinct knot, in order.
inline std::vector<int> multiplicities(const ZuKnotVector& k) {
    std::vector<int> m;
    for (int i = 0; i < k.length();) {
        int j = i;
        // Knots count as equal only if they match exactly: 0, 0, 0, 1, 1, 2 gives 3, 2, 1.
        while (j < k.length() && k[j] == k[i])
            ++j;
        m.push_back(j - i);
        i = j;
    }
    return m;
}

} // namespace zutest

#endif
