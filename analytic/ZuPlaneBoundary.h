#ifndef ZU_ANALYTIC_ZUPLANEBOUNDARY_H
#define ZU_ANALYTIC_ZUPLANEBOUNDARY_H

#include "ZuImpCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"

// The boundary lines of a planar entity for one call, on the stack: an unbounded side leaves its
// entry null.
struct ZuPlaneBoundary {
    ZuImpLinearEnt3d lines[4];
    ZuImpCurve3d* curves[4] = {&lines[0], &lines[1], &lines[2], &lines[3]};

    explicit ZuPlaneBoundary(const ZuImpPlanarEnt& plane) { plane.boundary(curves); }
    const ZuImpLinearEnt3d* operator[](int i) const {
        return static_cast<const ZuImpLinearEnt3d*>(curves[i]);
    }
};

#endif
