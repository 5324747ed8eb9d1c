// The nearest points of an arc: to a point in closed form (the circle's radial foot, the
// ellipse's normal equation), and the feet of the normals of a circle.

#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "NmMatrix.h"
#include "NmTrigPoly.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "kernel/ZuProjectedMinimum.h"
#include "numeric/NmFinite.h"

namespace {

const double kHalfPi = 1.5707963267948966;
// The bracket width below which the bracket is not narrowed before Newton's method.
const double kNarrowWidth = 2.220446049250313e-16;
// The residual, and the half-width of a bisected bracket, at which a root counts as found.
const double kRootTol = 1.1102230246251565e-15;
const int kNewtonSteps = 44;
// More halvings than there are binary exponents: a march towards the pole that finds no sign
// change by then never will (a value that is not a number, or a pole that holds no root).
const int kMarchSteps = 2200;
// A point farther out than this many radii is placed this far out along its own direction: its
// nearest point moves by a part in 1e100 of the radius, and the squares stay numbers.
const double kFarRatio = 1e100;
// Where an infinite coordinate is placed.
const double kFarAway = 1e300;
// An open side of a straight curve, and the distance that every candidate pair beats.
const double kOpenSide = 1e22;
const double kNoPairYet = 1e21;
// The crossing of a line along the arc's plane is taken whenever the plane gap is at most this.
const double kPlaneGapCap = 1e11;
// The pieces of the range on each of which the nearest point to a line across the plane is
// sought.
const int kLinePieces = 9;

// The normal equation of the ellipse (a cos phi, b sin phi), a >= b > 0, for the point (X, Y):
// the foot of a normal through the point is (a^2 X / (s + a^2), b^2 Y / (s + b^2)) at a root s
// of F(s) = (a X / (s + a^2))^2 + (b Y / (s + b^2))^2 - 1. Above -b^2 F falls from the pole to
// -1, and its root there belongs to the nearest foot.
struct NormalEquation {
    double a2, b2, aX, bY;

