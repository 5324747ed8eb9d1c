#include "numeric/NmBoundBlock.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "ZuContext.h"
#include "numeric/NmFinite.h"
#include "numeric/NmPointList.h"

namespace {

using nmi::absVal;
using nmi::allFinite;
using nmi::largestAbs;

// Kinds of the tableau variables (see NmMatrix::feasible).
enum { kEquation = 0, kNonNegativeRow = 1, kNonNegativeColumn = 3 };

// The coefficient system of the parallelepiped tests:
//   sum_j lambda_j e_j - sum_k mu_k f_k - s (1, 0, ...) = rhs,  0 <= lambda, mu <= 1,  s >= 0,
// with the mu columns present for a second block and the s column for the axis ray.
int solveCoefficients(int n, int m1, const NmVector* e, int m2, const NmVector* f, bool rayColumn,
                      const NmVector& rhs, double tol) {
    const int cols = m1 + m2 + (rayColumn ? 1 : 0);
    const int rows = n + m1 + m2;
    if (!allFinite(rhs))
        return NmMatrix::kSimplexUndecided;
    for (int j = 0; j < m1; ++j)
        if (!allFinite(e[j]))
            return NmMatrix::kSimplexUndecided;
    for (int k = 0; k < m2; ++k)
        if (!allFinite(f[k]))
            return NmMatrix::kSimplexUndecided;
    NmMatrix A(rows, cols);
    NmVector b(rows);
    NmIntVec rowKinds(rows, kEquation);
    NmIntVec colKinds(cols, kNonNegativeColumn);
    if (A.rowDim() != rows || A.colDim() != cols || b.dim() != rows || rowKinds.n != rows ||
        colKinds.n != cols)
        return NmMatrix::kSimplexUndecided;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m1; ++j)
            A(i, j) = e[j][i];
        for (int k = 0; k < m2; ++k)
            A(i, m1 + k) = -f[k][i];
        b[i] = rhs[i];
    }
    if (rayColumn)
        A(0, m1 + m2) = -1.0;
    for (int j = 0; j < m1 + m2; ++j) {
        A(n + j, j) = 1.0;
        b[n + j] = 1.0;
        rowKinds.entries[n + j] = kNonNegativeRow;
    }
    return A.feasible(b, rowKinds, colKinds, tol);
}

} // namespace

NmBoundBlock::NmBoundBlock() : m(0), edges(nullptr) {}

NmBoundBlock::NmBoundBlock(const NmBoundBlock& other) : m(0), edges(nullptr) {
    *this = other;
}

NmBoundBlock::~NmBoundBlock() {
    releaseEdges(edges, m);
}

NmVector* NmBoundBlock::makeEdges(int count, int n, const double* const* rows) {
    if (count <= 0 || static_cast<std::size_t>(count) > SIZE_MAX / sizeof(NmVector))
        return nullptr;
    void* block = ZuContext::gAllocMem(sizeof(NmVector) * static_cast<std::size_t>(count));
    if (!block)
        return nullptr;
    NmVector* array = static_cast<NmVector*>(block);
    for (int j = 0; j < count; ++j) {
        new (array + j) NmVector(n, rows[j]);
        if (array[j].dim() != n) {
            releaseEdges(array, j + 1);
            return nullptr;
        }
    }
    return array;
}

NmVector* NmBoundBlock::copyEdges(int count, const NmVector* from) {
    if (count <= 0 || static_cast<std::size_t>(count) > SIZE_MAX / sizeof(NmVector))
        return nullptr;
    void* block = ZuContext::gAllocMem(sizeof(NmVector) * static_cast<std::size_t>(count));
    if (!block)
        return nullptr;
    NmVector* array = static_cast<NmVector*>(block);
    for (int j = 0; j < count; ++j) {
        new (array + j) NmVector(from[j]);
        if (array[j].dim() != from[j].dim()) {
            releaseEdges(array, j + 1);
            return nullptr;
        }
    }
    return array;
}

void NmBoundBlock::releaseEdges(NmVector* array, int count) {
    if (!array)
        return;
    for (int j = 0; j < count; ++j)
        array[j].~NmVector();
    ZuContext::gFreeMem(array);
}

