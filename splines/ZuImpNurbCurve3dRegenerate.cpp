// Fit-point interpolation of NURBS curves: the fit constructors, regenerate (the C2 cubic with
// tangent or natural ends, the C1 cubic with a tangent per point, the stretches between
// kinks), the classification of knots by their points, and buildFitData.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"
#include "foundation/ZuReserve.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuNurbCurveUtil.h"

namespace {

// The flags that no longer hold once a fit has replaced the definition. Both interpolations end
// with a clamped polynomial cubic with no weights, so the periodic and rational bits go, and what
// was known about the old control points being linear or planar says nothing of the new ones.
const std::uint16_t kRegenerateClears =
    ZuImpSplineEnt3d::kSplinePeriodic | ZuImpSplineEnt3d::kSplineRational |
    ZuImpSplineEnt3d::kSplineIsLinear | ZuImpSplineEnt3d::kSplineIsPlanar |
    ZuImpSplineEnt3d::kSplineLinearKnown | ZuImpSplineEnt3d::kSplinePlanarKnown;

// Fit knots one per fit point and strictly increasing: what both interpolations need.
bool strictlyIncreasing(const ZuKnotVector& k, int count) {
    if (k.length() != count || count < 2)
        return false;
    // The comparison is written as a negation so that a NaN fails it. Equal neighbours fail too: a
    // zero gap would give a span of no width and zero divisors in the end rows and tangent steps.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(k[i]) || (i > 0 && !(k[i] > k[i - 1])))
            return false;
    return true;
}

// A cubic's span storage loaded at span s of knots, for its basis functions only.
struct BasisSpan {
    // The knots are held by reference, so the array must outlive this object and keep its storage
    // while it is in use. The points are all at the origin because only the basis functions are
    // read, and these do not depend on control points.
    BasisSpan(const WyArray<double>& knots, int pointCount)
        : storage(3, 4, 0, 0), knots(knots), zeros(pointCount > 0 ? pointCount : 1) {
        zeros.setLogicalLength(pointCount);
        for (int i = 0; i < zeros.length(); ++i)
            zeros[i] = ZuPoint3d::kOrigin;
    }
    bool valid() const { return storage.valid() && zeros.length() > 0; }
    // N_0 .. N_{count-1} of span s at t.
    void values(int s, double t, double* n, int count) {
        // In a cubic, span s is governed by the control points s-3 to s, hence the first index s -
        // 3. Basis function j of the span therefore belongs to control point s-3+j, which is how
        // the callers assign the results to matrix columns.
        storage.loadSpan(zeros.asArrayPtr(), 4, knots.asArrayPtr(), knots.length() - 1, nullptr,
                         zeros.length(), s - 3);
        for (int j = 0; j < count; ++j)
            n[j] = storage.basisFunctionAt(j, t);
    }
    ZuEvalDataNurbCrv storage;
    const WyArray<double>& knots;
    WyArray<ZuPoint3d> zeros;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Fit constructors

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points, const ZuVector3d& startTangent,
                                   const ZuVector3d& endTangent, int startTangentFlag,
                                   int endTangentFlag, Zu::KnotParameterization k, const ZuTol& tol)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    // The curve owns this fit data. It has to be in place before regenerate, which takes its
    // points, knots and tangents from it and does nothing when there is none.
    mFitData = new ZuImpFitData3d(points, startTangent, endTangent, startTangentFlag,
                                  endTangentFlag, k, tol, WyArray<int>());
    regenerate();
    mEvalMode = 1;
    freeCurrentStorage();
}

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points, const ZuTol& tol)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    mFitData = new ZuImpFitData3d(points, Zu::kKnotsByChord, 0, tol, WyArray<int>());
    regenerate();
    freeCurrentStorage();
}

// The number of tangents chooses the method in regenerate: at least three, one per point, give
// interpolateC1, while two are read as end tangents by interpolateC2.
ZuImpNurbCurve3d::ZuImpNurbCurve3d(const WyArray<ZuPoint3d>& points,
                                   const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                                   int periodic)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    if (periodic)
        mFlags = kSplinePeriodic;
    mFitData = new ZuImpFitData3d(points, tangents, tol, WyArray<int>());
    regenerate();
    freeCurrentStorage();
}

