// The span evaluation kernel on hand-made spans, against the test's own Cox-de Boor evaluator:
// basis functions, every evaluation path with derivatives, the rational circle, the round trip
// through the power basis, Boehm insertion, the second-derivative bound, periodic spans and the
// mended faults.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "splines/ZuEvalDataNurbCrv.h"
#include "support/CountingHooks.h"
#include "support/ReferenceNurbs.h"

using namespace zutest;

namespace {

// A curve's arrays in the stored form (homogeneous when rational), for loading spans.
struct StoredCurve {
    explicit StoredCurve(const RefNurbs& r) : ref(r) {
        for (int i = 0; i < r.count(); ++i) {
            const double w = r.weights.empty() ? 1.0 : r.weights[i];
            pts.push_back(r.points[i] * w);
        }
    }
    bool rational() const { return !ref.weights.empty(); }
    ZuEvalDataNurbCrv* storage() const {
        return new ZuEvalDataNurbCrv(rational() ? 4 : 3, ref.degree + 1, 0, rational());
    }
    // Loads span s (knot[s] <= t < knot[s + 1]).
    void load(ZuEvalDataNurbCrv& e, int s) const {
        e.setSpanIndex(s);
        e.loadSpan(pts.data(), ref.degree + 1, ref.knots.data(),
                   static_cast<int>(ref.knots.size()) - 1,
                   rational() ? ref.weights.data() : nullptr, ref.count(), s - ref.degree);
    }
    RefNurbs ref;
    std::vector<ZuPoint3d> pts;
};

RefNurbs randomCurve(std::mt19937& rng, int p, int n, bool rational) {
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    std::uniform_real_distribution<double> wd(0.3, 3.0);
    RefNurbs r;
    r.degree = p;
    for (int i = 0; i <= p; ++i)
        r.knots.push_back(0.0);
    double k = 0.0;
    for (int i = 0; i < n - p - 1; ++i) {
        // A repeated knot now and then.
        if (i == 0 || rng() % 4 != 0)
            k += 0.25 + (rng() % 100) / 50.0;
        r.knots.push_back(k);
    }
    k += 0.5;
    for (int i = 0; i <= p; ++i)
        r.knots.push_back(k);
    for (int i = 0; i < n; ++i) {
        r.points.emplace_back(u(rng), u(rng), u(rng));
        if (rational)
            r.weights.push_back(wd(rng));
    }
    return r;
}

// The unit quarter circle as a rational quadratic: control points (1,0), (1,1), (0,1) with
// weights 1, sqrt(1/2), 1.
RefNurbs quarterCircle() {
    RefNurbs r;
    r.degree = 2;
    r.knots = {0, 0, 0, 1, 1, 1};
    r.points = {ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(0, 1, 0)};
    r.weights = {1.0, std::sqrt(0.5), 1.0};
    return r;
}

double scaleOf(const RefNurbs& r, int k) {
    // Derivatives of a curve with small knot gaps are large; compare relatively.
    double m = 1.0;
    for (double t = r.domainStart(); t <= r.domainEnd(); t += 0.05)
        m = std::fmax(m, r.eval(t, k).length());
    return m;
}

} // namespace

TEST(NurbsSpanKernel, BasisFunctionsSumToOneAndMatchCoxDeBoor) {
    std::mt19937 rng(7);
    for (int p = 1; p <= 5; ++p) {
        const StoredCurve c(randomCurve(rng, p, p + 6, false));
        ZuEvalDataNurbCrv* e = c.storage();
        ASSERT_TRUE(e && e->valid());
        for (int s = p; s < c.ref.count(); ++s) {
            const double a = c.ref.knots[s], b = c.ref.knots[s + 1];
            if (a == b)
                continue;
            c.load(*e, s);
            for (double f : {0.0, 0.13, 0.5, 0.77, 0.999}) {
                const double t = a + f * (b - a);
                double sum = 0.0;
                for (int j = 0; j <= p; ++j) {
                    const double n = e->basisFunctionAt(j, t);
                    EXPECT_GE(n, -1e-15);
                    EXPECT_NEAR(n, c.ref.basis(s - p + j, p, s, t), 1e-13)
                        << "p " << p << " span " << s << " j " << j;
                    sum += n;
                }
                EXPECT_NEAR(sum, 1.0, 1e-14);
            }
        }
        delete e;
    }
}

