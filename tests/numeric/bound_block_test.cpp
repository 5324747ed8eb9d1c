#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "NmMatrix.h"
#include "NmVector.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmPointList.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::vec;

namespace {

using Pt = std::vector<double>;

NmBoundBlock box(const Pt& a, const Pt& b) {
    NmBoundBlock blk;
    EXPECT_EQ(blk.setMinMax(static_cast<int>(a.size()), a.data(), b.data()), 1);
    return blk;
}

NmBoundBlock para(const Pt& base, const std::vector<Pt>& edges) {
    std::vector<const double*> rows;
    for (const Pt& e : edges)
        rows.push_back(e.data());
    NmBoundBlock blk;
    EXPECT_EQ(blk.setParallelepiped(static_cast<int>(base.size()), base.data(),
                                    static_cast<int>(edges.size()), rows.data()),
              1);
    return blk;
}

// A block's base and edges, a box read as the parallelepiped of its extents.
struct Shape {
    Pt base;
    std::vector<Pt> edges;
};

Shape shapeOf(const NmBoundBlock& b) {
    Shape s;
    const int n = b.dim();
    for (int i = 0; i < n; ++i)
        s.base.push_back(b.lower()[i]);
    if (b.isBox()) {
        for (int i = 0; i < n; ++i) {
            Pt e(n, 0.0);
            e[i] = b.upper()[i] - b.lower()[i];
            s.edges.push_back(e);
        }
    } else {
        for (int j = 0; j < b.edgeCount(); ++j) {
            Pt e;
            for (int i = 0; i < n; ++i)
                e.push_back(b.edge(j)[i]);
            s.edges.push_back(e);
        }
    }
    return s;
}

Pt cross(const Pt& a, const Pt& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Pt& a, const Pt& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// The widest gap between two blocks over the directions that can separate them. The blocks
// meet exactly when the zonotope A - B holds the origin, and a polytope misses a point exactly
// when one of its facet normals separates them; the candidates below include the facet normals
// of every zonotope in 2D and 3D, flat and degenerate ones too. Positive: apart by that much.
double separation(const NmBoundBlock& a, const NmBoundBlock& b) {
    const Shape sa = shapeOf(a), sb = shapeOf(b);
    const int n = static_cast<int>(sa.base.size());
    std::vector<Pt> gens;
    Pt centre(n);
    for (int i = 0; i < n; ++i)
        centre[i] = sa.base[i] - sb.base[i];
    for (const Pt& e : sa.edges) {
        gens.push_back(e);
        for (int i = 0; i < n; ++i)
            centre[i] += 0.5 * e[i];
    }
    for (const Pt& f : sb.edges) {
        Pt g(n);
        for (int i = 0; i < n; ++i) {
            g[i] = -f[i];
            centre[i] -= 0.5 * f[i];
        }
        gens.push_back(g);
    }
    std::vector<Pt> dirs;
    for (int i = 0; i < n; ++i) {
        Pt e(n, 0.0);
        e[i] = 1;
        dirs.push_back(e);
    }
    for (const Pt& g : gens) {
        dirs.push_back(g);
        if (n == 2) {
            dirs.push_back({-g[1], g[0]});
        } else {
            for (int i = 0; i < 3; ++i)
                dirs.push_back(cross(g, dirs[i]));
        }
    }
    if (n == 3)
        for (const Pt& g : gens)
            for (const Pt& h : gens) {
                const Pt nrm = cross(g, h);
                dirs.push_back(nrm);
                for (const Pt& l : gens)
                    dirs.push_back(cross(nrm, l));
            }
    double best = -1e300;
    for (const Pt& d : dirs) {
        const double len = std::sqrt(dot(d, d));
        if (len < 1e-9)
            continue;
        double support = 0;
        for (const Pt& g : gens)
            support += 0.5 * std::abs(dot(g, d));
        const double gap = (std::abs(dot(centre, d)) - support) / len;
        if (gap > best)
            best = gap;
    }
    return best;
}

// Samples of a curve: position and derivative per node, in chain order.
void addSample(NmPointList& list, const Pt& p, const Pt& d) {
    Pt entry = p;
    entry.insert(entry.end(), d.begin(), d.end());
    ASSERT_EQ(list.insert(vec(entry)), 1);
}

bool sameBlock(const NmBoundBlock& a, const NmBoundBlock& b) {
    if (a.dim() != b.dim() || a.isBox() != b.isBox() || a.edgeCount() != b.edgeCount())
        return false;
    for (int i = 0; i < a.dim(); ++i) {
        if (a.lower()[i] != b.lower()[i])
            return false;
        if (a.isBox() && a.upper()[i] != b.upper()[i])
            return false;
        for (int j = 0; j < a.edgeCount(); ++j)
            if (a.edge(j)[i] != b.edge(j)[i])
                return false;
    }
    return true;
}

} // namespace

TEST(NmBoundBlockTest, NewBlockIsEmptyAndAnswersSafely) {
    NmBoundBlock empty;
    EXPECT_EQ(empty.dim(), 0);
    EXPECT_EQ(empty.edgeCount(), 0);
    EXPECT_EQ(empty.size(), 0.0);
    const double p[] = {0, 0};
    EXPECT_EQ(empty.contains(p, 1e-9), 0);
    EXPECT_EQ(empty.isDisjoint(box({0, 0}, {1, 1}), 1e-9), 0);
    EXPECT_EQ(box({0, 0}, {1, 1}).isDisjoint(empty, 1e-9), 0);
    EXPECT_EQ(empty.isHitByAxisRay(vec({0, 0}), 1e-9), 1);
    EXPECT_EQ(empty.extend(p), 0);
    EXPECT_EQ(empty.translateBy(vec({1, 1})), 0);
    NmMatrix id(2, 1.0);
    EXPECT_EQ(empty.transformBy(id), 0);
    NmBoundBlock copy(empty);
    EXPECT_EQ(copy.dim(), 0);
}

TEST(NmBoundBlockTest, BoxContainmentIsExact) {
    NmBoundBlock b = box({2, 0}, {0, 1}); // corners in any order
    EXPECT_EQ(b.lower()[0], 0.0);
    EXPECT_EQ(b.upper()[0], 2.0);
    struct Case {
        double x, y;
        int in;
    } cases[] = {{2, 1, 1},   {1, 0.5, 1},     {0, 0, 1},     {2 + 1e-15, 1, 0},
                 {2.1, 0, 0}, {1, -1e-300, 0}, {NAN, 0.5, 0}, {INFINITY, 0.5, 0}};
    for (double tol : {0.0, 1e-9, 1.0})
        for (const Case& c : cases) {
            const double p[] = {c.x, c.y};
            EXPECT_EQ(b.contains(p, tol), c.in) << c.x << "," << c.y << " tol " << tol;
        }
    EXPECT_EQ(b.size(), 2.0);
    EXPECT_EQ(b.sizeSquared(), 4.0);
}

TEST(NmBoundBlockTest, PointBlockContainsWithinTolerance) {
    NmBoundBlock pt;
    const double base[] = {1, 2, 3};
    ASSERT_EQ(pt.setBase(3, base), 1);
    EXPECT_FALSE(pt.isBox());
    EXPECT_EQ(pt.edgeCount(), 0);
    const double same[] = {1, 2, 3}, near[] = {1 + 1e-7, 2 - 1e-7, 3 + 1e-7},
                 far[] = {1, 2, 3 + 2e-7};
    EXPECT_EQ(pt.contains(same, 0.0), 1);
    EXPECT_EQ(pt.contains(near, 1e-7 * 1.01), 1);
    EXPECT_EQ(pt.contains(far, 1e-7 * 1.01), 0);
    EXPECT_EQ(pt.size(), 0.0);
}

TEST(NmBoundBlockTest, BoxDisjointness) {
    NmBoundBlock a = box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(a.isDisjoint(box({1, 0, 0}, {2, 1, 1}), 0.5), 0);        // touching face
    EXPECT_EQ(a.isDisjoint(box({1 + 1e-9, 0, 0}, {2, 1, 1}), 0.5), 1); // exact, tol unused
    EXPECT_EQ(a.isDisjoint(box({0.2, 0.2, -5}, {0.3, 0.3, 5}), 0), 0);
    EXPECT_EQ(a.isDisjoint(box({0, 0, 1.5}, {1, 1, 2}), 0), 1);
}

TEST(NmBoundBlockTest, ParallelepipedContainment) {
    NmBoundBlock d = para({0, 0}, {{1, 1}, {-1, 1}});
    struct Case {
        double x, y;
        int in;
    } cases[] = {{0, 1, 1}, {0.9, 0.9, 1}, {0, 0, 1},     {0, 2, 1},
                 {1, 0, 0}, {0, 2.1, 0},   {-0.5, 0.4, 0}};
    for (const Case& c : cases) {
        const double p[] = {c.x, c.y};
        EXPECT_EQ(d.contains(p, 1e-9), c.in) << c.x << "," << c.y;
    }
    // The tolerance lets a coefficient fall short of its bounds.
    const double justOut[] = {0, 2 + 1e-10};
    EXPECT_EQ(d.contains(justOut, 1e-9), 1);
    EXPECT_EQ(d.contains(justOut, 1e-12), 0);
    // A flat block in 3D: points off its plane are outside.
    NmBoundBlock flat = para({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}});
    const double in[] = {0.5, 0.5, 0}, off[] = {0.5, 0.5, 1e-3};
    EXPECT_EQ(flat.contains(in, 1e-9), 1);
    EXPECT_EQ(flat.contains(off, 1e-9), 0);
    EXPECT_DOUBLE_EQ(d.size(), std::sqrt(2.0));
}

