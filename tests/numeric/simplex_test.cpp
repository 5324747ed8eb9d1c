#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "NmMatrix.h"
#include "support/CountingHooks.h"

namespace {

typedef std::vector<std::vector<double>> Rows;

// A tableau in the routines' form, with its row kinds and nonnegative (kind 3) columns.
struct Tableau {
    Tableau(const Rows& a, const std::vector<double>& rhs, const std::vector<int>& kinds)
        : m(static_cast<int>(a.size())), n(a.empty() ? 0 : static_cast<int>(a[0].size())), A(m, n),
          b(m), rowKinds(m), colKinds(n, 3), rowLabels(m), colLabels(n), c(n), z(0) {
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j)
                A(i, j) = a[i][j];
            b[i] = rhs[i];
            rowKinds.entries[i] = kinds[i];
            rowLabels.entries[i] = 100 + i;
        }
        for (int j = 0; j < n; ++j)
            colLabels.entries[j] = j;
    }
    int feasible(double tol) { return A.feasible(b, rowKinds, colKinds, tol); }
    int feasible8(double tol) {
        return A.feasible(b, rowKinds, rowLabels, c, colKinds, colLabels, z, tol);
    }
    int optimal(double tol) {
        return A.optimal(b, rowKinds, rowLabels, c, colKinds, colLabels, z, tol);
    }
    // The value of the variable with this label: a row's b, or 0 for a column.
    double valueOf(int label) const {
        for (int i = 0; i < m; ++i)
            if (rowLabels.entries[i] == label)
                return b[i];
        return 0.0;
    }

    int m, n;
    NmMatrix A;
    NmVector b;
    NmIntVec rowKinds, colKinds, rowLabels, colLabels;
    NmVector c;
    double z;
};

// Gaussian elimination with partial pivoting, independent of the library; false when singular.
bool gaussSolve(Rows a, std::vector<double> r, std::vector<double>& x) {
    const int n = static_cast<int>(r.size());
    for (int j = 0; j < n; ++j) {
        int p = j;
        for (int i = j + 1; i < n; ++i)
            if (std::fabs(a[i][j]) > std::fabs(a[p][j]))
                p = i;
        if (std::fabs(a[p][j]) < 1e-9)
            return false;
        std::swap(a[p], a[j]);
        std::swap(r[p], r[j]);
        for (int i = j + 1; i < n; ++i) {
            const double f = a[i][j] / a[j][j];
            for (int k = j; k < n; ++k)
                a[i][k] -= f * a[j][k];
            r[i] -= f * r[j];
        }
    }
    x.assign(n, 0.0);
    for (int i = n - 1; i >= 0; --i) {
        double s = r[i];
        for (int k = i + 1; k < n; ++k)
            s -= a[i][k] * x[k];
        x[i] = s / a[i][i];
    }
    return true;
}

// The vertices of {x >= 0, b_i - A_i x = 0 (kind 0) or >= 0 (kind 1)} by enumeration of every
// choice of n active constraints. A nonempty set has a vertex, since x >= 0 bounds it below.
std::vector<std::vector<double>> vertices(const Rows& a, const std::vector<double>& b,
                                          const std::vector<int>& kinds, int n) {
    const int m = static_cast<int>(a.size());
    const double eps = 1e-9;
    std::vector<std::vector<double>> found;
    auto admissible = [&](const std::vector<double>& x) {
        for (int j = 0; j < n; ++j)
            if (x[j] < -eps)
                return false;
        for (int i = 0; i < m; ++i) {
            double s = b[i];
            for (int j = 0; j < n; ++j)
                s -= a[i][j] * x[j];
            if ((kinds[i] == 0 && std::fabs(s) > eps) || s < -eps)
                return false;
        }
        return true;
    };
    std::vector<int> pick(n);
    for (int k = 0; k < n; ++k)
        pick[k] = k;
    const int total = m + n;
    while (n > 0) {
        Rows sys(n, std::vector<double>(n, 0.0));
        std::vector<double> rhs(n, 0.0), x;
        for (int k = 0; k < n; ++k) {
            if (pick[k] < m) {
                sys[k] = a[pick[k]];
                rhs[k] = b[pick[k]];
            } else {
                sys[k][pick[k] - m] = 1.0;
            }
        }
        if (gaussSolve(sys, rhs, x) && admissible(x))
            found.push_back(x);
        int k = n - 1;
        while (k >= 0 && pick[k] == total - n + k)
            --k;
        if (k < 0)
            break;
        ++pick[k];
        for (int q = k + 1; q < n; ++q)
            pick[q] = pick[q - 1] + 1;
    }
    return found;
}

} // namespace

