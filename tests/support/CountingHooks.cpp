/*
 * Replaces the allocation callbacks of ZuContext with a malloc-based pair that records each
 * granted block in one process-wide table. The counters there only grow, so an instance remembers
 * their values at construction and reports differences, which is what lets instances nest.
 * Refusals are set as absolute request numbers in the same shared state. Instances must end in
 * reverse order of construction, since each puts back what it found.
 */
#include "CountingHooks.h"

#include <cstdlib>
#include <unordered_map>

namespace zutest {
namespace {

struct State {
    std::unordered_map<const void*, std::pair<std::size_t, long>> blocks; // size, tag
    long allocs = 0;
    long frees = 0;
    long failed = 0;
    long seq = 0; // allocation requests seen, refused ones included
    long failAt = 0;
    long failFrom = 0;
    std::size_t liveBytes = 0;
    int depth = 0;
};

State& state() {
    static State* s = new State; // never destroyed: blocks may be released during exit
    return *s;
}

void* countingAlloc(std::size_t bytes) {
    State& s = state();
    ++s.seq;
    if ((s.failAt != 0 && s.seq == s.failAt) || (s.failFrom != 0 && s.seq >= s.failFrom)) {
        ++s.failed;
        return nullptr;
    }
    // malloc(0) may return null, which a caller would take for a refusal.
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p)
        return nullptr;
    ++s.allocs;
    s.liveBytes += bytes;
    s.blocks[p] = {bytes, s.allocs};
    return p;
}

void countingFree(void* p) {
    if (!p)
        return;
    State& s = state();
    // A block missing from the table is freed without touching the counts.
    auto it = s.blocks.find(p);
    if (it != s.blocks.end()) {
        ++s.frees;
        s.liveBytes -= it->second.first;
        s.blocks.erase(it);
    }
    std::free(p);
}

} // namespace

CountingHooks::CountingHooks()
    : mSavedAlloc(ZuContext::gAllocMem), mSavedFree(ZuContext::gFreeMem) {
    State& s = state();
    mAllocBase = s.allocs;
    mFreeBase = s.frees;
    mFailBase = s.failed;
    mLiveBase = static_cast<long>(s.blocks.size());
    mLiveBytesBase = s.liveBytes;
    mSavedFailAt = s.failAt;
    mSavedFailFrom = s.failFrom;
    ++s.depth;
    ZuContext::gAllocMem = &countingAlloc;
    ZuContext::gFreeMem = &countingFree;
}

CountingHooks::~CountingHooks() {
    State& s = state();
    // The outer limits are absolute, so requests made under this instance have already counted
    // towards them.
    s.failAt = mSavedFailAt;
    s.failFrom = mSavedFailFrom;
    --s.depth;
    ZuContext::gAllocMem = mSavedAlloc;
    // Blocks still live keep going through the counting release, which is harmless.
    ZuContext::gFreeMem = s.depth > 0 ? &countingFree : mSavedFree;
    if (s.depth == 0 && !s.blocks.empty())
        ZuContext::gFreeMem = &countingFree;
}

long CountingHooks::allocations() const {
    return state().allocs - mAllocBase;
}
long CountingHooks::frees() const {
    return state().frees - mFreeBase;
}
long CountingHooks::live() const {
    // Goes negative when blocks older than this instance are released during its life.
    return static_cast<long>(state().blocks.size()) - mLiveBase;
}
std::size_t CountingHooks::liveBytes() const {
    return state().liveBytes - mLiveBytesBase;
}
long CountingHooks::failures() const {
    return state().failed - mFailBase;
}

void CountingHooks::failAt(long n) {
    State& s = state();
    // With seq at 10, failAt(2) stores 12, and the second request from now raises seq to 12 and is
    // refused.
    s.failAt = n == 0 ? 0 : s.seq + n;
}

void CountingHooks::failFrom(long n) {
    State& s = state();
    s.failFrom = n == 0 ? 0 : s.seq + n;
}

bool isTracked(const void* block) {
    return state().blocks.count(block) != 0;
}

} // namespace zutest