TEST(NmBoundBlockTest, MixedDisjointness) {
    NmBoundBlock d = para({0, 0}, {{1, 1}, {-1, 1}});
    EXPECT_EQ(d.isDisjoint(box({1.1, 0}, {2, 0.5}), 1e-9), 1);
    EXPECT_EQ(box({1.1, 0}, {2, 0.5}).isDisjoint(d, 1e-9), 1);
    EXPECT_EQ(d.isDisjoint(box({0.9, 0.9}, {2, 1}), 1e-9), 0);
    // A box beside the diamond but inside its bounding box.
    EXPECT_EQ(d.isDisjoint(box({0.7, 0}, {1, 0.2}), 1e-9), 1);
    // Points against points and against blocks.
    NmBoundBlock p1, p2, p3;
    const double a[] = {0.5, 0.5}, b[] = {0.5, 0.5 + 1e-8}, c[] = {1, 0};
    p1.setBase(2, a);
    p2.setBase(2, b);
    p3.setBase(2, c);
    EXPECT_EQ(p1.isDisjoint(p2, 1e-7), 0);
    EXPECT_EQ(p1.isDisjoint(p2, 1e-9), 1);
    EXPECT_EQ(p1.isDisjoint(d, 1e-9), 0);
    EXPECT_EQ(d.isDisjoint(p3, 1e-9), 1);
    // Two segments crossing, and two parallel ones.
    NmBoundBlock s1 = para({0, 0}, {{1, 1}}), s2 = para({0, 1}, {{1, -1}}),
                 s3 = para({0, 0.1}, {{1, 1}});
    EXPECT_EQ(s1.isDisjoint(s2, 1e-9), 0);
    EXPECT_EQ(s1.isDisjoint(s3, 1e-9), 1);
    // Blocks of different dimensions are never reported apart.
    EXPECT_EQ(d.isDisjoint(box({5, 5, 5}, {6, 6, 6}), 1e-9), 0);
}

