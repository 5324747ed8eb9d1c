// The operations of ZuPoint2d that take a line.
#include "ZuLine2d.h"
#include "ZuLinearEnt2d.h"
#include "ZuPoint2d.h"

ZuPoint2d& ZuPoint2d::mirror(const ZuLine2d& line) {
    // The line's unit direction: the vector mirror is then the reflection across it.
    const ZuVector2d u = line.direction();
    const ZuPoint2d p0 = line.pointOnLine();
    return *this = p0 + (*this - p0).mirror(u);
}
