// The scans of a point array seen as a polyline: the next segment near a point, and the nearest
// place of the whole polyline, against distances worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuTol.h"
#include "splines/ZuEvalDataPolyline.h"
#include "support/CountingHooks.h"

namespace {

// x, y, z per point.
std::vector<double> coords(const std::vector<ZuPoint3d>& pts) {
    std::vector<double> c;
    for (const ZuPoint3d& p : pts)
        c.insert(c.end(), {p.x, p.y, p.z});
    return c;
}

// An L: (0,0) to (2,0) to (2,2).
const std::vector<ZuPoint3d> kL = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), ZuPoint3d(2, 0, 0),
                                   ZuPoint3d(2, 2, 0)};

TEST(EvalDataPolyline, ClosestSegmentTable) {
    const std::vector<double> c = coords(kL);
    const ZuEvalDataPolyline view(3, 4, c.data(), 0);
    struct Case {
        ZuPoint3d x;
        double distance;
        int k;
        double fraction;
    };
    const Case cases[] = {
        {ZuPoint3d(0.25, 1, 0), 1.0, 0, 0.25},
        // Before the first point: the first point, as the place before any segment.
        {ZuPoint3d(-3, 4, 0), 5.0, 0, 0.0},
        // Equally near segments 0 and 1 (the shared point): the first wins.
        {ZuPoint3d(1, -1, 0), 1.0, 0, 1.0},
        {ZuPoint3d(3, 1.5, 0), 1.0, 2, 0.75},
        // Past the last point: the end of the last segment.
        {ZuPoint3d(2, 5, 0), 3.0, 2, 1.0},
        {ZuPoint3d(1.5, 0, 2), 2.0, 1, 0.5},
    };
    for (const Case& t : cases) {
        int k = -5;
        double f = -5.0;
        EXPECT_DOUBLE_EQ(view.closestSegment(ZuContext::gTol, t.x, k, f), t.distance);
        EXPECT_EQ(k, t.k);
        EXPECT_DOUBLE_EQ(f, t.fraction);
    }
}

TEST(EvalDataPolyline, SegmentsShorterThanTheTolerance) {
    // Every segment is below the point tolerance: the nearest of their end points, fraction 1.
    const std::vector<double> c = coords(
        {ZuPoint3d(0, 0, 0), ZuPoint3d(0.2, 0, 0), ZuPoint3d(0.4, 0, 0), ZuPoint3d(0.6, 0, 0)});
    const ZuEvalDataPolyline view(3, 4, c.data(), 0);
    ZuTol loose;
    loose.setEqualPoint(0.5);
    int k;
    double f;
    EXPECT_DOUBLE_EQ(view.closestSegment(loose, ZuPoint3d(0.45, 1, 0), k, f),
                     std::hypot(0.05, 1.0));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(f, 1.0);
}

TEST(EvalDataPolyline, FindSegmentNearWalksOn) {
    const std::vector<double> c = coords(kL);
    const ZuEvalDataPolyline view(3, 4, c.data(), 0);
    // (2, 0) lies on segments 1 and 2: the walk finds both, then stops.
    int k = -1;
    double f = -1.0;
    ASSERT_EQ(view.findSegmentNear(0.1, ZuPoint3d(2, 0.05, 0), k, f), 1);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(f, 1.0); // capped at the end
    ASSERT_EQ(view.findSegmentNear(0.1, ZuPoint3d(2, 0.05, 0), k, f), 1);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(view.findSegmentNear(0.1, ZuPoint3d(2, 0.05, 0), k, f), 0);
    // Off every segment.
    k = -1;
    EXPECT_EQ(view.findSegmentNear(0.1, ZuPoint3d(1, 1, 0), k, f), 0);
    // A k below -1 starts from the first segment.
    k = -7;
    ASSERT_EQ(view.findSegmentNear(0.1, ZuPoint3d(0.5, 0.01, 0), k, f), 1);
    EXPECT_EQ(k, 0);
    EXPECT_NEAR(f, std::hypot(0.5, 0.01), 1e-15);
}

TEST(EvalDataPolyline, LastPointCountsAsTheEndOfTheLastSegment) {
    // Two points and a query just past the end: only the last-point case can take it, and it
    // says where: the end of the last segment.
    const std::vector<double> c = coords({ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)});
    const ZuEvalDataPolyline view(3, 2, c.data(), 0);
    int k = -1;
    double f = -3.0;
    ASSERT_EQ(view.findSegmentNear(0.1, ZuPoint3d(1.05, 0, 0), k, f), 1);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f, 1.0);
}

TEST(EvalDataPolyline, OwnedBufferGoesBack) {
    zutest::CountingHooks hooks;
    double* buffer = static_cast<double*>(ZuContext::gAllocMem(6 * sizeof(double)));
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 6; ++i)
        buffer[i] = i;
    {
        const ZuEvalDataPolyline view(3, 2, buffer, 1);
        EXPECT_EQ(view.count(), 2);
    }
    EXPECT_EQ(hooks.live(), 0);
}

} // namespace