TEST(NmBoundBlockTest, AxisRay) {
    NmBoundBlock b = box({0, 0}, {1, 1});
    struct Case {
        double x, y;
        int hit;
    } boxCases[] = {{-5, 0.5, 1}, {0.5, 0.5, 1}, {1, 1, 1}, {1.5, 0.5, 0}, {-5, 1.5, 0}};
    for (const Case& c : boxCases)
        EXPECT_EQ(b.isHitByAxisRay(vec({c.x, c.y}), 1e-9), c.hit) << c.x << "," << c.y;
    NmBoundBlock d = para({0, 0}, {{1, 1}, {-1, 1}});
    Case diamond[] = {{-5, 1, 1},  {-5, 1.9, 1}, {0.5, 1.9, 0}, {0.95, 1, 1},
                      {1.1, 1, 0}, {-5, 2.1, 0}, {-5, -0.1, 0}};
    for (const Case& c : diamond)
        EXPECT_EQ(d.isHitByAxisRay(vec({c.x, c.y}), 1e-9), c.hit) << c.x << "," << c.y;
    NmBoundBlock pt;
    const double q[] = {2, 3};
    pt.setBase(2, q);
    EXPECT_EQ(pt.isHitByAxisRay(vec({0, 3}), 1e-9), 1);
    EXPECT_EQ(pt.isHitByAxisRay(vec({2.5, 3}), 1e-9), 0);
    EXPECT_EQ(pt.isHitByAxisRay(vec({0, 3.1}), 1e-9), 0);
    // Unusable input is answered as a hit, so that the caller looks closer.
    EXPECT_EQ(d.isHitByAxisRay(vec({NAN, 1}), 1e-9), 1);
    EXPECT_EQ(d.isHitByAxisRay(vec({0, 1, 0}), 1e-9), 1);
}

TEST(NmBoundBlockTest, TransformBy) {
    const double c = std::sqrt(0.5);
    NmMatrix rot(2);
    rot(0, 0) = c;
    rot(0, 1) = -c;
    rot(1, 0) = c;
    rot(1, 1) = c;
    NmBoundBlock b = box({0, 0}, {2, 1});
    ASSERT_EQ(b.transformBy(rot), 1);
    ASSERT_FALSE(b.isBox());
    ASSERT_EQ(b.edgeCount(), 2);
    EXPECT_NEAR(b.edge(0)[0], 2 * c, 1e-15);
    EXPECT_NEAR(b.edge(0)[1], 2 * c, 1e-15);
    EXPECT_NEAR(b.edge(1)[0], -c, 1e-15);
    EXPECT_NEAR(b.edge(1)[1], c, 1e-15);
    const double inside[] = {0.5 * c, 1.5 * c}, outside[] = {2 * c, 0};
    EXPECT_EQ(b.contains(inside, 1e-9), 1);
    EXPECT_EQ(b.contains(outside, 1e-9), 0);

    NmBoundBlock s = box({1, 1}, {3, 2});
    NmMatrix diag(2);
    diag(0, 0) = -2;
    diag(1, 1) = 1;
    ASSERT_EQ(s.transformBy(diag), 1);
    ASSERT_TRUE(s.isBox());
    EXPECT_EQ(s.lower()[0], -6.0);
    EXPECT_EQ(s.upper()[0], -2.0);
    EXPECT_EQ(s.lower()[1], 1.0);

    NmBoundBlock thin = box({0, 0, 0}, {1, 0, 2});
    NmMatrix r3(3);
    r3.reset(0, 1, 0.6, 0.8);
    ASSERT_EQ(thin.transformBy(r3), 1);
    EXPECT_EQ(thin.edgeCount(), 2);

    // Projection to fewer rows, and a parallelepiped mapped edge by edge.
    NmBoundBlock p = para({1, 2, 3}, {{1, 0, 0}, {0, 1, 1}});
    NmMatrix proj(2, 3);
    proj(0, 0) = 1;
    proj(1, 2) = 2;
    ASSERT_EQ(p.transformBy(proj), 1);
    EXPECT_EQ(p.dim(), 2);
    EXPECT_EQ(p.lower()[1], 6.0);
    EXPECT_EQ(p.edge(1)[1], 2.0);

    NmMatrix wrong(3);
    EXPECT_EQ(p.transformBy(wrong), 0);
    NmMatrix bad(2, NAN);
    EXPECT_EQ(p.transformBy(bad), 0);
    EXPECT_EQ(p.dim(), 2);

    NmBoundBlock t = box({0, 0}, {1, 1});
    ASSERT_EQ(t.translateBy(vec({1, -1})), 1);
    EXPECT_EQ(t.lower()[1], -1.0);
    EXPECT_EQ(t.upper()[0], 2.0);
    EXPECT_EQ(t.translateBy(vec({1})), 0);
    EXPECT_EQ(t.translateBy(vec({NAN, 0})), 0);
    EXPECT_EQ(t.lower()[0], 1.0);
}

TEST(NmBoundBlockTest, Extend) {
    NmBoundBlock b = box({0, 0}, {1, 1});
    const double p[] = {-1, 3};
    ASSERT_EQ(b.extend(p), 1);
    EXPECT_EQ(b.lower()[0], -1.0);
    EXPECT_EQ(b.upper()[1], 3.0);

    NmBoundBlock flat = para({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}});
    const double inPlane[] = {2, -1, 0};
    ASSERT_EQ(flat.extend(inPlane), 1);
    ASSERT_EQ(flat.edgeCount(), 2);
    EXPECT_DOUBLE_EQ(flat.edge(0)[0], 2.0); // grown forwards
    EXPECT_DOUBLE_EQ(flat.edge(1)[1], 2.0); // grown backwards: base moved
    EXPECT_DOUBLE_EQ(flat.lower()[1], -1.0);
    const double offPlane[] = {0.5, 0.5, 1};
    ASSERT_EQ(flat.extend(offPlane), 1);
    ASSERT_EQ(flat.edgeCount(), 3);
    EXPECT_DOUBLE_EQ(flat.edge(2)[0], 0.5);
    EXPECT_DOUBLE_EQ(flat.edge(2)[1], 1.5);
    EXPECT_DOUBLE_EQ(flat.edge(2)[2], 1.0);
    for (const double* q : {inPlane, offPlane})
        EXPECT_EQ(flat.contains(q, 1e-9), 1);

    NmBoundBlock pt;
    const double o[] = {1, 1};
    pt.setBase(2, o);
    const double q[] = {3, 1};
    ASSERT_EQ(pt.extend(o), 1);
    EXPECT_EQ(pt.edgeCount(), 0);
    ASSERT_EQ(pt.extend(q), 1);
    EXPECT_EQ(pt.edgeCount(), 1);
    EXPECT_EQ(pt.edge(0)[0], 2.0);

    // Far from the origin an interior point must not add an edge (rounding is not an offset).
    NmBoundBlock far = para({1e6, 1e6, 1e6}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    const double interior[] = {1e6 + 0.3, 1e6 + 0.7, 1e6 + 0.1};
    ASSERT_EQ(far.extend(interior), 1);
    EXPECT_EQ(far.edgeCount(), 3);
    const double outside[] = {1e6 + 1.7, 1e6 - 0.3, 1e6 + 0.5};
    ASSERT_EQ(far.extend(outside), 1);
    EXPECT_EQ(far.edgeCount(), 3);
    EXPECT_EQ(far.contains(outside, 1e-9), 1);
    EXPECT_EQ(far.contains(interior, 1e-9), 1);

    // Edges too short for the solve: the point goes in as an edge of its own.
    NmBoundBlock tiny = para({0, 0, 0}, {{1e-8, 0, 0}, {0, 1e-8, 0}});
    const double near[] = {3e-8, 0, 0};
    ASSERT_EQ(tiny.extend(near), 1);
    EXPECT_EQ(tiny.contains(near, 1e-9), 1);

    const double nan[] = {NAN, 0, 0};
    EXPECT_EQ(far.extend(nan), 0);
    EXPECT_EQ(far.edgeCount(), 3);
}

