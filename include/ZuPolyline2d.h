#ifndef ZU_POLYLINE2D_H
#define ZU_POLYLINE2D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuSplineEnt2d.h"

class ZuCurve2d;
class ZuKnotVector;

// A 2D polyline on the 3D polyline implementation with z = 0 (stored code -Zu::kPolyline2d).
class ZU_EXPORT ZuPolyline2d : public ZuSplineEnt2d {
public:
    ZuPolyline2d();
    explicit ZuPolyline2d(const WyArray<ZuPoint2d>& points);
    ZuPolyline2d(const ZuKnotVector& knots, const WyArray<ZuPoint2d>& points);
    ZuPolyline2d(const ZuCurve2d& curve, double approxEps);

    int numFitPoints() const;
    ZuPoint2d fitPointAt(int index) const;
    ZuSplineEnt2d& setFitPointAt(int index, const ZuPoint2d& p);
};

#endif
