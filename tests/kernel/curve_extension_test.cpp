// Extensions of consecutive pieces of an outline, and the parallel-lines test that guards them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveExtension.h"
#include "support/TestCurves.h"

TEST(CurveExtension, ParallelLinesWithinADistanceOfTheirDirections) {
    // Directions compared made unit, in either sense: the angle between them decides, the
    // speeds and the positions do not.
    struct Case {
        std::string name;
        ZuVector3d d1, d2;
        double distance;
        bool parallel;
    };
    const double a = 0.0009; // |u1 - u2| = 2 sin(a / 2), just below 0.001
    const Case cases[] = {
        {"same direction", ZuVector3d(1, 0, 0), ZuVector3d(5, 0, 0), 0.001, true},
        {"opposite", ZuVector3d(1, 1, 0), ZuVector3d(-3, -3, 0), 0.001, true},
        {"slightly apart", ZuVector3d(1, 0, 0), ZuVector3d(std::cos(a), std::sin(a), 0), 0.001,
         true},
        {"slightly apart, opposite", ZuVector3d(1, 0, 0), ZuVector3d(-std::cos(a), -std::sin(a), 0),
         0.001, true},
        {"too far apart", ZuVector3d(0, 1, 0), ZuVector3d(0, std::cos(0.0011), std::sin(0.0011)),
         0.001, false},
        {"perpendicular", ZuVector3d(1, 0, 0), ZuVector3d(0, 0, 2), 0.001, false},
        {"perpendicular, wide distance", ZuVector3d(1, 0, 0), ZuVector3d(0, 2, 0), 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZuImpLinearEnt3d l1(ZuPoint3d(0, 0, 0), c.d1, 1, 1);
        const ZuImpLinearEnt3d l2(ZuPoint3d(3, -2, 7), c.d2, 0, 0);
        EXPECT_EQ(zuiAreLinesParallel(c.distance, l1, l2), c.parallel);
        EXPECT_EQ(zuiAreLinesParallel(c.distance, l2, l1), c.parallel);
    }
    // Curves that are not straight are never parallel lines.
    const ZuImpEllipArc3d circle(ZuPoint3d(), ZuVector3d(0, 0, 1), 1.0);
    const ZuImpLinearEnt3d line(ZuPoint3d(), ZuVector3d(1, 0, 0), 0, 0);
    EXPECT_FALSE(zuiAreLinesParallel(10.0, circle, line));
    EXPECT_FALSE(zuiAreLinesParallel(10.0, line, circle));
    const zutest::TestCurve straight(zutest::makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0)),
                                     ZuImpInterval(0.0, 1.0));
    EXPECT_FALSE(zuiAreLinesParallel(10.0, straight, line));
}
