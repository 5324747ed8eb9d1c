// The platform's answers on where an address lies: the calling thread's stack, the loaded
// images' static storage, or neither.

#include <gtest/gtest.h>

#include <thread>

#include "ZuContext.h"
#include "platform/ZuAddressSpace.h"

namespace {

int gStaticValue = 3;
const double kStaticTable[4] = {1, 2, 3, 4};

} // namespace

TEST(ZuAddressSpace, TellsStackStaticAndHeapApart) {
    int local = 1;
    EXPECT_EQ(zuiIsOnThreadStack(&local), 1);
    EXPECT_FALSE(zuiIsInLoadedImage(&local));
    static int functionStatic = 2;
    for (const void* p :
         {static_cast<const void*>(&gStaticValue), static_cast<const void*>(&functionStatic)}) {
        EXPECT_EQ(zuiIsOnThreadStack(p), 0);
        EXPECT_TRUE(zuiIsInLoadedImage(p));
    }
    // Read-only data is no writable segment: no object of the library can be built there.
    EXPECT_FALSE(zuiIsInLoadedImage(&kStaticTable[0]));
    // The library's own static storage, the hooks among it.
    EXPECT_TRUE(zuiIsInLoadedImage(&ZuContext::gAllocMem));
    void* block = ZuContext::gAllocMem(64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(zuiIsOnThreadStack(block), 0);
    EXPECT_FALSE(zuiIsInLoadedImage(block));
    ZuContext::gFreeMem(block);
}

TEST(ZuAddressSpace, EachThreadSeesItsOwnStack) {
    int onMain = 0;
    const void* mainAddress = &onMain;
    const void* workerAddress = nullptr;
    int seenByWorker = -2, ownByWorker = -2;
    std::thread worker([&] {
        int onWorker = 0;
        workerAddress = &onWorker;
        ownByWorker = zuiIsOnThreadStack(&onWorker);
        seenByWorker = zuiIsOnThreadStack(mainAddress);
    });
    worker.join();
    EXPECT_EQ(ownByWorker, 1);
    EXPECT_EQ(seenByWorker, 0);
    EXPECT_EQ(zuiIsOnThreadStack(mainAddress), 1);
}