TEST(NmMatrixSimplexTest, EquationsAreExchangedOrRetired) {
    {
        Tableau t({{1}}, {2}, {0});
        EXPECT_EQ(t.feasible(1e-10), NmMatrix::kSimplexFeasible);
        EXPECT_EQ(t.rowKinds.entries[0], 3);
        EXPECT_EQ(t.colKinds.entries[0], 0);
        EXPECT_EQ(t.b[0], 2.0);
    }
    {
        // x = -2 has no nonnegative solution; the only column is fixed after the exchange, so
        // no column can enter (and none is read out of bounds).
        Tableau t({{1}}, {-2}, {0});
        EXPECT_EQ(t.feasible(1e-10), NmMatrix::kSimplexInfeasible);
    }
    {
        Tableau t({{0, 0}}, {1e-12}, {0});
        EXPECT_EQ(
            t.A.exequal(t.b, t.rowKinds, t.rowLabels, t.c, t.colKinds, t.colLabels, t.z, 1e-10),
            NmMatrix::kSimplexFeasible);
        EXPECT_EQ(t.rowKinds.entries[0], 2);
        Tableau u({{0, 0}}, {0.5}, {0});
        EXPECT_EQ(
            u.A.exequal(u.b, u.rowKinds, u.rowLabels, u.c, u.colKinds, u.colLabels, u.z, 1e-10),
            NmMatrix::kSimplexInfeasible);
    }
    {
        // The labels travel with the exchange: row 100 and column 1 swap.
        Tableau t({{0, 2}}, {4}, {0});
        ASSERT_EQ(
            t.A.exequal(t.b, t.rowKinds, t.rowLabels, t.c, t.colKinds, t.colLabels, t.z, 1e-10),
            NmMatrix::kSimplexFeasible);
        EXPECT_EQ(t.rowLabels.entries[0], 1);
        EXPECT_EQ(t.colLabels.entries[1], 100);
        EXPECT_EQ(t.b[0], 2.0);
    }
    // x + y = s with 0 <= x, y <= 1 holds for s = 1.5, not for s = 2.5.
    for (double s : {1.5, 2.5}) {
        Tableau t({{1, 1}, {1, 0}, {0, 1}}, {s, 1, 1}, {0, 1, 1});
        EXPECT_EQ(t.feasible(1e-10),
                  s < 2 ? NmMatrix::kSimplexFeasible : NmMatrix::kSimplexInfeasible);
    }
}

// Random small systems with integer data, decided against an enumeration of vertices: the
// answer is never wrong, and the budget is not spent on them.
TEST(NmMatrixSimplexTest, RandomSystemsAgreeWithVertexEnumeration) {
    std::mt19937 rng(12345u);
    std::uniform_int_distribution<int> u(-4, 4);
    int decided[2] = {0, 0};
    for (int trial = 0; trial < 1500; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 4);
        const int equations = static_cast<int>(rng() % 3);
        const int m = equations + 1 + static_cast<int>(rng() % 4);
        const bool eightArgs = trial % 2 == 1;
        Rows a(m, std::vector<double>(n));
        std::vector<double> b(m);
        std::vector<int> kinds(m);
        for (int i = 0; i < m; ++i) {
            kinds[i] = (!eightArgs && i < equations) ? 0 : 1;
            b[i] = u(rng);
            for (int j = 0; j < n; ++j)
                a[i][j] = u(rng);
        }
        const bool exists = !vertices(a, b, kinds, n).empty();
        Tableau t(a, b, kinds);
        const int got = eightArgs ? t.feasible8(1e-9) : t.feasible(1e-9);
        ASSERT_EQ(got, exists ? NmMatrix::kSimplexFeasible : NmMatrix::kSimplexInfeasible)
            << "trial " << trial;
        ++decided[exists ? 1 : 0];
        if (exists) {
            // The basic solution reached satisfies every row within tol.
            for (int i = 0; i < m; ++i)
                if (t.rowKinds.entries[i] == 1 || t.rowKinds.entries[i] == 3) {
                    EXPECT_GT(t.b[i], -1e-9);
                }
        }
    }
    EXPECT_GT(decided[0], 250);
    EXPECT_GT(decided[1], 250);
}