// Every path of a span gives the reference point and derivatives, polynomial and rational, at
// the power-basis centre, elsewhere in the span and (extrapolated) outside it.
TEST(NurbsSpanKernel, EveryPathAgreesWithTheReference) {
    std::mt19937 rng(11);
    struct Case {
        int degree;
        bool rational;
    };
    for (const Case& cs :
         {Case{1, false}, Case{2, false}, Case{3, false}, Case{3, true}, Case{4, true},
          Case{5, false}, Case{2, true}, Case{6, true}, Case{7, false}}) {
        const StoredCurve c(randomCurve(rng, cs.degree, cs.degree + 5, cs.rational));
        const int p = cs.degree;
        ZuEvalDataNurbCrv* e = c.storage();
        ASSERT_TRUE(e && e->valid());
        const std::string what = "degree " + std::to_string(p) + (cs.rational ? " rational" : "");
        double scale[4];
        for (int k = 0; k <= 3; ++k)
            scale[k] = scaleOf(c.ref, k);
        for (int s = p; s < c.ref.count(); ++s) {
            const double a = c.ref.knots[s], b = c.ref.knots[s + 1];
            if (a == b)
                continue;
            for (double f : {0.0, 0.3, 0.71, 1.0, -0.2, 1.25}) {
                const double t = a + f * (b - a);
                const ZuVector3d wantAt0 = c.ref.eval(t, 0, s);

                // de Boor.
                c.load(*e, s);
                e->deBoorTriangle(t);
                ZuPoint3d got;
                double w = 0.0;
                e->getDeBoorPoint(got, &w);
                EXPECT_LT(dist(got, wantAt0), 1e-12 * scale[0]) << what << " de Boor t " << t;

                // Sum of basis functions.
                ZuPoint3d sum;
                e->evalByBasisFunctions(t, sum);
                EXPECT_LT(dist(sum, wantAt0), 1e-12 * scale[0]) << what << " basis sum";

                // The power basis about the span start, evaluated at t, and about t itself.
                for (double centre : {a, t}) {
                    c.load(*e, s);
                    e->convertToPowerBasis(centre);
                    ZuPoint3d pt;
                    ZuVector3d d[3];
                    double weight = 0.0;
                    e->evalPointAndDerivatives(pt, &weight, t, 3, d, cs.rational);
                    EXPECT_LT(dist(pt, wantAt0), 1e-11 * scale[0]) << what << " power t " << t;
                    for (int k = 1; k <= 3; ++k) {
                        const ZuVector3d ref = c.ref.eval(t, k, s);
                        EXPECT_LT(dist(d[k - 1], ref), 1e-9 * scale[k])
                            << what << " power derivative " << k << " t " << t;
                        ZuPoint3d h;
                        e->evalDerivative(h, t, k);
                        EXPECT_LT(dist(h, ref), 1e-9 * scale[k])
                            << what << " Horner derivative " << k << " t " << t;
                    }
                    ZuPoint3d h0;
                    e->evalDerivative(h0, t, 0);
                    EXPECT_LT(dist(h0, wantAt0), 1e-11 * scale[0]) << what << " Horner point";
                }

                // Forward differences about the span start, a = degree steps of (t - a) / p.
                c.load(*e, s);
                e->convertToForwardDiffBasis(a);
                e->evalForwardDiffBasis((t - a) / p);
                ZuPoint3d fd;
                e->getForwardDiffPoint(p, fd, cs.rational);
                EXPECT_LT(dist(fd, wantAt0), 1e-10 * scale[0]) << what << " forward differences";
            }
        }
        delete e;
    }
}

