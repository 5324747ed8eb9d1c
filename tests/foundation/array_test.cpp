/*
 * Exercises WyArray: how it grows, edits and copies its elements, and what it keeps when an
 * allocation is refused. Buffers come through the ZuContext memory hooks, which the tests take
 * over: CountingHooks tracks live blocks and fails a chosen allocation, while ReservedSpace hands
 * out untouched address space so that lengths near INT_MAX can be reached. The later tests use
 * elements that must be copied as objects, because an interval refers to a record of its own. Both
 * kinds of hooks must outlive the arrays that use them.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <climits>
#include <cstddef>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuInterval.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"

namespace {

using IntervalArray = WyArray<ZuInterval, WyArrayObjectCopyReallocator<ZuInterval>>;
using RecordArray = WyArray<ZuImpInterval, WyArrayObjectCopyReallocator<ZuImpInterval>>;

// Fills an array to exactly n elements in exactly n slots.
template <class A> void fillFull(A& a, int n) {
    // The slots are set first so that setLogicalLength finds exactly n of them and has no reason
    // to grow.
    a.setPhysicalLength(n);
    a.setLogicalLength(n);
    ASSERT_EQ(a.physicalLength(), n);
    ASSERT_EQ(a.length(), n);
}

// Returns the growth step itself: the number of slots added when one element goes into a full
// array of n. With three ints and a growLength of 8 the array goes from 3 to 11 slots, and the
// result is 8.
template <class T, class R = WyArrayMemCopyReallocator<T>>
long growthOfFullArray(int n, int growLength = 8) {
    WyArray<T, R> a(0, growLength);
    fillFull(a, n);
    a.insertAt(a.length(), T());
    EXPECT_EQ(a.length(), n + 1);
    return static_cast<long>(a.physicalLength()) - n;
}

std::vector<double> contents(const WyArray<double>& a) {
    // An empty array can have a null buffer; null plus 0 is valid and gives an empty range.
    return std::vector<double>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

WyArray<double> arrayOf(std::initializer_list<double> values) {
    WyArray<double> a;
    for (double v : values)
        a.append(v);
    return a;
}

} // namespace

TEST(WyArrayTest, GrowthSteps) {
    // Doubling while small, 64 KiB worth of elements per step when large, never below growLength.
    EXPECT_EQ(growthOfFullArray<ZuPoint3d>(3000), 2730);
    EXPECT_EQ(growthOfFullArray<ZuVector3d>(3000), 2730);
    EXPECT_EQ(growthOfFullArray<ZuPoint3d>(1000), 1000);
    EXPECT_EQ(growthOfFullArray<double>(20000), 8192);
    EXPECT_EQ(growthOfFullArray<double>(100), 100);
    EXPECT_EQ(growthOfFullArray<int>(3), 8);
    EXPECT_EQ(growthOfFullArray<int>(20000), 16384);
    EXPECT_EQ(growthOfFullArray<ZuPoint2d>(5000), 4096);
    EXPECT_EQ(growthOfFullArray<ZuVector2d>(5000), 4096);
    EXPECT_EQ(growthOfFullArray<int>(3, 50), 50);
    EXPECT_EQ(growthOfFullArray<void*>(10000), 8192); // pointers are 8 bytes here
    EXPECT_EQ((growthOfFullArray<ZuImpInterval, WyArrayObjectCopyReallocator<ZuImpInterval>>(2000)),
              static_cast<long>(65536 / sizeof(ZuImpInterval)));

    // setLogicalLength grows from the physical length, to at least the length asked for.
    WyArray<double> d(10);
    // Doubling 10 gives 20, which covers 11. For 1000 doubling 20 is not enough, so the array gets
    // exactly the length asked for. A negative length counts as 0.
    d.setLogicalLength(11);
    EXPECT_EQ(d.physicalLength(), 20);
    EXPECT_EQ(d.length(), 11);
    d.setLogicalLength(1000);
    EXPECT_EQ(d.physicalLength(), 1000);
    d.setLogicalLength(3);
    EXPECT_EQ(d.physicalLength(), 1000); // never shrinks on its own
    d.setLogicalLength(-3);
    EXPECT_EQ(d.length(), 0);

    WyArray<double> empty;
    EXPECT_EQ(empty.asArrayPtr(), nullptr);
    // append returns the index of the new element. The first growth starts from no slots, so the
    // default growLength of 8 decides.
    EXPECT_EQ(empty.append(1.5), 0);
    EXPECT_EQ(empty.physicalLength(), 8);
}

TEST(WyArrayTest, GrowLengthOfZeroOrLessStillMakesRoom) {
    for (int grow : {0, -5}) {
        WyArray<double> a(0, grow);
        // Doubling nothing and adding a growLength of 0 or less would give no room, so the step
        // has to be at least 1: the slots go from 0 to 1 and then to 2.
        EXPECT_EQ(a.append(2.5), 0);
        ASSERT_NE(a.asArrayPtr(), nullptr);
        EXPECT_EQ(a.physicalLength(), 1);
        EXPECT_EQ(a[0], 2.5);
        EXPECT_EQ(a.append(3.5), 1);
        EXPECT_EQ(a.physicalLength(), 2);
        a.insertAt(0, 1.5);
        EXPECT_EQ(contents(a), (std::vector<double>{1.5, 2.5, 3.5}));
        // The value is kept as given and corrected only when a step is worked out.
        EXPECT_EQ(a.growLength(), grow);
    }
    WyArray<double> b;
    b.setGrowLength(0).setLogicalLength(1);
    EXPECT_EQ(b.physicalLength(), 1);
}

TEST(WyArrayTest, AppendArray) {
    WyArray<double> a = arrayOf({1, 2, 3, 4, 5});
    // Trimmed to a full array so that the next append has to grow.
    a.setPhysicalLength(5);
    a.append(arrayOf({6, 7, 8}));
    EXPECT_EQ(a.physicalLength(), 13); // 5 + max(8, 3)
    WyArray<double> twenty;
    twenty.setLogicalLength(20);
    a.append(twenty);
    // The sum starts from the length, 8, and not from the 13 slots: 8 + 20 is 28, and the array is
    // full again.
    EXPECT_EQ(a.physicalLength(), 28); // 8 + max(8, 20)
    EXPECT_EQ(a.length(), 28);

    const double* before = a.asArrayPtr();
    WyArray<double> none;
    a.append(none);
    // Even a full array keeps its buffer when there is nothing to add.
    EXPECT_EQ(a.asArrayPtr(), before);
    EXPECT_EQ(a.length(), 28);

    WyArray<double> self = arrayOf({1, 2, 3});
    self.setPhysicalLength(3);
    // Source and target are one full array, so the elements must be copied before the old buffer
    // goes, and the count taken before the length changes.
    self.append(self);
    EXPECT_EQ(contents(self), (std::vector<double>{1, 2, 3, 1, 2, 3}));
    // The first self-append left 3 + max(8, 3) = 11 slots. Twelve are needed now, so the buffer is
    // replaced once more.
    self.append(self);
    EXPECT_EQ(self.length(), 12);
    EXPECT_EQ(self[11], 3.0);
}

TEST(WyArrayTest, InsertRemoveReverse) {
    WyArray<double> a = arrayOf({1, 2, 3});
    // C++17 evaluates the object of a call before its arguments, so a.length() is read after the
    // first two inserts and is 5, which puts the 7 at the end.
    a.insertAt(1, 9).insertAt(0, 8).insertAt(a.length(), 7);
    EXPECT_EQ(contents(a), (std::vector<double>{8, 1, 9, 2, 3, 7}));

    // The inserted value may live in the buffer that the insertion replaces.
    WyArray<double> full = arrayOf({4, 5, 6});
    full.setPhysicalLength(3);
    const double* old = full.asArrayPtr();
    full.insertAt(0, full[0]);
    EXPECT_NE(full.asArrayPtr(), old);
    EXPECT_EQ(contents(full), (std::vector<double>{4, 4, 5, 6}));
    // Full again, so that the append too must replace the buffer its argument refers to.
    full.setPhysicalLength(4);
    EXPECT_EQ(full.append(full[3]), 4);
    EXPECT_EQ(contents(full), (std::vector<double>{4, 4, 5, 6, 6}));

    // Both ends are inclusive: 1 to 2 takes out two elements and leaves 0, 3, 4. An end past the
    // last element is cut back to it, and a start after the end removes nothing.
    struct Removal {
        int start, end;
        std::vector<double> left;
    };
    const Removal removals[] = {
        {2, 100, {0, 1}},     {1, 2, {0, 3, 4}},       {0, 4, {}},
        {4, 4, {0, 1, 2, 3}}, {2, 1, {0, 1, 2, 3, 4}},
    };
    for (const Removal& r : removals) {
        WyArray<double> five = arrayOf({0, 1, 2, 3, 4});
        five.removeSubArray(r.start, r.end);
        EXPECT_EQ(contents(five), r.left) << r.start << ".." << r.end;
    }

    WyArray<double> b = arrayOf({0, 1, 2, 3});
    b.removeAt(1);
    EXPECT_EQ(contents(b), (std::vector<double>{0, 2, 3}));
    b.removeAt(b.length() - 1);
    EXPECT_EQ(contents(b), (std::vector<double>{0, 2}));
    b.removeFirst();
    EXPECT_EQ(contents(b), (std::vector<double>{2}));
    b.removeFirst().removeFirst();
    EXPECT_EQ(b.length(), 0);
    // Index 0 is accepted on an empty array and does nothing.
    b.removeAt(0);
    EXPECT_EQ(b.length(), 0);

    // An odd length has a middle element that stays in place, an even one has none, and an empty
    // array has no buffer to touch.
    WyArray<double> odd = arrayOf({1, 2, 3, 4, 5}), even = arrayOf({1, 2, 3, 4}), none;
    odd.reverse();
    even.reverse();
    none.reverse();
    EXPECT_EQ(contents(odd), (std::vector<double>{5, 4, 3, 2, 1}));
    EXPECT_EQ(contents(even), (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(none.length(), 0);
}

TEST(WyArrayTest, PhysicalLength) {
    WyArray<ZuPoint3d> a;
    for (int i = 0; i < 5; ++i)
        a.append(ZuPoint3d(i, 2 * i, 3 * i));
    // Fewer slots than elements cuts the length as well; enlarging later does not bring it back.
    a.setPhysicalLength(2);
    EXPECT_EQ(a.physicalLength(), 2);
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a[1].y, 2.0);
    a.setPhysicalLength(6);
    EXPECT_EQ(a.length(), 2);
    // Indexing is bounded by the slots and not by the length, so slots 2 to 5 can be read although
    // the length is 2.
    for (int i = 2; i < 6; ++i) { // new slots of a point type are the origin
        EXPECT_EQ(a[i].x, 0.0);
        EXPECT_EQ(a[i].z, 0.0);
    }
    const ZuPoint3d* same = a.asArrayPtr();
    a.setPhysicalLength(6);
    EXPECT_EQ(a.asArrayPtr(), same);
    // Zero slots gives up the buffer, and the pointer becomes null.
    a.setPhysicalLength(0);
    EXPECT_EQ(a.asArrayPtr(), nullptr);
    EXPECT_EQ(a.length(), 0);
    a.setPhysicalLength(-4); // as 0
    EXPECT_EQ(a.physicalLength(), 0);

    WyArray<ZuPoint3d> sized(7, 3);
    EXPECT_EQ(sized.physicalLength(), 7);
    EXPECT_EQ(sized.growLength(), 3);
    EXPECT_EQ(sized.length(), 0);
    EXPECT_EQ(sized[6].y, 0.0);
    WyArray<ZuVector2d> vectors(2);
    EXPECT_EQ(vectors[1].x, 0.0);
    EXPECT_EQ(vectors[1].y, 0.0);
}

TEST(WyArrayTest, CopyAndAssignment) {
    WyArray<double> src(20, 5);
    src.append(1);
    src.append(2);
    src.append(3);
    WyArray<double> copy(src);
    // A copy takes over the 20 slots and the growLength, not just the three elements.
    EXPECT_EQ(copy.physicalLength(), 20);
    EXPECT_EQ(copy.growLength(), 5);
    EXPECT_EQ(contents(copy), (std::vector<double>{1, 2, 3}));
    EXPECT_NE(copy.asArrayPtr(), src.asArrayPtr());

    WyArray<double> ten;
    ten.setLogicalLength(10);
    for (int i = 0; i < 10; ++i)
        ten[i] = i;
    WyArray<double> target(4, 6);
    // Unlike the copy constructor, assignment keeps the target's own growLength of 6 and adds
    // slots only because 4 are too few for 10 elements.
    target = ten;
    EXPECT_EQ(target.physicalLength(), 10);
    EXPECT_EQ(target.growLength(), 6);
    EXPECT_EQ(target[9], 9.0);
    target = src; // never shrinks
    EXPECT_EQ(target.physicalLength(), 10);
    EXPECT_EQ(contents(target), (std::vector<double>{1, 2, 3}));

    const double* before = target.asArrayPtr();
    // Self-assignment must not replace the buffer it would be reading from.
    target = target;
    EXPECT_EQ(target.asArrayPtr(), before);
    EXPECT_EQ(target.length(), 3);
}

TEST(WyArrayTest, BuffersComeFromTheHooksAndGoBack) {
    zutest::CountingHooks hooks;
    {
        WyArray<double> a;
        for (int i = 0; i < 100; ++i)
            a.append(i);
        EXPECT_TRUE(zutest::isTracked(a.asArrayPtr()));
        WyArray<double> b(a);
        EXPECT_TRUE(zutest::isTracked(b.asArrayPtr()));
        b.setPhysicalLength(3);
        // The appends and the trimming of b went through several buffers; one for each array is
        // left, so the replaced ones were returned.
        EXPECT_EQ(hooks.live(), 2);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(WyArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
    zutest::CountingHooks hooks;
    WyArray<double> a = arrayOf({1, 2, 3});
    // With no free slot each operation below needs a new buffer and so meets the injected failure.
    a.setPhysicalLength(3);
    const double* buffer = a.asArrayPtr();
    auto unchanged = [&] {
        EXPECT_EQ(a.asArrayPtr(), buffer);
        EXPECT_EQ(a.physicalLength(), 3);
        EXPECT_EQ(contents(a), (std::vector<double>{1, 2, 3}));
    };

    hooks.failAt(1);
    a.insertAt(0, 9.0);
    unchanged();
    hooks.failAt(1);
    // append reports a failure as -1. The other operations have no such result, so callers can
    // tell only from an unchanged array.
    EXPECT_EQ(a.append(9.0), -1);
    unchanged();
    hooks.failAt(1);
    a.setLogicalLength(4);
    unchanged();
    hooks.failAt(1);
    // Shrinking also moves the elements to a new buffer, so it can fail like growth does.
    a.setPhysicalLength(2);
    unchanged();
    // Built before the failure is armed, otherwise its own allocation would use it up. The same
    // goes for big.
    WyArray<double> five = arrayOf({5});
    hooks.failAt(1);
    a.append(five);
    unchanged();
    hooks.failAt(1);
    a.append(a);
    unchanged();
    WyArray<double> big;
    big.setLogicalLength(10);
    hooks.failAt(1);
    a = big;
    unchanged();
    // One for each armed failure, which proves that all seven operations really tried to allocate.
    EXPECT_EQ(hooks.failures(), 7);

    hooks.failAt(1);
    // A constructor cannot return a status; a failed copy is an empty array with no slots.
    WyArray<double> copy(a);
    EXPECT_EQ(copy.physicalLength(), 0);
    EXPECT_EQ(copy.length(), 0);
    hooks.failAt(1);
    WyArray<double> sized(10);
    EXPECT_EQ(sized.physicalLength(), 0);
    EXPECT_EQ(sized.asArrayPtr(), nullptr);
}

TEST(WyArrayTest, EveryAllocationFailureIsReported) {
    long runs = zutest::forEachAllocationFailure([] {
        WyArray<double> a;
        std::vector<double> expected;
        for (int i = 0; i < 40; ++i) {
            // A failed append leaves its value out and expected is not extended, so the two stay
            // in step while later values may still get in.
            int at = a.append(i);
            if (at >= 0) {
                EXPECT_EQ(at, static_cast<int>(expected.size()));
                expected.push_back(i);
            }
            EXPECT_EQ(contents(a), expected);
        }
        WyArray<double> copy(a);
        // No slots means the copy failed. A copy that has slots must be complete.
        if (copy.physicalLength() > 0) {
            EXPECT_EQ(contents(copy), expected);
        } else {
            EXPECT_EQ(copy.length(), 0);
        }
        a.append(a);
        // The array is appended to itself as a whole or not at all; a partial result is not
        // allowed.
        EXPECT_TRUE(a.length() == static_cast<int>(expected.size()) ||
                    a.length() == 2 * static_cast<int>(expected.size()));
        EXPECT_LE(a.length(), a.physicalLength());
    });
    // Forty appends allocate four times, for 8, 16, 32 and 64 slots, and the copy adds at least
    // one more.
    EXPECT_GT(runs, 4);
}

namespace {

// Address space that is reserved but never touched, so lengths near INT_MAX can be reached
// without memory. While refusing, it records the request and returns null.
struct ReservedSpace {
    // The hooks are plain function pointers without a context argument, so the state has to be
    // static. It outlives an instance, which is why the tests set refuse and lastRequest
    // themselves.
    static std::size_t lastRequest;
    static bool refuse;
    static void* block;
    static std::size_t blockSize;

    static void* alloc(std::size_t bytes) {
        // Recorded before the refusal, so a refused request can still be examined, and a value
        // left at 0 means that no request was made.
        lastRequest = bytes;
        // Only one block can be out at a time; a second request gets null until the first is
        // released.
        if (refuse || block)
            return nullptr;
        // PROT_NONE makes any access to the memory fault, so an array on this block passes only if
        // it sets its lengths without touching elements.
        void* p =
            mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return nullptr;
        block = p;
        blockSize = bytes;
        return p;
    }
    static void release(void* p) {
        // munmap needs the size, which the hook is not given, hence blockSize. Clearing block lets
        // the next request succeed.
        if (p && p == block) {
            munmap(p, blockSize);
            block = nullptr;
        }
    }

    ReservedSpace() : mAlloc(ZuContext::gAllocMem), mFree(ZuContext::gFreeMem) {
        ZuContext::gAllocMem = &alloc;
        ZuContext::gFreeMem = &release;
    }
    ~ReservedSpace() {
        ZuContext::gAllocMem = mAlloc;
        ZuContext::gFreeMem = mFree;
    }
    ZuContext::AllocMemFunc mAlloc;
    ZuContext::FreeMemFunc mFree;
};
std::size_t ReservedSpace::lastRequest = 0;
bool ReservedSpace::refuse = false;
void* ReservedSpace::block = nullptr;
std::size_t ReservedSpace::blockSize = 0;

// A type so large that a few billion of them do not fit in a size_t byte count.
struct Huge {
    char bytes[std::size_t(1) << 34];
};

} // namespace

TEST(WyArrayTest, LengthsAndByteCountsDoNotOverflow) {
    {
        // Declared before the arrays, so that their buffers go back through release before the
        // destructor restores the earlier hooks.
        ReservedSpace space;
        WyArray<char> a;
        a.setPhysicalLength(INT_MAX - 1);
        ASSERT_EQ(a.physicalLength(), INT_MAX - 1);
        a.setLogicalLength(INT_MAX - 1);
        ASSERT_EQ(a.length(), INT_MAX - 1);

        // Growing past INT_MAX asks for INT_MAX slots, not a wrapped count.
        ReservedSpace::refuse = true;
        // A step for char is 65536 slots, and adding that to INT_MAX - 1 would overflow an int.
        // The request is cut to INT_MAX, and as it is refused the length stays.
        a.insertAt(a.length(), 'x');
        EXPECT_EQ(ReservedSpace::lastRequest, static_cast<std::size_t>(INT_MAX));
        EXPECT_EQ(a.length(), INT_MAX - 1);
        ReservedSpace::lastRequest = 0;
        a.setLogicalLength(INT_MAX);
        EXPECT_EQ(ReservedSpace::lastRequest, static_cast<std::size_t>(INT_MAX));
        EXPECT_EQ(a.length(), INT_MAX - 1);

        // More elements than an int can count: refused before any allocation.
        WyArray<char> two;
        ReservedSpace::refuse = false;
        ReservedSpace::lastRequest = 0;
        two.setLogicalLength(2); // refused: the reservation is in use, so two stays empty
        EXPECT_EQ(two.length(), 0);
        ReservedSpace::lastRequest = 0;
        // Twice INT_MAX - 1 does not fit in an int. refuse is off here, so a lastRequest still at
        // 0 shows that the array itself turned the append down.
        a.append(a);
        EXPECT_EQ(ReservedSpace::lastRequest, 0u);
        EXPECT_EQ(a.length(), INT_MAX - 1);
        ReservedSpace::refuse = false;
    }
    {
        zutest::CountingHooks hooks;
        WyArray<Huge> h;
        // 2^30 elements of 2^34 bytes make 2^64, which wraps to 0 in a 64-bit size_t, so the
        // product must be checked before an allocation is tried.
        h.setLogicalLength(1 << 30); // 2^64 bytes and more: never asked for
        EXPECT_EQ(h.length(), 0);
        EXPECT_EQ(h.physicalLength(), 0);
        EXPECT_EQ(hooks.allocations() + hooks.failures(), 0);
    }
}

TEST(WyArrayTest, FullArrayAtTheLargestLength) {
    ReservedSpace space;
    ReservedSpace::refuse = false;
    WyArray<char> a;
    a.setPhysicalLength(INT_MAX);
    ASSERT_EQ(a.physicalLength(), INT_MAX);
    a.setLogicalLength(INT_MAX);
    ReservedSpace::lastRequest = 0;
    // At INT_MAX there is no larger length to ask for, so append returns -1 and insertAt changes
    // nothing, both without calling the hook.
    EXPECT_EQ(a.append('x'), -1);
    a.insertAt(0, 'y');
    EXPECT_EQ(ReservedSpace::lastRequest, 0u);
    EXPECT_EQ(a.length(), INT_MAX);
}

TEST(WyArrayTest, IntervalElementsAreCopiedAsObjects) {
    zutest::CountingHooks hooks;
    {
        IntervalArray a;
        for (int i = 0; i < 20; ++i)
            a.append(ZuInterval(double(i), i + 1.0));
        ASSERT_EQ(a.length(), 20);
        // Grown from 8 to 16 to 32 slots, with the elements copied as objects at each step.
        EXPECT_EQ(a.physicalLength(), 32);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(a[i].lowerBound(), i);
            EXPECT_EQ(a[i].upperBound(), i + 1.0);
        }
        EXPECT_TRUE(a[25].isUnBounded()); // a fresh slot
        EXPECT_EQ(a[25].tolerance(), 1e-12);

        // Every element has its own record.
        a[3].set(100.0, 200.0);
        EXPECT_EQ(a[2].lowerBound(), 2.0);
        EXPECT_EQ(a[4].lowerBound(), 4.0);
        IntervalArray b(a);
        b[0].set(-5.0, -4.0);
        EXPECT_EQ(a[0].lowerBound(), 0.0);
        EXPECT_EQ(b[3].lowerBound(), 100.0);
        // The copy has records of its own. A bytewise copy would leave both arrays pointing at the
        // same one.
        EXPECT_NE(ZuImpInterval::impInterval(a[3]), ZuImpInterval::impInterval(b[3]));

        a.setPhysicalLength(20);
        a.insertAt(0, a[0]); // the source element moves while the buffer is replaced
        EXPECT_EQ(a[0].lowerBound(), 0.0);
        EXPECT_EQ(a[1].lowerBound(), 0.0);
        EXPECT_EQ(a[2].lowerBound(), 1.0);
        // Removing the duplicate leaves 20 intervals; reversed, they run from a lower bound of 19
        // down to 0.
        a.removeAt(0).reverse();
        EXPECT_EQ(a[0].lowerBound(), 19.0);
        EXPECT_EQ(a[19].lowerBound(), 0.0);
        // Takes out ten elements, 0 to 9 inclusive, so the one starting at 9 comes first.
        a.removeSubArray(0, 9);
        EXPECT_EQ(a.length(), 10);
        EXPECT_EQ(a[0].lowerBound(), 9.0);
        IntervalArray c;
        c = a;
        EXPECT_EQ(c.physicalLength(), 10);
        EXPECT_EQ(c[9].lowerBound(), 0.0);
        c.append(a);
        EXPECT_EQ(c[19].lowerBound(), 0.0);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(WyArrayTest, RecordElementsCopyWholeRecords) {
    RecordArray a(3);
    EXPECT_TRUE(a[2].isUnBounded());
    EXPECT_EQ(a[2].tolerance(), 1e-12);
    a.append(ZuImpInterval(1.0, 2.0, 0.5));
    // An int as first argument selects the one-sided form: 1 is bounded below, 0 bounded above.
    // The doubles in the line before give two bounds and a tolerance.
    a.append(ZuImpInterval(1, 3.0));
    a.insertAt(0, ZuImpInterval(0, -1.0));
    a.setPhysicalLength(10);
    ASSERT_EQ(a.length(), 3);
    EXPECT_TRUE(a[0].isBoundedAbove() && !a[0].isBoundedBelow());
    EXPECT_EQ(a[1].tolerance(), 0.5);
    EXPECT_EQ(a[2].lowerBound(), 3.0);
}

TEST(WyArrayTest, IntervalArraySurvivesEveryAllocationFailure) {
    long runs = zutest::forEachAllocationFailure([] {
        IntervalArray a;
        std::vector<double> lows; // a value without a record appends a default interval
        for (int i = 0; i < 12; ++i) {
            ZuInterval v(double(i), i + 1.0);
            // Creating v can fail too and leave it without a record. The -1.0 marks that case, as
            // the real lower bounds here start at 0.
            const double low = ZuImpInterval::impInterval(v) ? v.lowerBound() : -1.0;
            const int before = a.length();
            const int at = a.append(v);
            if (at >= 0) {
                // A value without a record is stored as a default interval, whose lower bound is
                // 0.
                lows.push_back(low < 0 ? 0.0 : low);
                EXPECT_EQ(at, before);
            } else {
                EXPECT_EQ(a.length(), before);
            }
            ASSERT_EQ(a.length(), static_cast<int>(lows.size()));
            for (int j = 0; j < a.length(); ++j) {
                EXPECT_NE(ZuImpInterval::impInterval(a[j]), nullptr);
                EXPECT_EQ(a[j].lowerBound(), lows[j]);
            }
        }
        a.reverse();
        if (a.length() > 0)
            a.insertAt(0, a[a.length() - 1]);
        // Runs over the slots rather than the length, since unused slots must hold a record as
        // well.
        for (int j = 0; j < a.physicalLength(); ++j)
            EXPECT_NE(ZuImpInterval::impInterval(a[j]), nullptr);
    });
    EXPECT_GT(runs, 20);
}

#ifndef NDEBUG
// Built only when NDEBUG is not defined, because assert does nothing otherwise. The array has one
// element in 8 slots, so insertAt accepts 0 and 1, removeAt accepts 0, and indexing accepts 0 to
// 7.
TEST(WyArrayDeathTest, IndicesOutOfRangeAssert) {
    WyArray<double> a;
    a.append(1.0);
    EXPECT_DEATH(a.insertAt(3, 2.0), "");
    EXPECT_DEATH(a.insertAt(-1, 2.0), "");
    EXPECT_DEATH(a.removeAt(1), "");
    EXPECT_DEATH(a.removeAt(-1), "");
    EXPECT_DEATH(a.removeSubArray(2, 3), "");
    EXPECT_DEATH(a.removeSubArray(1, -1), "");
    EXPECT_DEATH((void)a[8], "");
}
#endif