// The containment test of a parallelogram, as the bound blocks pose it, against the
// coordinates of the point in the edge basis.
TEST(NmMatrixSimplexTest, ParallelogramContainment) {
    const double e1[2] = {3.0, 1.0}, e2[2] = {-1.0, 2.0}, base[2] = {0.5, -1.0};
    const double det = e1[0] * e2[1] - e2[0] * e1[1];
    std::mt19937 rng(5u);
    std::uniform_real_distribution<double> u(-3.0, 5.0);
    int inside = 0, outside = 0;
    for (int k = 0; k < 400; ++k) {
        const double px = u(rng), py = u(rng);
        const double dx = px - base[0], dy = py - base[1];
        const double l1 = (dx * e2[1] - e2[0] * dy) / det;
        const double l2 = (e1[0] * dy - dx * e1[1]) / det;
        const double margin = std::fmin(std::fmin(std::fabs(l1), std::fabs(1 - l1)),
                                        std::fmin(std::fabs(l2), std::fabs(1 - l2)));
        if (margin < 1e-6)
            continue;
        const bool in = l1 > 0 && l1 < 1 && l2 > 0 && l2 < 1;
        Tableau t({{e1[0], e2[0]}, {e1[1], e2[1]}, {1, 0}, {0, 1}}, {dx, dy, 1, 1}, {0, 0, 1, 1});
        EXPECT_EQ(t.feasible(1e-10), in ? 1 : 0) << px << " " << py;
        ++(in ? inside : outside);
    }
    EXPECT_GT(inside, 25);
    EXPECT_GT(outside, 50);
}

// Two segments p + l e and q + m f, l and m in [0, 1], meet when l e - m f = q - p is feasible:
// the disjointness test of two one-edge blocks, against the crossing parameters.
TEST(NmMatrixSimplexTest, SegmentsMeetExactlyWhenFeasible) {
    std::mt19937 rng(17u);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    int meet = 0, apart = 0;
    for (int k = 0; k < 400; ++k) {
        const double p[2] = {u(rng), u(rng)}, e[2] = {u(rng), u(rng)};
        const double q[2] = {u(rng), u(rng)}, f[2] = {u(rng), u(rng)};
        const double cross = e[0] * f[1] - e[1] * f[0];
        if (std::fabs(cross) < 1e-3)
            continue;
        const double w[2] = {q[0] - p[0], q[1] - p[1]};
        const double l = (w[0] * f[1] - w[1] * f[0]) / cross;
        const double m = (w[0] * e[1] - w[1] * e[0]) / cross;
        const double margin = std::fmin(std::fmin(std::fabs(l), std::fabs(1 - l)),
                                        std::fmin(std::fabs(m), std::fabs(1 - m)));
        if (margin < 1e-6)
            continue;
        const bool crosses = l > 0 && l < 1 && m > 0 && m < 1;
        Tableau t({{e[0], -f[0]}, {e[1], -f[1]}, {1, 0}, {0, 1}}, {w[0], w[1], 1, 1}, {0, 0, 1, 1});
        EXPECT_EQ(t.feasible(1e-10), crosses ? 1 : 0);
        ++(crosses ? meet : apart);
    }
    EXPECT_GT(meet, 10);
    EXPECT_GT(apart, 30);
}

