/*
 * Files arrays of points, vectors, doubles and ints through outFields and inFields and checks the
 * layout: three longs for the logical, physical and grow lengths, then one field per element. Elem
 * supplies the values, comparison and field kind for each type, so that one test body serves six
 * types. The reading tests write to an in-memory tape, rewind it and read it back, often into an
 * array that already holds other contents. Failure tests arm the tape or the allocation hooks just
 * before the call under test, then check exactly what is left in the target or on the tape.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FilingRoads.h"
#include "WyArray.h"
#include "ZuFileIO.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

// Element values and their filed kind, per element type.
template <class T> struct Elem;
template <> struct Elem<ZuPoint2d> {
    static Kind kind() { return Kind::Point2d; }
    // Thirds have no exact binary form, so a value that loses bits on the way is noticed; make(1)
    // is (1.5, -0.333...).
    static ZuPoint2d make(int i) { return ZuPoint2d(i + 0.5, -i / 3.0); }
    static bool same(const ZuPoint2d& a, const ZuPoint2d& b) {
        return sameBits(a.x, b.x) && sameBits(a.y, b.y);
    }
    static bool zero(const ZuPoint2d& a) { return a.x == 0 && a.y == 0; }
};
template <> struct Elem<ZuVector2d> {
    static Kind kind() { return Kind::Vector2d; }
    static ZuVector2d make(int i) { return ZuVector2d(-i * 1e-7, i + 0.125); }
    static bool same(const ZuVector2d& a, const ZuVector2d& b) {
        return sameBits(a.x, b.x) && sameBits(a.y, b.y);
    }
    static bool zero(const ZuVector2d& a) { return a.x == 0 && a.y == 0; }
};
template <> struct Elem<ZuPoint3d> {
    static Kind kind() { return Kind::Point3d; }
    // At i = 0 the last coordinate is -1e300 * 0, which is -0.0. Since -0.0 == 0, zero() accepts
    // make(0), so a zero check alone cannot tell this element from an unread slot.
    static ZuPoint3d make(int i) { return ZuPoint3d(i, i / 7.0, -1e300 * i); }
    static bool same(const ZuPoint3d& a, const ZuPoint3d& b) {
        return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
    }
    static bool zero(const ZuPoint3d& a) { return a.x == 0 && a.y == 0 && a.z == 0; }
};
template <> struct Elem<ZuVector3d> {
    static Kind kind() { return Kind::Vector3d; }
    static ZuVector3d make(int i) { return ZuVector3d(1.0 / (i + 1), 0.0, i * 2.5); }
    static bool same(const ZuVector3d& a, const ZuVector3d& b) {
        return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
    }
    static bool zero(const ZuVector3d& a) { return a.x == 0 && a.y == 0 && a.z == 0; }
};
template <> struct Elem<double> {
    static Kind kind() { return Kind::Double; }
    // Odd indices give inexact decimals and even ones give subnormal numbers, below the smallest
    // normal double: make(0) is 1e-310, make(1) is -0.1, make(2) is 3e-310. None of them is zero.
    static double make(int i) { return i % 2 ? -0.1 * i : 1e-310 * (i + 1); }
    static bool same(double a, double b) { return sameBits(a, b); }
    static bool zero(double a) { return a == 0; }
};
template <> struct Elem<int> {
    // Ints are filed with the same kind as the three lengths, so an int array is a run of longs
    // and only the position tells a length from an element.
    static Kind kind() { return Kind::Long; }
    // Indices 0 and 1 cover both ends of the int range; make(2) is -2000006. The product overflows
    // from i = 2148 on, so index plus offset must stay below that. The largest used here is 119.
    static int make(int i) { return i == 0 ? INT_MIN : i == 1 ? INT_MAX : -i * 1000003; }
    static bool same(int a, int b) { return a == b; }
    static bool zero(int a) { return a == 0; }
};

// Builds an array with n elements in a buffer of the given physical length; callers keep n no
// larger than physical. The offset shifts the values, so that a target's old contents can be told
// from what is read into it.
template <class T> WyArray<T> filled(int n, int physical, int grow, int offset = 0) {
    WyArray<T> a(physical, grow);
    a.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        a[i] = Elem<T>::make(i + offset);
    return a;
}

// Compares the lengths first, which also keeps b[i] within range in the loop. Slots past the
// logical length are not compared, as they hold no elements.
template <class T> bool sameArray(const WyArray<T>& a, const WyArray<T>& b) {
    if (a.logicalLength() != b.logicalLength() || a.physicalLength() != b.physicalLength() ||
        a.growLength() != b.growLength())
        return false;
    for (int i = 0; i < a.logicalLength(); ++i)
        if (!Elem<T>::same(a[i], b[i]))
            return false;
    return true;
}

// A tape with the given lengths followed by `count` elements: a real array's fields with its
// three lengths replaced.
template <class T> void writeHeader(MemoryZuFiler& f, int n, int physical, int grow, int count) {
    // The array is filed with valid lengths, and fields 0 to 2 are overwritten afterwards, so
    // lengths that no real array could have still reach the reader. A failing ASSERT here leaves
    // only this helper, not the calling test.
    ASSERT_EQ(ZuFileIO::outFields(&f, filled<T>(count, count, 8), ZuLibVersion()), Pemo::kOk);
    f.fields[0].i = n;
    f.fields[1].i = physical;
    f.fields[2].i = grow;
    f.rewind();
}

// Holds no state; it is there to carry the type parameter into the typed tests.
template <class T> class ArrayFields : public testing::Test {};
typedef testing::Types<ZuPoint2d, ZuVector2d, ZuPoint3d, ZuVector3d, double, int> ElementTypes;
TYPED_TEST_SUITE(ArrayFields, ElementTypes);

} // namespace

TYPED_TEST(ArrayFields, RoundTripOnEveryRoadWithLengthsAsHeld) {
    typedef TypeParam T;
    for (RoadKind k : allRoads()) {
        Road road(k);
        SCOPED_TRACE(road.name());
        // The three lengths 4, 13 and 5 all differ, so a swap on writing or reading would show.
        WyArray<T> src = filled<T>(4, 13, 5);
        ASSERT_EQ(ZuFileIO::outFields(road.filer(), src, road.version()), Pemo::kOk);
        EXPECT_EQ(road.kinds(), repeat(Kind::Long, 3) + repeat(Elem<T>::kind(), 4));
        if (k == RoadKind::Dxf) {
            std::vector<int> groups = {90, 90, 90};
            for (int i = 0; i < 4; ++i)
                groups.push_back(dxfGroupOf(Elem<T>::kind()));
            EXPECT_EQ(road.dxf.groups(), groups);
        }
        // These three fields are copied, so the checks do not depend on what later happens to the
        // tape.
        const std::vector<Field> lengths(road.tape().fields.begin(),
                                         road.tape().fields.begin() + 3);
        EXPECT_EQ(lengths[0].i, 4);
        EXPECT_EQ(lengths[1].i, 13);
        EXPECT_EQ(lengths[2].i, 5);
        road.tape().rewind();
        // The target is longer and roomier than the source and starts at make(100), so a leftover
        // length or element cannot pass for one that was read.
        WyArray<T> target = filled<T>(20, 32, 8, 100);
        ASSERT_EQ(ZuFileIO::inFields(road.filer(), target, road.version()), Pemo::kOk);
        EXPECT_TRUE(sameArray(target, src));
        // Three lengths and four elements make seven fields: the reader must consume all of them
        // and nothing more.
        EXPECT_EQ(road.tape().cursor, 7u);
    }
}

TYPED_TEST(ArrayFields, EmptyArrayIsThreeLongs) {
    typedef TypeParam T;
    MemoryZuFiler f;
    WyArray<T> empty;
    ASSERT_EQ(ZuFileIO::outFields(&f, empty, ZuLibVersion()), Pemo::kOk);
    ASSERT_EQ(f.fields.size(), 3u);
    EXPECT_EQ(f.fields[0].i, 0);
    EXPECT_EQ(f.fields[1].i, 0);
    // A default array files a grow length of 8. The target below starts with 2, so the 8 checked
    // after reading must have come from the tape.
    EXPECT_EQ(f.fields[2].i, 8);
    f.rewind();
    WyArray<T> target = filled<T>(3, 3, 2);
    ASSERT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOk);
    EXPECT_EQ(target.logicalLength(), 0);
    EXPECT_EQ(target.physicalLength(), 0);
    EXPECT_EQ(target.growLength(), 8);
    // Reading an empty array also gives up the old three-slot buffer; the pointer must become
    // null.
    EXPECT_EQ(target.asArrayPtr(), nullptr);
}

TYPED_TEST(ArrayFields, FiveInEightSlotsReplaceTwentyInThirtyTwo) {
    typedef TypeParam T;
    MemoryZuFiler f;
    WyArray<T> src = filled<T>(5, 8, 3);
    ASSERT_EQ(ZuFileIO::outFields(&f, src, ZuLibVersion()), Pemo::kOk);
    f.rewind();
    // The target already has room for five elements, yet its physical length must still fall from
    // 32 to the filed 8.
    WyArray<T> target = filled<T>(20, 32, 8, 50);
    ASSERT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOk);
    EXPECT_EQ(target.logicalLength(), 5);
    EXPECT_EQ(target.physicalLength(), 8);
    EXPECT_EQ(target.growLength(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Elem<T>::same(target[i], Elem<T>::make(i))) << i;
}

TYPED_TEST(ArrayFields, HostileLengthsFailBeforeAnythingIsStoredOrAllocated) {
    typedef TypeParam T;
    struct Case {
        int n, physical, grow;
    } cases[] = {
        {5, 2, 8},             // logical above physical
        {3, -4, 8},            // negative physical
        {-1, 0, 8},            // negative logical
        {-1, -1, 8},           // both negative
        {INT_MAX, INT_MAX, 8}, // a buffer no allocation could hold
        {0, INT_MAX, 8},       // the same with nothing in it
        {0, INT_MAX / 2, 8},   // still beyond what the format can hold
        {0, 0, INT_MAX},       // a growth step beyond it
        {INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.physical) + " " +
                     std::to_string(c.grow));
        MemoryZuFiler f;
        // Three elements follow the lengths, so a reader that accepted the lengths would find data
        // to go on with.
        writeHeader<T>(f, c.n, c.physical, c.grow, 3);
        WyArray<T> target = filled<T>(2, 6, 4, 9);
        const T* buffer = target.asArrayPtr();
        // The hooks are created after the tape and target are built, so they see only what
        // inFields does.
        CountingHooks hooks;
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kInvalidInput);
        // Failed attempts are added in as well, so even asking for a huge buffer and being refused
        // counts as an error.
        EXPECT_EQ(hooks.allocations() + hooks.failures(), 0);
        // Three calls since the rewind are the three lengths: no element may be read once they are
        // rejected.
        EXPECT_EQ(f.dataCalls, 3);
        EXPECT_EQ(target.asArrayPtr(), buffer);
        EXPECT_EQ(target.logicalLength(), 2);
        EXPECT_EQ(target.physicalLength(), 6);
        EXPECT_EQ(target.growLength(), 4);
        EXPECT_TRUE(Elem<T>::same(target[0], Elem<T>::make(9)));
        EXPECT_TRUE(Elem<T>::same(target[1], Elem<T>::make(10)));
    }
    // A grow length of 0 or less is kept: the array still grows.
    MemoryZuFiler f;
    writeHeader<T>(f, 1, 1, -5, 1);
    WyArray<T> target;
    ASSERT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOk);
    EXPECT_EQ(target.growLength(), -5);
    // The one slot is taken, so append has to grow the buffer even with a grow length of -5. It
    // answers the new element's index, 1; the new physical length is only bounded from below.
    EXPECT_EQ(target.append(Elem<T>::make(3)), 1);
    EXPECT_GE(target.physicalLength(), 2);
}

TYPED_TEST(ArrayFields, FailureInTheLengthsLeavesTheArrayAsItWas) {
    typedef TypeParam T;
    for (long at = 1; at <= 3; ++at) {
        MemoryZuFiler f;
        ASSERT_EQ(ZuFileIO::outFields(&f, filled<T>(3, 4, 2), ZuLibVersion()), Pemo::kOk);
        f.rewind();
        // Each position has its own status, 71 to 73, so the result shows which length failed.
        f.failOn(at, static_cast<Pemo::ErrorStatus>(70 + at));
        WyArray<T> target = filled<T>(6, 9, 1, 4);
        // Relies on a copied array keeping all three lengths, since sameArray compares them with
        // the target's.
        WyArray<T> before = target;
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), 70 + at);
        EXPECT_TRUE(sameArray(target, before));
    }
}

TYPED_TEST(ArrayFields, FailureAtAnElementKeepsTheLengthsAndTheElementsBefore) {
    typedef TypeParam T;
    for (long k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        MemoryZuFiler f;
        ASSERT_EQ(ZuFileIO::outFields(&f, filled<T>(5, 7, 2), ZuLibVersion()), Pemo::kOk);
        f.rewind();
        // Fields 1 to 3 are the lengths, so element k is field 3 + k. With k = 3 the sixth field
        // fails: elements 0 and 1 are read, and 2 to 4 must be zero.
        f.failOn(3 + k, static_cast<Pemo::ErrorStatus>(80));
        WyArray<T> target;
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), 80);
        EXPECT_EQ(target.logicalLength(), 5);
        EXPECT_EQ(target.physicalLength(), 7);
        for (int i = 0; i < 5; ++i) {
            if (i < k - 1)
                EXPECT_TRUE(Elem<T>::same(target[i], Elem<T>::make(i))) << i;
            else
                EXPECT_TRUE(Elem<T>::zero(target[i])) << i;
        }
    }
}

TYPED_TEST(ArrayFields, RefusedAllocationLeavesTheArrayAsItWas) {
    typedef TypeParam T;
    MemoryZuFiler f;
    // Forty slots are filed while the target has two, so reading cannot succeed without an
    // allocation.
    ASSERT_EQ(ZuFileIO::outFields(&f, filled<T>(3, 40, 8), ZuLibVersion()), Pemo::kOk);
    f.rewind();
    WyArray<T> target = filled<T>(2, 2, 8, 30);
    WyArray<T> before = target;
    {
        // Created after the copy above, so the first allocation seen is the one inFields makes.
        // The block ends the hooks' life before the second read, which needs memory.
        CountingHooks hooks;
        hooks.failAt(1);
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOutOfMemory);
        EXPECT_EQ(hooks.failures(), 1);
    }
    EXPECT_TRUE(sameArray(target, before));
    // The next attempt, with memory, reads the array.
    f.rewind();
    ASSERT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOk);
    EXPECT_TRUE(sameArray(target, filled<T>(3, 40, 8)));
}

TEST(ArrayFieldsNull, NullFilerIsAFailure) {
    WyArray<double> a;
    a.append(1.0);
    EXPECT_EQ(ZuFileIO::outFields(nullptr, a, ZuLibVersion()), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, a, ZuDxfIO::ZuDxfIOVersion), Pemo::kInvalidInput);
    // The rejected calls must not disturb the element already held.
    EXPECT_EQ(a.logicalLength(), 1);
}

TYPED_TEST(ArrayFields, WritingStopsAtTheFirstFailingField) {
    typedef TypeParam T;
    const WyArray<T> src = filled<T>(4, 6, 2);
    for (RoadKind k : allRoads()) {
        for (long at = 1; at <= 3 + 4; ++at) {
            Road road(k);
            SCOPED_TRACE(std::string(road.name()) + " " + std::to_string(at));
            // The status differs for each position, 501 to 507, so the result shows that the first
            // failing field's status came back.
            road.tape().failOn(at, static_cast<Pemo::ErrorStatus>(500 + at));
            EXPECT_EQ(ZuFileIO::outFields(road.filer(), src, road.version()), 500 + at);
            // The failing call counts as a call but stores nothing: for at = 3 there are three
            // calls and two stored fields.
            EXPECT_EQ(road.tape().dataCalls, at);
            EXPECT_EQ(road.tape().fields.size(), static_cast<std::size_t>(at - 1));
        }
    }
}