// The de Boor point worked out without the table is the triangle's, and leaves the power
// basis in place.
TEST(NurbsSpanKernel, DeBoorPointMatchesTheTriangle) {
    std::mt19937 rng(23);
    for (int p = 1; p <= 8; ++p) {
        for (bool rational : {false, true}) {
            const StoredCurve c(randomCurve(rng, p, p + 3, rational));
            ZuEvalDataNurbCrv* e = c.storage();
            int s = p + 1;
            while (c.ref.knots[s] == c.ref.knots[s + 1])
                ++s;
            for (double f : {0.0, 0.4, 0.9}) {
                const double t = c.ref.knots[s] + f * (c.ref.knots[s + 1] - c.ref.knots[s]);
                c.load(*e, s);
                e->deBoorTriangle(t);
                ZuPoint3d tri;
                double wt = 0;
                e->getDeBoorPoint(tri, &wt);
                c.load(*e, s);
                e->convertToPowerBasis(t);
                ZuPoint3d fast;
                double wf = 0;
                e->deBoorPoint(t, fast, &wf);
                EXPECT_EQ(fast, tri) << "p " << p;
                EXPECT_EQ(wf, wt);
                EXPECT_LT(dist(fast, c.ref.eval(t, 0, s)), 1e-12 * (1 + tri.asVector().length()));
                if (p <= 5) {
                    EXPECT_TRUE(e->powerBasisValid()) << "p " << p;
                }
            }
            delete e;
        }
    }
}

TEST(NurbsSpanKernel, RationalQuarterCircleLiesOnTheCircle) {
    const StoredCurve c(quarterCircle());
    ZuEvalDataNurbCrv* e = c.storage();
    ASSERT_TRUE(e && e->valid());
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        c.load(*e, 2);
        e->deBoorTriangle(t);
        ZuPoint3d p;
        e->getDeBoorPoint(p, nullptr);
        EXPECT_NEAR(p.asVector().length(), 1.0, 1e-14) << "de Boor t " << t;

        c.load(*e, 2);
        e->convertToPowerBasis(0.0);
        ZuVector3d d[2];
        e->evalPointAndDerivatives(p, nullptr, t, 2, d, 1);
        EXPECT_NEAR(p.asVector().length(), 1.0, 1e-14) << "power basis t " << t;
        // The tangent is perpendicular to the radius.
        EXPECT_NEAR(p.asVector().dotProduct(d[0]), 0.0, 1e-13);

        ZuPoint3d q;
        e->evalDerivative(q, t, 0);
        EXPECT_NEAR(q.asVector().length(), 1.0, 1e-14) << "Horner t " << t;

        c.load(*e, 2);
        e->convertToForwardDiffBasis(0.0);
        e->evalForwardDiffBasis(t / 2);
        e->getForwardDiffPoint(2, q, 1);
        EXPECT_NEAR(q.asVector().length(), 1.0, 1e-14) << "forward differences t " << t;
    }
    delete e;
}

TEST(NurbsSpanKernel, AllWeightsOneEqualsThePolynomialSpan) {
    std::mt19937 rng(3);
    RefNurbs poly = randomCurve(rng, 3, 7, false);
    RefNurbs ones = poly;
    ones.weights.assign(poly.count(), 1.0);
    const StoredCurve a(poly), b(ones);
    ZuEvalDataNurbCrv* ea = a.storage();
    ZuEvalDataNurbCrv* eb = b.storage();
    const int s = 4;
    a.load(*ea, s);
    b.load(*eb, s);
    const double t = 0.5 * (poly.knots[s] + poly.knots[s + 1]);
    ea->convertToPowerBasis(poly.knots[s]);
    eb->convertToPowerBasis(poly.knots[s]);
    ZuPoint3d pa, pb;
    ZuVector3d da[3], db[3];
    ea->evalPointAndDerivatives(pa, nullptr, t, 3, da, 0);
    eb->evalPointAndDerivatives(pb, nullptr, t, 3, db, 1);
    EXPECT_LT(dist(pa, pb), 1e-13);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(dist(da[k], db[k]), 1e-10 * (1 + da[k].length()));
    delete ea;
    delete eb;
}

TEST(NurbsSpanKernel, PowerBasisRoundTripRestoresTheControlValues) {
    std::mt19937 rng(5);
    for (int p : {1, 2, 3, 5}) {
        const StoredCurve c(randomCurve(rng, p, p + 4, p == 3));
        ZuEvalDataNurbCrv* e = c.storage();
        int s = p + 1;
        while (c.ref.knots[s] == c.ref.knots[s + 1])
            ++s;
        c.load(*e, s);
        std::vector<double> before((p + 1) * e->dimension());
        e->getSpanPoints(before.data(), 0, 0, e->dimension() - 1);
        const double x = c.ref.knots[s] + 0.3;
        e->convertToPowerBasis(x);
        e->convertFromPowerBasis(x);
        std::vector<double> after(before.size());
        e->getSpanPoints(after.data(), 0, 0, e->dimension() - 1);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1e-12 * (1 + std::fabs(before[i]))) << "p " << p;
        delete e;
    }
}

