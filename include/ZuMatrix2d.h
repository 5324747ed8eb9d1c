#ifndef ZU_MATRIX2D_H
#define ZU_MATRIX2D_H

#include <cassert>

#include "ZuContext.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"

class ZuLine2d;

// A homogeneous 3x3 transformation of the plane, stored row-major and applied to columns
// (x, y, 1): rows and columns 0 and 1 hold the linear part, column 2 the translation, row 2 the
// projective terms.
class ZU_EXPORT ZuMatrix2d {
public:
    constexpr ZuMatrix2d() noexcept : mEntry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

    ZuMatrix2d& setToIdentity();

    // Row and column are the caller's to keep in 0..2.
    double operator()(unsigned int row, unsigned int col) const {
        assert(row < 3 && col < 3);
        return mEntry[row][col];
    }
    double& operator()(unsigned int row, unsigned int col) {
        assert(row < 3 && col < 3);
        return mEntry[row][col];
    }

    ZuMatrix2d operator*(const ZuMatrix2d& b) const;
    ZuMatrix2d& setToProduct(const ZuMatrix2d& a, const ZuMatrix2d& b);
    ZuMatrix2d& preMultBy(const ZuMatrix2d& a);
    ZuMatrix2d& postMultBy(const ZuMatrix2d& b);
    ZuMatrix2d& operator*=(const ZuMatrix2d& b) { return postMultBy(b); }

    // The adjugate over the determinant of the full matrix; the determinant is not tested, so a
    // singular matrix gives non-finite entries.
    ZuMatrix2d inverse() const;
    ZuMatrix2d& invert();
    ZuMatrix2d transpose() const;
    ZuMatrix2d& transposeIt();

    // Of the linear part only.
    double det() const;
    // sqrt(m00^2 + m01^2): the length of row 0 of the linear part.
    double scale();

    int isSingular(const ZuTol& tol) const;
    // Column by column, rows 0 and 1; row 2 is not compared.
    bool isEqualTo(const ZuMatrix2d& b, const ZuTol& tol) const {
        for (int c = 0; c < 3; ++c) {
            const double u[2] = {mEntry[0][c], mEntry[1][c]};
            const double v[2] = {b.mEntry[0][c], b.mEntry[1][c]};
            if (!tol.vectorsEqual(u, v, 2))
                return false;
        }
        return true;
    }
    bool operator==(const ZuMatrix2d& b) const { return isEqualTo(b, ZuContext::gTol); }
    bool operator!=(const ZuMatrix2d& b) const { return !isEqualTo(b, ZuContext::gTol); }

    int isUniScaledOrtho(const ZuTol& tol) const;
    int isScaledOrtho(const ZuTol& tol) const;
    int isConformal(double& scale, double& angle, int& isMirror, ZuVector2d& reflex) const;

    ZuMatrix2d& setTranslation(const ZuVector2d& v);
    ZuVector2d translation() const;
    ZuMatrix2d& setCoordSystem(const ZuPoint2d& origin, const ZuVector2d& e0, const ZuVector2d& e1);
    void getCoordSystem(ZuPoint2d& origin, ZuVector2d& e0, ZuVector2d& e1) const;

    ZuMatrix2d& setToTranslation(const ZuVector2d& v);
    ZuMatrix2d& setToRotation(double angle, const ZuPoint2d& center);
    ZuMatrix2d& setToScaling(double factor, const ZuPoint2d& center);
    ZuMatrix2d& setToMirroring(const ZuPoint2d& center);
    ZuMatrix2d& setToMirroring(const ZuLine2d& line);
    // The map sending fromOrigin + a fromE0 + b fromE1 to toOrigin + a toE0 + b toE1 for
    // every a and b.
    ZuMatrix2d& setToAlignCoordSys(const ZuPoint2d& fromOrigin, const ZuVector2d& fromE0,
                                   const ZuVector2d& fromE1, const ZuPoint2d& toOrigin,
                                   const ZuVector2d& toE0, const ZuVector2d& toE1);

    static ZuMatrix2d translation(const ZuVector2d& v);
    static ZuMatrix2d rotation(double angle, const ZuPoint2d& center);
    static ZuMatrix2d scaling(double factor, const ZuPoint2d& center);
    static ZuMatrix2d mirroring(const ZuPoint2d& center);
    static ZuMatrix2d mirroring(const ZuLine2d& line);
    static ZuMatrix2d alignCoordSys(const ZuPoint2d& fromOrigin, const ZuVector2d& fromE0,
                                    const ZuVector2d& fromE1, const ZuPoint2d& toOrigin,
                                    const ZuVector2d& toE0, const ZuVector2d& toE1);

    static const ZuMatrix2d kIdentity;

private:
    double mEntry[3][3];
};

#endif