    // F and F' at s, the quotients formed before they are squared so that nothing overflows.
    void at(double s, double& f, double& df) const {
        const double iu = 1.0 / (s + a2), iv = 1.0 / (s + b2);
        const double gx = aX * iu, gy = bY * iv;
        f = gx * gx + gy * gy - 1.0;
        df = -2.0 * (gx * gx * iu + gy * gy * iv);
    }
    double value(double s) const {
        const double gx = aX / (s + a2), gy = bY / (s + b2);
        return gx * gx + gy * gy - 1.0;
    }
    // The cosine and sine of the frame angle of the foot at s: the one whose denominator lies
    // farther from its pole as the quotient, the other from it (the root's last bits move the
    // nearer quotient the more).
    void foot(double s, double& cosine, double& sine) const {
        const double u = s + a2, v = s + b2;
        if (std::fabs(u) >= std::fabs(v)) {
            cosine = std::fmax(-1.0, std::fmin(1.0, aX / u));
            sine = std::copysign(std::sqrt(1.0 - cosine * cosine), bY / v);
        } else {
            sine = std::fmax(-1.0, std::fmin(1.0, bY / v));
            cosine = std::copysign(std::sqrt(1.0 - sine * sine), aX / u);
        }
    }
};

// Moves s halfway towards the pole at -b^2 until F(s) >= 0; last receives the value before
// it (F < 0 there). False when no such step is found, or only the pole itself: the root then
// lies closer to the pole than the parameter resolves.
bool marchToPole(const NormalEquation& eq, double& s, double& last) {
    for (int i = 0; i < kMarchSteps; ++i) {
        const double next = 0.5 * (s - eq.b2);
        if (next == s || next + eq.b2 == 0.0)
            return false;
        last = s;
        s = next;
        const double f = eq.value(s);
        if (f >= 0.0)
            return true;
        if (std::isnan(f))
            return false;
    }
    return false;
}

// Newton's method kept inside the bracket of p (F >= 0) and n (F < 0), from est with the F and
// F' given, each step a bisection when the Newton step would leave the bracket or not halve the
// step before the last. The stopping rules of the two roots differ: the nearest foot's search
// (second false) stops a bisection at a small half-width and a Newton step at a small F or on
// reaching the bracket's starting lower end; the second foot's search stops a bisection on
// reaching the F < 0 end and a Newton step at a small F.
double refineRoot(const NormalEquation& eq, double p, double n, double est, double f, double df,
                  bool second) {
    const double startLower = std::fmin(p, n);
    double dxOld = std::fabs(n - p), dx = dxOld;
    for (int step = 0; step < kNewtonSteps; ++step) {
        if (((est - n) * df - f) * ((est - p) * df - f) >= 0.0 ||
            std::fabs(2.0 * f) > std::fabs(dxOld * df)) {
            dxOld = dx;
            dx = 0.5 * (n - p);
            est = p + dx;
            if (second ? est == n : std::fabs(dx) < kRootTol)
                break;
        } else {
            dxOld = dx;
            dx = f / df;
            const double before = est;
            est -= dx;
            if (std::fabs(f) < kRootTol || (!second && step > 0 && est == startLower))
                break;
            // A step too small to move the estimate has found the root to the last bit.
            if (est == before)
                break;
        }
        eq.at(est, f, df);
        // A residual this small at the new estimate is the root: the next pass would bisect
        // away from it (an estimate on a bracket end with F = 0 passes the leaving test) and
        // trade bisections and Newton steps in the rounding until the step count runs out.
        if (std::fabs(f) < kRootTol)
            break;
        if (f >= 0.0)
            p = est;
        else
            n = est;
    }
    return est;
}

// The nearest candidate so far, in plane coordinates about the centre, for the query point
// (x, y): a candidate replaces it only when strictly nearer. Nearer is told by the sign of
// |P - A|^2 - |P - B|^2 = (B - A) . (2 P - A - B), which keeps its digits for points so far out
// that their distances to the candidates agree to the last bit.
struct Nearest {
    double x, y;
    ZuPoint2d at;
    double t;

