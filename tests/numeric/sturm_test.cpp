#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "NmPolynom.h"
#include "numeric/NmSturm.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRoots;
using zutest::fromRootsAndPairs;
using zutest::kInf;
using zutest::kNaN;
using zutest::poly;

namespace {

struct Family {
    const char* name;
    std::vector<int> n; // numerators of the roots, repeated for multiple roots
    int q;
    // The chain's tolerances are absolute: a vanished remainder is told from noise at unit
    // scale, negligible values from real ones at the integer form's large scale.
    bool monic;
};

// Known roots: well separated, clustered, multiple, up to degree 12.
const Family kFamilies[] = {
    {"separated12", {-13, -10, -7, -5, -2, 1, 3, 6, 9, 11, 14, 17}, 4, false},
    {"symmetric12", {-11, -9, -7, -5, -3, -1, 1, 3, 5, 7, 9, 11}, 4, false},
    {"integers8", {-4, -3, -2, -1, 1, 2, 3, 4}, 1, false},
    {"pairNearOne", {1024, 1025, -2048, 3072}, 1024, false},
    {"clusterNearZero", {1, 2, 3, 4, 400}, 1000, false},
    {"clusterOfThree", {64, 66, 68, -50, 200}, 128, false},
    {"doubleRoots", {2, 2, -4, 6, 6, 9}, 2, true},
    {"tripleRoot", {3, 3, 3, -1, 5}, 1, true},
    {"doubleAtZero", {0, 0, 7, -3}, 4, true},
};

std::vector<double> distinctRoots(const Family& f) {
    std::vector<double> r;
    for (int n : f.n)
        r.push_back(static_cast<double>(n) / f.q);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

int multiplicity(const Family& f, double root) {
    int m = 0;
    for (int n : f.n)
        m += static_cast<double>(n) / f.q == root;
    return m;
}

int countIn(const std::vector<double>& roots, double a, double b) {
    int c = 0;
    for (double r : roots)
        c += a < r && r <= b;
    return c;
}

} // namespace

TEST(NmSturmTest, AgreeingDigitsAndDegradation) {
    EXPECT_EQ(agreeingDigits(1, 1), 16.0);
    EXPECT_EQ(agreeingDigits(1, -1), 16.0);
    EXPECT_EQ(agreeingDigits(0, 0), 0.0);
    EXPECT_EQ(agreeingDigits(1000, 1001), 3.0);
    EXPECT_EQ(agreeingDigits(-1001, 1000), 3.0);
    EXPECT_EQ(agreeingDigits(0.5, 0), 0.0);
    EXPECT_EQ(agreeingDigits(123.0, 123.5), 3.0);

    NmPolynom p = poly({-1, 0, 1});
    EXPECT_EQ(p.degradation(-1.0), 16.0); // 1 against -1 at the last step
    EXPECT_EQ(p.degradation(0.0), 0.0);
    EXPECT_EQ(poly({1001, 1}).degradation(-1000.0), 3.0);
    EXPECT_EQ(NmPolynom(-1).degradation(2.0), 0.0);
}

TEST(NmSturmTest, CountsOfTheUnitParabola) {
    zutest::CountingHooks hooks;
    NmPolynom p = poly({-1, 0, 1});
    EXPECT_EQ(p.rootCount(0, 0.0), 2);
    // The chain t^2 - 1, 2t, 1: three nodes, each a node block and a polynomial block.
    EXPECT_EQ(hooks.live(), 6);
    EXPECT_EQ(p.rootCount(1, 0.5), 1);
    EXPECT_EQ(p.rootCount(1, 0.0), 1);   // 2t vanishes at 0 and is left out
    EXPECT_EQ(p.rootCount(1, -1.0), -1); // P(-1) = 0 after cancelling 16 digits
    EXPECT_EQ(p.rootCount(-1, 0.5), 1);
    EXPECT_EQ(p.rootCount(-1, -5.0), 0);
    EXPECT_EQ(p.rootCount(-2.0, 0.5, 1e-12), 1);
    EXPECT_EQ(p.rootCount(-2.0, 2.0, 1e-12), 2);
    const long built = hooks.allocations();
    EXPECT_EQ(p.rootCount(0.5, 3.0, 1e-12), 1);
    EXPECT_EQ(hooks.allocations(), built); // the chain is reused

    NmVector lo, hi;
    ASSERT_EQ(p.bracket(lo, hi, 1e-12), 2);
    ASSERT_EQ(lo.dim(), 2);
    EXPECT_EQ(lo[0], -2.0);
    EXPECT_EQ(hi[0], 0.0);
    EXPECT_EQ(lo[1], 0.0);
    EXPECT_EQ(hi[1], 2.0);
    EXPECT_EQ(hooks.live(), 0); // a successful bracket gives the chain up
}

TEST(NmSturmTest, DoubleRootNoRootAndConstant) {
    NmPolynom dbl = poly({2, -3, 0, 1}); // (t - 1)^2 (t + 2)
    EXPECT_EQ(dbl.rootCount(0, 0.0), 2);
    NmVector lo, hi;
    ASSERT_EQ(dbl.bracket(lo, hi, 1e-12), 2);
    EXPECT_TRUE(lo[0] < -2 && -2 <= hi[0]);
    EXPECT_TRUE(lo[1] < 1 && 1 <= hi[1]);

    zutest::CountingHooks hooks;
    NmPolynom none = poly({1, 0, 1});
    NmVector l2(3, 7.0), h2(3, 7.0);
    EXPECT_EQ(none.bracket(l2, h2, 1e-12), 0);
    EXPECT_EQ(l2.dim(), 0);
    EXPECT_EQ(h2.dim(), 0);
    EXPECT_GT(hooks.live(), 0); // without roots the chain stays
    none += NmPolynom(0.0);
    EXPECT_EQ(hooks.live(), 0);

    NmPolynom constant(3.0);
    const long before = hooks.allocations();
    EXPECT_EQ(constant.rootCount(0, 0.0), 0);
    EXPECT_EQ(constant.rootCount(1, 2.0), 0);
    EXPECT_EQ(constant.rootCount(-1.0, 1.0, 1e-12), 0);
    EXPECT_EQ(constant.bracket(l2, h2, 1e-12), 0);
    EXPECT_EQ(NmPolynom(0.0).rootCount(0, 0.0), 0);
    EXPECT_EQ(NmPolynom(-1).rootCount(0, 0.0), 0);
    EXPECT_EQ(hooks.allocations(), before); // no chain for a constant
}

TEST(NmSturmTest, KnownRootsAreCountedIsolatedAndPolished) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        NmPolynom p = fromRoots(f.n, f.q, f.monic);
        const std::vector<double> roots = distinctRoots(f);
        const int m = static_cast<int>(roots.size());
        EXPECT_EQ(p.rootCount(0, 0.0), m);

