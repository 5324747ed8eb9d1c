/*
 * Keeps a small per-thread ring of block addresses, written on allocation and cleared by a claim
 * or a release.
 */
#include "kernel/ZuHeapMark.h"

#include "ZuContext.h"
#include "platform/ZuAddressSpace.h"

namespace {

// A few slots, so that a new-expression whose constructor arguments create further objects of
// the library still finds its own block.
constexpr int kNotes = 4;

struct Notes {
    const void* blocks[kNotes];
    int next;
};

thread_local Notes tNotes = {{nullptr, nullptr, nullptr, nullptr}, 0};

bool forget(const void* block) noexcept {
    Notes& n = tNotes;
    for (int i = 0; i < kNotes; ++i) {
        if (n.blocks[i] == block) {
            n.blocks[i] = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace

void* zuiAllocateNotedBlock(std::size_t bytes) noexcept {
    void* block = ZuContext::gAllocMem(bytes);
    if (block) {
        Notes& n = tNotes;
        n.blocks[n.next] = block;
        // Slots are reused in turn, claimed or not: a fifth block noted before the first is
        // claimed overwrites the first's note, and that claim then fails.
        n.next = (n.next + 1) % kNotes;
    }
    return block;
}

bool zuiClaimNotedBlock(const void* block) noexcept {
    return block != nullptr && forget(block);
}

void zuiReleaseNotedBlock(void* block) noexcept {
    if (!block)
        return;
    // The note goes first, since the hook may hand out the same address again and a stale note
    // would match it.
    forget(block);
    ZuContext::gFreeMem(block);
}

bool zuiMayBeHookBlock(const void* object) noexcept {
    return object != nullptr && zuiIsOnThreadStack(object) == 0 && !zuiIsInLoadedImage(object);
}