TEST(NmBoundBlockTest, RandomExtensionsContainEveryPoint) {
    std::mt19937 rng(2024);
    std::normal_distribution<double> g(0, 1);
    for (int round = 0; round < 200; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        const double scale = std::pow(10.0, static_cast<double>(rng() % 13) - 6);
        const double offset = (rng() % 3 == 0) ? 1e5 : 0;
        std::vector<Pt> pts;
        NmBoundBlock b;
        Pt p0(n);
        for (int i = 0; i < n; ++i)
            p0[i] = offset + scale * g(rng);
        ASSERT_EQ(b.setBase(n, p0.data()), 1);
        pts.push_back(p0);
        const bool flat = rng() % 2 == 0;
        for (int step = 0; step < 12; ++step) {
            Pt p(n);
            for (int i = 0; i < n; ++i)
                p[i] = offset + scale * g(rng);
            if (flat)
                p[n - 1] = p0[n - 1];
            ASSERT_EQ(b.extend(p.data()), 1);
            pts.push_back(p);
            EXPECT_LE(b.edgeCount(), n);
        }
        // The points sit on the block's faces: their coefficients carry the rounding of the
        // coordinates relative to the block's size.
        const double tol = 1e-9 + 64 * DBL_EPSILON * offset / scale;
        for (const Pt& p : pts)
            EXPECT_EQ(b.contains(p.data(), tol), 1) << "round " << round;
    }
}

TEST(NmBoundBlockTest, PrincipalBlockAlongAnAxis) {
    NmPointList list(6);
    for (int i = 0; i <= 10; ++i)
        addSample(list, {0.5 + i * 0.3, 0, 0}, {0.3 * 10, 0, 0});
    NmBoundBlock b;
    ASSERT_EQ(b.setPrincipal(list, 3, 0, list.last, 0.1, 0.0), 1);
    ASSERT_EQ(b.edgeCount(), 1);
    EXPECT_NEAR(std::abs(b.edge(0)[0]), 3.0 * 1.02, 1e-12);
    EXPECT_EQ(b.edge(0)[1], 0.0);
    EXPECT_EQ(b.edge(0)[2], 0.0);
    const double lowEnd = b.edge(0)[0] > 0 ? b.lower()[0] : b.lower()[0] + b.edge(0)[0];
    EXPECT_NEAR(lowEnd, 0.5 - 0.03, 1e-12);

    // With a margin the edge grows by 2 margin on each end's behalf.
    NmBoundBlock wide;
    ASSERT_EQ(wide.setPrincipal(list, 3, 0, list.last, 0.1, 1e-3), 1);
    EXPECT_NEAR(std::abs(wide.edge(0)[0]), 3.0 * 1.02 * 1.002, 1e-12);
}

TEST(NmBoundBlockTest, PrincipalBlockDegenerateRuns) {
    NmPointList list(4);
    for (int i = 0; i < 5; ++i)
        addSample(list, {0.1, 0.7}, {1, 0});
    NmBoundBlock b;
    ASSERT_EQ(b.setPrincipal(list, 2, 0, list.last, 0.1, 0.0), 1);
    EXPECT_EQ(b.edgeCount(), 0);
    EXPECT_FALSE(b.isBox());
    EXPECT_EQ(b.lower()[0], 0.1);
    EXPECT_EQ(b.lower()[1], 0.7);
    // A single sample.
    ASSERT_EQ(b.setPrincipal(list, 2, 3, 3, 0.1, 0.0), 1);
    EXPECT_EQ(b.edgeCount(), 0);

    // Bad runs leave the block as it was.
    NmBoundBlock keep = box({0, 0}, {1, 1});
    EXPECT_EQ(keep.setPrincipal(list, 2, 0, 7, 0.1, 0), 0); // no node 7
    EXPECT_EQ(keep.setPrincipal(list, 2, 4, 0, 0.1, 0), 0); // 0 does not follow 4
    EXPECT_EQ(keep.setPrincipal(list, 3, 0, 4, 0.1, 0), 0); // entries too short
    EXPECT_EQ(keep.setPrincipal(list, 2, 0, 4, NAN, 0), 0);
    NmPointList empty;
    EXPECT_EQ(keep.setPrincipal(empty, 2, 0, 0, 0.1, 0), 0);
    list.current = 2;
    addSample(list, {NAN, 0}, {0, 0});
    EXPECT_EQ(keep.setPrincipal(list, 2, 0, list.last, 0.1, 0), 0);
    EXPECT_TRUE(keep.isBox());
    EXPECT_EQ(keep.upper()[1], 1.0);
}

