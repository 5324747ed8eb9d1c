#ifndef ZU_RAY3D_H
#define ZU_RAY3D_H

#include "ZuExport.h"
#include "ZuLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// A 3D ray: from its start along its direction as given, over [0, inf).
class ZU_EXPORT ZuRay3d : public ZuLinearEnt3d {
public:
    // From the origin along the x axis.
    ZuRay3d();
    ZuRay3d(const ZuPoint3d& start, const ZuVector3d& direction);
    // From start through the other point, which lies at parameter 1.
    ZuRay3d(const ZuPoint3d& start, const ZuPoint3d& through);

    ZuRay3d& set(const ZuPoint3d& start, const ZuVector3d& direction);
    ZuRay3d& set(const ZuPoint3d& start, const ZuPoint3d& through);
};

#endif
