// The scans of a point array seen as a polyline.

#include "splines/ZuEvalDataPolyline.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

ZuEvalDataPolyline::~ZuEvalDataPolyline() {
    if (mOwnsPoints && mPoints)
        ZuContext::gFreeMem(const_cast<double*>(mPoints));
}

// k is both the place to resume from and the result, so a caller can loop by handing the same k
// back. On a return of 0, fraction is untouched.
int ZuEvalDataPolyline::findSegmentNear(double a, const ZuPoint3d& x, int& k,
                                        double& fraction) const {
    const int m = mCount;
    if (k < -1)
        k = -1;
    // With m points the last segment is m - 2. Arrays of no or one point leave here too, since k
    // is at least -1 by now.
    if (k >= m - 2)
        return 0;
    const double a2 = a * a;
    for (int s = k + 1; s < m; ++s) {
        const ZuPoint3d p = pointAt(s);
        if (s == m - 1) {
            // Written as a negated less-than, so a distance that is not a number counts as not
            // near.
            if (!((x - p).lengthSqrd() < a2))
                return 0;
            // The last point is the end of the last segment.
            k = m - 2;
            fraction = 1.0;
            return 1;
        }
        const ZuPoint3d q = pointAt(s + 1);
        bool apart = false;
        for (unsigned c = 0; c < 3 && !apart; ++c) {
            const double lo = p[c] < q[c] ? p[c] : q[c];
            const double hi = p[c] < q[c] ? q[c] : p[c];
            // A cheap rejection against the segment's bounding box grown by a, before the products
            // below are formed.
            apart = x[c] < lo - a || x[c] > hi + a;
        }
        if (apart)
            continue;
        const ZuVector3d d = q - p, w = x - p;
        const double L = d.lengthSqrd(), S = w.lengthSqrd(), R = d.dotProduct(w);
        // L * S - R * R is L times the squared distance of x from the line, so comparing it with
        // a2 * L needs no division. With d = (4, 0, 0), w = (1, 2, 0) and a = 2: L = 16, S = 5, R
        // = 4, and 64 <= 64 accepts. The fraction is then sqrt(5) / 4, about 0.56, though the foot
        // lies at 0.25.
        if (L * S - R * R <= a2 * L && R <= L && (R >= 0.0 || S <= a2)) {
            k = s;
            const double length = std::sqrt(L);
            fraction = a > length ? 0.0 : std::fmin(std::sqrt(S) / length, 1.0);
            return 1;
        }
    }
    return 0;
}

double ZuEvalDataPolyline::closestSegment(const ZuTol& tol, const ZuPoint3d& x, int& k,
                                          double& fraction) const {
    int wellCount;
    return closestSegment(tol, x, k, fraction, 0.0, nullptr, 0, wellCount);
}

double ZuEvalDataPolyline::closestSegment(const ZuTol& tol, const ZuPoint3d& x, int& k,
                                          double& fraction, double limit, Well* wells, int max,
                                          int& wellCount) const {
    const int m = mCount;
    k = 0;
    fraction = 0.0;
    wellCount = 0;
    if (m <= 0)
        return 0.0;
    const double e2 = tol.equalPoint() * tol.equalPoint();
    const double limit2 = limit * limit;
    double best = (x - pointAt(0)).lengthSqrd();
    ZuPoint3d p = pointAt(0);
    // The nearest places of the last two segments, for the wells: a segment is one when it is
    // no farther than either neighbour.
    double before = HUGE_VAL, here = HUGE_VAL, hereFraction = 0.0;
    for (int s = 0; s + 1 < m; ++s) {
        const ZuPoint3d q = pointAt(s + 1);
        const ZuVector3d d = q - p, w = x - p;
        const double L = d.lengthSqrd(), S = w.lengthSqrd(), R = d.dotProduct(w);
        const double B = R > L || e2 >= L ? (x - q).lengthSqrd() : 0.0;
        double candidate = HUGE_VAL, f = 0.0;
        bool has = true;
        // Tested first, so that R / L below is not reached with L = 0.
        if (e2 >= L) {
            candidate = B;
            f = 1.0;
        } else if (R > L) {
            // The end passed over here is the start of the next segment; that of the last segment
            // is tested after the loop.
            has = false;
        } else if (R < 0.0) {
            candidate = S;
        } else {
            f = R / L;
            // Pythagoras on squares: S = 5, R = 4 and f = 0.25 give 4. Rounding can push this
            // slightly below zero, which the return clamps.
            candidate = S - R * f;
        }
        if (has && candidate < best) {
            best = candidate;
            k = s;
            fraction = f;
        }
        if (max > 0) {
            // The nearest place of the segment itself, its ends included.
            double near, nearFraction;
            if (!(R > 0.0) || !(L > 0.0)) {
                near = S;
                nearFraction = 0.0;
            } else if (R >= L) {
                near = (x - q).lengthSqrd();
                nearFraction = 1.0;
            } else {
                nearFraction = R / L;
                near = S - R * nearFraction;
                near = near > 0.0 ? near : 0.0;
            }
            // Segment s - 1 is judged one pass late, once its right neighbour is known. Equal
            // neighbours both count: distances 3, 2, 2, 4 give wells at segments 1 and 2.
            if (s > 0 && here < limit2 && !(here > before) && !(here > near)) {
                if (wellCount < max)
                    wells[wellCount] = Well{s - 1, hereFraction, std::sqrt(here)};
                ++wellCount;
            }
            before = here;
            here = near;
            hereFraction = nearFraction;
        }
        p = q;
    }
    // The last segment has no right neighbour, so it is judged after the loop.
    if (max > 0 && m >= 2 && here < limit2 && !(here > before)) {
        if (wellCount < max)
            wells[wellCount] = Well{m - 2, hereFraction, std::sqrt(here)};
        ++wellCount;
    }
    if (m >= 2 && (x - pointAt(m - 1)).lengthSqrd() < best) {
        best = (x - pointAt(m - 1)).lengthSqrd();
        k = m - 2;
        fraction = 1.0;
    }
    // A distance that is not a number stays one.
    return best < 0.0 ? 0.0 : std::sqrt(best);
}

int ZuEvalDataPolyline::nextWellWithin(double limit, const ZuPoint3d& x, int& k, double& fraction,
                                       double& distance) const {
    const int segments = mCount - 1;
    if (k < -1)
        k = -1;
    if (k + 1 >= segments)
        return 0;
    const double limit2 = limit * limit;
    double f = 0.0, fNext = 0.0;
    // Segment k is measured again to serve as left neighbour, so a resumed scan finds the same
    // wells as an unbroken one. The f it writes is overwritten by the next call.
    double before = k >= 0 ? segmentDistance(k, x, f) : HUGE_VAL;
    double here = segmentDistance(k + 1, x, f);
    for (int s = k + 1; s < segments; ++s) {
        const double after = s + 1 < segments ? segmentDistance(s + 1, x, fNext) : HUGE_VAL;
        if (here < limit2 && !(here > before) && !(here > after)) {
            k = s;
            fraction = f;
            distance = std::sqrt(here);
            return 1;
        }
        // The window slides by one, so a segment's distance is computed once per call.
        before = here;
        here = after;
        f = fNext;
    }
    return 0;
}
