// The helix's own answers to the curve queries: degeneracy, planarity, straightness, equality
// and overlap, length, the closest point, splitting, sampling and the bound block.

#include "ZuImpHelix.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"

namespace {

const double kPointTheta = 1e-10;
// The closest-point search runs on pieces of a turn; a last piece takes up to a quarter more.
const double kQuarterTurn = kZuPi / 2;
// Samples per turn of the sampler at a chord height: the densest, and the fewest.
const double kDensestSamples = 64.0;
const double kFewestSamples = 8.0;
const double kFinestChord = 1e-10;
// A sample this far from `to` after whole steps needs one step more.
const double kStepReach = 1e-7;
const double kBlockSwell = 1e-8;

// asinh(z) / z, 1 at 0.
double asinhRatio(double z) {
    return z == 0.0 ? 1.0 : std::asinh(z) / z;
}

double distanceToRange(double x, double a, double b) {
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    return x < lo ? lo - x : (x > hi ? x - hi : 0.0);
}

// The distance of (px, py) from the segment from (ax, ay) to (bx, by).
double pointToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double f = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
    return std::hypot(px - (ax + f * dx), py - (ay + f * dy));
}

// The distance between the segments a-b and c-e of the plane, 0 where they cross or touch
// (and where both lie on one line).
double segmentToSegment(const double a[2], const double b[2], const double c[2],
                        const double e[2]) {
    auto cross = [](const double o[2], const double p[2], const double q[2]) {
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0]);
    };
    if (cross(a, b, c) * cross(a, b, e) <= 0.0 && cross(c, e, a) * cross(c, e, b) <= 0.0)
        return 0.0;
    return std::fmin(std::fmin(pointToSegment(a[0], a[1], c[0], c[1], e[0], e[1]),
                               pointToSegment(b[0], b[1], c[0], c[1], e[0], e[1])),
                     std::fmin(pointToSegment(c[0], c[1], a[0], a[1], b[0], b[1]),
                               pointToSegment(e[0], e[1], a[0], a[1], b[0], b[1])));
}

// The least and the greatest stretch |M v| / |v| of the frame M = [x y z]: the square roots of
// the extreme eigenvalues of M^T M, by Jacobi rotations. The least is lowered by the rounding of
// the eigenvalues, so that it never exceeds the true one; false when the frame is singular to
// that rounding or not finite.
bool frameStretches(const ZuVector3d& x, const ZuVector3d& y, const ZuVector3d& z, double& least,
                    double& greatest) {
    const ZuVector3d c[3] = {x, y, z};
    double g[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[i][j] = c[i].dotProduct(c[j]);
    for (int sweep = 0; sweep < 32; ++sweep) {
        const double off = g[0][1] * g[0][1] + g[0][2] * g[0][2] + g[1][2] * g[1][2];
        const double diag = g[0][0] * g[0][0] + g[1][1] * g[1][1] + g[2][2] * g[2][2];
        if (!(off > DBL_EPSILON * DBL_EPSILON * diag))
            break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (g[p][q] == 0.0)
                    continue;
                // The rotation in the plane (p, q) that zeroes g[p][q].
                const double h = (g[q][q] - g[p][p]) / (2.0 * g[p][q]);
                const double t = (h >= 0.0 ? 1.0 : -1.0) / (std::fabs(h) + std::sqrt(h * h + 1.0));
                const double cs = 1.0 / std::sqrt(t * t + 1.0), sn = t * cs;
                for (int k = 0; k < 3; ++k) {
                    const double gkp = g[k][p], gkq = g[k][q];
                    g[k][p] = cs * gkp - sn * gkq;
                    g[k][q] = sn * gkp + cs * gkq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double gpk = g[p][k], gqk = g[q][k];
                    g[p][k] = cs * gpk - sn * gqk;
                    g[q][k] = sn * gpk + cs * gqk;
                }
            }
        }
    }
    const double lMin = std::fmin(g[0][0], std::fmin(g[1][1], g[2][2]));
    const double lMax = std::fmax(g[0][0], std::fmax(g[1][1], g[2][2]));
    const double safe = lMin - 16.0 * DBL_EPSILON * lMax;
    if (!std::isfinite(lMax) || !(safe > 0.0))
        return false;
    least = std::sqrt(safe);
    greatest = std::sqrt(lMax * (1.0 + 16.0 * DBL_EPSILON));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Degeneracy, planarity, straightness

