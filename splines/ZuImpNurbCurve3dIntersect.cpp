// The intersection of a NURBS curve with another curve: the generic search works on smooth
// pieces, so the curve is cut at its C1 breaks and where it stands still, and the pieces' answers
// are merged.

#include <cmath>

#include "WyArray.h"
#include "ZuCurveIntData.h"
#include "ZuImpInterval.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveIntersect.h"
#include "splines/ZuNurbSpanSamples.h"

namespace {

// A piece that ends where the curve stands still stops this fraction of its length short.
const double kStillPull = 1e-5;

// Whether the sorted list holds exactly t.
bool holds(const WyArray<double>& list, double t) {
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == t)
            return true;
    return false;
}

// t put into the ascending list at its place, unless the list already holds it; false when the
// list cannot grow.
bool insertSorted(WyArray<double>& list, double t) {
    int at = list.length();
    while (at > 0 && list[at - 1] > t)
        --at;
    if (at > 0 && list[at - 1] == t)
        return true;
    const int before = list.length();
    list.insertAt(at, t);
    return list.length() > before;
}

// Two overlaps that follow on across a cut of the curve, read in this curve's order, as one: the
// first range grows to the end of the second.
bool joinOverlaps(ZuCurveIntData& data, int first, int second, double tol) {
    ZuImpInterval a1, a2, b1, b2;
    ZuPoint3d as, ae, bs, be;
    int da, db;
    data.getOverlap(first, a1, a2, as, ae, da);
    data.getOverlap(second, b1, b2, bs, be, db);
    if (da != db || std::fabs(a1.upperBound() - b1.lowerBound()) > tol)
        return false;
    // The other curve's ranges meet at the cut too: on from a's end along the direction.
    const bool meets = da ? std::fabs(a2.upperBound() - b2.lowerBound()) <= tol
                          : std::fabs(a2.lowerBound() - b2.upperBound()) <= tol;
    return meets;
}

// Whether t lies in the range, its bounded ends widened by a rounding of the parameters.
bool withinRange(const ZuImpInterval& r, double t) {
    const double slack = 1e-9 * (1.0 + std::fabs(t));
    return (!r.isBoundedBelow() || t >= r.lowerBound() - slack) &&
           (!r.isBoundedAbove() || t <= r.upperBound() + slack);
}

// Gauss-Newton steps of the planar search: a crossing converges in a few, a touch in many.
const int kPairSteps = 40;
// Below this sine of the angle between the tangents a meeting is a touch, for the general
// search to classify.
const double kTouchSine = 1e-4;

// The closest places of segments [p0, p1] and [q0, q1] in the plane, as fractions, and the
// squared distance between them.
double segmentsApart(const ZuPoint3d& p0, const ZuPoint3d& p1, const ZuPoint3d& q0,
                     const ZuPoint3d& q1, double& u, double& v) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
    const double wx = q0.x - p0.x, wy = q0.y - p0.y;
    const double den = dx * ey - dy * ex;
    if (den != 0.0) {
        u = (wx * ey - wy * ex) / den;
        v = (wx * dy - wy * dx) / den;
        if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)
            return 0.0;
    }
    // Apart: the nearest of the four end-to-segment places.
    const auto foot = [](double ax, double ay, double bx, double by, double px, double py) {
        const double lx = bx - ax, ly = by - ay, l = lx * lx + ly * ly;
        double f = l > 0.0 ? ((px - ax) * lx + (py - ay) * ly) / l : 0.0;
        f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
        return f;
    };
    double best = HUGE_VAL;
    const auto offer = [&](double uu, double vv) {
        const double x = p0.x + uu * dx - (q0.x + vv * ex), y = p0.y + uu * dy - (q0.y + vv * ey);
        const double d2 = x * x + y * y;
        if (d2 < best) {
            best = d2;
            u = uu;
            v = vv;
        }
    };
    offer(0.0, foot(q0.x, q0.y, q1.x, q1.y, p0.x, p0.y));
    offer(1.0, foot(q0.x, q0.y, q1.x, q1.y, p1.x, p1.y));
    offer(foot(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y), 0.0);
    offer(foot(p0.x, p0.y, p1.x, p1.y, q1.x, q1.y), 1.0);
    return best;
}

bool boxesMeet(const ZuPoint3d& alo, const ZuPoint3d& ahi, const ZuPoint3d& blo,
               const ZuPoint3d& bhi, double margin) {
    return !(alo.x > bhi.x + margin || blo.x > ahi.x + margin || alo.y > bhi.y + margin ||
             blo.y > ahi.y + margin);
}

} // namespace

