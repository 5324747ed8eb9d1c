#ifndef ZU_POLYLINE3D_H
#define ZU_POLYLINE3D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuSplineEnt3d.h"

class ZuCurve3d;
class ZuImpEntity3d;
class ZuKnotVector;

// A 3D polyline (Zu::kPolyline3d): straight segments joining its fit points, each fit point at
// its own knot.
class ZU_EXPORT ZuPolyline3d : public ZuSplineEnt3d {
public:
    // No points.
    ZuPolyline3d();
    // Knots the accumulated chord lengths from 0; interval [0, last knot].
    explicit ZuPolyline3d(const WyArray<ZuPoint3d>& points);
    // Knots kept as given.
    ZuPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points);
    // The curve's cached sampling within approxEps over its interval.
    ZuPolyline3d(const ZuCurve3d& curve, double approxEps);

    int numFitPoints() const;
    ZuPoint3d fitPointAt(int index) const;
    // Moves the point; the knots stay.
    ZuSplineEnt3d& setFitPointAt(int index, const ZuPoint3d& p);

protected:
    // Over an implementation made by a derived class.
    explicit ZuPolyline3d(ZuImpEntity3d* imp) noexcept : ZuSplineEnt3d(imp) {}
};

#endif
