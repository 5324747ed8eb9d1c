#ifndef ZU_MATRIX3D_H
#define ZU_MATRIX3D_H

#include <cassert>

#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuMatrix2d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuLine3d;
class ZuPlane;

// A homogeneous 4x4 transformation, stored row-major and applied to columns (x, y, z, 1): rows
// and columns 0 to 2 hold the linear part, column 3 the translation, row 3 the projective terms.
class ZU_EXPORT ZuMatrix3d {
public:
    constexpr ZuMatrix3d() noexcept
        : mEntry{{1.0, 0.0, 0.0, 0.0},
                 {0.0, 1.0, 0.0, 0.0},
                 {0.0, 0.0, 1.0, 0.0},
                 {0.0, 0.0, 0.0, 1.0}} {}

    ZuMatrix3d& setToIdentity();

    // Row and column are the caller's to keep in 0..3.
    double operator()(unsigned int row, unsigned int col) const {
        assert(row < 4 && col < 4);
        return mEntry[row][col];
    }
    double& operator()(unsigned int row, unsigned int col) {
        assert(row < 4 && col < 4);
        return mEntry[row][col];
    }

    ZuMatrix3d operator*(const ZuMatrix3d& b) const;
    ZuMatrix3d& setToProduct(const ZuMatrix3d& a, const ZuMatrix3d& b);
    ZuMatrix3d& preMultBy(const ZuMatrix3d& a);
    ZuMatrix3d& postMultBy(const ZuMatrix3d& b);
    ZuMatrix3d& operator*=(const ZuMatrix3d& b) { return postMultBy(b); }

    // Affine matrices by cofactors of the linear part (the identity when its determinant is
    // below 1e-20 in magnitude), others by Gauss-Jordan elimination with partial pivoting.
    ZuMatrix3d inverse() const;
    // inverse() when tol.equalPoint() exceeds 1e-10, else the 4x4 adjugate over the determinant.
    ZuMatrix3d inverse(const ZuTol& tol) const;
    // Through the LU routines of the numerical library; 0 with result untouched on failure.
    int inverse(ZuMatrix3d& result, double tol) const;
    ZuMatrix3d& invert();

    // Zero or pairwise parallel columns; three coplanar columns are not detected.
    int isSingular(const ZuTol& tol) const;
    ZuMatrix3d transpose() const;
    ZuMatrix3d& transposeIt();
    // Of the linear part only.
    double det() const;

    // Column by column, rows 0 to 2; row 3 is not compared.
    bool isEqualTo(const ZuMatrix3d& b, const ZuTol& tol) const {
        for (int c = 0; c < 4; ++c) {
            const double u[3] = {mEntry[0][c], mEntry[1][c], mEntry[2][c]};
            const double v[3] = {b.mEntry[0][c], b.mEntry[1][c], b.mEntry[2][c]};
            if (!tol.vectorsEqual(u, v, 3))
                return false;
        }
        return true;
    }
    bool operator==(const ZuMatrix3d& b) const { return isEqualTo(b, ZuContext::gTol); }
    bool operator!=(const ZuMatrix3d& b) const { return !isEqualTo(b, ZuContext::gTol); }

    int isUniScaledOrtho(const ZuTol& tol) const;
    int isScaledOrtho(const ZuTol& tol) const;
    // The largest column length of the linear part.
    double scale() const;
    // The largest magnitude among the entries of the linear part.
    double norm() const;

    ZuMatrix3d& setTranslation(const ZuVector3d& v);
    ZuVector3d translation() const;
    ZuMatrix3d& setCoordSystem(const ZuPoint3d& origin, const ZuVector3d& xAxis,
                               const ZuVector3d& yAxis, const ZuVector3d& zAxis);
    void getCoordSystem(ZuPoint3d& origin, ZuVector3d& xAxis, ZuVector3d& yAxis,
                        ZuVector3d& zAxis) const;

    ZuMatrix3d& setToTranslation(const ZuVector3d& v);
    ZuMatrix3d& setToRotation(double angle, const ZuVector3d& axis, const ZuPoint3d& center);
    ZuMatrix3d& setToScaling(double factor, const ZuPoint3d& center);
    ZuMatrix3d& setToMirroring(const ZuPlane& plane);
    ZuMatrix3d& setToMirroring(const ZuPoint3d& center);
    ZuMatrix3d& setToMirroring(const ZuLine3d& line);
    // Parallel projection onto the plane along dir; row 3 keeps its value.
    ZuMatrix3d& setToProjection(const ZuPlane& plane, const ZuVector3d& dir);
    ZuMatrix3d& setToAlignCoordSys(const ZuPoint3d& fromOrigin, const ZuVector3d& fromX,
                                   const ZuVector3d& fromY, const ZuVector3d& fromZ,
                                   const ZuPoint3d& toOrigin, const ZuVector3d& toX,
                                   const ZuVector3d& toY, const ZuVector3d& toZ);
    // The plane frames depend only on the normal: X from the orthogonal-vector hook, Y = N x X.
    ZuMatrix3d& setToWorldToPlane(const ZuVector3d& normal);
    ZuMatrix3d& setToWorldToPlane(const ZuPlane& plane);
    ZuMatrix3d& setToPlaneToWorld(const ZuVector3d& normal);
    ZuMatrix3d& setToPlaneToWorld(const ZuPlane& plane);
    // The 2D map this matrix induces from the plane (normal, elev) to its image; normal and elev
    // receive the image plane.
    ZuMatrix2d convertToLocal(ZuVector3d& normal, double& elev) const;

    static ZuMatrix3d translation(const ZuVector3d& v);
    static ZuMatrix3d rotation(double angle, const ZuVector3d& axis, const ZuPoint3d& center);
    static ZuMatrix3d scaling(double factor, const ZuPoint3d& center);
    static ZuMatrix3d mirroring(const ZuPlane& plane);
    static ZuMatrix3d mirroring(const ZuPoint3d& center);
    static ZuMatrix3d mirroring(const ZuLine3d& line);
    static ZuMatrix3d projection(const ZuPlane& plane, const ZuVector3d& dir);
    static ZuMatrix3d alignCoordSys(const ZuPoint3d& fromOrigin, const ZuVector3d& fromX,
                                    const ZuVector3d& fromY, const ZuVector3d& fromZ,
                                    const ZuPoint3d& toOrigin, const ZuVector3d& toX,
                                    const ZuVector3d& toY, const ZuVector3d& toZ);
    static ZuMatrix3d worldToPlane(const ZuVector3d& normal);
    static ZuMatrix3d worldToPlane(const ZuPlane& plane);
    static ZuMatrix3d planeToWorld(const ZuVector3d& normal);
    static ZuMatrix3d planeToWorld(const ZuPlane& plane);

    static const ZuMatrix3d kIdentity;

private:
    // The elimination steps of the general inverse.
    int pivotIndex(int col) const;
    ZuMatrix3d& swapRows(int a, int b, ZuMatrix3d& other);
    ZuMatrix3d& pivot(int col, ZuMatrix3d& other);

    double mEntry[4][4];
};

#endif
