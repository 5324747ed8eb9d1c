#ifndef ZU_KERNEL_HEAPMARK_H
#define ZU_KERNEL_HEAPMARK_H

#include <cstddef>

// How an object learns that its block came from the library's class-scope operator new: the
// operator notes the block it hands out, and the constructor of the object's root class, which
// runs next on the same thread, claims the note when its own address is that block. Notes are
// kept per thread, so objects of unrelated threads never meet, and a note lives only from the
// allocation to the constructor. A stack or static object never matches a noted block, so it is
// never taken for one of the library's blocks.

// Allocates through ZuContext::gAllocMem and notes the block; null when the hook refuses.
void* zuiAllocateNotedBlock(std::size_t bytes) noexcept;
// True, once, when block is a noted block that no constructor has claimed yet.
bool zuiClaimNotedBlock(const void* block) noexcept;
// Drops any note of block and releases it through ZuContext::gFreeMem (null is ignored).
void zuiReleaseNotedBlock(void* block) noexcept;

#endif
