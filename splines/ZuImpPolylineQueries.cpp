// Geometric queries of the polyline: the closest point to a point, containment of a point and
// the projection onto a plane.

#include <cfloat>
#include <cmath>
#include <limits>

#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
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