Zu::EntityId ZuImpHelix::degeneracy(double lo, double hi, const ZuTol& tol, ZuPoint3d& a,
                                    ZuPoint3d& b) const {
    a = evalPoint(lo);
    b = evalPoint(hi);
    const ZuImpLinearEnt3d axis(axisPoint(), axisVec(), 0, 0);
    ZuPoint3d fa, fb;
    axis.closestParamTo(a, fa, tol);
    axis.closestParamTo(b, fb, tol);
    if (a.isEqualTo(fa, tol) && b.isEqualTo(fb, tol))
        return a.isEqualTo(b, tol) ? Zu::kPosition3d : Zu::kLineSeg3d;
    // Ends that meet make a point only on a short helix seen over less than half a turn: over
    // a longer range the visible part goes round, whatever the stored turns.
    if (a.isEqualTo(b, tol) &&
        (theta() < kPointTheta || (mTurns < 0.5 && std::fabs(hi - lo) < kZuPi)))
        return Zu::kPosition3d;
    return Zu::kEntity3d;
}

int ZuImpHelix::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    result = nullptr;
    ZuPoint3d a, b;
    const Zu::EntityId kind = degeneracy(mInterval.lowerBound(), mInterval.upperBound(), tol, a, b);
    if (kind == Zu::kPosition3d)
        result = new ZuImpPosition3d(a);
    else if (kind == Zu::kLineSeg3d)
        result = new ZuImpLinearEnt3d(a, b - a, 1, 1);
    else
        return 0;
    return 1;
}

int ZuImpHelix::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    ZuPoint3d a, b;
    const Zu::EntityId k = degeneracy(mInterval.lowerBound(), mInterval.upperBound(), tol, a, b);
    if (k == Zu::kEntity3d)
        return 0;
    kind = k;
    return 1;
}

int ZuImpHelix::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    const ZuPoint3d o = axisPoint();
    if (!(o + mHeight * axisVec()).isEqualTo(o, tol))
        return 0;
    plane.set(o, axisVec());
    return 1;
}

int ZuImpHelix::isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    Zu::EntityId kind = Zu::kEntity3d;
    if (!isDegenerate(kind, tol) || kind != Zu::kLineSeg3d)
        return 0;
    line.set(axisPoint(), axisVec(), 0, 0);
    return 1;
}

int ZuImpHelix::intersectSelf(ZuCurveIntData& result, const ZuVector3d&, double,
                              const ZuTol&) const {
    result.reset();
    return 0;
}

int ZuImpHelix::isSelfIntersecting(const ZuTol&) const {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Equality and overlap

int ZuImpHelix::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (other.type(1) != type(1) || other.type(0) != Zu::kHelix)
        return 0;
    const ZuImpHelix& h = static_cast<const ZuImpHelix&>(other);
    ZuPoint3d a1, b1, a2, b2;
    const Zu::EntityId k1 = degeneracy(mInterval.lowerBound(), mInterval.upperBound(), tol, a1, b1);
    const Zu::EntityId k2 =
        h.degeneracy(h.mInterval.lowerBound(), h.mInterval.upperBound(), tol, a2, b2);
    if (k1 != Zu::kEntity3d || k2 != Zu::kEntity3d) {
        if (k1 != k2)
            return 0;
        if (k1 == Zu::kPosition3d)
            return ZuImpPosition3d(a1).isEqualTo(ZuImpPosition3d(a2), tol);
        return ZuImpLinearEnt3d(a1, b1 - a1, 1, 1)
            .isEqualTo(ZuImpLinearEnt3d(a2, b2 - a2, 1, 1), tol);
    }
    const ZuPoint3d o = axisPoint(), o2 = h.axisPoint();
    const ZuVector3d x = startVec(), x2 = h.startVec(), z = axisVec(), z2 = h.axisVec();
    if (!o.isEqualTo(o2, tol) || !x.isEqualTo(x2, tol) || !column(1).isEqualTo(h.column(1), tol) ||
        !z.isEqualTo(z2, tol) || !(o + mStartRadius * x).isEqualTo(o2 + h.mStartRadius * x2, tol) ||
        !(o + mEndRadius * x).isEqualTo(o2 + h.mEndRadius * x2, tol) ||
        !(o + mHeight * z).isEqualTo(o2 + h.mHeight * z2, tol) ||
        !(o + (mHeight / mTurns) * z).isEqualTo(o2 + (h.mHeight / h.mTurns) * z2, tol))
        return 0;
    ZuImpInterval iv1, iv2;
    ZuPoint3d s1, e1, s2, e2;
    getInterval(iv1, s1, e1);
    h.getInterval(iv2, s2, e2);
    return s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol) ? 1 : 0;
}

