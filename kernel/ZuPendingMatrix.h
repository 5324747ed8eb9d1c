#ifndef ZU_KERNEL_ZUPENDINGMATRIX_H
#define ZU_KERNEL_ZUPENDINGMATRIX_H

class ZuMatrix3d;

// A point's pending matrix, for curve and surface points alike, is a library block taken and
// released through these two.

// A block holding a copy of m; null when the block is refused.
ZuMatrix3d* zuiNewMatrix(const ZuMatrix3d& m);
// Releases a block of zuiNewMatrix; null is nothing to release.
void zuiFreeMatrix(ZuMatrix3d* m);

#endif
