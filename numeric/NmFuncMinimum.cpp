#include <cmath>

#include "NmFunc.h"
#include "numeric/NmFinite.h"
#include "numeric/NmFuncC1.h"
#include "numeric/NmFuncConst.h"

using namespace nmfunc;

namespace {

// Start point of a minimisation when the caller's x is not strictly inside: nearer the lower end,
// or the midpoint when the ends are level within tol.
void chooseStart(double a, double& x, double b, double fa, double fb, double tol) {
    if (x > a && x < b)
        return;
    if (fa < fb - tol)
        x = kGoldenLong * a + kGoldenShort * b;
    else if (fa > fb + tol)
        x = kGoldenShort * a + kGoldenLong * b;
    else
        x = 0.5 * (a + b);
}

// Whether a minimisation over [a, b] with tol can start: a bracket of numbers and a usable
// tolerance. Otherwise it fails at once and leaves its variables as they were.
bool canMinimise(double a, double b, double tol) {
    return std::isfinite(a) && std::isfinite(b) && nmi::usableTol(tol);
}

// A minimum whose value is not a number is no answer, whatever the search reported.
int valueResult(int result, double fx) {
    return std::isnan(fx) ? 0 : result;
}

// The opening of a minimisation over [a, b]: the end values fa and fb, the start point x (chosen
// by chooseStart) and its value fx. True when the start is below both ends by more than tol, so
// that [a, b] brackets a minimum around it.
bool startBelowEnds(const NmFunc& f, double a, double& x, double b, double& fx, double& fa,
                    double& fb, double tol) {
    fa = f.compute(a);
    fb = f.compute(b);
    chooseStart(a, x, b, fa, fb, tol);
    fx = f.compute(x);
    return fx < fa - tol && fx < fb - tol;
}

void takeLowerEnd(double a, double& x, double b, double& fx, double fa, double fb) {
    if (fb < fa) {
        x = b;
        fx = fb;
    } else {
        x = a;
        fx = fa;
    }
}

// Width, relative to the bracket, below which the search toward the lower end stops.
const double kTowardEndWidth = 1e-9;
// Distance from x, relative to the bracket, within which a parabolic step reproduces x.
const double kReproduceWidth = 1e-3;

} // namespace

// The start point is not below both ends. Before the lower end is taken as the minimum, points
// between the start and that end are probed, each 0.618 of the remaining way toward it: f can
// dip below the end value in between (a minimum near the end), and the first point found lower
// than both the end and the previous probe brackets that minimum. A monotone f reaches the end.
int NmFunc::minimumTowardEnd(double& a, double& x, double& b, double& fx, double fa, double fb,
                             double tol) const {
    const double e = (fb < fa) ? b : a;
    const double fe = (fb < fa) ? fb : fa;
    double near = x, fnear = fx;
    const double stopWidth = kTowardEndWidth * std::fabs(b - a);
    for (int probe = 0; probe < kMinimiserCap; ++probe) {
        const double u = kGoldenShort * near + kGoldenLong * e;
        if (u == near || u == e || !(std::fabs(e - u) > stopWidth))
            break;
        const double fu = compute(u);
        if (fu < fe - tol && fu < fnear) {
            a = near < e ? near : e;
            b = near < e ? e : near;
            x = u;
            fx = fu;
            return minInBracket(a, x, b, fx, tol);
        }
        near = u;
        fnear = fu;
    }
    x = e;
    fx = fe;
    return 1;
}

int NmFunc::minimum(double& a, double& x, double& b, double& fx, double tol) const {
    if (!canMinimise(a, b, tol))
        return 0;
    double fa, fb;
    const int result = startBelowEnds(*this, a, x, b, fx, fa, fb, tol)
                           ? minInBracket(a, x, b, fx, tol)
                           : minimumTowardEnd(a, x, b, fx, fa, fb, tol);
    return valueResult(result, fx);
}

int NmFunc::minimum(double& x, double& fx, double tol) const {
    double lo = mLo, hi = mHi;
    return minimum(lo, x, hi, fx, tol);
}

