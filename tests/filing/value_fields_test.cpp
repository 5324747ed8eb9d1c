/*
 * Sends the geometry value types through ZuFileIO on several roads and pins down the kind, number
 * and order of the fields they file. A table of type-erased cases from valueCases drives the two
 * general tests: one writes, rewinds, reads into a target holding other values and compares bit by
 * bit, the other injects a failure at each field position in turn. The remaining tests cover what
 * differs by type: which parts of a target survive a failed read, how an interval's flags and
 * stored bounds travel, and what a null filer returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "FilingRoads.h"
#include "ZuFileIO.h"
#include "ZuInterval.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuScale2d.h"
#include "ZuScale3d.h"
#include "ZuTol.h"
#include "ZuTolA.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

using namespace zutest;

namespace {

// One value type: its expected fields, a writer of a chosen value and a reader into a fresh
// target that says whether the target then holds exactly that value.
struct ValueCase {
    std::string name;
    // In filing order. The size also gives the number of data calls a full write or read makes,
    // and so the range of positions at which a failure can be injected.
    std::vector<Kind> kinds;
    std::function<Pemo::ErrorStatus(ZuFiler*, const ZuLibVersion&)> write;
    std::function<Pemo::ErrorStatus(ZuFiler*, const ZuLibVersion&, bool& same)> read;
};

// Hides the value type behind two std::function members. The lambdas capture the shared value and
// the callables by copy, so a case stays usable after valueCases returns, and fresh builds a new
// target for each read so that nothing is left over from an earlier one.
template <class T, class Fresh, class Same>
ValueCase valueCase(std::string name, std::vector<Kind> kinds, std::shared_ptr<T> value,
                    Fresh fresh, Same same) {
    ValueCase c;
    c.name = name;
    c.kinds = kinds;
    c.write = [value](ZuFiler* f, const ZuLibVersion& v) {
        return ZuFileIO::outFields(f, *value, v);
    };
    c.read = [value, fresh, same](ZuFiler* f, const ZuLibVersion& v, bool& ok) {
        std::shared_ptr<T> target = fresh();
        Pemo::ErrorStatus es = ZuFileIO::inFields(f, *target, v);
        // Set whatever the status is, so after a failed read it tells nothing about success; look
        // at the returned status first.
        ok = same(*target, *value);
        return es;
    };
    return c;
}

// NaN is unequal to itself under == and -0.0 equals 0.0, so the cases compare with sameBits
// instead. kTiny is the smallest subnormal double, which would become 0 on a path that flushes or
// rounds.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTiny = std::numeric_limits<double>::denorm_min();

bool same(const ZuMatrix3d& a, const ZuMatrix3d& b) {
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            if (!sameBits(a(r, c), b(r, c)))
                return false;
    return true;
}
bool same(const ZuMatrix2d& a, const ZuMatrix2d& b) {
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            if (!sameBits(a(r, c), b(r, c)))
                return false;
    return true;
}

// An interval compared field by field as it is filed.
bool sameInterval(const ZuInterval& a, const ZuInterval& b) {
    // Both bounds are compared even on a side whose flag is 0, because their stored values are
    // part of what is filed.
    return sameBits(a.tolerance(), b.tolerance()) && a.isBoundedBelow() == b.isBoundedBelow() &&
           a.isBoundedAbove() == b.isBoundedAbove() && sameBits(a.lowerBound(), b.lowerBound()) &&
           sameBits(a.upperBound(), b.upperBound());
}

std::vector<ValueCase> valueCases() {
    std::vector<ValueCase> cases;
    // The numbers in these cases sit at awkward places of the double range, such as a negative
    // zero, 1e308, a subnormal and NaN, so that a lost sign or digit shows up as a different bit
    // pattern.
    cases.push_back(valueCase(
        "ZuPoint2d", {Kind::Point2d}, std::make_shared<ZuPoint2d>(-0.0, 1e308),
        [] { return std::make_shared<ZuPoint2d>(5, 5); },
        [](const ZuPoint2d& a, const ZuPoint2d& b) {
            return sameBits(a.x, b.x) && sameBits(a.y, b.y);
        }));
    cases.push_back(valueCase(
        "ZuVector2d", {Kind::Vector2d}, std::make_shared<ZuVector2d>(kTiny, -3.5),
        [] { return std::make_shared<ZuVector2d>(5, 5); },
        [](const ZuVector2d& a, const ZuVector2d& b) {
            return sameBits(a.x, b.x) && sameBits(a.y, b.y);
        }));
    cases.push_back(valueCase(
        "ZuPoint3d", {Kind::Point3d}, std::make_shared<ZuPoint3d>(0.1, 0.2, kNaN),
        [] { return std::make_shared<ZuPoint3d>(5, 5, 5); },
        [](const ZuPoint3d& a, const ZuPoint3d& b) {
            return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
        }));
    cases.push_back(valueCase(
        "ZuVector3d", {Kind::Vector3d}, std::make_shared<ZuVector3d>(1, -2, 1e-300),
        [] { return std::make_shared<ZuVector3d>(5, 5, 5); },
        [](const ZuVector3d& a, const ZuVector3d& b) {
            return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
        }));
    // Entry (r, c) is 10r + c + 0.25, so (1, 2) holds 12.25 and (2, 1) holds 21.25. No two entries
    // are equal, which makes a swap of rows and columns visible.
    auto m2 = std::make_shared<ZuMatrix2d>();
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            (*m2)(r, c) = 10.0 * r + c + 0.25;
    cases.push_back(valueCase(
        "ZuMatrix2d", repeat(Kind::Double, 9), m2, [] { return std::make_shared<ZuMatrix2d>(); },
        [](const ZuMatrix2d& a, const ZuMatrix2d& b) { return same(a, b); }));
    // Sevenths have no exact binary form, so a rounded digit is noticed: (2, 3) holds -23/7. Entry
    // (0, 0) comes out as -0.0.
    auto m3 = std::make_shared<ZuMatrix3d>();
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            (*m3)(r, c) = -(10.0 * r + c) / 7.0;
    cases.push_back(valueCase(
        "ZuMatrix3d", repeat(Kind::Double, 16), m3, [] { return std::make_shared<ZuMatrix3d>(); },
        [](const ZuMatrix3d& a, const ZuMatrix3d& b) { return same(a, b); }));
    cases.push_back(valueCase(
        "ZuScale2d", repeat(Kind::Double, 2), std::make_shared<ZuScale2d>(-2.0, 0.5),
        [] { return std::make_shared<ZuScale2d>(); },
        [](const ZuScale2d& a, const ZuScale2d& b) {
            return sameBits(a.sx, b.sx) && sameBits(a.sy, b.sy);
        }));
    cases.push_back(valueCase(
        "ZuScale3d", repeat(Kind::Double, 3), std::make_shared<ZuScale3d>(3.0, -0.0, 1e-9),
        [] { return std::make_shared<ZuScale3d>(); },
        [](const ZuScale3d& a, const ZuScale3d& b) {
            return sameBits(a.sx, b.sx) && sameBits(a.sy, b.sy) && sameBits(a.sz, b.sz);
        }));
    auto tol = std::make_shared<ZuTol>();
    tol->setEqualPoint(1e-6);
    tol->setEqualVector(2.5e-9);
    cases.push_back(valueCase(
        "ZuTol", repeat(Kind::Double, 2), tol, [] { return std::make_shared<ZuTol>(); },
        [](const ZuTol& a, const ZuTol& b) {
            return sameBits(a.equalPoint(), b.equalPoint()) &&
                   sameBits(a.equalVector(), b.equalVector());
        }));
    const std::vector<Kind> intervalKinds = {Kind::Double, Kind::Flag, Kind::Flag, Kind::Double,
                                             Kind::Double};
    // Bounded on both sides with other numbers, so a flag of 0 has to be read in order to clear
    // the target's flag, and leftover bounds would show.
    auto fresh = [] { return std::make_shared<ZuInterval>(-100.0, 100.0, 0.5); };
    cases.push_back(valueCase("ZuInterval bounded", intervalKinds,
                              std::make_shared<ZuInterval>(-1.5, 2.5, 1e-7), fresh, sameInterval));
    // Bounded below only, with a stored upper value that is filed too.
    auto below = std::make_shared<ZuInterval>(1, 8.0, 1e-9);
    // Replaces the lower value alone; the 8.0 from the constructor stays behind as the stored
    // upper value, so the bounds filed are 3.0 and 8.0.
    below->setLower(3.0);
    cases.push_back(valueCase("ZuInterval below only", intervalKinds, below, fresh, sameInterval));
    cases.push_back(valueCase("ZuInterval above only", intervalKinds,
                              std::make_shared<ZuInterval>(0, -4.0, 1e-3), fresh, sameInterval));
    return cases;
}

} // namespace

TEST(ValueFields, EveryTypeRoundTripsExactlyOnEveryRoad) {
    for (const ValueCase& c : valueCases()) {
        for (RoadKind k : allRoads()) {
            Road road(k);
            SCOPED_TRACE(c.name + " on " + road.name());
            ASSERT_EQ(c.write(road.filer(), road.version()), Pemo::kOk);
            EXPECT_EQ(road.kinds(), c.kinds);
            if (k == RoadKind::Dxf) {
                for (const Field& f : road.dxf.fields) {
                    EXPECT_EQ(f.group, dxfGroupOf(f.kind));
                    if (f.kind != Kind::Flag && f.kind != Kind::Long) {
                        EXPECT_EQ(f.precision, -1);
                    }
                }
                // One counted status call per field: 16 for a ZuMatrix3d, 5 for an interval. The
                // count is taken before the read so that it covers the writing alone.
                EXPECT_EQ(road.dxf.count("status"), static_cast<int>(c.kinds.size()));
            }
            road.tape().rewind();
            bool same = false;
            ASSERT_EQ(c.read(road.filer(), road.version(), same), Pemo::kOk);
            EXPECT_TRUE(same);
            // Writes count as data calls too, so this equality depends on rewind starting the
            // count again. Together with the cursor it shows that the read took one call per field
            // and left none on the tape.
            EXPECT_EQ(road.tape().dataCalls, static_cast<long>(c.kinds.size()));
            EXPECT_EQ(road.tape().cursor, c.kinds.size());
        }
    }
}

TEST(ValueFields, FirstFailingFieldEndsTheSequenceAndIsReturned) {
    for (const ValueCase& c : valueCases()) {
        for (RoadKind k : allRoads()) {
            const long n = static_cast<long>(c.kinds.size());
            for (long at = 1; at <= n; ++at) {
                SCOPED_TRACE(c.name + " failing at " + std::to_string(at));
                // The status differs with the position, for example 1003 for the third field, so
                // the returned value proves both where the sequence stopped and that the filer's
                // own status was passed on unchanged.
                const Pemo::ErrorStatus host = static_cast<Pemo::ErrorStatus>(1000 + at);
                Road w(k);
                w.tape().failOn(at, host);
                EXPECT_EQ(c.write(w.filer(), w.version()), host);
                // Nothing may be asked of the filer after the failing call.
                EXPECT_EQ(w.tape().dataCalls, at);

                // Reading needs a complete tape, so a second road is written without a failure,
                // and the failure is armed only after the rewind.
                Road r(k);
                ASSERT_EQ(c.write(r.filer(), r.version()), Pemo::kOk);
                r.tape().rewind();
                r.tape().failOn(at, host);
                // Needed by the signature but not checked, since what a target holds after a
                // failure depends on its type.
                bool same = true;
                EXPECT_EQ(c.read(r.filer(), r.version(), same), host);
                EXPECT_EQ(r.tape().dataCalls, at);
            }
        }
    }
}

TEST(ValueFields, MatricesAndScalesKeepWhatWasReadBeforeAFailure) {
    MemoryZuFiler f;
    ZuMatrix3d m;
    // In row order entry i holds 100 + i, which makes the progress of a broken read easy to see.
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            m(r, c) = 100.0 + 4 * r + c;
    ASSERT_EQ(ZuFileIO::outFields(&f, m, ZuLibVersion()), Pemo::kOk);
    f.rewind();
    f.failOn(7, static_cast<Pemo::ErrorStatus>(12));
    ZuMatrix3d t; // the identity
    EXPECT_EQ(ZuFileIO::inFields(&f, t, ZuLibVersion()), 12);
    for (unsigned i = 0; i < 16; ++i) {
        unsigned r = i / 4, c = i % 4;
        // The seventh call fails, so six entries have arrived: (0, 0) to (1, 1) hold 100 to 105.
        // From (1, 2) on the identity is untouched, so (1, 2) is still 0 and (2, 2) still 1.
        EXPECT_EQ(t(r, c), i < 6 ? 100.0 + i : (r == c ? 1.0 : 0.0)) << i;
    }

    MemoryZuFiler g;
    ASSERT_EQ(ZuFileIO::outFields(&g, ZuScale3d(7, 8, 9), ZuLibVersion()), Pemo::kOk);
    g.rewind();
    g.failOn(3, static_cast<Pemo::ErrorStatus>(13));
    ZuScale3d s;
    EXPECT_EQ(ZuFileIO::inFields(&g, s, ZuLibVersion()), 13);
    EXPECT_EQ(s.sx, 7);
    EXPECT_EQ(s.sy, 8);
    // The third factor was not read and keeps the default of 1.
    EXPECT_EQ(s.sz, 1);
}

TEST(ValueFields, ToleranceKeepsItsFlagAndWhatWasReadBeforeAFailure) {
    ZuTol written;
    written.setEqualPoint(0.125);
    written.setEqualVector(0.25);
    MemoryDxfFiler f;
    ASSERT_EQ(ZuFileIO::outFields(f.asZuFiler(), written, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
    EXPECT_EQ(f.groups(), (std::vector<int>{40, 40}));
    f.rewind();
    f.failOn(2, static_cast<Pemo::ErrorStatus>(21));
    ZuTolA target; // relative
    EXPECT_EQ(ZuFileIO::inFields(f.asZuFiler(), target, ZuDxfIO::ZuDxfIOVersion), 21);
    EXPECT_EQ(target.equalPoint(), 0.125);
    // The point tolerance came in with the first field; the vector tolerance, whose field failed,
    // keeps its default.
    EXPECT_EQ(target.equalVector(), ZuTol().equalVector());
    // Still relative: a point 1e6 away from the origin compares with a scaled tolerance.
    f.rewind();
    // Disarms the injected failure, and the next line clears the status recorded by the filer, so
    // the second read starts without an error.
    f.failOn(0, Pemo::kOk);
    f.current = Pemo::kOk;
    ASSERT_EQ(ZuFileIO::inFields(f.asZuFiler(), target, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
    // Both objects now hold 0.125 for points, and the two points are 1e4 apart. Taken as an
    // absolute distance 0.125 is far too small, while scaled for coordinates near 1e6 it is
    // enough, so the different answers show that reading replaced the values but not the relative
    // mode.
    EXPECT_TRUE(ZuPoint3d(1e6, 0, 0).isEqualTo(ZuPoint3d(1e6 + 1e4, 0, 0), target));
    EXPECT_FALSE(ZuPoint3d(1e6, 0, 0).isEqualTo(ZuPoint3d(1e6 + 1e4, 0, 0), written));
}

TEST(ValueFields, IntervalFlagsAndStoredBounds) {
    struct Case {
        int below, above;
        double lower, upper;
        // expected after reading into a target bounded on both sides
        int eBelow, eAbove;
        double eLower, eUpper;
    } cases[] = {
        {1, 1, -1.0, 2.0, 1, 1, -1.0, 2.0},
        {1, 0, -1.0, 2.0, 1, 0, -1.0, 2.0},
        {0, 1, -1.0, 2.0, 0, 1, -1.0, 2.0},
        {0, 0, -1.0, 2.0, 0, 0, 0.0, 0.0}, // unbounded reads back with both bounds 0
    };
    for (const Case& c : cases) {
        for (RoadKind k : allRoads()) {
            Road road(k);
            SCOPED_TRACE(std::string(road.name()) + " " + std::to_string(c.below) +
                         std::to_string(c.above));
            // The one-sided and unbounded forms, built through the setters.
            ZuInterval src(c.lower, c.upper, 1e-6);
            if (c.below && !c.above) {
                // Makes the interval bounded below at 2.0; setLower then moves that bound to -1.0
                // and leaves 2.0 stored on the unbounded upper side, as eUpper expects.
                src.set(1, c.upper);
                src.setLower(c.lower);
            } else if (!c.below && c.above) {
                // The second set turns the interval into one bounded above at 2.0, while the -1.0
                // from the first remains as the stored lower value.
                src.set(1, c.lower);
                src.set(0, c.upper);
            } else if (!c.below && !c.above) {
                src.set();
            }
            ASSERT_EQ(ZuFileIO::outFields(road.filer(), src, road.version()), Pemo::kOk);
            road.tape().rewind();
            // Differs from the sources in both bounds and in the tolerance, so nothing expected
            // below can be a leftover.
            ZuInterval target(50.0, 60.0, 0.5);
            ASSERT_EQ(ZuFileIO::inFields(road.filer(), target, road.version()), Pemo::kOk);
            EXPECT_EQ(target.isBoundedBelow(), c.eBelow);
            EXPECT_EQ(target.isBoundedAbove(), c.eAbove);
            EXPECT_EQ(target.tolerance(), 1e-6);
            if (c.below || c.above) {
                EXPECT_EQ(target.lowerBound(), c.eLower);
                EXPECT_EQ(target.upperBound(), c.eUpper);
            } else {
                EXPECT_EQ(target.lowerBound(), 0.0);
                EXPECT_EQ(target.upperBound(), 0.0);
            }
        }
    }
}

TEST(ValueFields, IntervalFieldsInOrderWithTheirGroupCodes) {
    MemoryDxfFiler f;
    ZuInterval src(1, 5.0, 1e-8); // bounded below only, both bounds 5
    src.setLower(-2.0);
    ASSERT_EQ(ZuFileIO::outFields(f.asZuFiler(), src, ZuDxfIO::ZuDxfIOVersion), Pemo::kOk);
    // The order is tolerance, bounded below, bounded above, lower, upper. Reals go under group 40
    // and flags under 70, so equal codes are told apart by position alone.
    EXPECT_EQ(f.groups(), (std::vector<int>{40, 70, 70, 40, 40}));
    ASSERT_EQ(f.fields.size(), 5u);
    EXPECT_EQ(f.fields[0].d[0], 1e-8);
    EXPECT_EQ(f.fields[1].i, 1); // bounded below
    EXPECT_EQ(f.fields[2].i, 0); // bounded above
    EXPECT_EQ(f.fields[3].d[0], -2.0);
    EXPECT_EQ(f.fields[4].d[0], 5.0);

    MemoryZuFiler g;
    // A default interval is unbounded and still files all five fields; the flags do not shorten
    // the sequence.
    ASSERT_EQ(ZuFileIO::outFields(&g, ZuInterval(), ZuLibVersion()), Pemo::kOk);
    ASSERT_EQ(g.fields.size(), 5u);
    EXPECT_EQ(g.fields[0].d[0], 1e-12);
    EXPECT_EQ(g.fields[1].i, 0);
    EXPECT_EQ(g.fields[2].i, 0);
}

TEST(ValueFields, IntervalReadFailureKeepsOnlyTheNewTolerance) {
    // The tolerance is field 1 and takes effect as soon as it is read. Flags and bounds wait for
    // the whole sequence: even when field 5 fails, after both flags were read as 1, the target
    // stays bounded above only, at 7.0.
    for (long at = 2; at <= 5; ++at) {
        MemoryZuFiler f;
        ASSERT_EQ(ZuFileIO::outFields(&f, ZuInterval(-1.0, 1.0, 1e-4), ZuLibVersion()), Pemo::kOk);
        f.rewind();
        f.failOn(at, static_cast<Pemo::ErrorStatus>(31));
        ZuInterval target(0, 7.0, 0.5); // bounded above only
        EXPECT_EQ(ZuFileIO::inFields(&f, target, ZuLibVersion()), 31);
        EXPECT_EQ(target.tolerance(), 1e-4);
        EXPECT_EQ(target.isBoundedBelow(), 0);
        EXPECT_EQ(target.isBoundedAbove(), 1);
        EXPECT_EQ(target.upperBound(), 7.0);
    }
}

TEST(ValueFields, NullFilerIsAFailure) {
    ZuPoint3d p(1, 2, 3);
    ZuMatrix3d m;
    ZuTol t;
    ZuInterval i(1.0, 2.0);
    // The null check holds for writing and reading alike, whichever version is passed, and the
    // interval keeps its lower bound.
    EXPECT_EQ(ZuFileIO::outFields(nullptr, p, ZuLibVersion()), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, m, ZuDwgIO::ZuDwgIOVersion), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, t, ZuDxfIO::ZuDxfIOVersion), Pemo::kInvalidInput);
    EXPECT_EQ(ZuFileIO::inFields(nullptr, i, ZuLibVersion()), Pemo::kInvalidInput);
    EXPECT_EQ(i.lowerBound(), 1.0);
}
