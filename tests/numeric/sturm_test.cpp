#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "NmPolynom.h"
#include "numeric/NmSturm.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::fromRoots;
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