// Degree elevation of one span: the Taylor row copied into a storage of one order more (the
// new top coefficient zero) and converted back on that storage's knots gives control values of
// the same polynomial.
TEST(NurbsSpanKernel, CoefficientsCarryIntoAHigherOrder) {
    std::mt19937 rng(29);
    for (bool rational : {false, true}) {
        const StoredCurve c(randomCurve(rng, 3, 7, rational));
        ZuEvalDataNurbCrv* low = c.storage();
        int s = 4;
        while (c.ref.knots[s] == c.ref.knots[s + 1])
            ++s;
        const double a = c.ref.knots[s], b = c.ref.knots[s + 1];
        const double x = 0.5 * (a + b);
        c.load(*low, s);
        low->convertToPowerBasis(x);
        // A quartic's span with the same ends, its other knots spread around them.
        const std::vector<double> k = {a - 3, a - 2,   a - 1.5, a - 0.5, a,
                                       b,     b + 0.5, b + 1,   b + 2.5};
        const std::vector<ZuPoint3d> zeros(5);
        const std::vector<double> ones(5, 1.0);
        ZuEvalDataNurbCrv high(low->dimension(), 5, 0, rational);
        high.loadSpan(zeros.data(), 5, k.data(), 8, rational ? ones.data() : nullptr, 5, 0);
        high.copyCoefficients(4, 3, *low, high.dimension() - 1);
        high.convertFromPowerBasis(x);
        for (double f : {0.0, 0.25, 0.6, 1.0}) {
            const double t = a + f * (b - a);
            high.deBoorTriangle(t);
            ZuPoint3d got;
            high.getDeBoorPoint(got, nullptr);
            EXPECT_LT(dist(got, c.ref.eval(t, 0, s)), 1e-11) << "rational " << rational;
        }
        delete low;
    }
}

// n insertions of a value into a span leave the curve unchanged on both sub-spans.
TEST(NurbsSpanKernel, BoehmInsertionKeepsTheCurve) {
    std::mt19937 rng(13);
    for (int p : {2, 3, 4}) {
        for (int n = 1; n <= p; ++n) {
            RefNurbs ref = randomCurve(rng, p, p + 5, p == 3);
            int s = p + 2;
            while (ref.knots[s] == ref.knots[s + 1])
                ++s;
            const double value = 0.4 * ref.knots[s] + 0.6 * ref.knots[s + 1];
            StoredCurve c(ref);
            std::vector<double> w = ref.weights;
            // Room for the n new values after point s, as the curve makes it.
            c.pts.insert(c.pts.begin() + s + 1, n, ZuPoint3d(-133, -133, -133));
            if (!w.empty())
                w.insert(w.begin() + s + 1, n, -133.0);
            ZuEvalDataNurbCrv* e = c.storage();
            const int done =
                e->insertKnotInSpan(ref.knots.data(), c.pts.data(), w.empty() ? nullptr : w.data(),
                                    s - p, n, value, static_cast<int>(ref.knots.size()) - 1);
            EXPECT_EQ(done, n);
            EXPECT_EQ(e->spanIndex(), -1);
            RefNurbs after = ref;
            after.knots.insert(after.knots.begin() + s + 1, n, value);
            after.points.clear();
            for (std::size_t i = 0; i < c.pts.size(); ++i) {
                const double wi = w.empty() ? 1.0 : w[i];
                EXPECT_GT(wi, 0.0);
                after.points.push_back(c.pts[i] / wi);
            }
            after.weights = w;
            for (double f = 0.0; f <= 1.0; f += 0.05) {
                const double t = ref.domainStart() + f * (ref.domainEnd() - ref.domainStart());
                EXPECT_LT(dist(after.point(t), ref.point(t)), 1e-12)
                    << "p " << p << " n " << n << " t " << t;
            }
            delete e;
        }
    }
}

