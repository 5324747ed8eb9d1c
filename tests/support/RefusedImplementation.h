#ifndef ZU_TEST_REFUSEDIMPLEMENTATION_H
#define ZU_TEST_REFUSEDIMPLEMENTATION_H

#include <gtest/gtest.h>

#include "CountingHooks.h"
#include "TestObjects.h"

namespace zutest {

// Builds a wrapper with make() while the allocation hook refuses one allocation at a time, the
// first, then the second, and so on, until the wrapper comes out without an implementation:
// the run in which the implementation's own block, and nothing else, was refused. That wrapper
// goes to check() with the hooks granting every block again. The runs before it must give
// back every block they took; what check() does is left to the test's own leak check, since
// the whole objects it uses may keep blocks of their own. Returns whether such a run was found.
//
// make() returns the wrapper by value; C++17 builds it in place, so no copy is involved.
template <class Make, class Check> bool withImplementationRefused(Make make, Check check) {
    for (long k = 1; k <= 64; ++k) {
        CountingHooks hooks;
        hooks.failAt(k);
        {
            auto w = make();
            hooks.failAt(0);
            if (hooks.failures() == 0)
                return false; // every allocation granted: the implementation was never refused
            if (impOf(&w) == nullptr) {
                check(w);
                return true;
            }
        }
        EXPECT_EQ(hooks.live(), 0) << "blocks left after refusing allocation " << k;
    }
    return false;
}

} // namespace zutest

#endif