    void offer(const ZuPoint2d& c, double param) {
        if ((c.x - at.x) * (2.0 * x - at.x - c.x) + (c.y - at.y) * (2.0 * y - at.y - c.y) > 0.0) {
            at = c;
            t = param;
        }
    }
    // Into the frame turned a quarter turn back, (x, y) -> (-y, x).
    void turnFrame() {
        const double x0 = x;
        x = -y;
        y = x0;
        at = ZuPoint2d(-at.y, at.x);
    }
};

// The search for the wells of a trigonometric polynomial's integral: cells of a range, each
// split until it provably holds no root or one root at most, to a depth that reaches the last
// bits of an angle, and within a budget that no well-posed polynomial exhausts.
const int kWellCells = 16;
const int kWellDepth = 52;
const int kWellBudget = 4096;
// The rounding, relative to the size of its coefficients, within which the squared distance
// counts as constant.
const double kWellNoise = 64.0 * 2.220446049250313e-16;

// Calls offer(angle) for every angle in [from, to] at which g, a polynomial of degree 2 in the
// cosine and sine with no heap storage of its own, rises through zero; a cell that stays
// undecided down to the last depth offers its middle. Nothing for a polynomial within the
// rounding of the scale of its values (noise), which has no isolated roots to tell.
template <class Offer>
void forEachRisingRoot(const NmTrigPoly& g, double from, double to, double noise, Offer&& offer) {
    // Bounds of |g'| and |g''| from the harmonics of g: (A + C) / 2 + ((A - C) cos 2t + B sin 2t)
    // / 2 + D cos t + E sin t.
    const double h2 = std::hypot(g.A - g.C, g.B), h1 = std::hypot(g.D, g.E);
    const double m1 = h2 + h1, m2 = 2.0 * h2 + h1;
    if (!(m1 > noise) || !std::isfinite(m1) || !(to > from) || !std::isfinite(to - from))
        return;
    struct Cell {
        double x0, x1, g0, g1;
        int depth;
    } stack[kWellDepth + 2];
    int budget = kWellBudget;
    const double width = (to - from) / kWellCells;
    double x0 = from, g0 = g.value(from);
    for (int i = 1; i <= kWellCells; ++i) {
        const double x1 = i == kWellCells ? to : from + i * width;
        const double g1 = g.value(x1);
        int top = 0;
        stack[top++] = {x0, x1, g0, g1, 0};
        x0 = x1;
        g0 = g1;
        while (top > 0 && budget-- > 0) {
            const Cell c = stack[--top];
            const double w = c.x1 - c.x0;
            // Values of one sign that a slope of at most m1 cannot bring down to zero.
            const bool oneSign = (c.g0 > 0.0 && c.g1 > 0.0) || (c.g0 < 0.0 && c.g1 < 0.0);
            if (oneSign && std::fabs(c.g0) + std::fabs(c.g1) > m1 * w)
                continue;
            double x = 0.5 * (c.x0 + c.x1), f, df;
            g.value(x, f, df);
            if (std::fabs(df) > 0.5 * m2 * w) {
                // g is monotonic across the cell: one root at most, a well when rising.
                if (!(df > 0.0 && c.g0 <= 0.0 && c.g1 >= 0.0))
                    continue;
                double lo = c.x0, hi = c.x1;
                for (int step = 0; step < 2 * kWellDepth && f != 0.0; ++step) {
                    if (f < 0.0)
                        lo = x;
                    else
                        hi = x;
                    double next = x - f / df;
                    if (!(next > lo && next < hi))
                        next = 0.5 * (lo + hi);
                    if (!(next > lo && next < hi) || next == x)
                        break;
                    x = next;
                    g.value(x, f, df);
                }
                offer(x);
                continue;
            }
            if (c.depth >= kWellDepth || !(x > c.x0 && x < c.x1)) {
                offer(x);
                continue;
            }
            stack[top++] = {x, c.x1, f, c.g1, c.depth + 1};
            stack[top++] = {c.x0, x, c.g0, f, c.depth + 1};
        }
    }
}

} // namespace

