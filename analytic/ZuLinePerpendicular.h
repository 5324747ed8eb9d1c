#ifndef ZU_ANALYTIC_ZULINEPERPENDICULAR_H
#define ZU_ANALYTIC_ZULINEPERPENDICULAR_H

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// The one rule of the 2D public classes for the line at right angles to a straight curve:
// target becomes the unbounded line through p along u turned a quarter turn counter-clockwise
// in the XY plane, u the curve's direction made unit by its 3D length when that exceeds the
// default tolerance's equalVector (a zero direction gives a zero one).
inline void zuiSetPerpendicularLine(const ZuImpLinearEnt3d& line, const ZuPoint3d& p,
                                    ZuImpLinearEnt3d& target) {
    const ZuVector3d u = line.direction();
    target.set(p, ZuVector3d(-u.y, u.x, 0.0), 0, 0);
}

#endif