int ZuImpHelix::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                 const ZuTol&) const {
    if (other.type(1) != type(1) || other.type(0) != Zu::kHelix)
        return 0;
    // Each over its whole stored range, whatever part of it is visible.
    ZuImpHelix mine(*this), theirs(static_cast<const ZuImpHelix&>(other));
    mine.setInterval(ZuImpInterval(0.0, mine.theta()), 1);
    theirs.setInterval(ZuImpInterval(0.0, theirs.theta()), 1);
    if (mine.isEqualTo(theirs, ZuContext::gTol)) {
        sameDirection = 1;
        return 1;
    }
    theirs.reverseParam();
    if (mine.isEqualTo(theirs, ZuContext::gTol)) {
        sameDirection = 0;
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Length

// With u = r(t) and k^2 = w^2 + a^2 the speed is sqrt(u^2 + k^2), whose integral is
// (F(u1) - F(u0)) / (2 w) for F(u) = u sqrt(u^2 + k^2) + k^2 asinh(u / k). Both terms of the
// difference carry the factor u1 - u0 = w (to - from), taken out here exactly, so that no digit
// is lost to cancellation when w is tiny; at w = 0 the form gives the constant speed.
double ZuImpHelix::lengthIntegral(double from, double to, double r0, double w, double a) {
    const double k2 = w * w + a * a;
    const double dt = to - from, du = w * dt;
    const double u0 = r0 + w * from, u1 = r0 + w * to;
    const double s0 = std::sqrt(u0 * u0 + k2), s1 = std::sqrt(u1 * u1 + k2);
    const double sum = s0 + s1, mid = u0 + u1;
    const double products = sum > 0.0 ? 0.5 * (sum + mid * mid / sum) : 0.0;
    double logs = 0.0;
    if (k2 > 0.0) {
        if (du == 0.0) {
            logs = k2 / s0;
        } else if (u0 * u1 > 0.0) {
            // asinh(x) - asinh(y) = asinh(x sqrt(1 + y^2) - y sqrt(1 + x^2)), the argument
            // rewritten without the difference of nearly equal terms.
            const double m = mid / (u1 * s0 + u0 * s1);
            logs = k2 * m * asinhRatio(du * m);
        } else {
            const double k = std::sqrt(k2);
            logs = k2 * (std::asinh(u1 / k) - std::asinh(u0 / k)) / du;
        }
    }
    return 0.5 * dt * (products + logs);
}

double ZuImpHelix::length(double from, double to, double) const {
    ZuPoint3d a, b;
    const Zu::EntityId kind = degeneracy(from, to, ZuContext::gTol, a, b);
    if (kind == Zu::kPosition3d)
        return 0.0;
    if (kind == Zu::kLineSeg3d)
        return a.distanceTo(b);
    const double th = theta();
    const ZuPoint3d o = axisPoint();
    const ZuVector3d x = startVec();
    const double axial = mHeight / th;
    if ((o + mStartRadius * x).isEqualTo(o + mEndRadius * x, ZuContext::gTol))
        return std::sqrt(axial * axial + mStartRadius * mStartRadius) * (to - from);
    return lengthIntegral(from, to, mStartRadius, (mEndRadius - mStartRadius) / th, axial);
}

// ---------------------------------------------------------------------------------------------
// Closest point

void ZuImpHelix::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                   const ZuTol& tol) const {
    onThis.setCurve(*this);
    ZuImpInterval iv;
    ZuPoint3d start, end;
    getInterval(iv, start, end);
    const double lo = iv.lowerBound(), hi = iv.upperBound();
    double best = lo;
    ZuPoint3d a, b;
    const Zu::EntityId kind = degeneracy(lo, hi, ZuContext::gTol, a, b);
    if (kind == Zu::kLineSeg3d) {
        const ZuImpLinearEnt3d seg(start, end, 1, 1);
        ZuPoint3d foot;
        seg.closestParamTo(p, foot, ZuContext::gTol);
        if (mHeight != 0.0)
            best = lo + foot.distanceTo(start) * theta() / mHeight;
    } else if (kind == Zu::kEntity3d) {
        // A point that is not a number has no nearest point; bounds that are not finite leave
        // the search no pieces.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            best = std::nan("");
        else if (std::isfinite(lo) && std::isfinite(hi))
            best = closestOnPieces(p, lo, hi, tol);
    }
    onThis.setParameter(best);
}

double ZuImpHelix::closestOnPieces(const ZuPoint3d& p, double lo, double hi,
                                   const ZuTol& tol) const {
    // Pieces of a turn from lo, the last one up to a quarter turn longer.
    const double span = hi - lo;
    double pieces = std::floor((span - kQuarterTurn) / kZuTwoPi) + 1.0;
    if (!(pieces >= 1.0))
        pieces = 1.0;
    const double last = pieces - 1.0;
    auto pieceStart = [&](double k) { return lo + kZuTwoPi * k; };
    auto pieceEnd = [&](double k) { return k >= last ? hi : lo + kZuTwoPi * (k + 1.0); };

    ZuImpHelix piece(*this);
    ZuImpPointOnCurve3d onPiece;
    double bestParam = lo, bestDistance = 0.0, bestPiece = -1.0;
    auto search = [&](double k) {
        piece.setInterval(ZuImpInterval(pieceStart(k), pieceEnd(k)), 1);
        piece.ZuImpCurve3d::getClosestPointTo(p, onPiece, tol);
        const double d = onPiece.point().distanceTo(p);
        // The earliest piece wins a tie, as in a search from the first piece on.
        if (bestPiece < 0.0 || d < bestDistance || (d == bestDistance && k < bestPiece)) {
            bestParam = onPiece.parameter();
            bestDistance = d;
            bestPiece = k;
        }
    };

    // In an orthonormal frame the axial distance and the radial one bound the distance of a
    // piece from p from below: the most promising piece is searched first, then only those that
    // may come nearer. Another frame has bounds of its own, below.
    const ZuVector3d x = startVec(), y = column(1), z = axisVec();
    const double ortho = 1e-12;
    const bool orthonormal =
        std::fabs(x.length() - 1.0) < ortho && std::fabs(y.length() - 1.0) < ortho &&
        std::fabs(z.length() - 1.0) < ortho && std::fabs(x.dotProduct(y)) < ortho &&
        std::fabs(x.dotProduct(z)) < ortho && std::fabs(y.dotProduct(z)) < ortho;
    const double th = theta();
    const double axial = mHeight / th, slope = (mEndRadius - mStartRadius) / th;
    const ZuVector3d d = p - axisPoint();
    auto radius = [&](double t) { return mStartRadius + slope * t; };
    if (!orthonormal) {
        // With M = [X Y Z], p = O + u X + v Y + zq Z, Z = alpha X + beta Y + N for N normal to
        // X and Y, and s = axial t - zq,
        //     K(t) - p = [X Y] (r (cos t, sin t) - (u - s alpha, v - s beta)) + s N,
        // so |K(t) - p| >= hypot(sXY (|r| - rho(s)), |N| s) for rho(s) the length of
        // (u - s alpha, v - s beta) and sXY the least stretch of [X Y]; and also
        // |K(t) - p| >= sMin |(r cos t - u, r sin t - v, s)| for the least stretch of M. Both
        // bound a run of pieces from below through the ranges of s, r and rho over it. Runs are
        // halved, the more promising half first, down to single pieces, and a run that cannot
        // come nearer than the best by more than the margin is dropped. A frame singular to its
        // rounding has no bound, and every piece is searched in turn.
        double sMin = 0.0, sMax = 0.0;
        const ZuVector3d xy = x.crossProduct(y), yz = y.crossProduct(z), zx = z.crossProduct(x);
        const double det = xy.dotProduct(z);
        const double g11 = x.dotProduct(x), g22 = y.dotProduct(y), g12 = x.dotProduct(y);
        const double xz = x.dotProduct(z), yzDot = y.dotProduct(z), area2 = xy.dotProduct(xy);
        const double u = d.dotProduct(yz) / det, v = d.dotProduct(zx) / det;
        const double zq = d.dotProduct(xy) / det, rq = std::hypot(u, v);
        const double alpha = (g22 * xz - g12 * yzDot) / area2;
        const double beta = (g11 * yzDot - g12 * xz) / area2;
        const double normal = std::fabs(det) / std::sqrt(area2);
        const double lMax = 0.5 * (g11 + g22 + std::hypot(g11 - g22, 2.0 * g12));
        const double sXY = std::sqrt(area2 / lMax) * (1.0 - 16.0 * DBL_EPSILON);
        if (!frameStretches(x, y, z, sMin, sMax) || !std::isfinite(u) || !std::isfinite(v) ||
            !std::isfinite(zq) || !std::isfinite(alpha) || !std::isfinite(beta) ||
            !std::isfinite(normal) || !std::isfinite(sXY)) {
            for (double k = 0.0; k <= last; k += 1.0)
                search(k);
            return bestParam;
        }
        // Whole turns of a flat ellipse are all the same ellipse: the first one is the earliest.
        if (!(axial > 0.0) && slope == 0.0) {
            search(0.0);
            return bestParam;
        }
        // The margin of the orthonormal frame measured through M, and the rounding of
        // (u, v, zq): about the condition number times the unit roundoff relative to its length.
        const double rMax = std::fmax(std::fabs(radius(lo)), std::fabs(radius(hi)));
        const double margin = sMax * (1e-10 * (1.0 + rq + std::fabs(zq) + rMax +
                                               std::fabs(axial * lo) + std::fabs(axial * hi)) +
                                      DBL_EPSILON * std::fmax(std::fabs(lo), std::fabs(hi)) *
                                          (rMax + axial + std::fabs(slope))) +
                              16.0 * DBL_EPSILON * (sMax / sMin) * sMax * std::hypot(zq, rq);
        const double shear2 = alpha * alpha + beta * beta;
        const double sFoot = shear2 > 0.0 ? (u * alpha + v * beta) / shear2 : 0.0;
        auto rho = [&](double sv) { return std::hypot(u - sv * alpha, v - sv * beta); };
        // Over a run, both bounds are distances in a plane of (s, r) mirrored where the radius
        // is negative: the first of (0, rho) for rho in the range of rho(s) over the run from
        // the run's stretch of the line (|N| s, sXY r); the second of (0, rq) from the stretch
        // (s, r), times sMin.
        auto lowerBound = [&](double k0, double k1) {
            const double a = pieceStart(k0), b = pieceEnd(k1);
            const double ra = radius(a), rb = radius(b);
            const double sa = axial * a - zq, sb = axial * b - zq;
            double rhoLo = std::fmin(rho(sa), rho(sb));
            const double rhoHi = std::fmax(rho(sa), rho(sb));
            if (shear2 > 0.0 && sFoot > sa && sFoot < sb)
                rhoLo = rho(sFoot);
            const double across[2] = {0.0, sXY * rhoLo}, along[2] = {0.0, sXY * rhoHi};
            double sheared = DBL_MAX, stretched = DBL_MAX;
            for (double side : {1.0, -1.0}) {
                const double from[2] = {normal * sa, side * sXY * ra};
                const double to[2] = {normal * sb, side * sXY * rb};
                sheared = std::fmin(sheared, segmentToSegment(from, to, across, along));
                stretched =
                    std::fmin(stretched, pointToSegment(0.0, rq, sa, side * ra, sb, side * rb));
            }
            return std::fmax(sMin * stretched, sheared) - margin;
        };
        // Runs of pieces [k0, k1]; each halving adds one entry, so the depth of halving bounds
        // the stack: below 1100 for any count of pieces a double can hold.
        double runs[1100][2];
        int top = 0;
        runs[top][0] = 0.0;
        runs[top][1] = last;
        ++top;
        auto push = [&](double k0, double k1) {
            runs[top][0] = k0;
            runs[top][1] = k1;
            ++top;
        };
        while (top > 0) {
            --top;
            const double k0 = runs[top][0], k1 = runs[top][1];
            if (bestPiece >= 0.0 && lowerBound(k0, k1) + 2.0 * margin >= bestDistance)
                continue;
            const double mid = std::floor(0.5 * (k0 + k1));
            if (!(k0 <= mid && mid < k1) || top + 2 > 1100) {
                search(k0);
                if (k1 != k0)
                    search(k1);
                continue;
            }
            if (lowerBound(k0, mid) <= lowerBound(mid + 1.0, k1)) {
                push(mid + 1.0, k1);
                push(k0, mid);
            } else {
                push(k0, mid);
                push(mid + 1.0, k1);
            }
        }
        return bestParam;
    }
    const double zq = d.dotProduct(z);
    const double rq = (d - zq * z).length();
    // The bounds' rounding, and the distance the rounding of a parameter as large as the
    // bounds moves a point by: nearer than that no two turns can be told apart.
    const double rMax = std::fmax(std::fabs(radius(lo)), std::fabs(radius(hi)));
    const double margin =
        1e-10 * (1.0 + rq + std::fabs(zq) + rMax + std::fabs(axial * lo) + std::fabs(axial * hi)) +
        DBL_EPSILON * std::fmax(std::fabs(lo), std::fabs(hi)) * (rMax + axial + std::fabs(slope));
    auto lowerBound = [&](double k) {
        const double a = pieceStart(k), b = pieceEnd(k);
        const double ra = radius(a), rb = radius(b);
        const double rMax = std::fmax(std::fabs(ra), std::fabs(rb));
        const double rMin = ra * rb <= 0.0 ? 0.0 : std::fmin(std::fabs(ra), std::fabs(rb));
        const double dz = distanceToRange(zq, axial * a, axial * b);
        const double dr = distanceToRange(rq, rMin, rMax);
        return std::sqrt(dz * dz + dr * dr) - margin;
    };
    auto pieceOf = [&](double t) {
        double k = std::floor((t - lo) / kZuTwoPi);
        return k < 0.0 ? 0.0 : (k > last ? last : k);
    };

    // Whole turns of a flat circle are all the same circle: the first one is the earliest.
    if (!(axial > 0.0) && slope == 0.0) {
        search(0.0);
        return bestParam;
    }
    // Seen in the half-plane of height and distance from the axis, the curve runs along the
    // line (axial t, R0 + slope t) (mirrored where the radius is negative), and the bound of a
    // piece is the distance of p's (zq, rq) from its stretch of that line. The seed is the piece
    // of the foot of (zq, +-rq) on the line, whichever lies nearer.
    const double a2 = axial * axial + slope * slope;
    auto planeDistance = [&](double t) {
        return std::hypot(axial * t - zq, std::fabs(radius(t)) - rq);
    };
    auto clamp = [&](double t) { return t < lo ? lo : (t > hi ? hi : t); };
    double seedParam = lo;
    for (double side : {1.0, -1.0}) {
        const double t = clamp((axial * zq + slope * (side * rq - mStartRadius)) / a2);
        if (std::isfinite(t) && planeDistance(t) < planeDistance(seedParam))
            seedParam = t;
    }
    const double seed = pieceOf(seedParam);
    search(seed);

    // Only a piece that may come nearer than the best by more than the margin is searched: its
    // stretch of the line reaches into the disc of that radius about (zq, +-rq). A nearer point
    // within the margin changes the distance by no more than the tolerance, and without this
    // rule a helix of very many close turns would be searched turn by turn.
    const double reach = bestDistance - margin;
    if (!(reach > 0.0))
        return bestParam;
    double windows[2][2];
    int count = 0;
    for (double side : {1.0, -1.0}) {
        const double b = axial * zq + slope * (side * rq - mStartRadius);
        const double c =
            zq * zq + (mStartRadius - side * rq) * (mStartRadius - side * rq) - reach * reach;
        // a2 t^2 - 2 b t + c <= 0.
        const double disc = b * b - a2 * c;
        if (!(disc >= 0.0))
            continue;
        const double w = std::sqrt(disc);
        const double t1 = std::fmax(lo, (b - w) / a2), t2 = std::fmin(hi, (b + w) / a2);
        if (t1 <= t2) {
            windows[count][0] = t1;
            windows[count][1] = t2;
            ++count;
        }
    }
    // Each piece once, in order.
    if (count == 2 && windows[1][0] < windows[0][0]) {
        std::swap(windows[0][0], windows[1][0]);
        std::swap(windows[0][1], windows[1][1]);
    }
    double next = 0.0;
    for (int i = 0; i < count; ++i) {
        double k = std::fmax(next, pieceOf(windows[i][0]));
        const double kEnd = pieceOf(windows[i][1]);
        for (; k <= kEnd; k += 1.0) {
            if (k == seed || lowerBound(k) + 2.0 * margin >= bestDistance)
                continue;
            search(k);
        }
        next = kEnd + 1.0;
    }
    return bestParam;
}

// ---------------------------------------------------------------------------------------------
// Projection

ZuImpEntity3d* ZuImpHelix::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                   const ZuTol& tol) const {
    ZuVector3d n = plane.normal();
    ZuPoint3d a, b;
    const Zu::EntityId kind =
        degeneracy(mInterval.lowerBound(), mInterval.upperBound(), ZuContext::gTol, a, b);
    if (kind == Zu::kPosition3d) {
        const ZuPlane face(plane.pointOnPlane(), n);
        return new ZuImpPosition3d(a.project(face, dir));
    }
    if (kind == Zu::kLineSeg3d)
        return ZuImpLinearEnt3d(a, b - a, 1, 1).project(plane, dir, tol);
    const ZuVector3d d = dir.normal(ZuContext::gTol);
    n = n.normal(ZuContext::gTol);
    if (n.dotProduct(d) < 0.0)
        n.negate();
    if (!((d - n).length() <= tol.equalVector()) || !axisVec().isParallelTo(n, tol))
        return nullptr;
    const ZuPoint3d o = axisPoint();
    const ZuPoint3d centre = plane.closestPointTo(o, tol);
    const ZuVector3d x = startVec(), y = column(1);
    if ((o + mStartRadius * x).isEqualTo(o + mEndRadius * x, tol)) {
        const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
        return new ZuImpEllipArc3d(centre, x, y, mStartRadius, mStartRadius, lo,
                                   hi - lo > kZuTwoPi ? lo + kZuTwoPi : hi);
    }
    ZuImpHelix* spiral = new ZuImpHelix(*this);
    if (spiral) {
        spiral->mFrame.setCoordSystem(centre, x, y, axisVec());
        spiral->mHeight = 0.0;
    }
    return spiral;
}