ZuPoint3d ZuImpEllipArc3d::closestPointTo(const ZuPoint3d& point, double& param,
                                          const ZuTol& tol) const {
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        param = nan;
        return ZuPoint3d(nan, nan, nan);
    }
    ZuPoint3d p = point;
    for (unsigned i = 0; i < 3; ++i)
        if (std::isinf(p[i]))
            p[i] = std::copysign(kFarAway, p[i]);
    // A tolerance that is no usable number recognises no special position.
    const double eps = nmi::usableTol(tol.equalPoint()) ? tol.equalPoint() : 0.0;

    // The frame of positive radii: K(t) = O + R cos(t + off) U' + r sin(t + off) V'.
    const double R = std::fabs(mMajorRadius), r = std::fabs(mMinorRadius);
    const ZuVector3d u = mMajorRadius < 0.0 ? -mMajorAxis : mMajorAxis;
    const ZuVector3d v = mMinorRadius < 0.0 ? -mMinorAxis : mMinorAxis;
    const ZuVector3d w = p - mCenter;
    double x = w.dotProduct(u), y = w.dotProduct(v);
    const double far = std::fmax(std::fabs(x), std::fabs(y)), radius = std::fmax(R, r);
    if (radius > 0.0 && far > kFarRatio * radius) {
        x *= kFarRatio * radius / far;
        y *= kFarRatio * radius / far;
    }
    const auto inRange = [&](double theta) { return theta >= mStartParam && theta <= mEndParam; };

    // The ends first; a tie keeps the start.
    const auto planar = [&](double at) {
        const ZuVector3d d = evalPoint(at) - mCenter;
        return ZuPoint2d(d.dotProduct(u), d.dotProduct(v));
    };
    Nearest best{x, y, planar(mStartParam), mStartParam};
    best.offer(planar(mEndParam), mEndParam);

    if (R * eps > std::fabs(R - r)) {
        // A circle: the radial foot is the nearest point wherever it lies on the arc.
        if (std::hypot(x, y) > eps) {
            double theta = std::atan2(y, x) - mParamOffset;
            normalizeParam(theta);
            if (inRange(theta))
                best.t = theta;
        }
        param = best.t;
        return evalPoint(best.t);
    }

    // The larger radius on the first axis of the frame; the frame angle phi is the parameter
    // phi - J, and the ellipse is (a cos phi, b sin phi) there.
    double a, b, J;
    if (r > R) {
        a = r;
        b = R;
        best.turnFrame();
        J = mParamOffset + kHalfPi;
    } else {
        a = R;
        b = r;
        J = mParamOffset;
    }
    const double X = best.x, Y = best.y;
    const auto offer = [&](double theta, double cosine, double sine) {
        if (inRange(theta))
            best.offer(ZuPoint2d(a * cosine, b * sine), theta);
    };

    if (std::fabs(X) <= a * eps) {
        // On the minor axis the distance is concave in sin phi: a vertex is nearest.
        const bool upper = Y >= -b * eps;
        double sine = upper ? 1.0 : -1.0;
        double theta = (upper ? kHalfPi : -kHalfPi) - J;
        normalizeParam(theta);
        if (!inRange(theta)) {
            theta = -(theta + J) - J;
            normalizeParam(theta);
            sine = -sine;
        }
        offer(theta, 0.0, sine);
        param = best.t;
        return evalPoint(best.t);
    }

    // On the major axis (or a flat ellipse) the distance is convex in cos phi, least at
    // a X / (a^2 - b^2) between the evolute's cusps, else at the vertex on X's side.
    const auto onMajorAxis = [&]() {
        double theta;
        if (std::fabs(X) < (a * a - b * b) / a) {
            const double cosine = a * X / (a * a - b * b);
            double sine = std::sqrt(std::fmax(0.0, 1.0 - cosine * cosine));
            theta = std::atan2(sine, cosine) - J;
            normalizeParam(theta);
            if (!inRange(theta)) {
                theta = -(J + theta) - J;
                sine = -sine;
                normalizeParam(theta);
            }
            offer(theta, cosine, sine);
        } else if (X < -a * eps) {
            theta = -kZuPi - J;
            normalizeParam(theta);
            offer(theta, -1.0, 0.0);
        } else {
            theta = -J;
            normalizeParam(theta);
            offer(theta, 1.0, 0.0);
        }
        param = best.t;
        return evalPoint(best.t);
    };
    if (std::fabs(Y) <= b * eps || b == 0.0)
        return onMajorAxis();

    const NormalEquation eq{a * a, b * b, a * X, b * Y};
    // The foot at the root s, as the ellipse's point at the foot's angle: near a pole the
    // root's last bits would leave the foot itself off the ellipse by more than the distances
    // of the candidates differ.
    const auto offerFoot = [&](double s) {
        double cosine, sine;
        eq.foot(s, cosine, sine);
        double theta = std::atan2(sine, cosine) - J;
        normalizeParam(theta);
        if (!inRange(theta))
            return false;
        offer(theta, cosine, sine);
        return true;
    };

    // The nearest foot: F(s0) <= 0 at s0, the root lies between s0 and the pole at -b^2.
    const double s0 = std::fmax(std::sqrt(2.0) * std::fabs(eq.aX) - eq.a2,
                                std::sqrt(2.0) * std::fabs(eq.bY) - eq.b2);
    double f0, df0;
    eq.at(s0, f0, df0);
    bool nearestOnArc = false;
    if (f0 >= 0.0) {
        // s0 solves the equation already, up to rounding.
        nearestOnArc = offerFoot(s0);
    } else {
        double s = s0, last = s0;
        if (!marchToPole(eq, s, last)) {
            // The root lies closer to the pole than the parameter resolves: Y is zero at
            // working precision.
            return onMajorAxis();
        }
        double lower = s, upper = last;
        double width = last - s;
        if (width > kNarrowWidth) {
            double at = s;
            for (;;) {
                width *= 0.5;
                const double next = at + width;
                if (next == at) {
                    lower = at;
                    break;
                }
                lower = at;
                at = next;
                if (eq.value(at) < 0.0) {
                    upper = at;
                    break;
                }
            }
        }
        double f, df;
        eq.at(upper, f, df);
        nearestOnArc = offerFoot(refineRoot(eq, lower, upper, 0.5 * (lower + upper), f, df, false));
    }

    if (!nearestOnArc) {
        // A point inside the evolute has a second foot, the root between the minimum of F on
        // (-a^2, -b^2) and the pole at -b^2.
        const double ratio = eq.aX / eq.bY;
        const double q = std::cbrt(ratio * ratio);
        const double sMin = -(q * eq.b2 + eq.a2) / (q + 1.0);
        if (std::isfinite(sMin) && eq.value(sMin) < 0.0) {
            double s = sMin, last = sMin;
            if (!marchToPole(eq, s, last))
                return onMajorAxis();
            const double est = 0.5 * (last + s);
            double f, df;
            eq.at(est, f, df);
            offerFoot(refineRoot(eq, s, last, est, f, df, true));
        }
    }
    param = best.t;
    return evalPoint(best.t);
}

