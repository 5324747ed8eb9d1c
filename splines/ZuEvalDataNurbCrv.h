#ifndef ZU_SPLINES_ZUEVALDATANURBCRV_H
#define ZU_SPLINES_ZUEVALDATANURBCRV_H

#include "ZuEvaluatorDataCurve.h"
#include "ZuImpInterval.h"
#include "ZuInterval.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// One knot span of a NURBS curve, held for evaluation. The curve stays outside: its owner
// picks the span, records index and interval, and passes its arrays to loadSpan. All the
// span-local schemes share one coefficient table of dimension x order x order doubles (block k
// per coordinate, the weights last when rational):
//
//   row 0        the span's control values (homogeneous for a rational span)
//   rows 1..p    working rows of the triangular schemes
//   row p        the Taylor coefficients a_0..a_p about the power-basis centre, while valid
//   rows 0..p-1  the forward-difference form, while valid (this destroys row 0)
//
// The table, the derivative coefficients, the Horner values and the periodic knot buffer share
// one block from the library's allocation hooks, taken at construction; when it is refused the
// storage is not valid(), and every operation leaves its outputs as they were.
class ZuEvalDataNurbCrv : public ZuEvaluatorDataCurve {
public:
    // dimension: 3, or 4 for a rational curve; order: degree + 1, at least 1.
    ZuEvalDataNurbCrv(int dimension, int order, int periodic, int rational) noexcept;
    ~ZuEvalDataNurbCrv() override;
    ZuEvalDataNurbCrv(const ZuEvalDataNurbCrv&) = delete;
    ZuEvalDataNurbCrv& operator=(const ZuEvalDataNurbCrv&) = delete;

    bool valid() const { return mTable != nullptr; }
    // Order, dimension, periodicity and rationality in one number, for owners that check a
    // storage against their present definition; 0 for a storage without its block.
    static int signatureOf(int dimension, int order, int periodic, int rational) {
        return order | (dimension << 16) | (periodic ? 1 << 20 : 0) | (rational ? 1 << 21 : 0);
    }
    int signature() const { return mSignature; }
    int dimension() const { return mDimension; }
    int order() const { return mOrder; }
    int isPeriodic() const { return mPeriodic; }
    int isRational() const { return mRational; }

    // The loaded span, written by the owner before loadSpan; -1 when none is loaded.
    int spanIndex() const { return mSpanIndex; }
    void setSpanIndex(int i) { mSpanIndex = i; }
    ZuInterval& spanInterval() { return mSpan; }
    double spanLower() const { return mSpanRecord.lowerBound(); }
    double spanUpper() const { return mSpanRecord.upperBound(); }
    // The span's bounds, as spanInterval().set would write them.
    void setSpanBounds(double lower, double upper) { mSpanRecord.set(lower, upper); }
    // Whether a span is loaded and t lies in it (a NaN never does).
    bool holds(double t) const {
        return mSpanIndex >= 0 && t >= mSpanRecord.lowerBound() && t < mSpanRecord.upperBound();
    }

    // Whether the knots at knots[0..count) are in order, as the owner recorded it for that
    // array and count; -1 when nothing is recorded for them. Edits that insert or remove knots
    // change the count; an edit in place that could disorder them discards the storage.
    int knotsSorted(const double* knots, int count) const {
        return knots == mSortedKnots && count == mSortedCount ? mKnotsSorted : -1;
    }
    void setKnotsSorted(const double* knots, int count, int sorted) {
        mSortedKnots = knots;
        mSortedCount = count;
        mKnotsSorted = sorted;
    }

    // The highest order of the requests made through the record holding this storage,
    // order included.
    int noteOrderAsked(int order) {
        if (order > mOrdersAsked)
            mOrdersAsked = order;
        return mOrdersAsked;
    }

    int powerBasisValid() const { return mPowerBasisValid; }
    int forwardDiffValid() const { return mForwardDiffValid; }
    // Row 0 holds the loaded span's control values: set by loadSpan, cleared when the
    // forward-difference form overwrites the row, so that the owner reloads before a scheme
    // that reads it.
    int controlRowValid() const { return mControlRowValid; }
    double powerBasisCentre() const { return mCentre; }
    // The 2p + 1 knots of the loaded span (local knot p is the span's start).
    const double* spanKnots() const { return mSpanKnots; }

    // Copies count (<= order) control values from point index first on, wrapping negative
    // indices by wrapCount on a periodic storage, with the weights when rational, and sets
    // the span knots: a pointer into knots, or for a periodic span that runs past either end
    // of knots[0..lastKnot] the buffer of knots shifted by the period.
    void loadSpan(const ZuPoint3d* points, int count, const double* knots, int lastKnot,
                  const double* weights, int wrapCount, int first);
    // Writes count table cells back to point index first on (negative indices wrapped as in
    // loadSpan): cell map[e] of each block (a row * order + column position), or cell e of
    // row 0 without a map; the weight block to weights when rational.
    void storeSpan(ZuPoint3d* points, int count, const int* map, double* weights, int wrapCount,
                   int first) const;

    // N_j(t), the basis function of the span's control value j (0..p). Uses rows 1..p of
    // block 0 as working space.
    double basisFunctionAt(int j, double t);
    void evalByBasisFunctions(double t, ZuPoint3d& point);
    int deBoorTriangle(double t);
    void getDeBoorPoint(ZuPoint3d& point, double* weight) const;
    // The point deBoorTriangle and getDeBoorPoint give, worked out of row 0 without writing
    // the triangle back, so that the power basis in row p stays valid.
    void deBoorPoint(double t, ZuPoint3d& point, double* weight);