bool ZuImpNurbCurve3d::liesInXYPlane() const {
    for (int i = 0; i < mControlPoints.length(); ++i)
        if (mControlPoints[i].z != 0.0)
            return false;
    return mControlPoints.length() > 0;
}

int ZuImpNurbCurve3d::nearMiss(const ZuImpNurbCurve3d& other, double& t, double& w,
                               const double* range, double apart) const {
    // Damped Newton steps down |K(t) - other(w)|^2 / 2 in the plane, kept in the ranges.
    const auto clamp = [](double x, double lo, double hi) {
        return x < lo ? lo : (x > hi ? hi : x);
    };
    const auto halfSquare = [&](double a, double b, ZuVector3d* da, ZuVector3d* db, double& fx,
                                double& fy) {
        const ZuPoint3d ka = evalPntDerivInPowerBasis(a, da ? 2 : 0, da, nullptr);
        const ZuPoint3d kb = other.evalPntDerivInPowerBasis(b, db ? 2 : 0, db, nullptr);
        fx = ka.x - kb.x;
        fy = ka.y - kb.y;
        return 0.5 * (fx * fx + fy * fy);
    };
    const double floor = 0.5 * apart * apart;
    double lambda = 0.0;
    for (int step = 0; step < 4 * kPairSteps; ++step) {
        ZuVector3d da[2], db[2];
        double fx, fy;
        const double d = halfSquare(t, w, da, db, fx, fy);
        if (!(d > floor))
            return d == d ? -1 : 0;
        const double g0 = fx * da[0].x + fy * da[0].y, g1 = -(fx * db[0].x + fy * db[0].y);
        const double h00 = da[0].x * da[0].x + da[0].y * da[0].y + fx * da[1].x + fy * da[1].y;
        const double h11 = db[0].x * db[0].x + db[0].y * db[0].y - fx * db[1].x - fy * db[1].y;
        const double h01 = -(da[0].x * db[0].x + da[0].y * db[0].y);
        const double a00 = h00 + lambda, a11 = h11 + lambda;
        const double det = a00 * a11 - h01 * h01;
        double nt = t, nw = w;
        if (a00 > 0.0 && det > 0.0) {
            nt = clamp(t - (a11 * g0 - h01 * g1) / det, range[0], range[1]);
            nw = clamp(w - (a00 * g1 - h01 * g0) / det, range[2], range[3]);
        }
        if (!std::isfinite(nt) || !std::isfinite(nw))
            return 0;
        double ex, ey;
        const double next = halfSquare(nt, nw, nullptr, nullptr, ex, ey);
        if (a00 > 0.0 && det > 0.0 && next <= d) {
            const double moved = std::fabs(nt - t) + std::fabs(nw - w);
            t = nt;
            w = nw;
            lambda *= 0.1;
            // Settled in the well: the curves stay apart here.
            if (moved <= 1e-13 * (1.0 + std::fabs(t) + std::fabs(w)))
                return next > floor ? 1 : -1;
        } else {
            const double scale = std::fabs(h00) + std::fabs(h11);
            lambda = lambda > 0.0 ? 10.0 * lambda : 1e-6 * (scale > 0.0 ? scale : 1.0);
            if (!std::isfinite(lambda))
                return 0;
        }
    }
    return 0;
}

