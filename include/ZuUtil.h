#ifndef ZU_UTIL_H
#define ZU_UTIL_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuLine2d;
class ZuLine3d;
class ZuPlane;

// Point-set analysis (centroid, second moments, lines and planes of best fit or through extreme
// points, a polygon's normal), and the process-wide switches that long-running geometry reads.
//
// An empty point set has no centroid: centroidOf answers the origin for it, and every fit
// refuses it (0 or false, output untouched).
struct ZU_EXPORT ZuUtil {
    typedef int (*BreakFunc)();

    // Polled by long computations; a non-zero answer asks them to stop with their neutral
    // result. Set by the host only.
    static BreakFunc gBreakFunc;
    // Set by the host only; read by the offset code.
    static short offsetMethod;
    // Written by the trimmed offset around its inner step; read by it and by the curve
    // sample-data cache.
    static short exactOffset;

    ZuUtil() = default;
    ZuUtil(const ZuUtil&) = default;
    // Everything is static: assigning changes nothing.
    ZuUtil& operator=(const ZuUtil&) { return *this; }

    static ZuPoint2d centroidOf(const WyArray<ZuPoint2d>& points);
    static ZuPoint3d centroidOf(const WyArray<ZuPoint3d>& points);
    // The sums of the products of the deviations from the centroid, not divided by the count.
    static void getMomentsOfInertiaOf(const WyArray<ZuPoint2d>& points, double m[2][2]);
    static void getMomentsOfInertiaOf(const WyArray<ZuPoint3d>& points, double m[3][3]);

    // The principal-axis line; 1 when every point lies in the strip of width 2 tol around it
    // (line set through the strip's middle), 0 with the line unchanged otherwise.
    static int getLineDefinedBy(const WyArray<ZuPoint2d>& points, ZuLine2d& line, double tol);
    // The principal-axis line through the centroid, set before the test; 1 when every point is
    // within tol of it. 0 with the line untouched when the decomposition fails.
    static int getLineDefinedBy(const WyArray<ZuPoint3d>& points, ZuLine3d& line, double tol);
    // The line through the two extreme points, when every point is within tol of it.
    static bool getLineFromPoints(const WyArray<ZuPoint3d>& points, ZuLine3d& line, double tol);
    // The plane through the centroid normal to the axis of least spread, set before the test;
    // 1 when every point is within tol of it. 0 with the plane untouched when the
    // decomposition fails.
    static int getPlaneDefinedBy(const WyArray<ZuPoint3d>& points, ZuPlane& plane, double tol);
    // The plane from the extreme pair and the point farthest from their line.
    static bool getPlaneFromPoints(const WyArray<ZuPoint3d>& points, ZuPlane& plane, double tol);
    // getPlaneDefinedBy of the points p_i / w_i; 0 when there are fewer weights than points.
    static int getPlaneDefinedByHomogeneous(const WyArray<ZuPoint3d>& points,
                                            const WyArray<double>& weights, ZuPlane& plane,
                                            double tol);
    // The unit normal of a closed polygon; 0 when there are fewer than three vertices (normal
    // untouched), or when the area vector is zero or not finite (normal holds it unnormalised).
    static int computePolygonNormal(const WyArray<ZuPoint3d>& points, ZuVector3d& normal);
};

// The default break hook: never asks to stop.
ZU_EXPORT int zuiDefaultBreakFunc();

#endif