// ---------------------------------------------------------------------------------------------
// Offset

ZuImpEntity3d* ZuImpHelix::exactOffset(double distance, const ZuVector3d& planeNormal,
                                       WyArray<double>* invalidStarts, WyArray<double>* invalidEnds,
                                       Zu::OffsetCrvExtType extensionType, const ZuTol& tol) const {
    const bool ranges = invalidStarts && invalidEnds;
    if (ranges) {
        invalidStarts->setLogicalLength(0);
        invalidEnds->setLogicalLength(0);
    }
    Zu::EntityId kind = Zu::kEntity3d;
    if (isDegenerate(kind, tol))
        return nullptr;
    ZuImpPlanarEnt plane;
    if (!isPlanar(plane, tol))
        return ZuImpCurve3d::exactOffset(distance, planeNormal, invalidStarts, invalidEnds,
                                         extensionType, tol);
    // Positive c shrinks the radii: inwards for a spiral turning counter-clockwise about the
    // normal given.
    double c = distance;
    if (planeNormal.dotProduct(axisVec()) < 0.0)
        c = -c;
    if (!isCounterClockwise())
        c = -c;
    ZuImpHelix* spiral = new ZuImpHelix(*this);
    if (!spiral)
        return nullptr;
    spiral->mStartRadius -= c;
    spiral->mEndRadius -= c;
    if (spiral->isDegenerate(kind, tol) && kind == Zu::kPosition3d) {
        delete spiral;
        return new ZuImpPosition3d(axisPoint());
    }
    if (ranges) {
        const double r0 = spiral->mStartRadius, r1 = spiral->mEndRadius, th = spiral->theta();
        const double lo = spiral->mInterval.lowerBound(), hi = spiral->mInterval.upperBound();
        const ZuPoint3d o = axisPoint();
        const ZuVector3d x = startVec();
        auto radius = [&](double t) { return r0 + (r1 - r0) * t / th; };
        auto add = [&](double a, double b) {
            invalidStarts->append(a);
            invalidEnds->append(b);
        };
        if ((o + r0 * x).isEqualTo(o + r1 * x, tol)) {
            if (r0 < 0.0)
                add(lo, hi);
        } else if (spiral->evalPoint(lo).isEqualTo(o, tol)) {
            if (r1 < 0.0)
                add(lo, hi);
        } else if (spiral->evalPoint(hi).isEqualTo(o, tol)) {
            if (r0 < 0.0)
                add(lo, hi);
        } else {
            const double t0 = -r0 * th / (r1 - r0);
            if (lo < t0 && t0 < hi) {
                if (radius(lo) < 0.0)
                    add(lo, t0);
                else if (radius(hi) < 0.0)
                    add(t0, hi);
            } else if (radius(lo) < 0.0) {
                add(lo, hi);
            }
        }
    }
    return spiral;
}

