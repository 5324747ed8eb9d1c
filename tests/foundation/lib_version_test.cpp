/*
 * Checks a four-part version value: its size, its named constants, its chained setters and its
 * ordering. The ordering test drives a table of version pairs through all six comparison
 * operators, with results expected as 0 or 1.
 */
#include <gtest/gtest.h>

#include "Zu.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"
#include "ZuLibVersion.h"

TEST(ZuLibVersionTest, ConstantsAndDefault) {
    EXPECT_EQ(sizeof(ZuLibVersion), 10u);
    ZuLibVersion def;
    EXPECT_EQ(def.majorVersion(), 2);
    EXPECT_TRUE(def == ZuLibVersion::kReleaseBir);
    EXPECT_TRUE(ZuLibVersion::kReleaseVom == ZuLibVersion(1, 0, 0, 0));
    EXPECT_TRUE(ZuLibVersion::kRelease0_95 == ZuLibVersion(0, 0, 0, 0));
    EXPECT_TRUE(Zu::gLibVersion == ZuLibVersion(0, 0, 0, 0));
    EXPECT_TRUE(ZuDwgIO::ZuDwgIOVersion == ZuLibVersion(255, 255, 255, 255));
    EXPECT_TRUE(ZuDxfIO::ZuDxfIOVersion == ZuLibVersion(254, 254, 254, 254));
}

TEST(ZuLibVersionTest, AccessorsAndChainedSetters) {
    ZuLibVersion v;
    // Each setter must return the object itself: if one returned a copy, the later parts of the
    // chain would never reach v. Four different values also expose a setter that writes its
    // neighbour's part.
    v.setMajorVersion(7).setMinorVersion(6).setCorrectiveVersion(5).setSchemaVersion(4);
    EXPECT_EQ(v.majorVersion(), 7);
    EXPECT_EQ(v.minorVersion(), 6);
    EXPECT_EQ(v.correctiveVersion(), 5);
    EXPECT_EQ(v.schemaVersion(), 4);
    ZuLibVersion w(v);
    EXPECT_EQ(w == v, 1);
    ZuLibVersion x;
    x = v;
    EXPECT_EQ(x != v, 0);
}

struct OrderCase {
    ZuLibVersion a, b;
    // Both flags 0 means a is the greater, as for {2, 0, 0, 1} against {2, 0, 0, 0}. The loop
    // derives all the other expected results from these two.
    int less; // a < b
    int equal;
};

TEST(ZuLibVersionTest, LexicographicUnsignedOrder) {
    // The first differing part decides, so {1, 255, 0, 0} is below {2, 0, 0, 0} despite its 255.
    const OrderCase cases[] = {
        {{1, 255, 0, 0}, {2, 0, 0, 0}, 1, 0},
        {{2, 0, 0, 1}, {2, 0, 0, 0}, 0, 0},
        {{0, 200, 0, 0}, {0, 201, 0, 0}, 1, 0},
        {{3, 4, 5, 6}, {3, 4, 5, 6}, 0, 1},
        {{3, 4, 6, 0}, {3, 4, 5, 255}, 0, 0},
        {ZuDxfIO::ZuDxfIOVersion, ZuDwgIO::ZuDwgIOVersion, 1, 0},
        {{253, 255, 255, 255}, ZuDxfIO::ZuDxfIOVersion, 1, 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, 1 - c.equal);
        EXPECT_EQ(c.a <= c.b, c.less || c.equal);
        EXPECT_EQ(c.a > c.b, !(c.less || c.equal));
        EXPECT_EQ(c.a >= c.b, !c.less);
        // Swapped operands give the mirrored order.
        EXPECT_EQ(c.b < c.a, !(c.less || c.equal));
    }
    // No version exceeds the DWG sentinel.
    EXPECT_EQ(ZuLibVersion(255, 255, 255, 254) > ZuDwgIO::ZuDwgIOVersion, 0);
    EXPECT_EQ(ZuDwgIO::ZuDwgIOVersion > ZuDwgIO::ZuDwgIOVersion, 0);
}
