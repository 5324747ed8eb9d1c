/*
 * Drives the public polyline wrappers in 2D, 3D and augmented form through construction, editing,
 * copying and refused allocations. The inputs are three-vertex elbows with whole chord lengths, so
 * the expected knots are exact: running sums of the segment lengths, starting at 0. Where the
 * public interface hides something, a test reaches through impOf to the implementation object, as
 * for the signed type code or the z of a 2D vertex. Within a test the edits build on each other,
 * so the order of its lines matters.
 */
#include <gtest/gtest.h>

#include "ZuAugPolyline3d.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "splines/SplineTestKinds.h"
#include "support/CountingHooks.h"

using zutest::knots;
using zutest::knotValues;
using zutest::Listener;
using zutest::near;
using zutest::points3;
using zutest::vectors3;

namespace {

// Segments of length 5 and 12, hence the knots 0, 5, 17 wherever none are given.
WyArray<ZuPoint3d> elbow() {
    return points3({ZuPoint3d(0, 0, 0), ZuPoint3d(3, 4, 0), ZuPoint3d(3, 4, 12)});
}

// Segments of length 5 and 6, hence the knots 0, 5, 11.
WyArray<ZuPoint2d> elbow2d() {
    WyArray<ZuPoint2d> a;
    a.append(ZuPoint2d(0, 0));
    a.append(ZuPoint2d(3, 4));
    a.append(ZuPoint2d(3, 10));
    return a;
}

// The cast is unchecked, so pass only wrappers whose implementation is a polyline. The 2D overload
// casts to the same 3D class, since a 2D polyline is held by one too.
const ZuImpPolyline3d& impOf(const ZuEntity3d& e) {
    return *static_cast<const ZuImpPolyline3d*>(ZuImpEntity3d::impEntity3d(e));
}
const ZuImpPolyline3d& impOf(const ZuEntity2d& e) {
    return *static_cast<const ZuImpPolyline3d*>(ZuImpEntity3d::impEntity3d(e));
}

} // namespace

TEST(ZuPolylineWrappers, ThreeDimensionalPolyline) {
    ZuPolyline3d p(elbow());
    EXPECT_EQ(p.type(), Zu::kPolyline3d);
    // In 3D the two codes agree; the 2D test expects the implementation's code to be the negated
    // public one.
    EXPECT_EQ(impOf(p).entityType(), Zu::kPolyline3d);
    EXPECT_EQ(impOf(p).entity3d(0), &p);
    EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 17}));
    EXPECT_EQ(p.numKnots(), 3);
    EXPECT_EQ(p.startParam(), 0.0);
    EXPECT_EQ(p.endParam(), 17.0);
    EXPECT_EQ(p.numFitPoints(), 3);
    EXPECT_EQ(p.numControlPoints(), 3);
    EXPECT_EQ(p.degree(), 1);
    EXPECT_EQ(p.order(), 1);
    EXPECT_EQ(p.hasFitData(), 1);
    EXPECT_EQ(p.isRational(), 0);
    EXPECT_EQ(p.continuityAtKnot(1, ZuTol()), -1);
    EXPECT_TRUE(p.isKindOf(Zu::kSplineEnt3d));
    EXPECT_TRUE(p.startPoint().isEqualTo(ZuPoint3d(0, 0, 0), ZuTol()));
    EXPECT_TRUE(p.endPoint().isEqualTo(ZuPoint3d(3, 4, 12), ZuTol()));
    EXPECT_TRUE(p.controlPointAt(1).isEqualTo(ZuPoint3d(3, 4, 0), ZuTol()));
    EXPECT_TRUE(p.fitPointAt(2).isEqualTo(ZuPoint3d(3, 4, 12), ZuTol()));

    // Has to be attached before the edits below, whose events it records.
    Listener heard(impOf(p));
    // The new vertex leaves the first chord at 5 but makes the second sqrt(74), about 8.6. Knots
    // worked out afresh would end near 13.6, so the check on 17 does tell the two apart.
    p.setFitPointAt(1, ZuPoint3d(0, 0, 5));
    EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 17})); // knots stay
    EXPECT_TRUE(p.fitPointAt(1).isEqualTo(ZuPoint3d(0, 0, 5), ZuTol()));
    p.setControlPointAt(0, ZuPoint3d(1, 0, 0));
    p.setKnotAt(2, 20.0);
    EXPECT_EQ(p.knotAt(2), 20.0);
    // Three edits give four events, so the string is not one letter per call.
    EXPECT_EQ(heard.events(), "mmmm");

    // These knots are not the chord lengths 0, 5, 17, which shows that given knots are taken as
    // they are.
    ZuPolyline3d given(knots({1, 2, 7}), elbow());
    EXPECT_EQ(knotValues(given.knots()), (std::vector<double>{1, 2, 7}));
    EXPECT_EQ(given.startParam(), 1.0);

    ZuPolyline3d empty;
    EXPECT_EQ(empty.numFitPoints(), 0);
    EXPECT_TRUE(empty.startPoint().isEqualTo(ZuPoint3d::kOrigin, ZuTol()));
}

