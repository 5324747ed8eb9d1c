// The operations of ZuMatrix2d that take a line.
#include "ZuLine2d.h"
#include "ZuLinearEnt2d.h"
#include "ZuMatrix2d.h"

ZuMatrix2d& ZuMatrix2d::setToMirroring(const ZuLine2d& line) {
    const ZuVector2d u = line.direction();
    const ZuPoint2d p = line.pointOnLine();
    // The linear part 2 u u^T - I, then the translation that keeps the line's point fixed.
    setToIdentity();
    mEntry[0][0] = 2.0 * u.x * u.x - 1.0;
    mEntry[0][1] = 2.0 * u.x * u.y;
    mEntry[1][0] = mEntry[0][1];
    mEntry[1][1] = 2.0 * u.y * u.y - 1.0;
    return setTranslation(p.asVector() - *this * p.asVector());
}

ZuMatrix2d ZuMatrix2d::mirroring(const ZuLine2d& line) {
    return ZuMatrix2d().setToMirroring(line);
}