bool ZuImpNurbCurve3d::intersectPlanar(const ZuImpNurbCurve3d& other, double s, double e,
                                       const ZuVector3d& planeNormal, ZuCurveIntData& found,
                                       const ZuTol& tol) const {
    const double pointTol = tol.equalPoint();
    if (!(pointTol > 0.0) || !std::isfinite(pointTol) || !liesInXYPlane() ||
        !other.liesInXYPlane() || planeNormal.x != 0.0 || planeNormal.y != 0.0 ||
        !(planeNormal.z > 0.0) || !hasUsableDefinition() || !other.hasUsableDefinition())
        return false;
    // A closed curve meets the other at its seam from both of its ends: the general search
    // tells those apart.
    if (isClosed(tol) || other.isClosed(tol))
        return false;
    ZuImpInterval otherRange;
    other.getInterval(otherRange, 0, 0);
    if (!otherRange.isBounded())
        return false;
    const double s2 = otherRange.lowerBound(), e2 = otherRange.upperBound();
    const ZuNurbSpanSamples* sa =
        spanSamples((mFlags & kSplinePeriodic) ? 0 : mDegree, 0.25 * pointTol);
    if (!sa)
        return false;
    // The other curve's samples live on the other curve; ours may go when it samples.
    const ZuNurbSpanSamples* sb =
        other.spanSamples((other.mFlags & kSplinePeriodic) ? 0 : other.mDegree, 0.25 * pointTol);
    if (!sb || !mSpanSamples)
        return false;
    sa = mSpanSamples;
    if (sa->spans.length() == 0 || sb->spans.length() == 0 || s < sa->spans[0].a ||
        e > sa->spans[sa->spans.length() - 1].b || s2 < sb->spans[0].a ||
        e2 > sb->spans[sb->spans.length() - 1].b)
        return false;
    WyArray<double> p1, p2;
    const ZuPoint3d* pa = sa->points.asArrayPtr();
    const ZuPoint3d* pb = sb->points.asArrayPtr();
    const double* ta = sa->params.asArrayPtr();
    const double* tb = sb->params.asArrayPtr();
    for (int i = 0; i < sa->spans.length(); ++i) {
        const ZuNurbSpanSamples::Span& A = sa->spans[i];
        if (A.b < s || A.a > e)
            continue;
        for (int j = 0; j < sb->spans.length(); ++j) {
            const ZuNurbSpanSamples::Span& B = sb->spans[j];
            if (B.b < s2 || B.a > e2)
                continue;
            // Each polyline lies within its chord deviation of its span.
            const double reach = A.eps + B.eps + 4.0 * pointTol;
            if (!boxesMeet(A.lo, A.hi, B.lo, B.hi, reach))
                continue;
            for (int k = A.first; k + 1 < A.first + A.count; ++k) {
                ZuPoint3d klo(std::fmin(pa[k].x, pa[k + 1].x), std::fmin(pa[k].y, pa[k + 1].y), 0);
                ZuPoint3d khi(std::fmax(pa[k].x, pa[k + 1].x), std::fmax(pa[k].y, pa[k + 1].y), 0);
                if (!boxesMeet(klo, khi, B.lo, B.hi, reach) || ta[k + 1] < s || ta[k] > e)
                    continue;
                for (int m = B.first; m + 1 < B.first + B.count; ++m) {
                    ZuPoint3d mlo(std::fmin(pb[m].x, pb[m + 1].x), std::fmin(pb[m].y, pb[m + 1].y),
                                  0);
                    ZuPoint3d mhi(std::fmax(pb[m].x, pb[m + 1].x), std::fmax(pb[m].y, pb[m + 1].y),
                                  0);
                    if (!boxesMeet(klo, khi, mlo, mhi, reach) || tb[m + 1] < s2 || tb[m] > e2)
                        continue;
                    double u = 0.0, v = 0.0;
                    if (segmentsApart(pa[k], pa[k + 1], pb[m], pb[m + 1], u, v) > reach * reach)
                        continue;
                    // Gauss-Newton on K(t) - other(w) from the polylines' nearest places, kept
                    // in the spans (a little beyond, where a crossing at a span end lies).
                    const double loA = A.a > s ? A.a : s, hiA = A.b < e ? A.b : e;
                    const double loB = B.a > s2 ? B.a : s2, hiB = B.b < e2 ? B.b : e2;
                    const auto cross = [&](double& t, double& w) {
                        for (int step = 0; step < kPairSteps; ++step) {
                            ZuVector3d da, db;
                            const ZuPoint3d ka = evalPntDerivInPowerBasis(t, 1, &da, nullptr);
                            const ZuPoint3d kb = other.evalPntDerivInPowerBasis(w, 1, &db, nullptr);
                            const double fx = ka.x - kb.x, fy = ka.y - kb.y;
                            const double gap = std::sqrt(fx * fx + fy * fy);
                            const double det = -da.x * db.y + da.y * db.x;
                            const double la = std::sqrt(da.x * da.x + da.y * da.y);
                            const double lb = std::sqrt(db.x * db.x + db.y * db.y);
                            const double sine =
                                la > 0.0 && lb > 0.0 ? std::fabs(det) / (la * lb) : 0.0;
                            if (!(sine > kTouchSine))
                                return false;
                            if (gap <= 0.25 * pointTol)
                                return true;
                            t += (fx * db.y - fy * db.x) / det;
                            w += (da.x * -fy - da.y * -fx) / det;
                            if (!(t == t) || !(w == w))
                                return false;
                            // Out of both spans by more than a span: the start was a near miss.
                            if (t < loA - (hiA - loA) || t > hiA + (hiA - loA) ||
                                w < loB - (hiB - loB) || w > hiB + (hiB - loB))
                                return false;
                        }
                        return false;
                    };
                    const double t0 = ta[k] + u * (ta[k + 1] - ta[k]);
                    const double w0 = tb[m] + v * (tb[m + 1] - tb[m]);
                    double t = t0, w = w0;
                    if (!cross(t, w)) {
                        // No crossing from here: a near miss when the distance of the curves
                        // has a well of its own here, clearly above the tolerance (a crossing
                        // nearby has polyline places of its own); where the distance leads
                        // down to the curves meeting, a crossing from there; else a touch or a
                        // shared stretch for the general search.
                        const double ranges[4] = {s, e, s2, e2};
                        t = t0;
                        w = w0;
                        const int verdict = nearMiss(other, t, w, ranges, 4.0 * pointTol);
                        if (verdict > 0)
                            continue;
                        if (verdict == 0 || !cross(t, w))
                            return false;
                    }
                    // A crossing of the pieces, found from whichever span pair holds it.
                    if (t < s || t > e || w < s2 || w > e2)
                        continue;
                    bool seen = false;
                    for (int q = 0; q < p1.length() && !seen; ++q)
                        seen = std::fabs(p1[q] - t) < 1e-9 && std::fabs(p2[q] - w) < 1e-9;
                    if (!seen && (p1.append(t) < 0 || p2.append(w) < 0))
                        return false;
                }
            }
        }
    }
    found.reset();
    ZuImpPointOnCurve3d onThis(*this), onOther(other);
    for (int q = 0; q < p1.length(); ++q) {
        const ZuPoint3d point = evalPoint(p1[q]);
        if (zuiIsKnownIntersection(tol, p1[q], p2[q], point, found))
            continue;
        onThis.setParameter(p1[q]);
        onOther.setParameter(p2[q]);
        const Zu::ZuXConfig c1 = zuiIntersectionConfig(onOther, onThis, planeNormal, tol);
        const Zu::ZuXConfig c2 = zuiIntersectionConfig(onThis, onOther, planeNormal, tol);
        found.addIntPoint(point, p1[q], p2[q], c1, c2, pointTol);
    }
    return true;
}