TEST(ZuPolylineWrappers, TwoDimensionalPolyline) {
    ZuPolyline2d p(elbow2d());
    EXPECT_EQ(impOf(p).entityType(), -Zu::kPolyline2d);
    EXPECT_EQ(p.type(), Zu::kPolyline2d);
    EXPECT_TRUE(p.isKindOf(Zu::kPolyline2d));
    EXPECT_TRUE(p.isKindOf(Zu::kSplineEnt2d));
    EXPECT_FALSE(p.isKindOf(Zu::kPolyline3d));
    EXPECT_EQ(knotValues(p.knots()), (std::vector<double>{0, 5, 11}));
    EXPECT_TRUE(p.startPoint().isEqualTo(ZuPoint2d(0, 0), ZuTol()));
    EXPECT_TRUE(p.endPoint().isEqualTo(ZuPoint2d(3, 10), ZuTol()));
    EXPECT_TRUE(p.fitPointAt(1).isEqualTo(ZuPoint2d(3, 4), ZuTol()));
    // The implementation stores 3D points; a 2D vertex must go in with z = 0, and stay so after an
    // edit through either setter.
    EXPECT_EQ(impOf(p).fitPointAt(1).z, 0.0);
    p.setFitPointAt(1, ZuPoint2d(1, 1));
    EXPECT_TRUE(p.controlPointAt(1).isEqualTo(ZuPoint2d(1, 1), ZuTol()));
    p.setControlPointAt(2, ZuPoint2d(5, 5));
    EXPECT_EQ(impOf(p).fitPointAt(2).z, 0.0);
    EXPECT_EQ(p.numControlPoints(), 3);
    EXPECT_EQ(p.degree(), 1);
    EXPECT_EQ(p.order(), 1);
    EXPECT_EQ(p.isRational(), 0);
    EXPECT_EQ(p.hasFitData(), 1);
    EXPECT_EQ(p.numKnots(), 3);
    EXPECT_EQ(p.endParam(), 11.0);
    EXPECT_EQ(p.startParam(), 0.0);
    EXPECT_EQ(p.continuityAtKnot(0, ZuTol()), -1);
    // Stays below the next knot, 5, so the knots remain in ascending order.
    p.setKnotAt(0, -1.0);
    EXPECT_EQ(p.knotAt(0), -1.0);

    ZuPolyline2d given(knots({0, 1, 2}), elbow2d());
    EXPECT_EQ(knotValues(given.knots()), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(impOf(given).entityType(), -Zu::kPolyline2d);
    ZuPolyline2d empty;
    EXPECT_EQ(impOf(empty).entityType(), -Zu::kPolyline2d);
    EXPECT_EQ(empty.numFitPoints(), 0);
}

TEST(ZuPolylineWrappers, CopiesAreDeepAndKeepTheCodes) {
    ZuPolyline2d p(elbow2d());
    ZuPolyline2d q(p);
    EXPECT_EQ(impOf(q).entityType(), -Zu::kPolyline2d);
    // Edits the copy and then looks at the source: shared vertices would show (9, 9) there.
    q.setFitPointAt(0, ZuPoint2d(9, 9));
    EXPECT_TRUE(p.fitPointAt(0).isEqualTo(ZuPoint2d(0, 0), ZuTol()));
    ZuPolyline3d r(elbow());
    ZuPolyline3d s;
    s = r;
    EXPECT_EQ(s.numFitPoints(), 3);
    // Equal in value but held by separate implementation objects, also when the target already
    // existed as an empty polyline.
    EXPECT_NE(&impOf(s), &impOf(r));
    EXPECT_EQ(s.isEqualTo(r, ZuTol()), 1);
}

TEST(ZuPolylineWrappers, AugmentedPolyline) {
    ZuAugPolyline3d a(elbow(),
                      vectors3({ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), ZuVector3d(0, 0, 1)}));
    EXPECT_EQ(a.type(), Zu::kAugPolyline3d);
    EXPECT_TRUE(a.isKindOf(Zu::kPolyline3d));
    EXPECT_EQ(knotValues(a.knots()), (std::vector<double>{0, 5, 17}));
    EXPECT_EQ(a.endParam(), 17.0);
    EXPECT_TRUE(near(a.getVector(1), ZuVector3d(0, 1, 0)));
    a.setVector(1, ZuVector3d(0, 2, 0));
    EXPECT_TRUE(near(a.getVector(1), ZuVector3d(0, 2, 0)));
    a.setPoint(0, ZuPoint3d(-1, 0, 0));
    EXPECT_TRUE(a.getPoint(0).isEqualTo(ZuPoint3d(-1, 0, 0), ZuTol()));
    a.setApproxTol(0.125);
    EXPECT_EQ(a.approxTol(), 0.125);
    WyArray<ZuPoint3d> pts;
    a.getPoints(pts);
    EXPECT_EQ(pts.length(), 3);
    WyArray<ZuVector3d> vs;
    a.getD1Vectors(vs);
    EXPECT_EQ(vs.length(), 3);
    // The array still holds the three first-derivative vectors, so a length of 0 shows that the
    // call empties it rather than leaving or appending to it.
    a.getD2Vectors(vs);
    EXPECT_EQ(vs.length(), 0);
    // No second derivatives were given, so this write has no effect and the read yields the
    // default vector.
    a.setD2Vector(0, ZuVector3d(1, 1, 1));
    EXPECT_TRUE(near(a.getD2Vector(0), ZuVector3d()));

    // The vector array is empty at this point: points and knots alone are enough to construct one.
    const ZuAugPolyline3d b(knots({0, 1, 2}), elbow(), vs);
    EXPECT_EQ(knotValues(b.knots()), (std::vector<double>{0, 1, 2}));
    const ZuAugPolyline3d c;
    EXPECT_EQ(c.type(), Zu::kAugPolyline3d);
    EXPECT_EQ(c.numFitPoints(), 0);
    // A copy is an augmented polyline too.
    const ZuAugPolyline3d d(a);
    EXPECT_EQ(d.type(), Zu::kAugPolyline3d);
    // The value set after construction, not the original (0, 1, 0), has to arrive in the copy.
    EXPECT_TRUE(near(d.getVector(1), ZuVector3d(0, 2, 0)));
}

TEST(ZuPolylineWrappers, RefusedBlocksLeaveNothingBehind) {
    // The inputs are built outside the lambda so that the allocations made in it come from the
    // constructors under test and their temporaries.
    const WyArray<ZuPoint3d> pts = elbow();
    const WyArray<ZuPoint2d> pts2 = elbow2d();
    const ZuKnotVector k = knots({0, 1, 2});
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuPolyline3d a(pts);
        ZuPolyline3d b(k, pts);
        ZuPolyline2d c(pts2);
        ZuPolyline2d d(k, pts2);
        ZuAugPolyline3d e(pts, WyArray<ZuVector3d>());
        ZuPolyline3d f;
    });
    // Guards against a vacuous pass in which the lambda was never run with a refusal.
    EXPECT_GT(runs, 0);
}
