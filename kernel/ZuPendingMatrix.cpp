/*
 * Copy-constructs a matrix inside a block from the ZuContext allocation hook, and destroys it
 * before freeing that block.
 */
#include "kernel/ZuPendingMatrix.h"

#include <new>

#include "ZuContext.h"
#include "ZuMatrix3d.h"

ZuMatrix3d* zuiNewMatrix(const ZuMatrix3d& m) {
    void* block = ZuContext::gAllocMem(sizeof(ZuMatrix3d));
    return block ? new (block) ZuMatrix3d(m) : nullptr;
}

void zuiFreeMatrix(ZuMatrix3d* m) {
    if (m) {
        m->~ZuMatrix3d();
        ZuContext::gFreeMem(m);
    }
}