int ZuImpNurbCurve3d::intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                                    ZuCurveIntData& data, const ZuTol& tol) const {
    WyArray<double> breaks, still;
    getParamsOfC1Discontinuity(breaks, tol);
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lower = interval.lowerBound(), upper = interval.upperBound();
    const double slack = interval.tolerance();
    // The knots where the curve stands still, inside the interval.
    ZuVector3d d1;
    for (int i = 0; i < mKnots.length(); ++i) {
        const double t = mKnots[i];
        if ((i > 0 && t == mKnots[i - 1]) || !(t == t))
            continue;
        if ((interval.isBoundedBelow() && t < lower - slack) ||
            (interval.isBoundedAbove() && t > upper + slack))
            continue;
        evalPntDerivInPowerBasis(t, 1, &d1, nullptr);
        if (!d1.isEqualTo(ZuVector3d::kIdentity, tol))
            continue;
        if (still.append(t) < 0 || !insertSorted(breaks, t)) {
            data.reset();
            return 0;
        }
    }
    // Two NURBS curves of the XY plane are met span by span where their sampled polylines
    // come near, when every meeting there is a crossing; anything else goes to the general
    // search.
    const ZuImpNurbCurve3d* nurbs = other.isKindOf(Zu::kNurbCurve3d, 0)
                                        ? static_cast<const ZuImpNurbCurve3d*>(&other)
                                        : nullptr;
    if (breaks.length() == 0) {
        if (nurbs && interval.isBounded() &&
            intersectPlanar(*nurbs, lower, upper, planeNormal, data, tol))
            return data.numIntPoints() > 0 ? 1 : 0;
        return ZuImpCurve3d::intersectWith(other, planeNormal, data, tol);
    }

    data.reset();
    // The pieces between the breaks, without those that would start or end on a bounded end.
    WyArray<double> cuts;
    if (!(interval.isBoundedBelow() && std::fabs(lower - breaks[0]) <= slack))
        cuts.append(lower);
    for (int i = 0; i < breaks.length(); ++i)
        cuts.append(breaks[i]);
    if (!(interval.isBoundedAbove() && std::fabs(upper - breaks[breaks.length() - 1]) <= slack))
        cuts.append(upper);
    int result = 0;
    for (int q = 0; q + 1 < cuts.length(); ++q) {
        double s = cuts[q], e = cuts[q + 1];
        const double pull = (e - s) * kStillPull;
        if (holds(still, s))
            s += pull;
        if (holds(still, e))
            e -= pull;
        if (!(e > s))
            continue;
        // Each piece's answer in a container of its own, which the search empties anyway, in
        // the order data is read in.
        ZuCurveIntData found;
        if (data.orderReversed())
            found.reverseOrder();
        ZuImpNurbCurve3d* piece = nullptr;
        bool met;
        if (nurbs && intersectPlanar(*nurbs, s, e, planeNormal, found, tol)) {
            met = found.numIntPoints() > 0;
        } else {
            piece = new ZuImpNurbCurve3d(*this);
            if (!piece)
                break;
            piece->setInterval(ZuImpInterval(s, e, slack), 1);
            met = piece->ZuImpCurve3d::intersectWith(other, planeNormal, found, tol) != 0;
        }
        if (met) {
            result = 1;
            // The piece's points and parameters, read in this curve's order; a point at a cut
            // that the piece before found already is passed by.
            for (int i = 0; i < found.numIntPoints(); ++i) {
                double t1 = 0.0, t2 = 0.0;
                Zu::ZuXConfig c1, c2;
                found.getIntParams(i, t1, t2);
                found.getIntConfigs(i, c1, c2);
                const ZuPoint3d p = found.intPnt(i);
                if (!zuiIsKnownIntersection(tol, t1, t2, p, data))
                    data.addIntPoint(p, t1, t2, c1, c2, tol.equalPoint());
            }
            // The shared stretches of the pieces; one that goes on across the cut continues
            // the last one.
            for (int j = 0; j < found.numOverlap(); ++j) {
                ZuImpInterval r1, r2;
                ZuPoint3d ps, pe;
                int direction;
                found.getOverlap(j, r1, r2, ps, pe, direction);
                data.addOverlap(r1, r2, ps, pe, direction);
                const int last = data.numOverlap() - 1;
                if (last >= 1 && joinOverlaps(data, last - 1, last, tol.equalPoint())) {
                    ZuImpInterval a1, a2, b1, b2;
                    ZuPoint3d as, ae, bs, be;
                    int da, db;
                    data.getOverlap(last - 1, a1, a2, as, ae, da);
                    data.getOverlap(last, b1, b2, bs, be, db);
                    const ZuImpInterval j1(a1.lowerBound(), b1.upperBound(), a1.tolerance());
                    const ZuImpInterval j2 =
                        da ? ZuImpInterval(a2.lowerBound(), b2.upperBound(), a2.tolerance())
                           : ZuImpInterval(b2.lowerBound(), a2.upperBound(), a2.tolerance());
                    ZuCurveIntData merged;
                    if (data.orderReversed())
                        merged.reverseOrder();
                    // Rebuilt with the two as one: the container has no edit of an overlap.
                    for (int i = 0; i < data.numIntPoints(); ++i) {
                        double t1 = 0.0, t2 = 0.0;
                        Zu::ZuXConfig c1, c2;
                        data.getIntParams(i, t1, t2);
                        data.getIntConfigs(i, c1, c2);
                        merged.addIntPoint(data.intPnt(i), t1, t2, c1, c2, data.intTol(i));
                    }
                    for (int k = 0; k < last - 1; ++k) {
                        ZuImpInterval k1, k2;
                        ZuPoint3d ks, ke;
                        int dk;
                        data.getOverlap(k, k1, k2, ks, ke, dk);
                        merged.addOverlap(k1, k2, ks, ke, dk);
                    }
                    merged.addOverlap(j1, j2, as, be, da);
                    data = merged;
                }
            }
        }
        delete piece;
    }
    // A point that the pieces met at a cut inside a shared stretch is the stretch's.
    for (int i = data.numIntPoints() - 1; i >= 0 && data.numOverlap() > 0; --i) {
        double t1 = 0.0, t2 = 0.0;
        data.getIntParams(i, t1, t2);
        for (int j = 0; j < data.numOverlap(); ++j) {
            ZuImpInterval r1, r2;
            ZuPoint3d ps, pe;
            int direction;
            data.getOverlap(j, r1, r2, ps, pe, direction);
            if (withinRange(r1, t1) && withinRange(r2, t2)) {
                data.removeIntPoint(i);
                break;
            }
        }
    }
    return result;
}
