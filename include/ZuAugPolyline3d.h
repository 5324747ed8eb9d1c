#ifndef ZU_AUGPOLYLINE3D_H
#define ZU_AUGPOLYLINE3D_H

#include "WyArray.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuPolyline3d.h"
#include "ZuVector3d.h"

class ZuCurve3d;
class ZuKnotVector;

// A polyline whose points carry first and second derivative vectors (Zu::kAugPolyline3d).
class ZU_EXPORT ZuAugPolyline3d : public ZuPolyline3d {
public:
    ZuAugPolyline3d();
    ZuAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                    const WyArray<ZuVector3d>& d1);
    ZuAugPolyline3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& d1);
    // The curve sampled over [fromParam, toParam] within approxEps with both derivative arrays;
    // interval [fromParam, toParam].
    ZuAugPolyline3d(const ZuCurve3d& curve, double fromParam, double toParam, double approxEps);

    ZuPoint3d getPoint(int index) const;
    ZuAugPolyline3d& setPoint(int index, const ZuPoint3d& p);
    void getPoints(WyArray<ZuPoint3d>& points) const;
    ZuVector3d getVector(int index) const;
    ZuAugPolyline3d& setVector(int index, const ZuVector3d& v);
    void getD1Vectors(WyArray<ZuVector3d>& vectors) const;
    ZuVector3d getD2Vector(int index) const;
    ZuAugPolyline3d& setD2Vector(int index, const ZuVector3d& v);
    void getD2Vectors(WyArray<ZuVector3d>& vectors) const;
    double approxTol() const;
    ZuAugPolyline3d& setApproxTol(double tol);
};

#endif