TEST(NmBoundBlockTest, PrincipalBlockWithoutEigenvectorsIsAxisAligned) {
    // Spreads of 1e160 overflow the covariance, so the decomposition fails; the block then
    // follows the coordinate axes and still holds every sample (checked per coordinate, since
    // the simplex cannot work at this magnitude either).
    std::mt19937 rng(5);
    std::normal_distribution<double> g(0, 1);
    NmPointList list(6);
    std::vector<Pt> pts;
    for (int i = 0; i < 30; ++i) {
        Pt p = {1e160 * g(rng), 1e160 * g(rng), 3e159 * g(rng)};
        pts.push_back(p);
        addSample(list, p, {0, 0, 0});
    }
    NmBoundBlock b;
    ASSERT_EQ(b.setPrincipal(list, 3, 0, list.last, 0.1, 0.0), 1);
    ASSERT_EQ(b.edgeCount(), 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != j) {
                EXPECT_EQ(b.edge(j)[i], 0.0) << j;
            }
    for (const Pt& p : pts)
        for (int i = 0; i < 3; ++i) {
            const double lowEnd = b.lower()[i], highEnd = lowEnd + b.edge(i)[i];
            EXPECT_LT(lowEnd, p[i]);
            EXPECT_GT(highEnd, p[i]);
        }
}

TEST(NmBoundBlockTest, PrincipalBlockRefusesCoarseSampling) {
    // A quarter circle in four samples: the interior extremes along the chord lie off the
    // arc's own extreme, and the allowance there is more than an eighth of the extent.
    NmPointList coarse(4);
    const double step = M_PI / 2 / 3;
    for (int i = 0; i < 4; ++i) {
        const double t = i * step;
        addSample(coarse, {std::cos(t), std::sin(t)}, {-std::sin(t), std::cos(t)});
    }
    NmBoundBlock b = box({0, 0}, {1, 1});
    EXPECT_EQ(b.setPrincipal(coarse, 2, 0, coarse.last, step, 0.0), 0);
    EXPECT_TRUE(b.isBox());
    // Finely sampled, the block is accepted and holds the whole arc.
    NmPointList fine(4);
    const int count = 200;
    const double h = M_PI / 2 / (count - 1);
    for (int i = 0; i < count; ++i) {
        const double t = i * h;
        addSample(fine, {std::cos(t), std::sin(t)}, {-std::sin(t), std::cos(t)});
    }
    ASSERT_EQ(b.setPrincipal(fine, 2, 0, fine.last, h, 0.0), 1);
    EXPECT_EQ(b.edgeCount(), 2);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * (M_PI / 2) / 1000, p[] = {std::cos(t), std::sin(t)};
        ASSERT_EQ(b.contains(p, 1e-12), 1) << t;
    }
    // Past 1000 samples the coarseness test is skipped.
    NmPointList many(4);
    for (int i = 0; i < 1001; ++i) {
        const double t = (i % 4) * step;
        addSample(many, {std::cos(t), std::sin(t)}, {-std::sin(t), std::cos(t)});
    }
    EXPECT_EQ(b.setPrincipal(many, 2, 0, many.last, step, 0.0), 1);
}

TEST(NmBoundBlockTest, RandomPrincipalBlocksContainTheirSamples) {
    // Random point sets of every shape: general, collinear, coplanar, coincident, far from the
    // origin, and of tiny or huge spread. Every block must hold every sample it was built from.
    std::mt19937 rng(99);
    std::normal_distribution<double> g(0, 1);
    int built = 0;
    for (int round = 0; round < 600; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        const int k = 1 + static_cast<int>(rng() % 40);
        const int shape = static_cast<int>(rng() % 5);
        const double scale = std::pow(10.0, static_cast<double>(rng() % 17) - 8);
        Pt offset(n), dir(n), dir2(n);
        for (int i = 0; i < n; ++i) {
            offset[i] = (rng() % 2) ? 1e6 * g(rng) : g(rng);
            dir[i] = g(rng);
            dir2[i] = g(rng);
        }
        NmPointList list(2 * n);
        std::vector<Pt> pts;
        for (int j = 0; j < k; ++j) {
            Pt p(n), d(n, 0.0);
            const double a = g(rng), b = g(rng);
            for (int i = 0; i < n; ++i) {
                double off = 0;
                switch (shape) {
                case 0:
                    off = g(rng);
                    break; // general
                case 1:
                    off = a * dir[i];
                    break; // collinear
                case 2:
                    off = a * dir[i] + b * dir2[i];
                    break; // coplanar
                case 3:
                    off = 0;
                    break; // coincident
                default:
                    off = (i == 0) ? a : 0;
                    break; // on a coordinate axis
                }
                p[i] = offset[i] + scale * off;
            }
            pts.push_back(p);
            addSample(list, p, d);
        }
        NmBoundBlock b;
        ASSERT_EQ(b.setPrincipal(list, n, 0, list.last, 0.01, 0.0), 1) << "round " << round;
        ++built;
        EXPECT_LE(b.edgeCount(), n);
        // Tolerance: the coefficients' bounds, as the intersection engine passes it.
        for (const Pt& p : pts)
            ASSERT_EQ(b.contains(p.data(), 1e-9), 1)
                << "round " << round << " shape " << shape << " scale " << scale;
    }
    EXPECT_EQ(built, 600);
}

TEST(NmBoundBlockTest, RandomCurvePiecesContainTheirSamples) {
    // Samples with derivatives of random cubic curves in 2D and 3D, as the sample tree takes
    // them, refined until the block is accepted: it holds every sample.
    std::mt19937 rng(4711);
    std::normal_distribution<double> g(0, 1);
    for (int round = 0; round < 300; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        double coef[3][4];
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                coef[i][c] = g(rng) * (c == 0 ? 100 : 1);
        int count = 9;
        for (int attempt = 0;; ++attempt, count = 2 * count - 1) {
            ASSERT_LT(attempt, 12);
            const double h = 1.0 / (count - 1);
            NmPointList list(2 * n);
            std::vector<Pt> pts;
            for (int j = 0; j < count; ++j) {
                const double t = j * h;
                Pt p(n), d(n);
                for (int i = 0; i < n; ++i) {
                    p[i] = coef[i][0] + t * (coef[i][1] + t * (coef[i][2] + t * coef[i][3]));
                    d[i] = coef[i][1] + t * (2 * coef[i][2] + t * 3 * coef[i][3]);
                }
                pts.push_back(p);
                addSample(list, p, d);
            }
            NmBoundBlock b;
            if (!b.setPrincipal(list, n, 0, list.last, h, 1e-7))
                continue;
            for (const Pt& p : pts)
                ASSERT_EQ(b.contains(p.data(), 1e-10), 1) << "round " << round;
            break;
        }
    }
}

