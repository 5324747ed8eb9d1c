/*
 * Handles affine and projective 4x4 maps on column vectors, with axes in columns 0 to 2 and the
 * translation in column 3. The inverse forms differ in method and in how they treat near-singular
 * input: closed form or elimination, full cofactors, or a scaled LU that reports failure. pivot,
 * pivotIndex and swapRows serve the elimination. frameAxes supplies the plane axes to both
 * zuiSetWorldToPlane and zuiSetPlaneToWorld, which must share it to stay inverse to each other.
 */
#include "ZuMatrix3d.h"

#include <cmath>

#include "NmMatrix.h"
#include "ZuQuaternion.h"
#include "foundation/ZuMatrixOps.h"
#include "numeric/NmMatrixLU.h"

const ZuMatrix3d ZuMatrix3d::kIdentity;

ZuMatrix3d& ZuMatrix3d::setToIdentity() {
    return *this = kIdentity;
}

ZuMatrix3d ZuMatrix3d::operator*(const ZuMatrix3d& b) const {
    ZuMatrix3d r;
    zuiMultiply(mEntry, b.mEntry, r.mEntry);
    return r;
}

ZuMatrix3d& ZuMatrix3d::setToProduct(const ZuMatrix3d& a, const ZuMatrix3d& b) {
    // Through a temporary: this may be a or b.
    ZuMatrix3d r;
    zuiMultiply(a.mEntry, b.mEntry, r.mEntry);
    return *this = r;
}

ZuMatrix3d& ZuMatrix3d::preMultBy(const ZuMatrix3d& a) {
    return setToProduct(a, *this);
}

ZuMatrix3d& ZuMatrix3d::postMultBy(const ZuMatrix3d& b) {
    return setToProduct(*this, b);
}

// The cofactors of the upper-left 3x3 block and its determinant, expanded along column 0.
static double linearCofactors(const double (&m)[4][4], double (&c)[3][3]) {
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    c[0][1] = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]);
    c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    c[1][0] = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]);
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    c[1][2] = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]);
    c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c[2][1] = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]);
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return m[0][0] * c[0][0] + m[1][0] * c[1][0] + m[2][0] * c[2][0];
}

ZuMatrix3d ZuMatrix3d::inverse() const {
    const double(&m)[4][4] = mEntry;
    // A bottom row within 1e-10 of (0, 0, 0, 1) counts as affine; the result then takes its bottom
    // row from default construction, and the small deviation is dropped.
    if (std::fabs(m[3][0]) <= 1e-10 && std::fabs(m[3][1]) <= 1e-10 && std::fabs(m[3][2]) <= 1e-10 &&
        std::fabs(1.0 - m[3][3]) <= 1e-10) {
        double c[3][3];
        // The determinant grows with the cube of the size: a uniform scale of 1e-6 gives 1e-18 and
        // is inverted, while 1e-7 gives 1e-21 and falls below the cut-off.
        const double d = linearCofactors(m, c);
        // A fixed cut-off, as callers expect: a nearly singular affine map inverts to the identity.
        if (std::fabs(d) < 1e-20)
            return kIdentity;
        ZuMatrix3d r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.mEntry[i][j] = c[j][i] / d;
        // The inverse translation is minus the inverted linear part times the old translation, so
        // this loop needs the 3x3 block finished. Scaling by 2 with x translation 6 gives -(0.5 *
        // 6) = -3.
        for (int i = 0; i < 3; ++i)
            r.mEntry[i][3] =
                -(r.mEntry[i][0] * m[0][3] + r.mEntry[i][1] * m[1][3] + r.mEntry[i][2] * m[2][3]);
        return r;
    }

    // Gauss-Jordan elimination; no pivot is tested, so a singular matrix gives non-finite
    // entries.
    ZuMatrix3d w(*this), r;
    // The row operations that would reduce w to the identity turn r from the identity into the
    // inverse. Column k of w is left stale after its step, since later steps take their pivots and
    // factors only from columns to its right.
    for (int k = 0; k < 4; ++k) {
        // Brings the largest remaining entry of column k onto the diagonal before dividing by it;
        // without this, an invertible matrix with a zero there would fail.
        w.pivot(k, r);
        const double f = 1.0 / w.mEntry[k][k];
        for (int j = k + 1; j < 4; ++j)
            w.mEntry[k][j] *= f;
        for (int j = 0; j < 4; ++j)
            r.mEntry[k][j] *= f;
        for (int i = 0; i < 4; ++i) {
            // Only entries within 1e-10 of zero are skipped, so a NaN entry reaches the result.
            const double g = w.mEntry[i][k];
            if (i == k || std::fabs(g) <= 1e-10)
                continue;
            for (int j = k + 1; j < 4; ++j)
                w.mEntry[i][j] -= w.mEntry[k][j] * g;
            for (int j = 0; j < 4; ++j)
                r.mEntry[i][j] -= r.mEntry[k][j] * g;
        }
    }
    return r;
}

