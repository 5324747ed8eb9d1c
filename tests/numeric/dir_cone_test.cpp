#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "NmMatrix.h"
#include "NmVector.h"
#include "numeric/NmDirCone.h"
#include "numeric/NmPointList.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::vec;

namespace {

using Pt = std::vector<double>;

NmDirCone cone(const Pt& axis, const std::vector<Pt>& widths) {
    std::vector<const double*> rows;
    for (const Pt& w : widths)
        rows.push_back(w.data());
    NmDirCone c;
    c.set(static_cast<int>(axis.size()), axis.data(), static_cast<int>(widths.size()), rows.data());
    return c;
}

// A list of (zero position, tangent) entries.
void fillTangents(NmPointList& list, int n, const std::vector<Pt>& tangents) {
    for (const Pt& t : tangents) {
        Pt entry(n, 0.0);
        entry.insert(entry.end(), t.begin(), t.end());
        ASSERT_EQ(list.insert(vec(entry)), 1);
    }
}

// A cone given by an orthonormal frame (a, b1, b2) and the half-widths h1, h2 of its
// rectangular cross-section at unit distance, built as the fitted cones are. The direction test
// of this form is exact and independent of the simplex.
struct FrameCone {
    int n;
    Pt a, b1, b2;
    double h1, h2;
    NmDirCone make() const {
        Pt s0(n), s1(n);
        for (int i = 0; i < n; ++i) {
            s0[i] = h1 * b1[i] - (n == 3 ? h2 * b2[i] : 0);
            s1[i] = h1 * b1[i] + (n == 3 ? h2 * b2[i] : 0);
        }
        return n == 2 ? cone(a, {s0}) : cone(a, {s0, s1});
    }
    // Strictly inside by a relative margin.
    bool holds(const Pt& d, double margin) const {
        double along = 0, x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            along += d[i] * a[i];
            x += d[i] * b1[i];
            if (n == 3)
                y += d[i] * b2[i];
        }
        return along > 0 && std::abs(x) < (h1 - margin) * along &&
               (n == 2 || std::abs(y) < (h2 - margin) * along);
    }
    // Directions spread over the cone, its boundary included.
    std::vector<Pt> samples(int steps) const {
        std::vector<Pt> out;
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j <= (n == 3 ? steps : 0); ++j) {
                const double x = h1 * (2.0 * i / steps - 1), y = h2 * (2.0 * j / steps - 1);
                Pt d(n);
                for (int c = 0; c < n; ++c)
                    d[c] = a[c] + x * b1[c] + (n == 3 ? y * b2[c] : 0);
                out.push_back(d);
            }
        return out;
    }
};

FrameCone randomFrameCone(std::mt19937& rng, int n, double maxWidth) {
    std::normal_distribution<double> g(0, 1);
    std::uniform_real_distribution<double> u(0, maxWidth);
    FrameCone f{n, Pt(n), Pt(n), Pt(n), u(rng), u(rng)};
    // Gram-Schmidt on random vectors.
    std::vector<Pt*> frame = {&f.a, &f.b1, &f.b2};
    for (int v = 0; v < n; ++v) {
        Pt& w = *frame[v];
        for (int i = 0; i < n; ++i)
            w[i] = g(rng);
        for (int p = 0; p < v; ++p) {
            double d = 0;
            for (int i = 0; i < n; ++i)
                d += w[i] * (*frame[p])[i];
            for (int i = 0; i < n; ++i)
                w[i] -= d * (*frame[p])[i];
        }
        double len = 0;
        for (int i = 0; i < n; ++i)
            len += w[i] * w[i];
        for (int i = 0; i < n; ++i)
            w[i] /= std::sqrt(len);
    }
    if (n == 2)
        f.h2 = 0;
    return f;
}

} // namespace