// The bound is exact for cubics and holds for orders 3 to 5; orders 2 and 6 have none.
TEST(NurbsSpanKernel, SecondDerivativeBound) {
    std::mt19937 rng(17);
    for (int p = 1; p <= 5; ++p) {
        const StoredCurve c(randomCurve(rng, p, p + 3, false));
        ZuEvalDataNurbCrv* e = c.storage();
        const int s = p + 1;
        const double a = c.ref.knots[s], h = c.ref.knots[s + 1] - a;
        c.load(*e, s);
        e->convertToPowerBasis(a);
        const double bound = e->maxSecondDerivative(h);
        if (p == 1 || p == 5) {
            EXPECT_EQ(bound, 0.0) << "order " << p + 1;
        } else {
            double sampled = 0.0;
            for (int i = 0; i <= 2000; ++i) {
                const ZuVector3d d2 = c.ref.eval(a + h * i / 2000.0, 2, s);
                for (unsigned k = 0; k < 3; ++k)
                    sampled = std::fmax(sampled, std::fabs(d2[k]));
            }
            EXPECT_GE(bound, sampled * (1 - 1e-12)) << "order " << p + 1;
            if (p == 3) {
                EXPECT_NEAR(bound, sampled, 1e-9 * sampled);
            }
        }
        delete e;
    }
}

// Forward-difference coefficients written out match those the table holds.
TEST(NurbsSpanKernel, ForwardDifferenceCoefficientsCopyOut) {
    std::mt19937 rng(19);
    const StoredCurve c(randomCurve(rng, 3, 6, true));
    ZuEvalDataNurbCrv* e = c.storage();
    c.load(*e, 4);
    const double x = c.ref.knots[4];
    std::vector<double> values(4 * 6);
    e->getForwardDiffCoefficients(x, values.data());
    EXPECT_TRUE(e->controlRowValid()); // no table cell written
    // Level 1 of a cubic about x with unit step: f(x + 1) - f(x) of each homogeneous coordinate.
    c.load(*e, 4);
    e->convertToPowerBasis(x);
    for (int k = 0; k < 4; ++k) {
        double v0[4], v1[4];
        e->powerDerivativeAt(v0, x, 0);
        e->powerDerivativeAt(v1, x + 1.0, 0);
        EXPECT_NEAR(values[k * 6 + 0] + values[k * 6 + 1] + values[k * 6 + 2], v1[k] - v0[k],
                    1e-9 * (1 + std::fabs(v1[k])));
    }
    delete e;
}

// A periodic span that starts before the first control point, or runs past the last knot,
// loads what the unrolled long form holds there.
TEST(NurbsSpanKernel, PeriodicSpansWrap) {
    const int p = 3;
    const std::vector<double> k = {0, 1, 2.5, 3, 4.5, 6};
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 1, 0),
                                        ZuPoint3d(1, 2, 1), ZuPoint3d(0, 1, 0)};
    const int n = static_cast<int>(pts.size());
    const RefNurbs longForm = RefNurbs::unrollPeriodic(p, k, pts);
    ZuEvalDataNurbCrv e(3, p + 1, 1, 0);
    ASSERT_TRUE(e.valid());
    for (int i = 0; i < n; ++i) {
        e.setSpanIndex(i);
        e.loadSpan(pts.data(), p + 1, k.data(), n, nullptr, n, i - p);
        ASSERT_TRUE(e.controlRowValid());
        for (int j = 0; j <= 2 * p; ++j)
            EXPECT_DOUBLE_EQ(e.spanKnots()[j], longForm.knots[i + j]) << "span " << i;
        const double t = 0.5 * (k[i] + k[i + 1]);
        e.deBoorTriangle(t);
        ZuPoint3d got;
        e.getDeBoorPoint(got, nullptr);
        EXPECT_LT(dist(got, longForm.point(t)), 1e-13) << "span " << i;
    }
}