// The determinant of the 3x3 minor of m without row skipRow and column skipCol, expanded along
// its first column.
static double minor3(const double (&m)[4][4], int skipRow, int skipCol) {
    int rows[3], cols[3];
    for (int i = 0, n = 0; i < 4; ++i)
        if (i != skipRow)
            rows[n++] = i;
    for (int j = 0, n = 0; j < 4; ++j)
        if (j != skipCol)
            cols[n++] = j;
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m[rows[i]][cols[j]];
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[1][0] * (a[0][1] * a[2][2] - a[0][2] * a[2][1]) +
           a[2][0] * (a[0][1] * a[1][2] - a[0][2] * a[1][1]);
}

// A point tolerance above 1e-10 takes the route of inverse(). A tighter one gets the full 4x4
// cofactors with no affine shortcut and no cut-off, so a uniform scale of 1e-7 is really inverted
// here.
ZuMatrix3d ZuMatrix3d::inverse(const ZuTol& tol) const {
    if (tol.equalPoint() > 1e-10)
        return inverse();
    double c[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            c[i][j] = ((i + j) % 2 == 0 ? 1.0 : -1.0) * minor3(mEntry, i, j);
    const double d = mEntry[0][0] * c[0][0] + mEntry[1][0] * c[1][0] + mEntry[2][0] * c[2][0] +
                     mEntry[3][0] * c[3][0];
    ZuMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.mEntry[i][j] = c[j][i] / d;
    return r;
}

// Reports failure by returning 0, in which case result keeps its old value; tol goes unchanged to
// the LU routine.
int ZuMatrix3d::inverse(ZuMatrix3d& result, double tol) const {
    NmMatrix m(4, 4);
    if (m.rowDim() != 4 || m.colDim() != 4)
        return 0; // the entry array could not be allocated
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m(i, j) = mEntry[i][j];
    // The scaled LU inverse of NmMatrix::invertLUs on its entries, with its work arrays here:
    // the entry array is the one block this form takes.
    double factors[16];
    int perm[4];
    const bool ok = zuiInvertLUs4(&m(0, 0), factors, perm, tol);
    if (!ok)
        return 0;
    // result may be this matrix: every entry has been read already.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.mEntry[i][j] = m(i, j);
    return 1;
}

ZuMatrix3d& ZuMatrix3d::invert() {
    return *this = inverse();
}

// Searches from the diagonal down, since the rows above already hold finished pivots. The strict
// comparison keeps the first of equal sizes: for col 1 and entries -5, 3, 5 in rows 1 to 3 it
// stays at row 1.
int ZuMatrix3d::pivotIndex(int col) const {
    int best = col;
    double big = std::fabs(mEntry[col][col]);
    for (int r = col + 1; r < 4; ++r)
        if (std::fabs(mEntry[r][col]) > big) {
            best = r;
            big = std::fabs(mEntry[r][col]);
        }
    return best;
}

// Both matrices swap the same rows, which keeps other in step with the elimination. other must be
// a different matrix, as otherwise the second exchange would undo the first.
ZuMatrix3d& ZuMatrix3d::swapRows(int a, int b, ZuMatrix3d& other) {
    if (a == b)
        return *this;
    for (int j = 0; j < 4; ++j) {
        double t = mEntry[a][j];
        mEntry[a][j] = mEntry[b][j];
        mEntry[b][j] = t;
        t = other.mEntry[a][j];
        other.mEntry[a][j] = other.mEntry[b][j];
        other.mEntry[b][j] = t;
    }
    return *this;
}

ZuMatrix3d& ZuMatrix3d::pivot(int col, ZuMatrix3d& other) {
    return swapRows(col, pivotIndex(col), other);
}

static ZuVector3d column(const double (&m)[4][4], int c) {
    return ZuVector3d(m[0][c], m[1][c], m[2][c]);
}

int ZuMatrix3d::isSingular(const ZuTol& tol) const {
    const ZuVector3d c0 = column(mEntry, 0), c1 = column(mEntry, 1), c2 = column(mEntry, 2);
    if (c0.isEqualTo(ZuVector3d::kIdentity, tol) || c1.isEqualTo(ZuVector3d::kIdentity, tol) ||
        c2.isEqualTo(ZuVector3d::kIdentity, tol))
        return 1;
    if (c0.isParallelTo(c1, tol) || c1.isParallelTo(c2, tol) || c2.isParallelTo(c0, tol))
        return 1;
    return 0;
}

ZuMatrix3d ZuMatrix3d::transpose() const {
    ZuMatrix3d r(*this);
    return r.transposeIt();
}

ZuMatrix3d& ZuMatrix3d::transposeIt() {
    zuiTransposeInPlace(mEntry);
    return *this;
}

double ZuMatrix3d::det() const {
    double c[3][3];
    return linearCofactors(mEntry, c);
}

int zuiColumnsOrtho(const ZuVector3d& a, const ZuVector3d& b, const ZuTol& tol, bool sameLength) {
    // Comparing units makes tol a bound on the cosine of the angle, independent of the columns'
    // lengths.
    const ZuVector3d ua = a.normal(ZuContext::gTol), ub = b.normal(ZuContext::gTol);
    // Written as a negated <= so that a NaN fails the test instead of passing.
    if (!(std::fabs(ua.dotProduct(ub)) <= tol.equalVector()))
        return 0;
    if (sameLength && !(std::fabs(b.length() - a.length()) <= tol.equalVector()))
        return 0;
    return 1;
}

int ZuMatrix3d::isUniScaledOrtho(const ZuTol& tol) const {
    const ZuVector3d c0 = column(mEntry, 0), c1 = column(mEntry, 1), c2 = column(mEntry, 2);
    return zuiColumnsOrtho(c1, c2, tol, true) && zuiColumnsOrtho(c0, c2, tol, true) &&
                   zuiColumnsOrtho(c0, c1, tol, true)
               ? 1
               : 0;
}

int ZuMatrix3d::isScaledOrtho(const ZuTol& tol) const {
    const ZuVector3d c0 = column(mEntry, 0), c1 = column(mEntry, 1), c2 = column(mEntry, 2);
    return zuiColumnsOrtho(c1, c2, tol, false) && zuiColumnsOrtho(c0, c2, tol, false) &&
                   zuiColumnsOrtho(c0, c1, tol, false)
               ? 1
               : 0;
}

// The largest axis scale, compared as squares so that one root suffices; factors 1, 2 and 3 give
// 3.
double ZuMatrix3d::scale() const {
    double big = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double l2 = column(mEntry, c).lengthSqrd();
        if (l2 > big)
            big = l2;
    }
    return std::sqrt(big);
}