TEST(NmDirConeTest, SetAndDegeneracy) {
    NmDirCone c;
    EXPECT_TRUE(c.isCleared());
    const double zero[] = {0, 0, 0};
    c.setAxis(3, zero);
    EXPECT_TRUE(c.isCleared());
    const double x[] = {1, 0};
    c.setAxis(2, x);
    EXPECT_FALSE(c.isCleared());
    EXPECT_EQ(c.halfWidthCount(), 0);
    EXPECT_EQ(c.angle(), 0.0);

    EXPECT_TRUE(cone({1, 0}, {{2, 0}}).isCleared());
    NmDirCone kept = cone({1, 0}, {{0, 0.5}});
    ASSERT_FALSE(kept.isCleared());
    EXPECT_EQ(kept.halfWidthCount(), 1);
    EXPECT_NEAR(kept.angle(), 2 * std::atan(0.5), 1e-15);
    // A parallelogram cross-section around the axis point, and one beside it.
    EXPECT_TRUE(cone({0, 0, 1}, {{0, 0, 1.5}, {1, 0, 0}}).isCleared());
    NmDirCone three = cone({0, 0, 1}, {{1, -1, 0}, {1, 1, 0}});
    EXPECT_FALSE(three.isCleared());
    EXPECT_NEAR(three.angle(), 2 * std::atan(std::sqrt(2.0)), 1e-14);
    // Bad input clears.
    EXPECT_TRUE(cone({NAN, 1}, {}).isCleared());
    EXPECT_TRUE(cone({1, 0}, {{NAN, 1}}).isCleared());
    EXPECT_TRUE(cone({1, 0, 0}, {{0, 1, 0}, {0, 0, 1}, {0, 1, 1}}).isCleared());
}

TEST(NmDirConeTest, ContainsAlongTheAxisAndInsideTheGenerators) {
    const double a[] = {2, 0};
    NmDirCone c;
    c.setAxis(2, a);
    const double d1[] = {std::cos(1e-4), std::sin(1e-4)}, d2[] = {std::cos(1e-2), std::sin(1e-2)},
                 opposite[] = {-1, 0}, tiny[] = {1e-8, -1e-8};
    EXPECT_EQ(c.contains(a, 1e-6), 1);
    EXPECT_EQ(c.contains(d1, 1e-6), 1);
    EXPECT_EQ(c.contains(d2, 1e-6), 0);
    EXPECT_EQ(c.contains(opposite, 1e-6), 0);
    EXPECT_EQ(c.containsLine(opposite, 1e-6), 1);
    EXPECT_EQ(c.contains(tiny, 1e-6), 1);

    NmDirCone w = cone({1, 0}, {{0, 0.5}});
    struct Case {
        double x, y;
        int in;
    } cases[] = {{1, 0.49, 1}, {1, -0.5, 1}, {3, 1, 1}, {1, 0.51, 0}, {-1, 0, 0}, {0, 1, 0}};
    for (const Case& k : cases) {
        const double v[] = {k.x, k.y};
        EXPECT_EQ(w.contains(v, 1e-9), k.in) << k.x << "," << k.y;
    }
    // The cleared cone covers everything; so does a direction that cannot be judged.
    NmDirCone cleared;
    EXPECT_EQ(cleared.contains(opposite, 1e-9), 1);
    EXPECT_EQ(cleared.angle(), M_PI);
    const double nan[] = {NAN, 1};
    EXPECT_EQ(w.contains(nan, 1e-9), 1);
}

