// The operations of ZuMatrix3d that take a line or a plane.
#include "ZuLine3d.h"
#include "ZuLinearEnt3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlanarEnt.h"
#include "ZuPlane.h"
#include "foundation/ZuMatrixOps.h"

ZuMatrix3d& ZuMatrix3d::setToMirroring(const ZuPlane& plane) {
    ZuPoint3d origin;
    ZuVector3d axis1, axis2;
    plane.getCoordSystem(origin, axis1, axis2);
    ZuMatrix3d frame, flip;
    // The cross product is perpendicular to the plane whatever the lengths of axis1 and axis2, and
    // those lengths cancel between frame and its inverse.
    frame.setCoordSystem(origin, axis1, axis2, axis1.crossProduct(axis2));
    flip.mEntry[2][2] = -1.0;
    // Read right to left: into plane coordinates, negate the height, back to world. For the plane
    // z = 2, a point at z = 5 has height 3 and ends at z = -1.
    return setToProduct(frame * flip, frame.inverse());
}

ZuMatrix3d& ZuMatrix3d::setToMirroring(const ZuLine3d& line) {
    return setToRotation(3.141592653589793, line.direction(), line.pointOnLine());
}

ZuMatrix3d& ZuMatrix3d::setToProjection(const ZuPlane& plane, const ZuVector3d& dir) {
    const ZuVector3d n = plane.normal();
    const double m = n.dotProduct(dir);
    const double h = n.dotProduct(plane.pointOnPlane().asVector());
    const double d[3] = {dir.x, dir.y, dir.z}, nn[3] = {n.x, n.y, n.z};
    // Rows 0 to 2 only: the projective row keeps its value.
    for (int i = 0; i < 3; ++i) {
        // The length and sign of dir cancel between d and m, but dir must not be parallel to the
        // plane, where m is zero. For the plane z = 2 with dir (0, 0, 1), row 2 becomes (0, 0, 0,
        // 2).
        for (int j = 0; j < 3; ++j)
            mEntry[i][j] = (i == j ? 1.0 : 0.0) - d[i] * nn[j] / m;
        mEntry[i][3] = d[i] * h / m;
    }
    return *this;
}

ZuMatrix3d& ZuMatrix3d::setToWorldToPlane(const ZuPlane& plane) {
    const ZuPoint3d origin = plane.pointOnPlane();
    return zuiSetWorldToPlane(*this, plane.normal(), &origin);
}

ZuMatrix3d& ZuMatrix3d::setToPlaneToWorld(const ZuPlane& plane) {
    const ZuPoint3d origin = plane.pointOnPlane();
    return zuiSetPlaneToWorld(*this, plane.normal(), &origin);
}

ZuMatrix3d ZuMatrix3d::mirroring(const ZuPlane& plane) {
    return ZuMatrix3d().setToMirroring(plane);
}

ZuMatrix3d ZuMatrix3d::mirroring(const ZuLine3d& line) {
    return ZuMatrix3d().setToMirroring(line);
}

ZuMatrix3d ZuMatrix3d::projection(const ZuPlane& plane, const ZuVector3d& dir) {
    return ZuMatrix3d().setToProjection(plane, dir);
}

ZuMatrix3d ZuMatrix3d::worldToPlane(const ZuPlane& plane) {
    return ZuMatrix3d().setToWorldToPlane(plane);
}

ZuMatrix3d ZuMatrix3d::planeToWorld(const ZuPlane& plane) {
    return ZuMatrix3d().setToPlaneToWorld(plane);
}