    void convertToPowerBasis(double x);
    // The inverse of convertToPowerBasis on the present span knots: row 0 rebuilt from row p.
    void convertFromPowerBasis(double x);
    // The n-th derivative of every coordinate at t, from the power basis: dimension doubles.
    void powerDerivativeAt(double* values, double t, int n) const;
    // Derivative value n at t from the coefficient arrays (for a rational span also the lower
    // ones, kept for repeated calls at one t).
    void hornerDerivatives(double t, int n);
    // The Cartesian point (n = 0) or n-th derivative (n = 1..3) at t, by the quotient rule
    // when rational.
    void evalDerivative(ZuPoint3d& out, double t, int n);
    // evalDerivative for orders 0 to n <= 3 at once, order k into out[k].
    void evalDerivatives(ZuPoint3d* out, double t, int n);
    // Point, weight (on request) and the derivatives of orders 1 to n <= 3, order k landing in
    // derivs[k - 1].
    void evalPointAndDerivatives(ZuPoint3d& point, double* weight, double t, int n,
                                 ZuVector3d* derivs, int rational);

    // Boehm insertion of value n times (1 <= n <= p) into the span whose first control point
    // index is first; the caller has made room for the n new control values at first + p + 1.
    // The span is unloaded afterwards. Returns n, or 0 when nothing was done.
    int insertKnotInSpan(const double* knots, ZuPoint3d* points, double* weights, int first, int n,
                         double value, int lastKnot);

    void convertToForwardDiffBasis(double t);
    // The forward-difference coefficients of the power basis about t into values: per block,
    // level j = 1..p with its p - j + 1 values. Writes no table cell.
    void getForwardDiffCoefficients(double t, double* values);
    void evalForwardDiffBasis(double s);
    void getForwardDiffPoint(int a, ZuPoint3d& point, int rational) const;
    double maxSecondDerivative(double h) const;

    void getSpanPoints(double* values, int firstColumn, int firstBlock, int lastBlock) const;
    void copyCoefficients(int rowThis, int rowOther, const ZuEvalDataNurbCrv& other, int lastBlock);
    void getLeftSplitPoints(double* values, int firstBlock, int lastBlock) const;
    void getRightSplitPoints(double* values, int column, int firstBlock, int lastBlock) const;

private:
    double& cell(int k, int r, int c) { return mTable[(k * mOrder + r) * mOrder + c]; }
    double cell(int k, int r, int c) const { return mTable[(k * mOrder + r) * mOrder + c]; }
    // Coefficient j of the level-L derivative polynomial, block k.
    double& coef(int level, int j, int k) { return mCoef[level][j * mDimension + k]; }
    void invalidate() {
        mPowerBasisValid = 0;
        mForwardDiffValid = 0;
        mScaledValid = 0;
    }
    // 1 / (u[c + p + 1 - j] - u[c]), the denominator the triangular schemes share at level j
    // and column c, kept per loaded span (0 for an empty gap): a span is evaluated many times
    // and reloaded rarely.
    double reciprocal(int j, int c) const { return mReciprocal[j * mOrder + c]; }
    void setReciprocals();
    void setCoefficients();
    // The Taylor row times the falling factorials, the products evalPointAndDerivatives sums.
    void setScaled();

    int mSignature;
    int mDimension;
    int mOrder;
    int mSpanIndex;
    ZuImpInterval mSpanRecord;
    ZuInterval mSpan; // borrows mSpanRecord: finding a span allocates nothing
    int mPowerBasisValid;
    int mForwardDiffValid;
    int mControlRowValid;
    int mPeriodic;
    int mRational;
    int mCoefficientsValid; // the derivative coefficients follow the Taylor row
    int mScaledValid;       // mScaled follows the Taylor row
    int mKnotsSorted;
    int mSortedCount;
    const double* mSortedKnots;
    int mOrdersAsked;
    double mCentre;
    double* mTable;
    double* mCoef[4];   // level L: order - L vectors of dimension doubles; null for L >= order
    double* mValues[4]; // derivative values at the Horner parameter
    double mHornerParam;
    int mHornerDepth;
    const double* mSpanKnots;
    double* mKnotBuffer; // periodic storages only
    double* mReciprocal; // order x order, rows 1..p used
    double* mBinomial;   // binomial(p, c), c = 0..p
    double* mFalling;    // j! / (j - n)! at n * order + j, n = 0..3 (0 for j < n)
    double* mScaled;     // mFalling[n * order + j] * Taylor coefficient j of block k at
                         // (n * order + j) * dimension + k, n < min(order, 4)
    // The unrolled power-basis evaluations of this order and dimension, chosen once: off the
    // centre by number of derivatives, and at the centre; null beyond the unrolled orders.
    using PowerPointFn = void (*)(const double* scaled, double s, bool rational, ZuPoint3d& point,
                                  double* weight, ZuVector3d* derivs);
    using CentrePointFn = void (*)(const double* table, const double* falling, int n, bool rational,
                                   ZuPoint3d& point, double* weight, ZuVector3d* derivs);
    PowerPointFn mPowerPoint[4];
    CentrePointFn mCentrePoint;
};

#endif