// As the constructor above, but the caller gives the fit knots. They must be finite, strictly
// increasing and one per fit point, or regenerate does not interpolate and the curve gets no
// definition from the fit.
ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                   const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                                   int periodic)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    if (periodic)
        mFlags = kSplinePeriodic;
    mFitData = new ZuImpFitData3d(knots, points, tangents, tol, WyArray<int>());
    regenerate();
    freeCurrentStorage();
}

// ---------------------------------------------------------------------------------------------
// regenerate

ZuImpNurbCurve3d& ZuImpNurbCurve3d::regenerate() {
    if (!mFitData)
        return *this;
    WyArray<double> kinks;
    // A curve with kinks is refitted stretch by stretch, as one C2 cubic through all points would
    // round its corners off. If knots and fit points do not pair up, the code falls through to the
    // fit of the whole curve.
    if (mDegree == 3 && hasKinks(kinks)) {
        // The stretches pair the curve's distinct knots with the fit points one to one; the
        // stretch curves are cubics.
        WyArray<double> values;
        WyArray<int> mults;
        const int c = mFitData->mControlPoints.length();
        bool usable = zuiGetDistinctKnotsAndMultiplicities(mKnots, values, mults) &&
                      values.length() == c && mFitData->mKnots.length() == c && c >= 2 &&
                      hasUsableDefinition();
        // regenerateWithKinks uses these indices on the fit knots without testing them again, so
        // they are checked here.
        for (int i = 0; usable && i < mFitData->mIndices.length(); ++i)
            usable = mFitData->mIndices[i] >= 0 && mFitData->mIndices[i] < c;
        if (usable) {
            regenerateWithKinks(kinks);
            return *this;
        }
    }

    ZuImpFitData3d* owned = mFitData;
    ZuImpFitData3d* working = nullptr;
    // A fit tolerance coarser than the global one may alter the fit data, so it is applied to a
    // copy. mFitData points at that copy until the interpolation is over; any exit added in
    // between must put the owned pointer back and delete the copy.
    if (owned->mControlPoints.length() > 2 &&
        owned->mFitTolerance.equalPoint() > ZuContext::gTol.equalPoint()) {
        working = new ZuImpFitData3d;
        if (working) {
            *working = *owned;
            mFitData = working;
            working->applyFitTolerance();
        }
    }
    ZuImpFitData3d& fit = *mFitData;
    const int t = fit.mTangents.length();
    int c = fit.mControlPoints.length();
    // Tangents count as one per point only from three upwards, because two are the start and end
    // tangents. With 5 points, 5 tangents lead to interpolateC1 and 2 tangents to interpolateC2;
    // periodic data may also come with 4.
    const bool perPoint = t >= 3 && (t == c || (fit.ZuImpSplineEnt3d::isPeriodic() && t == c - 1));
    if (!perPoint) {
        fit.compressFitData();
        // The count is read again because the call above may have changed the number of points,
        // and the knots are checked against it next.
        c = fit.mControlPoints.length();
    }
    if (strictlyIncreasing(fit.mKnots, c)) {
        if (perPoint)
            interpolateC1(fit);
        else
            interpolateC2(fit);
    }
    mFitData = owned;
    delete working;
    return *this;
}