int NmBoundBlock::install(const NmVector& newLo, const NmVector& newHi, int count,
                          NmVector* array) {
    // Storage first, values after, so that a refusal leaves the block as it was. Only a box
    // turning into a box of another dimension, both above the inline size, can be refused after
    // its first corner changed; it is then left empty rather than half converted.
    const int n = newLo.dim(), hiDim = newHi.dim(), oldHi = hi.dim();
    if (hiDim > 0 && hi.dim() != hiDim) {
        hi.resize(hiDim);
        if (hi.dim() != hiDim) {
            releaseEdges(array, count);
            return 0;
        }
    }
    if (lo.dim() != n) {
        lo.resize(n);
        if (lo.dim() != n) {
            hi.resize(oldHi);
            if (hi.dim() != oldHi) {
                lo.resize(0);
                hi.resize(0);
                releaseEdges(edges, m);
                edges = nullptr;
                m = 0;
            }
            releaseEdges(array, count);
            return 0;
        }
    }
    if (hiDim == 0)
        hi.resize(0);
    lo.reset(newLo);
    hi.reset(newHi);
    releaseEdges(edges, m);
    edges = array;
    m = array ? count : 0;
    return 1;
}

NmBoundBlock& NmBoundBlock::operator=(const NmBoundBlock& other) {
    if (&other == this)
        return *this;
    NmVector* array = nullptr;
    if (other.m > 0) {
        array = copyEdges(other.m, other.edges);
        if (!array)
            return *this;
    }
    NmVector newLo(other.lo), newHi(other.hi);
    if (newLo.dim() != other.lo.dim() || newHi.dim() != other.hi.dim()) {
        releaseEdges(array, other.m);
        return *this;
    }
    install(newLo, newHi, other.m, array);
    return *this;
}

int NmBoundBlock::setBase(int n, const double* base) {
    if (n <= 0 || !base || !allFinite(base, n))
        return 0;
    NmVector newLo(n, base);
    if (newLo.dim() != n)
        return 0;
    // hi is kept as it is: callers use this on an empty block, giving the point block.
    NmVector newHi(hi);
    if (newHi.dim() != hi.dim())
        return 0;
    if (newHi.dim() != 0 && newHi.dim() != n)
        newHi.resize(0);
    return install(newLo, newHi, 0, nullptr);
}

int NmBoundBlock::setMinMax(int n, const double* c1, const double* c2) {
    if (n <= 0 || !c1 || !c2 || !allFinite(c1, n) || !allFinite(c2, n))
        return 0;
    NmVector newLo(n), newHi(n);
    if (newLo.dim() != n || newHi.dim() != n)
        return 0;
    for (int i = 0; i < n; ++i) {
        newLo[i] = c1[i] < c2[i] ? c1[i] : c2[i];
        newHi[i] = c1[i] < c2[i] ? c2[i] : c1[i];
    }
    return install(newLo, newHi, 0, nullptr);
}

int NmBoundBlock::setParallelepiped(int n, const double* base, int count,
                                    const double* const* edgeCoords) {
    if (n <= 0 || !base || count < 0 || (count > 0 && !edgeCoords) || !allFinite(base, n))
        return 0;
    for (int j = 0; j < count; ++j)
        if (!edgeCoords[j] || !allFinite(edgeCoords[j], n))
            return 0;
    NmVector* array = nullptr;
    if (count > 0) {
        array = makeEdges(count, n, edgeCoords);
        if (!array)
            return 0;
    }
    NmVector newLo(n, base), newHi;
    if (newLo.dim() != n) {
        releaseEdges(array, count);
        return 0;
    }
    return install(newLo, newHi, count, array);
}

int NmBoundBlock::setFromVectors(const NmVector& base, int count, const NmVector* edgeVectors) {
    const int n = base.dim();
    if (n <= 0 || count < 0 || (count > 0 && !edgeVectors) || !allFinite(base))
        return 0;
    for (int j = 0; j < count; ++j)
        if (edgeVectors[j].dim() != n || !allFinite(edgeVectors[j]))
            return 0;
    NmVector* array = nullptr;
    if (count > 0) {
        array = copyEdges(count, edgeVectors);
        if (!array)
            return 0;
    }
    NmVector newLo(base), newHi;
    if (newLo.dim() != n) {
        releaseEdges(array, count);
        return 0;
    }
    return install(newLo, newHi, count, array);
}

