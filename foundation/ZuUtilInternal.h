#ifndef ZU_FOUNDATION_UTILINTERNAL_H
#define ZU_FOUNDATION_UTILINTERNAL_H

#include "NmMatrix.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuPoint3d.h"

// The 3 x 3 matrix of the summed products of the deviations from the centroid, element (i, j)
// in row i, column j; empty (0 x 0) when its storage cannot be allocated.
NmMatrix zuiCovarianceMatrixOf(const WyArray<ZuPoint3d>& points);

// The two points that span the widest coordinate extent: index[0] its minimum, index[1] its
// maximum. False when there are fewer than two points or that extent is below tol.
bool zuiGetExtremePointPair(const WyArray<ZuPoint3d>& points, int index[2], double tol);

// The principal axes of the points: c their centroid, the unit eigenvectors of their
// covariance in the columns of axes and the eigenvalues (unsorted) in values. 0 when the
// decomposition fails or its storage cannot be allocated; the outputs are then unspecified.
int zuiPrincipalAxesOf(const WyArray<ZuPoint3d>& points, ZuPoint3d& c, NmMatrix& axes,
                       NmVector& values);

#endif