// A smooth random curve: per coordinate a sum of three waves of random frequency, amplitude and
// phase, with its exact derivative.
struct WaveCurve {
    int n;
    double amp[3][3], freq[3][3], phase[3][3];
    Pt point(double t) const {
        Pt p(n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int w = 0; w < 3; ++w)
                p[i] += amp[i][w] * std::sin(freq[i][w] * t + phase[i][w]);
        return p;
    }
    Pt deriv(double t) const {
        Pt d(n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int w = 0; w < 3; ++w)
                d[i] += amp[i][w] * freq[i][w] * std::cos(freq[i][w] * t + phase[i][w]);
        return d;
    }
};

// Samples [a, b] as the sample tree does (nine samples, then every gap halved) until the
// principal block is accepted; the block and the number of samples it took.
int principalBlockOf(const WaveCurve& c, double a, double b, double margin, NmBoundBlock& blk) {
    for (int count = 9;; count = 2 * count - 1) {
        const double h = (b - a) / (count - 1);
        NmPointList list(2 * c.n);
        for (int j = 0; j < count; ++j) {
            const double t = j + 1 < count ? a + j * h : b;
            addSample(list, c.point(t), c.deriv(t));
        }
        if (blk.setPrincipal(list, c.n, 0, list.last, h, margin) || count > 1000)
            return count;
    }
}

TEST(NmBoundBlockTest, PrincipalBlocksHoldTheCurveBetweenTheirSamples) {
    // The blocks bound curve pieces, so the curve between the samples must be inside too: right
    // after the first and before the last sample, and at a bulge beside the extreme sample.
    // Random wavy curves in 2D and 3D, over long and short ranges, 120 seeds.
    int pieces = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        WaveCurve c;
        c.n = 2 + static_cast<int>(seed % 2);
        for (int i = 0; i < c.n; ++i)
            for (int w = 0; w < 3; ++w) {
                c.amp[i][w] = (u(rng) - 0.5) * (w == 0 ? 2.0 : 0.6);
                c.freq[i][w] = 0.5 + 7.5 * u(rng);
                c.phase[i][w] = 6.3 * u(rng);
            }
        const double a = 4 * u(rng), b = a + std::pow(10.0, -2.5 * u(rng)) * 3;
        const double margin = seed % 3 == 0 ? 1e-7 : 0.0;
        NmBoundBlock blk;
        const int count = principalBlockOf(c, a, b, margin, blk);
        ASSERT_LE(count, 2049) << "seed " << seed;
        ++pieces;
        const int steps = 400;
        for (int k = 0; k <= steps; ++k) {
            const double t = k < steps ? a + (b - a) * k / steps : b;
            const Pt p = c.point(t);
            ASSERT_EQ(blk.contains(p.data(), 1e-9), 1)
                << "seed " << seed << " t = " << t << " in [" << a << ", " << b << "], " << count
                << " samples";
        }
    }
    EXPECT_EQ(pieces, 120);
}

TEST(NmBoundBlockTest, PrincipalBlockKeepsAnAxisTheTangentsLeave) {
    // Nine samples of a helix of four turns lie a half turn apart, in one plane; the helix
    // leaves that plane by its radius between them. The block may not be flat there: the run
    // is too coarse, and sampled finely enough it is accepted and holds the helix.
    const double r = 2.0, pitch = 0.3, a = 0, b = 8 * M_PI;
    NmPointList coarse(6);
    for (int j = 0; j < 9; ++j) {
        const double side = j % 2 ? -r : r; // exactly in the plane y = 0
        addSample(coarse, {side, 0.0, pitch * M_PI * j}, {0.0, side, pitch});
    }
    NmBoundBlock blk = box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(blk.setPrincipal(coarse, 3, 0, coarse.last, M_PI, 0.0), 0);
    EXPECT_TRUE(blk.isBox());
    auto point = [&](double t) { return Pt{r * std::cos(t), r * std::sin(t), pitch * t}; };
    auto deriv = [&](double t) { return Pt{-r * std::sin(t), r * std::cos(t), pitch}; };
    int count = 17;
    for (;; count = 2 * count - 1) {
        ASSERT_LE(count, 1025);
        const double h = (b - a) / (count - 1);
        NmPointList list(6);
        for (int j = 0; j < count; ++j)
            addSample(list, point(a + j * h), deriv(a + j * h));
        if (blk.setPrincipal(list, 3, 0, list.last, h, 0.0))
            break;
    }
    EXPECT_EQ(blk.edgeCount(), 3);
    for (int k = 0; k <= 1000; ++k) {
        const Pt p = point(a + (b - a) * k / 1000);
        ASSERT_EQ(blk.contains(p.data(), 1e-9), 1) << k;
    }
    // Samples on a line whose tangents run along it keep the segment (nothing leaves it).
    NmPointList line(6);
    for (int j = 0; j < 9; ++j)
        addSample(line, {1.0 + j, 2.0 * j, 0.0}, {1.0, 2.0, 0.0});
    ASSERT_EQ(blk.setPrincipal(line, 3, 0, line.last, 1.0, 0.0), 1);
    EXPECT_EQ(blk.edgeCount(), 1);
    EXPECT_NEAR(std::sqrt(blk.edge(0) * blk.edge(0)), std::sqrt(5.0) * 8 * 1.02, 1e-12);
}

