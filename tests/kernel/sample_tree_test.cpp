#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuUtil.h"
#include "kernel/ZuCurveSampleData.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.14159265358979323846;

// Sets ZuUtil::exactOffset for one scope.
struct ExactOffset {
    explicit ExactOffset(short value) : saved(ZuUtil::exactOffset) { ZuUtil::exactOffset = value; }
    ~ExactOffset() { ZuUtil::exactOffset = saved; }
    short saved;
};

// y = 0.4 sin 3t + 0.15 sin(7t + 0.5) over x = t: several inflections per unit of t.
TestShape wavy2d() {
    TestShape s;
    s.name = "wavy2d";
    s.point = [](double t) {
        return ZuPoint3d(t, 0.4 * std::sin(3 * t) + 0.15 * std::sin(7 * t + 0.5), 0.0);
    };
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(1.0, 1.2 * std::cos(3 * t) + 1.05 * std::cos(7 * t + 0.5), 0.0);
        case 2:
            return ZuVector3d(0.0, -3.6 * std::sin(3 * t) - 7.35 * std::sin(7 * t + 0.5), 0.0);
        default:
            return ZuVector3d(0.0, -10.8 * std::cos(3 * t) - 51.45 * std::cos(7 * t + 0.5), 0.0);
        }
    };
    return s;
}

// A closed wavy space curve: (cos t + 0.2 cos 5t, sin t - 0.1 sin 4t, 0.3 sin 3t).
TestShape wavy3d() {
    TestShape s;
    s.name = "wavy3d";
    s.point = [](double t) {
        return ZuPoint3d(std::cos(t) + 0.2 * std::cos(5 * t), std::sin(t) - 0.1 * std::sin(4 * t),
                         0.3 * std::sin(3 * t));
    };
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(-std::sin(t) - std::sin(5 * t), std::cos(t) - 0.4 * std::cos(4 * t),
                              0.9 * std::cos(3 * t));
        case 2:
            return ZuVector3d(-std::cos(t) - 5 * std::cos(5 * t),
                              -std::sin(t) + 1.6 * std::sin(4 * t), -2.7 * std::sin(3 * t));
        default:
            return ZuVector3d(std::sin(t) + 25 * std::sin(5 * t),
                              -std::cos(t) + 6.4 * std::cos(4 * t), -8.1 * std::cos(3 * t));
        }
    };
    return s;
}

