#ifndef ZU_BENCH_BLOCKCOUNT_H
#define ZU_BENCH_BLOCKCOUNT_H
// Counts the blocks taken through the library's allocation hook while it lives; each request is
// passed on to the hook it replaced.

#include <cstddef>

#include "ZuContext.h"

class BlockCount {
public:
    BlockCount() : mSaved(ZuContext::gAllocMem) {
        sCount = 0;
        sForward = mSaved;
        ZuContext::gAllocMem = &counting;
    }
    ~BlockCount() { ZuContext::gAllocMem = mSaved; }
    BlockCount(const BlockCount&) = delete;
    BlockCount& operator=(const BlockCount&) = delete;

    long count() const { return sCount; }

private:
    static void* counting(std::size_t bytes) {
        ++sCount;
        return sForward(bytes);
    }
    inline static long sCount = 0;
    inline static ZuContext::AllocMemFunc sForward = nullptr;
    ZuContext::AllocMemFunc mSaved;
};

#endif