TEST(NmDirConeTest, Disjointness) {
    const double h30 = std::tan(M_PI / 6), h50 = std::tan(50 * M_PI / 180);
    NmDirCone x30 = cone({1, 0}, {{0, h30}}), y30 = cone({0, 1}, {{h30, 0}});
    NmDirCone x50 = cone({1, 0}, {{0, h50}}), y50 = cone({0, 1}, {{h50, 0}});
    EXPECT_EQ(x30.isDisjoint(y30, 1e-9), 1);
    EXPECT_EQ(x50.isDisjoint(y50, 1e-9), 0);
    EXPECT_EQ(x30.isDisjoint(x30.negated(), 1e-9), 1);
    EXPECT_EQ(x30.isLineDisjoint(x30.negated(), 1e-9), 0);
    EXPECT_EQ(x30.isLineDisjoint(y30, 1e-9), 1);
    // Axis-only cones against cones.
    NmDirCone ray;
    const double d[] = {1, 0.2};
    ray.setAxis(2, d);
    EXPECT_EQ(ray.isDisjoint(x30, 1e-9), 0);
    EXPECT_EQ(x30.isDisjoint(ray, 1e-9), 0);
    EXPECT_EQ(ray.isDisjoint(y30, 1e-9), 1);
    // The cleared cone meets everything.
    NmDirCone cleared;
    EXPECT_EQ(cleared.isDisjoint(x30, 1e-9), 0);
    EXPECT_EQ(x30.isDisjoint(cleared, 1e-9), 0);
    EXPECT_EQ(x30.isLineDisjoint(cleared, 1e-9), 0);
    // 3D: pyramids about x and y.
    NmDirCone px = cone({1, 0, 0}, {{0, 0.3, -0.3}, {0, 0.3, 0.3}});
    NmDirCone py = cone({0, 1, 0}, {{0.3, 0, -0.3}, {0.3, 0, 0.3}});
    NmDirCone pxy = cone({1, 1, 0}, {{0, 0, -0.1}, {0, 0, 0.1}});
    EXPECT_EQ(px.isDisjoint(py, 1e-9), 1);
    EXPECT_EQ(px.isDisjoint(pxy, 1e-9), 1);
    NmDirCone wide = cone({1, 1, 0}, {{-0.8, 0.8, -0.1}, {-0.8, 0.8, 0.1}});
    EXPECT_EQ(px.isDisjoint(wide, 1e-9), 0);
    // Dimensions that differ are never reported apart.
    EXPECT_EQ(px.isDisjoint(x30, 1e-9), 0);
    // Nothing that the simplex cannot decide is reported apart, or outside.
    EXPECT_EQ(px.isDisjoint(py, NAN), 0);
    EXPECT_EQ(x30.isLineDisjoint(y30, NAN), 0);
    const double across[] = {0, 1, 0};
    ASSERT_EQ(px.contains(across, 1e-9), 0);
    EXPECT_EQ(px.contains(across, NAN), 1);
}

// A tolerance that is negative or not a number decides nothing, so the cones claim nothing: an
// axis-only cone once judged every other direction outside against it, and so reported cones
// apart that share directions.
TEST(NmDirConeTest, AnUnusableToleranceClaimsNothing) {
    NmDirCone rayX, rayXY, rayY;
    const double x[] = {1, 0}, xy[] = {1, 1}, y[] = {0, 1};
    rayX.setAxis(2, x);
    rayXY.setAxis(2, xy);
    rayY.setAxis(2, y);
    const double h30 = std::tan(M_PI / 6);
    NmDirCone x30 = cone({1, 0}, {{0, h30}}), wide = cone({1, 1}, {{-1, 1}});
    for (double tol : {static_cast<double>(NAN), -1e-9}) {
        EXPECT_EQ(rayX.contains(y, tol), 1) << tol;
        EXPECT_EQ(x30.contains(y, tol), 1) << tol;
        EXPECT_EQ(rayX.containsLine(y, tol), 1) << tol;
        EXPECT_EQ(rayX.isDisjoint(rayY, tol), 0) << tol;
        EXPECT_EQ(rayXY.isDisjoint(wide, tol), 0) << tol;
        EXPECT_EQ(wide.isDisjoint(rayX, tol), 0) << tol;
        EXPECT_EQ(x30.isDisjoint(x30.negated(), tol), 0) << tol;
        EXPECT_EQ(rayX.isLineDisjoint(rayY, tol), 0) << tol;
    }
    // The same questions with a usable tolerance have definite answers.
    EXPECT_EQ(rayX.contains(y, 1e-9), 0);
    EXPECT_EQ(rayX.isDisjoint(rayY, 1e-9), 1);
    EXPECT_EQ(x30.isDisjoint(x30.negated(), 1e-9), 1);
}