        // Counts over intervals whose ends are no roots.
        const double ends[] = {-7.3, -2.1, -0.77, -0.013, 0.0031, 0.51, 1.0051, 1.7, 2.9, 4.33};
        for (double a : ends)
            for (double b : ends) {
                if (!(a < b))
                    continue;
                EXPECT_EQ(p.rootCount(a, b, 1e-12), countIn(roots, a, b)) << a << " " << b;
            }
        for (double x : ends) {
            EXPECT_EQ(p.rootCount(1, x), countIn(roots, x, kInf)) << x;
            EXPECT_EQ(p.rootCount(-1, x), countIn(roots, -kInf, x)) << x;
        }

        NmVector lo, hi;
        ASSERT_EQ(p.bracket(lo, hi, 1e-12), m);
        ASSERT_EQ(lo.dim(), m);
        ASSERT_EQ(hi.dim(), m);
        for (int i = 0; i < m; ++i) {
            EXPECT_LT(lo[i], hi[i]);
            if (i > 0) {
                EXPECT_LE(hi[i - 1], lo[i]);
            }
            EXPECT_EQ(countIn(roots, lo[i], hi[i]), 1) << "interval " << i;
            EXPECT_TRUE(lo[i] < roots[i] && roots[i] <= hi[i]) << "interval " << i;
        }