// ---------------------------------------------------------------------------------------------
// Splitting

void ZuImpHelix::getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const {
    piece1 = nullptr;
    piece2 = nullptr;
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    const ZuPoint3d p = evalPoint(param);
    if (!(lo <= param && param <= hi) || p.isEqualTo(evalPoint(lo), ZuContext::gTol) ||
        p.isEqualTo(evalPoint(hi), ZuContext::gTol))
        return;
    ZuImpHelix* first = new ZuImpHelix(*this);
    ZuImpHelix* second = new ZuImpHelix(*this);
    // Both pieces or none: a split that cannot be completed gives nothing.
    if (!first || !second) {
        delete first;
        delete second;
        return;
    }
    first->mInterval.set(lo, param);
    second->mInterval.set(param, hi);
    first->normalize();
    second->normalize();
    piece1 = first;
    piece2 = second;
}

// ---------------------------------------------------------------------------------------------
// Sampling

void ZuImpHelix::getSamplePoints(double from, double to, double approxEps, ZuImpPointOnCurve3d&,
                                 WyArray<ZuPoint3d>& points, WyArray<double>& params,
                                 WyArray<ZuVector3d>* firstDerivs,
                                 WyArray<ZuVector3d>* secondDerivs) const {
    if (std::isnan(approxEps)) {
        // No chord height is no sampling rule.
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        if (firstDerivs)
            firstDerivs->setLogicalLength(0);
        if (secondDerivs)
            secondDerivs->setLogicalLength(0);
        return;
    }
    const double R = std::fmax(mStartRadius, mEndRadius);
    double n;
    if (approxEps < kFinestChord) {
        n = kDensestSamples;
    } else if (approxEps > R) {
        n = kFewestSamples;
    } else {
        double c = (R - approxEps) / R;
        c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
        n = std::ceil(kZuTwoPi / (2.0 * std::acos(c)));
        if (!(n >= kFewestSamples))
            n = kFewestSamples;
    }
    getSamplePoints(n, from, to, points, params, firstDerivs, secondDerivs);
}