// Solves for the cubic with c + 2 control points and simple interior knots through c fit points.
// The first and last control points are the end points themselves; the other c come from c - 2
// interpolation rows and one condition at each end. With c = 4 there are 10 knots, 6 control
// points and unknowns Q1 to Q4. Needs at least two strictly increasing fit knots; returns false
// with the curve untouched if it fails.
bool ZuImpNurbCurve3d::interpolateC2(const ZuImpFitData3d& fit) {
    const int c = fit.mControlPoints.length();
    const ZuPoint3d* P = fit.mControlPoints.asArrayPtr();
    const ZuKnotVector& k = fit.mKnots;
    const bool startGiven = fit.mStartTangentFlag == 1 && fit.mTangents.length() > 0;
    const bool endGiven = fit.mEndTangentFlag == 1 && fit.mTangents.length() > 0;
    const ZuVector3d ts = startGiven ? fit.mTangents[0] : ZuVector3d();
    const ZuVector3d te = endGiven ? fit.mTangents[fit.mTangents.length() - 1] : ZuVector3d();

    WyArray<double> knots;
    WyArray<ZuPoint3d> Q;
    // The tridiagonal system over Q1 .. Qc: row r has sub[r] Q(r-1) + diag[r] Q(r) +
    // sup[r] Q(r+1) = rhs[r].
    WyArray<double> sub, diag, sup;
    WyArray<ZuVector3d> rhs;
    // Row r belongs to control point Q(r), so the arrays have one more entry than there are
    // unknowns and row 0 stays empty.
    const int m = c + 1; // rows 1..c used
    if (!zuiReserve(knots, c + 6) || !zuiReserve(Q, c + 2) || !zuiReserve(sub, m) ||
        !zuiReserve(diag, m) || !zuiReserve(sup, m) || !zuiReserve(rhs, m))
        return false;
    for (int i = 0; i < 3; ++i)
        knots.append(k[0]);
    for (int i = 0; i < c; ++i)
        knots.append(k[i]);
    for (int i = 0; i < 3; ++i)
        knots.append(k[c - 1]);
    Q.setLogicalLength(c + 2);
    sub.setLogicalLength(m);
    diag.setLogicalLength(m);
    sup.setLogicalLength(m);
    rhs.setLogicalLength(m);
    for (int r = 0; r < m; ++r) {
        sub[r] = diag[r] = sup[r] = 0.0;
        rhs[r] = ZuVector3d();
    }
    Q[0] = P[0];
    Q[c + 1] = P[c - 1];

    const double d1 = k[1] - k[0];
    // Start row.
    if (startGiven) {
        diag[1] = 1.0;
        // A clamped cubic leaves its start with the derivative 3 (Q1 - Q0) / d1, which gives Q1
        // directly. With d1 = 6 and tangent (1, 0, 0), Q1 lies at P0 + (2, 0, 0).
        rhs[1] = (P[0] + ts * (d1 / 3.0)).asVector();
    } else if (c == 2 && endGiven) {
        diag[1] = 1.0;
        // With two points and only the end tangent given, the start takes the chord divided by d1
        // as its derivative, which puts Q1 a third of the way along the chord.
        rhs[1] = (P[0] + (P[1] - P[0]) / 3.0).asVector();
    } else {
        // Natural end: the second derivative vanishes when (Q2 - Q1) / d2 equals (Q1 - Q0) / d1.
        // Multiplied out, with the known Q0 moved to the right, this is (d1 + d2) Q1 - d1 Q2 = d2
        // P0. For knots 0, 1, 2 it reads 3 Q1 - Q2 = 2 P0. Two points have no third knot, so d2 is
        // then d1.
        const double d2 = (c == 2 ? k[1] : k[2]) - k[0];
        diag[1] = d1 + d2;
        sup[1] = -d1;
        rhs[1] = P[0].asVector() * d2;
    }
    // End row.
    const double e1 = k[c - 1] - k[c - 2];
    if (endGiven) {
        diag[c] = 1.0;
        sub[c] = 0.0;
        rhs[c] = (P[c - 1] - te * (e1 / 3.0)).asVector();
    } else {
        // The same condition mirrored at the end. For two or three points the knot two places back
        // is, or is replaced by, the first one, which keeps the index from going below zero.
        const double e2 = k[c - 1] - (c <= 3 ? k[0] : k[c - 3]);
        diag[c] = e1 + e2;
        sub[c] = -e1;
        rhs[c] = P[c - 1].asVector() * e2;
    }
    // Interior rows: the curve passes through P(j) at k(j), where the span starting at k(j)
    // has only its first three basis functions non-zero.
    if (c > 2) {
        BasisSpan basis(knots, c + 2);
        if (!basis.valid())
            return false;
        for (int j = 1; j <= c - 2; ++j) {
            double n[3];
            // The three extra copies of the first knot in front shift fit knot j to index j + 3.
            // That span starts at control point j, so the three values multiply Q(j), Q(j+1) and
            // Q(j+2), the columns of row j + 1. For evenly spaced knots away from the ends they
            // are 1/6, 2/3 and 1/6.
            basis.values(j + 3, k[j], n, 3);
            sub[j + 1] = n[0];
            diag[j + 1] = n[1];
            sup[j + 1] = n[2];
            rhs[j + 1] = P[j].asVector();
        }
    }
    // Forward elimination and back substitution, no pivoting (the collocation rows of
    // increasing knots are diagonally dominant enough); a zero pivot leaves the curve alone.
    for (int r = 2; r <= c; ++r) {
        // A NaN pivot passes this test, but f carries it down into diag[c], where the isfinite
        // test after the loop stops it.
        if (!(diag[r - 1] != 0.0))
            return false;
        const double f = sub[r] / diag[r - 1];
        diag[r] -= f * sup[r - 1];
        rhs[r] -= rhs[r - 1] * f;
    }
    if (!(diag[c] != 0.0) || !std::isfinite(diag[c]))
        return false;
    ZuVector3d x = rhs[c] / diag[c];
    Q[c] = ZuPoint3d(x.x, x.y, x.z);
    for (int r = c - 1; r >= 1; --r) {
        x = (rhs[r] - Q[r + 1].asVector() * sup[r]) / diag[r];
        Q[r] = ZuPoint3d(x.x, x.y, x.z);
    }

    // Every failure has returned by now. The definition is replaced only from here on, so a failed
    // fit never leaves new knots with old points.
    freeCurrentStorage();
    mFlags = static_cast<std::uint16_t>(mFlags & ~kRegenerateClears);
    mWeights.setLogicalLength(0);
    mDegree = 3;
    mKnots = knots;
    mControlPoints = Q;
    setNaturalInterval();
    return true;
}