// Parabolic steps through three points, each kept within the inner halves of the bracket.
int NmFunc::minInBracket(double& a, double& x, double& b, double& fx, double tol) const {
    double fa = compute(a);
    double fb = compute(b);
    if (!(x > a && x < b))
        x = 0.5 * (a + b);
    fx = compute(x);
    if (!(fx < fa && fx < fb)) {
        takeLowerEnd(a, x, b, fx, fa, fb);
        return 1;
    }
    for (int iteration = 0; iteration < kMinimiserCap; ++iteration) {
        const double A = (fx - fa) * (b - a);
        const double B = (fb - fa) * (x - a);
        double u = a - 0.5 * (A * (b - a) - B * (x - a)) / (B - A);
        const double lower = 0.5 * (a + x), upper = 0.5 * (x + b);
        if (u < lower)
            u = lower;
        else if (u > upper)
            u = upper;
        // The vertex reproduces x to the resolution of doubles (or the three points no longer
        // define a parabola). Going on would squeeze an end onto x, after which the parabolas
        // are not numbers.
        const double resolution =
            4.0 * kEps * std::fmax(std::fabs(x), std::fmax(std::fabs(a), std::fabs(b)));
        double fu;
        if (std::isnan(u) || std::fabs(u - x) <= resolution) {
            // That is the minimum when f rises on both sides of x. Three points placed
            // symmetrically about a point that is no minimum (level ends about the midpoint)
            // have their vertex there as well, so x is compared with two neighbours first.
            const double d = kReproduceWidth * (b - a);
            const double l = std::fmax(x - d, lower), r = std::fmin(x + d, upper);
            const double fl = compute(l), fr = compute(r);
            if (!(fl < fx) && !(fr < fx))
                return 1;
            u = fl < fr ? l : r;
            fu = fl < fr ? fl : fr;
        } else {
            fu = compute(u);
            // A vertex next to x whose value f cannot tell from fx reproduces x as far as the
            // values go: the far end would otherwise never move and the search never end.
            if (std::fabs(u - x) <= kReproduceWidth * (b - a) && std::fabs(fu - fx) <= tol) {
                if (fu < fx) {
                    x = u;
                    fx = fu;
                }
                return 1;
            }
        }
        if (!(fu < fx)) {
            if (u < x) {
                a = u;
                fa = fu;
            } else {
                b = u;
                fb = fu;
            }
            const double w = 0.5 * (x + u);
            const double fw = compute(w);
            if (!(fw < fx))
                continue;
            u = w;
            fu = fw;
        }
        if (u < x) {
            b = x;
            fb = fx;
        } else {
            a = x;
            fa = fx;
        }
        x = u;
        fx = fu;
        if (fb - fx < tol && fa - fx < tol)
            return 1;
    }
    return 0;
}

int NmFuncC1::minimum(double& a, double& x, double& b, double& fx, double tol) const {
    if (!canMinimise(a, b, tol))
        return 0;
    const int result = minimumWithSlopes(a, x, b, fx, tol);
    return valueResult(result, fx);
}

int NmFuncC1::minimumWithSlopes(double& a, double& x, double& b, double& fx, double tol) const {
    double fa, fb;
    if (startBelowEnds(*this, a, x, b, fx, fa, fb, tol))
        return minInBracket(a, x, b, fx, tol);
    if (fx > fa - tol && fx > fb - tol)
        return minimumTowardEnd(a, x, b, fx, fa, fb, tol);

    const auto zeroSlope = [tol](double d) { return std::fabs(d) < tol ? 0.0 : d; };
    const double da = zeroSlope(slope(a));
    const double db = zeroSlope(slope(b));
    const double dx = zeroSlope(slope(x));
    if (fa < fx + tol && fx < fb + tol) {
        if (dx >= 0.0 && da >= 0.0) {
            x = a;
            fx = fa;
            return 1;
        }
        if (dx >= 0.0) {
            b = x;
            return minInBracket(a, x, b, fx, tol);
        }
        const double aBefore = a;
        if (!minInBracket(a, x, b, fx, tol))
            return 0;
        if (fx > fa) {
            // a is lower; where f falls from a into the bracket a point between is lower still.
            if (da < 0.0) {
                double lo = aBefore, hi = x;
                return minimumTowardEnd(lo, x, hi, fx, fa, fx, tol);
            }
            x = aBefore;
            fx = fa;
        }
        return 1;
    }
    if (dx <= 0.0 && db <= 0.0) {
        x = b;
        fx = fb;
        return 1;
    }
    if (dx <= 0.0) {
        a = x;
        return minInBracket(a, x, b, fx, tol);
    }
    const double bBefore = b;
    if (!minInBracket(a, x, b, fx, tol))
        return 0;
    if (fx > fb) {
        if (db > 0.0) {
            double lo = x, hi = bBefore;
            return minimumTowardEnd(lo, x, hi, fx, fx, fb, tol);
        }
        x = bBefore;
        fx = fb;
    }
    return 1;
}