ZuPoint3d ZuImpEllipArc3d::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    double param;
    return closestPointTo(p, param, tol);
}

void ZuImpEllipArc3d::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                        const ZuTol& tol) const {
    double param;
    const ZuPoint3d q = closestPointTo(p, param, tol);
    onThis.setCurve(*this);
    setPoint(onThis, param, q);
}

void ZuImpEllipArc3d::getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                                        ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const {
    // The implementation kinds, not the public ones: as presented, a circular arc is no
    // elliptical kind and a 2D line no 3D one, and handing such a curve to its own dispatch
    // would hand it back here.
    if (other.isKindOf(Zu::kLinearEnt3d, 0)) {
        getClosestPointToLine(static_cast<const ZuImpLinearEnt3d&>(other), onThis, onOther, tol);
        return;
    }
    if (other.isKindOf(Zu::kEllipArc3d, 0)) {
        getClosestPointToArc(static_cast<const ZuImpEllipArc3d&>(other), onThis, onOther, tol);
        return;
    }
    other.getClosestPointTo(*this, onOther, onThis, tol);
}

void ZuImpEllipArc3d::getClosestPointToLine(const ZuImpLinearEnt3d& line,
                                            ZuImpPointOnCurve3d& onThis,
                                            ZuImpPointOnCurve3d& onLine, const ZuTol& tol) const {
    const ZuTol& gTol = ZuContext::gTol;
    const double eps = nmi::usableTol(tol.equalPoint()) ? tol.equalPoint() : 0.0;
    onThis.setCurve(*this);
    onLine.setCurve(line);
    onLine.setParameter(0.0);
    const ZuPoint3d l0 = onLine.point();
    const ZuVector3d d = onLine.deriv(1);
    const double dd = d.dotProduct(d);
    if (!(dd > 0.0)) {
        // A line that does not move is its base point.
        double t;
        closestPointTo(l0, t, tol);
        onThis.setParameter(t);
        return;
    }
    ZuImpInterval range;
    line.getInterval(range, 0, 0);
    const double lo = range.isBoundedBelow() ? range.lowerBound() : -kOpenSide;
    const double hi = range.isBoundedAbove() ? range.upperBound() : kOpenSide;

    double best = kNoPairYet, bestArc = mStartParam, bestLine = 0.0;
    const auto store = [&](double arcParam, double lineParam) {
        onThis.setParameter(arcParam);
        onLine.setParameter(lineParam);
    };
    const auto lineParamOf = [&](const ZuPoint3d& q) { return (q - l0).dotProduct(d) / dd; };
    const ZuVector3d n = mMajorAxis.crossProduct(mMinorAxis);
    const ZuVector3d w0 = l0 - mCenter;
    const double R = mMajorRadius, r = mMinorRadius;
    const double du = mMajorAxis.dotProduct(d), dv = mMinorAxis.dotProduct(d);
    const double span = du * du * r * r + dv * dv * R * R;

    NmMatrix system;
    const bool along = std::fabs(n.dotProduct(d)) < eps && span > 0.0;
    if (along)
        system.reset(2, 2);
    if (along && system.rowDim() == 2) {
        // The point where the ellipse runs parallel to the line, and the diameter through it.
        const double g = std::sqrt(span);
        const double wU = -dv * R * R / g, wV = du * r * r / g;
        const ZuVector3d e = wU * mMajorAxis + wV * mMinorAxis;
        system(0, 0) = wU;
        system(0, 1) = du;
        system(1, 0) = wV;
        system(1, 1) = dv;
        NmVector rhs(2);
        rhs[0] = w0.dotProduct(mMajorAxis);
        rhs[1] = w0.dotProduct(mMinorAxis);
        system.solve(rhs, eps);
        double kappa = rhs[0];
        const double lambda = rhs[1];
        if (kappa > 1.0 - eps)
            kappa = 1.0;
        if (kappa < eps - 1.0)
            kappa = -1.0;
        const double gap = std::fabs(w0.dotProduct(n));
        const auto take = [&](const ZuPoint3d& k, double lineParam) {
            const double arcParam = paramOf(k, gTol);
            if (!(arcParam >= mStartParam && arcParam <= mEndParam && lineParam >= lo &&
                  lineParam <= hi && gap <= kPlaneGapCap))
                return false;
            store(arcParam, lineParam);
            return true;
        };
        if (kappa == 1.0 || kappa == -1.0) {
            const ZuPoint3d k = mCenter + kappa * e;
            if (take(k, lineParamOf(k)))
                return;
        } else {
            // The line seen along the normal crosses the ellipse twice about the diameter.
            const double mu = std::sqrt(std::fmax(
                0.0, (R * R * r * r - kappa * kappa * (wU * wU * r * r + wV * wV * R * R)) / span));
            const ZuPoint3d mid = mCenter + kappa * e;
            if (take(mid - mu * d, -lambda - mu) || take(mid + mu * d, -lambda + mu))
                return;
        }
    } else {
        const auto offer = [&](double t) {
            const ZuPoint3d q = evalPoint(t);
            const double nu = lineParamOf(q);
            if (!(nu >= lo && nu <= hi))
                return;
            const double dist = (q - l0 - nu * d).length();
            if (dist < best) {
                best = dist;
                bestArc = t;
                bestLine = nu;
            }
        };
        // Across the plane: the least distance to the carrier on each piece of the range, the
        // arc evaluated in closed form as its evaluator record would hold it (the axes scaled by
        // the radii), so that no record is taken.
        class ClosedForm {
        public:
            explicit ClosedForm(const ZuImpEllipArc3d& arc)
                : mArc(arc), mScaledMajor(arc.mMajorAxis), mScaledMinor(arc.mMinorAxis) {
                mScaledMajor *= arc.mMajorRadius;
                mScaledMinor *= arc.mMinorRadius;
            }
            void at(double t) {
                if (mParam == t)
                    return;
                mParam = t;
                const double a = adjustParam(mArc.mParamOffset + t);
                mCos = std::cos(a);
                mSin = std::sin(a);
                mPoint = mArc.mCenter + mCos * mScaledMajor + mSin * mScaledMinor;
            }
            ZuPoint3d point() const { return mPoint; }
            ZuVector3d deriv1() const { return mCos * mScaledMinor - mSin * mScaledMajor; }
            ZuVector3d deriv2() const { return mArc.mCenter - mPoint; }

        private:
            const ZuImpEllipArc3d& mArc;
            ZuVector3d mScaledMajor, mScaledMinor;
            double mParam = std::numeric_limits<double>::quiet_NaN();
            double mCos = 1.0, mSin = 0.0;
            ZuPoint3d mPoint;
        } closedForm(*this);
        const ZuVector3d view = zuiViewDirection(d);
        const double h = (mEndParam - mStartParam) / kLinePieces;
        for (int i = 0; i < kLinePieces; ++i) {
            const double a0 = mStartParam + i * h;
            offer(zuiMinimalPoint(closedForm, l0, a0, i + 1 == kLinePieces ? mEndParam : a0 + h,
                                  view, eps));
        }
        // A piece that holds a well of the distance and the crest beside it has slopes of one
        // sign at both its ends, and the search on it answers an end. The squared distance to
        // the carrier is a quadratic in the cosine and sine of the angle: the roots of its
        // derivative are every well there is, and each is offered too.
        const ZuVector3d unit = d / std::sqrt(dd);
        const auto across = [&](const ZuVector3d& v) { return v - v.dotProduct(unit) * unit; };
        const ZuVector3d pa = across(R * mMajorAxis), pb = across(r * mMinorAxis);
        const ZuVector3d pw = across(-w0);
        const NmTrigPoly squared(pa.dotProduct(pa), 2.0 * pa.dotProduct(pb), pb.dotProduct(pb),
                                 2.0 * pw.dotProduct(pa), 2.0 * pw.dotProduct(pb),
                                 pw.dotProduct(pw));
        NmTrigPoly slope;
        squared.derivative(slope);
        const double scale = std::fabs(squared.A) + std::fabs(squared.B) + std::fabs(squared.C) +
                             std::fabs(squared.D) + std::fabs(squared.E);
        const double from = mStartParam + mParamOffset;
        forEachRisingRoot(slope, from, from + std::fmin(mEndParam - mStartParam, kZuTwoPi),
                          kWellNoise * scale, [&](double angle) {
                              double t = angle - mParamOffset;
                              normalizeParam(t);
                              if (t >= mStartParam && t <= mEndParam)
                                  offer(t);
                          });
    }
    // The arc's ends, with their nearest points on the line. Across the plane the pieces'
    // searches see only the carrier, and miss an end of the arc whose nearest point lies
    // inside a segment while the carrier's foot of the wells lies beyond it.
    for (const double end : {mStartParam, mEndParam}) {
        const ZuPoint3d q = evalPoint(end);
        line.getClosestPointTo(q, onLine, gTol);
        const double dist = q.distanceTo(onLine.point());
        if (dist < best) {
            best = dist;
            bestArc = end;
            bestLine = onLine.parameter();
        }
    }
    // The line's bounded ends.
    for (const double end : {lo, hi}) {
        if (!(std::fabs(end) < kNoPairYet))
            continue;
        const ZuPoint3d p = l0 + end * d;
        double t;
        const double dist = p.distanceTo(closestPointTo(p, t, tol));
        if (dist < best) {
            best = dist;
            bestArc = t;
            bestLine = end;
        }
    }
    store(bestArc, bestLine);
}

