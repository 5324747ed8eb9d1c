#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "NmPolynom.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRoots;
using zutest::kInf;
using zutest::kNaN;
using zutest::poly;
using zutest::sorted;

namespace {

void expectCoefficients(const NmPolynom& p, std::initializer_list<double> c, double tol = 0.0) {
    ASSERT_EQ(p.degree(), static_cast<int>(c.size()) - 1);
    int k = 0;
    for (double x : c) {
        EXPECT_NEAR(p[k], x, tol) << "coefficient " << k;
        ++k;
    }
}

// Direct evaluation of sum c[k] t^k with std::pow, independent of Horner's scheme.
double direct(const NmPolynom& p, double t) {
    double s = 0.0;
    for (int k = 0; k <= p.degree(); ++k)
        s += p[k] * std::pow(t, k);
    return s;
}

} // namespace

TEST(NmPolynomTest, ConstructionAndAccess) {
    NmPolynom one;
    expectCoefficients(one, {1.0});
    NmPolynom zeros(NmVector(3));
    expectCoefficients(zeros, {0.0, 0.0, 0.0});
    NmPolynom five(5);
    EXPECT_EQ(five.degree(), 5);
    EXPECT_EQ(five.coeff().dim(), 6);
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(five[k], 0.0);
    expectCoefficients(NmPolynom(2.5), {2.5});
    const NmPolynom none(-1);
    EXPECT_EQ(none.degree(), -1);
    EXPECT_EQ(none.coeff().dim(), 0);
    EXPECT_EQ(none.value(3.0), 0.0);
    EXPECT_EQ(none[0], 0.0);                    // reading outside the coefficients
    EXPECT_EQ(NmPolynom(INT_MAX).degree(), -1); // no storage of that size

    const NmPolynom p = poly({1, 2, 3, 4, 5, 6});
    NmPolynom copy(p);
    copy[0] = 9;
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[7], 0.0);
    EXPECT_EQ(p[-1], 0.0);
    NmVector c = p.coeff();
    ASSERT_EQ(c.dim(), 6);
    EXPECT_EQ(c[5], 6.0);
}