        // Narrow each isolating interval with the counts, then polish. A root of multiplicity k
        // is a simple root of the (k - 1)-th derivative, where it polishes to rounding as well.
        for (int i = 0; i < m; ++i) {
            double a = lo[i], b = hi[i];
            while (b - a > 1e-6 * std::max(1.0, std::fabs(b))) {
                // An irrational split point: the roots are binary fractions.
                const double s = a + (b - a) * 0.41421356;
                const int c = p.rootCount(a, s, 1e-12);
                ASSERT_GE(c, 0);
                if (c == 1)
                    b = s;
                else
                    a = s;
            }
            NmPolynom g(p);
            for (int k = 1; k < multiplicity(f, roots[i]); ++k)
                g = g.derivative();
            double x = (a + b) / 2;
            EXPECT_EQ(g.root(x), 1);
            EXPECT_EQ(g.polish(x), 1);
            EXPECT_NEAR(x, roots[i], 1e-12 * std::max(1.0, std::fabs(roots[i])))
                << "root " << roots[i];
        }
    }
}

TEST(NmSturmTest, ChainFollowsTheCoefficients) {
    zutest::CountingHooks hooks;
    NmPolynom p = poly({-1, 0, 1});
    EXPECT_EQ(p.rootCount(0, 0.0), 2);
    // A constant factor keeps the chain valid; a new coefficient does not.
    p *= -3.0;
    EXPECT_GT(hooks.live(), 0);
    EXPECT_EQ(p.rootCount(0, 0.0), 2);
    p[0] = -1.0;
    EXPECT_EQ(p.rootCount(0, 0.0), 0); // -3t^2 - 1 has none
    p *= 0.0;
    EXPECT_EQ(hooks.live(), 0);
    EXPECT_EQ(p.rootCount(0, 0.0), 0); // the zero polynomial counts as a constant

    // Every releasing operation gives the chain back.
    const NmPolynom base = fromRoots({-3, 1, 4}, 1);
    for (int op = 0; op < 9; ++op) {
        const long before = hooks.live();
        NmPolynom q(base);
        ASSERT_EQ(q.rootCount(0, 0.0), 3);
        ASSERT_GT(hooks.live(), before);
        switch (op) {
        case 0:
            q += NmPolynom(1.0);
            break;
        case 1:
            q -= NmPolynom(1.0);
            break;
        case 2:
            q *= poly({1, 1});
            break;
        case 3:
            q /= poly({1, 1});
            break;
        case 4:
            q = 2.0;
            break;
        case 5:
            q.reset(3);
            break;
        case 6:
            q.normalize(1e-12);
            break;
        case 7:
            q.reverse();
            break;
        case 8:
            q = base;
            break;
        }
        const int dim = q.coeff().dim();
        // Only the coefficients remain, on the heap when there are more than four.
        EXPECT_EQ(hooks.live() - before, dim > 4 ? 1 : 0) << "operation " << op;
    }
    // Copies never take the chain.
    NmPolynom q(base);
    ASSERT_EQ(q.rootCount(0, 0.0), 3);
    const long live = hooks.live();
    NmPolynom copy(q);
    EXPECT_EQ(hooks.live(), live);
    NmPolynom& alias = q;
    q = alias;
    EXPECT_EQ(hooks.live(), live); // self-assignment leaves the chain
}