void ZuImpHelix::getSamplePoints(int numSample, WyArray<ZuPoint3d>& points) const {
    points.setLogicalLength(0);
    const double lo = mInterval.lowerBound(), hi = mInterval.upperBound();
    ZuPoint3d a, b;
    if (degeneracy(lo, hi, ZuContext::gTol, a, b) == Zu::kPosition3d) {
        points.append(a);
        return;
    }
    // An interval of no length takes its two samples at its one parameter.
    const double n = hi != lo ? (numSample - 1) * kZuTwoPi / (hi - lo) : 1.0;
    WyArray<double> params;
    getSamplePoints(n, lo, hi, points, params, nullptr, nullptr);
}

void ZuImpHelix::getSamplePoints(double samplesPerTurn, double from, double to,
                                 WyArray<ZuPoint3d>& points, WyArray<double>& params,
                                 WyArray<ZuVector3d>* firstDerivs,
                                 WyArray<ZuVector3d>* secondDerivs) const {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    if (firstDerivs)
        firstDerivs->setLogicalLength(0);
    if (secondDerivs)
        secondDerivs->setLogicalLength(0);
    ZuPoint3d a, b;
    if (degeneracy(from, to, ZuContext::gTol, a, b) == Zu::kPosition3d) {
        points.append(a);
        params.append(from);
        if (firstDerivs)
            firstDerivs->append(ZuVector3d::kIdentity);
        if (secondDerivs)
            secondDerivs->append(ZuVector3d::kIdentity);
        return;
    }
    const double step = kZuTwoPi / samplesPerTurn;
    double m = std::floor((to - from) * samplesPerTurn / kZuTwoPi);
    if (std::fabs(from + m * step - to) > kStepReach)
        m += 1.0;
    if (!(m >= 1.0))
        m = 1.0;
    // A count the arrays cannot hold, or none at all, gives no samples.
    if (!(m < static_cast<double>(INT_MAX)))
        return;
    const int count = static_cast<int>(m) + 1;
    // The arrays take their length at once.
    auto grow = [count](auto& array) {
        if (array.physicalLength() < count)
            array.setPhysicalLength(count);
        array.setLogicalLength(count);
        return array.logicalLength() == count;
    };
    bool grown = grow(points) && grow(params);
    if (grown && firstDerivs)
        grown = grow(*firstDerivs);
    if (grown && secondDerivs)
        grown = grow(*secondDerivs);
    if (!grown) {
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        if (firstDerivs)
            firstDerivs->setLogicalLength(0);
        if (secondDerivs)
            secondDerivs->setLogicalLength(0);
        return;
    }

    const double th = theta();
    const double slope = (mEndRadius - mStartRadius) / th, rise = mHeight / th;
    const ZuPoint3d o = axisPoint();
    const ZuVector3d x = startVec(), y = column(1), z = axisVec();
    const ZuVector3d climb = rise * z;
    double r = mStartRadius + slope * from;
    ZuVector3d radial = std::cos(from) * x + std::sin(from) * y;
    ZuVector3d tangential = std::cos(from) * y - std::sin(from) * x;
    ZuVector3d lift = (rise * from) * z;
    const double cs = std::cos(step), sn = std::sin(step);
    double t = from;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Each sample turns the previous directions by the step; the last one by what is
            // left to `to`.
            const bool lastSample = i == count - 1;
            const double h = lastSample ? to - t : step;
            const double c = lastSample ? std::cos(h) : cs, s = lastSample ? std::sin(h) : sn;
            const ZuVector3d e = c * radial + s * tangential;
            tangential = c * tangential - s * radial;
            radial = e;
            r += slope * h;
            lift += (rise * h) * z;
            t = lastSample ? to : from + i * step;
        }
        points[i] = o + r * radial + lift;
        params[i] = t;
        if (firstDerivs)
            (*firstDerivs)[i] = slope * radial + r * tangential + climb;
        if (secondDerivs)
            (*secondDerivs)[i] = -r * radial + (2.0 * slope) * tangential;
    }
}

