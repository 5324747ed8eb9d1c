// Geometric queries of the polyline: the closest point to a point, containment of a point, the
// projection onto a plane, the tangent breaks and the explosion into segments.

#include <cfloat>
#include <cmath>
#include <limits>

#include "WyArray.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "analytic/ZuPlaneProjection.h"
#include "kernel/ZuCurvePointDistance.h"

// Each candidate must be strictly nearer than the best so far, which fixes the tie rules: an
// earlier segment wins over a later one, and within a segment its end vertex, then its start
// vertex, then the foot inside it. The first candidate whose distance is a number starts the
// search, so that a point far enough away for every square to overflow is still compared
// (exactly, by zuiIsNearer).
void ZuImpPolyline3d::getPlineClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& result,
                                             const ZuTol& tol) const {
    result.setCurve(*this);
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
        // A point that is not a number is near no vertex.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        setPoint(result, nan, ZuPoint3d(nan, nan, nan));
        return;
    }
    const int count = usableCount();
    const ZuPoint3d* v = mControlPoints.asArrayPtr();
    const double* k = mKnots.asArrayPtr();
    double best = 0.0;
    double param = 0.0;
    ZuPoint3d point = ZuPoint3d::kOrigin;
    bool found = false;
    const auto consider = [&](const ZuPoint3d& q, double t) {
        const double d2 = (q - p).lengthSqrd();
        if (found ? zuiIsNearer(q, d2, point, best, p) : !std::isnan(d2)) {
            best = d2;
            param = t;
            point = q;
            found = true;
        }
    };
    for (int i = 1; i < count; ++i) {
        const ZuPoint3d& a = v[i - 1];
        const ZuPoint3d& b = v[i];
        consider(b, k[i]);
        consider(a, k[i - 1]);
        const ZuVector3d d = b - a;
        if (d.isEqualTo(ZuVector3d::kIdentity, tol))
            continue;
        const double s = (p - a).dotProduct(d) / d.lengthSqrd();
        if (s >= 0.0 && s <= 1.0)
            consider(a + d * s, k[i - 1] + s * (k[i] - k[i - 1]));
    }
    if (!found && mControlPoints.length() > 0) {
        // One vertex, or vertices that are not numbers: the first vertex stands for the
        // polyline.
        point = v[0];
        param = mKnots.length() > 0 ? k[0] : 0.0;
    }
    setPoint(result, param, point);
}

int ZuImpPolyline3d::isOn(const ZuPoint3d& p, int& segment, double& s, const ZuTol& tol) const {
    const int count = usableCount();
    const ZuPoint3d* v = mControlPoints.asArrayPtr();
    const double eps = tol.equalPoint();
    const double eps2 = eps * eps;
    bool found = false;
    double best = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const ZuPoint3d& a = v[i];
        const ZuPoint3d& b = v[i + 1];
        bool inBox = true;
        for (unsigned c = 0; c < 3 && inBox; ++c) {
            const double lo = a[c] < b[c] ? a[c] : b[c];
            const double hi = a[c] < b[c] ? b[c] : a[c];
            inBox = p[c] >= lo - eps && p[c] <= hi + eps;
        }
        if (!inBox)
            continue;
        const ZuVector3d d = b - a;
        const ZuVector3d w = p - a;
        const double m = d.lengthSqrd();
        const double q = w.lengthSqrd();
        const double l = d.dotProduct(w);
        const double u = m * q - l * l; // m times the squared distance from the segment's line
        if (u > eps2 * m || l > m || (l < 0.0 && q > eps2) || m < 1e-199)
            continue;
        const double candidate = u / m;
        if (!found || candidate < best) {
            best = candidate;
            found = true;
            segment = i;
            const double len = std::sqrt(m);
            if (len < eps) {
                s = 0.0;
            } else {
                const double ratio = std::sqrt(q) / len;
                s = ratio < 1.0 ? ratio : 1.0;
            }
        }
    }
    if (found)
        return 1;
    const int n = count > 0 ? count : (mControlPoints.length() > 0 ? 1 : 0);
    if (n == 0 || !p.isEqualTo(v[n - 1], tol))
        return 0;
    segment = n >= 2 ? n - 2 : 0;
    s = n >= 2 ? 1.0 : 0.0;
    return 1;
}

int ZuImpPolyline3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    int segment = 0;
    double s = 0.0;
    return isOn(p, segment, s, tol);
}

ZuImpEntity3d* ZuImpPolyline3d::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                        const ZuTol&) const {
    ZuMatrix3d m;
    if (!zuiProjectionOnto(plane, dir, m))
        return nullptr;
    ZuImpPolyline3d* projected = static_cast<ZuImpPolyline3d*>(copy());
    if (!projected)
        return nullptr;
    projected->transformBy(m);
    projected->setKnots();
    return projected;
}