TEST(NmBoundBlockTest, RandomDisjointBlocksShareNoPoint) {
    // Random pairs of boxes, parallelepipeds (full, flat, segments) and points. Whatever is
    // reported apart must be apart by a separating direction; pairs clearly apart must be
    // found so.
    std::mt19937 rng(31337);
    std::normal_distribution<double> g(0, 1);
    auto randomBlock = [&](int n) {
        const int kind = static_cast<int>(rng() % 4);
        Pt base(n);
        for (int i = 0; i < n; ++i)
            base[i] = 0.25 * g(rng);
        if (kind == 0) {
            Pt top(n);
            for (int i = 0; i < n; ++i)
                top[i] = base[i] + std::abs(g(rng));
            return box(base, top);
        }
        const int m = kind == 3 ? 0 : 1 + static_cast<int>(rng() % n);
        std::vector<Pt> edges;
        for (int j = 0; j < m; ++j) {
            Pt e(n);
            for (int i = 0; i < n; ++i)
                e[i] = g(rng);
            edges.push_back(e);
        }
        return para(base, edges);
    };
    int apart = 0, meeting = 0;
    for (int round = 0; round < 4000; ++round) {
        const int n = 2 + static_cast<int>(rng() % 2);
        NmBoundBlock a = randomBlock(n), b = randomBlock(n);
        const int disjoint = a.isDisjoint(b, 1e-10);
        EXPECT_EQ(disjoint, b.isDisjoint(a, 1e-10)) << "round " << round;
        const double gap = separation(a, b);
        if (disjoint) {
            ++apart;
            ASSERT_GT(gap, -1e-12) << "reported apart but meeting, round " << round;
        } else {
            ++meeting;
            EXPECT_LT(gap, 1e-6) << "clearly apart but kept, round " << round;
        }
    }
    EXPECT_GT(apart, 800);
    EXPECT_GT(meeting, 800);
}

TEST(NmBoundBlockTest, UndecidableTestsKeepEverything) {
    // When the simplex cannot decide (coordinates whose differences overflow), the answers are
    // the ones that drop nothing: contained, not apart, hit. A tolerance that is negative or not
    // a number decides nothing either, but no point counts as contained within it: not apart
    // and hit, yet not contained, for the points inside a block as for those outside.
    NmBoundBlock d = para({0, 0}, {{1, 1}, {-1, 1}});
    NmBoundBlock beside = box({0.7, 0}, {1, 0.2}); // apart, inside the diamond's bounding box
    const double out[] = {1, 0};
    const double in[] = {0, 1};
    ASSERT_EQ(d.contains(out, 1e-9), 0);
    ASSERT_EQ(d.contains(in, 1e-9), 1);
    ASSERT_EQ(d.isDisjoint(beside, 1e-9), 1);
    ASSERT_EQ(d.isHitByAxisRay(vec({1.5, 0.2}), 1e-9), 0);
    for (double tol : {static_cast<double>(NAN), -1e-9}) {
        EXPECT_EQ(d.contains(out, tol), 0) << tol;
        EXPECT_EQ(d.contains(in, tol), 0) << tol;
        EXPECT_EQ(d.isDisjoint(beside, tol), 0) << tol;
        EXPECT_EQ(d.isHitByAxisRay(vec({1.5, 0.2}), tol), 1) << tol;
        // Boxes and point blocks, which need no tableau, follow the same rule.
        EXPECT_EQ(box({0, 0}, {1, 1}).contains(in, tol), 0) << tol;
        EXPECT_EQ(box({0, 0}, {1, 1}).isDisjoint(box({2, 2}, {3, 3}), tol), 0) << tol;
        NmBoundBlock point;
        ASSERT_EQ(point.setBase(2, in), 1);
        EXPECT_EQ(point.contains(out, tol), 0) << tol;
    }

    NmBoundBlock huge = para({-1e308, 0}, {{1e308, 0}, {0, 1}});
    const double far[] = {1e308, 0.5};
    EXPECT_EQ(huge.contains(far, 1e-9), 1);
    NmBoundBlock other = para({1e308, -0.5}, {{-1e308, 0}, {0, 1}});
    EXPECT_EQ(huge.isDisjoint(other, 1e-9), 0);
}

TEST(NmBoundBlockTest, CopiesAreDeep) {
    NmBoundBlock a = para({1, 2, 3}, {{1, 0, 0}, {0, 2, 0}});
    NmBoundBlock b(a);
    EXPECT_TRUE(sameBlock(a, b));
    const double p[] = {5, 5, 5};
    b.extend(p);
    EXPECT_EQ(a.edgeCount(), 2);
    EXPECT_EQ(b.edgeCount(), 3);
    b = a;
    EXPECT_TRUE(sameBlock(a, b));
    b = box({0, 0}, {1, 1});
    EXPECT_TRUE(b.isBox());
    EXPECT_EQ(b.edgeCount(), 0);
    b = b;
    EXPECT_TRUE(b.isBox());
}

TEST(NmBoundBlockTest, BadSetterInputLeavesTheBlock) {
    NmBoundBlock b = box({0, 0}, {1, 1});
    const NmBoundBlock before(b);
    const double nan[] = {NAN, 0}, ok[] = {0, 0};
    const double* rows[] = {ok, nan};
    EXPECT_EQ(b.setMinMax(2, nan, ok), 0);
    EXPECT_EQ(b.setBase(2, nan), 0);
    EXPECT_EQ(b.setBase(0, ok), 0);
    EXPECT_EQ(b.setParallelepiped(2, ok, 2, rows), 0);
    EXPECT_EQ(b.setParallelepiped(2, ok, -1, rows), 0);
    EXPECT_EQ(b.setParallelepiped(2, ok, 1, nullptr), 0);
    const NmVector vs[] = {vec({1, 0}), vec({1, 0, 0})};
    EXPECT_EQ(b.setFromVectors(vec({0, 0}), 2, vs), 0);
    EXPECT_TRUE(sameBlock(b, before));
    // setBase keeps the corner of a box of the same dimension, as it is used on empty blocks.
    NmBoundBlock e;
    ASSERT_EQ(e.setBase(2, ok), 1);
    EXPECT_FALSE(e.isBox());
}

