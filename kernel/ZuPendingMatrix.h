#ifndef ZU_KERNEL_ZUPENDINGMATRIX_H
#define ZU_KERNEL_ZUPENDINGMATRIX_H

class ZuMatrix3d;

// The pending matrix of a point on a curve or on a surface lives in a block of the library.

// A block holding a copy of m; null when the block is refused.
ZuMatrix3d* zuiNewMatrix(const ZuMatrix3d& m);
// Releases a block of zuiNewMatrix; null is nothing to release.
void zuiFreeMatrix(ZuMatrix3d* m);

#endif
