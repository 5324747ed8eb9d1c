// Geometric queries of the polyline: the closest point to a point, containment of a point, the
// projection onto a plane and the tangent breaks.

#include <cfloat>
#include <cmath>

#include "WyArray.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// Each candidate must be strictly nearer than the best so far, which fixes the tie rules: an
// earlier segment wins over a later one, and within a segment its end vertex, then its start
// vertex, then the foot inside it.
void ZuImpPolyline3d::getPlineClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& result,
                                             const ZuTol& tol) const {
    const int count = usableCount();
    const ZuPoint3d* v = mControlPoints.asArrayPtr();
    const double* k = mKnots.asArrayPtr();
    double best = DBL_MAX;
    double param = 0.0;
    ZuPoint3d point = ZuPoint3d::kOrigin;
    bool found = false;
    for (int i = 1; i < count; ++i) {
        const ZuPoint3d& a = v[i - 1];
        const ZuPoint3d& b = v[i];
        double d2 = (b - p).lengthSqrd();
        if (d2 < best) {
            best = d2;
            param = k[i];
            point = b;
            found = true;
        }
        d2 = (a - p).lengthSqrd();
        if (d2 < best) {
            best = d2;
            param = k[i - 1];
            point = a;
            found = true;
        }
        const ZuVector3d d = b - a;
        if (d.isEqualTo(ZuVector3d::kIdentity, tol))
            continue;
        const double s = (p - a).dotProduct(d) / d.lengthSqrd();
        if (s >= 0.0 && s <= 1.0) {
            const ZuPoint3d foot = a + d * s;
            d2 = (foot - p).lengthSqrd();
            if (d2 < best) {
                best = d2;
                param = k[i - 1] + s * (k[i] - k[i - 1]);
                point = foot;
                found = true;
            }
        }
    }
    if (!found && mControlPoints.length() > 0) {
        // One vertex, or distances that no number can hold (a NaN point, or one so far away
        // that every square overflows): the first vertex stands for the polyline.
        point = v[0];
        param = mKnots.length() > 0 ? k[0] : 0.0;
    }
    result.setCurve(*this);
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
    const ZuEntity3d* face = plane.entity3d(1);
    if (!face)
        return nullptr;
    ZuMatrix3d m;
    m.setToProjection(*static_cast<const ZuPlane*>(face), dir);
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
