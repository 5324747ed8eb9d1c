// The span evaluation kernel of NURBS curves: basis functions, de Boor, the power basis and
// its Horner evaluation, Boehm insertion, forward differences and the copy-outs of splitting
// and degree elevation, all on one span's coefficient table.

#include "splines/ZuEvalDataNurbCrv.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "ZuContext.h"

// Packing the short dependent chains of these schemes into vector registers costs more in
// shuffles and stack round trips than it saves: the kernels stay scalar.
#pragma GCC optimize("no-tree-vectorize")

namespace {

// Stands for "no parameter evaluated yet" in mHornerParam. hornerDerivatives compares its
// parameter with it exactly, so the value only has to lie outside the parameters in use.
const double kNoHornerParam = 1.23456789e51;
// Divided differences over a knot gap below this count as zero.
const double kKnotGapGuard = 1e-8;
// Larger orders are refused: the table grows with the square of the order.
const int kMaxOrder = 1024;

// The unrolled power-basis evaluations (defined with the power basis below) that a storage
// of the given order and dimension calls; left null for orders without them.
using PowerPointFn = void (*)(const double*, double, bool, ZuPoint3d&, double*, ZuVector3d*);
using CentrePointFn = void (*)(const double*, const double*, int, bool, ZuPoint3d&, double*,
                               ZuVector3d*);
void pickPowerPoints(int order, int dimension, PowerPointFn power[4], CentrePointFn& centre);

// Multiplies and divides in turn. After step i, b is itself a binomial coefficient, so the
// division leaves no fraction while the products are exact in a double. For binomial(5, 3), k
// becomes 2 and b runs 1, 4, 10. A k outside 0..n gives 0.
double binomial(int n, int k) {
    if (k < 0 || k > n)
        return 0.0;
    if (k > n - k)
        k = n - k;
    double b = 1.0;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

// Plain repeated multiplication; m = 0 gives 1 even for x = 0, which the forward differences rely
// on for constant terms.
double powInt(double x, int m) {
    double r = 1.0;
    for (int i = 0; i < m; ++i)
        r *= x;
    return r;
}

} // namespace

ZuEvalDataNurbCrv::ZuEvalDataNurbCrv(int dimension, int order, int periodic, int rational) noexcept
    : mSignature(0), mDimension(dimension), mOrder(order), mSpanIndex(-1),
      mSpanRecord(-1.0, -1.0, 1e-12), mSpan(mSpanRecord, 0), mPowerBasisValid(0),
      mForwardDiffValid(0), mControlRowValid(0), mPeriodic(periodic ? 1 : 0),
      mRational(rational ? 1 : 0), mCoefficientsValid(0), mScaledValid(0), mKnotsSorted(-1),
      mSortedCount(-1), mSortedKnots(nullptr), mOrdersAsked(-1), mCentre(0.0),
      mTable(nullptr), mCoef{nullptr, nullptr, nullptr, nullptr}, mValues{nullptr, nullptr, nullptr,
                                                                          nullptr},
      mHornerParam(kNoHornerParam), mHornerDepth(-1), mSpanKnots(nullptr), mKnotBuffer(nullptr),
      mReciprocal(nullptr), mBinomial(nullptr), mFalling(nullptr),
      mScaled(nullptr), mPowerPoint{nullptr, nullptr, nullptr, nullptr}, mCentrePoint(nullptr) {
    // Dimension 3 holds x, y, z and dimension 4 adds the weight. A refused request leaves mTable
    // null and mSignature 0, and the evaluation kernels return early on a null table.
    if ((dimension != 3 && dimension != 4) || order < 1 || order > kMaxOrder)
        return;
    const std::size_t d = static_cast<std::size_t>(dimension);
    const std::size_t o = static_cast<std::size_t>(order);
    // Everything lives in one block, so this sum must match the carving below piece by piece. For
    // a rational cubic (d = 4, o = 4) it is 64 for the table, 40 coefficients, 16 values, 36
    // factors and 64 products: 220 doubles, and 227 when periodic.
    std::size_t total = d * o * o;
    for (std::size_t level = 0; level < 4 && level < o; ++level)
        total += (o - level) * d;
    total += 4 * d;
    total += o * o + o + 4 * o; // reciprocals, binomials, falling factorials
    total += 4 * o * d;         // their products with the Taylor row
    // Room for the knots of one full span: order points of degree p need order + p knots, which is
    // 2 * order - 1.
    if (mPeriodic)
        total += 2 * o - 1;
    double* block = static_cast<double*>(ZuContext::gAllocMem(total * sizeof(double)));
    if (!block)
        return;
    // Cells that a partial load or a triangular scheme does not write therefore read as zero at
    // first, not as garbage.
    for (std::size_t i = 0; i < total; ++i)
        block[i] = 0.0;
    mTable = block;
    double* next = block + d * o * o;
    // Level n holds the n-th derivative polynomial, which has n coefficients fewer. Levels at or
    // above the order keep a null pointer, so readers must test the level first.
    for (std::size_t level = 0; level < 4 && level < o; ++level) {
        mCoef[level] = next;
        next += (o - level) * d;
    }
    for (int level = 0; level < 4; ++level) {
        mValues[level] = next;
        next += d;
    }
    mReciprocal = next;
    next += o * o;
    mBinomial = next;
    next += o;
    // Row p of Pascal's triangle, the factors between the recentred divided differences and the
    // Taylor coefficients.
    for (int c = 0; c < order; ++c)
        mBinomial[c] = binomial(order - 1, c);
    mFalling = next;
    next += 4 * o;
    for (int n = 0; n < 4; ++n) {
        for (int j = 0; j < order; ++j) {
            // Entry j of row n is j! / (j - n)!, the factor that n differentiations put on the
            // power j, and 0 when j < n. For order 4 and n = 2 the row is 0, 0, 2, 6.
            double f = j >= n ? 1.0 : 0.0;
            for (int i = 0; i < n && j >= n; ++i)
                f *= j - i;
            mFalling[n * order + j] = f;
        }
    }
    mScaled = next;
    next += 4 * o * d;
    if (mPeriodic)
        mKnotBuffer = next;
    pickPowerPoints(order, dimension, mPowerPoint, mCentrePoint);
    // Set last, so a storage whose set-up stopped early keeps the signature 0.
    mSignature = signatureOf(mDimension, mOrder, mPeriodic, mRational);
}

// Tabulates 1 / (u[c + p + 1 - j] - u[c]) for level j and column c, so evaluation multiplies
// instead of dividing. mSpanKnots must be set first. The highest knot read is u[2p]; the span
// itself runs from u[p] to u[p + 1].
void ZuEvalDataNurbCrv::setReciprocals() {
    const int p = mOrder - 1;
    const double* u = mSpanKnots;
    for (int j = 1; j <= p; ++j) {
        for (int c = j; c <= p; ++c) {
            const double g = u[c + p + 1 - j] - u[c];
            // An empty gap (only an empty span has one) blends to the left value instead of
            // dividing by zero.
            mReciprocal[j * mOrder + c] = g != 0.0 ? 1.0 / g : 0.0;
        }
    }
}

ZuEvalDataNurbCrv::~ZuEvalDataNurbCrv() {
    // The other pointers are views into this one block and must not be freed on their own.
    if (mTable)
        ZuContext::gFreeMem(mTable);
}

// ---------------------------------------------------------------------------------------------
// Loading and storing a span

namespace {

// The copy and the reciprocals of loadSpan for a fixed degree and dimension, on a span that
// lies inside the arrays: the common load, unrolled.
template <int P, int D>
void loadInside(double* table, double* reciprocal, const ZuPoint3d* points, const double* weights,
                const double* u) {
    constexpr int O = P + 1;
    // The table is stored one coordinate after another: block k starts at k * B, and within it row
    // j, column c is at j * O + c. Control values go into row 0.
    constexpr int B = O * O;
    for (int c = 0; c < O; ++c) {
        table[c] = points[c].x;
        table[B + c] = points[c].y;
        table[2 * B + c] = points[c].z;
        if (D == 4 && weights)
            table[3 * B + c] = weights[c];
    }
    for (int j = 1; j <= P; ++j) {
        for (int c = j; c <= P; ++c) {
            const double g = u[c + P + 1 - j] - u[c];
            reciprocal[j * O + c] = g != 0.0 ? 1.0 / g : 0.0;
        }
    }
}

template <int P>
bool loadInsideFor(int order, int dimension, double* table, double* reciprocal,
                   const ZuPoint3d* points, const double* weights, const double* u) {
    // A false result lets the caller's || chain go on to the next degree; the first match does the
    // work and ends the chain.
    if (order != P + 1)
        return false;
    if (dimension == 3)
        loadInside<P, 3>(table, reciprocal, points, weights, u);
    else
        loadInside<P, 4>(table, reciprocal, points, weights, u);
    return true;
}

} // namespace

void ZuEvalDataNurbCrv::loadSpan(const ZuPoint3d* points, int count, const double* knots,
                                 int lastKnot, const double* weights, int wrapCount, int first) {
    if (!mTable || !points || !knots)
        return;
    const int p = mOrder - 1;
    if (count > mOrder)
        count = mOrder;
    // Index of the last knot the span needs. With p = 3, count = 4 and first = 2 it is 8, so knots
    // 2 to 8 are read.
    const int e = first + count + p - 1;
    const bool wraps = first < 0 || e > lastKnot;
    // The span must lie inside the arrays, or on a periodic storage wrap at most once round
    // them; the owner never asks for another.
    const bool inside = mPeriodic ? first + wrapCount >= 0 && first + lastKnot >= 0 &&
                                        e - lastKnot <= lastKnot && first + count <= wrapCount
                                  : !wraps && first + count <= wrapCount;
    // A refused span must not leave the previous one looking current, so the index and the control
    // row flag are reset along with the derived data.
    if (!inside) {
        mSpanIndex = -1;
        mControlRowValid = 0;
        invalidate();
        return;
    }
    // The fast path needs a full set of points, no wrapping, and a dimension that matches the
    // rational flag. Orders 2 to 6 are unrolled; others fall through to the general loop.
    if (!wraps && count == mOrder && mRational == (mDimension == 4 ? 1 : 0)) {
        const double* w = mRational && weights ? weights + first : nullptr;
        const ZuPoint3d* q = points + first;
        const double* u = knots + first;
        if (loadInsideFor<1>(mOrder, mDimension, mTable, mReciprocal, q, w, u) ||
            loadInsideFor<2>(mOrder, mDimension, mTable, mReciprocal, q, w, u) ||
            loadInsideFor<3>(mOrder, mDimension, mTable, mReciprocal, q, w, u) ||
            loadInsideFor<4>(mOrder, mDimension, mTable, mReciprocal, q, w, u) ||
            loadInsideFor<5>(mOrder, mDimension, mTable, mReciprocal, q, w, u)) {
            // This points into the caller's knot array instead of a copy, so the array must stay
            // alive and in place until the next load.
            mSpanKnots = u;
            mControlRowValid = 1;
            invalidate();
            return;
        }
    }
    for (int c = 0; c < count; ++c) {
        // Only negative indices wrap. With wrapCount = 5 and first = -2, four columns take the
        // points 3, 4, 0 and 1.
        int idx = first + c;
        if (idx < 0)
            idx += wrapCount;
        const ZuPoint3d& q = points[idx];
        cell(0, 0, c) = q.x;
        cell(1, 0, c) = q.y;
        cell(2, 0, c) = q.z;
        if (mRational && weights)
            cell(mDimension - 1, 0, c) = weights[idx];
    }
    if (!wraps) {
        mSpanKnots = knots + first;
    } else {
        // A wrapping span is rebuilt as one rising run in the private buffer. With knots 0 to 5,
        // lastKnot = 5, p = 3 and first = -2, the three loops give -2, -1, then 0 to 4, and
        // nothing beyond.
        const double period = knots[lastKnot] - knots[0];
        double* b = mKnotBuffer;
        int w = 0;
        for (int g = first; g < 0; ++g)
            b[w++] = knots[g + lastKnot] - period;
        const int from = first > 0 ? first : 0;
        const int to = e < lastKnot ? e : lastKnot;
        for (int g = from; g <= to; ++g)
            b[w++] = knots[g];
        // Starts at knot 1: knot 0 shifted by the period equals knots[lastKnot], which the loop
        // above has already written.
        for (int j = 1; j <= e - lastKnot; ++j)
            b[w++] = knots[j] + period;
        mSpanKnots = b;
    }
    // Has to follow the choice of mSpanKnots, which it reads.
    setReciprocals();
    mControlRowValid = 1;
    invalidate();
}

// Writes table cells back into the caller's arrays. The map gives, for each output, an offset
// inside a block, and the same offset is used in every coordinate and for the weight. Without a
// map the control row is written.
void ZuEvalDataNurbCrv::storeSpan(ZuPoint3d* points, int count, const int* map, double* weights,
                                  int wrapCount, int first) const {
    if (!mTable || !points)
        return;
    const int blockSize = mOrder * mOrder;
    for (int e = 0; e < count; ++e) {
        const int pos = map ? map[e] : e;
        int idx = first + e;
        // Mirrors the index wrap of loadSpan, so a span goes back to the places it came from.
        if (mPeriodic && idx < 0)
            idx += wrapCount;
        points[idx].set(mTable[pos], mTable[blockSize + pos], mTable[2 * blockSize + pos]);
        if (mRational && weights)
            weights[idx] = mTable[(mDimension - 1) * blockSize + pos];
    }
}

// ---------------------------------------------------------------------------------------------
// Basis functions and the de Boor triangle

double ZuEvalDataNurbCrv::basisFunctionAt(int j, double t) {
    const int p = mOrder - 1;
    if (!mTable || !mSpanKnots || j < 0 || j > p)
        return 0.0;
    // Rows 1 to p of block 0 serve as scratch space below, which destroys any power basis kept
    // there.
    invalidate();
    if (p == 0)
        return 1.0;
    const double* u = mSpanKnots;
    // The de Boor scheme of block 0 on the unit vector at j; row 0 is not touched, so level 1
    // is seeded directly.
    for (int c = 1; c <= p; ++c)
        cell(0, 1, c) = 0.0;
    // With a 1 at column j and 0 elsewhere, level 1 is nonzero in two cells only: a at column j
    // and 1 - a at column j + 1. Column 0 has no level 1 cell and column p has no right neighbour,
    // hence the two tests.
    if (j > 0)
        cell(0, 1, j) = (t - u[j]) * reciprocal(1, j);
    if (j < p)
        cell(0, 1, j + 1) = 1.0 - (t - u[j + 1]) * reciprocal(1, j + 1);
    // The remaining levels are the ordinary scheme, and the last cell is the basis function's
    // value. For p = 1 on the span 0 to 1 at t = 0.25, j = 0 gives 0.75 and j = 1 gives 0.25.
    for (int level = 2; level <= p; ++level) {
        for (int c = level; c <= p; ++c) {
            const double a = (t - u[c]) * reciprocal(level, c);
            cell(0, level, c) = (1.0 - a) * cell(0, level - 1, c - 1) + a * cell(0, level - 1, c);
        }
    }
    return cell(0, p, p);
}

// Sums control values times basis functions. This can share the table because basisFunctionAt
// leaves row 0 alone, but it runs one whole triangle per control point.
void ZuEvalDataNurbCrv::evalByBasisFunctions(double t, ZuPoint3d& point) {
    if (!mTable || !mSpanKnots)
        return;
    const int p = mOrder - 1;
    double sum[3] = {0.0, 0.0, 0.0};
    double w = 0.0;
    for (int j = 0; j <= p; ++j) {
        const double n = basisFunctionAt(j, t);
        for (int k = 0; k < 3; ++k)
            sum[k] += n * cell(k, 0, j);
        if (mRational)
            w += n * cell(mDimension - 1, 0, j);
    }
    // The sums are divided by the weight without having been multiplied by it, so rational control
    // points must be stored already multiplied: x = 3 with weight 2 is held as 6.
    if (mRational)
        point.set(sum[0] / w, sum[1] / w, sum[2] / w);
    else
        point.set(sum[0], sum[1], sum[2]);
}

namespace {

// The de Boor scheme for a fixed degree and dimension, unrolled by the compiler: the common
// degrees run from registers.
template <int P, int D>
void deBoorFixed(double* table, const double* u, const double* reciprocal, double t) {
    // Row j is built from row j - 1 in columns j to P. Row 0 survives, and all levels stay in the
    // table for reading the split points afterwards.
    constexpr int O = P + 1;
    constexpr int B = O * O;
    for (int j = 1; j <= P; ++j) {
        for (int c = j; c <= P; ++c) {
            const double a = (t - u[c]) * reciprocal[j * O + c];
            const double b = 1.0 - a;
            for (int k = 0; k < D; ++k)
                table[k * B + j * O + c] =
                    b * table[k * B + (j - 1) * O + c - 1] + a * table[k * B + (j - 1) * O + c];
        }
    }
}

template <int P>
bool deBoorFor(int order, int dimension, double* table, const double* u, const double* r,
               double t) {
    if (order != P + 1)
        return false;
    if (dimension == 3)
        deBoorFixed<P, 3>(table, u, r, t);
    else
        deBoorFixed<P, 4>(table, u, r, t);
    return true;
}

} // namespace

// Fills the whole triangle at t and always returns the order. getDeBoorPoint and the two split
// point methods read what it leaves, so they must follow it without another kernel overwriting the
// table in between.
int ZuEvalDataNurbCrv::deBoorTriangle(double t) {
    if (!mTable || !mSpanKnots)
        return mOrder;
    // Row p, which would hold the Taylor coefficients, is about to be overwritten.
    invalidate();
    const double* u = mSpanKnots;
    if (deBoorFor<1>(mOrder, mDimension, mTable, u, mReciprocal, t) ||
        deBoorFor<2>(mOrder, mDimension, mTable, u, mReciprocal, t) ||
        deBoorFor<3>(mOrder, mDimension, mTable, u, mReciprocal, t) ||
        deBoorFor<4>(mOrder, mDimension, mTable, u, mReciprocal, t) ||
        deBoorFor<5>(mOrder, mDimension, mTable, u, mReciprocal, t))
        return mOrder;
    const int p = mOrder - 1;
    const int blockSize = mOrder * mOrder;
    // General scheme for order 1 and orders above 6. For order 1 the loop does not run, and the
    // control value is already the result.
    for (int j = 1; j <= p; ++j) {
        for (int c = j; c <= p; ++c) {
            const double a = (t - u[c]) * reciprocal(j, c);
            const double b = 1.0 - a;
            double* cur = mTable + j * mOrder + c;
            const double* prev = cur - mOrder;
            for (int k = 0; k < mDimension; ++k, cur += blockSize, prev += blockSize)
                *cur = b * prev[-1] + a * prev[0];
        }
    }
    return mOrder;
}

namespace {

// The de Boor point of a fixed degree and dimension in registers, the same arithmetic as the
// triangle in the table.
template <int P, int D>
void deBoorInRegisters(const double* table, const double* u, const double* reciprocal, double t,
                       double* out) {
    constexpr int O = P + 1;
    constexpr int B = O * O;
    // The blend factors depend on level and column only, so they are computed once and shared by
    // all coordinates.
    double a[O][O];
    for (int j = 1; j <= P; ++j)
        for (int c = j; c <= P; ++c)
            a[j][c] = (t - u[c]) * reciprocal[j * O + c];
    for (int k = 0; k < D; ++k) {
        double v[O];
        for (int c = 0; c < O; ++c)
            v[c] = table[k * B + c];
        // One array holds all levels in turn. Columns run downwards so that v[c - 1] still has the
        // value of the previous level when v[c] is computed.
        for (int j = 1; j <= P; ++j)
            for (int c = P; c >= j; --c)
                v[c] = (1.0 - a[j][c]) * v[c - 1] + a[j][c] * v[c];
        out[k] = v[P];
    }
}

template <int P>
bool deBoorPointFor(int order, int dimension, const double* table, const double* u, const double* r,
                    double t, double* out) {
    if (order != P + 1)
        return false;
    if (dimension == 3)
        deBoorInRegisters<P, 3>(table, u, r, t, out);
    else
        deBoorInRegisters<P, 4>(table, u, r, t, out);
    return true;
}

} // namespace

// Gives the same point as deBoorTriangle followed by getDeBoorPoint, but for orders 2 to 6 it only
// reads the table, so a power basis held there stays valid. Other orders go through the triangle
// and lose it.
void ZuEvalDataNurbCrv::deBoorPoint(double t, ZuPoint3d& point, double* weight) {
    if (!mTable || !mSpanKnots)
        return;
    // The fourth entry is preset to 1 because the 3D variants write only three values.
    double v[4] = {0.0, 0.0, 0.0, 1.0};
    const double* u = mSpanKnots;
    if (!(deBoorPointFor<3>(mOrder, mDimension, mTable, u, mReciprocal, t, v) ||
          deBoorPointFor<1>(mOrder, mDimension, mTable, u, mReciprocal, t, v) ||
          deBoorPointFor<2>(mOrder, mDimension, mTable, u, mReciprocal, t, v) ||
          deBoorPointFor<4>(mOrder, mDimension, mTable, u, mReciprocal, t, v) ||
          deBoorPointFor<5>(mOrder, mDimension, mTable, u, mReciprocal, t, v))) {
        deBoorTriangle(t);
        getDeBoorPoint(point, weight);
        return;
    }
    if (!mRational) {
        point.set(v[0], v[1], v[2]);
        if (weight)
            *weight = 1.0;
        return;
    }
    point.set(v[0] / v[3], v[1] / v[3], v[2] / v[3]);
    if (weight)
        *weight = v[3];
}

// Reads the last cell of the triangle, so deBoorTriangle must have run for the wanted parameter. A
// rational point is divided by the weight here, while the table keeps the multiplied form.
void ZuEvalDataNurbCrv::getDeBoorPoint(ZuPoint3d& point, double* weight) const {
    if (!mTable)
        return;
    const int p = mOrder - 1;
    if (!mRational) {
        point.set(cell(0, p, p), cell(1, p, p), cell(2, p, p));
        if (weight)
            *weight = 1.0;
        return;
    }
    const double w = cell(mDimension - 1, p, p);
    point.set(cell(0, p, p) / w, cell(1, p, p) / w, cell(2, p, p) / w);
    if (weight)
        *weight = w;
}

// ---------------------------------------------------------------------------------------------
// The power basis

namespace {

// Steps 1 to 3 of the conversion to the power basis for a fixed degree and dimension: divided
// differences, re-centring at x and the binomial scaling, on the table.
template <int P, int D>
void powerBasisFixed(double* table, const double* u, const double* reciprocal, const double* binom,
                     double x, double guard) {
    constexpr int O = P + 1;
    constexpr int B = O * O;
    for (int k = 0; k < D; ++k) {
        double* t = table + k * B;
        // Divided differences without the degree factors; the third step supplies those at once.
        // Gaps below the guard give 0 instead of a huge quotient.
        for (int j = 1; j <= P; ++j) {
            for (int c = j; c <= P; ++c) {
                const double g = u[c + P + 1 - j] - u[c];
                t[j * O + c] =
                    std::fabs(g) < guard
                        ? 0.0
                        : (t[(j - 1) * O + c] - t[(j - 1) * O + c - 1]) * reciprocal[j * O + c];
            }
        }
        // Fills the lower left part, diagonal by diagonal, since each cell needs its right
        // neighbour and the cell above it. Row 0 is not written, so the span can be converted
        // again about another centre.
        for (int d = 1; d <= P; ++d)
            for (int j = d; j <= P; ++j)
                t[j * O + j - d] = t[j * O + j - d + 1] * (x - u[j]) + t[(j - 1) * O + j - d];
        // Row P now holds the Taylor coefficients at x. Columns 0 and P have the factor 1 and are
        // skipped. The quadratic with u = 0, 0, 0, 1, 1 and control values 0, 1, 1 gives 0, 2, -1
        // at x = 0, that is 2s - s * s.
        for (int c = 1; c < P; ++c)
            t[P * O + c] *= binom[c];
    }
}

template <int P>
bool powerBasisFor(int order, int dimension, double* table, const double* u, const double* r,
                   const double* binom, double x, double guard) {
    if (order != P + 1)
        return false;
    if (dimension == 3)
        powerBasisFixed<P, 3>(table, u, r, binom, x, guard);
    else
        powerBasisFixed<P, 4>(table, u, r, binom, x, guard);
    return true;
}

} // namespace

// Expands the span about x and leaves the coefficient of (t - x)^c in row p, column c. It reads
// row 0, so the control points must still be there.
void ZuEvalDataNurbCrv::convertToPowerBasis(double x) {
    if (!mTable || !mSpanKnots)
        return;
    const int p = mOrder - 1;
    const double* u = mSpanKnots;
    if (!(powerBasisFor<1>(mOrder, mDimension, mTable, u, mReciprocal, mBinomial, x,
                           kKnotGapGuard) ||
          powerBasisFor<2>(mOrder, mDimension, mTable, u, mReciprocal, mBinomial, x,
                           kKnotGapGuard) ||
          powerBasisFor<3>(mOrder, mDimension, mTable, u, mReciprocal, mBinomial, x,
                           kKnotGapGuard) ||
          powerBasisFor<4>(mOrder, mDimension, mTable, u, mReciprocal, mBinomial, x,
                           kKnotGapGuard) ||
          powerBasisFor<5>(mOrder, mDimension, mTable, u, mReciprocal, mBinomial, x,
                           kKnotGapGuard))) {
        for (int k = 0; k < mDimension; ++k) {
            for (int j = 1; j <= p; ++j) {
                for (int c = j; c <= p; ++c) {
                    const double g = u[c + p + 1 - j] - u[c];
                    cell(k, j, c) =
                        std::fabs(g) < kKnotGapGuard
                            ? 0.0
                            : (cell(k, j - 1, c) - cell(k, j - 1, c - 1)) * reciprocal(j, c);
                }
            }
            for (int d = 1; d <= p; ++d)
                for (int j = d; j <= p; ++j)
                    cell(k, j, j - d) = cell(k, j, j - d + 1) * (x - u[j]) + cell(k, j - 1, j - d);
            for (int c = 1; c < p; ++c)
                cell(k, p, c) *= mBinomial[c];
        }
    }
    // Everything derived from the former row p is stale now and is rebuilt on demand. The centre
    // is recorded because evaluation works with t - mCentre.
    mCoefficientsValid = 0;
    mScaledValid = 0;
    mPowerBasisValid = 1;
    mForwardDiffValid = 0;
    mCentre = x;
    mHornerParam = kNoHornerParam;
    mHornerDepth = -1;
}

// Undoes the three steps of convertToPowerBasis in reverse order. x must be the centre the
// coefficients belong to, and the span's knots must still be loaded. The row 0, 2, -1 about 0 from
// the example above returns the control values 0, 1, 1.
void ZuEvalDataNurbCrv::convertFromPowerBasis(double x) {
    if (!mTable || !mSpanKnots)
        return;
    const int p = mOrder - 1;
    const double* u = mSpanKnots;
    mScaledValid = 0;
    for (int k = 0; k < mDimension; ++k) {
        if (p >= 2)
            for (int c = 1; c < p; ++c)
                cell(k, p, c) /= mBinomial[c];
        // Steps back from row p towards row 0, solving each recentring relation for the cell
        // above.
        for (int r = p - 1; r >= 0; --r)
            for (int c = r; c >= 0; --c)
                cell(k, r, c) = cell(k, r + 1, c) - cell(k, r + 1, c + 1) * (x - u[r + 1]);
        // Turns the differences on the diagonal back into control values by multiplying with the
        // knot gaps, which ends with row 0 complete.
        for (int d = 1; d <= p; ++d)
            for (int j = d; j <= p; ++j)
                cell(k, j - d, j) =
                    cell(k, j - d + 1, j) * (u[d + p] - u[j]) + cell(k, j - d, j - 1);
    }
    mControlRowValid = 1;
}

void ZuEvalDataNurbCrv::powerDerivativeAt(double* values, double t, int n) const {
    if (!mTable || !values)
        return;
    const int p = mOrder - 1;
    // A derivative of the order or higher of a polynomial of degree p vanishes, and row p has no
    // column for it.
    if (n < 0 || n >= mOrder) {
        for (int k = 0; k < mDimension; ++k)
            values[k] = 0.0;
        return;
    }
    // At the centre only the term of power n is left, so the value is n! times its coefficient.
    if (t == mCentre) {
        double f = 1.0;
        for (int i = 2; i <= n; ++i)
            f *= i;
        for (int k = 0; k < mDimension; ++k)
            values[k] = f * cell(k, p, n);
        return;
    }
    const double s = t - mCentre;
    // F_j = j! / (j - n)!, exact integers (from the table up to the third derivative), from
    // j = p down to n.
    auto factor = [this, n](int j) {
        if (n <= 3)
            return mFalling[n * mOrder + j];
        double f = 1.0;
        for (int i = 0; i < n; ++i)
            f *= j - i;
        return f;
    };
    for (int k = 0; k < mDimension; ++k) {
        const double* a = mTable + (k * mOrder + p) * mOrder;
        double acc = 0.0;
        // Horner's scheme stops at n, because lower powers have been differentiated away. For 2s -
        // s * s with n = 1 and s = 0.5, acc runs -2, then -2 * 0.5 + 2 = 1.
        for (int j = p; j >= n; --j)
            acc = acc * s + factor(j) * a[j];
        values[k] = acc;
    }
}

namespace {

// powerDerivativeAt for derivatives 0..n at once, for a fixed degree and dimension, from the
// products of the falling factorials and the Taylor row.
template <int P, int D>
void powerValuesFixed(const double* scaled, double s, int n, double v[4][4]) {
    constexpr int O = P + 1;
    for (int level = 0; level <= n; ++level) {
        // Within a level the coordinates of one power lie side by side. Levels above the degree
        // yield 0 and their products, which setScaled does not fill, are not read.
        const double* g = scaled + level * O * D;
        for (int k = 0; k < D; ++k) {
            double acc = 0.0;
            if (level <= P)
                for (int j = P; j >= level; --j)
                    acc = acc * s + g[j * D + k];
            v[level][k] = acc;
        }
    }
}

} // namespace

// Multiplies the Taylor row by the falling factorials for derivatives 0 to 3, so evaluation off
// the centre is a bare Horner loop. Any change to row p must clear mScaledValid, or evaluation
// would go on with the old products.
void ZuEvalDataNurbCrv::setScaled() {
    const int p = mOrder - 1;
    const int levels = mOrder < 4 ? mOrder : 4;
    for (int level = 0; level < levels; ++level)
        for (int j = 0; j <= p; ++j)
            for (int k = 0; k < mDimension; ++k)
                mScaled[(level * mOrder + j) * mDimension + k] =
                    mFalling[level * mOrder + j] * cell(k, p, j);
    mScaledValid = 1;
}

namespace {

// One level of hornerDerivatives for a fixed polynomial degree and dimension, unrolled.
template <int Top, int D> void hornerFixed(const double* c, double s, double* v) {
    for (int k = 0; k < D; ++k) {
        double acc = 0.0;
        for (int j = Top; j >= 0; --j)
            acc = acc * s + c[j * D + k];
        v[k] = acc;
    }
}

template <int Top> bool hornerFor(int top, int dimension, const double* c, double s, double* v) {
    if (top != Top)
        return false;
    if (dimension == 3)
        hornerFixed<Top, 3>(c, s, v);
    else
        hornerFixed<Top, 4>(c, s, v);
    return true;
}

} // namespace

// The derivative polynomials' coefficients from the Taylor row; only the Horner evaluation
// reads them, so they are made when it first needs them.
void ZuEvalDataNurbCrv::setCoefficients() {
    const int p = mOrder - 1;
    for (int j = 0; j <= p; ++j)
        for (int k = 0; k < mDimension; ++k)
            coef(0, j, k) = cell(k, p, j);
    // Each level is the derivative of the one before, so the levels must be built upwards. For 2s
    // - s * s they are 0, 2, -1, then 2, -2, then -2.
    for (int level = 1; level < 4 && level < mOrder; ++level)
        for (int j = 0; j <= p - level; ++j)
            for (int k = 0; k < mDimension; ++k)
                coef(level, j, k) = (j + 1) * coef(level - 1, j + 1, k);
    mCoefficientsValid = 1;
}

// Leaves the derivative polynomials' values in mValues. The power basis must be in the table, and
// derivatives above the third are not served.
void ZuEvalDataNurbCrv::hornerDerivatives(double t, int n) {
    if (!mTable || n < 0 || n > 3)
        return;
    if (!mCoefficientsValid)
        setCoefficients();
    const double s = t - mCentre;
    auto evalLevel = [this, s](int level) {
        double* v = mValues[level];
        // These levels have no coefficient storage, so the test must come before mCoef is used.
        if (level >= mOrder) {
            for (int k = 0; k < mDimension; ++k)
                v[k] = 0.0;
            return;
        }
        const int top = mOrder - 1 - level;
        if (hornerFor<0>(top, mDimension, mCoef[level], s, v) ||
            hornerFor<1>(top, mDimension, mCoef[level], s, v) ||
            hornerFor<2>(top, mDimension, mCoef[level], s, v) ||
            hornerFor<3>(top, mDimension, mCoef[level], s, v) ||
            hornerFor<4>(top, mDimension, mCoef[level], s, v) ||
            hornerFor<5>(top, mDimension, mCoef[level], s, v))
            return;
        for (int k = 0; k < mDimension; ++k) {
            double acc = 0.0;
            for (int j = top; j >= 0; --j)
                acc = acc * s + coef(level, j, k);
            v[k] = acc;
        }
    };
    // Without weights the n-th derivative stands alone, so just that level is evaluated. Lower
    // entries of mValues may then belong to another parameter.
    if (mDimension == 3) {
        evalLevel(n);
        return;
    }
    // With weights the quotient rule needs all levels up to n. Those already computed for the same
    // t are reused, so asking for orders 0, 1, 2 in turn costs one new level each time.
    if (t != mHornerParam)
        mHornerDepth = -1;
    for (int level = mHornerDepth + 1; level <= n; ++level)
        evalLevel(level);
    mHornerParam = t;
    mHornerDepth = n;
}

void ZuEvalDataNurbCrv::evalDerivative(ZuPoint3d& out, double t, int n) {
    if (!mTable || n < 0 || n > 3)
        return;
    hornerDerivatives(t, n);
    if (mDimension == 3) {
        const double* v = mValues[n];
        out.set(v[0], v[1], v[2]);
        return;
    }
    // The closed quotient rule, with a, b and c the first three weight derivatives over the
    // weight. For x = 2 constant and weight 1 + s at s = 0, a = 1 and b = 0: the first derivative
    // is -2 and the second is 4.
    const double w0 = mValues[0][3];
    auto h = [this](int level, int k) { return mValues[level][k]; };
    double r[3];
    if (n == 0) {
        for (int k = 0; k < 3; ++k)
            r[k] = h(0, k) / w0;
    } else {
        const double a = mValues[1][3] / w0;
        if (n == 1) {
            for (int k = 0; k < 3; ++k)
                r[k] = (h(1, k) - a * h(0, k)) / w0;
        } else {
            const double b = mValues[2][3] / w0;
            if (n == 2) {
                for (int k = 0; k < 3; ++k)
                    r[k] = (h(2, k) - 2.0 * a * h(1, k) + (2.0 * a * a - b) * h(0, k)) / w0;
            } else {
                const double c = mValues[3][3] / w0;
                for (int k = 0; k < 3; ++k)
                    r[k] = (h(3, k) - 3.0 * a * h(2, k) + (6.0 * a * a - 3.0 * b) * h(1, k) +
                            (6.0 * a * b - 6.0 * a * a * a - c) * h(0, k)) /
                           w0;
            }
        }
    }
    out.set(r[0], r[1], r[2]);
}

// Fills out[0] with the point and the following entries with derivatives, so out needs room for n
// + 1 entries, at most 4. Rising order lets the rational case extend its stored levels.
void ZuEvalDataNurbCrv::evalDerivatives(ZuPoint3d* out, double t, int n) {
    for (int k = 0; k <= n && k <= 3; ++k)
        evalDerivative(out[k], t, k);
}

namespace {

// The outputs of evalPointAndDerivatives from the homogeneous values v of orders 0..n: the
// quotient rule when rational.
inline void powerOutputs(const double v[4][4], int n, bool rational, ZuPoint3d& point,
                         double* weight, ZuVector3d* derivs) {
    if (!rational) {
        point.set(v[0][0], v[0][1], v[0][2]);
        if (weight)
            *weight = 1.0;
        if (derivs)
            for (int level = 1; level <= n; ++level)
                derivs[level - 1].set(v[level][0], v[level][1], v[level][2]);
        return;
    }
    // Solves the product rule for one quotient derivative after another, each from the lower ones,
    // so the order of these steps matters. The results agree with the closed form in
    // evalDerivative.
    const double w0 = v[0][3];
    double pts[4][3];
    for (int k = 0; k < 3; ++k)
        pts[0][k] = v[0][k] / w0;
    if (n >= 1)
        for (int k = 0; k < 3; ++k)
            pts[1][k] = (v[1][k] - v[1][3] * pts[0][k]) / w0;
    if (n >= 2)
        for (int k = 0; k < 3; ++k)
            pts[2][k] = (v[2][k] - 2.0 * v[1][3] * pts[1][k] - v[2][3] * pts[0][k]) / w0;
    if (n >= 3)
        for (int k = 0; k < 3; ++k)
            pts[3][k] = (v[3][k] - 3.0 * v[1][3] * pts[2][k] - 3.0 * v[2][3] * pts[1][k] -
                         v[3][3] * pts[0][k]) /
                        w0;
    point.set(pts[0][0], pts[0][1], pts[0][2]);
    if (weight)
        *weight = w0;
    if (derivs)
        for (int level = 1; level <= n; ++level)
            derivs[level - 1].set(pts[level][0], pts[level][1], pts[level][2]);
}

// The whole of evalPointAndDerivatives off the centre for a fixed degree, dimension and count
// of derivatives, so that the common requests run unrolled.
template <int P, int D, int N>
void powerPointFixed(const double* scaled, double s, bool rational, ZuPoint3d& point,
                     double* weight, ZuVector3d* derivs) {
    double v[4][4];
    powerValuesFixed<P, D>(scaled, s, N, v);
    // The fourth column of v is filled only when D is 4, so the weight may be used only then.
    powerOutputs(v, N, rational && D == 4, point, weight, derivs);
}

// At the centre the values are the scaled Taylor coefficients themselves: row P of the table
// times the falling factorials.
template <int P, int D>
void centrePointFixed(const double* table, const double* falling, int n, bool rational,
                      ZuPoint3d& point, double* weight, ZuVector3d* derivs) {
    constexpr int O = P + 1;
    // Keeps the level inside the four rows of v and of the factorial table.
    n = n < 0 ? 0 : (n > 3 ? 3 : n);
    double v[4][4];
    for (int level = 0; level <= n; ++level)
        for (int k = 0; k < D; ++k)
            v[level][k] =
                level <= P ? falling[level * O + level] * table[(k * O + P) * O + level] : 0.0;
    powerOutputs(v, n, rational && D == 4, point, weight, derivs);
}

template <int P, int D> void pickPowerPoint(PowerPointFn power[4], CentrePointFn& centre) {
    // The index is the number of derivatives, which is how evalPointAndDerivatives selects the
    // function.
    power[0] = &powerPointFixed<P, D, 0>;
    power[1] = &powerPointFixed<P, D, 1>;
    power[2] = &powerPointFixed<P, D, 2>;
    power[3] = &powerPointFixed<P, D, 3>;
    centre = &centrePointFixed<P, D>;
}

template <int P>
bool pickPowerPointFor(int order, int dimension, PowerPointFn power[4], CentrePointFn& centre) {
    if (order != P + 1)
        return false;
    if (dimension == 3)
        pickPowerPoint<P, 3>(power, centre);
    else
        pickPowerPoint<P, 4>(power, centre);
    return true;
}

void pickPowerPoints(int order, int dimension, PowerPointFn power[4], CentrePointFn& centre) {
    // The chain runs for its side effect and the result is dropped. Outside orders 2 to 6 nothing
    // is stored, and the null pointers send evalPointAndDerivatives to its general loop.
    pickPowerPointFor<1>(order, dimension, power, centre) ||
        pickPowerPointFor<2>(order, dimension, power, centre) ||
        pickPowerPointFor<3>(order, dimension, power, centre) ||
        pickPowerPointFor<4>(order, dimension, power, centre) ||
        pickPowerPointFor<5>(order, dimension, power, centre);
}

} // namespace

// Needs the power basis in the table. The argument rational decides on the division, not the
// stored flag: with 0, a storage of dimension 4 returns the undivided coordinates and the weight
// 1. derivs may be null, otherwise it needs n entries.
void ZuEvalDataNurbCrv::evalPointAndDerivatives(ZuPoint3d& point, double* weight, double t, int n,
                                                ZuVector3d* derivs, int rational) {
    if (!mTable)
        return;
    if (n < 0)
        n = 0;
    if (n > 3)
        n = 3;
    const bool quotient = rational && mDimension == 4;
    // An exact comparison is enough, since a parameter just beside the centre is handled correctly
    // by the general formula. The centre needs no scaled products, so setScaled is not run for it.
    if (t == mCentre) {
        if (mCentrePoint) {
            mCentrePoint(mTable, mFalling, n, quotient, point, weight, derivs);
            return;
        }
    } else if (mPowerPoint[n]) {
        if (!mScaledValid)
            setScaled();
        mPowerPoint[n](mScaled, t - mCentre, quotient, point, weight, derivs);
        return;
    }
    double v[4][4];
    // Also reached at the centre when no unrolled function exists; powerDerivativeAt has its own
    // short cut for that case.
    for (int level = 0; level <= n; ++level)
        powerDerivativeAt(v[level], t, level);
    powerOutputs(v, n, quotient, point, weight, derivs);
}

// ---------------------------------------------------------------------------------------------
// Boehm insertion

int ZuEvalDataNurbCrv::insertKnotInSpan(const double* knots, ZuPoint3d* points, double* weights,
                                        int first, int n, double value, int lastKnot) {
    // Inserts value n times into the span starting at first, at most p times, and returns n, or 0
    // when nothing was done.
    const int p = mOrder - 1;
    if (!mTable || n < 1 || n > p)
        return 0;
    // The arrays are read and later overwritten in place, hence the wrap count of lastKnot + n,
    // which already includes the new points.
    loadSpan(points, mOrder, knots, lastKnot, weights, lastKnot + n, first);
    if (!mControlRowValid)
        return 0;
    const double* u = mSpanKnots;
    const int blockSize = mOrder * mOrder;
    // Inserting a knot n times is the de Boor scheme stopped after n levels.
    for (int j = 1; j <= n; ++j) {
        for (int c = j; c <= p; ++c) {
            const double a = (value - u[c]) * reciprocal(j, c);
            for (int k = 0; k < mDimension; ++k) {
                double* cur = mTable + k * blockSize + j * mOrder + c;
                *cur = (1.0 - a) * cur[-mOrder - 1] + a * cur[-mOrder];
            }
        }
    }
    // The new control values in order: the diagonal down to row n - 1, row n across, then
    // column p back up to row 0.
    int map[2 * kMaxOrder];
    // The map gets p + n + 1 entries, n more than were loaded, so the arrays need valid room
    // behind the span. For a cubic and n = 1 it is 0, 5, 6, 7, 3.
    int w = 0;
    for (int j = 0; j < n; ++j)
        map[w++] = j * mOrder + j;
    for (int c = n; c < p; ++c)
        map[w++] = n * mOrder + c;
    for (int r = n; r >= 0; --r)
        map[w++] = r * mOrder + p;
    storeSpan(points, w, map, weights, lastKnot + n, first);
    // The table now holds a partial triangle of a span that no longer exists in this form, so the
    // next use has to load again.
    mSpanIndex = -1;
    mControlRowValid = 0;
    invalidate();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Forward differences

void ZuEvalDataNurbCrv::convertToForwardDiffBasis(double t) {
    if (!mTable)
        return;
    // The differences are taken from the Taylor row about t, so a basis about another centre is
    // replaced first.
    if (!mPowerBasisValid || mCentre != t)
        convertToPowerBasis(t);
    if (!mPowerBasisValid)
        return;
    const int p = mOrder - 1;
    // Level j holds the j-th difference at 0 of each power for step 1, times its coefficient, and
    // goes into row p - j. For the power 3 the factors are 1, 8 - 2 = 6 and 27 - 3 - 18 = 6.
    // Levels must rise, since each subtracts the lower ones.
    for (int k = 0; k < mDimension; ++k) {
        for (int j = 1; j <= p; ++j) {
            for (int m = j; m <= p; ++m) {
                double v = powInt(j, m) * cell(k, p, m);
                for (int q = 1; q < j; ++q)
                    v -= binomial(j, q) * cell(k, p - q, m);
                cell(k, p - j, m) = v;
            }
        }
    }
    mForwardDiffValid = 1;
    // Level p lives in row 0.
    if (p >= 1)
        mControlRowValid = 0;
}

void ZuEvalDataNurbCrv::getForwardDiffCoefficients(double t, double* values) {
    if (!mTable || !values)
        return;
    // Same numbers as convertToForwardDiffBasis, but written to the caller's array, so the control
    // row survives.
    if (!mPowerBasisValid || mCentre != t)
        convertToPowerBasis(t);
    if (!mPowerBasisValid)
        return;
    // Each coordinate takes p * (p + 1) / 2 values, so a 3D cubic needs room for 18.
    const int p = mOrder - 1;
    int w = 0;
    for (int k = 0; k < mDimension; ++k) {
        const int base = w;
        // Level j starts after the levels below it: p + (p - 1) + ... values.
        auto at = [&](int level, int m) {
            // For a cubic, level 2 and power 3 give the offset 3 for level 1 plus 1, so index 4
            // within the coordinate.
            int offset = 0;
            for (int l = 1; l < level; ++l)
                offset += p - l + 1;
            return base + offset + (m - level);
        };
        for (int j = 1; j <= p; ++j) {
            for (int m = j; m <= p; ++m) {
                double v = powInt(j, m) * cell(k, p, m);
                for (int q = 1; q < j; ++q)
                    v -= binomial(j, q) * values[at(q, m)];
                values[w++] = v;
            }
        }
    }
}

// Applies the step size s: each power's share is multiplied by s^m and the sum goes into column 0.
// Levels start at column 1, so column 0 is free and another step can be applied later without a
// new conversion.
void ZuEvalDataNurbCrv::evalForwardDiffBasis(double s) {
    if (!mTable || !mForwardDiffValid)
        return;
    const int p = mOrder - 1;
    for (int k = 0; k < mDimension; ++k) {
        // Row p is left out: its column 0 already holds the start value, which does not depend on
        // the step.
        for (int j = 0; j < p; ++j) {
            double sum = 0.0;
            for (int m = p - j; m <= p; ++m)
                sum += cell(k, j, m) * powInt(s, m);
            cell(k, j, 0) = sum;
        }
    }
}

void ZuEvalDataNurbCrv::getForwardDiffPoint(int a, ZuPoint3d& point, int rational) const {
    if (!mTable)
        return;
    const int p = mOrder - 1;
    // Newton's forward formula: the point after a steps is the sum of binomial(a, j) times the
    // j-th difference, and differences above level p are zero. For 2s - s * s with step 0.5 and a
    // = 2: 0 + 2 * 0.75 - 0.5 = 1.
    const int top = a < p ? a : p;
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < mDimension; ++k)
        for (int j = 0; j <= top; ++j)
            v[k] += binomial(a, j) * cell(k, p - j, 0);
    if (rational && mDimension == 4)
        point.set(v[0] / v[3], v[1] / v[3], v[2] / v[3]);
    else
        point.set(v[0], v[1], v[2]);
}

// Gives the largest absolute second derivative of a single coordinate between the centre and
// centre + h, the weight counted as a coordinate. It reads the Taylor row, so the power basis must
// be present. Orders other than 3, 4 and 5 give 0 whatever the curve.
double ZuEvalDataNurbCrv::maxSecondDerivative(double h) const {
    if (!mTable)
        return 0.0;
    const int p = mOrder - 1;
    double best = 0.0;
    for (int k = 0; k < mDimension; ++k) {
        double bound = 0.0;
        if (mOrder == 3) {
            bound = std::fabs(2.0 * cell(k, p, 2));
        } else if (mOrder == 4) {
            // The second derivative of a cubic is linear, so its largest size is at one of the two
            // ends.
            const double g = 2.0 * cell(k, p, 2);
            const double at = std::fabs(6.0 * cell(k, p, 3) * h + g);
            bound = std::fabs(g) > at ? std::fabs(g) : at;
        } else if (mOrder == 5) {
            const double g = 2.0 * cell(k, p, 2);
            const double f = 6.0 * cell(k, p, 3);
            const double e = 12.0 * cell(k, p, 4);
            const double at = std::fabs((e * h + f) * h + g);
            bound = std::fabs(g) > at ? std::fabs(g) : at;
            // For a quartic it is a parabola, which may peak inside. The slope f at the start and
            // 2eh + f at the end then differ in sign. With e = 12, f = -12, g = 1 and h = 1 both
            // ends give 1, but the vertex is 1 - 3 = -2, so the bound is 2.
            if (std::fabs(e) > 1e-14 && (2.0 * e * h + f) * f < 0.0) {
                const double vertex = std::fabs(g - f * f / (4.0 * e));
                if (vertex > bound)
                    bound = vertex;
            }
        }
        if (bound > best)
            best = bound;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Copy-outs

void ZuEvalDataNurbCrv::getSpanPoints(double* values, int firstColumn, int firstBlock,
                                      int lastBlock) const {
    if (!mTable || !values)
        return;
    // Values are written point by point, the chosen coordinates of one column side by side. A
    // negative first column counts as 0, and the last block is included.
    int w = 0;
    for (int c = firstColumn < 0 ? 0 : firstColumn; c < mOrder; ++c)
        for (int k = firstBlock; k <= lastBlock && k < mDimension; ++k)
            values[w++] = cell(k, 0, c);
}

// Takes one row of another storage, for instance the Taylor row when the degree is raised. The two
// may differ in order and dimension, and only the blocks both have are copied.
void ZuEvalDataNurbCrv::copyCoefficients(int rowThis, int rowOther, const ZuEvalDataNurbCrv& other,
                                         int lastBlock) {
    if (!mTable || !other.mTable || rowThis < 0 || rowThis >= mOrder || rowOther < 0 ||
        rowOther >= other.mOrder)
        return;
    const int dims = mDimension < other.mDimension ? mDimension : other.mDimension;
    int top = lastBlock > 0 ? lastBlock : 0;
    if (top > dims - 1)
        top = dims - 1;
    const int shared = mOrder < other.mOrder ? mOrder : other.mOrder;
    mScaledValid = 0;
    for (int k = 0; k <= top; ++k) {
        // Missing higher columns become 0, which leaves a Taylor row's polynomial unchanged: 0, 2,
        // -1 copied into order 4 reads 0, 2, -1, 0. Surplus columns of a larger source are
        // dropped.
        for (int c = 0; c < mOrder; ++c)
            cell(k, rowThis, c) = c < shared ? other.cell(k, rowOther, c) : 0.0;
    }
}

// Reads the diagonal left by deBoorTriangle, the control values up to the split parameter. The
// quadratic with control values 0, 1, 1 on 0 to 1, split at 0.5, gives 0, 0.5, 0.75.
void ZuEvalDataNurbCrv::getLeftSplitPoints(double* values, int firstBlock, int lastBlock) const {
    if (!mTable || !values)
        return;
    int w = 0;
    for (int i = 0; i < mOrder; ++i)
        for (int k = firstBlock; k <= lastBlock && k < mDimension; ++k)
            values[w++] = cell(k, i, i);
}

void ZuEvalDataNurbCrv::getRightSplitPoints(double* values, int column, int firstBlock,
                                            int lastBlock) const {
    if (!mTable || !values || column < 0 || column >= mOrder)
        return;
    int w = 0;
    // Rows run upwards so the point at the split comes first and the span's last control point
    // ends the list. For the same quadratic and column 2 this gives 0.75, 1, 1.
    for (int r = mOrder - 1; r >= 0; --r)
        for (int k = firstBlock; k <= lastBlock && k < mDimension; ++k)
            values[w++] = cell(k, r, column);
}