TEST(NmSturmTest, DegenerateInputsEnd) {
    // An exactly zero leading coefficient: (t^2 + t) - t^2 is the linear t.
    NmPolynom lin = poly({0, 1, 1}) - poly({0, 0, 1});
    EXPECT_EQ(lin.rootCount(0, 0.0), 1);
    NmVector lo, hi;
    ASSERT_EQ(lin.bracket(lo, hi, 1e-12), 1);
    EXPECT_TRUE(lo[0] < 0 && 0 <= hi[0]);

    for (double bad : {kNaN, kInf}) {
        NmPolynom p = poly({-1, bad, 1});
        EXPECT_EQ(p.rootCount(0, 0.0), -1);
        EXPECT_EQ(p.rootCount(-1.0, 1.0, 1e-12), -1);
        EXPECT_EQ(p.bracket(lo, hi, 1e-12), -1);
        EXPECT_EQ(lo.dim(), 0);
    }

    NmPolynom p = fromRoots({-2, 1, 5}, 1);
    EXPECT_EQ(p.rootCount(-kInf, kInf, 1e-12), 3);
    EXPECT_EQ(p.rootCount(0.0, kInf, 1e-12), 2);
    EXPECT_EQ(p.rootCount(1, -kInf), 3);
    EXPECT_EQ(p.rootCount(3.0, 3.0, 1e-12), 0); // empty intervals
    EXPECT_EQ(p.rootCount(4.0, -4.0, 1e-12), 0);
    EXPECT_EQ(p.rootCount(kNaN, 4.0, 1e-12), -1);
    EXPECT_EQ(p.rootCount(1, kNaN), -1);
    // A zero tolerance still separates exact roots; NaN or negative ones end with some answer.
    NmPolynom z = fromRoots({-2, 1, 5}, 1);
    ASSERT_EQ(z.bracket(lo, hi, 0.0), 3);
    EXPECT_TRUE(lo[0] < -2 && -2 <= hi[0] && lo[1] < 1 && 1 <= hi[1] && lo[2] < 5 && 5 <= hi[2]);
    for (double tol : {kNaN, -1.0}) {
        NmPolynom q = fromRoots({-2, 1, 5}, 1);
        const int n = q.bracket(lo, hi, tol);
        EXPECT_LE(n, 3);
        EXPECT_EQ(lo.dim(), n < 0 ? 0 : n);
    }

    // Coefficients so far apart in magnitude that the root bound overflows.
    NmPolynom wide = poly({-1e300, 0, 1e-300});
    EXPECT_EQ(wide.bracket(lo, hi, 1e-12), -1);

    // At the integer form's scale the absolute tolerance misses the common divisor, so the
    // double root 1 counts as two roots that no split point can tell apart (the counts around
    // it are unreliable): the search gives both the same interval around 1 and ends.
    NmPolynom noisy = fromRoots({2, 2, -4, 6, 6, 9}, 2);
    const int nm = noisy.bracket(lo, hi, 1e-12);
    ASSERT_GE(nm, 1);
    ASSERT_LE(nm, 6);
    bool shared = false;
    for (int i = 0; i < nm; ++i) {
        EXPECT_LT(lo[i], hi[i]);
        if (i > 0) {
            EXPECT_LE(lo[i - 1], lo[i]);
            shared = shared || (lo[i - 1] == lo[i] && hi[i - 1] == hi[i]);
        }
    }
    EXPECT_TRUE(shared);

    // A near double root whose remainder, at this scale, stays far above the tolerance: the
    // rounded coefficients hold two roots about 1e-8 apart, and bisection separates them.
    const double r = 1.0 + 4.4e-16;
    NmPolynom close = poly({1e30 * r, -1e30 * (1 + r), 1e30});
    ASSERT_EQ(close.bracket(lo, hi, 1e-12), 2);
    EXPECT_LE(hi[0], lo[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(lo[i] > 1 - 1e-7 && hi[i] < 1 + 1e-7) << lo[i] << " " << hi[i];
}

TEST(NmSturmTest, AllocationFailureNeverCorrupts) {
    const NmPolynom base = fromRoots({-7, -5, -2, 1, 3, 6, 9}, 2);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmPolynom p(base);
                  if (p.degree() != 7)
                      return;
                  const int n = p.rootCount(0, 0.0);
                  EXPECT_TRUE(n == 7 || n == -1);
                  const int c = p.rootCount(-0.77, 2.9, 1e-12);
                  EXPECT_TRUE(c == 2 || c == -1);
                  NmVector lo, hi;
                  const int m = p.bracket(lo, hi, 1e-12);
                  if (m < 0) {
                      EXPECT_EQ(lo.dim(), 0);
                      EXPECT_EQ(hi.dim(), 0);
                      return;
                  }
                  ASSERT_EQ(m, 7);
                  ASSERT_EQ(lo.dim(), 7);
                  ASSERT_EQ(hi.dim(), 7);
                  EXPECT_TRUE(lo[0] < -3.5 && -3.5 <= hi[0]);
                  EXPECT_TRUE(lo[6] < 4.5 && 4.5 <= hi[6]);
              }),
              0);
}

TEST(NmSturmTest, CertainCountOfTheKnownFamilies) {
    // Simple roots well apart are counted; a multiple root leaves the count uncertain, since
    // rounding cannot tell the chain's common divisor from a remainder that almost vanishes.
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const NmPolynom p = fromRoots(f.n, f.q, f.monic);
        const int m = static_cast<int>(distinctRoots(f).size());
        const int count = certainRootCount(p, p.degree());
        if (m < static_cast<int>(f.n.size()))
            EXPECT_EQ(count, -1);
        else if (std::string(f.name) == "separated12" || std::string(f.name) == "symmetric12" ||
                 std::string(f.name) == "integers8")
            EXPECT_EQ(count, m);
        else
            EXPECT_TRUE(count == m || count == -1) << count;
    }
}