// Builds a cubic with a double knot at each interior fit point, so that position and tangent can
// both be met there. Each fit point then fixes two control points on its own and no system has to
// be solved: c = 3 gives 6 control points and 10 knots. Needs strictly increasing fit knots and a
// non-empty tangent list.
bool ZuImpNurbCurve3d::interpolateC1(const ZuImpFitData3d& fit) {
    const int c = fit.mControlPoints.length();
    const ZuPoint3d* P = fit.mControlPoints.asArrayPtr();
    const ZuKnotVector& k = fit.mKnots;
    const WyArray<ZuVector3d>& T = fit.mTangents;
    // Periodic data has no tangent at its last point, which repeats the first.
    auto tangent = [&](int i) { return i < T.length() ? T[i] : T[0]; };

    WyArray<double> knots;
    WyArray<ZuPoint3d> Q;
    if (!zuiReserve(knots, 2 * c + 4) || !zuiReserve(Q, 2 * c))
        return false;
    for (int i = 0; i < 4; ++i)
        knots.append(k[0]);
    for (int i = 1; i <= c - 2; ++i) {
        knots.append(k[i]);
        knots.append(k[i]);
    }
    for (int i = 0; i < 4; ++i)
        knots.append(k[c - 1]);
    Q.setLogicalLength(2 * c);
    Q[0] = P[0];
    Q[1] = P[0] + tangent(0) * ((k[1] - k[0]) / 3.0);
    Q[2 * c - 1] = P[c - 1];
    Q[2 * c - 2] = P[c - 1] - tangent(c - 1) * ((k[c - 1] - k[c - 2]) / 3.0);
    if (c > 2) {
        BasisSpan basis(knots, 2 * c);
        if (!basis.valid())
            return false;
        for (int i = 1; i <= c - 2; ++i) {
            // At a double knot the derivative is 3 (Q(2i+1) - Q(2i)) / (k(i+1) - k(i-1)), so the
            // two points lie J times the tangent apart, and the weights n[0] and n[1] place P(i)
            // between them. With knots 0, 1, 3 and i = 1, J is 1 and the weights are 2/3 and 1/3:
            // Q2 is P1 minus a third of the tangent, Q3 is P1 plus two thirds.
            const double J = (k[i + 1] - k[i - 1]) / 3.0;
            double n[2];
            // The second copy of fit knot i sits at index 2i + 3; the span from the first copy has
            // no width.
            basis.values(2 * i + 3, k[i], n, 2);
            const ZuVector3d jt = tangent(i) * J;
            Q[2 * i] = (P[i] - jt * n[1]) / (n[0] + n[1]);
            Q[2 * i + 1] = Q[2 * i] + jt;
        }
    }
    freeCurrentStorage();
    mFlags = static_cast<std::uint16_t>(mFlags & ~kRegenerateClears);
    mWeights.setLogicalLength(0);
    mDegree = 3;
    mKnots = knots;
    mControlPoints = Q;
    setNaturalInterval();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Kinks

bool ZuImpNurbCurve3d::hasKinks(WyArray<double>& kinks) const {
    if (mKnots.length() == 0)
        return false;
    WyArray<double> distinct;
    if (mKnots.getDistinctKnots(distinct) < 0)
        return false;
    const int before = kinks.length();
    for (int i = 0; i + 1 < distinct.length(); ++i)
        if (mKnots.multiplicityAt(distinct[i]) == mDegree)
            kinks.append(distinct[i]);
    return kinks.length() > before;
}

void ZuImpNurbCurve3d::regenerateWithKinks(const WyArray<double>& kinksIn) {
    // The stretches below are cut on the assumption that both ends carry degree + 1 equal knots,
    // which a periodic curve's short form does not offer.
    if ((mFlags & kSplinePeriodic) && !setPeriodicity(kNonPeriodicForm))
        return;
    const WyArray<ZuPoint3d> fitPoints(mFitData->mControlPoints);
    const WyArray<int> kinkIndices(mFitData->mIndices);
    WyArray<double> kinks(kinksIn);
    const Zu::KnotParameterization param = mFitData->knotParameterization();
    if (param == Zu::kKnotsByChord || param == Zu::kKnotsBySqrtChord ||
        param == Zu::kKnotsUniform) {
        // The fit knots were recomputed from the points: the curve's distinct knots follow
        // them, each with its multiplicity.
        WyArray<double> values;
        WyArray<int> mults;
        if (!zuiGetDistinctKnotsAndMultiplicities(mKnots, values, mults) ||
            values.length() != mFitData->mKnots.length())
            return;
        int w = 0;
        for (int j = 0; j < values.length(); ++j)
            for (int r = 0; r < mults[j]; ++r)
                mKnots[w++] = mFitData->mKnots[j];
        freeCurrentStorage();
        kinks.setLogicalLength(0);
        for (int i = 0; i < kinkIndices.length(); ++i)
            kinks.append(mFitData->mKnots[kinkIndices[i]]);
    }
    WyArray<ZuPoint3d> out;
    WyArray<double> outWeights;
    // Knot index 1 rather than 0, because computeKinkedCurveSegment puts one more copy of the
    // first knot in front. A kink has only degree copies, so both kinds of start end up with
    // degree + 1.
    int firstKnot = 1;
    int firstPoint = 0;
    int firstFitPoint = 0;
    int s = 1;
    const double tol = mKnots.tolerance();
    const int last = mKnots.length() - mDegree - 1;
    for (int v = 0; v < kinks.length(); ++v) {
        // Finds the first copy of the kink, searching from the start of the current stretch; this
        // relies on the kinks being in rising order. A match at the stretch's own start or in the
        // end knots cuts nothing.
        for (int j = s; j < mKnots.length(); ++j) {
            if (std::fabs(mKnots[j] - kinks[v]) < tol) {
                if (j > firstKnot && j < last) {
                    computeKinkedCurveSegment(firstKnot, j, firstPoint, firstFitPoint, fitPoints,
                                              kinkIndices, out);
                    s = firstKnot;
                }
                break;
            }
        }
    }
    // The last stretch, from the last kink cut to the end of the curve.
    computeKinkedCurveSegment(firstKnot, last, firstPoint, firstFitPoint, fitPoints, kinkIndices,
                              out);
    // A rational curve's stretches carry their weights in the fourth coordinate of the list;
    // see computeKinkedCurveSegment.
    const bool rational = (mFlags & kSplineRational) != 0;
    const int count = rational ? out.length() / 2 : out.length();
    if (count != mKnots.length() - mDegree - 1)
        return; // a stretch could not be made: the curve stays as it was
    if (rational) {
        WyArray<ZuPoint3d> points;
        WyArray<double> weights;
        if (!zuiReserve(points, count) || !zuiReserve(weights, count))
            return;
        for (int i = 0; i < count; ++i) {
            const double wi = out[2 * i + 1].x;
            // The curve stores a rational point multiplied by its weight, while the list holds the
            // plain point: (2, 0, 0) with weight 0.5 is stored as (1, 0, 0).
            points.append(out[2 * i] * wi);
            weights.append(wi);
        }
        mControlPoints = points;
        mWeights = weights;
    } else {
        mControlPoints = out;
    }
    freeCurrentStorage();
    setNaturalInterval();
}

// The stretch between knots a and n. For a rational curve out holds pairs (Cartesian point,
// (weight, 0, 0)): a stretch kept as it was keeps its weights scaled by one factor (which
// leaves its shape alone) so that its first weight is the one the previous stretch ended
// with, and an interpolated stretch, being polynomial, takes that weight throughout.
void ZuImpNurbCurve3d::computeKinkedCurveSegment(int& a, int n, int& q, int& r,
                                                 const WyArray<ZuPoint3d>& fitPoints,
                                                 const WyArray<int>&, WyArray<ZuPoint3d>& out) {
    const int p = mDegree;
    const bool rational = (mFlags & kSplineRational) != 0;
    const int points = n - q;
    // Each early return leaves a, q, r and out as they were. There is no error result: the caller
    // notices a stretch that was not made by the number of points in the list.
    if (points < p + 1 || q < 0 || n > mControlPoints.length() || a < 0 || n >= mKnots.length())
        return;
    ZuKnotVector knots(mKnots.tolerance());
    if (!zuiReserve(knots, n - a + p + 2))
        return;
    // Completes a clamped knot vector of n - a + p + 2 entries: one extra copy in front and p
    // behind bring both ends to p + 1.
    knots.append(mKnots[a]);
    for (int i = a; i <= n; ++i)
        knots.append(mKnots[i]);
    for (int i = 0; i < p; ++i)
        knots.append(mKnots[n]);
    WyArray<ZuPoint3d> cps;
    WyArray<double> ws;
    for (int i = q; i < n; ++i) {
        cps.append(controlPointAt(i));
        if (rational)
            ws.append(mWeights[i]);
    }
    ZuImpNurbCurve3d* stretch = new ZuImpNurbCurve3d(3, knots, cps, rational ? &ws : nullptr, 0);
    if (!stretch)
        return;
    WyArray<double> params;
    knots.getDistinctKnots(params);
    const int count = params.length();
    // Each distinct knot of the stretch stands for one fit point, counted from r. This check keeps
    // r + i inside the fit points in the loops below.
    if (stretch->numControlPoints() != points || r + count > fitPoints.length()) {
        delete stretch;
        return;
    }
    WyArray<ZuVector3d> d;
    ZuVector3d dStart, dEnd;
    stretch->evalPoint(params[0], 1, d);
    if (d.length() == 1)
        dStart = d[0];
    stretch->evalPoint(params[count - 1], 1, d);
    if (d.length() == 1)
        dEnd = d[0];

    const ZuTol& g = ZuContext::gTol;
    const ZuImpFitData3d& fit = *mFitData;
    const bool firstStretch = a == 1;
    const bool lastStretch = n == mKnots.length() - p - 1;
    // A stretch that still passes through its fit points keeps its control points, and with them a
    // shape that interpolation might not reproduce. Where the knots are computed from the points,
    // a changed end tangent also forces a new fit.
    bool keep = true;
    for (int i = 0; keep && i < count; ++i)
        keep = fitPoints[r + i].isEqualTo(stretch->evalPoint(params[i]), g);
    const Zu::KnotParameterization param = fit.knotParameterization();
    if (keep && (param == Zu::kKnotsByChord || param == Zu::kKnotsBySqrtChord ||
                 param == Zu::kKnotsUniform)) {
        ZuVector3d given;
        if (firstStretch) {
            if (fit.mStartTangentFlag == 1 && fit.mTangents.length() > 0)
                keep = fit.mTangents[0].isEqualTo(dStart, g);
        } else if (lastStretch && fit.getEndTangent(given)) {
            keep = given.isEqualTo(dEnd, g);
        }
    }

    WyArray<ZuPoint3d> contributed;
    WyArray<double> weights;
    if (keep) {
        for (int i = 0; i < points; ++i) {
            contributed.append(stretch->controlPointAt(i));
            weights.append(rational ? stretch->weightAt(i) : 1.0);
        }
    } else {
        ZuVector3d ts, te;
        // Only the first stretch starts at an index below p; a later one starts at a kink, index 4
        // or more for a cubic. An end that lies at a kink hands on a zero vector, since the fit's
        // tangents belong to the ends of the whole curve.
        if (a < p && fit.mStartTangentFlag == 1 && fit.mTangents.length() > 0)
            ts = fit.mTangents[0];
        if (lastStretch)
            fit.getEndTangent(te);
        WyArray<ZuVector3d> ends;
        ends.append(ts);
        ends.append(te);
        ZuKnotVector fitKnots(ZuKnotVector::globalKnotTolerance);
        WyArray<ZuPoint3d> stretchPoints;
        for (int i = 0; i < count; ++i) {
            fitKnots.append(params[i]);
            stretchPoints.append(fitPoints[r + i]);
        }
        ZuImpNurbCurve3d* fresh = new ZuImpNurbCurve3d(fitKnots, stretchPoints, ends, g, 0);
        if (!fresh) {
            delete stretch;
            return;
        }
        // The old multiplicities of the interior knots come back.
        for (int i = 1; i + 1 < count; ++i) {
            const int m = knots.multiplicityAt(params[i]);
            // The interpolation makes interior knots simple, so a knot that was double gets one
            // more copy. Inserting knots leaves the shape alone but adds control points, without
            // which the count would not match the stretch's place in the curve.
            if (m > 1 && m < p)
                fresh->insertKnot(params[i], m - 1);
        }
        if (fresh->numControlPoints() != points) {
            delete fresh;
            delete stretch;
            return;
        }
        for (int i = 0; i < points; ++i) {
            contributed.append(fresh->controlPointAt(i));
            weights.append(1.0);
        }
        delete fresh;
    }
    delete stretch;

    if (rational) {
        // The weight the list ends with, to which this stretch's first weight is scaled.
        const double before = out.length() > 0 ? out[out.length() - 1].x : weights[0];
        // Example: if the list ends with weight 0.5 and a kept stretch has weights 2 and 4, the
        // scale is 0.25 and they become 0.5 and 1.
        const double scale = keep ? before / weights[0] : before;
        // Neighbouring stretches share the control point at the kink, so every stretch after the
        // first skips its own first point.
        for (int i = out.length() > 0 ? 1 : 0; i < points; ++i) {
            out.append(contributed[i]);
            out.append(ZuPoint3d(keep ? weights[i] * scale : scale, 0.0, 0.0));
        }
    } else {
        for (int i = out.length() > 0 ? 1 : 0; i < points; ++i)
            out.append(contributed[i]);
    }
    // Moves on to the next stretch, which starts on the shared control point and fit point, hence
    // the minus one. With knots 0 four times, 1 three times, 2 four times, the first stretch takes
    // a from 1 to 4, q from 0 to 3 and r from 0 to 1.
    a = n;
    q += points - 1;
    r += count - 1;
}

// ---------------------------------------------------------------------------------------------
// Knot classification and buildFitData

bool ZuImpNurbCurve3d::calculateKnotParamFromFpAndKnots(const WyArray<ZuPoint3d>& points,
                                                        const WyArray<double>& knots,
                                                        Zu::KnotParameterization requested,
                                                        Zu::KnotParameterization& found) const {
    const int n = points.length();
    if (n != knots.length() || n < 2)
        return false;
    found = Zu::kKnotsUndetermined;
    const double tol = 1e-10;
    auto d = [&](int i) { return points[i].distanceTo(points[i - 1]); };
    // Uniform means exactly 0, 1, 2 and so on: evenly spaced knots such as 5, 6, 7 do not pass.
    auto uniform = [&]() {
        for (int i = 0; i < n; ++i)
            if (!(std::fabs(knots[i] - i) <= tol))
                return false;
        return true;
    };
    // Here and in chord only the proportions count, so an offset or scale in the knots does not
    // matter. The ratios are multiplied out, which avoids dividing by a first chord of zero
    // length. For chord, lengths 2 and 4 with knots 10, 11, 13 pass, as 2 * 2 equals 4 * 1.
    auto sqrtChord = [&]() {
        const double s1 = std::sqrt(d(1));
        for (int i = 2; i < n; ++i)
            if (!(std::fabs((knots[i] - knots[i - 1]) * s1 -
                            std::sqrt(d(i)) * (knots[1] - knots[0])) <= tol))
                return false;
        return true;
    };
    auto chord = [&]() {
        const double d1 = d(1);
        for (int i = 2; i < n; ++i)
            if (!(std::fabs((knots[i] - knots[i - 1]) * d1 - d(i) * (knots[1] - knots[0])) <= tol))
                return false;
        return true;
    };
    // Two points have no second gap to compare, so the ratio tests would pass for any knots. The
    // single gap is compared with the chord itself instead: length 4 with gap 2 gives the square
    // root rule.
    if (n == 2) {
        const double delta = knots[1] - knots[0];
        const double d1 = d(1);
        if (requested == Zu::kKnotsUniform && delta == 1.0)
            found = Zu::kKnotsUniform;
        else if (requested == Zu::kKnotsBySqrtChord && std::fabs(std::sqrt(d1) - delta) < tol)
            found = Zu::kKnotsBySqrtChord;
        else if (requested == Zu::kKnotsByChord && std::fabs(d1 - delta) < tol)
            found = Zu::kKnotsByChord;
        else if (std::fabs(d1 - delta) < tol)
            found = Zu::kKnotsByChord;
        else if (std::fabs(std::sqrt(d1) - delta) < tol)
            found = Zu::kKnotsBySqrtChord;
        else if (delta == 1.0)
            found = Zu::kKnotsUniform;
        else
            found = Zu::kKnotsAsGiven;
        return true;
    }
    switch (requested) {
    case Zu::kKnotsAsGiven:
        found = Zu::kKnotsAsGiven;
        return true;
    case Zu::kKnotsUniform:
        if (uniform()) {
            found = Zu::kKnotsUniform;
            return true;
        }
        break;
    case Zu::kKnotsBySqrtChord:
        if (sqrtChord()) {
            found = Zu::kKnotsBySqrtChord;
            return true;
        }
        break;
    case Zu::kKnotsByChord:
        if (chord()) {
            found = Zu::kKnotsByChord;
            return true;
        }
        break;
    default:
        break;
    }
    if (uniform())
        found = Zu::kKnotsUniform;
    else if (sqrtChord())
        found = Zu::kKnotsBySqrtChord;
    else if (chord())
        found = Zu::kKnotsByChord;
    else
        found = Zu::kKnotsAsGiven;
    return true;
}

// Replaces the fit data by the curve's points at its distinct knots, leaving the knots and control
// points alone. Returns 1 on success; on 0 the former fit data is still in place.
int ZuImpNurbCurve3d::buildFitData(Zu::KnotParameterization k) {
    if (mDegree != 3 || !hasUsableDefinition())
        return 0;
    WyArray<double> distinct;
    if (mKnots.getDistinctKnots(distinct) < 2)
        return 0; // no two fit points to keep
    const int count = distinct.length();
    WyArray<ZuPoint3d> points;
    if (!zuiReserve(points, count))
        return 0;
    for (int i = 0; i < count; ++i)
        points.append(evalPoint(distinct[i]));
    Zu::KnotParameterization found = Zu::kKnotsUndetermined;
    // The result needs no test: there are at least two points and as many knots.
    calculateKnotParamFromFpAndKnots(points, distinct, k, found);
    ZuImpFitData3d* fit;
    if (mFlags & kSplinePeriodic) {
        fit = new ZuImpFitData3d(points, found, 1, ZuContext::gTol, WyArray<int>());
    } else {
        WyArray<ZuVector3d> d;
        ZuVector3d ds, de;
        evalPoint(distinct[0], 1, d);
        if (d.length() == 1)
            ds = d[0];
        evalPoint(distinct[count - 1], 1, d);
        if (d.length() == 1)
            de = d[0];
        WyArray<int> kinks;
        // Kinks are kept as positions in the list of fit points, not as knot values, so they still
        // point to the right place after the knots have been recomputed in regenerateWithKinks.
        for (int i = 1; i + 1 < count; ++i)
            if (mKnots.multiplicityAt(distinct[i]) == mDegree)
                kinks.append(i);
        fit = new ZuImpFitData3d(points, ds, de, 1, 1, found, ZuContext::gTol, kinks);
    }
    if (!fit)
        return 0;
    // The fit knots are the curve's own in every case: chord knots counted from 0 would not
    // match a curve whose knots are offset or scaled, and the end tangents are derivatives in
    // the curve's own parameter.
    fit->setKnotArray(distinct);
    // The old data goes only now that its successor is complete; the curve owns the new one from
    // here.
    delete mFitData;
    mFitData = fit;
    return 1;
}
