// Every real root of root(roots), on polynomials whose roots are known exactly: integer
// coefficients, exact in doubles, of products of (q t - n) with small integers n and q, so that
// the roots n / q are exact too and the check does not depend on the code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NmPolynom.h"
#include "NmTrigPoly.h"
#include "support/NumericHelpers.h"

namespace {

// A small deterministic generator, so that the table of cases is the same everywhere.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : mState(seed) {}
    // An integer in [lo, hi].
    int in(int lo, int hi) {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<int>((mState >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    }

private:
    std::uint64_t mState;
};

// The coefficients of prod (q t - n_i), lowest power first; false when one of them is not exact
// in a double.
bool exactProduct(const std::vector<int>& n, int q, std::vector<double>& c) {
    std::vector<__int128> a{1};
    for (int r : n) {
        std::vector<__int128> next(a.size() + 1, 0);
        for (size_t k = 0; k < a.size(); ++k) {
            next[k + 1] += q * a[k];
            next[k] -= r * a[k];
        }
        a = next;
    }
    const __int128 limit = static_cast<__int128>(1) << 53;
    c.clear();
    for (__int128 x : a) {
        if (x > limit || x < -limit)
            return false;
        c.push_back(static_cast<double>(static_cast<long long>(x)));
    }
    return true;
}

// How far a root r of multiplicity m of the polynomial c can be placed from the values of c in
// double arithmetic. The values are known to the Horner rounding bound B = 4 (d + 1) eps
// sum |c_k| |r|^k. A simple root then moves by about eps sum |c_k| |r|^k / |P'(r)|, and the
// tolerance is 1e-12 unless four times that is larger (roots far out in a polynomial of high
// degree). A double root moves by sqrt(2 B / |P''(r)|) under a perturbation B of the values: the
// tolerance is twice that.
double tolerance(const std::vector<double>& c, double r, int m) {
    double magnitude = 0, d1 = 0, d2 = 0, power = 1;
    for (size_t k = 0; k < c.size(); ++k) {
        magnitude += std::fabs(c[k]) * power;
        power *= std::fabs(r);
    }
    for (size_t k = 1; k < c.size(); ++k)
        d1 += k * c[k] * std::pow(r, static_cast<int>(k) - 1);
    for (size_t k = 2; k < c.size(); ++k)
        d2 += k * (k - 1) * c[k] * std::pow(r, static_cast<int>(k) - 2);
    if (m == 1)
        return std::max(1e-12, 4 * DBL_EPSILON * magnitude / std::fabs(d1));
    const double bound = 4.0 * static_cast<double>(c.size()) * DBL_EPSILON * magnitude;
    return 2 * std::sqrt(2 * bound / std::fabs(d2));
}

NmPolynom polynomial(const std::vector<double>& c) {
    NmPolynom p(static_cast<int>(c.size()) - 1);
    for (size_t k = 0; k < c.size(); ++k)
        p[static_cast<int>(k)] = c[k];
    return p;
}

// Every distinct value of want (the real roots, repeated for multiple ones) is among the roots of
// the polynomial c within its tolerance, every answer lies within the tolerance of one of them,
// and a polynomial with simple real roots only gives exactly their number.
void expectRootsOf(const std::vector<double>& c, std::vector<double> want,
                   const std::string& name) {
    NmVector roots;
    polynomial(c).root(roots);
    std::sort(want.begin(), want.end());
    std::vector<double> distinct = want;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto multiplicity = [&](double r) {
        return static_cast<int>(std::count(want.begin(), want.end(), r));
    };
    for (double r : distinct) {
        double nearest = HUGE_VAL;
        for (int i = 0; i < roots.dim(); ++i)
            nearest = std::min(nearest, std::fabs(roots[i] - r));
        EXPECT_LE(nearest, tolerance(c, r, multiplicity(r))) << name << ": root " << r;
    }
    for (int i = 0; i < roots.dim(); ++i) {
        bool near = false;
        for (double r : distinct)
            near = near || std::fabs(roots[i] - r) <= tolerance(c, r, multiplicity(r));
        EXPECT_TRUE(near) << name << ": no root at " << roots[i];
    }
    if (distinct.size() == want.size()) {
        EXPECT_EQ(roots.dim(), static_cast<int>(want.size())) << name;
    }
}

// Every distinct root n_i / q is found within its tolerance, every answer lies within the
// tolerance of one of them, and a polynomial with simple roots only gives exactly its degree.
void expectAllRoots(const std::vector<int>& n, int q, const char* family) {
    std::vector<double> c;
    if (!exactProduct(n, q, c))
        return;
    std::vector<double> want;
    for (int x : n)
        want.push_back(static_cast<double>(x) / q);
    std::string name = family;
    name += ":";
    for (int x : n)
        name += " " + std::to_string(x);
    name += " / " + std::to_string(q);
    expectRootsOf(c, want, name);
}

// The same for the real roots n_i / q beside the complex pairs (m_j +- i k_j) / q.
void expectRealRoots(const std::vector<int>& n, const std::vector<std::pair<int, int>>& pairs,
                     int q, const char* family) {
    NmPolynom p;
    if (!zutest::fromRootsAndPairs(n, pairs, q, p))
        return;
    std::vector<double> c;
    for (int k = 0; k <= p.degree(); ++k)
        c.push_back(p[k]);
    std::vector<double> want;
    std::string name = family;
    name += ":";
    for (int x : n) {
        want.push_back(static_cast<double>(x) / q);
        name += " " + std::to_string(x);
    }
    name += " and";
    for (const auto& mk : pairs)
        name += " (" + std::to_string(mk.first) + " +- " + std::to_string(mk.second) + " i)";
    name += " / " + std::to_string(q);
    expectRootsOf(c, want, name);
}

// d distinct integers in [lo, hi], at least gap apart.
std::vector<int> spread(Draws& draws, int d, int lo, int hi, int gap) {
    std::vector<int> n;
    while (static_cast<int>(n.size()) < d) {
        const int x = draws.in(lo, hi);
        bool apart = true;
        for (int y : n)
            apart = apart && std::abs(x - y) >= gap;
        if (apart)
            n.push_back(x);
    }
    return n;
}

} // namespace

TEST(NmPolynomAllRoots, EightRootsThatNewtonFromTheBoundJumpsAcross) {
    // (t^2 - 0.25)(t^2 - 2.25)(t^2 - 6.25)(t^2 - 12.25): from the root bound, the accelerated
    // Newton steps jump across the roots, and Newton with deflation finds none of them.
    const NmPolynom p = polynomial({43.06640625, 0, -201.8125, 0, 123.375, 0, -21, 0, 1});
    NmVector roots;
    p.root(roots);
    ASSERT_EQ(roots.dim(), 8);
    std::vector<double> got;
    for (int i = 0; i < roots.dim(); ++i)
        got.push_back(roots[i]);
    std::sort(got.begin(), got.end());
    const double want[] = {-3.5, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.5};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12);
}

