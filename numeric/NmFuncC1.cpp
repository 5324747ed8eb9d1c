#include "numeric/NmFuncC1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "NmVector.h"
#include "numeric/NmFuncConst.h"

using namespace nmfunc;

NmFuncC1::NmFuncC1() : NmFunc(), mDf(nullptr) {}

NmFuncC1::NmFuncC1(void* handle, Computer f, Computer df, double a, double b)
    : NmFunc(handle, f, a, b), mDf(df) {}

NmFuncC1& NmFuncC1::setDerivative(Computer df) {
    mDf = df;
    return *this;
}

double NmFuncC1::slope(double t) const {
    if (!mDf)
        return std::numeric_limits<double>::quiet_NaN();
    return mDf(handle(), t);
}

// Newton from a; a step that would leave the bracket, or a slope too flat for the bracket, falls
// back to the weighted bisection. A Newton point is confirmed by a sign change in a window around
// it that doubles inside the stored bracket.
int NmFuncC1::root(double& x, double a, double b, double tol) const {
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0;
    if (a > b)
        std::swap(a, b);
    x = a;
    bool converged = false;
    for (int step = 0; step < kNewtonCap; ++step) {
        const double fx = compute(x);
        if (std::fabs(fx) < tol) {
            converged = true;
            break;
        }
        const double d = slope(x);
        if (0.3 * std::fabs(fx) > std::fabs(d) * (b - a))
            break;
        x = x - fx / d;
        if (x < a - tol || x > b + tol)
            break;
    }
    if (!converged)
        return NmFunc::root(x, a, b, tol);

    double lo, hi;
    bracket(lo, hi);
    const double p = x;
    double w = tol;
    double l = p - w;
    double h = p + w;
    for (int grow = 0; grow < kWindowCap; ++grow) {
        if (l <= lo && h >= hi)
            return NmFunc::root(x, l, h, tol);
        if (!sameStrictSign(compute(l), compute(h)))
            return NmFunc::root(x, l, h, tol);
        w = 2.0 * w;
        l = std::fmax(p - w, lo);
        h = std::fmin(p + w, hi);
    }
    // Only a stored bracket that is not a pair of numbers gets here.
    x = p;
    return 0;
}

namespace {

// Step ratio from which Newton counts as no longer converging faster than linearly.
const double kSlowStepRatio = 0.5;

// Newton kept inside [a, b].
int newtonInBracket(const NmFuncC1& f, double& x, double a, double b, double tol) {
    double best = x, fBest = std::numeric_limits<double>::infinity();
    double lastStep = 0.0;
    for (int pass = 0; pass < kNewtonCap; ++pass) {
        const double fx = f.compute(x);
        if (std::fabs(fx) < tol)
            return 1;
        if (std::fabs(fx) < fBest) {
            best = x;
            fBest = std::fabs(fx);
        }
        const double d = f.slope(x);
        if (std::fabs(d) * (b - a) < tol)
            return 0;
        const double step = -fx / d;
        if ((x == a && step < 0.0) || (x == b && step > 0.0))
            return 0;
        // A step that no longer moves x: converged to the resolution of doubles, which a
        // tolerance of scale * 2^-52 on the values may never see.
        if (x + step == x)
            return 1;
        // Steps that stop shrinking fast: the rounding of f has been reached (the iterates swing
        // among neighbouring doubles about the root and would do so to the iteration cap), or a
        // multiple root is approached linearly. Once the way still to go, as the ratio of the
        // steps extrapolates it, is within the width the bracketed fallback settles for, the
        // iterate with the smallest value is the root.
        const double size = std::fabs(step), ratio = size / lastStep;
        lastStep = size;
        if (pass > 0 && ratio >= kSlowStepRatio) {
            const double ahead = ratio < 1.0 ? size * ratio / (1.0 - ratio) : size;
            if (ahead <= kRootWidth * std::fmax(1.0, std::fabs(x))) {
                x = best;
                return 1;
            }
        }
        x = x + step;
        if (x < a)
            x = a;
        else if (x > b)
            x = b;
    }
    return 0;
}

// A point of the search with its value and slope, so that every callback is evaluated once per
// point and shared by the pieces that meet there.
struct Sample {
    double t;
    double f;
    double d;
};

// Limits of one collection: every recursion ends, also on functions whose values or slopes never
// settle (non-numbers, or wild oscillation below the resolution of doubles).
const int kMaxDepth = 64;
// Nodes one piece may take. Ordinary pieces take a handful; a function that hovers at zero
// within its rounding over a span (the slope of a distance from a point near a centre of
// curvature) changes sign at every few thousand doubles there and would list each crossing.
// The budget keeps such a piece to a small multiple of the cost of an ordinary search.
const long kPieceBudget = 256;
// Nodes kept back, at each split, for the right-hand part while the left-hand one is searched,
// so that a left part that spends the budget (such a span) does not leave the rest of the piece
// unsearched. Ordinary parts need far fewer.
const long kRightReserve = 16;

class RootCollector {
public:
    RootCollector(const NmFuncC1& f, NmVector& roots, int& count, double tol)
        : mF(f), mRoots(roots), mCount(count), mTol(tol), mComplete(true) {}

