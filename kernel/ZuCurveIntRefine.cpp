// The local services of the intersection search: Newton refinement of a parameter pair, the
// closest approach that it falls back on, the classification of a meeting point and the test
// for a point already found.

#include <cmath>
#include <limits>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveIntersect.h"
#include "numeric/NmFinite.h"
#include "numeric/NmFuncNC1.h"

namespace {

const int kMaxNewtonSteps = 66;
// The most halvings of one step of the damped refinement.
const int kMaxHalvings = 40;
// The tolerance of the least-squares solves of a Newton step.
const double kSolveTol = 1e-15;
// A step component below this fraction of tol / speed moves the point by less than the
// tolerance can tell.
const double kNegligibleStep = 0.05;
// At a range end, a step whose other component is this much smaller is taken as pointing out.
const double kOutwardRatio = 1e-4;
// Parameters of one isolated point found twice lie closer than this.
const double kKnownParamWindow = 1e-6;

void take(double x, double y, double z, int dim, NmVector& v) {
    v.reset(dim, 0.0);
    v[0] = x;
    v[1] = y;
    if (dim == 3)
        v[2] = z;
}

void take(const ZuPoint3d& p, int dim, NmVector& v) {
    take(p.x, p.y, p.z, dim, v);
}

void take(const ZuVector3d& p, int dim, NmVector& v) {
    take(p.x, p.y, p.z, dim, v);
}

double norm(const NmVector& v) {
    return std::sqrt(v * v);
}

// d[order], ..., d[1] and then d[0] at t, each computed by the curve only when the record lacks it.
void evaluateCurve(ZuImpPointOnCurve3d& e, double t, int order, int dim, NmVector* d) {
    e.setParameter(t);
    for (int k = order; k >= 1; --k)
        take(e.deriv(k), dim, d[k]);
    take(e.point(), dim, d[0]);
}

void evaluateSegment(const NmVector& p0, const NmVector& p1, double w, int order, NmVector* d) {
    d[1] = p1 - p0;
    d[0] = p0 + d[1] * w;
    if (order >= 2)
        d[2].reset(p0.dim(), 0.0);
}

// The order-2 convergence rule: some coordinate where the first tangent is not negligible and the
// second one's ratio to it is not either.
bool tangentsStillApart(const NmVector& t1, const NmVector& t2, double tol) {
    for (int i = 0; i < t1.dim(); ++i)
        if (std::fabs(t1[i]) > tol && std::fabs(t2[i] / t1[i]) > tol)
            return true;
    return false;
}

// The handle of the distance functions of the closest approach.
struct ApproachRecord {
    ZuImpPointOnCurve3d* e1;
    ZuImpPointOnCurve3d* e2;
    int dim;
    int segmentMode;
    const NmVector* p0;
    const NmVector* p1;
};

void approachPoints(ApproachRecord& r, const NmVector& x, int order, NmVector* d1, NmVector* d2) {
    evaluateCurve(*r.e1, x[0], order, r.dim, d1);
    if (r.segmentMode)
        evaluateSegment(*r.p0, *r.p1, x[1], order, d2);
    else
        evaluateCurve(*r.e2, x[1], order, r.dim, d2);
}

double zuiCurveDistanceValue(void* handle, const NmVector& x) {
    ApproachRecord& r = *static_cast<ApproachRecord*>(handle);
    NmVector d1[2], d2[2];
    approachPoints(r, x, 0, d1, d2);
    const NmVector gap = d1[0] - d2[0];
    return gap * gap;
}

NmVector zuiCurveDistanceGradient(void* handle, const NmVector& x) {
    ApproachRecord& r = *static_cast<ApproachRecord*>(handle);
    NmVector d1[2], d2[2];
    approachPoints(r, x, 1, d1, d2);
    const NmVector gap = d1[0] - d2[0];
    NmVector g(2, 0.0);
    g[0] = 2.0 * (gap * d1[1]);
    g[1] = -2.0 * (gap * d2[1]);
    return g;
}

// The curvature vector of a curve with first and second derivatives t and a: the part of a
// across t, over |t|^2. It does not depend on the direction or the speed of the parameter.
NmVector curvatureVector(const NmVector& t, const NmVector& a) {
    const double tt = t * t;
    if (!(tt > 0.0))
        return NmVector(t.dim(), 0.0);
    return (a - t * ((a * t) / tt)) / tt;
}

// Whether the curves touch at x rather than cross. Near a touch, two curves whose curvatures
// differ by k stay within tol of each other where their tangents part by up to sqrt(2 tol k),
// so a point that the refinement accepts there shows at most that angle; two crossings further
// apart than a few tol, or a single crossing, show more. The answer allows twice that angle.
bool touchesAt(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension, int segmentMode,
               const NmVector& p0, const NmVector& p1, const NmVector& x, double tol) {
    NmVector d1[3], d2[3];
    evaluateCurve(e1, x[0], 2, dimension, d1);
    if (segmentMode)
        evaluateSegment(p0, p1, x[1], 2, d2);
    else
        evaluateCurve(e2, x[1], 2, dimension, d2);
    if (!(norm(d1[1]) > 0.0) || !(norm(d2[1]) > 0.0))
        return true;
    const NmVector& t1 = d1[1];
    const NmVector& t2 = d2[1];
    double cross = t1[0] * t2[1] - t1[1] * t2[0];
    if (dimension == 3) {
        const double cx = t1[1] * t2[2] - t1[2] * t2[1], cy = t1[2] * t2[0] - t1[0] * t2[2];
        cross = std::sqrt(cx * cx + cy * cy + cross * cross);
    }
    const double angle = std::atan2(std::fabs(cross), std::fabs(t1 * t2));
    const double k = norm(curvatureVector(d1[1], d1[2]) - curvatureVector(d2[1], d2[2]));
    return !(angle > 2.0 * std::sqrt(2.0 * tol * k));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Refinement

int zuiIntersectionNewtonStep(const NmVector* d1, const NmVector* d2, int order, NmVector& step) {
    const int dim = d1[0].dim();
    if (order == 1) {
        NmMatrix a(dim, 2);
        NmVector b(dim, 0.0);
        if (a.rowDim() != dim || b.dim() != dim)
            return 0;
        for (int i = 0; i < dim; ++i) {
            a(i, 0) = d1[1][i];
            a(i, 1) = -d2[1][i];
            b[i] = d2[0][i] - d1[0][i];
        }
        a.force(b, kSolveTol);
        if (b.dim() != 2)
            return 0;
        step = b;
        return 1;
    }
    const double tt = d1[1] * d1[1];
    if (tt < 1e-30) {
        step.reset(2, 0.0);
        return 1;
    }
    // Unknowns: a step u on the first curve in units of s, which matches the first tangent to
    // the second one, and the step on the second curve.
    const double s = (d1[1] * d2[1]) / tt;
    NmMatrix a(2 * dim, 2);
    NmVector b(2 * dim, 0.0);
    if (a.rowDim() != 2 * dim || b.dim() != 2 * dim)
        return 0;
    for (int i = 0; i < dim; ++i) {
        a(i, 0) = s * d1[1][i];
        a(i, 1) = -d2[1][i];
        b[i] = d2[0][i] - d1[0][i];
        a(dim + i, 0) = s * s * d1[2][i];
        a(dim + i, 1) = -d2[2][i];
        b[dim + i] = d2[1][i] - s * d1[1][i];
    }
    a.force(b, kSolveTol);
    if (b.dim() != 2)
        return 0;
    step = b;
    step[0] *= s;
    return 1;
}

int zuiClosestApproach(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                       int segmentMode, const NmVector& p0, const NmVector& p1,
                       const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                       double tol) {
    ApproachRecord record{&e1, &e2, dimension, segmentMode, &p0, &p1};
    NmVector lo(2, 0.0), hi(2, 0.0);
    lo[0] = rangeA.lowerBound();
    hi[0] = rangeA.upperBound();
    // In segment mode the second unknown is the fraction along the segment.
    lo[1] = segmentMode ? 0.0 : rangeB.lowerBound();
    hi[1] = segmentMode ? 1.0 : rangeB.upperBound();
    const NmFuncNC1 f(&record, 2, zuiCurveDistanceValue, lo, hi, zuiCurveDistanceGradient);
    double fx = 0.0;
    f.minimum(x, fx, tol);
    return tol > std::sqrt(fx) ? 1 : 0;
}

int zuiRefineIntersection(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                          int segmentMode, const NmVector& p0, const NmVector& p1,
                          const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, int order,
                          NmVector& x, double tol) {
    if ((dimension != 2 && dimension != 3) || (order != 1 && order != 2) || x.dim() != 2 ||
        !nmi::usableTol(tol))
        return 0;
    if (segmentMode && (p0.dim() < dimension || p1.dim() < dimension))
        return 0;
    const double lo[2] = {rangeA.lowerBound(), segmentMode ? 0.0 : rangeB.lowerBound()};
    const double hi[2] = {rangeA.upperBound(), segmentMode ? 1.0 : rangeB.upperBound()};
    for (int k = 0; k < 2; ++k)
        if (!(x[k] >= lo[k] && x[k] <= hi[k]))
            return 0;
    NmVector q0, q1;
    if (segmentMode) {
        q0.reset(dimension, 0.0);
        q1.reset(dimension, 0.0);
        for (int i = 0; i < dimension; ++i) {
            q0[i] = p0[i];
            q1[i] = p1[i];
        }
    }
    NmVector d1[3], d2[3], step;
    bool clampedLow[2] = {false, false}, clampedHigh[2] = {false, false};
    for (int iteration = 0; iteration < kMaxNewtonSteps; ++iteration) {
        evaluateCurve(e1, x[0], order, dimension, d1);
        if (segmentMode)
            evaluateSegment(q0, q1, x[1], order, d2);
        else
            evaluateCurve(e2, x[1], order, dimension, d2);
        const double speed = std::fmax(norm(d1[1]), norm(d2[1]));
        const double gap = norm(d1[0] - d2[0]);
        if (gap < tol && (order == 1 || tol > speed || !tangentsStillApart(d1[1], d2[1], tol)))
            return 1;
        if (!zuiIntersectionNewtonStep(d1, d2, order, step))
            return 0;
        const double negligible =
            speed > 0.0 ? kNegligibleStep * tol / speed : std::numeric_limits<double>::infinity();
        for (int k = 0; k < 2; ++k)
            if (std::fabs(step[k]) < negligible)
                step[k] = 0.0;
        if (step[0] == 0.0 && step[1] == 0.0)
            return gap < 2.0 * tol ? 1 : 0;
        if (!std::isfinite(step[0]) || !std::isfinite(step[1]))
            return 0;
        bool outward[2];
        for (int k = 0; k < 2; ++k)
            outward[k] = (x[k] == lo[k] && step[k] < 0.0) || (x[k] == hi[k] && step[k] > 0.0);
        if (outward[0] && outward[1])
            return 0;
        if (outward[0] && std::fabs(step[1] / step[0]) < kOutwardRatio)
            return 0;
        if (outward[1] && std::fabs(step[0] / step[1]) < kOutwardRatio)
            return 0;
        for (int k = 0; k < 2; ++k) {
            x[k] += step[k];
            if (x[k] < lo[k]) {
                x[k] = lo[k];
                clampedLow[k] = true;
            } else if (x[k] > hi[k]) {
                x[k] = hi[k];
                clampedHigh[k] = true;
            }
        }
        // Bouncing between both ends of a range: Newton will not settle, the minimum decides.
        if ((clampedLow[0] && clampedHigh[0]) || (clampedLow[1] && clampedHigh[1]))
            return zuiClosestApproach(e1, e2, dimension, segmentMode, q0, q1, rangeA, rangeB, x,
                                      tol);
    }
    return 0;
}

int zuiRefineDamped(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                    const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                    double tol) {
    if ((dimension != 2 && dimension != 3) || x.dim() != 2 || !nmi::usableTol(tol))
        return 0;
    const double lo[2] = {rangeA.lowerBound(), rangeB.lowerBound()};
    const double hi[2] = {rangeA.upperBound(), rangeB.upperBound()};
    for (int k = 0; k < 2; ++k)
        if (!(x[k] >= lo[k] && x[k] <= hi[k]))
            return 0;
    NmVector d1[2], d2[2], p1[1], p2[1], step;
    for (int iteration = 0; iteration < kMaxNewtonSteps; ++iteration) {
        evaluateCurve(e1, x[0], 1, dimension, d1);
        evaluateCurve(e2, x[1], 1, dimension, d2);
        const NmVector residual = d1[0] - d2[0];
        const double gap = norm(residual);
        if (gap < tol)
            return 1;
        if (!zuiIntersectionNewtonStep(d1, d2, 1, step) || !std::isfinite(step[0]) ||
            !std::isfinite(step[1]))
            return 0;
        // A parameter held at an end by a step that points out stays there; the other one
        // takes the least-squares step of its own column alone.
        for (int k = 0; k < 2; ++k) {
            if (!((x[k] <= lo[k] && step[k] < 0.0) || (x[k] >= hi[k] && step[k] > 0.0)))
                continue;
            const NmVector column = k == 0 ? -d2[1] : d1[1];
            const double cc = column * column;
            const int other = 1 - k;
            if (!(cc > 0.0) || (x[other] <= lo[other] && step[other] < 0.0) ||
                (x[other] >= hi[other] && step[other] > 0.0))
                return 0;
            step[k] = 0.0;
            step[other] = -(column * residual) / cc;
            break;
        }
        const double speed = std::fmax(norm(d1[1]), norm(d2[1]));
        const double negligible =
            speed > 0.0 ? kNegligibleStep * tol / speed : std::numeric_limits<double>::infinity();
        if (std::fabs(step[0]) < negligible && std::fabs(step[1]) < negligible)
            return gap < 2.0 * tol ? 1 : 0;
        double lambda = 1.0;
        for (int k = 0; k < 2; ++k) {
            if (x[k] + step[k] > hi[k])
                lambda = std::fmin(lambda, (hi[k] - x[k]) / step[k]);
            else if (x[k] + step[k] < lo[k])
                lambda = std::fmin(lambda, (lo[k] - x[k]) / step[k]);
        }
        bool shorter = false;
        for (int halving = 0; halving < kMaxHalvings && lambda > 0.0; ++halving) {
            NmVector y(x);
            for (int k = 0; k < 2; ++k)
                y[k] = std::fmin(hi[k], std::fmax(lo[k], x[k] + lambda * step[k]));
            evaluateCurve(e1, y[0], 0, dimension, p1);
            evaluateCurve(e2, y[1], 0, dimension, p2);
            if (norm(p1[0] - p2[0]) < gap) {
                shorter = y[0] != x[0] || y[1] != x[1];
                x = y;
                break;
            }
            lambda *= 0.5;
        }
        if (!shorter)
            return 0;
    }
    return 0;
}

int zuiRefineTransversal(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                         int segmentMode, const NmVector& p0, const NmVector& p1,
                         const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                         double tol) {
    return zuiRefineIntersection(e1, e2, dimension, segmentMode, p0, p1, rangeA, rangeB, 1, x, tol);
}

int zuiRefineTangential(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                        int segmentMode, const NmVector& p0, const NmVector& p1,
                        const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                        double tol, int* touch) {
    if (touch)
        *touch = 0;
    if (!zuiRefineIntersection(e1, e2, dimension, segmentMode, p0, p1, rangeA, rangeB, 1, x, tol))
        return 0;
    NmVector y(x);
    if (y.dim() == 2 &&
        zuiRefineIntersection(e1, e2, dimension, segmentMode, p0, p1, rangeA, rangeB, 2, y, tol))
        x = y;
    if (touch)
        *touch = touchesAt(e1, e2, dimension, segmentMode, p0, p1, x, tol) ? 1 : 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Classification

namespace {

// The tangent of the point, or its second derivative where the tangent vanishes (secondUsed
// set); false when both vanish.
bool directionAt(ZuImpPointOnCurve3d& e, ZuVector3d& t, bool& secondUsed) {
    t = e.deriv(1);
    secondUsed = false;
    if (!t.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        return true;
    t = e.deriv(2);
    secondUsed = true;
    return !t.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

} // namespace

Zu::ZuXConfig zuiIntersectionConfig(ZuImpPointOnCurve3d& reference, ZuImpPointOnCurve3d& other,
                                    const ZuVector3d& normal, const ZuTol& tol) {
    ZuVector3d tR, tO;
    bool secondR = false, secondO = false;
    if (!directionAt(reference, tR, secondR) || !directionAt(other, tO, secondO))
        return Zu::kXUndetermined;
    if (!tR.isParallelTo(tO, tol))
        return tR.crossProduct(tO).dotProduct(normal) > 0.0 ? Zu::kXRightToLeft : Zu::kXLeftToRight;
    if (secondR || secondO)
        return Zu::kXUndetermined;
    // Parallel tangents: the curve that bends less towards the reference's left lies on its
    // right. a and b are the signed curvatures towards that side.
    const double lenR = tR.length();
    const ZuVector3d left = normal.normal(ZuContext::gTol).crossProduct(tR / lenR);
    const double a = reference.deriv(2).dotProduct(left) / (lenR * lenR);
    const double b = other.deriv(2).dotProduct(left) / tO.lengthSqrd();
    if (a - b > 1e-10)
        return Zu::kXTouchRight;
    if (b - a > 1e-10)
        return Zu::kXTouchLeft;
    return Zu::kXUndetermined;
}

int zuiIsKnownIntersection(const ZuTol& tol, double t1, double t2, const ZuPoint3d& p,
                           const ZuCurveIntData& result) {
    const int n = result.numIntPoints();
    for (int i = 0; i < n; ++i) {
        double g = 0.0, h = 0.0;
        result.getIntParams(i, g, h);
        if (std::fabs(t1 - g) < kKnownParamWindow && std::fabs(t2 - h) < kKnownParamWindow &&
            p.isEqualTo(result.intPnt(i), tol))
            return 1;
    }
    return 0;
}
