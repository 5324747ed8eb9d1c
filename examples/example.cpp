// A small tour of the library as a host would use it: values, a polyline entity, a point on it,
// and the plane frames.
#include <cmath>
#include <cstdio>

#include <WyArray.h>
#include <ZuContext.h>
#include <ZuDwgIO.h>
#include <ZuDxfIO.h>
#include <ZuLibVersion.h>
#include <ZuMatrix3d.h>
#include <ZuPlane.h>
#include <ZuPoint2d.h>
#include <ZuPoint3d.h>
#include <ZuPointOnCurve3d.h>
#include <ZuPolyline3d.h>
#include <ZuTolA.h>
#include <ZuVector3d.h>

namespace {

void printVersion(const char* what, const ZuLibVersion& v) {
    std::printf("%s %u.%u.%u.%u", what, v.majorVersion(), v.minorVersion(), v.correctiveVersion(),
                v.schemaVersion());
}

} // namespace

int main() {
    const double pi = 3.14159265358979323846;
    // Not the package's version: the one a host passes when it files values and entities through
    // a ZuFiler of its own. The DWG and DXF entry points pass a mark of their filer instead.
    const ZuLibVersion filing;
    const bool isReleaseBir = filing == ZuLibVersion::kReleaseBir;
    printVersion("version for filing, ZuLibVersion():", filing);
    std::printf(" (the release kReleaseBir: %s)\n", isReleaseBir ? "yes" : "no");
    printVersion("marks of the host filers: DWG", ZuDwgIO::ZuDwgIOVersion);
    printVersion(", DXF", ZuDxfIO::ZuDxfIOVersion);
    std::printf("\n");
    ZuTolA relative;
    std::printf("default tolerance: point %g, vector %g; relative variant: %d\n",
                ZuContext::gTol.equalPoint(), ZuContext::gTol.equalVector(),
                relative.isRelativeTol());

    // A quarter turn about the z axis through (1, 0, 0), and its inverse.
    const ZuMatrix3d turn = ZuMatrix3d::rotation(pi / 2, ZuVector3d::kZAxis, ZuPoint3d(1, 0, 0));
    const ZuPoint3d p = turn * ZuPoint3d(2, 0, 0);
    const ZuPoint3d back = turn.inverse() * p;
    std::printf("(2, 0, 0) turned: (%.3f, %.3f, %.3f); turned back: (%.3f, %.3f, %.3f)\n", p.x, p.y,
                p.z, back.x, back.y, back.z);

    // A unit square as a polyline; its knots are the chord lengths, so the parameter is length.
    WyArray<ZuPoint3d> corners;
    corners.append(ZuPoint3d(0, 0, 0));
    corners.append(ZuPoint3d(1, 0, 0));
    corners.append(ZuPoint3d(1, 1, 0));
    corners.append(ZuPoint3d(0, 1, 0));
    corners.append(ZuPoint3d(0, 0, 0));
    ZuPolyline3d square(corners);
    std::printf("square: %d vertices, parameters %.1f to %.1f\n", square.numFitPoints(),
                square.startParam(), square.endParam());

    ZuPointOnCurve3d onSquare(square, 2.5);
    const ZuPoint3d q = onSquare.point();
    const ZuVector3d d = onSquare.deriv(1);
    std::printf("at length 2.5: (%.2f, %.2f, %.2f), heading (%.0f, %.0f, %.0f)\n", q.x, q.y, q.z,
                d.x, d.y, d.z);

    // Moving the square moves the point that lies on it.
    square.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 3)));
    const ZuPoint3d lifted = onSquare.point();
    std::printf("after lifting the square by 3: (%.2f, %.2f, %.2f)\n", lifted.x, lifted.y,
                lifted.z);

    // A point in the coordinates of a tilted plane.
    const ZuPlane tilted(ZuPoint3d(0, 0, 1), ZuVector3d(0, 1, 1));
    const ZuPoint2d uv = ZuPoint3d(1, 1, 0).convert2d(tilted);
    std::printf("(1, 1, 0) in the tilted plane's axes: (%.3f, %.3f)\n", uv.x, uv.y);
    return isReleaseBir && std::fabs(lifted.z - 3.0) < 1e-12 ? 0 : 1;
}
