// Where an offset curve runs backwards against its base: the stretches where the distance
// exceeds the radius of curvature on the offset's side, from the roots of the reversal
// function f = |c'|^3 + d c' . (n x c''), whose sign is that of the offset's speed along c'.

#include <cmath>

#include "NmVector.h"
#include "WyArray.h"
#include "ZuImpInterval.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"
#include "ZuMatrix3d.h"
#include "ZuUtil.h"
#include "numeric/NmFuncC1.h"

namespace {

const double kEps = 2.220446049250313e-16;
// Roots closer than this are one, and so are a root and a bound.
const double kSameRoot = 1e-6;

// The record of the two callbacks: the normal, the distance and a point of its own on the
// innermost base, evaluated in the base's own parameter.
struct ReversalData {
    ReversalData(const ZuVector3d& normal, double distance, const ZuImpCurve3d& base)
        : n(normal), d(distance), onBase(base) {}
    ZuVector3d n;
    double d;
    ZuImpPointOnCurve3d onBase;

    void at(double t) {
        if (!(onBase.parameter() == t))
            onBase.setParameter(t);
    }
};

// f(t) = |c'|^3 + d c' . (n x c'').
double offsetCuspFunction(void* handle, double t) {
    ReversalData& h = *static_cast<ReversalData*>(handle);
    h.at(t);
    const ZuVector3d c1 = h.onBase.deriv(1), c2 = h.onBase.deriv(2);
    const double s = c1.length();
    return s * s * s + h.d * c1.dotProduct(h.n.crossProduct(c2));
}

// f'(t) = 3 |c'| (c' . c'') + d c' . (n x c''').
double offsetCuspDerivative(void* handle, double t) {
    ReversalData& h = *static_cast<ReversalData*>(handle);
    h.at(t);
    const ZuVector3d c1 = h.onBase.deriv(1), c2 = h.onBase.deriv(2), c3 = h.onBase.deriv(3);
    return 3.0 * c1.length() * c1.dotProduct(c2) + h.d * c1.dotProduct(h.n.crossProduct(c3));
}

// The roots of f over the knot spans of a NURBS base, four steps per span; false when the
// break hook stops the search.
bool rootsOverKnots(const NmFuncC1& f, const ZuKnotVector& knots, int room, double tol,
                    WyArray<double>& out) {
    WyArray<double> distinct;
    knots.getDistinctKnots(distinct);
    NmVector roots(room > 0 ? room : 1);
    int count = 0, leftDone = 0, rightDone = 0;
    for (int i = 0; i + 1 < distinct.length(); ++i) {
        const double k0 = distinct[i], k1 = distinct[i + 1], h = (k1 - k0) / 4.0;
        for (int step = 0; step < 4; ++step) {
            if (ZuUtil::gBreakFunc && ZuUtil::gBreakFunc())
                return false;
            const double a = k0 + step * h, b = step == 3 ? k1 : k0 + (step + 1) * h;
            f.collectRoots(roots, count, leftDone, rightDone, a, b, tol);
            leftDone = rightDone;
            rightDone = 0;
        }
    }
    for (int i = 0; i < count && i < roots.dim(); ++i)
        out.append(roots[i]);
    // An exchange sort: the lists are short.
    for (int i = 0; i < out.length(); ++i)
        for (int j = i + 1; j < out.length(); ++j)
            if (out[j] < out[i]) {
                const double swap = out[i];
                out[i] = out[j];
                out[j] = swap;
            }
    return true;
}

} // namespace

bool ZuImpOffsetCurve3d::vanishDerivs(WyArray<double>& starts, WyArray<double>& ends,
                                      int pieces) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    const double lower = mInterval.lowerBound(), upper = mInterval.upperBound();
    WyArray<double> roots;
    double scale = 0.0;
    if (c) {
        ReversalData data(n, d, *c);
        for (int k = 0; k <= 5; ++k)
            scale = std::fmax(
                scale, std::fabs(offsetCuspFunction(&data, lower + k * (upper - lower) / 5)));
        scale *= 1000.0;
        const NmFuncC1 f(&data, offsetCuspFunction, offsetCuspDerivative, std::fmin(lower, upper),
                         std::fmax(lower, upper));
        if (mBase && mBase->isKindOf(Zu::kNurbCurve3d, 0)) {
            if (!rootsOverKnots(f, static_cast<const ZuImpSplineEnt3d*>(mBase)->knots(), pieces,
                                scale * kEps, roots))
                return false;
        } else {
            NmVector found;
            f.allRoots(pieces, found, scale);
            for (int i = 0; i < found.dim(); ++i)
                roots.append(found[i]);
        }
        // Roots that are one.
        for (int i = roots.length() - 1; i >= 1; --i)
            if (roots[i] - roots[i - 1] < kSameRoot)
                roots.removeAt(i);
        // A closed periodic offset meets itself at the seam: a root at each end is none.
        double period = 0.0;
        if (roots.length() >= 2 && roots[0] - lower < kSameRoot &&
            upper - roots[roots.length() - 1] < kSameRoot && isPeriodic(period, 0) &&
            std::fabs((upper - lower) - period) < kSameRoot) {
            roots.removeAt(roots.length() - 1);
            roots.removeAt(0);
        }
        // The bounds stand in as ends, and the roots where f keeps its sign go.
        const bool none = roots.length() == 0;
        const bool lowerPut = none || !(roots[0] - lower < kSameRoot);
        const bool upperPut = none || !(upper - roots[roots.length() - 1] < kSameRoot);
        if (lowerPut)
            roots.insertAt(0, lower);
        if (upperPut)
            roots.append(upper);
        if (roots.length() >= 2) {
            double before = offsetCuspFunction(&data, 0.5 * (roots[0] + roots[1]));
            for (int j = 1; j + 1 < roots.length();) {
                const double after = offsetCuspFunction(&data, 0.5 * (roots[j] + roots[j + 1]));
                if (before * after >= 0.0) {
                    roots.removeAt(j);
                } else {
                    before = after;
                    ++j;
                }
            }
        }
        if (lowerPut && roots.length() > 0)
            roots.removeAt(0);
        if (roots.length() > 0 && (upperPut || roots.length() == 1))
            roots.removeAt(roots.length() - 1);
        // An end where the offset runs backwards opens (or closes) a stretch.
        const double threshold = -scale * kEps;
        if (offsetCuspFunction(&data, lower) < threshold)
            roots.insertAt(0, lower);
        if (offsetCuspFunction(&data, upper) < threshold)
            roots.append(upper);
    }
    const int pairs = roots.length() / 2;
    WyArray<double> s(pairs), e(pairs);
    if (s.physicalLength() < pairs || e.physicalLength() < pairs)
        return true;
    for (int j = 0; j < pairs; ++j) {
        const double a = roots[2 * j], b = roots[2 * j + 1];
        s.append(dir ? a : lower + upper - a);
        e.append(dir ? b : lower + upper - b);
    }
    starts = s;
    ends = e;
    return true;
}
