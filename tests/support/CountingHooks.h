#ifndef ZU_TEST_COUNTING_HOOKS_H
#define ZU_TEST_COUNTING_HOOKS_H

#include <cstddef>

#include "ZuContext.h"

namespace zutest {

// Counting allocation hooks. While an instance lives, ZuContext::gAllocMem and gFreeMem count
// and tag every block; blocks taken before (by the default allocator) are released untouched.
// Instances nest: each measures from its own construction. An allocation can be made to fail
// (return null) to test the library's failure paths.
class CountingHooks {
public:
    CountingHooks();
    ~CountingHooks();
    CountingHooks(const CountingHooks&) = delete;
    CountingHooks& operator=(const CountingHooks&) = delete;

    long allocations() const; // blocks handed out since construction
    long frees() const;       // tagged blocks released since construction
    long live() const;        // tagged blocks taken since construction and not yet released
    std::size_t liveBytes() const;
    long failures() const; // allocations refused since construction

    // The n-th allocation from now (1 for the next) returns null; 0 cancels.
    void failAt(long n);
    // Every allocation from the n-th from now on returns null; 0 cancels.
    void failFrom(long n);

private:
    ZuContext::AllocMemFunc mSavedAlloc;
    ZuContext::FreeMemFunc mSavedFree;
    long mAllocBase;
    long mFreeBase;
    long mFailBase;
    long mLiveBase;
    std::size_t mLiveBytesBase;
    long mSavedFailAt;
    long mSavedFailFrom;
};

// True when the block was handed out by the counting hooks and is still live.
bool isTracked(const void* block);

// Runs op once per allocation it makes, refusing the 1st, 2nd, ... allocation in turn, until a
// run makes no refused allocation. After each run the blocks op took must all be back. Returns
// the number of runs in which an allocation was refused.
template <class Op> long forEachAllocationFailure(Op op, long maxRuns = 100000);

} // namespace zutest

#include "CountingHooks.inl"

#endif