double coord(const ZuPoint3d& p, int i) {
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}
double coord(const ZuVector3d& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

const double* entryOf(const NmPointList& samples, int node) {
    return samples.coords + static_cast<long>(node) * samples.dim;
}

// The nodes of the chain from first to last.
std::vector<int> chain(const NmPointList& samples, int first, int last) {
    std::vector<int> nodes;
    for (int node = first; node >= 0; node = samples.next[node]) {
        nodes.push_back(node);
        if (node == last)
            break;
    }
    return nodes;
}

// The curve's point and first derivative at t as the sampler stores them: mapped by m, the
// first `dim` coordinates.
void expectSample(const double* entry, int dim, const ZuPoint3d& p, const ZuVector3d& d, double tol,
                  const std::string& what) {
    for (int i = 0; i < dim; ++i) {
        EXPECT_NEAR(entry[i], coord(p, i), tol) << what << " position " << i;
        EXPECT_NEAR(entry[dim + i], coord(d, i), tol) << what << " tangent " << i;
    }
}

void expectPosition(const double* entry, int dim, const ZuPoint3d& p, double tol,
                    const std::string& what) {
    for (int i = 0; i < dim; ++i)
        EXPECT_NEAR(entry[i], coord(p, i), tol) << what << " position " << i;
}

// Grows the tree below the current node to the given depth the way the intersection engine
// does: the piece's block first, then each half in turn with the cursor moved down and back.
void grow(ZuCurveSampleData& data, ZuImpPointOnCurve3d& e, int depth) {
    ZuCurveSamplePiece piece = data.tree().currentPiece();
    if (!data.ensureBlock(piece, e) || depth == 0)
        return;
    ZuCurveSampleNode* node = data.tree().current;
    if (data.tree().enterFirstHalf(piece)) {
        grow(data, e, depth - 1);
        data.tree().current = node;
    }
    if (data.tree().enterSecondHalf(piece)) {
        grow(data, e, depth - 1);
        data.tree().current = node;
    }
}

struct TreeStats {
    int nodes = 0;
    int maxDepth = 0;
};

// Checks every node against the curve: its block holds the curve densely sampled over the
// node's range, its cone holds the tangents there (as lines when the cone is one of lines),
// its run starts and ends at the curve's points at its bounds, and its children split its
// range and run at its middle sample without a gap.
void checkTree(const TestCurve& c, const ZuCurveSampleData& data, const ZuCurveSampleNode* n,
               const ZuMatrix3d& m, TreeStats& stats, int depth, const std::string& what) {
    if (!n)
        return;
    ++stats.nodes;
    stats.maxDepth = std::max(stats.maxDepth, depth);
    const int dim = data.dimension();
    const NmPointList& samples = data.samples();
    const ZuCurveSamplePiece& p = n->piece;
    const double lo = p.interval.lowerBound(), hi = p.interval.upperBound();
    const std::string where = what + " [" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
    ASSERT_EQ(p.blockValid, 1) << where;
    ASSERT_GE(p.middleSample, 0) << where;
    expectPosition(entryOf(samples, p.firstSample), dim, m * c.exactPoint(lo), 1e-9,
                   where + " first");
    expectPosition(entryOf(samples, p.lastSample), dim, m * c.exactPoint(hi), 1e-9,
                   where + " last");
    const int steps = 64;
    for (int k = 0; k <= steps; ++k) {
        const double t = lo + (hi - lo) * k / steps;
        const ZuPoint3d q = m * c.exactPoint(t);
        const ZuVector3d d = m * c.exactDeriv(t, 1);
        double x[3], v[3];
        for (int i = 0; i < dim; ++i) {
            x[i] = coord(q, i);
            v[i] = coord(d, i);
        }
        EXPECT_EQ(p.block.contains(x, 1e-9), 1) << where << " t = " << t;
        if (d.length() < 1e-6 || p.cone.isCleared())
            continue; // no direction to bound, or a cone that claims nothing
        // A cone of lines (tangents pointing both ways) is read only through its opening, and
        // only when that is narrow.
        if (p.coneValid) {
            EXPECT_EQ(p.cone.contains(v, 1e-9), 1) << where << " tangent at t = " << t;
        } else if (p.cone.angle() < 1.0) {
            EXPECT_EQ(p.cone.containsLine(v, 1e-9), 1) << where << " tangent line at t = " << t;
        }
    }
    const ZuCurveSampleNode* a = n->firstChild;
    const ZuCurveSampleNode* b = n->secondChild;
    if (a) {
        EXPECT_EQ(a->piece.interval.lowerBound(), lo) << where;
        EXPECT_EQ(a->piece.interval.upperBound(), (lo + hi) / 2) << where;
        EXPECT_EQ(a->piece.firstSample, p.firstSample) << where;
        EXPECT_EQ(a->piece.lastSample, p.middleSample) << where;
    }
    if (b) {
        EXPECT_EQ(b->piece.interval.lowerBound(), (lo + hi) / 2) << where;
        EXPECT_EQ(b->piece.interval.upperBound(), hi) << where;
        EXPECT_EQ(b->piece.firstSample, p.middleSample) << where;
        EXPECT_EQ(b->piece.lastSample, p.lastSample) << where;
    }
    if (a || b) {
        const double mid = (lo + hi) / 2;
        const double scale = std::max(1.0, std::fabs(mid));
        expectPosition(entryOf(samples, p.middleSample), dim, m * c.exactPoint(mid), 1e-9 * scale,
                       where + " middle");
    }
    checkTree(c, data, a, m, stats, depth + 1, what);
    checkTree(c, data, b, m, stats, depth + 1, what);
}

int linkedData(const ZuImpCurve3d& c) {
    return c.numMembers(kLinkSampleDataCache);
}

// Owns a curve and a point on it for one test; deleting the curve deletes what is linked to it.
struct Fixture {
    Fixture(const TestShape& shape, double lo, double hi)
        : curve(new TestCurve(shape, ZuImpInterval(lo, hi))),
          eval(new ZuImpPointOnCurve3d(*curve)) {
        eval->point(); // the point's evaluator data exists from here on
    }
    ~Fixture() {
        delete eval;
        delete curve;
    }
    ZuCurveSampleData* get(double lo, double hi, int dim = 3) {
        return zuiGetCurveSampleData(*eval, dim, ZuImpInterval(lo, hi), ZuMatrix3d(), 0.0);
    }
    TestCurve* curve;
    ZuImpPointOnCurve3d* eval;
};

ZuMatrix3d tilt() {
    return ZuMatrix3d::rotation(0.7, ZuVector3d(1.0, 2.0, -0.5), ZuPoint3d(0.3, -1.0, 2.0)) *
           ZuMatrix3d::translation(ZuVector3d(5.0, -2.0, 3.0));
}

// A sampling transform that takes the plane through o with normal n onto a plane parallel to
// the XY plane, with that plane's z.
ZuMatrix3d planeTransform(const ZuVector3d& n, const ZuPoint3d& o, double& offset) {
    ZuMatrix3d m = ZuMatrix3d::worldToPlane(n) * ZuMatrix3d::translation(ZuVector3d(-1, 0.5, 0));
    offset = (m * o).z;
    return m;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sampler

TEST(ZuCurveSampleData, SamplerTakesNineSamplesAndRefinesEveryGap) {
    TestCurve* line =
        new TestCurve(makeLine(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 0)), ZuImpInterval(0.0, 8.0));
    ZuImpPointOnCurve3d* e = new ZuImpPointOnCurve3d(*line);
    NmPointList samples;
    int first = -1, middle = -1, last = -1;
    ASSERT_EQ(zuiSampleCurveSpan(0.0, 8.0, 3, first, middle, last, *e, samples), 1);
    ASSERT_EQ(samples.count, 9);
    EXPECT_EQ(samples.dim, 6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 8);
    EXPECT_NEAR(entryOf(samples, middle)[0], 4.0, 1e-15);
    std::vector<int> run = chain(samples, first, last);
    ASSERT_EQ(run.size(), 9u);
    for (int k = 0; k < 9; ++k)
        expectSample(entryOf(samples, run[k]), 3, ZuPoint3d(k, 2 * k, 0), ZuVector3d(1, 2, 0),
                     1e-14, "sample " + std::to_string(k));

    // Refining inserts the midpoint of every gap; middle is again the point at 4, now the
    // ninth of seventeen.
    ASSERT_EQ(zuiSampleCurveSpan(0.0, 8.0, 3, first, middle, last, *e, samples), 1);
    run = chain(samples, first, last);
    ASSERT_EQ(run.size(), 17u);
    EXPECT_EQ(run[8], middle);
    for (int k = 0; k < 17; ++k)
        EXPECT_NEAR(entryOf(samples, run[k])[0], 0.5 * k, 1e-14) << k;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 8);

    // A run of two entries gains one midpoint and keeps its middle.
    int a = run[3], b = run[4], keep = 12345;
    ASSERT_EQ(zuiSampleCurveSpan(1.5, 2.0, 3, a, keep, b, *e, samples), 1);
    EXPECT_EQ(keep, 12345);
    run = chain(samples, a, b);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_NEAR(entryOf(samples, run[1])[0], 1.75, 1e-14);
    EXPECT_EQ(chain(samples, first, last).size(), 18u);

    delete e;
    delete line;
}

TEST(ZuCurveSampleData, SamplerInTwoDimensionsKeepsXAndYOfTheMappedCurve) {
    Fixture f(wavy3d(), 0.0, 2 * kPi);
    const ZuMatrix3d m = tilt();
    f.eval->transformBy(m);
    NmPointList samples;
    int first = -1, middle = -1, last = -1;
    ASSERT_EQ(zuiSampleCurveSpan(1.0, 3.0, 2, first, middle, last, *f.eval, samples), 1);
    EXPECT_EQ(samples.dim, 4);
    const std::vector<int> run = chain(samples, first, last);
    ASSERT_EQ(run.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        const double t = 1.0 + 0.25 * k;
        expectSample(entryOf(samples, run[k]), 2, m * f.curve->exactPoint(t),
                     m * f.curve->exactDeriv(t, 1), 1e-12, "sample " + std::to_string(k));
    }
    // Nothing but 2 or 3 coordinates.
    EXPECT_EQ(zuiSampleCurveSpan(1.0, 3.0, 4, first, middle, last, *f.eval, samples), 0);
}