TEST(NmDirConeTest, FitArcsAndCircles) {
    // A 60-degree arc: half-angle 30 degrees about the chord direction.
    NmPointList arc(4);
    std::vector<Pt> tangents;
    for (int i = 0; i <= 60; ++i) {
        const double t = i * M_PI / 180;
        tangents.push_back({-std::sin(t), std::cos(t)});
    }
    fillTangents(arc, 2, tangents);
    NmDirCone c;
    ASSERT_EQ(c.fit(arc, 2, 0, arc.last), 1);
    ASSERT_EQ(c.halfWidthCount(), 1);
    EXPECT_NEAR(c.angle(), M_PI / 3, 1e-12);
    const NmVector& ax = c.axisVector();
    const double len = std::sqrt(ax * ax);
    EXPECT_NEAR(ax[0] / len, -0.5, 1e-12);
    EXPECT_NEAR(ax[1] / len, std::sqrt(0.75), 1e-12);
    for (const Pt& t : tangents)
        EXPECT_EQ(c.contains(t.data(), 1e-9), 1);

    // A full circle: tangents point every way.
    NmPointList circle(4);
    tangents.clear();
    for (int i = 0; i < 360; i += 5)
        tangents.push_back({-std::sin(i * M_PI / 180), std::cos(i * M_PI / 180)});
    fillTangents(circle, 2, tangents);
    EXPECT_EQ(c.fit(circle, 2, 0, circle.last), 0);

    // A half circle seen as lines: reversed tangents give a cone of lines and 0.
    NmPointList zigzag(4);
    fillTangents(zigzag, 2, {{1, 0.1}, {-1, 0.1}, {1, -0.1}});
    EXPECT_EQ(c.fit(zigzag, 2, 0, zigzag.last), 0);
    ASSERT_FALSE(c.isCleared());
    for (const Pt& t : std::vector<Pt>{{1, 0.1}, {-1, 0.1}, {1, -0.1}})
        EXPECT_EQ(c.containsLine(t.data(), 1e-9), 1);
}

TEST(NmDirConeTest, FitHoldsTangentsLeaningBothWays) {
    // Tangents 30 degrees off the axis, leaning along both transverse axes at once: the sine
    // of the transverse angle alone (0.354) would give half-widths of 0.378, too narrow for
    // their offsets of 0.408 in the cross-section.
    const double c30 = std::cos(M_PI / 6), s = std::sin(M_PI / 6) / std::sqrt(2.0);
    std::vector<Pt> tangents = {{c30, s, s}, {c30, -s, s}, {c30, s, -s}, {c30, -s, -s}};
    NmPointList list(6);
    fillTangents(list, 3, tangents);
    NmDirCone c;
    ASSERT_EQ(c.fit(list, 3, 0, list.last), 1);
    EXPECT_EQ(c.halfWidthCount(), 2);
    for (const Pt& t : tangents)
        EXPECT_EQ(c.contains(t.data(), 1e-9), 1);
    // Tight: a direction just outside the corner is not in.
    const Pt outside = {c30, 1.05 * s, 1.05 * s};
    EXPECT_EQ(c.contains(outside.data(), 1e-9), 0);
}

TEST(NmDirConeTest, FitBadRuns) {
    NmDirCone c = cone({1, 0}, {{0, 0.5}});
    NmPointList still(4);
    fillTangents(still, 2, {{0, 0}, {1e-7, 0}, {0, -1e-8}});
    EXPECT_EQ(c.fit(still, 2, 0, still.last), 0);
    EXPECT_TRUE(c.isCleared());
    NmPointList withNan(4);
    fillTangents(withNan, 2, {{1, 0}, {NAN, 0}, {1, 0.1}});
    c = cone({1, 0}, {{0, 0.5}});
    EXPECT_EQ(c.fit(withNan, 2, 0, withNan.last), 0);
    EXPECT_TRUE(c.isCleared());
    NmPointList single(4);
    fillTangents(single, 2, {{0, 3}});
    ASSERT_EQ(c.fit(single, 2, 0, 0), 1);
    EXPECT_EQ(c.angle(), 0.0);
    const double up[] = {0, 1};
    EXPECT_EQ(c.contains(up, 1e-12), 1);
    EXPECT_EQ(c.fit(single, 2, 0, 5), 0);
    EXPECT_EQ(c.fit(single, 3, 0, 0), 0); // entries too short
    NmPointList empty;
    EXPECT_EQ(c.fit(empty, 2, 0, 0), 0);
    // Coincident tangents: the cone of one direction.
    NmPointList same(6);
    fillTangents(same, 3, {{0, 1, 1}, {0, 2, 2}, {0, 0.5, 0.5}});
    ASSERT_EQ(c.fit(same, 3, 0, same.last), 1);
    EXPECT_NEAR(c.angle(), 0.0, 1e-7);
    const double diag[] = {0, 1, 1};
    EXPECT_EQ(c.contains(diag, 1e-9), 1);
}