TEST(NmMatrixSimplexTest, OptimalFindsKnownOptima) {
    // Maximise x + y with x + 2y <= 4, 3x + y <= 6: the optimum 14/5 at (8/5, 6/5).
    Tableau t({{1, 2}, {3, 1}}, {4, 6}, {1, 1});
    t.c[0] = t.c[1] = -1.0;
    ASSERT_EQ(t.optimal(1e-10), NmMatrix::kSimplexFeasible);
    EXPECT_NEAR(t.z, 2.8, 1e-14);
    EXPECT_NEAR(t.valueOf(0), 1.6, 1e-14);
    EXPECT_NEAR(t.valueOf(1), 1.2, 1e-14);

    // The first phase runs before the objective: x >= 1 is the row s = -1 + x.
    Tableau f({{-1}}, {-1}, {1});
    ASSERT_EQ(f.feasible8(1e-10), NmMatrix::kSimplexFeasible);
    EXPECT_EQ(f.valueOf(0), 1.0);

    // Maximise x with x - y <= 1: unbounded.
    Tableau ub({{1, -1}}, {1}, {1});
    ub.c[0] = -1.0;
    EXPECT_EQ(ub.optimal(1e-10), NmMatrix::kSimplexInfeasible);
    // An infeasible first phase: x + y <= -1.
    Tableau inf({{1, 1}}, {-1}, {1});
    inf.c[0] = -1.0;
    EXPECT_EQ(inf.optimal(1e-10), NmMatrix::kSimplexInfeasible);
}

// Random bounded programs (a box row on every variable): when optimal answers, its value is the
// best vertex; when it gives up, the program had an optimum, so the answer is "undecided"
// rather than the "unbounded" or "infeasible" of a 0.
TEST(NmMatrixSimplexTest, OptimalAgreesWithVertexEnumeration) {
    std::mt19937 rng(77u);
    int solved = 0, undecided = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 3);
        const int m = 1 + static_cast<int>(rng() % 4);
        Rows a;
        std::vector<double> b;
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(n);
            for (double& x : row)
                x = static_cast<int>(rng() % 7) - 2;
            a.push_back(row);
            b.push_back(static_cast<int>(rng() % 7) - 1);
        }
        a.push_back(std::vector<double>(n, 1.0)); // sum of x at most 10 bounds the program
        b.push_back(10.0);
        std::vector<int> kinds(a.size(), 1);
        std::vector<double> c(n);
        for (double& x : c)
            x = static_cast<int>(rng() % 7) - 4;
        const std::vector<std::vector<double>> vs = vertices(a, b, kinds, n);
        Tableau t(a, b, kinds);
        for (int j = 0; j < n; ++j)
            t.c[j] = c[j];
        const int got = t.optimal(1e-9);
        if (vs.empty()) {
            EXPECT_NE(got, NmMatrix::kSimplexFeasible) << trial;
            continue;
        }
        double best = -1e300;
        for (const std::vector<double>& x : vs) {
            double w = 0;
            for (int j = 0; j < n; ++j)
                w -= c[j] * x[j];
            best = std::fmax(best, w);
        }
        ASSERT_NE(got, NmMatrix::kSimplexInfeasible) << "trial " << trial;
        if (got == NmMatrix::kSimplexFeasible) {
            EXPECT_NEAR(t.z, best, 1e-9) << trial;
            ++solved;
        } else {
            ++undecided;
        }
    }
    EXPECT_GT(solved, 500);
    // The no-ratio-test rule cycles now and then; each time it is reported as such.
    EXPECT_GT(undecided, 0);
}

// A bounded feasible program (x = 0 is feasible; rows 2, 1 and 3 bound every variable) on
// which the exchanges cycle until the cap: the answer is undecided, not 0.
TEST(NmMatrixSimplexTest, GivingUpIsReportedDistinctly) {
    const Rows a = {{4, 4, 1, 2, -2}, {2, 1, 0, 3, 0}, {4, 1, 1, 0, 0}, {3, 1, 3, -1, 4}};
    const std::vector<double> b = {3, 4, 4, 3};
    const std::vector<int> kinds(4, 1);
    Tableau t(a, b, kinds);
    const double c[5] = {1, -3, -4, -3, 2};
    for (int j = 0; j < 5; ++j)
        t.c[j] = c[j];
    EXPECT_EQ(t.optimal(1e-9), NmMatrix::kSimplexUndecided);
    EXPECT_FALSE(vertices(a, b, kinds, 5).empty());
    Tableau again(a, b, kinds);
    EXPECT_EQ(again.feasible(1e-9), NmMatrix::kSimplexFeasible);
}