// Largest absolute entry of the linear part, not a length: a single nonzero column (3, 4, 0) gives
// 4, where scale() gives 5.
double ZuMatrix3d::norm() const {
    double big = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(mEntry[i][j]) > big)
                big = std::fabs(mEntry[i][j]);
    return big;
}

ZuMatrix3d& ZuMatrix3d::setTranslation(const ZuVector3d& v) {
    mEntry[0][3] = v.x;
    mEntry[1][3] = v.y;
    mEntry[2][3] = v.z;
    return *this;
}

ZuVector3d ZuMatrix3d::translation() const {
    return column(mEntry, 3);
}

ZuMatrix3d& ZuMatrix3d::setCoordSystem(const ZuPoint3d& origin, const ZuVector3d& xAxis,
                                       const ZuVector3d& yAxis, const ZuVector3d& zAxis) {
    const ZuVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (int c = 0; c < 3; ++c) {
        mEntry[0][c] = axes[c]->x;
        mEntry[1][c] = axes[c]->y;
        mEntry[2][c] = axes[c]->z;
    }
    setTranslation(origin.asVector());
    mEntry[3][0] = 0.0;
    mEntry[3][1] = 0.0;
    mEntry[3][2] = 0.0;
    mEntry[3][3] = 1.0;
    return *this;
}

void ZuMatrix3d::getCoordSystem(ZuPoint3d& origin, ZuVector3d& xAxis, ZuVector3d& yAxis,
                                ZuVector3d& zAxis) const {
    const ZuVector3d t = translation();
    origin.set(t.x, t.y, t.z);
    xAxis = column(mEntry, 0);
    yAxis = column(mEntry, 1);
    zAxis = column(mEntry, 2);
}

