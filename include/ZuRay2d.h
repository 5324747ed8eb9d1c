#ifndef ZU_RAY2D_H
#define ZU_RAY2D_H

#include "ZuExport.h"
#include "ZuLinearEnt2d.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

// A 2D ray: from its start along its direction as given, over [0, inf).
class ZU_EXPORT ZuRay2d : public ZuLinearEnt2d {
public:
    // From the origin along the x axis.
    ZuRay2d();
    ZuRay2d(const ZuPoint2d& start, const ZuVector2d& direction);
    // From start through the other point, which lies at parameter 1.
    ZuRay2d(const ZuPoint2d& start, const ZuPoint2d& through);

    ZuRay2d& set(const ZuPoint2d& start, const ZuVector2d& direction);
    ZuRay2d& set(const ZuPoint2d& start, const ZuPoint2d& through);
};

#endif