    Sample sample(double t) const { return Sample{t, mF.compute(t), mF.slope(t)}; }

    // Searches [A.t, B.t] with at most budget nodes, this one included; the nodes taken.
    long piece(const Sample& A, const Sample& B, int& leftDone, int& rightDone, int depth,
               long budget);
    bool complete() const { return mComplete; }

private:
    // The parts [A, M] and [M, B] of a split, left first; the nodes taken.
    long split(const Sample& A, const Sample& M, const Sample& B, int& leftDone, int& midDone,
               int& rightDone, int depth, long budget);
    double zeroValue(double v) const { return (std::fabs(v) < mTol) ? 0.0 : v; }
    void append(double t);
    void solve(double l, double r, double s);

    const NmFuncC1& mF;
    NmVector& mRoots;
    int& mCount;
    double mTol;
    bool mComplete;
};

void RootCollector::append(double t) {
    if (mRoots.dim() <= mCount) {
        // Growth in proportion to the list, so that listing costs no more than linear time.
        mRoots.resize(mCount + (mCount > 10 ? mCount : 10));
        if (mRoots.dim() <= mCount) {
            // The list could not grow: the root is lost, so the collection is not complete.
            mComplete = false;
            return;
        }
    }
    mRoots[mCount] = t;
    ++mCount;
}

// Solves from s on [l, r], which always has a sign change.
void RootCollector::solve(double l, double r, double s) {
    double x = s;
    if (newtonInBracket(mF, x, l, r, mTol)) {
        append(x);
        return;
    }
    x = s;
    if (mF.NmFunc::root(x, l, r, mTol))
        append(x);
    else
        mComplete = false;
}

long RootCollector::piece(const Sample& A, const Sample& B, int& leftDone, int& rightDone,
                          int depth, long budget) {
    const double a = A.t, b = B.t, w = b - a;
    if (std::isnan(A.f) || std::isnan(B.f) || std::isnan(A.d) || std::isnan(B.d)) {
        mComplete = false;
        return 1;
    }
    if (!(w > 0.0)) {
        // A piece of no width has one point: list it once.
        if (w == 0.0 && !leftDone && !rightDone && zeroValue(A.f) == 0.0) {
            append(a);
            leftDone = rightDone = 1;
        }
        return 1;
    }
    const double fa = zeroValue(A.f), fb = zeroValue(B.f);
    const double dTol = mTol / w;
    const double da = (std::fabs(A.d) < dTol) ? 0.0 : A.d;
    const double db = (std::fabs(B.d) < dTol) ? 0.0 : B.d;

    if (!leftDone && fa == 0.0) {
        append(a);
        leftDone = 1;
    }
    if (!rightDone && fb == 0.0) {
        append(b);
        rightDone = 1;
    }
    const bool flat = (da == 0.0 && db == 0.0);
    // Flat at two listed ends: f vanishes there to second order (or everywhere on the piece).
    if (flat && leftDone && rightDone)
        return 1;
    if (depth >= kMaxDepth || budget < 1) {
        mComplete = false;
        return 0;
    }

    const double m = 0.5 * (a + b);
    const double fmRaw = mF.compute(m);
    if (std::isnan(fmRaw)) {
        mComplete = false;
        return 1;
    }
    const double fm = zeroValue(fmRaw);
    if (fm == 0.0) {
        append(m);
        int midDone = 1;
        const Sample M{m, fmRaw, mF.slope(m)};
        return 1 + split(A, M, B, leftDone, midDone, rightDone, depth, budget - 1);
    }
    // Flat ends and no sign change at the ends or the midpoint: nothing to find here. A sign
    // change with flat ends is searched below.
    if (flat && sameStrictSign(fa, fm) && sameStrictSign(fm, fb))
        return 1;

    // A flat zero at one end: the other half is searched only.
    if (fa == 0.0 && da == 0.0) {
        if (oppositeSigns(fm, fb))
            solve(m, b, 0.5 * (m + b));
        return 1;
    }
    if (fb == 0.0 && db == 0.0) {
        if (oppositeSigns(fm, fa))
            solve(a, m, 0.5 * (a + m));
        return 1;
    }

    if (oppositeSigns(fa, fb)) {
        solve(a, b, m);
        return 1;
    }
    // Tangents at both ends, continued across the piece.
    const double ta = fa + da * w;
    const double tb = fb - db * w;
    // One end is a listed root and the slopes agree: no further root when the midpoint, and the
    // tangent of the other end continued to the midpoint, stay on that end's side (a pair of roots
    // near that end bends f across zero). Two listed ends always go on to the split.
    if ((fa == 0.0) != (fb == 0.0)) {
        const double other = (fa == 0.0) ? fb : fa;
        const double otherTangent = (fa == 0.0) ? fb - 0.5 * db * w : fa + 0.5 * da * w;
        if (!oppositeSigns(da, db) && sameStrictSign(fm, other) &&
            sameStrictSign(otherTangent, other))
            return 1;
    }
    // Tangent test: both tangents and the midpoint stay on the side of both ends.
    if ((fa > 0.0 && ta > 0.0 && fb > 0.0 && tb > 0.0 && fm > 0.0) ||
        (fa < 0.0 && ta < 0.0 && fb < 0.0 && tb < 0.0 && fm < 0.0))
        return 1;

    const double p = (std::fabs(fb) >= std::fabs(fa)) ? kGoldenLong * a + kGoldenShort * b
                                                      : kGoldenShort * a + kGoldenLong * b;
    if (!(p > a && p < b))
        return 1; // the piece is down to neighbouring doubles
    const Sample P = sample(p);
    int midDone = 0;
    return 1 + split(A, P, B, leftDone, midDone, rightDone, depth, budget - 1);
}

// The left part may take all of the budget but kRightReserve (half of it, when that is less);
// the right part gets whatever the left one left.
long RootCollector::split(const Sample& A, const Sample& M, const Sample& B, int& leftDone,
                          int& midDone, int& rightDone, int depth, long budget) {
    const long reserve = budget / 2 < kRightReserve ? budget / 2 : kRightReserve;
    const long left = piece(A, M, leftDone, midDone, depth + 1, budget - reserve);
    return left + piece(M, B, midDone, rightDone, depth + 1, budget - left);
}

// Ascending order of the first count entries. The pieces list their roots mostly in order, but a
// piece may list thousands, which an exchange sort would take quadratic time over.
void sortAscending(NmVector& v, int count) {
    if (count > 1)
        std::sort(&v[0], &v[0] + count);
}

// Room the working list starts with: the piece count, but never a giant block for a giant count.
const int kMaxInitialRoom = 1024;

} // namespace

