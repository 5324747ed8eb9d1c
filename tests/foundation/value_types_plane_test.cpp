// The value-type operations that take lines and planes.
#include <gtest/gtest.h>

#include <cmath>

#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "value_test_util.h"

using zutest::kPi;
using zutest::matrix3;
using zutest::near;

namespace {
// Signed distance, positive on the side the normal points to; it is a true distance when normal()
// has unit length. The sign matters to callers, which expect a mirror image to have the opposite
// value.
double distanceToPlane(const ZuPoint3d& p, const ZuPlane& plane) {
    return (p - plane.pointOnPlane()).dotProduct(plane.normal());
}
} // namespace

TEST(ValueTypesOnLinesTest, MirrorInA2dLine) {
    // The line through (0, 1) along (1, 0); its direction is normalised by the line.
    const ZuLine2d lines[] = {ZuLine2d(ZuPoint2d(0, 1), ZuVector2d(1, 0)),
                              ZuLine2d(ZuPoint2d(7, 1), ZuVector2d(-2, 0))};
    // Both entries describe the line y = 1, from different points and with opposite directions of
    // different lengths, so the results must agree. The point (3, 5) goes to y = 2 * 1 - 5 = -3.
    for (const ZuLine2d& line : lines) {
        // mirror changes the point in place as well as returning it, so each pass needs a new one.
        ZuPoint2d p(3, 5);
        EXPECT_TRUE(near(p.mirror(line), ZuPoint2d(3, -3), 1e-15));
        const ZuMatrix2d m = ZuMatrix2d::mirroring(line);
        EXPECT_TRUE(near(m * ZuPoint2d(3, 5), ZuPoint2d(3, -3), 1e-15));
        EXPECT_TRUE(near(m * m, ZuMatrix2d::kIdentity, 1e-15));
    }
    // An oblique line: the point form and the matrix agree, and the reflex of the conformal
    // test is the line's direction.
    const ZuLine2d diag(ZuPoint2d(1, 0), ZuVector2d(1, 2));
    const ZuMatrix2d m = ZuMatrix2d::mirroring(diag);
    // The point (1, 0) lies on the line and must stay put. For (0, 0) the foot on the line is
    // (0.8, -0.4), so the image is (1.6, -0.8).
    const ZuPoint2d pts[] = {{0, 0}, {3, -4}, {1, 0}, {-2.5, 8}};
    for (const ZuPoint2d& q : pts) {
        ZuPoint2d r = q;
        r.mirror(diag);
        EXPECT_TRUE(near(m * q, r, 1e-14));
        // The midpoint lies on the line, the chord is perpendicular to it.
        const ZuPoint2d mid((q.x + r.x) / 2, (q.y + r.y) / 2);
        // (2, -1) is perpendicular to the direction (1, 2), so this product vanishes exactly when
        // the midpoint is on the line.
        EXPECT_NEAR((mid - ZuPoint2d(1, 0)).dotProduct(ZuVector2d(2, -1)), 0.0, 1e-14);
        EXPECT_NEAR((r - q).dotProduct(ZuVector2d(1, 2)), 0.0, 1e-14);
    }
    double scale, angle;
    int isMirror;
    ZuVector2d reflex;
    EXPECT_EQ(m.isConformal(scale, angle, isMirror, reflex), 1);
    EXPECT_EQ(isMirror, 1);
    // The reflex comes back with unit length, hence the division by the square root of 5.
    EXPECT_TRUE(near(reflex, ZuVector2d(1, 2) / std::sqrt(5.0), 1e-15));
    EXPECT_TRUE(near(m.inverse(), m, 1e-15));
}