double NmBoundBlock::size() const {
    double big = 0.0;
    if (isBox()) {
        for (int i = 0; i < lo.dim(); ++i)
            if (hi[i] - lo[i] > big)
                big = hi[i] - lo[i];
        return big;
    }
    for (int j = 0; j < m; ++j) {
        const double len = std::sqrt(edges[j] * edges[j]);
        if (len > big)
            big = len;
    }
    return big;
}

double NmBoundBlock::sizeSquared() const {
    const double s = size();
    return s * s;
}

int NmBoundBlock::translateBy(const NmVector& v) {
    if (lo.dim() == 0 || v.dim() != lo.dim() || !allFinite(v))
        return 0;
    lo += v;
    if (isBox())
        hi += v;
    return 1;
}

int NmBoundBlock::transformBy(const NmMatrix& M) {
    const int n = lo.dim(), rows = M.rowDim();
    if (n == 0 || M.colDim() != n || rows == 0)
        return 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(M(i, j)))
                return 0;
    if (isBox()) {
        bool diagonal = true;
        for (int i = 0; i < rows && diagonal; ++i)
            for (int j = 0; j < n && diagonal; ++j)
                diagonal = i == j || absVal(M(i, j)) <= 1e-12;
        if (diagonal) {
            NmVector newLo = M * lo, newHi = M * hi;
            if (newLo.dim() != rows || newHi.dim() != rows)
                return 0;
            for (int i = 0; i < rows; ++i)
                if (newLo[i] > newHi[i]) {
                    const double t = newLo[i];
                    newLo[i] = newHi[i];
                    newHi[i] = t;
                }
            return install(newLo, newHi, 0, nullptr);
        }
    }
    // A box becomes the parallelepiped of its non-degenerate extents, in coordinate order.
    NmBoundBlock source;
    const NmBoundBlock* from = this;
    if (isBox()) {
        if (!toParallelepiped(source, 1e-12))
            return 0;
        from = &source;
    }
    NmVector base = M * from->lo;
    if (base.dim() != rows)
        return 0;
    NmVector* mapped = nullptr;
    if (from->m > 0) {
        mapped = copyEdges(from->m, from->edges);
        if (!mapped)
            return 0;
        for (int j = 0; j < from->m; ++j) {
            NmVector image = M * from->edges[j];
            if (image.dim() != rows || mapped[j].reset(image).dim() != rows) {
                releaseEdges(mapped, from->m);
                return 0;
            }
        }
    }
    NmVector none;
    return install(base, none, from->m, mapped);
}

