/*
 * Classifies an address as lying on the calling thread's stack or in a loaded image's writable
 * data. The stack range is looked up once per thread and cached in tStack, while the images are
 * walked afresh on every query, so ones loaded later are seen. Unknown stack bounds are kept apart
 * from a plain no.
 */
#include "platform/ZuAddressSpace.h"

#include <link.h>
#include <pthread.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZU_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ZU_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The calling thread's stack, found once per thread: the search reads the system's records.
struct StackBounds {
    bool looked;
    bool known;
    std::uintptr_t lo;
    std::uintptr_t hi;
};

thread_local StackBounds tStack = {false, false, 0, 0};

const StackBounds& threadStack() noexcept {
    StackBounds& s = tStack;
    if (s.looked)
        return s;
    // Set before the search, so a failed one is not repeated: known then stays false for the rest
    // of the thread's life.
    s.looked = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return s;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0 && base && size > 0) {
        // pthread_attr_getstack gives the lowest address, so the range is [base, base + size).
        s.lo = reinterpret_cast<std::uintptr_t>(base);
        s.hi = s.lo + size;
        s.known = true;
    }
    pthread_attr_destroy(&attr);
    return s;
}

struct Search {
    std::uintptr_t address;
    bool found;
};

int inWritableSegment(dl_phdr_info* info, size_t, void* data) {
    Search& search = *static_cast<Search*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W))
            continue;
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        // Subtracting after the lower-bound test avoids overflow in start + p_memsz. The memory
        // size also covers zero-initialized data: with start 0x5000 and size 0x200, 0x51ff is
        // inside and 0x5200 is not.
        if (search.address >= start && search.address - start < segment.p_memsz) {
            search.found = true;
            // A nonzero return ends dl_iterate_phdr's walk.
            return 1;
        }
    }
    return 0;
}

} // namespace

int zuiIsOnThreadStack(const void* p) noexcept {
#ifdef ZU_ADDRESS_SANITIZER
    // With detection of stack use after return, the sanitizer moves frames off the stack.
    void* fake = __asan_get_current_fake_stack();
    if (fake && __asan_addr_is_in_fake_stack(fake, const_cast<void*>(p), nullptr, nullptr))
        return 1;
#endif
    const StackBounds& s = threadStack();
    if (!s.known)
        return -1;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    return a >= s.lo && a < s.hi ? 1 : 0;
}

bool zuiIsInLoadedImage(const void* p) noexcept {
    Search search = {reinterpret_cast<std::uintptr_t>(p), false};
    dl_iterate_phdr(inWritableSegment, &search);
    return search.found;
}