ZuMatrix3d& ZuMatrix3d::setToTranslation(const ZuVector3d& v) {
    setToIdentity();
    return setTranslation(v);
}

// this := T(c) x linear x T(-c): the linear map about the centre.
static ZuMatrix3d& aboutCenter(ZuMatrix3d& m, const ZuMatrix3d& linear, const ZuPoint3d& c) {
    // m loses its content before linear is read, so linear must be a separate matrix. Scaling by 2
    // about (1, 0, 0) ends with x translation 1 - 2 = -1, which keeps the centre fixed.
    m.setToTranslation(-c.asVector());
    m.preMultBy(linear);
    return m.preMultBy(ZuMatrix3d::translation(c.asVector()));
}

ZuMatrix3d& ZuMatrix3d::setToRotation(double angle, const ZuVector3d& axis,
                                      const ZuPoint3d& center) {
    // The rotation formula is the quaternion's.
    return aboutCenter(*this, ZuMatrix3d(ZuQuaternion(angle, axis)), center);
}

ZuMatrix3d& ZuMatrix3d::setToScaling(double factor, const ZuPoint3d& center) {
    ZuMatrix3d s;
    s.mEntry[0][0] = factor;
    s.mEntry[1][1] = factor;
    s.mEntry[2][2] = factor;
    return aboutCenter(*this, s, center);
}

// In space, negating all three axes has determinant -1 and is no rotation, so a half turn cannot
// replace it as it does in the plane. (1, 0, 0) mirrored in (3, 0, 0) lands on (5, 0, 0).
ZuMatrix3d& ZuMatrix3d::setToMirroring(const ZuPoint3d& center) {
    ZuMatrix3d s;
    s.mEntry[0][0] = -1.0;
    s.mEntry[1][1] = -1.0;
    s.mEntry[2][2] = -1.0;
    return aboutCenter(*this, s, center);
}

ZuMatrix3d& ZuMatrix3d::setToAlignCoordSys(const ZuPoint3d& fromOrigin, const ZuVector3d& fromX,
                                           const ZuVector3d& fromY, const ZuVector3d& fromZ,
                                           const ZuPoint3d& toOrigin, const ZuVector3d& toX,
                                           const ZuVector3d& toY, const ZuVector3d& toZ) {
    ZuMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    // Goes into source-frame coordinates and out through the target frame. If the determinant of
    // the source axes is below 1e-20 in size, inverse() returns the identity and the result is
    // just to.
    return setToProduct(to, from.inverse());
}

// The frame axes of a unit normal: X from the hook, unit by the fixed 1e-12 and again by the
// default tolerance, Y = N x X. The frame is the world's when N lies within the default
// tolerance of +Z (a distance, absolute).
static bool frameAxes(const ZuVector3d& n, ZuVector3d& xAxis, ZuVector3d& yAxis) {
    // A normal near +Z returns early with both axes unassigned, so callers must test the result.
    // -Z is at distance 2 and takes the general path.
    if ((n - ZuVector3d::kZAxis).length() <= ZuContext::gTol.equalVector())
        return false;
    xAxis = n.perpVector().normal(ZuContext::gTol);
    yAxis = n.crossProduct(xAxis);
    return true;
}

ZuMatrix3d& zuiSetWorldToPlane(ZuMatrix3d& m, const ZuVector3d& n, const ZuPoint3d* origin) {
    ZuVector3d xAxis, yAxis;
    if (!frameAxes(n, xAxis, yAxis)) {
        m.setToIdentity();
        if (origin)
            m.setTranslation(-origin->asVector());
        return m;
    }
    // With orthonormal axes the inverse of the frame is its transpose, so the axes go into rows
    // and no inversion is needed; this is why n must be of unit length.
    const ZuVector3d* rows[3] = {&xAxis, &yAxis, &n};
    m.setToIdentity();
    for (unsigned int r = 0; r < 3; ++r) {
        m(r, 0) = rows[r]->x;
        m(r, 1) = rows[r]->y;
        m(r, 2) = rows[r]->z;
        // Sends origin to zero: for normal (1, 0, 0) and origin (5, 0, 0) the third row ends in
        // -5, so that point gets height 0.
        if (origin)
            m(r, 3) = -rows[r]->dotProduct(origin->asVector());
    }
    return m;
}