int NmBoundBlock::extend(const double* p) {
    const int n = lo.dim();
    if (n == 0 || !p || !allFinite(p, n))
        return 0;
    if (isBox()) {
        for (int i = 0; i < n; ++i) {
            if (p[i] < lo[i])
                lo[i] = p[i];
            if (p[i] > hi[i])
                hi[i] = p[i];
        }
        return 1;
    }
    NmVector d(n, p);
    if (d.dim() != n)
        return 0;
    d -= lo;
    // The residual threshold follows the magnitude of the coordinates: d carries their rounding,
    // and an absolute 1e-12 would append a redundant edge for every point of a block far from
    // the origin.
    double magnitude = 0.0;
    for (int i = 0; i < n; ++i) {
        if (absVal(p[i]) > magnitude)
            magnitude = absVal(p[i]);
        if (absVal(lo[i]) > magnitude)
            magnitude = absVal(lo[i]);
    }
    const double threshold =
        16 * DBL_EPSILON * magnitude > 1e-12 ? 16 * DBL_EPSILON * magnitude : 1e-12;
    NmVector lambda(m, 0.0);
    if (lambda.dim() != m)
        return 0;
    bool inSpan = false;
    if (m >= 1) {
        // The solve sees unit columns, so that its pivot tolerance judges the edges' directions
        // and not their lengths (short edges would fail it); zero edges take no part.
        int used = 0;
        for (int j = 0; j < m; ++j)
            if (largestAbs(edges[j]) > 0)
                ++used;
        NmMatrix E(n, used);
        if (used > 0 && E.rowDim() != n)
            return 0;
        for (int j = 0, c = 0; j < m; ++j) {
            const double len = std::sqrt(edges[j] * edges[j]);
            if (!(len > 0))
                continue;
            for (int i = 0; i < n; ++i)
                E(i, c) = edges[j][i] / len;
            ++c;
        }
        // Coefficients, then one correction solved from their residual: the least-squares solve
        // goes through the normal equations, whose rounding alone would leave a residual far
        // above the threshold for edges that are not nearly perpendicular. A failed solve leaves
        // no coefficients: p is then treated as off the span, which keeps it inside the grown
        // block.
        NmVector x(used, 0.0), r(d);
        if (x.dim() != used || r.dim() != n)
            return 0;
        bool solved = used > 0;
        for (int pass = 0; pass < 2 && solved; ++pass) {
            NmMatrix work(E);
            NmVector step(r);
            if (work.rowDim() != n || step.dim() != n)
                return 0;
            solved = work.solve(step, 1e-12) && step.dim() == used && allFinite(step);
            if (!solved)
                break;
            x += step;
            r.reset(d);
            for (int c = 0; c < used; ++c)
                for (int i = 0; i < n; ++i)
                    r[i] -= x[c] * E(i, c);
        }
        if (solved) {
            for (int j = 0, c = 0; j < m; ++j) {
                const double len = std::sqrt(edges[j] * edges[j]);
                if (len > 0)
                    lambda[j] = x[c++] / len;
            }
            inSpan = !(largestAbs(r) > threshold);
        }
    } else {
        inSpan = !(largestAbs(d) > threshold);
    }
    if (!inSpan) {
        // d becomes a new edge after the old ones.
        void* block = ZuContext::gAllocMem(sizeof(NmVector) * static_cast<std::size_t>(m + 1));
        if (!block)
            return 0;
        NmVector* grown = static_cast<NmVector*>(block);
        for (int j = 0; j <= m; ++j) {
            new (grown + j) NmVector(j < m ? edges[j] : d);
            if (grown[j].dim() != n) {
                releaseEdges(grown, j + 1);
                return 0;
            }
        }
        releaseEdges(edges, m);
        edges = grown;
        ++m;
        return 1;
    }
    for (int j = 0; j < m; ++j) {
        const double l = lambda[j];
        if (l < 0) {
            for (int i = 0; i < n; ++i)
                lo[i] += l * edges[j][i];
            edges[j] *= 1.0 - l;
        } else if (l > 1) {
            edges[j] *= l;
        }
    }
    return 1;
}

int NmBoundBlock::toParallelepiped(NmBoundBlock& out, double minExtent) const {
    const int n = lo.dim();
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (minExtent < 0 || hi[i] - lo[i] > minExtent)
            ++count;
    NmVector* array = nullptr;
    if (count > 0) {
        void* block = ZuContext::gAllocMem(sizeof(NmVector) * static_cast<std::size_t>(count));
        if (!block)
            return 0;
        array = static_cast<NmVector*>(block);
        int made = 0;
        for (int i = 0; i < n; ++i) {
            if (!(minExtent < 0 || hi[i] - lo[i] > minExtent))
                continue;
            new (array + made) NmVector(n, 0.0);
            if (array[made++].dim() != n) {
                releaseEdges(array, made);
                return 0;
            }
            array[made - 1][i] = hi[i] - lo[i];
        }
    }
    NmVector base(lo), none;
    if (base.dim() != n) {
        releaseEdges(array, count);
        return 0;
    }
    return out.install(base, none, count, array);
}

int NmBoundBlock::holdsPoint(const NmVector& p, double tol) const {
    const int n = lo.dim();
    NmVector rhs(p);
    if (rhs.dim() != n)
        return NmMatrix::kSimplexUndecided;
    rhs -= lo;
    return solveCoefficients(n, m, edges, 0, nullptr, false, rhs, tol);
}

int NmBoundBlock::sharesPointWith(const NmBoundBlock& other, double tol) const {
    const int n = lo.dim();
    const double stretch = tol >= 0 ? tol : 0.0;
    // Blocks whose coordinate ranges stay apart even with every coefficient stretched by tol
    // share no point: most pairs of the intersection engine end here, without a tableau.
    for (int i = 0; i < n; ++i) {
        double aLo = lo[i], aHi = lo[i], bLo = other.lo[i], bHi = other.lo[i], spread = 0;
        for (int j = 0; j < m; ++j) {
            const double c = edges[j][i];
            (c < 0 ? aLo : aHi) += c;
            spread += absVal(c);
        }
        for (int k = 0; k < other.m; ++k) {
            const double c = other.edges[k][i];
            (c < 0 ? bLo : bHi) += c;
            spread += absVal(c);
        }
        const double rounding =
            8 * DBL_EPSILON * (absVal(aLo) + absVal(aHi) + absVal(bLo) + absVal(bHi));
        const double margin = stretch * (1.0 + spread) + rounding;
        if (aLo > bHi + margin || bLo > aHi + margin)
            return NmMatrix::kSimplexInfeasible;
    }
    NmVector rhs(other.lo);
    if (rhs.dim() != n)
        return NmMatrix::kSimplexUndecided;
    rhs -= lo;
    return solveCoefficients(n, m, edges, other.m, other.edges, false, rhs, tol);
}

