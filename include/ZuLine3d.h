#ifndef ZU_LINE3D_H
#define ZU_LINE3D_H

#include "ZuExport.h"
#include "ZuLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpLinearEnt3d;

// An unbounded 3D line; the point at t is the point plus t times the direction as given.
class ZU_EXPORT ZuLine3d : public ZuLinearEnt3d {
public:
    // The x axis.
    ZuLine3d();
    ZuLine3d(const ZuPoint3d& p, const ZuVector3d& d);
    // Through p along q - p.
    ZuLine3d(const ZuPoint3d& p, const ZuPoint3d& q);

    // The line through p along d (not made unit), unbounded.
    ZuLine3d& set(const ZuPoint3d& p, const ZuVector3d& d);
    ZuLine3d& set(const ZuPoint3d& p, const ZuPoint3d& q);

    // The axes through the origin.
    static const ZuLine3d kXAxis;
    static const ZuLine3d kYAxis;
    static const ZuLine3d kZAxis;

private:
    // A constant over an implementation in static storage.
    explicit ZuLine3d(ZuImpLinearEnt3d& constant) noexcept;
};

#endif