void ZuImpEllipArc3d::getClosestPointToArc(const ZuImpEllipArc3d& other,
                                           ZuImpPointOnCurve3d& onThis,
                                           ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const {
    ZuImpPlanarEnt common;
    if (!isCircular(tol) || !other.isCircular(tol) || !isCoplanarWith(other, common, tol)) {
        // The abstract curve's pair search, which hands nothing back to either arc.
        ZuImpCurve3d::getClosestPointTo(other, onThis, onOther, tol);
        return;
    }
    ZuPoint3d mine, theirs;
    double tMine = mStartParam, tTheirs = other.mStartParam;
    bool found = false;
    if (!mCenter.isEqualTo(other.mCenter, tol)) {
        // The full circles: a common point within both arcs is the pair, or else the nearest
        // points of the circles on the line of centres, when both lie on their arcs.
        ZuImpEllipArc3d wholeMine(*this), wholeTheirs(other);
        wholeMine.setAngles(startAngle(), startAngle() + kZuTwoPi);
        wholeTheirs.setAngles(other.startAngle(), other.startAngle() + kZuTwoPi);
        int count = 0, tangent = 0;
        ZuPoint3d q1, q2;
        WyArray<ZuPoint3d> points1, points2;
        if (wholeMine.intersectWithArc(wholeTheirs, count, q1, q2, tangent, tol)) {
            points1.append(q1);
            if (count > 1)
                points1.append(q2);
            testIntPoints(other, count, points1, tol);
            if (count > 0) {
                mine = theirs = points1[0];
                found = true;
            }
        } else {
            const ZuVector3d d = (other.mCenter - mCenter).normal(ZuContext::gTol);
            // A negative radius (a negative scale) runs round the same circle.
            const double r1 = std::fabs(mMajorRadius), r2 = std::fabs(other.mMajorRadius);
            ZuPoint3d a = mCenter + r1 * d;
            if (other.isInside(a, tol))
                a = mCenter - r1 * d;
            ZuPoint3d b = other.mCenter - r2 * d;
            if (isInside(b, tol))
                b = other.mCenter + r2 * d;
            points1.append(a);
            points2.append(b);
            count = points1.length() == 1 && points2.length() == 1 ? 1 : 0;
            testIntPoints(other, count, points1, points2, tol);
            if (count > 0) {
                mine = points1[0];
                theirs = points2[0];
                found = true;
            }
        }
        if (found) {
            tMine = paramOf(mine, tol);
            tTheirs = other.paramOf(theirs, tol);
        }
    }
    // Concentric circles, and pairs off the arcs: an end of one arc and its nearest point on
    // the other.
    if (!found && !boundaryClosestPoints(other, mine, theirs, tMine, tTheirs, tol)) {
        mine = evalPoint(tMine);
        theirs = other.evalPoint(tTheirs);
    }
    onThis.setCurve(*this);
    onOther.setCurve(other);
    setPoint(onThis, tMine, mine);
    other.setPoint(onOther, tTheirs, theirs);
}

int ZuImpEllipArc3d::getNormalPoint(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                    const ZuTol& tol) const {
    if (!isCircular(tol))
        return ZuImpCurve3d::getNormalPoint(p, onThis, tol);
    const ZuImpPlanarEnt plane(mCenter, mMajorAxis, mMinorAxis, 0);
    ZuPoint2d uv;
    if (!plane.isOn(p, uv, tol) || p.isEqualTo(mCenter, tol))
        return 0;
    ZuVector3d dir = p - mCenter;
    const double len = dir.length();
    if (len > ZuContext::gTol.equalVector())
        dir /= len;
    struct Foot {
        ZuPoint3d point;
        double param;
        bool onArc;
    } feet[2] = {{mCenter + mMajorRadius * dir, 0.0, false},
                 {mCenter - mMajorRadius * dir, 0.0, false}};
    for (Foot& f : feet) {
        f.param = paramOf(f.point, tol);
        double angle = f.param;
        f.onArc = zuiWrapAngleToRange(mStartParam, 0.0, mEndParam, angle) ||
                  f.point.isEqualTo(startPoint(), tol) || f.point.isEqualTo(endPoint(), tol);
    }
    const Foot* chosen = nullptr;
    if (feet[0].onArc && feet[1].onArc) {
        // The guess decides; a tie takes the foot opposite p.
        const ZuPoint3d guess = onThis.point();
        chosen =
            guess.distanceTo(feet[1].point) > guess.distanceTo(feet[0].point) ? &feet[0] : &feet[1];
    } else if (feet[0].onArc) {
        chosen = &feet[0];
    } else if (feet[1].onArc) {
        chosen = &feet[1];
    } else {
        return 0;
    }
    onThis.setCurve(*this);
    setPoint(onThis, chosen->param, chosen->point);
    return 1;
}
