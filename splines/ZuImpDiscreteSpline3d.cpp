// The discrete spline: the grid of a NURBS curve, stepped by forward differences.

#include "ZuImpDiscreteSpline3d.h"

#include <cmath>
#include <cstring>

#include "ZuContext.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuMatrix3d.h"
#include "analytic/ZuPlaneProjection.h"
#include "splines/ZuEvalDataNurbCrv.h"

namespace {

// The most steps one span takes; rule 3 can give one more at L = 1e6 * deviation exactly.
constexpr int kMaxGrid = 1000;

// The number of equal steps of a span with L = (span length) * (second-derivative bound).
// A NaN on either side asks for the finest grid, never for the coarsest.
std::int16_t gridRule(double L, double deviation) {
    if (std::isnan(L) || std::isnan(deviation))
        return kMaxGrid;
    // Tested before any division, so L = 0 with deviation 0 gives one step instead of 0 / 0.
    if (deviation >= L)
        return 1;
    // Written as a product so that a deviation of 0 is handled without dividing: each positive L
    // then takes the finest grid.
    if (L > deviation * kMaxGrid * kMaxGrid)
        return kMaxGrid;
    // The gap between chord and curve shrinks with the square of the step, hence the root. L = 8
    // with deviation 0.5 gives sqrt(16) + 1 = 5 steps. The result is at least 2 here and fits the
    // 16-bit counts.
    return static_cast<std::int16_t>(static_cast<int>(std::sqrt(L / deviation)) + 1);
}

// A null result is not by itself a failure: a count of 0 means the table is not needed, like the
// weights of a non-rational curve. Failure shows in ok, and once that is false the later calls
// allocate nothing, so a caller can request a series of blocks and check once.
template <class T> T* allocateBlock(int count, bool& ok) {
    if (count <= 0 || !ok)
        return nullptr;
    void* block = ZuContext::gAllocMem(static_cast<std::size_t>(count) * sizeof(T));
    if (!block) {
        ok = false;
        return nullptr;
    }
    // Entries that set() does not reach must read as zero: a span without evaluator data then has
    // zero coefficients and zero differences.
    std::memset(block, 0, static_cast<std::size_t>(count) * sizeof(T));
    return static_cast<T*>(block);
}

// Copies the bytes without running constructors, so T must be a type for which that is enough. A
// null src gives null and leaves ok as it was.
template <class T> T* copyBlock(const T* src, int count, bool& ok) {
    T* block = allocateBlock<T>(src ? count : 0, ok);
    if (block)
        std::memcpy(static_cast<void*>(block), src, static_cast<std::size_t>(count) * sizeof(T));
    return block;
}

// Takes the pointer by reference and clears it, so releasing the same tables twice does no harm.
template <class T> void releaseBlock(T*& block) {
    if (block)
        ZuContext::gFreeMem(block);
    block = nullptr;
}

// The stepping of one span with the differences held in registers: P is the degree, W whether
// a weight coordinate is stepped too. Writes g - 1 points after the start.
template <int P, bool W>
void stepSpan(const ZuPoint3d& start, double weight, const ZuPoint3d* diffs,
              const double* weightDiffs, int g, ZuPoint3d* out) {
    // The differences are worked on in a local copy, because stepping changes them and the stored
    // ones are needed unchanged for the next call.
    double d[4][P];
    for (int k = 0; k < P; ++k) {
        d[0][k] = diffs[k].x;
        d[1][k] = diffs[k].y;
        d[2][k] = diffs[k].z;
        d[3][k] = W ? weightDiffs[k] : 0.0;
    }
    // Rational spans are stepped in homogeneous form, coordinates times weight, since only there
    // are they polynomials. Without weights the caller passes 1.0.
    double h[4] = {start.x * weight, start.y * weight, start.z * weight, weight};
    for (int step = 1; step < g; ++step) {
        for (int c = 0; c < (W ? 4 : 3); ++c) {
            h[c] += d[c][0];
            // Ascending k matters: each difference must take the old value of the next one before
            // that one moves on. For t squared with step 1 the start is 0 and the differences are
            // 1 and 2: the value goes to 1 and the first difference to 3, then to 4 and 5, then to
            // 9.
            for (int k = 0; k + 1 < P; ++k)
                d[c][k] += d[c][k + 1];
        }
        if (W)
            out[step].set(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        else
            out[step].set(h[0], h[1], h[2]);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tables

bool ZuImpDiscreteSpline3d::Tables::allocate() {
    // The sizes come from degree, knotCount and dimension, so the caller sets those three first.
    // It is all or nothing: one refused block releases the rest and leaves knotCount and degree at
    // 0.
    const int s = spans();
    const bool rational = dimension == 4;
    bool ok = true;
    gridCounts = allocateBlock<std::int16_t>(s, ok);
    knotWeights = allocateBlock<double>(rational ? knotCount : 0, ok);
    secondDerivBounds = allocateBlock<double>(s, ok);
    forwardDiffs = allocateBlock<ZuPoint3d>(degree * s, ok);
    weightForwardDiffs = allocateBlock<double>(rational ? degree * s : 0, ok);
    coefficients = allocateBlock<double>(coefficientsPerSpan() * s, ok);
    workDiffs = allocateBlock<ZuPoint3d>(degree, ok);
    workWeightDiffs = allocateBlock<double>(rational ? degree : 0, ok);
    if (!ok)
        release();
    return ok;
}

bool ZuImpDiscreteSpline3d::Tables::copyFrom(const Tables& src) {
    // The block pointers below are overwritten without being freed, so this may be called only on
    // tables that hold no blocks, as the copy constructor and operator= do.
    degree = src.degree;
    knotCount = src.knotCount;
    dimension = src.dimension;
    deviation = src.deviation;
    const int s = spans();
    const bool rational = dimension == 4;
    bool ok = true;
    gridCounts = copyBlock(src.gridCounts, s, ok);
    knotWeights = copyBlock(src.knotWeights, rational ? knotCount : 0, ok);
    secondDerivBounds = copyBlock(src.secondDerivBounds, s, ok);
    forwardDiffs = copyBlock(src.forwardDiffs, degree * s, ok);
    weightForwardDiffs = copyBlock(src.weightForwardDiffs, rational ? degree * s : 0, ok);
    coefficients = copyBlock(src.coefficients, coefficientsPerSpan() * s, ok);
    // These two are scratch space for writeSpan, so they are allocated anew and their contents are
    // not copied.
    workDiffs = allocateBlock<ZuPoint3d>(degree, ok);
    workWeightDiffs = allocateBlock<double>(rational ? degree : 0, ok);
    if (!ok)
        release();
    return ok;
}

void ZuImpDiscreteSpline3d::Tables::release() {
    releaseBlock(gridCounts);
    releaseBlock(knotWeights);
    releaseBlock(secondDerivBounds);
    releaseBlock(forwardDiffs);
    releaseBlock(weightForwardDiffs);
    releaseBlock(coefficients);
    releaseBlock(workDiffs);
    releaseBlock(workWeightDiffs);
    // With the sizes at 0, later calls find no knots to loop over and do not reach the cleared
    // pointers.
    knotCount = 0;
    degree = 0;
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpDiscreteSpline3d::ZuImpDiscreteSpline3d(ZuImpNurbCurve3d& curve, double deviation) {
    setEntityType(*this, Zu::kDiscreteSpline3d, Zu::kDiscreteSpline3d);
    set(curve, deviation);
}

ZuImpDiscreteSpline3d::ZuImpDiscreteSpline3d(int degree, const ZuKnotVector& knots,
                                             const WyArray<ZuPoint3d>& points, int periodic,
                                             double deviation) {
    setEntityType(*this, Zu::kDiscreteSpline3d, Zu::kDiscreteSpline3d);
    setFromDefinition(degree, knots, points, nullptr, periodic, deviation);
}

ZuImpDiscreteSpline3d::ZuImpDiscreteSpline3d(int degree, const ZuKnotVector& knots,
                                             const WyArray<ZuPoint3d>& points,
                                             const WyArray<double>& weights, int periodic,
                                             double deviation) {
    setEntityType(*this, Zu::kDiscreteSpline3d, Zu::kDiscreteSpline3d);
    setFromDefinition(degree, knots, points, &weights, periodic, deviation);
}

ZuImpDiscreteSpline3d::ZuImpDiscreteSpline3d(const ZuImpDiscreteSpline3d& src)
    : ZuImpSplineEnt3d(src) {
    // A copy that cannot hold its tables is an empty spline, which copy() refuses.
    if (!mTables.copyFrom(src.mTables))
        becomeEmpty();
}

ZuImpDiscreteSpline3d::~ZuImpDiscreteSpline3d() {
    mTables.release();
}

ZuImpDiscreteSpline3d& ZuImpDiscreteSpline3d::operator=(const ZuImpDiscreteSpline3d& src) {
    if (this == &src)
        return *this;
    // The new tables are complete before anything of this object changes, so a refused block
    // leaves the old spline intact.
    Tables fresh;
    if (!fresh.copyFrom(src.mTables))
        return *this;
    ZuImpSplineEnt3d::operator=(src);
    if (mKnots.length() != src.mKnots.length() ||
        mControlPoints.length() != src.mControlPoints.length()) {
        fresh.release();
        return *this;
    }
    mTables.release();
    // The plain assignment hands over the block pointers. mTables owns them from here, which is
    // why fresh is not released on this path.
    mTables = fresh;
    notifyModified();
    return *this;
}

void ZuImpDiscreteSpline3d::setFromDefinition(int degree, const ZuKnotVector& knots,
                                              const WyArray<ZuPoint3d>& points,
                                              const WyArray<double>* weights, int periodic,
                                              double deviation) {
    // The curve can be a local, because set() copies out the knots, points and coefficients it
    // needs and keeps no pointer to it. A periodic value other than 1 counts as not periodic.
    ZuImpNurbCurve3d source(degree, knots, points, weights, periodic == 1 ? 1 : 0);
    set(source, deviation);
}

// ---------------------------------------------------------------------------------------------
// The grid

ZuImpDiscreteSpline3d& ZuImpDiscreteSpline3d::set(ZuImpNurbCurve3d& curve, double deviation) {
    Tables t;
    t.deviation = deviation;
    t.degree = curve.degree() > 0 ? curve.degree() : 0;
    t.dimension = curve.isRational() ? 4 : 3;
    WyArray<double> distinct;
    WyArray<ZuPoint3d> knotPoints;
    // Distinct knots are used because a repeated knot would give a span of length zero.
    const int n = curve.knots().getDistinctKnots(distinct);
    if (n > 0)
        knotPoints.setLogicalLength(n);
    t.knotCount = n > 0 && knotPoints.length() == n ? n : 0;
    if (!t.allocate())
        t.knotCount = 0;

    curve.setEvalMode(1);
    const int p = t.degree;
    const int s = t.spans();
    ZuEvalDataNurbCrv storage(t.dimension, p + 1, curve.isPeriodic() ? 1 : 0,
                              t.dimension == 4 ? 1 : 0);
    for (int i = 0; i < t.knotCount; ++i) {
        double w = 1.0;
        // The points kept are those on the curve at its knots, not the control polygon of the
        // NURBS curve. mControlPoints therefore has one point per distinct knot, and w receives
        // the weight that belongs to it.
        knotPoints[i] = curve.evalPoint(distinct[i], &w);
        if (t.knotWeights)
            t.knotWeights[i] = w;
        // The last knot ends a span but starts none, so it gets a point and a weight and no
        // tables.
        if (i >= s)
            continue;
        const double h = distinct[i + 1] - distinct[i];
        double bound = 0.0;
        // A span for which no data can be had keeps a bound of 0 and zero coefficients. For a
        // deviation of 0 or more gridRule then gives one step, a straight chord between the two
        // knot points.
        if (storage.valid()) {
            curve.setCurrentData(distinct[i], storage);
            if (storage.spanIndex() >= 0) {
                storage.getForwardDiffCoefficients(distinct[i],
                                                   t.coefficients + i * t.coefficientsPerSpan());
                bound = storage.maxSecondDerivative(h);
            }
        }
        t.secondDerivBounds[i] = bound;
        t.gridCounts[i] = gridRule(h * bound, deviation);
    }

    mKnots = distinct;
    mControlPoints = knotPoints;
    // The old blocks are freed before the pointers are replaced; t is a plain holder whose blocks
    // now belong to mTables.
    mTables.release();
    mTables = t;
    if (mKnots.length() != t.knotCount || mControlPoints.length() != t.knotCount) {
        // Knots or points that cannot be held leave a spline without spans.
        mTables.release();
        mKnots.setLogicalLength(0);
        mControlPoints.setLogicalLength(0);
    }
    // Must follow the handover above, since evalForwardDiffValues reads mKnots, the grid counts
    // and the coefficients from the members.
    for (int i = 0; i < spanCount(); ++i)
        evalForwardDiffValues(i);
    notifyModified();
    return *this;
}

// Changes the step count alone. The stored differences still belong to the old step length until
// evalForwardDiffValues runs for the same span, so the two calls go together, as in setDeviation.
// The source curve is not needed, because the bound kept for the span does not depend on the
// deviation.
void ZuImpDiscreteSpline3d::setGridOnInterval(int span, double deviation) {
    if (span < 0 || span >= spanCount())
        return;
    const double h = mKnots[span + 1] - mKnots[span];
    mTables.gridCounts[span] = gridRule(h * mTables.secondDerivBounds[span], deviation);
    notifyModified();
}

void ZuImpDiscreteSpline3d::evalForwardDiffValues(int span) {
    if (span < 0 || span >= spanCount())
        return;
    const int p = mTables.degree;
    // The length of one grid step. The counts come from gridRule, which gives at least 1, so the
    // division is defined.
    const double h = (mKnots[span + 1] - mKnots[span]) / mTables.gridCounts[span];
    const double* block = mTables.coefficients + span * mTables.coefficientsPerSpan();
    for (int k = 0; k < mTables.dimension; ++k) {
        // The values lie coordinate by coordinate, p * (p + 1) / 2 for each, and within a
        // coordinate level by level. For p = 3 that is 6 values: level 1 at offset 0 with three,
        // level 2 at 3 with two, level 3 at 5 with one. A rational span holds four such groups.
        const double* level = block + k * p * (p + 1) / 2;
        for (int j = 1; j <= p; ++j) {
            // Level j holds p - j + 1 values: the j-th difference is h^j times their
            // polynomial in h.
            const int count = p - j + 1;
            double value = 0.0;
            // Horner's scheme from the highest coefficient down. For t squared from t = 0 level 1
            // is {0, 1} and level 2 is {2}: with h = 0.5 the differences are 0.25 and 0.5, and
            // stepping from 0 gives 0.25 and then 1.0.
            for (int c = count - 1; c >= 0; --c)
                value = value * h + level[c];
            value *= std::pow(h, j);
            level += count;
            const int at = span * p + (j - 1);
            if (k < 3)
                mTables.forwardDiffs[at][k] = value;
            else
                mTables.weightForwardDiffs[at] = value;
        }
    }
    notifyModified();
}

int ZuImpDiscreteSpline3d::setKnots() {
    notifyModified();
    return 1;
}

ZuImpDiscreteSpline3d& ZuImpDiscreteSpline3d::setDeviation(double deviation) {
    if (std::isnan(deviation))
        return *this;
    const double old = mTables.deviation;
    // A finer deviation rebuilds the grid, and so does one more than twice as coarse. In between
    // the present grid is kept, as it is finer than asked. From 0.1, a change to 0.15 keeps the
    // grid, while 0.05 and 0.25 rebuild it.
    if (deviation < old || deviation > 2.0 * old) {
        for (int i = 0; i < spanCount(); ++i) {
            // The count must be set before the differences, which are computed for the step length
            // that follows from it.
            setGridOnInterval(i, deviation);
            evalForwardDiffValues(i);
        }
    }
    mTables.deviation = deviation;
    notifyModified();
    return *this;
}

int ZuImpDiscreteSpline3d::numGridPointsAt(int span) const {
    if (span < 0 || span >= spanCount())
        return 0;
    // Both ends are counted: n steps have n + 1 points.
    return mTables.gridCounts[span] + 1;
}

bool ZuImpDiscreteSpline3d::isRange(int first, int last) const {
    const int s = spanCount();
    // last may be first - 1, an empty range that still stands for the one knot point at first. A
    // spline with a knot but no spans thus accepts 0 to -1, the range the calls without arguments
    // pass, and yields a single point.
    return mTables.knotCount > 0 && first >= 0 && first <= s && last >= first - 1 && last < s;
}

int ZuImpDiscreteSpline3d::numGridPointsAt(int first, int last) const {
    if (!isRange(first, last))
        return 0;
    // Neighbouring spans share a knot point, so steps are added up and the closing point is
    // counted once. Two spans of 5 and 3 steps give 9 points, not 6 + 4.
    int count = 1;
    for (int i = first; i <= last; ++i)
        count += mTables.gridCounts[i];
    return count;
}

int ZuImpDiscreteSpline3d::numGridPoints() const {
    return numGridPointsAt(0, spanCount() - 1);
}

// Writes the start and the inner grid points and returns their number, leaving out the end of the
// span. The next span begins with its own stored knot point, so rounding gathered while stepping
// does not carry over from span to span.
int ZuImpDiscreteSpline3d::writeSpan(int span, ZuPoint3d* out) const {
    const int p = mTables.degree;
    const int g = mTables.gridCounts[span];
    const ZuPoint3d& start = mControlPoints[span];
    out[0] = start;
    if (g < 2)
        return 1;
    if (p == 0) {
        // A constant span: every step stays at the start.
        for (int step = 1; step < g; ++step)
            out[step] = start;
        return g;
    }
    const ZuPoint3d* diffs = mTables.forwardDiffs + span * p;
    const double w0 = isRational() ? mTables.knotWeights[span] : 1.0;
    const double* wd = isRational() ? mTables.weightForwardDiffs + span * p : nullptr;
    // The sign folds the rational case into the switch: -3 is a rational cubic. Degrees 1 to 4 run
    // loops whose length is fixed at compile time; higher ones fall through to the general loops
    // below, which do the same arithmetic.
    switch (isRational() ? -p : p) {
    case 1:
        stepSpan<1, false>(start, w0, diffs, wd, g, out);
        return g;
    case 2:
        stepSpan<2, false>(start, w0, diffs, wd, g, out);
        return g;
    case 3:
        stepSpan<3, false>(start, w0, diffs, wd, g, out);
        return g;
    case 4:
        stepSpan<4, false>(start, w0, diffs, wd, g, out);
        return g;
    case -1:
        stepSpan<1, true>(start, w0, diffs, wd, g, out);
        return g;
    case -2:
        stepSpan<2, true>(start, w0, diffs, wd, g, out);
        return g;
    case -3:
        stepSpan<3, true>(start, w0, diffs, wd, g, out);
        return g;
    case -4:
        stepSpan<4, true>(start, w0, diffs, wd, g, out);
        return g;
    default:
        break;
    }
    // The scratch block stands in for the local array of stepSpan, as the degree is not known at
    // compile time. It belongs to the object and is written although the method is const, so for
    // degrees above 4 two calls on one spline must not overlap.
    ZuPoint3d* d = mTables.workDiffs;
    std::memcpy(static_cast<void*>(d), mTables.forwardDiffs + span * p,
                static_cast<std::size_t>(p) * sizeof(ZuPoint3d));
    if (!isRational()) {
        ZuPoint3d point = start;
        for (int step = 1; step < g; ++step) {
            point.set(point.x + d[0].x, point.y + d[0].y, point.z + d[0].z);
            // Ascending order again, so that d[k + 1] is added before it is itself advanced.
            for (int k = 0; k + 1 < p; ++k)
                d[k].set(d[k].x + d[k + 1].x, d[k].y + d[k + 1].y, d[k].z + d[k + 1].z);
            out[step] = point;
        }
        return g;
    }
    double* dw = mTables.workWeightDiffs;
    std::memcpy(dw, mTables.weightForwardDiffs + span * p,
                static_cast<std::size_t>(p) * sizeof(double));
    double w = mTables.knotWeights[span];
    // The running sums stay multiplied by the weight through the whole span. The division below
    // goes to the output alone; feeding the divided point back would spoil the next step.
    double hx = start.x * w, hy = start.y * w, hz = start.z * w;
    for (int step = 1; step < g; ++step) {
        hx += d[0].x;
        hy += d[0].y;
        hz += d[0].z;
        w += dw[0];
        for (int k = 0; k + 1 < p; ++k) {
            d[k].set(d[k].x + d[k + 1].x, d[k].y + d[k + 1].y, d[k].z + d[k + 1].z);
            dw[k] += dw[k + 1];
        }
        out[step].set(hx / w, hy / w, hz / w);
    }
    return g;
}

int ZuImpDiscreteSpline3d::evalPointArray(ZuPoint3d* out) const {
    return evalPointArray(0, spanCount() - 1, out);
}

// out must have room for numGridPointsAt(first, last) points, which is also the number returned. A
// null out or a range that isRange refuses gives 0 and writes nothing.
int ZuImpDiscreteSpline3d::evalPointArray(int first, int last, ZuPoint3d* out) const {
    if (!out || !isRange(first, last))
        return 0;
    int written = 0;
    for (int i = first; i <= last; ++i)
        written += writeSpan(i, out + written);
    // Closes the polyline, as writeSpan leaves out the end of its span. For an empty range this is
    // the single point written.
    out[written++] = mControlPoints[last + 1];
    return written;
}

int ZuImpDiscreteSpline3d::evalPointArray(WyArray<ZuPoint3d>& out) const {
    return evalPointArray(0, spanCount() - 1, out);
}

int ZuImpDiscreteSpline3d::evalPointArray(int first, int last, WyArray<ZuPoint3d>& out) const {
    const int count = numGridPointsAt(first, last);
    out.setLogicalLength(count);
    // The array may not have grown to the length asked for. Writing would then run past its end,
    // so the call leaves it empty and returns 0.
    if (out.length() != count) {
        out.setLogicalLength(0);
        return 0;
    }
    return evalPointArray(first, last, out.asArrayPtr());
}

// ---------------------------------------------------------------------------------------------
// Entity and curve operations

int ZuImpDiscreteSpline3d::isKindOf(Zu::EntityId id, int flag) const {
    // The class's own id is answered for either flag; the stored type code counts only when flag
    // is set.
    if (id == Zu::kDiscreteSpline3d || (flag && id == type(1)))
        return 1;
    return ZuImpSplineEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpDiscreteSpline3d::type(int flag) const {
    if (!flag)
        return Zu::kDiscreteSpline3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* ZuImpDiscreteSpline3d::copy() const {
    ZuImpDiscreteSpline3d* c = new ZuImpDiscreteSpline3d(*this);
    // The copy constructor cannot report a refused block, so the failure is recognised here by a
    // knot count that differs from that of the source.
    if (c && (!c->isCompleteCopyOf(*this) || c->mTables.knotCount != mTables.knotCount)) {
        delete c;
        return nullptr;
    }
    return c;
}

ZuImpEntity3d& ZuImpDiscreteSpline3d::transformBy(const ZuMatrix3d& m) {
    // A linear part and a shift describe the matrix completely only when its last row is 0, 0, 0,
    // 1.
    if (m(3, 0) == 0.0 && m(3, 1) == 0.0 && m(3, 2) == 0.0 && m(3, 3) == 1.0) {
        const double linear[3][3] = {
            {m(0, 0), m(0, 1), m(0, 2)}, {m(1, 0), m(1, 1), m(1, 2)}, {m(2, 0), m(2, 1), m(2, 2)}};
        mapTables(linear, ZuVector3d(m(0, 3), m(1, 3), m(2, 3)));
    }
    return ZuImpSplineEnt3d::transformBy(m);
}

ZuImpEntity3d& ZuImpDiscreteSpline3d::translateBy(const ZuVector3d& v) {
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // For a non-rational spline this leaves the tables as they are, since differences do not
    // contain the position. For a rational one the shift enters through the weights.
    mapTables(identity, v);
    return ZuImpSplineEnt3d::translateBy(v);
}

void ZuImpDiscreteSpline3d::mapTables(const double linear[3][3], const ZuVector3d& shift) {
    const int p = mTables.degree;
    const bool rational = isRational();
    // Every difference and coefficient of the coordinates is a vector of the span polynomial:
    // the linear part maps it, and a rational one also takes the shift times its weight term.
    const double t[3] = {shift.x, shift.y, shift.z};
    auto map = [&](double& x, double& y, double& z, double w) {
        // x, y and z are references into the tables, and each row needs all three old values, so
        // they are copied out first. A rational table holds coordinates times weight, where a
        // shift t adds t times the weight: a difference of 2 with weight difference 0.5 and shift
        // 10 becomes 7.
        const double v[3] = {x, y, z};
        double out[3];
        for (int r = 0; r < 3; ++r)
            out[r] = linear[r][0] * v[0] + linear[r][1] * v[1] + linear[r][2] * v[2] +
                     (rational ? t[r] * w : 0.0);
        x = out[0];
        y = out[1];
        z = out[2];
    };
    const int perBlock = p * (p + 1) / 2;
    for (int i = 0; i < spanCount(); ++i) {
        for (int k = 0; k < p; ++k) {
            ZuPoint3d& d = mTables.forwardDiffs[i * p + k];
            map(d.x, d.y, d.z, rational ? mTables.weightForwardDiffs[i * p + k] : 0.0);
        }
        // The coefficients must follow as well, because a later setDeviation recomputes the
        // differences from them and would otherwise bring back the old position.
        double* block = mTables.coefficients + i * mTables.coefficientsPerSpan();
        // The values of one term for x, y, z and weight lie perBlock apart: for p = 3, entries 0,
        // 6, 12 and 18 belong together. The weight entries are read and not changed.
        for (int e = 0; e < perBlock; ++e)
            map(block[e], block[perBlock + e], block[2 * perBlock + e],
                rational ? block[3 * perBlock + e] : 0.0);
    }
}

ZuImpEntity3d* ZuImpDiscreteSpline3d::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                              const ZuTol&) const {
    ZuMatrix3d m;
    // Null comes back when no projection matrix can be formed, and also when the copy fails. This
    // spline stays unchanged; the matrix is applied to the copy, which the caller receives.
    if (!zuiProjectionOnto(plane, dir, m))
        return nullptr;
    ZuImpDiscreteSpline3d* projected = static_cast<ZuImpDiscreteSpline3d*>(copy());
    if (projected)
        projected->transformBy(m);
    return projected;
}

void ZuImpDiscreteSpline3d::getSplitCurves(double, ZuImpCurve3d*&, ZuImpCurve3d*&) const {}

// The parameter is not looked at and the result is the origin; points of the curve come from
// evalPointArray.
ZuPoint3d ZuImpDiscreteSpline3d::evalPoint(double) const {
    return ZuPoint3d(0.0, 0.0, 0.0);
}

void ZuImpDiscreteSpline3d::evaluate(int, ZuPointOnCurve3dData&, int) const {}

int ZuImpDiscreteSpline3d::degree() const {
    return mTables.degree;
}

ZuPoint3d ZuImpDiscreteSpline3d::startPoint() const {
    const int n = mControlPoints.length();
    // The first stored point lies on the curve itself, so no evaluation is needed. An empty spline
    // gives the origin.
    return n > 0 ? mControlPoints[0] : ZuPoint3d(0.0, 0.0, 0.0);
}

ZuPoint3d ZuImpDiscreteSpline3d::endPoint() const {
    const int n = mControlPoints.length();
    return n > 0 ? mControlPoints[n - 1] : ZuPoint3d(0.0, 0.0, 0.0);
}

int ZuImpDiscreteSpline3d::hasFitData() const {
    return 1;
}