TEST(NmDirConeTest, RandomFitsContainTheirTangents) {
    std::mt19937 rng(8080);
    std::normal_distribution<double> g(0, 1);
    int fitted = 0, lines = 0;
    for (int round = 0; round < 1500; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        const FrameCone f = randomFrameCone(rng, n, round % 3 == 0 ? 3.0 : 0.6);
        // Tangents inside the frame cone, of random lengths; now and then one reversed.
        const int count = 1 + static_cast<int>(rng() % 30);
        const bool flip = rng() % 5 == 0;
        std::vector<Pt> tangents;
        for (int j = 0; j < count; ++j) {
            std::uniform_real_distribution<double> u(-1, 1);
            const double x = f.h1 * u(rng), y = f.h2 * u(rng);
            const double len = std::pow(10.0, static_cast<double>(rng() % 9) - 4);
            Pt t(n);
            for (int i = 0; i < n; ++i)
                t[i] = len * (f.a[i] + x * f.b1[i] + (n == 3 ? y * f.b2[i] : 0));
            if (flip && j % 2 == 1)
                for (double& v : t)
                    v = -v;
            tangents.push_back(t);
        }
        NmPointList list(2 * n);
        fillTangents(list, n, tangents);
        NmDirCone c;
        const int r = c.fit(list, n, 0, list.last);
        if (c.isCleared()) {
            EXPECT_EQ(r, 0);
            continue;
        }
        (r ? fitted : lines)++;
        for (const Pt& t : tangents) {
            if (r) {
                ASSERT_EQ(c.contains(t.data(), 1e-9), 1) << "round " << round;
            } else {
                ASSERT_EQ(c.containsLine(t.data(), 1e-9), 1) << "round " << round;
            }
        }
    }
    EXPECT_GT(fitted, 600);
    EXPECT_GT(lines, 100);
}

TEST(NmDirConeTest, FitsOfFlatAndNarrowTangentSetsContainThem) {
    // Tangents of short pieces of space curves lie nearly in a plane: one transverse spread
    // is far below the other, or both are tiny. The tangents that set the half-widths lie on
    // the fitted cone's faces, and the cone must still contain every one of them at the
    // tolerances the intersection engine passes. 200 seeds; the cone stays close to the
    // spread it was fitted to.
    int flat = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        const int n = seed % 4 == 0 ? 2 : 3;
        FrameCone f = randomFrameCone(rng, n, 1.0);
        f.h1 = std::pow(10.0, -8 * u(rng)) * (0.2 + u(rng));
        f.h2 = n == 3 ? (seed % 5 == 0 ? 0.0 : f.h1 * std::pow(10.0, -12 * u(rng))) : 0.0;
        if (n == 3 && f.h2 < 1e-4 * f.h1)
            ++flat;
        // Tangents over the rectangle of the cross-section, its corners and edges included,
        // of random lengths.
        std::vector<Pt> tangents;
        const int count = 3 + static_cast<int>(rng() % 20);
        for (int j = 0; j < count; ++j) {
            double x = 2 * u(rng) - 1, y = 2 * u(rng) - 1;
            if (j < 4) {
                x = j % 2 ? 1 : -1;
                y = j / 2 ? 1 : -1;
            }
            const double len = std::pow(10.0, 4 * u(rng) - 2);
            Pt t(n);
            for (int i = 0; i < n; ++i)
                t[i] = len * (f.a[i] + x * f.h1 * f.b1[i] + (n == 3 ? y * f.h2 * f.b2[i] : 0));
            tangents.push_back(t);
        }
        NmPointList list(2 * n);
        fillTangents(list, n, tangents);
        NmDirCone c;
        ASSERT_EQ(c.fit(list, n, 0, list.last), 1) << "seed " << seed;
        for (const double tol : {1e-9, 1e-10, 1e-12})
            for (size_t j = 0; j < tangents.size(); ++j)
                ASSERT_EQ(c.contains(tangents[j].data(), tol), 1)
                    << "seed " << seed << " tangent " << j << " tol " << tol << " widths " << f.h1
                    << ", " << f.h2;
        // Not much wider than the spread (the axis may lean by up to the spread), and a flat
        // cone stays flat: a twentieth of the wide spread across it is allowed, a fifth is out
        // (where that is well above the tolerance, which lets directions that close pass).
        EXPECT_LE(c.angle(), 2 * std::atan(2.1 * std::hypot(f.h1, f.h2)) + 1e-9) << "seed " << seed;
        if (n == 3 && f.h2 < 1e-3 * f.h1 && f.h1 < 0.1 && f.h1 > 1e-5) {
            for (const double side : {-0.2, 0.2}) {
                Pt across(n);
                for (int i = 0; i < n; ++i)
                    across[i] = f.a[i] + side * f.h1 * f.b2[i];
                EXPECT_EQ(c.contains(across.data(), 1e-9), 0) << "seed " << seed;
            }
        }
    }
    EXPECT_GT(flat, 40);
}