int NmFuncC1::collectRoots(NmVector& roots, int& count, int& leftDone, int& rightDone, double a,
                           double b, double tol) const {
    if (count < 0 || !std::isfinite(a) || !std::isfinite(b))
        return 0;
    RootCollector collector(*this, roots, count, tol);
    collector.piece(collector.sample(a), collector.sample(b), leftDone, rightDone, 0, kPieceBudget);
    return collector.complete() ? 1 : 0;
}

int NmFuncC1::allRoots(int n, NmVector& roots, double scale) const {
    double lo, hi;
    bracket(lo, hi);
    if (n < 1 || !(hi > lo)) {
        roots.reset(0);
        return 1;
    }
    const double h = (hi - lo) / n;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(h)) {
        roots.reset(0);
        return 0;
    }
    const double tol = scale * kEps;
    NmVector work(n < kMaxInitialRoom ? n : kMaxInitialRoom);
    if (work.dim() == 0)
        return 0;
    int count = 0;
    RootCollector collector(*this, work, count, tol);
    int leftDone = 0, rightDone = 0;
    double b = lo + h;
    Sample A = collector.sample(lo);
    for (int i = 0; i < n && b < hi + 0.5 * h; ++i) {
        // The sum of the steps can fall short of hi by rounding; the last piece ends on it, so
        // that a root at hi is an end value.
        if (i == n - 1)
            b = hi;
        const Sample B = collector.sample(b);
        collector.piece(A, B, leftDone, rightDone, 0, kPieceBudget);
        leftDone = rightDone;
        rightDone = 0;
        A = B;
        b = b + h;
    }
    sortAscending(work, count);
    // resize takes its new block before it gives up the old one, so a failure leaves roots as
    // it was.
    roots.resize(count);
    if (roots.dim() != count)
        return 0;
    for (int i = 0; i < count; ++i)
        roots[i] = work[i];
    return collector.complete() ? 1 : 0;
}