TEST(NmPolynomAllRoots, SeededTableOfAllRealRootPolynomials) {
    Draws draws(20240612);
    for (int d = 1; d <= 12; ++d) {
        for (int draw = 0; draw < 40; ++draw) {
            // Roots n / 4 in [-5, 5], at least 0.5 apart.
            expectAllRoots(spread(draws, d, -20, 20, 2), 4, "separated");
            // A cluster of two to four roots 1/16 apart among roots in [-3, 3].
            std::vector<int> clustered;
            const int centre = draws.in(-24, 24), size = std::min(d, draws.in(2, 4));
            for (int i = 0; i < size; ++i)
                clustered.push_back(centre + i);
            while (static_cast<int>(clustered.size()) < d) {
                const int x = draws.in(-48, 48);
                if (std::find(clustered.begin(), clustered.end(), x) == clustered.end())
                    clustered.push_back(x);
            }
            expectAllRoots(clustered, 16, "clustered");
            if (d >= 2) {
                // One double root among simple ones.
                std::vector<int> n = spread(draws, d - 1, -20, 20, 2);
                n.push_back(n[draws.in(0, d - 2)]);
                expectAllRoots(n, 4, "double");
            }
            if (d >= 4) {
                // Two double roots.
                std::vector<int> n = spread(draws, d - 2, -20, 20, 2);
                n.push_back(n[0]);
                n.push_back(n[1]);
                expectAllRoots(n, 4, "two doubles");
            }
        }
    }
}

TEST(NmPolynomAllRoots, DoubleRootsBesideSimpleOnes) {
    // Cases where Newton and deflation reach only some roots, or reach a double root only to
    // the square root of the rounding: the missing ones are completed.
    const struct {
        std::vector<int> n;
        int q;
    } cases[] = {
        {{-17, -10, -17}, 4},
        {{2, 8, -17, -4, 17, -8, 17}, 4},
        {{-12, 14, -19, 7, 17, -15, -3, -6, 5, 11, 19, 19}, 4},
        {{1, -3, 12, -19, -16, 9, -11, 7, 15, 9}, 4},
        {{-9, 2, -20, 15, 12, -16, 18, 6, -11, 0, 18}, 4},
        {{0, 4, -2, -17, -7, 12, -4, 17, 4}, 4},
        {{12, 7, -11, 14, -5, -2, 2, -11}, 4},
        {{19, 11, -13, 8, -1, -10, -17, 13, 3, -19, 19, 11}, 4},
        {{9, 20, 16, 11, 9, 20}, 4},
        {{-11, -3, -11, -3}, 4},
        {{-20, 3, -1, 1, 10, -20, 3}, 4},
    };
    for (const auto& c : cases)
        expectAllRoots(c.n, c.q, "table");
}