TEST(ZuCurveSampleData, DegenerateTangentsFallBackToTheSecondDerivativeThenTheXAxis) {
    struct Case {
        TestShape shape;
        double t;
        ZuVector3d tangent;
    };
    const Case cases[] = {
        {makeCusp(), 0.0, ZuVector3d(2, 0, 0)},
        {zutest::makeConstant(ZuPoint3d(1.0, 2.0, 3.0)), 0.5, ZuVector3d(1, 0, 0)},
        {makeLine(ZuPoint3d(1, 1, 1), ZuVector3d(0, 0, 0)), 0.0, ZuVector3d(1, 0, 0)},
    };
    for (const Case& c : cases) {
        for (int dim = 2; dim <= 3; ++dim) {
            Fixture f(c.shape, -1.0, 1.0);
            NmPointList samples;
            int first = -1, middle = -1, last = -1;
            // The middle one of nine samples over [t - 4, t + 4] is at t.
            ASSERT_EQ(
                zuiSampleCurveSpan(c.t - 4, c.t + 4, dim, first, middle, last, *f.eval, samples),
                1);
            expectSample(entryOf(samples, middle), dim, f.curve->exactPoint(c.t), c.tangent, 1e-15,
                         c.shape.name + " dim " + std::to_string(dim));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Blocks and cones of the tree against the curve

TEST(ZuCurveSampleData, EveryNodeBoundsItsSpanAndChildrenCoverTheirParent) {
    struct Case {
        TestShape shape;
        double lo, hi;
        int dim;
    };
    const Case cases[] = {
        {wavy2d(), 0.0, 4.0, 2},
        {wavy2d(), 0.0, 4.0, 3},
        {wavy3d(), 0.0, 2 * kPi, 3},
        {makeKinked(), -1.0, 1.0, 2},
        {makeCusp(), -1.0, 1.0, 2},
        {makeCusp(), -1.0, 1.0, 3},
        {makeHelix(1.0, 0.3), 0.0, 12.0, 3},
    };
    std::mt19937 rng(20240611);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> pick(c.lo, c.hi);
        for (int trial = 0; trial < 3; ++trial) {
            // The whole range first, then random sub-ranges.
            double lo = c.lo, hi = c.hi;
            if (trial > 0) {
                lo = pick(rng);
                hi = pick(rng);
                if (lo > hi)
                    std::swap(lo, hi);
            }
            Fixture f(c.shape, c.lo, c.hi);
            ZuCurveSampleData* data = f.get(lo, hi, c.dim);
            ASSERT_NE(data, nullptr);
            grow(*data, *f.eval, 5);
            TreeStats stats;
            const std::string what = c.shape.name + " dim " + std::to_string(c.dim);
            checkTree(*f.curve, *data, data->tree().root, ZuMatrix3d(), stats, 0, what);
            EXPECT_EQ(stats.nodes, 63) << what;
            EXPECT_EQ(stats.maxDepth, 5) << what;
            EXPECT_EQ(data->tree().current, data->tree().root);
            EXPECT_EQ(data->deleteIfNotUsed(), 1);
        }
    }
}

namespace {

// Solves the m x m system G y = r (m <= 3) by elimination with partial pivoting; false when
// singular.
bool solveSmall(int m, double G[3][3], double* r) {
    for (int c = 0; c < m; ++c) {
        int p = c;
        for (int i = c + 1; i < m; ++i)
            if (std::fabs(G[i][c]) > std::fabs(G[p][c]))
                p = i;
        if (G[p][c] == 0.0)
            return false;
        std::swap(G[p], G[c]);
        std::swap(r[p], r[c]);
        for (int i = c + 1; i < m; ++i) {
            const double f = G[i][c] / G[c][c];
            for (int j = c; j < m; ++j)
                G[i][j] -= f * G[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int c = m - 1; c >= 0; --c) {
        for (int j = c + 1; j < m; ++j)
            r[c] -= G[c][j] * r[j];
        r[c] /= G[c][c];
    }
    return true;
}

// Whether the parallelepiped holds x, in its own geometry rather than by the simplex: the
// coefficients of x - base on the edges lie in [0, 1] and nothing is left off their span, both
// up to tol relative to the size of the numbers involved.
bool blockHolds(const NmBoundBlock& b, const double* x, int dim, double tol) {
    const int m = b.edgeCount();
    double d[3], scale = 1.0;
    for (int i = 0; i < dim; ++i) {
        d[i] = x[i] - b.lower()[i];
        scale = std::max(scale, std::fabs(x[i]));
    }
    double G[3][3], y[3];
    for (int j = 0; j < m; ++j) {
        y[j] = 0;
        for (int i = 0; i < dim; ++i)
            y[j] += b.edge(j)[i] * d[i];
        for (int l = 0; l < m; ++l) {
            G[j][l] = 0;
            for (int i = 0; i < dim; ++i)
                G[j][l] += b.edge(j)[i] * b.edge(l)[i];
        }
    }
    if (m > 0 && !solveSmall(m, G, y))
        return false;
    for (int j = 0; j < m; ++j)
        if (!(y[j] >= -tol && y[j] <= 1 + tol))
            return false;
    for (int i = 0; i < dim; ++i) {
        double off = d[i];
        for (int j = 0; j < m; ++j)
            off -= y[j] * b.edge(j)[i];
        if (!(std::fabs(off) <= tol * scale))
            return false;
    }
    return true;
}

// Whether the cone holds the direction v, in its own geometry: v = alpha axis + beta p +
// gamma q with p = (s0 + s1) / 2 and q = (s1 - s0) / 2 (in 2D, p = s0 and no q), and the
// cross-section v / alpha - axis lies in the parallelogram of corners +-s0, +-s1, that is
// |beta|, |gamma| <= alpha. Slack: tol in the cross-section at unit distance.
bool coneHolds(const NmDirCone& c, const double* v, int dim, double tol) {
    if (c.isCleared())
        return true;
    const int k = c.halfWidthCount();
    if (k != dim - 1)
        return false; // the sample tree fits full cones only
    double cols[3][3], len[3];
    for (int i = 0; i < dim; ++i) {
        cols[0][i] = c.axisVector()[i];
        if (dim == 2) {
            cols[1][i] = c.halfWidth(0)[i];
        } else {
            cols[1][i] = 0.5 * (c.halfWidth(0)[i] + c.halfWidth(1)[i]);
            cols[2][i] = 0.5 * (c.halfWidth(1)[i] - c.halfWidth(0)[i]);
        }
    }
    // Unit columns, so that a thin half-width does not spoil the solve; a half-width of
    // length 0 (the cone is flat across it) takes a unit direction across the others, along
    // which the coefficient must then vanish.
    for (int j = 0; j < dim; ++j) {
        len[j] = 0;
        for (int i = 0; i < dim; ++i)
            len[j] += cols[j][i] * cols[j][i];
        len[j] = std::sqrt(len[j]);
        if (len[j] > 0)
            for (int i = 0; i < dim; ++i)
                cols[j][i] /= len[j];
    }
    if (!(len[0] > 0))
        return false;
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
        const double l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        for (int i = 0; i < 3 && l > 0; ++i)
            out[i] /= l;
        return l;
    };
    if (dim == 2 && len[1] == 0.0) {
        cols[1][0] = -cols[0][1];
        cols[1][1] = cols[0][0];
    } else if (dim == 3 && (len[1] == 0.0 || len[2] == 0.0)) {
        const int kept = len[1] > 0 ? 1 : len[2] > 0 ? 2 : 0, lost = kept == 1 ? 2 : 1;
        if (kept == 0 || cross(cols[0], cols[kept], cols[lost]) < 1e-6) {
            const double pick[3] = {std::fabs(cols[0][0]) < 0.6 ? 1.0 : 0.0,
                                    std::fabs(cols[0][0]) < 0.6 ? 0.0 : 1.0, 0.0};
            cross(cols[0], pick, cols[lost]);
        }
        if (kept == 0)
            cross(cols[0], cols[lost], cols[3 - lost]);
    }
    double G[3][3], y[3], vlen = 0;
    for (int j = 0; j < dim; ++j) {
        y[j] = 0;
        for (int i = 0; i < dim; ++i)
            y[j] += cols[j][i] * v[i];
        for (int l = 0; l < dim; ++l) {
            G[j][l] = 0;
            for (int i = 0; i < dim; ++i)
                G[j][l] += cols[j][i] * cols[l][i];
        }
    }
    for (int i = 0; i < dim; ++i)
        vlen += v[i] * v[i];
    vlen = std::sqrt(vlen);
    if (!solveSmall(dim, G, y))
        return false;
    const double along = y[0] / len[0];
    if (!(along > 0))
        return false;
    for (int j = 1; j < dim; ++j)
        if (!(std::fabs(y[j]) <= along * len[j] + tol * vlen))
            return false;
    return true;
}

// Checks every node below n: its block holds the curve over the node's range and its cone
// the curve's tangents there (their lines, for a narrow cone of lines), both in their own
// geometry at steps + 1 points; and, through the classes' own tests at the engine's default
// tolerance, its block and cone hold the samples at both ends of its run, next to them and
// in its middle. Counts the nodes.
int checkSpans(const TestCurve& c, const ZuCurveSampleData& data, const ZuCurveSampleNode* n,
               int steps, const std::string& what) {
    if (!n)
        return 0;
    const int dim = data.dimension();
    const NmPointList& samples = data.samples();
    const ZuCurveSamplePiece& p = n->piece;
    const double lo = p.interval.lowerBound(), hi = p.interval.upperBound();
    std::ostringstream where;
    where.precision(17);
    where << what << " node [" << lo << ", " << hi << "]";
    EXPECT_EQ(p.blockValid, 1) << where.str();
    if (!p.blockValid)
        return 1;
    const bool lines = !p.coneValid && !p.cone.isCleared() && p.cone.angle() < 1.0;
    const bool directions = p.coneValid && !p.cone.isCleared();
    for (int k = 0; k <= steps; ++k) {
        const double t = k < steps ? lo + (hi - lo) * k / steps : hi;
        const ZuPoint3d q = c.exactPoint(t);
        const ZuVector3d d = c.exactDeriv(t, 1);
        double x[3], v[3], w[3];
        for (int i = 0; i < dim; ++i) {
            x[i] = coord(q, i);
            v[i] = coord(d, i);
            w[i] = -v[i];
        }
        EXPECT_TRUE(blockHolds(p.block, x, dim, 1e-9)) << where.str() << " point at t = " << t;
        if (d.length() < 1e-6)
            continue;
        if (directions) {
            EXPECT_TRUE(coneHolds(p.cone, v, dim, 1e-12)) << where.str() << " tangent at " << t;
        } else if (lines) {
            EXPECT_TRUE(coneHolds(p.cone, v, dim, 1e-12) || coneHolds(p.cone, w, dim, 1e-12))
                << where.str() << " tangent line at t = " << t;
        }
    }
    const std::vector<int> run = chain(samples, p.firstSample, p.lastSample);
    const int count = static_cast<int>(run.size());
    for (const int at : {0, 1, count / 2, count - 2, count - 1}) {
        const double* s = entryOf(samples, run[std::max(0, std::min(count - 1, at))]);
        EXPECT_EQ(p.block.contains(s, 1e-10), 1) << where.str() << " sample " << at;
        if (directions) {
            EXPECT_EQ(p.cone.contains(s + dim, 1e-10), 1) << where.str() << " tangent " << at;
        } else if (lines) {
            EXPECT_EQ(p.cone.containsLine(s + dim, 1e-10), 1) << where.str() << " line " << at;
        }
    }
    return 1 + checkSpans(c, data, n->firstChild, steps, what) +
           checkSpans(c, data, n->secondChild, steps, what);
}

// The shapes of the tree's property tests.
struct TreeCase {
    TestShape shape;
    double lo, hi;
    int dim;
};

std::vector<TreeCase> treeShapes() {
    return {
        {wavy2d(), 0.0, 4.0, 2},
        {wavy2d(), 0.0, 4.0, 3},
        {wavy3d(), 0.0, 2 * kPi, 3},
        {makeKinked(), -1.0, 1.0, 2},
        {makeCusp(), -1.0, 1.0, 2},
        {makeCusp(), -1.0, 1.0, 3},
        {makeHelix(1.0, 0.3), 0.0, 12.0, 3},
    };
}

// Grows the tree of the curve over [lo, hi] to the depth and checks every node; the number of
// nodes checked.
int growAndCheck(const TreeCase& c, double lo, double hi, int depth, int steps) {
    Fixture f(c.shape, c.lo, c.hi);
    ZuCurveSampleData* data = f.get(lo, hi, c.dim);
    EXPECT_NE(data, nullptr);
    if (!data)
        return 0;
    grow(*data, *f.eval, depth);
    std::ostringstream what;
    what.precision(17);
    what << c.shape.name << " dim " << c.dim << " over [" << lo << ", " << hi << "]";
    const int nodes = checkSpans(*f.curve, *data, data->tree().root, steps, what.str());
    EXPECT_EQ(data->deleteIfNotUsed(), 1);
    return nodes;
}

} // namespace

TEST(ZuCurveSampleData, BlocksAndConesHoldTheCurveWhereTheyMissedIt) {
    // The intersection engine drops pairs of pieces whose blocks are apart and takes line-
    // disjoint cones as proof of a single crossing, so every block must hold its piece of the
    // curve, between the samples too, and every cone the piece's tangents. Ranges where that
    // failed: a bulge right after the first sample (wavy2d, helix), nearly flat cones whose
    // own end tangents fell outside (wavy3d, deep down a short range), and a helix of four
    // turns whose samples, a half turn apart, lie in one plane.
    const std::vector<TreeCase> shapes = treeShapes();
    const TreeCase fourTurns = {makeHelix(1.0, 0.3), 0.0, 8 * kPi, 3};
    EXPECT_EQ(growAndCheck(shapes[0], 1.572135, 2.655719, 4, 64), 31);
    EXPECT_EQ(growAndCheck(shapes[6], 5.13, 9.02, 4, 64), 31);
    EXPECT_EQ(growAndCheck(shapes[2], 4.411, 4.425, 6, 16), 127);
    EXPECT_EQ(growAndCheck(fourTurns, 0.0, 8 * kPi, 3, 64), 15);
}

TEST(ZuCurveSampleData, BlocksAndConesHoldTheCurveOverRandomRanges) {
    // The same over 32 seeds of a random range of every length (down to a thousandth of the
    // shape's, where cones come out nearly flat) on each shape.
    const std::vector<TreeCase> shapes = treeShapes();
    int nodes = 0;
    for (unsigned seed = 1; seed <= 32 && !HasFailure(); ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        for (const TreeCase& c : shapes) {
            const double length = (c.hi - c.lo) * std::pow(10.0, -3 * u(rng));
            const double lo = c.lo + (c.hi - c.lo - length) * u(rng);
            nodes += growAndCheck(c, lo, lo + length, 3, 16);
        }
    }
    EXPECT_EQ(nodes, 15 * 7 * 32);
}

TEST(ZuCurveSampleData, RootRunFollowsTheCurveInIncreasingParameter) {
    Fixture f(wavy2d(), 0.0, 4.0);
    ZuCurveSampleData* data = f.get(0.0, 4.0, 2);
    ASSERT_NE(data, nullptr);
    grow(*data, *f.eval, 4);
    const ZuCurveSamplePiece& root = data->tree().root->piece;
    const std::vector<int> run = chain(data->samples(), root.firstSample, root.lastSample);
    ASSERT_EQ(static_cast<int>(run.size()), data->samples().count);
    // x is the parameter: strictly increasing along the chain, and y the curve's value there.
    for (size_t k = 0; k < run.size(); ++k) {
        const double* s = entryOf(data->samples(), run[k]);
        if (k > 0) {
            EXPECT_GT(s[0], entryOf(data->samples(), run[k - 1])[0]);
        }
        expectSample(s, 2, f.curve->exactPoint(s[0]), f.curve->exactDeriv(s[0], 1), 1e-12,
                     "sample " + std::to_string(k));
    }
    data->deleteIfNotUsed();
}

// ---------------------------------------------------------------------------------------------
// Tree operations

TEST(ZuCurveSampleData, TreeChildrenCursorAndSubtreeDeletion) {
    CountingHooks hooks;
    {
        ZuCurveSampleTree tree;
        ZuCurveSamplePiece p;
        EXPECT_EQ(tree.addFirstChild(p), 0); // no current node
        tree.root = new ZuCurveSampleNode(p);
        tree.current = tree.root;
        p.interval.set(0.0, 1.0);
        p.firstSample = 3;
        ASSERT_EQ(tree.addFirstChild(p), 1);
        EXPECT_EQ(tree.current, tree.root->firstChild);
        EXPECT_EQ(tree.currentPiece().firstSample, 3);
        EXPECT_EQ(tree.addFirstChild(p), 1); // a grandchild
        tree.current = tree.root;
        EXPECT_EQ(tree.addFirstChild(p), 0); // slot taken
        ASSERT_EQ(tree.addSecondChild(p), 1);
        ZuCurveSampleNode* second = tree.current;
        // Deleting the first subtree keeps the cursor, which is elsewhere.
        tree.deleteSubtree(tree.root->firstChild);
        EXPECT_EQ(tree.root->firstChild, nullptr);
        EXPECT_EQ(tree.current, second);
        // Deleting the subtree the cursor is in clears the cursor.
        tree.deleteSubtree(tree.root->secondChild);
        EXPECT_EQ(tree.current, nullptr);
        EXPECT_EQ(tree.currentPiece().firstSample, -1); // a fresh piece without a node
        tree.clear();
        EXPECT_EQ(tree.root, nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuCurveSampleData, PieceCopyCarriesIntervalBlockConeAndIndices) {
    ZuCurveSamplePiece p;
    EXPECT_EQ(p.interval.lowerBound(), 0.0);
    EXPECT_EQ(p.interval.upperBound(), 0.0);
    EXPECT_EQ(p.interval.tolerance(), 1e-12);
    EXPECT_EQ(p.interval.isBoundedAbove() + p.interval.isBoundedBelow(), 0);
    EXPECT_EQ(p.block.dim(), 0);
    EXPECT_TRUE(p.cone.isCleared());

    p.interval.set(1.0, 2.0).setTolerance(1e-6);
    const double c1[2] = {0, 0}, c2[2] = {1, 1}, axis[2] = {1, 0};
    p.block.setMinMax(2, c1, c2);
    p.cone.setAxis(2, axis);
    p.blockValid = 1;
    p.coneValid = 1;
    p.firstSample = 1;
    p.middleSample = 2;
    p.lastSample = 3;
    ZuCurveSamplePiece q(p);
    EXPECT_TRUE(q.interval == p.interval);
    EXPECT_EQ(q.interval.tolerance(), 1e-6);
    EXPECT_EQ(q.interval.isBounded(), 1);
    EXPECT_EQ(q.block.isBox(), 1);
    EXPECT_EQ(q.block.upper()[1], 1.0);
    EXPECT_EQ(q.cone.axisVector()[0], 1.0);
    EXPECT_EQ(q.blockValid + q.coneValid, 2);
    EXPECT_EQ(q.firstSample * 100 + q.middleSample * 10 + q.lastSample, 123);
}

TEST(ZuCurveSampleData, SplittingStopsWhereARangeHasNoDoubleInside) {
    // The lower end halves towards 1 until no double lies between the bounds; the tree then
    // stops growing there instead of repeating the piece.
    Fixture f(wavy2d(), 1.0, 2.0);
    ZuCurveSampleData* data = f.get(1.0, 2.0, 2);
    ASSERT_NE(data, nullptr);
    int depth = 0;
    for (;; ++depth) {
        ZuCurveSamplePiece piece = data->tree().currentPiece();
        data->ensureBlock(piece, *f.eval);
        piece = data->tree().currentPiece();
        if (piece.middleSample < 0)
            piece.middleSample = data->samples().middle(piece.firstSample, piece.lastSample);
        data->tree().storeCurrentPiece(piece);
        if (!data->tree().enterFirstHalf(piece))
            break;
        ASSERT_LT(depth, 100);
    }
    const ZuImpInterval& last = data->tree().currentPiece().interval;
    EXPECT_EQ(last.lowerBound(), 1.0);
    EXPECT_EQ(std::nextafter(1.0, 2.0), last.upperBound());
    EXPECT_EQ(depth, 52);
    // A piece without a middle sample is not split either.
    data->tree().current = data->tree().root;
    ZuCurveSamplePiece noMiddle = data->tree().currentPiece();
    noMiddle.middleSample = -1;
    ZuCurveSampleNode* root = data->tree().root;
    ZuCurveSampleNode* kept = root->secondChild;
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(data->tree().enterSecondHalf(noMiddle), 0);
    EXPECT_EQ(data->tree().current, root);
    data->deleteIfNotUsed();
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST(ZuCurveSampleData, BadInputGivesDefinedResults) {
    CountingHooks hooks;
    {
        // A curve of zero length: one point, the x axis as tangent, a point block.
        Fixture f(zutest::makeConstant(ZuPoint3d(1.0, 2.0, 3.0)), 0.0, 1.0);
        ZuCurveSampleData* data = f.get(0.0, 1.0, 3);
        ASSERT_NE(data, nullptr);
        ZuCurveSamplePiece piece = data->tree().currentPiece();
        ASSERT_EQ(data->ensureBlock(piece, *f.eval), 1);
        EXPECT_EQ(piece.block.edgeCount(), 0);
        const double p[3] = {1, 2, 3}, q[3] = {1, 2, 3.001}, x[3] = {1, 0, 0};
        EXPECT_EQ(piece.block.contains(p, 1e-12), 1);
        EXPECT_EQ(piece.block.contains(q, 1e-12), 0);
        EXPECT_EQ(piece.coneValid, 1);
        EXPECT_EQ(piece.cone.contains(x, 1e-12), 1);
        data->deleteIfNotUsed();
    }
    {
        // A parameter range of zero width: nine samples at one parameter, never split.
        Fixture f(wavy2d(), 0.0, 4.0);
        ZuCurveSampleData* data = f.get(2.0, 2.0, 2);
        ASSERT_NE(data, nullptr);
        ZuCurveSamplePiece piece = data->tree().currentPiece();
        EXPECT_EQ(data->ensureBlock(piece, *f.eval), 1);
        EXPECT_EQ(data->tree().enterFirstHalf(piece), 0);
        data->deleteIfNotUsed();
    }
    {
        // Evaluation without numbers: the block cannot be built; the refinement ends.
        Fixture f(zutest::makeNaNCurve(), 0.0, 1.0);
        for (int dim = 2; dim <= 3; ++dim) {
            ZuCurveSampleData* data = f.get(0.0, 1.0, dim);
            ASSERT_NE(data, nullptr);
            f.curve->resetCounts();
            ZuCurveSamplePiece piece = data->tree().currentPiece();
            EXPECT_EQ(data->ensureBlock(piece, *f.eval), 0);
            EXPECT_EQ(piece.blockValid, 0);
            EXPECT_EQ(data->tree().currentPiece().blockValid, 0);
            EXPECT_LT(data->samples().count, 2100);
            EXPECT_LT(f.curve->evaluateCalls(), 3 * 2100);
            data->deleteIfNotUsed();
        }
    }
    {
        Fixture f(wavy2d(), 0.0, 4.0);
        // Dimensions other than 2 and 3, and bounds that are not finite.
        EXPECT_EQ(f.get(0.0, 1.0, 1), nullptr);
        EXPECT_EQ(f.get(0.0, 1.0, 4), nullptr);
        EXPECT_EQ(f.get(kNaN, 1.0), nullptr);
        EXPECT_EQ(f.get(0.0, std::numeric_limits<double>::infinity()), nullptr);
        // A point on no curve (its curve has gone).
        ZuImpPointOnCurve3d* orphan = new ZuImpPointOnCurve3d(*f.curve);
        TestCurve* gone = new TestCurve(wavy2d(), ZuImpInterval(0.0, 1.0));
        orphan->setCurve(*gone);
        delete gone;
        EXPECT_EQ(orphan->curve(), nullptr);
        EXPECT_EQ(zuiGetCurveSampleData(*orphan, 3, ZuImpInterval(0.0, 1.0), ZuMatrix3d(), 0.0),
                  nullptr);
        delete orphan;
    }
    {
        // A zero interval tolerance matches only the very same bounds.
        ExactOffset on(1);
        Fixture f(wavy2d(), 0.0, 4.0);
        ZuImpInterval exact(0.0, 1.0, 0.0);
        ZuCurveSampleData* a = zuiGetCurveSampleData(*f.eval, 3, exact, ZuMatrix3d(), 0.0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(zuiGetCurveSampleData(*f.eval, 3, exact, ZuMatrix3d(), 0.0), a);
        ZuImpInterval near(0.0, 1.0 + 1e-15, 0.0);
        ZuCurveSampleData* b = zuiGetCurveSampleData(*f.eval, 3, near, ZuMatrix3d(), 0.0);
        EXPECT_NE(b, a);
        EXPECT_EQ(linkedData(*f.curve), 2);
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// The cache on the curve

TEST(ZuCurveSampleData, ExactOffsetDecidesWhetherTheDataStaysOnTheCurve) {
    CountingHooks hooks;
    {
        ExactOffset off(0);
        Fixture f(wavy2d(), 0.0, 4.0);
        const long before = hooks.live();
        ZuCurveSampleData* data = f.get(0.0, 4.0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->type(0), Zu::kCurveSampleData);
        EXPECT_EQ(data->isKindOf(Zu::kImpObject, 0) + data->isKindOf(Zu::kCurveSampleData, 1), 2);
        EXPECT_EQ(data->isKindOf(Zu::kCurve3d, 0), 0);
        EXPECT_EQ(data->copy(), nullptr);
        EXPECT_EQ(linkedData(*f.curve), 0);
        EXPECT_EQ(data->deleteIfNotUsed(), 1);
        EXPECT_EQ(hooks.live(), before);
        // Another request builds afresh: nine evaluations of point and tangent.
        f.curve->resetCounts();
        data = f.get(0.0, 4.0);
        EXPECT_EQ(f.curve->evaluateCalls(1), 9);
        data->deleteIfNotUsed();
    }
    {
        ExactOffset on(1);
        Fixture f(wavy2d(), 0.0, 4.0);
        const long before = hooks.live();
        ZuCurveSampleData* data = f.get(0.0, 4.0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(linkedData(*f.curve), 1);
        EXPECT_EQ(data->deleteIfNotUsed(), 0); // kept by its link
        grow(*data, *f.eval, 3);
        data->tree().current = data->tree().root->firstChild;

        // The same interval within the root's tolerance: the same object, its cursor at the
        // root, and no evaluation at all.
        f.curve->resetCounts();
        EXPECT_EQ(zuiGetCurveSampleData(*f.eval, 3, ZuImpInterval(1e-13, 4.0), ZuMatrix3d(), 0.0),
                  data);
        EXPECT_EQ(data->tree().current, data->tree().root);
        EXPECT_EQ(f.curve->evaluateCalls(), 0);
        // Dimension 3 keeps its samples even when another transform is passed.
        EXPECT_EQ(zuiGetCurveSampleData(*f.eval, 3, ZuImpInterval(0.0, 4.0), tilt(), 0.0), data);
        EXPECT_EQ(f.curve->evaluateCalls(), 0);
        EXPECT_TRUE(data->samplingTransform() == ZuMatrix3d());
        EXPECT_EQ(data->tree().root->firstChild->piece.blockValid, 1);

        // A different interval gives a second object; the switch only decides at creation.
        ZuCurveSampleData* other = f.get(0.0, 3.0);
        EXPECT_NE(other, data);
        EXPECT_EQ(linkedData(*f.curve), 2);
        other->deleteIfNotUsed();
        ZuUtil::exactOffset = 0;
        EXPECT_EQ(f.get(0.0, 3.0), other);
        ZuUtil::exactOffset = 1;

        // A change of the interval leaves the samples alone; a modification deletes both.
        f.curve->setInterval(ZuImpInterval(0.0, 5.0), 1);
        EXPECT_EQ(linkedData(*f.curve), 2);
        f.curve->reverseParam();
        EXPECT_EQ(linkedData(*f.curve), 0);
        f.eval->point(); // the modification dropped the point's evaluator data too
        EXPECT_EQ(hooks.live(), before);

        // The curve's deletion takes its data along.
        f.get(0.0, 1.0);
        f.get(0.0, 2.0, 2);
        EXPECT_EQ(linkedData(*f.curve), 2);
        delete f.eval;
        f.eval = nullptr;
        delete f.curve;
        f.curve = nullptr;
        EXPECT_EQ(hooks.live(), 0);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuCurveSampleData, UnboundedLineIsSampledBetweenItsSubstituteBoundsOnce) {
    ExactOffset on(1);
    CountingHooks hooks;
    {
        ZuImpLinearEnt3d* line =
            new ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), 0, 0);
        ZuImpPointOnCurve3d* e = new ZuImpPointOnCurve3d(*line);
        const ZuImpInterval unbounded;
        ZuCurveSampleData* data = zuiGetCurveSampleData(*e, 3, unbounded, ZuMatrix3d(), 0.0);
        ASSERT_NE(data, nullptr);
        const ZuImpInterval& root = data->tree().root->piece.interval;
        EXPECT_EQ(root.isBounded(), 1);
        EXPECT_EQ(root.lowerBound(), -1e6);
        EXPECT_EQ(root.upperBound(), 1e6);
        const NmPointList& s = data->samples();
        EXPECT_EQ(entryOf(s, 0)[0], 1 - 1e6);
        EXPECT_EQ(entryOf(s, s.last)[0], 1 + 1e6);
        // Asked again for the unbounded line, the same object serves.
        EXPECT_EQ(zuiGetCurveSampleData(*e, 3, unbounded, ZuMatrix3d(), 0.0), data);
        EXPECT_EQ(zuiGetCurveSampleData(*e, 3, ZuImpInterval(-1e6, 1e6), ZuMatrix3d(), 0.0), data);
        EXPECT_EQ(line->numMembers(kLinkSampleDataCache), 1);
        // A half-bounded request has a root of its own.
        ZuImpInterval below(1, 0.0);
        ZuCurveSampleData* half = zuiGetCurveSampleData(*e, 3, below, ZuMatrix3d(), 0.0);
        EXPECT_NE(half, data);
        EXPECT_EQ(half->tree().root->piece.interval.lowerBound(), 0.0);
        EXPECT_EQ(half->tree().root->piece.interval.upperBound(), 1e6);
        delete e;
        delete line;
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ZuCurveSampleData, PlaneRequestsReuseOrRetransformAndDimensionsKeepApart) {
    ExactOffset on(1);
    // A wavy curve in a tilted plane.
    Fixture f(wavy2d(), 0.0, 4.0);
    const ZuMatrix3d t = tilt();
    f.curve->transformBy(t);
    const ZuVector3d normal = t * ZuVector3d(0, 0, 1);
    const ZuPoint3d origin = t * ZuPoint3d(0, 0, 0);

    // Space first, grown a little.
    ZuCurveSampleData* space = f.get(0.0, 4.0, 3);
    ASSERT_NE(space, nullptr);
    grow(*space, *f.eval, 2);

    double z = 0.0;
    const ZuMatrix3d m = planeTransform(normal, origin, z);
    ZuImpPointOnCurve3d* onPlane = new ZuImpPointOnCurve3d(*f.curve);
    onPlane->transformBy(m);
    ZuCurveSampleData* flat = zuiGetCurveSampleData(*onPlane, 2, ZuImpInterval(0.0, 4.0), m, z);
    ASSERT_NE(flat, nullptr);
    // The plane request has an object of its own; the space one keeps its z.
    EXPECT_NE(flat, space);
    EXPECT_EQ(space->dimension(), 3);
    EXPECT_EQ(flat->dimension(), 2);
    EXPECT_EQ(flat->planeOffset(), z);
    grow(*flat, *onPlane, 3);
    TreeStats stats;
    checkTree(*f.curve, *space, space->tree().root, ZuMatrix3d(), stats, 0, "space");
    checkTree(*f.curve, *flat, flat->tree().root, m, stats, 0, "plane");
    // Every sample of the plane request lies in the plane z = offset once mapped.
    for (int k = 0; k <= 8; ++k)
        EXPECT_NEAR((m * f.curve->exactPoint(0.5 * k)).z, z, 1e-12);

    // The same plane transform: the same object, nothing evaluated.
    f.curve->resetCounts();
    EXPECT_EQ(zuiGetCurveSampleData(*onPlane, 2, ZuImpInterval(0.0, 4.0), m, z), flat);
    EXPECT_EQ(f.curve->evaluateCalls(), 0);

    // Another transform of the same plane: the same object, its samples, blocks and cones
    // mapped onto it without evaluating.
    double z2 = 0.0;
    const ZuMatrix3d m2 = ZuMatrix3d::rotation(1.1, ZuVector3d(0, 0, 1), ZuPoint3d(2, 1, 0)) *
                          ZuMatrix3d::translation(ZuVector3d(0, 0, 4)) *
                          planeTransform(normal, origin, z2);
    z2 = (m2 * origin).z;
    EXPECT_EQ(zuiGetCurveSampleData(*onPlane, 2, ZuImpInterval(0.0, 4.0), m2, z2), flat);
    EXPECT_EQ(f.curve->evaluateCalls(), 0);
    EXPECT_TRUE(flat->samplingTransform() == m2);
    EXPECT_EQ(flat->planeOffset(), z2);
    stats = TreeStats();
    checkTree(*f.curve, *flat, flat->tree().root, m2, stats, 0, "plane moved");
    EXPECT_EQ(stats.nodes, 15);
    delete onPlane;
}

TEST(ZuCurveSampleData, RetransformRoundTripThroughAPlane) {
    Fixture f(wavy2d(), 0.0, 4.0);
    const ZuMatrix3d t = tilt();
    f.curve->transformBy(t);
    ZuCurveSampleData* data = f.get(0.0, 4.0, 3);
    ASSERT_NE(data, nullptr);
    grow(*data, *f.eval, 2);
    std::vector<double> original(data->samples().coords,
                                 data->samples().coords + 6 * data->samples().count);

    double z = 0.0;
    const ZuMatrix3d m = planeTransform(t * ZuVector3d(0, 0, 1), t * ZuPoint3d(), z);
    ASSERT_EQ(zuiRetransformSampleData(*data, m, 2, z), 1);
    EXPECT_EQ(data->dimension(), 2);
    EXPECT_EQ(data->samples().dim, 4);
    TreeStats stats;
    checkTree(*f.curve, *data, data->tree().root, m, stats, 0, "to the plane");

    ASSERT_EQ(zuiRetransformSampleData(*data, ZuMatrix3d(), 3, 0.0), 1);
    EXPECT_EQ(data->samples().dim, 6);
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_NEAR(data->samples().coords[i], original[i], 1e-12) << i;
    stats = TreeStats();
    checkTree(*f.curve, *data, data->tree().root, ZuMatrix3d(), stats, 0, "back in space");
    EXPECT_EQ(zuiRetransformSampleData(*data, ZuMatrix3d(), 5, 0.0), 0);
    data->deleteIfNotUsed();
}

TEST(ZuCurveSampleData, TransformedCurveKeepsDataThatDescribesIt) {
    ExactOffset on(1);
    CountingHooks hooks;
    {
        // Space: the samples, blocks and cones follow the curve, and a later request uses them
        // without evaluating.
        Fixture f(wavy3d(), 0.0, 2 * kPi);
        ZuCurveSampleData* data = f.get(0.0, 2 * kPi, 3);
        ASSERT_NE(data, nullptr);
        grow(*data, *f.eval, 3);
        ZuMatrix3d m = tilt();
        m(0, 0) *= 2.5; // not rigid
        m(1, 2) += 0.7;
        f.curve->transformBy(m);
        EXPECT_EQ(linkedData(*f.curve), 1);
        f.curve->resetCounts();
        EXPECT_EQ(f.get(0.0, 2 * kPi, 3), data);
        EXPECT_EQ(f.curve->evaluateCalls(), 0);
        TreeStats stats;
        checkTree(*f.curve, *data, data->tree().root, ZuMatrix3d(), stats, 0, "moved");
        EXPECT_EQ(stats.nodes, 15);
        // The moved samples are those of a fresh sampling of the moved curve.
        ZuImpPointOnCurve3d* e2 = new ZuImpPointOnCurve3d(*f.curve);
        ZuCurveSampleData* again =
            new ZuCurveSampleData(data->tree().root->piece, 3, *e2, ZuMatrix3d(), 0.0);
        for (int i = 0; i < 9 * 6; ++i)
            EXPECT_NEAR(data->samples().coords[i], again->samples().coords[i], 1e-12) << i;
        delete again;
        delete e2;
    }
    {
        // A plane: the samples stay and the stored transform takes the motion; a request for
        // the moved curve's plane maps them onto it.
        Fixture f(wavy2d(), 0.0, 4.0);
        const ZuMatrix3d t = tilt();
        f.curve->transformBy(t);
        double z = 0.0;
        const ZuMatrix3d m = planeTransform(t * ZuVector3d(0, 0, 1), t * ZuPoint3d(), z);
        ZuImpPointOnCurve3d* onPlane = new ZuImpPointOnCurve3d(*f.curve);
        onPlane->transformBy(m);
        ZuCurveSampleData* flat = zuiGetCurveSampleData(*onPlane, 2, ZuImpInterval(0.0, 4.0), m, z);
        ASSERT_NE(flat, nullptr);
        grow(*flat, *onPlane, 2);
        delete onPlane;

        const ZuMatrix3d move =
            ZuMatrix3d::rotation(-0.4, ZuVector3d(0.2, 1, 1), ZuPoint3d(1, 1, 1)) *
            ZuMatrix3d::scaling(1.7, ZuPoint3d(0, 3, 0));
        f.curve->transformBy(move);
        EXPECT_EQ(linkedData(*f.curve), 1);
        double z2 = 0.0;
        const ZuVector3d movedNormal = (move * t * ZuVector3d(0, 0, 1)).normal(ZuContext::gTol);
        const ZuMatrix3d m2 = planeTransform(movedNormal, move * t * ZuPoint3d(), z2);
        onPlane = new ZuImpPointOnCurve3d(*f.curve);
        onPlane->transformBy(m2);
        f.curve->resetCounts();
        EXPECT_EQ(zuiGetCurveSampleData(*onPlane, 2, ZuImpInterval(0.0, 4.0), m2, z2), flat);
        EXPECT_EQ(f.curve->evaluateCalls(), 0);
        TreeStats stats;
        checkTree(*f.curve, *flat, flat->tree().root, m2, stats, 0, "plane moved");
        EXPECT_EQ(stats.nodes, 7);
        delete onPlane;
    }
    {
        // Maps that do not keep the samples meaningful delete the data.
        ZuMatrix3d flatten;
        flatten(2, 2) = 0.0;
        ZuMatrix3d perspective;
        perspective(3, 0) = 0.5;
        ZuMatrix3d broken;
        broken(0, 1) = kNaN;
        for (const ZuMatrix3d& m : {flatten, perspective, broken}) {
            for (int dim = 2; dim <= 3; ++dim) {
                Fixture f(wavy3d(), 0.0, 2 * kPi);
                ASSERT_NE(f.get(0.0, 1.0, dim), nullptr);
                f.curve->transformBy(m);
                EXPECT_EQ(linkedData(*f.curve), 0) << dim;
            }
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}

// ---------------------------------------------------------------------------------------------
// Refused allocations

TEST(ZuCurveSampleData, RefusedAllocationsLeaveNothingBehind) {
    for (short exact = 0; exact <= 1; ++exact) {
        ExactOffset on(exact);
        TestCurve* c = new TestCurve(wavy3d(), ZuImpInterval(0.0, 6.0));
        ZuImpPointOnCurve3d* e = new ZuImpPointOnCurve3d(*c);
        e->point(); // its evaluator data exists before the counting starts
        const long runs = forEachAllocationFailure([&] {
            ZuCurveSampleData* data =
                zuiGetCurveSampleData(*e, 3, ZuImpInterval(0.0, 6.0), ZuMatrix3d(), 0.0);
            if (!data)
                return;
            EXPECT_EQ(data->usable(), 1);
            grow(*data, *e, 2);
            // Whatever was built is consistent with the curve.
            ZuCurveSampleNode* n = data->tree().root;
            if (n->piece.blockValid) {
                const ZuPoint3d q = c->exactPoint(3.0);
                const double x[3] = {q.x, q.y, q.z};
                EXPECT_EQ(n->piece.block.contains(x, 1e-9), 1);
            }
            // A linked object goes with its link.
            if (!data->deleteIfNotUsed())
                c->removeAllLinks(kLinkSampleDataCache);
        });
        EXPECT_GT(runs, 5);
        delete e;
        delete c;
    }
}