TEST(NmPolynomTest, AssignResetNormalizeReverse) {
    NmPolynom p = poly({1, 2, 3, 4, 5, 6, 7});
    NmPolynom q;
    q = p;
    expectCoefficients(q, {1, 2, 3, 4, 5, 6, 7});
    NmPolynom& alias = q;
    q = alias;
    expectCoefficients(q, {1, 2, 3, 4, 5, 6, 7});
    q = 4.0;
    expectCoefficients(q, {4.0});

    // Resetting to the same heap size keeps the old values, as the vector's reset does; a new
    // size gives zeros.
    p.reset(6);
    EXPECT_EQ(p[3], 4.0);
    p.reset(8);
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(p[k], 0.0);
    p.reset(2);
    expectCoefficients(p, {0, 0, 0});

    NmPolynom small = poly({0, 0, 1e-13});
    small.normalize(1e-12);
    EXPECT_EQ(small.degree(), 0);
    EXPECT_EQ(small.coeff().dim(), 3); // the storage stays
    NmPolynom mixed = poly({1, 2e-12, 0, 1e-13});
    mixed.normalize(1e-12);
    EXPECT_EQ(mixed.degree(), 1);

    struct Case {
        std::initializer_list<double> in, out;
    };
    const Case cases[] = {{{1, 2, 3, 4}, {4, 3, 2, 1}},
                          {{1, 2, 3}, {3, 2, 1}},
                          {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
                          {{7}, {7}}};
    for (const Case& c : cases) {
        NmPolynom r = poly(c.in);
        r.reverse();
        expectCoefficients(r, c.out);
    }
    // t^d P(1/t) at t = 2 equals 8 P(1/2) for the cubic.
    NmPolynom cubic = poly({1, -2, 0.5, 3});
    NmPolynom rev(cubic);
    rev.reverse();
    EXPECT_DOUBLE_EQ(rev(2.0), 8 * cubic(0.5));
}

TEST(NmPolynomTest, EvaluationAgreesWithExpandedForms) {
    // (t - 1)(t - 2)(t - 3) expanded, with its derivatives written out by hand.
    NmPolynom p = poly({-6, 11, -6, 1});
    for (double t : {-2.5, -1.0, 0.0, 0.3, 1.0, 2.75, 10.0}) {
        const double v = (t - 1) * (t - 2) * (t - 3);
        const double dv = 3 * t * t - 12 * t + 11;
        const double d2v = 6 * t - 12;
        const double scale = 1 + std::fabs(v);
        EXPECT_NEAR(p.value(t), v, 1e-13 * scale);
        EXPECT_NEAR(p(t), v, 1e-13 * scale);
        EXPECT_NEAR(p.longValue(t), v, 1e-13 * scale);
        double a, b;
        p.d1value(t, a, b);
        EXPECT_NEAR(a, v, 1e-13 * scale);
        EXPECT_NEAR(b, dv, 1e-13 * (1 + std::fabs(dv)));
        double out[3];
        p.d2value(t, out);
        EXPECT_NEAR(out[0], v, 1e-13 * scale);
        EXPECT_NEAR(out[1], dv, 1e-13 * (1 + std::fabs(dv)));
        EXPECT_NEAR(out[2], d2v, 1e-13 * (1 + std::fabs(d2v)));
    }
    p.d2value(1.0, nullptr); // nowhere to write: nothing happens

    // A polynomial of degree 9 against a power-by-power sum.
    NmPolynom q = poly({0.5, -1, 2, 0.25, -3, 1, 0.75, -0.5, 0.125, 1});
    for (double t : {-1.3, -0.2, 0.7, 1.9})
        EXPECT_NEAR(q.value(t), direct(q, t), 1e-12 * (1 + std::fabs(direct(q, t))));

    // The sign-split sum of longValue is exact where every term is.
    NmPolynom exact = poly({-1, 3, -3, 1}); // (t - 1)^3
    EXPECT_EQ(exact.longValue(3.0), 8.0);
    EXPECT_EQ(exact.longValue(1.0), 0.0);

    EXPECT_EQ(poly({2, -4, 1}).norm(), 4.0);
    EXPECT_EQ(poly({1, -4, 2}).height(), 2.0); // roots 1 +- 1/sqrt 2 lie within 3 of 0
    EXPECT_EQ(NmPolynom(-1).norm(), 0.0);
}

TEST(NmPolynomTest, ArithmeticAgreesWithExpandedForms) {
    expectCoefficients(poly({1, 1}) * poly({1, 1}), {1, 2, 1});
    expectCoefficients(poly({3, 2}) * poly({1, -5, 4}), {3, -13, 2, 8});
    expectCoefficients(poly({-1, 0, 1}) * poly({1, 0, 1}), {-1, 0, 0, 0, 1});
    expectCoefficients(poly({1, 2}) + poly({3, 4, 5}), {4, 6, 5});
    expectCoefficients(poly({3, 4, 5}) + poly({1, 2}), {4, 6, 5});
    expectCoefficients(poly({1, 2}) - poly({3, 4, 5}), {-2, -2, -5});
    // The degree stays when the leading terms cancel.
    expectCoefficients(poly({0, 1, 1}) - poly({0, 0, 1}), {0, 1, 0});
    expectCoefficients(-poly({1, -2, 3}), {-1, 2, -3});
    expectCoefficients(poly({2, 4, 6}) / 2.0, {1, 2, 3});

    NmPolynom p = poly({1, 2, 3});
    p += poly({1, 1, 1, 1, 1, 1});
    expectCoefficients(p, {2, 3, 4, 1, 1, 1});
    p -= p;
    expectCoefficients(p, {0, 0, 0, 0, 0, 0});
    NmPolynom q = poly({1, 1});
    q *= q;
    q *= q;
    expectCoefficients(q, {1, 4, 6, 4, 1}); // (1 + t)^4
    q *= 2.0;
    q /= 4.0;
    expectCoefficients(q, {0.5, 2, 3, 2, 0.5});
    q.negate();
    expectCoefficients(q, {-0.5, -2, -3, -2, -0.5});

    // Entries left above the degree by normalize do not leak into a sum.
    NmPolynom n = poly({1, 2, 3});
    n.normalize(5.0);
    EXPECT_EQ(n.degree(), 0);
    n += poly({0, 1});
    expectCoefficients(n, {1, 1});

    // Products and sums evaluate as the products and sums of the values.
    NmPolynom a = poly({0.5, -1.25, 2, 0.75, -0.3, 1.1});
    NmPolynom b = poly({-2, 0.4, 1.5, -0.6});
    for (double t : {-1.7, -0.4, 0.0, 0.9, 2.2}) {
        const double av = direct(a, t), bv = direct(b, t);
        EXPECT_NEAR((a * b)(t), av * bv, 1e-12 * (1 + std::fabs(av * bv)));
        EXPECT_NEAR((a + b)(t), av + bv, 1e-12 * (1 + std::fabs(av + bv)));
        EXPECT_NEAR((a - b)(t), av - bv, 1e-12 * (1 + std::fabs(av - bv)));
    }
    // Multiplying by the zero polynomial without coefficients gives zero.
    NmPolynom z = a * NmPolynom(-1);
    for (double t : {-1.0, 2.0})
        EXPECT_EQ(z(t), 0.0);
}

TEST(NmPolynomTest, DerivativeAndDivision) {
    expectCoefficients(poly({-6, 11, -6, 1}).derivative(), {11, -12, 3});
    expectCoefficients(poly({5}).derivative(), {0.0});
    expectCoefficients(NmPolynom(-1).derivative(), {0.0});

    double r = 0;
    expectCoefficients(poly({-1, 0, 1}).euclid(2.0, r), {2, 1});
    EXPECT_EQ(r, 3.0);
    expectCoefficients(poly({-6, 11, -6, 1}).euclid(1.0, r), {6, -5, 1});
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(poly({4}).euclid(1.0, r).degree(), -1);
    EXPECT_EQ(r, 4.0);

    NmPolynom R;
    expectCoefficients(poly({-1, 0, 1}).euclid(poly({-1, 1}), R), {1, 1});
    expectCoefficients(R, {0.0});
    expectCoefficients(poly({1, 0, 0, 0, 1}).euclid(poly({1, 0, 1}), R), {-1, 0, 1});
    expectCoefficients(R, {2, 0});
    expectCoefficients(poly({5, 3, 0, 2}).euclid(poly({-1, 0, 1}), R), {0, 2});
    expectCoefficients(R, {5, 5});
    expectCoefficients(poly({-6, 11, -6, 1}) / poly({-2, 1}), {3, -4, 1});
    NmPolynom p = poly({-6, 11, -6, 1});
    p /= poly({-3, 1});
    expectCoefficients(p, {2, -3, 1});
    NmPolynom self = poly({2, 1, 3});
    self /= self;
    expectCoefficients(self, {1.0});

    // P = Q D + R at sample points, for a divisor of every degree below P's.
    NmPolynom P = poly({0.7, -1.2, 3.1, 0.4, -2.2, 1.3, 0.9, -0.35});
    for (int e = 0; e <= 6; ++e) {
        NmPolynom D(e);
        for (int k = 0; k <= e; ++k)
            D[k] = 0.5 + 0.3 * k - 0.11 * k * k;
        NmPolynom Q = P.euclid(D, R);
        EXPECT_EQ(Q.degree(), 7 - e);
        EXPECT_EQ(R.degree(), e - 1);
        for (double t : {-1.5, 0.2, 1.1, 2.4}) {
            const double lhs = direct(P, t);
            EXPECT_NEAR(direct(Q, t) * direct(D, t) + direct(R, t), lhs,
                        1e-10 * (1 + std::fabs(lhs)))
                << "divisor degree " << e;
        }
    }

    // A divisor of higher degree: no quotient, and P itself is the remainder, given degree e - 1
    // (its stored coefficients only reach P's own degree).
    NmPolynom low = poly({1, 1});
    NmPolynom Q = low.euclid(poly({-1, 0, 0, 0, 0, 1}), R);
    EXPECT_LT(Q.degree(), 0);
    expectCoefficients(R, {1, 1, 0, 0, 0});
    EXPECT_EQ(Q(3.0), 0.0);
    // A divisor without coefficients divides nothing.
    Q = low.euclid(NmPolynom(-1), R);
    EXPECT_EQ(Q.degree(), -1);
    expectCoefficients(R, {1, 1});
    // The remainder may be the dividend itself.
    NmPolynom d = poly({-1, 0, 1});
    Q = d.euclid(poly({0, 1}), d);
    expectCoefficients(Q, {0, 1});
    expectCoefficients(d, {-1});
}

TEST(NmPolynomTest, EstimateBoundsTheValues) {
    double lo, hi;
    poly({0, 0, 1}).estimate(-1, 1, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -1.0);
    EXPECT_DOUBLE_EQ(hi, 1.0);
    poly({0, 1}).estimate(0, 1, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 1.0);
    // t^3 on [0, 2] is 8 u^3: Bernstein coefficients 0, 0, 0, 8.
    poly({0, 0, 0, 1}).estimate(0, 2, lo, hi);
    EXPECT_NEAR(lo, 0.0, 1e-14);
    EXPECT_DOUBLE_EQ(hi, 8.0);
    poly({3}).estimate(-5, 5, lo, hi);
    EXPECT_EQ(lo, 3.0);
    EXPECT_EQ(hi, 3.0);
    NmPolynom(-1).estimate(0, 1, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);

    // The bounds enclose the polynomial on the interval and are attained at its ends.
    NmPolynom p = poly({0.3, -2, 0.5, 1.7, -0.8, 0.2, 0.05});
    const double a = -1.5, b = 2.5;
    p.estimate(a, b, lo, hi);
    double vmin = p(a), vmax = p(a);
    for (int i = 0; i <= 400; ++i) {
        const double v = direct(p, a + (b - a) * i / 400.0);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    EXPECT_LE(lo, vmin + 1e-12);
    EXPECT_GE(hi, vmax - 1e-12);
    // Shrinking the interval tightens the bounds towards the range.
    double lo2, hi2;
    p.estimate(0.5, 0.5 + 1e-3, lo2, hi2);
    EXPECT_NEAR(lo2, std::min(p(0.5), p(0.501)), 1e-6);
    EXPECT_NEAR(hi2, std::max(p(0.5), p(0.501)), 1e-6);
}

TEST(NmPolynomTest, NewtonRoot) {
    double x = 0.5;
    EXPECT_EQ(poly({-1, 3, -3, 1}).root(x), 1); // (t - 1)^3, accelerated
    EXPECT_NEAR(x, 1.0, 1e-5);
    x = 5.0;
    EXPECT_EQ(poly({-2, 0, 1}).root(x), 1);
    EXPECT_NEAR(x, std::sqrt(2.0), 4e-16);
    x = 0.0;
    EXPECT_EQ(poly({1, 0, 1}).root(x), 0); // t^2 + 1: the slope vanishes at the start
    x = 3.0;
    EXPECT_EQ(poly({1, 0, 1}).root(x), 0); // no real root: the search gives up
    // t^2 + t + 1 (discriminant -3) from -2: Newton visits -1 and then 0, where the value is 1
    // again. Two equal values far above rounding are no root.
    x = -2.0;
    EXPECT_EQ(poly({1, 1, 1}).root(x), 0);
    // A root reached to rounding still counts when Newton stalls there on equal values.
    x = 0.3;
    ASSERT_EQ(poly({-1, 0, 3}).root(x), 1);
    EXPECT_NEAR(x, 1 / std::sqrt(3.0), 1e-15);
    for (double start : {kNaN, kInf, -kInf}) {
        x = start;
        EXPECT_EQ(poly({-2, 0, 1}).root(x), 0);
    }
    x = 1.0;
    EXPECT_EQ(poly({kNaN, 1, 1}).root(x), 0);

    // polish converges from either side: a step that crosses the root is finished inside the
    // bracket it makes.
    for (double start : {1.42, 1.41, 1.2}) {
        x = start;
        EXPECT_EQ(poly({-2, 0, 1}).polish(x), 1);
        EXPECT_NEAR(x, std::sqrt(2.0), 4e-16) << start;
    }
    x = 3.2;
    NmPolynom cubic = poly({-6, 11, -6, 1});
    EXPECT_EQ(cubic.polish(x), 1);
    EXPECT_NEAR(x, 3.0, 4e-15);
    x = 0.8;
    EXPECT_EQ(cubic.root(x), 1);
    EXPECT_EQ(cubic.polish(x), 1);
    EXPECT_NEAR(x, 1.0, 1e-15);
    // Near a triple root the slope is rounding noise: a polish that succeeds may not move far.
    const NmPolynom triple = fromRoots({4, 4, 4, -6, 10}, 2);
    for (double start : {2.0000105704967126, 1.99999, 2.001}) {
        x = start;
        if (triple.polish(x)) {
            EXPECT_LT(std::fabs(x - 2), 1.5 * std::fabs(start - 2)) << start;
        }
    }
    x = 0.0;
    EXPECT_EQ(poly({1, 0, 1}).polish(x), 0);
    x = kNaN;
    EXPECT_EQ(cubic.polish(x), 0);

    // From the root bound the accelerated steps jump into the roots, past two of them here; the
    // plain step that then crosses a root ends on that root, not where it crossed.
    NmPolynom eight = fromRoots({-7, -5, -2, 1, 3, 6, 9, 11}, 4);
    x = -(eight.height() + 1);
    ASSERT_EQ(eight.root(x), 1);
    double nearest = 1e9;
    for (int n : {-7, -5, -2, 1, 3, 6, 9, 11})
        nearest = std::min(nearest, std::fabs(x - n / 4.0));
    EXPECT_LT(nearest, 1e-13);

    double y;
    EXPECT_EQ(poly({2, -3, 1}).root(x, y), 3);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    EXPECT_EQ(poly({-4, 2}).root(x, y), 1); // linear: only the search from below
    EXPECT_NEAR(x, 2.0, 1e-15);
    EXPECT_EQ(poly({3}).root(x, y), 0);
    // A leading coefficient of 0 gives an infinite root bound: no root, not a success there.
    EXPECT_EQ((poly({0, 1, 1}) - poly({0, 0, 1})).root(x, y), 0);
}

TEST(NmPolynomTest, AllRealRoots) {
    struct Case {
        std::initializer_list<double> coeff;
        std::vector<double> roots; // in the order of the answer when ordered is set
        bool ordered;
    };
    const Case cases[] = {
        {{2, -3, 1}, {1, 2}, true},
        {{1, 0, 1}, {}, true},
        {{1, -2, 1}, {1}, true},
        {{-2, 1, 1e-13}, {2}, true},
        {{-6, 11, -6, 1}, {1, 2, 3}, false},
        {{-1e-6, 0, 1}, {-1e-3, 1e-3}, true},
        {{3}, {}, true},
        {{0, 0, 0}, {}, true},
        {{-4, 2}, {2}, true},
        {{6, -5, 1, 0, 0}, {2, 3}, true}, // stored degree 4, normalised to the quadratic
        {{-24, 50, -35, 10, -1}, {1, 2, 3, 4}, false},
        {{1, 0, 0, 0, 1}, {}, true},
        // Real roots beside a complex pair: (t - 1)(t^2 + 1) and (t - 2)(t + 1)(t^2 + t + 1). The
        // searches from both ends of the root bound reach the same real root; it is found once.
        {{-1, 1, -1, 1}, {1}, true},
        {{-2, -3, -2, 0, 1}, {-1, 2}, false},
    };
    for (const Case& c : cases) {
        NmVector roots(7, 9.0); // stale values must not survive
        poly(c.coeff).root(roots);
        ASSERT_EQ(roots.dim(), static_cast<int>(c.roots.size()));
        std::vector<double> got;
        for (int i = 0; i < roots.dim(); ++i)
            got.push_back(roots[i]);
        std::vector<double> want = c.roots;
        if (!c.ordered) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::fabs(want[i])));
    }

    // Exact integer polynomials with known roots, through Newton, deflation and polish. Simple
    // roots come out to rounding, a multiple root to about 16 / multiplicity digits. Deflation
    // by the approximations of a multiple root perturbs what remains, so another multiple root
    // can turn into a nearly complex pair that the search does not accept (its residual is above
    // the fixed 1e-24): such a root may be reported fewer times, or not at all.
    struct Known {
        std::vector<int> n;
        int q;
        bool allWithMultiplicity;
    };
    const Known known[] = {
        {{-3, 5}, 1, true},
        {{-7, -2, 4, 9, 13}, 2, true},
        {{-11, -9, -7, -5, -3, -1, 1, 3, 5, 7, 9, 11}, 4, true},
        {{-13, -10, -7, -5, -2, 1, 3, 6, 9, 11, 14, 17}, 4, true},
        {{8, 9, 10}, 8, true},         // a cluster near 1
        {{-1, -1, 2}, 1, true},        // a double root
        {{1, 1, 3, 3, -2}, 2, false},  // two double roots
        {{4, 4, 4, -6, 10}, 2, false}, // a triple root among simple ones
    };
    for (const Known& k : known) {
        NmPolynom p = fromRoots(k.n, k.q);
        NmVector roots;
        p.root(roots);
        std::vector<double> want;
        for (int n : k.n)
            want.push_back(static_cast<double>(n) / k.q);
        std::sort(want.begin(), want.end());
        std::vector<double> got = sorted(roots);
        auto multiplicity = [&](double r) {
            return static_cast<int>(std::count(want.begin(), want.end(), r));
        };
        auto tolerance = [&](double r) {
            const int m = multiplicity(r);
            return (m == 1 ? 1e-12 : (m == 2 ? 1e-7 : 1e-4)) * std::max(1.0, std::fabs(r));
        };
        if (k.allWithMultiplicity) {
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(got[i], want[i], tolerance(want[i]));
            continue;
        }
        EXPECT_LE(got.size(), want.size());
        EXPECT_FALSE(got.empty());
        for (double g : got) {
            double nearest = want[0];
            for (double w : want)
                if (std::fabs(g - w) < std::fabs(g - nearest))
                    nearest = w;
            EXPECT_NEAR(g, nearest, tolerance(nearest));
        }
        for (double w : want) {
            if (multiplicity(w) != 1)
                continue;
            bool found = false;
            for (double g : got)
                found = found || std::fabs(g - w) <= tolerance(w);
            EXPECT_TRUE(found) << "simple root " << w;
        }
    }
}