int NmFuncC1::minimum(double& x, double& fx, double tol) const {
    return NmFunc::minimum(x, fx, tol);
}

// Bisects on the sign of f', weighting each trial toward the flatter end. A caller's inner
// point is tried first, keeping the search in the well the caller found; since a zero slope may
// as well be a maximum, it stops the search only where f is no higher than at that point.
int NmFuncC1::minInBracket(double& a, double& x, double& b, double& fx, double tol) const {
    const bool haveStart = x > a && x < b;
    const double start = x;
    double fStart = 0.0;
    bool haveStartValue = false;
    double da = slope(a);
    double db = slope(b);
    if (!(da <= -tol && db >= tol)) {
        const double fa = compute(a);
        const double fb = compute(b);
        if (std::fabs(fa) > tol || std::fabs(fb) > tol) {
            // The end slopes do not enclose a minimum, but an inner point of the caller's below
            // both ends does; the lower end is then no minimum, and the values alone find one.
            if (haveStart) {
                const double fs = compute(start);
                if (fs < fa && fs < fb)
                    return NmFunc::minInBracket(a, x, b, fx, tol);
                // Nor is the lower end a minimum where f falls from it into the bracket: the
                // points between the start and that end are probed for one below it.
                if (fb < fa ? db >= tol : da <= -tol) {
                    x = start;
                    fx = fs;
                    return minimumTowardEnd(a, x, b, fx, fa, fb, tol);
                }
            }
            takeLowerEnd(a, x, b, fx, fa, fb);
            return 1;
        }
    }
    const double s = tol * std::fmax(-da, db);
    bool haveValue = false;
    for (int iteration = 0; iteration < kMinimiserCap; ++iteration) {
        if (haveStart && iteration == 0)
            x = start;
        else if (db - tol > -da)
            x = kGoldenLong * a + kGoldenShort * b;
        else if (-da > db + tol)
            x = kGoldenShort * a + kGoldenLong * b;
        else
            x = 0.5 * (a + b);
        const double d = slope(x);
        if (b - a < tol)
            break;
        // At the caller's own point a vanishing slope may as well mark the maximum between two
        // wells: the search goes on to one side, and the start is kept when it stays lowest.
        const bool atStart = haveStart && iteration == 0;
        if (!atStart && std::fabs(d) < s) {
            if (!haveStart)
                break;
            if (!haveStartValue) {
                fStart = compute(start);
                haveStartValue = true;
            }
            fx = compute(x);
            haveValue = true;
            if (!(fx > fStart))
                break;
            // A stationary point above the start: the minimum lies on the start's side.
            haveValue = false;
            if (start < x) {
                b = x;
                db = d;
            } else {
                a = x;
                da = d;
            }
            continue;
        }
        if (d * da > 0.0) {
            a = x;
            da = d;
        } else {
            b = x;
            db = d;
        }
    }
    if (!haveValue)
        fx = compute(x);
    if (haveStart) {
        if (!haveStartValue)
            fStart = compute(start);
        if (fStart < fx) {
            x = start;
            fx = fStart;
        }
    }
    return 1;
}
