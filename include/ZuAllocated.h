#ifndef ZU_ALLOCATED_H
#define ZU_ALLOCATED_H

#include <cstddef>
#include <new>

#include "ZuContext.h"

// Class-scope allocation for everything the library creates with new: the blocks come from
// ZuContext::gAllocMem and go back through ZuContext::gFreeMem. The operators are noexcept, so a
// null from the hook makes the new-expression yield null without running a constructor; the
// library never replaces the global operators of the host process.
class ZuAllocated {
public:
    static void* operator new(std::size_t bytes) noexcept { return ZuContext::gAllocMem(bytes); }
    static void* operator new[](std::size_t bytes) noexcept { return ZuContext::gAllocMem(bytes); }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* block) noexcept { release(block); }
    static void operator delete[](void* block) noexcept { release(block); }
    static void operator delete(void* block, std::size_t) noexcept { release(block); }
    static void operator delete[](void* block, std::size_t) noexcept { release(block); }
    static void operator delete(void*, void*) noexcept {}

protected:
    ZuAllocated() = default;
    ~ZuAllocated() = default;

private:
    static void release(void* block) noexcept {
        if (block)
            ZuContext::gFreeMem(block);
    }
};

#endif