TEST(NmSturmTest, CertainCountBesideComplexPairs) {
    struct Case {
        const char* name;
        std::vector<int> n;
        std::vector<std::pair<int, int>> pairs;
        int q;
    };
    const Case cases[] = {
        {"no real root", {}, {{0, 1}, {3, 2}}, 1},
        {"one pair", {-3, 1, 4}, {{1, 1}}, 1},
        {"two pairs", {-19, -18, -5, 6}, {{-6, 1}, {3, 2}}, 2},
        {"three pairs", {-7, 2}, {{-5, 3}, {0, 1}, {6, 4}}, 4},
        {"pairs over the roots", {-1, 1}, {{-1, 1}, {1, 1}}, 1},
        // An even polynomial: its odd coefficients, and those of every other element of the
        // chain, are exactly 0 and stay so.
        {"even", {-7, -5, -3, -1, 1, 3, 5, 7}, {}, 2},
        {"even with a pair", {-3, 3}, {{0, 2}}, 1},
        {"linear", {5}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NmPolynom p;
        ASSERT_TRUE(fromRootsAndPairs(c.n, c.pairs, c.q, p));
        EXPECT_EQ(certainRootCount(p, p.degree()), static_cast<int>(c.n.size()));
        // A positive or negative scale, however large or small, keeps every sign of the chain.
        for (double s : {-1.0, 0x1p-900, 0x1p900, -0x1p-1000}) {
            NmPolynom scaled(p);
            scaled *= s;
            EXPECT_EQ(certainRootCount(scaled, scaled.degree()), static_cast<int>(c.n.size())) << s;
        }
    }
}

TEST(NmSturmTest, CertainCountOfASeededTable) {
    // Real roots n / q at least 1 / q apart and distinct complex pairs with imaginary parts of at
    // least 1 / q, of degrees 3 to 8: the count is never wrong.
    std::uint64_t state = 4711;
    const auto draw = [&state](int lo, int hi) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    };
    int uncertain = 0, total = 0, low = 0, lowUncertain = 0;
    for (int draws = 0; draws < 3000; ++draws) {
        const int q = 1 << draw(0, 2);
        const int real = draw(0, 6), pairs = draw(0, 3);
        if (real + 2 * pairs < 3 || real + 2 * pairs > 8)
            continue;
        std::vector<int> n;
        while (static_cast<int>(n.size()) < real) {
            const int x = draw(-20, 20);
            if (std::find(n.begin(), n.end(), x) == n.end())
                n.push_back(x);
        }
        std::vector<std::pair<int, int>> mk;
        while (static_cast<int>(mk.size()) < pairs) {
            const std::pair<int, int> z(draw(-12, 12), draw(1, 8));
            if (std::find(mk.begin(), mk.end(), z) == mk.end())
                mk.push_back(z);
        }
        NmPolynom p;
        if (!fromRootsAndPairs(n, mk, q, p))
            continue;
        const int count = certainRootCount(p, p.degree());
        ++total;
        uncertain += count == -1;
        EXPECT_TRUE(count == real || count == -1) << count << " for " << real;
        if (p.degree() <= 6) {
            ++low;
            lowUncertain += count == -1;
        }
    }
    EXPECT_GT(total, 1500);
    // Uncertain counts are rare: where exact arithmetic would drop a degree of the chain, as
    // for two pairs placed symmetrically about a point (a polynomial (t - c)^4 + b), rounding
    // leaves tiny coefficients that the bounds cannot decide.
    EXPECT_LE(lowUncertain, low / 100);
    EXPECT_LT(uncertain, total / 20);
}

