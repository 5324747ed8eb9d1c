// Whether a point lies on a NURBS curve, and the point of the curve nearest to a point: both walk
// the knot spans over their cached samples and refine the places the samples point to on the
// curve itself.

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurvePointDistance.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuEvalDataPolyline.h"
#include "splines/ZuNurbSpanSamples.h"

namespace {

// The chord deviation of a span's samples, as a fraction of its parameter length.
const double kSpanSampleDivisor = 91.0;
// Wells of one span's polyline kept from its scan; a span with more is scanned again for them.
const int kKeptWells = 8;
// Newton steps of one refinement; bisection keeps each one inside its bracket.
const int kRefineSteps = 60;

// The tolerance of the walk and its margins: an unusable one (not a number, negative or
// infinite) counts as none, which merges no knot gaps and adds nothing to the margins.
double pointTolOf(const ZuTol& tol) {
    const double e = tol.equalPoint();
    return e >= 0.0 && std::isfinite(e) ? e : 0.0;
}

// The next index of the span walk after j: the first i up to last whose knot lies more than
// gap above knot j; -1 when there is none.
int nextWalkIndex(const double* k, int j, int last, double gap) {
    for (int i = j + 1; i <= last; ++i)
        if (k[i] - k[j] > gap)
            return i;
    return -1;
}

// The squared distance of x from the box [lo, hi]; 0 inside it.
inline double boxDistance2(const ZuPoint3d& x, const ZuPoint3d& lo, const ZuPoint3d& hi) {
    // Free of branches and calls: at most one of the two differences is positive. A
    // coordinate that is not a number counts as inside.
    const auto gap = [](double below, double above) {
        const double d = below > above ? below : above;
        return d > 0.0 ? d : 0.0;
    };
    const double dx = gap(lo.x - x.x, x.x - hi.x);
    const double dy = gap(lo.y - x.y, x.y - hi.y);
    const double dz = gap(lo.z - x.z, x.z - hi.z);
    return dx * dx + dy * dy + dz * dz;
}

const double* formOf(const ZuNurbSpanSamples& set, const ZuNurbSpanSamples::Span& span) {
    return span.form >= 0 ? set.forms.asArrayPtr() + span.form : nullptr;
}

// A place on the curve: its parameter, point and squared distance from the query point, and
// where the walk met it (the start of the domain is met first, at -1).
struct Place {
    double t;
    ZuPoint3d point;
    double d2;
    int position;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The sampled spans

int ZuImpNurbCurve3d::lastWalkIndex() const {
    const int n = mKnots.length();
    return (mFlags & kSplinePeriodic) ? n - 1 : n - mDegree - 1;
}

ZuNurbSpanSamples* ZuImpNurbCurve3d::spanSamples(int start, double gap) const {
    // Walks from equal knots are one walk.
    const double* k = mKnots.asArrayPtr();
    while (start > 0 && k[start - 1] == k[start])
        --start;
    if (mSpanSamples && mSpanSamples->isWalk(start, gap))
        return mSpanSamples;
    dropSpanSamples();
    ZuNurbSpanSamples* set = new ZuNurbSpanSamples;
    if (!set)
        return nullptr;
    set->mStart = start;
    set->mGap = gap;
    const int last = lastWalkIndex();
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    bool held = true;
    for (int j = start; held && j >= 0 && j < last;) {
        const int i = nextWalkIndex(k, j, last, gap);
        if (i < 0)
            break;
        ZuNurbSpanSamples::Span span;
        span.a = k[j];
        span.b = k[i];
        span.eps = (span.b - span.a) / kSpanSampleDivisor;
        span.endsWalk = i >= last;
        // The curve's own cached sampler: the samples of each span stay cached on the curve.
        getSamplePoints(span.a, span.b, span.eps, points, params, nullptr, nullptr, false);
        const int count = points.length() < params.length() ? points.length() : params.length();
        span.first = set->points.length();
        span.count = count;
        span.form = -1;
        span.centre = 0.0;
        // The power basis of the span that holds the middle, as evaluation makes it; kept when
        // that span is the whole walk span.
        evalPntDerivInPowerBasis(0.5 * (span.a + span.b), 0, nullptr, nullptr);
        const ZuEvalDataNurbCrv* storage = mEvalData;
        if (storage && storage->valid() && storage->spanIndex() >= 0 &&
            storage->powerBasisValid() && storage->spanLower() == span.a &&
            storage->spanUpper() == span.b) {
            const int size = storage->powerFormSize();
            const int at = set->forms.length();
            set->forms.setLogicalLength(at + size);
            held = set->forms.length() == at + size;
            if (held) {
                span.centre = storage->getPowerForm(set->forms.asArrayPtr() + at);
                span.form = at;
            }
        }
        span.lo = span.hi = count > 0 ? points[0] : ZuPoint3d::kOrigin;
        for (int s = 0; s < count && held; ++s) {
            for (unsigned c = 0; c < 3; ++c) {
                span.lo[c] = std::fmin(span.lo[c], points[s][c]);
                span.hi[c] = std::fmax(span.hi[c], points[s][c]);
            }
            held = set->points.append(points[s]) >= 0 && set->params.append(params[s]) >= 0;
        }
        // A span without samples (a curve that gives no numbers there) is left out.
        if (count > 0 && held)
            held = set->spans.append(span) >= 0;
        if (i >= last)
            break;
        j = i;
    }
    for (int s = 0; held && s < set->spans.length(); s += ZuNurbSpanSamples::kGroupSize) {
        ZuNurbSpanSamples::Group group;
        group.first = s;
        group.count = set->spans.length() - s;
        if (group.count > ZuNurbSpanSamples::kGroupSize)
            group.count = ZuNurbSpanSamples::kGroupSize;
        group.lo = set->spans[s].lo;
        group.hi = set->spans[s].hi;
        group.eps = 0.0;
        for (int j = s; j < s + group.count; ++j) {
            const ZuNurbSpanSamples::Span& span = set->spans[j];
            for (unsigned c = 0; c < 3; ++c) {
                group.lo[c] = std::fmin(group.lo[c], span.lo[c]);
                group.hi[c] = std::fmax(group.hi[c], span.hi[c]);
            }
            group.eps = std::fmax(group.eps, span.eps);
        }
        held = set->groups.append(group) >= 0;
    }
    set->bounds.setLogicalLength(set->groups.length());
    set->order.setLogicalLength(set->groups.length());
    set->startParam = k[start];
    set->startPoint = evalPntDerivInPowerBasis(k[start], 0, nullptr, nullptr);
    if (!held || set->bounds.length() != set->groups.length() ||
        set->order.length() != set->groups.length()) {
        delete set;
        return nullptr;
    }
    mSpanSamples = set;
    return set;
}

void ZuImpNurbCurve3d::dropSpanSamples() const {
    delete mSpanSamples;
    mSpanSamples = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Local refinement

namespace {

// The squared distance from x and its first two derivatives, halved: g = (K - x) . K' and
// h = K' . K' + (K - x) . K''.
struct Slope {
    double d2, g, h, speed2;
};

} // namespace

double ZuImpNurbCurve3d::refineNearest(const ZuPoint3d& x, double t0, double lo, double hi,
                                       double spanEnd, bool endsWalk, const double* form,
                                       double centre, ZuPoint3d& point, double& d2) const {
    // Inside a span the curve is one polynomial (or a few, across knot gaps the walk merged).
    // Its end belongs to the next span, whose derivatives differ at a break, so the search
    // stops one double short of an inner span end; the end itself is taken afterwards when it
    // is no farther.
    const bool shortEnd = hi >= spanEnd && !endsWalk;
    double b = shortEnd ? std::nextafter(spanEnd, -HUGE_VAL) : hi;
    double a = lo;
    if (!(b >= a)) {
        point = evalPntDerivInPowerBasis(t0, 0, nullptr, nullptr);
        d2 = (point - x).lengthSqrd();
        return t0;
    }
    ZuVector3d derivs[2];
    // The span's own polynomial when it is kept, else evaluation as usual.
    const ZuEvalDataNurbCrv* storage = form && mEvalData && fits(*mEvalData) ? mEvalData : nullptr;
    const int rational = (mFlags & kSplineRational) ? 1 : 0;
    const auto evalAt = [&](double t, ZuPoint3d& p) {
        if (storage)
            storage->evalPowerForm(form, centre, p, nullptr, t, 2, derivs, rational);
        else
            p = evalPntDerivInPowerBasis(t, 2, derivs, nullptr);
        const ZuVector3d w = p - x;
        const double speed2 = derivs[0].lengthSqrd();
        return Slope{w.lengthSqrd(), w.dotProduct(derivs[0]), speed2 + w.dotProduct(derivs[1]),
                     speed2};
    };
    double t = t0 < a ? a : (t0 > b ? b : t0);
    ZuPoint3d p;
    Slope s = evalAt(t, p);
    double bestT = t, bestD2 = s.d2;
    ZuPoint3d bestP = p;
    bool triedA = t == a, triedB = t == b;
    const double scale = b - a;
    for (int step = 0; step < kRefineSteps; ++step) {
        if (s.g > 0.0)
            b = t;
        else if (s.g < 0.0)
            a = t;
        else
            break;
        if (!(b > a))
            break;
        double next = s.h > 0.0 ? t - s.g / s.h : std::numeric_limits<double>::quiet_NaN();
        // A step below the spacing of doubles: Newton's method has converged.
        if (next == t)
            break;
        // A step out of the bracket goes to the bracket's end first, once: a minimum there is
        // taken exactly. Otherwise, and without a usable step, the bracket is halved.
        if (!(next > a && next < b)) {
            if (s.g < 0.0 && !triedB) {
                next = b;
                triedB = true;
            } else if (s.g > 0.0 && !triedA) {
                next = a;
                triedA = true;
            } else {
                next = 0.5 * (a + b);
            }
        }
        if (next == t)
            break;
        const double moved = std::fabs(next - t);
        t = next;
        s = evalAt(t, p);
        // The distance is flat at the foot: an iterate its rounding cannot tell from the best
        // one is the better placed, being the later Newton step.
        if (s.d2 <= bestD2 + 16.0 * 2.220446049250313e-16 * bestD2) {
            bestT = t;
            bestD2 = s.d2;
            bestP = p;
        }
        // The foot is placed when K - x stands square on K' to the rounding of their product:
        // the distance settles long before, but the point along the curve only then.
        if (moved <= 1e-15 * scale || s.g * s.g <= 1e-30 * s.d2 * s.speed2)
            break;
    }
    // Nothing nearer than the start: the start stays.
    if (shortEnd && bestT == b) {
        const ZuPoint3d q = evalPntDerivInPowerBasis(spanEnd, 0, nullptr, nullptr);
        const double dq = (q - x).lengthSqrd();
        if (dq <= bestD2) {
            bestT = spanEnd;
            bestD2 = dq;
            bestP = q;
        }
    }
    point = bestP;
    d2 = bestD2;
    return bestT;
}

// ---------------------------------------------------------------------------------------------
// Point containment

int ZuImpNurbCurve3d::isOn(const ZuPoint3d& x, double& param, const ZuTol& tol) const {
    if (mKnots.length() == 0 || mControlPoints.length() == 0)
        return 0;
    const double e = pointTolOf(tol);
    ZuNurbSpanSamples* set = spanSamples(0, 0.25 * e);
    if (!set)
        return ZuImpCurve3d::isOn(x, param, tol);
    for (int s = 0; s < set->spans.length(); ++s) {
        const ZuNurbSpanSamples::Span& span = set->spans[s];
        const double a = 2.0 * span.eps + 4.0 * e;
        // The polyline lies in the box of its samples: a point farther from the box is near
        // no segment.
        if (!(boxDistance2(x, span.lo, span.hi) <= a * a))
            continue;
        const ZuPoint3d* points = set->points.asArrayPtr() + span.first;
        const double* params = set->params.asArrayPtr() + span.first;
        const ZuEvalDataPolyline view(3, span.count, &points[0].x, 0);
        int k = -1;
        double fraction = 0.0;
        while (view.findSegmentNear(a, x, k, fraction)) {
            const double t = params[k] + fraction * (params[k + 1] - params[k]);
            param = t;
            ZuPoint3d p;
            double d2;
            const double r = refineNearest(x, t, params[k], params[k + 1], span.b, span.endsWalk,
                                           formOf(*set, span), span.centre, p, d2);
            if (p.isEqualTo(x, tol)) {
                param = r;
                return 1;
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Closest point

void ZuImpNurbCurve3d::getClosestPointTo(const ZuPoint3d& x, ZuImpPointOnCurve3d& onThis,
                                         const ZuTol& tol) const {
    if (mEvalMode != 1) {
        resetCurrentStorage();
        mEvalMode = 1;
    }
    onThis.setCurve(*this);
    // A point on the curve that maps the curve's values measures another curve: the generic
    // search evaluates through it.
    if (pendingMatrix(onThis)) {
        ZuImpCurve3d::getClosestPointTo(x, onThis, tol);
        return;
    }
    const int n = mKnots.length();
    const int start = (mFlags & kSplinePeriodic) ? 0 : mDegree;
    if (n == 0 || mControlPoints.length() == 0 || start >= n) {
        onThis.setParameter(mInterval.lowerBound());
        return;
    }
    // A point that is not a number is near no parameter.
    if (std::isnan(x.x) || std::isnan(x.y) || std::isnan(x.z)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        setPoint(onThis, nan, ZuPoint3d(nan, nan, nan));
        return;
    }
    const double e = pointTolOf(tol);
    ZuNurbSpanSamples* set = spanSamples(start, 0.25 * e);
    if (!set) {
        ZuImpCurve3d::getClosestPointTo(x, onThis, tol);
        return;
    }

    Place best;
    best.t = set->startParam;
    best.point = set->startPoint;
    best.d2 = (best.point - x).lengthSqrd();
    best.position = -1;
    double bestDistance = std::sqrt(best.d2);
    // A place replaces the best one when nearer; of two the comparison cannot tell apart, the
    // one the walk meets first.
    const auto offer = [&](double t, const ZuPoint3d& p, double d2, int position) {
        const bool nearer = zuiIsNearer(p, d2, best.point, best.d2, x);
        if (nearer || (position < best.position && !zuiIsNearer(best.point, best.d2, p, d2, x))) {
            best = Place{t, p, d2, position};
            bestDistance = std::sqrt(d2);
        }
    };

    // Each span whose polyline comes within its chord deviation and four tolerances of the best
    // distance so far is refined where the polyline comes nearest, and in every other well of
    // its distance that comes that near: two wells of nearly one depth may hide the nearest
    // point behind the polyline's deviation. The polyline lies in the box of its samples, so a
    // span (or a group of them) whose box lies farther is passed by. The span nearest by its
    // box goes first, so that the others meet a best distance that already prunes them; the
    // walk's order still decides between places the comparison cannot tell apart.
    const auto visit = [&](int s) {
        const ZuNurbSpanSamples::Span& span = set->spans[s];
        const double margin = 2.0 * span.eps + 4.0 * e;
        const ZuPoint3d* points = set->points.asArrayPtr() + span.first;
        const double* params = set->params.asArrayPtr() + span.first;
        const int last = span.count - 1;
        const ZuEvalDataPolyline view(3, span.count, &points[0].x, 0);
        const auto refineAt = [&](int k, double fraction) {
            if (last < 1) {
                offer(params[0], points[0], (points[0] - x).lengthSqrd(), s);
                return;
            }
            const double t0 = params[k] + fraction * (params[k + 1] - params[k]);
            const double lo = params[k > 0 ? k - 1 : k];
            const double hi = params[k + 2 <= last ? k + 2 : k + 1];
            ZuPoint3d p;
            double d2;
            const double t = refineNearest(x, t0, lo, hi, span.b, span.endsWalk, formOf(*set, span),
                                           span.centre, p, d2);
            offer(t, p, d2, s);
        };
        int k, count;
        double fraction;
        ZuEvalDataPolyline::Well wells[kKeptWells];
        const double distance = view.closestSegment(tol, x, k, fraction, margin + bestDistance,
                                                    wells, kKeptWells, count);
        if (!(distance < margin + bestDistance))
            return;
        refineAt(k, fraction);
        // The other wells, those the refinement has not brought out of reach; more than were
        // kept are found again past the last kept one.
        const int kept = count < kKeptWells ? count : kKeptWells;
        for (int i = 0; i < kept; ++i)
            if ((wells[i].k < k - 1 || wells[i].k > k + 1) &&
                wells[i].distance < margin + bestDistance)
                refineAt(wells[i].k, wells[i].fraction);
        int well = kept > 0 ? wells[kept - 1].k : -1;
        double wellFraction, wellDistance;
        while (count > kKeptWells &&
               view.nextWellWithin(margin + bestDistance, x, well, wellFraction, wellDistance))
            if (well < k - 1 || well > k + 1)
                refineAt(well, wellFraction);
    };
    const int groups = set->groups.length();
    double* bounds = set->bounds.asArrayPtr();
    int* order = set->order.asArrayPtr();
    for (int g = 0; g < groups; ++g) {
        const ZuNurbSpanSamples::Group& group = set->groups[g];
        bounds[g] = boxDistance2(x, group.lo, group.hi);
        order[g] = g;
    }
    // Nearest boxes first: the best distance found early prunes the rest.
    std::sort(order, order + groups, [bounds](int a, int b) {
        return bounds[a] < bounds[b] || (bounds[a] == bounds[b] && a < b);
    });
    double near[ZuNurbSpanSamples::kGroupSize];
    int spanOrder[ZuNurbSpanSamples::kGroupSize];
    for (int i = 0; i < groups; ++i) {
        const ZuNurbSpanSamples::Group& group = set->groups[order[i]];
        const double reach = 2.0 * group.eps + 4.0 * e + bestDistance;
        if (!(bounds[order[i]] < reach * reach))
            continue;
        for (int j = 0; j < group.count; ++j) {
            const ZuNurbSpanSamples::Span& span = set->spans[group.first + j];
            near[j] = boxDistance2(x, span.lo, span.hi);
            // Insertion by box distance among at most kGroupSize spans.
            int at = j;
            while (at > 0 && near[spanOrder[at - 1]] > near[j]) {
                spanOrder[at] = spanOrder[at - 1];
                --at;
            }
            spanOrder[at] = j;
        }
        for (int j = 0; j < group.count; ++j) {
            const int k = spanOrder[j];
            const int sIndex = group.first + k;
            const double spanReach = 2.0 * set->spans[sIndex].eps + 4.0 * e + bestDistance;
            if (near[k] < spanReach * spanReach)
                visit(sIndex);
        }
    }
    setPoint(onThis, best.t, best.point);
}
