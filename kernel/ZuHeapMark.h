#ifndef ZU_KERNEL_HEAPMARK_H
#define ZU_KERNEL_HEAPMARK_H

#include <cstddef>

// How an object learns that its block came from the library's class-scope operator new: the
// operator notes the block it hands out, and the constructor of the object's root class, which
// runs next on the same thread, claims the note when its own address is that block. Notes are
// kept per thread, so objects of unrelated threads never meet, and a note lives only from the
// allocation to the constructor. A stack or static object never matches a noted block, so it is
// never taken for one of the library's blocks.
//
// A class may also take its block from ZuContext::gAllocMem in an operator new of its own; such
// a block carries no note, and only its address tells it from stack and static storage.

// Allocates through ZuContext::gAllocMem and notes the block; null when the hook refuses.
void* zuiAllocateNotedBlock(std::size_t bytes) noexcept;
// True, once, when block is a noted block that no constructor has claimed yet.
bool zuiClaimNotedBlock(const void* block) noexcept;
// Drops any note of block and releases it through ZuContext::gFreeMem (null is ignored).
void zuiReleaseNotedBlock(void* block) noexcept;

// For an object that claimed no note: whether it may still sit in a block of the allocation
// hook, taken directly by a class's own operator new. Stack and static storage are told by
// address: not on the calling thread's stack (nor anywhere when its bounds are unknown), not in
// a loaded image's static segments.
bool zuiMayBeHookBlock(const void* object) noexcept;

#endif
