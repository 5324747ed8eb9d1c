// The shape tests of the spline base: planarity and linearity of the control points, with the
// negative answers remembered until the points change.

#include "ZuImpSplineEnt3d.h"

#include "ZuEntity3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "ZuUtil.h"

namespace {

// The points the tests look at: the stored ones, or the Cartesian points of a rational spline,
// whose stored points are weighted (a line through weighted points need not lie on the curve).
// Null when the Cartesian points cannot be held.
const WyArray<ZuPoint3d>* shapePoints(const ZuImpSplineEnt3d& spline,
                                      const WyArray<ZuPoint3d>& stored,
                                      WyArray<ZuPoint3d>& cartesian) {
    if (!spline.isRational())
        return &stored;
    const int n = stored.length();
    cartesian.setLogicalLength(n);
    if (cartesian.length() != n)
        return nullptr;
    for (int i = 0; i < n; ++i)
        cartesian[i] = spline.controlPointAt(i);
    return &cartesian;
}

} // namespace

int ZuImpSplineEnt3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    // A remembered positive answer is worked out again: the plane has to be filled in.
    if ((mFlags & kSplinePlanarKnown) && !(mFlags & kSplineIsPlanar))
        return 0;
    ZuEntity3d* face = plane.entity3d(1);
    WyArray<ZuPoint3d> cartesian;
    const WyArray<ZuPoint3d>* points = shapePoints(*this, mControlPoints, cartesian);
    if (!face || !points)
        return 0; // no answer worth remembering
    mFlags = static_cast<std::uint16_t>(mFlags | kSplinePlanarKnown);
    const int planar =
        ZuUtil::getPlaneDefinedBy(*points, *static_cast<ZuPlane*>(face), tol.equalPoint());
    if (planar)
        mFlags = static_cast<std::uint16_t>(mFlags | kSplineIsPlanar);
    else
        mFlags = static_cast<std::uint16_t>(mFlags & ~kSplineIsPlanar);
    return planar;
}

int ZuImpSplineEnt3d::isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    if ((mFlags & kSplineLinearKnown) && !(mFlags & kSplineIsLinear))
        return 0;
    ZuEntity3d* face = line.entity3d(1);
    WyArray<ZuPoint3d> cartesian;
    const WyArray<ZuPoint3d>* points = shapePoints(*this, mControlPoints, cartesian);
    if (!face || !points)
        return 0;
    mFlags = static_cast<std::uint16_t>(mFlags | kSplineLinearKnown);
    const int linear =
        ZuUtil::getLineDefinedBy(*points, *static_cast<ZuLine3d*>(face), tol.equalPoint());
    if (linear)
        mFlags = static_cast<std::uint16_t>(mFlags | kSplineIsLinear);
    else
        mFlags = static_cast<std::uint16_t>(mFlags & ~kSplineIsLinear);
    return linear;
}