TEST(NmSturmTest, CertainCountOfNearRootsIsNeverWrong) {
    // Roots n / q and n' / q for q a power of 3, 5 or 7 up to 2^26, so that the chain rounds:
    // two or three roots 1 / q to 3 / q apart, a complex pair 1 / q off the real axis, beside
    // integer roots and pairs. The chain's remainders come down to the rounding level, where a
    // count without error bounds goes wrong for about one in a hundred of them; the count is
    // right or refused, and still certain for many.
    std::uint64_t state = 2024;
    const auto draw = [&state](long long lo, long long hi) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<long long>((state >> 20) % static_cast<std::uint64_t>(hi - lo + 1));
    };
    using Coefficients = std::vector<__int128>;
    const auto times = [](Coefficients& c, const Coefficients& f) {
        Coefficients next(c.size() + f.size() - 1, 0);
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = 0; j < f.size(); ++j)
                next[i + j] += c[i] * f[j];
        c = next;
    };
    int total = 0, certain = 0;
    for (int draws = 0; draws < 20000; ++draws) {
        const int base = draw(0, 2) == 0 ? 3 : (draw(0, 1) ? 5 : 7);
        __int128 q = 1;
        for (int k = draw(3, 16); k > 0; --k)
            q *= base;
        if (q > (static_cast<__int128>(1) << 26))
            continue;
        const __int128 n = draw(-3 * static_cast<long long>(q), 3 * static_cast<long long>(q));
        // n / q, ..., (n + 3) / q are no integers, so no root is found twice.
        bool integral = false;
        for (int k = 0; k <= 3; ++k)
            integral = integral || (n + k) % q == 0;
        if (integral)
            continue;
        Coefficients c{1};
        int real = 0;
        switch (draw(0, 3)) {
        case 0: // two roots
            times(c, {-n, q});
            times(c, {-(n + draw(1, 3)), q});
            real = 2;
            break;
        case 1: // a pair close to the axis
            times(c, {n * n + 1, -2 * q * n, q * q});
            break;
        case 2: // three roots
            for (int k = 0; k < 3; ++k)
                times(c, {-(n + k), q});
            real = 3;
            break;
        default: // a pair close to the axis over a root
            times(c, {n * n + 1, -2 * q * n, q * q});
            times(c, {-n, q});
            real = 1;
            break;
        }
        for (int extra = static_cast<int>(draw(0, 3)); extra > 0; --extra) {
            const __int128 r = draw(-9, 9);
            if (draw(0, 1)) {
                times(c, {-r, 1});
                ++real;
            } else {
                times(c, {r * r + 1, -2 * r, 1});
            }
        }
        NmPolynom p(static_cast<int>(c.size()) - 1);
        bool exact = true;
        for (size_t k = 0; k < c.size(); ++k) {
            const double x = static_cast<double>(c[k]);
            exact = exact && static_cast<__int128>(x) == c[k];
            p[static_cast<int>(k)] = x;
        }
        if (!exact || p.degree() < 3)
            continue;
        const int count = certainRootCount(p, p.degree());
        ++total;
        certain += count >= 0;
        EXPECT_TRUE(count == real || count == -1) << count << " for " << real;
    }
    EXPECT_GT(total, 5000);
    EXPECT_GT(certain, total / 3);
}

TEST(NmSturmTest, CertainCountRefusesWhatItCannotDecide) {
    // (t - 1)^3, a double root beside a simple one, and the double root 0.
    for (const NmPolynom& p : {poly({-1, 3, -3, 1}), fromRoots({2, 2, -3}, 1), poly({0, 0, 1, 1})})
        EXPECT_EQ(certainRootCount(p, p.degree()), -1);
    // Degrees outside 1 .. kCertainCountDegree, a zero leading coefficient, numbers that are not
    // finite.
    EXPECT_EQ(certainRootCount(poly({3}), 0), -1);
    NmPolynom high(kCertainCountDegree + 1);
    high[0] = -1;
    high[kCertainCountDegree + 1] = 1;
    EXPECT_EQ(certainRootCount(high, high.degree()), -1);
    NmPolynom top(kCertainCountDegree);
    top[0] = -1;
    top[kCertainCountDegree] = 1; // t^32 - 1, at the largest degree counted
    EXPECT_EQ(certainRootCount(top, top.degree()), 2);
    EXPECT_EQ(certainRootCount(poly({-1, 0, 0}), 2), -1);
    EXPECT_EQ(certainRootCount(poly({-1, kNaN, 1}), 2), -1);
    EXPECT_EQ(certainRootCount(poly({-1, 0, kInf}), 2), -1);
    // The derivative overflows.
    EXPECT_EQ(certainRootCount(poly({-1, 0, 1e308}), 2), -1);
    // Only the first d + 1 coefficients count: t^2 - 1 read as its linear part -1 + 0 t is
    // refused, read whole it has two roots.
    EXPECT_EQ(certainRootCount(poly({-1, 0, 1}), 1), -1);
    EXPECT_EQ(certainRootCount(poly({-1, 0, 1}), 2), 2);
}
