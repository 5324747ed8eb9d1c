/*
 * Checks how a knot vector is filed: its tolerance as a double, then the logical, physical and
 * grow lengths as longs, then one double per knot. The helpers build vectors with given lengths
 * and take snapshots of them; the tests write to an in-memory tape, rewind it and read into a
 * target with other contents. Much of the checking is about partial failure: which of tolerance,
 * lengths and knots a target keeps when a field, a length or an allocation fails.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FilingRoads.h"
#include "WyArray.h"
#include "ZuFileIO.h"
#include "ZuKnotVector.h"
#include "support/CountingHooks.h"

using namespace zutest;

namespace {

// Callers keep n no larger than physical. The integer division pairs the knots: five of them at
// scale 1 are 0, 0, 1/3, 1/3, 2/3. The first two are zero at any scale, so scale tells an old
// target from a source only from index 2 on.
ZuKnotVector knots(int n, int physical, int grow, double tol, double scale = 1.0) {
    ZuKnotVector kv;
    kv.setTolerance(tol);
    kv.setPhysicalLength(physical);
    kv.setGrowLength(grow);
    kv.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        kv[i] = scale * (i / 2) / 3.0; // repeated knots, non-decreasing
    return kv;
}

// What a knot vector holds, as filed (a copy of a knot vector does not keep its lengths).
struct Held {
    // Takes the knots by value, but only the address of the buffer. That address is for comparison
    // and must not be read through, as the vector may have replaced its buffer since.
    explicit Held(const ZuKnotVector& kv)
        : tol(kv.tolerance()), n(kv.logicalLength()), physical(kv.physicalLength()),
          grow(kv.growLength()), buffer(kv.asArrayPtr()) {
        for (int i = 0; i < n; ++i)
            knots.push_back(kv[i]);
    }
    double tol;
    int n, physical, grow;
    const double* buffer;
    std::vector<double> knots;
};

// Leaves the buffer address out; a test that cares about reallocation compares it separately.
bool same(const ZuKnotVector& a, const Held& b) {
    if (!sameBits(a.tolerance(), b.tol) || a.logicalLength() != b.n ||
        a.physicalLength() != b.physical || a.growLength() != b.grow)
        return false;
    for (int i = 0; i < b.n; ++i)
        if (!sameBits(a[i], b.knots[i]))
            return false;
    return true;
}

// For two live vectors; the length check comes first so that b[i] stays within range.
bool same(const ZuKnotVector& a, const ZuKnotVector& b) {
    if (!sameBits(a.tolerance(), b.tolerance()) || a.logicalLength() != b.logicalLength() ||
        a.physicalLength() != b.physicalLength() || a.growLength() != b.growLength())
        return false;
    for (int i = 0; i < a.logicalLength(); ++i)
        if (!sameBits(a[i], b[i]))
            return false;
    return true;
}

} // namespace

TEST(KnotVectorFields, RoundTripOnEveryRoad) {
    for (RoadKind k : allRoads()) {
        Road road(k);
        SCOPED_TRACE(road.name());
        ZuKnotVector src = knots(7, 11, 4, 2.5e-7);
        ASSERT_EQ(ZuFileIO::outFields(road.filer(), src, road.version()), Pemo::kOk);
        EXPECT_EQ(road.kinds(), std::vector<Kind>{Kind::Double} + repeat(Kind::Long, 3) +
                                    repeat(Kind::Double, 7));
        // Refers to the tape's own fields, which reading does not change, so f.size() below is
        // still the written count: 1 + 3 + 7 = 11.
        const std::vector<Field>& f = road.tape().fields;
        EXPECT_EQ(f[0].d[0], 2.5e-7);
        EXPECT_EQ(f[1].i, 7);
        EXPECT_EQ(f[2].i, 11);
        EXPECT_EQ(f[3].i, 4);
        if (k == RoadKind::Dxf) {
            std::vector<int> groups = {40, 90, 90, 90};
            groups.insert(groups.end(), 7, 40);
            EXPECT_EQ(road.dxf.groups(), groups);
        }
        road.tape().rewind();
        ZuKnotVector target = knots(30, 40, 8, 1e-9, -1.0);
        ASSERT_EQ(ZuFileIO::inFields(road.filer(), target, road.version()), Pemo::kOk);
        EXPECT_TRUE(same(target, src));
        EXPECT_EQ(road.tape().cursor, f.size());
    }
}

TEST(KnotVectorFields, HostileLengthsLeaveTheKnotVectorAsItWas) {
    struct Case {
        int n, physical, grow;
    } cases[] = {{5, 2, 8},           {3, -4, 8},     {-1, 0, 8}, {INT_MAX, INT_MAX, 8},
                 {0, INT_MAX / 4, 8}, {0, 0, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.physical));
        MemoryZuFiler f;
        // Written by hand in filing order, as a real knot vector could not supply these lengths.
        // The tolerance 0.5 differs from the target's 1e-6, so storing it would be noticed.
        f.writeDouble(0.5);
        f.writeLong(c.n);
        f.writeLong(c.physical);
        f.writeLong(c.grow);
        for (int i = 0; i < 4; ++i)
            f.writeDouble(i);
        f.rewind();
        ZuKnotVector target = knots(4, 6, 3, 1e-6);
        const Held before(target);
        CountingHooks hooks;
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kInvalidInput);
        EXPECT_EQ(hooks.allocations() + hooks.failures(), 0);
        // The tolerance and three lengths are read, the knots are not.
        EXPECT_EQ(f.dataCalls, 4);
        EXPECT_EQ(target.asArrayPtr(), before.buffer);
        // The tolerance has been read by now but must not be stored when the lengths are rejected.
        // This differs from a failing field, where a tolerance already read is kept.
        EXPECT_TRUE(same(target, before));
    }
}

TEST(KnotVectorFields, FailureAtEachFieldKeepsWhatTheFormatSays) {
    const ZuKnotVector src = knots(5, 9, 3, 1e-5);
    const long fields = 4 + 5;
    for (long at = 1; at <= fields; ++at) {
        SCOPED_TRACE(at);
        MemoryZuFiler f;
        ASSERT_EQ(ZuFileIO::outFields(&f, src, ZuLibVersion()), Pemo::kOk);
        f.rewind();
        f.failOn(at, static_cast<Pemo::ErrorStatus>(90));
        // Both old knots are 0.0 despite the scale of 100, because i / 2 is 0 for the first two.
        ZuKnotVector target = knots(2, 2, 8, 1e-3, 100.0);
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), 90);
        EXPECT_EQ(f.dataCalls, at);
        // The tolerance as soon as it was read; the lengths once all three were read.
        EXPECT_EQ(target.tolerance(), at > 1 ? 1e-5 : 1e-3);
        if (at <= 4) {
            EXPECT_EQ(target.logicalLength(), 2);
            EXPECT_EQ(target.physicalLength(), 2);
            EXPECT_EQ(target.growLength(), 8);
            EXPECT_EQ(target[1], 0.0);
            continue;
        }
        EXPECT_EQ(target.logicalLength(), 5);
        EXPECT_EQ(target.physicalLength(), 9);
        EXPECT_EQ(target.growLength(), 3);
        // The four leading fields and the failing one are not finished knots: at = 7 leaves two
        // knots read, at = 5 none.
        const int read = static_cast<int>(at - 5);
        for (int i = 0; i < 5; ++i) {
            // Knots read so far are stored; the rest keep the target's old value or are zero.
            const double expected = i < read ? src[i] : (i < 2 ? 100.0 * (i / 2) / 3.0 : 0.0);
            EXPECT_EQ(target[i], expected) << i;
        }
    }
}

TEST(KnotVectorFields, RefusedAllocationLeavesTheKnotVectorAsItWas) {
    MemoryZuFiler f;
    ASSERT_EQ(ZuFileIO::outFields(&f, knots(6, 20, 8, 1e-4), ZuLibVersion()), Pemo::kOk);
    f.rewind();
    ZuKnotVector target = knots(3, 3, 8, 1e-9);
    // The snapshot must come before the hooks, because its own vector allocates and would use up
    // the refused allocation.
    const Held before(target);
    {
        CountingHooks hooks;
        hooks.failAt(1);
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), Pemo::kOutOfMemory);
    }
    // Includes the tolerance: the filed 1e-4 has been read, but the target must still hold 1e-9.
    EXPECT_TRUE(same(target, before));
}

TEST(KnotVectorFields, NullFilerIsAFailure) {
    ZuKnotVector kv = knots(2, 2, 8, 1e-9);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, kv, ZuDwgIO::ZuDwgIOVersion), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::outFields(nullptr, kv, ZuLibVersion()), Pemo::kInvalidInput);
    EXPECT_EQ(kv.tolerance(), 1e-9);
}

TEST(KnotVectorFields, WritingStopsAtTheFirstFailingField) {
    const ZuKnotVector src = knots(3, 3, 8, 1e-8);
    for (RoadKind k : allRoads()) {
        // One tolerance, three lengths and three knots make seven fields, each failing in turn
        // with its own status, 601 to 607.
        for (long at = 1; at <= 4 + 3; ++at) {
            Road road(k);
            SCOPED_TRACE(std::string(road.name()) + " " + std::to_string(at));
            road.tape().failOn(at, static_cast<Pemo::ErrorStatus>(600 + at));
            EXPECT_EQ(ZuFileIO::outFields(road.filer(), src, road.version()), 600 + at);
            EXPECT_EQ(road.tape().dataCalls, at);
            EXPECT_EQ(road.tape().fields.size(), static_cast<std::size_t>(at - 1));
        }
    }
}
