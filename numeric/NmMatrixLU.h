#ifndef NM_MATRIX_LU_H
#define NM_MATRIX_LU_H

// The scaled 4 x 4 inverse on plain arrays, for the library's own callers that hold the entries
// already (ZuMatrix3d::inverse through the LU routines): NmMatrix::invertLUs runs the same code
// on its copy and its permutation. a: the 16 entries row by row, replaced by the inverse when the
// result is true and untouched otherwise; factors and perm are work arrays of 16 and 4.
bool zuiInvertLUs4(double* a, double* factors, int* perm, double tol);

#endif
