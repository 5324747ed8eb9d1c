// Best-fit and extreme-point lines and planes of point sets.

#include <cmath>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpEntity3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPlane.h"
#include "ZuUtil.h"
#include "foundation/ZuUtilInternal.h"

namespace {

// The unit test of a direction: made unit when longer than the default tolerance's equalVector,
// it must then be longer than 0.5 and equal to itself divided by its length.
bool passesUnitTest(ZuVector3d& v) {
    v.normalize(ZuContext::gTol);
    const double len = v.length();
    return len > 0.5 && v.isEqualTo(v / len, ZuContext::gTol);
}

// The caller's wrapper takes over a copy of the new entity's implementation; false when the new
// entity or the copy could not be allocated (the caller's wrapper is then unchanged).
template <class W> bool assignNew(W& target, const W& fresh) {
    const ZuImpEntity3d* before = ZuImpEntity3d::impEntity3d(target);
    if (!ZuImpEntity3d::impEntity3d(fresh))
        return false;
    target = fresh;
    const ZuImpEntity3d* after = ZuImpEntity3d::impEntity3d(target);
    return after && after != before;
}

// The centroid c of the points and the principal axis of their largest spread (a best-fit
// line's direction) or of their smallest (a best-fit plane's normal); of equal spreads the
// first. False when the decomposition fails.
bool principalAxis(const WyArray<ZuPoint3d>& points, bool largest, ZuPoint3d& c, ZuVector3d& axis) {
    NmMatrix axes;
    NmVector values;
    if (!zuiPrincipalAxesOf(points, c, axes, values))
        return false;
    // Whether value a is wider (narrower) than value b: equal ones keep the earlier axis.
    const auto beats = [&](int a, int b) {
        return largest ? values[a] > values[b] : values[b] > values[a];
    };
    int k = 0;
    if (beats(1, 0))
        k = 1;
    if (beats(2, k))
        k = 2;
    axis.set(axes(0, k), axes(1, k), axes(2, k));
    return true;
}

} // namespace

int ZuUtil::getLineDefinedBy(const WyArray<ZuPoint2d>& points, ZuLine2d& line, double tol) {
    const int n = points.length();
    // A line without an implementation has nothing to set.
    if (n == 0 || !ZuImpEntity3d::impEntity3d(line))
        return 0;
    const ZuPoint2d c = centroidOf(points);
    double m[2][2];
    getMomentsOfInertiaOf(points, m);
    NmMatrix a(2, 2);
    if (a.rowDim() != 2)
        return 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            a(i, j) = m[i][j];
    NmVector values;
    if (!a.eigensystem(values) || values.dim() != 2)
        return 0;
    const int col = values[0] > values[1] ? 0 : 1;
    const double dirA = a(0, col), dirB = a(1, col);
    double fmax = 0.0, fmin = 0.0;
    for (int i = 0; i < n; ++i) {
        const double f = (points[i].x - c.x) * -dirB + (points[i].y - c.y) * dirA;
        if (f > fmax)
            fmax = f;
        if (f < fmin)
            fmin = f;
    }
    if (!(fmax - fmin <= 2.0 * tol))
        return 0;
    const double mid = (fmin + fmax) / 2.0;
    line.set(ZuPoint2d(c.x - dirB * mid, c.y + dirA * mid), ZuVector2d(dirA, dirB));
    return 1;
}

int ZuUtil::getLineDefinedBy(const WyArray<ZuPoint3d>& points, ZuLine3d& line, double tol) {
    if (points.length() == 0 || !ZuImpEntity3d::impEntity3d(line))
        return 0;
    ZuPoint3d c;
    ZuVector3d v;
    if (!principalAxis(points, true, c, v))
        return 0;
    line.set(c, v);
    for (int i = 0; i < points.length(); ++i) {
        const ZuVector3d d = points[i] - c;
        const double r = d.dotProduct(v);
        if (!((d - v * r).length() <= tol))
            return 0;
    }
    return 1;
}

bool ZuUtil::getLineFromPoints(const WyArray<ZuPoint3d>& points, ZuLine3d& line, double tol) {
    int index[2];
    if (!zuiGetExtremePointPair(points, index, tol))
        return false;
    const ZuPoint3d p1 = points[index[0]], p2 = points[index[1]];
    ZuVector3d d = p2 - p1;
    if (!passesUnitTest(d))
        return false;
    for (int i = 0; i < points.length(); ++i) {
        if (i == index[0] || i == index[1])
            continue;
        // Written so that a NaN distance fails too.
        if (!((points[i] - p1).crossProduct(d).lengthSqrd() <= tol * tol))
            return false;
    }
    return assignNew(line, ZuLine3d(p1, d));
}

int ZuUtil::getPlaneDefinedBy(const WyArray<ZuPoint3d>& points, ZuPlane& plane, double tol) {
    ZuImpPlanarEnt* imp = static_cast<ZuImpPlanarEnt*>(ZuImpEntity3d::impEntity3d(plane));
    if (points.length() == 0 || !imp)
        return 0;
    ZuPoint3d c;
    ZuVector3d normal;
    if (!principalAxis(points, false, c, normal))
        return 0;
    imp->set(c, normal);
    const ZuPoint3d origin = imp->pointOnPlane();
    const ZuVector3d n = imp->normal();
    for (int i = 0; i < points.length(); ++i)
        if (!(std::fabs((origin - points[i]).dotProduct(n)) <= tol))
            return 0;
    return 1;
}

bool ZuUtil::getPlaneFromPoints(const WyArray<ZuPoint3d>& points, ZuPlane& plane, double tol) {
    const int n = points.length();
    int index[2];
    if (n <= 2 || !zuiGetExtremePointPair(points, index, tol))
        return false;
    const ZuPoint3d p1 = points[index[0]], p2 = points[index[1]];
    ZuVector3d u = p2 - p1;
    if (!passesUnitTest(u))
        return false;
    // The farthest point from the line (p1, u), and the sum of all the points in the same pass.
    int i3 = -1;
    double best = -1.0;
    ZuVector3d sum;
    for (int i = 0; i < n; ++i) {
        sum += points[i].asVector();
        if (i == index[0] || i == index[1])
            continue;
        const double d2 = (points[i] - p1).crossProduct(u).lengthSqrd();
        if (d2 > best) {
            best = d2;
            i3 = i;
        }
    }
    if (i3 < 0 || best < tol * tol)
        return false;
    const ZuPoint3d p3 = points[i3];
    const ZuPoint3d c = ZuPoint3d::kOrigin + sum / static_cast<double>(n);
    ZuVector3d normal =
        (p1 - p3).normal(ZuContext::gTol).crossProduct((p2 - p3).normal(ZuContext::gTol));
    if (!passesUnitTest(normal))
        return false;
    const double level = normal.dotProduct(c.asVector());
    for (int i = 0; i < n; ++i) {
        if (i == index[0] || i == index[1] || i == i3)
            continue;
        if (!(std::fabs(normal.dotProduct(points[i].asVector()) - level) <= tol))
            return false;
    }
    return assignNew(plane, ZuPlane(c, normal));
}

int ZuUtil::getPlaneDefinedByHomogeneous(const WyArray<ZuPoint3d>& points,
                                         const WyArray<double>& weights, ZuPlane& plane,
                                         double tol) {
    const int n = points.length();
    if (weights.length() < n)
        return 0;
    WyArray<ZuPoint3d> divided(n > 8 ? n : 8);
    if (divided.physicalLength() < n)
        return 0;
    divided.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        divided[i] = points[i] / weights[i];
    return getPlaneDefinedBy(divided, plane, tol);
}
