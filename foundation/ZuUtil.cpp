// Point-set analysis that needs no line or plane: centroid, moments, the extreme pair and the
// polygon normal; and the process-wide switches.

#include <cmath>

#include "ZuUtil.h"
#include "foundation/ZuUtilInternal.h"

// Initial value of gBreakFunc, so that the pointer is not null before a caller sets its own
// function.
int zuiDefaultBreakFunc() {
    return 0;
}

ZuUtil::BreakFunc ZuUtil::gBreakFunc = zuiDefaultBreakFunc;
short ZuUtil::offsetMethod = 2;
short ZuUtil::exactOffset = 0;

ZuPoint2d ZuUtil::centroidOf(const WyArray<ZuPoint2d>& points) {
    const int n = points.length();
    // An empty set gives the origin instead of 0 / 0; callers that must tell it from a set centred
    // there check the length themselves.
    if (n <= 0)
        return ZuPoint2d::kOrigin;
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += points[i].x;
        sy += points[i].y;
    }
    const double dn = static_cast<double>(n);
    return ZuPoint2d(sx / dn, sy / dn);
}

ZuPoint3d ZuUtil::centroidOf(const WyArray<ZuPoint3d>& points) {
    const int n = points.length();
    if (n <= 0)
        return ZuPoint3d::kOrigin;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += points[i].x;
        sy += points[i].y;
        sz += points[i].z;
    }
    const double dn = static_cast<double>(n);
    return ZuPoint3d(sx / dn, sy / dn, sz / dn);
}

void ZuUtil::getMomentsOfInertiaOf(const WyArray<ZuPoint2d>& points, double m[2][2]) {
    // These are plain sums of products of deviations, not divided by the number of points. The
    // points (0, 0) and (2, 0) have the centroid (1, 0) and give xx = 2 with the other entries 0.
    // An empty set gives all zeros.
    const ZuPoint2d c = centroidOf(points);
    double xx = 0.0, yy = 0.0, xy = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        const double dx = points[i].x - c.x, dy = points[i].y - c.y;
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
    }
    m[0][0] = xx;
    m[1][1] = yy;
    m[0][1] = m[1][0] = xy;
}

void ZuUtil::getMomentsOfInertiaOf(const WyArray<ZuPoint3d>& points, double m[3][3]) {
    const ZuPoint3d c = centroidOf(points);
    double s[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    for (int i = 0; i < points.length(); ++i) {
        const double d[3] = {points[i].x - c.x, points[i].y - c.y, points[i].z - c.z};
        // Only the upper triangle is summed; the loop after this one copies it across, so m is
        // exactly symmetric.
        for (int r = 0; r < 3; ++r)
            for (int k = r; k < 3; ++k)
                s[r][k] += d[r] * d[k];
    }
    for (int r = 0; r < 3; ++r)
        for (int k = r; k < 3; ++k)
            m[r][k] = m[k][r] = s[r][k];
}

NmMatrix zuiCovarianceMatrixOf(const WyArray<ZuPoint3d>& points) {
    NmMatrix a(3, 3);
    // A failed allocation shows as a wrong dimension. The matrix is returned as it is, for
    // zuiPrincipalAxesOf to test.
    if (a.rowDim() != 3)
        return a;
    double m[3][3];
    ZuUtil::getMomentsOfInertiaOf(points, m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a(i, j) = m[i][j];
    return a;
}

int zuiPrincipalAxesOf(const WyArray<ZuPoint3d>& points, ZuPoint3d& c, NmMatrix& axes,
                       NmVector& values) {
    c = ZuUtil::centroidOf(points);
    // axes carries the covariance in, and eigensystem then replaces it with the eigenvectors.
    axes = zuiCovarianceMatrixOf(points);
    // An empty matrix would decompose "successfully" into nothing.
    if (axes.rowDim() != 3 || axes.colDim() != 3)
        return 0;
    return axes.eigensystem(values) && values.dim() == 3 ? 1 : 0;
}

bool zuiGetExtremePointPair(const WyArray<ZuPoint3d>& points, int index[2], double tol) {
    const int n = points.length();
    if (n < 2)
        return false;
    // Starting below zero lets the x axis win even when all points coincide; both indices are then
    // 0. On equal extents the earlier axis stays.
    double best = -1.0;
    index[0] = index[1] = 0;
    for (unsigned int axis = 0; axis < 3; ++axis) {
        int iMin = 0, iMax = 0;
        // Extents are measured per coordinate axis, so the pair need not be the farthest apart.
        // For (0, 0, 0), (5, 5, 0) and (6, 0, 0) the x extent of 6 wins with points 0 and 2,
        // though 0 and 1 are farther from each other.
        double lo = points[0][axis], hi = lo;
        for (int i = 1; i < n; ++i) {
            const double v = points[i][axis];
            if (v < lo) {
                lo = v;
                iMin = i;
            } else if (v > hi) {
                hi = v;
                iMax = i;
            }
        }
        const double extent = hi - lo;
        if (extent > best) {
            best = extent;
            index[0] = iMin;
            index[1] = iMax;
        }
    }
    return best >= tol;
}

// With fewer than three points normal is left untouched; when a later check fails it holds the
// unnormalised vector.
int ZuUtil::computePolygonNormal(const WyArray<ZuPoint3d>& points, ZuVector3d& normal) {
    const int n = points.length();
    if (n <= 2)
        return 0;
    if (n == 4) {
        // The cross product of the diagonals equals, up to rounding, what the loop below would sum
        // for four points.
        normal = (points[2] - points[0]).crossProduct(points[3] - points[1]);
    } else {
        double nx = 0.0, ny = 0.0, nz = 0.0;
        for (int i = 0; i < n; ++i) {
            const ZuPoint3d& p = points[i];
            const ZuPoint3d& next = points[i + 1 < n ? i + 1 : 0];
            const ZuPoint3d& prev = points[i > 0 ? i - 1 : n - 1];
            // The sums add up to twice the area vector of the outline, so a concave or slightly
            // warped polygon still gets an overall orientation. The triangle (0, 0, 0), (1, 0, 0),
            // (0, 1, 0) gives (0, 0, 1): it points to the side from which the points run
            // counterclockwise.
            nx += p.y * (next.z - prev.z);
            ny += p.z * (next.x - prev.x);
            nz += p.x * (next.y - prev.y);
        }
        normal.set(nx, ny, nz);
    }
    // A NaN coordinate gives a normal that compares unequal to zero; it is no normal either.
    if (normal.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol) ||
        !(std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z)))
        return 0;
    normal.normalize(ZuContext::gTol);
    return 1;
}