int ZuImpPolyline3d::getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    params.setLogicalLength(0);
    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double near = interval.tolerance();
    const int count = usableCount();
    const ZuPoint3d* v = mControlPoints.asArrayPtr();
    const double* k = mKnots.asArrayPtr();
    // At the first of the knots equal to t the segment before ends (at vertex i) and the first
    // segment after with a parameter length (from vertex j) begins; they give the point and the
    // first derivative from the left and from the right.
    for (int i = 1; i + 1 < count; ++i) {
        const double t = k[i];
        if (!(t > k[i - 1]))
            continue;
        if (interval.isBoundedBelow() && !(t > interval.lowerBound() + near))
            continue;
        if (interval.isBoundedAbove() && !(t < interval.upperBound() - near))
            continue;
        int j = i;
        while (j + 1 < count && !(k[j + 1] > k[j]))
            ++j;
        if (j + 1 >= count)
            break; // the vertices from i on share the last knot
        const ZuVector3d before = (v[i] - v[i - 1]) / (t - k[i - 1]);
        const ZuVector3d after = (v[j + 1] - v[j]) / (k[j + 1] - k[j]);
        if (!v[i].isEqualTo(v[j], tol) || !before.isEqualTo(after, tol))
            params.append(t);
    }
    return params.length() > 0 ? 1 : 0;
}

namespace {

// The composite's parameter of the polyline's parameter t on segment i of the segments made
// (at fraction f along it): the segment's member span, or the joint where a segment that the
// composite dropped (too short to be one) would have been.
double compositeParam(const ZuImpCompositeCurve3d& composite, const WyArray<void*>& segments, int i,
                      double f) {
    WyArray<double> s;
    composite.getSegParams(s);
    int member = 0;
    for (int j = 0; j < i; ++j)
        if (composite.curve(member) == segments[j])
            ++member;
    if (member >= s.length())
        return s.length() > 0 ? s[s.length() - 1] : 0.0;
    if (composite.curve(member) != segments[i])
        return s[member];
    return s[member] + f * (s[member + 1] - s[member]);
}

} // namespace

int ZuImpPolyline3d::explode(WyArray<void*>& curves, WyArray<int>& isNew,
                             const ZuImpInterval* range) const {
    curves.setLogicalLength(0);
    isNew.setLogicalLength(0);
    const int count = usableCount();
    if (count < 2)
        return 0;
    WyArray<void*> segments(count - 1);
    bool ok = segments.physicalLength() >= count - 1;
    for (int i = 0; ok && i + 1 < count; ++i) {
        const ZuPoint3d& a = mControlPoints[i];
        ZuImpLinearEnt3d* seg = new ZuImpLinearEnt3d(a, mControlPoints[i + 1] - a, 1, 1);
        if (!seg) {
            ok = false;
            break;
        }
        setEntityType(*seg, Zu::kLineSeg3d, Zu::kLineSeg2d);
        segments.append(seg);
    }
    int result = 0;
    if (ok) {
        // A composite of the segments that is not given them: those it does not hand out go
        // with it.
        ZuImpCompositeCurve3d composite(segments, 1);
        setEntityType(composite, Zu::kCompositeCurve3d, Zu::kCompositeCurve2d);
        const ZuImpInterval wanted = range ? *range : mInterval;
        // The composite is parameterised by length; the range comes in knots, which need not be
        // the chord lengths.
        ZuImpInterval mapped(wanted);
        ZuImpInterval spanRecord;
        ZuInterval span(spanRecord, 0);
        for (int end = 0; end < 2; ++end) {
            const double t = end ? wanted.upperBound() : wanted.lowerBound();
            const int i = segmentAt(t, span);
            const double dk = mKnots[i + 1] - mKnots[i];
            const double f = dk != 0.0 ? (t - mKnots[i]) / dk : 0.0;
            const double u = compositeParam(composite, segments, i, f);
            if (end)
                mapped.setUpper(u);
            else
                mapped.setLower(u);
        }
        result = composite.explode(curves, isNew, &mapped);
        for (int i = 0; i < isNew.length(); ++i)
            isNew[i] = 1;
        for (int j = 0; j < segments.length(); ++j) {
            bool handedOut = false;
            for (int i = 0; i < curves.length() && !handedOut; ++i)
                handedOut = curves[i] == segments[j];
            if (!handedOut)
                static_cast<ZuImpCurve3d*>(segments[j])->deleteIfNotUsed();
        }
        return result;
    }
    for (int j = 0; j < segments.length(); ++j)
        static_cast<ZuImpCurve3d*>(segments[j])->deleteIfNotUsed();
    return result;
}