// U = (2, 0, 0) and V = (1, 1, 0) are neither unit nor perpendicular, so plain dot products with
// the axes would give wrong coordinates. For (4, 3, 7) the offset from the origin point is (3, 2,
// 7), which is 0.5 U + 2 V plus 7 along the normal.
TEST(ValueTypesOnPlanesTest, PlaneCoordinatesOnASkewedPlane) {
    const ZuPlane plane(ZuPoint3d(1, 1, 0), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0));
    // A point off the plane is taken along U x V.
    const ZuPoint2d uv = ZuPoint3d(4, 3, 7).convert2d(plane);
    EXPECT_TRUE(near(uv, ZuPoint2d(0.5, 2), 1e-15));
    EXPECT_TRUE(near(ZuPoint3d(plane, uv), ZuPoint3d(4, 3, 0), 1e-15));
    ZuPoint3d p;
    // (1, 1, 0) - U + 3 V = (2, 4, 0). The numbers are small integers without rounding, so the
    // tolerance can be 0.
    EXPECT_TRUE(near(p.set(plane, ZuPoint2d(-1, 3)), ZuPoint3d(2, 4, 0), 0.0));
    EXPECT_TRUE(near(p.convert2d(plane), ZuPoint2d(-1, 3), 1e-15));
    const ZuVector3d v(plane, ZuVector2d(0.25, -2));
    // A vector leaves out the plane's origin: 0.25 U - 2 V = (-1.5, -2, 0).
    EXPECT_TRUE(near(v, ZuVector3d(-1.5, -2, 0), 0.0));
    EXPECT_TRUE(near((v + ZuVector3d(0, 0, 9)).convert2d(plane), ZuVector2d(0.25, -2), 1e-15));
    ZuVector3d w;
    EXPECT_TRUE(near(w.set(plane, ZuVector2d(1, 1)), ZuVector3d(3, 1, 0), 0.0));
}