int NmBoundBlock::contains(const double* p, double tol) const {
    const int n = lo.dim();
    if (n == 0 || !p || !allFinite(p, n) || !nmi::usableTol(tol))
        return 0;
    if (isBox()) {
        for (int i = 0; i < n; ++i)
            if (!(lo[i] <= p[i] && p[i] <= hi[i]))
                return 0;
        return 1;
    }
    if (m == 0) {
        for (int i = 0; i < n; ++i)
            if (!(absVal(p[i] - lo[i]) <= tol))
                return 0;
        return 1;
    }
    // A simplex that gives up counts as contained: the callers then look closer instead of
    // passing the point by.
    NmVector point(n, p);
    return point.dim() != n || holdsPoint(point, tol) != NmMatrix::kSimplexInfeasible;
}

int NmBoundBlock::isDisjoint(const NmBoundBlock& other, double tol) const {
    const int n = lo.dim();
    if (n == 0 || other.lo.dim() != n || !nmi::usableTol(tol))
        return 0;
    if (isBox() && other.isBox()) {
        for (int i = 0; i < n; ++i)
            if (other.lo[i] > hi[i] || lo[i] > other.hi[i])
                return 1;
        return 0;
    }
    if (isBox() || other.isBox()) {
        NmBoundBlock converted;
        if (!(isBox() ? toParallelepiped(converted, -1) : other.toParallelepiped(converted, -1)))
            return 0;
        return isBox() ? converted.isDisjoint(other, tol) : isDisjoint(converted, tol);
    }
    if (m == 0 && other.m == 0) {
        for (int i = 0; i < n; ++i)
            if (absVal(lo[i] - other.lo[i]) > tol)
                return 1;
        return 0;
    }
    // Only a proof of infeasibility reports the blocks apart; a give-up keeps the pair.
    if (m == 0)
        return other.holdsPoint(lo, tol) == NmMatrix::kSimplexInfeasible;
    if (other.m == 0)
        return holdsPoint(other.lo, tol) == NmMatrix::kSimplexInfeasible;
    return sharesPointWith(other, tol) == NmMatrix::kSimplexInfeasible;
}

int NmBoundBlock::isHitByAxisRay(const NmVector& p, double tol) const {
    const int n = lo.dim();
    if (n == 0 || p.dim() != n || !nmi::usableTol(tol))
        return 1;
    if (isBox()) {
        if (p[0] > hi[0])
            return 0;
        for (int i = 1; i < n; ++i)
            if (lo[i] > p[i] || p[i] > hi[i])
                return 0;
        return 1;
    }
    NmVector rhs(p);
    if (rhs.dim() != n)
        return 1;
    rhs -= lo;
    return solveCoefficients(n, m, edges, 0, nullptr, true, rhs, tol) !=
           NmMatrix::kSimplexInfeasible;
}

