#ifndef ZU_FOUNDATION_MATRIX_OPS_H
#define ZU_FOUNDATION_MATRIX_OPS_H

#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

// Pieces of logic that the 2D and 3D matrices share.

// out := a x b for square row-major blocks; out must not be a or b.
template <int N>
inline void zuiMultiply(const double (&a)[N][N], const double (&b)[N][N], double (&out)[N][N]) {
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            double s = 0.0;
            for (int k = 0; k < N; ++k)
                s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

template <int N> inline void zuiTransposeInPlace(double (&a)[N][N]) {
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < i; ++j) {
            const double t = a[i][j];
            a[i][j] = a[j][i];
            a[j][i] = t;
        }
}

// The orthogonality test of one pair of columns: their units (normalised under the default
// tolerance) have a dot product within tol.equalVector, and with sameLength their lengths agree
// to tol.equalVector as well.
int zuiColumnsOrtho(const ZuVector3d& a, const ZuVector3d& b, const ZuTol& tol, bool sameLength);

// The plane frames for a unit normal; origin null for the frames through the world origin.
ZuMatrix3d& zuiSetWorldToPlane(ZuMatrix3d& m, const ZuVector3d& unitNormal,
                               const ZuPoint3d* origin);
ZuMatrix3d& zuiSetPlaneToWorld(ZuMatrix3d& m, const ZuVector3d& unitNormal,
                               const ZuPoint3d* origin);

#endif
