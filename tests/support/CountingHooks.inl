#include <gtest/gtest.h>

namespace zutest {

template <class Op> long forEachAllocationFailure(Op op, long maxRuns) {
    long refusedRuns = 0;
    for (long k = 1; k <= maxRuns; ++k) {
        CountingHooks hooks;
        hooks.failAt(k);
        op();
        EXPECT_EQ(hooks.live(), 0) << "blocks left after refusing allocation " << k;
        if (hooks.failures() == 0)
            break;
        ++refusedRuns;
    }
    return refusedRuns;
}

} // namespace zutest