TEST(NmPolynomAllRoots, ComplexPairsGiveOnlyTheRealRoots) {
    // (t^2 + 1)(t - 2)(t + 3)(4 t - 1)(t^2 - 2 t + 5)(t^2 + 0.5 t + 0.25): three real roots
    // beside three complex pairs, one of them close to the real axis.
    NmPolynom p = polynomial({1, 0, 1});
    for (const std::vector<double>& f : std::vector<std::vector<double>>{
             {-2, 1}, {3, 1}, {-1, 4}, {5, -2, 1}, {0.25, 0.5, 1}, {1e-6, 0, 1}})
        p *= polynomial(f);
    NmVector roots;
    p.root(roots);
    std::vector<double> got;
    for (int i = 0; i < roots.dim(); ++i)
        got.push_back(roots[i]);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], -3, 1e-12);
    EXPECT_NEAR(got[1], 0.25, 1e-12);
    EXPECT_NEAR(got[2], 2, 1e-12);
}

TEST(NmPolynomAllRoots, TangentPointOfATrigonometricEquation) {
    // (cos(t - 0.9) - 1)(cos(t - 0.15) - cos 2.15): the line tangent to the unit circle at 0.9
    // times the chord through the points at -2 and 2.3. The tangent point is a double root of
    // the quartic in tan(t / 2), now placed to full precision; the expression's slope vanishes
    // there exactly, and the angle is still a root.
    const double a1 = std::cos(0.9), b1 = std::sin(0.9), c1 = -1.0;
    const double a2 = std::cos(0.15), b2 = std::sin(0.15), c2 = -std::cos(-2.15);
    const NmTrigPoly p(a1 * a2, a1 * b2 + a2 * b1, b1 * b2, a1 * c2 + a2 * c1, b1 * c2 + b2 * c1,
                       c1 * c2);
    NmVector roots;
    p.solve(roots);
    bool tangent = false, first = false, second = false;
    for (int i = 0; i < roots.dim(); ++i) {
        const double t = std::remainder(roots[i], 2 * M_PI);
        tangent = tangent || std::fabs(t - 0.9) < 1e-7;
        first = first || std::fabs(t + 2.0) < 1e-12;
        second = second || std::fabs(t - 2.3) < 1e-12;
        EXPECT_LT(std::fabs(p.value(roots[i])), 1e-15);
    }
    EXPECT_TRUE(tangent && first && second) << roots.dim() << " roots";
}

TEST(NmPolynomAllRoots, SeededTableOfRealRootsAmongComplexPairs) {
    // Real roots n / 4 at least 0.5 apart in [-5, 5] beside distinct complex pairs (m +- i k) / 4
    // with k from 1 to 8, of degrees 3 to 12. Where Newton and deflation find every real root,
    // the answer stands; where they miss one, it is completed.
    Draws draws(8675309);
    for (int draw = 0; draw < 600; ++draw) {
        const int pairs = draws.in(1, 4);
        const int real = draws.in(pairs == 1 ? 1 : 0, 12 - 2 * pairs);
        std::vector<std::pair<int, int>> mk;
        while (static_cast<int>(mk.size()) < pairs) {
            const std::pair<int, int> z(draws.in(-20, 20), draws.in(1, 8));
            if (std::find(mk.begin(), mk.end(), z) == mk.end())
                mk.push_back(z);
        }
        expectRealRoots(spread(draws, real, -20, 20, 2), mk, 4, "pairs");
    }
}

TEST(NmPolynomAllRoots, RootsThatNewtonMissesBesideComplexPairs) {
    // (2t + 19)(2t + 18)(2t + 5)(2t - 6) ((2t + 6)^2 + 1) ((2t - 3)^2 + 4): Newton and deflation
    // find two of the four real roots, which are fewer than the count of the Sturm chain.
    expectRealRoots({-19, -18, -5, 6}, {{-6, 1}, {3, 2}}, 2, "missed");
    NmVector roots;
    polynomial({-4935060, -42504, 1815308, -243600, -430672, -21120, 30016, 5376, 256}).root(roots);
    const std::vector<double> got = zutest::sorted(roots);
    ASSERT_EQ(got.size(), 4u);
    const double want[] = {-9.5, -9.0, -2.5, 3.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12);
}

TEST(NmPolynomAllRoots, AnEvaluationThatOverflowsIsNoRoot) {
    // Newton on the derivatives of these polynomials runs off to values near 1e100, where the
    // evaluation overflows and infinity looked like a root that vanishes within its (infinite)
    // rounding bound: such values were answered as roots, and real roots were lost beside them.
    // The roots are those of a 50-digit computation.
    const struct {
        std::vector<double> c;
        std::vector<double> roots;
    } cases[] = {
        {{0, -0.6, 0, 0.28, 0, 0.14, -0.8, 0, 0, 0, 0.64}, {0.0, 1.0767403761671238}},
        {{-0.96, 0, 0, 0, -0.25, -0.24, 0, 0.65, 0.55, -0.1, -0.31, 0.05},
         {1.1268494216749545, 1.726732048295699, 6.1812365608883741}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.c.size() - 1));
        NmVector roots;
        polynomial(c.c).root(roots);
        const std::vector<double> got = zutest::sorted(roots);
        ASSERT_EQ(got.size(), c.roots.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.roots[i], 1e-12 * std::max(1.0, std::fabs(c.roots[i])));
    }
}