int NmBoundBlock::setPrincipal(NmPointList& samples, int n, int first, int last, double h,
                               double margin) {
    if (n <= 0 || samples.dim < 2 * n || first < 0 || first >= samples.count || last < 0 ||
        last >= samples.count || !std::isfinite(h) || !std::isfinite(margin))
        return 0;
    const int width = samples.dim;
    const double* coords = samples.coords;
    // The run, and its mean taken relative to the first position, so that equal positions
    // give their own value exactly.
    int k = 1;
    for (int node = first; node != last;) {
        node = samples.next[node];
        if (node < 0 || node >= samples.count || ++k > samples.count)
            return 0;
    }
    const double* origin = coords + static_cast<long>(first) * width;
    NmVector c(n, 0.0);
    if (c.dim() != n)
        return 0;
    for (int node = first, step = 0; step < k; ++step, node = samples.next[node]) {
        const double* x = coords + static_cast<long>(node) * width;
        if (!allFinite(x, 2 * n))
            return 0;
        for (int i = 0; i < n; ++i)
            c[i] += x[i] - origin[i];
    }
    for (int i = 0; i < n; ++i)
        c[i] = origin[i] + c[i] / k;
    // Covariance.
    NmMatrix S(n);
    NmVector q(n);
    if (S.rowDim() != n || q.dim() != n)
        return 0;
    for (int node = first, step = 0; step < k; ++step, node = samples.next[node]) {
        const double* x = coords + static_cast<long>(node) * width;
        for (int i = 0; i < n; ++i)
            q[i] = x[i] - c[i];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                S(i, j) += q[i] * q[j];
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            S(j, i) = S(i, j);
    // Principal axes. When the decomposition fails (or its result is unusable) the coordinate
    // axes serve instead: the block is then axis-aligned, but it still holds every sample, where
    // a refusal would leave the caller refining a run that can never succeed.
    NmVector values;
    bool decomposed = S.eigensystem(values) && values.dim() == n && allFinite(values);
    for (int i = 0; i < n && decomposed; ++i)
        for (int j = 0; j < n && decomposed; ++j)
            decomposed = std::isfinite(S(i, j));
    if (!decomposed)
        S.setDiagonal(1.0);
    // Work space per axis: the nodes of the two extremes, whether the samples leave zero, and
    // the list of kept axes.
    enum { kStackAxes = 16 };
    int stackWork[4 * kStackAxes];
    int* work = stackWork;
    if (n > kStackAxes) {
        if (static_cast<std::size_t>(n) > SIZE_MAX / (4 * sizeof(int)))
            return 0;
        work = static_cast<int*>(ZuContext::gAllocMem(4 * sizeof(int) * n));
        if (!work)
            return 0;
    }
    int* loNode = work;
    int* hiNode = work + n;
    int* spread = work + 2 * n;
    int* axis = work + 3 * n;
    const int result = principalAxes(samples, n, first, last, k, h, margin, S, values, decomposed,
                                     c, loNode, hiNode, spread, axis);
    if (work != stackWork)
        ZuContext::gFreeMem(work);
    return result;
}

int NmBoundBlock::principalAxes(const NmPointList& samples, int n, int first, int last, int k,
                                double h, double margin, const NmMatrix& S, const NmVector& values,
                                bool decomposed, const NmVector& c, int* loNode, int* hiNode,
                                int* spread, int* axis) {
    const int width = samples.dim;
    const double* coords = samples.coords;
    NmVector lo(n, 0.0), hi(n, 0.0), reachLo(n, 0.0), reachHi(n, 0.0);
    if (lo.dim() != n || hi.dim() != n || reachLo.dim() != n || reachHi.dim() != n)
        return 0;
    // Extreme projections on every candidate axis, starting from the first node; the first
    // node that reaches an extreme is kept. Besides, how far the curve can get between two
    // samples: along the tangent of either end of a gap, one step across it. Where the curve
    // bends away from the block's inside it stays below that tangent line, so this holds it at
    // every sample, not only at the extreme ones (a second bulge nearly as high as the extreme
    // sample, or one right after the first or before the last sample, would pass the block).
    for (int a = 0; a < n; ++a) {
        loNode[a] = hiNode[a] = first;
        spread[a] = 0;
    }
    for (int node = first, step = 0; step < k; ++step, node = samples.next[node]) {
        const double* x = coords + static_cast<long>(node) * width;
        for (int a = 0; a < n; ++a) {
            double proj = 0.0, slope = 0.0;
            for (int i = 0; i < n; ++i) {
                proj += (x[i] - c[i]) * S(i, a);
                slope += x[n + i] * S(i, a);
            }
            if (proj != 0.0)
                spread[a] = 1;
            if (step == 0) {
                lo[a] = hi[a] = reachLo[a] = reachHi[a] = proj;
            } else if (proj < lo[a]) {
                lo[a] = proj;
                loNode[a] = node;
            } else if (proj > hi[a]) {
                hi[a] = proj;
                hiNode[a] = node;
            }
            const double ahead = step + 1 < k ? proj + h * slope : proj;
            const double back = step > 0 ? proj - h * slope : proj;
            const double low = ahead < back ? ahead : back, high = ahead < back ? back : ahead;
            if (low < reachLo[a])
                reachLo[a] = low;
            if (high > reachHi[a])
                reachHi[a] = high;
        }
    }
    // The axes: a positive eigenvalue, or samples off the axis's zero, since an eigenvalue
    // rounded to zero or below must not flatten the block through the samples. Samples that
    // all coincide give the point block. Otherwise an axis the samples do not spread along is
    // still kept when the tangents leave it (samples of a helix taken a half turn apart lie in
    // one plane, the helix does not); its allowance then fails the coarseness test below, and
    // the caller samples more finely.
    int count = 0;
    for (int a = 0; a < n; ++a)
        if ((decomposed && values[a] > 0) || spread[a])
            axis[count++] = a;
    if (count == 0) {
        NmVector none;
        return install(c, none, 0, nullptr);
    }
    if (count < n) {
        count = 0;
        for (int a = 0; a < n; ++a)
            if ((decomposed && values[a] > 0) || spread[a] || reachLo[a] < lo[a] ||
                reachHi[a] > hi[a])
                axis[count++] = a;
    }
    double magnitude = 0.0;
    for (int node = first, step = 0; step < k; ++step, node = samples.next[node]) {
        const double* x = coords + static_cast<long>(node) * width;
        for (int i = 0; i < n; ++i)
            if (absVal(x[i]) > magnitude)
                magnitude = absVal(x[i]);
    }
    const double roundingFloor = 64 * DBL_EPSILON * magnitude;
    NmVector centre(c);
    void* block = ZuContext::gAllocMem(sizeof(NmVector) * static_cast<std::size_t>(count));
    if (centre.dim() != n || !block) {
        if (block)
            ZuContext::gFreeMem(block);
        return 0;
    }
    NmVector* array = static_cast<NmVector*>(block);
    for (int e = 0; e < count; ++e) {
        new (array + e) NmVector(n, 0.0);
        if (array[e].dim() != n) {
            releaseEdges(array, e + 1);
            return 0;
        }
    }
    for (int e = 0; e < count; ++e) {
        const int a = axis[e];
        const double P = hi[a], Q = lo[a];
        double low = reachLo[a], high = reachHi[a];
        // Allowance between samples at interior extremes: the curve may bulge up to about
        // 2h times its derivative past the extreme sample.
        const int ends[2] = {loNode[a], hiNode[a]};
        for (int side = 0; side < 2; ++side) {
            const int node = ends[side];
            if (node == first || node == last)
                continue;
            const double* x = coords + static_cast<long>(node) * width;
            double proj = 0.0, slope = 0.0;
            for (int i = 0; i < n; ++i) {
                proj += (x[i] - c[i]) * S(i, a);
                slope += x[n + i] * S(i, a);
            }
            const double plus = proj + 2 * h * slope, minus = proj - 2 * h * slope;
            if (side == 0) {
                const double smaller = plus < minus ? plus : minus;
                if (smaller < low)
                    low = smaller;
            } else {
                const double larger = plus > minus ? plus : minus;
                if (larger > high)
                    high = larger;
            }
        }
        // One percent on each side.
        const double delta = 0.01 * (high - low);
        low -= delta;
        high += delta;
        // A run whose allowance widens an axis by more than an eighth is sampled too
        // coarsely; past the limit the test is skipped so that the caller's refining ends.
        if (k <= kCoarsenessTestLimit && (high - low) - (P - Q) > 0.125 * (P - Q) + 1e-12) {
            releaseEdges(array, count);
            return 0;
        }
        // A few units in the last place of the coordinates on each side, so that the rounding
        // of base and edges cannot put a sample outside (it matters on thin axes far from the
        // origin).
        low -= roundingFloor;
        high += roundingFloor;
        // Centre and edge along the axis.
        for (int i = 0; i < n; ++i) {
            centre[i] += 0.5 * (low + high) * S(i, a);
            array[e][i] = (high - low) * S(i, a);
        }
    }
    NmVector base(centre);
    if (base.dim() != n) {
        releaseEdges(array, count);
        return 0;
    }
    for (int e = 0; e < count; ++e)
        for (int i = 0; i < n; ++i)
            base[i] -= 0.5 * array[e][i];
    // Margin.
    for (int e = 0; e < count; ++e) {
        for (int i = 0; i < n; ++i)
            base[i] -= margin * array[e][i];
        array[e] *= 1.0 + 2.0 * margin;
    }
    NmVector none;
    return install(base, none, count, array);
}