TEST(NmDirConeTest, FitsOfWideSpreadsHoldTheirTangentsOrClaimNothing) {
    // Spreads up to almost 90 degrees off the axis, in one direction or as lines (tangents
    // pointing both ways): the fitted cone holds every tangent (every line, for a cone of
    // lines), or it is cleared. 200 seeds.
    int lines = 0, kept = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        const int n = 2 + static_cast<int>(seed % 2);
        FrameCone f = randomFrameCone(rng, n, 1.0);
        f.h1 = std::pow(10.0, 3.3 * u(rng));
        f.h2 = n == 3 ? std::pow(10.0, 3.3 * u(rng)) : 0.0;
        const bool flip = seed % 2 == 0;
        std::vector<Pt> tangents;
        const int count = 3 + static_cast<int>(rng() % 12);
        for (int j = 0; j < count; ++j) {
            const double x = 2 * u(rng) - 1, y = 2 * u(rng) - 1;
            Pt t(n);
            for (int i = 0; i < n; ++i)
                t[i] = f.a[i] + x * f.h1 * f.b1[i] + (n == 3 ? y * f.h2 * f.b2[i] : 0);
            if (flip && j % 2)
                for (double& v : t)
                    v = -v;
            tangents.push_back(t);
        }
        NmPointList list(2 * n);
        fillTangents(list, n, tangents);
        NmDirCone c;
        const int r = c.fit(list, n, 0, list.last);
        if (c.isCleared()) {
            EXPECT_EQ(r, 0) << "seed " << seed;
            continue;
        }
        ++kept;
        lines += r == 0;
        EXPECT_LT(c.angle(), M_PI) << "seed " << seed;
        for (size_t j = 0; j < tangents.size(); ++j) {
            if (r) {
                ASSERT_EQ(c.contains(tangents[j].data(), 1e-10), 1) << "seed " << seed << " " << j;
            } else {
                ASSERT_EQ(c.containsLine(tangents[j].data(), 1e-10), 1)
                    << "seed " << seed << " " << j;
            }
        }
    }
    EXPECT_GT(kept, 100);
    EXPECT_GT(lines, 30);
}

TEST(NmDirConeTest, RandomDisjointConesShareNoDirection) {
    std::mt19937 rng(777);
    int apart = 0, meeting = 0;
    for (int round = 0; round < 1500; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        const FrameCone fa = randomFrameCone(rng, n, 1.5), fb = randomFrameCone(rng, n, 1.5);
        const NmDirCone a = fa.make(), b = fb.make();
        ASSERT_FALSE(a.isCleared());
        ASSERT_FALSE(b.isCleared());
        const int disjoint = a.isDisjoint(b, 1e-10);
        EXPECT_EQ(disjoint, b.isDisjoint(a, 1e-10)) << "round " << round;
        // A direction of one strictly inside the other proves that they meet.
        bool overlap = false;
        for (const Pt& d : fa.samples(12))
            overlap = overlap || fb.holds(d, 1e-9);
        for (const Pt& d : fb.samples(12))
            overlap = overlap || fa.holds(d, 1e-9);
        if (disjoint) {
            ++apart;
            ASSERT_FALSE(overlap) << "reported apart but sharing a direction, round " << round;
        } else {
            ++meeting;
        }
        // Cones whose half-angles cannot reach across the angle between their axes are apart.
        double cosAxes = 0;
        for (int i = 0; i < n; ++i)
            cosAxes += fa.a[i] * fb.a[i];
        const double between = std::acos(std::max(-1.0, std::min(1.0, cosAxes)));
        const double reachA = std::atan(std::hypot(fa.h1, fa.h2)),
                     reachB = std::atan(std::hypot(fb.h1, fb.h2));
        if (between > reachA + reachB + 1e-6) {
            EXPECT_EQ(disjoint, 1) << "clearly apart but kept, round " << round;
        }
    }
    EXPECT_GT(apart, 300);
    EXPECT_GT(meeting, 300);
}