TEST(NmMatrixSimplexTest, BadInputAndEmptyTableaux) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Rows a = {{1, 1}, {1, 0}, {0, 1}};
    const std::vector<double> b = {1.5, 1, 1};
    const std::vector<int> kinds = {0, 1, 1};
    for (int at = 0; at < 3 * 2 + 3; ++at) {
        Tableau t(a, b, kinds);
        if (at < 6)
            t.A(at / 2, at % 2) = nan;
        else
            t.b[at - 6] = nan;
        EXPECT_EQ(t.feasible(1e-10), NmMatrix::kSimplexUndecided) << at;
        Tableau u(a, b, {1, 1, 1});
        if (at < 6)
            u.A(at / 2, at % 2) = nan;
        else
            u.b[at - 6] = nan;
        EXPECT_EQ(u.optimal(1e-10), NmMatrix::kSimplexUndecided) << at;
    }
    {
        Tableau t(a, b, kinds);
        EXPECT_EQ(t.feasible(nan), NmMatrix::kSimplexUndecided);
        Tableau u(a, b, {1, 1, 1});
        u.c[1] = nan;
        EXPECT_EQ(u.optimal(1e-10), NmMatrix::kSimplexUndecided);
        EXPECT_EQ(u.feasible8(1e-10), NmMatrix::kSimplexUndecided);
    }
    {
        // Kind and label vectors of the wrong size are not read.
        Tableau t(a, b, kinds);
        NmIntVec shortKinds(2, 1);
        EXPECT_EQ(t.A.feasible(t.b, shortKinds, t.colKinds, 1e-10), NmMatrix::kSimplexUndecided);
        NmVector shortB(2, 1.0);
        EXPECT_EQ(t.A.feasible(shortB, t.rowKinds, t.colKinds, 1e-10), NmMatrix::kSimplexUndecided);
        NmIntVec shortLabels(1);
        EXPECT_EQ(
            t.A.optimal(t.b, t.rowKinds, shortLabels, t.c, t.colKinds, t.colLabels, t.z, 1e-10),
            NmMatrix::kSimplexUndecided);
    }
    {
        // A zero tolerance: the only column has a zero entry, which must not be divided by.
        Tableau t({{0}}, {-1}, {1});
        EXPECT_EQ(t.feasible(0.0), NmMatrix::kSimplexInfeasible);
        EXPECT_EQ(t.feasible8(0.0), NmMatrix::kSimplexInfeasible);
        EXPECT_EQ(t.A(0, 0), 0.0);
        EXPECT_EQ(t.b[0], -1.0);
    }
    {
        // No rows: nothing to satisfy. No columns: the rows alone decide.
        Tableau none(Rows{}, {}, {});
        EXPECT_EQ(none.feasible(1e-10), NmMatrix::kSimplexFeasible);
        EXPECT_EQ(none.feasible8(1e-10), NmMatrix::kSimplexFeasible);
        Tableau pos({{}, {}}, {1, 0}, {1, 0});
        ASSERT_EQ(pos.A.rowDim(), 2);
        EXPECT_EQ(pos.feasible(1e-10), NmMatrix::kSimplexFeasible);
        Tableau neg({{}, {}}, {-1, 0}, {1, 0});
        EXPECT_EQ(neg.feasible(1e-10), NmMatrix::kSimplexInfeasible);
        Tableau eq({{}}, {1}, {0});
        EXPECT_EQ(eq.feasible(1e-10), NmMatrix::kSimplexInfeasible);
    }
}

// The routines work in place: not a single allocation.
TEST(NmMatrixSimplexTest, NoAllocation) {
    Tableau t({{1, 1}, {1, 0}, {0, 1}}, {1.5, 1, 1}, {0, 1, 1});
    Tableau o({{1, 2}, {3, 1}}, {4, 6}, {1, 1});
    o.c[0] = o.c[1] = -1.0;
    zutest::CountingHooks hooks;
    EXPECT_EQ(t.feasible(1e-10), 1);
    EXPECT_EQ(o.optimal(1e-10), 1);
    EXPECT_EQ(hooks.allocations(), 0);
}