TEST(NurbsSpanKernel, OrderOneHasNoDerivatives) {
    ZuEvalDataNurbCrv e(3, 1, 0, 0);
    const std::vector<double> k = {0, 1, 2};
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(1, 2, 3), ZuPoint3d(4, 5, 6)};
    e.loadSpan(pts.data(), 1, k.data(), 2, nullptr, 2, 1);
    e.convertToPowerBasis(1.5);
    ZuPoint3d p;
    ZuVector3d d[3];
    e.evalPointAndDerivatives(p, nullptr, 1.2, 3, d, 0);
    EXPECT_EQ(p, ZuPoint3d(4, 5, 6));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d[i].length(), 0.0);
    for (int n = 1; n <= 3; ++n) {
        ZuPoint3d h(9, 9, 9);
        e.evalDerivative(h, 1.2, n);
        EXPECT_EQ(h.asVector().length(), 0.0);
    }
}

// The forward-difference form overwrites the control values; the storage says so, so that the
// next scheme that reads them reloads the span first.
TEST(NurbsSpanKernel, ForwardDifferencesMarkTheControlRowSpent) {
    const StoredCurve c(quarterCircle());
    ZuEvalDataNurbCrv* e = c.storage();
    c.load(*e, 2);
    EXPECT_TRUE(e->controlRowValid());
    e->convertToForwardDiffBasis(0.0);
    EXPECT_FALSE(e->controlRowValid());
    EXPECT_TRUE(e->forwardDiffValid());
    EXPECT_TRUE(e->powerBasisValid()); // the Taylor row is untouched
    c.load(*e, 2);
    EXPECT_TRUE(e->controlRowValid());
    EXPECT_FALSE(e->forwardDiffValid());
    delete e;
}

// A span of zero length (all its knots equal) evaluates to a finite point, its first control
// value, instead of dividing by zero.
TEST(NurbsSpanKernel, EmptySpanGivesFiniteValues) {
    const std::vector<double> k = {1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0), ZuPoint3d(3, 0, 0),
                                        ZuPoint3d(4, 0, 0)};
    ZuEvalDataNurbCrv e(3, 4, 0, 0);
    e.loadSpan(pts.data(), 4, k.data(), 7, nullptr, 4, 0);
    e.deBoorTriangle(1.0);
    ZuPoint3d p;
    e.getDeBoorPoint(p, nullptr);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_EQ(p, ZuPoint3d(1, 0, 0));
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(std::isfinite(e.basisFunctionAt(j, 1.0)));
    e.convertToPowerBasis(1.0);
    ZuPoint3d q;
    e.evalDerivative(q, 1.0, 0);
    EXPECT_TRUE(std::isfinite(q.x));
}

// A span that would read past the arrays is not loaded.
TEST(NurbsSpanKernel, SpanOutsideTheArraysIsRefused) {
    const std::vector<double> k = {0, 0, 1, 1};
    const std::vector<ZuPoint3d> pts = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)};
    ZuEvalDataNurbCrv e(3, 2, 0, 0);
    e.setSpanIndex(2);
    e.loadSpan(pts.data(), 2, k.data(), 3, nullptr, 2, 1); // control points 1 and 2
    EXPECT_FALSE(e.controlRowValid());
    EXPECT_EQ(e.spanIndex(), -1);
    e.loadSpan(pts.data(), 2, k.data(), 3, nullptr, 2, 0);
    EXPECT_TRUE(e.controlRowValid());
}

TEST(NurbsSpanKernel, RefusedBlockLeavesAnInertStorage) {
    CountingHooks hooks;
    hooks.failAt(2); // the table, after the storage itself
    ZuEvalDataNurbCrv* e = new ZuEvalDataNurbCrv(3, 4, 1, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->valid());
    const std::vector<double> k = {0, 1, 2, 3, 4};
    const std::vector<ZuPoint3d> pts(4, ZuPoint3d(1, 1, 1));
    e->loadSpan(pts.data(), 4, k.data(), 4, nullptr, 4, -3);
    EXPECT_EQ(e->deBoorTriangle(0.5), 4);
    ZuPoint3d p(7, 7, 7);
    e->getDeBoorPoint(p, nullptr);
    EXPECT_EQ(p, ZuPoint3d(7, 7, 7));
    EXPECT_EQ(e->basisFunctionAt(0, 0.5), 0.0);
    delete e;
    EXPECT_EQ(hooks.live(), 0);
}