ZuMatrix3d& zuiSetPlaneToWorld(ZuMatrix3d& m, const ZuVector3d& n, const ZuPoint3d* origin) {
    ZuVector3d xAxis, yAxis;
    if (!frameAxes(n, xAxis, yAxis))
        m.setToIdentity();
    else
        m.setCoordSystem(ZuPoint3d::kOrigin, xAxis, yAxis, n);
    if (origin)
        m.setTranslation(origin->asVector());
    return m;
}

ZuMatrix3d& ZuMatrix3d::setToWorldToPlane(const ZuVector3d& normal) {
    return zuiSetWorldToPlane(*this, normal.normal(ZuContext::gTol), nullptr);
}

ZuMatrix3d& ZuMatrix3d::setToPlaneToWorld(const ZuVector3d& normal) {
    return zuiSetPlaneToWorld(*this, normal.normal(ZuContext::gTol), nullptr);
}

// Gives the 2D map from local coordinates of a plane to those of its image under this matrix.
// normal and elev enter as the old plane and leave as the new one; normal must have unit length
// for elev to be a height.
ZuMatrix2d ZuMatrix3d::convertToLocal(ZuVector3d& normal, double& elev) const {
    // The plane's point along its normal, and its image.
    ZuPoint3d p(normal.x * elev, normal.y * elev, normal.z * elev);
    p.transformBy(*this);
    const ZuVector3d xAxis = normal.perpVector();
    const ZuVector3d yAxis = normal.crossProduct(xAxis);
    const ZuVector3d xImage = *this * xAxis, yImage = *this * yAxis, nImage = *this * normal;
    // Under uneven scaling the image of the normal need not be perpendicular to the image plane,
    // so the new normal comes from two in-plane images. Doubling x turns the normal direction (1,
    // 1, 0) into (1, 2, 0), while its plain image is (2, 1, 0).
    ZuVector3d n = xImage.crossProduct(yImage).normal(ZuContext::gTol);
    // A mirroring can leave the cross product on the wrong side, so the sign is taken from the
    // image of the old normal. Negating z turns +Z into -Z this way.
    if (n.dotProduct(nImage) <= 0.0)
        n.negate();
    normal = n;
    const ZuVector3d pImage = p.asVector();
    elev = n.dotProduct(pImage);
    // The new axes follow the same rule as the old ones, applied to the new normal, so they can be
    // rebuilt from the returned normal.
    const ZuVector3d x2 = n.perpVector();
    const ZuVector3d y2 = n.crossProduct(x2);
    ZuMatrix2d r;
    // Columns 0 and 1 are the images of the old axes measured along the new ones; column 2 is the
    // image of the old local origin.
    r(0, 0) = x2.dotProduct(xImage);
    r(0, 1) = x2.dotProduct(yImage);
    r(0, 2) = x2.dotProduct(pImage);
    r(1, 0) = y2.dotProduct(xImage);
    r(1, 1) = y2.dotProduct(yImage);
    r(1, 2) = y2.dotProduct(pImage);
    return r;
}

ZuMatrix3d ZuMatrix3d::translation(const ZuVector3d& v) {
    return ZuMatrix3d().setToTranslation(v);
}

ZuMatrix3d ZuMatrix3d::rotation(double angle, const ZuVector3d& axis, const ZuPoint3d& center) {
    return ZuMatrix3d().setToRotation(angle, axis, center);
}

ZuMatrix3d ZuMatrix3d::scaling(double factor, const ZuPoint3d& center) {
    return ZuMatrix3d().setToScaling(factor, center);
}

ZuMatrix3d ZuMatrix3d::mirroring(const ZuPoint3d& center) {
    return ZuMatrix3d().setToMirroring(center);
}

ZuMatrix3d ZuMatrix3d::alignCoordSys(const ZuPoint3d& fromOrigin, const ZuVector3d& fromX,
                                     const ZuVector3d& fromY, const ZuVector3d& fromZ,
                                     const ZuPoint3d& toOrigin, const ZuVector3d& toX,
                                     const ZuVector3d& toY, const ZuVector3d& toZ) {
    return ZuMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY,
                                           toZ);
}

ZuMatrix3d ZuMatrix3d::worldToPlane(const ZuVector3d& normal) {
    return ZuMatrix3d().setToWorldToPlane(normal);
}

ZuMatrix3d ZuMatrix3d::planeToWorld(const ZuVector3d& normal) {
    return ZuMatrix3d().setToPlaneToWorld(normal);
}