TEST(NmPolynomTest, NonFiniteAndDegenerateInputs) {
    NmVector roots;
    poly({kNaN, 1, 1}).root(roots);
    EXPECT_EQ(roots.dim(), 0);
    poly({1, kInf, 1, 2}).root(roots);
    EXPECT_EQ(roots.dim(), 0);
    NmPolynom(-1).root(roots);
    EXPECT_EQ(roots.dim(), 0);
    double lo, hi;
    poly({kNaN, 1}).estimate(0, 1, lo, hi);
    EXPECT_TRUE(std::isnan(lo) || std::isnan(hi));
    EXPECT_EQ(NmPolynom(-1).height(), 0.0);
    EXPECT_EQ(poly({5}).height(), 0.0);
    NmPolynom n = NmPolynom(-1);
    n.normalize(1e-12);
    EXPECT_EQ(n.degree(), -1);
    n.reverse();
    n.negate();
    EXPECT_EQ(n.value(1.0), 0.0);
}

TEST(NmPolynomTest, AllocationFailureNeverCorrupts) {
    const NmPolynom big = poly({0.5, -1.25, 2, 0.75, -0.3, 1.1, 0.2});
    const NmPolynom other = poly({-2, 0.4, 1.5, -0.6, 0.1, 0.3, -1, 2});
    // Each operation either gives the full answer or a clear failure, and returns every block.
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmPolynom s = big + other;
                  if (s.degree() >= 0) {
                      EXPECT_EQ(s.degree(), 7);
                      EXPECT_NEAR(s(0.7), big(0.7) + other(0.7), 1e-12);
                  }
                  NmPolynom m = big * other;
                  if (m.degree() >= 0) {
                      EXPECT_NEAR(m(0.7), big(0.7) * other(0.7), 1e-12);
                  }
                  NmPolynom R;
                  NmPolynom Q = other.euclid(big, R);
                  if (Q.degree() >= 0 && R.degree() >= 0) {
                      EXPECT_NEAR(Q(0.3) * big(0.3) + R(0.3), other(0.3), 1e-12);
                  }
                  NmPolynom d = other.derivative();
                  EXPECT_TRUE(d.degree() == -1 || d.degree() == 6);
                  double qr;
                  NmPolynom e = other.euclid(0.5, qr);
                  EXPECT_EQ(qr, other(0.5));
                  double lo, hi;
                  big.estimate(0, 1, lo, hi);
                  EXPECT_LE(lo, big(0.5));
                  EXPECT_GE(hi, big(0.5));
              }),
              0);

    // In-place operations leave the polynomial as it was when they cannot allocate.
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmPolynom p = poly({1, 2, 3});
                  if (p.degree() != 2)
                      return;
                  p *= other;
                  EXPECT_TRUE(p.degree() == 2 || p.degree() == 9);
                  if (p.degree() == 2)
                      expectCoefficients(p, {1, 2, 3});
                  NmPolynom a = poly({1, 2});
                  if (a.degree() != 1)
                      return;
                  a += other;
                  if (a.degree() == 1)
                      expectCoefficients(a, {1, 2});
                  else
                      EXPECT_EQ(a[1], 2.4);
                  NmPolynom b = poly({4, 3});
                  b = big;
                  if (b.degree() == 1)
                      expectCoefficients(b, {4, 3});
                  else
                      EXPECT_EQ(b[6], 0.2);
                  NmPolynom c = poly({4, 3});
                  c.reset(9);
                  if (c.degree() == 1)
                      expectCoefficients(c, {4, 3});
                  NmPolynom q = other;
                  if (q.degree() != 7)
                      return;
                  q /= big;
                  EXPECT_TRUE(q.degree() == 7 || q.degree() == 1);
              }),
              0);

    const NmPolynom p = fromRoots({-7, -2, 4, 9, 13, 15}, 2);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmVector roots;
                  p.root(roots);
                  if (roots.dim() == 0)
                      return;
                  ASSERT_EQ(roots.dim(), 6);
                  std::vector<double> got = sorted(roots);
                  EXPECT_NEAR(got[0], -3.5, 1e-12);
                  EXPECT_NEAR(got[5], 7.5, 1e-12);
              }),
              0);
}

// A tolerance that is negative or not a number would let every leading coefficient pass as
// negligible and drop any polynomial to a constant: normalize leaves the polynomial as it is.
TEST(NmPolynomTest, NormalizeWithAnUnusableToleranceChangesNothing) {
    for (double tol : {kNaN, -1e-12, -std::numeric_limits<double>::infinity()}) {
        NmPolynom cubic = poly({1, 2, 3, 4});
        cubic.normalize(tol);
        expectCoefficients(cubic, {1, 2, 3, 4});
        // A leading coefficient that is exactly zero stays too: no tolerance was given to
        // judge it by.
        NmPolynom padded = poly({5, 1, 0});
        padded.normalize(tol);
        EXPECT_EQ(padded.degree(), 2) << tol;
    }
    // Zero is a tolerance: it drops exact zeros only.
    NmPolynom padded = poly({5, 1e-300, 0, 0});
    padded.normalize(0.0);
    expectCoefficients(padded, {5, 1e-300});
}
