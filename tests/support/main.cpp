/*
 * Runs all tests with a listener that installs fresh counting hooks before each test and fails the
 * test if blocks remain afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CountingHooks.h"

namespace {

// Every test runs under counting hooks and must give back every block it took.
class LeakCheck : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { mHooks.reset(new zutest::CountingHooks); }
    void OnTestEnd(const testing::TestInfo& info) override {
        // Read before the reset, which destroys the hooks and their count.
        long live = mHooks->live();
        mHooks.reset();
        if (live != 0)
            ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left " << live
                          << " library block(s) unreleased";
    }

private:
    std::unique_ptr<zutest::CountingHooks> mHooks;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The listener list takes ownership of the pointer.
    testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
    return RUN_ALL_TESTS();
}