TEST(ValueTypesOnPlanesTest, MirrorAndProjectPoints) {
    const ZuPlane z5(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    ZuPoint3d p(1, 2, 7);
    EXPECT_TRUE(near(p.mirror(z5), ZuPoint3d(1, 2, 3), 0.0));
    EXPECT_TRUE(near(ZuMatrix3d::mirroring(z5) * ZuPoint3d(1, 2, 7), ZuPoint3d(1, 2, 3), 1e-15));

    const ZuPlane oblique(ZuPoint3d(1, -2, 3), ZuVector3d(1, 2, -2));
    const ZuMatrix3d m = ZuMatrix3d::mirroring(oblique);
    EXPECT_TRUE(near(m * m, ZuMatrix3d::kIdentity, 1e-14));
    EXPECT_TRUE(near(m * m.inverse(), ZuMatrix3d::kIdentity, 1e-14));
    // A mirror in a plane reverses orientation, so its determinant is -1; the mirror in a 3D line
    // further down has +1.
    EXPECT_NEAR(m.det(), -1.0, 1e-14);
    // The third point is the one the plane was built from, so it covers the case of a point
    // already on the plane.
    const ZuPoint3d pts[] = {{0, 0, 0}, {5, 5, 5}, {1, -2, 3}, {-3, 0.5, 10}};
    // The direction must not run along the plane, or there would be no point to project to. Its
    // dot product with (1, 2, -2) is -2.
    const ZuVector3d d(1, 0.5, 2);
    for (const ZuPoint3d& q : pts) {
        ZuPoint3d r = q;
        r.mirror(oblique);
        EXPECT_TRUE(near(m * q, r, 1e-13));
        EXPECT_NEAR(distanceToPlane(r, oblique), -distanceToPlane(q, oblique), 1e-13);
        // Projections land on the plane, moved along their direction.
        const ZuPoint3d a = q.project(oblique, d);
        EXPECT_NEAR(distanceToPlane(a, oblique), 0.0, 1e-13);
        // For the point already on the plane q - a is the zero vector, which is not parallel to d;
        // the equality covers that case.
        EXPECT_TRUE((q - a).isParallelTo(d, ZuTol()) || q == a);
        EXPECT_TRUE(near(ZuMatrix3d::projection(oblique, d) * q, a, 1e-13));
        const ZuPoint3d o = q.orthoProject(oblique);
        EXPECT_NEAR(distanceToPlane(o, oblique), 0.0, 1e-13);
        EXPECT_TRUE(near(o, q.project(oblique, oblique.normal()), 0.0));
    }
    // The projection writes rows 0 to 2 only.
    ZuMatrix3d proj = matrix3({{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {1, 2, 3, 4}});
    proj.setToProjection(z5, ZuVector3d(1, 0, 1));
    // The last row set beforehand survives, so a caller that reuses a matrix has to supply a
    // proper last row itself.
    EXPECT_EQ(proj(3, 0), 1.0);
    EXPECT_EQ(proj(3, 3), 4.0);
    // The point is 2 above the plane z = 5, so it slides back by 2 along (1, 0, 1), giving (-2, 0,
    // 5).
    EXPECT_TRUE(near(ZuMatrix3d::projection(z5, ZuVector3d(1, 0, 1)) * ZuPoint3d(0, 0, 7),
                     ZuPoint3d(-2, 0, 5), 1e-15));
}

TEST(ValueTypesOnLinesTest, MirrorInA3dLineIsAHalfTurn) {
    const ZuLine3d line(ZuPoint3d(1, -2, 3), ZuVector3d(0, 2, 2));
    const ZuMatrix3d m = ZuMatrix3d::mirroring(line);
    const ZuVector3d u = ZuVector3d(0, 1, 1) / std::sqrt(2.0);
    const ZuPoint3d q(4, 0.5, -1);
    const ZuPoint3d foot = ZuPoint3d(1, -2, 3) + u * ((q - ZuPoint3d(1, -2, 3)).dotProduct(u));
    // A half turn carries q through its foot on the line to the far side. Here the foot is (1,
    // -2.75, 2.25) and the image (-2, -6, 5.5).
    EXPECT_TRUE(near(m * q, foot + (foot - q), 1e-14));
    EXPECT_NEAR(m.det(), 1.0, 1e-14);
    EXPECT_TRUE(near(m * m, ZuMatrix3d::kIdentity, 1e-14));
}

TEST(ValueTypesOnPlanesTest, AngleOnAPlaneKeepsTheCutOff) {
    const ZuPlane xy(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(ZuVector3d(0, -1, 0).angleOnPlane(xy), 3 * kPi / 2);
    // The normal projects onto the zero vector, which the direction angle answers 3 pi / 2.
    EXPECT_DOUBLE_EQ(ZuVector3d(0, 0, 1).angleOnPlane(xy), 3 * kPi / 2);
    // The plain angle of (1e-11, 1e-12) would be about 0.1, yet a quarter turn is expected: an x
    // this small is treated as zero and the positive y decides.
    EXPECT_DOUBLE_EQ(ZuVector3d(1e-11, 1e-12, 4).angleOnPlane(xy), kPi / 2);
    EXPECT_DOUBLE_EQ(ZuVector3d(-1, -1, 7).angleOnPlane(xy), 5 * kPi / 4);
    // Skewed axes: the frame is the unit U and the in-plane perpendicular on the side of V.
    const ZuPlane skew(ZuPoint3d(1, 1, 0), ZuVector3d(2, 0, 0), ZuVector3d(1, 1, 0));
    EXPECT_DOUBLE_EQ(ZuVector3d(0, 3, 0).angleOnPlane(skew), kPi / 2);
    // This is the V axis itself. Its plane coordinates are (0, 1), which would give pi / 2; the
    // angle is measured in the perpendicular frame, so pi / 4 is right.
    EXPECT_DOUBLE_EQ(ZuVector3d(1, 1, 0).angleOnPlane(skew), kPi / 4);
}

TEST(ValueTypesOnPlanesTest, PlaneFramesOfAPlane) {
    const ZuPlane planes[] = {ZuPlane(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1)),
                              ZuPlane(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, -4)),
                              ZuPlane(ZuPoint3d(-5, 0.5, 2), ZuVector3d(1, 2, -2))};
    for (const ZuPlane& pl : planes) {
        const ZuMatrix3d w = ZuMatrix3d::worldToPlane(pl);
        const ZuMatrix3d p = ZuMatrix3d::planeToWorld(pl);
        EXPECT_TRUE(near(w * p, ZuMatrix3d::kIdentity, 1e-14));
        EXPECT_TRUE(near(p * w, ZuMatrix3d::kIdentity, 1e-14));
        EXPECT_TRUE(near(w * pl.pointOnPlane(), ZuPoint3d(), 1e-14));
        // The plane with normal (0, 0, -4) shows that the frame follows the unit normal, including
        // its sign, and not the length given.
        EXPECT_TRUE(near(w * pl.normal(), ZuVector3d(0, 0, 1), 1e-15));
        // The frame is the one of the normal alone, moved to the plane's origin.
        ZuMatrix3d byNormal = ZuMatrix3d::worldToPlane(pl.normal());
        // Vectors ignore translation, so this compares the rotation parts alone.
        EXPECT_TRUE(near(w * ZuVector3d(3, -1, 2), byNormal * ZuVector3d(3, -1, 2), 1e-15));
    }
    // Near +Z: the translation alone.
    EXPECT_TRUE(near(ZuMatrix3d::worldToPlane(planes[0]),
                     ZuMatrix3d::translation(ZuVector3d(-1, -2, -3)), 0.0));
    // The two translations are opposite: one takes the plane's point to the origin, the other
    // takes the origin back to it.
    EXPECT_TRUE(near(ZuMatrix3d::planeToWorld(planes[0]),
                     ZuMatrix3d::translation(ZuVector3d(1, 2, 3)), 0.0));
}

// The plane and the line are built before the hooks, so that any blocks they need stay out of the
// count.
TEST(ValueTypesOnPlanesTest, NothingAllocatesBeyondThePlanes) {
    const ZuPlane plane(ZuPoint3d(1, -2, 3), ZuVector3d(1, 2, -2));
    const ZuLine2d line(ZuPoint2d(1, 0), ZuVector2d(1, 2));
    zutest::CountingHooks hooks;
    ZuPoint3d p(1, 2, 3);
    p.mirror(plane);
    (void)p.convert2d(plane);
    (void)ZuVector3d(1, 1, 1).angleOnPlane(plane);
    (void)ZuMatrix3d::mirroring(plane);
    (void)ZuMatrix3d::worldToPlane(plane);
    ZuPoint2d q(3, 4);
    q.mirror(line);
    EXPECT_EQ(hooks.allocations(), 0);
}

TEST(ValueTypesOnPlanesTest, LocalConversionMapsPlaneCoordinatesToTheImagePlane) {
    // The plane (normal, elev) has the frame of a plane through normal * elev with that normal;
    // the 2D matrix takes coordinates in it to coordinates of the image in the image plane's
    // frame.
    const ZuMatrix3d mirrorX =
        ZuMatrix3d::mirroring(ZuPlane(ZuPoint3d(1, 0, 0), ZuVector3d(1, 0, 0)));
    // A rigid motion, a mirror and a uniform scaling combined with a rotation. These keep right
    // angles, so a normal of the plane maps to a normal of its image.
    const ZuMatrix3d matrices[] = {
        ZuMatrix3d::translation(ZuVector3d(1, -2, 3)) *
            ZuMatrix3d::rotation(0.7, ZuVector3d(1, 2, -2), ZuPoint3d(0.5, 0, 1)),
        mirrorX,
        ZuMatrix3d::scaling(2.5, ZuPoint3d(1, 1, 1)) *
            ZuMatrix3d::rotation(-1.2, ZuVector3d(0, 0, 1), ZuPoint3d()),
    };
    // Unit vectors, because normal * elev lies at distance elev from the origin only if the normal
    // has length 1.
    const ZuVector3d normals[] = {ZuVector3d(0, 0, 1), ZuVector3d(1, 2, -2) / 3.0,
                                  ZuVector3d(0, -1, 0)};
    const ZuPoint2d coords[] = {{0, 0}, {1, 0}, {0, 1}, {-2.5, 3.25}};
    for (const ZuMatrix3d& m : matrices)
        for (const ZuVector3d& n0 : normals) {
            const double elev0 = 1.5;
            const ZuPlane before(ZuPoint3d(0, 0, 0) + elev0 * n0, n0);
            ZuVector3d n = n0;
            double elev = elev0;
            // convertToLocal overwrites both arguments with the normal and elevation of the image
            // plane, hence the copies. With the scaling and the normal (0, 0, 1), the elevation
            // 1.5 becomes 1 + 2.5 * 0.5 = 2.25, while the normal must stay at unit length.
            const ZuMatrix2d local = m.convertToLocal(n, elev);
            EXPECT_NEAR(n.length(), 1.0, 1e-14);
            const ZuPlane after(ZuPoint3d(0, 0, 0) + elev * n, n);
            for (const ZuPoint2d& uv : coords) {
                const ZuPoint3d image = m * ZuPoint3d(before, uv);
                // Needed beside the next check: convert2d drops whatever lies off the plane, so a
                // wrong elevation would not show there.
                EXPECT_NEAR(distanceToPlane(image, after), 0.0, 1e-13);
                // Two roads to the same coordinates: through space, by lifting uv onto the first
                // plane, applying m and reading it in the second; or directly, by the 2D matrix.
                EXPECT_TRUE(near(image.convert2d(after), local * uv, 1e-13));
            }
        }
}