TEST(NmDirConeTest, TransformBy) {
    const double h = 0.4;
    NmDirCone c = cone({1, 0, 0}, {{0, h, -0.2}, {0, h, 0.2}});
    const double before = c.angle();
    NmMatrix rot(3);
    rot.reset(0, 1, 0.6, 0.8);
    NmDirCone r(c);
    r.transformBy(rot);
    EXPECT_EQ(r.halfWidthCount(), 2);
    EXPECT_NEAR(r.angle(), before, 1e-14);
    const double mapped[] = {0.6, 0.8, 0};
    EXPECT_EQ(r.contains(mapped, 1e-9), 1);

    // A map that loses the axis clears the cone.
    NmMatrix flatten(3);
    flatten(1, 1) = flatten(2, 2) = 1;
    NmDirCone axisOnly;
    const double x[] = {1, 0, 0};
    axisOnly.setAxis(3, x);
    axisOnly.transformBy(flatten);
    EXPECT_TRUE(axisOnly.isCleared());

    // Projection to 2D: the refitted cone holds the image of every direction of the cone.
    NmMatrix proj(2, 3);
    proj(0, 0) = 1;
    proj(1, 1) = 0.5;
    proj(1, 2) = 1;
    NmDirCone p(c);
    p.transformBy(proj);
    ASSERT_FALSE(p.isCleared());
    EXPECT_EQ(p.dim(), 2);
    // The cone's directions: (1, y, z) with |y| <= h and |z| <= 0.2.
    for (double u = -1; u <= 1; u += 0.125)
        for (double v = -1; v <= 1; v += 0.125) {
            const double d[] = {1, h * u, 0.2 * v};
            const double img[] = {d[0], 0.5 * d[1] + d[2]};
            EXPECT_EQ(p.contains(img, 1e-9), 1) << u << "," << v;
        }
    // Projected onto a plane where the cone's directions point both ways: no cone.
    NmDirCone broad = cone({1, 0, 0}, {{0, 3, 0}, {0, 0, 3}});
    NmMatrix side(2, 3);
    side(0, 1) = side(1, 2) = 1;
    broad.transformBy(side);
    EXPECT_TRUE(broad.isCleared());
    // Wrong shape clears too.
    NmDirCone w(c);
    NmMatrix wrong(2);
    w.transformBy(wrong);
    EXPECT_TRUE(w.isCleared());
}

TEST(NmDirConeTest, CopiesAreDeep) {
    NmDirCone a = cone({1, 0, 0}, {{0, 0.1, 0}, {0, 0, 0.1}});
    NmDirCone b(a);
    NmMatrix rot(3);
    rot.reset(0, 1, 0, 1);
    b.transformBy(rot);
    EXPECT_EQ(a.axisVector()[0], 1.0);
    EXPECT_NEAR(b.axisVector()[1], 1.0, 1e-15);
    b = a;
    EXPECT_EQ(b.axisVector()[0], 1.0);
    EXPECT_EQ(b.halfWidth(1)[2], 0.1);
    b = NmDirCone();
    EXPECT_TRUE(b.isCleared());
}

TEST(NmDirConeTest, EveryRefusedAllocationIsSurvived) {
    NmPointList list(6);
    for (int i = 0; i < 30; ++i) {
        const double t = i / 29.0;
        const double e[] = {0, 0, 0, 1, 0.3 * std::cos(t), 0.3 * std::sin(t)};
        list.insert(NmVector(6, e));
    }
    const long runs = zutest::forEachAllocationFailure([&] {
        NmDirCone a, b;
        a.fit(list, 3, 0, list.last);
        b.fit(list, 3, 0, 10);
        const double v[] = {1, 0.1, 0.1};
        a.contains(v, 1e-9);
        a.isDisjoint(b, 1e-9);
        a.isLineDisjoint(b.negated(), 1e-9);
        NmMatrix proj(2, 3);
        if (proj.rowDim() == 2) {
            proj(0, 0) = proj(1, 1) = 1;
            NmDirCone c(a);
            c.transformBy(proj);
            c.contains(v, 1e-9);
        }
    });
    EXPECT_GT(runs, 5);
}