// ---------------------------------------------------------------------------------------------
// Bound block

ZuImpBoundBlock3d ZuImpHelix::boundBlock(int dimension, const ZuImpInterval& interval,
                                         int oriented) const {
    ZuImpBoundBlock3d block;
    ZuPoint3d a, b;
    const Zu::EntityId kind =
        degeneracy(mInterval.lowerBound(), mInterval.upperBound(), ZuContext::gTol, a, b);
    if (kind == Zu::kPosition3d) {
        block.set(a, a);
        return block;
    }
    if (kind == Zu::kLineSeg3d) {
        // The segment runs over [0, 1] from the point at lo to the point at hi: the range asked
        // of the helix is taken to the segment's parameters first.
        const double lo = mInterval.lowerBound(), span = mInterval.upperBound() - lo;
        const ZuImpInterval range((interval.lowerBound() - lo) / span,
                                  (interval.upperBound() - lo) / span);
        return ZuImpLinearEnt3d(a, b - a, 1, 1).boundBlock(dimension, range, oriented);
    }
    // Over any range the curve stays within the largest radius of its ends about the axis
    // (the radius is linear), between the heights of its ends. Measured along the frame's own
    // columns this holds for a frame that is not orthonormal as well.
    const double th = theta();
    const double slope = (mEndRadius - mStartRadius) / th, rise = mHeight / th;
    const double ta = interval.lowerBound(), tb = interval.upperBound();
    const double f =
        std::fmax(std::fabs(mStartRadius + slope * ta), std::fabs(mStartRadius + slope * tb));
    const ZuVector3d x = startVec(), y = column(1), z = axisVec();
    const ZuPoint3d footA = axisPoint() + (rise * ta) * z;
    block.set(footA - f * (x + y), (2.0 * f) * x, (2.0 * f) * y, (rise * (tb - ta)) * z);
    if (!oriented) {
        ZuPoint3d lo, hi;
        block.getMinMaxPoints(lo, hi);
        block.set(lo, hi);
    }
    block.swell(kBlockSwell);
    return block;
}