TEST(NmBoundBlockTest, SettersReplaceTheKindOfTheBlock) {
    // setBase drops the edges of a parallelepiped: what remains is the point block at the base.
    NmBoundBlock p = para({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}});
    const double base[] = {0.25, 0.5, 0};
    ASSERT_EQ(p.setBase(3, base), 1);
    EXPECT_FALSE(p.isBox());
    EXPECT_EQ(p.edgeCount(), 0);
    const double inside[] = {0.5, 0.5, 0};
    EXPECT_EQ(p.contains(base, 0.0), 1);
    EXPECT_EQ(p.contains(inside, 1e-9), 0); // inside the old face, not at the point
    // On a box setBase leaves the upper corner alone: a box from the new lower corner.
    NmBoundBlock b = box({0, 0}, {2, 2});
    const double corner[] = {1, 1};
    ASSERT_EQ(b.setBase(2, corner), 1);
    ASSERT_TRUE(b.isBox());
    EXPECT_EQ(b.lower()[0], 1.0);
    EXPECT_EQ(b.upper()[1], 2.0);
    const double old[] = {0.5, 0.5}, kept[] = {1.5, 1.5};
    EXPECT_EQ(b.contains(old, 0.0), 0);
    EXPECT_EQ(b.contains(kept, 0.0), 1);
    // setMinMax turns a parallelepiped into the box of the two corners, without its edges.
    NmBoundBlock q = para({0, 0}, {{1, 1}, {-1, 1}});
    const double c1[] = {3, -1}, c2[] = {1, 4};
    ASSERT_EQ(q.setMinMax(2, c1, c2), 1);
    ASSERT_TRUE(q.isBox());
    EXPECT_EQ(q.edgeCount(), 0);
    EXPECT_EQ(q.lower()[0], 1.0);
    EXPECT_EQ(q.lower()[1], -1.0);
    EXPECT_EQ(q.upper()[0], 3.0);
    EXPECT_EQ(q.upper()[1], 4.0);
    const double diamondTop[] = {0, 2}; // in the old diamond, outside the new box
    EXPECT_EQ(q.contains(diamondTop, 1e-9), 0);
    // setParallelepiped empties the upper corner of a box.
    NmBoundBlock r = box({0, 0}, {1, 1});
    const double e[] = {0, 3};
    const double* rows[] = {e};
    ASSERT_EQ(r.setParallelepiped(2, corner, 1, rows), 1);
    EXPECT_FALSE(r.isBox());
    EXPECT_EQ(r.upper().dim(), 0);
    const double onSegment[] = {1, 3.5}, offSegment[] = {0.5, 0.5};
    EXPECT_EQ(r.contains(onSegment, 1e-9), 1);
    EXPECT_EQ(r.contains(offSegment, 1e-9), 0);
    EXPECT_EQ(r.size(), 3.0);
}

TEST(NmBoundBlockTest, RefusedAllocationsLeaveTheBlockAsItWas) {
    const NmBoundBlock flat = para({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}});
    const NmBoundBlock cube = box({0, 0, 0}, {1, 2, 3});
    const NmBoundBlock other = para({0, 0, 1}, {{1, 1, 1}});
    const double off[] = {0.3, 0.3, 2}, in[] = {2, 3, 0};
    NmMatrix rot(3), proj(2, 3);
    rot.reset(0, 2, 0.6, 0.8);
    proj(0, 0) = proj(1, 2) = 1;
    struct Op {
        const char* name;
        const NmBoundBlock* start;
        std::function<int(NmBoundBlock&)> run;
    } ops[] = {
        {"extend off", &flat, [&](NmBoundBlock& b) { return b.extend(off); }},
        {"extend in", &flat, [&](NmBoundBlock& b) { return b.extend(in); }},
        {"rotate box", &cube, [&](NmBoundBlock& b) { return b.transformBy(rot); }},
        {"project", &flat, [&](NmBoundBlock& b) { return b.transformBy(proj); }},
        {"assign", &cube, [&](NmBoundBlock& b) { return sameBlock(b = other, other) ? 1 : 0; }},
        {"edges", &cube,
         [&](NmBoundBlock& b) {
             const double base[] = {1, 1, 1}, e[] = {1, 0, 0};
             const double* rows[] = {e, e, e};
             return b.setParallelepiped(3, base, 3, rows);
         }},
    };
    for (const Op& op : ops) {
        long refused = 0;
        for (long k = 1; k < 100; ++k) {
            NmBoundBlock b(*op.start);
            zutest::CountingHooks hooks;
            hooks.failAt(k);
            const int r = op.run(b);
            const long failures = hooks.failures();
            hooks.failAt(0);
            if (failures == 0) {
                EXPECT_EQ(r, 1) << op.name;
                break;
            }
            ++refused;
            if (!r) {
                EXPECT_TRUE(sameBlock(b, *op.start)) << op.name << " refusing " << k;
            }
        }
        EXPECT_GT(refused, 0) << op.name;
    }
}

TEST(NmBoundBlockTest, EveryRefusedAllocationIsSurvived) {
    NmPointList list(6);
    for (int i = 0; i < 40; ++i) {
        const double t = i / 39.0;
        addSample(list, {std::cos(t), std::sin(t), t}, {-std::sin(t), std::cos(t), 1});
    }
    const long runs = zutest::forEachAllocationFailure([&] {
        NmBoundBlock a, b;
        a.setPrincipal(list, 3, 0, list.last, 1.0 / 39, 1e-7);
        b.setPrincipal(list, 3, 0, 20, 1.0 / 39, 1e-7);
        const double p[] = {0.5, 0.5, 0.5};
        a.contains(p, 1e-9);
        a.isDisjoint(b, 1e-9);
        a.isHitByAxisRay(NmVector(3, 0.5), 1e-9);
        NmBoundBlock c(a);
        c.extend(p);
        NmMatrix m(2, 3);
        if (m.rowDim() == 2) {
            m(0, 0) = m(1, 1) = 1;
            c.transformBy(m);
        }
        NmBoundBlock bx;
        const double lo[] = {0, 0, 0}, hi[] = {1, 1, 1};
        bx.setMinMax(3, lo, hi);
        bx.isDisjoint(a, 1e-9);
    });
    EXPECT_GT(runs, 10);
}
