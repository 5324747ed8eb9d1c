#ifndef ZU_LINE2D_H
#define ZU_LINE2D_H

#include "ZuExport.h"
#include "ZuLinearEnt2d.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

class ZuImpLinearEnt3d;

// An unbounded 2D line; the point at t is the point plus t times the direction as given.
class ZU_EXPORT ZuLine2d : public ZuLinearEnt2d {
public:
    // The x axis.
    ZuLine2d();
    ZuLine2d(const ZuPoint2d& p, const ZuVector2d& d);
    // Through p along q - p.
    ZuLine2d(const ZuPoint2d& p, const ZuPoint2d& q);

    // The line through p along d (not made unit), unbounded.
    ZuLine2d& set(const ZuPoint2d& p, const ZuVector2d& d);
    ZuLine2d& set(const ZuPoint2d& p, const ZuPoint2d& q);

    // The axes through the origin.
    static const ZuLine2d kXAxis;
    static const ZuLine2d kYAxis;

private:
    // A constant over an implementation in static storage.
    explicit ZuLine2d(ZuImpLinearEnt3d& constant) noexcept;
};

#endif
